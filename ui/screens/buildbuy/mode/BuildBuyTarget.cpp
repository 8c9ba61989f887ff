/*
 * Runs the build/buy screen: it turns names sent by the Flash movie into menu choices, opens one
 * of three panels, puts tools in the player's hand and answers the movie's queries. SetVariable
 * passes most names through UpdateFromFlash, which reduces them to mCurrentLevel and
 * mCurrentIndex; the select, highlight and back handlers act on that pair. Tools report back
 * through static trampolines that find the screen through sLive, so sLive must be set before a
 * tool starts. mGridShown and mStory are handed to panels and tools when they start, and Update
 * copies a panel's values back once its tool is done.
 */
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"

#include "foundation/text/Printf.h"
#include "interactors/build/GrabManipulator.h"
#include "interactors/build/ShellPreviewManipulator.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallManipulator.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/screens/buildbuy/catalog/BBCatalogTarget.h"
#include "ui/screens/buildbuy/catalog/BBIndexedNames.h"
#include "ui/screens/buildbuy/shell/BBShellTarget.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace UI
{

namespace
{

BuildBuyTarget::Services sGameBuildBuy;
// Not null: SetServices falls back to sGameBuildBuy, so GetServices can dereference it without a
// test.
BuildBuyTarget::Services* sBuildBuy = &sGameBuildBuy;
// Set in the constructor and cleared in the destructor. The static functions (CallMovie and the
// two trampolines) reach the object only through it and do nothing while it is null.
BuildBuyTarget* sLive = nullptr;
// Written by ShowWiiMoteHud alone. While it is true, OnButtonBack leaves the open panel in place.
bool sIsWiiMoteHudShowing = false;

constexpr const char* kPath = "_root.BAB";
constexpr const char* kInstructionsPath = "_root.BBI";
// Counted in 16-bit units, terminator included: 4096 units are 8192 bytes and hold at most 4095
// characters of text.
constexpr int kLocalizedUnits = 8192 / 2;
constexpr const char* kColourTag = "<COLOR_FF07306A>";
constexpr const char* kDataSet = "BUILDBUY";
// A level-0 choice past the last tool that still commits the selection.
constexpr unsigned int kLastCommittedItem = 6;

const char* const kReadNames[] = {
    "BAB_exists",         "BBI_exists",           "BAB_lvl0_selected",      "BAB_buy_selected",  "BAB_hammer_selected",
    "BAB_floor_maxItems", "BAB_can_delete_shell", "BAB_is_inventory_empty", "BAB_floor_selected"};
const char* const kSetNames[] = {
    "qlm7_build_buy_ready", "BAB_Highlight", "BAB_Choice",   "BAB_Back",
    "BAB_ToolBack",         "BAB_mouseOver", "BAB_mouseOut", "qlm7_build_buy_instructions_ready"};
const char* const kLocalNames[] = {"BAB_currentPath", "BAB_currentMousePath"};

// Copies at most 31 bytes into a zeroed 32-byte block, so the last byte stays zero and ends the
// string even when a longer text is cut. The block comes from TavsVurMalloc and passes to the
// caller; nothing here frees it.
char* NewAnswer(const char* text)
{
    char* answer = static_cast<char*>(TavsVurMalloc(32));
    std::memset(answer, 0, 32);
    std::memcpy(answer, text, std::min<std::size_t>(std::strlen(text), 31));
    return answer;
}

char* NewNumber(int value)
{
    char text[32];
    Snprintf(text, sizeof text, "%d", value);
    return NewAnswer(text);
}

// The block has the full 4096 units however short the text is. Only the copied units, the
// terminator after them and the very last unit are written; the rest is left unset.
unsigned short* NewLocalized(const std::u16string& text)
{
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc(kLocalizedUnits * sizeof(unsigned short)));
    const std::size_t units = std::min<std::size_t>(text.size(), kLocalizedUnits - 1);
    for (std::size_t i = 0; i < units; ++i)
        answer[i] = text[i];
    answer[units] = 0;
    answer[kLocalizedUnits - 1] = 0;
    return answer;
}

// Each byte becomes one unit with no decoding, which suits plain ASCII. The cast to unsigned char
// prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9. A null text gives an empty
// string.
std::u16string Widen(const char* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

std::u16string WithoutSpaces(std::u16string text)
{
    std::replace(text.begin(), text.end(), u' ', u'_');
    return text;
}

} // namespace

// The position in this list is the level-0 item number, the same number that follows "lvl0_" in
// the movie's names, so reordering it changes what the path line shows for an item.
const char* const BuildBuyTarget::kLevel0IconName[kLevel0Count] = {
    "Build&Buy_Menu_Tabs_Shell",     "Build&Buy_Menu_Tabs_Build", "Build&Buy_Menu_Tabs_Buy",
    "Build&Buy_Menu_Tabs_Grab",      "Build&Buy_Menu_Tabs_Sell",  "Build&Buy_Menu_Tabs_Floors",
    "Build&Buy_Menu_Tabs_Day&Night", "Build&Buy_Menu_Tabs_Grid"};
const char* const BuildBuyTarget::kLevel1BuyIconName[kBuyItems] = {
    "Build&Buy_Menu_Tabs_Buy_ByRoom", "Build&Buy_Menu_Tabs_Buy_ByCategory", "Build&Buy_Menu_Tabs_Buy_HomeInventory"};
// Same order as the cases in OnButtonSelectHammer: floor, wall, object, shell.
const char* const BuildBuyTarget::kLevel1HammerIconName[kHammerItems] = {
    "Build&Buy_Menu_Tabs_Sell_Floor", "Build&Buy_Menu_Tabs_Sell_Wall", "Build&Buy_Menu_Tabs_Sell_Object",
    "Build&Buy_Menu_Tabs_Sell_Shell"};
// Position 0 is story 1, because mStory counts from one.
const char* const BuildBuyTarget::kLevel1StoryIconName[kStoryItems] = {
    "Build&Buy_Menu_Tabs_Floors_1", "Build&Buy_Menu_Tabs_Floors_2", "Build&Buy_Menu_Tabs_Floors_3",
    "Build&Buy_Menu_Tabs_Floors_4"};

// Null goes back to the built-in services. The pointer is kept, not owned, so a replacement must
// outlive its use here, including the destructor of a live target.
void BuildBuyTarget::SetServices(Services* services)
{
    sBuildBuy = services ? services : &sGameBuildBuy;
}

BuildBuyTarget::Services& BuildBuyTarget::GetServices()
{
    return *sBuildBuy;
}

// Null when no build/buy screen is alive.
BuildBuyTarget* BuildBuyTarget::Existing()
{
    return sLive;
}

// ---------------------------------------------------------------------------
// Construction and destruction

BuildBuyTarget::BuildBuyTarget(unsigned int initial)
{
    Services& game = GetServices();
    // All three panels are given mFireMarshall, whose composite value ShowCatalogInstructionsPanel
    // later turns into the house meter.
    mBuy = std::make_unique<BBBuyCatalogTarget>(mFireMarshall);
    mBuild = std::make_unique<BBBuildCatalogTarget>(mFireMarshall);
    mShell = std::make_unique<BBShellTarget>(mFireMarshall);
    // The count of 4 goes with the limit of 4 in GetLocalizable and the cases 0 to 3 in
    // OnGetInstructions; change them together.
    mInstructions.GenerateString("BBI_instruction_%s", 4, 1);
    SetName("BuildBuyTarget");
    BindCallbacks();
    UIObjectBaseInit();
    // From here on CallMovie and the tool callbacks can reach this object. It has to come before
    // StartBuildBuyDefaultManipulator and any movie call.
    sLive = this;
    game.SetBuildBuyMode(true);
    game.RequestDataSet(kDataSet);
    game.PlayMusic(*this);
    // An interaction menu left open would stay over the catalogue.
    UISimulatorSupport::ClearActionMenu();
    InstallUpdate(75);
    // The names are registered before the screens load, so they are in place when the movie starts
    // asking for them.
    InstallNames();
    game.LoadScreen(kScreenId);
    game.LoadScreen(kInstructionsScreenId);
    game.SetFlowRequest(kFlowBuildBuy);

    CameraState camera;
    if (game.GetCamera(camera))
    {
        // The copy is taken before the limits are changed, because the destructor puts this exact
        // state back.
        mSavedCamera = camera;
        mCameraSaved = true;
        camera.minZoom = kMinZoom;
        camera.maxZoom = kMaxZoom;
        camera.minTilt = kMinTilt;
        camera.maxTilt = kMaxTilt;
        // Narrowing the limits does not move the current zoom or tilt, so both are pulled inside
        // the new range by hand before the camera is set.
        if (camera.zoom < kMinZoom)
            camera.zoom = kMinZoom;
        else if (camera.zoom > kMaxZoom)
            camera.zoom = kMaxZoom;
        if (camera.tilt < kMinTilt)
            camera.tilt = kMinTilt;
        else if (camera.tilt > kMaxTilt)
            camera.tilt = kMaxTilt;
        game.SetCamera(camera);
    }
    game.ReleaseDirectorCamera();

    // An item number outside the list falls back to kShell. This only marks the item; no panel
    // opens until OnButtonSelectLevel0 runs.
    SetCurrentLvl0Selection(initial < kLevel0Count ? initial : kShell);
    StartBuildBuyDefaultManipulator();
    game.TakeControl(*this);
    game.InstallStreamingFilter(true);
}

// Undoes the constructor. The open panel gets its OnExit first, while the screens are still loaded
// and sLive still points here, so movie calls made on the way out find a target.
BuildBuyTarget::~BuildBuyTarget()
{
    Services& game = GetServices();
    KillCurrentTarget();
    game.NotifyEvent(kLeaveEvent, 0);
    game.StopMusic(*this);
    game.ReleaseControl(*this);
    game.UnloadScreen(kScreenId);
    game.UnloadScreen(kInstructionsScreenId);
    UIObjectBaseClean();
    game.SetFlowRequest(kFlowLiveMode);
    game.SetBuildBuyMode(false);
    game.SetBuildBuyPlayer(-1);
    game.NotifyBlueprintQuitting();
    if (mCameraSaved)
    {
        // The value read into now is not used; the call only tests that there is still a camera to
        // restore.
        CameraState now;
        if (game.GetCamera(now))
        {
            game.SetCamera(mSavedCamera);
            game.CenterOnSelectedTav();
        }
    }
    // mTimeOfDay stays -1 until SwitchDayNight runs, so an override is lifted only if this screen
    // set one.
    if (mTimeOfDay != -1)
        game.SetTimeOfDayOverride(-1);
    game.SetInteractorToNull();
    game.InstallStreamingFilter(false);
    game.InitHomeLotPortals();
    // Compared first so that destroying an older target does not clear the pointer of a newer one.
    if (sLive == this)
        sLive = nullptr;
}

// Names missing from these lists are not registered here, so a new branch in SetVariable,
// GetVariable or GetLocalizable also needs its name in the matching list.
void BuildBuyTarget::InstallNames()
{
    for (const char* name : kReadNames)
        InstallGetVariableCommand(name);
    for (const char* name : kSetNames)
        InstallSetVariableCommand(name);
    for (const char* name : kLocalNames)
        InstallGetLocalizableCommand(name);
    for (int i = 0; i < mInstructions.GetCount(); ++i)
        InstallGetLocalizableCommand(mInstructions[i]);
}

void BuildBuyTarget::CallMovie(const char* function, const char* path, int count, const char* const* arguments)
{
    // Without a live target the call is dropped silently, which lets static helpers be called at
    // any time.
    if (sLive)
        sLive->VurViewer_CallFunction(function, nullptr, path, count, arguments);
}

// ---------------------------------------------------------------------------
// The movie

void BuildBuyTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_build_buy_ready"))
    {
        // Marked ready before FirstUpdate, because FirstUpdate immediately calls functions in that
        // movie.
        SetFlashReady(kScreenId);
        FirstUpdate();
    }
    else if (varcmp(name, "BAB_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "BAB_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "BAB_Back"))
        OnButtonBack(value);
    else if (varcmp(name, "BAB_ToolBack"))
        ToolBack();
    else if (varcmp(name, "BAB_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "BAB_mouseOut"))
        OnMouseOut();
}

// Every path returns a fresh block from NewAnswer, even for a null or unknown name, so the result
// is never null by intent and never a shared constant.
char* BuildBuyTarget::GetVariable(const char* name)
{
    if (!name)
        return NewAnswer("");
    if (varcmp(name, "BAB_exists") || varcmp(name, "BBI_exists"))
        return NewAnswer("loaded");
    if (varcmp(name, "BAB_lvl0_selected"))
        return NewNumber(static_cast<int>(mStatus.selectedItem));
    // Both sub menus report entry 0 whatever was chosen last.
    if (varcmp(name, "BAB_buy_selected") || varcmp(name, "BAB_hammer_selected"))
        return NewNumber(0);
    if (varcmp(name, "BAB_floor_maxItems"))
        return NewNumber(GetStoryCount());
    if (varcmp(name, "BAB_can_delete_shell"))
        return NewNumber(CanDeleteShell() ? 1 : 0);
    if (varcmp(name, "BAB_is_inventory_empty"))
        return NewNumber(IsInventoryEmpty() ? 1 : 0);
    // The movie counts stories from zero and mStory from one: story 3 is reported as 2. A story
    // outside 1 to 4 is reported as 0.
    if (varcmp(name, "BAB_floor_selected"))
        return NewNumber(mStory >= 1 && mStory <= 4 ? mStory - 1 : 0);
    return NewAnswer("");
}

// Builds the text in a string first and converts it once at the end, so an unknown name yields an
// empty localized block.
unsigned short* BuildBuyTarget::GetLocalizable(const char* name)
{
    std::u16string text;
    unsigned int index = 0;
    if (name && varcmp(name, "BAB_currentPath"))
    {
        DisplayLevel0PathName(text, false);
        // Only the items up to kBuy have panels, so the panel's part is left out while a tool is
        // highlighted, even if a panel is still open behind it.
        if (mCurrent && mStatus.highlightedItem <= kBuy)
            AppendPanelPath(text, false);
    }
    else if (name && varcmp(name, "BAB_currentMousePath"))
    {
        DisplayLevel0PathName(text, true);
        // The panel contributes only when the pointer is inside it, not on the level-0 row or a
        // sub menu entry.
        if (mCurrent && mStatus.pointerLevel != 0 && !mStatus.pointerOverSubItem)
            AppendPanelPath(text, true);
    }
    else if (BBNames::ReadIndex(name, "BBI_instruction_", 4, index))
        text = OnGetInstructions(static_cast<int>(index));
    return NewLocalized(text);
}

// The panel continues the path line, or replaces it with its own.
void BuildBuyTarget::AppendPanelPath(std::u16string& text, bool pointer) const
{
    // The panel gets the current text in a zero-filled buffer and may extend or overwrite it.
    // GetCurrentPathName is not told the length, so what it writes must fit in kLocalizedUnits
    // units.
    std::vector<unsigned short> buffer(kLocalizedUnits, 0);
    const std::size_t units = std::min<std::size_t>(text.size(), kLocalizedUnits - 1);
    for (std::size_t i = 0; i < units; ++i)
        buffer[i] = text[i];
    mCurrent->GetCurrentPathName(buffer.data(), pointer);
    // Ends the string before the loop below walks it, even if the panel used the last unit.
    buffer[kLocalizedUnits - 1] = 0;
    text.clear();
    for (const unsigned short* c = buffer.data(); *c; ++c)
        text.push_back(*c);
}

// Runs when the movie reports ready and sends it the state it cannot know yet: funds, which
// level-0 buttons work, story icons and option flags.
void BuildBuyTarget::FirstUpdate()
{
    RefreshFund();
    EnableAllTools();
    UpdateBuildButton();
    UpdateStoryButton();
    RefreshOptionsButtons(0, 1);
    RefreshOptionsButtons(1, 0);
}

// The menu level of a name, in the order the movie's names are tested. An
// index that is not a short number inside its list reads as none (-1
// stands for "not chosen" below, never for "leave").
void BuildBuyTarget::UpdateFromFlash(const char* name)
{
    if (!name)
        return;
    unsigned int index = 0;
    // A name that is a negative number as a whole, such as "-1", becomes level 0 with a negative
    // index, which OnButtonSelect takes as the request to leave. "-1x" does not qualify and is
    // tested as an ordinary name.
    if (name[0] == '-')
    {
        char* end = nullptr;
        const long value = std::strtol(name, &end, 10);
        if (end != name && *end == '\0' && value < 0)
        {
            mCurrentLevel = 0;
            // Bounded at -1000 so the long fits in an int; only the sign matters afterwards.
            mCurrentIndex = static_cast<int>(std::max<long>(value, -1000));
            return;
        }
    }
    // The bare name means the level-0 row itself, so any open sub menu state is dropped with it.
    if (varcmp(name, "lvl0"))
    {
        mCurrentLevel = 0;
        mCurrentIndex = 0;
        mStatus.subMenuOpen = false;
        mStatus.highlightedSubItem = 0;
        return;
    }
    struct Prefix
    {
        const char* text;
        int level;
        unsigned int limit;
    };
    // Each prefix gives its menu level and the length of its list. "hammer_2" becomes level 2,
    // index 2, which OnButtonSelectHammer treats as removing an object.
    static constexpr Prefix kPrefixes[] = {
        {"lvl0_", 0, kLevel0Count}, {"buy_", 1, kBuyItems}, {"hammer_", 2, kHammerItems}, {"floor_", 3, kStoryItems}};
    for (const Prefix& prefix : kPrefixes)
    {
        if (std::strncmp(name, prefix.text, std::strlen(prefix.text)) != 0)
            continue;
        mCurrentLevel = prefix.level;
        // Out of the list: an empty slot that nothing acts on.
        mCurrentIndex = BBNames::ReadIndex(name, prefix.text, prefix.limit, index) ? static_cast<int>(index) : -1;
        // The level must change too: level 0 with a negative index would be read as the request to
        // leave. Level -1 matches no case in OnButtonSelect. It also means that levels 1 to 3
        // always come with a valid index.
        if (mCurrentIndex < 0)
            mCurrentLevel = -1;
        return;
    }
    if (varcmp(name, "buy"))
    {
        // Handled by the panel like any other level 4 name, but mCurrentIndex keeps its earlier
        // value and the sub item goes back to the first.
        mCurrentLevel = 4;
        mStatus.highlightedSubItem = 0;
        return;
    }
    // Any other name is taken to belong to the open panel, which gets the name itself and not the
    // index.
    mCurrentLevel = 4;
    mCurrentIndex = 0;
}

// ---------------------------------------------------------------------------
// Choosing

void BuildBuyTarget::OnButtonSelect(const char* name)
{
    MouseEventBase::OnButtonSelect(name);
    UpdateFromFlash(name);
    switch (mCurrentLevel)
    {
    case 0:
        // Only a negative number from the movie leads here. Leaving is ignored while the loading
        // icon is active.
        if (mCurrentIndex < 0)
        {
            if (!GetServices().IsLoadingIconActivated())
                RequestExit();
            return;
        }
        mStatus.highlightedItem = static_cast<unsigned int>(mCurrentIndex);
        mStatus.pointerItem = mStatus.highlightedItem;
        // The highlight always follows the press, but the selection is committed only for items 0
        // to 5. Pressing item 6 therefore highlights 6 and leaves selectedItem alone. A tool
        // pressed over an open catalogue is not committed either, so ToolBack still has the
        // earlier item to return to.
        if (!IsCatalogOpenedWhileUserPressTool() && mStatus.highlightedItem < kLastCommittedItem)
        {
            mStatus.selectedItem = mStatus.highlightedItem;
            mStatus.selectedSubItem = mStatus.highlightedSubItem;
        }
        OnButtonSelectLevel0();
        break;
    case 1:
        if (mCurrent)
        {
            // The filter is set before the panel sees the press, so the panel handles it with the
            // new filter in force.
            mBuy->UpdateCatalogFilter(static_cast<unsigned int>(mCurrentIndex));
            mCurrent->OnButtonSelect(name);
        }
        break;
    case 2:
        OnButtonSelectHammer(name);
        break;
    case 3:
        OnButtonSelectStory(name);
        break;
    case 4:
        if (mCurrent)
            mCurrent->OnButtonSelect(name);
        break;
    default:
        break;
    }
}

// mCurrent only points at one of the panels held by mBuy, mBuild and mShell. The panel survives
// OnExit and can be opened again. Calling this with no panel open does nothing.
void BuildBuyTarget::KillCurrentTarget()
{
    if (mCurrent)
        mCurrent->OnExit();
    mCurrent = nullptr;
}

// The old panel is always left first, even when the same one is opened again. An item without a
// panel therefore ends with none open.
void BuildBuyTarget::OpenPanel(unsigned int item)
{
    KillCurrentTarget();
    if (item == kShell)
    {
        // Grid and story are passed before OnEnter so the panel starts with the values the screen
        // is using.
        mShell->SetRelevantData(mGridShown, mStory);
        mCurrent = mShell.get();
        mShell->OnEnter();
        return;
    }
    BBCatalogTarget* panel = nullptr;
    if (item == kBuild)
        panel = mBuild.get();
    else if (item == kBuy)
        panel = mBuy.get();
    if (!panel)
        return;
    panel->SetInitialData(mGridShown, mStory);
    mCurrent = panel;
    panel->OnEnter();
    if (item == kBuy)
        mStatus.subMenuOpen = true;
}

void BuildBuyTarget::OnButtonSelectLevel0()
{
    switch (mStatus.highlightedItem)
    {
    case kShell:
    case kBuild:
    case kBuy:
        OpenPanel(mStatus.highlightedItem);
        break;
    case kGrab:
        // The catalogue or menu is put away before the grab tool starts.
        ManageCatalogOnToolPress();
        mStatus.activeTool = kGrab;
        mStatus.sellTool = false;
        HandleToolStates();
        break;
    case kSell:
        // Choosing sell changes no tool yet: HandleToolStates returns at once while sellTool is
        // set, and the tool starts when a hammer entry is chosen.
        mStatus.activeTool = kSell;
        mStatus.sellTool = true;
        mStatus.subMenuOpen = true;
        HandleToolStates();
        break;
    case kFloors:
        mStatus.subMenuOpen = true;
        break;
    case kDayNight:
        // The bit is only the button's state. SwitchDayNight works out the new time from
        // mTimeOfDay, not from this bit.
        mStatus.toolStates.Set(kNightBit, !mStatus.toolStates.IsSet(kNightBit));
        SwitchDayNight();
        break;
    case kGrid:
        mStatus.toolStates.Set(kGridBit, !mStatus.toolStates.IsSet(kGridBit));
        DisplayGrid(mStatus.toolStates.IsSet(kGridBit));
        break;
    default:
        break;
    }
}

void BuildBuyTarget::HandleToolStates()
{
    if (mStatus.sellTool)
        return;
    SetGrabMode();
    ToolBack();
}

// With a panel open, the panel hides its own catalogue; without one, the movie's menu is hidden
// instead. LeaveTool undoes whichever of the two applies.
void BuildBuyTarget::ManageCatalogOnToolPress()
{
    if (!mCurrent)
    {
        ShowWiiMoteHud(true);
        return;
    }
    mCurrent->HideCatalog(true);
}

// Moves the highlight from a tool back to the committed item, provided a catalogue is open or the
// shell is selected. With the shell selected and the floors item highlighted, the highlight
// returns to the shell. Items up to kBuy are left alone.
void BuildBuyTarget::ToolBack()
{
    if ((IsCatalogOpened() || mStatus.selectedItem == kShell) && mStatus.highlightedItem > kBuy)
    {
        mStatus.highlightedItem = mStatus.selectedItem;
        mStatus.highlightedSubItem = mStatus.selectedSubItem;
    }
}

// Sets selection and highlight together; a number outside the list changes nothing.
void BuildBuyTarget::SetCurrentLvl0Selection(unsigned int item)
{
    if (item >= kLevel0Count)
        return;
    mStatus.selectedItem = item;
    mStatus.highlightedItem = item;
}

// ---------------------------------------------------------------------------
// Tools

void BuildBuyTarget::SetGrabMode()
{
    InteractorModule::GrabManipulator::GrabManipulatorParams params;
    params.player = 0;
    params.callback = &GrabTrampoline;
    GetServices().ChangeActiveInteractor(params);
    // Input on the menu stays off while the tool is in use. GrabManipulatorCallback turns it on
    // again when the tool places, cancels or ends.
    ActivateBABControls(false);
    ShowCatalogInstructionsPanel(true, true, false, true);
}

void BuildBuyTarget::OnButtonSelectHammer(const char* name)
{
    (void)name;
    if (mCurrentIndex < 0 || static_cast<unsigned int>(mCurrentIndex) >= kHammerItems)
        return;
    switch (mCurrentIndex)
    {
    case 0:
        DestroyFloor();
        break;
    case 1:
        DestroyWall();
        break;
    case 2:
        DestroyObject();
        break;
    // Index 3. Removing the shell asks a question and starts no tool, so it returns before the
    // steps below that put the menu away.
    default:
        DestroyShell();
        return;
    }
    ActivateBABControls(false);
    ManageCatalogOnToolPress();
    ToolBack();
}

void BuildBuyTarget::DestroyFloor()
{
    Services& game = GetServices();
    InteractorModule::FloorPainter::FloorPainterParams params;
    params.player = 0;
    // Floors, walls and objects all report to RemoveTrampoline, so their state codes are handled
    // in one place.
    params.callback = &RemoveTrampoline;
    params.item = game.GetFloorTile(0);
    params.floorIndex = 0;
    params.availableCount = game.FloorAvailableCount(0);
    // The same painter lays tiles; with this off it is used for taking them up.
    params.placeMode = false;
    game.ChangeActiveInteractor(params);
    ShowCatalogInstructionsPanel(true, true, false, true);
}

void BuildBuyTarget::DestroyWall()
{
    Services& game = GetServices();
    InteractorModule::WallManipulator::WallManipulatorParams params;
    params.player = 0;
    params.callback = &RemoveTrampoline;
    params.fenceMode = false;
    params.destroyMode = true;
    params.item = game.GetFenceDataFromWallStyle(UISimulatorSupport::kPlainWallStyle);
    params.style = 1;
    params.availableCount = game.WallAvailableCount(0);
    game.ChangeActiveInteractor(params);
    ShowCatalogInstructionsPanel(true, true, false, true);
}

void BuildBuyTarget::DestroyObject()
{
    InteractorModule::GrabManipulator::GrabManipulatorParams params;
    params.player = 0;
    params.callback = &RemoveTrampoline;
    // Objects are picked with the grab tool but not carried around; the pick comes back as state 2
    // or 3 and leads to the sell question.
    params.canMove = false;
    GetServices().ChangeActiveInteractor(params);
    ShowCatalogInstructionsPanel(true, true, false, true);
}

void BuildBuyTarget::DestroyShell()
{
    Services& game = GetServices();
    int inHouse = 0;
    int intoInventory = 0;
    const char* key = "BB_delete_shell";
    if (WillInventoryOverflow(inHouse, intoInventory))
    {
        // Both numbers are stored before the text for this key is fetched and shown.
        game.SetUIDBInt("ObjectsInHouse", inHouse);
        game.SetUIDBInt("ObjectsIntoInventory", intoInventory);
        key = "BB_delete_shell_too_many_objects";
    }
    // Held in a member, not a local, so it still exists if the answer arrives after this method
    // has returned.
    mShellAnswer = makeFunctor(&mShellAnswer, *this, &BuildBuyTarget::OnShellDeleteAnswer);
    game.ShowYesNoWindow(game.GetUIString(key), mShellAnswer);
}

void BuildBuyTarget::OnShellDeleteAnswer(int answer)
{
    // Answer 0 is yes. The screen closes only if the shell was really deleted; the controls come
    // back on either answer.
    if (answer == 0 && GetServices().DeletePlayerShell())
        RequestExit();
    ActivateBABControls(true);
}

bool BuildBuyTarget::WillInventoryOverflow(int& inHouse, int& intoInventory)
{
    // Cleared first so the caller reads zeros if the service leaves them unset.
    inHouse = 0;
    intoInventory = 0;
    return GetServices().WillInventoryOverflow(inHouse, intoInventory);
}

// Does nothing if the default tool is already active, so it can be called freely. In that case
// mGridShown and mStory are not sent again, and callers that changed them must tell the tool
// themselves.
void BuildBuyTarget::StartBuildBuyDefaultManipulator()
{
    Services& game = GetServices();
    if (game.GetPlayerInteractorType() == InteractorModule::kBuildBuyDefaultManipulator)
        return;
    InteractorModule::BuildBuyDefaultManipulator::BuildBuyDefaultManipulatorParams params;
    params.player = 0;
    params.showGrid = mGridShown;
    params.story = mStory;
    game.ChangeActiveInteractor(params);
}

// The tool takes a plain function pointer, so the object is found through sLive. A callback after
// the screen is gone, or one without data, is dropped.
void BuildBuyTarget::GrabTrampoline(const InteractorModule::Interactor::CallbackData* data)
{
    if (sLive && data)
        sLive->GrabManipulatorCallback(data->state, data);
}

void BuildBuyTarget::RemoveTrampoline(const InteractorModule::Interactor::CallbackData* data)
{
    if (sLive && data)
        sLive->RemoveManipulatorCallback(data->state, data);
}

// Ends a tool and brings the menu or catalogue back. controlsFirst decides whether the controls
// come on before or after the default tool is started: the grab tool passes true, the remove tools
// false.
void BuildBuyTarget::LeaveTool(bool controlsFirst)
{
    Services& game = GetServices();
    game.PlaySound("UI_BACK");
    if (controlsFirst)
        ActivateBABControls(true);
    StartBuildBuyDefaultManipulator();
    if (!controlsFirst)
        ActivateBABControls(true);
    if (mCurrent)
        mCurrent->HideCatalog(false);
    else
        ShowWiiMoteHud(false);
    ShowCatalogInstructionsPanel(false, false, false, false);
}

// A tool that has just started does not know the screen's grid and story, so both are passed on
// here.
void BuildBuyTarget::OnStartCallback()
{
    Services& game = GetServices();
    if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1))
    {
        game.ShowGridOn(*tool, mGridShown);
        tool->OnChangeStory(mStory);
    }
}

