// Shader files: plain shaders (material, passes naming textures by id, an
// optional timed texture sequence) and multi-shaders (shader ids by state),
// and the compiler from their readable form.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

struct ShaderPass
{
    std::uint32_t textureId = 0;
    std::uint16_t passFlags = 8;
    std::uint8_t option = 24;
    float alphaThreshold = 0.5f;
    float secondFloat = 0.0f;
    std::uint8_t blendMode = 68;
    std::uint8_t alphaLevel = 127;
    std::uint8_t byteA = 0;
    std::uint8_t texCoordMode = 0;
    std::uint8_t byteB = 0;
    float scroll[2] = {0.0f, 0.0f};
    float vectorB[2] = {0.0f, 0.0f};
    float vectorC[2] = {0.0f, 0.0f};
};

struct ShaderSource
{
    std::int16_t sortOffset = 0;
    std::uint32_t flags = 0x2000;
    std::uint32_t word2 = 8;
    float colour0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<ShaderPass> passes;
    // A timed texture sequence in the first pass (sets flag 0x04000000).
    std::vector<std::uint32_t> sequenceTextureIds;
    std::vector<std::uint8_t> sequence;
    std::uint8_t framesPerImage = 0;
};

struct MultiShaderSource
{
    std::uint8_t mode = 0; // 0 weather, 1 time of day, 2 explicit
    float blendTime = 0.0f;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> states; // state value, shader id
};

constexpr std::uint32_t kShaderMagic = 0x53484452; // "SHDR"
constexpr std::uint32_t kShaderVersion = 26;
// The header's third word that marks a multi-shader payload.
constexpr std::uint32_t kMultiShaderKind = 1;

Bytes MakeShaderPayload(const ShaderSource& shader);
Bytes MakeMultiShaderPayload(const MultiShaderSource& shader);
// The file: data header (third word 1 for a multi-shader) and payload.
Bytes MakeShaderFile(const ShaderSource& shader, std::uint32_t version = kShaderVersion);
Bytes MakeMultiShaderFile(const MultiShaderSource& shader, std::uint32_t version = kShaderVersion);

// The readable form, one statement a line (a line whose first word begins
// with '#' is a comment):
//   shader | multishader weather|timeofday|explicit
//   sort N, flags N, word N, colour0 R G B A, colour1 R G B A
//   pass, then for that pass: texture NAME|none|#ID, passflags N, option N,
//     alphatest F, second F, blend N, alpha N, bytea N, texcoord N, byteb N,
//     scroll U V, vectorb X Y, vectorc X Y
//   sequence FRAMES, seqtexture NAME|#ID, steps I...
//   blendtime SECONDS, state VALUE NAME|#ID   (multi-shaders)
// Names are resource names, hashed to ids.
bool CompileShaderText(const std::string& text, Bytes& file, std::string& error);

} // namespace tavsdisc
