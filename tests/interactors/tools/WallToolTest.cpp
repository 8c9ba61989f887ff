/*
 * Plays the wall tool as a player would and checks what each action leaves on the lot. Helpers of
 * the WallLot fixture start the tool in a mode and feed it clicks; the tests then read back a text
 * drawing of the walls, the funds, the undo record and the sounds, windows and notifications.
 * These records pile up in the fixture, so a test that looks at one action clears them just before
 * it. Funds, budget limits and options are changed before a new Start. A second fixture adds
 * objects that stand at walls.
 */
#include "interactors/tools/WallManipulator.h"

#include "level/lots/HUTIO.h"
#include "tests/interactors/tools/WallLot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;
using walllot::WallLot;

namespace
{

using Tool = WallManipulator;

// The shell as the lot starts.
const char* kShell = R"(
+  +  +  +  +  +  +  +  +  +  +  +
  0  0  0  0  0  0  0  0  0  0  0  0
+  +--+--+--+--+--+--+--+--+--+--+
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +--+--+--+--+--+--+--+--+--+--+
  0  0  0  0  0  0  0  0  0  0  0  0
+  +  +  +  +  +  +  +  +  +  +  +
)";

// Layer steps over the first character without looking at it, so an empty string must not reach
// it: the copy would start beyond the terminator.
class WallTool : public WallLot
{
protected:
    // The expected layer starts with a newline, for the raw strings' sake.
    static std::string Layer(const char* text) { return std::string(text + 1); }
};

