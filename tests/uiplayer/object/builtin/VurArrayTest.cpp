/*
 * Checks script arrays the way a script uses them: through their methods, through index names read
 * and written as members, and through sorts that call back into compare functions. Held builds an
 * array and keeps one reference, which each test gives back before it ends. Results and arrays are
 * compared as text, so one table row can state both what a method returns and what it leaves in
 * the array. A sort with a compare function works only while a caller is installed with
 * VurSetSortCompareCaller; CallNative plays that part and TearDown removes it.
 */
#include "uiplayer/object/builtin/VurArray.h"
#include "tests/uiplayer/object/builtin/PlayerBuiltins.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class Arrays : public PlayerBuiltins
{
protected:
    // Both are static state that outlives the fixture, so they are reset here to keep one test's
    // caller or array from reaching the next.
    void TearDown() override
    {
        VurSetSortCompareCaller(nullptr);
        sGrowing = nullptr;
        PlayerBuiltins::TearDown();
    }

    // A new array of the given elements that the test holds one reference to.
    static VurArray* Held(std::vector<VurValue*> elements)
    {
        VurArray* array = VurArray::Create();
        array->AddRef();
        // Storing at the current length appends, so the elements land at 0, 1, 2 and so on.
        for (VurValue* e : elements)
            array->set(array->Length(), e);
        return array;
    }

    // The methods change their receiver in place, so each table row needs a new array.
    static VurArray* OneTwoThree() { return Held({I(1), I(2), I(3)}); }

    // The interpreter's part of a compare sort, for native compare functions.
    static int CallNative(VurValue* function, VurValue* a, VurValue* b)
    {
        // CallFunction saves and restores the argument stack, so this can run in the middle of a
        // sort call whose own arguments are standing there.
        return CallFunction(function, nullptr, {a, b})->toInteger();
    }

    // Second minus first: for 2 and 5 the result is 3, and a positive result puts the second
    // argument ahead, so larger numbers come first.
    static VurValue* Descending(VurValue*, int)
    {
        return VurInteger::Create(VurStackAt(1)->toInteger() - VurStackAt(0)->toInteger());
    }

    // Static because the compare function that uses it is a lambda without captures.
    static VurArray* sGrowing;
};

VurArray* Arrays::sGrowing = nullptr;

TEST_F(Arrays, MethodsOnTheArrayOneTwoThree)
{
    // A negative position counts from the end, so slice(-2) starts at 1. The two methods differ
    // past the edges: slice(-5) would start at -2 and answers undefined, while splice takes it as
    // 0 and removes the first element. Slice at exactly the length gives an empty array, beyond it
    // undefined.
    const struct
    {
        const char* method;
        // Splice takes start, count and then the elements to insert. Without a count it removes
        // everything from the start on; a start of 9 is pulled back to 3, so "x" is appended. A
        // negative count, or undefined as start or count, refuses the whole call.
        std::vector<VurValue*> arguments;
        // Push and unshift answer the new length. In the concat row the undefined element has
        // empty text, hence the comma at the end.
        const char* result;
        const char* after;
    } kCases[] = {
        {"slice", {I(5)}, "undefined", "1,2,3"},
        {"slice", {I(3)}, "a:", "1,2,3"},
        {"slice", {I(-2)}, "a:2,3", "1,2,3"},
        {"slice", {I(0), I(-1)}, "a:1,2", "1,2,3"},
        {"slice", {I(1), I(99)}, "a:2,3", "1,2,3"},
        {"slice", {I(-5)}, "undefined", "1,2,3"},
        {"slice", {I(2), I(1)}, "undefined", "1,2,3"},
        {"slice", {}, "a:1,2,3", "1,2,3"},
        {"splice", {I(-5), I(1)}, "a:1", "2,3"},
        {"splice", {I(-1)}, "a:3", "1,2"},
        {"splice", {I(1), I(-1)}, "undefined", "1,2,3"},
        {"splice", {I(1), I(0), S("x")}, "a:", "1,x,2,3"},
        {"splice", {I(1), I(1), S("x"), S("y")}, "a:2", "1,x,y,3"},
        {"splice", {I(1)}, "a:2,3", "1"},
        {"splice", {I(1), I(99)}, "a:2,3", "1"},
        {"splice", {I(9), I(0), S("x")}, "a:", "1,2,3,x"},
        {"splice", {gpUndefinedValue}, "undefined", "1,2,3"},
        {"splice", {I(0), gpUndefinedValue}, "undefined", "1,2,3"},
        {"splice", {}, "undefined", "1,2,3"},
        {"join", {}, "s:1,2,3", "1,2,3"},
        {"join", {S(" - ")}, "s:1 - 2 - 3", "1,2,3"},
        {"toString", {}, "s:1,2,3", "1,2,3"},
        {"push", {I(4), I(5)}, "i:5", "1,2,3,4,5"},
        {"push", {}, "i:3", "1,2,3"},
        {"unshift", {S("a"), S("b")}, "i:5", "a,b,1,2,3"},
        {"pop", {}, "i:3", "1,2"},
        {"shift", {}, "i:1", "2,3"},
        {"reverse", {}, "a:3,2,1", "3,2,1"},
        {"concat", {I(4), gpUndefinedValue}, "a:1,2,3,4,", "1,2,3"},
        {"sort", {}, "undefined", "1,2,3"},
        {"sortOn", {}, "undefined", "1,2,3"},
    };
    for (const auto& c : kCases)
    {
        VurArray* array = OneTwoThree();
        EXPECT_EQ(Shown(Call(array, c.method, c.arguments)), c.result) << c.method;
        // Checking the receiver as well catches a method such as concat changing the array it
        // should only read.
        EXPECT_EQ(Shown(array), std::string("a:") + c.after) << c.method;
        array->Release();
    }
}

