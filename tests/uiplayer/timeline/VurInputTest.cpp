// The animation target's input path: queued pointer and key inputs become
// clip events on a small button movie, traced in the order they run.
#include "uiplayer/object/builtin/VurInput.h"
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/timeline/VurAnimationTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vurinputtest
{

// A button (sprite 2 around a 10 x 10 shape) at 100, 100, and a second one
// at 300, 100 with only a key handler.
const char kButtons[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1
end
frame
place 1 2 name "button" matrix 1 0 0 1 100 100
event 0x400 0 {
  push "press"
  trace
}
event 0x800 0 {
  push "release"
  trace
}
event 0x1000 0 {
  push "release outside"
  trace
}
event 0x2000 0 {
  push "roll over"
  trace
}
event 0x4000 0 {
  push "roll out"
  trace
}
event 0x8000 0 {
  push "drag over"
  trace
}
event 0x10000 0 {
  push "drag out"
  trace
}
place 2 2 name "keys" matrix 1 0 0 1 300 100
event 0x40 0 {
  push "key down"
  trace
}
event 0x80 0 {
  push "key up"
  trace
}
)";

// One Step becomes one AddInput call in Play: kind 0 takes the overload for a position (x, y,
// controller), another kind the one for an event. {1, 65, kDown, 3, 0} is thus type 65 going down
// on device 3 of controller 0.
struct Step
{
    int kind; // 0 pointer to x, y; 1 event type, state, device
    int a;
    int b;
    int c;
    int controller;
};

// Runs the steps, one frame step each, and returns what the handlers traced.
std::vector<std::string> Play(VurClipTree& tree, const std::vector<Step>& steps)
{
    VurAnimationTarget& target = tree.Target();
    // Loading and the first tick may have traced already; only what the steps cause is compared.
    tree.Traces().clear();
    for (const Step& s : steps)
    {
        if (s.kind == 0)
            target.AddInput(s.a, s.b, s.controller);
        else
            target.AddInput(s.a, s.b, s.c, s.controller);
        // ProcessInputs only queues what the input raises and RunActions runs it, so both belong
        // to every step. The traces then come out in step order.
        target.ProcessInputs();
        target.RunActions();
    }
    std::vector<std::string> out;
    // A traced line reads "VurTrace: press"; the text after the first ": " is kept, giving
    // "press".
    for (const std::string& line : tree.Traces())
        out.push_back(line.substr(line.find(": ") + 2));
    return out;
}

// Device number of the pointer steps. The key steps of the tests below pass 3 in the same field.
constexpr int kPointer = 1;
constexpr int kDown = 0;
constexpr int kUp = 1;

Step Move(int x, int y, int controller = 0)
{
    return {0, x, y, 0, controller};
}
Step Press(int controller = 0)
{
    return {1, 0, kDown, kPointer, controller};
}
Step Release(int controller = 0)
{
    return {1, 0, kUp, kPointer, controller};
}

TEST(VurInput, TheWordsPackKindDeviceStateTypeAndTheControllerApart)
{
    // Make takes device, state, type and controller in that order. The type is negative here
    // because it shares its word with other fields and has to come back with its sign.
    const VurInput event = VurInput::Make(1, 5, -3, 2);
    EXPECT_EQ(event.Presence(), 1);
    EXPECT_EQ(event.Source(), 1);
    EXPECT_EQ(event.State(), 5);
    EXPECT_EQ(event.Code(), -3);
    EXPECT_EQ(event.controller, 2u);
    const VurInput at = VurInput::MakePosition(-20, 300, 3);
    EXPECT_TRUE(at.IsPosition());
    EXPECT_EQ(at.X(), -20);
    EXPECT_EQ(at.Y(), 300);
    EXPECT_EQ(at.controller, 3u);
    // Only both words together make two inputs equal.
    EXPECT_FALSE(VurInput::Make(1, 0, 0, 0) == VurInput::Make(1, 0, 0, 1));
}

TEST(VurInput, TheQueueDropsARepeatOfTheLastInputAndWhatPassesItsLength)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kButtons)) << tree.error;
    VurAnimationTarget& target = tree.Target();
    // Type, state, device and controller are the same as in the next call, so the second one adds
    // nothing.
    target.AddInput(0, kDown, kPointer, 0);
    target.AddInput(0, kDown, kPointer, 0);
    EXPECT_EQ(target.InputCount(), 1);
    target.AddInput(0, kDown, kPointer, 1); // another controller's press is another input
    EXPECT_EQ(target.InputCount(), 2);
    // Each move differs from the one before it, so none is dropped as a repeat. Two inputs are
    // queued already: 62 moves fill the queue to 64 and the other 38 are lost.
    for (int i = 0; i < 100; ++i)
        target.AddInput(i, i, 0);
    EXPECT_EQ(target.InputCount(), 64);
    target.FlushInputs();
    EXPECT_EQ(target.InputCount(), 0);
}

