/*
 * Packs animation channels into the bytes of an animation resource, writes note tracks, and reads
 * both from a line-based text. CompileAnimText fills an AnimDesc; BuildAnimImage turns its
 * channels into references, a pool of constant floats and one shared bit stream; WriteAnimPayload
 * then writes that image field by field. A reference of 0 means no channel, a positive one indexes
 * the constants, and a negative one is the negated position of the channel's first bit. The text
 * reader checks syntax, while key order and bit widths are checked during packing.
 */
#include "tools/disc/graphics/AnimWriter.h"

#include "anim/data/EAnimFormat.h"
#include "engine/resource/EResourceFormats.h"
#include "tools/disc/ByteWriter.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/LineReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tavsdisc
{

namespace
{

using animformat::KeyedKind;

// Bits appended least significant first, as the reader takes them.
class BitPacker
{
public:
    // Grows by a word whenever `size`, the count of bits written, reaches a new one. The unused
    // high bits of the last word stay 0.
    std::vector<std::uint32_t> words;
    std::uint64_t size = 0;

    // Takes the low n bits of `value`, n from 0 to 32; with n at 0 nothing is written. Put(5, 3)
    // at the start sets bits 0 and 2 of the first word.
    void Put(std::uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i, ++size)
        {
            if (size / 32 >= words.size())
                words.push_back(0);
            if ((value >> i) & 1u)
                words[size / 32] |= 1u << (size % 32);
        }
    }
    void Float(float value)
    {
        // Copies the float's own bit pattern, so no precision is lost.
        std::uint32_t word;
        std::memcpy(&word, &value, 4);
        Put(word, 32);
    }
};

// Maps offset to offset + range onto the whole numbers 0 to 2^bits - 1. With offset 0, range 10
// and 8 bits, 2.5 becomes 63.75 and is stored as 64.
std::uint32_t Unsigned(float value, float offset, float range, int bits)
{
    // A component that is the same in every key has a range of 0. Returning here avoids a division
    // by zero, and the offset alone then carries the value.
    if (range <= 0.0f)
        return 0;
    // Double, because a float can't hold a limit such as 2^31 - 1 exactly.
    const double top = std::ldexp(1.0, bits) - 1.0;
    double q = std::round((static_cast<double>(value) - offset) / range * top);
    q = q < 0 ? 0 : q > top ? top : q;
    return static_cast<std::uint32_t>(q);
}

// Maps -1 to 1 onto two's complement numbers of `bits` bits, clamping what lies outside. With 8
// bits the limits are -127 and 127, so -0.5 becomes -63.5, rounds to -64 and is stored as 0xC0;
// the code for -128 is not used.
std::uint32_t Signed(float value, int bits)
{
    const double top = std::ldexp(1.0, bits - 1) - 1.0;
    double q = std::round(static_cast<double>(value) * top);
    q = q < -top ? -top : q > top ? top : q;
    const auto s = static_cast<std::int64_t>(q);
    const std::uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(s) & mask);
}

// The bits needed to hold `value`: 3 for 5, and 0 for 0, which lets a field that is 0 in every key
// take no room at all.
int BitLength(std::uint32_t value)
{
    int n = 0;
    while (value >> n)
        ++n;
    return n;
}

