/*
 * Converts between the lot grid and world space, turns directions into vectors and matrices and
 * back, and holds the simulator's random seed and the rectangle overlap test. Two world scales
 * coexist: IsoToWorld and its relatives use 3 units a tile with height in y, while the FTilePt
 * methods use 1 unit a tile in the first two components. Both swap the grid axes, except in the
 * Inverted variants. The seed is the only state that changes between calls.
 */
#include "simulation/base/tree/IsoHelpers.h"

#include "foundation/math/EMath.h"
#include "simulation/base/tree/SimRand.h"

#include <cmath>
#include <cstdint>

namespace
{

constexpr float kIsoToWorld = 0.1875f;    // 3/16: a tile is 3 world units
constexpr float kWorldToIso = 5.3333335f; // the float nearest 16/3
constexpr float kDiagonal = 0.7071f;      // as the direction table has it, not sqrt(1/2)
constexpr float kPi = 3.14159265358979f;
constexpr float kRadiansToDegrees = 57.29577951f;

unsigned int s_srandSeed = 0;

int RoundHalfAway(float v)
{
    // The cast truncates towards zero, so each sign needs its own shift: 2.5 gives 3 and -2.5
    // gives -3.
    return static_cast<int>(v >= 0.0f ? std::floor(v + 0.5f) : std::ceil(v - 0.5f));
}

} // namespace

float AltToIso(const float& altitude)
{
    // Through the same fast root estimate the console used, so altitudes
    // land where the console's did; computed once.
    static const float factor = 1.0f / (2.0f * FastSqrt(6.0f));
    return altitude * factor;
}

float AltToWorld(const float& altitude)
{
    return 3.0f * AltToIso(altitude);
}

EVec3 IsoToWorld(const FTilePt& p, const float& altitude)
{
    // Grid (32, 16) lands at world x 3 and z 6, and WorldToIso brings it back by rounding, which
    // absorbs the small float error of the two factors.
    return {kIsoToWorld * static_cast<float>(p.y), AltToWorld(altitude), kIsoToWorld * static_cast<float>(p.x)};
}

EVec3 IsoFracsToWorld(const float& x, const float& y, const float& altitude)
{
    return {kIsoToWorld * y, AltToWorld(altitude), kIsoToWorld * x};
}

FTilePt WorldToIso(const EVec3& w)
{
    return {RoundHalfAway(w.z * kWorldToIso), RoundHalfAway(w.x * kWorldToIso)};
}

EMat4 RotationTf(RotationAxis axis, const float& angle)
{
    // Only the four cells of the turning plane are written; the rest stay identity. With row
    // vectors, a quarter turn about y takes +z to +x and +x to -z.
    EMat4 m; // identity
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    switch (axis)
    {
    case kRotationAxisX:
        m.m[1][1] = c;
        m.m[1][2] = s;
        m.m[2][1] = -s;
        m.m[2][2] = c;
        break;
    case kRotationAxisY:
        m.m[0][0] = c;
        m.m[0][2] = -s;
        m.m[2][0] = s;
        m.m[2][2] = c;
        break;
    case kRotationAxisZ:
        m.m[0][0] = c;
        m.m[0][1] = s;
        m.m[1][0] = -s;
        m.m[1][1] = c;
        break;
    default:
        break;
    }
    return m;
}

EMat4 ObjectRotationTf(int direction)
{
    // Directions outside 0..7 need no folding, since whole turns repeat: 9 turns like 1.
    const float angle = static_cast<float>(direction) * kPi / 4.0f;
    return RotationTf(kRotationAxisY, angle);
}

EVec3 GetWorldDirectionVectorFromObjectDirection(short direction)
{
    // The codes run counterclockwise from +y in the plane of x and y.
    switch (direction)
    {
    case 0:
        return {0.0f, 1.0f, 0.0f};
    case 1:
        return {-kDiagonal, kDiagonal, 0.0f};
    case 2:
        return {-1.0f, 0.0f, 0.0f};
    case 3:
        return {-kDiagonal, -kDiagonal, 0.0f};
    case 4:
        return {0.0f, -1.0f, 0.0f};
    case 5:
        return {kDiagonal, -kDiagonal, 0.0f};
    case 6:
        return {1.0f, 0.0f, 0.0f};
    case 7:
        return {kDiagonal, kDiagonal, 0.0f};
    default:
        return {0.0f, 0.0f, 0.0f};
    }
}

int GetObjectDirectionFromWorldDirectionVector(const EVec3& v)
{
    // Clamped so that a component a rounding step past 1 does not give NaN.
    const float x = v.x > 1.0f ? 1.0f : v.x < -1.0f ? -1.0f : v.x;
    const float y = v.y > 1.0f ? 1.0f : v.y < -1.0f ? -1.0f : v.y;
    // The arc cosine gives the angle from +x but not the side, so the arc sine's sign picks
    // between the mirrored codes. (0.7071, -0.7071) gives 45 and -45 degrees, hence 5. Sectors are
    // 45 degrees wide, centred on the eight directions; a zero vector gives 90 and 0, hence 0.
    const float a = std::acos(x) * kRadiansToDegrees;
    const float b = std::asin(y) * kRadiansToDegrees;
    if (a < 22.5f)
        return 6;
    if (a < 67.5f)
        return b >= -22.5f ? 7 : 5;
    if (a < 112.5f)
        return b >= 0.0f ? 0 : 4;
    if (a < 157.5f)
        return b >= -22.5f ? 1 : 3;
    return 2;
}

