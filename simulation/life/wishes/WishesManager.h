// A tav's wishes over time: six slots of offered and promised wishes taken
// from the wish trees, the lists of wishes found and waiting, what became of
// the wishes that left, fulfilment by notifications with its reward, and the
// player's promises and drops. The live-mode display shows the wishes; the
// manager only calls it.
#pragma once

#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/town/services/NeighborServices.h"

#include <vector>

class Neighbor;

namespace Simulation
{

// What the live-mode display does with a tav's wishes; none exists until
// one is installed, and then offers reach it only for the selected tav.
class WishesDisplay
{
public:
    enum RemoveMode : int
    {
        kFulfilled = 0,
        kPruned = 2,
    };
    virtual ~WishesDisplay();
    // False when the display does not take the offer.
    virtual bool AddPendingWish(const Neighbor* tav, const Wishes::Bookmark& wish) = 0;
    virtual void RemovePendingWish(const Neighbor* tav, const Wishes::NodeIdentifier& wish) = 0;
    // The promised wishes' list.
    virtual bool AddCurrentWish(const Neighbor* tav, const Wishes::Bookmark& wish) = 0;
    virtual void RemoveCurrentWish(const Neighbor* tav, const Wishes::NodeIdentifier& wish, int mode) = 0;
    virtual void ResetCurrentWishes(const Neighbor* tav) = 0;
    // The moodlet and the music of a promise come true.
    virtual void OnWishCompletion(Neighbor* tav) = 0;
    // The lifetime wish of the tav came true.
    virtual void OnLifetimeWishCompletion(Neighbor*) {}
    // The selected tav has a lifetime wish now, chosen by its first update.
    virtual void OnLifetimeWishChanged(const Neighbor*) {}
    // The game's tutorials: whether one was played, marking it played, and
    // its window with the text of the key, when the game allows windows now.
    virtual bool IsTutorialPlayed(int /*tutorial*/) { return false; }
    virtual void SetTutorialPlayed(int /*tutorial*/) {}
    virtual bool MayShowWindows() { return true; }
    virtual void ShowTutorial(int /*tutorial*/, const char* /*key*/) {}
};

WishesDisplay* GetWishesDisplay();
void SetWishesDisplay(WishesDisplay* display);

class WishesManager final : public NeighborManager
{
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kPromiseCount = 4;
    // Dropped this often, a wish never comes back.
    static constexpr int kMostDismissals = 3;
    // The tutorials of the wishes: the wishes' introduction, the first offer
    // and the first promise.
    static constexpr int kTutorialWishesIntro = 33;
    static constexpr int kTutorialFirstPending = 5;
    static constexpr int kTutorialFirstAccept = 6;

    explicit WishesManager(Neighbor* owner = nullptr);

    void Init();
    // Empties the slots, promises and the four lists; not the inactive list.
    void ResetAllWishes();
    void SetNeighbor(Neighbor* owner) { mpTav = owner; }
    Neighbor* GetNeighbor() const { return mpTav; }

    int Notify(const Wishes::Notification& notification);
    int Notify(unsigned short id, short param = Wishes::kGenericParam, int value = 0)
    {
        return Notify(Wishes::Notification{id, param, value});
    }
    void Update();

    // The manager's own event sources: purchases, sleep, lots, being alone,
    // work and school, births, partners and spouses.
    void NotifyBuyObject(short group, int value);
    void NotifySleepRelatedWishes();
    void NotifyLotRelatedWishes();
    void NotifyAvoidTavWishes();
    void NotifyWorkRelatedWishes();
    // Told to the newborn's manager: its parents and siblings hear of it.
    void NotifyJustBorn();
    void NotifyNewBaby(const Neighbor* baby, const Neighbor* otherParent);
    void NotifySpouseChange(const Neighbor* spouse, bool married);
    // The careers' word that the work or school day is over.
    void WorkOrSchoolDayOverCb() { mLife.workDayOver = true; }
    void ResetLtwChessLegendEvent();
    // The chess legend's step: the chess skill's level, 11 at the top once
    // both chess events came between two updates.
    int GetLtwChessLegendStep() const;

