/*
 * Loads small text movies into a clip tree, walks them as a frame would and compares the drawing
 * calls that reach the host. Draw does the walk and boils the log down to strings, so an expected
 * list fixes the order as well as the values. Most movies start from the shared shapes and add
 * their own frame, and the fixture brings the renderer up before a test and down after it. A few
 * tests bypass the walk, calling an item or a render tree manager directly, and some swap a host
 * function to see what it is passed.
 */
#include "uiplayer/render/VurRenderTree.h"
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/clip/VurTextField.h"
#include "uiplayer/render/VurRenderItem.h"
#include "uiplayer/render/VurRenderingContext.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// The host's drawing calls of one frame's walk, without the slot numbers;
// with places, also the matrices and colour transforms it was sent.
std::vector<std::string> Draw(VurClipTree& tree, bool places = false, VurAnimLevelE levels = ~0u)
{
    // The log is cleared first and not afterwards, so a caller can still search it for calls that
    // the filter below drops, as the dynamic text test does.
    tree.run.host.calls.clear();
    tree.run.host.logging = true;
    VurRenderingContext context;
    VurDecoupleTreeTraversal(tree.Target().Levels().State()->First(), 0, context, kVurDraw, 0, levels, true);
    std::vector<std::string> out;
    for (const std::string& call : tree.run.host.calls)
    {
        // A logged call starts with its slot number and a space; the slot decides whether the call
        // is kept and is then cut off.
        const std::string slot = call.substr(0, call.find(' '));
        if (slot == "30" || slot == "22" || slot == "31" || slot == "20" || (places && (slot == "28" || slot == "29")))
        {
            std::string text = call.substr(call.find(' ') + 1);
            // A laid-out text's handle differs from run to run.
            if (slot == "22")
                text = "drawStringEor" + text.substr(text.rfind(' '));
            out.push_back(text);
        }
    }
    // Every push made during the walk must have been popped, whatever the movie; checking it here
    // covers each test that draws.
    EXPECT_EQ(context.VertexDepth(), 0);
    EXPECT_EQ(context.ColourDepth(), 0);
    tree.run.host.logging = false;
    return out;
}

class VurRenderTree : public ::testing::Test
{
protected:
    void SetUp() override { VurRenderInitialize(); }
    void TearDown() override { VurRenderShutdown(); }

    // Runs one tick after loading so that the first frame's clips are placed before the caller
    // looks them up. The load is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    VurCIH* Loaded(VurClipTree& tree, const std::string& source)
    {
        EXPECT_TRUE(tree.Load(source)) << tree.error;
        tree.Tick();
        return tree.Root();
    }
};

void Hide(VurCIH* holder)
{
    // Clears the one bit in the instance's render data and leaves the other flags alone. No tick
    // is needed: the next Draw already honours it.
    holder->GetCharacterInst()->GetRenderItemWritable().flags &= ~VurRenderData::kVisible;
}

// In a place line the depth comes first and the character second, so sprite 5 holds shape 3 at
// depth 1 and shape 4 at depth 2. The shapes show up in the drawing calls as #1 to #4. Tests
// append their own definitions, from id 6 upwards, and a frame.
const char kShapes[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
shape 2 bounds 0 0 10 10
shape 3 bounds 0 0 10 10
shape 4 bounds 0 0 10 10
sprite 5
frame
place 1 3
place 2 4
end
)";

