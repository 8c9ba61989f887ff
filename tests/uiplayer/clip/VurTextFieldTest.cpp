// Text fields as scripts drive them: their members, the one host layout a
// burst of changes costs, the autoSize box, the text formats and the fields
// scripts make.
#include "uiplayer/clip/VurTextField.h"
#include "tests/support/uiplayer/VurClipTree.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/builtin/TextFormat.h"
#include "uiplayer/object/builtin/VurTextFormat.h"
#include "uiplayer/timeline/VurAnimationTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace textfields
{

// The host's layout: each request is counted, and the text is laid out
// `sWidth` wide on `sLines` lines.
struct Layouts
{
    // The hook installed below captures nothing, so what it returns and what it records both live
    // in statics. They outlast a test, so a test calls Install before it relies on them.
    static inline int requests = 0;
    static inline float width = 0.0f;
    static inline std::uint32_t lines = 1;
    static inline std::vector<std::string> fonts;
    // Resets the counters as well as the sizes, so a loop that calls it for each case counts that
    // case alone. The sizes are read at each request, not copied into the hook.
    static void Install(float laidOutWidth, std::uint32_t lineCount)
    {
        requests = 0;
        width = laidOutWidth;
        lines = lineCount;
        fonts.clear();
        gVurFuncs.allocateString = [](void* p) -> void* {
            auto* request = static_cast<VurAllocateStringParameters*>(p);
            ++requests;
            // A std::string can't be built from a null pointer, so a request without a font is
            // recorded as the word "null".
            fonts.push_back(request->fontName ? request->fontName : "null");
            // Alignment 3 keeps the box the caller passed in; any other value has its right edge
            // moved to fit the text, so xMin 0 and width 120 give xMax 120.
            if (request->boxAlignment != 3)
                request->xMax = request->xMin + width;
            request->laidOutWidth = width;
            // The height stays 14 whatever the line count. The autoSize cases build on it: 14 plus
            // 4 gives the _height of 18, as 60 plus 4 gives the _width of 64.
            request->laidOutHeight = 14.0f;
            request->lineCount = lines;
            // Only the address matters: it is not null and, being static, stays valid after the
            // hook returns. All requests share it.
            static char handle;
            return &handle;
        };
    }
};

// "field" is a black text of box 0 to 100 at (30, 40); "bound" shows the
// root's variable "score".
std::string FieldMovie(const std::string& lines)
{
    // The lines run as the frame's action, after both fields are placed at depths 1 and 2, so
    // scripts can name them at once. The closing part starts with a line break, so the lines may
    // end without one. "bound" names no font and starts empty.
    return R"(movie version 8 stage 640 480 frame 20
font 1 "Demo Sans" glyphs 1
dyntext 2 bounds 0 0 100 20 font 1 size 12 colour 0xff000000 text "Hi"
dyntext 3 bounds 0 0 100 20 size 12 text "" var "score"
frame
place 1 2 name "field" matrix 1 0 0 1 30 40
place 2 3 name "bound"
action {
)" + lines +
           R"(
}
)";
}

// The value goes into the script as written, so a string must bring its own quotes: "\"one\""
// pushes text, while 50 or true pushes a number or a boolean.
std::string Set(const std::string& member, const std::string& value)
{
    return "push \"" + member + "\", " + value + "\nsetvariable\n";
}

std::string Trace(const std::string& member)
{
    return "push \"" + member + "\"\ngetvariable\ntrace\n";
}

// Traces the type name rather than the value, which is how the tests tell a missing member from
// one that holds the text "undefined".
std::string TypeOf(const std::string& member)
{
    return "push \"" + member + "\"\ngetvariable\ntypeof\ntrace\n";
}

