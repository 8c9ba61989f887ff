/*
 * Joins the in-game HUD movie to the game. The constructor registers the variables the movie may
 * read and write, adds the controller filter, makes the 2-D layer and publishes the objects
 * through the game data; the destructor withdraws them. The movie reports its state through
 * SetVariable, and ShowHUD, HideHUD and RequestHUD check stored state before calling the movie's
 * functions. Update keeps the tutorial stage and the clock current, while StartFire picks an
 * object of the active lot to burn. InstallHUD must run before a level asks for its HUD screen,
 * since it registers the function that makes one.
 */
#include "ui/screens/system/hud/HUDTarget.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/ELocString.h"
#include "foundation/text/Printf.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/tree/cSimulator.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/system/hud/H2DTarget.h"
#include "ui/screens/system/hud/HUDServices.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The texts of the message shown without stopping play. While none is held,
// HUD_modeless_has_continue answers "0" and the three texts come out empty.
struct HUDTarget::ModelessDialog
{
    bool hasContinue = false;
    BString2 text;
    BString2 title;
    BString2 continueText;
};

namespace
{

// Paired by position with kMeterIconNames, so mc_mi2 shows G_HUNGER_ICON. Keep both lists the same
// length and in the same order, since InstallHUDIcons walks them with one index.
constexpr const char* kMeterPictures[] = {"G_BLADDER_ICON", "G_HYGENE_ICON", "G_HUNGER_ICON", "G_FUN_ICON",
                                          "G_ENERGY_ICON"};
// s_strMeterIcons
constexpr const char* kMeterIconNames[] = {"mc_mi0", "mc_mi1", "mc_mi2", "mc_mi3", "mc_mi4"};
// One set of lock bits for each tutorial stage, starting at kFirstLockedStage: stages -1 and 0
// give 0x19, stage 1 gives 0x18 and stages 2 to 6 give 0x10.
constexpr std::uint32_t kTutorialLocks[] = {0x19, 0x19, 0x18, 0x10, 0x10, 0x10, 0x10, 0x10};
constexpr int kFirstLockedStage = -1;

// A name added here also needs a branch in GetVariable, or the movie gets an empty answer.
constexpr const char* kHUDGetNames[] = {"HUD_tutorial", "HUD_modeless_has_continue", "HUD_quit_requested", "HUD_hidden",
                                        "HUD_exists"};
constexpr const char* kHUDSetNames[] = {"HUD_pause",         "HUD_state",         "HUD_playerState",
                                        "HUD_hideImmediate", "HUD_preload_flash", "HUD_gotoXAMFailed"};
constexpr const char* kHUDTextNames[] = {"HUD_modeless_dialog_title", "HUD_modeless_dialog_text",
                                         "HUD_modeless_continue_text", "HUD_lot_name"};

// Anything may follow the prefix, so "HUD_tutorial2" is answered as "HUD_tutorial". A new name
// that begins with an existing one must therefore be tested before it.
bool StartsWith(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The capacity counts the closing zero and must be at least 1. With a capacity of 4, a text of
// five units is cut to three and closed; a null source gives an empty text.
void CopyUnits(unsigned short* to, const unsigned short* from, int capacity)
{
    int n = 0;
    for (; from && n + 1 < capacity && from[n]; ++n)
        to[n] = from[n];
    to[n] = 0;
}

bool AnyLotTransition()
{
    return _globals.IsTransitionLoad();
}

std::unique_ptr<LevelHUDScreen> MakeHUD()
{
    return std::make_unique<HUDTarget>();
}

} // namespace

HUDTarget::HUDTarget()
{
    BindCallbacks();
    SetName("HUDTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    for (const char* name : kHUDGetNames)
        InstallGetVariableCommand(name);
    for (const char* name : kHUDSetNames)
        InstallSetVariableCommand(name);
    for (const char* name : kHUDTextNames)
        InstallGetLocalizableCommand(name);
    InstallHUDIcons();
    AttachControllers();
    // Fills the clock's entries in the UI database now, rather than leaving them until the first
    // countdown in Update runs out.
    UpdateClock();
    mpH2D = std::make_unique<H2DTarget>();
    _gd.SetH2DTarget(mpH2D.get());
    // An in-game target that already exists is used as it is. mpInGame is set only when this HUD
    // makes its own, which is how the destructor knows whether there is one to withdraw.
    if (!_gd.GetInGameTarget())
    {
        mpInGame = MakeInGameTarget();
        _gd.SetInGameTarget(mpInGame.get());
    }
    _gd.SetHUDTarget(this);
    // ShowHUD does nothing and ShouldHUDBeVisible says no until this is set, so it comes after the
    // parts have been made and published.
    mAttached = true;
    UpdateActivePlayer(true);
}

HUDTarget::~HUDTarget()
{
    ReleaseControllers();
    mpCurves.reset();
    mpH2D.reset();
    _gd.SetH2DTarget(nullptr);
    // Withdrawn only if the game data still points at our own target, so one installed since then
    // stays in place.
    if (mpInGame && _gd.GetInGameTarget() == mpInGame.get())
        _gd.SetInGameTarget(nullptr);
    mpInGame.reset();
    // The same check protects a newer HUD that has already taken this one's place.
    if (_gd.GetHUDTarget() == this)
        _gd.SetHUDTarget(nullptr);
    UIObjectBaseClean();
}

// Runs at construction and again each time the player HUD has finished hiding.
void HUDTarget::InstallHUDIcons()
{
    for (std::size_t i = 0; i < std::size(kMeterIconNames); ++i)
        Install2DObject(kMeterIconNames[i], EResourceManager::CalcId(kMeterPictures[i], true), 0);
}

void HUDTarget::AttachControllers()
{
    mFilter = GetHUDServices().AddPlayerFilter("HUDTarget::AttachControllers", kFilterPriority, kFilterCommands,
                                               static_cast<int>(std::size(kFilterCommands)));
}

void HUDTarget::ReleaseControllers()
{
    GetHUDServices().RemovePlayerFilter(mFilter);
    // Zeroed because RemovePlayerFilter ignores id 0, so a second release does nothing.
    mFilter = 0;
}

void HUDTarget::UpdateActivePlayer(bool attach)
{
    GetHUDServices().AttachTavToHUD(attach);
}

// A stage outside the table has no locks: stage 7 gives index 8, one past the end, and so 0.
std::uint32_t HUDTarget::GetTutorialLocks(int stage)
{
    const int index = stage - kFirstLockedStage;
    if (index < 0 || index >= static_cast<int>(std::size(kTutorialLocks)))
        return 0;
    return kTutorialLocks[index];
}

// The movie takes its arguments as text, so callers format numbers first, as RequestHUD does.
void HUDTarget::CallRoot(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, nullptr, count, arguments);
}

void HUDTarget::ShowHUD()
{
    if ((GetTutorialLocks(mTutorialStage) & kLockShowHide) != 0 || !mAttached)
        return;
    // Refreshed before the movie is called, so that the HUD does not appear with an old time.
    UpdateClock();
    if (mHUDState == kHUDShown)
        CallRoot("showHud", 0, nullptr);
}

void HUDTarget::HideHUD()
{
    if ((GetTutorialLocks(mTutorialStage) & kLockShowHide) != 0)
        return;
    if (mAttached && mHUDState == kHUDHidden)
        CallRoot("hideHud", 0, nullptr);
}

// The sub-mode is not sent to the movie; it is kept for ApplyMotiveCurveArray, which sizes its
// curves by it.
short HUDTarget::RequestHUD(int mode, short subMode, int extra)
{
    // Repeating the current mode and sub-mode succeeds without calling the movie, and the extra
    // value is not compared.
    if (mode == mHUDMode && subMode == mHUDSubMode)
        return 1;
    // Mode 0 clears the extra value and the sub-mode whatever the caller passed.
    mHUDExtra = mode == 0 ? 0 : extra;
    mHUDMode = static_cast<unsigned short>(mode);
    mHUDSubMode = mode == 0 ? 0 : static_cast<unsigned short>(subMode);
    char first[16];
    char second[16];
    Snprintf(first, sizeof first, "%d", mHUDExtra);
    Snprintf(second, sizeof second, "%d", mode);
    // The extra value goes first and the mode second: RequestHUD(2, 1, 5) calls setHUDMode with
    // "5" and "2".
    const char* arguments[] = {first, second};
    CallRoot("setHUDMode", 2, arguments);
    return 1;
}

// Kinds 0, 1 and 2 show, hide and reset the HUD. The answer is true even for an unknown kind, or
// when a tutorial lock stopped the change.
bool HUDTarget::ManageHUD(short value, int kind, short)
{
    switch (kind)
    {
    case 0:
        ShowHUD();
        break;
    case 1:
        HideHUD();
        break;
    case 2:
        RequestHUD(0, 0, value);
        break;
    default:
        break;
    }
    return true;
}

// Keeps no list of controls: the id itself, narrowed to a short, is handed back as the handle, and
// RemoveHUDControl has nothing to undo.
bool HUDTarget::AddHUDControl(int id, short, short, short* out)
{
    if (out)
        *out = static_cast<short>(id);
    return true;
}

bool HUDTarget::RemoveHUDControl(short, short)
{
    return true;
}

bool HUDTarget::ApplyMotiveCurveArray(unsigned int resource, short count)
{
    // Sub-mode 0 has no curves, so a RequestHUD with a nonzero mode and sub-mode must come first.
    if (mHUDSubMode == 0)
        return false;
    // Replaces any earlier set. Sub-mode 3, for example, passes 5 here.
    mpCurves = std::make_unique<MotiveCurveSet>(mHUDSubMode + 2, kCurvePoints);
    mpCurves->LoadFromFile(resource, count);
    return true;
}

bool HUDTarget::ShouldHUDBeVisible() const
{
    return GetHUDServices().IsLiveModeShowing() && !AnyLotTransition() && mAttached && !mQuitPending;
}

bool HUDTarget::IsMenuAvailable() const
{
    InGameTarget* inGame = _gd.GetInGameTarget();
    if (!inGame)
        return false;
    // Holding the shared pointer keeps the menu alive while it is being questioned.
    const std::shared_ptr<UI::PieMenuView> menu = inGame->GetPieMenu();
    return menu && (GetTutorialLocks(mTutorialStage) & kLockMenu) == 0 && menu->IsMenuAvailable() &&
           ShouldHUDBeVisible();
}

void HUDTarget::GotoMainMenu()
{
    // From here on ShouldHUDBeVisible says no, so the HUD counts as hidden without waiting for the
    // flow to act on the request.
    mQuitPending = true;
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(1));
}

