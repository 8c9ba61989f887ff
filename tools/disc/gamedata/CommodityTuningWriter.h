// Writes the source of the commodity tuning table for the table compiler,
// with every field at the offset the game's row layout gives, so that the
// table the disc carries and the one the tests build read the same.
#pragma once

#include <string>
#include <vector>

namespace tavsdisc
{

struct CommodityTuningSourceRow
{
    unsigned int kind = 0;
    int stage = 4;
    unsigned int weight = 0;
    float decayHours = 48.0f;
    float spare[2] = {};
    // Pairs x0, y0, x1, y1 ...
    std::vector<float> desireCurve;
    std::vector<float> timeOfDayCurve;
};

// The table's entry of a "tables" list: {"name": "CommodityTuningData", ...}.
std::string CommodityTuningTableSource(const std::vector<CommodityTuningSourceRow>& rows);
// A whole compiler source holding only that table.
std::string CommodityTuningSource(const std::vector<CommodityTuningSourceRow>& rows);

} // namespace tavsdisc
