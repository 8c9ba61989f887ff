/*
 * Checks the game data object alone and through the service interface that the rest of the game
 * calls. Most tests build their own GameData and drive one behaviour step by step, since each
 * answer depends on the calls before it. The tests that install the services work on the global
 * _gd instead, so they withdraw it and clear what they wrote before they end. Stage timing, flow
 * requests, the drive status, the controller pads and the current town are shared state too, so
 * tests set them up first, and several put them back afterwards.
 */
#include "ui/core/screens/GameData.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "game/GameDataServices.h"
#include "game/flow/StateMachineFlow.h"
#include "game/save/EFamilyConstructData.h"
#include "game/standins/GameFrontEnd.h"
#include "platform/dvd/DVD.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The UI store for one test, gone after it unless it was there before.
struct HeldStore
{
    // Read before the body runs, so it records the state from before this object touched the
    // store.
    HeldStore() : wasThere(UIDB::IsInitialized())
    {
        if (!wasThere)
            UIDB::UIDBInit();
    }
    ~HeldStore()
    {
        if (!wasThere)
            UIDB::UIDBShutdown();
    }
    // True when someone else opened the store. The destructor then leaves it open, because only
    // the holder that opened it may close it.
    bool wasThere;
};

TEST(GameData, ThePlayersPieMenuIsTheOneBuilder)
{
    // Compares addresses, so a second builder with equal contents would fail.
    EXPECT_EQ(GameData::GetPlayerPiMenu(), &FlashPiMenu::Instance());
}

TEST(GameData, OnlyPlayersZeroAndOneBuildAndTheChangeAnswersTheOneBefore)
{
    struct Step
    {
        int player;
        int answered;
        int stored;
    };
    // One object runs through all rows, so the order matters: each answer is the value stored by
    // the row before, starting from -1. Setting 0 while 1 is stored answers 1. Setting -3 then
    // answers 0 and stores -1, as every number other than 0 and 1 does here.
    const std::vector<Step> steps = {{2, -1, -1}, {1, -1, 1}, {0, 1, 0}, {-3, 0, -1}, {1, -1, 1}, {2, 1, -1}};
    GameData data;
    EXPECT_EQ(data.GetBuildBuyPlayer(), -1);
    for (const Step& s : steps)
    {
        EXPECT_EQ(data.SetBuildBuyPlayer(s.player), s.answered) << s.player;
        EXPECT_EQ(data.GetBuildBuyPlayer(), s.stored) << s.player;
    }
}

TEST(GameData, TheLegalNoticeRisesAFifteenthAStepAndIsInOnTheFifteenth)
{
    GameData data;
    // With no fade started an update has nothing to finish and answers false.
    EXPECT_FALSE(data.CopyrightUpdate(0.1f));
    data.CopyrightFadeIn();
    // Fourteen updates answer false while the alpha climbs evenly: after step 3 it is 3 / 15 =
    // 0.2. The tolerance takes up the rounding of repeated additions.
    for (int step = 1; step < 15; ++step)
    {
        EXPECT_FALSE(data.CopyrightUpdate(0.1f)) << step;
        EXPECT_NEAR(data.GetCopyrightAlpha(), step / 15.0f, 1e-5f) << step;
    }
    // True marks the one update that completes the fade, not the state of being faded in. The next
    // update answers false again although the alpha stays at 1.
    EXPECT_TRUE(data.CopyrightUpdate(0.1f));
    EXPECT_TRUE(data.CopyrightIsFadedIn());
    EXPECT_FLOAT_EQ(data.GetCopyrightAlpha(), 1.0f);
    EXPECT_FALSE(data.CopyrightUpdate(0.1f));
    EXPECT_FLOAT_EQ(data.GetCopyrightAlpha(), 1.0f);
    EXPECT_FALSE(data.CopyrightUpLongEnough());

    // Out at half the rate: about thirty steps of a thirtieth.
    data.CopyrightFadeOut();
    EXPECT_TRUE(data.CopyrightIsFadeOut());
    EXPECT_FALSE(data.CopyrightIsFadedIn());
    // Starts at 1 because the update that ends the loop is not counted inside it. The limit of 40
    // ends the loop if the fade never finishes, and the upper bound below then fails.
    int steps = 1;
    while (!data.CopyrightUpdate(0.1f) && steps < 40)
        ++steps;
    // Thirty subtractions of a rounded thirtieth may leave a tiny rest above zero, which costs one
    // more update.
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
    EXPECT_TRUE(data.CopyrightIsFadedOut());
    EXPECT_EQ(data.GetCopyrightAlpha(), 0.0f);
    // The faded-out state is a flag as well, so it has to be gone along with the fading ones.
    data.CopyrightKill();
    EXPECT_EQ(data.GetCopyrightFlags(), 0u);
}

