// The lifetime wish: its choice, its progress from the tav's life and its
// completion, over a compiled test resource.
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishesManager.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/town/LifeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using lifetest::kAdultStart;
using Simulation::WishesManager;

// Each id drives one of the tests below: 27701 the partners, 48943 the rich spouse, 27429 the
// friends, 2049 the careers, 65417 the perfect items and 56923 the recipes. 11111 is listed so
// that it can be chosen, although the manager has no rule for it. The score is what completion
// adds to the tav's happiness. An id added here must also join the check in
// TheChoiceIsOneOfTheList, whose pick is random.
const char kSource[] = R"(
event 1 0 0 0
lifetime 27701 score=1000
lifetime 48943 score=2000
lifetime 27429 score=3000
lifetime 11111 score=10
lifetime 2049 score=4000
lifetime 65417 score=500
lifetime 56923 score=700
tree 1
node 1 happiness=10 timeout=1
)";

// Answers the manager's questions from plain fields, so a test moves a wish's progress by
// assigning a number. The record asked about is ignored.
struct Friends : WishQueries
{
    int CountFriends(const Neighbor*) override { return friends; }
    // Items are reported for quality 6 alone; a manager that asked for another quality would count
    // none, and the aquarium test would fail.
    int CountItemsOfQuality(const Neighbor*, int quality) override { return quality == 6 ? perfect : 0; }
    // With 0 recipes in all this is true, which the last row of the master chef test relies on.
    bool KnowsAllRecipes(const Neighbor*) override { return known >= recipes; }
    int CountKnownRecipes(const Neighbor*) override { return known; }
    int CountRecipes() override { return recipes; }
    int friends = 0;
    int perfect = 0;
    int known = 0;
    int recipes = 0;
};

// Binds one manager to one adult over an installed test resource. The resource is the first member
// and the manager the last, so the manager is destroyed while the resource is still installed.
class Lifetime : public lifetest::Life
{
protected:
    explicit Lifetime(const char* source = kSource) : data(wishtest::Bytes(3, source))
    {
        SetWishQueries(&queries);
        tav = Person(kAdultStart);
        manager.SetNeighbor(tav);
    }
    // The queries are a member of the fixture, so the global pointer is cleared before they are
    // destroyed.
    ~Lifetime() override { SetWishQueries(nullptr); }
    // Looks the id up in the installed resource and sets it directly, past the random choice. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void Choose(unsigned short id)
    {
        manager.SetLifetimeWish(Wishes::LifetimeWish(GetWishes()->GetLifetimeWish(id)));
        ASSERT_TRUE(manager.IsLifetimeWishChosen()) << id;
    }

    wishtest::InstalledWishes data;
    Friends queries;
    Neighbor* tav = nullptr;
    WishesManager manager;
};

// A 0 entry is a free place. The list goes from {5, 0, 0} through {5, 6, 0} to {5, 6, 7}; the
// repeated 5 takes no second place. True is returned only by the call that fills the last place,
// so the 8 that finds the list full gives false and is not stored.
TEST(LifetimeLists, AValueIsTakenOnceAndTheLastEntryIsTold)
{
    int list[3] = {};
    EXPECT_FALSE(WishesManager::NotifyNewGeneric(5, list, 3));
    EXPECT_FALSE(WishesManager::NotifyNewGeneric(5, list, 3));
    EXPECT_FALSE(WishesManager::NotifyNewGeneric(6, list, 3));
    EXPECT_TRUE(WishesManager::NotifyNewGeneric(7, list, 3));
    EXPECT_FALSE(WishesManager::NotifyNewGeneric(8, list, 3));
    EXPECT_EQ(list[2], 7);
}

