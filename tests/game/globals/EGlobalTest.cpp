/*
 * Tests the game's globals from plain rules up to whole stages of a game. The cheat bits, cursor
 * tile, screen transform and offset limits need no disc. The stage tests start the resource
 * managers on the demo content, then call SetDefaults and Reset to see what is made, kept and
 * released. Others put a lamp and a vase on a tile, or swap the UI host for one that records what
 * is loaded. Several calls touch state shared by the whole process, such as the current wishes,
 * the UI flags and the player mapping, so those tests put it back before they end.
 */
#include "game/globals/EGlobal.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "engine/resource/EResourceTypes.h"
#include "game/GameUIHost.h"
#include "game/globals/VurViewer.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(GlobalCheats, StartWithOnlyCheat22OnAndToggleByTheirBit)
{
    EGlobal globals;
    EXPECT_EQ(globals.GetPlayerCheats(), EGlobal::kDefaultPlayerCheats);
    EXPECT_TRUE(globals.IsPlayerCheatOn(22));
    // A number beyond the bits of the mask, or below zero, answers off; it must not reach a shift,
    // which C++ leaves undefined for such counts.
    EXPECT_FALSE(globals.IsPlayerCheatOn(40));
    EXPECT_FALSE(globals.IsPlayerCheatOn(-1));

    globals.TogglePlayerCheat(23);
    EXPECT_EQ(globals.GetPlayerCheats(), EGlobal::kDefaultPlayerCheats) << "23 only plays its sound";
    globals.TogglePlayerCheat(6);
    EXPECT_TRUE(globals.IsPlayerCheatOn(6));
    globals.TogglePlayerCheat(6);
    EXPECT_FALSE(globals.IsPlayerCheatOn(6));
    // Cheat 3 is left on so that the clearing has something to remove. It goes back to the default
    // mask, in which cheat 22 is on, and not to zero.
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
    // Cheats 5 to 8 play the losing sound even when they are turned on; 4 and 9 are the neighbours
    // on either side that still shimmer. Cheat 23 has a sound of its own.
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
    // In the first case the distances are 3.49 - 0.5 = 2.99 and 7.5 - 0.5 = 7, which round to 3
    // and 7. The y distance becomes the tile's X and the x distance its Y, hence (7, 3). In the
    // third, 0.4 rounds to 0 and 0.7 to 1.
    const Case cases[] = {
        {{3.49f, 7.5f}, 7, 3},
        {{0.5f, 0.5f}, 0, 0},
        {{0.9f, 1.2f}, 1, 0},
        // Below the origin the fraction is dropped toward zero first.
        {{0.2f, -0.4f}, 0, 0},
    };
    const EVec2 origin{0.5f, 0.5f};
    // The origin used by the cases is also the one new globals start with, so the table describes
    // the default house.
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
    // Without a camera the call fails but still writes the middle of the screen, so a caller that
    // ignores the result reads a defined point.
    EXPECT_FALSE(globals.TransformToScreen(EVec3{1.0f, 2.0f, 0.0f}, screen)) << "no camera";
    EXPECT_EQ(screen.x, 0.5f);
    EXPECT_EQ(screen.y, 0.5f);

    ETavsCam cam;
    globals.SetCam(&cam);
    ASSERT_EQ(globals.GetWin(), &cam.GetWin());
    cam.GetWin().SetProjection(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    // The eye stands at height 2 and looks along y with z up. A point at y = 10 and the same
    // height is therefore in the middle of the view, and one at y = -10 is behind it.
    cam.GetWin().SetLookAt(EVec3{0.0f, 0.0f, 2.0f}, EVec3{0.0f, 10.0f, 2.0f}, EVec3{0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(globals.TransformToScreen(EVec3{0.0f, 10.0f, 2.0f}, screen)) << "straight ahead";
    EXPECT_NEAR(screen.x, 0.5f, 1e-3f);
    EXPECT_NEAR(screen.y, 0.5f, 1e-3f);
    EXPECT_FALSE(globals.TransformToScreen(EVec3{0.0f, -10.0f, 2.0f}, screen));
    EXPECT_EQ(screen.x, 0.5f);
    // With the middle at 0.5, a y of 4 lies far below the lower edge, so whatever is drawn at the
    // point stays out of sight.
    EXPECT_EQ(screen.y, 4.0f);
}

TEST(GlobalOptions, ScreenOffsetsAreClampedToTheScreensReachAndWrittenBackWhenEitherMoved)
{
    struct Case
    {
        int x, y;
        int keptX, keptY;
        bool writtenBack;
    };
    // Each offset is held between -25 and 25. The result is true as soon as one of them changed:
    // (-30, 12) becomes (-25, 12) and reports it, while (-25, 25) already sits on the limits and
    // does not. The last row tries both ends of the 8-bit type.
    const Case cases[] = {
        {-30, 12, -25, 12, true}, {12, 40, 12, 25, true},     {-25, 25, -25, 25, false},
        {0, 0, 0, 0, false},      {-128, 127, -25, 25, true},
    };
    for (const Case& c : cases)
    {
        // Both are passed by reference and changed in place, so each case works on its own copies.
        auto x = static_cast<std::int8_t>(c.x);
        auto y = static_cast<std::int8_t>(c.y);
        EXPECT_EQ(EGlobal::ClampScreenOffsets(x, y), c.writtenBack) << c.x << ", " << c.y;
        EXPECT_EQ(x, c.keptX);
        EXPECT_EQ(y, c.keptY);
    }
}

TEST(GlobalFlags, StartAsTheConstructedGameHasThem)
{
    // Only constructed: SetDefaults has not run, so the pointers are still null and the wall set
    // holds nothing.
    EGlobal globals;
    EXPECT_TRUE(globals.IsFastForwardEnabled());
    EXPECT_EQ(globals.GetHouseToEnter(), 0);
    EXPECT_EQ(globals.GetPreGameMode(), 0u);
    EXPECT_EQ(globals.GetCurHouse(), nullptr);
    EXPECT_EQ(globals.GetCam(), nullptr);
    EXPECT_EQ(globals.GetCameraDirector(), nullptr);
    EXPECT_EQ(globals.GetSpriteManager(), nullptr);
    EXPECT_FALSE(globals.GetWallSet().IsValid());
    EXPECT_TRUE(EGlobal::IsTransitionLoad(3));
    EXPECT_FALSE(EGlobal::IsTransitionLoad(5));
}

// The globals' stages on the demo disc, with the engine's controllers.
class GlobalStages : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // The assertion leaves SetUp if the content cannot be opened, so the managers below are
        // not started on a missing disc.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        Start(_quickdataman, "quickdatas");
        Start(_shaderman, "shaders");
        Start(_fontman, "fonts");
    }
    void TearDown() override
    {
        // Reset gives back the resources the globals hold, so it has to run while the base class
        // still keeps the resource managers alive.
        mGlobals.Reset();
        ResourceDisc::TearDown();
    }

    EGlobal mGlobals;
};

TEST_F(GlobalStages, TheFilledSequencesMakeEveryMaskAndTheRowsAfterThemStayEmpty)
{
    EGlobal& globals = mGlobals;
    EXPECT_EQ(globals.GetAllPlayerCheatsMask(), 0) << "nothing before the sequences are filled";
    // The demo disc's tuning tables hold the sequences.
    globals.InitPlayerCheats();
    // The expected masks are built here from the single steps: a cheat's mask is every button of
    // its sequence joined by OR, and the overall mask joins those of all cheats.
    std::uint16_t all = 0;
    for (int cheat = 0; cheat < EGlobal::kPlayerCheatCount; ++cheat)
    {
        std::uint16_t mask = 0;
        for (int step = 0; step < EGlobal::kPlayerCheatSteps; ++step)
            mask |= globals.GetPlayerCheatsSequence(cheat, step);
        EXPECT_EQ(globals.GetPlayerCheatsMask(cheat), mask) << cheat;
        // Cheats 0 to 17 have a sequence with at least one button. Those after them stay at zero
        // and so cannot be told by buttons.
        EXPECT_EQ(mask != 0, cheat < 18) << cheat;
        all |= mask;
    }
    EXPECT_EQ(globals.GetAllPlayerCheatsMask(), all);
    // The first step past the end reads as 0 and not as memory behind the table.
    EXPECT_EQ(globals.GetPlayerCheatsSequence(0, EGlobal::kPlayerCheatSteps), 0);
    EXPECT_EQ(globals.GetPlayerCheatsMask(24), 0);
}

TEST_F(GlobalStages, SetDefaultsAgainKeepsWhatItMadeButTheRumbleManager)
{
    mGlobals.SetDefaults();
    ASSERT_NE(mGlobals.GetTilesDatabase(), nullptr);
    ASSERT_NE(mGlobals.GetObjectsDatabase(), nullptr);
    ASSERT_NE(mGlobals.GetWorldDatabase(), nullptr);
    ASSERT_NE(mGlobals.GetSpriteManager(), nullptr);
    ASSERT_NE(mGlobals.GetPictureInPicture(), nullptr);
    ASSERT_NE(mGlobals.GetCameraDirector(), nullptr);
    ASSERT_NE(mGlobals.GetWishesDatabase(), nullptr);
    ASSERT_NE(mGlobals.GetVibrate(), nullptr);
    EXPECT_TRUE(mGlobals.GetVibrate()->IsEnabled());
    EXPECT_EQ(GetEORGlobals(), &mGlobals);
    // SetDefaults fills the cheat sequences too, so no separate InitPlayerCheats is needed here.
    EXPECT_NE(mGlobals.GetAllPlayerCheatsMask(), 0);

    // The addresses are kept so that the second SetDefaults can be shown to reuse these objects
    // and not to make equal ones in their place.
    const ERQuickdata* tiles = mGlobals.GetTilesDatabase();
    const ERQuickdata* objects = mGlobals.GetObjectsDatabase();
    const ERQuickdata* world = mGlobals.GetWorldDatabase();
    const ESpriteRenderMan* sprites = mGlobals.GetSpriteManager();
    const EPictureInPicture* pip = mGlobals.GetPictureInPicture();
    const CameraDirector* director = mGlobals.GetCameraDirector();
    const WishesDatabase* wishes = mGlobals.GetWishesDatabase();
    // The count is as important as the pointer: a second reference would keep the resource loaded
    // after Reset, which gives back just one.
    const int tileRefs = mGlobals.GetTilesDatabase()->GetNumRefs();

    // Moved away from its default to show that SetDefaults, while keeping the objects, does put
    // plain values back.
    mGlobals.SetHouseOrigin(EVec2{3.0f, 4.0f});
    mGlobals.SetDefaults();
    EXPECT_EQ(mGlobals.GetTilesDatabase(), tiles);
    EXPECT_EQ(mGlobals.GetTilesDatabase()->GetNumRefs(), tileRefs) << "taken once";
    EXPECT_EQ(mGlobals.GetObjectsDatabase(), objects);
    EXPECT_EQ(mGlobals.GetWorldDatabase(), world);
    EXPECT_EQ(mGlobals.GetSpriteManager(), sprites);
    EXPECT_EQ(mGlobals.GetPictureInPicture(), pip);
    EXPECT_EQ(mGlobals.GetCameraDirector(), director);
    EXPECT_EQ(mGlobals.GetWishesDatabase(), wishes);
    // The last game's rumble manager is deleted before the new one is made
    // (the sanitizer build's leak check holds this).
    ASSERT_NE(mGlobals.GetVibrate(), nullptr);
    EXPECT_TRUE(mGlobals.GetVibrate()->IsEnabled());
    EXPECT_EQ(mGlobals.GetHouseOrigin().x, 0.5f);
    EXPECT_EQ(mGlobals.GetHouseOrigin().y, 0.5f);

    mGlobals.Reset();
    EXPECT_EQ(mGlobals.GetTilesDatabase(), nullptr);
    EXPECT_EQ(mGlobals.GetSpriteManager(), nullptr);
    EXPECT_EQ(mGlobals.GetVibrate(), nullptr);
    EXPECT_EQ(mGlobals.GetCameraDirector(), nullptr);
    EXPECT_EQ(GetEORGlobals(), nullptr);
    // Reset has to give the reference back and not merely clear the pointer; only then does the
    // resource manager drop the tiles.
    EXPECT_FALSE(_quickdataman.IsLoaded("TAVSTILES")) << "the last reference went";
}

// A game left (the house's run ends, or the process restarts the game)
// frees the globals' wishes: the game-wide pointer the town reads them
// through goes with them, and a database of another owner is left alone.
TEST_F(GlobalStages, ResetTakesTheGameWideWishesAwayWithItsDatabase)
{
    mGlobals.SetDefaults();
    ASSERT_NE(mGlobals.GetWishesDatabase(), nullptr);
    // The test publishes the database itself, so that the game-wide pointer surely names the one
    // Reset is about to free.
    SetWishes(mGlobals.GetWishesDatabase());
    mGlobals.Reset();
    EXPECT_EQ(GetWishes(), nullptr);

    WishesDatabase other;
    mGlobals.SetDefaults();
    // Here the pointer names a database the globals do not own. Reset must compare before
    // clearing, or it would take away wishes still in use elsewhere.
    SetWishes(&other);
    mGlobals.Reset();
    EXPECT_EQ(GetWishes(), &other);
    // The local database ends with this test, so the game-wide pointer must not go on naming it.
    SetWishes(nullptr);
}

TEST_F(GlobalStages, TheCurrentHouseIsReplacedAndClearedWithTheGameLayer)
{
    mGlobals.SetCurHouse(1);
    EHouse* first = mGlobals.GetCurHouse();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetCurHouse(), first);
    EXPECT_EQ(first->GetHouseIndex(), 1);
    // No ClearCurHouse in between: setting a house while one is current has to replace it, both in
    // the globals and behind the free function.
    mGlobals.SetCurHouse(2);
    ASSERT_NE(mGlobals.GetCurHouse(), nullptr);
    // The index tells the houses apart. Comparing addresses would prove little, as an allocator
    // may hand out the address of a deleted object again.
    EXPECT_EQ(mGlobals.GetCurHouse()->GetHouseIndex(), 2);
    EXPECT_EQ(GetCurHouse(), mGlobals.GetCurHouse());
    mGlobals.RecalcHouse();
    mGlobals.ClearCurHouse();
    EXPECT_EQ(mGlobals.GetCurHouse(), nullptr);
    EXPECT_EQ(GetCurHouse(), nullptr);
    // Called once with a house and once without: with no current house it has to do nothing.
    mGlobals.RecalcHouse();
}

