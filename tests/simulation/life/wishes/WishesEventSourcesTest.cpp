// What the wishes manager derives itself and sends on: sleep, lots, being
// alone, work and school, purchases, births and marriages, and the chess
// legend's step; each record holds its own manager, and the town's wish seam
// writes down what it is told.
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/town/LifeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using lifetest::kAdultStart;
using lifetest::kChildStart;
using Simulation::WishesManager;

const char kSource[] = R"(
event 1 0 0 0
lifetime 48943 score=2000
lifetime 38523 score=3000
tree 1
node 1 happiness=10 timeout=1
)";

// The fields are switched by the tests between two notifications. Most answers ignore which tav is
// asked about, so every record shares them; only rich is tied to one neighbour.
struct LiveTav : WishQueries
{
    bool IsAsleep(const Neighbor*) override { return asleep; }
    int GetCurrentLotType(const Neighbor*) override { return lotType; }
    bool IsOnHomeLot(const Neighbor*) override { return home; }
    bool IsAlone(const Neighbor*) override { return alone; }
    bool ShouldBeAtWork(const Neighbor*) override { return shouldWork; }
    bool IsAtWork(const Neighbor*) override { return atWork; }
    int CountHomeFurnitureOfGroup(short) override { return furniture; }
    bool IsHouseholdRich(const Neighbor* tav) override { return tav == rich; }
    // Only skill 7 has a level, so a step computed from another skill would come out as if the
    // level were 0.
    int GetSkillLevel(const Neighbor*, int skill) override { return skill == 7 ? chess : 0; }
    bool asleep = false;
    int lotType = 0;
    bool home = false;
    bool alone = false;
    bool shouldWork = false;
    bool atWork = false;
    int furniture = 0;
    const Neighbor* rich = nullptr;
    int chess = 0;
};

class EventSources : public lifetest::Life
{
protected:
    EventSources() : data(wishtest::Bytes(3, kSource))
    {
        // The services and queries are in place before the managers are created, and the wishes
        // manager can be fetched from the record only after InitializeManagers.
        SetNeighborServices(&records);
        SetWishQueries(&queries);
        tav = Person(kAdultStart);
        tav->InitializeManagers();
        manager = Simulation::GetPersonWishesManager(tav);
    }
    ~EventSources() override
    {
        SetWishQueries(nullptr);
        SetNeighborServices(nullptr);
    }
    // What the record heard, as (id, param, value), in order.
    std::vector<std::vector<int>> HeardBy(const Neighbor* record) const
    {
        // The seam writes down every record's notices in one list; filtering by id keeps their
        // order, so tests can check the sequence for one tav even when others were told in
        // between.
        std::vector<std::vector<int>> out;
        for (const lifetest::Heard& h : wishes.heard)
            if (h.record == record->GetID())
                out.push_back({h.id, h.param, h.value});
        return out;
    }
    std::vector<int> Ids(const Neighbor* record) const
    {
        std::vector<int> out;
        for (const auto& h : HeardBy(record))
            out.push_back(h[0]);
        return out;
    }
    // From noon of the first day.
    void Advance(int seconds)
    {
        // The seconds add up over calls. After 4 and then 5 hours the total is 43200 + 32400 =
        // 75600, which sets the clock to 21:00 on day 1; from 86400 on, the day moves to 2.
        mElapsed += seconds;
        const int total = 12 * 3600 + mElapsed;
        SetClock(1 + total / 86400, total / 3600 % 24, total / 60 % 60, total % 60);
    }
    int mElapsed = 0;

    wishtest::InstalledWishes data;
    Simulation::WishesNeighborServices records;
    LiveTav queries;
    Neighbor* tav = nullptr;
    WishesManager* manager = nullptr;
};

using IdList = std::vector<int>;

TEST_F(EventSources, SleepIsToldOnFallingAsleepAndAfterALongSleep)
{
    ASSERT_NE(manager, nullptr);
    // The queries hold a state, not an event, so the manager has to notice the change by itself:
    // the second call finds the tav still asleep and sends nothing.
    queries.asleep = true;
    manager->NotifySleepRelatedWishes();
    manager->NotifySleepRelatedWishes();
    EXPECT_EQ(Ids(tav), IdList{32027}) << "once as it falls asleep";
    queries.asleep = false;
    Advance(4 * 3600);
    manager->NotifySleepRelatedWishes();
    EXPECT_EQ(Ids(tav), IdList{32027}) << "four hours are not a long sleep";
    // A second sleep sends 32027 again, so the notice belongs to each time of falling asleep. This
    // sleep lasts five hours until the update that finds the tav awake, and that is long enough
    // for 24855.
    queries.asleep = true;
    manager->NotifySleepRelatedWishes();
    Advance(5 * 3600);
    queries.asleep = false;
    manager->NotifySleepRelatedWishes();
    EXPECT_EQ(Ids(tav), (IdList{32027, 32027, 24855}));
}