TEST_F(Lifetime, TheTenthDistinctPartnerCompletesItWithItsScore)
{
    Choose(27701);
    const float before = tav->GetLifetimeHappinessScore();
    // Each guid is told twice, so counting calls instead of distinct partners would pass ten
    // before the loop ends. Nine of ten places give 90.
    for (int guid = 1; guid <= 9; ++guid)
    {
        manager.NotifyNewPartner(guid);
        manager.NotifyNewPartner(guid);
    }
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 90.0f);
    manager.CheckLifetimeWishCompletion();
    EXPECT_FALSE(manager.IsLifetimeWishCompleted());
    // The notification that fills the tenth place completes the wish by itself, with no call of
    // CheckLifetimeWishCompletion.
    manager.NotifyNewPartner(10);
    EXPECT_TRUE(manager.IsLifetimeWishCompleted());
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 100.0f);
    EXPECT_FLOAT_EQ(tav->GetLifetimeHappinessScore(), before + 1000.0f);
}

TEST_F(Lifetime, ARichSpouseGivesHalfAndItsDeathCompletesIt)
{
    Choose(48943);
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 0.0f);
    Neighbor* spouse = Person(kAdultStart, true);
    // The guid is written straight into the state, and a nonzero one is enough for the first half
    // of the progress.
    manager.GetLifeState().richSpouseGuid = spouse->GetGUID();
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 50.0f);
    // Only the death of the record whose guid is stored counts; the tav itself is passed here as a
    // record that does not match.
    manager.NotifySpouseDead(tav);
    EXPECT_FALSE(manager.IsLifetimeWishCompleted());
    manager.NotifySpouseDead(spouse);
    EXPECT_TRUE(manager.IsLifetimeWishCompleted());
}

TEST_F(Lifetime, FriendsAreMeasuredAndTwentyCompleteIt)
{
    Choose(27429);
    // Friends are not notified one by one but asked for through the queries, so the change takes
    // effect when the manager next measures it: 10 of 20 is 50.
    queries.friends = 10;
    manager.CheckLifetimeWishCompletion();
    EXPECT_FALSE(manager.IsLifetimeWishCompleted());
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 50.0f);
    queries.friends = 20;
    manager.CheckLifetimeWishCompletion();
    EXPECT_TRUE(manager.IsLifetimeWishCompleted());
}

TEST_F(Lifetime, AnUnknownWishIsDroppedAtTheTest)
{
    // The id is in the resource, so choosing it succeeds. The check then finds no rule for it and
    // clears the choice, and the percentage with no wish chosen is 0.
    Choose(11111);
    manager.CheckLifetimeWishCompletion();
    EXPECT_FALSE(manager.IsLifetimeWishChosen());
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 0.0f);
}

TEST_F(Lifetime, TheChoiceIsOneOfTheList)
{
    manager.SetRandomLifetimeWish();
    ASSERT_TRUE(manager.IsLifetimeWishChosen());
    // Ids such as 65417 do not fit a signed short, so the type has to stay unsigned.
    const unsigned short id = manager.GetLifeState().lifetimeWish.GetEventId();
    EXPECT_TRUE(id == 27701 || id == 48943 || id == 27429 || id == 11111 || id == 2049 || id == 65417 || id == 56923)
        << id;
}

// Keeps only the news of a changed lifetime wish. The plain wish of the resource may be offered
// during the same updates, and it is accepted without being recorded.
struct Shown : Simulation::WishesDisplay
{
    bool AddPendingWish(const Neighbor*, const Wishes::Bookmark&) override { return true; }
    void RemovePendingWish(const Neighbor*, const Wishes::NodeIdentifier&) override {}
    bool AddCurrentWish(const Neighbor*, const Wishes::Bookmark&) override { return true; }
    void RemoveCurrentWish(const Neighbor*, const Wishes::NodeIdentifier&, int) override {}
    void ResetCurrentWishes(const Neighbor*) override {}
    void OnWishCompletion(Neighbor*) override {}
    void OnLifetimeWishChanged(const Neighbor* tav) override { told.push_back(tav); }
    std::vector<const Neighbor*> told;
};

// Makes one tav the selected one; while the pointer is null, no existing tav is.
struct Selecting : NeighborServices
{
    bool IsSelectedPerson(const Neighbor* tav) override { return tav == selected; }
    const Neighbor* selected = nullptr;
};