TEST_F(GlobalStages, NoSaveWhileAScriptedShotHoldsTheCameraBehindItsLetterbox)
{
    // Before SetDefaults there is no director to ask, and saving is then allowed.
    EXPECT_TRUE(mGlobals.IsSaveGameEnabled()) << "no director";
    mGlobals.SetDefaults();
    CameraDirector* director = mGlobals.GetCameraDirector();
    ASSERT_NE(director, nullptr);
    ETavsCam camera;
    director->RegisterCurrentCamera(&camera, false);
    director->LetterBox(true);
    EXPECT_TRUE(mGlobals.IsSaveGameEnabled()) << "a letterbox alone";
    // Saving is refused only when the locked state and the letterbox come together. The letterbox
    // is already on, so this shot adds the lock, and further down the letterbox is taken away
    // while the lock stays.
    director->SetCameraInterp(nullptr, 0.0f, ICameraDirector::CamDirInterpBySpeed);
    director->Update();
    // Asserted first, so that the refusal below is known to come from a lock that really took
    // hold.
    ASSERT_TRUE(director->IsLockedState());
    EXPECT_FALSE(mGlobals.IsSaveGameEnabled());
    director->LetterBox(false);
    EXPECT_TRUE(mGlobals.IsSaveGameEnabled()) << "a locked shot without its letterbox";
    // The director belongs to the globals and lives on until TearDown, while the camera registered
    // with it is a local that ends here.
    director->Reset();
}

