// The heads-up display of live mode ("HLM"): the selected Tav's mood bar,
// moodlets, pending and current wishes, the household's funds and lifetime
// happiness, and the speed. The simulator's managers push their changes in
// as they happen; the display keeps them and sends the movie only what
// changed when the arbiter refreshes it.
#pragma once

#include "simulation/base/common/BString.h"
#include "simulation/base/tree/GameTime.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/hud/MoodletList.h"
#include "ui/screens/live/hud/WishList.h"
#include "ui/screens/live/ingame/InGameArbiter.h"

#include <string>

namespace UI
{

class LiveModeTarget : public UIObjectBase, public LiveModeDisplay
{
public:
    static constexpr int kScreen = 6;
    static constexpr const char* kMoviePath = "_root.HLM";
    static constexpr int kSlots = 4;
    static constexpr int kMoodletSortSeconds = 1800;
    static constexpr int kWishRotationSeconds = 300;
    // The bubble shows the controller's picture for this last part of a
    // wish's turn.
    static constexpr int kWishHintSeconds = 30;
    static constexpr int kWishDescriptionSeconds = 120;
    static constexpr int kSuperBarStart = 100;
    static constexpr int kHappinessWinPoints = 50;
    static constexpr int kUnsetMood = 99999;
    static constexpr unsigned int kPhoneGuid = 0x750CC3C9;
    static constexpr unsigned int kBustGuid = 0x290F5E0F;
    static constexpr int kGermanLanguage = 3;

    enum : unsigned int
    {
        kMoodletsChanged = 1u << 0,
        kPendingChanged = 1u << 1,
        kNewPending = 1u << 2,
        kPointerOver = 1u << 3,
        kCurrentChanged = 1u << 4,
        kCurrentReordered = 1u << 5,
        kAccepting = 1u << 6,
        kDeleting = 1u << 7,
        kWishesLocked = 1u << 8,
        kTriggersEnabled = 1u << 9,
    };

    // What the display reads of the running game; tests put their own in.
    class Services
    {
    public:
        virtual ~Services();
        virtual bool HasSimulator();
        // The selected Tav's neighbour record exists.
        virtual bool HasSelectedRecord();
        virtual int GetMood();
        virtual bool IsSelectedGhost();
        // False without a household.
        virtual bool GetFunds(int& funds);
        virtual float GetLifetimeHappiness();
        virtual bool IsFastForwardEnabled();
        // The arbiter lets the pie-menu triggers act.
        virtual bool CanTriggerPieMenu();
        virtual GameTime Now();
        virtual void PlaySound(const char* name);
        // The picture table's id of a named picture.
        virtual unsigned int GetPictureId(const char* name);
        virtual std::u16string GetUIString(const char* key);
        // The quick-data manager's language (3 is German).
        virtual int GetCurrentLanguage();
        virtual bool IsAuthorMode();
        // The selected Tav's wishes; false without a wishes manager.
        virtual bool HasWishesManager();
        // The selected Tav's moodlet manager sends its moodlets again and its
        // wishes manager rebuilds and shows its wishes; nothing without the
        // neighbour record.
        virtual void ReloadMoodletsAndWishes();
        virtual bool PromoteWish(const Wishes::NodeIdentifier& identifier);
        virtual bool DropWish(const Wishes::NodeIdentifier& identifier);
        virtual bool IsLifetimeWishChosen();
        virtual float GetLifetimeWishPercentage();
        // The lifetime wish's description; empty while none is chosen.
        virtual std::u16string GetLifetimeWishDescription();
        // Opens the Tav menu at a panel; false without the arbiter.
        virtual bool OpenTavMenu(short level0, short level1);
        // Player 0's interactor builds the object's action menu and the pie
        // menu shows it; nothing without either.
        virtual void OpenPieMenuOn(unsigned int guid);
        // The pie menu exists and takes no input.
        virtual bool IsPieMenuIdle();
        virtual bool IsStartupCamera();
        virtual void SpawnNoPhoneWindow();
        // The selected Tav's head drawn into the portrait's corners; nothing
        // without her render object's head model.
        virtual void DrawPortrait(ERC* rc, structDrawCBparams* params);
    };
    static void SetServices(Services* services);

