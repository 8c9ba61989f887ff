/*
 * Answers questions about a record by way of its live person: each query but the pregnancy one
 * first goes through LivePerson and then asks the person or its autonomy. The pregnancy answer
 * comes from the record itself, so it needs no live person.
 */
#include "simulation/person/services/PersonCommodityServices.h"

#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation
{

namespace
{
// Null for a null record; the callers below turn a null result into their own default.
cXPerson* LivePerson(const Neighbor* owner)
{
    return owner ? PersonCast(owner->GetPerson()) : nullptr;
}
} // namespace

bool PersonCommodityServices::NeedToReturnHome(const Neighbor* owner)
{
    cXPerson* person = LivePerson(owner);
    return person && person->GetFBA().NeedToReturnHome();
}

int PersonCommodityServices::ShouldBeInBedSinceWhen(const Neighbor* owner)
{
    cXPerson* person = LivePerson(owner);
    // Without a live person the answer is -1, not 0.
    return person ? person->GetFBA().ShouldBeInBedSinceWhen() : -1;
}

bool PersonCommodityServices::IsHome(const Neighbor* owner)
{
    cXPerson* person = LivePerson(owner);
    return person && person->IsHome();
}

bool PersonCommodityServices::IsInVehicle(const Neighbor* owner)
{
    const cXPerson* person = LivePerson(owner);
    return person && person->IsInVehicle();
}

bool PersonCommodityServices::IsAutonomous(const Neighbor* owner)
{
    cXPerson* person = LivePerson(owner);
    return person && person->IsAutonomous();
}

bool PersonCommodityServices::IsOnLogicalLot(const Neighbor* owner)
{
    cXPerson* person = LivePerson(owner);
    // Unlike the other queries, a missing person answers true here, so a record without a live
    // person counts as on a logical lot.
    return !person || GetAutonomyServices().IsLogicalLot(person->GetCurrentLot());
}

bool PersonCommodityServices::ShouldDecayHungerAndBladderFasterForPregnancy(const Neighbor* owner)
{
    return owner && owner->ShouldDecayHungerAndBladderFasterForPregnancy();
}

} // namespace Simulation
