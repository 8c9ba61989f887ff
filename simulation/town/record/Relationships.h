// What the town asks of the game's relationships. The store belongs to the
// social library above the town, which installs its answer at start-up;
// without one every pair answers as strangers who have never met and
// nothing is kept.
#pragma once

#include <vector>

class Neighbor;

class TownRelationships
{
public:
    enum Predicate
    {
        kEnemies,
        kFriends,
        kRomantic,
        kExes,
    };

    virtual ~TownRelationships();

    // Whether the pair has a relationship, made first when `create` is set;
    // never for a person with itself.
    virtual bool GetRelationship(const Neighbor* /*a*/, const Neighbor* /*b*/, bool /*create*/) { return false; }
    // The long-term state and liking; 0 without a relationship.
    virtual int GetState(const Neighbor* /*a*/, const Neighbor* /*b*/) { return 0; }
    virtual float GetLiking(const Neighbor* /*a*/, const Neighbor* /*b*/) { return 0.0f; }
    // False without a relationship; none is made.
    virtual bool UpdateLiking(const Neighbor* /*a*/, const Neighbor* /*b*/, float /*delta*/) { return false; }
    virtual bool Test(const Neighbor* /*a*/, const Neighbor* /*b*/, Predicate /*predicate*/) { return false; }
    virtual bool HasInteractionFlag(const Neighbor* /*a*/, const Neighbor* /*b*/, unsigned int /*bits*/)
    {
        return false;
    }
    // A new family tie: the pair's relationship, made if needed, gains the
    // family liking and both sides learn the other's family; `quiet` holds
    // back the notices of a state change meanwhile.
    virtual void TieFamily(const Neighbor* /*a*/, const Neighbor* /*b*/, bool /*quiet*/) {}
    virtual void SetPartnerKnown(const Neighbor* /*a*/, const Neighbor* /*b*/) {}
    // A worker and its boss learn each other's career.
    virtual void UpdateLearnedInfoForBoss(const Neighbor* /*a*/, const Neighbor* /*b*/) {}
    // Everyone who knows the person's trait forgets it.
    virtual void ForgetTrait(const Neighbor* /*tav*/, int /*trait*/) {}
    // Made if needed; strangers become acquaintances.
    virtual void MakeAcquaintances(const Neighbor* /*a*/, const Neighbor* /*b*/) {}
    // The pair's short-term context moves toward `context` as an exchange
    // outside a conversation would move it, the actor's side first.
    virtual void MoveTowardContext(const Neighbor* /*actor*/, const Neighbor* /*other*/, int /*context*/) {}
    // Everyone the person has a relationship with, in the store's order.
    virtual std::vector<Neighbor*> GetOthers(const Neighbor* /*tav*/) { return {}; }
    virtual void DeleteTavRelationships(const Neighbor* /*tav*/) {}
    virtual bool AllowSameSexGenderPreferences() { return false; }
    virtual void IncreaseSameSexPreferenceLevel() {}
};

// The installed answer, or one that keeps nothing. Installing gives back
// the one installed before.
TownRelationships& GetTownRelationships();
TownRelationships* SetTownRelationships(TownRelationships* relationships);
