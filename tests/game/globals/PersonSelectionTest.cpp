// The player's selection over a registry of persons: what a selection takes
// from the person before, what clearing it leaves, the household stepping
// and the switch that the camera's travel holds off.
#include "game/globals/PersonSelection.h"
#include "game/globals/EGlobal.h"

#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/town/household/FamilyImpl.h"
#include "tests/simulation/person/PersonFixture.h"

#include <gtest/gtest.h>

namespace
{

// Tests mask the highlight with this bit, so other bits in the same value do not affect them.
constexpr int kSelectedBit = 0x2;

class PersonSelection : public persontest::Persons
{
protected:
    PersonSelection()
    {
        world.neighborhood = true;
        // Author mode lets the selection switch before the simulator's
        // first twenty ticks.
        world.author = true;
    }
    // The families are locals of the test bodies and are already gone when this runs, so each
    // record drops its pointer before the base fixture is torn down. The selection is cleared
    // first, while the persons still exist.
    ~PersonSelection() override
    {
        globals.SetSelectedPerson(nullptr);
        for (auto& record : records)
            record->SetFamily(nullptr);
    }

    // A person of a household of its own, in the world.
    cXPerson* Member(short record, FamilyImpl& family)
    {
        cXPerson* person = AddPerson(record);
        person->SetData(kFieldObjectID, person->GetID());
        person->Place(FTilePt{160, 160}, 1, nullptr, -1);
        // Membership is linked from both sides: the family stores the person's GUID, and the
        // neighbor record points back to the family.
        family.AddMember(static_cast<int>(person->GetGUID()));
        person->GetNeighbor()->SetFamily(&family);
        return person;
    }