unsigned int GetSRandSeed()
{
    return s_srandSeed;
}

void SetSRandSeed(unsigned int seed)
{
    s_srandSeed = seed;
}

unsigned int GetNextRandomNumber()
{
    // The product needs 64 bits because the result takes bits 16 to 47, while the seed keeps only
    // the low 32. From seed 0 the first draw returns 0 and leaves 12345.
    const std::uint64_t t = std::uint64_t{s_srandSeed} * 1103515245u + 12345u;
    s_srandSeed = static_cast<unsigned int>(t);
    return static_cast<unsigned int>(t >> 16);
}

unsigned int SRand(unsigned int n)
{
    const unsigned int next = GetNextRandomNumber();
    return n != 0 ? next % n : 0;
}

unsigned int RangedRandInt(unsigned int n)
{
    if (n == 0)
        return 0;
    // Rand stops at 32767, so a larger n never yields anything above that. Unlike SRand, n = 0
    // makes no draw.
    return static_cast<unsigned int>(Rand()) % n;
}

bool IRect::IsContained(const IRect* other) const
{
    // Shared edges count as inside, so a rectangle is contained in itself.
    return left >= other->left && top >= other->top && right <= other->right && bottom <= other->bottom;
}

bool IRect::Intersect(const IRect* a, const IRect* b)
{
    // Without this test a zero-width rectangle at 5 inside 0..10 would pass the overlap check
    // below and report true.
    if ((a->IsEmpty() && a->IsContained(b)) || (b->IsEmpty() && b->IsContained(a)))
    {
        *this = IRect{};
        return false;
    }
    // The overlap starts at the later of the two near edges and ends at the earlier far edge:
    // 0..10 and 5..15 give 5..10. The result is built before it is assigned, so this may be a or b
    // itself.
    const IRect* l = a->left < b->left ? a : b;
    const IRect* r = l == a ? b : a;
    const IRect* t = a->top < b->top ? a : b;
    const IRect* d = t == a ? b : a;
    if (l->right > r->left && t->bottom > d->top)
    {
        *this = IRect{r->left, d->top, l->right < r->right ? l->right : r->right,
                      t->bottom < d->bottom ? t->bottom : d->bottom};
        return true;
    }
    *this = IRect{};
    return false;
}

namespace
{
constexpr int kCompassStep[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
}

// The mask also folds negative directions: -1 becomes 7, a step of (-16, -16).
FTilePt::FTilePt(int direction) : x(kCompassStep[direction & 7][0] * 16), y(kCompassStep[direction & 7][1] * 16) {}

FTilePt::FTilePt(const FTilePt& a, const FTilePt& b, float t)
    : x(static_cast<int>(static_cast<float>(a.x) + t * static_cast<float>(b.x - a.x) + 0.5f)),
      y(static_cast<int>(static_cast<float>(a.y) + t * static_cast<float>(b.y - a.y) + 0.5f))
{
}

int FTilePt::GetApproximateDirection(const FTilePt& to) const
{
    const int dx = to.x - x;
    const int dy = to.y - y;
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    // The code is first chosen as if both deltas were positive, then mirrored by sign. The x
    // mirror must come first, because the y mirror turns its 5 into 7: (-10, -10) goes 3, 5, 7.
    int code = ay > 2 * ax ? 4 : (2 * ay >= ax ? 3 : 2);
    if (dx < 0)
        code = code == 2 ? 6 : (code == 3 ? 5 : code);
    if (dy < 0)
        code = code == 3 ? 1 : (code == 4 ? 0 : (code == 5 ? 7 : code));
    return code;
}

EVec3 FTilePt::ToWorldSpace3() const
{
    return {static_cast<float>(y) / 16.0f, static_cast<float>(x) / 16.0f, 0.0f};
}

EVec3 FTilePt::ToWorldSpace3Inverted() const
{
    return {static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f, 0.0f};
}

EVec2 FTilePt::ToWorldSpace2() const
{
    return {static_cast<float>(y) / 16.0f, static_cast<float>(x) / 16.0f};
}

EVec2 FTilePt::ToWorldSpace2Inverted() const
{
    return {static_cast<float>(x) / 16.0f, static_cast<float>(y) / 16.0f};
}

void FTilePt::SetFromWorldSpace(const EVec3& v)
{
    FInt fx;
    FInt fy;
    // Grid x comes from world y, undoing the swap in ToWorldSpace3.
    fx.SetFromFloat(v.y);
    fy.SetFromFloat(v.x);
    Set(fx, fy);
}
