// The one simulation clock of a loaded lot. Once per rendered frame the live
// mode calls Simulate, which turns the frame's real time, scaled by the game
// speed, into whole ticks of 42 ms; each tick runs every simulated object's
// behaviour tree once, advances the clock by two game seconds and drives the
// per-tick managers. The simulator also keeps the 48 globals trees share, the
// pause and speed state, the controller-input listeners trees register, and
// its part of the save.
#pragma once

#include "simulation/base/tree/Commander.h"
#include "simulation/base/tree/GameTime.h"

#include <cstdint>
#include <vector>

class PassiveInfluenceSystem;
class ReconBuffer;
class SimObject;

namespace Weather
{
struct DamageEvent;
}

class cSimulator : public Commander
{
public:
    static constexpr int kNumGlobals = 48;
    // Where the tick count stands in the simulator's record, after the globals.
    static constexpr int kRecordTicksOffset = 2 * kNumGlobals;

    // Globals with a meaning of their own; the rest are plain storage.
    enum Global
    {
        kGlobalHour = 0,
        kGlobalDay = 1,
        kGlobalSelectedPerson = 3, // the selected person's object id, 0 for none
        kGlobalTimeOfDay = 4,
        kGlobalMinute = 5,
        kGlobalSecond = 6,
        kGlobalMonth = 7,
        kGlobalYear = 8,
        kGlobalHouseNumber = 10, // the house loaded, 0 for none
        kGlobalReadOnly11 = 11,
        kGlobal12 = 12,
        kGlobalLanguage = 15,
        kGlobalSpeed = 16,
        kGlobalPauseBits = 17,
        kGlobalRestoreSpeed = 18,
        kGlobalMode = 19,
        kGlobal20 = 20,
        kGlobalKept25 = 25,
        kGlobalDaysElapsed = 28,
        kGlobalDaysInMonth = 29,
        kGlobalFreeWill = 30,
        kGlobalCheatsHigh = 32,
        kGlobalObjectsValueLow = 33,
        kGlobalObjectsValueHigh = 34,
        kGlobalArchValueLow = 35,
        kGlobalArchValueHigh = 36,
        kGlobalKept39 = 39,
        kGlobalNoInitialDepreciation = 41,
        kGlobalCheatsLow = 46,
    };

    enum Speed
    {
        kSpeedNormal = 0,
        kSpeedSlow = -1,
        kSpeedFast = -2,
        kSpeedFastest = -3,
        kSpeedPaused = -4,
    };

    enum Mode
    {
        kModeLive = 1,
    };

    struct ListenPacket
    {
        std::uint16_t listener = 0;
        // The person that must be the selected one.
        std::uint16_t person = 0;
        std::uint32_t command = 0;
        short value = 0;
        // Its command is in the filter.
        bool on = false;
        // Removal deferred while listener trees run.
        bool remove = false;
    };

    static constexpr float SPEED_MULTIPLIER_REGULAR = 1.0f;
    // Fixed step and the limits that bound a frame to 60 ticks.
    static constexpr float kTickMs = 42.0f;
    static constexpr float kMaxFrameMs = 66.67f;
    static constexpr float kMaxAccumulatorMs = 2520.0f;
    static constexpr short kSecondsPerTick = 2;
    static constexpr int TICKS_PER_MINUTE = GameTime::SecondsInAMinute / kSecondsPerTick;
    static constexpr int TICKS_PER_HOUR = TICKS_PER_MINUTE * GameTime::MinutesInAnHour;
    static constexpr unsigned int kLotDatasetGUID = 0xA09E02A9u;

    // The first simulator made publishes itself as the game's one.
    cSimulator();
    ~cSimulator() override;

    int DoCommand(short code, int argument) override;

    void Init();

    void Simulate();
    void RestoreTrueDt();
    int SimulateOneTick();
    int TickAllObjects();
    int SimulateObject(SimObject* object, bool paused);

    // Index outside 0..47: reads 0, writes nothing. 46 always reads 0.
    // Inline: the trees read globals on most ticks of most objects.
    short GetGlobal(int index) const
    {
        if (index < 0 || index >= kNumGlobals || index == kGlobalCheatsLow)
            return 0;
        return mGlobals[index];
    }
    void SetGlobal(int index, short value);
    // A writable global for tree operands; 0 for the read-only ones and any
    // index outside 0..47.
    int GetGlobalRef(int index, short** out);

    void IncPause();
    void ReleasePause();
    void Pause();
    void Resume();
    bool IsPausedAtAll() const;
    bool IsPaused() const { return IsPausedAtAll(); }
    int GetPauseCount() const { return mPauseRequests; }
    bool IsStopped() const;
    bool IsStalled() const { return mStalled; }
    void SetStalled(bool on) { mStalled = on; }
    void SetHeld(bool on) { mHeld = on; }

    void SetSpeed(int speed);
    int GetSpeed() const { return GetGlobal(kGlobalSpeed); }
    void UpdateSpeed();
    float GetSpeedMultiplier() const { return mSpeedMultiplier; }
    void SetSpeedForMAKandCAP() { mSpeedMultiplier = 1.0f; }
    void SetFastForwardEnable(bool enable);
    bool IsFastForwardEnable() const { return mFastForwardEnabled; }
    static float TranslateSpeedToFloat(int speed);
    static bool IsValidSpeed(int speed) { return speed >= kSpeedFastest && speed <= kSpeedNormal; }
    bool IsInFastFowardState() const;
    void SetMode(int mode) { SetGlobal(kGlobalMode, static_cast<short>(mode)); }
    int GetMode() const { return GetGlobal(kGlobalMode); }

