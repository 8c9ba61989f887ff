/*
 * Exercises a person record's commodity manager through its real interface: which commodities are
 * held, how they decay, how they fill on a daily curve, how they react to moodlets and events, and
 * how they are written to and read from a record. The fixture installs a settable Services object
 * as the global source of world answers, and tests change its fields before they drive a manager.
 * Records made with Record() have no live person and suit rules that need only the record, while
 * PersonDecay adds persons for rules about place, balloons and events. Decay is tested both
 * directly, with hours passed to one commodity, and through UpdateCommodities, which takes an
 * absolute tick. Record tests send one DoStream call in both directions and compare raw bytes.
 * Installed services, tuning and the event manager are global, so the fixture sets them up and
 * takes them down around each test.
 */
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/CommodityServices.h"
#include "tests/simulation/person/MoodletTable.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/RecordWriter.h"
#include "tools/disc/gamedata/CommodityTuningWriter.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Simulation;

namespace
{

// A motive spans 200 points, from 100 down to -100, and untuned kinds take 48 hours to cross it,
// which gives about 4.17 points an hour.
constexpr float kPerHour = 200.0f / 48.0f;
// UpdateCommodities gets ticks, so tests multiply hours by this: 12 hours are 21600 ticks.
constexpr int kTicksPerHour = 1800;

// The answers of the subsystems above, settable per test.
class Services : public CommodityServices
{
public:
    bool IsAtWork(const Neighbor*) override { return atWork; }
    bool IsHome(const Neighbor*) override { return home; }
    bool NeedToReturnHome(const Neighbor*) override { return returnHome; }
    int ShouldBeInBedSinceWhen(const Neighbor*) override { return bedSince; }
    int GetMaxTraits(int) override { return maxTraits; }
    int GetCurrentJobStartHour(const Neighbor*) override { return jobStart; }
    bool IsInVehicle(const Neighbor*) override { return inVehicle; }
    bool IsAutonomous(const Neighbor*) override { return autonomous; }
    bool IsOnLogicalLot(const Neighbor*) override { return logicalLot; }
    int GetCurrentSurfaceType(const Neighbor*) override { return surface; }
    bool IsConflicting(CommodityKind a, CommodityKind b) override
    {
        // The pair matches in either order, so a test need not care which trait is held and which
        // is being added.
        return (a == conflict[0] && b == conflict[1]) || (a == conflict[1] && b == conflict[0]);
    }
    int GetAgeGroupVisible(CommodityKind) override { return visibleFrom; }
    CommodityKind GetRandomTraitFromDictionary() override
    {
        ++draws;
        // Counts the draw and leaves the choice to the base class, so tests see how often the
        // manager asked without changing what it gets.
        return CommodityServices::GetRandomTraitFromDictionary();
    }

    bool atWork = false;
    bool home = false;
    bool returnHome = false;
    // The default leaves energy at its ordinary rate; the EnergyPastBedTime row sets an hour here,
    // together with home, to speed it up.
    int bedSince = -1;
    int jobStart = -1;
    bool inVehicle = false;
    bool autonomous = false;
    bool logicalLot = true;
    int surface = 0;
    CommodityKind conflict[2] = {kNoCommodity, kNoCommodity};
    // Loading a record draws random traits until the person holds this many, so a test that
    // expects no draws must store five.
    int maxTraits = 5;
    int visibleFrom = 1;
    int draws = 0;
};

// Gives every test the installed services, a fixed random seed, compiled tuning on request and
// records without persons. Tests that need a live person use AddPerson from the base instead.
class CommodityFixture : public persontest::Persons
{
protected:
    CommodityFixture()
    {
        InstallPersonNeighborServices();
        Events::CreateEventManager();
        SetCommodityServices(&services);
        // A fixed seed makes the random trait draws and time shifts repeat from run to run.
        SeedRand(7);
    }
    ~CommodityFixture() override
    {
        // Persons and records go first, while the services and the event manager are still
        // installed. Left to the member destructors, the loose records would die only after this
        // body, when both are already gone.
        registry.KillAllObjects();
        loose.clear();
        records.clear();
        SetCommodityServices(nullptr);
        Events::DestroyEventManager();
        SetNeighborServices(nullptr);
        // The tuning is global and would otherwise carry over into the next test, where untuned
        // kinds are expected to take 48 hours. It is cleared here while the compiled tables, a
        // member, still exist.
        CommodityTuning::Clear();
    }

