// The generic call: its table of 107 sub-operations with the fixed answers,
// and the sub-operations that change households, records, tiles, walls and
// the game's switches, against a town and a game shell that record.
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/services/GenericCallServices.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace
{

using namespace primtest;

// Runs primitive 1 with a sub-operation number as its operand word and checks the answer, the
// error left on the caller, its temps and what the services were told. Arguments go in through the
// caller's temps and results come back there, so a test fills the temps, calls, then reads them.
// RecordTown holds the person data, Households keeps family lists and logs calls, and Shell adds
// guests, events and display state. The GenericCall fixture installs the first two as the global
// services, and GameShellCalls puts Shell in place of Households.
constexpr short kGeneric = 1;

// Person data of fake records, kept by the town.
class RecordTown : public Town
{
public:
    // The first use of a record makes its row with all 109 entries at zero. The pointer leads into
    // the map and stays valid when other records are added, since map nodes do not move.
    short* GetRecordPersonData(Neighbor* record) override { return record ? data[record].data() : nullptr; }
    bool SetRecordPersonData(Neighbor* record, int index, short value) override
    {
        // Indices run from 0 to 108. A bad one is refused before the map is touched, so no row is
        // made for it.
        if (!record || index < 0 || index >= 109)
            return false;
        data[record][static_cast<std::size_t>(index)] = value;
        return true;
    }
    std::map<Neighbor*, std::array<short, 109>> data;
};

// Households by id, and what the person records were told.
class Households : public GenericCallServices
{
public:
    explicit Households(RecordTown& town) : mTown(town) {}

    int GetSelectedFamilyID() override { return selected; }
    bool FamilyExists(int id) override { return families.count(id) != 0; }
    // Indexing makes an empty entry for an unknown id: the count is 0, and FamilyExists answers
    // true for that id afterwards.
    int CountFamilyMembers(int id) override { return static_cast<int>(families[id].size()); }
    bool MakeNewFreePlayFamily(int id) override
    {
        // The bare index is the creation: it inserts an empty member list, or leaves an existing
        // one as it is.
        families[id];
        created.push_back(id);
        return true;
    }
    int AddToFamily(Neighbor* record, int id) override
    {
        // Zero means success here and 1 a refusal. The refusal comes before any write, so the
        // lists and entry 40 stay as they were.
        if (id == refusedFamily)
            return 1;
        // Adding does not take the record out of an earlier household; that is left to
        // RemoveFromFamily. Entry 40 mirrors the id of the household joined.
        families[id].push_back(record);
        mTown.SetRecordPersonData(record, 40, static_cast<short>(id));
        return 0;
    }
    int RemoveFromFamily(Neighbor* record, bool) override
    {
        // The record leaves every household, whichever it was in, and entry 40 goes to 0. A move
        // must therefore remove first and add second, as the other order would wipe out the add.
        for (auto& [id, members] : families)
            members.erase(std::remove(members.begin(), members.end(), record), members.end());
        mTown.SetRecordPersonData(record, 40, 0);
        return 0;
    }
    int GetNumModifiableFamilies() override { return modifiable; }
    void AddSkillPoints(Neighbor* record, int skill, float points, bool first, bool second) override
    {
        skills.push_back({record, skill, points, first, second});
    }
    cXObject* GetRecordPerson(Neighbor*) override { return recordPerson; }
    int GetTavType(cXObject*) override { return tavType; }
    void CopyUserLastName(Neighbor* from, Neighbor* to, cXObject* who) override
    {
        nameCopies.push_back({from, to, who});
    }
    void ResetPregnancyLook(cXObject* who) override { lookResets.push_back(who); }
    void SetBabyBiologicalFatherGuid(Neighbor* record, unsigned int guid) override { fathers[record] = guid; }
    // Answers true for any object, so the held set alone decides which commodities exist.
    bool HasCommodityManager(cXObject*) override { return true; }
    bool HasCommodity(cXObject*, int id) override { return held.count(id) != 0; }
    void UpdateCommodity(cXObject*, int id, float value, bool) override { updated[id] = value; }
    bool GetMainExitPoint(int, EVec3& out) override
    {
        // Without a linked exit, out is left untouched.
        if (!exitLinked)
            return false;
        out = exit;
        return true;
    }
    bool IsValidLot(int lot) override { return lot > 0; }
    // A load counts as in progress from the first logged start on. Nothing here empties the list,
    // so it stays in progress for the rest of the test.
    bool LoadInProgress() override { return !loadStarts.empty(); }
    bool IsIrisTransitionInComplete() override { return irisDone; }

    struct Skill
    {
        Neighbor* record;
        int skill;
        float points;
        bool first;
        bool second;
    };
    struct NameCopy
    {
        Neighbor* from;
        Neighbor* to;
        cXObject* person;
        // Compares the three pointers, so a copy matches only for the very same records and
        // person, and EXPECT_EQ can compare whole vectors.
        bool operator==(const NameCopy&) const = default;
    };
    int selected = 1;
    // No test adds to household -1, so by default no add is refused.
    int refusedFamily = -1;
    cXObject* recordPerson = nullptr;
    int tavType = 0;
    std::vector<NameCopy> nameCopies;
    std::vector<cXObject*> lookResets;
    std::map<Neighbor*, unsigned int> fathers;
    int modifiable = 10;
    std::map<int, std::vector<Neighbor*>> families;
    std::vector<int> created;
    std::vector<Skill> skills;
    std::set<int> held;
    std::map<int, float> updated;
    bool exitLinked = false;
    EVec3 exit;
    bool irisDone = false;

private:
    RecordTown& mTown;
};

class GenericCall : public Primitives
{
protected:
    GenericCall()
    {
        // Runs after the base fixture is built, so these services replace the town that the
        // destructor later puts back.
        SetObjectTownServices(&records);
        SetGenericCallServices(&households);
    }
    ~GenericCall() override
    {
        // The destructor body runs before the members are destroyed, so both globals are turned
        // away from households and records while those still exist.
        SetGenericCallServices(nullptr);
        SetObjectTownServices(&town);
    }
    int Call(short operation, cXObject* who = nullptr) { return Run(who ? who : me, kGeneric, Words({operation})); }
    // Fills from temp 0 upward and leaves the temps past the end of the list at their old values.
    void Temps(cXObject* who, std::initializer_list<short> values)
    {
        int i = 0;
        for (short v : values)
            who->SetTemp(i++, v);
    }
    std::vector<short> TempsOf(cXObject* who)
    {
        std::vector<short> out;
        for (int i = 0; i < cXObject::kTempCount; ++i)
            out.push_back(who->GetTemp(i));
        return out;
    }
    // Looks at me only, so tests that run the primitive on a person check that person's error by
    // hand. It clears the error and the assert flag afterwards, which lets one test check several
    // failures in a row.
    void ExpectError(int result, short code)
    {
        EXPECT_EQ(result, TreeTav::kPrimError);
        EXPECT_EQ(me->GetError(), code);
        EXPECT_TRUE(g_bTreeAssert);
        me->SetError(0);
        g_bTreeAssert = false;
    }
    short Datum(Neighbor* record, int index) { return records.data[record][static_cast<std::size_t>(index)]; }

    // Declared before households, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    RecordTown records;
    Households households{records};
};

// Every sub-operation number of the table, with what it answers on an object
// that is no person and has no stack object.

TEST_F(GenericCall, NumbersOutsideTheTableAreUnknown)
{
    // The table runs from 0 to 106. These are the numbers just outside it and the two ends of the
    // short range.
    for (short operation : {short{-1}, short{107}, short{-32768}, short{0x7FFF}})
    {
        SCOPED_TRACE(operation);
        ExpectError(Call(operation), 42);
    }
    // The last entry is a sub-operation of its own: it asks for a stack object.
    ExpectError(Call(106), 21);
    Target(Add(kPlate));
    EXPECT_EQ(Call(106), TreeTav::kPrimFalse);
}

TEST_F(GenericCall, EntriesWithoutAHandlerAnswerFixedResults)
{
    struct Case
    {
        short operation;
        int result;
        short error;
    };
    const Case cases[] = {
        {22, 1, 0},   {46, 1, 0},   {47, 1, 0},   {49, 1, 0},    {80, 1, 0},   {89, 1, 0},   {44, 1, 0},
        {50, 1, 0},   {59, 1, 0},   {60, 1, 0},   {62, 1, 0},    {63, 1, 0},   {66, 1, 0},   {95, 1, 0},
        {54, 0, 0},   {56, 0, 0},   {29, -1, 42}, {30, -1, 42},  {32, -1, 42}, {35, -1, 42}, {48, -1, 42},
        {91, -1, 42}, {93, -1, 42}, {94, -1, 42}, {39, -1, 123},
    };
    // Eight different non-zero values, so a write to any temp by one of these entries would show.
    Temps(me, {1, 2, 3, 4, 5, 6, 7, 8});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operation);
        const int result = Call(c.operation);
        // ExpectError also clears the error, so the next row starts without one.
        if (c.error)
            ExpectError(result, c.error);
        else
            EXPECT_EQ(result, c.result);
        EXPECT_EQ(TempsOf(me), (std::vector<short>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(GenericCall, WallStyleAnswersTrueEvenAfterItsError)
{
    // ID 999 names no object, which raises error 51. ExpectError does not fit here because it
    // expects an error answer, and this operation still answers true.
    Temps(me, {me->GetID(), 999, 3});
    EXPECT_EQ(Call(28), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetError(), 51);
    me->SetError(0);
    g_bTreeAssert = false;
}

// Households and records.

TEST_F(GenericCall, AddToFamilyJoinsTheSelectedOrANamedHousehold)
{
    Neighbor* joining = FakeRecord(1);
    records.records[31] = joining;
    // For this operation the stack object holds a record's number, the key into records.records,
    // and not the ID of an object in the world.
    frame->stackObject = 31;
    records.SetRecordPersonData(joining, 40, 0);
    // The 99 is a marker: the expected value is 0, so without it an entry that was never written
    // would look right.
    records.SetRecordPersonData(joining, 45, 99);

    // Temp 1 names the household, and 0 stands for the selected one, here 1.
    Temps(me, {0, 0});
    EXPECT_EQ(Call(4), TreeTav::kPrimTrue);
    EXPECT_EQ(households.families[1], (std::vector<Neighbor*>{joining}));
    // The household before the move, 0 for none, is kept in entry 45.
    EXPECT_EQ(Datum(joining, 45), 0);

    // Household 7 does not exist yet, so it is created before the record moves in. Household 1
    // must end up empty, and entry 45 must hold the 1 that was left.
    Temps(me, {0, 7});
    EXPECT_EQ(Call(4), TreeTav::kPrimTrue);
    EXPECT_EQ(households.created, (std::vector<int>{7}));
    EXPECT_TRUE(households.families[1].empty());
    EXPECT_EQ(households.families[7], (std::vector<Neighbor*>{joining}));
    EXPECT_EQ(Datum(joining, 40), 7);
    EXPECT_EQ(Datum(joining, 45), 1);

    // No record is stored under 32, which gives error 56.
    frame->stackObject = 32;
    ExpectError(Call(4), 56);
}

// The joining record takes the last name of temp 0's record only when its
// live person is of type 4.
TEST_F(GenericCall, AddToFamilyPassesTheLastNameOnToATypeFourPerson)
{
    Neighbor* joining = FakeRecord(1);
    Neighbor* source = FakeRecord(2);
    records.records[31] = joining;
    records.records[32] = source;
    frame->stackObject = 31;
    cXObject* live = AddPerson();
    struct Case
    {
        const char* what;
        short nameFrom;
        cXObject* person;
        int tavType;
        bool copied;
    };
    // Each later row changes one condition of the first: the type, the name source (33 has no
    // record) or the live person. The join itself succeeds in all four.
    const Case cases[] = {
        {"type 4 with a name source", 32, live, 4, true},
        {"another type", 32, live, 3, false},
        {"no record to take the name from", 33, live, 4, false},
        {"no live person", 32, nullptr, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Logs, households and entry 40 are reset so that each row starts with a record that lives
        // nowhere.
        households.nameCopies.clear();
        households.families.clear();
        records.SetRecordPersonData(joining, 40, 0);
        households.recordPerson = c.person;
        households.tavType = c.tavType;
        Temps(me, {c.nameFrom, 0});
        EXPECT_EQ(Call(4), TreeTav::kPrimTrue);
        const std::vector<Households::NameCopy> expected =
            c.copied ? std::vector<Households::NameCopy>{{source, joining, live}} : std::vector<Households::NameCopy>{};
        EXPECT_EQ(households.nameCopies, expected);
    }
}

TEST_F(GenericCall, AFailedAddLeavesTheRecordInItsOldHousehold)
{
    Neighbor* joining = FakeRecord(1);
    records.records[31] = joining;
    frame->stackObject = 31;
    // Called on the fake directly, which also sets entry 40 to 3, so the record starts as a full
    // member of household 3.
    households.AddToFamily(joining, 3);
    households.refusedFamily = 7;
    records.SetRecordPersonData(joining, 45, 99);
    Temps(me, {0, 7});
    // A refused add answers false and raises no error. The record must be listed in household 3 at
    // the end, and the marker 99 shows that entry 45 changes only for a move that worked.
    EXPECT_EQ(Call(4), TreeTav::kPrimFalse);
    EXPECT_EQ(households.families[3], (std::vector<Neighbor*>{joining}));
    EXPECT_EQ(Datum(joining, 40), 3);
    EXPECT_EQ(Datum(joining, 45), 99);
}

TEST_F(GenericCall, NewPlayerFamilyTakesTheFirstEmptyOrFreeId)
{
    Neighbor* founder = FakeRecord(2);
    records.records[40] = founder;
    // Household 1 has a member, 2 exists without any and 3 has a member, so 2 is the lowest id to
    // take and nothing is created. Its number comes back in temp 1.
    households.families[1] = {FakeRecord(5)};
    households.families[2] = {};
    households.families[3] = {FakeRecord(6)};
    Temps(me, {40});
    EXPECT_EQ(Call(55), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(1), 2);
    EXPECT_TRUE(households.created.empty());

    // Ids 1 to 3 are taken now; 4 is made.
    Neighbor* second = FakeRecord(3);
    records.records[41] = second;
    Temps(me, {41, 0});
    EXPECT_EQ(Call(55), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(1), 4);
    EXPECT_EQ(households.created, (std::vector<int>{4}));

    // A refused add is no new household.
    households.refusedFamily = 5;
    records.records[42] = FakeRecord(4);
    Temps(me, {42, 0});
    // Household 4 was filled just before, so 5 is next, and that one is refused. Temp 1 keeps its
    // 0 rather than naming a household that nobody joined.
    EXPECT_EQ(Call(55), TreeTav::kPrimFalse);
    EXPECT_EQ(me->GetTemp(1), 0);

    households.modifiable = 0;
    EXPECT_EQ(Call(55), TreeTav::kPrimFalse);
}

TEST_F(GenericCall, SkillPointsCheckTheSkillThenThePerson)
{
    TestPerson* person = AddPerson();
    person->record = FakeRecord(8);
    // A person that runs the primitive itself is first initialized with its own temps; persons
    // that are only selected or named do not need this.
    person->TreeTav::Initialize(4, person->GetTemps());
    // Temp 0 is the skill and temp 1 the points, which may be negative. Operations 67 and 68
    // differ in the first flag they pass: true for 67, false for 68.
    Temps(person, {13, 5});
    EXPECT_EQ(Run(person, kGeneric, Words({67})), TreeTav::kPrimTrue);
    Temps(person, {2, -3});
    EXPECT_EQ(Run(person, kGeneric, Words({68})), TreeTav::kPrimTrue);
    ASSERT_EQ(households.skills.size(), 2u);
    EXPECT_EQ(households.skills[0].skill, 13);
    EXPECT_EQ(households.skills[0].points, 5.0f);
    EXPECT_TRUE(households.skills[0].first);
    EXPECT_FALSE(households.skills[1].first);
    EXPECT_EQ(households.skills[1].points, -3.0f);

    // Skill 13 was accepted above; 14 is past the end and gives 115.
    Temps(person, {14, 5});
    EXPECT_EQ(Run(person, kGeneric, Words({67})), TreeTav::kPrimError);
    EXPECT_EQ(person->GetError(), 115);
    // The caller me is no person, hence 28. The person without a record below gets 56 instead.
    Temps(me, {1, 5});
    ExpectError(Call(67), 28);
    person->record = nullptr;
    Temps(person, {1, 5});
    EXPECT_EQ(Run(person, kGeneric, Words({67})), TreeTav::kPrimError);
    EXPECT_EQ(person->GetError(), 56);
    // Still the two entries from the start: none of the three failed calls reached the services.
    EXPECT_EQ(households.skills.size(), 2u);
    g_bTreeAssert = false;
}

// After a birth the look is reset on any person; the record's pregnancy
// entries and the baby's father are cleared only when there is a record.
TEST_F(GenericCall, PostPartumCleanUpResetsTheLookThenTheRecord)
{
    TestPerson* mother = AddPerson();
    mother->TreeTav::Initialize(4, mother->GetTemps());
    Neighbor* record = FakeRecord(9);
    records.SetRecordPersonData(record, 64, 3);
    records.SetRecordPersonData(record, 66, 5);
    households.fathers[record] = 77;

    // Without a record the call still succeeds, but only the look is reset.
    mother->record = nullptr;
    EXPECT_EQ(Run(mother, kGeneric, Words({104})), TreeTav::kPrimTrue);
    EXPECT_EQ(households.lookResets, (std::vector<cXObject*>{mother}));

    mother->record = record;
    EXPECT_EQ(Run(mother, kGeneric, Words({104})), TreeTav::kPrimTrue);
    EXPECT_EQ(households.lookResets, (std::vector<cXObject*>{mother, mother}));
    EXPECT_EQ(Datum(record, 64), 0);
    EXPECT_EQ(Datum(record, 66), 0);
    EXPECT_EQ(households.fathers[record], 0u);

    // A caller that is no person fails before anything is reset, so the log stays at two.
    ExpectError(Call(104), 28);
    EXPECT_EQ(households.lookResets.size(), 2u);
}

TEST_F(GenericCall, MaxOutMotivesTouchesOnlyTheMotivesThePersonHas)
{
    // With nobody selected the answer is still true and no motive is written.
    EXPECT_EQ(Call(87), TreeTav::kPrimTrue);
    EXPECT_TRUE(households.updated.empty());
    world.selected = AddPerson();
    // The held ids straddle the end of the range: up to 0x01000017 they are raised to 100, while
    // 0x01000018 and 0x02000000 are held but left alone. An id that is not held, such as
    // 0x01000001, gets no update.
    households.held = {0x01000000, 0x01000005, 0x01000017, 0x01000018, 0x02000000};
    EXPECT_EQ(Call(87), TreeTav::kPrimTrue);
    EXPECT_EQ(households.updated,
              (std::map<int, float>{{0x01000000, 100.0f}, {0x01000005, 100.0f}, {0x01000017, 100.0f}}));
}

// Tiles, walls and lots.

TEST_F(GenericCall, NonRoutableTilesFollowTheFacingAndKeepOtherFlags)
{
    cXObject* rug = Add(kPlate);
    Put(rug, 5 * 16 + 8, 5 * 16 + 8, 2);
    Target(rug);
    // Every tile starts with two unrelated bits set, so the checks can show that only bit 0x10
    // changes.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            grid.At(x, y).flags = 0x41;
    // Temp 0 sets or clears, temp 1 is the width and temp 2 the depth. From (5, 5) with facing 2,
    // depth 3 covers x = 5, 4, 3 and width 2 covers y = 5, 6, which gives six tiles.
    Temps(me, {1, 2, 3});
    ASSERT_EQ(Call(51), TreeTav::kPrimTrue);
    std::set<std::pair<int, int>> marked;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
        {
            EXPECT_EQ(grid.At(x, y).flags & ~0x10u, 0x41u);
            if (grid.At(x, y).flags & 0x10)
                marked.insert({x, y});
        }
    EXPECT_EQ(marked, (std::set<std::pair<int, int>>{{5, 5}, {4, 5}, {3, 5}, {5, 6}, {4, 6}, {3, 6}}));

    // The same area with 0 in temp 0 clears the bit again and leaves 0x41.
    Temps(me, {0, 2, 3});
    ASSERT_EQ(Call(51), TreeTav::kPrimTrue);
    EXPECT_EQ(grid.At(4, 6).flags, 0x41u);

    // A width of 0 is an error, not an empty area.
    Temps(me, {1, 0, 3});
    ExpectError(Call(51), 20);
    // Facing 2 reaches x - depth + 1: too far from tile 1.
    Put(rug, 1 * 16 + 8, 5 * 16 + 8, 2);
    // 1 - 3 + 1 = -1 lies off the grid, so the whole call fails.
    Temps(me, {1, 2, 3});
    ExpectError(Call(51), 95);
    Target(nullptr);
    ExpectError(Call(51), 51);
}

TEST_F(GenericCall, WallsAreAddedOnceAndRemoved)
{
    cXObject* left = Add(kPlate);
    cXObject* right = Add(kPlate);
    Put(left, 4 * 16 + 8, 4 * 16 + 8);
    Put(right, 5 * 16 + 8, 4 * 16 + 8);
    // The two objects only name neighbouring tiles; the wall goes between them. Temp 2 chooses
    // adding with 1 and removing with 0.
    Temps(me, {left->GetID(), right->GetID(), 1});
    EXPECT_EQ(Call(58), TreeTav::kPrimTrue);
    EXPECT_EQ(grid.wallCommits, 1);
    const TileWalls added = grid.At(4, 4).walls;
    // The wall is already there, so the answer is false, the tile is unchanged and no second
    // commit is made.
    EXPECT_EQ(Call(58), TreeTav::kPrimFalse);
    EXPECT_EQ(grid.At(4, 4).walls, added);
    EXPECT_EQ(grid.wallCommits, 1);

    Temps(me, {left->GetID(), right->GetID(), 0});
    EXPECT_EQ(Call(58), TreeTav::kPrimTrue);
    EXPECT_EQ(Call(58), TreeTav::kPrimFalse);
    Temps(me, {left->GetID(), right->GetID(), 2});
    ExpectError(Call(58), 98);
    // Tiles (4, 4) and (9, 9) do not touch. Temp 2 still holds the bad 2 from the call before, so
    // 97 instead of 98 shows that the tiles are checked first.
    Put(right, 9 * 16 + 8, 9 * 16 + 8);
    ExpectError(Call(58), 97);
}

TEST_F(GenericCall, ExitOfALotNeedsALinkedWaypoint)
{
    me->SetData(kFieldLotID, 3);
    Target(Add(kPlate));
    Temps(me, {11, 12, 13});
    // Lot 3 is valid but has no linked exit, which is an error, unlike the invalid lot further
    // down.
    ExpectError(Call(105), 134);
    households.exitLinked = true;
    // The coordinates are cut toward zero: 20.7 becomes 20 and -3.9 becomes -3, where rounding
    // down would give -4.
    households.exit = EVec3{20.7f, -3.9f, 1.0f};
    EXPECT_EQ(Call(105), TreeTav::kPrimTrue);
    EXPECT_EQ(TempsOf(me), (std::vector<short>{20, -3, 1, 0, 0, 0, 0, 0}));
    // An invalid lot writes nothing.
    me->SetData(kFieldLotID, 0);
    Temps(me, {11, 12, 13});
    EXPECT_EQ(Call(105), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(0), 11);
}

// The game flow and the switches.

TEST_F(GenericCall, LoadScreenStopsUntilTheIrisIsIn)
{
    Temps(me, {0});
    // The first call starts the load and stops. Later calls find it in progress and start no
    // other; they stop until the iris is in and then answer true.
    EXPECT_EQ(Call(8), TreeTav::kPrimStop);
    EXPECT_EQ(households.loadStarts, (std::vector<int>{7}));
    EXPECT_EQ(Call(8), TreeTav::kPrimStop);
    households.irisDone = true;
    EXPECT_EQ(Call(8), TreeTav::kPrimTrue);
    EXPECT_EQ(households.loadStarts.size(), 1u);
    // With 1 in temp 0 a second start is logged although the first load still counts as in
    // progress.
    Temps(me, {1});
    EXPECT_EQ(Call(8), TreeTav::kPrimTrue);
    EXPECT_EQ(households.loadStarts.size(), 2u);
}

TEST_F(GenericCall, SwitchesWriteTheSimulatorsGlobals)
{
    // The calls are handed no simulator; what they write is read back from this local one, so it
    // is made before the first call.
    cSimulator simulator;
    // Operation 12 flips its global on each call, so three calls give 1, 0, 1.
    for (short expected : {short{1}, short{0}, short{1}})
    {
        EXPECT_EQ(Call(12), TreeTav::kPrimTrue);
        EXPECT_EQ(simulator.GetGlobal(43), expected);
    }
    // Operation 24 stores the opposite of temp 0: 1 gives 0, and 0 gives 1.
    Temps(me, {1});
    EXPECT_EQ(Call(24), TreeTav::kPrimTrue);
    EXPECT_EQ(simulator.GetGlobal(41), 0);
    Temps(me, {0});
    EXPECT_EQ(Call(24), TreeTav::kPrimTrue);
    EXPECT_EQ(simulator.GetGlobal(41), 1);
    // Three operations share the one argument, so the 5 has to reach three separate globals.
    Temps(me, {5});
    Call(14);
    Call(21);
    Call(25);
    EXPECT_EQ(simulator.GetGlobal(31), 5);
    EXPECT_EQ(simulator.GetGlobal(39), 5);
    EXPECT_EQ(simulator.GetGlobal(40), 5);
}

TEST_F(GenericCall, GotoWithHandsTheSelectedPersonAndItsCompanionsToTheTrip)
{
    struct Trips : Households
    {
        using Households::Households;
        void PickUpAndGoto(cXObject* person, const EVec3& destination,
                           std::vector<VehiclePassenger>& passengers) override
        {
            driver = person;
            to = destination;
            // Only the record pointers are kept, since the passenger list belongs to the caller
            // and need not outlive the call.
            for (const VehiclePassenger& p : passengers)
                riders.push_back(p.neighbor);
        }
        EVec3 GetTripDestination() override { return {3.0f, 4.0f, 0.0f}; }
        cXObject* driver = nullptr;
        EVec3 to;
        std::vector<const Neighbor*> riders;
    } trips{records};
    // trips is a local of this test, so the services are pointed back at households before it goes
    // out of scope.
    SetGenericCallServices(&trips);
    TestPerson* selected = AddPerson();
    TestPerson* friend1 = AddPerson();
    selected->record = FakeRecord(1);
    friend1->record = FakeRecord(2);
    world.selected = selected;

    // Temp 0 is the number of companions and their IDs follow it. Eight companions would need nine
    // temps, and there are eight.
    Temps(me, {8});
    ExpectError(Call(90), 21);
    Temps(me, {1, friend1->GetID()});
    EXPECT_EQ(Call(90), TreeTav::kPrimTrue);
    EXPECT_EQ(trips.driver, selected);
    // The selected person drives and is also the first rider, ahead of the companions.
    EXPECT_EQ(trips.riders, (std::vector<const Neighbor*>{FakeRecord(1), FakeRecord(2)}));
    EXPECT_EQ(trips.to.x, 3.0f);
    // A companion that names nobody stops the trip before it starts.
    trips.riders.clear();
    Temps(me, {1, 999});
    ExpectError(Call(90), 28);
    EXPECT_TRUE(trips.riders.empty());
    SetGenericCallServices(&households);
}

} // namespace

namespace
{

using namespace primtest;

// What the trees ask of the game shell and the screens, recorded.
class Shell : public Households
{
public:
    using Households::Households;
    void GetPartyGuests(std::vector<short>& out) override { out = guests; }
    int NotifyEvent(int event, int value, StackElem*, XPrimParam*, cXObject* object) override
    {
        // Logs ID 0 when the event comes without an object.
        events.push_back({event, value, object ? object->GetID() : short{0}});
        return busAnswer;
    }
    bool HasHUD() override { return hud; }
    int GetHudTransitionTarget() override { return hudTarget; }
    int CallServiceNPC(cXObject*, Neighbor* caller, int type, int lot) override
    {
        // Keeps only whether the caller had a record, not which one.
        services.push_back({type, lot, caller != nullptr});
        return 1;
    }

    std::vector<short> guests;
    std::vector<std::array<int, 3>> events;
    int busAnswer = 0;
    bool hud = false;
    int hudTarget = 0;
    std::vector<std::array<int, 3>> services;
};

class GameShellCalls : public GenericCall
{
protected:
    // The base constructor has already installed households; this replaces it. The shell shares
    // the person data in records but has its own family lists and logs, so tests here set up and
    // read shell.
    GameShellCalls() { SetGenericCallServices(&shell); }
    Shell shell{records};
};

TEST_F(GameShellCalls, PartyGuestsAreWalkedOneACall)
{
    EXPECT_EQ(Call(7), TreeTav::kPrimFalse);
    shell.guests = {21, 34, 55};
    std::vector<short> walked;
    // Temp 0 holds the guest returned last, and 0 starts the walk. Each call replaces it with the
    // next one: 0, 21, 34, 55, and then false ends the loop.
    Temps(me, {0});
    while (Call(7) == TreeTav::kPrimTrue)
        walked.push_back(me->GetTemp(0));
    EXPECT_EQ(walked, (std::vector<short>{21, 34, 55}));
    // An ID that is not on the guest list has no next guest, so the answer is false instead of a
    // fresh start.
    Temps(me, {99});
    EXPECT_EQ(Call(7), TreeTav::kPrimFalse);
}

TEST_F(GameShellCalls, EventListenersAnswerTrueForABusThatSaysNothing)
{
    Temps(me, {24, 3});
    EXPECT_EQ(Call(71), TreeTav::kPrimTrue);
    // A false answer from the listeners is turned into true, while a wait below is passed on
    // unchanged.
    shell.busAnswer = TreeTav::kPrimFalse;
    EXPECT_EQ(Call(71), TreeTav::kPrimTrue);
    shell.busAnswer = TreeTav::kPrimWait;
    EXPECT_EQ(Call(71), TreeTav::kPrimWait);
    EXPECT_EQ(shell.events.front(), (std::array<int, 3>{24, 3, 0}));
}

TEST_F(GameShellCalls, CreateAPersonModeWaitsForTheHeadsUpDisplay)
{
    Temps(me, {0, 4, 31});
    // Without a display the call answers true and does nothing, so no value is sent to the
    // screens.
    EXPECT_EQ(Call(34), TreeTav::kPrimTrue);
    EXPECT_TRUE(shell.uiInts.empty());
    shell.hud = true;
    // A target other than 0 means the display is still changing. The call waits without a flow
    // request, and the tree is expected to call again.
    shell.hudTarget = 3;
    EXPECT_EQ(Call(34), TreeTav::kPrimWait);
    EXPECT_TRUE(shell.flowRequests.empty());
    shell.hudTarget = 0;
    EXPECT_EQ(Call(34), TreeTav::kPrimTrue);
    EXPECT_EQ(shell.flowRequests, (std::vector<int>{8}));
    // Asserted, not just expected, because entries 1 and 3 are indexed next.
    ASSERT_EQ(shell.uiInts.size(), 5u);
    EXPECT_EQ(shell.uiInts[1], (std::pair<std::string, int>{"MAK_neighborID", 31}));
    EXPECT_EQ(shell.uiInts[3], (std::pair<std::string, int>{"MAK_lotnumber", 4}));
}

TEST_F(GameShellCalls, ServicePersonsNeedATypeAndALot)
{
    TestPerson* caller = AddPerson();
    caller->TreeTav::Initialize(4, caller->GetTemps());
    Put(caller, 2 * 16 + 8, 2 * 16 + 8);
    // No lot named: the lot under the caller (1 in the left half); type 3
    // always takes lot 0.
    Temps(caller, {2, 0});
    EXPECT_EQ(Run(caller, kGeneric, Words({78})), TreeTav::kPrimTrue);
    EXPECT_EQ(caller->GetTemp(1), 1);
    Temps(caller, {3, 5});
    EXPECT_EQ(Run(caller, kGeneric, Words({78})), TreeTav::kPrimTrue);
    EXPECT_EQ(caller->GetTemp(1), 0);
    // The last 0 in both rows says that the caller had no record, which types 2 and 3 accept.
    EXPECT_EQ(shell.services, (std::vector<std::array<int, 3>>{{2, 1, 0}, {3, 0, 0}}));
    Temps(caller, {9, 5});
    EXPECT_EQ(Run(caller, kGeneric, Words({78})), TreeTav::kPrimError);
    EXPECT_EQ(caller->GetError(), 133);
    // Type 5 needs the caller's record, so the same person now fails with 56.
    Temps(caller, {5, 5});
    EXPECT_EQ(Run(caller, kGeneric, Words({78})), TreeTav::kPrimError);
    EXPECT_EQ(caller->GetError(), 56);
    // A plain object calls for its stack object, which must be there.
    Temps(me, {2, 5});
    ExpectError(Call(78), 21);
    g_bTreeAssert = false;
}

TEST_F(GameShellCalls, SelectionAndQueries)
{
    cXObject* plate = Add(kPlate);
    // A plate is no person, so it cannot be selected, and the selection stays empty.
    Temps(me, {plate->GetID()});
    EXPECT_EQ(Call(31), TreeTav::kPrimFalse);
    EXPECT_EQ(world.selected, nullptr);
    TestPerson* person = AddPerson();
    Temps(me, {person->GetID()});
    EXPECT_EQ(Call(31), TreeTav::kPrimTrue);
    EXPECT_EQ(world.selected, person);

    Temps(me, {plate->GetID(), 7});
    EXPECT_EQ(Call(38), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(1), 0);
    // An unknown object gives false and leaves temp 1 alone; the 7 shows that nothing was written.
    Temps(me, {999, 7});
    EXPECT_EQ(Call(38), TreeTav::kPrimFalse);
    EXPECT_EQ(me->GetTemp(1), 7);

    Temps(me, {2});
    ExpectError(Call(41), 20);
    Temps(me, {1});
    ExpectError(Call(41), 76);
    // The 5s make a written zero visible: temp 2 is read after operation 52 and temp 0 after
    // operation 43.
    Temps(me, {5, 5, 5});
    EXPECT_EQ(Call(52), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(2), 0);
    EXPECT_EQ(Call(43), TreeTav::kPrimTrue);
    EXPECT_EQ(me->GetTemp(0), 0);
}

TEST_F(GameShellCalls, CancellingTheCurrentActionIsUndone)
{
    struct Acting : TestPerson
    {
        using TestPerson::TestPerson;
        static cXObject* Make(ObjSelector* selector, cXMTObject*) { return new Acting(selector); }
        const Interaction* GetCurrentAction() override { return current; }
        Interaction* current = nullptr;
    };
    // The constructor table is shared, so Acting is registered only for this one Add. TestPerson
    // is put back before the ASSERT, which could leave the test early.
    SetObjectConstructor(ObjectClass::kPerson, &Acting::Make);
    Acting* acting = Add<Acting>(kPerson);
    SetObjectConstructor(ObjectClass::kPerson, &TestPerson::Make);
    ASSERT_NE(acting, nullptr);
    Interaction action;
    acting->TreeTav::Initialize(4, acting->GetTemps());
    // With no current action there is nothing to cancel, and the answer is still true.
    EXPECT_EQ(Run(acting, kGeneric, Words({81})), TreeTav::kPrimTrue);
    acting->current = &action;
    EXPECT_EQ(Run(acting, kGeneric, Words({81})), TreeTav::kPrimTrue);
    // Operation 81 sets the cancelled flag on the action itself, and 82 takes it off again.
    EXPECT_TRUE(action.GetFlags() & Interaction::kFlagCancelled);
    EXPECT_EQ(Run(acting, kGeneric, Words({82})), TreeTav::kPrimTrue);
    EXPECT_FALSE(action.GetFlags() & Interaction::kFlagCancelled);
    // The action is a local that is destroyed when the test body ends, before the person, so the
    // pointer to it is cleared.
    acting->current = nullptr;
}

} // namespace

namespace
{

using namespace primtest;

// What the sub-operations presume may be missing: the stack object, the
// person, its record.
TEST_F(GenericCall, MissingObjectsPersonsAndRecordsAreTheirErrors)
{
    struct Case
    {
        short operation;
        short temp0;
        bool person;
        bool record;
        short error;
    };
    // Error 21 is a missing stack object, 28 a caller that is no person and 56 a person without a
    // record. Operations 86 and 16 come twice, to reach both of the last two.
    const Case cases[] = {
        {3, 0, false, false, 21},  {100, 0, false, false, 21}, {0, 1, false, false, 21},  {57, 0, false, false, 21},
        {86, 0, false, false, 28}, {86, 0, true, false, 56},   {16, 0, false, false, 28}, {16, 0, true, false, 56},
    };
    for (const Case& c : cases)
    {
        // Packs the row into one number, so the two rows of one operation can be told apart: 86
        // run on a person shows as 8610.
        SCOPED_TRACE(c.operation * 100 + c.person * 10 + c.record);
        TestPerson* person = c.person ? AddPerson() : nullptr;
        cXObject* who = person ? static_cast<cXObject*>(person) : me;
        if (person)
            person->TreeTav::Initialize(4, person->GetTemps());
        Target(nullptr);
        who->SetTemp(0, c.temp0);
        EXPECT_EQ(Run(who, kGeneric, Words({c.operation})), TreeTav::kPrimError);
        EXPECT_EQ(who->GetError(), c.error);
        // Several rows use me as the caller, so its error must not carry over into the next one.
        who->SetError(0);
    }
    g_bTreeAssert = false;
}

TEST_F(GenericCall, AFootprintMaskIsChangedBesideTheDatabaseAndRestored)
{
    cXObject* table = Add(kTable);
    const short stored = table->GetDefField(ObjDefinition::kFootprintOffset);
    Target(table);
    // Temp 1 chooses between setting the mask in temp 2 with 0 and restoring with 1.
    Temps(me, {1, 0, 0x0F0F});
    EXPECT_EQ(Call(0), TreeTav::kPrimTrue);
    EXPECT_EQ(table->GetDefField(ObjDefinition::kFootprintOffset), 0x0F0F);
    EXPECT_EQ(me->GetDefField(ObjDefinition::kFootprintOffset), 0x0F0F) << "one kind, one mask";
    // GetDefField sees the changed mask, while the definition itself keeps the stored value, which
    // is what makes the restore possible.
    EXPECT_EQ(KindOf(kTable)->GetDefinition().Field(ObjDefinition::kFootprintOffset), stored);
    // Restoring drops the override; the 0 in temp 2 is not taken as a new mask.
    Temps(me, {1, 1, 0});
    EXPECT_EQ(Call(0), TreeTav::kPrimTrue);
    EXPECT_EQ(table->GetDefField(ObjDefinition::kFootprintOffset), stored);
    EXPECT_FALSE(KindOf(kTable)->HasFootprintMaskOverride());
}

} // namespace
