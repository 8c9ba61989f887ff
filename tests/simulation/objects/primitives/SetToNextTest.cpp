// The iterator primitive over objects, persons, parts of a group, the
// neighbours of an object, houses, careers and foods, with and without a
// lot limit.
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/primitives/SetToNextObjectSearch.h"
#include "tests/simulation/objects/WalkFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace walktest;

// Runs opcode 31 on a current id and checks which id replaces it. The target is both where the
// current id is read and where the next one is written, so running the same block again carries a
// walk forward; Walk does this until the answer is false. Objects come from the registry, while
// houses, lots, careers, records, households and inventories come from the fixture's walk, which
// each test fills first. How a walk ends depends on the kind and the limit: some keep the last id,
// some write 0, and some wrap around and never answer false.
const char* kFoodTables = R"({"tables": [
    {"name": "FoodResult", "named": false, "rowSize": 120,
     "fields": [{"name": "id", "type": "i16", "offset": 0}],
     "rows": [{"id": 3}, {"id": 5}, {"id": 8}]}]})";

constexpr short kOpcode = 31;

// Kind and flags in byte 4; the target is the frame's stack-object id
// unless a target operand is given; byte 8 the lot limit.
XPrimParam Next(int kind, int lotLimit = 0, int flags = 0)
{
    // The kind sits in the low bits of byte 4 and the flags above it: Next(3, 0, 0x40) puts 0x43
    // there. Flag 0x80 names a target operand, with its scope in byte 5 and its index in bytes 6
    // and 7.
    return Bytes({0, 0, 0, 0, kind | flags, 0, 0, 0, lotLimit});
}

class SetToNext : public Town
{
protected:
    SetToNext() : Town("", kFoodTables) {}

    // Calls until the primitive answers false; the ids written on true.
    std::vector<short> Walk(const XPrimParam& block, short from)
    {
        frame->stackObject = from;
        std::vector<short> seen;
        int answer = 0;
        // The limit of 64 stops a kind that wraps around from looping forever. The loop then ends
        // with the answer still true, and the check below it fails.
        while ((answer = Run(kOpcode, block)) == TreeTav::kPrimTrue && seen.size() < 64)
            seen.push_back(frame->stackObject);
        EXPECT_EQ(answer, TreeTav::kPrimFalse);
        return seen;
    }
};

TEST_F(SetToNext, EveryObjectOnceThenFalseKeepingTheLast)
{
    Add(regtest::kVase, 2, 2);
    cXObject* person = Add(regtest::kVisitor, 3, 3);
    cXObject* clock = Add(regtest::kClock);
    // The expected order is the registry's own, and it includes the fixture's object me.
    const std::vector<short> all = [&] {
        std::vector<short> ids;
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            ids.push_back(at->GetID());
        return ids;
    }();
    EXPECT_EQ(Walk(Next(0), 0), all);
    // The run that answers false writes nothing, so the target still holds the last object.
    // Lot-limited walks differ: they end on 0.
    EXPECT_EQ(frame->stackObject, all.back());

    // Non-persons skip the person; objects in the world skip the clock.
    std::vector<short> things = all;
    // Filtering the full list, not writing out ids, also checks that the kinds keep the registry's
    // order.
    std::erase(things, person->GetID());
    EXPECT_EQ(Walk(Next(2), 0), things);
    std::vector<short> placed = all;
    std::erase(placed, clock->GetID());
    EXPECT_EQ(Walk(Next(13), 0), placed);
    // A current id that names no object ends the walk.
    frame->stackObject = 300;
    EXPECT_EQ(Run(kOpcode, Next(0)), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->stackObject, 300);
}

TEST_F(SetToNext, HousesWrapAroundAndUnknownHouseEnds)
{
    walk.houses = {4, 7, 9};
    frame->stackObject = 0;
    std::vector<short> seen;
    // Counted runs instead of Walk, since this kind has no end: after 9 comes 4 again, and a tree
    // has to stop by itself.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(Run(kOpcode, Next(11)), TreeTav::kPrimTrue);
        seen.push_back(frame->stackObject);
    }
    EXPECT_EQ(seen, (std::vector<short>{4, 7, 9, 4, 7, 9}));
    // 5 is not in the list, so the answer is false and the target stays; 0 above is the id that
    // starts from the first house.
    frame->stackObject = 5;
    EXPECT_EQ(Run(kOpcode, Next(11)), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->stackObject, 5);
}

