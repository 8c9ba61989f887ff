// The moodlets that follow the motives and the tav's situation, and the
// moodlets with rules of their own.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/influence/PassiveInfluenceSystem.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletClasses.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/person/services/PersonSimServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/person/MoodletTable.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/RecordWriter.h"
#include "tools/dump/records/life/MoodletDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Simulation;
using namespace Simulation::Moodlets;
using persontest::MoodletTable;

namespace
{

// Every moodlet of the motives' ladders.
const std::vector<MoodletNames> kLadderMoodlets = {165, 169, 85, 146, 87,  57,  188, 164, 203, 139,
                                                   174, 173, 3,  41,  170, 195, 93,  42,  112, 64};
// Positive ones; the rest weigh on the tav.
const std::set<MoodletNames> kPositive = {169, 203, 3, 41, 135, 94, 22, 86, 144, 74, 191, 200, 35, 73, 32, 136, 1};

constexpr int kTraitWaterLover = 0x11000018;
constexpr int kTraitNeedsWater = 0x11000020;
constexpr int kTraitNatureLover = 0x1100001F;
constexpr int kTraitNatureHater = 0x11000016;
constexpr int kTraitNightOwl = 0x11000009;
constexpr int kTraitSlob = 0x1100002F;

class MoodServicesForTest : public MoodServices
{
public:
    const unsigned short* GetLocalizedString(const char* key) override
    {
        localized.push_back(key);
        return kText;
    }
    Neighbor* FindNeighborByGUID(int guid) override
    {
        for (Neighbor* record : known)
            if (record->GetGUID() == guid)
                return record;
        return nullptr;
    }
    static constexpr unsigned short kText[] = {'x', 0};
    std::vector<std::string> localized;
    std::vector<Neighbor*> known;
};

class MoodletBehaviours : public persontest::Persons
{
protected:
    MoodletBehaviours()
    {
        simulator.Init();
        InstallPersonNeighborServices();
        Events::CreateEventManager();
        SetMoodServices(&services);
        std::vector<tavsdisc::MoodletsDataSourceRow> rows;
        for (MoodletNames name = 0; name <= kLastMoodletName; ++name)
        {
            const bool positive = kPositive.count(name) != 0;
            // Buzzed runs out after a minute; the rest never do.
            rows.push_back(MoodletTable::Row(name, positive ? 10 : -10, AxisOf(name), name == 22 ? 1 : -1));
        }
        table.Load(rows);
        person = AddPerson(41);
        record = person->GetNeighbor();
        // An adult, so that nothing refuses it for its age.
        record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeAdult));
    }
    ~MoodletBehaviours() override
    {
        registry.KillAllObjects();
        records.clear();
        SetMoodServices(nullptr);
        Events::DestroyEventManager();
        SetNeighborServices(nullptr);
    }

    // The axis of the names the tests put on axes of their own.
    static unsigned int AxisOf(MoodletNames name)
    {
        switch (name)
        {
        case 100:
        case 101:
            return 2;
        case 102:
            return 4;
        default:
            return 1;
        }
    }

    MoodletManager& Manager() { return *GetMoodletManager(record); }
    CommodityManager& Commodities() { return *GetCommodityManager(record); }
    void SetMotive(CommodityKind kind, float value)
    {
        Commodities().AddCommodity(kind);
        Commodities().SetCommodity(kind, value);
    }
    void AddTrait(int trait) { Commodities().AddCommodity(static_cast<CommodityKind>(trait)); }
    std::vector<MoodletNames> HeldOf(const std::vector<MoodletNames>& names)
    {
        std::vector<MoodletNames> held;
        for (MoodletNames name : names)
            if (Manager().HasElement(name))
                held.push_back(name);
        return held;
    }
    void Advance(int seconds) { simulator.SetGameTime(GameTime::Now() + seconds); }

    AlarmManager alarms;
    MoodServicesForTest services;
    MoodletTable table;
    cXPerson* person = nullptr;
    Neighbor* record = nullptr;
};

// ---------------------------------------------------------------------------
// The motives' ladders

struct LadderCase
{
    const char* label;
    CommodityKind motive;
    std::vector<MoodletNames> given; // held before the first value
    std::vector<float> values;       // one update at each
    std::vector<MoodletNames> held;  // the ladder moodlets held at the end
};

class MotiveLadders : public MoodletBehaviours, public ::testing::WithParamInterface<LadderCase>
{
};