TEST_F(GlobalStages, NoControllerPressingStartMapsNobody)
{
    ASSERT_NE(_pCtrlMan, nullptr);
    // Player 0 is unmapped first, since a player who already has a controller gets that one back
    // without any button pressed.
    _pCtrlMan->UnmapPlayer(0);
    EXPECT_EQ(mGlobals.TryAutoMapPlayer(), -1);
    EXPECT_FALSE(_pCtrlMan->GetPlayerMapped(0));
    // Controller 2 goes to player 0. The answer is the controller's number, so 2 is told apart
    // from both the player's number and the -1 for nobody.
    _pCtrlMan->MapPlayerToController(2, 0);
    EXPECT_EQ(mGlobals.TryAutoMapPlayer(), 2) << "a mapped player keeps its controller";
    _pCtrlMan->UnmapPlayer(0);
}

} // namespace

namespace
{

// A lamp standing on a tile with a vase in its slot.
class GlobalZeroExtent : public regtest::Registry
{
protected:
    void SetUp() override
    {
        lamp = Add(regtest::kLamp);
        vase = Add(regtest::kVase);
        Stand(lamp, 3, 4);
        // The spec names the lamp as the object that holds the vase, so the lamp has to stand on
        // its tile before its location is read here.
        PlacementSpec slot(lamp->GetLocation(), 1, lamp, 1);
        vase->SetLocation(lamp->GetLocation());
        vase->Place(&slot);
    }