// One player's session on the lot: each step's wall layer, funds and undo
// record. An empty layer means the step changed nothing.
TEST_F(WallTool, ASessionOfWallsRoomsFencesRemovalsAndUndoOnTheLot)
{
    // The steps build on each other, so their order matters: 1000 - 14 - 2 - 30 = 954, the removal
    // brings 968 and its undo 954 again. In a drawing the top left + is corner (2, 2) and a tile
    // is three characters wide. The signs -- and | are walls on a tile's -y and -x edges, == is a
    // fence, a backslash a diagonal, and the digit is the room. The room from corner (4, 4) thus
    // starts two tiles in and two down.
    const struct
    {
        const char* name;
        std::function<void()> act;
        const char* layer;
        int funds;
        int undo;
        std::vector<std::string> sounds;
        std::vector<std::string> texts;
    } steps[] = {
        {"a room of 4 x 3 tiles: 14 segments at 1 each",
         [&] {
             Start();
             Room(Corner(4, 4), Corner(8, 7));
         },
         R"(
+  +  +  +  +  +  +  +  +  +  +  +
  0  0  0  0  0  0  0  0  0  0  0  0
+  +--+--+--+--+--+--+--+--+--+--+
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1  1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +--+--+--+--+--+--+--+--+--+--+
  0  0  0  0  0  0  0  0  0  0  0  0
+  +  +  +  +  +  +  +  +  +  +  +
)",
         986,
         Tool::kUndoWallsBuilt,
         {},
         {}},
        {"a diagonal line of two tiles",
         [&] { Line(Corner(10, 5), Corner(12, 7)); },
         R"(
+  +  +  +  +  +  +  +  +  +  +  +
  0  0  0  0  0  0  0  0  0  0  0  0
+  +--+--+--+--+--+--+--+--+--+--+
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1 \1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1 \1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +--+--+--+--+--+--+--+--+--+--+
  0  0  0  0  0  0  0  0  0  0  0  0
+  +  +  +  +  +  +  +  +  +  +  +
)",
         984,
         Tool::kUndoWallsBuilt,
         {"UI_SELECT"},
         {}},
        {"a plain wall in the garden is refused",
         [&] { Line(Corner(4, 12), Corner(7, 12)); },
         "",
         984,
         Tool::kUndoWallsBuilt,
         {"UI_SELECT", "UI_OUT_OF_BOUNDS"},
         {}},
        {"a fence there is built, 3 at 10",
         [&] {
             Start(true);
             Line(Corner(4, 12), Corner(7, 12));
         },
         R"(
+  +  +  +  +  +  +  +  +  +  +  +
  0  0  0  0  0  0  0  0  0  0  0  0
+  +--+--+--+--+--+--+--+--+--+--+
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1 \1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1 \1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +--+--+--+--+--+--+--+--+--+--+
  0  0  0  0  0  0  0  0  0  0  0  0
+  +  +==+==+==+  +  +  +  +  +  +
)",
         954,
         Tool::kUndoWallsBuilt,
         {"UI_SELECT"},
         {}},
        {"the remove tool leaves the shell's outer wall",
         [&] {
             // The second argument picks the remove tool. Start also clears the undo record, so a
             // refusal after it reads kNone, while the plain wall refused earlier, without a
             // Start, still showed the record of the diagonal.
             Start(false, true);
             Line(Corner(5, 3), Corner(7, 3));
         },
         "",
         954,
         UndoRedoCommand::kNone,
         {"UI_SELECT", "UI_OUT_OF_BOUNDS"},
         {}},
        {"a budget of two rooms takes no third: rolled back",
         [&] {
             budget.rooms = 2;
             Start();
             Room(Corner(5, 8), Corner(8, 10));
         },
         "",
         954,
         UndoRedoCommand::kNone,
         {"UI_OUT_OF_BOUNDS"},
         {"bb_room_limit"}},
        {"the remove tool takes the whole room and refunds it",
         [&] {
             // Replaces the limit of two rooms, which would otherwise reach the later steps. The
             // diagonal and the fence stay, so just the 14 segments of the room are refunded.
             budget.rooms = -1;
             Start(false, true);
             Room(Corner(4, 4), Corner(8, 7));
         },
         R"(
+  +  +  +  +  +  +  +  +  +  +  +
  0  0  0  0  0  0  0  0  0  0  0  0
+  +--+--+--+--+--+--+--+--+--+--+
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1 \1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1 \1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +--+--+--+--+--+--+--+--+--+--+
  0  0  0  0  0  0  0  0  0  0  0  0
+  +  +==+==+==+  +  +  +  +  +  +
)",
         968,
         Tool::kUndoWallsRemoved,
         {},
         {}},
        {"one undo puts all four sides back and charges again",
         [&] { tool.OnCommandPressed(11, 1.0f); },
         R"(
+  +  +  +  +  +  +  +  +  +  +  +
  0  0  0  0  0  0  0  0  0  0  0  0
+  +--+--+--+--+--+--+--+--+--+--+
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1 \1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1| 2  2  2  2| 1  1  1 \1  1| 0
+  +  +--+--+--+--+  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +  +  +  +  +  +  +  +  +  +  +
  0| 1  1  1  1  1  1  1  1  1  1| 0
+  +--+--+--+--+--+--+--+--+--+--+
  0  0  0  0  0  0  0  0  0  0  0  0
+  +  +==+==+==+  +  +  +  +  +  +
)",
         954,
         Tool::kUndoWallsBuilt,
         {"UI_PLACE_WALL", "UI_CANCEL"},
         {}},
        {"a line that starts and ends on one corner builds nothing",
         [&] {
             Start();
             Line(Corner(9, 9), Corner(9, 9));
         },
         "",
         954,
         UndoRedoCommand::kNone,
         {"UI_SELECT", "UI_OUT_OF_BOUNDS"},
         {}},
    };
    Start();
    ASSERT_EQ(WallText(), Layer(kShell));
    for (const auto& step : steps)
    {
        // Taken before the action, as the expected result of a step with an empty layer.
        const std::string before = WallText();
        host.sounds.clear();
        budget.texts.clear();
        step.act();
        EXPECT_EQ(WallText(), *step.layer ? Layer(step.layer) : before) << step.name;
        EXPECT_EQ(Funds(), step.funds) << step.name;
        EXPECT_EQ(UndoCode(), step.undo) << step.name;
        EXPECT_EQ(host.sounds, step.sounds) << step.name;
        EXPECT_EQ(budget.texts, step.texts) << step.name;
    }
}

} // namespace

