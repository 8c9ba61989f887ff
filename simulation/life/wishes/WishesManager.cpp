/*
 * Keeps one tav's wishes: it walks the wish trees for open nodes, draws offers into slots, records
 * promises, rewards fulfilled wishes and streams the whole state. A drawn candidate is copied into
 * mSlots, and a promise is an index into mSlots held in mPromised, so a slot and its promise must
 * be cleared together. Nodes waiting for time, a condition or a hidden event stand in mTimers,
 * mConditions and mHidden. mInactive remembers fulfilled and dismissed wishes, and the walk reads
 * it to decide which nodes to pass. Update drives the timed work, and Notify handles the game's
 * events.
 */
#include "simulation/life/wishes/WishesManager.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/life/wishes/WishConditions.h"
#include "simulation/life/wishes/WishWeights.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"

#include <algorithm>

namespace Simulation
{

WishesDisplay::~WishesDisplay() = default;

namespace
{

// Shared by all the managers and not owned here. It may be null, so each use needs its own test or
// a true result from IsShownTo.
WishesDisplay* gDisplay = nullptr;

// Game seconds since the last offer before UpdatePendingBookmark offers again: one hour, or four
// while a promise stands.
constexpr int kOfferPause = 3600;
// The fewest bytes a bookmark and an inactive wish take in a record.
constexpr int kBookmarkBytes = 15;
constexpr int kInactiveWishBytes = 20;
constexpr int kOfferPauseWithPromise = 14400;
// Tutorials wait this long after the first update.
constexpr int kTutorialDelay = 600;
constexpr unsigned short kChessEvent = 45825;
constexpr unsigned short kChessMasterEvent = 60950;
constexpr int kChessSkill = 7;
constexpr int kTopSkill = 10;
constexpr unsigned short kAloneWish = 21864;

struct AcceptTutorial
{
    unsigned short eventId;
    int tutorial;
    const char* key;
};
// Several events share a tutorial number. ShowDelayedTutorials marks the number as played, so the
// first accepted wish of a group can use it up for the others.
constexpr AcceptTutorial kAcceptTutorials[] = {
    {3944, 8, "Tutorial_WishFirstPendingBuyObject"},      {6740, 8, "Tutorial_WishFirstPendingBuyObject"},
    {17910, 8, "Tutorial_WishFirstPendingBuyObject"},     {44297, 8, "Tutorial_WishFirstPendingBuyObject"},
    {52266, 8, "Tutorial_WishFirstPendingBuyObject"},     {41770, 9, "Tutorial_WishFirstPendingBuyGrocery"},
    {8842, 10, "Tutorial_WishFirstPendingBuyBookstore"},  {27703, 10, "Tutorial_WishFirstPendingBuyBookstore"},
    {36347, 10, "Tutorial_WishFirstPendingBuyBookstore"}, {43570, 11, "Tutorial_WishFirstPendingJoinCareer"},
    {50318, 11, "Tutorial_WishFirstPendingJoinCareer"},   {11235, 12, "Tutorial_WishFirstPendingLearnSkill"},
    {23847, 12, "Tutorial_WishFirstPendingLearnSkill"},
};

template <typename Predicate>
bool AnyOf(const std::vector<Wishes::Bookmark>& list, Predicate p)
{
    return std::any_of(list.begin(), list.end(), p);
}

bool HoldsDuplicate(const std::vector<Wishes::Bookmark>& list, const Wishes::Bookmark& b)
{
    return AnyOf(list, [&](const Wishes::Bookmark& other) { return other.IsDuplicateNode(b); });
}

int WishTypeOf(const Wishes::Bookmark& b)
{
    return static_cast<int>(b.GetType());
}

} // namespace

WishesDisplay* GetWishesDisplay()
{
    return gDisplay;
}

void SetWishesDisplay(WishesDisplay* display)
{
    gDisplay = display;
}

WishesManager::WishesManager(Neighbor* owner) : NeighborManager(kWishes), mpTav(owner)
{
    Init();
    // Init sets mpTav to null, so the owner has to be set again after it.
    mpTav = owner;
}

int WishesManager::Now()
{
    return GameTime::Now().GetSeconds();
}

void WishesManager::Init()
{
    ResetAllWishes();
    mInactive.clear();
    mNeedsUpdate = false;
    // Update deals with mReloadDisplay and this flag in separate calls before it starts its
    // regular work.
    mFirstUpdatePending = true;
    mLoadedFromSave = false;
    mPruneRequested = false;
    mReloadDisplay = true;
    mpTav = nullptr;
    mLastOfferTime = Now();
    mFirstUpdateTime = Now();
}

// Empties what is offered, promised or waiting. mInactive and mLife are left alone, so the history
// of wishes and the lifetime wish outlast this call; Init clears mInactive itself.
void WishesManager::ResetAllWishes()
{
    for (Wishes::Bookmark& slot : mSlots)
        slot.Clear();
    std::fill(std::begin(mPromised), std::end(mPromised), -1);
    mCandidates.clear();
    mHidden.clear();
    mTimers.clear();
    mConditions.clear();
}

// Queries ---------------------------------------------------------------------

int WishesManager::FindActiveSlotIndex(int slot) const
{
    // Gives the place in mPromised, not the slot. The test for slot >= 0 is needed because hidden
    // wishes are checked with slot -1, which would otherwise match the -1 of a free promise.
    for (int i = 0; i < kPromiseCount; ++i)
        if (mPromised[i] == slot && slot >= 0)
            return i;
    return -1;
}

const Wishes::Bookmark* WishesManager::GetPendingWishFromId(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? &mSlots[slot] : nullptr;
}

const Wishes::Bookmark* WishesManager::GetSelectedActiveBookmark(const Wishes::NodeIdentifier& id) const
{
    const int slot = FindSlot(id);
    return slot >= 0 && FindActiveSlotIndex(slot) >= 0 ? &mSlots[slot] : nullptr;
}

// Finds offered and promised wishes alike; callers that need one kind also ask
// FindActiveSlotIndex.
int WishesManager::FindSlot(const Wishes::NodeIdentifier& id) const
{
    for (int s = 0; s < kSlotCount; ++s)
        if (mSlots[s].IsAssigned() && mSlots[s].GetIdentifier().IsSameNode(id))
            return s;
    return -1;
}

int WishesManager::CountOffered() const
{
    int n = 0;
    // An offer is an assigned slot that no promise points to.
    for (int s = 0; s < kSlotCount; ++s)
        n += mSlots[s].IsAssigned() && FindActiveSlotIndex(s) < 0;
    return n;
}

int WishesManager::CountPromised() const
{
    return static_cast<int>(std::count_if(std::begin(mPromised), std::end(mPromised), [](int s) { return s >= 0; }));
}

int WishesManager::GetCompletedWishesCount() const
{
    int n = 0;
    for (const InactiveWish& w : mInactive)
    {
        const Wishes::Node* node = w.identifier.node;
        // Hidden wishes and timers are recorded as fulfilled too, but are left out here.
        // Repeatable wishes leave the list after their delay, so this count can go down.
        n += w.state == InactiveWish::kFulfilled && node && !node->IsHidden() && !node->IsTimerNode();
    }
    return n;
}

bool WishesManager::SlotHoldsEvent(unsigned short eventId) const
{
    for (const Wishes::Bookmark& slot : mSlots)
        if (slot.IsAssigned() && slot.GetNode()->GetEventID() == eventId)
            return true;
    return false;
}

int WishesManager::FreeSlot() const
{
    for (int s = 0; s < kSlotCount; ++s)
        if (!mSlots[s].IsAssigned())
            return s;
    return -1;
}

bool WishesManager::IsShownTo() const
{
    // A true result also tells the caller that gDisplay is not null.
    return gDisplay && mpTav && GetNeighborServices().IsSelectedPerson(mpTav);
}

// The tree walk -----------------------------------------------------------------

void WishesManager::AddOpenNodesToCandidateBookmarks()
{
    const WishesDatabase* database = GetWishes();
    if (!database || !mpTav)
        return;
    for (int i = 0; i < database->GetNumTrees(); ++i)
    {
        const Wishes::Tree* tree = database->GetTreeByIndex(i);
        // The walk starts at each root and may fill the waiting lists as well as the candidates.
        if (tree && tree->GetRoot())
            AddBookmarkIfAvailable(Wishes::Bookmark(tree->GetTreeId(), 0, 0, 0, tree->GetRoot(), false, GameTime()), 0);
    }
}

// A path longer than its tree has nodes runs in a circle, which a damaged
// resource's child indexes can make: the walk stops there.
bool WishesManager::AddBookmarkIfAvailable(const Wishes::Bookmark& found, int depth)
{
    const WishesDatabase* database = GetWishes();
    const Wishes::Tree* tree = database ? database->GetTree(found.GetTreeId()) : nullptr;
    // Depth grows by one with each branch taken, so in a tree of 4 nodes the walk goes as far as
    // depth 4 and stops at 5.
    if (!found.IsAssigned() || !tree || depth > tree->GetNodeCount())
        return false;
    // A copy, because ShouldProgressOnNode may write a target into it and the branches are then
    // made from that.
    Wishes::Bookmark b = found;
    bool completable = true;
    if (ShouldProgressOnNode(b, completable))
    {
        for (short k = 0; k < b.GetNumBranches(); ++k)
            AddBookmarkIfAvailable(b.GetNextBookmarkAlongBranch(k), depth + 1);
        // False speaks of this node alone; its branches may well have been added.
        return false;
    }
    // Keeps a wish from becoming a candidate while another wish for the same event stands in a
    // slot.
    if (completable && !SlotHoldsEvent(b.GetNode()->GetEventID()))
        return AddBookmark(b, false);
    return false;
}

// Returns true when the walk may go past this node: its condition holds, mInactive lists it as
// fulfilled, or its goal is already met. When it returns false, completable says whether the node
// itself can be offered or made to wait.
bool WishesManager::ShouldProgressOnNode(Wishes::Bookmark& b, bool& completable) const
{
    completable = true;
    if (b.IsConditionType())
        return b.IsConditionSatisfied(mpTav);
    bool progress = false;
    const Wishes::NodeIdentifier& id = b.GetIdentifier();
    // With a target the whole identifier is compared. Without one the tree and node are enough,
    // and the target of a fulfilled entry is taken over below, so that the branches carry it on.
    const auto found = b.GetTarget() != 0
                           ? std::find_if(mInactive.begin(), mInactive.end(), CompareInactiveWish{&id})
                           : std::find_if(mInactive.begin(), mInactive.end(), CompareInactiveWishByTreeAndNode{&id});
    if (found != mInactive.end() && found->state == InactiveWish::kFulfilled)
    {
        progress = true;
        b.SetTarget(found->identifier.target);
    }
    bool alreadyMet = false;
    completable = WishCompletability::IsWishCompletable(mpTav, b, alreadyMet);
    // A wish let go waits out its days before it is offered again.
    if (found != mInactive.end() && found->state == InactiveWish::kDismissed)
        completable = false;
    // A goal met without the wish lets the walk go on, and this holds for a dismissed wish too,
    // since completable was just set to false for it.
    if (!progress && !completable)
        progress = alreadyMet;
    return progress;
}

// Sorts a bookmark into a waiting list, a slot or the candidates. The timer test comes first, so a
// timer node that is also hidden waits in mTimers.
bool WishesManager::AddBookmark(const Wishes::Bookmark& b, bool priority)
{
    const Wishes::Node* node = b.GetNode();
    if (!node)
        return false;
    std::vector<Wishes::Bookmark>* list = nullptr;
    if (node->IsTimerNode())
        list = &mTimers;
    else if (b.IsConditionType())
        list = &mConditions;
    else if (b.IsHidden())
        list = &mHidden;
    if (list)
    {
        // The walk meets waiting nodes again at each new offer. Refusing the duplicate keeps the
        // first start time; a timer would otherwise begin anew with every walk.
        if (HoldsDuplicate(*list, b))
            return false;
        Wishes::Bookmark waiting = b;
        waiting.SetShown(true);
        waiting.SetStartTime(GameTime(Now()));
        list->push_back(waiting);
        return true;
    }
    if (priority && AddPriorityBookmark(b))
        return true;
    // With priority set, a wish that merely became a candidate still gives false, so
    // AddNewPendingWishFromBookmark goes on to the next branch.
    return AddCandidateBookmark(b) && !priority;
}

bool WishesManager::AddPriorityBookmark(const Wishes::Bookmark& b)
{
    const Wishes::NodeIdentifier& id = b.GetIdentifier();
    // An entry in mInactive bars the wish whatever its state, so one that is kAvailable again can
    // come back through the ordinary draw but not by this way.
    if (std::any_of(mInactive.begin(), mInactive.end(), CompareInactiveWish{&id}))
        return false;
    bool alreadyMet = false;
    if (!WishCompletability::IsWishCompletable(mpTav, b, alreadyMet) || SlotHoldsEvent(b.GetNode()->GetEventID()))
        return false;
    const int slot = FreeSlot();
    if (slot < 0)
        return false;
    mSlots[slot] = b;
    // The wish keeps its slot and the result is true even when no icon could be shown.
    if (AddPendingWishIcon(slot))
        OnWishPending();
    return true;
}

bool WishesManager::AddCandidateBookmark(const Wishes::Bookmark& b)
{
    if (HoldsDuplicate(mCandidates, b))
        return false;
    mCandidates.push_back(b);
    mNeedsUpdate = true;
    return true;
}

// Offers ----------------------------------------------------------------------------

int WishesManager::GetRandomCandidateBookmark() const
{
    unsigned long long total = 0;
    std::vector<unsigned int> weights;
    for (const Wishes::Bookmark& c : mCandidates)
    {
        weights.push_back(WishWeights::CalculateBookmarkAd(mpTav, c));
        total += weights.back();
    }
    // Covers an empty candidate list as well as weights that are all 0, and keeps the division
    // below from having a zero divisor.
    if (total == 0)
        return -1;
    // A fresh draw for each candidate, as the wishes have always been drawn.
    float share = 0.0f;
    // Because each step draws anew, the chances differ from the weights: three equal weights give
    // shares of 1/3, 2/3 and 1, and so chances of 1/3, 4/9 and 2/9.
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        share += static_cast<float>(weights[i]) / static_cast<float>(total);
        const float r = static_cast<float>(Rand() % 10000) / 10000.0f;
        if (r < share)
            return static_cast<int>(i);
    }
    return -1;
}

