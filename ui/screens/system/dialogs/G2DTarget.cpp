/*
 * Runs one modal question window at a time, from a caller's UIDialog to the callback that carries
 * the answer. SpawnDialog copies the texts, measures them and loads the movie; the movie then asks
 * for values through GetVariable and GetLocalizable and reports back through SetVariable. mState
 * ties both sides together: idle, spawned, fading in, visible, close requested, fading out,
 * unloading and idle again, moved on partly by movie messages and partly by Update. Callbacks and
 * a waiting request are held as pointers into the caller's UIDialog, so that object has to outlive
 * the window.
 */
#include "ui/screens/system/dialogs/G2DTarget.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "interactors/core/Interactor.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/host/UIHostStartup.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/core/text/VurParagraph.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Milliseconds, used when a dialog gives a timeout of -1. SpawnDialog divides by 1000, so 60000
// becomes 60 seconds.
int g_g2dDialogTimeout = 60000;
bool G2DTarget::m_bInitComplete = false;

namespace
{

constexpr const char* kAnalogNavigation = "DisableAnalogNavigation";
constexpr const char* kEmptyPicture = "EMPTY";
constexpr const char* kInfoIcon = "ICON_INFO";
// The position is the option index: entry i is the button for mOptions[i] and is lit when
// mSelected is i.
constexpr const char* kButtonNames[G2DTarget::kMaxSelections] = {"G2D_button0", "G2D_button1", "G2D_button2"};

// A readable name needs an entry here and a branch in GetVariable, which logs a name it has no
// branch for and answers with an empty string.
constexpr const char* kReadable[] = {"G2D_exists",         "G2D_swf_Type",       "G2D_swf_boxWidth",
                                     "G2D_swf_boxHeight1", "G2D_swf_boxHeight2", "G2D_swf_boxHeight3"};
constexpr const char* kSettable[] = {"G2D_ready",         "G2D_show_callback", "G2D_hide_callback",
                                     "G2D_DPAD_UP",       "G2D_DPAD_DOWN",     "G2D_X_BUTTON",
                                     "G2D_SELECT_BUTTON", "G2D_CANCEL_BUTTON", "G2D_loaded"};
constexpr const char* kLocalised[] = {"G2D_title_text", "G2D_body_text", "G2D_body2_text",
                                      "G2D_sel0",       "G2D_sel1",      "G2D_sel2"};

// Both strings must be non-null, which is why the handlers below test the name before they compare
// it.
bool Is(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

bool DebugOption(const char* name)
{
    return IsDebugOptionOn(name);
}

void PlayUISound(const char* name)
{
    if (UIAUDIO* audio = UIAUDIO::Existing())
        audio->PlaySound(EResourceManager::CalcId(name, true));
}

unsigned int PictureId(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

// The title as the debug output prints it.
void Narrow(const BString2& text, char* out, int size)
{
    // The terminator goes in first, so an empty title still leaves a printable string.
    out[0] = 0;
    if (text.length() > 0)
        QZ::StdC::CopyUCS2ToUTF8(text.c_str(), static_cast<int>(text.length()), out, size);
}

bool IsWhiteSpace(unsigned short c)
{
    return IsSpaceW(c);
}

} // namespace

G2DTarget::G2DTarget() : mTracker(0, 640, 0, 448)
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    for (const char* name : kReadable)
        InstallGetVariableCommand(name);
    for (const char* name : kSettable)
        InstallSetVariableCommand(name);
    for (const char* name : kLocalised)
        InstallGetLocalizableCommand(name);
    // The three picture names start out as EMPTY. SetShaders and UnloadDialog later remove and
    // install them in pairs, so a removal finds something installed.
    Install2DObject("G2D_icon", PictureId(kEmptyPicture), 0);
    Install2DObject("G2D_icon_background", PictureId(kEmptyPicture), 0);
    Install2DObject("G2D_picture", PictureId(kEmptyPicture), 0);
    m_bInitComplete = true;
    _globals.SetGenericDialog(this);
    SetUIDialogScreen(this);
}

G2DTarget::~G2DTarget()
{
    // The registrations are cleared only while they still point here, so another dialog that has
    // taken the place keeps it.
    if (GetUIDialogScreen() == this)
        SetUIDialogScreen(nullptr);
    if (_globals.GetGenericDialog() == this)
        _globals.SetGenericDialog(nullptr);
    // mActive is set when the movie asks for G2D_exists and cleared in UnloadDialog, so this
    // branch covers destruction while the movie is still up.
    if (mActive)
    {
        PopVurButtonFilters();
        if (UIScreenManager* screens = UIScreenManager::Existing())
            screens->UnloadUIScreen(kScreen);
    }
    _gd.SetInteractorBlocked(false);
    m_bInitComplete = false;
    UIObjectBaseClean();
}

void G2DTarget::PushVurButtonFilters()
{
    mButtonFilter = static_cast<int>(pushVurButtonFilterALL(kName));
}

void G2DTarget::PushVurButtonFiltersForPlayer()
{
    PushVurButtonFilters();
}

// -1 marks that no filter is held and 0 is treated the same way, so a second call does nothing.
// Both UnloadDialog and the destructor rely on that.
void G2DTarget::PopVurButtonFilters()
{
    if (mButtonFilter != 0 && mButtonFilter != -1)
        popVurButtonFilter(static_cast<unsigned int>(mButtonFilter));
    mButtonFilter = -1;
}

// The argument is ignored, so players are not told apart; input counts whenever there is something
// to choose.
bool G2DTarget::CheckPlayerInput(const char*) const
{
    return HasOptions();
}

void G2DTarget::GetOptionsBox(int& left, int& top, int& right, int& bottom) const
{
    left = mOptionsLeft;
    top = mOptionsTop;
    right = mOptionsRight;
    bottom = mOptionsBottom;
}

// Texts are compared by content but callbacks by address. A second UIDialog with the same words
// and its own callback members therefore counts as a different request.
bool G2DTarget::IsSameAsCurrent(const UIDialog& dialog) const
{
    if (dialog.body != mBody)
        return false;
    for (int i = 0; i < kMaxSelections; ++i)
        if (dialog.options[i] != mOptions[i])
            return false;
    return &dialog.selectionCallback == mpSelectionCallback && &dialog.zeroInputCallback == mpZeroInputCallback &&
           &dialog.dialogClosedCallback == mpDialogClosedCallback && dialog.preselected == mPreselected &&
           dialog.number_of_selections == mNumberOfSelections;
}

// Starts a dialog when the window is idle and otherwise keeps the request for later. The work goes
// on after the return: the movie has to load and send G2D_loaded before anything shows.
void G2DTarget::SpawnDialog(UIDialog* dialog)
{
    if (!dialog)
        return;
    if (dialog->body.length() == 0)
    {
        // Nothing would show and nothing would answer: the caller waits,
        // and the log says for which question.
        char title[256];
        Narrow(dialog->title, title, sizeof(title));
        Printf("G2DTarget::SpawnDialog - ignored a dialog without a body {%s}\n", title);
        return;
    }
    // There is one waiting place. A newer request overwrites the one waiting, and a repeat of the
    // dialog already on screen is dropped, so callers may ask again while it is up.
    if (mState != kIdle)
    {
        if (!IsSameAsCurrent(*dialog))
            mpPending = dialog;
        return;
    }
    // Reset has to come first, because it clears the callback pointers that SetupDialogData then
    // fills in.
    Reset(*dialog);
    SetupDialogData(*dialog);
    if (DebugOption("enable_modal_dialog_timeout"))
        mFullTimeout = kDebugTimeout;
    else
        mFullTimeout = static_cast<float>(dialog->timeout == -1 ? g_g2dDialogTimeout : dialog->timeout) / 1000.0f;
    mRemainingTimeout = mFullTimeout;

    InstallUpdate(kUpdatePriority);
    SetShaders(*dialog);
    CalculateBackgroundSize();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    _gd.SetInteractorBlocked(true);
    if (!DebugOption("stop_reading_DPD"))
    {
        // UnloadUI gives this visibility reference back under the same debug option.
        CURTarget* cursor = CURTarget::Instance();
        cursor->AddVisibilityRef(mCursorHandle, "G2DTarget::SpawnDialog");
        cursor->SetCursorState(CURTarget::kCursorPointer);
    }
    PlayUISound("UI_WARNING_DIALOG");
    mSpawned = true;
    mState = kSpawned;
}

// Prepares for a freshly spawned dialog. The pause taken here is released once in UnloadDialog. A
// request that takes over a visible window does not pass through here, so the pause count stays
// even.
void G2DTarget::Reset(const UIDialog& dialog)
{
    // Unknown matches neither selected nor unselected, so the first ReflowButtonSelection sends a
    // state for all the buttons.
    for (int& sent : mButtonSent)
        sent = kButtonUnknown;
    mpPending = nullptr;
    mSelected = dialog.preselected;
    mMenu = InteractorModule::PointerToMenuInteractor();
    mMenu.SetLastIndex(static_cast<unsigned int>(dialog.preselected));
    mpSelectionCallback = nullptr;
    mpZeroInputCallback = nullptr;
    if (cSimulator* simulator = GetSimulator())
        simulator->IncPause();
    using InteractorModule::InteractorManager;
    if (InteractorManager* interactors = InteractorManager::Instance(); interactors && interactors->IsInitialized())
    {
        if (InteractorModule::Interactor* current =
                interactors->GetPlayerInteractor(0, interactors->GetPlayerInteractorType(0)))
            current->ResetInputState();
    }
}

// Copies the texts and flags and keeps pointers to the callbacks. Values out of range are logged
// and still stored, so later loops over the options run to kMaxSelections and compare with
// mNumberOfSelections inside.
void G2DTarget::SetupDialogData(const UIDialog& dialog)
{
    mMode = dialog.mode;
    if (mMode > 3)
        Printf("G2DTarget::SetupDialogData - bad mode {%d}\n", mMode);
    mNumberOfSelections = dialog.number_of_selections;
    if (mNumberOfSelections > kMaxSelections)
        Printf("G2DTarget::SetupDialogData - invalid number_of_selections {%d}\n", mNumberOfSelections);
    mContinueType = dialog.continueType;
    // A dialog without options has to use continue type 1; with 0 selections and type 2, for
    // example, the type is logged and becomes 1.
    if (mNumberOfSelections == 0 && mContinueType != 1)
    {
        Printf("G2DTarget::SetupDialogData - No input dialog w/continueType {%d} is INCORRECT\n", mContinueType);
        mContinueType = 1;
    }
    if (mContinueType > 3)
        Printf("G2DTarget::SetupDialogData - invalid continue type {%d}\n", mContinueType);
    mPreselected = dialog.preselected;
    if (mNumberOfSelections > 0 && mPreselected >= mNumberOfSelections)
        Printf("G2DTarget::SetupDialogData - preselected value {%d} out of range for {%d} items\n", mPreselected,
               mNumberOfSelections);
    mFirstFlag = dialog.firstFlag != 0;
    mMayTimeOut = dialog.mayTimeOut != 0;
    mCancelAllowed = dialog.cancelAllowed != 0;
    mClosedCallbackEnabled = dialog.closedCallbackEnabled != 0;
    mSelectButtonAccepts = dialog.selectButtonAccepts != 0;
    mTimedOut = false;

    mBody = dialog.body;
    mTitle = dialog.title;
    // The second text starts empty and is filled only when CalculateBody1AndBody2 splits the body
    // around a picture.
    mBody2 = BString2();
    for (int i = 0; i < kMaxSelections; ++i)
    {
        mOptions[i] = dialog.options[i];
        if (i < mNumberOfSelections && mOptions[i].length() == 0)
            Printf("G2DTarget::SetupDialogData - selection %d required, but no text provided\n", i);
    }
    mpPicture = dialog.picture;
    mPictureHeight = dialog.pictureHeight;
    mPictureWidth = dialog.pictureWidth;
    mpIcon = dialog.icon;
    mpIconBackground = dialog.iconBackground;
    // These point into the caller's dialog and are not copies. They are followed much later, the
    // selection callback only after the movie has unloaded.
    mpSelectionCallback = &dialog.selectionCallback;
    mpZeroInputCallback = &dialog.zeroInputCallback;
    mpDialogClosedCallback = &dialog.dialogClosedCallback;
}

// For the picture and both icon layers, an object given by the caller wins over an id, and an id
// wins over the default. Each name is removed before it is installed again.
void G2DTarget::SetShaders(const UIDialog& dialog)
{
    UnInstall2DObject("G2D_picture");
    if (dialog.picture)
        Install2DObject("G2D_picture", dialog.picture, 0);
    else
        Install2DObject("G2D_picture", dialog.pictureId != 0 ? dialog.pictureId : PictureId(kEmptyPicture), 0);

    // Without an icon of its own, a dialog with a title gets ICON_INFO and one without a title
    // gets the EMPTY picture.
    UnInstall2DObject("G2D_icon");
    if (dialog.icon)
        Install2DObject("G2D_icon", dialog.icon, 0);
    else if (dialog.iconId != 0)
        Install2DObject("G2D_icon", dialog.iconId, 0);
    else
        Install2DObject("G2D_icon", PictureId(dialog.title.length() > 0 ? kInfoIcon : kEmptyPicture), 0);

    UnInstall2DObject("G2D_icon_background");
    if (dialog.iconBackground)
        Install2DObject("G2D_icon_background", dialog.iconBackground, 0);
    else
        Install2DObject("G2D_icon_background",
                        dialog.iconBackgroundId != 0 ? dialog.iconBackgroundId : PictureId(kEmptyPicture), 0);
}

// Lays the text out in a throwaway paragraph and returns the size it took, wrapped to the given
// box. Null or empty text measures zero. The body and the title are measured here too, not just
// options.
EVec2 G2DTarget::GetOptionTextSize(const unsigned short* text, float fontSize, const EVec2& position, const EVec2& box)
{
    if (!text || !text[0])
        return EVec2(0.0f, 0.0f);
    VurParagraph paragraph;
    paragraph.Build(position, EVec2(position.x + box.x, position.y + box.y), fontSize, EVec4(1.0f, 1.0f, 1.0f, 1.0f),
                    kVurAlignLeft, text);
    return paragraph.size;
}

// One width serves all the buttons: the widest text, at least 32, plus 64, and no more than 320.
// The result thus lies between 96 and 320; a text 100 wide gives 164 and one 300 wide gives 320.
int G2DTarget::CalculateMaxOptionWidth() const
{
    float widest = 32.0f;
    for (int i = 0; i < kMaxSelections; ++i)
    {
        const EVec2 size =
            GetOptionTextSize(mOptions[i].c_str(), kBodyFontSize, EVec2(0.0f, 0.0f), EVec2(640.0f, 488.0f));
        widest = std::max(widest, size.x);
    }
    return std::min(static_cast<int>(widest) + 64, 320);
}

// Turns the texts into sizes before the movie asks for them. With no picture, a body 60 high, a
// title 20 high and two options, the title height is 44 and adds 48, the options add 22 + 60, and
// the content is 190. mBoxHeight1 is then 214 and mBoxHeight3 is 84.
void G2DTarget::CalculateBackgroundSize()
{
    // The body's tags are put in place once, so that what is measured is
    // what shows.
    if (mBody.length() > 0)
    {
        static unsigned short scratch[kScratchUnits];
        UIObjectBase::WideStrCopy(scratch, mBody.c_str(), kScratchUnits);
        UIQDTarget::UIQDSubstitutionStrings(scratch, kScratchUnits, nullptr, nullptr);
        mBody = scratch;
    }
    mBodyBox = EVec2(kBodyBoxWidth, kBodyBoxHeight);
    // Taken before a picture narrows mBodyBox, so the second text keeps the full width under the
    // picture.
    mBody2Box = mBodyBox;
    mTitleBox = EVec2(kTitleBoxWidth, kTitleBoxHeight);
    mOptionWidth = CalculateMaxOptionWidth();
    mBodyOrigin = EVec2(kCentreX - kBodyBoxWidth / 2, kCentreY - kBodyBoxHeight / 2);
    mBody2Origin = mBodyOrigin;
    mIconPosition = EVec2(mBodyOrigin.x - 32.0f, mBodyOrigin.y + 32.0f);
    mPictureSize = EVec2(0.0f, 0.0f);
    mBody2Offset = 0.0f;

    float content = 0.0f;
    if (mpPicture)
    {
        mPictureSize = EVec2(mPictureWidth, mPictureHeight);
        mBodyBox.x -= mPictureSize.x + 8.0f;
        mBodySize = GetOptionTextSize(mBody.c_str(), kBodyFontSize, mBodyOrigin, mBodyBox);
        // A picture at least as tall as the text beside it sets the height alone. Taller text is
        // split: the first part stays beside the picture and the rest goes below it, one line gap
        // further down.
        if (mPictureSize.y >= mBodySize.y)
            content = mPictureSize.y;
        else
        {
            CalculateBody1AndBody2();
            mBodySize = GetOptionTextSize(mBody.c_str(), kBodyFontSize, mBodyOrigin, mBodyBox);
            const EVec2 second = GetOptionTextSize(mBody2.c_str(), kBodyFontSize, mBody2Origin, mBody2Box);
            mBody2Offset = mBodySize.y + VurParagraph::GetLineGap();
            content = mBody2Offset + second.y;
        }
    }
    else
    {
        mBodySize = GetOptionTextSize(mBody.c_str(), kBodyFontSize, mBodyOrigin, mBodyBox);
        content = mBodySize.y;
    }
    // Stored before the title and the options are added, because mBoxHeight3 covers the body part
    // alone.
    mBodyBox.y = content;

    if (mTitle.length() > 0)
    {
        const EVec2 title = GetOptionTextSize(mTitle.c_str(), kTitleFontSize, mBodyOrigin, mTitleBox);
        mTitleHeight = static_cast<int>(24.0f + title.y);
        const auto grow = static_cast<float>(static_cast<int>(4.0f + static_cast<float>(mTitleHeight)));
        content += grow;
        mBodyOrigin.y += grow;
    }
    else
    {
        mTitleHeight = 0;
        mTitleBox = EVec2(0.0f, 0.0f);
    }
    if (HasOptions())
        content += 22.0f + 30.0f * static_cast<float>(mNumberOfSelections);
    mBoxHeight1 = static_cast<unsigned int>(24.0f + content);
    mBoxHeight3 = static_cast<int>(24.0f + mBodyBox.y);
}

void G2DTarget::CalculateBody1AndBody2()
{
    const unsigned short* text = mBody.c_str();
    const std::uint32_t length = mBody.length();
    const float pictureHeight = mPictureSize.y;
    std::uint32_t end = 0;
    std::uint32_t remembered = 0;
    bool reached = false;
    while (end < length)
    {
        std::uint32_t next = end;
        while (next < length && !IsWhiteSpace(text[next]))
            ++next;
        // One white space character goes with the word before it. This also moves the loop forward
        // when the text at end is itself white space.
        if (next < length)
            ++next;
        BString2 first(text, next);
        VurParagraph paragraph;
        paragraph.Build(mBodyOrigin, EVec2(mBodyOrigin.x + mBodyBox.x, mBodyOrigin.y + mBodyBox.y), kBodyFontSize,
                        EVec4(1.0f, 1.0f, 1.0f, 1.0f), kVurAlignLeft, first.c_str());
        // The word just added opened a new line, so the cut is at end, before that word, and not
        // at next.
        if (reached && paragraph.lineCount > remembered)
        {
            BString2 rest(text + end, length - end);
            mBody = BString2(text, end);
            mBody2 = rest;
            return;
        }
        if (!reached && paragraph.size.y >= pictureHeight)
        {
            reached = true;
            remembered = paragraph.lineCount;
        }
        end = next;
    }
}

// Sends the measured layout to the movie. It needs the results of CalculateBackgroundSize, and
// G2D_loaded needs the option box worked out here for the pointer menu.
void G2DTarget::SetupWidgets()
{
    const int boxHeight1 = static_cast<int>(mBoxHeight1);
    mReflow.OpenReflowBlock();
    mReflow.Reflow_Id("G2D_swf_container");
    mReflow.Reflow_X(140);
    // The 40 is the same margin GetVariable adds to G2D_swf_boxHeight1. A box height of 214 is
    // reported as 254 and starts 127 above the centre.
    mReflow.Reflow_Y(kCentreY - (boxHeight1 + 40) / 2);
    for (int i = 0; i < kMaxSelections; ++i)
    {
        mReflow.Reflow_Id(kButtonNames[i]);
        mReflow.Reflow_Visibility(i < mNumberOfSelections);
    }
    const int top = kCentreY - boxHeight1 / 2 + 12;
    const int bodyX = static_cast<int>(mBodyOrigin.x);
    mReflow.Reflow_Id("G2D_title");
    mReflow.Reflow_X(bodyX + 32);
    mReflow.Reflow_Y(top);
    mReflow.Reflow_W(static_cast<int>(mTitleBox.x));
    const int bodyY = mTitle.length() > 0 ? top + mTitleHeight + 4 : top;
    // Replaces the estimate from CalculateBackgroundSize with the row the body really takes,
    // counted from the top of the box.
    mBodyOrigin.y = static_cast<float>(bodyY);
    const int pictureWidth = static_cast<int>(mPictureSize.x);
    const int pictureHeight = static_cast<int>(mPictureSize.y);
    mReflow.Reflow_Id("G2D_picture");
    // The picture is placed by its middle, hence the half width and half height on top of the
    // body's corner.
    mReflow.Reflow_X(bodyX + pictureWidth / 2);
    mReflow.Reflow_Y(bodyY + pictureHeight / 2);
    mReflow.Reflow_W(pictureWidth);
    mReflow.Reflow_H(pictureHeight);
    mReflow.Reflow_Id("G2D_icon");
    mReflow.Reflow_X(bodyX - 4);
    mReflow.Reflow_Y(top + 8);
    mReflow.Reflow_Id("G2D_icon_background");
    mReflow.Reflow_X(bodyX);
    mReflow.Reflow_Y(top + 16);
    if (mpPicture)
    {
        mReflow.Reflow_Id("G2D_body2");
        mReflow.Reflow_X(static_cast<int>(mBody2Origin.x));
        mReflow.Reflow_Y(bodyY + static_cast<int>(mBody2Offset));
        mReflow.Reflow_W(static_cast<int>(mBody2Box.x));
    }
    mReflow.Reflow_Id("G2D_body");
    mReflow.Reflow_X(mpPicture ? bodyX + pictureWidth + 8 : bodyX);
    mReflow.Reflow_Y(bodyY);
    mReflow.Reflow_W(static_cast<int>(mBodyBox.x));
    if (HasOptions())
    {
        // The options start under the taller of the picture and the first text, 16 further down.
        const int optionsTop = bodyY + std::max(pictureHeight, static_cast<int>(mBodySize.y)) + 16;
        mReflow.Reflow_Id("G2D_options");
        mReflow.Reflow_X(kOptionsLeft);
        mReflow.Reflow_Y(optionsTop);
        for (int i = 0; i < kMaxSelections; ++i)
        {
            const bool exists = i < mNumberOfSelections;
            mReflow.Reflow_Id(kButtonNames[i]);
            mReflow.Reflow_Action(exists && i == mSelected ? "Select" : "Unselect");
            if (exists)
            {
                mReflow.Reflow_W(mOptionWidth);
                mReflow.Reflow_X(kOptionsCentre - mOptionWidth / 2);
            }
        }
        // The buttons were given an x within G2D_options, so the container's left edge is added to
        // get the stage position the pointer is tested against.
        mOptionsLeft = kOptionsLeft + kOptionsCentre - mOptionWidth / 2;
        mOptionsTop = optionsTop;
        mOptionsRight = mOptionsLeft + mOptionWidth;
        // There is one gap fewer than there are buttons: three options take three heights and two
        // gaps.
        mOptionsBottom = mOptionsTop + kOptionHeight * mNumberOfSelections + kOptionGap * (mNumberOfSelections - 1);
    }
    mReflow.SubmitReflowBlock();
    ReflowButtonSelection();
}

// Sends only the buttons whose state differs from what was last sent, so it can be called after
// any change of mSelected. When mSelected is not the index of an existing option, no button stays
// lit.
void G2DTarget::ReflowButtonSelection()
{
    for (int i = 0; i < kMaxSelections; ++i)
    {
        const int state = i == mSelected && i < mNumberOfSelections ? kButtonSelected : kButtonUnselected;
        if (mButtonSent[i] == state)
            continue;
        mButtonSent[i] = state;
        mReflow.OpenReflowBlock();
        mReflow.Reflow_Id(kButtonNames[i]);
        mReflow.Reflow_Action(state == kButtonSelected ? "Select" : "Unselect");
        mReflow.SubmitReflowBlock();
    }
}

void G2DTarget::RestartAnimation()
{
    mReflow.ResetSwfAnimation("G2D_swf", "a0");
}

// Answers in a newly allocated buffer that is not freed here. A null or unknown name gives an
// empty string, and null comes back only when the allocation fails.
char* G2DTarget::GetVariable(const char* name)
{
    auto* answer = static_cast<char*>(TavsVurMalloc(kAnswerSize));
    if (!answer)
        return nullptr;
    answer[0] = 0;
    if (!name)
        return answer;
    if (Is(name, "G2D_exists"))
    {
        // The question itself marks the movie as active, and the destructor uses that mark to
        // decide whether there is something to unload.
        mActive = true;
        Snprintf(answer, kAnswerSize, "loaded");
    }
    else if (Is(name, "G2D_swf_Type"))
        Snprintf(answer, kAnswerSize, "%d", 2);
    else if (Is(name, "G2D_swf_boxWidth"))
        Snprintf(answer, kAnswerSize, "%d", kBoxWidth);
    else if (Is(name, "G2D_swf_boxHeight1"))
        Snprintf(answer, kAnswerSize, "%d", static_cast<int>(mBoxHeight1) + 40);
    else if (Is(name, "G2D_swf_boxHeight2"))
        Snprintf(answer, kAnswerSize, "%d", mTitleHeight);
    else if (Is(name, "G2D_swf_boxHeight3"))
        Snprintf(answer, kAnswerSize, "%d", mBoxHeight3);
    else
        Printf("G2DTarget::GetVariable - {%s} not found\n", name);
    return answer;
}

// Copies the text to a shared buffer, puts its tags in place there and returns an allocated copy
// of just the needed length. Five units take 12 bytes with the terminator. Null is returned only
// when the allocation fails.
unsigned short* G2DTarget::LocalisedAnswer(const BString2& text)
{
    static unsigned short scratch[kScratchUnits];
    scratch[0] = 0;
    if (text.length() > 0)
        UIObjectBase::WideStrCopy(scratch, text.c_str(), kScratchUnits);
    UIQDTarget::UIQDSubstitutionStrings(scratch, kScratchUnits, nullptr, nullptr);
    std::size_t units = 0;
    while (scratch[units])
        ++units;
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(static_cast<unsigned int>((units + 1) * 2)));
    if (answer)
        std::memcpy(answer, scratch, (units + 1) * 2);
    return answer;
}

