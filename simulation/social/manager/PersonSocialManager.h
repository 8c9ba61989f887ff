// A person's social manager: which social actions this person (the actor)
// may do to another (the target) now, under which pie-menu headings, and
// which one it starts when nobody directs it. Candidates come from the
// target's topics, the pair's short-term contexts, fixed greeting, goodbye
// and visitor lists, opportunities and the actor's traits; the action rows,
// the named social tests and the situation filter them.
#pragma once

#include "simulation/base/common/SocialManager.h"
#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/manager/SocialCandidates.h"
#include "simulation/social/topics/ActiveTopic.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// Forward declarations are enough for this class and for the types declared below, since the
// header uses them only through pointers. Code that looks inside one must include its definition.
class cXObject;

namespace Simulation::Socializing
{

class Relationship;
class SocialManagerData;
struct SocialActionDataRow;

// Choosing an action takes two stages. Gathering methods such as GetActiveTopicActions and
// GetSTCActions fill a PreCandidateSet, then menu methods such as AddActionsForPieMenu read that
// set and write to a CandidateList. One manager also holds the running state of its owner's
// conversation, reservation and action memory, so calls made for one target can affect what is
// later offered for another.
class PersonSocialManager final : public NeighborManager, public SocialManager
{
public:
    static const char kExactClass;
    // The person last approached by an autonomous person, shared by every
    // manager with `smWhenSomeoneAttemptedSocialWithPlayer`.
    static int smGuidOfTavAttemptedSocialWithPlayer;
    // Both statics back to a new run's values.
    static void ResetStatics();

    // Seconds after an approach of the selected person before another may
    // approach it, and before the same person may be chosen autonomously.
    static constexpr int kApproachInterval = 900;
    // Shorter than kApproachInterval: counted from an approach at second 1000, this rest ends at
    // 1600 and the interval at 1900.
    static constexpr int kApproachedRest = 600;
    // Entries under one heading: 7 directly, 7 more under More.
    static constexpr int kEntriesPerHeading = 14;
    // Half of kEntriesPerHeading, but neither constant is derived from the other, so change both
    // together. Ten entries under a heading mean seven shown directly and three under More.
    static constexpr int kEntriesPerLevel = 7;

    // Must set mpOwner, which has no default value. Being explicit, it keeps a Neighbor pointer
    // from silently turning into a manager.
    explicit PersonSocialManager(Neighbor* owner);
    ~PersonSocialManager() override;

    Neighbor* GetOwner() const { return mpOwner; }

    // The menu of the target, made through the actor's person object.
    int GenerateActionMenus(Neighbor* target) override;
    int IsActionAvailable(int action, Neighbor* target) override;
    int IsActionAccepted(int action, Neighbor* target) override;

    void GetAllInteractionsForPieMenu(Neighbor* target, CandidateList& out);
    void GetServiceInteractionsForPieMenu(Neighbor* target, CandidateList& out);
    void GetNewConversationActionsForPieMenu(Neighbor* target, CandidateList& out);
    void GetGreetingActionsForPieMenu(Neighbor* target, CandidateList& out);
    void GetCharismaSpecificGreetsForPieMenu(Neighbor* target, CandidateList& out);
    void GetRegularActionsForPieMenu(Neighbor* target, CandidateList& out);

