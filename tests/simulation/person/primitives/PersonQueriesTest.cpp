/*
 * Checks a person's answers about lots, visiting, armour, outfits, rigs and caregivers, its
 * teleports, and the reset of social managers by class. The fixture puts a lot layout and a fake
 * shell behind global service pointers, so a test changes the person's surroundings by editing
 * those members, then asks the person again. Teleport tests follow one path: a call either moves
 * the person at once or leaves a pending request, which a later Simulate carries out or drops when
 * the queue is free. Fakes and the animator keep logs, and the tests count calls in them where the
 * person itself shows no result. Because the services are global, objects have to go before the
 * pointers are cleared. The last test stands outside the fixture and installs its own neighbor
 * services.
 */
#include "engine/resource/EResourceManager.h"
#include "simulation/base/common/SocialManager.h"
#include "simulation/base/common/WeatherDamage.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/CatalogServices.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/primitives/PersonTreeWalk.h"
#include "simulation/person/services/PersonLifeServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/person/PersonFixture.h"

#include <memory>
#include <set>
#include <vector>

namespace
{

constexpr int kHomeLot = 7;
constexpr int kOtherLot = 8;

// Every record's household lives on one lot.
class Shell : public PersonShellServices
{
public:
    // The record's own data plays no part: with a record the answer is homeLot, without one it is
    // 0, which is no lot of this layout.
    int GetHouseholdLotID(const Neighbor* record) override { return record ? homeLot : 0; }
    // Tests write this directly to move every household at once, or to a number such as 99 that
    // the layout lacks.
    int homeLot = kHomeLot;
};

class PersonQueries : public persontest::Persons
{
protected:
    // The layout and the shell are handed over as plain pointers to members, so they stay valid
    // only as long as the fixture does.
    PersonQueries()
    {
        // Two squares side by side, each 4 by 4: lot 7 spans x 0 to 4 and lot 8 spans x 4 to 8.
        // The middle of lot 7 is therefore (2, 2), which the move to the middle of the lot relies
        // on.
        lots.AddLogicalLot(std::make_unique<LogicalLot>(kHomeLot, 0.0f, 0.0f, 4.0f, 4.0f));
        lots.AddLogicalLot(std::make_unique<LogicalLot>(kOtherLot, 4.0f, 0.0f, 8.0f, 4.0f));
        SetLotsLayout(&lots);
        SetPersonShellServices(&shell);
    }
    ~PersonQueries() override
    {
        // Objects die while the layout and shell are still installed, since their teardown may ask
        // for them. The pointers are cleared next, before the members they point to are destroyed.
        // The town layout is cleared here too, though only one test sets it.
        registry.KillAllObjects();
        SetPersonShellServices(nullptr);
        SetTownLayout(nullptr);
        SetLotsLayout(nullptr);
    }

    worldtest::FakeWorldGrid grid;
    LotsLayout lots;
    Shell shell;
};

// Being a visitor takes three things together: not at home, not on a public lot, and not a service
// person. A person with no current lot counts as away from home.
TEST_F(PersonQueries, VisitorsAreThoseAwayFromHomeOnAPrivateLot)
{
    const struct
    {
        const char* name;
        int currentLot; // -1 for none
        bool publicLot;
        bool serviceNPC;
        bool visitor;
    } cases[] = {
        {"public lot", kOtherLot, true, false, false},     {"private lot", kOtherLot, false, false, true},
        {"at home", kHomeLot, false, false, false},        {"no current lot", -1, false, false, true},
        {"service person", kOtherLot, false, true, false},
    };
    short id = 10;
    for (const auto& c : cases)
    {
        // Each case gets a new person with its own record id, so no lot or service type carries
        // over from the row before.
        cXPerson* person = AddPerson(id++);
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kServiceType, c.serviceNPC ? 1 : 0);
        // For -1 the person is never given a lot, which is the state that row is about.
        if (c.currentLot >= 0)
        {
            AbstractLot* lot = lots.GetLot(c.currentLot);
            lot->SetPublic(c.publicLot);
            person->ChangeCurrentLot(nullptr, lot);
        }
        EXPECT_EQ(person->IsVisitor(nullptr), c.visitor) << c.name;
        // The lot is shared by all the rows, so the public flag of the first must not outlive it.
        lots.GetLot(kOtherLot)->SetPublic(false);
    }
}

