// The live person's step drives its record's life: ageing, the day's rules,
// and the person's own answers to them.
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/PersonLifeServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/traffic/WayPoint.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/person/PersonFixture.h"

using persontest::Persons;

namespace
{

// Hooks the recording life services in for the length of a test. The destructor unhooks them
// before the life member is destroyed, and the base fixture is torn down last, so nothing it still
// does can reach a dead recorder.
class PersonLife : public Persons
{
protected:
    PersonLife() { SetLifeServices(&life); }
    ~PersonLife() override { SetLifeServices(nullptr); }

    // Brings a person to the point where it can be stepped: registered with a record, standing on
    // tile 2, 2, and only then given its PostInit.
    cXPerson* Ready(short recordId)
    {
        cXPerson* person = AddPerson(recordId);
        person->SetNoMainTreeTav(true);
        Stand(person, 2, 2);
        person->PostInit();
        return person;
    }
    // Only the day varies. With year, month and hour fixed, SetDay(1) and SetDay(3) lie exactly
    // two days apart.
    void SetDay(int day)
    {
        simulator.SetGlobal(cSimulator::kGlobalYear, 2010);
        simulator.SetGlobal(cSimulator::kGlobalMonth, 1);
        simulator.SetGlobal(cSimulator::kGlobalDay, static_cast<short>(day));
        simulator.SetGlobal(cSimulator::kGlobalHour, 12);
    }

    PersonLifeServices life;
};

TEST_F(PersonLife, TheStepAgesTheRecordUnlessAnActionIsPending)
{
    cXPerson* person = Ready(30);
    Neighbor* record = person->GetNeighbor();
    SetDay(1);
    record->SetNeighborPersonData(Neighbor::kAgeInDays, 8);
    // This first step only gives ageing a day to count from; the age is still 8 afterwards.
    person->Simulate(1);
    SetDay(3);
    person->SetHasCurrentAction(true);
    person->Simulate(2);
    EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kAgeInDays), 8) << "busy persons age later";
    person->SetHasCurrentAction(false);
    person->Simulate(3);
    // The skipped ageing is made up by the next step on the same day, but the age grows by one,
    // from 8 to 9, although the date moved by two.
    EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kAgeInDays), 9);
    EXPECT_EQ(record->GetTavType(), Neighbor::kTeen);
    EXPECT_EQ(life.Count("CreateAnimator " + std::to_string(person->GetID())), 1) << "a teen walks anew";
    ASSERT_NE(person->GetAnimator(), nullptr);
}

TEST_F(PersonLife, ADayPassingReachesTheRecord)
{
    cXPerson* person = Ready(31);
    person->DayPassed();
    EXPECT_EQ(town.log.Count("DayPassed"), 1);
    // The pension call names the record id, 31, and not the person's object id.
    EXPECT_EQ(life.Count("PayPension 31"), 1);
}

TEST_F(PersonLife, LabourInATownWithoutAHospitalQueuesNothing)
{
    cXPerson* person = Ready(32);
    Neighbor* mother = person->GetNeighbor();
    SetDay(1);
    mother->SetNeighborPersonData(Neighbor::kAgeInDays, 30);
    mother->SetNeighborPersonData(Neighbor::kGender, 1);
    mother->SetNeighborPersonData(Neighbor::kPregnant, 1);
    // Conception lies 25 hours back and mPregnancyHour is also 25, so labour has to start exactly
    // at the limit, not only beyond it.
    mother->mConceptionTime = GameTime::Now() + -25 * GameTime::SecondsInAnHour;
    mother->mPregnancyHour = 25;
    mother->UpdatePregnancy();
    EXPECT_EQ(mother->GetNeighborPersonData(Neighbor::kLabourStarted), 1);
    // The moodlet names the record id, 32, while the next two calls name the person's object id.
    EXPECT_EQ(life.Count("AddMoodlet 32 9 120"), 1);
    EXPECT_EQ(life.Count("CancelAllActions " + std::to_string(person->GetID())), 1);
    EXPECT_EQ(life.Count("QueueHospitalTrip " + std::to_string(person->GetID())), 1);
    // The trip is asked for all the same; without a hospital the request adds no action.
    EXPECT_EQ(person->CountActions(true), 0);
}

