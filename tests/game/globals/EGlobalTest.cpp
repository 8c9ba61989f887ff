#include "game/globals/EGlobal.h"

#include <gtest/gtest.h>

namespace
{

TEST(GlobalCheats, StartWithOnlyCheat22OnAndToggleByTheirBit)
{
    EGlobal globals;
    EXPECT_EQ(globals.GetPlayerCheats(), EGlobal::kDefaultPlayerCheats);
    EXPECT_TRUE(globals.IsPlayerCheatOn(22));
    EXPECT_FALSE(globals.IsPlayerCheatOn(40));
    EXPECT_FALSE(globals.IsPlayerCheatOn(-1));

    globals.TogglePlayerCheat(23);
    EXPECT_EQ(globals.GetPlayerCheats(), EGlobal::kDefaultPlayerCheats) << "23 only plays its sound";
    globals.TogglePlayerCheat(6);
    EXPECT_TRUE(globals.IsPlayerCheatOn(6));
    globals.TogglePlayerCheat(6);
    EXPECT_FALSE(globals.IsPlayerCheatOn(6));
    globals.TogglePlayerCheat(3);
    globals.ClearPlayerCheats();
    EXPECT_EQ(globals.GetPlayerCheats(), EGlobal::kDefaultPlayerCheats);
}

TEST(GlobalCheats, ToggleSoundsSayOnOrOffExceptForCheatsFiveToEight)
{
    struct Case
    {
        int cheat;
        bool on;
        const char* sound;
    };
    const Case cases[] = {
        {0, true, "UI_SHIMMER"},       {0, false, "UI_NEMESIS_LOSE"}, {6, true, "UI_NEMESIS_LOSE"},
        {5, true, "UI_NEMESIS_LOSE"},  {8, true, "UI_NEMESIS_LOSE"},  {9, true, "UI_SHIMMER"},
        {4, true, "UI_SHIMMER"},       {23, true, "UI_ASPIRATION_WHEEL"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(EGlobal::PlayerCheatSound(c.cheat, c.on), c.sound) << c.cheat << (c.on ? " on" : " off");
}

} // namespace
