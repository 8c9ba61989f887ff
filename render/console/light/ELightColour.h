// Light colours into channel bytes.
#pragma once

#include "foundation/math/EVector.h"

// Each of x, y and z of m times the matching component of v, as a byte:
// 255 x m x v clamped to 0 .. 255 and truncated, blue first; out[3] is left
// to the caller.
inline void MultAndTranslateToU8(const EVec4& m, unsigned char* out, const EVec3& v)
{
    for (int i = 2; i >= 0; --i)
    {
        float f = 255.0f * m[i] * v[i];
        f = f < 0.0f ? 0.0f : (f > 255.0f ? 255.0f : f);
        out[i] = static_cast<unsigned char>(f);
    }
}
