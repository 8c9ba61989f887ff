/*
 * Runs the live-mode HUD layer, which takes commands from its movie through SetVariable and does
 * its per-frame work in Update. Each update first handles the pointer, showing, fading or hiding
 * the overlay. Once a two-step start-up pause is over, it also settles the simulation speed and
 * carries out a pending cancel. Movie commands mostly set members that later updates read, such as
 * the current tab and the cancel request. Game state is reached through HUDServices, and the layer
 * registers itself in _gd for as long as it lives.
 */
#include "ui/screens/system/hud/H2DTarget.h"

#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "presentation/house/EHouse.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/hud/HUDServices.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr const char* kH2DGetNames[] = {"H2D_exists", "H2D_MaxHoverItems", "H2D_IsWideScreen"};
constexpr const char* kH2DSetNames[] = {"H2D_CANCEL", "H2D_R2", "HUD_rgKey", "HUD_SetCurrTab", "HUD_SetNoTab"};

} // namespace

H2DTarget::H2DTarget() : mGrid(kGridKeys, "hudSel", nullptr, "hudDeSelectAll"), mTracker(-30, 640, -35, 448)
{
    BindCallbacks();
    SetName("H2DTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    InstallDraw(kDrawPriority);
    for (const char* name : kH2DGetNames)
        InstallGetVariableCommand(name);
    for (const char* name : kH2DSetNames)
        InstallSetVariableCommand(name);
    HUDServices& game = GetHUDServices();
    // The wide screen moves only the horizontal cutoffs, from -30..640 to -110..760; the vertical
    // ones stay at -35..448.
    if (game.IsWideScreen())
        mTracker.SetCutoffs(-110, 760, -35, 448);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    mFontRef = GetGameFontID();
    mFilter = pushVurButtonFilter(GetName());
    for (int command : kFilterCommands)
        addCmdToVurButtonFilter(mFilter, command);
    _gd.SetH2DTarget(this);
    game.AttachTavToHUD(true);
    UIDB::UIDBSetInt("DisableAnalogNavigation", 1);
    CURTarget* cursor = CURTarget::Instance();
    // The cursor reference is taken only while pointer reading runs. The destructor tests the
    // opposite way round, so keep the two in step when changing either.
    if (!game.IsPointerReadingStopped())
    {
        cursor->AddVisibilityRef(mCursorHandle, "H2DTarget::ShowCursor");
        cursor->SetCursorState(CURTarget::kCursorPointer);
    }
    else
        cursor->DelVisibilityRef(mCursorHandle, "H2DTarget::H2DTarget");
}

H2DTarget::~H2DTarget()
{
    HUDServices& game = GetHUDServices();
    // The start-up pause goes back only when it is still held: a layer that
    // went before its second frame would otherwise leave the game paused,
    // and one that went later would release somebody else's pause.
    if (mHoldsPause)
        game.ReleasePause();
    popVurButtonFilter(mFilter);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
    // Another layer may have registered itself since, and its entry must not be cleared.
    if (_gd.GetH2DTarget() == this)
        _gd.SetH2DTarget(nullptr);
    CURTarget* cursor = CURTarget::Instance();
    if (game.IsPointerReadingStopped())
        cursor->AddVisibilityRef(mCursorHandle, "H2DTarget::~H2DTarget");
    else
        cursor->DelVisibilityRef(mCursorHandle, "H2DTarget::~H2DTarget");
}

void H2DTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // The request is only latched here; HandleCancel acts on it during an update in which a Tav is
    // selected.
    if (varcmp(name, "H2D_CANCEL"))
        mCancelRequested = true;
    else if (varcmp(name, "H2D_R2"))
    {
        if (EHouse* house = _globals.GetCurHouse())
        {
            GetHUDServices().PlaySound("UI_BROWSE");
            house->SetNextWallMode();
        }
    }
    else if (varcmp(name, "HUD_rgKey"))
    {
        if (value)
            mGrid.AddKey(value);
    }
    else if (varcmp(name, "HUD_SetCurrTab"))
    {
        if (!DoProcessDPDMovt())
            return;
        int tab = kNoTab;
        // A missing or non-numeric value leaves the previous tab in place.
        if (!value || std::sscanf(value, "%d", &tab) != 1)
            return;
        mCurrentTab = tab;
        // This tab becomes current but leaves the alpha and the over-tab flag as they were. Lower
        // numbers rumble as well as restoring full alpha, while higher ones restore it silently.
        if (tab == kTabWithoutRumble)
            return;
        if (tab < kTabWithoutRumble)
            GetHUDServices().Rumble();
        mOverlayAlpha = kFullAlpha;
        mCursorOverTab = true;
    }
    else if (varcmp(name, "HUD_SetNoTab"))
    {
        if (!DoProcessDPDMovt())
            return;
        mCurrentTab = kNoTab;
        mCursorOverTab = false;
    }
}

