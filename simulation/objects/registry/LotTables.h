// The fixed tables of lots that the town reads by name and number: the lot
// choices that data-driven rules name, and where each lot sits on the town
// map.
#pragma once

#include "simulation/base/common/SimCoreStatics.h"

namespace LotChoiceInfoNS
{
extern NameToId LOT_CHOICE_TABLE[4];
}

struct LotPos
{
    int x;
    int y;
};
inline constexpr int kLotPosCount = 10;
extern const LotPos fLotPos[kLotPosCount];

// The town-map position of lots 1 to 9; (0, 0) for any other number.
LotPos GetLotPosition(int lot);
