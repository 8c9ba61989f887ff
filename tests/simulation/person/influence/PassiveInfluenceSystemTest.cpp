/*
 * Checks how passive influences travel from an emitter to whoever is near it. An emitter is
 * registered with the system, which files an item in one of its lists and, for objects that stay
 * put, on the tile grid; a person or a target object nearby then picks up what reaches it. The
 * Influences fixture reads the person side through Notify, while Targets drives object trees
 * through CheckObjectsOnce. Tuning, switches, current map and current system are shared statics,
 * so the fixtures undo what they set. The last tests take the same paths through a person's step,
 * the world, the simulator and the object services.
 */
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/services/PersonSimServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/PassiveInfluenceWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Simulation;
using Moodlets::MoodletWithOrigin;
using Skills::SkillIncrement;
using System = Simulation::PassiveInfluenceSystem;
using Map = Simulation::PassiveInfluenceMap;
using Limit = PassiveInfluencePerson::RoomLotLimitation;

namespace
{

// Influence ids of the tuning the tests load.
constexpr unsigned short kBadMood = 1;
constexpr unsigned short kSmelly = 2;
constexpr unsigned short kTelevision = 3;

// What one Notify call brought back. The vectors own their contents, but chosen points at an item
// the system holds, so it is good only until that item is removed.
struct Received
{
    std::vector<MoodletWithOrigin> moodlets;
    std::vector<unsigned int> topics;
    std::vector<SkillIncrement> skills;
    PassiveInfluenceItem* chosen = nullptr;
};

// Members are built before the constructor body and destroyed after the destructor body, so the
// compiled tables exist for as long as the shared tuning is loaded from them. The map is declared
// before the system and therefore outlives it. No test hands the map to the system, yet items
// added to the system turn up on the map's tiles.
class Influences : public persontest::Persons
{
protected:
    Influences()
    {
        // A moodlet list is flat, name first and then origin, so {50, 3} is one moodlet and comes
        // back from Notify as the pair {50, 3}. Only the television row has a skill: skill 4 at 12
        // points, read back later as {4, 12}.
        std::vector<tavsdisc::PassiveInfluenceSourceRow> rows(3);
        rows[0].id = kBadMood;
        rows[0].moodlets = {50, 3};
        rows[1].id = kSmelly;
        rows[1].moodlets = {60, 4};
        rows[1].topics = {7};
        rows[2].id = kTelevision;
        rows[2].moodlets = {70, 5};
        rows[2].skill = 4;
        rows[2].points = 12;
        EXPECT_TRUE(compiled.Compile(tavsdisc::PassiveInfluenceSource(rows))) << compiled.Error();
        EXPECT_TRUE(PassiveInfluenceTuning::GetInstance().Initialize(&compiled.Tables()));
    }
    ~Influences() override
    {
        // The switches are static. One left on by a test that stopped early would keep influences
        // from persons in the tests that run after it.
        System::s_personSwitches[0] = System::s_personSwitches[1] = false;
        PassiveInfluenceTuning::GetInstance().Clear();
    }

    // Every lamp gets the same direction, so two lamps in a test differ only in their tile.
    cXObject* Lamp(int x, int y)
    {
        cXObject* lamp = Add(regtest::kLamp);
        Stand(lamp, x, y);
        lamp->SetData(kFieldDirection, 2);
        return lamp;
    }
    cXPerson* Person(short record, int x, int y)
    {
        cXPerson* person = AddPerson(record);
        Stand(person, x, y);
        spawner.RegisterTav(person, false);
        return person;
    }
    // Asks the map, as the simulator would, what reaches the person where it stands now. Each call
    // starts from empty lists, so calling it twice does not add up the results.
    Received Notify(cXPerson* person)
    {
        Received r;
        // Locations count 16 units to a tile, so the division gives the tile: 9 * 16 + 8 = 152,
        // and 152 / 16 = 9.
        const FTilePt at = person->GetLocation();
        r.chosen = Map::NotifySimulator(person, at.x / 16, at.y / 16, r.moodlets, r.topics, r.skills);
        return r;
    }
    // Adds an influence that carries its own moodlet, always with origin 1, instead of a tuning
    // row's id. The 0 after the radius files it with the person influences; elsewhere 0x04 makes
    // an object influence and 0x08 makes nothing. The result tells whether the system accepted it,
    // which is what the refusal tests look at.
    bool Custom(cXObject* object, unsigned int moodlet, signed char shape = 3, signed char radius = 2)
    {
        return system.AddObjectToMap(object, 0, shape, radius, 0, 0, 0, {moodlet, 1}, 0,
                                     PassiveInfluencePerson::kNoLimitation);
    }

