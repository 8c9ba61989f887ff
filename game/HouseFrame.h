// The display house's per-frame work that the simulation needs before the
// display house exists: the weather follows the clock, every registered car
// drives, every spawned person's
// trip advances and the street traffic picks new way-points, once a frame
// while the simulator is not paused; then every person's animator updates,
// paused or not, the resource loader's queue is drained and the player's
// camera follows. Building the house starts the street traffic and shows the
// level; cleaning it up ends both and puts the camera away.
#pragma once

class ERoom;

namespace HouseFrame
{

// Also builds the active lot's walls.
void BuildHouse();
// The active lot's wall manager; null without one.
ERoom* ActiveWalls();
// One displayed frame of `seconds`.
void Update(float seconds);
void Cleanup();

} // namespace HouseFrame
