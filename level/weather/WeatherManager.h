// The island's weather: the current state (clear, hurricane, rainy,
// stormy) walks its timed steps, the next state is drawn by the month's
// odds once the last step ends, and wind, rain, gloom, fog and clouds
// follow the current step, cross-fading over its transition. It strikes
// lightning in storms, shakes earthquakes, hands the hourly weather damage
// to the simulator, keeps a history of weather events and is saved with
// the town.
//
// Data: the "WORLD" tables of the states and levels, "WEATHER_BIN" and
// "MIDLOTWEATHER_BIN" (WeatherFormat.h). Missing data degrades quietly:
// without the tables there are no states, without a world-data row no
// rain, without a level-data row no earthquakes and no level flags.
//
// The sun and moon rise and set by the month and day of the world data and
// move over the lot; the level's world lighting takes the sunrise and
// sunset hours and the weather's state and clock.
//
// Each state's day-long curve of fog and bloom is sampled every update at
// the time of day and cross-fades when the state's type changes; the bloom
// goes to the camera director's frame effects and the fog to the render
// context at draw time. The mid-lot objects of the level play their
// weather's animation.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/math/EVector.h"
#include "level/lights/WorldLighting.h"
#include "level/weather/WeatherData.h"
#include "level/weather/WeatherRecord.h"
#include "level/weather/WeatherState.h"
#include "level/weather/WeatherTables.h"
#include "simulation/base/common/WeatherControl.h"
#include "simulation/base/tree/GameTime.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ERC;
class ReconBuffer;
class RainEffect;

class WeatherManager : public WeatherControl, public WorldLightingWeather
{
public:
    using WeatherEvent = Weather::WeatherEvent;
    using TimeOfDayEffectEntry = Weather::TimeOfDayEffectEntry;
    using TimeOfDaySequence = Weather::TimeOfDaySequence;

    static const char* const ms_szWindLevelNames[5];
    static const char* const ms_szRainLevelNames[5];
    static const char* const ms_szFogLevelNames[4];
    static constexpr float STATE_TRANSITION_SECONDS = 600.0f;
    static constexpr int SECONDS_BETWEEN_MOON_PHASE_UPDATE = 86400;
    static constexpr int kDamageInterval = 3600;
    static constexpr int kSunMoonInterval = 15;
    static constexpr int kMaxEvents = weatherformat::kEventCount;

    // State flags.
    enum : unsigned
    {
        kTransitionFinished = 0x1,
        kWeatherLocked = 0x2,
        kSuspended = 0x4,
        kSunCurrent = 0x8,
        kMoonCurrent = 0x10,
        kWindyPlantsLoaded = 0x20,
        kWindyPlantsReady = 0x40,
        kForceRain = 0x80,
    };
    // Level weather flags.
    enum : unsigned
    {
        kLevelNoWind = 0x1,
        kLevelNoWindyPlants = 0x2,
        kLevelNoRain = 0x10,
        kLevelNoLightning = 0x20,
        kLevelNoGloom = 0x40,
        kLevelNoFog = 0x100,
        kLevelNoDamage = 0x200,
        kLevelNoEarthquakes = 0x400,
        kLevelNoSunMoon = 0x800,
    };

    WeatherManager();
    ~WeatherManager() override;
    WeatherManager(const WeatherManager&) = delete;
    WeatherManager& operator=(const WeatherManager&) = delete;

    // The game's manager (the level makes it); null between games.
    static WeatherManager* Get();

    // Loads the "WORLD" database (one reference held) and reads both files.
    void Init();
    // The same over tables and file bytes the caller holds for the
    // manager's life (a test's, a tool's); null for a missing one.
    void Init(const EQTableSet* tables, const unsigned char* effects, std::size_t effectsSize, const char* midLot,
              std::size_t midLotSize);
    void Reset();
    void DoStream(ReconBuffer* stream, int version);
    void Suspend();
    void Resume(GameTime now);
    void SetTimeOverride(bool on) { mOverrideTime = on; }
    void ChangeTimeOverride(GameTime time) { mOverrideTimeValue = time; }
    bool IsOverrideTime() const { return mOverrideTime; }
    GameTime GetOverrideTime() const { return mOverrideTimeValue; }
    float GetOverrideTimeInHours() const { return mOverrideTimeValue.GetTimeInHours(); }

