// A walker is registered on the lot it steps onto at that step, also where
// the lot's edge runs inside one chunk of the world layout: a load, which
// registers everybody where they stand, then finds the town as it was.
#include "level/lots/WorldLayout.h"
#include "tests/presentation/collision/CollisionFixture.h"

#include <gtest/gtest.h>

using namespace collisiontest;

namespace
{

// On the lot by both of a person's marks: the lot it is registered on, and
// the lot id its record keeps (what a save writes).
bool IsOn(cXPerson* person, int lot)
{
    AbstractLot* current = person->GetCurrentLot();
    return current && current->GetLogicalLotID() == lot && person->GetData(kFieldLotID) == lot;
}

TEST_F(World, AWalkerIsOnTheLotFromTheStepThatEntersItInsideOneChunk)
{
    BuildLot("");
    cXPerson* person = AddPerson(&household);
    // Tile 0 is the street before the lot, which begins at tile 1; the
    // world layout's chunks are 8 tiles wide, so every step below stays in
    // chunk 0.
    Stand(person, 0, 4);
    person->UpdateAndRegisterLot(person->GetLocationVec(), true);
    ASSERT_FALSE(IsOn(person, 3));
    WorldLayout& world = WorldLayout::GetInstance();
    world.AddObject(person);
    const struct
    {
        int x, y;
        bool on;
    } steps[] = {{2, 4, true}, {5, 6, true}, {0, 6, false}, {1, 6, true}};
    for (const auto& step : steps)
    {
        const EVec3 before = person->GetLocation().ToWorldSpace3();
        person->SetLocation(FTilePt{step.x * 16 + 8, step.y * 16 + 8});
        world.OnInstancesMoveCB(person, before);
        EXPECT_EQ(IsOn(person, 3), step.on) << step.x << " " << step.y;
    }
    world.RemoveObjectEverywhere(person);
}

} // namespace
