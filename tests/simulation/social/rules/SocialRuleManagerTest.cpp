// The social rules: which left-hand row the search takes for a pair and an
// action, each condition a row can set, and how a rule reads as accepted.
#include "simulation/social/rules/SocialRuleManager.h"

#include "simulation/social/data/SocialManagerData.h"
#include "simulation/social/relationships/LongTermRelationship.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/services/NeighborServices.h"
#include "tests/simulation/social/RelationshipFixture.h"
#include "tests/simulation/social/SocialRuleTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace Simulation::Socializing;
using socialtest::LHSRow;
using socialtest::RHSRow;

namespace
{

// Friendly 10 (two chances, rule group 3), Funny 11 (no chances), Boring
// 12, Neutral 13; 200 has no row.
const char* const kActions = R"(
    {"id": 10, "commodity": 5, "chances": 2, "ruleGroup": 3}, {"id": 11, "commodity": 6},
    {"id": 12, "commodity": 2}, {"id": 13, "commodity": 1})";

// Traits held, by person GUID.
struct HeldTraits : NeighborServices
{
    // The lookup matches the exact pair of GUID and trait number, so a trait given to the actor
    // never counts for the target.
    bool HasCommodity(const Neighbor* record, int kind) override { return held.count({record->GetGUID(), kind}) != 0; }
    void GetTraits(const Neighbor* record, std::vector<int>& traits) override
    {
        // Traits are appended to the caller's list without clearing it, and come in ascending
        // number because the set is ordered by GUID and then by kind.
        for (const auto& [guid, kind] : held)
            if (guid == record->GetGUID())
                traits.push_back(kind);
    }
    // The cases fill this set directly through the fixture, using the pair of person GUID and
    // trait number as the key.
    std::set<std::pair<int, int>> held;
};

// The rule manager's questions about the game, answered from maps that a case can fill. With the
// maps empty every mood is 0, nobody owns a reward, and every specific test passes unless it is
// named "fails".
struct Hooks : SocialRuleHooks
{
    int GetNumChancesLeft(Neighbor* actor, Action::Names action) override
    {
        // An entry wins even when its value is 0, which is how a case runs an action out of
        // chances. Without an entry the base class answers; the cases count on it to find chances
        // left for action 10 and none for action 11.
        const auto found = chances.find(action);
        return found != chances.end() ? found->second : SocialRuleHooks::GetNumChancesLeft(actor, action);
    }
    // The count comes first because operator[] alone would add an entry for every person asked
    // about.
    int GetMoodValue(Neighbor* tav) override { return moods.count(tav) ? moods[tav] : 0; }
    bool SpecificActionTest(const char* name, Neighbor*, Neighbor*, const std::shared_ptr<ActiveTopic>&) override
    {
        return std::string(name) != "fails";
    }
    // The key is the person and the reward together, so the actor's reward says nothing about the
    // target.
    bool HasLifetimeReward(Neighbor* tav, int reward) override { return rewards.count({tav, reward}) != 0; }
    std::map<int, int> chances;
    std::map<Neighbor*, int> moods;
    std::set<std::pair<Neighbor*, int>> rewards;
};

// Public: the cases' setups reach into it.
class Rules : public lifetest::Life
{
public:
    // The manager and the neighbor services are handed pointers to members of this fixture, so the
    // destructor has to take them back. Both people are the same age, just past the start of young
    // adulthood, which the age cases rely on: "TY" has to accept the actor and "ce" has to refuse
    // the target.
    Rules()
    {
        SetNeighborServices(&traits);
        SocialRuleManager::SetHooks(&hooks);
        actor = Person(lifetest::kYoungAdultStart + 1);
        target = Person(lifetest::kYoungAdultStart + 1, true);
    }
    // The rule structures are static and were built over the tables, the data and the
    // relationships held here. They are released in the destructor's body, before those members
    // are destroyed.
    ~Rules() override
    {
        SocialRuleManager::DestroyDataStructures();
        SocialRuleManager::SetHooks(nullptr);
        SetNeighborServices(nullptr);
    }

