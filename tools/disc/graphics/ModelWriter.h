// The model format's writer: a model description laid out as the payload of
// a model file at any version the engine reads, and the compiler of the
// simple mesh description the content folder holds.
#pragma once

#include "engine/resource/EResourceFormats.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

using Bytes = std::vector<std::uint8_t>;

struct ModelPalette
{
    std::uint16_t matrix = 0;
    std::uint8_t slot = 0;
};

struct ModelStrip
{
    // Three or four values a vertex, by the part's separate-counts flag.
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<std::uint8_t> colours;
    std::vector<std::int8_t> normals;
    // Four bytes a vertex; written while the strip has weights on.
    std::vector<std::uint8_t> weights;
    // Four arrays of four 16-bit values a vertex, as the file holds them.
    std::array<std::vector<std::int16_t>, 4> morphDeltas;
    bool skin = false;
    bool weightsOn = false;
    std::vector<ModelPalette> palette;
    // The precompiled list, written when the part has the list flag: its
    // vertex count, u16 indices a vertex, the offset of the first vertex's
    // indices in the block, the block, and one flag value a list vertex.
    std::uint32_t listVertexCount = 0;
    std::uint8_t indexStride = 0;
    std::uint32_t indexOffset = 0;
    Bytes commandList;
    bool hasVertexFlags = true;
    std::vector<std::uint16_t> vertexFlags;
    // Counts written beside the data; -1 takes the data's own count.
    std::int64_t positionCountOverride = -1;
};

struct ModelPart
{
    std::uint32_t flags = 0;
    std::uint32_t shaderId = 0;
    float mipMapValue = 0.0f;
    // The part's bounds and its place in its sub-model's quad tree
    // (versions 66 and later; the offset from 68).
    std::array<float, 6> bounds{};
    std::uint32_t quadTreeDepth = 0;
    std::int32_t quadrant = 0;
    float quadScaleX = 0.0f;
    float quadScaleY = 0.0f;
    std::array<float, 2> quadOffset{};
    std::vector<ModelStrip> strips;
    // Strip count written in the record; -1 takes the number of strips.
    std::int64_t stripCountOverride = -1;

    int Components() const { return (flags & 0x200) ? 3 : 4; }
};

struct ModelTree
{
    std::uint32_t key = 0;
    std::array<float, 6> bounds{};
};

struct ModelSubModel
{
    std::int32_t node = -1;
    std::vector<ModelTree> trees;
    bool hasShared = false;
    ModelPart shared;
    std::vector<ModelPart> parts;
};

struct ModelLight
{
    std::uint16_t kind = 0;
    std::array<float, 3> colour{1, 1, 1};
    float intensity = 1.0f;
    // Where the light shines from in the model's space: a lamp's bulb, not
    // the model's foot on the floor, which would light a floor edge-on.
    std::array<float, 3> position{0, 0, 0};
};

struct ModelMarkerPoint
{
    std::uint32_t key = 0;
    std::array<float, 3> vector{};
    std::array<float, 16> transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float fieldOfView = 0.0f;
};

struct ModelMarker
{
    std::string name;
    std::uint32_t value = 0;
    std::vector<ModelMarkerPoint> points;
};

struct ModelVolume
{
    bool absent = false;
    std::string name;
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    std::int32_t nz = 0;
    std::int32_t frames = 0;
    // frames × nx × ny × nz points of three floats.
    std::vector<float> points;
};

struct ModelDesc
{
    std::uint32_t version = EFormats::kModels.maxVersion;
    std::uint32_t word = 0;
    std::array<float, 12> vectors{};
    std::uint8_t itemByte = 0;
    std::vector<std::array<std::uint8_t, 64>> attachments;
    std::vector<ModelVolume> volumes;
    std::vector<ModelMarker> dummies;
    std::vector<ModelMarker> cameras;
    std::vector<ModelLight> lights;
    bool sortFirst = false;
    float scale = 1.0f;
    std::vector<ModelSubModel> subModels;
    std::array<float, 4> sphere{};
    std::array<float, 6> box{};
    std::array<float, 6> secondBox{};
    std::uint8_t flags = 0;
    bool matsInDisplayLists = false;
    bool shortPositions = false;
    bool sortByDepth = false;
    std::array<bool, 3> displayListBools{};
    // One extended light is written for each light (versions 71 and later).
    bool extendedLights = true;
};

// The payload of a model file at desc.version.
Bytes WriteModelPayload(const ModelDesc& desc);
// The whole file: data header and payload.
Bytes WriteModel(const ModelDesc& desc);
// Fills the bounding sphere and both boxes from every vertex.
void ComputeModelBounds(ModelDesc& desc);

// Gives every strip its precompiled list (drawing its vertices in order)
// and every part of a sub-model with quad trees the bounds it is placed by;
// false when a strip is longer than a list draws.
bool AddPrecompiledLists(ModelDesc& desc, std::string& error);

// The mesh description of the content folder: one statement a line, '#'
// starts a comment.
//   version N | scale S | flags weldable nofrontplanefade nodisplaylists dontinterestfade dontcull
//   submodel NODE | part SHADER [short] | strip
//   tree KEY MINX MINY MINZ MAXX MAXY MAXZ       (a quad tree of the submodel)
//   place DEPTH QUADRANT SCALEX SCALEY [OFFSETX OFFSETY]   (the part's leaf)
//   flags ... indextrees   (trees keyed by part index instead of shader id)
//   v X Y Z [NX NY NZ [U V]]
//   light point|directional|spot|ambient R G B INTENSITY
//   dummy NAME X Y Z | camera NAME X Y Z FOV [at TX TY TZ]
//   (a camera without a point to look at looks straight down)
bool CompileModelText(const std::string& text, ModelDesc& desc, std::string& error);

} // namespace tavsdisc
