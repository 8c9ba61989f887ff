#include "game/ETavsApp.h"

#include "anim/data/ERAnim.h"
#include "audio/front/cSoundPlayer.h"
#include "engine/console/ENgcEngine.h"
#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/storage/ENgcDvdError.h"
#include "engine/console/storage/EWiiMemoryCard.h"
#include "engine/core/EConsoleServices.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/core/EScene.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "game/GameAudio.h"
#include "game/GameHouse.h"
#include "game/GameStartup.h"
#include "game/GameTextServices.h"
#include "game/HeadlessRun.h"
#include "game/flow/BG.h"
#include "game/flow/FauvoHomeButton.h"
#include "game/flow/MUStateMachine.h"
#include "game/flow/MakTargets.h"
#include "game/flow/StartupPanes.h"
#include "game/flow/StateMachineManager.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PlayerCheats.h"
#include "game/globals/VurViewer.h"
#include "game/save/UIGameDataSection.h"
#include "game/standins/GameFrontEnd.h"
#include "game/states/level/EGameStateMan.h"
#include "game/states/level/ELiveMode.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherManager.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/GXBackend.h"
#include "platform/os/OS.h"
#include "platform/os/OSFrameTimes.h"
#include "platform/sc/SC.h"
#include "platform/vi/VI.h"
#include "presentation/camera/CameraDirector.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/window/EWindow.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

// The loading screen and the console-requirements monitor are made where
// their own machines are; until those exist, the start order holds machines
// that keep their places and do nothing.
#if __has_include("game/flow/LoadingScreenStateMachine.h")
#include "game/flow/LoadingScreenStateMachine.h"
#define TAVS_HAS_LOADING_SCREEN_MACHINE 1
#endif
#if __has_include("game/flow/TRCStateMachine.h")
#include "game/flow/TRCStateMachine.h"
#define TAVS_HAS_TRC_MACHINE 1
#endif

EBtnToCmdAssoc g_tavsCtrlCommands[] = {
    {54, 0x0},      {55, 0x0},      {56, 0x0},      {33, 0xb0},        {43, 0x40},     {44, 0x4000},    {45, 0x1000},
    {46, 0x4000},   {47, 0x8000},   {48, 0x2000},   {42, 0x900},       {51, 0x800000}, {52, 0x200000},  {38, 0x100},
    {15, 0x100000}, {15, 0x400000}, {15, 0x800000}, {15, 0x200000},    {1, 0x1000},    {2, 0x4000},     {3, 0x8000},
    {4, 0x2000},    {1, 0x10000},   {2, 0x40000},   {3, 0x80000},      {4, 0x20000},   {57, 0x1000},    {58, 0x4000},
    {59, 0x8000},   {60, 0x2000},   {65, 0x10000},  {66, 0x40000},     {67, 0x80000},  {68, 0x20000},   {24, 0x8000},
    {25, 0x4000},   {28, 0x2000},   {5, 0x40},      {6, 0x10},         {10, 0x2},      {41, 0x40},      {53, 0x40},
    {7, 0x800},     {69, 0x80400},  {70, 0x20400},  {71, 0x10400},     {72, 0x40400},  {50, 0x200},     {73, 0x400},
    {63, 0x80},     {64, 0x800},    {9, 0x200},     {21, 0x100},       {22, 0x80},     {23, 0x2},       {26, 0x200},
    {27, 0x400},    {13, 0x4000},   {76, 0x2},      {31, 0x40},        {36, 0x10},     {37, 0x20},      {40, 0x2000},
    {39, 0x10},     {32, 0x400},    {74, 0x1000},   {75, 0x10},        {78, 0x10},     {8, 0x2},        {79, 0x200},
    {11, 0x8000},   {12, 0x2000},   {16, 0x2},      {17, 0x2},         {18, 0x4000},   {19, 0x2000000}, {20, 0x400},
    {77, 0x10},     {29, 0x800},    {30, 0x80},     {0x7FFFFFFF, 0x0},
};
int g_tavsCtrlNumCommands = static_cast<int>(sizeof(g_tavsCtrlCommands) / sizeof(g_tavsCtrlCommands[0]));

