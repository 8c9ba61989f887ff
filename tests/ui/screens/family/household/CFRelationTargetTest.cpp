// The relations editor through its movie protocol: which buttons it offers
// for the selected tav, what a choice does to the family tree, and how the
// player leaves it.
#include "ui/screens/family/household/CFRelationTarget.h"

#include "game/GameTextServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/family/household/FamilyFixtures.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace familytest;
using UI::CFRelationTarget;

namespace
{

// Button numbers of tav t.
constexpr int Parent(int t)
{
    return t;
}
// Four blocks of six, one button for each kind of tie and tav: parents 0 to 5, partners 6 to 11,
// children 12 to 17, siblings 18 to 23. Partner(1) is therefore 7.
constexpr int Partner(int t)
{
    return 6 + t;
}
// The kind says what tav t is to the selected one: with tav 0 selected, Child(5), button 17, makes
// tav 5 the child of tav 0.
constexpr int Child(int t)
{
    return 12 + t;
}
constexpr int Sibling(int t)
{
    return 18 + t;
}

struct Member
{
    const char16_t* name;
    int species;
    // 0 keeps the species' own age.
    unsigned int age = 0;
};

// Input goes in as writes of RSC variables through the router, and results are read back from the
// variables the screen publishes, so the tests see what the movie would see. A test may call Open
// more than once if it resets the screen and clears records in between.
class RelationsEditor : public testing::Test
{
protected:
    RelationsEditor()
    {
        UIDB::UIDBInit();
        SetGameTextServices(&keyTexts);
    }
    ~RelationsEditor() override
    {
        // The screen goes first, while the text services and the UIDB are still there for its
        // destructor.
        screen.reset();
        SetGameTextServices(nullptr);
        UIDB::UIDBShutdown();
    }
    void Open(const std::vector<Member>& members)
    {
        screen = std::make_unique<CFRelationTarget>();
        records.reserve(members.size());
        for (const Member& member : members)
        {
            records.push_back(NamedTav(member.name, member.species));
            if (member.age)
                records.back().SetAge(member.age);
        }
        // A second pass, begun once records has stopped growing: no later push_back can move an
        // element whose reference was handed to the screen.
        for (const MakTavDescription& record : records)
            screen->AddTavToList(record, nullptr);
        movie.Write("qlm7_relationship_connection_ready", "1");
    }
    // Highlighting is enough to select a tav; no choice is written. Without any Select, tav 0 is
    // the selected one, which some tests rely on.
    void Select(int tav)
    {
        const std::string value = "lvl0_" + std::to_string(tav);
        movie.Write("RSC_Highlight", value.c_str());
    }
    // Moves the highlight to the button and then presses it, the order in which a player would do
    // it. Pressing a button whose tie is active takes the tie away again.
    void Choose(int button)
    {
        const std::string value = "relationship_" + std::to_string(button);
        movie.Write("RSC_Highlight", value.c_str());
        movie.Write("RSC_Choice", value.c_str());
    }
    // The buttons the movie is told are active, and valid.
    std::set<int> Active()
    {
        std::set<int> on;
        for (int i = 0; i < CFRelationTarget::kNumButtons; ++i)
            if (Read("RSC_relationshipActive_" + std::to_string(i)) == "1")
                on.insert(i);
        return on;
    }
    // A button can be valid without being active, and an active tie stays valid so that it can be
    // taken back.
    std::set<int> Valid()
    {
        std::set<int> on;
        for (int i = 0; i < CFRelationTarget::kNumButtons; ++i)
            if (Read("RSC_relationshipEnable_" + std::to_string(i)) == "1")
                on.insert(i);
        return on;
    }
    // A variable that was not written reads as "(none)", which is neither "0" nor "1", so Active
    // and Valid leave such a button out.
    std::string Read(const std::string& name) { return movie.Read(name.c_str()).value_or("(none)"); }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    KeyTexts keyTexts;
    std::vector<MakTavDescription> records;
    std::unique_ptr<CFRelationTarget> screen;
};

// Dad, Mum, a second man, a second woman, a teen and a child.
const std::vector<Member> kFamily = {{u"Dad", Character::kAdultMale},  {u"Mum", Character::kAdultFemale},
                                     {u"Ben", Character::kAdultMale},  {u"Ann", Character::kAdultFemale},
                                     {u"Tia", Character::kTeenFemale}, {u"Kit", Character::kChildMale}};

// The numbers are positions in kFamily, the choices are pressed in the order given, and active is
// the complete set expected afterwards, seen from the selected tav.
struct ChoiceCase
{
    const char* what;
    int selected;
    std::vector<int> choices;
    std::set<int> active;
};

class RelationChoices : public RelationsEditor, public testing::WithParamInterface<ChoiceCase>
{
};

// Whole sets are compared, so a tie that should have gone or should not have come fails the row
// just as a missing one does.
TEST_P(RelationChoices, LeaveTheTiesTheTreeHolds)
{
    const ChoiceCase& row = GetParam();
    Open(kFamily);
    Select(row.selected);
    for (int button : row.choices)
        Choose(button);
    EXPECT_EQ(Active(), row.active) << row.what;
}

// For Kit, tav 5, Parent(0) and then Parent(2) leave only button 2, since Dad and Ben are both
// men; Parent(0) and Parent(1) both stay. For Dad, Partner(1) and then Sibling(1) are buttons 7
// and 19 for the same tav, and only 19 is left. Child(1) and Parent(5) make no tie because Mum is
// of Dad's age stage and Kit is younger. Test names carry the row index, so a row inserted in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, RelationChoices,
    testing::Values(
        ChoiceCase{"a tie chosen is active", 5, {Parent(0)}, {Parent(0)}},
        ChoiceCase{"choosing the active tie again removes it", 5, {Parent(0), Parent(0)}, {}},
        ChoiceCase{"another kind for the same tav replaces the tie", 0, {Partner(1), Sibling(1)}, {Sibling(1)}},
        ChoiceCase{"a button not offered makes no tie", 0, {Child(1), Parent(5)}, {}},
        ChoiceCase{
            "a second parent of the other gender keeps the first", 5, {Parent(0), Parent(1)}, {Parent(0), Parent(1)}},
        ChoiceCase{"a second parent of the same gender replaces the first", 5, {Parent(0), Parent(2)}, {Parent(2)}},
        ChoiceCase{"a new partner ends the old partnership", 0, {Partner(1), Partner(3)}, {Partner(3)}},
        ChoiceCase{"children are not unique", 0, {Child(4), Child(5)}, {Child(4), Child(5)}},
        ChoiceCase{"siblings are not unique", 4, {Sibling(5), Sibling(2)}, {Sibling(5), Sibling(2)}},
        ChoiceCase{"the selected tav's own buttons do nothing", 0, {Partner(0), Child(0)}, {}}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return "Row" + std::to_string(row.index); });

