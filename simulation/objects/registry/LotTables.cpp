#include "simulation/objects/registry/LotTables.h"

namespace LotChoiceInfoNS
{
NameToId LOT_CHOICE_TABLE[4] = {{0, "Whole world"}, {1, "Current Lot"}, {2, "My Lot"}, {3, "Lot ID In Variable"}};
}

const LotPos fLotPos[kLotPosCount] = {{162, 122}, {636, 102}, {359, 230}, {209, 305}, {522, 381},
                                      {105, 482}, {376, 454}, {672, 477}, {277, 555}, {527, 548}};

LotPos GetLotPosition(int lot)
{
    // Entry 0 is in the table but stands for no lot.
    return lot >= 1 && lot < kLotPosCount ? fLotPos[lot] : LotPos{0, 0};
}