void BuildBuyTarget::OnChangeGridCallback()
{
    Services& game = GetServices();
    InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1);
    if (!tool)
        return;
    // The flag and the button bit are flipped separately, so each keeps its own state. Without a
    // tool neither changes.
    mGridShown = !mGridShown;
    game.ShowGridOn(*tool, mGridShown);
    mStatus.toolStates.Set(kGridBit, !mStatus.toolStates.IsSet(kGridBit));
    RefreshOptionsButtons(1, mStatus.toolStates.IsSet(kGridBit) ? 1 : 0);
}

void BuildBuyTarget::OnChangeStoryCallback(bool up)
{
    Services& game = GetServices();
    InteractorModule::Interactor* tool = game.GetPlayerInteractor(-1);
    if (!tool || game.GetPlayerLotId() < 0)
        return;
    // Going up stops at the top story and going down at 1. With two stories, up from 2 gives
    // min(3, 2) = 2. The inner max keeps the limit at 1 when the story count is 0.
    if (up)
        mStory = std::min(mStory + 1, std::max(GetStoryCount(), 1));
    else
        mStory = std::max(mStory - 1, 1);
    tool->OnChangeStory(mStory);
    UpdateCurrentStoryIcon(mStory);
}

// Handles the codes both tool callbacks share: 12 toggles the grid, 13 goes up a story, 14 goes
// down. False means the caller must handle the code itself.
bool BuildBuyTarget::OnToolButtons(int code)
{
    if (code == 12)
        OnChangeGridCallback();
    else if (code == 13 || code == 14)
        OnChangeStoryCallback(code == 13);
    else
        return false;
    return true;
}

