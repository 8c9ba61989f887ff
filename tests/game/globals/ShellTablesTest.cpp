/*
 * Compares the shell's fixed shader and menu ids with ids computed from the resource names, and
 * checks the colour and position of the press-start prompt.
 */
#include "game/globals/ShellTables.h"

#include "engine/resource/EResourceManager.h"

#include <gtest/gtest.h>

namespace
{

TEST(ShellTables, LoadingShadersAreTheSixteenFramesByName)
{
    // Each name ends in the frame number padded to four digits and then the number again unpadded:
    // frame 1 gives 0001 and 1, frame 10 gives 0010 and 10. The order must match the table's.
    const char* const names[kLoadingShaderCount] = {
        "Load_Screen00011",  "Load_Screen00022",  "Load_Screen00033",  "Load_Screen00044",
        "Load_Screen00055",  "Load_Screen00066",  "Load_Screen00077",  "Load_Screen00088",
        "Load_Screen00099",  "Load_Screen001010", "Load_Screen001111", "Load_Screen001212",
        "Load_Screen001313", "Load_Screen001414", "Load_Screen001515", "Load_Screen001616",
    };
    for (int i = 0; i < kLoadingShaderCount; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(g_loadingShaderIds[static_cast<std::size_t>(i)], EResourceManager::CalcId(names[i], true));
        // Rules out a match in which both sides are zero.
        EXPECT_NE(g_loadingShaderIds[static_cast<std::size_t>(i)], 0u);
    }
}

TEST(ShellTables, LevelShadersMainMenuAndThePressStartPrompt)
{
    EXPECT_EQ(g_levelShaders[0], EResourceManager::CalcId("CEILING", true));
    EXPECT_EQ(g_levelShaders[1], EResourceManager::CalcId("NPC_BIGTHUMB_GENERIC", true));
    EXPECT_EQ(qlm7_animated_main_menu_id, EResourceManager::CalcId("qlm7_animated_main_menu", true));
    EXPECT_EQ(s_press_start_color, EVec4(0.47f, 0.78431f, 0.35f, 1.0f));
    EXPECT_FLOAT_EQ(s_press_start_position.x, 0.5f);
    EXPECT_FLOAT_EQ(s_press_start_position.y, 0.76f);
}

} // namespace
