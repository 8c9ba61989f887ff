/*
 * Assembles small movies from text, loads them into a clip tree, steps the tree and compares its
 * printed display list and traced lines with fixed expectations. Frame actions and handlers mostly
 * pass through the target's action queue: a clip's own tick only fills it, while RunActions, or a
 * Tick of the whole tree, runs what is queued. Tests about calls, timers and unloading replace the
 * global function hooks, so that a plain object can act as a function with a known defining clip.
 * The later tests follow reference, root and zombie counts while clips are removed, collected or
 * replaced. Hooks, list limits and reporters are process-wide, so a test sets up the ones it needs
 * before it uses them.
 */
#include "tests/support/uiplayer/VurClipTree.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValueSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace
{

// A three-frame sprite (2) that places one shape a frame, and a class
// export (3) whose init action defines the class.
const char kThreeFrames[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1 name "a"
frame
place 2 1 name "b"
frame
place 3 1 name "c"
end
sprite 3
frame
end
export 3 "__Packages.Demo"
frame
initaction 2 {
  push "init 2"
  trace
}
initaction 3 {
  push "class"
  trace
}
place 1 2 name "clip"
place 2 2 name "other"
)";

int Count(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, so the "VurTrace: " prefix has to be part of the line asked for.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(VurTimeline, AThreeFrameSpriteLoopsBackKeepingHighDepthsAndScriptSpritesAndRunsInitActionsOnce)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kThreeFrames)) << tree.error;
    tree.Tick();
    // A printed line is the depth, the name, # with the character's id and, for a sprite, f with
    // its frame; two more spaces of indent mean one level deeper.
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 clip #2 f0\n"
                            "    1 a #1\n"
                            "  2 other #2 f0\n"
                            "    1 a #1\n");
    // The class definition runs before the other init action, each once.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: class", "VurTrace: init 2"}));

    VurCIH* clip = tree.At({1});
    ASSERT_NE(clip, nullptr);
    const VurCharacter* sprite = tree.File()->Character(2);
    // Depth 0x4000 + 7 prints as 16391. It stands for a clip in the high depths, while the next
    // one sits at 5, among the depths that frames use, and has to survive the loop because no
    // frame placed it.
    VurCIH* high = clip->InsertChild(nullptr, sprite, 0x4000 + 7, "high", nullptr);
    VurCIH* made = clip->InsertChild(nullptr, sprite, 5, "made", nullptr);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(made, nullptr);

    // A new sprite starts before its first frame. Two ticks therefore take "clip" from frame 0 to
    // 2 but the two inserted sprites only to frame 1.
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 clip #2 f2\n"
                            "    1 a #1\n"
                            "    2 b #1\n"
                            "    3 c #1\n"
                            "    5 made #2 f1\n"
                            "      1 a #1\n"
                            "      2 b #1\n"
                            "    16391 high #2 f1\n"
                            "      1 a #1\n"
                            "      2 b #1\n"
                            "  2 other #2 f2\n"
                            "    1 a #1\n"
                            "    2 b #1\n"
                            "    3 c #1\n");

    // Past its last frame the sprite jumps back to frame 0: what later
    // frames placed goes, the holder frame 0 placed stays the same holder.
    VurCIH* a = tree.At({1, 1});
    tree.Tick();
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 clip #2 f0\n"
                            "    1 a #1\n"
                            "    5 made #2 f2\n"
                            "      1 a #1\n"
                            "      2 b #1\n"
                            "      3 c #1\n"
                            "    16391 high #2 f2\n"
                            "      1 a #1\n"
                            "      2 b #1\n"
                            "      3 c #1\n"
                            "  2 other #2 f0\n"
                            "    1 a #1\n");
    EXPECT_EQ(tree.At({1, 1}), a);
    EXPECT_EQ(Count(tree.Traces(), "VurTrace: class"), 1);
    EXPECT_EQ(Count(tree.Traces(), "VurTrace: init 2"), 1);

    // Held by reference, so that the marks can be read again after the root is removed; the file
    // stays alive through the tree.
    const auto& run = tree.File()->Resolved();
    EXPECT_TRUE(run.exportRun[0]);
    EXPECT_TRUE(std::all_of(run.initRun.begin(), run.initRun.end(), [](const auto& mark) { return mark.second; }));
    // Taking the root out of the levels clears the marks of the exports and of the init actions,
    // so none of them counts as already run any more.
    tree.Target().Levels().removeObject(tree.Root());
    EXPECT_FALSE(run.exportRun[0]);
    EXPECT_TRUE(std::none_of(run.initRun.begin(), run.initRun.end(), [](const auto& mark) { return mark.second; }));
}

TEST(VurTimeline, AJumpForwardKeepsWhatTheReplayedFramesDoNotMention)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1 name "a"
frame
frame
place 2 1 name "b" matrix 1 0 0 1 5 6
frame
place 2 -1 move matrix 1 0 0 1 7 8
remove 1
end
frame
place 1 2 name "clip"
)")) << tree.error;
    tree.Tick();
    VurCIH* clip = tree.At({1});
    // Stopped first, so that the frame changes only through the jumps below.
    clip->SetIsPlaying(false);
    // From frame 0 the jump passes frames 1 to 3. Frame 2 places "b" at 5, 6, frame 3 moves it to
    // 7, 8 and removes depth 1, so only "b" is left.
    clip->jumpToFrame(3);
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 clip #2 f3\n"
                            "    2 b #1\n");
    // The move replayed into the place entry: the later matrix wins.
    EXPECT_EQ(tree.At({1, 2})->GetPositionMatrixConst().tx, 7.0f);
    // Going back rebuilds the list as of frame 2: "a" is there again because its removal in frame
    // 3 is not reached, and "b" is back at 5 because the move is not reached either.
    clip->jumpToFrame(2);
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 clip #2 f2\n"
                            "    1 a #1\n"
                            "    2 b #1\n");
    EXPECT_EQ(tree.At({1, 2})->GetPositionMatrixConst().tx, 5.0f);
}

TEST(VurTimeline, LabelsAreFoundInAnyCaseTheLaterOfTwoWinsAndAnUnknownOneIsMinusOne)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
label "Start"
frame
label "start"
frame
label "end"
end
frame
)")) << tree.error;
    const VurCharacter& sprite = *tree.File()->Character(1);
    // "Start" on frame 0 and "start" on frame 1 are one label once case is ignored, and the later
    // frame is returned.
    EXPECT_EQ(VurMovie::labelToFrame(sprite, "START"), 1);
    EXPECT_EQ(VurMovie::labelToFrame(sprite, "end"), 2);
    // An unknown label and a null one give -1, because 0 is a valid frame.
    EXPECT_EQ(VurMovie::labelToFrame(sprite, "middle"), -1);
    EXPECT_EQ(VurMovie::labelToFrame(sprite, nullptr), -1);
}

// ---------------------------------------------------------------------------

const char kActions[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
action {
  push "zero"
  trace
}
frame
action {
  push "one"
  trace
}
end
frame
place 1 1 name "clip"
place 2 1 name "neighbour"
)";

// Casts its this without a check, so it may only be queued with a clip as context. The jump queues
// the action of frame 0 itself.
VurValue* JumpThisToZero(VurValue* self, int)
{
    static_cast<VurCIH*>(self)->jumpToFrame(0);
    return nullptr;
}

