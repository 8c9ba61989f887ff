/*
 * Writes the effect resources as bytes and compiles emitter and attachment text into the
 * descriptions those writers take. Emitter and particle blocks are kept as raw big-endian bytes in
 * the current layout; SetField and the particle setters store values straight at the offsets the
 * layout gives. Older versions are produced only at writing time, by trimming or rearranging those
 * blocks, so a version line may stand anywhere in the text. Field names are looked up in the
 * layout's tables, which makes a field added there available to the text as well.
 */
#include "tools/disc/graphics/EffectsWriter.h"

#include "engine/formats/effects/EffectsLayout.h"
#include "engine/resource/EResourceFormats.h"
#include "foundation/io/ByteOrder.h"
#include "tools/disc/ByteWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/LineReader.h"

#include <cstring>
#include <sstream>

namespace tavsdisc
{

using namespace EffectsLayout;

Bytes WriteAttachmentPayload(const AttachmentDesc& desc)
{
    ByteWriter w;
    for (const AttachmentNodeDesc& node : desc.nodes)
    {
        if (desc.version == kAttachmentOldVersion)
        {
            // An old record starts as zeros and receives just the type, the second byte and the
            // emitter id. The order value has no place in it and is dropped.
            Bytes record(kNodeV1Size, 0);
            record[kNodeV1TypeAt] = node.type;
            record[kNodeV1SecondByteAt] = node.second;
            WriteU32BE(record.data() + kNodeV1EmitterIdAt, node.emitterId);
            w.Raw(record);
            continue;
        }
        w.U8(node.type);
        w.U8(node.second);
        // The cast keeps the bit pattern, so an order of -1 is stored as 0xFFFF.
        w.U16(static_cast<std::uint16_t>(node.orderValue));
        w.U32(node.emitterId);
    }
    return w.bytes;
}

Bytes WriteAttachment(const AttachmentDesc& desc)
{
    return MakeDataHeader(desc.version, EFormats::kEffectsAttachments.magic, WriteAttachmentPayload(desc));
}

Bytes WriteEmitterPayload(const EmitterDesc& desc)
{
    // Copies are resized so that the caller's description stays as it was. Short blocks are padded
    // with zeros and long ones cut, which the fixed offsets and lengths below rely on.
    Bytes particle = desc.particle;
    Bytes emitter = desc.emitter;
    particle.resize(kParticleBlockSize, 0);
    emitter.resize(kEmitterBlockSize, 0);
    Bytes out = particle;
    if (desc.version == kEmitterOldVersion)
    {
        Bytes old(kEmitterV1BlockSize, 0);
        // Each run names its place in the old block as "from" and in the current one as "to".
        // Writing the old form therefore copies backwards, from "to" into "from". Old bytes that
        // no run covers stay zero.
        for (const EmitterV1Run& run : kEmitterV1Runs)
            std::memcpy(old.data() + run.from, emitter.data() + run.to, run.size);
        out.insert(out.end(), old.begin(), old.end());
        return out;
    }
    // The version 2 size covers the whole payload, so the particle block is taken off to get the
    // emitter's share. Versions 3 and 4 keep the full block.
    const std::size_t kept = desc.version == 2 ? kEmitterPayloadV2Size - kParticleBlockSize : kEmitterBlockSize;
    out.insert(out.end(), emitter.begin(), emitter.begin() + static_cast<std::ptrdiff_t>(kept));
    return out;
}

Bytes WriteEmitter(const EmitterDesc& desc)
{
    return MakeDataHeader(desc.version, EFormats::kEffectsEmitters.magic, WriteEmitterPayload(desc));
}

Bytes WriteSequencer(const Bytes& payload)
{
    return MakeDataHeader(EFormats::kEffectsSequencers.maxVersion, EFormats::kEffectsSequencers.magic, payload);
}

Bytes WriteParticleDescription(const ParticleDescriptionDesc& desc)
{
    // The block goes out at whatever length it has; the two setters below are what bring it to the
    // description size.
    if (!desc.legacy)
        return MakeDataHeader(EFormats::kEmitters.maxVersion, EFormats::kEmitters.magic, desc.block);
    Bytes head(kLegacyHeadSize, 0);
    // The size counts the text, one byte after it, and the block, but not this head. The default
    // text of 8 characters with a block of 1420 bytes gives 1429.
    WriteU32BE(head.data() + kLegacySizeAt, static_cast<std::uint32_t>(desc.legacyText.size() + 1 + desc.block.size()));
    ByteWriter w;
    w.Raw(head);
    w.Text(desc.legacyText);
    w.Raw(desc.block);
    return w.bytes;
}

void SetParticleId(ParticleDescriptionDesc& desc, std::uint32_t id)
{
    desc.block.resize(kDescriptionSize, 0);
    const std::string text = std::to_string(id);
    // Clearing the field first removes the digits of an earlier id. Without it, writing 7 over
    // 12345 would leave 72345.
    std::memset(desc.block.data() + kIdTextAt, 0, kIdTextSize);
    std::memcpy(desc.block.data() + kIdTextAt, text.data(), text.size());
}

void SetParticleModels(ParticleDescriptionDesc& desc, const std::vector<std::uint32_t>& ids)
{
    desc.block.resize(kDescriptionSize, 0);
    std::uint8_t* block = desc.block.data();
    // The two model flags are switched together and the other bits are kept. This holds for a list
    // of one id as well.
    WriteU32BE(block + kDescriptionFlagsAt, (ReadU32BE(block + kDescriptionFlagsAt) | kSeveralModels) & ~kOneModel);
    WriteS32BE(block + kModelCountAt, static_cast<std::int32_t>(ids.size()));
    for (std::size_t i = 0; i < ids.size() && i < kMaxModels; ++i)
    {
        const std::string text = std::to_string(ids[i]);
        std::uint8_t* slot = block + SlotAt(static_cast<unsigned int>(i));
        // As with the id text, the slot is emptied so that a shorter number leaves no digits of
        // the previous one behind.
        std::memset(slot, 0, kSlotSize);
        std::memcpy(slot, text.data(), text.size());
    }
}

namespace
{

// A number in decimal, 0x hexadecimal or floating form.
bool ParseNumber(const std::string& word, double& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    // Hexadecimal words are read as integers past their prefix. A bare "0x" is too short for this
    // branch; strtod then stops at the x and the word is refused. A double holds every 32-bit
    // value exactly, so ids and flags lose nothing on the way.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        value = static_cast<double>(std::strtoull(word.c_str() + 2, &end, 16));
    else
        value = std::strtod(word.c_str(), &end);
    // The number must use up the whole word, so "12abc" fails instead of reading as 12.
    return end && *end == 0;
}

// The field's values from the rest of the line, into the block.
bool SetField(const Field& field, std::istringstream& in, std::uint8_t* block, std::string& error)
{
    const int count = field.kind == FieldKind::kVec3 ? 3 : field.kind == FieldKind::kVec4 ? 4 : 1;
    // All values are parsed before the block is touched, so a line with a missing or bad number
    // leaves the block unchanged.
    double values[4] = {};
    for (int i = 0; i < count; ++i)
    {
        std::string word;
        if (!(in >> word) || !ParseNumber(word, values[i]))
        {
            error = std::string(field.name) + " takes " + std::to_string(count) + " number(s)";
            return false;
        }
    }
    std::uint8_t* at = block + field.at;
    // The field's kind decides the stored width. The integer kinds drop the fraction, so 2.7
    // becomes 2.
    switch (field.kind)
    {
    case FieldKind::kF32:
        WriteF32BE(at, static_cast<float>(values[0]));
        break;
    case FieldKind::kS16:
        WriteS16BE(at, static_cast<std::int16_t>(values[0]));
        break;
    case FieldKind::kU32:
        WriteU32BE(at, static_cast<std::uint32_t>(values[0]));
        break;
    case FieldKind::kU8:
        *at = static_cast<std::uint8_t>(values[0]);
        break;
    case FieldKind::kVec3:
    case FieldKind::kVec4:
        for (int i = 0; i < count; ++i)
            WriteF32BE(at + 4 * i, static_cast<float>(values[i]));
        break;
    }
    return true;
}

// The array length is deduced, which lets one search serve both field tables. The result points
// into the table itself; null means no field has that name.
template <std::size_t N>
const Field* FindField(const Field (&fields)[N], const std::string& name)
{
    for (const Field& field : fields)
    {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

std::string AtLine(const LineReader& lines, const std::string& error)
{
    return "line " + std::to_string(lines.Number()) + ": " + error;
}

} // namespace

bool CompileEmitterText(const std::string& text, EmitterDesc& desc, std::string& error)
{
    // Defaults come back first, so fields the text leaves out are zero and the version is 4. A
    // failure leaves the values set by earlier lines in place.
    desc = EmitterDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        const std::string& first = lines.First();
        if (first == "version")
        {
            if (!(in >> desc.version) || desc.version < 1 || desc.version > 4)
            {
                error = AtLine(lines, "version is 1 to 4");
                return false;
            }
            continue;
        }
        if (first == "texture")
        {
            std::string name;
            if (!(in >> name))
            {
                error = AtLine(lines, "texture takes a name");
                return false;
            }
            // The texture is given by name and stored as its resource id, while the fields below
            // take numbers.
            WriteU32BE(desc.emitter.data() + Emitter::kTextureId, ResourceId(name));
            continue;
        }
        // The leading word "particle" picks both the table and the block. Without it the first
        // word is itself an emitter field, so a name found in both tables is told apart by the
        // prefix.
        bool particle = first == "particle";
        std::string name = first;
        if (particle && !(in >> name))
        {
            error = AtLine(lines, "particle takes a field");
            return false;
        }
        const Field* field = particle ? FindField(kParticleFields, name) : FindField(kEmitterFields, name);
        if (!field)
        {
            error = AtLine(lines, "no " + std::string(particle ? "particle" : "emitter") + " field \"" + name + "\"");
            return false;
        }
        std::string reason;
        if (!SetField(*field, in, particle ? desc.particle.data() : desc.emitter.data(), reason))
        {
            error = AtLine(lines, reason);
            return false;
        }
    }
    return true;
}

bool CompileAttachmentText(const std::string& text, AttachmentDesc& desc, std::string& error)
{
    desc = AttachmentDesc{};
    LineReader lines(text, LineReader::Comments::kFromHash);
    while (lines.Next())
    {
        std::istringstream& in = lines.Words();
        if (lines.First() == "version")
        {
            if (!(in >> desc.version) || (desc.version != 1 && desc.version != 3))
            {
                error = AtLine(lines, "version is 1 or 3");
                return false;
            }
            continue;
        }
        std::string name;
        if (lines.First() != "emitter" || !(in >> name))
        {
            error = AtLine(lines, "expected: emitter NAME [TYPE [ORDER [SECOND]]]");
            return false;
        }
        AttachmentNodeDesc node;
        node.emitterId = ResourceId(name);
        // These defaults stand for words left off the end: "emitter smoke 2 5" gives type 2, order
        // 5 and second byte 0.
        double values[3] = {1, 0, 0};
        std::string word;
        for (double& value : values)
        {
            if (!(in >> word))
                break;
            if (!ParseNumber(word, value))
            {
                error = AtLine(lines, "\"" + word + "\" is not a number");
                return false;
            }
        }
        // The text puts the order before the second byte, because the order is the more often
        // given; the record stores them the other way round.
        node.type = static_cast<std::uint8_t>(values[0]);
        node.orderValue = static_cast<std::int16_t>(values[1]);
        node.second = static_cast<std::uint8_t>(values[2]);
        desc.nodes.push_back(node);
    }
    return true;
}

} // namespace tavsdisc
