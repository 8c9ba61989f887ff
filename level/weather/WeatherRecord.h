// The weather's saved record inside the town record (layout in
// WeatherFormat.h): one routine reads, writes and sizes it, for the
// manager, for a reader outside a game that has to pass over its bytes, and
// for the dumper.
#pragma once

#include "level/weather/WeatherFormat.h"

class ReconBuffer;

namespace Weather
{

// One event of the history: 0 a weather change whose wind level differs
// from the event before (or the first), 1 one with the same wind level,
// 2 an earthquake.
struct WeatherEvent
{
    int time = 0;
    short kind = 0;
    unsigned char windLevel = 0;
    unsigned char rainLevel = 0;
};

struct WeatherRecord
{
    // Oldest first, the zero records that fill it up before the events; a
    // record always holds all of them.
    WeatherEvent events[weatherformat::kEventCount] = {};
    int stateType = 0;
    int stepIndex = 0;
    float accumulators[4] = {};

    // Reading refuses an accumulator that is not a finite number: handed
    // out by the hour it would never run down.
    void DoStream(ReconBuffer* stream, int version);
    // The bytes the record takes at that version.
    static int Size(int version);
};

} // namespace Weather
