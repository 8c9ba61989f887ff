/*
 * Connects a UI object to the movie. Its reads, writes, localised text, updates and draws are
 * reached through functors installed in shared tables, and its pictures and sounds are installed
 * with the object's name as owner. BindCallbacks fills the functors and UIObjectBaseInit fetches
 * the tables, both before anything is installed; UIObjectBaseClean takes the registrations out
 * again. Input control is a separate pair: UITakeControl records the filter and pause it took, and
 * UIReleaseControl undoes what was recorded.
 */
#include "ui/core/base/UIObjectBase.h"

#include "audio/front/cSoundPlayer.h"
#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/math/EVector.h"
#include "foundation/text/ELocString.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/globals/UnlockDisplay.h"
#include "platform/os/OS.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/CommandTables.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/text/UIDB.h"

#include <cstdlib>
#include <cstring>

namespace
{
// UIDB key that is written 0 when an object takes control and 1 when it gives control back.
constexpr const char* kAnalogNavigation = "DisableAnalogNavigation";

struct DefaultSound
{
    const char* name;
    const char* sound;
};
constexpr DefaultSound kDefaultSounds[] = {
    {"DEF_Open", "UI_DEFAULT_OPEN"},           {"DEF_Close", "UI_DEFAULT_CLOSE"},   {"DEF_Click", "UI_DEFAULT_CLICK"},
    {"DEF_Highlight", "UI_DEFAULT_HIGHLIGHT"}, {"DEF_Random", "UI_DEFAULT_RANDOM"}, {"DEF_Remove", "UI_DEFAULT_REMOVE"},
    {"DEF_Scroll", "UI_DEFAULT_SCROLL"},       {"DEF_Error", "UI_DEFAULT_ERROR"},
};

void SetAnalogNavigation(int value)
{
    UIDB::UIDBSetInt(kAnalogNavigation, value);
}

// The cast gives null when the current player is of another type, so callers test the result
// before they pause or resume.
Audio::cSoundPlayer* GameSoundPlayer()
{
    return dynamic_cast<Audio::cSoundPlayer*>(GetSoundPlayer());
}

// UTF-8 into 16-bit units, at most `capacity - 1` of them, terminated.
void WidenUtf8(const char* text, unsigned short* dest, int capacity)
{
    int n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // One unit is kept back for the terminator, so capacity must be at least 1; makeNumberString
    // checks that before it calls.
    while (*p && n + 1 < capacity)
    {
        unsigned int code = *p++;
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For E2
        // 82 AC, more is 2, the mask is 0x3F >> 2 = 0x0F and code starts as 2; the two following
        // bytes make it 0x82 and then 0x20AC.
        int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (more)
            code &= 0x3Fu >> more;
        // Stops at the first byte that is no continuation, the terminator included, so a cut
        // sequence does not run past the end of the text. That byte stays unread and starts the
        // next character.
        for (; more > 0 && (*p & 0xC0) == 0x80; --more)
            code = (code << 6) | (*p++ & 0x3Fu);
        // A cut sequence or a code above 0xFFFF becomes one 0xFFFD; no surrogate pairs are made.
        dest[n++] = static_cast<unsigned short>(more == 0 && code <= 0xFFFF ? code : 0xFFFD);
    }
    dest[n] = 0;
}

// Shared by both RemoveSpaceInString overloads and by all objects, so a result that must last has
// to be copied out.
unsigned short sSpaceless[UIObjectBase::kWideTextUnits];
} // namespace

UIObjectBase::UIObjectBase() = default;

UIObjectBase::~UIObjectBase() = default;

void UIObjectBase::SetVariable(const char*, const char*) {}

char* UIObjectBase::GetVariable(const char*)
{
    return nullptr;
}

unsigned short* UIObjectBase::GetLocalizable(const char*)
{
    return nullptr;
}

void UIObjectBase::Update() {}

void UIObjectBase::Draw(ERC*) {}

