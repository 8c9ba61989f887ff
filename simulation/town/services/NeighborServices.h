// What a person record needs of the subsystems above the town and of the
// parts of the town that come later: the nine per-person managers, ageing,
// flammability, feature unlocks, relationships, careers, traits and wishes,
// and the live persons. Each default does nothing or answers "none", so a
// record stands alone, save feature unlocks, which go to the town's own
// unlock manager; the owners install their implementation with
// SetNeighborServices when a game is set up.
#pragma once

#include "simulation/base/common/KnownCast.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class ITavDescription;
class Neighbor;
class ObjSelector;
class ETexture;
class ReconBuffer;

// The common base of a record's managers. Until the person, social and
// career subsystems bring theirs, a record holds stand-ins that keep and
// stream nothing.
class NeighborManager
{
public:
    enum Kind
    {
        kCommodity = 0,
        kMood,
        kMoodlet,
        kOpportunity,
        kWishes,
        kSkill,
        kCareer,
        kSocial,
        kLifetimeReward,
        kKindCount,
    };

    explicit NeighborManager(Kind kind) : mKind(kind) {}
    NeighborManager(const NeighborManager&) = delete;
    NeighborManager& operator=(const NeighborManager&) = delete;
    virtual ~NeighborManager();
    Kind GetKind() const { return mKind; }
    // The final class the manager was made as, when that class says so; null
    // otherwise. The managers looked up many times a tick are cast on it
    // without reading their type descriptor.
    const void* GetExactClass() const { return mpExactClass; }
    // The manager's part of the record's save; a stand-in has none.
    virtual void DoStream(ReconBuffer*, int /*version*/) {}
    // Bit n set while the commodity manager holds trait n; always empty in
    // any other manager. Trait tests run many times a tick and read it
    // without a call through the services.
    std::uint64_t GetHeldTraits() const { return mHeldTraits; }

protected:
    NeighborManager(Kind kind, const void* exactClass) : mKind(kind), mpExactClass(exactClass) {}
    void SetTraitHeld(unsigned int trait, bool held)
    {
        const std::uint64_t bit = std::uint64_t{1} << trait;
        mHeldTraits = held ? (mHeldTraits | bit) : (mHeldTraits & ~bit);
    }

private:
    Kind mKind;
    const void* mpExactClass = nullptr;
    std::uint64_t mHeldTraits = 0;
};

// A record's manager as the final class `To`, which passes the address of its
// `kExactClass` to the base; any other manager gets dynamic_cast's answer.
template <class To>
To* ManagerCast(NeighborManager* manager)
{
    static_assert(std::is_final_v<To>);
    if (manager && manager->GetExactClass() == &To::kExactClass)
        return static_cast<To*>(manager);
    return KnownCast<To>(manager);
}

// A record's (or an object's) relationship values to other ids: for each
// key a growable array of signed 32-bit values.
class RelMatrix
{
public:
    virtual ~RelMatrix();
    virtual void CopyTo(RelMatrix& target) const = 0;
    // The values kept for a key; 0 for a key without an array.
    virtual int GetArraySize(int key) const = 0;
    // Creates the key's array when missing, growing it with zeros or
    // dropping values from its end.
    virtual void SetArraySize(int key, int size) = 0;
    virtual void RemoveArray(int key) = 0;
    virtual void Clear() = 0;
    // A key without an array, or an index outside it, reads 0.
    virtual int GetValue(int key, int index) const = 0;
    // Grows the key's array to hold the index first.
    virtual void SetValue(int key, int index, int value) = 0;
    virtual void DoStream(ReconBuffer* stream, int version) = 0;
    // The keys in the order their arrays were made; a position outside
    // them reads 0.
    virtual int CountKeys() const = 0;
    virtual int GetNthKey(int n) const = 0;
    // A new empty matrix.
    static RelMatrix* CreateInstance();
};

class NeighborServices
{
public:
    virtual ~NeighborServices();

    // A new manager of the kind for the record; the default is a stand-in.
    virtual NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record);
    virtual void DestroyManager(NeighborManager* manager);

    // The age flag a record's age is being set to, before it is stored: the
    // record's stage change by default.
    virtual void AgeTypeChanged(Neighbor* record, int ageType);
    // The record's life stage or service role changed: whether its person
    // may burn, by default.
    virtual void RefreshFlammability(Neighbor* record);
    // The game's unlock manager by default.
    virtual void UnlockFeature(const char* name, bool add);
    // Every relationship of the record, in the relationship manager.
    virtual void DeleteTavRelationships(Neighbor* record);
    // Every relationship of any record that names this one: the game's town
    // by default.
    virtual void RemoveNeighborRelationships(Neighbor* record);
    virtual short CountRelationshipsOfType(const Neighbor* record, int type, bool charactersOnly);
    virtual void InitializeJobData(Neighbor*, bool, bool, bool) {}
    // The record's commodities (motives and traits).
    virtual bool HasCommodity(const Neighbor*, int /*kind*/) { return false; }
    virtual void AddCommodity(Neighbor*, int /*kind*/) {}
    virtual void RemoveAllTraits(Neighbor*) {}
    virtual void GetTraits(const Neighbor*, std::vector<int>&) {}
    // The wishes manager's update, for the player's selected person.
    virtual bool IsSelectedPerson(const Neighbor*) { return false; }
    virtual void UpdateWishes(Neighbor*) {}
    virtual void SetLifetimeWish(Neighbor*, int /*wish*/) {}
    // The game-wide starting lifetime happiness score.
    virtual short GetStartingLifetimeHappiness() { return 500; }
    // The records of every live person.
    virtual void GetLivePersonRecords(std::vector<Neighbor*>&) {}
    // Texture 0 of the selector's portrait, the portrait released; null
    // when it has none.
    virtual ETexture* TakeThumbnailTexture(ObjSelector*) { return nullptr; }
    // The selector's portrait becomes the texture (a custom character's,
    // stored into a person); nothing without a portrait to make.
    virtual void GiveThumbnailTexture(ObjSelector*, ETexture*) {}
    // Blocks of older saves whose layout belongs to the careers: a job
    // history map, dropped after reading, and a trait record whose traits
    // replace the record's. Without the careers they cannot be read, so the
    // default refuses the stream.
    virtual void ReadLegacyJobHistory(Neighbor*, ReconBuffer* stream, int version);
    virtual void ReadLegacyTraits(Neighbor*, ReconBuffer* stream, int version);

    // True when HasCommodity answers a trait exactly as the bits the record's
    // commodity manager holds (GetHeldTraits), so the record may read them
    // itself. Services that answer traits their own way leave it false.
    bool TraitsAreHeldBits() const { return mTraitsAreHeldBits; }

protected:
    void SetTraitsAreHeldBits(bool on) { mTraitsAreHeldBits = on; }

private:
    bool mTraitsAreHeldBits = false;
};

NeighborServices& GetNeighborServices();
// Null restores the defaults.
void SetNeighborServices(NeighborServices* services);
