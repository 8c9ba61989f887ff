/*
 * Answers the object classes' questions about appearance records, person records, households and
 * the town. Appearance descriptions cross the catalogue interface as void pointers that stand for
 * ITavDescription, and the free functions turn them back only while the town's catalogue services
 * are installed. Questions about a record go to the Neighbor itself or on to its Family, and those
 * about the town go through GetNeighborhood on each call. A missing record, household or town
 * mostly gives null, 0 or false, so callers can ask before a town is loaded.
 */
#include "simulation/town/services/TownServices.h"

#include "simulation/base/common/KnownCast.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/NeighborServices.h"

// Wraps the selector's own row, by the same image and offset, in the type that names its gender
// and life stage columns. A null selector gives a default row, so callers must test the row for
// validity rather than the selector.
TavNPC GetServiceNPC(const ObjSelector* selector)
{
    return selector ? TavNPC(selector->mNpcRow.Image(), selector->mNpcRow.Offset()) : TavNPC();
}

// A void pointer keeps no type, so it must be made from the ITavDescription pointer: the other
// methods cast it back to exactly that type. Converting straight from TownTavDescription would
// break them if the two addresses ever differed.
void* TownCatalogServices::CreateTavDescription(int species)
{
    // Every description of the catalogue is handed around as the interface.
    return static_cast<ITavDescription*>(new TownTavDescription(species));
}

void TownCatalogServices::DestroyTavDescription(void* description)
{
    // Takes what CreateTavDescription or CopyTavDescription returned; deleting null does nothing.
    delete static_cast<ITavDescription*>(description);
}

void* TownCatalogServices::CopyTavDescription(const void* description)
{
    // The static cast only restores the interface; the dynamic cast then finds out whether the
    // record is the town's own class, the only one copied here. Null or another class gives null.
    const auto* record = dynamic_cast<const TownTavDescription*>(static_cast<const ITavDescription*>(description));
    return record ? static_cast<ITavDescription*>(new TownTavDescription(*record)) : nullptr;
}

// Writes or reads one description in place, so the caller must have made it first. A false answer
// comes only from reading.
bool TownCatalogServices::StreamTavDescription(void* description, ReconBuffer* buffer, int version)
{
    auto* record = static_cast<ITavDescription*>(description);
    if (!buffer->IsReading())
    {
        record->DoStream(buffer, version, true);
        return true;
    }
    // The identifier stands ahead of the record's data and is consumed here, before the record is
    // touched. A foreign identifier or a failed buffer therefore leaves the description as it was.
    if (TownTavDescription::StreamReadUniqueIdentifier(buffer, version) != ITavDescription::kUniqueIdentifier ||
        buffer->Failed())
        return false;
    // The last argument is false because the identifier has already been read; the writing branch
    // passes true. A failure from here on may leave the record partly filled.
    record->DoStream(buffer, version, false);
    return !buffer->Failed();
}

int TownCatalogServices::GetTavDescriptionThumbnailId(const void* description)
{
    // Only the town's own class has mThumbnailId, so null and other classes answer -1.
    const auto* record = dynamic_cast<const TownTavDescription*>(static_cast<const ITavDescription*>(description));
    return record ? record->mThumbnailId : -1;
}

void TownCatalogServices::GetTavDescriptionNames(const void* description, std::u16string* first, std::u16string* last)
{
    // The interface is enough for the names, so no test of the class is needed. Both strings are
    // overwritten even for null, which leaves no old name behind in the caller's variables.
    const auto* record = static_cast<const ITavDescription*>(description);
    *first = record ? TavFirstName(*record) : std::u16string();
    *last = record ? TavLastName(*record) : std::u16string();
}

ITavDescription* GetSelectorTavDescription(const ObjSelector* selector)
{
    // A description made by other catalogue services is no appearance
    // record: reading it as one would read foreign memory.
    if (!selector || !KnownIs<TownCatalogServices>(&GetCatalogServices()))
        return nullptr;
    return static_cast<ITavDescription*>(selector->mpTavDescription);
}

ITavDescription* CreateTavDescription(int species)
{
    CatalogServices& catalog = GetCatalogServices();
    // Another catalogue's void pointer need not stand for an ITavDescription, so the services are
    // checked before anything is made; otherwise the cast below would be meaningless.
    if (!KnownIs<TownCatalogServices>(&catalog))
        return nullptr;
    return static_cast<ITavDescription*>(catalog.CreateTavDescription(species));
}

ITavDescription* CopyTavDescription(const ITavDescription* description)
{
    CatalogServices& catalog = GetCatalogServices();
    // Checked for the same reason as in CreateTavDescription. A null description also gives null,
    // without asking the catalogue.
    if (!description || !dynamic_cast<TownCatalogServices*>(&catalog))
        return nullptr;
    return static_cast<ITavDescription*>(catalog.CopyTavDescription(description));
}

short* TownObjectServices::GetRecordPersonData(Neighbor* record)
{
    // Hands out the record's array itself, so writes through it do not pass the index check of
    // SetRecordPersonData.
    return record ? record->GetNeighborPersonDataArray() : nullptr;
}

bool TownObjectServices::SetRecordPersonData(Neighbor* record, int index, short value)
{
    // Valid indexes run from 0 to kPersonDataCount - 1. Anything else is refused before the record
    // is changed, and the caller learns it from the false result.
    if (!record || index < 0 || index >= Neighbor::kPersonDataCount)
        return false;
    record->SetNeighborPersonData(index, value);
    return true;
}

