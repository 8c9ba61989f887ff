/*
 * Backs two person pickers, a phone list and a household switcher, each driven by a Flash movie.
 * Each constructor collects its people and registers the names the movie may use; the movie then
 * pulls text and numbers through GetVariable and GetLocalizable and sends its events through
 * SetVariable. Nothing is drawn until the movie sends its ready event, which runs FirstUpdate.
 * Game state is reached mostly through the replaceable TavPickerServices, though relationship bars
 * and icons come straight from RelationshipUtil. The phone ends by storing an id and a return code
 * with the arbiter, while the switcher changes the selected person and waits for its movie's
 * closing animation.
 */
#include "ui/screens/live/ingame/TavPickers.h"

#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/hud/LiveModeTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/live/town/TownViewTable.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <cstring>

namespace UI
{

namespace
{

TavPickerServices sPickerGameServices;
// Never null: SetTavPickerServices puts the built-in object back when it is handed null, so
// GetTavPickerServices can dereference it unchecked.
TavPickerServices* sPickerServices = &sPickerGameServices;

// The lengths below are the character counts of the prefixes without the terminating zero. Each
// serves both as the strncmp length and as the offset where the index starts, so a renamed prefix
// needs its length changed too.
constexpr const char* kPhonePrefix = "phone_";
constexpr std::size_t kPhonePrefixLength = 6;
constexpr std::size_t kProgressPrefix = 16; // "PHO_progressBar_"
constexpr std::size_t kItemNamePrefix = 13; // "PHO_itemName_"
constexpr std::size_t kMoodPrefix = 14;     // "SSW_moodValue_"
constexpr std::size_t kTavNamePrefix = 12;  // "SSW_tavName_"

char* NewNumber(const char* format, double value)
{
    char text[32];
    Snprintf(text, sizeof text, format, value);
    return NewMovieAnswer(text);
}

char* NewCount(int value)
{
    char text[16];
    Snprintf(text, sizeof text, "%d", value);
    return NewMovieAnswer(text);
}

// Null for a null record, for a record with no object in the world at present, and for an object
// that is not a person. Callers take all three as "no live person".
cXPerson* LivePerson(const Neighbor* record)
{
    cXObject* object = record ? record->GetPerson() : nullptr;
    return object ? object->AsPerson() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// The game's side

TavPickerServices::~TavPickerServices() = default;

Neighbor* TavPickerServices::GetSelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

// On success the old contents of out are replaced; on failure out is left as it was.
bool TavPickerServices::GetNeighbors(std::vector<Neighbor*>& out)
{
    const Neighborhood* town = GetNeighborhood();
    if (!town)
        return false;
    out.assign(town->NeighborsBegin(), town->NeighborsEnd());
    return true;
}

// Appends to out without clearing it, unlike GetNeighbors, so the caller passes an empty vector.
// Members are matched by guid, and one the town has no record for is skipped, so a position in out
// can be lower than the position in the family. The result is true even if no member was found.
bool TavPickerServices::GetSelectedHousehold(std::vector<Neighbor*>& out)
{
    const Neighbor* record = GetSelectedRecord();
    const Neighborhood* town = GetNeighborhood();
    Family* family = record ? record->GetFamily() : nullptr;
    if (!town || !family)
        return false;
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        Neighbor* other = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        if (other)
            out.push_back(other);
    }
    return true;
}

// A missing record or selector gives an empty string, so the movie shows a blank name.
std::u16string TavPickerServices::GetFullName(const Neighbor* record)
{
    return record && record->GetSelector() ? record->GetSelector()->GetUserFullName() : std::u16string();
}

std::u16string TavPickerServices::GetUIString(const char* key)
{
    return FromGameText(_globals.GetNewUIString(key, true).c_str());
}

float TavPickerServices::GetMoodFlashValue(const Neighbor* record)
{
    return UISimulatorSupport::GetMoodFlashValue(record);
}

// Writes icon only when it returns true, so a caller must test the result before reading icon.
// True with 0 and false are different answers: RefreshCurrentActionIcon shows the member's
// portrait for the first and a placeholder for the second.
bool TavPickerServices::GetActionIcon(const Neighbor* record, unsigned int& icon)
{
    cXPerson* person = LivePerson(record);
    if (!person)
        return false;
    ERShader* shader = nullptr;
    icon = GetShaderForActionQueue(person->GetCurrentAction(), &shader);
    return true;
}

unsigned int TavPickerServices::GetPlaceIcon(const Neighbor* record)
{
    cXPerson* person = LivePerson(record);
    if (!person)
        return 0;
    SpawnerManager& spawner = GetSpawnerManager();
    // A person who is not spawned is not asked for a current lot; the spawner keeps the lot for
    // such a person, looked up by object id.
    const AbstractLot* lot = spawner.IsTavSpawned(person)
                                 ? person->GetCurrentLot()
                                 : spawner.GetLimboTavLot(static_cast<unsigned int>(person->GetID()));
    return lot ? TownViewTable::GetSingleton().GetLotShader(lot->GetLogicalLotID()) : 0;
}

void TavPickerServices::SetReturnCode(int code)
{
    InGameArbiter::GetServices().SetOverrideDialogReturnCode(code);
}

// Without an arbiter there is no result record to write to, and the id is dropped.
void TavPickerServices::SetPickedId(short id)
{
    if (InGameArbiter* arbiter = InGameArbiter::Existing())
        arbiter->GetResult().valueA = id;
}

void TavPickerServices::SwitchPerson(Neighbor* record)
{
    _globals.SwitchPerson(LivePerson(record));
}

void TavPickerServices::SetTutorialPlayed(int tutorial)
{
    InGameArbiter::GetServices().SetTutorialPlayed(tutorial);
}

void TavPickerServices::MoveHud(bool in)
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    // The display is held under a more general type, so the cast picks out the live-mode HUD. No
    // arbiter, no display or a display of another type all end as null, and nothing moves.
    if (auto* hud = arbiter ? dynamic_cast<LiveModeTarget*>(arbiter->GetLiveModeDisplay().get()) : nullptr)
        hud->MoveHud(in);
}

// Only the pointer is stored, so the caller keeps the object alive until another one, or null, is
// set.
void SetTavPickerServices(TavPickerServices* services)
{
    sPickerServices = services ? services : &sPickerGameServices;
}

TavPickerServices& GetTavPickerServices()
{
    return *sPickerServices;
}

// ---------------------------------------------------------------------------
// The common base

BaseTavPicker::BaseTavPicker(eTavFilter filter, int value, int skill, bool includeSelf)
    : mFilter(filter >= kFilterCount || filter < 0 ? kTavFilterEveryone : filter), mValue(value),
      mSkill(skill == kNoSkill ? 0 : skill), mIncludeSelf(includeSelf)
{
}

// Takes a snapshot: later changes in the town or in relationships do not alter the list. Contacts
// keep the town's order. Without a selected person or a town the list stays empty, even when
// mIncludeSelf is set. The constructor has already turned a filter outside 0-15 into
// kTavFilterEveryone and a skill of kNoSkill into 0.
void BaseTavPicker::InitContactList()
{
    mContacts.clear();
    TavPickerServices& game = GetTavPickerServices();
    Neighbor* self = game.GetSelectedRecord();
    std::vector<Neighbor*> town;
    if (!self || !game.GetNeighbors(town))
        return;
    RelationshipUtil& relations = RelationshipUtil::GetSingleton();
    for (Neighbor* neighbour : town)
        if (neighbour && neighbour != self && relations.IsTavMatch(neighbour, mFilter, mValue, mSkill))
            mContacts.push_back(neighbour);
    // The selected person was left out of the loop above, so they are added without passing the
    // filter and come last.
    if (mIncludeSelf && std::find(mContacts.begin(), mContacts.end(), self) == mContacts.end())
        mContacts.push_back(self);
}

// Goes through two indexes: slot picks an entry of the page buffer, and that entry is the index
// into mContacts. If slot 3 holds index 12 and there are 12 contacts, the valid indexes end at 11
// and the slot counts as empty. The slot is checked first because GetIndexInBuffer is meant for
// slots inside the buffer.
Neighbor* BaseTavPicker::GetContactInList(unsigned int slot) const
{
    if (slot >= GetMultiPageData().buffer.size())
        return nullptr;
    const unsigned int index = GetIndexInBuffer(slot);
    return index < mContacts.size() ? mContacts[index] : nullptr;
}

// ---------------------------------------------------------------------------
// The phone

PhoneTarget::PhoneTarget(eTavFilter filter, int value, int skill, bool includeSelf)
    : BaseTavPicker(filter, value, skill, includeSelf)
{
    BindCallbacks();
    SetName("PhoneTarget");
    UIObjectBaseInit();
    InitMultiPage(kItemsPerPage);
    // Filled before the screen loads below, so the contacts are in place when the movie starts
    // asking for them.
    InitContactList();
    // The names registered here and in the loops below are the ones GetVariable, SetVariable and
    // GetLocalizable compare against; a new name has to be added in both places.
    for (const char* name : {"PHO_exists", "PHO_totalNumber", "PHO_currentPage", "PHO_phone_selected"})
        InstallGetVariableCommand(name);
    // Bars and names are numbered by buffer slot, not by contact, so the same few names serve
    // every page.
    for (int slot = 0; slot < mBars.GetCount(); ++slot)
        InstallGetVariableCommand(mBars.GetString(slot));
    for (const char* name : {"qlm7_phone_ready", "PHO_Highlight", "PHO_Choice", "PHO_ScrollNext", "PHO_ScrollPrev",
                             "PHO_mouseOver", "PHO_mouseOut"})
        InstallSetVariableCommand(name);
    for (int slot = 0; slot < mNames.GetCount(); ++slot)
        InstallGetLocalizableCommand(mNames.GetString(slot));
    for (const char* name : {"PHO_title", "PHO_action", "PHO_noContacts"})
        InstallGetLocalizableCommand(name);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    UITakeControl(kControlType);
}

PhoneTarget::~PhoneTarget()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

void PhoneTarget::Call(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

void PhoneTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // FirstUpdate calls functions inside the movie, so it waits for this event instead of running
    // in the constructor.
    if (varcmp(name, "qlm7_phone_ready"))
    {
        SetFlashReady(kScreen);
        FirstUpdate();
    }
    else if (varcmp(name, "PHO_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "PHO_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "PHO_ScrollNext"))
        OnNextPage();
    else if (varcmp(name, "PHO_ScrollPrev"))
        OnPrevPage();
    else if (varcmp(name, "PHO_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "PHO_mouseOut"))
        OnMouseOut();
}

// An unknown or null name gets an empty string, not null as in GetLocalizable.
char* PhoneTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "PHO_exists"))
        return NewMovieAnswer("loaded");
    // Counts the contacts of all pages, not just those on the current one.
    if (varcmp(name, "PHO_totalNumber"))
        return NewCount(static_cast<int>(mContacts.size()));
    if (varcmp(name, "PHO_currentPage"))
        return NewCount(static_cast<int>(GetMultiPageData().page));
    if (varcmp(name, "PHO_phone_selected"))
        return NewCount(static_cast<int>(GetMultiPageData().focus));
    // The text after the prefix is the buffer slot: "PHO_progressBar_3" asks for slot 3. A
    // progress of 0.456 is answered as "0.46", and an empty slot as "0.00".
    if (std::strncmp(name, "PHO_progressBar_", kProgressPrefix) == 0)
    {
        const Neighbor* contact = GetContactInList(GetVariableIndexAt(name, kProgressPrefix));
        const float progress = contact ? RelationshipUtil::GetSingleton().GetRelationshipProgress(contact) : 0.0f;
        return NewNumber("%.2f", progress);
    }
    return NewMovieAnswer("");
}

