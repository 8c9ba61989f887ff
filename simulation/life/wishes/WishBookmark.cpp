/*
 * Tracks a person's place in the wish trees and judges how an event bears on the wish there. A
 * NodeIdentifier pairs a node with a target, and a Bookmark adds a number, a countdown and its
 * shown state; what a node does not inherit comes from its defaults. GetNextBookmarkAlongBranch
 * then builds the bookmark of a child wish. Nodes are saved as ids and looked up again on reading,
 * so the wish database must be loaded before bookmarks are read.
 */
#include "simulation/life/wishes/WishBookmark.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>

namespace Wishes
{

namespace
{

// The node of a saved node id in the tree of a saved tree id; null for -1, a
// missing tree or an id outside the tree. `treeFound` says whether the tree
// exists.
const Node* ResolveNode(unsigned short treeId, short nodeId, bool& treeFound)
{
    const WishesDatabase* database = GetWishes();
    const Tree* tree = database ? database->GetTree(treeId) : nullptr;
    treeFound = tree != nullptr;
    return tree ? tree->GetNodeById(nodeId) : nullptr;
}

short SavedNodeId(const Node* node)
{
    return node ? static_cast<short>(node->GetNodeId()) : -1;
}

void StreamTime(ReconBuffer* stream, GameTime& time)
{
    int seconds = time.GetSeconds();
    stream->Recon32(&seconds);
    if (stream->IsReading())
        time.SetSeconds(seconds);
}

} // namespace

// Wish numbers are 16-bit and cannot hold such sums, so 65001 to 65017 stand for the amounts in
// the table: 65001 becomes 100000 and 65017 becomes 90000. Other values stay unchanged and give
// false.
bool HandleSpecialValues(int& value)
{
    static constexpr int kAmounts[] = {100000, 150000, 190000, 200000, 250000, 290000,  300000, 350000, 400000,
                                       450000, 500000, 750000, 900000, 950000, 1000000, 75000,  90000};
    if (value < 65001 || value > 65017)
        return false;
    value = kAmounts[value - 65001];
    return true;
}

// A node that does not inherit its target ignores the stored one and uses its default. Without a
// node the stored target is returned as it stands.
short NodeIdentifier::GetTarget() const
{
    if (!node)
        return target;
    return node->InheritsTarget() ? target : node->GetDefaultTarget();
}

// Targets matter just when the node inherits them: two identifiers on a node with its own default
// are duplicates whatever they store.
bool NodeIdentifier::IsDuplicate(const NodeIdentifier& other) const
{
    if (node != other.node)
        return false;
    return !node || !node->InheritsTarget() || target == other.target;
}

// Compares events, not nodes, so nodes of different trees can match. The test is one-way: an own
// target of 0 accepts 12, but an own target of 12 does not accept 0.
bool NodeIdentifier::CanBeSatisfiedBy(const NodeIdentifier& other) const
{
    if (!node || !other.node || node->GetEventID() != other.node->GetEventID())
        return false;
    const short own = GetTarget();
    return own == 0 || own == other.GetTarget();
}

void NodeIdentifier::DoStream(ReconBuffer* stream, int version)
{
    if (version < kVersionShown)
        return;
    short tree = static_cast<short>(treeId);
    short nodeId = SavedNodeId(node);
    stream->Recon16(&tree);
    stream->Recon16(&target);
    stream->Recon16(&nodeId);
    if (!stream->IsReading())
        return;
    treeId = static_cast<unsigned short>(tree);
    bool treeFound = false;
    const Node* found = ResolveNode(treeId, nodeId, treeFound);
    if (treeFound)
        node = found;
}

// Keeps a target or number only where the node inherits it and stores 0 otherwise; the getters
// then take the node's default.
Bookmark::Bookmark(unsigned short treeId, short target, unsigned short number, int countdown, const Node* node,
                   bool shown, GameTime start)
    : mCountdown(countdown), mShown(shown), mStartTime(start)
{
    mIdentifier.treeId = treeId;
    mIdentifier.node = node;
    mIdentifier.target = node && node->InheritsTarget() ? target : 0;
    mNumber = node && node->InheritsNumber() ? number : 0;
}

void Bookmark::Clear()
{
    *this = Bookmark();
}

unsigned short Bookmark::GetNumber() const
{
    const Node* node = mIdentifier.node;
    if (!node)
        return mNumber;
    return node->InheritsNumber() ? mNumber : node->GetDefaultNumber();
}

void Bookmark::ResetCountdown()
{
    const Node* node = mIdentifier.node;
    const Event* event = node ? node->GetEvent() : nullptr;
    if (!event || event->GetNumberType() != kNumberCountdown)
    {
        mCountdown = 0;
        return;
    }
    // The number may be a code for a larger amount and has to be translated first: 65003 starts
    // the countdown at 190000.
    int value = GetNumber();
    HandleSpecialValues(value);
    mCountdown = value;
}

unsigned int Bookmark::GetType() const
{
    const Event* event = mIdentifier.node ? mIdentifier.node->GetEvent() : nullptr;
    return event ? event->GetWishType() : 0;
}

bool Bookmark::IsConditionType() const
{
    return IsCondition(GetType());
}

bool Bookmark::IsHidden() const
{
    return mIdentifier.node && mIdentifier.node->IsHidden();
}

short Bookmark::GetNumBranches() const
{
    return mIdentifier.node ? mIdentifier.node->GetNumBranches() : 0;
}

// Writes at most one of the two outputs, and neither when there is no event or the target is of
// another type, so the caller must set both beforehand.
void Bookmark::ExtractParameters(Neighbor*& tav, cXObject*& object, int) const
{
    const Event* event = mIdentifier.node ? mIdentifier.node->GetEvent() : nullptr;
    if (!event)
        return;
    if (event->GetTargetType() == kTargetTav)
    {
        const Neighborhood* town = GetNeighborhood();
        tav = town ? town->FindNeighborByID(GetTarget()) : nullptr;
    }
    else if (event->GetTargetType() == kTargetObject)
        object = cXObject::GetObjectFromID(GetTarget());
}

bool Bookmark::SatisfiedBy(const Notification& notification, float& score) const
{
    score = 0.0f;
    const Node* node = mIdentifier.node;
    if (!node || notification.id != node->GetEventID())
        return false;
    score = 1.0f;
    int param = notification.param;
    // For these events the parameter is translated before the target test: career 4 matches a wish
    // whose target is 18.
    if (notification.id == 50318 || notification.id == 63116 || notification.id == 22087)
    {
        // The career events name careers by their own numbers; wishes use
        // other ids for the same careers.
        switch (param)
        {
        case 4:
            param = 18;
            break;
        case 5:
            param = 19;
            break;
        case 6:
            param = 27;
            break;
        case 7:
            param = 20;
            break;
        case 8:
            param = 21;
            break;
        case 9:
            param = 28;
            break;
        default:
            break;
        }
    }
    const short target = GetTarget();
    if (target != 0 && target != param)
    {
        score -= 1.0f / 3.0f;
        return false;
    }
    int v = GetNumber();
    HandleSpecialValues(v);
    const Event* event = node->GetEvent();
    // A countdown wish is measured against the bookmark's current countdown in place of its
    // number.
    if (event && event->GetNumberType() == kNumberCountdown)
        v = mCountdown;
    // 0 asks for no amount, so the match stands without a comparison; a countdown that has reached
    // 0 ends here too.
    if (v == 0)
        return true;
    const int n = notification.value;
    bool pass = false;
    switch (node->GetCompareMode())
    {
    case 0:
        pass = true;
        break;
    case 1:
        pass = n < v;
        break;
    case 2:
        pass = n <= v;
        break;
    case 3:
        pass = n == v;
        break;
    case 4:
        pass = n >= v;
        break;
    case 5:
        pass = n > v;
        break;
    default:
        pass = false;
        break;
    }
    if (!pass)
        score = 1.0f - 1.0f / 3.0f;
    return true;
}

void Bookmark::ApplyReward(Neighbor* tav, float factor) const
{
    if (!tav || !mIdentifier.node)
        return;
    // Adds to the score already there: 500 points at a factor of 0.5 raise it by 250.
    tav->SetLifetimeHappinessScore(tav->GetLifetimeHappinessScore() +
                                   static_cast<float>(mIdentifier.node->GetHappinessPoints()) * factor);
}

Bookmark Bookmark::GetNextBookmarkAlongBranch(short k) const
{
    const WishesDatabase* database = GetWishes();
    const Tree* tree = database ? database->GetTree(mIdentifier.treeId) : nullptr;
    const Node* parent = mIdentifier.node;
    const Node* child = tree ? tree->GetNthChildOfNode(parent, k) : nullptr;
    if (!child)
        return Bookmark();
    short target = 0;
    // The stored target wins. A 0 means that the parent kept none, and the parent's default is
    // passed down instead; the number below follows the same rule.
    if (child->InheritsTarget())
        target = mIdentifier.target != 0 ? mIdentifier.target : parent->GetDefaultTarget();
    unsigned short number = 0;
    if (child->InheritsNumber())
        number = mNumber != 0 ? mNumber : parent->GetDefaultNumber();
    const Event* event = child->GetEvent();
    const int countdown = event && event->GetNumberType() == kNumberCountdown ? child->GetDefaultNumber() : 0;
    return Bookmark(mIdentifier.treeId, target, number, countdown, child, false, GameTime());
}

bool Bookmark::DoesReferenceNeighbor(short tavId) const
{
    if (!IsAssigned() || GetTarget() == 0)
        return false;
    // Object targets share the same field, so the type is checked lest object 12 be taken for tav
    // 12.
    const Event* event = mIdentifier.node->GetEvent();
    return event && event->GetTargetType() == kTargetTav && GetTarget() == tavId;
}

// The order of these calls is the saved format, and the version tests decide which fields a record
// holds. The node id comes after the number and countdown, so this layout is not the one
// NodeIdentifier streams.
void Bookmark::DoStream(ReconBuffer* stream, int version)
{
    short tree = static_cast<short>(mIdentifier.treeId);
    stream->Recon16(&tree);
    stream->Recon16(&mIdentifier.target);
    if (version >= kVersionNumber)
        stream->Recon16(&mNumber);
    if (version >= kVersionCountdown)
    {
        // Larger countdowns are kept at the slot's largest value rather
        // than cut to their low bits (100,000 would come back as 34,464).
        unsigned short slot = static_cast<unsigned short>(std::clamp(mCountdown, 0, kMaxSavedCountdown));
        stream->Recon16(&slot);
        if (stream->IsReading())
            mCountdown = slot;
    }
    else if (stream->IsReading())
        mCountdown = 0;
    short nodeId = SavedNodeId(mIdentifier.node);
    stream->Recon16(&nodeId);
    if (version >= kVersionShown)
    {
        stream->ReconBool(&mShown);
        StreamTime(stream, mStartTime);
    }
    if (version >= kVersionSatisfied)
        stream->ReconBool(&mSatisfied);
    if (!stream->IsReading())
        return;
    mIdentifier.treeId = static_cast<unsigned short>(tree);
    bool treeFound = false;
    mIdentifier.node = ResolveNode(mIdentifier.treeId, nodeId, treeFound);
    // A wish whose tree or node is not found is emptied whole, so no number or countdown is left
    // without its node.
    if (!mIdentifier.node)
        Clear();
}

unsigned short LifetimeWish::GetEventId() const
{
    return mWish ? mWish->GetEventId() : 0;
}

unsigned short LifetimeWish::GetScore() const
{
    return mWish ? mWish->GetScore() : 0;
}

unsigned int LifetimeWish::GetShader() const
{
    if (!mWish)
        return 0;
    const unsigned int icon = mWish->GetIconShaderId();
    // A wish with the undefined icon gets the shader for invalid ones, while having no wish at all
    // gives 0.
    return icon == EResourceManager::CalcId("UNDEFINED", true) ? EResourceManager::CalcId("WF_INVALID", true) : icon;
}

void LifetimeWish::DoStream(ReconBuffer* stream, int)
{
    int present = mWish ? 1 : 0;
    stream->Recon32(&present);
    if (present == 0)
        return;
    short id = static_cast<short>(GetEventId());
    stream->Recon16(&id);
    if (!stream->IsReading())
        return;
    const WishesDatabase* database = GetWishes();
    mWish = database ? database->GetLifetimeWish(static_cast<unsigned short>(id)) : nullptr;
}

} // namespace Wishes

// Uses the same version test as the identifier's own DoStream, so both parts are in a record or
// both absent; an older record leaves the fields as they were.
void InactiveWish::DoStream(ReconBuffer* stream, int version)
{
    if (version < Wishes::kVersionShown)
        return;
    identifier.DoStream(stream, version);
    int seconds = time.GetSeconds();
    stream->Recon32(&seconds);
    if (stream->IsReading())
        time.SetSeconds(seconds);
    stream->Recon16(&dismissCount);
    stream->Recon32(&wishType);
    stream->Recon32(&state);
}
