/*
 * Compiles a line-based shader description into a finished binary shader file, or builds the same
 * bytes from source structs filled in by code. CompileShaderText gathers statements into a plain
 * or a multi-shader source, checks the whole, then hands it to the matching file function, which
 * wraps the payload in a data header. The byte layout of headers and passes comes from
 * EShaderFormat; only the texture ids and steps of a sequence are laid out here. The order of
 * statements matters: the heading comes before all others, and a pass must be opened before its
 * settings.
 */
#include "tools/disc/graphics/ShaderWriter.h"

#include "tools/disc/LineReader.h"

#include <bit>
#include <cstdlib>
#include <sstream>

namespace tavsdisc
{

namespace
{

// Appends the lowest width bytes of value, highest first: 0x01020304 with width 4 shifts by 24,
// 16, 8 and 0 and adds 01 02 03 04.
void PutBE(Bytes& out, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

Bytes MakeShaderPayload(const ShaderSource& shader)
{
    // Either list alone makes the shader a sequence. Setting framesPerImage without textures or
    // steps does not, and the value is then not written.
    bool sequence = !shader.sequenceTextureIds.empty() || !shader.sequence.empty();
    // A copy, since the sequence flag is added to it while the source stays const. A flag the
    // source already sets is kept.
    EShaderHeaderFields header = shader;
    header.flags |= sequence ? EShaderFormat::kFlagSequence : 0u;
    // The fixed part is sized up front because the header and pass records are written in place by
    // offset. The sequence lists have to be appended afterwards, or they would not land behind the
    // last pass.
    Bytes out(EShaderFormat::kPlainHeaderSize + EShaderFormat::kPassSize * shader.passes.size());
    EShaderFormat::WritePlainHeader(out.data(), static_cast<unsigned int>(shader.passes.size()), header);
    for (std::size_t i = 0; i < shader.passes.size(); ++i)
    {
        const ShaderPass& pass = shader.passes[i];
        EShaderPassRecord record;
        record.textureId = pass.textureId;
        record.fields = pass;
        // The sequence counts belong to the shader as a whole but are stored in the first pass's
        // record alone; later records keep their defaults.
        if (i == 0 && sequence)
        {
            record.sequenceTextureCount = static_cast<std::uint8_t>(shader.sequenceTextureIds.size());
            record.framesPerImage = shader.framesPerImage;
            record.sequenceLength = static_cast<std::uint16_t>(shader.sequence.size());
        }
        EShaderFormat::WritePassRecord(out.data() + EShaderFormat::kPlainHeaderSize + EShaderFormat::kPassSize * i,
                                       record);
    }
    if (sequence)
    {
        // The tail holds four bytes per texture id, then one byte per step: 3 textures and 5 steps
        // add 12 + 5 = 17 bytes.
        for (std::uint32_t id : shader.sequenceTextureIds)
            PutBE(out, id, 4);
        out.insert(out.end(), shader.sequence.begin(), shader.sequence.end());
    }
    return out;
}

Bytes MakeMultiShaderPayload(const MultiShaderSource& shader)
{
    // The writer takes values and ids as two parallel arrays, so the pairs are split in their
    // given order; entry i of both must describe the same state.
    std::vector<std::uint8_t> values;
    std::vector<std::uint32_t> ids;
    for (const auto& [value, id] : shader.states)
    {
        values.push_back(value);
        ids.push_back(id);
    }
    const auto count = static_cast<unsigned int>(shader.states.size());
    Bytes out(EShaderFormat::MultiPayloadSize(count));
    EShaderFormat::WriteMultiPayload(out.data(), shader.mode, shader.blendTime, count, values.data(), ids.data());
    return out;
}

Bytes MakeShaderFile(const ShaderSource& shader, std::uint32_t version)
{
    return MakeDataHeader(version, EShaderFormat::kFormat.magic, MakeShaderPayload(shader));
}

// Shares its magic with the plain shader file; the kind passed to the header is what tells the two
// apart.
Bytes MakeMultiShaderFile(const MultiShaderSource& shader, std::uint32_t version)
{
    return MakeDataHeader(version, EShaderFormat::kFormat.magic, MakeMultiShaderPayload(shader), {},
                          EShaderFormat::kMultiShaderKind);
}

namespace
{

// Reads one word as hexadecimal after "0x", otherwise as a decimal that may have a fraction. The
// whole word must be used up, so "12px" fails, as does the end of the line. The word is consumed
// even when it fails.
bool Number(std::istringstream& in, double& value)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    value = word.rfind("0x", 0) == 0 ? static_cast<double>(std::strtoul(word.c_str(), &end, 16))
                                     : std::strtod(word.c_str(), &end);
    return end && *end == 0;
}

// Turns a word into a resource id: "none" gives 0, '#' introduces a literal id, and any other word
// is taken as a name for ResourceId. Base 0 lets the literal choose its own base, so "#0x10" is
// 16, "#16" is 16 and "#010" is 8.
bool Id(std::istringstream& in, std::uint32_t& id)
{
    std::string word;
    if (!(in >> word))
        return false;
    if (word == "none")
        id = 0;
    else if (word[0] == '#')
        id = static_cast<std::uint32_t>(std::strtoul(word.c_str() + 1, nullptr, 0));
    else
        id = ResourceId(word);
    return true;
}

} // namespace

// Stops at the first bad statement. The output file is assigned only after every check has passed,
// so a failure leaves the caller's bytes as they were.
bool CompileShaderText(const std::string& text, Bytes& file, std::string& error)
{
    LineReader lines(text, LineReader::Comments::kFirstWord);
    int kind = -1; // 0 plain, 1 multi
    ShaderSource plain;
    MultiShaderSource multi;
    auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
    while (lines.Next())
    {
        // Reading a number uses up a word of this stream. The conditions below therefore test the
        // key before calling Number, so a branch that does not match takes nothing from the line.
        std::istringstream& in = lines.Words();
        const std::string& key = lines.First();
        double v[4] = {};
        if (key == "shader")
            kind = 0;
        else if (key == "multishader")
        {
            std::string mode;
            in >> mode;
            kind = 1;
            if (mode == "weather")
                multi.mode = 0;
            else if (mode == "timeofday")
                multi.mode = 1;
            else if (mode == "explicit")
                multi.mode = 2;
            else
                return fail("unknown multi-shader mode \"" + mode + "\"");
        }
        else if (kind < 0)
            return fail("the file must begin with \"shader\" or \"multishader\"");
        else if (kind == 1 && key == "blendtime" && Number(in, v[0]))
            multi.blendTime = static_cast<float>(v[0]);
        else if (kind == 1 && key == "state")
        {
            std::uint32_t id = 0;
            // The range is tested before the narrowing to a byte, which drops a fraction: 3.7 is
            // stored as 3. The value must be read before the id, as both come from the same
            // stream.
            if (!Number(in, v[0]) || v[0] < 0 || v[0] > 255 || !Id(in, id))
                return fail("state VALUE SHADER");
            multi.states.emplace_back(static_cast<std::uint8_t>(v[0]), id);
        }
        else if (kind == 0 && key == "sort" && Number(in, v[0]))
            plain.sortOffset = static_cast<std::int16_t>(v[0]);
        else if (kind == 0 && key == "flags" && Number(in, v[0]))
            plain.flags = static_cast<std::uint32_t>(v[0]);
        else if (kind == 0 && key == "word" && Number(in, v[0]))
            plain.word2 = static_cast<std::uint32_t>(v[0]);
        else if (kind == 0 && (key == "colour0" || key == "colour1"))
        {
            float* colour = key == "colour0" ? plain.material.colour0 : plain.material.colour1;
            for (int k = 0; k < 4; ++k)
            {
                if (!Number(in, v[k]))
                    return fail(key + " R G B A");
                colour[k] = static_cast<float>(v[k]);
            }
        }
        else if (kind == 0 && key == "pass")
            plain.passes.emplace_back();
        else if (kind == 0 && key == "sequence" && Number(in, v[0]))
            plain.framesPerImage = static_cast<std::uint8_t>(v[0]);
        else if (kind == 0 && key == "seqtexture")
        {
            std::uint32_t id = 0;
            if (!Id(in, id))
                return fail("seqtexture NAME");
            plain.sequenceTextureIds.push_back(id);
        }
        else if (kind == 0 && key == "steps")
        {
            // Takes numbers until the line ends or a word is not one, which ends the list without
            // an error. Further "steps" lines add to the same list.
            while (Number(in, v[0]))
                plain.sequence.push_back(static_cast<std::uint8_t>(v[0]));
        }
        else if (kind == 0 && !plain.passes.empty())
        {
            // Settings go to the pass opened last. The reference is fetched anew for each line
            // because opening another pass can move the vector's elements.
            ShaderPass& pass = plain.passes.back();
            if (key == "texture")
            {
                if (!Id(in, pass.textureId))
                    return fail("texture NAME");
            }
            else if (key == "scroll" || key == "vectorb" || key == "vectorc")
            {
                float* pair = key == "scroll" ? pass.scroll : key == "vectorb" ? pass.vectorB : pass.vectorC;
                if (!Number(in, v[0]) || !Number(in, v[1]))
                    return fail(key + " X Y");
                pair[0] = static_cast<float>(v[0]);
                pair[1] = static_cast<float>(v[1]);
            }
            else if (Number(in, v[0]))
            {
                // Only the one-byte fields use this narrowed value. The pass flags keep 16 bits
                // and the two float fields read v[0] itself, so "alphatest 0.5" stays 0.5 rather
                // than becoming 0.
                auto byte = static_cast<std::uint8_t>(v[0]);
                if (key == "passflags")
                    pass.passFlags = static_cast<std::uint16_t>(v[0]);
                else if (key == "option")
                    pass.option = byte;
                else if (key == "alphatest")
                    pass.alphaThreshold = static_cast<float>(v[0]);
                else if (key == "second")
                    pass.secondFloat = static_cast<float>(v[0]);
                else if (key == "blend")
                    pass.blendMode = byte;
                else if (key == "alpha")
                    pass.alphaLevel = byte;
                else if (key == "bytea")
                    pass.byteA = byte;
                else if (key == "texcoord")
                    pass.texCoordMode = byte;
                else if (key == "byteb")
                    pass.byteB = byte;
                else
                    return fail("unknown statement \"" + key + "\"");
            }
            else
                return fail("\"" + key + "\" wants a number");
        }
        else
            return fail("unknown or misplaced statement \"" + key + "\"");
    }
    // Reached when the text had no statements at all, as any other first statement than a heading
    // has already failed in the loop.
    if (kind < 0)
        return fail("empty shader");
    // The number of passes is known only once the last line is read, so the limits are checked
    // here and not at each "pass".
    if (kind == 0 && (plain.passes.empty() || plain.passes.size() > 255))
        return fail("a shader has 1 to 255 passes");
    if (kind == 1 && multi.states.size() > 255)
        return fail("a multi-shader has at most 255 states");
    file = kind == 0 ? MakeShaderFile(plain) : MakeMultiShaderFile(multi);
    return true;
}

} // namespace tavsdisc
