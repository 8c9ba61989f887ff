/*
 * Runs the main menu, its load list and the first start's save files. The movie sends events
 * through SetVariable, which routes them to handlers; these change the state and call a movie
 * function, and the movie reads the state through GetVariable and GetLocalizable. The selection is
 * kept apart for buttons and pointer, while in the load list mPort.slot is the chosen save.
 * CheckSaveGames fills the slot records, kinds and counts that the later steps rely on. Windows
 * answer later through callbacks, so flags hold off a second choice in the meantime.
 */
#include "ui/screens/system/frontend/MainMenuTarget.h"

#include "audio/front/cSoundPlayer.h"
#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/storage/EWiiMemoryCard.h"
#include "engine/core/EEngine.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/flow/StateMachineFlow.h"
#include "game/flow/TRCStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/Localization.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace UI
{

const char NghFileNames[kNghFileCount][16] = {
    "DEFAULT.NGH",     "author.ngh",      "HutRecipe1.ngh", "HutRecipe2.ngh", "HutRecipe3.ngh", "HutRecipe4.ngh",
    "HutRecipe5.ngh",  "HutRecipe6.ngh",  "HutRecipe7.ngh", "HutRecipe8.ngh", "HutRecipe9.ngh", "HutRecipe10.ngh",
    "HutRecipe11.ngh", "HutRecipe12.ngh", "Island02.ngh",   "Island03.ngh",
};

using namespace frontend;

namespace
{

constexpr const char* kMainSettable[] = {
    "qlm7_animated_main_menu_ready",
    "AMM_Choice",
    "AMM_Highlight",
    "AMM_Back",
    "AMM_mouseOver",
    "AMM_mouseOut",
    "AMM_menuOutEnd",
    "AMM_menuInEnd",
    "MMU_SET_DEVMENU_STATE",
    "MMU_SQUARE_BUTTON",
    "AMM_menuTransitionEnd",
    "AMM_refreshMenu",
    "AMM_Credits",
    "MMU_NGH_INDEX",
    "MMU_LOT_INDEX",
};
constexpr const char* kMainReadable[] = {
    "AMM_exists", "AMM_mainMenu_maxItems",   "AMM_mainMenu_currentPage", "AMM_mainMenu_selected",
    "AMM_tavNum", "AMM_Is_Dev_Menu_Enabled", "MMU_Shorten_Lot_List",     "AMM_creditsNumBlocks",
};
constexpr const char* kMainLocalised[] = {"AMM_menuTitle",   "AMM_familyName",       "AMM_familyFunds",
                                          "MMU_Author_Mode", "MMU_Development_Menu", "AMM_houseDescription"};
constexpr const char* kEntryTitles[MainMenuTarget::kMaxItems] = {"AMM_newGame", "AMM_loadGame", "AMM_multiplayer"};
constexpr const char* kEntryIcons[MainMenuTarget::kMaxItems] = {"NEWGAME", "LOADGAME", "MULTIPLAYER"};

MainMenuTarget::Services sMainGameServices;
MainMenuTarget::Services* sMainServices = &sMainGameServices;

const unsigned short* MenuText(const char* key)
{
    return _globals.GetPDAString(key, true).c_str();
}

void PostRequest(int request)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
}

void ResetCreateATavValues()
{
    UIDB::UIDBSetInt("PlayerNumber", 0);
    UIDB::UIDBSetInt("MAK_mode", 0);
    UIDB::UIDBSetString("Player1FirstName", MenuText("default_player1_first_name"));
    UIDB::UIDBSetString("Player1LastName", MenuText("default_player1_last_name"));
}

// The game-wide start kind: 1 starts from the town as it stands, 0 from a
// save about to be read.
void SetStartKind(int kind)
{
    _gd.SetStartFromDefault(kind == 1);
}

// The vector must already hold a block, since its last one is read at once. The caller keeps the
// line count between calls; it refers to that last block alone.
void AppendLine(std::vector<CreditsBlock>& blocks, int& lines, const std::vector<unsigned short>& line)
{
    // One unit of each block is left free for the terminator that BuildCreditsBlocks adds at the
    // end. A single line longer than the rest is cut to fit.
    constexpr std::size_t kLastUnit = kCreditsBlockUnits - 1;
    CreditsBlock& open = blocks.back();
    const std::size_t used = open.size();
    const std::size_t length = std::min(line.size(), kLastUnit);
    // A line that would not fit closes the block like a full one: the next
    // block starts with it.
    if (lines > 0 && (lines >= kCreditsBlockLines || used + 1 + length > kLastUnit))
    {
        // Only a block that already holds a line is closed, so an overlong line goes into a fresh
        // block and leaves no empty one behind.
        blocks.emplace_back();
        lines = 0;
    }
    // The last block is looked up again because emplace_back may have moved the vector's elements,
    // which would leave the earlier reference dangling.
    CreditsBlock& block = blocks.back();
    // The break goes in front of each line but the first, so an empty line still adds a visible
    // gap between its neighbours.
    if (lines > 0)
        block.push_back('\n');
    block.insert(block.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(length));
    ++lines;
}

// Used for headings: the style's characters go in front and the text passes through
// RemoveSpaceInString. Plain names do not come this way and are copied as they stand.
std::vector<unsigned short> Styled(const char* style, const unsigned short* text)
{
    std::vector<unsigned short> line;
    for (const char* c = style; *c; ++c)
        line.push_back(static_cast<unsigned char>(*c));
    const unsigned short* spaceless = UIObjectBase::RemoveSpaceInString(text);
    for (const unsigned short* c = spaceless; c && *c; ++c)
        line.push_back(*c);
    return line;
}

bool NonEmpty(const unsigned short* text)
{
    return text && text[0] != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The key sequence

void KeySequenceManager::AddKey(std::uint32_t mask)
{
    // A new key also restarts the matching, so progress made against the shorter sequence is not
    // carried over.
    mKeys.push_back(mask);
    mMatched = 0;
}

void KeySequenceManager::Update()
{
    if (Completed())
        return;
    EController* pad = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (!pad)
        return;
    // The pad is read here and judged in the other overload, so the matching itself depends on
    // nothing but its two arguments.
    Update(pad->GetBtnPressedAny(0xFFFF, 0xFFFFFFFFu), pad->GetRawButtons());
}

void KeySequenceManager::Update(bool newlyPressed, std::uint32_t rawButtons)
{
    // Frames without a new press change nothing, so the pause between two keys does not matter.
    if (Completed() || !newlyPressed)
        return;
    // The whole raw state must equal the mask, so an extra button held down breaks the match. A
    // wrong press is not tried as a new first key: for the sequence A, B the presses A, A, B count
    // 1, 0, 0.
    if (rawButtons != 0 && rawButtons == mKeys[mMatched])
        ++mMatched;
    else
        mMatched = 0;
}

// ---------------------------------------------------------------------------
// The credits

std::vector<CreditsBlock> BuildCreditsBlocks(CreditsLookup lookup)
{
    // The credits are a run of numbered keys, walked until nothing follows. Each pass looks for
    // the next prespacer, name and spacer under the current subheader, then for the next
    // subheader, then for the next header. Whatever is found first adds a line, advances its
    // counter and starts the pass again, so everything under a subheader is used up before the
    // walk moves on.
    std::vector<CreditsBlock> blocks;
    char key[96];
    int header = 1;
    // Starting at 0 lets names stand directly under a header: the first one is looked up as
    // "credits:header01subheader00name01".
    int subheader = 0;
    int prespacer = 1;
    int name = 1;
    int spacer = 1;
    Snprintf(key, sizeof key, "credits:header%02d", header);
    const unsigned short* first = lookup(key);
    // Without the very first header there are no credits at all, and the result has no blocks
    // rather than one empty block.
    if (!first)
        return blocks;
    blocks.emplace_back();
    int lines = 0;
    AppendLine(blocks, lines, Styled("<FONT_72><COLOR_FF5AABFA>", first));
    const std::vector<unsigned short> empty;
    for (;;)
    {
        Snprintf(key, sizeof key, "credits:header%02dsubheader%02dprespacer%02d", header, subheader, prespacer);
        // A spacer counts as soon as its key exists, even with an empty text, while names and
        // headings must have text.
        if (lookup(key))
        {
            AppendLine(blocks, lines, empty);
            ++prespacer;
            continue;
        }
        // The numbers must run without a gap: if name03 is missing or empty, name04 under the same
        // subheader is not reached.
        Snprintf(key, sizeof key, "credits:header%02dsubheader%02dname%02d", header, subheader, name);
        if (const unsigned short* text = lookup(key); NonEmpty(text))
        {
            std::vector<unsigned short> line;
            for (const unsigned short* c = text; *c; ++c)
                line.push_back(*c);
            AppendLine(blocks, lines, line);
            ++name;
            continue;
        }
        Snprintf(key, sizeof key, "credits:header%02dsubheader%02dspacer%02d", header, subheader, spacer);
        if (lookup(key))
        {
            AppendLine(blocks, lines, empty);
            ++spacer;
            continue;
        }
        Snprintf(key, sizeof key, "credits:header%02dsubheader%02d", header, subheader + 1);
        if (const unsigned short* text = lookup(key); NonEmpty(text))
        {
            // These two headings become an empty line, yet the numbering still advances, so the
            // names under them are found.
            if (Is(key, "credits:header35subheader01") || Is(key, "credits:header33subheader23"))
                AppendLine(blocks, lines, empty);
            else
                AppendLine(blocks, lines, Styled("<COLOR_FF5AABFA>", text));
            ++subheader;
            prespacer = name = spacer = 1;
            continue;
        }
        Snprintf(key, sizeof key, "credits:header%02d", header + 1);
        if (const unsigned short* text = lookup(key); NonEmpty(text))
        {
            AppendLine(blocks, lines, Styled("<FONT_72><COLOR_FF5AABFA>", text));
            ++header;
            subheader = 0;
            // Names and spacers are numbered within their subheader, so their counters begin again
            // at 1 under each new heading.
            prespacer = name = spacer = 1;
            continue;
        }
        break;
    }
    // The terminators go on last because AppendLine measures a block by its size; a zero added
    // earlier would be counted and would end the text in the middle of the block.
    for (CreditsBlock& block : blocks)
        block.push_back(0);
    return blocks;
}

// ---------------------------------------------------------------------------
// The services

void MainMenuTarget::Services::PlaySting(const char* name)
{
    if (cSoundPlayer* player = GetSoundPlayer())
        player->PlayBySource(name, 0, 0, false);
}

const unsigned short* MainMenuTarget::Services::LookUp(const char* key)
{
    return localization::GetLocalizedString(key);
}

bool MainMenuTarget::Services::HasBannerFile()
{
    // Any status other than 1 reads as no banner, which leads CheckStorage to the first start's
    // path.
    return _wiiMemoryCard.HasABannerFileS() == 1;
}

bool MainMenuTarget::Services::IsBannerValid()
{
    return _wiiMemoryCard.CheckForValidBannerFileS() == 1;
}

int MainMenuTarget::Services::CreateBanner()
{
    return _wiiMemoryCard.CreateBannerFileS();
}

int MainMenuTarget::Services::HasSpaceForSave(bool& ok, unsigned& reasons)
{
    return GetSaveSlotDevice().HasSpaceForSave(kSaveDevice, ok, &reasons);
}

int MainMenuTarget::Services::CreateSaveFile(int slot)
{
    MemoryDevicePort_t port{};
    port.device = kSaveDevice;
    port.slot = slot;
    // A slot's file already there is kept: making it again would zero the
    // save it holds (a flash with saves but no banner comes here too).
    bool exists = false;
    if (_wiiMemoryCard.DoesFileExist("SaveGame", port, exists) == 1 && exists)
        return 1;
    return _wiiMemoryCard.CreateFileS("SaveGame", port, MemoryCardCache::GetTotalSaveGameSize() + 40960);
}

int MainMenuTarget::Services::SaveOptions()
{
    MemoryDevicePort_t port{};
    port.device = kSaveDevice;
    port.slot = 0;
    return TavsMemCardWrap::SaveConfigFile(port);
}

void MainMenuTarget::Services::ReserveMemory(MainMenuTarget& menu)
{
    // With the state machine present the menu opens no window here: the machine is only moved to
    // its reserving state. Without one the menu goes straight to the saving window.
    if (TRCStateMachine* machine = TRCStateMachine::Find())
        machine->SetNextState(TRCStateMachine::kStateReserveMemory, 0.0f);
    else
        menu.SpawnSavingGameDialog();
}

void MainMenuTarget::SetServices(Services* services)
{
    // The pointer is kept and nothing is copied, so the object passed in must stay alive until it
    // is replaced.
    sMainServices = services ? services : &sMainGameServices;
}

// ---------------------------------------------------------------------------
// Life

MainMenuTarget::MainMenuTarget()
{
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    for (const char* name : kMainSettable)
        InstallSetVariableCommand(name);
    for (const char* name : kMainReadable)
        InstallGetVariableCommand(name);
    for (int i = 0; i < mGrid1Enable.GetCount(); ++i)
        InstallGetVariableCommand(mGrid1Enable[i]);
    for (const char* name : kMainLocalised)
        InstallGetLocalizableCommand(name);
    for (const UIStringGenerator* names : {&mButtonTitle, &mTavName, &mDevList})
        for (int i = 0; i < names->GetCount(); ++i)
            InstallGetLocalizableCommand((*names)[i]);
    InstallUpdate(kUpdatePriority);
    InstallDraw(kDrawPriority);
    InstallDefaultSFX();
    // The credits are built before their names are installed, because the number of blocks decides
    // how many names there are. The lookup goes through the services, so a replacement must be set
    // before the menu is made.
    mCredits = BuildCreditsBlocks([](const char* key) { return sMainServices->LookUp(key); });
    for (int i = 0; i < static_cast<int>(mCredits.size()) && i < kCreditsNamedBlocks; ++i)
        InstallGetLocalizableCommand(mCreditsNames[i]);
    InstallAudio("AMM_Open", EResourceManager::CalcId("UI_MAINMENU_OPEN", true));
    Install2DObject(
        "logo", EResourceManager::CalcId(GameData::GetLocalizedTavs3Logo(_quickdataman.GetCurrentLanguage()), true), 0);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    // The slots are scanned here so that the records are in place before the movie asks about
    // them.
    CheckSaveGames(false);
    // Without this test a sequence already set up would get the same masks appended again and
    // would have to be entered twice.
    if (!mKeys.IsInitialised())
        for (std::uint32_t mask : kUnlockSequence)
            mKeys.AddKey(mask);
}

MainMenuTarget::~MainMenuTarget()
{
    mCredits.clear();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
    ClearSaves();
}

void MainMenuTarget::CallMovie(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

void MainMenuTarget::FirstUpdate()
{
    // The storage check comes before the movie's first refresh. When it leads to new save files,
    // CreateInitialSaveGame refreshes the movie once more after they are made.
    mPort.device = kSaveDevice;
    CheckStorage();
    SetFlashReady(kScreen);
    CallMovie("Engine_updateMainMenu_Flash");
    InstallMenuIcons();
}

// ---------------------------------------------------------------------------
// The storage at the first start

void MainMenuTarget::HandleInput(bool on)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kScreen, on);
}

// There are three ways through. With no banner but enough room, the first save files are made;
// with no banner and no room, the player is asked; with a banner present, an invalid one is
// rewritten on the spot. The first two return without turning input on, as CreateInitialSaveGame
// or OnNotEnoughSpaceAnswer does that later, so a new early return needs a follow-up that does the
// same.
void MainMenuTarget::CheckStorage()
{
    _wiiMemoryCard.LoadExpectedNandBanner();
    if (!sMainServices->HasBannerFile())
    {
        bool ok = false;
        unsigned reasons = 0;
        if (sMainServices->HasSpaceForSave(ok, reasons) == 1 && ok)
        {
            sMainServices->ReserveMemory(*this);
            return;
        }
        // Without an answer the storage is taken as full: nothing is
        // written where it may not fit.
        if (reasons == 0)
            reasons = TavsMemCardWrap::kReasonSpace;
        // The recorded shortage also makes CheckSaveGames stop before it reads any slot.
        _gd.SetStorageShortage(reasons);
        ShowNotEnoughSpaceWindow(reasons);
        return;
    }
    if (!sMainServices->IsBannerValid())
    {
        // Reset is held off around the write so that it cannot cut the banner short.
        if (_pEngine)
            _pEngine->SetResetAllowed(false);
        sMainServices->CreateBanner();
        if (_pEngine)
            _pEngine->SetResetAllowed(true);
    }
    HandleInput(true);
}

void MainMenuTarget::ShowNotEnoughSpaceWindow(unsigned reasons)
{
    BString2 text;
    // When the space bit is set its text is used, whatever other reasons are set beside it; the
    // text about files serves the rest.
    if (reasons & TavsMemCardWrap::kReasonSpace)
    {
        char blocks[16];
        // The byte count is rounded up to blocks of 131072: exactly 131072 bytes give 1, and
        // 131073 give 2.
        Snprintf(blocks, sizeof blocks, "%d",
                 static_cast<int>((TavsMemCardWrap::GetSpaceRequiredForSave() + 131071) / 131072));
        BString2 size;
        AppendAscii(size, blocks);
        const BString2 body(MenuText("not_enough_space"));
        BString2 token;
        AppendAscii(token, "$SIZE");
        // Every "$SIZE" gets the number.
        for (std::uint32_t p = 0; p < body.length();)
        {
            // For "A $SIZE B" and the number 3, the token is found at 2, "A " and "3" are appended
            // and p moves to 7; the next search fails and " B" is copied. The search runs over the
            // body alone, so inserted text is not scanned again.
            const std::uint32_t at = body.find(token, p);
            if (at == BString2::npos)
            {
                text.append(body, p, body.length() - p);
                break;
            }
            text.append(body, p, at - p);
            text += size;
            p = at + token.length();
        }
    }
    else
        text = MenuText("not_enough_files");
    const UI::TRCText go("ngc_continue");
    const UI::TRCText manage("ngc_manage_memcard");
    stTRCParams request;
    request.buttonCount = 2;
    request.selectedButton = 0;
    request.windowMode = kTRCModeStorage;
    // The request is given a pointer into text, so the string must stay alive and unchanged until
    // SpawnDialog has returned.
    request.text = text.c_str();
    request.button0Text = go;
    request.button1Text = manage;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onSelect = makeFunctor(&request.onSelect, *this, &MainMenuTarget::OnNotEnoughSpaceAnswer);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void MainMenuTarget::OnNotEnoughSpaceAnswer(int answer)
{
    if (answer == 1)
        Printf("MainMenuTarget: the console's data management is not reachable from here\n");
    // Input comes back for either answer, because CheckStorage returned without turning it on.
    HandleInput(true);
}

void MainMenuTarget::SpawnSavingGameDialog()
{
    // The flag goes up before the window is requested and comes down at the end of
    // CreateInitialSaveGame, so it also covers the wait until the window is shown.
    SetTryingToSave(true);
    const UI::TRCText text("ngc_info_savingdata_body");
    stTRCParams request;
    // The player gets no button to close this window; CreateInitialSaveGame removes it when the
    // work is done.
    request.buttonCount = 0;
    request.windowMode = kTRCModeSystem;
    request.text = text;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    // The files are made from this callback and not right after SpawnDialog, so the notice is up
    // before the write begins.
    request.onShown = makeFunctor(&request.onShown, *this, &MainMenuTarget::CreateInitialSaveGame);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void MainMenuTarget::CreateInitialSaveGame()
{
    if (_pEngine)
        _pEngine->SetResetAllowed(false);
    bool made = true;
    for (int slot = 0; slot < kSaveSlots && made; ++slot)
        made = sMainServices->CreateSaveFile(slot) == 1;
    // A slot that could not be made stops here: the options and the banner
    // would describe saves that are not there.
    if (made && sMainServices->SaveOptions() == 1)
        sMainServices->CreateBanner();
    // The scan must be forced: the constructor's own scan has already marked the saves as checked,
    // and it ran before these files were made.
    CheckSaveGames(true);
    // From here on the steps run after a failure too. Otherwise a failed write would leave reset
    // blocked, the saving flag raised, the window up and the input off.
    if (_pEngine)
        _pEngine->SetResetAllowed(true);
    SetTryingToSave(false);
    if (NewTrcTarget* window = NewTrcTarget::Existing())
        window->RemoveDialog();
    HandleInput(true);
    CallMovie("Engine_updateMainMenu_Flash");
}

// ---------------------------------------------------------------------------
// The saves

void MainMenuTarget::ClearSaves()
{
    for (int slot = 0; slot < kSaveSlots; ++slot)
    {
        mSaves[slot].reset();
        mKinds[slot] = SaveSlotKind::kFree;
    }
    // The counts must agree with mKinds, since ChooseNewGame decides by the number of valid saves
    // and OnDamagedSaveAnswer adjusts both together.
    mValidSaves = 0;
    mDamagedSaves = 0;
}

void MainMenuTarget::CheckSaveGames(bool force)
{
    if (mSavesChecked && !force)
        return;
    // The mark is set even when the scan stops early below, so after that only a forced call looks
    // at the storage again.
    mSavesChecked = true;
    ClearSaves();
    mPort.device = kSaveDevice;
    mPort.slot = 0;
    // With a known shortage or no banner, the slots are left free and unread, and slot 0 stays
    // selected.
    if (_gd.GetStorageShortage() != 0 || !sMainServices->HasBannerFile())
        return;
    MemoryDevicePort_t port{};
    port.device = kSaveDevice;
    for (int slot = 0; slot < kSaveSlots; ++slot)
    {
        port.slot = slot;
        mKinds[slot] = ReadSaveSlot(port, mSaves[slot]);
        if (mKinds[slot] == SaveSlotKind::kValid)
            ++mValidSaves;
        else if (mKinds[slot] == SaveSlotKind::kDamaged)
            ++mDamagedSaves;
    }
    mPort.slot = SelectMostRecentSave(mSaves, mKinds);
}

// Gives null for a slot out of range, for a free or damaged one, and for a valid one whose record
// is dated year 0. The family's name, funds and members are then answered as empty.
const OptionsRecon* MainMenuTarget::CurrentSave() const
{
    const int slot = mPort.slot;
    if (slot < 0 || slot >= kSaveSlots || mKinds[slot] != SaveSlotKind::kValid)
        return nullptr;
    return IsGameDataCorrupted(mSaves[slot].get()) ? nullptr : mSaves[slot].get();
}

int MainMenuTarget::GetCurrentEntry() const
{
    // Keeping two entries lets the menu return to the one the buttons had chosen when the pointer
    // leaves.
    return IsMouseOver() ? mPointerEntry : mButtonsEntry;
}

// ---------------------------------------------------------------------------
// The movie

void MainMenuTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // The handlers compare and parse the value, so null becomes an empty text; a list index sent
    // without a value then reads as 0.
    if (!value)
        value = "";
    if (Is(name, "qlm7_animated_main_menu_ready"))
        FirstUpdate();
    else if (Is(name, "AMM_Choice"))
        OnButtonSelect(value);
    else if (Is(name, "AMM_Highlight"))
        OnHighlight(value);
    else if (Is(name, "AMM_Back"))
        OnButtonBack(value);
    else if (Is(name, "AMM_mouseOver"))
        OnMouseOver(value);
    else if (Is(name, "AMM_mouseOut"))
        OnMouseOut();
    else if (Is(name, "AMM_menuOutEnd"))
    {
        CallMovie("Engine_updateMainMenu_Flash");
        InstallMenuIcons();
    }
    else if (Is(name, "AMM_menuTransitionEnd"))
        RefreshMenuInfo(GetCurrentEntry(), true);
    else if (Is(name, "AMM_refreshMenu"))
        Refresh();
    else if (Is(name, "AMM_Credits"))
        ShowCredits(Is(value, "1"));
    else if (Is(name, "MMU_NGH_INDEX"))
        ChooseNeighborhood(std::atoi(value));
    else if (Is(name, "MMU_LOT_INDEX"))
        ChooseLot(std::atoi(value));
}

char* MainMenuTarget::GetVariable(const char* name)
{
    if (Is(name, "AMM_exists"))
        return NumberAnswer("loaded");
    if (Is(name, "AMM_mainMenu_maxItems"))
        return NumberAnswer(kMaxItems);
    if (Is(name, "AMM_mainMenu_currentPage") || Is(name, "AMM_Is_Dev_Menu_Enabled") || Is(name, "MMU_Shorten_Lot_List"))
        return NumberAnswer(0);
    if (Is(name, "AMM_mainMenu_selected"))
        return NumberAnswer(mInLoadList ? mPort.slot : GetCurrentEntry());
    // The count is cut to the same limit as the names installed by the constructor, so the movie
    // is not told of a block whose name was not registered.
    if (Is(name, "AMM_creditsNumBlocks"))
        return NumberAnswer(std::min(static_cast<int>(mCredits.size()), kCreditsNamedBlocks));
    if (Is(name, "AMM_tavNum"))
    {
        const OptionsRecon* save = CurrentSave();
        // Having no readable save is answered with an empty text, which the movie can tell from a
        // count of 0.
        return save ? NumberAnswer(static_cast<int>(save->loadGameData.memberNames.size())) : NumberAnswer("");
    }
    if (StartsWith(name, "AMM_grid1Enable_"))
    {
        // A name without a digit gives -1 and is answered as slot 0, and a number of 7 as slot 2.
        const int n = std::clamp(NumberAfter(name, "AMM_grid1Enable_"), 0, kSaveSlots - 1);
        // In the load list a slot is enabled when it has a record. Damaged saves have one too, so
        // they can be chosen and then erased.
        if (mInLoadList)
            return NumberAnswer(mSaves[n] ? 1 : 0);
        return NumberAnswer(n == kLoadGame && !HasAnySave() ? 0 : 1);
    }
    return NumberAnswer("");
}

unsigned short* MainMenuTarget::GetLocalizable(const char* name)
{
    static const unsigned short kEmpty[1] = {0};
    if (StartsWith(name, "AMM_buttonTitle_"))
    {
        if (!mInLoadList)
            return TextAnswer(kEmpty);
        const int n = std::clamp(NumberAfter(name, "AMM_buttonTitle_"), 0, kSaveSlots - 1);
        if (mKinds[n] == SaveSlotKind::kFree || !mSaves[n])
            return TextAnswer(kEmpty);
        // A save whose summary loaded but is dated year 0 is labelled like a damaged one.
        if (mKinds[n] == SaveSlotKind::kDamaged || IsGameDataCorrupted(mSaves[n].get()))
            return TextAnswer(MenuText("corrupted"));
        BString2 date;
        GetLocalizedSaveDateTime(mSaves[n]->loadGameData, date);
        return TextAnswer(date.c_str());
    }
    if (Is(name, "AMM_menuTitle"))
    {
        const int entry = std::clamp(GetCurrentEntry(), 0, kMaxItems - 1);
        return TextAnswer(MenuText(mInLoadList ? "AMM_loadGame" : kEntryTitles[entry]));
    }
    if (Is(name, "AMM_familyName") || Is(name, "AMM_familyFunds"))
    {
        const OptionsRecon* save = CurrentSave();
        if (!save)
            return TextAnswer(kEmpty);
        if (Is(name, "AMM_familyName"))
            return TextAnswer(save->loadGameData.householdName.c_str());
        unsigned short money[64] = {};
        makeMoneyString(save->loadGameData.funds, money, 64, true);
        return TextAnswer(money);
    }
    if (StartsWith(name, "AMM_tavName_"))
    {
        const int n = std::clamp(NumberAfter(name, "AMM_tavName_"), 0, 5);
        const OptionsRecon* save = CurrentSave();
        // A save with 3 members answers numbers 0 to 2 with names and 3 to 5 with an empty text.
        if (!save || n >= static_cast<int>(save->loadGameData.memberNames.size()))
            return TextAnswer(kEmpty);
        return TextAnswer(save->loadGameData.memberNames[n].c_str());
    }
    if (StartsWith(name, "AMM_credits_"))
    {
        if (mCredits.empty())
            return TextAnswer(kEmpty);
        const int last = static_cast<int>(mCredits.size()) - 1;
        const int n = std::clamp(NumberAfter(name, "AMM_credits_"), 0, last);
        // The block can go out as a plain string because BuildCreditsBlocks ended it with a zero.
        return TextAnswer(mCredits[n].data());
    }
    if (StartsWith(name, "MMU_List_"))
    {
        const int n = std::clamp(NumberAfter(name, "MMU_List_"), 0, kNghFileCount - 1);
        // Names are given only while mDevListMode is 1; otherwise the zeroed buffer goes out as an
        // empty text. The copy stops at 15 units, so the last one stays zero.
        unsigned short text[16] = {};
        if (mDevListMode == 1)
            for (int i = 0; i < 15 && NghFileNames[n][i]; ++i)
                text[i] = static_cast<unsigned char>(NghFileNames[n][i]);
        return TextAnswer(text);
    }
    return TextAnswer(kEmpty);
}

// ---------------------------------------------------------------------------
// Selection

void MainMenuTarget::UpdateFromFlash(const char* value)
{
    // A value that does not parse leaves the index alone, so the handlers carry on with the
    // previous entry. A number beyond the last entry is clamped to it.
    if (!StartsWith(value, "mainMenu_"))
        return;
    const int n = NumberAfter(value, "mainMenu_");
    if (n < 0)
        return;
    mCurrentLevel = 0;
    mCurrentIndex = std::clamp(n, 0, kMaxItems - 1);
}

void MainMenuTarget::OnHighlight(const char* value)
{
    UpdateFromFlash(value);
    // The buttons' entry is stored even while the pointer is over the menu, but what is shown then
    // stays with the pointer.
    mButtonsEntry = mCurrentIndex;
    if (!IsMouseOver())
        RefreshMenuInfo(mButtonsEntry, false);
}

void MainMenuTarget::OnMouseOver(const char* value)
{
    MouseEventBase::OnMouseOver(value);
    mPointerEntry = mCurrentIndex;
    RefreshMenuInfo(mPointerEntry, false);
}

void MainMenuTarget::OnMouseOut()
{
    MouseEventBase::OnMouseOut();
    RefreshMenuInfo(mButtonsEntry, false);
}

void MainMenuTarget::RefreshMenuInfo(int entry, bool force)
{
    if (!mInLoadList)
    {
        CallMovie("Engine_setMenuTitle_Flash");
        return;
    }
    // In the load list the entry is a slot, and a new one becomes the selection. A forced call
    // redraws the description without moving the selection, because after a transition the entry
    // may still be one of the main menu's and would replace the slot picked by
    // SelectMostRecentSave.
    if (entry != mPort.slot || force)
    {
        if (!force)
            mPort.slot = std::clamp(entry, 0, kSaveSlots - 1);
        CallMovie("Engine_setSavedGameDescription_Flash");
        if (CurrentSave())
            for (int i = 0; i < mTavIcon.GetCount(); ++i)
                Install2DObject(mTavIcon[i], get_blank_shader_id(), 0);
    }
}

void MainMenuTarget::InstallMenuIcons()
{
    for (int i = 0; i < kMaxItems; ++i)
        Install2DObject(mMenuIcon[i],
                        mInLoadList ? get_blank_shader_id() : EResourceManager::CalcId(kEntryIcons[i], true), 0);
}

void MainMenuTarget::Refresh()
{
    if (mInLoadList)
        Install2DObject("houseIcon", get_blank_shader_id(), 0);
    CallMovie("Engine_updateMainMenu_Flash");
    InstallMenuIcons();
}

void MainMenuTarget::OnButtonSelect(const char* value)
{
    MouseEventBase::OnButtonSelect(value);
    // The choice is stored for the device that made it, so GetCurrentEntry in the switch below
    // returns the entry just chosen.
    if (IsMouseOver())
        mPointerEntry = mCurrentIndex;
    else
        mButtonsEntry = mCurrentIndex;
    if (mInLoadList)
    {
        // A further press is dropped while a load is under way or its failure window waits for an
        // answer.
        if (!mLoading)
            LoadSelectedSave();
        return;
    }
    switch (GetCurrentEntry())
    {
    case kNewGame:
        ChooseNewGame();
        break;
    case kLoadGame:
        ChooseLoadGame();
        break;
    case kMultiplayer:
        ShowNoMultiplayerWindow();
        break;
    default:
        break;
    }
}

void MainMenuTarget::OnButtonBack(const char* value)
{
    MouseEventBase::OnButtonBack(value);
    if (!mInLoadList)
        return;
    mInLoadList = false;
    // The menu lands on loading while a save remains. After the last one has been erased it lands
    // on a new game, since the load entry is then disabled.
    mButtonsEntry = HasAnySave() ? kLoadGame : kNewGame;
    CallMovie("Engine_backFirstMenu_Flash");
}

// ---------------------------------------------------------------------------
// New game

void MainMenuTarget::ChooseNewGame()
{
    if (mNewGameStarted)
        return;
    // Set before anything else, so a second press neither opens another window nor posts another
    // request. A refusal or OnStartGameComplete clears it.
    mNewGameStarted = true;
    // Only valid saves count: two valid saves and a damaged one start at once, while three valid
    // ones bring up the question first.
    if (mValidSaves < kSaveSlots)
    {
        LaunchNewGame();
        return;
    }
    const UI::TRCText text("ngc_newgame_body");
    const UI::TRCText yes("yes");
    const UI::TRCText no("no");
    stTRCParams request;
    request.buttonCount = 2;
    request.windowMode = kTRCModeTutorial;
    request.text = text;
    request.button0Text = yes;
    request.button1Text = no;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onSelect = makeFunctor(&request.onSelect, *this, &MainMenuTarget::OnNewGameAnswer);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void MainMenuTarget::OnNewGameAnswer(int answer)
{
    if (answer == 0)
        LaunchNewGame();
    else
        mNewGameStarted = false;
}

void MainMenuTarget::LaunchNewGame()
{
    _gd.SetAuthorMode(false);
    _gd.newGame = true;
    ResetCreateATavValues();
    SetStartKind(1);
    // The request is posted last, so the flow finds the start kind, the new-game flag and the
    // default names already set.
    PostRequest(kRequestNewGame);
}

void MainMenuTarget::OnStartGameComplete()
{
    mNewGameStarted = false;
}

// ---------------------------------------------------------------------------
// Load game

void MainMenuTarget::ChooseLoadGame()
{
    if (!HasAnySave())
        return;
    if (NghResFile* file = GetNghResFile())
        file->FlushAllData();
    SetStartKind(0);
    mInLoadList = true;
    CallMovie("Engine_playMenuTransition_Flash");
}

void MainMenuTarget::LoadSelectedSave()
{
    const int slot = mPort.slot;
    if (slot < 0 || slot >= kSaveSlots || mKinds[slot] == SaveSlotKind::kFree)
        return;
    // The flag is set before the load and stays set after a success; a failure keeps it until
    // OnDamagedSaveAnswer clears it.
    mLoading = true;
    // A slot already known as damaged is not read at all: it goes directly to the window that a
    // failed load also ends in.
    if (mKinds[slot] == SaveSlotKind::kDamaged || !PerformLoad())
    {
        ShowDamagedSaveWindow();
        return;
    }
    // ChooseLoadGame had set the kind to 0 for a save about to be read. The save has now been
    // read, so the game starts from the town as it stands.
    SetStartKind(1);
    _gd.SetSelectedFamily(1);
    PostRequest(kRequestLoaded);
}

bool MainMenuTarget::PerformLoad()
{
    const int answer = GetSaveSlotDevice().LoadGame(mPort);
    if (answer != 1)
    {
        if (NghResFile* file = GetNghResFile())
            file->FlushAllData();
        Printf("MainMenuTarget: the save of slot %d did not load (status %d)\n", static_cast<int>(mPort.slot), answer);
        return false;
    }
    // The neighborhood is taken over only after the device has answered 1, so a failed read does
    // not reach this step.
    _gd.LoadSavedNeighborhood();
    return true;
}

void MainMenuTarget::ShowDamagedSaveWindow()
{
    const UI::TRCText text("ngc_ok_loadfailed_body");
    const UI::TRCText keep("trc_nand_07_continue");
    const UI::TRCText erase("ngc_deletefile");
    stTRCParams request;
    request.buttonCount = 2;
    request.windowMode = kTRCModeStorage;
    request.text = text;
    request.button0Text = keep;
    request.button1Text = erase;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onSelect = makeFunctor(&request.onSelect, *this, &MainMenuTarget::OnDamagedSaveAnswer);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void MainMenuTarget::OnDamagedSaveAnswer(int answer)
{
    // Either answer allows loading again; only 1, the second button, goes on to erase the save.
    mLoading = false;
    if (answer != 1)
        return;
    const int slot = mPort.slot;
    GetSaveSlotDevice().DeleteFile(mPort);
    // The kind must be checked, because a save whose summary was valid can still fail to load and
    // arrive here as kValid. Each kind lowers its own count.
    if (mKinds[slot] == SaveSlotKind::kDamaged && mDamagedSaves > 0)
        --mDamagedSaves;
    else if (mKinds[slot] == SaveSlotKind::kValid && mValidSaves > 0)
        --mValidSaves;
    mSaves[slot].reset();
    mKinds[slot] = SaveSlotKind::kFree;
    if (!HasAnySave())
    {
        // With nothing left to list, Back closes the list. It has to come after the records and
        // counts are updated, since it uses them to choose the entry it lands on.
        OnButtonBack("");
        return;
    }
    mPort.slot = SelectMostRecentSave(mSaves, mKinds);
    CallMovie("Engine_updateMainMenu_Flash");
}

void MainMenuTarget::ShowNoMultiplayerWindow()
{
    // The multiplayer program belongs to the console's disc; here there is
    // none to start, so the player is told and the menu stays.
    const UI::TRCText text("AMM_multiplayer_unavailable");
    const UI::TRCText ok("ok");
    stTRCParams request;
    request.buttonCount = 1;
    request.windowMode = kTRCModeTutorial;
    request.text = text;
    request.button0Text = ok;
    // No onSelect is set: nothing was changed on the way here, so the answer needs no follow-up.
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

// ---------------------------------------------------------------------------
// Credits, development lists, the frame

void MainMenuTarget::ShowCredits(bool on)
{
    // The flag makes repeated calls reach the movie once. Credits do not open over the load list,
    // but they can be hidden at any time.
    if (on && !mShowingCredits && !mInLoadList)
    {
        mShowingCredits = true;
        CallMovie("Engine_showCredits_Flash");
    }
    else if (!on && mShowingCredits)
    {
        mShowingCredits = false;
        CallMovie("Engine_hideCredits_Flash");
    }
}

void MainMenuTarget::ChooseNeighborhood(int index)
{
    // The movie's number picks a row of a fixed table: one outside it
    // changes nothing.
    if (index < 0 || index >= kNghFileCount)
        return;
    mChosenNgh = index;
    mDevListMode = 2;
}

void MainMenuTarget::ChooseLot(int index)
{
    (void)index;
    ResetCreateATavValues();
    UIDB::UIDBSetInt("MEM_source", 0);
    _gd.newGame = true;
    PostRequest(kRequestLot);
    mDevListMode = 0;
}

void MainMenuTarget::Update()
{
    // The key sequence is followed only on the main menu itself, not in the load list or during
    // the credits, and no longer once the feature is unlocked.
    if (mInLoadList || mShowingCredits)
        return;
    UnlockManager* unlocks = UnlockManager::GetInstance();
    if (!unlocks || unlocks->IsFeatureUnlocked(kUnlockFeature))
        return;
    sMainServices->ReadKeys(mKeys);
    if (!mKeys.Completed())
        return;
    sMainServices->PlaySting("mu_sting_karma_power");
    // The unlock makes the test above return early on later frames, so the sting and the movie's
    // reward play once although the sequence stays completed.
    unlocks->UnlockFeature(kUnlockFeature, true);
    CallMovie("Engine_showKarmaUnlock_Flash");
}

} // namespace UI
