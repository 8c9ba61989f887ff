// The weather's outside data, defined once for the game's readers, the disc
// builder's writers and the dumper: the time-of-day file "WEATHER_BIN", the
// mid-lot animation text "MIDLOTWEATHER_BIN", the row layouts of the
// weather tables of the "WORLD" database and the weather's saved record.
#pragma once

namespace weatherformat
{

// "WEATHER_BIN": little-endian 32-bit words, no header, four blocks of
// (state type, entry count N, N entries of kEntryWords words).
inline constexpr char kEffectsName[] = "WEATHER_BIN";
inline constexpr int kBlockCount = 4;
inline constexpr unsigned kBlockHeadWords = 2;
inline constexpr unsigned kEntryWords = 45;
inline constexpr unsigned kEntryBytes = kEntryWords * 4;

// Word indices of one entry. The time key counts seconds since midnight.
enum EntryWord : unsigned
{
    kTime = 0,
    kSunElevation = 1,
    kSunAzimuth = 2,
    kSunColour = 3,
    kSunIntensity = 6,
    kMoonElevation = 7,
    kMoonAzimuth = 8,
    kMoonColour = 9,
    kMoonIntensity = 12,
    kAmbientColour = 13,
    kAmbientIntensity = 16,
    kAmbient2Colour = 17,
    kAmbient2Intensity = 20,
    kCloudColour = 21,
    kCloudIntensity = 24,
    kSkyColour = 25,
    kSkyIntensity = 28,
    kSkyAmbientColour = 29,
    kSkyAmbientIntensity = 32,
    kShadowElevation = 33,
    kShadowAzimuth = 34,
    kLightingLast = 35,
    kFogIntensity = 36,
    kFogColour = 37,
    kFogStart = 40,
    kFogEnd = 41,
    kBloomAmp = 42,
    kBloomThreshold = 43,
    kFrameAmp = 44,
};

// The named values of an entry as the text source and the dumper spell
// them: the first word and how many words follow.
struct EntryValue
{
    const char* name;
    unsigned word;
    unsigned count;
};
inline constexpr EntryValue kEntryValues[] = {
    {"sunElevation", kSunElevation, 1},
    {"sunAzimuth", kSunAzimuth, 1},
    {"sunColour", kSunColour, 3},
    {"sunIntensity", kSunIntensity, 1},
    {"moonElevation", kMoonElevation, 1},
    {"moonAzimuth", kMoonAzimuth, 1},
    {"moonColour", kMoonColour, 3},
    {"moonIntensity", kMoonIntensity, 1},
    {"ambientColour", kAmbientColour, 3},
    {"ambientIntensity", kAmbientIntensity, 1},
    {"ambient2Colour", kAmbient2Colour, 3},
    {"ambient2Intensity", kAmbient2Intensity, 1},
    {"cloudColour", kCloudColour, 3},
    {"cloudIntensity", kCloudIntensity, 1},
    {"skyColour", kSkyColour, 3},
    {"skyIntensity", kSkyIntensity, 1},
    {"skyAmbientColour", kSkyAmbientColour, 3},
    {"skyAmbientIntensity", kSkyAmbientIntensity, 1},
    {"shadowElevation", kShadowElevation, 1},
    {"shadowAzimuth", kShadowAzimuth, 1},
    {"lightingLast", kLightingLast, 1},
    {"fogIntensity", kFogIntensity, 1},
    {"fogColour", kFogColour, 3},
    {"fogStart", kFogStart, 1},
    {"fogEnd", kFogEnd, 1},
    {"bloomAmp", kBloomAmp, 1},
    {"bloomThreshold", kBloomThreshold, 1},
    {"frameAmp", kFrameAmp, 1},
};

// "MIDLOTWEATHER_BIN": NUL-terminated text, lines of "model;clear;hurricane;
// rainy;stormy". A line this long or longer is dropped.
inline constexpr char kMidLotName[] = "MIDLOTWEATHER_BIN";
inline constexpr unsigned kMaxLineLength = 1024;
inline constexpr int kMidLotFields = 5;

// The tables of the "WORLD" database, rows big-endian; byte offsets.
inline constexpr char kDatabase[] = "WORLD";

struct WeatherSequenceLayout
{
    static constexpr const char* kRecord = "WeatherSequence";
    static constexpr unsigned kSize = 36;
    enum : unsigned
    {
        kDuration = 0,
        kTransition = 4,
        kWindLevel = 8,
        kRainLevel = 12,
        kLightningInterval = 16,
        kLightningChance = 20,
        kGloom = 24,
        kCloudLevel = 28,
        kFogLevel = 32,
    };
};

struct WeatherStateLayout
{
    static constexpr const char* kTable = "WeatherState";
    static constexpr unsigned kSize = 12;
    enum : unsigned
    {
        kSteps = 0,
        kMonthlyWeights = 4,
        kType = 8,
    };
};

struct WindLevelLayout
{
    static constexpr const char* kTable = "WindLevelRef";
    static constexpr unsigned kSize = 28;
    enum : unsigned
    {
        kChangeInterval = 0,
        kMinSpeed = 4,
        kMaxSpeed = 8,
        kSpeedVariation = 12,
        kDirectionVariation = 16,
        kDamage = 20,
        kPlantAnimation = 24,
    };
};

struct RainLevelLayout
{
    static constexpr const char* kTable = "RainLevelRef";
    static constexpr unsigned kSize = 8;
    enum : unsigned
    {
        kDamage = 0,
        kAnimation = 4,
    };
};

struct FogLevelLayout
{
    static constexpr const char* kTable = "FogLevelRef";
    static constexpr unsigned kSize = 8;
    enum : unsigned
    {
        kIntensity = 0,
        kColour = 4,
    };
};

struct WeatherSoundsLayout
{
    static constexpr const char* kTable = "WeatherSounds";
    static constexpr unsigned kSize = 4;
    enum : unsigned
    {
        kSounds = 0,
    };
};

struct LevelDataLayout
{
    static constexpr const char* kRecord = "LevelData";
    static constexpr unsigned kSize = 28;
    enum : unsigned
    {
        kWeatherFlags = 0,
        kEarthquakeInterval = 4,
        kEarthquakeChance = 8,
        kDamageFactors = 12,
        kSunHeightOffset = 16,
        kFogOffset = 20,
        kFogColourOffset = 24,
    };
};

struct MonthDataLayout
{
    static constexpr const char* kRecord = "MonthData";
    static constexpr unsigned kSize = 12;
    enum : unsigned
    {
        kSunrise = 0,
        kSunset = 4,
        kSunAngle = 8,
    };
};

struct DayDataLayout
{
    static constexpr const char* kRecord = "DayData";
    static constexpr unsigned kSize = 20;
    enum : unsigned
    {
        kMoonriseOffset = 0,
        kMoonAngle = 4,
        kOther1 = 8,
        kOther2 = 12,
        kMoonPhase = 16,
    };
};

struct WorldDataLayout
{
    static constexpr const char* kTable = "WorldData";
    static constexpr unsigned kSize = 28;
    enum : unsigned
    {
        kLevels = 0,
        kEarthquakeDamage = 4,
        kDamageDelay = 8,
        kRainModel = 12,
        kRainSkeleton = 16,
        kMonths = 20,
        kDays = 24,
    };
};

// The saved record inside the town record: kEventCount events of
// kEventSize bytes (time, kind, wind level, rain level), oldest first with
// zero records filling the front, then from
// kStateVersion on the state type, the step index and four damage
// accumulators (the float's bits), each 32-bit.
inline constexpr int kFirstVersion = 126;
inline constexpr int kStateVersion = 130;
inline constexpr int kEventCount = 100;
inline constexpr int kEventSize = 8;
inline constexpr int kStateSize = 4 + 4 + 16;

} // namespace weatherformat
