// The grid panels' base: the category table, the movie's names and their
// indices, the page buffer and the commands' lifetime.
#include "ui/screens/family/tav/panels/CSGrid1Base.h"
#include "tests/ui/screens/family/tav/CreateATavFixture.h"
#include "ui/core/base/CommandTables.h"
#include "ui/core/base/UI2D.h"

namespace
{

using namespace tavtest;
using UI::CSGrid1Base;

// A row gives the category, its icon, its title key and one action, whose first number is read
// back as the body part. Rows of the same category gather their actions under one entry, and they
// need not stand together or in order: category 3 comes after the stray category 7, which adds
// nothing to the count of 4.
const UI::stCSGrid1CatRes kTable[] = {
    {0, 10, "cat_tops", {4, 4, 27}},  {0, 10, "cat_ignored", {23, 23, 44}},     {1, 11, "cat_bottoms", {5, 5, 28}},
    {2, 12, "cat_shoes", {6, 6, 29}}, {7, 99, "cat_past_the_slots", {1, 1, 1}}, {3, 13, "cat_glasses", {7, 7, 30}},
};

// A grid of `items` pictures whose item 1 is worn.
class Grid : public CSGrid1Base
{
public:
    explicit Grid(unsigned int count) : items(count) {}

    void OnButtonSelectColor() override { log.push_back("colour " + std::to_string(mStatus.color)); }
    void RefreshGridIcon(unsigned int item, unsigned int position) override
    {
        // The picture is 500 plus the item while the name comes from the position, so a test can
        // tell which item landed in which place of the buffer.
        Install2DObject(mGridIconNames[static_cast<int>(position)], 500 + item, 0);
    }
    void RefreshColorIcon() override { log.push_back("colour icons"); }
    void GetGridData() override { InitCat(kTable, sizeof kTable / sizeof kTable[0]); }
    void GetColorData() override
    {
        // Eight colours whatever the item, so the valid colour indices are 0 to 7.
        mColorCount = 8;
        log.push_back("colours");
    }
    bool IsCurrentlyWearing(unsigned int item) const override { return item == 1; }
    unsigned int GetTotalInPages() const override { return items; }

