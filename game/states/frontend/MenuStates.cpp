/*
 * Takes the player from the start screen to the main menu and on into the game. A press on the
 * start screen raises a load; once the loading screen covers the picture, the outer machine moves
 * to a state that works through the menu's resources stage by stage. The menu state then makes its
 * screen and lets the loading screen go. Codes that leave the menu stay pending until the loading
 * screen is up again, and the value a called state returns decides how the menu comes back.
 */
#include "game/states/frontend/MenuStates.h"

#include "engine/core/EGraphics.h"
#include "foundation/text/Printf.h"
#include "game/flow/FauvoHomeButton.h"
#include "game/flow/TRCStateMachine.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/states/FlowSteps.h"
#include "render/window/EWindow.h"

namespace
{

using Tavs = TheTavsStateMachine;
using Flow = StateMachineFlow;
using Step = FrontEndServices::BackgroundStep;
using Screen = FrontEndServices::Screen;
using Flag = FrontEndServices::Flag;
using namespace FlowSteps;

constexpr float kPressStartSize = 25.0f;
constexpr float kDefaultScreenHeight = 480.0f;
// Where the frame-timing display sits when the developer's option shows it.
constexpr EVec2 kTimingAt{0.05f, 0.05f};

// The UI sounds the menus play, asked for while the menu loads.
constexpr const char* kMenuSounds[] = {
    "UI_BROWSE", "UI_SELECT",     "UI_BACK",           "UI_BROWSE_KBD", "UI_SPEED_1_TO_0",
    "UI_CANCEL", "UI_PDA_ROTATE", "UI_WARNING_DIALOG", "UI_OPEN",       "UI_CLOSE",
};

} // namespace

StartScreenVars* StartScreenVars::s_pVars = nullptr;

StartScreenVars::StartScreenVars()
{
    Startup();
}

StartScreenVars::~StartScreenVars() = default;

void StartScreenVars::Startup()
{
    clip = std::make_unique<EWindow>();
    const float height =
        _pGfx && _pGfx->GetScreenHeight() > 0 ? static_cast<float>(_pGfx->GetScreenHeight()) : kDefaultScreenHeight;
    // The strip is 32 pixels tall whatever the screen: at a height of 480 it ends at 0.805 + 32 /
    // 480, about 0.872.
    clip->SetClip(TRect<float>{0.2f, 0.805f, 0.8f, 0.805f + 32.0f / height});
}

// Leaves the clip and the bytes alone. The zero in timeOnStartScreen matters beyond the timing:
// the start state takes it as the sign of a fresh visit.
void StartScreenVars::Reset()
{
    elapsed = 0.0f;
    blink = 0.0f;
    showPressStart = true;
    unread = 15.0f;
    pressStartPosition = EVec2(0.5f, 0.805f);
    pressStartWidth = 0.6f;
    zero = 0.0f;
    timeOnStartScreen = 0.0f;
}

void StartScreenVars::Update(float dt)
{
    elapsed += dt;
    blink += dt;
    if (blink >= kBlinkSeconds)
    {
        showPressStart = !showPressStart;
        // Subtracting keeps the overshoot, so the rhythm does not drift: a blink of 0.45 toggles
        // the line and carries 0.02 on. A long frame toggles once and leaves the rest to later
        // updates.
        blink -= kBlinkSeconds;
    }
}

void StartScreenVars::Shutdown()
{
    clip.reset();
}

// 8: the start screen.

TheTavsStartScreenStateMachine::TheTavsStartScreenStateMachine() : StateMachine(Tavs::kStartScreen, kMachineId) {}

TheTavsStartScreenStateMachine::~TheTavsStartScreenStateMachine()
{
    if (StartScreenVars::s_pVars)
    {
        delete StartScreenVars::s_pVars;
        StartScreenVars::s_pVars = nullptr;
    }
}