// The member pointers name virtual functions, so a call through a functor runs the derived class's
// override. Until this has run, InstallUpdate and InstallDraw answer false.
void UIObjectBase::BindCallbacks()
{
    mGetFunctor = makeFunctor(&mGetFunctor, *this, &UIObjectBase::GetVariable);
    mSetFunctor = makeFunctor(&mSetFunctor, *this, &UIObjectBase::SetVariable);
    mLocFunctor = makeFunctor(&mLocFunctor, *this, &UIObjectBase::GetLocalizable);
    mUpdateFunctor = makeFunctor(&mUpdateFunctor, *this, &UIObjectBase::Update);
    mDrawFunctor = makeFunctor(&mDrawFunctor, *this, &UIObjectBase::Draw);
}

void UIObjectBase::UIObjectBaseInit()
{
    mGetTable = GetVariableCommandTable::Instance();
    mSetTable = SetVariableCommandTable::Instance();
    mLocTable = GetLocalizableCommandTable::Instance();
    mUpdateTable = UIUpdateTable::Instance();
    mDrawTable = UIDrawTable::Instance();
    mUserDrawTable = UIUserDrawCBTable::Instance();
    m2D = UI2D::Instance();
    m3D = UI3D::Instance();
    // The audio link is read once, here: a link set later is not seen by this object, whereas the
    // movie host is looked up again on each call.
    mAudio = GetUIObjectAudio();
    mInitialised = true;
}

void UIObjectBase::UIObjectBaseClean()
{
    if (!mInitialised)
        return;
    // Commands, updates and draws are found by functor, while pictures, sounds and user draws are
    // found by owner name. Sound owners are compared by pointer, so mName must still be the
    // pointer they were installed with.
    mGetTable->UnInstallAllCommands(mGetFunctor);
    mSetTable->UnInstallAllCommands(mSetFunctor);
    mLocTable->UnInstallAllCommands(mLocFunctor);
    if (mUpdateFunctor)
        mUpdateTable->UnInstallEntry(mUpdateFunctor);
    if (mDrawFunctor)
        mDrawTable->UnInstallEntry(mDrawFunctor);
    if (mName)
    {
        mUserDrawTable->UnInstallAllName(mName);
        m2D->UnInstallAllEntries(mName);
        m3D->UnInstallAllEntries(mName);
        if (mAudio)
            mAudio->UnInstallAllEntries(mName);
    }
}

bool UIObjectBase::InstallGetVariableCommand(const char* name)
{
    // The table pointers are null until UIObjectBaseInit, so mInitialised has to be tested before
    // the table is used. The same order holds in the install and uninstall calls below.
    return mInitialised && name && mGetTable->InstallCommand(name, mGetFunctor);
}

bool UIObjectBase::InstallSetVariableCommand(const char* name)
{
    return mInitialised && name && mSetTable->InstallCommand(name, mSetFunctor);
}

bool UIObjectBase::InstallGetLocalizableCommand(const char* name)
{
    return mInitialised && name && mLocTable->InstallCommand(name, mLocFunctor);
}

bool UIObjectBase::UnInstallGetVariableCommand(const char* name)
{
    // The table gets the name alone, without this object's functor.
    return mInitialised && name && mGetTable->UnInstallCommand(name);
}

bool UIObjectBase::UnInstallSetVariableCommand(const char* name)
{
    return mInitialised && name && mSetTable->UnInstallCommand(name);
}

bool UIObjectBase::UnInstallGetLocalizableCommand(const char* name)
{
    return mInitialised && name && mLocTable->UnInstallCommand(name);
}

bool UIObjectBase::InstallUpdate(int priority)
{
    return mInitialised && mUpdateFunctor && mUpdateTable->InstallEntry(priority, mUpdateFunctor, mName);
}

bool UIObjectBase::InstallDraw(int priority)
{
    return mInitialised && mDrawFunctor && mDrawTable->InstallEntry(priority, mDrawFunctor, mName);
}

bool UIObjectBase::UnInstallUpdate()
{
    return mInitialised && mUpdateFunctor && mUpdateTable->UnInstallEntry(mUpdateFunctor);
}