int TownObjectServices::TranslateRecordPersonDataIndex(int oldIndex)
{
    return Neighbor::TranslasteToNewNeighborPersonDataIndex(oldIndex, true);
}

ObjSelector* TownObjectServices::GetRecordSelector(Neighbor* record)
{
    return record ? record->GetSelector() : nullptr;
}

int TownObjectServices::GetRecordServiceType(Neighbor* record)
{
    return record ? record->GetServiceNPCType() : 0;
}

void TownObjectServices::SetRecordPerson(Neighbor* record, cXObject* person)
{
    if (record)
        record->SetPerson(person);
}

InventoryItems* TownObjectServices::CreateInventory(cXObject*)
{
    // The object is not consulted. The caller holds the new inventory and gives it back through
    // DestroyInventory.
    return new InventoryItems;
}

void TownObjectServices::DestroyInventory(InventoryItems* inventory)
{
    delete inventory;
}

void TownObjectServices::ReconInventory(InventoryItems* inventory, ReconBuffer* buffer, int version)
{
    // With either pointer null nothing is streamed, so the buffer does not advance.
    if (inventory && buffer)
        inventory->DoStream(buffer, version);
}

// Goes from the record to its household and returns the address of the statistic, not a copy, so a
// write changes it for the whole household. No record, no household or an index that GetStatRef
// refuses gives null.
short* TownObjectServices::GetHouseholdStatRef(Neighbor* record, int index)
{
    Family* family = record ? record->GetFamily() : nullptr;
    const short* cell = nullptr;
    if (!family || !family->GetStatRef(index, &cell))
        return nullptr;
    // The household owns the statistic; behaviour trees may write it.
    return const_cast<short*>(cell);
}

Simulation::Careers::CareerManager* TownObjectServices::GetRecordCareerManager(Neighbor* record)
{
    return record ? dynamic_cast<Simulation::Careers::CareerManager*>(record->GetCareerManager()) : nullptr;
}

Simulation::Opportunities::OpportunityManager* TownObjectServices::GetRecordOpportunityManager(Neighbor* record)
{
    return record ? dynamic_cast<Simulation::Opportunities::OpportunityManager*>(record->GetOpportunityManager())
                  : nullptr;
}

Simulation::LifetimeRewardManager* TownObjectServices::GetRecordLifetimeRewardManager(Neighbor* record)
{
    return record ? dynamic_cast<Simulation::LifetimeRewardManager*>(record->GetLifetimeRewardManager()) : nullptr;
}

Neighbor* TownObjectServices::GetRecordByPersonID(short id)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->FindNeighborByID(id) : nullptr;
}

bool TownObjectServices::GetRecordFunds(Neighbor* record, int* funds)
{
    Family* family = record ? record->GetFamily() : nullptr;
    // On false, funds is left untouched, so the caller must not read it without checking the
    // result.
    if (!family)
        return false;
    *funds = family->GetFunds();
    return true;
}

void TownObjectServices::SetRecordFunds(Neighbor* record, int funds)
{
    // Funds belong to the household, so a record without one drops the amount silently.
    if (Family* family = record ? record->GetFamily() : nullptr)
        family->SetFunds(funds, record);
}

int TownObjectServices::CountRelationshipsOfType(Neighbor* record, int type)
{
    return record ? GetNeighborServices().CountRelationshipsOfType(record, type, false) : 0;
}

bool TownPlacementServices::CheckForOwnedObject(FamilyImpl* family, short objectId)
{
    // No household owns nothing, so a null family answers false.
    return family && family->CheckForOwnedObject(objectId);
}

void InstallTownServices(TownCatalogServices* catalog, TownObjectServices* objects)
{
    // Until the town's catalogue is set here, GetSelectorTavDescription, CreateTavDescription and
    // CopyTavDescription answer null.
    SetCatalogServices(catalog);
    SetObjectTownServices(objects);
}

// Answers by value only: cell is cleared first and stays null, so callers cannot write through it.
// Without a town the value is 0.
short TownObjectServices::GetNeighborData(short id, int kind, short** cell)
{
    *cell = nullptr;
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetNeighborData(id, static_cast<short>(kind), nullptr) : 0;
}

short* TownObjectServices::GetNeighborhoodVarRef(int index)
{
    Neighborhood* town = GetNeighborhood();
    // Variables are numbered from 1, so index 0 is refused just as kVarCount and above are.
    return town && index >= 1 && index < Neighborhood::kVarCount ? town->GetNeighborhoodVarRef(index) : nullptr;
}

int TownObjectServices::GetCurrentHouseLotID()
{
    Neighborhood* town = GetNeighborhood();
    // 0 stands for no town here, so it must not be taken as proof that a lot is loaded.
    return town ? town->GetCurrentHouse() : 0;
}

void TownObjectServices::ResetDatasetFlagsForLot(int lot)
{
    if (Neighborhood* town = GetNeighborhood())
        town->ResetFlagsForLot(lot);
}

void TownObjectServices::FlagDatasetForLot(unsigned int datasetId, int lot, bool set)
{
    if (Neighborhood* town = GetNeighborhood())
        town->FlagDatasetForLot(datasetId, lot, set);
}
