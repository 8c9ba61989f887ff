#include "simulation/life/story/StoryAction.h"

#include "simulation/base/common/SimServices.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipDataRows.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/services/SocialVisitors.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/services/HouseholdServices.h"

namespace Simulation
{
namespace StoryProgression
{

StoryAction::~StoryAction() = default;

StoryActionFactory::~StoryActionFactory() = default;

FamilyImpl* StoryAction::GetActiveHousehold()
{
    Neighbor* record = GetHouseholdServices().GetSelectedRecord();
    return record ? dynamic_cast<FamilyImpl*>(record->GetFamily()) : nullptr;
}

cXObject* StoryAction::GivePerson(Neighbor* tav)
{
    if (!tav || tav->GetPerson())
        return tav ? tav->GetPerson() : nullptr;
    ObjectModule* registry = ObjectModule::Get();
    auto* person = registry ? PersonCast(registry->CreateNeighbor(tav)) : nullptr;
    if (!person)
        return nullptr;
    // The object module makes the person of the record's kind; tying the
    // two together (and the record's managers to them) is the maker's, as
    // it is for a loaded record.
    // Placed where it waits out of the world, as a load places it: its
    // footprint and room follow from where it stands, so that a save and
    // its reload hold the same person.
    person->SetLocation(person->GetLocation(), person->GetLevel());
    person->SetPersonData(cXPerson::kRecordIdEntry, tav->GetID());
    person->SetNeighbor(tav);
    tav->SetPerson(person);
    tav->InitializeManagers();
    // On the lot it stands on, as a load registers every person.
    person->UpdateAndRegisterLot(person->GetLocationVec(), true);
    return person;
}

void StoryAction::FillMissingTraits(Neighbor* tav)
{
    if (!tav)
        return;
    // A load makes every record's managers, with a person or without.
    tav->InitializeManagers();
    if (CommodityManager* commodities = GetCommodityManager(tav))
        commodities->AddMissingTraits();
}

void StoryAction::KeepTiesConsistent()
{
    if (SimSocialServices* social = GetSimServices().social)
        social->CheckRelationships();
}

void StoryAction::SendTavHome(Neighbor* tav)
{
    if (!tav)
        return;
    auto* household = dynamic_cast<FamilyImpl*>(tav->GetFamily());
    if (household && !LotsLayout::IsLotOutOfTown(household->GetHouseNumber()))
    {
        const bool hadPerson = tav->GetPerson() != nullptr;
        if (GivePerson(tav) && !hadPerson)
            FillMissingTraits(tav);
        Socializing::MakeVisitorGoHome(tav);
    }
    // The person is not registered on its home lot from afar: it stays on
    // the lot it stands on (out of the world, the root) until it walks or is
    // spawned there, which is the lot a load gives it. Registered at home
    // while standing elsewhere, it would count among the home lot's people
    // in play and not after a reload, and would stay listed on the lot it
    // left.
}

bool StoryAction::HasSignificantRelationship(FamilyImpl* household, Neighbor* tav)
{
    if (!household || !tav || tav->GetFamily() == household)
        return false;
    Neighborhood* town = GetNeighborhood();
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    if (!town || !relationships)
        return false;
    for (const FamilyMember& member : household->GetMembers())
    {
        const Neighbor* other = town->FindNeighborByGUID(member.guid);
        if (!other)
            continue;
        const Socializing::Relationship* relationship =
            relationships->GetRelationship(other->GetGUID(), tav->GetGUID(), false);
        if (!relationship)
            continue;
        const Socializing::SocialLTRData* state = relationship->GetCurrentLTRData();
        if ((state && (state->IsFriends() || state->IsRomantic() || state->IsExes())) ||
            relationship->GetLTR().AreEnemies())
            return true;
    }
    return false;
}

bool StoryAction::HasSignificantRelationship(FamilyImpl* first, FamilyImpl* second)
{
    if (!first || !second || first == second)
        return false;
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return false;
    for (const FamilyMember& member : second->GetMembers())
        if (Neighbor* tav = town->FindNeighborByGUID(member.guid))
            if (HasSignificantRelationship(first, tav))
                return true;
    return false;
}

// ---------------------------------------------------------------------------
// Two actions as one

CombinationAction::CombinationAction(const char* nameA, const char* nameB, const ActionTuning* tuning)
    : StoryAction(tuning)
{
    if (StoryProgressionManager* manager = StoryProgressionManager::Get())
    {
        mpActionA = manager->CreateAction(nameA);
        mpActionB = manager->CreateAction(nameB);
    }
}

CombinationAction::~CombinationAction()
{
    delete mpActionA;
    delete mpActionB;
}

bool CombinationAction::IsValid() const
{
    return mpActionA && mpActionB && mpActionA->IsValid() && mpActionB->IsValid();
}

float CombinationAction::GetMultiplier()
{
    if (!mpActionA || !mpActionB)
        return 0.0f;
    return mpActionB->GetMultiplier() * mpActionA->GetMultiplier();
}

void CombinationAction::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    if (mpActionA)
        mpActionA->UpdateDemographics(demographics);
    if (mpActionB)
        mpActionB->UpdateDemographics(demographics);
}

void CombinationAction::Execute()
{
    if (!mpActionA || !mpActionB)
        return;
    mpActionA->Execute();
    OnActionACompleted();
    mpActionB->Execute();
    OnActionBCompleted();
}

void CombinationAction::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    if (mpActionA)
        mpActionA->DescribeSubjects(out);
    if (mpActionB)
        mpActionB->DescribeSubjects(out);
}

} // namespace StoryProgression
} // namespace Simulation
