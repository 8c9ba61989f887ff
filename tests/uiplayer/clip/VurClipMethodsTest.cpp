// The clip methods that make, stack, measure and map clips, the pointer as
// a clip sees it, variables loaded from the host, and custom controls.
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/render/VurRenderItem.h"
#include "uiplayer/render/VurRenderTree.h"
#include "uiplayer/render/VurRenderingContext.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/value/VurString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clipmethods
{

// "box" at (100, 50) holds a 20-unit square; "outer" at (100, 0) holds
// "inner" at (30, 40). The square's sprite is exported as "Widget".
std::string MethodMovie(const std::string& lines)
{
    // The lines become the root's frame action, after both places, so they can already name "box"
    // and "outer" when the first tick runs them.
    return R"(movie version 8 stage 640 480 frame 20
shape 1 bounds 0 0 20 20
sprite 2
frame
place 1 1
end
export 2 "Widget"
sprite 3
frame
place 1 2 name "inner" matrix 1 0 0 1 30 40
end
frame
place 1 2 name "box" matrix 1 0 0 1 100 50
place 2 3 name "outer" matrix 1 0 0 1 100 0
action {
)" + lines +
           R"(
}
)";
}

// Arguments are written last first, because the call takes the topmost value as its first
// argument: "60, 120" for hitTest asks about x 120, y 60. The result stays on the stack, so the
// caller has to trace, store or pop it.
std::string Call(const std::string& clip, const std::string& method, const std::string& arguments, int count)
{
    return (arguments.empty() ? "push " : "push " + arguments + ", ") + std::to_string(count) + "\npush \"" + clip +
           "\"\ngetvariable\npush \"" + method + "\"\ncallmethod\n";
}

// The arguments' code pushes them last first; a clip argument is pushed by
// name and getvariable.
std::string CallOn(const std::string& clip, const std::string& method, const std::string& argumentCode, int count)
{
    return argumentCode + "push " + std::to_string(count) + "\npush \"" + clip + "\"\ngetvariable\npush \"" + method +
           "\"\ncallmethod\n";
}

// Leaves the clip itself on the stack, not its name. Some methods tell the two apart: hitTest
// answers 1 for the clip "box" and 0 for the string.
std::string Clip(const std::string& path)
{
    return "push \"" + path + "\"\ngetvariable\n";
}

std::string TraceOf(const std::string& path)
{
    return "push \"" + path + "\"\ngetvariable\ntrace\n";
}

// Adds the prefix that the player's trace output carries, so the cases can list bare values.
std::vector<std::string> Traced(const std::vector<std::string>& values)
{
    std::vector<std::string> out;
    for (const std::string& v : values)
        out.push_back("VurTrace: " + v);
    return out;
}

