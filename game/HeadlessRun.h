// The game run headless: the engine already booted on the disc, it loads the
// neighbourhood and one house through the game's own load path, lets the
// simulator tick as fast as the host allows, reports each person's state at
// fixed game-time periods, and ends with a checksum of the house and town
// records as the game saves them (and, when asked, a save on the flash).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Simulation
{
namespace Careers
{
class PersonCareerManager;
}
} // namespace Simulation

struct HeadlessRunOptions
{
    int ticks = 43200;
    unsigned int seed = 1;
    int house = 1;
    // Game hours between two reports; 0 reports only at the end.
    int reportEveryHours = 3;
    bool save = false;
    // Starts from the disc's default neighbourhood even when the flash holds
    // a save (which a --save then replaces); without it a save that fails
    // its checks stops the run.
    bool newGame = false;
    // The player promises the selected person's first offered wish whenever
    // one of its promises is free.
    bool promise = false;
    // The played household's person the player selects; empty: its first.
    std::string select;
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
    int screenWidth = 640;
    int screenHeight = 480;
};

class cXPerson;
class Neighbor;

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

    // One frame of the application thread: the first queues the load on the
    // background thread, later ones wait for it, and the frame after it runs
    // every tick. True once the run has finished (well or not).
    bool Update();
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
    static void LeaveLiveMode();

