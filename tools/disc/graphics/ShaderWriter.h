// Shader files: plain shaders (material, passes naming textures by id, an
// optional timed texture sequence) and multi-shaders (shader ids by state),
// and the compiler from their readable form.
#pragma once

#include "engine/formats/graphics/EShaderFormat.h"
#include "tools/disc/DiscWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

// A pass as the text states it: the file's fields and defaults, and the
// texture by id.
struct ShaderPass : EShaderPassFields
{
    std::uint32_t textureId = 0;
};

struct ShaderSource : EShaderHeaderFields
{
    std::vector<ShaderPass> passes;
    // A timed texture sequence in the first pass (sets the sequence flag).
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

constexpr std::uint32_t kShaderVersion = EShaderFormat::kFormat.maxVersion;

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
