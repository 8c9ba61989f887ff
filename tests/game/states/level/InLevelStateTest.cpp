// The in-level state inside a flow machine of its own: it runs the game mode
// each update, then answers the in-game screens' requests; create-a-person
// is reached in steps behind the loading screen.
#include "game/states/level/InLevelBaseState.h"

#include "game/flow/LoadingScreenStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/level/EGameStateMan.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/UIDialog.h"
#include "tests/interactors/core/TestInteractor.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using namespace InteractorModule;

// A creator is a function pointer without arguments, so the slot is passed as a template argument
// and each slot gets a function of its own.
template <InteractorType Slot>
Interactor* Make()
{
    return new testsupport::TestInteractor(Slot);
}

// A mode that counts its updates and draws.
class CountedMode : public EGameState
{
public:
    CountedMode() : EGameState(kGameStateLive) {}
    void Init(int) override {}
    void Update() override { ++updates; }
    void Draw(ERC*) override { ++draws; }
    void Reset(int) override {}
    int updates = 0;
    int draws = 0;
};

// The flow around state 14: state 14 itself and the create-a-person state
// it calls.
class LevelFlow : public StateMachineFlow
{
public:
    // Holds the three states the tests move between. The flow owns the states given to AddState;
    // the game modes belong to the manager passed in, which must outlive the flow.
    LevelFlow(EGameStateMan& modes) : StateMachineFlow(0, 0x54455354)
    {
        // AddState hands back the state it was given, so the cast recovers the type needed for the
        // level's own getters.
        level = static_cast<InLevelBaseState*>(AddState(new InLevelStoryState(14, modes)));
        AddState(new StateMachineState(InLevelBaseState::kCreateATavState, -1));
        // Plays the menu that called the level, and is where a return from state 14 lands.
        AddState(new StateMachineState(10, -1));
    }
    InLevelBaseState* level = nullptr;
};

// Starts each test inside state 14, called from state 10, with a counting game mode running and
// the loading screen started. Flow requests are static, so they are cleared before the flow is
// entered.
class InLevel : public testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    InLevel()
    {
        // Request 0 is posted and accepted at once, which leaves nothing pending from an earlier
        // test and makes 0 the last accepted code.
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(0));
        StateMachineFlow::AcceptFlowRequest();
        GetGameDataServices().ClearFlowData();
        mode = new CountedMode;
        modes.AddState(mode);
        modes.SetState(kGameStateLive);
        loading.Startup();
        // State 10 must be current before 14 is called, so that the later return has a caller to
        // go back to. The update then carries out the call.
        flow.SetState(flow.FindStateById(10));
        flow.CallState(14);
        flow.Update(kFrame);
    }
    ~InLevel() override
    {
        // The flow is shut down first, while the modes, the loading screen and the services its
        // states use are still there.
        flow.Shutdown();
        loading.DeleteLoadingScreen();
        loading.Shutdown();
        InteractorManager::DestroySingleton();
        for (InteractorType slot : {kDirectControl, kRayInteractor, kWallManipulator})
            InteractorManager::SetCreator(slot, nullptr);
        SetInteractorHost(nullptr);
        GetGameDataServices().ClearFlowData();
        _globals.SetKeepGame(false);
    }

    void Post(int code) { StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(code)); }
    // The flow runs before the loading screen, so a load that the level announces reaches the
    // screen within the same frame.
    void Frame()
    {
        flow.Update(kFrame);
        loading.Update(kFrame);
    }
    // Player 0's interactors of slots 0, 1 and 4, the one of `active` at work.
    void Interactors(InteractorType active)
    {
        InteractorManager::SetCreator(kDirectControl, &Make<kDirectControl>);
        InteractorManager::SetCreator(kRayInteractor, &Make<kRayInteractor>);
        InteractorManager::SetCreator(kWallManipulator, &Make<kWallManipulator>);
        SetInteractorHost(&host);
        InteractorManager::InteractorParams params{1, 2};
        InteractorManager::GetSingleton()->Initialize(params);
        Interactor::InteractorParams change;
        change.type = active;
        change.player = 0;
        InteractorManager::GetSingleton()->ChangeActiveInteractor(&change);
        InteractorManager::GetSingleton()->Update(0.0f);
        // A failed assertion leaves just this helper, not the test that called it.
        ASSERT_EQ(InteractorManager::GetSingleton()->GetPlayerInteractorType(0), active);
    }

    CountedMode* mode = nullptr;
    EGameStateMan modes;
    // Declared after the modes because it is built from a reference to them, and so it is also
    // destroyed before them.
    LevelFlow flow{modes};
    LoadingScreenStateMachine loading;
    testsupport::RecordingInteractorHost host;
};

