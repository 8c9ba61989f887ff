// Any long list as pages of a fixed number of slots, with next, previous and
// go-to-page, skipping the items a screen declares not showable. The page
// buffer has two halves, the current page and the one before it, so that a
// movie scrolling from one to the other still finds the old page's slots.
// A second base of list screens and panels.
#pragma once

#include <vector>

namespace UI
{

class MultiPageTargetBase
{
public:
    static constexpr unsigned int kEmptySlot = 0xFFFFFFFFu;

    struct stMultiPageData
    {
        std::vector<unsigned int> buffer;
        unsigned int bufferSize = 0;
        unsigned int bufferOffset = 0;
        unsigned int itemsPerPage = 0;
        unsigned int total = 0;
        unsigned int page = 0;
        unsigned int firstIndex = 0;
        unsigned int focus = 0;
    };

    MultiPageTargetBase() = default;
    virtual ~MultiPageTargetBase() = default;

    // Until this runs the list is inert; 0 is ignored.
    virtual void InitMultiPage(unsigned int itemsPerPage);
    virtual void ResetMultiPage();
    virtual void OnNextPage();
    virtual void OnPrevPage();
    // Fills the page without redrawing it: the caller redraws when it is
    // ready to.
    virtual void GotoPage(unsigned int page);
    // The page of a data index; the focus moves to its slot.
    virtual unsigned int CalcPage(unsigned int index);
    virtual void SetCurrentFocusInPage(unsigned int slot);
    virtual unsigned int GetTotalInPages() const = 0;
    virtual void RefreshPage() = 0;
    // The upper bound of the data indices scanned.
    virtual unsigned int GetTotalData() const { return GetTotalInPages(); }
    virtual unsigned int GetCurrentIndexInPages() const { return GetIndexInPages(mPages.focus); }
    virtual unsigned int GetIndexInPages(unsigned int slot) const;
    virtual unsigned int GetIndexInBuffer(unsigned int position) const;
    virtual unsigned int GetPageBufferId(unsigned int slot) const;
    virtual bool IsInCurrentPage(unsigned int index) const;
    virtual bool IsShowable(unsigned int) const { return true; }

    bool IsMultiPageInitialised() const { return mInitialised; }
    const stMultiPageData& GetMultiPageData() const { return mPages; }

protected:
    void ScrollPage();
    void SetupNewPage();
    void SwapPageBuffer() { mPages.bufferOffset ^= mPages.itemsPerPage; }
    unsigned int GetFirstIndexInPrevPage() const;
    unsigned int GetFirstIndexInNextPage() const;
    unsigned int GetFirstIndexInFirstPage() const;

    bool mInitialised = false;
    stMultiPageData mPages;
};

} // namespace UI