    // A record with no person object, of a life stage.
    Neighbor* Record(int tavType = Neighbor::kAdult)
    {
        // Ids follow the number of records made so far, 900, 901 and so on, so they stay distinct
        // within a test.
        auto record = std::make_unique<Neighbor>(static_cast<short>(900 + loose.size()), nullptr);
        // The life stage has to be set before the managers are created, because it decides the
        // starting set: 12 commodities for an adult, 16 for a baby.
        record->SetTavType(tavType);
        record->InitializeManagers();
        loose.push_back(std::move(record));
        // The vector owns the record through a pointer, so the returned address stays valid when
        // later records make the vector grow.
        return loose.back().get();
    }
    static CommodityManager& Manager(Neighbor* record) { return *GetCommodityManager(record); }
    static Moodlets::MoodletManager& Moodlets(Neighbor* record) { return *Moodlets::GetMoodletManager(record); }

    // Tunes the bladder motive alone. The curve is a flat list of x, y pairs, hour then value, and
    // stays empty for tests that only want a decay time.
    void LoadTuning(float hours, std::vector<float> timeOfDay = {})
    {
        tavsdisc::CommodityTuningSourceRow row;
        row.kind = kMotiveBladder;
        row.decayHours = hours;
        row.timeOfDayCurve = std::move(timeOfDay);
        LoadTuningSource(tavsdisc::CommodityTuningSource({row}));
    }
    void LoadTuningSource(const std::string& source)
    {
        // These macros return from the function they stand in, which is why both loaders return
        // void. A compile error is printed with the failure.
        ASSERT_TRUE(tuning.Compile(source)) << tuning.Error();
        ASSERT_TRUE(CommodityTuning::Initialize(&tuning.Tables()));
    }

