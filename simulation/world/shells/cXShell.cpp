/*
 * Ties a shell object to the lot it stands on and chooses the data set for its model. The
 * constructor reads the storey heights, and SetupShellToLot later hands them to the lot's tiles
 * together with a plain pointer to the shell. Loading makes that link again from the restored
 * location, and the destructor removes it. AllocInstance records the chosen detail level and holds
 * one data set reference at a time.
 */
#include "simulation/world/shells/cXShell.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/VehicleServices.h"

LogicalLot* GetLogicalLotAt(const FTilePt& location)
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return nullptr;
    // Only the whole tile numbers take part in the lookup, so every position within a tile gives
    // the same lot.
    const EVec2 tile{static_cast<float>(location.X().Integer()), static_cast<float>(location.Y().Integer())};
    return layout->GetLogicalLotPtrFromPosition(tile);
}

cXShell::cXShell(ObjSelector* selector) : cXObject(selector)
{
    if (selector)
    {
        // A damaged list reads as none, like a missing one.
        if (const ObjDefinitionExtension extension = selector->GetDefinition().GetExtension())
            extension.GetLevelHeights(mLevelHeights, nullptr);
    }
    // GetLevelHeights therefore has at least one entry, a ground storey at 0, even without a
    // selector or a height list.
    if (mLevelHeights.empty())
        mLevelHeights.push_back(0.0f);
}

cXShell::~cXShell()
{
    // All lots are searched instead of the one at the current location, so the back pointer is
    // cleared wherever the shell was registered.
    if (const LotsLayout* layout = GetTownLayout())
        for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
            if (LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i)); lot->GetShell() == this)
                lot->SetShell(nullptr);
}

cXObject* cXShell::Construct(ObjSelector* selector, cXMTObject*)
{
    return new cXShell(selector);
}

void cXShell::InstallShellClass()
{
    SetObjectConstructor(ObjectClass::kShell, &cXShell::Construct);
}

void cXShell::UninstallShellClass()
{
    SetObjectConstructor(ObjectClass::kShell, nullptr);
}

bool cXShell::HaveLOD() const
{
    const ObjSelector* selector = GetSelector();
    if (!selector)
        return false;
    std::vector<ObjAnimDef> defs;
    const ObjDefinitionExtension extension = selector->GetDefinition().GetExtension();
    return extension && extension.GetAnimDefs(defs, nullptr) && defs.size() > 1;
}

ITavInstance* cXShell::AllocInstance(int levelOfDetail)
{
    // With two or more models the suffix runs opposite to the level: for a selector named "house",
    // level 1 loads "house_0" and level 0 loads "house_1". A shell with a single model uses "_0"
    // and counts as high detail whatever level was asked for.
    const char* suffix = "_0";
    if (!HaveLOD())
        mLevelOfDetail = 1;
    else if (levelOfDetail == 0)
    {
        suffix = "_1";
        mLevelOfDetail = 0;
    }
    else if (levelOfDetail == 1)
        mLevelOfDetail = 1;
    else
        suffix = "";
    const ObjSelector* selector = GetSelector();
    mModelName = (selector ? selector->mName : std::string()) + suffix;
    ObjectWorldServices& world = GetObjectWorldServices();
    // A second allocation would otherwise lose the first reference.
    if (mpDataset)
        world.DelRefDataset(mpDataset);
    mpDataset = world.AddRefDataset(mModelName.c_str());
    return world.AllocInstance(this, levelOfDetail);
}

void cXShell::SetInstance(ITavInstance* instance)
{
    // The base class takes the instance first; a null instance only reaches the base and is not
    // finalized.
    cXObject::SetInstance(instance);
    if (instance)
        GetVehicleServices().FinalizeShell(instance);
}

bool cXShell::UserPlace(const FTilePt& loc, int level, cXObject* container, int slot)
{
    VehicleServices& tutorials = GetVehicleServices();
    tutorials.SetTutorialPlayed(14);
    const bool placed = cXObject::UserPlace(loc, level, container, slot);
    if (!tutorials.IsTutorialPlayed(15))
    {
        tutorials.ShowTutorial("Tutorial_BuildAndBuyEmptyShell");
        tutorials.SetTutorialPlayed(15);
    }
    return placed;
}

int cXShell::GetCurrentValue()
{
    return 10 * cXObject::GetCurrentValue();
}

void cXShell::SetupShellToLot()
{
    LogicalLot* lot = GetLogicalLotAt(GetLocation());
    if (!lot)
        return;
    // The lot is linked even when it has no tile data set; only the heights are skipped then.
    lot->SetShell(this);
    if (const std::shared_ptr<TileDataSet>& tiles = lot->GetTileDataSet())
        tiles->SetLevelHeights(mLevelHeights);
}

void cXShell::ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes)
{
    // The base class has to read first, because SetupShellToLot finds the lot through
    // GetLocation(). Writing a save leaves the lot untouched.
    cXObject::ReconStream(buffer, version, adoptStoredSizes);
    if (buffer && buffer->IsReading())
        SetupShellToLot();
}
