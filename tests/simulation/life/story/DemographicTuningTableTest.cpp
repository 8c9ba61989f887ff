/*
 * Checks how demographic tables become tuning: delay groups and weights for the actions, and
 * curves that score how far a population is from what is wanted. The tests write a small source,
 * which CheckedTables turns into loaded tables, and build a DemographicTuningTable over them.
 * Curves are scaled to a peak of 1 for single values and compared at unit area for whole
 * distributions, and most expected numbers follow by hand from the rows. The last tests look at
 * refused layouts and at the raw bytes of a row.
 */
#include "simulation/life/story/DemographicTuningTable.h"

#include "simulation/base/tree/SimRand.h"
#include "simulation/life/story/DemographicTuningFormat.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/DemographicTuningWriter.h"

#include <gtest/gtest.h>

namespace
{

using namespace Simulation::StoryProgression;
using tavsdisc::DemographicActionSourceRow;
using tavsdisc::DemographicSourceRow;
using tavsdisc::DemographicTableSource;

std::vector<EVec2> Points(const DemographicTuning& tuning)
{
    return tuning.GetCurve()->GetPoints();
}

// The size check is fatal and leaves this helper, which keeps the loop from indexing past the
// shorter list. The calling test carries on.
void ExpectPoints(const std::vector<EVec2>& points, const std::vector<EVec2>& expected)
{
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << i;
    }
}

// A named table's rows stand in name order, so "Demote" is read before
// "Promote".
TEST(DemographicTuningTable, TheFirstRowOfAGroupDefinesItsDelayAndUnknownNamesAreIgnored)
{
    // The columns are name, weight, delay group, minimum and maximum. Group 2 gets its delays 1
    // and 3 from "Demote"; "Promote" keeps its own weight of 0.5, but its 5 and 2 are not used.
    CheckedTables tables(tavsdisc::DemographicTuningSource({{"Demote", 2.0f, 2, 1.0f, 3.0f},
                                                            {"Promote", 0.5f, 2, 5.0f, 2.0f},
                                                            {"Get Job", 1.0f, 7, 1.0f, 1.0f},
                                                            {"Befriend", 1.0f, 4, 4.0f, 2.0f},
                                                            {"Romance", 1.0f, 5, 1.0f, -1.0f},
                                                            {"Antagonize", 1.0f, 5, 6.0f, 8.0f}},
                                                           {}));
    const DemographicTuningTable table(&tables.Tables());
    EXPECT_FALSE(table.GetLoadReason().IsSet()) << table.GetLoadReason().GetText();

    const DemographicTuningTable::DelayTuning* group2 = table.GetDelayTuning(2);
    ASSERT_NE(group2, nullptr);
    EXPECT_FLOAT_EQ(group2->minimumDelay, 1.0f);
    EXPECT_FLOAT_EQ(group2->maximumDelay, 3.0f);
    ASSERT_NE(table.GetActionTuning("Promote"), nullptr);
    EXPECT_EQ(table.GetActionTuning("Promote")->GetDelayGroup(), 2);
    EXPECT_FLOAT_EQ(table.GetActionTuning("Promote")->GetWeight(), 0.5f);

    // A maximum below the minimum is raised to it.
    ASSERT_NE(table.GetDelayTuning(4), nullptr);
    EXPECT_FLOAT_EQ(table.GetDelayTuning(4)->minimumDelay, 4.0f);
    EXPECT_FLOAT_EQ(table.GetDelayTuning(4)->maximumDelay, 4.0f);

    // A negative maximum defines nothing; the group's next row does.
    ASSERT_NE(table.GetDelayTuning(5), nullptr);
    EXPECT_FLOAT_EQ(table.GetDelayTuning(5)->maximumDelay, 8.0f);

    // "Get Job" is not a known action, so its row is dropped before it can define group 7.
    EXPECT_EQ(table.GetActionTuning("Get Job"), nullptr);
    EXPECT_EQ(table.GetDelayTuning(7), nullptr);
    // Six rows less the unknown one. A row whose delays are not used still counts as an action.
    EXPECT_EQ(table.GetActionTunings().size(), 5u);
}

TEST(DemographicTuningTable, TheActionNamesAreExact)
{
    int accepted = 0;
    for (const char* name : DemographicTuningTable::kActionNames)
        accepted += DemographicTuningTable::IsValidAction(name) ? 1 : 0;
    EXPECT_EQ(accepted, 26);
    // A near miss in case or a trailing space is refused too: "Create household" differs from a
    // valid name in one letter's case.
    for (const char* name : {"Get Job", "promote", "Promote ", "", "Create household"})
        EXPECT_FALSE(DemographicTuningTable::IsValidAction(name)) << name;
    EXPECT_FALSE(DemographicTuningTable::IsValidAction(nullptr));
}

