/*
 * Answers the autonomy's social questions by finding the asking person's PersonSocialManager and
 * passing the question on, with a neutral answer (false, 0 or null) when there is none. Beside
 * this it keeps two file-level logs: one of the choices autonomy made, one of the exchanges handed
 * to NoteExchange. The Take calls give a log away and leave it empty. Both logs are static and
 * shared by every instance, so ResetSocialStatics empties them together with the managers' own
 * statics.
 */
#include "simulation/social/manager/SocialManagerServices.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/manager/SocialManagerCalls.h"
#include "simulation/social/manager/SocialManagerHooks.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation::Socializing
{

namespace
{

Neighbor* RecordOf(cXPerson* person)
{
    return person ? person->GetNeighbor() : nullptr;
}

// A null person becomes a null record and is passed on like that; the callers test the manager
// they get back, not the person.
PersonSocialManager* SocialOf(cXPerson* person)
{
    return GetPersonSocialManager(RecordOf(person));
}

std::vector<SocialChoice> sChoices;

void NoteChoice(const Neighbor* actor, const Neighbor* target, int action)
{
    // At 4096 entries the oldest 2048 go at once and the new one becomes entry 2049. Dropping half
    // keeps the costly shift of the vector rare; dropping one at a time would shift it on each
    // call once the log is full.
    if (sChoices.size() >= SocialAutonomyServices::kKeptChoices)
        sChoices.erase(sChoices.begin(), sChoices.begin() + SocialAutonomyServices::kKeptChoices / 2);
    // A missing actor or target is logged as GUID 0, so the entry is still written.
    sChoices.push_back({actor ? actor->GetGUID() : 0, target ? target->GetGUID() : 0, action});
}

} // namespace

NeighborManager* SocialNeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor* record)
{
    // The social kind is the one handled here; other kinds go to the base class, which must stay
    // the fallback for them.
    if (kind == NeighborManager::kSocial)
        return new PersonSocialManager(record);
    return PersonNeighborServices::CreateManager(kind, record);
}

bool SocialAutonomyServices::IsInSocialMotiveFailure(cXPerson* person)
{
    const PersonSocialManager* social = SocialOf(person);
    return social && social->IsInSocialMotiveFailure(false);
}

bool SocialAutonomyServices::CanSocializeWith(cXPerson* actor, cXPerson* target)
{
    const PersonSocialManager* social = SocialOf(actor);
    return social && social->CanSocializeWith(RecordOf(target), true);
}

float SocialAutonomyServices::CalculateDesireToSocializeWith(cXPerson* actor, cXPerson* target)
{
    const PersonSocialManager* social = SocialOf(actor);
    return social ? social->CalculateDesireToSocializeWith(RecordOf(target)) : 0.0f;
}

bool SocialAutonomyServices::AllowSocialAttemptWithPlayer(cXPerson* person)
{
    const PersonSocialManager* social = SocialOf(person);
    return social && social->AllowSocialAttemptWithPlayer();
}

void SocialAutonomyServices::UpdateSocialAttemptWithPlayer(cXPerson* person)
{
    PersonSocialManager* social = SocialOf(person);
    if (!social)
        return;
    social->UpdateSocialAttemptWithPlayer();
    // The manager's call names no target, so the log takes whoever is selected at this moment, or
    // GUID 0 when no one is.
    NoteChoice(social->GetOwner(), GetSocialManagerHooks().GetSelectedTav(), 0);
}

namespace
{
std::vector<SocialAutonomyServices::Exchange> sExchanges;
} // namespace

void SocialAutonomyServices::NoteExchange(const Exchange& exchange)
{
    if (sExchanges.size() >= kKeptChoices)
        sExchanges.erase(sExchanges.begin(), sExchanges.begin() + kKeptChoices / 2);
    sExchanges.push_back(exchange);
}

std::vector<SocialAutonomyServices::Exchange> SocialAutonomyServices::TakeExchanges()
{
    std::vector<Exchange> taken;
    // Swapping with an empty local hands over the entries without copying them and leaves the
    // static list ready for the next ones.
    taken.swap(sExchanges);
    return taken;
}