private:
    static void LoadOnBackground();
    // Update's work: true once the run has finished.
    bool Step();
    // Each window, heads-up text and notification trees put up, once.
    void ReportWindows();
    void Run();
    // Run's three parts: entering the house and live mode (false when the
    // run cannot go on), one frame of ticks (false when the run must stop)
    // and the closing reports, checksum and save.
    bool RunStart();
    bool RunTick();
    void RunEnd();
    void ReportDisplayedLot();
    // The tick's picture, when one is due.
    void DrawScreen(int from, int tick);
    void ReportGround();
    void Report() const;
    // The cars of the street traffic and the lots' building shells.
    void ReportStreet() const;
    // The level's lots at entry: ids, names, rectangles, kinds, nesting.
    void ReportLots() const;
    // Where the street's cars have driven to by the end of the run.
    void ReportCars() const;
    // Story progression's measurements of the town and their total error,
    // as the tuning of the objects tables judges them; nothing is changed.
    void ReportDemographics() const;
    // The animator class of every person in the world.
    void ReportAnimators() const;
    // "displays WHEN: NAME set up state S changes N, ..." of every person's
    // display instance.
    void ReportDisplays(const char* when) const;
    // The story actions carried out on the town since the last tick.
    void ReportStory();
    // Notes the moodlets each person holds now, for the summary.
    void NoteMoodlets(const std::vector<cXPerson*>& persons);
    // A tav's look at the start and on each change, and its outfit changes.
    void NoteLooks(const std::vector<cXPerson*>& persons);
    void ReportLooks() const;
    // Per tav: what its animator played and the model it wears.
    void ReportPlayed() const;
    // A line whenever the scripted camera's state changes, and whenever the
    // number of fires burning changes (with their tiles).
    void NoteCamera();
    // Where the player's camera looks: its mode, zoom and target.
    void ReportCamera() const;
    // The active lot's wall runs by list, and the runs the wall fade holds
    // down around the selected person.
    void ReportWalls() const;
    void ReportWallFade() const;
    void ReportObjectModels() const;
    void NoteFires();
    void NoteWeather();
    // A line for each service person a tree called, as it is made.
    void NoteServiceVisitors();
    // The town progression's counters and the stand-in level's buildings.
    void ReportTownProgression() const;
    // Reports each interaction a person starts that a tree queued on it
    // rather than autonomy.
    void NoteQueuedActions(const std::vector<cXPerson*>& persons);
    // Reports each social autonomy chose: actor, target and action.
    void NoteSocialChoices();
    // The person the options name becomes the selected one; false, saying
    // why, when the played household has no person of that name.
    bool SelectNamedPerson();
    void Summary() const;
    // The state the week summary compares the end with: each pair's
    // long-term state and liking, the households' funds and the selected
    // person's lifetime points, as the run starts.
    void NoteRunStart();
    // Once a game hour: which persons are at work, and what came into the
    // played household's funds.
    void NoteRunHour();
    void NoteFunds();
    // The run's summary at its end: pairs, tavs, households, the selected
    // person's wishes and the story progression's log.
    void RunSummary() const;
    // What the life rules told the household during the run: the wish
    // notifications and the recorded tutorials and notices.
    void ReportLife() const;
    // What the selected person has learned of each person it knows.
    void ReportKnowledge() const;
    // The household's funds and what stands in another object's slot.
    void ReportCareers(const Simulation::Careers::PersonCareerManager& careers) const;
    void ReportTraitsAndSkills(const Neighbor& record) const;
    void ReportHousehold() const;
    // Every person's opportunities: taken, completed and offered as a giver.
    void ReportOpportunities() const;
    // The selected person's wishes: offered, promised and fulfilled, what
    // its manager holds at the end, and its lifetime happiness.
    void ReportWishes() const;
    // The household's possessions at the end: its funds, what its fridge
    // holds, the recipes its persons know and how many of the lot's objects
    // it owns.
    void ReportPossessions() const;
    void ReportSpawner() const;
    bool Checksum(std::uint32_t& crc) const;
    bool Save() const;

    HeadlessRunOptions mOptions;
    int mTick = 0;
    // The game's days elapsed when the run began: pictures are named by the
    // run's day, which turns at midnight.
    int mFirstDay = 0;
    int mEmptyFrames = 0;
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
    // The weather state and step last reported; -1 before the first.
    int mWeatherState = -1;
    int mWeatherStep = -1;
    bool mRainShown = false;
    int mMidLotWeather = 4;
    std::size_t mWindowsReported = 0;
    int mCameraState = 0;
    float mFrameClock = 0.0f;
    // The displayed lot is reported again once its shells are cut into
    // wall pieces (the streaming brings their full models after the entry).
    bool mShellsReported = false;
    // Tiles of the fires burning at the last frame, in the object list's
    // order; a frame that finds the same ones says nothing.
    std::vector<std::pair<int, int>> mFireTiles;
    std::vector<std::pair<int, int>> mFireTilesNow;
    std::vector<int> mServiceVisitors;
    // The persons in the house, gathered once a tick for the notes.
    std::vector<cXPerson*> mPersons;
    std::uint32_t mChecksum = 0;
    // By person name: every moodlet it held at some tick of the run.
    std::map<std::string, std::set<unsigned int>> mMoodletsHeld;
    // Per person, the moodlet manager's addition stamp when its moodlets
    // were last noted.
    std::map<std::string, std::uint64_t> mMoodletsSeen;
    // Per person: the look last reported, and the outfits worn in turn.
    std::map<std::string, std::string> mLooksSeen;
    // What a look line is made from, as last seen per person: the words are
    // only written out again once one of these moves (writing them reads
    // the body database for every person on every tick).
    struct LookInputs
    {
        struct Worn
        {
            const void* part = nullptr;
            const char* setName = nullptr;
            int index = -1;
            unsigned char set = 0;
            unsigned char texture = 0;
            bool operator==(const Worn&) const = default;
        };
        int species = -1;
        int skin = -1;
        int tone = -1;
        int hair = -1;
        int eyes = -1;
        float morphs[7] = {};
        unsigned int dress = 0;
        Worn worn[3];
        bool operator==(const LookInputs&) const = default;
    };
    std::map<std::string, LookInputs> mLookInputs;
    std::map<std::string, std::vector<int>> mOutfitsWorn;
    // By person name: the unique id of the interaction it ran at the last
    // tick (0: none).
    std::map<std::string, unsigned int> mRunning;

    struct PairAtStart
    {
        int state = 0;
        int liking = 0;
        // Named as the run starts: a tav may die or leave during it.
        std::string one;
        std::string two;
    };
    // By the pair's two GUIDs in the order the manager keeps them.
    std::map<std::pair<int, int>, PairAtStart> mPairsAtStart;
    // By household number: its funds as the run starts.
    std::map<int, int> mFundsAtStart;
    // The played household's funds at the last tick, and every rise of
    // them since the start (pay; snacks and shopping only take).
    int mFundsNow = 0;
    long long mFundsReceived = 0;
    // The selected person's record and lifetime points as the run starts.
    short mSelectedAtStart = 0;
    float mLifetimeAtStart = 0.0f;
    // By person name: the game days ("MM-DD") on which it was at work at a
    // whole hour.
    std::map<std::string, std::set<std::string>> mWorkDays;
    // Every story action of the run, as the log printed it.
    std::vector<std::string> mStoryLog;
    std::string mStartClock;
};