void UIObjectBase::UITakeControl(int kind)
{
    // Control does not nest: a second take before the release changes nothing. Both fields are
    // tested because without a movie host the handle is 0, and then the kind alone shows that
    // control is held.
    if (mButtonFilter != 0 || mControlKind != kControlNone)
        return;
    if (kind == kControlAllPaused || kind == kControlAll)
        mButtonFilter = pushVurButtonFilterALL(mName);
    else
        mButtonFilter = pushVurButtonFilterInGame(mName);
    SetAnalogNavigation(0);
    if (kind == kControlAllPaused || kind == kControlInGamePaused)
    {
        // Without a simulator there is no pause to take, and the kind says
        // so, so that the release gives none back.
        if (cSimulator* simulator = GetSimulator())
            simulator->IncPause();
        else
            kind = kind == kControlAllPaused ? kControlAll : kControlInGame;
    }
    // Stored after the pause step, since that step may change it: kind 3 without a simulator is
    // kept as 4.
    mControlKind = kind;
}

void UIObjectBase::UIReleaseControl()
{
    if (mButtonFilter == 0 && mControlKind == kControlNone)
        return;
    if (mButtonFilter != 0)
        popVurButtonFilter(mButtonFilter);
    SetAnalogNavigation(1);
    // Only kinds 1 and 3 took a pause, so releasing for 2 or 4 would give back one that belongs to
    // somebody else.
    if (cSimulator* simulator = GetSimulator();
        simulator && (mControlKind == kControlAllPaused || mControlKind == kControlInGamePaused))
        simulator->ReleasePause();
    mButtonFilter = 0;
    mControlKind = kControlNone;
}

unsigned int UIObjectBase::pushVurButtonFilter(const char* name)
{
    UIMovieHost* host = GetUIMovieHost();
    return host ? host->PushVurButtonFilter(name) : 0;
}

void UIObjectBase::popVurButtonFilter(unsigned int handle)
{
    if (UIMovieHost* host = GetUIMovieHost())
        host->PopVurButtonFilter(handle);
}

void UIObjectBase::addCmdToVurButtonFilter(unsigned int handle, int command)
{
    if (UIMovieHost* host = GetUIMovieHost())
        host->AddCmdToVurButtonFilter(handle, command);
}

void UIObjectBase::removeCmdFromVurButtonFilter(unsigned int handle, int command)
{
    if (UIMovieHost* host = GetUIMovieHost())
        host->RemoveCmdFromVurButtonFilter(handle, command);
}

unsigned int UIObjectBase::pushVurButtonFilterALL(const char* name)
{
    const unsigned int handle = pushVurButtonFilter(name);
    // Handle 0 means that no filter was pushed, so there is nothing to add commands to. Otherwise
    // commands 1 to 81 are added, both ends included.
    if (handle != 0)
        for (int command = kFirstCommand; command <= kLastCommand; ++command)
            addCmdToVurButtonFilter(handle, command);
    return handle;
}

unsigned int UIObjectBase::pushVurButtonFilterInGame(const char* name)
{
    // Starts from the full set and takes out 25, 49 and 50, which leaves 78 of the 81 commands in
    // the filter.
    const unsigned int handle = pushVurButtonFilterALL(name);
    if (handle != 0)
        for (int command : kInGameBlocked)
            removeCmdFromVurButtonFilter(handle, command);
    return handle;
}

void UIObjectBase::VurViewer_CallFunction(const char* function, char* result, const char* path, int count,
                                          const char* const* arguments)
{
    // On a refused count, or without a host, result is left untouched; a caller that reads it
    // should fill it beforehand.
    if (count < 0 || count > kMaxCallArguments)
        return;
    if (UIMovieHost* host = GetUIMovieHost())
        host->NewCallFunction2(function, result, path, count, arguments);
}

void UIObjectBase::SetFlashReady(int screen)
{
    UIScreenLinks* links = GetUIScreenLinks();
    if (links)
        links->SetScreenFocus(screen, true, true);
    // Set even when no screen links are installed. The message window is raised after the focus
    // call, using the links pointer fetched at the top.
    mFlashReady = true;
    if (links)
        links->ScreenToTopIfShowing(screen);
}