EVec3 tavPos{0.0f, 0.0f, 0.0f};
int aProfile = 0;
float gRebootTimer = 0.0f;
char rebootName[256] = {};

int ETavsApp::s_startLot = ETavsApp::kStartLotDefault;
int ETavsApp::s_requestedLot = 0;
char ETavsApp::m_nameOfNgh[16] = {};
ETavsApp::ResetCodeSource ETavsApp::s_resetCodeSource = nullptr;

namespace
{
const char* const kTuning = "tuning";
constexpr int kLoadingScreenMachineId = 0x4C645363; // 'LdSc'
constexpr int kTRCMachineId = 0x54524353;           // 'TRCS'

// The demo house's report is kept to itself; its faults are told.
void DropLine(const char*) {}
void TellLine(const char* line)
{
    std::fputs(line, stdout);
}

#ifndef TAVS_HAS_LOADING_SCREEN_MACHINE
// The loading screen's place in the start order: idle in state 0, and in
// state 1 while a load is shown.
class LoadingScreenStandIn : public StateMachine
{
public:
    LoadingScreenStandIn() : StateMachine(0, kLoadingScreenMachineId) {}
    void Startup() override
    {
        StateMachine::Startup();
        for (int id = 0; id < 4; ++id)
            AddState(new StateMachineState(id, -1));
        SetNextState(0, 0.0f);
    }
};
#endif

#ifndef TAVS_HAS_TRC_MACHINE
// The platform's device type of no controller.
constexpr int kNoDeviceType = 253;

// The console-requirements monitor's place: state id 8, its timers at 0 and
// no controller device seen, disabled.
class TRCStandIn : public StateMachine
{
public:
    TRCStandIn() : StateMachine(8, kTRCMachineId) {}
    int mTimers[2] = {0, 0};
    int mLastDeviceType = kNoDeviceType;
};
#endif

// A machine made with its state id and four-character id, or with the
// constructor that knows both.
template <typename Machine>
StateMachine* MakeMachine(int id, int machineId)
{
    if constexpr (std::is_constructible_v<Machine, int, int>)
        return new Machine(id, machineId);
    else
        return new Machine();
}

StateMachine* MakeLoadingScreenMachine()
{
#ifdef TAVS_HAS_LOADING_SCREEN_MACHINE
    return MakeMachine<LoadingScreenStateMachine>(0, kLoadingScreenMachineId);
#else
    return new LoadingScreenStandIn;
#endif
}

// A load of mode 0 shown from the start: the loading view is announced and
// its machine enters its update state directly.
void ShowLoadingScreenAtStart()
{
#ifdef TAVS_HAS_LOADING_SCREEN_MACHINE
    LoadingScreenStateMachine::StartingLoad({});
#endif
    if (StateMachine* loading = StateMachineManager::FindMachineById(kLoadingScreenMachineId))
        loading->CallState(1);
}

StateMachine* MakeTRCMachine()
{
#ifdef TAVS_HAS_TRC_MACHINE
    return MakeMachine<TRCStateMachine>(8, kTRCMachineId);
#else
    return new TRCStandIn;
#endif
}

// The value of a "-lot" or "-ngh" switch: the word after the space in the
// same argument, else the next argument. Empty: none.
struct SwitchValue
{
    std::string text;
    bool fromNext = false;
};

SwitchValue FindValue(const std::string& sameArgument, int index, int argc, char** argv)
{
    SwitchValue value;
    if (!sameArgument.empty())
        value.text = sameArgument;
    else if (index + 1 < argc && argv[index + 1])
    {
        value.text = argv[index + 1];
        value.fromNext = true;
    }
    return value;
}

bool StartsWithIgnoringCase(const std::string& word, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return word.size() >= length && QZ::StdC::Strnicmp(word.c_str(), prefix, static_cast<int>(length)) == 0;
}

int NumberOfHouses()
{
    return static_cast<int>(NghResFile::GetNumHouses());
}

// The level's shadow map and its sun-and-moon light map, drawn without
// anti-aliasing and fog.
void DrawLevelMaps(ERC* rc, ERLevel& level)
{
    const bool wasAADisabled = _ngcRenderer.GetAA().ForceDisableAA(true);
    _ngcRenderer.GetFog().ForceDisable(true);
    level.DrawToShadowMap(rc);
    WorldLighting* lighting = level.GetWorldLighting();
    if (_globals.GetCurHouse() && lighting)
    {
        GameHouse::SetupSunMoon(*lighting);
        _ngcRenderer.RenderLightMap(rc);
    }
    _ngcRenderer.GetFog().ForceDisable(false);
    _ngcRenderer.GetAA().ForceDisableAA(wasAADisabled);
}

// The still of ShowInitialDisplay: the console's language word.
const char* StrapLanguageWord(int language)
{
    switch (language)
    {
    case SC_LANG_GERMAN:
        return "GERMAN";
    case SC_LANG_FRENCH:
        return "FRENCH";
    case SC_LANG_SPANISH:
        return "SPANISH_EU";
    case SC_LANG_ITALIAN:
        return "ITALIAN";
    case SC_LANG_DUTCH:
        return "DUTCH";
    default:
        return "ENGLISH";
    }
}

// One frame of a full-screen still; an empty frame without the shader.
void DisplayShader(ERShader* shader)
{
    if (_pEngine)
        _pEngine->PreFrameUpdate();
    ERC* rc = _pGfx ? _pGfx->Open(RC_IMMEDIATE) : nullptr;
    if (rc)
    {
        EWindow window;
        window.Select(rc);
        const int passes = _pRend ? _pRend->GetNumberOfFullScenePasses() : 1;
        for (int pass = 0; pass < passes; ++pass)
        {
            if (_pRend)
                _pRend->BeginFullScenePass(pass);
            if (shader)
            {
                shader->Select(rc, 0);
                rc->Rect(EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), EVec2(0.0f, 1.0f), EVec2(1.0f, 0.0f),
                         EVec4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
            }
            if (_pRend)
                _pRend->EndFullScenePass(pass);
        }
        if (EDL* list = _pGfx->Close(rc))
            _pGfx->Execute(list, true);
    }
    if (_pEngine)
        _pEngine->PostFrameUpdate();
}

// Read without clearing: the draw reads the press first, and a cleared
// press would never reach the post-frame step that opens the menu.
bool HomeButtonPressed()
{
    auto* remotes = dynamic_cast<EWiiControllerManager*>(_pCtrlMan);
    return remotes && remotes->WasHomeButtonPressed(false, 4);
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
    return KnownCast<ETavsApp>(_pApp);
}

QZHeap* ETavsApp::GetMovieHeap()
{
    return ResourceHeap();
}

void ETavsApp::SetNghName(const char* name)
{
    if (!name || std::strlen(name) <= 4 || (!std::strstr(name, ".ngh") && !std::strstr(name, ".NGH")))
        return;
    Snprintf(m_nameOfNgh, sizeof m_nameOfNgh, "%s", name);
    int variant = 0;
    if (QZ::StdC::Stricmp(name, "Island02.ngh") == 0)
        variant = 10;
    else if (QZ::StdC::Stricmp(name, "Island03.ngh") == 0)
        variant = 20;
    _globals.SetNeighborhoodVariant(variant);
}

void ETavsApp::CheckRequestedLot()
{
    if (s_requestedLot >= 1 && s_requestedLot <= NumberOfHouses())
    {
        s_startLot = s_requestedLot;
        s_requestedLot = 0;
    }
}

void ETavsApp::ResetCommandLineSettings()
{
    s_startLot = kStartLotDefault;
    s_requestedLot = 0;
    m_nameOfNgh[0] = 0;
    rebootName[0] = 0;
}

void ETavsApp::PreEngineInit()
{
    SetNghName(HeadlessRun::kDefaultNghName);
    parseCommandLine();
}

void ETavsApp::parseCommandLine()
{
    rebootName[0] = 0;
    const int argc = GetArgCount();
    char** argv = GetArgVector();
    if (!argv || argc < 1 || !argv[0])
        return;
    Snprintf(rebootName, sizeof rebootName, "%s", argv[0]);
    for (int i = 1; i < argc; ++i)
    {
        if (!argv[i] || argv[i][0] != '-')
            continue;
        // The switch word and its value word; a second space ends the value.
        const std::string argument = argv[i];
        const std::size_t space = argument.find(' ');
        const std::string word = argument.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        std::string same = space == std::string::npos ? std::string() : argument.substr(space + 1);
        same = same.substr(0, same.find(' '));
        if (word.empty())
            continue;
        switch (word[0])
        {
        case 'c':
        case 'C':
            _globals.add_cheat_item_to_inventory = true;
            break;
        case 'l':
        case 'L':
        {
            if (!StartsWithIgnoringCase(word, "lot"))
                break;
            const SwitchValue value = FindValue(same, i, argc, argv);
            if (value.fromNext)
                ++i;
            if (value.text.empty())
                break;
            // A number too large for a house is no house.
            const long read = std::strtol(value.text.c_str(), nullptr, 10);
            const int lot = read > 0 && read <= 0x7FFF ? static_cast<int>(read) : 0;
            if (lot >= 1 && lot <= NumberOfHouses())
            {
                s_startLot = lot;
                s_requestedLot = 0;
            }
            else if (lot >= 1)
            {
                // Only house 1 is known before a neighbourhood is: the lot
                // is checked again once one is.
                s_requestedLot = lot;
            }
            break;
        }
        case 'n':
        case 'N':
        {
            if (!StartsWithIgnoringCase(word, "ngh"))
                break;
            const SwitchValue value = FindValue(same, i, argc, argv);
            if (value.fromNext)
                ++i;
            if (!value.text.empty())
                SetNghName(value.text.c_str());
            break;
        }
        default:
            break;
        }
    }
}

int ETavsApp::GetDefaultLanguage()
{
    return NGCGetLanguage();
}

void ETavsApp::Init()
{
    SetStreamingServices(&mStreamingServices);
    // The region manager's growth timer was started when the application
    // was made, before the game's clock was in place.
    mRegion.RestartGrowthTimer();
    mSkipToMainMenu = (s_resetCodeSource ? s_resetCodeSource() : OSGetResetCode()) == kSelfResetCode;
    // A game restarted by the reset command while it is still held counts
    // its three seconds afresh.
    gRebootTimer = 0.0f;
    ERModel::InitializeWhatShouldBeMetaData();
    InitManagerArcOffsets1();
    // The console's language becomes the game's; the texts are read in the
    // language it saved.
    LanguageSel::SetLanguage(GetDefaultLanguage());
    GetGameTextServices().LoadLanguage(NGCGetLanguage());
    // The level resources are made ready with the game's services, when
    // the game is first entered.
    InitManagerArcOffsets2();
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
    if (!_globals.GetWhiteLineShader())
        _globals.SetWhiteLineShader(static_cast<ERShader*>(_shaderman.AddRef("WHITELINE")));
    _globals.LoadIntroRequirements(static_cast<Languages>(GetDefaultLanguage()));
    if (_pCtrlMan)
        _pCtrlMan->MapControllerCommands(g_tavsCtrlCommands, g_tavsCtrlNumCommands);
    // A save file made here has no section of the UI's yet; one a game
    // restarted inside the process left behind keeps its own.
    if (!GetNghResFile())
    {
        auto* file = new NghResFile;
        SetNghResFile(file);
        GetUIGameDataSection().Register(*file);
    }
    GetUIGameDataSection().AllocateLoadBuffers();
    // The save file knows how many houses the neighbourhood has.
    CheckRequestedLot();
    _globals.SetBackgroundColor(0.0f, 0.0f, 0.0f);
    mpMainWindow = std::make_unique<EWindow>();
    mpMainWindow->SetClip(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    if (!mpHeadlessRun)
    {
        // The home menu loads with the system, blocked until live mode.
        FauvoHomeButton::SetFrameHooks(FauvoHomeButton::RendererFrameHooks());
        if (_wiiHomeButton.Init() == 0)
            _wiiHomeButton.Disable(0, 200);
        // The system load, at the pre-start loading, takes the animations
        // and note tracks in the kinds the animation layer makes.
        InstallAnimResourceFactories();
        CLoadingScreen::LoadResources();
        initContinue();
    }
}

void ETavsApp::InitManagerArcOffsets1()
{
    // The host's disc is a folder: every archive is a file of its own that
    // starts at its own offset 0, so there is no disc offset to set.
}

void ETavsApp::InitManagerArcOffsets2()
{
    // As InitManagerArcOffsets1: no archive lies inside another file.
}

void ETavsApp::initContinue()
{
    LoadSimulatorGlobs();
    // The played game goes the player's way from the first notice; the
    // flow's pass-on states stay for the cases that want the house at once.
    TheTavsStateMachine::UseFrontEndStates(true);
    TheTavsStateMachine::Hooks hooks;
    hooks.skipMovies = [] { return _globals.skip_startup_movies; };
    hooks.skipToMainMenu = [this] { return mSkipToMainMenu; };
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
            options.house = GetStartLot();
            options.nghName = GetNghName();
            // A new game plays the household the flow set up fresh, not the
            // saved game the flash may hold.
            options.newGame = mpFrontEnd && mpFrontEnd->StartsFromDefault();
            // ...in the save file the flow read the default neighbourhood
            // into and set the new game up in.
            options.neighborhoodRead = options.newGame && mpFrontEnd->ReadDefaultNeighborhood();
            // The pre-start loading made the system load.
            options.systemLoaded = true;
            mpDemoHouse = std::make_unique<HeadlessRun>(options, DropLine, TellLine);
        }
        const bool ended = mpDemoHouse->Update();
        if (!mHouseObserved && mpDemoHouse->IsPlaying())
        {
            mHouseObserved = true;
            if (mHouseObserver)
                mHouseObserver(_framecount, GetStartLot(), HeadlessRun::LoadedSave());
        }
        return ended;
    };
    hooks.demoHousePlays = [this] { return mpDemoHouse && mpDemoHouse->IsPlaying(); };
    // Leaving the level (a quit to the main menu) ends the house's run: a
    // game loaded next is played by a run of its own.
    hooks.endDemoHouse = [this] {
        if (!mpDemoHouse)
            return;
        mpDemoHouse.reset();
        HeadlessRun::LeaveLiveMode();
        GameStartup::EndGame();
        mHouseObserved = false;
    };
    hooks.driveStatus = [] { return _consoleServices.driveStatus ? _consoleServices.driveStatus() : DVD_STATE_END; };
    TheTavsStateMachine::SetHooks(std::move(hooks));
    GameStandIns::GameFrontEnd::Hooks frontEnd;
    frontEnd.startLogoMovie = [this] {
        PlayMovie(EResourceManager::CalcId("logo.thp"), -1, -1);
        return true;
    };
    frontEnd.logoMoviePlaying = [this] { return IsMovieStarting(); };
    frontEnd.skipToMainMenu = [this] { return mSkipToMainMenu; };
    const char* ngh = GetNghName();
    frontEnd.nghName = ngh && *ngh ? ngh : HeadlessRun::kDefaultNghName;
    mpFrontEnd = std::make_unique<GameStandIns::GameFrontEnd>(std::move(frontEnd));
    SetFrontEndServices(mpFrontEnd.get());
    SetBGGameData(mpFrontEnd.get());