TEST_F(InLevel, RunsTheGameModeAndDrawsItOnlyWhileTheWorldIsVisible)
{
    ASSERT_EQ(flow.GetCurStateId(), 14);
    EXPECT_TRUE(GetGameDataServices().IsInLevel());
    // The fixture has already updated the flow once, so the count is compared with its value here
    // and not with zero.
    const int updates = mode->updates;
    Frame();
    EXPECT_EQ(mode->updates, updates + 1);
    flow.Draw(nullptr);
    EXPECT_EQ(mode->draws, 0);
    // The level's draw follows this flag. It is raised by hand because the counting mode does not
    // set it.
    GetGameDataServices().SetLiveModeRunning(true);
    flow.Draw(nullptr);
    EXPECT_EQ(mode->draws, 1);
}

TEST_F(InLevel, TheFinishedQuitReturnsTwoToTheMenu)
{
    // Raised by hand in place of live mode, which sets it when the last object of a lot has gone.
    GetGameDataServices().quitFinished = true;
    Frame();
    EXPECT_FALSE(GetGameDataServices().quitFinished);
    // The return is taken at the flow's next update.
    Frame();
    EXPECT_EQ(flow.GetCurStateId(), 10);
    // The value 2 tells the caller that the level ended through a finished quit.
    EXPECT_EQ(flow.GetReturnVal(), 2);
}

TEST_F(InLevel, ExitToTheMainMenuRaisesTheQuitAndLetsTheGameGo)
{
    _globals.SetKeepGame(true);
    GetGameDataServices().hud = std::make_unique<LevelHUDScreen>();
    Post(InLevelBaseState::kCodeExitToMainMenu);
    Frame();
    EXPECT_TRUE(GetGameDataServices().IsQuitToMainMenuRequested());
    EXPECT_FALSE(_globals.IsKeepGame());
    EXPECT_EQ(GetGameDataServices().hud, nullptr);
    // The request is accepted in the same frame, so the exit is not answered again in the next
    // one.
    EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
}

TEST_F(InLevel, DialogCodesOpenADialogAndOtherCodesStayPending)
{
    // The first five codes are accepted and block the interactors, but 22 alone leaves a dialog
    // that HasOpenDialog reports. The last three are not the level's to answer, so they stay
    // pending and block nothing.
    struct Case
    {
        int code;
        bool accepted;
        bool dialogOpen;
        bool keyboard;
    } kCases[] = {
        {15, true, true, false}, {18, true, true, false},   {20, true, true, false},   {22, true, true, true},
        {24, true, true, false}, {21, false, false, false}, {14, false, false, false}, {34, false, false, false},
    };
    for (const Case& c : kCases)
    {
        // Lowered before each row, so that a block left by the row before cannot pass for one this
        // code caused.
        GetGameDataServices().SetInteractorBlocked(false);
        Post(c.code);
        Frame();
        EXPECT_EQ(!StateMachineFlow::IsFlowRequestPending(), c.accepted) << c.code;
        EXPECT_EQ(GetGameDataServices().IsInteractorBlocked(), c.dialogOpen) << c.code;
        EXPECT_EQ(flow.level->HasOpenDialog(), c.keyboard) << c.code;
        // Takes away a code the level left pending, such as 21, before the resume is posted.
        StateMachineFlow::AcceptFlowRequest();
        // The resume brings the level back between rows. Row 24 expects no open dialog although
        // row 22 has just opened one.
        Post(InLevelBaseState::kCodeResume);
        Frame();
    }
}

