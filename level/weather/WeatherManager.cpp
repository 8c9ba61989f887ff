/*
 * Runs the weather as a clocked sequence: a state row holds steps, each step sets rain, wind, fog,
 * gloom and cloud levels, and a monthly weighted draw picks the next state when the steps run out.
 * Update moves the clock, advances the step, blends the previous step into the current one, then
 * runs the timers for lightning, wind, earthquakes, damage and the sun and moon. Init must have
 * loaded the tables first, since rows and names point into their image. After a load, Resume
 * enters the saved step again, because DoStream restores only its state and index.
 */
#include "level/weather/WeatherManager.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/text/Printf.h"
#include "level/instances/EInstance.h"
#include "level/resource/ERLevel.h"
#include "level/weather/RainEffect.h"
#include "level/weather/WeatherHost.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FrameEffects.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/town/neighborhood/Globs.h"

#include <cmath>

// The index is the level and the name is the key of its table row, so WindRow depends on both the
// order and the spelling; the rain and fog names work the same way.
const char* const WeatherManager::ms_szWindLevelNames[5] = {"Calm", "Light", "Moderate", "Heavy", "VeryHeavy"};
const char* const WeatherManager::ms_szRainLevelNames[5] = {"None", "Light", "Moderate", "Heavy", "VeryHeavy"};
const char* const WeatherManager::ms_szFogLevelNames[4] = {"None", "Light", "Moderate", "Heavy"};

namespace
{

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

template <typename T>
ERQTable<T> Checked(const EQTableSet* tables, std::vector<std::string>& faults)
{
    EReadReason reason;
    ERQCheckedTable<T> table(tables, &reason);
    if (table.Refused())
        faults.push_back(reason.GetMessage());
    return ERQTable<T>(table);
}

// Rows are entered only with a type the states name (IsUsableState).
Weather::WeatherStateType StateType(const Weather::WeatherState& row)
{
    return static_cast<Weather::WeatherStateType>(row.Type());
}

} // namespace

WeatherManager::WeatherManager()
{
    WorldLighting::SetWeather(this);
}

WeatherManager::~WeatherManager()
{
    // Another manager may have registered itself since; only this one's own registration is taken
    // back.
    if (WorldLighting::GetWeather() == this)
        WorldLighting::SetWeather(nullptr);
    mRain.reset();
    GetWeatherHost().SetIsRaining(false);
    if (mpWorld)
        _quickdataman.DelRef(mpWorld, kDelRefDefault);
    mpWorld = nullptr;
}

WeatherManager* WeatherManager::Get()
{
    // The level makes the game's manager; the town holds it as the
    // interface it derives from.
    return static_cast<WeatherManager*>(GetWeatherManager());
}

void WeatherManager::Init()
{
    // The world database keeps its reference until the destructor, because the rows and names held
    // here point into its image. The two binaries are needed only while they are parsed.
    mpWorld = static_cast<ERQuickdata*>(_quickdataman.AddRef(weatherformat::kDatabase));
    auto* effects = static_cast<ERBinary*>(_binaryman.AddRef(weatherformat::kEffectsName));
    auto* midLot = static_cast<ERBinary*>(_binaryman.AddRef(weatherformat::kMidLotName));
    Init(mpWorld ? &mpWorld->GetTables() : nullptr, effects ? effects->GetData() : nullptr,
         effects ? effects->GetSize() : 0, midLot ? reinterpret_cast<const char*>(midLot->GetData()) : nullptr,
         midLot ? midLot->GetSize() : 0);
    if (effects)
        _binaryman.DelRef(effects, kDelRefDefault);
    if (midLot)
        _binaryman.DelRef(midLot, kDelRefDefault);
    for (const std::string& fault : mFaults)
        FaultPrintf("Weather: %s\n", fault.c_str());
}

void WeatherManager::Init(const EQTableSet* tables, const unsigned char* effects, std::size_t effectsSize,
                          const char* midLot, std::size_t midLotSize)
{
    InitTables(tables);
    // Two successive draws, the first for y.
    const float r1 = Effects::Rand2f();
    const float r2 = Effects::Rand2f();
    mWindDirection = EVec3(r2, r1, 0.0f);

    mTimeOfDay.clear();
    EReadReason reason;
    // Missing effects data falls back to the defaults silently; data that is present but refused
    // does so with a fault.
    if (!effects || !Weather::ReadWeatherEffects(effects, effectsSize, mTimeOfDay, reason))
    {
        if (effects)
            mFaults.push_back(std::string(reason.GetText()) + "; the default effects apply");
        mTimeOfDay = Weather::DefaultWeatherEffects();
    }
    mMidLotAnims.clear();
    std::vector<std::string> dropped;
    Weather::ReadMidLotWeather(midLot, midLotSize, mMidLotAnims, &dropped);
    for (const std::string& line : dropped)
        mFaults.push_back("mid-lot weather " + line);
}

// Fills the tables and adds up each month's state weights. ChooseNewWeatherState walks the rows by
// the same rules, skipping types out of range and counting negative weights as 0; the two must
// stay alike, or a draw could pass the last row without a hit.
void WeatherManager::InitTables(const EQTableSet* tables)
{
    mpTables = tables;
    mStates = Checked<Weather::WeatherState>(tables, mFaults);
    for (int& total : mMonthlyTotals)
        total = 0;
    long long totals[12] = {};
    for (unsigned i = 0; i < mStates.rowCount(); ++i)
    {
        const Weather::WeatherState row = mStates[i];
        if (row.Type() < 0 || row.Type() >= kStateCount)
        {
            const char* name = mStates.RowName(i);
            mFaults.push_back("state \"" + std::string(name ? name : "?") + "\" has the type " +
                              std::to_string(row.Type()) + ", not 0 to 3; it is never entered");
            continue;
        }
        const VECTOR<int> weights = row.MonthlyWeights();
        for (int m = 0; m < 12; ++m)
        {
            // A negative weight would make the draw land nowhere.
            const int weight = weights.VectorGetByIndex(m);
            totals[m] += weight > 0 ? weight : 0;
        }
    }
    for (int m = 0; m < 12; ++m)
        mMonthlyTotals[m] = totals[m] > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(totals[m]);
    const ERQTable<Level::WorldData> world = Checked<Level::WorldData>(tables, mFaults);
    mWorldData = world[0];
    mRainTable = Checked<Weather::RainLevelRef>(tables, mFaults);
    mWindTable = Checked<Weather::WindLevelRef>(tables, mFaults);
    mFogTable = Checked<Weather::FogLevelRef>(tables, mFaults);
    mSoundsTable = Checked<Weather::WeatherSounds>(tables, mFaults);
}

