// Scripts as the clips run them: functions that outlive their frame,
// classes made by init actions and the built-in objects in frame code.
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/value/VurSimpleValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace
{

// The first frame only defines the function and the second only calls it, so a traced line proves
// that the function's code outlived the frame it came from.
const char kTwoFrames[] = R"(movie version 8 stage 640 480 frame 20
frame
action {
  definefunction greet (who) {
    push "hello "
    pushstringgetvar "who"
    add2
    trace
  }
}
frame
action {
  push "menu", 1, "greet"
  callfunction
  pop
}
)";

TEST(VurClipScripts, AFrameCallsAFunctionAnEarlierFrameDefinedWhichHoldsItsMovie)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kTwoFrames)) << tree.error;
    tree.Tick();
    EXPECT_TRUE(tree.Traces().empty());
    // The function defined on the root keeps the root's movie waiting.
    EXPECT_EQ(tree.Root()->GetZombieCount(), 1);
    // This tick plays the second frame and calls the function. The one after it loops back to the
    // first frame, which merely defines it again, so a single line is expected.
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: hello menu"});
}

// The init action stores an unnamed constructor as _global.Widget and makes "first" with size 4.
// It runs before the action of the same frame, which can therefore read the size at once.
// Arguments are pushed ahead of their count and the class name, as in 4, 1, "Widget".
const char kClassInInitAction[] = R"(movie version 8 stage 640 480 frame 20
sprite 2
frame
end
export 2 "__Packages.Widget"
frame
initaction 2 {
  push "_global"
  getvariable
  push "Widget"
  definefunction "" (n) {
    push "this"
    getvariable
    push "size"
    pushstringgetvar "n"
    setmember
  }
  setmember
  push "first", 4, 1, "Widget"
  newobject
  setvariable
}
action {
  pushstringgetvar "first"
  push "size"
  getmember
  trace
  push 7, 1, "Widget"
  newobject
  pushstringgetvar "Widget"
  instanceof
  trace
  pushstringgetvar "Key"
  push "UP"
  getmember
  trace
  push 2.5, 1
  pushstringgetvar "Math"
  push "floor"
  callmethod
  trace
}
)";

TEST(VurClipScripts, AnInitActionMakesAClassAndFrameCodeReachesKeyAndMath)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kClassInInitAction)) << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(),
              (std::vector<std::string>{"VurTrace: 4", "VurTrace: true", "VurTrace: 38", "VurTrace: 2"}));
}

} // namespace

// A root of two frames over a sprite of four ("clip" at depth 1, its
// third frame labelled "last"); the root's first frame runs the lines.
std::string ClipMovie(const std::string& lines)
{
    // The lines run in the first tick, when "clip" is already placed and stands on its frame 0.
    // The root's second frame is there so that a missing stop would let the root move on.
    return R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
frame
frame
label "last"
frame
end
frame
place 1 2 name "clip"
action {
)" + lines +
           R"(
}
frame
)";
}