TEST_P(MotiveLadders, TheFirstMatchingRowDecides)
{
    const LadderCase& row = GetParam();
    // Every other motive sits where its ladder gives nothing.
    for (CommodityKind kind :
         {kMotiveHygiene, kMotiveBladder, kMotiveEnergy, kMotiveFun, kMotiveHunger, kMotiveSocial, kMotive7})
        SetMotive(kind, kind == kMotiveHygiene || kind == kMotiveEnergy ? 80.0f : kind == kMotiveFun ? 5.0f : 0.0f);
    for (MoodletNames name : row.given)
        ASSERT_TRUE(Manager().AddElement(name, 0u)) << name;
    for (float value : row.values)
    {
        SetMotive(row.motive, value);
        Manager().UpdateMoodlets(2);
    }
    std::vector<MoodletNames> expected = row.held;
    std::sort(expected.begin(), expected.end());
    std::vector<MoodletNames> held = HeldOf(kLadderMoodlets);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moodlets, MotiveLadders,
    ::testing::Values(LadderCase{"HungerAtMinus30", kMotiveHunger, {}, {-30}, {93}},
                      LadderCase{"HungerAtMinus29", kMotiveHunger, {93, 195, 170}, {-29}, {}},
                      LadderCase{"HungerFallsToStarving", kMotiveHunger, {}, {-30, -60, -80}, {170}},
                      LadderCase{"HungerAtMinus60", kMotiveHunger, {}, {-60}, {195}},
                      LadderCase{"HygieneAt80KeepsClean", kMotiveHygiene, {}, {90, 80}, {169}},
                      LadderCase{"HygieneAt80KeepsGrungy", kMotiveHygiene, {}, {-30, 80}, {85}},
                      LadderCase{"HygieneAt70", kMotiveHygiene, {}, {90, 70}, {}},
                      LadderCase{"HygieneAtMinus60", kMotiveHygiene, {}, {90, -60}, {165}},
                      LadderCase{"BladderAtMinus90", kMotiveBladder, {}, {-60, -90}, {146}},
                      LadderCase{"BladderAtMinus60", kMotiveBladder, {}, {-90, -60}, {87}},
                      LadderCase{"FunAt0", kMotiveFun, {139, 173, 174, 3, 41}, {0}, {}},
                      LadderCase{"FunAtMinus1KeepsOverworked", kMotiveFun, {139}, {-1}, {139}},
                      LadderCase{"FunAtMinus20", kMotiveFun, {}, {-50, -20}, {173}},
                      LadderCase{"FunAtMinus50", kMotiveFun, {}, {-50}, {174}},
                      LadderCase{"FunAt50", kMotiveFun, {}, {60, 50}, {3}},
                      LadderCase{"FunAt51", kMotiveFun, {}, {51}, {41}},
                      LadderCase{"EnergyAt0", kMotiveEnergy, {203, 164}, {0}, {}},
                      LadderCase{"EnergyAtMinus60", kMotiveEnergy, {203}, {-60}, {203, 164}},
                      LadderCase{"EnergyRisesFromExhausted", kMotiveEnergy, {}, {-90, -70}, {188}},
                      LadderCase{"EnergyAtMinus90", kMotiveEnergy, {}, {-50, -90}, {57}},
                      LadderCase{"EnergyAt90KeepsWellRested", kMotiveEnergy, {203, 188}, {90}, {203}},
                      LadderCase{"EnergyAt80KeepsTired", kMotiveEnergy, {}, {-70, 80}, {188}},
                      LadderCase{"SocialAtMinus90", kMotiveSocial, {}, {-90}, {42}},
                      LadderCase{"SocialAtMinus60", kMotiveSocial, {}, {-90, -60}, {112}},
                      LadderCase{"SocialAtMinus59", kMotiveSocial, {}, {-90, -59}, {}},
                      LadderCase{"Motive7AtMinus100", kMotive7, {}, {-100}, {64}},
                      LadderCase{"Motive7At24KeepsIt", kMotive7, {}, {-100, 24}, {64}},
                      LadderCase{"Motive7At25", kMotive7, {}, {-100, 25}, {}}),
    [](const ::testing::TestParamInfo<LadderCase>& row) { return std::string(row.param.label); });

TEST_F(MoodletBehaviours, TheLaddersOwnOriginsAndRefusals)
{
    SetMotive(kMotive7, -100);
    Manager().UpdateMoodlets(2);
    ASSERT_TRUE(Manager().HasElement(64));
    EXPECT_EQ(Manager().GetElement(64)->mOrigin, 65u);
    // A loner is never lonely, whatever its Social.
    AddTrait(0x1100001D);
    SetMotive(kMotiveSocial, -95);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(42) || Manager().HasElement(112));
}

// ---------------------------------------------------------------------------
// The tav's situation

TEST_F(MoodletBehaviours, AnExhaustedSwimmerDrownsUntilItIsNoLongerExhausted)
{
    // Motive 7 where its ladder leaves the fatigue alone.
    SetMotive(kMotive7, 0);
    person->SetPersonData(29, 1);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(49));
    ASSERT_TRUE(Manager().AddElement(64, 0u));
    Manager().UpdateMoodlets(2);
    ASSERT_TRUE(Manager().HasElement(49));
    EXPECT_EQ(Manager().GetElement(49)->mOrigin, 145u);
    Manager().RemoveElement(64);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(49)) << "still swimming";

    // A pregnant tav does not drown.
    ASSERT_TRUE(Manager().AddElement(64, 0u));
    record->SetNeighborPersonData(Neighbor::kPregnant, 1);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(49));
    // Out of the water it is gone.
    record->SetNeighborPersonData(Neighbor::kPregnant, 0);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(49));
    person->SetPersonData(29, 0);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(49));
}

TEST_F(MoodletBehaviours, WaterPregnancyAndNight)
{
    person->SetPersonData(29, 2);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(94));
    AddTrait(kTraitWaterLover);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(94));

    ASSERT_TRUE(Manager().AddElement(142, 0u));
    record->SetNeighborPersonData(Neighbor::kPregnant, 1);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(142));
    record->SetNeighborPersonData(Neighbor::kPregnant, 0);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(142));

    AbstractLot lot(7);
    lot.SetLotKind(14);
    person->ChangeCurrentLot(nullptr, &lot);
    simulator.SetGlobal(cSimulator::kGlobalTimeOfDay, 2);
    Manager().UpdateMoodlets(2);
    ASSERT_TRUE(Manager().HasElement(37));
    EXPECT_EQ(Manager().GetElement(37)->mOrigin, 77u);
    simulator.SetGlobal(cSimulator::kGlobalTimeOfDay, 1);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(37));
    // A night owl's is left as it is.
    ASSERT_TRUE(Manager().AddElement(37, 3u));
    AddTrait(kTraitNightOwl);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(37));
    person->ChangeCurrentLot(&lot, nullptr);
}