TEST(GameData, ADriveThatCannotBeReadStopsTheUIsUpdateAndDraw)
{
    struct Case
    {
        std::int32_t status;
        bool runs;
    };
    // Only the first four states hold the UI back. A busy drive, a closed cover, a stopped motor
    // and even a fatal error let it go on.
    const std::vector<Case> cases = {
        {DVD_STATE_NO_DISK, false},      {DVD_STATE_COVER_OPEN, false}, {DVD_STATE_WRONG_DISK, false},
        {DVD_STATE_RETRY, false},        {DVD_STATE_BUSY, true},        {DVD_STATE_COVER_CLOSED, true},
        {DVD_STATE_MOTOR_STOPPED, true}, {DVD_STATE_FATAL_ERROR, true},
    };
    GameData data;
    for (const Case& c : cases)
    {
        DVDHostSetDriveStatus(c.status, false);
        EXPECT_EQ(data.SystemPreUpdate(), c.runs) << c.status;
        EXPECT_EQ(data.SystemPreDraw(nullptr), c.runs) << c.status;
    }
    // The drive status lives outside the object and outlasts this test, so it is left at a value
    // that lets the UI run.
    DVDHostSetDriveStatus(DVD_STATE_END, false);
    EXPECT_TRUE(data.SystemPreUpdate());
}

// The using declaration makes the setter public, so a test can put a pad into a chosen connection
// state.
struct Pad : EController
{
    using EController::SetStatusFlags;
};

// Player one's controller on pad 0, a second pad beside it.
class LostController : public ::testing::Test
{
protected:
    // Puts the fixture's own manager and pads behind the global pointers and remembers the old
    // ones. Both pads start connected, valid and ready, so a test begins with no controller lost.
    void SetUp() override
    {
        mSavedManager = _pCtrlMan;
        _pCtrlMan = &controllers;
        for (int i = 0; i < 2; ++i)
        {
            mSaved[i] = EControllerManager::_ctrlPads[i];
            EControllerManager::_ctrlPads[i] = &pads[i];
            pads[i].ResetControllerData(true);
            pads[i].SetStatusFlags(kCtrlConnected | kCtrlValid | kCtrlReady);
        }
        controllers.MapPlayerToController(0, 0);
    }
    // The globals point at members of this fixture, so they must be put back before it is
    // destroyed, or they would dangle.
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            EControllerManager::_ctrlPads[i] = mSaved[i];
        _pCtrlMan = mSavedManager;
    }
    // Resets the pad first so that no earlier stick position carries over, then feeds one new x
    // value and lets the pad process it. An x of 0 therefore leaves the pad at rest.
    void Move(int pad, float x)
    {
        pads[pad].ResetControllerData(true);
        pads[pad].UpdateStickData(0, 0, x);
        pads[pad].Update();
    }

    EControllerManager controllers;
    Pad pads[2];
    EController* mSaved[2] = {};
    EControllerManager* mSavedManager = nullptr;
    GameData data;
};