// Packs one keyed channel: an axis if it has one, the key count and field widths, scale and offset
// for all but full rotations, then the keys. Every check comes before the first Put, so a refused
// channel adds nothing here.
bool WriteKeyed(const AnimChannel& channel, KeyedKind kind, BitPacker& bits, std::string& error)
{
    const std::vector<AnimKey>& keys = channel.keys;
    if (keys.empty() || keys.size() >= (1u << animformat::kCountBits))
    {
        error = "a keyed channel needs 1 to 1048575 keys, " + std::to_string(keys.size()) + " given";
        return false;
    }
    // The stream has no field for a starting frame: the first key's gap is written as 0 whatever
    // its frame.
    if (keys[0].frame != 0)
    {
        error = "the first key lies at frame 0, not " + std::to_string(keys[0].frame);
        return false;
    }
    const bool rotation = kind == KeyedKind::kFullRotation;
    const int valueBits = channel.valueBits;
    // 32 asks for raw floats. A rotation needs at least 2 bits because its values are signed, and
    // with 1 bit the largest number Signed can produce is 0.
    if (valueBits != 32 && (valueBits < (rotation ? 2 : 1) || valueBits > 31))
    {
        error = "value bits " + std::to_string(valueBits) + " out of range";
        return false;
    }
    // 0 means the keys carry no tension. Otherwise it is a signed field, hence at least 2 bits.
    if (channel.tensionBits != 0 && (channel.tensionBits < 2 || channel.tensionBits > 31))
    {
        error = "tension bits " + std::to_string(channel.tensionBits) + " out of range";
        return false;
    }
    std::uint32_t maxDelta = 0;
    for (std::size_t k = 1; k < keys.size(); ++k)
    {
        if (keys[k].frame <= keys[k - 1].frame)
        {
            error = "key frames must ascend: " + std::to_string(keys[k].frame) + " after " +
                    std::to_string(keys[k - 1].frame);
            return false;
        }
        // Frames strictly ascend, so the gap is at least 1 and is stored less 1. Keys at frames 0,
        // 1 and 5 give 0 and 3, so 2 bits a key are enough; keys on consecutive frames need none.
        const std::uint32_t delta = keys[k].frame - keys[k - 1].frame - 1;
        maxDelta = delta > maxDelta ? delta : maxDelta;
    }
    const int deltaBits = BitLength(maxDelta);
    if (deltaBits > 31)
    {
        error = "a gap of " + std::to_string(maxDelta) + " frames does not fit";
        return false;
    }
    // A full rotation packs three of its four values here; the fourth is reduced to a sign bit
    // after each key.
    const int components = kind == KeyedKind::kFullRotation || kind == KeyedKind::kVector ? 3 : 1;
    float low[3] = {0, 0, 0};
    float range[3] = {0, 0, 0};
    for (int c = 0; c < components; ++c)
    {
        float lo = keys[0].value[c];
        float hi = lo;
        for (const AnimKey& key : keys)
        {
            lo = key.value[c] < lo ? key.value[c] : lo;
            hi = key.value[c] > hi ? key.value[c] : hi;
        }
        // Each component gets its own lowest value and spread, so a small movement on one axis
        // isn't coarsened by a large one on another. Full rotations and raw values don't use them.
        low[c] = lo;
        range[c] = hi - lo;
    }
    const bool raw = valueBits == 32;

    // The axis comes before the key count, as three raw floats whatever the value width.
    if (kind == KeyedKind::kSingleAxis)
    {
        for (float a : channel.axis)
            bits.Float(a);
    }
    bits.Put(static_cast<std::uint32_t>(keys.size()), animformat::kCountBits);
    bits.Put(static_cast<std::uint32_t>(deltaBits), animformat::kWidthBits);
    bits.Put(static_cast<std::uint32_t>(channel.tensionBits), animformat::kWidthBits);
    // Raw floats are marked by a width of 0, not 32.
    bits.Put(raw ? 0u : static_cast<std::uint32_t>(valueBits), animformat::kWidthBits);
    // Full rotations carry no scale or offset, since Signed always works on the fixed range -1 to
    // 1.
    if (!rotation)
    {
        // Scale and offset a component; raw floats take them as they stand.
        for (int c = 0; c < components; ++c)
        {
            bits.Float(raw ? 1.0f : range[c]);
            bits.Float(raw ? 0.0f : low[c]);
        }
    }
    for (std::size_t k = 0; k < keys.size(); ++k)
    {
        const AnimKey& key = keys[k];
        // The first key writes a 0 here too, so all keys of a channel take the same number of
        // bits. A full rotation with 2 gap bits, no tension and 12 value bits takes 2 + 1 + 36 + 1
        // = 40 bits a key.
        bits.Put(k == 0 ? 0u : key.frame - keys[k - 1].frame - 1, deltaBits);
        if (channel.tensionBits)
            bits.Put(Signed(key.tension, channel.tensionBits), channel.tensionBits);
        // Keys with a single value have no spline bit, so the setting is not stored for scalar and
        // single-axis channels.
        if (kind == KeyedKind::kFullRotation || kind == KeyedKind::kVector)
            bits.Put(key.spline ? 1u : 0u, 1);
        for (int c = 0; c < components; ++c)
        {
            if (raw)
                bits.Float(key.value[c]);
            else if (rotation)
                bits.Put(Signed(key.value[c], valueBits), valueBits);
            else
                bits.Put(Unsigned(key.value[c], low[c], range[c], valueBits), valueBits);
        }
        // Only the sign of the fourth value is kept: in a unit quaternion its size follows from
        // the other three.
        if (rotation)
            bits.Put(key.value[3] < 0.0f ? 1u : 0u, 1);
    }
    return true;
}

