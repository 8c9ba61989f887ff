/*
 * Checks the behaviour of a Neighbor in memory: its starting values, how age, stage and age flag
 * follow from one another, its state flags, its managers and its traits. RecordingServices stands
 * in for the larger subsystems and logs what the record asks of them, so many tests act on a
 * record and then look at the log. The NeighborTest fixture installs it before each test and takes
 * it out again afterwards. LifeSpan is a singleton too and is rebuilt for each test, so the day
 * numbers used here rest on its starting values.
 */
#include "simulation/town/record/Neighbor.h"

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/NeighborServices.h"
#include "simulation/town/services/TownServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Records what a record asks of the subsystems above it.
struct RecordingServices : NeighborServices
{
    std::vector<std::string> unlocked;
    std::vector<int> ageTypes;
    int flammabilityRefreshes = 0;
    std::vector<NeighborManager::Kind> created;
    std::vector<NeighborManager::Kind> destroyed;
    short friends = 0;
    int relationshipCounts = 0;
    std::vector<int> traits;
    int jobData = 0;
    int relationshipsRemoved = 0;
    int relationshipsDeleted = 0;

    // The kind is logged, then the base class does the real work, so the record ends up holding
    // managers it can use and later give back.
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        created.push_back(kind);
        return NeighborServices::CreateManager(kind, record);
    }
    void DestroyManager(NeighborManager* manager) override
    {
        // The kind has to be read before the base class destroys the manager.
        destroyed.push_back(manager->GetKind());
        NeighborServices::DestroyManager(manager);
    }
    void AgeTypeChanged(Neighbor*, int ageType) override { ageTypes.push_back(ageType); }
    void RefreshFlammability(Neighbor*) override { ++flammabilityRefreshes; }
    void UnlockFeature(const char* name, bool) override { unlocked.emplace_back(name); }
    short CountRelationshipsOfType(const Neighbor*, int type, bool) override
    {
        // Each call counts, whatever the type, but only type 6 has friends to report. A caller
        // that adds up several types therefore still gets the plain number set in friends.
        ++relationshipCounts;
        return type == 6 ? friends : 0;
    }
    bool HasCommodity(const Neighbor*, int kind) override
    {
        for (int held : traits)
            if (held == kind)
                return true;
        return false;
    }
    // Appends without looking for duplicates, so a list free of them shows that the record did the
    // filtering.
    void AddCommodity(Neighbor*, int kind) override { traits.push_back(kind); }
    void RemoveAllTraits(Neighbor*) override { traits.clear(); }
    void InitializeJobData(Neighbor*, bool, bool, bool) override { ++jobData; }
    void RemoveNeighborRelationships(Neighbor*) override { ++relationshipsRemoved; }
    void DeleteTavRelationships(Neighbor*) override { ++relationshipsDeleted; }
};

class NeighborTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LifeSpan::DestroySingleton();
        SetNeighborServices(&services);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture goes away. Records local to a test are destroyed before this runs and still
        // report to the services.
        SetNeighborServices(nullptr);
        InstallTownServices(nullptr, nullptr);
        LifeSpan::DestroySingleton();
    }

    RecordingServices services;
};

TEST_F(NeighborTest, ANewRecordStartsAtZero)
{
    std::unique_ptr<Neighbor> record(new Neighbor);
    for (int i = 0; i < Neighbor::kPersonDataCount; ++i)
        ASSERT_EQ(record->GetNeighborPersonData(i), 0) << i;
    EXPECT_EQ(record->GetPersonDataVersion(), 0);
    EXPECT_EQ(record->mCarriedWord, 0);
    EXPECT_EQ(record->mFriendCount, 0);
    EXPECT_EQ(record->mConceptionTime.GetSeconds(), 0);
    EXPECT_EQ(record->mPregnancyHour, 0);
    EXPECT_EQ(record->mPregnancyMinute, 0);
    EXPECT_EQ(record->GetLifetimeHappinessScore(), 0.0f);
    // A default-made record starts dirty, so its friends are counted at the first request. A
    // record made from a selector does not.
    EXPECT_TRUE(record->IsRelationshipDataDirty());
    EXPECT_NE(record->GetRelMatrix(), nullptr);
    EXPECT_EQ(record->GetPerson(), nullptr);
    // The manager slots stay null until InitializeManagers runs.
    for (int kind = 0; kind < NeighborManager::kKindCount; ++kind)
        EXPECT_EQ(record->GetManager(static_cast<NeighborManager::Kind>(kind)), nullptr);
}

