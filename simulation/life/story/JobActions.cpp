/*
 * Picks a tav and a job change in each constructor, records the tav's state after the change in a
 * spec, and touches the real career only in Execute. A factory turns a key into an action, whose
 * constructor draws the tav through a search context that states who qualifies. The spec then
 * feeds the demographics for the prediction, while the trait multiplier scales the action's
 * appeal. Execute goes through the tav's career manager, so the spec and the career calls must
 * describe the same change. An action that found no tav stays inert: it is invalid, describes
 * nobody and executes nothing.
 */
#include "simulation/life/story/JobActions.h"

#include "simulation/base/tree/RandomUtil.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/Demographic.h"
#include "simulation/town/neighborhood/Globs.h"

#include <cstring>

namespace Simulation
{
namespace StoryProgression
{

using Careers::CareerDataManager;
using Careers::PersonCareerManager;

namespace
{

PersonCareerManager* CareersOf(const Neighbor* tav)
{
    // Gives null for a null tav, so the callers' single test of the manager also guards their
    // later use of the tav.
    return tav ? Careers::GetPersonCareerManager(tav) : nullptr;
}

bool Is(const char* key, const char* name)
{
    // Compares the text, not the pointer, so a key from another string still matches; a null key
    // matches nothing.
    return key && std::strcmp(key, name) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared

bool JobAction::MatchesAge(int ageType, int wanted)
{
    const auto grown = [](int age) {
        return age == TavCreationSpec::kAgeYoungAdult || age == TavCreationSpec::kAgeAdult;
    };
    // Equal ages match, and so do any two of the grown ages: an action for adults also takes a
    // young adult, but a teen or an elder matches only its own age.
    return ageType == wanted || (grown(ageType) && grown(wanted));
}

void JobAction::UpdateDemographics(std::vector<Demographic*>& demographics)
{
    // Without a tav the spec was never filled in, so there is no change to report.
    if (!mpTav)
        return;
    for (Demographic* demographic : demographics)
        if (demographic)
            demographic->Modify(mpTav, mSpec);
}

void JobAction::DescribeSubjects(std::vector<Neighbor*>& out) const
{
    if (mpTav)
        out.push_back(mpTav);
}

float JobAction::TraitMultiplier(float keen, float shy) const
{
    if (!mpTav)
        return 1.0f;
    // The factors compound, one per trait held. With 1.3 and 0.7, both keen traits give 1.69, one
    // keen and one shy give 0.91, and none gives 1.0.
    float multiplier = 1.0f;
    for (unsigned int trait : {kKeenTraitA, kKeenTraitB})
        if (mpTav->HasTrait(static_cast<int>(trait)))
            multiplier *= keen;
    for (unsigned int trait : {kShyTraitA, kShyTraitB})
        if (mpTav->HasTrait(static_cast<int>(trait)))
            multiplier *= shy;
    return multiplier;
}

// ---------------------------------------------------------------------------
// Getting a job

bool GetJob::TavSearchContext::IsValid(Neighbor* tav) const
{
    const PersonCareerManager* careers = CareersOf(tav);
    return careers && careers->IsUnemployed() && MatchesAge(tav->GetAgeType(), ageType);
}

void GetJob::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.insert(keys.end(), {kGetJobTeen, kGetJobAdult, kGetJobElder});
}

StoryAction* GetJob::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    // An unknown key yields null. A new action is made even when it finds no tav, so IsValid has
    // to be asked before it is used.
    if (Is(key, kGetJobTeen))
        return new GetJob(tuning, TavCreationSpec::kAgeTeen);
    if (Is(key, kGetJobAdult))
        return new GetJob(tuning, TavCreationSpec::kAgeAdult);
    if (Is(key, kGetJobElder))
        return new GetJob(tuning, TavCreationSpec::kAgeElder);
    return nullptr;
}

GetJob::GetJob(const ActionTuning* tuning, int ageType) : JobAction(tuning)
{
    mpTav = SelectRandomTavDescription(TavSearchContext(ageType));
    if (!mpTav)
        return;
    const CandidateJob job = ChooseRandomCareer();
    // The description is taken first and the drawn job written over it; the other way round, the
    // tav's present state would replace the new job.
    mSpec.MakeFromTavDescription(mpTav);
    if (job.partTime)
    {
        mSpec.partTimeCareer = job.careerId;
        mSpec.partTimeJobLevel = job.jobLevel;
    }
    else
    {
        mSpec.career = job.careerId;
        mSpec.jobLevel = job.jobLevel;
    }
}

void GetJob::GetCandidateJobs(std::vector<CandidateJob>& out) const
{
    out.clear();
    const PersonCareerManager* careers = CareersOf(mpTav);
    const CareerDataManager* data = GetCareerDataManager();
    if (!careers || !data)
        return;
    // The career the tav retired from is never offered again, nor is school, which sits in the
    // same career list.
    const int retiredFrom = mpTav->GetNeighborPersonData(PersonCareerManager::kRetiredCareerID);
    // Only teens get the part-time slot; every candidate of one tav shares this flag.
    const bool partTime = mpTav->IsTeen();
    std::vector<int> workers;
    for (int i = 0; i < data->GetNumCareers(); ++i)
    {
        const Careers::Career career = data->GetCareerByIndex(i);
        const short id = career.GetID();
        if (id == retiredFrom || id == CareerDataManager::cSchoolCareerID)
            continue;
        CandidateJob candidate;
        candidate.careerId = id;
        candidate.partTime = partTime;
        candidate.weight = 1.0f;
        workers.clear();
        data->GetCareerWorkerList(id, workers);
        // Crowded careers are less likely: four workers give a weight of 0.25. An empty career
        // keeps 1.0, which also avoids a division by zero.
        if (!workers.empty())
            candidate.weight = 1.0f / static_cast<float>(workers.size());
        // A tav who held this career before rejoins at the level the manager works out; otherwise
        // the level stays 0. A higher return level lowers the weight: 0.25 at level 3 becomes 0.25
        // / 5 = 0.05.
        if (careers->GetJobHistoryForCareer(id, partTime))
        {
            const int level = careers->GetJobLevelIfJoiningCareer(id, partTime);
            candidate.jobLevel = static_cast<short>(level);
            candidate.weight /= static_cast<float>(level + 2);
        }
        // Checked last, because the level is only settled once the job history has been read.
        if (CheckJobValidity(career, candidate.jobLevel))
            out.push_back(candidate);
    }
}

GetJob::CandidateJob GetJob::ChooseRandomCareer() const
{
    std::vector<CandidateJob> candidates;
    GetCandidateJobs(candidates);
    return RandomUtil::GetWeightedRandomObjectFromList(candidates);
}

bool GetJob::CheckJobValidity(const Careers::Career& career, int level) const
{
    if (!mpTav || !career)
        return false;
    // The level must index an existing job and lie within 0 to 9. The unsigned cast turns a
    // negative level into a huge number, so one comparison rejects both ends, and this must
    // precede the job lookup below.
    if (level >= static_cast<int>(career.GetJobs().size()) || static_cast<unsigned int>(level) > 9u)
        return false;
    // Teens and single parents work only the jobs with a part-time shift.
    if (mpTav->IsTeenOrBelow() || mpTav->IsSingleParent())
        return CareerDataManager::GetJob(career, level).GetShiftHours(true) != 0;
    return true;
}

float GetJob::GetMultiplier()
{
    return TraitMultiplier(1.3f, 0.7f);
}

void GetJob::Execute()
{
    PersonCareerManager* careers = CareersOf(mpTav);
    if (!careers)
        return;
    // At most one job is joined. The main career is looked at first, and the part-time one only
    // when the spec has no main career.
    if (mSpec.career != CareerDataManager::cUnemployedCareerID)
        careers->JoinCareer(mSpec.career, mSpec.jobLevel, false);
    else if (mSpec.partTimeCareer != CareerDataManager::cUnemployedCareerID)
        careers->JoinCareer(mSpec.partTimeCareer, mSpec.partTimeJobLevel, true);
}

// ---------------------------------------------------------------------------
// Leaving a job

bool LeaveJob::TavSearchContext::IsValid(Neighbor* tav) const
{
    const PersonCareerManager* careers = CareersOf(tav);
    if (!careers || careers->IsUnemployed() || careers->IsAtWork())
        return false;
    if (!MatchesAge(tav->GetAgeType(), ageType))
        return false;
    // A boss may retire but neither quits nor is fired.
    if (leaveType != kRetire && careers->IsBoss())
        return false;
    // A retired career other than 0 means the tav has already retired, so it cannot retire twice.
    if (leaveType == kRetire && tav->GetNeighborPersonData(PersonCareerManager::kRetiredCareerID) != 0)
        return false;
    // Only a tav at the lowest level can be fired; being there in either the main or the part-time
    // job is enough.
    if (leaveType == kFired)
        return careers->GetJobLevel(false) == CareerDataManager::cMinimumJobLevel ||
               careers->GetJobLevel(true) == CareerDataManager::cMinimumJobLevel;
    return true;
}

void LeaveJob::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.insert(keys.end(), {kQuitJobTeen, kQuitJobAdult, kQuitJobElder, kGetFiredTeen, kGetFiredElder, kGetFiredAdult,
                             kRetireElder});
}

StoryAction* LeaveJob::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    // Ties each key to its age and way of leaving. A new key needs a row here as well as a place
    // in GetActionKeys, or no action is made for it.
    static const struct
    {
        const char* key;
        int age;
        LeaveType type;
    } kKeys[] = {
        {kQuitJobTeen, TavCreationSpec::kAgeTeen, kQuit},     {kQuitJobAdult, TavCreationSpec::kAgeAdult, kQuit},
        {kQuitJobElder, TavCreationSpec::kAgeElder, kQuit},   {kGetFiredTeen, TavCreationSpec::kAgeTeen, kFired},
        {kGetFiredElder, TavCreationSpec::kAgeElder, kFired}, {kGetFiredAdult, TavCreationSpec::kAgeAdult, kFired},
        {kRetireElder, TavCreationSpec::kAgeElder, kRetire},
    };
    for (const auto& entry : kKeys)
        if (Is(key, entry.key))
            return new LeaveJob(tuning, entry.age, entry.type);
    return nullptr;
}

