// The displayed house's level until the world presentation exists: entering
// a house asks for the level "Global", waits for it to load, makes it the
// engine's current level, hands it its world lighting and creates the
// distant lots' instances; leaving the house clears and releases it.
#pragma once

#include "foundation/math/EVector.h"

class ERC;
class ERLevel;
class WorldLighting;

namespace HouseLevel
{

// Null, with the reason printed, when the level does not load.
ERLevel* Enter(WorldLighting* lighting);
void Leave();
ERLevel* Get();
// The ground under a point from the shown level's geometry, cast from
// `raise` above it; false without a level or a hit.
bool FindGroundDown(const EVec3& from, float raise, float& height);
// 0 other, 1 sand, 2 wet sand, 3 water.
int GetGroundSurfaceType(const EVec3& from, float raise);
// The game's draw step of a frame, through the player camera's window when
// a house is shown: the sun and moon, the light map, the shadow map, then
// the level.
void Draw(ERC* rc);

} // namespace HouseLevel
