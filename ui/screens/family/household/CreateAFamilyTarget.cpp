/*
 * Runs the family menu of create-a-family, a two-level list that a Flash movie draws and this code
 * feeds. Movie events enter through SetVariable, move the selection kept by the level base class,
 * and on a level 1 row or the done row reach CallEnterFunc, which stores an enter and exit pair in
 * m_status and runs the enter half. That half may open a sub-screen, which Update polls until it
 * wants to leave; CallExitFunc then runs the other half, which saves what is needed and returns to
 * the menu. FirstUpdate must run after each change in the number of tavs, because the row
 * numbering comes from it.
 */
#include "ui/screens/family/household/CreateAFamilyTarget.h"

#include "appearance/mak/MakTavState.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/flow/BG.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "simulation/town/neighborhood/Globs.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/family/household/CFNPCRelationEditorTarget.h"
#include "ui/screens/family/household/CFRelationTarget.h"
#include "ui/screens/family/household/CreateATavFromParentsTarget.h"
#include "ui/screens/family/household/FamilyTavScreen.h"
#include "ui/screens/family/household/FamilyTree.h"
#include "ui/screens/family/maker/CreateATavCSView.h"
#include "ui/screens/family/maker/CreateATavView.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"
#include "ui/screens/system/support/MovieAnswers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace UI
{

namespace
{

// One menu row: the string key of its title and the resource name of its icon.
struct MenuRow
{
    const char* key;
    const char* icon;
};

// Indexed by fixed position: 0 is a tav, 1 the add row, 2 the done row. The tav icon is just the
// stand-by for a tav without a face shader, and a tav's title is built from its names instead of
// the key here.
constexpr MenuRow kLevel0Rows[3] = {
    {"cf1_tav", "EMPTY"}, {"cf1_add_tav", "CAF_CHARACTERADDED"}, {"cf1_done", "CAF_DONE"}};
// The order of these rows must match the enter and exit tables in CallEnterFunc, which are indexed
// by the same row number. Swapping edit and delete here alone would make the row labelled edit
// open the delete question.
constexpr MenuRow kLevel1TavRows[2] = {{"cf1_edit", "CAF_EDIT"}, {"cf1_delete", "CAF_DELETE"}};
constexpr MenuRow kLevel1AddTavRows[2] = {{"cf1_create_new_tav", "CAF_ADDTAV"},
                                          {"cf1_create_from_parents", "CAF_BABY"}};

constexpr const char* kLevel0Icons[7] = {"CF1_lvl0Icon_0", "CF1_lvl0Icon_1", "CF1_lvl0Icon_2", "CF1_lvl0Icon_3",
                                         "CF1_lvl0Icon_4", "CF1_lvl0Icon_5", "CF1_lvl0Icon_6"};
constexpr const char* kLevel1Icons[2] = {"CF1_lvl1Icon_0", "CF1_lvl1Icon_1"};
constexpr const char* kLevel0Titles[7] = {"CF1_lvl0_title_0", "CF1_lvl0_title_1", "CF1_lvl0_title_2",
                                          "CF1_lvl0_title_3", "CF1_lvl0_title_4", "CF1_lvl0_title_5",
                                          "CF1_lvl0_title_6"};
constexpr const char* kLevel1Titles[2] = {"CF1_lvl1_title_0", "CF1_lvl1_title_1"};
// A name the movie reads needs an entry here, which FinishOnApplicationThread installs, and a
// branch in GetVariable that answers it.
constexpr const char* kReadable[] = {"CF1_exists",       "CF1_lvl0_maxTavs",  "CF1_lvl1_maxItems",
                                     "CF1_lvl1Enable_1", "CF1_lvl0_selected", "CF1_lvl1_selected"};
// The two mouse names have no branch in SetVariable and fall through to LevelTargetBase.
constexpr const char* kWritable[] = {
    "qlm7_create_family_ready", "CF1_Choice", "CF1_Highlight", "CF1_Back", "CF1_mouseOver", "CF1_mouseOut"};

// The family screen's "MAK_mode" for each of its modes; -1 leaves it.
constexpr int kMakModeOfMode[CreateAFamilyTarget::kNumModes] = {5, -1, 6, 8, 7, -1, -1};
constexpr int kMakFamilyMenu = 5;
constexpr int kMakNewTav = 6;
constexpr int kMakEditTav = 7;
constexpr int kMakGenetics = 8;

// Shared by all instances and null until InstallFamilyScreens or a direct setter call fills them.
// Both places that use them cope with null.
CreateAFamilyTarget::TavScreenMaker sTavScreenMaker = nullptr;
CreateAFamilyTarget::RelationScreenMaker sRelationScreenMaker = nullptr;

const unsigned short* Text(const char* key)
{
    return _globals.GetNewUIString(key).c_str();
}

unsigned int IconId(const char* name)
{
    return EResourceManager::CalcId(name);
}

// "lvl0_3" and the like: the number after the last underscore; a bare
// number as it stands.
int ParseIndex(const char* value)
{
    // No value counts as row 0, not as an error; callers test for a negative result to reject a
    // value.
    if (!value)
        return 0;
    const char* number = std::strrchr(value, '_');
    // "lvl0_3" gives 3 and "-1" gives -1. Text without a leading number gives 0, since atoi
    // reports no failure.
    return std::atoi(number ? number + 1 : value);
}

} // namespace

void CreateAFamilyTarget::SetTavScreenMaker(TavScreenMaker maker)
{
    sTavScreenMaker = maker;
}

void CreateAFamilyTarget::SetRelationScreenMaker(RelationScreenMaker maker)
{
    sRelationScreenMaker = maker;
}

std::unique_ptr<CreateAFamilyTargetBase> CreateAFamilyTarget::Make()
{
    return std::make_unique<CreateAFamilyTarget>();
}

namespace
{

std::unique_ptr<CreateATavTargetBase> MakeGameTavScreen(unsigned int kind)
{
    return std::make_unique<CreateATavTarget>(kind, CreateATavCSView::Make());
}

} // namespace

// Connects the screens to the code that creates them through function pointers. It has to run
// before a family screen opens a sub-screen; without it, editing a tav falls back to the menu and
// the relations step is skipped.
void InstallFamilyScreens()
{
    SetCreateAFamilyTargetMaker(&CreateAFamilyTarget::Make);
    SetCreateATavTargetMaker(&MakeGameTavScreen);
    CreateAFamilyTarget::SetTavScreenMaker(&FamilyTavScreen::Make);
    CreateAFamilyTarget::SetRelationScreenMaker(&CFRelationTarget::Make);
    CSView::SetMaker(&CreateATavCSView::Make);
}

CreateAFamilyView* GetGameCreateAFamilyView()
{
    // The result is null when there is no family screen, and also when the registered one is of
    // another type, so callers must test it.
    auto* screen = dynamic_cast<CreateAFamilyTarget*>(_gd.GetCreateAFamilyTarget());
    return screen ? &screen->GetView() : nullptr;
}

CreateAFamilyTarget::CreateAFamilyTarget() : LevelTargetBase(2, nullptr)
{
    // The view and its tavs are built here, which may be the background
    // thread; everything the movie and the resource managers see waits for
    // the first show on the application thread.
    SetMaxLevelItems(0, kLevel0Items);
    SetMaxLevelItems(1, kLevel1Items);
}

CreateAFamilyTarget::~CreateAFamilyTarget()
{
    UIDB::UIDBSetInt("MAK_mode", kMakFamilyMenu);
    // Harmless when the screen manager is already gone, as UnloadMainScreen checks for it.
    UnloadMainScreen();
    UIObjectBaseClean();
    // Gives back the cursor reference taken in FinishOnApplicationThread. A handle of 0 means none
    // was taken, as when the object dies before its first show.
    if (!_globals.stop_reading_DPD && m_cursorHandle != 0)
        CURTarget::Instance()->DelVisibilityRef(m_cursorHandle, "CreateAFamilyTarget::~CreateAFamilyTarget");
    // Dropped by hand in the body, while m_view and the rest of this object still exist: the
    // sub-screens were given *this or a pointer to m_view and may use them while being destroyed.
    m_subScreen.reset();
}

void CreateAFamilyTarget::FinishOnApplicationThread()
{
    // LoadMainScreen calls this on each return to the menu, so the flag keeps the commands, the
    // cursor reference and the default names from being set up a second time.
    if (m_applicationThreadDone)
        return;
    m_applicationThreadDone = true;
    BindCallbacks();
    SetName("CreateAFamilyTarget");
    UIObjectBaseInit();
    for (const char* name : kReadable)
        InstallGetVariableCommand(name);
    for (const char* name : kWritable)
        InstallSetVariableCommand(name);
    for (const char* name : kLevel0Titles)
        InstallGetLocalizableCommand(name);
    for (const char* name : kLevel1Titles)
        InstallGetLocalizableCommand(name);
    InstallUpdate(kUpdatePriority);
    InstallDefaultSFX();
    if (NewTrcTarget* window = NewTrcTarget::Existing())
        window->ResetWindow();
    UIDB::UIDBSetString("Player1FirstName", Text("default_player1_first_name"));
    UIDB::UIDBSetString("Player1LastName", Text("default_player1_last_name"));
    static const unsigned short kEmpty[1] = {0};
    UIDB::UIDBSetString("FamilyName", kEmpty);
    if (!_globals.stop_reading_DPD)
    {
        CURTarget* cursor = CURTarget::Instance();
        cursor->AddVisibilityRef(m_cursorHandle, "CreateAFamilyTarget::Init");
        cursor->SetCursorState(CURTarget::kCursorPointer);
    }
    m_view.TakeResourceReferences();
}

void CreateAFamilyTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // varcmp is true on a match, unlike strcmp.
    if (varcmp(name, "qlm7_create_family_ready"))
        SetFlashReady(kScreen);
    else if (varcmp(name, "CF1_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "CF1_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "CF1_Back"))
        OnButtonBack(value);
    else
        LevelTargetBase::SetVariable(name, value);
}

