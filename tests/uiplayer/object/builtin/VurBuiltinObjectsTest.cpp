/*
 * Checks the built-in script objects for mathematics, keys, mouse, stage, errors and strings by
 * reading their members and calling their methods as a script would. What they know of the outside
 * comes through globals: the event being dispatched, the listener sets and stick reader in
 * gVurInputSide, and the clip state function in gVurClipAccess. A test fills in the ones it needs
 * before the call, and the fixture's TearDown puts them back. The last test stands outside the
 * fixture and reaches the objects through the interpreter, by their reserved names.
 */
#include "tests/support/uiplayer/VurScriptRun.h"
#include "tests/uiplayer/object/builtin/PlayerBuiltins.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/object/VurNameLookup.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurClipAccess.h"
#include "uiplayer/object/builtin/VurInput.h"
#include "uiplayer/object/builtin/VurKeyCodes.h"
#include "uiplayer/value/VurRand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

class BuiltinObjects : public PlayerBuiltins
{
protected:
    // The globals are reset first, so nothing points at the listener sets when they are destroyed.
    // Tests that never made the sets pass null here.
    void TearDown() override
    {
        gVurCurrentInput = gNullInput;
        gVurInputSide = VurInputSide();
        gVurClipAccess = VurClipAccess();
        VurValueSet<VurValue*>::Destroy(keys);
        VurValueSet<VurValue*>::Destroy(mice);
        PlayerBuiltins::TearDown();
    }

    // The fixture owns both sets and gVurInputSide only borrows them. Call this before a listener
    // is added.
    void MakeListenerSets(std::uint16_t capacity)
    {
        keys = VurValueSet<VurValue*>::Create(capacity);
        mice = VurValueSet<VurValue*>::Create(capacity);
        gVurInputSide.keyListeners = keys;
        gVurInputSide.mouseListeners = mice;
    }

    std::vector<std::string> Traces() const
    {
        std::vector<std::string> traces;
        for (const std::string& call : host.calls)
        {
            // Searching backwards from position 0 can match only at the front, so this is a test
            // for a prefix.
            if (call.rfind("6 ", 0) == 0)
                traces.push_back(call);
        }
        return traces;
    }

    VurValueSet<VurValue*>* keys = nullptr;
    VurValueSet<VurValue*>* mice = nullptr;
};