    tavsdisc::CompiledTableSet compiled;
    Map map{16, 16};
    System system;
};

// The limit of one is per list, not per object: a custom and a tuned person influence shut each
// other out, while an object influence of the same lamp is still accepted once. A refusal must
// leave the first item untouched, hence the look at its moodlet after both refused calls.
TEST_F(Influences, OneInfluenceOfAKindPerObject)
{
    cXObject* lamp = Lamp(8, 8);
    ASSERT_TRUE(Custom(lamp, 20));
    EXPECT_FALSE(Custom(lamp, 21)) << "a second person influence of the lamp";
    EXPECT_FALSE(system.AddObjectToMap(lamp, 3, 2, kTelevision, PassiveInfluencePerson::kNoLimitation))
        << "a tuned one goes in the same list";
    ASSERT_EQ(system.GetPersonList().size(), 1u);
    EXPECT_EQ(static_cast<PassiveInfluencePerson*>(system.GetPersonList()[0].get())->GetMoodlets(kNoCommodity),
              (std::vector<MoodletWithOrigin>{{20, 1}}))
        << "the first stays as it was";
    // An object influence is another list.
    EXPECT_TRUE(system.AddObjectToMap(lamp, 35, 0, 2, 0x04, 0, 0, {208, 0}, 0, PassiveInfluencePerson::kNoLimitation));
    EXPECT_FALSE(system.AddObjectToMap(lamp, 35, 0, 2, 0x04, 0, 0, {208, 0}, 0, PassiveInfluencePerson::kNoLimitation));

    // A fresh lamp, so that a refusal here comes from the radius or the shape and not from an
    // influence the lamp already has.
    cXObject* other = Lamp(3, 3);
    EXPECT_FALSE(Custom(other, 20, 3, 0)) << "radius 0";
    EXPECT_FALSE(Custom(other, 20, 5, 2)) << "shape 5";
    EXPECT_FALSE(Custom(Person(7, 2, 2), 20)) << "a custom influence of a person";
    EXPECT_TRUE(system.AddObjectToMap(other, 0, 3, 2, 0x08, 0, 0, {208, 0}, 0, PassiveInfluencePerson::kNoLimitation))
        << "another class: nothing is made, and that is no refusal";
    EXPECT_EQ(system.GetPersonList().size(), 1u);
}

// A person's item goes into the movable list and is found by distance, since the person may walk
// at any time; a lamp's item goes into the person list and is found through the tile it covers.
// This call takes shape, radius and tuning id in that order. The near person is two tiles across
// and one down from the emitter, within the radius of 3, and the far one is five down.
TEST_F(Influences, APersonEmitsByDistanceALampOnTheGrid)
{
    cXPerson* smelly = Person(7, 4, 4);
    cXPerson* near = Person(8, 6, 5);
    cXPerson* far = Person(9, 4, 9);
    ASSERT_TRUE(system.AddObjectToMap(smelly, 0, 3, kSmelly, PassiveInfluencePerson::kNoLimitation));
    EXPECT_EQ(system.GetMovableList().size(), 1u);
    EXPECT_TRUE(system.GetPersonList().empty());
    EXPECT_EQ(map.GetListForTile(4, 4), nullptr) << "a movable is on no tile";
    EXPECT_EQ(Notify(near).moodlets, (std::vector<MoodletWithOrigin>{{60, 4}}));
    EXPECT_EQ(Notify(near).topics, (std::vector<unsigned int>{7}));
    EXPECT_TRUE(Notify(far).moodlets.empty()) << "five tiles off a radius of 3";
    EXPECT_TRUE(Notify(smelly).moodlets.empty()) << "not its own emitter";

    cXObject* lamp = Lamp(12, 12);
    ASSERT_TRUE(system.AddObjectToMap(lamp, 3, 1, kTelevision, PassiveInfluencePerson::kNoLimitation));
    ASSERT_EQ(system.GetPersonList().size(), 1u);
    EXPECT_EQ(system.GetPersonList()[0]->GetType(), PassiveInfluenceItem::kPersonTemplate);
    ASSERT_NE(map.GetListForTile(12, 12), nullptr);
    cXPerson* watcher = Person(10, 12, 13);
    const Received r = Notify(watcher);
    EXPECT_EQ(r.moodlets, (std::vector<MoodletWithOrigin>{{70, 5}}));
    EXPECT_EQ(r.skills, (std::vector<SkillIncrement>{{4, 12}}));
    EXPECT_EQ(r.chosen, system.GetPersonList()[0].get());
}

// The person at (9, 8) is three tiles from the first lamp and one from the second. The radius is
// 3, so the edge still counts and both lamps give. Equal moodlets collapse into one, but skill
// gains are kept as separate entries, which leaves the adding up to whoever receives them.
TEST_F(Influences, MoodletsMergeSkillGainsAddAndTheNearestIsAnimated)
{
    cXObject* first = Lamp(6, 8);
    cXObject* second = Lamp(8, 8);
    ASSERT_TRUE(system.AddObjectToMap(first, 3, 3, kTelevision, PassiveInfluencePerson::kNoLimitation));
    ASSERT_TRUE(system.AddObjectToMap(second, 3, 3, kTelevision, PassiveInfluencePerson::kNoLimitation));
    cXPerson* person = Person(7, 9, 8);
    Received r = Notify(person);
    EXPECT_EQ(r.moodlets, (std::vector<MoodletWithOrigin>{{70, 5}})) << "one moodlet from two givers";
    EXPECT_EQ(r.skills, (std::vector<SkillIncrement>{{4, 12}, {4, 12}})) << "two gains stay two";
    EXPECT_EQ(r.chosen->GetObject(), second) << "the nearer lamp";

    // Standing on the first lamp's own tile: it is chosen, and the second,
    // nearer by nothing, cannot take it back.
    person->SetLocation(first->GetLocation());
    r = Notify(person);
    EXPECT_EQ(r.chosen->GetObject(), first);
}

// One switch is enough to hold everything back. Each is turned off again before the next is tried,
// so both are tested alone. The first Notify proves that the lamp does reach the person, without
// which the empty results would show nothing.
TEST_F(Influences, EitherSwitchKeepsEverythingFromPersons)
{
    cXObject* lamp = Lamp(8, 8);
    ASSERT_TRUE(Custom(lamp, 20));
    cXPerson* person = Person(7, 9, 8);
    ASSERT_FALSE(Notify(person).moodlets.empty());
    for (bool& flag : System::s_personSwitches)
    {
        flag = true;
        const Received r = Notify(person);
        EXPECT_TRUE(r.moodlets.empty());
        EXPECT_EQ(r.chosen, nullptr);
        flag = false;
    }
}

// The flags are read from the object at the time of the question, not stored in the item: the same
// item changes its answer as the lamp's data changes. Each field is put back before the next is
// tried, so only one can be the cause.
TEST_F(Influences, CarriedAndBusyObjectsAffectAsTheirFlagsSay)
{
    cXObject* lamp = Lamp(8, 8);
    ASSERT_TRUE(Custom(lamp, 20));
    cXPerson* person = Person(7, 9, 8);
    const PassiveInfluenceItem* item = system.GetPersonList()[0].get();
    EXPECT_TRUE(System::ShouldItemAffectPerson(item, person));
    lamp->SetData(kFieldNoInteractions, 1);
    EXPECT_FALSE(System::ShouldItemAffectPerson(item, person));
    lamp->SetData(kFieldNoInteractions, 0);
    // In a container that is gone.
    lamp->SetData(kFieldParentID, 999);
    EXPECT_FALSE(System::ShouldItemAffectPerson(item, person));
    lamp->SetData(kFieldParentID, 0);
}

// The mend: the bad mood's movable and the smell's live side by side, and
// each giver takes out only its own.
TEST_F(Influences, ASmellyTavStillSmellsAfterTheBadMoodGoes)
{
    // The two persons stand one tile apart with a radius of 10, so distance plays no part.
    // Movables are told apart by tuning id: a second id on the same person is accepted, while the
    // same id again is refused. The moodlets come back in the order the influences were added.
    cXPerson* smelly = Person(7, 4, 4);
    cXPerson* near = Person(8, 5, 4);
    ASSERT_TRUE(system.AddObjectToMap(smelly, 0, 10, kSmelly, PassiveInfluencePerson::kNoLimitation));
    ASSERT_TRUE(system.AddObjectToMap(smelly, 0, 10, kBadMood, PassiveInfluencePerson::kNoLimitation));
    EXPECT_FALSE(system.AddObjectToMap(smelly, 0, 10, kBadMood, PassiveInfluencePerson::kNoLimitation));
    EXPECT_EQ(Notify(near).moodlets, (std::vector<MoodletWithOrigin>{{60, 4}, {50, 3}}));

    // The moodlet manager's alarm ends the bad mood.
    system.RemoveMovable(static_cast<SimObject*>(smelly), kBadMood);
    EXPECT_EQ(Notify(near).moodlets, (std::vector<MoodletWithOrigin>{{60, 4}}));

    system.AddObjectToMap(smelly, 0, 10, kBadMood, PassiveInfluencePerson::kNoLimitation);
    system.RemoveObjectFromMap(static_cast<SimObject*>(smelly));
    EXPECT_TRUE(system.GetMovableList().empty()) << "removing the object takes all of them";
}

// Follows one item from tile (8, 8) to (3, 3) and off the grid. The item is looked up by its
// object, so the caller passes only the lamp; a lamp without an influence has nothing to name, and
// SetSkillNameID says so with false.
TEST_F(Influences, RemovalTakesAnObjectsItemsOffTheMap)
{
    cXObject* lamp = Lamp(8, 8);
    ASSERT_TRUE(Custom(lamp, 20));
    ASSERT_NE(map.GetListForTile(8, 8), nullptr);
    Stand(lamp, 3, 3);
    system.MoveObjectInWorld(lamp);
    EXPECT_EQ(map.GetListForTile(8, 8), nullptr);
    EXPECT_NE(map.GetListForTile(3, 3), nullptr);
    EXPECT_TRUE(system.SetSkillNameID(lamp, 0x1234));
    EXPECT_FALSE(system.SetSkillNameID(Lamp(1, 1), 0x1234));
    system.RemoveObjectFromMap(lamp);
    EXPECT_EQ(map.GetListForTile(3, 3), nullptr);
    EXPECT_TRUE(system.GetPersonList().empty());
    // Flushing empties the grid and keeps the items.
    ASSERT_TRUE(Custom(lamp, 20));
    // After a flush the list and the grid disagree on purpose: the item still exists but no tile
    // leads to it.
    system.FlushSystem();
    EXPECT_EQ(map.GetListForTile(3, 3), nullptr);
    EXPECT_EQ(system.GetPersonList().size(), 1u);
}

// A pond that object influences act on: its entry tree asks one primitive,
// whose answer the test sets.
class Pond : public cXObject
{
public:
    using cXObject::cXObject;
    // Runs when the tree reaches its node. The run is counted first, then the side effects happen,
    // and only then is the answer given, so the system gets its answer after the object may have
    // left the world or lost its influence or its own target.
    int TryElement(StackElem*, short opcode, XPrimParam*) override
    {
        if (opcode != 1)
            return kPrimStop;
        ++runs;
        // Minus 16 is tile -1, outside the grid. The system is not told of the move here.
        if (leaves)
            SetLocation(FTilePt{-16, -16});
        if (removes)
            System::s_passiveInfluenceSystem->RemoveObjectFromMap(removes);
        return answer;
    }
    int answer = kPrimTrue;
    int runs = 0;
    bool leaves = false;
    // Whose influences the tree takes away.
    cXObject* removes = nullptr;
};

// The leading comma lets this text continue the catalog's own list of kinds. Type 35 is the type
// Heat aims at, which the pond has and the rug, with 12, has not. Entry 13 of the pond's function
// table names tree 4096, the id under which the fixture adds its behavior.
const char* kTargetKinds = R"(,
    {"name": "pond", "definitions": [{"id": 1, "guid": 9000, "type": 35}],
     "functionTables": [{"id": 1, "trees": {"13": 4096}}]},
    {"name": "heater", "definitions": [{"id": 1, "guid": 9001}]},
    {"name": "rug", "definitions": [{"id": 1, "guid": 9002, "type": 12}]})";

