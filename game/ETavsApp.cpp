#include "game/ETavsApp.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "game/GameTextServices.h"
#include "game/HeadlessRun.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PlayerCheats.h"
#include "platform/os/OS.h"

namespace
{
const char* const kTuning = "tuning";
}

ETavsApp::ETavsApp()
{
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
    if (!_globals.skip_startup_movies && (!mpHeadlessRun || mLive))
        PlayMovie(EResourceManager::CalcId("logo.thp"), -1, -1);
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
    if (!mpHeadlessRun || mHeadlessDone)
    {
        StreamingFrame();
        return;
    }
    // The game comes after the logo movie.
    if (mLive && IsMovieStarting())
        return;
    const bool done = mpHeadlessRun->Update();
    if (done)
    {
        mHeadlessDone = true;
        // A live game that stops (it could not load) leaves the console on
        // until its frames are done.
        if (!mLive)
            OSHostPressPowerButton();
    }
}

void ETavsApp::StreamingFrame()
{
    ++mFrames;
    mStreamer.MainThreadUpdate();
}

void ETavsApp::Shutdown()
{
    // Nothing may stream into a level that goes.
    mStreamer.CancelAllLoadingRequest();
    SetStreamingServices(nullptr);
    if (mpTuning)
        _quickdataman.DelRef(mpTuning, kDelRefDefault);
    mpTuning = nullptr;
    _globals.Reset();
}