// The trampoline ignores the result. Codes that finish an action switch the menu controls on
// again, because SetGrabMode switched them off.
bool BuildBuyTarget::GrabManipulatorCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    Services& game = GetServices();
    if (OnToolButtons(code))
        return true;
    switch (code)
    {
    case 0:
        // Placing an object changes the lot, so its data is computed again before undo is offered.
        game.ComputeAndStoreLotData();
        game.PlaySound("UI_PLACE_OBJECT");
        mUndo = true;
        RefreshOptionsButtons(2, 1);
        ActivateBABControls(true);
        return true;
    case 1:
        ActivateBABControls(true);
        return true;
    case 2:
    case 3:
    case 8:
        return true;
    case 4:
        OnStartCallback();
        mUndo = true;
        RefreshOptionsButtons(2, 1);
        return true;
    case 5:
        game.SetInteractorToNull();
        game.PlaySound("UI_BACK");
        ActivateBABControls(true);
        return true;
    case 9:
        LeaveTool(true);
        return true;
    case 11:
        mUndo = !mUndo;
        RefreshOptionsButtons(2, mUndo ? 1 : 0);
        return true;
    // Unlike the default below, this code leaves the controls as they are.
    case 15:
        return false;
    default:
        (void)data;
        ActivateBABControls(true);
        return false;
    }
}

