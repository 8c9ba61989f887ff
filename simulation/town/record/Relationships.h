// The relationships between persons, kept per pair of person records (by
// GUID, so a record may go without leaving a pointer behind): a liking, a
// long-term state and interaction flags, from which the questions of the
// family, romance and death rules are answered. The social subsystem brings
// conversations, short-term contexts and knowledge on top; until then this
// store records the topics of knowledge it is told about.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

class Neighbor;

namespace TownStandIn
{

class LongTermRelationship
{
public:
    // Long-term states. Stranger, engaged and spouse are fixed by the
    // behaviour data; the others only need to be told apart.
    enum State
    {
        kStranger = 1,
        kAcquaintance = 2,
        kFriend = 3,
        kGoodFriend = 4,
        kFamily = 5,
        kBestFriend = 6,
        kEnemy = 7,
        kRomanticInterest = 8,
        kPartner = 9,
        kEx = 10,
        kExSpouse = 11,
        kEngaged = 16,
        kSpouse = 17,
    };

    int GetState() const { return mState; }
    void SetState(int state) { mState = state; }
    float GetLiking() const { return mLiking; }
    void UpdateLiking(float delta) { mLiking += delta; }
    bool AreEnemies() const { return mState == kEnemy; }
    bool AreFriends() const { return mState == kFriend || mState == kGoodFriend || mState == kBestFriend; }
    bool AreRomantic() const
    {
        return mState == kRomanticInterest || mState == kPartner || mState == kEngaged || mState == kSpouse;
    }
    bool AreExes() const { return mState == kEx || mState == kExSpouse; }
    bool AreBloodRelated() const { return mBloodRelated; }
    void SetBloodRelated(bool on) { mBloodRelated = on; }
    bool HasInteractionFlag(unsigned int flag) const { return (mInteractionFlags & flag) != 0; }
    void SetInteractionFlag(unsigned int flag) { mInteractionFlags |= flag; }
    // Set to false around a liking change that must not move the state.
    bool mUpdatesState = true;

private:
    int mState = kStranger;
    float mLiking = 0.0f;
    unsigned int mInteractionFlags = 0;
    bool mBloodRelated = false;
};

class Relationship
{
public:
    Relationship(int guidA, int guidB) : mGuidA(guidA), mGuidB(guidB) {}
    int GetGuidA() const { return mGuidA; }
    int GetGuidB() const { return mGuidB; }
    bool Involves(int guid) const { return mGuidA == guid || mGuidB == guid; }
    // The other person's record through the town; null when it is gone.
    Neighbor* GetOtherTav(const Neighbor* record) const;
    LongTermRelationship& GetLTR() { return mLTR; }
    const LongTermRelationship& GetLTR() const { return mLTR; }
    // Strangers become acquaintances.
    void MakeAcquaintances();
    void SetPartnerKnown(bool known) { mPartnerKnown = known; }
    bool IsPartnerKnown() const { return mPartnerKnown; }
    // Each side has learnt the other's family ties.
    void LearnFamilyInformation() { mFamilyKnown = true; }
    bool IsFamilyKnown() const { return mFamilyKnown; }
    // The short-term contexts the relationship was moved toward from
    // outside a conversation, latest last.
    std::vector<int> mShortTermMoves;

private:
    int mGuidA;
    int mGuidB;
    LongTermRelationship mLTR;
    bool mPartnerKnown = false;
    bool mFamilyKnown = false;
};

class RelationshipManager
{
public:
    // The relationship of two persons (in either order), made when `create`
    // is set; null for a GUID of 0 or a person with itself.
    Relationship* GetRelationship(int guidA, int guidB, bool create);
    Relationship* GetRelationship(const Neighbor* a, const Neighbor* b, bool create);
    // Every relationship the person has, in the order they were made.
    std::vector<Relationship*> GetTavRelationships(const Neighbor* record) const;
    void DeleteTavRelationships(const Neighbor* record);
    void Clear();

    // The liking value of a long-term state's tuning record; false when the
    // state has none.
    bool GetLTRLiking(int state, float& liking) const;
    void SetLTRLiking(int state, float liking) { mLTRLiking[state] = liking; }

    // Same-sex partnerships of the town; three of them allow same-sex
    // preferences.
    void IncreaseSameSexCount() { ++mSameSexCount; }
    int GetSameSexCount() const { return mSameSexCount; }
    bool AllowSameSexGenderPreferences() const { return mSameSexCount >= 3; }

private:
    std::vector<std::unique_ptr<Relationship>> mRelationships;
    std::map<int, float> mLTRLiking;
    int mSameSexCount = 0;
};

} // namespace TownStandIn

// The town's store. The game-layer manager slot is the social subsystem's
// to fill with its own kind of manager, so the store is kept apart from it
// and emptied whenever a game ends.
TownStandIn::RelationshipManager& GetTownRelationships();
void ClearTownRelationships();