TEST_F(LostController, PlayerOnesControllerIsLostUntilAnyControllerIsUsed)
{
    data.SystemPreUpdate();
    EXPECT_FALSE(data.IsControllerLost());

    // Connected but not ready is as good as gone.
    pads[0].SetStatusFlags(kCtrlConnected | kCtrlValid);
    // Updated twice: the loss has to hold as long as nothing is used, not just show for one
    // update.
    data.SystemPreUpdate();
    EXPECT_TRUE(data.IsControllerLost());
    data.SystemPreUpdate();
    EXPECT_TRUE(data.IsControllerLost());

    // Pad 1 belongs to no player, yet using it is enough to clear the loss while pad 0 is still
    // not ready.
    Move(1, 0.5f);
    data.SystemPreUpdate();
    EXPECT_FALSE(data.IsControllerLost());

    // Use only holds the loss off while it lasts. With pad 1 at rest and pad 0 still not ready,
    // the next update reports it again.
    Move(1, 0.0f);
    data.SystemPreUpdate();
    EXPECT_TRUE(data.IsControllerLost());
    // Without a controller mapped there is nothing to lose.
    controllers.UnmapPlayer(0);
    data.SystemPreUpdate();
    EXPECT_FALSE(data.IsControllerLost());
}

TEST(GameData, TheStagesShareTheExpectedTimeAndShareAlikeWithoutAny)
{
    struct Case
    {
        const char* name;
        std::vector<float> expected;
        std::vector<float> shares;
        std::vector<float> inverses;
    };
    // A share is the stage's time over the sum: 1 and 3 add up to 4, giving 0.25 and 0.75. The
    // inverse is one over the time, but 1 for a stage of zero, which avoids a division by zero.
    // When the sum itself is zero, four stages get a quarter each.
    const std::vector<Case> cases = {
        {"weighed", {1.0f, 3.0f}, {0.25f, 0.75f}, {1.0f, 1.0f / 3.0f}},
        {"one free stage", {0.0f, 2.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}},
        {"all zero", {0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f, 0.25f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameData::StageInitTiming(c.expected.data(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(GameData::s_iStageCntMax, static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.shares.size(); ++i)
        {
            EXPECT_FLOAT_EQ(GameData::s_fStageDelta[i], c.shares[i]) << i;
            EXPECT_FLOAT_EQ(GameData::s_fStageDeltaRecip[i], c.inverses[i]) << i;
            EXPECT_EQ(GameData::s_fStageDeltaActual[i], 0.0f) << i;
        }
        // The entry just past the last stage holds the neutral values, a share of 0 and an inverse
        // of 1.
        EXPECT_EQ(GameData::s_fStageDelta[c.shares.size()], 0.0f);
        EXPECT_EQ(GameData::s_fStageDeltaRecip[c.shares.size()], 1.0f);
    }

    // Eighty stages keep the first 64, and a stage past them is ignored.
    const std::vector<float> many(80, 1.0f);
    // The sum runs over the kept stages only, so each share is 1/64 and not 1/80.
    GameData::StageInitTiming(many.data(), 80);
    EXPECT_EQ(GameData::s_iStageCntMax, GameData::kMaxStages);
    EXPECT_FLOAT_EQ(GameData::s_fStageDelta[63], 1.0f / 64.0f);
    GameData::StageStartFrame();
    GameData::StageEndFrame("past", 65, 66);
    EXPECT_EQ(GameData::s_iStage, 0);
    // The last argument becomes the current stage. Stage 63 is the last one in range, and its
    // successor 64 is still stored.
    GameData::StageEndFrame("next", 0, 1);
    EXPECT_EQ(GameData::s_iStage, 1);
    GameData::StageEndFrame("last", 63, 64);
    EXPECT_EQ(GameData::s_iStage, 64);
}

TEST(GameData, TheUIModesPostTheirFlowRequestsAndTheInventoryModeItsLot)
{
    // The inventory modes write into the UI store, so it has to exist before they are called.
    HeldStore store;
    StateMachineFlow::ResetFlowRequest();
    GameData data;
    struct Case
    {
        int kind;
        int request;
    };
    // Kinds 2 and 5 have requests of their own, while 1, 3 and 4 share request 22.
    for (const Case& c : std::vector<Case>{{2, 11}, {5, 12}, {3, 22}, {4, 22}, {1, 22}})
    {
        EXPECT_TRUE(data.CustomUiMode(c.kind)) << c.kind;
        EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), c.request) << c.kind;
    }
    StateMachineFlow::ResetFlowRequest();

    // -1 and 14 are refused, while 13, right below the upper one, is accepted further down.
    EXPECT_FALSE(data.GotoXamMode(-1, 3, 0));
    EXPECT_FALSE(data.GotoXamMode(14, 3, 0));
    EXPECT_TRUE(data.GotoXamMode(11, 42, 0));
    EXPECT_EQ(UIDB::UIDBGetInt("INV_Mode"), 1);
    EXPECT_EQ(UIDB::UIDBGetInt("INV_LotNumber"), 42);
    // Mode 13 only switches INV_Mode to 0. The 7 passed with it is not stored, so the lot stays 42
    // from the call before.
    EXPECT_TRUE(data.GotoXamMode(13, 7, 0));
    EXPECT_EQ(UIDB::UIDBGetInt("INV_Mode"), 0);
    EXPECT_EQ(UIDB::UIDBGetInt("INV_LotNumber"), 42);
}

TEST(GameData, TheGamesHooksReachTheGameDataOnceInstalled)
{
    HeldStore store;
    StateMachineFlow::ResetFlowRequest();
    // Before the install the services in place refuse the mode, and an id written to them does not
    // reach _gd.
    EXPECT_FALSE(GetGameDataServices().CustomUiMode(2));
    GetGameDataServices().SetSelectedNeighborID(12);
    EXPECT_NE(_gd.GetSelectedNeighborID(), 12);
    GetGameDataServices().SetSelectedNeighborID(0);

    GameData::InstallGameServices();
    // The installed services are _gd itself, so whatever is written on one side is seen on the
    // other at once.
    EXPECT_EQ(&GetGameDataServices(), &_gd);
    GetGameDataServices().SetSelectedNeighborID(12);
    EXPECT_EQ(_gd.GetSelectedNeighborID(), 12);
    EXPECT_TRUE(GetGameDataServices().CustomUiMode(2));
    EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()), 11);
    EXPECT_FALSE(GetGameDataServices().GotoXamMode(20, 0, 0));
    EXPECT_TRUE(GetGameDataServices().GotoXamMode(11, 5, 0));
    EXPECT_EQ(UIDB::UIDBGetInt("INV_LotNumber"), 5);

    // Withdrawn because later tests expect the services not to be _gd. From here on the services
    // no longer lead to it, so its id is cleared directly.
    SetGameDataServices(nullptr);
    _gd.SetSelectedNeighborID(0);
    StateMachineFlow::ResetFlowRequest();
}