namespace
{

// Sets anchor and end directly and asks for a verdict. From (5, 5) the end (8, 5) is 3 tiles along
// one axis, (7, 7) is 2 along both and counts as 2 segments, and (8, 6) is 3 by 1 and fits no
// direction. An invalid line reports 0 placeable.
TEST_F(WallTool, OnlyAxisAndDiagonalLinesAreValidAndAPointHasNoDirection)
{
    const struct
    {
        EVec3 end;
        bool valid;
        int placeable;
    } cases[] = {
        {Corner(8, 5), true, 3},  {Corner(5, 8), true, 3},  {Corner(7, 7), true, 2},
        {Corner(8, 6), false, 0}, {Corner(6, 7), false, 0}, {Corner(5, 5), false, 0},
    };
    Start();
    for (const auto& c : cases)
    {
        // The end goes in through SnapToPos and not through the cursor, which would pull (8, 6)
        // onto a valid direction and hide the invalid cases.
        tool.SetAnchorPoint(Corner(5, 5));
        tool.SnapToPos(c.end);
        tool.ValidateWallSegment();
        EXPECT_EQ(tool.IsValidWallSegment(), c.valid) << c.end.x << "," << c.end.y;
        EXPECT_EQ(tool.GetPlaceableCount(), c.placeable) << c.end.x << "," << c.end.y;
    }
}

TEST_F(WallTool, TheLineKeepsToEightDirectionsOnlyBeyondOneTileOfTheAnchor)
{
    // Measured from the anchor (5, 5): (0.8, 0.3) is within a tile and goes to the nearest corner,
    // (6, 5). (2.3, 1.2) lies at about 28 degrees, past the 22.5 halfway between axis and
    // diagonal, so it ends on (7, 7). (3.4, 0.6) lies at about 10 degrees and falls to the axis,
    // at (8, 5).
    const struct
    {
        EVec3 cursor;
        EVec3 end;
    } cases[] = {
        // Near the anchor the cursor's own corner is the end.
        {EVec3(5.8f, 5.3f, 0.0f), EVec3(6.0f, 5.0f, 0.0f)},
        // Further out it is pulled onto the nearest of the eight directions.
        {EVec3(7.3f, 6.2f, 0.0f), EVec3(7.0f, 7.0f, 0.0f)},
        {EVec3(8.4f, 5.6f, 0.0f), EVec3(8.0f, 5.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        // A new Start drops the anchor of the case before, so the click anchors again instead of
        // finishing a line. The end point is read while the line is still open.
        Start();
        CursorAt(EVec3(5.0f, 5.0f, 0.0f));
        tool.OnCommandPressed(0, 1.0f);
        Frame();
        CursorAt(c.cursor);
        EXPECT_EQ(tool.GetEndPoint().x, c.end.x) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(tool.GetEndPoint().y, c.end.y) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST_F(WallTool, AFinishedRoomReportsItsCountChangeAndTellsTheWishesOfTheNewRoom)
{
    Start();
    Room(Corner(4, 4), Corner(8, 7));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].state, kNotifyToolStarted);
    EXPECT_EQ(heard[1].state, kNotifySuccess);
    // The count is a change, not a total: 1000 / 50 = 20 at the start, 14 used, 6 left.
    EXPECT_EQ(heard[1].count, -14) << "20 affordable at 50 a segment, 14 built";
    EXPECT_EQ(tool.GetAvailableCount(), 6);
    EXPECT_EQ(budget.roomsAdded, 1);
    EXPECT_EQ(budget.events, (std::vector<int>{1480, 1391}));
    EXPECT_EQ(marshall.updates, 1);

    // A wall that makes no room; free building never limits nor counts.
    host.options.push_back("enable_free_items");
    // Cleared so that the size below counts just the second start and its line.
    heard.clear();
    Start();
    EXPECT_EQ(tool.GetAvailableCount(), -1);
    Line(Corner(9, 4), Corner(9, 6));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].count, 0);
    EXPECT_EQ(budget.roomsAdded, 1);
}

TEST_F(WallTool, WithoutAFireCheckerOrItsConsentNoLineIsAnchored)
{
    Start();
    // Refuses from here to the end of the test, so the anchor set by the remove tool below shows
    // that it works without consent.
    marshall.allow = false;
    CursorAt(Corner(5, 5));
    tool.OnCommandPressed(0, 1.0f);
    EXPECT_FALSE(tool.IsAnchored());
    EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS");
    // The remove tool needs no fire checker.
    Start(false, true);
    tool.OnCommandPressed(0, 1.0f);
    EXPECT_TRUE(tool.IsAnchored());
}

TEST_F(WallTool, AnOverLongLineIsRefusedBeforeAnyChange)
{
    // Lowers the money before Start: 100 / 50 = 2 segments. The line of 4 would cost just 4 at 1 a
    // segment, so it is the count that refuses it, not the price.
    family.SetFunds(100, nullptr);
    Start();
    ASSERT_EQ(tool.GetAvailableCount(), 2);
    const std::string before = WallText();
    Line(Corner(4, 5), Corner(8, 5));
    EXPECT_FALSE(tool.IsValidWallSegment());
    EXPECT_EQ(WallText(), before);
    EXPECT_EQ(Funds(), 100);
}

// The lot with a door kind of its own, for the objects that stand in and
// against walls.
class WallObjects : public WallTool
{
protected:
    // The same number as the guid 9984 in the catalogue text below; the two have to change
    // together.
    static constexpr unsigned int kDoor = 0x2700;
    // Bits of the object's data 13. 0x8 asks for a wall on the -x side, and 0x800, the same bit
    // eight places up, wants that side open. The tests also use 0x2, for a wall on the +x side.
    static constexpr int kNeedsWallWest = 0x8;
    static constexpr int kOpenWest = 0x800;

