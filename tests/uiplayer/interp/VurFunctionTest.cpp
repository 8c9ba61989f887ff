/*
 * Runs assembled scripts that define and call functions, and checks argument passing, closures,
 * register frames, classes, target changes and calls made from native code. A script's definitions
 * land on run.target, where later scripts and the C++ helpers find them by name. Native functions
 * planted there let a script report the interpreter's inner state, such as the register base. Code
 * that needs the movie still loaded runs from the run.whileLoaded hook. Several tests also check
 * that the interpreter's shared stacks are back at zero after a script, since the next one starts
 * from them.
 */
#include "tests/support/uiplayer/VurScriptRun.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValueSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class VurFunctions : public ::testing::Test
{
protected:
    // A native function the scripts reach under `name` on the target.
    void Native(const char* name, VurNativeFunctionPtr function)
    {
        // Goes straight into the target's member table, so a script calls the native function by
        // name like one of its own.
        static_cast<VurObject*>(run.target)->Hash().Set(QZStringC(name), VurNativeFunction::Create(function));
    }
    // Gives null when the target has no such member, so callers check the result or rely on a
    // script having just defined it.
    VurValue* Member(const char* name) { return static_cast<VurObject*>(run.target)->Hash().Lookup(QZStringC(name)); }

    VurScriptRun run;
};

// For n below 2 the function returns 1. Otherwise n stays on the operand stack beneath the
// recursive call, and multiply joins the two: fact(3) leaves 3, gets 2 from fact(2) and returns 6.
// The text pushed before the outermost call waits underneath in the same way until add2.
const char kFactorial[] = R"(definefunction fact (n) {
  pushstringgetvar "n"
  push 2
  lessthan
  branchiffalse recurse
  push 1
  return
recurse:
  pushstringgetvar "n"
  pushstringgetvar "n"
  push 1
  subtract
  push 1, "fact"
  callfunction
  multiply
  return
}
push "fact(10) = "
push 10, 1, "fact"
callfunction
add2
trace)";

TEST_F(VurFunctions, FactorialRecursesThroughItsOwnName)
{
    const auto result = run.RunActions(kFactorial);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, std::vector<std::string>{"VurTrace: fact(10) = 3628800"});
    EXPECT_EQ(result.stackAfter, 0);
}

TEST_F(VurFunctions, CallsPassArgumentsAndLeaveOneResult)
{
    // In the pair case the stack holds y, x, 2 and the name, so a is x and b is y. With three
    // arguments the deepest one, z, is dropped. With one, b is undefined and adds no text, which
    // leaves "x/".
    const struct
    {
        const char* lines;
        std::vector<std::string> traces;
    } cases[] = {
        // The first argument is on top; extra ones are dropped, missing ones
        // are undefined.
        {"definefunction pair (a, b) {\npushstringgetvar \"a\"\npush \"/\"\nadd2\npushstringgetvar \"b\"\nadd2\n"
         "return\n}\npush \"y\", \"x\", 2, \"pair\"\ncallfunction\ntrace\npush \"z\", \"y\", \"x\", 3, \"pair\"\n"
         "callfunction\ntrace\npush \"x\", 1, \"pair\"\ncallfunction\ntrace",
         {"VurTrace: x/y", "VurTrace: x/y", "VurTrace: x/"}},
        // A body that ends without a return, or with End, gives undefined.
        {"definefunction none () {\npush 5\n}\npush 0, \"none\"\ncallfunction\ntypeof\ntrace", {"VurTrace: undefined"}},
        // A local shadows the clip's member of the same name, and stays in
        // the call.
        {"push \"v\", \"member\"\nsetvariable\ndefinefunction f () {\npush \"v\", \"local\"\ndefinelocal\n"
         "pushstringgetvar \"v\"\nreturn\n}\npush 0, \"f\"\ncallfunction\ntrace\npushstringgetvar \"v\"\ntrace",
         {"VurTrace: local", "VurTrace: member"}},
        // An assignment without a local goes to the clip.
        {"definefunction g () {\npush \"w\", 3\nsetvariable\n}\npush 0, \"g\"\ncallfuncandpop\n"
         "pushstringgetvar \"w\"\ntrace",
         {"VurTrace: 3"}},
        // Anonymous functions are pushed; the set-variable form stores the
        // result.
        {"push \"anon\"\ndefinefunction \"\" () {\npush 4\nreturn\n}\nsetvariable\npush \"r\", 0, \"anon\"\n"
         "callfuncsetvar\npushstringgetvar \"r\"\ntrace",
         {"VurTrace: 4"}},
        // Calling what is not a function gives undefined.
        {"push 0, \"nothing\"\ncallfunction\ntypeof\ntrace", {"VurTrace: undefined"}},
        // A throw inside a function is caught by the caller's try, and the
        // function leaves no result.
        {"definefunction thrower () {\npush \"thrown\"\nthrow\n}\ntry {\npush 0, \"thrower\"\ncallfunction\n"
         "push \"not reached\"\ntrace\n} catch e {\npushstringgetvar \"e\"\ntrace\n}",
         {"VurTrace: thrown"}},
    };
    // The cases share one target, so functions and variables from earlier cases are still there.
    // New cases should use names of their own or set them first.
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        EXPECT_EQ(result.traces, c.traces) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
        EXPECT_EQ(result.stackAfter, 0) << c.lines;
    }
}

