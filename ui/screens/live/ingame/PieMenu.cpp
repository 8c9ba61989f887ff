/*
 * Keeps the pie menu as a tree of entries and plays it through a Flash movie that shows one level
 * at a time. A builder fills the tree with AddMenu, AddMenuItem and CompleteMenu, then calls
 * ShowMenu, which installs the slot commands and draws the level. The movie reads slots through
 * GetVariable and GetLocalizable and reports the player's moves through SetVariable, which leads
 * to a choice, a deeper level or a cancel. Slot numbers from the movie become entry indices by
 * adding the page offset. Questions to the rest of the game go through a replaceable services
 * object, and the pointers reach the menu through the link installed at the end.
 */
#include "ui/screens/live/ingame/PieMenu.h"

#include "engine/formats/graphics/ERShader.h"
#include "foundation/text/Printf.h"
#include "game/GamePointer.h"
#include "game/globals/EGlobal.h"
#include "interactors/build/GrabManipulator.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/DirectInteractor.h"
#include "platform/os/OS.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/InteractorType.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/UpperLeftTarget.h"
#include "ui/screens/system/dialogs/G2DTarget.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/hud/HUDTarget.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace UI
{

namespace
{

PieMenu::Services sPieGameServices;
// This is never null, because SetServices puts the game's own answers back when handed null; the
// menu's methods therefore use it untested. A replacement is not owned here and must outlive its
// use.
PieMenu::Services* sPieServices = &sPieGameServices;

// Installing and uninstalling both walk these lists, so a prefix added here is covered on both
// sides. The icon names stand apart because RefreshMenu installs them slot by slot.
constexpr const char* kSlotVariables[] = {"PM1_subMenu_", "PM1_isEnable_", "PM1_isNew_", "PM1_hasIcon_"};
constexpr const char* kSlotTexts[] = {"PM1_btnLabel_", "PM1_titleLabel_"};
constexpr const char* kIconName = "PM1_pieMenuIcon_";
constexpr const char* kMaxCharName = "PM1_maxChar";
// The clip names the movie highlights carry their slot from here on.
constexpr std::size_t kHighlightDigitAt = 8;
// Room for the longest whole number an int holds, and some.
constexpr std::size_t kMovieNumberLimit = 31;
constexpr int kScratchUnits = 8192 / 2;

// The command tables keep the names they are given, not copies: the slot
// names live as long as the program.
const char* SlotName(const char* prefix, unsigned int slot)
{
    // Map nodes do not move when other prefixes are added, and a filled row is not changed again,
    // so the returned pointers stay valid. The slot must be below kSlots, as it is not checked.
    static std::map<std::string, std::array<std::string, PieMenu::kSlots>> names;
    std::array<std::string, PieMenu::kSlots>& row = names[prefix];
    // An empty first name means the row has not been built yet. One character is added for the
    // slot, so prefix PM1_subMenu_ and slot 2 give PM1_subMenu_2; this scheme holds for ten slots
    // at most.
    if (row[0].empty())
        for (unsigned int i = 0; i < PieMenu::kSlots; ++i)
            row[i] = std::string(prefix) + static_cast<char>('0' + i);
    return row[slot].c_str();
}

// The slot digit after a known prefix; -1 when the name is not one of them.
int SlotOf(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0)
        return -1;
    const char digit = name[length];
    // Exactly one digit in range must end the name: PM1_subMenu_3 gives 3, while PM1_subMenu_12
    // gives -1 because a character follows. A name that stops at the prefix fails the first test,
    // before the character after it is read.
    if (digit < '0' || digit >= static_cast<char>('0' + PieMenu::kSlots) || name[length + 1] != 0)
        return -1;
    return digit - '0';
}

// True for the first half of a surrogate pair, the unit that must not be left alone at the end of
// a cut label.
bool IsHighSurrogate(unsigned short unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

// Reads a whole number that starts at position from and runs to the end of the text. The caller's
// variable is written only on success. With from at 8, a nine-character value ending in 3 gives 3.
bool ParseMovieNumber(const char* value, std::size_t from, int& out)
{
    if (!value)
        return false;
    // The scan stops one past the limit, which is enough to recognise a value that is too long
    // without reading it all.
    const std::size_t length = strnlen(value, kMovieNumberLimit + 1);
    if (length <= from || length > kMovieNumberLimit)
        return false;
    const char* digits = value + from;
    // strtol would skip leading spaces by itself; this test refuses them, so the number has to
    // begin right here.
    if (!(*digits == '-' || *digits == '+' || (*digits >= '0' && *digits <= '9')))
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise look like a failure.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    // Text such as 12x fails because the parse stops before its end. The int range is tested
    // separately, since long can be wider than int.
    if (end == digits || *end != 0 || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    out = static_cast<int>(number);
    return true;
}

// ---------------------------------------------------------------------------
// Entries

PieMenuItem::~PieMenuItem()
{
    // This frees the entries that follow in the chain as well as the children, so an entry must be
    // unlinked before it is deleted on its own.
    ClearMenu();
}

PieMenuItem::PieMenuItem() = default;

// The entry keeps its own copy of the interaction and a reference on the shader, but only a plain
// pointer to the object. That is why NotifyRemoveObj has to close the menu when an object goes.
void PieMenuItem::Setup(cXObject* object, const Interaction* interaction, const BString2& label, unsigned int icon,
                        ERShader* shader, bool disabled)
{
    mObject = object;
    if (interaction)
        mInteraction = std::make_unique<Interaction>(*interaction);
    mLabel = label;
    const std::uint32_t length = label.length();
    // A UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units; the extra byte is for the terminator.
    std::string utf8(3 * static_cast<std::size_t>(length) + 1, '\0');
    const int written = UCS2ToUTF8(label.c_str(), static_cast<int>(length), utf8.data(), static_cast<int>(utf8.size()));
    // A negative result from the conversion becomes an empty label instead of an enormous size.
    utf8.resize(static_cast<std::size_t>(std::max(written, 0)));
    mUTF8Label = std::move(utf8);
    const std::uint32_t slash = label.find(static_cast<unsigned short>('/'));
    // The shown label is what follows the first slash, while the UTF-8 label above keeps the full
    // text: Play/Chess is shown as Chess. A label that ends in its first slash stays whole, so it
    // does not become empty.
    if (slash != BString2::npos && slash + 1 < length)
        mLabel = label.substr(slash + 1);
    mIcon = icon;
    SetShader(shader);
    mDisabled = disabled;
}

void PieMenuItem::SetShader(ERShader* shader)
{
    // The new reference is taken before the old one is dropped, so setting the shader already held
    // cannot release it in between. Null just drops the old one.
    if (shader)
        shader->AddRef();
    if (mShader)
        mShader->DelRef();
    mShader = shader;
}

void PieMenuItem::AddItem(PieMenuItem* item)
{
    if (!item)
        return;
    // The new entry goes directly after this one, ahead of those that followed, whereas AddSubItem
    // appends at the end.
    item->mNext = mNext;
    mNext = item;
}

void PieMenuItem::AddSubItem(PieMenuItem* item)
{
    if (!item)
        return;
    // The walk follows the links themselves, so an empty level and a filled one end at the same
    // assignment. Entries keep the order in which they were added, and the parent owns them from
    // here on.
    PieMenuItem** at = &mFirstChild;
    while (*at)
        at = &(*at)->mNext;
    *at = item;
}

// Counting starts at this entry, so 0 returns the entry itself. A negative number or one past the
// end of the chain returns null.
PieMenuItem* PieMenuItem::GetNthItem(int n)
{
    if (n < 0)
        return nullptr;
    PieMenuItem* at = this;
    for (int i = 0; at && i < n; ++i)
        at = at->mNext;
    return at;
}

int PieMenuItem::GetMenuItemCount() const
{
    int count = 0;
    for (const PieMenuItem* at = this; at; at = at->mNext)
        ++count;
    return count;
}

// Searches this entry, those after it and all levels below them. The recursion goes only as deep
// as the menus are nested, because siblings are walked in the loop.
bool PieMenuItem::IsObjectInMenu(const cXObject* object) const
{
    for (const PieMenuItem* at = this; at; at = at->mNext)
    {
        if (at->mObject == object)
            return true;
        if (at->mFirstChild && at->mFirstChild->IsObjectInMenu(object))
            return true;
    }
    return false;
}

void PieMenuItem::ClearMenu()
{
    // Long levels are freed in a loop: a recursive delete down the next
    // chain would nest once per entry.
    PieMenuItem* next = mNext;
    mNext = nullptr;
    while (next)
    {
        PieMenuItem* after = next->mNext;
        // With its link cut, the entry's destructor has no siblings left to free and the loop
        // keeps control of the chain.
        next->mNext = nullptr;
        delete next;
        next = after;
    }
    // The first child's destructor takes its own siblings and children with it, so one delete
    // frees the whole level below.
    delete mFirstChild;
    mFirstChild = nullptr;
    mUTF8Label.clear();
    SetShader(nullptr);
}

// ---------------------------------------------------------------------------
// The game's answers

PieMenu::Services::~Services() = default;

int PieMenu::Services::PlayerInteractorType()
{
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    return manager ? static_cast<int>(manager->GetPlayerInteractorType(0)) : InteractorModule::kDirectControl;
}

bool PieMenu::Services::IsUsingObjectActionMenu()
{
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    const auto* direct = manager ? dynamic_cast<const InteractorModule::DirectInteractor*>(
                                       manager->GetPlayerInteractor(0, InteractorModule::kDirectControl))
                                 : nullptr;
    // The cast gives null for a missing interactor or one of another type, and both count as not
    // using the object action menu.
    return direct && direct->IsUsingObjectActionMenu();
}

void PieMenu::Services::GrabObject(short id)
{
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    if (auto* grab = manager ? dynamic_cast<InteractorModule::GrabManipulator*>(
                                   manager->GetPlayerInteractor(0, InteractorModule::kGrabManipulator))
                             : nullptr)
        grab->TryGrabbingWorldObjectFromId(id);
}

bool PieMenu::Services::CanShowPieMenu()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter && arbiter->CanCreateTarget(InGameArbiter::eIGT_PieMenu);
}

bool PieMenu::Services::HasActionPanel()
{
    const InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter && arbiter->GetUpperLeft();
}

void PieMenu::Services::ShowRelation(bool show, Neighbor* other, bool delayed)
{
    // The local shared pointer keeps the panel alive for the length of the call.
    if (const InGameArbiter* arbiter = InGameArbiter::Existing())
        if (const std::shared_ptr<UpperLeftTarget> panel = arbiter->GetUpperLeft())
            panel->ShowRelation(show, other, delayed);
}

void PieMenu::Services::HideRelation(bool force)
{
    if (const InGameArbiter* arbiter = InGameArbiter::Existing())
        if (const std::shared_ptr<UpperLeftTarget> panel = arbiter->GetUpperLeft())
            panel->HideRelation(force);
}

Neighbor* PieMenu::Services::GetPersonRecord(cXObject* object)
{
    // Null and objects that are not persons give null, so callers can pass whatever object an
    // entry holds.
    return object && object->IsPersonObject() ? object->GetNeighbor() : nullptr;
}

bool PieMenu::Services::IsSelectedTavIdle()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person && person->IsIdle();
}

bool PieMenu::Services::IsAuthorMode()
{
    return _gd.IsAuthorMode();
}

bool PieMenu::Services::IsModalDialogOpen()
{
    const G2DTarget* dialog = _globals.GetGenericDialog();
    return dialog && dialog->IsG2DSpawned();
}

GameTime PieMenu::Services::Now()
{
    return GameTime::Now();
}

std::u16string PieMenu::Services::GetUIString(const char* key)
{
    // The text is held in a local because the loop reads through a pointer into it.
    const ELocString text = _globals.GetNewUIString(key, true);
    std::u16string out;
    for (const unsigned short* c = text.c_str(); *c; ++c)
        out.push_back(*c);
    return out;
}

// The result says whether a builder was there to take the choice, not whether the action was
// queued; that second answer goes to the pointer through NoteMenuChoice.
bool PieMenu::Services::ChooseAction(cXObject* object, Interaction* interaction)
{
    FlashPiMenu* builder = GameData::GetPlayerPiMenu();
    if (!builder)
        return false;
    const bool queued = builder->ChooseAction(object, interaction, true) != 0;
    // A null object is the menu ending without a choice.
    if (object && interaction)
        GamePointer::NoteMenuChoice(*interaction, queued);
    return true;
}

void PieMenu::Services::SwitchToExpandedMenu()
{
    if (FlashPiMenu* builder = GameData::GetPlayerPiMenu())
        builder->SwitchToExpandedMenu();
}

std::uint32_t PieMenu::Services::ClockSeed()
{
    return static_cast<std::uint32_t>(OSGetTime());
}

void PieMenu::SetServices(Services* services)
{
    sPieServices = services ? services : &sPieGameServices;
}

// ---------------------------------------------------------------------------
// The menu

PieMenu::PieMenu() : mRandom(sPieServices->ClockSeed())
{
    BindCallbacks();
    SetName("PieMenu");
    UIObjectBaseInit();
    InitMenuStack();
    // The reopening wait is measured from here too, so a new menu starts out as if it had just
    // been closed.
    mCloseTime = sPieServices->Now();
    // These commands are needed before a menu is open, so they last as long as the object. The
    // slot commands come and go with ShowMenu and CloseMenu. The screen is loaded last, when its
    // commands are already in place.
    InstallGetVariableCommand("PM1_exists");
    for (const char* name :
         {"qlm7_pie_menu_ready", "PM1_maxChar", "PM1_maxChar2", "PM1_maxChar3", "PM1_maxChar4", "PM1_Show"})
        InstallSetVariableCommand(name);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

PieMenu::~PieMenu()
{
    UIReleaseControl();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    // The slot commands exist only while the menu is active, so this flag decides whether there is
    // anything to remove.
    if (mFlags & kFlagActive)
        UnInstallLiveCommands();
    UIObjectBaseClean();
    mRoot.ClearMenu();
}

// This resets the bookkeeping but frees no entries. CloseMenu clears the root first and calls this
// directly after, because the deeper stack places would still point at freed entries.
void PieMenu::InitMenuStack()
{
    std::fill(std::begin(mStack), std::end(mStack), nullptr);
    std::fill(std::begin(mSavedSelection), std::end(mSavedSelection), 0u);
    mStack[0] = &mRoot;
    mDepth = 0;
    mTooDeep = 0;
    mVisibleCount = 0;
    mSelection = 0;
}

void PieMenu::InstallLiveCommands()
{
    for (unsigned int slot = 0; slot < kSlots; ++slot)
    {
        for (const char* prefix : kSlotVariables)
            InstallGetVariableCommand(SlotName(prefix, slot));
        for (const char* prefix : kSlotTexts)
            InstallGetLocalizableCommand(SlotName(prefix, slot));
    }
    for (const char* name : {"PM1_Choice", "PM1_Highlight", "PM1_mouseOver", "PM1_mouseOut"})
        InstallSetVariableCommand(name);
}

void PieMenu::UnInstallLiveCommands()
{
    for (unsigned int slot = 0; slot < kSlots; ++slot)
    {
        for (const char* prefix : kSlotVariables)
            UnInstallGetVariableCommand(SlotName(prefix, slot));
        for (const char* prefix : kSlotTexts)
            UnInstallGetLocalizableCommand(SlotName(prefix, slot));
        // RefreshMenu installs the icons for the slots it shows; here they are removed for all
        // slots, however many were filled.
        UnInstall2DObject(SlotName(kIconName, slot));
    }
    for (const char* name : {"PM1_Choice", "PM1_Highlight", "PM1_mouseOver", "PM1_mouseOut"})
        UnInstallSetVariableCommand(name);
}

void PieMenu::Call(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, count, arguments);
}

// The stack holds the parent of the open level, so this returns the level's first entry, and null
// when the level is empty.
PieMenuItem* PieMenu::GetCurrentMenu() const
{
    const PieMenuItem* level = mStack[mDepth];
    return level ? level->GetFirstChild() : nullptr;
}

int PieMenu::CurrentCount() const
{
    const PieMenuItem* first = GetCurrentMenu();
    return first ? first->GetMenuItemCount() : 0;
}

PieMenuItem* PieMenu::Entry(int i) const
{
    PieMenuItem* first = GetCurrentMenu();
    return first ? first->GetNthItem(i) : nullptr;
}

// Opens a submenu that receives what is added next, until the matching CompleteMenu.
void PieMenu::AddMenu(cXObject* object, const BString2& label, unsigned int icon, ERShader* shader, bool isNew)
{
    // Submenus beyond the deepest level are only counted, so that their CompleteMenu calls still
    // pair up. Two such nested calls make the count 2; the next two CompleteMenu calls bring it
    // back to 0, and only the third climbs a level.
    if (mTooDeep > 0 || mDepth >= kMaxDepth)
    {
        ++mTooDeep;
        return;
    }
    PieMenuItem* level = mStack[mDepth];
    PieMenuItem* entry = nullptr;
    // A submenu with the same label and object is opened again instead of doubled, so later items
    // join those already in it.
    for (PieMenuItem* at = level->GetFirstChild(); at && !entry; at = at->GetNext())
        if (at->IsNamed(label) && at->GetObject() == object)
            entry = at;
    if (!entry)
    {
        entry = new PieMenuItem();
        entry->Setup(object, nullptr, label, icon, shader, false);
        level->AddSubItem(entry);
    }
    entry->SetNew(isNew);
    mStack[++mDepth] = entry;
    UpdateFirstObject(object);
}

void PieMenu::AddMenuItem(cXObject* object, const Interaction& interaction, const BString2& label, unsigned int icon,
                          ERShader* shader, bool disabled, bool isNew)
{
    // Items that belong to a submenu that was too deep are dropped with it, instead of landing in
    // the level above.
    if (mTooDeep > 0)
        return;
    auto* entry = new PieMenuItem();
    entry->Setup(object, &interaction, label, icon, shader, disabled);
    entry->SetNew(isNew);
    mStack[mDepth]->AddSubItem(entry);
    UpdateFirstObject(object);
}

void PieMenu::UpdateFirstObject(cXObject* object)
{
    // The first object is remembered, and a later one that differs marks the menu as mixed. A
    // chair added twice leaves the mark off; a table after it sets it.
    if (!mFirstObject)
        mFirstObject = object;
    else if (mFirstObject != object)
        mFlags |= kFlagManyObjects;
}

// Climbs one level. The builder uses it to end a submenu and OnMenuCancel uses it to step back, so
// it must work both while filling and while showing. At the top level the depth stays 0.
void PieMenu::CompleteMenu()
{
    if (mTooDeep > 0)
    {
        --mTooDeep;
        return;
    }
    if (mDepth > 0)
    {
        --mDepth;
        mVisibleCount = std::min<unsigned int>(kSlots, static_cast<unsigned int>(CurrentCount()));
        // This is the choice OnMenuSelect stored when it went down from this level.
        mSelection = mSavedSelection[mDepth];
    }
    if ((mFlags & kFlagManyObjects) && mDepth == 0)
    {
        // At the top of a mixed menu no single object is the subject, so the highlight is dropped
        // and the relation panel hidden.
        mSelectedObject = nullptr;
        if (sPieServices->HasActionPanel())
            sPieServices->HideRelation(false);
    }
}

void PieMenu::Set2LineMoreEnable(bool on)
{
    if (on)
        mFlags |= kFlagMore;
    else
        mFlags &= ~kFlagMore;
}

// Returns 1 when the menu is active afterwards and 0 when it was refused. Force overrides only the
// availability test; an empty level or an interactor other than direct control is still refused.
int PieMenu::ShowMenu(bool force)
{
    if (!GetCurrentMenu() || (!IsMenuAvailable() && !force))
        return 0;
    if (sPieServices->PlayerInteractorType() != InteractorModule::kDirectControl)
        return 0;
    mVisibleCount = std::min<unsigned int>(kSlots, static_cast<unsigned int>(CurrentCount()));
    mSelection = 0;
    // The more slot takes one place after the entries: three entries give four places, with more
    // at index 3. When the entries already fill the slots, it covers the last one instead.
    if (mFlags & kFlagMore)
        mVisibleCount = std::min(kSlots, mVisibleCount + 1);
    // This runs only on the change to active, so a repeated call does not install the slot
    // commands twice.
    if (!(mFlags & kFlagActive))
    {
        if (UIScreenManager* screens = UIScreenManager::Existing())
            screens->SetHandlesInput(kScreen, true);
        InstallLiveCommands();
    }
    // Without a refresh mark or force, an open menu only has its counts updated and is not
    // redrawn.
    if ((mFlags & kFlagRefresh) || force)
    {
        RefreshMenu();
        mFlags &= ~kFlagRefresh;
    }
    mFlags |= kFlagActive;
    return 1;
}

void PieMenu::RefreshMenu()
{
    if (mVisibleCount == 0)
        return;
    mPageOffset = 0;
    // The page is drawn at random when a level holds more entries than slots. With two entries too
    // many the modulus is 3, so the offset is 0, 1 or 2, and 2 ends exactly on the last entry.
    if (mVisibleCount > kSlots)
        mPageOffset = static_cast<unsigned int>(mRandom() % (mVisibleCount - (kSlots - 1)));
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->ResetLiveModeHUD();
    UITakeControl(kControlAllPaused);
    // The entries are counted afresh because mVisibleCount may include the more slot, which has no
    // entry of its own.
    const unsigned int shown = std::min<unsigned int>(kSlots, static_cast<unsigned int>(CurrentCount()));
    for (unsigned int slot = 0; slot < shown; ++slot)
    {
        const char* name = SlotName(kIconName, slot);
        const int index = static_cast<int>(slot + mPageOffset);
        // The more slot can lie on top of a real entry, whose icon must then not be shown.
        const PieMenuItem* entry = IsMoreOption(index) ? nullptr : Entry(index);
        // An icon number wins over a shader. A slot with neither gets the blank shader, so no icon
        // from an earlier level stays behind.
        if (entry && entry->GetIconId() != 0)
            Install2DObject(name, entry->GetIconId(), 0);
        else if (entry && entry->GetShader())
            Install2DObject(name, entry->GetShader(), 0);
        else
            Install2DObject(name, get_blank_shader_id(), 0);
    }
    // When more stands after the last entry the loop above did not reach it, so it gets its blank
    // icon here.
    if ((mFlags & kFlagMore) && shown < kSlots)
        Install2DObject(SlotName(kIconName, shown), get_blank_shader_id(), 0);
    char count[16];
    // The movie is told at most the number of slots, even when the level holds more. Ten digits
    // and a terminator fit the buffer.
    Snprintf(count, sizeof count, "%u", std::min(kSlots, mVisibleCount));
    const char* arguments[] = {count, "315", "220"};
    Call("Engine_ShowPieMenu_Flash", 3, arguments);
    mFlags |= kFlagVisible;
    ShowRelationUI();
    if (UIScreenLinks* links = GetUIScreenLinks())
        links->ScreenToTopIfShowing(kScreen);
}

void PieMenu::ShowRelationUI()
{
    const PieMenuItem* first = GetCurrentMenu();
    if (!first)
        return;
    // In a mixed menu the highlighted entry decides whose relation is shown, and that may be
    // nobody. Otherwise the entries share one object, so the first entry's will do.
    cXObject* subject = (mFlags & kFlagManyObjects) ? mSelectedObject : first->GetObject();
    Neighbor* person = sPieServices->GetPersonRecord(subject);
    if (person && sPieServices->HasActionPanel())
        sPieServices->ShowRelation(true, person, true);
}

bool PieMenu::IsMenuActive() const
{
    return GetCurrentMenu() && (mFlags & kFlagActive);
}

bool PieMenu::CanShowPieMenu() const
{
    return sPieServices->CanShowPieMenu();
}

// Tells whether the wait between closing and reopening is over. It is not const because it may
// move the close time. Author mode skips the wait.
bool PieMenu::IsMenuInvisibleLongEnough()
{
    if (sPieServices->IsAuthorMode())
        return !IsMenuVisible();
    const GameTime now = sPieServices->Now();
    // A negative difference means the clock now reads earlier than the close time. Closed at 100
    // seconds and asked at 40, the close time becomes 40 and the wait starts over, instead of also
    // lasting the 60 seconds in between.
    if (!IsMenuVisible() && mCloseTime.GetDeltaSeconds(now) < 0)
        mCloseTime = now;
    return !IsMenuVisible() && mCloseTime.GetDeltaSeconds(now) >= kReopenSeconds;
}

void PieMenu::NotifyRemoveObj(cXObject* object)
{
    // Entries hold plain pointers to their objects, so a single match at any depth closes the
    // whole menu.
    if (IsObjectInMenu(object))
        CloseMenu(false, false, true);
}

// With keep set, only the movie is hidden: the entries, the slot commands and the active flag
// remain. Without it the tree is freed and the menu must be filled again.
void PieMenu::CloseMenu(bool keep, bool showRelation, bool relationArgument)
{
    // After a full close there are no entries and no active flag, so a second call returns here.
    // OnMenuSelect relies on this when the choice itself has already closed the menu.
    if (!IsMenuActive())
        return;
    if (!keep)
    {
        // The builder hears that the menu ended without a choice.
        PieMenuItem* first = GetCurrentMenu();
        // This has to come before ClearMenu, because the interaction passed on belongs to an entry
        // that is freed there.
        if (first && !first->HasSubMenu() && sPieServices->PlayerInteractorType() != InteractorModule::kGrabManipulator)
            sPieServices->ChooseAction(nullptr, first->GetInteraction());
        mFlags &= ~(kFlagMore | kFlagManyObjects);
        mFirstObject = nullptr;
        mSelectedObject = nullptr;
        mPageOffset = 0;
        mRoot.ClearMenu();
        InitMenuStack();
    }
    Call("Engine_HidePieMenu_Flash");
    mFlags &= ~kFlagVisible;
    if (!keep)
    {
        if (UIScreenManager* screens = UIScreenManager::Existing())
            screens->SetHandlesInput(kScreen, false);
        UnInstallLiveCommands();
        mFlags &= ~kFlagActive;
    }
    // The panel goes back to its state without a subject only when the selected person is idle.
    if (showRelation && sPieServices->IsSelectedTavIdle() && sPieServices->HasActionPanel())
        sPieServices->ShowRelation(false, nullptr, relationArgument);
    UIReleaseControl();
}

// ---------------------------------------------------------------------------
// Slots

bool PieMenu::HasSubMenu(int i) const
{
    const PieMenuItem* entry = Entry(i);
    if (entry && entry->HasSubMenu())
        return true;
    // The more slot is reported to the movie as a submenu although it has no children.
    return IsMoreOption(i);
}

bool PieMenu::HasMenuIcon(int i) const
{
    if (i >= CurrentCount() || IsMoreOption(i))
        return false;
    const PieMenuItem* entry = Entry(i);
    return entry && (entry->GetIconId() != 0 || entry->GetShader());
}

bool PieMenu::IsItemEnable(int i) const
{
    if (i >= CurrentCount() || IsMoreOption(i))
        return false;
    const PieMenuItem* entry = Entry(i);
    if (!entry)
        return false;
    if (!entry->HasSubMenu())
        return !entry->IsDisabled();
    // A submenu is enabled when at least one direct child is. A nested submenu is added as
    // enabled, so it counts whatever it contains.
    for (const PieMenuItem* at = entry->GetFirstChild(); at; at = at->GetNext())
        if (!at->IsDisabled())
            return true;
    return false;
}

bool PieMenu::IsMoreOption(int i) const
{
    // More is the last visible place: with five places it is index 4.
    return (mFlags & kFlagMore) && mVisibleCount > 0 && i == static_cast<int>(mVisibleCount) - 1;
}

int PieMenu::GetMaxChar(int i) const
{
    const bool sub = HasSubMenu(i);
    const bool icon = HasMenuIcon(i);
    // Four limits are kept by slot kind: 0 is plain, 1 has a submenu, 2 has an icon, and 3 has
    // both.
    return mMaxChar[(sub ? 1 : 0) + (icon ? 2 : 0)];
}

void PieMenu::OnSetMaxChar(int n, int count)
{
    if (count <= 0)
        return;
    // The number comes from the end of the variable name. PM1_maxChar without a number gives kind
    // 0, PM1_maxChar2 gives 1, PM1_maxChar4 gives 3, and larger numbers stay at 3.
    const int kind = std::min(n > 0 ? n - 1 : 0, 3);
    mMaxChar[kind] = count;
}

bool PieMenu::OnGetMenuLabelText(int i, bool button, BString2& out)
{
    if (!GetCurrentMenu())
        return false;
    // The more slot answers as such even where an entry stands under it.
    PieMenuItem* entry = i >= 0 && i < CurrentCount() && !IsMoreOption(i) ? Entry(i) : nullptr;
    if (entry)
    {
        BString2 label = entry->GetLabel();
        // Trailing dots are removed, so Cook... becomes Cook, and a label made only of dots
        // becomes empty. The result is stored back in the entry, so later reads find it already
        // trimmed.
        const std::uint32_t kept = label.length() ? label.find_last_not_of(static_cast<unsigned short>('.')) : 0;
        if (kept == BString2::npos)
            label = BString2();
        else if (kept + 1 < label.length())
            label = label.substr(0, kept + 1);
        entry->SetLabel(label);
        const int limit = GetMaxChar(i);
        // Only button texts are shortened, and only when they pass the limit by more than the
        // slack. At a limit of 10, a longer label is cut to 10 units and gets three dots, 13 in
        // all.
        if (button && limit > 0 && static_cast<int>(label.length()) > limit + kLabelSlack)
        {
            // A cut never leaves half of a surrogate pair behind.
            std::uint32_t cut = static_cast<std::uint32_t>(limit);
            if (IsHighSurrogate(label[cut - 1]))
                --cut;
            static const unsigned short kEllipsis[] = {'.', '.', '.', 0};
            label = label.substr(0, cut);
            label += kEllipsis;
        }
        out = label;
        return true;
    }
    if (IsMoreOption(i))
    {
        const std::u16string more = sPieServices->GetUIString("more");
        out = BString2(reinterpret_cast<const unsigned short*>(more.c_str()), static_cast<std::uint32_t>(more.size()));
        return true;
    }
    return false;
}

void PieMenu::OnSetObjectHighlight(int i)
{
    if (!GetCurrentMenu())
        return;
    if (i < 0)
        mSelectedObject = nullptr;
    else if (i < CurrentCount())
    {
        const PieMenuItem* entry = Entry(i);
        mSelectedObject = entry ? entry->GetObject() : nullptr;
    }
}

void PieMenu::OnMenuSelect(int i)
{
    if (i < 0)
    {
        OnMenuCancel();
        return;
    }
    mSelection = static_cast<unsigned int>(i);
    if (mVisibleCount == 0 || !GetCurrentMenu())
    {
        CloseMenu(false, false, true);
        return;
    }
    if (IsMoreOption(i))
    {
        sPieServices->SwitchToExpandedMenu();
        // The menu stays open; the mark makes the next ShowMenu redraw it with the expanded
        // entries.
        mFlags |= kFlagRefresh;
        mFlags &= ~kFlagMore;
        return;
    }
    PieMenuItem* entry = Entry(i);
    if (!entry)
    {
        CloseMenu(false, false, true);
        return;
    }
    mSelectedObject = entry->GetObject();
    if (!entry->HasSubMenu())
    {
        // With the grab manipulator a choice picks the object up, and the entry's interaction is
        // not used.
        if (sPieServices->PlayerInteractorType() == InteractorModule::kGrabManipulator)
        {
            if (entry->GetObject())
                sPieServices->GrabObject(entry->GetObject()->GetID());
        }
        else
        {
            // A player's interactor that takes the choice closes the menu
            // itself, and the close frees the entry: the builder is handed
            // a copy that outlives it.
            std::optional<Interaction> chosen;
            if (const Interaction* interaction = entry->GetInteraction())
                chosen.emplace(*interaction);
            sPieServices->ChooseAction(entry->GetObject(), chosen ? &*chosen : nullptr);
        }
        CloseMenu(false, false, true);
        return;
    }
    if (mDepth >= kMaxDepth)
        return;
    mSavedSelection[mDepth] = static_cast<unsigned int>(i);
    mStack[++mDepth] = entry;
    // The count is left above the number of slots here, unlike in CompleteMenu, so that
    // RefreshMenu can pick a page for a long level.
    mVisibleCount = static_cast<unsigned int>(CurrentCount());
    mSelection = 0;
    // The more slot belongs to the level just left, and would otherwise take the last place of the
    // submenu.
    mFlags &= ~kFlagMore;
    RefreshMenu();
}

void PieMenu::OnMenuCancel()
{
    if (mDepth > 0)
    {
        CompleteMenu();
        RefreshMenu();
        return;
    }
    // Under direct control with the object action menu in use, cancelling only hides the menu and
    // keeps its entries.
    const bool keep = sPieServices->PlayerInteractorType() == InteractorModule::kDirectControl &&
                      sPieServices->IsUsingObjectActionMenu();
    CloseMenu(keep, true, false);
    mCloseTime = sPieServices->Now();
}

// ---------------------------------------------------------------------------
// The movie

void PieMenu::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    int number = 0;
    if (varcmp(name, "qlm7_pie_menu_ready"))
        SetFlashReady(kScreen);
    else if (varcmp(name, "PM1_Choice"))
    {
        // Choices are ignored while a modal dialog is open. A negative number means cancel and is
        // passed on without the offset, which could otherwise turn it into a real index; with
        // offset 2, slot 3 becomes entry 5.
        if (!sPieServices->IsModalDialogOpen() && ParseMovieNumber(value, 0, number))
            OnMenuSelect(number < 0 ? number : number + static_cast<int>(mPageOffset));
    }
    else if (varcmp(name, "PM1_Highlight"))
    {
        if (ParseMovieNumber(value, kHighlightDigitAt, number) && number >= 0)
            OnSetObjectHighlight(number + static_cast<int>(mPageOffset));
    }
    else if (varcmp(name, "PM1_mouseOver"))
    {
        if (ParseMovieNumber(value, 0, number) && number >= 0)
            OnSetObjectHighlight(number + static_cast<int>(mPageOffset));
    }
    else if (varcmp(name, "PM1_mouseOut"))
        OnSetObjectHighlight(-1);
    else if (varcmp(name, "PM1_Show"))
    {
        if (CanShowPieMenu())
            RefreshMenu();
    }
    else if (std::strncmp(name, kMaxCharName, std::strlen(kMaxCharName)) == 0)
    {
        const char* suffix = name + std::strlen(kMaxCharName);
        int kind = 0;
        // The bare name counts as kind 0; anything after it must be a number, so PM1_maxCharX is
        // ignored.
        if ((*suffix == 0 || ParseMovieNumber(suffix, 0, kind)) && ParseMovieNumber(value, 0, number))
            OnSetMaxChar(kind, number);
    }
}

