/*
 * Checks the bytecode interpreter one instruction at a time and in short programs: the opcode
 * table, arithmetic and comparison, variables and paths, exceptions, and the limits that stop a
 * runaway stream. Evaluate gives the value a script leaves, with its type, while RunActions gives
 * the traced lines, the error and the stack depth afterwards. The interpreter, the script version,
 * the random generator and the step limit are shared by the whole process, so tests that change
 * one of them set it back or reset it. After an error, tests run another script to show that the
 * player can go on.
 */
#include "tests/support/uiplayer/VurScriptRun.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurConversions.h"
#include "uiplayer/value/VurRand.h"
#include "uiplayer/value/VurValueSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

TEST(VurOpcodeTable, HoldsHandlersEmptyEntriesAndInvalidOnesWhereTheBytecodeSays)
{
    // These opcodes are accepted and do nothing, unlike the invalid ones below, which stop the
    // stream.
    const std::set<int> empty = {0x08, 0x09, 0x29, 0x31, 0x32, 0x35, 0x36, 0x37, 0x65, 0x8a};
    std::set<int> invalid;
    for (int op : {0x01, 0x02, 0x03, 0x16, 0x19, 0x1a, 0x1b, 0x1e, 0x1f, 0x2d, 0x2e, 0x2f, 0x38,
                   0x39, 0x57, 0x5f, 0x68, 0x82, 0x89, 0x8d, 0x95, 0x97, 0x98, 0x9c, 0xa0})
        invalid.insert(op);
    for (int op = 0x6a; op <= 0x6f; ++op)
        invalid.insert(op);
    for (int op = 0x77; op <= 0x80; ++op)
        invalid.insert(op);
    for (int op = 0x84; op <= 0x86; ++op)
        invalid.insert(op);
    for (int op = 0x90; op <= 0x93; ++op)
        invalid.insert(op);
    for (int op = 0xa8; op <= 0xad; ++op)
        invalid.insert(op);
    // The lists hold 25, 6, 10, 3, 4 and 6 opcodes, 54 in all. The set would swallow a duplicate
    // silently, and this count would then come out short.
    ASSERT_EQ(invalid.size(), 54u);
    int handlers = 0;
    for (int op = 0; op < VurActionInterpreter::kTableSize; ++op)
    {
        const auto entry = VurActionInterpreter::EntryOf(static_cast<std::uint8_t>(op));
        const auto want = empty.count(op)     ? VurOpcodeEntry::kEmpty
                          : invalid.count(op) ? VurOpcodeEntry::kInvalid
                                              : VurOpcodeEntry::kHandler;
        EXPECT_EQ(static_cast<int>(entry), static_cast<int>(want)) << "opcode " << op;
        // The comparison counts as 1 or 0, so this adds up the handler entries.
        handlers += entry == VurOpcodeEntry::kHandler;
    }
    // With 121 handlers, 54 invalid and 10 empty entries the table has 185 entries, so 0xb9 is the
    // first opcode past its end. Opcodes from there up to 0xff must read as invalid and not index
    // beyond the table.
    EXPECT_EQ(handlers, 121);
    EXPECT_EQ(VurActionInterpreter::EntryOf(0xb9), VurOpcodeEntry::kInvalid);
    EXPECT_EQ(VurActionInterpreter::EntryOf(0xff), VurOpcodeEntry::kInvalid);
    // Each of these pairs of opcodes shares one handler.
    EXPECT_EQ(VurActionInterpreter::sGlobalTable[0x75], VurActionInterpreter::sGlobalTable[0x76]);
    EXPECT_EQ(VurActionInterpreter::sGlobalTable[0x00], VurActionInterpreter::sGlobalTable[0x3e]);
}

class VurExpressions : public ::testing::Test
{
protected:
    VurScriptRun run;
};