TEST(VurTimeline, AStepsFrameActionIsSkippedWhenAnEarlierActionMovedItsClipAndAJumpsAlwaysRuns)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    ASSERT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: zero", "VurTrace: zero"}));
    tree.Traces().clear();
    VurCIH* clip = tree.At({1});

    clip->tick(); // frame 1's action, guarded by -1
    VurNativeFunction* mover = VurNativeFunction::Create(JumpThisToZero);
    // Put at the front, so it runs before the action of frame 1 that the tick has just queued at
    // the back.
    tree.Target().AddFunctionFront(clip, mover, 0, gNullInput);
    tree.Target().RunActions();
    // The mover ran first; frame 1's action found the clip on frame 0, and
    // the jump's own action (guard 0) ran.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: zero"}));

    tree.Traces().clear();
    // The same step without the mover: the clip goes from 0 to 1 and is still there when its
    // action comes up, so the action runs.
    clip->tick();
    tree.Target().RunActions();
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: one"}));

    // A frame's actions run at once, whatever frame the clip is on.
    tree.Traces().clear();
    // Runs the stream directly instead of queueing it. The clip is on frame 1 here, yet frame 0's
    // line is traced and the queue stays empty.
    VurMovie::runFrameActions(*tree.File()->Character(1), clip, 0);
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: zero"}));
    EXPECT_EQ(tree.Target().Queue().GetDequeSize(), 0);
}

TEST(VurTimeline, AFullQueueHoldsOneLessThanItsSlotsAndTracesTheDroppedEntry)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    tree.Traces().clear();
    VurCIH* clip = tree.At({1});
    VurActionQueueC& queue = tree.Target().Queue();
    // One of the 256 slots stays unused, the usual way for a ring to tell full from empty by its
    // head and tail alone. The loop below therefore stops at 255.
    ASSERT_EQ(queue.Slots(), 256);
    // The first stream is the action of the sprite's frame 0, so each entry that runs traces
    // "zero".
    const std::uint32_t stream = tree.File()->Resolved().Movie().streams.front().start;
    for (int k = 0; k < 255; ++k)
        ASSERT_TRUE(queue.AddActionBack(tree.File(), stream, clip, gNullInput)) << k;
    EXPECT_EQ(queue.GetDequeSize(), 255);
    // Both ends refuse when the queue is full. The caller gets false and the trace says whether an
    // action or a function call was lost.
    EXPECT_FALSE(queue.AddActionFront(tree.File(), stream, clip, gNullInput));
    EXPECT_FALSE(queue.AddFunctionBack(clip, clip, 0, gNullInput));
    EXPECT_EQ(queue.GetDequeSize(), 255);
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"action queue full at 255 entries: an action dropped",
                                                       "action queue full at 255 entries: a function call dropped"}));
    tree.Traces().clear();
    tree.Target().RunActions();
    // Exactly the accepted entries run; the refused action leaves no line.
    EXPECT_EQ(Count(tree.Traces(), "VurTrace: zero"), 255);
    EXPECT_EQ(queue.GetDequeSize(), 0);
}

TEST(VurTimeline, RemovingAClipDropsItsFirstPendingActionAndItsLaterOnesDoNotRun)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    tree.Traces().clear();
    VurCIH* clip = tree.At({1});
    VurCIH* neighbour = tree.At({2});
    const auto& streams = tree.File()->Resolved().Movie().streams;
    const std::uint32_t zero = streams[0].start;
    const std::uint32_t one = streams[1].start;
    VurActionQueueC& queue = tree.Target().Queue();
    // Queued in the order clip, neighbour, clip. The last two use the same stream, so a single
    // "one" in the trace shows that only one of them ran.
    queue.AddActionBack(tree.File(), zero, clip, gNullInput);
    queue.AddActionBack(tree.File(), one, neighbour, gNullInput);
    queue.AddActionBack(tree.File(), one, clip, gNullInput);

    // Removal takes out the clip's first entry and closes the gap, which leaves the neighbour's
    // entry and the clip's second one.
    tree.Root()->GetDisplayList()->removeObject(clip);
    ASSERT_EQ(queue.GetDequeSize(), 2);
    EXPECT_EQ(queue.GetDequeLocation(0)->holder, neighbour);
    EXPECT_EQ(queue.GetDequeLocation(1)->holder, clip);
    EXPECT_TRUE(clip->isUndefined());
    // The clip's remaining entry still refers to its cleared holder and is skipped when its turn
    // comes. The pointer is not used after this run, since that entry may have been the last to
    // hold it.
    tree.Target().RunActions();
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: one"}));
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  2 neighbour #1 f0\n");
}

TEST(VurTimeline, RemoveActionForClosesTheGapInTheWrappedPartToo)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    VurCIH* clip = tree.At({1});
    VurCIH* neighbour = tree.At({2});
    VurActionQueueC& queue = tree.Target().Queue();
    // Front additions wrap the head below slot 0.
    queue.AddActionBack(tree.File(), 1, neighbour, gNullInput);
    // Each front addition goes before the earlier ones, so the order becomes 4, 3, 2, 1. The block
    // numbers only identify the entries; these entries are cleared and never run.
    queue.AddActionFront(tree.File(), 2, neighbour, gNullInput);
    queue.AddActionFront(tree.File(), 3, clip, gNullInput);
    queue.AddActionFront(tree.File(), 4, neighbour, gNullInput);
    // Makes sure the entries really wrap around the end of the slots; otherwise the removal below
    // would test only the plain case.
    ASSERT_GT(queue.Head(), queue.Tail());
    queue.RemoveActionFor(clip);
    ASSERT_EQ(queue.GetDequeSize(), 3);
    EXPECT_EQ(queue.GetDequeLocation(0)->block, 4u);
    EXPECT_EQ(queue.GetDequeLocation(1)->block, 2u);
    EXPECT_EQ(queue.GetDequeLocation(2)->block, 1u);
    // The neighbour owns all three remaining entries, but one call removes only the first of them,
    // block 4.
    queue.RemoveActionFor(neighbour);
    ASSERT_EQ(queue.GetDequeSize(), 2);
    EXPECT_EQ(queue.GetDequeLocation(0)->block, 2u);
    queue.ClearActions();
}

// ---------------------------------------------------------------------------

// The interpreter's function values stand in: a table of functions to the
// holders that defined them, and the calls they received.
struct FakeFunctions
{
    // Keyed by the function's address and holding no reference, so an entry does not keep its
    // function or its clip alive.
    static inline std::map<VurValue*, VurCIH*> definers;
    static inline std::vector<std::string> calls;

