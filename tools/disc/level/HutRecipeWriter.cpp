/*
 * Turns the text of a hut recipe into records, and records into bytes. CompileHutRecipeText reads
 * one statement a line: shell sets only the resource name, and each other statement becomes one
 * record whose payload is a list of 32-bit words. The helpers share the LineReader, so each takes
 * words from where the one before stopped, and NoMore has to come last to refuse leftovers.
 * WriteHutRecipe writes the records in the order they were added and does not check them.
 */
#include "tools/disc/level/HutRecipeWriter.h"

#include "level/lots/HutRecipeFormat.h"
#include "tools/disc/LineReader.h"

#include <cerrno>
#include <cstdlib>

namespace tavsdisc
{

namespace
{

// A whole number that fits 32 bits, signed or not.
bool ParseNumber(const std::string& word, std::uint32_t& out)
{
    if (word.empty())
        return false;
    // Cleared first because strtoll sets errno on overflow but never resets it. Base 0 takes
    // decimal, 0x hex and, after a leading 0, octal, so 010 is 8. Negative numbers wrap: -1
    // becomes 0xFFFFFFFF, and later range checks see that large value.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value < -2147483648LL || value > 4294967295LL)
        return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

// Reads `count` numbers of the statement into the payload.
bool Numbers(LineReader& lines, unsigned count, std::vector<std::uint32_t>& out, std::string& error)
{
    // Appends as it goes, so after a failure out may hold some of the numbers; the callers here
    // then give up the whole compile.
    for (unsigned i = 0; i < count; ++i)
    {
        std::string word;
        std::uint32_t value = 0;
        if (!(lines.Words() >> word))
            return lines.Fail(error, lines.First() + " needs " + std::to_string(count) + " numbers, found " +
                                         std::to_string(i));
        if (!ParseNumber(word, value))
            return lines.Fail(error, "\"" + word + "\" is not a 32-bit number");
        out.push_back(value);
    }
    return true;
}

bool NoMore(LineReader& lines, std::string& error)
{
    std::string extra;
    if (lines.Words() >> extra)
        return lines.Fail(error, "unexpected \"" + extra + "\" after " + lines.First());
    return true;
}

// y, x, level as the records store them, from x, y, level as written.
void SwapToStored(std::vector<std::uint32_t>& payload)
{
    std::swap(payload[0], payload[1]);
}

} // namespace

// A record is one header word, made from the type, the sub-version and the payload's length in
// words, followed by the payload. The string serves as a byte buffer and is copied by its
// iterators, so zero bytes survive. The resource name is not part of the bytes.
std::vector<std::uint8_t> WriteHutRecipe(const HutRecipeDesc& desc)
{
    std::string bytes;
    for (const HutRecipeRecord& record : desc.records)
    {
        hutformat::AppendWord(bytes, hutformat::MakeHeaderWord(record.type, record.subVersion,
                                                               static_cast<unsigned>(record.payload.size())));
        for (std::uint32_t word : record.payload)
            hutformat::AppendWord(bytes, word);
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool CompileHutRecipeText(const std::string& text, const std::map<std::string, std::uint32_t>& guids,
                          HutRecipeDesc& desc, std::string& error)
{
    using namespace hutformat;
    desc = HutRecipeDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    bool header = false;
    while (lines.Next())
    {
        const std::string& what = lines.First();
        HutRecipeRecord record;
        if (what == "shell")
        {
            // A name that is not empty doubles as the mark that a shell statement was seen.
            if (!desc.resourceName.empty())
                return lines.Fail(error, "a second shell statement");
            std::string name;
            std::string variant;
            if (!(lines.Words() >> name >> variant))
                return lines.Fail(error, "shell needs a name and furnished, unfurnished or plain");
            Variant kind = Variant::kPlain;
            if (variant == "furnished")
                kind = Variant::kFurnished;
            else if (variant == "unfurnished")
                kind = Variant::kUnfurnished;
            else if (variant != "plain")
                return lines.Fail(error, "\"" + variant + "\" is not furnished, unfurnished or plain");
            std::string up;
            if (lines.Words() >> up)
            {
                std::vector<std::uint32_t> level;
                // Two failures meet here: a wrong word gets its message on this path, while
                // Numbers has already written its own. They are told apart by whether error is
                // empty, so the caller has to pass in an empty string.
                if (up != "up" || !Numbers(lines, 1, level, error))
                    return error.empty() ? lines.Fail(error, "expected up LEVEL after the variant") : false;
                // The value is unsigned, so -1 arrives as 4294967295 and fails the upper bound.
                if (level[0] < 1 || level[0] > 99)
                    return lines.Fail(error, "level " + std::to_string(level[0]) + " is not 1 to 99");
                name = LevelName(name, static_cast<int>(level[0]));
            }
            if (!NoMore(lines, error))
                return false;
            desc.resourceName = ResourceName(name, kind);
            // Adds no record, so shell may stand before or after the header.
            continue;
        }
        if (what == "header")
        {
            if (header)
                return lines.Fail(error, "a second header");
            if (!desc.records.empty())
                return lines.Fail(error, "the header comes before every other record");
            record.type = kHeader;
            if (!Numbers(lines, kHeaderWords, record.payload, error))
                return false;
            // The version is optional and keeps this value when the line ends after the header's
            // numbers.
            record.subVersion = kPricedHeaderVersion;
            std::string version;
            std::uint32_t value = 0;
            if (lines.Words() >> version)
            {
                if (!ParseNumber(version, value) || value > 255)
                    return lines.Fail(error, "header version \"" + version + "\" is not 0 to 255");
                record.subVersion = value;
            }
            header = true;
        }
        else if (what == "floor")
        {
            record.type = kFloor;
            if (!Numbers(lines, kFloorWords, record.payload, error))
                return false;
            SwapToStored(record.payload);
        }
        else if (what == "footprint")
        {
            record.type = kObjectFloor;
            if (!Numbers(lines, kObjectFloorWords, record.payload, error))
                return false;
            SwapToStored(record.payload);
        }
        else if (what == "wall")
        {
            std::vector<std::string> words;
            // Takes the whole line first, because the count of words, 7 or 11, picks the record
            // type. The NoMore call at the end then finds nothing left.
            for (std::string word; lines.Words() >> word;)
                words.push_back(word);
            if (words.size() != 7 && words.size() != 11)
                return lines.Fail(error, "wall needs 7 or 11 numbers, found " + std::to_string(words.size()));
            std::vector<std::uint32_t> values(words.size());
            for (std::size_t i = 0; i < words.size(); ++i)
                if (!ParseNumber(words[i], values[i]))
                    return lines.Fail(error, "\"" + words[i] + "\" is not a 32-bit number");
            if (values.size() == 11)
            {
                record.type = kLongWall;
                record.payload = values;
            }
            else
            {
                if (values[4] > kObjectInWallStyle)
                    return lines.Fail(error, "wall style " + std::to_string(values[4]) + " is above " +
                                                 std::to_string(kObjectInWallStyle));
                record.type = kShortWall;
                // y, x, level, mask, style, an unused word, then the patterns.
                record.payload = {values[0], values[1], values[2], values[3], values[4], 0, values[5], values[6]};
            }
            // Both wall forms are written with x first and stored with y first: wall 3 5 1 15 0 7
            // 8 becomes 5 3 1 15 0 0 7 8.
            SwapToStored(record.payload);
        }
        else if (what == "object")
        {
            record.type = kObject;
            if (!Numbers(lines, 4, record.payload, error))
                return false;
            std::string kind;
            if (!(lines.Words() >> kind))
                return lines.Fail(error, "object needs a kind after its direction");
            std::uint32_t guid = 0;
            // Names are tried first, so an entry in guids wins even if its name would read as a
            // number.
            if (auto found = guids.find(kind); found != guids.end())
                guid = found->second;
            else if (!ParseNumber(kind, guid))
                return lines.Fail(error, "no object is named \"" + kind + "\"");
            // An odd direction fails on its lowest bit and a larger even one on the bound: 3 and 8
            // are both refused.
            if (record.payload[3] > 6 || (record.payload[3] & 1) != 0)
                return lines.Fail(error, "direction " + std::to_string(record.payload[3]) + " is not 0, 2, 4 or 6");
            record.payload.push_back(guid);
            SwapToStored(record.payload);
        }
        else
            return lines.Fail(error, "unknown statement \"" + what + "\"");
        if (!NoMore(lines, error))
            return false;
        desc.records.push_back(std::move(record));
    }
    // Checked only after the last line, since shell may stand anywhere in the text.
    if (desc.resourceName.empty())
    {
        error = "the recipe has no shell statement";
        return false;
    }
    return true;
}

} // namespace tavsdisc