TEST(VurClipScripts, TheClipOpcodesPlayStopJumpCloneAndRemove)
{
    const struct
    {
        const char* what;
        // The jump opcodes count frames from 0, so "gotoframe 3" shows as f3 and the label on the
        // third frame as f2. A jump under settarget moves the named clip and leaves it standing,
        // whereas a stop under settarget does not halt it: it still plays on to f2.
        const char* lines;
        // The first tick shows frame 0, so three ticks without a jump end on f2. The label path
        // with play lands on f2 in the first tick and moves to f3 in the second.
        int ticks;
        // The root's children as the tree prints them: depth, name, character number and current
        // frame counted from 0.
        const char* tree;
    } cases[] = {
        {"stop ends the root's play and the clip plays on", "stop", 3, "1 clip #2 f2\n"},
        {"a told stop still stops the running clip", "settarget \"clip\"\nstop\nsettarget \"\"", 3, "1 clip #2 f2\n"},
        {"a told jump stops the clip there", "stop\nsettarget \"clip\"\ngotoframe 3\nsettarget \"\"", 3,
         "1 clip #2 f3\n"},
        {"a label names its frame", "stop\nsettarget \"clip\"\ngotolabel \"last\"\nsettarget \"\"", 3,
         "1 clip #2 f2\n"},
        {"a label path with play", "stop\npush \"clip:last\"\ngotoframe2 1", 2, "1 clip #2 f3\n"},
        {"a float frame names none", "stop\nsettarget \"clip\"\npush 3.0\ngotoframe2 0\nsettarget \"\"", 1,
         "1 clip #2 f0\n"},
        {"an integer frame jumps", "stop\nsettarget \"clip\"\npush 3\ngotoframe2 0\nsettarget \"\"", 3,
         "1 clip #2 f3\n"},
        {"a clone lands at its depth beside its source", "stop\npush \"clip\", \"copy\", 5\nclonesprite", 1,
         "1 clip #2 f0\n5 copy #2 f0\n"},
        {"a clone is removed, a timeline clip is not",
         "stop\npush \"clip\", \"copy\", 5\nclonesprite\npush \"copy\"\nremovesprite\npush \"clip\"\nremovesprite", 1,
         "1 clip #2 f0\n"},
    };
    for (const auto& c : cases)
    {
        // A new tree for each case, because clones, jumps and stops would otherwise carry over
        // into the next one.
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(ClipMovie(c.lines))) << tree.error;
        for (int i = 0; i < c.ticks; ++i)
            tree.Tick();
        std::string shown;
        const std::string all = tree.Print();
        // Only the root's children.
        for (std::size_t at = 0; at < all.size();)
        {
            // The scan relies on each printed line ending in a newline, which it uses both to cut
            // the line and to step to the next.
            const std::size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end - at + 1);
            // rfind with position 0 can match only at the start, so this is a prefix test. Two
            // spaces but not four mark a direct child of the root and drop anything nested deeper.
            if (line.rfind("  ", 0) == 0 && line.rfind("    ", 0) != 0)
                shown += line.substr(2);
            at = end + 1;
        }
        EXPECT_EQ(shown, c.tree) << c.what << "\n" << all;
        // None of the cases traces by itself, so a line here is a complaint from the player and
        // fails the case.
        for (const std::string& line : tree.Traces())
            ADD_FAILURE() << c.what << ": " << line;
    }
}

// The clip is placed with a multiplier and an offset colour. The script reads the colour back
// first and then writes 0xa0b0c0, so one run covers both directions.
const char kColouredClip[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 1 1 name "clip" cxform 0x80ff0000 0x30001020
action {
  push "c", "clip", 1, "Color"
  newobject
  setvariable
  push 0
  pushstringgetvar "c"
  push "getRGB"
  callmethod
  trace
  push 0xa0b0c0, 1
  pushstringgetvar "c"
  push "setRGB"
  callmethod
  pop
}
)";

TEST(VurClipScripts, AColourObjectReadsAndWritesItsClipsPlacedColourTransform)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kColouredClip)) << tree.error;
    tree.Tick();
    // getRGB reports the offset part without its alpha: 0x30001020 leaves 0x001020, which is 16 *
    // 256 + 32 = 4128. The red multiplier of 0xff plays no part in it.
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: 4128"});
    VurCIH* clip = tree.At({1});
    ASSERT_NE(clip, nullptr);
    const VurCXForm& colour = clip->GetCharacterInst()->RenderItem().cxform;
    // The place record packs alpha, red, green, blue from the top byte;
    // setRGB clears the colour multipliers and the placed alphas stay.
    EXPECT_EQ(colour.scale.GetValue(kVurRed), 0u);
    EXPECT_EQ(colour.scale.GetValue(kVurAlpha), 0x80u);
    EXPECT_EQ(colour.translate.GetValue(kVurRed), 0xa0u);
    EXPECT_EQ(colour.translate.GetValue(kVurBlue), 0xc0u);
    EXPECT_EQ(colour.translate.GetValue(kVurAlpha), 0x30u);
    EXPECT_TRUE(clip->IsASChanged());
}

// "box" holds a 10 by 10 shape; "field" is a text whose bounds start 2 left
// and 3 above its origin.
std::string PropertyMovie(const std::string& lines)
{
    return R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1
end
font 3 "Demo Sans" glyphs 1 1
dyntext 4 bounds -2 -3 100 20 font 3 size 12 text "Hi"
frame
place 1 2 name "box" matrix 1 0 0 1 0 0
place 2 4 name "field" matrix 1 0 0 1 30 40
action {
)" + lines +
           R"(
}
)";
}

std::string SetThenTrace(const std::string& member, const std::string& value, const std::string& read)
{
    // The value is inserted as code, so a number goes in bare and a string would need its own
    // quotes. The member read may differ from the one set: doubling _xscale is checked through
    // _width, which goes from 10 to 20.
    return "push \"" + member + "\", " + value + "\nsetvariable\npush \"" + read + "\"\ngetvariable\ntrace";
}