TEST(VurInput, PointerSequencesGiveTheButtonEventsOfAPressAndItsRelease)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> traced;
    };
    // The button covers 100 to 110 on both axes, so 105, 105 is over it while 50, 50 and 400, 400
    // are beside it. Where the pointer is at the release decides between "release" and "release
    // outside", and whether it is held decides between drag and roll events.
    const Case cases[] = {
        {"press and release over it", {Move(105, 105), Press(), Release()}, {"roll over", "press", "release"}},
        {"release elsewhere",
         {Move(105, 105), Press(), Move(400, 400), Release()},
         {"roll over", "press", "drag out", "release outside"}},
        {"leave and come back while held",
         {Move(105, 105), Press(), Move(400, 400), Move(105, 105), Release()},
         {"roll over", "press", "drag out", "drag over", "release"}},
        {"pass over without pressing", {Move(105, 105), Move(400, 400)}, {"roll over", "roll out"}},
        {"press beside it", {Move(50, 50), Press(), Release()}, {}},
        {"two pointers roll over once and out when the second leaves",
         {Move(105, 105, 0), Move(106, 106, 1), Move(400, 400, 0), Move(400, 400, 1)},
         {"roll over", "roll out"}},
    };
    for (const Case& c : cases)
    {
        // A fresh tree for each case, since a button still rolled over or held from the previous
        // one would change the events. The tick places the clips that the pointer has to find.
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(kButtons)) << tree.error;
        tree.Tick();
        EXPECT_EQ(Play(tree, c.steps), c.traced) << c.name;
    }
}

TEST(VurInput, AKeyOfAStickFiresDownAloneAndAnyOtherKeyFiresDownAndUpOnItsPress)
{
    struct Case
    {
        int type;
        std::vector<std::string> traced;
    };
    // The stick gives one event for each of its two steps. Key 65 gives down and up together on
    // the press and up once more on the release, hence three.
    const Case cases[] = {
        {kVurInputLeftStick, {"key down", "key up"}},
        {65, {"key down", "key up", "key up"}},
    };
    for (const Case& c : cases)
    {
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(kButtons)) << tree.error;
        tree.Tick();
        EXPECT_EQ(Play(tree, {{1, c.type, kDown, 3, 0}, {1, c.type, kUp, 3, 0}}), c.traced) << c.type;
    }
}

TEST(VurInput, WithAMaskAClipOutsideItGetsNoEventsAndIsNotPicked)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kButtons)) << tree.error;
    tree.Tick();
    // The mask is the clip at depth 2, which has the key handlers. The button at depth 1 falls
    // outside it, so the three pointer steps trace nothing and the single key press gives both
    // lines.
    tree.Target().inputMask = tree.At({2});
    EXPECT_EQ(Play(tree, {Move(105, 105), Press(), Release(), {1, 65, kDown, 3, 0}}),
              (std::vector<std::string>{"key down", "key up"}));
    EXPECT_EQ(tree.Target().GetTopHolder(0), nullptr);
}

TEST(VurInput, ADraggedClipFollowsItsPointerInsideItsBounds)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kButtons)) << tree.error;
    tree.Tick();
    VurAnimationTarget& target = tree.Target();
    VurCIH* button = tree.At({1});
    VurAnimationTarget::DragRecord* drag = target.SetDragMC(button, 0);
    drag->bounds[2] = 150.0f; // right only: the left stays open
    target.AddInput(20, 30, 0);
    target.ProcessInputs(); // the pointer moves after this step's drag
    // The drag reads the pointer position left by the step before, so this second call is the one
    // that moves the clip to 20, 30.
    target.ProcessInputs();
    EXPECT_EQ(button->GetPositionMatrixConst().tx, 20.0f);
    EXPECT_EQ(button->GetPositionMatrixConst().ty, 30.0f);
    target.AddInput(500, 30, 0);
    target.ProcessInputs();
    target.ProcessInputs();
    // The pointer is at 500, but the right bound holds the clip at 150.
    EXPECT_EQ(button->GetPositionMatrixConst().tx, 150.0f);
    target.SetDragMC(nullptr, 0);
}

