/*
 * Computes sine and cosine together by linear interpolation between 5° table entries over one
 * quarter turn, then swaps and negates the pair for the other three quadrants. The table is filled
 * once during static initialisation. Mat4SetEulerAngles34 takes its three pairs from the same
 * lookup, so its rotations carry the same small interpolation error.
 */
#include "render/effects/EffectsMath.h"

#include "foundation/math/EMat4.h"

#include <cmath>
#include <limits>

namespace Effects
{

namespace
{

struct SinCosTable
{
    float entries[kSinCosEntries][4] = {};
    SinCosTable()
    {
        constexpr double kStep = 5.0 * 3.14159265358979323846 / 180.0;
        for (int k = 0; k < 18; ++k)
        {
            const double a = kStep * k;
            const double b = kStep * (k + 1);
            entries[k][0] = static_cast<float>(std::sin(a));
            entries[k][1] = static_cast<float>(std::sin(b) - std::sin(a));
            entries[k][2] = static_cast<float>(std::cos(a));
            entries[k][3] = static_cast<float>(std::cos(b) - std::cos(a));
        }
        entries[18][0] = 1.0f;
    }
};

const SinCosTable sTable;

void SinCosOrZero(float angle, float& s, float& c)
{
    if (angle == 0.0f)
    {
        s = 0.0f;
        c = 1.0f;
        return;
    }
    SinCosf(angle, s, c);
}

} // namespace

const float (&kSinCosTable)[kSinCosEntries][4] = sTable.entries;
const float (*s_pSinCosTable)[4] = sTable.entries;

void SinCosf(float angle, float& s, float& c)
{
    if (angle == 0.0f)
    {
        s = 0.0f;
        c = 1.0f;
        return;
    }
    // Radians become quarter turns: the whole part picks the quadrant, the fraction the table
    // entry. For 2.0, q is 1.2732, so n = 1, u = 4.918, i = 4 and m = 0.918; sv is 0.4160, cv
    // 0.9090, and quadrant 1 gives s = 0.9090, c = -0.4160.
    float q = angle * 0.63661975f;
    // Only the quadrant count's remainder by four matters, and far out it
    // would not fit an int: an angle read from a file can be anything.
    if (!(std::fabs(q) < 1.0e9f))
    {
        // NaN gets here too, since the negated comparison above is true for it.
        if (!std::isfinite(q))
        {
            s = c = std::numeric_limits<float>::quiet_NaN();
            return;
        }
        q = std::fmod(q, 4.0f);
    }
    const int n = static_cast<int>(q);
    float f = q - static_cast<float>(n);
    int quadrant = n & 3;
    // The cast truncates towards zero, so a negative fraction is moved up by one: q = -0.25
    // becomes f = 0.75 in quadrant -1, which the mask turns into 3.
    if (f < 0.0f)
    {
        f += 1.0f;
        quadrant -= 1;
    }
    const float u = f * 18.0f;
    int i = static_cast<int>(u);
    // A fraction that rounds to a whole quarter turn lands on entry 18.
    if (i < 0)
        i = 0;
    if (i > kSinCosEntries - 1)
        i = kSinCosEntries - 1;
    const float m = u - static_cast<float>(i);
    const float* entry = s_pSinCosTable[i];
    const float sv = m * entry[1] + entry[0];
    const float cv = m * entry[3] + entry[2];
    switch (quadrant & 3)
    {
    case 0:
        s = sv;
        c = cv;
        break;
    case 1:
        s = cv;
        c = -sv;
        break;
    case 2:
        s = -sv;
        c = -cv;
        break;
    default:
        s = -cv;
        c = sv;
        break;
    }
}

// For row vectors, as the emitter uses them, this turns by c about z, then by b about x, then by a
// about y.
void Mat4SetEulerAngles34(float a, float b, float c, EMat4& m)
{
    float sa = 0.0f;
    float ca = 1.0f;
    float sb = 0.0f;
    float cb = 1.0f;
    float sc = 0.0f;
    float cc = 1.0f;
    SinCosOrZero(a, sa, ca);
    SinCosOrZero(b, sb, cb);
    SinCosOrZero(c, sc, cc);
    m.m[0][0] = cc * ca + sc * sb * sa;
    m.m[0][1] = sc * cb;
    m.m[0][2] = ca * sc * sb - cc * sa;
    m.m[1][0] = sb * cc * sa - sc * ca;
    m.m[1][1] = cc * cb;
    m.m[1][2] = sc * sa + sb * cc * ca;
    m.m[2][0] = cb * sa;
    m.m[2][1] = -sb;
    m.m[2][2] = cb * ca;
    m.m[0][3] = 0.0f;
    m.m[1][3] = 0.0f;
    m.m[2][3] = 0.0f;
}

} // namespace Effects
