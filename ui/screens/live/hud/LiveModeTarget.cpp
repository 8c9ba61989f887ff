/*
 * Feeds the live-mode HUD movie and answers its questions. The managers' changes come in through
 * the link tables at the end, which alter the moodlet and wish lists and raise bits in mFlags;
 * Refresh later turns those bits into movie calls and runs the countdowns on elapsed game time.
 * The movie sends messages through SetVariable and asks through GetVariable and GetLocalizable.
 * The display reads game state through sHudServices, which SetServices can replace. Refresh does
 * nothing until the movie has sent its ready message, which also triggers the first fill.
 */
#include "ui/screens/live/hud/LiveModeTarget.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/text/ELocString.h"
#include "foundation/text/Printf.h"
#include "game/globals/EGlobal.h"
#include "game/standins/LifeStandIns.h"
#include "game/standins/ShellStandIns.h"
#include "game/standins/WishesStandIns.h"
#include "interactors/core/InteractorManager.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/tav/ETav.h"
#include "presentation/tav/TavRenderer.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/InteractorType.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/live/ingame/TavPickers.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace UI
{

namespace
{

constexpr const char* kPortraitOwner = "LiveModeTarget";

LiveModeTarget::Services sHudGameServices;
// Never null: it starts at the game's own services, and SetServices puts those back when given
// null. A replacement is not owned here and must stay alive while it is set.
LiveModeTarget::Services* sHudServices = &sHudGameServices;

// Null when nobody is selected or the selected person has no record. The services below turn that
// into a neutral answer such as 0, false or an empty text.
Neighbor* SelectedRecord()
{
    cXPerson* person = _globals.GetSelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

// The picture table keeps the names it is given, not copies.
constexpr const char* kMoodPictures[LiveModeTarget::kSlots] = {"HLM_mood0", "HLM_mood1", "HLM_mood2", "HLM_mood3"};
constexpr const char* kWishPictures[LiveModeTarget::kSlots] = {"HLM_wish0", "HLM_wish1", "HLM_wish2", "HLM_wish3"};

const char* Flag(bool on)
{
    return on ? "1" : "0";
}

std::string UTF8(const std::u16string& text)
{
    // A UTF-16 unit needs at most three bytes in UTF-8, and one more byte holds the terminator: 4
    // units reserve 13 bytes. A surrogate pair takes four bytes for two units, so it fits as well.
    std::string out(text.size() * 3 + 1, '\0');
    const int written = UCS2ToUTF8(reinterpret_cast<const unsigned short*>(text.c_str()), static_cast<int>(text.size()),
                                   out.data(), static_cast<int>(out.size()));
    // A negative result from the conversion becomes an empty string instead of a huge size.
    out.resize(static_cast<std::size_t>(std::max(written, 0)));
    return out;
}

std::string HoursText(unsigned int hours)
{
    // German puts no word after the hours.
    if (sHudServices->GetCurrentLanguage() == LiveModeTarget::kGermanLanguage)
        return std::to_string(hours);
    return std::to_string(hours) + UTF8(sHudServices->GetUIString("SM1_Hour"));
}

// The slot after a fixed prefix; -1 for anything but one digit below 4.
int SlotAfter(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    // The tests run left to right, so name[length] is read only after the prefix has matched, and
    // name[length + 1] only after a digit was found; neither read passes the terminator. With the
    // prefix "HLM_wishName_", "HLM_wishName_2" gives 2, while "HLM_wishName_4" and
    // "HLM_wishName_12" give -1.
    if (std::strncmp(name, prefix, length) != 0 || name[length] < '0' ||
        name[length] >= static_cast<char>('0' + LiveModeTarget::kSlots) || name[length + 1] != 0)
        return -1;
    return name[length] - '0';
}

// Builds a text answer for the movie. The substitution works inside the buffer it is given, so the
// text is first copied into a roomy scratch of 4096 units and only the result is copied to a block
// of its exact size. That block comes from TavsVurMalloc and passes to the caller.
unsigned short* NewHudText(const std::u16string& text)
{
    constexpr int kUnits = 8192 / 2;
    std::vector<unsigned short> scratch(kUnits, 0);
    // Longer texts are cut at 4095 units, so the zero-filled scratch still ends in a terminator.
    const std::size_t units = std::min<std::size_t>(text.size(), kUnits - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(units), scratch.begin());
    UIQDTarget::UIQDSubstitutionStrings(scratch.data(), kUnits, nullptr, nullptr);
    std::size_t length = 0;
    while (scratch[length])
        ++length;
    auto* answer = static_cast<unsigned short*>(TavsVurMalloc((length + 1) * sizeof(unsigned short)));
    std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(length + 1), answer);
    return answer;
}

std::u16string Wide(const BString2& text)
{
    std::u16string out;
    for (std::uint32_t i = 0; i < text.length(); ++i)
        out.push_back(static_cast<char16_t>(text[i]));
    return out;
}

} // namespace

LiveModeTarget::Services::~Services() = default;

bool LiveModeTarget::Services::HasSimulator()
{
    return GetSimulator() != nullptr;
}

bool LiveModeTarget::Services::HasSelectedRecord()
{
    return SelectedRecord() != nullptr;
}

int LiveModeTarget::Services::GetMood()
{
    const Neighbor* record = SelectedRecord();
    const Simulation::Mood::MoodManager* mood = record ? Simulation::Mood::GetMoodManager(record) : nullptr;
    return mood ? mood->GetMoodValue() : 0;
}

bool LiveModeTarget::Services::IsSelectedGhost()
{
    const Neighbor* record = SelectedRecord();
    return record && record->IsGhost();
}

// Returns false and leaves funds untouched when there is no household, so the caller can tell that
// case from a household with 0 funds.
bool LiveModeTarget::Services::GetFunds(int& funds)
{
    const Neighbor* record = SelectedRecord();
    const Family* family = record ? record->GetFamily() : nullptr;
    if (!family)
        return false;
    funds = family->GetFunds();
    return true;
}

float LiveModeTarget::Services::GetLifetimeHappiness()
{
    const Neighbor* record = SelectedRecord();
    return record ? record->GetLifetimeHappinessScore() : 0.0f;
}

bool LiveModeTarget::Services::IsFastForwardEnabled()
{
    const cSimulator* simulator = GetSimulator();
    return simulator && simulator->IsFastForwardEnable();
}

bool LiveModeTarget::Services::CanTriggerPieMenu()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter && arbiter->CanDoAction(InGameArbiter::eIGT_PieMenuTrigger);
}

