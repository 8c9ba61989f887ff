/*
 * Checks the town measurements behind story progression: ratios such as filled house lots, and
 * histograms such as household sizes. The fixture writes a tuning, lays out lots and registers its
 * own neighborhood and people as the globals the measurements count from. Tests either run
 * Demographics::Collect over that town or feed one measurement by hand, then compare counters,
 * densities and error. Histogram numbers rest on one rule: an item adds 1 / bucket width to its
 * bucket's density, so the bounds in TownTuning decide what is expected.
 */
#include "simulation/life/story/Demographics.h"

#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/life/story/StoryHouses.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/DemographicTuningWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Simulation::StoryProgression;
using tavsdisc::DemographicTableSource;

// Every measurement tuned: the curves' shapes do not matter here, only
// that each key has a tuning and the histograms their buckets.
std::string TownTuning()
{
    // Rises from 0 at a ratio of 0 to 1 at a ratio of 1.
    const auto curve = [](const char* table) {
        return DemographicTableSource{table, DemographicRowKind::kDensity, {{0, 0, 0.0f, 1.0f}, {1, 0, 1.0f}}};
    };
    // Bucket rows open with their lower and upper bound. The widths are 3 and 7 for career levels,
    // 1, 1 and 4 for family sizes, 100 and 101 for liking; the densities expected below divide by
    // them, so moving a bound changes those numbers too.
    return tavsdisc::DemographicTuningSource(
        {},
        {{"DemographicCareerLevel", DemographicRowKind::kCareerLevel, {{0, 3, 1.0f, 1.0f}, {3, 10, 1.0f}}},
         curve("DemographicLotDensity"),
         curve("DemographicPopulationDensity"),
         curve("DemographicAdultEmployment"),
         curve("DemographicElderEmployment"),
         {"DemographicFamilySize", DemographicRowKind::kCareerLevel, {{1, 2, 1.0f, 1.0f}, {2, 3, 1.0f}, {3, 7, 1.0f}}},
         curve("DemographicGenderBalance"),
         {"DemographicRelationshipLiking",
          DemographicRowKind::kRelationship,
          {{-100, 0, 1.0f, 1.0f}, {0, 101, 1.0f}}}});
}

// The persons the spawner knows are the test's.
class People : public StoryServices
{
public:
    void GetAllPeople(std::vector<Neighbor*>& out) override
    {
        // The caller's list is replaced, not extended, so a list used twice holds nobody twice.
        out.clear();
        for (const auto& record : records)
            out.push_back(record.get());
    }
    Neighbor& Add(int ageDays)
    {
        // The size is read before the push, so the first person gets 1 and the second 2. Holding
        // records by pointer keeps the references handed out valid when the vector grows.
        records.push_back(std::make_unique<Neighbor>(static_cast<short>(records.size() + 1), nullptr));
        records.back()->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(ageDays));
        return *records.back();
    }
    std::vector<std::unique_ptr<Neighbor>> records;
};

// gtest builds a new fixture for each test, so households and people do not carry over. A test
// that needs house lots calls BuildLots itself; without it the town has none.
class TownDemographics : public ::testing::Test
{
protected:
    TownDemographics() : tables(TownTuning()), tuning(&tables.Tables())
    {
        SetNeighborhood(&town);
        SetStoryServices(&people);
    }
    ~TownDemographics() override
    {
        // This body runs before the members are destroyed, so the globals let go of town and
        // people while both still exist.
        SetStoryServices(nullptr);
        SetNeighborhood(nullptr);
    }

    // `houses` private house lots, then a park.
    void BuildLots(int houses)
    {
        std::vector<LotsLayout::LotRow> rows;
        // One round more than `houses`, the last being the park. Lots are 16 by 16 and stand
        // sixteen to a row: index 17 spans 16 to 31 both ways.
        for (int i = 0; i < houses + 1; ++i)
        {
            LotsLayout::LotRow row;
            row.x1 = static_cast<unsigned>(i % 16) * 16;
            row.y1 = static_cast<unsigned>(i / 16) * 16;
            row.x2 = row.x1 + 15;
            row.y2 = row.y1 + 15;
            row.kind = "LogicalLot";
            row.access = i < houses ? "Private" : "Public";
            row.edit = "Editable";
            row.lotKind = i < houses ? 0 : 3;
            rows.push_back(row);
        }
        layout = std::make_unique<LotsLayout>();
        ASSERT_TRUE(layout->InitializeLayout(nullptr, 512, 512, rows, 1));
    }
    FamilyImpl* Household(int lot)
    {
        auto* household = dynamic_cast<FamilyImpl*>(town.MakeNewFamily());
        // gtest's ASSERT macros need a function returning void, so this one uses EXPECT and guards
        // the pointer itself.
        EXPECT_NE(household, nullptr);
        if (household)
            household->SetHouseNumber(lot);
        return household;
    }