// Code 13 accepted elsewhere: while the globals' flag is up the level posts
// the resume, which it then answers; with the flag down it posts nothing.
TEST_F(InLevel, AfterCode13TheFlagBringsTheResume)
{
    for (const bool flag : {false, true})
    {
        SCOPED_TRACE(flag);
        Post(InLevelBaseState::kCodeResumeAfterFlag);
        // Accepted at once, so the level finds 13 as the current code and not as a pending
        // request.
        StateMachineFlow::AcceptFlowRequest();
        _globals.SetResumeAfterFlag(flag);
        Frame();
        EXPECT_EQ(StateMachineFlow::IsFlowRequestPending(), flag);
        EXPECT_EQ(static_cast<int>(StateMachineFlow::GetFlowRequest()),
                  flag ? InLevelBaseState::kCodeResume : InLevelBaseState::kCodeResumeAfterFlag);
        // With the flag up, this second frame answers the resume posted in the first. With it down
        // there is nothing to answer, and 13 stays the current code.
        Frame();
        EXPECT_FALSE(StateMachineFlow::IsFlowRequestPending());
        EXPECT_EQ(static_cast<int>(StateMachineFlow::GetCurrentState()),
                  flag ? InLevelBaseState::kCodeResume : InLevelBaseState::kCodeResumeAfterFlag);
    }
    _globals.SetResumeAfterFlag(false);
}

TEST_F(InLevel, TheSaveSlotMenuIsMadeOnceAndClosedWithTheSecondScreen)
{
    Post(InLevelBaseState::kCodeSaveSlotMenu);
    Frame();
    // Kept as a plain pointer to compare identity: a menu made anew would replace the one held by
    // the services.
    LevelDialogScreen* menu = GetGameDataServices().saveSlotMenu.get();
    ASSERT_NE(menu, nullptr);
    // Another request in between, so that the second 24th-of-its-kind confusion cannot arise: the
    // menu code arrives as a fresh request.
    Post(0);
    Frame();
    Post(InLevelBaseState::kCodeSaveSlotMenu);
    Frame();
    EXPECT_EQ(GetGameDataServices().saveSlotMenu.get(), menu);
    // Put there by hand, because the closing code has to take both screens down together.
    GetGameDataServices().secondScreen = std::make_unique<LevelDialogScreen>("second");
    Post(InLevelBaseState::kCodeCloseSaveSlot);
    Frame();
    EXPECT_EQ(GetGameDataServices().saveSlotMenu, nullptr);
    EXPECT_EQ(GetGameDataServices().secondScreen, nullptr);
}

TEST_F(InLevel, ResumingKeepsAnActiveInteractorAndMakesTheHudAndFiresTheWaitingFire)
{
    Interactors(kRayInteractor);
    GetGameDataServices().h2d = std::make_unique<LevelH2DScreen>();
    // A fire is waiting in the 2-D layer; the resume must start it once and clear the request.
    GetGameDataServices().h2d->startFire = true;
    Post(InLevelBaseState::kCodeResume);
    Frame();
    // A change of interactor takes effect in the manager's update, so without this call a wrongly
    // requested change would go unseen.
    InteractorManager::GetSingleton()->Update(0.0f);
    EXPECT_EQ(InteractorManager::GetSingleton()->GetPlayerInteractorType(0), kRayInteractor);
    EXPECT_NE(GetGameDataServices().hud, nullptr);
    EXPECT_EQ(GetGameDataServices().GetUIValue("DisableAnalogNavigation"), 1);
    EXPECT_FALSE(GetGameDataServices().h2d->startFire);
    EXPECT_EQ(GetGameDataServices().h2d->firesStarted, 1);
}

// The UI's HUD: made through the maker, and asked on resuming for the fire
// its 2-D layer requested.
struct FiringHUD : LevelHUDScreen
{
    // The counts are static because the maker creates the screen and the services own it, so the
    // test has no instance to ask.
    static int made;
    static int fires;
    // Returns the old value and clears it in one step: true for the first call, false for those
    // after it. That is why the second resume starts no fire.
    bool TakeFireRequest() override { return std::exchange(requested, false); }
    bool StartFire() override
    {
        ++fires;
        return true;
    }
    bool requested = true;
};
int FiringHUD::made = 0;
int FiringHUD::fires = 0;

TEST_F(InLevel, ResumingMakesTheHudThroughTheMakerAndStartsTheFireItsLayerAsked)
{
    FiringHUD::made = 0;
    FiringHUD::fires = 0;
    // The lambda captures nothing and reaches the counts through the class's static members.
    SetLevelHUDScreenMaker([]() -> std::unique_ptr<LevelHUDScreen> {
        ++FiringHUD::made;
        return std::make_unique<FiringHUD>();
    });
    Post(InLevelBaseState::kCodeResume);
    Frame();
    EXPECT_EQ(FiringHUD::made, 1);
    EXPECT_EQ(FiringHUD::fires, 1);
    Post(InLevelBaseState::kCodeResume);
    Frame();
    EXPECT_EQ(FiringHUD::made, 1) << "the lot keeps its HUD";
    EXPECT_EQ(FiringHUD::fires, 1) << "the request was taken";
    // The maker is global and is taken out again, so later tests get the default HUD.
    SetLevelHUDScreenMaker(nullptr);
}

