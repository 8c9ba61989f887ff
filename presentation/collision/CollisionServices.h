// What the collision map, the influence map and the routing debug drawing ask
// of the game: its debug options, the displayed house's level and ground, the
// population manager's people and the heights of a lot's stories. The game
// installs its own; the default has no level (no ground is found), nobody
// spawned and every story at the ground, and keeps the debug options itself,
// all off until set.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"

#include <map>
#include <string>
#include <vector>

class ERLevel;
class RaycastLastHit;
class cXPerson;

class CollisionServices
{
public:
    virtual ~CollisionServices();

    virtual bool IsDebugOptionOn(const char* name) const;
    virtual void SetDebugOption(const char* name, bool on);

    // The level of the displayed house; null without one.
    virtual ERLevel* GetCurrentLevel() const { return nullptr; }
    // The level's ray straight down onto the outer-lot ground, started
    // `raise` above the point: true on a hit, with its height; the record,
    // when given, takes the hit triangle and its surface flags.
    virtual bool FindOuterLotIntersectionDown(const EVec3& position, float raise, float& height,
                                              RaycastLastHit* hit) const;
    // How many corners the triangles of two ground hits share (0 to 3),
    // written to `shared`.
    virtual int CoincidenceTest(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* shared) const;
    // The world layout's extent along world x and world y, in tiles.
    virtual float GetWorldExtentX() const;
    virtual float GetWorldExtentY() const;

    // The people the population manager has in the world, and those it holds
    // in reserve; an entry may be null.
    virtual void GetSpawnedPeople(std::vector<cXPerson*>& /*out*/) const {}
    virtual void GetReservedPeople(std::vector<cXPerson*>& /*out*/) const {}
    // The bounding sphere of a person's display instance; false while the
    // person has none.
    virtual bool GetPersonBoundSphere(cXPerson* /*person*/, EBoundSphere& /*sphere*/) const { return false; }
    // The height of the inside of a tile's story above the ground.
    virtual float GetInsideHeightFromGroundOfStory(const CTilePt& /*tile*/) const { return 0.0f; }

private:
    std::map<std::string, bool> mOptions;
};

CollisionServices& GetCollisionServices();
// Null restores the default.
void SetCollisionServices(CollisionServices* services);
