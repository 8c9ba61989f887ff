#include "platform/os/OSHostParallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

namespace
{

// Enough to spread a load's image work without taking the cores the
// rasteriser and the game's own threads run on.
constexpr int kMostWays = 4;

int Cores()
{
    static const int cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof(set), &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
    }();
    return cores;
}

} // namespace

int OSHostParallelWays(int count, int leastEach)
{
    if (count <= 0)
        return 0;
    const int byWork = count / std::max(1, leastEach);
    return std::clamp(std::min(byWork, std::min(Cores(), kMostWays)), 1, kMostWays);
}

void OSHostParallelFor(int count, int leastEach, const std::function<void(int first, int last)>& part)
{
    const int ways = OSHostParallelWays(count, leastEach);
    if (ways <= 1)
    {
        if (count > 0)
            part(0, count);
        return;
    }
    auto bound = [&](int way) { return static_cast<int>(static_cast<long long>(count) * way / ways); };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(ways - 1));
    // A busy host can refuse a thread; the ranges it would have run are done
    // here instead, and the threads already started are still joined (a
    // joinable thread destroyed would end the process).
    int started = 1;
    try
    {
        for (; started < ways; ++started)
            helpers.emplace_back([&part, first = bound(started), last = bound(started + 1)] { part(first, last); });
    }
    catch (const std::system_error&)
    {
    }
    part(0, bound(1));
    if (started < ways)
        part(bound(started), count);
    for (std::thread& helper : helpers)
        helper.join();
}
