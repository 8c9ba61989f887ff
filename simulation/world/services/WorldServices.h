// What the world grid asks of the level, the world layout and the game-wide
// globals. The game installs its own; the default has no level (a ray down meets
// flat ground of surface 0), a world layout of 0 x 0 tiles, author mode off and no grass.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"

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
    // The current level's ray along a unit direction against the lots'
    // shells and the static scene: true on a hit, with its distance. False
    // when there is no level.
    virtual bool FindOuterLotIntersection(const EVec3& /*from*/, const EVec3& /*direction*/, float& /*distance*/) const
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
    // A value of the global lighting parameters record, which stays zeroed
    // until the lighting fills it.
    virtual float GetLightingParameter(int /*index*/) const { return 0.0f; }
    // Room scoring has changed the house's figures.
    virtual void PrepareForBudgetWindow() {}
    // The displayed wall piece on a lot-local tile's segment and side: its
    // model id, or -1 when no piece is shown there.
    virtual int GetWallModelId(const CTilePt& /*local*/, unsigned int /*segment*/, unsigned int /*side*/) const
    {
        return -1;
    }
    // The level's ray straight down against the lots' ground and shells:
    // true on a hit within the distance, with the distance to it and the
    // surface's flags. Without a level the ground is flat at height 0 and of
    // surface 0 everywhere.
    virtual bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& surfaceFlags,
                                   bool /*shellMode*/) const
    {
        if (from.z < 0.0f || from.z > maxDistance)
            return false;
        distance = from.z;
        surfaceFlags = 0;
        return true;
    }
    // The kind of ground the same ray hits: 0 other, 1 sand, 2 wet sand,
    // 3 water; 0 without a hit. Without a level every ground is of kind 0.
    virtual int GetLotGroundSurfaceType(const EVec3& /*from*/, float /*maxDistance*/) const { return 0; }
    // The level's navigation mesh is not routable at a tile.
    virtual bool IsMeshUnroutable(const EVec3& /*tile*/) const { return false; }
    // The rebuilt rooms of the player's lot reach the display and the house.
    virtual void RecalcHouse() {}
    virtual void ComputeAndStoreLotData() {}
};

WorldServices& GetWorldServices();
// Null restores the default.
void SetWorldServices(WorldServices* services);
