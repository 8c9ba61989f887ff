/*
 * Runs the pause menu between the movie and the game. The constructor pauses the world, loads the
 * screen and registers the names the movie may use; the destructor undoes this and lets the world
 * run again. Events from the movie arrive through SetVariable, and the movie fetches what it shows
 * through GetVariable and GetLocalizable. UpdateFromFlash turns an event into a level and an
 * index, and the table row at mSelected then says which submenu function to load or enter. Saving
 * is spread over several callbacks, from EnterSubMenuSave to StartSaving and OnResultAnswer, with
 * mSaving blocking a second start in between.
 */
#include "ui/screens/system/frontend/PauseMenuTarget.h"

#include "audio/front/cSoundPlayer.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/Printf.h"
#include "game/ETavsApp.h"
#include "game/flow/StateMachineFlow.h"
#include "game/flow/TRCStateMachine.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/InGameTarget.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace UI
{

// A row's position is its entry number: mSelected, mEnabled, mIcons and the movie's lvl0_ numbers
// use the same index, so rows can't be reordered alone. The fourth value is the menu type the
// movie reads back; GetLocalizable recognises the quit entry by its 2, and FirstUpdate uses the
// save entry's 1. The last two are the functions run when the submenu is shown and when something
// in it is chosen. Controls has nothing to choose, and audio gets its changes through
// PA1_audio_value_0, so both have a null enter function.
PauseMenuTarget::stLayout PauseMenuTarget::kPauseMenuLayout[kEntries] = {
    {0, "PAUSE_ICON_QUIT", "PA1_Quit", 2, &PauseMenuTarget::LoadSubMenuQuit, &PauseMenuTarget::EnterSubMenuQuit},
    {0, "PAUSE_ICON_CONTROLS", "PA1_Controls", 6, &PauseMenuTarget::RefreshMenuType, nullptr},
    {0, "PAUSE_ICON_SAVE", "PA1_Save", 1, &PauseMenuTarget::LoadSubMenuSave, &PauseMenuTarget::EnterSubMenuSave},
    {0, "PAUSE_ICON_CAMERA", "PA1_Camera", 4, &PauseMenuTarget::LoadSubMenuCamera,
     &PauseMenuTarget::EnterSubMenuCamera},
    {0, "PAUSE_ICON_AUDIO", "PA1_Audio", 3, &PauseMenuTarget::LoadSubMenuAudio, nullptr},
    {0, "PAUSE_ICON_LIFESPAN", "PA1_Lifespan", 5, &PauseMenuTarget::LoadSubMenuLifespan,
     &PauseMenuTarget::EnterSubMenuLifespan},
};

using frontend::Is;
using frontend::NumberAfter;
using frontend::NumberAnswer;
using frontend::StartsWith;

namespace
{

// Names the movie may set. Each needs a branch in SetVariable to have an effect.
constexpr const char* kPauseSettable[] = {
    "qlm7_pause_ready", "PA1_0_ready",  "PA1_1_ready",       "PA1_2_ready", "PA1_3_ready",
    "PA1_4_ready",      "PA1_5_ready",  "PA1_Highlight",     "PA1_Choice",  "PA1_Back",
    "PA1_mouseOver",    "PA1_mouseOut", "PA1_audio_value_0",
};
// Names the movie may read, answered in GetVariable. The PA1_save_isEnable_ names are missing here
// because the constructor installs them from mSaveEnable.
constexpr const char* kPauseReadable[] = {
    "PA1_exists",        "PA1_lvl0_selected",     "PA1_menuType",      "PA1_lifespan_isSelected",
    "PA1_audio_value_0", "PA1_camera_isSelected", "PA1_save_selected",
};

PauseMenuTarget::Services sPauseGameServices;
// Points at the game's services unless SetServices puts others in, so callers use it without a
// null check.
PauseMenuTarget::Services* sPauseServices = &sPauseGameServices;
PauseMenuTarget* sActive = nullptr;

unsigned short* TextAnswer(const BString2& text)
{
    return frontend::TextAnswer(text.c_str());
}

BString2 PauseText(const char* key)
{
    BString2 text;
    text = _globals.GetPDAString(key, true).c_str();
    return text;
}

// Null when there is no player or it is of another type, so callers test the result before use.
Audio::cSoundPlayer* SoundPlayer()
{
    return dynamic_cast<Audio::cSoundPlayer*>(GetSoundPlayer());
}

} // namespace

// ---------------------------------------------------------------------------
// The services

void PauseMenuTarget::Services::WorldPaused(bool paused)
{
    // The app and the sound player are tested separately, so either one can be absent and the
    // other is still paused. Resuming takes the audio steps in reverse: sounds then music stop,
    // music then sounds come back.
    if (ETavsApp* app = ETavsApp::Get())
    {
        ViewableRegionMgr& region = app->GetViewableRegionMgr();
        if (paused)
            region.ShrinkStreamingRadius();
        else
        {
            region.SetDefaultMemoryStep();
            region.RestartGrowthTimer();
        }
    }
    if (Audio::cSoundPlayer* player = SoundPlayer())
    {
        if (paused)
        {
            player->PauseSounds();
            player->PauseMusic();
        }
        else
        {
            player->ResumeMusic();
            player->ResumeSounds();
        }
    }
}

// The menu has a single volume and the voice volume stands for it. Without a player it shows 100.
int PauseMenuTarget::Services::GetVoiceVolume()
{
    Audio::cSoundPlayer* player = SoundPlayer();
    return player ? player->GetVOXVolume() : 100;
}

// The one slider drives voice, music and effects together, so any difference between the three is
// gone after the first change.
void PauseMenuTarget::Services::SetVolumes(int volume)
{
    if (Audio::cSoundPlayer* player = SoundPlayer())
    {
        player->SetVOXVolume(volume);
        player->SetMusicVolume(volume);
        player->SetSFXVolume(volume);
    }
}

// Brings the save's neighbourhood data up to date with the house being played. The lot data is
// computed first, ahead of SaveHouse. SaveHouse answers 0 for success, unlike SaveGame in
// StartSaving, where 1 is success.
bool PauseMenuTarget::Services::StoreHouse()
{
    _gd.ComputeAndStoreLotData();
    Neighborhood* town = GetNeighborhood();
    NghResFile* file = GetNghResFile();
    if (!town || !file)
        return false;
    if (const int result = town->SaveHouse(file); result != 0)
    {
        Printf("PauseMenuTarget: the house cannot be written into the save (%d)\n", result);
        return false;
    }
    return true;
}

void PauseMenuTarget::Services::GetCurrentFamily(BString2& name, int& funds)
{
    // Both results are cleared first, so a missing person, neighbour or family leaves an empty
    // name and no funds rather than the caller's old values.
    name = BString2();
    funds = 0;
    cXPerson* tav = _globals.GetSelectedPerson();
    Neighbor* neighbour = tav ? tav->GetNeighbor() : nullptr;
    Family* family = neighbour ? neighbour->GetFamily() : nullptr;
    if (!family)
        return;
    // One unit more than the longest name, for the terminator.
    unsigned short text[kFamilyNameUnits + 1] = {};
    StringBuffer2 buffer(text, kFamilyNameUnits + 1);
    family->GetName(&buffer);
    name = BString2(buffer.c_str());
    funds = family->GetFunds();
}

void PauseMenuTarget::SetServices(Services* services)
{
    // The pointer is kept, not owned. The object must outlive any menu using it, since the
    // destructor still calls WorldPaused.
    sPauseServices = services ? services : &sPauseGameServices;
}

PauseMenuTarget* PauseMenuTarget::Active()
{
    return sActive;
}

// ---------------------------------------------------------------------------
// Life

PauseMenuTarget::PauseMenuTarget(ePauseMenuFlags mode, const CBFunctor0& onClose) : mMode(mode), mOnClose(onClose)
{
    mPort.device = kSaveDevice;
    mPort.slot = 0;
    // Paired with the WorldPaused(false) that ends the destructor.
    sPauseServices->WorldPaused(true);
    // Over the town map there is no arbiter yet, yet the menu is there to
    // save: it stays on the save entry, whose slots it must read and enter.
    if (mMode == kPauseMenuFromCreateATav || (mMode != kPauseMenuFromTownMap && !CanSaveGame()))
        mSelected = kControls;
    BindCallbacks();
    SetName(kName);
    UIObjectBaseInit();
    for (const char* name : kPauseSettable)
        InstallSetVariableCommand(name);
    for (const char* name : kPauseReadable)
        InstallGetVariableCommand(name);
    // These names carry an index, so they are installed one by one from the generators rather than
    // from the fixed lists above.
    for (int i = 0; i < mSaveEnable.GetCount(); ++i)
        InstallGetVariableCommand(mSaveEnable[i]);
    for (const UIStringGenerator* names : {&mTitles, &mSaveLabel, &mFamilyName, &mFunds})
        for (int i = 0; i < names->GetCount(); ++i)
            InstallGetLocalizableCommand((*names)[i]);
    InstallGetLocalizableCommand("PA1_description");
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    // The background is switched only while there is an in-game target; the destructor makes the
    // same test before switching it off.
    if (_gd.GetInGameTarget())
    {
        const char* on[] = {"1"};
        VurViewer_CallFunction("setBackgroundVisibility", nullptr, nullptr, 1, on);
    }
    // One icon per table row, in row order, then a blank one in the extra last place, so mIcons
    // holds kEntries + 1 objects.
    for (int i = 0; i < kEntries; ++i)
        Install2DObject(mIcons[i], EResourceManager::CalcId(kPauseMenuLayout[i].iconName, true), 0);
    Install2DObject(mIcons[kEntries], get_blank_shader_id(), 0);
    UITakeControl(1);
    sActive = this;
}

PauseMenuTarget::~PauseMenuTarget()
{
    // Another menu may have been built before this one goes. Its constructor has then taken over
    // sActive, which must not be cleared here.
    if (sActive == this)
        sActive = nullptr;
    UIReleaseControl();
    if (UIScreenManager* screens = UIScreenManager::Existing())
    {
        // The screen sleeps before it goes, so that the main menu coming up
        // does not see it awake.
        if (mQuitConfirmed)
        {
            const int list[] = {kScreen, kScreenEnd};
            screens->SuspendScreenList(list);
        }
        screens->UnloadUIScreen(kScreen);
    }
    if (_gd.GetInGameTarget())
    {
        const char* off[] = {"0"};
        VurViewer_CallFunction("setBackgroundVisibility", nullptr, nullptr, 1, off);
    }
    UIObjectBaseClean();
    for (auto& record : mSaves)
        record.reset();
    sPauseServices->WorldPaused(false);
}

void PauseMenuTarget::CallMovie(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

// Saving needs an in-game target that allows it and no shortage of storage. Without a target the
// answer is false, which is why the constructor and FirstUpdate handle the town map before asking.
bool PauseMenuTarget::CanSaveGame() const
{
    InGameTarget* arbiter = _gd.GetInGameTarget();
    return arbiter && arbiter->CanDoAction(InGameTarget::eIGT_SaveGame) && _gd.GetStorageShortage() == 0;
}

void PauseMenuTarget::EnableFocus(bool on)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetScreenFocus(kScreen, on, true);
}

// Turns off both ways in: the screen's input in the screen manager and the mouse inside the movie.
// EnableFocus is separate, and the save path switches the two at different moments.
void PauseMenuTarget::EnableInput(bool on)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kScreen, on);
    const char* argument[] = {on ? "1" : "0"};
    VurViewer_CallFunction("Engine_setMouseEnable_Flash", nullptr, kMoviePath, 1, argument);
}

