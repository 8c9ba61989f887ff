#include "game/HeadlessRun.h"

#include "appearance/record/LooksRandom.h"
#include "engine/console/ENgcEngine.h"
#include "engine/core/ERenderServices.h"
#include "foundation/math/CRandSeed.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/text/Printf.h"
#include "game/ETavsApp.h"
#include "game/GameAudio.h"
#include "game/GameDataServices.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GameLivePresentation.h"
#include "game/GamePlayer.h"
#include "game/GamePointer.h"
#include "game/GameStartup.h"
#include "game/flow/BG.h"
#include "game/flow/BackgroundCommands.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/MUStateMachine.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/report/EndReport.h"
#include "game/report/ReportText.h"
#include "game/report/TownReport.h"
#include "game/save/OptionsRecon.h"
#include "game/save/TavsMemCardWrap.h"
#include "game/standins/WishesStandIns.h"
#include "game/states/level/EGameStateMan.h"
#include "game/states/level/ELiveMode.h"
#include "game/states/level/LiveModeLoad.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherManager.h"
#include "platform/os/OS.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using namespace GameReport;

namespace
{

// The load's outcome, written by the background thread and read by the
// application thread once the flag is up.
std::atomic<int> gLoadState{0}; // 0 running, 1 loaded, -1 failed
int gLoadHouse = 1;
bool gLoadedSave = false;
bool gNewGame = false;
bool gNeighborhoodRead = false;
// The neighbourhood file a new game is read from.
std::string gNghName = HeadlessRun::kDefaultNghName;

float gClockNow = 0.0f;

// The displayed lot as the run's live mode moves it: a shot the trees took
// in the frame's ticks is noted before the director moves it on.
class RunPresentation : public GameLivePresentation
{
public:
    explicit RunPresentation(EventNotes& notes) : mNotes(notes) {}
    void UpdateDirector(float dt) override
    {
        mNotes.NoteCamera();
        GameLivePresentation::UpdateDirector(dt);
    }

private:
    EventNotes& mNotes;
};

// Live mode's start loads the house as the game does; the run's road differs
// in two places. The displayed lot stands already when the start asks for it
// (the town's load needed its lot tree, and a new one would take that tree
// from under the game layer), and the lot's scene is built as the house is
// entered: the household comes in, the camera and the streaming start.
class RunLoadServices : public LiveModeLoadServices
{
public:
    explicit RunLoadServices(int house) : mHouse(house) {}
    void SetCurHouse() override
    {
        const EHouse* shown = _globals.GetCurHouse();
        if (!shown || shown->GetHouseIndex() != _globals.GetHouseToEnter())
            LiveModeLoadServices::SetCurHouse();
    }
    void CurHouseInit() override { GameStartup::EnterHouse(mHouse, false); }

private:
    int mHouse;
};

// The loading-screen mode of a new game and of a continued one.
constexpr int kNewGameLoading = 4;
constexpr int kContinueLoading = 3;

} // namespace

HeadlessRun::HeadlessRun(const HeadlessRunOptions& options, Output output, Output errors)
    : mOptions(options), mTrace(options.house), mSummary(options.house, options.seed), mPage(options.house)
{
    // Without the trace its lines are made all the same, and dropped: the
    // run does what a traced one does.
    SetOutputs(options.trace ? output : nullptr, output, errors);
}

HeadlessRun::~HeadlessRun()
{
    StopOwnFlow();
    if (mpLoad && &GetLiveModeLoadServices() == mpLoad.get())
        SetLiveModeLoadServices(nullptr);
    if (mpOwnModes && GetGameDataServices().GetGameStateMan() == mpOwnModes.get())
        GetGameDataServices().SetGameStateMan(nullptr);
    // The game's live mode outlives the run, not the lot the run showed.
    if (!mpOwnModes && mpLive && GetGameDataServices().GetLiveMode() == mpLive)
        mpLive->SetPresentation(nullptr);
}

void HeadlessRun::StopOwnFlow()
{
    if (mOwnFlow.empty())
        return;
    if (LoadingScreenStateMachine* loading = LoadingScreenStateMachine::GetSingleton())
        loading->DeleteLoadingScreen();
    for (const auto& machine : mOwnFlow)
        machine->Shutdown();
    StateMachineManager::Shutdown();
    mOwnFlow.clear();
    TheTavsStateMachine::SetHooks({});
    StateMachineFlow::ResetFlowRequest();
    MUStateMachine::ClearRequests();
}