    // The order matters: the objects go first, while the catalogue that holds their kinds still
    // exists, then that catalogue, and last the folder is set to the lot's own again.
    ~WallObjects() override
    {
        registry.KillAllObjects();
        doors.reset();
        SetObjectFolder(&catalog.folder);
    }
    // Puts a ready door in the middle of a tile on level 1. The registry has the object from
    // AddObject on and the destructor clears it there, so callers don't delete it. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    cXObject* Door(int x, int y)
    {
        auto* door = new cXObject(doors->Guid(kDoor));
        EXPECT_NE(registry.AddObject(door, 0), 0);
        door->Initialize();
        buildlot::Kinds::Ready(door);
        door->SetLevel(1);
        EXPECT_TRUE(door->Place(Centre(x, y), 1, nullptr, 0));
        return door;
    }
    // The -x edges of tiles (6, 4) to (6, 6).
    void WallAtSix()
    {
        Start();
        Line(Corner(6, 4), Corner(6, 7));
        ASSERT_TRUE(GetFixedWorld()->GetWall(CTilePt(6, 5, 1)).HasWall(kWallWest));
    }

    std::unique_ptr<cattest::Catalog> doors = std::make_unique<cattest::Catalog>(cattest::Database(
        std::string(buildlot::kKinds) + R"(, {"name": "door", "definitions": [{"id": 1, "guid": 9984, "type": 8}]})"));
};

// Asks the remove tool about one wall, the -x edge of tile (6, 5), while the objects at it change.
// An object counts from either side of the wall, but a door on the tile settles the answer without
// the others.
TEST_F(WallObjects, AnObjectThatNeedsTheWallKeepsItButADoorDecidesAlone)
{
    WallAtSix();
    const CTilePt tile(6, 5, 1);
    Start(false, true);
    EXPECT_TRUE(tool.CanChangeTileDelete(tile, kWallWest)) << "nothing stands there";

    cXObject* chair = Stand(buildlot::kChair, 6, 5);
    chair->SetData(13, kNeedsWallWest);
    EXPECT_FALSE(tool.CanChangeTileDelete(tile, kWallWest)) << "the chair needs the wall at its -x side";
    chair->SetData(13, 0x1);
    EXPECT_TRUE(tool.CanChangeTileDelete(tile, kWallWest)) << "the chair needs another side";

    // From the tile across, the same wall is on the chair's +x side.
    cXObject* other = Stand(buildlot::kChair, 5, 5);
    // The chair on (6, 5) asks for another side by now, so the refusal can come only from this one
    // on (5, 5).
    other->SetData(13, 0x2);
    EXPECT_FALSE(tool.CanChangeTileDelete(tile, kWallWest));

    // A door on the tile decides alone: it needs the wall, but the wall is
    // plain, so it goes, whatever stands across.
    chair->Pickup();
    // The object on (5, 5) stays and still needs this wall, so without the door the answer would
    // be no, as just seen.
    cXObject* door = Door(6, 5);
    door->SetData(13, kNeedsWallWest);
    EXPECT_TRUE(tool.CanChangeTileDelete(tile, kWallWest));
    // In a door's own wall style it stays.
    TileWalls walls = GetFixedWorld()->GetWall(tile);
    // walls is a copy, so the style reaches the world only with SetWall below.
    walls.SetStyle(3, kWallWest);
    GetFixedWorld()->SetWall(tile, walls);
    EXPECT_FALSE(tool.CanChangeTileDelete(tile, kWallWest));
}

// Puts one question in three ways: to the static check, which names the object in the way and a
// reason, to the hut services, which return that object or null, and to the tool with a real line.
// No wall stands there yet.
TEST_F(WallObjects, AnObjectWantingItsSideOpenConflictsWithANewWallAndTheShellsAsk)
{
    InstallObjectToolHooks();
    const CTilePt tile(6, 5, 1);
    cXObject* chair = Stand(buildlot::kChair, 6, 5);
    cXObject* object = nullptr;
    int reason = 0;
    EXPECT_TRUE(WallManipulator::DoesNotConflictWithExistingArchitecture(tile, kWallWest, &object, &reason));
    EXPECT_EQ(GetHutServices().ConflictingArchitecture(tile, kWallWest), nullptr);

    chair->SetData(13, kOpenWest);
    EXPECT_FALSE(WallManipulator::DoesNotConflictWithExistingArchitecture(tile, kWallWest, &object, &reason));
    EXPECT_EQ(object, chair);
    EXPECT_EQ(reason, 11);
    EXPECT_EQ(GetHutServices().ConflictingArchitecture(tile, kWallWest), chair);
    // The +x and +y edges are the next tiles' business.
    EXPECT_TRUE(WallManipulator::DoesNotConflictWithExistingArchitecture(tile, kWallEast, &object, &reason));
    // Turned a half turn, the chair's open side faces +x.
    SetDirection(4, chair);
    // Data 13 is unchanged; the side it names turns with the object, so the -x edge of the tile is
    // free now.
    EXPECT_TRUE(WallManipulator::DoesNotConflictWithExistingArchitecture(tile, kWallWest, &object, &reason));
    UninstallObjectToolHooks();

    // The tool refuses the line through the chair's open side.
    chair->SetData(13, kOpenWest);
    SetDirection(0, chair);
    Start();
    Line(Corner(6, 4), Corner(6, 7));
    // Looks at tile (6, 4), next to the chair's: the line is refused as a whole, not just the
    // segment in conflict.
    EXPECT_FALSE(GetFixedWorld()->GetWall(CTilePt(6, 4, 1)).HasWall(kWallWest));
    EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS");
}

} // namespace

