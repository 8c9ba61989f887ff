#include "simulation/person/presentation/PresentationRules.h"

#include <initializer_list>

namespace
{

bool OneOf(WallStyle style, std::initializer_list<WallStyle> styles)
{
    for (WallStyle s : styles)
        if (s == style)
            return true;
    return false;
}

} // namespace

bool IsFenceStyle(WallStyle style)
{
    return OneOf(style, {2, 12, 13, 14, 16});
}

bool IsDoorStyle(WallStyle style)
{
    return OneOf(style, {3, 4, 5, 6, 15, 23});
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
    return style == 4;
}

unsigned int GetNeedsCommodityKind(unsigned int slot)
{
    // Hunger, Energy, Social, Bladder, Hygiene, Fun.
    static constexpr unsigned int kKinds[] = {0x01000001, 0x01000002, 0x0100000B, 0x01000000, 0x01000003, 0x01000004};
    return slot < 6 ? kKinds[slot] : 0;
}