float HeadlessRun::VirtualClock()
{
    gClockNow += kClockStep;
    return gClockNow;
}

void HeadlessRun::LoadOnBackground()
{
    NghResFile* file = GetNghResFile();
    if (!file)
    {
        file = new NghResFile;
        SetNghResFile(file);
    }
    // What the flow set up for a new game in the save file stays.
    const bool readByFlow = gNewGame && gNeighborhoodRead;
    if (!readByFlow)
        file->FlushAllData();
    // A saved game on the flash is continued; without one the game starts
    // from the disc's default neighbourhood. A save that fails its checks is
    // never taken for a missing one: the run stops and says why, and the
    // save stays as it is unless the player asked for a new game.
    const MemoryDevicePort_t port;
    gLoadedSave = false;
    std::string refusal;
    const int check = gNewGame ? MemoryCardCache::kSaveMissing : TavsMemCardWrap::CheckSavedGame(port, refusal);
    if (check != MemoryCardCache::kSaveMissing)
    {
        if (check == MemoryCardCache::kSaveRefused)
        {
            EmitError("simulate: the saved game %s is refused: %s; it is left as it is (--new-game starts the "
                      "default neighbourhood instead, and with --save replaces it)\n",
                      NghResFile::s_saveFileName, refusal.c_str());
            gLoadState = -1;
            return;
        }
        if (check == MemoryCardCache::kSaveGood)
        {
            // The player's options come with the save: a block that fails its
            // checks refuses the load, and the game keeps its own options.
            const int loaded = TavsMemCardWrap::LoadGame(port);
            if (loaded != 1)
            {
                EmitError("simulate: the saved game %s cannot be loaded (%d%s)\n", NghResFile::s_saveFileName, loaded,
                          loaded == TavsMemCardWrap::kStatusCorrupted
                              ? ": its options block fails its CRC or comes from another build"
                              : "");
                gLoadState = -1;
                return;
            }
            gLoadedSave = true;
        }
    }
    else
    {
        // A first run or a new game: the player's options and unlocks beside
        // an earlier save are still the player's, as a console start reads
        // them; without them the game keeps its own.
        TavsMemCardWrap::LoadConfigFile(port, nullptr);
    }
    if (!gLoadedSave && !readByFlow)
    {
        file->FlushAllData();
        std::string why;
        if (file->CopyDefaultNghToCache(gNghName.c_str(), &why) != 1 || file->LoadFromMemoryCardCache() != 1)
        {
            EmitError("simulate: the default neighbourhood %s cannot be read: %s\n", gNghName.c_str(),
                      why.empty() ? "its sections do not unpack" : why.c_str());
            gLoadState = -1;
            return;
        }
    }
    Neighborhood* town = GetNeighborhood();
    int result = town ? town->Load(file) : -1;
    if (result != 0)
    {
        EmitError("simulate: the town cannot be loaded (%d)\n", result);
        gLoadState = -1;
        return;
    }
    // A new game's weather starts clear at the game's first morning.
    if (WeatherManager* weather = WeatherManager::Get(); weather && !gLoadedSave)
        weather->Reset();
    // The house itself comes in through live mode's start: its contents by
    // the storage machine, its lot on the background thread.
    gLoadState = 1;
}

int HeadlessRun::ExitCodeAtPowerOff() const
{
    if (mFinished || mSaved)
        return mExitCode;
    if (mTicksRun == 0)
        EmitError("simulate: switched off before the run began its ticks%s\n",
                  mOptions.save ? "; the game was not saved" : "");
    else
        EmitError("simulate: switched off after %d of %d ticks, before the run ended%s\n", mTicksRun.load(),
                  mOptions.ticks, mOptions.save ? "; the game was not saved" : "");
    return 1;
}

bool HeadlessRun::Update()
{
    const bool finished = Step();
    if (finished)
        mFinished = true;
    return finished;
}

