/*
 * Compiles three influence rows and compares the dumper's whole text, which marks what the game
 * would pass over. Such marks don't fail the call.
 */
#include "tools/dump/data/PassiveInfluenceDump.h"

#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/PassiveInfluenceWriter.h"

#include <gtest/gtest.h>

namespace
{

TEST(PassiveInfluenceDump, TheTableRowByRowWithWhatTheGameSkips)
{
    tavsdisc::PassiveInfluenceSourceRow painting;
    painting.id = 4;
    painting.animation = 1;
    // Two pairs. The second, 12/200, ends the row, so topic 9 below never shows in the text.
    painting.moodlets = {30, 2, 12, 200};
    painting.topics = {9};
    tavsdisc::PassiveInfluenceSourceRow television;
    television.id = 5;
    television.animation = 6;
    // Topic 0 is skipped on its own, and 8 after it is still read.
    television.topics = {0, 8};
    television.skill = 3;
    television.points = 12;
    tavsdisc::PassiveInfluenceSourceRow motive;
    motive.id = 5;
    // The top byte sets the kind and the rest the number: 0x01000002 is told as motive 2 and
    // skipped.
    motive.trait = 0x01000002;
    tavsdisc::CompiledTableSet compiled;
    ASSERT_TRUE(compiled.Compile(tavsdisc::PassiveInfluenceSource({painting, television, motive}))) << compiled.Error();
    bool passes = false;
    const std::string text = DescribePassiveInfluences(compiled.Tables(), &passes);
    EXPECT_TRUE(passes);
    EXPECT_EQ(text, "table \"PassiveInfluenceData\": 3 rows of 28 bytes\n"
                    "  influence 4 default: animation 1, moodlets 30/2 12/200 (ends the row)\n"
                    "  influence 5 default: animation 6 (ignored), moodlets none, topics 0 (skipped) 8, skill 3 at "
                    "12 an hour\n"
                    "  influence 5 motive 2: skipped, not a trait\n");
}

} // namespace
