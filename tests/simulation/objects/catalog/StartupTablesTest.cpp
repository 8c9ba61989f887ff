/*
 * Checks tables of constant data: names looked up to ids, lot numbers to positions, and directions
 * to tile offsets. The tests only read these tables, so they need no fixture and can run in any
 * order.
 */
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/registry/LotTables.h"

#include <gtest/gtest.h>

namespace
{

TEST(StartupTables, NamesToIds)
{
    EXPECT_EQ(ConvertNameToIdInTable(Simulation::Socializing::LTR::kNameToIdTable, 18, "Spouse"), 17);
    EXPECT_EQ(ConvertNameToIdInTable(Simulation::Socializing::LTR::kNameToIdTable, 18, ""), 0);
    EXPECT_EQ(ConvertNameToIdInTable(LotChoiceInfoNS::LOT_CHOICE_TABLE, 4, "Lot ID In Variable"), 3);
    for (const NameToId& row : Simulation::Socializing::STC::kNameToIdTable)
        EXPECT_GE(row.id, 2) << row.name.c_str();
}

TEST(StartupTables, LotPositions)
{
    const struct
    {
        int lot, x, y;
    } cases[] = {{0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {1, 636, 102}, {9, 527, 548}};
    // Lots 1 and 9 are the ends of the range with positions; 0, 10 and -1 fall outside it and
    // answer (0, 0).
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetLotPosition(c.lot).x, c.x) << c.lot;
        EXPECT_EQ(GetLotPosition(c.lot).y, c.y) << c.lot;
    }
}

TEST(StartupTables, DirectionsAreSetBeforeAnyCode)
{
    EXPECT_EQ(CTilePt::sDirections[kCTilePtNorthWest], CTilePt(-1, -1, 0));
    EXPECT_EQ(CTilePt::sDirections[kCTilePtNone], CTilePt(0, 0, 0));
}

} // namespace
