// The grid panels' base over a plain list of numbered items: the pages of
// five in a buffer of ten slots, the movie's grid names, the blank slots,
// the "grid1_" focus and the wait for the movie's word before drawing.
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/tavmenu/SMGrid1Base.h"

namespace
{

using namespace tavmenutest;
using UI::SMGrid1Base;

// Item i is named "item i"; its icon is picture 100 + i.
class NumberedGrid : public SMGrid1Base
{
public:
    // Counts the builds, so a test can see that each load rebuilds the list.
    void InitGridData() override { ++built; }
    unsigned int GetTotalInPages() const override { return count; }
    void OnGetGridName(unsigned int index, std::u16string& out) override
    {
        // Widened character by character, which is enough for plain ASCII names.
        const std::string text = "item " + std::to_string(index);
        out.assign(text.begin(), text.end());
    }
    void OnGetGridDesc(unsigned int, std::u16string& out) override { out = u"about it"; }
    void OnGetGridNoItemDesc(std::u16string& out) override { out = u"nothing"; }
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override
    {
        // The name comes from the buffer slot and the picture from the item: on page 0 item 3 puts
        // picture 103 in slot 3, and on page 1 item 5 puts 105 in slot 5.
        Install2DObject(IconName(pageSlot), 100 + index, 0);
    }
    // One disabled item within the first page, to set beside the slots that are disabled because
    // they are empty.
    bool IsGridItemEnable(unsigned int index) const override { return index != 1; }

    unsigned int count = 0;
    int built = 0;
};

class GridPanel : public TavMenuTest
{
protected:
    // The count and the sub-menu type are set before the load. The ready variable then stands for
    // the movie's word, and the first page is drawn on it.
    void Open(unsigned int items)
    {
        grid.count = items;
        grid.SetSubMenuType(3);
        grid.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    // The icons of the ten buffer slots, the blank picture as 0.
    std::vector<unsigned int> Icons()
    {
        std::vector<unsigned int> icons;
        for (int i = 0; i < 10; ++i)
        {
            // A slot with the blank picture and a slot with no picture installed both read 0.
            const unsigned int id = Picture("SM1_grid1Icon_" + std::to_string(i));
            icons.push_back(id == UIObjectBase::get_blank_shader_id() ? 0u : id);
        }
        return icons;
    }
    std::string Text(const std::string& name)
    {
        // Texts are fetched through the movie under the "getloc:" prefix. An unanswered name gives
        // "(none)", an empty slot "".
        const auto text = movie.Fetch(("getloc:" + name).c_str());
        return text ? Narrow(*text) : "(none)";
    }

    NumberedGrid grid;
};

TEST_F(GridPanel, SevenItemsFillTwoPagesTheSecondInTheOtherHalf)
{
    // Items 0 to 4 make page 0 in slots 0 to 4; items 5 and 6 make page 1 in slots 5 and 6.
    Open(7);
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "7");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "0");
    EXPECT_EQ(Icons(), (std::vector<unsigned int>{100, 101, 102, 103, 104, 0, 0, 0, 0, 0}))
        << "the other half was never drawn";
    EXPECT_EQ(Text("SM1_grid1Name_3"), "item 3");
    // The first drawing sends both calls, a scroll only the first of them. Movie() hands over the
    // lines since it was last asked, so the check after the scroll sees that one line alone.
    EXPECT_EQ(Movie(), (Lines{"call Engine_updateGrid1ListProperties_Flash _root.SM1 1 3",
                              "call Engine_updateGrid1List_Flash _root.SM1 1 3"}));

    movie.Write("SM1_grid1_ScrollNext", "1");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "1");
    EXPECT_EQ(Icons(), (std::vector<unsigned int>{100, 101, 102, 103, 104, 105, 106, 0, 0, 0}))
        << "the old page stays for the slide";
    EXPECT_EQ(Text("SM1_grid1Name_6"), "item 6");
    EXPECT_EQ(Text("SM1_grid1Name_7"), "") << "an empty slot names nothing";
    EXPECT_EQ(Movie(), Lines{"call Engine_updateGrid1ListProperties_Flash _root.SM1 1 3"});

    // There is no page after the last item's; back is page 0 again.
    movie.Write("SM1_grid1_ScrollNext", "1");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "1") << "no page repeats the last item alone";
    EXPECT_EQ(Text("SM1_grid1Name_6"), "item 6");
    // The first step goes back to page 0; the other two must stop there and not go below it.
    movie.Write("SM1_grid1_ScrollPrev", "1");
    movie.Write("SM1_grid1_ScrollPrev", "1");
    movie.Write("SM1_grid1_ScrollPrev", "1");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "0");
    EXPECT_EQ(Text("SM1_grid1Name_0"), "item 0");
}

