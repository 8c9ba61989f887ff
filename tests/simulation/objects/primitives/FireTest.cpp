// The burn primitive and the two fire helpers on a 16 x 16 grid.
#include "simulation/objects/primitives/Fire.h"

#include "foundation/math/EBound.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "tests/simulation/objects/PrimitiveFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace primtest;

// Runs primitive 9 on me with packed operand bytes, then checks its answer, the number of fires in
// the world and the tile a fire landed on. The fixture sets the fire kind's preload state and
// stands a burner on tile (5, 5) facing 0 as the stack object, so operand 1 means tile (5, 4) and
// operand 0 the burner's own tile. FireSetUp fills in a new fire's data on command 138. FireAt and
// Light place fires without the primitive where a test needs some burning beforehand.
constexpr short kBurn = 9;

// A new fire is readied as its kind's own set-up would: it stands anywhere
// and lets people and objects share its tile.
class FireSetUp : public Commander
{
public:
    int DoCommand(short code, int argument) override
    {
        // The argument is read as an object ID for code 138 alone; with other codes made stays
        // null and nothing is changed.
        cXObject* made = code == 138 ? cXObject::GetObjectFromID(static_cast<short>(argument)) : nullptr;
        if (made && made->GetGUID() == kFire)
        {
            made->SetData(kFieldPlacementFlags, 0x3);
            made->SetData(4, static_cast<short>(0xFFFF)); // any height
            // Replaces the whole flags word instead of or-ing into it, so the fire carries this
            // one flag.
            made->SetData(kFieldFlags, static_cast<short>(cXObject::kFlagZeroExtent));
        }
        return 0;
    }
};

class Burn : public Primitives
{
protected:
    Burn()
    {
        // With 0 here the primitive fails with error 68, as Refusals shows.
        KindOf(kFire)->mPreloadState = 1;
        burner = Add(kStatue);
        // Positions are in sixteenths of a tile: 5 * 16 + 8 = 88 is the middle of tile 5, and 88
        // >> 4 gives 5 back.
        Put(burner, 5 * 16 + 8, 5 * 16 + 8, 0);
        Target(burner);
    }
    ~Burn() override { KindOf(kFire)->mPreloadState = 0; }

    cXObject* FireAt(int x, int y)
    {
        cXObject* fire = registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(KindOf(kFire), nullptr));
        EXPECT_NE(fire, nullptr);
        Put(fire, x * 16 + 8, y * 16 + 8);
        return fire;
    }
    // n fires along the bottom rows, away from the tiles the tests burn.
    void Light(int n)
    {
        // Fourteen fires fill a row from x = 1 to 14: number 0 stands on (1, 12), 13 on (14, 12),
        // 14 on (1, 13) and 28 on (1, 14), so no two share a tile.
        for (int i = 0; i < n; ++i)
            FireAt(i % 14 + 1, 12 + i / 14);
    }
    // The box is in tiles and spans the whole grid; its height from -1 to 1 keeps things at height
    // 0 inside rather than on a face.
    int Fires() { return CountWorldFires(EBound3(EVec3(0.0f, 0.0f, -1.0f), EVec3(16.0f, 16.0f, 1.0f))); }
    bool FireOnTile(int x, int y)
    {
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            if (at->GetGUID() == kFire && (at->GetLocation().x >> 4) == x && (at->GetLocation().y >> 4) == y)
                return true;
        return false;
    }
    // Byte 0 picks the target tile. Bit 0x1 of byte 1 lets an object in use burn.
    static XPrimParam Operands(int target, int flags = 0)
    {
        XPrimParam block{};
        block.bytes[0] = static_cast<std::uint8_t>(target);
        block.bytes[1] = static_cast<std::uint8_t>(flags);
        return block;
    }

    cXObject* burner = nullptr;
    FireSetUp setUp;
};

TEST_F(Burn, LightsTheEmptyTileInFrontOrItsOwn)
{
    EXPECT_EQ(Run(kBurn, Operands(1)), 1);
    EXPECT_TRUE(FireOnTile(5, 4));
    // Its own tile holds it, which neither burns nor is fireproof.
    EXPECT_EQ(Run(kBurn, Operands(0)), 1);
    EXPECT_TRUE(FireOnTile(5, 5));
    EXPECT_EQ(Fires(), 2);
}

TEST_F(Burn, NoSecondFireOnATile)
{
    FireAt(5, 4);
    EXPECT_EQ(Run(kBurn, Operands(1)), 0);
    EXPECT_EQ(Fires(), 1);
    // From here the helper is called directly. It answers 0 for a tile already on fire and for a
    // null object or kind, so the count stays at the two fires placed by hand.
    cXObject* onFire = Add(kPlate);
    Put(onFire, 7 * 16 + 8, 7 * 16 + 8);
    FireAt(7, 7);
    EXPECT_EQ(StartFireAtObjectLoc(onFire, KindOf(kFire)), 0);
    EXPECT_EQ(StartFireAtObjectLoc(nullptr, KindOf(kFire)), 0);
    EXPECT_EQ(StartFireAtObjectLoc(onFire, nullptr), 0);
    EXPECT_EQ(Fires(), 2);
}

