// The HUD object and its 2-D layer against the recording host and a game of
// plain fields: the start-up pause, the speed the button and the tav's rest
// ask for, the overlay's fade, the cancel, the HUD modes, the clock, the
// random fire, the arbiter it makes and the trees' way to it.
#include "ui/screens/system/hud/HUDTarget.h"
#include "ui/screens/system/hud/H2DTarget.h"

#include "game/GameDataServices.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/hud/FakeHUDGame.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using hudtest::FakeArbiter;
using hudtest::FakeHUDGame;
using Lines = std::vector<std::string>;

// Builds a HUDTarget, which brings its 2-D layer and an arbiter from the installed factory, and
// steps them one update at a time against the fake game. Tests set the fake's fields or write
// movie variables, call Update, then compare the fake's records with the calls the host received.
// The layer needs two updates before its speed controls run: the first pauses the game and the
// second releases it. The pointer here only borrows the arbiter, so it is good no longer than the
// HUD that took it.
FakeArbiter* sArbiter = nullptr;

std::unique_ptr<InGameTarget> MakeFakeArbiter()
{
    auto arbiter = std::make_unique<FakeArbiter>();
    // Taken before the ownership leaves with the return; it is the tests' only way to the fake
    // behind the interface.
    sArbiter = arbiter.get();
    return arbiter;
}

// Gives an empty string for null. Each unit is cut to a char, which suits the plain ASCII texts
// compared here.
std::string Narrow(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// Installs the game and the arbiter factory, but leaves the HUD to Make, so a test can set the
// game up first.
class HUD : public testing::Test
{
protected:
    HUD()
    {
        // The UIDB is set up once and stays for later tests, so values written by one test can
        // still be there in the next.
        if (!UIDB::IsInitialized())
            UIDB::UIDBInit();
        SetHUDServices(&game);
        SetInGameTargetFactory(MakeFakeArbiter);
    }
    ~HUD() override
    {
        // Goes first because the layer may still owe the game a pause, which it gives back through
        // the services cleared below.
        hud.reset();
        SetInGameTargetFactory(nullptr);
        sArbiter = nullptr;
        SetHUDServices(nullptr);
    }
    // A HUD already held would be destroyed only after the new one was built, so tests reset it
    // before calling this again.
    void Make() { hud = std::make_unique<HUDTarget>(); }
    // Needs a HUD from Make; the pointer is not checked.
    H2DTarget& Layer() { return *hud->GetH2D(); }
    // The two start-up frames of the layer.
    void StartUp()
    {
        Layer().Update();
        Layer().Update();
    }
    // Returns the movie calls and empties the whole record, so each use covers only what happened
    // since the last one. A second use right after gives an empty list.
    Lines Calls()
    {
        Lines calls = host.Calls("call");
        host.calls.clear();
        return calls;
    }
    // Drains the sounds in the same way.
    Lines Sounds()
    {
        Lines sounds = game.sounds;
        game.sounds.clear();
        return sounds;
    }

    RecordingUIHost host;
    UIRouter router;
    FakeHUDGame game;
    std::unique_ptr<HUDTarget> hud;
};

TEST_F(HUD, TheFirstFramePausesTheGameOnceThenTheSpeedControlsRun)
{
    Make();
    Layer().Update();
    EXPECT_EQ(game.pauses, 1);
    EXPECT_FALSE(Layer().AreSpeedControlsEnabled());
    Layer().Update();
    EXPECT_EQ(game.pauses, 0);
    EXPECT_TRUE(Layer().AreSpeedControlsEnabled());
    for (int i = 0; i < 10; ++i)
        Layer().Update();
    // The balance alone could hide a pause and release in later frames, so the requests are
    // counted as well.
    EXPECT_EQ(game.pauseRequests, 1) << "no frame after the first pauses";
    EXPECT_EQ(game.pauses, 0);
}

TEST_F(HUD, ALayerGoneBeforeItsSecondFrameGivesItsPauseBack)
{
    Make();
    Layer().Update();
    ASSERT_EQ(game.pauses, 1);
    hud.reset();
    // The second update would have released the pause; without it the destructor has to, or the
    // game would stay paused.
    EXPECT_EQ(game.pauses, 0);
    Make();
    StartUp();
    hud.reset();
    // A second release would bring the balance to -1.
    EXPECT_EQ(game.pauses, 0) << "a released pause is not released twice";
}

// One frame of the speed controls after the start-up, from one state to
// the next.
struct SpeedRow
{
    const char* name;
    bool held;
    bool resting;
    bool kiteSurfing;
    bool fastForwardEnabled;
    // Set as a pause from elsewhere, apart from the one the layer makes at start-up.
    bool paused;
    // The expected speed: 0 is normal and -2 is fast.
    int speed;
    Lines sounds;
};

class Speed : public HUD, public testing::WithParamInterface<SpeedRow>
{
};

TEST_P(Speed, FromNormal)
{
    const SpeedRow& row = GetParam();
    Make();
    StartUp();
    // One settled frame, then the sounds are drained, so the row sees only what its own change
    // causes.
    Layer().Update();
    Sounds();
    game.held = row.held;
    game.resting = row.resting;
    game.kiteSurfing = row.kiteSurfing;
    game.fastForwardEnabled = row.fastForwardEnabled;
    game.pausedElsewhere = row.paused;
    Layer().Update();
    // What the layer asks for and what the game runs at are checked apart, as either could be left
    // behind.
    EXPECT_EQ(Layer().GetRequestedSpeed(), row.speed);
    EXPECT_EQ(game.speed, row.speed);
    EXPECT_EQ(Sounds(), row.sounds);
}

// Kite-surfing overrides both the button and the tav's rest, so each gets a row. The row names
// become test names and have to stay plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    HUD, Speed,
    testing::Values(SpeedRow{"ButtonHeld", true, false, false, true, false, -2, {"UI_SPEED_1_TO_2"}},
                    SpeedRow{"Nothing", false, false, false, true, false, 0, {}},
                    SpeedRow{"Sleeping", false, true, false, true, false, -2, {"UI_SPEED_1_TO_2"}},
                    SpeedRow{"KiteSurfingHeld", true, false, true, true, false, 0, {}},
                    SpeedRow{"KiteSurfingAsleep", false, true, true, true, false, 0, {}},
                    SpeedRow{"FastForwardDisabled", true, false, false, false, false, 0, {}},
                    SpeedRow{"Paused", true, false, false, true, true, 0, {}}),
    [](const testing::TestParamInfo<SpeedRow>& row) { return std::string(row.param.name); });