// Sets up an object registry and one tree, shared by all ponds through their catalog entry. The
// destructor takes the behavior out of the catalog and destroys the registry while the map and the
// system still exist, since members go only after the destructor body.
class Targets : public testing::Test
{
protected:
    Targets()
    {
        SetObjectModule(&registry);
        registry.Init();
        treetest::TreeSpec spec;
        // A single node that calls opcode 1, the one Pond answers, and leaves by the true or the
        // false exit; so a pond's answer is the result of the whole tree.
        spec.nodes = {treetest::Node(1, treetest::T, treetest::F)};
        behavior.Add(4096, spec);
        catalog.Guid(9000)->mpBehavior = &behavior;
    }
    ~Targets() override
    {
        catalog.Guid(9000)->mpBehavior = nullptr;
        registry.Destroy();
        SetObjectModule(nullptr);
    }
    // Makes an object of class T at the centre of a tile: tile 5 becomes 5 * 16 + 8 = 88. The
    // location has to be set before the system is told of the move, because that call is what
    // turns a pond into a target. The object is handed to the registry, and the tests do not
    // delete it.
    template <typename T = cXObject>
    T* At(unsigned int guid, int x, int y)
    {
        auto* object = new T(catalog.Guid(guid));
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        system.MoveObjectInWorld(object);
        return object;
    }
    // Gives the heater an object influence on type 35, shape 3, radius 2. The moodlet name 208 is
    // one past the last name the tuning accepts. A failed assertion leaves only this function, so
    // the calling test goes on.
    void Heat(cXObject* heater)
    {
        ASSERT_TRUE(
            system.AddObjectToMap(heater, 35, 3, 2, 0x04, 0, 0, {208, 0}, 0, PassiveInfluencePerson::kNoLimitation));
    }