bool WishesManager::AddNewPendingWish()
{
    const int slot = FreeSlot();
    if (slot < 0)
        return false;
    // The candidates are built afresh for each offer, so those left from an earlier walk, which
    // may no longer be open, are not drawn.
    mCandidates.clear();
    AddOpenNodesToCandidateBookmarks();
    const int chosen = GetRandomCandidateBookmark();
    if (chosen < 0)
        return false;
    mSlots[slot] = mCandidates[static_cast<std::size_t>(chosen)];
    mCandidates.erase(mCandidates.begin() + chosen);
    // False here does not mean an empty slot: the wish stays in it, but mLastOfferTime keeps its
    // old value.
    if (!AddPendingWishIcon(slot))
        return false;
    OnWishPending();
    mLastOfferTime = Now();
    return true;
}

bool WishesManager::AddPendingWishIcon(int slot)
{
    if (!IsShownTo() || !gDisplay->AddPendingWish(mpTav, mSlots[slot]))
        return false;
    // The time an offer may stand and its countdown both start when the icon appears, not when the
    // wish was drawn.
    mSlots[slot].SetShown(true);
    mSlots[slot].SetStartTime(GameTime(Now()));
    mSlots[slot].ResetCountdown();
    return true;
}

void WishesManager::AddNewPendingWishFromBookmark(const Wishes::Bookmark& b)
{
    for (short k = 0; k < b.GetNumBranches(); ++k)
    {
        Wishes::Bookmark child = b.GetNextBookmarkAlongBranch(k);
        if (!child.IsAssigned())
            continue;
        // Hands the parent's target down, so a chain of wishes keeps the target that the earlier
        // one was fulfilled with.
        child.SetTarget(b.GetIdentifier().target);
        if (AddBookmark(child, true))
            return;
    }
}