TEST_F(VurFunctions, AFunctionDefinedInsideAnotherSeesThatCallsLocalsAfterItReturned)
{
    // Each call of make has its own x, and the anonymous function it returns must keep that call's
    // frame reachable. Were the frame shared or dropped at return, the two closures could not give
    // 7 and 8. The names "seven" and "eight" are pushed before the calls so that setvariable finds
    // them under the results.
    const auto result = run.RunActions(R"(definefunction make (x) {
  definefunction "" () {
    pushstringgetvar "x"
    return
  }
  return
}
push "seven", 7, 1, "make"
callfunction
setvariable
push "eight", 8, 1, "make"
callfunction
setvariable
push 0, "seven"
callfunction
trace
push 0, "eight"
callfunction
trace)");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: 7", "VurTrace: 8"}));
}

TEST_F(VurFunctions, TheFlagsPreloadThisAndTheGlobalObjectAndParametersTakeTheirRegisters)
{
    // Preloaded values fill registers from 1 upwards: 0x101 puts this in register 1 and the global
    // object in register 2. Parameter a asks for register 3, the last that a count of 4 allows,
    // while b names none and is read as a local variable. The flag on g leaves undefined in
    // register 1.
    const auto result = run.RunActions(R"(definefunction2 f (r3 a, b) preload 0x101 count 4 {
  push r:1
  pushthisvariable
  strictequals
  trace
  push r:2
  pushglobalvariable
  strictequals
  trace
  push r:3
  trace
  pushstringgetvar "b"
  trace
}
definefunction2 g () preload 0x4 count 2 {
  push r:1
  typeof
  trace
}
push "B", "A", 2, "f"
callfuncandpop
push 0, "g"
callfuncandpop)");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: true", "VurTrace: true", "VurTrace: A", "VurTrace: B",
                                                       "VurTrace: undefined"}));
}

// Lets a script read where the current call's registers start in the shared block. The number
// belongs to the script function that makes the call, as the 0 for outer and the 4 for inner show.
VurValue* RegisterBase(VurValue*, int)
{
    return VurInteger::Create(VurScriptFunctionBase::RegisterFrameBase());
}

TEST_F(VurFunctions, ANestedCallsRegistersStartAfterTheCallersAndLeaveThemIntact)
{
    Native("base", RegisterBase);
    // A register's slot is the call's base plus its number. Outer has slots 0 to 3, so inner
    // starts at 4 and its three stores of 99 land in slots 5 to 7. Outer then still reads 10 and
    // 30, and register 2, which it never stored, stays undefined. Storing leaves the value on the
    // operand stack, hence the pop after the stores.
    const auto result = run.RunActions(R"(definefunction2 inner () count 4 {
  push 99
  storeregister 1
  storeregister 2
  storeregister 3
  pop
  push "inner base "
  push 0, "base"
  callfunction
  add2
  trace
}
definefunction2 outer () count 4 {
  push 10
  storeregister 1
  pop
  push 30
  storeregister 3
  pop
  push "outer base "
  push 0, "base"
  callfunction
  add2
  trace
  push 0, "inner"
  callfuncandpop
  push r:1
  trace
  push r:2
  typeof
  trace
  push r:3
  trace
}
push 0, "outer"
callfuncandpop
push "after "
push 0, "base"
callfunction
add2
trace)");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces,
              (std::vector<std::string>{"VurTrace: outer base 0", "VurTrace: inner base 4", "VurTrace: 10",
                                        "VurTrace: undefined", "VurTrace: 30", "VurTrace: after 0"}));
}

