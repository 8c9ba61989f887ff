/*
 * Checks how a pointer position turns into a menu entry, an up or down press, or a key of a grid.
 * The menu tests cut a box, or a range learnt from earlier readings, into bands; the grid tests
 * look for the key under the cursor and report a change to a movie function or a handler. The
 * recording host keeps the calls as text, so comparing its list checks their order and number
 * together. The learnt range is static and outlives a menu, which is why the fixture resets it on
 * both sides of a test.
 */
#include "interactors/pointer/PointerMenus.h"

#include "interactors/core/InteractorHost.h"
#include "interactors/pointer/CursorMovementTracker.h"
#include "tests/support/RecordingInteractorHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace InteractorModule;

class PointerMenusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetInteractorHost(&host);
        PointerToMenuInteractor::ResetCursorLimits();
    }
    void TearDown() override
    {
        PointerToMenuInteractor::ResetCursorLimits();
        // The host is a member of the fixture, so it is unhooked here before it is destroyed.
        SetInteractorHost(nullptr);
    }

    testsupport::RecordingInteractorHost host;
};

namespace
{

// Keeps the keys it hears as "column,row" text, so a test can check how often and in what order it
// was called.
class Heard : public GridInteractorResponseHandler
{
public:
    void OnKeyEntered(int column, int row) override
    {
        keys.push_back(std::to_string(column) + "," + std::to_string(row));
    }
    std::vector<std::string> keys;
};

} // namespace

TEST_F(PointerMenusTest, TheBoxIsCutIntoOneBandAnEntryTopToBottom)
{
    PointerToMenuInteractor menu;
    menu.SetBoundingBox(-0.5f, -0.4f, 0.5f, 0.4f);
    // The rows run in order on one menu, so whether a row is a change depends on the entry the
    // rows before it left. The box is 0.8 high, so four entries get bands of 0.2: y 0.05 is 0.45
    // below the top, 0.45 / 0.2 = 2.25, entry 2. At y 0.39 it is entry 3, or 3 - 3 = 0 reversed.
    // Outside the box nothing changes unless outsideGoesToEnd is set, which gives the entry count,
    // 4. A pointer at exactly (0, 0) changes nothing, although it lies inside the box.
    const struct
    {
        EVec2 pointer;
        bool reverse;
        bool outsideGoesToEnd;
        bool changed;
        unsigned int entry;
    } cases[] = {
        {{0.0f, -0.35f}, false, false, false, 0}, // entry 0 is where a menu starts: no change
        {{0.1f, 0.05f}, false, false, true, 2},   {{0.1f, 0.05f}, false, false, false, 0},
        {{0.0f, -0.35f}, false, false, true, 0},  {{0.1f, 0.39f}, false, false, true, 3},
        {{0.1f, 0.39f}, true, false, true, 0},    {{0.9f, 0.0f}, false, false, false, 0},
        {{0.9f, 0.0f}, false, true, true, 4},     {{0.0f, 0.0f}, false, true, false, 0},
    };
    for (const auto& c : cases)
    {
        // 99 is no possible entry here, so a change reported without writing the entry fails the
        // comparison below.
        unsigned int entry = 99;
        EXPECT_EQ(menu.CheckForPointerDpadEmulation(c.pointer, 4, entry, c.reverse, c.outsideGoesToEnd), c.changed)
            << c.pointer.x << "," << c.pointer.y;
        if (c.changed)
        {
            EXPECT_EQ(entry, c.entry) << c.pointer.y;
        }
    }
    unsigned int entry = 0;
    EXPECT_FALSE(menu.CheckForPointerDpadEmulation(EVec2(0.0f, 0.3f), 0, entry, false, false)) << "no entries";
}

TEST_F(PointerMenusTest, AMenuWithoutABoxLearnsThePointersRangeAndWithoutABandPicksNothing)
{
    PointerToMenuInteractor menu;
    EXPECT_FALSE(menu.UsingValidBoundingBox());
    unsigned int entry = 0;
    // The first reading above the start only raises the bottom limit; below
    // the range it is the last band, reversed: entry 0, no change.
    EXPECT_FALSE(menu.CheckForPointerDpadEmulation(EVec2(0.1f, 0.5f), 4, entry, false, false));
    EXPECT_EQ(PointerToMenuInteractor::GetTopCursorLimit(), 0.0f);
    EXPECT_FLOAT_EQ(PointerToMenuInteractor::GetBottomCursorLimit(), 0.3f);
    EXPECT_TRUE(menu.CheckForPointerDpadEmulation(EVec2(0.1f, -0.5f), 4, entry, false, false));
    EXPECT_FLOAT_EQ(PointerToMenuInteractor::GetTopCursorLimit(), -0.3f);
    // The reading lies above the learnt range and so falls in the first band, which reversed is 4
    // - 1 - 0 = 3.
    EXPECT_EQ(entry, 3u);

    // A box whose top is its bottom has no bands.
    PointerToMenuInteractor flat;
    flat.SetBoundingBox(-0.5f, 0.2f, 0.5f, 0.2f);
    EXPECT_FALSE(flat.UsingValidBoundingBox());
    // The readings of the first menu widened the shared range. Without this reset the flat menu
    // could fall back on it and pick an entry.
    PointerToMenuInteractor::ResetCursorLimits();
    EXPECT_FALSE(flat.CheckForPointerDpadEmulation(EVec2(0.1f, 0.0f), 4, entry, false, false))
        << "no range learnt yet: nothing selected";
}

