/*
 * Turns each console-requirement event into a request to the single message window, and answers a
 * movie's TRC_ names from this object's own fields. The Show and Spawn methods fill in a request
 * or a text and hand it to NewTrcTarget, while removing, hiding and asking go through Existing and
 * do nothing when there is no window. On the movie's side, TRC_loaded places the widgets and
 * starts a fade; its end comes back as TRC_show_callback, and only after that does TRC_X_BUTTON
 * close the dialog.
 */
#include "ui/screens/system/dialogs/TRCTarget.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/frontend/MainMenuTarget.h"
#include "ui/screens/system/frontend/PauseMenuTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr const char* kGetNames[] = {"TRC_swf_boxWidth", "TRC_swf_Type", "TRC_swf_boxHeight1", "TRC_swf_boxHeight2",
                                     "TRC_swf_boxHeight3"};
constexpr const char* kSetNames[] = {"TRC_ready",         "TRC_show_callback", "TRC_hide_callback",
                                     "TRC_DPAD_UP",       "TRC_DPAD_DOWN",     "TRC_X_BUTTON",
                                     "TRC_SELECT_BUTTON", "TRC_CANCEL_BUTTON", "TRC_loaded"};
constexpr const char* kTextNames[] = {"TRC_title_text", "TRC_body_text", "TRC_sel0", "TRC_sel1", "TRC_sel2"};
constexpr const char* kEmptyPictures[] = {"TRC_icon", "TRC_icon_background", "TRC_picture"};
constexpr const char* kBackground = "TRC_background";
constexpr const char* kTweenTarget = "TRC";
constexpr int kFadeIn = 175;
constexpr const char* kButtons[] = {"TRC_button0", "TRC_button1", "TRC_button2"};

char* NumberAnswer(int value)
{
    // The buffer comes from the UI player's heap and is handed to the caller; a failed allocation
    // is passed on as null.
    auto* answer = static_cast<char*>(TavsVurMalloc(TRCTarget::kNumberAnswerSize));
    if (answer)
        Snprintf(answer, TRCTarget::kNumberAnswerSize, "%d", value);
    return answer;
}

char* TextAnswer(const char* text)
{
    // The text is printed through "%s", so a percent sign in it is not taken for a format.
    auto* answer = static_cast<char*>(TavsVurMalloc(TRCTarget::kNumberAnswerSize));
    if (answer)
        Snprintf(answer, TRCTarget::kNumberAnswerSize, "%s", text);
    return answer;
}

} // namespace

TRCTarget::TRCTarget()
{
    BindCallbacks();
    SetName("TRCTarget");
    UIObjectBaseInit();
    NameCommands(true);
    for (const char* name : kEmptyPictures)
        Install2DObject(name, EResourceManager::CalcId("EMPTY"), 0);
    Install2DObject(kBackground, EResourceManager::CalcId("WAF_POPUP_BG_WHITE2"), 0);
    InstallUpdate(kUpdatePriority);
}

TRCTarget::~TRCTarget()
{
    // During destruction this call binds to this class's own HideDialog, whatever a derived class
    // overrides.
    HideDialog();
    NameCommands(false);
    UIObjectBaseClean();
}

// One walk over the three tables serves both directions, so a name added to a table is installed
// by the constructor and taken back by the destructor without further edits.
void TRCTarget::NameCommands(bool install)
{
    for (const char* name : kGetNames)
        install ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
    for (const char* name : kSetNames)
        install ? InstallSetVariableCommand(name) : UnInstallSetVariableCommand(name);
    for (const char* name : kTextNames)
        install ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
}

void TRCTarget::ShowCoreDialog(long)
{
    UI::NewTrcTarget::GetSingleton().ShowTRCWindow(UI::TRCText("trc_controller_disconnect"));
}

void TRCTarget::ShowUnknownDialog(long)
{
    UI::NewTrcTarget::GetSingleton().ShowTRCWindow(UI::TRCText("trc_unknown_extension"));
}

void TRCTarget::ShowExtensionDialog(_PADDataType type, long)
{
    // Only kPadDataExtension leads to a window; any other type is dropped here without a message.
    if (type == kPadDataExtension)
        UI::NewTrcTarget::GetSingleton().ShowTRCWindow(UI::TRCText("trc_nunchuck_disconnect"));
}