TEST_F(Arrays, RemovedElementsAndAnEmptyArray)
{
    VurArray* array = OneTwoThree();
    Call(array, "pop");
    // After the pop the length is 2, so storing at 3 skips slot 2. That slot held 3 before, and
    // reading undefined there shows that the pop emptied it.
    EXPECT_TRUE(SetMember(array, "3", I(4)));
    EXPECT_EQ(Shown(array->get(2)), "undefined");
    EXPECT_EQ(Shown(Call(array, "join")), "s:1,2,,4");
    EXPECT_EQ(Shown(array), "a:1,2,,4");

    // Popped and shifted elements outlive their slot until the release point.
    VurArray* inner = Held({});
    VurArray* outer = Held({inner, I(7)});
    // From here the outer array holds the only reference, so a count of 0 after the shift means
    // the slot gave it up.
    inner->Release();
    EXPECT_EQ(Call(outer, "shift"), inner);
    EXPECT_EQ(inner->getRefCount(), 0u);
    EXPECT_TRUE(inner->IsReleaseAtEnd()) << "left for the interpreter to push";
    EXPECT_EQ(Shown(outer), "a:7");

    VurArray* empty = Held({});
    EXPECT_EQ(Shown(Call(empty, "pop")), "undefined");
    EXPECT_EQ(Shown(Call(empty, "shift")), "undefined");
    EXPECT_EQ(empty->Length(), 0);

    // Not an array: nothing happens.
    VurObject* plain = HeldObject();
    // The method is found on a real array and then run with a plain object as this, since a plain
    // object would not offer it.
    EXPECT_EQ(Shown(CallFunction(Member(array, "push"), plain, {I(1)})), "undefined");
    for (VurValue* v : {static_cast<VurValue*>(array), static_cast<VurValue*>(outer), static_cast<VurValue*>(empty),
                        static_cast<VurValue*>(plain)})
        v->Release();
}

TEST_F(Arrays, ConcatenationFlattensOneLevel)
{
    VurArray* inner = Held({I(3)});
    VurArray* second = Held({I(2), inner});
    VurArray* first = Held({I(1)});
    // The elements of the second array are added one by one, but the array nested in it stays a
    // single element: 1 + 2 + 1 gives a length of 4.
    VurValue* result = Call(first, "concat", {second, I(4)});
    ASSERT_TRUE(result->isArray());
    auto* joined = static_cast<VurArray*>(result);
    ASSERT_EQ(joined->Length(), 4);
    EXPECT_EQ(Shown(joined->get(0)), "i:1");
    EXPECT_EQ(Shown(joined->get(1)), "i:2");
    // Comparing pointers shows that the nested array is shared, not copied.
    EXPECT_EQ(joined->get(2), inner);
    EXPECT_EQ(Shown(joined->get(3)), "i:4");
    for (VurArray* a : {inner, second, first})
        a->Release();
}