    Services services;
    // The motive moodlets the tests give.
    persontest::MoodletTable moodletTable{{persontest::MoodletTable::Row(CommodityManager::kMoodletStuffed, 10),
                                           persontest::MoodletTable::Row(87, -15),
                                           persontest::MoodletTable::Row(170, -40)}};
    std::vector<std::unique_ptr<Neighbor>> loose;
    tavsdisc::CompiledTableSet tuning;
};

using Commodities = CommodityFixture;

TEST_F(Commodities, NewPersonsHoldTheStandardMotives)
{
    CommodityManager& adult = Manager(Record());
    CommodityManager& baby = Manager(Record(Neighbor::kBaby));
    EXPECT_EQ(adult.GetCount(), 12);
    EXPECT_EQ(baby.GetCount(), 16);
    for (const auto& [kind, commodity] : baby.GetCommodities())
    {
        // Visit is the one motive that starts empty; the rest start full.
        const float expected = kind == kMotiveVisit ? -100.0f : 100.0f;
        EXPECT_EQ(commodity.GetValue(), expected) << std::hex << kind;
    }
    // A kind that is already held is refused, so a second add cannot reset its value.
    EXPECT_FALSE(adult.AddCommodity(kMotiveHunger));
    // The empty kind ignores writes and reads as full, whereas a real kind that is not held, such
    // as fire on an adult, reads as 0 and has no reference.
    adult.SetCommodity(kNoCommodity, 37);
    EXPECT_EQ(adult.GetCommodity(kNoCommodity), 100.0f);
    EXPECT_EQ(adult.GetCommodity(kMotiveFire), 0.0f);
    EXPECT_EQ(adult.GetCommodityRef(kMotiveFire), nullptr);
    // Values are held within -100 to 100. NaN compares false with everything, so it needs its own
    // check: it has to end at the floor and not be stored.
    adult.SetCommodity(kMotiveHunger, 250);
    EXPECT_EQ(adult.GetCommodity(kMotiveHunger), 100.0f);
    adult.SetCommodity(kMotiveHunger, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(adult.GetCommodity(kMotiveHunger), -100.0f);
}

// Every way a commodity comes and goes leaves each lookup agreeing with the
// held set: the first and last kind of each range, and kinds just outside
// them that a tree may still add. The record's own trait test reads the
// manager's held traits, so it must follow them too.
TEST_F(Commodities, LookupsFollowWhatIsHeld)
{
    Neighbor* record = Record();
    CommodityManager& manager = Manager(record);
    const CommodityKind kinds[] = {
        kFirstSkill,
        kLastSkill,
        kFirstTrait,
        kLastTrait,
        static_cast<CommodityKind>(kLastMotive + 1),
        static_cast<CommodityKind>(kLastSkill + 1),
        static_cast<CommodityKind>(kLastTrait + 1),
        static_cast<CommodityKind>(0x02000000),
    };
    // Puts one kind to all the lookups at once. A kind not held must read as 0 whatever value is
    // passed, and the record's trait test must stay false for a held kind that is no trait, such
    // as a skill.
    const auto expectHeld = [&](CommodityKind kind, bool held, float value) {
        EXPECT_EQ(manager.HasCommodity(kind), held) << std::hex << kind;
        EXPECT_EQ(manager.GetCommodityRef(kind) != nullptr, held) << std::hex << kind;
        EXPECT_FLOAT_EQ(manager.GetCommodity(kind), held ? value : 0.0f) << std::hex << kind;
        EXPECT_EQ(record->HasTrait(static_cast<int>(kind)), held && IsTrait(kind)) << std::hex << kind;
    };
    for (CommodityKind kind : kinds)
    {
        expectHeld(kind, false, 0.0f);
        ASSERT_TRUE(manager.AddCommodity(kind)) << std::hex << kind;
        manager.SetCommodity(kind, 12.5f);
        expectHeld(kind, true, 12.5f);
    }
    // Repeats the check once all are added, because a later add could disturb the lookup of a kind
    // added before it.
    for (CommodityKind kind : kinds)
        expectHeld(kind, true, 12.5f);
    EXPECT_TRUE(manager.RemoveCommodity(kLastSkill));
    expectHeld(kLastSkill, false, 0.0f);
    // Removing the traits has to clear both ends of their range and leave the skills alone.
    manager.RemoveAllTraits();
    expectHeld(kFirstTrait, false, 0.0f);
    expectHeld(kLastTrait, false, 0.0f);
    expectHeld(kFirstSkill, true, 12.5f);
    ASSERT_TRUE(manager.AddCommodity(kLastTrait));
    // The expected value is read from the manager itself, so this checks that the trait is found
    // again, not what value it starts with.
    expectHeld(kLastTrait, true, manager.GetCommodity(kLastTrait));
    EXPECT_TRUE(manager.RemoveCommodity(static_cast<CommodityKind>(0x02000000)));
    expectHeld(static_cast<CommodityKind>(0x02000000), false, 0.0f);
    expectHeld(kMotiveBladder, true, manager.GetCommodity(kMotiveBladder));
}

// A record's stand-in of the commodity kind is no commodity manager.
TEST_F(Commodities, OnlyACommodityManagerIsTakenForOne)
{
    NeighborManager standIn(NeighborManager::kCommodity);
    // The object carries the commodity kind and is still turned down, so the kind value alone does
    // not decide the cast. Null gives null, and a real manager comes back as the same object.
    EXPECT_EQ(ManagerCast<CommodityManager>(&standIn), nullptr);
    EXPECT_EQ(ManagerCast<CommodityManager>(nullptr), nullptr);
    CommodityManager& manager = Manager(Record());
    EXPECT_EQ(ManagerCast<CommodityManager>(static_cast<NeighborManager*>(&manager)), &manager);
}

TEST_F(Commodities, TraitsMoveTheirSkillsMultipliersAndRefuseUnavailableOnes)
{
    Neighbor* record = Record();
    CommodityManager& manager = Manager(record);
    EXPECT_TRUE(manager.AddCommodity(TraitKind(1)));
    // GetSkillMultiplier is not overridden in Services, so this reads the base class's own
    // bookkeeping. One trait raises two skills by a quarter, and removing it must bring both back
    // to exactly 1.
    EXPECT_FLOAT_EQ(services.GetSkillMultiplier(record, 8), 1.25f);
    EXPECT_FLOAT_EQ(services.GetSkillMultiplier(record, 5), 1.25f);
    EXPECT_TRUE(manager.RemoveCommodity(TraitKind(1)));
    EXPECT_FLOAT_EQ(services.GetSkillMultiplier(record, 8), 1.0f);
    EXPECT_FLOAT_EQ(services.GetSkillMultiplier(record, 5), 1.0f);
    // Removing a trait that is no longer held reports false.
    EXPECT_FALSE(manager.RemoveCommodity(TraitKind(1)));
    EXPECT_FALSE(manager.AddCommodity(TraitKind(16)));
    EXPECT_EQ(manager.GetTraitCount(), 0);
    EXPECT_EQ(manager.GetRandomTrait(), kNoCommodity);
    // The record asks its commodity manager about traits.
    record->CopyTraitsFromTraitList({static_cast<int>(TraitKind(4)), static_cast<int>(TraitKind(9))});
    EXPECT_TRUE(record->HasTrait(static_cast<int>(TraitKind(9))));
    std::vector<int> traits;
    record->GetTraits(traits);
    EXPECT_EQ(traits, (std::vector<int>{static_cast<int>(TraitKind(4)), static_cast<int>(TraitKind(9))}));
    EXPECT_FLOAT_EQ(services.GetSkillMultiplier(record, 1), 1.25f);
    const CommodityKind drawn = manager.GetRandomTrait();
    EXPECT_TRUE(drawn == TraitKind(4) || drawn == TraitKind(9));
}

// One awake commodity decaying for some hours on a record without a live
// person, under the conditions of a row.
struct DecayCase
{
    const char* name;
    unsigned int kind;
    float start;
    float hours;
    float expected;
    // The rows fill these fields by position, so a new field belongs at the end; inserted among
    // the flags, it would shift the meaning of every row after it.
    bool asleep = false;
    bool atWork = false;
    bool home = false;
    bool returnHome = false;
    bool pregnant = false;
    int bedSince = -1;
    // Zero means that no trait is added; otherwise it is the full kind value, not a trait index.
    unsigned int trait = 0;
};

class Decay : public CommodityFixture, public testing::WithParamInterface<DecayCase>
{
};

TEST_P(Decay, OneUpdate)
{
    const DecayCase& c = GetParam();
    Neighbor* record = Record();
    // The record's state and the service answers are set before the update, since the decay rate
    // is chosen from them when it runs.
    record->SetIsSleeping(c.asleep);
    record->SetNeighborPersonData(Neighbor::kPregnant, c.pregnant ? 1 : 0);
    services.atWork = c.atWork;
    services.home = c.home;
    services.returnHome = c.returnHome;
    services.bedSince = c.bedSince;
    CommodityManager& manager = Manager(record);
    if (c.trait)
    {
        ASSERT_TRUE(manager.AddCommodity(static_cast<CommodityKind>(c.trait)));
    }
    const auto kind = static_cast<CommodityKind>(c.kind);
    manager.SetCommodity(kind, c.start);
    // FindCommodity gives a const pointer, so the cast is needed to update one commodity by
    // itself. This skips the manager's tick counting and hands over the hours directly.
    const_cast<Commodity*>(manager.FindCommodity(kind))->Update(c.hours, record);
    EXPECT_NEAR(manager.GetCommodity(kind), c.expected, 1e-3);
}

// Each row is the base rate of 4.17 changed by one rule. Asleep, bladder loses half, 100 to 97.92;
// past bed time energy loses the rate divided by 0.4, 100 to 89.58; going home, visit loses
// double, 0 to -8.33. Hunger of a pregnant person starting at -97 is lifted to -95, so the floor
// also raises values already below it. With its trait, fun at work rises where it would otherwise
// fall. The row names become test names and must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, Decay,
    testing::Values(DecayCase{"OneHour", kMotiveBladder, 100, 1, 100 - kPerHour},
                    DecayCase{"FullFall", kMotiveBladder, 100, 48, -100},
                    DecayCase{"PastTheFloor", kMotiveBladder, 100, 500, -100},
                    DecayCase{"AsleepBladderAtHalfSpeed", kMotiveBladder, 100, 1, 100 - kPerHour / 2, true},
                    DecayCase{"AsleepHungerAtHalfSpeed", kMotiveHunger, 100, 1, 100 - kPerHour / 2, true},
                    DecayCase{"AsleepEnergyStays", kMotiveEnergy, 100, 1, 100, true},
                    DecayCase{"AsleepFunStays", kMotiveFun, 100, 1, 100, true},
                    DecayCase{"HungerBelow75AtAThird", kMotiveHunger, -80, 1, -80 - kPerHour / 3},
                    DecayCase{"HungerAtWorkAtHalf", kMotiveHunger, 0, 1, -kPerHour / 2, false, true},
                    DecayCase{"HygieneAtWorkStays", kMotiveHygiene, 50, 1, 50, false, true},
                    DecayCase{"WorkNeverDecays", kMotiveWork, 100, 10, 100},
                    DecayCase{"VisitAtHomeRises", kMotiveVisit, -100, 1, -100 + kPerHour, false, false, true},
                    DecayCase{"VisitGoingHomeTwiceAsFast", kMotiveVisit, 0, 1, -2 * kPerHour, false, false, false,
                              true},
                    DecayCase{"PregnantHungerFloor", kMotiveHunger, -97, 1, -95, false, false, false, false, true},
                    DecayCase{"PregnantBladderFaster", kMotiveBladder, 100, 1, 100 - 1.5f * kPerHour, false, false,
                              false, false, true},
                    DecayCase{"EnergyPastBedTime", kMotiveEnergy, 100, 1, 100 - kPerHour / 0.4f, false, false, true,
                              false, false, 3},
                    DecayCase{"FunAtWorkWithTheTraitRises", kMotiveFun, 0, 1, kPerHour / 1.0f, false, true, false,
                              false, false, -1, 0x11000034},
                    DecayCase{"FunAtWork", kMotiveFun, 0, 1, -kPerHour / 1.2f, false, true},
                    DecayCase{"SocialWithTheTraitAtHalf", kMotiveSocial, 0, 1, -kPerHour / 2, false, false, false,
                              false, false, -1, 0x1100001D}),
    [](const testing::TestParamInfo<DecayCase>& row) { return row.param.name; });

TEST_F(Commodities, StuffedStopsHungerAndTheRecordsMoodletsAreRead)
{
    Neighbor* record = Record();
    Moodlets(record).AddElement(CommodityManager::kMoodletStuffed, 0u);
    CommodityManager& manager = Manager(record);
    // Five hours would normally take hunger from 100 to about 79, so an unchanged 100 shows that
    // the moodlet stopped the decay.
    const_cast<Commodity*>(manager.FindCommodity(kMotiveHunger))->Update(5, record);
    EXPECT_EQ(manager.GetCommodity(kMotiveHunger), 100.0f);
    EXPECT_FALSE(manager.IsMotiveInDesperateCondition(kMotiveHunger));
    Moodlets(record).AddElement(87, 0u);
    // The bladder value was never touched and is still 100, so the critical state comes from the
    // moodlet and not from the motive's number. Moodlet 87 makes it critical but not desperate.
    EXPECT_TRUE(manager.IsMotiveInCriticalCondition(kMotiveBladder));
    EXPECT_FALSE(manager.IsMotiveInDesperateCondition(kMotiveBladder));
}

TEST_F(Commodities, AutoSatisfyFollowsTheDailyCurveOnATimer)
{
    // The motive's value is the hour: the curve y = x over the day.
    LoadTuning(48, {0, 0, 24, 24});
    services.jobStart = 6;
    Neighbor* record = Record();
    CommodityManager& manager = Manager(record);
    // Gives the manager a last update tick, so that the reset to 0 made by auto-satisfy can be
    // seen below.
    manager.UpdateCommodities(1);
    ASSERT_EQ(manager.GetLastUpdate(), 1);
    simulator.SetGameTime(GameTime(2010, 1, 1, 12, 0, 0));
    manager.AutoSatisfyCommodities();

    // 5.5 hours since the day began at 06:30, this commodity's own shift,
    // and 2 more for a job that starts at 6 instead of 8.
    const float hour = 5.5f + manager.FindCommodity(kMotiveBladder)->GetHourOffset() + 2.0f;
    EXPECT_NEAR(manager.GetCommodity(kMotiveBladder), hour, 1e-4);
    EXPECT_EQ(manager.GetCommodity(kMotiveHygiene), 100.0f); // no tuning, no auto-satisfy
    EXPECT_EQ(manager.GetCommodity(kMotiveWork), 100.0f);
    EXPECT_GE(manager.GetCommodity(kMotiveSocial), 0.0f);
    EXPECT_EQ(manager.GetLastUpdate(), 0);
    // The wait varies, so only its bounds are checked: 5 to 68 minutes.
    const int wait = manager.GetNextAutoSatisfyTime().GetSeconds() - GameTime::Now().GetSeconds();
    EXPECT_GE(wait, 5 * 60);
    EXPECT_LE(wait, 68 * 60);

    // Not again before the timer runs out.
    manager.SetCommodity(kMotiveBladder, -20);
    // One second before the timer is due.
    simulator.SetGameTime(GameTime(wait - 1) + GameTime::Now().GetSeconds());
    manager.AutoSatisfyCommodities();
    EXPECT_EQ(manager.GetCommodity(kMotiveBladder), -20.0f);
    // 69 minutes after noon, one more than the longest wait, so the timer has run out whatever was
    // drawn. The curve value has grown by the same 69 minutes, 1.15 hours.
    simulator.SetGameTime(GameTime(2010, 1, 1, 13, 9, 0));
    manager.AutoSatisfyCommodities();
    EXPECT_NEAR(manager.GetCommodity(kMotiveBladder), hour + 69.0f / 60.0f, 1e-4);
}

// Decay on one person through its step's periodic update.
class PersonDecay : public CommodityFixture
{
protected:
    cXPerson* Person(short id)
    {
        cXPerson* person = AddPerson(id);
        // An EXPECT is used because ASSERT macros cannot stand in a function that returns a value.
        EXPECT_NE(GetCommodityManager(person->GetNeighbor()), nullptr);
        return person;
    }
};

TEST_F(PersonDecay, WhereALivePersonStandsCanStopDecay)
{
    const struct
    {
        const char* name;
        bool inVehicle, autonomous, logicalLot;
        int surface;
        CommodityKind kind;
        float start;
        bool decays;
    } cases[] = {
        {"in a vehicle", true, false, true, 0, kMotiveBladder, 100, false},
        {"autonomous off the lots", false, true, false, 0, kMotiveBladder, 100, false},
        {"autonomous on a lot", false, true, true, 0, kMotiveBladder, 100, true},
        {"tired on wet sand", false, false, true, 2, kMotiveEnergy, -95, false},
        {"tired on dry sand", false, false, true, 1, kMotiveEnergy, -95, true},
        {"less tired on wet sand", false, false, true, 2, kMotiveEnergy, -85, true},
    };
    Neighbor* record = Person(36)->GetNeighbor();
    CommodityManager& manager = Manager(record);
    for (const auto& c : cases)
    {
        // Every answer is set again for each row, so nothing carries over from the row before on
        // the shared record.
        services.inVehicle = c.inVehicle;
        services.autonomous = c.autonomous;
        services.logicalLot = c.logicalLot;
        services.surface = c.surface;
        manager.SetCommodity(c.kind, c.start);
        // Only the decision is asked for; no time passes. The sand rows differ in one thing at a
        // time: wet sand stops energy at -95, but neither dry sand at -95 nor wet sand at -85
        // does.
        EXPECT_EQ(manager.FindCommodity(c.kind)->ShouldDecay(record), c.decays) << c.name;
    }
}

TEST_F(PersonDecay, HoursComeFromTicks)
{
    Neighbor* record = Person(31)->GetNeighbor();
    CommodityManager& manager = Manager(record);
    // The first update has no earlier tick to measure from, so it only sets the starting point and
    // nothing decays.
    manager.UpdateCommodities(100);
    EXPECT_TRUE(manager.IsRegistered());
    EXPECT_EQ(manager.GetCommodity(kMotiveBladder), 100.0f);
    manager.UpdateCommodities(100 + kTicksPerHour);
    EXPECT_NEAR(manager.GetCommodity(kMotiveBladder), 100 - kPerHour, 1e-3);
    // Ticks are absolute: this update covers the 47 hours since the last one, which completes 48
    // hours and the full fall of 200 points.
    manager.UpdateCommodities(100 + 48 * kTicksPerHour);
    EXPECT_EQ(manager.GetCommodity(kMotiveBladder), -100.0f);
}

TEST_F(PersonDecay, ATunedRowOf24HoursEmptiesInADay)
{
    LoadTuning(24);
    Neighbor* record = Person(32)->GetNeighbor();
    CommodityManager& manager = Manager(record);
    manager.UpdateCommodities(1);
    manager.UpdateCommodities(1 + 12 * kTicksPerHour);
    // At 24 hours for 200 points the rate is 8.33 an hour, so 12 hours take 100 points and end at
    // 0.
    EXPECT_NEAR(manager.GetCommodity(kMotiveBladder), 0.0f, 1e-3);
    manager.UpdateCommodities(1 + 24 * kTicksPerHour);
    EXPECT_EQ(manager.GetCommodity(kMotiveBladder), -100.0f);
    // Untuned kinds keep the 48 hours.
    EXPECT_NEAR(manager.GetCommodity(kMotiveHygiene), 0.0f, 1e-3);
}

// Arriving on a lot empties motive 15, which pulls the person to that lot's
// objects as strongly as an empty visit motive pulls a visitor home. The
// demo's tuning lets it fill again within hours, so the pull home wins and a
// visitor leaves; at home nothing else changes.
TEST_F(PersonDecay, TheDemoTuningRefillsMotive15WithinHours)
{
    std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json");
    LoadTuningSource(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    Neighbor* record = Person(33)->GetNeighbor();
    CommodityManager& manager = Manager(record);
    const struct
    {
        const char* name;
        bool home;
        int hours;
        // A lower bound, since the exact refill rate belongs to the tuning data: more than nothing
        // after one hour, completely full after a day.
        float atLeast;
    } cases[] = {
        {"away, after an hour", false, 1, -100.0f + 1.0f},
        {"away, after a game day", false, 24, 100.0f},
        {"at home, after a game day", true, 24, 100.0f},
    };
    for (const auto& c : cases)
    {
        services.home = c.home;
        manager.SetNextAutoSatisfyUpdate();
        manager.SetCommodity(kMotive15, -100.0f);
        manager.SetCommodity(kMotiveVisit, -100.0f);
        // The tick count goes back to 1 for each row, and the row's hours are measured from this
        // update to the next.
        manager.UpdateCommodities(1);
        manager.UpdateCommodities(1 + c.hours * kTicksPerHour);
        EXPECT_GE(manager.GetCommodity(kMotive15), c.atLeast) << c.name;
        // The visit motive of a person away stays empty: its pull home stays.
        if (!c.home)
        {
            EXPECT_EQ(manager.GetCommodity(kMotiveVisit), -100.0f) << c.name;
        }
    }
}

TEST_F(PersonDecay, AnUrgentDesperateMotiveShowsItsBalloon)
{
    cXPerson* person = Person(33);
    Neighbor* record = person->GetNeighbor();
    Moodlets(record).AddElement(170, 0u);
    CommodityManager& manager = Manager(record);
    manager.UpdateCommodities(1);
    // The first update sets the starting tick; the second, 60 ticks later, picks the pair and
    // shows the balloon, which therefore still has its whole time left.
    manager.UpdateCommodities(61);
    // Compared by address: the manager points into the shared table and does not hold a copy.
    ASSERT_EQ(manager.GetCurrentCriticalPair(), &gkDesperateMoodletMotivePairs[0]);
    SpriteSlot* slot = person->GetSpriteSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsActive());
    EXPECT_EQ(slot->GetRemainingTicks(), CommodityManager::kBalloonTicks);
    // Icon 0 of the motives' group, in the speech frame (balloon type 1).
    EXPECT_EQ(slot->GetSprite(), 200);
    EXPECT_EQ(slot->GetBalloonBackground(), 101);
    EXPECT_EQ(slot->GetBalloonValue(), 0);
    EXPECT_EQ(slot->GetFadedValue(), -1);
    EXPECT_EQ(slot->GetStyle(), 0u);
}

TEST_F(PersonDecay, TheFirstSkillEventOfASkillAddsItsCommodityOnce)
{
    cXPerson* person = Person(34);
    cXPerson* other = Person(35);
    CommodityManager& manager = Manager(person->GetNeighbor());
    // Both managers are set up, so both are there when the events arrive, and each has to pick out
    // those of its own person.
    manager.InitialSetup();
    Manager(other->GetNeighbor()).InitialSetup();
    const int count = manager.GetCount();
    Events::GetEventManager()->Notify(Events::kEventSkillLevel, 3, person);
    // The repeated event finds the skill already held and must change nothing, so the count rises
    // by one and not two.
    Events::GetEventManager()->Notify(Events::kEventSkillLevel, 3, person);
    EXPECT_EQ(manager.GetCount(), count + 1);
    EXPECT_TRUE(manager.HasCommodity(SkillKind(3)));
    // Another person's event, and an event without a person, add nothing.
    Events::GetEventManager()->Notify(Events::kEventSkillLevel, 4, other);
    // The cast gives the null a pointer type for the call.
    Events::GetEventManager()->Notify(Events::kEventSkillLevel, 5, static_cast<cXObject*>(nullptr));
    EXPECT_EQ(manager.GetCount(), count + 1);
    EXPECT_TRUE(Manager(other->GetNeighbor()).HasCommodity(SkillKind(4)));
}

// ------------------------------------------------------------- the record

std::vector<unsigned char> Write(CommodityManager& manager, int version = 200)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); });
}