TEST(VurClipMethods, MethodsMakeStackMeasureAndMapClips)
{
    // Starts with setvariable because the cases push the name "b" before the call: the name and
    // the returned object are then the two topmost values.
    const std::string bounds =
        "setvariable\n" + TraceOf("b.xMin") + TraceOf("b.xMax") + TraceOf("b.yMin") + TraceOf("b.yMax");
    // getDepth gives script depths, which lie 16384 below the display list's own. "box" at 1 reads
    // -16383 and "outer" at 2 reads -16382, so trading places swaps the two readings.
    const struct
    {
        std::string what;
        // The expected positions add up the placed offsets: "inner" lies at 100 + 30, 0 + 40, so
        // its origin maps to (130, 40). Its square spans x 130 to 150 and misses "box", which ends
        // at 120.
        std::string lines;
        std::vector<std::string> traced;
    } cases[] = {
        {"getBounds in the clip's own space",
         "push \"b\"\n" + Call("box", "getBounds", "", 0) + bounds,
         {"0", "20", "0", "20"}},
        {"getBounds in the root's space",
         "push \"b\"\n" + CallOn("box", "getBounds", Clip("_root"), 1) + bounds,
         {"100", "120", "50", "70"}},
        {"an undefined space gives nothing",
         Call("box", "getBounds", "undefined", 1) + "typeof\ntrace\n",
         {"undefined"}},
        {"hitTest takes the bounds' edges",
         Call("box", "hitTest", "60, 120", 2) + "trace\n" + Call("box", "hitTest", "60, 121", 2) + "trace\n" +
             Call("box", "hitTest", "", 0) + "trace\n",
         {"1", "0", "0"}},
        {"hitTest of a clip tests the two bounds",
         CallOn("box", "hitTest", Clip("box"), 1) + "trace\n" + CallOn("box", "hitTest", Clip("outer"), 1) + "trace\n" +
             Call("box", "hitTest", "\"box\"", 1) + "trace\n",
         {"1", "0", "0"}},
        {"localToGlobal maps through every ancestor",
         "push \"p\"\npush \"x\", 0, \"y\", 0, 2\ninitobject\nsetvariable\npush \"p\"\ngetvariable\npush 1\n"
         "push \"outer.inner\"\ngetvariable\npush \"localToGlobal\"\ncallmethod\npop\n" +
             TraceOf("p.x") + TraceOf("p.y"),
         {"130", "40"}},
        {"swapDepths to an empty depth moves the clip, its own does nothing",
         Call("box", "swapDepths", "5", 1) + "pop\n" + Call("box", "getDepth", "", 0) + "trace\n" +
             Call("box", "swapDepths", "5", 1) + "pop\n" + Call("box", "getDepth", "", 0) + "trace\n",
         {"5", "5"}},
        {"swapDepths with a name trades places",
         Call("box", "swapDepths", "\"outer\"", 1) + "pop\n" + Call("box", "getDepth", "", 0) + "trace\n" +
             Call("outer", "getDepth", "", 0) + "trace\n",
         {"-16382", "-16383"}},
        {"createEmptyMovieClip needs a name and a depth",
         Call("_root", "createEmptyMovieClip", "\"none\"", 1) + "typeof\ntrace\n" +
             Call("_root", "createEmptyMovieClip", "7, \"empty\"", 2) + "typeof\ntrace\n" +
             Call("empty", "getDepth", "", 0) + "trace\n" + TraceOf("empty._totalframes") +
             "push \"none\"\ngetvariable\ntypeof\ntrace\n",
         {"undefined", "object", "7", "0", "undefined"}},
        {"attachMovie finds a symbol whatever its letter case",
         Call("outer", "attachMovie", "3, \"copy\", \"WIDGET\"", 3) + "push \"_name\"\ngetmember\ntrace\n" +
             Call("outer.copy", "getDepth", "", 0) + "trace\n" + TraceOf("outer.copy._width") +
             Call("outer", "attachMovie", "4, \"lost\", \"Gadget\"", 3) + "typeof\ntrace\n",
         {"copy", "3", "20", "undefined"}},
        {"attachMovie from a script-made clip searches its parent's library",
         Call("_root", "createEmptyMovieClip", "8, \"holder\"", 2) + "pop\n" +
             Call("holder", "attachMovie", "1, \"w\", \"Widget\"", 3) + "push \"_target\"\ngetmember\ntrace\n",
         {"/holder/w"}},
        {"the bytes of a root movie are the host's, other clips have none",
         Call("box", "getBytesTotal", "", 0) + "trace\n" + Call("_root", "getBytesLoaded", "", 0) + "trace\n",
         {"0", "42"}},
    };
    for (const auto& c : cases)
    {
        // Each case loads afresh, since the lines move clips and leave variables behind. The tree
        // lives inside the loop body, so one player is gone before the next starts.
        VurClipTree tree;
        // Only the last case asks for bytes. The root passes on the host's 42, while "box" answers
        // 0.
        gVurFuncs.bytesLoaded = [](void*) { return 42; };
        ASSERT_TRUE(tree.Load(MethodMovie("stop\n" + c.lines))) << tree.error;
        tree.Tick();
        EXPECT_EQ(tree.Traces(), Traced(c.traced)) << c.what;
    }
}

TEST(VurClipMethods, SetMaskMakesTheArgumentTheClipsMaskAndOtherArgumentsChangeNothing)
{
    VurClipTree tree;
    // A number is no clip, and neither is the string "outer", although a clip of that name exists.
    // The mask is taken only from a clip value, as the later call shows.
    ASSERT_TRUE(tree.Load(MethodMovie("stop\n" + Call("box", "setMask", "3", 1) + "pop\n" +
                                      Call("box", "setMask", "\"outer\"", 1) + "pop\n")))
        << tree.error;
    tree.Tick();
    EXPECT_FALSE(tree.At({1})->HasMask());
    // This code runs from outside the movie's own frames, so the clips are named from _level0
    // down.
    EXPECT_EQ(tree.run.RunActions(CallOn("_level0.box", "setMask", Clip("_level0.outer"), 1) + "pop").error, "");
    tree.Tick();
    VurCIH* box = tree.At({1});
    VurCIH* outer = tree.At({2});
    ASSERT_NE(box, nullptr);
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(box->HasMask());
    EXPECT_EQ(box->GetMask(), outer);
    EXPECT_TRUE(outer->IsMask());
}

TEST(VurClipMethods, ThePointerIsReadInTheClipsCoordinates)
{
    VurClipTree tree;
    ASSERT_TRUE(tree.Load(MethodMovie("stop"))) << tree.error;
    tree.Tick();
    // The origin of "inner" is at (130, 40) on the stage, so the pointer at (150, 60) reads 20, 20
    // there, while the unmoved root sees 150 unchanged.
    tree.Target().SetMousePos(0, 150.0f, 60.0f);
    EXPECT_EQ(tree.run
                  .RunActions(TraceOf("_level0.outer.inner._xmouse") + TraceOf("_level0.outer.inner._ymouse") +
                              TraceOf("_root._xmouse"))
                  .error,
              "");
    EXPECT_EQ(tree.Traces(), Traced({"20", "20", "150"}));
}

