/*
 * Exercises clip handles on a small movie that the fixture loads and ticks once, so the timeline
 * itself has placed the clips under test. The tests find a handle by its path of depths and then
 * call it directly, checking dirty marks, depth order, bounds, masks, roll-over counts, event
 * lookup and the links of the display list. A last test loads a movie of its own to see how a
 * script's change to a matrix holds against the timeline.
 */
#include "uiplayer/clip/VurCIH.h"
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"

#include <gtest/gtest.h>

namespace
{

// Sprite 2 is empty; sprite 3 holds a 10 by 10 shape moved to (5, 6).
const char kClips[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
end
sprite 3
frame
place 1 1 name "box" matrix 1 0 0 1 5 6
end
frame
place 1 2 name "first"
place 2 2 name "second"
place 3 2 name "third"
place 4 3 name "boxed"
)";

class ClipHandle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A path passed to At lists depths below the root, so {4, 1} is the shape named "box"
        // inside "boxed", the clip at depth 4.
        ASSERT_TRUE(tree.Load(kClips)) << tree.error;
        tree.Tick();
    }

    VurClipTree tree;
};

TEST_F(ClipHandle, ASpriteHandleMarksItsCleanAncestorsDirtyAndAShapeHandleStaysClean)
{
    VurCIH* first = tree.At({1});
    // Both handles are cleaned first; otherwise marks left from loading would satisfy the later
    // checks without the new sprite doing anything.
    for (VurCIH* h : {first, tree.Root()})
        h->SetDirtyState(false, false);
    VurCIH* shape = VurCIH::Create(tree.File()->Character(1), first);
    EXPECT_FALSE(shape->IsDirty());
    EXPECT_FALSE(first->IsDirty());
    VurCIH* sprite = VurCIH::Create(tree.File()->Character(2), first);
    EXPECT_TRUE(sprite->IsDirty());
    EXPECT_TRUE(first->IsDirty());
    EXPECT_TRUE(tree.Root()->IsDirty());
    // Neither handle was put into a display list, so the test itself takes and drops a reference
    // on each.
    for (VurCIH* h : {shape, sprite})
    {
        h->AddRef();
        h->Release();
    }
}

TEST_F(ClipHandle, TreeQueriesCompareDepthsFromTheTopAndAClipIsNotHigherThanItself)
{
    VurCIH* first = tree.At({1});
    VurCIH* second = tree.At({2});
    VurCIH* box = tree.At({4, 1});
    EXPECT_TRUE(second->CheckIfHigher(first));
    EXPECT_FALSE(first->CheckIfHigher(second));
    EXPECT_FALSE(first->CheckIfHigher(first));
    EXPECT_TRUE(box->CheckIfHigher(second)); // its parent lies at depth 4
    EXPECT_EQ(box->GetParentCount(), 2);
    // The path down to the shape is root 0, "boxed" 4, "box" 1. Index 2 is therefore the clip
    // itself, and the index past it gives -1.
    EXPECT_EQ(box->GetDepthOfParentAt(0), 0);
    EXPECT_EQ(box->GetDepthOfParentAt(1), 4);
    EXPECT_EQ(box->GetDepthOfParentAt(2), 1);
    EXPECT_EQ(box->GetDepthOfParentAt(3), -1);
    EXPECT_TRUE(box->IsParent(tree.Root()));
    EXPECT_FALSE(first->IsParent(second));
    EXPECT_EQ(box->GetRootAnimation(), tree.Root());
}

TEST_F(ClipHandle, BoundsOfAnEmptyClipAreZeroAndOfAShapeFollowItsMatrices)
{
    VurRect rect;
    tree.At({1})->GetBoundingRect(rect);
    EXPECT_EQ(rect.xMin, 0.0f);
    EXPECT_EQ(rect.xMax, 0.0f);

    VurCIH* boxed = tree.At({4});
    // The shape lies at x 5 inside the sprite and is 10 wide, so a tx of 100 puts the left edge at
    // 105 and the right edge at 115, while y keeps 6 to 16.
    boxed->GetPositionMatrixWritable().tx = 100.0f;
    boxed->GetBoundingRect(rect);
    EXPECT_EQ(rect.xMin, 105.0f);
    EXPECT_EQ(rect.yMin, 6.0f);
    EXPECT_EQ(rect.xMax, 115.0f);
    EXPECT_EQ(rect.yMax, 16.0f);

    tree.At({4, 1})->GetGlobalBoundingRect(rect);
    EXPECT_EQ(rect.xMin, 105.0f);
    EXPECT_EQ(rect.yMax, 16.0f);
}

TEST_F(ClipHandle, ANewMaskFreesTheOldOneAndAMaskTakenFromAnotherClipUnmasksIt)
{
    VurCIH* first = tree.At({1});
    VurCIH* second = tree.At({2});
    VurCIH* third = tree.At({3});
    first->SetMask(second);
    EXPECT_TRUE(second->IsMask());
    EXPECT_EQ(first->GetMask(), second);
    EXPECT_TRUE(first->HasMask());

    // Replacing a mask has to undo the old pair from the old mask's side as well: its mask mark
    // goes, and so does the member that led back to the clip it masked.
    first->SetMask(third);
    EXPECT_FALSE(second->IsMask());
    EXPECT_EQ(second->GetNativeHash()->Lookup(kMaskSlave), nullptr);
    EXPECT_EQ(first->GetMask(), third);

    VurCIH* boxed = tree.At({4});
    // The third clip is still the first one's mask at this point. A mask serves one clip at a
    // time, so the new owner takes it and the first is left without any.
    boxed->SetMask(third);
    EXPECT_EQ(boxed->GetMask(), third);
    EXPECT_EQ(first->GetMask(), nullptr);
    EXPECT_FALSE(first->HasMask());
    EXPECT_TRUE(third->IsMask());

    boxed->SetMask(nullptr);
    EXPECT_FALSE(third->IsMask());
    EXPECT_FALSE(boxed->HasMask());
}