char* H2DTarget::GetVariable(const char* name)
{
    if (name && varcmp(name, "H2D_exists"))
        return NewMovieAnswer("loaded");
    if (name && varcmp(name, "H2D_MaxHoverItems"))
        return NewMovieAnswer("4");
    if (name && varcmp(name, "H2D_IsWideScreen"))
        return NewMovieAnswer(GetHUDServices().IsWideScreen() ? "1" : "0");
    // An unknown or null name is answered with empty text, not a null pointer.
    return NewMovieAnswer("");
}

void H2DTarget::Draw(ERC*) {}

bool H2DTarget::ShouldH2DBeVisible() const
{
    return _gd.GetHUDTarget() && GetHUDServices().IsLiveModeShowing();
}

bool H2DTarget::DoProcessDPDMovt() const
{
    return !GetHUDServices().IsPointerInputBlocked();
}

void H2DTarget::Update()
{
    HUDServices& game = GetHUDServices();
    // Runs before the start-up check, so the pointer already works during the frames that hold the
    // pause.
    UpdateOverlay();
    if (mStartupCounter < kStartupDone)
    {
        // The first frame holds the simulation so that the HUD's movie
        // settles before any time passes; the second lets it go.
        if (mStartupCounter == 0)
        {
            game.IncPause();
            mHoldsPause = true;
        }
        else if (mStartupCounter == 1)
        {
            mStartupCounter = kStartupDone;
            if (mHoldsPause)
                game.ReleasePause();
            mHoldsPause = false;
            EnableSpeedControls(true);
        }
        // The second frame sets the counter to kStartupDone and this steps it past that, so the
        // start-up branch is not entered again.
        ++mStartupCounter;
        return;
    }
    UpdateSpeedControls();
    mTime += game.FrameSeconds();
    if (game.HasSelectedTav())
    {
        HandleCancel();
        // DisplayFastForwardState refills this countdown whenever it is asked for the state
        // already shown. It therefore runs out only after those repeats have stopped for long
        // enough, and the remembered state then falls back to 0.
        if (mDisplayCountdown > 0 && --mDisplayCountdown == 0)
            mDisplayedState = 0;
    }
    if (!ShouldH2DBeVisible())
        game.SetCursorAlpha(0.0f);
    if (game.IsGenericDialogActive())
        DisplayFastForwardState(0);
}

void H2DTarget::UpdateOverlay()
{
    HUDServices& game = GetHUDServices();
    if (game.IsPointerReadingStopped() || !ShouldH2DBeVisible() || !DoProcessDPDMovt())
        return;
    float x = 0.0f;
    float y = 0.0f;
    if (!game.ReadPointer(x, y))
        return;
    EVec2 edgePan;
    mTracker.Update(EVec2(0.0f, 0.0f), mPointer, edgePan, false, EVec2(x, y));
    mGrid.FindKeyByCursorIntersection(mPointer);
    // The test uses the raw pointer reading, with a margin beyond 1. An x of 1.3 is inside on a
    // wide screen, where the reach is 1.42, but outside otherwise, where it is 1.1.
    const float reach = game.IsWideScreen() ? 1.42f : 1.1f;
    const bool inside = x > -reach && x < reach && y > -1.1f && y < 1.1f;
    if (!inside)
    {
        // The flag limits the movie calls to the frame in which the pointer crosses the edge.
        if (mButtonsShown)
        {
            CallRoot("hudHideButtons");
            mButtonsShown = false;
        }
        return;
    }
    if (!mButtonsShown)
    {
        CallRoot("hudShowButtons");
        mButtonsShown = true;
        if (mOverlayAlpha < kFullAlpha)
            SetSuperHUDAlpha(kFullAlpha);
    }
    const float dx = mPointer.x - mRestingPointer.x;
    const float dy = mPointer.y - mRestingPointer.y;
    // The resting point stays fixed while the pointer is still, so a slow drift adds up until it
    // counts as movement. After more than kRestFrames still frames the alpha drops by one per
    // frame and stops at 0. A current tab prevents the fade.
    if (mCurrentTab == kNoTab && std::sqrt(dx * dx + dy * dy) < kRestDistance)
    {
        ++mStillFrames;
        if (mStillFrames > kRestFrames && mOverlayAlpha > 0)
            SetSuperHUDAlpha(static_cast<float>(std::max(mOverlayAlpha - 1, 0)));
        return;
    }
    mRestingPointer = mPointer;
    mStillFrames = 0;
    if (mOverlayAlpha < kFullAlpha)
        SetSuperHUDAlpha(kFullAlpha);
}