    LiveModeTarget();
    ~LiveModeTarget() override;

    // From the simulator's managers.
    bool AddMoodlet(unsigned int id, unsigned int icon, int value, unsigned int hours, const unsigned short* name,
                    bool positive);
    bool DeleteMoodlet(unsigned int id);
    bool UpdateMoodlet(unsigned int id, unsigned int hours);
    void ClearAllMoodlets();
    bool AddPendingWish(const Wishes::NodeIdentifier& identifier, unsigned int icon, unsigned int points,
                        const BString2& text);
    bool DeletePendingWish(const Wishes::NodeIdentifier& identifier);
    // The list takes the node when this answers true.
    bool AddToCurrentWishList(WishNode* node, bool notify);
    bool DeleteCurrentWish(const Wishes::NodeIdentifier& identifier, unsigned int status);
    void ClearAllWishes();
    void ResetAllCurrentWishes();
    void NotifyLTWishCompleted() { Call("Engine_setLifeTimeWishComplete_Flash"); }
    void NotifyLTWishChanged() { RefreshLTWish(); }
    void MoveHud(bool in) { Call(in ? "Engine_introClip_Flash" : "Engine_outroClip_Flash"); }
    void NotifyLTHappinessScoreChanged() { RefreshLTHappinessScore(true); }
    void OnSelectedPlayerDeath() { mFlags |= kPendingChanged; }

    // LiveModeView and LiveModeDisplay.
    float GetSuperMoodStartValue() override { return mSuperMoodStart; }
    void NotifySimulatorSpeedChanged(int state) override;
    void Refresh(bool force) override;
    void RefreshDay() override { Call("Engine_setDay_Flash"); }
    void RefreshTime(const char* text) override;
    void ScreenToTop() override { Call("Engine_setHUDScreenOnTop_Flash"); }
    void ResetAndRefresh() override;
    void NotifyFamilyFundChanged() override { RefreshFamilyFund(true); }
    bool IsDisplayReady() const override { return IsFlashReady(); }

    void FirstUpdate();
    void RefreshFamilyFund(bool notify);
    void RefreshLTHappinessScore(bool notify);
    void RefreshLTWish();
    bool OnAddCurrentWish();
    void OnDeleteCurrentWish(int slot);
    void OnMouseClick(const char* name);
    bool TriggerPieMenuOnObject(unsigned int guid);
    // The movie's "tavHud" user draw.
    void Draw3DPortraitCallback(ERC* rc, structDrawCBparams* params);

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;

    const MoodletList& GetMoodlets() const { return mMoodlets; }
    WishList& GetPendingWishes() { return mPending; }
    WishList& GetCurrentWishes() { return mCurrent; }
    unsigned int GetFlags() const { return mFlags; }
    // The picture the pending-wish bubble shows now; 0 before any.
    unsigned int GetPendingPicture() const { return mPendingPicture; }

private:
    void Call(const char* function, std::initializer_list<const char*> arguments = {});
    void CallSlot(const char* function, int slot, const char* value);
    void RefreshMoodBar(bool force);
    void RefreshMoodlets(int elapsed);
    void ShowActiveMoodlets(int n);
    void HideInactiveMoodlets(int n);
    void RefreshPendingWishes(int elapsed);
    void RefreshCurrentWishes();
    void RefreshPieMenuTriggers();
    void RefreshLTWishPercentage();
    void InstallWishPicture(int slot);
    std::u16string PointsText(unsigned int points) const;
    void SetPendingPicture(unsigned int picture);
    std::string MoneyText(int amount) const;

    GameTime mLastRefresh;
    int mLastMood = kUnsetMood;
    float mSuperMoodStart = 0.8f;
    MoodletList mMoodlets;
    int mSortCountdown = 0;
    WishList mPending;
    int mRotationCountdown = 0;
    int mDescriptionCountdown = 0;
    WishList mCurrent;
    int mLastFunds = 0;
    int mLastFundsChange = 0;
    int mLastScore = 0;
    int mLastScoreChange = 0;
    float mLastLTWishPercentage = 0.0f;
    unsigned int mFlags = 0;
    unsigned int mPendingPicture = 0;
};

// Makes the arbiter's heads-up display this one.
void InstallLiveModeDisplay();

} // namespace UI
