/*
 * Builds tiles from floats, grid points and directions, and does their arithmetic and direction
 * finding. Constructors turn a coordinate outside 16 bits into 0, while Set and the compound
 * operators keep its low 16 bits. Direction results index sDirections, so a result can be turned
 * back into a step.
 */
#include "simulation/objects/object/CTilePt.h"

#include <cstdlib>

namespace
{
long long Truncate(float value)
{
    // Beyond the range of the integer the coordinate fails the 16-bit check
    // anyway; NaN stays inside it.
    if (!(value > -1.0e9f && value < 1.0e9f))
        return value != value ? 0 : 1LL << 40;
    return static_cast<long long>(value);
}
} // namespace

// The order must match eCTilePtDir, since the direction constructor indexes this table by enum
// value.
CTilePt CTilePt::sDirections[kDirectionCount + 1] = {
    CTilePt(0, -1, 0), CTilePt(0, 1, 0),  CTilePt(-1, 0, 0), CTilePt(1, 0, 0), CTilePt(-1, -1, 0),
    CTilePt(1, 1, 0),  CTilePt(1, -1, 0), CTilePt(-1, 1, 0), CTilePt(0, 0, 0),
};

CTilePt::CTilePt(float x, float y, int level) : mX(Fit(Truncate(x))), mY(Fit(Truncate(y))), mLevel(Fit(level)) {}

// Sixteenths to tiles rounds down, so a point just west of the origin lies
// in tile -1.
CTilePt::CTilePt(const FTilePt& point, int level) : CTilePt(point.x >> 4, point.y >> 4, level) {}

CTilePt::CTilePt(const EVec3& v) : CTilePt(v.x, v.y, 1) {}

CTilePt::CTilePt(eCTilePtDir direction, int level)
{
    // An unknown direction falls back to the last entry, a zero step.
    const int at = direction >= 0 && direction <= kDirectionCount ? direction : kDirectionCount;
    *this = sDirections[at];
    mLevel = static_cast<short>(level);
}

void CTilePt::Set(float x, float y, int level)
{
    // Unlike the constructor, 70000 wraps here to 4464 instead of becoming 0.
    mX = static_cast<short>(Truncate(x));
    mY = static_cast<short>(Truncate(y));
    mLevel = static_cast<short>(level);
}

FTilePt CTilePt::ToFTilePt() const
{
    // Tile -1 gives -8, which the shift by 4 turns back into -1.
    return FTilePt{mX * 16 + 8, mY * 16 + 8};
}

CTilePt& CTilePt::operator+=(const CTilePt& o)
{
    mX = static_cast<short>(mX + o.mX);
    mY = static_cast<short>(mY + o.mY);
    return *this;
}

CTilePt& CTilePt::operator-=(const CTilePt& o)
{
    mX = static_cast<short>(mX - o.mX);
    mY = static_cast<short>(mY - o.mY);
    return *this;
}

CTilePt CTilePt::operator+(const CTilePt& o) const
{
    // Goes through the checked constructor: 32767 + 1 gives 0 here but -32768 with +=.
    return CTilePt(mX + o.mX, mY + o.mY, mLevel);
}

CTilePt CTilePt::operator-(const CTilePt& o) const
{
    return CTilePt(mX - o.mX, mY - o.mY, mLevel);
}

int CTilePt::GetDirection(const CTilePt& a, const CTilePt& b)
{
    if (a.mX != b.mX && a.mY != b.mY)
    {
        if (a.IsSouthOf(b))
            return 4;
        if (a.IsNorthOf(b))
            return 5;
        if (a.IsEastOf(b))
            return 7;
        if (a.IsWestOf(b))
            return 6;
        return 8;
    }
    return a.mY == b.mY ? 3 : 1;
}

eCTilePtDir CTilePt::GetTileDirection(const CTilePt& a, const CTilePt& b)
{
    if (a == b)
        return kCTilePtNone;
    const int dx = b.mX - a.mX;
    const int dy = b.mY - a.mY;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    // Half the column and row differences measure the distance along the diagonals. From (0, 0),
    // (3, 1) gives ax 3, ay 1, c 1, r 2 and so east; (3, 2) gives c 0, r 2 and so south-east.
    const int c = std::abs(b.GetColumn() - a.GetColumn()) / 2;
    const int r = std::abs(b.GetRow() - a.GetRow()) / 2;
    if (ax < ay && ax <= c && ax <= r)
        return dy < 0 ? kCTilePtNorth : kCTilePtSouth;
    if (ay < ax && ay <= c && ay <= r)
        return dx < 0 ? kCTilePtWest : kCTilePtEast;
    if (c < ax && c < ay && c < r)
        return b.GetRow() < a.GetRow() ? kCTilePtNorthWest : kCTilePtSouthEast;
    return b.GetColumn() >= a.GetColumn() ? kCTilePtNorthEast : kCTilePtSouthWest;
}