// The object primitives ask the tree walk whether a person they create
// visits; the game's answer is the person's own.
TEST_F(PersonQueries, TheTreeWalkAsksThePersonWhetherItVisits)
{
    // This installs the real person tree walk in the global slot; the last line of the test
    // empties the slot again, so that later tests do not inherit it.
    InstallPersonTreeWalk();
    TreeWalkServices& walk = GetTreeWalkServices();
    cXPerson* away = AddPerson(10);
    away->ChangeCurrentLot(nullptr, lots.GetLot(kOtherLot));
    cXPerson* home = AddPerson(11);
    home->ChangeCurrentLot(nullptr, lots.GetLot(kHomeLot));
    EXPECT_TRUE(walk.IsVisitor(away));
    EXPECT_FALSE(walk.IsVisitor(home));
    // The walk takes any object: a lamp is not a person, and no object at all is also answered
    // with false instead of being followed.
    EXPECT_FALSE(walk.IsVisitor(Add(regtest::kLamp)));
    EXPECT_FALSE(walk.IsVisitor(nullptr));
    SetTreeWalkServices(nullptr);
}

TEST_F(PersonQueries, WithoutAHomeLotNobodyIsHome)
{
    cXPerson* person = AddPerson(3);
    EXPECT_EQ(person->GetHomeLot(), lots.GetLot(kHomeLot));
    // The home lot is looked up at each call, not remembered: the same person loses it as soon as
    // the household's lot id no longer resolves.
    shell.homeLot = 99; // not a lot of the layout
    EXPECT_EQ(person->GetHomeLot(), nullptr);
    EXPECT_FALSE(person->IsHome());
}

// Armour is subtracted from the amount and the rest gets through: 180 against 100 leaves 80, and
// 80 against 100 leaves 0, not -20. At level 1 strong armour stops everything, so 300 against 400
// gives 0, while 254 against 300 still lets 46 through. At level 2 the same 300 only subtracts and
// leaves 100. A negative amount gives no damage.
TEST_F(PersonQueries, ArmourTakesItsShareOfEachKindOfDamage)
{
    const struct
    {
        int level;
        short armour;
        short amount;
        short damage;
    } cases[] = {
        {1, 100, 180, 80}, {1, 100, 80, 0}, {1, 300, 400, 0}, {1, 254, 300, 46}, {2, 300, 400, 100}, {1, 0, -5, 0},
    };
    for (const auto& c : cases)
    {
        Weather::DamageEvent event;
        Weather::Armor armour;
        // The case in channel 2; the others take nothing.
        event.amounts[2] = c.amount;
        armour.amounts[2] = c.armour;
        Weather::DamageEvent damage;
        // The return value says whether any damage got through, so it is false for the rows whose
        // damage is 0.
        EXPECT_EQ(cXPerson::ComputeWeatherDamage(event, armour, c.level, &damage), c.damage > 0) << c.armour;
        EXPECT_EQ(damage.amounts[2], c.damage) << c.level << " " << c.armour << " " << c.amount;
        EXPECT_EQ(damage.amounts[0] + damage.amounts[1] + damage.amounts[3], 0);
    }
}