// Null and unknown names get an empty text in a new buffer, never a null pointer.
char* PieMenu::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (varcmp(name, "PM1_exists"))
        return NewMovieAnswer("loaded");
    const int offset = static_cast<int>(mPageOffset);
    int slot = -1;
    if ((slot = SlotOf(name, "PM1_subMenu_")) >= 0)
        return NewMovieAnswer(HasSubMenu(slot + offset) ? "1" : "0");
    if ((slot = SlotOf(name, "PM1_isEnable_")) >= 0)
        return NewMovieAnswer(IsItemEnable(slot + offset) ? "1" : "0");
    if ((slot = SlotOf(name, "PM1_hasIcon_")) >= 0)
        return NewMovieAnswer(HasMenuIcon(slot + offset) ? "1" : "0");
    if (SlotOf(name, "PM1_isNew_") >= 0)
        return NewMovieAnswer("0");
    return NewMovieAnswer("");
}

unsigned short* PieMenu::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    const int offset = static_cast<int>(mPageOffset);
    // The button and title names lead to the same entry; only the button form is subject to the
    // length limit.
    int slot = SlotOf(name, "PM1_btnLabel_");
    const bool button = slot >= 0;
    if (!button)
        slot = SlotOf(name, "PM1_titleLabel_");
    BString2 label;
    if (slot < 0 || !OnGetMenuLabelText(slot + offset, button, label))
        return nullptr;
    // Substitution works in place and can change the length, so it gets a buffer of the full size,
    // and the text is measured only afterwards.
    auto* scratch = static_cast<unsigned short*>(TavsVurMalloc(kScratchUnits * sizeof(unsigned short)));
    WideStrCopy(scratch, label.c_str() ? label.c_str() : reinterpret_cast<const unsigned short*>(u""), kScratchUnits);
    UIQDTarget::UIQDSubstitutionStrings(scratch, kScratchUnits, nullptr, nullptr);
    std::size_t units = 0;
    while (scratch[units])
        ++units;
    // The player receives a copy of exactly the needed length, terminator included, and the large
    // scratch is freed here.
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc((units + 1) * sizeof(unsigned short)));
    std::memcpy(answer, scratch, (units + 1) * sizeof(unsigned short));
    TavsVurFreeFunc(scratch);
    return answer;
}