LeaveJob::LeaveJob(const ActionTuning* tuning, int ageType, LeaveType leaveType) : JobAction(tuning)
{
    mpTav = SelectRandomTavDescription(TavSearchContext(ageType, leaveType));
    if (!mpTav)
        return;
    mSpec.MakeFromTavDescription(mpTav);
    mLeaveType = leaveType;
    // Both careers are cleared because Execute leaves both jobs; this has to follow the copy of
    // the tav's present description.
    mSpec.career = CareerDataManager::cUnemployedCareerID;
    mSpec.partTimeCareer = CareerDataManager::cUnemployedCareerID;
}

float LeaveJob::GetMultiplier()
{
    // The mirror of GetJob: each keen trait makes leaving less likely and each shy one more
    // likely, whether the tav quits, is fired or retires.
    return TraitMultiplier(0.7f, 1.3f);
}

void LeaveJob::Execute()
{
    PersonCareerManager* careers = CareersOf(mpTav);
    if (!careers)
        return;
    // The two jobs are tested separately, so a tav holding both loses both in one action.
    if (!careers->IsUnemployed(false))
        careers->LeaveCareer(mLeaveType, false);
    if (!careers->IsUnemployed(true))
    {
        // Retiring ends the main career; a part-time job is quit.
        if (mLeaveType == kRetire)
            mLeaveType = kQuit;
        careers->LeaveCareer(mLeaveType, true);
    }
}