namespace
{

TEST_F(WallTool, APlainLineOverStandingWallsAddsOnlyWhatIsMissing)
{
    Start();
    Room(Corner(4, 4), Corner(8, 7));
    const std::string room = WallText();
    // Along the room's north wall: all there, so the preview shows a
    // removal, and finishing it builds nothing.
    CursorAt(Corner(4, 4));
    tool.OnCommandPressed(0, 1.0f);
    Frame();
    CursorAt(Corner(8, 4));
    EXPECT_TRUE(tool.IsSellMode());
    EXPECT_EQ(tool.GetAffectedCount(), 4);
    host.sounds.clear();
    tool.OnCommandPressed(0, 1.0f);
    Frame();
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"UI_OUT_OF_BOUNDS"}));
    EXPECT_EQ(WallText(), room);
    EXPECT_EQ(Funds(), 986);

    // Two tiles further, the two missing segments are built.
    Line(Corner(6, 4), Corner(10, 4));
    // The line covers 4 segments, of which x = 6 and 7 belong to the room; 8 and 9 are new, so 986
    // - 2 = 984.
    EXPECT_EQ(Funds(), 984);
    for (int x = 4; x < 10; ++x)
        EXPECT_TRUE(GetFixedWorld()->GetWall(CTilePt(x, 4, 1)).HasWall(kWallNorth)) << x;
}

TEST_F(WallTool, ARoomBesideAnotherPaysOnlyForItsNewSides)
{
    // With 1000 the tool could place 20 segments and only 6 after the first room, too few for the
    // 10 of the second outline. 5000 gives 100, which leaves 86.
    family.SetFunds(5000, nullptr);
    Start();
    Room(Corner(4, 4), Corner(8, 7));
    ASSERT_EQ(Funds(), 4986);
    // Its west side is the first room's east wall.
    CursorAt(Corner(8, 4));
    tool.OnCommandPressed(3, 1.0f);
    CursorAt(Corner(10, 7));
    EXPECT_TRUE(tool.IsValidWallSegment());
    // 2 x 3 tiles have an outline of 2 * (2 + 3) = 10 segments. Three of them already stand, so 7
    // are paid for.
    EXPECT_EQ(tool.GetPlaceableCount(), 10);
    EXPECT_EQ(tool.GetAffectedCount(), 3);
    tool.OnCommandPressed(0, 1.0f);
    Frame();
    EXPECT_EQ(Funds(), 4986 - 7);
    EXPECT_EQ(GetFixedWorld()->GetRoom(CTilePt(9, 5, 1)), 3);

    // With money for six more segments the next such room is refused
    // whole: the check counts every segment of the outline.
    Start();
    // 4979 / 50 = 99, and 300 / 50 = 6 after the Start that takes in the new funds.
    ASSERT_EQ(tool.GetAvailableCount(), 99);
    family.SetFunds(300, nullptr);
    Start();
    ASSERT_EQ(tool.GetAvailableCount(), 6);
    CursorAt(Corner(10, 4));
    tool.OnCommandPressed(3, 1.0f);
    CursorAt(Corner(12, 7));
    EXPECT_FALSE(tool.IsValidWallSegment());
}

