// A house's day/night lighting table as the game reads it from the "WORLD"
// tables: every row's time, flags and values by name.
#pragma once

#include <string>

class EQTableSet;

namespace lightingdump
{

// False, with the reader's reason in the text, when the game would not
// take the table.
bool DescribeLighting(const EQTableSet& world, const char* sequence, std::string& out);

} // namespace lightingdump
