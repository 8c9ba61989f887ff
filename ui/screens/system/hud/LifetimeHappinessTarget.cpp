/*
 * Shows a single modal window, either explaining the goal or listing a household's totals.
 * ShowWindow stores the mode and the close callback and then loads the screen; the movie reads the
 * mode and texts through GetVariable and GetLocalizable, and its HPW_Choice message closes the
 * window and runs the callback. Load and Unload mirror each other: one takes control and the focus
 * from the screen that had it, the other gives both back. The object itself outlives each showing
 * until DestroySingleton.
 */
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

#include "foundation/text/ELocString.h"
#include "game/globals/EGlobal.h"
#include "simulation/town/household/Family.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/system/hud/HUDServices.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <algorithm>
#include <cstring>

namespace UI
{

namespace
{

LifetimeHappinessTarget* sWindow = nullptr;

constexpr const char* kHappinessColour = "<COLOR_FF107DE6>";
constexpr int kMoneyUnits = 64;

// Texts built up in a scratch of a fixed size, cut rather than overrun.
class TextBuilder
{
public:
    TextBuilder(unsigned short* buffer, int capacity) : mBuffer(buffer), mCapacity(capacity) { mBuffer[0] = 0; }
    TextBuilder& Add(const unsigned short* text)
    {
        // The test on mLength + 1 keeps a unit for the closing zero, which is rewritten after each
        // call, so the buffer is a finished string at all times.
        for (; text && *text && mLength + 1 < mCapacity; ++text)
            mBuffer[mLength++] = *text;
        mBuffer[mLength] = 0;
        return *this;
    }
    TextBuilder& Add(const char* text)
    {
        // The cast through unsigned char stops sign extension: a byte 0xE9 becomes 0x00E9, where a
        // signed char would give 0xFFE9.
        for (; text && *text && mLength + 1 < mCapacity; ++text)
            mBuffer[mLength++] = static_cast<unsigned char>(*text);
        mBuffer[mLength] = 0;
        return *this;
    }
    TextBuilder& Localised(const char* key)
    {
        const ELocString text = _globals.GetNewUIString(key, true);
        return Add(text.c_str());
    }

private:
    unsigned short* mBuffer;
    int mCapacity;
    int mLength = 0;
};

void AddStatLine(TextBuilder& out, int amount, bool symbol, const char* label)
{
    unsigned short money[kMoneyUnits];
    UIObjectBase::makeMoneyString(amount, money, kMoneyUnits, symbol);
    out.Add(kHappinessColour).Add(money).Add(" ").Localised(label);
}

} // namespace

LifetimeHappinessTarget& LifetimeHappinessTarget::GetSingleton()
{
    if (!sWindow)
        sWindow = new LifetimeHappinessTarget();
    return *sWindow;
}

LifetimeHappinessTarget* LifetimeHappinessTarget::Existing()
{
    return sWindow;
}

void LifetimeHappinessTarget::DestroySingleton()
{
    delete sWindow;
    sWindow = nullptr;
}

// No screen is loaded here, so making the singleton shows nothing until ShowWindow.
LifetimeHappinessTarget::LifetimeHappinessTarget()
{
    BindCallbacks();
    SetName("LifetimeHappinessTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    for (const char* name : {"qlm7_hapiness_point_window_ready", "HPW_Choice"})
        InstallSetVariableCommand(name);
    for (const char* name : {"HPW_exists", "HPW_windowMode"})
        InstallGetVariableCommand(name);
    for (const char* name : {"HPW_instructions", "HPW_points", "HPW_stats"})
        InstallGetLocalizableCommand(name);
}

LifetimeHappinessTarget::~LifetimeHappinessTarget()
{
    // A window that goes while showing gives back the control it took.
    if (IsShowing())
        Unload();
    UIObjectBaseClean();
}

// The screen manager's view wins when there is one; mLoaded answers only without it.
bool LifetimeHappinessTarget::IsShowing() const
{
    if (const UIScreenManager* screens = UIScreenManager::Existing())
        return screens->IsScreenManaged(kScreen);
    return mLoaded;
}

bool LifetimeHappinessTarget::IsUnloading() const
{
    const UIScreenManager* screens = UIScreenManager::Existing();
    return screens && screens->IsUIScreenMarkedForUnloading(kScreen);
}

void LifetimeHappinessTarget::ShowWindow(eLifetimeHappinessWindowMode mode, const CBFunctor0& onClose)
{
    // A second request while the window shows changes neither the mode nor the callback of the
    // first.
    if (IsShowing())
        return;
    mMode = kLifetimeHappinessExplanation;
    mRememberedScreen = 0;
    mOnClose = CBFunctor0();
    mMode = mode;
    mOnClose = onClose;
    Load();
}

// The stored callback is not run; it stays in mOnClose until the next ShowWindow replaces it.
void LifetimeHappinessTarget::HideDialog()
{
    if (IsShowing())
        Unload();
}

void LifetimeHappinessTarget::Load()
{
    UITakeControl(kControlAllPaused);
    UIScreenManager* screens = UIScreenManager::Existing();
    if (screens)
    {
        // The focused screen is noted before this one is loaded, so that Unload can hand focus and
        // input back to it.
        mRememberedScreen = screens->GetFocusedScreen();
        if (mRememberedScreen != kScreen)
        {
            screens->SetScreenFocus(mRememberedScreen, false, false);
            screens->SetHandlesInput(mRememberedScreen, false);
        }
        screens->LoadUIScreen(kScreen);
    }
    mLoaded = true;
}

void LifetimeHappinessTarget::Unload()
{
    UIScreenManager* screens = UIScreenManager::Existing();
    if (screens)
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    // Matches the test in Load: focus and input are handed back only where they were taken away.
    if (screens && mRememberedScreen != kScreen)
    {
        screens->SetScreenFocus(mRememberedScreen, true, false);
        screens->SetHandlesInput(mRememberedScreen, true);
    }
    mLoaded = false;
}

void LifetimeHappinessTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_hapiness_point_window_ready"))
        SetFlashReady(kScreen);
    else if (varcmp(name, "HPW_Choice"))
    {
        // Closing comes before the callback; the other way round, Unload would shut a window that
        // the callback had just opened.
        Unload();
        // The callback may open the window again: it runs on a copy.
        const CBFunctor0 onClose = mOnClose;
        // Cleared before the call, so that a callback stored by a new ShowWindow is not wiped.
        mOnClose = CBFunctor0();
        if (onClose)
            onClose();
    }
    (void)value;
}

char* LifetimeHappinessTarget::GetVariable(const char* name)
{
    const char* text = "";
    if (name && varcmp(name, "HPW_exists"))
        text = "loaded";
    else if (name && varcmp(name, "HPW_windowMode"))
        text = mMode == kLifetimeHappinessSummary ? "1" : "0";
    return NewMovieAnswer(text);
}

// The scratch itself is the answer, so it is not freed here. An unknown name gives an empty text,
// as do the points and stats without a selected household; the instructions need no household.
unsigned short* LifetimeHappinessTarget::GetLocalizable(const char* name)
{
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kScratchUnits * 2));
    TextBuilder out(scratch, kScratchUnits);
    Family* family = GetHUDServices().GetSelectedFamily();
    if (name && varcmp(name, "HPW_instructions"))
    {
        const ELocString days = _globals.GetNewUIString("SM1_Lifetime_Happiness_Play_100_days", true);
        out.Localised("SM1_Lifetime_Happiness_Description_Part1")
            .Add("\n")
            .Add(kHappinessColour)
            .Add(RemoveSpaceInString(days))
            .Add("\n")
            .Localised("SM1_Lifetime_Happiness_Description_Part2");
    }
    else if (name && varcmp(name, "HPW_points") && family)
    {
        unsigned short points[kMoneyUnits];
        makeMoneyString(static_cast<int>(family->GetCompletedLifetimeHappinessPointsTotalCount()), points, kMoneyUnits,
                        false);
        // The number is not added to the text but stored in the UIDB, and that has to happen
        // before the substitution pass at the end.
        UIDB::UIDBSetString("RewardsPts", points);
        out.Localised("HPW_Total_Collected");
    }
    else if (name && varcmp(name, "HPW_stats") && family)
    {
        AddStatLine(out, family->GetCompletedWishesTotalCount(), false, "SM1_Wishes_Completed");
        out.Add("\n");
        AddStatLine(out, family->GetCompletedOpportunityTotalCount(), false, "SM1_Opportunities_Completed");
        out.Add("\n");
        AddStatLine(out, family->GetCompletedLifetimeWishCount(), false, "SM1_LTWishes_Completed");
        out.Add("\n");
        AddStatLine(out, family->GetNetWorth(), true, "SM1_Money_Gathered");
    }
    UIQDTarget::UIQDSubstitutionStrings(scratch, kScratchUnits, nullptr, nullptr);
    scratch[kTextUnits - 1] = 0;
    return scratch;
}

} // namespace UI
