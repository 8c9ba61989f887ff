// The game run headless: the engine already booted on the disc, it loads the
// neighbourhood, enters one house through live mode's own start as the game
// does, lets the simulator tick as fast as the host allows, and ends with a
// checksum of the house and town records as the game saves them (and, when
// asked, a save on the flash). What it tells of the run, the player's page of each day or
// the developer's trace, the reports of game/report/ write.
#pragma once

#include "game/report/DayPage.h"
#include "game/report/EventNotes.h"
#include "game/report/RunSummary.h"
#include "game/report/TraceReport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HeadlessRunOptions
{
    int ticks = 43200;
    unsigned int seed = 1;
    int house = 1;
    // The developer's trace: every event as it happens and a report of
    // each person every `reportEveryHours` game hours (0: at the end only).
    // Without it the run prints the player's page of each game day, and at
    // the end its speed, its pictures and the checksum.
    bool trace = false;
    int reportEveryHours = 3;
    bool save = false;
    // Starts from the disc's default neighbourhood even when the flash holds
    // a save (which a --save then replaces); without it a save that fails
    // its checks stops the run.
    bool newGame = false;
    // With newGame: the game's flow read the default neighbourhood into the
    // save file already and set its new game up there; the run takes the
    // save file as it stands rather than reading the disc's file again.
    bool neighborhoodRead = false;
    // The player promises the selected person's first offered wish whenever
    // one of its promises is free.
    bool promise = false;
    // The played household's person the player selects; empty: its first.
    std::string select;
    // The neighbourhood file on the disc a new game is read from; empty:
    // the default one.
    std::string nghName;
    // Every `screensEvery`-th tick is drawn and written into this folder as
    // a picture named by its day and game time; empty: nothing is drawn.
    // Without `canDraw` (no graphics back end) the run goes on undrawn.
    std::string screensFolder;
    int screensEvery = 1;
    bool canDraw = false;
    // The game as it is played: after loading, each frame runs one frame of
    // ticks and draws the island into the engine's frame, until the console
    // is switched off; the closing reports never come.
    bool live = false;
    // The globals' system load has run already (the flow's pre-start
    // loading did it): the run starts from their defaults.
    bool systemLoaded = false;
    int screenWidth = 640;
    int screenHeight = 480;
};

class cXPerson;
class EGameStateMan;
class ELiveMode;
class LiveModePresentation;
class LiveModeLoadServices;
class StateMachine;

class HeadlessRun
{
public:
    // The default neighbourhood file on the disc a new game starts from.
    static constexpr const char* kDefaultNghName = "DEFAULT.NGH";
    // Game seconds the lot path search's clock advances at each reading.
    static constexpr float kClockStep = 0.001f;

    // Where the report's lines go (each ends in a newline).
    using Output = void (*)(const char* line);

    // `errors` takes the lines that say why the run failed.
    HeadlessRun(const HeadlessRunOptions& options, Output output, Output errors);
    ~HeadlessRun();

    // One frame of the application thread: the first queues the load on the
    // background thread, later ones wait for it and then for live mode's
    // start, and the frame after it runs every tick. True once the run has
    // finished (well or not).
    bool Update();
    // Whether the house has loaded and its ticks run (a live run's frames).
    bool IsPlaying() const { return mStage == 3; }
    // 0 when the run loaded, ticked without a tree error and saved as asked.
    int GetExitCode() const { return mExitCode; }
    // The exit code when the console is switched off (its power button, or
    // SIGINT or SIGTERM): the run's own once it has ended or saved; before
    // that 1, and a line saying where it stopped and that nothing was saved.
    int ExitCodeAtPowerOff() const;
    std::uint32_t GetChecksum() const { return mChecksum; }

