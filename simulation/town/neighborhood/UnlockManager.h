// The gameplay features the player has unlocked through play. They outlive
// any one save: the options file beside the saves keeps them and restores
// them at start (SharedOptionsManager).
#pragma once

#include <map>
#include <string>

class UnlockManager
{
public:
    using FeatureMap = std::map<std::string, bool>;
    using const_iterator = FeatureMap::const_iterator;

    // The options file's section that lists every feature.
    static constexpr const char* gSectionName = "Unlocks";
    static constexpr const char* gUnlockMPGhost = "MPGhost";
    static constexpr const char* gUnlockMPGhostNotified = "MPGhostNotified";
    static constexpr const char* gUnlockVovedOravi = "VovedOravi";

    // The game's instance, made on first use and kept to the program's end.
    static UnlockManager* GetInstance();

    // The three features of the game, each locked.
    UnlockManager();
    UnlockManager(const UnlockManager&) = delete;
    UnlockManager& operator=(const UnlockManager&) = delete;

    // Adds the feature locked, or locks it again when it is there.
    void RegisterFeature(const char* name);
    // Unlocks a registered feature. A name not registered is added unlocked
    // when `add` is set; otherwise nothing changes and the answer is false.
    bool UnlockFeature(const char* name, bool add);
    // False for a name not registered.
    bool IsFeatureUnlocked(const char* name) const;

    const_iterator begin() const { return mFeatures.begin(); }
    const_iterator end() const { return mFeatures.end(); }

private:
    FeatureMap mFeatures;
};

UnlockManager* GetUnlockManager();