TEST_F(VurRenderTree, AClipLayerMasksTheSiblingsUpToItsClipDepthAndIsTakenAwayBeforeTheNext)
{
    struct Case
    {
        const char* name;
        std::string frame;
        std::vector<std::string> drawn;
    };
    // After the unit come the mask operation and the mask level: 1 adds the shape to the mask, -1
    // takes it away and 0 draws it. In the first case #1 is added at level 0, depths 3 and 5 are
    // drawn at level 1, and the mask is gone before depth 6 is drawn at level 0.
    const std::vector<Case> cases = {
        {"layer at 2 clipping 5, siblings at 3, 5 and 6",
         "place 2 1 clipdepth 5\nplace 3 2\nplace 5 3\nplace 6 4\n",
         {"drawRenderingUnit #1 1 0", "drawRenderingUnit #2 0 1", "drawRenderingUnit #3 0 1",
          "drawRenderingUnit #1 -1 0", "drawRenderingUnit #4 0 0"}},
        {"the layer is the last sibling but one: closed after the walk",
         "place 1 4\nplace 2 1 clipdepth 9\nplace 3 2\n",
         {"drawRenderingUnit #4 0 0", "drawRenderingUnit #1 1 0", "drawRenderingUnit #2 0 1",
          "drawRenderingUnit #1 -1 0"}},
        {"a layer that clips nothing leaves what follows drawn as ever",
         "place 2 1 clipdepth 2\nplace 3 2\n",
         {"drawRenderingUnit #1 1 0", "drawRenderingUnit #1 -1 0", "drawRenderingUnit #2 0 0"}},
        {"a sprite layer adds its whole subtree to the mask",
         "place 2 5 clipdepth 4\nplace 4 3\n",
         {"drawRenderingUnit #3 1 0", "drawRenderingUnit #4 1 0", "drawRenderingUnit #3 0 1",
          "drawRenderingUnit #3 -1 0", "drawRenderingUnit #4 -1 0"}},
    };
    for (const Case& c : cases)
    {
        // A fresh tree for each case keeps clips and mask state of one movie out of the next.
        VurClipTree tree;
        Loaded(tree, kShapes + std::string("frame\n") + c.frame);
        EXPECT_EQ(Draw(tree), c.drawn) << c.name;
    }
}

TEST_F(VurRenderTree, AScriptMaskIsAddedBeforeItsClipAndTakenAwayAfterAndAnInvisibleClipDrawsNeither)
{
    VurClipTree tree;
    VurCIH* root = Loaded(tree, kShapes + std::string("frame\nplace 1 1 name \"mask\"\nplace 2 5 name \"clip\"\n"
                                                      "place 3 4\n"));
    VurCIH* mask = tree.At({1});
    VurCIH* clip = tree.At({2});
    ASSERT_NE(root, nullptr);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(clip, nullptr);
    // The mask sits at depth 1, before its clip, and would be drawn there as an ordinary shape if
    // it were not claimed as a mask.
    clip->SetMask(mask);
    // The mask itself is drawn only as the mask; the sprite's two shapes
    // inside it.
    EXPECT_EQ(Draw(tree), (std::vector<std::string>{"drawRenderingUnit #1 1 0", "drawRenderingUnit #3 0 1",
                                                    "drawRenderingUnit #4 0 1", "drawRenderingUnit #1 -1 0",
                                                    "drawRenderingUnit #4 0 0"}));
    // With the clip hidden its mask must be neither added nor taken away, and it does not return
    // as a plain shape either.
    Hide(clip);
    EXPECT_EQ(Draw(tree), (std::vector<std::string>{"drawRenderingUnit #4 0 0"}));
}

TEST_F(VurRenderTree, ClipsArePlacedAndColouredAroundTheirChildrenAndHiddenOnesAreSkipped)
{
    VurClipTree tree;
    Loaded(tree, kShapes + std::string("frame\nplace 1 5 name \"s\" matrix 2 0 0 2 10 20 cxform 0x80ffffff "
                                       "0x00100000\nplace 2 4 matrix 1 0 0 1 5 5\n"));
    // The packed colour 0x80ffffff gives the multipliers 128 255 255 255, and 0x00100000 adds 16
    // to red. Both children of the sprite append identities, so the sprite's own values are sent
    // again for them. A matrix pop sends the restored matrix, but a colour pop is silent, so the
    // colour returns to 255 only when the next clip appends its own.
    EXPECT_EQ(Draw(tree, true), (std::vector<std::string>{
                                    // The root movie: identities, still sent.
                                    "setColourTransform 255 255 255 255 0 0 0 0",
                                    "setVertexMatrix 1 0 0 1 0 0",
                                    "setColourTransform 128 255 255 255 0 16 0 0",
                                    "setVertexMatrix 2 0 0 2 10 20",
                                    "setColourTransform 128 255 255 255 0 16 0 0",
                                    "setVertexMatrix 2 0 0 2 10 20",
                                    "drawRenderingUnit #3 0 0",
                                    "setVertexMatrix 2 0 0 2 10 20",
                                    "setColourTransform 128 255 255 255 0 16 0 0",
                                    "setVertexMatrix 2 0 0 2 10 20",
                                    "drawRenderingUnit #4 0 0",
                                    "setVertexMatrix 2 0 0 2 10 20",
                                    "setVertexMatrix 1 0 0 1 0 0",
                                    "setColourTransform 255 255 255 255 0 0 0 0",
                                    "setVertexMatrix 1 0 0 1 5 5",
                                    "drawRenderingUnit #4 0 0",
                                    "setVertexMatrix 1 0 0 1 0 0",
                                    "setVertexMatrix 1 0 0 1 0 0",
                                }));
    // Hiding the sprite drops both shapes inside it; the #4 that remains is the one placed on the
    // root at depth 2.
    Hide(tree.At({1}));
    EXPECT_EQ(Draw(tree), (std::vector<std::string>{"drawRenderingUnit #4 0 0"}));
}