    // The player's promise of an offered wish and drop of a promised one.
    bool Add2ActiveBookmark(const Wishes::NodeIdentifier& id);
    bool DeleteFromActiveBookmark(const Wishes::NodeIdentifier& id);
    void CleanUpWishesReferencingNeighbor(short tavId);
    // The trees' request for another wish tree: there is none to change to,
    // and the answer is 0.
    int ChangeWishesTree() { return 0; }

    // The tree walk and the offers.
    void AddOpenNodesToCandidateBookmarks();
    bool AddNewPendingWish();
    bool AddBookmark(const Wishes::Bookmark& bookmark, bool priority);
    // The weighted draw among the candidates; -1 for none.
    int GetRandomCandidateBookmark() const;

    const Wishes::Bookmark& GetSlot(int i) const { return mSlots[i]; }
    // The promised index 0 to 3 of the slot, or -1.
    int FindActiveSlotIndex(int slot) const;
    int FindSlot(const Wishes::NodeIdentifier& id) const;
    int CountOffered() const;
    int CountPromised() const;
    const std::vector<Wishes::Bookmark>& GetCandidates() const { return mCandidates; }
    const std::vector<Wishes::Bookmark>& GetHiddenWishes() const { return mHidden; }
    const std::vector<Wishes::Bookmark>& GetTimerWishes() const { return mTimers; }
    const std::vector<Wishes::Bookmark>& GetConditionWishes() const { return mConditions; }
    const std::vector<InactiveWish>& GetInactiveWishes() const { return mInactive; }
    int GetCompletedWishesCount() const;
    // What the screens read: the wish in a pending slot (null outside 0 to
    // 5), the promised wish of that node (null when it is not promised).
    const Wishes::Bookmark* GetPendingWishFromId(int slot) const;
    const Wishes::Bookmark* GetSelectedActiveBookmark(const Wishes::NodeIdentifier& id) const;
    bool IsFirstUpdatePending() const { return mFirstUpdatePending; }
    void SetLoadedFromSave(bool loaded) { mLoadedFromSave = loaded; }

    // The record, from version 160. Every count is checked against the
    // bytes left before anything is sized; a promise naming no assigned
    // slot, or one already promised, is dropped.
    void DoStream(ReconBuffer* stream, int version) override;
    static constexpr int kVersionRecord = 160;
    static constexpr int kVersionLifetimeWish = 163;
    static constexpr int kVersionPartners = 169;
    static constexpr int kVersionRichSpouse = 170;
    static constexpr int kVersionPromiseIndexes = 179;
    static constexpr int kVersionNoSpareWord = 182;
    static constexpr int kVersionLotType = 190;
    static constexpr int kVersionAlone = 193;
    static constexpr int kVersionWork = 195;
    static constexpr int kVersionBabies = 206;
    static constexpr int kVersionRaisedChildren = 208;

    // What the lifetime wish and the manager's own event sources keep.
    struct LifeState
    {
        int savedTime = 0;
        int sleepStartTime = 0;
        bool asleep = false;
        bool workDayOver = false;
        Wishes::LifetimeWish lifetimeWish;
        bool lifetimeWishCompleted = false;
        int partnerGuids[10] = {};
        int babyGuids[3] = {};
        int raisedChildren = 0;
        int richSpouseGuid = 0;
        int lastLotType = 0;
        int aloneSince = 0;
        int aloneHourMark = 0;
        int aloneHours = 0;
        bool shouldBeAtWork = false;
        bool wasAtWork = false;
        // Not saved: both must come between two updates.
        bool chessEventSeen = false;
        bool chessMasterEventSeen = false;
    };
    LifeState& GetLifeState() { return mLife; }
    const LifeState& GetLifeState() const { return mLife; }

