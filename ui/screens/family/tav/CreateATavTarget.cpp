/*
 * Runs the create-a-Tav screen between its Flash movie, the three-level menu and the 3-D view. The
 * movie sends its events through SetVariable and reads selections, counts and titles back through
 * GetVariable and GetLocalizable, while Update polls the current panel for a wish to leave. Both
 * ways out, the panel's exit and the yes/no window, end in ExitMAK, which records whether to save
 * and, outside the new-game and edit modes, returns to the game. The view may be null, so the code
 * tests it before each use.
 */
#include "ui/screens/family/tav/CreateATavTarget.h"

#include "appearance/record/MakTavDescription.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "simulation/life/wishes/WishesManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/tav/CSServices.h"
#include "ui/screens/family/tav/CSView.h"
#include "ui/screens/family/tav/panels/CSLevel2Base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace UI
{

namespace
{

constexpr const char* kMoviePath = "_root.CS1";
const char* const kScreenReadNames[] = {"CS1_exists",        "CS1_lvl0_selected", "CS1_lvl1_selected",
                                        "CS1_lvl0_maxItems", "CS1_lvl1_maxItems", "CS1_menuType"};
const char* const kScreenSetNames[] = {"qlm7_main_create_tav_ready",
                                       "CS1_Highlight",
                                       "CS1_Choice",
                                       "CS1_Back",
                                       "CS1_mouseOver",
                                       "CS1_mouseOut",
                                       "CS1_Pause"};

} // namespace

CreateATavTarget::CreateATavTarget(unsigned int layoutKind) : CreateATavTarget(layoutKind, CSView::Make()) {}

// The base receives mLayout's address before mLayout is built, so its constructor may keep the
// pointer but must not read through it.
CreateATavTarget::CreateATavTarget(unsigned int layoutKind, std::unique_ptr<CSView> view)
    : LevelTargetBase(3, &mLayout), CreateATavTargetBase(layoutKind), mView(std::move(view))
{
    BindCallbacks();
    SetName("CreateATavTarget");
    UIObjectBaseInit();
    // Sized for the whole tav's layout, the largest there is.
    mLevel0Titles.GenerateString("CS1_lvl0_title_%s", static_cast<int>(mLayout.GetLevel0ItemCount()), 1);
    mLevel1Titles.GenerateString("CS1_lvl1_title_%s", static_cast<int>(mLayout.GetMaxItemsLevel1()), 1);
    mLevel0Icons.GenerateString("CS1_lvl0Icon_%s", static_cast<int>(mLayout.GetLevel0ItemCount()), 1);
    mLevel1Icons.GenerateString("CS1_lvl1Icon_%s", static_cast<int>(mLayout.GetMaxItemsLevel1()), 1);
    // Only now is the layout cut down to the kind asked for. The name lists above keep their full
    // size, while the item limits below follow the chosen kind.
    if (layoutKind != CreateATavLayout::kLayoutAll)
        mLayout.Init(layoutKind);
    SetMaxLevelItems(0, mLayout.GetLevel0ItemCount());
    SetMaxLevelItems(1, mLayout.GetMaxItemsLevel1());
    SetMaxLevelItems(2, kLevel2MaxItems);
    // The panels find the view and the screen through these statics, so just one screen at a time
    // can serve them.
    CSLevel2Base::SetView(mView.get());
    CSLevel2Base::SetTarget(this);
    mLayout.SetCurrentTo(0, 0, 0);
    InstallUpdate(kUpdatePriority);
    for (const char* name : kScreenReadNames)
        InstallGetVariableCommand(name);
    for (const char* name : kScreenSetNames)
        InstallSetVariableCommand(name);
    for (const UIStringGenerator* names : {&mLevel0Titles, &mLevel1Titles})
        for (int n = 0; n < names->GetCount(); ++n)
            InstallGetLocalizableCommand((*names)[n]);
    CSServices& game = GetCSServices();
    mSavedButtonFilters = game.GetUseButtonFilters();
    game.SetUseButtonFilters(false);
    // The decision is kept in a member because the destructor must drop a cursor reference only if
    // one was added, even if "MAK_mode" has changed by then.
    mCursorShown = !IsNewGameMAK() && !game.IsDebugOptionOn("stop_reading_DPD");
    if (mCursorShown)
    {
        game.AddCursorRef(mCursorHandle, "CreateATavTarget::CreateATavTarget");
        game.SetCursorState(0);
    }
    mQuitAnswer = makeFunctor(&mQuitAnswer, *this, &CreateATavTarget::DialogYesNoCallback);
    mPauseQuit = makeFunctor(&mPauseQuit, *this, &CreateATavTarget::OnPauseMenuQuitCallback);
}

CreateATavTarget::~CreateATavTarget()
{
    CSServices& game = GetCSServices();
    game.UnloadScreen(kScreenId);
    UIObjectBaseClean();
    game.SetUseButtonFilters(mSavedButtonFilters);
    if (mCursorShown)
        game.DelCursorRef(mCursorHandle, "CreateATavTarget::~CreateATavTarget");
    // Members are destroyed in reverse order of declaration, so without this reset mPauseQuit
    // would go before the menu that was made with it.
    mPauseMenu.reset();
    // A newer screen may already have put itself in the statics; clearing them then would take the
    // view away from its panels. The view itself is destroyed after this body, once the statics no
    // longer point to it.
    if (CSLevel2Base::GetTarget() == this)
    {
        CSLevel2Base::SetTarget(nullptr);
        CSLevel2Base::SetView(nullptr);
    }
}

void CreateATavTarget::LoadScreen()
{
    GetCSServices().LoadScreen(kScreenId);
}

// Modes 6 and 7, like unknown ones, get the whole layout. A caller has to test for -1 itself:
// passed on as an unsigned kind it would exceed 4, and Init would quietly take it as kind 0.
int CreateATavTarget::GetLayoutKindForMode(int mode)
{
    switch (mode)
    {
    case 1:
        return CreateATavLayout::kLayoutClothes;
    case 2:
        return CreateATavLayout::kLayoutLooks;
    case 3:
        return CreateATavLayout::kLayoutWish;
    case 4:
        return CreateATavLayout::kLayoutTraits;
    case kModeCreateAFamily:
        return -1;
    default:
        return CreateATavLayout::kLayoutAll;
    }
}

int CreateATavTarget::GetMakMode()
{
    // Read afresh on each call, so the mode tests follow a change of "MAK_mode" while the screen
    // is open.
    return UIDB::UIDBGetInt("MAK_mode");
}

void CreateATavTarget::CallMovie(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, count, arguments);
}