    // Clears what an earlier test recorded and sets the three global hooks. Call it before a test
    // queues or times a function, as the hooks look only into these two static members.
    static void Install()
    {
        definers.clear();
        calls.clear();
        // A function that is not in the table has no defining clip and gives null.
        gVurFunctionCalls.definingHolder = [](VurValue* f) -> VurCIH* {
            auto found = definers.find(f);
            return found == definers.end() ? nullptr : found->second;
        };
        gVurFunctionCalls.duplicateFor = [](VurValue* f, VurCIH* clip) -> VurValue* {
            VurObject* copy = VurObject::Create();
            // The copy is returned with one reference for the caller and counts as defined in the
            // clip it was made for, no longer in the original's.
            copy->AddRef();
            definers[copy] = clip;
            calls.push_back("duplicate");
            (void)f;
            return copy;
        };
        // Records one line for each call, such as "call clip state 0 defined in clip state 0". The
        // first part appears only when this is a clip, the second only when the function is in the
        // table.
        gVurFunctionCalls.call = [](VurValue* f, VurValue* self, int count) {
            std::string line = "call";
            if (self && self->isCIH(true))
            {
                auto* holder = static_cast<VurCIH*>(self);
                line += " " + std::string(holder->Name().c_str()) + " state " + std::to_string(holder->GetCIHState());
            }
            auto found = definers.find(f);
            if (found != definers.end())
                line += " defined in " + std::string(found->second->Name().c_str()) + " state " +
                        std::to_string(found->second->GetCIHState());
            calls.push_back(line);
            // A call has to take its arguments off the interpreter's stack and leave one result
            // there, even when it does nothing else.
            gVurActionInterpreter.stackSafePop(count);
            gVurActionInterpreter.stackPush(gpUndefinedValue);
        };
    }
};

TEST(VurTimeline, AnOwnRollOverIsQueuedAtTheBackAndAnInheritedPressIsDuplicatedAndQueuedAtTheFront)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    VurCIH* clip = tree.At({1});
    VurCIH* neighbour = tree.At({2});

    VurObject* rollOver = VurObject::Create();
    // A handler needs both the member and the event mark; the press on the prototype below is set
    // up in the same two steps.
    clip->GetNativeHash()->Set("onRollOver", rollOver);
    clip->SetEventHandler(vurevent::kRollOver);

    VurObject* classPrototype = VurObject::Create();
    VurObject* press = VurObject::Create();
    classPrototype->Hash().Set("onPress", press);
    classPrototype->Hash().SetEventHandler(vurevent::kPress);
    clip->GetNativeHash()->Set__Proto__(classPrototype);
    // The inherited handler belongs to another clip than the one that will receive the press,
    // which is the case that calls for a copy.
    FakeFunctions::definers[press] = neighbour;

    VurActionQueueC& queue = tree.Target().Queue();
    // An entry that is already waiting, so that an addition at the front can be told from one at
    // the back.
    queue.AddActionBack(tree.File(), 1, neighbour, gNullInput);
    EXPECT_TRUE(clip->queueClipEvents(vurevent::kRollOver, gNullInput, 1));
    EXPECT_TRUE(clip->queueClipEvents(vurevent::kPress, gNullInput, 1));
    // There is no handler for this event, so nothing is queued and the result is false.
    EXPECT_FALSE(clip->queueClipEvents(vurevent::kRollOut, gNullInput, 1));

    ASSERT_EQ(queue.GetDequeSize(), 3);
    // The order is now the copy, the waiting entry, the roll over. The copy differs from the press
    // handler and has the receiving clip as its definer.
    VurValue* copy = queue.GetDequeLocation(0)->function;
    EXPECT_NE(copy, press);
    EXPECT_EQ(FakeFunctions::definers[copy], clip);
    EXPECT_EQ(copy->getGCRoot(), 1u);
    EXPECT_EQ(queue.GetDequeLocation(1)->holder, neighbour);
    EXPECT_EQ(queue.GetDequeLocation(2)->function, rollOver);
    EXPECT_EQ(queue.GetDequeLocation(2)->context, clip);
    queue.ClearActions();
    // The copy was never called, so the root count it got when it was queued is taken back by
    // hand.
    copy->decGCRoot();
}

const char kLoadedMovie[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
frame
place 1 1 name "box"
)";

TEST(VurTimeline, AnUnloadedMovieWhoseFunctionsLiveStaysAZombieThatItsFunctionsStillFind)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    VurCIH* level = tree.LoadLevel(kLoadedMovie, 1);
    ASSERT_NE(level, nullptr) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    // A function defined in the loaded movie and still referenced.
    VurObject* function = VurObject::Create();
    FakeFunctions::definers[function] = level;
    // Counts as the hold of a live function on its movie; the count is what turns the removal
    // below into a zombie.
    level->IncZombieCount();
    const std::uint32_t id = tree.Target().SetInterval(function, 10.0f, gpUndefinedValue, {});
    // An id of 0 marks a free timer slot, so a timer that was set has another one.
    ASSERT_NE(id, 0u);

    tree.Target().Levels().removeObject(level);
    EXPECT_EQ(level->GetCIHState(), VurCIH::kZombie);
    EXPECT_EQ(VurZombieVector::Zombies(), (std::vector<VurCIH*>{level}));
    EXPECT_EQ(level->GetFirstChild(), nullptr);
    EXPECT_EQ(level->OwnerFile()->state, VurFile::kStateUnloaded);
    // The unloaded root's timers went with it.
    EXPECT_EQ(tree.Target().Timers()[0].id, 0u);
    tree.Tick();
    // The tick lets go of the other references to the removed level, and one is left.
    EXPECT_EQ(level->getRefCount(), 1u); // the zombie vector's

    // The movie is gone from the levels, yet its function can still be called and finds its
    // definer, now in state 1, the zombie state. The context is undefined, so the recorded line
    // names no this.
    tree.Target().AddFunctionBack(gpUndefinedValue, function, 0, gNullInput);
    tree.Target().RunActions();
    EXPECT_EQ(FakeFunctions::calls, (std::vector<std::string>{"call defined in _level1 state 1"}));

    // Giving back the last count takes the level out of the vector and with it the last reference,
    // so the pointer is not touched afterwards.
    level->DecZombieCount();
    EXPECT_TRUE(VurZombieVector::Zombies().empty());
}

// ---------------------------------------------------------------------------

TEST(VurTimeline, AnIntervalFiresOnlyBelowZeroAndOnceAStepWhenFarBehind)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    VurCIH* clip = tree.At({1});
    VurObject* slow = VurObject::Create();
    VurObject* fast = VurObject::Create();
    FakeFunctions::definers[slow] = clip;
    FakeFunctions::definers[fast] = clip;
    VurAnimationTarget& target = tree.Target();
    // The second timer is shorter than the step. It stays behind for good, while the first is due
    // only now and then.
    target.SetInterval(slow, 50.0f, gpUndefinedValue, {});
    target.SetInterval(fast, 5.0f, clip, {});

    struct Step
    {
        float slowRemaining;
        bool slowFires;
        float fastRemaining; // it fires every step
    };
    // 50 - 20 = 30, 10, -10 (fires: 40), 20, 0 (no call at 0), -20 (fires: 30).
    const Step kSteps[] = {{30, false, -10}, {10, false, -25}, {40, true, -40},
                           {20, false, -55}, {0, false, -70},  {30, true, -85}};
    // Only one interval is added back for each call. The fast timer goes 5 - 20 + 5 = -10, then
    // -10 - 20 + 5 = -25, falling 15 further behind each step but still calling only once.
    int step = 0;
    for (const Step& want : kSteps)
    {
        FakeFunctions::calls.clear();
        target.TickIntervalTimers(20.0f);
        ++step;
        EXPECT_EQ(target.Timers()[0].remaining, want.slowRemaining) << step;
        EXPECT_EQ(target.Timers()[1].remaining, want.fastRemaining) << step;
        // One call is always the fast timer's; a second one means that the slow timer fired too.
        EXPECT_EQ(FakeFunctions::calls.size(), want.slowFires ? 2u : 1u) << step;
    }
    // A context given is the this of the call.
    FakeFunctions::calls.clear();
    // In this seventh step the slow timer goes from 30 to 10 and stays silent, so the only line is
    // the fast one's.
    target.TickIntervalTimers(20.0f);
    EXPECT_EQ(FakeFunctions::calls, (std::vector<std::string>{"call clip state 0 defined in clip state 0"}));
}

