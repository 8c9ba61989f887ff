/*
 * Checks the registry's bookkeeping: which id an object gets, where it can be found, what status
 * is kept for it and what is forgotten when it goes. The tests drive the fixture's registry
 * directly and set fields of its world, such as the game state or author mode, to steer the
 * answers. The same world records what the registry reports back, such as the selected person and
 * the objects to forget. Ids come in two ranges, ordinary ones and reserved ones from 0x4000 up,
 * and several lookups see only the ordinary range.
 */
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/cSimulator.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace regtest;

TEST_F(Registry, NewIdIsTheLowestFree)
{
    // Leaves a gap at 3, so the lowest free id differs from the one after the highest.
    for (short id : {1, 2, 4})
        Add(kLamp, id);
    EXPECT_EQ(registry.GetNewId(), 3);
    Add(kLamp, 3);
    EXPECT_EQ(registry.GetNewId(), 5);
    world.gameState = ObjectModule::kHighIdGameState;
    // In this game state the search starts at 1025, although 5 is still free below it.
    EXPECT_EQ(registry.GetNewId(), 1025);
    Add(kLamp, 1025);
    EXPECT_EQ(registry.GetNewId(), 1026);
}

TEST_F(Registry, ReservedIdsLiveApart)
{
    std::vector<cXObject*> made;
    for (int i = 0; i < 3; ++i)
    {
        cXObject* object = Make(kVase);
        EXPECT_EQ(registry.AddObject(object, ObjectModule::kAnyReservedID), 0x4000 + i);
        made.push_back(object);
    }
    // The ordinary lookup does not see reserved ids and returns null. GetObject and the guid
    // search do find these objects, the guid search giving the first one made.
    EXPECT_EQ(registry.GetXObjectFromID(0x4000), nullptr);
    EXPECT_EQ(registry.GetObject(0x4000), made[0]);
    EXPECT_EQ(registry.GetObject(0x4002), made[2]);
    EXPECT_EQ(registry.GetObjectByGUID(kVase), made[0]);
    for (cXObject* object : made)
        EXPECT_TRUE(registry.IsValidObject(object));
    EXPECT_EQ(registry.GetNumObjects(), 3);
}

TEST_F(Registry, OccupiedIdRefusedWithTheHolderUntouched)
{
    cXObject* holder = Add(kLamp, 5);
    cXObject* other = Make(kVase);
    // A refused add returns 0, which is never a valid id, and leaves both the registry and the
    // current holder as they were.
    EXPECT_EQ(registry.AddObject(other, 5), 0);
    EXPECT_EQ(registry.GetXObjectFromID(5), holder);
    EXPECT_EQ(holder->GetID(), 5);
    EXPECT_FALSE(registry.IsValidObject(other));
    EXPECT_EQ(ListIds(), (std::vector<short>{5}));
    // After a refusal the object still belongs to the caller, who must end it through
    // DestroyObject because a plain delete halts.
    other->DestroyObject();
    // Ids below 1 are refused too.
    cXObject* negative = Make();
    EXPECT_EQ(registry.AddObject(negative, -3), 0);
    negative->DestroyObject();
}

TEST_F(Registry, AnIdPastTheEndGrowsTheRegistry)
{
    Add(kLamp, 10);
    // The number covers the empty places below the highest id too: one object at id 10 counts as
    // 10, and the lowest free id is still 1.
    EXPECT_EQ(registry.GetNumObjects(), 10);
    EXPECT_EQ(registry.GetNewId(), 1);
}

TEST_F(Registry, AppendOrPrepend)
{
    cXObject* a = Make();
    cXObject* b = Make();
    cXObject* c = Make();
    // The list grows as 1, then 1 2 by appending, then 3 1 2 when the last add puts its object in
    // front. List order thus follows the way of adding, not the ids.
    registry.AddObject(a, 1, true);
    registry.AddObject(b, 2, true);
    registry.AddObject(c, 3); // the two-argument form prepends
    EXPECT_EQ(ListIds(), (std::vector<short>{3, 1, 2}));
    EXPECT_EQ(registry.GetLastXObject(), b);
}