// ---------------------------------------------------------------- movie

void CreateATavTarget::SetVariable(const char* name, const char* value)
{
    if (varcmp(name, "qlm7_main_create_tav_ready"))
        FirstUpdate();
    else if (varcmp(name, "CS1_Pause"))
        OnStartPauseMenu();
    else if (varcmp(name, "CS1_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "CS1_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "CS1_Back"))
        OnButtonBack(value);
    else if (varcmp(name, "CS1_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "CS1_mouseOut"))
        OnMouseOut();
}

char* CreateATavTarget::GetVariable(const char* name)
{
    if (varcmp(name, "CS1_exists"))
        return CSLevel2Base::Answer("loaded");
    if (varcmp(name, "CS1_lvl0_selected"))
        return CSLevel2Base::Answer(static_cast<int>(GetLevel0Selected()));
    if (varcmp(name, "CS1_lvl1_selected"))
        return CSLevel2Base::Answer(static_cast<int>(GetCurrentLevel1Selected()));
    if (varcmp(name, "CS1_lvl0_maxItems"))
        return CSLevel2Base::Answer(static_cast<int>(mLayout.GetLevel0ItemCount()));
    if (varcmp(name, "CS1_lvl1_maxItems"))
        return CSLevel2Base::Answer(static_cast<int>(mLayout.GetCurLevel1ItemCount()));
    if (varcmp(name, "CS1_menuType"))
        return CSLevel2Base::Answer(mLayout.GetCurLevel1MenuType());
    return CSLevel2Base::Answer("");
}

unsigned short* CreateATavTarget::GetLocalizable(const char* name)
{
    std::u16string text;
    if (name && std::strncmp(name, "CS1_lvl0_title_", 15) == 0)
    {
        // Both title prefixes are 15 characters long, so the number in the name starts at offset
        // 15.
        const auto* row = mLayout.GetLevel0LayoutAt(GetVariableIndexAt(name, 15));
        // A missing row or an empty key leaves the text empty, without a string lookup.
        if (row && row->titleKey[0])
            text = GetCSServices().GetUIString(row->titleKey);
    }
    else if (name && std::strncmp(name, "CS1_lvl1_title_", 15) == 0)
    {
        const auto* row = mLayout.GetCurLevel1LayoutAt(GetVariableIndexAt(name, 15));
        if (row && row->titleKey[0])
            text = GetCSServices().GetUIString(row->titleKey);
    }
    return CSLevel2Base::Localized(text);
}

// Runs when the movie reports itself ready, not from the constructor, because the refresh calls
// functions inside the movie.
void CreateATavTarget::FirstUpdate()
{
    SetFlashReady(kScreenId);
    GetCSServices().SetHandlesInput(kScreenId, mView && mView->CanHandleInput());
    mCurrentLevel = 0;
    Refresh(0);
    // Refreshing level 0 installs just the entries' icons, so the sections' own icons are put in
    // here.
    InstallLevel0Icons();
}

void CreateATavTarget::InstallLevel0Icons()
{
    for (unsigned int n = 0; n < mLayout.GetLevel0ItemCount(); ++n)
    {
        const unsigned int icon = mLayout.GetLevel0ShaderIDAt(n);
        Install2DObject(mLevel0Icons[static_cast<int>(n)], icon != 0 ? icon : EResourceManager::CalcId("EMPTY", true),
                        0);
    }
}

void CreateATavTarget::InstallLevel1Icons()
{
    const unsigned int count = mLayout.GetCurrent().count;
    // Walks every icon name, not only the current entries. Going from a section of six entries to
    // one of four must blank the fifth and sixth, or the old icons would stay.
    for (int n = 0; n < mLevel1Icons.GetCount(); ++n)
    {
        const auto index = static_cast<unsigned int>(n);
        Install2DObject(mLevel1Icons[n], index < count ? mLayout.GetCurLeve1ShaderIDAt(index) : get_blank_shader_id(),
                        0);
    }
}

// ---------------------------------------------------------------- the menu

bool CreateATavTarget::IsCurrentTitle(unsigned int level, unsigned int index, const char* name) const
{
    const LevelLayoutBase::stLevelLayout* row = nullptr;
    if (level == 0)
        row = mLayout.GetLevel0LayoutAt(index);
    else if (level == 1)
        row = mLayout.GetCurLevel1LayoutAt(index);
    // The comparison is case-sensitive, so names passed in must match the tables exactly, as in
    // "cs1_hair" but "CS1_basics".
    return row && name && std::strcmp(row->titleKey, name) == 0;
}

int CreateATavTarget::GetLayoutPosition(unsigned int level, const char* name) const
{
    // Levels other than 0 and 1 count no rows, so the search ends at -1 for them.
    const unsigned int count = level == 0 ? mLayout.GetLevel0ItemCount() : level == 1 ? mLayout.GetCurrent().count : 0;
    for (unsigned int i = 0; i < count; ++i)
        if (IsCurrentTitle(level, i, name))
            return static_cast<int>(i);
    return -1;
}

void CreateATavTarget::EnsureLvl1SelectionIsValid(const char* name)
{
    const int position = GetLayoutPosition(1, name);
    // Nothing moves unless the named entry is the selected one. The test for -1 comes first
    // because, cast to unsigned, it would become a huge index.
    if (position < 0 || static_cast<unsigned int>(position) != GetCurrentLevel1Selected())
        return;
    // The layout and the base each hold a selection, so both go to entry 0 together.
    mLayout.SetCurrentTo(0, GetLevel0Selected(), 0);
    SetLevel1Selected(GetLevel0Selected(), 0);
}

void CreateATavTarget::DisableLvl1Option(const char* name)
{
    char position[16];
    Snprintf(position, sizeof position, "%d", GetLayoutPosition(1, name));
    const char* arguments[] = {position, "0"};
    CallMovie("Engine_setLvl1Enable_Flash", 2, arguments);
}

// Each special branch keeps one order: move the selection off a barred entry, let the movie update
// its menu, then disable the entry. The movie thus reads a permitted "CS1_lvl1_selected" while
// updating. Beards need a grown male, make-up a tav that is not male, tattoos one that is not a
// child, and the lifetime wish a grown tav. Without a view all three flags are false, so the beard
// is barred and the rest stay open.
void CreateATavTarget::RefreshLevel0()
{
    const bool child = mView && mView->IsChild();
    const bool teen = mView && mView->IsTeen();
    const bool male = mView && mView->IsMale();
    const unsigned int section = GetLevel0Selected();
    // Only the first rule that matches the section applies.
    if (IsCurrentTitle(0, section, "cs1_hair") && (child || teen || !male))
    {
        EnsureLvl1SelectionIsValid("cs1_beard");
        CallMovie("Engine_updateMenuLvl1_Flash");
        DisableLvl1Option("cs1_beard");
    }
    else if (IsCurrentTitle(0, section, "cs1_looks"))
    {
        // These two rules are independent: a male child loses both entries, a grown female
        // neither.
        if (male)
            EnsureLvl1SelectionIsValid("cs1_makeup");
        if (child)
            EnsureLvl1SelectionIsValid("cs1_tattoo");
        CallMovie("Engine_updateMenuLvl1_Flash");
        if (male)
            DisableLvl1Option("cs1_makeup");
        if (child)
            DisableLvl1Option("cs1_tattoo");
    }
    else if (IsCurrentTitle(0, section, "CS1_basics") && (child || teen))
    {
        EnsureLvl1SelectionIsValid("CS1_LifetimeWish");
        CallMovie("Engine_updateMenuLvl1_Flash");
        DisableLvl1Option("CS1_LifetimeWish");
    }
    else
        CallMovie("Engine_updateMenuLvl1_Flash");
    InstallLevel1Icons();
}

void CreateATavTarget::RefreshLevel1()
{
    CallMovie("Engine_updateMenuType_Flash");
}

void CreateATavTarget::OnButtonSelect(const char* name)
{
    // A negative index at level 0 asks before leaving, instead of leaving.
    if (name && std::atoi(name) < 0)
    {
        UpdateFromFlash(name);
        OnButtonSelectLevel0(name);
        return;
    }
    LevelTargetBase::OnButtonSelect(name);
}

void CreateATavTarget::OnButtonSelectLevel0(const char*)
{
    // At level 0 a negative index means back; at deeper levels it does nothing here.
    if (mCurrentLevel == 0 && mCurrentIndex < 0)
        SpawnYesNoDialog();
}

void CreateATavTarget::OnMouseOver(const char* name)
{
    LevelTargetBase::OnMouseOver(name);
    // The level is read after the base call, so a change made there decides whether the panel
    // hears of the event.
    if (mCurrentLevel == 2)
        if (Level2Base* panel = mLayout.GetCurLevel2())
            panel->OnMouseOver(name);
}

void CreateATavTarget::OnMouseOut()
{
    LevelTargetBase::OnMouseOut();
    if (mCurrentLevel == 2)
        if (Level2Base* panel = mLayout.GetCurLevel2())
            panel->OnMouseOut();
}

unsigned int CreateATavTarget::GetGenderFlags() const
{
    const MakTavDescription* tav = mView ? mView->GetTavDesc() : nullptr;
    return tav ? tav->GetGender() : 0;
}

// ---------------------------------------------------------------- frame

void CreateATavTarget::Update()
{
    CSServices& game = GetCSServices();
    // A panel only raises a request to leave, and this is where it is granted or refused. While
    // the wish or its tutorial is outstanding the request is dropped, so the player has to ask
    // again.
    if (Level2Base* panel = mLayout.GetCurLevel2(); panel && panel->ToExit())
    {
        if (IsTraitsAndWishesTutorialNeeded())
            panel->CancelExit();
        else
        {
            // Taken once: a request left standing would leave, copy the tav
            // and ask the flow again on every later frame.
            panel->CancelExit();
            ExitMAK(true);
            return;
        }
    }
    if (mView && mView->GetState() == CSView::kReady && game.HasController())
    {
        // One mask tests both buttons, and either one is enough. mHandlesInput remembers the last
        // setting, so the service is called on a change and not on every frame the buttons stay
        // down.
        if (game.IsButtonHeld(kHoldButtonA | kHoldButtonB))
        {
            if (mHandlesInput)
            {
                game.SetHandlesInput(kScreenId, false);
                mHandlesInput = false;
            }
            game.SetTutorialPlayed(kTutorialHeldButtons);
        }
        else if (!mHandlesInput)
        {
            game.SetHandlesInput(kScreenId, true);
            mHandlesInput = true;
        }
    }
    if (IsMAKTutorialNeeded())
    {
        ShowMAKTutorial();
        // Marked at once, since IsMAKTutorialNeeded would otherwise hold again next frame and open
        // another window.
        game.SetTutorialPlayed(kTutorialMAKEntry);
    }
    if (mView)
        mView->Update();
}

void CreateATavTarget::Draw(ERC* rc)
{
    if (mView)
        mView->Draw(rc);
}

bool CreateATavTarget::IsMAKTutorialNeeded() const
{
    // Offered just for the first tav of a new game, and not before both the movie and the view are
    // ready.
    return IsFlashReady() && IsNewGameMAK() && mView && mView->GetState() == CSView::kReady &&
           !GetCSServices().IsTutorialPlayed(kTutorialMAKEntry) && mNumTavs == 0;
}

void CreateATavTarget::ShowMAKTutorial()
{
    GetCSServices().ShowTutorialWindow("Tutorial_MAKEntry");
}

bool CreateATavTarget::IsTraitsAndWishesTutorialNeeded() const
{
    const MakTavDescription* tav = mView ? mView->GetTavDesc() : nullptr;
    // Children and teens count as settled because their lifetime wish entry is disabled; a grown
    // tav must have chosen one.
    const bool settled =
        (mView && (mView->IsChild() || mView->IsTeen())) || (tav && tav->GetWishesManager().IsLifetimeWishChosen());
    // New-game and edit modes want the choice and the tutorial: a teen is settled, yet is held
    // back until tutorial 30 has been played. The in-game wish mode wants the choice alone, and
    // other modes never hold the player.
    if (IsNewGameMAK() || IsEditModeMAK())
        return !settled || !GetCSServices().IsTutorialPlayed(kTutorialTraitsAndWishes);
    if (IsInGameMAKForWish())
        return !settled;
    return false;
}

// ---------------------------------------------------------------- leaving

void CreateATavTarget::SpawnYesNoDialog()
{
    GetCSServices().ShowYesNoWindow(kScreenId, IsEditModeMAK() ? "MAK_Quitconfirm_edit" : "MAK_quitConfirm",
                                    mQuitAnswer);
}

void CreateATavTarget::DialogYesNoCallback(int answer)
{
    // Answer 0 leaves without saving; any other answer keeps the screen open.
    if (answer == 0)
        ExitMAK(false);
}

void CreateATavTarget::ExitMAK(bool save)
{
    CSServices& game = GetCSServices();
    if (mView)
        mView->SetState(CSView::kLeaving);
    RequestExit();
    // Must be set before GoBackToGame, which reads it to decide on the copy and the return code.
    mSaveOnExit = save;
    game.ResetWindows();
    // The family name is saved with the first tav alone, whether or not the changes are kept.
    if (mNumTavs == 0 && mView)
        mView->SaveName(CSView::kSaveFamilyName);
    // In modes 6 and 7 the exit request and ToSave are all that is left behind; a mode such as 3
    // goes back to live mode from here.
    if (!IsNewGameMAK() && !IsEditModeMAK())
        GoBackToGame();
}

void CreateATavTarget::GoBackToGame()
{
    CSServices& game = GetCSServices();
    const MakTavDescription* tav = mView ? mView->GetTavDesc() : nullptr;
    // The record is copied while the view still holds it, before live mode is requested.
    if (mSaveOnExit && tav)
        game.CopyToNeighbor(UIDB::UIDBGetInt("MAK_neighborID"), *tav);
    game.SetTransitionType(kTransitionBackToGame);
    game.SetFlowRequest(kFlowLiveMode);
    // The interaction that opened the screen hears whether the changes were
    // kept.
    game.SetOverrideDialogReturnCode(mSaveOnExit ? 1 : 0);
}

void CreateATavTarget::OnStartPauseMenu()
{
    // A second "CS1_Pause" is ignored while a menu exists.
    if (mPauseMenu)
        return;
    GetCSServices().SetScreenFocus(kScreenId, false);
    mPauseMenu = GetCSServices().MakePauseMenu(mPauseQuit);
}

// Undoes OnStartPauseMenu: the screen regains focus, and the emptied pointer lets the next pause
// event open a menu.
void CreateATavTarget::OnPauseMenuQuitCallback()
{
    GetCSServices().SetScreenFocus(kScreenId, true);
    mPauseMenu.reset();
}

} // namespace UI
