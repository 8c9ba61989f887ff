/*
 * Checks the matrix and colour stacks of the rendering context and the flags, masks and clones of
 * render items, with no movie loaded. The context tests compare the calls that a recording host
 * logged, so the order of sends matters as much as the values. The item tests build items directly
 * and lean on the shared count sItemsAllocated to prove that releasing an item, or replacing its
 * mask, really frees it. An item left over by one test would therefore upset the counts of
 * another.
 */
#include "uiplayer/render/VurRenderItem.h"
#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/render/VurRenderingContext.h"
#include "uiplayer/timeline/VurCharacterInst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Keeps the calls whose text starts with slot 28 (matrix), 29 (colour) or 6 (trace), in order. The
// log is emptied on the way out, so each check sees just the calls made since the last one.
std::vector<std::string> Sent(RecordingVurHost& host)
{
    std::vector<std::string> out;
    for (const std::string& call : host.calls)
    {
        if (call.rfind("28 ", 0) == 0 || call.rfind("29 ", 0) == 0 || call.rfind("6 ", 0) == 0)
            out.push_back(call);
    }
    host.calls.clear();
    return out;
}

// Both words are packed with alpha in the top byte, then red, green and blue: 0x80ff8000 unpacks
// to the multipliers 128 255 128 0, and an add of 0x00000010 to 0 0 0 16.
VurCXForm Colour(std::uint32_t multiply, std::uint32_t add)
{
    const VurUint32CXForm packed{multiply, add};
    VurCXForm out;
    out.VurUint32CXFormCopy(&packed);
    return out;
}

TEST(VurRenderingContext, AppendsAndMatrixPopsReachTheHostAndColourPopsWaitForTheNextAppend)
{
    RecordingVurHost host;
    VurRenderingContext context;
    VurMatrix move;
    move.tx = 3.0f;
    VurMatrix scale;
    scale.a = 2.0f;
    scale.d = 4.0f;

    context.appendVertexMatrix(&gIdentityMatrix);
    context.pushVertexMatrix();
    context.appendVertexMatrix(&move);
    context.appendVertexMatrix(&scale); // applied first: the move is not scaled
    // The pop sends the restored matrix at once, which is the fourth call expected below.
    context.popVertexMatrix();
    EXPECT_EQ(Sent(host),
              (std::vector<std::string>{"28 setVertexMatrix 1 0 0 1 0 0", "28 setVertexMatrix 1 0 0 1 3 0",
                                        "28 setVertexMatrix 2 0 0 4 3 0", "28 setVertexMatrix 1 0 0 1 0 0"}));

    const VurCXForm half = Colour(0x80ff8000u, 0x00000010u);
    const VurCXForm lift = Colour(0xffffffffu, 0x00f00000u);
    context.pushColourTransform();
    context.appendColourTransform(&half);
    context.appendColourTransform(&lift); // the add is neither scaled nor let past 255
    // Nothing is sent here: the list below ends with the second append. Adds sum by channel, so
    // red becomes 0 + 240 while blue keeps its 16.
    context.popColourTransform();
    EXPECT_EQ(Sent(host), (std::vector<std::string>{"29 setColourTransform 128 255 128 0 0 0 0 16",
                                                    "29 setColourTransform 128 255 128 0 0 240 0 16"}));
    // Appending the identity sends the form that the pop restored, which shows that the earlier
    // halving is gone.
    context.appendColourTransform(&gIdentityCXForm);
    EXPECT_EQ(Sent(host), (std::vector<std::string>{"29 setColourTransform 255 255 255 255 0 0 0 0"}));

    VurMatrix product;
    VurRenderingContext::multMatrix(&move, &scale, &product);
    EXPECT_EQ(product.a, 2.0f);
    EXPECT_EQ(product.tx, 3.0f);
    // The second argument is applied first, so with the order swapped the move of 3 is scaled by 2
    // and tx becomes 6.
    VurRenderingContext::multMatrix(&scale, &move, &product);
    EXPECT_EQ(product.tx, 6.0f);
}

TEST(VurRenderingContext, APushPastSixteenIsRefusedOnceTracedAndItsPopKeepsTheStacksInStep)
{
    RecordingVurHost host;
    VurRenderingContext context;
    VurMatrix step;
    step.tx = 1.0f;
    // Two pushes too many on both stacks give four refusals, yet a single trace. The appends go on
    // regardless and change the matrix on top.
    for (int k = 0; k < VurRenderingContext::kStackDepth + 2; ++k)
    {
        context.pushVertexMatrix();
        context.pushColourTransform();
        context.appendVertexMatrix(&step);
    }
    EXPECT_EQ(context.VertexDepth(), VurRenderingContext::kStackDepth);
    EXPECT_EQ(context.RefusedPushes(), 4);
    const auto traces = std::count_if(host.calls.begin(), host.calls.end(),
                                      [](const std::string& call) { return call.rfind("6 trace", 0) == 0; });
    EXPECT_EQ(traces, 1);
    // The same number of pops as pushes: the surplus ones use up the refusals before real entries
    // come off, so both depths end at 0 and the matrix is back to the one before the first push.
    for (int k = 0; k < VurRenderingContext::kStackDepth + 2; ++k)
    {
        context.popColourTransform();
        context.popVertexMatrix();
    }
    EXPECT_EQ(context.VertexDepth(), 0);
    EXPECT_EQ(context.ColourDepth(), 0);
    EXPECT_EQ(context.RefusedPushes(), 0);
    EXPECT_EQ(context.CurrentMatrix().tx, 0.0f);
}

