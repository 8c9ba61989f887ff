// The graphics performance counter cycler: one counter of the graphics
// processor is sampled per frame, the next one each frame, for the
// renderer's statistics display.
#pragma once

#include <cstdint>

struct ENgcPerfStat
{
    std::uint32_t value;
    std::uint32_t total;
    std::uint32_t metric; // the first counter's selector
    char name[52];
};

inline constexpr int _ngcPerf0StatCount = 12;
extern ENgcPerfStat _ngcPerf0Stats[_ngcPerf0StatCount];
// Nothing in the program sets it; a debugger or test does.
extern bool _ngcPerfStatsEnabled;
extern int currentPerf0Stat;

class ENgcPerf
{
public:
    // Called by the renderer at the start of every frame.
    static void ClearMetrics();
};
