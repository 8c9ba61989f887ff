/*
 * Resolves a wall style to its catalogue record through one replaceable global catalogue, falling
 * back to a built-in default that knows style 1 alone.
 */
#include "interactors/tools/FenceCatalog.h"

#include "engine/resource/EResourceManager.h"

namespace InteractorModule
{

namespace
{
FenceCatalog gDefaultCatalog;
FenceCatalog* gCatalog = &gDefaultCatalog;
} // namespace

const FenceData& FenceCatalog::PlainWall()
{
    // Built on the first call and shared afterwards, so the reference stays valid between calls.
    static const FenceData plain{EResourceManager::CalcId("WALL_TOOL_ACTION_QUEUE"), 1,
                                 EResourceManager::CalcId("ui:inv_wall_catalog_name"), 1, -1};
    return plain;
}

const FenceData* FenceCatalog::GetFenceDataFromWallStyle(int style)
{
    return style == 1 ? &PlainWall() : nullptr;
}

FenceCatalog& GetFenceCatalog()
{
    return *gCatalog;
}

void SetFenceCatalog(FenceCatalog* catalog)
{
    gCatalog = catalog ? catalog : &gDefaultCatalog;
}

} // namespace InteractorModule