TEST_F(BuiltinObjects, MathMethodsOnTheirEdges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Round takes halves away from zero and answers an integer, so -2.5 gives -3. Min and max look
    // at the first two arguments only, hence 2 and not 1 for 2, 4, 1; they answer a float even for
    // integers, and a NaN loses to the other number. Abs keeps an integer an integer but turns
    // text into a float.
    const struct
    {
        const char* method;
        std::vector<VurValue*> arguments;
        const char* shown;
    } kCases[] = {
        {"round", {F(-2.5f)}, "i:-3"},
        {"round", {F(2.5f)}, "i:3"},
        {"round", {I(0)}, "i:0"},
        {"round", {F(-0.4f)}, "i:0"},
        {"round", {S("1.5")}, "i:2"},
        {"round", {}, "undefined"},
        {"min", {F(nan), I(4)}, "f:4"},
        {"min", {I(2), I(4), I(1)}, "f:2"},
        {"max", {I(2), F(4.5f)}, "f:4.500000"},
        {"min", {I(2)}, "undefined"},
        {"abs", {I(-5)}, "i:5"},
        {"abs", {F(-5.5f)}, "f:5.500000"},
        {"abs", {S("-3")}, "f:3"},
        {"sqrt", {I(9)}, "f:3"},
        {"pow", {I(2), I(10)}, "f:1024"},
        {"atan2", {I(0), I(1)}, "f:0"},
        {"floor", {F(-1.5f)}, "f:-2"},
        {"ceil", {F(1.25f)}, "f:2"},
        {"cos", {}, "undefined"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Shown(Call(gpGlobalMathObject, c.method, c.arguments)), c.shown) << c.method;
}

TEST_F(BuiltinObjects, MathHasNoConstantsAndANullReceiverFindsNothing)
{
    EXPECT_EQ(Member(gpGlobalMathObject, "pi"), nullptr);
    EXPECT_EQ(Member(gpGlobalMathObject, "PI"), nullptr);
    EXPECT_EQ(Member(gpGlobalMathObject, "Round"), nullptr) << "exact case";
    const QZStringC round("round");
    // The receiver is the first parameter, not the object the call is made on, so null here means
    // that there is no this.
    EXPECT_EQ(gpGlobalMathObject->objectMemberLookup(nullptr, &round), nullptr);
    EXPECT_EQ(Member(gpGlobalMathObject, "round"), Member(gpGlobalMathObject, "round")) << "one shared method";
}

TEST_F(BuiltinObjects, RandomStaysBelowOneForTheGeneratorsTopNumbers)
{
    // Floats just below 2^32 are 256 apart. 0xffffff00 is one of them and gives 16777215/16777216,
    // the largest float below 1. 4294967168 lies halfway to 2^32 and rounds up to it, so a plain
    // division would give exactly 1; it and all larger draws must be held at that largest
    // fraction.
    const struct
    {
        std::uint32_t draw;
        float fraction;
    } kCases[] = {
        {0u, 0.0f},
        {0x80000000u, 0.5f},
        {0xffffff00u, 16777215.0f / 16777216.0f},
        {4294967168u, 16777215.0f / 16777216.0f},
        {0xffffffffu, 16777215.0f / 16777216.0f},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(VurRandomFraction(c.draw), c.fraction) << c.draw;
        EXPECT_LT(VurRandomFraction(c.draw), 1.0f) << c.draw;
    }
    // The generator is reset twice: once to learn its first number, then again so that the method
    // draws the same one.
    VurResetRand();
    const std::uint32_t first = VurRand();
    VurResetRand();
    VurValue* drawn = Call(gpGlobalMathObject, "random");
    ASSERT_TRUE(drawn->isFloat());
    EXPECT_EQ(static_cast<VurFloat*>(drawn)->Value(), VurRandomFraction(first)) << "the player's generator";
}

TEST_F(BuiltinObjects, KeyConstantsAndTheButtonTable)
{
    const struct
    {
        const char* name;
        int code;
    } kConstants[] = {
        {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
        {"ENTER", 13},    {"ESCAPED", 27},  {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
        {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
    };
    for (const auto& c : kConstants)
        EXPECT_EQ(Shown(Member(gpGlobalKeyObject, c.name)), "i:" + std::to_string(c.code)) << c.name;
    EXPECT_EQ(Member(gpGlobalKeyObject, "up"), nullptr);
    // Only the Key object itself answers.
    VurObject* other = HeldObject();
    const QZStringC up("UP");
    EXPECT_EQ(gpGlobalKeyObject->objectMemberLookup(other, &up), nullptr);
    other->Release();

    // The button code is the index into the table, so entry 14 holds 38, the up key. An entry of
    // -1 is a code without a key.
    const std::vector<int> table(BUTTONACTIONCODE_TO_KEYCODE, BUTTONACTIONCODE_TO_KEYCODE + kVurButtonActionCodes);
    EXPECT_EQ(table, (std::vector<int>{-1, 37, 39, 36, 35, 45, 46, -1, 8, -1, -1, -1, -1, 13, 38, 40, 33, 34, 9, 27}));
}

TEST_F(BuiltinObjects, KeyReadsTheEventBeingDispatched)
{
    // The controller is the source minus 2, so source 3 is controller 1 and the keyboard's 0
    // becomes -2. GetCode sends any code inside the table through it, whatever the source, while
    // getAscii does so only for a controller: 14 from the keyboard gives 38 and 14. Codes outside
    // the table, such as 501 and -5, pass unchanged.
    const struct
    {
        int source;
        int code;
        const char* getCode;
        const char* getAscii;
        const char* getController;
    } kCases[] = {
        {0, 'a', "i:65", "i:97", "i:-2"},                                  // a key: upper-cased, ascii raw
        {3, 14, "i:38", "i:38", "i:1"},                                    // button 14 is the up key
        {0, 14, "i:38", "i:14", "i:-2"},                                   // a keyboard's 14 is no button
        {3, 7, "i:-1", "i:-1", "i:1"},                                     // a button without a key
        {3, 501, "i:501", "i:501", "i:1"}, {2, -5, "i:-5", "i:-5", "i:0"}, // below the table: as it is
    };
    for (const auto& c : kCases)
    {
        gVurCurrentInput = VurInput::Make(c.source, 1, c.code);
        EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "getCode")), c.getCode) << c.code;
        EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "getAscii")), c.getAscii) << c.code;
        EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "getController")), c.getController) << c.code;
    }

    gVurCurrentInput = VurInput::Make(0, 1, 'a');
    // The argument is compared with the upper-cased code that getCode reports, so 65 matches the
    // event "a" and 97 does not.
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "isDown", {I(65)})), "b:true");
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "isDown", {I(97)})), "b:false");
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "isDown", {})), "b:false") << "no code to compare";
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "isToggled", {I(65)})), "b:false");
    gVurCurrentInput = gNullInput;
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "isDown", {I(0)})), "b:false") << "no event is present";
}