TEST_F(PersonQueries, ATeleportGoesToAGoodTileNearTheTarget)
{
    cXPerson* person = AddPerson(3);
    // On the grass and off it, at floor height.
    person->SetData(kFieldPlacementFlags, 0x3);
    person->SetData(4, 1);
    // Nothing occupies the queue, so the move happens inside the call: it returns true and leaves
    // nothing pending.
    ASSERT_TRUE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, false, false, false, nullptr, false));
    // Locations count sixteenths of a tile, so shifting right by 4 gives the tile.
    EXPECT_EQ(person->GetLocation().x >> 4, 5);
    EXPECT_EQ(person->GetLocation().y >> 4, 6);
    EXPECT_EQ(person->GetLevel(), 1);
    EXPECT_TRUE(person->GetTeleportOnNextInteraction());
    EXPECT_FALSE(person->GetTeleportData().pending);
    EXPECT_EQ(HeadlessOf(person)->log.Count("Teleport"), 1);
    // With the axes swapped.
    ASSERT_TRUE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), true, false, false, false, nullptr, false));
    // The target (5, 6) is read as (6, 5), so the two tile numbers change places.
    EXPECT_EQ(person->GetLocation().x >> 4, 6);
    EXPECT_EQ(person->GetLocation().y >> 4, 5);
}

// A sitter put down elsewhere stands there: its next route walks off
// instead of looking for the chair it no longer sits in.
TEST_F(PersonQueries, ATeleportedSitterStandsWhereItLands)
{
    cXPerson* person = AddPerson(3);
    person->SetData(kFieldPlacementFlags, 0x3);
    person->SetData(4, 1);
    // The person is marked as sitting without any chair; only the idle state matters to what the
    // teleport must clear.
    person->SetPersonData(cXPerson::kIdleStateEntry, cXPerson::kIdleSitting);
    ASSERT_TRUE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, false, false, false, nullptr, false));
    EXPECT_EQ(person->GetLocation().x >> 4, 5);
    EXPECT_EQ(person->GetPersonData(cXPerson::kIdleStateEntry), 0);
    EXPECT_TRUE(person->IsIdling());
}

TEST_F(PersonQueries, ATeleportWhereNobodyCanStandFailsAndLeavesThePerson)
{
    cXPerson* person = AddPerson(3);
    // The point is the middle of tile 3 in both directions: 3 * 16 + 8 = 56, and 56 >> 4 = 3.
    // Placing comes before the flags are cleared, so there is a known location to compare with.
    ASSERT_TRUE(person->Place(FTilePt{3 * 16 + 8, 3 * 16 + 8}, 1, nullptr, 0));
    const FTilePt before = person->GetLocation();
    // Placement flags that allow no tile of the grid.
    person->SetData(kFieldPlacementFlags, 0);
    EXPECT_FALSE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, false, false, false, nullptr, false));
    EXPECT_EQ(person->GetLocation(), before);
    // A failed teleport must leave no trace: the location is as before, the next interaction is
    // not told of a jump, and the animator was never called.
    EXPECT_FALSE(person->GetTeleportOnNextInteraction());
    EXPECT_EQ(HeadlessOf(person)->log.Count("Teleport"), 0);
}

TEST_F(PersonQueries, ASecondTeleportWhileOneWaitsIsRefused)
{
    cXPerson* person = AddPerson(3);
    // An interaction that must run keeps the queue, so the teleport waits.
    Interaction mustRun(person, Add(), 0, 10);
    mustRun.SetMustRun(true);
    person->SetCurrentAction(mustRun);
    // False here means "not yet", not "impossible": the request is stored, and the pending flag
    // tells the two apart.
    EXPECT_FALSE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, false, false, false, nullptr, false));
    ASSERT_TRUE(person->GetTeleportData().pending);
    // The second call differs in its position and in every flag, so anything it wrote over the
    // first request would show. The stored x stays 5 and the axes stay unswapped.
    EXPECT_FALSE(person->Teleport(EVec3(9.0f, 9.0f, 0.0f), true, true, true, true, nullptr, true));
    EXPECT_EQ(person->GetTeleportData().position.x, 5.0f);
    EXPECT_FALSE(person->GetTeleportData().swapAxes);
    // Neither request pushed out the interaction that must run.
    EXPECT_EQ(person->GetQueue().Count(), 1);
}