// Rotation is folded back only from above 180: 270 reads as 270 - 360 = -90 and 600 as 600 - 720 =
// -120, while -270 stays as it was set.
TEST(VurClipScripts, DisplayPropertiesKeepTheirArithmetic)
{
    const struct
    {
        // Alpha is held between 0 and 100, and _visible is rounded, so 0.4 hides and 0.6 shows. A
        // width of 0 still leaves a small scale above zero. The text's _x counts its bounds, 30 -
        // 2 = 28, and setting it to 10 reads back as 10. Once renamed, a clip is found by its new
        // name and no longer by the old one.
        std::string lines;
        std::vector<std::string> traced;
    } cases[] = {
        {SetThenTrace("box._rotation", "270", "box._rotation"), {"-90"}},
        {SetThenTrace("box._rotation", "600", "box._rotation"), {"-120"}},
        {SetThenTrace("box._rotation", "-270", "box._rotation"), {"-270"}},
        {SetThenTrace("box._alpha", "150", "box._alpha"), {"100"}},
        {SetThenTrace("box._alpha", "-5", "box._alpha"), {"0"}},
        {SetThenTrace("box._xscale", "50", "box._xscale"), {"50"}},
        {SetThenTrace("box._xscale", "200", "box._width"), {"20"}},
        {SetThenTrace("box._width", "0", "box._xscale"), {"1.132257"}},
        {SetThenTrace("box._visible", "0.4", "box._visible"), {"false"}},
        {SetThenTrace("box._visible", "0.6", "box._visible"), {"true"}},
        {"push \"field._x\"\ngetvariable\ntrace", {"28"}},
        {SetThenTrace("field._x", "10", "field._x"), {"10"}},
        {"push \"box._totalframes\"\ngetvariable\npush \"box._framesloaded\"\ngetvariable\nequals2\ntrace", {"true"}},
        {"push \"box._name\", \"crate\"\nsetvariable\npush \"crate._name\"\ngetvariable\ntrace\n"
         "push \"box\"\ngetvariable\ntypeof\ntrace",
         {"crate", "undefined"}},
        {"push \"box._target\"\ngetvariable\ntrace\npush \"box._url\"\ngetvariable\ntrace", {"/box", "_level0.box"}},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(PropertyMovie(c.lines))) << tree.error;
        tree.Tick();
        std::vector<std::string> expected;
        for (const std::string& t : c.traced)
            expected.push_back("VurTrace: " + t);
        EXPECT_EQ(tree.Traces(), expected) << c.lines;
    }
}

TEST(VurClipScripts, AQuarterTurnKeepsItsScalesFinite)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(PropertyMovie("push \"box._rotation\", 90\nsetvariable\npush \"box._xscale\", 50\n"
                                        "setvariable\npush \"box._yscale\"\ngetvariable\ntrace\n"
                                        "push \"box._rotation\"\ngetvariable\ntrace")))
        << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: 100", "VurTrace: 90"}));
    // After a quarter turn a and d are close to 0 and the axes lie in b and c. Setting the x scale
    // to 50 must shorten b to 0.5 and leave c at -1; a scale worked out by dividing by a or d
    // would blow up here.
    const VurMatrix& m = tree.At({1})->GetPositionMatrixConst();
    for (float v : {m.a, m.b, m.c, m.d})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(m.b, 0.5f, 1e-5f);
    EXPECT_NEAR(m.c, -1.0f, 1e-5f);
}

// The root stores a press handler on the clip in its first frame, overwrites it with undefined in
// the second and removes the clip in the third, one step a tick. The clip's own frame stores the
// unload handler, which stays until the end.
const char kHandlers[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
action {
  push "onUnload"
  definefunction "" () {
    push "this"
    getvariable
    push "_name"
    getmember
    push " unloaded"
    add2
    trace
  }
  setvariable
}
end
frame
place 1 1 name "clip"
action {
  push "clip.onPress"
  definefunction "" () {
  }
  setvariable
}
frame
action {
  push "clip.onPress", undefined
  setvariable
}
frame
remove 1
)";

TEST(VurClipScripts, StoredHandlersRegisterTheirEventsAndAnInputHandlerJoinsTheInputSet)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kHandlers)) << tree.error;
    tree.Tick();
    VurCIH* clip = tree.At({1});
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->HasEventMember(vurevent::kPress));
    EXPECT_TRUE(clip->HasEventMember(vurevent::kUnload));
    // Held by reference, so the look after the next tick sees the set as it is then.
    const auto& set = tree.Target().inputSet;
    EXPECT_NE(std::find(set.begin(), set.end(), clip), set.end());
    tree.Tick();
    // Storing undefined withdraws the press event. The unload handler that remains takes no input,
    // so it does not keep the clip in the input set.
    EXPECT_FALSE(clip->HasEventMember(vurevent::kPress));
    EXPECT_EQ(std::find(set.begin(), set.end(), clip), set.end());
    EXPECT_TRUE(tree.Traces().empty());
    tree.Tick();
    // Called at once as the clip goes (the queued call runs after it).
    ASSERT_FALSE(tree.Traces().empty());
    EXPECT_EQ(tree.Traces().front(), "VurTrace: clip unloaded");
}