    // The game's modes, for the level's state: no level yet, the dummy
    // mode runs.
    mpModes = std::make_unique<EGameStateMan>();
    mpModes->AddState(new ELiveMode);
    mpModes->AddState(new DummyMode);
    mpModes->SetState(kGameStateDummy);
    GetGameDataServices().SetGameStateMan(mpModes.get());
    StateMachineManager::Startup();
    auto* tavs = new TheTavsStateMachine;
    StateMachineManager::AddMachine(tavs);
    tavs->EnableValidateHeapCheck(true);
    tavs->EnableAutoTestLog(true);
    StateMachineManager::AddMachine(new MUStateMachine(0, MUStateMachine::kMachineId));
    StateMachineManager::AddMachine(MakeLoadingScreenMachine());
    if (mSkipToMainMenu)
    {
        ShowLoadingScreenAtStart();
        tavs->SetNextState(TheTavsStateMachine::kPreStartScreenLoading, 0.0f);
    }
    StateMachineManager::AddMachine(MakeTRCMachine())->Disable();
    _wiiMemoryCard.SetLanguage(GetDefaultLanguage());
    mFlowStarted = true;
}

void ETavsApp::StopFlow()
{
    if (!mFlowStarted)
        return;
    // The machines go in their order; the manager owns none of them.
    StateMachine* machines[] = {
        StateMachineManager::FindMachineById(TheTavsStateMachine::kMachineId),
        StateMachineManager::FindMachineById(MUStateMachine::kMachineId),
        StateMachineManager::FindMachineById(kLoadingScreenMachineId),
        StateMachineManager::FindMachineById(kTRCMachineId),
    };
    if (LoadingScreenStateMachine* loading = LoadingScreenStateMachine::GetSingleton())
        loading->DeleteLoadingScreen();
    for (StateMachine* machine : machines)
        if (machine)
            machine->Shutdown();
    StateMachineManager::Shutdown();
    for (StateMachine* machine : machines)
        delete machine;
    TheTavsStateMachine::SetHooks({});
    TheTavsStateMachine::UseFrontEndStates(false);
    SetFrontEndServices(nullptr);
    SetBGGameData(nullptr);
    mpFrontEnd.reset();
    StateMachineFlow::ResetFlowRequest();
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
    if (mpHeadlessRun)
    {
        UpdateCheats();
        ResetFrameActivity();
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
        UpdateReset();
        return;
    }
    const int flowState = static_cast<int>(StateMachineFlow::GetCurrentState());
    ImproveMAKVisualsHack =
        flowState == TheTavsStateMachine::kCodeCreateAFamily || flowState == TheTavsStateMachine::kCodeCreateATav;
    _UseHardwareLight = _globals.GetUseHardwareLight();
    _UseNewShaderSystem = _globals.use_new_wii_shader_system;
    _UseCPUSmoothSkins = _globals.use_wii_cpu_smooth_skins;
    _UseMultiPassShaders = _globals.use_wii_multipass_shaders;
    if (cXPerson* person = _globals.GetSelectedPerson())
        tavPos = person->GetAverageLocation().ToWorldSpace3();
    _EnableVertexBlend = _globals.enable_vertex_blend;
    if (mAutoMap && _pCtrlMan && !_pCtrlMan->GetPlayerMapped(0) && _globals.TryAutoMapPlayer() != -1)
        _globals.GetVurViewer().SetUnmappedControllerRead(-1);
    // The demo house draws its lot in its own frame, which a second draw
    // after the frame cannot repeat: the frame in which HOME opens the menu
    // is kept as the menu's background instead.
    if (DemoHousePlays() && HomeButtonPressed() && _wiiHomeButton.GetMenu() && _wiiHomeButton.GetMenu()->IsEnabled())
        FauvoHomeButton::KeepFrameForMenu(true);
    ProfileHook();
    UpdateCheats();
    UpdateVur();
    OSHostFramePhaseEnds(OSFramePhase::kUi);
    ResetFrameActivity();
    UpdateGame();
    OSHostFramePhaseEnds(OSFramePhase::kGame);
    // The in-level state's house runs the streamer in its own frame.
    if (!DemoHousePlays())
        StreamingFrame();
    OSHostFramePhaseEnds(OSFramePhase::kStreaming);
    UpdateAudio();
    OSHostFramePhaseEnds(OSFramePhase::kAudio);
    UpdateShaders(0.0f);
    UpdateDraw();
    UpdateReset();
    OSHostFramePhaseEnds(OSFramePhase::kDraw);
    const TheTavsStateMachine* tavs = TheTavsStateMachine::Find();
    const StateMachine* loading = StateMachineManager::FindMachineById(kLoadingScreenMachineId);
    const int loadingState = loading ? loading->GetCurStateId() : -1;
    if (tavs && mFlowObserver && (tavs->GetCurStateId() != mObservedState || loadingState != mObservedLoading))
    {
        mObservedState = tavs->GetCurStateId();
        mObservedLoading = loadingState;
        mFlowObserver(_framecount, mObservedState, mObservedLoading);
    }
    if (mSoundModeObserver && GameAudio::GetSoundMode() != mObservedSoundMode)
    {
        mObservedSoundMode = GameAudio::GetSoundMode();
        mSoundModeObserver(_framecount, mObservedSoundMode);
    }
}