char* CreateAFamilyTarget::Answer(int value) const
{
    char text[32];
    // 32 characters are ample: a 32-bit int needs at most 11, plus the terminator.
    Snprintf(text, sizeof text, "%d", value);
    return NewMovieAnswer(text);
}

char* CreateAFamilyTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "CF1_exists"))
        return NewMovieAnswer("loaded");
    // Counts the tavs and the add row but not the done row: three tavs with room for more answer
    // 4, a full family of six answers 6.
    if (varcmp(name, "CF1_lvl0_maxTavs"))
        return Answer(m_view.GetNumberOfCreatedTavs() + (m_status.addShown ? 1 : 0));
    if (varcmp(name, "CF1_lvl1_maxItems"))
        return Answer(static_cast<int>(m_status.level1Count));
    // Only the second row of the add menu, creating from parents, can be switched off. For a tav
    // the same row is delete, which stays enabled.
    if (varcmp(name, "CF1_lvl1Enable_1"))
        return NewMovieAnswer(GetItemKind(GetLevel0Selected()) == ItemKind::kAdd && !CanShowGeneticsOptions() ? "0"
                                                                                                              : "1");
    if (varcmp(name, "CF1_lvl0_selected"))
        return Answer(static_cast<int>(GetLevel0Selected()));
    if (varcmp(name, "CF1_lvl1_selected"))
        return Answer(static_cast<int>(GetCurrentLevel1Selected()));
    return LevelTargetBase::GetVariable(name);
}