    // Members are built in the order declared, and `tuning` takes a pointer into `tables`, so
    // `tables` has to come first.
    CheckedTables tables;
    DemographicTuningTable tuning;
    Neighborhood town;
    People people;
    std::unique_ptr<LotsLayout> layout;
};

TEST_F(TownDemographics, HouseLotsFilledByHouseholdsDecideMoreMoveIns)
{
    BuildLots(20);
    Demographics demographics(&tuning);
    // One measurement for each of the eight tables in TownTuning.
    ASSERT_EQ(demographics.GetDemographics().size(), 8u);
    ASSERT_NE(demographics.GetLotDensity(), nullptr);
    for (int lot = 1; lot <= 16; ++lot)
        Household(lot);
    // Living out of town takes no house lot.
    Household(LotsLayout::kOutOfTownLots[0]);
    // 16 / 20 = 0.8. Counting the out-of-town household would give 17 / 20, counting the park 16 /
    // 21.
    demographics.Collect();
    EXPECT_EQ(demographics.GetLotDensity()->GetFirstCounter(), 20u) << "the park is no house lot";
    EXPECT_FLOAT_EQ(demographics.GetLotDensity()->GetValue(), 0.8f);
    EXPECT_TRUE(demographics.AllowMoreStoryProgressionMoveIns());

    Household(17);
    // A second Collect starts afresh: 17 / 20 = 0.85, where adding to the earlier counters would
    // give 33 / 40 = 0.825.
    demographics.Collect();
    EXPECT_FLOAT_EQ(demographics.GetLotDensity()->GetValue(), 0.85f);
    EXPECT_FALSE(demographics.AllowMoreStoryProgressionMoveIns()) << "three free lots are not enough";

    // A copy predicts: one household leaves.
    std::unique_ptr<Simulation::StoryProgression::Demographic> copy(demographics.GetLotDensity()->Clone());
    // Brings the copy back to 16 / 20 while the original stays at 17 / 20, so a prediction must
    // not share counters with what it was cloned from.
    copy->Remove(town.GetFamilyList().front());
    EXPECT_TRUE(dynamic_cast<LotDensity&>(*copy).AllowMoreStoryProgressionMoveIns());
    EXPECT_FALSE(demographics.AllowMoreStoryProgressionMoveIns());
}

// Buckets are half open: 3.0 belongs to [3, 7) and not to [2, 3), and 7.0 belongs to none. Values
// without a bucket get index -1.
TEST_F(TownDemographics, HistogramBucketsHoldTheirLowerBoundAndNotTheirUpper)
{
    FamilySize sizes;
    ASSERT_TRUE(sizes.AttachTuning(&tuning));
    ASSERT_EQ(sizes.GetBuckets().size(), 3u);
    EXPECT_FLOAT_EQ(sizes.GetTotalWidth(), 6.0f);
    struct Case
    {
        float value;
        int bucket;
    };
    for (const Case c : {Case{1.0f, 0}, Case{2.0f, 1}, Case{2.99f, 1}, Case{3.0f, 2}, Case{6.9f, 2}, Case{7.0f, -1},
                         Case{0.5f, -1}, Case{-3.0f, -1}})
        EXPECT_EQ(sizes.BucketIndex(c.value), c.bucket) << c.value;

    sizes.AddItem(3.0f);
    sizes.AddItem(6.9f);
    // Outside the last bucket, so it is dropped: the count stays 2, and the density of [3, 7) is 2
    // / 4 = 0.5.
    sizes.AddItem(7.0f);
    EXPECT_EQ(sizes.GetItemCount(), 2);
    EXPECT_FLOAT_EQ(sizes.GetDensities()[2], 0.5f);
    EXPECT_FLOAT_EQ(sizes.GetDensityTotal(), 0.5f);

    // Nothing to remove from an empty bucket.
    sizes.RemoveItem(1.0f);
    EXPECT_EQ(sizes.GetItemCount(), 2);
    EXPECT_FLOAT_EQ(sizes.GetDensities()[0], 0.0f);
    // Removal goes by bucket, not by value: 4.0 was never added, yet it takes one item out of [3,
    // 7) and leaves 1 / 4.
    sizes.RemoveItem(4.0f);
    EXPECT_EQ(sizes.GetItemCount(), 1);
    EXPECT_FLOAT_EQ(sizes.GetDensities()[2], 0.25f);

    // The measured distribution has unit area; the desired shape (even
    // over [1, 7)) gives no error, any other some.
    sizes.AddItem(1.5f);
    sizes.AddItem(2.5f);
    // The buckets now hold 1, 1 and 4 items over widths 1, 1 and 4, a density of 1 in each, which
    // is the even shape asked for.
    sizes.AddMultipleItems(5.0f, 3);
    sizes.Complete();
    ASSERT_NE(sizes.GetDistribution(), nullptr);
    EXPECT_FLOAT_EQ(sizes.GetArea(), 1.0f);
    EXPECT_TRUE(sizes.IsValid());
    EXPECT_NEAR(sizes.GetError(), 0.0f, 1e-4f);
    // A second item in [1, 2) makes the densities 2, 1 and 1. Complete scales the area back to 1,
    // but the shape is no longer even.
    sizes.AddItem(1.0f);
    sizes.Complete();
    EXPECT_FLOAT_EQ(sizes.GetArea(), 1.0f);
    EXPECT_GT(sizes.GetError(), 0.01f);

    std::unique_ptr<Simulation::StoryProgression::Demographic> copy(sizes.Clone());
    auto& histogram = dynamic_cast<FamilySize&>(*copy);
    EXPECT_EQ(histogram.GetItemCount(), sizes.GetItemCount());
    ASSERT_NE(histogram.GetDistribution(), nullptr);
    // The clone needs a distribution of its own, or clearing one histogram would pull it from
    // under the other.
    EXPECT_NE(histogram.GetDistribution(), sizes.GetDistribution());
    EXPECT_FLOAT_EQ(histogram.GetError(), sizes.GetError());

    sizes.Clear();
    EXPECT_FALSE(sizes.IsValid());
    EXPECT_EQ(sizes.GetDistribution(), nullptr);
    EXPECT_FLOAT_EQ(sizes.GetError(), 0.0f);
}

