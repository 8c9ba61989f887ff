// What objects are worth, their room score, the weather's damage, their
// catalogue entries, highlights, presentation bounds, debug drawing, the
// two wall calls of the trees and the budget.
#include "foundation/math/EBound.h"
#include "simulation/base/common/WeatherDamage.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace primtest;

// Notes the damage its damage tree is run with.
class Statue : public cXObject
{
public:
    using cXObject::cXObject;
    // Replaces the base method without calling it, so no tree runs here. The first parameter is
    // kept for entry 32; other entries and null parameters leave no trace.
    void RunTree(ObjEntryPoint entry, short, short* params) override
    {
        if (entry == 32 && params)
            damage.push_back(params[0]);
    }
    std::vector<short> damage;
};

// Refuses one guid chosen by the test; while refused is 0, every non-zero guid passes.
class GuidGate : public Services
{
public:
    bool GuidIsOk(unsigned int guid) override { return guid != refused; }
    unsigned int refused = 0;
};

class ObjectValue : public Primitives
{
protected:
    // Objects consult gate from here on, so a test can change its fields between calls. As a
    // member it is already constructed when this body runs.
    ObjectValue() { SetObjectPrimitiveServices(&gate); }

    // The parts of a new bed, lead first.
    std::vector<cXObject*> Bed()
    {
        // Makes the group from its master, then picks the parts out of the registry by guid; the
        // exclusive lower bound leaves out the master's own guid. The walk covers the whole
        // registry, so a second bed in the same test would break the count of 4.
        registry.MakeNewOutOfWorldObject(KindOf(regtest::kBedMaster), nullptr);
        std::vector<cXObject*> parts;
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            if (at->GetGUID() > regtest::kBedMaster && at->GetGUID() <= regtest::kBedPart11)
                parts.push_back(at);
        EXPECT_EQ(parts.size(), 4u);
        return parts;
    }
    Statue* AddStatue()
    {
        auto* statue = new Statue(KindOf(kStatue));
        EXPECT_NE(registry.AddObject(statue, 0), 0);
        statue->Initialize();
        return statue;
    }

    GuidGate gate;
};