TEST_F(MoodletBehaviours, UndressedWhereOthersCanSee)
{
    AbstractLot lot(7);
    person->ChangeCurrentLot(nullptr, &lot);
    person->SetPersonData(2, 1);
    person->SetData(kFieldRoom, 3);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(52)) << "alone in its room";

    cXPerson* other = AddPerson(42);
    other->ChangeCurrentLot(nullptr, &lot);
    other->SetData(kFieldRoom, 4);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(52)) << "the other is in another room";
    other->SetData(kFieldRoom, 3);
    Manager().UpdateMoodlets(2);
    ASSERT_TRUE(Manager().HasElement(52));
    EXPECT_EQ(Manager().GetElement(52)->mOrigin, 16u);

    // Outdoors on the lot is seen by anyone.
    Manager().RemoveElement(52);
    other->SetData(kFieldRoom, 4);
    person->SetData(kFieldRoom, 0);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(52));
    other->ChangeCurrentLot(&lot, nullptr);
    person->ChangeCurrentLot(&lot, nullptr);
}

TEST_F(MoodletBehaviours, ATavWhoNeedsWaterMissesItAfterTwelveHoursDry)
{
    AddTrait(kTraitNeedsWater);
    Manager().UpdateMoodlets(2);
    Advance(43199);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(118));
    Advance(1);
    Manager().UpdateMoodlets(2);
    ASSERT_TRUE(Manager().HasElement(118));
    EXPECT_EQ(Manager().GetElement(118)->mOrigin, 0u);

    // Water takes it away and starts the time again.
    person->SetPersonData(29, 2);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(118));
    person->SetPersonData(29, 0);
    Advance(43199);
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(118));
    Advance(1);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(118));
}

TEST_F(MoodletBehaviours, EitherOutdoorsTraitAloneGetsItsMoodletAfterFifteenMinutes)
{
    for (const int trait : {kTraitNatureHater, kTraitNatureLover})
    {
        const MoodletNames given = trait == kTraitNatureHater ? 140 : 135;
        const MoodletNames other = trait == kTraitNatureHater ? 135 : 140;
        Commodities().RemoveAllTraits();
        AddTrait(trait);
        person->SetData(kFieldRoom, 0);
        Manager().UpdateMoodlets(2);
        Advance(899);
        Manager().UpdateMoodlets(2);
        EXPECT_FALSE(Manager().HasElement(given)) << trait;
        Advance(1);
        Manager().UpdateMoodlets(2);
        ASSERT_TRUE(Manager().HasElement(given)) << trait;
        EXPECT_EQ(Manager().GetElement(given)->mOrigin, 17u);
        EXPECT_FALSE(Manager().HasElement(other)) << trait;

        // Indoors, or away in a rabbit hole, it goes and the time restarts.
        person->SetData(kFieldRoom, 2);
        Manager().UpdateMoodlets(2);
        EXPECT_FALSE(Manager().HasElement(given)) << trait;
        person->SetData(kFieldRoom, 0);
        record->SetNeighborPersonData(Neighbor::kRabbitHole, 1);
        Advance(900);
        Manager().UpdateMoodlets(2);
        EXPECT_FALSE(Manager().HasElement(given)) << trait;
        record->SetNeighborPersonData(Neighbor::kRabbitHole, 0);
        Manager().UpdateMoodlets(2);
        EXPECT_FALSE(Manager().HasElement(given)) << trait;
    }
}

// A situation moodlet given some other way (a tree) is taken from a tav
// without its trait at the next update, however short the time outdoors or
// dry; one with the trait keeps it.
TEST_F(MoodletBehaviours, ASituationMoodletHeldWithoutItsTraitGoesAtOnce)
{
    struct Case
    {
        int trait;
        MoodletNames name;
        bool outdoors;
    };
    for (const Case& c :
         {Case{kTraitNatureLover, 135, true}, Case{kTraitNatureHater, 140, true}, Case{kTraitNeedsWater, 118, false}})
    {
        for (const bool withTrait : {false, true})
        {
            Commodities().RemoveAllTraits();
            if (withTrait)
                AddTrait(c.trait);
            person->SetData(kFieldRoom, c.outdoors ? 0 : 2);
            Manager().UpdateMoodlets(2);
            ASSERT_TRUE(Manager().AddElement(c.name, 9u)) << c.name;
            Advance(1);
            Manager().UpdateMoodlets(2);
            EXPECT_EQ(Manager().HasElement(c.name), withTrait) << c.name << " trait " << withTrait;
            Manager().RemoveElement(c.name);
        }
    }
    person->SetData(kFieldRoom, 0);
}

// ---------------------------------------------------------------------------
// What refuses a moodlet

struct RefusalCase
{
    const char* label;
    MoodletNames name;
    std::vector<MoodletNames> held;
    std::vector<int> traits;
    bool added;
};

class MoodletRefusals : public MoodletBehaviours, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(MoodletRefusals, AddedOnlyWhenItsConditionHolds)
{
    const RefusalCase& row = GetParam();
    for (MoodletNames name : row.held)
        ASSERT_TRUE(Manager().AddElement(name, 0u)) << name;
    for (int trait : row.traits)
        AddTrait(trait);
    EXPECT_EQ(Manager().AddElement(row.name, 0u), row.added);
    EXPECT_EQ(Manager().HasElement(row.name), row.added);
}

