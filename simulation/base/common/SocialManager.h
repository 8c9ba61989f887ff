// A person record's part in socialising, as the trees and the simulator core
// reach it. Non-zero answers mean yes. The defaults are those of a person who
// is in no conversation and who is offered nothing; the social subsystem
// derives its manager from this.
#pragma once

#include "simulation/base/tree/GameTime.h"

class Neighbor;

namespace Simulation::Socializing
{

class ConversationView;

class SocialManager
{
public:
    // When someone last tried to socialise with the player's person.
    static GameTime smWhenSomeoneAttemptedSocialWithPlayer;

    virtual ~SocialManager();
    virtual int GenerateActionMenus(Neighbor*) { return 0; }
    virtual int StartSocializingWith(Neighbor*, int /*action*/, int, unsigned int, int) { return 0; }
    virtual int PreActionUpdate(Neighbor*) { return 0; }
    virtual int PostActionUpdate(Neighbor*) { return 0; }
    virtual void SocialActionDone(Neighbor*, int /*outcome*/) {}
    virtual void LeaveConversation(bool) {}
    // The effectiveness of the person's socials is computed again.
    virtual void ResetSocialEffectivenessUpdate() {}
    virtual short GetSocialFeedback(Neighbor*) { return 0; }
    virtual ConversationView* GetConversation() { return nullptr; }
    virtual void AddTopic(int /*topic*/, Neighbor* /*about*/) {}
    // A partner's jealousy at its level (1 to 3).
    virtual void OnIWasCheatedOn(Neighbor* /*cheater*/, Neighbor* /*thirdParty*/, int /*level*/) {}
    virtual int IsActionAvailable(int /*action*/, Neighbor*) { return 0; }
    virtual int IsActionAccepted(int /*action*/, Neighbor*) { return 0; }
    virtual int SetRandomAnimLoopIndex(Neighbor*) { return 0; }
    virtual void ResetSocialAnimRefID() {}
    virtual int IsReservingOtherTav(Neighbor*) { return 0; }
    virtual int IsReservedByATav() { return 0; }
    virtual int CanStartSocialWithReservedTav(Neighbor*) { return 0; }
};

} // namespace Simulation::Socializing