bool HeadlessRun::Step()
{
    switch (mStage)
    {
    case 0:
        // Nobody plays: the selected person chooses for itself, as under
        // the autonomy stress test.
        _globals.stress_test_app_autonomy = true;
        GameStartup::BeginServices();
        // Without the object database no person or object of the town has a
        // definition: the town would load empty.
        if (ObjectFolder* folder = GetObjectFolder(); !folder || !folder->GetObjectsDatabase())
        {
            EmitError("simulate: the disc's object database cannot be read, so the town cannot be loaded\n");
            mExitCode = 1;
            return true;
        }
        if (!_pBackground)
        {
            EmitError("simulate: the game could not be started: no background thread\n");
            mExitCode = 1;
            return true;
        }
        // The services seed the generators from the clock; the run's seed
        // replaces that before anything draws.
        SeedRand(mOptions.seed);
        SetSRandSeed(mOptions.seed);
        // The looks' own generator, so that the town's made tavs look alike
        // from run to run of a seed.
        Appearance::SeedLooksRand(mOptions.seed);
        // The effects' generator too (weather, appearance and particles draw
        // from it), with its first table of the frame ready.
        if (_pRenderServices)
        {
            _pRenderServices->EffectsSetSeed2(static_cast<int>(mOptions.seed));
            _pRenderServices->EffectsPreComputeRand32Table();
        }
        // The game starts as the flow starts it, behind the loading screen:
        // the globals' system load, their defaults, then the displayed lot
        // of the house to enter, each on the background thread.
        GameStartup::PrepareGame(nullptr);
        _globals.SetHouseToEnter(mOptions.house);
        if (mOptions.systemLoaded)
        {
            BGCall_SetDefaults();
            mStage = 5;
            return false;
        }
        BGCall_InitSystemLoad();
        mStage = 4;
        return false;
    case 4:
        if (!BGCall_IsComplete())
            return false;
        BGCall_SetDefaults();
        mStage = 5;
        return false;
    case 5:
        if (!BGCall_IsComplete())
            return false;
        GameStartup::AdoptDefaults();
        BGCall_SetCurHouse();
        mStage = 6;
        return false;
    case 6:
        if (!BGCall_IsComplete())
            return false;
        if (std::string reason; !GameStartup::StartGameOnLot(mOptions.house, &reason))
        {
            EmitError("simulate: %s\n", reason.c_str());
            mExitCode = 1;
            return true;
        }
        gLoadHouse = mOptions.house;
        gNewGame = mOptions.newGame;
        gNeighborhoodRead = mOptions.neighborhoodRead;
        gNghName = mOptions.nghName.empty() ? kDefaultNghName : mOptions.nghName;
        gLoadState = 0;
        if (!_pBackground->SendCommand(new ExecuteRoutineBackgroundCmd(&HeadlessRun::LoadOnBackground)))
        {
            EmitError("simulate: the load could not be queued\n");
            mExitCode = 1;
            return true;
        }
        mStage = 1;
        return false;
    case 1:
        if (gLoadState == 0)
            return false;
        if (gLoadState < 0)
        {
            mExitCode = 1;
            return true;
        }
        PrepareEntry();
        mStage = 7;
        [[fallthrough]];
    case 7:
        // The start gives a house whose contents are refused up as a quit
        // to the main menu does.
        if (GetGameDataServices().IsQuitToMainMenuRequested())
        {
            EmitError("simulate: house %d cannot be entered: the storage refused its contents\n", mOptions.house);
            mExitCode = 1;
            return true;
        }
        if (!EnterFrame())
        {
            // Headless nothing else ends a start that never finishes.
            if (mOwnFlow.empty() || ++mEntryFrames <= kEntryFrames)
                return false;
            EmitError("simulate: live mode did not start in %d frames\n", kEntryFrames);
            mExitCode = 1;
            return true;
        }
        if (mOptions.live)
        {
            if (!RunStart())
                return true;
            mStage = 3;
            return false;
        }
        Run();
        mStage = 2;
        return true;
    case 3:
        if (!RunTick())
            return true;
        if (!mLeavingFrame)
            DrawFrame();
        return false;
    default:
        return true;
    }
}

// Drawing reads the simulation and never changes it: a run with pictures
// keeps the checksum of one without. A frame can run many ticks (a sleeping
// household's fast frames run thirty): the frame is drawn when it passes a
// tick the pictures fall on, not only when it ends on one.
void HeadlessRun::DrawScreen(int from, int tick)
{
    const int every = std::max(mOptions.screensEvery, 1);
    if (mOptions.screensFolder.empty() || tick / every == from / every)
        return;
    if (!mOptions.canDraw)
        return;
    const cSimulator* simulator = GetSimulator();
    const int hour = simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
    const int minute = simulator ? simulator->GetGlobal(cSimulator::kGlobalMinute) : 0;
    const int day = (simulator ? simulator->GetGlobal(cSimulator::kGlobalDaysElapsed) : mFirstDay) - mFirstDay + 1;
    char name[32];
    Snprintf(name, sizeof name, "%03d-%02d%02d.png", day, hour, minute);
    const std::string path = mOptions.screensFolder + "/" + name;
    // The picture is live mode's frame: the player's interactor files its
    // entry, which draws the selection marker, as live mode's draw does.
    if (InteractorModule::InteractorVisualizer* visualizer = InteractorModule::InteractorManager::GetVisualizer())
        visualizer->SetupDrawCallback(_globals.GetCurHouse(), 0);
    std::string error;
    if (!GameFrame::WritePicture(path, mOptions.screenWidth, mOptions.screenHeight, error))
    {
        EmitError("simulate: %02d:%02d no picture: %s\n", hour, minute, error.c_str());
        mExitCode = 1;
        return;
    }
    Emit("simulate: %02d:%02d picture %s %s\n", hour, minute, name, DescribeView().c_str());
    if (mPictures == 0)
        mFirstPicture = name;
    mLastPicture = name;
    ++mPictures;
}