void ETavsApp::UpdateVur()
{
    if (!EGlobal::IsUIUpdateEnabled())
        return;
    GameVurViewer& viewer = _globals.GetVurViewer();
    viewer.NewReadController(0, false, 0, true);
    viewer.UpdateAll();
}

void ETavsApp::UpdateGame()
{
    if (!g_backgroundSaveInProgress)
        StateMachineManager::UpdateMachines(_dt);
    if (mFrameHooks.updateLegalNotice)
        mFrameHooks.updateLegalNotice(_dt);
    else if (mpFrontEnd)
        mpFrontEnd->UpdateLegalNotice(_dt);
}

void ETavsApp::UpdateAudio()
{
    // The house's ticks update the sound front end themselves.
    if (GetMovieState() == kMovieNone && !DemoHousePlays())
    {
        if (mFrameHooks.updateSoundFrontEnd)
            mFrameHooks.updateSoundFrontEnd();
        else if (Audio::cSoundPlayer* player = Audio::cSoundPlayer::GetFrontEnd())
            player->Update();
    }
    if (mFrameHooks.updateUISound)
        mFrameHooks.updateUISound();
    if (mFrameHooks.updateUIAmbience)
        mFrameHooks.updateUIAmbience();
}

ETavsApp::ShaderTime ETavsApp::FindShaderTime(float given)
{
    ShaderTime out;
    out.step = given != 0.0f ? given : _dt;
    cSimulator* simulator = GetSimulator();
    if (simulator && simulator->GetMode() == cSimulator::kModeLive)
        out.step =
            simulator->IsPausedAtAll() || simulator->IsStopped() ? 0.0f : out.step * simulator->GetSpeedMultiplier();
    WeatherManager* weather = WeatherManager::Get();
    if (simulator && _globals.GetCurHouse())
    {
        out.hour = static_cast<short>(simulator->GetGlobal(0));
        out.minute = static_cast<short>(simulator->GetGlobal(5));
        out.weather = weather ? weather->GetWeather() & 0xFF : 0;
    }
    else if (weather && !weather->IsSuspended() && weather->IsForceRain())
    {
        out.hour = weather->GetCurrentHour() + GameTime::EpochHour;
        out.minute = weather->GetCurrentMinute() + GameTime::EpochMinute;
        out.weather = weather->GetWeather() & 0xFF;
        out.step = weather->GetShaderDT();
    }
    return out;
}