    // Weather control.
    void SetWeatherState(const char* name, int step, bool finishTransition) override;
    void SetToDefaultWeather() { SetWeatherState("clear", 0, false); }
    int GetWeatherState() const override;
    int GetWeatherSequence() const override { return mStepIndex; }
    const char* GetWeatherStateName(int type) const;
    int GetNumWeatherSequences(const char* name) const override;
    void SetWindLevel(int level) override;
    void SetRainLevel(int level) override;
    void SetFogLevel(int level);
    void SetCloudLevel(int level) override { mCloudLevel = level; }
    void SetTargetGloomLevel(float level) { mTargetGloom = level; }
    void SetGloomLevel(float level) override { mTargetGloom = mGloom = level; }
    void ChangeWind();

    int GetWindLevel() const override { return mWindLevel; }
    const EVec3& GetWindDirection() const override { return mWindDirection; }
    float GetWindSpeed() const override { return mWindSpeed; }
    void SetWindDirection(const EVec3& direction) override { mWindDirection = direction; }
    void SetWindSpeed(float speed) override { mWindSpeed = speed; }
    bool IsWindDisabled() const override { return IsSuspended() || (mLevelFlags & kLevelNoWind) != 0; }
    int GetRainLevel() const override { return mRainLevel; }
    float GetRainBlend() const { return mRainBlend; }
    bool IsForceRain() const { return (mFlags & kForceRain) != 0; }
    void SetForceRain(bool on) { mFlags = on ? mFlags | kForceRain : mFlags & ~kForceRain; }
    bool IsSuspended() const override { return (mFlags & kSuspended) != 0; }
    unsigned char GetWeather() const { return static_cast<unsigned char>(mCloudLevel); }
    int GetCloudLevel() const override { return mCloudLevel; }
    float GetGloomLevel() const override { return mGloom; }
    float GetTargetGloomLevel() const { return mTargetGloom; }
    float GetFogIntensity() const override { return mFogIntensity; }
    void SetFogIntensity(float intensity) override { mFogIntensity = intensity; }
    float GetTargetFogIntensity() const { return mTargetFogIntensity; }
    const EVec4& GetFogColour() const { return mFogColour; }
    int GetFogLevel() const { return mFogLevel; }
    bool GetWeatherCanChange() const override { return (mFlags & kWeatherLocked) == 0; }
    void SetWeatherCanChange(bool can) override { mFlags = can ? mFlags & ~kWeatherLocked : mFlags | kWeatherLocked; }
    GameTime GetCurrentTime() const { return mCurrentTime; }
    // The game day's clock as the sun and moon last took it: the month and
    // day from 0, the hour from 06:00 and the minute from :30.
    short GetCurrentHour() const { return mHour; }
    short GetCurrentMinute() const { return mMinute; }
    short GetCurrentMonthIndex() const { return mMonth; }
    short GetCurrentDayIndex() const { return mDay; }
    float GetShaderDT() const { return mShaderDT; }
    void SetSunMoonAdditionalOffset(const EVec3& offset) { mSunMoonOffset = offset; }
    // The sun-and-moon update keeps today's sunrise and sunset here; until
    // it has run both are 0 and damage of type 3 never accrues.
    void SetSunriseSunset(GameTime sunrise, GameTime sunset)
    {
        mSunrise = sunrise;
        mSunset = sunset;
    }

    // The sun and moon (every kSunMoonInterval game seconds from Update).
    void UpdateSunMoon();
    void CalculateSunData(short year, short month, short day);
    void CalculateMoonData(short year, short month, short day);
    GameTime GetSunrise() const { return mSunrise; }
    GameTime GetSunset() const { return mSunset; }
    GameTime GetMoonrise() const { return mMoonrise; }
    GameTime GetMoonset() const { return mMoonset; }
    float GetSunriseHours() const { return mSunriseHours; }
    float GetSunsetHours() const { return mSunsetHours; }
    float GetSunAngle() const { return mSunAngle; }
    float GetMoonAngle() const { return mMoonAngle; }
    const EVec3& GetSunPosition() const { return mSunPosition; }
    const EVec3& GetSunDirection() const { return mSunDirection; }
    const EVec3& GetMoonPosition() const { return mMoonPosition; }
    const EVec3& GetMoonDirection() const { return mMoonDirection; }
    GameTime GetNextMoonPhaseTime() const { return mNextMoonPhase; }

