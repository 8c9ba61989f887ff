// The generic dialog: one screen object, made with the game's start-up
// requirements, that shows the questions and notices of the older screens
// described by a UIDialog record. It loads its widget screen, lays the texts
// out on the 640 x 448 stage itself, pauses the simulation while it is up,
// takes the buttons and the pointer, fades in and out, and hands the answer
// back through the record's callbacks once it has gone. A request that
// arrives while one dialog is up waits, and replaces it.
#pragma once

#include "foundation/math/EVector.h"
#include "interactors/pointer/CursorMovementTracker.h"
#include "interactors/pointer/PointerMenus.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/screens/UIReflow.h"

// Milliseconds a dialog waits for its answer when its record names no time.
extern int g_g2dDialogTimeout;

class G2DTarget : public UIObjectBase, public UIDialogScreen
{
public:
    static constexpr const char* kName = "G2DTarget";
    static constexpr int kUpdatePriority = 75;
    static constexpr int kScreen = 30;
    // Seconds a dialog with options waits with the debug time-out on.
    static constexpr float kDebugTimeout = 0.5f;
    static constexpr int kFadeInDuration = 175;
    static constexpr int kFadeOutDuration = 125;
    // Frames a dialog without options stays before it may fade out.
    static constexpr int kHoldFrames = 45;
    static constexpr int kAnswerSize = 128;
    static constexpr int kScratchUnits = 8192 / 2;
    static constexpr int kMaxSelections = 3;
    // Stage and layout, in the screen units of the 640 x 448 stage.
    static constexpr int kCentreX = 320;
    static constexpr int kCentreY = 224;
    static constexpr int kBodyBoxWidth = 280;
    static constexpr int kBodyBoxHeight = 200;
    static constexpr int kTitleBoxWidth = 256;
    static constexpr int kTitleBoxHeight = 200;
    static constexpr int kBoxWidth = 360;
    static constexpr int kOptionHeight = 30;
    static constexpr int kOptionGap = 6;
    static constexpr int kOptionsLeft = 156;
    static constexpr int kOptionsCentre = 164;
    static constexpr float kBodyFontSize = 12.0f;
    static constexpr float kTitleFontSize = 14.0f;

    enum State : int
    {
        kIdle = 0,
        kSpawned = 1,
        kFadingIn = 2,
        kVisible = 3,
        kCloseRequested = 4,
        kFadingOut = 5,
        kUnloading = 6,
    };
    // What was last sent for a button.
    enum ButtonState : int
    {
        kButtonUnknown = -1,
        kButtonUnselected = 0,
        kButtonSelected = 1,
    };

    // True while the dialog object exists.
    static bool m_bInitComplete;

    G2DTarget();
    ~G2DTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;

    void SpawnDialog(UIDialog* dialog) override;
    // Closes a visible dialog without an answer to its owner.
    void HideDialog() override;
    // Closes a visible dialog; its owner still hears the selected option.
    void HideDialogRunCallbacks();
    void HideDialogCursor(bool hide) override;

    bool IsG2DSpawned() const { return mSpawned; }
    bool IsG2DActive() const override { return mActive; }
    // Closes a visible dialog keeping its callbacks; true until the dialog
    // is idle and nothing waits.
    bool ServiceG2DShutdown() override;
    // True while the dialog is neither idle nor simply showing.
    bool HasPendingTransition() const { return mState != kIdle && mState != kVisible; }

    void PushVurButtonFilters();
    void PushVurButtonFiltersForPlayer();
    void PopVurButtonFilters();
    bool CheckPlayerInput(const char* value) const;

    int GetState() const { return mState; }
    int GetSelected() const { return mSelected; }
    bool HasPending() const { return mpPending != nullptr; }
    float GetRemainingTimeout() const { return mRemainingTimeout; }
    float GetFullTimeout() const { return mFullTimeout; }
    const BString2& GetBody() const { return mBody; }
    const BString2& GetBody2() const { return mBody2; }
    unsigned int GetBoxHeight1() const { return mBoxHeight1; }
    int GetBoxHeight3() const { return mBoxHeight3; }
    int GetTitleHeight() const { return mTitleHeight; }
    int GetOptionWidth() const { return mOptionWidth; }
    const EVec2& GetBodyOrigin() const { return mBodyOrigin; }
    void GetOptionsBox(int& left, int& top, int& right, int& bottom) const;
    int GetDisplayFrames() const { return mDisplayFrames; }