INSTANTIATE_TEST_SUITE_P(Moodlets, MoodletRefusals,
                         ::testing::Values(RefusalCase{"AfraidOfTheDarkWithNature", 2, {135}, {}, false},
                                           RefusalCase{"AfraidOfTheDark", 2, {}, {}, true},
                                           RefusalCase{"DecoratedInAnUnfinishedRoom", 40, {193}, {}, false},
                                           RefusalCase{"BeautifullyDecoratedInAnUnfinishedRoom", 14, {193}, {}, false},
                                           RefusalCase{"NicelyDecorated", 131, {}, {}, true},
                                           RefusalCase{"ComfortedInAGoodMood", 31, {}, {}, false},
                                           RefusalCase{"CozyFireWhileWarmed", 35, {200}, {}, false},
                                           RefusalCase{"DesolateLoner", 42, {}, {0x1100001D}, false},
                                           RefusalCase{"GrungySlob", 85, {}, {kTraitSlob}, false},
                                           RefusalCase{"SmellySlob", 165, {}, {kTraitSlob}, false},
                                           RefusalCase{"DirtySurroundingsSlob", 44, {}, {kTraitSlob}, false},
                                           RefusalCase{"DisgustedSlob", 46, {}, {kTraitSlob}, false},
                                           RefusalCase{"ExcitedWithoutTheTrait", 56, {}, {}, false},
                                           RefusalCase{"Excited", 56, {}, {0x11000019}, true},
                                           RefusalCase{"ExhaustedAfterANap", 57, {86}, {}, false},
                                           RefusalCase{"ExhaustedWhilePumped", 57, {144}, {}, false},
                                           RefusalCase{"ExhaustedWhileBuzzed", 57, {22}, {}, false},
                                           RefusalCase{"FatiguedInARush", 64, {1}, {}, false},
                                           RefusalCase{"FeelingLuckyWithoutTheTrait", 67, {}, {}, false},
                                           RefusalCase{"FeelingLucky", 67, {}, {0x11000021}, true},
                                           RefusalCase{"FeelingUnlucky", 68, {}, {0x11000031}, true},
                                           RefusalCase{"GarlicBreathWhileSmelly", 80, {165}, {}, false},
                                           RefusalCase{"MealAfterADivineOne", 115, {48}, {}, false},
                                           RefusalCase{"OverworkedWhoLikesWork", 139, {111}, {}, false},
                                           RefusalCase{"SleepyWhileTired", 164, {188}, {}, false},
                                           RefusalCase{"SleepyWhileExhausted", 164, {57}, {}, false},
                                           RefusalCase{"TiredWhileExhausted", 188, {57}, {}, false},
                                           RefusalCase{"TiredWhileBuzzed", 188, {22}, {}, false}),
                         [](const ::testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.label); });

TEST_F(MoodletBehaviours, AgesThatRefuse)
{
    record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeBaby));
    EXPECT_FALSE(Manager().AddElement(52, 0u)) << "a baby is not embarrassed";
    EXPECT_FALSE(Manager().AddElement(172, 0u)) << "nor stir crazy";
    record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeTeen));
    EXPECT_FALSE(Manager().AddElement(49, 0u)) << "a teen does not drown";
    EXPECT_TRUE(Manager().AddElement(52, 0u));
    EXPECT_TRUE(Manager().AddElement(172, 0u));
}

// ---------------------------------------------------------------------------
// What moodlets do

TEST_F(MoodletBehaviours, ABuzzKeepsTirednessAwayAndCrashesWhenItWearsOff)
{
    ASSERT_TRUE(Manager().AddElement(57, 0u));
    ASSERT_TRUE(Manager().AddElement(21, 0u));
    ASSERT_TRUE(Manager().AddElement(22, 0u));
    EXPECT_FALSE(Manager().HasElement(57));
    EXPECT_FALSE(Manager().HasElement(21));
    EXPECT_FALSE(Manager().AddElement(57, 0u));

    // Its minute runs out: the crash follows.
    Manager().UpdateMoodlets(60);
    EXPECT_TRUE(Manager().HasElement(22));
    Manager().UpdateMoodlets(1);
    EXPECT_FALSE(Manager().HasElement(22));
    ASSERT_TRUE(Manager().HasElement(21));
    EXPECT_EQ(Manager().GetElement(21)->mOrigin, 32u);
}

TEST_F(MoodletBehaviours, ABadNightAndAGoodRestNeverCoexist)
{
    ASSERT_TRUE(Manager().AddElement(13, 0u));
    ASSERT_TRUE(Manager().AddElement(203, 0u));
    EXPECT_FALSE(Manager().HasElement(13));
    ASSERT_TRUE(Manager().AddElement(13, 0u));
    EXPECT_FALSE(Manager().HasElement(203));
}

// The warmed moodlet must be gone when the fire is felt again: the fire's
// moodlet refuses a tav that is warmed.
TEST_F(MoodletBehaviours, AFireStillBurningIsFeltAgainOnceTheWarmthGoes)
{
    ASSERT_TRUE(Manager().AddElement(35, 9u, 77u));
    ASSERT_TRUE(Manager().AddElement(200, 0u));
    EXPECT_FALSE(Manager().HasElement(35));
    // The fire keeps counting as its source meanwhile.
    EXPECT_FALSE(Manager().AddElement(35, 9u, 77u));
    EXPECT_EQ(Manager().MoodletActiveCount(35), 1);
    Manager().RemoveElement(200);
    ASSERT_TRUE(Manager().HasElement(35));
    EXPECT_EQ(Manager().GetElement(35)->mOrigin, 9u);

    // Without a source nothing comes back.
    ASSERT_TRUE(Manager().AddElement(200, 0u));
    Manager().RemoveElement(200);
    EXPECT_FALSE(Manager().HasElement(35));
}

TEST_F(MoodletBehaviours, AthleticLearningRisesWhileFitOrPumped)
{
    CommodityServices& skills = GetCommodityServices();
    const float before = skills.GetSkillMultiplier(record, 0);
    ASSERT_TRUE(Manager().AddElement(74, 0u));
    EXPECT_FLOAT_EQ(skills.GetSkillMultiplier(record, 0), before + 1.0f);
    ASSERT_TRUE(Manager().AddElement(57, 0u));
    ASSERT_TRUE(Manager().AddElement(144, 0u));
    EXPECT_FALSE(Manager().HasElement(57)) << "pumped is not exhausted";
    EXPECT_FLOAT_EQ(skills.GetSkillMultiplier(record, 0), before + 2.0f);
    Manager().RemoveElement(74);
    Manager().RemoveElement(144);
    EXPECT_EQ(skills.GetSkillMultiplier(record, 0), before);
}

