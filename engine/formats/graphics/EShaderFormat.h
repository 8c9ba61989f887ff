// The shader file's payload: the plain header and the pass record, their
// sizes, offsets and the defaults a field keeps when the file says nothing.
// The loader, the disc writer and the dumper read and write them through the
// routines here only.
#pragma once

#include "engine/resource/EResourceFormats.h"
#include "foundation/io/ByteOrder.h"

#include <cstdint>

namespace EShaderFormat
{

inline constexpr EResourceFormat kFormat = EFormats::kShaders;
// The third header word that marks a multi-shader payload.
inline constexpr std::uint32_t kMultiShaderKind = 1;
// Pass count, sort offset, flags, the renderer's word, two colours and 16
// unused bytes.
inline constexpr unsigned int kPlainHeaderSize = 59;
inline constexpr unsigned int kPassSize = 48;
// The shader flag of a payload whose first pass carries a texture sequence.
inline constexpr std::uint32_t kFlagSequence = 0x04000000;
// A multi-shader's payload: the mode byte, the blend time, the state count,
// then a value byte for each state and a shader id for each state.
inline constexpr unsigned int kMultiHeaderSize = 6;
inline constexpr unsigned int kMultiCountAt = 5;
inline constexpr unsigned int kMultiStateSize = 5;

} // namespace EShaderFormat

struct EMaterial
{
    float colour0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// A pass as the file states it, with the renderer's defaults. The alpha level
// is the loaded one: a file's byte is doubled (to at most 255) at load, so a
// default record written and read back is the default pass again.
struct EShaderPassFields
{
    std::uint16_t passFlags = 8;
    std::uint8_t option = 24;
    std::uint8_t blendMode = 68;
    float alphaThreshold = 0.5f;
    float secondFloat = 0.0f;
    std::uint8_t alphaLevel = 255;
    std::uint8_t byteA = 0;
    std::uint8_t texCoordMode = 0;
    std::uint8_t byteB = 0;
    float scroll[2] = {0.0f, 0.0f};
    float vectorB[2] = {0.0f, 0.0f};
    float vectorC[2] = {0.0f, 0.0f};
};

// The plain header's fields after the pass count.
struct EShaderHeaderFields
{
    std::int16_t sortOffset = 0;
    std::uint32_t flags = 0;
    std::uint32_t word2 = 8;
    EMaterial material;
};

// One pass record: its fields, the texture id and, in the first pass of a
// shader with a texture sequence, the sequence's sizes.
struct EShaderPassRecord
{
    std::uint32_t textureId = 0;
    EShaderPassFields fields;
    std::uint8_t sequenceTextureCount = 0;
    std::uint8_t framesPerImage = 0;
    std::uint16_t sequenceLength = 0;
};

namespace EShaderFormat
{

// `at` holds kPlainHeaderSize bytes.
inline unsigned int ReadPlainHeader(const unsigned char* at, EShaderHeaderFields& out)
{
    out.sortOffset = ReadS16BE(at + 1);
    out.flags = ReadU32BE(at + 3);
    out.word2 = ReadU32BE(at + 7);
    for (int k = 0; k < 4; ++k)
    {
        out.material.colour0[k] = ReadF32BE(at + 11 + 4 * k);
        out.material.colour1[k] = ReadF32BE(at + 27 + 4 * k);
    }
    return at[0];
}

inline void WritePlainHeader(unsigned char* at, unsigned int passCount, const EShaderHeaderFields& in)
{
    at[0] = static_cast<unsigned char>(passCount);
    WriteS16BE(at + 1, in.sortOffset);
    WriteU32BE(at + 3, in.flags);
    WriteU32BE(at + 7, in.word2);
    for (int k = 0; k < 4; ++k)
    {
        WriteF32BE(at + 11 + 4 * k, in.material.colour0[k]);
        WriteF32BE(at + 27 + 4 * k, in.material.colour1[k]);
    }
    for (unsigned int k = 43; k < kPlainHeaderSize; ++k)
        at[k] = 0;
}

// `at` holds kPassSize bytes.
inline void ReadPassRecord(const unsigned char* at, EShaderPassRecord& out)
{
    out.textureId = ReadU32BE(at);
    EShaderPassFields& f = out.fields;
    f.passFlags = ReadU16BE(at + 4);
    f.option = at[6];
    f.alphaThreshold = ReadF32BE(at + 7);
    f.secondFloat = ReadF32BE(at + 11);
    f.blendMode = at[15];
    f.alphaLevel = at[16];
    f.byteA = at[17];
    f.texCoordMode = at[18];
    f.byteB = at[19];
    out.sequenceTextureCount = at[20];
    out.framesPerImage = at[21];
    out.sequenceLength = ReadU16BE(at + 22);
    for (int k = 0; k < 2; ++k)
    {
        f.scroll[k] = ReadF32BE(at + 24 + 4 * k);
        f.vectorB[k] = ReadF32BE(at + 32 + 4 * k);
        f.vectorC[k] = ReadF32BE(at + 40 + 4 * k);
    }
}

inline void WritePassRecord(unsigned char* at, const EShaderPassRecord& in)
{
    WriteU32BE(at, in.textureId);
    const EShaderPassFields& f = in.fields;
    WriteU16BE(at + 4, f.passFlags);
    at[6] = f.option;
    WriteF32BE(at + 7, f.alphaThreshold);
    WriteF32BE(at + 11, f.secondFloat);
    at[15] = f.blendMode;
    at[16] = f.alphaLevel;
    at[17] = f.byteA;
    at[18] = f.texCoordMode;
    at[19] = f.byteB;
    at[20] = in.sequenceTextureCount;
    at[21] = in.framesPerImage;
    WriteU16BE(at + 22, in.sequenceLength);
    for (int k = 0; k < 2; ++k)
    {
        WriteF32BE(at + 24 + 4 * k, f.scroll[k]);
        WriteF32BE(at + 32 + 4 * k, f.vectorB[k]);
        WriteF32BE(at + 40 + 4 * k, f.vectorC[k]);
    }
}

// The bytes of a multi-shader payload of `count` states.
inline constexpr unsigned long long MultiPayloadSize(unsigned int count)
{
    return kMultiHeaderSize + static_cast<unsigned long long>(kMultiStateSize) * count;
}

// `at` holds kMultiHeaderSize bytes; answers the state count.
inline unsigned int ReadMultiHeader(const unsigned char* at, unsigned int& mode, float& blendTime)
{
    mode = at[0];
    blendTime = ReadF32BE(at + 1);
    return at[kMultiCountAt];
}

// State `i` of a payload of `count` states.
inline void ReadMultiState(const unsigned char* payload, unsigned int count, unsigned int i, std::uint8_t& value,
                           std::uint32_t& shaderId)
{
    value = payload[kMultiHeaderSize + i];
    shaderId = ReadU32BE(payload + kMultiHeaderSize + count + 4 * i);
}

// Writes MultiPayloadSize(count) bytes.
inline void WriteMultiPayload(unsigned char* out, unsigned int mode, float blendTime, unsigned int count,
                              const std::uint8_t* values, const std::uint32_t* shaderIds)
{
    out[0] = static_cast<unsigned char>(mode);
    WriteF32BE(out + 1, blendTime);
    out[kMultiCountAt] = static_cast<unsigned char>(count);
    for (unsigned int i = 0; i < count; ++i)
    {
        out[kMultiHeaderSize + i] = values[i];
        WriteU32BE(out + kMultiHeaderSize + count + 4 * i, shaderIds[i]);
    }
}

} // namespace EShaderFormat