void WeatherManager::Reset()
{
    SetCurrentTime(GameTime::GetGameStartTime());
    ClearWeatherEvents();
    ResetDamageAccumulation();
    SetToDefaultWeather();
}

void WeatherManager::Suspend()
{
    mFlags |= kSuspended;
    if (mRain)
    {
        mRainBlend = 0.0f;
        if (ERLevel* level = GetWeatherHost().GetLevel())
            level->SetRainBlend(0.0f);
    }
    // With neither body marked current, the first UpdateSunMoon after the resume works out its
    // times afresh.
    mFlags &= ~(kSunCurrent | kMoonCurrent);
}

void WeatherManager::Resume(GameTime now)
{
    mSunMoonOffset = EVec3();
    mFlags &= ~kSuspended;
    // The clock first: re-entered before it, the step would start at the
    // time the manager last held (the epoch after a load) and end at once.
    SetCurrentTime(now);
    // This also fills mCurStep after a load, when DoStream has restored just the row, its name and
    // the index.
    if (mpTables && mCurRow && mCurRowName)
        SetWeatherState(mCurRowName, mStepIndex, false);
    mLevelData = FetchLevelData();
    mLevelFlags = mLevelData ? mLevelData.WeatherFlags() : 0;
    // Every timer starts again from the resume, as it did before the step
    // was entered.
    SetCurrentTime(now);
}

// SetWeatherState relies on the step count: with no steps its clamp would give index -1.
bool WeatherManager::IsUsableState(const Weather::WeatherState& row) const
{
    return row && row.Type() >= 0 && row.Type() < kStateCount && row.Steps().size() > 0;
}

Weather::WeatherState WeatherManager::FindState(const char* name) const
{
    if (!mpTables || !mStates || !name)
        return {};
    const ERQRow row = mpTables->getRow(ERQTable<>(mStates), name);
    return Weather::WeatherState(row.Image(), row.Offset());
}

Level::LevelData WeatherManager::FetchLevelData() const
{
    const int index = GetWeatherHost().GetCurrentLevelIndex();
    return mWorldData ? mWorldData.Levels().VectorGetByIndex(index) : Level::LevelData();
}

// Levels 0 to 4 have a name and so a row; another level, or a missing table, gives an empty row
// instead of reading past the name array.
Weather::RainLevelRef WeatherManager::RainRow(int level) const
{
    if (level < 0 || level > 4 || !mpTables || !mRainTable)
        return {};
    const ERQRow row = mpTables->getRow(ERQTable<>(mRainTable), ms_szRainLevelNames[level]);
    return Weather::RainLevelRef(row.Image(), row.Offset());
}

Weather::WindLevelRef WeatherManager::WindRow(int level) const
{
    if (level < 0 || level > 4 || !mpTables || !mWindTable)
        return {};
    const ERQRow row = mpTables->getRow(ERQTable<>(mWindTable), ms_szWindLevelNames[level]);
    return Weather::WindLevelRef(row.Image(), row.Offset());
}

Weather::FogLevelRef WeatherManager::FogRow(int level) const
{
    if (level < 0 || level > 3 || !mpTables || !mFogTable)
        return {};
    const ERQRow row = mpTables->getRow(ERQTable<>(mFogTable), ms_szFogLevelNames[level]);
    return Weather::FogLevelRef(row.Image(), row.Offset());
}

// Enters a step of the named state at mCurrentTime. The index is clamped, so 7 in a state of 3
// steps enters step 2. An unusable state leaves the weather as it is, though the damage and
// earthquake timers at the end are still set up. With finish true the blend jumps to its end at
// once; otherwise Update carries it out.
void WeatherManager::SetWeatherState(const char* name, int index, bool finish)
{
    if (!mpTables || !mStates)
        return;
    const Weather::WeatherState row = FindState(name);
    if (IsUsableState(row))
    {
        ERLevel* level = GetWeatherHost().GetLevel();
        // A cross-fade cut short lets the sky it was leaving go.
        if (level && mPrevRow && mCurRow && mPrevRow.Type() != mCurRow.Type() && (mFlags & kTransitionFinished) == 0)
            level->UnLoadCloudSkydome(StateType(mPrevRow));
        // Saved before mCurStep is replaced below, since SetTransitionVariables blends from this
        // step.
        mPrevStep = mCurStep;
        const bool typeChanged = !mCurRow || mCurRow.Type() != row.Type();
        if (mCurRow)
            mPrevRow = mCurRow;
        mCurRow = row;
        // The name lives in the table image, as long as the row does.
        const ERQRow named = mpTables->getRow(ERQTable<>(mStates), name);
        unsigned int rowIndex = 0;
        // The name passed in may belong to the caller, so the table's own copy is kept for
        // AdvanceTime and Resume to enter the state again.
        mCurRowName = mpTables->findRow(named, &rowIndex) ? mStates.RowName(rowIndex) : nullptr;
        if (typeChanged)
            mTransitionStart = mCurrentTime;
        if (row.Type() != mMidLotType)
            PlayMidLotWeatherAnim(row.Type());
        const int steps = static_cast<int>(row.Steps().size());
        mStepIndex = index < 0 ? 0 : index >= steps ? steps - 1 : index;
        mCurStep = row.Steps()[static_cast<unsigned>(mStepIndex)];
        mStepStart = mCurrentTime;
        // Rain comes before wind: SetWindLevel calls ChangeWind, which hands the new wind to a
        // rain effect that may just have been made.
        SetRainLevel(mCurStep.RainLevel());
        SetWindLevel(mCurStep.WindLevel());
        mNextLightning = mStepStart + mCurStep.LightningInterval();
        SetTargetGloomLevel(mCurStep.Gloom());
        SetCloudLevel(mCurStep.CloudLevel());
        SetFogLevel(mCurStep.FogLevel());
        if (level)
        {
            // The level makes its instance once the model is in.
            if (const unsigned int dome = level->GetCloudSkydomeId(StateType(mCurRow)); dome != 0)
                _modelman.AddRefAsync(dome);
        }
        mFlags = finish ? mFlags | kTransitionFinished : mFlags & ~kTransitionFinished;
        if (finish)
            SetTransitionVariables(1.0f);
        // Comes after the rain and wind setters, because it compares the levels they stored with
        // the last logged event.
        AddPossibleWeatherEvent(mStepStart);
    }
    // A time of 0 seconds stands for a timer not yet set; a running one is kept, so a change of
    // step does not put the damage off.
    if (mNextDamage.GetSeconds() == 0)
        mNextDamage = mCurrentTime + kDamageInterval;
    if (!mLevelData || mNextEarthquake.GetSeconds() == 0)
    {
        mLevelData = FetchLevelData();
        if (mLevelData)
            mNextEarthquake = mCurrentTime + mLevelData.EarthquakeInterval();
    }
}