// The first update chooses the lifetime wish of a grown-up and tells the
// display when the tav is the selected one; later updates, an unselected
// tav and a tav that has one already tell nothing.
TEST_F(Lifetime, TheFirstUpdateTellsTheDisplayOfTheChosenWish)
{
    Shown display;
    Selecting selection;
    Simulation::SetWishesDisplay(&display);
    SetNeighborServices(&selection);
    struct Row
    {
        bool selected;
        bool chosenBefore;
        std::size_t told;
    } rows[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
    for (const Row& row : rows)
    {
        // A new manager for each row, because the choice and its news belong to a manager's first
        // updates.
        WishesManager fresh;
        Neighbor* grown = Person(kAdultStart);
        fresh.SetNeighbor(grown);
        if (row.chosenBefore)
            fresh.SetLifetimeWish(Wishes::LifetimeWish(GetWishes()->GetLifetimeWish(2049)));
        selection.selected = row.selected ? grown : nullptr;
        // Cleared after the wish of a chosenBefore row is set, so that only what the updates tell
        // is counted.
        display.told.clear();
        fresh.Update();
        fresh.Update();
        // Holds for the unselected tav too: selection decides whether the display is told, not
        // whether a wish is chosen.
        EXPECT_TRUE(fresh.IsLifetimeWishChosen());
        EXPECT_EQ(display.told.size(), row.told) << row.selected << row.chosenBefore;
        if (row.told != 0)
        {
            EXPECT_EQ(display.told[0], grown);
        }
        fresh.Update();
        fresh.Update();
        EXPECT_EQ(display.told.size(), row.told) << "only the first update";
    }
    // Both objects are locals of this test, so the globals must let go of them before it returns.
    SetNeighborServices(nullptr);
    Simulation::SetWishesDisplay(nullptr);
}

// The perfect aquarium counts the tav's items of the best quality, up to
// thirteen, which complete it.
TEST_F(Lifetime, ThirteenPerfectItemsCompleteThePerfectAquarium)
{
    // The held items are capped at 13 before the share is taken, so 20 held still show 100 and not
    // 153.
    const struct
    {
        int held;
        int counted;
        int percent;
    } rows[] = {{0, 0, 0}, {12, 12, 92}, {13, 13, 100}, {20, 13, 100}};
    for (const auto& row : rows)
    {
        Choose(65417);
        queries.perfect = row.held;
        EXPECT_EQ(manager.GetNumberOfPerfectFish(), row.counted) << row.held;
        manager.CheckLifetimeWishCompletion();
        EXPECT_EQ(manager.IsLifetimeWishCompleted(), row.counted == 13) << row.held;
        // The cast cuts the fraction off: 12 of 13 is 92.3 and reads 92.
        EXPECT_EQ(static_cast<int>(manager.CalculateLifetimeWishPercentage()), row.percent) << row.held;
    }
}

// The master chef's progress is the share of the recipes known; knowing
// them all completes it.
TEST_F(Lifetime, TheMasterChefShowsTheShareOfRecipesKnown)
{
    // The last row has no recipes at all: the share must come out as 100 rather than as a division
    // by zero.
    const struct
    {
        int known;
        int recipes;
        int percent;
        bool completed;
    } rows[] = {{0, 10, 0, false}, {3, 10, 30, false}, {9, 10, 90, false}, {10, 10, 100, true}, {0, 0, 100, true}};
    for (const auto& row : rows)
    {
        Choose(56923);
        queries.known = row.known;
        queries.recipes = row.recipes;
        // Half is added before the cast to round to the nearest whole, since a share such as 3 of
        // 10 need not be exact in a float.
        EXPECT_EQ(static_cast<int>(manager.CalculateLifetimeWishPercentage() + 0.5f), row.percent)
            << row.known << " of " << row.recipes;
        manager.CheckLifetimeWishCompletion();
        EXPECT_EQ(manager.IsLifetimeWishCompleted(), row.completed) << row.known << " of " << row.recipes;
    }
}

// A child grown to a teen counts as raised and leaves its place to the next;
// a 0 entry ends the walk, and a walk over no babies ends at once.
TEST_F(Lifetime, RaisedChildrenAreCountedOnceAndEmptyEntriesEndTheWalk)
{
    EXPECT_EQ(manager.GetRaisedChildrenCount(), 0);
    Neighbor* teen = Person(lifetest::kTeenStart);
    Neighbor* child = Person(lifetest::kChildStart);
    // Points into the manager's own state, so the entries moved by the count are seen through it.
    int* babies = manager.GetLifeState().babyGuids;
    babies[0] = teen->GetGUID();
    babies[1] = child->GetGUID();
    // The teen is counted and removed, and the child moves from entry 1 to entry 0.
    EXPECT_EQ(manager.GetRaisedChildrenCount(), 1);
    EXPECT_EQ(babies[0], child->GetGUID());
    EXPECT_EQ(babies[1], 0);
    // The teen is no longer in the list, so this 1 comes from a total kept apart from it; a second
    // walk must not add to it.
    EXPECT_EQ(manager.GetRaisedChildrenCount(), 1);
    // With entry 0 empty the walk stops before the teen in entry 1, who is neither counted nor
    // removed.
    babies[0] = 0;
    babies[1] = teen->GetGUID();
    EXPECT_EQ(manager.GetRaisedChildrenCount(), 1);
    EXPECT_EQ(babies[1], teen->GetGUID());
}

// Records whose career manager is the careers' own.
struct CareerRecords : NeighborServices
{
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        // Only the career kind is replaced; the other kinds are left to the base services.
        if (kind == NeighborManager::kCareer)
            return new Simulation::Careers::PersonCareerManager(record);
        return NeighborServices::CreateManager(kind, record);
    }
};

