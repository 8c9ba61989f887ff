/*
 * Supplies the default answers of the social manager hooks and holds the pointer to the hook
 * object in use. The defaults forward to the game's global managers, the person objects and each
 * person's social manager, and mostly turn a missing link in that chain into a neutral answer such
 * as null, 0 or false. Callers go through GetSocialManagerHooks, so replacing the object redirects
 * them all at once. Some defaults call other virtual hooks, and an override of one then shows
 * through in the other.
 */
#include "simulation/social/manager/SocialManagerHooks.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"

#include "simulation/person/services/PersonServices.h"
#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/data/SocialDataRows.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/services/SocialCallbacks.h"
#include "simulation/social/topics/ActiveTopic.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/Player.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation::Socializing
{

namespace
{
SocialManagerHooks sDefaultHooks;
// Starts at the defaults, so the accessor has an object to return before anything is installed.
SocialManagerHooks* sHooks = &sDefaultHooks;

// The cast gives null when the person has no career manager or one of another type, and callers
// treat both as having no career.
Careers::CareerManager* CareersOf(Neighbor* tav)
{
    return tav ? dynamic_cast<Careers::CareerManager*>(tav->GetCareerManager()) : nullptr;
}
} // namespace

SocialManagerHooks::~SocialManagerHooks() = default;

const SocialManagerData* SocialManagerHooks::GetData()
{
    return ::GetSocialManagerData();
}

RelationshipManager* SocialManagerHooks::GetRelationships()
{
    return ::GetRelationshipManager();
}

const SocialTests* SocialManagerHooks::GetTests()
{
    return ::GetSocialTests();
}

ConversationManager* SocialManagerHooks::GetConversations()
{
    return ::GetConversationManager();
}

const ActiveTopicTests* SocialManagerHooks::GetActiveTopicTests()
{
    // The leading :: is essential: without it the name would resolve to this member and call
    // itself without end.
    return ::GetActiveTopicTests();
}

Neighbor* SocialManagerHooks::GetSelectedTav()
{
    return Player::GetSelectedNeighbor();
}

int SocialManagerHooks::GetSelectedFamilyHouse()
{
    // Goes through the virtual GetSelectedTav, so a hook that overrides the selection changes this
    // house number as well. No selection or no family gives 0.
    const Neighbor* selected = GetSelectedTav();
    const Family* household = selected ? selected->GetFamily() : nullptr;
    return household ? household->GetHouseNumber() : 0;
}

bool SocialManagerHooks::IsBodyVisible(cXObject* person)
{
    // A person object without a record counts as visible as long as it is in the world, since the
    // invisibility flag lives on the record.
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return person && person->IsInWorld() && !(record && record->IsInvisible());
}

int SocialManagerHooks::GetRoom(cXObject* person)
{
    auto* live = PersonCast(person);
    return live ? live->GetCurrentRoom() : 0;
}

bool SocialManagerHooks::IsAutonomous(cXObject* person)
{
    return person && person->IsAutonomous();
}

// The two outputs are written only when the result is true; on false they keep what the caller put
// there.
bool SocialManagerHooks::GetRunningInteraction(cXObject* person, int& priority, bool& mustRun)
{
    auto* live = PersonCast(person);
    const Interaction* running = live ? live->GetIndAction(0, true) : nullptr;
    if (!running)
        return false;
    priority = running->GetPriority();
    mustRun = running->GetMustRun();
    return true;
}

int SocialManagerHooks::GetRestrictedLot(cXObject* person)
{
    auto* live = PersonCast(person);
    return live ? live->GetFBA().GetRestrictedLotID() : 0;
}

bool SocialManagerHooks::WantsToWork(cXObject* person)
{
    auto* live = PersonCast(person);
    return live && live->GetFBA().WantToWork();
}

int SocialManagerHooks::GetCareer(Neighbor* tav, bool partTime)
{
    const Careers::CareerManager* careers = CareersOf(tav);
    // Without a career manager the answer is the unemployed id, not 0, so callers should compare
    // against that constant.
    return careers ? careers->GetCareerID(partTime) : Careers::cUnemployedCareerID;
}

int SocialManagerHooks::GetCareerLevel(Neighbor* tav, int career)
{
    // The unemployed id has to be ruled out first: for a person without a job it would equal
    // GetCareer's answer below, and a stored job level would be returned for no job.
    if (!tav || career == Careers::cUnemployedCareerID)
        return 0;
    // Just the main job is compared, so a career held part-time gives 0.
    if (GetCareer(tav, false) == career)
        return tav->GetNeighborPersonData(Neighbor::kMainJobLevel);
    return 0;
}

// Reads the definition through the instance this person holds, so a moodlet the person lacks gives
// false without touching value.
bool SocialManagerHooks::GetMoodletSocialTunable(const Neighbor* tav, unsigned int moodlet, float& value)
{
    const Moodlets::MoodletManager* moodlets = tav ? Moodlets::GetMoodletManager(tav) : nullptr;
    const Moodlets::MoodletInstance* held = moodlets ? moodlets->GetElement(moodlet) : nullptr;
    return held && held->mpDefinition && held->mpDefinition->GetSocialTunable(value);
}

// Asks the moodlet's prototype instead of a held instance, which is why no person is needed.
bool SocialManagerHooks::GetMoodletConsolingFactor(unsigned int moodlet, float& factor)
{
    const Moodlets::MoodletInstance* prototype = Moodlets::MoodletManager::FindPrototype(moodlet);
    return prototype && prototype->mpDefinition && prototype->mpDefinition->GetConsolingFactor(factor);
}

bool SocialManagerHooks::IsAnimationValid(unsigned int id)
{
    return _animman.IsValid(id);
}

SocialManagerHooks& GetSocialManagerHooks()
{
    return *sHooks;
}

// The pointer is stored without taking ownership, so the object must outlive its installation.
// References obtained earlier from GetSocialManagerHooks keep naming the previous object.
void SetSocialManagerHooks(SocialManagerHooks* hooks)
{
    sHooks = hooks ? hooks : &sDefaultHooks;
}

} // namespace Simulation::Socializing