void HUDTarget::UpdateClock()
{
    HUDServices& game = GetHUDServices();
    // Without a simulator the globals would all read 0 and show as midnight, so the last values
    // are left in place.
    if (!game.HasSimulator())
        return;
    const int hour = game.GetSimGlobal(cSimulator::kGlobalHour);
    UIDB::UIDBSetInt("mins", game.GetSimGlobal(cSimulator::kGlobalMinute));
    UIDB::UIDBSetInt("secs", game.GetSimGlobal(cSimulator::kGlobalSecond));
    UIDB::UIDBSetInt("hours24", hour);
    const unsigned short pm[] = {'p', 'm', 0};
    const unsigned short am[] = {'a', 'm', 0};
    UIDB::UIDBSetString("meridian", hour >= 12 ? pm : am);
    // Turns the 24-hour clock into 12 hours: 0 becomes 12 am, 12 stays 12 pm and 15 becomes 3 pm.
    const int hours = hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour);
    UIDB::UIDBSetInt("hours", hours);
    char clock[32];
    Snprintf(clock, sizeof clock, "clock %d:%02d %s", hours, game.GetSimGlobal(cSimulator::kGlobalMinute),
             hour >= 12 ? "pm" : "am");
    // The traced text has no seconds, so the refreshes within one game minute add a single line to
    // the trace.
    if (std::strcmp(clock, mTracedClock) != 0)
    {
        std::strcpy(mTracedClock, clock);
        TraceHUD(clock);
    }
}