void HeadlessRun::Run()
{
    if (!RunStart())
        return;
    while (mTick < mOptions.ticks && RunTick())
    {
    }
    RunEnd();
}

bool HeadlessRun::RunStart()
{
    Emit("simulate: house %d of the %s, %d ticks, seed %u\n", mOptions.house,
         gLoadedSave ? "saved game" : "default neighbourhood", mOptions.ticks, mOptions.seed);
    std::string unlocked;
    for (const auto& [name, isUnlocked] : *UnlockManager::GetInstance())
        if (isUnlocked)
            unlocked += " " + name;
    Emit("simulate: unlocked%s\n", unlocked.empty() ? " nothing" : unlocked.c_str());

    if (ERLevel* level = GameHouse::GetLevel())
    {
        // The loaded world has handed the first mask's rectangle to the
        // wall posts and let the masks go.
        int masks = 0;
        for (int i = 0; i < LevelLayout::kMaskCount; ++i)
            masks += level->GetMask(i) ? 1 : 0;
        const WallPostCollection& posts = level->GetWallPosts();
        Emit("simulate: level of %d instances, %d skydomes, %d outside the lots, %d mid-lot instances; wall posts "
             "over %d x %d tiles from %d %d, %d masks kept\n",
             level->GetNumInstances(), level->GetNumSkydomes(), level->GetNumOuterLotInstances(),
             static_cast<int>(level->GetMidLotInstances().size()), posts.GetXSize(), posts.GetYSize(),
             posts.GetXOffset(), posts.GetYOffset(), masks);
    }
    ReportDisplayedLot();
    ReportGround();
    if (PersonsInTheHouse().empty())
    {
        EmitError("simulate: house %d was loaded without any of its persons (their definitions are missing from the "
                  "object database)\n",
                  mOptions.house);
        mExitCode = 1;
        return false;
    }
    if (!mOptions.select.empty() && !SelectNamedPerson())
    {
        mExitCode = 1;
        return false;
    }
    ReportLots();
    ReportWalls();
    ReportStreet();

    // The ambient score selects by the run's frame clock, from live mode's
    // start: a seeded run reports the same sounds at the same game times on
    // any machine.
    mFrameClock = 0.0f;
    GameAudio::SetClock(&mFrameClock);
    EnterLiveMode(mOptions.seed);
    mNotes.NoteWeather();

    GatherPersonsInTheHouse(mPersons);
    mNotes.Name(mPersons, mNoted);
    mNotes.NoteMoodlets(mNoted);
    mTrace.Report();
    ReportDemographics();
    ReportTownProgression();
    ReportAnimators();
    ReportDisplays("at the start");
    mSummary.Start();
    mPage.Start();
    mStartedAt = OSGetTime();
    mTick = 0;
    mFirstDay = GetSimulator() ? GetSimulator()->GetGlobal(cSimulator::kGlobalDaysElapsed) : 0;
    mEmptyFrames = 0;
    // The director's easings read the run's frame clock, so that a shot
    // takes the same frames on any machine.
    mFrameClock = 0.0f;
    GamePlayer::SetDirectorClock(&mFrameClock);
    return true;
}

void HeadlessRun::MakeLiveMode()
{
    mpPresentation = std::make_unique<RunPresentation>(mNotes);
    // Inside the game's flow its own live mode shows the run's lot.
    if (EGameStateMan* modes = GetGameDataServices().GetGameStateMan();
        modes && GetGameDataServices().GetLiveMode() && TheTavsStateMachine::Find())
    {
        mpModes = modes;
        mpLive = GetGameDataServices().GetLiveMode();
        mpLive->SetPresentation(mpPresentation.get());
        GetGameDataServices().GotoLiveMode();
        return;
    }
    mpOwnModes = std::make_unique<EGameStateMan>();
    mpModes = mpOwnModes.get();
    mpLive = new ELiveMode(mpPresentation.get());
    mpModes->AddState(mpLive);
    mpModes->AddState(new DummyMode);
    GetGameDataServices().SetGameStateMan(mpModes);
    mpModes->SetState(kGameStateLive);
}