TEST_F(BuiltinObjects, ListenersAreKeptOnceAndAFullSetTurnsTheNextAway)
{
    // Room for two, so that the third listener is the one turned away.
    MakeListenerSets(2);
    host.logging = true;
    VurObject* a = HeldObject();
    VurObject* b = HeldObject();
    VurObject* c = HeldObject();
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "addListener", {a})), "undefined");
    Call(gpGlobalKeyObject, "addListener", {a});
    EXPECT_EQ(keys->Count(), 1);
    // One reference is the test's own and one the set's; adding the same object again must not
    // take another.
    EXPECT_EQ(a->getRefCount(), 2u) << "the set holds one reference";
    Call(gpGlobalKeyObject, "addListener", {gpUndefinedValue});
    Call(gpGlobalKeyObject, "addListener", {b, c});
    EXPECT_EQ(keys->Count(), 1) << "undefined and two arguments change nothing";
    Call(gpGlobalKeyObject, "addListener", {b});
    Call(gpGlobalKeyObject, "addListener", {c});
    Call(gpGlobalKeyObject, "addListener", {c});
    EXPECT_EQ(keys->Count(), 2);
    EXPECT_FALSE(keys->has(c));
    // A listener that was turned away is not held either, though it was offered twice.
    EXPECT_EQ(c->getRefCount(), 1u);
    // An assertion that stops the test, because the next line reads the first trace.
    ASSERT_EQ(Traces().size(), 1u) << "told once";
    EXPECT_NE(Traces()[0].find("full at 2"), std::string::npos) << Traces()[0];

    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "removeListener", {a})), "b:true");
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "removeListener", {a})), "b:false");
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "removeListener", {})), "b:false");
    EXPECT_EQ(a->getRefCount(), 1u);
    // The removal of the first listener made room, so the one refused before now gets in.
    Call(gpGlobalKeyObject, "addListener", {c});
    EXPECT_TRUE(keys->has(c)) << "a freed slot takes a listener again";

    // Mouse keeps its own set through the same rules, on any receiver.
    VurObject* plain = HeldObject();
    VurValue* add = Member(gpGlobalMouseObject, "addListener");
    ASSERT_NE(add, nullptr);
    // The method comes from the Mouse object but runs with a plain object as this, and the
    // listener still lands in the mouse set.
    CallFunction(add, plain, {a});
    EXPECT_TRUE(mice->has(a));
    EXPECT_FALSE(keys->has(a));
    EXPECT_EQ(Member(gpGlobalMouseObject, "AddListener"), nullptr);
    EXPECT_EQ(Member(gpGlobalMouseObject, "show"), nullptr);
    for (VurObject* o : {a, b, c, plain})
        o->Release();
}

