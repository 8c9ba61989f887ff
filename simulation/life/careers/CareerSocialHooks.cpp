/*
 * Answers the social layer's questions about jobs, bosses, school, opportunities and parties.
 * Career questions are read from the PersonCareerManager of the person asked about, while
 * opportunity and party calls are passed to their own managers. Nothing is stored here, so each
 * answer reflects the managers' present state. A person without a career manager gets false or 0.
 */
#include "simulation/life/careers/CareerSocialHooks.h"

#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/townlife/PartyManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation::Careers
{

int CareerSocialHooks::GetCareerLevel(Neighbor* tav, int career)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    // An empty slot carries the unemployed id, so without this test asking for that id would match
    // the slot and return the level of a job that does not exist.
    if (!careers || career == CareerDataManager::cUnemployedCareerID)
        return 0;
    // The main slot is tried first, so if both slots held the same career, the main job's level
    // would be returned.
    for (bool partTime : {false, true})
        if (careers->GetCareerID(partTime) == career)
            return careers->GetJobLevel(partTime);
    return 0;
}

bool CareerSocialHooks::IsBossOf(Neighbor* boss, Neighbor* worker, bool partTime)
{
    const PersonCareerManager* careers = GetPersonCareerManager(boss);
    // The question goes to the boss's own list of subordinates, not to the worker's boss field, so
    // it is true only after SetBossOf has entered the worker there.
    return careers && worker && careers->IsBossOf(worker->GetGUID(), partTime);
}

bool CareerSocialHooks::IsRaiseAvailableWhenAskedFor(Neighbor* tav, bool partTime)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    return careers && careers->IsRaiseAvailableWhenAskedFor(partTime);
}

bool CareerSocialHooks::IsInSchool(Neighbor* tav)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    return careers && careers->IsInSchoolCareer();
}

bool CareerSocialHooks::HasLostJobWithBoss(Neighbor* tav, Neighbor* boss, bool partTime)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    short career = 0;
    // Two things must hold: the slot is empty now, and the job history has a job quit or fired
    // from under this boss. A person who has since found a new job of that kind no longer counts.
    return careers && boss && careers->IsUnemployed(partTime) &&
           careers->IsAudienceTheBossOfLostJob(boss->GetGUID(), partTime, career);
}

int CareerSocialHooks::GetLostJobCareerWithBoss(Neighbor* tav, Neighbor* boss, bool partTime)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    short career = 0;
    // The same conditions as in HasLostJobWithBoss, but the answer is the career id found in the
    // history. 0 stands for no such job.
    if (!careers || !boss || !careers->IsUnemployed(partTime) ||
        !careers->IsAudienceTheBossOfLostJob(boss->GetGUID(), partTime, career))
        return 0;
    return career;
}

int CareerSocialHooks::GetCareerTopic(Neighbor* tav, bool partTime)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    const CareerDataManager* data = GetCareerDataManager();
    // Unemployment is sorted out before the career lookup, so a jobless person has topic 0, as
    // does one whose career id is not in the data.
    if (!careers || !data || careers->GetCareerID(partTime) == CareerDataManager::cUnemployedCareerID)
        return 0;
    const Career career = data->GetCareerByID(careers->GetCareerID(partTime));
    return career ? career.GetActiveTopic() : 0;
}

int CareerSocialHooks::GetTotalHourlySalary(Neighbor* tav, bool flag)
{
    const PersonCareerManager* careers = GetPersonCareerManager(tav);
    return careers ? careers->GetTotalHourlySalary(flag) : 0;
}

int CareerSocialHooks::GetJobControllerGUID()
{
    return CareerDataManager::cJobControllerGUID;
}

void CareerSocialHooks::ShowOpportunityUI(Neighbor* actor, Neighbor* giver, unsigned int opportunity)
{
    // The opportunity arrives as a plain number and is cast without a range check here; an actor
    // without an opportunity manager sees no dialog.
    if (Opportunities::PersonOpportunityManager* opportunities = Opportunities::GetPersonOpportunityManager(actor))
        opportunities->ShowOpportunityUI(giver, static_cast<Opportunities::OpportunityNames>(opportunity));
}

bool CareerSocialHooks::IsHostOfAParty(Neighbor* tav, int type)
{
    return PartyManager::GetInstance().IsTavHostOfAParty(tav, static_cast<ePartyType>(type));
}

bool CareerSocialHooks::IsPreparingAParty(Neighbor* tav, int type)
{
    return PartyManager::GetInstance().IsTavPreparingAParty(tav, static_cast<ePartyType>(type));
}

} // namespace Simulation::Careers
