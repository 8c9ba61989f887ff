#include "game/ETavsApp.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EConsoleServices.h"
#include "engine/core/EEngine.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "game/GameTextServices.h"
#include "game/HeadlessRun.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PlayerCheats.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"

#include <cstdio>

float gRebootTimer = 0.0f;

namespace
{
const char* const kTuning = "tuning";

// The demo house's report is kept to itself; its faults are told.
void DropLine(const char*) {}
void TellLine(const char* line)
{
    std::fputs(line, stdout);
}
} // namespace

ETavsApp::ETavsApp()
{
    // A start after a restart inside the process counts the reset command
    // afresh, as the console's fresh start would.
    gRebootTimer = 0.0f;
    mStreamer.SetViewableRegionMgr(&mRegion);
    mRegion.SetStreamerMgr(&mStreamer);
}

ETavsApp::~ETavsApp()
{
    mRegion.SetStreamerMgr(nullptr);
    mStreamer.SetViewableRegionMgr(nullptr);
}

ETavsApp* ETavsApp::Get()
{
    return dynamic_cast<ETavsApp*>(_pApp);
}

QZHeap* ETavsApp::GetMovieHeap()
{
    return ResourceHeap();
}

void ETavsApp::Init()
{
    SetStreamingServices(&mStreamingServices);
    // The region manager's growth timer was started when the application
    // was made, before the game's clock was in place.
    mRegion.RestartGrowthTimer();
    // The system load: the texts of the game's language (the first; the
    // console's language setting is not read yet).
    GetGameTextServices().LoadLanguage(0);
    auto* tuning = static_cast<ERQuickdata*>(_quickdataman.AddRef(kTuning));
    if (!tuning || !tuning->IsLoaded())
        FaultPrintf("Tavs: the tuning tables \"%s\" could not be read; the game goes on without them\n", kTuning);
    if (tuning && !tuning->IsLoaded())
    {
        _quickdataman.DelRef(tuning, kDelRefDefault);
        tuning = nullptr;
    }
    mpTuning = tuning;
    // The debug options, and "SYSTEM.CNF" with their values at start-up;
    // "-nomovies" and "-test_NGC" set the options that skip the movies.
    _globals.LoadPreGlobalRequirements();
    // The player cheats' button sequences are tuning data.
    _globals.InitPlayerCheats();
    g_playerCheats.StartClock();
    mSkipToMainMenu = OSGetResetCode() == kSelfRestartCode;
    if (!mpHeadlessRun)
        StartFlow();
}

void ETavsApp::StartFlow()
{
    TheTavsStateMachine::Hooks hooks;
    hooks.skipMovies = [] { return _globals.skip_startup_movies; };
    hooks.startLogoMovie = [this] {
        PlayMovie(EResourceManager::CalcId("logo.thp"), -1, -1);
        return true;
    };
    hooks.logoMoviePlaying = [this] { return IsMovieStarting(); };
    hooks.playDemoHouse = [this](float) {
        if (!mpDemoHouse)
        {
            HeadlessRunOptions options;
            options.live = true;
            options.ticks = 100000000;
            options.canDraw = true;
            mpDemoHouse = std::make_unique<HeadlessRun>(options, DropLine, TellLine);
        }
        return mpDemoHouse->Update();
    };
    hooks.driveStatus = [] { return _consoleServices.driveStatus ? _consoleServices.driveStatus() : DVD_STATE_END; };
    hooks.skipToMainMenu = [this] { return mSkipToMainMenu; };
    TheTavsStateMachine::SetHooks(std::move(hooks));
    StateMachineManager::Startup();
    auto* tavs = new TheTavsStateMachine;
    StateMachineManager::AddMachine(tavs);
    // Restarted by itself, the game goes from the loading before the start
    // screen straight to the main menu.
    if (mSkipToMainMenu)
        tavs->SetNextState(TheTavsStateMachine::kPreStartScreenLoading, 0.0f);
    mFlowStarted = true;
}

void ETavsApp::StopFlow()
{
    if (!mFlowStarted)
        return;
    StateMachine* tavs = TheTavsStateMachine::Find();
    if (tavs)
        tavs->Shutdown();
    StateMachineManager::Shutdown();
    delete tavs;
    TheTavsStateMachine::SetHooks({});
    mFlowStarted = false;
}

void ETavsApp::UpdateCheats()
{
    EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (controller && controller->GetBtnPressedMask(kNoFilter) != 0)
        g_playerCheats.Capture(controller);
}

void ETavsApp::Update()
{
    UpdateCheats();
    ResetFrameActivity();
    if (!mpHeadlessRun)
    {
        // The in-level state's house runs the streamer in its frame; before
        // it the application does.
        const bool housePlays = mpDemoHouse != nullptr;
        StateMachineManager::UpdateMachines(_dt);
        if (!housePlays)
            StreamingFrame();
        if (const TheTavsStateMachine* tavs = TheTavsStateMachine::Find();
            tavs && mFlowObserver && tavs->GetCurStateId() != mObservedState)
        {
            mObservedState = tavs->GetCurStateId();
            mFlowObserver(_framecount, mObservedState);
        }
        UpdateReset();
        return;
    }
    if (mHeadlessDone)
    {
        StreamingFrame();
        return;
    }
    if (mpHeadlessRun->Update())
    {
        mHeadlessDone = true;
        OSHostPressPowerButton();
    }
}

void ETavsApp::UpdateReset()
{
    if (!_pCtrlMan)
        return;
    bool held = false;
    auto holds = [](const EController* c) {
        return c && (c->GetBtnDownMask(kNoFilter) & kResetCommandMask) == kResetCommandMask;
    };
    for (int i = 0; i < EControllerManager::kMaxControllers && !held; ++i)
        held = holds(_pCtrlMan->GetController(i)) || holds(ENgcControllerManager::_ngcCtrlPads[i]);
    UpdateReset(held, _dt);
}

void ETavsApp::UpdateReset(bool held, float dt)
{
    if (!held)
    {
        gRebootTimer = 0.0f;
        return;
    }
    gRebootTimer += dt;
    // The restart stops the engine's threads itself, after the game's
    // shutdown.
    if (gRebootTimer > 3.0f)
        OSRestart(kSelfRestartCode);
}

void ETavsApp::StreamingFrame()
{
    ++mFrames;
    mStreamer.MainThreadUpdate();
}

void ETavsApp::Shutdown()
{
    StopFlow();
    mpDemoHouse.reset();
    // Nothing may stream into a level that goes.
    mStreamer.CancelAllLoadingRequest();
    SetStreamingServices(nullptr);
    if (mpTuning)
        _quickdataman.DelRef(mpTuning, kDelRefDefault);
    mpTuning = nullptr;
    _globals.Reset();
}
