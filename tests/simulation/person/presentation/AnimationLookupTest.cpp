/*
 * Checks which animation id a person or object ends up with, judged by the returned code, the id
 * written out and, in several tests, the person's error. The fixture sets up the shared lookup
 * state: skill tables by slot and the tables of a kind by index. Social sets are added by id in
 * the test that needs them. The ids in competing tables differ, so the id that comes back tells
 * which table answered. Fallbacks are shown by leaving an entry out of a table. The last test
 * reaches the lookup through the animate primitive and a stack frame.
 */
#include "simulation/person/presentation/AnimationLookup.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/person/presentation/AnimationRecords.h"
#include "simulation/person/services/PersonSceneServices.h"
#include "tests/simulation/person/PersonFixture.h"

#include <map>

namespace
{

class FakeTable : public AnimTable
{
public:
    explicit FakeTable(std::map<int, unsigned int> entries) : mEntries(std::move(entries)) {}
    int Load(unsigned int, short) override { return 0; }
    short GetID() const override { return 0; }
    unsigned int GetEntry(int index) const override
    {
        // Searching with find keeps this const method from adding entries. An index without an
        // entry reads as 0, the id the tests expect where no animation was found.
        const auto found = mEntries.find(index);
        return found == mEntries.end() ? 0 : found->second;
    }
    int CountEntries() const override { return static_cast<int>(mEntries.size()); }

private:
    std::map<int, unsigned int> mEntries;
};

// Every kind has the tables given here, by index.
class Kinds : public KindAnimTables
{
public:
    std::unique_ptr<AnimTable> GetAnimTable(ObjSelector*, int index, bool semiGlobal) override
    {
        // The caller owns the new table, which has its own copy of the entries, so a change to own
        // or semi shows only in tables asked for later. A missing table gives null, while a table
        // without the entry gives 0 from GetEntry.
        const auto found = (semiGlobal ? semi : own).find(index);
        if (found == (semiGlobal ? semi : own).end())
            return nullptr;
        return std::make_unique<FakeTable>(found->second);
    }
    std::map<int, std::map<int, unsigned int>> own;
    std::map<int, std::map<int, unsigned int>> semi;
};

class AnimationLookup : public persontest::Persons
{
protected:
    AnimationLookup()
    {
        // Table() goes through sTables, so the lookup has to be set up before a test fills a slot.
        InitSkillLookup();
        KindAnimTables::Set(&kinds);
    }
    ~AnimationLookup() override
    {
        // The pointer set here leads to a member of this fixture and must be taken back before
        // that member is destroyed. The social sets are reached through a shared manager and would
        // otherwise carry over into the next test.
        KindAnimTables::Set(nullptr);
        SocialAnimationSetManager::Get().Clear();
        DestroySkillLookup();
    }
    static void Table(int slot, std::map<int, unsigned int> entries)
    {
        GlobalSkillTables::sTables->Set(slot, std::make_unique<FakeTable>(std::move(entries)));
    }
    cXPerson* Person(short id, int tavType, bool female = false)
    {
        cXPerson* person = AddPerson(id);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, static_cast<short>(tavType));
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kGender, female ? 1 : 0);
        return person;
    }

    Kinds kinds;
};