void HeadlessRun::PrepareEntry()
{
    // The house enters as the saved game's return or as a new game's first;
    // a household just made in create-a-family keeps its own kind, which
    // opens the entry map.
    if (_globals.GetTransitionType() != Globs::kTransitionFromCreateFamily)
        _globals.SetTransitionType(gLoadedSave ? Globs::kTransitionLaunchOrReturn : Globs::kTransitionNewGame);
    // As a new game's or a continued game's start asks: live mode flies the
    // camera in once the house is up.
    _globals.SetEnteringHouse(true);
    mpLoad = std::make_unique<RunLoadServices>(mOptions.house);
    SetLiveModeLoadServices(mpLoad.get());
    MakeLiveMode();
    mEntryFrames = 0;
    // The player's record and camera start afresh as the main menu starts
    // them for a game; a flow that came by the menu has done it.
    if (!TheTavsStateMachine::Find() || !GamePlayer::Get().GetCamera())
        GetGameDataServices().GamePlayReset();
    if (TheTavsStateMachine::Find())
        return;
    // Headless: the flow stands in the level, whose frame is live mode's,
    // behind a loading screen of the game's kind.
    StateMachineManager::Startup();
    TheTavsStateMachine::Hooks hooks;
    // The level's state runs the modes itself.
    hooks.demoHousePlays = [this] { return mpLive && mpLive->IsInitialized(); };
    TheTavsStateMachine::SetHooks(std::move(hooks));
    auto* tavs = new TheTavsStateMachine;
    mOwnFlow.emplace_back(tavs);
    StateMachineManager::AddMachine(tavs);
    tavs->SetNextState(TheTavsStateMachine::kInLevel, 0.0f);
    mOwnFlow.emplace_back(new MUStateMachine(0, MUStateMachine::kMachineId));
    StateMachineManager::AddMachine(mOwnFlow.back().get());
    if (!LoadingScreenStateMachine::GetSingleton())
    {
        mOwnFlow.emplace_back(new LoadingScreenStateMachine);
        StateMachineManager::AddMachine(mOwnFlow.back().get());
    }
    LoadingScreenStateMachine::StartingLoad(
        static_cast<CLoadingScreen::eLoadingScreenMode>(gLoadedSave ? kContinueLoading : kNewGameLoading));
}

bool HeadlessRun::EnterFrame()
{
    if (mpLive->IsInitialized())
        return true;
    if (mOwnFlow.empty())
    {
        // Inside the game's flow, whose level state calls the run: live
        // mode asks the flow for its start.
        mpModes->Update();
        return false;
    }
    _dt = cSimulator::kTickMs / 1000.0f;
    ModesFrame();
    // The start waits for the streamer, which the application runs only
    // once the run has ended.
    if (ETavsApp* app = ETavsApp::Get())
        app->StreamingFrame();
    GameAudio::Frame();
    return false;
}

void HeadlessRun::ModesFrame()
{
    if (mOwnFlow.empty())
        mpModes->Update();
    else
        StateMachineManager::UpdateMachines(_dt);
}

void HeadlessRun::DrawFrame()
{
    GameFrame::DrawFrame([this](ERC* rc) { mpModes->Draw(rc); });
}

