// What a person's social manager asks of the parts of the game that come
// above it or after it: the topics and the conversation a person is in, the
// opportunities that ask for a social, the selected person and the played
// household, the careers and the parties, and what a person object shows
// of itself. Each owner installs its answers when a game is set up; the
// defaults answer as for a game without topics, conversations,
// opportunities, careers or parties, with the rest read from the records
// and the person objects.
#pragma once

#include "simulation/social/vocabulary/SocialNames.h"

#include <memory>
#include <utility>
#include <vector>

class Neighbor;
class cXObject;

namespace Simulation::Socializing
{

class ActiveTopic;
class ActiveTopicTests;
class ConversationManager;
class Relationship;
class RelationshipManager;
class SocialRule;
class SocialManagerData;
class SocialTests;
using TopicList = std::vector<std::shared_ptr<ActiveTopic>>;

class SocialManagerHooks
{
public:
    virtual ~SocialManagerHooks();

    // The game's social tables, relationships and named tests by default.
    virtual const SocialManagerData* GetData();
    virtual RelationshipManager* GetRelationships();
    virtual const SocialTests* GetTests();
    // The game's open conversations and named topic tests by default.
    virtual ConversationManager* GetConversations();
    virtual const ActiveTopicTests* GetActiveTopicTests();

    // Topics: the actor's topics usable with the target now, from the
    // actor's social manager and the pair's conversation.
    virtual void GetActiveTopics(Neighbor* actor, Neighbor* target, TopicList& out);
    virtual ActiveTopics::Names GetTopicName(const ActiveTopic*);
    // The GUID of the person who holds the topic, and of the one it is about.
    virtual int GetTopicHolder(const ActiveTopic*);
    virtual int GetTopicSubject(const ActiveTopic*);
    virtual void SetTopicSubject(ActiveTopic*, int guid);
    // The trait the topic is about; 0 when none.
    virtual unsigned int GetTopicTrait(const ActiveTopic*);
    // A topic about nobody held by the person, made for the moment; null
    // when topics cannot be made.
    virtual std::shared_ptr<ActiveTopic> MakeTopic(ActiveTopics::Names, Neighbor* holder);
    virtual bool TopicPassesTest(ActiveTopic*, Neighbor* holder);
    // Whether the topic's row allows the action once per conversation only,
    // and whether this conversation used it.
    virtual bool IsTopicalSocialUsed(Neighbor* actor, const ActiveTopic*, Action::Names);

    // Conversations: those the persons' social managers hold.
    virtual bool IsInConversationWith(Neighbor* actor, Neighbor* target);
    // The action the conversation of the actor with the target plays now.
    virtual Action::Names GetConversationAction(Neighbor* actor, Neighbor* target);
    virtual bool IsHavingActiveConversation(Neighbor*);
    virtual bool ShouldStayInCurrentConversation(Neighbor*);
    virtual bool CanStartSocialWithReservedTav(Neighbor* actor, Neighbor* target);

    // Opportunities: none asks for a social by default.
    virtual unsigned int GetOpportunityRequest(Neighbor* /*owner*/, Neighbor* /*asker*/) { return 0; }
    struct OpportunitySocial
    {
        unsigned int opportunity = 0;
        bool completesWithSocial = false;
        std::vector<unsigned short> name;
    };
    virtual void GetOpportunitySocials(Neighbor* /*actor*/, Neighbor* /*target*/, std::vector<OpportunitySocial>&) {}

    // The game: the selected person's record (the object world's selection
    // by default), the house number of the household the game flow selected
    // and of the player's primary person's household (the selected
    // household's by default).
    virtual Neighbor* GetSelectedTav();
    virtual int GetSelectedFamilyHouse();
    virtual int GetPrimaryFamilyHouse() { return GetSelectedFamilyHouse(); }