void PauseMenuTarget::CallQuitPauseMenuCB()
{
    if (mOnClose)
        mOnClose();
}

// The state is kept here as well as sent to the movie, because OnButtonSelect checks mEnabled
// before it enters a submenu. The entry must be from 0 to kEntries - 1.
void PauseMenuTarget::SetEntryEnabled(int entry, bool on)
{
    mEnabled[entry] = on;
    char index[8];
    char enabled[8];
    Snprintf(index, sizeof index, "%d", entry);
    Snprintf(enabled, sizeof enabled, "%d", on ? 1 : 0);
    const char* arguments[] = {index, enabled};
    VurViewer_CallFunction("Engine_setLvl0Enable_Flash", nullptr, kMoviePath, 2, arguments);
}

// Runs when the movie reports itself ready, not in the constructor, because it calls functions
// inside the movie. From the town map the menu opens directly on type 1, the save row's type; from
// the create mode quit, save and life span are disabled.
void PauseMenuTarget::FirstUpdate()
{
    mPort.device = kSaveDevice;
    if (mMode == kPauseMenuFromTownMap)
    {
        mMenuType = 1;
        CallMovie("Engine_openMenuType_Flash");
    }
    else if (mMode == kPauseMenuFromCreateATav)
    {
        for (int entry : {kQuit, kSave, kLifespan})
            SetEntryEnabled(entry, false);
    }
    else if (!CanSaveGame())
        SetEntryEnabled(kSave, false);
}

