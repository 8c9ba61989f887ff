/*
 * Keeps a table from feature name to unlocked state behind one shared instance. The constructor
 * registers the known features as locked, and UnlockFeature later turns them on.
 */
#include "simulation/town/neighborhood/UnlockManager.h"

UnlockManager* UnlockManager::GetInstance()
{
    static UnlockManager instance;
    return &instance;
}

UnlockManager* GetUnlockManager()
{
    return UnlockManager::GetInstance();
}

UnlockManager::UnlockManager()
{
    RegisterFeature(gUnlockMPGhost);
    RegisterFeature(gUnlockMPGhostNotified);
    RegisterFeature(gUnlockVovedOravi);
}

void UnlockManager::RegisterFeature(const char* name)
{
    // Assigning through the index also resets an existing entry, so registering again takes an
    // unlock back.
    if (name)
        mFeatures[name] = false;
}

bool UnlockManager::UnlockFeature(const char* name, bool add)
{
    if (!name)
        return false;
    auto found = mFeatures.find(name);
    if (found != mFeatures.end())
    {
        // Unlocking twice is harmless and answers true both times.
        found->second = true;
        return true;
    }
    if (!add)
        return false;
    mFeatures.emplace(name, true);
    return true;
}

bool UnlockManager::IsFeatureUnlocked(const char* name) const
{
    if (!name)
        return false;
    auto found = mFeatures.find(name);
    return found != mFeatures.end() && found->second;
}
