// The weather's data files and tables. "WEATHER_BIN" is written from a
// description and compiled from a text of four blocks, one a state in type
// order, each of entries by time of day with named values:
//
//   state clear            starts a block: clear, hurricane, rainy, stormy
//   at 06:30               starts an entry at that time of day (HH:MM or
//                          HH:MM:SS; the key counts seconds since midnight)
//   fogIntensity 0.2       one of the entry's named values (WeatherFormat.h
//   fogColour 0.6 0.7 0.8  names them); values not given are 0
//
// '#' starts a comment; an entry's times must rise within its block.
// "MIDLOTWEATHER_BIN" is its text with a closing NUL. The tables source
// writes the weather's "WORLD" tables for the table compiler, every field at
// the offset of the game's row layouts.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavsdisc
{

struct WeatherEffectsDesc
{
    using Entry = std::array<std::uint32_t, 45>;
    struct Block
    {
        int type = 0;
        std::vector<Entry> entries;
    };
    std::vector<Block> blocks;
};

// A blank entry at a time of day (seconds since midnight) with the fog and
// bloom values set; the lighting values 0.
WeatherEffectsDesc::Entry WeatherEntry(std::uint32_t time, float fogIntensity, float fogStart, float fogEnd,
                                       float bloomAmp, float bloomThreshold, float frameAmp);
bool CompileWeatherEffectsText(const std::string& text, WeatherEffectsDesc& desc, std::string& error);
// The blocks as they stand (a test's malformed file too): no check.
Bytes WriteWeatherEffects(const WeatherEffectsDesc& desc);
// The text as "MIDLOTWEATHER_BIN" holds it.
Bytes WriteMidLotWeather(const std::string& text);
// The file as text in the compiler's form, every value named.
std::string DescribeWeatherEffects(const unsigned char* data, std::size_t size);

struct WeatherStepSource
{
    int duration = 0;
    int transition = 0;
    int wind = 0;
    int rain = 0;
    int lightningInterval = 0;
    float lightningChance = 0.0f;
    float gloom = 0.0f;
    int cloud = 0;
    int fog = 0;
};

struct WeatherStateSource
{
    std::string name;
    int type = 0;
    std::vector<WeatherStepSource> steps;
    std::vector<int> weights;
};

struct WeatherLevelSource
{
    unsigned flags = 0;
    int earthquakeInterval = 0;
    float earthquakeChance = 0.0f;
    std::vector<float> damageFactors;
    float sunHeightOffset = 0.0f;
    float fogOffset = 0.0f;
    std::vector<float> fogColourOffset;
};

struct WeatherTablesSource
{
    std::vector<WeatherStateSource> states;
    // Rows "Calm" to "VeryHeavy": change interval, speeds, variations,
    // damage by type and the plant animation.
    struct Wind
    {
        int changeInterval = 0;
        float minSpeed = 0.0f;
        float maxSpeed = 0.0f;
        float speedVariation = 0.0f;
        float directionVariation = 0.0f;
        std::vector<float> damage;
        unsigned plantAnimation = 0;
    };
    std::vector<Wind> wind;
    // Rows "None" to "VeryHeavy".
    struct Rain
    {
        std::vector<float> damage;
        unsigned animation = 0;
    };
    std::vector<Rain> rain;
    // Rows "None" to "Heavy".
    struct Fog
    {
        float intensity = 0.0f;
        std::vector<float> colour;
    };
    std::vector<Fog> fog;
    std::vector<unsigned> thunderNear;
    std::vector<unsigned> thunderFar;
    // The one "WorldData" row, when `world` is set.
    bool world = true;
    std::vector<WeatherLevelSource> levels;
    std::vector<float> earthquakeDamage;
    int damageDelay = 0;
    unsigned rainModel = 0;
    unsigned rainSkeleton = 0;
    // The calendar of the sun and moon, hours from the game day's 06:30.
    struct Month
    {
        float sunrise = 0.0f;
        float sunset = 0.0f;
        float sunAngle = 0.0f;
    };
    std::vector<Month> months;
    struct Day
    {
        float moonriseOffset = 0.0f;
        float moonAngle = 0.0f;
        int moonPhase = 0;
    };
    std::vector<Day> days;
};

// A whole compiler source holding the weather tables.
std::string WeatherTablesJson(const WeatherTablesSource& source);

} // namespace tavsdisc