    // The lifetime wish: one of the wishes resource's list, chosen once for
    // a young adult or older, measured and completed with its score.
    void SetLifetimeWish(const Wishes::LifetimeWish& wish);
    // None when the resource lists none.
    void SetRandomLifetimeWish();
    bool IsLifetimeWishChosen() const { return mLife.lifetimeWish.Get() != nullptr; }
    bool IsLifetimeWishCompleted() const { return mLife.lifetimeWishCompleted; }
    void CheckLifetimeWishCompletion();
    void CompleteWish();
    // 0 to 100.
    float CalculateLifetimeWishPercentage() const;
    float GetLifetimeWishPercentage() const { return CalculateLifetimeWishPercentage(); }
    BString2 GetLifetimeWishDescription(bool first) const { return mLife.lifetimeWish.GetDescription(first); }
    BString2 GetLifetimeWishName() const { return mLife.lifetimeWish.GetName(); }
    unsigned short GetLifetimeWishScore() const { return mLife.lifetimeWish.GetScore(); }
    unsigned int GetLifetimeWishShader() const { return mLife.lifetimeWish.GetShader(); }
    void NotifyNewPartner(int partnerGuid);
    void NotifySpouseDead(const Neighbor* spouse);
    // Records a value in a list of distinct values ended by a 0 entry; true
    // exactly when it took the list's last entry.
    static bool NotifyNewGeneric(int value, int* list, unsigned count);
    int GetRaisedChildrenCount();
    // The items of the best quality the tav holds, up to the thirteen the
    // perfect aquarium wants.
    int GetNumberOfPerfectFish() const;
    // Resend the selected Tav's wishes to the heads-up display.
    void ShowAllWishes();
    void ReloadUI();

private:
    // The progress of the lifetime wish `id` before clamping, and whether
    // its test says it is completed; false for an id outside the list.
    bool LifetimeWishProgress(unsigned short id, float& progress, bool& completed) const;
    bool AddBookmarkIfAvailable(const Wishes::Bookmark& bookmark, int depth);
    bool ShouldProgressOnNode(Wishes::Bookmark& bookmark, bool& completable) const;
    bool AddPriorityBookmark(const Wishes::Bookmark& bookmark);
    bool AddCandidateBookmark(const Wishes::Bookmark& bookmark);
    bool SlotHoldsEvent(unsigned short eventId) const;
    int FreeSlot() const;
    bool AddPendingWishIcon(int slot);
    void AddNewPendingWishFromBookmark(const Wishes::Bookmark& bookmark);
    // `slot`: the bookmark's slot, -1 for a hidden wish's.
    int IsBookmarkSatisfiedByNotification(const Wishes::Notification& notification, Wishes::Bookmark& bookmark,
                                          int slot);
    void AddInactive(const Wishes::NodeIdentifier& id, unsigned short dismissals, int wishType, int state);
    void ClearSlot(int slot);
    void FirstUpdate();
    // The tutorials of a first offer and of promises.
    void OnWishPending();
    void OnWishAccepted(unsigned short eventId);
    void ShowDelayedTutorials(int tutorial, const char* key);
    // A derived notification sent to another tav's wishes.
    static void NotifyOther(const Neighbor* tav, unsigned short id, short param, int value = 0);
    void NotifySelf(unsigned short id, short param = Wishes::kGenericParam, int value = 0);
    void UpdatePendingBookmark();
    void UpdateTimerBookmarks();
    void UpdateConditionBookmarks();
    void UpdateInactiveBookmark();
    void RemoveUncompletableWishes();
    bool IsShownTo() const;
    static int Now();
    static void StreamList(ReconBuffer* stream, int version, std::vector<Wishes::Bookmark>& list);

    Neighbor* mpTav;
    Wishes::Bookmark mSlots[kSlotCount];
    int mPromised[kPromiseCount];
    std::vector<Wishes::Bookmark> mCandidates;
    std::vector<Wishes::Bookmark> mHidden;
    std::vector<Wishes::Bookmark> mTimers;
    std::vector<Wishes::Bookmark> mConditions;
    std::vector<InactiveWish> mInactive;
    bool mNeedsUpdate = false;
    bool mFirstUpdatePending = true;
    bool mLoadedFromSave = false;
    bool mPruneRequested = false;
    bool mReloadDisplay = true;
    int mLastOfferTime = 0;
    int mFirstUpdateTime = 0;
    LifeState mLife;
};

} // namespace Simulation
