// The program's entry point: takes the host's options out of the command
// line, sets up the host stand-ins the game runs on, and starts the game.
#include "app/HostOptions.h"
#include "engine/console/ENgcEngine.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "game/ETavsApp.h"
#include "game/GameAudio.h"
#include "game/GameFrame.h"
#include "game/GamePointer.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "interactors/pointer/DirectInteractor.h"
#include "platform/ai/AI.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/host/AudioSink.h"
#include "platform/host/HostConfig.h"
#include "platform/host/SdlWindowSink.h"
#include "platform/host/WindowInputSource.h"
#include "platform/nand/NAND.h"
#include "platform/os/OS.h"
#include "platform/pad/PAD.h"
#include "platform/vi/VI.h"
#include "platform/wpad/WPAD.h"
#include "render/ENgcRenderServices.h"
#include "ui/core/base/UIServiceHooks.h"
#include "ui/core/host/UIHostStartup.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/panes/NoticePanes.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/text/Localization.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/util/UIFileManager.h"
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"
#include "ui/screens/family/household/CreateAFamilyTarget.h"
#include "ui/screens/live/career/GameCareerScreens.h"
#include "ui/screens/live/hud/LiveModeTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/live/tavmenu/TavMenu.h"
#include "ui/screens/system/dialogs/G2DTarget.h"
#include "ui/screens/system/frontend/FrontEndScreens.h"
#include "ui/screens/system/hud/HUDServices.h"
#include "ui/screens/system/hud/HUDTarget.h"
#include "ui/screens/system/hud/TNSTarget.h"
#include "ui/screens/system/keyboard/KBXTarget.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"
#include "ui/screens/system/saveload/SaveSlotScreens.h"
#include "ui/screens/system/support/SystemScreens.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

ENgcRenderServices sRenderer;

// What a player needs to start either mode; the README's commands use these
// option names, and a test holds the two to each other.
const char* const kGameUsage =
    "usage: tavs [-nomovies] [-rpDIR] [host options]\n"
    "       tavs simulate [simulate options] [host options]   (tavs simulate --help)\n"
    "\n"
    "Plays a disc folder: the logo movie, the front end (a new game goes through\n"
    "create-a-family; load game continues a save, and `tavs simulate --ticks 0 --save` saves\n"
    "the demo house as it starts), then the house drawn each frame through the camera that\n"
    "follows the selected tav, until the power button (Ctrl-C, or --frames N). Headless:\n"
    "nothing is shown unless --window or --screens asks for it.\n"
    "  example: tavs --disc build/default/disc --frames 300 --screens shots --screens-every 60\n"
    "\n"
    "game switches:\n"
    "  -nomovies          skip the logo movie\n"
    "  -pointer           live mode starts with the pointer\n"
    "  -rpDIR             the root folder of the game's paths (\"/\" by default)\n"
    "host options:\n"
    "  --disc DIR         the folder that stands for the disc (tavs-disc content DIR makes one)\n"
    "  --nand DIR         the folder that stands for the flash storage, where saves go\n"
    "                     (default: ./nand; made when missing)\n"
    "  --frames N         press the power button after N frames\n"
    "  --fast             run frames as fast as the host allows instead of at 60 Hz\n"
    "  --window           show the frames in a window (needs a display); its keyboard\n"
    "                     and mouse are remote 0 with its nunchuk: the mouse points, the\n"
    "                     left button, Enter or Space is A, the right button, Backspace or\n"
    "                     B is B, the arrows the pad, 1 and 2, + and -, Escape or H HOME,\n"
    "                     Shift or Z is Z, Ctrl or C is C, W A S D the nunchuk's stick\n"
    "  --input FILE       scripted controller input; prints the controllers' button words\n"
    "                     every frame\n"
    "  --audio wav:FILE|device|none\n"
    "                     where the sound goes: a WAV file, the machine's sound device, or\n"
    "                     nowhere (the default); without a device the run goes on silent\n"
    "  --screens DIR      write the presented frames as PNG files into DIR\n"
    "  --screens-every N  with --screens, only every Nth frame (1 by default)\n"
    "  --no-ui            the screens run and answer but are not drawn (to weigh the UI's\n"
    "                     share of a frame against --frame-times)\n"
    "  --frame-times FILE each frame's wall time and where it went (waiting for the drawing,\n"
    "                     loads, the UI, the game, ...), written into FILE at the end\n"
    "  --help, -h         this text\n"
    "Exit code 0 after the power button; 1 when the disc has no index or a save failed; 2 for a\n"
    "wrong option or a folder that cannot be made.\n";