// Makes the shared values before adding the state, which reads them through s_pVars without a null
// check, and only then lets the loading screen go.
void TheTavsStartScreenStateMachine::Startup()
{
    StateMachine::Startup();
    FrontEndServices& services = Services();
    if (services.GetFlag(Flag::kMusicEnabled))
    {
        services.PlayMusic("mu_Theme");
        services.SetMusicVolume(static_cast<float>(services.GetOptionsMusicVolume()) / 100.0f);
    }
    delete StartScreenVars::s_pVars;
    StartScreenVars::s_pVars = new StartScreenVars;
    AddState(new StartScreenStartState);
    services.PreloadDataSet("startscreen");
    LoadingScreenStateMachine::LoadFinishing();
    _wiiHomeButton.Enable();
}

void TheTavsStartScreenStateMachine::Reset()
{
    StartScreenVars::s_pVars->Reset();
    _globals.SetListenFlag(true);
    Services().MapPlayerToController(0, 0);
    SetNextState(0, 0.0f);
}

void TheTavsStartScreenStateMachine::Update(float dt)
{
    if (StartScreenVars::s_pVars)
        StartScreenVars::s_pVars->Update(dt);
    StateMachine::Update(dt);
}

void TheTavsStartScreenStateMachine::Shutdown()
{
    StateMachine::Shutdown();
    DeleteAllStates();
    if (StartScreenVars::s_pVars)
        StartScreenVars::s_pVars->Shutdown();
    delete StartScreenVars::s_pVars;
    StartScreenVars::s_pVars = nullptr;
}

const EVec4 StartScreenStartState::s_press_start_color(1.0f, 1.0f, 1.0f, 1.0f);

StartScreenStartState::StartScreenStartState() : StateMachineFlow(0, kMachineId) {}

void StartScreenStartState::Startup()
{
    TRCStateMachine::Monitor(true, 0);
    Services().SetHDDPriorityHigh();
    StartScreenVars& vars = *StartScreenVars::s_pVars;
    vars.elapsed = 0.0f;
    vars.showPressStart = true;
    vars.blink = 0.0f;
    vars.bytes[2] = true;
    FrontEndServices& services = Services();
    // Exactly zero holds only until time is first added, so the notice fades in after a reset of
    // the values and not when the state is merely started again.
    if (vars.timeOnStartScreen == 0.0f)
        services.CopyrightFadeIn();
    // Neither picture is loaded synchronously, so an id can come back before there is anything to
    // draw. The flags record when each is ready; an id of 0 never becomes ready.
    mStartPicture =
        services.AddPictureRef(services.IsWideScreen() ? "wii_start_screen_BG_w" : "wii_start_screen_BG", false);
    mLogo = services.AddPictureRef(services.GetTitleLogoName(), false);
    mStartLoaded = mStartPicture != 0 && services.IsPictureLoaded(mStartPicture);
    mLogoLoaded = mLogo != 0 && services.IsPictureLoaded(mLogo);
}

// Works in two phases. Without a load in progress it counts time and looks for the start command;
// during one it waits for the loading screen, then moves the outer machine on.
void StartScreenStartState::Update(float dt)
{
    FrontEndServices& services = Services();
    if (!mStartLoaded)
        mStartLoaded = mStartPicture != 0 && services.IsPictureLoaded(mStartPicture);
    if (!mLogoLoaded)
        mLogoLoaded = mLogo != 0 && services.IsPictureLoaded(mLogo);
    StartScreenVars& vars = *StartScreenVars::s_pVars;
    if (LoadingScreenStateMachine::LoadInProgress())
    {
        NoticeFadeOutCheck();
        if (LoadingScreenStateMachine::IsFadedIn() && GetOwner() && GetOwner()->GetOwner())
            GetOwner()->GetOwner()->SetNextState(Tavs::kEnterMainMenu, 0.0f);
    }
    else
    {
        vars.timeOnStartScreen += dt;
        // The command is asked for last because asking uses the press up: one made before
        // kStartAfter, or under a TRC window, is not consumed here.
        if (!TRCStateMachine::IsTRCShowing() && vars.timeOnStartScreen >= kStartAfter &&
            services.IsCommandPressedOnAny(kStartCommand))
        {
            services.CopyrightKill();
            services.PlayUISound("UI_DEFAULT_CLICK");
            Post(Tavs::kCodeMainMenu);
        }
    }
    if (Pending(Tavs::kCodeMainMenu))
    {
        Flow::AcceptFlowRequest();
        services.PlayUISound("UI_SELECT");
        StartingLoad(1);
    }
}