unsigned short* PhoneTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    TavPickerServices& game = GetTavPickerServices();
    if (std::strncmp(name, "PHO_itemName_", kItemNamePrefix) == 0)
    {
        const Neighbor* contact = GetContactInList(GetVariableIndexAt(name, kItemNamePrefix));
        // An empty slot still gets an answer, an empty text; null is kept for names this screen
        // does not know.
        return NewLocalizedAnswer(contact ? game.GetFullName(contact) : std::u16string());
    }
    if (varcmp(name, "PHO_title"))
        return NewLocalizedAnswer(game.GetUIString("PHO_Phone"));
    if (varcmp(name, "PHO_action"))
        return NewLocalizedAnswer(game.GetUIString("PHO_InviteOver"));
    if (varcmp(name, "PHO_noContacts"))
        return NewLocalizedAnswer(game.GetUIString("PHO_no_contacts"));
    return nullptr;
}

// Sorts the movie's value into three kinds. "-1" is a code: level 2, index -1. "phone_3" is a list
// slot: level 1, index 3. Anything else, including a plain "3", resets both to 0. A negative
// number after the prefix would still give level 1, which is why the handlers also test that the
// index is not below 0.
void PhoneTarget::UpdateFromFlash(const char* value)
{
    int number = 0;
    if (ParseMovieNumber(value, 0, number) && number < 0)
    {
        mCurrentLevel = 2;
        mCurrentIndex = number;
    }
    else if (value && std::strncmp(value, kPhonePrefix, kPhonePrefixLength) == 0 &&
             ParseMovieNumber(value, kPhonePrefixLength, number))
    {
        mCurrentLevel = 1;
        mCurrentIndex = number;
    }
    else
    {
        mCurrentLevel = 0;
        mCurrentIndex = 0;
    }
}