unsigned short* G2DTarget::GetLocalizable(const char* name)
{
    static const BString2 kEmpty;
    if (!name)
        return LocalisedAnswer(kEmpty);
    if (Is(name, "G2D_title_text"))
        return LocalisedAnswer(mTitle);
    if (Is(name, "G2D_body_text"))
        return LocalisedAnswer(mBody);
    if (Is(name, "G2D_body2_text"))
        return LocalisedAnswer(mBody2);
    // The prefix is seven characters long, and the digit test keeps out other names that begin
    // with it. A number above 2, such as in G2D_sel12, is logged and answered with the first
    // option.
    if (std::strncmp(name, "G2D_sel", 7) == 0 && name[7] >= '0' && name[7] <= '9')
    {
        const int index = std::atoi(name + 7);
        if (index > 2)
        {
            Printf("G2DTarget::GetVariable - BAD Selection number {%s}\n", name);
            return LocalisedAnswer(mOptions[0]);
        }
        return LocalisedAnswer(mOptions[index]);
    }
    Printf("G2DTarget::GetLocalizable - {%s} not found\n", name);
    return LocalisedAnswer(kEmpty);
}

// Only marks the window for closing; Update starts the fade. Without callbacks the answer is
// dropped, but a closed callback the dialog has enabled is kept and can still run after the
// unload.
void G2DTarget::RequestClose(bool keepCallbacks)
{
    if (!keepCallbacks)
    {
        mpSelectionCallback = nullptr;
        mpZeroInputCallback = nullptr;
        if (!mClosedCallbackEnabled)
            mpDialogClosedCallback = nullptr;
    }
    mState = kCloseRequested;
}

