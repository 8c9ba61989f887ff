// A UI movie's geometry entry: its shapes' triangles, each shape a list of
// solid or textured units, and the characters its bitmaps are bound to, laid
// out as the host reads them (ui/core/host/VurGeoLayout.h).
#pragma once

#include "tools/disc/ByteWriter.h"

#include <cstdint>
#include <vector>

namespace tavsdisc
{

struct GeometryUnit
{
    std::uint32_t type = 1;
    std::uint32_t colour = 0xffffffff; // 0xAARRGGBB
    std::uint32_t textureCharacter = 0;
    float uv[4] = {0, 0, 1, 1}; // left u, top v, right u, bottom v
    // Three (x, y) pairs a triangle.
    std::vector<float> vertices;
};

struct GeometryShape
{
    std::uint32_t id = 0;
    std::vector<GeometryUnit> units;
};

struct GeometryTexture
{
    std::uint32_t character = 0;
    std::uint32_t index = 0;
};

struct Geometry
{
    std::vector<GeometryShape> shapes;
    std::vector<GeometryTexture> textures;
};

// The whole entry, signature first: the header, the character records, the
// texture records and their cache (all unloaded), then each shape's unit
// offsets, units and vertices.
std::vector<std::uint8_t> WriteGeometry(const Geometry& geometry);

} // namespace tavsdisc