// The reference of one channel, its data added to the image.
bool WriteChannel(const AnimChannel& channel, animformat::ChannelKind kind, AnimImage& image, BitPacker& bits,
                  std::int32_t& reference, std::string& error)
{
    // An absent channel keeps this 0, which is why neither the constants nor the bit stream may
    // hand out position 0.
    reference = 0;
    switch (channel.kind)
    {
    case AnimChannel::Kind::kAbsent:
        return true;
    case AnimChannel::Kind::kConstant:
    {
        const int width = animformat::ConstantWidth(kind);
        // No width is stored with a constant, so a wrong number of values has to be refused here.
        if (static_cast<int>(channel.constant.size()) != width)
        {
            error = "a constant of " + std::to_string(width) + " values expected, " +
                    std::to_string(channel.constant.size()) + " given";
            return false;
        }
        if (image.constants.empty())
            image.constants.push_back(0.0f); // constant 0 cannot be referred to
        // Taken before the insert, so it indexes the channel's first value. After the filler at 0,
        // a first constant of three values gets reference 1 and the next constant gets 4.
        reference = static_cast<std::int32_t>(image.constants.size());
        image.constants.insert(image.constants.end(), channel.constant.begin(), channel.constant.end());
        return true;
    }
    default:
        break;
    }
    if (bits.size == 0)
        bits.Put(0, 1); // bit 0 cannot be referred to
    // Taken before any of the channel's own bits are written, so it marks the first of them. The
    // filler bit makes the first such reference -1.
    reference = -static_cast<std::int32_t>(bits.size);
    if (channel.kind == AnimChannel::Kind::kBits)
    {
        if (kind != animformat::ChannelKind::kVisibility)
        {
            error = "only visibility is stored a bit a frame";
            return false;
        }
        // No count or width goes ahead of these bits: the bit at the reference is already that of
        // the first frame.
        for (bool visible : channel.frames)
            bits.Put(visible ? 1u : 0u, 1);
        return true;
    }
    // Stays as it is for morph channels and for slots that are neither rotation, vector nor
    // visibility.
    KeyedKind keyed = KeyedKind::kScalar;
    switch (kind)
    {
    case animformat::ChannelKind::kRotation:
        // This bit tells the two rotation layouts apart, so it must come before anything
        // WriteKeyed writes.
        bits.Put(channel.singleAxis ? 1u : 0u, 1);
        keyed = channel.singleAxis ? KeyedKind::kSingleAxis : KeyedKind::kFullRotation;
        break;
    case animformat::ChannelKind::kVector:
        keyed = KeyedKind::kVector;
        break;
    case animformat::ChannelKind::kVisibility:
        error = "visibility is stored a bit a frame";
        return false;
    default:
        break;
    }
    return WriteKeyed(channel, keyed, bits, error);
}

} // namespace

// The order and width of the fields are the format itself. Each list has its count ahead of it,
// apart from the bit words, which are preceded by the number of bits.
Bytes WriteAnimPayload(const AnimImage& image)
{
    ByteWriter out;
    out.U32(image.frameCount);
    out.Floats(image.vectorA.data(), 3);
    out.Floats(image.vectorB.data(), 3);
    // A count of 0 or more in nodeCountOverride is written in place of the real one, while the
    // nodes written stay the same.
    out.U32(image.nodeCountOverride >= 0 ? static_cast<std::uint32_t>(image.nodeCountOverride)
                                         : static_cast<std::uint32_t>(image.nodes.size()));
    for (const auto& node : image.nodes)
        for (std::int32_t reference : node)
            out.S32(reference);
    out.U32(static_cast<std::uint32_t>(image.morphs.size()));
    for (std::int32_t reference : image.morphs)
        out.S32(reference);
    out.F32(image.radius);
    // Includes the filler at index 0, so that the references still fit the list.
    out.U32(static_cast<std::uint32_t>(image.constants.size()));
    out.Floats(image.constants.data(), static_cast<int>(image.constants.size()));
    // Counts bits, not words: 33 bits are followed by two words.
    out.U32(image.bitCount);
    for (std::uint32_t word : image.words)
        out.U32(word);
    out.F32(image.def.fps);
    out.F32(image.def.defaultIntensity);
    out.U32(image.def.flags);
    out.U8(image.def.blendMode);
    out.F32(image.def.extraFloatA);
    out.F32(image.def.extraFloatB);
    out.F32(image.def.extraFloatC);
    out.F32(image.def.blendRate);
    out.U8(image.def.extraByte);
    out.U8(image.def.endMode);
    out.U32(image.noteTrackId);
    out.U32(static_cast<std::uint32_t>(image.events.size()));
    for (const AnimEventImage& event : image.events)
    {
        out.Floats(event.matrix.data(), 16);
        for (std::uint32_t word : event.words)
            out.U32(word);
    }
    return out.bytes;
}

