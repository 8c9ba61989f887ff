// Fixed rules the person borrows from the presentation: which wall styles
// are fences, doors, gates and windows (the one classification of the lot's
// walls), and which commodity each slot of the needs panel shows.
#pragma once

#include "simulation/objects/placement/WallStyle.h"

// The commodity kind of a needs-panel slot (0 to 5); 0 for any other slot.
unsigned int GetNeedsCommodityKind(unsigned int slot);