TEST(VurTimeline, AnIntervalOfARemovedClipStopsAtItsNextDueTime)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    VurCIH* clip = tree.At({1});
    clip->AddRef(); // as the function's reference to its clip
    VurObject* function = VurObject::Create();
    FakeFunctions::definers[function] = clip;
    VurAnimationTarget& target = tree.Target();
    target.SetInterval(function, 10.0f, gpUndefinedValue, {});
    // 10 - 20 = -10 fires and leaves the timer at 0, so the next step of 20 makes it due again.
    target.TickIntervalTimers(20.0f);
    EXPECT_EQ(FakeFunctions::calls.size(), 1u);

    tree.Root()->GetDisplayList()->removeObject(clip);
    tree.Tick();
    FakeFunctions::calls.clear();
    // The timer is due, but the clip that defined its function has been cleared: there is no call
    // and the slot is freed. A plain clip's timer ends here, while an unloaded root's goes with
    // the removal itself.
    target.TickIntervalTimers(20.0f);
    EXPECT_TRUE(FakeFunctions::calls.empty());
    EXPECT_EQ(target.Timers()[0].id, 0u);
    clip->Release();
}

// ---------------------------------------------------------------------------

std::vector<std::string> HostCalls(const std::vector<std::string>& calls, const std::vector<std::string>& slots)
{
    // Reduces a logged host call to its name and one number, keeping the order of the log. Only
    // calls whose leading slot number is in the list are taken.
    std::vector<std::string> out;
    for (const std::string& call : calls)
    {
        for (const std::string& slot : slots)
        {
            // A match at position 0 means that the call starts with the slot. The space keeps slot
            // "5" from also taking a call of a slot such as "50".
            if (call.rfind(slot + " ", 0) != 0)
                continue;
            // The pointers differ from run to run: the name and the first
            // decimal word (the character or the colour).
            std::istringstream words(call);
            std::string word;
            std::string line;
            // The first word is the slot and is skipped; the second is the name of the call.
            words >> word >> line;
            while (words >> word)
            {
                // Only a word made of digits alone counts, so a pointer written with letters is
                // passed over. A call without such a word is reduced to its name.
                if (word.find_first_not_of("0123456789") == std::string::npos)
                {
                    line += " " + word;
                    break;
                }
            }
            out.push_back(line);
        }
    }
    return out;
}

const char kLibrary[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 4 4
sprite 2
frame
place 1 1 name "face"
end
export 2 "button"
frame
initaction 2 {
  push "button init"
  trace
}
)";

TEST(VurTimeline, AFileAsksTheHostForUnitsAndTexturesFillsItsImportsAndRunsTheirInitActionsOnce)
{
    VurClipTree tree;
    tree.run.host.logging = true;
    ASSERT_TRUE(tree.Load(R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
image 2
import 3 "lib" "button"
import 4 "lib" "missing"
frame
colour 0x112233
colour 0x445566
place 1 3 name "a"
place 2 3 name "b"
place 3 4 name "gone"
)",
                          {{"lib", kLibrary}}))
        << tree.error;
    // The unit is loaded twice for number 1 because this movie and the library each have their own
    // shape 1.
    EXPECT_EQ(
        HostCalls(tree.run.host.calls, {"23", "25", "26"}),
        (std::vector<std::string>{"loadRenderingUnit 1", "loadRenderingUnit 1", "loadTexture 2", "bindTexture 2"}));
    tree.run.host.calls.clear();
    // Both colour commands belong to this one frame. Only the first reaches the host, as 0x112233
    // = 1122867.
    tree.Tick();
    // The first background colour of a load wins.
    EXPECT_EQ(HostCalls(tree.run.host.calls, {"5"}), (std::vector<std::string>{"backgroundColour 1122867"}));
    // The imports have the ids 3 and 4 here, but the clips print the library's own id 2, since the
    // import resolves to the library's character.
    EXPECT_EQ(tree.Print(), "0 _level0 #0 f0\n"
                            "  1 a #2 f0\n"
                            "    1 face #1\n"
                            "  2 b #2 f0\n"
                            "    1 face #1\n"
                            "  3 gone #none\n"); // a symbol the library does not export
    EXPECT_EQ(tree.At({1})->OwnerFile()->name, "lib");
    // An import that cannot be filled still gets its clip at depth 3, only as a bare placeholder
    // without a character.
    EXPECT_TRUE(tree.At({3})->IsLevelInst());
    // Two clips show the imported button, yet its init action ran once.
    EXPECT_EQ(Count(tree.Traces(), "VurTrace: button init"), 1);

    tree.run.host.calls.clear();
    // Gives back this file's own unit and texture. A single release of a unit is expected, so the
    // library's shape is not released along with it.
    tree.File()->Unresolve();
    EXPECT_EQ(HostCalls(tree.run.host.calls, {"24", "27"}),
              (std::vector<std::string>{"releaseRenderingUnit 1", "freeTexture 2"}));
}

TEST(VurTimeline, ATextBoundToAVariableShowsItAndADollarNameShowsItself)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(R"(movie version 8 stage 640 480 frame 20
dyntext 1 bounds 0 0 100 20 text "none yet" var "score"
dyntext 2 bounds 0 0 100 20 var "$literal"
frame
place 1 1 name "scoreText"
place 2 2 name "label"
)")) << tree.error;
    tree.Tick();
    // A bound text first gives its own initial text to a variable that does not exist yet, and
    // from then on takes its text from the variable.
    VurCharacterTextInst* score = tree.At({1})->GetDynamicTextInst();
    EXPECT_STREQ(score->text.c_str(), "none yet");
    // The variable was made in the clip with the initial text.
    VurValue* variable = tree.Root()->GetNativeHash()->Lookup("score");
    ASSERT_NE(variable, nullptr);
    EXPECT_STREQ(tree.At({2})->GetDynamicTextInst()->text.c_str(), "$literal");

    // An integer replaces the string, so the update has to convert the value before it can show
    // it.
    tree.Root()->GetNativeHash()->Set("score", VurInteger::Create(12));
    // Marked as laid out beforehand, so that the state read afterwards can only come from the
    // changed text.
    score->state = VurCharacterTextInst::kLaidOut;
    score->UpdateText(tree.Root());
    EXPECT_STREQ(score->text.c_str(), "12");
    // The new text makes the layout stale.
    EXPECT_EQ(score->state, VurCharacterTextInst::kTextChanged | VurCharacterTextInst::kPending);
}