Bytes WriteAnim(const AnimImage& image, std::uint32_t version)
{
    return MakeDataHeader(version, EFormats::kAnimations.magic, WriteAnimPayload(image));
}

// All channels go through one BitPacker, nodes first in slot order and then the morphs, so the
// order of these loops fixes every bit position. The text's notes are not part of the image; they
// go through WriteNoteTracks, and only noteTrackId is carried over.
bool BuildAnimImage(const AnimDesc& desc, AnimImage& image, std::string& error)
{
    image = AnimImage();
    image.frameCount = desc.frameCount;
    image.def = desc.def;
    image.radius = desc.radius;
    image.noteTrackId = desc.noteTrackId;
    BitPacker bits;
    for (std::size_t n = 0; n < desc.nodes.size(); ++n)
    {
        std::array<std::int32_t, 8> references{};
        for (int slot = 0; slot < animformat::kReferencesPerNode; ++slot)
        {
            if (!WriteChannel(desc.nodes[n][static_cast<std::size_t>(slot)], animformat::KindOfSlot(slot), image, bits,
                              references[static_cast<std::size_t>(slot)], error))
            {
                // WriteChannel and WriteKeyed don't know which channel they work on, so its place
                // is put in front of their message.
                error = "node " + std::to_string(n) + " " + animformat::kSlotNames[slot] + ": " + error;
                return false;
            }
        }
        image.nodes.push_back(references);
    }
    for (std::size_t m = 0; m < desc.morphs.size(); ++m)
    {
        std::int32_t reference = 0;
        if (!WriteChannel(desc.morphs[m], animformat::ChannelKind::kScalar, image, bits, reference, error))
        {
            error = "morph channel " + std::to_string(m) + ": " + error;
            return false;
        }
        image.morphs.push_back(reference);
    }
    // The total is known only after the last morph. On this failure the image already holds
    // references but has no bit words yet.
    if (bits.size > animformat::kMaxBits)
    {
        error = "the channels take " + std::to_string(bits.size) + " bits, more than an animation holds";
        return false;
    }
    image.bitCount = static_cast<std::uint32_t>(bits.size);
    image.words = bits.words;
    for (std::uint32_t frame : desc.eventFrames)
    {
        AnimEventImage event;
        // Only the frame comes from the description; the matrix and the other words keep their
        // defaults.
        event.words[1] = frame;
        image.events.push_back(event);
    }
    return true;
}

Bytes WriteNoteTracksPayload(const std::vector<AnimNote>& notes)
{
    ByteWriter out;
    out.U32(static_cast<std::uint32_t>(notes.size()));
    for (const AnimNote& note : notes)
    {
        out.U32(note.time);
        out.U32(note.kind);
        // The length in bytes goes ahead of the text, so a note may be empty or contain spaces.
        out.U32(static_cast<std::uint32_t>(note.text.size()));
        out.Text(note.text);
    }
    return out.bytes;
}

Bytes WriteNoteTracks(const std::vector<AnimNote>& notes, std::uint32_t version)
{
    return MakeDataHeader(version, EFormats::kNoteTracks.magic, WriteNoteTracksPayload(notes));
}

// --- The source text ------------------------------------------------------------------

