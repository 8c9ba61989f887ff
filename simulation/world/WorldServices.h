// What the world grid asks of the level, the world layout and the game-wide
// globals. The game installs its own; the default has no level (no ground is
// ever hit), a world layout of 0 x 0 tiles, author mode off and no grass.
#pragma once

#include "foundation/math/EVector.h"

class WorldServices
{
public:
    virtual ~WorldServices();
    // The level's downward ray against the lots' ground: true on a hit
    // within distance, with the height of the hit.
    virtual bool FindOuterLotIntersectionDown(const EVec3& /*from*/, float /*distance*/, float& /*height*/) const
    {
        return false;
    }
    virtual int GetWorldLayoutWidth() const { return 0; }
    virtual int GetWorldLayoutHeight() const { return 0; }
    virtual bool IsAuthorMode() const { return false; }
    // After the grid is loaded: the level keeps the first of its stored bit
    // masks' rectangle and lets the masks go; the collision map is cleared.
    virtual void ReleaseLevelMasks() {}
    virtual void ResetCollisionMap() {}
    // The floor catalogue's surface of a floor code is grass.
    virtual bool IsGrassFloor(unsigned int /*floorCode*/) const { return false; }
};

WorldServices& GetWorldServices();
// Null restores the default.
void SetWorldServices(WorldServices* services);
