// The traits panel: its table, the filters, the archetypes, the random fill
// and the replacement of one trait.
#include "ui/screens/family/tav/panels/CSTraitTarget.h"
#include "tests/ui/screens/family/tav/CreateATavFixture.h"
#include "ui/core/base/UI2D.h"

#include <algorithm>
#include <set>

namespace
{

using namespace tavtest;
using UI::CSTraitTable;
using UI::CSTraitTarget;

// The trait number a picture shows: its thumbnail is 1000 + the number.
int Shown(const char* name)
{
    // The two misses are kept apart: -2 means no picture of that name is installed, -1 means the
    // blank picture stands there. A thumbnail of 1008 gives 8.
    const UI2D::Record* entry = UI2D::Instance()->FindEntry(name);
    if (!entry)
        return -2;
    return entry->shaderId == UIObjectBase::get_blank_shader_id() ? -1 : static_cast<int>(entry->shaderId) - 1000;
}

class Traits : public TavPanels
{
protected:
    // A panel loaded over a tav who already has traits, so that the load
    // draws nothing.
    void Load(const std::vector<unsigned int>& numbers = {1, 2, 3, 4, 5})
    {
        Simulation::TraitManager start;
        for (unsigned int n : numbers)
            start.AddTrait(Trait(n));
        // After the view has dropped its record there is nothing to give the traits to, but the
        // panel is still loaded.
        if (view.record)
            view.record->SetTraitManager(start);
        panel->OnLoad();
        // The load may itself send a drawn set, so the count starts again here and covers just
        // what the test does next.
        view.traitSends = 0;
    }
    void UseCatalogue(const std::string& rows)
    {
        // The old table is destroyed before the new one is built. Assigning straight away would
        // build the new table first and tear the old one down after it, so the two would overlap.
        dictionary.reset();
        dictionary = std::make_unique<towntest::TraitTable>(rows);
    }

