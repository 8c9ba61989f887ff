// A house's day/night lighting table: rows of lighting values keyed by the
// hour of the day, ascending, some keyed relative to sunrise or sunset. The
// world lighting interpolates it by the clock; the interpolated result has
// the same form. The tables come from the "WORLD" database (table
// "LightingSequence", one row a sequence; layouts below).
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/EReadReason.h"
#include "foundation/math/EVector.h"

#include <vector>

namespace lightingformat
{

inline constexpr char kSequenceTable[] = "LightingSequence";
inline constexpr char kDefaultSequence[] = "Default";

struct LightingSequenceLayout
{
    static constexpr const char* kTable = kSequenceTable;
    static constexpr unsigned kSize = 4;
    enum : unsigned
    {
        kEntries = 0,
    };
};

// One row of a sequence; colours are lists of three floats.
struct LightingEntryLayout
{
    static constexpr const char* kRecord = "LightingEntry";
    static constexpr unsigned kSize = 76;
    enum : unsigned
    {
        kTime = 0,
        kFlags = 4,
        kAmbientColour = 8,
        kAmbientIntensity = 12,
        kAmbient2Colour = 16,
        kAmbient2Intensity = 20,
        kPointLightDimmer = 24,
        kSunElevation = 28,
        kSunAzimuth = 32,
        kSunColour = 36,
        kSunIntensity = 40,
        kMoonElevation = 44,
        kMoonAzimuth = 48,
        kMoonColour = 52,
        kMoonIntensity = 56,
        kSkyColour = 60,
        kSkyIntensity = 64,
        kSkyAmbientColour = 68,
        kSkyAmbientIntensity = 72,
    };
};

} // namespace lightingformat

namespace Level
{

struct LightingSkyLight
{
    EVec3 directionalColour{1.0f, 1.0f, 0.8f};
    float directionalIntensity = 1.0f;
    EVec3 ambientColour{0.7f, 0.7f, 1.0f};
    float ambientIntensity = 0.7f;
};

// The colours are held in the entry itself (the host has no need for the
// colour storage kept behind it).
struct LightingEntry
{
    enum : unsigned
    {
        kSunLit = 0x1,
        kSunriseRelative = 0x2,
        kSunsetRelative = 0x4,
    };

    float time = 0.0f;
    EVec3 ambientColour{1.0f, 1.0f, 0.75f};
    float ambientIntensity = 0.75f;
    float unused = 0.0f;
    EVec3 ambient2Colour{1.0f, 1.0f, 1.0f};
    float ambient2Intensity = 1.0f;
    EVec3 fixedDirections[2] = {{1.0f, 1.0f, -1.0f}, {-1.0f, -1.0f, 0.0f}};
    float fixedFactors[2] = {0.3f, 0.5f};
    EVec3 cloudColour{1.0f, 1.0f, 1.0f};
    float cloudIntensity = 1.0f;
    float pointLightDimmer = 0.0f;
    float sunElevation = 34.5f;
    float sunAzimuth = 17.3f;
    EVec3 sunColour{1.0f, 1.0f, 0.52f};
    float sunIntensity = 0.52f;
    float moonElevation = -47.2f;
    float moonAzimuth = 202.6f;
    EVec3 moonColour{0.71f, 0.81f, 1.0f};
    float moonIntensity = 0.21f;
    LightingSkyLight sky;
    float shadowElevation = 34.5f;
    float shadowAzimuth = 17.3f;
    float shadowAlpha = 0.08f;
    unsigned flags = 0;
};

// What the house presentation interpolates into.
using CreatedLightingEntry = LightingEntry;

struct LightingSequence
{
    std::vector<LightingEntry> entries;

    // The first entry whose time (plus the sunrise offset when it is keyed
    // to sunrise, else plus the sunset offset when keyed to sunset) is past
    // hours, and the one before it, both wrapping around the day.
    void GetIndices(float hours, float sunrise, float sunset, int& prev, int& next) const;
    // The hour offsets of the entries keyed to sunrise and to sunset: the
    // time of the first such entry, 0 without one.
    float GetSunriseEntryOffset() const;
    float GetSunsetEntryOffset() const;
};

// The row of the table "LightingSequence" by name. False, with the reason,
// when the table or the row is missing or a row is shorter than its layout;
// `out` is then unchanged.
bool ReadLightingSequence(const EQTableSet* tables, const char* rowName, LightingSequence& out, EReadReason& reason);

} // namespace Level