void G2DTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    const bool button = Is(name, "G2D_X_BUTTON") || Is(name, "G2D_SELECT_BUTTON") || Is(name, "G2D_CANCEL_BUTTON") ||
                        Is(name, "G2D_DPAD_UP") || Is(name, "G2D_DPAD_DOWN");
    // Buttons count only while the window is fully visible, so a press during either fade or a
    // second press after an answer changes nothing.
    if (button && (mState != kVisible || !CheckPlayerInput(value)))
        return;

    if (Is(name, "G2D_loaded"))
    {
        mMovieLoaded = true;
        PushVurButtonFilters();
        // Comes before SetBoundingBox_Int below, which takes the option corners this call
        // computes.
        SetupWidgets();
        mReflow.OpenReflowBlock();
        mReflow.Reflow_Id("G2D");
        mReflow.Reflow_Visibility(true);
        // The window is made visible at zero alpha first, so the tween has something to bring up
        // to 255.
        mReflow.Reflow_Alpha(0);
        mReflow.SubmitReflowBlock();
        mMenu.SetBoundingBox_Int(mTracker, mOptionsLeft, mOptionsTop, mOptionsRight, mOptionsBottom);
        // A movie may end the fade inside the command and tell us at once.
        mState = kFadingIn;
        mReflow.OpenTweenBlock("G2D", kFadeInDuration, 0, "G2D_show_callback");
        mReflow.Tween_Alpha(255);
        mReflow.SubmitTweenBlock();
    }
    else if (Is(name, "G2D_show_callback"))
    {
        // Set before the callback below runs, because HideDialog and HideDialogRunCallbacks refuse
        // to work in another state.
        mState = kVisible;
        // UnloadDialog puts this value back. A close can be requested only from the visible state,
        // so the value has been saved by then.
        mSavedAnalogNavigation = UIDB::UIDBGetInt(kAnalogNavigation);
        UIDB::UIDBSetInt(kAnalogNavigation, 0);
        if (!HasOptions() && mpZeroInputCallback)
        {
            const CBFunctor0* callback = mpZeroInputCallback;
            // Cleared before the call, so the callback runs once even if the movie reports the
            // show again.
            mpZeroInputCallback = nullptr;
            if (*callback)
                (*callback)();
        }
    }
    else if (Is(name, "G2D_X_BUTTON"))
    {
        if (mSelected >= 0 && mSelected < mNumberOfSelections)
        {
            PlayUISound("UI_ACCEPT");
            RequestClose(true);
        }
    }
    else if (Is(name, "G2D_SELECT_BUTTON"))
    {
        if (mSelectButtonAccepts && mSelected >= 0 && mSelected < mNumberOfSelections)
        {
            PlayUISound("UI_ACCEPT");
            RequestClose(true);
        }
    }
    else if (Is(name, "G2D_CANCEL_BUTTON"))
    {
        if (mCancelAllowed)
        {
            // The cancel answer takes the place of the highlighted index and reaches the selection
            // callback as the chosen value.
            mSelected = UIDialog::kCancelAnswer;
            PlayUISound("UI_CANCEL");
            RequestClose(true);
        }
    }
    else if (Is(name, "G2D_DPAD_UP") || Is(name, "G2D_DPAD_DOWN"))
    {
        // A d-pad press restarts the timeout, even when the highlight ends up where it was.
        mRemainingTimeout = mFullTimeout;
        const int count = std::min(mNumberOfSelections, kMaxSelections);
        const int step = Is(name, "G2D_DPAD_UP") ? -1 : 1;
        // The added count keeps the remainder from going negative. With three options, up from 0
        // gives (-1 + 3) % 3 = 2, and down from 2 gives 0.
        const int moved = ((mSelected + step) % count + count) % count;
        if (moved != mSelected)
        {
            mSelected = moved;
            ReflowButtonSelection();
            PlayUISound("UI_BROWSE");
        }
    }
    else if (Is(name, "G2D_hide_callback"))
    {
        mAnimating = false;
        UnloadUI();
    }
}