// Only a list slot moves the focus; a code or an unreadable value leaves it where it was.
void PhoneTarget::OnHighlight(const char* value)
{
    UpdateFromFlash(value);
    if (mCurrentLevel == 1 && mCurrentIndex >= 0)
        SetCurrentFocusInPage(static_cast<unsigned int>(mCurrentIndex));
}

void PhoneTarget::OnButtonSelect(const char* value)
{
    // Nothing here parses value itself: the branches below act on mCurrentLevel and mCurrentIndex
    // as they stand after this base call.
    MouseEventBase::OnButtonSelect(value);
    if (mCurrentLevel == 2)
    {
        // The negative code itself is stored as the picked id, together with return code 0. For
        // "-1" the result is id -1 and code 0, whereas a chosen contact gives that contact's id
        // and code 1.
        GetTavPickerServices().SetPickedId(static_cast<short>(mCurrentIndex));
        ExitPhoneTarget(false);
    }
    else if (mCurrentLevel == 1 && mCurrentIndex >= 0)
        OnButtonSelectTav(static_cast<unsigned int>(mCurrentIndex));
}

// A press on an empty slot does nothing, and the screen stays open.
void PhoneTarget::OnButtonSelectTav(unsigned int slot)
{
    const Neighbor* contact = GetContactInList(slot);
    if (!contact)
        return;
    // Stored before the exit, because ExitPhoneTarget sets the return code that the waiting tree
    // reads as its answer.
    GetTavPickerServices().SetPickedId(contact->GetID());
    ExitPhoneTarget(true);
}

