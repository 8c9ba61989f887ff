// The geometry of placed characters: matrices, colour transforms and
// rectangles.
#pragma once

#include "uiplayer/object/builtin/VurCXForm.h"

#include <cstdint>

// {a, b, c, d, tx, ty}: x' = a x + c y + tx, y' = b x + d y + ty.
struct VurMatrix
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};
// a after b: b is applied first.
VurMatrix VurMultMatrix(const VurMatrix& a, const VurMatrix& b);

// A place record's packed pair: each word one byte a channel, red highest;
// the colour transform is the built-in objects' own, which scripts change.
VurCXForm VurUnpackCXForm(std::uint32_t multiply, std::uint32_t add);

struct VurRect
{
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};
constexpr float kVurRectEmpty = 3.4028235e38f;
