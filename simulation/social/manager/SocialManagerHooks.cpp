#include "simulation/social/manager/SocialManagerHooks.h"

#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation::Socializing
{

namespace
{
SocialManagerHooks sDefaultHooks;
SocialManagerHooks* sHooks = &sDefaultHooks;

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

Neighbor* SocialManagerHooks::GetSelectedTav()
{
    cXObject* selected = GetObjectWorldServices().GetSelectedPerson();
    return selected ? selected->GetNeighbor() : nullptr;
}

int SocialManagerHooks::GetSelectedFamilyHouse()
{
    const Neighbor* selected = GetSelectedTav();
    const Family* household = selected ? selected->GetFamily() : nullptr;
    return household ? household->GetHouseNumber() : 0;
}

bool SocialManagerHooks::IsBodyVisible(cXObject* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return person && person->IsInWorld() && !(record && record->IsInvisible());
}

int SocialManagerHooks::GetRoom(cXObject* person)
{
    auto* live = dynamic_cast<cXPerson*>(person);
    return live ? live->GetCurrentRoom() : 0;
}

bool SocialManagerHooks::IsAutonomous(cXObject* person)
{
    return person && person->IsAutonomous();
}

bool SocialManagerHooks::GetRunningInteraction(cXObject* person, int& priority, bool& mustRun)
{
    auto* live = dynamic_cast<cXPerson*>(person);
    const Interaction* running = live ? live->GetIndAction(0, true) : nullptr;
    if (!running)
        return false;
    priority = running->GetPriority();
    mustRun = running->GetMustRun();
    return true;
}

int SocialManagerHooks::GetRestrictedLot(cXObject* person)
{
    auto* live = dynamic_cast<cXPerson*>(person);
    return live ? live->GetFBA().GetRestrictedLotID() : 0;
}

bool SocialManagerHooks::WantsToWork(cXObject* person)
{
    auto* live = dynamic_cast<cXPerson*>(person);
    return live && live->GetFBA().WantToWork();
}

int SocialManagerHooks::GetCareer(Neighbor* tav, bool partTime)
{
    const Careers::CareerManager* careers = CareersOf(tav);
    return careers ? careers->GetCareerID(partTime) : Careers::cUnemployedCareerID;
}

int SocialManagerHooks::GetCareerLevel(Neighbor* tav, int career)
{
    if (!tav || career == Careers::cUnemployedCareerID)
        return 0;
    if (GetCareer(tav, false) == career)
        return tav->GetNeighborPersonData(Neighbor::kMainJobLevel);
    return 0;
}

SocialManagerHooks& GetSocialManagerHooks()
{
    return *sHooks;
}

void SetSocialManagerHooks(SocialManagerHooks* hooks)
{
    sHooks = hooks ? hooks : &sDefaultHooks;
}

} // namespace Simulation::Socializing
