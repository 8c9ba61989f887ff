// The town as the tree primitives walk it: the lots of the current house's
// layout (or the default layout) with their chunk lists of objects, the
// lot tree's off-screen waypoints, and the town's person records, houses,
// households and inventories. Careers and the spawner keep the defaults.
#pragma once

#include "simulation/objects/services/TreeWalkServices.h"

class LotsLayout;

class WorldTreeWalk : public TreeWalkServices
{
public:
    LogicalLot* GetLotAt(const EVec3& position) override;
    LogicalLot* GetLogicalLotFromID(int id) override;
    bool IsValidLot(int id) override;
    void GetObjects(LogicalLot* lot, std::vector<const ObjectList*>& out) override;
    bool IsObjectReachable(LogicalLot* lot, cXObject* person, cXObject* object) override;
    void FindWaypointsOutsideScreen(std::vector<EVec3>& out) override;

    int GetHouseNumber(cXObject* person) override;
    int GetFamilyNumber(cXObject* person) override;
    short GetNextNeighborID(short id) override;
    cXObject* GetNeighborPerson(short id) override;
    ObjSelector* GetNeighborSelector(short id) override;
    int GetNumNeighborHouses() override;
    int GetNeighborHouseByIndex(int index) override;
    InventoryItems* GetInventory(cXObject* holder, int selection, InventoryLookup& lookup) override;
    int GetObjectItemIndex(InventoryItems* items, unsigned int guid, int start) override;

private:
    static LotsLayout& Layout();
};

// Installs one WorldTreeWalk for the tree primitives.
void InstallWorldTreeWalk();