bool BuildBuyTarget::RemoveManipulatorCallback(int code, const InteractorModule::Interactor::CallbackData* data)
{
    Services& game = GetServices();
    if (OnToolButtons(code))
        return true;
    switch (code)
    {
    case 0:
        game.PlaySound("UI_PLACE_OBJECT");
        return true;
    case 1:
    case 7:
    case 8:
        return true;
    case 2:
    case 3:
    {
        // Floor and wall tools report through the same trampoline. Their data is not of this type,
        // so the cast gives null and no sell question is asked for them.
        const auto* grab = dynamic_cast<const InteractorModule::GrabManipulator::CallbackData*>(data);
        if (grab && grab->object)
        {
            mSellAnswer = makeFunctor(&mSellAnswer, *this, &BuildBuyTarget::OnSellAnswer);
            game.ShowYesNoWindow(game.GetUIString("BB_sell_dialog_body"), mSellAnswer);
            ShowCatalogInstructionsPanel(true, true, false, true);
        }
        return true;
    }
    case 4:
        OnStartCallback();
        return true;
    // Plays the sound but keeps the remove tool; only code 9 leaves it.
    case 5:
        game.PlaySound("UI_BACK");
        return true;
    case 9:
        LeaveTool(false);
        return true;
    case 11:
        return true;
    case 15:
        return false;
    default:
        ActivateBABControls(true);
        return false;
    }
}