    // Compiles a whole set of tables around the given rows and builds every layer anew.
    // Relationships made in an earlier case are therefore gone, while the actor, the target and
    // the hooks carry over. It returns void because ASSERT_TRUE can only be used in such a
    // function.
    void Load(const std::string& lhs, const std::string& rhs)
    {
        // The old rules go first, since the tables they were built from are about to be compiled
        // over.
        SocialRuleManager::DestroyDataStructures();
        const std::string source = socialtest::Source(
            socialtest::LTRTable(reltest::kStates) + ", " + socialtest::STCTable(reltest::kContexts) + ", " +
            socialtest::CommodityDefTable(reltest::kCommodities) + ", " + socialtest::ActionTable(kActions) + ", " +
            socialtest::LHSTable(lhs) + ", " + socialtest::RHSTable(rhs));
        ASSERT_TRUE(compiled.Compile(source)) << compiled.Error();
        // The order follows the dependencies: the data indexes the compiled tables, the
        // relationships use the data's commodity index, and the rule manager takes all three.
        data = std::make_unique<SocialManagerData>(&compiled.Tables());
        relationships =
            std::make_unique<RelationshipManager>(&compiled.Tables(), &data->GetCommodityDefQuickData(), &relHooks);
        SocialRuleManager::CreateDataStructures(&compiled.Tables(), data.get(), relationships.get());
    }
    // The tag (the liking column) of the rule found; 0 for none.
    int Found(int action)
    {
        // Each row in these tests carries its tag in the liking column. The tags start at 1, so 0
        // can stand for "no rule" without confusion.
        const SocialRule rule =
            SocialRuleManager::FindMostSuitableRule(actor, target, static_cast<Action::Names>(action), nullptr);
        return rule.IsValid() ? rule.GetLHS().LikingChange() : 0;
    }
    // Passing true makes the relationship when the pair has none. Calling this is what turns the
    // two strangers into people who have met, so cases about strangers must not call it.
    Relationship* Meet() { return relationships->GetRelationship(actor, target, true); }

    // The declaration order matters: members are destroyed in reverse, so the relationships go
    // before their hooks and the data, and the data before the tables they both read.
    tavsdisc::CompiledTableSet compiled;
    std::unique_ptr<SocialManagerData> data;
    RelationshipHooks relHooks;
    std::unique_ptr<RelationshipManager> relationships;
    HeldTraits traits;
    Hooks hooks;
    Neighbor* actor = nullptr;
    Neighbor* target = nullptr;
};

// Which row the search takes: priorities, ties, the generic rows'
// need of a right-hand row, and rows the reading drops.
TEST_F(Rules, TheSearchTakesTheBestSuitableRow)
{
    // The numbers of a left-hand row are action (0 for a generic rule), commodity, priority,
    // right-hand commodity and tag. In the second case the generic row has priority 9 but asks for
    // right-hand commodity 6; action 10 has a row only for 5, so the specific row of priority 3
    // wins and the tag is 2. In the third the generic row asks for 5, which exists, and its
    // priority 8 beats 3.
    const struct
    {
        const char* name;
        std::string lhs;
        std::string rhs;
        int action;
        // The tag of the winning row, or 0 when no row may be found.
        int expected;
    } cases[] = {
        {"a tie goes to the action's own rule", LHSRow(0, 5, 5, 5, 1) + "," + LHSRow(10, 5, 5, 5, 2), RHSRow(10, 5), 10,
         2},
        {"a generic rule without right-hand row is skipped", LHSRow(0, 5, 9, 6, 1) + "," + LHSRow(10, 5, 3, 5, 2),
         RHSRow(10, 5), 10, 2},
        {"a higher generic rule with its right-hand row wins", LHSRow(0, 5, 8, 5, 1) + "," + LHSRow(10, 5, 3, 5, 2),
         RHSRow(10, 5), 10, 1},
        {"of equal priorities the later row", LHSRow(10, 5, 4, 5, 1) + "," + LHSRow(10, 5, 4, 5, 2), RHSRow(10, 5), 10,
         2},
        {"priorities descend whatever the order",
         LHSRow(10, 5, 2, 5, 1) + "," + LHSRow(10, 5, 7, 5, 2) + "," + LHSRow(10, 5, 4, 5, 3), RHSRow(10, 5), 10, 2},
        {"an unsuitable row gives way", LHSRow(10, 5, 7, 5, 1, R"(, "ltr": 13)") + "," + LHSRow(10, 5, 4, 5, 2),
         RHSRow(10, 5), 10, 2},
        {"a generic rule of another commodity does not apply", LHSRow(0, 6, 9, 5, 1), RHSRow(10, 5), 10, 0},
        {"the action's commodity replaces the row's", LHSRow(10, 9, 3, 5, 4), RHSRow(10, 5), 10, 4},
        {"an action without row takes the neutral generic rules", LHSRow(0, 1, 3, 1, 5), RHSRow(200, 1), 200, 5},
        {"priorities not above 0 are dropped",
         LHSRow(10, 5, 0, 5, 1) + "," + LHSRow(0, 5, -1, 5, 2) + "," + LHSRow(0, 5, 0, 5, 3), RHSRow(10, 5), 10, 0},
        {"a generic rule of commodity 0 is dropped", LHSRow(0, 0, 3, 5, 1), RHSRow(10, 5), 10, 0},
        {"an action beyond 362 is dropped", LHSRow(363, 5, 3, 5, 1), RHSRow(10, 5), 363, 0},
        {"no rows, no rule", "", "", 10, 0},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own tables, so no row of an earlier case can win here.
        Load(c.lhs, c.rhs);
        EXPECT_EQ(Found(c.action), c.expected) << c.name;
    }
}