unsigned short* CreateAFamilyTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    for (unsigned int i = 0; i < kLevel0Items; ++i)
    {
        if (!varcmp(name, kLevel0Titles[i]))
            continue;
        const ItemKind kind = GetItemKind(i);
        if (kind == ItemKind::kTav)
        {
            // Joins first and last name with one space and adds the terminator itself. A missing
            // name adds nothing, so the space remains even when both are null.
            std::vector<unsigned short> title;
            for (const unsigned short* p = m_view.GetTavFirstName(static_cast<int>(i)); p && *p; ++p)
                title.push_back(*p);
            title.push_back(' ');
            for (const unsigned short* p = m_view.GetTavLastName(static_cast<int>(i)); p && *p; ++p)
                title.push_back(*p);
            title.push_back(0);
            return NewExactTextAnswer(title.data());
        }
        if (kind == ItemKind::kAdd)
            return NewExactTextAnswer(Text(kLevel0Rows[1].key));
        // An index GetItemKind calls done may also lie past the end of the menu; the count tells
        // the two apart. With two tavs and the add row the count is 4, so title 3 is the done text
        // and titles 4 to 6 are the unknown text.
        return NewExactTextAnswer(Text(i < m_status.level0Count ? kLevel0Rows[2].key : "DEF_unknown"));
    }
    for (unsigned int i = 0; i < kLevel1Items; ++i)
    {
        if (!varcmp(name, kLevel1Titles[i]))
            continue;
        // With level 1 closed its titles have no text, which differs from the unknown text given
        // for a row past the end of an open menu.
        if (m_level == 0 || m_status.level1Count == 0)
            return NewExactTextAnswer(nullptr);
        if (i >= m_status.level1Count)
            return NewExactTextAnswer(Text("DEF_unknown"));
        const MenuRow* rows = GetItemKind(GetLevel0Selected()) == ItemKind::kAdd ? kLevel1AddTavRows : kLevel1TavRows;
        return NewExactTextAnswer(Text(rows[i].key));
    }
    return LevelTargetBase::GetLocalizable(name);
}