// Reports the size of the current frame's local table. With no frame it gives -1, which cannot be
// mistaken for a real capacity.
VurValue* FrameCapacity(VurValue*, int)
{
    VurFrameStack* frame = VurScriptFunctionBase::spFrameStack;
    return VurInteger::Create(frame ? frame->Hash().Capacity() : -1);
}

TEST_F(VurFunctions, AFunctionWhoseLocalsGrewStartsItsNextFrameAtThatCapacity)
{
    Native("capacity", FrameCapacity);
    // Capacity is read after the first local and before the other nine, so the trace shows the
    // size the frame started with and not the size it grew to.
    std::string body = "definefunction many () {\npush \"l0\", 0\ndefinelocal\npush 0, \"capacity\"\ncallfunction\n"
                       "trace\n";
    // Starts at 1 because l0 is already defined above. For i = 3 it adds a push of "l3" and 3
    // followed by definelocal.
    for (int i = 1; i < 10; ++i)
        body += "push \"l" + std::to_string(i) + "\", " + std::to_string(i) + "\ndefinelocal\n";
    body += "}\npush 0, \"many\"\ncallfuncandpop\npush 0, \"many\"\ncallfuncandpop";
    const auto result = run.RunActions(body);
    EXPECT_EQ(result.error, "");
    // The first call starts at 4, and its ten locals make the table grow to 16. The function
    // remembers that size, so the second call starts at 16 and need not grow again.
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: 4", "VurTrace: 16"}));
    // Casting a null pointer gives null, so the check can follow the cast.
    auto* many = static_cast<VurScriptFunctionBase*>(Member("many"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->FrameSizeHint(), 16);
}

TEST_F(VurFunctions, RunawayRecursionAndBadRegistersStopTheStreamWithTheNumbers)
{
    // Taken before any script runs, so that the comparison at the end covers the functions, frames
    // and values of the stopped scripts as well.
    const int liveBefore = gpNonGCPoolManager->GetLiveAllocationCount();
    // In the count 8 case, sixteen nested calls fill the 128 slots. The sixteenth starts at 120
    // and its register 7 is slot 127, the last one. The seventeenth starts at 128, so its store is
    // refused. At the top level the base is 0, which makes 127 the highest register and 128 the
    // first bad one. A bad parameter register is refused at the call, although the body is empty.
    const struct
    {
        const char* lines;
        const char* error;
    } cases[] = {
        {"definefunction f () {\npush 0, \"f\"\ncallfunction\n}\npush 0, \"f\"\ncallfunction\npush \"after\"\ntrace",
         "calls nested past the target stack's 128 entries"},
        {"definefunction2 f () count 8 {\npush 1\nstoreregister 7\npush 0, \"f\"\ncallfunction\n}\n"
         "push 0, \"f\"\ncallfunction\npush \"after\"\ntrace",
         "storing register 7 past the register block's 128 slots (this call's registers start at 128)"},
        {"push 1\nstoreregister 3\nstoreregister 128\npush \"after\"\ntrace",
         "storing register 128 past the register block's 128 slots (this call's registers start at 0)"},
        {"definefunction2 f (r200 a) {\n}\npush 1, 1, \"f\"\ncallfunction\npush \"after\"\ntrace",
         "parameter 0 names register 200 past the register block's 128 slots (this call's registers start at 0)"},
        {"try {\npush \"x\"\nthrow\n} catch r:200 {\n}\npush \"after\"\ntrace",
         "catching into register 200 past the register block's 128 slots (this call's registers start at 0)"},
    };
    // An error can strike many calls deep, so the checks after each run make sure that the target
    // stack and the register frame were unwound fully. A leftover base would shift the registers
    // of the next script.
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        EXPECT_EQ(result.error, c.error) << c.lines;
        EXPECT_EQ(result.traces, std::vector<std::string>{"script error: " + std::string(c.error)}) << c.lines;
        EXPECT_EQ(result.stackAfter, 0);
        EXPECT_EQ(gVurActionInterpreter.targetStack().Count(), 0);
        EXPECT_EQ(VurScriptFunctionBase::RegisterFrameBase(), 0);
        EXPECT_EQ(VurScriptFunctionBase::RegisterFrameCount(), 0);
    }
    // The player goes on with the next action.
    EXPECT_EQ(run.RunActions(kFactorial).traces, std::vector<std::string>{"VurTrace: fact(10) = 3628800"});
    // The order matters: clearing the members lets go of the functions the scripts defined,
    // draining the queue releases what was waiting, and clearing the recycled values gives back
    // what is kept for reuse. Before all three, the live count would still include them.
    static_cast<VurObject*>(run.target)->Hash().ClearData();
    VurReleaseQueuedValues();
    VurClearRecycledValues();
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), liveBefore);
}