TEST_F(TownDemographics, AHouseholdSpecPredictsItsSize)
{
    FamilySize sizes;
    ASSERT_TRUE(sizes.AttachTuning(&tuning));
    FamilyImpl* household = Household(1);
    ASSERT_NE(household, nullptr);
    // An empty household counts size 0, which no bucket holds; a description of
    // three members moves the prediction into [3, 7).
    HouseholdCreationSpec spec;
    spec.MakeTypicalFamily(3);
    // Passes from size 0 to size 3 without touching the household: one item in [3, 7), a density
    // of 1 / 4.
    sizes.Modify(household, spec);
    EXPECT_EQ(sizes.GetItemCount(), 1);
    EXPECT_FLOAT_EQ(sizes.GetDensities()[2], 0.25f);
}

// Three living people make 3 * 2 / 2 = 3 pairs; with the ghost there would be six. A pair without
// a relationship counts as liking 0, the lower bound of [0, 101).
TEST_F(TownDemographics, PairsWithoutARelationshipCountAsIndifferent)
{
    people.Add(30);
    people.Add(30);
    people.Add(30);
    Neighbor& ghost = people.Add(30);
    ghost.SetIsGhost(true);
    Demographics demographics(&tuning);
    demographics.Collect();
    const auto* liking = dynamic_cast<const RelationshipLiking*>(demographics.Find("RelationshipLiking"));
    ASSERT_NE(liking, nullptr);
    EXPECT_EQ(liking->GetItemCount(), 3);
    EXPECT_FLOAT_EQ(liking->GetDensities()[1], 3.0f / 101.0f);
    EXPECT_FLOAT_EQ(liking->GetDensities()[0], 0.0f);

    const auto* population = dynamic_cast<const PopulationDensity*>(demographics.Find("PopulationDensity"));
    ASSERT_NE(population, nullptr);
    EXPECT_EQ(population->GetSecondCounter(), 3u) << "the ghost is no tav of the town";
    // No house lots: no value and no error from a zero denominator.
    EXPECT_FLOAT_EQ(population->GetValue(), 0.0f);
    // One infinite or NaN error would spoil the whole sum, so this covers the other measurements
    // of a town without lots as well.
    EXPECT_TRUE(std::isfinite(demographics.GetTotalError()));
}

