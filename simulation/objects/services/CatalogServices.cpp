/*
 * Supplies catalogue defaults that need no other subsystem: loading only sets flags, and a
 * description is a heap token holding its species. Tokens come from the create or copy call and
 * must go back to the destroy call of the same services. The installed services are one
 * process-wide pointer, not owned here.
 */
#include "simulation/objects/services/CatalogServices.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"

CatalogServices::~CatalogServices() = default;

void CatalogServices::LoadSelectorData(ObjSelector* selector, bool)
{
    selector->mLoaded = true;
    selector->mPreloadState = 1;
}

void CatalogServices::UnloadSelectorData(ObjSelector* selector)
{
    selector->mLoaded = false;
    selector->mPreloadState = 0;
}

unsigned int CatalogServices::MakeNewGUID(bool (*inUse)(unsigned int, void*), void* context)
{
    // Counted down from the top, where the database's own GUIDs are rare.
    static unsigned int next = 0xFFFFFFF0u;
    // The counter is shared by all instances and moves past each GUID returned. If 0xFFFFFFF0 is
    // in use, the call returns 0xFFFFFFEF and the next one starts at 0xFFFFFFEE. Zero is skipped.
    while (next == 0 || inUse(next, context))
        --next;
    return next--;
}

namespace
{
// A description stands for itself until the appearance subsystem brings
// real ones.
struct Token
{
    int species;
};

CatalogServices s_defaultCatalog;
CatalogServices* s_catalog = &s_defaultCatalog;
} // namespace

void* CatalogServices::CreateTavDescription(int species)
{
    return new Token{species};
}

void CatalogServices::DestroyTavDescription(void* description)
{
    delete static_cast<Token*>(description);
}

void* CatalogServices::CopyTavDescription(const void* description)
{
    return description ? new Token(*static_cast<const Token*>(description)) : nullptr;
}

bool CatalogServices::StreamTavDescription(void*, ReconBuffer* buffer, int)
{
    // Preset so that a write stores the identifier; a read overwrites it, and the check below then
    // judges what came in.
    unsigned short identifier = kTavDescriptionID;
    buffer->Recon16(&identifier);
    return !buffer->Failed() && identifier == kTavDescriptionID;
}

CatalogServices& GetCatalogServices()
{
    return *s_catalog;
}

void SetCatalogServices(CatalogServices* services)
{
    s_catalog = services ? services : &s_defaultCatalog;
}