// An age in days and the age flag expected for it. Days are signed so that negative ages can be
// listed.
struct AgeCase
{
    int days;
    int ageType;
};

class AgeTypeOfDays : public ::testing::TestWithParam<AgeCase>
{
};

TEST_P(AgeTypeOfDays, FollowsTheLifeSpansStartingAges)
{
    // This suite does not use the NeighborTest fixture, so it drops the singleton itself.
    LifeSpan::DestroySingleton();
    // The cast turns -1 into 4294967295, which lies beyond every starting age and so counts as
    // elder, flag 32.
    EXPECT_EQ(Neighbor::GetAgeType(static_cast<unsigned int>(GetParam().days)), GetParam().ageType);
}

// The pairs sit on both sides of each boundary: 1 and 2, 8 and 9, 15 and 16, 26 and 27, 37 and 38.
INSTANTIATE_TEST_SUITE_P(Days, AgeTypeOfDays,
                         ::testing::Values(AgeCase{0, 1}, AgeCase{1, 1}, AgeCase{2, 2}, AgeCase{8, 2}, AgeCase{9, 4},
                                           AgeCase{15, 4}, AgeCase{16, 8}, AgeCase{26, 8}, AgeCase{27, 16},
                                           AgeCase{37, 16}, AgeCase{38, 32}, AgeCase{48, 32}, AgeCase{-1, 32},
                                           AgeCase{-300, 32}));

TEST_F(NeighborTest, StagesAndAgeFlagsConvertOneToOne)
{
    // Stage n has the flag 1 << n, so stage 3 is flag 8, and the way back gives 3 again.
    for (int stage = 0; stage <= 5; ++stage)
    {
        EXPECT_EQ(Neighbor::GetAgeTypeFromTavType(stage), 1 << stage);
        EXPECT_EQ(Neighbor::GetTavTypeFromAgeType(1 << stage), stage);
    }
    for (int stage : {-1, 6, 7})
        EXPECT_EQ(Neighbor::GetAgeTypeFromTavType(stage), -1) << stage;
    // None of these is a single bit from 1 to 32: 0 has no bit, 3 and 33 have two, and 64 lies
    // past the last stage. They all give 7, which is no stage.
    for (int flag : {0, 3, 33, 64})
        EXPECT_EQ(Neighbor::GetTavTypeFromAgeType(flag), 7) << flag;

    // The next flag is the doubled one, up to 32. After that comes 33, which is also the answer
    // for a flag that is not known, such as 3.
    EXPECT_EQ(Neighbor::GetNextAgeType(16), 32);
    EXPECT_EQ(Neighbor::GetNextAgeType(32), 33);
    EXPECT_EQ(Neighbor::GetNextAgeType(3), 33);
    // 33 has no days at all and gives -1, whereas the unknown flag 3 gets the whole life, 0 to 48.
    EXPECT_EQ(Neighbor::GetStartingAge(33), -1);
    EXPECT_EQ(Neighbor::GetEndingAge(33), -1);
    EXPECT_EQ(Neighbor::GetStartingAge(0x8), 16);
    // The ending age is exclusive: 27 is the first day of the stage that follows.
    EXPECT_EQ(Neighbor::GetEndingAge(0x8), 27);
    EXPECT_EQ(Neighbor::GetEndingAge(0x20), 48);
    EXPECT_EQ(Neighbor::GetEndingAge(3), 48);
    EXPECT_EQ(Neighbor::GetStartingAge(3), 0);
}