void BuildBuyTarget::OnSellAnswer(int answer)
{
    // Answer 0 is yes and sells the held object; any other answer cancels the grab.
    if (answer == 0)
        GetServices().SellObjectInHand();
    else
        GetServices().CancelCurrentGrab();
}

// ---------------------------------------------------------------------------
// Stories, grid, day and night

void BuildBuyTarget::OnButtonSelectStory(const char*)
{
    if (mCurrentIndex < 0 || static_cast<unsigned int>(mCurrentIndex) >= kStoryItems)
        return;
    // Entry 0 is story 1.
    mStory = mCurrentIndex + 1;
    UpdateCurrentStoryIcon(mStory);
    Services& game = GetServices();
    // Only the default tool is told here. The changed mStory reaches other tools through
    // OnStartCallback.
    if (InteractorModule::Interactor* tool = game.GetPlayerInteractor(InteractorModule::kBuildBuyDefaultManipulator))
        tool->OnChangeStory(mStory);
    ToolBack();
}

void BuildBuyTarget::DisplayGrid(bool show)
{
    Services& game = GetServices();
    mGridShown = show;
    // During a shell preview only the preview's grid changes. Going on would start the default
    // tool in place of the preview.
    if (InteractorModule::Interactor* preview = game.GetPlayerInteractor(InteractorModule::kShellPreviewManipulator))
    {
        game.ShowGridOn(*preview, show);
        return;
    }
    StartBuildBuyDefaultManipulator();
    // Set explicitly because StartBuildBuyDefaultManipulator passes nothing on when the tool was
    // already active.
    if (InteractorModule::Interactor* idle = game.GetPlayerInteractor(InteractorModule::kBuildBuyDefaultManipulator))
        game.ShowGridOn(*idle, show);
}