void ETavsApp::UpdateShaders(float step)
{
    const ShaderTime shaders = FindShaderTime(step);
    EShader::UpdateAll(shaders.step);
    ERShader::UpdateAll(shaders.step, shaders.weather, shaders.hour, shaders.minute);
}

void ETavsApp::UpdateDraw()
{
    mpCurrentRC = _pGfx ? _pGfx->Open(RC_IMMEDIATE) : nullptr;
    // The demo house draws its level's maps with its lot, in its own frame.
    if (ERLevel* level = _pEngine ? _pEngine->GetCurrentLevel() : nullptr; level && mpCurrentRC && !DemoHousePlays())
        DrawLevelMaps(mpCurrentRC, *level);
    const int passes = _pRend ? _pRend->GetNumberOfFullScenePasses() : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        if (_pRend)
            _pRend->BeginFullScenePass(pass);
        DrawGame(mpCurrentRC);
        StateMachineManager::DrawTopmostMachines(mpCurrentRC);
        if (mFrameHooks.drawLegalNotice)
            mFrameHooks.drawLegalNotice(mpCurrentRC);
        else if (mpFrontEnd)
            mpFrontEnd->DrawLegalNotice(mpCurrentRC);
        if (mFrameHooks.drawHomeButton)
            mFrameHooks.drawHomeButton(mpCurrentRC, HomeButtonPressed());
        else
            _wiiHomeButton.UpdateDraw(HomeButtonPressed());
        if (_pRend)
            _pRend->EndFullScenePass(pass);
    }
    if (mpCurrentRC)
    {
        if (EDL* list = _pGfx->Close(mpCurrentRC))
            _pGfx->Execute(list, true);
    }
    mpCurrentRC = nullptr;
}

