// The displayed house's level until the world presentation exists: entering
// a house asks for the level "Global", waits for it to load, makes it the
// engine's current level, hands it its world lighting and creates the
// distant lots' instances; leaving the house clears and releases it.
#pragma once

class ERLevel;
class WorldLighting;

namespace HouseLevel
{

// Null, with the reason printed, when the level does not load.
ERLevel* Enter(WorldLighting* lighting);
void Leave();
ERLevel* Get();

} // namespace HouseLevel
