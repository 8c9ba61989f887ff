// The social managers' answers to the libraries below them: each record's
// social manager, and the autonomy's social questions (whom to approach
// and what to do), answered by the person's social manager.
#pragma once

#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/AutonomyServices.h"

namespace Simulation::Socializing
{

class SocialNeighborServices : public PersonNeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
};

class SocialAutonomyServices : public AutonomyServices
{
public:
    // The tree table entry of a person that runs a social action.
    static constexpr int kSocialEntry = 25;

    bool IsInSocialMotiveFailure(cXPerson* person) override;
    bool CanSocializeWith(cXPerson* actor, cXPerson* target) override;
    float CalculateDesireToSocializeWith(cXPerson* actor, cXPerson* target) override;
    bool AllowSocialAttemptWithPlayer(cXPerson* person) override;
    void UpdateSocialAttemptWithPlayer(cXPerson* person) override;
    bool GetLiking(cXPerson* actor, cXPerson* target, float& liking) override;
    bool GetHighestScoringInteractionForAutonomy(cXPerson* actor, cXPerson* target, Interaction& out) override;
};

} // namespace Simulation::Socializing
