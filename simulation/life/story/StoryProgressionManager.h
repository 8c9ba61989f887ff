// Lets the households the player does not play live on. Each night (or each
// game hour in the frequent mode) the manager measures the town, asks the
// worst-fitting measurements for candidate actions, predicts each one's
// effect, draws one by score, carries it out and holds that kind of action
// back for a while. A good update is followed by another one an hour later.
//
// One manager serves the whole run: its tuning, its attenuation and its
// decay clock are kept from game to game. Its alarm lives in the game's
// alarm manager, so each new game (and each load, since alarms are not
// saved) schedules it again.
#pragma once

#include "simulation/base/tree/AlarmManager.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/Demographics.h"
#include "simulation/life/story/StoryAction.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Simulation
{
namespace StoryProgression
{

enum Mode : int
{
    kModeOff = 0,
    kModeInfrequent = 1,
    kModeFrequent = 2,
};

class StoryProgressionManager : public AlarmListener
{
public:
    // One executed action, as the log keeps it.
    struct LogEntry
    {
        int gameSeconds = 0;
        std::string key;
        std::vector<int> subjects; // GUIDs
        float score = 0.0f;
        float totalErrorBefore = 0.0f;
        std::string text;
    };
    static constexpr std::size_t kKeptLogEntries = 256;
    static constexpr int kGenerationRounds = 10;
    static constexpr int kActionsPerRound = 5;

    // The run's manager, made on first use: it reads the tuning from the
    // catalogue's objects database and schedules its first update.
    static StoryProgressionManager* Instance();
    // Null until Instance made it.
    static StoryProgressionManager* Get() { return sStoryProgressionManager; }
    // Ends the run's manager (the game's services stop).
    static void Destroy();
    // Makes the manager, when none exists, on the given tuning; the tests'
    // and the benchmark's door. The table is taken over.
    static StoryProgressionManager* CreateForTuning(std::unique_ptr<DemographicTuningTable> tuning);

    ~StoryProgressionManager() override;

    // A new action of the name, the caller's; null when the name has no
    // factory or no tuning.
    StoryAction* CreateAction(const std::string& name);
    StoryAction* CreateAction(const char* name);
    const DemographicTuning* GetTuning(const char* key) const;
    bool AllowMoreStoryProgressionMoveIns() const;

    void SetMode(Mode mode);
    Mode GetMode() const { return mMode; }
    void SetDelayMultiplier(float multiplier);
    float GetDelayMultiplier() const { return mDelayMultiplier; }
    void Schedule();
    void ScheduleInfrequent();
    void ScheduleFrequent();
    void ScheduleNextUpdate(unsigned int hours);
    // Schedules again when the game's alarm manager no longer holds the
    // pending alarm (a new game made a new alarm manager).
    void EnsureScheduled();
    void OnAlarmReceive(Alarm* alarm) override;
    // One update; true when another should follow in an hour.
    bool TryOneAction();
    void DecayAttenuation();
    void RegisterFactories();
    void RegisterFactory(StoryActionFactory* factory);

    unsigned int GetAlarmId() const { return mAlarmId; }
    bool IsShufflePending() const { return mShufflePending; }
    const std::vector<float>& GetAttenuation() const { return mAttenuation; }
    std::vector<float>& GetAttenuation() { return mAttenuation; }
    float GetLastDecayTime() const { return mLastDecayTime; }
    Demographics& GetDemographics() { return *mpDemographics; }
    const DemographicTuningTable& GetTuningTable() const { return *mpTuning; }
    const std::map<std::string, StoryActionFactory*>& GetFactories() const { return mFactories; }
    // The best score of the last update and how many measurement copies it
    // made.
    float GetLastBestScore() const { return mLastBestScore; }
    long long GetLastCloneCount() const { return mLastCloneCount; }

    // The executed actions since the last call, oldest first.
    std::vector<LogEntry> TakeLog();
    const std::deque<LogEntry>& GetLog() const { return mLog; }

    // The current game time in hours.
    static float NowInHours();

private:
    explicit StoryProgressionManager(std::unique_ptr<DemographicTuningTable> tuning);
    void Log(StoryAction* action, float score, float totalErrorBefore);

    static StoryProgressionManager* sStoryProgressionManager;

    std::unique_ptr<DemographicTuningTable> mpTuning;
    std::unique_ptr<Demographics> mpDemographics;
    std::map<std::string, StoryActionFactory*> mFactories;
    std::vector<std::unique_ptr<StoryActionFactory>> mOwnedFactories;
    Mode mMode = kModeOff;
    float mDelayMultiplier = 0.0f;
    std::vector<float> mAttenuation;
    float mLastDecayTime = 0.0f;
    unsigned int mAlarmId = kInvalidAlarmId;
    bool mShufflePending = true;
    float mLastBestScore = 0.0f;
    long long mLastCloneCount = 0;
    std::deque<LogEntry> mLog;
    std::size_t mUntaken = 0;
};

} // namespace StoryProgression
} // namespace Simulation
