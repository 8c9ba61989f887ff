#include "platform/os/OSHostParallel.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{

// Every item is run exactly once, in ranges no smaller than asked for
// (but for a count smaller than that), whatever the way it is shared out.
TEST(OSHostParallel, EveryItemIsRunOnceInRangesOfAtLeastTheLeastAsked)
{
    struct Row
    {
        int count;
        int leastEach;
    };
    const Row rows[] = {{0, 8}, {1, 8}, {7, 8}, {16, 8}, {33, 8}, {1000, 1}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.count) + " items, at least " + std::to_string(row.leastEach));
        std::mutex mutex;
        std::vector<int> runs(static_cast<std::size_t>(row.count), 0);
        int ranges = 0;
        OSHostParallelFor(row.count, row.leastEach, [&](int first, int last) {
            std::lock_guard lock(mutex);
            ++ranges;
            EXPECT_LT(first, last);
            if (row.count >= row.leastEach)
            {
                EXPECT_GE(last - first, row.leastEach);
            }
            for (int i = first; i < last; ++i)
                ++runs[static_cast<std::size_t>(i)];
        });
        EXPECT_EQ(ranges, OSHostParallelWays(row.count, row.leastEach));
        for (int i = 0; i < row.count; ++i)
            EXPECT_EQ(runs[static_cast<std::size_t>(i)], 1) << "item " << i;
    }
}

} // namespace