TEST_F(ClipHandle, RollOverCountsReportTheFirstInAndTheLastOut)
{
    VurCIH* first = tree.At({1});
    // The count goes 0, 1, 2, 1, 0. Only the steps that leave or reach zero answer true, which
    // lets a caller act once however many pointers are over the clip.
    EXPECT_TRUE(first->AddRollOver());
    EXPECT_FALSE(first->AddRollOver());
    EXPECT_FALSE(first->SubRollOver());
    EXPECT_TRUE(first->SubRollOver());
    EXPECT_FALSE(tree.At({4, 1})->AddRollOver()); // a shape has no count
}

TEST_F(ClipHandle, FindAndSetEventsMarksHandlersFoundUpTheChainAndSaysWhetherAnyTakesInput)
{
    VurCIH* first = tree.At({1});
    VurNativeHash* table = first->GetNativeHash();
    // The clip serves as its own handler value, which is enough for the member to count. An
    // enter-frame handler is registered but takes no input, so the search still answers false
    // until a press handler joins it.
    table->Set("onEnterFrame", first);
    EXPECT_FALSE(first->FindAndSetEvents());
    EXPECT_TRUE(first->HasEventMember(vurevent::kEnterFrame));
    table->Set("onPress", first);
    EXPECT_TRUE(first->FindAndSetEvents());
    EXPECT_TRUE(first->HasEvent(vurevent::kPress));
    // The press came from a member and not from an event placed with the clip, so only the
    // combined query reports it.
    EXPECT_FALSE(first->HasClipEvent(vurevent::kPress));
    // The table belongs to the clip it now holds, so both members are taken out again before the
    // tree goes.
    table->Unset("onEnterFrame");
    table->Unset("onPress");
}

TEST_F(ClipHandle, SwappingAdjacentHoldersExchangesPlacesAndTheFirstPointerFollows)
{
    VurDisplayListState* state = tree.Root()->GetDisplayListState();
    VurCIH* first = tree.At({1});
    VurCIH* second = tree.At({2});
    // Neighbours are the delicate case: each one's link points at the other, so the links cannot
    // simply be exchanged or a clip would end up linked to itself.
    state->swapDepths(first, second);
    EXPECT_EQ(state->First(), second);
    EXPECT_EQ(second->GetDepth(), 1);
    EXPECT_EQ(first->GetDepth(), 2);
    EXPECT_EQ(second->Next(), first);
    EXPECT_EQ(first->Previous(), second);
    EXPECT_EQ(first->Next(), tree.At({3}));
    // These two are not adjacent, and one is the head again. The order 1 second, 2 first, 3 third,
    // 4 boxed becomes boxed, first, third, second.
    state->swapDepths(tree.At({4}), second);
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 boxed #3 f0\n"
                            "    1 box #1\n"
                            "  2 first #2 f0\n"
                            "  3 third #2 f0\n"
                            "  4 second #2 f0\n");
}

TEST_F(ClipHandle, PlacingOnADefinedHolderWithoutReplaceKeepsItAndMakesNothing)
{
    VurDisplayList* list = tree.Root()->GetDisplayList();
    VurCIH* first = tree.At({1});
    // Starts as true so that the false expected below must have been written by the call.
    bool created = true;
    VurCIH* got = list->instantiateCharacter(1, tree.File()->Character(2), nullptr, tree.Root(), false, 0, created);
    EXPECT_EQ(got, first);
    EXPECT_FALSE(created);
    got = list->instantiateCharacter(1, tree.File()->Character(3), "fresh", tree.Root(), true, 0, created);
    EXPECT_TRUE(created);
    EXPECT_EQ(got->GetCharacterInst()->Character(), tree.File()->Character(3));
    EXPECT_EQ(tree.Root()->GetNativeHash()->Lookup("fresh"), got);
    EXPECT_EQ(tree.Root()->GetNativeHash()->Lookup("first"), nullptr);
}

// Its own movie: one player runs at a time.
TEST(ClipHandleMoves, AScriptMovedHolderKeepsItsMatrixThroughFrameMovesAndMerges)
{
    VurClipTree moving;
    ASSERT_TRUE(moving.Load(R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1 name "a" matrix 1 0 0 1 1 1
frame
place 1 -1 move matrix 1 0 0 1 2 2
end
frame
place 1 2 name "clip"
)")) << moving.error;
    moving.Tick();
    VurCIH* a = moving.At({1, 1});
    a->GetPositionMatrixWritable().tx = 50.0f;
    // From here the timeline must leave the matrix alone: neither the move to 2 in the next frame
    // nor the place at 1 after the loop may replace the 50.
    a->SetASChanged(true);
    moving.Tick();
    EXPECT_EQ(a->GetPositionMatrixConst().tx, 50.0f);
    moving.Tick(); // the loop back merges frame 0's matrix
    EXPECT_EQ(moving.At({1, 1}), a);
    EXPECT_EQ(a->GetPositionMatrixConst().tx, 50.0f);
}

} // namespace