    // Declared before the panel, so the trait table exists when the panel is constructed and
    // outlives it when the fixture is destroyed.
    std::unique_ptr<towntest::TraitTable> dictionary = std::make_unique<towntest::TraitTable>(TraitRows());
    std::unique_ptr<CSTraitTarget> panel = std::make_unique<CSTraitTarget>();
};

TEST(TraitTable, FortyEightTraitsWithoutTheFiveNoOneMayHold)
{
    std::set<unsigned int> offered;
    for (const UI::stCSTrait& row : CSTraitTable::kTraits)
    {
        // The second value of insert is false for a number already in the set, so a trait listed
        // twice fails at its own row.
        EXPECT_TRUE(offered.insert(row.trait).second) << row.trait;
        EXPECT_FALSE(Simulation::IsTraitUnavailable(row.trait)) << row.trait;
        EXPECT_GE(row.filter, 1);
        EXPECT_LE(row.filter, 4);
    }
    EXPECT_EQ(offered.size(), 48u);
    // Trait 12 stands before 11 in the table.
    EXPECT_EQ(CSTraitTable::GetIndexOfTrait(static_cast<Simulation::CommodityKind>(Trait(12))), 11);
    EXPECT_EQ(CSTraitTable::GetIndexOfTrait(static_cast<Simulation::CommodityKind>(Trait(11))), 12);
    // Trait 16 is not offered by the table, which the search answers with -1.
    EXPECT_EQ(CSTraitTable::GetIndexOfTrait(static_cast<Simulation::CommodityKind>(Trait(16))), -1);
    // Archetype ids start at 1 and rows at 0, so id 6 is row 5, and the ids on either side of 1 to
    // 6 give -1.
    EXPECT_EQ(CSTraitTable::GetIndexOfArchetype(6), 5);
    EXPECT_EQ(CSTraitTable::GetIndexOfArchetype(0), -1);
    EXPECT_EQ(CSTraitTable::GetIndexOfArchetype(7), -1);
    EXPECT_STREQ(CSTraitTable::kArchetypes[5].nameKey, "CS1_archetype5");
    EXPECT_STREQ(CSTraitTable::kArchetypes[5].descriptionKey, "CS1_archetype5_desc");
}

TEST_F(Traits, EachFilterListsItsRowsInTableOrder)
{
    struct Row
    {
        const char* filter;
        const char* total;
        int first;
        int second;
    };
    // Filter 9 is no filter: the whole list.
    const Row rows[] = {{"traits_filter_0", "48", 0, 1}, {"traits_filter_1", "10", 1, 3},
                        {"traits_filter_2", "10", 2, 5}, {"traits_filter_3", "15", 4, 6},
                        {"traits_filter_4", "13", 0, 7}, {"traits_filter_9", "48", 0, 1}};
    Load();
    // A row carries a single filter number, so the four filters divide the list between them: 10 +
    // 10 + 15 + 13 = 48.
    for (const Row& row : rows)
    {
        panel->OnHighlight(row.filter);
        EXPECT_EQ(Read("CS1_traits_totalNumber"), row.total) << row.filter;
        EXPECT_EQ(Shown("CS1_traitIcon_0"), row.first) << row.filter;
        EXPECT_EQ(Shown("CS1_traitIcon_1"), row.second) << row.filter;
        EXPECT_EQ(Movie(), (Lines{"call Engine_updateTraitsList_Flash _root.CS1 0",
                                  "call Engine_updateTraitsListProperties_Flash _root.CS1 0"}));
    }
    // Filter 3's pages: the second fills the buffer's other half, the third
    // this half again.
    panel->OnHighlight("traits_filter_3");
    panel->SetVariable("CS1_traits_ScrollNext", "");
    EXPECT_EQ(Read("CS1_traits_currentPage"), "1");
    EXPECT_EQ(Shown("CS1_traitIcon_5"), 18);
    panel->SetVariable("CS1_traits_ScrollNext", "");
    EXPECT_EQ(Shown("CS1_traitIcon_0"), 30);
    // Pages count from 0 and hold five, so the 15 traits of filter 3 end on page 2, with its last
    // trait in place 4.
    EXPECT_EQ(Shown("CS1_traitIcon_4"), 46);
    EXPECT_EQ(Read("CS1_traits_currentPage"), "2");
}

TEST_F(Traits, EachArchetypeSetsItsFiveTraitsAndSendsThemAtOnce)
{
    const std::vector<unsigned int> expected[] = {{46, 3, 1, 5, 0},    {6, 10, 52, 44, 49}, {29, 14, 9, 13, 35},
                                                  {4, 12, 33, 43, 17}, {32, 31, 8, 50, 47}, {4, 23, 25, 18, 40}};
    Load();
    for (int id = 1; id <= 6; ++id)
    {
        const std::string category = "traits_cat_" + std::to_string(id);
        panel->OnHighlight(category.c_str());
        EXPECT_EQ(Shown("CS1_myTraitIcon_0"), static_cast<int>(expected[id - 1][0])) << id;
        // Highlighting already shows the archetype in the own-trait icons. The count is cleared
        // between that and the choice, so the one send belongs to the choice.
        view.traitSends = 0;
        panel->OnButtonSelect(category.c_str());
        // The numbers are compared unsorted, so an archetype has to fill the five slots in the
        // order of its table row.
        EXPECT_EQ(Numbers(panel->GetWorkingSet()), expected[id - 1]) << id;
        EXPECT_EQ(view.traitSends, 1) << id;
        EXPECT_EQ(Numbers(view.sentTraits), expected[id - 1]) << id;
    }
    // An unknown category changes nothing.
    panel->OnButtonSelect("traits_cat_9");
    EXPECT_EQ(Numbers(panel->GetWorkingSet()), expected[5]);
}

TEST_F(Traits, AChildsArchetypesFourAndSixAreDisabled)
{
    view.Reset(Character::kChildFemale);
    Load();
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Read(("CS1_archetypeEnable_" + std::to_string(n)).c_str()), n == 4 || n == 6 ? "0" : "1") << n;
    view.Reset(Character::kAdultMale);
    // There is no second load before this read: the flag is worked out from the view's present tav
    // whenever the movie asks.
    EXPECT_EQ(Read("CS1_archetypeEnable_4"), "1");
}

// The random fill over catalogues that allow fewer or more traits than a
// tav holds: it ends with what is allowed, every trait distinct.
struct FillRow
{
    const char* name;
    // The traits the catalogue allows. An empty set means no limit, not that nothing is allowed.
    std::set<unsigned int> only;
    std::size_t expected;
};

class RandomFill : public Traits, public testing::WithParamInterface<FillRow>
{
};