TEST_F(PointerMenusTest, AChangeOfEntryIsPressedUpOrDownAndBuzzes)
{
    PointerToMenuInteractor menu;
    menu.SetBoundingBox(-1.0f, -1.0f, 1.0f, 1.0f);
    // Bands are 2 / 4 = 0.5 high, so y 0.9 gives 1.9 / 0.5 = 3.8, entry 3. Coming from entry 1
    // that is one press down, not two. Below, y -0.9 gives entry 0, and coming from 3 that is one
    // press up.
    EXPECT_TRUE(menu.DoPointerDpadEmulation(EVec2(0.1f, 0.9f), 4, 1, 7));
    EXPECT_FALSE(menu.DoPointerDpadEmulation(EVec2(0.1f, 0.9f), 4, 3, 7)) << "the same entry";
    EXPECT_TRUE(menu.DoPointerDpadEmulation(EVec2(0.1f, -0.9f), 4, 3, 7));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"down 7", "rumble", "up 7", "rumble"}));
}

TEST_F(PointerMenusTest, PixelBoxesGoThroughTheTrackersCutoffs)
{
    // 640 - 30 = 610 and 448 - 35 = 413, the right and bottom edges passed to the box below.
    CursorMovementTracker screens(-30, 640, -35, 448);
    PointerToMenuInteractor menu;
    // Centre (305, 206.5): the box from the centre to the right and bottom
    // edges is (0, 0) to (1, 1).
    menu.SetBoundingBox_Int(screens, 305, 206, 610, 413);
    EXPECT_TRUE(menu.InBoundingBox(EVec2(0.5f, 0.5f)));
    EXPECT_FALSE(menu.InBoundingBox(EVec2(-0.1f, 0.5f)));
    EXPECT_TRUE(menu.InBoundingBox(EVec2(0.999f, 0.999f)));
}

TEST_F(PointerMenusTest, KeysReadUpToSixNumbersAndAFullGridRefusesMore)
{
    PointerToGridInteractor grid(3, nullptr, nullptr, nullptr);
    // The numbers are x, y, column, row, width and height in that order, and those left out stay
    // 0.
    ASSERT_TRUE(grid.AddKey("10:20:0:1"));
    const auto& key = grid.GetKey(0);
    EXPECT_EQ(key.x, 10);
    EXPECT_EQ(key.y, 20);
    EXPECT_EQ(key.column, 0);
    EXPECT_EQ(key.row, 1);
    EXPECT_EQ(key.width, 0);
    EXPECT_EQ(key.height, 0);
    EXPECT_TRUE(key.valid);
    ASSERT_TRUE(grid.AddKey("1:2:3:4:5:6:7"));
    EXPECT_EQ(grid.GetKey(1).height, 6) << "a seventh number is ignored";
    EXPECT_TRUE(grid.AddKey("-4"));
    EXPECT_EQ(grid.GetKey(2).x, -4);
    EXPECT_FALSE(grid.AddKey("0:0")) << "full";
    EXPECT_EQ(grid.GetKeyCount(), 3);
}

TEST_F(PointerMenusTest, EnteringAndLeavingKeysCallsTheMovieOncePerChange)
{
    PointerToGridInteractor grid(4, "onSelect", nullptr, "onLeave");
    grid.SetOffset(100, 50);
    grid.SetCellSize(40, 30);
    grid.AddKey("0:0:0:0");
    grid.AddKey("40:0:1:0");
    // With the offset and the default cell of 40 by 30, the first two keys span x 100 to 140 and
    // 140 to 180, both at y 50 to 80. This key brings its own size and spans x 100 to 180 at y 80
    // to 90, so (170, 85) hits it although a default cell would end at x 140.
    grid.AddKey("0:30:0:1:80:10");
    grid.FindKeyByCursorIntersection(EVec2(120.0f, 60.0f));
    grid.FindKeyByCursorIntersection(EVec2(125.0f, 65.0f));
    grid.FindKeyByCursorIntersection(EVec2(150.0f, 60.0f));
    grid.FindKeyByCursorIntersection(EVec2(170.0f, 85.0f)) /* the wide key's own size */;
    grid.FindKeyByCursorIntersection(EVec2(100.0f, 60.0f)) /* on the left edge: outside */;
    // Still outside every key: the grid was already left, so onLeave is not called again.
    grid.FindKeyByCursorIntersection(EVec2(90.0f, 40.0f));
    // The same position as the first call, but now it follows a leave, so entering (0, 0) counts
    // as a change.
    grid.FindKeyByCursorIntersection(EVec2(120.0f, 60.0f));
    // Row first, then column; (0, 0) is where the grid starts, so entering it
    // first is no change.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"onSelect 0 1", "onSelect 1 0", "onLeave", "onSelect 0 0"}));
    EXPECT_EQ(grid.GetCurrentRow(), 0);
}

TEST_F(PointerMenusTest, WithoutASelectFunctionTheHandlerHearsTheKey)
{
    Heard heard;
    PointerToGridInteractor grid(2, nullptr, &heard, nullptr);
    // Column 2, row 3, 10 by 10 in size. The handler gets the column first, while a movie's select
    // function gets the row first.
    grid.AddKey("0:0:2:3:10:10");
    grid.FindKeyByCursorIntersection(EVec2(5.0f, 5.0f));
    grid.FindKeyByCursorIntersection(EVec2(50.0f, 50.0f));
    EXPECT_EQ(heard.keys, std::vector<std::string>{"2,3"});
    EXPECT_EQ(grid.GetCurrentColumn(), 2) << "no deselect function: the key stays current";
}