TEST(VurTimeline, AFullNewInstanceListTicksTheNewSpriteAtOnceAndAFullReleaseListCleansFirst)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    // A copy with a limit of 2 is passed to the static lists. The new instance list takes it, and
    // so does the release list below.
    vurhost::VurInitParmsT small = gVurInitParms;
    small.words[vurhost::VurInitParmsT::kNewClipsPerPass] = 2;
    VurAnimationTarget::SetupStaticData(small);
    tree.Traces().clear();

    VurCIH* clip = tree.At({1});
    const VurCharacter* sprite = tree.File()->Character(1);
    VurCIH* made[3];
    // The first two sprites fill the list and wait at frame -1. The third finds no room and is
    // ticked on the spot, so it is on frame 0 at once.
    for (int k = 0; k < 3; ++k)
        made[k] = clip->InsertChild(nullptr, sprite, 0x4000 + k, nullptr, nullptr);
    EXPECT_EQ(VurAnimationTarget::NewInstCount(), 2);
    EXPECT_EQ(made[0]->CurrentFrame(), -1);
    EXPECT_EQ(made[1]->CurrentFrame(), -1);
    EXPECT_EQ(made[2]->CurrentFrame(), 0);
    // Before it runs the queue, the target ticks the sprites that are still waiting, so all three
    // end up with their frame 0 action traced.
    tree.Target().RunActions();
    EXPECT_EQ(made[0]->CurrentFrame(), 0);
    EXPECT_EQ(Count(tree.Traces(), "VurTrace: zero"), 3);

    // Removed while something holds them, each waits on the release list;
    // the third finds it full and cleans it first.
    for (VurCIH* h : made)
        h->AddRef();
    for (int k = 0; k < 3; ++k)
    {
        clip->GetDisplayList()->removeObject(made[k]);
        // The count goes 1, 2 and then 1 again: the third removal empties the full list before it
        // adds its own clip.
        EXPECT_EQ(VurAnimationTarget::RemListCount(), k < 2 ? k + 1 : 1) << k;
    }
    EXPECT_FALSE(made[0]->GetInRemList());
    EXPECT_TRUE(made[2]->GetInRemList());
    // Cleaning took the character from the holder. The holder itself is still there because the
    // test has a reference to it.
    EXPECT_EQ(made[0]->GetCharacterInst(), nullptr);
    for (VurCIH* h : made)
        h->Release();
}

// ---------------------------------------------------------------------------

const char kClipActions[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
action {
  push "frame"
  trace
}
place 1 1 name "clip"
event 0x200 0 {
  push "initialize"
  trace
}
event 0x2 0 {
  push "enter frame"
  trace
}
event 0x20000 65 {
  push "key A"
  trace
}
event 0x4 0 {
  push "unload"
  trace
}
)";

TEST(VurTimeline, ClipActionsRunAtPlacementGoToTheFrontForFramesAndKeysAndRunAtRemoval)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kClipActions)) << tree.error;
    tree.Tick();
    // Initialize ran while the clip was placed, before the frame's actions.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: initialize", "VurTrace: frame"}));
    VurCIH* clip = tree.At({1});
    EXPECT_TRUE(clip->HasClipEvent(vurevent::kEnterFrame));
    // The clip has an initialize handler, but a query after its run answers no.
    EXPECT_FALSE(clip->HasClipEvent(vurevent::kInitialize)); // enabled only for its run
    auto& input = tree.Target().inputSet;
    EXPECT_NE(std::find(input.begin(), input.end(), clip), input.end()); // a key event takes input

    tree.Traces().clear();
    VurActionQueueC& queue = tree.Target().Queue();
    // The root's frame action goes in first. It still has to run last, because both clip events
    // below are put before it.
    queue.AddActionBack(tree.File(), tree.File()->Resolved().Movie().streams.front().start, tree.Root(), gNullInput);
    EXPECT_TRUE(clip->queueClipEvents(vurevent::kEnterFrame, gNullInput, 1));
    // The key code starts at bit 17 of the first word, so 65 << 17 is the key the clip's handler
    // is bound to and 66 << 17 one it has to ignore.
    const VurInput keyA{65u << 17, 0};
    const VurInput keyB{66u << 17, 0};
    EXPECT_TRUE(clip->queueClipEvents(vurevent::kKeyPress, keyA, 0));
    // The code does not match the handler's 65, so nothing is queued and the result is false.
    EXPECT_FALSE(clip->queueClipEvents(vurevent::kKeyPress, keyB, 0));
    tree.Target().RunActions();
    // Front additions run in reverse order: the key came after the enter frame event and so runs
    // before it.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: key A", "VurTrace: enter frame", "VurTrace: frame"}));

    tree.Traces().clear();
    tree.Root()->GetDisplayList()->removeObject(clip);
    // No RunActions stands between the removal and this check, so the unload action ran inside the
    // removal. It could not wait in the queue, where a cleared clip's entries are skipped.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: unload"}));
    EXPECT_EQ(std::find(input.begin(), input.end(), clip), input.end());
}

TEST(VurTimeline, TheTargetReportsItsReferencesToTheCollectorByName)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    VurCIH* clip = tree.At({1});
    VurAnimationTarget& target = tree.Target();
    VurObject* function = VurObject::Create();
    FakeFunctions::definers[function] = clip;
    target.SetInterval(function, 10.0f, clip, {VurInteger::Create(4)});
    // The extra reference keeps the removed clip from being freed at once, so it stays on the
    // release list and shows up in the walk.
    clip->AddRef();
    tree.Root()->GetDisplayList()->removeObject(clip); // waits on the release list
    target.AddActionBack(tree.File(), 1, clip, gNullInput);
    target.AddFunctionBack(clip, function, 0, gNullInput);
    // Put straight into the set without a reference, as the set counts none; LeaveSets takes the
    // clip out again below.
    target.inputSet.push_back(clip);

    // Static, because the hook is a lambda without captures and could not reach a local list.
    static std::vector<std::string> names;
    names.clear();
    const auto previous = VurValue::sReferenceRegistrationCb;
    VurValue::sReferenceRegistrationCb = [](VurValue*, VurValue*&, const char* name, int kind) {
        names.push_back(std::string(name) + " " + std::to_string(kind));
    };
    VurRegisterGlobalReferences(); // the collector's walk of the outside references
    // The hook is global and is put back as soon as the walk is over, so that the collection below
    // does its own work with it.
    VurValue::sReferenceRegistrationCb = previous;
    target.LeaveSets(clip);
    // The names appear in the order of the walk, each followed by the kind of its slot. The kind
    // decides what a replaced clip leaves behind: a slot of kind 1 can only hold a clip.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "VurAnimationTarget::inputSet.aElements 0",
                         "VurDisplayListState::DisplayListItem 2",
                         "VurAnimationPoolData::action.pCIH 1",
                         "VurAnimationPoolData::function.pContext 1",
                         "VurAnimationPoolData::function.pFuncDef 0",
                         "VurAnimationTarget::maIntervalTimers[i].pCBFunction 0",
                         "VurAnimationTarget::maIntervalTimers[i].pContext 0",
                         "VurAnimationTarget::maIntervalTimers[i].pParams 0",
                         "apDelayedReleaseList[i] 0",
                     }));

    // A collection keeps what only the target reaches: the timer's function
    // and the cleared clip the queue holds, whose action is then skipped.
    VurGC::CleanUnreachable();
    EXPECT_TRUE(clip->isUndefined());
    tree.Traces().clear();
    target.RunActions();
    EXPECT_TRUE(tree.Traces().empty());
    // The test has no reference of its own to the function, so only the timer can have kept it
    // through the collection.
    EXPECT_EQ(target.Timers()[0].function, function);
    clip->Release();
}