// The ties are made from the child's side and read from the father's: button 0 pressed with Kit
// selected shows as button 17 with Dad selected.
TEST_F(RelationsEditor, TheTiesAreSeenFromEachSideOfTheTree)
{
    Open(kFamily);
    Select(5);
    Choose(Parent(0));
    Choose(Parent(1));
    Select(0);
    EXPECT_EQ(Active().count(Child(5)), 1u);
    // Selecting a tav starts from its first button.
    EXPECT_EQ(screen->GetInput().selectedRelation, 0);
}

// Unlike ChoiceCase, a row brings its own tavs, so its button numbers refer to positions in its
// own members.
struct OfferCase
{
    const char* what;
    std::vector<Member> members;
    int selected;
    std::vector<int> choices;
    std::set<int> valid;
};

class RelationOffers : public RelationsEditor, public testing::WithParamInterface<OfferCase>
{
};

TEST_P(RelationOffers, FollowAgesAndTies)
{
    const OfferCase& row = GetParam();
    Open(row.members);
    Select(row.selected);
    for (int button : row.choices)
        Choose(button);
    EXPECT_EQ(Valid(), row.valid) << row.what;
}

// The ties already made narrow the offer. Kit with Dad as parent has just buttons 1 and 2: Dad's
// stays because the tie is active, Ben's because a second parent of his gender may replace the
// first, and Ben is barred as a sibling for not being younger than Dad. Pressing Parent(1) once
// more removes the tie, and buttons 19 and 20 come back.
INSTANTIATE_TEST_SUITE_P(
    Table, RelationOffers,
    testing::Values(
        OfferCase{"a teen has no partner and no child buttons",
                  {{u"Tia", Character::kTeenFemale}, {u"Dad", Character::kAdultMale}, {u"Kit", Character::kChildMale}},
                  0,
                  {},
                  {Parent(1), Sibling(1), Sibling(2)}},
        OfferCase{"a child likewise",
                  {{u"Kit", Character::kChildMale}, {u"Dad", Character::kAdultMale}},
                  0,
                  {},
                  {Parent(1), Sibling(1)}},
        OfferCase{
            "a grown tav: parent only when older, child only when younger; a child can never be a partner",
            {{u"Dad", Character::kAdultMale}, {u"Gran", Character::kElderFemale}, {u"Kit", Character::kChildMale}},
            0,
            {},
            {Parent(1), Partner(1), Child(2), Sibling(1), Sibling(2)}},
        OfferCase{"two tavs of one age stage cannot be parent and child",
                  {{u"Dad", Character::kAdultMale}, {u"Mum", Character::kAdultFemale}},
                  0,
                  {},
                  {Partner(1), Sibling(1)}},
        OfferCase{"a parent must be older than each of the tav's siblings",
                  {{u"Dad", Character::kAdultMale},
                   {u"Gran", Character::kElderFemale},
                   {u"Ben", Character::kAdultMale},
                   {u"Ed", Character::kElderMale}},
                  0,
                  {Sibling(1)},
                  // With Gran his sister, neither she nor Ed, of her age,
                  // can be Dad's parent.
                  {Partner(1), Partner(2), Partner(3), Sibling(1), Sibling(2), Sibling(3)}},
        OfferCase{"a sibling must be younger than the tav's parents",
                  {{u"Kit", Character::kChildMale}, {u"Dad", Character::kAdultMale}, {u"Ben", Character::kAdultMale}},
                  0,
                  {Parent(1)},
                  {Parent(1), Parent(2)}},
        OfferCase{"a tie removed offers again what it had barred",
                  {{u"Kit", Character::kChildMale}, {u"Dad", Character::kAdultMale}, {u"Ben", Character::kAdultMale}},
                  0,
                  {Parent(1), Parent(1)},
                  {Parent(1), Parent(2), Sibling(1), Sibling(2)}}),
    [](const testing::TestParamInfo<OfferCase>& row) { return "Row" + std::to_string(row.index); });