TEST_F(MoodletBehaviours, CalmRemovesOnlyTheBadMoodletsOfTheAxesItSoothes)
{
    // 100 and 101 are on axis 2, 102 on axis 4, 92 on axis 1.
    ASSERT_TRUE(Manager().AddElement(100, 0u));
    ASSERT_TRUE(Manager().AddElement(101, 10, -1, 0u));
    ASSERT_TRUE(Manager().AddElement(102, 0u));
    ASSERT_TRUE(Manager().AddElement(92, 0u));
    SetMotive(kMotiveFun, -30);
    for (const MoodletNames calm : {MoodletNames{191}, MoodletNames{33}, MoodletNames{150}})
    {
        ASSERT_TRUE(Manager().AddElement(calm, 0u)) << calm;
        EXPECT_FALSE(Manager().HasElement(100)) << calm;
        EXPECT_TRUE(Manager().HasElement(101)) << calm << ": a positive one stays";
        EXPECT_FALSE(Manager().HasElement(102)) << calm;
        EXPECT_TRUE(Manager().HasElement(92)) << calm << ": axis 1 is not soothed";
        EXPECT_FLOAT_EQ(Commodities().GetCommodity(kMotiveFun), 30.0f) << calm;
        Manager().RemoveElement(calm);
        Manager().AddElement(100, 0u);
        Manager().AddElement(102, 0u);
        SetMotive(kMotiveFun, -30);
    }
}

TEST_F(MoodletBehaviours, ASmellyTavGivesOffItsSmellUntilItWashes)
{
    ASSERT_TRUE(Manager().AddElement(169, 0u));
    ASSERT_TRUE(Manager().AddElement(80, 0u));
    ASSERT_TRUE(Manager().AddElement(165, 0u));
    EXPECT_FALSE(Manager().HasElement(169));
    EXPECT_FALSE(Manager().HasElement(80));
    EXPECT_FALSE(Manager().AddElement(80, 0u)) << "no garlic breath on top of the smell";
    EXPECT_EQ(HeadlessOf(person)->log.Count("SpawnParticleEffect tav_BO"), 1);
    EXPECT_EQ(services.personsSmelling, 1);
    // The bad mood it spread goes at the next alarms; the smell stays.
    alarms.UpdateAlarmManager();
    EXPECT_EQ(services.personsInPassiveMap, 0);
    EXPECT_EQ(services.personsSmelling, 1);
    Manager().RemoveElement(165);
    EXPECT_EQ(HeadlessOf(person)->log.Count("EndParticleEffect tav_BO"), 1);
    EXPECT_EQ(services.personsSmelling, 0);
}

// The smell is an influence of its own beside the bad mood every bad moodlet
// spreads for a moment: when that moment ends the smell stays.
TEST_F(MoodletBehaviours, TheSmellOutlastsTheMomentOfBadMood)
{
    PersonSimServices persons;
    SimServices sims;
    sims.person = &persons;
    SetSimServices(sims);
    simulator.Init();
    const auto* system = dynamic_cast<const Simulation::PassiveInfluenceSystem*>(simulator.GetPassiveInfluenceSystem());
    ASSERT_NE(system, nullptr);
    const auto movables = [&](unsigned short templateIndex) {
        return std::count_if(system->GetMovableList().begin(), system->GetMovableList().end(), [&](const auto& item) {
            return item->GetObject() == person &&
                   static_cast<const PassiveInfluenceMovable*>(item.get())->GetTemplateIndex() == templateIndex;
        });
    };
    ASSERT_TRUE(Manager().AddElement(165, 0u));
    EXPECT_EQ(movables(1), 1);
    EXPECT_EQ(movables(2), 1);
    alarms.UpdateAlarmManager();
    EXPECT_EQ(movables(1), 0);
    EXPECT_EQ(movables(2), 1);
    Manager().RemoveElement(165);
    EXPECT_EQ(movables(2), 0);
    SetSimServices(SimServices{});
}

// Critical motives show their balloon; urgent ones become the current one.
TEST_F(MoodletBehaviours, MotiveMoodletsShowTheirBalloons)
{
    const struct
    {
        MoodletNames name;
        int current; // the current pair's moodlet after it
    } rows[] = {{173, 0}, {170, 170}, {87, 87}, {174, 87}, {57, 57}, {112, 57}};
    for (const auto& row : rows)
    {
        ASSERT_TRUE(Manager().AddElement(row.name, 0u)) << row.name;
        const CommodityManager::MoodletMotivePair* pair = Commodities().GetCurrentCriticalPair();
        EXPECT_EQ(pair ? pair->moodlet : 0, row.current) << row.name;
    }
}

TEST_F(MoodletBehaviours, BurningShowsTheFire)
{
    person->SetIsBurning(true);
    Manager().UpdateMoodlets(2);
    EXPECT_EQ(HeadlessOf(person)->log.Count("SpawnParticleEffect tav_fire"), 1);
    person->SetIsBurning(false);
    Manager().UpdateMoodlets(2);
    EXPECT_EQ(HeadlessOf(person)->log.Count("EndParticleEffect tav_fire"), 1);
}

TEST_F(MoodletBehaviours, EffectsOfTheTavsOwn)
{
    const struct
    {
        MoodletNames name;
        int trait; // 0: none
        int value;
        int effect;
    } rows[] = {
        {32, 0, 10, 10},           {32, 0x11000008, 10, 20},    {32, 0x1100002D, -7, -14},
        {32, 0x11000028, 10, 12},  {136, 0x11000007, -30, 50},  {136, 0, -30, -30},
        {165, kTraitSlob, -30, 0}, {165, 0x11000028, -30, -37},
    };
    for (const auto& row : rows)
    {
        Commodities().RemoveAllTraits();
        if (row.trait)
            AddTrait(row.trait);
        EXPECT_EQ(MoodletManager::FindPrototype(row.name)->ComputeEffectValueForTav(row.value, record), row.effect)
            << row.name << " with " << std::hex << row.trait;
    }
    // Comfort lovers get twice the trait-strengthened effect, whole.
    AddTrait(0x11000008);
    EXPECT_EQ(MoodletManager::FindPrototype(32)->ComputeEffectValueForTav(10, record), 24);
}

