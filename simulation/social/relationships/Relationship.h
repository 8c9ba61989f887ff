// One pair's relationship: the short-term context of their exchanges, the
// long-term relationship, what each knows of the other and the state before
// the last interaction, kept to undo it. The manager indexes it from both
// sides and owns it.
#pragma once

#include "simulation/social/relationships/LongTermRelationship.h"
#include "simulation/social/relationships/ShortTermContext.h"

#include <memory>
#include <vector>

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

class RelationshipManager;
class Relationship;

// What the learner knows of the relationship's other person. The learning
// itself comes with the social actions; here are the fields and the record.
class InformationLearnedAboutTav
{
public:
    InformationLearnedAboutTav(Relationship* relationship, Neighbor* learner)
        : mpRelationship(relationship), mpLearner(learner)
    {
    }
    InformationLearnedAboutTav() = default;

    Neighbor* GetLearner() const { return mpLearner; }
    bool IsCareerKnown() const { return mCareerKnown; }
    bool IsPartnerKnown() const { return mPartnerKnown; }
    bool HasBeenObserved() const { return mHasBeenObserved; }
    bool IsPregnancyKnown() const { return mPregnancyKnown; }
    bool IsRichKnown() const { return mIsRichKnown; }
    bool IsHomeKnown() const { return mHomeKnown; }
    const std::vector<int>& GetLearnedTraits() const { return mLearnedTraits; }
    bool KnowsTrait(int trait) const;
    void SetCareerKnown(bool known) { mCareerKnown = known; }
    void SetPartnerKnown(bool known) { mPartnerKnown = mPartnerKnown || known; }
    void SetIsRichKnown(bool known) { mIsRichKnown = known; }
    void SetHomeKnown(bool known) { mHomeKnown = known; }
    void SetHasBeenObserved(bool observed) { mHasBeenObserved = observed; }
    // The family's facts: career, partner, wealth and home.
    void LearnFamilyInformation();

    // Written from save version 160 on; the learner is found again by GUID.
    void DoStream(ReconBuffer* buffer, int version, Relationship* owner);

private:
    Relationship* mpRelationship = nullptr;
    Neighbor* mpLearner = nullptr;
    bool mCareerKnown = false;
    bool mPartnerKnown = false;
    bool mHasBeenObserved = false;
    bool mPregnancyKnown = false;
    bool mIsRichKnown = false;
    bool mHomeKnown = false;
    std::vector<int> mLearnedTraits;
};

struct PreviousRelationship
{
    bool wasPositive = true;
    int stc = STC::kOK;
    float stcValue = 0.0f;
    float liking = 0.0f;
    unsigned int interactionFlags = 0;
};

class Relationship
{
public:
    // Built between two persons: the long-term state the table gives for a
    // liking of 0, raised by the reward of a person who prefers the other's sex.
    Relationship(RelationshipManager* manager, Neighbor* a, Neighbor* b);
    // An empty shell, for loading.
    explicit Relationship(RelationshipManager* manager);
    virtual ~Relationship();
    Relationship(const Relationship&) = delete;
    Relationship& operator=(const Relationship&) = delete;

    RelationshipManager* GetManager() const { return mpManager; }
    Neighbor* GetTav1() const { return mpTav1; }
    Neighbor* GetTav2() const { return mpTav2; }
    ShortTermContext& GetSTC() { return *mpSTC; }
    const ShortTermContext& GetSTC() const { return *mpSTC; }
    LongTermRelationship& GetLTR() { return *mpLTR; }
    const LongTermRelationship& GetLTR() const { return *mpLTR; }

    Neighbor* GetOtherTav(int guid) const;
    Neighbor* GetOtherTav(const Neighbor* tav) const;
    // What the other person knows about this one; null for neither.
    InformationLearnedAboutTav* GetInformationAbout(const Neighbor* tav);
    InformationLearnedAboutTav* GetInformationAbout(int guid);
    void SetPartnerKnown(bool known);
    void SetPartnerKnown(Neighbor* learner, bool known);
    void LearnFamilyInformation();
    bool EitherTavIsPlayerTav() const;
    void MakeAcquaintances();
    bool TryForceChangeState(LTR::Names state);
    const SocialLTRData* GetCurrentLTRData() const;
    void UpdateSTCFromOutsideConversation(Neighbor* actor, Neighbor* other, Commodity::Names commodity, float delta);
    void UpdateOnJealousy(Neighbor* actor, Neighbor* other, Commodity::Names commodity, float stcDelta,
                          float likingDelta, bool betrayed);
    float GetMoodThresholdToAcceptRequest(Neighbor* tav) const;
    void BackUpRelationshipAttributes();
    void UndoRelationship(Neighbor* actor);
    PreviousRelationship& GetPrevRelationRef() { return mPrevious; }

    int GetStamp1() const { return mStamp1; }
    void SetStamp1(int seconds) { mStamp1 = seconds; }
    int GetLastSTCChangeTime() const { return mLastSTCChangeTime; }
    void SetLastSTCChangeTime(int seconds) { mLastSTCChangeTime = seconds; }

    void DoStream(ReconBuffer* buffer, int version);

private:
    RelationshipManager* mpManager;
    Neighbor* mpTav1 = nullptr;
    Neighbor* mpTav2 = nullptr;
    std::unique_ptr<ShortTermContext> mpSTC;
    std::unique_ptr<LongTermRelationship> mpLTR;
    int mStamp1 = 0;
    int mLastSTCChangeTime = 0;
    int mStamp3 = 0;
    std::unique_ptr<InformationLearnedAboutTav> mpInfoAboutTav1;
    std::unique_ptr<InformationLearnedAboutTav> mpInfoAboutTav2;
    PreviousRelationship mPrevious;
};

} // namespace Simulation::Socializing