// Runs when the fade-out reports its end; a stray or repeated report finds another state and is
// ignored. The unload may take several frames, so Update waits for it before the answer goes out.
void G2DTarget::UnloadUI()
{
    if (mState != kFadingOut)
        return;
    mState = kUnloading;
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    _gd.SetInteractorBlocked(false);
    if (!DebugOption("stop_reading_DPD"))
        CURTarget::Instance()->DelVisibilityRef(mCursorHandle, "G2DTarget::UnloadUI");
}

void G2DTarget::HideDialog()
{
    if (mState != kVisible)
    {
        Printf("G2DTarget::HideDialog - can only hide when dialog is visible\n");
        return;
    }
    RequestClose(false);
}

void G2DTarget::HideDialogRunCallbacks()
{
    if (mState != kVisible)
    {
        Printf("G2DTarget::HideDialogRunCallbacks - can only hide when dialog is not visible\n");
        return;
    }
    RequestClose(true);
}

void G2DTarget::HideDialogCursor(bool hide)
{
    CURTarget* cursor = CURTarget::Instance();
    if (hide)
        cursor->DelVisibilityRef(mCursorHandle, "G2DTarget::HideDialogCursor hide");
    else
        cursor->AddVisibilityRef(mCursorHandle, "G2DTarget::HideDialogCursor show");
}