TEST_F(VurExpressions, OpcodeEdgeTable)
{
    // Shift counts wrap at 64, not at 32: shifting 1 left by 65 shifts by 1 and gives 2, while 33
    // moves the bit out of the result and gives 0. A word is signed, so 40000 becomes 40000 -
    // 65536 = -25536. Substring counts from 1, treats a start of 0 as 1, and takes a length of -1
    // as the rest of the text. Two strings compare as text, so "10" is less than "9".
    const struct
    {
        // Closeness depends on the instruction: 1.0004 and 1.0 match under equals but not under
        // equals2, while equals2 does match 1 with the string "1.0004". For lessthan2, "10e+2" and
        // "0x10" count as numbers, but "1e+2" and "0xg" do not and make the result undefined.
        const char* lines;
        // The type comes before the text, which keeps "integer 2" apart from "float 2". A float
        // with a whole value prints without decimals, so the type is the only sign that 6 / 3 gave
        // a float.
        const char* value;
    } cases[] = {
        {"push 7, 2\ndivide", "float 3.500000"},
        {"push 6, 3\ndivide", "float 2"},
        {"push 5, 0\ndivide", "undefined"},
        {"push 5, 0.0\nmodulo", "undefined"},
        {"push 7.5, 2\nmodulo", "float 1.500000"},
        {"push 1, \"2\"\nadd2", "string 12"},
        {"push \"a\", 2.5\nadd2", "string a2.500000"},
        {"push 1, true\nadd2", "integer 2"},
        {"push 1, 2.5\nadd2", "float 3.500000"},
        {"push 2147483647, 1\nadd", "integer -2147483648"},
        {"push 3, 1.5\nsubtract", "float 1.500000"},
        {"push 6, 7\nmultiply", "integer 42"},
        {"push 1, 65\nbitlshift", "integer 2"},
        {"push -8, 1\nbitrshift", "integer -4"},
        {"push 12, 10\nbitand", "integer 8"},
        {"push 12, 10\nbitxor", "integer 6"},
        {"push 0\nnot", "boolean true"},
        {"push 1, 2\nstackswap\npop", "integer 2"},
        {"pushbyte -3", "integer -3"},
        {"pushword 40000", "integer -25536"},
        {"pushdword -70000", "integer -70000"},
        {"pushnull2", "undefined"},
        {"push 1.0004, 1.0\nequals", "boolean true"},
        {"push 1.0004, 1.0\nequals2", "boolean false"},
        {"push 1, \"1.0004\"\nequals2", "boolean true"},
        {"push 1, \"1\"\nequals2", "boolean true"},
        {"push true, \"1\"\nequals2", "boolean false"},
        {"push undefined, undefined\nequals2", "boolean true"},
        {"push \"ABC\", \"abc\"\nstrictequals", "boolean true"},
        {"push 1, 1.0005\nstrictequals", "boolean true"},
        {"push 1, \"1\"\nstrictequals", "boolean false"},
        {"push \"10\", \"9\"\nlessthan2", "boolean true"},
        {"push 5, \"x\"\nlessthan2", "undefined"},
        {"push 5, \"10e+2\"\nlessthan2", "boolean true"},
        {"push 5, \"1e+2\"\nlessthan2", "undefined"},
        {"push 5, \"0x10\"\nlessthan2", "boolean true"},
        {"push 5, \"0xg\"\nlessthan2", "undefined"},
        {"push 2, 3\nlessthan", "boolean true"},
        {"push \"b\", \"a\"\ngreater", "boolean true"},
        {"push 2.5, 2\ngreater", "boolean true"},
        {"push \"ab\", \"ab\"\nstringequals", "boolean true"},
        {"push 2, 0\nand", "boolean false"},
        {"push 0, 0.5\nor", "boolean true"},
        {"push \"hello\", 2, 3\nsubstring", "string ell"},
        {"push \"hello\", 0, 2\nsubstring", "string he"},
        {"push \"hello\", 2, -1\nsubstring", "string ello"},
        {"push \"hello\", 2, 0\nsubstring", "string "},
        {"push \"a\", \"b\"\nstringadd", "string ab"},
        {"push \"hello\"\nstringlength", "integer 5"},
        {"push 65\nasciitochar", "string A"},
        {"push \"2.5\"\ntonumber", "float 2.500000"},
        {"push \"25\"\ntonumber", "integer 25"},
        {"push \"x\"\ntonumber", "undefined"},
        {"push 2.7\ntointeger", "integer 2"},
        {"push 4\ntostring", "string 4"},
        {"push 4\nincrement", "integer 5"},
        {"push 1.5\ndecrement", "float 0.500000"},
        {"push 1, 33\nbitlshift", "integer 0"},
        {"push -8, 40\nbitrshift", "integer -1"},
        {"definedictionary \"zero\", \"one\"\npushstringdictbyte 1", "string one"},
        {"push undefined\nrandom", "integer 0"},
        {"push 1, 0\nbranchiffalse skip\npush 2\nskip:\n", "integer 1"},
    };
    for (const auto& c : cases)
    {
        const auto result = run.Evaluate(c.lines);
        EXPECT_EQ(result.value, c.value) << c.lines << "\n" << result.error;
        EXPECT_EQ(result.error, "") << c.lines;
    }
}

