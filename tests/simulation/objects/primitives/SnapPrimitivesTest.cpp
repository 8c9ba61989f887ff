// Snapping persons onto and in front of objects and into their slots,
// putting held objects down or into another object's slot, and snapping an
// object into a container's slot.
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace primtest;

constexpr short kLiteral = 7;
constexpr int kFieldOutcome = 52;
constexpr int kFieldConflict = 54;

// The middle of a tile, in sixteenths.
constexpr int Mid(int tile)
{
    return tile * 16 + 8;
}

XPrimParam Snap(short slot, short mode, unsigned short flags = 0)
{
    return Words({slot, mode, static_cast<short>(flags)});
}

class SnapTest : public Primitives
{
protected:
    SnapTest()
    {
        person = AddPerson();
        person->TreeTav::Initialize(4, person->GetTemps());
        at = person->GetStack().GetNewFrame();
        at->SetNbParams(2);
        table = Add(kTable);
        Put(table, Mid(5), Mid(5), 2);
        Put(person, Mid(3), Mid(3), 5);
        at->stackObject = table->GetID();
    }
    int Snap46(const XPrimParam& block) { return Run(person, 46, block, at); }

    TestPerson* person = nullptr;
    StackElem* at = nullptr;
    cXObject* table = nullptr;
};

TEST_F(SnapTest, InFrontAndOntoKeepTheFacing)
{
    EXPECT_EQ(Snap46(Snap(0, 2)), 1);
    EXPECT_EQ(person->GetLocation(), (FTilePt{Mid(6), Mid(5)}));
    EXPECT_EQ(person->GetDirection(), 5);
    EXPECT_EQ(person->GetData(kFieldOutcome), 0);
    // The snap without the blend flag does not blend, but resets the
    // animator to the person's direction.
    EXPECT_TRUE(person->blends.empty());
    EXPECT_EQ(person->resets, 1);
    // Its animator moves to the new place too, else the person would be
    // drawn where it stood.
    EXPECT_EQ(person->snaps, 1);
}

TEST_F(SnapTest, RoutingSlotTurnsWithTheObjectAndBlends)
{
    // Slot 0 lies one tile along the table's x and faces 6 steps round from
    // the table's facing; the table faces +x, so the slot lies one tile
    // along +y.
    Put(table, Mid(5), Mid(5), 2);
    EXPECT_EQ(Snap46(Snap(0, 3, 0x1)), 1);
    EXPECT_EQ(person->GetLocation(), (FTilePt{Mid(5), Mid(6)}));
    EXPECT_EQ(person->GetDirection(), 0);
    ASSERT_EQ(person->blends.size(), 1u);
    EXPECT_EQ(person->blends[0], (std::vector<float>{Mid(3) - Mid(5), Mid(3) - Mid(6), 5.0f}));
}

TEST_F(SnapTest, RoutingSlotThatSnapsToDirection)
{
    cXObject* chair = Add(kChair);
    Put(chair, Mid(8), Mid(8), 1);
    at->stackObject = chair->GetID();
    EXPECT_EQ(Snap46(Snap(0, 3)), 1);
    // Snap direction 2 on top of the chair's facing 1.
    EXPECT_EQ(person->GetDirection(), 3);
}

TEST_F(SnapTest, RoutingSlotNamingAnObjectSlotPutsThePersonInIt)
{
    EXPECT_EQ(Snap46(Snap(1, 3)), 1);
    EXPECT_EQ(person->GetContainer(), table);
    EXPECT_EQ(table->GetContainedObject(1), person);
    EXPECT_EQ(person->snaps, 1);
}

TEST_F(SnapTest, SlotNumbersModesAndTheStackObject)
{
    struct Case
    {
        const char* name;
        XPrimParam block;
        short error;
    };
    const Case cases[] = {
        {"mode 3, slot number equal to the count", Snap(2, 3), 27},
        {"mode 3, negative slot", Snap(-1, 3), 27},
        {"mode 4, no global slots", Snap(0, 4), 27},
        {"mode 0, parameter outside the frame", Snap(2, 0), 8},
        {"unknown mode", Snap(0, 9), 36},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        person->ClearError();
        EXPECT_EQ(Snap46(c.block), -1);
        EXPECT_EQ(person->GetError(), c.error);
    }
    // Mode 0 takes the slot number from the frame parameter.
    at->params[1] = 0;
    EXPECT_EQ(Snap46(Snap(1, 0)), 1);
    EXPECT_EQ(person->GetLocation(), (FTilePt{Mid(5), Mid(6)}));

    at->stackObject = 0;
    person->ClearError();
    EXPECT_EQ(Snap46(Snap(0, 1)), -1);
    EXPECT_EQ(person->GetError(), 21);
}