TEST_F(PersonQueries, ThinQueries)
{
    cXPerson* person = AddPerson(3);
    // Index 36 maps to itself, while the next one, 37, and those listed with it have no new place
    // and give -1. A negative index is answered the same way, so callers have to check for -1
    // before using the result.
    EXPECT_EQ(cXPerson::TranslasteToNewPersonDataIndex(36, false), 36);
    for (int gone : {37, 79, 80, -1})
        EXPECT_EQ(cXPerson::TranslasteToNewPersonDataIndex(gone, false), -1) << gone;
    EXPECT_TRUE(cXPerson::isValidPersonDataField(0));

    // The person was added with record id 3, so it is the primary one. Arguments 0 and -1 both
    // find it, while 1 asks for another and does not.
    shell.SetPrimaryNeighborID(3);
    EXPECT_TRUE(person->IsPrimaryTav(0));
    EXPECT_TRUE(person->IsPrimaryTav(-1));
    EXPECT_FALSE(person->IsPrimaryTav(1));

    // Opportunities are held by id, so removing one of two leaves the person targeted; only the
    // last removal ends it.
    person->AddRelatedActiveOpportunity(4);
    person->AddRelatedActiveOpportunity(5);
    EXPECT_TRUE(person->IsTargetedByOpportunity());
    person->RemoveRelatedActiveOpportunity(4);
    EXPECT_TRUE(person->IsTargetedByOpportunity());
    person->RemoveRelatedActiveOpportunity(5);
    EXPECT_FALSE(person->IsTargetedByOpportunity());

    person->SetHilite(0x22);
    // The read does not give back the whole value set: 0x22 goes in and 2 comes out.
    EXPECT_EQ(person->GetHilite(), 2);
    EXPECT_TRUE(person->IsSelected());
    // Selected without an autonomous interactor.
    EXPECT_FALSE(person->IsAutonomous());
    person->SetHilite(0);
    EXPECT_TRUE(person->IsAutonomous());

    person->SetIsInVehicle(true);
    // Riding and being in water share one entry of the person's data. The vehicle sets it to 3,
    // and writing 1 below replaces that, after which the idle state reads 5 and the person is in
    // water.
    EXPECT_EQ(person->GetPersonData(cXPerson::kWaterStateEntry), 3);
    person->SetPersonData(cXPerson::kWaterStateEntry, 1);
    EXPECT_EQ(person->GetIdleState(), 5);
    EXPECT_TRUE(person->IsInWater());
}

// A baby's caregivers are records of the town: clearing them lets each
// record know the baby is no longer in its care, and a record taking the
// baby into its care makes it one of the baby's caregivers.
TEST_F(PersonQueries, ClearingTheCaregiversReleasesTheBabyFromTheirRecords)
{
    // A kind number used only in this test, for both the record and the object, so that the two
    // describe the same baby.
    constexpr unsigned int kBabyKind = 3000;
    InstallPersonLifeServices();
    Neighborhood hood;
    SetNeighborhood(&hood);
    Neighbor* babyRecord = hood.AddNewNeighbor(Kind(kBabyKind));
    ASSERT_NE(babyRecord, nullptr);
    // The record belongs to the neighborhood, but it is also entered in the fixture's town so that
    // the person can find it by id.
    town.AddNeighbor(babyRecord);
    auto* baby = dynamic_cast<cXPerson*>(Make(kBabyKind));
    ASSERT_NE(baby, nullptr);
    ASSERT_NE(registry.AddObject(baby, 0), 0);
    // The record id has to be written before Initialize, which ties the person to that record; the
    // assertion below checks that the tie was made.
    baby->SetPersonData(cXPerson::kRecordIdEntry, babyRecord->GetID());
    baby->Initialize();
    ASSERT_EQ(babyRecord->GetPerson(), baby);
    Neighbor* carer = hood.AddNewNeighbor(Kind(regtest::kVisitor));
    ASSERT_NE(carer, nullptr);

    // One call on the carer writes both sides: the baby lists the carer's GUID, and the carer
    // lists the baby's record.
    carer->AddBabyUnderCare(babyRecord);
    EXPECT_EQ(baby->GetCaregiverIds(), (std::unordered_set<int>{carer->GetGUID()}));
    std::vector<Neighbor*> cared;
    carer->GetBabiesIAmCurrentlyResponsibleFor(cared);
    EXPECT_EQ(cared, std::vector<Neighbor*>{babyRecord});

    // Clearing starts from the baby's side this time, so it must reach back into the carer's
    // record. Emptying just the baby's own set would leave the carer responsible for it.
    baby->ClearCaregivers();
    EXPECT_TRUE(baby->GetCaregiverIds().empty());
    cared.clear();
    carer->GetBabiesIAmCurrentlyResponsibleFor(cared);
    EXPECT_TRUE(cared.empty()) << "the carer's record still holds the baby";

    // The order matters: the person is tied to a record of the neighborhood, which is a local, so
    // the object goes first. The global pointer is then cleared before the neighborhood unloads.
    registry.KillAllObjects();
    SetNeighborhood(nullptr);
    hood.Unload();
    SetLifeServices(nullptr);
}

