// A whole tile of the lot grid with its floor level: grid lookups, the
// registry's per-tile objects, wall tests and neighbour walks use it. y grows
// southwards. The compass tests work in the diagonal frame of rows (x + y)
// and columns (x - y), which is not the frame of object facings.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/IsoHelpers.h"

// The eight neighbour steps, 8 standing for the tile itself.
enum eCTilePtDir
{
    kCTilePtNorth = 0,     // (0, -1)
    kCTilePtSouth = 1,     // (0, 1)
    kCTilePtWest = 2,      // (-1, 0)
    kCTilePtEast = 3,      // (1, 0)
    kCTilePtNorthWest = 4, // (-1, -1)
    kCTilePtSouthEast = 5, // (1, 1)
    kCTilePtNorthEast = 6, // (1, -1)
    kCTilePtSouthWest = 7, // (-1, 1)
    kCTilePtNone = 8,
};

class CTilePt
{
public:
    static constexpr int kDirectionCount = 8;

    CTilePt() = default;
    // A coordinate that does not fit in 16 signed bits becomes 0. Inline:
    // the grid walks make tiles by the million.
    CTilePt(int x, int y, int level) : mX(Fit(x)), mY(Fit(y)), mLevel(Fit(level)) {}
    // Truncated toward zero, then the same 16-bit check.
    CTilePt(float x, float y, int level);
    // The integer tiles of a grid point.
    CTilePt(const FTilePt& point, int level);
    // x and y truncated; level 1.
    explicit CTilePt(const EVec3& v);
    CTilePt(eCTilePtDir direction, int level);

    void SetX(int x) { mX = static_cast<short>(x); }
    void SetY(int y) { mY = static_cast<short>(y); }
    void Set(int x, int y)
    {
        SetX(x);
        SetY(y);
    }
    // Truncation without the 16-bit check.
    void Set(float x, float y, int level);

    short GetX() const { return mX; }
    short GetY() const { return mY; }
    short GetLevel() const { return mLevel; }
    float GetXf() const { return mX; }
    float GetYf() const { return mY; }

    // The grid point of the tile's centre.
    FTilePt ToFTilePt() const;
    EVec3 GetEVec3() const { return {GetXf(), GetYf(), static_cast<float>(mLevel)}; }
    // x and y swapped, as map lookups want them.
    EVec3 GetEVec3M() const { return {GetYf(), GetXf(), static_cast<float>(mLevel)}; }

    // The level takes no part in comparisons; results keep the left level.
    bool operator==(const CTilePt& o) const { return mX == o.mX && mY == o.mY; }
    bool operator!=(const CTilePt& o) const { return !(*this == o); }
    bool operator<(const CTilePt& o) const { return mX != o.mX ? mX < o.mX : mY < o.mY; }
    CTilePt& operator+=(const CTilePt& o);
    CTilePt& operator-=(const CTilePt& o);
    CTilePt operator+(const CTilePt& o) const;
    CTilePt operator-(const CTilePt& o) const;

    int GetRow() const { return mX + mY; }
    int GetColumn() const { return mX - mY; }
    bool IsNorthOf(const CTilePt& p) const { return GetRow() < p.GetRow(); }
    bool IsSouthOf(const CTilePt& p) const { return GetRow() > p.GetRow(); }
    bool IsWestOf(const CTilePt& p) const { return GetColumn() < p.GetColumn(); }
    bool IsEastOf(const CTilePt& p) const { return GetColumn() > p.GetColumn(); }

    // For neighbours: 1 and 3 straight, 4 to 7 diagonal, 8 none of these.
    static int GetDirection(const CTilePt& a, const CTilePt& b);
    // The step that leads most directly from a to b; 8 when they are equal.
    static eCTilePtDir GetTileDirection(const CTilePt& a, const CTilePt& b);
    static bool HaveSameDirection(const CTilePt& a, const CTilePt& b) { return a == b; }

    // The offsets of the eight steps and of the tile itself, level 0.
    static CTilePt sDirections[kDirectionCount + 1];

private:
    static short Fit(long long value) { return value < -32768 || value > 32767 ? 0 : static_cast<short>(value); }

    short mX = 0;
    short mY = 0;
    short mLevel = 0;
};

// Orders tiles by x, then y, then level, so that one tile on two levels makes
// two keys (the plain comparison ignores the level).
struct LessTileWithLevel
{
    bool operator()(const CTilePt& a, const CTilePt& b) const
    {
        if (a.GetX() != b.GetX())
            return a.GetX() < b.GetX();
        if (a.GetY() != b.GetY())
            return a.GetY() < b.GetY();
        return a.GetLevel() < b.GetLevel();
    }
};