    cattest::Catalog catalog{cattest::Database(kTargetKinds)};
    ObjectModule registry;
    treetest::TestBehavior behavior;
    Map map{16, 16};
    System system;
};

TEST_F(Targets, OnlyTargetKindsInTheWorldBecomeTargets)
{
    At(9002, 4, 4);
    EXPECT_TRUE(system.GetTargetList().empty());
    Pond* pond = At<Pond>(9000, 5, 5);
    ASSERT_EQ(system.GetTargetList().size(), 1u);
    EXPECT_EQ(system.GetTargetList()[0]->GetTileVector(), (PassiveInfluenceTiles{{5, 5}}));
    pond->SetLocation(FTilePt{-16, -16});
    system.MoveObjectInWorld(pond);
    EXPECT_TRUE(system.GetTargetList().empty()) << "out of the world";
}

// After a run, the pond's temp 0 gives the ticks until the same influence may trigger it again,
// and 0 stands for 30. With 5, the first check runs the tree, the next four are locked out and the
// one after runs it again. Both objects are taken off the map at the end, so the second case does
// not meet the first one's pond.
TEST_F(Targets, ATriggeredTargetLocksItsInfluenceOut)
{
    struct Case
    {
        short temp;
        int lockout;
    };
    for (const Case c : {Case{5, 5}, Case{0, 30}})
    {
        SCOPED_TRACE(c.temp);
        Pond* pond = At<Pond>(9000, 5, 5);
        cXObject* heater = At(9001, 6, 5);
        Heat(heater);
        pond->SetTemp(0, c.temp);
        EXPECT_TRUE(system.CheckObjectsOnce(1));
        EXPECT_EQ(pond->runs, 1);
        for (int tick = 1; tick < c.lockout; ++tick)
            system.CheckObjectsOnce(1);
        EXPECT_EQ(pond->runs, 1) << "locked out";
        system.CheckObjectsOnce(1);
        EXPECT_EQ(pond->runs, 2) << "and triggered again once the ticks ran out";
        system.RemoveObjectFromMap(pond);
        system.RemoveObjectFromMap(heater);
        EXPECT_TRUE(system.GetTargetList().empty()) << "no target outlives its object's removal";
    }
}