    unsigned int items;
    Lines log;
};

class GridPanel : public TavPanels
{
protected:
    // Twelve items make two pages of nine places: items 0 to 8, then 9 to 11 with six places left
    // over.
    Grid grid{12};
};

TEST_F(GridPanel, TheTableFillsFourCategoriesTheFirstRecordNamingEach)
{
    grid.OnLoad();
    const UI::stCSGrid1CatInfo& info = grid.GetCatInfo();
    EXPECT_EQ(info.count, 4u);
    EXPECT_STREQ(info.categories[0].titleKey, "cat_tops");
    // Both rows of category 0 are kept: the title is the first row's, and body part 23 of the
    // second row follows as action 1.
    EXPECT_EQ(info.categories[0].actions.size(), 2u);
    EXPECT_EQ(info.categories[0].actions[1].bodyPart, 23);
    EXPECT_EQ(info.categories[3].iconId, 13u);
    EXPECT_TRUE(info.categories[4].actions.empty());
    EXPECT_EQ(Read("CS1_grid1_cat_maxItems"), "4");
    EXPECT_EQ(Read("CS1_grid1_cat_isEnable_3"), "1");
    EXPECT_EQ(Read("CS1_grid1_cat_isEnable_4"), "0");
    EXPECT_EQ(movie.Fetch("getloc:CS1_grid1_catName_selected"), u"<cat_tops>");
}

TEST_F(GridPanel, TheMoviesNamesSetTheAreaAndIndicesPastTheirRangeFallBackToZero)
{
    grid.OnLoad();
    struct Row
    {
        const char* name;
        unsigned int area;
        unsigned int category;
        unsigned int color;
        const char* focus;
    };
    // The rows run in order on one grid, each starting from the state the row before it left. That
    // is why grid1_color_6 stands between the two names past the range: the fall to 0 then shows
    // as a change from 6. In the last row place 12 gives focus 12 - 9 = 3.
    const Row rows[] = {
        {"grid1_cat_2", CSGrid1Base::kAreaCategory, 2, 0, "0"},
        {"grid1_5", CSGrid1Base::kAreaGrid, 2, 0, "5"},
        {"grid1_color_7", CSGrid1Base::kAreaColor, 2, 7, "5"},
        // Eight colours: the ninth and tenth name none.
        {"grid1_color_8", CSGrid1Base::kAreaColor, 2, 0, "5"},
        {"grid1_color_6", CSGrid1Base::kAreaColor, 2, 6, "5"},
        {"grid1_color_9", CSGrid1Base::kAreaColor, 2, 0, "5"},
        {"grid1_color_6", CSGrid1Base::kAreaColor, 2, 6, "5"},
        // A category past the four resets the category, the item and the colour.
        {"grid1_cat_7", CSGrid1Base::kAreaCategory, 0, 0, "0"},
        // The other page's half of the buffer is the same slot.
        {"grid1_12", CSGrid1Base::kAreaGrid, 0, 0, "3"},
    };
    for (const Row& row : rows)
    {
        grid.OnHighlight(row.name);
        EXPECT_EQ(grid.GetStatus().area, row.area) << row.name;
        EXPECT_EQ(grid.GetStatus().category, row.category) << row.name;
        EXPECT_EQ(grid.GetStatus().color, row.color) << row.name;
        EXPECT_EQ(Read("CS1_grid1_selected"), row.focus) << row.name;
    }
}

TEST_F(GridPanel, PositionsPastTheItemsShowTheBlankPictureAndSelectNothing)
{
    grid.OnLoad();
    // The ready signal is what draws the pictures, so it has to come before the first look at an
    // icon.
    grid.SetVariable("CS1_3_ready", "");
    EXPECT_EQ(UI2D::Instance()->FindEntry("CS1_grid1Icon_8")->shaderId, 508u);
    grid.SetVariable("CS1_grid1_ScrollNext", "");
    // The second page holds items 9 to 11 in the buffer's other half.
    EXPECT_EQ(UI2D::Instance()->FindEntry("CS1_grid1Icon_11")->shaderId, 511u);
    EXPECT_EQ(UI2D::Instance()->FindEntry("CS1_grid1Icon_12")->shaderId, UIObjectBase::get_blank_shader_id());
    EXPECT_EQ(UI2D::Instance()->FindEntry("CS1_grid1Icon_17")->shaderId, UIObjectBase::get_blank_shader_id());
    // Two different reasons give 0 here: place 12 has no item behind it, and place 1 holds the
    // worn item. Place 1 still answers for item 1 although the second page is showing.
    EXPECT_EQ(Read("CS1_grid1Enable_12"), "0");
    EXPECT_EQ(Read("CS1_grid1Enable_1"), "0");
    EXPECT_EQ(Read("CS1_grid1Enable_2"), "1");
    grid.log.clear();
    grid.OnButtonSelect("grid1_14");
    EXPECT_TRUE(grid.log.empty());
    grid.OnButtonSelect("grid1_10");
    // Choosing an item fetches its colours before the colour icons are drawn, since drawing needs
    // the new count.
    EXPECT_EQ(grid.log, (Lines{"colours", "colour icons"}));
    grid.OnButtonSelect("grid1_color_3");
    EXPECT_EQ(grid.log.back(), "colour 3");
}

TEST_F(GridPanel, ASecondLoadInstallsNothingTwiceAndExitRemovesEverything)
{
    // The command table is one shared instance, so the counts are compared with what it held
    // before the load and not with zero.
    const int before = GetVariableCommandTable::Instance()->GetUsedCount();
    grid.OnLoad();
    const int loaded = GetVariableCommandTable::Instance()->GetUsedCount();
    EXPECT_EQ(loaded - before, 7 + 5 + 18);
    grid.OnLoad();
    EXPECT_EQ(GetVariableCommandTable::Instance()->GetUsedCount(), loaded);
    grid.OnExit();
    EXPECT_EQ(GetVariableCommandTable::Instance()->GetUsedCount(), before);
    EXPECT_EQ(movie.Read("CS1_grid1_totalNumber"), std::nullopt);
    // A second exit must find nothing left to remove; the count would otherwise drop below what
    // was there before the panel.
    grid.OnExit();
    EXPECT_EQ(GetVariableCommandTable::Instance()->GetUsedCount(), before);
}

TEST_F(GridPanel, NothingIsDrawnBeforeTheMovieIsReady)
{
    grid.OnLoad();
    grid.FirstUpdate();
    EXPECT_TRUE(Movie().empty());
    grid.SetVariable("CS1_3_ready", "");
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateGrid1Cat_Flash _root.CS1 0",
                              "call Engine_updateGrid1ListProperties_Flash _root.CS1 0"}));
    EXPECT_EQ(UI2D::Instance()->FindEntry("CS1_grid1_catIcon_2")->shaderId, 12u);
}

} // namespace
