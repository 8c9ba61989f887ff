/*
 * Supplies the default answers a person record gets when no other services are installed. It makes
 * and deletes the record's managers, and sends the other requests back to the record itself, to
 * the town, to the town's relationships or to the unlock manager. GetNeighborServices returns the
 * built-in object until SetNeighborServices puts another in its place.
 */
#include "simulation/town/services/NeighborServices.h"

#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/RecordLifeManagers.h"
#include "simulation/town/record/RelMatrixImpl.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/SocialStandIns.h"

NeighborManager::~NeighborManager() = default;
RelMatrix::~RelMatrix() = default;

// The caller owns the new matrix and has to delete it.
RelMatrix* RelMatrix::CreateInstance()
{
    return new RelMatrixImpl;
}

NeighborServices::~NeighborServices() = default;

NeighborManager* NeighborServices::CreateManager(NeighborManager::Kind kind, Neighbor*)
{
    switch (kind)
    {
    case NeighborManager::kSocial:
        return new Simulation::Socializing::SocialManagerStandIn;
    case NeighborManager::kWishes:
        return new Simulation::WishesManagerStandIn;
    case NeighborManager::kOpportunity:
        return new Simulation::Opportunities::StoredOpportunityManager;
    case NeighborManager::kLifetimeReward:
        return new Simulation::StoredLifetimeRewardManager;
    default:
        // The remaining kinds share the plain base class, told apart by GetKind alone. This
        // constructor leaves the exact class null, so ManagerCast goes on to KnownCast for them.
        return new NeighborManager(kind);
    }
}

// Pairs with the `new` in CreateManager; the virtual destructor lets the base pointer delete each
// of the classes made there. Null is harmless.
void NeighborServices::DestroyManager(NeighborManager* manager)
{
    delete manager;
}

void NeighborServices::RemoveNeighborRelationships(Neighbor* record)
{
    if (Neighborhood* town = GetNeighborhood())
        town->RemoveNeighborRelationships(record);
}

void NeighborServices::AgeTypeChanged(Neighbor* record, int ageType)
{
    if (record)
        record->ChangeAgeType(ageType);
}

void NeighborServices::RefreshFlammability(Neighbor* record)
{
    if (record)
        record->ResetFlammability();
}

void NeighborServices::DeleteTavRelationships(Neighbor* record)
{
    GetTownRelationships().DeleteTavRelationships(record);
}

short NeighborServices::CountRelationshipsOfType(const Neighbor* record, int type, bool charactersOnly)
{
    return record ? record->CountRelationshipsOfType(type, charactersOnly) : 0;
}

void NeighborServices::UnlockFeature(const char* name, bool add)
{
    GetUnlockManager()->UnlockFeature(name, add);
}

namespace
{
NeighborServices s_defaultServices;
NeighborServices* s_services = &s_defaultServices;
} // namespace

NeighborServices& GetNeighborServices()
{
    return *s_services;
}

void SetNeighborServices(NeighborServices* services)
{
    // Ownership does not pass: the installed services must stay alive until they are replaced.
    s_services = services ? services : &s_defaultServices;
}
