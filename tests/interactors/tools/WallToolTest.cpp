#include "interactors/tools/WallManipulator.h"

#include "tests/interactors/tools/WallLot.h"

#include <gtest/gtest.h>

#include <functional>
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
)", 986, Tool::kUndoWallsBuilt, {}, {}},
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
)", 984, Tool::kUndoWallsBuilt, {"UI_SELECT"}, {}},
        {"a plain wall in the garden is refused",
         [&] { Line(Corner(4, 12), Corner(7, 12)); },
         "", 984, Tool::kUndoWallsBuilt, {"UI_SELECT", "UI_OUT_OF_BOUNDS"}, {}},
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
)", 954, Tool::kUndoWallsBuilt, {"UI_SELECT"}, {}},
        {"the remove tool leaves the shell's outer wall",
         [&] {
             Start(false, true);
             Line(Corner(5, 3), Corner(7, 3));
         },
         "", 954, UndoRedoCommand::kNone, {"UI_SELECT", "UI_OUT_OF_BOUNDS"}, {}},
        {"a budget of two rooms takes no third: rolled back",
         [&] {
             budget.rooms = 2;
             Start();
             Room(Corner(5, 8), Corner(8, 10));
         },
         "", 954, UndoRedoCommand::kNone, {"UI_OUT_OF_BOUNDS"}, {"bb_room_limit"}},
        {"the remove tool takes the whole room and refunds it",
         [&] {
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
)", 968, Tool::kUndoWallsRemoved, {}, {}},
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
)", 954, Tool::kUndoWallsBuilt, {"UI_PLACE_WALL", "UI_CANCEL"}, {}},
        {"a line that starts and ends on one corner builds nothing",
         [&] {
             Start();
             Line(Corner(9, 9), Corner(9, 9));
         },
         "", 954, UndoRedoCommand::kNone, {"UI_SELECT", "UI_OUT_OF_BOUNDS"}, {}},
    };
    Start();
    ASSERT_EQ(WallText(), Layer(kShell));
    for (const auto& step : steps)
    {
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