// Both ponds lie within the heater's radius and both answer false. The first check drops one, the
// second the other, and a third finds nobody to ask, so the first pond's count stays at 1. Moving
// to (5, 4) makes it a target again and keeps it in reach.
TEST_F(Targets, AFailingTargetIsDroppedUntilItMoves)
{
    Pond* failing = At<Pond>(9000, 5, 5);
    Pond* other = At<Pond>(9000, 5, 6);
    failing->answer = TreeTav::kPrimFalse;
    other->answer = TreeTav::kPrimFalse;
    Heat(At(9001, 6, 5));
    system.CheckObjectsOnce(1);
    ASSERT_EQ(system.GetTargetList().size(), 1u) << "one target dropped a tick";
    EXPECT_EQ(system.GetTargetList()[0]->GetObject(), other);
    system.CheckObjectsOnce(1);
    EXPECT_TRUE(system.GetTargetList().empty());
    system.CheckObjectsOnce(1);
    EXPECT_EQ(failing->runs, 1);
    failing->SetLocation(FTilePt{5 * 16 + 8, 4 * 16 + 8});
    system.MoveObjectInWorld(failing);
    EXPECT_EQ(system.GetTargetList().size(), 1u) << "back on its next move";
    // A tree that takes its object out of the world keeps its target for
    // the next move to settle.
    failing->answer = TreeTav::kPrimTrue;
    failing->leaves = true;
    system.CheckObjectsOnce(1);
    EXPECT_EQ(system.GetTargetList().size(), 1u);
}

