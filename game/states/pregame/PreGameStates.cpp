/*
 * Takes a game from the menu to the level in small steps, one per Update, so that background loads
 * and the loading screen can run in between. PreGameState and QuovModeNewGameState count through
 * mStage and hold at a stage until the background step is complete. PreGameSetupState and
 * NeighborhoodState act on a posted code instead, and leave it pending until LoadingScreenUp
 * reports the screen is up. The set-up state either enters the level or calls create-a-family and
 * reads its answer from the owner's return value.
 */
#include "game/states/pregame/PreGameStates.h"

#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/FlowSteps.h"

namespace
{

using Tavs = TheTavsStateMachine;
using Flow = StateMachineFlow;
using Step = FrontEndServices::BackgroundStep;
using Flag = FrontEndServices::Flag;
using namespace FlowSteps;

// The household a new game plays, and its house.
constexpr int kNewGameFamily = 1;
constexpr int kNewGameHouse = 1;
// "MAK_mode" of a whole person's editing, and of a household's.
constexpr int kMakModePerson = 0;
constexpr int kMakModeFamily = 5;
constexpr int kTransitionNewGame = 5;

void UIOff()
{
    EGlobal::SetUIUpdateEnable(false);
    EGlobal::SetUIDrawEnable(false);
}

// Into the level: live mode with the player in the house.
void EnterLevel(StateMachineState& state)
{
    // The jump to the level is asked for last, when the options are applied, the player is in the
    // house and live mode is chosen.
    FrontEndServices& services = Services();
    services.UseConfigOptions();
    services.PlayerEnterHouse();
    services.GotoLiveMode();
    state.OwnerSetNextState(Tavs::kInLevel, 0.0f);
}

} // namespace

// 11: the pre-game.

PreGameState::PreGameState() : StateMachineState(Tavs::kPreGame, -1) {}

void PreGameState::Reset()
{
    FrontEndServices& services = Services();
    services.SetFlowPhase(3);
    services.SetUIValue("PlayerNumber", 0);
    // A finished run leaves the stage at 3, so without this a second entry would go straight to
    // the default case and skip the set-up.
    mStage = 0;
    services.StageInitTiming(3);
}

// Does one stage per call: 0 makes the singletons, 1 starts the load, 2 waits, 3 jumps to the
// set-up. A game that is not new passes through stage 1 without starting anything.
void PreGameState::Update(float)
{
    FrontEndServices& services = Services();
    const bool newGame = services.GetFlag(Flag::kNewGame);
    bool done = false;
    switch (mStage)
    {
    case 0:
        // Cleared before the new game's mode is set, so that the clearing cannot undo it.
        _globals.ClearPreGameFlags();
        if (newGame)
        {
            _globals.SetPreGameMode(1);
            if (services.GetFlag(Flag::kAuthorMode))
                services.SetAuthorModeCheats();
        }
        services.InitGameSingletons();
        mStage = 1;
        break;
    case 1:
        if (newGame)
            services.StartBackground(Step::kLoadDefaultNeighborhood);
        mStage = 2;
        break;
    case 2:
        if (services.IsBackgroundComplete())
            mStage = 3;
        break;
    default:
        OwnerSetNextState(Tavs::kPreGameSetup, 0.0f);
        done = true;
        break;
    }
    services.StageEndFrame("PreGameState::Update()");
    if (done)
        services.StageEnd(newGame ? "PreGameContinue" : "PreGameNew");
}

// 13: the pre-game set-up.

PreGameSetupState::PreGameSetupState() : StateMachineFlow(Tavs::kPreGameSetup, kMachineId) {}

void PreGameSetupState::Startup()
{
    FrontEndServices& services = Services();
    services.SetUIText("Player1FirstName", "default_player1_first_name");
    services.SetUIText("Player1LastName", "default_player1_last_name");
    services.SetUIText("FamilyName", nullptr);
    // The create-a-person tool and the character editor edit one person,
    // never a household.
    services.SetUIValue("MAK_mode",
                        _globals.enable_mak || _globals.InNPCEditorBasedToolMode() ? kMakModePerson : kMakModeFamily);
    // A game that is not new skips the household set-up below and goes straight for the level.
    if (!services.GetFlag(Flag::kNewGame))
    {
        Post(Tavs::kCodeEnterLevel);
        return;
    }
    services.SetStartLot(kNewGameHouse);
    services.SetSelectedFamily(kNewGameFamily);
    _globals.SetPreGameMode(1);
    services.SetUIValue("MAK_lotnumber", kNewGameHouse);
    // Made only when missing, so a household 1 that already exists is used again.
    if (!services.HasFamily(kNewGameFamily))
        services.MakeNewFreePlayFamily(kNewGameFamily);
    // The house is asked twice because an eviction changes the answer. With household 4 inside, it
    // is evicted, the second call gives 0 and household 1 moves in; with household 1 already
    // there, neither branch runs.
    if (const int living = services.GetFamilyInHouse(kNewGameHouse); living != 0 && living != kNewGameFamily)
        services.EvictFamily(kNewGameHouse);
    if (services.GetFamilyInHouse(kNewGameHouse) == 0)
        services.MoveInFamily(kNewGameHouse, kNewGameFamily);
    Post(Tavs::kCodeCreateAFamily);
}

void PreGameSetupState::Reset()
{
    _globals.SetBackgroundColor(0.0f, 0.0f, 0.0f);
}

