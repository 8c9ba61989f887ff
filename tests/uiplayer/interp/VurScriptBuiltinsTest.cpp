// The built-in objects as frame code meets them: array literals and their
// elements, the classes that `new` makes by name, Key and Math, and a sort
// that calls back into a script comparator.
#include "tests/support/uiplayer/VurScriptRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// gtest builds a new fixture for each TEST_F, so the two tests do not share a run, while the cases
// of the table below all go through the same one.
class VurScriptBuiltins : public ::testing::Test
{
protected:
    VurScriptRun run;
};

// Pushes the array [a0, a1, ...] with a0 on top, as a literal compiles.
std::string Literal(const std::string& reversedElements, int count)
{
    // The count is pushed last and ends on top, where initarray takes it before the elements.
    // Literal("3, 2, 1", 3) gives "push 3, 2, 1, 3" and then initarray, which makes [1, 2, 3]. The
    // count must match the elements in the text, as nothing here compares them.
    return "push " + reversedElements + ", " + std::to_string(count) + "\ninitarray\n";
}

// Returns y - x, so a positive result puts the larger value first: for x = 5 and y = 9 it is 4,
// and 9 goes ahead of 5.
const char kDescending[] = R"(definefunction down (x, y) {
  pushstringgetvar "y"
  pushstringgetvar "x"
  subtract
  return
}
)";

TEST_F(VurScriptBuiltins, FrameCodeUsesArraysBuiltInClassesKeyAndMath)
{
    const struct
    {
        const char* what;
        // Arguments are pushed last to first, then their count, then what is called: "push 7, 3,
        // 2" before Math and "max" passes 3 and 7. A call whose result is not traced has to pop
        // it, as the sort case does, or the stack check at the end fails.
        std::string lines;
        // Compared as a whole and in order, so an extra or a missing trace fails too.
        std::vector<std::string> traces;
    } cases[] = {
        {"a literal's top value is element 0",
         Literal("3, 2, 1", 3) + "trace\n" + Literal("3, 2, 1", 3) + "push \"length\"\ngetmember\ntrace",
         {"VurTrace: 1,2,3", "VurTrace: 3"}},
        {"a number names an element, to read and to write",
         "push \"a\"\n" + Literal("\"z\", \"y\", \"x\"", 3) +
             "setvariable\npushstringgetvar \"a\"\npush 1.0\ngetmember\ntrace\n"
             "pushstringgetvar \"a\"\npush 4, \"w\"\nsetmember\npushstringgetvar \"a\"\ntrace",
         {"VurTrace: y", "VurTrace: x,y,z,,w"}},
        {"a sort calls the script's comparator",
         std::string(kDescending) + "push \"a\"\n" + Literal("5, 9, 1, 7", 4) +
             "setvariable\npushstringgetvar \"down\"\npush 1\npushstringgetvar \"a\"\npush \"sort\"\ncallmethod\n"
             "pop\npushstringgetvar \"a\"\ntrace",
         {"VurTrace: 9,7,5,1"}},
        {"new Array with one whole number sizes the array",
         "push 3.0, 1, \"Array\"\nnewobject\npush \"length\"\ngetmember\ntrace\n"
         "push -2, 1, \"Array\"\nnewobject\ntrace\npush 2, 1, 2, \"Array\"\nnewobject\ntrace",
         {"VurTrace: 3", "VurTrace: -2", "VurTrace: 1,2"}},
        {"new makes each built-in class's own object",
         "push \"gone\", 1, \"Error\"\nnewobject\npush \"message\"\ngetmember\ntrace\n"
         "push \"abc\", 1, \"String\"\nnewobject\npush \"length\"\ngetmember\ntrace\n"
         "push \"abc\", 1, \"String\"\nnewobject\ntypeof\ntrace",
         {"VurTrace: gone", "VurTrace: 3", "VurTrace: object"}},
        {"Key and Math answer in frame code",
         "pushstringgetvar \"Key\"\npush \"UP\"\ngetmember\ntrace\n"
         "push 7, 3, 2\npushstringgetvar \"Math\"\npush \"max\"\ncallmethod\ntrace",
         {"VurTrace: 38", "VurTrace: 7"}},
        {"apply spreads an array, element 0 first",
         "definefunction pair (p, q) {\n  pushstringgetvar \"p\"\n  push \"-\"\n  add2\n  pushstringgetvar \"q\"\n"
         "  add2\n  return\n}\n" +
             Literal("\"b\", \"a\"", 2) +
             "push undefined, 2\npushstringgetvar \"pair\"\npush \"apply\"\ncallmethod\ntrace",
         {"VurTrace: a-b"}},
        {"calling an array calls its element 0",
         "definefunction hi () {\n  push \"hi\"\n  return\n}\npush 0\npushstringgetvar \"hi\"\npush 1\ninitarray\n"
         "callfunction\ntrace",
         {"VurTrace: hi"}},
        {"an object is of each interface its class implements",
         "definefunction I () {\n}\ndefinefunction J () {\n}\ndefinefunction C () {\n}\n"
         "pushstringgetvar \"I\"\npush 1\npushstringgetvar \"C\"\nimplementsop\n"
         "push \"o\", 0, \"C\"\nnewobject\nsetvariable\n"
         "pushstringgetvar \"o\"\npushstringgetvar \"I\"\ninstanceof\ntrace\n"
         "pushstringgetvar \"o\"\npushstringgetvar \"J\"\ninstanceof\ntrace",
         {"VurTrace: true", "VurTrace: false"}},
    };
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        EXPECT_EQ(result.error, "") << c.what;
        EXPECT_EQ(result.traces, c.traces) << c.what;
        EXPECT_EQ(result.stackAfter, 0) << c.what;
    }
}

TEST_F(VurScriptBuiltins, AnArrayLiteralLongerThanTheStackEndsTheStream)
{
    // The 5 on top is the count, which leaves just the operands 1 and 2 beneath it.
    const auto result = run.RunActions("push 1, 2, 5\ninitarray\ntrace");
    EXPECT_EQ(result.error, "an array of 5 elements needs as many operands, the stack holds 2");
    // Looks for the prefix of a script trace instead of an empty list, so other lines may be
    // present; one with the prefix would mean that the trace after initarray still ran.
    for (const std::string& line : result.traces)
        EXPECT_EQ(line.find("VurTrace"), std::string::npos) << line;
}

} // namespace
