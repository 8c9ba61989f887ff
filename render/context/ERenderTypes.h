// Small value types the render context's calls take.
#pragma once

#include "engine/core/EViewport.h"
#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"

#include <cstdint>

// Where a texture matrix takes its input coordinates from (the environment
// map uses 1, normals, and 4, the sphere map); the renderer gives the codes
// their meaning.
enum ETCTransformSource : int
{
};

// One particle as the particle lists copy it (64 bytes): position, half
// width and height, colour as 32-bit integers, alpha 0..127, texture
// rectangle.
struct EGEPackedParticle
{
    float position[3];
    float unused3;
    float halfWidth;
    float halfHeight;
    float unused6[2];
    std::int32_t colour[3];
    std::int32_t alpha;
    float texRect[4];
};

static_assert(sizeof(EGEPackedParticle) == 64);

struct EGELineStreak;