void CreateAFamilyTarget::Update()
{
    // The view advances only while the menu itself is up. In the other modes the sub-screen is
    // polled instead, and its exit runs from here, not from inside one of the sub-screen's own
    // methods, because the exit destroys it.
    if (m_mode == kModeMainMenu)
    {
        ShowExplain100Day();
        m_view.Update(_dt);
    }
    else if (m_subScreen && m_subScreen->ToExit())
        CallExitFunc();
}

void CreateAFamilyTarget::Draw(ERC* rc)
{
    // Dialogs and the relations step keep the family in view behind them; the relations editor's
    // own Draw is empty. The remaining modes leave drawing to the sub-screen.
    if (m_mode == kModeMainMenu || m_mode == kModeDialog || m_mode == kModeRelations)
        m_view.Draw(rc);
    else if (m_subScreen)
        m_subScreen->Draw(rc);
}

CreateAFamilyTarget::ItemKind CreateAFamilyTarget::GetItemKind(unsigned int index) const
{
    // Must be tested first: when the add row is shown, lastTavIndex is that row's index, and the
    // test below would take it for a tav.
    if (m_status.addShown && index == m_status.lastTavIndex)
        return ItemKind::kAdd;
    // lastTavIndex is count - 2, which wraps when the menu was never built.
    if (m_status.level0Count >= 2 && index <= m_status.lastTavIndex)
        return ItemKind::kTav;
    // Also the answer for an index past the end, so a caller that cares must compare with
    // level0Count.
    return ItemKind::kDone;
}

void CreateAFamilyTarget::FirstUpdate()
{
    // Builds the row numbering that GetItemKind reads. Three tavs with room give a count of 5 and
    // a lastTavIndex of 3: rows 0 to 2 are tavs, 3 is add, 4 is done. A full family of six gives a
    // count of 7 and a lastTavIndex of 5, with done at 6. An empty family with room gives 2 and 0,
    // so add comes first and done second.
    const int created = m_view.GetNumberOfCreatedTavs();
    const int shown = created < kMaxFamilySlots ? created : kMaxFamilySlots;
    for (int i = 0; i < shown; ++i)
    {
        if (ERShader* face = m_view.GetTavFaceShader(i))
            Install2DObject(kLevel0Icons[i], face, 0);
        else
            Install2DObject(kLevel0Icons[i], IconId(kLevel0Rows[0].icon), 0);
    }
    m_status.level0Count = static_cast<unsigned int>(created) + 1;
    // The next free icon place: the add row takes it if shown, and the done row takes the one
    // after.
    int next = shown;
    // The family's room is the file's members per family, never more than
    // the menu's six tav items.
    if (shown < kMaxFamilySlots && created < m_view.GetNumSlots())
    {
        m_status.level0Count += 1;
        m_status.addShown = true;
        Install2DObject(kLevel0Icons[next++], IconId(kLevel0Rows[1].icon), 0);
    }
    else
        m_status.addShown = false;
    m_status.lastTavIndex = m_status.level0Count - 2;
    if (next < static_cast<int>(kLevel0Items))
        Install2DObject(kLevel0Icons[next], IconId(kLevel0Rows[2].icon), 0);
    if (m_level == 1)
    {
        ResetLevel1();
        RefreshLevel1();
    }
}

void CreateAFamilyTarget::OnHighlight(const char* value)
{
    if (value && std::strncmp(value, "lvl1_", 5) == 0)
        OnHighlightLevel1(value);
    else
        OnHighlightLevel0(value);
}

void CreateAFamilyTarget::OnButtonSelect(const char* value)
{
    MouseEventBase::OnButtonSelect(value);
    if (value && std::strncmp(value, "lvl1_", 5) == 0)
        OnButtonSelectLevel1(value);
    else
        OnButtonSelectLevel0(value);
}

void CreateAFamilyTarget::OnHighlightLevel0(const char* value)
{
    // Moving to another row sets the level 1 choice of each row back to its first entry, so a menu
    // opens at the top.
    const int index = ParseIndex(value);
    if (index < 0)
        return;
    SetLevel0Selected(static_cast<unsigned int>(index));
    for (unsigned int i = 0; i < kLevel0Items; ++i)
        SetLevel1Selected(i, 0);
    // Edit and delete act on the view's current tav, and among this class's methods this is the
    // one that picks it. The add and done rows clear it with -1.
    m_view.SetCurrentTavSlot(GetItemKind(static_cast<unsigned int>(index)) == ItemKind::kTav ? index : -1);
}

void CreateAFamilyTarget::OnHighlightLevel1(const char* value)
{
    const int index = ParseIndex(value);
    if (index >= 0)
        SetLevel1Selected(GetLevel0Selected(), static_cast<unsigned int>(index));
}