TEST(DemographicTuningTable, ADensityCurveDropsNegativeRowsAndPeaksAtOne)
{
    // Heights 0.5 and 2 are divided by the peak of 2, giving 0.25 and 1. The row at -1 adds no
    // point, and "Get Job" is left out of the actions as unknown.
    CheckedTables tables(
        tavsdisc::DemographicTuningSource({}, {{"DemographicLotDensity",
                                                DemographicRowKind::kDensity,
                                                {{0, 0, 0.5f, 3.0f, "Move In Household", "Emigrate Household"},
                                                 {1, 0, 2.0f, 9.0f, "Get Job", ""},
                                                 {2, 0, -1.0f, 9.0f, "Create Household", "", true}}}}));
    const DemographicTuningTable table(&tables.Tables());
    // Tunings are looked up by the table's name without its "Demographic" prefix.
    const DemographicTuning* density = table.GetTuning("LotDensity");
    ASSERT_NE(density, nullptr);
    ExpectPoints(Points(*density), {{0.0f, 0.25f}, {1.0f, 1.0f}});
    // The weight is the first row's; a dropped point still names its action.
    EXPECT_FLOAT_EQ(density->GetWeight(), 3.0f);
    EXPECT_EQ(density->GetIncreaseActions(), (std::vector<std::string>{"Move In Household", "Create Household"}));
    EXPECT_EQ(density->GetDecreaseActions(), (std::vector<std::string>{"Emigrate Household"}));
    EXPECT_TRUE(density->GetBuckets().empty());
    // The area under the scaled line from 0.25 to 1 over a width of 1: (0.25 + 1) / 2 = 0.625.
    EXPECT_FLOAT_EQ(density->GetArea(), 0.625f);

    // Where the curve is 1 there is no error; where it would be 0 the whole
    // weight is.
    EXPECT_FLOAT_EQ(density->Evaluate(1.0f), 0.0f);
    // Past the last point the curve keeps its end value of 1, so there is no error there either.
    EXPECT_FLOAT_EQ(density->Evaluate(5.0f), 0.0f);
    // The error is the weight times the distance below 1: 3 * (1 - 0.25) = 2.25. The slope on the
    // next line comes to the same number because the line rises 0.75 over a width of 1.
    EXPECT_FLOAT_EQ(density->Evaluate(0.0f), 3.0f * 0.75f);
    EXPECT_FLOAT_EQ(density->GetSlope(0.5f), 3.0f * 0.75f);
    // This tuning has no buckets to draw from, so the sample is 0.
    EXPECT_FLOAT_EQ(density->SampleHistogram(), 0.0f);

    // The tables the data does not have leave their keys without tuning.
    EXPECT_EQ(table.GetTuning("FamilySize"), nullptr);
    EXPECT_EQ(table.GetDemographicTunings().size(), 1u);
    EXPECT_TRUE(table.GetActionTunings().empty());
}

TEST(DemographicTuningTable, BucketRowsMakeAStepCurveAndSampleByShare)
{
    CheckedTables tables(tavsdisc::DemographicTuningSource(
        {}, {{"DemographicCareerLevel", DemographicRowKind::kCareerLevel, {{0, 3, 1.0f, 2.0f}, {3, 10, 4.0f}}},
             {"DemographicRelationshipLiking",
              DemographicRowKind::kRelationship,
              {{-100, -20, 1.0f, 1.0f}, {-20, 20, -1.0f}, {20, 101, 2.0f}}}}));
    const DemographicTuningTable table(&tables.Tables());
    const DemographicTuning* career = table.GetTuning("CareerLevel");
    ASSERT_NE(career, nullptr);
    ASSERT_EQ(career->GetBuckets().size(), 2u);
    EXPECT_FLOAT_EQ(career->GetBuckets()[1].x, 3.0f);
    EXPECT_FLOAT_EQ(career->GetBuckets()[1].y, 10.0f);
    // Each bucket gives a point at both of its ends, so x = 3 appears twice and the curve jumps
    // there instead of sloping. The heights 1 and 4 are divided by the peak of 4.
    ExpectPoints(Points(*career), {{0, 0.25f}, {3, 0.25f}, {3, 1.0f}, {10, 1.0f}});

    // Signed bounds, and only the kept rows give buckets.
    const DemographicTuning* liking = table.GetTuning("RelationshipLiking");
    ASSERT_NE(liking, nullptr);
    // The middle row is negative and leaves no bucket, so the second bucket is the one that starts
    // at 20.
    ASSERT_EQ(liking->GetBuckets().size(), 2u);
    EXPECT_FLOAT_EQ(liking->GetBuckets()[0].x, -100.0f);
    EXPECT_FLOAT_EQ(liking->GetBuckets()[1].x, 20.0f);

    SeedRand(82);
    int zeros = 0;
    int threes = 0;
    constexpr int kDraws = 5000;
    for (int i = 0; i < kDraws; ++i)
    {
        // A draw gives the lower bound of its bucket, here 0 or 3. The chance goes by height and
        // not by width: 1 / (1 + 4) = 0.2, where the areas 3 and 28 would give about 0.1.
        const float value = career->SampleHistogram();
        zeros += value == 0.0f ? 1 : 0;
        threes += value == 3.0f ? 1 : 0;
    }
    EXPECT_EQ(zeros + threes, kDraws);
    EXPECT_NEAR(static_cast<double>(zeros) / kDraws, 0.2, 0.03);
}

