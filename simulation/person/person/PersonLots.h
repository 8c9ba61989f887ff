// The lots as a person sees them: the lot tree of the town's layout, each
// lot keeping the persons standing on it.
#pragma once

#include "simulation/world/grid/LotsLayout.h"