// Idle status and flags are kept for each id and must not disturb each other: changing a flag
// leaves the status alone, and writing the status leaves the flags alone.
TEST_F(Registry, StatusWords)
{
    Add(kLamp, 1);
    EXPECT_EQ(registry.GetIdleStatus(1), -1);
    for (ObjectModule::TavFlag flag :
         {ObjectModule::kSimulated, ObjectModule::kIndependent, ObjectModule::kErrorPending, ObjectModule::kAutonomous})
        EXPECT_FALSE(registry.GetTavFlag(1, flag));
    registry.SetTavFlag(1, ObjectModule::kAutonomous, true);
    registry.SetIdleStatus(1, 7);
    EXPECT_TRUE(registry.GetTavFlag(1, ObjectModule::kAutonomous));
    EXPECT_EQ(registry.GetIdleStatus(1), 7);
    registry.SetTavFlag(1, ObjectModule::kSimulated, true);
    registry.SetTavFlag(1, ObjectModule::kAutonomous, false);
    EXPECT_EQ(registry.GetIdleStatus(1), 7);
    EXPECT_TRUE(registry.GetTavFlag(1, ObjectModule::kSimulated));
    // The value is one bit too wide for 16 bits. The excess has to be dropped, or it could spill
    // into the flags, which is why a set flag is checked afterwards.
    registry.SetIdleStatus(1, 0x12345); // only the low 16 bits
    EXPECT_EQ(registry.GetIdleStatus(1), 0x2345);
    EXPECT_TRUE(registry.GetTavFlag(1, ObjectModule::kSimulated));
}

TEST_F(Registry, StatusOfIdsOutsideTheRegistryReadsZeroAndWritesNothing)
{
    Add(kLamp, 1);
    // Covers zero, a negative id, the first id past the end, the first reserved id and one too
    // large for a short. They read 0 rather than the -1 of a fresh object, and writing to them
    // does not enlarge the registry.
    for (int id : {0, -1, 2, 0x4000, 40000})
    {
        registry.SetIdleStatus(id, 5);
        registry.SetTavFlag(id, ObjectModule::kSimulated, true);
        registry.ClearIdleStatus(id);
        EXPECT_EQ(registry.GetIdleStatus(id), 0) << id;
        EXPECT_FALSE(registry.GetTavFlag(id, ObjectModule::kSimulated)) << id;
    }
    EXPECT_EQ(registry.GetNumObjects(), 1);
}

TEST_F(Registry, TileTableSizedByTheWorld)
{
    EXPECT_EQ(registry.GetTileColumns(), 16);
    EXPECT_EQ(registry.GetTileRows(), 16);
    registry.SetTileObjectID(CTilePt(3, 4, 1), 9);
    EXPECT_EQ(registry.GetTileObjectID(CTilePt(3, 4, 2)), 9); // the level is not part of the key
    // Each tile lies one step beyond a different edge: column -1, row 16, column 16 and row -1.
    // Writes there are dropped and reads give 0, which means no object.
    for (CTilePt outside : {CTilePt(-1, 4, 1), CTilePt(3, 16, 1), CTilePt(16, 0, 1), CTilePt(0, -1, 1)})
    {
        registry.SetTileObjectID(outside, 7);
        EXPECT_EQ(registry.GetTileObjectID(outside), 0);
    }
}

// A behaviour of one tree whose first node runs a given primitive.
class OneNode : public Behavior
{
public:
    // The second argument sets how many parameters the tree's frame has, and 0 gives a frame
    // without a cell to write to.
    OneNode(short opcode, std::uint8_t params)
    {
        treetest::TreeSpec spec;
        spec.nodes = {treetest::Node(opcode, treetest::T, treetest::F)};
        spec.params = params;
        mBehavior.Add(4096, spec);
    }
    int GetNodeRef(short tree, short node, BehaviorNode** out) override
    {
        return mBehavior.GetNodeRef(tree, node, out);
    }
    int GetTree(short tree, ObjectDataBehaviorTree** out, bool load) override
    {
        return mBehavior.GetTree(tree, out, load);
    }

private:
    treetest::TestBehavior mBehavior;
};

