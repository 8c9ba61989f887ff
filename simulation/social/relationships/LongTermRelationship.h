// The lasting side of a pair's relationship: a liking from -100 to 100,
// interaction flags that record what has happened between the two, and the
// state the long-term table gives for them. The state is never set from
// outside: every change of liking or flags recomputes it, the highest state
// whose row the pair satisfies winning.
#pragma once

#include "simulation/social/relationships/RelationshipQuickData.h"

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

class Relationship;

class LongTermRelationship
{
public:
    // The interaction flags the relationship itself sets or reads.
    enum Flags : unsigned int
    {
        kFlagMet = 0x1,
        kFlagParents = 0x80,
        kFlagDisliked = 0x800,
        kFlagWasFriends = 0x1000,
        kFlagCouple = 0x2000,
        kFlagFriendshipLost = 0x4000,
        kFlagKept = 0x8000,
        kFlagBestFriends = 0x40000,
    };
    static constexpr float kMinLiking = -100.0f;
    static constexpr float kMaxLiking = 100.0f;

    explicit LongTermRelationship(Relationship* relationship);
    LongTermRelationship() = default;

    void SetLiking(float liking);
    void UpdateLiking(float delta);
    void UpdateLikingFromSTC(STC::Names context, float scale);
    void UndoCurrentLTR(unsigned int flags, float liking);
    void AddInteractionFlag(unsigned int bits);
    bool HasInteractionFlag(unsigned int bits) const { return (mInteractionFlags & bits) != 0; }
    void RemoveInteractionFlag(unsigned int bits);

    void UpdateLTR();
    LTR::Names UpdateState();
    void ChangeState(LTR::Names state);
    bool TryForceChangeState(LTR::Names state);
    void ChangeFlagsForState(LTR::Names state);
    // Only romantic rows can be: the ages of the pair rule them out. A pair
    // of a teen and a young adult keeps such a state but never enters one.
    bool IsRelationshipInappropriate(const SocialLTRData* row) const;
    void SendChangeStateNotification(LTR::Names state);

    // A state without a row answers false.
    bool AreEnemies() const { return mState == LTR::kEnemy || mState == LTR::kOldEnemies; }
    bool AreFriends() const;
    bool AreRomantic() const;
    bool AreExes() const;
    bool AreBloodRelated() const;
    int GetMoodThresholdForAcceptRequest() const;
    void OnHaveBeenBetrayed(Neighbor* tav);
    bool WasTavBetrayed(Neighbor* tav) const;
    void UpdateUI() {}

    float GetLiking() const { return mLiking; }
    float GetLastLikingChange() const { return mLastLikingChange; }
    unsigned int GetInteractionFlags() const { return mInteractionFlags; }
    LTR::Names GetState() const { return mState; }
    LTR::Names GetLostState() const { return mLostState; }
    int GetStateStartTime() const { return mStateStartTime; }
    int GetBetrayedTime(const Neighbor* tav) const;
    const SocialLTRData* GetRow(int state) const;

    void DoStream(ReconBuffer* buffer, int version, Relationship* owner);

private:
    Neighbor* Tav1() const;
    Neighbor* Tav2() const;
    bool ConsistencyPass() const;
    int Now() const;
    void NotifyEach(int wish);

    float mLiking = 0.0f;
    float mLastLikingChange = 0.0f;
    unsigned int mInteractionFlags = 0;
    LTR::Names mState = LTR::kNone;
    LTR::Names mLostState = LTR::kNone;
    Relationship* mpRelationship = nullptr;
    int mStateStartTime = 0;
    int mBetrayedTime1 = 0;
    int mBetrayedTime2 = 0;
};

} // namespace Simulation::Socializing