void CreateAFamilyTarget::OnButtonSelectLevel0(const char* value)
{
    // A bare negative number is the request to quit. Row values such as "lvl0_3" start with a
    // letter, so atoi reads them as 0 and they pass on to the row handling.
    if (value && std::atoi(value) < 0)
    {
        SpawnYesNoDialog(kDialogQuitConfirm);
        return;
    }
    const int index = ParseIndex(value);
    if (index >= 0)
        SetLevel0Selected(static_cast<unsigned int>(index));
    const ItemKind kind = GetItemKind(GetLevel0Selected());
    if (kind == ItemKind::kDone)
    {
        m_status.level1Count = 0;
        CallEnterFunc();
        return;
    }
    const MenuRow* rows = kind == ItemKind::kAdd ? kLevel1AddTavRows : kLevel1TavRows;
    // Level and count must be set before the refresh: RefreshLevel1 does nothing at a count of 0,
    // and the answers to the movie's questions about level 1 read both.
    m_level = 1;
    m_status.level1Count = kLevel1Items;
    for (unsigned int i = 0; i < kLevel1Items; ++i)
        Install2DObject(kLevel1Icons[i], IconId(rows[i].icon), 0);
    RefreshLevel1();
}

void CreateAFamilyTarget::OnButtonSelectLevel1(const char* value)
{
    const int index = ParseIndex(value);
    if (index >= 0)
        SetLevel1Selected(GetLevel0Selected(), static_cast<unsigned int>(index));
    // A row past the open menu starts nothing, and with level 1 closed the count is 0, so no row
    // passes.
    if (GetCurrentLevel1Selected() < m_status.level1Count)
        CallEnterFunc();
}

void CreateAFamilyTarget::CallEnterFunc()
{
    static constexpr MenuFunc kDoneEnter = &CreateAFamilyTarget::EnterRelationship;
    static constexpr MenuFunc kDoneExit = &CreateAFamilyTarget::ExitRelationship;
    static constexpr MenuFunc kTavEnter[2] = {&CreateAFamilyTarget::EnterEditTav, &CreateAFamilyTarget::EnterDeleteTav};
    // Delete has no exit half because it opens a dialog, not a sub-screen; its outcome arrives in
    // DialogYesNoCallback.
    static constexpr MenuFunc kTavExit[2] = {&CreateAFamilyTarget::ExitCreateATav, nullptr};
    static constexpr MenuFunc kAddEnter[2] = {&CreateAFamilyTarget::EnterCreateNewTav,
                                              &CreateAFamilyTarget::EnterCreateNewTavFromParents};
    static constexpr MenuFunc kAddExit[2] = {&CreateAFamilyTarget::ExitCreateATav,
                                             &CreateAFamilyTarget::ExitCreateNewTavFromParents};
    if (m_level == 0)
    {
        m_status.enter = kDoneEnter;
        m_status.exit = kDoneExit;
    }
    else
    {
        // The selection is unsigned and may come straight from the movie, so an index beyond the
        // tables falls back to row 0 before it is used on them.
        const unsigned int row = GetCurrentLevel1Selected() < kLevel1Items ? GetCurrentLevel1Selected() : 0;
        const bool add = GetItemKind(GetLevel0Selected()) == ItemKind::kAdd;
        m_status.enter = add ? kAddEnter[row] : kTavEnter[row];
        m_status.exit = add ? kAddExit[row] : kTavExit[row];
    }
    // The pair is stored before the call so that an enter half can clear it again when its
    // sub-screen cannot be built.
    if (m_status.enter)
        (this->*m_status.enter)();
}

void CreateAFamilyTarget::CallExitFunc()
{
    // Copied and cleared before the call, so the pair cannot run twice and whatever the exit half
    // stores in m_status is not wiped afterwards.
    const MenuFunc exit = m_status.exit;
    m_status.enter = nullptr;
    m_status.exit = nullptr;
    if (exit)
        (this->*exit)();
}

void CreateAFamilyTarget::ResetLevel1()
{
    m_level = 0;
    m_status.level1Count = 0;
    for (unsigned int i = 0; i < kLevel0Items; ++i)
        SetLevel1Selected(i, 0);
}

void CreateAFamilyTarget::RefreshLevel1()
{
    if (m_status.level1Count != 0)
        CallMovie("Engine_updateMenuLvl1_Flash");
}