// The system must cope with its lists changing while a tree runs. In the first check the influence
// that triggered the pond disappears, yet its lockout is still recorded. In the second the pond
// removes itself, and its target may go only after the check has finished with it.
TEST_F(Targets, ATreeMayTakeAwayItsInfluenceOrItsOwnTarget)
{
    Pond* pond = At<Pond>(9000, 5, 5);
    cXObject* heater = At(9001, 6, 5);
    Heat(heater);
    // A lockout of one tick, so the very next check can run the tree again.
    pond->SetTemp(0, 1);
    pond->removes = heater;
    EXPECT_TRUE(system.CheckObjectsOnce(1));
    EXPECT_TRUE(system.GetObjectList().empty());
    ASSERT_EQ(system.GetTargetList().size(), 1u);
    EXPECT_EQ(static_cast<PassiveInfluenceTarget*>(system.GetTargetList()[0].get())->GetLockouts().size(), 1u);

    Heat(heater);
    pond->removes = pond;
    EXPECT_TRUE(system.CheckObjectsOnce(1));
    EXPECT_EQ(pond->runs, 2);
    EXPECT_TRUE(system.GetTargetList().empty()) << "dropped once its check was over";
}

TEST(InfluenceWithoutMap, SystemStepsSkipTheMissingMap)
{
    // No Map is built here, so the system has no grid to work on. Each step must return early with
    // its empty answer, false or null, even when the person passed is null too.
    System system;
    EXPECT_FALSE(system.CheckObjectsOnce(1));
    system.FlushSystem();
    std::vector<MoodletWithOrigin> moodlets;
    std::vector<unsigned int> topics;
    std::vector<SkillIncrement> skills;
    EXPECT_EQ(system.NotifySimulator(nullptr, 0, 0, moodlets, topics, skills), nullptr);
}

} // namespace

namespace
{

// Goes through the person's own Simulate and reads the calls it makes from the fixture's log.
// Topics are handed on even though the television has none.
TEST_F(Influences, APersonsStepHandsOnWhatReachesIt)
{
    cXObject* television = Lamp(8, 8);
    ASSERT_TRUE(system.AddObjectToMap(television, 3, 2, kTelevision, PassiveInfluencePerson::kNoLimitation));
    cXPerson* person = Person(7, 9, 8);
    // A skill gain is points per hour times the time since the last check. The first step has no
    // earlier check to measure from and so must hand on 0, not the time since tick 0.
    person->Simulate(100);
    EXPECT_EQ(town.log.Count("PassiveMoodlets 70/5"), 1);
    EXPECT_EQ(town.log.Count("PassiveTopics"), 1);
    EXPECT_EQ(town.log.Count("PassiveSkills 4+0.000000"), 1) << "no hours before the first check";
    town.log.Clear();
    // 900 ticks of 2 seconds: half an hour at 12 points an hour.
    person->Simulate(1000);
    EXPECT_EQ(town.log.Count("PassiveSkills 4+6.000000"), 1);
    // Out of reach, the passive moodlets are emptied.
    town.log.Clear();
    Stand(person, 1, 1);
    person->Simulate(1001);
    EXPECT_EQ(town.log.Count("PassiveMoodlets"), 1);
}

} // namespace