void StartScreenStartState::Draw(ERC* rc)
{
    FrontEndServices& services = Services();
    services.SetOrthoProjection(rc, true);
    const EVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    if (GetStartPicture() != 0)
    {
        // Widening both sides by the offset fills a wide screen: an offset of 0.1 draws from -0.1
        // to 1.1, and 0 gives the plain 0 to 1.
        const float offset = services.GetWideScreenXOffset();
        services.DrawQuad(rc, mStartPicture, EVec2(-offset, 0.0f), EVec2(1.0f + offset, 1.0f), white);
    }
    if (GetLogo() != 0)
        services.DrawQuad(rc, mLogo, EVec2(0.1875f, 0.1152f), EVec2(0.8125f, 0.7848f), white);
    StartScreenVars& vars = *StartScreenVars::s_pVars;
    if (vars.timeOnStartScreen >= kStartAfter)
    {
        // Held at the threshold, the time still passes the tests here and in Update, and it stays
        // above zero, which keeps the notice from fading in again.
        vars.timeOnStartScreen = kStartAfter;
        if (vars.showPressStart)
            services.DrawText(rc, "press_start_ngc", vars.pressStartPosition, kPressStartSize, s_press_start_color);
    }
    services.SetOrthoProjection(rc, false);
}

void StartScreenStartState::Shutdown()
{
    Services().ReleasePicture(mStartPicture);
    Services().ReleasePicture(mLogo);
    mStartPicture = mLogo = 0;
    mStartLoaded = mLogoLoaded = false;
}

// 9: the main menu's load.

TheTavsEnterMainMenuState::TheTavsEnterMainMenuState() : StateMachineState(Tavs::kEnterMainMenu, -1) {}

// Asks for the menu's data set early, so that it can load while the other stages run; stage 5
// waits for it. A set that is not known leaves mMenuRequested false and is passed over there.
void TheTavsEnterMainMenuState::Startup()
{
    FrontEndServices& services = Services();
    services.FreeUnreferencedResources();
    const char* name = services.GetFlag(Flag::kAlternativeMenu) ? "mainmenualt" : "mainmenu";
    Snprintf(mMenuName, sizeof mMenuName, "%s", name);
    mMenuRequested = services.IsDataSetKnown(mMenuName);
    if (mMenuRequested && !services.IsDataSetLoaded(mMenuName))
        services.RequestDataSet(mMenuName);
}

void TheTavsEnterMainMenuState::Reset()
{
    FrontEndServices& services = Services();
    services.StopAllVibration();
    mStage = 0;
    services.StageInitTiming(8);
    services.SetFlag(Flag::kAuthorMode, false);
    services.SetFlag(Flag::kNewGame, false);
}