void CreateAFamilyTarget::CallMovie(const char* function)
{
    // Calls are dropped until FinishOnApplicationThread has run, so nothing reaches the movie
    // while the object is merely constructed.
    if (m_applicationThreadDone)
        VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

void CreateAFamilyTarget::SetSubScreen(std::unique_ptr<UIObjectBase> screen)
{
    // The new screen is already built when it arrives here, and the assignment then destroys the
    // old one. A caller that needs the old one gone first must pass null beforehand.
    m_subScreen = std::move(screen);
}

CreateAFamilyTarget::TavSubScreen* CreateAFamilyTarget::GetTavSubScreen() const
{
    // Null when no sub-screen is open and also when the open one is of another kind, so callers
    // need just one test.
    return dynamic_cast<TavSubScreen*>(m_subScreen.get());
}

CreateAFamilyTarget::RelationSubScreen* CreateAFamilyTarget::GetRelationSubScreen() const
{
    return dynamic_cast<RelationSubScreen*>(m_subScreen.get());
}

void CreateAFamilyTarget::EnterCreateNewTav()
{
    SetMode(kModeCreateNewTav);
    LoadCreateATav(kMakNewTav);
}

void CreateAFamilyTarget::EnterEditTav()
{
    SetMode(kModeEditTav);
    // LoadCreateATav gives the new screen a random tav; the description of the tav being edited
    // then replaces it, so this order matters. If loading failed, the screen is null and the step
    // is skipped.
    LoadCreateATav(kMakEditTav);
    TavSubScreen* screen = GetTavSubScreen();
    MakTavState* state = m_view.GetCurrentTavState();
    if (screen && screen->GetView() && state && state->GetWorking())
        screen->GetView()->ChangeDescription(state->GetWorking());
}

void CreateAFamilyTarget::LoadCreateATav(int makMode)
{
    UnloadMainScreen();
    m_view.ChangeCameraFocus(CreateAFamilyView::kFocusCreateATav);
    UIDB::UIDBSetInt("MAK_mode", makMode);
    SetSubScreen(sTavScreenMaker ? sTavScreenMaker(*this) : nullptr);
    if (TavSubScreen* screen = GetTavSubScreen())
    {
        if (screen->GetView())
            screen->GetView()->Randomize();
        screen->LoadScreen();
        screen->SetNumberOfTavs(m_view.GetNumberOfCreatedTavs());
    }
    else
    {
        // Nothing builds the create-a-tav screen: back to the family.
        SetSubScreen(nullptr);
        // Cleared so that a later exit cannot run ExitCreateATav for a screen that was not built.
        m_status.enter = m_status.exit = nullptr;
        LoadMainScreen();
    }
}

void CreateAFamilyTarget::ExitCreateATav()
{
    // The view, its state and the record are all reached through the sub-screen, so everything
    // must be saved before SetSubScreen(nullptr) below.
    TavSubScreen* screen = GetTavSubScreen();
    CreateATavView* view = screen ? screen->GetView() : nullptr;
    MakTavState* state = view ? view->GetTavState() : nullptr;
    MakTavDescription* record = state ? state->GetWorking() : nullptr;
    if (!record)
        return;
    if (screen->ToSave())
    {
        // Stays true for an edit; a new tav that the view refuses to save must not put its face on
        // the current slot.
        bool kept = true;
        if (m_mode == kModeCreateNewTav)
            kept = m_view.SaveNewTav(*record, m_view.GetNumberOfCreatedTavs(), true);
        else if (m_mode == kModeEditTav)
            m_view.Save2CurrentTav(*record);
        if (kept)
            if (ETexture* face = view->GetTavTexture())
                m_view.SetTavFaceTexture(m_view.GetCurrentTavSlot(), face);
    }
    SetSubScreen(nullptr);
    LoadMainScreen();
}

void CreateAFamilyTarget::EnterCreateNewTavFromParents()
{
    SetMode(kModeGenetics);
    UnloadMainScreen();
    m_view.ChangeCameraFocus(CreateAFamilyView::kFocusGenetics);
    UIDB::UIDBSetInt("MAK_mode", kMakGenetics);
    // This screen receives the family view itself, which is why its exit half copies nothing back.
    SetSubScreen(std::make_unique<CreateATavFromParentsTarget>(&m_view));
}

void CreateAFamilyTarget::ExitCreateNewTavFromParents()
{
    SetSubScreen(nullptr);
    LoadMainScreen();
}

void CreateAFamilyTarget::EnterDeleteTav()
{
    SpawnYesNoDialog(kDialogDeleteConfirm);
}

void CreateAFamilyTarget::EnterRelationship()
{
    // The done row ends in one of three ways: a notice if there is no adult, straight into the
    // game for a single tav, who has nobody to be related to, or the relations editor for two or
    // more.
    if (!m_view.DoesFamilyContainAdult())
    {
        SpawnOkDialog(kDialogStartWithAdults);
        return;
    }
    if (m_view.GetNumberOfCreatedTavs() <= 1)
    {
        GotoGame();
        return;
    }
    SetMode(kModeRelations);
    UnloadMainScreen();
    SetSubScreen(sRelationScreenMaker ? sRelationScreenMaker(*this) : nullptr);
    RelationSubScreen* editor = GetRelationSubScreen();
    if (!editor)
    {
        // Without an editor the family goes in as it stands, unrelated.
        SetSubScreen(nullptr);
        m_status.enter = m_status.exit = nullptr;
        GotoGame();
        return;
    }
    // Goes through the slots in order and skips those without a tav, so with slots 0, 1 and 3
    // filled the editor gets three tavs in that order.
    for (int slot = 0; slot < m_view.GetNumSlots(); ++slot)
        if (MakTavState* state = m_view.GetTavState(slot); state && state->GetWorking())
            editor->AddTavToList(*state->GetWorking(), m_view.GetTavFaceShader(slot));
}

void CreateAFamilyTarget::ExitRelationship()
{
    RelationSubScreen* editor = GetRelationSubScreen();
    // Read before the editor is destroyed, as the answer is still needed afterwards. The tav list
    // belongs to the editor too, so the relations are saved first. Leaving without continuing
    // drops them and returns to the menu.
    const bool go = editor && editor->IsContinue();
    if (go)
        m_view.SaveRelationsToFamilySlots(editor->GetTavList());
    SetSubScreen(nullptr);
    if (go)
        GotoGame();
    else
        LoadMainScreen();
}

void CreateAFamilyTarget::GotoGame()
{
    if (NewTrcTarget* window = NewTrcTarget::Existing())
        window->ResetWindow();
    if (!m_view.SaveData2Neighborhood())
    {
        // The family did not reach the town or its file: the player stays
        // with the family and is told, and the game does not start.
        LoadMainScreen();
        // Comes after LoadMainScreen, which sets the menu mode; the other way round, the menu
        // would take input again while the dialog is open.
        SpawnOkDialog(kDialogNone, "option_generic_no_save");
        return;
    }
    _globals.SetTransitionType(Globs::kTransitionFromCreateFamily);
    GetOptionsRecon().SetTutorialFilter(~0ull);
    UIDB::UIDBSetInt("MEM_result", 1);
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(kFlowEnterGame));
}

