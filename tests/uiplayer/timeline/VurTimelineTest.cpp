#include "tests/support/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"

#include <gtest/gtest.h>

TEST(VurTimeline, Placeholder)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load("movie version 8 stage 640 480 frame 20\nshape 1 bounds 0 0 10 10\nframe\nplace 1 1\n"))
        << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n  1 - #1\n");
}