    // The autonomous flag is handed down through the gathering methods, so one path serves both
    // the menu and the undirected choice.
    void GetActiveTopicActions(Neighbor* target, PreCandidateSet& set, bool autonomous);
    void GetActionsFromTopicList(Neighbor* target, PreCandidateSet& set, const std::shared_ptr<ActiveTopic>& topic,
                                 LTR::Names ltr, bool topicIsActors, bool autonomous);
    void GetSTCActions(Neighbor* target, PreCandidateSet& set, bool autonomous);
    // The context and the side come in separately because the same context can offer different
    // actions to each of the two people; GetCurrentSTC reports the side through its actorSide
    // reference.
    void GetSTCActionsForNotAutonomous(Neighbor* target, STC::Names first, STC::Names current, bool actorSide,
                                       LTR::Names ltr, PreCandidateSet& set);
    void GetSTCActionsForAutonomous(Neighbor* target, STC::Names stc, LTR::Names ltr, PreCandidateSet& set);
    void GetActionsFromSTCList(Neighbor* target, PreCandidateSet& set, STC::Names stc, LTR::Names ltr,
                               bool useFirstList, bool autonomous);
    void GetActionsFromActionList(Neighbor* target, PreCandidateSet& set, const std::vector<int>& actions,
                                  const std::shared_ptr<ActiveTopic>& topic, bool autonomous);

    // The answer comes in three parts: the return value, whether the trait requires the action
    // rather than just encourages it, and which trait it is.
    bool IsTraitEncouragingOrRequiringSocial(Action::Names action, bool& required, unsigned int& trait) const;
    // The pre-candidate is taken by value, so changes made to it here reach the set but not the
    // caller's copy.
    bool InsertTraitEncouragingOrRequiringSocial(SocialActionPreCandidate pre, PreCandidateSet& set) const;

    void AddCommodityActionsForPieMenu(Neighbor* target, const PreCandidateSet& set, CandidateList& out);
    // Takes the set as const, as the other menu methods do, so several headings can be built in
    // turn from one gathered set.
    void AddTraitActionsForPieMenu(Neighbor* target, const PreCandidateSet& set, CandidateList& out,
                                   const BString2& specialLabel);
    // The count is the caller's own variable, passed by reference, so it can carry on over several
    // calls for one heading. An unsigned char wraps after 255, far above the limit of 14 entries.
    void AddActionsForPieMenu(Neighbor* target, const PreCandidateSet& set, CandidateList& out, const BString2& label,
                              unsigned char& count, unsigned int icon);
    void AddGoodbyeActionsForPieMenu(Neighbor* target, CandidateList& out);
    void AddVisitorActionsForPieMenu(Neighbor* target, CandidateList& out);
    void AddOpportunityActionsForPieMenu(Neighbor* target, CandidateList& out);
    // The counts are members and outlive a single menu. Without a reset before a new menu, entries
    // of the previous one would still count against the headings.
    void ClearCommodityActionMenuCount();

    bool MakeOrvikActionString(const SocialActionCandidate& candidate, const Neighbor* target);
    bool ShouldDisplayUnavailability(const Neighbor* target) const;

    // Filters.
    bool CanSocializeWith(Neighbor* target, bool autonomous) const;
    bool TestActionData(Action::Names action, Neighbor* target, const std::shared_ptr<ActiveTopic>& topic,
                        bool autonomous) const;
    bool TestCandidateAction(Action::Names action, Neighbor* target, bool flag) const;
    bool IsAutonomousAction(const SocialActionDataRow* row, Neighbor* target, bool autonomous) const;
    bool HasATrait(Neighbor* tav, const std::vector<unsigned int>& traits) const;
    bool AreTraitsKnownByActor(const std::vector<unsigned int>& traits, Neighbor* target, bool autonomous) const;
    bool IsSocialActionValidWithBabyInArms(const SocialActionDataRow* row) const;
    bool IsCommodityAvailable(Commodity::Names commodity, Neighbor* target) const;
    STC::Names GetCurrentSTC(Neighbor* target, Relationship* relationship, bool& actorSide) const;
    bool IsInSocialMotiveFailure(bool strict) const;