// The animation target reports its sets to the collector: a listener that
// nothing else holds survives a collection through them.
TEST_F(BuiltinObjects, AListenerSetKeepsItsMembersThroughACollection)
{
    MakeListenerSets(4);
    // The test takes no reference of its own, so the set is the only holder.
    VurObject* listener = VurObject::Create();
    Call(gpGlobalKeyObject, "addListener", {listener});
    // The reporter is a plain function without captures and can find the set only through static
    // storage.
    static VurValueSet<VurValue*>* sReported = nullptr;
    sReported = keys;
    const VurReferenceReporter reporter = [] { sReported->RegisterReferences(nullptr, "KeyListener"); };
    VurAddGlobalReferenceReporter(reporter);
    VurGC::CleanUnreachable();
    EXPECT_TRUE(keys->has(listener));
    // Being in the set proves only that the pointer is there; reading the object's type checks the
    // object itself.
    EXPECT_EQ(listener->getVtblIndex(), kVurObject) << "still a live object";
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "removeListener", {listener})), "b:true");
    // Has to go before TearDown destroys the set, or a later collection would report through a
    // dead pointer.
    VurRemoveGlobalReferenceReporter(reporter);
}

// A clip handle without a display tree: its state is what the test says.
struct FakeClip : VurValueGC
{
    // The count starts at one for the test itself, so when a set lets go of the clip it does not
    // drop to zero. The object lives on the stack and must not be freed.
    FakeClip() : VurValueGC(kVurCIH, CIH_ONLY) { setRefCount(1); }
    int state = 0;
    // Released as a clip handle is, which reads the handle's own fields:
    // room for them, zeroed.
    unsigned char room[sizeof(VurCIH)] = {};
};

TEST_F(BuiltinObjects, AClipBeingRemovedIsNoListener)
{
    MakeListenerSets(4);
    FakeClip live;
    FakeClip leaving;
    // The other clip keeps state 0 and is accepted, so the state alone makes the difference.
    leaving.state = 3;
    gVurClipAccess.clipState = [](VurValue* holder) { return static_cast<FakeClip*>(holder)->state; };
    Call(gpGlobalKeyObject, "addListener", {&live});
    Call(gpGlobalKeyObject, "addListener", {&leaving});
    EXPECT_TRUE(keys->has(&live));
    EXPECT_FALSE(keys->has(&leaving));
    // The clips leave scope before TearDown destroys the sets, so the set must let go of them
    // while they still exist.
    keys->Clear();
}

TEST_F(BuiltinObjects, AnalogStickInfoOfTheEventsStick)
{
    // Returns a pointer into static records, one row for each stick and one column for each
    // source, so sources must stay below 4. The values depend on the source to show that the right
    // record was read: source 3 gives 0.25 * 3 = 0.75 for the left stick's x.
    gVurInputSide.stickRecord = [](int source, int code) -> const VurStickRecord* {
        static VurStickRecord records[2][4];
        records[0][source] = {0.25f * static_cast<float>(source), -0.5f};
        records[1][source] = {0.75f, static_cast<float>(source)};
        return &records[code == kVurInputLeftStick ? 0 : 1][source];
    };
    const struct
    {
        VurInput event;
        const char* controller;
        const char* x;
        const char* y;
    } kCases[] = {
        {gNullInput, "i:-2", "f:0", "f:-0.500000"}, // no event: source 0's left stick
        {VurInput::Make(3, 0, kVurInputLeftStick), "i:1", "f:0.750000", "f:-0.500000"},
        {VurInput::Make(3, 0, kVurInputRightStick), "i:1", "f:0.750000", "f:3"},
    };
    for (const auto& c : kCases)
    {
        gVurCurrentInput = c.event;
        VurValue* info = Call(gpGlobalKeyObject, "getAnalogStickInfo");
        ASSERT_TRUE(info->isObject());
        VurNativeHash& table = static_cast<VurObject*>(info)->Hash();
        EXPECT_EQ(Shown(table.Lookup(QZStringC("controller"))), c.controller);
        EXPECT_EQ(Shown(table.Lookup(QZStringC("fXAxisValue"))), c.x);
        EXPECT_EQ(Shown(table.Lookup(QZStringC("fYAxisValue"))), c.y);
    }
    gVurCurrentInput = VurInput::Make(3, 1, 14);
    EXPECT_EQ(Shown(Call(gpGlobalKeyObject, "getAnalogStickInfo")), "undefined") << "a button is no stick";
}

