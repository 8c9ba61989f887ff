// The precompiled list a model strip may carry, defined once for the model
// writer, the dumper and the renderer: one triangle strip over the strip's
// vertices, each vertex the 16-bit indices of the part's streams in
// attribute order (position, normal, colour 0, texture coordinate 0, and
// texture coordinate 1 with two sets), in vertex format 7 for float parts
// and 6 for 16-bit ones. The strip's index data starts at the first vertex's
// indices; its index stride counts them.
#pragma once

#include "platform/gx/GXList.h"

#include <cstdint>
#include <vector>

struct EModelListCounts
{
    std::uint32_t positions = 0;
    std::uint32_t normals = 0;
    std::uint32_t colours = 0;
    std::uint32_t texCoords = 0;
};

// u16 indices a list vertex for a part's flags.
std::uint32_t EModelListStride(unsigned int partFlags);
// The vertex format the list's draw names.
std::uint32_t EModelListFormat(unsigned int partFlags);
// The vertex description and array sizes the list is read with.
GXVertexLayout EModelListLayout(unsigned int partFlags, const EModelListCounts& counts);
// The list of one strip whose list vertex i is stream element order[i] of
// every stream, padded to 32 bytes; `indexStart` receives the offset of
// the first vertex's indices.
std::vector<std::uint8_t> EModelWriteList(unsigned int partFlags, const std::vector<std::uint16_t>& order,
                                          std::uint32_t& indexStart);