void ETavsApp::DrawGame(ERC* rc)
{
    if (!_pGfx || _pGfx->FrameBufferClearFlag())
        StateMachineManager::DrawMachines(rc);
    const bool driveReady = mFrameHooks.driveReady ? mFrameHooks.driveReady() : true;
    if (!driveReady)
        return;
    BGGameData& data = GetBGGameData();
    if (UI::CreateAFamilyTargetBase* family = data.GetCreateAFamilyTarget())
        family->Draw(rc);
    else if (UI::CreateATavTargetBase* tav = data.GetCreateATavTarget())
        tav->Draw(rc);
    // A scripted shot's letterbox hides the UI, unless a system message
    // could show over it.
    const CameraDirector* director = _globals.GetCameraDirector();
    const bool letterboxed = director && director->IsLockedState() && director->GetLetterBox();
    const bool messageHidden = mFrameHooks.systemMessageHidden && mFrameHooks.systemMessageHidden();
    if (!(letterboxed && messageHidden))
        _globals.GetVurViewer().Draw(rc);
}

void ETavsApp::PostFrameUpdate()
{
    if (mpHeadlessRun)
        return;
    const bool pressed = HomeButtonPressed();
    if (pressed && DemoHousePlays())
        FauvoHomeButton::KeepFrameForMenu(false);
    else if (pressed && _pGfx)
    {
        const bool wasAADisabled = _ngcRenderer.GetAA().ForceDisableAA(true);
        const bool copied = _ngcRenderer.GetAA().EnablePrevFrameCopy(true);
        // A frame of its own, as on the console: under a scripted run's frame
        // clock it takes the clock's retraces too, or its end would wait for
        // the frame before to be shown by a retrace that never comes.
        if (VIHostHasFrameClock())
        {
            GXHostWaitIdle();
            VIHostBeginFrame();
        }
        _pGfx->BeginFrame();
        UpdateDraw();
        _pGfx->EndFrame();
        _ngcRenderer.GetAA().EnablePrevFrameCopy(copied);
        _ngcRenderer.GetAA().ForceDisableAA(wasAADisabled);
    }
    if (mFrameHooks.homeButtonPostFrame)
        mFrameHooks.homeButtonPostFrame(pressed);
    else
        _wiiHomeButton.PostFrameUpdate(pressed);
}