TEST_F(VurExpressions, UnderScriptVersion7AnUndefinedOperandGivesUndefined)
{
    const int saved = VurGetSwfVersion();
    // Under 6 an undefined operand counts as 0 or as empty text, so adding 1 gives 1 as a float.
    // Under 7 it makes the result undefined, except that two undefined values still compare equal.
    // Joined to a string under 7, it adds the word "undefined".
    const struct
    {
        int version;
        const char* lines;
        const char* value;
    } cases[] = {
        {7, "push undefined, 1\nadd", "undefined"},
        {6, "push undefined, 1\nadd", "float 1"},
        {7, "push undefined, 1\nbitor", "undefined"},
        {7, "push undefined, undefined\nequals2", "boolean true"},
        {7, "push undefined, 0\nequals2", "boolean false"},
        {7, "push undefined, undefined\nstringequals", "boolean true"},
        {7, "push undefined, \"\"\nstringequals", "undefined"},
        {6, "push undefined, \"\"\nstringequals", "boolean true"},
        {7, "push \"a\", undefined\nadd2", "string aundefined"},
    };
    for (const auto& c : cases)
    {
        // Set again for each case, since the table mixes versions and the setting outlives a run.
        VurSetSwfVersion(c.version);
        EXPECT_EQ(run.Evaluate(c.lines).value, c.value) << c.version << ": " << c.lines;
    }
    VurSetSwfVersion(saved);
}

TEST_F(VurExpressions, EmptyHandlerOpcodesChangeNothing)
{
    // The numbers go in as raw opcodes. The 5 pushed before them has to be left as it was, so an
    // opcode that took or added a value would show. The entry 0x8a is not in this list; the wait
    // instruction is run by name below.
    for (int op : {0x08, 0x09, 0x29, 0x31, 0x32, 0x35, 0x36, 0x37, 0x65})
    {
        const auto result = run.Evaluate("push 5\nop " + std::to_string(op));
        EXPECT_EQ(result.value, "integer 5") << op;
        EXPECT_EQ(result.error, "") << op;
    }
    const auto wait = run.Evaluate("push 5\nwait");
    EXPECT_EQ(wait.value, "integer 5") << wait.error;
}

TEST_F(VurExpressions, RandomDrawsFromThePlayersTwister)
{
    // The generator is reset twice so that the script's draw is the same number that was read here
    // first. Another draw in between would shift the sequence and break the comparison.
    VurResetRand();
    const std::uint32_t first = VurRand();
    VurResetRand();
    const auto result = run.Evaluate("push 1000\nrandom");
    EXPECT_EQ(result.value, "integer " + std::to_string(first % 1000));
}

TEST_F(VurExpressions, TraceHandsTheTextToTheHost)
{
    const auto result = run.RunActions("push \"hello\"\ntrace\npush 7, 2\ndivide\ntrace\npush 1, 65\nbitlshift\ntrace");
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: hello", "VurTrace: 3.500000", "VurTrace: 2"}));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.stackAfter, 0);
}