    // A copy of the text from the player's heap after the tag substitution,
    // as the movies read every text of the older screens.
    static unsigned short* LocalisedAnswer(const BString2& text);

    // The text's laid-out size: a white, left-aligned paragraph in the box.
    static EVec2 GetOptionTextSize(const unsigned short* text, float fontSize, const EVec2& position, const EVec2& box);

private:
    void SetupDialogData(const UIDialog& dialog);
    void SetShaders(const UIDialog& dialog);
    void CalculateBackgroundSize();
    int CalculateMaxOptionWidth() const;
    void CalculateBody1AndBody2();
    void SetupWidgets();
    void ReflowButtonSelection();
    void RequestClose(bool keepCallbacks);
    void UnloadUI();
    void UnloadDialog();
    void ExecuteDialogClosedCallback();
    void Reset(const UIDialog& dialog);
    bool IsSameAsCurrent(const UIDialog& dialog) const;
    bool HasOptions() const { return mNumberOfSelections > 0; }
    void UpdateVisible();
    void UpdatePointer();
    void RestartAnimation();

    // The record's numbers and flags.
    int mNumberOfSelections = 0;
    int mPreselected = 0;
    int mMode = 0;
    int mContinueType = 0;
    bool mFirstFlag = false;
    bool mMayTimeOut = true;
    bool mCancelAllowed = false;
    bool mClosedCallbackEnabled = false;
    bool mSelectButtonAccepts = false;
    bool mTimedOut = false;

    BString2 mBody;
    BString2 mBody2;
    BString2 mTitle;
    BString2 mOptions[kMaxSelections];
    ERShader* mpPicture = nullptr;
    ERShader* mpIcon = nullptr;
    ERShader* mpIconBackground = nullptr;
    short mPictureHeight = 0;
    short mPictureWidth = 0;

    // The record's functors, which it keeps alive while the dialog is up.
    const CBFunctor1<int>* mpSelectionCallback = nullptr;
    const CBFunctor0* mpZeroInputCallback = nullptr;
    const CBFunctor0* mpDialogClosedCallback = nullptr;
    UIDialog* mpPending = nullptr;

    int mSelected = 0;
    float mRemainingTimeout = 0.0f;
    float mFullTimeout = 0.0f;
    int mState = kIdle;
    bool mSpawned = false;
    bool mActive = false;
    bool mMovieLoaded = false;
    bool mAnimating = false;
    int mSavedAnalogNavigation = 0;
    int mButtonFilter = -1;
    int mCursorHandle = 0;
    int mDisplayFrames = 0;

    // Layout.
    EVec2 mBodyBox;
    EVec2 mBody2Box;
    EVec2 mTitleBox;
    EVec2 mBodyOrigin;
    EVec2 mBody2Origin;
    EVec2 mIconPosition;
    EVec2 mPictureSize;
    EVec2 mBodySize;
    float mBody2Offset = 0.0f;
    int mOptionWidth = 0;
    int mTitleHeight = 0;
    unsigned int mBoxHeight1 = 0;
    int mBoxHeight3 = 0;
    int mOptionsLeft = 0;
    int mOptionsTop = 0;
    int mOptionsRight = 0;
    int mOptionsBottom = 0;

    UIReflow mReflow;
    InteractorModule::PointerToMenuInteractor mMenu;
    InteractorModule::CursorMovementTracker mTracker;
    int mButtonSent[kMaxSelections] = {kButtonUnknown, kButtonUnknown, kButtonUnknown};
};

// The game's one generic dialog comes with the UI's objects at the system
// load and goes with them at the reset.
void InstallGenericDialog();
