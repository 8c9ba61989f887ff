/*
 * Tests the hash table that holds an object's members: probing, growth, refused memory, iteration
 * and event bits. A name's hash picks a home slot, and a store may land only in a window of up to
 * 17 slots around it, so a full window, not a full table, is what doubles the capacity. The
 * prototype and __proto__ links are kept apart from the slots but are set and found by name like
 * other members. The table counts a reference on what it holds, which the tests watch through
 * values made by Held.
 */
#include "uiplayer/object/VurNativeHash.h"
#include "tests/uiplayer/value/PlayerValues.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurSimpleValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class MemberTable : public PlayerValues
{
protected:
    void SetUp() override
    {
        // The base is set up first here and torn down last in TearDown, so the held values are
        // released while the base's set-up still stands.
        PlayerValues::SetUp();
        VurNativeHash::InitHashConstants();
    }

    // Names whose hash puts them on one home slot of a table of `capacity`.
    static std::vector<QZStringC> NamesAt(int home, std::int32_t capacity, int count)
    {
        std::vector<QZStringC> names;
        // Tries "m0", "m1" and so on until enough names share the slot. The capacity must be a
        // power of two for the mask to work, 32 giving 31 and so the low five bits of the hash.
        // home must be below the capacity, or no name ever matches and the loop does not end.
        for (int k = 0; static_cast<int>(names.size()) < count; ++k)
        {
            const std::string text = "m" + std::to_string(k);
            const auto hash = QZStringC::HashOf(text.c_str(), static_cast<std::uint32_t>(text.size()));
            if ((hash & (capacity - 1)) == home)
                names.emplace_back(text.c_str());
        }
        return names;
    }

    // The fixture keeps one reference of its own, so a count of 1 means that no table holds the
    // value and 2 that one does. Values are listed in call order, so held[k] belongs to names[k]
    // when a test calls Held once for each name in turn.
    VurInteger* Held(int n)
    {
        VurInteger* value = VurInteger::Create(n);
        value->AddRef();
        held.push_back(value);
        return value;
    }

    void TearDown() override
    {
        for (VurInteger* value : held)
            value->Release();
        PlayerValues::TearDown();
    }

    std::vector<VurInteger*> held;
};

TEST_F(MemberTable, CapacityRoundsUpToAPowerOfTwo)
{
    const struct
    {
        std::int32_t asked, capacity;
    } kCases[] = {{1, 1}, {8, 8}, {11, 16}, {16, 16}, {17, 32}};
    for (const auto& c : kCases)
        EXPECT_EQ(VurNativeHash(c.asked).Capacity(), c.capacity) << c.asked;
}

TEST_F(MemberTable, NamesMatchIgnoringCaseAndAThirdSpellingReplacesTheValue)
{
    VurNativeHash table(8);
    VurInteger* first = Held(1);
    VurInteger* second = Held(2);
    EXPECT_TRUE(table.Set("Score", first));
    EXPECT_EQ(first->getRefCount(), 2u);
    EXPECT_EQ(table.Lookup("SCORE"), first);
    EXPECT_TRUE(table.Set("sCoRe", second));
    EXPECT_EQ(table.Lookup("score"), second);
    EXPECT_EQ(first->getRefCount(), 1u) << "the old value lost the table's reference";
    int members = 0;
    for (VurHashItem* item = table.GetFirstItem(); item; item = table.GetNextItem(item))
        ++members;
    EXPECT_EQ(members, 1);
    // Storing null removes the member.
    EXPECT_TRUE(table.Set("SCORE", nullptr));
    EXPECT_EQ(table.Lookup("score"), nullptr);
    EXPECT_EQ(second->getRefCount(), 1u);
    EXPECT_EQ(table.GetFirstItem(), nullptr);
}

TEST_F(MemberTable, TheLinkNamesLiveBesideTheSlots)
{
    VurNativeHash table(8);
    VurInteger* proto = Held(1);
    VurInteger* prototype = Held(2);
    // Both links are stored in one spelling and read back in another, so the link names ignore
    // case just as member names do.
    table.Set("PROTOTYPE", prototype);
    table.Set("__Proto__", proto);
    EXPECT_EQ(table.GetPrototype(), prototype);
    EXPECT_EQ(table.Get__Proto__(), proto);
    EXPECT_EQ(table.GetFirstItem(), nullptr) << "no slot holds a link";
    EXPECT_EQ(table.Lookup("prototype"), prototype);
    EXPECT_EQ(table.Lookup("__PROTO__"), proto);
    // An empty name stores nothing.
    table.Set("", Held(3));
    EXPECT_EQ(table.GetFirstItem(), nullptr);
    table.Unset("prototype");
    EXPECT_EQ(table.GetPrototype(), nullptr);
    EXPECT_EQ(prototype->getRefCount(), 1u);
}