// An object listening to Mouse and Key, each handler tracing its event.
const char kListeners[] = R"(movie version 8 stage 640 480 frame 20
frame
action {
  push "o", 0, "Object"
  newobject
  setvariable
  pushstringgetvar "o"
  push "onMouseDown"
  definefunction "" () {
    push "mouse down"
    trace
  }
  setmember
  pushstringgetvar "o"
  push "onMouseUp"
  definefunction "" () {
    push "mouse up"
    trace
  }
  setmember
  pushstringgetvar "o"
  push "onKeyDown"
  definefunction "" () {
    push "key down"
    trace
  }
  setmember
  pushstringgetvar "o"
  push 1
  pushstringgetvar "Mouse"
  push "addListener"
  callmethod
  pop
  pushstringgetvar "o"
  push 1
  pushstringgetvar "Key"
  push "addListener"
  callmethod
  pop
}
)";

// A button that starts dragging itself when pressed.
const char kDraggable[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1
end
frame
place 1 2 name "button" matrix 1 0 0 1 100 100
event 0x400 0 {
  push "free", 0, "_root.button"
  startdrag
}
)";

TEST(VurInput, APressHandlerDragsWithTheControllerThatPressed)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kDraggable)) << tree.error;
    tree.Tick();
    // The startdrag action names no controller. It runs from an input of controller 2, and that is
    // the index under which the drag record is then found.
    Play(tree, {Move(105, 105, 2), Press(2)});
    const VurAnimationTarget::DragRecord* drag = tree.Target().GetDragPos(2);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->clip, tree.At({1}));
    // The pointer that pressed moves the clip (locked to it); another one
    // does not.
    Play(tree, {Move(205, 155, 0), Move(305, 255, 2)});
    // One more step is needed, as the drag runs before the pointer moves: during Play the clip has
    // not yet seen 305, 255.
    tree.Target().ProcessInputs();
    // The clip's origin sits on the pointer itself. Had the 5 units between origin and press been
    // kept, this would be 300.
    EXPECT_EQ(tree.At({1})->GetPositionMatrixConst().tx, 305.0f);
    EXPECT_EQ(tree.At({1})->GetPositionMatrixConst().ty, 255.0f);
    tree.Target().SetDragMC(nullptr, 2);
}

TEST(VurInput, KeyReadsAStickFromTheTablesOfItsSource)
{
    VurClipTree tree;
    VurAnimationTarget::sgAStickLeft[3] = {0.5f, -0.25f};
    VurAnimationTarget::sgAStickRight[3] = {1.0f, 0.75f};
    ASSERT_NE(gVurInputSide.stickRecord, nullptr);
    // The address is compared, not the values: the caller gets the table's own entry and no copy.
    EXPECT_EQ(gVurInputSide.stickRecord(3, kVurInputLeftStick), &VurAnimationTarget::sgAStickLeft[3]);
    EXPECT_EQ(gVurInputSide.stickRecord(3, kVurInputRightStick)->y, 0.75f);
    // A code that is no stick and a controller number of 256 both give null, so a caller has to
    // check before reading.
    EXPECT_EQ(gVurInputSide.stickRecord(3, 65), nullptr);
    EXPECT_EQ(gVurInputSide.stickRecord(256, kVurInputLeftStick), nullptr);
    // The tables are static and outlive this tree, so the values are zeroed for the tests that
    // follow.
    VurAnimationTarget::sgAStickLeft[3] = {};
    VurAnimationTarget::sgAStickRight[3] = {};
}

TEST(VurInput, ListenersHearPointerPressesAndKeysButNotPointerMoves)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kListeners)) << tree.error;
    tree.Tick();
    // The frame's script ran in the tick and added the same object to both sets, once each.
    ASSERT_EQ(tree.Target().mouseListenerSet->Count(), 1);
    ASSERT_EQ(tree.Target().listenerSet->Count(), 1);
    // The move reaches no listener, and the final key release traces nothing because the object
    // has no onKeyUp member.
    EXPECT_EQ(Play(tree, {Move(10, 10), Press(), Release(), {1, 65, kDown, 3, 0}, {1, 65, kUp, 3, 0}}),
              (std::vector<std::string>{"mouse down", "mouse up", "key down"}));
}

} // namespace vurinputtest