// Closes a visible window with the currently highlighted option as its answer, and returns true
// while a dialog or a waiting request remains, so the caller can ask again until it is false.
bool G2DTarget::ServiceG2DShutdown()
{
    if (mState == kVisible)
        HideDialogRunCallbacks();
    return mState != kIdle || mpPending != nullptr;
}

// Moves the highlight to the option under player 0's pointer. Pointer values from -1 to 1 cover
// the stage: an x of 0.5 becomes 480 and a y of -1 becomes 0.
void G2DTarget::UpdatePointer()
{
    UIScreenManager* screens = UIScreenManager::Existing();
    if (screens && !screens->ScreenHasFocus(kScreen))
        return;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetController(_pCtrlMan->GetPlayerControllerIndex(0)) : nullptr;
    if (!controller || DebugOption("stop_reading_DPD") || !HasOptions())
        return;
    EVec2 pointer;
    controller->GetControllerCursorPosition(&pointer);
    // The tracker keeps the cursor in stage pixels, the menu reads the
    // pointer's own units.
    mTracker.SetCursor(static_cast<int>(320.0f + pointer.x * 320.0f), static_cast<int>(224.0f + pointer.y * 224.0f));
    unsigned int option = static_cast<unsigned int>(mSelected);
    if (mMenu.CheckForPointerDpadEmulation(pointer, static_cast<unsigned int>(mNumberOfSelections), option, false,
                                           false) &&
        static_cast<int>(option) != mSelected)
    {
        mSelected = static_cast<int>(option);
        ReflowButtonSelection();
    }
}