const char* const kSimulateUsage =
    "usage: tavs simulate [--ticks N | --days D] [--seed S] [--house H] [--save] [--new-game]\n"
    "                     [--promise] [--select NAME] [--trace] [--report-every HOURS]\n"
    "                     [host options]\n"
    "\n"
    "Runs the town headless, as fast as the host allows: loads the neighbourhood (the game saved\n"
    "on the flash folder, else the disc's default one) and a house, and lets its household live.\n"
    "Each game day it prints a page of what each tav did (where it went, what it did most, its\n"
    "meals, its needs at their lowest, mood, skills, career, wishes and friends), who came by,\n"
    "the money, the weather and what went wrong; at the end how fast it ran, where the pictures\n"
    "are and the state checksum. A seed repeats a run exactly.\n"
    "  example: tavs simulate --disc build/default/disc --nand /tmp/tavs-day\n"
    "           (one game day of the demo house)\n"
    "\n"
    "simulate options:\n"
    "  --ticks N          run N ticks of two game seconds (43200, one game day, by default)\n"
    "  --days D           run D game days instead\n"
    "  --seed S           the seed of the game's random numbers (1 by default)\n"
    "  --house H          the house to play (1 by default)\n"
    "  --save             save the game on the flash folder at the end\n"
    "  --new-game         start from the disc's default neighbourhood even when the flash\n"
    "                     holds a save (with --save, the new game then replaces that save)\n"
    "  --promise          the player promises the selected tav's first offered wish whenever\n"
    "                     a promise is free\n"
    "  --select NAME      select the household's tav NAME (the first by default); it still\n"
    "                     chooses what to do by itself\n"
    "  --trace            the developer's trace as well: every event as it happens, a report\n"
    "                     of every tav every three game hours, and the run's summary\n"
    "  --report-every HOURS\n"
    "                     the trace, with its report every HOURS game hours (0: at the end only)\n"
    "host options:\n"
    "  --disc DIR         the folder that stands for the disc (tavs-disc content DIR makes one)\n"
    "  --nand DIR         the folder that stands for the flash storage, where the game is\n"
    "                     saved and loaded from (default: ./nand; made when missing)\n"
    "  --screens DIR      draw the house into DIR as PNG files named by day and game time\n"
    "  --screens-every N  with --screens, only every Nth tick (1800 ticks are a game hour)\n"
    "  --help, -h         this text; the game's other host options (tavs --help) work here too\n"
    "Exit code 0 when the run loaded, ran without a tree error and saved as asked; 1 otherwise,\n"
    "with the reason on standard error (a save that fails its checks stops the run and is kept\n"
    "as it is); 2 for a wrong option or a folder that cannot be made.\n";

HeadlessRun* sRun = nullptr;
bool sFastRetrace = false;
bool sTraceFlow = false;

// The program's two singletons, made in this order before the start-up
// registry runs: the game's application object publishes itself in _pApp,
// the console engine in _pEngine and registers with the registry. A restart
// inside the process makes them again; otherwise they live as long as the
// process (the console is switched off, never unwound).
std::optional<ETavsApp> sApp;
std::optional<ENgcEngine> sEngine;

// Each flow request a screen or state posts, and its acceptance.
void PrintFlowRequest(int code, bool accepted)
{
    std::printf("request %d code %d %s\n", _framecount, code, accepted ? "accepted" : "posted");
}

// What the in-game arbiter opened, and each change of its answer to a
// screen (a refusal is told once, not at every frame that asks again).
void PrintArbiterAnswer(int id, UI::InGameArbiter::Answer answer)
{
    using Answer = UI::InGameArbiter::Answer;
    std::printf("arbiter %d %s %s\n", _framecount,
                answer == Answer::kOpened    ? "opened"
                : answer == Answer::kRefused ? "refused"
                                             : "allows again",
                UI::InGameArbiter::TargetName(id));
}

void PrintFlowState(int frame, int state, int loadingState);
void PrintSoundMode(int frame, int mode);
void PrintHouse(int frame, int house, bool savedGame);