// Only generic rules need a right-hand row to be chosen. The specific row here asks for right-hand
// commodity 7 while action 10 has a row for 5 alone, and the search still returns it.
TEST_F(Rules, AnActionRuleWithoutRightHandRowIsValidAndItsEffectsAreEmpty)
{
    Load(LHSRow(10, 5, 2, 7, 3), RHSRow(10, 5, R"(, "points": 40)"));
    const SocialRule rule = SocialRuleManager::FindMostSuitableRule(actor, target, static_cast<Action::Names>(10), {});
    ASSERT_TRUE(rule.IsValid());
    EXPECT_FALSE(rule.GetRHS().IsValid());
    // The answer is 0 and not 40: the points of the action's row for commodity 5 are not borrowed.
    EXPECT_EQ(rule.GetRHS().STCPoints(), 0);
    EXPECT_EQ(rule.GetRHS().ActorLoops().size(), 0u);
    EXPECT_FALSE(rule.IsAccepted());
}

// A right-hand row is kept when its loop lists agree in length and its action and commodity have
// not been stored yet. The rows are checked in the stored map, which is keyed by action and then
// by commodity, because a search would show only the row it picked.
TEST_F(Rules, RightHandRowsWithMismatchedLoopsOrSeenBeforeAreSkipped)
{
    Load(LHSRow(10, 5, 2, 5, 1) + "," + LHSRow(11, 6, 2, 6, 2) + "," + LHSRow(12, 2, 2, 2, 3),
         RHSRow(10, 5, R"(, "actorLoops": ["a"], "targetLoops": ["b", "c"])") + "," +
             RHSRow(11, 6, R"(, "points": 7, "actorLoops": ["a"], "targetLoops": ["b"], "thirdLoops": [1, 2])") + "," +
             RHSRow(11, 6, R"(, "points": 8)") + "," + RHSRow(12, 2, R"(, "points": 9)") + "," +
             RHSRow(12, 2, R"(, "points": 10)") + "," + RHSRow(12, 10) + "," + RHSRow(0, 2));
    const auto& rhs = SocialRuleManager::GetRHSData();
    // One actor loop faces two target loops. This was the only row of action 10, so the action has
    // no entry at all.
    EXPECT_EQ(rhs.count(10), 0u) << "loops of two lengths";
    // The row of 7 points has one actor loop, one target loop and two third loops, so it is
    // dropped. It does not count as seen, which leaves the place free for the next row with 8
    // points.
    EXPECT_EQ(rhs.at(11).at(6).STCPoints(), 8) << "a third list of another length";
    EXPECT_EQ(rhs.at(12).at(2).STCPoints(), 9) << "the first row wins";
    // Of the three rows for action 12, the second for commodity 2 is a duplicate and the one for
    // commodity 10 is not kept, so one remains.
    EXPECT_EQ(rhs.at(12).size(), 1u) << "commodity 10";
    // Action 0 marks a generic rule on the left-hand side only; a right-hand row with it is
    // dropped.
    EXPECT_EQ(rhs.count(0), 0u);
}