// ---------------------------------------------------------------------------
// The movie

void PauseMenuTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // The branches below hand the value on to text functions such as atoi, which need a real
    // string.
    if (!value)
        value = "";
    if (Is(name, "qlm7_pause_ready"))
    {
        SetFlashReady(kScreen);
        if (NewTrcTarget* window = NewTrcTarget::Existing())
            window->CleanupWindowsExcept(static_cast<UIScreenID>(kScreen));
        FirstUpdate();
    }
    else if (StartsWith(name, "PA1_") && std::strlen(name) == 11 && Is(name + 5, "_ready"))
    {
        // The name has the form PA1_3_ready: four characters, one for the number, then six, 11 in
        // all. The number is not read; the load function that runs is the one of the entry
        // selected now.
        if (mSelected >= 0 && mSelected < kEntries && kPauseMenuLayout[mSelected].load)
            (this->*kPauseMenuLayout[mSelected].load)();
    }
    else if (Is(name, "PA1_Highlight"))
        OnHighlight(value);
    else if (Is(name, "PA1_Choice"))
        OnButtonSelect(value);
    else if (Is(name, "PA1_Back"))
        OnButtonBack(value);
    else if (Is(name, "PA1_mouseOver"))
        OnMouseOver(value);
    else if (Is(name, "PA1_mouseOut"))
        OnMouseOut();
    else if (Is(name, "PA1_audio_value_0"))
        EnterSubMenuAudio(std::atoi(value));
}