void ETavsApp::ShowInitialDisplay()
{
    const bool wide = _pGfx && _pGfx->GetWiiWideScreen();
    const std::string name =
        std::string(wide ? "STRAPA_16_9_832X456_" : "STRAPA_608X456_") + StrapLanguageWord(SCGetLanguage());
    auto* shader = static_cast<ERShader*>(_shaderman.AddRef(name.c_str()));
    DisplayShader(shader);
    if (shader)
        _shaderman.DelRef(shader, kDelRefDefault);
}

void ETavsApp::UpdateReset()
{
    if (!_pCtrlMan)
        return;
    // The remote's 2 and plus show in the button word only in the frame
    // they go down, so the command is asked of the buttons held instead:
    // otherwise no player could hold it for a moment, let alone seconds.
    const bool held = _pCtrlMan->GetCmdResultAllCtrl(kResetCommand, &EController::GetBtnHeldMask,
                                                     &EController::GetBtnHeldMask, false, nullptr, kNoFilter);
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
        OSRestart(kSelfResetCode);
}

bool ETavsApp::DemoHousePlays() const
{
    return mpDemoHouse && mpDemoHouse->IsPlaying();
}

void ETavsApp::StreamingFrame()
{
    ++mFrames;
    mStreamer.MainThreadUpdate();
}

void ETavsApp::Shutdown()
{
    StopFlow();
    _wiiHomeButton.Shutdown();
    FauvoHomeButton::SetFrameHooks({});
    // The demo house's game goes with its services, before the globals let
    // go of its lot: a restart finds no game left of it.
    if (mpDemoHouse)
    {
        mpDemoHouse.reset();
        HeadlessRun::LeaveLiveMode();
        GameStartup::StopServices();
    }
    if (mpModes && GetGameDataServices().GetGameStateMan() == mpModes.get())
        GetGameDataServices().SetGameStateMan(nullptr);
    mpModes.reset();
    // Nothing may stream into a level that goes.
    mStreamer.CancelAllLoadingRequest();
    SetStreamingServices(nullptr);
    if (mpTuning)
        _quickdataman.DelRef(mpTuning, kDelRefDefault);
    mpTuning = nullptr;
    _globals.Reset();
    mpMainWindow.reset();
}