void HUDTarget::UpdateTutorialLocks()
{
    if (mTutorialStage == kCurrentTutorialStage)
        return;
    // Stored before ShowHUD is called, because ShowHUD looks up its locks by this stage. Later
    // updates find the stage unchanged and return at once.
    mTutorialStage = kCurrentTutorialStage;
    if (mTutorialStage == 1)
        ShowHUD();
}

void HUDTarget::Update()
{
    UpdateTutorialLocks();
    // Compares first and then counts down, so after a reset to kClockFrames the clock is refreshed
    // on exactly that many updates later.
    if (mClockCountdown-- == 1)
    {
        mClockCountdown = kClockFrames;
        UpdateClock();
    }
}

// Reading the request also clears it, so one request from the layer starts at most one attempt.
bool HUDTarget::TakeFireRequest()
{
    if (!mpH2D || !mpH2D->GetStartFire())
        return false;
    mpH2D->SetStartFire(false);
    return true;
}

// False means that the fire object is missing, or that no object both passed its draw and can
// burn.
bool HUDTarget::StartFire()
{
    HUDServices& game = GetHUDServices();
    ObjSelector* fire = game.FindFireSelector(kFireGUID);
    if (!fire)
        return false;
    for (const HUDServices::FireCandidate& candidate : game.GetActiveLotObjects())
    {
        if (candidate.person)
            continue;
        // The draw comes before the burn test, so objects that cannot burn use up a random number
        // too. Swapping the two would change which object a given random sequence picks.
        if (game.Rand() % 100 < kFireChance && candidate.canBurn)
        {
            game.StartFireAt(candidate.object, fire);
            return true;
        }
    }
    return false;
}

void HUDTarget::OnPlayerHUDShow()
{
    mPlayerHUDState = 2;
    UpdateActivePlayer(true);
}

// The movie has finished hiding the player HUD, so the meter pictures are installed again for its
// next showing.
void HUDTarget::OnPlayerHUDHide()
{
    mPlayerHUDState = 0;
    InstallHUDIcons();
}

