// The wishes manager's own event sources: what it derives each update from
// the tav's live person (sleep, the lot it is on, being alone, work and
// school) and what it is told of purchases, births and marriages, all sent
// on as ordinary wish notifications.
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <algorithm>

namespace Simulation
{

namespace
{

// Purchases.
constexpr unsigned short kBoughtWishes[] = {44297, 52266, 17910};
// Sent to teens and younger in place of the next id; NotifyBuyObject picks one of the two.
constexpr unsigned short kFirstOfGroupYoung = 7655;
constexpr unsigned short kFirstOfGroup = 6740;
// Sleep: falling asleep, and waking after a long sleep.
constexpr unsigned short kFellAsleep = 32027;
constexpr unsigned short kSleptLong = 24855;
// In seconds, as the times below are, so five hours.
constexpr int kLongSleep = 18000;
// Being alone: an hour at a time, and the lonely moodlet after two.
constexpr unsigned short kAloneWish = 21864;
// Tested with a strict greater-than on whole seconds, so the hour is reached at 3600.
constexpr int kAloneHour = 3599;
constexpr int kLonelyAfter = 7200;
constexpr Moodlets::MoodletNames kLonelyMoodlet = 54;
constexpr Moodlets::Origin kLonelyOrigin = 15;
// Work and school.
constexpr unsigned short kHomeFromSchool = 19113;
constexpr unsigned short kHomeFromWork = 23520;
constexpr unsigned short kMissedSchool = 25376;
constexpr unsigned short kMissedWork = 6176;
// Births.
constexpr unsigned short kNewSibling = 43176;
constexpr unsigned short kNewBaby = 37699;
constexpr unsigned short kFirstBaby = 11340;
constexpr unsigned short kChildrenCount = 56613;
constexpr unsigned short kBabyBoy = 14636;
constexpr unsigned short kBabyGirl = 45564;
constexpr unsigned short kBabyWith = 53804;
constexpr unsigned short kGrandchild = 56555;
constexpr unsigned short kNephewOfBrother = 63803;
constexpr unsigned short kNephewOfSister = 3303;
// Marriage.
constexpr unsigned short kMarried = 46575;
constexpr unsigned short kMarriedRich = 64020;
constexpr unsigned short kSomeoneMarried = 37330;
// The lifetime wishes that the events measure.
constexpr unsigned short kRaiseChildrenWish = 63992;
constexpr unsigned short kGoldDiggerWish = 48943;
constexpr int kChessSkill = 7;
constexpr int kTopSkill = 10;

// A lot type and the wish sent when the tav comes onto a lot of that type.
struct LotWish
{
    int lotType;
    unsigned short wish;
};
constexpr LotWish kLotWishes[] = {{14, 46804}, {15, 41267}, {7, 62986}, {13, 5090}};

// Null for guid 0 and when there is no town, so callers may pass on a parent's or sibling's GUID
// unchecked.
Neighbor* FindByGuid(int guid)
{
    Neighborhood* town = GetNeighborhood();
    return town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
}

short IdOf(const Neighbor* tav)
{
    return tav ? tav->GetID() : 0;
}

} // namespace

// A null tav is dropped, which lets callers hand over the result of FindByGuid directly.
void WishesManager::NotifyOther(const Neighbor* tav, unsigned short id, short param, int value)
{
    if (tav)
        GetNeighborhoodServices().NotifyWishes(const_cast<Neighbor*>(tav), Wishes::Notification{id, param, value});
}

// Through the town's wish seam, as every other wish event comes, when this is
// the record's own manager; a copy (a description's) hears it itself.
void WishesManager::NotifySelf(unsigned short id, short param, int value)
{
    if (mpTav && mpTav->GetWishesManager() == this)
        NotifyOther(mpTav, id, param, value);
    else
        Notify(id, param, value);
}

void WishesManager::NotifyBuyObject(short group, int value)
{
    if (!mpTav)
        return;
    for (unsigned short wish : kBoughtWishes)
        NotifySelf(wish, group, value);
    // A count of 1 means the first of its group only if the bought object is already counted, so
    // the purchase must be in the home before this call.
    if (GetWishQueries().CountHomeFurnitureOfGroup(group) == 1)
        NotifySelf(mpTav->IsTeenOrBelow() ? kFirstOfGroupYoung : kFirstOfGroup, group, 0);
}

// Acts on changes between updates: mLife.asleep holds the last known state, so falling asleep and
// waking are each handled once. A sleep from 1000 to 19000 lasts 18000 and sends kSleptLong;
// waking at 18999 does not.
void WishesManager::NotifySleepRelatedWishes()
{
    if (!mpTav)
        return;
    const int now = Now();
    if (GetWishQueries().IsAsleep(mpTav))
    {
        if (!mLife.asleep)
        {
            NotifySelf(kFellAsleep);
            mLife.asleep = true;
            mLife.sleepStartTime = now;
        }
        return;
    }
    if (!mLife.asleep)
        return;
    mLife.asleep = false;
    if (now - mLife.sleepStartTime >= kLongSleep)
        NotifySelf(kSleptLong);
}

void WishesManager::NotifyLotRelatedWishes()
{
    if (!mpTav)
        return;
    const int type = GetWishQueries().GetCurrentLotType(mpTav);
    // Compares types, not lots: moving between two lots of the same type sends nothing.
    if (type == mLife.lastLotType)
        return;
    for (const LotWish& lot : kLotWishes)
        if (lot.lotType == type)
            NotifySelf(lot.wish);
    // Stored for types without a wish too, so that a return counts as a new arrival: 14, then an
    // unlisted type, then 14 sends 46804 twice.
    mLife.lastLotType = type;
}

// Keeps two clocks: aloneSince stands still until company comes and decides the moodlet, while
// aloneHourMark moves on with each counted hour. Alone from 0 with updates at 3600 and 7200, the
// hours become 1 and 2, and the moodlet is added at 7200.
void WishesManager::NotifyAvoidTavWishes()
{
    if (!mpTav)
        return;
    const int now = Now();
    Moodlets::MoodletManager* moodlets = Moodlets::GetMoodletManager(mpTav);
    if (!GetWishQueries().IsAlone(mpTav))
    {
        // Company restarts both clocks and the count, so separate spells alone never add up.
        mLife.aloneSince = now;
        mLife.aloneHourMark = now;
        mLife.aloneHours = 0;
        if (moodlets && moodlets->HasElement(kLonelyMoodlet))
            moodlets->RemoveElement(kLonelyMoodlet);
        return;
    }
    if (now - mLife.aloneHourMark > kAloneHour)
    {
        // The next hour runs from this update, not from the exact hour: counted at 4000, the next
        // is due at 7600.
        mLife.aloneHourMark = now;
        ++mLife.aloneHours;
        // Each promise of the wish hears the hours so far.
        for (int s = 0; s < kSlotCount; ++s)
            if (mSlots[s].IsAssigned() && FindActiveSlotIndex(s) >= 0 &&
                mSlots[s].GetNode()->GetEventID() == kAloneWish)
                NotifySelf(kAloneWish, 0, mLife.aloneHours);
    }
    // Without the HasElement test the moodlet would be added again on each later update spent
    // alone.
    if (now - mLife.aloneSince >= kLonelyAfter && moodlets && !moodlets->HasElement(kLonelyMoodlet))
        moodlets->AddElement(kLonelyMoodlet, kLonelyOrigin);
}

void WishesManager::NotifyWorkRelatedWishes()
{
    if (!mpTav)
        return;
    WishQueries& q = GetWishQueries();
    const bool young = mpTav->IsTeenOrBelow();
    // The flag stays set until the tav is on its home lot, so the wish waits for the arrival
    // however long the way home takes.
    if (mLife.workDayOver && q.IsOnHomeLot(mpTav))
    {
        NotifySelf(young ? kHomeFromSchool : kHomeFromWork);
        mLife.workDayOver = false;
    }
    if (q.ShouldBeAtWork(mpTav))
    {
        mLife.shouldBeAtWork = true;
        // Latched for the whole shift: being seen at work in one update is enough not to count as
        // missed.
        if (q.IsAtWork(mpTav))
            mLife.wasAtWork = true;
        return;
    }
    // Past this point the shift has just ended, and attendance is settled once.
    if (!mLife.shouldBeAtWork)
        return;
    if (!mLife.wasAtWork)
        NotifySelf(young ? kMissedSchool : kMissedWork);
    // Both must be cleared here, or this shift's attendance would carry over into the next.
    mLife.shouldBeAtWork = false;
    mLife.wasAtWork = false;
}

// Runs on the baby's own manager and passes the news to the parents' managers, each of which then
// tells its own relatives.
void WishesManager::NotifyJustBorn()
{
    if (!mpTav)
        return;
    Neighbor* mother = FindByGuid(mpTav->GetMotherGUID());
    Neighbor* father = FindByGuid(mpTav->GetFatherGUID());
    if (mother)
        if (WishesManager* wishes = GetPersonWishesManager(mother))
            wishes->NotifyNewBaby(mpTav, father);
    // Unlike the mother, the father hears only when he shares the baby's family; the null test
    // keeps two tavs without a family from matching.
    if (father && father->GetFamily() && father->GetFamily() == mpTav->GetFamily())
        if (WishesManager* wishes = GetPersonWishesManager(father))
            wishes->NotifyNewBaby(mpTav, mother);
    for (int guid : mpTav->SiblingGUIDs())
        NotifyOther(FindByGuid(guid), kNewSibling, 0);
}

void WishesManager::NotifyNewBaby(const Neighbor* baby, const Neighbor* otherParent)
{
    if (!mpTav || !baby)
        return;
    const short babyId = baby->GetID();
    NotifySelf(kNewBaby, babyId);
    // The baby must already be among the children here, or a first birth would count 0 and send
    // neither wish below.
    const int children = mpTav->GetNumberOfChildren();
    if (children == 1)
        NotifySelf(kFirstBaby, babyId);
    if (children >= 1)
        NotifySelf(kChildrenCount, 0, children);
    NotifySelf(baby->IsMale() ? kBabyBoy : kBabyGirl, babyId);
    if (otherParent)
        NotifySelf(kBabyWith, otherParent->GetID());
    // The babies' GUIDs are gathered only while this lifetime wish is held and unfinished. The
    // sizeof division gives the capacity only as long as babyGuids is a true array.
    if (mLife.lifetimeWish.GetEventId() == kRaiseChildrenWish && !mLife.lifetimeWishCompleted)
        NotifyNewGeneric(baby->GetGUID(), mLife.babyGuids,
                         static_cast<unsigned>(sizeof mLife.babyGuids / sizeof mLife.babyGuids[0]));
    NotifyOther(FindByGuid(mpTav->GetMotherGUID()), kGrandchild, babyId);
    NotifyOther(FindByGuid(mpTav->GetFatherGUID()), kGrandchild, babyId);
    // The id follows the sex of the sibling who hears it, not that of the baby or the parent.
    for (int guid : mpTav->SiblingGUIDs())
        if (const Neighbor* sibling = FindByGuid(guid))
            NotifyOther(sibling, sibling->IsMale() ? kNephewOfBrother : kNephewOfSister, babyId);
}

void WishesManager::NotifySpouseChange(const Neighbor* spouse, bool married)
{
    if (!mpTav)
        return;
    // Handled before the spouse is looked at, so the end of a marriage may be reported with a null
    // spouse.
    if (!married)
    {
        mLife.richSpouseGuid = 0;
        return;
    }
    if (!spouse)
        return;
    NotifySelf(kMarried, spouse->GetID());
    // Wealth is judged at the moment of marriage, and the GUID is kept only for a holder of the
    // unfinished lifetime wish.
    if (GetWishQueries().IsHouseholdRich(spouse))
    {
        NotifySelf(kMarriedRich);
        if (mLife.lifetimeWish.GetEventId() == kGoldDiggerWish && !mLife.lifetimeWishCompleted)
            mLife.richSpouseGuid = spouse->GetGUID();
    }
    if (Neighborhood* town = GetNeighborhood())
    {
        Wishes::Notification everyone{kSomeoneMarried, IdOf(mpTav), 0};
        town->NotifyAllNeighbors(everyone);
    }
}

void WishesManager::ResetLtwChessLegendEvent()
{
    mLife.chessEventSeen = false;
    mLife.chessMasterEventSeen = false;
}

// Runs from the skill level, capped at 10, up to 11. At level 10 the result is 11 only when both
// events were seen; the master event alone leaves it at 10.
int WishesManager::GetLtwChessLegendStep() const
{
    const int level = mpTav ? GetWishQueries().GetSkillLevel(mpTav, kChessSkill) : 0;
    if (level >= kTopSkill && mLife.chessEventSeen)
        return kTopSkill + (mLife.chessMasterEventSeen ? 1 : 0);
    return std::min(level, kTopSkill);
}

} // namespace Simulation