    // Autonomous choice.
    float CalculateDesireToSocializeWith(Neighbor* target) const;
    float GetSocialLTRMultiplier(Neighbor* target) const;
    bool GetHighestDesireWithCommodity(unsigned int trait, float& best) const;
    // Amounts are kept per person in mShortTermDesireByTav under an int key, so an entry holds no
    // pointer to the target.
    void AddShortTermDesireToSocializeWith(const Neighbor* target, float amount);
    void RemoveShortTermDesireToSocializeWith(const Neighbor* target);
    float GetShortTermDesireToSocializeWith(const Neighbor* target) const;
    bool GetAllInteractionsForAutonomy(Neighbor* target, CandidateList& out);
    bool GetHighestScoringInteractionForAutonomy(Neighbor* target, SocialActionCandidate& out);
    Commodity::Names GetDesiredSocialCommodity(Neighbor* target) const;
    // Const, unlike UpdateSocialAttemptWithPlayer: asking whether an approach is allowed and
    // recording that one happened are separate steps. The record is shared, so an approach by one
    // person can hold back another.
    bool AllowSocialAttemptWithPlayer() const;
    void UpdateSocialAttemptWithPlayer();

    // Running a social: the calls of the socialising primitive.
    int StartSocializingWith(Neighbor* target, int action, int topic, unsigned int subject, int opportunity) override;
    int PreActionUpdate(Neighbor* target) override;
    int PostActionUpdate(Neighbor* target) override;
    void SocialActionDone(Neighbor* target, int code) override;
    void LeaveConversation(bool clearReservation) override;
    short GetSocialFeedback(Neighbor* target) override;
    // Null until a conversation is set, so callers must check the result.
    Conversation* GetConversation() override { return mpConversation; }
    const Conversation* GetConversation() const { return mpConversation; }
    // Replaces the pointer only. The previous conversation is not deleted, and the social count
    // and the leave flag keep their values.
    void SetConversation(Conversation* conversation) { mpConversation = conversation; }
    bool IsHavingActiveConversation() const;
    Neighbor* GetConversationPartner() const;
    bool ShouldStayInCurrentConversation() const;
    // With the default limit of 4, three socials performed give false and the fourth gives true.
    // Because the test is >=, lowering the limit below the current count also ends the allowance
    // at once.
    bool ReachedNbOfSocialActionsInConversation() const { return mSocialsPerformed >= mMaxSocialsInConversation; }
    int GetMaxSocialsInConversation() const { return mMaxSocialsInConversation; }
    // Stores the value without a range check; zero or less makes the limit count as reached before
    // the first social.
    void SetMaxSocialsInConversation(int count) { mMaxSocialsInConversation = count; }
    int GetSocialsPerformed() const { return mSocialsPerformed; }
    // A separate reason to leave: ReachedNbOfSocialActionsInConversation does not look at this
    // flag.
    void SetLeaveConversationAfterSocialAction(bool leave) { mLeaveAfterSocial = leave; }
    bool GetLeaveConversationAfterSocialAction() const { return mLeaveAfterSocial; }
    unsigned int GetCurrentOpportunity() const { return mCurrentOpportunity; }
    void SetHasWonFight(bool won) { mHasWonFight = won; }
    bool GetHasWonFight() const { return mHasWonFight; }

    // Reservations: contexts 0 none, 1 reserving the other, 2 reserved by
    // the other, 3 the reserving other may start now.
    enum ReservationContext : int
    {
        kNoReservation = 0,
        kReserving = 1,
        kReserved = 2,
        kMayStart = 3,
    };
    // Sets the person and the context in one call, since HasConversationReservation needs both.
    void SetReservation(const Neighbor* tav, int context);
    void ReserveConversationWith(const Neighbor* other);
    void ClearConversationReservation();
    // True for contexts 1, 2 and 3 alike, so it does not tell who reserved whom; read
    // GetReservationContext for that. A person stored with context 0 counts as no reservation,
    // though GetReservedTav still returns that person.
    bool HasConversationReservation() const { return mpReservedTav && mReservationContext != kNoReservation; }
    const Neighbor* GetReservedTav() const { return mpReservedTav; }
    int GetReservationContext() const { return mReservationContext; }
    int IsReservingOtherTav(Neighbor* tav) override;
    int IsReservedByATav() override;
    int CanStartSocialWithReservedTav(Neighbor* tav) override;