// Clearing always marks the id as cleared. The old idle value is handed to the running frame only
// if its node is primitive 0 and the frame has a parameter: 6 then lands in cell 0, and in the
// other cases nothing is written.
TEST_F(Registry, ClearIdleStatusTellsASleepingFrameOnlyThroughACellItHas)
{
    const struct
    {
        const char* name;
        short opcode;
        std::uint8_t params;
        short expected;
    } cases[] = {{"sleeping", 0, 4, 6}, {"another primitive", 9, 4, 0}, {"no parameters", 0, 0, 0}};
    for (const auto& c : cases)
    {
        cXObject* object = Add();
        OneNode behavior(c.opcode, c.params);
        // The base class has to be named, because the Reset that cXObject declares hides this
        // two-argument form.
        object->TreeTav::Reset(&behavior, 4096);
        registry.SetIdleStatus(object->GetID(), 6);
        registry.ClearIdleStatus(object->GetID());
        EXPECT_EQ(registry.GetIdleStatus(object->GetID()), ObjectModule::kIdleCleared) << c.name;
        StackElem* frame = object->GetMainTavElem();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->numParams > 0 ? frame->params[0] : short{0}, c.expected) << c.name;
        // The behaviour lives only for this pass of the loop, so the object lets go of it before
        // it is killed.
        object->TreeTav::Reset(nullptr, 0);
        registry.KillObject(object->GetID());
    }
}

// The registry keeps separate lists by kind and place, and they must follow an object as it is
// added, placed and killed, or the simulator would tick from stale entries.
TEST_F(Registry, KindListsFollowTheKindTests)
{
    cXObject* person = Add(kVisitor);
    cXObject* lamp = Add(kLamp);
    ASSERT_EQ(registry.GetPersonList().size(), 1u);
    EXPECT_EQ(registry.GetPersonList()[0], person);
    EXPECT_TRUE(person->IsPerson());
    EXPECT_EQ(registry.GetPersonByGUID(kVisitor), person);
    // A fresh object stands nowhere: the simulator ticks it from the list of
    // objects out of the world; persons never go there.
    ASSERT_EQ(registry.GetSecondObjectList().size(), 1u);
    EXPECT_EQ(registry.GetSecondObjectList()[0], lamp);
    Stand(lamp, 2, 2);
    registry.ObjectPositionChanged(lamp);
    EXPECT_TRUE(registry.GetSecondObjectList().empty());
    registry.KillObject(person->GetID());
    EXPECT_TRUE(registry.GetPersonList().empty());
}

// The first object keeps the role until it is killed. Setting the same one again succeeds, so
// callers may repeat the call.
TEST_F(Registry, TutorialObjectIsNotReplacedByAnother)
{
    cXObject* a = Add();
    cXObject* b = Add();
    EXPECT_TRUE(registry.SetTutorialObject(a));
    EXPECT_FALSE(registry.SetTutorialObject(b));
    EXPECT_TRUE(registry.SetTutorialObject(a));
    registry.KillObject(a->GetID());
    EXPECT_EQ(registry.GetTutorialObject(), nullptr);
}

// The result tells whether the registry took the command: 1 for the three codes listed, 0 for one
// it leaves alone.
TEST_F(Registry, CommandsAnswered)
{
    for (short code : {141, 148, 153})
        EXPECT_EQ(registry.DoCommand(code, 0), 1) << code;
    EXPECT_EQ(registry.DoCommand(137, 0), 0);
}

