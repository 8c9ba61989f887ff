#include "platform/os/OSInternal.h"

#include <atomic>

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

// What a virtual time base left ahead of the real one when it was switched
// off.
std::atomic<OSTime> sVirtualOffset{0};

// A virtual time base stands still between the steps the host gives it, so
// that a scripted run's frames see the same times however fast the host is.
std::atomic<bool> sVirtual{false};
std::atomic<OSTime> sVirtualNow{0};
// When the virtual time base last moved, on the host clock.
std::atomic<Steady::rep> sVirtualSteppedAt{0};

} // namespace

void OSHostSetVirtualTime(bool on)
{
    if (on && !sVirtual.load())
    {
        sVirtualNow.store(OSGetTime());
        sVirtualSteppedAt.store(Steady::now().time_since_epoch().count());
        sVirtual.store(true);
    }
    else if (!on && sVirtual.load())
    {
        // Real time goes on from where the virtual one stood, never back.
        const TimeBase& base = Base();
        auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - base.origin).count();
        OSTime real = base.originTicks + NanosecondsToTicks(elapsed);
        sVirtualOffset.store(sVirtualNow.load() > real ? sVirtualNow.load() - real : 0);
        sVirtual.store(false);
    }
}

bool OSHostIsVirtualTime()
{
    return sVirtual.load();
}

void OSHostAdvanceTime(OSTime ticks)
{
    if (!sVirtual.load() || ticks <= 0)
        return;
    sVirtualNow.fetch_add(ticks);
    sVirtualSteppedAt.store(Steady::now().time_since_epoch().count());
    os_detail::WakeAlarms();
}

OSTime OSGetTime()
{
    if (sVirtual.load())
        return sVirtualNow.load();
    const TimeBase& base = Base();
    auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - base.origin).count();
    return base.originTicks + NanosecondsToTicks(elapsed) + sVirtualOffset.load();
}

OSTick OSGetTick()
{
    return static_cast<OSTick>(OSGetTime());
}

namespace os_detail
{

OSTime AlarmNow()
{
    if (!sVirtual.load())
        return OSGetTime();
    // A wait the game times by an alarm (a sleep) ends on the host clock
    // even while no frame moves the virtual time base.
    const auto since = Steady::now().time_since_epoch() - Steady::duration(sVirtualSteppedAt.load());
    return sVirtualNow.load() + NanosecondsToTicks(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

std::chrono::steady_clock::time_point TimeToSteady(OSTime time)
{
    // A virtual time's waits last as long as they would on the host clock,
    // from now.
    if (sVirtual.load())
        return Steady::now() + std::chrono::nanoseconds(TicksToNanoseconds(time - AlarmNow()));
    const TimeBase& base = Base();
    return base.origin + std::chrono::nanoseconds(TicksToNanoseconds(time - base.originTicks - sVirtualOffset.load()));
}

} // namespace os_detail
