/*
 * Checks the script player's built-in constructors and global functions from two sides: short
 * assembled scripts run through VurScriptRun, whose traces are compared, and native functions
 * called straight from C++ through Call. Both sides work on process-wide globals, such as the
 * global object, the object prototype and the class registration table, so the order of steps
 * inside a test matters. Members that a script sets stay on run.target after the script ends,
 * which lets the C++ half look them up and compare pointers.
 */
#include "uiplayer/object/VurBuiltIns.h"
#include "tests/support/uiplayer/VurScriptRun.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurConversions.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValueSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class VurBuiltIns : public ::testing::Test
{
protected:
    VurScriptRun run;
};

TEST_F(VurBuiltIns, TheNineConstructorsStandInTheGlobalObjectWithTheirPrototypes)
{
    ASSERT_TRUE(run.started);
    // The first name in kVurBuiltInClassNames supplies this pointer and must be the class whose
    // prototype has no parent. The prototypes of the names after it must chain to that one, so the
    // order of the list matters.
    VurValue* objectPrototype = nullptr;
    for (const char* name : kVurBuiltInClassNames)
    {
        VurValue* constructor = gpGlobalGlobalObject->Lookup(QZStringC(name));
        ASSERT_NE(constructor, nullptr) << name;
        EXPECT_TRUE(constructor->isNativeFunction()) << name;
        VurNativeHash* table = VurHashOf(constructor);
        ASSERT_NE(table->GetPrototype(), nullptr) << name;
        EXPECT_TRUE(table->GetPrototype()->isPrototype()) << name;
        if (!objectPrototype)
        {
            objectPrototype = table->GetPrototype();
            EXPECT_EQ(table->Get__Proto__(), nullptr);
        }
        else
            EXPECT_EQ(table->Get__Proto__(), objectPrototype) << name;
    }
    EXPECT_EQ(gpObjectPrototype, objectPrototype);
    EXPECT_EQ(gpGlobalObjectPrototype, objectPrototype);
    EXPECT_EQ(gpGlobalMovieclipPrototype,
              VurHashOf(gpGlobalGlobalObject->Lookup(QZStringC("movieclip")))->GetPrototype());
}

TEST_F(VurBuiltIns, ScriptsConstructObjectsCallConstructorsAndRegisterClasses)
{
    // A call takes the function name from the top of the stack, then the argument count, then the
    // arguments. With newobject the variable name pushed first stays underneath, and setvariable
    // uses it afterwards.
    const struct
    {
        const char* lines;
        std::vector<std::string> traces;
    } cases[] = {
        // Called as a function, a constructor gives undefined.
        {"push 0, \"Object\"\ncallfunction\ntypeof\ntrace", {"VurTrace: undefined"}},
        {"push \"o\", 0, \"Object\"\nnewobject\nsetvariable\npushstringgetvar \"o\"\npushstringgetvar \"Object\"\n"
         "instanceof\ntrace\npushstringgetvar \"o\"\ntypeof\ntrace",
         {"VurTrace: true", "VurTrace: object"}},
        // A function's own prototype chains to the object prototype.
        {"definefunction F () {\n}\npush \"f\", 0, \"F\"\nnewobject\nsetvariable\npushstringgetvar \"f\"\n"
         "pushstringgetvar \"Object\"\ninstanceof\ntrace",
         {"VurTrace: true"}},
        // registerClass wants a name and a class.
        {"push \"sym\", 1\npushstringgetvar \"Object\"\npush \"registerClass\"\ncallmethod\ntrace",
         {"VurTrace: false"}},
        {"definefunction K () {\n}\npushstringgetvar \"K\"\npush \"sym\", 2\npushstringgetvar \"Object\"\n"
         "push \"registerClass\"\ncallmethod\ntrace\npush 5, 2\npushstringgetvar \"Object\"\n"
         "push \"registerClass\"\ncallmethod\ntrace",
         {"VurTrace: true", "VurTrace: false"}},
    };
    for (const auto& c : cases)
    {
        const auto result = run.RunActions(c.lines);
        EXPECT_EQ(result.traces, c.traces) << c.lines;
        EXPECT_EQ(result.error, "") << c.lines;
    }
}