int WeatherManager::GetWeatherState() const
{
    return mCurRow ? mCurRow.Type() : 0;
}

const char* WeatherManager::GetWeatherStateName(int type) const
{
    if (!mpTables || !mStates)
        return nullptr;
    for (unsigned i = 0; i < mStates.rowCount(); ++i)
        if (mStates[i].Type() == type)
            return mStates.RowName(i);
    return nullptr;
}

int WeatherManager::GetNumWeatherSequences(const char* name) const
{
    const Weather::WeatherState row = FindState(name);
    return IsUsableState(row) ? static_cast<int>(row.Steps().size()) : 0;
}

void WeatherManager::SetWindLevel(int level)
{
    const int old = mWindLevel;
    mWindLevel = level;
    mWindRow = WindRow(level);
    mNextWindChange = mCurrentTime + mWindRow.ChangeInterval();
    ChangeWind();
    // The plants are loaded on a change of level or when they are not yet in; a step with the same
    // wind keeps them.
    if (!((mFlags & kWindyPlantsLoaded) != 0 && level == old))
        LoadWindyPlants();
}

// Takes one random step from the current wind. A draw of 0.5 leaves the speed alone; from 5 with a
// variation of 2, a draw of 0.75 gives 6, which is then held within the row's limits. The
// direction turns about the z axis in the same way, by an angle in radians.
void WeatherManager::ChangeWind()
{
    if ((mLevelFlags & kLevelNoWind) != 0)
    {
        mWindSpeed = 0.0f;
        mWindDirection = EVec3(0.0f, 1.0f, 0.0f);
        if (mRain)
            mRain->SetWindAcceleration(mWindDirection, mWindSpeed);
        return;
    }
    float speed = mWindSpeed + mWindRow.SpeedVariation() * (2.0f * Effects::Rand2f() - 1.0f);
    if (speed < mWindRow.MinSpeed())
        speed = mWindRow.MinSpeed();
    if (speed > mWindRow.MaxSpeed())
        speed = mWindRow.MaxSpeed();
    mWindSpeed = speed;
    const float angle = mWindRow.DirectionVariation() * (2.0f * Effects::Rand2f() - 1.0f);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    EVec3 turned(mWindDirection.x * c - mWindDirection.y * s, mWindDirection.x * s + mWindDirection.y * c,
                 mWindDirection.z);
    // Scaling back to unit length keeps rounding errors from building up and also normalizes the
    // direction drawn in Init; a zero vector is left alone to avoid dividing by 0.
    const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
    if (length > 0.0f)
        turned = EVec3(turned.x / length, turned.y / length, turned.z / length);
    mWindDirection = turned;
    if (mRain)
        mRain->SetWindAcceleration(mWindDirection, mWindSpeed);
}

void WeatherManager::SetRainLevel(int level)
{
    if (!mWorldData)
        return;
    mRainLevel = level;
    mRainRow = RainRow(level);
    // Level 0 keeps the rain effect alive: SetTransitionVariables fades it out and deletes it once
    // the blend ends.
    if (level <= 0)
        return;
    if (mRain)
        mRain->SetRainRate(mRainRow.Animation(), 2.0f);
    else
    {
        mRain = std::make_unique<RainEffect>(mWorldData.RainModel(), mWorldData.RainSkeleton(), mRainRow.Animation());
        mRain->SetWindAcceleration(mWindDirection, mWindSpeed);
    }
    GetWeatherHost().SetIsRaining(!IsSuspended() && (mLevelFlags & kLevelNoRain) == 0);
}

// Sets only the target of the intensity, which SetTransitionVariables approaches, while the colour
// changes at once. The level's offset may push a channel out of range, so 0.9 with an offset of
// 0.3 is clamped to 1.
void WeatherManager::SetFogLevel(int level)
{
    mFogLevel = level;
    mFogRow = FogRow(level);
    mTargetFogIntensity = mFogRow.Intensity();
    const VECTOR<float> colour = mFogRow.Colour();
    EVec4 fog(colour.VectorGetByIndex(0), colour.VectorGetByIndex(1), colour.VectorGetByIndex(2), 1.0f);
    if (mLevelData)
    {
        const VECTOR<float> offset = mLevelData.FogColourOffset();
        fog.x += offset.VectorGetByIndex(0);
        fog.y += offset.VectorGetByIndex(1);
        fog.z += offset.VectorGetByIndex(2);
    }
    mFogColour = EVec4(Clamp01(fog.x), Clamp01(fog.y), Clamp01(fog.z), Clamp01(fog.w));
}

// Goes by the step's level, not by the blend, so it turns false as soon as a dry step begins,
// while the rain is still fading out.
bool WeatherManager::IsRaining() const
{
    return !IsSuspended() && (mLevelFlags & kLevelNoRain) == 0 && mRainLevel != 0;
}

int WeatherManager::GetWindLevelForAmbientSound() const
{
    return IsSuspended() || (mLevelFlags & kLevelNoWind) != 0 ? 0 : mWindLevel;
}

int WeatherManager::GetRainLevelForAmbientSound() const
{
    return IsSuspended() || (mLevelFlags & kLevelNoRain) != 0 ? 0 : mRainLevel;
}