TEST_F(MemberTable, EighteenNamesOnOneHomeSlotDoubleTheTableAtTheEighteenth)
{
    VurNativeHash table(32);
    // With home slot 20 the window runs from 20 - 8 = 12 to 20 + 8 = 28. These 17 slots take 17
    // names, and the next one finds no room.
    const auto names = NamesAt(20, 32, 18);
    for (int k = 0; k < 17; ++k)
        ASSERT_TRUE(table.Set(names[k], Held(k)));
    EXPECT_EQ(table.Capacity(), 32);
    // Home slot first, then forward to the window's top, then backward.
    EXPECT_EQ(table.SlotOf(names[0]), 20);
    // The second to ninth names climb from 21 to 28, the tenth turns back to 19, and the
    // seventeenth takes the last slot, 12.
    EXPECT_EQ(table.SlotOf(names[8]), 28);
    EXPECT_EQ(table.SlotOf(names[9]), 19);
    EXPECT_EQ(table.SlotOf(names[16]), 12);
    ASSERT_TRUE(table.Set(names[17], Held(17)));
    EXPECT_EQ(table.Capacity(), 64);
    // Growth places the members anew: under the wider mask 63 a name from slot 20 has its home at
    // 20 or 52. Each must still be found, with its own value.
    for (int k = 0; k < 18; ++k)
    {
        ASSERT_NE(table.Lookup(names[k]), nullptr) << k;
        EXPECT_EQ(static_cast<VurInteger*>(table.Lookup(names[k]))->Value(), k);
        EXPECT_EQ(held[k]->getRefCount(), 2u) << "moving keeps one reference";
    }
}

TEST_F(MemberTable, TheWindowIsClampedAtBothEndsOfTheTable)
{
    // Near an end the window slides inward and keeps its 17 slots. Home 2 would ask for -6 to 10
    // and gets 0 to 16; home 30 would ask for 22 to 38 and gets 15 to 31.
    const struct
    {
        int home;
        std::vector<int> slots; // where the 1st, 2nd, ... store lands
    } kCases[] = {
        {2, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 0}},
        {30, {30, 31, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15}},
    };
    for (const auto& c : kCases)
    {
        VurNativeHash table(32);
        const auto names = NamesAt(c.home, 32, 18);
        for (std::size_t k = 0; k < c.slots.size(); ++k)
        {
            table.Set(names[k], Held(0));
            EXPECT_EQ(table.SlotOf(names[k]), c.slots[k]) << "home " << c.home << " store " << k;
        }
        EXPECT_EQ(table.Capacity(), 32);
        // The table doubles here although 15 of its 32 slots are empty, because none of those lies
        // in the window.
        table.Set(names[17], Held(0));
        EXPECT_EQ(table.Capacity(), 64) << "home " << c.home;
    }
}

TEST_F(MemberTable, ADeletedSlotIsReusedOnlyWhenTheWindowHasNoNeverUsedSlot)
{
    VurNativeHash table(32);
    const auto names = NamesAt(20, 32, 19);
    for (int k = 0; k < 5; ++k)
        table.Set(names[k], Held(k));
    // The slot becomes deleted, not never-used. A search has to go on past it, or names[2] to
    // names[4], stored behind it at 22 to 24, would be lost.
    table.Unset(names[1]); // slot 21
    EXPECT_EQ(table.Lookup(names[1]), nullptr);
    EXPECT_EQ(held[1]->getRefCount(), 1u);
    // Lookups pass the deleted slot.
    EXPECT_EQ(table.Lookup(names[4]), held[4]);
    table.Set(names[5], Held(5));
    EXPECT_EQ(table.SlotOf(names[5]), 25) << "the never-used slot, not the deleted one";

    // These eleven stores take 26 to 28 and then 19 down to 12, so 16 of the window's 17 slots are
    // in use.
    for (int k = 6; k < 17; ++k)
        table.Set(names[k], Held(k));
    EXPECT_EQ(table.Capacity(), 32);
    // The window is full but for slot 21, deleted: it is taken.
    table.Set(names[17], Held(17));
    EXPECT_EQ(table.SlotOf(names[17]), 21);
    EXPECT_EQ(table.Capacity(), 32);
    // Empties the home slot itself, while names[16] lies at 12, the last place a search from 20
    // reaches.
    table.Unset(names[0]);
    EXPECT_EQ(table.Lookup(names[16]), held[16]) << "a deleted home slot does not end a lookup";
}