bool HeadlessRun::RunTick()
{
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    const int period = ReportPeriod();
    int& tick = mTick;
    // Nobody reads the windows of a headless run: each is answered with
    // its first button a tick after it went up.
    GetDialogServices().AnswerWindows();
    Simulation::Careers::GetCareerScreens().AnswerSelections();
    // Ticks run inside the simulator's frame, as the live mode runs them:
    // a tick outside it finds the simulator stopped and every person's
    // step frozen. A frame of one tick's time runs one tick at the
    // regular speed; a frame that rounds below a tick runs none.
    const int before = simulator->GetTicks();
    // Every tick is a frame of the presentation: the engine's frame start
    // moves the frame counters on (a pose is computed once a frame, a held
    // track holds for its frame only) and frees the last frame's scratch.
    // Played live, the engine's own frame has already moved them: counted
    // again, the game's frames would run at twice the sound's and the
    // pictures', and the even/odd buffers would never alternate.
    StartTickFrame(mOptions.live);
    // What the application counts a frame (the clothing change it lets
    // start) is counted afresh each tick: the whole run is one of its frames.
    if (_pApp)
        _pApp->ResetFrameActivity();
    _dt = cSimulator::kTickMs / 1000.0f;
    // The looks draw from a generator of their own, the careers from the C
    // library's: no save holds either state, so both are seeded from the
    // simulator's saved seed each tick, and a loaded game draws what the
    // continued one would. Apart, a look drawn in a tick does not move the
    // careers' draws. A frame that ran no tick comes back with its seed,
    // and when nothing drew since, the generator is left as it stands.
    SeedCRand(simulator->GetRandomSeed());
    Appearance::SeedLooksRand(simulator->GetRandomSeed());
    // Live mode's frame: the display house's cars, trips and street
    // traffic, the ticks, the director's shot, the sprites, the player's
    // hands and last the camera.
    mFrameClock += _dt;
    ModesFrame();
    // Live mode's quit to the main menu tears the lot down behind the
    // loading screen and ends with the game it played: the markers and the
    // objects the rest of the frame would look at are going, and the flow
    // ends the run once the quit is done.
    mLeavingFrame = GetSimulator() != simulator || GetGameDataServices().IsQuitToMainMenuRequested();
    if (mLeavingFrame)
        return true;
    // What the player's menus handed the tav is traced once she does it,
    // whichever interactor queued it.
    if (mOptions.live)
        GamePointer::Frame();
    GameAudio::Frame();
    // What the frame's streaming asked for is built and switched in.
    if (ETavsApp* frameApp = ETavsApp::Get())
        frameApp->StreamingFrame();
    // The frame's view is taken whether or not a picture is drawn: who is
    // seen in it is what the simulation reads next tick. A played run is
    // drawn every frame, a run with pictures on the ticks they fall on.
    GameFrame::See(mOptions.live || (!mOptions.screensFolder.empty() && mOptions.canDraw));
    if (!mShellsReported && DisplayedShellPieces() > 0)
    {
        mShellsReported = true;
        ReportDisplayedLot();
    }
    mNotes.NoteCamera();
    mNotes.NoteFires();
    mNotes.NoteServiceVisitors();
    mNotes.NoteWeather();
    const int ran = simulator->GetTicks() - before;
    // A lot loading holds the simulator on purpose; its frames do not count
    // towards a stop.
    ETavsApp* app = ETavsApp::Get();
    if (ran <= 0 && app && app->GetGameStreamingServices().IsHoldingSimulator())
        return true;
    // In a played game a screen that pauses the simulation (the Tav menu,
    // the pause menu) holds it for as long as the player keeps it open.
    if (ran <= 0 && mOptions.live && simulator->IsPausedAtAll())
        return true;
    if (ran <= 0)
    {
        if (++mEmptyFrames <= kEmptyFrames)
            return true;
        EmitError("simulate: the simulator stopped ticking at tick %d\n", tick);
        mExitCode = 1;
        return false;
    }
    mEmptyFrames = 0;
    DrawScreen(tick, tick + ran);
    bool failed = false;
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object && !failed;
         object = object->GetNextObject())
        failed = object->GetError() != 0;
    tick += ran;
    mTicksRun = tick;
    if (failed)
    {
        mExitCode = 1;
        mPage.NoteTreeError();
        // The first few errors name their object and code; a run that
        // keeps failing does not flood the report.
        if (++mTreeErrors <= kReportedTreeErrors)
        {
            EmitError("simulate: a tree error at tick %d\n", tick);
            for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object;
                 object = object->GetNextObject())
                if (object->GetError() != 0)
                {
                    const StackElem* frame = object->GetCurElem();
                    const char* error = TreeErrorName(object->GetError());
                    EmitError("simulate:   %s (object %d): error %s%s%d%s in tree %s node %d\n", object->GetName(),
                              object->GetID(), error ? error : "", error ? " (" : "", object->GetError(),
                              error ? ")" : "", TreeName(frame).c_str(), frame ? frame->node : 0);
                }
        }
    }
    mNotes.ReportWindows();
    mNotes.ReportStory();
    GatherPersonsInTheHouse(mPersons);
    {
        // The notes name every person in the house, and neither they nor a
        // promise rename anybody.
        const TownNamesHeld names;
        mNotes.Name(mPersons, mNoted);
        mNotes.NoteMoodlets(mNoted);
        mNotes.NoteLooks(mNoted);
        mNotes.NoteQueuedActions(mNoted);
        mNotes.NoteSocialChoices();
        if (mOptions.promise && registry)
            if (auto* selected = dynamic_cast<cXPerson*>(registry->GetSelectedPerson()))
                GameStartup::GetWishesDisplay().PromiseOffered(selected->GetNeighbor());
        mSummary.NoteFunds();
        mPage.NoteTick(ran, mPersons, mNotes.GetFireTiles());
    }
    if (tick % cSimulator::TICKS_PER_HOUR < ran)
        mSummary.NoteHour();
    if (period > 0 && tick % period < ran)
        mTrace.Report();
    if (tick % (24 * cSimulator::TICKS_PER_HOUR) < ran)
    {
        ReportDemographics();
        ReportTownProgression();
        mPage.Write();
    }
    return true;
}

