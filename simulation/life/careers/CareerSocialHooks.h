// The careers' answers to the social tests: who is whose boss, whether a
// raise is there to ask for, the job a person lost and its boss, school.
#pragma once

#include "simulation/social/manager/SocialManagerHooks.h"

namespace Simulation::Careers
{

class CareerSocialHooks : public Socializing::SocialManagerHooks
{
public:
    // The level of the job in that career, main or part-time; 0 outside it.
    int GetCareerLevel(Neighbor* tav, int career) override;
    bool IsBossOf(Neighbor* boss, Neighbor* worker, bool partTime) override;
    bool IsRaiseAvailableWhenAskedFor(Neighbor* tav, bool partTime) override;
    bool IsInSchool(Neighbor* tav) override;
    bool HasLostJobWithBoss(Neighbor* tav, Neighbor* boss, bool partTime) override;
    int GetLostJobCareerWithBoss(Neighbor* tav, Neighbor* boss, bool partTime) override;
    int GetCareerTopic(Neighbor* tav, bool partTime) override;
    int GetTotalHourlySalary(Neighbor* tav, bool flag) override;
    int GetJobControllerGUID() override;
    // The opportunities' offer dialog.
    void ShowOpportunityUI(Neighbor* actor, Neighbor* giver, unsigned int opportunity) override;
    // The town's parties, of which there are none yet.
    bool IsHostOfAParty(Neighbor* tav, int type) override;
    bool IsPreparingAParty(Neighbor* tav, int type) override;
};

} // namespace Simulation::Careers