void TRCTarget::ShowBatteryLowDialog(long)
{
    // With either stress-test flag set, the low-battery event ends here and no window is
    // requested.
    if (_globals.stress_test_app || _globals.stress_test_app_autonomy)
        return;
    // The texts are named locals so that they live until SpawnDialog has returned, whatever the
    // request keeps of them.
    const UI::TRCText text("trc_low_battery");
    const UI::TRCText button("DEF_ok");
    UI::stTRCParams request;
    request.buttonCount = 1;
    request.text = text;
    request.button0Text = button;
    request.windowMode = UI::kTRCModeSystem;
    UI::NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void TRCTarget::SpawnPauseMenuSavingDialog()
{
    // The open pause menu shows its own saving window, which starts the
    // write once it is up.
    if (UI::PauseMenuTarget* menu = UI::PauseMenuTarget::Active())
    {
        menu->SpawnSavingGameDialog();
        return;
    }
    // Reached only without an active pause menu. No onShown is set on this request, so showing the
    // notice starts no write by itself.
    const UI::TRCText text("ngc_info_savingdata_body");
    UI::stTRCParams request;
    request.buttonCount = 0;
    request.text = text;
    request.windowMode = UI::kTRCModeSystem;
    request.callerScreen = static_cast<UIScreenID>(26);
    UI::NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void TRCTarget::SpawnMainMenuSavingDialog()
{
    // The main menu's window makes the first start's files once it is up.
    if (UI::MainMenuTarget* menu = _gd.GetMainMenu())
    {
        menu->SpawnSavingGameDialog();
        return;
    }
    // Without a main menu the notice is only shown: nothing here leads to MainMenuTarget's
    // CreateInitialSaveGame.
    const UI::TRCText text("ngc_info_savingdata_body");
    UI::stTRCParams request;
    request.buttonCount = 0;
    request.text = text;
    request.windowMode = UI::kTRCModeSystem;
    UI::NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void TRCTarget::RemoveDialog()
{
    if (UI::NewTrcTarget* window = UI::NewTrcTarget::Existing())
        window->RemoveDialog();
}

void TRCTarget::HideDialog()
{
    if (UI::NewTrcTarget* window = UI::NewTrcTarget::Existing())
        window->HideDialog();
}

bool TRCTarget::IsShowing()
{
    // The mode argument narrows the question to system messages, and with no window object the
    // answer is false.
    const UI::NewTrcTarget* window = UI::NewTrcTarget::Existing();
    return window && window->IsShowing(UI::kTRCModeSystem);
}

char* TRCTarget::GetVariable(const char* name)
{
    if (varcmp(name, "TRC_exists"))
    {
        mExistsAnswered = true;
        return TextAnswer("loaded");
    }
    if (varcmp(name, "TRC_swf_Type"))
        return NumberAnswer(kScreenType);
    if (varcmp(name, "TRC_swf_boxWidth"))
        return NumberAnswer(kBoxWidth);
    // The 40 added here is the same 40 SetupWidgets adds when it centres the box, so the two must
    // change together. A stored height of 100 is answered as 140.
    if (varcmp(name, "TRC_swf_boxHeight1"))
        return NumberAnswer(mBoxHeights[0] + 40);
    if (varcmp(name, "TRC_swf_boxHeight2"))
        return NumberAnswer(mBoxHeights[1]);
    if (varcmp(name, "TRC_swf_boxHeight3"))
        return NumberAnswer(mBoxHeights[2]);
    return TextAnswer("");
}

unsigned short* TRCTarget::GetLocalizable(const char* name)
{
    // 8192 bytes hold 4096 two-byte units, which bounds both the copy and the substitution. The
    // buffer starts zeroed, so a name that matches nothing gives an empty text.
    constexpr int kUnits = kTextAnswerSize / 2;
    unsigned short scratch[kUnits] = {};
    const unsigned short* source = nullptr;
    if (name && std::strncmp(name, "TRC_sel", 7) == 0)
    {
        // The number after the seven letters of "TRC_sel" picks the option: 1 and 2 stand for
        // themselves, and anything else, even no digit at all, gives option 0.
        const int n = std::atoi(name + 7);
        source = options[n == 1 ? 1 : n == 2 ? 2 : 0].c_str();
    }
    else if (varcmp(name, "TRC_body_text"))
        source = body.c_str();
    else if (varcmp(name, "TRC_title_text"))
        source = title.c_str();
    if (source)
        WideStrCopy(scratch, source, kUnits);
    // The substitution works on the scratch copy, so the stored title, body and options are not
    // altered and can be answered again.
    UIQDTarget::UIQDSubstitutionStrings(scratch, kUnits, nullptr, nullptr);
    // The length is taken after the substitution, which may have changed it. The answer is then
    // allocated to fit with its terminator: 5 units take 12 bytes.
    int length = 0;
    while (scratch[length])
        ++length;
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(static_cast<unsigned int>((length + 1) * 2)));
    if (answer)
        std::memcpy(answer, scratch, static_cast<std::size_t>(length + 1) * 2);
    return answer;
}

void TRCTarget::SetVariable(const char* name, const char*)
{
    if (varcmp(name, "TRC_X_BUTTON"))
    {
        // The button counts only once the show callback has set mShownState to 1, and only for a
        // dialog with at least one selection; a notice without buttons ignores it.
        if (mShownState == 1 && number_of_selections >= 1)
        {
            if (UIAUDIO* audio = UIAUDIO::Existing())
                audio->PlaySound(audio->GetSound("UI_ACCEPT"));
            HideDialog();
        }
    }
    else if (varcmp(name, "TRC_loaded"))
    {
        mLoaded = true;
        // The widgets are placed first, then the whole movie is made visible at alpha 0, so
        // nothing appears at full strength before the tween raises it to 255.
        SetupWidgets();
        mReflow.OpenReflowBlock();
        mReflow.Reflow_Id(kTweenTarget);
        mReflow.Reflow_Visibility(true);
        mReflow.Reflow_Alpha(0);
        mReflow.SubmitReflowBlock();
        mReflow.OpenTweenBlock(kTweenTarget, kFadeIn, 0, "TRC_show_callback");
        mReflow.Tween_Alpha(255);
        mReflow.SubmitTweenBlock();
        mShown = true;
    }
    else if (varcmp(name, "TRC_show_callback"))
    {
        const UIScreenManager* manager = UIScreenManager::Existing();
        // If the widget screen has been unloaded by the time the fade ends, the state is 0 and the
        // button stays without effect. With no screen manager the dialog counts as shown.
        mShownState = manager && manager->IsUIScreenUnloaded(kScreenTRCWidget) ? 0 : 1;
    }
    else if (varcmp(name, "TRC_hide_callback"))
    {
        mShown = false;
        HideDialog();
    }
}

void TRCTarget::SetupWidgets()
{
    // The box is centred on y 224. With mBoxHeights[0] at 100, boxTop is 224 - 70 = 154 and
    // mTextTop is 224 - 50 + 12 = 186.
    const int boxTop = 224 - (mBoxHeights[0] + 40) / 2;
    mTextTop = 224 - mBoxHeights[0] / 2 + 12;
    mReflow.OpenReflowBlock();
    mReflow.Reflow_Id("TRC_swf_container");
    mReflow.Reflow_X(140);
    mReflow.Reflow_Y(boxTop);
    for (int i = 0; i < 3; ++i)
    {
        mReflow.Reflow_Id(kButtons[i]);
        // With two selections, buttons 0 and 1 are visible and button 2 is hidden.
        mReflow.Reflow_Visibility(i < number_of_selections);
        mReflow.Reflow_Action(i == preselected ? "Select" : "Unselect");
    }
    mReflow.Reflow_Id("TRC_title");
    mReflow.Reflow_X(mBoxLeft + 32);
    mReflow.Reflow_Y(mTextTop);
    mReflow.Reflow_W(280);
    // These elements share the title's left edge and start mPictureSize below it, so with a size
    // of 0 they begin at the title's own height.
    for (const char* element : {"TRC_picture", "TRC_icon", "TRC_icon_background", "TRC_body", "TRC_options"})
    {
        mReflow.Reflow_Id(element);
        mReflow.Reflow_X(mBoxLeft + 32);
        mReflow.Reflow_Y(mTextTop + mPictureSize);
    }
    mReflow.SubmitReflowBlock();
}
