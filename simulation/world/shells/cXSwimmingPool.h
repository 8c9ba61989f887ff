// A swimming pool: a multi-tile object of which a lot holds at most one. Its
// lead part registers itself as the lot's pool when placed or loaded, and
// lets go of the lot when picked up.
#pragma once

#include "simulation/objects/placement/cXMTObject.h"

class LogicalLot;

class cXSwimmingPool : public cXMTObject
{
public:
    cXSwimmingPool(ObjSelector* selector, cXMTObject* lead);
    ~cXSwimmingPool() override;
    cXSwimmingPool(const cXSwimmingPool&) = delete;
    cXSwimmingPool& operator=(const cXSwimmingPool&) = delete;

    // The registry builds pool kinds through this once installed.
    static cXObject* Construct(ObjSelector* selector, cXMTObject* lead);
    static void InstallSwimmingPoolClass();
    static void UninstallSwimmingPoolClass();

    bool Pickup() override;
    bool CanPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool Place(const FTilePt& loc, int level, cXObject* container, int slot) override;
    void ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes) override;
    bool IsSwimmingPool() const override { return true; }

    static LogicalLot* GetLogicalLot(const FTilePt& location);
    void SetupPoolToLot();
    ITavInstance* GetSwimmingPoolInstance() { return GetITavInstance(); }
};