// One condition of a specific rule at a time, with what makes it hold or
// fail.
TEST_F(Rules, EachConditionOfARow)
{
    using Setup = std::function<void(Rules&)>;
    // Leaves the pair without a relationship, so cases using it test how a condition reads for
    // strangers.
    const Setup none = [](Rules&) {};
    // The extra text is spliced into the row after its fixed fields, which is why each piece
    // begins with a comma. Cases that differ only in their setup or in a sign come next to each
    // other, to show both sides of the same condition.
    const struct
    {
        const char* name;
        std::string extra;
        int action;
        // Takes the fixture as an argument because the table is built before the relationships
        // that a setup changes.
        Setup setup;
        bool suitable;
    } cases[] = {
        {"strangers are in context OK", R"(, "stc": 12)", 10, none, true},
        {"strangers are not in another context", R"(, "stc": -12)", 10, none, false},
        {"strangers are strangers", R"(, "ltr": 1)", 10, none, true},
        {"strangers like each other 0", R"(, "lowestLiking": 0, "highestLiking": 0)", 10, none, true},
        {"liking above the highest", R"(, "highestLiking": -1)", 10, none, false},
        {"liking below the lowest", R"(, "lowestLiking": 1)", 10, none, false},
        {"strangers' context is neutral", R"(, "stcCommodity": 1)", 10, none, true},
        {"a neutral context is not positive", R"(, "stcPositive": 1)", 10, none, false},
        {"a neutral context is not negative either", R"(, "stcPositive": -1)", 10, none, true},
        {"-13 passes a friend", R"(, "ltr": -13)", 10, [](Rules& r) { r.Meet()->GetLTR().ChangeState(LTR::kFriend); },
         true},
        {"-13 rejects an enemy", R"(, "ltr": -13)", 10, [](Rules& r) { r.Meet()->GetLTR().ChangeState(LTR::kEnemy); },
         false},
        {"the pair's liking", R"(, "lowestLiking": 30, "highestLiking": 40)", 10,
         [](Rules& r) { r.Meet()->GetLTR().SetLiking(35.0f); }, true},
        {"no mood condition", R"(, "mood": -101)", 10, [](Rules& r) { r.hooks.moods[r.target] = -100; }, true},
        {"-20 rejects a mood of -19", R"(, "mood": -20)", 10, [](Rules& r) { r.hooks.moods[r.target] = -19; }, false},
        {"-20 passes a mood of -20", R"(, "mood": -20)", 10, [](Rules& r) { r.hooks.moods[r.target] = -20; }, true},
        {"0 needs a mood of at least 0", R"(, "mood": 0)", 10, [](Rules& r) { r.hooks.moods[r.target] = -1; }, false},
        {"the rule group of the action", R"(, "ruleGroup": 3)", 10, none, true},
        {"another rule group", R"(, "ruleGroup": 4)", 10, none, false},
        {"an actor trait held", R"(, "actorTraits": [285212674])", 10,
         [](Rules& r) {
             // The row writes this trait in decimal, as its text has no hexadecimal numbers:
             // 0x11000002 is 285212674.
             r.traits.held.insert({r.actor->GetGUID(), 0x11000002});
         },
         true},
        {"an actor trait missing", R"(, "actorTraits": [285212674])", 10, none, false},
        {"a target trait forbidden", R"(, "targetTraits": [-285212674])", 10,
         [](Rules& r) {
             // A negative number in the row forbids the trait, so holding the same 285212674 now
             // makes the row fail.
             r.traits.held.insert({r.target->GetGUID(), 0x11000002});
         },
         false},
        {"no skill condition", R"(, "skill": 100, "skillLevel": 5)", 10, none, true},
        {"a skill level not reached", R"(, "skill": 1, "skillLevel": 1)", 10, none, false},
        {"below a skill level", R"(, "skill": -1, "skillLevel": 1)", 10, none, true},
        {"a failing specific test", R"(, "test": "fails")", 10, none, false},
        {"a passing specific test", R"(, "test": "passes")", 10, none, true},
        {"chances 1 with chances left", R"(, "chances": 1)", 10, none, false},
        {"chances 1 with none left", R"(, "chances": 1)", 11, none, true},
        {"chances 1 and the reward", R"(, "chances": 1)", 11,
         [](Rules& r) {
             // Action 11 has no chances left, which suits the row in the case before; the actor's
             // reward 6 alone turns it down.
             r.hooks.rewards.insert({r.actor, 6});
         },
         false},
        {"chances 1 and the trait at a funny action", R"(, "chances": 1)", 11,
         [](Rules& r) {
             // The trait works like the reward at this action of commodity 6, again with no
             // chances left.
             r.traits.held.insert({r.actor->GetGUID(), 0x11000004});
         },
         false},
        {"chances 1 and the trait at a boring action", R"(, "chances": 1)", 12,
         [](Rules& r) {
             // The same trait has no such effect at action 12, whose commodity is 2, so the row
             // stays suitable.
             r.traits.held.insert({r.actor->GetGUID(), 0x11000004});
         },
         true},
        {"chances -1 with none left", R"(, "chances": -1)", 10, [](Rules& r) { r.hooks.chances[10] = 0; }, false},
        {"chances -1 with chances left", R"(, "chances": -1)", 10, none, true},
        {"a committed target", R"(, "committed": 1)", 10, none, false},
        {"an uncommitted target", R"(, "committed": -1)", 10, none, true},
        {"a target committed to the actor", R"(, "committed": -1)", 10,
         [](Rules& r) { r.target->SetPartnerGUID(r.actor->GetGUID()); }, true},
        {"a target committed elsewhere", R"(, "committed": 1)", 10,
         [](Rules& r) { r.target->SetPartnerGUID(r.actor->GetGUID() + 1000); }, true},
        {"actor ages", R"(, "actorAges": "TY")", 10, none, true},
        {"target ages", R"(, "targetAges": "ce")", 10, none, false},
        {"a target that likes the actor's gender", R"(, "genderPreference": 1)", 10, none, false},
        {"a target that dislikes it", R"(, "genderPreference": 1)", 10,
         [](Rules& r) { r.target->SetNeighborPersonData(Neighbor::kPrefersMales, -3); }, true},
        {"nobody was betrayed", R"(, "betrayed": 1)", 10, [](Rules& r) { r.Meet(); }, false},
        {"strangers betray nobody", R"(, "betrayed": -1)", 10, none, true},
    };
    for (const auto& c : cases)
    {
        // The row under test is the only left-hand row, and its right-hand row exists. Finding any
        // rule therefore means that the condition held.
        Load(LHSRow(c.action, 5, 3, 5, 1, c.extra), RHSRow(c.action, 5));
        // The hooks and the traits outlive Load, so they are emptied here or one case's setup
        // would leak into the next.
        hooks.moods.clear();
        hooks.chances.clear();
        hooks.rewards.clear();
        traits.held.clear();
        // The person also outlives the case. One setup lowers this preference to -3, so every case
        // starts again from 1.
        target->SetNeighborPersonData(Neighbor::kPrefersMales, 1);
        // Runs after Load, because Load replaces the relationships and would throw away a
        // friendship or liking set earlier.
        c.setup(*this);
        EXPECT_EQ(Found(c.action) != 0, c.suitable) << c.name;
        // Clears the partner that the commitment cases set, which Load does not touch.
        target->SetPartnerGUID(0);
    }
}