TEST(DemographicTuningTable, ADistributionIsComparedAtUnitArea)
{
    CheckedTables tables(tavsdisc::DemographicTuningSource(
        {}, {{"DemographicFamilySize", DemographicRowKind::kCareerLevel, {{1, 3, 1.0f, 2.0f}, {3, 5, 1.0f}}}}));
    const DemographicTuningTable table(&tables.Tables());
    const DemographicTuning* sizes = table.GetTuning("FamilySize");
    ASSERT_NE(sizes, nullptr);
    // The same shape at another height is no error once both have unit area.
    const Simulation::DesireCurve same({{1, 3.0f}, {3, 3.0f}, {5, 3.0f}});
    // The second argument scales the given curve. Its area is 3 * 4 = 12, so a height of 3 becomes
    // 1/4, just like the tuning's own height of 1 over an area of 4.
    EXPECT_NEAR(sizes->Evaluate(&same, 1.0f / same.RegionUnder()), 0.0f, 1e-4f);
    // All of it in the first half: density 1/2 over [1, 3) against 1/4 over [1, 5).
    const Simulation::DesireCurve half({{1, 0.5f}, {3, 0.5f}});
    // The curves differ by 1/4 on both halves. Squared and times the width of 2 that is 0.125
    // each; the root of the sum is 0.5, and the weight of 2 makes it 1.
    EXPECT_NEAR(sizes->Evaluate(&half, 1.0f), 2.0f * std::sqrt(0.125f + 0.125f), 1e-4f);
}

TEST(DemographicTuningTable, RowsShorterThanTheirLayoutAreRefusedWithTheNumbers)
{
    // Written out by hand because the row size has to be wrong: 12 bytes where the layout needs
    // 20.
    const std::string source = R"({"tables": [{"name": "DemographicGenderBalance", "rowSize": 12,
        "fields": [{"name": "value", "type": "f32", "offset": 0}, {"name": "y", "type": "f32", "offset": 4}],
        "rows": [{"name": "a", "value": 0.5, "y": 1.0}]}]})";
    CheckedTables tables(source);
    const DemographicTuningTable table(&tables.Tables());
    // The short table is left out as a whole, and the reason is kept for the caller to read.
    EXPECT_EQ(table.GetTuning("GenderBalance"), nullptr);
    ASSERT_TRUE(table.GetLoadReason().IsSet());
    EXPECT_NE(std::string(table.GetLoadReason().GetText()).find("rows of 12 bytes, 20 expected"), std::string::npos)
        << table.GetLoadReason().GetText();

    // No tables at all gives an empty tuning table, not a crash.
    const DemographicTuningTable none(nullptr);
    EXPECT_TRUE(none.GetDemographicTunings().empty());
}

// Compares bytes in the table image directly. A round trip through the reader would not notice a
// layout changed in the same way in both the writer and the reader.
TEST(DemographicTuningTable, TheRowsLieWhereTheLayoutSays)
{
    CheckedTables tables(tavsdisc::DemographicTuningSource(
        {{"Promote", 1.5f, 2, 1.0f, 3.0f}},
        {{"DemographicRelationshipLiking", DemographicRowKind::kRelationship, {{-100, 20, 0.5f, 2.0f}}}}));
    const ERQTable<> actions = tables.Tables().getTable("DemographicActions");
    ASSERT_TRUE(actions);
    // Fatal, so that the sixteen bytes taken below are known to lie within one row.
    ASSERT_EQ(actions.rowSize(), 16u);
    const unsigned char* row = actions.Image()->Data() + actions.rows();
    const std::vector<unsigned char> expected = {0x3F, 0xC0, 0, 0, 2, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x40, 0x40, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(row, row + 16), expected);

    const ERQTable<> liking = tables.Tables().getTable("DemographicRelationshipLiking");
    ASSERT_TRUE(liking);
    ASSERT_EQ(liking.rowSize(), 20u);
    const unsigned char* bucket = liking.Image()->Data() + liking.rows();
    const std::vector<unsigned char> bounds = {0xFF, 0x9C, 0x00, 0x14, 0x3F, 0x00, 0, 0, 0x40, 0x00, 0, 0};
    // Covers the first twelve of the row's twenty bytes: the two bounds, the height and the
    // weight.
    EXPECT_EQ(std::vector<unsigned char>(bucket, bucket + 12), bounds);
}

} // namespace