    void SetGameTime(short year, short month, short day, short hour, short minute, short second);
    void SetGameTime(const GameTime& time);
    GameTime GetCurrentGameTime() const { return mCurrentGameTime; }
    int GetTicks() const { return mTicks; }
    // A scripted clock (tests) moves the tick count by hand.
    void SetTicks(int ticks) { mTicks = ticks; }
    short GetTimeOfDay() const { return GetGlobal(kGlobalTimeOfDay); }
    void UpdateGameTime(short seconds, bool& hourChanged, bool& dayChanged);
    void CheckForGameTimeChangeThresholds(bool hourChanged, bool dayChanged);

    int GetLotValue() const { return mLotValue; }
    int GetArchValue() const { return mArchValue; }
    void SetArchValue(int value);
    int GetObjectsValue() const { return mObjectsValue; }
    void SetObjectsValue(int value);
    int GetPlayerCheatsValue();
    unsigned int GetRandomSeed() const { return mRandomSeed; }
    // A run that must repeat itself chooses the seed of its ticks.
    void SetRandomSeed(unsigned int seed) { mRandomSeed = seed; }
    int GetCurrentObjectID() const { return mCurrentObject; }
    float GetAccumulator() const { return mAccumulator; }
    // Scaled time not yet spent on ticks, in milliseconds; for restoring a
    // simulation's exact state.
    void SetAccumulator(float ms) { mAccumulator = ms; }
    PassiveInfluenceSystem* GetPassiveInfluenceSystem() const { return mpPassiveInfluences; }

    // 1 on success (also when the same listener is there already); 0 when
    // the entry had to be switched on and could not be.
    int AddListener(std::uint16_t listener, std::uint16_t person, std::uint32_t command, short value);
    void RemoveListener(std::uint16_t listener, std::uint16_t person, std::uint32_t command, short value);
    void RemoveAllForListener(std::uint16_t listener);
    void RemoveAllListeners();
    void ListenForInputs();
    const std::vector<ListenPacket>& GetListeners() const { return mListeners; }
    std::uint16_t GetListeningPerson() const { return mListeningPerson; }
    std::uint32_t GetFilter() const { return mFilter; }
    int GetActiveEvents() const { return mActiveEvents; }

    void NotifyTavOfCancel();
    void ApplyGlobalDamage(const Weather::DamageEvent& event);
    void NotifyBuildModeObjects(int entering);
    void PreLoadLotDataset(int lot);
    void PostDelRefLotDataset();
    int GetPreloadedLot() const { return mPreloadedLot; }
    void ApplyInitalObjectDepreciation();
    void EndGameChallenge();

    // The simulator's save record. A failed read leaves the simulator as it
    // was; the caller checks the buffer.
    void DoStream(ReconBuffer* buffer, int version);

private:
    bool TurnOnEvent(ListenPacket& entry);
    bool TurnOffEvent(ListenPacket& entry);
    bool StartListenerFilter();
    void StopListenerFilter();
    void CheckForEvent(std::size_t index);
    void EraseListener(std::size_t index);
    void DropListenersIfEmpty();
    void RecomputeCurrentGameTime();
    void DeriveValueGlobals();
    static void EndGameChallengeCallback();

    std::vector<ListenPacket> mListeners;
    bool mWalkingListeners = false;
    std::uint16_t mListeningPerson = 0;
    bool mFilterActive = false;
    int mActiveEvents = 0;
    std::uint32_t mFilter = 0;
    bool mRestartAfterPause = false;
    short mGlobals[kNumGlobals] = {};
    float mSpeedMultiplier = 0.0f;
    int mTicks = 0;
    float mAccumulator = 0.0f;
    float mTrueDt = -1.0f;
    PassiveInfluenceSystem* mpPassiveInfluences = nullptr;
    int mLotValue = 8500;
    int mArchValue = 0;
    int mObjectsValue = 0;
    unsigned int mRandomSeed = 0;
    int mPreloadedLot = 0;
    int mCurrentObject = 0;
    GameTime mCurrentGameTime;
    int mPauseRequests = 0;
    bool mHeldForStreaming = false;
    bool mStalled = false;
    bool mHeld = false;
    bool mInSimulate = false;
    bool mBuildModeSeen = false;
    bool mFastForwardEnabled = true;
    // The tick's lists of objects keep their room from tick to tick; a tick
    // run from inside another's tree starts with lists of its own.
    std::vector<SimObject*> mTickedScratch;
    std::vector<SimObject*> mSecondScratch;
    // A speed set while the game runs, which a save then records as the
    // speed to restore; a new or loaded house has only the restore speed.
    bool mSpeedSetInPlay = false;
};

namespace Globs
{
extern cSimulator* pSimulator;
}

inline cSimulator* GetSimulator()
{
    return Globs::pSimulator;
}

namespace cSimulatorNS
{
bool IsNotPerson(SimObject* object);
}
