/*
 * Answers the town's questions by finding the pair's relationship in a manager and handing the
 * question on to it. Pair methods go through Find, which settles missing managers and persons in
 * one place. Questions and UpdateLiking look only for an existing relationship, while the other
 * pair changes create one when needed. ForgetTrait and GetOthers instead walk the set of
 * relationships the manager holds for one person.
 */
#include "simulation/social/relationships/TownRelationshipStore.h"

#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation::Socializing
{

RelationshipManager* TownRelationshipStore::Manager() const
{
    // The game's manager is fetched at each call and not kept, so a store built before that
    // manager exists still finds it later.
    return mpManager ? mpManager : ::GetRelationshipManager();
}

Relationship* TownRelationshipStore::Find(const Neighbor* a, const Neighbor* b, bool create) const
{
    RelationshipManager* manager = Manager();
    // A missing person, or the same person twice, gives null, which the callers turn into 0, 0.0,
    // false or no action.
    if (!manager || !a || !b || a == b)
        return nullptr;
    return manager->GetRelationship(a->GetGUID(), b->GetGUID(), create);
}

bool TownRelationshipStore::GetRelationship(const Neighbor* a, const Neighbor* b, bool create)
{
    return Find(a, b, create) != nullptr;
}

int TownRelationshipStore::GetState(const Neighbor* a, const Neighbor* b)
{
    const Relationship* relationship = Find(a, b, false);
    return relationship ? relationship->GetLTR().GetState() : 0;
}

float TownRelationshipStore::GetLiking(const Neighbor* a, const Neighbor* b)
{
    const Relationship* relationship = Find(a, b, false);
    // A liking of 0.0 can also be real; GetRelationship with create false tells a pair without a
    // relationship apart.
    return relationship ? relationship->GetLTR().GetLiking() : 0.0f;
}

bool TownRelationshipStore::UpdateLiking(const Neighbor* a, const Neighbor* b, float delta)
{
    // A change of liking does not bring a relationship into being; the false result tells the
    // caller that nothing was there to change.
    Relationship* relationship = Find(a, b, false);
    if (!relationship)
        return false;
    relationship->GetLTR().UpdateLiking(delta);
    return true;
}

bool TownRelationshipStore::Test(const Neighbor* a, const Neighbor* b, Predicate predicate)
{
    const Relationship* relationship = Find(a, b, false);
    if (!relationship)
        return false;
    const LongTermRelationship& ltr = relationship->GetLTR();
    switch (predicate)
    {
    case kEnemies:
        return ltr.AreEnemies();
    case kFriends:
        return ltr.AreFriends();
    case kRomantic:
        return ltr.AreRomantic();
    case kExes:
        return ltr.AreExes();
    }
    return false;
}

bool TownRelationshipStore::HasInteractionFlag(const Neighbor* a, const Neighbor* b, unsigned int bits)
{
    const Relationship* relationship = Find(a, b, false);
    return relationship && relationship->GetLTR().HasInteractionFlag(bits);
}

void TownRelationshipStore::TieFamily(const Neighbor* a, const Neighbor* b, bool quiet)
{
    Relationship* relationship = Find(a, b, true);
    if (!relationship)
        return;
    RelationshipManager* manager = relationship->GetManager();
    // The family liking is the friends' row's, as the repair after a load gives it.
    const SocialLTRData* row = manager->GetLongTermRelationshipQuickData().GetLTRData(LTR::kFriend);
    // Without a friends' row the liking passed on is 0.0, and the tie still goes on to the family
    // information.
    const float liking = row ? static_cast<float>(row->ForcedLikingMin()) : 0.0f;
    // The flag is remembered and put back as it was, so a quiet tie made during a running
    // consistency pass does not end that pass. When quiet is false the last call merely writes the
    // same value.
    const bool was = manager->IsConsistencyPass();
    if (quiet)
        manager->SetConsistencyPass(true);
    relationship->GetLTR().UpdateLiking(liking);
    manager->SetConsistencyPass(was);
    // Learning comes after the flag is restored, so quiet covers the liking change alone.
    relationship->LearnFamilyInformation();
}

void TownRelationshipStore::SetPartnerKnown(const Neighbor* a, const Neighbor* b)
{
    if (Relationship* relationship = Find(a, b, true))
        relationship->SetPartnerKnown(true);
}

void TownRelationshipStore::UpdateLearnedInfoForBoss(const Neighbor* a, const Neighbor* b)
{
    if (Relationship* relationship = Find(a, b, true))
        relationship->UpdateLearnedInfoForBoss();
}

void TownRelationshipStore::ForgetTrait(const Neighbor* tav, int trait)
{
    RelationshipManager* manager = Manager();
    // Without a manager or a person there is no set, and the walk is skipped.
    const TavRelationships* set = manager && tav ? manager->GetTavRelationships(tav) : nullptr;
    if (set)
        for (const auto& [guid, relationship] : set->GetMap())
            if (InformationLearnedAboutTav* info = relationship->GetInformationAbout(tav))
                info->ForgetTrait(trait);
}

void TownRelationshipStore::MakeAcquaintances(const Neighbor* a, const Neighbor* b)
{
    if (Relationship* relationship = Find(a, b, true))
        relationship->MakeAcquaintances();
}

void TownRelationshipStore::MoveTowardContext(const Neighbor* actor, const Neighbor* other, int context)
{
    Relationship* relationship = Find(actor, other, true);
    if (!relationship)
        return;
    // The relationship supplies the non-const persons that the calls below need: the other one of
    // other is the actor, and the reverse.
    Neighbor* self = relationship->GetOtherTav(other);
    Neighbor* them = relationship->GetOtherTav(actor);
    Commodity::Names commodity = Commodity::kNone;
    // The delta is computed in its own statement because the call also fills commodity, which the
    // next call passes along. Nested in that call's argument list, the two would depend on the
    // order of evaluation. A context without a row gives commodity 0 and delta 0.0.
    const float delta = relationship->GetSTC().GetDeltaForDesiredSTC(self, static_cast<STC::Names>(context), commodity);
    relationship->UpdateSTCFromOutsideConversation(self, them, commodity, delta);
}

std::vector<Neighbor*> TownRelationshipStore::GetOthers(const Neighbor* tav)
{
    // The list is the caller's own copy, so walking it does not touch the manager's set. The
    // persons in it are not handed over.
    std::vector<Neighbor*> others;
    RelationshipManager* manager = Manager();
    const TavRelationships* set = manager && tav ? manager->GetTavRelationships(tav) : nullptr;
    if (set)
        for (const auto& [guid, relationship] : set->GetMap())
            if (Neighbor* other = relationship->GetOtherTav(tav))
                others.push_back(other);
    return others;
}

void TownRelationshipStore::DeleteTavRelationships(const Neighbor* tav)
{
    if (RelationshipManager* manager = Manager(); manager && tav)
        manager->DeleteTavRelationships(tav);
}

bool TownRelationshipStore::AllowSameSexGenderPreferences()
{
    const RelationshipManager* manager = Manager();
    // Without a manager the answer is false.
    return manager && manager->AllowSameSexGenderPreferences();
}

void TownRelationshipStore::IncreaseSameSexPreferenceLevel()
{
    if (RelationshipManager* manager = Manager())
        manager->IncreaseSameSexPreferenceLevel();
}

} // namespace Simulation::Socializing