// Stands in for the host's variable loader. The hook is a function without captures, so the names
// it receives are kept in a static list, which Install empties for each case.
struct Variables
{
    static inline std::vector<std::string> urls;
    static void Install()
    {
        urls.clear();
        gVurFuncs.loadVariables = [](void*, const char* url) -> void* {
            urls.push_back(url);
            // Plus becomes a space and %41 becomes A, so "b c" gets "xAy". A pair without a name
            // is passed over, "d=e=f" splits at its last equals sign into "d=e" and "f", and
            // "stop", having no equals sign, ends the reading before z.
            return VurString::Create("a=1&b+c=x%41y&=skipped&d=e=f&stop&z=9");
        };
    }
};

TEST(VurClipMethods, LoadedVariablesArePairsDecodedIntoTheClipUpToAPairWithoutAValue)
{
    // Two routes into the same loader, the clip method and the URL opcode, must give the same
    // members and one host request each.
    const struct
    {
        std::string what;
        std::string lines;
    } cases[] = {
        {"the method", Call("box", "loadVariables", "\"vars.txt\"", 1) + "pop\n"},
        {"the opcode", "push \"vars.txt\", \"box\"\ngeturl2\n"},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        Variables::Install();
        ASSERT_TRUE(tree.Load(MethodMovie("stop\n" + c.lines + TraceOf("box.a") + TraceOf("box.b c") +
                                          TraceOf("box.d=e") + "push \"box.z\"\ngetvariable\ntypeof\ntrace\n")))
            << tree.error;
        tree.Tick();
        EXPECT_EQ(Variables::urls, std::vector<std::string>{"vars.txt"}) << c.what;
        EXPECT_EQ(tree.Traces(), Traced({"1", "xAy", "f", "undefined"})) << c.what;
    }
}

TEST(VurClipMethods, LoadVariablesHandsTheHostOnlyABaseName)
{
    VurClipTree tree;
    Variables::Install();
    // The name climbs out of its directory, so it is refused before the hook is reached: no URL is
    // recorded, and a single trace line tells of the refusal.
    ASSERT_TRUE(tree.Load(MethodMovie("stop\n" + Call("box", "loadVariables", "\"../secret.txt\"", 1) + "pop\n")))
        << tree.error;
    tree.Tick();
    EXPECT_TRUE(Variables::urls.empty());
    ASSERT_EQ(tree.Traces().size(), 1u);
}

TEST(VurClipMethods, ASpriteWithATypeMemberReachesTheHostsCustomRendererWithItsMembers)
{
    // Declared before the tree so that it is destroyed after it: locals go in reverse order, and
    // the renderer must outlast the clips whose items it serves.
    struct Render
    {
        Render() { VurRenderInitialize(); }
        ~Render() { VurRenderShutdown(); }
    } render;
    VurClipTree tree;
    // The init object is pushed first because it is attachMovie's fourth and last argument. It
    // carries the type, one member with a leading underscore and one without, to show which of
    // them reach the host.
    ASSERT_TRUE(tree.Load(
        MethodMovie("stop\npush \"init\"\npush \"_type\", \"CCR2D\", \"_tint\", \"a b\", \"plain\", 1, 3\ninitobject\n"
                    "setvariable\npush \"init\"\ngetvariable\n" +
                    Call("_root", "attachMovie", "6, \"control\", \"Widget\"", 4) + "pop\n")))
        << tree.error;
    tree.Tick();
    tree.Tick();
    // attachMovie was given script depth 6, which the display list keeps as 6 + 16384 = 16390.
    VurCIH* control = tree.At({16390});
    VurCIH* box = tree.At({1});
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->ProcessCustomControls(nullptr));
    EXPECT_FALSE(box->ProcessCustomControls(nullptr));
    struct Seen
    {
        std::string type;
        std::string target;
        std::string properties;
    };
    // The lambda below is stored as a host hook and cannot capture, so its results go to a static,
    // which has to be emptied before use.
    static std::vector<Seen> seen;
    seen.clear();
    gVurFuncs.customControlRender = [](void* p) {
        const auto* params = static_cast<const VurCustomControlRenderParams*>(p);
        // The strings are copied here, so the checks do not depend on the parameters lasting
        // beyond the call.
        seen.push_back({params->first, params->second, params->third});
    };
    VurRenderItem* item = VurSyncRenderItem(control);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Type(), kVurItemCustomControl);
    VurRenderingContext context;
    item->Render(context, 0, 0, control);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, "CCR2D");
    EXPECT_EQ(seen[0].target, "/control");
    // "_type" travels separately as the control's type, and "plain" is left out for want of a
    // leading underscore, so one pair remains.
    EXPECT_EQ(seen[0].properties, "_tint=a b");
    // An ordinary sprite keeps its own item.
    EXPECT_EQ(VurSyncRenderItem(box)->Type(), kVurItemSprite);
}

} // namespace clipmethods
