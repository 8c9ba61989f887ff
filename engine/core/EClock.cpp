/*
 * Holds the factors that turn timer ticks into units of time, and the system clock that
 * QTimer::RealTime reads in seconds. EClock leaves the work to the clock manager: while there is
 * none, Start does nothing and GetSec answers 0.
 */
#include "engine/core/EClock.h"

#include "platform/os/OS.h"

// Constant-initialised, so that a clock read from another static
// initialiser (the heap-full report can run before main) finds them set.
namespace
{
// A double, so that each quotient below is rounded to float just once.
constexpr double kFrequency = OS_TIMER_CLOCK;
}

std::uint64_t EClockMan::mnStopwatchFrequency = OS_TIMER_CLOCK;
std::uint64_t EClockMan::mnCPUFrequency = OS_TIMER_CLOCK;
// Ticks times a factor give the unit: at 1000 ticks a second, 500 ticks would be 500 * (1 / 1000)
// = 0.5 seconds.
float EClockMan::mfStopwatchCyclesToMinutesCoefficient = static_cast<float>((1.0 / 60.0) / kFrequency);
float EClockMan::mfStopwatchCyclesToSecondsCoefficient = static_cast<float>(1.0 / kFrequency);
float EClockMan::mfStopwatchCyclesToMillisecondsCoefficient = static_cast<float>(1000.0 / kFrequency);
float EClockMan::mfStopwatchCyclesToMicrosecondsCoefficient = static_cast<float>(1000000.0 / kFrequency);
float EClockMan::mfStopwatchCyclesToNanosecondsCoefficient = static_cast<float>(1000000000.0 / kFrequency);
float EClockMan::mfCPUCyclesToMinutesCoefficient = static_cast<float>((1.0 / 60.0) / kFrequency);
float EClockMan::mfCPUCyclesToSecondsCoefficient = static_cast<float>(1.0 / kFrequency);
float EClockMan::mfCPUCyclesToMillisecondsCoefficient = static_cast<float>(1000.0 / kFrequency);
float EClockMan::mfCPUCyclesToMicrosecondsCoefficient = static_cast<float>(1000000.0 / kFrequency);
float EClockMan::mfCPUCyclesToNanosecondsCoefficient = static_cast<float>(1000000000.0 / kFrequency);

EClock _sysclock;

void EClock::Start()
{
    if (_pClockMan)
        _pClockMan->Start(this);
}

float EClock::GetSec()
{
    return _pClockMan ? _pClockMan->GetSec(this) : 0.0f;
}

float QTimer::RealTime()
{
    return _sysclock.GetSec();
}