// A waiting request takes over the open window, without a fade or a reload of the movie. Otherwise
// the frame and timeout counters advance and the pointer is read.
void G2DTarget::UpdateVisible()
{
    if (mpPending)
    {
        UIDialog* pending = mpPending;
        mpPending = nullptr;
        // A waiting request without a body works as an order to close, and the current dialog's
        // selection callback is not run.
        if (pending->body.length() == 0)
        {
            HideDialog();
            return;
        }
        SetupDialogData(*pending);
        CalculateBackgroundSize();
        SetupWidgets();
        RestartAnimation();
        return;
    }
    if (mDisplayFrames <= kHoldFrames)
        ++mDisplayFrames;
    // Only a dialog with options can time out. The debug option forces this even where the dialog
    // itself does not allow it.
    if (HasOptions() && (mMayTimeOut || DebugOption("enable_modal_dialog_timeout")) && !mTimedOut)
    {
        mRemainingTimeout -= _dt;
        if (mRemainingTimeout <= 0.0f)
        {
            mRemainingTimeout = 0.0f;
            // Running out of time gives the cancel answer whether or not mCancelAllowed is set.
            mSelected = UIDialog::kCancelAnswer;
            mTimedOut = true;
            RequestClose(true);
            return;
        }
    }
    UpdatePointer();
}