GameTime LiveModeTarget::Services::Now()
{
    return GameTime::Now();
}

void LiveModeTarget::Services::PlaySound(const char* name)
{
    UISimulatorSupport::play_sound(EResourceManager::CalcId(name, true));
}

unsigned int LiveModeTarget::Services::GetPictureId(const char* name)
{
    return EResourceManager::CalcId(name, true);
}

bool LiveModeTarget::Services::IsAuthorMode()
{
    return _gd.IsAuthorMode();
}

int LiveModeTarget::Services::GetCurrentLanguage()
{
    return _quickdataman.GetCurrentLanguage();
}

std::u16string LiveModeTarget::Services::GetUIString(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    std::u16string out;
    for (const unsigned short* c = text.c_str(); *c; ++c)
        out.push_back(*c);
    return out;
}

namespace
{

// Null without a selected record or when the record has no manager; the wish services below test
// for it before each use.
Simulation::WishesManager* SelectedWishes()
{
    const Neighbor* record = SelectedRecord();
    return record ? static_cast<Simulation::WishesManager*>(record->GetWishesManager()) : nullptr;
}

} // namespace

// Walks from the selected person to its instance and on to the head. If a link is missing or the
// instance is not an ETav, nothing is drawn.
void LiveModeTarget::Services::DrawPortrait(ERC* rc, structDrawCBparams* params)
{
    cXPerson* person = _globals.GetSelectedPerson();
    auto* tav = person ? dynamic_cast<ETav*>(person->GetITavInstance()) : nullptr;
    if (ETavs3DHead* head = tav ? tav->GetTavHead() : nullptr)
        head->Draw(rc, params);
}

// Asks both managers to show their contents again. ResetAndRefresh empties the display's lists
// before it gets here; the movie's ready message comes without that step.
void LiveModeTarget::Services::ReloadMoodletsAndWishes()
{
    const Neighbor* record = SelectedRecord();
    if (!record)
        return;
    if (Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(record))
        moodlets->UpdateUIWithLoadedMoodlets();
    if (Simulation::WishesManager* wishes = SelectedWishes())
    {
        wishes->ReloadUI();
        wishes->ShowAllWishes();
    }
}

bool LiveModeTarget::Services::HasWishesManager()
{
    return SelectedWishes() != nullptr;
}

bool LiveModeTarget::Services::PromoteWish(const Wishes::NodeIdentifier& identifier)
{
    Simulation::WishesManager* wishes = SelectedWishes();
    return wishes && wishes->Add2ActiveBookmark(identifier);
}

bool LiveModeTarget::Services::DropWish(const Wishes::NodeIdentifier& identifier)
{
    Simulation::WishesManager* wishes = SelectedWishes();
    return wishes && wishes->DeleteFromActiveBookmark(identifier);
}

bool LiveModeTarget::Services::IsLifetimeWishChosen()
{
    const Simulation::WishesManager* wishes = SelectedWishes();
    return wishes && wishes->IsLifetimeWishChosen();
}

float LiveModeTarget::Services::GetLifetimeWishPercentage()
{
    const Simulation::WishesManager* wishes = SelectedWishes();
    return wishes ? wishes->CalculateLifetimeWishPercentage() : 0.0f;
}

std::u16string LiveModeTarget::Services::GetLifetimeWishDescription()
{
    const Simulation::WishesManager* wishes = SelectedWishes();
    return wishes && wishes->IsLifetimeWishChosen() ? Wide(wishes->GetLifetimeWishDescription(false))
                                                    : std::u16string();
}

bool LiveModeTarget::Services::OpenTavMenu(short level0, short level1)
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    if (!arbiter)
        return false;
    arbiter->CreateTavMenuTarget(level0, level1);
    return true;
}

void LiveModeTarget::Services::OpenPieMenuOn(unsigned int guid)
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    InteractorModule::Interactor* interactor =
        manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
    ObjectModule* objects = ObjectModule::Get();
    cXObject* object = objects ? objects->GetObjectByGUID(static_cast<int>(guid)) : nullptr;
    PieMenuView* menu = GetInGamePieMenu();
    // All three are looked up before the menu is touched, so when one is missing an open menu
    // stays as it was.
    if (!interactor || !object || !menu)
        return;
    // The old menu is closed first, then the interactor runs the object's action menu, and only
    // then is the menu shown.
    menu->CloseMenu(false, false, true);
    interactor->ExecuteObjectActionMenu(object, false);
    menu->ShowMenu(true);
}

// Without an arbiter or a pie menu this is false, not true, so OnMouseClick puts up no phone
// notice then.
bool LiveModeTarget::Services::IsPieMenuIdle()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    const auto* menu = arbiter ? dynamic_cast<const PieMenu*>(arbiter->GetPieMenu().get()) : nullptr;
    return menu && !menu->IsMenuActive();
}

bool LiveModeTarget::Services::IsStartupCamera()
{
    const ETavsCam* camera = _globals.GetCam();
    return camera && camera->IsInInitStartupCam();
}