TEST_F(VurRenderTree, TheLevelSetPicksTheLevelsDrawnButNotTheClipsBelowThem)
{
    VurClipTree tree;
    Loaded(tree, kShapes + std::string("frame\nplace 1 1\nplace 2 2\n"));
    // The second movie goes into level 1, next to the root at level 0, and needs a tick of its own
    // before its shape is placed.
    ASSERT_NE(tree.LoadLevel(kShapes + std::string("frame\nplace 1 3\n"), 1), nullptr);
    tree.Tick();
    EXPECT_EQ(Draw(tree), (std::vector<std::string>{"drawRenderingUnit #1 0 0", "drawRenderingUnit #2 0 0",
                                                    "drawRenderingUnit #3 0 0"}));
    // Depths 1 and 2 below level 0 are drawn whatever the set says.
    EXPECT_EQ(Draw(tree, false, 1u << 0),
              (std::vector<std::string>{"drawRenderingUnit #1 0 0", "drawRenderingUnit #2 0 0"}));
    // Bit n stands for level n, so this set leaves out level 0 and with it everything placed below
    // it.
    EXPECT_EQ(Draw(tree, false, 1u << 1), (std::vector<std::string>{"drawRenderingUnit #3 0 0"}));
}

TEST_F(VurRenderTree, ACustomControlIsDrawnByItsOwnEntryAtItsFirstChildsPlaceWithoutItsChildren)
{
    VurClipTree tree;
    Loaded(tree, kShapes + std::string("frame\nplace 1 5 name \"cc\" matrix 1 0 0 1 7 0\n"));
    VurCIH* cc = tree.At({1});
    ASSERT_NE(cc, nullptr);
    // Built on the sprite's own character, so the control stands in for a sprite that still has
    // its two children.
    auto* control = new VurRenderItemCustomControl(cc->GetCharacterInst()->Character(), 0);
    control->first = "CCR2D";
    cc->GetCharacterInst()->SetRenderItem(control);
    // The clip side turns a sprite into a control by its instance's kind;
    // here the item is put in place by hand and the walk told by the kind.
    struct Seen
    {
        std::string first;
        std::string unit;
        int operation;
        int level;
    };
    // Static because the callback is a lambda without captures and could not reach an ordinary
    // local. It outlives the test body, hence the clear before use.
    static std::vector<Seen> seen;
    seen.clear();
    gVurFuncs.customControlRender = [](void* p) {
        const auto* params = static_cast<const VurCustomControlRenderParams*>(p);
        seen.push_back({params->first, params->childUnit ? "unit" : "none", params->operation, params->level});
    };
    tree.run.host.calls.clear();
    VurRenderingContext context;
    VurSyncRenderItem(cc);
    // Operation and level are picked to differ from a plain draw, so that the callback proves they
    // are passed through: kVurMaskAdd arrives as 1, and the level as 2.
    control->Render(context, kVurMaskAdd, 2, cc);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "CCR2D");
    EXPECT_EQ(seen[0].unit, "unit");
    EXPECT_EQ(seen[0].operation, 1);
    EXPECT_EQ(seen[0].level, 2);
    // Whatever was pushed to place the control has been popped again by the time Render returns.
    EXPECT_EQ(context.VertexDepth(), 0);
}

