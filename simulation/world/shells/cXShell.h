// A prefabricated house body placed whole on a lot: it becomes the lot's
// shell, gives the lot's tile grid its storey heights and picks between a
// detailed and a simple model. Its value is ten times its base value.
#pragma once

#include "simulation/objects/object/cXObject.h"

#include <vector>

class cXMTObject;
class LogicalLot;

class cXShell : public cXObject
{
public:
    explicit cXShell(ObjSelector* selector);
    ~cXShell() override;
    cXShell(const cXShell&) = delete;
    cXShell& operator=(const cXShell&) = delete;

    // The registry builds shell kinds through this once installed.
    static cXObject* Construct(ObjSelector* selector, cXMTObject* lead);
    static void InstallShellClass();
    static void UninstallShellClass();

    ITavInstance* AllocInstance(int levelOfDetail) override;
    void SetInstance(ITavInstance* instance) override;
    bool UserPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    int GetCurrentValue() override;
    void ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes) override;
    bool IsShell() const override { return true; }

    // More than one model: a detailed and a simple one.
    bool HaveLOD() const;
    bool IsHighLOD() const { return mLevelOfDetail == 1; }
    // The lot under the shell takes it and its storey heights.
    void SetupShellToLot();
    const std::vector<float>& GetLevelHeights() const { return mLevelHeights; }
    // The data set the last AllocInstance asked for.
    const std::string& GetModelName() const { return mModelName; }

private:
    std::vector<float> mLevelHeights;
    int mLevelOfDetail = 0;
    std::string mModelName;
};

// The lot of the current house's layout at a lot-grid location, or null.
LogicalLot* GetLogicalLotAt(const FTilePt& location);
