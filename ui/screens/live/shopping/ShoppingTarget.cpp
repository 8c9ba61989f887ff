/*
 * Runs the shopping screen: it builds the tabs of the place, answers the Flash movie's variables
 * and closes with a return code. The constructor prepares the layout, registers the movie's names
 * and loads the movie; the tab icons wait until the movie reports that it is ready. Player choices
 * reach one grid, shared by the tabs, which the layout sets to the chosen tab's action. The screen
 * ends either through the quit question or when Update sees that the grid has finished, and both
 * ways meet in ExitShoppingScreen.
 */
#include "ui/screens/live/shopping/ShoppingTarget.h"

#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include <cstring>
#include <vector>

namespace UI
{

namespace
{

// The built-in services and the pointer the screen calls through. The pointer owns nothing, so a
// replacement must outlive its use by the screen.
ShoppingTarget::Services sShoppingGameServices;
ShoppingTarget::Services* sShoppingServices = &sShoppingGameServices;

// A tab's title is a string key and its picture is a resource name that is hashed into the icon
// id.
struct stTab
{
    const char* title;
    const char* picture;
};

// The tabs of each place, in order; the bookshelf and the fridge have no
// done tab.
const stTab kTabs[4][ShoppingLayout::kMaxTabs] = {
    {{"SHP_buy", "SHOPPING_BOOKSHELF"}, {"SHP_sell", "SHOPPING_OUT"}, {"DEF_done", "MAK_LVL0_DONE"}},
    {{"SHP_buy", "SHOPPING_BUY"}, {"SHP_sell", "SHOPPING_SELL"}, {"DEF_done", "SHOPPING_DONE"}},
    {{"SHP_in", "SHOPPING_BOOKSHELF"}, {"SHP_out", "SHOPPING_OUT"}, {nullptr, nullptr}},
    {{"SHP_in", "SHOPPING_FRIDGE"}, {"SHP_out", "SHOPPING_OUT"}, {nullptr, nullptr}},
};

// HasDoneButton makes the same comparison, so the two must change together. The count also keeps
// the null third entries of the bookshelf and the fridge from being read.
unsigned int TabCount(unsigned int kind)
{
    return kind <= ShoppingGrid::kSupermarket ? 3u : 2u;
}

} // namespace

// ---------------------------------------------------------------------------
// Layout

void ShoppingLayout::Init(unsigned int kind, short objectId)
{
    mGrid.SetShoppingType(kind);
    mGrid.SetShoppingObjectID(objectId);
    Init(kind);
}

// A kind beyond the fridge falls back to the bookstore, which keeps the index into kTabs in range.
// The row and count lists are emptied first, so a second call does not add to the tabs of the
// first.
void ShoppingLayout::Init(unsigned int kind)
{
    if (kind > ShoppingGrid::kFridge)
        kind = ShoppingGrid::kBookstore;
    LevelLayoutBase::Init(kind);
    const unsigned int count = TabCount(kind);
    mLevel1Rows.clear();
    mLevel1Counts.clear();
    for (unsigned int tab = 0; tab < count; ++tab)
    {
        stLevelLayout& row = mTabs[tab];
        row = {};
        row.iconId = EResourceManager::CalcId(kTabs[kind][tab].picture);
        // At most size - 1 characters are copied into a row that was just cleared, so the key
        // stays terminated even when it is cut short.
        std::strncpy(row.titleKey, kTabs[kind][tab].title, sizeof row.titleKey - 1);
        row.menuType = static_cast<int>(tab);
        // Each tab's list is a single untitled row carrying the grid's
        // action: incoming, outgoing, done.
        mLists[tab] = {};
        // The tab's number travels in menuType and comes back in GetLevel2 as the grid's action:
        // the list of tab 1 sets action 1, outgoing.
        mLists[tab].menuType = static_cast<int>(tab);
        mLevel1Rows.push_back(&mLists[tab]);
        mLevel1Counts.push_back(1);
    }
    // The base now points into this object's own arrays, as mLevel1Rows does, so they must stay in
    // place while the layout is used.
    mLevel0Rows = mTabs.data();
    mLevel0Count = count;
    CalcMaxItemsLevel1();
    SetCurrentTo(0, 0, 0);
}

// Every tab gets the same grid, so the call changes its state: the action and title are those of
// the row asked for last. A null row gives null and leaves the grid alone.
Level2Base* ShoppingLayout::GetLevel2(stLevelLayout* row)
{
    if (!row)
        return nullptr;
    const auto action = static_cast<unsigned int>(row->menuType);
    mGrid.SetAction(action);
    mGrid.SetActionTitle(FromGameText(GetLevel0TitleAt(action)));
    return &mGrid;
}

// ---------------------------------------------------------------------------
// Services

ShoppingTarget::Services::~Services() = default;

std::u16string ShoppingTarget::Services::GetUIString(const char* key)
{
    return FromGameText(_globals.GetNewUIString(key, true).c_str());
}

void ShoppingTarget::Services::ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer)
{
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    NewTrcTarget::GetSingleton().ShowYesNoWindow(wide.data(), answer, static_cast<UIScreenID>(kScreen));
}

void ShoppingTarget::Services::SetReturnCode(int code)
{
    InGameArbiter::GetServices().SetOverrideDialogReturnCode(code);
}

// Null brings back the built-in services.
void ShoppingTarget::SetServices(Services* services)
{
    sShoppingServices = services ? services : &sShoppingGameServices;
}

// ---------------------------------------------------------------------------
// Screen

