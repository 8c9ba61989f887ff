// A viewport as the renderer takes it: a screen point is
// offset + ndc × scale, axis by axis.
#pragma once

#include "foundation/math/EVector.h"

struct EViewport
{
    EVec4 scale;
    EVec4 offset;
};