// Arguments are written last one first, because the first must end up nearest the count on the
// stack. "50, 200, 20, 10, 3, \"made\"" with 6 calls createTextField("made", 3, 10, 20, 200, 50).
// The count must match the list, and the result stays on the stack for the caller's next lines to
// use.
std::string Call(const std::string& clip, const std::string& method, const std::string& arguments, int count)
{
    return (arguments.empty() ? "push " : "push " + arguments + ", ") + std::to_string(count) + "\npush \"" + clip +
           "\"\ngetvariable\npush \"" + method + "\"\ncallmethod\n";
}

// Adds the prefix that traced lines carry, so the tables can list bare values.
std::vector<std::string> Traced(const std::vector<std::string>& values)
{
    std::vector<std::string> out;
    for (const std::string& v : values)
        out.push_back("VurTrace: " + v);
    return out;
}

TEST(VurTextField, MembersReadAndStoreTheFieldsSettings)
{
    // Values that don't fit are clamped, masked or ignored. Scroll 0 reads as 1 and 9 as 3;
    // 0x7f102030 loses its top byte and reads as 0x102030, or 1056816; an unknown autoSize name, a
    // negative _width and a new type leave the earlier value in place.
    const struct
    {
        std::string lines;
        std::vector<std::string> traced;
    } cases[] = {
        {Set("field.autoSize", "\"TRUE\"") + Trace("field.autoSize"), {"left"}},
        {Set("field.autoSize", "\"center\"") + Set("field.autoSize", "\"sideways\"") + Trace("field.autoSize"),
         {"center"}},
        {Set("field.autoSize", "false") + Trace("field.autoSize"), {"none"}},
        {Set("field.scroll", "0") + Trace("field.scroll"), {"1"}},
        {Set("field.scroll", "9") + Trace("field.scroll") + Trace("field.maxscroll"), {"3", "3"}},
        {Set("field.textColor", "0x123456") + Trace("field.textColor"), {"1193046"}},
        {Set("field.backgroundColor", "0x7f102030") + Trace("field.backgroundColor"), {"1056816"}},
        {Set("field.border", "1") + Trace("field.border") + Trace("field.wordWrap"), {"true", "false"}},
        {Trace("field.type") + TypeOf("field.variable") + Trace("bound.variable"), {"dynamic", "undefined", "score"}},
        {Set("field.type", "\"input\"") + Trace("field.type") + TypeOf("field.maxChars"), {"dynamic", "undefined"}},
        {Trace("field.length") + Trace("field.text"), {"2", "Hi"}},
        {Set("field._width", "50") + Set("field._width", "-5") + Trace("field._width"), {"50"}},
        {Set("field.autoSize", "\"left\"") + Trace("field._width") + Trace("field._height"), {"64", "18"}},
        {Set("field.text", "\"\"") + Trace("field.textWidth") + Trace("field.textHeight"), {"0", "0"}},
        {Trace("field.textWidth"), {"60"}},
        // The text shown reaches its variable, and the variable the text.
        {Set("bound.text", "\"99\"") + Trace("score"), {"99"}},
        {Set("score", "\"7\"") + Trace("bound.text"), {"7"}},
        {Set("field.variable", "\"score\"") + Trace("field.text"), {""}},
        // The clip members go on after the field's own.
        {Trace("field._x") + Trace("field._name") + TypeOf("field.hscroll"), {"30", "field", "undefined"}},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        // Three lines are what makes maxscroll 3 in the table, and the width of 60 is its
        // textWidth.
        Layouts::Install(60.0f, 3);
        ASSERT_TRUE(tree.Load(FieldMovie(c.lines))) << tree.error;
        tree.Tick();
        EXPECT_EQ(tree.Traces(), Traced(c.traced)) << c.lines;
    }
}

