// First names the town's tavs are told apart by. The name bank is small, so a
// tav made in play draws its first name again while another tav of the town
// goes by it: every tav is then named the same wherever it is named, in the
// story's log as in the report, whichever way it was made.
#pragma once

#include "simulation/town/record/ITavDescription.h"

#include <string>

class Neighbor;

// Whether a tav of the town other than `tav` goes by the first name `first`.
bool TownFirstNameTaken(const Neighbor* tav, const std::u16string& first);

// Draws `look`'s first name again, a few times at most, while another tav of
// the town goes by it, keeping its last name; a name bank that has run out
// leaves the last draw.
void DrawFreeFirstName(const Neighbor* tav, ITavDescription& look);
