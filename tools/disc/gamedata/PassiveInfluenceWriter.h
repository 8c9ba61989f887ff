// Writes the source of the passive influence table for the table compiler,
// with every field at the offset the game's row layout gives, so that the
// table the disc carries and the one the tests build read the same.
#pragma once

#include <string>
#include <vector>

namespace tavsdisc
{

struct PassiveInfluenceSourceRow
{
    unsigned int id = 0;
    unsigned int animation = 0;
    // Moodlet name, origin, moodlet name, origin... as bytes.
    std::vector<unsigned int> moodlets;
    std::vector<unsigned int> topics;
    // A trait's commodity kind, or 0 for the default effect.
    unsigned int trait = 0;
    unsigned int skill = 100;
    unsigned int points = 0;
};

// The table's entry of a "tables" list: {"name": "PassiveInfluenceData", ...}.
std::string PassiveInfluenceTableSource(const std::vector<PassiveInfluenceSourceRow>& rows);
// A whole compiler source holding only that table.
std::string PassiveInfluenceSource(const std::vector<PassiveInfluenceSourceRow>& rows);

} // namespace tavsdisc