namespace
{

// Width and height differ, so a grid built with the two swapped would be noticed.
class WorldSize : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 40; }
    int GetWorldLayoutHeight() const override { return 30; }
};

// The world makes the grid through the hook the person side fills, and the
// simulator makes the system through the person services the game installs;
// objects that move or go reach the system through the default services.
class InfluenceSetUp : public regtest::Registry
{
};

TEST_F(InfluenceSetUp, TheWorldAndTheSimulatorMakeTheirParts)
{
    // The services and the factory must be in place before the world is created, since that is
    // when the grid is made and its size asked for. They are locals of the test, so the setters
    // are called again at the end, before the locals go.
    WorldSize size;
    SetWorldServices(&size);
    Map::InstallFactory();
    cFixedWorld::CreateTheWorld();
    ASSERT_NE(GetFixedWorld()->GetPassiveInfluenceMap(), nullptr);
    EXPECT_EQ(Map::s_passiveInfluenceMap, GetFixedWorld()->GetPassiveInfluenceMap());
    EXPECT_EQ(Map::s_passiveInfluenceMap->GetWidth(), 40);
    EXPECT_EQ(Map::s_passiveInfluenceMap->GetHeight(), 30);

    PersonSimServices persons;
    SimServices services;
    services.person = &persons;
    SetSimServices(services);
    {
        // The inner scope ends the simulator, and with it the system, while the person services it
        // was built from are still alive.
        cSimulator simulator;
        simulator.Init();
        ASSERT_NE(simulator.GetPassiveInfluenceSystem(), nullptr);
        EXPECT_EQ(System::s_passiveInfluenceSystem, simulator.GetPassiveInfluenceSystem());

        cXObject* lamp = Add(regtest::kLamp);
        Stand(lamp, 5, 5);
        EXPECT_TRUE(System::s_passiveInfluenceSystem->AddObjectToMap(lamp, 0, 3, 2, 0, 0, 0, {20, 1}, 0,
                                                                     PassiveInfluencePerson::kNoLimitation));
        EXPECT_NE(Map::s_passiveInfluenceMap->GetListForTile(5, 5), nullptr);
        // Only the location is set. Unlike in the other fixtures, nobody calls MoveObjectInWorld,
        // so the item reaches tile (9, 9) through the object services alone.
        lamp->SetLocation(FTilePt{9 * 16 + 8, 9 * 16 + 8}, 1);
        EXPECT_EQ(Map::s_passiveInfluenceMap->GetListForTile(5, 5), nullptr) << "it followed its object";
        EXPECT_NE(Map::s_passiveInfluenceMap->GetListForTile(9, 9), nullptr);
        GetObjectWorldServices().RemoveFromPassiveInfluences(lamp);
        EXPECT_EQ(Map::s_passiveInfluenceMap->GetListForTile(9, 9), nullptr);
        EXPECT_TRUE(System::s_passiveInfluenceSystem->GetPersonList().empty());

        // A tree's request comes the same way through the objects' services.
        PassiveInfluenceRequest request;
        request.shape = 3;
        request.radius = 2;
        request.moodletName = 20;
        request.moodletOrigin = 1;
        EXPECT_TRUE(GetObjectWorldServices().AddToPassiveInfluences(lamp, request));
        EXPECT_NE(Map::s_passiveInfluenceMap->GetListForTile(9, 9), nullptr);
        GetObjectWorldServices().RemoveFromPassiveInfluences(lamp);
        EXPECT_EQ(Map::s_passiveInfluenceMap->GetListForTile(9, 9), nullptr);
    }
    EXPECT_EQ(System::s_passiveInfluenceSystem, nullptr);
    SetSimServices(SimServices{});
    cFixedWorld::DestroyTheWorld();
    EXPECT_EQ(Map::s_passiveInfluenceMap, nullptr);
    SetPassiveInfluenceMapFactory(nullptr);
    SetWorldServices(nullptr);
}

} // namespace
