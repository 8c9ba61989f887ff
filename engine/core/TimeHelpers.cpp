/*
 * Serves elapsed time from one shared clock and packs calendar time into 32 bits.
 */
#include "engine/core/TimeHelpers.h"

#include "platform/os/OS.h"

EClock _clock;
bool _bInitialized = false;

void InitPerformanceCounter()
{
    if (_bInitialized)
        return;
    _clock.Start();
    _bInitialized = true;
}

int timeGetTime()
{
    if (!_bInitialized)
    {
        // The call that starts the clock has no elapsed time to report yet.
        InitPerformanceCounter();
        return 0;
    }
    return static_cast<int>(static_cast<double>(_clock.GetSec()) * 1000.0);
}

void QueryPerformanceCounter(long long* counter)
{
    if (!counter)
        return;
    // Unlike timeGetTime, this leaves a stopped clock stopped.
    if (!_bInitialized)
    {
        *counter = 0;
        return;
    }
    const double counts = static_cast<double>(_clock.GetSec()) * kPerformanceCounterRate;
    *counter = static_cast<long long>(static_cast<unsigned long long>(counts));
}

void ShutdownPerformanceCounter()
{
    _clock = EClock();
    _bInitialized = false;
}

unsigned int PackTimeDate(const OSCalendarTime& calendar)
{
    const auto field = [](std::int32_t value, unsigned int bits, unsigned int shift) {
        // The mask keeps an oversized value out of its neighbours: the year 2004 is stored as 20,
        // its low six bits.
        return (static_cast<unsigned int>(value) & ((1u << bits) - 1u)) << shift;
    };
    // The largest second of a day, 86399, fits in 17 bits, which hold up to 131071.
    const std::int32_t second = calendar.hour * 3600 + calendar.minute * 60 + calendar.second;
    return field(calendar.year, 6, 26) | field(calendar.month, 4, 22) | field(calendar.dayOfMonth, 5, 17) |
           field(second, 17, 0);
}

unsigned int GetTimeDate()
{
    OSCalendarTime calendar{};
    OSTicksToCalendarTime(OSGetTime(), &calendar);
    return PackTimeDate(calendar);
}