TEST_F(HUD, ReleasingTheButtonReturnsToNormalAndASleepingTavStaysFast)
{
    Make();
    StartUp();
    game.held = true;
    Layer().Update();
    EXPECT_EQ(Sounds(), Lines{"UI_SPEED_1_TO_2"});
    game.held = false;
    Layer().Update();
    EXPECT_EQ(game.speed, 0);
    EXPECT_EQ(Sounds(), Lines{"UI_SPEED_2_TO_1"});

    game.resting = true;
    game.held = true;
    Layer().Update();
    // The rest and the button both ask for -2 in the same frame, yet the change is heard once.
    EXPECT_EQ(Sounds(), Lines{"UI_SPEED_1_TO_2"});
    game.held = false;
    Layer().Update();
    // With the button up the rest still asks for -2, so the speed does not change and there is no
    // sound.
    EXPECT_EQ(game.speed, -2) << "the tav's rest keeps the game fast";
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(HUD, ASpeedSetElsewhereIsPutBackUnlessItPausesTheGame)
{
    Make();
    StartUp();
    // Written straight into the field, as some other part of the game would. -3 is replaced by the
    // requested 0, while -4 counts as a pause and is left alone.
    game.speed = -3;
    Layer().Update();
    EXPECT_EQ(game.speed, 0);
    game.speed = -4;
    Layer().Update();
    EXPECT_EQ(game.speed, -4);
}

TEST_F(HUD, TheSpeedShownGoesToTheLiveModeScreenWhenItChanges)
{
    Make();
    ASSERT_NE(sArbiter, nullptr);
    StartUp();
    game.held = true;
    Layer().Update();
    // The second held frame changes nothing and must not send another 1, hence the list {1, 0}.
    Layer().Update();
    game.held = false;
    Layer().Update();
    EXPECT_EQ(sArbiter->live->shown, (std::vector<int>{1, 0}));
    EXPECT_EQ(Layer().GetDisplayedSpeedState(), 0u);
}

TEST_F(HUD, SmallPointerMovesFadeTheOverlayAfter150FramesAndALargeMoveRestoresIt)
{
    Make();
    Calls();
    Layer().Update();
    EXPECT_EQ(Calls(), Lines{"call hudShowButtons (root) 0"});
    // Small moves, never 140 pixels from where the pointer came to rest.
    int frame = 0;
    // Switches between 0.05 and 0 on each frame: the pointer moves all the time, but too little to
    // count as a real move.
    auto jiggle = [&] {
        game.pointerX = ++frame % 2 ? 0.05f : 0.0f;
        Layer().Update();
    };
    // The limit of 400 frames ends the loop if the count does not get there; the assertion below
    // then fails.
    while (Layer().GetStillFrames() < 150 && frame < 400)
        jiggle();
    ASSERT_EQ(Layer().GetStillFrames(), 150);
    EXPECT_EQ(Layer().GetOverlayAlpha(), 100) << "150 resting frames are not yet more than 150";
    EXPECT_TRUE(Calls().empty());
    // The 151st still frame is the first past the limit and takes the alpha from 100 to 99.
    jiggle();
    EXPECT_EQ(Layer().GetOverlayAlpha(), 99);
    EXPECT_EQ(Calls(), (Lines{"call hudSetAlpha (root) 1 99", "call rspSetAlpha (root) 1 99"}));
    // More frames than the 99 steps left, so the alpha has to stop at 0.
    for (int i = 0; i < 120; ++i)
        jiggle();
    EXPECT_EQ(Layer().GetOverlayAlpha(), 0) << "one step a frame, and never below 0";
    Calls();
    // A jump from near 0 to 0.9 is a real move: the alpha returns to 100 in one frame, without
    // fading in.
    game.pointerX = 0.9f;
    Layer().Update();
    EXPECT_EQ(Layer().GetOverlayAlpha(), 100);
    EXPECT_EQ(Layer().GetStillFrames(), 0);
    EXPECT_EQ(Calls(), (Lines{"call hudSetAlpha (root) 1 100", "call rspSetAlpha (root) 1 100"}));

    game.pointerX = 1.5f;
    Layer().Update();
    // At 1.5 the pointer has left the screen's range, so the buttons are hidden. The alpha is at
    // 100 already, so no alpha call is sent.
    EXPECT_EQ(Calls(), Lines{"call hudHideButtons (root) 0"});
}

TEST_F(HUD, APointerOverATabHoldsTheOverlayAndRumblesBelowTabThree)
{
    Make();
    router.SetVariable("HUD_SetCurrTab", "1");
    EXPECT_EQ(game.rumbles, 1);
    EXPECT_TRUE(Layer().IsCursorOverSuperHud());
    router.SetVariable("HUD_SetCurrTab", "3");
    // Still 1 from the first tab: tab 3 is stored as the current one, but does not rumble.
    EXPECT_EQ(game.rumbles, 1);
    EXPECT_EQ(Layer().GetCurrentTab(), 3);
    router.SetVariable("HUD_SetNoTab", "");
    EXPECT_FALSE(Layer().IsCursorOverSuperHud());
    EXPECT_EQ(Layer().GetCurrentTab(), H2DTarget::kNoTab);
}

TEST_F(HUD, ACancelReachesTheTavOnlyWhenTheArbiterAndTheMenuAllowIt)
{
    Make();
    StartUp();
    // The write only notes the request; the next update carries it out.
    router.SetVariable("H2D_CANCEL", "");
    Layer().Update();
    EXPECT_EQ(game.cancels, 1);
    // One question to the arbiter, for action 30, before the tav is told.
    EXPECT_EQ(sArbiter->asked, std::vector<int>{30});
    EXPECT_EQ(Sounds(), Lines{"UI_BACK"});
    EXPECT_EQ(game.menuCloses, 1);

    game.cancelSucceeds = false;
    router.SetVariable("H2D_CANCEL", "");
    Layer().Update();
    // The attempt is still made, which brings the cancels to 2, and its failure goes to the
    // simulator.
    EXPECT_EQ(game.cancelNotices, 1) << "nothing cancelled: the simulator hears of it";

    sArbiter->menu->hiddenLongEnough = false;
    router.SetVariable("H2D_CANCEL", "");
    Layer().Update();
    sArbiter->menu->hiddenLongEnough = true;
    // The menu would allow a cancel by now. The count staying at 2 shows that the refused frame
    // used the request up.
    Layer().Update();
    EXPECT_EQ(game.cancels, 2) << "a refused cancel is dropped, not kept for later";
}

TEST_F(HUD, TheLayerAnswersTheMovie)
{
    Make();
    MovieSide movie{router};
    EXPECT_EQ(movie.Read("H2D_exists"), "loaded");
    EXPECT_EQ(movie.Read("H2D_MaxHoverItems"), "4");
    EXPECT_EQ(movie.Read("H2D_IsWideScreen"), "0");
}

TEST_F(HUD, ModeRequestsReachTheMovieOnlyWhenTheyChangeSomething)
{
    Make();
    Calls();
    // Mode 0 stores its sub-mode and extra as 0 whatever is passed, so the 5 and the 9 are lost.
    EXPECT_EQ(hud->RequestHUD(0, 5, 9), 1);
    EXPECT_EQ(hud->GetHUDSubMode(), 0);
    EXPECT_EQ(hud->GetHUDExtra(), 0);
    EXPECT_EQ(Calls(), Lines{"call setHUDMode (root) 2 0 0"});
    hud->RequestHUD(0, 5, 9);
    EXPECT_EQ(Calls(), Lines{"call setHUDMode (root) 2 0 0"}) << "the stored sub-mode is 0, not 5";
    // Now mode and sub-mode both match what is stored, and the 9 does not count as a change in
    // mode 0.
    hud->RequestHUD(0, 0, 9);
    EXPECT_TRUE(Calls().empty());
    hud->RequestHUD(2, 3, 7);
    // The call carries the extra 7 and then the mode 2; the sub-mode 3 is kept by the HUD and does
    // not appear in it.
    EXPECT_EQ(Calls(), Lines{"call setHUDMode (root) 2 7 2"});
    EXPECT_EQ(hud->GetHUDSubMode(), 3);
    hud->ManageHUD(4, 2, 0);
    EXPECT_EQ(Calls(), Lines{"call setHUDMode (root) 2 0 0"});
}

TEST_F(HUD, TheClockIsTwelveHourWithItsMeridian)
{
    struct Row
    {
        short hour;
        int hours;
        const char* meridian;
    };
    Make();
    // The rows cover both sides of each turn: hour 0 reads 12 am, 12 reads 12 pm and 13 reads 1
    // pm.
    for (const Row& row : {Row{0, 12, "am"}, Row{11, 11, "am"}, Row{12, 12, "pm"}, Row{13, 1, "pm"}, Row{23, 11, "pm"}})
    {
        // Global 0 holds the hour and global 5 the minutes.
        game.globals[0] = row.hour;
        game.globals[5] = 42;
        hud->UpdateClock();
        EXPECT_EQ(UIDB::UIDBGetInt("hours"), row.hours) << row.hour;
        EXPECT_EQ(UIDB::UIDBGetInt("hours24"), row.hour);
        EXPECT_EQ(UIDB::UIDBGetInt("mins"), 42);
        EXPECT_EQ(Narrow(UIDB::UIDBGetString("meridian")), row.meridian) << row.hour;
    }
}

TEST_F(HUD, TheClockIsRefreshedEveryThirtyFrames)
{
    game.globals[0] = 7;
    Make();
    // Changed after the HUD was made, so reading 8 below proves that the update itself refreshed
    // the clock.
    game.globals[0] = 8;
    hud->Update();
    EXPECT_EQ(UIDB::UIDBGetInt("hours24"), 8) << "the first update refreshes it";
    game.globals[0] = 9;
    // 29 updates after a refresh still show the old hour; the thirtieth brings the 9.
    for (int i = 0; i < 29; ++i)
        hud->Update();
    EXPECT_EQ(UIDB::UIDBGetInt("hours24"), 8);
    hud->Update();
    EXPECT_EQ(UIDB::UIDBGetInt("hours24"), 9);
}

TEST_F(HUD, TheTutorialStageLocksShowingTheHUDUntilTheFirstUpdate)
{
    Make();
    // The locks ease with the stage: 0x19 at stage 0 or below, 0x10 at 6 and none at 7.
    EXPECT_EQ(HUDTarget::GetTutorialLocks(0), 0x19u);
    EXPECT_EQ(HUDTarget::GetTutorialLocks(-1), 0x19u);
    EXPECT_EQ(HUDTarget::GetTutorialLocks(6), 0x10u);
    EXPECT_EQ(HUDTarget::GetTutorialLocks(7), 0u);
    Calls();
    // The HUD starts at a locked stage, so this request sends nothing. The first update moves the
    // stage to 10, past the last lock.
    hud->ShowHUD();
    EXPECT_TRUE(Calls().empty());
    hud->Update();
    EXPECT_EQ(hud->GetTutorialStage(), 10);
    hud->ShowHUD();
    EXPECT_EQ(Calls(), Lines{"call showHud (root) 0"});
    // The movie reports its state first; the hide call below is checked from that state.
    router.SetVariable("HUD_state", "2");
    hud->HideHUD();
    EXPECT_EQ(Calls(), Lines{"call hideHud (root) 0"});
}

TEST_F(HUD, MotiveCurvesNeedASubMode)
{
    Make();
    EXPECT_FALSE(hud->ApplyMotiveCurveArray(0x1234, 3));
    EXPECT_EQ(hud->GetMotiveCurves(), nullptr);
    // Sub-mode 2 is what lets the curves in.
    hud->RequestHUD(1, 2, 0);
    EXPECT_TRUE(hud->ApplyMotiveCurveArray(0x1234, 3));
    ASSERT_NE(hud->GetMotiveCurves(), nullptr);
    EXPECT_EQ(hud->GetMotiveCurves()->GetCount(), 4);
    const MotiveCurveSet* kept = hud->GetMotiveCurves();
    // Mode 0 brings the sub-mode back to 0, so the next table is refused and the pointer must stay
    // the same.
    hud->RequestHUD(0, 0, 0);
    EXPECT_FALSE(hud->ApplyMotiveCurveArray(0x1234, 3));
    EXPECT_EQ(hud->GetMotiveCurves(), kept) << "the old table stays";
}

TEST_F(HUD, TheRandomFireDrawsForBurnableObjectsThatAreNotPersons)
{
    Make();
    int kinds = 0;
    // The addresses serve only as identities to compare; nothing in the fake reads through them.
    game.fireKind = reinterpret_cast<ObjSelector*>(&kinds);
    int objects[4] = {};
    auto* person = reinterpret_cast<cXObject*>(&objects[0]);
    auto* sofa = reinterpret_cast<cXObject*>(&objects[1]);
    auto* stone = reinterpret_cast<cXObject*>(&objects[2]);
    auto* bed = reinterpret_cast<cXObject*>(&objects[3]);
    // The first flag marks a person and the second says whether the object can burn.
    game.lot = {{person, true, true}, {sofa, false, true}, {stone, false, false}, {bed, false, true}};

    // The draws go to sofa, stone and bed in turn. 15 just loses for the sofa, 2 would win but the
    // stone cannot burn, and 40 loses for the bed.
    game.rolls = {15, 2, 40};
    EXPECT_FALSE(hud->StartFire()) << "every burnable loses its draw; the stone cannot burn";
    EXPECT_EQ(game.draws, 3) << "no draw for the person";
    EXPECT_TRUE(game.fires.empty());
    EXPECT_EQ(game.fireGuid, HUDTarget::kFireGUID);

    // The sofa draws 50, the stone 99 and the bed 14, which is just low enough to win.
    game.rolls = {50, 99, 14};
    EXPECT_TRUE(hud->StartFire());
    EXPECT_EQ(game.fires, std::vector<cXObject*>{bed});

    game.fireKind = nullptr;
    EXPECT_FALSE(hud->StartFire()) << "no fire object, no fire";
}

TEST_F(HUD, TheFlowStartsTheFireTheLayerAskedForOnce)
{
    Make();
    EXPECT_FALSE(hud->TakeFireRequest());
    // Taking the request also clears the layer's flag, so one request starts one fire.
    Layer().SetStartFire(true);
    EXPECT_TRUE(hud->TakeFireRequest());
    EXPECT_FALSE(Layer().GetStartFire());
    EXPECT_FALSE(hud->TakeFireRequest());
}

TEST_F(HUD, TheHUDMakesTheArbiterAndTheLayerAndTakesThemAway)
{
    Make();
    ASSERT_NE(sArbiter, nullptr);
    EXPECT_EQ(_gd.GetInGameTarget(), sArbiter);
    EXPECT_EQ(_gd.GetH2DTarget(), hud->GetH2D());
    EXPECT_EQ(_gd.GetHUDTarget(), hud.get());
    EXPECT_EQ(game.attached, (std::vector<bool>{true, true})) << "the layer and the HUD attach the tav";
    EXPECT_TRUE(hud->IsMenuAvailable());
    sArbiter->menu->available = false;
    EXPECT_FALSE(hud->IsMenuAvailable());
    hud.reset();
    // The globals only borrow these objects, so they have to be null again once the HUD is gone.
    EXPECT_EQ(_gd.GetInGameTarget(), nullptr);
    EXPECT_EQ(_gd.GetH2DTarget(), nullptr);
    EXPECT_EQ(_gd.GetHUDTarget(), nullptr);

    SetInGameTargetFactory(nullptr);
    // The arbiter it pointed to went with the HUD.
    sArbiter = nullptr;
    Make();
    EXPECT_EQ(_gd.GetInGameTarget(), nullptr) << "no factory, no arbiter";
    EXPECT_FALSE(hud->IsMenuAvailable());
    // The start-up frames are run first, so the cancel fails for want of an arbiter and not
    // because the layer is still starting.
    StartUp();
    router.SetVariable("H2D_CANCEL", "");
    Layer().Update();
    EXPECT_EQ(game.cancels, 0) << "without an arbiter a cancel does nothing";
}

TEST_F(HUD, ClearingTheActionMenuClosesTheArbitersMenuOnlyWhileTheLayerIsUp)
{
    EXPECT_FALSE(UISimulatorSupport::ClearActionMenu()) << "no layer, no arbiter";
    Make();
    // A second owner, so the count can still be read after the arbiter has dropped the menu and
    // the HUD is gone.
    const std::shared_ptr<hudtest::FakePieMenu> menu = sArbiter->menu;
    EXPECT_TRUE(UISimulatorSupport::ClearActionMenu());
    EXPECT_EQ(menu->closes, 1);
    sArbiter->menu.reset();
    EXPECT_FALSE(UISimulatorSupport::ClearActionMenu()) << "the arbiter holds no menu";
    hud.reset();
    EXPECT_FALSE(UISimulatorSupport::ClearActionMenu());
    // Neither refused request touched the menu, so the single close still stands.
    EXPECT_EQ(menu->closes, 1);
}

TEST_F(HUD, TheHUDAnswersTheMovie)
{
    Make();
    MovieSide movie{router};
    EXPECT_EQ(movie.Read("HUD_exists"), "loaded");
    EXPECT_EQ(movie.Read("HUD_hidden"), "0");
    game.liveShowing = false;
    // Worked out on each read, so the change shows without an update.
    EXPECT_EQ(movie.Read("HUD_hidden"), "1");
    EXPECT_EQ(movie.Read("HUD_tutorial"), "0");
    EXPECT_EQ(movie.Read("HUD_quit_requested"), "0");
    EXPECT_EQ(movie.Read("HUD_modeless_has_continue"), "0");
    movie.Write("HUD_pause", "");
    // No layer update has run, so this pause comes from the movie's write alone.
    EXPECT_EQ(game.pauses, 1);
}

TEST_F(HUD, ATreesRequestThroughTheScreenServicesReachesTheLotsHUD)
{
    InstallHUD();
    GameScreenServices screens;
    EXPECT_EQ(screens.GetHUD(), nullptr) << "no lot, no HUD";
    // This HUD belongs to the game data services and not to the fixture, so the test has to
    // release it itself.
    GetGameDataServices().hud = MakeLevelHUDScreen();
    ASSERT_NE(screens.GetHUD(), nullptr);
    Calls();
    EXPECT_EQ(screens.GetHUD()->RequestHUD(3, 1, 0), 1);
    EXPECT_EQ(Calls(), Lines{"call setHUDMode (root) 2 0 3"});
    // Released while the fake game is still installed, since the fixture's destructor knows
    // nothing of this HUD.
    GetGameDataServices().hud.reset();
    EXPECT_EQ(screens.GetHUD(), nullptr);
    // Cleared so that the maker does not carry over into later tests.
    SetLevelHUDScreenMaker(nullptr);
}

} // namespace
