// A save killed at any point leaves a save that loads: the previous one, or
// the new one once it has replaced it.
#include "tests/support/NandFolder.h"
#include "tests/support/SyntheticNgh.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};

int Save(unsigned seed)
{
    NghResFile file;
    FillNghResFile(file, MakeSyntheticNgh(seed));
    if (file.SaveToMemoryCardCache() != 1)
        return 0;
    std::vector<char> options(MemoryCardCache::kOptionsSize, static_cast<char>('a' + seed % 26));
    file.GetMemoryCardCache()->PutConfig(options.data(), MemoryCardCache::kOptionsSize);
    return file.GetMemoryCardCache()->SaveAllToMemoryCard(kSlot0);
}

// What the device's save loads as, or nothing when it does not load.
bool Load(NghSnapshot& snapshot)
{
    NghResFile file;
    bool valid = false;
    if (file.IsSaveGameValid("SaveGame", kSlot0, valid) != 1 || !valid)
        return false;
    if (file.GetMemoryCardCache()->LoadCacheFromMemoryCard(kSlot0, &file) != 1 || file.LoadFromMemoryCardCache() != 1 ||
        file.LoadHouseContents(1, nullptr, true) != 1)
        return false;
    snapshot = SnapshotOf(file);
    return true;
}

TEST(SaveKill, ThePreviousSaveAlwaysLoads)
{
    NandFolder nand;
    ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
    ASSERT_EQ(Save(1), 1);
    NghSnapshot previous;
    ASSERT_TRUE(Load(previous));

    // The mutating flash steps of one whole save, to spread the kills over.
    long before = NANDHostStepCount();
    ASSERT_EQ(Save(2), 1);
    long steps = NANDHostStepCount() - before;
    ASSERT_GT(steps, 20);
    ASSERT_TRUE(Load(previous));

    // Every step near the end (flushes, renames, the marker, the move) and a
    // spread of points through the bulk of the writes.
    std::set<long> points;
    for (long k = 1; k <= 12; ++k)
        points.insert(k);
    for (long k = steps - 20; k <= steps + 1; ++k) // the last lets the save finish
        points.insert(k);
    std::uint32_t lcg = 12345;
    while (points.size() < 48)
    {
        lcg = lcg * 1664525u + 1013904223u;
        points.insert(1 + static_cast<long>(lcg % static_cast<std::uint32_t>(steps)));
    }

    unsigned seed = 10;
    int replaced = 0;
    for (long point : points)
    {
        ++seed;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            NANDHostCrashAtStep(static_cast<int>(point));
            Save(seed);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(point <= steps ? killed : finished) << "step " << point << " of " << steps;

        // The console starts again.
        ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
        NghSnapshot now;
        ASSERT_TRUE(Load(now)) << "killed at step " << point << " of " << steps;
        if (now != previous)
        {
            // Only a kill after the save took the old one's place may show it.
            ASSERT_EQ(now, SnapshotOf(MakeSyntheticNgh(seed))) << "killed at step " << point;
            ++replaced;
            previous = now;
        }
    }
    // Only the save that ran to its end replaced the previous one.
    EXPECT_EQ(replaced, 1);
    EXPECT_LT(replaced, static_cast<int>(points.size()));
}

} // namespace
