/*
 * Answers the tree primitives' queries by forwarding them to the lot layout, the neighborhood and
 * the person records. Lot queries go through one layout choice, while household and inventory
 * queries start from a person's neighbor record. A missing link in such a chain yields a neutral
 * answer such as null or 0, so callers must be ready for those.
 */
#include "simulation/world/primitives/WorldTreeWalk.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"

namespace
{

// Null for a null object, a non-person, or a person without a record or family; the house and
// family number queries turn that into 0.
Family* HouseholdOf(cXObject* person)
{
    Neighbor* record = person && person->IsPersonObject() ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

} // namespace

// Chosen anew on every call, so a change of town layout takes effect at once.
LotsLayout& WorldTreeWalk::Layout()
{
    LotsLayout* town = GetTownLayout();
    return town ? *town : GetLotsLayout();
}

LogicalLot* WorldTreeWalk::GetLotAt(const EVec3& position)
{
    LotsLayout& layout = Layout();
    AbstractLot* lot = layout.GetLotAt(position);
    // The root of the lot tree is not a playable lot, so a position that finds only the root gives
    // null.
    return lot && !lot->IsRoot() ? layout.GetLogicalLotFromID(lot->GetLogicalLotID()) : nullptr;
}

LogicalLot* WorldTreeWalk::GetLogicalLotFromID(int id)
{
    return Layout().GetLogicalLotFromID(id);
}

bool WorldTreeWalk::IsValidLot(int id)
{
    return Layout().IsValidLot(id);
}

void WorldTreeWalk::GetObjects(LogicalLot* lot, std::vector<const ObjectList*>& out)
{
    // Without a lot, out is left as it was and not cleared.
    if (lot)
        lot->GetObjects(out);
}

bool WorldTreeWalk::IsObjectReachable(LogicalLot* lot, cXObject* person, cXObject* object)
{
    // No lot counts as reachable: the lot can only rule an object out.
    return !lot || lot->IsObjectReachable(person, object);
}

void WorldTreeWalk::FindWaypointsOutsideScreen(std::vector<EVec3>& out)
{
    Layout().GetRoot()->FindWaypointsOutsideScreen(out);
}

int WorldTreeWalk::GetHouseNumber(cXObject* person)
{
    Family* family = HouseholdOf(person);
    return family ? family->GetHouseNumber() : 0;
}

int WorldTreeWalk::GetFamilyNumber(cXObject* person)
{
    Family* family = HouseholdOf(person);
    return family ? family->GetFamilyNumber() : 0;
}

short WorldTreeWalk::GetNextNeighborID(short id)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetNextNeighborID(id) : 0;
}

cXObject* WorldTreeWalk::GetNeighborPerson(short id)
{
    Neighborhood* town = GetNeighborhood();
    Neighbor* record = town ? town->FindNeighborByID(id) : nullptr;
    return record ? record->GetPerson() : nullptr;
}

ObjSelector* WorldTreeWalk::GetNeighborSelector(short id)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetNeighborSelector(id) : nullptr;
}

int WorldTreeWalk::GetNumNeighborHouses()
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetNumNeighborHouses() : 0;
}

int WorldTreeWalk::GetNeighborHouseByIndex(int index)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetNeighborHouseByIndex(index) : 0;
}

// Selection 0 is the person's own inventory, 2 the family's fridge and 3 or more its crafting
// inventory; 1, like any negative value, takes the family inventory through the record. The lookup
// is set on every path and tells the null results apart.
InventoryItems* WorldTreeWalk::GetInventory(cXObject* holder, int selection, InventoryLookup& lookup)
{
    Neighbor* record = holder && holder->IsPersonObject() ? holder->GetNeighbor() : nullptr;
    InventoryItems* items = nullptr;
    if (selection >= 2)
    {
        // A missing record is reported as kNoHousehold here, but as kNoRecord for selections below
        // 2. For example, a non-person holder with selection 2 gives kNoHousehold.
        Family* family = record ? record->GetFamily() : nullptr;
        if (!family)
        {
            lookup = InventoryLookup::kNoHousehold;
            return nullptr;
        }
        items = selection == 2 ? family->GetFridgeInventory() : family->GetCraftingInventory();
    }
    else
    {
        if (!record)
        {
            lookup = InventoryLookup::kNoRecord;
            return nullptr;
        }
        items = selection == 0 ? &record->GetInventory() : record->GetFamilyInventory();
    }
    lookup = items ? InventoryLookup::kFound : InventoryLookup::kNoInventory;
    return items;
}

int WorldTreeWalk::GetObjectItemIndex(InventoryItems* items, unsigned int guid, int start)
{
    // Without an inventory the answer is 65535 as an int, not -1, so a test for a negative index
    // would miss it.
    return items ? items->GetObjectItemIndex(static_cast<int>(guid), start) : 0xFFFF;
}

void InstallWorldTreeWalk()
{
    // Static, so the installed pointer stays valid after this returns, and a repeated call
    // installs the same object.
    static WorldTreeWalk walk;
    SetTreeWalkServices(&walk);
}