TEST_F(EventSources, ALotIsToldWhenItsTypeChanges)
{
    // Six updates bring five changes of type but only four notices, so a change doesn't promise
    // one. The type is remembered all the same, as the last check shows.
    for (int type : {14, 14, 3, 15, 7, 13})
    {
        queries.lotType = type;
        manager->NotifyLotRelatedWishes();
    }
    EXPECT_EQ(Ids(tav), (IdList{46804, 41267, 62986, 5090})) << "the same type again sends nothing";
    EXPECT_EQ(manager->GetLifeState().lastLotType, 13);
}

// An hour alone at a time, and company starts the count again.
TEST_F(EventSources, BeingAloneCountsHoursUntilCompanyComes)
{
    manager->NotifyAvoidTavWishes();
    // The first update that finds the tav alone comes an hour later and already counts 1, so the
    // time runs from before that update and not from it.
    queries.alone = true;
    Advance(3600);
    manager->NotifyAvoidTavWishes();
    EXPECT_EQ(manager->GetLifeState().aloneHours, 1);
    EXPECT_TRUE(Ids(tav).empty()) << "no promise of the wish: nothing is told";
    // Half an hour adds nothing but isn't lost either: the next half completes the second hour.
    Advance(1800);
    manager->NotifyAvoidTavWishes();
    EXPECT_EQ(manager->GetLifeState().aloneHours, 1);
    Advance(1800);
    manager->NotifyAvoidTavWishes();
    EXPECT_EQ(manager->GetLifeState().aloneHours, 2);
    queries.alone = false;
    manager->NotifyAvoidTavWishes();
    EXPECT_EQ(manager->GetLifeState().aloneHours, 0);
}

TEST_F(EventSources, WorkAndSchoolDaysAreToldAtHomeAndWhenMissed)
{
    // Worked: nothing missed; home after the day's end.
    queries.shouldWork = true;
    queries.atWork = true;
    // The update during working hours is what records that the tav was there. Without it the
    // manager would know nothing of the day once shouldWork is false again.
    manager->NotifyWorkRelatedWishes();
    queries.shouldWork = false;
    queries.atWork = false;
    manager->WorkOrSchoolDayOverCb();
    // The day is over but the tav isn't home, so the notice is held back until an update finds
    // home set. It's then sent once, and the next update stays silent.
    manager->NotifyWorkRelatedWishes();
    EXPECT_TRUE(Ids(tav).empty()) << "not home yet";
    queries.home = true;
    manager->NotifyWorkRelatedWishes();
    manager->NotifyWorkRelatedWishes();
    EXPECT_EQ(Ids(tav), IdList{23520});
    // Missed.
    queries.shouldWork = true;
    // atWork is still false here, so this update records an absence. The notice follows only when
    // the working hours have ended, and again only once.
    manager->NotifyWorkRelatedWishes();
    queries.shouldWork = false;
    manager->NotifyWorkRelatedWishes();
    manager->NotifyWorkRelatedWishes();
    EXPECT_EQ(Ids(tav), (IdList{23520, 6176}));

    // A child's are the school's.
    Neighbor* pupil = Person(kChildStart);
    pupil->InitializeManagers();
    WishesManager* school = Simulation::GetPersonWishesManager(pupil);
    queries.shouldWork = true;
    school->NotifyWorkRelatedWishes();
    queries.shouldWork = false;
    // home is still true from above and atWork false, so the pupil has both missed the day and is
    // at home at its end. Two notices come, with other ids than an adult's.
    school->WorkOrSchoolDayOverCb();
    school->NotifyWorkRelatedWishes();
    EXPECT_EQ(Ids(pupil), (IdList{19113, 25376}));
}

TEST_F(EventSources, APurchaseIsToldAndTheFirstOfItsGroupToo)
{
    // The count is taken with the new piece included: 2 means the household already had one of the
    // group, and 1 means that this is the first.
    queries.furniture = 2;
    manager->NotifyBuyObject(12, 300);
    EXPECT_EQ(HeardBy(tav), (std::vector<std::vector<int>>{{44297, 12, 300}, {52266, 12, 300}, {17910, 12, 300}}));
    // The list is emptied so that the second purchase is counted from the start. Its fourth notice
    // is the one for a first of the group, and it carries the value 0 in place of 300.
    wishes.heard.clear();
    queries.furniture = 1;
    manager->NotifyBuyObject(12, 300);
    ASSERT_EQ(HeardBy(tav).size(), 4u);
    EXPECT_EQ(HeardBy(tav)[3], (std::vector<int>{6740, 12, 0}));
}