TEST_F(Burn, ThirtyFiresAreTheMost)
{
    // The first burn makes 30. The second aims at the burner's own tile, which would otherwise
    // light, so the count is what refuses it.
    Light(29);
    EXPECT_EQ(Run(kBurn, Operands(1)), 1);
    EXPECT_EQ(Fires(), 30);
    EXPECT_EQ(Run(kBurn, Operands(0)), 0);
    EXPECT_EQ(Fires(), 30);
}

TEST_F(Burn, APersonOnFireCountsAsAFire)
{
    TestPerson* person = AddPerson();
    Put(person, 9 * 16 + 8, 9 * 16 + 8);
    EXPECT_EQ(Fires(), 0);
    // No fire object is made here; the person's burning state alone moves the count from 0 to 1.
    person->SetIsBurning(true);
    EXPECT_EQ(Fires(), 1);
}

TEST_F(Burn, AFireproofObjectKeepsItsTileFromBurning)
{
    cXObject* safe = Add(kPlate);
    Put(safe, 5 * 16 + 8, 4 * 16 + 8);
    safe->SetData(kFieldFlags, static_cast<short>(safe->GetFlags() | cXObject::kFlagFireproof));
    cXObject* fuel = Add(kPlate);
    Put(fuel, 5 * 16 + 8, 4 * 16 + 8);
    fuel->SetCanBurn(true);
    // The burnable plate on the same tile would light by itself, so one fireproof object outweighs
    // it.
    EXPECT_EQ(Run(kBurn, Operands(1, 0x1)), 0);
    EXPECT_EQ(Fires(), 0);
}

TEST_F(Burn, ABurnableObjectBurnsUnlessInUse)
{
    cXObject* fuel = Add(kPlate);
    Put(fuel, 5 * 16 + 8, 4 * 16 + 8);
    fuel->SetCanBurn(true);
    fuel->SetData(kFieldInUse, 1);
    EXPECT_EQ(Run(kBurn, Operands(1)), 0);
    EXPECT_EQ(Run(kBurn, Operands(1, 0x1)), 1);
    EXPECT_TRUE(FireOnTile(5, 4));
}

TEST_F(Burn, FireDoesNotPassAWallButPassesADoor)
{
    // Facing 0 looks toward -y: the tile in front meets the burner's tile
    // across its +y edge.
    TileWalls walls;
    walls.AddWall(kWallSouth);
    grid.SetWall(CTilePt(5, 4, 1), walls);
    EXPECT_EQ(Run(kBurn, Operands(1)), 0);
    EXPECT_FALSE(FireOnTile(5, 4));

    // The wall stays up, so the door on the tile is the only change between the two runs.
    cXObject* door = Add(kFrontDoor);
    Put(door, 5 * 16 + 8, 4 * 16 + 8);
    ASSERT_TRUE(door->IsDoor());
    EXPECT_EQ(Run(kBurn, Operands(1)), 1);
    EXPECT_TRUE(FireOnTile(5, 4));
}

TEST_F(Burn, TwoPartsLightWith28FiresNotWith29)
{
    const auto bench = [&]() {
        auto* lead = dynamic_cast<cXMTObject*>(
            registry.GetXObjectFromID(registry.MakeNewOutOfWorldObject(KindOf(kBench), nullptr)));
        EXPECT_NE(lead, nullptr);
        for (cXMTObject* part = lead; part; part = part->GetNextMultiTileObject())
        {
            part->SetCanBurn(true);
            part->SetData(kFieldPlacementFlags, 0x1);
        }
        EXPECT_TRUE(lead->Place(FTilePt{5 * 16 + 8, 4 * 16 + 8}, 1, nullptr, 0));
        return lead;
    };
    cXMTObject* lead = bench();
    ASSERT_TRUE(lead->IsReallyMultiTile());
    // Each part needs a fire of its own: 29 + 2 would pass 30, so neither part lights, while 28 +
    // 2 fits exactly.
    Light(29);
    EXPECT_EQ(Run(kBurn, Operands(1)), 0);
    EXPECT_EQ(Fires(), 29);

    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
        if (at->GetGUID() == kFire)
        {
            // The loop ends right after the kill, because its next step would go through the
            // object just removed.
            registry.KillObject(at->GetID());
            break;
        }
    ASSERT_EQ(Fires(), 28);
    EXPECT_EQ(Run(kBurn, Operands(1)), 1);
    EXPECT_EQ(Fires(), 30);
}

TEST_F(Burn, Refusals)
{
    KindOf(kFire)->mPreloadState = 0;
    EXPECT_EQ(Run(kBurn, Operands(1)), -1);
    EXPECT_EQ(me->GetError(), 68);
    EXPECT_EQ(Fires(), 0);

    // The fire kind's state is still 0, so error 21 instead of 68 shows that the stack object is
    // checked first.
    Target(nullptr);
    EXPECT_EQ(Run(kBurn, Operands(1)), -1);
    EXPECT_EQ(me->GetError(), 21);

    // Not in the world: nothing happens.
    cXObject* away = Add(kPlate);
    Target(away);
    EXPECT_EQ(Run(kBurn, Operands(0)), 0);
    // In front of the grid's edge.
    Put(away, 5 * 16 + 8, 0 * 16 + 8, 0);
    // The kind is made ready again so that the refusal comes from the tile: facing 0 from y = 0
    // leads to y = -1.
    KindOf(kFire)->mPreloadState = 1;
    EXPECT_EQ(Run(kBurn, Operands(1)), 0);
}

} // namespace
