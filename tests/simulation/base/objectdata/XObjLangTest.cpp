/*
 * Feeds packed operands to XObjLang::GetConstantsID and checks the table and index it splits them
 * into, or that it refuses them.
 */
#include "simulation/base/tree/TreeTav.h"

#include <gtest/gtest.h>

namespace
{

TEST(XObjLang, ConstantsOperandSplitsIntoTableAndIndex)
{
    struct Case
    {
        unsigned short operand;
        int ok;
        short table;
        int index;
    };
    // 0x2085 drops its top three bits to leave 0x85: 0x85 >> 7 is table 1, 0x85 & 0x7F is index 5.
    const Case cases[] = {
        {0x2085, 1, 0x2001, 5}, {0x0003, 1, 4096, 3}, {0x4000, 1, 256, 0}, {0x8000 | 0x0F82, 1, 4096 | 31 | 64, 2},
        {0x6000, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        short table = 0;
        int index = 0;
        EXPECT_EQ(XObjLang::GetConstantsID(static_cast<short>(c.operand), &table, &index), c.ok) << c.operand;
        if (c.ok)
        {
            EXPECT_EQ(table, c.table) << c.operand;
            EXPECT_EQ(index, c.index) << c.operand;
        }
    }
}

} // namespace