// Calls the function passed as its first argument with the arguments that follow it. Index 0 of
// VurStackAt is the first argument. Both further slots are read whatever argc says, so a script
// has to pass three arguments.
VurValue* CallBack(VurValue*, int argc)
{
    VurValue* arguments[] = {VurStackAt(1), VurStackAt(2)};
    // The result arrives with a reference that belongs to this function. It is given up before the
    // value is returned as the native function's own result.
    VurValue* result = VurCallFunctionValue(gpUndefinedValue, VurStackAt(0), argc - 1, arguments);
    result->Release();
    return result;
}

TEST_F(VurFunctions, NativeCodeCallsScriptFunctionsWithArgumentsInOrder)
{
    Native("callback", CallBack);
    // Callback sees minus, 10 and 3 in that order, because the last value pushed is the first
    // argument. It passes 10 as a and 3 as b, which gives 7; swapped arguments would give -7.
    const auto inside = run.RunActions(R"(definefunction minus (a, b) {
  pushstringgetvar "a"
  pushstringgetvar "b"
  subtract
  return
}
push 3, 10
pushstringgetvar "minus"
push 3, "callback"
callfunction
trace)");
    EXPECT_EQ(inside.error, "");
    EXPECT_EQ(inside.traces, std::vector<std::string>{"VurTrace: 7"});

    // From the host, with nothing running: the result comes back with a
    // reference, an uncaught throw is dropped.
    std::vector<std::string> results;
    // The hook runs after the script has defined twice and boom and before the movie goes away,
    // which is the only time these calls can run their bodies.
    run.whileLoaded = [&] {
        VurValue* argument = VurInteger::Create(21);
        VurValue* value = VurCallFunctionValue(run.target, Member("twice"), 1, &argument);
        results.push_back(vurops::TextOf(value));
        value->Release();
        value = VurCallFunctionValue(run.target, Member("boom"), 0, nullptr);
        results.push_back(value->isNone() ? "undefined" : vurops::TextOf(value));
        value->Release();
        // A throw left pending here would reach whatever runs next, so the interpreter must have
        // forgotten it once the host call returned.
        results.push_back(gVurActionInterpreter.hasThrownValue() ? "pending" : "dropped");
    };
    ASSERT_EQ(run.RunActions("definefunction twice (n) {\npushstringgetvar \"n\"\npush 2\nmultiply\nreturn\n}\n"
                             "definefunction boom () {\npush 1\nthrow\n}")
                  .error,
              "");
    // The hook captures locals by reference and would run again with the next script, so it is
    // removed once the run is over.
    run.whileLoaded = nullptr;
    EXPECT_EQ(results, (std::vector<std::string>{"42", "undefined", "dropped"}));
    // The function object still sits on the target after the run, so the lookup succeeds. Calling
    // it gives an undefined value instead of 42, and that value too carries a reference to
    // release.
    VurValue* argument = VurInteger::Create(21);
    VurValue* twice = Member("twice");
    ASSERT_NE(twice, nullptr);
    // The run's movie is gone: its functions no longer run.
    VurValue* detached = VurCallFunctionValue(run.target, twice, 1, &argument);
    EXPECT_TRUE(detached->isNone());
    detached->Release();
    VurReleaseQueuedValues();
}

} // namespace

namespace
{

// The objects are not named a and b: names match ignoring case.
// class A { name; hello() } and class B extends A, whose constructor calls
// super(name) and whose hello overrides A's and calls super.hello().
const char kClasses[] = R"(definefunction2 A (r2 name) preload 0x1 count 3 {
  push r:1
  push "name"
  push r:2
  setmember
}
pushstringgetvar "A"
push "prototype"
getmember
push "hello"
definefunction2 "" () preload 0x1 count 2 {
  push "A says "
  push r:1
  push "name"
  getmember
  add2
  return
}
setmember
definefunction2 B (r2 name) preload 0x1 count 3 {
  push r:2
  push 1
  push "super"
  getvariable
  push undefined
  callmethodpop
}
pushstringgetvar "B"
pushstringgetvar "A"
extends
pushstringgetvar "B"
push "prototype"
getmember
push "hello"
definefunction2 "" () preload 0x1 count 2 {
  push "B then "
  push 0
  push "super"
  getvariable
  push "hello"
  callmethod
  add2
  return
}
setmember
push "bobj"
push "bee", 1, "B"
newobject
setvariable
push "aobj"
push "ay", 1, "A"
newobject
setvariable
)";

