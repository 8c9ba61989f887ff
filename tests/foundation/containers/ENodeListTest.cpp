/*
 * Exercises a doubly linked list of pointer-sized values and the typed wrapper over it. A table of
 * edits fills a list with AddTail, applies one operation and has ExpectLinked compare the result
 * walked from both ends. Separate tests cover searching, moving, appending another list and
 * ownership of the objects pointed to. Owned counts destructions in static members, so a test that
 * reads those counters has to reset them first.
 */
#include "foundation/containers/ENodeList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace
{

std::vector<std::uintptr_t> Values(const ENodeList& list)
{
    std::vector<std::uintptr_t> values;
    for (ENodeListNode* it = list.Head(); ENodeList::IsValid(it); it = ENodeList::Next(it))
        values.push_back(it->mValue);
    return values;
}

// Walks both ways, so that a broken previous link shows as well as a broken
// next link.
void ExpectLinked(const ENodeList& list, const std::vector<std::uintptr_t>& expected)
{
    EXPECT_EQ(Values(list), expected);
    std::vector<std::uintptr_t> backwards;
    // Inserting at the front turns the tail-first walk back into head order, so both walks can be
    // compared with the same expected vector.
    for (ENodeListNode* it = list.Tail(); it; it = ENodeList::Last(it))
        backwards.insert(backwards.begin(), it->mValue);
    EXPECT_EQ(backwards, expected);
    EXPECT_EQ(list.GetSize(), static_cast<int>(expected.size()));
    EXPECT_EQ(list.IsEmpty(), expected.empty());
}

struct EditCase
{
    const char* name;
    std::vector<std::uintptr_t> initial;
    // Runs after the initial values are in, so a lambda can pick the node it edits through Head(),
    // Tail() or Search().
    std::function<void(ENodeList&)> edit;
    std::vector<std::uintptr_t> expected;
    friend void PrintTo(const EditCase& row, std::ostream* os) { *os << row.name; }
};

class ENodeListEdit : public testing::TestWithParam<EditCase>
{
};

TEST_P(ENodeListEdit, KeepsBothEndsAndLinks)
{
    ENodeList list;
    for (std::uintptr_t value : GetParam().initial)
        list.AddTail(value);
    GetParam().edit(list);
    ExpectLinked(list, GetParam().expected);
}

// AppendItself makes source and destination one list. A copy loop that simply ran until the source
// ended would keep meeting the nodes it had just added, so exactly one extra pass is expected: {1,
// 2} becomes {1, 2, 1, 2}. The row names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ENodeListEdit,
    testing::Values(
        EditCase{"InsertBeforeHeadBecomesHead", {1, 2}, [](ENodeList& l) { l.InsertBefore(l.Head(), 9); }, {9, 1, 2}},
        EditCase{"InsertAfterTailBecomesTail", {1, 2}, [](ENodeList& l) { l.InsertAfter(l.Tail(), 9); }, {1, 2, 9}},
        EditCase{"InsertBeforeInside", {1, 2}, [](ENodeList& l) { l.InsertBefore(l.Tail(), 9); }, {1, 9, 2}},
        EditCase{"InsertAfterInside", {1, 2}, [](ENodeList& l) { l.InsertAfter(l.Head(), 9); }, {1, 9, 2}},
        EditCase{"AddHeadToEmpty", {}, [](ENodeList& l) { l.AddHead(7); }, {7}},
        EditCase{"RemoveOnlyNode", {1}, [](ENodeList& l) { l.Remove(l.Head()); }, {}},
        EditCase{"RemoveHead", {1, 2, 3}, [](ENodeList& l) { l.Remove(l.Head()); }, {2, 3}},
        EditCase{"RemoveTail", {1, 2, 3}, [](ENodeList& l) { l.Remove(l.Tail()); }, {1, 2}},
        EditCase{"RemoveMiddle", {1, 2, 3}, [](ENodeList& l) { l.Remove(l.Search(2)); }, {1, 3}},
        EditCase{"RemoveAll", {1, 2, 3}, [](ENodeList& l) { l.RemoveAll(); }, {}},
        EditCase{"AppendItself", {1, 2}, [](ENodeList& l) { l.AddTail(l); }, {1, 2, 1, 2}}),
    [](const testing::TestParamInfo<EditCase>& row) { return row.param.name; });