// The world grid puts its west half on lot 1, its east half on lot 2.
TEST_F(PersonQueries, TheParkingSpotsAreThoseOnTheHomeLot)
{
    // These ids match the grid's lots. The fixture's lots 7 and 8 stay in the layout, but no tile
    // of the grid names them.
    lots.AddLogicalLot(std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 8.0f, 16.0f));
    lots.AddLogicalLot(std::make_unique<LogicalLot>(2, 8.0f, 0.0f, 16.0f, 16.0f));
    shell.homeLot = 1;
    cXPerson* person = AddPerson(3);
    cXObject* spots[3] = {};
    // Columns 2 and 4 lie on lot 1, west of the border at 8, and column 12 lies on lot 2. The
    // middle spot is thus the one to be left out.
    const int columns[3] = {2, 12, 4};
    for (int i = 0; i < 3; ++i)
    {
        spots[i] = Add(regtest::kParkingSpot);
        Stand(spots[i], columns[i], 3);
    }
    // A lamp on the home lot shows that being there is not enough: the object must be a parking
    // spot.
    Stand(Add(regtest::kLamp), 3, 3);
    std::vector<cXObject*> found;
    person->GetParkingLots(found);
    // In the registry's order.
    ASSERT_EQ(found.size(), 2u);
    // Compared as a set, because which of the two comes first is the registry's matter. The checks
    // after this use found[0] and found[1] instead of spots for the same reason.
    EXPECT_EQ(std::set<cXObject*>(found.begin(), found.end()), (std::set<cXObject*>{spots[0], spots[2]}));
    EXPECT_EQ(person->GetFreeParkingLot(), found[0]);
    EXPECT_EQ(person->GetParkedVehicle(), nullptr);

    // A car in the first spot: the other is the free one.
    cXObject* car = Add(regtest::kCar);
    ASSERT_TRUE(car->IsVehicle());
    // The car is placed into slot 0 of the spot, not just on its tile. A spot counts as taken, and
    // the vehicle as parked, through what the spot contains.
    car->Place(found[0]->GetLocation(), 1, found[0], 0);
    ASSERT_EQ(found[0]->GetContainedObject(0), car);
    EXPECT_EQ(person->GetParkedVehicle(), car);
    EXPECT_EQ(person->GetFreeParkingLot(), found[1]);

    // Without a home lot there are none.
    shell.homeLot = 99;
    found.clear();
    person->GetParkingLots(found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(person->GetFreeParkingLot(), nullptr);
}

TEST_F(PersonQueries, DressSetsGiveOutfits)
{
    // Only dress sets 1 to 4 have an outfit of their own. Set 0 and values on either side of the
    // range, such as -1 and 5, fall back to outfit 0.
    const int outfits[][2] = {{0, 0}, {1, 4}, {2, 5}, {3, 6}, {4, 2}, {5, 0}, {-1, 0}};
    for (const auto& row : outfits)
        EXPECT_EQ(cXPerson::OutfitForDressSet(row[0]), row[1]) << row[0];
}