// Notifications ------------------------------------------------------------------------

int WishesManager::Notify(const Wishes::Notification& n)
{
    if (!mpTav || GetHouseholdServices().IsAuthorMode() || mpTav->IsGhost() || mpTav->IsBaby())
        return 0;
    if (n.id == kChessEvent)
        mLife.chessEventSeen = true;
    if (n.id == kChessMasterEvent && GetWishQueries().GetSkillLevel(mpTav, kChessSkill) == kTopSkill)
        mLife.chessMasterEventSeen = true;
    int fulfilled = 0;
    for (int s = 0; s < kSlotCount; ++s)
    {
        if (!mSlots[s].IsAssigned())
            continue;
        if (IsBookmarkSatisfiedByNotification(n, mSlots[s], s) == 3)
            ++fulfilled;
    }
    for (std::size_t i = 0; i < mHidden.size();)
    {
        if (!mHidden[i].IsAssigned() || IsBookmarkSatisfiedByNotification(n, mHidden[i], -1) == 3)
        {
            // Read before the erase, since the index then names the next entry. An unassigned
            // entry is dropped without being counted.
            fulfilled += mHidden[i].IsAssigned();
            mHidden.erase(mHidden.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Set even when nothing was fulfilled, as an event can make other wishes impossible. The next
    // regular Update does the pruning.
    mPruneRequested = true;
    // One new offer is tried, however many wishes were fulfilled at once.
    if (fulfilled > 0)
        AddNewPendingWish();
    return fulfilled;
}

// Returns 3 for a hidden or promised wish that is now fulfilled and recorded, 2 for a wish that
// was met while merely on offer and so earns no reward, and 0 when it is not met.
int WishesManager::IsBookmarkSatisfiedByNotification(const Wishes::Notification& n, Wishes::Bookmark& b, int slot)
{
    float score = 0.0f;
    if (!b.SatisfiedBy(n, score))
        return 0;
    const Wishes::Event* event = b.GetNode()->GetEvent();
    if (event && event->GetNumberType() == Wishes::kNumberCountdown)
    {
        // A countdown of 500 with events worth 200 goes to 300, 100 and then -100, so the third
        // event is the one that gets through.
        b.SetCountdown(b.GetCountdown() - n.value);
        if (b.GetCountdown() > 0)
            return 0;
    }
    if (score != 1.0f)
        return 0;
    if (WishesDatabase* database = GetWishes())
        database->SetWishSatisfied();
    // Set before the identifier goes into mInactive, so the entry remembers the target and
    // ShouldProgressOnNode can pass it to the branches.
    b.SetTarget(n.param);
    if (b.IsHidden())
    {
        AddInactive(b.GetIdentifier(), 1, WishTypeOf(b), InactiveWish::kFulfilled);
        return 3;
    }
    const int promise = FindActiveSlotIndex(slot);
    if (promise < 0)
        return 2;
    // b is the slot itself, which ClearSlot empties, so the reward has to be paid from a copy.
    const Wishes::Bookmark fulfilled = b;
    if (gDisplay)
        gDisplay->RemoveCurrentWish(mpTav, fulfilled.GetIdentifier(), WishesDisplay::kFulfilled);
    AddInactive(fulfilled.GetIdentifier(), 1, WishTypeOf(fulfilled), InactiveWish::kFulfilled);
    ClearSlot(slot);
    fulfilled.ApplyReward(mpTav, score);
    if (IsShownTo())
        gDisplay->OnWishCompletion(mpTav);
    return 3;
}

void WishesManager::AddInactive(const Wishes::NodeIdentifier& id, unsigned short dismissals, int wishType, int state)
{
    InactiveWish wish;
    wish.identifier = id;
    wish.time = GameTime(Now());
    wish.dismissCount = dismissals;
    wish.wishType = wishType;
    wish.state = state;
    mInactive.push_back(wish);
}

// Frees the slot together with its promise. A promise left behind would point at an empty slot,
// and later at whatever wish is offered there next.
void WishesManager::ClearSlot(int slot)
{
    mSlots[slot].Clear();
    for (int& promised : mPromised)
        if (promised == slot)
            promised = -1;
}

// The player ------------------------------------------------------------------------------

bool WishesManager::Add2ActiveBookmark(const Wishes::NodeIdentifier& id)
{
    const int slot = FindSlot(id);
    // A wish that is not in a slot, or is already promised, is refused; so is one that finds no
    // free promise below.
    if (slot < 0 || FindActiveSlotIndex(slot) >= 0)
        return false;
    int* free = std::find(std::begin(mPromised), std::end(mPromised), -1);
    if (free == std::end(mPromised))
        return false;
    *free = slot;
    if (gDisplay && !gDisplay->IsTutorialPlayed(kTutorialFirstAccept))
        gDisplay->ShowTutorial(kTutorialFirstAccept, "Tutorial_WishFirstAccept");
    if (gDisplay)
        gDisplay->SetTutorialPlayed(kTutorialFirstAccept);
    const unsigned short eventId = mSlots[slot].GetNode()->GetEventID();
    if (eventId == kAloneWish)
    {
        // Both are set anew at the promise, so time before it does not count.
        mLife.aloneHourMark = Now();
        mLife.aloneHours = 0;
    }
    OnWishAccepted(eventId);
    return true;
}

void WishesManager::OnWishAccepted(unsigned short eventId)
{
    for (const AcceptTutorial& t : kAcceptTutorials)
        if (t.eventId == eventId)
            ShowDelayedTutorials(t.tutorial, t.key);
}

void WishesManager::OnWishPending()
{
    if (gDisplay && gDisplay->IsTutorialPlayed(kTutorialWishesIntro) &&
        !gDisplay->IsTutorialPlayed(kTutorialFirstPending))
        ShowDelayedTutorials(kTutorialFirstPending, "Tutorial_WishFirstPending");
}

// Played or not, a tutorial is shown once, and only after the tav's wishes
// have had ten minutes of their own.
void WishesManager::ShowDelayedTutorials(int tutorial, const char* key)
{
    // Within the first 600 seconds nothing is marked as played, so a later event can still bring
    // the tutorial up.
    if (!gDisplay || gDisplay->IsTutorialPlayed(tutorial) || Now() - mFirstUpdateTime < kTutorialDelay)
        return;
    if (gDisplay->MayShowWindows())
        gDisplay->ShowTutorial(tutorial, key);
    // Marked even when windows may not be shown, so a tutorial held back for that reason does not
    // appear later.
    gDisplay->SetTutorialPlayed(tutorial);
}

bool WishesManager::DeleteFromActiveBookmark(const Wishes::NodeIdentifier& id)
{
    for (int i = 0; i < kPromiseCount; ++i)
    {
        const int slot = mPromised[i];
        if (slot < 0 || !mSlots[slot].GetIdentifier().IsDuplicate(id))
            continue;
        // Earlier dismissals add up: an old entry with 2 makes the new one 3, which then waits
        // three days. The old entry is erased so that the new one takes its place.
        unsigned short dismissals = 1;
        const auto before = std::find_if(mInactive.begin(), mInactive.end(), CompareInactiveWish{&id});
        if (before != mInactive.end())
        {
            dismissals = static_cast<unsigned short>(dismissals + before->dismissCount);
            mInactive.erase(before);
        }
        // Has to come before ClearSlot, which wipes the slot whose type is read here.
        AddInactive(id, dismissals, WishTypeOf(mSlots[slot]), InactiveWish::kDismissed);
        ClearSlot(slot);
        return true;
    }
    return false;
}

void WishesManager::CleanUpWishesReferencingNeighbor(short tavId)
{
    for (int s = 0; s < kSlotCount; ++s)
    {
        if (!mSlots[s].DoesReferenceNeighbor(tavId))
            continue;
        // The display is told before ClearSlot, while the slot still has its identifier and its
        // promise.
        if (FindActiveSlotIndex(s) >= 0 && gDisplay)
            gDisplay->RemoveCurrentWish(mpTav, mSlots[s].GetIdentifier(), WishesDisplay::kPruned);
        ClearSlot(s);
    }
    for (std::vector<Wishes::Bookmark>* list : {&mCandidates, &mHidden, &mTimers, &mConditions})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const Wishes::Bookmark& b) { return b.DoesReferenceNeighbor(tavId); }),
                    list->end());
    mInactive.erase(std::remove_if(mInactive.begin(), mInactive.end(),
                                   [&](const InactiveWish& w) {
                                       // An inactive entry holds an identifier but no bookmark, so
                                       // one is made just to ask it about the neighbor.
                                       const Wishes::NodeIdentifier& id = w.identifier;
                                       return Wishes::Bookmark(id.treeId, id.target, 0, 0, id.node, false, GameTime())
                                           .DoesReferenceNeighbor(tavId);
                                   }),
                    mInactive.end());
    mPruneRequested = true;
}