TEST_F(NeighborTest, OldPersonDataIndexesMapThroughTheTable)
{
    struct Case
    {
        int old;
        int current;
    };
    // -1 as the result means that an old index has no place in the current data. The last two
    // cases, 80 and -1, show that indexes beyond the mapped ones get the same answer.
    const Case cases[] = {{0, -1},  {2, 1},   {20, 0},  {24, 34}, {26, 43}, {46, 18}, {56, 32}, {57, 49},
                          {58, 37}, {65, 39}, {68, 44}, {70, 7},  {74, 42}, {79, 31}, {80, -1}, {-1, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Neighbor::TranslasteToNewNeighborPersonDataIndex(c.old, true), c.current) << c.old;
        EXPECT_EQ(Neighbor::isValidNeighborPersonDataField(c.old), c.current != -1) << c.old;
    }
    // The cases above are samples. Counting the mapped entries also catches a change to an entry
    // that is not among them.
    int valid = 0;
    for (signed char entry : Neighbor::sOldNeighborPersondataIndexArray)
        valid += entry != -1;
    EXPECT_EQ(valid, 45);
}

TEST_F(NeighborTest, WritingTheAgeDerivesTheStageAndStampsOnlyAChange)
{
    // The simulator supplies the game clock that the age stamp is taken from, so it has to exist
    // before the age is written.
    cSimulator sim;
    sim.SetGameTime(2010, 2, 3, 10, 0, 0);
    Neighbor record;
    record.SetNeighborPersonData(Neighbor::kAgeInDays, 20);
    EXPECT_EQ(record.GetTavType(), Neighbor::kYoungAdult);
    const GameTime stamped = record.GetLastAgeUpdate();
    EXPECT_EQ(stamped.GetSeconds(), GameTime::Now().GetSeconds());
    EXPECT_NE(stamped.GetSeconds(), 0);

    // The clock moves on by a day, so a stamp taken now would differ from the first one.
    sim.SetGameTime(2010, 2, 4, 10, 0, 0);
    // Sets a stage that does not fit age 20, so the next write has something to put right even
    // though the age itself does not change.
    record.SetNeighborPersonData(Neighbor::kTavTypeIndex, Neighbor::kElder);
    // Earlier writes have logged age types too; clearing leaves only the one caused by the next
    // write.
    services.ageTypes.clear();
    record.SetNeighborPersonData(Neighbor::kAgeInDays, 20);
    EXPECT_EQ(record.GetLastAgeUpdate().GetSeconds(), stamped.GetSeconds()) << "the same age keeps the stamp";
    EXPECT_EQ(record.GetTavType(), Neighbor::kYoungAdult) << "but the stage is derived again";
    EXPECT_EQ(services.ageTypes, std::vector<int>{Neighbor::kAgeYoungAdult});

    record.SetNeighborPersonData(Neighbor::kAgeInDays, -5);
    EXPECT_EQ(record.GetTavType(), Neighbor::kElder) << "a negative age counts as elder";
    EXPECT_NE(record.GetLastAgeUpdate().GetSeconds(), stamped.GetSeconds());

    record.SetNeighborPersonData(Neighbor::kWeight, 60);
    EXPECT_TRUE(record.IsFat());
    EXPECT_EQ(record.GetTavType(), Neighbor::kElder) << "other indexes only store";
}

