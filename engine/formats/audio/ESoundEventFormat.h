// The payloads of the sound resources, read by their loaders and written by
// the disc writer through the routines here only.
//
// The sound event's payload: the event type, a byte that says whether the
// detail follows, then the detail's fields as stored here, the hit lists
// (a count, then for each list a count of stream and sample id pairs) and
// the sound track's id. The loader and the disc writer read and write the
// fields through the routines here only; the loader keeps only the bits of
// each field that it uses.
#pragma once

#include "foundation/io/ByteOrder.h"

#include <cstdint>

// The detail's fields as the file stores them, with the writer's defaults.
struct ESoundEventFields
{
    std::uint8_t argumentType = 0;
    std::uint8_t duckingPriority = 0;
    std::uint8_t controlGroup = 0;
    // The byte after the control group, which the loader ignores.
    std::uint8_t skipped = 0;
    std::uint16_t volume = 1024;
    std::uint8_t playChance = 100;
    std::uint8_t looping = 0;
    std::uint8_t duckedGroups = 0;
    std::uint8_t option = 0;
    std::uint8_t silenceWhenDucking = 0;
    std::uint8_t minRange = 0;
    std::uint8_t maxRange = 0;
};

namespace ESoundEventFormat
{

inline constexpr unsigned int kFieldSize = 13;

// `at` holds kFieldSize bytes.
inline void ReadFields(const unsigned char* at, ESoundEventFields& out)
{
    out.argumentType = at[0];
    out.duckingPriority = at[1];
    out.controlGroup = at[2];
    out.skipped = at[3];
    out.volume = ReadU16BE(at + 4);
    out.playChance = at[6];
    out.looping = at[7];
    out.duckedGroups = at[8];
    out.option = at[9];
    out.silenceWhenDucking = at[10];
    out.minRange = at[11];
    out.maxRange = at[12];
}

inline void WriteFields(unsigned char* at, const ESoundEventFields& in)
{
    at[0] = in.argumentType;
    at[1] = in.duckingPriority;
    at[2] = in.controlGroup;
    at[3] = in.skipped;
    WriteU16BE(at + 4, in.volume);
    at[6] = in.playChance;
    at[7] = in.looping;
    at[8] = in.duckedGroups;
    at[9] = in.option;
    at[10] = in.silenceWhenDucking;
    at[11] = in.minRange;
    at[12] = in.maxRange;
}

} // namespace ESoundEventFormat

// The sound track's payload: 32-bit instruction words to its end.
namespace ESoundTrackFormat
{

inline constexpr unsigned int kWordSize = 4;

inline std::uint32_t ReadWord(const unsigned char* at)
{
    return ReadU32BE(at);
}

inline void WriteWord(unsigned char* at, std::uint32_t word)
{
    WriteU32BE(at, word);
}

} // namespace ESoundTrackFormat

// The social animation set's payload: a 32-bit count of entries, then each
// entry's key byte (the actor's type times 8 plus the partner's) and its
// animation's 32-bit id, unpadded.
namespace ESocialAnimationSetFormat
{

inline constexpr unsigned int kCountSize = 4;
inline constexpr unsigned int kEntrySize = 5;

struct Entry
{
    std::uint8_t key;
    std::uint32_t animationId;
};

inline std::uint32_t ReadCount(const unsigned char* at)
{
    return ReadU32BE(at);
}

inline void WriteCount(unsigned char* at, std::uint32_t count)
{
    WriteU32BE(at, count);
}

// `at` holds kEntrySize bytes.
inline void ReadEntry(const unsigned char* at, Entry& out)
{
    out.key = at[0];
    out.animationId = ReadU32BE(at + 1);
}

inline void WriteEntry(unsigned char* at, const Entry& in)
{
    at[0] = in.key;
    WriteU32BE(at + 1, in.animationId);
}

} // namespace ESocialAnimationSetFormat
