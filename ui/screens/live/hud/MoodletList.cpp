/*
 * Keeps an owned deque of moodlet nodes with unique ids and sorts it lazily. Add orders the older
 * nodes before it puts the newest in front, and the mSorted flag lets Sort skip its work until the
 * next Add. Delete and Clear free the nodes they drop.
 */
#include "ui/screens/live/hud/MoodletList.h"

#include <algorithm>
#include <cstdlib>

namespace UI
{

MoodletNode::MoodletNode(unsigned int id, unsigned int icon, int value, unsigned int hours, const unsigned short* name,
                         bool positive)
    : mId(id), mIcon(icon), mValue(value), mTime(hours), mPositive(positive)
{
    // A null name leaves mName empty.
    for (std::size_t i = 0; name && name[i] && i < kNameUnits - 1; ++i)
        mName.push_back(static_cast<char16_t>(name[i]));
}

MoodletList::~MoodletList()
{
    Clear();
}

bool MoodletList::Add(MoodletNode* node)
{
    if (!node || IsMoodletExist(node->GetId()))
        return false;
    Sort();
    mNodes.push_front(node);
    mSorted = false;
    return true;
}

bool MoodletList::Delete(unsigned int id)
{
    const iterator found = FindMoodlet(id);
    if (found == End())
        return false;
    delete *found;
    // Erasing keeps the other nodes in their order, so mSorted still holds.
    mNodes.erase(found);
    return true;
}

bool MoodletList::CompareMoodChange(const MoodletNode* a, const MoodletNode* b)
{
    // Widened before taking the magnitude, because the absolute value of the lowest int does not
    // fit an int. Values 5, 20 and -20 come out as -20, 20, 5.
    const long long sizeA = std::llabs(static_cast<long long>(a->GetValue()));
    const long long sizeB = std::llabs(static_cast<long long>(b->GetValue()));
    if (sizeA != sizeB)
        return sizeA > sizeB;
    return a->GetValue() < b->GetValue();
}

void MoodletList::Sort()
{
    if (mSorted)
        return;
    std::stable_sort(mNodes.begin(), mNodes.end(), &CompareMoodChange);
    mSorted = true;
}

void MoodletList::Clear()
{
    for (MoodletNode* node : mNodes)
        delete node;
    mNodes.clear();
}

MoodletList::iterator MoodletList::FindMoodlet(unsigned int id)
{
    return std::find_if(mNodes.begin(), mNodes.end(), CompareMoodletID(id));
}

MoodletNode* MoodletList::GetNthMoodlet(int n) const
{
    return n >= 0 && n < Size() ? mNodes[static_cast<std::size_t>(n)] : nullptr;
}

} // namespace UI
