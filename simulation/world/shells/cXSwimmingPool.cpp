/*
 * Keeps a lot's pool pointer in step with the pool standing on it. Only the lead part registers,
 * so the lot refers to one object however many tiles the pool covers. CanPlace refuses a lot that
 * belongs to another pool, Place and loading set the pointer, and Pickup and the destructor clear
 * it.
 */
#include "simulation/world/shells/cXSwimmingPool.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/shells/cXShell.h"

cXSwimmingPool::cXSwimmingPool(ObjSelector* selector, cXMTObject* lead) : cXMTObject(selector, lead) {}

cXSwimmingPool::~cXSwimmingPool()
{
    // A pool destroyed while still bound to its lot would leave the lot
    // pointing at freed memory.
    if (const LotsLayout* layout = GetTownLayout())
        for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
            if (LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i));
                lot->GetSwimmingPool() == this)
                lot->SetSwimmingPool(nullptr);
}

cXObject* cXSwimmingPool::Construct(ObjSelector* selector, cXMTObject* lead)
{
    return new cXSwimmingPool(selector, lead);
}

void cXSwimmingPool::InstallSwimmingPoolClass()
{
    SetObjectConstructor(ObjectClass::kSwimmingPool, &cXSwimmingPool::Construct);
}

void cXSwimmingPool::UninstallSwimmingPoolClass()
{
    SetObjectConstructor(ObjectClass::kSwimmingPool, nullptr);
}

LogicalLot* cXSwimmingPool::GetLogicalLot(const FTilePt& location)
{
    return GetLogicalLotAt(location);
}

void cXSwimmingPool::SetupPoolToLot()
{
    if (!IsLeadObject())
        return;
    if (LogicalLot* lot = GetLogicalLot(GetLocation()))
        lot->SetSwimmingPool(this);
}

bool cXSwimmingPool::CanPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    LogicalLot* lot = GetLogicalLot(loc);
    if (!lot)
        return false;
    // Compared with the lead, since that is what the lot stores: each part of a pool already
    // registered here may be placed on its own lot again.
    if (lot->GetSwimmingPool() && lot->GetSwimmingPool() != GetLeadObject())
        return false;
    return cXMTObject::CanPlace(loc, level, container, slot);
}

bool cXSwimmingPool::Place(const FTilePt& loc, int level, cXObject* container, int slot)
{
    const bool placed = cXMTObject::Place(loc, level, container, slot);
    // A lot that already has a pool keeps it; SetupPoolToLot, used after loading, overwrites the
    // pointer without this check.
    if (IsLeadObject())
        if (LogicalLot* lot = GetLogicalLot(loc); lot && !lot->GetSwimmingPool())
            lot->SetSwimmingPool(this);
    return placed;
}

bool cXSwimmingPool::Pickup()
{
    // The lot is looked up before the base class picks the pool up, while GetLocation() still
    // gives the place it is leaving. The comparison with this leaves another pool's registration
    // alone.
    if (IsLeadObject())
        if (LogicalLot* lot = GetLogicalLot(GetLocation()); lot && lot->GetSwimmingPool() == this)
            lot->SetSwimmingPool(nullptr);
    return cXMTObject::Pickup();
}

void cXSwimmingPool::ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes)
{
    // The base class reads first, as SetupPoolToLot depends on the location and the lead part.
    cXMTObject::ReconStream(buffer, version, adoptStoredSizes);
    if (buffer && buffer->IsReading())
        SetupPoolToLot();
}