TEST_F(NeighborTest, AgeComparisonsAreUnsigned)
{
    Neighbor record;
    struct Case
    {
        short days;
        bool childOrBelow, teenOrBelow, adultOrBelow, childOrAbove, teenOrAbove, youngAdultOrAbove;
    };
    // The ages stand for baby, child, teen, young adult, adult and elder in turn. 20 and 30 have
    // equal rows, since none of these questions tells a young adult from an adult.
    const Case cases[] = {
        {0, true, true, true, false, false, false}, {5, true, true, true, true, false, false},
        {10, false, true, true, true, true, false}, {20, false, false, true, true, true, true},
        {30, false, false, true, true, true, true}, {40, false, false, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        record.SetNeighborPersonData(Neighbor::kAgeInDays, c.days);
        EXPECT_EQ(record.IsChildOrBelow(), c.childOrBelow) << c.days;
        EXPECT_EQ(record.IsTeenOrBelow(), c.teenOrBelow) << c.days;
        EXPECT_EQ(record.IsAdultOrBelow(), c.adultOrBelow) << c.days;
        EXPECT_EQ(record.IsChildOrAbove(), c.childOrAbove) << c.days;
        EXPECT_EQ(record.IsTeenOrAbove(), c.teenOrAbove) << c.days;
        EXPECT_EQ(record.IsYoungAdultOrAbove(), c.youngAdultOrAbove) << c.days;
    }
}

TEST_F(NeighborTest, FlagsOfTheStateWord)
{
    Neighbor record;
    // Clearing comes first, because only setting the flag asks for the unlock.
    record.SetIsGhost(false);
    EXPECT_TRUE(services.unlocked.empty()) << "clearing the ghost flag unlocks nothing";
    record.SetIsGhost(true);
    EXPECT_TRUE(record.IsGhost());
    EXPECT_EQ(services.unlocked, std::vector<std::string>{"MPGhostNotified"});
    record.SetIsGhost(false);
    EXPECT_FALSE(record.IsGhost());
    EXPECT_EQ(services.unlocked.size(), 1u);

    record.SetIsSleeping(true);
    // Sleeping is bit 0x200 of slot 42, and the setter also keeps the fast-forward slot in step
    // with it. Writing slot 42 directly would leave that slot behind.
    EXPECT_EQ(record.GetNeighborPersonData(42), 0x200);
    EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kFastForward), 1);
    record.SetIsSleeping(false);
    EXPECT_EQ(record.GetNeighborPersonData(Neighbor::kFastForward), 0);

    // 0x13 is 0x10 + 0x02 + 0x01, the bits behind the three questions that answer true below; the
    // ghost bit is not among them.
    record.SetNeighborPersonData(42, 0x13);
    EXPECT_TRUE(record.IsInvisible());
    EXPECT_TRUE(record.IsGreen());
    EXPECT_FALSE(record.IsGhost());
    EXPECT_TRUE(record.IsInMotiveFailure());
    record.SetNeedsWishesShuffle(true);
    record.SetJustCreated(true);
    // The two setters add 0x20 and 0x40 and leave the other bits alone: 0x13 + 0x60 = 0x73.
    EXPECT_EQ(record.GetNeighborPersonData(42), 0x73);

    // Earlier calls may have asked for refreshes as well, so only the difference counts: one for
    // the service type and one for the stage.
    const int before = services.flammabilityRefreshes;
    record.SetServiceNPCType(3);
    record.SetTavType(Neighbor::kTeen);
    EXPECT_EQ(services.flammabilityRefreshes, before + 2);
    record.SetNeighborPersonData(Neighbor::kRestrictedLotStatus, 1);
    EXPECT_TRUE(record.IsActiveServiceNPC());
    EXPECT_FALSE(record.IsDismissedServiceNPC());
}

// A kind's "Tav::NPC" row: name key, gender, life stage.
struct ServiceRow
{
    explicit ServiceRow(int stage)
    {
        // The stage fills bytes 12 to 15, high byte first, so a small stage needs only byte 15.
        bytes[15] = static_cast<unsigned char>(stage);
        image.Set(bytes, sizeof bytes);
    }
    // The row refers to the image inside this object, so it must not be used after the object is
    // gone.
    ERQRow Row() const { return ERQRow(&image, 4); }
    unsigned char bytes[16] = {};
    EQImage image;
};

TEST_F(NeighborTest, AServiceKindsStageOutsideTheStagesLeavesTheBabyStage)
{
    struct Case
    {
        int stage;
        int expected;
    };
    for (const Case& c : {Case{9, 0}, Case{-1, 0}, Case{2, 2}, Case{6, 6}})
    {
        ServiceRow row(c.stage & 0xFF);
        // The constructor sets just the lowest byte. A stage of -1 needs all four bytes at FF, so
        // the upper three are filled in here.
        if (c.stage < 0)
            row.bytes[12] = row.bytes[13] = row.bytes[14] = 0xFF;
        ObjSelector selector;
        selector.mNpcRow = row.Row();
        selector.mName = "people/maid";
        Neighbor record(3, &selector);
        // 9 and -1 are not taken over and the new record stays at 0, while 6 is still accepted.
        // Saving a service person treats 9 differently and brings it down to 6.
        EXPECT_EQ(record.GetTavType(), c.expected) << c.stage;
        EXPECT_EQ(record.GetID(), 3);
        // The name is the part of the selector's name after the slash.
        EXPECT_STREQ(record.GetName(), "maid");
        EXPECT_EQ(record.GetLifetimeHappinessScore(), 500.0f);
        EXPECT_FALSE(record.IsRelationshipDataDirty());
    }
}