TEST(VurTimeline, TwoFilesExportingEachOthersImportsEndTheInitActionSearch)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    // Builds a file that imports "x" from the other one as character 1 and exports that same
    // character as "x". Following the symbol from one file leads to the other and back again.
    auto make = [](const char* name, const char* other) {
        tavsdisc::AssembledMovie movie;
        std::string error;
        const std::string source = std::string("movie version 8 stage 640 480 frame 20\nimport 1 \"") + other +
                                   "\" \"x\"\nexport 1 \"x\"\nframe\n";
        EXPECT_TRUE(tavsdisc::AssembleMovie(source, movie, error)) << error;
        auto file = std::make_shared<VurFile>();
        EXPECT_TRUE(file->Resolve(std::move(movie.image), std::move(movie.constants), nullptr, error)) << error;
        file->name = name;
        return file;
    };
    auto a = make("a", "b");
    auto b = make("b", "a");
    // Hands out plain pointers; the two shared pointers above own the files and have to outlive
    // the links. A name it does not know gives null.
    auto find = [&](std::string_view name) -> VurFile* {
        return name == "a" ? a.get() : name == "b" ? b.get() : nullptr;
    };
    a->Link(find);
    b->Link(find);
    // Returning at all is the main point, since following the imports without an end condition
    // would go round for ever.
    VurCharacterAnimation::ExecuteInitActions(*a, tree.Root(), 1);
    // No file defines the symbol itself, so the import stays empty.
    EXPECT_EQ(a->Character(1), nullptr);
}

// Adds a second function while the queue is being run. It is seen in the same run only if the loop
// looks at the queue again after each entry instead of counting the entries beforehand.
VurValue* QueueTheNext(VurValue* self, int)
{
    VurNativeFunction* next = VurNativeFunction::Create([](VurValue*, int) -> VurValue* {
        // Calls the trace function directly, so the line comes without the "VurTrace: " prefix of
        // the trace action.
        gVurFuncs.trace("%s", "queued during the run\n");
        return nullptr;
    });
    VurAnimationTarget::Current()->AddFunctionBack(self, next, 0, gNullInput);
    return nullptr;
}

TEST(VurTimeline, FrameCodeSetsItsClipsVariablesAndACallQueuedDuringTheRunRunsInIt)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
action {
  push "seen", 7
  setvariable
}
end
frame
place 1 1 name "clip"
action {
  push "clip.fromRoot", 3
  setvariable
}
)")) << tree.error;
    tree.Tick();
    VurNativeHash* clip = tree.At({1})->GetNativeHash();
    // The sprite's code sets a plain name, which lands in the clip that runs it and not in the
    // root.
    ASSERT_NE(clip->Lookup("seen"), nullptr);
    EXPECT_EQ(clip->Lookup("seen")->toInteger(), 7);
    // The root's code finds its child by its instance name.
    ASSERT_NE(clip->Lookup("fromRoot"), nullptr);
    EXPECT_EQ(clip->Lookup("fromRoot")->toInteger(), 3);

    tree.Traces().clear();
    tree.Target().AddFunctionBack(tree.Root(), VurNativeFunction::Create(QueueTheNext), 0, gNullInput);
    // One call only: the line below is written by the function that the first one queued.
    tree.Target().RunActions();
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"queued during the run"}));
}

// ---------------------------------------------------------------------------

TEST(VurTimeline, TheEmptyHandleIsOneUncountedRootedClipAndTheMatrixScratchIsZeroed)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    ASSERT_NE(gpUndefinedCIH, nullptr);
    EXPECT_EQ(gpUndefinedCIH->getVtblIndex(), kVurCIHNone);
    EXPECT_TRUE(gpUndefinedCIH->IsNone());
    EXPECT_FALSE(tree.At({1})->IsNone());
    EXPECT_TRUE(gpUndefinedCIH->isCIH(false));
    EXPECT_STREQ(gpUndefinedCIH->Name().c_str(), "EmptyCIH");
    EXPECT_EQ(gpUndefinedCIH->GetCharacterInst(), nullptr);
    gpUndefinedCIH->AddRef();
    gpUndefinedCIH->Release();
    gpUndefinedCIH->Release();
    // One AddRef against two Releases would change an ordinary count. This one stays at its
    // maximum, so uneven calls by holders of the empty handle cannot free it.
    EXPECT_EQ(gpUndefinedCIH->getRefCount(), VurValue::kMaxRefCount);
    VurCIH* before = gpUndefinedCIH;
    VurGC::CleanUnreachable();
    // The collection neither frees the handle nor makes a new one, so pointers to it that are
    // already stored stay comparable.
    EXPECT_EQ(gpUndefinedCIH, before);
    EXPECT_EQ(gpUndefinedCIH->getVtblIndex(), kVurCIHNone);

    auto* scratch = static_cast<const unsigned char*>(VurAnimationTarget::CIHMatrixHelper());
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(std::all_of(scratch, scratch + VurAnimationTarget::kCIHMatrixHelperSize,
                            [](unsigned char b) { return b == 0; }));
}

// A slot the test reports to the replacement pass, with its owner and kind.
struct ReportedSlot
{
    // A static variable, because it is reported by reference and the replacement pass writes the
    // new value straight into it.
    static inline VurValue* slot = nullptr;
    static inline VurValue* owner = nullptr;
    static inline int kind = 0;
    static void Report() { VurValue::sReferenceRegistrationCb(owner, slot, "test slot", kind); }
};