// Checks the class script above through its two objects. For bobj, hello in B starts the text,
// then super.hello() runs A's version with bobj still as this, so the name read is "bee" and the
// result "B then A says bee". The name got there through B's constructor, which calls super with
// an undefined method name to reach A's constructor.
TEST_F(VurFunctions, AClassExtendsAnotherOverridesItsMethodAndCallsSuper)
{
    // The object is pushed before the class for instanceof, but after it for castop. A cast gives
    // the object when it belongs to the class and undefined otherwise. In the call and apply cases
    // the count of 1 covers only the object used as this. For charAt, the index 1 of "xyz" is y,
    // as counting starts at 0.
    const struct
    {
        const char* lines;
        const char* trace;
    } cases[] = {
        {"push 0\npushstringgetvar \"bobj\"\npush \"hello\"\ncallmethod\ntrace", "VurTrace: B then A says bee"},
        {"push 0\npushstringgetvar \"aobj\"\npush \"hello\"\ncallmethod\ntrace", "VurTrace: A says ay"},
        {"pushstringgetvar \"bobj\"\npushstringgetvar \"A\"\ninstanceof\ntrace", "VurTrace: true"},
        {"pushstringgetvar \"bobj\"\npushstringgetvar \"B\"\ninstanceof\ntrace", "VurTrace: true"},
        {"pushstringgetvar \"aobj\"\npushstringgetvar \"B\"\ninstanceof\ntrace", "VurTrace: false"},
        {"push 1\npushstringgetvar \"A\"\ninstanceof\ntrace", "VurTrace: false"},
        {"pushstringgetvar \"A\"\npushstringgetvar \"bobj\"\ncastop\npush \"name\"\ngetmember\ntrace", "VurTrace: bee"},
        {"pushstringgetvar \"B\"\npushstringgetvar \"aobj\"\ncastop\ntypeof\ntrace", "VurTrace: undefined"},
        {"push \"x\"\ninstanceof\ntypeof\ntrace", "VurTrace: undefined"},
        // call and apply run a function with the first argument as this.
        {"push \"o\", \"name\", \"oh\", 1\ninitobject\nsetvariable\npushstringgetvar \"o\"\npush 1\n"
         "pushstringgetvar \"A\"\npush \"prototype\"\ngetmember\npush \"hello\"\ngetmember\npush \"call\"\n"
         "callmethod\ntrace",
         "VurTrace: A says oh"},
        {"push \"o\", \"name\", \"oh\", 1\ninitobject\nsetvariable\npushstringgetvar \"o\"\npush 1\n"
         "pushstringgetvar \"A\"\npush \"prototype\"\ngetmember\npush \"hello\"\ngetmember\npush \"apply\"\n"
         "callmethod\ntrace",
         "VurTrace: A says oh"},
        {"push 0\npushstringgetvar \"nobody\"\npush \"hello\"\ncallmethod\ntypeof\ntrace", "VurTrace: undefined"},
        // A string's native methods take the string as this.
        {"push 0, \"abc\", \"toUpperCase\"\ncallmethod\ntrace", "VurTrace: ABC"},
        {"push 1, 1, \"xyz\", \"charAt\"\ncallmethod\ntrace", "VurTrace: y"},
        {"push \"n\"\npush 0, \"Nowhere\"\nnewobject\nsetvariable\npushstringgetvar \"n\"\ntypeof\ntrace",
         "VurTrace: undefined"},
    };
    for (const auto& c : cases)
    {
        // The class script runs again before each case, so both classes and both objects are
        // fresh, whatever an earlier case did to them.
        const auto result = run.RunActions(std::string(kClasses) + c.lines);
        EXPECT_EQ(result.traces, std::vector<std::string>{c.trace}) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
        EXPECT_EQ(result.stackAfter, 0) << c.lines;
        // Method calls and constructors, including the nested ones through super, push onto these
        // stacks. A count above zero would mean that one of them did not take its entry off again.
        EXPECT_EQ(gVurActionInterpreter.thisStack().Count(), 0);
        EXPECT_EQ(gVurActionInterpreter.constructionStack().Count(), 0);
    }
}

