// The named social tests: the registry's names and the empty or unknown
// name, the fight's rules in order, the daredevil's day, and the proposal
// that autonomy never makes.
#include "foundation/io/EChecksum.h"
#include "tests/simulation/social/manager/SocialGameFixture.h"

#include <functional>

namespace
{

using namespace socialgame;

// Base for the named social tests. It runs a test by name against the fixture's registry and adds
// a teen to the people the fixture can make.
class Tests : public SocialGame
{
protected:
    // Goes through the registry by name, as a caller holding only a test's name would, so a
    // misspelt name shows up as a pass and not as an error.
    bool Run(const char* name, Neighbor* actor, Neighbor* target, bool autonomous = false)
    {
        // The topic pointer is empty: tests run through this helper see no active topic.
        std::shared_ptr<ActiveTopic> topic;
        return SocialTests::RunTest(&tests, name, actor, target, topic, autonomous);
    }
    // One past the start of the stage, so the person is inside the teen range and not on its edge.
    Neighbor* Teen() { return Person(lifetest::kTeenStart + 1); }
};

TEST_F(Tests, TheRegistryHoldsEveryNameOnceAndAnEmptyOrUnknownNamePasses)
{
    // Pins the size of the registry; registering or dropping a named test means changing this
    // number too.
    EXPECT_EQ(tests.CountRegistered(), 147u);
    EXPECT_NE(tests.Find("TestFight"), nullptr);
    EXPECT_EQ(tests.Find("testfight"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(tests.Find(""), nullptr);
    EXPECT_EQ(tests.Find(nullptr), nullptr);
    // The 30 conditions that read "never" share one function.
    EXPECT_EQ(tests.Find("TestFire"), tests.Find("TestSalute"));

    Neighbor* child = Child();
    Neighbor* adult = Adult();
    // This refusal comes first on purpose: the same pair passes below under an empty, null or
    // unknown name, so those passes come from the name and not from the two people.
    EXPECT_FALSE(Run("TestFight", child, adult));
    EXPECT_TRUE(Run("", child, adult));
    EXPECT_TRUE(Run(nullptr, child, adult));
    EXPECT_TRUE(Run("NoSuchTest", child, adult));
    std::shared_ptr<ActiveTopic> topic;
    // By action: the row's test, an unknown name, and no row at all.
    EXPECT_FALSE(SocialTests::SpecificActionTest(static_cast<Action::Names>(40), child, adult, topic, false));
    EXPECT_TRUE(SocialTests::SpecificActionTest(static_cast<Action::Names>(41), child, adult, topic, false));
    // A missing row refuses, while a row whose test name is not registered passes. The two
    // defaults are opposite and must not be merged.
    EXPECT_FALSE(SocialTests::SpecificActionTest(static_cast<Action::Names>(300), child, adult, topic, false));
}

// Declared early because the two types need each other: a FightCase holds a function taking
// Fights&, and Fights names FightCase as its parameter type.
class Fights;

// One row of the fight table. The people are made by a function and not stored, because the rows
// are built before a fixture exists to own them. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct FightCase
{
    const char* name;
    std::function<std::pair<Neighbor*, Neighbor*>(Fights&)> make;
    bool passes;
};

// The row functions are not members and cannot reach the protected helpers of the base, so these
// public forwarders open them up.
class Fights : public Tests, public testing::WithParamInterface<FightCase>
{
public:
    Neighbor* MakeAdult(bool female = false) { return Adult(female); }
    Neighbor* MakeChild() { return Child(); }
    Neighbor* MakeTeen() { return Teen(); }
    cXObject* MakeLive(Neighbor* record) { return Live(record); }
    Relationship* MakeRelationship(Neighbor* a, Neighbor* b) { return Relate(a, b); }
    // Replaces the whole trait list; a second call for the same record drops the trait given
    // before.
    void GiveTrait(Neighbor* record, int trait) { neighbors.traits[record] = {trait}; }
};

// The rows built on this fix the limit: -20.0 and -19.9 are refused and -20.1 passes, so liking
// must be strictly below -20.
std::pair<Neighbor*, Neighbor*> AtLiking(Fights& game, float liking)
{
    Neighbor* a = game.MakeAdult();
    Neighbor* b = game.MakeAdult(true);
    game.MakeRelationship(a, b)->GetLTR().SetLiking(liking);
    return {a, b};
}

// The burglar broke into the actor's house and still stands there.
std::pair<Neighbor*, Neighbor*> Burglar(Fights& game, bool brave)
{
    Neighbor* owner = game.MakeAdult();
    Neighbor* burglar = game.MakeAdult();
    // This 3 and the burglar's assigned lot below belong together: they tie the burglar to this
    // owner's house. Changing just one of them breaks the set-up.
    owner->SetNeighborPersonData(47, 3);
    burglar->SetNeighborPersonData(Neighbor::kServiceType, 6);
    burglar->SetNeighborPersonData(Neighbor::kServiceAssignedLot, 3);
    // Attribute 35 sits on the live object and not on the record, so the burglar must be made live
    // first.
    game.MakeLive(burglar)->SetAttr(35, 0);
    // The trait is all that differs between the two burglar rows, so their opposite results come
    // from bravery alone.
    if (brave)
        game.GiveTrait(owner, 0x11000007);
    return {owner, burglar};
}

TEST_P(Fights, TheFightDecidesInOrder)
{
    const FightCase& row = GetParam();
    // The pair is built here, inside the running test, so its people belong to this row's own
    // fixture.
    auto [actor, target] = row.make(*this);
    EXPECT_EQ(Run("TestFight", actor, target), row.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Fights,
    testing::Values(FightCase{"TwoTeens",
                              [](Fights& g) {
                                  return std::pair{g.MakeTeen(), g.MakeTeen()};
                              },
                              true},
                    FightCase{"ATeenAndAnAdult",
                              [](Fights& g) {
                                  return std::pair{g.MakeTeen(), g.MakeAdult()};
                              },
                              false},
                    FightCase{"TwoAdultsWhoNeverMet",
                              [](Fights& g) {
                                  // No relationship is made, and the fight is allowed. Having
                                  // never met is thus not the same as a neutral liking, since a
                                  // known pair at -19.9 is refused.
                                  return std::pair{g.MakeAdult(), g.MakeAdult()};
                              },
                              true},
                    FightCase{"TwoChildren",
                              [](Fights& g) {
                                  // Being of the same age group is not enough: two teens may
                                  // fight, two children may not.
                                  return std::pair{g.MakeChild(), g.MakeChild()};
                              },
                              false},
                    FightCase{"TheBurglarAndAnOwnerWhoIsNotBrave", [](Fights& g) { return Burglar(g, false); }, false},
                    FightCase{"TheBurglarAndABraveOwner", [](Fights& g) { return Burglar(g, true); }, true},
                    FightCase{"HotHeadedAgainstAFoe",
                              [](Fights& g) {
                                  auto pair = AtLiking(g, -25.0f);
                                  g.GiveTrait(pair.first, 0x11000022);
                                  return pair;
                              },
                              true},
                    FightCase{"HotHeadedAgainstAChildOfItsOwn",
                              [](Fights& g) {
                                  Neighbor* parent = g.MakeAdult();
                                  Neighbor* child = g.MakeAdult();
                                  child->GetFamilyRelationships().mFatherGUID = parent->GetGUID();
                                  g.GiveTrait(parent, 0x11000022);
                                  // At -30 the liking is well below the -20 limit, so the refusal
                                  // can only come from the father link set above.
                                  g.MakeRelationship(parent, child)->GetLTR().SetLiking(-30.0f);
                                  return std::pair{parent, child};
                              },
                              false},
                    FightCase{"LikingMinus20", [](Fights& g) { return AtLiking(g, -20.0f); }, false},
                    FightCase{"LikingMinus19Point9", [](Fights& g) { return AtLiking(g, -19.9f); }, false},
                    FightCase{"LikingMinus20Point1", [](Fights& g) { return AtLiking(g, -20.1f); }, true},
                    FightCase{"AParentAgainstItsChild",
                              [](Fights& g) {
                                  Neighbor* parent = g.MakeAdult();
                                  Neighbor* child = g.MakeAdult();
                                  // Two adults without a relationship may fight, as an earlier row
                                  // shows; the mother link is the one thing added here, and it
                                  // turns the result.
                                  child->GetFamilyRelationships().mMotherGUID = parent->GetGUID();
                                  return std::pair{parent, child};
                              },
                              false}),
    [](const testing::TestParamInfo<FightCase>& row) { return std::string(row.param.name); });

TEST_F(Tests, WatchThisWaitsMoreThan24WholeHours)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult();
    // 24 h 59 min 59 s is cut to 24 whole hours, which is not more than 24, so the test still
    // refuses. One second more makes 25 and passes.
    Social(a).SetDaredevilWatchThisTime(GameTime(Now() - 24 * 3600 - 3599));
    EXPECT_FALSE(Run("TestWatchThis", a, b));
    Social(a).SetDaredevilWatchThisTime(GameTime(Now() - 25 * 3600));
    EXPECT_TRUE(Run("TestWatchThis", a, b));
}

TEST_F(Tests, AProposalOfMarriageIsNeverAutonomous)
{
    Neighbor* a = Adult();
    Neighbor* b = Adult(true);
    Relate(a, b)->GetLTR().SetLiking(85.0f);
    a->GetFamilyRelationships().mPartnerGUID = b->GetGUID();
    // The same pair must pass when a player asks, or the refusal below would prove nothing; after
    // this line only the autonomous flag changes.
    ASSERT_TRUE(Run("TestProposeMarriage", a, b, false));
    EXPECT_FALSE(Run("TestProposeMarriage", a, b, true));
}

} // namespace
