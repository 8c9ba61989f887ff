// The social managers' answers to the libraries below them: each record's
// social manager, and the autonomy's social questions (whom to approach
// and what to do), answered by the person's social manager.
#pragma once

#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/AutonomyServices.h"

#include <cstddef>
#include <vector>

namespace Simulation::Socializing
{

class SocialNeighborServices : public PersonNeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override;
};

// A social autonomy chose: the actor's and the target's GUIDs and the
// action, 0 for an approach of the selected person.
struct SocialChoice
{
    int actor = 0;
    int target = 0;
    int action = 0;
};

class SocialAutonomyServices : public AutonomyServices
{
public:
    // The choices since the last call, oldest first; the list is emptied.
    // Only the latest kKeptChoices are kept between two calls.
    static std::vector<SocialChoice> TakeChoices();
    static constexpr std::size_t kKeptChoices = 4096;

    // The tree table entry of a person that runs a social action.
    static constexpr int kSocialEntry = 25;

    bool IsInSocialMotiveFailure(cXPerson* person) override;
    bool CanSocializeWith(cXPerson* actor, cXPerson* target) override;
    float CalculateDesireToSocializeWith(cXPerson* actor, cXPerson* target) override;
    bool AllowSocialAttemptWithPlayer(cXPerson* person) override;
    void UpdateSocialAttemptWithPlayer(cXPerson* person) override;
    bool GetLiking(cXPerson* actor, cXPerson* target, float& liking) override;
    bool GetHighestScoringInteractionForAutonomy(cXPerson* actor, cXPerson* target, Interaction& out) override;
    // The person's conversation, from its social manager.
    bool ShouldStayInCurrentConversation(cXPerson* person) override;
    bool IsConversationWithSelectedOrAnimating(cXPerson* person) override;
    bool IsHavingActiveConversation(cXPerson* person) override;
    cXPerson* GetConversationPartner(cXPerson* person) override;
    void LeaveConversation(cXPerson* person) override;

    // The exchanges completed since the last call, oldest first: actor,
    // target, action, the outcome commodity and the liking after.
    struct Exchange
    {
        int actor = 0;
        int target = 0;
        int action = 0;
        int outcome = 0;
        float liking = 0.0f;
    };
    static std::vector<Exchange> TakeExchanges();
    static void NoteExchange(const Exchange& exchange);
};

} // namespace Simulation::Socializing