void HeadlessRun::RunEnd()
{
    ObjectModule* registry = ObjectModule::Get();
    const int period = ReportPeriod();
    if (period <= 0 || mOptions.ticks % period != 0)
        mTrace.Report();
    // A run that ends within a day tells that part of it.
    if (mPage.HasTicks())
        mPage.Write();
    const OSTime ranFor = OSGetTime() - mStartedAt;
    ReportPossessions(mOptions.house);
    mNotes.ReportMoodlets();
    if (mTreeErrors > 0)
        EmitError("simulate: %d ticks with a tree error\n", mTreeErrors);
    ReportLife();
    ReportKnowledge();
    ReportWishes(mPersons);
    ReportSpawner();
    ReportCars();
    mNotes.ReportLooks();
    ReportPlayed();
    ReportSounds();
    ReportDisplays("at the end");
    mSummary.Write(mTicksRun.load(), mNotes.GetStoryLog());
    LeaveLiveMode();
    // The street traffic is for show: the house is saved without it, as
    // cleaning up the house leaves it, and each entry makes it anew.
    GameHouse::Leave();
    if (registry)
        registry->KillQueueFlush();

    std::uint32_t crc = 0;
    if (!Checksum(crc))
    {
        mExitCode = 1;
        return;
    }
    mChecksum = crc;
    // How fast the run went differs from run to run: the trace, which two
    // runs of a seed repeat line for line, leaves it out.
    if (!mOptions.trace)
        ReportSpeedAndPictures(OSTicksToMilliseconds(ranFor));
    EmitPage("simulate: checksum %08X\n", crc);
    if (mOptions.save && !Save())
        mExitCode = 1;
}

void HeadlessRun::EnterLiveMode(unsigned int seed)
{
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    // The run owns the clock the lot path search slices by, and the seeds;
    // a saved game goes on with the simulator's seeds its load put back, so
    // that it is the game that was saved.
    gClockNow = 0.0f;
    LotPathSearch::SetClock(&HeadlessRun::VirtualClock);
    SeedRand(seed);
    if (!gLoadedSave)
    {
        SetSRandSeed(seed);
        simulator->SetRandomSeed(seed);
    }
    // Free will on (global 39 stays as the load left it); live mode,
    // running.
    simulator->SetGlobal(47, 1);
    simulator->SetMode(cSimulator::kModeLive);
    while (simulator->GetPauseCount() > 0)
        simulator->ReleasePause();
    if (simulator->IsPausedAtAll())
        simulator->Resume();
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Resume(GameTime::Now());
    GameAudio::EnterLiveMode();
}

bool HeadlessRun::LoadedSave()
{
    return gLoadedSave;
}

void HeadlessRun::StartTickFrame(bool insidePlayedFrame)
{
    // The frame's scratch is double-buffered like the counters: a second
    // step in a played frame would empty the half the last frame still holds.
    if (insidePlayedFrame)
        return;
    _evenodd ^= 1;
    ++_framecount;
    _frag.Update();
}

void HeadlessRun::LeaveLiveMode()
{
    // The run ends without live mode's quit, whose work this is.
    InteractorModule::ShutdownInteractorModule();
    LotPathSearch::SetClock(nullptr);
    GamePlayer::SetDirectorClock(nullptr);
    GameAudio::SetClock(nullptr);
}

bool HeadlessRun::SelectNamedPerson()
{
    Neighborhood* town = GetNeighborhood();
    const Family* household = town ? town->GetFamilyInHouse(mOptions.house) : nullptr;
    for (cXPerson* person : PersonsInTheHouse())
    {
        const Neighbor* record = person->GetNeighbor();
        if (record && household && record->GetFamily() == household && PersonName(person) == mOptions.select)
        {
            GameStartup::SelectPerson(person);
            Emit("simulate: the player selects %s\n", mOptions.select.c_str());
            return true;
        }
    }
    EmitError("simulate: house %d's household has no person named \"%s\" to select\n", mOptions.house,
              mOptions.select.c_str());
    return false;
}

