// One pair's relationship: the short-term context of their exchanges, the
// long-term relationship, what each knows of the other and the state before
// the last interaction, kept to undo it. The manager indexes it from both
// sides and owns it.
#pragma once

#include "simulation/social/relationships/InformationLearnedAboutTav.h"
#include "simulation/social/relationships/LongTermRelationship.h"
#include "simulation/social/relationships/ShortTermContext.h"

#include <memory>
#include <vector>

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

class RelationshipManager;
class SocialRule;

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
    // Whether the other person knows that trait of the person.
    bool IsTraitKnown(const Neighbor* tav, int trait);
    void SetPartnerKnown(bool known);
    void SetPartnerKnown(Neighbor* learner, bool known);
    void LearnFamilyInformation();
    // A worker and its boss know each other's career.
    void UpdateLearnedInfoForBoss();
    // What the selected actor learns of the target from an exchange under
    // the rule; any other actor learns nothing.
    void ConsiderLearningAboutTargetTav(Neighbor* actor, Neighbor* target, const SocialRule& rule);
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