TEST_F(Arrays, IndexNamesAreReadAndWrittenByDifferentRules)
{
    VurArray* array = OneTwoThree();
    // Goes straight to the member table, past the index rules that SetMember would apply.
    array->Hash().Set(QZStringC("5abc"), S("member"));
    EXPECT_EQ(Shown(Member(array, "5abc")), "s:member") << "a read parses the whole name";
    EXPECT_TRUE(SetMember(array, "5abc", S("five")));
    EXPECT_EQ(Shown(array->get(5)), "s:five") << "a write reads the leading number";
    EXPECT_EQ(Shown(Member(array, "5abc")), "s:member");

    // The array has six slots here, with 3 and 4 empty, so "4" reads an empty slot and not one
    // past the end. Space in front and a plus sign are accepted, and a number too large for an
    // index still counts as one and reads undefined. A name that is not a number as a whole falls
    // through to the member table, where a miss gives null.
    const struct
    {
        const char* name;
        const char* read;
    } kReads[] = {{"0", "i:1"},        {" 2", "i:3"},      {"+1", "i:2"},
                  {"-1", "undefined"}, {"4", "undefined"}, {"99999999999", "undefined"},
                  {"", "null"},        {"1x", "null"}};
    for (const auto& c : kReads)
        EXPECT_EQ(Shown(Member(array, c.name)), c.read) << "'" << c.name << "'";

    // True means that the name was handled as an index, even when nothing is stored; false leaves
    // the store to the caller.
    EXPECT_TRUE(SetMember(array, "-2", I(9))) << "an index, ignored";
    // The leading number ends at the "x", so this writes element 0.
    EXPECT_TRUE(SetMember(array, "0x1", S("z")));
    EXPECT_EQ(Shown(array->get(0)), "s:z");
    // Index 7 is one past the last of the slots 0 to 6 that a length of 7 would have, so the
    // length becomes 8.
    EXPECT_TRUE(SetMember(array, "7up", S("seven")));
    EXPECT_EQ(array->Length(), 8);
    EXPECT_FALSE(SetMember(array, "name", S("n"))) << "a plain name goes to the member table";

    EXPECT_FALSE(SetMember(array, "length", I(0)));
    // Even a member of that name in the table does not hide the real length.
    array->Hash().Set(QZStringC("length"), I(0));
    EXPECT_EQ(Shown(Member(array, "length")), "i:8") << "assigning length never changes the array";
    EXPECT_EQ(array->Length(), 8);

    EXPECT_EQ(Member(array, "toString"), Member(array, "join"));
    EXPECT_EQ(Member(array, "Join"), nullptr);
    array->Release();
}

TEST_F(Arrays, StorageGrowsByPowersOfTwoAndIsRefusedPastTheCap)
{
    VurArray* array = Held({});
    EXPECT_EQ(array->Capacity(), 0);
    // All rows store into the same array, so each expects what the rows before it left. The first
    // store gets 8 slots; index 8 needs 9 and gets 16, index 100 needs 101 and gets 128. The last
    // three are refused without a change, yet SetMember still answers true because the name was an
    // index.
    const struct
    {
        const char* name;
        std::int32_t capacity;
        std::int32_t length;
    } kStores[] = {{"0", 8, 1},
                   {"7", 8, 8},
                   {"8", 16, 9},
                   {"100", 128, 101},
                   {"16777216", 128, 101},
                   {"2147483647", 128, 101},
                   {"99999999999", 128, 101}};
    for (const auto& c : kStores)
    {
        EXPECT_TRUE(SetMember(array, c.name, I(1))) << c.name;
        EXPECT_EQ(array->Capacity(), c.capacity) << c.name;
        EXPECT_EQ(array->Length(), c.length) << c.name;
    }
    // A host out of memory: the store is not made and the array is whole.
    host.allocationsLeft = 0;
    // Index 1048576 lies far beyond the 128 slots, so the store has to ask for memory and fails.
    // Here set itself is called, and it reports the failure as false.
    EXPECT_FALSE(array->set(1 << 20, I(2)));
    host.allocationsLeft = -1;
    EXPECT_EQ(array->Capacity(), 128);
    EXPECT_EQ(array->Length(), 101);
    EXPECT_EQ(Shown(array->get(100)), "i:1");
    array->Release();
}