// Undo is its own opposite: one press takes the four segments away and gives 4 back, the next
// builds them and charges 4. The undo code names what the last press did.
TEST_F(WallTool, UndoingTwiceBuildsAgain)
{
    Start();
    const std::string empty = WallText();
    Line(Corner(5, 4), Corner(5, 8));
    const std::string built = WallText();
    ASSERT_NE(built, empty);
    const struct
    {
        const std::string& layer;
        int funds;
        int undo;
    } presses[] = {
        {empty, 1000, Tool::kUndoWallsRemoved},
        {built, 996, Tool::kUndoWallsBuilt},
        {empty, 1000, Tool::kUndoWallsRemoved},
    };
    for (const auto& press : presses)
    {
        ASSERT_TRUE(tool.OnUndoButton());
        EXPECT_EQ(WallText(), press.layer);
        EXPECT_EQ(Funds(), press.funds);
        EXPECT_EQ(UndoCode(), press.undo);
    }
    // A new start forgets the buffer's owner's record.
    Start();
    EXPECT_FALSE(tool.OnUndoButton());
}

TEST_F(WallTool, TheBudgetRefusesEveryLimitOutsideAuthorMode)
{
    // The code is what the budget answers. In author mode the same codes neither stop the wall nor
    // open a window.
    const struct
    {
        int code;
        bool author;
        bool built;
        std::vector<std::string> texts;
    } cases[] = {
        {1, false, false, {"bb_room_limit"}},
        {3, false, false, {"Tutorial_MaxWalls"}},
        // Too many fences has no window of its own.
        {2, false, false, {}},
        {1, true, true, {}},
        {3, true, true, {}},
    };
    for (const auto& c : cases)
    {
        budget.code = c.code;
        budget.texts.clear();
        host.authorMode = c.author;
        Start();
        const std::string before = WallText();
        const int funds = Funds();
        Line(Corner(5, 4), Corner(5, 8));
        EXPECT_EQ(budget.texts, c.texts) << c.code << c.author;
        EXPECT_EQ(WallText() != before, c.built) << c.code << c.author;
        EXPECT_EQ(Funds(), c.built ? funds - 4 : funds) << c.code << c.author;
        if (c.built)
        {
            // Takes the walls away again: the next case draws the same line, and over standing
            // walls it would build nothing.
            ASSERT_TRUE(tool.OnUndoButton());
        }
        else
        {
            EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS") << c.code << c.author;
        }
    }
}

TEST_F(WallTool, LeavingWhileDrawingCancelsAndASwapStartsOver)
{
    Start();
    CursorAt(Corner(5, 4));
    tool.OnCommandPressed(0, 1.0f);
    Frame();
    // The same command does two things: with a line open it cancels the line and stays in the
    // tool, and when idle, as further down, it asks to leave.
    tool.OnCommandPressed(4, 1.0f);
    Frame();
    EXPECT_FALSE(tool.IsAnchored());
    EXPECT_EQ(host.sounds.back(), "UI_CANCEL");
    heard.clear();
    tool.OnCommandPressed(4, 1.0f);
    Frame();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, Tool::kNotifyLeaveTool) << "idle, leaving asks the catalogue to leave the tool";

    Start(false, true);
    heard.clear();
    tool.OnCommandPressed(0, 1.0f);
    Frame();
    tool.OnCommandPressed(1, 1.0f);
    Frame();
    // The two stick bits may stay set; everything else in the state, the open line included, must
    // be gone.
    EXPECT_EQ(tool.GetState() & ~(Tool::kStickHeld | Tool::kStickMoved), 0u);
    EXPECT_EQ(host.sounds.back(), "UI_BROWSE");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, kNotifySwapRequested);
}

} // namespace