TEST_F(PersonLife, AutonomyAsksTheRecordAboutTheBabiesInItsCare)
{
    cXPerson* carer = Ready(33);
    cXPerson* baby = Ready(34);
    SetLifeServices(nullptr); // every baby counts as spawned and alone
    AutonomyServices& autonomy = GetAutonomyServices();
    EXPECT_FALSE(autonomy.IsToddlerDependingOnMe(carer));
    // The set holds GUIDs rather than pointers, so each lookup goes back to the town, and an entry
    // it can't resolve is passed over without an error.
    carer->GetNeighbor()->mBabiesUnderCare.insert(baby->GetNeighbor()->GetGUID());
    std::vector<cXPerson*> babies;
    autonomy.GetBabiesIAmResponsibleFor(carer, babies);
    EXPECT_TRUE(babies.empty()) << "a GUID the town does not know";
    EXPECT_FALSE(autonomy.IsViolatingCurfew(carer)) << "no home lot";
    EXPECT_FALSE(autonomy.LivesInSelectedHome(carer));
    EXPECT_EQ(autonomy.FindBabyFromCommodity(carer, static_cast<Simulation::CommodityKind>(0x01000001)), nullptr);
    EXPECT_FALSE(autonomy.IsToddlerDependingOnMe(nullptr));
    SetLifeServices(&life);
}

// A child of household lot 7, at 23:00 on the first day; lot 8 is next door.
class Curfew : public PersonLife
{
protected:
    class Shell : public PersonShellServices
    {
    public:
        // Every record lives on lot 7, whatever its family; no record gives 0.
        int GetHouseholdLotID(const Neighbor* record) override { return record ? 7 : 0; }
    };

    Curfew()
    {
        // The lots meet at x = 4, so tiles 0 to 3 are home and tiles 4 to 7 are next door.
        lots.AddLogicalLot(std::make_unique<LogicalLot>(7, 0.0f, 0.0f, 4.0f, 4.0f));
        lots.AddLogicalLot(std::make_unique<LogicalLot>(8, 4.0f, 0.0f, 8.0f, 4.0f));
        SetLotsLayout(&lots);
        SetPersonShellServices(&shell);
        SetDay(1);
        // SetDay puts the clock at 12, so the night hour has to be set after it.
        simulator.SetGlobal(cSimulator::kGlobalHour, 23);
    }
    ~Curfew() override
    {
        // The persons go first, while the shell and the layout they may call on are still
        // installed.
        registry.KillAllObjects();
        SetPersonShellServices(nullptr);
        SetLotsLayout(nullptr);
    }
    static Neighbor* MakeChild(cXPerson* person)
    {
        Neighbor* record = person->GetNeighbor();
        record->SetNeighborPersonData(Neighbor::kAgeInDays, 5);
        // The checks that follow depend on the age group, so a change in the stage limits fails
        // here first.
        EXPECT_EQ(record->GetAgeType(), Neighbor::kAgeChild);
        return record;
    }

    Shell shell;
    LotsLayout lots;
};

// The curfew asks where the child lives: on its household's lot it keeps
// the curfew at night, on another lot it breaks it.
TEST_F(Curfew, KnowsTheHomeLot)
{
    cXPerson* child = Ready(35);
    Neighbor* record = MakeChild(child);
    // Only the current lot changes, not the tile the child stands on, so the lot alone decides
    // between keeping and breaking the curfew.
    child->ChangeCurrentLot(nullptr, lots.GetLot(7));
    EXPECT_EQ(life.GetHomeLot(child), 7);
    EXPECT_FALSE(record->IsViolatingCurfew(0));
    record->ApplyCurfew();
    EXPECT_EQ(life.Count("Notification 22 CS1_Curfew_Message_Child_Description"), 0);
    child->ChangeCurrentLot(lots.GetLot(7), lots.GetLot(8));
    EXPECT_TRUE(record->IsViolatingCurfew(0));
    record->ApplyCurfew();
    EXPECT_EQ(life.Count("Notification 22 CS1_Curfew_Message_Child_Description"), 1);
    EXPECT_FALSE(life.IsInVehicle(child));
    std::vector<Neighbor*> inHole;
    life.GetTavsInRabbitHole(EVec3{}, 3, inHole);
    EXPECT_TRUE(inHole.empty());
    child->ChangeCurrentLot(lots.GetLot(8), nullptr);
}