void PhoneTarget::ExitPhoneTarget(bool picked)
{
    // Once an exit is under way, a further press leaves the first return code in place.
    if (ToExit())
        return;
    GetTavPickerServices().SetReturnCode(picked ? 1 : 0);
    RequestExit();
}

void PhoneTarget::RefreshIcons()
{
    RelationshipUtil& relations = RelationshipUtil::GetSingleton();
    for (unsigned int position = 0; position < kItemsPerPage; ++position)
    {
        // The position on the page is translated to a buffer slot, and the icon names use that
        // slot, so they match the numbering of the names and bars. Slots without a contact are not
        // skipped; they are passed on as null.
        const unsigned int slot = GetPageBufferId(position);
        const Neighbor* contact = GetContactInList(slot);
        InstallNPCIcon(mLeftIcons.GetString(static_cast<int>(slot)), contact);
        Install2DObject(mRightIcons.GetString(static_cast<int>(slot)), relations.GetRelationshipShader(contact), 0);
    }
}

void PhoneTarget::FirstUpdate()
{
    // The page comes first because RefreshIcons finds its contacts through the page buffer. The
    // movie is called last, when the icons for that page are installed.
    GotoPage(0);
    RefreshIcons();
    Call("Engine_updatePhoneList_Flash");
}

// Like FirstUpdate but without choosing a page, and it calls a different movie function. Icons
// again go in before the movie is told.
void PhoneTarget::RefreshPage()
{
    RefreshIcons();
    Call("Engine_updatePhoneListProperties_Flash");
}

// ---------------------------------------------------------------------------
// The switcher

TavSwitcherTarget::TavSwitcherTarget()
{
    BindCallbacks();
    SetName("TavSwitcherTarget");
    UIObjectBaseInit();
    // Must precede any use of mMembers or mSelected, which the answers to the movie are built
    // from.
    InitFamilyVector();
    for (const char* name : {"SSW_exists", "SSW_num_of_tavs", "SSW_tavSelected"})
        InstallGetVariableCommand(name);
    for (int i = 0; i < mMoods.GetCount(); ++i)
        InstallGetVariableCommand(mMoods.GetString(i));
    for (int i = 0; i < mNames.GetCount(); ++i)
        InstallGetLocalizableCommand(mNames.GetString(i));
    for (const char* name : {"qlm7_tav_switcher_ready", "SSW_Choice", "SSW_Highlight", "SSW_mouseOver", "SSW_mouseOut",
                             "SSW_outroFinished"})
        InstallSetVariableCommand(name);
    UITakeControl(kControlType);
    // Starts the HUD sliding out and leaves the screen unloaded. The movie is loaded by
    // LoadScreen, which NotifyHudOutroFinished calls once the HUD is gone.
    GetTavPickerServices().MoveHud(false);
}