TEST_F(MoodletBehaviours, AForgivingTavWarmsToItsEnemies)
{
    AddTrait(0x11000022);
    Mood::MoodManager& mood = *Mood::GetMoodManager(record);
    Manager().UpdateMoodlets(0);
    const float before = mood.GetAxisTarget(Mood::kMoodAxis1);
    ASSERT_TRUE(Manager().AddElement(53, 0u));
    EXPECT_EQ(Manager().GetElement(53)->mEffectValue, 10);
    EXPECT_FLOAT_EQ(mood.GetAxisTarget(Mood::kMoodAxis1), before + 10.0f);
    Manager().RemoveElement(53);
    EXPECT_FLOAT_EQ(mood.GetAxisTarget(Mood::kMoodAxis1), before);
}

TEST_F(MoodletBehaviours, TheViewFollowsTheLotsKind)
{
    ASSERT_TRUE(Manager().AddElement(15, 0u));
    EXPECT_EQ(Manager().GetElement(15)->mEffectValue, -10) << "no lot, no change";
    Manager().RemoveElement(15);
    AbstractLot lot(3);
    lot.SetLotKind(2);
    person->ChangeCurrentLot(nullptr, &lot);
    ASSERT_TRUE(Manager().AddElement(15, 0u));
    EXPECT_EQ(Manager().GetElement(15)->mEffectValue, 15);
    person->ChangeCurrentLot(&lot, nullptr);
}

TEST_F(MoodletBehaviours, TopicsDesiresAndTexts)
{
    AddTrait(0x1100001E);
    AddTrait(0x11000025);
    AddTrait(0x11000019);
    Neighbor* betrayer = AddPerson(42)->GetNeighbor();
    services.relations.push_back({record, betrayer, 0, {}, true, false});
    ASSERT_TRUE(Manager().AddElement(96, 0u));
    ASSERT_TRUE(Manager().AddElement(153, 0u));
    ASSERT_TRUE(Manager().AddElement(46, 52u));
    Manager().RemoveElement(46);
    ASSERT_TRUE(Manager().AddElement(46, 53u));
    ASSERT_TRUE(Manager().AddElement(17, 0u));
    Manager().RemoveElement(17);
    const std::string self = std::to_string(record->GetGUID());
    const std::string other = std::to_string(betrayer->GetGUID());
    EXPECT_EQ(services.socialCalls,
              (std::vector<std::string>{"topic " + self + " 47", "topic " + self + " 228", "topic " + self + " 57",
                                        "desire " + self + " " + other + " 3000", "no desire " + self + " " + other}));

    ASSERT_TRUE(Manager().AddElement(57, 0u));
    EXPECT_EQ(services.localized,
              (std::vector<std::string>{"objectsdb/Moodlet:OutOfEnergy.Name", "objectsdb/Moodlet:OutOfEnergy.Desc"}));
    EXPECT_EQ(Manager().GetElement(57)->mpTitle, MoodServicesForTest::kText);
}

TEST_F(MoodletBehaviours, PartnersInLoveFeedTheirRomanceNowAndThen)
{
    cXPerson* other = AddPerson(42);
    Neighbor* partner = other->GetNeighbor();
    ASSERT_NE(partner->GetGUID(), 0);
    record->SetPartnerGUID(partner->GetGUID());
    // Records of one kind share their GUID: the partner is the one known.
    services.known = {partner};
    services.relations.push_back({record, partner});
    ASSERT_TRUE(GetMoodletManager(partner)->AddElement(73, 0u));

    // The first update comes an hour after the last time without romance.
    Manager().UpdateMoodlets(0);
    ASSERT_TRUE(Manager().AddElement(73, 0u));
    const GameTime since = Manager().GetLastRomanceUpdateTime();
    Advance(3599);
    Manager().UpdateMoodlets(2);
    EXPECT_EQ(services.relations[0].commodities[7], 0.0f);
    EXPECT_EQ(Manager().GetLastRomanceUpdateTime(), since) << "too early changes nothing";
    Advance(1);
    Manager().UpdateMoodlets(2);
    EXPECT_EQ(services.relations[0].commodities[7], 200.0f);
    EXPECT_EQ(Manager().GetLastRomanceUpdateTime(), GameTime::Now());

    // Talking together, or already romantic, no more is added; the time
    // moves on all the same.
    services.conversations.push_back({partner, record});
    Advance(3600);
    Manager().UpdateMoodlets(2);
    services.conversations.clear();
    services.relations[0].context = 7;
    Advance(3600);
    Manager().UpdateMoodlets(2);
    EXPECT_EQ(services.relations[0].commodities[7], 200.0f);
    EXPECT_EQ(Manager().GetLastRomanceUpdateTime(), GameTime::Now());

    // A partner without the moodlet gets nothing either.
    services.relations[0].context = 0;
    GetMoodletManager(partner)->RemoveElement(73);
    Advance(3600);
    Manager().UpdateMoodlets(2);
    EXPECT_EQ(services.relations[0].commodities[7], 200.0f);
}

// ---------------------------------------------------------------------------
// The instances' own state in the record

std::vector<unsigned char> Write(MoodletManager& manager)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { manager.DoStream(buffer, 200); });
}