    cXObject* lamp = nullptr;
    cXObject* vase = nullptr;
    EGlobal globals;
};

TEST_F(GlobalZeroExtent, AnyObjectOnTheTileButTheOneAskedForCanOverrideItsExtent)
{
    struct Case
    {
        short vaseFlags;
        bool vaseOverrides;
        bool tileOverrides;
        bool tileOverridesForTheVase;
    };
    // Either of the bits 0x2 and 0x4 is enough for an override, alone or together; 0x1 and 0x8
    // have no effect. The last column stays false throughout, because with the vase left out only
    // the lamp is looked at.
    const Case cases[] = {
        {0, false, false, false}, {0x4, true, true, false},   {0x2, true, true, false},
        {0x6, true, true, false}, {0x1, false, false, false}, {0x8, false, false, false},
    };
    const CTilePt tile(3, 4, 1);
    for (const Case& c : cases)
    {
        vase->SetData(kFieldPlacementFlags, c.vaseFlags);
        EXPECT_EQ(globals.CheckForZeroExtentOverride(vase), c.vaseOverrides) << c.vaseFlags;
        // The lamp is asked about its own flags alone: the vase in its slot does not lend it the
        // override.
        EXPECT_FALSE(globals.CheckForZeroExtentOverride(lamp)) << c.vaseFlags;
        EXPECT_EQ(globals.CheckForZeroExtentOverride(tile, nullptr), c.tileOverrides) << c.vaseFlags;
        // The object passed in is skipped, so it cannot grant the override to itself when its own
        // tile is examined.
        EXPECT_EQ(globals.CheckForZeroExtentOverride(tile, vase), c.tileOverridesForTheVase) << c.vaseFlags;
    }
    // A null object and a tile with nothing on it both answer false.
    EXPECT_FALSE(globals.CheckForZeroExtentOverride(nullptr));
    EXPECT_FALSE(globals.CheckForZeroExtentOverride(CTilePt(9, 9, 1), nullptr)) << "an empty tile";
}

} // namespace

