// A person's colleagues in each career slot: coworkers who list each other
// and a boss who keeps its subordinates, chosen from the career's workers
// or hired from the unemployed grown-ups of other households; a pupil's
// classmates and teacher.
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/story/HouseholdActions.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/HouseholdServices.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Simulation
{
namespace Careers
{

namespace
{
using Data = CareerDataManager;

// GUID 0 means nobody throughout this code. It gives null, as do a missing town and a person who
// is no longer recorded.
Neighbor* Find(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
}

// The first test matters: two persons without a family would otherwise compare equal and count as
// one household.
bool SameHousehold(const Neighbor* a, const Neighbor* b)
{
    return a->GetFamily() && a->GetFamily() == b->GetFamily();
}

bool Contains(const std::vector<int>& list, int guid)
{
    return std::find(list.begin(), list.end(), guid) != list.end();
}

// The unemployed grown-ups of every other usable household, who may be hired.
std::vector<int> HiringSet(const Neighbor* tav, bool partTime)
{
    std::vector<int> set;
    Neighborhood* town = GetNeighborhood();
    if (!town)
        return set;
    for (int i = 0; i < town->GetNumFamilies(); ++i)
    {
        Family* family = town->GetFamilyByIndex(i);
        if (!family || family == tav->GetFamily() || family->IsUnusableFamily())
            continue;
        for (int m = 0; m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* other = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            const PersonCareerManager* careers = GetPersonCareerManager(other);
            // Unemployed refers to the requested slot only, so someone with a main job can still
            // be hired for a part-time one.
            if (other && careers && other->IsYoungAdultOrAbove() && !other->IsServiceNPC() &&
                careers->GetCareerID(partTime) == Data::cUnemployedCareerID)
                set.push_back(member->guid);
        }
    }
    return set;
}

// The last resort: story progression makes a household for the purpose,
// and its grown-ups without a job of the kind may be hired.
std::vector<int> HiringSetFromNewHousehold(bool partTime)
{
    std::vector<int> set;
    std::unique_ptr<StoryProgression::StoryAction> action(
        StoryProgression::GetStoryServices().CreateAction(StoryProgression::CreateHousehold::kKey));
    // An action that is missing or not valid gives an empty set, which the callers treat as nobody
    // to hire.
    if (!action || !action->IsValid())
        return set;
    action->Execute();
    const auto* create = dynamic_cast<const StoryProgression::CreateHousehold*>(action.get());
    const FamilyImpl* created = create ? create->GetCreated() : nullptr;
    if (!created)
        return set;
    for (const FamilyMember& member : created->GetMembers())
    {
        const Neighbor* other = Find(member.guid);
        const PersonCareerManager* careers = GetPersonCareerManager(other);
        if (other && careers && other->IsYoungAdultOrAbove() &&
            careers->GetCareerID(partTime) == Data::cUnemployedCareerID)
            set.push_back(member.guid);
    }
    return set;
}

// Draws from the set until a person with a record is found; null when the
// set runs out.
Neighbor* DrawFromSet(std::vector<int>& set)
{
    // A GUID without a record is erased before the next draw, so the set shrinks on each miss and
    // the loop ends. A person who is found stays in the set.
    while (!set.empty())
    {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % set.size();
        if (Neighbor* found = Find(set[at]))
            return found;
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return nullptr;
}
} // namespace

// Decides who gets new colleagues: CheckCoworkers and CheckBoss choose people only for the
// household being played.
bool PersonCareerManager::IsInActiveHousehold() const
{
    const Family* family = mpOwner ? mpOwner->GetFamily() : nullptr;
    return family && family->GetFamilyNumber() == GetHouseholdServices().GetSelectedFamilyNumber();
}

// Coworkers are settled before the boss because ChooseBoss may have to promote one of them. School
// goes its own way and uses the main slot whatever `partTime` says.
void PersonCareerManager::SetCoworkersAndBoss(short careerId, short level, bool partTime)
{
    if (CareerDataManager* data = GetCareerDataManager())
        data->CheckWorkers(careerId);
    if (careerId == Data::cSchoolCareerID)
    {
        CheckClassmates();
        CheckTeacher();
        return;
    }
    CheckCoworkers(careerId, partTime);
    CheckBoss(careerId, level, partTime);
}

// ---------------------------------------------------------------------------
// Coworkers

void PersonCareerManager::AddCoworker(int guid, bool partTime)
{
    std::vector<int>& list = mCoworkers[partTime ? 1 : 0];
    // Nobody is their own coworker, and a GUID already listed is left alone.
    if (!mpOwner || guid == mpOwner->GetGUID() || Contains(list, guid))
        return;
    Neighbor* other = Find(guid);
    if (!other)
        return;
    list.push_back(guid);
    // The link has to stand in both lists. SetCoworkerOf edits just the other person's list and
    // does not call back, so the two sides cannot bounce between each other.
    if (PersonCareerManager* careers = GetPersonCareerManager(other))
        careers->SetCoworkerOf(mpOwner->GetGUID(), true, partTime);
}

void PersonCareerManager::RemoveCoworker(int guid, bool partTime)
{
    std::vector<int>& list = mCoworkers[partTime ? 1 : 0];
    const auto at = std::find(list.begin(), list.end(), guid);
    if (at == list.end())
        return;
    list.erase(at);
    if (PersonCareerManager* careers = GetPersonCareerManager(Find(guid)); careers && mpOwner)
        careers->SetCoworkerOf(mpOwner->GetGUID(), false, partTime);
}

// One half of a coworker link. Adding a listed GUID or removing an absent one changes nothing, so
// repeated calls do no harm.
void PersonCareerManager::SetCoworkerOf(int guid, bool add, bool partTime)
{
    std::vector<int>& list = mCoworkers[partTime ? 1 : 0];
    const auto at = std::find(list.begin(), list.end(), guid);
    if (add && at == list.end())
        list.push_back(guid);
    else if (!add && at != list.end())
        list.erase(at);
}

void PersonCareerManager::RemoveInvalidCoworkers(bool partTime)
{
    // The loop runs over a copy because both removal calls erase from the member list, which would
    // invalidate its iterators.
    const std::vector<int> list = mCoworkers[partTime ? 1 : 0];
    for (int guid : list)
    {
        const Neighbor* other = Find(guid);
        if (!other || other->IsGhost())
        {
            // A ghost still has a record, so the link is undone on both sides. When the record is
            // gone only this person's side is left to clean.
            if (other)
                RemoveCoworker(guid, partTime);
            else
                SetCoworkerOf(guid, false, partTime);
        }
    }
}

void PersonCareerManager::RemoveAllCoworkers(bool partTime)
{
    // A copy again, since RemoveCoworker shortens the list during the loop.
    const std::vector<int> list = mCoworkers[partTime ? 1 : 0];
    for (int guid : list)
        RemoveCoworker(guid, partTime);
}

void PersonCareerManager::CheckCoworkers(short careerId, bool partTime)
{
    RemoveInvalidCoworkers(partTime);
    const int count = static_cast<int>(mCoworkers[partTime ? 1 : 0].size());
    // Invalid links are cleared for everyone, but only the active household is topped up, and only
    // when it falls below the minimum.
    if (!IsInActiveHousehold() || count >= Data::cMinimumCoworkers)
        return;
    // The added 1 makes the maximum reachable. If the bounds were 2 and 4, the remainder would be
    // taken by 3 and the target would be 2, 3 or 4. A pass that finds nobody adds nobody, so the
    // target may be missed.
    const int wanted = Data::cMinimumCoworkers + std::rand() % (Data::cMaximumCoworkers - Data::cMinimumCoworkers + 1);
    for (int i = count; i < wanted; ++i)
        ChooseCoworker(careerId, partTime);
}

// Tries three sources in turn: people already in the career, unemployed grown-ups of other
// households, and finally a household created for the purpose. The later two change the town, so
// they run only when the one before gave nobody.
void PersonCareerManager::ChooseCoworker(short careerId, bool partTime)
{
    if (!mpOwner)
        return;
    RemoveInvalidCoworkers(partTime);
    const int slot = partTime ? 1 : 0;
    std::vector<int> workers;
    if (const CareerDataManager* data = GetCareerDataManager())
        data->GetCareerWorkerList(careerId, workers);
    std::vector<int> candidates;
    for (int guid : workers)
    {
        const Neighbor* other = Find(guid);
        // Household members, the present boss and listed coworkers are left out, so one person
        // does not fill two roles in the same slot.
        if (!other || other == mpOwner || SameHousehold(mpOwner, other) || guid == mBoss[slot] ||
            Contains(mCoworkers[slot], guid))
            continue;
        // Pupils are on the school's worker list too, so age is what separates the staff from
        // them.
        if (careerId == Data::cSchoolCareerID && !other->IsYoungAdultOrAbove())
            continue;
        candidates.push_back(guid);
    }
    if (!candidates.empty())
    {
        AddCoworker(candidates[static_cast<std::size_t>(std::rand()) % candidates.size()], partTime);
        return;
    }
    std::vector<int> set = HiringSet(mpOwner, partTime);
    if (ChooseCoworkerFromSet(set, careerId, partTime))
        return;
    set = HiringSetFromNewHousehold(partTime);
    ChooseCoworkerFromSet(set, careerId, partTime);
}

bool PersonCareerManager::ChooseCoworkerFromSet(std::vector<int>& set, short careerId, bool partTime)
{
    Neighbor* found = DrawFromSet(set);
    PersonCareerManager* careers = GetPersonCareerManager(found);
    if (!careers)
        return false;
    // School hires start at the top level, which is the level ChooseBoss asks of a coworker who is
    // to become a teacher.
    const int level = careerId == Data::cSchoolCareerID ? Data::cMaximumJobLevel
                                                        : careers->GetJobLevelIfJoiningCareer(careerId, partTime);
    careers->JoinCareer(careerId, level, partTime);
    AddCoworker(found->GetGUID(), partTime);
    return true;
}

bool PersonCareerManager::IsCoworkerOf(int guid, bool partTime) const
{
    return Contains(mCoworkers[partTime ? 1 : 0], guid);
}

// ---------------------------------------------------------------------------
// Bosses

int PersonCareerManager::GetMinimumBossLevel(bool partTime) const
{
    const int level = GetJobLevel(partTime);
    return level >= Data::MaximumJobLevel(partTime) ? level : level + 1;
}

// The boss's side of the link, called from SetBoss on the manager of the old or new boss. It edits
// the list of subordinates and nothing else.
void PersonCareerManager::SetBossOf(int guid, bool add, bool partTime)
{
    std::vector<int>& list = mSubordinates[partTime ? 1 : 0];
    const auto at = std::find(list.begin(), list.end(), guid);
    if (add && at == list.end())
        list.push_back(guid);
    else if (!add && at != list.end())
        list.erase(at);
}

// Replaces the boss and keeps both sides in step; GUID 0 clears the slot. The old boss is released
// before the new one is stored, because afterwards its GUID would be lost.
void PersonCareerManager::SetBoss(int guid, short careerId, bool partTime)
{
    const int slot = partTime ? 1 : 0;
    if (!mpOwner || guid == mpOwner->GetGUID() || guid == mBoss[slot])
        return;
    if (mBoss[slot] != 0)
        if (PersonCareerManager* old = GetPersonCareerManager(Find(mBoss[slot])))
        {
            old->SetBossOf(mpOwner->GetGUID(), false, partTime);
            // Remembered so that ChooseBoss can bring the same person back, but only if the old
            // boss still has a career manager.
            mPreviousBoss[slot] = mBoss[slot];
        }
    mBoss[slot] = guid;
    Neighbor* boss = Find(guid);
    // Clearing ends here, with the slot already at 0.
    if (!boss)
        return;
    GetTownRelationships().MakeAcquaintances(mpOwner, boss);
    PersonCareerManager* careers = GetPersonCareerManager(boss);
    if (careers && careers->GetCareerID(partTime) == careerId)
    {
        careers->SetBossOf(mpOwner->GetGUID(), true, partTime);
        // A boss who returns is no longer the previous one. With boss 12, SetBoss(0) moves 12 to
        // the previous slot, and a later SetBoss(12) restores it and sets the previous slot to 0.
        if (mPreviousBoss[slot] == guid)
            mPreviousBoss[slot] = 0;
    }
    GetTownRelationships().UpdateLearnedInfoForBoss(mpOwner, boss);
}

void PersonCareerManager::CheckBoss(short careerId, short level, bool partTime)
{
    const int slot = partTime ? 1 : 0;
    if (mBoss[slot] != 0)
    {
        const PersonCareerManager* boss = GetPersonCareerManager(Find(mBoss[slot]));
        // A boss of equal level is kept although a newly chosen one normally has to be higher: for
        // a person at level 5, a boss at 5 stays and one at 4 goes.
        if (!boss || boss->GetJobLevel(partTime) < level)
            SetBoss(0, careerId, partTime);
    }
    // Above the highest level with a boss, and outside the active household, the slot is cleared
    // instead of filled.
    if (level <= Data::cMaximumJobLevelWithBoss && IsInActiveHousehold())
    {
        if (mBoss[slot] == 0 || !Find(mBoss[slot]))
            ChooseBoss(careerId, partTime);
    }
    else
        SetBoss(0, careerId, partTime);
}

void PersonCareerManager::ChooseBoss(short careerId, bool partTime)
{
    const int slot = partTime ? 1 : 0;
    if (!mpOwner || mBoss[slot] != 0)
        return;
    // The minimum comes from the job level held in this manager, not from an argument, so a new
    // job or promotion must be stored before a boss is chosen.
    const int minimum = GetMinimumBossLevel(partTime);
    auto qualifies = [&](const Neighbor* other) {
        const PersonCareerManager* careers = GetPersonCareerManager(other);
        return careers && careers->GetCareerID(partTime) == careerId && careers->GetJobLevel(partTime) >= minimum;
    };
    // A previous boss who is alive and still qualifies is taken back at once, ahead of any random
    // choice.
    if (const Neighbor* previous = Find(mPreviousBoss[slot]); previous && !previous->IsGhost() && qualifies(previous))
    {
        SetBoss(mPreviousBoss[slot], careerId, partTime);
        return;
    }
    RemoveInvalidCoworkers(partTime);
    std::vector<int> workers;
    if (CareerDataManager* data = GetCareerDataManager())
    {
        data->CheckWorkers(careerId);
        data->GetCareerWorkerList(careerId, workers);
    }
    const bool school = careerId == Data::cSchoolCareerID;
    // For school the worker list is not searched for a teacher; one is taken from the grown-up
    // coworkers at the top level, or hired.
    if (!school)
    {
        std::vector<int> candidates;
        for (int guid : workers)
        {
            const Neighbor* other = Find(guid);
            // Coworkers are passed over at first, so that one is promoted only if no outsider
            // qualifies.
            if (other && other != mpOwner && !SameHousehold(mpOwner, other) && !IsCoworkerOf(guid, partTime) &&
                qualifies(other))
                candidates.push_back(guid);
        }
        if (!candidates.empty())
        {
            SetBoss(candidates[static_cast<std::size_t>(std::rand()) % candidates.size()], careerId, partTime);
            return;
        }
    }
    for (int guid : std::vector<int>(mCoworkers[slot]))
    {
        const Neighbor* other = Find(guid);
        const PersonCareerManager* careers = GetPersonCareerManager(other);
        if (!careers)
            continue;
        // A coworker may have come from the career's workers in the other
        // kind; only one in this career can list the tav as its boss.
        const bool fit = school
                             ? other->IsYoungAdultOrAbove() && careers->GetJobLevel(partTime) == Data::cMaximumJobLevel
                             : qualifies(other);
        if (fit)
        {
            // The order matters: the person leaves the coworkers before becoming boss, and the
            // replacement is chosen last, when ChooseCoworker can see the new boss and leave them
            // out.
            RemoveCoworker(guid, partTime);
            SetBoss(guid, careerId, partTime);
            ChooseCoworker(careerId, partTime);
            return;
        }
    }
    std::vector<int> set = HiringSet(mpOwner, partTime);
    if (ChooseBossFromSet(set, careerId, partTime))
        return;
    set = HiringSetFromNewHousehold(partTime);
    ChooseBossFromSet(set, careerId, partTime);
}

bool PersonCareerManager::ChooseBossFromSet(std::vector<int>& set, short careerId, bool partTime)
{
    Neighbor* found = DrawFromSet(set);
    PersonCareerManager* careers = GetPersonCareerManager(found);
    if (!careers)
        return false;
    const int level = careerId == Data::cSchoolCareerID ? Data::cMaximumJobLevel : GetMinimumBossLevel(partTime);
    // Joining comes first because SetBoss enters the subordinate in the boss's list only if the
    // boss already works in this career and slot.
    careers->JoinCareer(careerId, level, partTime);
    SetBoss(found->GetGUID(), careerId, partTime);
    return true;
}

bool PersonCareerManager::IsBossOf(int guid, bool partTime) const
{
    return Contains(mSubordinates[partTime ? 1 : 0], guid);
}

bool PersonCareerManager::IsAudienceTheBossOfLostJob(int guid, bool partTime, short& careerId) const
{
    // The first matching entry wins. Retirement and graduation do not count as a lost job, and
    // `careerId` is left as it was when nothing matches.
    for (const auto& entry : mJobHistory)
        if (entry && entry->IsPartTime() == partTime && entry->GetBossGUID() == guid &&
            (entry->GetLeaveType() == JobHistory::kQuit || entry->GetLeaveType() == JobHistory::kFired))
        {
            careerId = entry->GetCareerID();
            return true;
        }
    return false;
}

bool PersonCareerManager::IsAudienceTheBossOfLostJob(int guid, bool partTime) const
{
    short careerId = 0;
    return IsAudienceTheBossOfLostJob(guid, partTime, careerId);
}

// ---------------------------------------------------------------------------
// School

void PersonCareerManager::CheckClassmates()
{
    if (!mpOwner)
        return;
    // Grown-ups in the school career are staff and get coworkers by the ordinary rules, within the
    // usual limits.
    if (mpOwner->IsYoungAdultOrAbove())
    {
        CheckCoworkers(Data::cSchoolCareerID, false);
        return;
    }
    std::vector<int> workers;
    if (const CareerDataManager* data = GetCareerDataManager())
        data->GetCareerWorkerList(Data::cSchoolCareerID, workers);
    for (int guid : workers)
    {
        const Neighbor* other = Find(guid);
        // A pupil is linked with everyone of the same age group on the school's list, with no
        // upper limit and no household test, so siblings can be classmates. AddCoworker enters the
        // pupil in their lists as well.
        if (other && other != mpOwner && other->GetAgeType() == mpOwner->GetAgeType() && !IsCoworkerOf(guid, false))
            AddCoworker(guid, false);
    }
}

void PersonCareerManager::CheckTeacher()
{
    // The teacher is simply the boss of the main slot, so the rules for dropping and choosing a
    // boss apply here too.
    CheckBoss(Data::cSchoolCareerID, static_cast<short>(GetJobLevel(false)), false);
}

} // namespace Careers
} // namespace Simulation