// The call reads setInterval(beat, 100, 7): function, period, then the argument to pass on, pushed
// in reverse. The "id" at the bottom of the stack waits for setvariable, which stores the returned
// handle for the second frame to clear.
const char kInterval[] = R"(movie version 8 stage 640 480 frame 20
frame
action {
  definefunction beat (n) {
    push "beat "
    pushstringgetvar "n"
    add2
    trace
  }
  push "id", 7, 100
  pushstringgetvar "beat"
  push 3, "setInterval"
  callfunction
  setvariable
  push "id"
  getvariable
  typeof
  trace
}
frame
action {
  stop
  pushstringgetvar "id"
  push 1, "clearInterval"
  callfunction
  pop
}
)";

TEST(VurClipScripts, AnIntervalCallsItsFunctionWithItsArgumentUntilCleared)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kInterval)) << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: number"});
    tree.Traces().clear();
    // The period is 100, so the first 60 calls nothing and the second brings the total to 120 and
    // calls once. Time has to add up between calls for this to work.
    tree.Target().TickIntervalTimers(60.0f);
    EXPECT_TRUE(tree.Traces().empty());
    tree.Target().TickIntervalTimers(60.0f);
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: beat 7"});
    tree.Tick();
    // 250 would be time enough for further beats, so the unchanged list shows that the tick before
    // it really cleared the timer.
    tree.Target().TickIntervalTimers(250.0f);
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: beat 7"});
}

// The lines run in the clip's own frame, so _parent there is the root, and names are looked up
// from a nested clip instead of from the top.
const char kTreeNames[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
action {
  push "_root._name"
  getvariable
  trace
  push "_parent._name"
  getvariable
  trace
  push "_level0.clip._name"
  getvariable
  trace
  push "_root.clip.inner._name"
  getvariable
  trace
  push "_level3"
  getvariable
  typeof
  trace
}
end
sprite 2
frame
end
frame
place 1 1 name "clip"
)";

TEST(VurClipScripts, TheRootTheParentLevelsAndDotPathsNameClipsOfTheTree)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kTreeNames)) << tree.error;
    tree.Tick();
    // No clip called "inner" is placed, so that dotted path traces an empty line and does not end
    // the script. A level without a movie gives undefined.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: _level0", "VurTrace: _level0", "VurTrace: clip",
                                                       "VurTrace: ", "VurTrace: undefined"}));
}

TEST(VurClipScripts, ClipMethodsMoveTimelinesAndReportScriptDepths)
{
    // Arguments go in last first here too: "3, \"copy\"" calls duplicateMovieClip with the name
    // "copy" and depth 3. The result is left on the stack for the lines to pop or trace.
    const auto call = [](const std::string& clip, const std::string& method, const std::string& arguments, int count) {
        return (arguments.empty() ? "push " : "push " + arguments + ", ") + std::to_string(count) + "\npush \"" + clip +
               "\"\ngetvariable\npush \"" + method + "\"\ncallmethod\n";
    };
    // The methods count frames from 1, unlike the opcodes: gotoAndPlay(2) lands on f1 in the first
    // tick and reaches f3 in the third. An unknown label leaves the clip where it was.
    const struct
    {
        std::string lines;
        int ticks;
        const char* tree;
        // The copy reads the depth it was given, 3, while the timeline's clip at depth 1 reads 1 -
        // 16384 = -16383. Only the copy can be removed by script, so the clip is still in the
        // expected tree.
        std::vector<std::string> traced;
    } cases[] = {
        {"stop\n" + call("clip", "gotoAndStop", "\"last\"", 1) + "pop", 2, "1 clip #2 f2\n", {}},
        {"stop\n" + call("clip", "gotoAndPlay", "2", 1) + "pop", 3, "1 clip #2 f3\n", {}},
        {"stop\n" + call("clip", "gotoAndStop", "\"nowhere\"", 1) + "pop", 1, "1 clip #2 f0\n", {}},
        {"stop\n" + call("clip", "stop", "", 0) + "pop\n" + call("clip", "nextFrame", "", 0) + "pop",
         3,
         "1 clip #2 f1\n",
         {}},
        {"stop\n" + call("clip", "duplicateMovieClip", "3, \"copy\"", 2) + "pop\n" + call("copy", "getDepth", "", 0) +
             "trace\n" + call("clip", "getDepth", "", 0) + "trace\n" + call("copy", "removeMovieClip", "", 0) +
             "pop\n" + call("clip", "removeMovieClip", "", 0) + "pop",
         1,
         "1 clip #2 f0\n",
         {"VurTrace: 3", "VurTrace: -16383"}},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(ClipMovie(c.lines))) << tree.error;
        for (int i = 0; i < c.ticks; ++i)
            tree.Tick();
        std::string shown;
        const std::string all = tree.Print();
        for (std::size_t at = 0; at < all.size();)
        {
            const std::size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end - at + 1);
            if (line.rfind("  ", 0) == 0 && line.rfind("    ", 0) != 0)
                shown += line.substr(2);
            at = end + 1;
        }
        EXPECT_EQ(shown, c.tree) << c.lines << "\n" << all;
        EXPECT_EQ(tree.Traces(), c.traced) << c.lines;
    }
}