// The baby's manager tells its mother, its father at home and its siblings;
// a first baby brings the first-baby wish and a count of 1, and the parents'
// own parents and siblings hear of it.
TEST_F(EventSources, ABirthReachesParentsGrandparentsSiblingsAndAunts)
{
    Neighbor* mother = tav;
    // The fixture's tav already has its manager and takes the mother's part; the other five
    // records get theirs in the loop below.
    mother->SetNeighborPersonData(Neighbor::kGender, 1);
    Neighbor* father = Person(kAdultStart);
    Neighbor* grandmother = Person(kAdultStart + 40, true);
    Neighbor* aunt = Person(kAdultStart, true);
    Neighbor* baby = Person(kChildStart, true);
    Neighbor* sister = Person(kChildStart + 1, true);
    for (Neighbor* record : {father, grandmother, aunt, baby, sister})
        record->InitializeManagers();
    // Grandmother and aunt stay outside the household, so they can be reached only through the
    // family links set below.
    Household({mother, father, baby, sister});
    mother->SetMotherGUID(grandmother->GetGUID());
    mother->SiblingGUIDs().insert(aunt->GetGUID());
    baby->SetMotherGUID(mother->GetGUID());
    baby->GetFamilyRelationships().mFatherGUID = father->GetGUID();
    baby->SiblingGUIDs().insert(sister->GetGUID());
    // Only the mother gets the baby on her list of children. That's why 11340 and the count in
    // 56613 reach her and not the father, though he is linked as the baby's father.
    mother->ChildrenGUIDs().insert(baby->GetGUID());

    // The call goes to the baby's manager, not to a parent's; it finds the relatives from the
    // baby's own record.
    Simulation::GetPersonWishesManager(baby)->NotifyJustBorn();
    const short id = baby->GetID();
    EXPECT_EQ(HeardBy(mother),
              (std::vector<std::vector<int>>{
                  {37699, id, 0}, {11340, id, 0}, {56613, 0, 1}, {45564, id, 0}, {53804, father->GetID(), 0}}));
    EXPECT_EQ(Ids(father), (IdList{37699, 45564, 53804})) << "no children of his own on record";
    EXPECT_EQ(Ids(grandmother), IdList{56555});
    EXPECT_EQ(Ids(aunt), IdList{3303});
    EXPECT_EQ(Ids(sister), IdList{43176});
}

TEST_F(EventSources, ARichSpouseSetsTheGoldDiggersHalfAndADivorceResetsIt)
{
    manager->SetLifetimeWish(Wishes::LifetimeWish(GetWishes()->GetLifetimeWish(48943)));
    Neighbor* spouse = Person(kAdultStart, true);
    Neighbor* neighbour = Person(kAdultStart);
    spouse->InitializeManagers();
    neighbour->InitializeManagers();
    // Only the spouse's household counts as rich, so the half reached below comes from whom the
    // tav married.
    queries.rich = spouse;
    manager->NotifySpouseChange(spouse, true);
    EXPECT_EQ(HeardBy(tav)[0], (std::vector<int>{46575, spouse->GetID(), 0}));
    EXPECT_EQ(HeardBy(tav)[1][0], 64020);
    EXPECT_EQ(Ids(neighbour), IdList{37330}) << "the whole town hears of the wedding";
    EXPECT_FLOAT_EQ(manager->CalculateLifetimeWishPercentage(), 50.0f);
    // The second argument tells a wedding from a divorce. The divorce takes the percentage back to
    // 0, so the tav has to marry again before the spouse's death can complete the wish.
    manager->NotifySpouseChange(spouse, false);
    EXPECT_FLOAT_EQ(manager->CalculateLifetimeWishPercentage(), 0.0f);
    manager->NotifySpouseChange(spouse, true);
    manager->NotifySpouseDead(spouse);
    EXPECT_TRUE(manager->IsLifetimeWishCompleted());
}

// The chess legend needs both chess events between two updates at the top
// level; an update clears what came.
TEST_F(EventSources, TheChessLegendNeedsBothEventsBetweenTwoUpdates)
{
    manager->SetLifetimeWish(Wishes::LifetimeWish(GetWishes()->GetLifetimeWish(38523)));
    // The step is the chess level until both events have come, and one more afterwards: 10, then
    // 11.
    queries.chess = 10;
    EXPECT_EQ(manager->GetLtwChessLegendStep(), 10);
    manager->Notify(45825);
    EXPECT_EQ(manager->GetLtwChessLegendStep(), 10);
    // The reset forgets 45825, so the 60950 that follows is alone again. Without it, the pair
    // would be complete one line too early and the step would already be 11.
    manager->ResetLtwChessLegendEvent();
    manager->Notify(60950);
    EXPECT_EQ(manager->GetLtwChessLegendStep(), 10) << "the master event alone";
    manager->Notify(45825);
    EXPECT_EQ(manager->GetLtwChessLegendStep(), 11);
    // Reaching step 11 doesn't complete the wish by itself; the check compares the step and marks
    // it.
    manager->CheckLifetimeWishCompletion();
    EXPECT_TRUE(manager->IsLifetimeWishCompleted());
}

} // namespace