// The row sets no condition of its own and is suitable with the usual tables, yet it is not found
// once the short-term contexts are left out.
TEST_F(Rules, WithoutTheContextsRowEveryRuleFails)
{
    Load(LHSRow(10, 5, 3, 5, 1), RHSRow(10, 5));
    // Releases the rules built by Load before the manager is given another set of tables.
    SocialRuleManager::DestroyDataStructures();
    // The same rules over a relationship table without short-term contexts.
    const std::string source = socialtest::Source(
        socialtest::CommodityDefTable(reltest::kCommodities) + ", " + socialtest::ActionTable(kActions) + ", " +
        socialtest::LHSTable(LHSRow(10, 5, 3, 5, 1)) + ", " + socialtest::RHSTable(RHSRow(10, 5)));
    tavsdisc::CompiledTableSet bare(source);
    ASSERT_TRUE(bare.IsLoaded()) << bare.Error();
    SocialManagerData bareData(&bare.Tables());
    RelationshipManager bareRelationships(&bare.Tables(), &bareData.GetCommodityDefQuickData(), &relHooks);
    SocialRuleManager::CreateDataStructures(&bare.Tables(), &bareData, &bareRelationships);
    EXPECT_EQ(Found(10), 0);
    // The bare tables, data and relationships are locals and die at the closing brace, before the
    // fixture's destructor runs. The rules built over them have to go first.
    SocialRuleManager::DestroyDataStructures();
}