TEST_F(VurExpressions, AStreamThatOverrunsAStackOrReadsAnInvalidOpcodeStopsWithAnError)
{
    const int liveBefore = gpNonGCPoolManager->GetLiveAllocationCount();
    std::string pushes;
    for (int i = 0; i < 500; ++i)
        pushes += "push " + std::to_string(i) + "\n";
    // Opcode 114 pushes its own zero before it checks its operands, so the message says the stack
    // holds 1 although the script pushed nothing. For the 500 pushes the stack is full at 384, and
    // the trace after them must not run.
    const struct
    {
        std::string lines;
        const char* error;
    } cases[] = {
        {pushes + "push \"after\"\ntrace", "operand stack full at 384 values"},
        {"push \"before\"\ntrace\nop 0x02\npush \"after\"\ntrace", "invalid opcode 2 at"},
        {"add", "opcode 10 needs 2 operands, the stack holds 0"},
        {"pushzerosetvar", "opcode 114 needs 2 operands, the stack holds 1"},
        {"push 1\nbranchalways far\nfar:\n", ""},
    };
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        // Compares only the start of the message, because the one for an invalid opcode goes on
        // after "at".
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        for (const auto& line : result.traces)
            EXPECT_NE(line, "VurTrace: after") << "the stream went on after its error";
        EXPECT_EQ(result.stackAfter, 0) << "the stream's values are released";
    }
    // The player goes on: the next stream runs, and nothing the stopped ones
    // held stays behind.
    EXPECT_EQ(run.RunActions("push \"next\"\ntrace").traces, std::vector<std::string>{"VurTrace: next"});
    // Recycled values still count as live allocations, so they are given back before the
    // comparison.
    VurClearRecycledValues();
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), liveBefore);
}

TEST_F(VurExpressions, VariablesAreTheTargetsMembersAndPathsWalkThroughObjects)
{
    // Undefined traces as empty text, which is what an unset, deleted or merely declared variable
    // shows. Declaring v again with definelocal2 keeps its 9. A path that ends in a dot names
    // nothing and is no error. The value left by delete2 is popped before the trace.
    const struct
    {
        const char* lines;
        std::vector<std::string> traces;
    } cases[] = {
        {"push \"x\", 5\nsetvariable\npush \"x\"\ngetvariable\ntrace", {"VurTrace: 5"}},
        {"push \"y\"\npushstringsetvar \"text\"\npushstringgetvar \"y\"\ntrace", {"VurTrace: text"}},
        {"push \"n\"\npushzerosetvar\npushstringgetvar \"n\"\ntrace", {"VurTrace: 0"}},
        {"pushstringgetvar \"never\"\ntrace", {"VurTrace: "}},
        {"push \"z\", 1\nsetvariable\npush \"z\"\ndelete2\npop\npushstringgetvar \"z\"\ntrace", {"VurTrace: "}},
        {"push \"v\", 9\ndefinelocal\npush \"v\"\ndefinelocal2\npushstringgetvar \"v\"\ntrace", {"VurTrace: 9"}},
        {"push \"w\"\ndefinelocal2\npushstringgetvar \"w\"\ntrace", {"VurTrace: "}},
        {"push undefined\ngetvariable\ntrace", {"VurTrace: "}},
        {"pushthisvariable\npush \"p\", 4\nsetvariable\npush \"p\"\ngetvariable\ntrace", {"VurTrace: 4"}},
        {"definedictionary \"k\"\npush \"k\", 8\nsetvariable\nstringdictbytegetvar 0\ntrace", {"VurTrace: 8"}},
        {"pushstringgetvar \"a.\"\ntrace", {"VurTrace: "}},
    };
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        EXPECT_EQ(result.traces, c.traces) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
    }
}