TEST_P(RandomFill, EndsWithTheAllowedTraitsUpToFive)
{
    // The catalogue has to be in place before the load, because loading a tav without traits is
    // what starts the draw.
    UseCatalogue(TraitRows({}, GetParam().only));
    Load({});
    const std::vector<unsigned int> drawn = Numbers(panel->GetWorkingSet());
    EXPECT_EQ(drawn.size(), GetParam().expected);
    // A set drops duplicates, so equal sizes prove that no trait was drawn twice.
    EXPECT_EQ(std::set<unsigned int>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (unsigned int n : drawn)
        EXPECT_TRUE(GetParam().only.empty() || GetParam().only.count(n)) << n;
    // The drawn set reached the view and the own-trait icons.
    EXPECT_EQ(Numbers(view.record->GetTraitManager()), drawn);
    // Slots beyond the drawn traits are expected to have no picture entry at all, which Shown
    // gives as -2, and not a blank one.
    for (std::size_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(Shown(("CS1_myTraitIcon_" + std::to_string(slot)).c_str()),
                  slot < drawn.size() ? static_cast<int>(drawn[slot]) : -2);
}

// "None" allows trait 16 alone, which the panel's table does not offer, so nothing can be drawn.
// An empty set could not stand for this case, since it lifts the limit.
INSTANTIATE_TEST_SUITE_P(Catalogues, RandomFill,
                         testing::Values(FillRow{"None", {16}, 0}, FillRow{"Three", {1, 2, 3}, 3},
                                         FillRow{"Five", {7, 8, 9, 10, 11}, 5}, FillRow{"All", {}, 5}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Traits, TheFillSkipsConflictsAndTraitsForOlderTavs)
{
    // Every trait but 1, 2, 3 and 4 needs a teen; 2 conflicts with 1.
    std::map<unsigned int, std::string> extra;
    for (const UI::stCSTrait& row : CSTraitTable::kTraits)
        extra[row.trait - Simulation::kFirstTrait] = R"(, "visible": 4)";
    // The conflict is written on both traits, so whichever of 1 and 2 is drawn first shuts out the
    // other.
    extra[1] = R"(, "conflicts": [)" + std::to_string(Trait(2)) + "]";
    extra[2] = R"(, "conflicts": [)" + std::to_string(Trait(1)) + "]";
    // The empty text overwrites the age limit the loop has just given to traits 3 and 4.
    extra[3] = "";
    extra[4] = "";
    UseCatalogue(TraitRows(extra));
    view.Reset(Character::kChildMale);
    // The draw is random, so it is repeated and either result is accepted. A child can hold 3, 4
    // and one of 1 and 2, so the fill has to stop at three traits and not go on looking for five.
    for (int run = 0; run < 5; ++run)
    {
        panel->OnButtonSelect("traits_cat_7");
        std::vector<unsigned int> drawn = Numbers(panel->GetWorkingSet());
        // The order of the draw is random too, and sorting leaves two possible lists to compare
        // with.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_TRUE(drawn == (std::vector<unsigned int>{1, 3, 4}) || drawn == (std::vector<unsigned int>{2, 3, 4}))
            << drawn.size();
    }
    // A teen may hold them all.
    view.Reset(Character::kTeenMale);
    panel->OnButtonSelect("traits_cat_7");
    EXPECT_EQ(panel->GetWorkingSet().GetNumTraits(), 5);
}

TEST_F(Traits, ATraitTheTavHasOrThatConflictsReplacesNothing)
{
    // The conflict is written on trait 2 alone. Adding 7 must still be refused, so the list of the
    // trait already held has to count as well.
    UseCatalogue(TraitRows({{2, R"(, "conflicts": [)" + std::to_string(Trait(7)) + "]"}}));
    Load({1, 2, 3, 4, 5});
    // Slot 0 (trait 1), then the list of filter 4: 0, 7, 8, 9, 10.
    panel->OnHighlight("myTrait_0");
    // Choosing the own slot marks it as the one to replace. The later choices from the list all
    // aim at slot 0, even after the filter has changed.
    panel->OnButtonSelect("myTrait_0");
    panel->OnHighlight("traits_filter_4");
    struct Row
    {
        const char* item;
        std::vector<unsigned int> expected;
    };
    const Row rows[] = {// 7 conflicts with 2, which stays in slot 1.
                        {"trait_1", {1, 2, 3, 4, 5}},
                        // 8 takes slot 0's place.
                        {"trait_2", {8, 2, 3, 4, 5}},
                        // 8 again: the tav has it.
                        {"trait_2", {8, 2, 3, 4, 5}}};
    for (const Row& row : rows)
    {
        panel->OnButtonSelect(row.item);
        EXPECT_EQ(Numbers(panel->GetWorkingSet()), row.expected) << row.item;
    }
    // The one replacement played one animation; the two refused choices left nothing in the log.
    EXPECT_EQ(view.log, (Lines{"anim 8"}));
    EXPECT_EQ(Shown("CS1_myTraitIcon_0"), 8);
    // Places follow the filtered list 0, 7, 8, 9, 10: place 2 is trait 8, now held, and place 3 is
    // trait 9, still free. Place 1 is trait 7, which reads as not valid because of trait 2.
    EXPECT_EQ(Read("CS1_traitEnable_2"), "0");
    EXPECT_EQ(Read("CS1_traitEnable_3"), "1");
    EXPECT_EQ(Read("CS1_traitValid_1"), "0");
    EXPECT_EQ(Read("CS1_traitValid_3"), "1");
    EXPECT_EQ(Read("CS1_traitValid_12"), "0");
    // The set reaches the view only when the panel is left.
    EXPECT_EQ(view.traitSends, 0);
    panel->OnExit();
    EXPECT_EQ(Numbers(view.sentTraits), (std::vector<unsigned int>{8, 2, 3, 4, 5}));
}

TEST_F(Traits, AnOwnTraitHighlightedJumpsToItsPageOfTheWholeList)
{
    Load({1, 2, 3, 4, 50});
    // Another filter is set first so that the jump has to return to filter 0, the whole list,
    // where the trait's row can be found.
    panel->OnHighlight("traits_filter_2");
    // The calls made by the filter change are taken out here, so the check below sees those of the
    // jump alone.
    Movie();
    panel->OnHighlight("myTrait_4");
    // Trait 50 is row 45: the tenth page, slot 0.
    EXPECT_EQ(Read("CS1_traits_currentFilter"), "0");
    // Five traits to a page: 45 / 5 = 9 with nothing over, and the tenth page reads as 9 because
    // pages count from 0.
    EXPECT_EQ(Read("CS1_traits_currentPage"), "9");
    EXPECT_EQ(Read("CS1_trait_selected"), "0");
    EXPECT_EQ(Read("CS1_myTrait_selected"), "4");
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateTraitsFilter_Flash _root.CS1 0",
                              "call Engine_updateTraitsListProperties_Flash _root.CS1 0"}));
    // A slot past the fifth is the first.
    panel->OnHighlight("myTrait_7");
    EXPECT_EQ(Read("CS1_myTrait_selected"), "0");
}

