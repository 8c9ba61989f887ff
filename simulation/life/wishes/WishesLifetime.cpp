// The lifetime wish of a tav: its choice, the test of each wish of the list
// and its progress, and its completion.
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>

namespace Simulation
{

namespace
{

constexpr Moodlets::MoodletNames kCompletionMoodlet = 79;
constexpr Moodlets::Origin kLifetimeOrigin = 91;
constexpr int kTopSkill = 10;
// The perfect aquarium: thirteen items of the best quality.
constexpr int kPerfectQuality = 6;
constexpr int kPerfectFishWanted = 13;

struct CareerWish
{
    unsigned short id;
    int career;
    // Counted from 1, while the career query counts from 0; LifetimeWishProgress adds 1 before it
    // compares.
    int level;
};
constexpr CareerWish kCareerWishes[] = {{1362, 2, 10},  {5074, 7, 10},  {6315, 5, 9},   {8666, 3, 9},
                                        {19708, 8, 10}, {38192, 9, 10}, {45656, 1, 10}, {58412, 6, 10}};

struct SkillWish
{
    unsigned short id;
    int first;
    int second;
};
constexpr SkillWish kSkillWishes[] = {{4446, 1, 5}, {39186, 7, 0}, {57844, 7, 6}, {63157, 8, 5}};

// Adds the current job to those in the history. A job level of 4 is the lowest that counts, and
// part-time jobs and null entries in the history are passed over.
int CareersAtLevel5(const Neighbor* tav)
{
    const Careers::PersonCareerManager* careers = Careers::GetPersonCareerManager(tav);
    if (!careers)
        return 0;
    int count = careers->GetJobLevel(false) > 3 ? 1 : 0;
    for (const auto& job : careers->GetJobHistory())
        count += job && !job->IsPartTime() && job->GetJobLevel() > 3;
    return count;
}

} // namespace

void WishesManager::SetLifetimeWish(const Wishes::LifetimeWish& wish)
{
    mLife.lifetimeWish = wish;
    // A new wish starts open even if the last one was completed; otherwise
    // CheckLifetimeWishCompletion would return early and not test it.
    mLife.lifetimeWishCompleted = false;
}

void WishesManager::SetRandomLifetimeWish()
{
    const WishesDatabase* database = GetWishes();
    const int count = database ? database->GetNumLifetimeWish() : 0;
    // With nothing to draw from, the current wish stays as it is and the remainder below cannot
    // divide by zero.
    if (count <= 0)
        return;
    // The unsigned casts keep the index between 0 and count - 1 even if Rand returns a negative
    // number.
    SetLifetimeWish(Wishes::LifetimeWish(database->GetLifetimeWishByIndex(
        static_cast<int>(static_cast<unsigned int>(Rand()) % static_cast<unsigned int>(count)))));
}

// Stores value in the first empty place, marked by 0, and returns true when that place was the
// last one. With nine of ten places filled, a new value lands at index 9 and gives true; a value
// already listed, or a full list, gives false.
bool WishesManager::NotifyNewGeneric(int value, int* list, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
    {
        if (list[i] == value)
            return false;
        if (list[i] == 0)
        {
            list[i] = value;
            return i + 1 == count;
        }
    }
    return false;
}

// A 0 entry is empty and ends the walk: moving the next entries up and
// looking at the same place again would never end on it.
int WishesManager::GetRaisedChildrenCount()
{
    Neighborhood* town = GetNeighborhood();
    int* babies = mLife.babyGuids;
    constexpr int kBabies = static_cast<int>(sizeof mLife.babyGuids / sizeof mLife.babyGuids[0]);
    for (int i = 0; i < kBabies && babies[i] != 0;)
    {
        const Neighbor* child = town ? town->FindNeighborByGUID(babies[i]) : nullptr;
        if (child && !child->IsTeenOrAbove())
        {
            ++i;
            continue;
        }
        // A grown child is counted once, as its entry is taken out in the same step. With {11, 12,
        // 13} and 12 now a teen, the list becomes {11, 13, 0} and the count goes up by one.
        if (child)
            ++mLife.raisedChildren;
        std::copy(babies + i + 1, babies + kBabies, babies + i);
        babies[kBabies - 1] = 0;
    }
    return mLife.raisedChildren;
}

int WishesManager::GetNumberOfPerfectFish() const
{
    return std::min(GetWishQueries().CountItemsOfQuality(mpTav, kPerfectQuality), kPerfectFishWanted);
}

// Looks the id up in the two tables, then in the switch, and returns false for an id found in
// neither, which makes CheckLifetimeWishCompletion drop the wish. Progress can pass 1 when a goal
// is exceeded.
bool WishesManager::LifetimeWishProgress(unsigned short id, float& progress, bool& completed) const
{
    WishQueries& q = GetWishQueries();
    const Neighbor* tav = mpTav;
    completed = false;
    progress = 0.0f;
    for (const CareerWish& wish : kCareerWishes)
        if (wish.id == id)
        {
            // Id 6315 wants level 9: a query result of 4 gives 5 and a progress of 5/9, and a
            // result of 8 gives 9 and completes it. Outside the career the level reached is 0.
            const int reached = q.IsInCareer(tav, wish.career) ? q.GetCareerJobLevel(tav, wish.career) + 1 : 0;
            completed = reached == wish.level;
            progress = static_cast<float>(reached) / static_cast<float>(wish.level);
            return true;
        }
    for (const SkillWish& wish : kSkillWishes)
        if (wish.id == id)
        {
            const int a = q.GetSkillLevel(tav, wish.first);
            const int b = q.GetSkillLevel(tav, wish.second);
            completed = a >= kTopSkill && b >= kTopSkill;
            // Levels 10 and 4 give 14 / 20 = 0.7, but completion needs both skills at 10.
            progress = static_cast<float>(a + b) / (2.0f * kTopSkill);
            return true;
        }
    int value = 0;
    switch (id)
    {
    case 2049:
        value = CareersAtLevel5(tav);
        completed = value >= 4;
        progress = static_cast<float>(value) / 5.0f;
        return true;
    case 27429:
        value = q.CountFriends(tav);
        completed = value >= 20;
        progress = static_cast<float>(value) / 20.0f;
        return true;
    case 27701:
        // The list fills from the front, so the first 0 ends it. Completed stays false here
        // because NotifyNewPartner finishes this wish.
        for (int guid : mLife.partnerGuids)
        {
            if (guid == 0)
                break;
            ++value;
        }
        progress = static_cast<float>(value) / 10.0f;
        return true;
    case 38410:
        q.GetFunds(tav, value);
        completed = value >= 200000;
        progress = static_cast<float>(value) / 200000.0f;
        return true;
    case 38523:
        value = GetLtwChessLegendStep();
        completed = value >= 11;
        progress = static_cast<float>(value) / 11.0f;
        return true;
    case 48943:
        // Half way once a rich spouse is on record; the rest is the completion in
        // NotifySpouseDead.
        progress = mLife.richSpouseGuid != 0 ? 0.5f : 0.0f;
        return true;
    case 54431:
        q.GetNetWorth(tav, value);
        completed = value >= 500000;
        progress = static_cast<float>(value) / 500000.0f;
        return true;
    case 56923:
    {
        completed = q.KnowsAllRecipes(tav);
        const int recipes = q.CountRecipes();
        // Without a recipe to learn there is nothing to measure.
        progress = recipes > 0 ? static_cast<float>(q.CountKnownRecipes(tav)) / static_cast<float>(recipes)
                               : (completed ? 1.0f : 0.0f);
        return true;
    }
    case 62374:
        for (int skill = 0; skill <= 8; ++skill)
            value += q.GetSkillLevel(tav, skill) >= kTopSkill;
        // Mastering more than three skills counts as three, which also keeps the equality test
        // below true.
        value = std::min(value, 3);
        completed = value == 3;
        progress = static_cast<float>(value) / 3.0f;
        return true;
    case 63992:
        // This count takes grown children off babyGuids and adds to raisedChildren, so even a
        // const query for the percentage can change mLife.
        value = const_cast<WishesManager*>(this)->GetRaisedChildrenCount();
        completed = value >= 3;
        progress = static_cast<float>(value) / 3.0f;
        return true;
    case 65417:
        value = GetNumberOfPerfectFish();
        completed = value >= kPerfectFishWanted;
        progress = static_cast<float>(value) / static_cast<float>(kPerfectFishWanted);
        return true;
    default:
        return false;
    }
}

void WishesManager::CheckLifetimeWishCompletion()
{
    // A completed wish stops here, so its reward is not given again at the next update.
    if (!IsLifetimeWishChosen() || mLife.lifetimeWishCompleted || !mpTav)
        return;
    const unsigned short id = mLife.lifetimeWish.GetEventId();
    float progress = 0.0f;
    bool completed = false;
    if (!LifetimeWishProgress(id, progress, completed))
    {
        mLife.lifetimeWish = Wishes::LifetimeWish();
        return;
    }
    // These two are completed by their notifications only.
    if (id == 27701 || id == 48943)
        return;
    mLife.lifetimeWishCompleted = completed;
    if (completed)
        CompleteWish();
}

void WishesManager::CompleteWish()
{
    // The flag is set first, so a percentage asked for during the calls below already reads 100.
    mLife.lifetimeWishCompleted = true;
    if (!mpTav)
        return;
    if (Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpTav))
        moodlets->AddElement(kCompletionMoodlet, kLifetimeOrigin);
    mpTav->SetLifetimeHappinessScore(mpTav->GetLifetimeHappinessScore() +
                                     static_cast<float>(mLife.lifetimeWish.GetScore()));
    if (WishesDisplay* display = GetWishesDisplay())
        display->OnLifetimeWishCompletion(mpTav);
}

