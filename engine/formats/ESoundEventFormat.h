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