// Looks for the answer of create-a-family before any posted code. An accepted household only posts
// the level's code here, and a later Update carries it out.
void PreGameSetupState::Update(float)
{
    if (const int returned = OwnerGetReturnVal(); returned != 0)
    {
        // Taken off the owner at once, or the next Update would read the same answer again.
        OwnerResetReturnVal();
        if (returned == 2)
            Post(Tavs::kCodeEnterLevel);
        else
        {
            LoadingScreenStateMachine::LoadFinishing();
            OwnerReturnFromState(1);
        }
        return;
    }
    if (Pending(Tavs::kCodeEnterLevel))
    {
        // While the screen is not up the request stays pending, and the next Update tries again.
        if (!LoadingScreenUp(kLoadModeLevel))
            return;
        Flow::AcceptFlowRequest();
        UIOff();
        EnterLevel(*this);
    }
    else if (Pending(Tavs::kCodeCreateAFamily))
    {
        if (!LoadingScreenUp(kLoadModeCreateAFamily))
            return;
        Flow::AcceptFlowRequest();
        UIOff();
        // A call and not a jump: this state resumes afterwards and finds 2 or 1 as the return
        // value.
        OwnerCallState(Tavs::kPreGameCreateAFamily);
    }
}

// 17: the town map.

NeighborhoodState::NeighborhoodState() : StateMachineFlow(Tavs::kNeighborhood, kMachineId) {}

void NeighborhoodState::Startup()
{
    Services().RequestDataSet("LOT_SELECT_MAP");
    mLoading = true;
}

void NeighborhoodState::Update(float)
{
    FrontEndServices& services = Services();
    // mLoading drops on the first success, so the loading screen is told to finish once per
    // Startup.
    if (mLoading && services.IsDataSetLoaded("LOT_SELECT_MAP"))
    {
        mLoading = false;
        LoadingScreenStateMachine::LoadFinishing();
        _globals.SetBackgroundColor(0.0f, 0.0f, 0.0f);
    }
    // Whatever the map posts, the player has chosen the lot.
    if (!Flow::IsFlowRequestPending() || !LoadingScreenUp(PreGameSetupState::kLoadModeLevel))
        return;
    Flow::AcceptFlowRequest();
    UIOff();
    // Without a valid household nobody moves in, but the level is still entered.
    if (const int family = services.GetSelectedFamily(); services.HasFamily(family))
        services.MoveInFamily(services.GetStartLot(), family);
    EnterLevel(*this);
}

// 18: the new game.

int QuovModeNewGameState::s_oldLot = 0;

QuovModeNewGameState::QuovModeNewGameState() : StateMachineState(Tavs::kNewGame, -1) {}

void QuovModeNewGameState::Reset()
{
    mStage = 0;
    Services().ResetOptionsToDefaults();
    _globals.SetTransitionType(kTransitionNewGame);
}

// Runs stages 0 to 9 in order, one step per call; 2 and 5 wait for the background, 3 and 7 only
// let a frame pass.
void QuovModeNewGameState::Update(float)
{
    FrontEndServices& services = Services();
    const bool author = services.GetFlag(Flag::kAuthorMode);
    switch (mStage)
    {
    case 0:
        StartingLoad(PreGameSetupState::kLoadModeLevel);
        services.StopMusic();
        if (author)
            services.SetAuthorModeCheats();
        mStage = 1;
        break;
    case 1:
        services.InitGameSingletons();
        services.StartBackground(Step::kLoadDefaultNeighborhood);
        mStage = 2;
        break;
    case 2:
    case 5:
        // One case serves both waits: 2 goes on to 3, and 5 to 6.
        if (services.IsBackgroundComplete())
            ++mStage;
        break;
    case 3:
    case 7:
        ++mStage;
        break;
    case 4:
        // Noted before the household is touched, so that stage 6 can put the same start lot back.
        s_oldLot = services.GetStartLot();
        if (!services.HasFamily(kNewGameFamily))
            services.MakeNewFreePlayFamily(kNewGameFamily);
        // Author mode plays with household 0 and skips the member and create-a-family steps.
        if (author)
        {
            services.SetSelectedFamily(0);
            services.MoveInFamily(s_oldLot, 0);
        }
        else
        {
            services.SetSelectedFamily(kNewGameFamily);
            services.MoveInFamily(s_oldLot, kNewGameFamily);
            // A household of nobody gets one person before its
            // create-a-family data are saved.
            if (services.GetMemberCount(kNewGameFamily) == 0)
                services.SetSelectedPerson(services.AddNewCharacter(kNewGameFamily, s_oldLot));
            const int index = services.GetFirstKnownMember(kNewGameFamily);
            services.PrepCreateAFamilyData(kNewGameFamily);
            services.SaveCreateAFamily(true, index);
        }
        mStage = 5;
        break;
    case 6:
        services.SetStartLot(s_oldLot);
        mStage = 7;
        break;
    case 8:
        services.FlushAllHouseContents();
        mStage = 9;
        break;
    case 9:
        if (!author)
            services.SetPrimaryNeighbourLot(s_oldLot);
        services.PlayerEnterHouse();
        services.GotoLiveMode();
        // Stage 10 matches no case, so further Updates do nothing once the jump is asked for.
        mStage = 10;
        OwnerSetNextState(Tavs::kInLevel, 0.0f);
        break;
    default:
        break;
    }
}