namespace
{

// The UI core's viewer as the intro requirements see it: the loads asked of it.
class LoadRecordingViewer : public GameVurViewer
{
public:
    // Records the movie's name and whether the caller waited, in order of the calls. What it
    // returns is up to the test: with ready set to false it plays a movie that never comes up.
    bool Load(const char* name, bool wait) override
    {
        loads.push_back(std::string(name) + (wait ? " waited on" : ""));
        return ready;
    }
    std::vector<std::string> loads;
    bool ready = true;
};

// Counts how often a viewer is asked for and hands out its own member each time. The viewer
// belongs to this host, so nobody else may delete it, and its address can be compared with the one
// the globals keep.
class CountingUIHost : public GameUIHost
{
public:
    GameVurViewer* CreateViewer() override
    {
        ++made;
        return &viewer;
    }
    LoadRecordingViewer viewer;
    int made = 0;
};

// The intro requirements on a disc whose UI movies do or do not hold the
// shell, with the UI core's host stood in for.
class IntroRequirements : public ResourceDisc, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // The parameter decides whether the shell is on the disc. The other case holds a movie of
        // another name, so the folder exists and only the shell is lacking.
        const char* movie = GetParam() ? "qlm7_root" : "another_movie";
        StartOn(tavsdisc::Disc{{tavsdisc::Folder{"flashes", {MakeResource("flashes", movie, "bytes")}}}, {}});
        Start(_flashman, "flashes");
        SetGameUIHost(&host);
        // Both flags are static and start on here, so finding them off afterwards shows that the
        // loading turned them off.
        EGlobal::SetUIDrawEnable(true);
        EGlobal::SetUIUpdateEnable(true);
    }
    void TearDown() override
    {
        // The host is a member of this fixture and must not stay registered after it. The flags
        // are turned on again for whichever test runs next.
        SetGameUIHost(nullptr);
        EGlobal::SetUIDrawEnable(true);
        EGlobal::SetUIUpdateEnable(true);
        ResourceDisc::TearDown();
    }

    CountingUIHost host;
    EGlobal globals;
};

