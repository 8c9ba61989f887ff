#include "game/globals/EGlobal.h"

#include "presentation/camera/ETavsCam.h"
#include "simulation/base/tree/IsoHelpers.h"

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
        {0, true, "UI_SHIMMER"},      {0, false, "UI_NEMESIS_LOSE"},     {6, true, "UI_NEMESIS_LOSE"},
        {5, true, "UI_NEMESIS_LOSE"}, {8, true, "UI_NEMESIS_LOSE"},      {9, true, "UI_SHIMMER"},
        {4, true, "UI_SHIMMER"},      {23, true, "UI_ASPIRATION_WHEEL"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(EGlobal::PlayerCheatSound(c.cheat, c.on), c.sound) << c.cheat << (c.on ? " on" : " off");
}

TEST(GlobalCursor, TheCursorsTileIsItsDistanceFromTheOriginRoundedWithTheAxesCrossed)
{
    struct Case
    {
        EVec2 cursor;
        int tileX;
        int tileY;
    };
    const Case cases[] = {
        {{3.49f, 7.5f}, 7, 3},
        {{0.5f, 0.5f}, 0, 0},
        {{0.9f, 1.2f}, 1, 0},
        // Below the origin the fraction is dropped toward zero first.
        {{0.2f, -0.4f}, 0, 0},
    };
    const EVec2 origin{0.5f, 0.5f};
    EXPECT_EQ(EGlobal().GetHouseOrigin().x, origin.x);
    EXPECT_EQ(EGlobal().GetHouseOrigin().y, origin.y);
    for (const Case& c : cases)
    {
        const FTilePt tile = EGlobal::CursorTile(c.cursor, origin);
        EXPECT_EQ(tile.X().Integer(), c.tileX) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_EQ(tile.Y().Integer(), c.tileY) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_EQ(tile.X().Frac(), 0);
    }
}

TEST(GlobalTransforms, APointBehindTheCameraIsPutBelowTheScreen)
{
    EGlobal globals;
    EVec2 screen;
    EXPECT_FALSE(globals.TransformToScreen(EVec3{1.0f, 2.0f, 0.0f}, screen)) << "no camera";
    EXPECT_EQ(screen.x, 0.5f);
    EXPECT_EQ(screen.y, 0.5f);

    ETavsCam cam;
    globals.SetCam(&cam);
    ASSERT_EQ(globals.GetWin(), &cam.GetWin());
    cam.GetWin().SetProjection(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    cam.GetWin().SetLookAt(EVec3{0.0f, 0.0f, 2.0f}, EVec3{0.0f, 10.0f, 2.0f}, EVec3{0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(globals.TransformToScreen(EVec3{0.0f, 10.0f, 2.0f}, screen)) << "straight ahead";
    EXPECT_NEAR(screen.x, 0.5f, 1e-3f);
    EXPECT_NEAR(screen.y, 0.5f, 1e-3f);
    EXPECT_FALSE(globals.TransformToScreen(EVec3{0.0f, -10.0f, 2.0f}, screen));
    EXPECT_EQ(screen.x, 0.5f);
    EXPECT_EQ(screen.y, 4.0f);
}

} // namespace