TEST_F(NeighborTest, AKindsStageComesFromItsAppearanceElseAdult)
{
    TownCatalogServices catalog;
    TownObjectServices objects;
    InstallTownServices(&catalog, &objects);
    ObjSelector selector;
    auto* description =
        static_cast<TownTavDescription*>(static_cast<ITavDescription*>(catalog.CreateTavDescription(0)));
    description->SetTavType(Neighbor::kChild);
    selector.mpTavDescription = description;
    Neighbor fromAppearance(1, &selector);
    EXPECT_EQ(fromAppearance.GetTavType(), Neighbor::kChild);
    EXPECT_TRUE(fromAppearance.IsCharacter());
    catalog.DestroyTavDescription(description);
    // The description has just been destroyed, and the next record reads the same selector, so the
    // pointer has to be cleared first.
    selector.mpTavDescription = nullptr;

    // With neither a row nor an appearance to take a stage from, the record starts as an adult.
    Neighbor plain(2, &selector);
    EXPECT_EQ(plain.GetTavType(), Neighbor::kAdult);
    EXPECT_FALSE(plain.IsCharacter());
}

TEST_F(NeighborTest, FriendsAreCountedOnlyWhileTheDataIsDirty)
{
    services.friends = 4;
    // Made without a selector to read from, but by the constructor that leaves the data clean, so
    // no count is asked for and the cached 0 is returned.
    Neighbor made(1, nullptr);
    EXPECT_EQ(made.GetFriendCount(), 0) << "a record made from a selector keeps its cached count";
    EXPECT_EQ(services.relationshipCounts, 0);

    Neighbor loaded;
    EXPECT_EQ(loaded.GetFriendCount(), 4);
    // One count asks for two relationship types. The second answers 0 here, so the total is 4 and
    // not 8.
    EXPECT_EQ(services.relationshipCounts, 2);
    // A changed number in the services shows whether the record counts again. It must not, because
    // the first count cleared the dirty mark.
    services.friends = 7;
    EXPECT_EQ(loaded.GetFriendCount(), 4) << "counted once";
}

TEST_F(NeighborTest, ManagersAreMadeAndDeletedInTheirOrders)
{
    {
        // The inner scope destroys the record before the deletions are checked.
        Neighbor record;
        record.InitializeManagers();
        // The second call must find every manager in place and create nothing, or the log would
        // list the kinds twice.
        record.InitializeManagers();
        const std::vector<NeighborManager::Kind> made = {
            NeighborManager::kCommodity,   NeighborManager::kMood,   NeighborManager::kMoodlet,
            NeighborManager::kOpportunity, NeighborManager::kWishes, NeighborManager::kSkill,
            NeighborManager::kCareer,      NeighborManager::kSocial, NeighborManager::kLifetimeReward};
        EXPECT_EQ(services.created, made) << "a manager that exists stays";
    }
    // The order of deletion is not the reverse of creation: commodity is made first but goes next
    // to last, after the managers of mood, skill and career.
    const std::vector<NeighborManager::Kind> deleted = {
        NeighborManager::kMood,        NeighborManager::kMoodlet,   NeighborManager::kWishes,
        NeighborManager::kOpportunity, NeighborManager::kSkill,     NeighborManager::kSocial,
        NeighborManager::kCareer,      NeighborManager::kCommodity, NeighborManager::kLifetimeReward};
    EXPECT_EQ(services.destroyed, deleted);
    EXPECT_EQ(services.relationshipsDeleted, 1);

    services.destroyed.clear();
    Neighbor cleared;
    cleared.InitializeManagers();
    // ClearManagers only forgets the pointers and deletes nothing. They are collected beforehand
    // so that the test can delete them itself.
    std::vector<NeighborManager*> kept;
    for (int kind = 0; kind < NeighborManager::kKindCount; ++kind)
        kept.push_back(cleared.GetManager(static_cast<NeighborManager::Kind>(kind)));
    cleared.ClearManagers();
    EXPECT_EQ(cleared.GetCommodityManager(), nullptr);
    for (NeighborManager* manager : kept)
        delete manager;
}

