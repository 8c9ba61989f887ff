// The ambient score's layout (a resource without data header): three values,
// a name of the length its word gives, a word, three bytes and the count of
// sounds; then each sound, its fixed part followed by its sample ids. The
// loader and the disc writer read and write the fixed parts through the
// routines here only.
#pragma once

#include "foundation/io/ByteOrder.h"

#include <cstdint>

// A sound's fixed part, in file order.
struct EAmbientSoundHead
{
    std::uint32_t sampleCount = 0;
    float first[3] = {};
    float second[3] = {};
    // Stored byte, flags, kind, weight, radius, start, end, direction,
    // spread, distance.
    std::uint8_t bytes[10] = {};
};

// The score's part between its name and its sounds.
struct EAmbientScoreMiddle
{
    std::uint32_t fourth = 0;
    std::uint8_t targetCount = 0;
    std::uint8_t maxSounds = 0;
    std::uint8_t thirdByte = 0;
    std::uint32_t soundCount = 0;
};

namespace EAmbientScoreFormat
{

// The three values and the name's length.
inline constexpr unsigned int kHeadSize = 16;
inline constexpr unsigned int kMiddleSize = 11;
inline constexpr unsigned int kSoundHeadSize = 38;

inline void ReadSoundHead(const unsigned char* at, EAmbientSoundHead& out)
{
    out.sampleCount = ReadU32BE(at);
    for (int i = 0; i < 3; ++i)
    {
        out.first[i] = ReadF32BE(at + 4 + 4 * i);
        out.second[i] = ReadF32BE(at + 16 + 4 * i);
    }
    for (int i = 0; i < 10; ++i)
        out.bytes[i] = at[28 + i];
}

inline void WriteSoundHead(unsigned char* at, const EAmbientSoundHead& in)
{
    WriteU32BE(at, in.sampleCount);
    for (int i = 0; i < 3; ++i)
    {
        WriteF32BE(at + 4 + 4 * i, in.first[i]);
        WriteF32BE(at + 16 + 4 * i, in.second[i]);
    }
    for (int i = 0; i < 10; ++i)
        at[28 + i] = in.bytes[i];
}

inline void ReadMiddle(const unsigned char* at, EAmbientScoreMiddle& out)
{
    out.fourth = ReadU32BE(at);
    out.targetCount = at[4];
    out.maxSounds = at[5];
    out.thirdByte = at[6];
    out.soundCount = ReadU32BE(at + 7);
}

inline void WriteMiddle(unsigned char* at, const EAmbientScoreMiddle& in)
{
    WriteU32BE(at, in.fourth);
    at[4] = in.targetCount;
    at[5] = in.maxSounds;
    at[6] = in.thirdByte;
    WriteU32BE(at + 7, in.soundCount);
}

} // namespace EAmbientScoreFormat