// Neutral and boring are negative, friendly and funny positive.
TEST_F(Rules, AcceptanceOverTheFourPositivityPairs)
{
    // The outcome kinds as the cases show them: 0 for positive received positive, 1 for negative
    // received negative, 2 for negative received positive and 3 for positive received negative.
    // Acceptance is not just the kind: actions 12 and 13 both give 2 when received as 5, but only
    // the neutral 13 counts as accepted.
    const struct
    {
        const char* name;
        int action;
        int outcome;
        int outcomeKind;
        bool accepted;
    } cases[] = {
        {"positive received positive", 10, 6, 0, true},  {"positive received negative", 10, 2, 3, false},
        {"negative received positive", 12, 5, 2, false}, {"negative received negative", 12, 9, 1, false},
        {"neutral received positive", 13, 5, 2, true},   {"neutral received neutral", 13, 1, 1, false},
        {"positive received neutral", 10, 1, 3, false},
    };
    for (const auto& c : cases)
    {
        // Commodity 0 is fine in a specific row, since the action's own commodity takes its place.
        // A generic row with 0 would be dropped.
        Load(LHSRow(c.action, 0, 3, c.outcome, 1), RHSRow(c.action, c.outcome));
        const SocialRule rule =
            SocialRuleManager::FindMostSuitableRule(actor, target, static_cast<Action::Names>(c.action), nullptr);
        ASSERT_TRUE(rule.IsValid()) << c.name;
        EXPECT_EQ(rule.GetActionOutcome(), c.outcomeKind) << c.name;
        EXPECT_EQ(rule.IsSocialAccepted(), c.accepted) << c.name;
        // IsAccepted looks only at how the action was received, so boring received as friendly
        // passes here while IsSocialAccepted refuses it.
        EXPECT_EQ(rule.IsAccepted(), c.outcome == 5 || c.outcome == 6) << c.name << ": the right-hand commodity's sign";
    }
    // A generic rule means its own commodity column: boring, received
    // friendly.
    Load(LHSRow(0, 2, 3, 5, 1), RHSRow(12, 5));
    // Action 12 has no row of its own here, so the generic row for commodity 2 answers. Intended 2
    // and received 5 is negative received positive, hence the outcome kind 2.
    const SocialRule generic =
        SocialRuleManager::FindMostSuitableRule(actor, target, static_cast<Action::Names>(12), nullptr);
    ASSERT_TRUE(generic.IsValid());
    EXPECT_EQ(generic.GetIntendedCommodity(), 2);
    EXPECT_EQ(generic.GetActionOutcome(), 2);
}

TEST(SocialRuleTest, ThreeWayValues)
{
    // The full name is needed because inside a test body plain Test means the GoogleTest base
    // class.
    EXPECT_TRUE(Simulation::Socializing::Test(MaybeBool::kYes, true));
    EXPECT_FALSE(Simulation::Socializing::Test(MaybeBool::kYes, false));
    EXPECT_FALSE(Simulation::Socializing::Test(MaybeBool::kNo, true));
    EXPECT_TRUE(Simulation::Socializing::Test(MaybeBool::kNo, false));
    EXPECT_TRUE(Simulation::Socializing::Test(MaybeBool::kDontCare, true));
}

} // namespace