namespace Simulation::Socializing
{

// Leaves out untouched when the actor has no social manager or that manager has no topics.
void SocialManagerHooks::GetActiveTopics(Neighbor* actor, Neighbor* target, TopicList& out)
{
    PersonSocialManager* manager = GetPersonSocialManager(actor);
    if (!manager || !manager->GetTopics())
        return;
    Conversation* conversation = manager->GetConversation();
    // The actor may be talking with somebody else. That conversation is dropped here, so the
    // topics are gathered for the target without a conversation that excludes it.
    if (conversation && !conversation->ContainTav(target))
        conversation = nullptr;
    manager->GetTopics()->GetActiveTopics(target, conversation, out);
}

ActiveTopics::Names SocialManagerHooks::GetTopicName(const ActiveTopic* topic)
{
    return topic ? topic->topic : ActiveTopics::kNone;
}

int SocialManagerHooks::GetTopicHolder(const ActiveTopic* topic)
{
    return topic ? topic->holderGuid : 0;
}

int SocialManagerHooks::GetTopicSubject(const ActiveTopic* topic)
{
    return topic ? topic->subjectGuid : 0;
}

// Changes the topic object itself, so everyone sharing it through a shared_ptr sees the new
// subject.
void SocialManagerHooks::SetTopicSubject(ActiveTopic* topic, int guid)
{
    if (topic)
        topic->subjectGuid = guid;
}

unsigned int SocialManagerHooks::GetTopicTrait(const ActiveTopic* topic)
{
    return topic ? topic->traitKind : 0;
}

// The default always makes a topic; a null holder is recorded as GUID 0.
std::shared_ptr<ActiveTopic> SocialManagerHooks::MakeTopic(ActiveTopics::Names topic, Neighbor* holder)
{
    return std::make_shared<ActiveTopic>(topic, 0, holder ? holder->GetGUID() : 0);
}

// The holder parameter is ignored by this default; the topic's own test decides.
bool SocialManagerHooks::TopicPassesTest(ActiveTopic* topic, Neighbor*)
{
    return topic && topic->PassesTestFunction();
}

// True needs both a topic row limited to once per conversation and a manager that remembers the
// action. A topic without that limit is never reported as used, however often the action was
// played.
bool SocialManagerHooks::IsTopicalSocialUsed(Neighbor* actor, const ActiveTopic* topic, Action::Names action)
{
    const ActiveTopicDataRow* row = topic ? FindActiveTopicRow(topic->topic) : nullptr;
    const PersonSocialManager* manager = GetPersonSocialManager(actor);
    return row && row->OncePerConversation() && manager && manager->HasTopicalSocialAlreadyBeenUsed(action);
}

bool SocialManagerHooks::IsInConversationWith(Neighbor* actor, Neighbor* target)
{
    const PersonSocialManager* manager = GetPersonSocialManager(actor);
    const Conversation* conversation = manager ? manager->GetConversation() : nullptr;
    return conversation && conversation->ContainTav(target);
}

// kNone covers several cases: no manager, no conversation, or a conversation that does not contain
// the target.
Action::Names SocialManagerHooks::GetConversationAction(Neighbor* actor, Neighbor* target)
{
    const PersonSocialManager* manager = GetPersonSocialManager(actor);
    const Conversation* conversation = manager ? manager->GetConversation() : nullptr;
    return conversation && conversation->ContainTav(target) ? conversation->GetAction() : Action::kNone;
}

bool SocialManagerHooks::IsHavingActiveConversation(Neighbor* tav)
{
    const PersonSocialManager* manager = GetPersonSocialManager(tav);
    return manager && manager->IsHavingActiveConversation();
}

bool SocialManagerHooks::ShouldStayInCurrentConversation(Neighbor* tav)
{
    const PersonSocialManager* manager = GetPersonSocialManager(tav);
    return manager && manager->ShouldStayInCurrentConversation();
}

bool SocialManagerHooks::CanStartSocialWithReservedTav(Neighbor* actor, Neighbor* target)
{
    PersonSocialManager* manager = GetPersonSocialManager(actor);
    // The manager's answer is a number; any nonzero value counts as yes.
    return manager && manager->CanStartSocialWithReservedTav(target) != 0;
}

// Appends to out without clearing it, and adds nothing when the actor has no person object. The
// actor is not filtered out, so a caller that wants only others must skip it.
void SocialManagerHooks::GetSpawnedTavs(Neighbor* actor, std::vector<std::pair<Neighbor*, float>>& out)
{
    const cXObject* actorPerson = actor ? actor->GetPerson() : nullptr;
    if (!actorPerson)
        return;
    ::SpawnerManager& spawner = ::GetSpawnerManager();
    // Both ends of the distance use the spawner's expected positions, so the values are comparable
    // with each other.
    const EVec3 from = spawner.GetTavExpectedPos(actorPerson->GetID());
    // Bounded by the object ids, should a spawner hand out a loop.
    short id = spawner.GetNextTavID(0);
    // Id 0 both starts the walk and ends it. The guard stops after 0x8000 = 32768 steps, one more
    // than the count of positive short values.
    for (int guard = 0; id != 0 && guard < 0x8000; ++guard, id = spawner.GetNextTavID(id))
    {
        cXObject* person = cXObject::GetObjectFromID(id);
        Neighbor* record = person ? person->GetNeighbor() : nullptr;
        // Ids whose object or record is gone are passed over, and the walk goes on.
        if (record)
            out.emplace_back(record, ::SpawnerManager::GetPositionDelta(from, spawner.GetTavExpectedPos(id)));
    }
}

// Without a callback registry the call does nothing, and the caller is not told.
void SocialManagerHooks::ActionCallback(const char* name, Neighbor* actor, Neighbor* target,
                                        const std::shared_ptr<ActiveTopic>& topic)
{
    if (const SocialCallbacks* callbacks = ::GetSocialCallbacks())
        callbacks->ActionCallback(name, actor, target, topic);
}

// A pair without a relationship learns nothing; the relationship is not created here.
void SocialManagerHooks::ConsiderLearningAboutTargetTav(Relationship* relationship, Neighbor* actor, Neighbor* target,
                                                        const SocialRule& rule)
{
    if (relationship)
        relationship->ConsiderLearningAboutTargetTav(actor, target, rule);
}

// The person is passed on unchecked, unlike in most hooks above.
void SocialManagerHooks::PostEvent(int event, cXObject* person)
{
    GetLifeServices().NotifyEvent(event, person);
}

} // namespace Simulation::Socializing