TEST(VurTimeline, ReplacingAClipWritesTheEmptyHandleOrTheReplacementByTheSlotsKindAndOwner)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    // A clip nothing else refers to, so that the test's slot is the only one
    // the pass finds.
    VurCIH* cur = VurCIH::Create(nullptr, nullptr);
    cur->AddRef();
    VurCIH* neighbour = tree.At({2});
    VurObject* object = VurObject::Create();
    object->AddRef();
    // Its own scope is the neighbour, so it has no slot that refers to the replaced clip. That it
    // belongs to that clip is stated only by the table below.
    VurScriptFunctionBase* ofCur = VurScriptFunctionBase::CreateFunction1(nullptr, {}, neighbour);
    VurScriptFunctionBase* ofNeighbour = VurScriptFunctionBase::CreateFunction1(nullptr, {}, neighbour);
    ofCur->AddRef();
    ofNeighbour->AddRef();
    FakeFunctions::Install();
    FakeFunctions::definers[ofCur] = cur;
    FakeFunctions::definers[ofNeighbour] = neighbour;

    // The values index the array of expected results in the loop, so their order has to match it.
    enum Expect
    {
        kEmpty,
        kUndefined,
        kReplacement,
        kUnchanged
    };
    struct Case
    {
        const char* what;
        VurValue* owner;
        int kind;
        VurValue* replacement;
        int state;
        Expect expect;
    };
    // Without a replacement, a holder slot and a slot inside a function get the empty handle and a
    // plain slot gets undefined. An object never goes where a clip is required. Inside a function,
    // a replacing clip is written only if the function was defined in the replaced clip and that
    // clip is no zombie.
    const Case cases[] = {
        {"no replacement, holder slot", nullptr, 1, nullptr, 0, kEmpty},
        {"no replacement, plain slot", nullptr, 0, nullptr, 0, kUndefined},
        {"no replacement, in a function", ofNeighbour, 0, nullptr, 0, kEmpty},
        {"a clip for a plain slot", object, 0, neighbour, 0, kReplacement},
        {"an object for a plain slot", nullptr, 0, object, 0, kReplacement},
        {"an object for a holder slot", nullptr, 1, object, 0, kEmpty},
        {"a clip in the clip's own function", ofCur, 0, neighbour, 0, kReplacement},
        {"an object in the clip's own function", ofCur, 0, object, 0, kEmpty},
        {"a clip in another clip's function", ofNeighbour, 0, neighbour, 0, kUnchanged},
        {"a clip in a zombie's own function", ofCur, 0, neighbour, 1, kUnchanged},
    };
    VurAddGlobalReferenceReporter(ReportedSlot::Report);
    for (const Case& c : cases)
    {
        // The reported slot counts as a holder, so it needs a reference of its own for the pass to
        // move.
        cur->AddRef();
        ReportedSlot::slot = cur;
        ReportedSlot::owner = c.owner;
        ReportedSlot::kind = c.kind;
        cur->SetCIHState(c.state);
        // Read after the slot got its reference, so a moved slot shows as exactly one less here
        // and, when the replacement was written, one more there.
        const std::uint32_t curCount = cur->getRefCount();
        const std::uint32_t replacementCount = c.replacement ? c.replacement->getRefCount() : 0;
        ReplaceReferences(cur, c.replacement);
        // Back to the live state, so that the zombie case does not carry over to anything after
        // it.
        cur->SetCIHState(0);
        VurValue* const expected[] = {gpUndefinedCIH, gpUndefinedValue, c.replacement, cur};
        EXPECT_EQ(ReportedSlot::slot, expected[c.expect]) << c.what;
        // One reference moves with the slot, no more.
        const bool moved = c.expect != kUnchanged;
        EXPECT_EQ(cur->getRefCount(), curCount - (moved ? 1 : 0)) << c.what;
        if (c.replacement)
        {
            EXPECT_EQ(c.replacement->getRefCount(), replacementCount + (c.expect == kReplacement ? 1 : 0)) << c.what;
        }
        // Gives back the slot's reference to whatever it holds now: the replacement, a shared
        // empty value, or the clip itself when nothing was moved.
        ReportedSlot::slot->Release();
    }
    // Unregistered before the slot is cleared, so that no later walk reports a slot that belongs
    // to this test.
    VurRemoveGlobalReferenceReporter(ReportedSlot::Report);
    ReportedSlot::slot = nullptr;
    ReportedSlot::owner = nullptr;
    for (VurValue* v :
         {static_cast<VurValue*>(object), static_cast<VurValue*>(ofCur), static_cast<VurValue*>(ofNeighbour)})
        v->Release();
    // Clears the root count first, so that the last release finds nothing else holding the clip.
    cur->setGCRoot(0);
    cur->Release();
}

TEST(VurTimeline, AFunctionsZombieCountLeavesWithTheSlotThatHoldsItAndIsGivenBackOnce)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    VurCIH* level = tree.LoadLevel(kLoadedMovie, 1);
    ASSERT_NE(level, nullptr) << tree.error;
    tree.Tick();
    VurCIH* spare = tree.At({2});
    // Defined on the loaded root itself: both its clip and its root slot
    // hold the level, and only the root slot holds the zombie count.
    VurScriptFunctionBase* f = VurScriptFunctionBase::CreateFunction1(nullptr, {}, level);
    f->AddRef();
    ASSERT_EQ(level->GetZombieCount(), 1);

    // A replacing clip takes the clip slot; the root slot, now of a
    // function of another clip, keeps the level and its count.
    level->AddRef();
    // Only the clip slot moves to the spare clip. The count is tied to the root slot, which keeps
    // the level, so it stays at 1.
    ReplaceReferences(level, spare);
    EXPECT_EQ(f->ScopeClip(), spare);
    EXPECT_EQ(f->RootAnimation(), level);
    EXPECT_EQ(level->GetZombieCount(), 1);

    // A second function brings the count to 2, so the next pass has to give back one for each root
    // slot it empties.
    VurScriptFunctionBase* g = VurScriptFunctionBase::CreateFunction1(nullptr, {}, level);
    g->AddRef();
    ASSERT_EQ(level->GetZombieCount(), 2);
    // Without a replacement the root slots are emptied too, and their counts leave with them: 2
    // goes to 0.
    ReplaceReferences(level, nullptr);
    EXPECT_EQ(g->ScopeClip(), gpUndefinedCIH);
    EXPECT_EQ(g->RootAnimation(), gpUndefinedCIH);
    EXPECT_EQ(f->RootAnimation(), gpUndefinedCIH);
    EXPECT_EQ(level->GetZombieCount(), 0);
    // Their release gives back nothing more.
    f->Release();
    g->Release();
    // Released values may wait in a queue. It is emptied here so that both functions are really
    // destroyed before the counts are read again.
    VurReleaseQueuedValues();
    EXPECT_EQ(level->GetZombieCount(), 0);
    // The functions ended with the empty handle in their root slots; destroying them must not take
    // a count from it.
    EXPECT_EQ(gpUndefinedCIH->GetZombieCount(), 0);
    level->Release();
}

TEST(VurTimeline, TheTargetsHolderSlotsFollowAReplacedClipAndTheSetsMoveNoCounts)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    // Two clips only the target and the test refer to.
    VurCIH* clip = VurCIH::Create(nullptr, nullptr);
    VurCIH* other = VurCIH::Create(nullptr, nullptr);
    clip->AddRef();
    other->AddRef();
    VurAnimationTarget& target = tree.Target();
    VurObject* function = VurObject::Create();
    target.SetInterval(function, 10.0f, gpUndefinedValue, {clip, VurInteger::Create(4)});
    // Neither the input set nor the mask counts a reference, so both are assigned directly.
    target.inputSet.push_back(clip);
    target.listenerSet->add(clip);
    target.inputMask = clip;
    VurAnimationTarget::AddNewInst(clip);
    target.AddActionBack(tree.File(), 1, clip, gNullInput);
    // Taken with every slot filled, so that the differences below come from the passes alone.
    const std::uint32_t clipCount = clip->getRefCount();
    const std::uint32_t otherCount = other->getRefCount();

    // With a clip in its place the sets and the mask follow it; the
    // counted slots (timer parameter, new instance, queued action, key
    // listener) move
    // their references, and the parameter then gives way to undefined.
    ReplaceReferences(clip, other);
    EXPECT_EQ(target.inputSet, (std::vector<VurCIH*>{other}));
    EXPECT_EQ(target.listenerSet->Count(), 1);
    EXPECT_TRUE(target.listenerSet->has(other));
    EXPECT_EQ(target.inputMask, other);
    EXPECT_EQ(target.Timers()[0].params[0], gpUndefinedValue);
    EXPECT_EQ(target.Timers()[0].params[1]->toInteger(), 4);
    EXPECT_EQ(target.Queue().GetDequeLocation(0)->holder, other);
    // Four references leave the clip but only three arrive at the other one, because the parameter
    // ends as undefined: clipCount - 4 against otherCount + 3.
    EXPECT_EQ(clip->getRefCount(), clipCount - 4);
    EXPECT_EQ(other->getRefCount(), otherCount + 3);

    // Without one they let it go.
    ReplaceReferences(other, nullptr);
    EXPECT_TRUE(target.inputSet.empty());
    EXPECT_EQ(target.listenerSet->Count(), 0);
    EXPECT_EQ(target.inputMask, nullptr);
    // The entry itself stays in the queue with an empty holder, so the pass does not shift other
    // entries.
    EXPECT_EQ(target.Queue().GetDequeLocation(0)->holder, nullptr);
    // The three references gained in the first pass are gone again, which brings the count back to
    // its starting value.
    EXPECT_EQ(other->getRefCount(), otherCount);
    target.RunActions(); // the emptied action slot runs nothing
    target.ClearInterval(target.Timers()[0].id);
    for (VurCIH* h : {clip, other})
    {
        h->setGCRoot(0);
        h->Release();
    }
}

