// Views of the weather's rows in the "WORLD" tables (layouts in
// WeatherFormat.h). Reads outside a row's image answer 0, as every view of
// the named tables does; list fields answer 0 past their count.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "level/weather/WeatherFormat.h"

namespace Weather
{

// One step of a state.
class WeatherSequence : public ERQRow
{
public:
    using L = weatherformat::WeatherSequenceLayout;
    // There is no table name beside the size because steps are not looked up by table; they are
    // reached through the list in their state's row.
    static constexpr unsigned kSize = L::kSize;
    using ERQRow::ERQRow;
    int Duration() const { return I32(L::kDuration); }
    int Transition() const { return I32(L::kTransition); }
    // The wind, rain and fog levels are numbers that pick a row of their own tables, not
    // strengths, and they come back as stored, without a range check.
    int WindLevel() const { return I32(L::kWindLevel); }
    int RainLevel() const { return I32(L::kRainLevel); }
    int LightningInterval() const { return I32(L::kLightningInterval); }
    float LightningChance() const { return F32(L::kLightningChance); }
    float Gloom() const { return F32(L::kGloom); }
    int CloudLevel() const { return I32(L::kCloudLevel); }
    int FogLevel() const { return I32(L::kFogLevel); }
};

class WeatherState : public ERQRow
{
public:
    using L = weatherformat::WeatherStateLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    VECTOR<WeatherSequence> Steps() const { return VECTOR<WeatherSequence>(*this, L::kSteps); }
    // One weight for each month, counted from 0. A list of ten answers 0 for months 10 and 11,
    // which gives the state no share of the draw there.
    VECTOR<int> MonthlyWeights() const { return VECTOR<int>(*this, L::kMonthlyWeights); }
    // A view with no row behind it also answers 0, the same number as kClear, so the type alone
    // does not tell a missing row from clear weather.
    int Type() const { return I32(L::kType); }
};

class WindLevelRef : public ERQRow
{
public:
    using L = weatherformat::WindLevelLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    int ChangeInterval() const { return I32(L::kChangeInterval); }
    // Nothing here orders the two speeds or keeps them apart; whoever picks a speed between them
    // has to allow for equal values, and for 0 and 0 from an empty view.
    float MinSpeed() const { return F32(L::kMinSpeed); }
    float MaxSpeed() const { return F32(L::kMaxSpeed); }
    float SpeedVariation() const { return F32(L::kSpeedVariation); }
    float DirectionVariation() const { return F32(L::kDirectionVariation); }
    VECTOR<float> Damage() const { return VECTOR<float>(*this, L::kDamage); }
    unsigned PlantAnimation() const { return U32(L::kPlantAnimation); }
};

class RainLevelRef : public ERQRow
{
public:
    using L = weatherformat::RainLevelLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    // Indexed by damage type like the wind's list, so a type past the end of a short list adds
    // nothing.
    VECTOR<float> Damage() const { return VECTOR<float>(*this, L::kDamage); }
    unsigned Animation() const { return U32(L::kAnimation); }
};

class FogLevelRef : public ERQRow
{
public:
    using L = weatherformat::FogLevelLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    float Intensity() const { return F32(L::kIntensity); }
    // The count is not checked here: a list holding only 0.5 and 0.25 gives 0 for its third
    // component.
    VECTOR<float> Colour() const { return VECTOR<float>(*this, L::kColour); }
};

class WeatherSounds : public ERQRow
{
public:
    using L = weatherformat::WeatherSoundsLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    VECTOR<unsigned int> Sounds() const { return VECTOR<unsigned int>(*this, L::kSounds); }
};

} // namespace Weather

namespace Level
{

class LevelData : public ERQRow
{
public:
    using L = weatherformat::LevelDataLayout;
    static constexpr unsigned kSize = L::kSize;
    using ERQRow::ERQRow;
    // A mask tested against the manager's level flags: 0x30, for example, is 0x10 and 0x20
    // together and turns off both rain and lightning. An empty view gives 0, which forbids
    // nothing.
    unsigned WeatherFlags() const { return U32(L::kWeatherFlags); }
    int EarthquakeInterval() const { return I32(L::kEarthquakeInterval); }
    float EarthquakeChance() const { return F32(L::kEarthquakeChance); }
    // These are multipliers, so the 0 answered past the end would cancel the damage altogether;
    // check the count first and use 1.0 where an entry is missing.
    VECTOR<float> DamageFactors() const { return VECTOR<float>(*this, L::kDamageFactors); }
    float SunHeightOffset() const { return F32(L::kSunHeightOffset); }
    float FogOffset() const { return F32(L::kFogOffset); }
    VECTOR<float> FogColourOffset() const { return VECTOR<float>(*this, L::kFogColourOffset); }
};

// Reached through the world row's month list, by a month counted from 0. An empty view puts
// sunrise and sunset both at 0.
class MonthData : public ERQRow
{
public:
    using L = weatherformat::MonthDataLayout;
    static constexpr unsigned kSize = L::kSize;
    using ERQRow::ERQRow;
    float Sunrise() const { return F32(L::kSunrise); }
    float Sunset() const { return F32(L::kSunset); }
    float SunAngle() const { return F32(L::kSunAngle); }
};

// Reached through the world row's day list. The manager keeps two of these, one for the day and
// one for the moon, and they need not be the same row.
class DayData : public ERQRow
{
public:
    using L = weatherformat::DayDataLayout;
    static constexpr unsigned kSize = L::kSize;
    using ERQRow::ERQRow;
    float MoonriseOffset() const { return F32(L::kMoonriseOffset); }
    float MoonAngle() const { return F32(L::kMoonAngle); }
    int MoonPhase() const { return I32(L::kMoonPhase); }
};

class WorldData : public ERQRow
{
public:
    using L = weatherformat::WorldDataLayout;
    static constexpr unsigned kSize = L::kSize;
    static constexpr const char* kTableName = L::kTable;
    using ERQRow::ERQRow;
    // The way to every level row: an empty world row yields an empty list, and with it no level
    // flags and no earthquakes.
    VECTOR<LevelData> Levels() const { return VECTOR<LevelData>(*this, L::kLevels); }
    VECTOR<float> EarthquakeDamage() const { return VECTOR<float>(*this, L::kEarthquakeDamage); }
    int DamageDelay() const { return I32(L::kDamageDelay); }
    // Both rain resources are read unsigned, so a value with its top bit set does not turn
    // negative.
    unsigned RainModel() const { return U32(L::kRainModel); }
    unsigned RainSkeleton() const { return U32(L::kRainSkeleton); }
    VECTOR<MonthData> Months() const { return VECTOR<MonthData>(*this, L::kMonths); }
    VECTOR<DayData> Days() const { return VECTOR<DayData>(*this, L::kDays); }
};

} // namespace Level