// Blends the previous step into the current one, with t running from 0 at the step's start to 1 at
// the end of its transition: gloom going from 0.2 to 0.6 stands at 0.4 for t = 0.5. A call with
// exactly 1 is needed at the end, since it unloads the old sky and deletes rain that has ended.
void WeatherManager::SetTransitionVariables(float t)
{
    float previousGloom = 0.0f;
    float previousFog = 0.0f;
    // Without a previous step the rain counts as already falling, so a first step with rain starts
    // at full blend, while gloom and fog still start from 0.
    int previousRain = mCurStep.RainLevel();
    if (mPrevStep)
    {
        previousGloom = mPrevStep.Gloom();
        previousRain = mPrevStep.RainLevel();
        previousFog = FogRow(mPrevStep.FogLevel()).Intensity();
    }
    if ((mLevelFlags & kLevelNoGloom) != 0)
        mGloom = 0.0f;
    else if (mGloom != mTargetGloom)
        mGloom = previousGloom + (mTargetGloom - previousGloom) * t;
    mFogIntensity = previousFog + (mTargetFogIntensity - previousFog) * t;
    if (mLevelData)
        mFogIntensity = Clamp01(mFogIntensity + mLevelData.FogOffset());
    ERLevel* level = GetWeatherHost().GetLevel();
    // Two rows of the same type share one sky, which must be left alone here, or the dome still in
    // use would be faded and unloaded.
    if (level && mPrevRow && mCurRow && mPrevRow.Type() != mCurRow.Type())
    {
        if (EInstance* leaving = level->GetCloudSkydome(StateType(mPrevRow)))
            leaving->SetInstAlpha(1.0f - t);
        if (t == 1.0f)
            level->UnLoadCloudSkydome(StateType(mPrevRow));
        if (EInstance* coming = level->GetCloudSkydome(StateType(mCurRow)))
            coming->SetInstAlpha(t);
    }
    // Rain after a dry step fades in with t, rain after rain stays at 1, and ending rain runs
    // backwards: at t = 0.25 the blend is 0.75.
    if (!mRain)
        mRainBlend = 0.0f;
    else if ((mLevelFlags & kLevelNoRain) != 0)
    {
        mRainBlend = 0.0f;
        GetWeatherHost().SetIsRaining(false);
    }
    else if (mRainLevel == 0)
    {
        mRainBlend = 1.0f - t;
        if (t >= 1.0f)
        {
            mRain.reset();
            GetWeatherHost().SetIsRaining(false);
            mRainBlend = 0.0f;
        }
    }
    else if (previousRain != 0)
        mRainBlend = 1.0f;
    else
        mRainBlend = t;
    if (level)
        level->SetRainBlend(mRainBlend);
}

// Lets the step and the transition keep their age when the clock is set back: with the clock going
// from 1000 to 700, a step begun at 900 moves to 600 and is still 100 seconds old. Starts stop at
// 0, and 64 bits keep the subtraction from overflowing.
void WeatherManager::MoveStartsBack(int seconds)
{
    auto back = [seconds](GameTime& time) {
        const long long moved = static_cast<long long>(time.GetSeconds()) - seconds;
        time.SetSeconds(moved < 0 ? 0 : static_cast<int>(moved));
    };
    back(mStepStart);
    back(mTransitionStart);
}

// Makes the wind, lightning, earthquake, sun and moon timers due at once, so the next Update looks
// at them without delay; damage waits a full interval.
void WeatherManager::SetWaitTimes()
{
    mNextWindChange = mCurrentTime;
    mNextLightning = mCurrentTime;
    mNextEarthquake = mCurrentTime;
    mNextSunMoon = mCurrentTime;
    mNextMoonPhase = mCurrentTime;
    mNextDamage = mCurrentTime + kDamageInterval;
}

void WeatherManager::SetCurrentTime(const GameTime& time)
{
    if (time < mCurrentTime)
        MoveStartsBack(time.GetDeltaSeconds(mCurrentTime));
    mCurrentTime = time;
    SetWaitTimes();
}

// Returns the seconds spent in the current step, or 0 when its duration has run out. It moves on
// by one step at most and drops the time left over: 500 seconds into a step of 300, the next one
// begins at 0, not at 200.
int WeatherManager::AdvanceTime(const GameTime& now)
{
    const long long spent = static_cast<long long>(now.GetSeconds()) - mStepStart.GetSeconds();
    const int e = spent > 0 ? (spent > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(spent)) : 0;
    if (e < mCurStep.Duration())
        return e;
    if (mStepIndex + 1 < static_cast<int>(mCurRow.Steps().size()))
        SetWeatherState(mCurRowName, mStepIndex + 1, false);
    else
        ChooseNewWeatherState();
    mFlags &= ~kTransitionFinished;
    return 0;
}

// Draws n below the month's total and takes the first row whose running sum exceeds it: weights
// 10, 30 and 60 with n = 35 give sums 10 and 40, so the second row is entered. A total of 0
// returns early, which also keeps the modulo from dividing by 0. The state just ended can be drawn
// again.
void WeatherManager::ChooseNewWeatherState()
{
    if (!mpTables || !mStates)
        return;
    short year, month, day, hour, minute, second;
    mCurrentTime.GetTimeParts(year, month, day, hour, minute, second);
    const int m = ((month - 1) % 12 + 12) % 12;
    const int total = mMonthlyTotals[m];
    if (total <= 0)
        return;
    const int n = Rand() % total;
    long long sum = 0;
    for (unsigned i = 0; i < mStates.rowCount(); ++i)
    {
        const Weather::WeatherState row = mStates[i];
        if (row.Type() < 0 || row.Type() >= kStateCount)
            continue;
        const int weight = row.MonthlyWeights().VectorGetByIndex(m);
        sum += weight > 0 ? weight : 0;
        if (n < sum)
        {
            SetWeatherState(mStates.RowName(i), 0, false);
            return;
        }
    }
}