void BuildBuyTarget::SwitchDayNight()
{
    Services& game = GetServices();
    // Only the first press reads the game's time; later presses go on from the stored override.
    // Starting at 3, three presses give 2, 0 and 2.
    if (mTimeOfDay == -1)
        mTimeOfDay = game.GetCurrentTimeOfDay();
    // Dawn (3) and day (0) turn to night (2); dusk and night to day.
    mTimeOfDay = (mTimeOfDay == 3 || mTimeOfDay == 0) ? 2 : 0;
    game.SetTimeOfDayOverride(mTimeOfDay);
}

void BuildBuyTarget::UpdateStoryButton()
{
    const int stories = GetStoryCount();
    // With a single story there is nothing to choose, so the floors button is disabled, but its
    // icon is still refreshed.
    if (stories < 2)
    {
        RefreshLvl0Buttons(kFloors, 0);
        UpdateCurrentStoryIcon(mStory);
        return;
    }
    RefreshLvl0Buttons(kFloors, 1);
    auto icon = [this](const char* name, const char* picture) {
        Install2DObject(name, EResourceManager::CalcId(picture, true), 0);
    };
    icon("BAB_floorIcon_0", "BB_FIRSTFLOOR_ICON");
    if (stories == 2)
        icon("BAB_floorIcon_1", "BB_TOPFLOOR_ICON");
    else if (stories == 3)
    {
        icon("BAB_floorIcon_1", "BB_MIDDLEFLOOR_ICON");
        icon("BAB_floorIcon_2", "BB_TOPFLOOR_ICON");
    }
    else
    {
        // Reached for four stories or more: the last of the four icons is the top floor and the
        // two before it are middle floors.
        icon("BAB_floorIcon_1", "BB_MIDDLEFLOOR_ICON");
        icon("BAB_floorIcon_2", "BB_MIDDLEFLOOR_ICON");
        icon("BAB_floorIcon_3", "BB_TOPFLOOR_ICON");
    }
    UpdateCurrentStoryIcon(mStory);
}

// Shows the story on the floors button, which is item 5 of the level-0 row. Whether a story is the
// top depends on the count: story 2 of 2 is the top, story 2 of 3 a middle floor. A story outside
// 1 to 4 leaves the icon unchanged.
void BuildBuyTarget::UpdateCurrentStoryIcon(int story)
{
    const int stories = GetStoryCount();
    const char* picture = nullptr;
    if (story == 1)
        picture = "BB_FIRSTFLOOR_ICON";
    else if (story == 2)
        picture = stories == 2 ? "BB_TOPFLOOR_ICON" : "BB_MIDDLEFLOOR_ICON";
    else if (story == 3)
        picture = stories == 3 ? "BB_TOPFLOOR_ICON" : "BB_MIDDLEFLOOR_ICON";
    else if (story == 4)
        picture = "BB_TOPFLOOR_ICON";
    if (picture)
        Install2DObject("BAB_lvl0Icon_5", EResourceManager::CalcId(picture, true), 0);
}

// ---------------------------------------------------------------------------
// Highlight, pointer, back, update

void BuildBuyTarget::OnHighlight(const char* name)
{
    UpdateFromFlash(name);
    if (mCurrentLevel == 0 && mCurrentIndex >= 0)
        mStatus.highlightedItem = static_cast<unsigned int>(mCurrentIndex);
    else if (mCurrentLevel >= 1 && mCurrentLevel <= 3 && mCurrentIndex >= 0)
    {
        mStatus.highlightedSubItem = static_cast<unsigned int>(mCurrentIndex);
        // With no catalogue open, highlighting a sub menu entry also commits it. With one open,
        // the committed entry is kept for ToolBack.
        if (!IsCatalogOpened())
            mStatus.selectedSubItem = mStatus.highlightedSubItem;
    }
    else if (mCurrentLevel == 4 && mCurrent)
    {
        mCurrent->OnHighlight(name);
        if (mStatus.pointerLevel == 0)
            mCurrent->RefreshDisplay(false);
    }
}

