// The HUD object of a played lot: it owns the HUD's 2-D layer and the in-game
// screen arbiter, answers the HUD movie's questions (shown or hidden, the
// lot's name, the clock in the UIDB), passes the trees' HUD mode requests to
// the movie, keeps the motive curves they load, says whether the interaction
// menu may open, and sets the lot on fire when the fire code asked for it.
// The in-level flow makes it as a lot is entered and deletes it as it is
// left; the trees reach it through the screen services while it lives.
#pragma once

#include "game/states/level/LevelScreens.h"
#include "simulation/objects/services/ScreenServices.h"
#include "simulation/person/motives/MotiveCurveSet.h"
#include "ui/core/base/UIObjectBase.h"

#include <cstdint>
#include <memory>

class BString2;
class H2DTarget;
class InGameTarget;

class HUDTarget : public UIObjectBase, public HUDScreen, public LevelHUDScreen
{
public:
    static constexpr int kUpdatePriority = 75;
    static constexpr int kClockFrames = 30;
    // The stage every update settles on: no tutorial runs in this program.
    static constexpr int kCurrentTutorialStage = 10;
    static constexpr std::uint32_t kLockShowHide = 0x1;
    static constexpr std::uint32_t kLockMenu = 0x2;
    static constexpr unsigned int kFireGUID = 0xB6FB9EBCu;
    // Out of 100: the chance of each burnable object in turn.
    static constexpr int kFireChance = 15;
    static constexpr int kCurvePoints = 8;
    static constexpr unsigned int kFilterPriority = 100;
    static constexpr int kFilterCommands[] = {49, 50};
    // The HUD states the movie reports.
    static constexpr int kHUDShown = 0;
    static constexpr int kHUDHidden = 2;
    static constexpr int kScratchUnits = 8192 / 2;

    // Modeless dialogs: no code in this program attaches one.
    struct ModelessDialog;

    HUDTarget();
    ~HUDTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;

    // The trees' requests.
    short RequestHUD(int mode, short subMode, int extra) override;
    bool AddHUDControl(int id, short handle, short control, short* out) override;
    bool RemoveHUDControl(short handle, short control) override;
    bool ApplyMotiveCurveArray(unsigned int resource, short count) override;
    bool ManageHUD(short value, int kind, short third) override;

    // The flow's.
    void NotifyLotStartOccured() override {}
    void NotifyLotEndOccured() override {}
    bool TakeFireRequest() override;
    bool StartFire() override;
    HUDScreen* GetTreeHUD() override { return this; }

    void ShowHUD();
    void HideHUD();
    bool IsMenuAvailable() const;
    bool ShouldHUDBeVisible() const;
    void GotoMainMenu();
    void UpdateClock();
    void UpdateActivePlayer(bool attach);
    static std::uint32_t GetTutorialLocks(int stage);

    void OnPlayerHUDShow();
    void OnPlayerHUDHide();
    void OnPlayerHUDHideStart();

    unsigned short GetHUDMode() const { return mHUDMode; }
    unsigned short GetHUDSubMode() const { return mHUDSubMode; }
    int GetHUDExtra() const { return mHUDExtra; }
    int GetTutorialStage() const { return mTutorialStage; }
    const MotiveCurveSet* GetMotiveCurves() const { return mpCurves.get(); }
    H2DTarget* GetH2D() const { return mpH2D.get(); }
    bool OwnsInGameTarget() const { return mpInGame != nullptr; }

private:
    void InstallHUDIcons();
    void AttachControllers();
    void ReleaseControllers();
    void UpdateTutorialLocks();
    void CallRoot(const char* function, int count, const char* const* arguments);

    int mClockCountdown = 1;
    std::unique_ptr<MotiveCurveSet> mpCurves;
    unsigned short mHUDMode = 0;
    unsigned short mHUDSubMode = 0;
    ModelessDialog* mpModeless = nullptr;
    bool mQuitPending = false;
    bool mAttached = false;
    int mHUDState = kHUDShown;
    int mPlayerHUDState = 0;
    int mTutorialStage = 0;
    unsigned int mFilter = 0;
    int mQuitState = 0;
    int mHUDExtra = 0;
    std::unique_ptr<H2DTarget> mpH2D;
    // The clock text last written to the run's trace.
    char mTracedClock[32] = {};
    // The arbiter this HUD made; null when one was there before or no
    // factory could make one.
    std::unique_ptr<InGameTarget> mpInGame;
};

// The in-level flow makes the HUD object when a lot is entered.
void InstallHUD();