TEST(ENodeList, SearchFindsTheFirstFromTheHead)
{
    ENodeList list;
    list.AddTail(5);
    ENodeListNode* first = list.AddTail(6);
    list.AddTail(6);
    // Two nodes hold 6, so the node address is compared; the value could not tell them apart.
    EXPECT_EQ(list.Search(6), first);
    EXPECT_EQ(list.Search(7), nullptr);
}

TEST(ENodeList, MoveContentsEmptiesTheSourceAndReplacesTheDestination)
{
    ENodeList source;
    ENodeList destination;
    source.AddTail(1);
    source.AddTail(2);
    destination.AddTail(8);
    destination.AddTail(9);
    destination.MoveContents(source);
    ExpectLinked(destination, {1, 2});
    ExpectLinked(source, {});
    // Emptying the destination before taking over the source's nodes would lose both values here.
    destination.MoveContents(destination);
    ExpectLinked(destination, {1, 2});
}

TEST(ENodeList, AddTailOfAnotherListCopiesItsValues)
{
    ENodeList a;
    ENodeList b;
    a.AddTail(1);
    b.AddTail(2);
    b.AddTail(3);
    ASSERT_TRUE(a.AddTail(b));
    ExpectLinked(a, {1, 2, 3});
    ExpectLinked(b, {2, 3});
}

struct Owned
{
    static inline int deleted = 0;
    static inline int safeDeleted = 0;
    ~Owned() { ++deleted; }
    // Ends the object through its destructor, so one call raises both counters.
    void SafeDelete()
    {
        ++safeDeleted;
        delete this;
    }
};

TEST(TNodeList, HoldsWholeHostPointers)
{
    TNodeList<Owned*> list;
    // An address with bits above the low 32, as every heap address here has.
    auto* far = reinterpret_cast<Owned*>(std::uintptr_t{0x7F12345678ABCDEF} & ~std::uintptr_t{7});
    // The made-up address serves as a bit pattern only. Nothing may dereference or delete it.
    ENodeListNode* node = list.AddTail(far);
    EXPECT_EQ(TNodeList<Owned*>::GetData(node), far);
    EXPECT_EQ(list.Search(far), node);
    list.RemoveAll();
}

TEST(TNodeList, DeletesObjectsOnlyWhenItOwnsThem)
{
    Owned::deleted = 0;
    Owned::safeDeleted = 0;
    // These live on the stack and must not be deleted by a list. Their own destructors run when
    // the test ends, after the last count is compared.
    Owned kept[2];
    {
        TNodeList<Owned*> borrowing(false);
        borrowing.AddTail(&kept[0]);
        borrowing.AddTail(&kept[1]);
        borrowing.DeleteAll();
        borrowing.AddTail(&kept[0]);
        borrowing.SafeDeleteAll();
        EXPECT_TRUE(borrowing.IsEmpty());
    }
    EXPECT_EQ(Owned::deleted, 0);

    TNodeList<Owned*> owning(true);
    owning.AddTail(new Owned);
    owning.AddTail(new Owned);
    owning.DeleteAll();
    EXPECT_EQ(Owned::deleted, 2);
    EXPECT_TRUE(owning.IsEmpty());

    owning.AddTail(new Owned);
    owning.AddTail(nullptr);
    owning.SafeDeleteAll();
    EXPECT_EQ(Owned::safeDeleted, 1);
    // Two from DeleteAll and one through SafeDelete; the null entry adds to neither counter.
    EXPECT_EQ(Owned::deleted, 3);
    EXPECT_TRUE(owning.IsEmpty());
}

} // namespace