void BuildBuyTarget::OnMouseOver(const char* name)
{
    // This method does not call UpdateFromFlash; what follows uses mCurrentLevel and mCurrentIndex
    // as they stand after this call.
    MouseEventBase::OnMouseOver(name);
    mStatus.pointerOverSubItem = false;
    if (name && std::strncmp(name, "lvl0_", 5) == 0)
    {
        mStatus.pointerLevel = 0;
        mStatus.pointerOverSubItem = mCurrentIndex >= 0 &&
                                     static_cast<unsigned int>(mCurrentIndex) == mStatus.highlightedItem &&
                                     mCurrentLevel == 4;
    }
    else
        mStatus.pointerLevel = static_cast<unsigned int>(std::max(mCurrentLevel, 0));
    // Gives the level-0 item that owns each sub menu level, for example level 2 belongs to kSell.
    // Entry 0 is only filler, since level 0 has its own case.
    static constexpr unsigned int kSubMenuItem[] = {0, kBuy, kSell, kFloors};
    switch (mStatus.pointerLevel)
    {
    case 0:
        if (mCurrentIndex >= 0)
            mStatus.pointerItem = static_cast<unsigned int>(mCurrentIndex);
        break;
    case 1:
    case 2:
    case 3:
        if (mCurrentIndex >= 0)
        {
            mStatus.pointerItem = kSubMenuItem[mStatus.pointerLevel];
            mStatus.pointerOverSubItem = true;
            mStatus.pointerSubItem = static_cast<unsigned int>(mCurrentIndex);
        }
        break;
    case 4:
        if (mCurrent && !mStatus.pointerOverSubItem)
        {
            // Inside a panel the pointer belongs to the item the panel was opened from, so the
            // pointer path starts with the committed selection.
            mStatus.pointerItem = mStatus.selectedItem;
            mStatus.pointerSubItem = mStatus.selectedSubItem;
            mCurrent->OnMouseOver(name);
        }
        break;
    default:
        break;
    }
}

void BuildBuyTarget::OnMouseOut()
{
    MouseEventBase::OnMouseOut();
    // Sent only when the pointer was in the panel, the same condition under which GetLocalizable
    // asks the panel for its pointer path.
    if (mCurrent && mStatus.pointerLevel != 0 && !mStatus.pointerOverSubItem)
        mCurrent->OnMouseOut();
}

void BuildBuyTarget::OnButtonBack(const char* name)
{
    UpdateFromFlash(name);
    if (mCurrentLevel == 0)
    {
        // Back on the level-0 row closes the panel, except while the menu is hidden for a tool.
        if (!sIsWiiMoteHudShowing)
            KillCurrentTarget();
    }
    else if (mCurrentLevel == 4 && mCurrent)
        mCurrent->OnButtonBack(name);
}

void BuildBuyTarget::Update()
{
    if (mCurrent)
        mCurrent->Update();
    // The panel is updated every time, but its requests are read only while the last name belonged
    // to the panel.
    if (mCurrentLevel != 4 || !mCurrent)
        return;
    if (mCurrent->IsManipulatorDone())
    {
        // The panel keeps its own grid and story while its tool runs. Differences are copied here
        // before the default tool starts below, so that tool starts with the new values.
        if (mCurrent->IsGridOn() != mGridShown)
        {
            mGridShown = mCurrent->IsGridOn();
            mStatus.toolStates.Set(kGridBit, !mStatus.toolStates.IsSet(kGridBit));
        }
        if (mCurrent->GetCurrentStory() != mStory)
        {
            mStory = mCurrent->GetCurrentStory();
            UpdateCurrentStoryIcon(mStory);
        }
        StartBuildBuyDefaultManipulator();
        mCurrent->SetManipulatorClosed();
    }
    if (mCurrent->IsCloseSubMenu())
    {
        // Cleared before the movie is told, so one request closes the sub menu once.
        mCurrent->SetCloseSubMenu(false);
        CloseSubMenu();
    }
}

// ---------------------------------------------------------------------------
// Queries

int BuildBuyTarget::GetStoryCount()
{
    return GetServices().GetStoryCount();
}

bool BuildBuyTarget::CanDeleteShell()
{
    Services& game = GetServices();
    const int lot = game.GetPlayerLotId();
    // A negative lot number means there is no lot. The one protected lot always refuses.
    return lot >= 0 && game.PlayerLotHasShell() && lot != kProtectedShellLot;
}

bool BuildBuyTarget::IsInventoryEmpty()
{
    bool hasRecord = false;
    bool hasInventory = false;
    bool empty = true;
    // A failed query or a missing record reads as not empty, whereas a record without an inventory
    // reads as empty.
    if (!GetServices().GetInventoryState(hasRecord, hasInventory, empty) || !hasRecord)
        return false;
    return !hasInventory || empty;
}

bool BuildBuyTarget::IsCatalogOpened() const
{
    return mCurrent && mCurrent->IsCatalogOpened();
}

bool BuildBuyTarget::IsCatalogOpenedWhileUserPressTool() const
{
    // True when a tool button, an item above kBuy, is pressed while the catalogue is open and the
    // pointer is over it; OnButtonSelect then keeps the old selection.
    return IsCatalogOpened() && IsMouseOver() && mStatus.highlightedItem > kBuy;
}

bool BuildBuyTarget::IsAccessingFamilyInventory() const
{
    // Looks at the buy panel's filter whether or not that panel is the open one.
    return mBuy && mBuy->GetFilter() == BBBuyCatalogTarget::kInventory;
}

bool BuildBuyTarget::IsSubLevelInRange(unsigned int item) const
{
    if (item == kBuy)
        return mStatus.highlightedSubItem < kBuyItems;
    if (item == kSell || item == kFloors)
        return mStatus.highlightedSubItem < kHammerItems;
    return false;
}

void BuildBuyTarget::DisplayLevel0PathName(std::u16string& text, bool pointerPath) const
{
    text = Widen(kColourTag);
    // A level of -1, used for an invalid entry, is treated as level 0.
    const unsigned int level =
        pointerPath ? mStatus.pointerLevel : static_cast<unsigned int>(std::max(mCurrentLevel, 0));
    const unsigned int item = pointerPath ? mStatus.pointerItem : mStatus.highlightedItem;
    const unsigned int sub = pointerPath ? mStatus.pointerSubItem : mStatus.highlightedSubItem;
    const bool flag = pointerPath ? mStatus.pointerOverSubItem : mStatus.subMenuOpen;
    Services& game = GetServices();
    auto append = [&](const char* const* list, unsigned int count, unsigned int index) {
        // An index past the end of its list adds nothing, leaving just the colour tag.
        if (index < count)
            text += WithoutSpaces(game.GetUIString(list[index]));
    };
    // On the level-0 row with no sub menu involved, the item's own name is shown. Otherwise buy,
    // sell and floors show the entry's name: kSell with sub item 1 gives the Sell_Wall text. Items
    // without a sub menu fall back to their own name.
    if (level == 0 && !flag)
        append(kLevel0IconName, kLevel0Count, item);
    else if (item == kBuy)
        append(kLevel1BuyIconName, kBuyItems, sub);
    else if (item == kSell)
        append(kLevel1HammerIconName, kHammerItems, sub);
    else if (item == kFloors)
        append(kLevel1StoryIconName, kStoryItems, sub);
    else
        append(kLevel0IconName, kLevel0Count, item);
}