TEST_F(VurBuiltIns, ARegistrationWithOneArgumentMakesNoTableAndAnUndefinedClassRemovesOne)
{
    // Has to run before the successful registration below: a null table proves that the refused
    // call made none only while nothing has been registered.
    EXPECT_EQ(run.RunActions("push \"sym\", 1\npushstringgetvar \"Object\"\npush \"registerClass\"\ncallmethod\ntrace")
                  .traces,
              std::vector<std::string>{"VurTrace: false"});
    EXPECT_EQ(gpObjRegistrationHash, nullptr);
    // The class here is a plain object holding kk = 1, not a function. The name "sym" lies above
    // it on the stack, so it is the first argument. The table must then give back the very object
    // that K holds.
    const auto registered =
        run.RunActions("push \"K\", \"kk\", 1, 1\ninitobject\nsetvariable\npushstringgetvar \"K\"\npush \"sym\", 2\n"
                       "pushstringgetvar \"Object\"\npush \"registerClass\"\ncallmethod\ntrace");
    EXPECT_EQ(registered.traces, std::vector<std::string>{"VurTrace: true"});
    VurValue* registeredClass = VurRegisteredClass(QZStringC("sym"));
    ASSERT_NE(registeredClass, nullptr);
    EXPECT_EQ(registeredClass, VurHashOf(run.target)->Lookup(QZStringC("K")));
    EXPECT_EQ(run.RunActions("push undefined, \"sym\", 2\npushstringgetvar \"Object\"\npush \"registerClass\"\n"
                             "callmethod\ntrace")
                  .traces,
              std::vector<std::string>{"VurTrace: true"});
    EXPECT_EQ(VurRegisteredClass(QZStringC("sym")), nullptr);
}

// The object prototype holds m, and m holds its own prototype. If that one chained to the object
// prototype like G's does, the three would form a ring, so its parent is null.
TEST_F(VurBuiltIns, AFunctionStoredOnTheObjectPrototypeDoesNotChainBackToIt)
{
    const auto result = run.RunActions("pushstringgetvar \"Object\"\npush \"prototype\"\ngetmember\n"
                                       "push \"m\"\ndefinefunction \"\" () {\n}\nsetmember\n"
                                       "definefunction G () {\n}");
    EXPECT_EQ(result.error, "");
    VurValue* m = VurHashOf(gpObjectPrototype)->Lookup(QZStringC("m"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(VurHashOf(VurHashOf(m)->GetPrototype())->Get__Proto__(), nullptr);
    VurValue* g = VurHashOf(run.target)->Lookup(QZStringC("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(VurHashOf(VurHashOf(g)->GetPrototype())->Get__Proto__(), gpObjectPrototype);
}

// Calls the function with undefined as this and gives the result as text. Undefined is spelled out
// so that a case can tell it from an empty string. The text is taken before the release, as the
// value may not outlive it.
std::string Call(VurNativeFunction* function, std::vector<VurValue*> arguments)
{
    VurValue* value =
        VurCallFunctionValue(gpUndefinedValue, function, static_cast<int>(arguments.size()), arguments.data());
    std::string text = value->isNone() ? "undefined" : vurops::TextOf(value);
    value->Release();
    VurReleaseQueuedValues();
    return text;
}

TEST_F(VurBuiltIns, TheGlobalFunctionsEscapeUnescapeTestAndConvert)
{
    ASSERT_NE(gpCBescape, nullptr);
    const auto s = [](const char* text) { return static_cast<VurValue*>(VurString::Create(text)); };
    // Escaping writes hex without padding, so a newline, code 10, becomes %A. Unescaping turns +
    // into a space and %41 into A, drops %00, and leaves an escape cut off by the end of the text
    // as it stands. Boolean tells a missing argument, which gives undefined, from an undefined
    // one, which gives false.
    const struct
    {
        VurNativeFunction* function;
        std::vector<VurValue*> arguments;
        const char* result;
    } cases[] = {
        {gpCBescape, {s("a b")}, "a%20b"},
        {gpCBescape, {s("x\n/")}, "x%A%2F"},
        {gpCBescape, {VurInteger::Create(5)}, ""},
        {gpCBescape, {}, ""},
        {gpCBunescape, {s("a+b%41")}, "a bA"},
        {gpCBunescape, {s("%zz")}, "z"},
        {gpCBunescape, {s("end%")}, "end%"},
        {gpCBunescape, {s("end%4")}, "end%4"},
        {gpCBunescape, {s("a%00b")}, "ab"},
        {gpCBisNaN, {s("12")}, "false"},
        {gpCBisNaN, {s("x")}, "true"},
        {gpCBisNaN, {}, "true"},
        {gpCBboolean, {}, "undefined"},
        {gpCBboolean, {s("0")}, "false"},
        {gpCBboolean, {s("2.5")}, "true"},
        {gpCBboolean, {s("yes")}, "false"},
        {gpCBboolean, {VurFloat::Create(0.0f)}, "false"},
        {gpCBboolean, {gpUndefinedValue}, "false"},
        {gpCBboolean, {gpGlobalGlobalObject}, "true"},
        {gpASSetPropFlags, {s("x")}, "undefined"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.function, c.arguments), c.result) << c.result;
    // The version is process-wide and decides how "yes" converts: false in the table above, true
    // under 7. EXPECT_EQ goes on after a failure, so the old version is put back either way.
    const int saved = VurGetSwfVersion();
    VurSetSwfVersion(7);
    EXPECT_EQ(Call(gpCBboolean, {s("yes")}), "true");
    VurSetSwfVersion(saved);
}

} // namespace
