// What the wall display asks of the game: the wall set of the tiles
// database on the disc, and author mode. The displayed lot, its shell and
// the interactor come with the house presentation; until then the walls
// see the headless scene for them.
#pragma once

#include "presentation/walls/WallServices.h"

namespace GameWalls
{

// Installs the game's wall services; the wall set is read on first use.
void Install();
// The wall set is read again from the next disc.
void Reset();

} // namespace GameWalls
