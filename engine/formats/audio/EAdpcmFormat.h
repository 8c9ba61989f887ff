// The 96-byte header at the start of every sample and music stream: the
// counts and rate, the loop and playing position, the decoder's sixteen
// coefficients and its starting state, and the loop's. The sample loader,
// the sound encoder and the dumper read and write it through the routines
// here only.
#pragma once

#include "foundation/io/ByteOrder.h"

#include <cstdint>
#include <cstring>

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

// `at` holds kHeaderSize bytes.
inline void Read(const unsigned char* at, EAdpcmHeaderFields& out)
{
    out.sampleCount = ReadU32BE(at + 0x00);
    out.nibbleCount = ReadU32BE(at + 0x04);
    out.sampleRate = ReadU32BE(at + 0x08);
    out.loopFlag = ReadU16BE(at + 0x0C);
    out.format = ReadU16BE(at + 0x0E);
    out.loopStart = ReadU32BE(at + 0x10);
    out.loopEnd = ReadU32BE(at + 0x14);
    out.currentAddress = ReadU32BE(at + 0x18);
    for (int i = 0; i < 16; ++i)
        out.coefficients[i] = ReadS16BE(at + 0x1C + 2 * i);
    out.gain = ReadU16BE(at + 0x3C);
    out.predScale = ReadU16BE(at + 0x3E);
    out.history1 = ReadS16BE(at + 0x40);
    out.history2 = ReadS16BE(at + 0x42);
    out.loopPredScale = ReadU16BE(at + 0x44);
    out.loopHistory1 = ReadS16BE(at + 0x46);
    out.loopHistory2 = ReadS16BE(at + 0x48);
    out.loopMarker = ReadU16BE(at + 0x4A);
}

// Writes kHeaderSize bytes, the unused ones zero.
inline void Write(unsigned char* at, const EAdpcmHeaderFields& in)
{
    std::memset(at, 0, kHeaderSize);
    WriteU32BE(at + 0x00, in.sampleCount);
    WriteU32BE(at + 0x04, in.nibbleCount);
    WriteU32BE(at + 0x08, in.sampleRate);
    WriteU16BE(at + 0x0C, in.loopFlag);
    WriteU16BE(at + 0x0E, in.format);
    WriteU32BE(at + 0x10, in.loopStart);
    WriteU32BE(at + 0x14, in.loopEnd);
    WriteU32BE(at + 0x18, in.currentAddress);
    for (int i = 0; i < 16; ++i)
        WriteS16BE(at + 0x1C + 2 * i, in.coefficients[i]);
    WriteU16BE(at + 0x3C, in.gain);
    WriteU16BE(at + 0x3E, in.predScale);
    WriteS16BE(at + 0x40, in.history1);
    WriteS16BE(at + 0x42, in.history2);
    WriteU16BE(at + 0x44, in.loopPredScale);
    WriteS16BE(at + 0x46, in.loopHistory1);
    WriteS16BE(at + 0x48, in.loopHistory2);
    WriteU16BE(at + 0x4A, in.loopMarker);
}

} // namespace EAdpcmFormat