TEST(VurRenderingContext, ABoundingRectGrowsByTheCornersUnderTheMatrix)
{
    // The box starts inside out, with its minimums above its maximums, so the first corner added
    // sets all four sides.
    VurRect out{100.0f, 100.0f, -100.0f, -100.0f};
    VurMatrix turn; // a quarter turn, then a move
    turn.a = 0.0f;
    turn.b = 1.0f;
    turn.c = -1.0f;
    turn.d = 0.0f;
    turn.tx = 10.0f;
    // A point (x, y) lands on (10 - y, x), so the corners of the 4 by 2 box span 8 to 10 across
    // and 0 to 4 down.
    VurRenderingContext::expandBoundingRect({0.0f, 0.0f, 4.0f, 2.0f}, &turn, out);
    EXPECT_EQ(out.xMin, 8.0f);
    EXPECT_EQ(out.xMax, 10.0f);
    EXPECT_EQ(out.yMin, 0.0f);
    EXPECT_EQ(out.yMax, 4.0f);
    // A null matrix takes the corners as they stand.
    VurRenderingContext::expandBoundingRect({-5.0f, 0.0f, 0.0f, 1.0f}, nullptr, out);
    EXPECT_EQ(out.xMin, -5.0f);
}

TEST(VurRenderItem, EachCharacterTypeGetsItsKindAndAnyOtherNone)
{
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> kinds = {{1, kVurItemShape},
                                                                        {2, kVurItemDynamicText},
                                                                        {5, kVurItemSprite},
                                                                        {8, kVurItemMorph},
                                                                        {9, kVurItemAnimation},
                                                                        {10, kVurItemStaticText},
                                                                        {3, 0},
                                                                        {7, 0}};
    for (const auto& [type, kind] : kinds)
    {
        VurCharacter character;
        character.type = type;
        VurRenderItem* item = VurRenderItem::Manager_CreateItem(&character, 7);
        // Types 3 and 7 yield no item, which counts as kind 0; the release below must accept that
        // null.
        EXPECT_EQ(item ? item->Type() : 0u, kind) << type;
        VurRenderItem::ReleaseReference(item);
    }
    // With no character at all the item made is a level, not null.
    VurRenderItem* level = VurRenderItem::Manager_CreateItem(nullptr, 0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Type(), kVurItemLevel);
    VurRenderItem::ReleaseReference(level);
    EXPECT_EQ(VurRenderItem::sItemsAllocated, 0);
}

TEST(VurRenderItem, HidingMarksTheChangePendingUnlessTheTreeHidItAndAMaskFollowsItsClip)
{
    VurRenderItemSprite item(nullptr, 1);
    item.SetIsVisible(false);
    EXPECT_TRUE(item.GetVisibilityPending());
    // Showing the item again before the change was handled cancels the pending mark.
    item.SetIsVisible(true);
    EXPECT_FALSE(item.GetVisibilityPending());

    item.SetIsHiddenByTree(true);
    item.SetIsVisible(false);
    EXPECT_FALSE(item.GetVisibilityPending());
    EXPECT_TRUE(item.GetIsHiddenByTree());

    auto* mask = new VurRenderItemShape(nullptr, 2);
    item.SetHasMask(true, mask);
    EXPECT_TRUE(mask->GetIsHiddenByTree()); // its clip is hidden
    item.SetHasMask(true, nullptr);         // the old mask goes, and with none the bit
    EXPECT_FALSE(item.GetHasMask());
    // The item took ownership of the mask, so replacing it with null freed it and just the local
    // sprite is left.
    EXPECT_EQ(VurRenderItem::sItemsAllocated, 1);
}

TEST(VurRenderItem, ACloneKeepsTheMaskMatrixOnlyWhenFullAndNeverTakesTheMaskItem)
{
    VurRenderItemSprite source(nullptr, 1);
    VurMatrix place;
    place.tx = 5.0f;
    source.SetIsMask(true, &place);
    *source.GetPositionMatrixWritable() = place;
    source.SetHasMask(true, new VurRenderItemShape(nullptr, 2));
    source.SetClipDepth(4);

    // A partial clone copies the position but starts with no mask matrix, no mask bit and a clip
    // depth of -1.
    VurRenderItem* partial = source.Clone(10, false);
    VurRenderItem* full = source.Clone(11, true);
    EXPECT_EQ(partial->GetMaskMatrix(), nullptr);
    EXPECT_FALSE(partial->GetIsMask());
    EXPECT_EQ(partial->GetClipDepth(), -1);
    EXPECT_EQ(partial->GetPositionMatrixConst()->tx, 5.0f);
    ASSERT_NE(full->GetMaskMatrix(), nullptr);
    EXPECT_EQ(full->GetMaskMatrix()->tx, 5.0f);
    EXPECT_TRUE(full->GetIsMask());
    EXPECT_EQ(full->GetClipDepth(), 4);
    // The mask item belongs to the source; sharing the pointer would have two owners release it.
    EXPECT_EQ(full->GetMaskItem(), nullptr);
    EXPECT_NE(source.GetMaskItem(), nullptr);
    EXPECT_EQ(full->Id(), 11);
    VurRenderItem::ReleaseReference(partial);
    VurRenderItem::ReleaseReference(full);
}

} // namespace
