// The 96-byte header at the start of every sample and music stream: the
// counts and rate, the loop and playing position, the decoder's sixteen
// coefficients and its starting state, and the loop's. The sample loader,
// the sound encoder and the dumper read and write it through the routines
// here only.
#pragma once

#include "foundation/io/ByteOrder.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

struct EAdpcmHeaderFields
{
    std::uint32_t sampleCount = 0;
    std::uint32_t nibbleCount = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t loopFlag = 0;
    // 0: ADPCM.
    std::uint16_t format = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;
    std::uint32_t currentAddress = 0;
    std::int16_t coefficients[16] = {};
    std::uint16_t gain = 0;
    std::uint16_t predScale = 0;
    std::int16_t history1 = 0;
    std::int16_t history2 = 0;
    std::uint16_t loopPredScale = 0;
    std::int16_t loopHistory1 = 0;
    std::int16_t loopHistory2 = 0;
    // Non-zero marks a looping sample.
    std::uint16_t loopMarker = 0;
};

namespace EAdpcmFormat
{

inline constexpr unsigned int kHeaderSize = 96;

// The header's fields in the file's order, each with its offset: reading
// and writing walk this one list. `Header` is EAdpcmHeaderFields, const for
// a walk that only looks.
template <typename Header, typename Field>
void ForEachField(Header& header, Field&& field)
{
    field(0x00u, header.sampleCount);
    field(0x04u, header.nibbleCount);
    field(0x08u, header.sampleRate);
    field(0x0Cu, header.loopFlag);
    field(0x0Eu, header.format);
    field(0x10u, header.loopStart);
    field(0x14u, header.loopEnd);
    field(0x18u, header.currentAddress);
    for (unsigned int i = 0; i < 16; ++i)
        field(0x1Cu + 2 * i, header.coefficients[i]);
    field(0x3Cu, header.gain);
    field(0x3Eu, header.predScale);
    field(0x40u, header.history1);
    field(0x42u, header.history2);
    field(0x44u, header.loopPredScale);
    field(0x46u, header.loopHistory1);
    field(0x48u, header.loopHistory2);
    field(0x4Au, header.loopMarker);
}

// `at` holds kHeaderSize bytes.
inline void Read(const unsigned char* at, EAdpcmHeaderFields& out)
{
    ForEachField(out, [at](unsigned int offset, auto& value) {
        value = ReadBE<std::remove_reference_t<decltype(value)>>(at + offset);
    });
}

// Writes kHeaderSize bytes, the unused ones zero.
inline void Write(unsigned char* at, const EAdpcmHeaderFields& in)
{
    std::memset(at, 0, kHeaderSize);
    ForEachField(in, [at](unsigned int offset, const auto& value) { WriteBE(at + offset, value); });
}

} // namespace EAdpcmFormat