    // Each test has its own instance, so no selection carries over from one test to another
    // through the shared _globals.
    EGlobal globals;
};

TEST_F(PersonSelection, ASelectionTakesTheHighlightFromThePersonBeforeAndNamesItsObject)
{
    cXPerson* first = AddPerson(1);
    cXPerson* second = AddPerson(2);
    globals.SetSelectedPerson(first);
    EXPECT_EQ(globals.GetSelectedPerson(), first);
    EXPECT_EQ(first->GetHilite() & kSelectedBit, kSelectedBit);
    // The simulator's global holds the object id of the selected person, so it has to follow every
    // change of selection checked here.
    EXPECT_EQ(simulator.GetGlobal(cSimulator::kGlobalSelectedPerson), first->GetID());

    globals.SetSelectedPerson(second);
    EXPECT_EQ(first->GetHilite() & kSelectedBit, 0);
    EXPECT_EQ(second->GetHilite() & kSelectedBit, kSelectedBit);
    EXPECT_EQ(simulator.GetGlobal(cSimulator::kGlobalSelectedPerson), second->GetID());
}

TEST_F(PersonSelection, ClearingLeavesThePersonItsHighlightAndSelectingTheSelectedChangesNothing)
{
    cXPerson* person = AddPerson(1);
    globals.SetSelectedPerson(person);
    // Counts the spawner's calls so far, so that a further assignment would show as a higher
    // number.
    const std::size_t calls = spawner.log.Calls().size();
    const int hilite = person->GetHilite();

    // Selected again: not assigned to the spawner again, nothing touched.
    simulator.SetGlobal(cSimulator::kGlobalSelectedPerson, 77);
    globals.SetSelectedPerson(person);
    EXPECT_EQ(spawner.log.Calls().size(), calls);
    EXPECT_EQ(simulator.GetGlobal(cSimulator::kGlobalSelectedPerson), 77);

    // Clearing differs from moving to another person: the simulator's global goes to 0, but nobody
    // takes the highlight over, so it stays where it was.
    globals.SetSelectedPerson(nullptr);
    EXPECT_EQ(globals.GetSelectedPerson(), nullptr);
    EXPECT_EQ(simulator.GetGlobal(cSimulator::kGlobalSelectedPerson), 0);
    EXPECT_EQ(person->GetHilite(), hilite) << "the person let go keeps its highlight";
}

TEST_F(PersonSelection, AdvanceStepsRoundTheHouseholdAndFindsNoneInAHouseholdOfOne)
{
    FamilyImpl alone(1);
    cXPerson* single = Member(1, alone);
    globals.SetSelectedPerson(single);
    // Stepping round from the only member leads back to that member, which counts as finding no
    // one: the result is false and the selection stays.
    EXPECT_FALSE(globals.AdvanceSelectedPerson());
    EXPECT_EQ(globals.GetSelectedPerson(), single);
    EXPECT_EQ(globals.FindNextInFamily(&alone, 0, single, false), nullptr);
    EXPECT_EQ(globals.GetFamilyIndexOfPerson(&registry, &alone, single), 0);
    // -1 is the answer for no person, since 0 is a valid index, as the line before shows.
    EXPECT_EQ(globals.GetFamilyIndexOfPerson(&registry, &alone, nullptr), -1);
}

TEST_F(PersonSelection, NothingIsSteppedToWhileSwitchingIsNotAllowed)
{
    FamilyImpl alone(1);
    cXPerson* single = Member(1, alone);
    globals.SetSelectedPerson(single);
    // Turned off only after the selection is made. No ticks have been run, so without author mode
    // switching is not yet allowed.
    world.author = false;
    EXPECT_FALSE(globals.AdvanceSelectedPerson());
    EXPECT_FALSE(globals.ReverseSelectedPerson());
    // When nothing can be stepped to, the search returns the person it started from, not null, so
    // callers cannot take a non-null result as a new person.
    EXPECT_EQ(globals.FindNextSelectablePerson(single, false), single);
}

// The camera flying to a person answers the game's selected tav far from
// where it looks.
class TravellingCamera : public CameraServices
{
public:
    bool GetSelectedTav(CameraTav& out) override
    {
        out.position = EVec3(60.0f, 60.0f, 0.0f);
        return true;
    }
};

TEST_F(PersonSelection, ASwitchWhileTheCameraTravelsIsIgnored)
{
    TravellingCamera services;
    SetCameraServices(&services);
    ETavsCam camera;
    globals.SetCam(&camera);
    cXPerson* first = AddPerson(1);
    cXPerson* second = AddPerson(2);
    // The first switch goes through and itself starts the camera's travel, which the assertion
    // confirms before the refused switches are tried.
    globals.SwitchPerson(first);
    EXPECT_EQ(globals.GetSelectedPerson(), first);
    ASSERT_TRUE(camera.IsTavSwitchingInProgress());
    globals.SwitchPerson(second);
    EXPECT_EQ(globals.GetSelectedPerson(), first);
    EXPECT_EQ(second->GetHilite() & kSelectedBit, 0);
    // A switch to nobody is held off as well, so it does not clear the selection during the
    // travel.
    globals.SwitchPerson(nullptr);
    EXPECT_EQ(globals.GetSelectedPerson(), first);
    // The camera and its services are locals, while globals lives on into the fixture's
    // destructor, so both pointers are reset before they go out of scope.
    globals.SetCam(nullptr);
    SetCameraServices(nullptr);
}

// Switched to, a person the locomotion counts in a car that carries it on
// no trip of its own or of its career is on its feet again; the water's
// states stay.
TEST_F(PersonSelection, ASwitchTakesThePersonOutOfACarThatCarriesItNowhere)
{
    // Only 3, the car, is reset to 0. The water states 1 and 2 and the plain 0 come through
    // unchanged.
    const struct
    {
        short before;
        short after;
    } kCases[] = {
        {3, 0},
        {1, 1},
        {2, 2},
        {0, 0},
    };
    short record = 1;
    for (const auto& c : kCases)
    {
        // Every case uses a new person, because selecting the one already selected changes
        // nothing.
        cXPerson* person = AddPerson(record++);
        person->SetPersonData(cXPerson::kWaterStateEntry, c.before);
        globals.SwitchPerson(person);
        ASSERT_EQ(globals.GetSelectedPerson(), person);
        EXPECT_EQ(person->GetPersonData(cXPerson::kWaterStateEntry), c.after) << c.before;
    }
}

TEST_F(PersonSelection, WithoutASelectedPersonNoInteractionsAreCollected)
{
    InteractionList list;
    // Two overloads are covered: this one is given no person and nobody is selected, while the
    // longer one below has a person but no object.
    CollectInteractionsForObject(Add(regtest::kLamp), list, 4);
    EXPECT_EQ(list.size(), 0);
    CollectInteractionsForObject(nullptr, list, AddPerson(1), 4, false);
    EXPECT_EQ(list.size(), 0);
}

TEST_F(PersonSelection, APersonCarryingABabyIsHeldToTheFifteenKindsButNotAmongPersons)
{
    cXPerson* carrier = AddPerson(1);
    cXObject* lamp = Add(regtest::kLamp);
    EXPECT_FALSE(HaveInteractionWithBabyInArms(carrier, lamp)) << "nothing carried";

    cXPerson* baby = AddPerson(2);
    // The second person counts as a baby only through this field of its neighbor record, so it is
    // set before the carrying is tested.
    baby->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kBaby);
    // Placed in slot 0 of the carrier, which is where the assertion below looks for it.
    ASSERT_TRUE(baby->Place(carrier->GetLocation(), 1, carrier, 0));
    ASSERT_EQ(carrier->GetContainedObject(0), baby);
    cXPerson* other = AddPerson(3);
    // True means that the restriction applies to this target, not that an interaction is on offer.
    // For the lamp it applies and the lamp fails the validity check, so the list further down
    // stays empty.
    EXPECT_TRUE(HaveInteractionWithBabyInArms(carrier, lamp));
    EXPECT_FALSE(HaveInteractionWithBabyInArms(carrier, baby)) << "the baby itself";
    EXPECT_FALSE(HaveInteractionWithBabyInArms(carrier, other)) << "another person";
    EXPECT_FALSE(IsInteractionValidWithBabyInArms(carrier, lamp));
    InteractionList list;
    CollectInteractionsForObject(lamp, list, carrier, 4, false);
    EXPECT_EQ(list.size(), 0);
}

} // namespace