namespace
{

// Returns -1 for a word that names no slot, which the caller takes as an unknown statement.
int SlotOf(const std::string& word)
{
    for (int slot = 0; slot < animformat::kReferencesPerNode; ++slot)
    {
        if (word == animformat::kSlotNames[slot])
            return slot;
    }
    return -1;
}

// "bits B" and "tension T" after "keys".
bool KeyOptions(LineReader& lines, AnimChannel& channel, std::string& error)
{
    std::string word;
    while (lines.Words() >> word)
    {
        int value = 0;
        // Only the form is checked here; WriteKeyed later refuses widths out of range. An option
        // given twice keeps its last value.
        if ((word != "bits" && word != "tension") || !(lines.Words() >> value))
            return lines.Fail(error, "expected \"bits N\" or \"tension N\", found \"" + word + "\"");
        (word == "bits" ? channel.valueBits : channel.tensionBits) = value;
    }
    return true;
}

// The "key" lines up to "end"; `values` numbers a key.
bool KeyLines(LineReader& lines, int values, AnimChannel& channel, std::string& error)
{
    while (lines.Next())
    {
        if (lines.First() == "end")
            return true;
        if (lines.First() != "key")
            return lines.Fail(error, "expected \"key\" or \"end\", found \"" + lines.First() + "\"");
        AnimKey key;
        // Read as a wide signed number so that -1 or a frame past 32 bits is refused; reading "-1"
        // straight into an unsigned value would wrap it round.
        long long frame = -1;
        if (!(lines.Words() >> frame) || frame < 0 || frame > 0xFFFFFFFFll)
            return lines.Fail(error, "a key needs its frame");
        key.frame = static_cast<std::uint32_t>(frame);
        for (int v = 0; v < values; ++v)
        {
            if (!(lines.Words() >> key.value[static_cast<std::size_t>(v)]))
                return lines.Fail(error, "a key needs " + std::to_string(values) + " values");
        }
        std::string word;
        while (lines.Words() >> word)
        {
            // Both extras are optional, come after the values and may stand in either order.
            if (word == "spline")
                key.spline = true;
            else if (word != "tension" || !(lines.Words() >> key.tension))
                return lines.Fail(error, "expected \"tension T\" or \"spline\", found \"" + word + "\"");
        }
        channel.keys.push_back(key);
    }
    // Reached when the text runs out first, so a forgotten "end" is an error even in the last
    // channel.
    return lines.Fail(error, "keys without \"end\"");
}

// A channel statement after its slot word.
bool ChannelStatement(LineReader& lines, animformat::ChannelKind kind, AnimChannel& channel, std::string& error)
{
    // Left empty when nothing follows the slot word, which then fails below as an unknown channel
    // form.
    std::string how;
    lines.Words() >> how;
    if (how == "const")
    {
        channel.kind = AnimChannel::Kind::kConstant;
        float value = 0.0f;
        // Takes numbers until one can't be read; the count is then held against the same width
        // that WriteChannel checks.
        while (lines.Words() >> value)
            channel.constant.push_back(value);
        if (static_cast<int>(channel.constant.size()) != animformat::ConstantWidth(kind))
            return lines.Fail(error, "a constant of " + std::to_string(animformat::ConstantWidth(kind)) + " values");
        return true;
    }
    if (how == "frames" && kind == animformat::ChannelKind::kVisibility)
    {
        channel.kind = AnimChannel::Kind::kBits;
        int visible = 0;
        while (lines.Words() >> visible)
            channel.frames.push_back(visible != 0);
        return true;
    }
    if (how == "axis" && kind == animformat::ChannelKind::kRotation)
    {
        channel.singleAxis = true;
        std::string keys;
        if (!(lines.Words() >> channel.axis[0] >> channel.axis[1] >> channel.axis[2] >> keys) || keys != "keys")
            return lines.Fail(error, "expected \"axis X Y Z keys\"");
        // From here on the single-axis form is parsed as ordinary keys, options included.
        // singleAxis is what later asks for one value a key instead of four.
        how = "keys";
    }
    // Keys are refused for visibility, which takes only "const" and "frames"; WriteChannel refuses
    // them too.
    if (how != "keys" || kind == animformat::ChannelKind::kVisibility)
        return lines.Fail(error, "unknown channel form \"" + how + "\"");
    channel.kind = AnimChannel::Kind::kKeyed;
    if (!KeyOptions(lines, channel, error))
        return false;
    int values = 1;
    if (kind == animformat::ChannelKind::kRotation && !channel.singleAxis)
        values = 4;
    else if (kind == animformat::ChannelKind::kVector)
        values = 3;
    return KeyLines(lines, values, channel, error);
}

} // namespace

