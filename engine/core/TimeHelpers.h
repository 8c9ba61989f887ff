// Time for the game's GUIDs, the ambient music and the start-up timing: a
// millisecond clock and a high-resolution counter on one engine clock that
// the first of them starts, and the calendar time packed into 32 bits.
#pragma once

#include "engine/core/EClock.h"

struct OSCalendarTime;

// The helpers' clock, and whether it was started.
extern EClock _clock;
extern bool _bInitialized;

// Starts the clock unless it runs.
void InitPerformanceCounter();
// Milliseconds since the clock started; a call that finds it stopped
// starts it and answers 0.
int timeGetTime();
// The counter runs at this many counts a second.
inline constexpr double kPerformanceCounterRate = 16141.872;
// Counts since the clock started; 0 while it has not.
void QueryPerformanceCounter(long long* counter);
// The clock stops; the next of the calls above starts it again (an engine
// that starts once more in the same process).
void ShutdownPerformanceCounter();

// Bits 26-31 the year's low six bits, 22-25 the month (0-11), 17-21 the day
// of the month, 0-16 the second of the day.
unsigned int PackTimeDate(const OSCalendarTime& calendar);
// The calendar time now, packed.
unsigned int GetTimeDate();
