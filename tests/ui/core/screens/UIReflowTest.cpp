/*
 * Drives the block builder against a recording host and compares the exact text that reaches the
 * root movie. A block is opened, filled by appending tags, and submitted, which adds the closing
 * tag and sends one call. The builder holds a single block at a time, so what a call does depends
 * on whether one is open.
 */
#include "ui/core/screens/UIReflow.h"

#include "tests/support/uiplayer/RecordingUIHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(UIReflow, ABlockIsSentWholeAsOneArgumentAfterItsCommand)
{
    RecordingUIHost host;
    UIReflow reflow;
    reflow.OpenReflowBlock();
    reflow.Reflow_Id("name");
    reflow.Reflow_X(10);
    reflow.SubmitReflowBlock();
    // The 2 counts the arguments: the command and the block.
    EXPECT_EQ(host.Calls("call"),
              std::vector<std::string>{"call cmdProc (root) 2 Reflow <re><id>name</id><x>10</x></re>"});
    EXPECT_FALSE(reflow.IsOpen());

    reflow.OpenTweenBlock("G2D", 250, 0, "onFaded");
    // Alpha goes in as 0 to 255 and out as a whole percentage: 128 * 100 / 255 is 50.2, sent as
    // 50.
    reflow.Tween_Alpha(255);
    reflow.Tween_Alpha(128);
    reflow.Tween_Alpha(0);
    reflow.Reflow_Visibility(false);
    reflow.Reflow_Action("go");
    reflow.Reflow_SwfAnimation("spin");
    reflow.SubmitTweenBlock();
    EXPECT_EQ(
        host.Calls("call").back(),
        "call cmdProc (root) 2 Tween <tw><id>G2D</id><d>250</d><m>0</m><cb>onFaded</cb><a>100</a><a>50</a><a>0</a>"
        "<v>0</v><ga>go</ga><sa>spin</sa></tw>");
}

TEST(UIReflow, AClosedBuilderSendsNothingAndAnOpenOneKeepsItsBlock)
{
    RecordingUIHost host;
    UIReflow reflow;
    reflow.Reflow_X(1);
    reflow.SubmitReflowBlock();
    reflow.SubmitTweenBlock();
    EXPECT_TRUE(host.calls.empty());

    reflow.OpenReflowBlock();
    reflow.Reflow_Y(2);
    // Neither opening call replaces the block or nests in it.
    reflow.OpenTweenBlock("X", 1, 0, "cb");
    reflow.OpenReflowBlock();
    // The animation reset waits for no block: with one open it is dropped.
    reflow.ResetSwfAnimation("G2D", "idle");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_STREQ(reflow.GetBlock(), "<re><y>2</y>");

    reflow.SubmitReflowBlock();
    reflow.ResetSwfAnimation("G2D", "idle");
    EXPECT_EQ(host.Calls("call").back(), "call cmdProc (root) 2 Reflow <re><id>G2D</id><sa>idle</sa></re>");
}

TEST(UIReflow, TheBlockGrowsInWholeUnitsAndKeepsItsText)
{
    struct Case
    {
        int append;
        int capacity;
    };
    // "<re>" is 4 bytes; the terminator needs room too.
    const std::vector<Case> cases = {
        {4091, 4096}, {4092, 8192}, {8187, 8192}, {8188, 12288}, {10000, 12288}, {20000, 20480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.append);
        RecordingUIHost host;
        UIReflow reflow;
        reflow.OpenReflowBlock();
        const std::string text(static_cast<std::size_t>(c.append), 'q');
        reflow.AddToBlock(text.c_str());
        EXPECT_EQ(reflow.GetCapacity(), c.capacity);
        EXPECT_EQ(reflow.GetLength(), 4 + c.append);
        EXPECT_EQ(std::string(reflow.GetBlock()), "<re>" + text);
        reflow.SubmitReflowBlock();
        // With 4091 characters the buffer is full before the closing tag, so submitting must make
        // room too.
        EXPECT_EQ(host.Calls("call").back(), "call cmdProc (root) 2 Reflow <re>" + text + "</re>");
    }
}

} // namespace