const char kKeyHandler[] = R"(movie version 8 stage 640 480 frame 20
frame
action {
  definefunction pressed () {
    push 0
    pushstringgetvar "Key"
    push "getCode"
    callmethod
    trace
  }
  stop
}
)";

TEST(VurClipScripts, AQueuedHandlerSeesItsInputThroughKeyAndTheNextSeesNone)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kKeyHandler)) << tree.error;
    tree.Tick();
    // The function is taken from the root's members, where the first tick defined it, and queued
    // twice with different input before either call runs.
    VurValue* pressed = tree.Root()->GetNativeHash()->Lookup(QZStringC("pressed"));
    ASSERT_NE(pressed, nullptr);
    // Button code 14 is up (38); a lower-case letter reads as its capital.
    tree.Target().AddFunctionBack(tree.Root(), pressed, 0, VurInput::Make(1, 1, 14));
    tree.Target().AddFunctionBack(tree.Root(), pressed, 0, VurInput::Make(1, 1, 'a'));
    // The queue runs in the order it was filled, and each entry has its own input current while it
    // runs. That is why the two calls see 38 and then 65, and not the last key twice.
    tree.Target().RunActions();
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: 38", "VurTrace: 65"}));
    // The current input is put back to none after the queue has run, so later script cannot
    // mistake an old key for a new one.
    EXPECT_EQ(gVurCurrentInput, gNullInput);
}

// The loader hook is a plain function, so what it is told is kept in a static list, which the test
// empties before each case.
struct MovieLoads
{
    static inline std::vector<std::string> loads;
    static void Record(const char* name, const char* target) { loads.push_back(std::string(name) + " -> " + target); }
};

TEST(VurClipScripts, LoadMovieHandsTheHostOnlyAMoviesBaseName)
{
    // An .swf ending is cut off whatever its letter case, and another ending is dropped without a
    // word. An empty name goes to the host as it is. A name with a directory or drive in it never
    // reaches the host and leaves one trace line.
    const struct
    {
        const char* url;
        std::vector<std::string> loads;
        bool traced;
    } cases[] = {
        {"menu.SWF", {"menu -> _level0.clip"}, false},
        {"menu.swf", {"menu -> _level0.clip"}, false},
        {"menu.png", {}, false},
        {"", {" -> _level0.clip"}, false},
        {"../x.swf", {}, true},
        {"a/b.swf", {}, true},
        {"c:\\\\x.swf", {}, true},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        MovieLoads::loads.clear();
        gVurMovieLoader = MovieLoads::Record;
        ASSERT_TRUE(tree.Load(ClipMovie(std::string("stop\npush \"") + c.url +
                                        "\", 1\npush \"clip\"\ngetvariable\npush \"loadMovie\"\ncallmethod\npop")))
            << tree.error;
        tree.Tick();
        // Taken back before the checks, so the recorder does not stay installed for whatever runs
        // next.
        gVurMovieLoader = nullptr;
        EXPECT_EQ(MovieLoads::loads, c.loads) << c.url;
        EXPECT_EQ(tree.Traces().size(), c.traced ? 1u : 0u) << c.url;
    }
}

const char kEnterFrame[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
action {
  push "onEnterFrame"
  definefunction "" () {
    push "enter"
    trace
  }
  setvariable
  push "onLoad"
  definefunction "" () {
    push "load"
    trace
  }
  setvariable
}
end
frame
place 1 1 name "clip"
)";