TEST(GameData, TheFrontEndAndTheLevelFlowKeepTheirDataInTheGameDataOnceInstalled)
{
    // Must come before the front end is used, as its calls only end up in _gd once that is
    // installed.
    GameData::InstallGameServices();
    GameStandIns::GameFrontEnd frontEnd{{}};
    frontEnd.SetSelectedFamily(3);
    // Preparing sets the edited family but counts as no save. The save of family 2 that follows is
    // recorded and leaves the edited family at 4.
    frontEnd.PrepCreateAFamilyData(4);
    EXPECT_TRUE(frontEnd.savedCreateAFamily.empty());
    frontEnd.SaveCreateAFamily(true, 2);
    EXPECT_EQ(_gd.GetSelectedFamily(), 3);
    EXPECT_EQ(frontEnd.GetSelectedFamily(), 3);
    EXPECT_EQ(_gd.GetEditedFamily(), 4);
    EXPECT_EQ(frontEnd.savedCreateAFamily, std::vector<int>{2});
    // The start screen's legal notice is the game data's.
    frontEnd.CopyrightFadeIn();
    frontEnd.UpdateLegalNotice(0.1f);
    EXPECT_EQ(_gd.GetCopyrightFlags(), GameData::kCopyrightFadingIn);
    EXPECT_NEAR(_gd.GetCopyrightAlpha(), 1.0f / 15.0f, 1e-6f);
    frontEnd.CopyrightKill();
    EXPECT_EQ(_gd.GetCopyrightAlpha(), 0.0f);

    // Live mode's quit and the level's dialogs are the game data's flags.
    GetGameDataServices().SetQuitToMainMenu(true);
    GetGameDataServices().SetInteractorBlocked(true);
    GetGameDataServices().SetLiveModeRunning(true);
    EXPECT_TRUE(_gd.IsQuitToMainMenuRequested());
    EXPECT_TRUE(frontEnd.GetFlag(FrontEndServices::Flag::kQuitRequest)) << "one request, seen by menu and level";
    EXPECT_TRUE(_gd.IsInteractorBlocked());
    // The opposite direction to the flags above: set through the front end, read from _gd.
    frontEnd.SetFlag(FrontEndServices::Flag::kAuthorMode, true);
    frontEnd.SetFlag(FrontEndServices::Flag::kMusicEnabled, false);
    EXPECT_TRUE(_gd.IsAuthorMode());
    EXPECT_FALSE(frontEnd.GetFlag(FrontEndServices::Flag::kMusicEnabled));
    // Entering live mode from the front end drops the running flag set above.
    frontEnd.GotoLiveMode();
    EXPECT_FALSE(GetGameDataServices().IsLiveModeRunning());
    EXPECT_EQ(frontEnd.liveModeEntries, 1);
    frontEnd.SetSelectedPerson(6);
    EXPECT_EQ(_gd.GetSelectedNeighborID(), 6);
    // One reset clears both the blocked interactor and the author mode, whichever side set them.
    _gd.GamePlayReset();
    EXPECT_FALSE(GetGameDataServices().IsInteractorBlocked());
    EXPECT_FALSE(frontEnd.GetFlag(FrontEndServices::Flag::kAuthorMode));

    // _gd outlives the test. Preparing family 0 overwrites the edited family, since that call
    // stores whatever id it is given.
    _gd.ClearFlowData();
    _gd.PrepCreateAFamilyData(0);
    SetGameDataServices(nullptr);
    EXPECT_NE(&GetGameDataServices(), &_gd);
}

