/*
 * Checks the rules that decide whether a wish's condition holds and whether a wish can still be
 * completed. A fake set of queries stands in for the town, so each case sets just the facts it
 * needs and leaves the rest at their defaults. Bookmarks are built on trees of a single node, and
 * the rules read the fake through the global pointer that the fixture installs and removes.
 */
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/life/WishesFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// One tree a wish: the condition types and the ordinary events the cases
// use, each node inheriting its target.
const char kSource[] = R"(
event 2 2 0 0
event 3 3 0 0
event 6 6 0 0
event 7 7 0 0
event 11 11 0 0
event 80 80 4 0
event 81 81 4 0
event 87 87 0 0
event 95 95 0 0
event 99 0 0 0
event 2528 0 4 0
event 23847 0 3 0
event 50318 0 2 0
event 63116 0 2 0
tree 2
node 2 inherit-target
tree 3
node 3 inherit-target
tree 6
node 6
tree 7
node 7
tree 11
node 11
tree 80
node 80 inherit-target
tree 81
node 81 inherit-target
tree 87
node 87
tree 95
node 95
tree 99
node 99
tree 2528
node 2528 inherit-target
tree 23847
node 23847 inherit-target
tree 50318
node 50318 inherit-target
tree 63116
node 63116 inherit-target number=3
)";

// What the tav's life answers, set by each case.
struct FakeQueries : WishQueries
{
    // The defaults describe a tav with a relationship set and a household but no friends, money,
    // job or skill level. Cases state just what differs from that.
    bool relationships = true;
    int friends = 0;
    bool household = true;
    int funds = 0;
    float hunger = 0.0f;
    // The id of the tav found, where 0 means nobody. The field below works the same way.
    short seen = 0;
    short hot = 0;
    bool job = false;
    int career = 0;
    int level = 0;
    int skillLevel = 0;

    bool HasRelationshipSet(const Neighbor*) override { return relationships; }
    int CountFriends(const Neighbor*) override { return friends; }
    bool GetFunds(const Neighbor*, int& out) override
    {
        out = funds;
        return household;
    }
    // The value is written for any kind, but success is reported for one alone, so a condition
    // that asks for another motive fails its cases.
    bool GetMotive(const Neighbor*, unsigned int kind, float& value) override
    {
        value = hunger;
        return kind == 0x01000001;
    }
    short FindVisibleTav(const Neighbor*, bool) override { return seen; }
    // Answers for state 20 alone, so the case of tree 80 also proves which state its condition
    // asks for.
    short FindTavWithSTC(const Neighbor*, int state) override { return state == 20 ? hot : 0; }
    bool HasJob(const Neighbor*) override { return job; }
    // Career 0 means unemployed and never matches, even though it is the default value of career.
    bool IsInCareer(const Neighbor*, int id) override { return id != 0 && id == career; }
    int GetCareerJobLevel(const Neighbor*, int id) override { return id == career ? level : 0; }
    bool HasSkill(const Neighbor*, int) override { return true; }
    int GetSkillLevel(const Neighbor*, int) override { return skillLevel; }
    int GetSkillMaxLevel(const Neighbor*, int) override { return 10; }
};

class WishConditions : public testing::Test
{
protected:
    // The id 1 matters to the wish about the tav itself, which uses 1 as its target.
    WishConditions()
    {
        tav.SetID(1);
        tav.SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(Neighbor::kAgeYoungAdult));
        SetWishQueries(&queries);
    }
    // Runs before the members are destroyed, so the global never points at a dead fake.
    ~WishConditions() override { SetWishQueries(nullptr); }

    // Number and countdown start at 0. When the tree is missing, the expectation fails and the
    // bookmark gets a null node, so the helper itself does not read through the null pointer.
    Wishes::Bookmark Wish(unsigned short tree, short target = 0)
    {
        const Wishes::Tree* t = wishes.Get().GetTree(tree);
        EXPECT_NE(t, nullptr) << tree;
        return Wishes::Bookmark(tree, target, 0, 0, t ? t->GetRoot() : nullptr, false, GameTime());
    }

    wishtest::InstalledWishes wishes{wishtest::Bytes(3, kSource)};
    FakeQueries queries;
    Neighbor tav;
};

