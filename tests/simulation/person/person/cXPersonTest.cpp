/*
 * Follows a person from construction through the registry to its link with a town record and its
 * place in the spawner, then checks a few questions asked of it. Tests of bare construction use
 * Make, which stops before Initialize; the others use AddPerson, which returns a person already
 * linked to the record of the given id. Kind, record and spawner each keep their own reference to
 * the person, so several tests check both sides of a link.
 */
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/CCollisionGrid.h"
#include "tests/simulation/person/PersonFixture.h"

using persontest::Persons;

TEST_F(Persons, TheRegistryBuildsPersonsThroughTheHook)
{
    cXObject* object = Make(regtest::kVisitor);
    // The cast gives null unless the hook really built a cXPerson, so it tests the dynamic type.
    auto* person = dynamic_cast<cXPerson*>(object);
    ASSERT_NE(person, nullptr);
    EXPECT_TRUE(person->IsPerson());
    EXPECT_EQ(Kind(regtest::kVisitor)->mpLivePerson, person);
    // Destroying the person must also clear the kind's pointer, or the kind would go on pointing
    // at a destroyed object.
    object->DestroyObject();
    EXPECT_EQ(Kind(regtest::kVisitor)->mpLivePerson, nullptr);
}

TEST_F(Persons, ANewPersonStartsWithItsInitialValues)
{
    // Initialize replaces some of these values, among them the idle loop count and the animation
    // request, so the person is examined before it runs.
    cXObject* object = Make(regtest::kVisitor);
    auto* person = dynamic_cast<cXPerson*>(object);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetCurrentRoom(), 251);
    EXPECT_EQ(person->GetAnimationRequest(), cXPerson::kAnimationInitialise);
    EXPECT_EQ(person->GetIdleLoopCount(), 0);
    for (int i = 0; i < cXPerson::kPersonDataCount; ++i)
        EXPECT_EQ(person->GetPersonData(i), 0) << i;
    const EVec4& color = person->GetDebugColor();
    // The three components are checked against a range, 1 up to but not including 2; only w has a
    // fixed value.
    for (float component : {color.x, color.y, color.z})
    {
        EXPECT_GE(component, 1.0f);
        EXPECT_LT(component, 2.0f);
    }
    EXPECT_EQ(color.w, 2.0f);
    EXPECT_FLOAT_EQ(person->GetDebugDrawRadius(), 0.8f);
    object->DestroyObject();
}

TEST_F(Persons, PersonDataOutsideTheArrayReadsZeroAndWritesNothing)
{
    cXPerson* person = AddPerson(3);
    const struct
    {
        // The array has 37 entries, 0 to 36. Index 37 is the first one refused, and a refused
        // write raises no error: reading it back gives 0.
        int index;
        bool kept;
    } cases[] = {{0, true}, {36, true}, {37, false}, {-1, false}, {1000, false}};
    for (const auto& c : cases)
    {
        person->SetPersonData(c.index, 77);
        EXPECT_EQ(person->GetPersonData(c.index), c.kept ? 77 : 0) << c.index;
    }
    // The entries next to the array are untouched by the refused writes.
    EXPECT_EQ(person->GetPersonData(35), 0);
}

TEST_F(Persons, TwoPersonsShareOneCollisionGridInitialisedOnce)
{
    cXObject* first = Make(regtest::kVisitor);
    CCollisionGrid* grid = cXPerson::GetStaticCollisionGrid();
    // Building a second person must neither replace the grid nor set it up again, since the first
    // may already be using it.
    cXObject* second = Make(regtest::kVisitor);
    EXPECT_EQ(cXPerson::GetStaticCollisionGrid(), grid);
    EXPECT_TRUE(grid->IsInitialized());
    EXPECT_EQ(grid->GetBucketSize(), 100);
    EXPECT_EQ(grid->GetGridSize(), 1000);
    first->DestroyObject();
    second->DestroyObject();
}

TEST_F(Persons, InitializeLinksTheRecordAndAddsSlots)
{
    cXPerson* person = AddPerson(12);
    Neighbor* record = town.FindNeighbor(12);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(person->GetNeighbor(), record);
    EXPECT_EQ(record->GetPerson(), person);
    EXPECT_EQ(person->GetIdleLoopCount(), cXPerson::kIdleLoopUnset);
    EXPECT_EQ(person->GetAnimationRequest(), cXPerson::kAnimationNone);
    ASSERT_GE(person->GetObjectSlotCount(), 3);
    // The three slots are found from the end of the list, so any slots that come before them do
    // not disturb the check.
    const int first = person->GetObjectSlotCount() - 3;
    EXPECT_EQ(person->GetObjectSlot(first)->GetHeight(), 6);
    EXPECT_EQ(person->GetObjectSlot(first + 1)->GetHeight(), 6);
    EXPECT_EQ(person->GetObjectSlot(first + 2)->GetHeight(), 1);
    EXPECT_EQ(person->GetData(67), person->HierCountSlots() - 1);
    EXPECT_NE(person->GetSpriteSlot(), nullptr);
}

