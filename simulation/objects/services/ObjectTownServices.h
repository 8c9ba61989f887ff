// What the simulated objects need of the town above them: the inventory an
// object carries, and the person records that operands read and the registry
// makes live persons from. The town installs its implementation at start-up;
// until then objects carry none and no record answers.
#pragma once

#include <vector>

class InventoryItems;
class Neighbor;
class ReconBuffer;
class ObjSelector;
class cXObject;
namespace Simulation
{
class LifetimeRewardManager;
namespace Careers
{
class CareerManager;
}
namespace Opportunities
{
class OpportunityManager;
}
} // namespace Simulation
class StackElem;
struct XPrimParam;

class ObjectTownServices
{
public:
    virtual ~ObjectTownServices();
    // A new empty inventory for the object, owned by the object; null when
    // the town brings none.
    virtual InventoryItems* CreateInventory(cXObject*) { return nullptr; }
    virtual void DestroyInventory(InventoryItems*) {}
    // The object record streams the object's inventory through this, at the
    // record's version.
    virtual void ReconInventory(InventoryItems*, ReconBuffer*, int) {}
    // The object record streams the object's relationship matrix through
    // this; the social subsystem that keeps the matrices brings its record,
    // and until then the matrix takes no bytes.
    virtual void ReconRelMatrix(cXObject*, ReconBuffer*, int) {}
    // The loaded house's lot, and the town's table of which object datasets
    // stand on which lot, which the registry refreshes whenever it saves.
    virtual int GetCurrentHouseLotID() { return 0; }
    virtual void ResetDatasetFlagsForLot(int) {}
    virtual void FlagDatasetForLot(unsigned int, int, bool) {}

    // A record's 109 person-data values; null without a record.
    virtual short* GetRecordPersonData(Neighbor*) { return nullptr; }
    // Stores one value with what depends on it (the age re-derives the life
    // stage); false for no record or an index outside 0..108.
    virtual bool SetRecordPersonData(Neighbor*, int, short) { return false; }
    // An index of the older 80-entry layout to the record's; -1 invalid.
    virtual int TranslateRecordPersonDataIndex(int) { return -1; }
    virtual ObjSelector* GetRecordSelector(Neighbor*) { return nullptr; }
    // 0 for a person without a service role.
    virtual int GetRecordServiceType(Neighbor*) { return 0; }
    // The live person made from the record, or null when it goes.
    virtual void SetRecordPerson(Neighbor*, cXObject*) {}
    // The record of a person id (the id objects know persons by); null when
    // no record has it.
    virtual Neighbor* GetRecordByPersonID(short) { return nullptr; }
    // The neighbourhood's data of a person id and index, with the cell when
    // it has one; 0 without.
    virtual short GetNeighborData(short, int, short** cell)
    {
        *cell = nullptr;
        return 0;
    }
    // Neighbourhood variable 1 to 35; null outside.
    virtual short* GetNeighborhoodVarRef(int) { return nullptr; }
    // A statistic of the record's household; null when the household keeps
    // none of that index.
    virtual short* GetHouseholdStatRef(Neighbor*, int) { return nullptr; }
    // Every person record of the town.
    virtual void GetAllRecords(std::vector<Neighbor*>&) {}
    // The funds of the record's household; false when the record has no
    // household. Setting them goes through the household's own bookkeeping.
    virtual bool GetRecordFunds(Neighbor*, int*) { return false; }
    virtual void SetRecordFunds(Neighbor*, int) {}
    // How many relationships of a type (1 to 9) the record holds.
    virtual int CountRelationshipsOfType(Neighbor*, int) { return 0; }
    // Keeps what a live person about to be deleted carries in its record.
    virtual void SavePersistentData(cXObject*) {}
    // The record's career, opportunity and lifetime-reward managers; null
    // without a record or manager.
    virtual Simulation::Careers::CareerManager* GetRecordCareerManager(Neighbor*) { return nullptr; }
    virtual Simulation::Opportunities::OpportunityManager* GetRecordOpportunityManager(Neighbor*) { return nullptr; }
    virtual Simulation::LifetimeRewardManager* GetRecordLifetimeRewardManager(Neighbor*) { return nullptr; }
    // The primitives whose work lies in the town's inventories, recipes and
    // households. Without a town they answer false.
    virtual int TryInventory(cXObject& object, StackElem* frame, XPrimParam* params);
    virtual int TryFoodCooking(cXObject& object, StackElem* frame, XPrimParam* params);
    virtual int TryOwnership(cXObject& object, StackElem* frame, XPrimParam* params);
};

ObjectTownServices& GetObjectTownServices();
// Null restores the default, which brings nothing.
void SetObjectTownServices(ObjectTownServices* services);
