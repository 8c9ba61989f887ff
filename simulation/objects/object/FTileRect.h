// A half-open rectangle of grid points (sixteenths of a tile): an object's
// footprint. A point is inside when left <= x < right and top <= y < bottom.
#pragma once

#include "simulation/base/tree/IsoHelpers.h"

struct FTileRect
{
    int bottom = 0;
    int right = 0;
    int top = 0;
    int left = 0;

    void SetWhole(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // The same in whole tiles.
    void Set(int l, int t, int r, int b) { SetWhole(l * 16, t * 16, r * 16, b * 16); }
    bool ContainsPt(const FTilePt& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    // Overlap with a positive area; touching edges do not count.
    bool Sect(const FTileRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    FTileRect& operator+=(const FTilePt& d)
    {
        left += d.x;
        right += d.x;
        top += d.y;
        bottom += d.y;
        return *this;
    }
    // Turns about the origin by a compass direction; only the quarter turns
    // 2, 4 and 6 change it.
    void Rotate(int direction)
    {
        const FTileRect r = *this;
        if (direction == 2)
            SetWhole(-r.bottom, r.left, -r.top, r.right);
        else if (direction == 4)
            SetWhole(-r.right, -r.bottom, -r.left, -r.top);
        else if (direction == 6)
            SetWhole(r.top, -r.right, r.bottom, -r.left);
    }
    void GetWholeRect(IRect* out) const
    {
        out->left = left;
        out->top = top;
        out->right = right;
        out->bottom = bottom;
    }
    constexpr bool operator==(const FTileRect&) const = default;
};
