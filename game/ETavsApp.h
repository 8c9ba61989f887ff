// The game's application object: the command line and the start
// neighbourhood before the engine, the game's start-up after it (the
// controller command map, the neighbourhood save file, the four top state
// machines of the flow), one frame of the whole game in Update, and the
// shutdown. The order of Update's steps is the frame order of the game.
#pragma once

#include "engine/console/input/EController.h"
#include "engine/core/EApp.h"
#include "foundation/math/EVector.h"
#include "game/display/GameStreaming.h"
#include "presentation/streaming/StreamerMgr.h"
#include "presentation/streaming/ViewableRegionMgr.h"

#include <cstdint>
#include <functional>
#include <memory>

class ERC;
class ERQuickdata;
class ERShader;
class EWindow;
class EGameStateMan;
class HeadlessRun;
namespace GameStandIns
{
class GameFrontEnd;
}

// The controller command map the game installs on every controller: 80
// rows of {command, button mask} and the terminator {0x7FFFFFFF, 0}. A
// command with several rows is active when any of them matches. The
// controllers sort the table by command when it is installed.
extern EBtnToCmdAssoc g_tavsCtrlCommands[];
extern int g_tavsCtrlNumCommands;
// The selected person's world position, refreshed each frame.
extern EVec3 tavPos;
// Frames counted by ProfileHook, one an Update.
extern int aProfile;
// Seconds the reset command has been held.
extern float gRebootTimer;
// The program's own path, kept for a restart.
extern char rebootName[256];

class ETavsApp : public EApp
{
public:
    // The reset code the console reports when the program restarted itself.
    static constexpr std::uint32_t kSelfResetCode = 0xC0000000u;
    // The command held to reset the game.
    static constexpr std::uint32_t kResetCommand = 42;
    static constexpr int kStartLotDefault = 1;

    // The one region manager and streamer of the run know each other.
    ETavsApp();
    ~ETavsApp() override;
    ETavsApp(const ETavsApp&) = delete;
    ETavsApp& operator=(const ETavsApp&) = delete;
    // The running application when it is the game's; null otherwise.
    static ETavsApp* Get();

    // Draws one full-screen still, the start-up strap of the console's
    // language and screen shape. Nothing at start-up calls it.
    void ShowInitialDisplay() override;
    // "DEFAULT.NGH" as the neighbourhood, then the command line.
    void PreEngineInit() override;
    // The game's start-up, after the engine's: the tuning tables and the
    // debug options, the controller command map, the neighbourhood save
    // file, the main window and the flow's four top machines.
    void Init() override;
    // One frame of the game: the renderer's switches, the selected
    // person's position, the controllers, the UI, the state machines, the
    // streamer, the sound, the shaders, the frame's draw and the reset
    // combination. A headless run (tavs simulate) steps the run instead.
    void Update() override;
    // The home-button menu's frame: a press draws the frame once more
    // behind the menu.
    void PostFrameUpdate() override;
    void Shutdown() override;
    void SetGameState(OVERALL_GAME_STATE state) override { EApp::SetGameState(state); }
    const char* GetAppName() override { return "Tavs"; }
    QZHeap* GetMovieHeap() override;
    int GetEventTableSize() override { return 0; }

    // The start neighbourhood's file name: accepted only when it holds
    // ".ngh" or ".NGH" and is longer than 4 characters; at most 15
    // characters are kept. "Island02.ngh" and "Island03.ngh" select the
    // neighbourhood variants 10 and 20, any other name 0.
    static void SetNghName(const char* name);
    static const char* GetNghName() { return m_nameOfNgh; }
    // Unchecked: callers pass 1 to the number of houses.
    static void SetStartLot(int lot) { s_startLot = lot; }
    static int GetStartLot() { return s_startLot; }
    // A lot the command line asked for beyond the houses known when it was
    // read (only house 1 until a neighbourhood is loaded): it becomes the
    // start lot when the neighbourhood save file knows that many houses.
    // 0: none waits.
    static int GetRequestedLot() { return s_requestedLot; }
    static void CheckRequestedLot();
    // The command line the engine stored: "-c", "-lot N" and "-ngh NAME"
    // (the value after a space in the same argument or in the next one).
    void parseCommandLine();
    // Back to the defaults of a program that read no command line.
    static void ResetCommandLineSettings();

    // The console's language as the game's language number.
    static int GetDefaultLanguage();
    bool SkipToMainMenu() const { return mSkipToMainMenu; }
    // The reset code the console reports at start-up (null: the console's
    // own, OSGetResetCode).
    using ResetCodeSource = std::uint32_t (*)();
    static void SetResetCodeSource(ResetCodeSource source) { s_resetCodeSource = source; }

    // What the frame asks of the parts of the game still to come (the UI
    // core's legal-notice overlay and UI sound players, the home-button
    // menu). Empty members do nothing; the drive is ready unless told.
    struct FrameHooks
    {
        std::function<void(float dt)> updateLegalNotice;
        std::function<void(ERC* rc)> drawLegalNotice;
        // The UI sound player and the UI ambience player.
        std::function<void()> updateUISound;
        std::function<void()> updateUIAmbience;
        std::function<void(ERC* rc, bool homePressed)> drawHomeButton;
        std::function<void(bool homePressed)> homeButtonPostFrame;
        // The game data's drive-ready flag.
        std::function<bool()> driveReady;
        // The system-message screen exists but does not show.
        std::function<bool()> systemMessageHidden;
        // The sound front end's frame; empty: the game's own front end.
        std::function<void()> updateSoundFrontEnd;
    };
    void SetFrameHooks(FrameHooks hooks) { mFrameHooks = std::move(hooks); }
    // The auto-map flag: the main menu asks that a controller be mapped to
    // player 0 as soon as one is used.
    void SetAutoMap(bool on) { mAutoMap = on; }

