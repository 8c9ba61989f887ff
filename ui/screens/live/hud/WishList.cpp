/*
 * Keeps an owned deque of wish nodes with unique identifiers, and a current position that Next
 * moves round in a ring. Inserting into or erasing from a deque can invalidate its iterators, so
 * the code that changes the deque also sets mCurrent anew. Deleting goes through Remove, which
 * only unlinks a node; the node is freed afterwards.
 */
#include "ui/screens/live/hud/WishList.h"

#include <algorithm>

namespace UI
{

WishNode::WishNode(const Wishes::NodeIdentifier& identifier, unsigned int icon, unsigned int points,
                   const BString2& text)
    : mIdentifier(identifier), mIcon(icon), mPoints(points), mText(text)
{
}

WishList::~WishList()
{
    Clear();
}

bool WishList::Add2Front(WishNode* node)
{
    // On false the node is not taken and still belongs to the caller.
    if (!node || IsWishExist(node->GetIdentifier()))
        return false;
    mNodes.push_front(node);
    mCurrent = mNodes.begin();
    return true;
}

bool WishList::Add2Back(WishNode* node)
{
    if (!node || IsWishExist(node->GetIdentifier()))
        return false;
    mNodes.push_back(node);
    // Unlike Add2Front, this does not make the new wish current.
    mCurrent = mNodes.end();
    return true;
}

bool WishList::MarkToDelete(const Wishes::NodeIdentifier& identifier, unsigned int status)
{
    // The node keeps its place in the list until a Delete call takes it out.
    const iterator found = FindWish(identifier);
    if (found == End())
        return false;
    (*found)->MarkToDelete(status);
    return true;
}

bool WishList::Delete(const Wishes::NodeIdentifier& identifier)
{
    return Delete(FindWish(identifier));
}

bool WishList::Delete(iterator position)
{
    if (position == End())
        return false;
    // Read before Remove, since the erase makes position unusable.
    WishNode* node = *position;
    if (!Remove(position))
        return false;
    delete node;
    return true;
}

void WishList::DeleteAt(int n)
{
    if (n >= 0 && n < Size())
        Delete(mNodes.begin() + n);
}

bool WishList::Remove(iterator position)
{
    if (mNodes.empty() || position == End())
        return false;
    if (!IsCurrentIteratorValid())
    {
        mNodes.erase(position);
        mCurrent = mNodes.end();
        return true;
    }
    const bool wasCurrent = position == mCurrent;
    // Copied by value, because the erase invalidates mCurrent. With A, B, C and C current,
    // removing A finds C again by its identifier; removing C itself yields the end, which
    // SetCurrentIteratorTo turns into A.
    const Wishes::NodeIdentifier current = (*mCurrent)->GetIdentifier();
    const iterator after = mNodes.erase(position);
    if (wasCurrent)
        SetCurrentIteratorTo(after);
    else
    {
        const iterator found = FindWish(current);
        mCurrent = found != End() ? found : mNodes.begin();
    }
    return true;
}

WishNode* WishList::GetCurrent() const
{
    return mNodes.empty() || !IsCurrentIteratorValid() ? nullptr : *mCurrent;
}

void WishList::Next()
{
    if (mNodes.empty() || !IsCurrentIteratorValid())
        return;
    // Wraps from the last wish to the first, so a single wish stays current.
    ++mCurrent;
    if (mCurrent == mNodes.end())
        mCurrent = mNodes.begin();
}

void WishList::SetCurrentIteratorTo(iterator position)
{
    mCurrent = position;
    if (!mNodes.empty() && !IsCurrentIteratorValid())
        mCurrent = mNodes.begin();
}

WishList::iterator WishList::FindWish(const Wishes::NodeIdentifier& identifier)
{
    return std::find_if(mNodes.begin(), mNodes.end(), CompareWishID(identifier));
}

WishNode* WishList::GetNthWish(int n) const
{
    return n >= 0 && n < Size() ? mNodes[static_cast<std::size_t>(n)] : nullptr;
}

WishNode* WishList::GetWishFromIndex(int n) const
{
    if (n < 0)
        return nullptr;
    int index = 0;
    for (WishNode* node : mNodes)
        if (index++ == n)
            return node;
    return nullptr;
}

void WishList::Clear()
{
    for (WishNode* node : mNodes)
        delete node;
    mNodes.clear();
    mCurrent = mNodes.end();
}

} // namespace UI