TEST(VurTextField, ABurstOfChangesCostsOneLayoutAndAnEmptyTextNone)
{
    VurClipTree tree;
    Layouts::Install(60.0f, 1);
    // The first read of textWidth is what needs a layout, after both texts and the background are
    // set. The read of textHeight reuses it, and "bound", being empty, answers 0 without asking
    // the host.
    ASSERT_TRUE(tree.Load(FieldMovie(Set("field.text", "\"one\"") + Set("field.background", "true") +
                                     Set("field.text", "\"two\"") + Trace("field.textWidth") +
                                     Trace("field.textHeight") + Trace("bound.textWidth"))))
        << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(), Traced({"60", "14", "0"}));
    EXPECT_EQ(Layouts::requests, 1);
    EXPECT_EQ(Layouts::fonts, std::vector<std::string>{"Demo Sans"});
    VurCharacterTextInst* field = tree.At({1})->GetDynamicTextInst();
    EXPECT_TRUE(field->state & VurCharacterTextInst::kLaidOut);
    // The background change has its own flag, which stands beside a valid layout instead of
    // cancelling it.
    EXPECT_TRUE(field->state & VurCharacterTextInst::kBackgroundChanged);
    // A valid layout is never redone, not even for a draw.
    VurCIH::EnsureStringAllocated(tree.At({1}), tree.Root());
    EXPECT_EQ(Layouts::requests, 1);
}

TEST(VurTextField, AWheelEnabledFieldJoinsTheMouseListenersOnce)
{
    VurClipTree tree;
    Layouts::Install(60.0f, 1);
    // Enables the wheel twice, with a boolean and then a number; the second must not add the field
    // to the input set again.
    ASSERT_TRUE(tree.Load(FieldMovie(Set("field.mouseWheelEnabled", "true") + Set("field.mouseWheelEnabled", "1") +
                                     Trace("field.mouseWheelEnabled"))))
        << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(), Traced({"true"}));
    VurCIH* field = tree.At({1});
    const VurValueSet<VurValue*>* listeners = tree.Target().mouseListenerSet;
    const auto& input = tree.Target().inputSet;
    ASSERT_NE(listeners, nullptr);
    EXPECT_TRUE(listeners->has(field));
    // A count is used because a plain lookup would also pass if the field had been entered twice.
    EXPECT_EQ(std::count(input.begin(), input.end(), field), 1);
}

TEST(VurTextField, AnEmptyAutosizedFieldShrinksItsBoxAndOnlyItsHeightWhenItWraps)
{
    const struct
    {
        const char* wrap;
        // With no text, only the margin of 4 is left of the width. Wrapping holds the width at the
        // 100 the movie gave, while the height shrinks to 4 either way.
        float width;
    } cases[] = {{"false", 4.0f}, {"true", 100.0f}};
    for (const auto& c : cases)
    {
        VurClipTree tree;
        Layouts::Install(60.0f, 1);
        ASSERT_TRUE(tree.Load(FieldMovie(Set("field.text", "\"\"") + Set("field.wordWrap", c.wrap) +
                                         Set("field.autoSize", "\"left\"") + Trace("field.scroll"))))
            << tree.error;
        tree.Tick();
        const VurCharacterTextInst* field = tree.At({1})->GetDynamicTextInst();
        EXPECT_EQ(field->box.xMax - field->box.xMin, c.width) << c.wrap;
        EXPECT_EQ(field->box.yMax - field->box.yMin, 4.0f) << c.wrap;
        // An empty text holds this marker in place of a host handle, which fits with the request
        // count of 0 below.
        EXPECT_EQ(field->GetZID(), sEmptyAssetString);
        EXPECT_EQ(Layouts::requests, 0);
    }
}