bool UIObjectBase::ReadControllerCursorPosition(EControllerManager* manager)
{
    if (!manager || !_pCtrlMan)
        return false;
    // The index of player 0 comes from the global manager, the controller itself from the manager
    // passed in. On any failure the last cursor position is kept.
    EController* controller = manager->GetController(_pCtrlMan->GetPlayerControllerIndex(0));
    if (!controller)
        return false;
    EVec2 position;
    controller->GetControllerCursorPosition(&position);
    mCursorX = position.x;
    mCursorY = position.y;
    return true;
}

bool UIObjectBase::makeNumberString(int value, unsigned short* dest, int capacity, const char* format)
{
    if (!dest || capacity <= 0)
        return false;
    char text[32];
    // The format must take exactly one int. The text goes through this 32-byte buffer before it is
    // widened, whatever the capacity of dest.
    Snprintf(text, sizeof(text), format ? format : "%d", value);
    WidenUtf8(text, dest, capacity);
    return true;
}

bool UIObjectBase::makeNumberString(int value, unsigned short* dest, int capacity)
{
    return makeNumberString(value, dest, capacity, "%d");
}

bool UIObjectBase::makeMoneyString(int amount, unsigned short* dest, int capacity, bool symbol)
{
    if (!dest || capacity <= 0)
        return false;
    BString2 money;
    GetMoneyString(amount, money, symbol ? kMoneySymbol : kMoneyNoSymbol);
    // Copies at most 256 units with the terminator, even into a larger dest.
    WideStrCopy(dest, money.c_str(), capacity < 256 ? capacity : 256);
    return true;
}

unsigned short* UIObjectBase::ReplaceSpaceWithUnderscore(unsigned short* text)
{
    // Works in place and keeps the length: "New Game" becomes "New_Game". Null is handed back as
    // null.
    for (unsigned short* p = text; p && *p; ++p)
        if (*p == u' ')
            *p = u'_';
    return text;
}

unsigned short* UIObjectBase::RemoveSpaceInString(const unsigned short* text)
{
    // WideStrCopy leaves its target alone when the source is null, so emptying the buffer first
    // makes null text give an empty string instead of the previous result.
    sSpaceless[0] = 0;
    WideStrCopy(sSpaceless, text, kWideTextUnits);
    return ReplaceSpaceWithUnderscore(sSpaceless);
}

unsigned short* UIObjectBase::RemoveSpaceInString(const ELocString& text)
{
    return RemoveSpaceInString(text.c_str());
}

void UIObjectBase::WideStrCopy(unsigned short* dest, const unsigned short* src, int capacity)
{
    if (!dest || !src || capacity <= 0)
        return;
    // The last unit is reserved for the terminator: with capacity 4, "Hello" is copied as "Hel".
    const int last = (capacity < kWideTextUnits ? capacity : kWideTextUnits) - 1;
    int n = 0;
    for (; n < last && src[n]; ++n)
        dest[n] = src[n];
    dest[n] = 0;
}

