// What the primitives that walk the town, create objects and put them down
// need of the subsystems above the objects: the lots with their object lists
// and off-screen waypoints, the town's person records, houses, households
// and inventories, the careers, and the spawner's persons. The world installs
// its implementation when a game is set up. The defaults know no lot, no
// record, no house and no career; the spawner lists the registry's live
// persons and hands a despawn on to the world services.
#pragma once

#include "foundation/math/EVector.h"

#include <vector>

class cXObject;
class InventoryItems;
class LogicalLot;
class ObjSelector;

class TreeWalkServices
{
public:
    using ObjectList = std::vector<cXObject*>;

    virtual ~TreeWalkServices();

    // Lots. The objects only pass a lot back to these operations.
    // The lot under a position in tile coordinates; null for none.
    virtual LogicalLot* GetLotAt(const EVec3&) { return nullptr; }
    virtual LogicalLot* GetLogicalLotFromID(int) { return nullptr; }
    virtual bool IsValidLot(int) { return false; }
    // The object lists of the world chunks the lot covers, in order. An
    // object stands in one list at most.
    virtual void GetObjects(LogicalLot*, std::vector<const ObjectList*>&) {}
    virtual bool IsObjectReachable(LogicalLot*, cXObject* /*person*/, cXObject* /*object*/) { return true; }
    // The town's waypoints that lie off screen.
    virtual void FindWaypointsOutsideScreen(std::vector<EVec3>&) {}

    // The town. A person's household: its house number and its family
    // number; 0 when the person has no record or household.
    virtual int GetHouseNumber(cXObject* /*person*/) { return 0; }
    virtual int GetFamilyNumber(cXObject* /*person*/) { return 0; }
    // The next used person-record id above id; 0 when none.
    virtual short GetNextNeighborID(short) { return 0; }
    // The live person of a record id; null when it has none.
    virtual cXObject* GetNeighborPerson(short) { return nullptr; }
    // The kind of a record id; null for no record.
    virtual ObjSelector* GetNeighborSelector(short) { return nullptr; }
    // The town's house numbers; an index past the end reads the last one.
    virtual int GetNumNeighborHouses() { return 0; }
    virtual int GetNeighborHouseByIndex(int) { return 0; }
    // Inventories by selection: 0 the person's own, 1 its household's, 2 the
    // household's fridge, 3 its crafting inventory.
    enum class InventoryLookup
    {
        kFound,
        kNoHousehold,
        kNoRecord,
        kNoInventory,
    };
    virtual InventoryItems* GetInventory(cXObject* /*holder*/, int /*selection*/, InventoryLookup& lookup)
    {
        lookup = InventoryLookup::kNoRecord;
        return nullptr;
    }
    // The index of the next item of the object kind at or after start;
    // 0xFFFF when none.
    virtual int GetObjectItemIndex(InventoryItems*, unsigned int /*guid*/, int /*start*/) { return 0xFFFF; }

    // Careers: none until the careers arrive.
    virtual bool HasCareerData() { return false; }
    virtual int GetNumCareers() { return 0; }
    virtual int GetCareerIDByIndex(int) { return 0; }

    // The spawner's persons: the id after previous (0 starts), 0 at the end.
    virtual short GetNextTavID(short previous);
    virtual short GetNextSpawnedTavID(short previous) { return GetNextTavID(previous); }
    virtual bool IsPersistent(short) { return false; }
    virtual void UnassignTav(short, bool) {}
    virtual void DespawnTav(short id, bool flag);
    // A person that visits the lot rather than living there.
    virtual bool IsVisitor(cXObject*) { return false; }
};

TreeWalkServices& GetTreeWalkServices();
// Null restores the defaults.
void SetTreeWalkServices(TreeWalkServices* services);