    // Person objects: the locomotion state (0 by default: standing) and
    // whether the body shows.
    virtual int GetLocomotionState(cXObject*) { return 0; }
    virtual bool IsBodyVisible(cXObject* person);
    // The room the person stands in; 0 outdoors.
    virtual int GetRoom(cXObject* person);
    // A carried baby in the person's first hand.
    virtual bool IsCarryingBaby(cXObject*) { return false; }
    // Whether the person may act on its own now (the autonomy's answer).
    virtual bool IsAutonomous(cXObject* person);
    // The priority and must-run flag of the person's running interaction.
    virtual bool GetRunningInteraction(cXObject* person, int& priority, bool& mustRun);
    // The restriction and work wishes of the person's autonomy.
    virtual int GetRestrictedLot(cXObject* person);
    virtual bool WantsToWork(cXObject* person);

    // Careers: the records' career managers answer which career; the rest
    // belongs to the careers and answers "no" by default.
    virtual int GetCareer(Neighbor* tav, bool partTime);
    virtual int GetCareerLevel(Neighbor* tav, int career);
    virtual bool IsBossOf(Neighbor* /*boss*/, Neighbor* /*worker*/, bool /*partTime*/) { return false; }
    virtual bool IsRaiseAvailableWhenAskedFor(Neighbor*, bool /*partTime*/) { return false; }
    // Whether the tav lost a job (the flag picks the part-time one) and its
    // boss was the other.
    virtual bool IsInSchool(Neighbor*) { return false; }
    virtual bool HasLostJobWithBoss(Neighbor* /*tav*/, Neighbor* /*boss*/, bool /*partTime*/) { return false; }
    // The career of the lost job whose boss the other was; 0 for none.
    virtual int GetLostJobCareerWithBoss(Neighbor* /*tav*/, Neighbor* /*boss*/, bool /*partTime*/) { return 0; }
    // The conversation topic of the career's data row for that job; 0 for
    // none.
    virtual int GetCareerTopic(Neighbor* /*tav*/, bool /*partTime*/) { return 0; }
    // The hourly salary of all the person's jobs, as its boss sees it.
    virtual int GetTotalHourlySalary(Neighbor* /*tav*/, bool /*boss*/) { return 0; }
    // The definition GUID of the object that runs the career trees.
    virtual int GetJobControllerGUID() { return 0; }
    // The opportunity's offer, shown by the actor's opportunities for the
    // giver.
    virtual void ShowOpportunityUI(Neighbor* /*actor*/, Neighbor* /*giver*/, unsigned int /*opportunity*/) {}

    // Parties and beds.
    virtual bool IsHostOfAParty(Neighbor*, int /*type*/) { return false; }
    virtual bool IsPreparingAParty(Neighbor*, int /*type*/) { return false; }
    virtual short FindABedForWooHoo(Neighbor*) { return 0; }

    // What a running social reaches beyond the social subsystem. The live
    // persons the spawner knows, each with its distance to the actor.
    virtual void GetSpawnedTavs(Neighbor* actor, std::vector<std::pair<Neighbor*, float>>& out);
    // The callbacks a rule's right-hand side names: the game's registry
    // by default.
    virtual void ActionCallback(const char* name, Neighbor* actor, Neighbor* target,
                                const std::shared_ptr<ActiveTopic>& topic);
    // What the actor learns of the target from the exchange: the
    // relationship's learning by default.
    virtual void ConsiderLearningAboutTargetTav(Relationship* relationship, Neighbor* actor, Neighbor* target,
                                                const SocialRule& rule);
    // Whether the animation archive holds the resource.
    virtual bool IsAnimationValid(unsigned int id);
    // The social tunable of a moodlet the tav holds (its effect on a
    // social's liking); false when the tav lacks it or it carries none.
    virtual bool GetMoodletSocialTunable(const Neighbor* tav, unsigned int moodlet, float& value);
    // The factor by which consoling scales a grief moodlet; false when the
    // moodlet has none.
    virtual bool GetMoodletConsolingFactor(unsigned int moodlet, float& factor);
    // The player's interactor stacks actions on the target while the
    // selected person socialises; headless there is none.
    virtual void StackActionsOn(cXObject* /*target*/) {}
    virtual void StopActionStacking() {}
    // A simulation event about a person object.
    virtual void PostEvent(int event, cXObject* person);
};

SocialManagerHooks& GetSocialManagerHooks();
// Null restores the defaults.
void SetSocialManagerHooks(SocialManagerHooks* hooks);

} // namespace Simulation::Socializing