TEST_F(NeighborTest, DefaultValuesOfANewPerson)
{
    SetSRandSeed(7);
    for (bool female : {false, true})
    {
        Neighbor record;
        // Every slot gets 99 so that a value InitDefaultValues sets can be told from one it leaves
        // alone. The age is skipped by writing slot 0 in its place, since an age of 99 would
        // derive a stage and take a stamp.
        for (int i = 0; i < Neighbor::kPersonDataCount; ++i)
            record.SetNeighborPersonData(i == Neighbor::kAgeInDays ? 0 : i, 99);
        record.SetNeighborPersonData(Neighbor::kGender, female ? 1 : 0);
        // 99 is 0x63 and already contains 0x20 and 0x40, so without this reset the two flag checks
        // below would pass even if nothing had set them.
        record.SetNeighborPersonData(Neighbor::kStateFlags, 0);
        record.InitDefaultValues();
        for (int i : {8, 12, 17, 33, 34, 35, 63, 64, 65, 66, 67, 69, 70, 71, 73})
            EXPECT_EQ(record.GetNeighborPersonData(i), 0) << i;
        EXPECT_EQ(record.GetNeighborPersonData(68), 1);
        // Slots 74 and 75 mirror each other by gender: a female record gets 1 and 0, a male one 0
        // and 1.
        EXPECT_EQ(record.GetNeighborPersonData(74), female ? 1 : 0);
        EXPECT_EQ(record.GetNeighborPersonData(75), female ? 0 : 1);
        EXPECT_EQ(record.GetNeighborPersonData(36), 99) << "others stay";
        EXPECT_TRUE(record.NeedsWishesShuffle());
        EXPECT_TRUE(record.IsJustCreated());
        EXPECT_NE(record.GetCareerManager(), nullptr);
        for (int i = Neighbor::kFirstInterest; i <= Neighbor::kLastInterest; ++i)
            EXPECT_LE(record.GetNeighborPersonData(i), 1000) << i;
    }
    // Two records were set up, so each of these was asked for once per record.
    EXPECT_EQ(services.jobData, 2);
    EXPECT_EQ(services.relationshipsRemoved, 2);
}

TEST_F(NeighborTest, TraitsAndDescriptions)
{
    Neighbor record;
    // The third entry repeats the first. The services would store it twice, so the record has to
    // drop it itself.
    record.CopyTraitsFromTraitList({0x11000003, 0x11000005, 0x11000003});
    EXPECT_EQ(services.traits, (std::vector<int>{0x11000003, 0x11000005}));
    EXPECT_TRUE(record.HasTrait(0x11000005));
    EXPECT_FALSE(record.HasTrait(0x01000005)) << "a motive kind is no trait";
    // Even when the services hold this kind, HasTrait must refuse it, because the kind lies
    // outside the range of traits.
    services.traits.push_back(0x01000005);
    EXPECT_FALSE(record.HasTrait(0x01000005));
    // Held by the services but past the last trait.
    services.traits.push_back(0x11000034);
    // 0x11000034 is the last trait, so this next number is refused although the services hold it.
    services.traits.push_back(0x11000035);
    EXPECT_TRUE(record.HasTrait(0x11000034));
    EXPECT_FALSE(record.HasTrait(0x11000035));

    auto* first = new TownTavDescription;
    record.SetMotherDescription(first);
    // Passing the same pointer again must not free it: a setter that deleted the old description
    // first would be left holding a dangling pointer.
    record.SetMotherDescription(first);
    EXPECT_EQ(record.GetMotherDescription(), first) << "setting the held record again keeps it";
    record.SetMotherDescription(new TownTavDescription);
    EXPECT_NE(record.GetMotherDescription(), nullptr);
}

} // namespace