// Updates ------------------------------------------------------------------------------------

void WishesManager::Update()
{
    if (!mpTav || mpTav->IsBaby() || mpTav->IsGhost())
        return;
    // The first update after Init goes to the display and the second to FirstUpdate, so the
    // regular work below starts with the third.
    if (mReloadDisplay)
    {
        ReloadUI();
        return;
    }
    if (mFirstUpdatePending)
    {
        FirstUpdate();
        return;
    }
    UpdatePendingBookmark();
    NotifySleepRelatedWishes();
    NotifyAvoidTavWishes();
    NotifyLotRelatedWishes();
    NotifyWorkRelatedWishes();
    UpdateTimerBookmarks();
    UpdateConditionBookmarks();
    UpdateInactiveBookmark();
    CheckLifetimeWishCompletion();
    ResetLtwChessLegendEvent();
    // Comes last, so requests made during the steps above are served in this same update.
    if (mPruneRequested)
    {
        RemoveUncompletableWishes();
        mPruneRequested = false;
    }
}

void WishesManager::FirstUpdate()
{
    if (!IsLifetimeWishChosen() && mpTav->IsYoungAdultOrAbove())
    {
        SetRandomLifetimeWish();
        if (IsLifetimeWishChosen() && IsShownTo())
            gDisplay->OnLifetimeWishChanged(mpTav);
    }
    // A tav read from a record shows the wishes it was saved with; a new one gets up to three
    // offers.
    if (mLoadedFromSave)
        ShowAllWishes();
    else
        for (int i = 0; i < 3; ++i)
            AddNewPendingWish();
    mFirstUpdateTime = Now();
    mFirstUpdatePending = false;
    ResetLtwChessLegendEvent();
}