// The learning the fit and pumped moodlets give is kept by no record: it
// holds through theirs, read into the manager that held them or a new one.
TEST_F(MoodletBehaviours, AthleticLearningHoldsThroughTheRecord)
{
    CommodityServices& skills = GetCommodityServices();
    const float before = skills.GetSkillMultiplier(record, 0);
    ASSERT_TRUE(Manager().AddElement(74, 0u));
    ASSERT_TRUE(Manager().AddElement(144, 0u));
    std::vector<unsigned char> bytes = Write(Manager());

    ReconBuffer again(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Manager().DoStream(&again, 200);
    ASSERT_FALSE(again.Failed());
    EXPECT_FLOAT_EQ(skills.GetSkillMultiplier(record, 0), before + 2.0f) << "read into the same manager";

    Neighbor loaded(44, nullptr);
    loaded.InitializeManagers();
    const float fresh = skills.GetSkillMultiplier(&loaded, 0);
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    GetMoodletManager(&loaded)->DoStream(&stream, 200);
    ASSERT_FALSE(stream.Failed());
    EXPECT_FLOAT_EQ(skills.GetSkillMultiplier(&loaded, 0), fresh + 2.0f) << "read into a new one";
    GetMoodletManager(&loaded)->RemoveElement(74);
    GetMoodletManager(&loaded)->RemoveElement(144);
    EXPECT_FLOAT_EQ(skills.GetSkillMultiplier(&loaded, 0), fresh);
}

// What a held moodlet shows or spreads lives in the person's presentation
// and the passive influences, which no record keeps: after a read, into the
// manager that held it or into a new record's before its person comes, the
// person's first update brings it back. What the records do keep is not
// given twice: the desire a betrayal adds lives in the social record, and the
// warmth only takes a fire's moodlet away.
struct ResumedRow
{
    const char* name;
    MoodletNames moodlet;
    const char* effect; // the particle effect shown, or null
    int smelling;
    // What keeps the moodlet through the update: a burning person, a low
    // hygiene.
    bool burning = false;
    bool unwashed = false;
};

class MoodletsResumed : public MoodletBehaviours, public testing::WithParamInterface<ResumedRow>
{
};

TEST_P(MoodletsResumed, AfterARecordIsRead)
{
    const ResumedRow& row = GetParam();
    person->SetIsBurning(row.burning);
    if (row.unwashed)
        SetMotive(kMotiveHygiene, -90);
    ASSERT_TRUE(Manager().AddElement(row.moodlet, 0u));
    std::vector<unsigned char> bytes = Write(Manager());
    const std::string spawn = std::string("SpawnParticleEffect ") + (row.effect ? row.effect : "");
    const int socialCalls = static_cast<int>(services.socialCalls.size());

    ReconBuffer again(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    Manager().DoStream(&again, 200);
    ASSERT_FALSE(again.Failed());
    Manager().UpdateMoodlets(0);
    ASSERT_TRUE(Manager().HasElement(row.moodlet));
    if (row.effect)
    {
        EXPECT_EQ(HeadlessOf(person)->log.Count(spawn) -
                      HeadlessOf(person)->log.Count(std::string("EndParticleEffect ") + row.effect),
                  1)
            << "shown once more after the read";
    }
    EXPECT_EQ(services.personsSmelling, row.smelling);
    EXPECT_EQ(static_cast<int>(services.socialCalls.size()), socialCalls) << "nothing the social record keeps";
    Manager().RemoveElement(row.moodlet);
    EXPECT_EQ(services.personsSmelling, 0);
    person->SetIsBurning(false);
}

INSTANTIATE_TEST_SUITE_P(Table, MoodletsResumed,
                         testing::Values(ResumedRow{"Smelly", 165, "tav_BO", 1, false, true},
                                         ResumedRow{"OnFire", 136, "tav_fire", 0, true, false},
                                         ResumedRow{"Betrayed", 17, nullptr, 0}, ResumedRow{"Warmed", 200, nullptr, 0}),
                         [](const testing::TestParamInfo<ResumedRow>& row) { return row.param.name; });

// A new record's moodlets are read with the town, before its person exists.
TEST_F(MoodletBehaviours, ASmellReadBeforeThePersonComesIsGivenOffByIt)
{
    SetMotive(kMotiveHygiene, -90);
    ASSERT_TRUE(Manager().AddElement(165, 0u));
    std::vector<unsigned char> bytes = Write(Manager());
    Manager().RemoveElement(165);
    ASSERT_EQ(services.personsSmelling, 0);

    cXPerson* comes = AddPerson(44);
    Neighbor* fresh = comes->GetNeighbor();
    ASSERT_NE(fresh, nullptr);
    fresh->SetPerson(nullptr);
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    GetMoodletManager(fresh)->DoStream(&stream, 200);
    ASSERT_FALSE(stream.Failed());
    EXPECT_EQ(services.personsSmelling, 0) << "no person yet";
    fresh->SetPerson(comes);
    GetCommodityManager(fresh)->AddCommodity(kMotiveHygiene);
    GetCommodityManager(fresh)->SetCommodity(kMotiveHygiene, -90);
    GetMoodletManager(fresh)->UpdateMoodlets(0);
    EXPECT_EQ(services.personsSmelling, 1);
    EXPECT_EQ(HeadlessOf(comes)->log.Count("SpawnParticleEffect tav_BO"), 1);
    GetMoodletManager(fresh)->RemoveElement(165);
    EXPECT_EQ(services.personsSmelling, 0);
}

TEST_F(MoodletBehaviours, EachInstanceClassKeepsItsOwnStateThroughTheRecord)
{
    for (MoodletNames name : {17u, 36u, 38u, 53u, 123u, 161u, 130u, 88u, 122u, 91u, 28u})
        ASSERT_TRUE(Manager().AddElement(name, 0u)) << name;
    using Betrayed = MoodletBetrayed::MoodletInstanceBetrayed;
    using NewStuff = MoodletNewStuff::MoodletInstanceNewStuff;
    using HeartBroken = MoodletHeartBroken::MoodletInstanceHeartBroken;
    using Mourning = MoodletMourning::MoodletInstanceMourning;
    using Horrified = MoodletHorrified::MoodletInstanceHorrified;
    dynamic_cast<Betrayed&>(*Manager().GetElement(17)).mValue = 0xA1B2C3D4;
    dynamic_cast<MoodletScared::MoodletInstanceScared&>(*Manager().GetElement(161)).mValue = 5;
    dynamic_cast<NewStuff&>(*Manager().GetElement(130)).mValue = -3;
    auto& broken = dynamic_cast<HeartBroken&>(*Manager().GetElement(88));
    broken.mValue = 9;
    broken.mFlag = true;
    auto& mourning = dynamic_cast<Mourning&>(*Manager().GetElement(122));
    mourning.SetHasBeenConsoled(true);
    dynamic_cast<Horrified&>(*Manager().GetElement(91)).mFlag = true;
    std::vector<unsigned char> bytes = Write(Manager());

    Neighbor loaded(43, nullptr);
    loaded.InitializeManagers();
    MoodletManager& manager = *GetMoodletManager(&loaded);
    std::vector<unsigned char> copy = bytes;
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, 200);
    ASSERT_FALSE(stream.Failed());
    ASSERT_EQ(manager.GetInstances().size(), 11u);
    EXPECT_EQ(dynamic_cast<Betrayed&>(*manager.GetElement(17)).mValue, 0xA1B2C3D4u);
    EXPECT_EQ(dynamic_cast<MoodletScared::MoodletInstanceScared&>(*manager.GetElement(161)).mValue, 5u);
    EXPECT_EQ(dynamic_cast<NewStuff&>(*manager.GetElement(130)).mValue, -3);
    const auto& brokenRead = dynamic_cast<HeartBroken&>(*manager.GetElement(88));
    EXPECT_EQ(brokenRead.mValue, 9u);
    EXPECT_TRUE(brokenRead.mFlag);
    EXPECT_FALSE(brokenRead.HasBeenConsoled());
    EXPECT_TRUE(dynamic_cast<Mourning&>(*manager.GetElement(122)).HasBeenConsoled());
    EXPECT_TRUE(dynamic_cast<Horrified&>(*manager.GetElement(91)).mFlag);
    EXPECT_NE(dynamic_cast<MoodletCharitable::MoodletInstanceCharitable*>(manager.GetElement(28)), nullptr);
    EXPECT_EQ(Write(manager), bytes);

    // A copy starts again from nothing.
    std::unique_ptr<MoodletInstance> clone(Manager().GetElement(17)->Clone());
    EXPECT_EQ(dynamic_cast<Betrayed&>(*clone).mValue, 0u);
    EXPECT_EQ(clone->mName, 17u);
}

TEST(MoodletInstanceRecord, AGrievingInstancesBytes)
{
    MoodletTable table({MoodletTable::Row(88, -20, 1, 10), MoodletTable::Row(123, -20, 1, 10)});
    MoodletRecordSpec spec;
    spec.held = {{88, -20, 300, false, 5}};
    const std::vector<unsigned char> expected = {
        1,    0,    0,    0,    // one instance
        88,   0,    0,    0,    // its name
        0xEC, 0xFF, 0xFF, 0xFF, // effect -20
        0xEC, 0xFF, 0xFF, 0xFF, // applied -20
        0x2C, 1,    0,    0,    // 300 s left
        0,                      // not paused
        0,                      // not to solve
        1,    0,    0,    0,    // axis 1
        5,    0,    0,    0,    // origin 5
        0,    0,    0,    0,    // the grieving value
        0,                      // its flag
        0,                      // not consoled
        0,    0,    0,    0,    // no timers
        0,    0,    0,    0,    // no sources
        0,    0,    0,    0,    // no passive moodlets
        0,    0,    0,    0,    // no-romance time
        0,    0,    0,    0,    // outdoors time
        0,    0,    0,    0,    // dry time
    };
    EXPECT_EQ(WriteMoodletRecord(spec, 200), expected);
    std::vector<unsigned char> consoled = expected;
    consoled[30] = 7;
    consoled[35] = 1;
    const std::string text = DescribeMoodletRecord(consoled, 200);
    EXPECT_NE(text.find("moodlet 88: effect -20 on axis 1, 300 s left, origin 5, value 7, consoled"), std::string::npos)
        << text;
    // Before instances were named their records held the base fields alone.
    spec.held = {{123, -20, 300, false, 5}};
    // The count, the present word, the record with its name, and the counts
    // of timers, sources and passive moodlets.
    EXPECT_EQ(WriteMoodletRecord(spec, 164).size(), 4u + 4u + 26u + 4u + 4u + 4u);
}

} // namespace