// Takes its own copy of the bytes because the buffer wants a pointer to non-const data. It
// succeeds only if the stream did not fail and every byte was used, so leftovers count as a
// failure.
bool Read(CommodityManager& manager, std::vector<unsigned char> bytes, int version = 200)
{
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(bytes.size());
}

TEST_F(Commodities, AConflictingTraitIsRefused)
{
    // Conflicts are asked of the services, so naming the pair here is enough to have trait 6
    // refused while 5 is held; trait 7 is still accepted.
    services.conflict[0] = TraitKind(5);
    services.conflict[1] = TraitKind(6);
    CommodityManager& manager = Manager(Record());
    ASSERT_TRUE(manager.AddCommodity(TraitKind(5)));
    EXPECT_TRUE(manager.IsConflictingTrait(TraitKind(6)));
    EXPECT_FALSE(manager.AddCommodity(TraitKind(6)));
    EXPECT_TRUE(manager.AddCommodity(TraitKind(7)));
}

TEST_F(Commodities, RecordBytes)
{
    CommodityManager& manager = Manager(Record());
    // Takes away eleven of the twelve standard motives, leaving Bladder, to keep the expected
    // bytes short.
    for (auto kind : {kMotiveHunger, kMotiveEnergy, kMotiveHygiene, kMotiveFun, kMotiveRoom, kMotive7, kMotiveWork,
                      kMotiveVisit, kMotiveSocial, kMotiveMoods, kMotive15})
        ASSERT_TRUE(manager.RemoveCommodity(kind));
    ASSERT_TRUE(manager.AddCommodity(TraitKind(1)));
    manager.SetCommodity(TraitKind(1), -12.5f);
    // A little-endian count, then eight bytes a pair: the kind, then the value as a 32-bit float.
    // 100 is 0x42C80000, stored as 00 00 C8 42.
    const std::vector<unsigned char> expected = {
        0x02, 0x00, 0x00, 0x00,                         // count
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, // Bladder, 100
        0x01, 0x00, 0x00, 0x11, 0x00, 0x00, 0x48, 0xC1, // trait 1, -12.5
    };
    EXPECT_EQ(Write(manager), expected);
    // A version from before commodities were stored writes nothing at all, not even a count.
    EXPECT_TRUE(Write(manager, 141).empty());
}

