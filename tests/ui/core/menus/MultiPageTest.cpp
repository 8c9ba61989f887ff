/*
 * Checks how a paged list turns page numbers into item indexes, with a small list whose length and
 * hidden items the tests choose. A test sets the page size with InitMultiPage, moves with
 * GotoPage, OnNextPage and OnPrevPage, then reads back the slots, the page number and the buffer.
 * The buffer has two halves of one page, and a page fills the half of its parity, so the page just
 * left stays readable. GotoPage fills the slots without a redraw, while a step that changes the
 * page redraws once.
 */
#include "ui/core/menus/MultiPageTargetBase.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

constexpr unsigned int kEmpty = UI::MultiPageTargetBase::kEmptySlot;

// A list of `count` items, some hidden, that counts its redraws.
class List : public UI::MultiPageTargetBase
{
public:
    explicit List(unsigned int count, std::set<unsigned int> hidden = {}) : mCount(count), mHidden(std::move(hidden)) {}
    unsigned int GetTotalInPages() const override { return mCount; }
    void RefreshPage() override { ++redraws; }
    bool IsShowable(unsigned int index) const override { return mHidden.count(index) == 0; }

    // The result has one entry per slot, not per item, so a short last page ends in kEmpty
    // entries.
    std::vector<unsigned int> Page() const
    {
        std::vector<unsigned int> slots;
        for (unsigned int slot = 0; slot < GetMultiPageData().itemsPerPage; ++slot)
            slots.push_back(GetIndexInPages(slot));
        return slots;
    }
    unsigned int First() const { return GetMultiPageData().firstIndex; }

    int redraws = 0;

private:
    unsigned int mCount;
    std::set<unsigned int> mHidden;
};

} // namespace

TEST(Paging, TenItemsFourAPageStartAtZeroFourEightAndStopThere)
{
    List list(10);
    list.InitMultiPage(4);
    list.GotoPage(0);
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{0, 1, 2, 3}));
    list.OnNextPage();
    EXPECT_EQ(list.First(), 4u);
    // Page 1 is odd and goes to the second half, at offset 4. Page 2 is even and returns to offset
    // 0.
    EXPECT_EQ(list.GetMultiPageData().bufferOffset, 4u);
    list.OnNextPage();
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{8, 9, kEmpty, kEmpty}));
    EXPECT_EQ(list.GetMultiPageData().bufferOffset, 0u);
    EXPECT_EQ(list.GetIndexInBuffer(4), 4u) << "the page before stays in the other half";
    EXPECT_EQ(list.GetMultiPageData().page, 2u);
    list.OnNextPage();
    EXPECT_EQ(list.First(), 8u) << "the last page already shows 9: no page repeats it";
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{8, 9, kEmpty, kEmpty}));
    EXPECT_EQ(list.GetMultiPageData().page, 2u);
    // The two steps that changed the page count. GotoPage(0) and the step refused at the end do
    // not.
    EXPECT_EQ(list.redraws, 2);

    list.GotoPage(1);
    list.OnPrevPage();
    EXPECT_EQ(list.First(), 0u);
    EXPECT_EQ(list.GetMultiPageData().page, 0u);
    list.OnPrevPage();
    EXPECT_EQ(list.GetMultiPageData().page, 0u) << "never below the first page";
}

TEST(Paging, GotoPageFillsTheHalfOfItsParityWithoutRedrawing)
{
    List list(14);
    list.InitMultiPage(4);
    list.GotoPage(3);
    EXPECT_EQ(list.GetMultiPageData().bufferOffset, 4u);
    EXPECT_EQ(list.GetMultiPageData().page, 3u);
    EXPECT_EQ(list.First(), 12u);
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{12, 13, kEmpty, kEmpty}));
    EXPECT_EQ(list.GetIndexInBuffer(0), kEmpty) << "the even half is untouched";
    EXPECT_EQ(list.redraws, 0);
    // Item 15 does not exist among 14, but with the last slot empty the page has no upper bound.
    EXPECT_TRUE(list.IsInCurrentPage(15)) << "an empty last slot leaves the page open above";
    EXPECT_FALSE(list.IsInCurrentPage(11));

    // A page past the last is the last, in the half of its own parity.
    List shorter(10);
    shorter.InitMultiPage(4);
    shorter.GotoPage(5);
    EXPECT_EQ(shorter.GetMultiPageData().page, 2u);
    EXPECT_EQ(shorter.GetMultiPageData().bufferOffset, 0u);
    EXPECT_EQ(shorter.Page(), (std::vector<unsigned int>{8, 9, kEmpty, kEmpty}));
}

