// Conversions between the lot grid ("iso": sixteenths of a tile and
// altitudes) and world space, rotations of objects that face one of eight
// directions, the simulator's own random generator, and integer rectangles.
#pragma once

#include "foundation/EMat4.h"
#include "foundation/EVector.h"

// A lot-grid point: x and y in sixteenths of a tile. Grid x runs along world
// z and grid y along world x.
struct FTilePt
{
    int x = 0;
    int y = 0;

    constexpr bool operator==(const FTilePt&) const = default;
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