// Null matches nothing, not even another null, unlike SameUIName.
bool UIObjectBase::varcmp(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

unsigned int UIObjectBase::GetVariableIndexAt(const char* name, unsigned int offset)
{
    // An offset equal to the length is accepted and reads as 0, because atoi gets an empty string.
    // With offset 4, "slot12" gives 12 and "slot" gives 0, while "sl" gives the invalid index.
    if (!name || std::strlen(name) < offset)
        return 0xFFFFFFFFu;
    return static_cast<unsigned int>(std::atoi(name + offset));
}

bool UIObjectBase::Install2DObject(const char* name, unsigned int shaderId, int state)
{
    if (!mInitialised || !name)
        return false;
    // Id 0 stands for the blank picture, which InstallThumbnailIcon relies on.
    return m2D->InstallEntry(name, shaderId != 0 ? shaderId : get_blank_shader_id(), mName, state);
}

bool UIObjectBase::Install2DObject(const char* name, ERShader* picture, int state)
{
    return mInitialised && name && m2D->InstallEntry(name, picture, mName, state);
}

bool UIObjectBase::UnInstall2DObject(const char* name)
{
    return mInitialised && name && m2D->UnInstallEntry(name);
}

bool UIObjectBase::InstallThumbnailIcon(const char* name, ObjSelector* selector)
{
    if (!mInitialised || !name)
        return false;
    const SelectorThumbnail* thumbnail = selector ? selector->GetBigThumbnail() : nullptr;
    ERShader* picture = thumbnail ? m2D->MakeThumbnailPicture(*thumbnail) : nullptr;
    // The literal 0u is an unsigned int, so it selects the id overload, which puts in the blank
    // picture; a null picture pointer would go to the other one.
    if (!picture)
        return Install2DObject(name, 0u, 0);
    const bool installed = Install2DObject(name, picture, 0);
    // The picture was made here, so it is dropped whether or not the install worked, and only
    // after the install has used it.
    m2D->DropPicture(picture);
    return installed;
}

bool UIObjectBase::InstallSelectedTavIcon(const char* name)
{
    const cXPerson* person = _globals.GetSelectedPerson();
    // With nobody selected the null selector leads to the blank picture, so the name is still
    // installed.
    return InstallThumbnailIcon(name, person ? person->GetSelector() : nullptr);
}

bool UIObjectBase::InstallNPCIcon(const char* name, const Neighbor* neighbor)
{
    return InstallThumbnailIcon(name, neighbor ? neighbor->GetSelector() : nullptr);
}

bool UIObjectBase::InstallNPCIcon(const char* name, int id)
{
    const Neighborhood* town = GetNeighborhood();
    // A missing town or an unknown id also ends at the blank picture, so true does not prove that
    // the neighbour was found.
    return InstallNPCIcon(name, town ? town->FindNeighborByID(id) : nullptr);
}

bool UIObjectBase::Install3DObject(const char* name, CUnlockDisplay* display)
{
    if (!mInitialised || !name)
    {
        // Ownership passed to this call, so a refusal before m3D gets the display has to delete
        // it.
        delete display;
        return false;
    }
    return m3D->InstallEntry(name, display, mName);
}

unsigned int UIObjectBase::get_blank_shader_id()
{
    // Computed on the first call and kept for later ones.
    static const unsigned int id = EResourceManager::CalcId(UI2D::kDefaultPictureName);
    return id;
}

unsigned int UIObjectBase::get_placeholder_shader_id()
{
    static const unsigned int id = EResourceManager::CalcId("UI_PLACEHOLDER");
    return id;
}

bool UIObjectBase::InstallAudio(const char* name, unsigned int soundId)
{
    return mInitialised && name && mAudio && mAudio->InstallEntry(name, soundId, mName);
}

bool UIObjectBase::InstallDefaultSFX()
{
    bool all = true;
    // InstallAudio stands before the && so that it runs for each entry even after a failure. If
    // DEF_Close fails, the six sounds after it are still tried and the answer is false.
    for (const DefaultSound& sound : kDefaultSounds)
        all = InstallAudio(sound.name, EResourceManager::CalcId(sound.sound)) && all;
    return all;
}

void UIObjectBase::PlayRandomMusic(const unsigned int* ids, unsigned int count)
{
    if (!ids || count == 0)
        return;
    unsigned int index = 0;
    if (count > 1)
    {
        const OSTime ticks = OSGetTime();
        const double fraction = static_cast<double>(ticks % OS_TIMER_CLOCK) / static_cast<double>(OS_TIMER_CLOCK);
        // The seed is the position within the current OS_TIMER_CLOCK period, scaled to 0 to 255;
        // halfway through gives 128. This reseeds rand for the whole process.
        std::srand(static_cast<unsigned int>(fraction * 256.0));
        index = static_cast<unsigned int>(std::rand()) % count;
    }
    // Checked before anything is paused, so an id of 0 leaves the game's music and effects
    // running.
    if (ids[index] == 0)
        return;
    if (Audio::cSoundPlayer* player = GameSoundPlayer())
    {
        player->PauseMusic();
        player->PauseSFX();
    }
    if (mAudio)
        mAudio->PlayLoopSound(ids[index]);
}

// Nothing records whether PlayRandomMusic paused the player, so the resume calls are made in any
// case.
void UIObjectBase::StopRandomMusic()
{
    if (Audio::cSoundPlayer* player = GameSoundPlayer())
    {
        player->ResumeMusic();
        player->ResumeSFX();
    }
    if (mAudio)
        mAudio->StopLoopSound();
}
