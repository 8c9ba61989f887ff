/*
 * Checks two sets of plain rules by table: what kind of wall piece a style number is, and which
 * commodity each slot of the needs panel shows.
 */
#include "simulation/person/presentation/PresentationRules.h"

#include <gtest/gtest.h>

TEST(PresentationRules, WallStyles)
{
    // Per style 0..24: fence, door, gate, window, locked.
    const struct
    {
        int style;
        bool fence, door, gate, window, locked;
    } cases[] = {
        {0, false, false, false, false, false}, {1, false, false, false, false, false},
        {2, true, false, false, false, false},  {3, false, true, false, false, false},
        {4, false, true, false, false, true},   {6, false, true, false, false, false},
        {7, false, false, false, false, false}, {12, true, false, false, false, false},
        {14, true, false, false, false, false}, {15, false, true, false, false, false},
        {16, true, false, false, false, false}, {17, false, false, true, false, false},
        {21, false, false, true, false, false}, {22, false, false, false, true, false},
        {23, false, true, false, false, false}, {24, false, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsFenceStyle(c.style), c.fence) << c.style;
        EXPECT_EQ(IsDoorStyle(c.style), c.door) << c.style;
        EXPECT_EQ(IsGateStyle(c.style), c.gate) << c.style;
        EXPECT_EQ(IsWindowStyle(c.style), c.window) << c.style;
        // A gate counts as doorlike without being a door: style 17 fails IsDoorStyle but passes
        // here. Being locked is a separate matter, true in this table for style 4 alone, which is
        // a door as well.
        EXPECT_EQ(IsDoorlikeStyle(c.style), c.door || c.gate) << c.style;
        EXPECT_EQ(IsDoorLocked(c.style), c.locked) << c.style;
    }
}

TEST(PresentationRules, NeedsPanelSlots)
{
    // Slots 0 to 5 have a commodity, in an order that does not follow the numbers; slot 6 is the
    // first past the end and gives 0.
    const unsigned int expected[] = {0x01000001, 0x01000002, 0x0100000B, 0x01000000, 0x01000003, 0x01000004, 0};
    for (unsigned int slot = 0; slot < 7; ++slot)
        EXPECT_EQ(GetNeedsCommodityKind(slot), expected[slot]) << slot;
    // The largest unsigned value, which is what -1 turns into, must give 0 too and not be used as
    // an index.
    EXPECT_EQ(GetNeedsCommodityKind(0xFFFFFFFFu), 0u);
}