// Caught out, the child lands by its home lot's mailbox, or in the lot's
// middle without one; the lot's entrances have no say. The lot hands the
// place over tile y first, as the teleport that swaps its axes reads it.
TEST_F(Curfew, ACaughtChildIsTeleportedToItsHomeMailbox)
{
    worldtest::FakeWorldGrid grid;
    // The entrance lies outside both landing places expected below, so a child sent to it would
    // fail the checks.
    WayPoint entrance(EVec3(1.0f, 0.0f, 0.0f), WayPoint::kEntrance | WayPoint::kMainEntrance, 1);
    lots.GetLogicalLotFromID(7)->GetLotWaypointList().AddWayPoint(&entrance);
    // Lot 8 spans x 4 to 8 and y 0 to 4. Its middle is x 6, y 2, which reads 2, 6 with y first.
    EXPECT_EQ(lots.GetLogicalLotFromID(8)->GetMailBoxPosition(), EVec3(2.0f, 6.0f, 1.0f)) << "no mailbox: the middle";
    struct Case
    {
        short record;
        bool mailbox;
        int x, y;
        int near; // the mailbox takes its own tile: the child stands by it
    };
    for (const Case& c : {Case{35, true, 3, 1, 1}, Case{36, false, 2, 2, 0}})
    {
        SCOPED_TRACE(c.mailbox ? "mailbox" : "none");
        cXObject* mailbox = c.mailbox ? Add(regtest::kMailbox) : nullptr;
        if (mailbox)
            Stand(mailbox, 3, 1);
        cXPerson* child = AddPerson(c.record);
        // On the grass and off it, at floor height.
        child->SetData(kFieldPlacementFlags, 0x3);
        child->SetData(4, 1);
        Stand(child, 6, 2);
        Neighbor* record = MakeChild(child);
        child->ChangeCurrentLot(nullptr, lots.GetLot(8));
        // Out since 13:00, last seen at 22:00: ten hours out is always caught.
        record->SetNeighborPersonData(Neighbor::kCurfewFirstBroken, 13 * 256);
        // The hour is stored times 256: 13 * 256 = 3328 and 22 * 256 = 5632. With the clock at 23,
        // the child has been out for 23 - 13 = 10 hours.
        record->SetNeighborPersonData(Neighbor::kCurfewLastCheck, 22 * 256);
        record->ApplyCurfew();
        EXPECT_EQ(life.Count("TutorialWindow CS1_Curfew_Message_Child_Busted 0"), 1);
        // Both lists are emptied so that the next round can again expect exactly one window.
        life.calls.clear();
        life.tutorialsShown.clear();
        const FTilePt at = child->GetLocation();
        // Shifting by 4 turns sixteenths into whole tiles. With the mailbox on 3, 1 a tile from 2
        // to 4 across and 0 to 2 down passes; without one only 2, 2 does.
        EXPECT_LE(std::abs((at.x >> 4) - c.x), c.near) << (at.x >> 4) << " " << (at.y >> 4);
        EXPECT_LE(std::abs((at.y >> 4) - c.y), c.near) << (at.x >> 4) << " " << (at.y >> 4);
        EXPECT_EQ(HeadlessOf(child)->log.Count("Teleport"), 1);
        // Being caught ends the breach, so the next one counts from its own start.
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kCurfewFirstBroken), 0);
        child->ChangeCurrentLot(child->GetCurrentLot(), nullptr);
        // This removes the mailbox along with the child; the second round must not find one.
        registry.KillAllObjects();
    }
}

} // namespace