std::u16string BuildBuyTarget::OnGetInstructions(int index) const
{
    Services& game = GetServices();
    switch (index)
    {
    case 0:
        return game.GetUIString(mCurrent && mCurrent->IsCatalogSuspended() ? "BBI_rotate" : "BBI_information");
    case 1:
        return game.GetUIString("BBI_TopView");
    case 2:
        return game.GetUIString("BBI_camera");
    case 3:
        // This line depends on what the panel is placing and is empty when there is no panel or
        // nothing fitting.
        if (!mCurrent)
            return {};
        if (mCurrent->IsWall())
            return game.GetUIString("BBI_PaintAll");
        if (mCurrent->IsFloor())
            return game.GetUIString("BBI_TileAll");
        if (mCurrent->IsCreateWall())
            return game.GetUIString("BBI_MakeRoom");
        return {};
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// The movie services the panels share

void BuildBuyTarget::RefreshFund()
{
    int funds = 0;
    char text[32] = {};
    // If the funds cannot be read, the movie still gets a call, with an empty text.
    if (GetServices().GetFunds(funds))
    {
        unsigned short wide[64] = {};
        makeMoneyString(funds, wide, 64, true);
        CUCS2ToUTF8(wide, -1, text, 32);
        text[31] = '\0';
    }
    const char* argument = text;
    CallMovie("Engine_setFunds_Flash", kPath, 1, &argument);
}

void BuildBuyTarget::RefreshMouseEvent(int on)
{
    // The argument points into this local buffer, so it is valid only during the call; the other
    // Refresh methods work the same way.
    char text[16];
    Snprintf(text, sizeof text, "%d", on);
    const char* argument = text;
    CallMovie("Engine_setMouseEvent_Flash", kPath, 1, &argument);
}

void BuildBuyTarget::RefreshLvl0Buttons(int item, int enabled)
{
    char a[16];
    char b[16];
    Snprintf(a, sizeof a, "%d", item);
    Snprintf(b, sizeof b, "%d", enabled);
    const char* arguments[] = {a, b};
    CallMovie("Engine_enableLvl0Button_Flash", kPath, 2, arguments);
}

// Option 1 is the grid and option 2 undo, as used by the tool callbacks.
void BuildBuyTarget::RefreshOptionsButtons(int option, int value)
{
    char a[16];
    char b[16];
    Snprintf(a, sizeof a, "%d", option);
    Snprintf(b, sizeof b, "%d", value);
    const char* arguments[] = {a, b};
    CallMovie("Engine_setOption_Flash", kPath, 2, arguments);
}

void BuildBuyTarget::ShowShellInstructionsPanel(bool visible)
{
    // The old lines are removed first, since the loop below adds to the panel; without this,
    // repeated calls would pile up.
    CallMovie("Engine_removeInstructions_Flash", kInstructionsPath, 0, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        char text[16];
        Snprintf(text, sizeof text, "%d", i);
        const char* argument = text;
        CallMovie("Engine_addInstruction_Flash", kInstructionsPath, 1, &argument);
    }
    const char* argument = visible ? "1" : "0";
    CallMovie("Engine_setInstructionsVisibility_Flash", kInstructionsPath, 1, &argument);
}

// When hiding, only the visibility is sent and the other arguments are ignored. When showing, they
// choose the lines: no tool gives 0 and 2, a tool with noInfo gives 1 and 2, and a tool without it
// gives 3 or 0, then 1 and 2. The tool methods here pass true, true, false, true and so get 1 and
// 2.
void BuildBuyTarget::ShowCatalogInstructionsPanel(bool visible, bool tool, bool fill, bool noInfo)
{
    if (visible)
    {
        CallMovie("Engine_removeInstructions_Flash", kInstructionsPath, 0, nullptr);
        CallMovie("Engine_addHouseMeter_Flash", kInstructionsPath, 0, nullptr);
        auto add = [](int index) {
            char text[16];
            Snprintf(text, sizeof text, "%d", index);
            const char* argument = text;
            CallMovie("Engine_addInstruction_Flash", kInstructionsPath, 1, &argument);
        };
        if (!tool)
        {
            add(0);
            add(2);
        }
        else if (noInfo)
        {
            add(1);
            add(2);
        }
        else
        {
            add(fill ? 3 : 0);
            add(1);
            add(2);
        }
        float usage = 0.0f;
        if (sLive)
            usage = sLive->mFireMarshall.GetCompositeFireValue();
        char meter[32];
        // The meter shows what is left, not what is used: a usage of 0.25 is sent as 0.750000.
        Snprintf(meter, sizeof meter, "%f", 1.0f - usage);
        const char* argument = meter;
        CallMovie("Engine_setHouseMeter_Flash", kInstructionsPath, 1, &argument);
    }
    const char* argument = visible ? "1" : "0";
    CallMovie("Engine_setInstructionsVisibility_Flash", kInstructionsPath, 1, &argument);
}

// True hides the movie's menu and false shows it again. The flag is kept even when no target is
// live and the movie call is dropped.
void BuildBuyTarget::ShowWiiMoteHud(bool show)
{
    sIsWiiMoteHudShowing = show;
    CallMovie(show ? "Engine_hideMenu_Flash" : "Engine_showMenu_Flash", kPath, 0, nullptr);
}

bool BuildBuyTarget::IsWiiMoteHudShowing()
{
    return sIsWiiMoteHudShowing;
}

void BuildBuyTarget::CloseSubMenu()
{
    CallMovie("Engine_closeSubMenu_Flash", kPath, 0, nullptr);
}

void BuildBuyTarget::EnableAllTools()
{
    RefreshLvl0Buttons(kGrab, 1);
    RefreshLvl0Buttons(kSell, 1);
}

void BuildBuyTarget::UpdateBuildButton()
{
    Services& game = GetServices();
    // Building is offered if any one of these holds, so a lot without a shell can still allow it.
    const bool on = game.PlayerLotHasShell() || game.IsAuthorMode() || game.CanPlaceWallOutside();
    RefreshLvl0Buttons(kBuild, on ? 1 : 0);
}

// Screen input and the movie's mouse events are switched together so the two agree. Switching on
// also enables grab and sell again.
void BuildBuyTarget::ActivateBABControls(bool on)
{
    GetServices().SetHandlesInput(kScreenId, on);
    RefreshMouseEvent(on ? 1 : 0);
    if (on)
        EnableAllTools();
}

} // namespace UI