    // The game runs headless instead of its flow: no movie, and each frame
    // steps the run until it ends, when the console is switched off. A
    // headless run is repeatable: the streaming's timers count its frames
    // and each frame waits for the streaming pass it posted. With
    // `hostClock` the streaming keeps the host's clock and pace, as the
    // played game's does (a bench's frames of the house).
    void SetHeadlessRun(HeadlessRun* run, bool hostClock = false)
    {
        mpHeadlessRun = run;
        const bool repeatable = run && !hostClock;
        mStreamingServices.SetFrameCounter(repeatable ? &mFrames : nullptr);
        mStreamer.SetWaitForBackground(repeatable);
        // The region manager's timer starts again on the clock just chosen.
        mRegion.RestartGrowthTimer();
    }
    // Called with the frame each time the flow's top machine enters a state
    // or the loading screen's machine changes its own (-1 without one): a
    // scripted run's trace; null: none.
    using FlowObserver = void (*)(int frame, int state, int loadingState);
    void SetFlowObserver(FlowObserver observer) { mFlowObserver = observer; }
    // Called with the frame each time the sound front end's game mode
    // changes (-1 without a front end); null: none.
    using SoundModeObserver = void (*)(int frame, int mode);
    void SetSoundModeObserver(SoundModeObserver observer) { mSoundModeObserver = observer; }
    // Told once, on the frame the played house first plays: the house and
    // whether it is the saved game's (else the default neighbourhood's).
    using HouseObserver = void (*)(int frame, int house, bool savedGame);
    void SetHouseObserver(HouseObserver observer) { mHouseObserver = observer; }

    // Player 0's presses of this frame go to the player cheats' capture.
    static void UpdateCheats();

    // The reset command held for more than three seconds of frames restarts
    // the game (OSRestart with kSelfResetCode); a frame without it starts
    // the count again. UpdateReset() reads the command (2 and plus on a
    // remote) from the buttons held on any controller, and the frame time.
    static void UpdateReset(bool held, float dt);

    // The streamer's frame, which the headless run's frame runs: a repeatable
    // run does all its frames within one of the application's.
    void StreamingFrame();

    ViewableRegionMgr& GetViewableRegionMgr() { return mRegion; }
    StreamerMgr& GetStreamerMgr() { return mStreamer; }
    GameStreamingServices& GetGameStreamingServices() { return mStreamingServices; }
    EWindow* GetMainWindow() const { return mpMainWindow.get(); }
    // Non-null only while the frame draws.
    ERC* GetCurrentRC() const { return mpCurrentRC; }

    // Null when the disc has no tuning tables.
    ERQuickdata* GetTuning() const { return mpTuning; }

    // The shaders' step and clock of a frame: the given step (the frame's
    // time for 0), none while live mode is paused or stopped and scaled by
    // the simulation's speed otherwise; the game's hour, minute and weather
    // with a displayed lot, else the weather's own clock and step while it
    // forces rain; 0 o'clock and clear weather without either.
    struct ShaderTime
    {
        float step = 0.0f;
        int hour = 0;
        int minute = 0;
        int weather = 0;
    };
    static ShaderTime FindShaderTime(float step);

    // The frame's steps.
    void UpdateVur();
    void UpdateGame();
    void UpdateAudio();
    void UpdateShaders(float step);
    void UpdateDraw();
    void DrawGame(ERC* rc);
    void UpdateReset();

private:
    void InitManagerArcOffsets1();
    void InitManagerArcOffsets2();
    // The flow's four top machines, in their order.
    void initContinue();
    void LoadSimulatorGlobs() {}
    void ProfileHook() { ++aProfile; }
    void StopFlow();
    // Whether the in-level state's demo house plays: its frame runs the
    // streamer and the sound front end itself, and draws its level's maps
    // with the lot. While live mode's start enters it, the application runs
    // them, as the start waits for the streamer.
    bool DemoHousePlays() const;

    static int s_startLot;
    static int s_requestedLot;
    static char m_nameOfNgh[16];
    static ResetCodeSource s_resetCodeSource;

    ERQuickdata* mpTuning = nullptr;
    ERC* mpCurrentRC = nullptr;
    std::unique_ptr<EWindow> mpMainWindow;
    bool mAutoMap = false;
    bool mSkipToMainMenu = false;
    FrameHooks mFrameHooks;

    HeadlessRun* mpHeadlessRun = nullptr;
    bool mHeadlessDone = false;
    bool mFlowStarted = false;
    // The demo house the in-level state plays until the game's own states.
    std::unique_ptr<HeadlessRun> mpDemoHouse;
    // The game's modes, live mode and the dummy mode, which the level's
    // state runs.
    std::unique_ptr<EGameStateMan> mpModes;
    // What the front end's states ask of the game.
    std::unique_ptr<GameStandIns::GameFrontEnd> mpFrontEnd;
    FlowObserver mFlowObserver = nullptr;
    int mObservedState = -1;
    int mObservedLoading = -2;
    SoundModeObserver mSoundModeObserver = nullptr;
    HouseObserver mHouseObserver = nullptr;
    bool mHouseObserved = false;
    int mObservedSoundMode = -2;
    unsigned long long mFrames = 0;
    GameStreamingServices mStreamingServices;
    StreamerMgr mStreamer;
    ViewableRegionMgr mRegion;
};