TEST(VurClipScripts, AnEnterFrameHandlerStoredByScriptRunsOnTheFollowingFrames)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kEnterFrame)) << tree.error;
    tree.Tick();
    // What the first tick traces is only counted, not checked. The test is about the ticks that
    // follow, each of which must add one "enter".
    const std::size_t first = tree.Traces().size();
    tree.Tick();
    tree.Tick();
    std::vector<std::string> later(tree.Traces().begin() + static_cast<long>(first), tree.Traces().end());
    EXPECT_EQ(later, (std::vector<std::string>{"VurTrace: enter", "VurTrace: enter"})) << first;
}

// Both handlers are placed with the clip instead of being stored by script. The first tick must
// run only the one that traces "load", and the second only the one that traces "enter".
const char kClipEvents[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 1 1 name "clip"
event 0x1 0 {
  push "load"
  trace
}
event 0x2 0 {
  push "enter"
  trace
}
)";

TEST(VurClipScripts, ANewClipsFirstTickFiresItsLoadAndTheNextItsEnterFrame)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kClipEvents)) << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: load"});
    // Emptied so that the next check sees the second tick alone and would also catch a "load"
    // fired twice.
    tree.Traces().clear();
    tree.Tick();
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: enter"});
}

// The init action makes the constructor W and ties it to the exported name with
// registerClass("widget", W). This has to come before the place of "gadget", which takes its class
// from that link as it is made.
const char kRegisteredClass[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1 name "part"
end
export 2 "widget"
frame
initaction 2 {
  push "_global"
  getvariable
  push "W"
  definefunction "" () {
    push "this"
    getvariable
    push "_name"
    getmember
    push " sees "
    add2
    push "this"
    getvariable
    push "part"
    getmember
    push "_name"
    getmember
    add2
    trace
  }
  setmember
  push "W"
  getvariable
  push "widget", 2
  pushstringgetvar "Object"
  push "registerClass"
  callmethod
  pop
}
place 1 2 name "gadget"
action {
  push "gadget"
  getvariable
  pushstringgetvar "W"
  instanceof
  trace
}
)";

TEST(VurClipScripts, ARegisteredClassConstructsItsTimelineClipAfterTheClipsFirstFrame)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(kRegisteredClass)) << tree.error;
    tree.Tick();
    // The constructor names the child "part", which exists only once the clip's first frame has
    // been placed; run any earlier, it would have nothing to name. It also runs before the root's
    // own action, whose instanceof test comes second.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: gadget sees part", "VurTrace: true"}));
}

TEST(VurClipScripts, TargetPathNamesAClipByItsDottedPathAndNamesAnUnnamedOneForItsDepth)
{
    // The clip at depth 5 is placed without a name, to see what it is called when a path is asked
    // for. The script also reads the root's slash path, which is a bare "/".
    const char movie[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 1 1 name "clip"
place 5 1
action {
  push "clip"
  getvariable
  targetpath
  trace
  push "instance5"
  getvariable
  typeof
  trace
  push "_level0"
  getvariable
  push "_target"
  getmember
  trace
}
)";
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(movie)) << tree.error;
    tree.Tick();
    // Three lines are required, but the middle one, the type found for "instance5", is not checked
    // for its value.
    ASSERT_EQ(tree.Traces().size(), 3u);
    EXPECT_EQ(tree.Traces()[0], "VurTrace: _level0.clip");
    EXPECT_EQ(tree.Traces()[2], "VurTrace: /");
    VurCIH* unnamed = tree.At({5});
    ASSERT_NE(unnamed, nullptr);
    // With no name in the place record, the name is put together from "instance" and the depth, 5,
    // and the path is then built from the root down.
    EXPECT_EQ(std::string(unnamed->GetName(true).c_str()), "_level0.instance5");
    // The name made is kept and reaches the clip from then on.
    EXPECT_EQ(std::string(unnamed->Name().c_str()), "instance5");
    EXPECT_EQ(tree.Root()->GetNativeHash()->Lookup(QZStringC("instance5")), unnamed);
}

