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
    for (; slot < mPages.itemsPerPage; ++slot)
        mPages.buffer[mPages.bufferOffset + slot] = kEmptySlot;
}

unsigned int MultiPageTargetBase::GetFirstIndexInNextPage() const
{
    const unsigned int end = GetTotalData();
    unsigned int found = mPages.firstIndex;
    unsigned int counted = 0;
    for (unsigned int index = mPages.firstIndex + 1; index < end; ++index)
    {
        if (!IsShowable(index))
            continue;
        found = index;
        if (++counted == mPages.itemsPerPage)
            break;
    }
    return found;
}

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
    ScrollPage();
    ++mPages.page;
}

void MultiPageTargetBase::OnPrevPage()
{
    if (!mInitialised)
        return;
    const unsigned int previous = GetFirstIndexInPrevPage();
    if (previous == mPages.firstIndex)
        return;
    mPages.firstIndex = previous;
    ScrollPage();
    if (mPages.page > 0)
        --mPages.page;
}

void MultiPageTargetBase::GotoPage(unsigned int page)
{
    if (!mInitialised)
        return;
    mPages.firstIndex = GetFirstIndexInFirstPage();
    for (unsigned int i = 0; i < page; ++i)
        mPages.firstIndex = GetFirstIndexInNextPage();
    mPages.bufferOffset = (page & 1) != 0 ? mPages.itemsPerPage : 0;
    SetupNewPage();
    mPages.page = page;
}

unsigned int MultiPageTargetBase::CalcPage(unsigned int index)
{
    if (!mInitialised)
        return 0;
    mPages.focus = index % mPages.itemsPerPage;
    return (index - mPages.focus) / mPages.itemsPerPage;
}

void MultiPageTargetBase::SetCurrentFocusInPage(unsigned int slot)
{
    if (!mInitialised)
        return;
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
    const unsigned int last = GetIndexInPages(mPages.itemsPerPage - 1);
    return GetIndexInPages(0) <= index && (last == kEmptySlot || index <= last);
}

} // namespace UI
