// Every relationship of the town, indexed from both sides by the persons'
// GUIDs, made on demand, dropped with a person's record, repaired for
// families after a load, and saved inside the simulator's record.
#pragma once

#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipHooks.h"
#include "simulation/social/relationships/RelationshipQuickData.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

class Family;
class Neighbor;
class ReconBuffer;
class EQTableSet;

namespace Simulation::Socializing
{

class CommodityDefQuickData;

// One person's relationships by the other's GUID; not the owner.
class TavRelationships
{
public:
    using Map = std::map<int, Relationship*>;
    void Insert(int guid, Relationship* relationship) { mMap[guid] = relationship; }
    void Erase(int guid) { mMap.erase(guid); }
    Relationship* Find(int guid) const;
    const Map& GetMap() const { return mMap; }
    size_t Size() const { return mMap.size(); }

private:
    Map mMap;
};

class RelationshipManager
{
public:
    static constexpr const char* smLTRChangeTNSTreeName = "TNS Relationship Change";
    // The first save version with the same-sex setting at the end.
    static constexpr int kVersionSameSexLevel = 171;
    // The first with what each knows of the other.
    static constexpr int kVersionLearnedInfo = 160;

    // The tables come from the objects database; the commodity definitions
    // from the social tables (none: no commodity progress).
    RelationshipManager(const EQTableSet* tables, const CommodityDefQuickData* commodities,
                        RelationshipHooks* hooks = nullptr);
    ~RelationshipManager();
    RelationshipManager(const RelationshipManager&) = delete;
    RelationshipManager& operator=(const RelationshipManager&) = delete;

    Relationship* GetRelationship(Neighbor* a, Neighbor* b, bool create);
    Relationship* GetRelationship(int guidA, int guidB, bool create);
    Relationship* CreateNewRelationship(Neighbor* a, Neighbor* b);
    TavRelationships* CreateTavRelationships(const Neighbor* tav);
    TavRelationships* GetTavRelationships(const Neighbor* tav) const;
    void DeleteTavRelationships(const Neighbor* tav);
    void RemoveRelationship(Relationship* relationship);

    bool AreStrangers(int guidA, int guidB);
    LTR::Names GetCurrentLTR(Neighbor* a, Neighbor* b);
    LTR::Names GetCurrentLTR(const TavRelationships* set, const Neighbor* other) const;
    STC::Names GetCurrentSTC(Neighbor* a, Neighbor* b);
    STC::Names GetCurrentSTC(const TavRelationships* set, const Neighbor* other) const;
    Neighbor* GetTavWithLTR(const Neighbor* tav, LTR::Names state) const;
    Neighbor* GetTavWithSTC(const Neighbor* tav, STC::Names context) const;
    bool IsInRomanticRelationship(const TavRelationships* set) const;
    int GetNumberOfFriends(const TavRelationships* set) const;
    bool AllowSameSexGenderPreferences() const { return mSameSexPreferenceLevel >= 3; }
    int GetSameSexPreferenceLevel() const { return mSameSexPreferenceLevel; }
    // The level only has to reach 3; a saved level already at the top stays there.
    void IncreaseSameSexPreferenceLevel()
    {
        if (mSameSexPreferenceLevel < std::numeric_limits<int>::max())
            ++mSameSexPreferenceLevel;
    }

    const LongTermRelationshipQuickData& GetLongTermRelationshipQuickData() const { return mLTRData; }
    const ShortTermContextQuickData& GetShortTermContextQuickData() const { return mSTCData; }
    // Those given, else the game's social tables'.
    const CommodityDefQuickData* GetCommodityDefs() const;
    RelationshipHooks& GetHooks() { return *mpHooks; }
    bool IsConsistencyPass() const { return mConsistencyPass; }
    // Held on around changes that must not send the notices of a state change.
    void SetConsistencyPass(bool on) { mConsistencyPass = on; }

    // After a load: couples and kin get the relationships their ties imply.
    // The persons and households are the town's, in its order.
    void CheckConsistency(const std::vector<Neighbor*>& tavs, const std::vector<Family*>& households);
    void ForceFamilyConsistency(Family* family, bool learnTraits);

    // Every count is checked against the bytes left before anything is
    // sized; a relationship naming a person no record has, or not the pair
    // its entry stands for, is dropped from both sides.
    void DoStream(ReconBuffer* buffer, int version);
    // Every relationship, each once, in the order of the first side's GUID.
    std::vector<Relationship*> GetAllRelationships() const;

private:
    void Clear();
    void StreamTavSet(ReconBuffer* buffer, int version, int ownerGuid, TavRelationships* set);

    std::map<int, std::unique_ptr<TavRelationships>> mTavSets;
    int mSameSexPreferenceLevel = 0;
    LongTermRelationshipQuickData mLTRData;
    ShortTermContextQuickData mSTCData;
    const CommodityDefQuickData* mpCommodities;
    RelationshipHooks* mpHooks;
    bool mConsistencyPass = false;
};

} // namespace Simulation::Socializing