TEST_F(SnapTest, RefusalsLeaveTheirReasonInTheFields)
{
    // One tile in front of a table at the edge is outside the world.
    Put(table, Mid(15), Mid(5), 2);
    EXPECT_EQ(Snap46(Snap(0, 2)), 0);
    EXPECT_EQ(person->GetData(kFieldOutcome), 2);
    EXPECT_EQ(person->GetData(kFieldConflict), 0);
    EXPECT_EQ(person->GetLocation(), (FTilePt{Mid(3), Mid(3)}));

    // Something in the way is named in field 54; a plate is not asked to
    // step aside.
    Put(table, Mid(5), Mid(5), 2);
    cXObject* plate = Add(kPlate);
    Put(plate, Mid(6), Mid(5));
    EXPECT_EQ(Snap46(Snap(0, 2, 0x2)), 0);
    EXPECT_EQ(cXObject::gPlacementError, 11);
    EXPECT_EQ(person->GetData(kFieldOutcome), 0);
    EXPECT_EQ(person->GetData(kFieldConflict), plate->GetID());
}

// A person whose every placement is refused because another person stands
// in the way.
class Hemmed : public TestPerson
{
public:
    using TestPerson::TestPerson;
    bool CanPlace(const FTilePt&, int, cXObject*, int) override
    {
        gPlacementError = 11;
        gPlacementConflict = blocker;
        return false;
    }
    cXObject* blocker = nullptr;
};

