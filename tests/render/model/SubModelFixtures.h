// Models with quad trees and precompiled lists for the renderer's model
// tests and benchmark, written by the disc tools' model writer.
#pragma once

#include "engine/formats/graphics/EModelList.h"
#include "engine/formats/graphics/ESubModel.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <cstdint>
#include <vector>

namespace submodels
{

constexpr unsigned int kListParts = 0x200 | 0x20;

// A strip of three-component float positions whose list visits them in
// order.
inline tavsdisc::ModelStrip ListStrip(std::vector<float> positions, unsigned int flags = kListParts)
{
    tavsdisc::ModelStrip strip;
    strip.positions = std::move(positions);
    std::vector<std::uint16_t> order(strip.positions.size() / 3);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint16_t>(i);
    strip.commandList = EModelWriteList(flags, order, strip.indexOffset);
    strip.listVertexCount = static_cast<std::uint32_t>(order.size());
    strip.indexStride = static_cast<std::uint8_t>(EModelListStride(flags));
    for (std::size_t i = 0; i < order.size(); ++i)
        strip.vertexFlags.push_back(static_cast<std::uint16_t>(100 + i));
    return strip;
}

// A flat square of two triangles at height z over (x0, y0) to (x1, y1).
inline tavsdisc::ModelStrip Square(float x0, float y0, float x1, float y1, float z = 0.0f,
                                   unsigned int flags = kListParts)
{
    return ListStrip({x0, y0, z, x1, y0, z, x0, y1, z, x1, y1, z}, flags);
}

// A ground of n × n parts over (0, 0) to (size, size), each its square at
// depth log2(n) of one tree keyed by their shader id (none, 0), each part's
// leaf the whole of its region.
// Compressed parts store their positions in 4096ths.
inline tavsdisc::ModelDesc Ground(int depth, float size, bool compressed = false)
{
    const unsigned int flags = kListParts | (compressed ? 0x10u : 0u);
    const float unit = compressed ? 4096.0f : 1.0f;
    tavsdisc::ModelDesc desc;
    tavsdisc::ModelSubModel sub;
    sub.trees.push_back({0, {0, 0, -10, size, size, 10}});
    const int n = 1 << depth;
    const float cell = size / static_cast<float>(n);
    // Cells are found from the root by their centre, one quadrant a level:
    // the last level's quadrant is the part's own.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            tavsdisc::ModelPart part;
            part.flags = flags;
            const float x0 = cell * static_cast<float>(i), y0 = cell * static_cast<float>(j);
            part.strips = {Square(x0 * unit, y0 * unit, (x0 + cell) * unit, (y0 + cell) * unit, 0.0f, flags)};
            part.bounds = {x0, y0, 0, x0 + cell, y0 + cell, 0};
            part.quadTreeDepth = static_cast<std::uint32_t>(depth);
            const bool right = (i % 2) == 1, upper = (j % 2) == 1;
            part.quadrant = upper ? (right ? 1 : 0) : (right ? 2 : 3);
            part.quadScaleX = 1.0f;
            part.quadScaleY = 1.0f;
            sub.parts.push_back(part);
        }
    desc.subModels.push_back(sub);
    tavsdisc::ComputeModelBounds(desc);
    return desc;
}

} // namespace submodels