char* PauseMenuTarget::GetVariable(const char* name)
{
    if (Is(name, "PA1_exists"))
        return NumberAnswer("loaded");
    if (Is(name, "PA1_lvl0_selected"))
        return NumberAnswer(mSelected);
    if (Is(name, "PA1_menuType"))
        return NumberAnswer(mMenuType);
    if (Is(name, "PA1_lifespan_isSelected"))
        return NumberAnswer(mLifespan);
    if (Is(name, "PA1_audio_value_0"))
        return NumberAnswer(mVolume);
    if (Is(name, "PA1_camera_isSelected"))
        return NumberAnswer(mCamera);
    if (Is(name, "PA1_save_selected"))
        return NumberAnswer(mSaveSelected);
    // A slot outside the range gets an empty answer, so mSaveEnabled is not indexed with it.
    if (StartsWith(name, "PA1_save_isEnable_"))
    {
        const int slot = NumberAfter(name, "PA1_save_isEnable_");
        if (slot < 0 || slot >= kSaveSlots)
            return NumberAnswer("");
        return NumberAnswer(mSaveEnabled[slot]);
    }
    return NumberAnswer("");
}

unsigned short* PauseMenuTarget::GetLocalizable(const char* name)
{
    // The quit submenu shows the family being played, while the save submenu shows the family
    // stored in each slot. Both use the same names, so the selected entry decides.
    const bool quitEntry = mSelected >= 0 && mSelected < kEntries && kPauseMenuLayout[mSelected].menuType == 2;
    if (StartsWith(name, "PA1_lvl0_title_"))
    {
        // The title is the common heading followed by the entry's own name in another colour. An
        // entry outside the table gets the heading alone.
        const int entry = NumberAfter(name, "PA1_lvl0_title_");
        BString2 text;
        AppendAscii(text, "<COLOR_FFFFFFFF>");
        text += PauseText("PA1_Pause_Menu");
        AppendAscii(text, " | <COLOR_FF07306A>");
        if (entry >= 0 && entry < kEntries)
            text += PauseText(kPauseMenuLayout[entry].nameKey);
        return TextAnswer(text);
    }
    if (Is(name, "PA1_description"))
        return TextAnswer(PauseText("PA1_PauseMenu_TavLifespan_Description"));
    for (const char* prefix : {"PA1_saveLabel_", "PA1_familyName_", "PA1_funds_"})
    {
        if (!StartsWith(name, prefix))
            continue;
        // The slot is checked before mSaves is touched, for all three kinds of text.
        const int slot = NumberAfter(name, prefix);
        if (slot < 0 || slot >= kSaveSlots)
            return TextAnswer(BString2());
        const OptionsRecon* record = mSaves[slot].get();
        if (Is(prefix, "PA1_saveLabel_"))
        {
            // A slot has three states: no record means free, a record whose year is 0 is shown as
            // corrupted, and any other shows its date and time.
            if (!record)
                return TextAnswer(PauseText("PA1_free"));
            if (record->loadGameData.year == 0)
                return TextAnswer(PauseText("corrupted"));
            BString2 date;
            GetLocalizedSaveDateTime(record->loadGameData, date);
            return TextAnswer(date);
        }
        BString2 family;
        int funds = 0;
        if (quitEntry)
            sPauseServices->GetCurrentFamily(family, funds);
        else if (record)
        {
            family = record->loadGameData.householdName;
            funds = record->loadGameData.funds;
        }
        else
            return TextAnswer(BString2());
        if (Is(prefix, "PA1_familyName_"))
            return TextAnswer(family.substr(0, kFamilyNameUnits));
        unsigned short money[64] = {};
        makeMoneyString(funds, money, 64, true);
        return TextAnswer(BString2(money));
    }
    return TextAnswer(BString2());
}

