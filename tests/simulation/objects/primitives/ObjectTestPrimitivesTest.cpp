// The primitives that test objects and persons and pace trees: type tests,
// a person coming through a door, the tutorial object, the user event, the
// distance and direction to the stack object, the role tests and waking the
// stack object.
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/PlacementServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace primtest;
using regtest::kBedMaster;
using regtest::kBedPart01;

// Scope numbers: with kLiteral the operand's index is itself the value, with kTemps it picks one
// of the object's temps.
constexpr short kLiteral = 7;
constexpr short kTemps = 8;

// Packs the GUID into bytes 0 to 3 and the object id into bytes 4 and 5, both big-endian. In the
// flags, 0x01 widens the match to kinds of the same file, 0x02 stores the GUID in temps 1 and 2,
// and 0x04 takes it from there.
XPrimParam TypeTest(unsigned int guid, short id, unsigned char flags)
{
    XPrimParam block{};
    WriteU32BE(block.bytes, guid);
    WriteU16BE(block.bytes + 4, static_cast<std::uint16_t>(id));
    block.bytes[6] = kLiteral;
    block.bytes[7] = flags;
    return block;
}

using ObjectTests = Primitives;

TEST_F(ObjectTests, TypeTestByGuidMasterFamilyAndTemps)
{
    cXObject* part = nullptr;
    // Making the lead kind also registers its parts, so the part is looked up by walking the
    // registry.
    registry.MakeNewOutOfWorldObject(KindOf(kBedMaster), nullptr);
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
        if (at->GetGUID() == kBedPart01)
            part = at;
    ASSERT_NE(part, nullptr);
    cXObject* table = Add(kTable);
    struct Case
    {
        const char* name;
        unsigned int guid;
        cXObject* object;
        unsigned char flags;
        short temp1, temp2;
        int answer;
    };
    // In the last two rows the block names a different kind from the temps, so reading the wrong
    // source would flip the answer. Temp 1 is the high half of the GUID and temp 2 the low half.
    const Case cases[] = {
        {"same kind", kTable, table, 0, 0, 0, 1},
        {"another kind", kPlate, table, 0, 0, 0, 0},
        {"a part against its group's lead kind", kBedMaster, part, 0, 0, 0, 1},
        {"a kind of the same file", kTableCloth, table, 0x01, 0, 0, 1},
        {"a kind of another file", kPlate, table, 0x01, 0, 0, 0},
        {"an unknown kind as family", 0x7777, table, 0x01, 0, 0, 0},
        {"the temps name the kind", kPlate, table, 0x04, 0, static_cast<short>(kTable), 1},
        {"the temps name another", kTable, table, 0x04, 0, static_cast<short>(kPlate), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        me->SetTemp(1, c.temp1);
        me->SetTemp(2, c.temp2);
        EXPECT_EQ(Run(32, TypeTest(c.guid, c.object->GetID(), c.flags)), c.answer);
    }
    // Storing the GUID answers true whatever the object is.
    EXPECT_EQ(Run(32, TypeTest(0x12345678u, table->GetID(), 0x02)), 1);
    EXPECT_EQ(me->GetTemp(1), 0x1234);
    EXPECT_EQ(me->GetTemp(2), 0x5678);

    // A missing object is an error, -1, and not the plain 0 of a kind that does not match.
    EXPECT_EQ(Run(32, TypeTest(kTable, 999, 0)), -1);
    EXPECT_EQ(me->GetError(), 23);
}

class DoorTest : public Primitives
{
protected:
    DoorTest()
    {
        door = Add<TestDoor>(kDoor);
        other = Add<TestDoor>(kDoor);
        // The door at the middle of tile (4, 4), its other side on the
        // tile beyond; its axis runs along y.
        Put(door, 4 * 16 + 8, 4 * 16, 0);
        // Both calls come to (72, 64) in sixteenths of a tile: 4 * 16 + 8 is 72, and 3 * 16 + 16
        // is 64, as is 4 * 16.
        Put(other, 4 * 16 + 8, 3 * 16 + 16, 0);
        // The link is set on this door only, since it is the one named in the block. DoorEdges
        // removes it to get a door that finds nobody.
        door->otherSide = other;
    }
    XPrimParam Block(unsigned char filter = 0)
    {
        XPrimParam block = Words({door->GetID()});
        block.bytes[2] = kLiteral;
        // 0 admits anyone, 2 only primary persons, and 1 turns a primary person away.
        block.bytes[3] = filter;
        return block;
    }
    TestDoor* door = nullptr;
    TestDoor* other = nullptr;
};

// A person beside the door, across its axis, is found only within the
// person's width; one walking in along the axis within the radius is found.
TEST_F(DoorTest, CandidatesByPlaceAndHeading)
{
    TestPerson* person = AddPerson();
    // Quarter turns. From y 84 the first heading leads toward the door at y 64; from y 44 it would
    // lead away, so the row behind the door uses the second.
    const float towardMinusY = 1.5707963f;
    const float towardPlusY = -1.5707963f;
    struct Case
    {
        const char* name;
        int dx, dy;
        float heading;
        short radius;
        int answer;
    };
    // Radius 0 stands for a default reach: a person at 28 is found and one at 29 is not, while
    // radius 40 takes in 29 as well.
    const Case cases[] = {
        {"beside, 5 sixteenths", 5, 0, 0.0f, 0, 1},
        {"beside, 6 sixteenths", 6, 0, 0.0f, 0, 0},
        {"in front, walking in", 0, 20, towardMinusY, 0, 1},
        {"in front, walking away", 0, 20, towardPlusY, 0, 0},
        {"behind, walking in", 0, -20, towardPlusY, 0, 1},
        {"in front at 28 with radius 0", 0, 28, towardMinusY, 0, 1},
        {"in front at 29 with radius 0", 0, 29, towardMinusY, 0, 0},
        {"in front at 29 with radius 40", 0, 29, towardMinusY, 40, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The door's centre is (72, 64).
        Put(person, 72 + c.dx, 64 + c.dy);
        person->heading = c.heading;
        // Temp 0 carries the radius in and the found person's id out, so it must be set again
        // before every run. Otherwise the last id would be read as a radius.
        me->SetTemp(0, c.radius);
        EXPECT_EQ(Run(19, Block()), c.answer);
        EXPECT_EQ(me->GetTemp(0), c.answer ? person->GetID() : 0);
    }
}

TEST_F(DoorTest, GhostsAndFilteredPersonsAreSkippedButLaterOnesTested)
{
    TestPerson* ghost = AddPerson();
    TestPerson* walker = AddPerson();
    ghost->ghost = true;
    // The ghost is added first and stands nearer than the walker, so a search that gave up at the
    // first person would find nobody.
    Put(ghost, 72, 66);
    Put(walker, 72, 67);
    me->SetTemp(0, 0);
    EXPECT_EQ(Run(19, Block()), 1);
    EXPECT_EQ(me->GetTemp(0), walker->GetID());

    // Only primary persons: the walker is not one.
    me->SetTemp(0, 0);
    EXPECT_EQ(Run(19, Block(2)), 0);
    walker->primary = true;
    me->SetTemp(0, 0);
    EXPECT_EQ(Run(19, Block(2)), 1);
    me->SetTemp(0, 0);
    // The walker is primary by now, which is what filter 1 rejects.
    EXPECT_EQ(Run(19, Block(1)), 0);
}

// The spawner's persons only: one not spawned is passed over.
class SpawnedOnly : public PlacementServices
{
public:
    // Everyone counts as spawned but the person in left; with left null, no person is held back.
    bool IsTavSpawned(cXObject* person) override { return person != left; }
    cXObject* left = nullptr;
};

TEST_F(DoorTest, PersonsNotSpawnedAreNotTested)
{
    TestPerson* absent = AddPerson();
    TestPerson* walker = AddPerson();
    Put(absent, 72, 66);
    Put(walker, 72, 67);
    SpawnedOnly spawner;
    spawner.left = absent;
    // spawner is a local, so the service pointer is reset at the end of the test, before the
    // object goes away.
    SetPlacementServices(&spawner);
    me->SetTemp(0, 0);
    EXPECT_EQ(Run(19, Block()), 1);
    EXPECT_EQ(me->GetTemp(0), walker->GetID());
    SetPlacementServices(nullptr);
}

TEST_F(DoorTest, DoorEdges)
{
    AddPerson();
    XPrimParam missing = Words({999});
    missing.bytes[2] = kLiteral;
    EXPECT_EQ(Run(19, missing), -1);
    // A missing door fails without raising a code. An object that is no door, or a door with no
    // other side, merely answers 0.
    EXPECT_EQ(me->GetError(), 0);
    XPrimParam notDoor = Words({me->GetID()});
    notDoor.bytes[2] = kLiteral;
    EXPECT_EQ(Run(19, notDoor), 0);
    door->otherSide = nullptr;
    EXPECT_EQ(Run(19, Block()), 0);
}

TEST_F(ObjectTests, TutorialClaimReleaseAndBadOperation)
{
    cXObject* other = Add(kPlate);
    XPrimParam claim{};
    XPrimParam release{};
    release.bytes[0] = 1;
    EXPECT_EQ(Run(10, claim), 1);
    EXPECT_EQ(registry.GetTutorialObject(), me);
    // Only the object holding the claim can give it up; for another one the release answers 0 and
    // the claim stands.
    EXPECT_EQ(Run(other, 10, release), 0);
    EXPECT_EQ(registry.GetTutorialObject(), me);
    EXPECT_EQ(Run(10, release), 1);
    EXPECT_EQ(registry.GetTutorialObject(), nullptr);
    XPrimParam bad{};
    bad.bytes[0] = 2;
    EXPECT_EQ(Run(10, bad), -1);
    EXPECT_EQ(me->GetError(), 54);
}

TEST_F(ObjectTests, UserEventTakesTwoTicksAndNeedsAStackObject)
{
    Target(Add(kPlate));
    XPrimParam block{};
    // Progress is kept in the frame's primitiveState. Two runs answer 2, and from the third on the
    // answer is 1 without further waiting.
    EXPECT_EQ(Run(35, block), 2);
    EXPECT_EQ(Run(35, block), 2);
    EXPECT_EQ(Run(35, block), 1);
    EXPECT_EQ(Run(35, block), 1);

    // Starts the wait afresh. The stack object is not looked at until the second run, so the first
    // still answers 2.
    frame->primitiveState = 0;
    Target(nullptr);
    EXPECT_EQ(Run(35, block), 2);
    EXPECT_EQ(Run(35, block), -1);
    EXPECT_EQ(me->GetError(), 23);
}

TEST_F(ObjectTests, DistanceInTilesAndSixteenthsAndMissingObjects)
{
    cXObject* plate = Add(kPlate);
    Put(me, 16, 16);
    // The plate is 48 sixteenths away along x, which is 48 / 16 = 3 tiles.
    Put(plate, 16 + 48, 16);
    Target(plate);
    XPrimParam tiles = Words({3});
    EXPECT_EQ(Run(11, tiles), 1);
    EXPECT_EQ(me->GetTemp(3), 3);
    XPrimParam sixteenths = Words({4});
    // Flag 0x2 asks for sixteenths in place of whole tiles.
    sixteenths.bytes[2] = 0x2;
    EXPECT_EQ(Run(11, sixteenths), 1);
    // The short distance is the object's quick square root, truncated.
    EXPECT_EQ(me->GetTemp(4), static_cast<int>(me->CalcShortDistanceIn16thsOfTiles(plate)));
    EXPECT_NEAR(me->GetTemp(4), 48, 3);

    // From a missing object, and to a missing stack object.
    XPrimParam fromMissing = Words({5, 0, 999});
    fromMissing.bytes[2] = 0x1;
    fromMissing.bytes[3] = kLiteral;
    // A missing object is no failure here: the run answers 1 and stores -1 as the distance. The
    // direction primitive, tested below, raises an error instead.
    EXPECT_EQ(Run(11, fromMissing), 1);
    EXPECT_EQ(me->GetTemp(5), -1);
    Target(nullptr);
    EXPECT_EQ(Run(11, tiles), 1);
    EXPECT_EQ(me->GetTemp(3), -1);

    // There are temps 0 to 7, so 8 as the destination raises error 2.
    EXPECT_EQ(Run(11, Words({8})), -1);
    EXPECT_EQ(me->GetError(), 2);
}

TEST_F(ObjectTests, DirectionToTheStackObject)
{
    cXObject* plate = Add(kPlate);
    struct Case
    {
        int dx, dy;
        short direction;
    };
    // Directions count eighths of a turn from minus y through plus x: (0, -16) is 0, (16, 0) is 2,
    // (0, 16) is 4 and (-16, 0) is 6.
    const Case cases[] = {{16, 0, 2}, {16, 16, 3}, {0, -16, 0}, {-16, -16, 7}, {0, 16, 4}, {-16, 0, 6}};
    Put(me, 128, 128);
    Target(plate);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Put(plate, 128 + c.dx, 128 + c.dy);
        EXPECT_EQ(Run(12, Words({6, kTemps})), 1);
        EXPECT_EQ(me->GetTemp(6), c.direction);
    }
    // A raw direction below zero still turns into a facing.
    EXPECT_EQ(cXObject::WrapDirection(-1), 7);
    // A full turn below zero comes back to 0. A plain C++ remainder would not do for -1, as it
    // keeps the minus sign.
    EXPECT_EQ(cXObject::WrapDirection(-8), 0);

    // The word 0x0100 puts flag 1 into byte 4, so that the start is a named object; byte 5 then
    // receives the scope for id 999.
    XPrimParam fromMissing = Words({6, kTemps, 0x0100, 999});
    fromMissing.bytes[5] = kLiteral;
    EXPECT_EQ(Run(12, fromMissing), -1);
    EXPECT_EQ(me->GetError(), 23);
    // Cleared so that the 21 below is known to come from the next run. The named object reports 23
    // when missing, the stack object 21.
    me->ClearError();
    Target(nullptr);
    EXPECT_EQ(Run(12, Words({6, kTemps})), -1);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(ObjectTests, CheckObjectKinds)
{
    TestPerson* person = AddPerson();
    cXObject* plate = Add(kPlate);
    Put(plate, 40, 40);
    // Only the person gets a record, and only the plate is placed in the world, which is what the
    // rows for kinds 3 and 6 tell apart.
    town.records[person->GetID()] = FakeRecord(1);
    world.selected = person;
    struct Case
    {
        const char* name;
        short id;
        short kind;
        bool direct, autonomous;
        int answer;
    };
    const Case cases[] = {
        {"0: selected under direct control", person->GetID(), 0, true, false, 1},
        {"0: direct control is autonomous", person->GetID(), 0, true, true, 0},
        {"0: no direct control", person->GetID(), 0, false, false, 0},
        {"0: not a person", plate->GetID(), 0, true, false, 0},
        {"1: exists", plate->GetID(), 1, false, false, 1},
        {"1: missing", 999, 1, false, false, 0},
        {"2: a person", person->GetID(), 2, false, false, 1},
        {"2: not a person", plate->GetID(), 2, false, false, 0},
        {"3: a record", person->GetID(), 3, false, false, 1},
        {"3: no record", plate->GetID(), 3, false, false, 0},
        {"5: selected without direct control", person->GetID(), 5, false, false, 1},
        {"5: selected with direct control", person->GetID(), 5, true, false, 0},
        {"6: in the world", plate->GetID(), 6, false, false, 1},
        {"6: out of the world", person->GetID(), 6, false, false, 0},
        {"7: unknown", plate->GetID(), 7, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        services.direct = c.direct;
        services.autonomous = c.autonomous;
        EXPECT_EQ(Run(53, Words({c.id, kLiteral, c.kind})), c.answer);
    }
    // Kind 4 takes its input from temp 0 and writes its result back there. 9 is accepted and
    // leaves 0, while 10 raises error 20.
    me->SetTemp(0, 9);
    EXPECT_EQ(Run(53, Words({plate->GetID(), kLiteral, 4})), 1);
    EXPECT_EQ(me->GetTemp(0), 0);
    me->SetTemp(0, 10);
    EXPECT_EQ(Run(53, Words({plate->GetID(), kLiteral, 4})), -1);
    EXPECT_EQ(me->GetError(), 20);
    world.selected = nullptr;
}

// A sleeper standing on one node of a tree its behaviour serves.
class NotifyTest : public Primitives
{
protected:
    NotifyTest()
    {
        sleeper = AddPerson();
        // The sleeper needs its own tree stack before a frame can be taken from it.
        sleeper->TreeTav::Initialize(4, sleeper->GetTemps());
        waiting = sleeper->GetStack().GetNewFrame();
        waiting->SetNbParams(2);
        // The tree id and node 0 must agree with what StandOn registers, because the waiting node
        // is looked up through this frame.
        waiting->SetTreeID(4096);
        waiting->node = 0;
        waiting->behavior = &behavior;
        Target(sleeper);
    }
    // Gives tree 4096 a single node with the opcode and its first operand word. The tests call it
    // repeatedly and rely on the newest tree replacing the one before.
    void StandOn(short opcode, short index)
    {
        treetest::TreeSpec spec;
        spec.nodes.push_back(treetest::Node(opcode, treetest::T, treetest::F, {index}));
        behavior.Add(4096, spec);
    }
    TestPerson* sleeper = nullptr;
    StackElem* waiting = nullptr;
    treetest::TestBehavior behavior;
};

TEST_F(NotifyTest, IdleWaitsEndOnTheirNextRun)
{
    // Opcode 0 with operand 1 waits on the count in parameter 1. Waking has to zero that count and
    // also the sleeper's idle status, or it would go on sleeping.
    StandOn(0, 1);
    waiting->params[1] = 5;
    sleeper->SetIdleStatus(5);
    EXPECT_EQ(Run(49, XPrimParam{}), 1);
    EXPECT_EQ(waiting->params[1], 0);
    EXPECT_EQ(sleeper->GetIdleStatus(), 0);
    // The idle primitive now answers at once.
    XPrimParam idle = Words({1});
    EXPECT_EQ(Run(sleeper, 0, idle, waiting), 1);
}

TEST_F(NotifyTest, WaitForInputIdleAnimationAndEdges)
{
    // This opcode keeps its wait in the parameter named by the operand, here 0; opcode 64 below
    // waits on idleLoops instead.
    StandOn(17, 0);
    waiting->params[0] = 9;
    EXPECT_EQ(Run(49, XPrimParam{}), 1);
    EXPECT_EQ(waiting->params[0], 0);

    StandOn(64, 0);
    EXPECT_EQ(Run(49, XPrimParam{}), 1);
    EXPECT_EQ(sleeper->idleLoops, 0);

    // The frame has parameters 0 and 1 only, so a wait said to be in parameter 2 is error 8.
    StandOn(0, 2);
    EXPECT_EQ(Run(49, XPrimParam{}), -1);
    EXPECT_EQ(me->GetError(), 8);
    me->ClearError();

    // A node of any other kind, or no node at all, is left alone.
    StandOn(8, 0);
    EXPECT_EQ(Run(49, XPrimParam{}), 1);
    // The tree has just node 0, so node 5 finds nothing to wake and the run still succeeds.
    waiting->node = 5;
    EXPECT_EQ(Run(49, XPrimParam{}), 1);

    Target(nullptr);
    EXPECT_EQ(Run(49, XPrimParam{}), -1);
    EXPECT_EQ(me->GetError(), 21);
}

} // namespace