TEST_F(GridPanel, EnabledStatesFollowThePageSlots)
{
    Open(3);
    // Slots 1 and 4 both read "0", one for a disabled item and one for having no item at all.
    EXPECT_EQ(movie.Read("SM1_grid1Enable_0"), "1");
    EXPECT_EQ(movie.Read("SM1_grid1Enable_1"), "0");
    EXPECT_EQ(movie.Read("SM1_grid1Enable_4"), "0") << "an empty slot";
    EXPECT_EQ(movie.Read("SM1_grid1_hasInstructions"), "0");
    EXPECT_EQ(Text("SM1_grid1_instructions"), "");
}

TEST_F(GridPanel, NoItemsLeaveEverySlotBlankAndTheNoItemText)
{
    Open(0);
    EXPECT_EQ(movie.Read("SM1_grid1_totalNumber"), "0");
    EXPECT_EQ(Icons(), std::vector<unsigned int>(10, 0u));
    EXPECT_EQ(Text("SM1_grid1NoItem"), "nothing");
    EXPECT_EQ(Text("SM1_grid1Name_0"), "");
    // With no items there is no next page either, so the page number stays at 0.
    movie.Write("SM1_grid1_ScrollNext", "1");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "0");
}

// A highlighted name with the slot and focus expected after it. The rows run in order on one grid,
// so a name that is refused expects the values of the row before it.
struct FocusRow
{
    const char* item;
    int slot;
    unsigned int focus;
};

// "grid1_<n>" moves the focus to n's place within its half; a malformed or
// out-of-range name changes nothing.
TEST_F(GridPanel, TheFocusFollowsWellFormedGridItemsOnly)
{
    Open(12);
    // The focus is the slot within its half of five: 7 gives 2 and 9 gives 4. The number names one
    // of ten buffer slots, so "grid1_10" is refused although twelve items are listed.
    // "grid1_00009" is refused too, although its value would fit.
    const FocusRow rows[] = {
        {"grid1_3", 3, 3},     {"grid1_7", 7, 2},  {"grid1_10", 7, 2}, {"grid1_", 7, 2},
        {"grid1_-1", 7, 2},    {"grid1_4a", 7, 2}, {"lvl2_1", 7, 2},   {nullptr, 7, 2},
        {"grid1_00009", 7, 2}, {"grid1_9", 9, 4},  {"grid1_0", 0, 0},
    };
    for (const FocusRow& row : rows)
    {
        grid.OnHighlight(row.item);
        EXPECT_EQ(grid.GetCurrentSlot(), row.slot) << (row.item ? row.item : "null");
        EXPECT_EQ(movie.Read("SM1_grid1_selected"), std::to_string(row.focus)) << (row.item ? row.item : "null");
    }
}

TEST_F(GridPanel, NothingIsDrawnBeforeTheMoviesWordAndAReloadStartsEmpty)
{
    // Loaded by hand instead of through Open, to stop between the load and the movie's ready word.
    grid.count = 7;
    grid.OnLoad();
    EXPECT_EQ(grid.built, 1);
    EXPECT_EQ(Icons(), std::vector<unsigned int>(10, 0u));
    EXPECT_TRUE(Movie().empty());
    EXPECT_EQ(Text("SM1_grid1Name_0"), "") << "the buffer is empty until the first page";
    movie.Write("SM1_0_ready", "1");
    EXPECT_EQ(Text("SM1_grid1Name_0"), "item 0");

    // Leaving takes the names and pictures away; coming back rebuilds and
    // waits for the movie again.
    grid.OnExit();
    // After the exit the variable has no answer at all, which differs from an empty one.
    EXPECT_FALSE(movie.Read("SM1_grid1_totalNumber").has_value());
    EXPECT_EQ(Picture("SM1_grid1Icon_0"), 0u);
    grid.OnLoad();
    EXPECT_EQ(grid.built, 2);
    // The earlier page's names must not show through after the reload: the buffer is empty again
    // until the movie's next word.
    EXPECT_EQ(Text("SM1_grid1Name_0"), "");
    EXPECT_EQ(movie.Read("SM1_grid1_currentPage"), "0");
    movie.Write("SM1_0_ready", "1");
    EXPECT_EQ(Text("SM1_grid1Name_0"), "item 0");
}

} // namespace