void MakeGame()
{
    sApp.emplace();
    sEngine.emplace();
    InstallUISoundFrameHooks(*sApp);
    if (sRun)
        sApp->SetHeadlessRun(sRun);
    // A scripted run traces the flow's states with its frames.
    if (sTraceFlow)
    {
        sApp->SetFlowObserver(PrintFlowState);
        sApp->SetSoundModeObserver(PrintSoundMode);
        sApp->SetHouseObserver(PrintHouse);
    }
}

void UnmakeGame()
{
    sEngine.reset();
    sApp.reset();
}

void PrintRunLine(const char* line)
{
    std::fputs(line, stdout);
}

// The flow's states by the names the game gives them, so that a run's trace
// reads as the road it took.
const char* FlowStateName(int state)
{
    static const char* const kNames[] = {"?",
                                         "health warning",
                                         "nunchuk required",
                                         "save check",
                                         "logo movie",
                                         "maker logo",
                                         "intro movie",
                                         "pre-start loading",
                                         "start screen",
                                         "enter main menu",
                                         "main menu",
                                         "pre-game",
                                         "create a family",
                                         "pre-game setup",
                                         "in level",
                                         "create a tav",
                                         "?",
                                         "neighbourhood",
                                         "new game",
                                         "live mode start",
                                         "change of house"};
    return state >= 0 && state < static_cast<int>(std::size(kNames)) ? kNames[state] : "?";
}

const char* LoadingStateName(int state)
{
    static const char* const kNames[] = {"down", "loading", "iris in", "iris out"};
    if (state < 0)
        return "absent";
    return state < static_cast<int>(std::size(kNames)) ? kNames[state] : "?";
}

void PrintFlowState(int frame, int state, int loadingState)
{
    std::printf("flow %d TAVS %d %s, loading screen %s\n", frame, state, FlowStateName(state),
                LoadingStateName(loadingState));
}

// The sound front end's game modes by what they sound for.
void PrintSoundMode(int frame, int mode)
{
    static const char* const kNames[] = {"none yet", "live", "menus", "loading", "create a tav", "silenced"};
    const char* name = mode < 0 ? "no front end" : mode < static_cast<int>(std::size(kNames)) ? kNames[mode] : "?";
    std::printf("sound %d mode %d %s\n", frame, mode, name);
}

void PrintHouse(int frame, int house, bool savedGame)
{
    std::printf("house %d plays house %d of the %s\n", frame, house,
                savedGame ? "saved game" : "default neighbourhood");
}

// Whether a save of this run failed: the run then ends with exit code 1,
// so that a script or a player's shell hears that the game was not kept.
bool sSaveFailed = false;

void PrintSave(int slot, int status)
{
    if (status == 1)
        std::printf("save %d slot %d saved\n", _framecount, slot + 1);
    else
    {
        std::printf("save %d slot %d not saved (status %d)\n", _framecount, slot + 1, status);
        sSaveFailed = true;
    }
    std::fflush(stdout);
}

void PrintRunError(const char* line)
{
    std::fputs(line, stderr);
}

// The WAV file of --audio wav:FILE, when the run wrote one.
std::string sWavPath;

// How long the run's WAV plays and its loudest sample, read back from the
// closed file: a silent run reads peak 0.
void PrintWavSummary()
{
    if (sWavPath.empty())
        return;
    std::FILE* file = std::fopen(sWavPath.c_str(), "rb");
    if (!file)
        return;
    std::fseek(file, 44, SEEK_SET);
    long samples = 0;
    int peak = 0;
    unsigned char pair[2];
    while (std::fread(pair, 1, 2, file) == 2)
    {
        const int value = static_cast<std::int16_t>(pair[0] | (pair[1] << 8));
        peak = std::max(peak, std::abs(value));
        ++samples;
    }
    std::fclose(file);
    std::printf("tavs: the WAV lasts %.2f s, peak %d of 32767\n",
                static_cast<double>(samples) / 2.0 / static_cast<double>(AI_SAMPLE_RATE), peak);
}