// ---------------------------------------------------------------------------
// Input

void PauseMenuTarget::UpdateFromFlash(const char* value)
{
    if (!value)
        return;
    // Accepts only a whole negative number: something must have been parsed and nothing may follow
    // it. "-1" gives level 0 and index -1, which OnButtonSelect takes as leaving the menu. "3" or
    // "-1x" falls through to the tests below.
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    if (end != value && *end == 0 && number < 0)
    {
        mCurrentLevel = 0;
        mCurrentIndex = static_cast<int>(number);
        return;
    }
    if (Is(value, "lvl0"))
    {
        mCurrentLevel = 0;
        mCurrentIndex = 0;
        return;
    }
    if (StartsWith(value, "lvl0_") && NumberAfter(value, "lvl0_") >= 0)
    {
        mCurrentLevel = 0;
        mCurrentIndex = NumberAfter(value, "lvl0_");
        return;
    }
    // Level 1 is the inside of a submenu: "camera_1" gives level 1 and index 1. The prefix itself
    // is not kept, so which submenu is meant follows from mSelected. A value that matches nothing
    // leaves level and index as they were.
    for (const char* prefix : {"save_", "camera_", "audio_", "lifespan_", "controls_"})
        if (StartsWith(value, prefix) && NumberAfter(value, prefix) >= 0)
        {
            mCurrentLevel = 1;
            mCurrentIndex = NumberAfter(value, prefix);
            return;
        }
    if (Is(value, "quit"))
    {
        mCurrentLevel = 1;
        mCurrentIndex = 0;
    }
}