ShoppingTarget::ShoppingTarget(unsigned int kind, short objectId) : LevelTargetBase(3, &mLayout)
{
    BindCallbacks();
    SetName("ShoppingTarget");
    UIObjectBaseInit();
    // Static, so the names are hashed only when the first shopping screen is made.
    static const unsigned int kBookstoreMusic[] = {EResourceManager::CalcId("ui_music_bookstore01")};
    static const unsigned int kGroceryMusic[] = {EResourceManager::CalcId("ui_music_grocery01"),
                                                 EResourceManager::CalcId("ui_music_grocery02")};
    // A bookshelf and the fridge start no music of their own.
    if (kind == ShoppingGrid::kBookstore)
        PlayRandomMusic(kBookstoreMusic, 1);
    else if (kind == ShoppingGrid::kSupermarket)
        PlayRandomMusic(kGroceryMusic, 2);
    // The layout has to be built first, because the level limits and the number of icon names
    // below are read from it.
    mLayout.Init(kind, objectId);
    const unsigned int tabs = mLayout.GetLevel0ItemCount();
    SetMaxLevelItems(0, tabs);
    SetMaxLevelItems(1, mLayout.GetMaxItemsLevel1());
    SetMaxLevelItems(2, kLevel2Items);
    mIconKeys.GenerateString("lvl0Icon_%s", static_cast<int>(tabs), 1);
    InstallUpdate(kUpdatePriority);
    for (const char* name : {"SHP_exists", "SHP_lvl0_selected", "SHP_screenMode"})
        InstallGetVariableCommand(name);
    for (const char* name :
         {"qlm7_shopping_ready", "SHP_Highlight", "SHP_Choice", "SHP_Back", "SHP_mouseOver", "SHP_mouseOut"})
        InstallSetVariableCommand(name);
    InstallSelectedTavIcon("avatarIcon");
    // Without a screen manager the movie is not loaded, and the rest of the set-up still runs.
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    UITakeControl(1);
}

// Undoes the constructor: music, movie, control and the base object's set-up. The screen manager
// is looked up again because it may be gone by now.
ShoppingTarget::~ShoppingTarget()
{
    StopRandomMusic();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

void ShoppingTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_shopping_ready"))
    {
        // The movie is marked ready before FirstUpdate installs the icons and refreshes level 0.
        SetFlashReady(kScreen);
        FirstUpdate();
    }
    else if (varcmp(name, "SHP_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "SHP_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "SHP_Back"))
        OnButtonBack(value);
    else if (varcmp(name, "SHP_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "SHP_mouseOut"))
        OnMouseOut();
}

char* ShoppingTarget::GetVariable(const char* name)
{
    // Starts zeroed, so a null or unknown name is answered with an empty string. Sixteen
    // characters hold any 32-bit number with its sign and terminator.
    char text[16] = {};
    if (name && varcmp(name, "SHP_exists"))
        return NewMovieAnswer("loaded");
    if (name && varcmp(name, "SHP_lvl0_selected"))
        Snprintf(text, sizeof text, "%d", static_cast<int>(GetLevel0Selected()));
    else if (name && varcmp(name, "SHP_screenMode"))
        Snprintf(text, sizeof text, "%d", static_cast<int>(mLayout.GetLayoutType()));
    return NewMovieAnswer(text);
}

void ShoppingTarget::FirstUpdate()
{
    for (unsigned int tab = 0; tab < mLayout.GetLevel0ItemCount(); ++tab)
        Install2DObject(mIconKeys.GetString(static_cast<int>(tab)), mLayout.GetLevel0ShaderIDAt(tab), 0);
    Refresh(0);
}

void ShoppingTarget::OnButtonSelect(const char* name)
{
    // Takes in the movie's selection first, since the level and index tested next depend on it.
    // Level 0 with a negative index goes to this screen's own handler; everything else takes the
    // framework's usual path.
    UpdateFromFlash(name);
    if (GetCurrentLevel() == 0 && GetCurrentIndex() < 0)
        OnButtonSelectLevel0(name);
    else
        LevelTargetBase::OnButtonSelect(name);
}

// A store asks before it closes, and the answer arrives later in DialogYesNoCallback. At a
// bookshelf or the fridge the press goes to the grid instead, and Update closes the screen once
// the grid wants to exit.
void ShoppingTarget::OnButtonSelectLevel0(const char* name)
{
    if (mLayout.HasDoneButton())
    {
        sShoppingServices->ShowYesNoWindow(
            sShoppingServices->GetUIString("SHP_quit"),
            makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &ShoppingTarget::DialogYesNoCallback));
        return;
    }
    if (Level2Base* panel = mLayout.GetCurLevel2())
        panel->OnButtonSelect(name);
}

void ShoppingTarget::DialogYesNoCallback(int answer)
{
    // Answer 0 confirms the quit; any other answer leaves the screen open.
    if (answer == 0)
        ExitShoppingScreen(0);
}

void ShoppingTarget::ExitShoppingScreen(int code)
{
    // The first exit wins. If the player has quit with 0 and Update then finds the grid finished,
    // its 1 is dropped and the code stays 0.
    if (ToExit())
        return;
    RequestExit();
    sShoppingServices->SetReturnCode(code);
}

void ShoppingTarget::Update()
{
    // The panel is polled because the grid does not close the screen itself; there may be no
    // current panel, hence the null test.
    if (Level2Base* panel = mLayout.GetCurLevel2(); panel && panel->ToExit())
        ExitShoppingScreen(1);
}

void InstallShoppingScreen()
{
    // The lambda captures nothing, so it stays valid after this function returns; whoever calls it
    // shares ownership of the new screen.
    InGameArbiter::GetFactories().shopping = [](unsigned int kind, short objectId) {
        return std::make_shared<ShoppingTarget>(kind, objectId);
    };
}

} // namespace UI