TEST_F(VurRenderTree, AMorphFadesItsStartShapeOutAndItsEndShapeInByItsRatio)
{
    for (const float ratio : {0.0f, 0.25f})
    {
        VurClipTree tree;
        Loaded(tree, kShapes + std::string("morph 6 2 3\nframe\nplace 1 6 ratio ") + std::to_string(ratio) +
                         " matrix 1 0 0 1 50 50\n");
        // The ratio moves alpha alone and the product is cut down, not rounded: at 0.25 the start
        // shape gets 255 * 0.75 = 191.25, so 191, and the end shape 63.75, so 63. At 0 the end
        // shape is still drawn, with alpha 0.
        const std::string start = ratio == 0.0f ? "255" : "191";
        const std::string end = ratio == 0.0f ? "0" : "63";
        EXPECT_EQ(Draw(tree, true), (std::vector<std::string>{
                                        "setColourTransform 255 255 255 255 0 0 0 0",
                                        "setVertexMatrix 1 0 0 1 0 0",
                                        // The morph's own place is not applied.
                                        "setColourTransform " + start + " 255 255 255 0 0 0 0",
                                        "drawRenderingUnit #2 0 0",
                                        "setColourTransform " + end + " 255 255 255 0 0 0 0",
                                        "drawRenderingUnit #3 0 0",
                                        "setVertexMatrix 1 0 0 1 0 0",
                                    }))
            << ratio;
    }
}

