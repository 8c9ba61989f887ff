#include "platform/os/OSInternal.h"

namespace
{

using Steady = std::chrono::steady_clock;

OSTime NanosecondsToTicks(std::int64_t ns)
{
    constexpr std::int64_t kNsPerSecond = 1000000000;
    return (ns / kNsPerSecond) * OS_TIMER_CLOCK + (ns % kNsPerSecond) * OS_TIMER_CLOCK / kNsPerSecond;
}

std::int64_t TicksToNanoseconds(OSTime ticks)
{
    constexpr std::int64_t kNsPerSecond = 1000000000;
    return (ticks / OS_TIMER_CLOCK) * kNsPerSecond + (ticks % OS_TIMER_CLOCK) * kNsPerSecond / OS_TIMER_CLOCK;
}

// The time base is monotonic (it must never step backwards under a running
// game) but starts at the calendar time, so that calendar conversions agree
// with the host clock at start-up.
struct TimeBase
{
    Steady::time_point origin;
    OSTime originTicks;

    TimeBase() : origin(Steady::now())
    {
        using namespace std::chrono;
        // 2000-01-01 00:00:00 UTC in seconds since the Unix epoch.
        constexpr std::int64_t kEpoch2000 = 946684800;
        auto sinceUnix = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
        originTicks = NanosecondsToTicks(sinceUnix - kEpoch2000 * 1000000000LL);
    }
};

const TimeBase& Base()
{
    static const TimeBase base;
    return base;
}

} // namespace

OSTime OSGetTime()
{
    const TimeBase& base = Base();
    auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - base.origin).count();
    return base.originTicks + NanosecondsToTicks(elapsed);
}

OSTick OSGetTick()
{
    return static_cast<OSTick>(OSGetTime());
}

namespace os_detail
{

std::chrono::steady_clock::time_point TimeToSteady(OSTime time)
{
    const TimeBase& base = Base();
    return base.origin + std::chrono::nanoseconds(TicksToNanoseconds(time - base.originTicks));
}

} // namespace os_detail