void H2DTarget::HandleCancel()
{
    if (!mCancelRequested)
        return;
    // Cleared before the checks below, so a cancel that is refused is dropped and not retried on a
    // later frame.
    mCancelRequested = false;
    InGameTarget* inGame = _gd.GetInGameTarget();
    if (!inGame || !inGame->CanDoAction(kCancelAction))
        return;
    const std::shared_ptr<UI::PieMenuView> menu = inGame->GetPieMenu();
    if (!menu || !menu->IsMenuInvisibleLongEnough())
        return;
    HUDServices& game = GetHUDServices();
    // When no action could be cancelled, the Tav is told of the cancel instead, with no sound and
    // no menu closed.
    if (game.CancelTavLastAction())
    {
        game.PlaySound("UI_BACK");
        game.CloseObjectActionMenu();
    }
    else
        game.NotifyTavOfCancel();
}

bool H2DTarget::EnableSpeedControls(bool on)
{
    mSpeedControlsEnabled = on;
    return true;
}

// Picks the speed anew each frame: a resting Tav or the held button asks for fast, then the checks
// below can turn that back to normal. With the button held but the game paused, for example, the
// result is normal. The sound and the trace happen only when the result differs from the last
// frame's.
void H2DTarget::UpdateSpeedControls()
{
    HUDServices& game = GetHUDServices();
    if (!game.HasSimulator() || !mSpeedControlsEnabled || game.IsAuthorMode())
        return;
    mButtonBefore = mButtonNow;
    mButtonNow = game.IsFastForwardHeld(mFilter);
    mPreviousSpeed = mCurrentSpeed;
    const bool resting = game.HasSelectedTav() && game.IsTavResting();
    mCurrentSpeed = resting || mButtonNow ? kSpeedFast : kSpeedNormal;
    if (mCurrentSpeed == kSpeedFast &&
        (!game.IsFastForwardEnabled() || !game.HasSelectedTav() || game.IsTavKiteSurfing()))
        mCurrentSpeed = kSpeedNormal;
    if (game.IsPaused())
        mCurrentSpeed = kSpeedNormal;
    DisplayFastForwardState(mCurrentSpeed == kSpeedFast ? 1 : 0);
    if (mCurrentSpeed != mPreviousSpeed)
    {
        game.PlaySound(mCurrentSpeed == kSpeedFast ? "UI_SPEED_1_TO_2" : "UI_SPEED_2_TO_1");
        game.SetSpeed(mCurrentSpeed);
        TraceHUD(mCurrentSpeed == kSpeedFast ? "speed fast" : "speed normal");
    }
    // Puts the chosen speed back if something else changed it, except for kSpeedPausedElsewhere,
    // which is left alone.
    const int speed = game.GetSpeed();
    if (speed != kSpeedPausedElsewhere && speed != mCurrentSpeed)
        game.SetSpeed(mCurrentSpeed);
}

// The live view is notified only when the state changes; a repeat just refills the countdown.
void H2DTarget::DisplayFastForwardState(unsigned int state)
{
    if (state == mDisplayedState)
    {
        mDisplayCountdown = kDisplayFrames;
        return;
    }
    mDisplayedState = state;
    if (InGameTarget* inGame = _gd.GetInGameTarget())
        if (const std::shared_ptr<UI::LiveModeView> live = inGame->GetLiveMode())
            live->NotifySimulatorSpeedChanged(static_cast<int>(state));
}

void H2DTarget::SetSuperHUDAlpha(float alpha)
{
    // The fraction is cut off, so 57.9 becomes 57. Both movie functions get the same whole number,
    // which keeps the two parts fading together.
    mOverlayAlpha = static_cast<int>(alpha);
    CallRoot("hudSetAlpha", mOverlayAlpha);
    CallRoot("rspSetAlpha", mOverlayAlpha);
}

void H2DTarget::CallRoot(const char* function, int argument)
{
    // The movie takes its arguments as text, so the number is written into the member buffer,
    // which the next call overwrites.
    Snprintf(mScratch, sizeof mScratch, "%d", argument);
    const char* arguments[] = {mScratch};
    VurViewer_CallFunction(function, nullptr, nullptr, 1, arguments);
}

void H2DTarget::CallRoot(const char* function)
{
    VurViewer_CallFunction(function, nullptr, nullptr, 0, nullptr);
}
