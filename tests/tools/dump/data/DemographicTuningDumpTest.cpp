/*
 * Compiles small demographic tables in memory and checks the dumper's text: the rows as they stand
 * and the tuning the reader makes of them. Unknown actions, a negative point and a missing table
 * are told in the text without failing the call, while rows of the wrong size refuse it.
 */
#include "tools/dump/data/DemographicTuningDump.h"

#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/DemographicTuningWriter.h"

#include <gtest/gtest.h>

namespace
{

using Simulation::StoryProgression::DemographicRowKind;

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(DemographicTuningDump, TheRowsAndWhatTheReaderKeeps)
{
    tavsdisc::CompiledTableSet compiled;
    ASSERT_TRUE(compiled.Compile(tavsdisc::DemographicTuningSource(
        {{"Demote", 1.0f, 2, 1.0f, 3.0f}, {"Get Job", 1.0f, 3, 1.0f, 1.0f}},
        {{"DemographicLotDensity",
          DemographicRowKind::kDensity,
          {{0, 0, 0.5f, 2.0f, "Move In Household", "Leave"}, {1, 0, 2.0f}, {2, 0, -1.0f}}},
         {"DemographicCareerLevel", DemographicRowKind::kCareerLevel, {{0, 3, 1.0f, 1.0f}, {3, 10, 4.0f}}}})))
        << compiled.Error();
    std::string text;
    EXPECT_TRUE(demographicsdump::DescribeDemographicTuning(compiled.Tables(), text)) << text;
    EXPECT_TRUE(Has(text, "\"Get Job\" (unknown): weight 1, group 3, delay 1 to 1 days (ignored)")) << text;
    EXPECT_TRUE(Has(text, "lowers \"Leave\" (unknown)")) << text;
    EXPECT_TRUE(
        Has(text, "value 2, desirability -1, weight 0 (not read), raises none, lowers none (no point: negative)"))
        << text;
    EXPECT_TRUE(Has(text, "no table \"DemographicFamilySize\": no tuning \"FamilySize\"")) << text;
    // Group 2 comes from the Demote row, whose delay runs from 1 to 3.
    EXPECT_TRUE(Has(text, "  2: 1 to 3 days")) << text;
    // Desirability is divided by the largest, 2: 0.5 gives 0.25 and 2 gives 1. The area under the
    // line from (0, 0.25) to (1, 1) is (0.25 + 1) / 2 = 0.625; the negative row adds no point.
    EXPECT_TRUE(Has(text,
                    "\"LotDensity\": weight 2, area 0.625, curve (0, 0.25)(1, 1), raised by \"Move In Household\", "
                    "lowered by none"))
        << text;
    // Buckets are flat, so the curve steps at 3: 1 / 4 = 0.25 over 3 levels and 4 / 4 = 1 over 7
    // make 0.75 + 7 = 7.75.
    EXPECT_TRUE(Has(text, "\"CareerLevel\": weight 1, area 7.75, curve (0, 0.25)(3, 0.25)(3, 1)(10, 1), buckets [0, "
                          "3)[3, 10)"))
        << text;
}

TEST(DemographicTuningDump, ShortRowsAreRefused)
{
    tavsdisc::CompiledTableSet compiled;
    // The source itself compiles, so the refusal has to come from the dumper.
    ASSERT_TRUE(compiled.Compile(R"({"tables": [{"name": "DemographicActions", "rowSize": 8,
        "fields": [{"name": "weight", "type": "f32", "offset": 0}], "rows": [{"name": "Promote", "weight": 1}]}]})"))
        << compiled.Error();
    std::string text;
    EXPECT_FALSE(demographicsdump::DescribeDemographicTuning(compiled.Tables(), text));
    EXPECT_TRUE(Has(text, "refused: DemographicActions: rows of 8 bytes, 16 expected")) << text;
}

} // namespace