TavSwitcherTarget::~TavSwitcherTarget()
{
    mMembers.clear();
    // Standing in the destructor, this brings the HUD back however the switcher came to an end.
    GetTavPickerServices().MoveHud(true);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

void TavSwitcherTarget::LoadScreen()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

// Babies are left out, so mSelected is an index into mMembers and not into the household. For a
// household of a baby, an adult and the selected person, mMembers holds two entries and mSelected
// is 1. If the selected person is not among the entries kept, mSelected stays 0.
void TavSwitcherTarget::InitFamilyVector()
{
    TavPickerServices& game = GetTavPickerServices();
    const Neighbor* self = game.GetSelectedRecord();
    std::vector<Neighbor*> household;
    if (!self || !game.GetSelectedHousehold(household))
        return;
    for (Neighbor* member : household)
    {
        if (!member || member->IsBaby())
            continue;
        mMembers.push_back(member);
        if (member == self)
            mSelected = static_cast<unsigned int>(mMembers.size() - 1);
    }
}

// Accepts any index and gives null past the end. With an empty list even mSelected's default of 0
// yields null, and the icon methods then show placeholders.
Neighbor* TavSwitcherTarget::GetNeighborInFamilyList(unsigned int index) const
{
    return index < mMembers.size() ? mMembers[index] : nullptr;
}

cXObject* TavSwitcherTarget::GetPersonInFamilyList(unsigned int index) const
{
    const Neighbor* member = GetNeighborInFamilyList(index);
    return member ? member->GetPerson() : nullptr;
}

void TavSwitcherTarget::Call(const char* function)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, 0, nullptr);
}

void TavSwitcherTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_tav_switcher_ready"))
    {
        SetFlashReady(kScreen);
        FirstUpdate();
    }
    else if (varcmp(name, "SSW_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "SSW_Highlight"))
        OnHighlight(value);
    else if (varcmp(name, "SSW_mouseOver"))
        OnMouseOver(value);
    else if (varcmp(name, "SSW_mouseOut"))
        OnMouseOut();
    else if (varcmp(name, "SSW_outroFinished"))
        RequestExit();
}

char* TavSwitcherTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "SSW_exists"))
        return NewMovieAnswer("loaded");
    if (varcmp(name, "SSW_num_of_tavs"))
        return NewCount(static_cast<int>(mMembers.size()));
    if (varcmp(name, "SSW_tavSelected"))
        return NewCount(static_cast<int>(mSelected));
    // The number after the prefix is an index into mMembers. The value is sent with six decimals,
    // so 0.5 goes out as "0.500000", and an index past the list gives zero.
    if (std::strncmp(name, "SSW_moodValue_", kMoodPrefix) == 0)
    {
        const Neighbor* member = GetNeighborInFamilyList(GetVariableIndexAt(name, kMoodPrefix));
        return NewNumber("%f", member ? GetTavPickerServices().GetMoodFlashValue(member) : 0.0f);
    }
    return NewMovieAnswer("");
}

unsigned short* TavSwitcherTarget::GetLocalizable(const char* name)
{
    if (!name || std::strncmp(name, "SSW_tavName_", kTavNamePrefix) != 0)
        return nullptr;
    const Neighbor* member = GetNeighborInFamilyList(GetVariableIndexAt(name, kTavNamePrefix));
    return NewLocalizedAnswer(member ? GetTavPickerServices().GetFullName(member) : std::u16string());
}

// Unlike the phone's version, this keeps the previous index when the value is unreadable or past
// the list. With three members, "2" sets 2, "3" changes nothing, and "-1" is stored as a value
// that stands for no member.
void TavSwitcherTarget::UpdateFromFlash(const char* value)
{
    int number = 0;
    if (!ParseMovieNumber(value, 0, number))
        return;
    if (number < 0 || static_cast<unsigned int>(number) < mMembers.size())
        mCurrentIndex = number;
}

// The highlighted member becomes mSelected, so the task and place pictures return to this member
// after a hover ends.
void TavSwitcherTarget::OnHighlight(const char* value)
{
    UpdateFromFlash(value);
    if (mCurrentIndex < 0)
        return;
    mSelected = static_cast<unsigned int>(mCurrentIndex);
    RefreshTaskAndPlace(mSelected);
}

