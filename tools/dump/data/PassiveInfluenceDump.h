// The passive influence table read through the game's row layout, described
// readably.
#pragma once

#include <string>

class EQTableSet;

// "PassiveInfluenceData" of a table set: what each row gives, what the game
// skips, and the reason when it refuses the table; `passes` says whether the
// game loads it.
std::string DescribePassiveInfluences(const EQTableSet& tables, bool* passes = nullptr);