TEST(VurClipScripts, AOneFrameClipIsCleanAfterItsFirstTickAndAPlayingOneStaysDirty)
{
    const char movie[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
sprite 2
frame
frame
end
frame
place 1 1 name "still"
place 2 2 name "running"
)";
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(movie)) << tree.error;
    tree.Tick();
    VurCIH* still = tree.At({1});
    VurCIH* running = tree.At({2});
    ASSERT_NE(still, nullptr);
    ASSERT_NE(running, nullptr);
    // One frame leaves nothing to play, so the clip needs no further pass and its tick returns 0.
    // The clip with two frames has to stay marked, or the next tick would not take it to frame 1.
    EXPECT_FALSE(still->IsDirty());
    EXPECT_EQ(still->tick(), 0);
    EXPECT_TRUE(running->IsDirty());
    tree.Tick();
    EXPECT_EQ(running->CurrentFrame(), 1);
    // Playing again marks it, and its parents, for the next pass.
    still->SetIsPlaying(true);
    EXPECT_TRUE(still->IsDirty());
}

TEST(VurClipScripts, ADragTakesOneClipAControllerAtATimeWithItsGrabAndBounds)
{
    const char movie[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 1 1 name "a" matrix 1 0 0 1 10 20
place 2 1 name "b"
)";
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(movie)) << tree.error;
    tree.Tick();
    VurCIH* a = tree.At({1});
    VurCIH* b = tree.At({2});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Noted before the drag starts: the drag record holds one reference to its clip, and the count
    // must be back to this value once another clip takes its place.
    const auto held = a->getRefCount();
    tree.Target().SetMousePos(0, 50.0f, 60.0f);
    // The opcode, its grab kept (the lock flag is no integer), in bounds.
    EXPECT_EQ(tree.run.RunActions("push 1, 2, 300, 400, 1, false, \"_level0.a\"\nstartdrag").error, "");
    const VurAnimationTarget::DragRecord* drag = tree.Target().GetDragPos(0);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->clip, a);
    // The grab is the pointer less the clip's position: 50 - 10 and 60 - 20 both give 40. Keeping
    // it stops the clip from jumping to the pointer when the drag starts.
    EXPECT_EQ(drag->offset[0], 40.0f);
    EXPECT_EQ(drag->offset[1], 40.0f);
    EXPECT_EQ(drag->bounds[0], 1.0f);
    EXPECT_EQ(drag->bounds[1], 2.0f);
    EXPECT_EQ(drag->bounds[2], 300.0f);
    EXPECT_EQ(drag->bounds[3], 400.0f);
    EXPECT_EQ(a->getRefCount(), held + 1);
    // The method on another clip lets the first one go, unconstrained.
    EXPECT_EQ(tree.run.RunActions("push 0\npush \"_level0.b\"\ngetvariable\npush \"startDrag\"\ncallmethod\npop").error,
              "");
    // The controller has a single record, so starting on "b" replaces "a" and gives its reference
    // back. "b" stands at the origin, so its grab is the pointer's own 50, and without limits the
    // bounds fall back to a wide default.
    drag = tree.Target().GetDragPos(0);
    EXPECT_EQ(drag->clip, b);
    EXPECT_EQ(a->getRefCount(), held);
    EXPECT_EQ(drag->offset[0], 50.0f);
    EXPECT_EQ(drag->bounds[0], -9999.0f);
    EXPECT_EQ(tree.run.RunActions("stopdrag").error, "");
    EXPECT_EQ(tree.Target().GetDragPos(0)->clip, nullptr);
}

TEST(VurClipScripts, InitializeConstructAndUnloadActionsRunAtOnceAsTheClipsOwnFunctions)
{
    // The initialize action leaves two things behind to tell apart: a local variable, and a member
    // set on "this". The second frame looks for both on the clip, and only the member may be
    // there.
    const char movie[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 1 1 name "clip"
event 0x200 0 {
  push "local", "kept here"
  definelocal
  push "this"
  getvariable
  push "seen"
  push "initialize"
  setmember
  pushstringgetvar "local"
  trace
}
event 0x40000 0 {
  push "this"
  getvariable
  push "_name"
  getmember
  push " constructed"
  add2
  trace
}
event 0x4 0 {
  push "unload"
  trace
}
frame
action {
  push "clip.seen"
  getvariable
  trace
  push "clip.local"
  getvariable
  typeof
  trace
}
frame
remove 1
)";
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(movie)) << tree.error;
    tree.Tick();
    // The order matters: the initialize action comes before the construct action, and both have
    // finished by the end of the tick that places the clip.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: kept here", "VurTrace: clip constructed"}));
    tree.Traces().clear();
    tree.Tick();
    // The local stayed the action's own.
    EXPECT_EQ(tree.Traces(), (std::vector<std::string>{"VurTrace: initialize", "VurTrace: undefined"}));
    tree.Traces().clear();
    // This tick plays the frame that removes the clip. Its unload action must come first in the
    // trace.
    tree.Tick();
    ASSERT_FALSE(tree.Traces().empty());
    EXPECT_EQ(tree.Traces()[0], "VurTrace: unload");
}