TEST_F(SnapTest, ABlockingPersonIsAskedToStepAside)
{
    auto* hemmed = new Hemmed(KindOf(kPerson));
    ASSERT_NE(registry.AddObject(hemmed, 0), 0);
    hemmed->Initialize();
    hemmed->TreeTav::Initialize(4, hemmed->GetTemps());
    StackElem* own = hemmed->GetStack().GetNewFrame();
    own->stackObject = table->GetID();
    hemmed->blocker = person;
    struct Case
    {
        const char* name;
        unsigned short flags;
        bool willMove;
        int asked;
        short outcome;
    };
    const Case cases[] = {
        {"asked and agrees", 0x2, true, 1, 1},
        {"asked and refuses", 0x2, false, 1, 0},
        {"not asked without the flag", 0x0, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        person->askedToMove = 0;
        person->willMove = c.willMove;
        EXPECT_EQ(Run(hemmed, 46, Snap(0, 2, c.flags), own), 0);
        EXPECT_EQ(person->askedToMove, c.asked);
        EXPECT_EQ(hemmed->GetData(kFieldOutcome), c.outcome);
        EXPECT_EQ(hemmed->GetData(kFieldConflict), person->GetID());
    }
}

TEST_F(SnapTest, IgnoringRoomsSkipsTheWallStep)
{
    // A wall between tile (3, 3) and tile (4, 3).
    CTilePt from(FTilePt{Mid(3), Mid(3)}, 1);
    CTilePt to(FTilePt{Mid(4), Mid(3)}, 1);
    TileWallsSegment mine = kWallNone;
    TileWallsSegment theirs = kWallNone;
    ASSERT_TRUE(TileWalls::GetWallSegsBetweenTiles(&from, &to, mine, theirs));
    grid.At(3, 3).walls.AddWall(mine);
    const FTilePt destination{Mid(4), Mid(3)};
    EXPECT_EQ(person->TrySnap(destination, 1, nullptr, 0, false, 1, false), 0);
    EXPECT_EQ(person->GetLocation(), (FTilePt{Mid(3), Mid(3)}));
    EXPECT_EQ(person->TrySnap(destination, 1, nullptr, 0, true, 1, false), 1);
    EXPECT_EQ(person->GetLocation(), destination);
    EXPECT_EQ(person->GetDirection(), 1);
}

TEST_F(SnapTest, OutOfTheWorldIsRefusedBeforePlacement)
{
    cXObject::gPlacementError = 0;
    EXPECT_EQ(person->TrySnap(FTilePt{Mid(20), Mid(3)}, 1, nullptr, 0, false, 1, false), 0);
    EXPECT_EQ(cXObject::gPlacementError, 1);
}

TEST_F(SnapTest, DropPutsTheHeldObjectSquareInFront)
{
    cXObject* plate = Add(kPlate);
    plate->SetData(kFieldDirection, 3);
    ASSERT_TRUE(plate->Place(person->GetLocation(), 1, person, 0));
    Put(person, Mid(3), Mid(3), 2);
    EXPECT_EQ(Run(person, 5, XPrimParam{}, at), 1);
    EXPECT_EQ(plate->GetLocation(), (FTilePt{Mid(4), Mid(3)}));
    EXPECT_EQ(plate->GetDirection(), 2);
    EXPECT_EQ(person->GetContainedObject(0), nullptr);
    // Nothing held: false.
    EXPECT_EQ(Run(person, 5, XPrimParam{}, at), 0);
}

TEST_F(SnapTest, DropRefusesWater)
{
    cXObject* plate = Add(kPlate);
    Put(person, Mid(3), Mid(3), 2);
    for (int surface : {2, 3})
    {
        ASSERT_TRUE(plate->Place(person->GetLocation(), 1, person, 0));
        person->surface = surface;
        EXPECT_EQ(Run(person, 5, XPrimParam{}, at), 0) << surface;
    }
    person->surface = 0;
    grid.groundSurface = 3;
    EXPECT_EQ(Run(person, 5, XPrimParam{}, at), 0);
    grid.groundSurface = 0;
    EXPECT_EQ(Run(person, 5, XPrimParam{}, at), 1);
}

TEST_F(SnapTest, DropOntoHandsTheHeldObjectToTheStackObjectsSlot)
{
    cXObject* plate = Add(kPlate);
    cXObject* tray = Add(kTable);
    Put(me, Mid(9), Mid(9), 0);
    Put(tray, Mid(7), Mid(7), 0);
    ASSERT_TRUE(plate->Place(FTilePt{-1, -1}, 1, me, 1));
    ASSERT_EQ(me->GetContainedObject(1), plate);
    Target(tray);
    frame->params[0] = 1;
    struct Case
    {
        const char* name;
        XPrimParam block;
        int answer;
        short error;
    };
    const Case cases[] = {
        {"no such slot of mine", Words({0, 5, 0, 0}), -1, 27},
        {"parameter outside the frame", Words({1, 7, 0, 0}), -1, 8},
        {"an empty slot", Words({0, 0, 0, 0}), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        me->ClearError();
        EXPECT_EQ(Run(43, c.block), c.answer);
        EXPECT_EQ(me->GetError(), c.error);
    }
    // The slot number from parameter 0, the target slot a literal.
    EXPECT_EQ(Run(43, Words({1, 0, 0, 0})), 1);
    EXPECT_EQ(tray->GetContainedObject(0), plate);
    EXPECT_EQ(me->GetContainedObject(1), nullptr);
    Target(nullptr);
    EXPECT_EQ(Run(43, Words({0, 0, 0, 0})), -1);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(SnapTest, SnapObjectTurnsToTheSlot)
{
    cXObject* plate = Add(kPlate);
    auto block = [&](short object, short container, short slot) {
        XPrimParam b = Words({object, 0, container});
        b.bytes[2] = kLiteral;
        b.bytes[6] = kLiteral;
        b.bytes[7] = 2; // temp 0
        me->SetTemp(0, slot);
        return b;
    };
    // Slot 0 at the table's middle faces away: the table's facing plus 4.
    Put(table, Mid(5), Mid(5), 1);
    EXPECT_EQ(Run(72, block(plate->GetID(), table->GetID(), 0)), 1);
    EXPECT_EQ(table->GetContainedObject(0), plate);
    EXPECT_EQ(plate->GetDirection(), 5);
    // Slot 1 gives its facing 2 on top of the table's.
    EXPECT_EQ(Run(72, block(plate->GetID(), table->GetID(), 1)), 1);
    EXPECT_EQ(plate->GetDirection(), 3);
    // A person takes the slot's place and facing and snaps its animator.
    cXObject* bench = Add(kTable);
    Put(bench, Mid(9), Mid(5), 0);
    EXPECT_EQ(Run(72, block(person->GetID(), bench->GetID(), 1)), 1);
    EXPECT_EQ(person->GetLocation(), (FTilePt{Mid(9) + 8, Mid(5)}));
    EXPECT_EQ(person->GetDirection(), 2);
    EXPECT_EQ(person->snaps, 1);

    struct Case
    {
        const char* name;
        short object, container, slot;
        short error;
    };
    const Case cases[] = {
        {"no object", 999, table->GetID(), 0, 51},
        {"no container", plate->GetID(), 999, 0, 12},
        {"no slot", plate->GetID(), table->GetID(), 2, 27},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        me->ClearError();
        EXPECT_EQ(Run(72, block(c.object, c.container, c.slot)), -1);
        EXPECT_EQ(me->GetError(), c.error);
    }
}

} // namespace