// Careers left at level 5 or higher count, with the current one: four of
// five show 80 and complete the wish at the next test.
TEST_F(Lifetime, FourCareersAtLevelFiveShowEightyAndCompleteIt)
{
    CareerRecords records;
    // Must come before InitializeManagers, which creates the record's managers through the
    // installed services. The fixture's tav was made earlier, so a new one is made and the wishes
    // manager is bound to it.
    SetNeighborServices(&records);
    tav = Person(kAdultStart);
    tav->InitializeManagers();
    manager.SetNeighbor(tav);
    auto* careers = Simulation::Careers::GetPersonCareerManager(tav);
    ASSERT_NE(careers, nullptr);
    Choose(2049);
    for (int career : {1, 2, 3})
    {
        careers->SetCareerID(false, career);
        // Job levels count from 0, so 4 is the fifth level. Careers 1 and 2 reach it and career 3,
        // at 3, does not: 2 of 5 is 40.
        careers->SetJobLevel(false, career == 3 ? 3 : 4);
        ASSERT_TRUE(careers->LeaveCareer(Simulation::Careers::JobHistory::kQuit, false)) << career;
    }
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 40.0f) << "level 4 of the third is not 5";
    careers->SetCareerID(false, 5);
    careers->SetJobLevel(false, 6);
    ASSERT_TRUE(careers->LeaveCareer(Simulation::Careers::JobHistory::kQuit, false));
    // Career 6 is held and not left. With careers 1, 2 and 5 from the history it makes the fourth
    // of five, which is 80.
    careers->SetCareerID(false, 6);
    careers->SetJobLevel(false, 4);
    EXPECT_FLOAT_EQ(manager.CalculateLifetimeWishPercentage(), 80.0f);
    const float before = tav->GetLifetimeHappinessScore();
    manager.CheckLifetimeWishCompletion();
    EXPECT_TRUE(manager.IsLifetimeWishCompleted());
    EXPECT_FLOAT_EQ(tav->GetLifetimeHappinessScore(), before + 4000.0f);
    SetNeighborServices(nullptr);
}

// Uses a resource with a plain wish but no lifetime lines, so the random choice has nothing to
// draw from.
class NoLifetimeWishes : public Lifetime
{
protected:
    NoLifetimeWishes() : Lifetime("event 1 0 0 0\ntree 1\nnode 1 happiness=10 timeout=1\n") {}
};

// Without any in the resource none is chosen.
TEST_F(NoLifetimeWishes, NoneIsChosen)
{
    manager.SetRandomLifetimeWish();
    EXPECT_FALSE(manager.IsLifetimeWishChosen());
}

} // namespace