// The first counter holds the tavs of the right age, the second those of them with a career, and
// the value is second / first. The four specs give adults 1 / 2 and elders 0 / 1; the teen counts
// for neither, part-time job or not.
TEST_F(TownDemographics, WorkersCountByAge)
{
    AdultEmploymentRate adults;
    ElderEmploymentRate elders;
    ASSERT_TRUE(adults.AttachTuning(&tuning));
    ASSERT_TRUE(elders.AttachTuning(&tuning));
    TavCreationSpec worker;
    worker.ageType = TavCreationSpec::kAgeYoungAdult;
    worker.career = 1;
    TavCreationSpec teen;
    teen.ageType = TavCreationSpec::kAgeTeen;
    teen.partTimeCareer = 2;
    TavCreationSpec idle;
    idle.ageType = TavCreationSpec::kAgeAdult;
    TavCreationSpec retired;
    retired.ageType = TavCreationSpec::kAgeElder;
    for (const TavCreationSpec* spec : {&worker, &teen, &idle, &retired})
    {
        adults.Add(*spec);
        elders.Add(*spec);
    }
    EXPECT_EQ(adults.GetFirstCounter(), 2u);
    EXPECT_EQ(adults.GetSecondCounter(), 1u);
    EXPECT_FLOAT_EQ(adults.GetValue(), 0.5f);
    EXPECT_EQ(elders.GetFirstCounter(), 1u);
    EXPECT_EQ(elders.GetSecondCounter(), 0u);

    // A record without a career manager works nowhere; removing what was
    // never counted leaves the counters alone.
    Neighbor& record = people.Add(30);
    ASSERT_TRUE(record.IsYoungAdultOrAbove());
    ASSERT_FALSE(record.IsElder());
    adults.Add(&record);
    EXPECT_EQ(adults.GetFirstCounter(), 3u);
    // The record is an adult, not an elder, so both removals must leave the one retired elder
    // counted.
    elders.Remove(&record);
    elders.Remove(&record);
    EXPECT_EQ(elders.GetFirstCounter(), 1u);

    CareerLevel levels;
    ASSERT_TRUE(levels.AttachTuning(&tuning));
    worker.jobLevel = 4;
    // Level 4 falls into [3, 10), width 7. The teen's part-time job adds no item, hence a count of
    // 1 and a density of 1 / 7.
    levels.Add(worker);
    levels.Add(teen);
    EXPECT_EQ(levels.GetItemCount(), 1);
    EXPECT_FLOAT_EQ(levels.GetDensities()[1], 1.0f / 7.0f);
}

// A measurement is made only if its tuning attaches. Without a lot density the answer to more
// move-ins is no, so a town that cannot be measured does not grow.
TEST_F(TownDemographics, AMissingTuningLeavesItsMeasurementOut)
{
    CheckedTables partial(tavsdisc::DemographicTuningSource(
        {}, {{"DemographicFamilySize", DemographicRowKind::kCareerLevel, {{1, 2, -1.0f, 1.0f}}},
             {"DemographicGenderBalance", DemographicRowKind::kDensity, {{0.5f, 0, 1.0f, 1.0f}}}}));
    const DemographicTuningTable some(&partial.Tables());
    Demographics demographics(&some);
    // Family sizes have a tuning but no bucket.
    ASSERT_EQ(demographics.GetDemographics().size(), 1u);
    EXPECT_STREQ(demographics.GetDemographics()[0]->GetTuningKey(), "GenderBalance");
    EXPECT_EQ(demographics.GetLotDensity(), nullptr);
    EXPECT_FALSE(demographics.AllowMoreStoryProgressionMoveIns());
    EXPECT_EQ(demographics.GetTavDemographics().size(), 1u);
    EXPECT_TRUE(demographics.GetHouseholdDemographics().empty());

    people.Add(30);
    demographics.Collect();
    // One male of one tav: the curve is 1 at 0.5 and flat beyond.
    EXPECT_FLOAT_EQ(demographics.GetTotalError(), 0.0f);
    EXPECT_EQ(demographics.CloneAll().size(), 1u);
}

// A relationship stands in both its tavs' sets but is one pair: counted from
// both it would weigh twice and leave a pair without one uncounted.
class RelatedTown : public storytest::StoryHouses
{
};

// Three members make three pairs: the exes in [-100, 0) and two indifferent pairs in [0, 101).
// Counting the exes from both sides would put 2 / 100 in the lower bucket.
TEST_F(RelatedTown, ARelationshipCountsOnceAndTheOtherPairsAsIndifferent)
{
    CheckedTables tables(TownTuning());
    const DemographicTuningTable tuning(&tables.Tables());
    RelationshipLiking liking;
    ASSERT_TRUE(liking.AttachTuning(&tuning));
    FamilyImpl* household = Household(1);
    Neighbor& a = Member(household, storytest::kAdultDays);
    Neighbor& b = Member(household, storytest::kAdultDays, true);
    Member(household, storytest::kAdultDays);
    // An ex: liking -20, in the lower bucket; the other two pairs have none.
    ASSERT_NE(Relate(a, b, storytest::LTR::kExSpouse), nullptr);
    // Pins the premise: were the liking of an ex to change sign, the bucket checks below would
    // fail for another reason.
    ASSERT_FLOAT_EQ(GetRelationshipManager()->GetRelationship(&a, &b, false)->GetLTR().GetLiking(), -20.0f);

    liking.CustomCollect();
    EXPECT_EQ(liking.GetItemCount(), 3);
    EXPECT_FLOAT_EQ(liking.GetDensities()[0], 1.0f / 100.0f);
    EXPECT_FLOAT_EQ(liking.GetDensities()[1], 2.0f / 101.0f);
}

} // namespace
