// Conversions between the lot grid ("iso": sixteenths of a tile and
// altitudes) and world space, rotations of objects that face one of eight
// directions, the simulator's own random generator, and integer rectangles.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

// A value on the lot grid in sixteenths of a tile; 8 is a tile's centre. The
// integer part rounds towards minus infinity so that the fraction is always
// 0..15.
struct FInt
{
    int value = 0;

    constexpr FInt() = default;
    constexpr explicit FInt(int sixteenths) : value(sixteenths) {}

    constexpr int Integer() const { return value >> 4; }
    constexpr int Frac() const { return value & 15; }
    constexpr void SetInteger(int n) { value = static_cast<int>(static_cast<unsigned int>(n) << 4) | (value & 15); }
    constexpr void SetFrac(int f) { value = (value & ~15) | (f & 15); }
    float ToFloat() const { return static_cast<float>(value) * 0.0625f; }
    // Truncated towards zero, so a little below zero is still zero.
    void SetFromFloat(const float& f) { value = static_cast<int>(f * 16.0f); }

    constexpr bool operator==(const FInt&) const = default;
};

struct IPoint
{
    int x = 0;
    int y = 0;

    constexpr bool operator==(const IPoint&) const = default;
};

// A lot-grid point: x and y in sixteenths of a tile (the raw value of an
// FInt). Grid x runs along world z and grid y along world x. The eight compass
// directions run from -y through +x, +y and -x: 0 (0, -1), 1 (1, -1), 2 (1, 0),
// 3 (1, 1), 4 (0, 1), 5 (-1, 1), 6 (-1, 0), 7 (-1, -1).
struct FTilePt
{
    int x = 0;
    int y = 0;

    constexpr FTilePt() = default;
    constexpr FTilePt(int wholeX, int wholeY) : x(wholeX), y(wholeY) {}
    constexpr FTilePt(FInt fx, FInt fy) : x(fx.value), y(fy.value) {}
    // One whole tile's step in a compass direction (taken modulo 8).
    explicit FTilePt(int direction);
    // The point at fraction t of the way from a to b, rounded half up.
    FTilePt(const FTilePt& a, const FTilePt& b, float t);

    // The corner of whole tile (tileX, tileY).
    static FTilePt Tile(int tileX, int tileY) { return FTilePt{tileX * 16, tileY * 16}; }
    void Set(const FInt& fx, const FInt& fy)
    {
        x = fx.value;
        y = fy.value;
    }
    FInt X() const { return FInt(x); }
    FInt Y() const { return FInt(y); }
    void CenterOnTile()
    {
        x = (x & ~15) | 8;
        y = (y & ~15) | 8;
    }

    FTilePt& operator+=(const FTilePt& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    FTilePt& operator-=(const FTilePt& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    FTilePt& operator*=(int factor)
    {
        x *= factor;
        y *= factor;
        return *this;
    }
    constexpr bool operator==(const FTilePt&) const = default;

    // Squared distance in sixteenths squared; 256 is one tile.
    int SquareDist(const FTilePt& o) const { return (o.x - x) * (o.x - x) + (o.y - y) * (o.y - y); }
    int GetWholeXDelta(const FTilePt& o) const { return o.x > x ? o.x - x : x - o.x; }
    int GetWholeYDelta(const FTilePt& o) const { return o.y > y ? o.y - y : y - o.y; }
    void GetWholePoint(IPoint* out) const { *out = IPoint{x, y}; }
    // The compass code nearest to the vector to - this; a vector twice as
    // long on one axis as on the other still counts as diagonal, and a zero
    // vector answers 3.
    int GetApproximateDirection(const FTilePt& to) const;
    int GetApproximateDirection() const { return FTilePt{}.GetApproximateDirection(*this); }

    // World space swaps the two axes and measures in tiles.
    EVec3 ToWorldSpace3() const;
    EVec3 ToWorldSpace3Inverted() const;
    EVec2 ToWorldSpace2() const;
    EVec2 ToWorldSpace2Inverted() const;
    // The inverse of ToWorldSpace3, truncating towards zero.
    void SetFromWorldSpace(const EVec3& v);
};

enum RotationAxis
{
    kRotationAxisX = 0,
    kRotationAxisY = 1,
    kRotationAxisZ = 2,
};

float AltToIso(const float& altitude);
float AltToWorld(const float& altitude);
EVec3 IsoToWorld(const FTilePt& p, const float& altitude);
EVec3 IsoFracsToWorld(const float& x, const float& y, const float& altitude);
// Rounds halves away from zero; the world height is ignored.
FTilePt WorldToIso(const EVec3& w);

// Row-vector rotations; an axis other than 0..2 gives the identity.
EMat4 RotationTf(RotationAxis axis, const float& angle);
// An eighth of a turn about the y axis per direction step.
EMat4 ObjectRotationTf(int direction);

// The unit vector of an object direction 0..7 in the plane of the first two
// components; (0, 0, 0) for any other direction.
EVec3 GetWorldDirectionVectorFromObjectDirection(short direction);
// The nearest object direction of a vector of unit length in its first two
// components.
int GetObjectDirectionFromWorldDirectionVector(const EVec3& v);

// The simulator's generator. The simulator installs a seed of its own around
// each tick, so every caller on the application thread shares this one seed.
unsigned int GetSRandSeed();
void SetSRandSeed(unsigned int seed);
unsigned int GetNextRandomNumber();
// The next number of the simulator's generator modulo n; 0 for n = 0 (the
// number is drawn either way, so the sequence does not depend on n).
unsigned int SRand(unsigned int n);
// Rand() modulo n; does not touch the simulator's seed. n must be at least 1
// (0 answers 0 rather than dividing by zero).
unsigned int RangedRandInt(unsigned int n);

struct IRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool IsContained(const IRect* other) const;
    // Sets this rectangle to the overlap of a and b; false (and all zero) when
    // they do not overlap. Rectangles that only touch do not overlap.
    bool Intersect(const IRect* a, const IRect* b);
};