void CreateAFamilyTarget::LoadMainScreen()
{
    // Has to come first: it installs the commands the movie will use, and CallMovie is silent
    // until it has run.
    FinishOnApplicationThread();
    SetMode(kModeMainMenu);
    UIDB::UIDBSetInt("MAK_mode", kMakFamilyMenu);
    m_view.ChangeCameraFocus(CreateAFamilyView::kFocusFamily);
    // The tavs are set up before FirstUpdate, which reads their number and their faces from the
    // view.
    m_view.SetupTavs();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    FirstUpdate();
    if (_globals.enable_caf_relation_editing)
        EnterNPCRelationshipEditor();
}

void CreateAFamilyTarget::EnterNPCRelationshipEditor()
{
    SetMode(kModeRelations);
    UnloadMainScreen();
    m_status.enter = m_status.exit = nullptr;
    // The old screen goes first: its commands share the new one's names.
    SetSubScreen(nullptr);
    SetSubScreen(std::make_unique<CFNPCRelationEditorTarget>());
}

void CreateAFamilyTarget::RefreshMainScreen()
{
    // The lighter way back to the menu: the movie is still loaded, so the rows are rebuilt and the
    // movie is told to redraw, without loading the screen or moving the camera.
    SetMode(kModeMainMenu);
    UIDB::UIDBSetInt("MAK_mode", kMakFamilyMenu);
    FirstUpdate();
    CallMovie("Engine_updateMenuLvl0_Flash");
}

void CreateAFamilyTarget::UnloadMainScreen()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
}

void CreateAFamilyTarget::SetMode(int mode)
{
    if (mode < 0 || mode >= kNumModes)
        return;
    m_mode = static_cast<eCFModes>(mode);
    // An entry of -1 leaves "MAK_mode" as it was.
    if (kMakModeOfMode[mode] >= 0)
        UIDB::UIDBSetInt("MAK_mode", kMakModeOfMode[mode]);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kScreen, mode == kModeMainMenu);
}

unsigned int CreateAFamilyTarget::GetTargetTavGenderFlags() const
{
    // The flags are those of the tav on the create-a-tav screen; outside creating and editing the
    // result is 0.
    if (!m_subScreen || (m_mode != kModeCreateNewTav && m_mode != kModeEditTav))
        return 0;
    TavSubScreen* screen = GetTavSubScreen();
    const MakTavDescription* record = screen && screen->GetView() ? screen->GetView()->GetTavDesc() : nullptr;
    return record ? record->GetGender() : 0;
}

