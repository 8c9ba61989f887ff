/*
 * Finds, deletes and forgets person models kept in a list that is searched front to back by GUID.
 * Both clearing methods hold the mutex while they hand models to the neighborhood services for
 * deletion. A lookup returns a pointer into the list itself, so it must not be kept across a
 * clear.
 */
#include "simulation/town/neighborhood/TavCache.h"

#include "simulation/town/services/NeighborhoodServices.h"

TavCache::~TavCache()
{
    ClearTavCache();
}

CachedTavData* TavCache::GetCachedTavFromGUID(unsigned int guid)
{
    for (CachedTavData& entry : mEntries)
        if (entry.guid == guid)
            return &entry;
    return nullptr;
}

TavModelQLM6* TavCache::GetModelFromCacheByGUID(unsigned int guid)
{
    CachedTavData* entry = GetCachedTavFromGUID(guid);
    return entry ? entry->model : nullptr;
}

void TavCache::ClearTavCache()
{
    EAutoMutex hold(mLock);
    for (CachedTavData& entry : mEntries)
    {
        TavModelQLM6* model = entry.model;
        // The entry lets go of its model first, so it does not point at a deleted one during the
        // service call.
        entry.SetTavModel(nullptr);
        if (model)
            GetNeighborhoodServices().DeleteTavModel(model);
    }
    mEntries.clear();
}

void TavCache::ClearOneTavFromCache(unsigned int guid)
{
    EAutoMutex hold(mLock);
    for (auto at = mEntries.begin(); at != mEntries.end(); ++at)
    {
        if (at->guid != guid)
            continue;
        TavModelQLM6* model = at->model;
        at->SetTavModel(nullptr);
        if (model)
            GetNeighborhoodServices().DeleteTavModel(model);
        mEntries.erase(at);
        // Erasing invalidates the iterator, so the walk has to end here.
        return;
    }
}

bool TavCache::OfferModel(unsigned int, TavModelQLM6*)
{
    return false;
}