TEST_F(AnimationLookup, StandardAnimationsByAgeAndSex)
{
    // Index 1 is in the shared, male and female tables with different ids, and index 3 only in the
    // child and elder tables. A female elder asking for 1 misses in the elder table and gets 120.
    // A male elder asking for 2 misses in the elder and male tables and gets the shared 101. A
    // child asking for 1 gets 0, although the shared table has 100.
    Table(GlobalSkillTables::kStandardShared, {{1, 100}, {2, 101}});
    Table(GlobalSkillTables::kStandardMale, {{1, 110}});
    Table(GlobalSkillTables::kStandardFemale, {{1, 120}});
    Table(GlobalSkillTables::kStandardChild, {{3, 130}});
    Table(GlobalSkillTables::kStandardElder, {{3, 140}});
    const struct
    {
        const char* name;
        int tavType;
        bool female;
        int index;
        unsigned int expected;
    } cases[] = {
        {"child without an entry", Neighbor::kChild, false, 1, 0},
        {"child", Neighbor::kChild, false, 3, 130},
        {"elder of its own", Neighbor::kElder, true, 3, 140},
        {"elder falls back to the female", Neighbor::kElder, true, 1, 120},
        {"elder falls back to the shared", Neighbor::kElder, false, 2, 101},
        {"adult male", Neighbor::kAdult, false, 1, 110},
        {"adult female", Neighbor::kAdult, true, 1, 120},
        {"baby", Neighbor::kBaby, false, 1, 0},
    };
    // Each case takes a new id, 10 to 17 for the eight cases, which leaves 18 for the buddy below.
    short id = 10;
    for (const auto& c : cases)
    {
        cXPerson* person = Person(id++, c.tavType, c.female);
        person->SetError(0);
        // Starting from 77 shows that a miss really writes 0. A standard lookup also answers 1 on
        // a miss and sets no error, so the id is the one sign of it.
        AnimRef out{77};
        EXPECT_EQ(GetStdAnimRef(person, c.index, out), 1) << c.name;
        EXPECT_EQ(out.id, c.expected) << c.name;
        EXPECT_EQ(person->GetError(), 0) << c.name;
    }
    // A buddy without an entry of its own gets the gnome's idle.
    AnimRef out{};
    EXPECT_EQ(GetStdAnimRef(Person(id, Neighbor::kTavBuddy), 1, out), 1);
    EXPECT_EQ(out.id, EResourceManager::CalcId("O_MAGICGNOME_IDLE", true));
}

TEST_F(AnimationLookup, AMiscellaneousLookupForTypeZeroAlwaysMisses)
{
    // The baby and the adult ask for the same index in the same table, so it is the person's type
    // and not a lacking entry that makes the first lookup fail.
    Table(GlobalSkillTables::kMiscOther, {{4, 200}});
    cXPerson* baby = Person(3, Neighbor::kBaby);
    AnimRef out{};
    EXPECT_EQ(GetMiscAnimRef(baby, 4, out), -1);
    EXPECT_EQ(baby->GetError(), kErrMissingAnimation);
    EXPECT_EQ(GetMiscAnimRef(Person(4, Neighbor::kAdult), 4, out), 1);
    EXPECT_EQ(out.id, 200u);
    // Without a person the stock and global lookups answer whatever they find.
    EXPECT_EQ(GetGlobalAnimRef(nullptr, 4, out), 1);
    // An answer of 1 does not mean an animation was found: entry 4 was put in the kMiscOther slot
    // alone, and the global lookup gives id 0.
    EXPECT_EQ(out.id, 0u);
}

TEST_F(AnimationLookup, ASocialLookupSeeksTheKeyOfBothTypes)
{
    cXPerson* person = Person(3, 3);
    cXPerson* partner = Person(4, 5);
    cXObject* lamp = Add();
    person->SetCurrentAction(Interaction(person, lamp, 0, 10));
    // The lookup is handed only the lamp and the person, so it has to learn of the partner from
    // the person's queue.
    person->GetQueue().SetIconObject(partner, 0);
    // Table 5 gives 500 at index 2, which is the id of the social set and not an animation. In
    // that set key 28 is passed over and 29 matches; of its two entries the first, 0xAB, wins.
    kinds.own[5] = {{2, 500}};
    kinds.own[0] = {{2, 600}};
    SocialAnimationSet set;
    set.entries = {{28, AnimRef{1}}, {29, AnimRef{0xAB}}, {29, AnimRef{0xCD}}};
    SocialAnimationSetManager::Get().Add(500, set);
    AnimRef out{};
    EXPECT_EQ(GetObjectAnimRef(lamp, person, 2, true, out), 1);
    EXPECT_EQ(out.id, 0xABu);

    // No key of theirs: the kind's own table for the person's type.
    SocialAnimationSet other;
    other.entries = {{28, AnimRef{1}}};
    // Adding under 500 again puts the new set in place of the old one; if the first set were still
    // used, the answer would be 0xAB and not 600.
    SocialAnimationSetManager::Get().Add(500, other);
    EXPECT_EQ(GetObjectAnimRef(lamp, person, 2, true, out), 1);
    EXPECT_EQ(out.id, 600u);

    // No set at all is a missing animation.
    SocialAnimationSetManager::Get().Clear();
    // The error is cleared so that the one checked below comes from this lookup. Table 0 still
    // holds 600, but it is not used when the set itself is missing.
    person->SetError(0);
    EXPECT_EQ(GetObjectAnimRef(lamp, person, 2, true, out), -1);
    EXPECT_EQ(person->GetError(), kErrMissingAnimation);
}