// Writes each call as the argument count, a colon and the arguments, a clip by its name and other
// values as integers. "2: 7 neighbour" is a call with the type 7 and a clip.
struct PointerCall
{
    static inline std::vector<std::string> args;
    static void Call(VurValue*, VurValue*, int count)
    {
        std::string line = std::to_string(count) + ":";
        for (int i = 0; i < count; ++i)
        {
            // Index 0 is the top of the stack and holds the first argument, so the line lists the
            // arguments in call order.
            VurValue* a = gVurActionInterpreter.stackAt(i);
            line += a->isCIH(true) ? " " + std::string(static_cast<VurCIH*>(a)->Name().c_str())
                                   : " " + std::to_string(a->toInteger());
        }
        args.push_back(line);
        gVurActionInterpreter.stackSafePop(count);
        gVurActionInterpreter.stackPush(gpUndefinedValue);
    }
};

TEST(VurTimeline, AQueuedPointerHandlerGetsTheEventTypeAndTheClipUnderThePointer)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kActions)) << tree.error;
    tree.Tick();
    FakeFunctions::Install();
    gVurFunctionCalls.call = PointerCall::Call;
    VurAnimationTarget& target = tree.Target();
    // Sets the clip under the pointer of controller 2, the controller that the inputs below carry.
    target.SetTopHolder(2, tree.At({2}));
    VurObject* handler = VurObject::Create();
    handler->AddRef();
    struct Case
    {
        int device;
        int state;
        int count;
        const char* args;
    };
    // The low three bits of the state decide: 0 passes nothing, and 8 has them clear as well.
    // State 4 turns the type into -7. The requested count limits the arguments to none, the type,
    // or the type and the clip, and a device other than 1 passes none.
    const Case cases[] = {
        {1, 1, 2, "2: 7 neighbour"},  // type first, then the clip
        {1, 4, 2, "2: -7 neighbour"}, // the wheel's negative direction
        {1, 3, 1, "1: 7"},
        {1, 1, 0, "0:"},
        {1, 0, 2, "0:"}, // a down state carries nothing
        {1, 8, 2, "0:"}, // nor one whose low three bits are clear
        {3, 1, 2, "0:"}, // a key or button
    };
    for (const Case& c : cases)
    {
        PointerCall::args.clear();
        target.AddFunctionBack(tree.At({1}), handler, c.count, VurInput::Make(c.device, c.state, 7, 2));
        target.RunActions();
        EXPECT_EQ(PointerCall::args, (std::vector<std::string>{c.args}))
            << c.device << " " << c.state << " " << c.count;
        // The arguments and the result have both left the stack, so repeated handlers do not make
        // it grow.
        EXPECT_EQ(gVurActionInterpreter.stackCount(), 0);
    }
    // With nothing under the pointer the clip argument is undefined; a
    // removed clip leaves the pointer.
    target.SetTopHolder(2, nullptr);
    PointerCall::args.clear();
    target.AddFunctionBack(tree.At({1}), handler, 2, VurInput::Make(1, 1, 7, 2));
    target.RunActions();
    // Undefined is no clip and converts to 0, hence the 0 after the type.
    EXPECT_EQ(PointerCall::args, (std::vector<std::string>{"2: 7 0"}));
    target.SetTopHolder(1, tree.At({2}));
    tree.Root()->GetDisplayList()->removeObject(tree.At({2}));
    // The removal itself clears the pointer's clip, before any further input is processed.
    EXPECT_EQ(target.GetTopHolder(1), nullptr);
    handler->Release();
}

// Both hooks write into one list, so the order of cancelling and reporting can be compared as
// well.
struct Unloads
{
    static inline std::vector<std::string> lines;
    static void Record(int kind, int zero, const char* clip, const char* file)
    {
        lines.push_back(std::to_string(kind) + " " + std::to_string(zero) + " " + clip + " " + file);
    }
    static void Cancel(VurCIH* holder) { lines.push_back(std::string("cancel ") + holder->Name().c_str()); }
};

TEST(VurTimeline, RemovingALoadedRootCancelsItsLoadAndTellsTheHostWhetherItStaysAZombie)
{
    // The zombie vector has room in the first pass and none in the second. Everything else is the
    // same, so the capacity alone decides what becomes of the level.
    for (const int capacity : {4, 0})
    {
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(kActions)) << tree.error;
        VurCIH* level = tree.LoadLevel(kLoadedMovie, 1);
        ASSERT_NE(level, nullptr) << tree.error;
        level->OwnerFile()->name = "loaded";
        tree.Tick();
        VurZombieVector::Setup(capacity);
        Unloads::lines.clear();
        gVurUnloadCallback = Unloads::Record;
        gVurCancelLoad = Unloads::Cancel;
        // Makes the level a candidate for a zombie in both passes; without a count it would not
        // need to stay.
        level->IncZombieCount();
        // Keeps the holder readable after the removal, also in the pass where the vector does not
        // take it.
        level->AddRef();
        tree.Target().Levels().removeObject(level);
        // Its children go with the cleared display list, each cancelling its
        // own pending load.
        const std::vector<std::string> zombie = {"cancel _level1", "cancel box", "0 0 _level1 loaded"};
        // The first number of the report is 1 for a level that is removed and 0 for one that stays
        // a zombie. In both cases the level's own load is cancelled before the host is told.
        const std::vector<std::string> removed = {"cancel _level1", "1 0 _level1 loaded"};
        EXPECT_EQ(Unloads::lines, capacity ? zombie : removed) << capacity;
        EXPECT_EQ(level->GetCIHState(), capacity ? VurCIH::kZombie : VurCIH::kRemoved);
        // The hooks are global and are taken off before the count is given back, so nothing that
        // follows adds to the list.
        gVurUnloadCallback = nullptr;
        gVurCancelLoad = nullptr;
        level->DecZombieCount();
        level->Release();
    }
}

} // namespace