    void StartActionStacking(Neighbor* target);
    void StopActionStacking();
    void UpdateSocializingUI();
    // Kinds: 0 the first animation, 1 the loop, 2 the last.
    bool GetSocialAnimRef(short kind, unsigned int& out);
    int SetRandomAnimLoopIndex(Neighbor* target) override;
    // Clears the id only; mSocialAnimKind stays as it was.
    void ResetSocialAnimRefID() override { mSocialAnimRefID = 0; }
    unsigned int GetSocialAnimRefID() const { return mSocialAnimRefID; }

    // Topics.
    TavActiveTopics* GetTopics() const { return mpTopics.get(); }
    // A plain int selects this override, while an ActiveTopics::Names value selects the overload
    // below, so the argument's type decides which one runs.
    void AddTopic(int topic, Neighbor* about) override;
    void AddTopic(ActiveTopics::Names topic);
    void AddTopic(ActiveTopics::Names topic, Neighbor* subject);
    void AddTopic(ActiveTopics::Names topic, Neighbor* subject, Neighbor* holder);
    void AddEventTopic(const ActiveTopicPtr& topic);
    void RemoveEventTopic(ActiveTopics::Names topic);
    void RemoveEventTopic(ActiveTopics::Names topic, Neighbor* subject);
    // Kept in a set, so adding the same action twice leaves one entry.
    void AddUsedTopicalSocial(Action::Names action);
    bool HasTopicalSocialAlreadyBeenUsed(Action::Names action) const;
    void ClearTopicalSocialsAlreadyUsed() { mTopicalSocialsUsed.clear(); }

    // Action memory within a conversation.
    void RegisterActionPerformed(Action::Names action);
    int HowRecently(Action::Names action) const;
    int GetNumChancesLeft(Action::Names action) const;
    int GetNumRechargesLeft(Action::Names action) const;
    void UpdateChancesLeft(Action::Names action);
    void ClearActionMemory();
    // Takes no time from the caller, unlike the two-argument overload, which stores exactly the
    // seconds it is given.
    void SetWhenSocialDoneToMe(Action::Names action);

    // Jealousy.
    bool CheckCheating(Neighbor* other, Neighbor* thirdParty, int level);
    void OnIWasCheatedOn(Neighbor* cheater, Neighbor* thirdParty, int level) override;
    void OnSomeoneICareAboutWasCheatedOn(Neighbor* victim, Neighbor* cheater, Neighbor* thirdParty, int level);
    void UpdateRelationshipOnJealousy(Neighbor* cheater, Neighbor* thirdParty, int level);
    void DisplayCheatingFeedback(int level);
    void DisplaySocialFeedback(short feedback);

    // Effectiveness masks of the traits and moodlets, computed once until
    // reset.
    bool HasIncreasedEffectiveness(unsigned short bits);
    // Not const, because the first question after a reset has to compute the masks before it can
    // answer.
    bool HasDecreasedEffectiveness(unsigned short bits);
    void UpdateSocialEffectiveness();
    // Drops only the flag. The old bits stay in both masks until they are computed again, so read
    // them through the Has methods.
    void ResetSocialEffectivenessUpdate() override { mEffectivenessComputed = false; }

    short FindABedForWooHoo();
    void DoWooHoo(const Neighbor* partner, bool flag);
    void ForceSocialAction(Action::Names action, Neighbor* target, bool letSelectedTargetAct);
    void AddPartyWoo(Neighbor* guest);
    // Refers to the live set, so guests added later show up in it; copy it if a fixed list is
    // needed.
    const std::set<int>& GetPartyGuests() const { return mPartyGuests; }
    void SetPlayerIntendedSocialCommodity(Neighbor* tav, Commodity::Names commodity);
    const std::map<int, int>& GetIntendedCommodities() const { return mIntendedCommodityByTav; }

    // The record, inside the person's, from save version 161.
    void DoStream(ReconBuffer* buffer, int version) override;