TEST_F(AnimationLookup, AnObjectAnimationFallsBackToTheSemiGlobalTable)
{
    cXPerson* person = Person(3, Neighbor::kChild);
    cXObject* lamp = Add();
    // The lamp's kind has no table of its own here, so both lookups come to this one. Index 7 is
    // found, while 8 meets a table without the entry and fails with an error.
    kinds.semi[1] = {{7, 700}};
    AnimRef out{};
    EXPECT_EQ(GetObjectAnimRef(lamp, person, 7, false, out), 1);
    EXPECT_EQ(out.id, 700u);
    EXPECT_EQ(GetObjectAnimRef(lamp, person, 8, false, out), -1);
    EXPECT_EQ(person->GetError(), kErrMissingAnimation);
}

TEST_F(AnimationLookup, APassiveInfluenceAnimationComesFromItsSource)
{
    cXObject* lamp = Add();
    kinds.own[0] = {{3, 300}};
    Table(GlobalSkillTables::kPersonStock, {{3, 400}});
    StackElem frame;
    frame.Clear();
    ASSERT_TRUE(frame.SetNbParams(2));
    // With two parameters, 0 and 1 are the valid indices. The case that names variable 1 reads 3
    // from here and finds entry 3, id 300; the one that names variable 2 is refused with -1.
    frame.params[1] = 3;
    // The second operand is the entry, or the number of a stack variable when the sixth is 0x4.
    // The fifth picks the source: 0 the object's table, 2 the person stock. A source of 9 answers
    // 1 with id 0, unlike a missing entry, which answers -1.
    const struct
    {
        const char* name;
        XPrimParam operands;
        int result;
        unsigned int id;
    } cases[] = {
        {"object table", {{0, 3, 0, 0, 0}}, 1, 300},
        {"object table missing", {{0, 4, 0, 0, 0}}, -1, 0},
        {"person stock", {{0, 3, 0, 0, 2}}, 1, 400},
        {"from a stack variable", {{0, 1, 0, 0, 0, 0x4}}, 1, 300},
        {"a stack variable the frame lacks", {{0, 2, 0, 0, 0, 0x4}}, -1, 0},
        {"no such source", {{0, 3, 0, 0, 9}}, 1, 0},
    };
    for (const auto& c : cases)
    {
        const AnimateNewParam animate(c.operands);
        AnimRef out{55};
        EXPECT_EQ(resolveSkillForPassiveInfluence(lamp, &frame, &animate, out), c.result) << c.name;
        EXPECT_EQ(out.id, c.id) << c.name;
    }
    frame.FreeParams();
}

// The animate primitive of a plain object names its animation through the
// persons' tables.
TEST_F(AnimationLookup, AnObjectsAnimateNodeResolvesThroughThePersonsTables)
{
    PersonSceneServices scene;
    SetObjectSceneServices(&scene);
    cXObject* lamp = Add();
    kinds.own[0] = {{3, 300}};
    lamp->TreeTav::Initialize(4, lamp->GetTemps());
    StackElem* frame = lamp->GetStack().GetNewFrame();
    // Behaviour 7 (this object), the object's table, entry 3 and then 4.
    XPrimParam found{{0, 3, 0, 4, 0}};
    XPrimParam missing{{0, 4, 0, 4, 0}};
    EXPECT_EQ(lamp->TryElement(frame, 44, &found), 1);
    EXPECT_EQ(lamp->TryElement(frame, 44, &missing), -1);
    // The services are a local of this test, so the pointer to them is taken back before they go
    // out of scope.
    SetObjectSceneServices(nullptr);
}

} // namespace