// With two tavs only button 1, Parent(1), and button 19, Sibling(1), are valid. The search runs
// upwards from the highlighted button: 0 ends on 1 and 2 ends on 19. After 19 nothing valid
// follows, so 20 runs on to 23 and stops there although 23 is not valid.
TEST_F(RelationsEditor, TheRelationSelectedMovesToTheNextValidButtonNeverPast23)
{
    Open({{u"Kit", Character::kChildMale}, {u"Dad", Character::kAdultMale}});
    Select(0);
    // Kit's own buttons and every partner and child button are barred.
    const struct
    {
        int from;
        int expect;
    } rows[] = {{0, 1}, {1, 1}, {2, 19}, {19, 19}, {20, 23}, {23, 23}, {30, 23}};
    for (const auto& row : rows)
    {
        const std::string value = "relationship_" + std::to_string(row.from);
        movie.Write("RSC_Highlight", value.c_str());
        // A button number past the last reads as button 0.
        const int expect = row.from >= CFRelationTarget::kNumButtons ? 1 : row.expect;
        // For 30 this is 1: it is read as button 0, Kit's own parent button, which is barred, so
        // the selection moves on to 1.
        EXPECT_EQ(Read("RSC_relationship_selected"), std::to_string(expect)) << "from " << row.from;
        EXPECT_EQ(screen->GetInput().selectedRelation, expect) << "from " << row.from;
    }
}

TEST_F(RelationsEditor, ListsSixTavsAtMostWithTheirNames)
{
    std::vector<Member> seven = kFamily;
    // Zed comes last and is the one left out: the title with index 5 still belongs to Kit, the
    // sixth tav.
    seven.push_back({u"Zed", Character::kAdultMale});
    Open(seven);
    EXPECT_EQ(screen->GetTavList().Size(), 6u);
    EXPECT_EQ(Read("RSC_lvl0_maxTavs"), "6");
    EXPECT_EQ(movie.Fetch("getloc:RSC_lvl0_title_5"), std::u16string(u"Kit Moss"));
    EXPECT_EQ(Read("RSC_exists"), "loaded");
    Select(1);
    // The expected text is the text key itself. The key follows the gender of the selected tav:
    // her for Mum, his for Dad.
    EXPECT_EQ(movie.Fetch("getloc:RSC_tav_partner"), std::u16string(u"RSC_herPartner"));
    Select(0);
    EXPECT_EQ(movie.Fetch("getloc:RSC_tav_sibling"), std::u16string(u"RSC_hisSibling"));
}

TEST_F(RelationsEditor, ContinueAsksToLeaveAndKeepsTheTiesBackOnlyLeaves)
{
    const struct
    {
        const char* value;
        bool continues;
    } rows[] = {{"continue", true}, {"-1", false}};
    for (const auto& row : rows)
    {
        Open(kFamily);
        Choose(Partner(1));
        EXPECT_FALSE(screen->ToExit());
        movie.Write("RSC_Choice", row.value);
        EXPECT_TRUE(screen->ToExit()) << row.value;
        EXPECT_EQ(screen->IsContinue(), row.continues) << row.value;
        // Holds for both rows: leaving by back does not undo a tie in the tree, and IsContinue
        // alone tells the two exits apart.
        EXPECT_EQ(screen->GetTavList().GetNthNode(0)->partner, screen->GetTavList().GetNthNode(1));
        screen.reset();
        // Open appends to records, so without this the second round would start with the first
        // round's tavs still in the list.
        records.clear();
    }
}

TEST_F(RelationsEditor, EveryChangeIsShownToTheMovie)
{
    Open(kFamily);
    EXPECT_FALSE(host.Calls("call Engine_updateMenuLvl0_Flash").empty());
    // Drops the calls made while opening, so that the count below belongs to the one choice.
    host.calls.clear();
    Choose(Partner(1));
    const std::vector<std::string> calls = host.Calls("call");
    // Choose writes a highlight and a choice, yet the movie must be called just once for the two.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("Engine_updateMenuRelation_Flash _root.RSC"), std::string::npos) << calls[0];
}

} // namespace
