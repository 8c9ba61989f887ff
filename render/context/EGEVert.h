// The vertex record of the drawing calls that take whole vertices.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>

struct EGEVert
{
    // x, y, z; w is 1 where a caller sets it and otherwise unused.
    EVec4 position;
    // x, y, z in -127..127 (127 is unit length); the low byte of each of the
    // first three is sent as a signed byte.
    std::int32_t normal[4];
    // u and v in the first two components.
    EVec4 uv;
    // R, G, B, A in 0..255; the low byte of each is sent.
    std::int32_t colour[4];
    // Copied with the record, read by nobody.
    std::uint32_t spare[4];
};

static_assert(sizeof(EGEVert) == 80);