// ---------------------------------------------------------------------------
// Promotion and demotion

bool PromoteDemote::TavSearchContext::IsValid(Neighbor* tav) const
{
    const PersonCareerManager* careers = CareersOf(tav);
    // Teens are left out even when they hold a part-time job.
    if (!careers || careers->IsUnemployed(partTime) || careers->IsAtWork() || !tav->IsYoungAdultOrAbove())
        return false;
    const int level = careers->GetJobLevel(partTime);
    // A promotion needs room above and a demotion room below, which keeps the single step taken
    // later within the level range. A boss can be promoted but not demoted.
    if (change == kPromoteChange)
        return level != CareerDataManager::cMaximumJobLevel;
    return !careers->IsBoss(partTime) && level != CareerDataManager::cMinimumJobLevel;
}

void PromoteDemote::Factory::GetActionKeys(std::vector<const char*>& keys)
{
    keys.insert(keys.end(), {kPromote, kDemote});
}

StoryAction* PromoteDemote::Factory::CreateAction(const char* key, const ActionTuning* tuning)
{
    if (Is(key, kPromote))
        return new PromoteDemote(tuning, kPromoteChange);
    if (Is(key, kDemote))
        return new PromoteDemote(tuning, kDemoteChange);
    return nullptr;
}

PromoteDemote::PromoteDemote(const ActionTuning* tuning, LevelChangeType change) : JobAction(tuning), mChange(change)
{
    // Main careers come first; part-time workers are searched only when no main career qualifies.
    // The flag set then decides which job the spec and Execute change.
    mpTav = SelectRandomTavDescription(TavSearchContext(change, false));
    if (!mpTav)
    {
        mPartTime = true;
        mpTav = SelectRandomTavDescription(TavSearchContext(change, true));
    }
    if (!mpTav)
        return;
    mSpec.MakeFromTavDescription(mpTav);
    // One level up or down: a main job at level 4 is described as 5 after a promotion and as 3
    // after a demotion.
    const short step = change == kPromoteChange ? 1 : -1;
    if (mPartTime)
        mSpec.partTimeJobLevel = static_cast<short>(mSpec.partTimeJobLevel + step);
    else
        mSpec.jobLevel = static_cast<short>(mSpec.jobLevel + step);
}

float PromoteDemote::GetMultiplier()
{
    // Keen traits affect only promotions and shy traits only demotions; the other pair gets the
    // neutral 1.0.
    return mChange == kPromoteChange ? TraitMultiplier(1.3f, 1.0f) : TraitMultiplier(1.0f, 1.3f);
}

void PromoteDemote::Execute()
{
    PersonCareerManager* careers = CareersOf(mpTav);
    if (!careers)
        return;
    // The level is read afresh rather than taken from the spec, so the step starts from the level
    // held at execution.
    const int level = careers->GetJobLevel(mPartTime);
    careers->UpdateJobLevel(mChange == kPromoteChange ? level + 1 : level - 1, mPartTime);
}

} // namespace StoryProgression
} // namespace Simulation