TEST(GameData, AnEditedFamilyFillsTheSlotsWithItsMembersAndAMissingOneLeavesThem)
{
    GameData data;
    EFamilyConstructData construct;
    data.SetFamilyConstructData(&construct);
    // This test has set no town yet, and saving still answers true with either flag.
    EXPECT_TRUE(data.SaveCreateAFamily(true, 0));
    EXPECT_TRUE(data.SaveCreateAFamily(false, 7));

    Neighborhood town;
    // The global pointer now refers to a local object, so it is reset at the end before the town
    // goes.
    SetNeighborhood(&town);
    Family* family = town.MakeNewFreePlayFamily(2);
    ASSERT_NE(family, nullptr);
    for (int guid : {101, 102, 103})
        family->AddMember(guid);
    // A leftover in a slot beyond the three members, to show that filling also empties the slots
    // it does not need.
    construct.GetSlot(5).SetTavInSlot(true);
    construct.GetSlot(5).SetGUID(999);

    data.PrepCreateAFamilyData(2);
    EXPECT_EQ(data.GetEditedFamily(), 2);
    // Slots 0 to 2 get 101, 102 and 103. All others are empty with GUID 0, including slot 5 with
    // its old 999.
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
    {
        EXPECT_EQ(construct.GetSlot(i).IsTavInSlot(), i < 3) << i;
        EXPECT_EQ(construct.GetSlot(i).GetGUID(), i < 3 ? 101 + i : 0) << i;
    }
    // A family the town lacks leaves the slots as they were.
    data.PrepCreateAFamilyData(5);
    // The edited family is stored even though the lookup finds nothing.
    EXPECT_EQ(data.GetEditedFamily(), 5);
    EXPECT_EQ(construct.GetSlot(0).GetGUID(), 101);
    SetNeighborhood(nullptr);
}

} // namespace
