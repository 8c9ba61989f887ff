// Writes the source of story progression's tuning tables for the table
// compiler, every field at the offset the game's row layouts give, so that
// the tables the disc carries and those the tests build read the same.
#pragma once

#include "simulation/life/story/DemographicTuningFormat.h"

#include <string>
#include <utility>
#include <vector>

namespace tavsdisc
{

struct DemographicActionSourceRow
{
    std::string name;
    float weight = 1.0f;
    int delayGroup = 0;
    float minimumDelay = 0.0f;
    // Negative: the row defines no delay.
    float maximumDelay = -1.0f;
};

// One row of a measurement table: a curve point (value, desirability) for
// the single-valued tables, a bucket [lower, upper) with its share for the
// histograms.
struct DemographicSourceRow
{
    DemographicSourceRow(float low, float high, float desired, float rowWeight = 0.0f, std::string raises = "",
                         std::string lowers = "", bool keepEmptyTexts = false)
        : lower(low), upper(high), y(desired), weight(rowWeight), increase(std::move(raises)),
          decrease(std::move(lowers)), emptyTexts(keepEmptyTexts)
    {
    }

    float lower = 0.0f;
    float upper = 0.0f;
    float y = 0.0f;
    float weight = 0.0f;
    // Left out of the row when empty and not `emptyTexts`: the column then
    // holds no text at all.
    std::string increase;
    std::string decrease;
    bool emptyTexts = false;
};

struct DemographicTableSource
{
    // One of the eight measurement tables' names.
    std::string table;
    Simulation::StoryProgression::DemographicRowKind kind = Simulation::StoryProgression::DemographicRowKind::kDensity;
    std::vector<DemographicSourceRow> rows;
};

// The entry of a "tables" list for the action table.
std::string DemographicActionsTableSource(const std::vector<DemographicActionSourceRow>& rows);
// The entry of a "tables" list for one measurement table.
std::string DemographicTableSourceText(const DemographicTableSource& table);
// A whole compiler source holding only those tables.
std::string DemographicTuningSource(const std::vector<DemographicActionSourceRow>& actions,
                                    const std::vector<DemographicTableSource>& tables);

} // namespace tavsdisc