TEST_F(PersonQueries, TheAnimationControllerRunsTheRigOfTheAge)
{
    const struct
    {
        int tavType;
        const char* rig;
        int inits; // the controller starts on the adult rig with the person
    } cases[] = {
        {Neighbor::kChild, "CURIG_CONSOLE", 1}, {Neighbor::kBaby, "BABY", 1}, {Neighbor::kAdult, "AURIG_CONSOLE", 0}};
    short id = 10;
    for (const auto& c : cases)
    {
        // The log is cleared before the person is added, so the one start counted next is the one
        // made by adding it.
        shell.log.Clear();
        cXPerson* person = AddPerson(id++);
        EXPECT_EQ(shell.log.Count("InitController"), 1) << c.rig;
        EXPECT_EQ(shell.GetControllerRig(person), EResourceManager::CalcId(cXPerson::kAdultRig, true)) << c.rig;
        // The type is set after the person exists, so the controller is already on the adult rig.
        // A child or baby needs a restart with its own rig, while an adult needs none.
        person->GetNeighbor()->SetNeighborPersonData(Neighbor::kTavTypeIndex, static_cast<short>(c.tavType));
        // From here on the log holds just the calls of the two initializations below.
        shell.log.Clear();
        person->DoInitializeAnimations();
        EXPECT_EQ(shell.GetControllerRig(person), EResourceManager::CalcId(c.rig, true)) << c.rig;
        EXPECT_EQ(shell.log.Count("InitController"), c.inits) << c.rig;
        // The same rig again only sets the speed.
        person->DoInitializeAnimations();
        EXPECT_EQ(shell.log.Count("InitController"), c.inits) << c.rig;
        // Both calls set the speed, whether or not they also started the controller, so the count
        // is 2 for the adult as well.
        EXPECT_EQ(shell.log.Count("SetControllerSpeed"), 2) << c.rig;
        person->DoShutdownAnimations();
        // A rig of 0 means that the person has no controller any more.
        EXPECT_EQ(shell.GetControllerRig(person), 0u);
        EXPECT_EQ(HeadlessOf(person)->log.Count("ClearPreloadedAnims"), 1);
    }
}

// The same call has two outcomes. For a person who is neither spawned nor of the active household
// it writes the lot id and leaves the person out of the world; once the spawner knows the person,
// it is really placed.
TEST_F(PersonQueries, AnUnspawnedPersonOfAnotherHouseholdOnlyLearnsItsLot)
{
    cXPerson* person = AddPerson(3);
    person->SetData(kFieldPlacementFlags, 0x3);
    person->SetData(4, 1);
    SetTownLayout(&lots);
    shell.SetActiveHouseholdID(5); // not the person's
    person->MoveToMiddleOfLot();
    EXPECT_EQ(person->GetData(kFieldLotID), kHomeLot);
    EXPECT_FALSE(person->IsInWorld());
    // Spawned, it goes to the middle of its lot.
    spawner.RegisterTav(person, false);
    person->MoveToMiddleOfLot();
    // The lot spans 0 to 4 in both directions, so its middle falls in tile 2.
    EXPECT_EQ(person->GetLocation().x >> 4, 2);
    EXPECT_EQ(person->GetLocation().y >> 4, 2);
}

TEST_F(PersonQueries, AResetTeleportCleansThePersonUp)
{
    cXPerson* person = AddPerson(3);
    person->SetData(kFieldPlacementFlags, 0x3);
    person->SetData(4, 1);
    // Adding the person may already have reset the animator, so the test looks for an increase and
    // not for a fixed count.
    const int resets = HeadlessOf(person)->log.Count("Reset");
    // The third argument asks for the reset. The person is cleaned up but survives: it must not be
    // left flagged as killed, and it still arrives at the target.
    ASSERT_TRUE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, true, false, false, nullptr, false));
    EXPECT_GT(HeadlessOf(person)->log.Count("Reset"), resets);
    EXPECT_FALSE(person->GetMiscFlag(cXObject::kMiscKilledWithoutKeep));
    EXPECT_EQ(person->GetLocation().x >> 4, 5);
}