TEST(VurTextField, AGrowingAutosizedFieldMovesByItsSide)
{
    const struct
    {
        const char* side;
        // The text is 120 wide in a box of 100, so it grows by 20 from x 30. Centred, it moves
        // left by half, to 20; right-aligned, by all of it, to 10; left-aligned, it stays.
        float x;
    } cases[] = {{"center", 20.0f}, {"right", 10.0f}, {"left", 30.0f}};
    for (const auto& c : cases)
    {
        VurClipTree tree;
        Layouts::Install(120.0f, 1);
        ASSERT_TRUE(tree.Load(FieldMovie(Set("field.autoSize", std::string("\"") + c.side + "\"") + Trace("field._x"))))
            << tree.error;
        tree.Tick();
        // The cast drops the decimals std::to_string would print for a float, since the trace
        // shows "20" and not "20.000000".
        EXPECT_EQ(tree.Traces(), Traced({std::to_string(static_cast<int>(c.x))})) << c.side;
        EXPECT_EQ(tree.At({1})->GetProceduralProperty(0), c.x) << c.side;
        // Only a field that really moved is marked as changed by script; the left-aligned one
        // grows without the mark.
        EXPECT_EQ(tree.At({1})->IsASChanged(), c.x != 30.0f) << c.side;
    }
}

// field.setTextFormat(f)
const std::string kSetFormat =
    "pushstringgetvar \"f\"\npush 1\npush \"field\"\ngetvariable\npush \"setTextFormat\"\ncallmethod\npop\n";

TEST(VurTextField, TextFormatsReportTheFieldAndSetOneCopiesInto)
{
    // The name goes on the stack before the object is made, so setvariable finds the name under
    // the value. The 0 is the constructor's argument count.
    const std::string format = "push \"f\", 0, \"TextFormat\"\nnewobject\nsetvariable\n";
    // getTextFormat fills in what the field has, so bold is false, where getNewTextFormat leaves
    // it undefined. A size of 0 comes back as 1. An argument that is no format, or three arguments
    // to getTextFormat, gives undefined.
    const struct
    {
        std::string lines;
        std::vector<std::string> traced;
    } cases[] = {
        {Call("field", "getTextFormat", "", 0) + "push \"color\"\ngetmember\ntrace\n", {"0"}},
        {Call("field", "getTextFormat", "", 0) + "push \"bold\"\ngetmember\ntrace\n" +
             Call("field", "getNewTextFormat", "", 0) + "push \"bold\"\ngetmember\ntypeof\ntrace\n",
         {"false", "undefined"}},
        {Call("field", "getTextFormat", "", 0) + "push \"font\"\ngetmember\ntrace\n" +
             Call("field", "getTextFormat", "", 0) + "push \"size\"\ngetmember\ntrace\n",
         {"Demo Sans", "12"}},
        {format + "pushstringgetvar \"f\"\npush \"size\", 0\nsetmember\n" + kSetFormat +
             Call("field", "getTextFormat", "", 0) + "push \"size\"\ngetmember\ntrace\n",
         {"1"}},
        {format + "pushstringgetvar \"f\"\npush \"align\", \"center\"\nsetmember\n" + kSetFormat +
             Call("field", "getTextFormat", "", 0) + "push \"align\"\ngetmember\ntrace\n",
         {"center"}},
        {Call("field", "setTextFormat", "3", 1) + "typeof\ntrace\n" + Call("field", "getTextFormat", "1, 2, 3", 3) +
             "typeof\ntrace\n",
         {"undefined", "undefined"}},
    };
    for (const auto& c : cases)
    {
        VurClipTree tree;
        Layouts::Install(60.0f, 1);
        ASSERT_TRUE(tree.Load(FieldMovie(c.lines))) << tree.error;
        tree.Tick();
        EXPECT_EQ(tree.Traces(), Traced(c.traced)) << c.lines;
    }
}

TEST(VurTextField, TheNewFormatKeepsTheFieldsWholeColourWhereTheOtherMasksIt)
{
    VurClipTree tree;
    Layouts::Install(60.0f, 1);
    ASSERT_TRUE(
        tree.Load(FieldMovie("push \"got\"\n" + Call("field", "getTextFormat", "", 0) + "setvariable\npush \"new\"\n" +
                             Call("field", "getNewTextFormat", "", 0) + "setvariable")))
        << tree.error;
    tree.Tick();
    // A missing variable yields 1, which matches neither expected colour, so both checks below
    // fail instead of reading through null.
    const auto colour = [&](const char* name) {
        VurValue* value = tree.Root()->GetNativeHash()->Lookup(QZStringC(name));
        EXPECT_TRUE(value && value->getVtblIndex() == kVurTextFormat) << name;
        return value ? static_cast<std::int32_t>(static_cast<VurTextFormat*>(value)->Format().colour) : 1;
    };
    EXPECT_EQ(colour("got"), 0);
    // The movie's 0xff000000 read as a signed 32-bit number. The other format drops the top byte,
    // which leaves 0.
    EXPECT_EQ(colour("new"), -16777216);
}