TEST_F(VurExpressions, ObjectsHoldMembersThatPathsAndMemberOpcodesReach)
{
    // Initobject takes the count from the top and then that many pairs. When a name comes twice,
    // the pair pushed first wins, so o.x is 1 and not 2. A colon separates path parts just like a
    // dot, and a path through an unknown object gives undefined without an error.
    const struct
    {
        const char* lines;
        std::vector<std::string> traces;
    } cases[] = {
        {"push \"o\", \"x\", 1, \"y\", 2, 2\ninitobject\nsetvariable\npushstringgetvar \"o.y\"\ntrace",
         {"VurTrace: 2"}},
        {"push \"o\", \"x\", 1, \"x\", 2, 2\ninitobject\nsetvariable\npushstringgetvar \"o.x\"\ntrace",
         {"VurTrace: 1"}},
        {"push \"o\", 0\ninitobject\nsetvariable\npush \"o.z\", 5\nsetvariable\n"
         "pushstringgetvar \"o\"\npushstringgetmember \"z\"\ntrace",
         {"VurTrace: 5"}},
        {"push \"o\", 0\ninitobject\nsetvariable\npushstringgetvar \"o\"\npush \"w\", \"six\"\nsetmember\n"
         "push \"o:w\"\ngetvariable\ntrace",
         {"VurTrace: six"}},
        {"push undefined, \"x\"\ngetmember\ntrace", {"VurTrace: "}},
        {"pushstringgetvar \"nobody.x\"\ntrace", {"VurTrace: "}},
    };
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        EXPECT_EQ(result.traces, c.traces) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
    }
}

TEST_F(VurExpressions, EnumerateListsAnObjectsMembersThenItsProtosAboveAnEndMarker)
{
    // The loop copies the top value, since equals2 uses up the copy and trace still needs the
    // name. It stops at the undefined marker, which lies below all the names, and pops it. The
    // link through __proto__ is not listed as a member.
    const auto result =
        run.RunActions("push \"base\", \"b1\", 1, \"b2\", 2, 2\ninitobject\nsetvariable\n"
                       "push \"o\", \"first\", 1, \"second\", 2, \"third\", 3, 3\ninitobject\nsetvariable\n"
                       "push \"o.__proto__\"\npushstringgetvar \"base\"\nsetvariable\n"
                       "push \"o\"\nenumerate\n"
                       "next:\npushduplicate\npush undefined\nequals2\nbranchiftrue done\ntrace\nbranchalways next\n"
                       "done:\npop\npush \"end\"\ntrace");
    EXPECT_EQ(result.error, "");
    // Pushed in table order, the object's own first, so popped the other way.
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: b2", "VurTrace: b1", "VurTrace: third",
                                                       "VurTrace: second", "VurTrace: first", "VurTrace: end"}));
}

TEST_F(VurExpressions, EnumerateEndsWhereAScriptLoopedTheProtoChain)
{
    // The two objects are each other's __proto__, so a plain walk would go from a to b and back
    // without end. Each object's members must appear once: x from a, then y from b, popped in the
    // opposite order.
    const auto result = run.RunActions(
        "push \"a\", \"x\", 1, 1\ninitobject\nsetvariable\npush \"b\", \"y\", 2, 1\ninitobject\nsetvariable\n"
        "push \"a.__proto__\"\npushstringgetvar \"b\"\nsetvariable\n"
        "push \"b.__proto__\"\npushstringgetvar \"a\"\nsetvariable\n"
        "push \"a\"\nenumerate\n"
        "next:\npushduplicate\npush undefined\nequals2\nbranchiftrue done\ntrace\nbranchalways next\n"
        "done:\npop");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: y", "VurTrace: x"}));
}