TEST_F(PersonQueries, TheStepCarriesOutAWaitingTeleportOnceTheQueueEmpties)
{
    cXPerson* person = AddPerson(3);
    person->SetData(kFieldPlacementFlags, 0x3);
    person->SetData(4, 1);
    Interaction mustRun(person, Add(), 0, 10);
    mustRun.SetMustRun(true);
    person->SetCurrentAction(mustRun);
    EXPECT_FALSE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, false, false, false, nullptr, false));
    // The interaction that must run is still current, so this step leaves the request waiting.
    person->Simulate(1);
    EXPECT_TRUE(person->GetTeleportData().pending);
    person->CompleteCurrentAction();
    // Completing the action moves nobody by itself; the next step finds the queue free and carries
    // the teleport out with the position stored earlier.
    person->Simulate(2);
    EXPECT_FALSE(person->GetTeleportData().pending);
    EXPECT_EQ(person->GetLocation().x >> 4, 5);
}

TEST_F(PersonQueries, AWaitingTeleportThatFindsNowhereToStandEndsWithoutSteppingTheUnspawnedPerson)
{
    cXPerson* person = AddPerson(3);
    person->SetData(4, 1);
    Interaction mustRun(person, Add(), 0, 10);
    mustRun.SetMustRun(true);
    person->SetCurrentAction(mustRun);
    EXPECT_FALSE(person->Teleport(EVec3(5.0f, 6.0f, 0.0f), false, false, false, false, nullptr, false));
    person->Simulate(1);
    // The opportunity update serves as a mark that a step ran in full. A step with a waiting
    // teleport still makes it, so the count is above zero here.
    const int waitingSteps = town.log.Count("UpdateOpportunityManager");
    EXPECT_GT(waitingSteps, 0);
    person->CompleteCurrentAction();
    // Placement flags that allow no tile of the grid.
    person->SetData(kFieldPlacementFlags, 0);
    person->Simulate(2);
    // The request is dropped after the failed try instead of being repeated at every step. That
    // step also stops there, so the count of updates stays what it was.
    EXPECT_FALSE(person->GetTeleportData().pending);
    EXPECT_EQ(town.log.Count("UpdateOpportunityManager"), waitingSteps);
}

using persontest::Described;

TEST_F(PersonQueries, TheDescriptionGivesSpeciesSexOutfitAndTakesDamage)
{
    cXPerson* person = AddPerson(3);
    // Without a description the species is 11; once one is attached the same query gives 3.
    EXPECT_EQ(person->GetSpecies(), 11);
    Described described(person);
    described.description.SetGender(TownTavDescription::kGenderFemale);
    described.description.SetCurrentDressSet(4);
    EXPECT_EQ(person->GetSpecies(), 3);
    EXPECT_FALSE(person->IsMale());
    person->UpdateOutfitPersonData();
    // Dress set 4 gives outfit 2, as in the table of dress sets above. It reaches the person's
    // data only when UpdateOutfitPersonData is called.
    EXPECT_EQ(person->GetPersonData(cXPerson::kOutfitEntry), 2);

    Weather::DamageEvent event;
    event.amounts[1] = 180;
    // Without a display there is nobody to damage.
    person->ApplyDamage(event, 1);
    EXPECT_EQ(shell.log.Count("ApplyDescriptionDamage"), 0);
    shell.SetDisplay(true);
    // An event with no amounts does no damage, so it must not reach the description even though
    // there is now a display.
    person->ApplyDamage(Weather::DamageEvent(), 1);
    EXPECT_EQ(shell.log.Count("ApplyDescriptionDamage"), 0);
    person->ApplyDamage(event, 1);
    EXPECT_EQ(shell.log.Count("ApplyDescriptionDamage"), 1);
    // Damage alone does not rebuild the model. That happens only when applying it reports a flag,
    // as the 0x2 set below does.
    EXPECT_EQ(shell.log.Count("UpdateTavModel"), 0);
    shell.SetDamageFlags(0x2);
    person->ApplyDamage(event, 1);
    EXPECT_EQ(shell.log.Count("UpdateTavModel"), 1);
}

} // namespace

