// This console has no hard-disc copy of the archives: whatever the engine
// asks of the thread, no archive is current, and names or indices out of its
// table are answered as unknown rather than read.
#include "engine/console/storage/HDDThread.h"

#include <gtest/gtest.h>

namespace
{

TEST(HDDThread, NoArchiveIsEverCurrent)
{
    EXPECT_FALSE(g_hddThread.ArcIsCurrent("DATA/TEXTURES.ARC"));
    EXPECT_FALSE(g_hddThread.ArcIsCurrent(-1));
    EXPECT_FALSE(g_hddThread.ArcIsCurrent(HDDThread::kArchives));
    EXPECT_EQ(g_hddThread.GetArcIndex(nullptr), -1);
}

} // namespace