TEST(VurTextField, ASetFormatsSizeOfZeroIsOneAndItsColourMarksTheField)
{
    VurClipTree tree;
    Layouts::Install(60.0f, 1);
    ASSERT_TRUE(tree.Load(FieldMovie("push \"f\", 0, \"TextFormat\"\nnewobject\nsetvariable\n"
                                     "pushstringgetvar \"f\"\npush \"size\", 0\nsetmember\n"
                                     "pushstringgetvar \"f\"\npush \"color\", 0xff\nsetmember\n"
                                     "pushstringgetvar \"f\"\npush 1\npush \"field\"\ngetvariable\n"
                                     "push \"setTextFormat\"\ncallmethod\npop")))
        << tree.error;
    tree.Tick();
    const VurCharacterTextInst* field = tree.At({1})->GetDynamicTextInst();
    EXPECT_EQ(field->fontSize, 1.0f);
    // Compared with the whole mask, because a plain truth test would pass with just one of the
    // three bits set.
    EXPECT_EQ(field->state & 0x10404u, 0x10404u);
    ASSERT_NE(field->GetTextFormatConst(), nullptr);
    // The colour is kept as the script gave it, with no top byte added.
    EXPECT_EQ(field->GetTextFormatConst()->colour, 0xffu);
}

TEST(VurTextField, CreateTextFieldNeedsSixArgumentsAndPlacesTheBoxAsAsked)
{
    VurClipTree tree;
    Layouts::Install(60.0f, 1);
    // The first call lacks the height, so no "few" appears. The second makes its field but returns
    // undefined too, so the return value can't tell success from failure; looking the name up
    // does.
    ASSERT_TRUE(tree.Load(FieldMovie(
        Call("_root", "createTextField", "20, 10, 5, 1, \"few\"", 5) + "typeof\ntrace\n" +
        Call("_root", "createTextField", "50, 200, 20, 10, 3, \"made\"", 6) + "typeof\ntrace\n" +
        "push \"few\"\ngetvariable\ntypeof\ntrace\n" + Trace("made._x") + Trace("made._y") + Trace("made._width") +
        Call("made", "getDepth", "", 0) + "trace\n" + Set("made.text", "\"new\"") + Trace("made.textWidth"))))
        << tree.error;
    tree.Tick();
    EXPECT_EQ(tree.Traces(), Traced({"undefined", "undefined", "undefined", "10", "20", "200", "3", "60"}));
    // Script depths are stored 16384 higher, so depth 3 is found at 16387, while getDepth gives
    // the script 3 again.
    VurCIH* made = tree.At({16387});
    ASSERT_NE(made, nullptr);
    const VurCharacterTextInst* field = made->GetDynamicTextInst();
    EXPECT_TRUE(field->state & VurCharacterTextInst::kCreatedDynamic);
    // The script reads _x as 10, as asked, but the stored position is 12. For the field the movie
    // places, the two agree, so code that moves a created field must allow for this difference of
    // 2.
    EXPECT_EQ(made->GetProceduralProperty(0), 12.0f);
    EXPECT_FALSE(made->IsASChanged());
    EXPECT_EQ(field->box.yMax - field->box.yMin, 50.0f);
    // The template's font is the level's first.
    EXPECT_EQ(Layouts::fonts, std::vector<std::string>{"Demo Sans"});
}

} // namespace textfields
