// The in-game HUD's 2-D layer: keeps the simulation's speed in step with the
// fast-forward button and the selected tav's rest, fades the pointer overlay
// when the pointer rests, turns the movie's cancel into cancelling the tav's
// last action, and notes which HUD tab the pointer is over. The HUD object
// makes it and deletes it with itself.
#pragma once

#include "foundation/math/EVector.h"
#include "interactors/pointer/CursorMovementTracker.h"
#include "interactors/pointer/PointerMenus.h"
#include "ui/core/base/UIObjectBase.h"

class H2DTarget : public UIObjectBase
{
public:
    static constexpr int kScreen = 33;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kDrawPriority = 25;
    static constexpr int kGridKeys = 4;
    // The start-up counter's value once the first frames are done.
    static constexpr int kStartupDone = 100;
    // Controller commands the HUD's filter lets through.
    static constexpr int kFilterCommands[] = {6, 49, 50};
    static constexpr int kNoTab = 4;
    static constexpr int kTabWithoutRumble = 3;
    static constexpr int kFullAlpha = 100;
    // The pointer counts as resting while it stays this close to where it
    // came to rest, and the overlay fades after this many resting frames.
    static constexpr float kRestDistance = 140.0f;
    static constexpr int kRestFrames = 150;
    static constexpr int kDisplayFrames = 6;
    // The action the arbiter must allow before a cancel.
    static constexpr int kCancelAction = 30;
    static constexpr int kSpeedNormal = 0;
    static constexpr int kSpeedFast = -2;
    static constexpr int kSpeedPausedElsewhere = -4;

    H2DTarget();
    ~H2DTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    void Update() override;
    // Registered so that the layer keeps its place in the draw order; it
    // draws nothing itself.
    void Draw(ERC* rc) override;

    void SetSuperHUDAlpha(float alpha);
    bool ShouldH2DBeVisible() const;
    bool DoProcessDPDMovt() const;
    void DisplayFastForwardState(unsigned int state);
    void UpdateSpeedControls();
    bool EnableSpeedControls(bool on);
    void SetStartFire(bool on) { mStartFire = on; }
    bool GetStartFire() const { return mStartFire; }
    bool IsCursorOverSuperHud() const { return mCursorOverTab; }
    // The cursor's alpha rule asks for a HUD return; the layer keeps none,
    // so none is ever pending.
    bool IsHudReturnPending() const { return false; }

    int GetOverlayAlpha() const { return mOverlayAlpha; }
    int GetStillFrames() const { return mStillFrames; }
    int GetCurrentTab() const { return mCurrentTab; }
    int GetRequestedSpeed() const { return mCurrentSpeed; }
    unsigned int GetDisplayedSpeedState() const { return mDisplayedState; }
    bool AreSpeedControlsEnabled() const { return mSpeedControlsEnabled; }

private:
    void UpdateOverlay();
    void HandleCancel();
    void CallRoot(const char* function, int argument);
    void CallRoot(const char* function);

    unsigned int mFontRef = 0;
    bool mStartFire = false;
    unsigned int mFilter = 0;
    bool mCancelRequested = false;
    int mStartupCounter = 0;
    // Whether the start-up pause is still ours to give back.
    bool mHoldsPause = false;
    float mTime = 0.0f;
    bool mSpeedControlsEnabled = false;
    bool mButtonBefore = false;
    bool mButtonNow = false;
    int mPreviousSpeed = kSpeedNormal;
    int mCurrentSpeed = kSpeedNormal;
    unsigned int mDisplayedState = 0;
    int mDisplayCountdown = 0;
    int mCurrentTab = kNoTab;
    InteractorModule::PointerToGridInteractor mGrid;
    InteractorModule::CursorMovementTracker mTracker;
    EVec2 mPointer;
    EVec2 mRestingPointer;
    bool mButtonsShown = false;
    bool mCursorOverTab = false;
    int mStillFrames = 0;
    int mOverlayAlpha = kFullAlpha;
    int mCursorHandle = 0;
    char mScratch[32] = {};
};