    // State the tests and the conversations read and set.
    GameTime GetDaredevilWatchThisTime() const { return mDaredevilWatchThisTime; }
    void SetDaredevilWatchThisTime(GameTime time) { mDaredevilWatchThisTime = time; }
    GameTime GetWhenLastSocialized() const { return mWhenLastSocialized; }
    void SetWhenLastSocialized(GameTime time) { mWhenLastSocialized = time; }
    // Game seconds when the action was last done to this person; 0 never.
    int GetWhenSocialDoneToMe(Action::Names action) const;
    // Overwrites any earlier time for the action. Storing 0 would read back as never done.
    void SetWhenSocialDoneToMe(Action::Names action, int seconds) { mWhenSocialDoneToMe[action] = seconds; }
    // The topics the passive influence gave, latest last.
    void HandlePassiveActiveTopics(const std::vector<ActiveTopics::Names>& topics);
    // Refers to the member itself, so a later change to the topics can invalidate iterators held
    // by the caller.
    const std::vector<ActiveTopics::Names>& GetPassiveTopics() const { return mPassiveTopics; }
    unsigned char GetCommodityMenuCount(int commodity) const;

private:
    const SocialManagerData* Data() const;
    const SocialActionDataRow* Row(int action) const;
    Relationship* RelationshipWith(Neighbor* target) const;
    LTR::Names LTRWith(Neighbor* target) const;
    cXObject* Person() const;
    // Takes no label or count, unlike AddActionsForPieMenu, because its entry goes straight into
    // the list and not under a heading.
    void TryTopLevel(Neighbor* target, Action::Names action, const std::shared_ptr<ActiveTopic>& topic,
                     CandidateList& out);

    Neighbor* mpOwner;
    // Sole owner of the topics; GetTopics lends out a raw pointer that callers must not delete or
    // keep beyond this manager.
    std::unique_ptr<TavActiveTopics> mpTopics;
    // Not freed when the manager is destroyed, as it is a plain pointer.
    Conversation* mpConversation = nullptr;
    std::map<int, int> mIntendedCommodityByTav;
    GameTime mWhenLastSocialized;
    // Meaningful only while mEffectivenessComputed is true; the same holds for the decreased mask.
    unsigned short mIncreasedEffectiveness = 0;
    unsigned short mDecreasedEffectiveness = 0;
    // Keyed by action. An absent entry differs from a stored 0, so look up with find: operator[]
    // would insert a 0 and make an action never tried look used up.
    std::map<int, int> mChancesLeft;
    std::map<int, int> mWhenSocialDoneToMe;
    unsigned int mSocialAnimRefID = 0;
    // Starts at 3, outside the kinds 0 to 2 that GetSocialAnimRef takes, so no kind matches at
    // first.
    unsigned short mSocialAnimKind = 3;
    unsigned int mCurrentOpportunity = 0;
    std::set<int> mTopicalSocialsUsed;
    GameTime mDaredevilWatchThisTime;
    std::map<int, float> mShortTermDesireByTav;
    int mMaxSocialsInConversation = 4;
    int mSocialsPerformed = 0;
    std::map<int, int> mWhenPerformed;
    std::map<int, int> mRechargesLeft;
    std::set<int> mPartyGuests;
    std::vector<ActiveTopics::Names> mPassiveTopics;
    bool mHasWonFight = false;
    // One counter per commodity heading, with valid indexes 0 to 7. A commodity numbered 8 or
    // above needs a larger array.
    unsigned char mCommodityMenuCount[8] = {};
    bool mLeaveAfterSocial = false;
    bool mEffectivenessComputed = false;
    const Neighbor* mpReservedTav = nullptr;
    // Holds a ReservationContext value as an int and belongs with mpReservedTav; change the two
    // together.
    int mReservationContext = 0;
};

// The record's social manager; null for a record without one or with a
// stand-in.
PersonSocialManager* GetPersonSocialManager(const Neighbor* record);

} // namespace Simulation::Socializing
