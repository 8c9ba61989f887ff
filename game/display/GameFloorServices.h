// What the floors and the house shell's model ask of the game: the active
// lot, the displayed lot's light grid, the floor set of the tiles database,
// the selected tav's room and the shell object's place.
#pragma once

namespace GameFloors
{

// Installs the game's floor and shell services; the floor set is read on
// first use.
void Install();
// The floor set is read again from the next disc.
void Reset();

} // namespace GameFloors