// Starts from an empty description and stops at the first bad statement, leaving in `desc` what
// was read up to there. A setting given more than once keeps its last value, but a channel may not
// be repeated within a node.
bool CompileAnimText(const std::string& text, AnimDesc& desc, std::string& error)
{
    desc = AnimDesc();
    LineReader lines(text, LineReader::Comments::kFromHash);
    while (lines.Next())
    {
        const std::string& first = lines.First();
        std::istringstream& words = lines.Words();
        // Settings report a bad value through this flag and share one message below. Channel
        // statements give their own messages and return directly.
        bool ok = true;
        if (first == "frames")
            ok = static_cast<bool>(words >> desc.frameCount);
        else if (first == "fps")
            ok = static_cast<bool>(words >> desc.def.fps);
        else if (first == "intensity")
            ok = static_cast<bool>(words >> desc.def.defaultIntensity);
        else if (first == "radius")
            ok = static_cast<bool>(words >> desc.radius);
        else if (first == "rate")
            ok = static_cast<bool>(words >> desc.def.blendRate);
        else if (first == "flags")
        {
            std::string value;
            char* end = nullptr;
            ok = static_cast<bool>(words >> value);
            // Base 0 accepts decimal, hexadecimal and octal: "0x10" is 16 and "010" is 8. `end`
            // must reach the end of the word, so "12z" is refused, and the upper limit matters
            // where unsigned long has 64 bits.
            const unsigned long flags = ok ? std::strtoul(value.c_str(), &end, 0) : 0;
            ok = ok && end && *end == 0 && flags <= 0xFFFFFFFFul;
            desc.def.flags = static_cast<std::uint32_t>(flags);
        }
        else if (first == "blend")
        {
            unsigned int value = 0;
            // Limited to 255 because the payload stores the blend mode in one byte.
            ok = static_cast<bool>(words >> value) && value < 256;
            desc.def.blendMode = static_cast<std::uint8_t>(value);
        }
        else if (first == "end")
        {
            std::string mode;
            words >> mode;
            // This "end" sets how the animation ends. The one that closes a key list is used up by
            // KeyLines and doesn't get here.
            ok = mode == "loop" || mode == "hold" || mode == "stop";
            desc.def.endMode = static_cast<std::uint8_t>(mode == "loop" ? 0 : mode == "hold" ? 1 : 2);
        }
        else if (first == "event")
        {
            std::uint32_t frame = 0;
            ok = static_cast<bool>(words >> frame);
            desc.eventFrames.push_back(frame);
        }
        else if (first == "note")
        {
            AnimNote note;
            ok = static_cast<bool>(words >> note.time >> note.kind);
            // The text is the rest of the line after the blanks, inner spaces included. It may be
            // missing, as `ok` depends only on the time and kind.
            std::getline(words >> std::ws, note.text);
            desc.notes.push_back(note);
        }
        else if (first == "node")
        {
            // Opens a node whose channels are all absent; the slot statements that follow fill it
            // until the next "node".
            desc.nodes.emplace_back();
        }
        else if (first == "morph")
        {
            desc.morphs.emplace_back();
            if (!ChannelStatement(lines, animformat::ChannelKind::kScalar, desc.morphs.back(), error))
                return false;
        }
        else if (int slot = SlotOf(first); slot >= 0)
        {
            if (desc.nodes.empty())
                return lines.Fail(error, "a channel before the first \"node\"");
            AnimChannel& channel = desc.nodes.back()[static_cast<std::size_t>(slot)];
            // ChannelStatement gives every channel it accepts another kind, so anything but absent
            // means this slot was already filled.
            if (channel.kind != AnimChannel::Kind::kAbsent)
                return lines.Fail(error, "the node's " + first + " is given twice");
            if (!ChannelStatement(lines, animformat::KindOfSlot(slot), channel, error))
                return false;
        }
        else
        {
            return lines.Fail(error, "unknown statement \"" + first + "\"");
        }
        if (!ok)
            return lines.Fail(error, "a bad value for \"" + first + "\"");
    }
    // Tested after the whole text is read, so it also covers a text that gives no fps and keeps
    // the default.
    if (!std::isfinite(desc.def.fps) || !(desc.def.fps > 0.0f))
        return lines.Fail(error, "fps must be above 0");
    return true;
}

} // namespace tavsdisc