bool HeadlessRun::Checksum(std::uint32_t& crc) const
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    if (!file || !town)
        return false;
    file->SetCurrentHouse(static_cast<unsigned>(mOptions.house));
    const int result = town->SaveHouse(file);
    if (result != 0)
    {
        EmitError("simulate: the house cannot be saved (%d)\n", result);
        return false;
    }
    // Every record of the town and of the house, by type in the file's
    // order, each as its type, id and bytes. The simulator's tick count is
    // left out: a load restarts it, and the checksum is of the state a load
    // gives back.
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](std::uint32_t value) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * b)));
    };
    std::vector<std::uint32_t> types(std::begin(NghResFile::s_nghIndex), std::end(NghResFile::s_nghIndex));
    types.insert(types.end(), std::begin(NghResFile::s_houseIndex), std::end(NghResFile::s_houseIndex));
    for (std::uint32_t type : types)
        for (short i = 1; i <= file->Count(static_cast<int>(type)); ++i)
        {
            Memory::HandleNode* handle = file->GetByIndex(static_cast<int>(type), i, nullptr);
            if (!handle)
                continue;
            short id = -1;
            file->GetID(handle, &id);
            put32(type);
            put32(static_cast<std::uint16_t>(id));
            put32(static_cast<std::uint32_t>(handle->size));
            const auto* data = static_cast<const unsigned char*>(handle->data);
            const std::size_t at = bytes.size();
            bytes.insert(bytes.end(), data, data + handle->size);
            constexpr std::size_t kTicksAt = kReconBlockHeaderSize + cSimulator::kRecordTicksOffset;
            if (type == MakeMagic("TAVI") && static_cast<std::size_t>(handle->size) >= kTicksAt + 4)
                std::memset(bytes.data() + at + kTicksAt, 0, 4);
        }
    crc = EChecksum::Compute(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

bool HeadlessRun::Save() const
{
    // A switch-off meanwhile waits until the save is written and known to
    // be, so that it can tell the player whether the game was saved.
    EResetHold hold;
    const MemoryDevicePort_t port;
    // A headless run is the same run whenever it is played: its saves are
    // dated at the start of the time base, not by the host's clock.
    struct UndatedSave : OptionsRecordServices
    {
        void LocalTime(OSCalendarTime& out) override { OSTicksToCalendarTime(0, &out); }
    } undated;
    SetOptionsRecordServices(&undated);
    // The town, the house and the player's options, written to the flash
    // only once the whole save stands in the cache.
    const int status = TavsMemCardWrap::SaveGame(port, false);
    SetOptionsRecordServices(nullptr);
    if (status != 1)
    {
        EmitError("simulate: the game cannot be saved to the flash (%d); the previous save is left as it was\n",
                  status);
        return false;
    }
    EmitPage("simulate: saved\n");
    mSaved = true;
    return true;
}
int HeadlessRun::ReportPeriod() const
{
    return mOptions.trace ? mOptions.reportEveryHours * cSimulator::TICKS_PER_HOUR : 0;
}

void HeadlessRun::ReportSpeedAndPictures(std::uint64_t milliseconds) const
{
    const double seconds = static_cast<double>(milliseconds) / 1000.0;
    const double days = static_cast<double>(mTicksRun.load()) / (24 * cSimulator::TICKS_PER_HOUR);
    const long long rate = milliseconds > 0 ? mTicksRun.load() * 1000ll / static_cast<long long>(milliseconds) : 0;
    EmitPage("The run: %d ticks (%.2f game days) in %.1f s, %lld ticks a second\n", mTicksRun.load(), days, seconds,
             rate);
    if (mOptions.screensFolder.empty())
        EmitPage("Pictures: none (--screens DIR draws the house into DIR)\n");
    else if (!mOptions.canDraw)
        EmitPage("Pictures: none, as there is no OpenGL to draw them with\n");
    else if (mPictures == 0)
        EmitPage("Pictures: none fell due in %s\n", mOptions.screensFolder.c_str());
    else
        EmitPage("Pictures: %d in %s, %s to %s\n", mPictures, mOptions.screensFolder.c_str(), mFirstPicture.c_str(),
                 mLastPicture.c_str());
}