    // What the world lighting asks.
    int GetWeatherStateType() override { return GetWeatherState(); }
    void GetClock(short& hour, short& minute) override;

    bool IsRaining() const override;
    int GetWindLevelForAmbientSound() const override;
    int GetRainLevelForAmbientSound() const override;

    // Lightning, earthquakes and weather damage.
    void TriggerLightningEffect() override;
    void TriggerEarthquakeEffect();
    void ApplyGlobalDamage();
    void ResetDamageAccumulation();
    float GetDamageAccumulation(int type) const { return mDamage[type]; }
    void SetDamageAccumulation(int type, float value) { mDamage[type] = value; }

    // The event ring.
    void AddWeatherEvent(const WeatherEvent& event);
    bool AddPossibleWeatherEvent(GameTime time);
    const WeatherEvent& GetWeatherEvent(int i) const;
    const WeatherEvent* GetLastWeatherEvent() const;
    int GetNumWeatherEvents() const { return mEventCount; }
    void ClearWeatherEvents();

    // Once a frame.
    void Update(const GameTime& now);
    void Draw(ERC* rc);

    // Time-of-day effects.
    void SetFrameEffectsTransitionVariables(const GameTime& now);
    void UpdateFrameEffects(const TimeOfDayEffectEntry& entry, bool force);
    void PlayMidLotWeatherAnim(int type);
    const TimeOfDayEffectEntry& GetTimeOfDayEntry() const { return mTimeOfDayEntry; }
    int GetFollowedStateType() const { return mFollowedType; }
    bool IsCrossFading() const { return mCrossFade; }
    int GetLastMidLotWeatherType() const { return mMidLotType; }
    // How many objects the last play gave another animation.
    int GetMidLotAnimsChanged() const { return mMidLotChanged; }
    // Seconds since midnight of a game time.
    static unsigned int TimeOfDaySeconds(const GameTime& time);

    // What the data gave.
    const std::vector<TimeOfDaySequence>& GetTimeOfDaySequences() const { return mTimeOfDay; }
    const std::map<unsigned int, Weather::MidLotAnim>& GetMidLotAnims() const { return mMidLotAnims; }
    // The data that was refused and why, in the order it was met.
    const std::vector<std::string>& GetDataFaults() const { return mFaults; }
    int GetMonthlyTotal(int month) const { return mMonthlyTotals[month]; }
    const Level::LevelData& GetLevelData() const { return mLevelData; }
    unsigned GetLevelFlags() const { return mLevelFlags; }
    unsigned GetFlags() const { return mFlags; }
    bool HasRainEffect() const { return mRain != nullptr; }
    const RainEffect* GetRainEffect() const { return mRain.get(); }
    GameTime GetStepStart() const { return mStepStart; }
    GameTime GetTransitionStart() const { return mTransitionStart; }
    GameTime GetNextDamageTime() const { return mNextDamage; }
    GameTime GetNextEarthquakeTime() const { return mNextEarthquake; }
    GameTime GetNextLightningTime() const { return mNextLightning; }
    GameTime GetNextWindChange() const { return mNextWindChange; }
    const Weather::WeatherSequence& GetCurrentStep() const { return mCurStep; }

    // The seconds spent in the current step; 0 after moving to another.
    int AdvanceTime(const GameTime& now);
    void ChooseNewWeatherState();
    void SetTransitionVariables(float t);
    void SetWaitTimes();
    void SetCurrentTime(const GameTime& time);

private:
    void InitTables(const EQTableSet* tables);
    // A state row that may be entered: in range and with steps.
    bool IsUsableState(const Weather::WeatherState& row) const;
    Weather::WeatherState FindState(const char* name) const;
    Level::LevelData FetchLevelData() const;
    Weather::RainLevelRef RainRow(int level) const;
    Weather::WindLevelRef WindRow(int level) const;
    Weather::FogLevelRef FogRow(int level) const;
    // The level row's factor for a damage type; 1.0 without a row or where
    // the row's list is short.
    float DamageFactor(int type) const;
    void LoadWindyPlants() {}
    void StartWindyPlantAnimation() { mFlags &= ~kWindyPlantsReady; }
    void MoveStartsBack(int seconds);