TEST_F(InLevel, ABuildToolsInteractorComesBackAsTheFirstWhenTheDialogsClose)
{
    Interactors(kWallManipulator);
    Post(InLevelBaseState::kCodeBuildBuyOpened);
    Frame();
    // Opening the dialogs notes which interactor the player had, so that the resume can decide
    // what to bring back.
    EXPECT_EQ(flow.level->GetSavedInteractorType(), kWallManipulator);
    // The test takes the interactor away itself. The resume must then find no active one, unlike
    // the test above, where the ray interactor was still at work and was kept.
    InteractorManager::GetSingleton()->ChangeActiveInteractorToNull(0);
    InteractorManager::GetSingleton()->Update(0.0f);
    ASSERT_EQ(InteractorManager::GetSingleton()->GetPlayerInteractor(0, kAnyInteractor), nullptr);
    Post(InLevelBaseState::kCodeResume);
    Frame();
    InteractorManager::GetSingleton()->Update(0.0f);
    // The saved wall manipulator is not restored as it was; the player gets direct control
    // instead.
    EXPECT_EQ(InteractorManager::GetSingleton()->GetPlayerInteractorType(0), kDirectControl);
}

TEST_F(InLevel, CreateATavComesUpBehindTheLoadingScreenInThreeUpdatesOrMore)
{
    // The fixture has no simulator, and the way to create-a-person has to pause one, so it lives
    // in this test.
    cSimulator simulator;
    Post(InLevelBaseState::kCodeCreateATav);
    int updates = 0;
    // Ends as soon as the flow has left state 14. The limit of 100 frames turns a step that waits
    // forever into a failed expectation.
    while (flow.GetCurStateId() == 14 && updates < 100)
    {
        Frame();
        ++updates;
    }
    EXPECT_EQ(flow.GetCurStateId(), InLevelBaseState::kCreateATavState);
    EXPECT_GE(updates, 3);
    EXPECT_TRUE(simulator.IsPausedAtAll());
    EXPECT_FALSE(GetGameDataServices().IsLiveModeRunning());
    // The counter is back at 0 once the state is reached, so a later request starts from the
    // beginning.
    EXPECT_EQ(flow.level->GetCreateATavStep(), 0);
}

// A question still on screen is closed and answered before the level goes.
TEST_F(InLevel, CreateATavWaitsUntilTheGenericDialogHasGone)
{
    struct Dialogs : UIDialogScreen
    {
        void SpawnDialog(UIDialog*) override {}
        void HideDialog() override {}
        void HideDialogCursor(bool) override {}
        // True means the dialog is still closing: the first and second calls answer true, the
        // third makes asked 3 and answers false.
        bool ServiceG2DShutdown() override { return ++asked < 3; }
        bool IsG2DActive() const override { return false; }
        int asked = 0;
    } dialogs;
    SetUIDialogScreen(&dialogs);
    Post(InLevelBaseState::kCodeCreateATav);
    Frame();
    // The first frame accepts the request and moves to step 1 without asking the dialog. The next
    // two frames ask and wait, and the fourth gets the false that lets it go on to step 2.
    ASSERT_EQ(flow.level->GetCreateATavStep(), 1);
    Frame();
    Frame();
    EXPECT_EQ(flow.level->GetCreateATavStep(), 1);
    Frame();
    EXPECT_EQ(flow.level->GetCreateATavStep(), 2);
    EXPECT_EQ(dialogs.asked, 3);
    // The screen is a local object behind a global pointer, so the pointer is cleared before the
    // object goes.
    SetUIDialogScreen(nullptr);
}

TEST_F(InLevel, ACreateATavLeftHalfWayStartsAgainFromItsFirstStep)
{
    Post(InLevelBaseState::kCodeCreateATav);
    Frame();
    ASSERT_GT(flow.level->GetCreateATavStep(), 0);
    // Called directly, without leaving the state, to show that Reset itself drops the half-done
    // sequence.
    flow.level->Reset();
    EXPECT_EQ(flow.level->GetCreateATavStep(), 0);
}

} // namespace
