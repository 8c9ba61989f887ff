// A tav's wishes as positions in the wish trees: the node identifier, the
// bookmark that binds a node to a concrete target and number, what became of
// a wish that left the tav's list, and the handle of a lifetime wish. Each
// saves itself through the two-way save stream.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/town/services/NeighborhoodServices.h"

class Neighbor;
class ObjSelector;
class ReconBuffer;
class cXObject;
class WishesDatabase;

namespace Wishes
{

class Event;
class Node;
class Tree;

// The save versions at which the records grew.
inline constexpr int kVersionCountdown = 96;
inline constexpr int kVersionNumber = 104;
inline constexpr int kVersionShown = 160;
inline constexpr int kVersionSatisfied = 218;

// The largest countdown the 16-bit slot of a saved bookmark holds.
inline constexpr int kMaxSavedCountdown = 65535;

// The wishes object, whose string sets hold every wish's sentences.
inline constexpr unsigned int kWishesObjectGUID = 0x9E12BF3C;
// Variant n (from 1) of the event's string set; the fixed texts of a missing
// object or variant, and the empty text for an event without a set.
BString2 GetEventText(const Event* event, int variant);

// Expands the codes 65001 to 65017 into the amounts they stand for; false,
// leaving the value, for any other.
bool HandleSpecialValues(int& value);

class NodeIdentifier
{
public:
    unsigned short treeId = 0;
    const Node* node = nullptr;
    short target = 0;

    // The own target when the node inherits one, else the node's default.
    short GetTarget() const;
    bool IsSameNode(const NodeIdentifier& other) const { return treeId == other.treeId && node == other.node; }
    bool IsDuplicate(const NodeIdentifier& other) const;
    bool CanBeSatisfiedBy(const NodeIdentifier& other) const;
    // Nothing before version 160. Reading resolves the node in the
    // game-wide database; a missing tree keeps the node held before.
    void DoStream(ReconBuffer* stream, int version);
};

class Bookmark
{
public:
    Bookmark() = default;
    Bookmark(unsigned short treeId, short target, unsigned short number, int countdown, const Node* node, bool shown,
             GameTime start);

    void Clear();
    bool IsAssigned() const { return mIdentifier.node != nullptr; }
    const NodeIdentifier& GetIdentifier() const { return mIdentifier; }
    const Node* GetNode() const { return mIdentifier.node; }
    unsigned short GetTreeId() const { return mIdentifier.treeId; }
    short GetTarget() const { return mIdentifier.GetTarget(); }
    void SetTarget(short target) { mIdentifier.target = target; }
    // The own number when the node inherits one, else the node's default.
    unsigned short GetNumber() const;
    void SetNumber(unsigned short number) { mNumber = number; }
    int GetCountdown() const { return mCountdown; }
    void SetCountdown(int countdown) { mCountdown = countdown; }
    void ResetCountdown();
    // The node's event's wish type; 0 without one.
    unsigned int GetType() const;
    bool IsConditionType() const;
    bool IsHidden() const;
    short GetNumBranches() const;
    bool IsShown() const { return mShown; }
    void SetShown(bool shown) { mShown = shown; }
    GameTime GetStartTime() const { return mStartTime; }
    void SetStartTime(GameTime time) { mStartTime = time; }
    bool IsSatisfied() const { return mSatisfied; }
    void SetSatisfied(bool satisfied) { mSatisfied = satisfied; }

    // The tav or object the target names, by the event's target type; the
    // other output stays as it was.
    void ExtractParameters(Neighbor*& tav, cXObject*& object, int) const;
    // Whether the notification is this wish's event; `score` is 1 for a
    // fulfilment and less for a near miss.
    bool SatisfiedBy(const Notification& notification, float& score) const;
    void ApplyReward(Neighbor* tav, float factor) const;
    // The bookmark of the k-th child of this node; cleared when there is no
    // such child.
    Bookmark GetNextBookmarkAlongBranch(short k) const;
    bool DoesReferenceNeighbor(short tavId) const;
    // The condition of the wish type holds for the tav; tests that find
    // someone or something write it into the target (WishConditions.cpp).
    bool IsConditionSatisfied(const Neighbor* tav);
    // The long-term relationship (short-term context) with other, or with
    // someone found, whose id goes into the target.
    bool HasLTRWithTav(const Neighbor* tav, const Neighbor* other, int state);
    bool HasSTCWithTav(const Neighbor* tav, const Neighbor* other, int state);
    bool IsDuplicateNode(const Bookmark& other) const { return mIdentifier.IsDuplicate(other.mIdentifier); }
    void DoStream(ReconBuffer* stream, int version);

    // Texts and icons (WishTexts.cpp). The variant of the event's string
    // set that fits the target and number.
    int GetStringIndexToUse(const Event* event, bool shortText) const;
    // The wish's sentence with its tokens replaced, and for the full text
    // its reward; also left in out.
    const BString2& GetText(BString2& out, const Neighbor* tav, bool shortText) const;
    const BString2& GetShortText(BString2& out, const Neighbor* tav) const { return GetText(out, tav, true); }
    // GetText over a raw sentence of the event.
    const BString2& ComposeText(const unsigned short* raw, BString2& out, const Neighbor* tav, bool shortText) const;
    // With the cursor on a `$`: appends the replacement and moves the
    // cursor past the token; false, the cursor unmoved, for an unknown one.
    bool TranslateToken(const unsigned short*& cursor, BString2& out, const Neighbor* tav, const Event* event) const;
    unsigned int GetShader() const;
    unsigned int GetBaseShader() const;
    ObjSelector* GetSelectorForAlternateShader() const;

private:
    NodeIdentifier mIdentifier;
    unsigned short mNumber = 0;
    int mCountdown = 0;
    bool mShown = false;
    GameTime mStartTime;
    bool mSatisfied = false;
};

// A handle of a lifetime-wish record, or none.
class LifetimeWish
{
public:
    LifetimeWish() = default;
    explicit LifetimeWish(const Event* wish) : mWish(wish) {}
    const Event* Get() const { return mWish; }
    unsigned short GetEventId() const;
    unsigned short GetScore() const;
    // "UNDEFINED" answers as "WF_INVALID"; 0 for none.
    unsigned int GetShader() const;
    // From the wishes object's string sets (WishTexts.cpp).
    BString2 GetName() const;
    BString2 GetDescription(bool first) const;
    void DoStream(ReconBuffer* stream, int version);

private:
    const Event* mWish = nullptr;
};

} // namespace Wishes

class InactiveWish
{
public:
    enum State : int
    {
        kAvailable = 0,
        kDismissed = 1,
        kFulfilled = 2,
    };

    Wishes::NodeIdentifier identifier;
    GameTime time;
    unsigned short dismissCount = 0;
    int wishType = 0;
    int state = kAvailable;

    void SetIdentifier(const Wishes::NodeIdentifier& id) { identifier = id; }
    // Nothing before version 160.
    void DoStream(ReconBuffer* stream, int version);
};

// Search predicates over inactive wishes.
struct CompareInactiveWish
{
    const Wishes::NodeIdentifier* identifier;
    bool operator()(const InactiveWish& wish) const { return wish.identifier.IsDuplicate(*identifier); }
};
struct CompareInactiveWishByTreeAndNode
{
    const Wishes::NodeIdentifier* identifier;
    bool operator()(const InactiveWish& wish) const { return wish.identifier.IsSameNode(*identifier); }
};