void WeatherManager::Update(const GameTime& now)
{
    if (IsSuspended())
        return;
    if (now < mCurrentTime)
    {
        const int back = now.GetDeltaSeconds(mCurrentTime);
        mCurrentTime = now;
        SetWaitTimes();
        MoveStartsBack(back);
    }
    else
        mCurrentTime = now;
    if (!mCurStep)
    {
        SetToDefaultWeather();
        if (!mCurStep)
            return;
    }
    const int e = AdvanceTime(now);
    // Read after AdvanceTime, which may have replaced mCurStep. A transition of 0 goes straight to
    // the final blend, so nothing is divided by 0.
    const int transition = mCurStep.Transition();
    if (e < transition)
        SetTransitionVariables(static_cast<float>(e) / static_cast<float>(transition));
    else if ((mFlags & kTransitionFinished) == 0)
    {
        SetTransitionVariables(1.0f);
        mFlags |= kTransitionFinished;
    }
    SetFrameEffectsTransitionVariables(now);
    if (mRain)
        mRain->Update();

    if (mCurStep.LightningInterval() > 0 && mCurStep.LightningChance() > 0.0f && now >= mNextLightning)
    {
        // The next try comes after a random part of the interval: 60 seconds with a draw of 0.25
        // gives 15. The timer restarts even when nothing strikes, and a strike also needs the rain
        // blend above 0.75.
        mNextLightning = now + static_cast<int>(static_cast<float>(mCurStep.LightningInterval()) * Effects::Rand2f());
        const float r2 = Effects::Rand2f();
        if (mRainBlend > 0.75f && r2 < mCurStep.LightningChance())
            TriggerLightningEffect();
    }
    if (mWindRow.ChangeInterval() > 0 && now >= mNextWindChange)
    {
        mNextWindChange = now + mWindRow.ChangeInterval();
        ChangeWind();
    }
    if ((mFlags & kWindyPlantsReady) != 0)
        StartWindyPlantAnimation();
    // A frame that has just entered a step has e = 0 and leaves the earthquake for later. The
    // level data are fetched again first, since the house may have changed.
    if (e > 0 && mLevelData && now >= mNextEarthquake)
    {
        mLevelData = FetchLevelData();
        if (mLevelData)
        {
            mNextEarthquake = now + mLevelData.EarthquakeInterval();
            if (Effects::Rand2f() < mLevelData.EarthquakeChance())
                TriggerEarthquakeEffect();
        }
    }
    if (now >= mNextDamage)
    {
        // A clock jump is made up for by one tick per whole interval overdue, and at least one:
        // 3.5 intervals past due runs 3 ticks.
        const long long late = (static_cast<long long>(now.GetSeconds()) - mNextDamage.GetSeconds()) / kDamageInterval;
        const long long ticks = late < 1 ? 1 : late;
        mNextDamage = now + kDamageInterval;
        WeatherHost& host = GetWeatherHost();
        if ((mLevelFlags & kLevelNoDamage) == 0 && host.HasSimulator() && host.HasCurrentHouse())
            for (long long i = 0; i < ticks; ++i)
                ApplyGlobalDamage();
    }
    if (now >= mNextSunMoon)
    {
        mNextSunMoon = now + kSunMoonInterval;
        UpdateSunMoon();
    }
}

// --- the sun and moon --------------------------------------------------------

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr int kMonths = 12;
constexpr int kDays = 28;

WorldLighting* CurrentWorldLighting()
{
    ERLevel* level = GetWeatherHost().GetLevel();
    return level ? level->GetWorldLighting() : nullptr;
}

int HoursToSeconds(float hours)
{
    const double seconds = static_cast<double>(hours) * 3600.0;
    // Written as a negated range so that NaN, which fails both comparisons, also gives 0. The
    // bounds keep the result within int; 6.5 hours become 23400.
    if (!(seconds > -2.0e9 && seconds < 2.0e9))
        return 0;
    return static_cast<int>(std::lround(seconds));
}

// The body's angles over the lot at the fraction f of its way from rise to
// set: straight up at the middle, on the horizon at both ends, turning half
// round at the middle.
void Arc(float f, float angleDegrees, float& zenith, float& azimuth)
{
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    zenith = kPi / 2.0f - kPi / 2.0f * std::sin(kPi * f);
    // The half turn comes at f = 0.5, where the zenith is 0 and the body has no sideways offset,
    // so the jump in azimuth does not move it.
    azimuth = angleDegrees * kPi / 180.0f + (f >= 0.5f ? kPi : 0.0f);
}

} // namespace

void WeatherManager::GetClock(short& hour, short& minute)
{
    short year, month, day, second;
    mCurrentTime.GetTimeParts(year, month, day, hour, minute, second);
}