// The cases sit on the edges of the rules. Funds of 0 satisfy both 6 and 7, while 1 breaks the
// first and -1 the second. A hunger of -30 is low enough for 95, and -29 is not. A condition that
// finds a tav writes its id into the target, and one that fails leaves 0 there.
TEST_F(WishConditions, ConditionsByWishType)
{
    struct Case
    {
        const char* name;
        unsigned short tree;
        std::function<void(FakeQueries&)> set;
        bool holds;
        short target; // the target afterwards
    } cases[] = {
        {"87 with no friends", 87, [](FakeQueries&) {}, true, 0},
        {"87 without a relationship set", 87, [](FakeQueries& q) { q.relationships = false; }, false, 0},
        {"6 at funds 0", 6, [](FakeQueries&) {}, true, 0},
        {"7 at funds 0", 7, [](FakeQueries&) {}, true, 0},
        {"6 in credit", 6, [](FakeQueries& q) { q.funds = 1; }, false, 0},
        {"7 in debt", 7, [](FakeQueries& q) { q.funds = -1; }, false, 0},
        {"6 without a household", 6, [](FakeQueries& q) { q.household = false; }, false, 0},
        {"95 at -30", 95, [](FakeQueries& q) { q.hunger = -30.0f; }, true, 0},
        {"95 at -29", 95, [](FakeQueries& q) { q.hunger = -29.0f; }, false, 0},
        {"3 writes the tav it sees", 3, [](FakeQueries& q) { q.seen = 5; }, true, 5},
        {"3 sees nobody", 3, [](FakeQueries&) {}, false, 0},
        {"80 records the tav it finds in the target", 80, [](FakeQueries& q) { q.hot = 7; }, true, 7},
        {"81 finds no fiance", 81, [](FakeQueries&) {}, false, 0},
        {"2 never", 2, [](FakeQueries&) {}, false, 0},
        {"11 always", 11, [](FakeQueries&) {}, true, 0},
        {"an event is no condition", 99, [](FakeQueries&) {}, false, 0},
    };
    for (const Case& c : cases)
    {
        // Assigns over the same object instead of making a new one, so the pointer installed by
        // the fixture stays valid and no case inherits facts from the last.
        queries = FakeQueries();
        c.set(queries);
        Wishes::Bookmark b = Wish(c.tree);
        EXPECT_EQ(b.IsConditionSatisfied(&tav), c.holds) << c.name;
        EXPECT_EQ(b.GetTarget(), c.target) << c.name;
        EXPECT_EQ(b.GetNumber(), 0) << c.name;
    }
}

// The two answers are separate. For a promotion with wish career 18, which is career 4, and the
// node's number 3, level 3 gives completable and already met, and level 2 completable but not yet
// met. With career 19, which is career 5, a tav in career 4 gets neither. A skill already at level
// 2 can no longer gain its first level, so that wish is met and not completable.
TEST_F(WishConditions, CompletabilityByEventId)
{
    struct Case
    {
        const char* name;
        unsigned short tree;
        short target;
        std::function<void(FakeQueries&, Wishes::Bookmark&)> set;
        bool completable;
        bool alreadyMet;
    } cases[] = {
        {"a wish about the tav itself", 2528, 1, [](FakeQueries&, Wishes::Bookmark&) {}, false, false},
        {"a satisfied wish", 23847, 1, [](FakeQueries&, Wishes::Bookmark& b) { b.SetSatisfied(true); }, false, true},
        {"a first level still to gain", 23847, 1, [](FakeQueries&, Wishes::Bookmark&) {}, true, false},
        {"a first level gained", 23847, 1, [](FakeQueries& q, Wishes::Bookmark&) { q.skillLevel = 2; }, false, true},
        {"a promotion already reached", 63116, 18,
         [](FakeQueries& q, Wishes::Bookmark&) {
             q.career = 4;
             q.level = 3;
         },
         true, true},
        {"a promotion to come", 63116, 18,
         [](FakeQueries& q, Wishes::Bookmark&) {
             q.career = 4;
             q.level = 2;
         },
         true, false},
        {"a promotion in another career", 63116, 19, [](FakeQueries& q, Wishes::Bookmark&) { q.career = 4; }, false,
         false},
        {"any job while employed", 50318, 0, [](FakeQueries& q, Wishes::Bookmark&) { q.job = true; }, false, true},
        {"a job while jobless", 50318, 0, [](FakeQueries&, Wishes::Bookmark&) {}, true, false},
        {"an event without a rule", 99, 0, [](FakeQueries&, Wishes::Bookmark&) {}, true, false},
    };
    for (const Case& c : cases)
    {
        queries = FakeQueries();
        Wishes::Bookmark b = Wish(c.tree, c.target);
        // Comes after the bookmark is built, because a case may change the bookmark as well as the
        // queries.
        c.set(queries, b);
        // Starts at the opposite of the expected value, so the check passes only if the call
        // writes it.
        bool met = !c.alreadyMet;
        EXPECT_EQ(WishCompletability::IsWishCompletable(&tav, b, met), c.completable) << c.name;
        EXPECT_EQ(met, c.alreadyMet) << c.name;
    }
}

TEST(WishCompletabilityHelpers, SkillsAndCareers)
{
    EXPECT_TRUE(WishCompletability::IsDeprecatedOrHiddenSkill(4));
    EXPECT_TRUE(WishCompletability::IsDeprecatedOrHiddenSkill(13));
    EXPECT_FALSE(WishCompletability::IsDeprecatedOrHiddenSkill(8));
    // The pairs follow no fixed offset: 18 becomes 4, 14 less, but 27 becomes 6, 21 less. Ids that
    // are no wish careers, such as 4 and 0, come back unchanged.
    const std::pair<int, int> careers[] = {{18, 4}, {19, 5}, {20, 7}, {21, 8}, {27, 6}, {28, 9}, {4, 4}, {0, 0}};
    for (const auto& [wish, career] : careers)
        EXPECT_EQ(WishCompletability::TransformWishCareerIdToNormalCareerId(wish), career) << wish;
}

} // namespace