TEST_F(ObjectValue, BrokenObjectsAreWorthHalf)
{
    struct Case
    {
        short value;
        bool broken;
        int worth;
    };
    // Halving rounds toward zero: 75 gives 37 and -75 gives -37, where an arithmetic right shift
    // would give -38.
    const Case cases[] = {{75, false, 75}, {75, true, 37}, {-75, true, -37}, {0, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        me->SetData(kFieldCurrentValue, c.value);
        me->SetData(kFieldBroken, c.broken ? 1 : 0);
        EXPECT_EQ(me->GetCurrentValue(), c.worth);
    }
    gate.refused = kTable;
    EXPECT_EQ(me->GetCurrentValue(), 0);
}

TEST_F(ObjectValue, AGroupIsWorthItsFirstPartAndBrokenWhenAnyPartIs)
{
    std::vector<cXObject*> parts = Bed();
    // The first part is asked of the group rather than assumed from list order. It gets 900 and
    // the others 5, so the answer shows whose field was read.
    cXObject* first = dynamic_cast<cXMTObject*>(parts[1])->GetFirstMultiTileObject();
    first->SetData(kFieldCurrentValue, 900);
    for (cXObject* part : parts)
        if (part != first)
            part->SetData(kFieldCurrentValue, 5);
    EXPECT_EQ(parts[2]->GetCurrentValue(), 900);
    parts[3]->SetData(kFieldBroken, 1);
    EXPECT_EQ(parts[2]->GetCurrentValue(), 450);
}

TEST_F(ObjectValue, RoomScoreImpactByKind)
{
    cXObject* plate = Add(kPlate);
    TestPerson* person = AddPerson();
    TestDoor* door = Add<TestDoor>(kDoor);
    struct Case
    {
        const char* name;
        cXObject* object;
        short impact;
    };
    // For the statue, a quarter more on a base of 4 is 4 + 1 = 5.
    const Case cases[] = {
        {"style 3", me, 3},
        {"style 0 counts as 1", plate, 1},
        {"a person adds nothing", person, 0},
        {"a portal adds half", door, 1},
        {"build-mode type 9 adds a quarter more", AddStatue(), 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A non-zero score is taken as already worked out and left alone, as the check with 9
        // below shows, so the field is cleared before each calculation.
        c.object->SetData(kFieldRoomScoreImpact, 0);
        c.object->CalcRoomScoreImpact();
        EXPECT_EQ(c.object->GetData(kFieldRoomScoreImpact), c.impact);
    }
    // Worked out once.
    me->SetData(kFieldRoomScoreImpact, 9);
    me->CalcRoomScoreImpact();
    EXPECT_EQ(me->GetData(kFieldRoomScoreImpact), 9);
}

TEST_F(ObjectValue, ShelterDecidesWhichDamageReachesTheObject)
{
    Statue* statue = AddStatue();
    // Position 40, 40 lies on tile (2, 2), as 40 / 16 is 2; the roof flag below is set on that
    // tile.
    Put(statue, 40, 40);
    Weather::DamageEvent storm;
    storm.amounts[0] = 10;
    storm.amounts[1] = 20;
    storm.amounts[2] = 40;
    storm.amounts[3] = 80;
    struct Case
    {
        const char* name;
        int room;
        bool enclosed, roofed, tileRoof;
        std::vector<short> armour;
        short damage;
    };
    // The damage is the sum of what the armour leaves of the first three amounts. Outdoors that is
    // 10 + 20 + 40 = 70, the fourth amount, 80, not being counted. Enclosed without a roof, armour
    // of 5 halves the first amount: 5 + 20 + 40 = 65. Under a roof only, it is 10 + 0 + 40 = 50.
    const Case cases[] = {
        {"outdoors, no roof", 0, false, false, false, {0, 0, 0, 0}, 70},
        {"indoors under a roof", 3, true, true, false, {10, 20, 0, 80}, 40},
        {"enclosed without roof", 3, true, false, false, {5, 0, 0, 0}, 65},
        {"under a roof only", 3, false, true, false, {0, 20, 0, 80}, 50},
        {"outside rooms, on a roofed tile", 0, false, false, true, {0, 20, 0, 80}, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        statue->SetData(kFieldRoom, static_cast<short>(c.room));
        gate.roomEnclosed = c.enclosed;
        gate.roomRoofed = c.roofed;
        grid.At(2, 2).flags = c.tileRoof ? static_cast<unsigned int>(WorldGrid::kTileRoofed) : 0u;
        Weather::Armor armour;
        statue->CalcArmorAgainstDamage(storm, armour);
        const short* kept = armour.amounts;
        EXPECT_EQ((std::vector<short>{kept[0], kept[1], kept[2], kept[3]}), c.armour);
        statue->damage.clear();
        // ApplyDamage is given the storm alone and works out the armour itself. Comparing the
        // whole vector also checks that the damage tree ran once, with a single total.
        statue->ApplyDamage(storm, 1);
        EXPECT_EQ(statue->damage, std::vector<short>{c.damage});
    }
    // A kind without a damage tree is left alone; nothing left, nothing run.
    me->ApplyDamage(storm, 1);
    Weather::DamageEvent calm;
    statue->damage.clear();
    statue->ApplyDamage(calm, 1);
    EXPECT_TRUE(statue->damage.empty());
}

TEST_F(ObjectValue, CatalogueEntriesMadeForAnObjectOrTakenFromItsKind)
{
    struct Case
    {
        short id;
        bool generated;
    };
    // The ids probe both edges of the range 2000 to 2063, ends included. Inside it the object gets
    // an entry of its own; outside it the kind's entry is returned.
    const Case cases[] = {{1999, false}, {2000, true}, {2063, true}, {2064, false}};
    // Compared by address below, to tell a generated entry from the kind's and to see that
    // clearing the object's cache leaves the kind's entry in place.
    CatalogResource* own = me->GetSelector()->GetSelectorCatalogResource();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        me->SetData(68, c.id);
        CatalogResource* entry = me->GetObjectCatalogResource();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry == own, !c.generated);
        EXPECT_EQ(me->GetCachedObjectCatalogResource(), entry);
    }
    // Each call makes the entry anew; the one before is let go, so many calls
    // hold one entry at a time (the sanitizer build checks nothing leaks).
    me->SetData(68, 2001);
    for (int i = 0; i < 100; ++i)
        me->GetObjectCatalogResource();
    me->ClearCachedObjectCatalogResource();
    EXPECT_EQ(me->GetCachedObjectCatalogResource(), nullptr);
    // The kind's own entry outlives the object's cache.
    EXPECT_EQ(me->GetSelector()->GetSelectorCatalogResource(), own);
    // A kind without an entry in its file goes by its name.
    EXPECT_NE(me->GetObjectCatalogName(false).length(), 0u);
    EXPECT_NE(me->GetObjectCatalogShortName(false).length(), 0u);
}

TEST_F(ObjectValue, HighlightsAndAnimationFlags)
{
    std::vector<cXObject*> parts = Bed();
    // Setting one part reaches the whole group. 35 is 32 + 3 and reads back as 3, so the 32 is not
    // kept.
    parts[2]->SetHilite(35);
    for (cXObject* part : parts)
        EXPECT_EQ(part->GetHilite(), 3);
    me->SetHilite(7);
    EXPECT_EQ(me->GetHilite(), 7);

    // The placement error is bit 0x4: 0x1 becomes 0x5, adding 0x30 gives 0x35, and clearing the
    // error leaves 0x31 with the other bits untouched.
    me->SetCurFlags(0x1);
    me->SetPlacementError(true);
    EXPECT_EQ(me->GetCurFlags(), 0x5);
    me->SetHighlight(0x30, true);
    me->SetPlacementError(false);
    EXPECT_EQ(me->GetCurFlags(), 0x31);

    me->SetObjAnimFlag(0x8, true);
    EXPECT_TRUE(me->GetObjAnimFlag(0x8));
    EXPECT_FALSE(me->GetObjAnimFlag(0x4));
    me->SetObjAnimFlag(0x8, false);
    EXPECT_EQ(me->GetData(kFieldAnimFlags), 0);
}

TEST_F(ObjectValue, PositionBoundsAndDebugDrawing)
{
    Put(me, 40, 24, 2);
    const EVec3 at = me->GetObjectPosition();
    EXPECT_EQ(at, (FTilePt{40, 24}.ToWorldSpace3()));
    const EBound3 box = me->GetObjectBoundingBox();
    EXPECT_FLOAT_EQ(box.max.x - box.min.x, 1.0f);
    EXPECT_FLOAT_EQ(box.min.y, at.y - 0.5f);

    gate.ClearDrawn();
    me->DebugDraw(nullptr);
    ASSERT_EQ(gate.GetDrawn().size(), 1u);
    // cube refers to an element of the drawn list, so its checks have to come before the list is
    // cleared again.
    const ObjectPrimitiveServices::DrawnShape& cube = gate.GetDrawn()[0];
    EXPECT_TRUE(cube.cube);
    EXPECT_FLOAT_EQ(cube.box.max.x - cube.box.min.x, 0.6f);
    EXPECT_EQ(cube.colour, (EVec4{0.0f, 255.0f, 0.0f, 1.0f}));

    // The front vector of the object and of what it holds.
    cXObject* plate = Add(kPlate);
    // The plate has to be held by me, or the drawing below would yield one shape instead of two.
    ASSERT_TRUE(plate->Place(FTilePt{-1, -1}, 1, me, 0));
    gate.ClearDrawn();
    me->DrawFrontVector(nullptr);
    ASSERT_EQ(gate.GetDrawn().size(), 2u);
    const ObjectPrimitiveServices::DrawnShape& front = gate.GetDrawn()[0];
    EXPECT_FALSE(front.cube);
    EXPECT_FLOAT_EQ(front.from.z, 0.5f);
    EXPECT_EQ(front.to - front.from, me->GetDirectionVector());
}

TEST_F(ObjectValue, WallExclusionOfAGroupsNeighbours)
{
    std::vector<cXObject*> parts = Bed();
    cXObject* origin = nullptr;
    for (cXObject* part : parts)
        if (part->GetGUID() == regtest::kBedPart00)
            origin = part;
    ASSERT_NE(origin, nullptr);
    // 0x7 shares no bit with the expected 0x600, so the final check shows that the old value is
    // replaced, not added to.
    origin->SetData(13, 0x7);
    Target(origin);
    EXPECT_EQ(me->MultiTileWallExclude(frame), 1);
    // The part at (1, 0) and the one at (0, 1) share its key; the one at
    // (1, 1) has another.
    EXPECT_EQ(origin->GetData(13), 0x200 | 0x400);

    Target(nullptr);
    EXPECT_EQ(me->MultiTileWallExclude(frame), -1);
    EXPECT_EQ(me->GetError(), 21);
}

TEST_F(ObjectValue, WallStyleBetweenTwoObjects)
{
    cXObject* a = Add(kPlate);
    cXObject* b = Add(kPlate);
    Put(a, 40, 40);
    Put(b, 56, 40);
    CTilePt ta = a->GetCTilePt();
    CTilePt tb = b->GetCTilePt();
    TileWallsSegment sa = kWallNone;
    TileWallsSegment sb = kWallNone;
    // Fills sa and sb with the segment of each tile that faces the other. As 40 / 16 is 2 and 56 /
    // 16 is 3, the tiles are (2, 2) and (3, 2).
    ASSERT_TRUE(TileWalls::GetWallSegsBetweenTiles(&ta, &tb, sa, sb));
    me->SetTemp(0, a->GetID());
    me->SetTemp(1, b->GetID());
    me->SetTemp(2, 12);
    // No wall between them: nothing changes.
    EXPECT_EQ(me->SetWallStyle(), 0);
    EXPECT_EQ(grid.At(2, 2).walls.GetStyle(sa), 0u);

    // The wall between two tiles is stored on both of them, so both sides are added here and one
    // call has to restyle both.
    grid.At(2, 2).walls.AddWall(sa);
    grid.At(3, 2).walls.AddWall(sb);
    EXPECT_EQ(me->SetWallStyle(), 1);
    EXPECT_EQ(grid.At(2, 2).walls.GetStyle(sa), 12u);
    EXPECT_EQ(grid.At(3, 2).walls.GetStyle(sb), 12u);

    me->SetTemp(1, 999);
    EXPECT_EQ(me->SetWallStyle(), -1);
    EXPECT_EQ(me->GetError(), 51);
}

TEST_F(ObjectValue, BudgetPaysFromTheHousehold)
{
    TestPerson* person = AddPerson();
    Neighbor* record = FakeRecord(1);
    person->record = record;
    Target(person);
    constexpr short kLiteralOwner = 7 << 8;
    struct Case
    {
        const char* name;
        int funds;
        short amount;
        unsigned short flags;
        int answer;
        int after;
    };
    // Funds may fall to exactly 0 but not below: 100 - 101 is refused and leaves 100. With 0x2 the
    // amount is added, so -10 + 50 = 40 passes from negative funds, while 10 - 20 is refused. With
    // 0x1 the question is answered and the funds stay as they were.
    const Case cases[] = {
        {"subtract to exactly 0", 100, 100, 0, 1, 0},    {"subtract to -1", 100, 101, 0, 0, 100},
        {"add whatever the funds", -10, 50, 0x2, 1, 40}, {"add a negative amount past 0", 10, -20, 0x2, 0, 10},
        {"test only, affordable", 100, 60, 0x1, 1, 100}, {"test only, not affordable", 10, 60, 0x1, 0, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        town.funds[record] = c.funds;
        EXPECT_EQ(Run(25, Words({kLiteralOwner, c.amount, static_cast<short>(c.flags)})), c.answer);
        EXPECT_EQ(town.funds[record], c.after);
    }

    // The record of the stack object's id, and the errors.
    town.records[person->GetID()] = record;
    town.funds[record] = 5;
    // Flag 0x4 takes the record from town.records under the person's id, so that entry has to
    // exist first.
    EXPECT_EQ(Run(25, Words({kLiteralOwner, 5, 0x4})), 1);
    EXPECT_EQ(town.funds[record], 0);
    struct Error
    {
        const char* name;
        cXObject* target;
        unsigned short flags;
        short error;
    };
    TestPerson* stranger = AddPerson();
    TestPerson* homeless = AddPerson();
    // homeless has a record but no entry in town.funds, while stranger has no record at all; hence
    // error 122 for one and 56 for the other.
    homeless->record = FakeRecord(2);
    const Error errors[] = {
        {"no stack object", nullptr, 0, 21},
        {"not a person", me, 0, 28},
        {"a person without a record", stranger, 0, 56},
        {"a record without a household", homeless, 0, 122},
        {"no record with the id", stranger, 0x4, 56},
    };
    for (const Error& e : errors)
    {
        SCOPED_TRACE(e.name);
        // Cleared for each case, so the error read afterwards comes from this run.
        me->ClearError();
        Target(e.target);
        EXPECT_EQ(Run(25, Words({kLiteralOwner, 1, static_cast<short>(e.flags)})), -1);
        EXPECT_EQ(me->GetError(), e.error);
    }
}

} // namespace