TEST_P(IntroRequirements, MakeTheUIHostOnceAndLoadTheShellWhenTheDiscHasIt)
{
    const bool shell = GetParam();
    globals.LoadIntroRequirements(Languages::kEnglish);
    // The second call has to find the viewer already there: one viewer is made, and the shell is
    // loaded once and not twice.
    globals.LoadIntroRequirements(Languages::kEnglish);
    EXPECT_EQ(host.made, 1);
    EXPECT_EQ(&globals.GetVurViewer(), &host.viewer);
    EXPECT_EQ(host.viewer.loads, shell ? std::vector<std::string>{"qlm7_root waited on"} : std::vector<std::string>{});
    // The flow turns the UI on when its first screen shows.
    EXPECT_EQ(EGlobal::IsUIDrawEnabled(), !shell);
    // With the shell loaded, drawing and updating are both off until the flow turns them on.
    // Without it neither flag is touched and the UI stays on.
    EXPECT_EQ(EGlobal::IsUIUpdateEnabled(), !shell);
}

INSTANTIATE_TEST_SUITE_P(ShellOnTheDiscOrNot, IntroRequirements, testing::Bool());

using IntroRequirementsDeathTest = IntroRequirements;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why the fixture
// is given a second name.
TEST_P(IntroRequirementsDeathTest, StopTheGameWhenTheShellNeverSaysItIsReady)
{
    host.viewer.ready = false;
    // The call runs in a child process, so the stop does not end the test program. The text is
    // matched as a pattern against what the child writes to its error output.
    EXPECT_DEATH(globals.LoadIntroRequirements(Languages::kEnglish), "the UI movie \"qlm7_root\" never became ready");
}

// Only the case with the shell on the disc: without it nothing is loaded, so there is nothing to
// wait for and the game does not stop.
INSTANTIATE_TEST_SUITE_P(ShellOnTheDisc, IntroRequirementsDeathTest, testing::Values(true));

} // namespace
