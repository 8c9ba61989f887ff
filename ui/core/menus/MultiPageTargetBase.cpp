/*
 * Presents a long list as pages of a fixed number of slots, each slot holding a data index or
 * kEmptySlot. A page turn finds the new first index, flips to the other half of the buffer,
 * refills it and then asks the screen to redraw. The GetTotalData and IsShowable hooks decide
 * which indices can appear. InitMultiPage must run with a non-zero size before pages can turn.
 */
#include "ui/core/menus/MultiPageTargetBase.h"

#include <algorithm>

namespace UI
{

void MultiPageTargetBase::InitMultiPage(unsigned int itemsPerPage)
{
    if (itemsPerPage == 0)
        return;
    mPages.itemsPerPage = itemsPerPage;
    mPages.bufferSize = 2 * itemsPerPage;
    // Must be set before the reset, which returns early while it is false and would leave the
    // buffer without any slots.
    mInitialised = true;
    ResetMultiPage();
}

void MultiPageTargetBase::ResetMultiPage()
{
    if (!mInitialised)
        return;
    mPages.bufferOffset = 0;
    mPages.total = 0;
    mPages.page = 0;
    mPages.firstIndex = 0;
    mPages.focus = 0;
    mPages.buffer.assign(mPages.bufferSize, kEmptySlot);
}

unsigned int MultiPageTargetBase::GetPageBufferId(unsigned int slot) const
{
    const unsigned int position = slot + mPages.bufferOffset;
    return position < mPages.buffer.size() ? position : 0;
}

unsigned int MultiPageTargetBase::GetIndexInPages(unsigned int slot) const
{
    const unsigned int position = GetPageBufferId(slot);
    return position < mPages.buffer.size() ? mPages.buffer[position] : 0;
}

unsigned int MultiPageTargetBase::GetIndexInBuffer(unsigned int position) const
{
    return position < mPages.buffer.size() ? mPages.buffer[position] : 0;
}

void MultiPageTargetBase::SetupNewPage()
{
    mPages.total = GetTotalInPages();
    const unsigned int end = GetTotalData();
    unsigned int slot = 0;
    for (unsigned int index = mPages.firstIndex; index < end && slot < mPages.itemsPerPage; ++index)
    {
        if (IsShowable(index))
            mPages.buffer[mPages.bufferOffset + slot++] = index;
    }
    // Clears what this half held two turns ago, so a short last page shows no stale indices.
    for (; slot < mPages.itemsPerPage; ++slot)
        mPages.buffer[mPages.bufferOffset + slot] = kEmptySlot;
}

unsigned int MultiPageTargetBase::GetFirstIndexInNextPage() const
{
    // The page after starts at the showable index items-per-page past the
    // first; when the list ends before it, the current page already shows
    // what is left, and there is no page after.
    const unsigned int end = GetTotalData();
    unsigned int counted = 0;
    for (unsigned int index = mPages.firstIndex + 1; index < end; ++index)
    {
        if (IsShowable(index) && ++counted == mPages.itemsPerPage)
            return index;
    }
    return mPages.firstIndex;
}

// Steps back over up to one page of showable items. With fewer left it gives the earliest of them;
// with none it gives firstIndex, which OnPrevPage takes as no move.
unsigned int MultiPageTargetBase::GetFirstIndexInPrevPage() const
{
    unsigned int found = mPages.firstIndex;
    unsigned int counted = 0;
    for (unsigned int index = mPages.firstIndex; index-- > 0;)
    {
        if (!IsShowable(index))
            continue;
        found = index;
        if (++counted == mPages.itemsPerPage)
            break;
    }
    return found;
}

unsigned int MultiPageTargetBase::GetFirstIndexInFirstPage() const
{
    const unsigned int end = GetTotalData();
    for (unsigned int index = 0; index < end; ++index)
    {
        if (IsShowable(index))
            return index;
    }
    return 0;
}

void MultiPageTargetBase::ScrollPage()
{
    // Flipping comes before filling, so the older half is overwritten and the page being left
    // stays readable during the redraw.
    SwapPageBuffer();
    SetupNewPage();
    RefreshPage();
}

void MultiPageTargetBase::OnNextPage()
{
    if (!mInitialised)
        return;
    const unsigned int next = GetFirstIndexInNextPage();
    if (next == mPages.firstIndex)
        return;
    mPages.firstIndex = next;
    // The redraw shows the page it moves to.
    ++mPages.page;
    ScrollPage();
}

void MultiPageTargetBase::OnPrevPage()
{
    if (!mInitialised)
        return;
    const unsigned int previous = GetFirstIndexInPrevPage();
    if (previous == mPages.firstIndex)
        return;
    mPages.firstIndex = previous;
    if (mPages.page > 0)
        --mPages.page;
    ScrollPage();
}

void MultiPageTargetBase::GotoPage(unsigned int page)
{
    if (!mInitialised)
        return;
    mPages.firstIndex = GetFirstIndexInFirstPage();
    // A page past the last stops at the last.
    unsigned int reached = 0;
    for (; reached < page; ++reached)
    {
        const unsigned int next = GetFirstIndexInNextPage();
        if (next == mPages.firstIndex)
            break;
        mPages.firstIndex = next;
    }
    // Picks the half that as many single turns from offset 0 would reach: with 6 slots, page 3 is
    // odd and starts at position 6.
    mPages.bufferOffset = (reached & 1) != 0 ? mPages.itemsPerPage : 0;
    SetupNewPage();
    mPages.page = reached;
}

unsigned int MultiPageTargetBase::CalcPage(unsigned int index)
{
    if (!mInitialised)
        return 0;
    // With 6 items per page, index 13 gives focus 1 and page 2.
    mPages.focus = index % mPages.itemsPerPage;
    return (index - mPages.focus) / mPages.itemsPerPage;
}

void MultiPageTargetBase::SetCurrentFocusInPage(unsigned int slot)
{
    if (!mInitialised)
        return;
    // Positions in the second half fold back to a slot: with 6 per page, 8 becomes 2.
    if (slot < mPages.itemsPerPage)
        mPages.focus = slot;
    else if (slot < mPages.bufferSize)
        mPages.focus = slot - mPages.itemsPerPage;
    else
        mPages.focus = 0;
}

bool MultiPageTargetBase::IsInCurrentPage(unsigned int index) const
{
    if (mPages.itemsPerPage == 0)
        return false;
    // Indices rise along a page, so its ends bound it. An empty last slot means the list ran out
    // here, and no upper bound applies.
    const unsigned int last = GetIndexInPages(mPages.itemsPerPage - 1);
    return GetIndexInPages(0) <= index && (last == kEmptySlot || index <= last);
}

} // namespace UI