// Turns the current time into a fraction of each body's way from rise to set, the fraction into
// angles, and the angles into a position over the grid. Without a lighting table, or on a level
// without sun and moon, nothing moves.
void WeatherManager::UpdateSunMoon()
{
    WeatherHost& host = GetWeatherHost();
    const Level::LightingSequence* sequence = host.GetCurrentHouseLightingSequence();
    if ((mLevelFlags & kLevelNoSunMoon) != 0 || !sequence || sequence->entries.empty())
        return;
    short year, month, day, hour, minute, second;
    mCurrentTime.GetTimeParts(year, month, day, hour, minute, second);
    const VECTOR<Level::MonthData> months = mWorldData ? mWorldData.Months() : VECTOR<Level::MonthData>();
    const VECTOR<Level::DayData> days = mWorldData ? mWorldData.Days() : VECTOR<Level::DayData>();
    // The calendar is read by month and by day of the month, and the month
    // after the last: shorter lists leave the sun and moon where they are.
    if (months.size() < kMonths || days.size() < kDays)
    {
        if (!mShortCalendarReported)
        {
            mShortCalendarReported = true;
            FaultPrintf("Weather: the world data has %u months and %u days, %d and %d are needed; the sun and moon "
                        "stay where they are\n",
                        months.size(), days.size(), kMonths, kDays);
        }
        return;
    }
    mMonth = static_cast<short>(month - 1);
    mDay = static_cast<short>(day - 1);
    mHour = static_cast<short>(hour - GameTime::GameStartHour);
    mMinute = static_cast<short>(minute - GameTime::GameStartMinute);
    mMonthRow = months.VectorGetByIndex(mMonth);
    mDayRow = days.VectorGetByIndex(mDay);

    // The table's rows hold one day; the game day's clock runs to 30.5.
    float clockHours =
        static_cast<float>(hour) + static_cast<float>(minute) / 60.0f + static_cast<float>(second) / 3600.0f;
    // Hours past midnight still belong to the same game day, so 25.5 has to become 1.5 before the
    // lookup.
    clockHours = std::fmod(clockHours, 24.0f);
    int prev = 0;
    int next = 0;
    sequence->GetIndices(clockHours, mSunriseHours, mSunsetHours, prev, next);
    const Level::LightingEntry& entry = sequence->entries[static_cast<std::size_t>(next)];

    if (mCurrentTime >= mNextMoonPhase)
    {
        mNextMoonPhase = mCurrentTime + SECONDS_BETWEEN_MOON_PHASE_UPDATE;
        mMoonDayRow = mDayRow;
        // The moon rises after today's sunset: the sun's data come first,
        // or the first moonrise after a load would follow a sunset of 0.
        CalculateSunData(year, month, day);
        CalculateMoonData(year, month, day);
    }
    // One of the two flags is set at a time, so the sun's data are worked out here once when the
    // table turns sunlit, and the moon's once when it turns dark.
    if ((entry.flags & Level::LightingEntry::kSunLit) != 0)
    {
        if ((mFlags & kSunCurrent) == 0)
        {
            CalculateSunData(year, month, day);
            mFlags = (mFlags | kSunCurrent) & ~kMoonCurrent;
        }
    }
    else if ((mFlags & kMoonCurrent) == 0)
    {
        CalculateMoonData(year, month, day);
        mFlags = (mFlags & ~kSunCurrent) | kMoonCurrent;
    }

    const double now = mCurrentTime.GetSeconds();
    // The set time must come after the rise, which keeps the division from meeting a span of 0;
    // otherwise the body keeps its last angles. Arc clamps the fraction, so a body that has set
    // rests on the horizon.
    if (mSunset > mSunrise)
        Arc(static_cast<float>((now - mSunrise.GetSeconds()) / (mSunset.GetSeconds() - mSunrise.GetSeconds())),
            mSunAngle, mSunZenith, mSunAzimuth);
    if (mMoonset > mMoonrise)
        Arc(static_cast<float>((now - mMoonrise.GetSeconds()) / (mMoonset.GetSeconds() - mMoonrise.GetSeconds())),
            mMoonAngle, mMoonZenith, mMoonAzimuth);

    int width = 0;
    int height = 0;
    host.GetWorldGridSize(width, height);
    const float cx = static_cast<float>(width + 1) / 2.0f;
    const float cy = static_cast<float>(height + 1) / 2.0f;
    const float heightOffset = mLevelData ? mLevelData.SunHeightOffset() : 0.0f;
    // The arc reaches 100 sideways and 50 up: on the horizon a body stands 100 from the grid's
    // centre, and overhead it stands at 50, each before the offsets.
    auto place = [&](float zenith, float azimuth, EVec3& position, EVec3& direction) {
        position = EVec3(cx + 100.0f * std::sin(zenith) * std::cos(azimuth),
                         cy + 100.0f * std::sin(zenith) * std::sin(azimuth), 50.0f * std::cos(zenith) + heightOffset) +
                   mSunMoonOffset;
        direction = -position;
        direction.Normalize();
    };
    place(mSunZenith, mSunAzimuth, mSunPosition, mSunDirection);
    place(mMoonZenith, mMoonAzimuth, mMoonPosition, mMoonDirection);

    if (WorldLighting* lighting = CurrentWorldLighting())
        lighting->GetLightGrid().SetOutdated(true);
}

// Blends this month's values into the next month's by the day: mDay 7 gives w = 21/28 = 0.75, so
// sunrises of 6 and 7 hours give 6.25. The last month blends into the first. UpdateSunMoon must
// have set mMonth and mDay for the same date.
void WeatherManager::CalculateSunData(short year, short month, short day)
{
    const VECTOR<Level::MonthData> months = mWorldData ? mWorldData.Months() : VECTOR<Level::MonthData>();
    if (months.size() < kMonths || mMonth < 0 || mMonth >= kMonths)
        return;
    const Level::MonthData thisMonth = months.VectorGetByIndex(mMonth);
    const Level::MonthData nextMonth = months.VectorGetByIndex((mMonth + 1) % kMonths);
    const float w = static_cast<float>(kDays - mDay) / static_cast<float>(kDays);
    mSunriseHours = w * thisMonth.Sunrise() + (1.0f - w) * nextMonth.Sunrise();
    mSunsetHours = w * thisMonth.Sunset() + (1.0f - w) * nextMonth.Sunset();
    mSunAngle = w * thisMonth.SunAngle() + (1.0f - w) * nextMonth.SunAngle();
    const Level::LightingSequence* sequence = GetWeatherHost().GetCurrentHouseLightingSequence();
    if (!sequence)
        return;
    const GameTime dayStart(year, month, day, GameTime::GameStartHour, GameTime::GameStartMinute, 0);
    mSunrise = dayStart + HoursToSeconds(mSunriseHours + sequence->GetSunriseEntryOffset());
    mSunset = dayStart + HoursToSeconds(mSunsetHours + sequence->GetSunsetEntryOffset());
    if (WorldLighting* lighting = CurrentWorldLighting())
        lighting->SetSunTimes(mSunriseHours, mSunsetHours);
}

// Uses mSunsetHours, so the sun's data must come first. When no phase update has chosen a day row
// yet, today's is taken and the phase timer started.
void WeatherManager::CalculateMoonData(short year, short month, short day)
{
    if (!mMoonDayRow)
    {
        mMoonDayRow = mDayRow;
        mNextMoonPhase = mCurrentTime + SECONDS_BETWEEN_MOON_PHASE_UPDATE;
    }
    const GameTime dayStart(year, month, day, GameTime::GameStartHour, GameTime::GameStartMinute, 0);
    mMoonrise = dayStart + HoursToSeconds(mMoonDayRow.MoonriseOffset() + mSunsetHours);
    mMoonset = mMoonrise + 12 * 3600;
    mMoonAngle = mMoonDayRow.MoonAngle();
}

void WeatherManager::Draw(ERC* rc)
{
    if (!rc || IsSuspended())
        return;
    if ((mLevelFlags & kLevelNoFog) == 0)
    {
        // The fog drawn comes from the time-of-day entry that SetFrameEffectsTransitionVariables
        // last wrote, not from mFogIntensity or mFogColour.
        rc->SetFogValues(mTimeOfDayEntry.fogIntensity, mTimeOfDayEntry.fogColour);
        rc->SetFogType(1, mTimeOfDayEntry.fogStart, mTimeOfDayEntry.fogEnd);
    }
    if (mRain && (mLevelFlags & kLevelNoRain) == 0)
        mRain->Draw(rc);
}

