// The readers of the weather's two data files: the time-of-day effects of
// each state from "WEATHER_BIN" and the mid-lot weather animations from
// "MIDLOTWEATHER_BIN" (formats in WeatherFormat.h).
#pragma once

#include "foundation/io/EReadReason.h"
#include "foundation/math/EVector.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Weather
{

// One time-of-day entry as the weather reads it: the time key (seconds
// since midnight), the bloom values and the fog.
struct TimeOfDayEffectEntry
{
    unsigned int time = 0;
    float frameAmp = 0.0f;
    float bloomThreshold = 0.0f;
    float bloomAmp = 0.0f;
    float fogIntensity = 0.0f;
    EVec4 fogColour{0.6f, 0.74f, 0.83f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 1250.0f;

    // Every value but the time from a towards b by f.
    static TimeOfDayEffectEntry Interpolate(const TimeOfDayEffectEntry& a, const TimeOfDayEffectEntry& b, float f);
};

// The fraction of t between t0 and t1 on a day's clock: a pair whose second
// time is not after the first spans midnight, and t1 (and t, when it lies
// after midnight) move a day on.
float wrapTimeAndCalcInterp(float& t0, float& t1, float& t);

// A state's entries in file order.
struct TimeOfDaySequence
{
    int type = 0;
    std::vector<TimeOfDayEffectEntry> entries;

    // The entries either side of t (seconds since midnight): next is the
    // first whose time is after t, previous the one before it, both turning
    // round the day. Both 0 for an empty sequence.
    void GetEntries(unsigned int t, int& previous, int& next) const;
    // The curve at t; an empty sequence gives the default entry.
    TimeOfDayEffectEntry Sample(float t) const;
};

// The animation of a mid-lot model in each state; 0 for none.
struct MidLotAnim
{
    unsigned int modelId = 0;
    unsigned int animIds[4] = {};
};

// The four blocks of "WEATHER_BIN", in file order. False, leaving `out` as
// it was and the numbers in `reason`, when the data holds fewer than four
// blocks or a block counts more entries than the bytes left hold.
bool ReadWeatherEffects(const unsigned char* data, std::size_t size, std::vector<TimeOfDaySequence>& out,
                        EReadReason& reason);
// What a missing or refused file gives: four states, one default entry each.
std::vector<TimeOfDaySequence> DefaultWeatherEffects();

// The lines of "MIDLOTWEATHER_BIN" into `out`, keyed by the resource id of
// the model name; the text ends at its first NUL or at `size`. A line of
// 1,024 characters or more is dropped and told to `dropped` (its number and
// length). Answers how many entries were added.
int ReadMidLotWeather(const char* text, std::size_t size, std::map<unsigned int, MidLotAnim>& out,
                      std::vector<std::string>* dropped);

} // namespace Weather
