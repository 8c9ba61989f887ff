// Engine clocks: a clock is a stopwatch whose readings the clock manager
// takes from the console's time base.
#pragma once

#include <cstdint>

struct EClock
{
    std::int64_t mLastReading = 0; // time base at the last reading
    float mSeconds = 0.0f;         // accumulated since Start

    void Start();
    float GetSec();
};

class EClockMan
{
public:
    constexpr EClockMan() = default;
    virtual ~EClockMan() = default;
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Start(EClock* clock) = 0;
    virtual float GetSec(EClock* clock) = 0;

    static std::uint64_t mnStopwatchFrequency;
    static std::uint64_t mnCPUFrequency;
    static float mfStopwatchCyclesToMinutesCoefficient;
    static float mfStopwatchCyclesToSecondsCoefficient;
    static float mfStopwatchCyclesToMillisecondsCoefficient;
    static float mfStopwatchCyclesToMicrosecondsCoefficient;
    static float mfStopwatchCyclesToNanosecondsCoefficient;
    static float mfCPUCyclesToMinutesCoefficient;
    static float mfCPUCyclesToSecondsCoefficient;
    static float mfCPUCyclesToMillisecondsCoefficient;
    static float mfCPUCyclesToMicrosecondsCoefficient;
    static float mfCPUCyclesToNanosecondsCoefficient;
};

// The clock manager of the running engine; the console's is installed at
// start-up (static construction).
extern EClockMan* _pClockMan;
// The system clock, started once by the engine's Init.
extern EClock _sysclock;

// A real-time stopwatch in seconds.
class QTimer
{
public:
    static float RealTime();
    void Reset() { mStart = mLast = RealTime(); }
    void SetLastTime() { mLast = RealTime(); }
    float Time() const { return RealTime() - mStart; }
    float LastTime() const { return RealTime() - mLast; }

private:
    float mStart = 0.0f;
    float mLast = 0.0f;
};