TEST_F(VurRenderTree, StaticTextRunsAtOnePlaceContinueTheLineAndARunElsewhereStartsItsPenAgain)
{
    VurClipTree tree;
    // A glyph entry is index:advance, and glyph 0 is drawn as #1. An advance of 200 moves the pen
    // by 200 / 20 = 10, so the second glyph stands at x 20; the run's scale does not enter into
    // it. The second run repeats the place of the first and so goes on from its pen, while the
    // third names another place and starts at 30.
    Loaded(tree, kShapes + std::string(R"(font 6 "Demo Sans" glyphs 1 2
statictext 7 bounds 0 0 100 20 matrix 1 0 0 1 0 0
run font 6 x 10 y 5 scale 2 colour 1 1 1 1 0 0 0 0 glyphs 0:200 1:100
run font 6 x 10 y 5 scale 2 colour 1 1 1 1 0 0 0 0 glyphs 1:0
run font 6 x 30 y 8 scale 3 colour 1 1 1 1 0 0 0 0 glyphs 0:0
frame
place 1 7
)"));
    std::vector<std::string> glyphs;
    std::string last;
    // Pairs each glyph with the last matrix sent before it, which is the one it is drawn under;
    // colour calls are passed over.
    for (const std::string& call : Draw(tree, true))
    {
        if (call.rfind("drawRenderingUnit", 0) == 0)
            glyphs.push_back(last + " " + call);
        else if (call.rfind("setVertexMatrix", 0) == 0)
            last = call;
    }
    EXPECT_EQ(glyphs, (std::vector<std::string>{
                          "setVertexMatrix 2 0 0 2 10 5 drawRenderingUnit #1 0 0",
                          "setVertexMatrix 2 0 0 2 20 5 drawRenderingUnit #2 0 0",
                          // 10 + (200 + 100) / 20 where the first run stopped.
                          "setVertexMatrix 2 0 0 2 25 5 drawRenderingUnit #2 0 0",
                          "setVertexMatrix 3 0 0 3 30 8 drawRenderingUnit #1 0 0",
                      }));
}

TEST_F(VurRenderTree, ADynamicTextIsLaidOutOnceUntilItChangesAndAnEmptyOneDrawsNothing)
{
    static std::vector<std::string> requests;
    requests.clear();
    VurClipTree tree;
    Loaded(tree, kShapes + std::string(R"(font 6 "Demo Sans" glyphs 1
dyntext 7 bounds 0 0 100 20 font 6 size 12 colour 0x336699 align 2 text "Hi" var "score"
dyntext 8 bounds 0 0 100 20 size 12 text ""
frame
place 1 7 name "t"
place 2 8 name "e"
)"));
    // Replaces the host's layout function once the tree exists, noting each request and answering
    // with a width and a line count that can be recognised later.
    gVurFuncs.allocateString = [](void* p) -> void* {
        auto* request = static_cast<VurAllocateStringParameters*>(p);
        requests.push_back(std::string(request->fontName ? request->fontName : "null") + " " + request->text + " " +
                           std::to_string(request->alignment) + " " + std::to_string(request->colour));
        request->xMax = 40.0f;
        request->lineCount = 2;
        // The address serves as the layout's handle, so it must be non-null and stay valid after
        // the callback returns; a static gives both.
        static char laidOut;
        return &laidOut;
    };
    EXPECT_EQ(Draw(tree), (std::vector<std::string>{"drawStringEor 0"}));
    EXPECT_EQ(Draw(tree), (std::vector<std::string>{"drawStringEor 0"}));
    // Two draws led to one request, so the layout is kept between frames. The empty text made no
    // request at all. The last number is 0x336699 in decimal.
    EXPECT_EQ(requests, (std::vector<std::string>{"Demo Sans Hi 2 3368601"}));
    auto* item = static_cast<VurRenderItemDynamicText*>(tree.At({1})->GetCharacterInst()->GetRenderItem());
    // The measurements that the callback wrote into the request end up on the item: the width in
    // its box and the line count as the highest scroll.
    EXPECT_EQ(item->box.xMax, 40.0f);
    EXPECT_EQ(item->highestScroll, 2u);

    tree.At({1})->GetDynamicTextInst()->SetTextValue(QZStringC("Bye"));
    // The new value is followed by a change notice, and the next draw then asks for a second
    // layout.
    tree.At({1})->GetDynamicTextInst()->Change(VurCharacterTextInst::kTextChanged);
    // The returned list is not needed, but the walk is: it performs the new layout and leaves the
    // log that is searched below.
    Draw(tree);
    EXPECT_EQ(requests.size(), 2u);
    // The replaced layout went back to the host.
    EXPECT_EQ(std::count_if(tree.run.host.calls.begin(), tree.run.host.calls.end(),
                            [](const std::string& call) { return call.rfind("21 deallocateString", 0) == 0; }),
              1);
}

} // namespace

namespace
{

TEST_F(VurRenderTree, TheManagerListsEachRootItemOnceAtItsStartAndARemovedItemLosesItsMask)
{
    VurClipTree tree;
    VurCIH* root = Loaded(tree, kShapes + std::string("frame\nplace 1 1\nplace 2 5\n"));
    ASSERT_TRUE(tree.LoadLevel(kShapes + std::string("frame\nplace 1 2\n"), 1));
    VurCIH* level1 = root->Next();
    ASSERT_NE(level1, nullptr);
    VurBCRenderTreeManager manager;
    // Only holders with neither a parent nor a previous sibling are roots.
    manager.Update_ItemMoved(tree.At({1}), 0);
    // Level 1 has no parent but follows the root as a sibling, so this call adds nothing; it
    // enters the list through Update_SetRootItem below.
    manager.Update_ItemMoved(level1, 0);
    manager.Update_ItemInserted(root, 0);
    // The root was already listed by the insertion above, and naming it again must not list it
    // twice.
    manager.Update_SetRootItem(root, 0);
    manager.Update_SetRootItem(level1, 0);
    std::vector<VurRenderItem*> roots;
    for (const auto* node = manager.RootList(); node; node = node->next)
        roots.push_back(node->item);
    EXPECT_EQ(roots, (std::vector<VurRenderItem*>{VurSyncRenderItem(root), VurSyncRenderItem(level1)}));

    VurRenderItem* sprite = VurSyncRenderItem(tree.At({2}));
    // Counted before the mask is made, so an equal count after the removal proves that the mask
    // item was freed and not just unhooked.
    const int before = VurRenderItem::sItemsAllocated;
    sprite->SetHasMask(true, new VurRenderItemShape(nullptr, 0));
    manager.Update_ItemRemoved(sprite, 0);
    EXPECT_TRUE(sprite->GetDeletionMark());
    EXPECT_FALSE(sprite->GetHasMask());
    EXPECT_EQ(VurRenderItem::sItemsAllocated, before);
    // Inserting the same clip again takes the deletion mark off its existing item.
    manager.Update_ItemInserted(tree.At({2}), 0);
    EXPECT_FALSE(sprite->GetDeletionMark());
    manager.Render_Shutdown();
    EXPECT_EQ(manager.RootList(), nullptr);
}

} // namespace