void LiveModeTarget::Services::SpawnNoPhoneWindow()
{
    const TRCText text("HLM_NoCellPhoneAvailableNow");
    const TRCText button("DEF_continue");
    stTRCParams request;
    request.text = text;
    request.buttonCount = 1;
    request.button0Text = button;
    request.windowMode = kTRCModeImportant;
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void LiveModeTarget::SetServices(Services* services)
{
    sHudServices = services ? services : &sHudGameServices;
}

LiveModeTarget::LiveModeTarget()
{
    BindCallbacks();
    SetName("LiveModeTarget");
    UIObjectBaseInit();
    // Starts the clock at creation, so the first Refresh counts only the time since then.
    mLastRefresh = sHudServices->Now();
    // The names in these three lists are matched again by text in GetVariable, GetLocalizable and
    // SetVariable. A new name needs both its entry here and its branch there.
    for (const char* name : {"HLM_exists", "HLM_moneyUpdate", "HLM_pointsUpdate", "HLM_wishNum", "HLM_wishDescription0",
                             "HLM_wishDescription1", "HLM_wishDescription2", "HLM_wishDescription3"})
        InstallGetVariableCommand(name);
    for (const char* name :
         {"HLM_pendingWishName", "HLM_pendingWishPoints", "HLM_lifeTimeWishName", "HLM_moodName_0", "HLM_moodName_1",
          "HLM_moodName_2", "HLM_moodName_3", "HLM_moodPoints_0", "HLM_moodPoints_1", "HLM_moodPoints_2",
          "HLM_moodPoints_3", "HLM_wishName_0", "HLM_wishName_1", "HLM_wishName_2", "HLM_wishName_3",
          "HLM_wishPoints_0", "HLM_wishPoints_1", "HLM_wishPoints_2", "HLM_wishPoints_3"})
        InstallGetLocalizableCommand(name);
    for (const char* name : {"qlm7_hud_live_mode_ready", "HLM_Choice", "HLM_addWish", "HLM_deleteWish",
                             "HLM_superMoodValue", "HLM_textureWish", "HLM_outroFinished", "HLM_introFinished",
                             "HLM_mouseOver", "HLM_mouseOut", "HLM_canDeleteWish"})
        InstallSetVariableCommand(name);
    UIUserDrawFunctor draw =
        makeFunctor(static_cast<UIUserDrawFunctor*>(nullptr), *this, &LiveModeTarget::Draw3DPortraitCallback);
    // The functor is bound to this object. It is filed under kPortraitOwner so that the destructor
    // can withdraw it by that name; left in the table, it would call a destroyed display.
    UIUserDrawCBTable::Instance()->InstallEntry("tavHud", new UIUserDrawFunctor(draw), kPortraitOwner);
    // Loaded last, when the variables and the portrait callback the movie may use are already in
    // place.
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
}

LiveModeTarget::~LiveModeTarget()
{
    mMoodlets.Clear();
    mCurrent.Clear();
    mPending.Clear();
    UIUserDrawCBTable::Instance()->UnInstallAllName(kPortraitOwner);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
}

void LiveModeTarget::Call(const char* function, std::initializer_list<const char*> arguments)
{
    // Arguments travel as text, so callers format numbers and flags first. An empty list passes a
    // count of 0.
    const std::vector<const char*> list(arguments);
    VurViewer_CallFunction(function, nullptr, kMoviePath, static_cast<int>(list.size()), list.data());
}

// Puts the slot in front of the value: slot 2 with "1" calls the function with "2" and "1".
void LiveModeTarget::CallSlot(const char* function, int slot, const char* value)
{
    char number[16];
    Snprintf(number, sizeof number, "%d", slot);
    Call(function, {number, value});
}

// ---------------------------------------------------------------------------
// The managers' side

bool LiveModeTarget::AddMoodlet(unsigned int id, unsigned int icon, int value, unsigned int hours,
                                const unsigned short* name, bool positive)
{
    // The list owns the node once Add has accepted it. A refused node is freed here, and neither
    // the countdown nor the flags change.
    auto* node = new MoodletNode(id, icon, value, hours, name, positive);
    if (!mMoodlets.Add(node))
    {
        delete node;
        return false;
    }
    // Each arrival restarts the wait before sorting, so the moodlets are not reordered while new
    // ones keep coming in.
    mSortCountdown = kMoodletSortSeconds;
    mFlags |= kMoodletsChanged;
    return true;
}

bool LiveModeTarget::DeleteMoodlet(unsigned int id)
{
    // Raised before the search, so the next Refresh redraws the slots even when the id is not in
    // the list.
    mFlags |= kMoodletsChanged;
    return mMoodlets.Delete(id);
}

// Sends a new time straight to the moodlet's slot, with no redraw of the row. An unknown id or an
// unchanged time returns false and sends nothing, so repeated reports of the same hour cost no
// movie call.
bool LiveModeTarget::UpdateMoodlet(unsigned int id, unsigned int hours)
{
    const MoodletList::iterator found = mMoodlets.FindMoodlet(id);
    if (found == mMoodlets.End() || (*found)->GetTime() == hours)
        return false;
    (*found)->SetTime(hours);
    if (hours > 0)
    {
        CallSlot("Engine_setMoodletsTime_Flash", static_cast<int>(found - mMoodlets.Begin()), HoursText(hours).c_str());
    }
    return true;
}

void LiveModeTarget::ClearAllMoodlets()
{
    mMoodlets.Clear();
    mFlags |= kMoodletsChanged;
}

bool LiveModeTarget::AddPendingWish(const Wishes::NodeIdentifier& identifier, unsigned int icon, unsigned int points,
                                    const BString2& text)
{
    auto* node = new WishNode(identifier, icon, points, text);
    // The newest wish goes to the front. On refusal the node is freed here and the description's
    // countdown keeps running as it was.
    if (!mPending.Add2Front(node))
    {
        delete node;
        return false;
    }
    // kPendingChanged redraws the bubble at the next Refresh; kNewPending also brings the sound
    // and the description, and stays set until the description's time is up.
    mFlags |= kPendingChanged | kNewPending;
    mDescriptionCountdown = kWishDescriptionSeconds;
    return true;
}

bool LiveModeTarget::DeletePendingWish(const Wishes::NodeIdentifier& identifier)
{
    mFlags |= kPendingChanged;
    return mPending.Delete(identifier);
}

// Takes ownership of the node only when it returns true; after false the caller still has to free
// it. Without notify the wish is stored, but no redraw is flagged.
bool LiveModeTarget::AddToCurrentWishList(WishNode* node, bool notify)
{
    if (!mCurrent.Add2Back(node))
        return false;
    if (notify)
        mFlags |= kPendingChanged | kCurrentChanged;
    return true;
}

// Only marks the wish. RefreshCurrentWishes tells the movie and removes the node later, when the
// row is not locked. The match uses CanBeSatisfiedBy rather than equality, and the first wish that
// matches is taken.
bool LiveModeTarget::DeleteCurrentWish(const Wishes::NodeIdentifier& identifier, unsigned int status)
{
    for (int slot = 0; slot < mCurrent.Size(); ++slot)
    {
        WishNode* node = mCurrent.GetNthWish(slot);
        if (node->GetIdentifier().CanBeSatisfiedBy(identifier))
        {
            node->MarkToDelete(status);
            return true;
        }
    }
    return false;
}

void LiveModeTarget::InstallWishPicture(int slot)
{
    // Also guards the name table below, which has exactly kSlots entries.
    if (slot < 0 || slot >= kSlots)
        return;
    const char* name = kWishPictures[slot];
    const WishNode* node = mCurrent.GetNthWish(slot);
    // An empty slot gets the blank shader, so the picture of a wish that has gone does not linger.
    Install2DObject(name, node ? node->GetIcon() : get_blank_shader_id(), 0);
}

void LiveModeTarget::ResetAllCurrentWishes()
{
    // Before the ready message there is no movie to reset; FirstUpdate comes back here once it is
    // ready.
    if (!IsFlashReady())
        return;
    // The pictures are installed before the movie is told to reset its row, so it finds the
    // current ones.
    for (int slot = 0; slot < std::min(mCurrent.Size(), kSlots); ++slot)
        InstallWishPicture(slot);
    Call("Engine_resetWishes_Flash");
}

void LiveModeTarget::ClearAllWishes()
{
    mPending.Clear();
    mCurrent.Clear();
    // Makes the next Refresh hide the bubble, now that the pending list is empty.
    mFlags |= kPendingChanged;
}

void LiveModeTarget::NotifySimulatorSpeedChanged(int state)
{
    // Speed 1 is shown as 0 while fast forward is not enabled.
    if (state == 1 && !sHudServices->IsFastForwardEnabled())
        state = 0;
    // Keeps the state at one digit, which fits the small buffer: 5 becomes 2 and -1 becomes 0.
    state = std::clamp(state, 0, 2);
    char text[4];
    Snprintf(text, sizeof text, "%d", state);
    Call("Engine_setSpeed_Flash", {text});
}

void LiveModeTarget::RefreshTime(const char* text)
{
    Call("Engine_setTime_Flash", {text ? text : ""});
}

// The lists are emptied first, since FirstUpdate asks the managers to show everything again and
// old entries would otherwise remain among the new ones.
void LiveModeTarget::ResetAndRefresh()
{
    ClearAllMoodlets();
    ClearAllWishes();
    FirstUpdate();
}

void LiveModeTarget::Draw3DPortraitCallback(ERC* rc, structDrawCBparams* params)
{
    if (sHudServices->HasSimulator() && IsFlashReady())
        sHudServices->DrawPortrait(rc, params);
}

void LiveModeTarget::FirstUpdate()
{
    if (sHudServices->IsAuthorMode())
        return;
    // Passing false only records the present funds and score as the base for later changes. With
    // true, the first fill would be shown as a gain or a loss.
    RefreshFamilyFund(false);
    RefreshLTHappinessScore(false);
    RefreshLTWish();
    sHudServices->ReloadMoodletsAndWishes();
    ResetAllCurrentWishes();
}

void LiveModeTarget::RefreshLTWish()
{
    Call("Engine_setLifeTimeWishEnable_Flash", {Flag(sHudServices->IsLifetimeWishChosen())});
}

void LiveModeTarget::RefreshLTWishPercentage()
{
    if (!sHudServices->HasSelectedRecord() || !sHudServices->HasWishesManager())
        return;
    const float percentage = sHudServices->GetLifetimeWishPercentage();
    // Called on every Refresh, so the movie hears of the meter only when the percentage has
    // changed.
    if (percentage == mLastLTWishPercentage)
        return;
    mLastLTWishPercentage = percentage;
    char text[16];
    // The movie takes a fraction from 0 to 1: 45 is sent as "0.45", and 130 is held at "1.00".
    Snprintf(text, sizeof text, "%0.2f", std::clamp(percentage / 100.0f, 0.0f, 1.0f));
    Call("Engine_setLifeTimeWishMeter_Flash", {text});
}

// Moves the pending wish on show into the current row, if a slot is free and the manager agrees.
// On a refusal by the manager the wish stays pending and false is returned.
bool LiveModeTarget::OnAddCurrentWish()
{
    WishNode* shown = mPending.GetCurrent();
    if (mCurrent.Size() >= kSlots || !shown || (mFlags & kAccepting) || !sHudServices->HasSelectedRecord() ||
        !sHudServices->HasWishesManager())
        return false;
    // While this bit is set a second accept returns at once, and RefreshCurrentWishes removes no
    // marked wish from the row.
    mFlags |= kAccepting;
    const bool agreed = sHudServices->PromoteWish(shown->GetIdentifier());
    if (agreed)
    {
        // The node is taken out of the pending list before it enters the current one, so it never
        // has two owners. If the current list refuses it, nobody owns it any more and it is freed
        // here.
        mPending.RemoveCurrent();
        if (!AddToCurrentWishList(shown, true))
            delete shown;
    }
    mFlags &= ~kAccepting;
    return agreed;
}

void LiveModeTarget::OnDeleteCurrentWish(int slot)
{
    WishNode* node = mCurrent.GetNthWish(slot);
    // A slot without a wish gives null and ends here, as does a delete that arrives while another
    // is under way.
    if (!node || (mFlags & kDeleting) || !sHudServices->HasSelectedRecord() || !sHudServices->HasWishesManager())
        return;
    mFlags |= kDeleting;
    if (sHudServices->DropWish(node->GetIdentifier()))
    {
        // Worked out before the removal changes the size. With three wishes, removing slot 1 moves
        // slot 2 down and the movie must reorder its row; removing slot 2 moves nothing.
        const bool last = slot == mCurrent.Size() - 1;
        mCurrent.DeleteAt(slot);
        if (!last)
            mFlags |= kCurrentReordered;
    }
    mFlags &= ~kDeleting;
}

void LiveModeTarget::OnMouseClick(const char* name)
{
    if (!name)
        return;
    const std::string clicked = name;
    if (clicked == "phone")
    {
        // The notice appears only when no menu could be triggered, the pie menu exists but is not
        // active, and the startup camera is over.
        if (!TriggerPieMenuOnObject(kPhoneGuid) && sHudServices->IsPieMenuIdle() && !sHudServices->IsStartupCamera())
            sHudServices->SpawnNoPhoneWindow();
    }
    else if (clicked == "tavBust")
        TriggerPieMenuOnObject(kBustGuid);
    else if (clicked.rfind("moods_", 0) == 0)
        sHudServices->OpenTavMenu(1, 0);
    else if (clicked.rfind("wishes_", 0) == 0)
    {
        // While the row is locked, clicks on wishes do nothing; they do not fall through to the
        // default page.
        if (!(mFlags & kWishesLocked))
            sHudServices->OpenTavMenu(2, 1);
    }
    else if (clicked == "lifeTimeWish")
    {
        if (!(mFlags & kWishesLocked))
            sHudServices->OpenTavMenu(2, 2);
    }
    else
        sHudServices->OpenTavMenu(0, 0);
}

// True means that menus could be triggered and one was asked for. OpenPieMenuOn returns nothing,
// so the result does not tell whether a menu came up.
bool LiveModeTarget::TriggerPieMenuOnObject(unsigned int guid)
{
    if (!sHudServices->CanTriggerPieMenu())
        return false;
    sHudServices->OpenPieMenuOn(guid);
    return true;
}

std::u16string LiveModeTarget::PointsText(unsigned int points) const
{
    unsigned short wide[32] = {};
    // The formatter takes a signed int, so larger values are capped: 3000000000 points are written
    // as 2147483647 instead of a negative number.
    makeMoneyString(static_cast<int>(std::min<unsigned int>(points, 0x7FFFFFFFu)), wide, 32, false);
    std::u16string out;
    for (const unsigned short* c = wide; *c; ++c)
        out.push_back(static_cast<char16_t>(*c));
    return out + u" " + sHudServices->GetUIString("HLM_points");
}

std::string LiveModeTarget::MoneyText(int amount) const
{
    unsigned short wide[32] = {};
    makeMoneyString(amount, wide, 32, false);
    // Large enough for a full source buffer: 31 units of at most three bytes and a terminator make
    // 94 bytes.
    char text[96] = {};
    UCS2ToUTF8(wide, -1, text, sizeof text);
    return text;
}

void LiveModeTarget::RefreshFamilyFund(bool notify)
{
    int funds = 0;
    // Without a household the last known funds stay as the base for the next comparison.
    if (!sHudServices->HasSelectedRecord() || !sHudServices->GetFunds(funds))
        return;
    if (notify)
    {
        // Stored before the movie is called, because the movie asks for the amount through
        // HLM_moneyUpdate. Funds going from 1000 to 750 give -250: the loss call and its sound
        // follow, and GetVariable answers with 250. A change of 0 plays neither, but the total is
        // still sent.
        mLastFundsChange = funds - mLastFunds;
        if (mLastFundsChange > 0)
        {
            Call("Engine_setMoneyWin_Flash");
            sHudServices->PlaySound("UI_SELL");
        }
        else if (mLastFundsChange < 0)
        {
            Call("Engine_setMoneyLoss_Flash");
            sHudServices->PlaySound("UI_BUY");
        }
    }
    mLastFunds = funds;
    Call("Engine_setMoney_Flash", {MoneyText(funds).c_str()});
}

void LiveModeTarget::RefreshLTHappinessScore(bool notify)
{
    if (!sHudServices->HasSelectedRecord())
        return;
    // The fraction is cut off, so 99.9 counts as 99 and small gains show only when they reach the
    // next whole point.
    const int score = static_cast<int>(sHudServices->GetLifetimeHappiness());
    if (notify)
    {
        mLastScoreChange = score - mLastScore;
        // Only a gain above kHappinessWinPoints is celebrated. Smaller gains and losses just
        // update the number.
        if (mLastScoreChange > kHappinessWinPoints)
            Call("Engine_setHapinessWin_Flash");
    }
    mLastScore = score;
    Call("Engine_setPoints_Flash", {MoneyText(score).c_str()});
}

// ---------------------------------------------------------------------------
// The refresh

void LiveModeTarget::Refresh(bool force)
{
    // Returning here leaves mLastRefresh alone, so the time spent waiting counts as elapsed in the
    // first refresh that runs.
    if (!sHudServices->HasSimulator() || !IsFlashReady())
        return;
    const GameTime now = sHudServices->Now();
    // One reading serves the moodlets' and the pending wishes' countdowns, so both advance by the
    // same amount.
    const int elapsed = mLastRefresh.GetDeltaSeconds(now);
    RefreshMoodBar(force);
    RefreshMoodlets(elapsed);
    RefreshPendingWishes(elapsed);
    RefreshCurrentWishes();
    RefreshLTWishPercentage();
    RefreshPieMenuTriggers();
    mLastRefresh = now;
}

void LiveModeTarget::RefreshMoodBar(bool force)
{
    if (!sHudServices->HasSelectedRecord())
        return;
    const int mood = sHudServices->GetMood();
    // An unchanged mood is sent again only when forced.
    if (!force && mood == mLastMood)
        return;
    char text[16];
    Snprintf(text, sizeof text, "%0.2f", UISimulatorSupport::GetMoodFlashValue(mood, mSuperMoodStart));
    Call("Engine_setMoodBar_Flash", {text});
    // Before the first reading the bar's super part is in neither state, so
    // the first reading sets it whichever side it falls on.
    const bool unread = mLastMood == kUnsetMood;
    // The extra part is switched only when the mood crosses kSuperBarStart. A mood that rises
    // further above it, or moves about below it, sends the bar's value alone.
    if (mood > kSuperBarStart && (unread || mLastMood <= kSuperBarStart))
        Call("Engine_setMoodBarExtra_Flash");
    else if (mood <= kSuperBarStart && mLastMood > kSuperBarStart)
        Call("Engine_resetMoodBarExtra_Flash");
    mLastMood = mood;
}

void LiveModeTarget::RefreshMoodlets(int elapsed)
{
    // Sorting waits until the countdown started by the last AddMoodlet has dropped below zero; the
    // new order then needs a redraw.
    if (!mMoodlets.IsSorted() && mSortCountdown < 0)
    {
        mMoodlets.Sort();
        mFlags |= kMoodletsChanged;
    }
    if (mFlags & kMoodletsChanged)
    {
        mFlags &= ~kMoodletsChanged;
        // Only the first kSlots moodlets have a place. One moodlet fills slot 0 and hides 1 to 3;
        // six fill all four slots, and the last two wait in the list.
        const int n = std::min(mMoodlets.Size(), kSlots);
        ShowActiveMoodlets(n);
        HideInactiveMoodlets(n);
    }
    // Lowered after the test, so the time of this refresh takes effect at the next one.
    mSortCountdown -= elapsed;
}

void LiveModeTarget::ShowActiveMoodlets(int n)
{
    for (int slot = 0; slot < n; ++slot)
    {
        const MoodletNode* node = mMoodlets.GetNthMoodlet(slot);
        const char* name = kMoodPictures[slot];
        Install2DObject(name, node->GetIcon(), 0);
        // The movie's state is "0" for a positive moodlet and "1" for any other.
        CallSlot("Engine_setMoodletsState_Flash", slot, node->IsPositive() ? "0" : "1");
        // A moodlet with 0 hours left is shown without a time, so no hours text is sent for it.
        CallSlot("Engine_showMoodletsTime_Flash", slot, Flag(node->GetTime() > 0));
        if (node->GetTime() > 0)
        {
            CallSlot("Engine_setMoodletsTime_Flash", slot, HoursText(node->GetTime()).c_str());
        }
        // Made visible last, when its picture, state and time are already set.
        CallSlot("Engine_setMoodletsVisibility_Flash", slot, "1");
    }
}

void LiveModeTarget::HideInactiveMoodlets(int n)
{
    for (int slot = n; slot < kSlots; ++slot)
    {
        const char* name = kMoodPictures[slot];
        // The slot's picture is blanked as well as hidden, so the old icon cannot reappear with
        // the slot.
        Install2DObject(name, get_blank_shader_id(), 0);
        CallSlot("Engine_setMoodletsVisibility_Flash", slot, "0");
    }
}

void LiveModeTarget::SetPendingPicture(unsigned int picture)
{
    mPendingPicture = picture;
    Install2DObject("HLM_pendingWish", picture, 0);
}

void LiveModeTarget::RefreshPendingWishes(int elapsed)
{
    if (mFlags & kPendingChanged)
    {
        mFlags &= ~kPendingChanged;
        // Each redraw gives the wish on show its full time before the list moves on.
        mRotationCountdown = kWishRotationSeconds;
        if (const WishNode* shown = mPending.GetCurrent())
            SetPendingPicture(shown->GetIcon());
        // A ghost's pending wishes stay in the list but are not shown.
        const bool visible = !mPending.Empty() && !sHudServices->IsSelectedGhost();
        Call("Engine_setPendingWishVisibility_Flash", {Flag(visible)});
        if ((mFlags & kNewPending) && visible)
        {
            // The first wish in an empty bubble has a different sound from one that joins others.
            sHudServices->PlaySound(mPending.Size() == 1 ? "UI_WISH_BUBBLE" : "UI_WISH_NEW");
            Call("Engine_setPendingWishDescriptionVisibility_Flash", {"1"});
        }
        else if (!visible)
            Call("Engine_setPendingWishDescriptionVisibility_Flash", {"0"});
    }
    // The description closes once its countdown is below zero. Clearing kNewPending keeps this
    // call from repeating on every Refresh.
    if ((mFlags & kNewPending) && mDescriptionCountdown < 0)
    {
        Call("Engine_setPendingWishDescriptionVisibility_Flash", {"0"});
        mFlags &= ~kNewPending;
    }
    // A single wish stays on show without rotation or hint.
    if (mPending.Size() > 1)
    {
        // For the last kWishHintSeconds of a wish's time the hint picture stands in for its icon.
        if (mRotationCountdown >= 0 && mRotationCountdown < kWishHintSeconds)
            SetPendingPicture(sHudServices->GetPictureId("W_DPAD"));
        else if (mRotationCountdown < 0)
        {
            mPending.Next();
            // Only the list has moved on so far. The flag makes the next Refresh draw the new
            // wish's icon and restart the rotation.
            mFlags |= kPendingChanged;
        }
    }
    // With the pointer over the display both countdowns stand still, so a wish being read neither
    // changes nor loses its description.
    if (!(mFlags & kPointerOver))
    {
        mRotationCountdown -= elapsed;
        mDescriptionCountdown -= elapsed;
    }
}

void LiveModeTarget::RefreshCurrentWishes()
{
    if (mFlags & kCurrentChanged)
    {
        sHudServices->PlaySound("UI_WISH_COMFIRM");
        mFlags &= ~kCurrentChanged;
        const int n = std::min(mCurrent.Size(), kSlots);
        // The whole row is set anew: with two wishes, slots 0 and 1 get their icons and slots 2
        // and 3 are blanked and hidden.
        for (int slot = 0; slot < kSlots; ++slot)
        {
            const char* name = kWishPictures[slot];
            const WishNode* node = slot < n ? mCurrent.GetNthWish(slot) : nullptr;
            Install2DObject(name, node ? node->GetIcon() : get_blank_shader_id(), 0);
            CallSlot("Engine_setCurrentWishVisibility_Flash", slot, Flag(node != nullptr));
        }
    }
    if (mFlags & kCurrentReordered)
    {
        sHudServices->PlaySound("UI_WISH_DELETE");
        mFlags &= ~kCurrentReordered;
        Call("Engine_refreshWishes");
    }
    // Marked wishes stay in the list while the row is locked or an accept or delete is under way,
    // and go in a later Refresh.
    if ((mFlags & (kWishesLocked | kAccepting | kDeleting)) || mCurrent.Empty())
        return;
    for (int slot = 0; slot < mCurrent.Size(); ++slot)
    {
        const WishNode* node = mCurrent.GetNthWish(slot);
        if (!node->IsMarkedToDelete())
            continue;
        const unsigned int status = node->GetDeleteStatus();
        // Status 0 is passed on as "0" and any other status as "2". The movie is told before the
        // node is removed, while the slot number still fits its row.
        CallSlot("Engine_deleteWish_Flash", slot, status == 0 ? "0" : "2");
        mCurrent.DeleteAt(slot);
        // One removal per Refresh: DeleteAt shifts the wishes behind it, so the slot numbers of
        // further marked ones must be read afresh next time.
        break;
    }
}

void LiveModeTarget::RefreshPieMenuTriggers()
{
    const bool can = sHudServices->CanTriggerPieMenu();
    // The flag remembers what the movie was last told, so the two calls go out only when the
    // answer changes.
    if (can == ((mFlags & kTriggersEnabled) != 0))
        return;
    if (can)
        mFlags |= kTriggersEnabled;
    else
        mFlags &= ~kTriggersEnabled;
    Call("Engine_setPhoneEnable_Flash", {Flag(can)});
    Call("Engine_setTavBustEnable_Flash", {Flag(can)});
}

// ---------------------------------------------------------------------------
// The movie

void LiveModeTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_hud_live_mode_ready"))
    {
        // Must come before FirstUpdate, which ends in ResetAllCurrentWishes, and that does nothing
        // until the movie is marked ready.
        SetFlashReady(kScreen);
        FirstUpdate();
    }
    else if (varcmp(name, "HLM_mouseOver"))
        mFlags |= kPointerOver;
    else if (varcmp(name, "HLM_mouseOut"))
        mFlags &= ~kPointerOver;
    else if (varcmp(name, "HLM_canDeleteWish"))
    {
        // "0" locks the row, and any other value, a missing one included, unlocks it. "2" unlocks
        // it and also has the row reset.
        const bool locked = value && std::strcmp(value, "0") == 0;
        if (locked)
            mFlags |= kWishesLocked;
        else
            mFlags &= ~kWishesLocked;
        if (value && std::strcmp(value, "2") == 0)
            ResetAllCurrentWishes();
    }
    else if (varcmp(name, "HLM_Choice"))
        OnMouseClick(value);
    else if (varcmp(name, "HLM_outroFinished"))
        NotifyHudOutroFinished();
    else if (varcmp(name, "HLM_addWish"))
        OnAddCurrentWish();
    else if (varcmp(name, "HLM_deleteWish"))
    {
        int slot = 0;
        // A value that is not accepted as a number is ignored, so slot 0 is not deleted by
        // mistake.
        if (ParseMovieNumber(value, 0, slot))
            OnDeleteCurrentWish(slot);
    }
    else if (varcmp(name, "HLM_textureWish"))
    {
        int slot = 0;
        if (ParseMovieNumber(value, 0, slot) && mCurrent.GetNthWish(slot))
            InstallWishPicture(slot);
    }
    else if (varcmp(name, "HLM_superMoodValue"))
    {
        char* end = nullptr;
        const float start = value ? std::strtof(value, &end) : -1.0f;
        // The whole text must be a number from 0 to 1: "0.75" is taken, while "0.75x", "1.5" and
        // an empty text leave the old start in place.
        if (value && end != value && *end == 0 && start >= 0.0f && start <= 1.0f)
            mSuperMoodStart = start;
    }
}