// --- time-of-day effects -----------------------------------------------------

unsigned int WeatherManager::TimeOfDaySeconds(const GameTime& time)
{
    short year, month, day, hour, minute, second;
    time.GetTimeParts(year, month, day, hour, minute, second);
    // The game day starts at 06:30; the curves are keyed from midnight.
    const int sinceDayStart = (hour - 6) * 3600 + (minute - 30) * 60 + second;
    // 23400 seconds are 06:30. At 07:00 the sum is 1800 + 23400 = 25200; at hour 25 it is 90000,
    // which wraps to 3600, or 01:00.
    const int t = (sinceDayStart + 23400) % 86400;
    return static_cast<unsigned int>(t < 0 ? t + 86400 : t);
}

// Follows the time-of-day curve of the current state's type. On a change of type it fades from the
// old curve's value at the start to the new curve's value at the planned end, then samples the new
// curve directly.
void WeatherManager::SetFrameEffectsTransitionVariables(const GameTime& now)
{
    const float t = static_cast<float>(TimeOfDaySeconds(now));
    const int s = GetWeatherState();
    auto sequence = [this](int type) -> const TimeOfDaySequence* {
        return type >= 0 && static_cast<std::size_t>(type) < mTimeOfDay.size()
                   ? &mTimeOfDay[static_cast<std::size_t>(type)]
                   : nullptr;
    };
    auto sample = [&sequence](int type, float at) {
        const TimeOfDaySequence* seq = sequence(type);
        return seq ? seq->Sample(at) : TimeOfDayEffectEntry();
    };
    if (mFollowedType != s)
    {
        if (!mCrossFade)
        {
            mCrossFade = true;
            mCrossFadeStart = t;
            mFadeFrom = sample(mFollowedType, mCrossFadeStart);
            mFadeTo = sample(s, mCrossFadeStart + STATE_TRANSITION_SECONDS);
        }
        const float d = t - mCrossFadeStart;
        if (d >= 0.0f && d < STATE_TRANSITION_SECONDS)
            mTimeOfDayEntry = TimeOfDayEffectEntry::Interpolate(mFadeFrom, mFadeTo, d / STATE_TRANSITION_SECONDS);
        else
        {
            // Ended, or the clock wrapped past midnight below the start.
            mCrossFade = false;
            mFollowedType = s;
        }
    }
    if (mFollowedType == s)
        mTimeOfDayEntry = sample(s, t);
    // Each path above writes the entry anew, so the offset is added once per call and does not
    // pile up.
    if (mLevelData)
        mTimeOfDayEntry.fogIntensity = Clamp01(mTimeOfDayEntry.fogIntensity + mLevelData.FogOffset());
    UpdateFrameEffects(mTimeOfDayEntry, true);
}

void WeatherManager::UpdateFrameEffects(const TimeOfDayEffectEntry& entry, bool force)
{
    FrameEffectsManager* effects = GetCameraDirector().GetFrameEffectsManager();
    Bloom* bloom = effects ? effects->GetBloom() : nullptr;
    if (!bloom || !force)
        return;
    BloomSettings settings;
    settings.frameAmp = entry.frameAmp;
    settings.bloomThreshold = entry.bloomThreshold;
    settings.bloomAmp = entry.bloomAmp;
    bloom->SetTargetSettings(settings);
    bloom->Enable(true);
}

void WeatherManager::PlayMidLotWeatherAnim(int type)
{
    ERLevel* level = GetWeatherHost().GetLevel();
    if (!level)
        return;
    // Stored only when a level exists, so a state entered without one leaves the type open for the
    // next SetWeatherState to try again.
    mMidLotType = type;
    mMidLotChanged = 0;
    if (type < 0 || type > 3)
        return;
    for (auto it = level->GetMidLotObjectListBegin(); it != level->GetMidLotObjectListEnd(); ++it)
    {
        MidLotObject* object = *it;
        const unsigned int model = object ? object->GetLowResModelId() : 0;
        if (model == 0)
            continue;
        const auto found = mMidLotAnims.find(model);
        if (found == mMidLotAnims.end())
            continue;
        if (const unsigned int anim = found->second.animIds[type]; anim != 0)
        {
            // Counted before SetAnimId, while the object still reports its old animation.
            mMidLotChanged += anim != object->GetAnimId() ? 1 : 0;
            object->SetAnimId(anim);
        }
    }
}

void WeatherManager::TriggerLightningEffect()
{
    if ((mLevelFlags & kLevelNoLightning) != 0)
        return;
    // A draw of 1500 gives a delay of 1100 and so the far thunder; below 1000 it is the near one.
    // A missing table or an empty list leaves the sound at 0, a silent strike.
    const int delay = Rand() % 2000 - 400;
    unsigned int sound = 0;
    if (mpTables && mSoundsTable)
    {
        const ERQRow found = mpTables->getRow(ERQTable<>(mSoundsTable), delay < 1000 ? "thunder-near" : "thunder-far");
        const VECTOR<unsigned int> sounds = Weather::WeatherSounds(found.Image(), found.Offset()).Sounds();
        if (sounds.size() > 0)
            sound = sounds[static_cast<unsigned>(Rand()) % sounds.size()];
    }
    GetWeatherHost().Lightning(sound, delay);
}

void WeatherManager::TriggerEarthquakeEffect()
{
    WeatherHost& host = GetWeatherHost();
    if ((mLevelFlags & kLevelNoEarthquakes) != 0 || !host.HasSimulator())
        return;
    host.SetEarthquakeFlag();
    const VECTOR<float> damage = mWorldData.EarthquakeDamage();
    for (unsigned t = 0; t < 3 && t < damage.size(); ++t)
        mDamage[t] += Effects::Rand2f() * damage[t];
    // Moves the damage timer, so what was just added is handed over after this delay instead of at
    // the regular tick.
    mNextDamage = mCurrentTime + mWorldData.DamageDelay();
    AddWeatherEvent(WeatherEvent{mCurrentTime.GetSeconds(), 2, 0, 0});
    // The quake's own entry has both levels at 0. This one puts the real levels back at the end of
    // the log, where AddPossibleWeatherEvent compares them, so the next step does not log a false
    // change.
    AddWeatherEvent(WeatherEvent{mCurrentTime.GetSeconds(), 0, static_cast<unsigned char>(mWindLevel),
                                 static_cast<unsigned char>(mRainLevel)});
}