// A stage that sets again runs the next one in the same update; the others leave the loop, so a
// wait never blocks the frame. With GLOBALS loaded and the fixed world present, the first update
// goes through 0 and 1 and stops at 4, skipping the set-defaults step.
void TheTavsEnterMainMenuState::Update(float)
{
    FrontEndServices& services = Services();
    bool done = false;
    for (bool again = true; again;)
    {
        again = false;
        switch (mStage)
        {
        case 0:
            mStage = 1;
            again = true;
            break;
        case 1:
            for (const char* sound : kMenuSounds)
                services.RequestUISound(sound);
            if (!services.IsDataSetLoaded("GLOBALS"))
            {
                services.RequestDataSet("GLOBALS");
                mStage = 2;
            }
            else
                mStage = services.FixedWorldExists() ? 4 : 2;
            break;
        case 2:
            if (services.IsDataSetLoaded("GLOBALS"))
            {
                mStage = 3;
                again = true;
            }
            break;
        case 3:
            // The poll names no step, so the next one starts only after it answers complete;
            // started sooner, its end could not be told from that of the step before.
            if (services.IsBackgroundComplete())
            {
                services.StartBackground(Step::kSetDefaults);
                mStage = 4;
            }
            break;
        case 4:
            if (services.IsBackgroundComplete())
            {
                if (services.GetFlag(Flag::kMusicEnabled))
                    services.SetEffectsVolume(static_cast<float>(services.GetOptionsEffectsVolume()) / 100.0f);
                services.SetDisplayTiming(_globals.display_performance_metrics, kTimingAt);
                mStage = 5;
            }
            break;
        case 5:
            if (mMenuRequested)
            {
                if (!services.IsDataSetLoaded(mMenuName))
                    break;
                services.ReleaseDataSet(mMenuName);
            }
            mStage = 6;
            again = true;
            break;
        case 6:
            if (services.IsBackgroundComplete())
            {
                services.StartBackground(Step::kLoadMenuAnimation);
                mStage = 7;
            }
            break;
        case 7:
            if (services.IsBackgroundComplete())
            {
                OwnerSetNextState(Tavs::kMainMenu, 0.0f);
                // Stage 8 has no case, so another update before the state changes does no work and
                // reports no second end.
                mStage = 8;
                done = true;
            }
            break;
        default:
            break;
        }
    }
    NoticeFadeOutCheck();
    services.StageEndFrame("TheTavsEnterMainMenuState::Update()");
    if (!done)
        return;
    services.StageEnd(mHasRunBefore ? "Restart" : "Startup");
    mHasRunBefore = true;
    services.SetSoundGameMode(2);
}

// 10: the main menu.

TheTavsMainMenuState::TheTavsMainMenuState() : StateMachineFlow(Tavs::kMainMenu, kMachineId) {}

void TheTavsMainMenuState::Startup()
{
    Services().SetHDDPriorityHigh();
    _globals.ClearPlayerCheats();
}

// Runs again when Update gets a return value of 1. A kept game stops it after the sound and
// controller settings: game play, the neighbourhood file and the loading screen are left as they
// are.
void TheTavsMainMenuState::Reset()
{
    FrontEndServices& services = Services();
    const bool keep = _globals.IsKeepGame();
    if (!keep)
        services.GamePlayReset();
    services.SetSoundGameMode(2);
    services.SetFlag(Flag::kReturningToMenu, false);
    services.UnmapPlayer(0);
    services.SetUseButtonFilters(false);
    services.AllowControllerReading(true);
    _globals.SetListenFlag(false);
    services.SetUnmappedControllerRead(0);
    services.StopAllVibration();
    services.SetFlowPhase(1);
    if (keep)
        return;
    services.ResetNeighborhoodFile();
    if (!services.HasScreen(Screen::kMainMenu))
        services.CreateScreen(Screen::kMainMenu);
    EGlobal::SetUIDrawEnable(true);
    EGlobal::SetUIUpdateEnable(true);
    // Comes last so that the menu's screen is made while the loading screen still covers the
    // picture.
    LoadingScreenStateMachine::LoadFinishing();
}

// Both deletes are made without asking HasScreen, so DeleteScreen has to bear a screen that was
// never made.
void TheTavsMainMenuState::LeavingMainMenuCleanup()
{
    FrontEndServices& services = Services();
    services.UnrefAnimatedMainMenu();
    services.DeleteScreen(Screen::kMainMenu);
    services.DeleteScreen(Screen::kSaveSlotMenu);
}