// Drives the steps that no movie message triggers. Nothing happens before G2D_loaded, and states
// that wait for the movie fall to the default case.
void G2DTarget::Update()
{
    if (!mMovieLoaded)
        return;
    switch (mState)
    {
    case kVisible:
        UpdateVisible();
        break;
    case kCloseRequested:
        // With no options to answer, the fade starts only once mDisplayFrames has reached
        // kHoldFrames; a dialog with options fades at once.
        if (!HasOptions() && mDisplayFrames < kHoldFrames)
        {
            ++mDisplayFrames;
            break;
        }
        // The state changes before the tween is submitted, because UnloadUI ignores a hide report
        // that arrives in another state.
        mState = kFadingOut;
        mAnimating = true;
        mReflow.OpenTweenBlock("G2D", kFadeOutDuration, 0, "G2D_hide_callback");
        mReflow.Tween_Alpha(0);
        mReflow.SubmitTweenBlock();
        break;
    case kUnloading:
    {
        UIScreenManager* screens = UIScreenManager::Existing();
        if (screens && !screens->IsUIScreenUnloaded(kScreen))
            break;
        const bool answers = HasOptions();
        // The callback and the index are taken out first, since UnloadDialog clears the pointer.
        // It also sets the window idle, so a callback that calls SpawnDialog starts its dialog
        // directly instead of queuing it.
        const CBFunctor1<int>* selection = mpSelectionCallback;
        const int selected = mSelected;
        UnloadDialog();
        if (answers && selection && *selection)
            (*selection)(selected);
        // An answer that asks the next question at once has that dialog
        // coming up: the callbacks held now are its own, and a request
        // still waiting replaces it once it shows.
        if (mState != kIdle)
            break;
        // With a request waiting, the next dialog starts in place of the closed callback, which
        // runs only when nothing follows.
        if (UIDialog* pending = mpPending)
        {
            mpPending = nullptr;
            SpawnDialog(pending);
            RestartAnimation();
        }
        else
            ExecuteDialogClosedCallback();
        break;
    }
    default:
        break;
    }
}