TEST_F(Arrays, DefaultSortComparesTextsByteByByte)
{
    // Bytes decide, not values or alphabet: "B" is 66 and sorts before "a" at 97, and "10" comes
    // before "9" because "1" is the smaller byte.
    const struct
    {
        std::vector<const char*> texts;
        const char* sorted;
    } kCases[] = {
        {{"3", "1", "2"}, "a:1,2,3"},
        {{"b", "B", "a"}, "a:B,a,b"},
        {{"10", "9", "1"}, "a:1,10,9"},
    };
    for (const auto& c : kCases)
    {
        VurArray* array = Held({});
        for (const char* t : c.texts)
            array->set(array->Length(), S(t));
        EXPECT_EQ(Shown(Call(array, "sort")), "undefined");
        EXPECT_EQ(Shown(array), c.sorted);
        array->Release();
    }
    VurArray* numbers = Held({I(3), I(1), I(2)});
    // Skips slot 3, so the sort sees four numbers and one empty slot.
    SetMember(numbers, "4", I(0));
    Call(numbers, "sort");
    EXPECT_EQ(Shown(numbers), "a:,0,1,2,3") << "an empty slot sorts as undefined";
    numbers->Release();
}

TEST_F(Arrays, ACompareFunctionOrdersThroughTheInterpretersCall)
{
    VurSetSortCompareCaller(CallNative);
    VurNativeFunction* descending = VurNativeFunction::Create(Descending);
    // Held by the test because it is passed to two separate sort calls.
    descending->AddRef();
    VurArray* array = Held({I(2), I(5), I(1), I(4), I(3)});
    EXPECT_EQ(Shown(Call(array, "sort", {descending})), "undefined");
    EXPECT_EQ(Shown(array), "a:5,4,3,2,1");

    // Something that is no function compares every pair as equal.
    VurArray* kept = Held({I(3), I(1), I(2)});
    Call(kept, "sort", {I(5)});
    EXPECT_EQ(Shown(kept), "a:3,1,2");
    VurSetSortCompareCaller(nullptr);
    // Descending order would give 3,2,1, so the unchanged 3,1,2 proves that the function was not
    // called and that equal elements keep their places.
    Call(kept, "sort", {descending});
    EXPECT_EQ(Shown(kept), "a:3,1,2") << "no interpreter to call it: equal";
    for (VurValue* v :
         {static_cast<VurValue*>(descending), static_cast<VurValue*>(array), static_cast<VurValue*>(kept)})
        v->Release();
}