// The pie menu is closed first, so that it does not stay open over a HUD that is going away.
void HUDTarget::OnPlayerHUDHideStart()
{
    if (InGameTarget* inGame = _gd.GetInGameTarget())
        if (const std::shared_ptr<UI::PieMenuView> menu = inGame->GetPieMenu())
            menu->CloseMenu(false, false, true);
    // The tav is detached only when the whole HUD is out of view; if just the player part hides
    // during live mode, it stays attached.
    if (!ShouldHUDBeVisible())
        UpdateActivePlayer(false);
    mPlayerHUDState = 1;
}

void HUDTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // A missing value or one that is not a number reads as 0.
    const int number = value ? std::atoi(value) : 0;
    // The value is not looked at: each write adds one pause, and nothing in this class gives it
    // back.
    if (varcmp(name, "HUD_pause"))
        GetHUDServices().IncPause();
    else if (varcmp(name, "HUD_state"))
        mHUDState = number;
    else if (varcmp(name, "HUD_playerState"))
    {
        switch (number)
        {
        case 0:
            OnPlayerHUDHide();
            break;
        case 1:
            OnPlayerHUDHideStart();
            break;
        case 2:
            OnPlayerHUDShow();
            break;
        case 3:
            mPlayerHUDState = 3;
            break;
        default:
            break;
        }
    }
    else if (varcmp(name, "HUD_hideImmediate"))
    {
        // Runs both steps of a normal hide in order, so the menu is closed and the pictures are
        // reinstalled even though the movie skips its animation.
        OnPlayerHUDHideStart();
        OnPlayerHUDHide();
        mHUDState = 0;
        mPlayerHUDState = 0;
    }
    else if (varcmp(name, "HUD_gotoXAMFailed"))
        mQuitState = 0;
}

// Every path, a null or unknown name included, returns an answer made by NewMovieAnswer, so the
// caller can treat them all alike.
char* HUDTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    char number[16];
    if (StartsWith(name, "HUD_tutorial"))
    {
        Snprintf(number, sizeof number, "%d", mTutorialStage);
        return NewMovieAnswer(number);
    }
    if (StartsWith(name, "HUD_modeless_has_continue"))
        return NewMovieAnswer(mpModeless && mpModeless->hasContinue ? "1" : "0");
    if (StartsWith(name, "HUD_quit_requested"))
        return NewMovieAnswer(mQuitState == 1 ? "1" : "0");
    if (varcmp(name, "HUD_hidden"))
        return NewMovieAnswer(ShouldHUDBeVisible() ? "0" : "1");
    // An empty answer tells the movie that no HUD exists, during a lot transition or once the quit
    // state has reached 2.
    if (StartsWith(name, "HUD_exists"))
        return NewMovieAnswer(AnyLotTransition() || mQuitState >= 2 ? "" : "loaded");
    return NewMovieAnswer("");
}

unsigned short* HUDTarget::GetLocalizable(const char* name)
{
    // The size is in bytes, two for each 16-bit unit. The buffer comes from the movie's heap and
    // must go back through TavsVurFreeFunc.
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kScratchUnits * 2));
    // Made empty first, so an unknown name or an absent dialog gives an empty text instead of
    // whatever the heap held.
    scratch[0] = 0;
    if (name && mpModeless)
    {
        const BString2* field = nullptr;
        if (varcmp(name, "HUD_modeless_dialog_title"))
            field = &mpModeless->title;
        else if (varcmp(name, "HUD_modeless_dialog_text"))
            field = &mpModeless->text;
        else if (varcmp(name, "HUD_modeless_continue_text"))
            field = &mpModeless->continueText;
        if (field && field->length() > 0)
            CopyUnits(scratch, field->c_str(), kScratchUnits);
    }
    // Kept apart from the dialog's names because the lot name must be answered when no dialog is
    // held.
    if (name && varcmp(name, "HUD_lot_name"))
    {
        const char* key = nullptr;
        // During a transition the name comes from the lot being loaded, not from the current
        // house.
        if (AnyLotTransition())
            key = EHouse::GetHouseNameText(_globals.GetTransitionID());
        else if (const EHouse* house = _globals.GetCurHouse())
            key = house->GetHouseName();
        if (key)
        {
            const ELocString text = _globals.HouseNameText(key);
            CopyUnits(scratch, text.c_str(), kScratchUnits);
        }
    }
    // Rewrites the buffer in place, so it must run before the answer is made from it.
    UIQDTarget::UIQDSubstitutionStrings(scratch, kScratchUnits, nullptr, nullptr);
    unsigned short* answer = NewExactTextAnswer(scratch);
    TavsVurFreeFunc(scratch);
    return answer;
}

// Only registers MakeHUD; no HUD is made until the level asks for its screen.
void InstallHUD()
{
    SetLevelHUDScreenMaker(MakeHUD);
}
