// Story progression's tuning tables of the objects database as the game
// reads them: each table's rows with what the reader keeps or drops, then
// the actions, delay groups and measurement tunings it builds.
#pragma once

#include <string>

class EQTableSet;

namespace demographicsdump
{

// False, with the reason in the text, when a table is refused.
bool DescribeDemographicTuning(const EQTableSet& tables, std::string& out);

} // namespace demographicsdump