TEST_F(BuiltinObjects, StageAsksTheHostForItsSize)
{
    // The known names align and scaleMode answer with the undefined value, while an unknown name
    // gives a null pointer, meaning no such member.
    EXPECT_EQ(Shown(Member(gpGlobalStageObject, "width")), "f:640");
    EXPECT_EQ(Shown(Member(gpGlobalStageObject, "height")), "f:480");
    EXPECT_EQ(Shown(Member(gpGlobalStageObject, "align")), "undefined");
    EXPECT_EQ(Shown(Member(gpGlobalStageObject, "scaleMode")), "undefined");
    EXPECT_EQ(Member(gpGlobalStageObject, "addListener"), nullptr);
    EXPECT_EQ(Member(gpGlobalStageObject, "Width"), nullptr);
}

TEST_F(BuiltinObjects, ErrorKeepsMessageAndNameApartFromItsMembers)
{
    VurError* error = VurError::Create();
    error->AddRef();
    EXPECT_EQ(Shown(Member(error, "message")), "s:Error");
    EXPECT_EQ(Shown(Member(error, "name")), "s:Error");
    // The method lists the member table, in which message and name do not appear.
    EXPECT_EQ(Shown(Call(error, "toString")), "s:") << "no members yet";
    // The number is kept as text, so it reads back as the string "42".
    EXPECT_TRUE(SetMember(error, "message", I(42)));
    EXPECT_FALSE(SetMember(error, "code", I(5))) << "other names go to the member table";
    // False above means that nothing was stored, so the test makes the entry in the member table
    // itself, as the caller is expected to.
    error->Hash().Set(QZStringC("code"), I(5));
    EXPECT_EQ(Shown(Call(error, "toString")), "s:code=5");
    EXPECT_EQ(Shown(Member(error, "message")), "s:42");
    EXPECT_EQ(Shown(error), "o:42") << "its text is the message";
    VurError* given = VurError::Create("bad input");
    EXPECT_EQ(Shown(Member(given, "message")), "s:bad input");
    EXPECT_EQ(Shown(Member(given, "name")), "s:Error");
    error->Release();
}

TEST_F(BuiltinObjects, AStringObjectAnswersItsStringsMembers)
{
    VurStringObject* object = VurStringObject::Create(VurString::Create("abc"));
    object->AddRef();
    EXPECT_EQ(Shown(Member(object, "length")), "i:3");
    EXPECT_EQ(Shown(Call(object, "toUpperCase")), "s:ABC");
    // The wrapper reports itself as a string, hence the tag "s:", though its integer value below
    // is 0.
    EXPECT_EQ(Shown(object), "s:abc");
    EXPECT_EQ(object->toInteger(), 0);
    EXPECT_EQ(Member(object, "other"), nullptr);
    object->Release();
    // The global String object behaves like one around empty text, and it is also where scripts
    // find fromCharCode.
    EXPECT_EQ(Shown(Member(gpGlobalStringObject, "length")), "i:0");
    EXPECT_EQ(Shown(Call(gpGlobalStringObject, "fromCharCode", {I(72), I(105)})), "s:Hi");
}