TEST_F(Traits, TheInformationAreaFollowsThePointerThenTheSelection)
{
    Load({1, 2, 3, 4, 5});
    panel->OnHighlight("traits_cat_2");
    // Category 2 shows archetype1 because categories count archetypes from 1 and the text keys
    // from 0.
    EXPECT_EQ(movie.Fetch("getloc:CS1_title_item_2"), u"<CS1_archetype1>");
    EXPECT_EQ(movie.Fetch("getloc:CS1_infos_item_2"), u"<CS1_archetype1_desc>");
    // Id 7 is past the six archetypes, so its title is empty. That differs from std::nullopt after
    // the exit, when the name itself is gone.
    EXPECT_EQ(movie.Fetch("getloc:CS1_title_item_7"), u"");
    // The texts exist only while the panel is loaded.
    panel->OnExit();
    EXPECT_EQ(movie.Fetch("getloc:CS1_title_item_2"), std::nullopt);
}

TEST_F(Traits, ATavWithoutTraitsDrawsOnlyWithoutTheEditingOption)
{
    game.options.insert("enable_tav_npc_editing");
    Load({});
    // With the option set, an empty trait set stays empty and its first slot shows the blank
    // picture. The tutorial is played all the same.
    EXPECT_EQ(panel->GetWorkingSet().GetNumTraits(), 0);
    EXPECT_EQ(Shown("CS1_myTraitIcon_0"), -1);
    EXPECT_TRUE(game.played.count(UI::kTutorialTraitsAndWishes));
    game.options.clear();
    // The same panel is loaded again without an exit between, and with the option gone this load
    // fills all five slots.
    Load({});
    EXPECT_EQ(panel->GetWorkingSet().GetNumTraits(), 5);
    // Without a record nothing may be added.
    view.Drop();
    Load({});
    EXPECT_EQ(panel->GetWorkingSet().GetNumTraits(), 0);
}

} // namespace
