// Two persons who socialise share one conversation: who acts on whom, the
// action under way, the topic it is about, the topics raised so far and the
// rule that decided the action's outcome. The actor's social manager opens
// it, starts a session for each action and calls it before and after the
// action's animation; the conversation then applies the rule to the pair.
// The manager owns every open conversation, ticks them and saves them with
// the simulator.
#pragma once

#include "simulation/base/tree/GameTime.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/social/topics/ActiveTopic.h"

#include <string>
#include <vector>

class Neighbor;
class ReconBuffer;

namespace Simulation::Socializing
{

// A social's feedback over the persons' heads: a group of the outcome's
// commodity plus the reaction.
using FeedBack = short;

// The group of the feedback of an outcome commodity; 0 for none.
int GetFeedbackGroupFromCommodity(int commodity);
// Moodlets under 208 of the list, added with the social origin or removed.
void AddRemoveMoodletsOnTav(Neighbor* tav, const std::vector<unsigned char>& moodlets, bool add);
void RemoveSocialContextMoodlets(Neighbor* tav);
// The simulation's random number, 0 to 7.
unsigned int SRand8();
// The prefixed name's resource id, and whether the animations hold it.
bool CalculateAnimID(const std::string& name, const char* prefix, unsigned int& id);

class Conversation final : public ConversationView
{
public:
    enum State : int
    {
        kIdle = 0,
        kSessionStarted = 1,
        kInteracting = 2,
    };
    // Seconds between two reminders to the onlookers while an action plays.
    static constexpr int kJealousyInterval = 180;
    // How far onlookers see a social.
    static constexpr float kJealousyDistance = 10.0f;
    static constexpr int kSmoothRecovery = 295;

    Conversation();
    Conversation(Neighbor* actor, Neighbor* target);

    // The view the primitives read.
    bool IsInProgressWith(const Neighbor* other) const override;
    bool IsActor(const Neighbor* record) const override;
    unsigned char GetCurrentTopic() const override;
    const SocialActionRecord* GetCurrentSocialAction() const override;

    bool ContainTav(const Neighbor* tav) const;
    Neighbor* GetConversationPartnerOf(const Neighbor* tav) const;
    bool IsAnimating() const { return mState == kInteracting; }
    bool UpdateActorAndAudience(Neighbor* actor, Neighbor* target);
    void UpdateCurrentActiveTopic(ActiveTopics::Names topic, unsigned short personId);

    bool InitializeNewSession(Neighbor* actor, Neighbor* target, Action::Names action, ActiveTopics::Names topic,
                              unsigned short personId);
    bool UpdateBeforeInteraction(bool isAutonomous);
    bool UpdateAfterInteraction();
    void EndCurrentSession();
    void Terminate();

    void AddEventTopic(ActiveTopics::Names topic, Neighbor* about, Neighbor* from);
    void RemoveEventTopic(ActiveTopics::Names topic);
    void RemoveInvalidTopics();

    unsigned int CalcSocialAnimId(const std::string& name, bool actorSide, bool allowLarge, bool swap) const;
    bool IsInSmoothRecovery() const;
    FeedBack GetFeedbackAfterInteraction() const;
    void BroadcastJealousy();
    void Update();
    // A new random loop variant of the current rule.
    void SetRandomAnimLoopIndex();

    void DoStream(ReconBuffer* buffer, int version);
    void Load(ReconBuffer* buffer, int version) { DoStream(buffer, version); }
    void Save(ReconBuffer* buffer, int version) { DoStream(buffer, version); }
    bool OnLoadFixUp();

    int GetState() const { return mState; }
    Neighbor* GetActor() const { return mpActor; }
    Neighbor* GetTarget() const { return mpTarget; }
    Action::Names GetAction() const { return mAction; }
    const ActiveTopicPtr& GetCurrentActiveTopic() const { return mCurrentTopic; }
    const ActiveTopicList& GetEventTopics() const { return mEventTopics; }
    unsigned char GetLoopIndex() const { return mLoopIndex; }
    unsigned char GetLoopCount() const { return mLoopCount; }
    GameTime GetLastJealousyBroadcast() const { return mLastJealousyBroadcast; }
    const SocialRule& GetRule() const { return mRule; }
    // The GUIDs the record named, kept until the fix-up resolves them.
    int GetSavedActorGuid() const { return mSavedActor; }
    int GetSavedTargetGuid() const { return mSavedTarget; }

private:
    void UpdateTavsBeforeInteraction(bool isAutonomous);
    void UpdateConversationBeforeInteraction();
    void UpdateLTRBeforeInteraction(float x);
    void UpdateMotivesBeforeInteraction(Commodity::Names oldCommodity, float oldValue, STC::Names oldContext);
    void UpdateLoverEnemyMoodlets();
    void UpdateContextMoodlets();
    void NotifyWishesAfterInteraction();
    void RefreshActionRecord();
    float EffectModifier() const;

    int mState = kIdle;
    Neighbor* mpActor = nullptr;
    Neighbor* mpTarget = nullptr;
    Action::Names mAction = Action::kNone;
    ActiveTopicPtr mCurrentTopic;
    ActiveTopicList mEventTopics;
    unsigned char mLoopIndex = 0;
    unsigned char mLoopCount = 1;
    GameTime mLastJealousyBroadcast;
    SocialRule mRule;
    // What the primitives read of the current action.
    SocialActionRecord mRecord;
    int mSavedActor = 0;
    int mSavedTarget = 0;
};

class ConversationManager
{
public:
    ConversationManager() = default;
    ~ConversationManager();
    ConversationManager(const ConversationManager&) = delete;
    ConversationManager& operator=(const ConversationManager&) = delete;

    Conversation* CreateConversation(Neighbor* a, Neighbor* b);
    void RemoveConversation(const Conversation* conversation);
    void UpdateConversations();
    // A 32-bit count checked against the bytes left, then each slot's
    // presence word and record.
    void DoStream(ReconBuffer* buffer, int version);
    void OnLoadFixUp();
    // Ends and deletes every conversation.
    void Clear();

    const std::vector<Conversation*>& GetConversations() const { return mConversations; }
    // The conversation a person is a member of; null for none.
    Conversation* FindConversationOf(const Neighbor* tav) const;

private:
    std::vector<Conversation*> mConversations;
};

} // namespace Simulation::Socializing
