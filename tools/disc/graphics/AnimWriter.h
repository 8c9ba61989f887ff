// The animation and note-track formats' writer, and the compiler of the
// animation sources of the content folder (".anim").
//
// An animation is written from an image of its file's fields (references,
// constants and packed words as they stand, for fixtures that bend them) or
// from a description of its channels as constants or keys, which the writer
// packs, picking the widths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

struct AnimEventImage
{
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<std::uint32_t, 4> words{};
};

// The playback definition as stored.
struct AnimDefImage
{
    float fps = 60.0f;
    float defaultIntensity = 1.0f;
    std::uint32_t flags = 0xFB;
    std::uint8_t blendMode = 1;
    float extraFloatA = 0.0f;
    float extraFloatB = 0.0f;
    float extraFloatC = 0.5f;
    float blendRate = 0.08f;
    std::uint8_t extraByte = 3;
    std::uint8_t endMode = 0;
};

// Every field of the body as it is written.
struct AnimImage
{
    std::uint32_t frameCount = 0;
    std::array<float, 3> vectorA{1, 1, 1};
    std::array<float, 3> vectorB{1, 1, 1};
    std::vector<std::array<std::int32_t, 8>> nodes;
    std::vector<std::int32_t> morphs;
    float radius = 0.0f;
    std::vector<float> constants;
    std::uint32_t bitCount = 0;
    // ceil(bitCount / 32) words unless a fixture wants otherwise.
    std::vector<std::uint32_t> words;
    AnimDefImage def;
    std::uint32_t noteTrackId = 0;
    std::vector<AnimEventImage> events;
    // Counts written instead of the real ones, for fixtures; -1: the real one.
    std::int64_t nodeCountOverride = -1;
};

Bytes WriteAnimPayload(const AnimImage& image);
// The data header (version 27 unless told) and the payload.
Bytes WriteAnim(const AnimImage& image, std::uint32_t version = 27);

// One key of a channel: its frame, tension (-1..1), spline flag and value
// (x, y, z, w of a rotation; x, y, z of a vector; the angle of a single-axis
// rotation or a scalar in x).
struct AnimKey
{
    std::uint32_t frame = 0;
    float tension = 0.0f;
    bool spline = false;
    std::array<float, 4> value{};
};

struct AnimChannel
{
    enum class Kind
    {
        kAbsent,
        kConstant,
        kKeyed,
        // Visibility only: one bit a frame.
        kBits,
    };
    Kind kind = Kind::kAbsent;
    // The constant's values (4, 3 or 1 of them by the slot).
    std::vector<float> constant;
    std::vector<AnimKey> keys;
    // Rotations about one axis: the keys hold angles in x.
    bool singleAxis = false;
    std::array<float, 3> axis{0, 0, 1};
    // Bits a value (rotation components, vector values, angles, scalars);
    // 32 stores raw floats.
    int valueBits = 16;
    // 0 stores no tensions (every tension then reads 0).
    int tensionBits = 8;
    // Visibility: one entry a frame.
    std::vector<bool> frames;
};

struct AnimNote
{
    std::uint32_t time = 0;
    std::uint32_t kind = 0;
    std::string text;
};

struct AnimDesc
{
    std::uint32_t frameCount = 0;
    AnimDefImage def;
    float radius = 1.0f;
    // Per node its eight channels, in the file's slot order.
    std::vector<std::array<AnimChannel, 8>> nodes;
    std::vector<AnimChannel> morphs;
    std::vector<std::uint32_t> eventFrames;
    std::uint32_t noteTrackId = 0;
    std::vector<AnimNote> notes;
};

// Packs the channels: constants from index 1 on (0 is no reference), packed
// channels from bit 1 on. False, with the reason, on a channel that cannot
// be written (keys not starting at frame 0 or not ascending, widths out of
// range, a constant of the wrong size).
bool BuildAnimImage(const AnimDesc& desc, AnimImage& image, std::string& error);

// Note-track files: the header (version 4 unless told), the count, and per
// note its time, kind, text length and the text with a zero byte.
Bytes WriteNoteTracksPayload(const std::vector<AnimNote>& notes);
Bytes WriteNoteTracks(const std::vector<AnimNote>& notes, std::uint32_t version = 4);

// The ".anim" source: statements a line ('#' begins a comment).
//   frames N | fps F | end loop|hold|stop | flags N | blend N | intensity F
//   radius F | rate F | event FRAME
//   node                       starts the next node
//   SLOT const V...            SLOT: rotation scale translation visibility
//                              colour scalarA scalarB scalarC
//   SLOT keys [bits B] [tension T]   then "key FRAME V... [tension X] [spline]"
//                              lines and "end"
//   rotation axis X Y Z keys [bits B] [tension T]   an angle a key
//   visibility frames 1 0 1 ...
//   morph const V | morph keys ...   the next morph channel
//   note TIME KIND TEXT...
bool CompileAnimText(const std::string& text, AnimDesc& desc, std::string& error);

} // namespace tavsdisc
