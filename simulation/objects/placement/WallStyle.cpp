/*
 * Sorts wall style numbers into normal, fence, door, gate and window by fixed sets that do not
 * overlap; 7 or 24 falls in none.
 */
#include "simulation/objects/placement/WallStyle.h"

bool IsNormalStyle(WallStyle style)
{
    return style == 1;
}

bool IsFenceStyle(WallStyle style)
{
    return style == 2 || style == 12 || style == 13 || style == 14 || style == 16;
}

bool IsDoorStyle(WallStyle style)
{
    return (style >= 3 && style <= 6) || style == 15 || style == 23;
}

bool IsGateStyle(WallStyle style)
{
    return style >= 17 && style <= 21;
}

bool IsWindowStyle(WallStyle style)
{
    return style == 22;
}

bool IsDoorlikeStyle(WallStyle style)
{
    return IsDoorStyle(style) || IsGateStyle(style);
}

bool IsDoorLocked(WallStyle style)
{
    // 4 also passes IsDoorStyle.
    return style == 4;
}