TEST_F(VurExpressions, TryCatchFinallyWithARethrowFromTheCatch)
{
    // The inner catch throws again, so the inner finally has to run before the outer catch sees
    // "again". Both "not reached" texts stand behind a throw and must stay silent. The last throw
    // has no try around it and ends the stream, so "never" is not traced.
    const auto result = run.RunActions(R"(try {
  try {
    push "in try"
    trace
    push "boom"
    throw
    push "not reached"
    trace
  } catch e {
    push "caught "
    pushstringgetvar "e"
    add2
    trace
    push "again"
    throw
  } finally {
    push "inner finally"
    trace
  }
  push "not reached either"
  trace
} catch outer {
  push "outer caught "
  pushstringgetvar "outer"
  add2
  trace
} finally {
  push "outer finally"
  trace
}
push "after"
trace
push "uncaught"
throw
push "never"
trace)");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces,
              (std::vector<std::string>{"VurTrace: in try", "VurTrace: caught boom", "VurTrace: inner finally",
                                        "VurTrace: outer caught again", "VurTrace: outer finally", "VurTrace: after"}));
    EXPECT_EQ(result.stackAfter, 0);
    EXPECT_FALSE(gVurActionInterpreter.hasThrownValue()) << "an uncaught throw ends the action silently";
}

TEST_F(VurExpressions, AFinallyWithoutACatchRunsAndRethrows)
{
    // With no catch, the thrown 1 has to be kept while the finally block runs and then go on to
    // the outer catch. The text "skipped" must not appear. The sum of 5 and 6 at the end shows
    // that the operand stack is still usable.
    const auto result = run.RunActions(R"(try {
  try {
    push 1
    throw
  } finally {
    push "finally"
    trace
  }
  push "skipped"
  trace
} catch e {
  pushstringgetvar "e"
  trace
}
push 5
push 6
add
trace)");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: finally", "VurTrace: 1", "VurTrace: 11"}));
}

TEST_F(VurExpressions, TryBlocksNestedPastTheStacksDepthStopWithAnError)
{
    // Builds a script with depth try blocks inside one another around a single trace, and closes
    // each with a finally block. The text "after" is traced only if all of them were left in
    // order.
    const auto nested = [](int depth) {
        std::string lines;
        for (int i = 0; i < depth; ++i)
            lines += "try {\n";
        lines += "push \"deep\"\ntrace\n";
        for (int i = 0; i < depth; ++i)
            lines += "} finally {\npop\n}\n";
        return lines + "push \"after\"\ntrace";
    };
    const auto within = run.RunActions(nested(100));
    EXPECT_EQ(within.error, "");
    EXPECT_EQ(within.traces, (std::vector<std::string>{"VurTrace: deep", "VurTrace: after"}));
    // The limit is 128, so 100 levels fit and 200 do not. The next script runs normally, which
    // shows that the depth count went back down after the error.
    const auto past = run.RunActions(nested(200));
    EXPECT_EQ(past.error, "runs nested past 128 deep");
    EXPECT_EQ(past.stackAfter, 0);
    EXPECT_EQ(run.RunActions("push \"next\"\ntrace").traces, std::vector<std::string>{"VurTrace: next"});
}

TEST_F(VurExpressions, AStepLimitEndsALoopingStreamAndNoneLeavesItRunning)
{
    // The limit belongs to the shared interpreter and stays in force until it is set back to 0,
    // which means no limit. Left at 1000, it would also stop long scripts in other tests.
    gVurActionInterpreter.stepLimit = 1000;
    const auto looping = run.RunActions("push \"once\"\ntrace\nloop:\npush 1\nbranchiftrue loop");
    EXPECT_EQ(looping.error, "the run passed its limit of 1000 instructions");
    EXPECT_EQ(looping.traces, (std::vector<std::string>{
                                  "VurTrace: once", "script error: the run passed its limit of 1000 instructions"}));
    // This loop does end, but only after 300 rounds of 5 instructions, about 1500 in all. It is
    // stopped under the limit of 1000 and reaches 300 without one.
    const auto counted = run.RunActions("push 0\nloop:\nincrement\npushduplicate\npush 300\nlessthan\n"
                                        "branchiftrue loop\ntrace");
    EXPECT_EQ(counted.error, "the run passed its limit of 1000 instructions");
    gVurActionInterpreter.stepLimit = 0;
    EXPECT_EQ(run.RunActions("push 0\nloop:\nincrement\npushduplicate\npush 300\nlessthan\n"
                             "branchiftrue loop\ntrace")
                  .traces,
              std::vector<std::string>{"VurTrace: 300"});
}

} // namespace