void PrintRunStatistics(OSHostExitReason)
{
    HostCloseAudioOutput();
    std::string failed;
    if (!HostFinishRun(failed))
        std::fprintf(stderr, "tavs: %s\n", failed.c_str());
    // The end of the run: "SYSTEM.CNF" takes the debug options' values now.
    // Only the file: the game may still be running on its own thread.
    if (ECheats* cheats = _globals.GetCheats())
        cheats->WriteCheatsFile();
    if (sRun)
    {
        // A headless run reports its own outcome; its exit code is the run's.
        const int code = sRun->ExitCodeAtPowerOff();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    // The frame cycle's figure counts television retraces a frame at 60 Hz;
    // a fast run's retrace comes every millisecond, so there the frames' own
    // pace is the rate.
    const double mean = sRenderer.GetMeanFrameSeconds();
    const int rate =
        sFastRetrace && mean > 0.0 ? static_cast<int>(std::lround(1.0 / mean)) : sRenderer.GetFramesPerSecond();
    std::printf("tavs: %d frames, mean frame %.2f ms, worst frame %.2f ms, frame rate %d a second\n",
                HostPresentedFrames(), mean * 1000.0, sRenderer.GetWorstFrameSeconds() * 1000.0, rate);
    // Whether the player could see the tav the camera follows: frames in
    // which standing walls hid it, and the longest stretch of them.
    const GameFrame::SightRecord& sight = GameFrame::GetSightRecord();
    std::printf("tavs: the selected tav shown in %d frames, hidden by walls in %d, at most %d in a row\n", sight.frames,
                sight.hidden, sight.longestHidden);
    // What the sound manager was given to play since the house was entered.
    int played = 0;
    int refused = 0;
    for (const GameAudio::HeardEvent& heard : GameAudio::GetHeardEvents())
    {
        played += heard.played;
        refused += heard.refused;
        std::printf("tavs: sound %s%s%08X at %s played %d refused %d\n", heard.name.c_str(),
                    heard.name.empty() ? "" : " ", heard.eventId,
                    heard.source.empty() ? "no object" : heard.source.c_str(), heard.played, heard.refused);
    }
    std::printf("tavs: sounds played %d refused %d, %d events and sources\n", played, refused,
                static_cast<int>(GameAudio::GetHeardEvents().size()));
    for (const GameAudio::AmbientStart& start : GameAudio::GetAmbientStarts())
        std::printf("tavs: ambient sound %d kind %d sample %08X started at frame %d\n", start.sound, start.kind,
                    start.sampleId, start.frame);
    bool rumbling = false;
    for (int channel = 0; channel < 4; ++channel)
        rumbling = rumbling || WPADHostIsMotorOn(channel) || PADHostIsMotorOn(channel);
    std::printf("tavs: controller motors %s\n", rumbling ? "still on" : "off");
    PrintWavSummary();
    if (sSaveFailed)
    {
        std::printf("tavs: a save failed: the game was not saved\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

// The frame's words of every controller that has data: raw, down, pressed,
// released and repeat masks, then stick 0.
void PrintInput(const EControllerManager& manager)
{
    auto print = [](const char* kind, int index, const EController& c) {
        if (!c.IsStable())
            return;
        std::printf("input %d %s%d raw %06x down %06x pressed %06x released %06x repeat %06x stick %+.2f %+.2f\n",
                    _framecount, kind, index, c.GetRawButtons(), c.GetBtnDownMask(kNoFilter),
                    c.GetBtnPressedMask(kNoFilter), c.GetBtnReleasedMask(kNoFilter), c.GetBtnRepeatMask(kNoFilter),
                    static_cast<double>(c.GetStick(0, 0, kNoFilter)), static_cast<double>(c.GetStick(0, 1, kNoFilter)));
    };
    for (int i = 0; i < EControllerManager::kMaxControllers; ++i)
    {
        if (const EController* remote = manager.GetController(i))
            print("remote", i, *remote);
        if (const EController* pad = ENgcControllerManager::_ngcCtrlPads[i])
            print("pad", i, *pad);
    }
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    bool simulate = false;
    HeadlessRunOptions runOptions;
    const bool ok =
        TakeSimulateOptions(argc, argv, simulate, runOptions, error) && TakeHostOptions(argc, argv, options, error);
    const char* usage = simulate ? kSimulateUsage : kGameUsage;
    if (!ok)
    {
        std::fprintf(stderr, "tavs: %s\n%s", error.c_str(), usage);
        return 2;
    }
    if (options.help)
    {
        std::fputs(usage, stdout);
        return 0;
    }
    VurViewer::SetHostHidesUI(options.noUi);
    MakeGame();
    SetGameMaker(MakeGame, UnmakeGame);

    // A window needs a display; without one the run is refused before it
    // makes anything.
    static std::unique_ptr<SdlWindowSink> sWindow;
    static std::shared_ptr<WindowInputSource> sWindowRemote;
    if (options.window)
    {
        // A video driver named to SDL (its offscreen one needs no display)
        // answers for itself.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0) &&
            (driver == nullptr || *driver == 0))
        {
            std::fprintf(stderr, "tavs: --window needs a display, and there is none\n");
            return 2;
        }
        // Without a script (or with one typed into the window) the window's
        // keyboard and mouse are the remote, its nunchuk attached.
        if (options.inputFile.empty() || options.windowEvents)
            sWindowRemote = std::make_shared<WindowInputSource>();
        sWindow = SdlWindowSink::Open("tavs", 640, 480, OSHostPressPowerButton, error, sWindowRemote);
        if (!sWindow)
        {
            std::fprintf(stderr, "tavs: --window: %s\n", error.c_str());
            return 2;
        }
    }
    // The console always has its flash: the folder is made when it does not
    // exist yet, named or not, but only inside a folder that does.
    HostConfig host;
    host.discFolder = options.discFolder;
    host.nandFolder = options.nandFolder.empty() ? std::string("nand") : options.nandFolder;
    const bool madeNand = mkdir(host.nandFolder.c_str(), 0755) == 0;
    if (!madeNand && errno != EEXIST)
    {
        std::fprintf(stderr, "tavs: the flash folder '%s' cannot be made: %s\n", host.nandFolder.c_str(),
                     errno == ENOENT ? "the folder it would go in does not exist" : std::strerror(errno));
        return 2;
    }
    host.inputFile = options.inputFile;
    host.audio = options.audio;
    if (options.audio.rfind("wav:", 0) == 0)
        sWavPath = options.audio.substr(4);
    host.frames = options.frames;
    host.screensFolder = options.screensFolder;
    host.screensEvery = options.screensEvery;
    host.frameTimesFile = options.frameTimesFile;
    host.fast = options.fast || simulate;
    sFastRetrace = host.fast;
    host.window = sWindow.get();
    host.windowInput = sWindowRemote;
    if (options.windowEvents)
        host.typeIntoWindow = [](const KPADStatus& was, const KPADStatus& now) { sWindow->Type(was, now); };
    // The graphics processor draws with OpenGL when pictures are asked for
    // and there is a context to be had; without one the program runs on and
    // says so once. Every frame sends the processor its copy, so a run that
    // shows its frames to nobody (headless, no screens) never starts it.
    static GXGLLazyBackend sGraphics(640, 480, [](const std::string& reason) {
        std::printf("tavs: no OpenGL (%s); frames are not drawn\n", reason.c_str());
        std::fflush(stdout);
    });
    // The pointer picks by drawing: a run that starts with it draws.
    const bool pointer =
        std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::strcmp(arg, "-pointer") == 0; });
    const bool drawn = !options.screensFolder.empty() || options.window || pointer;
    // Frames nobody drew are the clear colour only: without a context no
    // picture is written rather than a folder of identical ones.
    if (drawn && !simulate && !sGraphics.Make() && !host.screensFolder.empty())
    {
        std::printf("tavs: --screens writes no pictures\n");
        host.screensFolder.clear();
    }
    // A simulation's pictures are its ticks', drawn by the run itself and
    // named by their game time; the frames the host presents are not kept.
    if (simulate && !options.screensFolder.empty())
    {
        runOptions.screensFolder = options.screensFolder;
        runOptions.screensEvery = options.screensEvery;
        host.screensFolder.clear();
        std::error_code failed;
        std::filesystem::create_directories(options.screensFolder, failed);
        if (failed)
        {
            std::fprintf(stderr, "tavs: cannot make the screens folder '%s'\n", options.screensFolder.c_str());
            return 2;
        }
        runOptions.canDraw = sGraphics.Make();
    }
    // Without "simulate" the game's flow runs, from its first notice to the
    // demo house.
    static std::unique_ptr<HeadlessRun> run;
    if (simulate)
    {
        run = std::make_unique<HeadlessRun>(runOptions, PrintRunLine, PrintRunError);
        sRun = run.get();
        sApp->SetHeadlessRun(sRun);
    }
    // A scripted run traces the flow's states with its frames.
    sTraceFlow = !options.inputFile.empty();
    if (sTraceFlow)
    {
        sApp->SetFlowObserver(PrintFlowState);
        StateMachineFlow::SetRequestObserver(PrintFlowRequest);
        UI::InGameArbiter::SetAnswerObserver(PrintArbiterAnswer);
        sApp->SetSoundModeObserver(PrintSoundMode);
        sApp->SetHouseObserver(PrintHouse);
        // And what the pointer picks and the tav is told to do.
        GamePointer::SetLineWriter(PrintRunLine);
        // And who the stick steers.
        InteractorModule::DirectInteractor::SetLineWriter(PrintRunLine);
        InteractorModule::DirectInteractor::SetPersonNamer(GamePointer::TraceName);
        // And the HUD's clock and the game's speed it sets.
        SetHUDLineWriter(PrintRunLine);
    }
    // Every save the played game makes is told, and a failed one sets the
    // exit code (a simulation reports its own save).
    if (!simulate)
        SetSaveObserver(PrintSave);
    // A start that fails leaves no empty flash folder behind.
    auto dropNand = [&] {
        if (madeNand)
            rmdir(host.nandFolder.c_str());
    };
    // The sound device is SDL's, which only this program links.
    HostSetAudioDevice(SdlAudioSink::Open, [](const std::string& reason) {
        std::printf("tavs: no sound device (%s); the sound goes nowhere\n", reason.c_str());
        std::fflush(stdout);
    });
    if (!HostStart(host, error))
    {
        std::fprintf(stderr, "tavs: %s\n", error.c_str());
        dropNand();
        return 2;
    }
    if (drawn)
    {
        sGraphics.Make();
        GXHostSetBackend(&sGraphics);
    }
    if (!options.inputFile.empty() && _pCtrlMan)
        _pCtrlMan->SetHostObserver(PrintInput);
    _pRenderServices = &sRenderer;
    OSHostSetExitHandler(PrintRunStatistics);
    OSHostCatchPowerSignals();

    // The UI core gives the game its texts, which its start-up reads, the
    // notices' overlay panes, and the file manager of the memory files, over
    // the disc folder; the appearance code's UIDB values come from the UI's
    // store, and the simulation's hooks into the game data reach the UI's.
    localization::InstallTextServices();
    UIDB::InstallGameServices();
    GameData::InstallGameServices();
    // The naming keyboard answers the game's naming requests, over the game
    // data's services.
    InstallNamingKeyboard();
    // The save-slot menu and the UI's section of the save, for the flows
    // that open it.
    InstallSaveSlotMenu();
    InstallUIServiceHooks();
    InstallGenericDialog();
    uicore::InstallPanes();
    uicore::InstallFileManager(host.discFolder.c_str());
    // The game's flow starts the UI player with the shell movie; the
    // simulation runs the town without a UI.
    if (!simulate)
    {
        InstallUIPlayerHost();
        InstallSystemScreens();
        // The front end's logo and main menu are the UI's.
        InstallFrontEndScreens();
        // Notifications go to the level's stack; the simulation writes them
        // down as before.
        UI::InstallNotificationServices();
        // The HUD layer makes its in-game arbiter through this, and the
        // arbiter its pie menu and live-mode display.
        UI::InstallInGameScreens();
        UI::InstallPieMenu();
        UI::InstallLiveModeDisplay();
        // The arbiter's build/buy opener makes the build/buy screen.
        UI::InstallBuildBuyScreens();
        // Create-a-family's background step makes the family screen.
        UI::InstallFamilyScreens();
        // The arbiter's Tav menu opener makes the Tav menu.
        UI::InstallTavMenu();
        // The careers' job offers and shifts and the opportunities' offers
        // open the arbiter's popups and career action screen.
        UI::InstallCareerScreens();
        // A played lot gets the HUD object; the simulation has none.
        InstallHUD();
    }
    // A scripted run traces what the UI host loads and calls with its frames.
    if (sTraceFlow)
        VurAuxSetObserver([](const char* line) { std::printf("ui %d %s\n", _framecount, line); });
    int init = MainInit(argc, argv);
    if (init != 0)
    {
        std::fprintf(stderr, "tavs: the disc has no DATA/INDEX.IND; --disc DIR names the disc folder\n");
        dropNand();
        return 1;
    }
    return StartMainThread(init);
}
