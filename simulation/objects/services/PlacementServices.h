// What the placement tests ask of the game and the town: the author-mode
// cheats of the build tools, the override that may refuse zero-extent
// objects on a tile, the spawner's persons, and the selected household's
// cars against its home lot's parking places. The game and the town install
// their implementation; the defaults have no cheats, no overrides, every
// person spawned and no selected household.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"

class cXObject;
class FamilyImpl;
class ITavInstance;

class PlacementServices
{
public:
    virtual ~PlacementServices();

    virtual bool GetAuthorModeCheats() { return false; }
    // The debug option that lets every object be moved anywhere.
    virtual bool GetEnableAllObjectsMoveable() { return false; }
    // The display instance is one part of a display model of several tiles.
    virtual bool IsMultiTilePart(ITavInstance*) { return false; }
    // False when the tile's override refuses the object.
    virtual bool CheckForZeroExtentOverride(const CTilePt&, cXObject*) { return true; }
    virtual bool IsTavSpawned(cXObject* /*person*/) { return true; }
    // The household the game data holds as the selected family; null when
    // there is none.
    virtual FamilyImpl* GetSelectedFamily() { return nullptr; }
    virtual bool CheckForOwnedObject(FamilyImpl*, short /*objectId*/) { return false; }
    // Parking places on the person's home lot.
    virtual int GetParkingLots(cXObject* /*person*/) { return 0; }

    // Moves: the pie menu forgets an object that left the world, persons'
    // influence map follows it, the world layout hears the old position, and
    // the lots keep their object maps.
    virtual void NotifyPieMenuRemoveObj(cXObject*) {}
    // By default the simulator's passive influences, when it has them.
    virtual void MoveInPassiveInfluenceMap(cXObject* object);
    virtual void OnInstancesMoveCB(cXObject*, const EVec3& /*oldPosition*/) {}
    virtual void RemoveObjectFromLOM(int /*lot*/, cXObject*) {}
    virtual void AddObjectToLOM(int /*lot*/, cXObject*) {}
};

PlacementServices& GetPlacementServices();
// Null restores the defaults.
void SetPlacementServices(PlacementServices* services);