    // The lot path search's clock: a reading later is kClockStep further.
    static float VirtualClock();
    // The loaded house enters live mode for a repeatable run: the seed in
    // both generators and the simulator's, the virtual clock, free will on,
    // and the simulator running.
    static void EnterLiveMode(unsigned int seed);
    // Whether the last load took the flash's saved game (else the disc's
    // default neighbourhood).
    static bool LoadedSave();
    static void LeaveLiveMode();
    // What a tick counts as a frame of the presentation: the frame counters
    // and the frame scratch's half move on, unless the tick runs inside a
    // played frame, whose start has moved them already.
    static void StartTickFrame(bool insidePlayedFrame);

private:
    static void LoadOnBackground();
    // Update's work: true once the run has finished.
    bool Step();
    // The neighbourhood is in: live mode is made, over the game's flow or,
    // headless, over a flow of the run's own that stands in the level.
    void PrepareEntry();
    // The house is entered as the game enters it, through live mode's own
    // start: one frame of the flow (or, inside the game's flow, of live
    // mode). True once live mode is started.
    bool EnterFrame();
    // One frame of the game's modes: through the run's own flow when it has
    // one, else (the game's flow calls the run) the modes themselves.
    void ModesFrame();
    void StopOwnFlow();
    void Run();
    // Run's three parts: entering the house and live mode (false when the
    // run cannot go on), one frame of ticks (false when the run must stop)
    // and the closing reports, checksum and save.
    bool RunStart();
    bool RunTick();
    void RunEnd();
    // Live mode and the dummy mode, live mode not started yet.
    void MakeLiveMode();
    // A live run's frame drawn through live mode.
    void DrawFrame();
    // The tick's picture, when one is due.
    void DrawScreen(int from, int tick);
    // The person the options name becomes the selected one; false, saying
    // why, when the played household has no person of that name.
    bool SelectNamedPerson();
    bool Checksum(std::uint32_t& crc) const;
    bool Save() const;
    // Ticks between two of the trace's reports; 0: at the end only.
    int ReportPeriod() const;
    // The page's last lines: how fast the run went, and where its pictures
    // are.
    void ReportSpeedAndPictures(std::uint64_t milliseconds) const;

    HeadlessRunOptions mOptions;
    int mTick = 0;
    // The game's days elapsed when the run began: pictures are named by the
    // run's day, which turns at midnight.
    int mFirstDay = 0;
    int mEmptyFrames = 0;
    // The frame live mode spent leaving the lot: nothing of it is seen.
    bool mLeavingFrame = false;
    int mStage = 0;
    static constexpr int kReportedTreeErrors = 5;
    // Frames in a row that may run no tick before the run gives up.
    static constexpr int kEmptyFrames = 4;

    int mExitCode = 0;
    // Read by the power-off, which comes on another thread.
    std::atomic<bool> mFinished{false};
    mutable std::atomic<bool> mSaved{false};
    std::atomic<int> mTicksRun{0};
    int mTreeErrors = 0;
    float mFrameClock = 0.0f;
    // The displayed lot is reported again once its shells are cut into
    // wall pieces (the streaming brings their full models after the entry).
    bool mShellsReported = false;
    // The persons in the house, gathered once a tick for the notes.
    std::vector<cXPerson*> mPersons;
    // The same persons named for the tick's notes.
    std::vector<EventNotes::Noted> mNoted;
    std::uint32_t mChecksum = 0;
    // The host's clock as the ticks began.
    std::int64_t mStartedAt = 0;
    // The pictures written, and the first and last by name.
    int mPictures = 0;
    std::string mFirstPicture;
    std::string mLastPicture;

    // Live mode runs each frame of the house: the game's modes hold it
    // beside the dummy mode, over the displayed lot.
    std::unique_ptr<LiveModePresentation> mpPresentation;
    // The game's modes when the game holds them (its level's state runs
    // them), else the run's own.
    EGameStateMan* mpModes = nullptr;
    std::unique_ptr<EGameStateMan> mpOwnModes;
    ELiveMode* mpLive = nullptr;
    // What live mode's start loads through: the game's own, with the house
    // entered as the displayed lot builds its scene.
    std::unique_ptr<LiveModeLoadServices> mpLoad;
    // Headless there is no game flow: the run makes its own 'TAVS' standing
    // in the level, the storage machine and, when the game has none, the
    // loading screen (the game's is never taken over).
    std::vector<std::unique_ptr<StateMachine>> mOwnFlow;
    // Frames a headless entry may take before the run gives up (it takes a
    // few dozen).
    static constexpr int kEntryFrames = 3000;
    int mEntryFrames = 0;

    TraceReport mTrace;
    EventNotes mNotes;
    RunSummary mSummary;
    DayPage mPage;
};