TEST_F(Commodities, TheRecordRoundTripsBitForBit)
{
    CommodityManager& source = Manager(Record());
    // Five traits already meet the limit, so loading the copy has none to add and the draw count
    // stays 0.
    for (int trait : {0, 2, 13, 33, 51})
        ASSERT_TRUE(source.AddCommodity(TraitKind(trait)));
    source.AddCommodity(SkillKind(12));
    source.SetCommodity(kMotiveHunger, -33.25f);
    source.SetCommodity(kMotiveFun, 1e-7f);
    // Negative zero equals zero when compared as a float, so only the comparison of bytes below
    // can tell whether its sign survived.
    source.SetCommodity(SkillKind(12), -0.0f);
    const std::vector<unsigned char> bytes = Write(source);

    CommodityManager& copy = Manager(Record());
    ASSERT_TRUE(Read(copy, bytes));
    EXPECT_EQ(Write(copy), bytes);
    EXPECT_EQ(services.draws, 0);
}

TEST_F(Commodities, LoadingDropsWhatNoPersonMayHoldAndTopsTraitsUp)
{
    // Count 4: a stranger kind, an unavailable trait, a trait and Hunger.
    const std::vector<unsigned char> bytes = {
        0x04, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0x10, 0x00, 0x00, 0x11, 0x00, 0x00,
        0x80, 0x3F, 0x02, 0x00, 0x00, 0x11, 0x00, 0x00, 0x20, 0x41, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x48, 0xC2,
    };
    CommodityManager& manager = Manager(Record());
    // Read demands that every byte is used, so pairs that are dropped must still be read past, or
    // the later ones would be misread.
    ASSERT_TRUE(Read(manager, bytes));
    EXPECT_FALSE(manager.HasCommodity(static_cast<CommodityKind>(0x12345678)));
    EXPECT_FALSE(manager.HasCommodity(TraitKind(16)));
    EXPECT_EQ(manager.GetCommodity(TraitKind(2)), 10.0f);
    EXPECT_EQ(manager.GetCommodity(kMotiveHunger), -50.0f);
    // One trait came from the record and four were drawn to reach the limit of five.
    EXPECT_EQ(manager.GetTraitCount(), 5);
    std::vector<CommodityKind> traits;
    manager.GetTraits(traits);
    for (CommodityKind trait : traits)
        EXPECT_FALSE(IsTraitUnavailable(trait));
}

