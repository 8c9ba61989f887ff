// The geometry of placed characters: matrices, colour transforms and
// rectangles.
#pragma once

#include <cstdint>

// The matrix and the colour transform are the render side's own (the
// built-in objects' toolkit), so that a clip's place and its drawing share
// one type of each.
#include "uiplayer/object/builtin/VurMath.h"

// a after b: b is applied first.
VurMatrix VurMultMatrix(const VurMatrix& a, const VurMatrix& b);

// Multiply all by 255, add nothing: what a place without a colour transform
// gets.
VurCXForm VurIdentityCXForm();
// A place record's packed pair, each word alpha, red, green, blue from the
// top byte down (a multiply of 255 standing for 1.0).
VurCXForm VurUnpackCXForm(std::uint32_t multiply, std::uint32_t add);

struct VurRect
{
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};
constexpr float kVurRectEmpty = 3.4028235e38f;