// Only the offended and the three romantic moodlets carry a float a social
// reads; others with floats of their own keep them to themselves.
TEST(MoodletSocialTunables, OffendedAndTheRomanticOnes)
{
    struct Row
    {
        MoodletNames name;
        bool carries;
        float value;
    };
    for (const Row& row : {Row{134, true, 1.5f}, Row{73, true, 2.0f}, Row{129, true, 2.0f}, Row{107, true, 2.0f},
                           Row{1, false, 0.0f}, Row{5, false, 0.0f}, Row{0, false, 0.0f}})
    {
        std::unique_ptr<Moodlet> definition(MoodletManager::MoodletFactory(row.name));
        definition->SetTunables();
        float value = -1.0f;
        EXPECT_EQ(definition->GetSocialTunable(value), row.carries) << row.name;
        EXPECT_FLOAT_EQ(value, row.carries ? row.value : -1.0f) << row.name;
    }
}

// Consoling halves a heartbreak's or a mourning's mood; no other moodlet is
// consoled, the heartbreak's length least of all.
TEST(MoodletSocialTunables, OnlyGriefIsConsoled)
{
    for (MoodletNames name : {88u, 122u, 134u, 1u})
    {
        std::unique_ptr<Moodlet> definition(MoodletManager::MoodletFactory(name));
        definition->SetTunables();
        float factor = -1.0f;
        const bool grief = name == 88 || name == 122;
        EXPECT_EQ(definition->GetConsolingFactor(factor), grief) << name;
        EXPECT_FLOAT_EQ(factor, grief ? 0.5f : -1.0f) << name;
    }
}