void TavSwitcherTarget::OnButtonSelect(const char* value)
{
    MouseEventBase::OnButtonSelect(value);
    // A negative index means no member was chosen: the switch is skipped, but the closing
    // animation below still plays.
    if (mCurrentIndex >= 0)
        SwitchTheTav(static_cast<unsigned int>(mCurrentIndex));
    // The screen does not close here. The movie plays its outro and then sends SSW_outroFinished,
    // which SetVariable answers with RequestExit.
    Call("Engine_outro_ssw_Flash");
}

// Previews the task and place of the member under the pointer without touching mSelected, so
// OnMouseOut can go back to the highlighted one.
void TavSwitcherTarget::OnMouseOver(const char* value)
{
    mMouseOver = 1;
    UpdateFromFlash(value);
    if (mCurrentIndex >= 0)
        RefreshTaskAndPlace(static_cast<unsigned int>(mCurrentIndex));
}

void TavSwitcherTarget::OnMouseOut()
{
    mMouseOver = 0;
    RefreshTaskAndPlace(mSelected);
}

void TavSwitcherTarget::FirstUpdate()
{
    // Goes over all the portrait places, not just the members present; places past the end of the
    // list are passed a null member.
    for (unsigned int i = 0; i < static_cast<unsigned int>(kMaxMembers); ++i)
        InstallNPCIcon(mPortraits.GetString(static_cast<int>(i)), GetNeighborInFamilyList(i));
    RefreshTaskAndPlace(mSelected);
    Call("Engine_init_Flash");
}

void TavSwitcherTarget::RefreshTaskAndPlace(unsigned int index)
{
    RefreshCurrentActionIcon(index);
    RefreshCurrentLocationIcon(index);
}

void TavSwitcherTarget::RefreshCurrentActionIcon(unsigned int index)
{
    const Neighbor* member = GetNeighborInFamilyList(index);
    unsigned int icon = 0;
    // The order of the tests matters, since icon has a meaning only after GetActionIcon has
    // returned true. No member or no live person gives the placeholder, an interaction without a
    // picture gives the member's own portrait, and otherwise the interaction's picture is used.
    if (!member || !GetTavPickerServices().GetActionIcon(member, icon))
        Install2DObject("SSW_currentTask", get_placeholder_shader_id(), 0);
    else if (icon == 0)
        InstallNPCIcon("SSW_currentTask", member);
    else
        Install2DObject("SSW_currentTask", icon, 0);
}

void TavSwitcherTarget::RefreshCurrentLocationIcon(unsigned int index)
{
    const Neighbor* member = GetNeighborInFamilyList(index);
    // A result of 0 covers no member, no live person, no lot and a lot without a picture alike,
    // and all of them show the placeholder.
    const unsigned int icon = member ? GetTavPickerServices().GetPlaceIcon(member) : 0;
    Install2DObject("SSW_currentPlace", icon != 0 ? icon : get_placeholder_shader_id(), 0);
}

void TavSwitcherTarget::SwitchTheTav(unsigned int index)
{
    TavPickerServices& game = GetTavPickerServices();
    // A switch the game refuses (the same person, the camera still moving)
    // still counts as the tutorial seen.
    game.SwitchPerson(GetNeighborInFamilyList(index));
    game.SetTutorialPlayed(kSwitcherTutorial);
}

// ---------------------------------------------------------------------------
// Installation

void InstallTavPickers()
{
    InGameArbiter::Factories& make = InGameArbiter::GetFactories();
    // The filter arrives as a plain int, and the cast does not check it. The BaseTavPicker
    // constructor does: -1 or 16, for example, becomes kTavFilterEveryone.
    make.tavPicker = [](int filter, int value, int skill, bool includeSelf) {
        return std::make_shared<PhoneTarget>(static_cast<eTavFilter>(filter), value, skill, includeSelf);
    };
    make.tavSwitcher = [] { return std::make_shared<TavSwitcherTarget>(); };
}

// Does nothing unless the arbiter currently holds a switcher, so the HUD may report every
// slide-out, whatever caused it.
void NotifyHudOutroFinished()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    if (auto* switcher = arbiter ? dynamic_cast<TavSwitcherTarget*>(arbiter->GetTavSwitcher().get()) : nullptr)
        switcher->LoadScreen();
}

} // namespace UI