char* LiveModeTarget::GetVariable(const char* name)
{
    if (name && varcmp(name, "HLM_exists"))
        return NewMovieAnswer("loaded");
    if (!name)
        return NewMovieAnswer("");
    // Answers "1" or "0" for whether the slot holds a wish; the wish's text goes through
    // GetLocalizable.
    const int slot = SlotAfter(name, "HLM_wishDescription");
    if (slot >= 0)
        return NewMovieAnswer(Flag(mCurrent.GetNthWish(slot) != nullptr));
    // The sign is dropped because the movie has already learnt of a gain or a loss from the call
    // made in RefreshFamilyFund.
    if (varcmp(name, "HLM_moneyUpdate"))
        return NewMovieAnswer(MoneyText(std::abs(mLastFundsChange)).c_str());
    if (varcmp(name, "HLM_pointsUpdate"))
        return NewMovieAnswer(MoneyText(mLastScoreChange).c_str());
    if (varcmp(name, "HLM_wishNum"))
    {
        char text[16];
        Snprintf(text, sizeof text, "%d", mCurrent.Size());
        return NewMovieAnswer(text);
    }
    return NewMovieAnswer("");
}

unsigned short* LiveModeTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    std::u16string text;
    int slot = -1;
    // Each test assigns slot anew, so a branch works with the number found by its own prefix. A
    // slot without an entry leaves the text empty.
    if ((slot = SlotAfter(name, "HLM_moodName_")) >= 0)
    {
        if (const MoodletNode* node = mMoodlets.GetNthMoodlet(slot))
            text = node->GetName();
    }
    else if ((slot = SlotAfter(name, "HLM_moodPoints_")) >= 0)
    {
        if (const MoodletNode* node = mMoodlets.GetNthMoodlet(slot))
        {
            unsigned short number[16] = {};
            makeNumberString(node->GetValue(), number, 16);
            for (const unsigned short* c = number; *c; ++c)
                text.push_back(static_cast<char16_t>(*c));
            text += u" " + sHudServices->GetUIString("HLM_points");
        }
    }
    else if ((slot = SlotAfter(name, "HLM_wishName_")) >= 0)
    {
        if (const WishNode* node = mCurrent.GetNthWish(slot))
            text = Wide(node->GetWishName());
    }
    else if ((slot = SlotAfter(name, "HLM_wishPoints_")) >= 0)
    {
        if (const WishNode* node = mCurrent.GetNthWish(slot))
            text = PointsText(node->GetPoints());
    }
    else if (varcmp(name, "HLM_pendingWishName"))
    {
        if (const WishNode* node = mPending.GetCurrent())
            text = Wide(node->GetWishName());
    }
    else if (varcmp(name, "HLM_pendingWishPoints"))
    {
        if (const WishNode* node = mPending.GetCurrent())
            text = PointsText(node->GetPoints());
    }
    else if (varcmp(name, "HLM_lifeTimeWishName"))
        text = sHudServices->GetLifetimeWishDescription();
    // Unknown names and empty slots also end here and get an allocated empty text; only a null
    // name gets a null pointer.
    return NewHudText(text);
}

