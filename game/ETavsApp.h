// The game's application object. The game's own start-up, frame and shutdown
// come with the game shell; until then it loads the tuning tables, plays the
// logo movie, and its frame only marks the frame's activity.
#pragma once

#include "engine/core/EApp.h"
#include "game/display/GameStreaming.h"
#include "presentation/streaming/StreamerMgr.h"
#include "presentation/streaming/ViewableRegionMgr.h"

#include <cstdint>
#include <memory>

class ERQuickdata;
class HeadlessRun;

// Seconds the reset command has been held.
extern float gRebootTimer;

class ETavsApp : public EApp
{
public:
    // The one region manager and streamer of the run know each other.
    ETavsApp();
    ~ETavsApp() override;
    ETavsApp(const ETavsApp&) = delete;
    ETavsApp& operator=(const ETavsApp&) = delete;
    // The running application when it is the game's; null otherwise.
    static ETavsApp* Get();

    void ShowInitialDisplay() override {}
    void PreEngineInit() override {}
    // Loads the game's tuning tables, which the game keeps for its whole run;
    // until the front end exists, start-up also shows the logo movie (unless
    // "-nomovies" is given).
    void Init() override;
    void Update() override;
    void PostFrameUpdate() override {}
    void Shutdown() override;
    void SetGameState(OVERALL_GAME_STATE state) override { EApp::SetGameState(state); }
    const char* GetAppName() override { return "Tavs"; }
    QZHeap* GetMovieHeap() override;
    int GetEventTableSize() override { return 0; }

    // The game runs headless instead of its flow: no movie, and each frame
    // steps the run until it ends, when the console is switched off. A
    // headless run is repeatable: the streaming's timers count its frames
    // and each frame waits for the streaming pass it posted. Without one
    // the game's flow runs, from its first notice to the demo house. With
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
    // Called with each state the flow's top machine enters, and the frame
    // (a scripted run's trace); null: none.
    using FlowObserver = void (*)(int frame, int state);
    void SetFlowObserver(FlowObserver observer) { mFlowObserver = observer; }

    // Player 0's presses of this frame go to the player cheats' capture.
    static void UpdateCheats();

    // The reset command: these buttons held together on any controller.
    static constexpr std::uint32_t kResetCommandMask = 0x900;
    // The code a restart of the game by itself leaves for the next start,
    // which then skips the start-up screens.
    static constexpr std::uint32_t kSelfRestartCode = 0xC0000000;
    // The reset command held for more than three seconds of frames restarts
    // the game (OSRestart with kSelfRestartCode); a frame without it starts
    // the count again. The first form reads the controllers and the frame
    // time.
    void UpdateReset();
    static void UpdateReset(bool held, float dt);
    // Whether this start follows a restart by the game itself.
    bool SkipToMainMenu() const { return mSkipToMainMenu; }

    // The streamer's frame, which the headless run's frame runs: a repeatable
    // run does all its frames within one of the application's.
    void StreamingFrame();

    ViewableRegionMgr& GetViewableRegionMgr() { return mRegion; }
    StreamerMgr& GetStreamerMgr() { return mStreamer; }
    GameStreamingServices& GetGameStreamingServices() { return mStreamingServices; }

    // Null when the disc has no tuning tables.
    ERQuickdata* GetTuning() const { return mpTuning; }

private:
    ERQuickdata* mpTuning = nullptr;
    // The flow's machines come and go with Init and Shutdown.
    void StartFlow();
    void StopFlow();

    HeadlessRun* mpHeadlessRun = nullptr;
    bool mHeadlessDone = false;
    bool mFlowStarted = false;
    // The demo house the in-level state plays until the game's own states.
    std::unique_ptr<HeadlessRun> mpDemoHouse;
    FlowObserver mFlowObserver = nullptr;
    int mObservedState = -1;
    bool mSkipToMainMenu = false;
    unsigned long long mFrames = 0;
    GameStreamingServices mStreamingServices;
    StreamerMgr mStreamer;
    ViewableRegionMgr mRegion;
};