TEST_F(Persons, ARecordWithALivePersonKeepsIt)
{
    cXPerson* first = AddPerson(4);
    auto* second = dynamic_cast<cXPerson*>(Make(regtest::kVisitor));
    ASSERT_NE(second, nullptr);
    registry.AddObject(second, 0);
    // The record's id must be in place before Initialize, which uses it to look the record up.
    second->SetPersonData(cXPerson::kRecordIdEntry, 4);
    second->Initialize();
    EXPECT_EQ(town.FindNeighbor(4)->GetPerson(), first);
    // The newcomer gets no link at all, so two persons never share the record and its pointer to
    // the first stays valid.
    EXPECT_EQ(second->GetNeighbor(), nullptr);
}

TEST_F(Persons, PostInitRegistersWithTheSpawner)
{
    cXPerson* first = AddPerson(5);
    cXPerson* second = AddPerson(6);
    // The selection has to be made before PostInit, because that is when the selected person is
    // registered as permanent.
    world.selected = second;
    first->PostInit();
    second->PostInit();
    EXPECT_EQ(spawner.GetSpawned(), (std::vector<cXObject*>{first, second}));
    EXPECT_EQ(spawner.log.Calls(), (std::vector<std::string>{"RegisterTav", "RegisterTav permanent"}));
    // The walk starts from id 0, goes in the order of registration and returns 0 after the last
    // person.
    EXPECT_EQ(spawner.GetNextSpawnedTavID(0), first->GetID());
    EXPECT_EQ(spawner.GetNextSpawnedTavID(first->GetID()), second->GetID());
    EXPECT_EQ(spawner.GetNextSpawnedTavID(second->GetID()), 0);
    world.selected = nullptr;
}

TEST_F(Persons, CanBurn)
{
    cXObject* lamp = Add(regtest::kLamp);
    ASSERT_FALSE(lamp->CanBurn());
    const struct
    {
        const char* name;
        bool pregnant;
        bool carriesLamp;
        bool swimming;
        bool burns;
    } cases[] = {
        {"adult", false, false, false, true},
        {"pregnant adult", true, false, false, false},
        {"carrying what cannot burn", false, true, false, false},
        {"swimming", false, false, true, false},
    };
    short recordId = 70;
    for (const auto& c : cases)
    {
        cXPerson* person = AddPerson(recordId++);
        Neighbor* record = person->GetNeighbor();
        ASSERT_NE(record, nullptr);
        // Type, age and ability flags are the same in all rows, so the first row burns and each
        // later row differs from it by a single obstacle.
        record->SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kAdult);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, 32000); // past childhood
        record->SetNeighborPersonData(Neighbor::kPregnant, c.pregnant ? 1 : 0);
        person->SetData(kFieldAbilityFlags, 0x20);
        person->SetPersonData(cXPerson::kWaterStateEntry, static_cast<short>(c.swimming ? 1 : 0));
        // A slot refers to its occupant by object id, with 0 meaning empty.
        if (c.carriesLamp)
            person->GetObjectSlot(0)->occupant = lamp->GetID();
        EXPECT_EQ(person->CanBurn(), c.burns) << c.name;
        // Emptied after each row, so the one lamp is never held by two persons at once.
        person->GetObjectSlot(0)->occupant = 0;
    }
}

TEST_F(Persons, RoutingHaltMarksThePersonForRemoval)
{
    // The callback has to accept a null person.
    cXPerson::AStarRoutingHalted(nullptr);
    cXPerson* person = AddPerson(8);
    EXPECT_FALSE(person->ToDespawn());
    // The halt only sets a mark; the person still exists afterwards and can be asked about it.
    cXPerson::AStarRoutingHalted(person);
    EXPECT_TRUE(person->ToDespawn());
}

TEST_F(Persons, GhostNeedsARecordThatIsAGhost)
{
    cXPerson* person = AddPerson(9);
    EXPECT_FALSE(person->IsGhost());
    person->GetNeighbor()->SetIsGhost(true);
    EXPECT_TRUE(person->IsGhost());
    // The record still says ghost, but with the person's record id at 0 the answer is false again.
    person->SetPersonData(cXPerson::kRecordIdEntry, 0);
    EXPECT_FALSE(person->IsGhost());
}