bool CreateAFamilyTarget::CanShowGeneticsOptions() const
{
    int total = 0;
    int males = 0;
    int females = 0;
    m_view.GetFamilySizeInfo(total, males, females);
    // Needs at least one of each among the family: three males and no female give false, and
    // GetVariable then answers "0" for creating from parents.
    return males > 0 && females > 0;
}

namespace
{
// The dialog texts by type.
constexpr const char* kDialogKeys[] = {"CAF_quitConfirm", "CAF_deleteConfirm", "Tutorial_MAK_StartWithAdults", ""};
} // namespace

void CreateAFamilyTarget::SpawnDialog(eCFDialogTypes type, const char* key, bool yesNo)
{
    SetMode(kModeDialog);
    m_dialogType = type;
    // A key passed in wins and the table is not indexed, which is how GotoGame can use kDialogNone
    // with a text of its own.
    const TRCText text(key ? key : kDialogKeys[type]);
    const TRCText first(yesNo ? "DEF_yes" : "DEF_ok");
    const TRCText second("DEF_no");
    stTRCParams request;
    request.buttonCount = yesNo ? 2 : 1;
    // A yes/no question is an important text; the one-button notices are
    // system dialogs.
    request.windowMode = yesNo ? kTRCModeImportant : kTRCModeSystem;
    request.text = text;
    request.button0Text = first;
    if (yesNo)
        request.button1Text = second;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onSelect =
        makeFunctor(&request.onSelect, *this,
                    yesNo ? &CreateAFamilyTarget::DialogYesNoCallback : &CreateAFamilyTarget::DialogOkCallback);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void CreateAFamilyTarget::SpawnYesNoDialog(eCFDialogTypes type)
{
    SpawnDialog(type, nullptr, true);
}

void CreateAFamilyTarget::SpawnOkDialog(eCFDialogTypes type, const char* key)
{
    SpawnDialog(type, key, false);
}

void CreateAFamilyTarget::DialogYesNoCallback(int answer)
{
    // Answer 0 is the first button, yes. The type remembered by SpawnDialog tells which question
    // it answers, so it is cleared only after both tests.
    if (answer == 0 && m_dialogType == kDialogQuitConfirm)
        OnConfirmBack2MainMenu();
    else if (answer == 0 && m_dialogType == kDialogDeleteConfirm)
        OnConfirmDeleteTav();
    m_dialogType = kDialogNone;
    // Runs for either answer: it leaves the dialog mode, and after a deletion it renumbers the
    // rows.
    RefreshMainScreen();
}

void CreateAFamilyTarget::DialogOkCallback(int)
{
    m_dialogType = kDialogNone;
    // Enough to give input back to the menu, because a notice changes no tavs and the rows still
    // hold.
    SetMode(kModeMainMenu);
}

void CreateAFamilyTarget::OnConfirmBack2MainMenu()
{
    if (NewTrcTarget* window = NewTrcTarget::Existing())
        window->ResetWindow();
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(kFlowBackToMainMenu));
    RequestExit();
}

void CreateAFamilyTarget::OnConfirmDeleteTav()
{
    // Lasts until DialogYesNoCallback refreshes the menu, which sets the mode back.
    SetMode(kModeDeleteTav);
    m_view.DeleteCurrentTav();
}

void CreateAFamilyTarget::ShowExplain100Day()
{
    // Called on each menu update, so while another window is showing it simply tries again next
    // time; once shown, the flag stops it.
    if (!m_explain100DayPending || (NewTrcTarget::Existing() && NewTrcTarget::Existing()->IsShowing()))
        return;
    m_explain100DayPending = false;
    CBFunctor0 onClose;
    onClose = makeFunctor(&onClose, *this, &CreateAFamilyTarget::Explain100DayCallback);
    LifetimeHappinessTarget::GetSingleton().ShowWindow(kLifetimeHappinessExplanation, onClose);
}

void CreateAFamilyTarget::Explain100DayCallback()
{
    // The tutorial waits for the explanation to close, so the two windows do not overlap.
    ShowTutorial();
}

void CreateAFamilyTarget::ShowTutorial()
{
    if (!m_tutorialPending)
        return;
    // Cleared before the window is opened, so the tutorial is shown once per pending flag.
    m_tutorialPending = false;
    NewTrcTarget::GetSingleton().ShowDefaultTutorialWindow(TRCText("Tutorial_CAFEntry"));
}

} // namespace UI