// Without a display there is nothing to rebuild, and the updates go on.
void WishesManager::ReloadUI()
{
    if (IsShownTo())
        for (int slot : mPromised)
            if (slot >= 0)
                gDisplay->AddCurrentWish(mpTav, mSlots[slot]);
    mReloadDisplay = false;
}

void WishesManager::ShowAllWishes()
{
    // AddPendingWishIcon sets the start time anew, so a saved offer that is shown gets its full
    // time again.
    for (int s = 0; s < kSlotCount; ++s)
        if (mSlots[s].IsAssigned() && FindActiveSlotIndex(s) < 0)
            AddPendingWishIcon(s);
    if (IsShownTo())
        gDisplay->ResetCurrentWishes(mpTav);
}

void WishesManager::UpdatePendingBookmark()
{
    const int now = Now();
    bool offered = false;
    for (int s = 0; s < kSlotCount; ++s)
    {
        if (!mSlots[s].IsAssigned() || FindActiveSlotIndex(s) >= 0)
            continue;
        // A wish that runs out in this pass counts as well, so new offers wait for a later update.
        offered = true;
        if (now - mSlots[s].GetStartTime().GetSeconds() < mSlots[s].GetNode()->GetTimeOut())
            continue;
        // Zero dismissals tell an offer that ran out from a promise the player gave up;
        // UpdateInactiveBookmark still makes it wait one day.
        AddInactive(mSlots[s].GetIdentifier(), 0, WishTypeOf(mSlots[s]), InactiveWish::kDismissed);
        if (gDisplay)
            gDisplay->RemovePendingWish(mpTav, mSlots[s].GetIdentifier());
        ClearSlot(s);
    }
    if (offered)
        return;
    // After an offer at 10000 the next ones come from 13600 on, or from 24400 on while a promise
    // stands.
    const int pause = CountPromised() > 0 ? kOfferPauseWithPromise : kOfferPause;
    if (now - mLastOfferTime < pause)
        return;
    const int count = 2 + Rand() % 2;
    for (int i = 0; i < count; ++i)
        AddNewPendingWish();
}