// Undoes what spawning and showing set up: navigation setting, button filter, texts, pictures,
// update hook and simulator pause. The closed callback survives if enabled, because Update may run
// it afterwards.
void G2DTarget::UnloadDialog()
{
    mState = kIdle;
    if (!mClosedCallbackEnabled)
        mpDialogClosedCallback = nullptr;
    mpSelectionCallback = nullptr;
    mSpawned = false;
    mActive = false;
    mMovieLoaded = false;
    UIDB::UIDBSetInt(kAnalogNavigation, mSavedAnalogNavigation);
    PopVurButtonFilters();
    mBody = BString2();
    mBody2 = BString2();
    mTitle = BString2();
    for (BString2& option : mOptions)
        option = BString2();
    // Going back to EMPTY drops the dialog's own icons while keeping the names installed for the
    // next SetShaders.
    UnInstall2DObject("G2D_icon");
    Install2DObject("G2D_icon", PictureId(kEmptyPicture), 0);
    UnInstall2DObject("G2D_icon_background");
    Install2DObject("G2D_icon_background", PictureId(kEmptyPicture), 0);
    UnInstallUpdate();
    if (cSimulator* simulator = GetSimulator())
        simulator->ReleasePause();
}

void G2DTarget::ExecuteDialogClosedCallback()
{
    if (!mpDialogClosedCallback || !*mpDialogClosedCallback)
    {
        Printf("G2DTarget::ExecuteDialogClosedCallback - ignored, DialogClosedCallback is null (taken/inactive)\n");
        return;
    }
    if (!mClosedCallbackEnabled)
    {
        Printf("G2DTarget::ExecuteDialogClosedCallback - ignored, DialogClosedCallback is disabled\n");
        mpDialogClosedCallback = nullptr;
        return;
    }
    Printf("G2DTarget::ExecuteDialogClosedCallback - executing callback\n");
    const CBFunctor0* callback = mpDialogClosedCallback;
    // Cleared before the call: the callback may spawn another dialog, whose own closed callback
    // would be wiped if this came after.
    mpDialogClosedCallback = nullptr;
    (*callback)();
}

// Only registers a maker with the UI host. The dialog exists once the host runs it, and the
// constructor then publishes the object in the globals.
void InstallGenericDialog()
{
    AddUIHostObjectMaker([]() -> std::unique_ptr<UIObjectBase> { return std::make_unique<G2DTarget>(); });
}