bool SocialAutonomyServices::ShouldStayInCurrentConversation(cXPerson* person)
{
    const PersonSocialManager* social = SocialOf(person);
    return social && social->ShouldStayInCurrentConversation();
}

bool SocialAutonomyServices::IsConversationWithSelectedOrAnimating(cXPerson* person)
{
    const PersonSocialManager* social = SocialOf(person);
    // Without a conversation the answer is false, even when the person asked about is the selected
    // one.
    const Conversation* conversation = social ? social->GetConversation() : nullptr;
    if (!conversation)
        return false;
    return conversation->IsAnimating() || conversation->ContainTav(GetSocialManagerHooks().GetSelectedTav());
}

bool SocialAutonomyServices::IsHavingActiveConversation(cXPerson* person)
{
    const PersonSocialManager* social = SocialOf(person);
    return social && social->IsHavingActiveConversation();
}

cXPerson* SocialAutonomyServices::GetConversationPartner(cXPerson* person)
{
    const PersonSocialManager* social = SocialOf(person);
    const Neighbor* partner = social ? social->GetConversationPartner() : nullptr;
    // The manager knows the partner as a record, while autonomy works with persons, so the
    // record's object is cast back. Callers must expect null.
    return partner ? PersonCast(partner->GetPerson()) : nullptr;
}

void SocialAutonomyServices::LeaveConversation(cXPerson* person)
{
    if (PersonSocialManager* social = SocialOf(person))
        social->LeaveConversation(true);
}

void FixUpConversationsAfterLoad()
{
    if (ConversationManager* conversations = GetSocialManagerHooks().GetConversations())
        conversations->OnLoadFixUp();
}

std::vector<SocialChoice> SocialAutonomyServices::TakeChoices()
{
    std::vector<SocialChoice> taken;
    taken.swap(sChoices);
    return taken;
}

bool SocialAutonomyServices::GetLiking(cXPerson* actor, cXPerson* target, float& liking)
{
    RelationshipManager* relationships = GetSocialManagerHooks().GetRelationships();
    Neighbor* a = RecordOf(actor);
    Neighbor* b = RecordOf(target);
    const Relationship* relationship = relationships && a && b ? relationships->GetRelationship(a, b, false) : nullptr;
    // On false `liking` is left as the caller had it, so it must not be read then.
    if (!relationship)
        return false;
    liking = relationship->GetLTR().GetLiking();
    return true;
}

bool SocialAutonomyServices::GetHighestScoringInteractionForAutonomy(cXPerson* actor, cXPerson* target,
                                                                     Interaction& out)
{
    PersonSocialManager* social = SocialOf(actor);
    SocialActionCandidate chosen;
    // The target is tested before the search because the search is made for its record. When this
    // fails, neither `out` nor the log is touched.
    if (!social || !target || !social->GetHighestScoringInteractionForAutonomy(RecordOf(target), chosen))
        return false;
    // Starts zeroed, so a slot that SetupActionParam leaves alone reaches the interaction as 0.
    short params[Interaction::kStackArgs] = {};
    chosen.SetupActionParam(params);
    // Whatever action was chosen, the interaction uses the same tree entry, 25; the details of the
    // choice travel in the stack variables set next.
    out = Interaction(actor, target, kSocialEntry, 0);
    out.SetStackVars(params);
    NoteChoice(RecordOf(actor), RecordOf(target), chosen.GetAction());
    return true;
}

void HandlePassiveActiveTopics(Neighbor* record, const std::vector<unsigned int>& topics)
{
    PersonSocialManager* social = GetPersonSocialManager(record);
    if (!social)
        return;
    std::vector<ActiveTopics::Names> names;
    // The topics arrive as plain numbers and are cast without a range check, so the caller must
    // pass values of ActiveTopics::Names.
    for (unsigned int topic : topics)
        names.push_back(static_cast<ActiveTopics::Names>(topic));
    social->HandlePassiveActiveTopics(names);
}

void ResetSocialStatics()
{
    PersonSocialManager::ResetStatics();
    // Entries left here would come out of the next Take call as if they had happened after the
    // reset.
    sChoices.clear();
    sExchanges.clear();
}

} // namespace Simulation::Socializing