float WeatherManager::DamageFactor(int type) const
{
    if (!mLevelData)
        return 1.0f;
    const VECTOR<float> factors = mLevelData.DamageFactors();
    return static_cast<unsigned>(type) < factors.size() ? factors[static_cast<unsigned>(type)] : 1.0f;
}

// Adds one tick of rain and wind damage and hands on whole points only, keeping the fraction: at
// 0.6 a tick, the second tick reaches 1.2, hands over 1 and keeps 0.2.
void WeatherManager::ApplyGlobalDamage()
{
    WeatherHost& host = GetWeatherHost();
    if ((mLevelFlags & kLevelNoDamage) != 0 || !host.HasSimulator() || !host.HasCurrentHouse())
        return;
    Weather::DamageEvent event;
    bool any = false;
    for (int t = 0; t < Weather::kDamageTypeCount; ++t)
    {
        // Type 3 builds up only between sunrise and sunset; outside those hours its accumulator
        // keeps its value.
        if (t == 3 && !(mCurrentTime >= mSunrise && mCurrentTime < mSunset))
            continue;
        const float factor = DamageFactor(t);
        mDamage[t] += factor * mRainRow.Damage().VectorGetByIndex(t);
        mDamage[t] += factor * mWindRow.Damage().VectorGetByIndex(t);
        if (mDamage[t] >= 1.0f)
        {
            // An amount beyond what the event holds stays behind for the
            // next tick.
            const float whole = std::floor(mDamage[t]);
            // 32767 is the largest short: an accumulator of 40000.5 hands over 32767 and keeps
            // 7233.5.
            const float handed = whole < 32767.0f ? whole : 32767.0f;
            event.amounts[t] = static_cast<short>(handed);
            mDamage[t] -= handed;
            any = true;
        }
    }
    if (any)
        host.ApplyGlobalDamage(event);
}

void WeatherManager::ResetDamageAccumulation()
{
    for (float& damage : mDamage)
        damage = 0.0f;
}

// The events form a ring: while there is room a new one goes behind the newest; once full it
// overwrites the oldest and the start moves on by one, which keeps the order from old to new.
void WeatherManager::AddWeatherEvent(const WeatherEvent& event)
{
    if (mEventCount < kMaxEvents)
    {
        mEvents[(mOldestEvent + mEventCount) % kMaxEvents] = event;
        ++mEventCount;
        return;
    }
    mEvents[mOldestEvent] = event;
    mOldestEvent = (mOldestEvent + 1) % kMaxEvents;
}

// Logs a change of wind or rain and returns whether it did. Kind 1 means that only the rain
// differs from the last event; kind 0 covers a change of wind and the first event of an empty log.
bool WeatherManager::AddPossibleWeatherEvent(GameTime time)
{
    const WeatherEvent* last = GetLastWeatherEvent();
    if (last && last->windLevel == static_cast<unsigned char>(mWindLevel) &&
        last->rainLevel == static_cast<unsigned char>(mRainLevel))
        return false;
    const short kind = last && last->windLevel == static_cast<unsigned char>(mWindLevel) ? 1 : 0;
    AddWeatherEvent(WeatherEvent{time.GetSeconds(), kind, static_cast<unsigned char>(mWindLevel),
                                 static_cast<unsigned char>(mRainLevel)});
    return true;
}

// Counts from the oldest event. The inner modulo brings i into range, with -1 becoming kMaxEvents
// - 1, but ignores mEventCount, so callers must keep i below that count to get a held event.
const WeatherManager::WeatherEvent& WeatherManager::GetWeatherEvent(int i) const
{
    return mEvents[(mOldestEvent + (i % kMaxEvents + kMaxEvents) % kMaxEvents) % kMaxEvents];
}

const WeatherManager::WeatherEvent* WeatherManager::GetLastWeatherEvent() const
{
    return mEventCount == 0 ? nullptr : &mEvents[(mOldestEvent + mEventCount - 1) % kMaxEvents];
}

void WeatherManager::ClearWeatherEvents()
{
    mOldestEvent = 0;
    mEventCount = 0;
}

void WeatherManager::DoStream(ReconBuffer* stream, int version)
{
    Weather::WeatherRecord record;
    if (!stream->IsReading())
    {
        // The zero records that fill the record up to its hundred go
        // before the held events, not after them: a load adds all hundred
        // in order, and with the padding last its newest event would be a
        // zero record, so that entering the current step again after the
        // load would log a change that never happened over the oldest real
        // event, and the game would not save as it was loaded.
        const int padding = kMaxEvents - mEventCount;
        for (int i = 0; i < mEventCount; ++i)
            record.events[padding + i] = GetWeatherEvent(i);
        record.stateType = mCurRow ? mCurRow.Type() : 0;
        record.stepIndex = mStepIndex;
        for (int t = 0; t < 4; ++t)
            record.accumulators[t] = mDamage[t];
        record.DoStream(stream, version);
        return;
    }
    record.DoStream(stream, version);
    // A refused record leaves the weather as it was.
    if (stream->Failed())
        return;
    ClearWeatherEvents();
    for (const WeatherEvent& event : record.events)
        AddWeatherEvent(event);
    // An older record restores the events alone; state, step and damage stay as they are.
    if (version < weatherformat::kStateVersion)
        return;
    for (unsigned i = 0; mpTables && i < mStates.rowCount(); ++i)
    {
        const Weather::WeatherState row = mStates[i];
        // Only the type is saved, so the first usable row of that type is taken, even if another
        // row of the same type was running. With no match the current row stays.
        if (row.Type() == record.stateType && IsUsableState(row))
        {
            mCurRow = row;
            mCurRowName = mStates.RowName(i);
            break;
        }
    }
    // Taken as it was read; SetWeatherState clamps it to the row's steps when the step is entered.
    mStepIndex = record.stepIndex;
    for (int t = 0; t < 4; ++t)
        mDamage[t] = record.accumulators[t];
}