TEST_F(MemberTable, ATableTheHostCannotGrowKeepsItsSlotsAndRefusesTheStore)
{
    VurNativeHash table(32);
    const auto names = NamesAt(20, 32, 18);
    for (int k = 0; k < 17; ++k)
        table.Set(names[k], Held(k));
    VurInteger* refused = Held(17);
    // Refusing new memory is not enough, since the pool may still have free blocks of its own. The
    // loop takes them until Allocate returns null, and only then is growth bound to fail.
    host.allocationsLeft = 0;
    std::vector<void*> filler;
    while (void* block = gpNonGCPoolManager->Allocate(256))
        filler.push_back(block);
    EXPECT_FALSE(table.Set(names[17], refused));
    host.allocationsLeft = -1;
    for (void* block : filler)
        gpNonGCPoolManager->Deallocate(block, 256);
    // A refused store leaves no trace: the capacity, the seventeen members and the reference count
    // of the refused value are as before.
    EXPECT_EQ(table.Capacity(), 32);
    EXPECT_EQ(table.Lookup(names[17]), nullptr);
    EXPECT_EQ(refused->getRefCount(), 1u);
    for (int k = 0; k < 17; ++k)
        EXPECT_EQ(table.Lookup(names[k]), held[k]) << k;
    // With memory back the same store succeeds.
    EXPECT_TRUE(table.Set(names[17], refused));
    EXPECT_EQ(table.Capacity(), 64);
}

// A table made on its own comes from the plain pool like the player's other
// blocks, and a pool without memory makes none.
TEST_F(MemberTable, ATableMadeOnItsOwnComesFromThePlainPoolOrIsNotMade)
{
    const int before = gpNonGCPoolManager->GetLiveAllocationCount();
    auto* table = new VurNativeHash(8);
    ASSERT_NE(table, nullptr);
    EXPECT_GT(gpNonGCPoolManager->GetLiveAllocationCount(), before);
    delete table;
    // Equal counts mean that deleting the table gave back the blocks it had taken, not just the
    // table object.
    EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), before);

    host.allocationsLeft = 0;
    std::vector<void*> filler;
    // The pool is drained in blocks of the table's own size, so it is the allocation of the table
    // object that fails.
    while (void* block = gpNonGCPoolManager->Allocate(sizeof(VurNativeHash)))
        filler.push_back(block);
    // A new expression gives null and skips the constructor only if its allocation function is
    // declared not to throw, so the class's operator new has to stay that way.
    EXPECT_EQ(new VurNativeHash(8), nullptr);
    host.allocationsLeft = -1;
    for (void* block : filler)
        gpNonGCPoolManager->Deallocate(block, sizeof(VurNativeHash));
}

TEST_F(MemberTable, IterationFollowsSlotOrderAndReferencesComeLinksFirst)
{
    VurNativeHash table(32);
    const auto late = NamesAt(25, 32, 1);
    const auto early = NamesAt(3, 32, 1);
    // The name for slot 25 is stored before the one for slot 3, so finding the latter first proves
    // slot order, not storing order.
    table.Set(late[0], Held(1));
    table.Set(early[0], Held(2));
    table.Set("prototype", Held(3));
    table.Set("__proto__", Held(4));
    VurHashItem* item = table.GetFirstItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->key.EqualNoCase(early[0]));
    item = table.GetNextItem(item);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->key.EqualNoCase(late[0]));
    EXPECT_EQ(table.GetNextItem(item), nullptr);

    // The callback captures nothing, so the list it fills is static. It is cleared because it
    // would keep its entries if the test ran twice in one process.
    static std::vector<std::string> reported;
    reported.clear();
    VurValue::sReferenceRegistrationCb = [](VurValue*, VurValue*&, const char* name, int kind) {
        reported.push_back(std::string(name) + ":" + std::to_string(kind));
    };
    table.RegisterReferences(nullptr);
    VurValue::sReferenceRegistrationCb = nullptr;
    const std::vector<std::string> expected = {"__proto__:0", "prototype:0", std::string(early[0].c_str()) + ":0",
                                               std::string(late[0].c_str()) + ":0"};
    EXPECT_EQ(reported, expected);

    // Links and slots are both given up, which brings the four values back to the fixture's single
    // reference. The store at the end therefore has to make new slots.
    table.DestroyGCPointers();
    EXPECT_FALSE(table.HasSlots());
    for (VurInteger* value : held)
        EXPECT_EQ(value->getRefCount(), 1u);
    EXPECT_TRUE(table.Set("again", Held(5))) << "the table stays usable";
}

TEST_F(MemberTable, HandlerMembersOfPlainObjectsKeepTheEventBits)
{
    VurNativeHash table(8);
    table.UpdateObjectMethods(nullptr, "onPress", false);
    table.UpdateObjectMethods(nullptr, "onMouseWheel", false);
    table.UpdateObjectMethods(nullptr, "onpress", false); // exact case only
    table.UpdateObjectMethods(nullptr, "onSetFocus", false);
    // Four calls set two bits: "onpress" has the wrong case, and "onSetFocus" adds none. The next
    // call, with true, takes the bit away again, which shows that 0x400 belongs to onPress and
    // 0x80000 to onMouseWheel.
    EXPECT_EQ(table.EventFlags(), 0x400u | 0x80000u);
    table.UpdateObjectMethods(nullptr, "onPress", true);
    EXPECT_EQ(table.EventFlags(), 0x80000u);
    table.ClearData();
    EXPECT_EQ(table.EventFlags(), 0u);
}

} // namespace