namespace
{

PieMenu* OpenPieMenu()
{
    return dynamic_cast<PieMenu*>(GetInGamePieMenu());
}

// The heads-up display's word on the menu, as the pointers ask it.
bool PointerMenuAvailable()
{
    const HUDTarget* hud = _gd.GetHUDTarget();
    return hud && hud->IsMenuAvailable();
}

bool PointerMenuReady()
{
    // Opening needs a menu object whose movie has reported ready, as well as a heads-up display.
    const PieMenu* menu = OpenPieMenu();
    return menu && menu->IsFlashReady() && _gd.GetHUDTarget();
}

bool OpenPointerMenu(const std::vector<cXObject*>& objects)
{
    FlashPiMenu* builder = GameData::GetPlayerPiMenu();
    if (!builder || !OpenPieMenu())
        return false;
    TNodeList<cXObject*> list;
    for (cXObject* object : objects)
        list.AddTail(object);
    return builder->CreateObjectMenuFromObjList(list) != 0;
}

cXObject* PointerMenuObject()
{
    // An inactive menu answers null even if it still remembers an object.
    const PieMenu* menu = OpenPieMenu();
    return menu && menu->IsMenuActive() ? menu->GetFirstObject() : nullptr;
}

void ClosePointerMenu()
{
    if (PieMenu* menu = OpenPieMenu())
        menu->CloseMenu(false, false, true);
}

void ResetPointerMenu()
{
    if (FlashPiMenu* builder = GameData::GetPlayerPiMenu())
        builder->InitDirectControlData();
}

// The functions are matched to the link's members by position, so their order matters. The link
// lives as long as the program, which lets GamePointer be handed its address.
const GamePointer::MenuLink kPointerMenu{&PointerMenuAvailable, &PointerMenuReady, &OpenPointerMenu,
                                         &PointerMenuObject,    &ClosePointerMenu, &ResetPointerMenu};

} // namespace

void InstallPieMenu()
{
    // This registers a maker and builds no menu; until one is open, OpenPieMenu finds nothing and
    // the pointer functions that use it answer false or null, or do nothing.
    InGameArbiter::GetFactories().pieMenu = [] { return std::make_shared<PieMenu>(); };
    GamePointer::SetMenuLink(&kPointerMenu);
}

} // namespace UI