void TheTavsMainMenuState::Update(float)
{
    FrontEndServices& services = Services();
    NoticeFadeOutCheck();
    if (services.GetFlag(Flag::kQuitRequest))
        services.SetFlag(Flag::kQuitRequest, false);
    // A returned value is handled alone, before any request, and cleared first, or the next update
    // would act on it again. 1 sets the menu up in place; any other value loads it afresh.
    if (const int returned = OwnerGetReturnVal(); returned != 0)
    {
        OwnerResetReturnVal();
        if (returned == 1)
            Reset();
        else
        {
            if (!_globals.IsKeepGame())
                services.GamePlayShutdown();
            OwnerSetNextState(Tavs::kEnterMainMenu, 0.0f);
        }
        return;
    }
    if (!Flow::IsFlowRequestPending())
        return;
    switch (static_cast<int>(Flow::GetFlowRequest()))
    {
    case Tavs::kCodeMainMenu:
        Flow::AcceptFlowRequest();
        break;
    case Tavs::kCodeSaveSlotMenu:
        Flow::AcceptFlowRequest();
        // -1 means there is no neighbourhood and 0 is the author's household, so only a number
        // from 1 up replaces the selection.
        if (const int family = services.GetNextUnusedFamily(); family > 0)
            services.SetSelectedFamily(family);
        if (!services.HasScreen(Screen::kSaveSlotMenu))
        {
            services.SetUIValue("PlayerNumber", 0);
            services.CreateScreen(Screen::kSaveSlotMenu);
        }
        break;
    case Tavs::kCodeLoadSlot:
        // Until the screen is up the request stays unaccepted, so the same code leads the next
        // update back here: the first pass announces the load, later ones wait, the last accepts
        // and leaves. Accepting sooner would lose the request during the fade.
        if (!LoadingScreenUp(kLoadModeNewGame))
            break;
        Flow::AcceptFlowRequest();
        LeavingMainMenuCleanup();
        OwnerCallState(Tavs::kPreGame);
        break;
    case Tavs::kCodeCloseSaveSlot:
        Flow::AcceptFlowRequest();
        services.DeleteScreen(Screen::kSaveSlotMenu);
        break;
    case Tavs::kCodeLoadGame:
    case Tavs::kCodeLoadGameRefused:
    {
        // Read before the accept, while the request still carries the code that tells the two
        // cases apart.
        const bool loaded = static_cast<int>(Flow::GetFlowRequest()) == Tavs::kCodeLoadGame;
        Flow::AcceptFlowRequest();
        services.DeleteScreen(Screen::kSaveSlotMenu);
        if (services.HasScreen(Screen::kMainMenu))
            services.OnStartGameComplete(loaded);
        break;
    }
    case Tavs::kCodeGoToGame:
        if (!LoadingScreenUp(kLoadModeNewGame))
            break;
        Flow::AcceptFlowRequest();
        services.UnrefAnimatedMainMenu();
        services.DeleteScreen(Screen::kMainMenu);
        OwnerCallState(Tavs::kNewGame);
        break;
    case Tavs::kCodeTownMap:
        if (!LoadingScreenUp(kLoadModeGame))
            break;
        Flow::AcceptFlowRequest();
        LeavingMainMenuCleanup();
        OwnerCallState(Tavs::kNeighborhood);
        break;
    case Tavs::kCodeNewGame:
        if (!LoadingScreenUp(kLoadModeGame))
            break;
        Flow::AcceptFlowRequest();
        LeavingMainMenuCleanup();
        OwnerCallState(Tavs::kPreGame);
        break;
    default:
        break;
    }
}

void TheTavsMainMenuState::Shutdown()
{
    FrontEndServices& services = Services();
    services.SetUnmappedControllerRead(-1);
    services.UnrefAnimatedMainMenu();
    services.DeleteScreen(Screen::kMainMenu);
}