void WishesManager::UpdateTimerBookmarks()
{
    const int now = Now();
    for (std::size_t i = 0; i < mTimers.size();)
    {
        // A copy, because the entry is erased below and AddNewPendingWishFromBookmark may add to
        // mTimers, and either would spoil a reference.
        const Wishes::Bookmark timer = mTimers[i];
        if (now - timer.GetStartTime().GetSeconds() < timer.GetNode()->GetTimeOut())
        {
            ++i;
            continue;
        }
        mTimers.erase(mTimers.begin() + static_cast<std::ptrdiff_t>(i));
        // Recorded before the branches are tried, so later walks pass this timer instead of
        // starting it again.
        AddInactive(timer.GetIdentifier(), 1, WishTypeOf(timer), InactiveWish::kFulfilled);
        AddNewPendingWishFromBookmark(timer);
    }
}

void WishesManager::UpdateConditionBookmarks()
{
    for (std::size_t i = 0; i < mConditions.size();)
    {
        Wishes::Bookmark condition = mConditions[i];
        if (!condition.IsConditionSatisfied(mpTav))
        {
            ++i;
            continue;
        }
        // Nothing goes into mInactive here, unlike for timers, because ShouldProgressOnNode tests
        // a condition directly each time the walk meets it.
        mConditions.erase(mConditions.begin() + static_cast<std::ptrdiff_t>(i));
        AddNewPendingWishFromBookmark(condition);
    }
}

