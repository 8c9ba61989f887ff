// The geometry of placed characters: matrices, colour transforms and
// rectangles.
#pragma once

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

// Multiply, then add, per channel red, green, blue, alpha (0-255 scale for
// the add, 1.0 for an unchanged multiply).
struct VurCXForm
{
    float mul[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
// A place record's packed pair: each word one byte a channel, red highest;
// the multiply's bytes count 255 as 1.0.
VurCXForm VurUnpackCXForm(std::uint32_t multiply, std::uint32_t add);

struct VurRect
{
    float xMin;
    float yMin;
    float xMax;
    float yMax;
};
constexpr float kVurRectEmpty = 3.4028235e38f;