TEST_F(VurFunctions, NewMethodConstructsAClassThatIsAMemberOfAnObject)
{
    // The member Cls starts as 0 and is then replaced by B through the path "pkg.Cls". For
    // newmethod the stack holds the argument, the count, the object and the member name, with
    // "made" below them for setvariable. The traced text shows that B's constructor ran with "sea"
    // and that the new object got B's prototype.
    const auto result = run.RunActions(std::string(kClasses) +
                                       "push \"pkg\", \"Cls\", 0, 1\ninitobject\nsetvariable\n"
                                       "push \"pkg.Cls\"\npushstringgetvar \"B\"\nsetvariable\n"
                                       "push \"made\"\npush \"sea\", 1\npushstringgetvar \"pkg\"\npush \"Cls\"\n"
                                       "newmethod\nsetvariable\npush 0\npushstringgetvar \"made\"\npush \"hello\"\n"
                                       "callmethod\ntrace");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, std::vector<std::string>{"VurTrace: B then A says sea"});
}

} // namespace

namespace
{

class VurTargets : public ::testing::Test
{
protected:
    VurScriptRun run;
};

TEST_F(VurTargets, WithAndSetTargetNameTheObjectThatLookupsStartFrom)
{
    // The name x exists twice, as "inner" on the object o and as "outer" on the clip. The traced
    // word therefore tells where a lookup started.
    const char* kObject =
        "push \"o\", \"x\", \"inner\", 1\ninitobject\nsetvariable\npush \"x\", \"outer\"\nsetvariable\n";
    // The number 5 skips a with block just as undefined does. An empty name given to settarget or
    // settarget2 returns lookups to the clip. Setting property 13 on o works although o is a plain
    // object, while reading 22 from it gives undefined.
    const struct
    {
        const char* lines;
        std::vector<std::string> traces;
    } cases[] = {
        {"pushstringgetvar \"o\"\nwith {\npushstringgetvar \"x\"\ntrace\n}\npushstringgetvar \"x\"\ntrace",
         {"VurTrace: inner", "VurTrace: outer"}},
        // An undefined object skips its whole block.
        {"push undefined\nwith {\npush \"skipped\"\ntrace\n}\npush \"after\"\ntrace", {"VurTrace: after"}},
        {"push 5\nwith {\npush \"skipped\"\ntrace\n}\npush \"after\"\ntrace", {"VurTrace: after"}},
        {"settarget \"o\"\npushstringgetvar \"x\"\ntrace\nsettarget \"\"\npushstringgetvar \"x\"\ntrace",
         {"VurTrace: inner", "VurTrace: outer"}},
        {"push \"o\"\nsettarget2\npushstringgetvar \"x\"\ntrace\npush \"\"\nsettarget2\npushstringgetvar \"x\"\ntrace",
         {"VurTrace: inner", "VurTrace: outer"}},
        // A name that names nothing leaves no override.
        {"settarget \"nobody\"\npushstringgetvar \"x\"\ntrace", {"VurTrace: outer"}},
        // Properties by index: 0 is _x; the empty path is the running target.
        {"push \"\", 0, 12\nsetproperty\npush \"\", 0\ngetproperty\ntrace\npushstringgetvar \"_x\"\ntrace",
         {"VurTrace: 12", "VurTrace: 12"}},
        {"push \"o\", 13, \"named\"\nsetproperty\npush \"o\", 13\ngetproperty\ntrace", {"VurTrace: named"}},
        {"push \"o\", 22\ngetproperty\ntypeof\ntrace", {"VurTrace: undefined"}},
        {"push \"o\"\ntargetpath\ntypeof\ntrace\npush \"nobody\"\ntargetpath\ntypeof\ntrace",
         {"VurTrace: string", "VurTrace: undefined"}},
        {"gettimer\ntypeof\ntrace", {"VurTrace: number"}},
    };
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(std::string(kObject) + c.lines);
        EXPECT_EQ(result.traces, c.traces) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
        EXPECT_EQ(result.stackAfter, 0) << c.lines;
    }
}