TEST(VurClipScripts, AJumpReplaysFromTheStartBackwardsFromTheCurrentFrameForwardAndStepsOneFrameDirectly)
{
    // Frames from 1: "a" on 1, "b" on 2, "c" on 3, and on 5 "b" moves and
    // "c" goes.
    const char movie[] = R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 10 10
sprite 2
frame
place 1 1 name "a"
frame
place 2 1 name "b"
frame
place 3 1 name "c"
frame
frame
place 2 -1 move matrix 1 0 0 1 7 8
remove 3
end
frame
place 1 2 name "clip"
)";
    // Going back from 5 to 1 starts over, so only "a" is left. Going from 2 to 5 passes both the
    // place and the removal of "c", which therefore never shows, and 2 to 3 is a plain step.
    const struct
    {
        int from; // frames from 1
        int to;
        const char* children;
    } cases[] = {
        {5, 1, "1 a #1\n"},
        {2, 5, "1 a #1\n2 b #1\n"},
        {2, 3, "1 a #1\n2 b #1\n3 c #1\n"},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(movie)) << tree.error;
        tree.Tick();
        VurCIH* clip = tree.At({1});
        ASSERT_NE(clip, nullptr);
        // Stopped so that only the jumps decide the frame. jumpToFrame counts from 0, hence the 1
        // taken off the frame numbers in the table.
        clip->SetIsPlaying(false);
        clip->jumpToFrame(c.from - 1);
        // Looked up between the two jumps, so the pointer can be compared afterwards: the same
        // pointer means "b" was moved and not made anew.
        VurCIH* b = tree.At({1, 2});
        clip->jumpToFrame(c.to - 1);
        std::string children;
        const std::string all = tree.Print();
        for (std::size_t at = 0; at < all.size();)
        {
            const std::size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end - at + 1);
            // Four spaces mark the children of "clip", one level below the root's own.
            if (line.rfind("    ", 0) == 0)
                children += line.substr(4);
            at = end + 1;
        }
        EXPECT_EQ(children, c.children) << c.from << " to " << c.to;
        EXPECT_EQ(clip->CurrentFrame(), c.to - 1);
        if (c.from == 2 && c.to == 5)
        {
            // The current frame's place is replayed with the move, so "b"
            // stays the clip it was and only moves.
            EXPECT_EQ(tree.At({1, 2}), b);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetPositionMatrixConst().tx, 7.0f);
        }
    }
}

TEST(VurClipScripts, ARemovedClipsScriptSlotsLetItGoWhileTheDisplayListsLinksAreLeftToTheList)
{
    VurClipTree tree;
    // The script makes "copy" at 5 and "after" at 6, stores "copy" in a variable and then removes
    // it. The removed clip thus has a neighbour on either side and a script slot still pointing at
    // it.
    ASSERT_TRUE(tree.Load(ClipMovie("stop\npush \"clip\", \"copy\", 5\nclonesprite\n"
                                    "push \"clip\", \"after\", 6\nclonesprite\n"
                                    "push \"saved\"\npush \"copy\"\ngetvariable\nsetvariable\n"
                                    "push \"copy\"\nremovesprite")))
        << tree.error;
    tree.Tick();
    // First the list of removed clips is worked off, then whatever can no longer be reached is
    // collected. The slot is looked at only after both, when nothing may lead to the removed clip
    // any more.
    VurAnimationTarget::CleanRemList();
    VurGC::CleanUnreachable();
    VurValue* saved = tree.Root()->GetNativeHash()->Lookup(QZStringC("saved"));
    ASSERT_NE(saved, nullptr);
    // A member table's slot is a plain one: it takes the undefined value.
    EXPECT_EQ(saved, static_cast<VurValue*>(gpUndefinedValue));
    // The siblings on both sides of the removed clip are still linked.
    EXPECT_EQ(tree.At({1})->Next(), tree.At({6}));
    ASSERT_NE(tree.At({6}), nullptr);
    EXPECT_EQ(tree.At({6})->Previous(), tree.At({1}));
    // Reaching "after" by name shows that script can still use the sibling once the collection has
    // run.
    EXPECT_EQ(tree.run.RunActions("push \"_level0.after._name\"\ngetvariable\ntrace").error, "");
    EXPECT_EQ(tree.Traces().back(), "VurTrace: after");
}