namespace
{

// The arbiter's display, while there is one.
LiveModeTarget* ShownDisplay()
{
    // Looked up on every call and not kept, since the display may be gone by the next one.
    InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter ? dynamic_cast<LiveModeTarget*>(arbiter->GetLiveModeDisplay().get()) : nullptr;
}

// The manager's calls are passed on to the display on show, and dropped when there is none. The
// Boolean results of the display's methods are not handed back.
const GameStandIns::LiveModeMoodletsLink kMoodletsLink = {
    [] { return ShownDisplay() != nullptr; },
    [](unsigned int name, unsigned int shader, int effect, unsigned int hoursLeft, const unsigned short* text,
       bool positive) {
        if (LiveModeTarget* display = ShownDisplay())
            display->AddMoodlet(name, shader, effect, hoursLeft, text, positive);
    },
    [](unsigned int name) {
        if (LiveModeTarget* display = ShownDisplay())
            display->DeleteMoodlet(name);
    },
    [](unsigned int name, unsigned int hoursLeft) {
        if (LiveModeTarget* display = ShownDisplay())
            display->UpdateMoodlet(name, hoursLeft);
    },
};

// What the display shows of a wish of the manager's: its icon, its points
// and its short text.
unsigned int WishPoints(const Wishes::Bookmark& wish)
{
    // A bookmark without a node counts as 0 points.
    return wish.GetNode() ? static_cast<unsigned int>(wish.GetNode()->GetHappinessPoints()) : 0u;
}
BString2 WishText(const Neighbor* tav, const Wishes::Bookmark& wish)
{
    BString2 text;
    wish.GetShortText(text, tav);
    return text;
}

// The display has room for one Tav's wishes, so the first function says yes only for the selected
// one.
const GameStandIns::LiveModeWishesLink kWishesLink = {
    [](const Neighbor* tav) { return ShownDisplay() != nullptr && tav && tav == SelectedRecord(); },
    [](const Neighbor* tav, const Wishes::Bookmark& wish) {
        LiveModeTarget* display = ShownDisplay();
        return display &&
               display->AddPendingWish(wish.GetIdentifier(), wish.GetShader(), WishPoints(wish), WishText(tav, wish));
    },
    [](const Wishes::NodeIdentifier& wish) {
        LiveModeTarget* display = ShownDisplay();
        return display && display->DeletePendingWish(wish);
    },
    [](const Neighbor* tav, const Wishes::Bookmark& wish) {
        LiveModeTarget* display = ShownDisplay();
        if (!display)
            return false;
        // The node stays with the unique_ptr until the list has accepted it; a refusal frees it on
        // return, and release gives up ownership only after success.
        auto node =
            std::make_unique<WishNode>(wish.GetIdentifier(), wish.GetShader(), WishPoints(wish), WishText(tav, wish));
        if (!display->AddToCurrentWishList(node.get(), true))
            return false;
        node.release();
        return true;
    },
    [](const Wishes::NodeIdentifier& wish, int mode) {
        // A fulfilled wish is marked 0 and any other removal 2, the two values
        // RefreshCurrentWishes later sends to the movie.
        if (LiveModeTarget* display = ShownDisplay())
            display->DeleteCurrentWish(wish, mode == Simulation::WishesDisplay::kFulfilled ? 0u : 2u);
    },
    [] {
        if (LiveModeTarget* display = ShownDisplay())
            display->ResetAllCurrentWishes();
    },
    [] {
        if (LiveModeTarget* display = ShownDisplay())
            display->NotifyLTWishChanged();
    },
    [] {
        if (LiveModeTarget* display = ShownDisplay())
            display->NotifyLTWishCompleted();
    },
};

const GameStandIns::GameLifeServices::DisplayHooks kLifeHooks = {
    [] {
        if (LiveModeTarget* display = ShownDisplay())
            display->NotifyLTWishChanged();
    },
    [] {
        if (LiveModeTarget* display = ShownDisplay())
            display->NotifyLTHappinessScoreChanged();
    },
};

} // namespace

// Can run before any display exists: the factory makes one whenever it is called, and the hooks
// look for the display at each call. The tables have static storage, so the pointers handed over
// stay valid while the program runs.
void InstallLiveModeDisplay()
{
    InGameArbiter::GetFactories().liveMode = [] { return std::make_shared<LiveModeTarget>(); };
    GameStandIns::SetLiveModeMoodletsLink(&kMoodletsLink);
    GameStandIns::SetLiveModeWishesLink(&kWishesLink);
    GameStandIns::GameLifeServices::SetDisplayHooks(&kLifeHooks);
}

} // namespace UI