TEST_F(Registry, DestroyEndsEveryObjectAndForgetsTheIds)
{
    // One ordinary and one reserved object, so that Destroy is seen to empty both ranges and to
    // bring each kind's instance count back to 0.
    Add(kLamp, 3);
    cXObject* reserved = Make(kVase);
    registry.AddObject(reserved, ObjectModule::kAnyReservedID);
    registry.Destroy();
    EXPECT_EQ(registry.GetNumObjects(), 0);
    EXPECT_EQ(registry.GetFirstXObject(), nullptr);
    EXPECT_EQ(catalog.Guid(kLamp)->mInstanceCount, 0);
    EXPECT_EQ(catalog.Guid(kVase)->mInstanceCount, 0);
    // Brings the registry up again, so the test does not leave the fixture's registry destroyed.
    registry.Init();
}

TEST_F(Registry, PlayersSelectionFoundByTheRecordsGuid)
{
    cXObject* visitor = Add(kVisitor);
    world.selectionGuid = kVisitor;
    registry.SelectPlayerTavs();
    EXPECT_EQ(world.selected, visitor);
    // The lamp's guid is registered to no person, so the earlier selection must be replaced by
    // null rather than kept.
    world.selectionGuid = kLamp; // a record without a live person
    registry.SelectPlayerTavs();
    EXPECT_EQ(world.selected, nullptr);
}

TEST_F(Registry, DeletingAnObjectMakesPersonsForgetIt)
{
    cXObject* visitor = Add(kVisitor);
    cXObject* lamp = Add(kLamp);
    // Copied now because the lamp no longer exists when the expected pair is compared.
    const short lampId = lamp->GetID();
    world.selected = visitor;
    registry.KillObject(lampId);
    EXPECT_EQ(world.forgotten, (std::vector<std::pair<short, short>>{{visitor->GetID(), lampId}}));
    // The selected person deleted: the selection moves on, and is cleared
    // when it stays on the person.
    registry.KillObject(visitor->GetID());
    EXPECT_EQ(world.selected, nullptr);
}

// Switching needs a town in any case shown here, and then either author mode, which allows it at
// once, or 20 simulated ticks.
TEST_F(Registry, SelectionSwitchingNeedsATownAndTwentyTicksOrAuthorMode)
{
    cSimulator simulator;
    simulator.Init();
    simulator.ReleasePause();
    EXPECT_FALSE(registry.IsSelectionSwitchingAllowed());
    world.neighborhood = true;
    EXPECT_FALSE(registry.IsSelectionSwitchingAllowed());
    world.author = true;
    EXPECT_TRUE(registry.IsSelectionSwitchingAllowed());
    world.author = false;
    for (int i = 0; i < 20; ++i)
        simulator.SimulateOneTick();
    EXPECT_TRUE(registry.IsSelectionSwitchingAllowed());
}

TEST_F(Registry, StatsCountValuesByHowObjectsLeave)
{
    cXObject* vase = Add(kVase);   // deleted on eviction
    cXObject* clock = Add(kClock); // type 7: skipped
    registry.MakeNewOutOfWorldObject(Kind(kBedMaster), nullptr);
    vase->SetData(kFieldCurrentValue, 30);
    // The clock's value is skipped, but its field 59 still counts, which is how the flag for 9
    // becomes true while the vase supplies the one for 1.
    clock->SetData(59, 9);
    vase->SetData(59, 1);
    // Each result starts with a value other than the expected one, so an output that ComputeStats
    // failed to write would be noticed.
    int valueA = -1;
    int valueB = -1;
    bool kind1 = false;
    bool kind9 = false;
    bool outside = true;
    registry.ComputeStats(&valueA, &valueB, &kind1, &kind9, &outside);
    EXPECT_EQ(valueA, 30);
    EXPECT_EQ(valueB, 0); // build-mode type 0 counts nowhere
    EXPECT_TRUE(kind1);
    EXPECT_TRUE(kind9);
    EXPECT_FALSE(outside); // nothing stands in the world
}

} // namespace
