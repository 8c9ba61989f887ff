// Scripts as the clips run them: functions that outlive their frame,
// classes made by init actions and the built-in objects in frame code.
#include "tests/support/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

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
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: hello menu"});
}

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
        const char* lines;
        int ticks;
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
        VurClipTree tree;
        ASSERT_TRUE(tree.Load(ClipMovie(c.lines))) << tree.error;
        for (int i = 0; i < c.ticks; ++i)
            tree.Tick();
        std::string shown;
        const std::string all = tree.Print();
        // Only the root's children.
        for (std::size_t at = 0; at < all.size();)
        {
            const std::size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end - at + 1);
            if (line.rfind("  ", 0) == 0 && line.rfind("    ", 0) != 0)
                shown += line.substr(2);
            at = end + 1;
        }
        EXPECT_EQ(shown, c.tree) << c.what << "\n" << all;
        for (const std::string& line : tree.Traces())
            ADD_FAILURE() << c.what << ": " << line;
    }
}

const char kColouredClip[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 1 1 name "clip" cxform 0xff000080 0x00102030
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
    EXPECT_EQ(tree.Traces(), std::vector<std::string>{"VurTrace: 4128"});
    VurCIH* clip = tree.At({1});
    ASSERT_NE(clip, nullptr);
    const VurCXForm& colour = clip->GetCharacterInst()->RenderItem().cxform;
    // setRGB clears the colour multipliers; the placed alpha stays.
    EXPECT_EQ(colour.scale.GetValue(kVurRed), 0u);
    EXPECT_EQ(colour.scale.GetValue(kVurAlpha), 0x80u);
    EXPECT_EQ(colour.translate.GetValue(kVurRed), 0xa0u);
    EXPECT_EQ(colour.translate.GetValue(kVurBlue), 0xc0u);
    EXPECT_EQ(colour.translate.GetValue(kVurAlpha), 0x30u);
    EXPECT_TRUE(clip->IsASChanged());
}
