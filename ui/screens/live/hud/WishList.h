// What the heads-up display shows of the selected Tav's wishes: the pending
// wishes, whose bubble walks through them one at a time, and the current
// ones. A list keeps a current position that survives the removal of other
// wishes.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/life/wishes/WishBookmark.h"

#include <deque>

namespace UI
{

class WishNode
{
public:
    WishNode(const Wishes::NodeIdentifier& identifier, unsigned int icon, unsigned int points, const BString2& text);

    const Wishes::NodeIdentifier& GetIdentifier() const { return mIdentifier; }
    unsigned int GetIcon() const { return mIcon; }
    unsigned int GetPoints() const { return mPoints; }
    BString2 GetWishName() const { return mText; }
    void MarkToDelete(unsigned int status)
    {
        mMarkedToDelete = true;
        mDeleteStatus = status;
    }
    bool IsMarkedToDelete() const { return mMarkedToDelete; }
    unsigned int GetDeleteStatus() const { return mDeleteStatus; }

private:
    Wishes::NodeIdentifier mIdentifier;
    unsigned int mIcon;
    unsigned int mPoints;
    BString2 mText;
    bool mMarkedToDelete = false;
    unsigned int mDeleteStatus = 0;
};

class CompareWishID
{
public:
    explicit CompareWishID(const Wishes::NodeIdentifier& identifier) : mIdentifier(identifier) {}
    bool operator()(const WishNode* node) const { return node && node->GetIdentifier().IsSameNode(mIdentifier); }

private:
    Wishes::NodeIdentifier mIdentifier;
};

// Owns its nodes; Remove hands one back without deleting it. A node handed
// to an Add belongs to the list only when the Add answers true.
class WishList
{
public:
    using Nodes = std::deque<WishNode*>;
    using iterator = Nodes::iterator;

    WishList() : mCurrent(mNodes.end()) {}
    ~WishList();
    WishList(const WishList&) = delete;
    WishList& operator=(const WishList&) = delete;

    bool Add2Front(WishNode* node);
    bool Add2Back(WishNode* node);
    bool MarkToDelete(const Wishes::NodeIdentifier& identifier, unsigned int status);
    bool Delete(const Wishes::NodeIdentifier& identifier);
    bool Delete(iterator position);
    void DeleteAt(int n);
    bool Remove(iterator position);
    bool RemoveCurrent() { return Remove(mCurrent); }

    WishNode* GetCurrent() const;
    void Next();
    void SetCurrentIteratorTo(iterator position);
    void ResetCurrentIterator() { mCurrent = mNodes.begin(); }
    void SetCurrentIteratorInvalid() { mCurrent = mNodes.end(); }
    bool IsCurrentIteratorValid() const { return mCurrent != mNodes.end(); }
    iterator GetCurrentIterator() const { return mCurrent; }

    iterator FindWish(const Wishes::NodeIdentifier& identifier);
    bool IsWishExist(const Wishes::NodeIdentifier& identifier) { return FindWish(identifier) != End(); }
    WishNode* GetNthWish(int n) const;
    WishNode* GetWishFromIndex(int n) const;
    int Size() const { return static_cast<int>(mNodes.size()); }
    bool Empty() const { return mNodes.empty(); }
    void Clear();
    iterator Begin() { return mNodes.begin(); }
    iterator End() { return mNodes.end(); }

private:
    // Every insertion and erasure of a deque moves its iterators: each of
    // them sets the position anew.
    Nodes mNodes;
    iterator mCurrent;
};

} // namespace UI