// Only a main entry changes the selection. "lvl0_4" selects row 4, audio, and sets menu type 3,
// while "audio_0" only moves the level and index. The type is set before the movie is called, so
// the movie can read the new one.
void PauseMenuTarget::OnHighlight(const char* value)
{
    UpdateFromFlash(value);
    if (mCurrentLevel != 0 || mCurrentIndex < 0 || mCurrentIndex >= kEntries)
        return;
    mSelected = mCurrentIndex;
    mMenuType = static_cast<int>(kPauseMenuLayout[mSelected].menuType);
    CallMovie("Engine_updateMenuType_Flash");
}

void PauseMenuTarget::OnButtonSelect(const char* value)
{
    MouseEventBase::OnButtonSelect(value);
    // A negative index leaves the menu, except -2 over the town map, which is ignored. Opened from
    // the HUD, the menu requests its own exit; in the other modes the owner's callback is told.
    if (mCurrentIndex < 0)
    {
        if (mCurrentIndex == -2 && mMode == kPauseMenuFromTownMap)
            return;
        if (mMode == kPauseMenuFromHUD)
            RequestExit();
        else
            CallQuitPauseMenuCB();
        return;
    }
    // A choice counts only inside a submenu, on an enabled entry with an enter function. Selecting
    // "lvl0_0" is level 0, so it does not yet ask about quitting.
    if (mCurrentLevel == 1 && mSelected >= 0 && mSelected < kEntries && mEnabled[mSelected] &&
        kPauseMenuLayout[mSelected].enter)
        (this->*kPauseMenuLayout[mSelected].enter)();
}

void PauseMenuTarget::RefreshMenuType()
{
    CallMovie("Engine_updateMenuType_Flash");
}

// ---------------------------------------------------------------------------
// Quit

void PauseMenuTarget::LoadSubMenuQuit()
{
    CallMovie("Engine_setSaveMenuProperties_Flash");
}

// Focus is taken from the menu while the question is up, and OnQuitAnswer gives it back whatever
// the answer. The second button, no, is preselected.
void PauseMenuTarget::EnterSubMenuQuit()
{
    EnableFocus(false);
    Ask("PA1_Quit_Continue", 2, 1, kTRCModeImportant, &PauseMenuTarget::OnQuitAnswer);
}

void PauseMenuTarget::OnQuitAnswer(int answer)
{
    EnableFocus(true);
    if (answer != 0)
        return;
    // Answer 0 is the first button, yes. The destructor reads mQuitConfirmed to put the screen to
    // sleep before unloading it.
    RequestExit();
    mQuitConfirmed = true;
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(kFlowRequestMainMenu));
}