void WishesManager::UpdateInactiveBookmark()
{
    const int now = Now();
    for (std::size_t i = 0; i < mInactive.size();)
    {
        InactiveWish& wish = mInactive[i];
        const Wishes::Node* node = wish.identifier.node;
        const int since = now - wish.time.GetSeconds();
        // Erasing the entry lets the walk offer the wish again. A repeat delay of 0 hours leaves
        // the entry in place.
        if (wish.state == InactiveWish::kFulfilled && node && node->IsRepeatable() &&
            node->GetRepeatDelayHours() != 0 && since >= node->GetRepeatDelayHours() * GameTime::SecondsInAnHour)
        {
            mInactive.erase(mInactive.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A count of 0 or 1 waits one day and a count of 3 waits three. Past kMostDismissals the
        // wish stays dismissed.
        if (wish.state == InactiveWish::kDismissed && wish.dismissCount <= kMostDismissals &&
            since >= std::max<int>(wish.dismissCount, 1) * GameTime::SecondsInADay)
        {
            // The state changes before the new offer is drawn, because the walk refuses dismissed
            // wishes. The entry itself stays, so a later dismissal adds to its count.
            wish.state = InactiveWish::kAvailable;
            AddNewPendingWish();
        }
        ++i;
    }
}

void WishesManager::RemoveUncompletableWishes()
{
    for (int s = 0; s < kSlotCount; ++s)
    {
        bool alreadyMet = false;
        if (!mSlots[s].IsAssigned() || WishCompletability::IsWishCompletable(mpTav, mSlots[s], alreadyMet))
            continue;
        if (gDisplay)
        {
            // Asked before ClearSlot, which would remove the promise and make each wish look like
            // a mere offer.
            if (FindActiveSlotIndex(s) >= 0)
                gDisplay->RemoveCurrentWish(mpTav, mSlots[s].GetIdentifier(), WishesDisplay::kPruned);
            else
                gDisplay->RemovePendingWish(mpTav, mSlots[s].GetIdentifier());
        }
        ClearSlot(s);
    }
}

// The record ---------------------------------------------------------------------------------------

void WishesManager::StreamList(ReconBuffer* stream, int version, std::vector<Wishes::Bookmark>& list)
{
    int count = static_cast<int>(list.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        list.clear();
        // The count comes from the record, so it is checked against the fewest bytes an entry
        // takes before it sizes the list. A refused count leaves the list empty.
        if (!stream->CheckCount(count, kBookmarkBytes))
            return;
        list.resize(static_cast<std::size_t>(count));
    }
    for (Wishes::Bookmark& b : list)
        b.DoStream(stream, version);
}

// Reads and writes with the same calls, so their order is the record's format and a new field
// needs a version test of its own. Fields that an older record lacks keep the values they have.
void WishesManager::DoStream(ReconBuffer* stream, int version)
{
    if (version < kVersionRecord)
        return;
    const bool reading = stream->IsReading();
    // The slots come first because the promises of older records are looked up in them.
    for (Wishes::Bookmark& slot : mSlots)
        slot.DoStream(stream, version);
    for (int& promised : mPromised)
    {
        if (version >= kVersionPromiseIndexes)
        {
            stream->Recon32(&promised);
            continue;
        }
        // Older records keep a copy of each promised wish, found again in
        // the slots by its node.
        int present = promised >= 0 ? 1 : 0;
        stream->Recon32(&present);
        Wishes::Bookmark copy = promised >= 0 ? mSlots[promised] : Wishes::Bookmark();
        if (present != 0)
            copy.DoStream(stream, version);
        if (!reading)
            continue;
        promised = -1;
        // The first slot with the same node wins. A wish that is in no slot leaves the promise at
        // -1.
        for (int s = 0; present != 0 && s < kSlotCount && promised < 0; ++s)
            if (mSlots[s].IsAssigned() && mSlots[s].IsDuplicateNode(copy))
                promised = s;
    }
    StreamList(stream, version, mCandidates);
    StreamList(stream, version, mHidden);
    StreamList(stream, version, mTimers);
    StreamList(stream, version, mConditions);
    if (version < kVersionNoSpareWord)
    {
        // Older records hold one more word here; it is streamed and dropped to keep the fields
        // after it in step.
        int spare = 0;
        stream->Recon32(&spare);
    }
    stream->Recon32(&mLife.savedTime);
    int inactive = static_cast<int>(mInactive.size());
    stream->Recon32(&inactive);
    if (reading)
    {
        mInactive.clear();
        if (stream->CheckCount(inactive, kInactiveWishBytes))
            mInactive.resize(static_cast<std::size_t>(inactive));
    }
    for (InactiveWish& wish : mInactive)
        wish.DoStream(stream, version);
    stream->Recon32(&mLife.sleepStartTime);
    stream->ReconBool(&mLife.asleep);
    stream->ReconBool(&mLife.workDayOver);
    if (version >= kVersionLifetimeWish)
    {
        mLife.lifetimeWish.DoStream(stream, version);
        stream->ReconBool(&mLife.lifetimeWishCompleted);
    }
    if (version >= kVersionPartners)
    {
        stream->Recon32(mLife.partnerGuids, 10);
        if (version >= kVersionBabies)
            stream->Recon32(mLife.babyGuids, 3);
        else
        {
            // Records from before kVersionBabies hold these as one run of five words: three
            // babies, the raised children and the rich spouse. The local array serves reading and
            // writing, and is copied back just on reading.
            int words[5] = {mLife.babyGuids[0], mLife.babyGuids[1], mLife.babyGuids[2], mLife.raisedChildren,
                            mLife.richSpouseGuid};
            stream->Recon32(words, 5);
            if (reading)
            {
                std::copy(words, words + 3, mLife.babyGuids);
                mLife.raisedChildren = words[3];
                mLife.richSpouseGuid = words[4];
            }
        }
        if (version >= kVersionRaisedChildren)
            stream->Recon32(&mLife.raisedChildren);
    }
    if (version >= kVersionRichSpouse)
        stream->Recon32(&mLife.richSpouseGuid);
    if (version >= kVersionLotType)
        stream->Recon32(&mLife.lastLotType);
    if (version >= kVersionAlone)
    {
        stream->Recon32(&mLife.aloneSince);
        stream->Recon32(&mLife.aloneHourMark);
        stream->Recon32(&mLife.aloneHours);
    }
    if (version >= kVersionWork)
    {
        stream->ReconBool(&mLife.shouldBeAtWork);
        stream->ReconBool(&mLife.wasAtWork);
    }
    if (!reading)
        return;
    // Promises name assigned slots, each at most once.
    for (int i = 0; i < kPromiseCount; ++i)
    {
        int& promised = mPromised[i];
        // Other methods index mSlots with a promise after testing no more than that it is not
        // negative, so a bad index must not get past here. Of two promises that both read 2, the
        // second becomes -1.
        if (promised < 0 || promised >= kSlotCount || !mSlots[promised].IsAssigned() ||
            std::find(mPromised, mPromised + i, promised) != mPromised + i)
            promised = -1;
    }
    // Makes FirstUpdate show the saved wishes instead of drawing new ones. A record older than
    // kVersionRecord returned at the top and so gets new offers.
    mLoadedFromSave = true;
}

} // namespace Simulation