float WishesManager::CalculateLifetimeWishPercentage() const
{
    if (!IsLifetimeWishChosen())
        return 0.0f;
    if (mLife.lifetimeWishCompleted)
        return 100.0f;
    float progress = 0.0f;
    bool completed = false;
    if (!LifetimeWishProgress(mLife.lifetimeWish.GetEventId(), progress, completed))
        return 0.0f;
    // Funds of 300000 against a goal of 200000 give 1.5, which is cut to 100 percent; negative
    // funds give 0.
    return 100.0f * std::clamp(progress, 0.0f, 1.0f);
}

void WishesManager::NotifyNewPartner(int partnerGuid)
{
    // Partners are noted just while this wish is current and open, so earlier ones do not count.
    // Zero is refused because it marks an empty place in the list.
    if (mLife.lifetimeWish.GetEventId() != 27701 || mLife.lifetimeWishCompleted || partnerGuid == 0)
        return;
    if (NotifyNewGeneric(partnerGuid, mLife.partnerGuids, 10))
        CompleteWish();
}

void WishesManager::NotifySpouseDead(const Neighbor* spouse)
{
    if (!spouse || mLife.lifetimeWish.GetEventId() != 48943 || mLife.lifetimeWishCompleted)
        return;
    // A guid of 0 means no rich spouse is on record, so it must not match anyone.
    if (mLife.richSpouseGuid != 0 && spouse->GetGUID() == mLife.richSpouseGuid)
        CompleteWish();
}

} // namespace Simulation
