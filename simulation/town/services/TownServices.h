// The town's side of the interfaces the object classes declare: appearance
// records for the catalogue's user-made persons, and the person records
// that objects, operands and the registry reach through the town interface.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "simulation/objects/services/CatalogServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/PlacementServices.h"

class ITavDescription;
class ObjSelector;

// A service person's record of the "Tav::NPC" table: the key of its
// localised name (the kind's first name), then its gender (0 male) and its
// life stage.
struct TavNPC : ERQRow
{
    using ERQRow::ERQRow;
    int GetGender() const { return I32(4); }
    int GetLifeStage() const { return I32(8); }
};

// The service-person record of a kind; invalid for other kinds.
TavNPC GetServiceNPC(const ObjSelector* selector);

// The catalogue's descriptions of user-made persons are appearance records.
class TownCatalogServices : public CatalogServices
{
public:
    void* CreateTavDescription(int species) override;
    void DestroyTavDescription(void* description) override;
    void* CopyTavDescription(const void* description) override;
    bool StreamTavDescription(void* description, ReconBuffer* buffer, int version) override;
    int GetTavDescriptionThumbnailId(const void* description) override;
    void GetTavDescriptionNames(const void* description, std::u16string* first, std::u16string* last) override;
};

// The appearance record of a kind; null when it has none, or while the
// catalogue's descriptions are not the town's.
ITavDescription* GetSelectorTavDescription(const ObjSelector* selector);
// A new record of `species`, or a copy of `description`, made by the
// catalogue's services; null while they are not the town's (or make none).
// The caller owns it and may delete it.
ITavDescription* CreateTavDescription(int species);
ITavDescription* CopyTavDescription(const ITavDescription* description);

class TownObjectServices : public ObjectTownServices
{
public:
    short* GetRecordPersonData(Neighbor* record) override;
    bool SetRecordPersonData(Neighbor* record, int index, short value) override;
    int TranslateRecordPersonDataIndex(int oldIndex) override;
    ObjSelector* GetRecordSelector(Neighbor* record) override;
    int GetRecordServiceType(Neighbor* record) override;
    void SetRecordPerson(Neighbor* record, cXObject* person) override;
    // Every object carries an empty inventory of the default maximum.
    InventoryItems* CreateInventory(cXObject* object) override;
    void DestroyInventory(InventoryItems* inventory) override;
    void ReconInventory(InventoryItems* inventory, ReconBuffer* buffer, int version) override;
    // Through the town of the game, when there is one.
    short GetNeighborData(short id, int kind, short** cell) override;
    short* GetNeighborhoodVarRef(int index) override;
    int GetCurrentHouseLotID() override;
    void ResetDatasetFlagsForLot(int lot) override;
    void FlagDatasetForLot(unsigned int datasetId, int lot, bool set) override;
    // The statistics of the record's household: the player's keeps 25.
    short* GetHouseholdStatRef(Neighbor* record, int index) override;
    // Through the town of the game, when there is one.
    Neighbor* GetRecordByPersonID(short id) override;
    bool GetRecordFunds(Neighbor* record, int* funds) override;
    void SetRecordFunds(Neighbor* record, int funds) override;
    int CountRelationshipsOfType(Neighbor* record, int type) override;
    // The managers the record holds, when they are of the kinds asked.
    Simulation::Careers::CareerManager* GetRecordCareerManager(Neighbor* record) override;
    Simulation::Opportunities::OpportunityManager* GetRecordOpportunityManager(Neighbor* record) override;
    Simulation::LifetimeRewardManager* GetRecordLifetimeRewardManager(Neighbor* record) override;
    // The inventory, cooking and ownership primitives (HouseholdPrimitives.cpp).
    int TryInventory(cXObject& object, StackElem* frame, XPrimParam* params) override;
    int TryFoodCooking(cXObject& object, StackElem* frame, XPrimParam* params) override;
    int TryOwnership(cXObject& object, StackElem* frame, XPrimParam* params) override;
};

// The households' side of the placement tests: whether the selected
// household owns a car. The game derives its placement services from this.
class TownPlacementServices : public PlacementServices
{
public:
    bool CheckForOwnedObject(FamilyImpl* family, short objectId) override;
};

// Installs the town's catalogue and object services; null arguments restore
// the defaults that bring nothing.
void InstallTownServices(TownCatalogServices* catalog, TownObjectServices* objects);