// A compare function that grows the array it sorts on every call, and sorts
// another array inside: the outer sort keeps its own order and the array
// stays whole.
TEST_F(Arrays, ACompareFunctionThatChangesTheArrayLeavesAValidArray)
{
    VurSetSortCompareCaller(CallNative);
    // Static so that the lambda below can use it without a capture.
    static VurArray* sInner = nullptr;
    VurNativeFunction* meddling = VurNativeFunction::Create([](VurValue*, int) -> VurValue* {
        // Both arguments are read before the nested sort puts its own arguments on the stack.
        const int a = VurStackAt(0)->toInteger();
        const int b = VurStackAt(1)->toInteger();
        // The first call finds four elements and so appends 104 at index 4, which is the value
        // checked below.
        sGrowing->set(sGrowing->Length(), VurInteger::Create(100 + sGrowing->Length()));
        // Runs while the outer sort is still in progress, so the two sorts must not share working
        // storage.
        PlayerBuiltins::Call(sInner, "sort");
        return VurInteger::Create(a - b);
    });
    meddling->AddRef();
    sGrowing = Held({I(4), I(2), I(3), I(1)});
    sInner = Held({S("c"), S("a"), S("b")});
    Call(sGrowing, "sort", {meddling});
    // More than four elements proves that the compare function really ran; get(4) below depends on
    // it too.
    ASSERT_GT(sGrowing->Length(), 4);
    EXPECT_EQ(Shown(sGrowing->get(0)), "i:1");
    EXPECT_EQ(Shown(sGrowing->get(1)), "i:2");
    EXPECT_EQ(Shown(sGrowing->get(2)), "i:3");
    EXPECT_EQ(Shown(sGrowing->get(3)), "i:4");
    EXPECT_EQ(Shown(sGrowing->get(4)), "i:104") << "what the compare function pushed stays behind";
    EXPECT_EQ(Shown(sInner), "a:a,b,c");

    // One that contradicts itself still leaves the same elements.
    static int sCalls = 0;
    // Answers 0, 1, -1 in turn whatever it is given, so no consistent order exists.
    VurNativeFunction* fickle =
        VurNativeFunction::Create([](VurValue*, int) -> VurValue* { return VurInteger::Create(++sCalls % 3 - 1); });
    fickle->AddRef();
    VurArray* shuffled = Held({I(5), I(1), I(4), I(2), I(3), I(6), I(0)});
    Call(shuffled, "sort", {fickle});
    std::vector<int> elements;
    for (std::int32_t i = 0; i < shuffled->Length(); ++i)
        elements.push_back(shuffled->get(i)->toInteger());
    // The order after such a sort is arbitrary; sorting a copy checks only that no element was
    // lost or doubled.
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (VurValue* v :
         {static_cast<VurValue*>(meddling), static_cast<VurValue*>(fickle), static_cast<VurValue*>(sGrowing),
          static_cast<VurValue*>(sInner), static_cast<VurValue*>(shuffled)})
        v->Release();
    // The array is released by now, and unlike sGrowing this pointer is not reset by TearDown.
    sInner = nullptr;
}

TEST_F(Arrays, SortOnComparesOneFieldOfObjectsOrArrays)
{
    auto record = [](const char* field, VurValue* value) {
        VurObject* object = VurObject::Create();
        object->Hash().Set(QZStringC(field), value);
        return object;
    };
    VurArray* objects = Held({record("n", S("c")), record("n", S("a")), record("other", S("z")), record("N", S("b"))});
    EXPECT_EQ(Shown(Call(objects, "sortOn", {S("n")})), "undefined");
    std::string order;
    for (std::int32_t i = 0; i < objects->Length(); ++i)
    {
        // A stored "N" is found under "n", so only the record with "other" adds a dash.
        VurValue* n = static_cast<VurObject*>(objects->get(i))->Hash().Lookup(QZStringC("n"));
        order += n ? VurTextOf(n).c_str() : "-";
    }
    // Member names match ignoring case ("N" has the field); a record
    // without it is equal to every other, so the merge keeps it after the
    // ones it met first.
    EXPECT_EQ(order, "ac-b");

    // For rows that are arrays the field name is an index: "1" compares 3, 1 and 2, which orders
    // the rows y, z, x.
    VurArray* rows = Held({Held({S("x"), I(3)}), Held({S("y"), I(1)}), Held({S("z"), I(2)})});
    Call(rows, "sortOn", {S("1")});
    EXPECT_EQ(Shown(rows), "a:y,1,z,2,x,3");
    // Each row has its own reference from Held. It is given back while the outer array still leads
    // to the row.
    for (std::int32_t i = 0; i < rows->Length(); ++i)
        rows->get(i)->Release();
    objects->Release();
    rows->Release();
}

TEST_F(Arrays, TheCollectorFollowsTheElements)
{
    // Taken before the test allocates, so the last check does not depend on what the fixture has
    // set up.
    const int liveAtStart = gpGCPoolManager->GetLiveAllocationCount();
    VurArray* array = Held({});
    VurObject* element = VurObject::Create();
    array->set(0, element);
    array->set(1, array); // a cycle through an element
    array->incGCRoot();
    VurGC::CleanUnreachable();
    EXPECT_EQ(array->get(0), element) << "reached through the rooted array";
    array->decGCRoot();
    // The array still counts the reference from its own slot 1, so counting alone would never free
    // it; only the collection that follows can.
    array->Release();
    VurGC::CleanUnreachable();
    EXPECT_EQ(gpGCPoolManager->GetLiveAllocationCount(), liveAtStart) << "the cycle is collected";
}

} // namespace