TEST_F(SetToNext, FoodsStartFromMinusOne)
{
    EXPECT_EQ(Walk(Next(14), -1), (std::vector<short>{3, 5, 8}));
    EXPECT_EQ(frame->stackObject, 8);
    // 0 is not a food id: nothing follows it.
    EXPECT_TRUE(Walk(Next(14), 0).empty());
}

TEST_F(SetToNext, NeighboursLookEastSouthWestNorth)
{
    cXObject* east = Add(regtest::kVase, 6, 5);
    cXObject* south = Add(regtest::kVase, 5, 6);
    cXObject* west = Add(regtest::kVase, 4, 5);
    cXObject* north = Add(regtest::kVase, 5, 4);
    Add(regtest::kVase, 6, 6); // diagonal: never a neighbour
    // The centre comes from the local named by byte 6, here local 2. The stack object holds the
    // neighbour found last, so the two must be kept apart.
    frame->locals[2] = me->GetID();
    const XPrimParam block = Bytes({0, 0, 0, 0, 9, 0, 2});
    EXPECT_EQ(Walk(block, 0), (std::vector<short>{east->GetID(), south->GetID(), west->GetID(), north->GetID()}));
    EXPECT_EQ(frame->stackObject, north->GetID());

    // An empty side is passed over; a bad local and a missing centre fail.
    Stand(south, 9, 9);
    // With the south vase moved away, the search from the east one passes the empty south side and
    // goes on with west and north.
    EXPECT_EQ(Walk(block, east->GetID()), (std::vector<short>{west->GetID(), north->GetID()}));
    // Local 4 lies outside the frame, error 8. Below, local 2 exists but its 300 names no object,
    // error 10.
    EXPECT_EQ(Run(kOpcode, Bytes({0, 0, 0, 0, 9, 0, 4})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 8);
    frame->locals[2] = 300;
    EXPECT_EQ(Run(kOpcode, block), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 10);
}

TEST_F(SetToNext, PartsOfAGroupAndASingleTileObject)
{
    const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(regtest::kBedMaster), nullptr);
    auto* group = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    ASSERT_NE(group, nullptr);
    std::vector<short> parts;
    for (cXMTObject* at = group->GetFirstMultiTileObject(); at; at = at->GetNextMultiTileObject())
        parts.push_back(at->GetID());
    ASSERT_GT(parts.size(), 1u);
    // From the last part the walk wraps to the first, and the next run goes on to the second.
    frame->stackObject = parts.back();
    ASSERT_EQ(Run(kOpcode, Next(3)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, parts.front());
    ASSERT_EQ(Run(kOpcode, Next(3)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, parts[1]);

    // An object without further parts is its own next part and answers true, so a tree looping
    // over parts has to compare with where it began.
    frame->stackObject = me->GetID();
    EXPECT_EQ(Run(kOpcode, Next(3)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, me->GetID());
    frame->stackObject = 300;
    // An unknown id sets the target to 0 here, while kind 0 leaves it as it was.
    EXPECT_EQ(Run(kOpcode, Next(3)), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->stackObject, 0);
}

// A two-part group of which only the first part is an interaction lead.
class SetToNextPair : public Town
{
protected:
    SetToNextPair()
        : Town(R"(,
        {"name": "pair", "definitions": [
            {"id": 1, "guid": 12288, "group": 30, "subIndex": -1},
            {"id": 2, "guid": 12289, "group": 30, "subIndex": [0, 0], "leadValue": -1},
            {"id": 3, "guid": 12290, "group": 30, "subIndex": [1, 0]}]})")
    {
    }
};

TEST_F(SetToNextPair, SkippingNonLeadsStopsBackAtTheStart)
{
    const short id = registry.MakeNewOutOfWorldObject(catalog.Guid(12288), nullptr);
    auto* group = dynamic_cast<cXMTObject*>(registry.GetXObjectFromID(id));
    ASSERT_NE(group, nullptr);
    const short lead = registry.GetObjectByGUID(12289)->GetID();
    const short other = registry.GetObjectByGUID(12290)->GetID();
    // The cases below rest on this split: just one of the two parts may count as a lead.
    ASSERT_TRUE(registry.GetXObjectFromID(lead)->IsInteractionTile(false));
    ASSERT_FALSE(registry.GetXObjectFromID(other)->IsInteractionTile(false));
    const struct
    {
        const char* name;
        short from;
        int flags;
        int answer;
        short target;
    } cases[] = {
        {"the one lead, leads only", lead, 0x40, TreeTav::kPrimFalse, lead},
        {"the other part, leads only", other, 0x40, TreeTav::kPrimTrue, lead},
        {"the one lead, any part", lead, 0, TreeTav::kPrimTrue, other},
    };
    for (const auto& c : cases)
    {
        // Set anew for each case, because the run before may have written another part here.
        frame->stackObject = c.from;
        EXPECT_EQ(Run(kOpcode, Next(3, 0, c.flags)), c.answer) << c.name;
        EXPECT_EQ(frame->stackObject, c.target) << c.name;
    }
}

TEST_F(SetToNext, LotLimitedPersonsThenZero)
{
    // Lot 1 west of x = 8, lot 2 east of it; the lamp stands on lot 1.
    walk.lotAt = [](const EVec3& p) { return p.x < 8.0f ? 1 : 2; };
    cXObject* vase = Add(regtest::kVase, 2, 2);
    cXObject* first = Add(regtest::kVisitor, 3, 3);
    cXObject* away = Add(regtest::kVisitor, 12, 12);
    cXObject* second = Add(regtest::kVisitor, 4, 4);
    // The lists hold vase, first, me and second in that order. The vase and me are no persons, so
    // the walk gives first, then second; away is listed on lot 2 and never shows up.
    walk.lots[1] = {{vase, first}, {me, second}};
    walk.lots[2] = {{away}};
    frame->stackObject = 0;
    ASSERT_EQ(Run(kOpcode, Next(1, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, first->GetID());
    ASSERT_EQ(Run(kOpcode, Next(1, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, second->GetID());
    EXPECT_EQ(Run(kOpcode, Next(1, 1)), TreeTav::kPrimFalse);
    // A walk that runs out on a lot writes 0, so another run with the same block would start over.
    EXPECT_EQ(frame->stackObject, 0);

    // Careers find nothing on a lot, and the target becomes 0.
    frame->stackObject = 5;
    EXPECT_EQ(Run(kOpcode, Next(10, 1)), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->stackObject, 0);
    // No lot under the object: false, the target unchanged.
    walk.lotAt = nullptr;
    // Without a lot the search does not begin, and the 5 stays. Compare the careers above, where
    // the lot was found but held nothing and the target became 0.
    frame->stackObject = 5;
    EXPECT_EQ(Run(kOpcode, Next(0, 1)), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->stackObject, 5);
    // The home lot is a person's only.
    EXPECT_EQ(Run(kOpcode, Next(0, 2)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 28);
}

// Resuming where the last search stopped gives what a search from the
// start of the lists gives, also after the lists changed under it.
TEST_F(SetToNext, LotWalkResumesInTheSameOrder)
{
    walk.lotAt = [](const EVec3&) { return 1; };
    std::vector<cXObject*> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(Add(regtest::kVase, 1 + i, 9));
    // The empty middle list must not end the walk, and objects[2] is left out, so it must not
    // appear.
    walk.lots[1] = {{objects[3], objects[1]}, {}, {objects[5], objects[0], objects[4]}};
    const std::vector<short> expected = {objects[3]->GetID(), objects[1]->GetID(), objects[5]->GetID(),
                                         objects[0]->GetID(), objects[4]->GetID()};
    EXPECT_EQ(Walk(Next(0, 1), 0), expected);
    EXPECT_EQ(frame->stackObject, 0);

    frame->stackObject = 0;
    ASSERT_EQ(Run(kOpcode, Next(0, 1)), TreeTav::kPrimTrue);
    ASSERT_EQ(Run(kOpcode, Next(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, objects[1]->GetID());
    // objects[1] moves to the last list: the walk goes on from there.
    walk.lots[1] = {{objects[3]}, {}, {objects[5], objects[0], objects[4], objects[1], objects[2]}};
    // The current object is looked up in the lists as they are now: objects[1] is followed by
    // objects[2] at the end of the last list. Going by its old place, at the end of the first
    // list, would give objects[5].
    ASSERT_EQ(Run(kOpcode, Next(0, 1)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, objects[2]->GetID());
    EXPECT_EQ(Run(kOpcode, Next(0, 1)), TreeTav::kPrimFalse);
}

TEST_F(SetToNext, SpawnedPersonsOfTheSelectedHousehold)
{
    cXObject* mine = Add(regtest::kVisitor, 2, 2);
    cXObject* stranger = Add(regtest::kVisitor, 3, 3);
    cXObject* sibling = Add(regtest::kVisitor, 4, 4);
    // Kind 16 compares each person's household with that of the selected person, 6 here, so
    // stranger with 2 is left out. Kind 15 ignores households and gives all three.
    walk.familyOf = {{mine, 6}, {stranger, 2}, {sibling, 6}};
    world.selected = mine;
    EXPECT_EQ(Walk(Next(16), 0), (std::vector<short>{mine->GetID(), sibling->GetID()}));
    EXPECT_EQ(frame->stackObject, 0);
    EXPECT_EQ(Walk(Next(15), 0), (std::vector<short>{mine->GetID(), stranger->GetID(), sibling->GetID()}));
}

TEST_F(SetToNext, CareersFromTheFirstWhenTheCurrentIsUnknown)
{
    // Without career data the walk ends at once, with no error.
    EXPECT_TRUE(Walk(Next(10), 0).empty());
    walk.careerData = true;
    walk.careers = {2, 5, 11};
    // 0 is not among the careers, so the search starts from the first, where an unknown house ends
    // the walk. After 11 it ends and does not wrap.
    EXPECT_EQ(Walk(Next(10), 0), (std::vector<short>{2, 5, 11}));
    EXPECT_EQ(frame->stackObject, 11);
}

TEST_F(SetToNext, InventoryItemsOfTheStackObject)
{
    using Lookup = TreeWalkServices::InventoryLookup;
    me->SetTemp(1, 0x0102);
    me->SetTemp(2, 0x0304);
    const XPrimParam fridge = Next(12, 0, 0x40);
    struct Case
    {
        const char* name;
        Lookup lookup;
        short stackObject;
        int answer;
        short error;
    };
    const Case cases[] = {
        {"NoStackObject", Lookup::kFound, 0, TreeTav::kPrimError, 21},
        {"NoHousehold", Lookup::kNoHousehold, 1, TreeTav::kPrimFalse, 0},
        {"NoRecord", Lookup::kNoRecord, 1, TreeTav::kPrimError, 56},
        {"NoInventory", Lookup::kNoInventory, 1, TreeTav::kPrimError, 77},
    };
    for (const Case& c : cases)
    {
        walk.inventoryLookup = c.lookup;
        frame->stackObject = c.stackObject;
        // The error outlives a run: without this the 21 of the first case would still be there in
        // the second, which expects 0.
        me->ClearError();
        EXPECT_EQ(Run(kOpcode, fridge), c.answer) << c.name;
        EXPECT_EQ(me->GetError(), c.error) << c.name;
    }
    // The item index is the target, the GUID temp 2 high and temp 1 low.
    walk.inventoryLookup = Lookup::kFound;
    walk.items = {2, 6};
    frame->SetNbLocals(4);
    frame->locals[0] = -1;
    // The stack object says whose inventory is searched, so the item index needs a place of its
    // own. Flag 0x80 sends it to local 0, given by scope 25 and index 0; left at the stack object,
    // the first index found would replace the owner.
    const XPrimParam intoLocal = Bytes({0, 0, 0, 0, 12 | 0x40 | 0x80, 25, 0, 0});
    frame->stackObject = me->GetID();
    ASSERT_EQ(Run(kOpcode, intoLocal), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->locals[0], 2);
    EXPECT_EQ(walk.lastSelection, 2);
    // Temp 2 holds 0x0304 and temp 1 holds 0x0102, which join to 0x03040102.
    EXPECT_EQ(walk.lastItemGuid, 0x03040102u);
    ASSERT_EQ(Run(kOpcode, intoLocal), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->locals[0], 6);
    EXPECT_EQ(Run(kOpcode, intoLocal), TreeTav::kPrimFalse);
    EXPECT_EQ(frame->locals[0], 6);
}

TEST_F(SetToNext, ObjectsSharingATileInATurn)
{
    // A vase in the lamp's slot shares the lamp's tile.
    cXObject* vase = Add(regtest::kVase);
    // Both objects must be on the tile at the start; the walk then goes from me to the vase and
    // back to me, always answering true.
    ASSERT_TRUE(vase->Place(me->GetLocation(), 1, me, 0));
    frame->stackObject = me->GetID();
    ASSERT_EQ(Run(kOpcode, Next(8)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, vase->GetID());
    ASSERT_EQ(Run(kOpcode, Next(8)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, me->GetID());
    // Alone on its tile an object finds itself after a full turn.
    cXObject* alone = Add(regtest::kVase, 12, 12);
    frame->stackObject = alone->GetID();
    ASSERT_EQ(Run(kOpcode, Next(8)), TreeTav::kPrimTrue);
    EXPECT_EQ(frame->stackObject, alone->GetID());
    // 0 is a plain false, but an id that names no object is an error for this kind, where kinds 0
    // and 3 answer false.
    frame->stackObject = 0;
    EXPECT_EQ(Run(kOpcode, Next(8)), TreeTav::kPrimFalse);
    frame->stackObject = 300;
    EXPECT_EQ(Run(kOpcode, Next(8)), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 51);
}

TEST_F(SetToNext, TownPersonsOnALotAndOfAKind)
{
    walk.lotAt = [](const EVec3& p) { return p.x < 8.0f ? 1 : 2; };
    // The lot's lists name no objects, yet record 6 is found on lot 1 below: for records the lot
    // follows from where the person stands, not from these lists.
    walk.lots[1] = {{}};
    cXObject* here = Add(regtest::kVisitor, 2, 2);
    cXObject* there = Add(regtest::kVisitor, 12, 2);
    walk.records = {{3, there}, {4, nullptr}, {6, here}};
    walk.recordKinds = {{3, catalog.Guid(regtest::kVisitor)}, {6, catalog.Guid(regtest::kVase)}};
    // The ids are those of the records, not of objects, and record 4 is given although it has no
    // object.
    EXPECT_EQ(Walk(Next(5), 0), (std::vector<short>{3, 4, 6}));
    // Record 3 stands at x = 12 on lot 2, and record 4 has no object that could stand anywhere,
    // which leaves 6.
    EXPECT_EQ(Walk(Next(5, 1), 0), (std::vector<short>{6}));
    // Kind 7 compares the record's kind with bytes 0-3.
    XPrimParam visitors = Next(7);
    WriteU32BE(visitors.bytes, regtest::kVisitor);
    EXPECT_EQ(Walk(visitors, 0), (std::vector<short>{3}));
    visitors.bytes[8] = 1;
    // The kind and the lot must both match. Record 3 has the right kind but is on lot 2, and
    // record 6 is on lot 1 but of the vase's kind.
    EXPECT_TRUE(Walk(visitors, 0).empty());
}

TEST_F(SetToNext, KindsPastSixteenAreRefused)
{
    for (int kind = 17; kind <= 31; ++kind)
    {
        frame->stackObject = 0;
        EXPECT_EQ(Run(kOpcode, Next(kind)), TreeTav::kPrimError) << kind;
        EXPECT_EQ(me->GetError(), 30) << kind;
        EXPECT_EQ(frame->stackObject, 0);
        // Cleared so that each kind has to raise its own 30 and cannot pass on the one before.
        me->ClearError();
    }
}

TEST_F(SetToNext, TargetOperandMustBeWritable)
{
    // Temp 3 as the target; a literal has no storage.
    me->SetTemp(3, 0);
    // Kind 0 with flag 0x80: scope 8 and index 3 name temp 3, whose 0 starts the walk at the
    // registry's first object.
    ASSERT_EQ(Run(kOpcode, Bytes({0, 0, 0, 0, 0x80, 8, 0, 3})), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(3), registry.GetFirstXObject()->GetID());
    // The same block with scope 7. A literal 3 could be read as a current id, but the next id
    // could not be written to it, so the run is refused.
    EXPECT_EQ(Run(kOpcode, Bytes({0, 0, 0, 0, 0x80, 7, 0, 3})), TreeTav::kPrimError);
    EXPECT_EQ(me->GetError(), 19);
}

} // namespace