// Social managers of three classes, two of them final with their social part
// at different offsets: the reset of each record reaches its own manager
// whichever class was reset before it.
namespace
{

// A separate base, so the test can reach the count by a cast from the manager without knowing its
// class.
struct ResetCount
{
    int resets = 0;
};

// The social part comes before the NeighborManager part, so getting from one to the other means
// stepping back in the object. SocialLast has them the other way round, and an offset learned from
// one class would be wrong for the other.
class SocialFirst final : public Simulation::Socializing::SocialManager, public ResetCount, public NeighborManager
{
public:
    // The address identifies the class, not the value, which is 0 in each class that has one.
    // Because the class is final, no derived class with another layout can pass on the same
    // address.
    static constexpr char kExactClass = 0;
    SocialFirst() : NeighborManager(kSocial, &kExactClass) {}
    void ResetSocialEffectivenessUpdate() override { ++resets; }
};

class SocialLast final : public NeighborManager, public ResetCount, public Simulation::Socializing::SocialManager
{
public:
    static constexpr char kExactClass = 0;
    SocialLast() : NeighborManager(kSocial, &kExactClass) {}
    void ResetSocialEffectivenessUpdate() override { ++resets; }
};

// Says nothing of its class.
class SocialPlain : public NeighborManager, public ResetCount, public Simulation::Socializing::SocialManager
{
public:
    // No class tag is given, so the social part has to be found without relying on one.
    SocialPlain() : NeighborManager(kSocial) {}
    void ResetSocialEffectivenessUpdate() override { ++resets; }
};

// Not a social manager at all.
class NotSocial final : public NeighborManager
{
public:
    static constexpr char kExactClass = 0;
    // It is registered as the social kind and carries a tag, yet has no social part: the kind
    // alone does not prove that the manager can be reset.
    NotSocial() : NeighborManager(kSocial, &kExactClass) {}
};

struct SocialServices : NeighborServices
{
    // Counts the social managers made so far. With one for each record, record i gets the class
    // numbered i % 4.
    int next = 0;
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        // Other kinds are left to the base and do not advance the counter, which keeps records and
        // classes in step.
        if (kind != NeighborManager::kSocial)
            return NeighborServices::CreateManager(kind, record);
        switch (next++ % 4)
        {
        case 0:
            return new SocialFirst;
        case 1:
            return new SocialLast;
        case 2:
            return new SocialPlain;
        default:
            return new NotSocial;
        }
    }
    void DestroyManager(NeighborManager* manager) override { delete manager; }
};

} // namespace

TEST(PersonSocialReset, EachRecordsOwnManagerIsReset)
{
    SocialServices services;
    // The services must be in place before any record sets up its managers, because they choose
    // the class.
    SetNeighborServices(&services);
    {
        // The records live in an inner block so that they are destroyed while the services are
        // still installed, since those made the managers and delete them.
        std::vector<std::unique_ptr<Neighbor>> records;
        // Eight records give two of each class.
        for (int i = 0; i < 8; ++i)
        {
            records.push_back(std::make_unique<Neighbor>());
            records.back()->InitializeManagers();
        }
        PersonShellServices shell;
        // Twice round, so every class comes after every other.
        for (int round = 0; round < 2; ++round)
            for (const auto& record : records)
                shell.ResetSocialEffectivenessUpdate(record.get());
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            // The manager is known only as a NeighborManager, so this casts across to another base
            // of the same object. It gives null for NotSocial, which has no count.
            auto* counted = dynamic_cast<ResetCount*>(records[i]->GetSocialManager());
            SCOPED_TRACE(i);
            if (i % 4 == 3)
            {
                EXPECT_EQ(counted, nullptr);
                continue;
            }
            ASSERT_NE(counted, nullptr) << "the record keeps its manager";
            // Exactly one reset for each round: a higher number would mean that another record's
            // call landed here.
            EXPECT_EQ(counted->resets, 2);
        }
        // Counts requests, not successes: 8 records in 2 rounds make 16, including the 4 made for
        // managers that have nothing to reset.
        EXPECT_EQ(shell.CountSocialResets(), 16);
    }
    SetNeighborServices(nullptr);
}
