/*
 * Plugs the social code into the game's service points. InstallSocialServices registers the
 * adapters through which the rest flows: the game layer asks for the social singletons and rule
 * tables, the simulator updates and streams relationships and conversations, object code reads
 * action rows, and the rule engine gets its named tests and chance budgets. The simulator's
 * adapter holds no manager; it looks up the global one on each call and does nothing, or answers
 * false, when there is none. What CreateManager allocates must come back through DestroyManager
 * under the same identifier.
 */
#include "simulation/social/services/SocialGameHooks.h"

#include "simulation/base/common/SimServices.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/social/conversation/Conversation.h"
#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/relationships/TownRelationshipStore.h"
#include "simulation/social/rules/SocialRuleManager.h"
#include "simulation/social/services/SocialCallbacks.h"
#include "simulation/social/tests/SocialTests.h"
#include "simulation/social/topics/ActiveTopic.h"
#include "simulation/town/neighborhood/Neighborhood.h"

namespace Simulation::Socializing
{

void* SocialGameHooks::CreateManager(GameManager which)
{
    if (which == GameManager::kSocialManagerData)
        return new SocialManagerData;
    // Its state is the tables' index, built with the social rule tables.
    if (which == GameManager::kSocialRule)
        return new SocialRuleManager;
    if (which == GameManager::kSocialTests)
    {
        auto* tests = new SocialTests;
        // Initialize is what enters the named tests in the registry. Without it the names would
        // not be found, and RunTest lets an unknown name pass.
        tests->Initialize();
        return tests;
    }
    if (which == GameManager::kConversation)
        return new ConversationManager;
    if (which == GameManager::kSocialCallbacks)
        return new SocialCallbacks;
    if (which == GameManager::kActiveTopicTests)
    {
        auto* tests = new ActiveTopicTests;
        tests->Initialize();
        return tests;
    }
    if (which == GameManager::kRelationship)
    {
        // Without an object folder the manager is still created, with a null objects database.
        const ObjectFolder* folder = GetObjectFolder();
        // The commodity definitions are the social tables', made after it.
        return new RelationshipManager(folder ? folder->GetObjectsDatabase() : nullptr, nullptr);
    }
    // Null tells the caller that the identifier is not one this subsystem creates.
    return nullptr;
}

// The pointer arrives untyped, so the identifier alone selects the destructor. A kind added to
// CreateManager needs its branch here too, or the object is never deleted.
void SocialGameHooks::DestroyManager(GameManager which, void* manager)
{
    if (which == GameManager::kSocialManagerData)
        delete static_cast<SocialManagerData*>(manager);
    else if (which == GameManager::kRelationship)
        delete static_cast<RelationshipManager*>(manager);
    else if (which == GameManager::kSocialRule)
        delete static_cast<SocialRuleManager*>(manager);
    else if (which == GameManager::kSocialTests)
        delete static_cast<SocialTests*>(manager);
    else if (which == GameManager::kConversation)
        delete static_cast<ConversationManager*>(manager);
    else if (which == GameManager::kSocialCallbacks)
        delete static_cast<SocialCallbacks*>(manager);
    else if (which == GameManager::kActiveTopicTests)
        delete static_cast<ActiveTopicTests*>(manager);
}

void SocialGameHooks::BuildTable(GameTable table)
{
    if (table == GameTable::kSocialRules)
        SocialRuleManager::CreateDataStructures();
}

void SocialGameHooks::ReleaseTable(GameTable table)
{
    if (table == GameTable::kSocialRules)
        SocialRuleManager::DestroyDataStructures();
}

bool SocialSimServices::HasRelationshipManager()
{
    return ::GetRelationshipManager() != nullptr;
}

void SocialSimServices::StreamRelationships(ReconBuffer* buffer, int version)
{
    if (RelationshipManager* manager = ::GetRelationshipManager())
        manager->DoStream(buffer, version);
}

bool SocialSimServices::HasConversationManager()
{
    return ::GetConversationManager() != nullptr;
}

void SocialSimServices::UpdateConversations()
{
    if (ConversationManager* manager = ::GetConversationManager())
        manager->UpdateConversations();
}

void SocialSimServices::StreamConversations(ReconBuffer* buffer, int version)
{
    if (ConversationManager* manager = ::GetConversationManager())
        manager->DoStream(buffer, version);
}

void SocialSimServices::CheckRelationships()
{
    RelationshipManager* manager = ::GetRelationshipManager();
    Neighborhood* town = GetNeighborhood();
    if (!manager || !town)
        return;
    // The check is given its own lists of families and neighbors, copied from the town's, rather
    // than the town's containers.
    std::vector<Family*> households;
    for (int i = 0; i < town->GetNumFamilies(); ++i)
        households.push_back(town->GetFamilyByIndex(i));
    manager->CheckConsistency(std::vector<Neighbor*>(town->NeighborsBegin(), town->NeighborsEnd()), households);
}

bool SocialActionRows::GetSocialAction(int action, SocialActionView* out) const
{
    // The game's tables are looked up at each call, not at construction, so the static instance
    // made by InstallSocialServices can exist before them.
    const SocialManagerData* data = mpData ? mpData : ::GetSocialManagerData();
    const SocialActionDataRow* row =
        data ? data->GetActionQuickData().GetSocialAction(static_cast<Action::Names>(action)) : nullptr;
    // The view is left untouched for an unknown action or when no tables exist, so callers must
    // look at the result first.
    if (!row)
        return false;
    out->balloon = row->Balloon();
    out->leaveAfter = row->LeaveAfter();
    return true;
}

namespace
{

// The rules' named tests are the game's social tests.
class SocialTestRuleHooks : public SocialRuleHooks
{
public:
    bool SpecificActionTest(const char* name, Neighbor* actor, Neighbor* target,
                            const std::shared_ptr<ActiveTopic>& topic) override
    {
        // The tests take the topic by non-const reference, so a local pointer is handed over. It
        // shares the same topic object: a subject set by a test is seen by the caller, a replaced
        // pointer is not.
        std::shared_ptr<ActiveTopic> given = topic;
        // Rules run their tests as not autonomous, so the limits that apply to autonomous socials,
        // such as those in KissBase, do not take effect on this path.
        return SocialTests::SpecificActionTest(name, actor, target, given, false);
    }
    // The persons' own chance budgets and effectiveness, where they have a
    // social manager.
    int GetNumChancesLeft(Neighbor* actor, Action::Names action) override
    {
        const PersonSocialManager* manager = GetPersonSocialManager(actor);
        return manager ? manager->GetNumChancesLeft(action) : SocialRuleHooks::GetNumChancesLeft(actor, action);
    }
    bool HasIncreasedEffectiveness(Neighbor* tav, unsigned short bits) override
    {
        PersonSocialManager* manager = GetPersonSocialManager(tav);
        return manager ? manager->HasIncreasedEffectiveness(bits)
                       : SocialRuleHooks::HasIncreasedEffectiveness(tav, bits);
    }
    bool HasDecreasedEffectiveness(Neighbor* tav, unsigned short bits) override
    {
        PersonSocialManager* manager = GetPersonSocialManager(tav);
        return manager ? manager->HasDecreasedEffectiveness(bits)
                       : SocialRuleHooks::HasDecreasedEffectiveness(tav, bits);
    }
};

} // namespace

void InstallSocialServices()
{
    // These are static because the registrations below keep using their addresses after this
    // function returns.
    static SocialGameHooks s_hooks;
    static SocialActionRows s_rows;
    static SocialSimServices s_sim;
    static TownRelationshipStore s_town;
    static SocialTestRuleHooks s_rules;
    SocialRuleManager::SetHooks(&s_rules);
    SetGameHooks(GameSubsystem::kSocial, &s_hooks);
    SetSocialActionSource(&s_rows);
    SetTownRelationships(&s_town);
    // The services record is read, changed in one field and written back, so that what other
    // subsystems put in it is kept.
    SimServices services = GetSimServices();
    services.social = &s_sim;
    SetSimServices(services);
}

} // namespace Simulation::Socializing