TEST(Paging, TheRedrawOfANewPageSeesItsNumber)
{
    struct Numbered : List
    {
        using List::List;
        // Replaces the counting override. Were the number updated after the redraw, the steps 0,
        // 1, 2, 1 would record {0, 1, 2}.
        void RefreshPage() override { seen.push_back(GetMultiPageData().page); }
        std::vector<unsigned int> seen;
    };
    Numbered list(12);
    list.InitMultiPage(4);
    list.GotoPage(0);
    list.OnNextPage();
    list.OnNextPage();
    list.OnPrevPage();
    EXPECT_EQ(list.seen, (std::vector<unsigned int>{1, 2, 1}));
}

TEST(Paging, HiddenItemsAreSkipped)
{
    // With 1, 2 and 6 hidden the showable items are 0, 3, 4, 5, 7, 8, 9, cut into threes.
    List list(10, {1, 2, 6});
    list.InitMultiPage(3);
    list.GotoPage(0);
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{0, 3, 4}));
    list.OnNextPage();
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{5, 7, 8}));
    list.OnPrevPage();
    EXPECT_EQ(list.First(), 0u);
    EXPECT_TRUE(list.IsInCurrentPage(2)) << "the page spans its first and last index";

    List leading(5, {0, 1});
    leading.InitMultiPage(2);
    leading.GotoPage(0);
    EXPECT_EQ(leading.Page(), (std::vector<unsigned int>{2, 3}));
}

TEST(Paging, NothingMovesBeforeInitAndFocusFollowsTheSlot)
{
    List list(10);
    list.OnNextPage();
    list.GotoPage(2);
    // A page size of zero leaves the list uninitialised, so CalcPage has nothing to divide by and
    // answers 0.
    list.InitMultiPage(0);
    EXPECT_FALSE(list.IsMultiPageInitialised());
    EXPECT_EQ(list.CalcPage(7), 0u);
    EXPECT_EQ(list.GetIndexInPages(0), 0u);
    EXPECT_EQ(list.redraws, 0);

    list.InitMultiPage(4);
    // Initialising makes the slots but does not fill them. That takes a GotoPage.
    EXPECT_EQ(list.Page(), (std::vector<unsigned int>{kEmpty, kEmpty, kEmpty, kEmpty}));
    EXPECT_EQ(list.CalcPage(7), 1u);
    // 7 is 1 * 4 + 3, so the page is 1 and the focus 3.
    EXPECT_EQ(list.GetMultiPageData().focus, 3u);
    struct Case
    {
        unsigned int slot;
        unsigned int focus;
    };
    for (const Case& c : {Case{2, 2}, Case{6, 2}, Case{8, 0}})
    {
        list.SetCurrentFocusInPage(c.slot);
        EXPECT_EQ(list.GetMultiPageData().focus, c.focus) << c.slot;
    }
    list.GotoPage(1);
    list.SetCurrentFocusInPage(1);
    // Page 1 starts at item 4, so a focus of 1 gives 5.
    EXPECT_EQ(list.GetCurrentIndexInPages(), 5u);
    list.ResetMultiPage();
    EXPECT_EQ(list.First(), 0u);
    EXPECT_EQ(list.GetMultiPageData().bufferOffset, 0u);
    // Position 5 held item 5 in the odd half, so the reset empties that half too.
    EXPECT_EQ(list.GetIndexInBuffer(5), kEmpty);
}