TEST_F(BuiltinObjects, AStringSplitsIntoAnArray)
{
    const struct
    {
        const char* text;
        std::vector<VurValue*> arguments;
        const char* pieces;
        // The text alone cannot tell the pieces apart: "x,y" without a separator stays one element
        // but prints just like two.
        int length;
    } kCases[] = {
        {"a,b,", {S(",")}, "a:a,b,", 3},
        {"abc", {S(""), I(2)}, "a:a,b", 2},
        {"a,b,c", {S(","), I(2)}, "a:a,b", 2},
        {"a--b", {S("--")}, "a:a,b", 2},
        {"x,y", {}, "a:x,y", 1},
    };
    for (const auto& c : kCases)
    {
        VurValue* pieces = Call(S(c.text), "split", c.arguments);
        EXPECT_EQ(Shown(pieces), c.pieces) << c.text;
        ASSERT_TRUE(pieces->isArray());
        EXPECT_EQ(static_cast<VurArray*>(pieces)->Length(), c.length) << c.text;
    }
}

TEST_F(BuiltinObjects, TheReservedNamesStandForTheSingleObjects)
{
    EXPECT_EQ(VurBuiltinObjectNamed("Math"), gpGlobalMathObject);
    EXPECT_EQ(VurBuiltinObjectNamed("Key"), gpGlobalKeyObject);
    EXPECT_EQ(VurBuiltinObjectNamed("Mouse"), gpGlobalMouseObject);
    EXPECT_EQ(VurBuiltinObjectNamed("Stage"), gpGlobalStageObject);
    EXPECT_EQ(VurBuiltinObjectNamed("String"), gpGlobalStringObject);
    EXPECT_EQ(VurBuiltinObjectNamed("math"), nullptr);
    // One root each is what keeps these objects alive, as the collection below confirms.
    for (VurValue* v : {static_cast<VurValue*>(gpGlobalMathObject), static_cast<VurValue*>(gpGlobalKeyObject),
                        static_cast<VurValue*>(gpGlobalMouseObject), static_cast<VurValue*>(gpGlobalStageObject)})
        EXPECT_EQ(v->getGCRoot(), 1u);
    VurGC::CleanUnreachable();
    EXPECT_EQ(Shown(Member(gpGlobalKeyObject, "UP")), "i:38") << "rooted through a collection";
}

// Scripts reach the objects by name through the interpreter's member reads.
TEST(BuiltinObjectsInScripts, MemberReadsThroughTheReservedNames)
{
    // Without the fixture, the test has to install the built-ins itself once the script run has
    // started, and shut them down again.
    VurScriptRun run;
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(VurBuiltinObjectsInitialize());
    // The resolver looks at the name alone and ignores the two values it is given.
    VurSetReservedNameResolver([](VurValue*, VurValue*, const char* name) { return VurBuiltinObjectNamed(name); });
    // Each group pushes an object by its reserved name, then a member name, reads the member and
    // traces it.
    const VurScriptResult result = run.RunActions("pushstringgetvar \"Key\"\npush \"UP\"\ngetmember\ntrace\n"
                                                  "pushstringgetvar \"Stage\"\npush \"width\"\ngetmember\ntrace\n"
                                                  "pushstringgetvar \"Math\"\npush \"pi\"\ngetmember\ntrace\n"
                                                  "pushstringgetvar \"String\"\npush \"length\"\ngetmember\ntrace");
    // The resolver goes first, so no name can lead to an object that has been shut down.
    VurSetReservedNameResolver(nullptr);
    VurBuiltinObjectsShutdown();
    EXPECT_EQ(result.error, "");
    // The missing "pi" traces as empty text and does not stop the script, since the group after it
    // still prints 0.
    EXPECT_EQ(result.traces, (std::vector<std::string>{"VurTrace: 38", "VurTrace: 640", "VurTrace: ", "VurTrace: 0"}));
}

} // namespace
