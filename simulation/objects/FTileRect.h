// A rectangle of grid points (sixteenths of a tile): an object's footprint.
#pragma once

struct FTileRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    void SetWhole(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Overlap with a positive area; touching edges do not count.
    bool Sect(const FTileRect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};