TEST_F(VurTargets, TheExternObjectsMembersAreTheHostsVariables)
{
    // Logging is on only around the script, and the list is emptied first, so the calls recorded
    // come from this script alone.
    run.host.logging = true;
    run.host.calls.clear();
    // The number 12 reaches the host as the text "12". The later read asks the host again and does
    // not use the value just set, and with no answer from the host it gives undefined.
    const auto result = run.RunActions("pushstringgetvar \"extern\"\npush \"score\", 12\nsetmember\n"
                                       "pushstringgetvar \"extern\"\npushstringgetmember \"score\"\ntypeof\ntrace");
    run.host.logging = false;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, std::vector<std::string>{"VurTrace: undefined"});
    std::vector<std::string> externs;
    // Other host calls may be logged in between, so only those that name an extern variable are
    // kept, in the order they were made.
    for (const auto& call : run.host.calls)
        if (call.find("ExternVariable") != std::string::npos)
            externs.push_back(call);
    EXPECT_EQ(externs,
              (std::vector<std::string>{"17 setExternVariable \"score\" \"12\"", "18 getExternVariable \"score\""}));
}

TEST_F(VurTargets, FSCommandUrlsGoToTheHostsCommandSlot)
{
    run.host.logging = true;
    run.host.calls.clear();
    // The part after "FSCommand:" becomes the command and the second string its argument, whether
    // they come from the instruction or, with geturl2, from the stack. The third address lacks the
    // prefix and must not show up among the commands.
    const auto result = run.RunActions("geturl \"FSCommand:quit\" \"now\"\npush \"FSCommand:save\", \"slot1\"\n"
                                       "geturl2\ngeturl \"menu.vur\" \"_level1\"");
    run.host.logging = false;
    EXPECT_EQ(result.error, "");
    std::vector<std::string> commands;
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    for (const auto& call : run.host.calls)
        if (call.rfind("14 command", 0) == 0)
            commands.push_back(call);
    EXPECT_EQ(commands, (std::vector<std::string>{"14 command \"quit\" \"now\"", "14 command \"save\" \"slot1\""}));
}

} // namespace

namespace
{

// The clip handle runs a clip event's code as a bytecode block, and copies
// a clip's functions for its duplicates.
TEST_F(VurFunctions, ABytecodeBlockRunsForItsClipAndACopyRunsForAnother)
{
    std::vector<std::string> traces;
    VurObject* other = VurObject::Create();
    // Only this test holds the object, so it is rooted and given a reference until the matching
    // pair of calls at the end. Both calls have to be undone.
    other->incGCRoot();
    other->AddRef();
    other->Hash().Set(QZStringC("who"), VurString::Create("other"));
    run.whileLoaded = [&] {
        auto* f = static_cast<VurScriptFunctionBase*>(Member("f"));
        // The block reuses the compiled body of f but goes by its own name and takes no arguments.
        // It reads who from run.target, which gives "target".
        VurScriptFunctionBase* block =
            VurScriptFunctionBase::CreateByteCodeBlock(f->GetDefinition(), "onEvent", run.target, nullptr);
        block->AddRef();
        EXPECT_EQ(block->GetName(), "onEvent");
        EXPECT_EQ(block->GetNumArguments(), 0);
        // A block belongs to the one clip it was made for, so asking it for a copy gives null. The
        // script function f can be copied, as shown below.
        EXPECT_EQ(block->Duplicate(other), nullptr);
        VurValue* result = VurCallFunctionValue(run.target, block, 0, nullptr);
        result->Release();
        block->Release();
        // The copy keeps the name, the kind and even the prototype object of f, and changes only
        // the clip it runs for. That is why the same body now reads "other".
        VurScriptFunctionBase* copy = f->Duplicate(other);
        copy->AddRef();
        EXPECT_EQ(copy->getVtblIndex(), f->getVtblIndex());
        EXPECT_EQ(copy->GetName(), "f");
        EXPECT_EQ(VurHashOf(copy)->GetPrototype(), VurHashOf(f)->GetPrototype());
        result = VurCallFunctionValue(other, copy, 0, nullptr);
        result->Release();
        copy->Release();
    };
    const auto result = run.RunActions("push \"who\", \"target\"\nsetvariable\n"
                                       "definefunction f () {\npushstringgetvar \"who\"\ntrace\n}");
    run.whileLoaded = nullptr;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: target", "VurTrace: other"}));
    other->decGCRoot();
    other->Release();
}

} // namespace