TEST_F(Commodities, TheTraitTopUpGivesUpWhenNoTraitCanBeAdded)
{
    services.visibleFrom = 64; // above every age
    CommodityManager& manager = Manager(Record());
    ASSERT_TRUE(Read(manager, {0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(manager.GetTraitCount(), 0);
    // Each draw is refused because the trait is not visible at this age, so only the cap on draws
    // ends the loop.
    EXPECT_EQ(services.draws, CommodityManager::kMaxTraitDraws);
}

TEST_F(Commodities, ACountTheRecordCannotHoldIsRefusedBeforeAnyPair)
{
    CommodityManager& manager = Manager(Record());
    // Two pairs announced, one and a half present.
    std::vector<unsigned char> bytes = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01,
                                        0x00, 0x00, 0x48, 0xC2, 0x02, 0x00, 0x00, 0x01};
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, 200);
    EXPECT_TRUE(stream.Failed());
    EXPECT_EQ(stream.GetReason().GetCode(), EReadCode::kBadCount);
    // Two pairs need 16 bytes and 12 remain after the count, so reading stops right behind it. The
    // first pair is complete and would have set Hunger to -50; the unchanged 100 shows that it was
    // not applied.
    EXPECT_EQ(stream.GetPosition(), 4);
    EXPECT_EQ(manager.GetCommodity(kMotiveHunger), 100.0f);
    EXPECT_EQ(manager.GetCount(), 12);
    // A failed load must not go on to top up traits.
    EXPECT_EQ(services.draws, 0);
}

TEST_F(Commodities, AnOlderRecordLeavesTheMotivesAlone)
{
    CommodityManager& manager = Manager(Record());
    std::vector<unsigned char> bytes = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x48, 0xC2};
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    // The bytes are a valid record with Hunger at -50, yet for this version nothing is read,
    // nothing changes and no traits are drawn.
    manager.DoStream(&stream, 141);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(manager.GetCommodity(kMotiveHunger), 100.0f);
    EXPECT_EQ(manager.GetTraitCount(), 0);
}

TEST_F(Commodities, RandomizingSwapsTraitsForOnesNotHeldBefore)
{
    CommodityManager& manager = Manager(Record());
    const std::vector<int> before = {0, 3, 7};
    for (int trait : before)
        ASSERT_TRUE(manager.AddCommodity(TraitKind(trait)));
    // Replaces two of the three held traits. New ones must differ from everything held before,
    // including those just removed, so exactly one old trait remains and the total stays three.
    manager.RandomizeExistingTraits(2);
    std::vector<CommodityKind> traits;
    manager.GetTraits(traits);
    EXPECT_EQ(traits.size(), 3u);
    int kept = 0;
    for (CommodityKind trait : traits)
    {
        EXPECT_FALSE(IsTraitUnavailable(trait));
        for (int old : before)
            kept += trait == TraitKind(old) ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
}

} // namespace