// Opens a window with the text of the key. One button reads ok; otherwise the pair is yes and no,
// with yes as answer 0. The answer goes to the given method of this menu, so a caller that took
// away focus or input has to restore it there.
void PauseMenuTarget::Ask(const char* key, int buttons, int selected, unsigned int mode,
                          void (PauseMenuTarget::*answer)(int))
{
    const TRCText text(key);
    const TRCText first(buttons == 1 ? "ok" : "yes");
    const TRCText second("no");
    stTRCParams request;
    request.buttonCount = static_cast<unsigned int>(buttons);
    request.selectedButton = selected;
    request.windowMode = mode;
    request.text = text;
    request.button0Text = first;
    if (buttons > 1)
        request.button1Text = second;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onSelect = makeFunctor(&request.onSelect, *this, answer);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

// ---------------------------------------------------------------------------
// Save

void PauseMenuTarget::CheckSavedGames()
{
    if (!mRefreshSaves)
        return;
    // A copy, so that the loop does not change the slot chosen in mPort.
    MemoryDevicePort_t port = mPort;
    port.device = kSaveDevice;
    for (int slot = 0; slot < kSaveSlots; ++slot)
    {
        port.slot = slot;
        ReadSaveSlot(port, mSaves[slot]);
    }
    mRefreshSaves = false;
}

// Preselects the first free slot. With slots 0 and 1 taken and 2 free it picks 2; with all taken
// it stays at 0. A corrupted slot still has a record and counts as taken.
void PauseMenuTarget::LoadSubMenuSave()
{
    CheckSavedGames();
    mSaveSelected = 0;
    bool found = false;
    for (int slot = 0; slot < kSaveSlots; ++slot)
    {
        mSaveEnabled[slot] = 1;
        if (!found && !mSaves[slot])
        {
            mSaveSelected = slot;
            found = true;
        }
    }
    CallMovie("Engine_setSaveMenuProperties_Flash");
}

void PauseMenuTarget::EnterSubMenuSave()
{
    const int slot = mCurrentIndex;
    if (mSaving || slot < 0 || slot >= kSaveSlots)
        return;
    // Blocks further choices until the player declines the overwrite or StartSaving ends.
    mSaving = true;
    mPort.slot = slot;
    // A taken slot needs the player's consent first, so the save goes on from OnOverwriteAnswer. A
    // free slot goes straight to PrepareSave.
    if (mSaves[slot])
    {
        EnableFocus(false);
        EnableInput(false);
        Ask("ngc_yesno_overwrite_body", 2, 1, kTRCModeImportant, &PauseMenuTarget::OnOverwriteAnswer);
        return;
    }
    PrepareSave();
}

void PauseMenuTarget::OnOverwriteAnswer(int answer)
{
    if (answer == 0)
    {
        PrepareSave();
        return;
    }
    // Declining undoes everything EnterSubMenuSave did, including mSaving; otherwise no slot could
    // be chosen again.
    EnableFocus(true);
    EnableInput(true);
    mSaving = false;
}

// Sound is quietened and the loader's queue flushed before the save begins. Input goes off here
// too, because the path for a free slot has not done so yet, and it stays off until
// OnResultAnswer.
void PauseMenuTarget::PrepareSave()
{
    if (Audio::cSoundPlayer* player = SoundPlayer())
        player->QuietAll();
    if (_pResLoader)
        _pResLoader->FlushCommandQueue();
    EnableInput(false);
    if (TRCStateMachine* machine = TRCStateMachine::Find())
        machine->SetNextState(TRCStateMachine::kStateSavingGame, 0.0f);
    else
        // Without the console-requirement machine (a headless run) the
        // saving window comes up at once, as that machine would bring it.
        SpawnSavingGameDialog();
}

void PauseMenuTarget::SpawnSavingGameDialog()
{
    // StartSaving clears this again at its end.
    SetTryingToSave(true);
    EnableFocus(true);
    const TRCText text("ngc_info_savingdata_body");
    stTRCParams request;
    // No buttons, so the player has no answer to give; StartSaving removes the window itself. The
    // save hangs on onShown, so the message is up before the work starts.
    request.buttonCount = 0;
    request.windowMode = kTRCModeSystem;
    request.text = text;
    request.callerScreen = static_cast<UIScreenID>(kScreen);
    request.onShown = makeFunctor(&request.onShown, *this, &PauseMenuTarget::StartSaving);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

// Does the save and reports it. Only status 1 counts as success; a house that could not be stored
// gives 0 and takes the failure branch without SaveGame being called. Reset is disallowed for the
// duration and allowed again on both outcomes.
void PauseMenuTarget::StartSaving()
{
    if (_pEngine)
        _pEngine->SetResetAllowed(false);
    // Without the house played now the slot would get the game as it was
    // loaded: nothing is written then, and the player is told.
    const int result = sPauseServices->StoreHouse() ? GetSaveSlotDevice().SaveGame(mPort, false) : 0;
    // The progress window goes before the result window is asked for below.
    if (NewTrcTarget* window = NewTrcTarget::Existing())
        window->RemoveDialog();
    EnableFocus(true);
    mSucceeded = result == 1;
    if (mSucceeded)
    {
        UIDB::UIDBSetInt("SelectedSaveGame", static_cast<int>(mPort.device));
        // The records are read again before the movie refreshes, so that the slot's label, family
        // and funds are those of the new save.
        mRefreshSaves = true;
        CheckSavedGames();
        CallMovie("Engine_refreshSaveMenuProperties_Flash");
        Ask("ngc_ok_savesuccess_body", 1, 0, kTRCModeImportant, &PauseMenuTarget::OnResultAnswer);
    }
    else
    {
        Printf("PauseMenuTarget: the save to slot %d failed (status %d)\n", static_cast<int>(mPort.slot), result);
        Ask("save_failed", 1, 0, kTRCModeStorage, &PauseMenuTarget::OnResultAnswer);
    }
    if (_pEngine)
        _pEngine->SetResetAllowed(true);
    SetTryingToSave(false);
    mSaving = false;
}

// The window has one button, so the answer is not looked at. Input, off since PrepareSave, comes
// back here. Over the town map the menu was opened only to save, so it closes after a success or a
// failure alike.
void PauseMenuTarget::OnResultAnswer(int)
{
    EnableFocus(true);
    EnableInput(true);
    if (mSucceeded)
        if (NewTrcTarget* window = NewTrcTarget::Existing())
            window->RemoveDialog();
    if (mMode == kPauseMenuFromTownMap)
        CallQuitPauseMenuCB();
}

// ---------------------------------------------------------------------------
// Camera, audio, life span

void PauseMenuTarget::LoadSubMenuCamera()
{
    // The movie's choice is the reverse of the option: inversion on is choice 0, off is choice 1.
    // EnterSubMenuCamera applies the same mapping backwards, so the two must change together.
    mCamera = GetOptionsRecon().cameraRotationInversionA ? 0 : 1;
    CallMovie("Engine_updateCameraValues_Flash");
}

void PauseMenuTarget::EnterSubMenuCamera()
{
    // Other indexes are dropped, including one left over from another submenu.
    if (mCurrentIndex != 0 && mCurrentIndex != 1)
        return;
    mCamera = mCurrentIndex;
    GetOptionsRecon().cameraRotationInversionA = mCamera == 0;
}

void PauseMenuTarget::LoadSubMenuAudio()
{
    mVolume = sPauseServices->GetVoiceVolume();
    CallMovie("Engine_updateAudioValues_Flash");
}

void PauseMenuTarget::EnterSubMenuAudio(int value)
{
    // Values from the movie are held to 0 to 100, so 130 becomes 100. The clamped value is also
    // what the movie reads back.
    mVolume = std::clamp(value, 0, 100);
    sPauseServices->SetVolumes(mVolume);
}

void PauseMenuTarget::LoadSubMenuLifespan()
{
    mLifespan = static_cast<int>(LifeSpan::GetSingleton().GetLifespan());
    CallMovie("Engine_updateLifespanValues_Flash");
}

void PauseMenuTarget::EnterSubMenuLifespan()
{
    // Three choices, 0 to 2, go to the game unchanged. Anything else leaves the life span as it
    // is.
    if (mCurrentIndex < 0 || mCurrentIndex > 2)
        return;
    mLifespan = mCurrentIndex;
    LifeSpan::GetSingleton().SetLifespan(mLifespan);
}

} // namespace UI
