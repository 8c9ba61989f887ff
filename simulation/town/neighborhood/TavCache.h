// Assembled person models kept past the display instance that built them,
// by the GUID of the person's kind. The town owns the one cache. Offers are
// declined, so in practice it stays empty and every lookup misses; callers
// handle both outcomes.
#pragma once

#include "foundation/thread/ESyncObject.h"

#include <vector>

class TavModelQLM6;

struct CachedTavData
{
    unsigned int guid = 0;
    // Owned by the cache while the entry holds it.
    TavModelQLM6* model = nullptr;

    void SetTavModel(TavModelQLM6* newModel) { model = newModel; }
};

class TavCache
{
public:
    TavCache() = default;
    TavCache(const TavCache&) = delete;
    TavCache& operator=(const TavCache&) = delete;
    ~TavCache();

    // The first entry of the GUID; null when none.
    CachedTavData* GetCachedTavFromGUID(unsigned int guid);
    TavModelQLM6* GetModelFromCacheByGUID(unsigned int guid);
    // Deletes every model held and forgets every entry.
    void ClearTavCache();
    // Deletes the first entry's model of the GUID and drops that entry.
    void ClearOneTavFromCache(unsigned int guid);
    // Declines: the caller keeps its model.
    bool OfferModel(unsigned int guid, TavModelQLM6* model);
    int GetNumEntries() const { return static_cast<int>(mEntries.size()); }

private:
    std::vector<CachedTavData> mEntries;
    EMutex mLock;
};