    // Data.
    ERQuickdata* mpWorld = nullptr;
    const EQTableSet* mpTables = nullptr;
    ERQTable<Weather::WeatherState> mStates;
    ERQTable<Weather::WindLevelRef> mWindTable;
    ERQTable<Weather::RainLevelRef> mRainTable;
    ERQTable<Weather::FogLevelRef> mFogTable;
    ERQTable<Weather::WeatherSounds> mSoundsTable;
    Level::WorldData mWorldData;
    Level::LevelData mLevelData;
    int mMonthlyTotals[12] = {};
    std::vector<TimeOfDaySequence> mTimeOfDay;
    std::map<unsigned int, Weather::MidLotAnim> mMidLotAnims;
    std::vector<std::string> mFaults;

    unsigned mFlags = 0;
    unsigned mLevelFlags = 0;

    // Clock.
    GameTime mCurrentTime;
    short mMonth = 0;
    short mDay = 0;
    short mHour = 0;
    short mMinute = 0;
    float mShaderDT = 1.0f / 60.0f;

    // Current weather.
    Weather::WeatherState mCurRow;
    Weather::WeatherState mPrevRow;
    const char* mCurRowName = nullptr;
    Weather::WeatherSequence mCurStep;
    Weather::WeatherSequence mPrevStep;
    int mStepIndex = 0;
    GameTime mStepStart;
    GameTime mTransitionStart;

    // Wind.
    Weather::WindLevelRef mWindRow;
    int mWindLevel = 0;
    GameTime mNextWindChange;
    EVec3 mWindDirection;
    float mWindSpeed = 0.0f;

    // Rain.
    Weather::RainLevelRef mRainRow;
    int mRainLevel = 0;
    float mRainBlend = 0.0f;
    std::unique_ptr<RainEffect> mRain;

    // Gloom, clouds, fog.
    float mTargetGloom = 1.0f;
    float mGloom = 1.0f;
    int mCloudLevel = 0;
    Weather::FogLevelRef mFogRow;
    int mFogLevel = 0;
    float mFogIntensity = 0.0f;
    float mTargetFogIntensity = 0.0f;
    EVec4 mFogColour{0.0f, 0.0f, 0.0f, 1.0f};

    // Lightning, earthquakes, damage.
    GameTime mNextLightning;
    GameTime mNextDamage;
    float mDamage[4] = {};
    GameTime mNextEarthquake;

    // Events.
    WeatherEvent mEvents[kMaxEvents] = {};
    int mOldestEvent = 0;
    int mEventCount = 0;

    // Sun and moon.
    GameTime mNextSunMoon;
    GameTime mSunrise;
    GameTime mSunset;
    GameTime mMoonrise;
    GameTime mMoonset;
    EVec3 mSunMoonOffset;
    GameTime mNextMoonPhase;
    Level::MonthData mMonthRow;
    Level::DayData mDayRow;
    Level::DayData mMoonDayRow;
    float mSunriseHours = 0.0f;
    float mSunsetHours = 0.0f;
    float mSunAngle = 0.0f;
    float mMoonAngle = 0.0f;
    float mSunZenith = 0.0f;
    float mSunAzimuth = 0.0f;
    float mMoonZenith = 0.0f;
    float mMoonAzimuth = 0.0f;
    EVec3 mSunPosition;
    EVec3 mSunDirection;
    EVec3 mMoonPosition;
    EVec3 mMoonDirection;
    // A short month or day list is reported once.
    bool mShortCalendarReported = false;

    // Time-of-day effects: the entry the fog is drawn with, the state type
    // the curve follows and the cross-fade towards another.
    TimeOfDayEffectEntry mTimeOfDayEntry;
    int mFollowedType = 0;
    bool mCrossFade = false;
    float mCrossFadeStart = 0.0f;
    TimeOfDayEffectEntry mFadeFrom;
    TimeOfDayEffectEntry mFadeTo;
    // 4: none played yet.
    int mMidLotType = 4;
    int mMidLotChanged = 0;

    bool mOverrideTime = false;
    GameTime mOverrideTimeValue{GameTime(2010, 1, 1, 16, 0, 0)};
};
