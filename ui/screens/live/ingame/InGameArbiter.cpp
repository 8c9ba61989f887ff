/*
 * Decides which screen may be up during play and keeps the open ones in numbered slots. An opener
 * asks CanCreateTarget, which weighs the candidate's table row against each condition that holds,
 * the pie menu, the upper-left panel and each filled slot; then an installed maker builds the
 * screen and Open and SetTarget store it. Requests from the behaviour trees take the same path
 * inside AsTreeRequest, with mTreeRequest as the shared mark that shows whether a refusal has
 * already answered the tree. Update spends its first calls on Load, then runs one step of
 * RefreshTargets per call, and one of those steps releases the screens that asked to close.
 * Services, makers and the observer are static and outlast any single arbiter, so makers have to
 * be installed before the load step or opener that needs them.
 */
#include "ui/screens/live/ingame/InGameArbiter.h"

#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/TavsVurHeap.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/ingame/UpperLeftTarget.h"
#include "ui/screens/system/hud/TNSTarget.h"

#include <algorithm>
#include <cstring>

namespace UI
{

namespace
{

// The shift is done in 64 bits because the table has 33 ids, and a 32-bit one could not hold a bit
// for the last of them. The id must lie in 0 to 63.
constexpr std::uint64_t Bit(int id)
{
    return 1ull << id;
}

constexpr std::uint64_t kNone = kEmptyTargetList;

// Not owned. It follows the newest arbiter, and the destructor clears it only if it still points
// at the one being destroyed.
InGameArbiter* sArbiter = nullptr;
InGameArbiter::Services sArbiterGameServices;
InGameArbiter::Services* sArbiterServices = &sArbiterGameServices;

// Copies the text into a fresh 32-byte block from the Vur heap. At most 31 bytes are copied over
// the zeroed block, so the answer stays terminated and a longer text is cut. Nothing here keeps or
// frees the block; it goes to whoever asked.
char* NewAnswer(const char* text)
{
    char* answer = static_cast<char*>(TavsVurMalloc(32));
    std::memset(answer, 0, 32);
    std::memcpy(answer, text, std::min<std::size_t>(std::strlen(text), 31));
    return answer;
}

} // namespace

// Stored in the order the rows have always had; lookups search by id.
const stInGameTargetInfo kInGameTargetInfo[InGameTarget::eIGT_Count] = {
    {InGameTarget::eIGT_TavMenu, 4, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_TownView, 4, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_CareerSelection, 3, 0, 0, 1, kNone, kNone},
    {InGameTarget::eIGT_CareerAction, 3, 1, 1, 1, Bit(InGameTarget::eIGT_TavSwitcher), kNone},
    {InGameTarget::eIGT_Opportunity, 3, 0, 0, 1, kNone, kNone},
    {InGameTarget::eIGT_Shopping, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_BuildBuy, 4, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_PauseMenu)},
    {InGameTarget::eIGT_TavSwitcher, 4, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_TavPicker, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_Reserved9, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_Reserved10, 2, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_PauseMenu, 2, 0, 0, 0, Bit(InGameTarget::eIGT_SaveGame), kNone},
    {InGameTarget::eIGT_KickOut, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_PieMenu, 4, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_UpperLeftBusy, 5, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_LifetimeHappiness, 1, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_SystemMessage, 0, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_PauseMenu)},
    {InGameTarget::eIGT_YesNoMessage, 0, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_PauseMenu)},
    {InGameTarget::eIGT_ImportantMessage, 0, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_PauseMenu)},
    {InGameTarget::eIGT_TutorialMessage, 4, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_PauseMenu)},
    {InGameTarget::eIGT_KarmaPowerTool, 3, 0, 0, 0, Bit(InGameTarget::eIGT_TavMenu), kNone},
    {InGameTarget::eIGT_OtherTool, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_Vehicle, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_Dying, 3, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_TavSwitching, 3, 0, 0, 0, Bit(InGameTarget::eIGT_CareerAction), kNone},
    {InGameTarget::eIGT_InWater, 7, 0, 0, 0, kNone,
     Bit(InGameTarget::eIGT_BuildBuy) | Bit(InGameTarget::eIGT_SaveGame) | Bit(InGameTarget::eIGT_PieMenuTrigger)},
    {InGameTarget::eIGT_Busy, 7, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_PieMenuTrigger)},
    {InGameTarget::eIGT_BusyWithObject, 7, 0, 0, 0, kNone,
     Bit(InGameTarget::eIGT_TownView) | Bit(InGameTarget::eIGT_PieMenuTrigger)},
    {InGameTarget::eIGT_BurningOrFailing, 7, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_TownView)},
    {InGameTarget::eIGT_CustomUiFlow, 4, 0, 0, 0, kNone, Bit(InGameTarget::eIGT_SaveGame)},
    {InGameTarget::eIGT_OlderHudAction, 4, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_SaveGame, 4, 0, 0, 0, kNone, kNone},
    {InGameTarget::eIGT_PieMenuTrigger, 4, 0, 0, 0, kNone, kNone},
};

namespace
{
// One observer serves every arbiter. It may be null, so each call to it is guarded.
InGameArbiter::AnswerObserver sAnswerObserver = nullptr;
} // namespace

void InGameArbiter::SetAnswerObserver(AnswerObserver observer)
{
    sAnswerObserver = observer;
}

const char* InGameArbiter::TargetName(int id)
{
    // Indexed by id, unlike kInGameTargetInfo, whose rows stand in another order: lifetime
    // happiness is the sixteenth row there but entry 29 here. A new id needs its name at its own
    // index, or every later name shifts.
    static constexpr const char* kNames[eIGT_Count] = {"tav menu",
                                                       "town view",
                                                       "career selection",
                                                       "career action",
                                                       "opportunity",
                                                       "shopping",
                                                       "build/buy",
                                                       "tav switcher",
                                                       "tav picker",
                                                       "reserved 9",
                                                       "reserved 10",
                                                       "pause menu",
                                                       "kick-out",
                                                       "pie menu",
                                                       "upper-left busy",
                                                       "system message",
                                                       "yes/no message",
                                                       "important message",
                                                       "tutorial message",
                                                       "karma power tool",
                                                       "other tool",
                                                       "vehicle",
                                                       "dying",
                                                       "in water",
                                                       "busy",
                                                       "busy with object",
                                                       "tav switching",
                                                       "burning or failing",
                                                       "custom UI flow",
                                                       "lifetime happiness",
                                                       "older HUD action",
                                                       "save game",
                                                       "pie menu trigger"};
    return id >= 0 && id < eIGT_Count ? kNames[id] : "unknown screen";
}

// The services object is borrowed, not owned, and must stay alive while it is installed. Null
// brings back the built-in defaults, so GetServices can always dereference the pointer.
void InGameArbiter::SetServices(Services* services)
{
    sArbiterServices = services ? services : &sArbiterGameServices;
}

InGameArbiter::Services& InGameArbiter::GetServices()
{
    return *sArbiterServices;
}

InGameArbiter::Factories& InGameArbiter::GetFactories()
{
    // Built on first use, so a library can install its makers even from its own static
    // initialisation, whatever order the files are initialised in.
    static Factories factories;
    return factories;
}

InGameArbiter* InGameArbiter::Existing()
{
    return sArbiter;
}

InGameArbiter::InGameArbiter()
{
    // mEnabled has no initialiser in the class, so the flags would be indeterminate without this
    // fill.
    std::fill(std::begin(mEnabled), std::end(mEnabled), true);
    mResult.Reset();
    BindCallbacks();
    SetName("InGameTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    InstallGetVariableCommand("IGO_exists");
    for (const char* name :
         {"qlm7_inGame_ready", "IGO_Pause", "IGO_TavMenu", "IGO_TownView", "IGO_BuildBuy", "IGO_TavSwitcher"})
        InstallSetVariableCommand(name);
    InstallDefaultSFX();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    // The newest arbiter is the one the trees and the action queue reach.
    sArbiter = this;
    SetInGameActionScreens(this);
    SetLiveInGameScreen(this);
}

InGameArbiter::~InGameArbiter()
{
    // Runs while Existing still answers with this arbiter, so a screen that asks for it from its
    // destructor still finds it.
    KillAll();
    // A newer arbiter may already have taken over these global links; clearing them without the
    // check would cut that one off.
    if (sArbiter == this)
    {
        sArbiter = nullptr;
        SetInGameActionScreens(nullptr);
        SetLiveInGameScreen(nullptr);
    }
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIObjectBaseClean();
}

// Receives the assignments the display makes to the names installed in the constructor. The value
// is ignored: the assignment itself is the signal. Each open request still goes through its opener
// and can be refused there.
void InGameArbiter::SetVariable(const char* name, const char* /*value*/)
{
    if (!name)
        return;
    if (varcmp(name, "qlm7_inGame_ready"))
        mFlashReady = true;
    else if (varcmp(name, "IGO_Pause"))
        CreatePauseMenuTarget(static_cast<ePauseMenuFlags>(0), CBFunctor0());
    else if (varcmp(name, "IGO_TavMenu"))
        CreateTavMenuTarget(0, 0);
    else if (varcmp(name, "IGO_TownView"))
    {
        Services& game = GetServices();
        if (game.HasCamera() && !game.IsCameraFarFromTav())
        {
            // The unsigned 4 and the short 0 pick the ordinary overload. The overload taking two
            // shorts is the trees' one and would register a tree request that nobody is waiting
            // on.
            CreateTownView(1, 4u, static_cast<short>(0));
            game.SetTutorialPlayed(4);
        }
    }
    else if (varcmp(name, "IGO_BuildBuy"))
        CreateBuildBuyTarget(0);
    else if (varcmp(name, "IGO_TavSwitcher"))
        CreateTarget(eIGT_TavSwitcher);
}

char* InGameArbiter::GetVariable(const char* name)
{
    // A null name is caught before varcmp sees it, and each call allocates a new answer.
    return NewAnswer(name && varcmp(name, "IGO_exists") ? "loaded" : "");
}

// ---------------------------------------------------------------------------
// The table

const stInGameTargetInfo* InGameArbiter::GetTargetInfo(int id)
{
    // A linear search, because the row order does not follow the ids; kInGameTargetInfo[id] would
    // give the wrong row for many of them.
    for (const stInGameTargetInfo& row : kInGameTargetInfo)
        if (row.id == id)
            return &row;
    return nullptr;
}

int InGameArbiter::GetTargetPriority(int id)
{
    const stInGameTargetInfo* row = GetTargetInfo(id);
    // An id without a row competes at priority 4 with empty lists, as an ordinary screen such as
    // the tav menu does.
    return row ? row->priority : kUnknownTargetPriority;
}

std::uint64_t InGameArbiter::GetAllowTargetList(int id)
{
    const stInGameTargetInfo* row = GetTargetInfo(id);
    return row ? row->allowList : kEmptyTargetList;
}

std::uint64_t InGameArbiter::GetBlockTargetList(int id)
{
    const stInGameTargetInfo* row = GetTargetInfo(id);
    return row ? row->blockList : kEmptyTargetList;
}

bool InGameArbiter::ShouldLiveModeToTop(int id)
{
    const stInGameTargetInfo* row = GetTargetInfo(id);
    return row && row->liveModeToTop;
}

bool InGameArbiter::ShouldTNSToTop(int id)
{
    const stInGameTargetInfo* row = GetTargetInfo(id);
    return row && row->tnsToTop;
}

bool InGameArbiter::IsTargetInList(int id, std::uint64_t mask)
{
    // The range test comes first because shifting a 64-bit value by a negative count or by 64 and
    // more is undefined.
    return id >= 0 && id < 64 && (mask & (1ull << id)) != 0;
}

// A lower number is the stronger priority, and a tie goes to the blocker. The tav menu (4) is
// refused under the pause menu (2), since 4 >= 2 and it is not on the allow list; save game (4) is
// on that list and passes. The block list works regardless of priority: the pause menu (2) beats
// build/buy (4) on numbers, yet build/buy lists it and so refuses it.
bool InGameArbiter::ShouldBlockTarget(int candidate, int blocker)
{
    return (GetTargetPriority(candidate) >= GetTargetPriority(blocker) &&
            !IsTargetInList(candidate, GetAllowTargetList(blocker))) ||
           IsTargetInList(candidate, GetBlockTargetList(blocker));
}

bool InGameArbiter::IsTargetIDValid(int id, bool)
{
    // Only the first 13 ids have a slot. The higher ones stand for conditions and actions that
    // take part in the table but can never be stored, enabled or disabled.
    return id >= 0 && id < kSlots;
}

bool InGameArbiter::IsTargetActive(int id) const
{
    return IsTargetIDValid(id) && mSlots[id] != nullptr;
}

void InGameArbiter::EnableTarget(int id, bool on)
{
    if (IsTargetIDValid(id))
        mEnabled[id] = on;
}

bool InGameArbiter::IsTargetEnabled(int id) const
{
    // An id without a slot counts as enabled, since EnableTarget cannot switch it off; its answer
    // then rests on arbitration alone.
    return !IsTargetIDValid(id) || mEnabled[id];
}

// ---------------------------------------------------------------------------
// Arbitration

bool InGameArbiter::CanOtherEventBlockTarget(int id)
{
    // The state is read through the services on every call and nothing is cached, so the answer
    // holds only for the moment it is given.
    Services& game = GetServices();
    const int interactor = game.PlayerInteractorType();
    const bool camera = game.HasCamera();
    const bool tav = game.HasSelectedTav();
    // A condition that holds answers for itself; one that holds without
    // blocking lets the later ones speak.
    auto blocks = [id](bool holds, int condition) { return holds && ShouldBlockTarget(id, condition); };

    if (blocks(game.IsLifetimeHappinessShowing(), eIGT_LifetimeHappiness))
        return true;
    // Message types 0 to 3 are mapped onto four consecutive ids starting at the system message, so
    // type 1 becomes the yes/no message. Those ids must stay adjacent and in this order.
    for (unsigned int type = 0; type < 4; ++type)
        if (blocks(game.IsMessageShowing(type), eIGT_SystemMessage + static_cast<int>(type)))
            return true;
    // Interactor 11 is weighed with the karma row, whose allow list lets the tav menu through. Any
    // other non-zero interactor uses the row for other tools, which has no exceptions, and 0
    // blocks nothing.
    if (blocks(interactor == 11, eIGT_KarmaPowerTool) || blocks(interactor != 0 && interactor != 11, eIGT_OtherTool))
        return true;
    // The tav test stands first in each pair so that the questions about the selected Tav are
    // asked only when there is one.
    if (blocks(tav && game.IsSelectedInVehicle(), eIGT_Vehicle) || blocks(tav && game.IsSelectedDying(), eIGT_Dying) ||
        blocks(IsTavCurrentlyInWater(), eIGT_InWater))
        return true;
    const bool busy = tav && !game.IsSelectedIdle();
    if (busy && ShouldBlockTarget(id, eIGT_BusyWithObject))
    {
        // The category is looked up only for a candidate this row would block. A category of -1
        // (no object) or 48 does not block here, and the check falls through to the plain busy
        // row. That row lists the pie menu trigger but not the town view, so with category 48 the
        // town view gets past both.
        const int category = game.SelectedActionObjectCategory();
        if (category >= 0 && category != 48)
            return true;
    }
    if (blocks(busy, eIGT_Busy) || blocks(camera && game.IsTavSwitchingInProgress(), eIGT_TavSwitching) ||
        blocks(tav && game.IsSelectedBurningOrFailing(), eIGT_BurningOrFailing) ||
        blocks(game.GetFlowRequest() == 22, eIGT_CustomUiFlow))
        return true;
    return false;
}

bool InGameArbiter::CanMemoryTargetBlockTarget(int id)
{
    // Resident screens exist all through play, so being in use is what counts, not being there.
    // The visible pie menu weighs in at 4 and holds back candidates of 4 and above; the occupied
    // upper-left panel weighs 5, so a candidate at 4 passes it.
    if (mPieMenu && mPieMenu->IsMenuVisible() && ShouldBlockTarget(id, eIGT_PieMenu))
        return true;
    return mUpperLeft && mUpperLeft->IsOccupated() && ShouldBlockTarget(id, eIGT_UpperLeftBusy);
}

bool InGameArbiter::CanActiveInGameTargetBlockTarget(int id)
{
    // The slot number is also the id of the screen in it. The candidate's own slot is included,
    // and since equal priorities block, a screen that is already open refuses a second copy of
    // itself.
    for (int slot = 0; slot < kSlots; ++slot)
        if (mSlots[slot] && ShouldBlockTarget(id, slot))
            return true;
    return false;
}

bool InGameArbiter::IsBlockedFrom(int id)
{
    return CanOtherEventBlockTarget(id) || CanMemoryTargetBlockTarget(id) || CanActiveInGameTargetBlockTarget(id);
}

// More than a question: besides answering, it can hide the relation panel, tell the observer and
// end a tree's wait. Use CanDoAction where only the answer is wanted.
bool InGameArbiter::CanCreateTarget(int id)
{
    if (mUpperLeft && mUpperLeft->IsRelationState() && mUpperLeft->IsRelationHideTimerStarted())
        mUpperLeft->HideRelation(false);
    const bool allowed = IsTargetEnabled(id) && !IsBlockedFrom(id);
    // Equality here means the answer has changed, since one flag stores refusal and the other
    // permission. With mRefused false, a first permission is silent, a refusal is reported once,
    // repeated refusals are silent, and the next permission is reported as kAllowedAgain.
    if (id >= 0 && id < eIGT_Count && mRefused[id] == allowed)
    {
        mRefused[id] = !allowed;
        if (sAnswerObserver)
            sAnswerObserver(id, allowed ? Answer::kAllowedAgain : Answer::kRefused);
    }
    // Only the tree that waits for this very screen is answered: a refusal
    // of anything else must not end the wait of a tree whose screen is up.
    if (!allowed && id == mTreeRequest)
    {
        // Clearing the request is how AsTreeRequest learns that the refusal has already answered
        // the tree.
        mTreeRequest = eIGT_None;
        mResult.Reset();
        GetServices().SetOverrideDialogReturnCode(0);
    }
    return allowed;
}

bool InGameArbiter::CanDoAction(int id)
{
    // Leaves out the enabled flags, so a screen switched off by EnableTarget does not count as
    // blocked here.
    return !IsBlockedFrom(id);
}

bool InGameArbiter::IsNewGame()
{
    return GetServices().IsNewGame();
}

bool InGameArbiter::IsTavOnHomeLot()
{
    return GetServices().IsTavOnHomeLot();
}

bool InGameArbiter::IsTavCurrentlyInWater()
{
    Services& game = GetServices();
    return game.HasSelectedTav() && game.IsSelectedInWater();
}

// ---------------------------------------------------------------------------
// Openers

void InGameArbiter::Open(int id, std::shared_ptr<UIObjectBase> screen)
{
    // A maker may return null; the slot and the result record then stay as they were.
    if (screen)
        SetTarget(id, std::move(screen));
}

void InGameArbiter::CreateTavMenuTarget(short level0, short level1)
{
    if (!CanCreateTarget(eIGT_TavMenu))
        return;
    // The table lets the tav menu open under karma powers, so this extra test is what keeps level
    // 0 shut there. Any other first level still opens.
    if (GetServices().PlayerInteractorType() == 11 && level0 == 0)
        return;
    if (const Factories& make = GetFactories(); make.tavMenu)
        Open(eIGT_TavMenu, make.tavMenu(level0, level1));
    // Looks at the slot rather than assuming success, because a missing maker or a null screen
    // leaves nothing open.
    if (IsTargetActive(eIGT_TavMenu))
        GetServices().SetTutorialPlayed(1);
}

void InGameArbiter::CreateTownView(int mode, unsigned int a, short b)
{
    if (!CanCreateTarget(eIGT_TownView))
        return;
    if (const Factories& make = GetFactories(); make.townView)
        Open(eIGT_TownView, make.townView(mode, a, b));
}

void InGameArbiter::SpawnCareerSelection(const std::unordered_map<short, short>& fullTime,
                                         const std::unordered_map<short, short>& partTime, const Neighbor* tav)
{
    if (!CanCreateTarget(eIGT_CareerSelection))
        return;
    // The accept and cancel callbacks are passed by reference to the arbiter's own members, so
    // they must be filled before this call, and a later change to them reaches any screen that
    // kept the reference.
    if (const Factories& make = GetFactories(); make.careerSelection)
        Open(eIGT_CareerSelection, make.careerSelection(fullTime, partTime, mJobOfferAccept, mJobOfferCancel, tav));
}

void InGameArbiter::StartCareerAction(short career, short level, bool partTime)
{
    if (!CanCreateTarget(eIGT_CareerAction))
        return;
    if (const Factories& make = GetFactories(); make.careerAction)
        Open(eIGT_CareerAction, make.careerAction(career, level, partTime, mCareerActionResult, mCareerActionClose));
}

void InGameArbiter::SpawnOpportunity(unsigned int icon, const ELocString& title, const ELocString& description)
{
    if (!CanCreateTarget(eIGT_Opportunity))
        return;
    if (const Factories& make = GetFactories(); make.opportunity)
        Open(eIGT_Opportunity, make.opportunity(icon, title, description, mOpportunityAnswer));
}

void InGameArbiter::StartShopping(unsigned int kind, short objectId)
{
    if (!CanCreateTarget(eIGT_Shopping))
        return;
    if (const Factories& make = GetFactories(); make.shopping)
        Open(eIGT_Shopping, make.shopping(kind, objectId));
}

void InGameArbiter::CreateBuildBuyTarget(int item)
{
    // Arbitration comes first, so a refused request shows neither of the explanations below.
    if (!CanCreateTarget(eIGT_BuildBuy))
        return;
    Services& game = GetServices();
    // Author mode lifts only the home lot rule; the fire check after it still applies.
    if (!game.IsAuthorMode() && !IsTavOnHomeLot())
    {
        game.ShowTutorialWindow(game.GetUIString("BuildBuy_StartFromHomeLot"));
        return;
    }
    if (game.CountFiresOnPlayerLot() > 0)
    {
        game.ShowTutorialWindow(game.GetUIString("BuildBuy_DontPlayWithFire"));
        return;
    }
    if (const Factories& make = GetFactories(); make.buildBuy)
        Open(eIGT_BuildBuy, make.buildBuy(item));
}

void InGameArbiter::CreateTavPickerTarget(int filter, int value, int skill, bool flag)
{
    if (!CanCreateTarget(eIGT_TavPicker))
        return;
    if (const Factories& make = GetFactories(); make.tavPicker)
        Open(eIGT_TavPicker, make.tavPicker(filter, value, skill, flag));
}

void InGameArbiter::CreatePauseMenuTarget(ePauseMenuFlags flags, CBFunctor0 onClose)
{
    if (!CanCreateTarget(eIGT_PauseMenu))
        return;
    if (const Factories& make = GetFactories(); make.pauseMenu)
        Open(eIGT_PauseMenu, make.pauseMenu(flags, onClose));
}

// Makes only the tav switcher and the kick-out screen. Any other id goes through arbitration, with
// its side effects, and then opens nothing.
void InGameArbiter::CreateTarget(int id)
{
    // Only the trees open the kick-out screen, and one waits for it.
    if (id == eIGT_KickOut && mTreeRequest != eIGT_KickOut)
    {
        // The lambda calls this method again. By then mTreeRequest is the kick-out id, so the
        // second pass skips this branch and goes on to open the screen.
        AsTreeRequest(eIGT_KickOut, [this] { CreateTarget(eIGT_KickOut); });
        return;
    }
    if (!CanCreateTarget(id))
        return;
    const Factories& make = GetFactories();
    if (id == eIGT_TavSwitcher)
    {
        // A household member still out of the world would be switched to
        // nothing: no screen and no message.
        if (!GetServices().IsHouseholdSpawned())
            return;
        if (make.tavSwitcher)
            Open(id, make.tavSwitcher());
    }
    else if (id == eIGT_KickOut && make.kickOut)
        Open(id, make.kickOut());
}

// ---------------------------------------------------------------------------
// The trees' custom screens

void InGameArbiter::AsTreeRequest(int id, const std::function<void()>& open)
{
    // The openers return nothing, so this mark carries the outcome: it is set before the opener
    // runs, and CanCreateTarget clears it on a refusal.
    mTreeRequest = id;
    open();
    // Answered by a refusal, or the screen is up and answers when it closes;
    // either way later refusals are no longer this tree's.
    const bool answered = mTreeRequest != id;
    mTreeRequest = eIGT_None;
    // The slot alone cannot tell the outcome, since a request may be refused precisely because
    // that screen is already open. Testing answered first keeps such a refusal from being answered
    // twice.
    if (!answered && !IsTargetActive(id))
    {
        // Allowed but nothing was made (no maker installed): the tree must
        // not wait for a screen that never comes.
        mResult.Reset();
        GetServices().SetOverrideDialogReturnCode(0);
    }
}

void InGameArbiter::CreateTavPickerTarget(int kind, short filter, int, bool option)
{
    // The cast to int selects the ordinary overload; with a short second argument the call would
    // come back here and never end. The arguments shift on the way: kind becomes the filter,
    // filter becomes the value, and the skill is fixed at 0.
    AsTreeRequest(eIGT_TavPicker, [&] { CreateTavPickerTarget(kind, static_cast<int>(filter), 0, option); });
}

void InGameArbiter::LaunchMAKInGame(Neighbor* record, int mode)
{
    // The tree's person is the one create-a-Tav edits.
    const int selected = GetServices().GetSelectedNeighborId();
    // Without a record the selected Tav's id is used, and -1, meaning nobody is selected, becomes
    // 0.
    const short id = record ? record->GetID() : static_cast<short>(selected < 0 ? 0 : selected);
    LaunchMAKInGame(mode, id);
}

void InGameArbiter::CreateTownView(int mode, short a, short b)
{
    // The unsigned cast keeps this from calling itself, as the other overload is the one that
    // takes an unsigned second argument.
    AsTreeRequest(eIGT_TownView, [&] { CreateTownView(mode, static_cast<unsigned int>(a), b); });
}

void InGameArbiter::StartShopping(short kind, short objectId)
{
    // Here too the unsigned cast leads to the ordinary opener instead of back into this one.
    AsTreeRequest(eIGT_Shopping, [&] { StartShopping(static_cast<unsigned int>(kind), objectId); });
}

// No arbitration happens here: the call always goes through. The flow request is set last, so
// whoever acts on it finds the mode, ids, lot and time already stored.
void InGameArbiter::LaunchMAKInGame(int mode, short neighbourId)
{
    Services& game = GetServices();
    game.SetUIDBInt("MAK_mode", mode);
    game.SetUIDBInt("MAK_neighborID", neighbourId);
    game.SetUIDBInt("MAK_lotnumber", game.GetLoadedLotNumber());
    game.SetUIDBInt("MAK_CurrentGameTime", game.GetCurrentGameTimeWord());
    if (game.HasSelectedTav())
        game.SetMAKNeighborId(game.GetSelectedNeighborId());
    game.SetFlowRequest(8);
}

UpperLeftView* InGameArbiter::GetAction()
{
    // A borrowed pointer: the arbiter keeps ownership. It is null until the third load step has
    // run and again after KillAll.
    return mUpperLeft.get();
}

// ---------------------------------------------------------------------------
// Slots

std::shared_ptr<UIObjectBase> InGameArbiter::GetTarget(int id) const
{
    // The caller gets a shared pointer of its own, so a screen it holds on to outlives the release
    // of the slot.
    return IsTargetIDValid(id) ? mSlots[id] : nullptr;
}

// Stores without asking for permission, so the caller must have done the arbitration. A screen
// already in the slot loses the arbiter's reference, and a null screen empties the slot without a
// word to the observer.
void InGameArbiter::SetTarget(int id, std::shared_ptr<UIObjectBase> screen)
{
    if (!IsTargetIDValid(id))
        return;
    mSlots[id] = std::move(screen);
    if (sAnswerObserver && mSlots[id])
        sAnswerObserver(id, Answer::kOpened);
    // Raising follows the store. The career action raises both the heads-up display and the
    // notifications, in that order; career selection and opportunity raise only the notifications.
    if (mLiveMode && ShouldLiveModeToTop(id))
        mLiveMode->ScreenToTop();
    if (mTNS && ShouldTNSToTop(id))
        mTNS->ScreenToTop();
    // Clears what an earlier screen left, so a tree does not read an old pick. It runs after the
    // maker, so a screen must not write its result while it is being built.
    mResult.Reset();
}

void InGameArbiter::DestoryTarget(int id)
{
    if (!IsTargetIDValid(id) || !mSlots[id])
        return;
    // Moved out first, so a destructor that asks the arbiter sees the slot
    // already empty.
    std::shared_ptr<UIObjectBase> released = std::move(mSlots[id]);
    mSlots[id].reset();
}

// Empties the slots at once, without waiting for exit flags, while the resident screens are only
// reset and stay alive. ResetAll passes eIGT_None so that no slot is spared.
void InGameArbiter::ResetAllExcept(int keep)
{
    if (mPieMenu)
        mPieMenu->CloseMenu(false, false, true);
    GetServices().InitDirectControlData();
    if (mUpperLeft)
    {
        mUpperLeft->ActionEnd();
        mUpperLeft->HideRelation(false);
    }
    if (mLiveMode)
        mLiveMode->ResetAndRefresh();
    for (int id = 0; id < kSlots; ++id)
        if (id != keep)
            DestoryTarget(id);
}

void InGameArbiter::KillAll()
{
    // The transient screens go first, while the resident ones still exist for their destructors to
    // reach.
    ResetAll();
    mLiveMode.reset();
    mUpperLeft.reset();
    // The global link is a raw pointer that would dangle once mPieMenu is released, so it is
    // cleared beforehand, and only if it still names this arbiter's menu.
    if (GetInGamePieMenu() == mPieMenu.get())
        SetInGamePieMenu(nullptr);
    mPieMenu.reset();
    // The notification link shares ownership; left in place it would keep the stack alive after
    // the arbiter let go of it.
    if (GetNotificationStack() == mTNS)
        SetNotificationStack(nullptr);
    // mLoadStep is left alone, so after a finished load Update does not build the resident screens
    // again.
    mTNS.reset();
    Services& game = GetServices();
    game.DestroyInGameSingletons();
    game.ResetMessageWindows();
}

// Static so that code handling money needs no arbiter at hand; with none alive the call does
// nothing. Build/buy is told only while its slot is filled.
void InGameArbiter::NotifyFamilyFundChanged()
{
    InGameArbiter* arbiter = Existing();
    if (!arbiter)
        return;
    if (arbiter->mLiveMode)
        arbiter->mLiveMode->NotifyFamilyFundChanged();
    if (const Factories& make = GetFactories(); make.buildBuyFundsChanged && arbiter->GetBuildBuy())
        make.buildBuyFundsChanged();
}

// ---------------------------------------------------------------------------
// Update, load and refresh

void InGameArbiter::Update()
{
    // One load step per call, and nothing else until all five are done, which spreads the cost of
    // building the screens over several frames.
    if (mLoadStep < kLoadSteps)
    {
        Load();
        return;
    }
    Services& game = GetServices();
    // With no Tav selected the refresh cycle stands still too, so a screen that has set its exit
    // flag waits in its slot.
    if (!game.HasSelectedTav())
        return;
    OpenPendingEntryMap();
    RefreshTargets();
    if (game.HasSimulator() && !game.IsSimulatorPaused() && mLiveMode && mLiveMode->IsDisplayReady())
    {
        UpdateDayOfWeek();
        UpdateTime();
    }
}

void InGameArbiter::Load()
{
    const Factories& make = GetFactories();
    switch (mLoadStep)
    {
    case 0:
        if (!mPieMenu && make.pieMenu)
        {
            mPieMenu = make.pieMenu();
            SetInGamePieMenu(mPieMenu.get());
        }
        break;
    case 1:
        if (!mLiveMode && make.liveMode)
            mLiveMode = make.liveMode();
        break;
    case 2:
        if (!mUpperLeft)
            mUpperLeft = std::make_shared<UpperLeftTarget>();
        break;
    case 3:
        if (!mTNS)
        {
            mTNS = std::make_shared<TNSTarget>();
            SetNotificationStack(mTNS);
        }
        break;
    case 4:
        if (IsNewGame())
        {
            CreateTownView(0, 4u, static_cast<short>(0));
            // Judged by the slot, so the map stays pending whether it was refused or had no maker.
            mEntryMapPending = !IsTargetActive(eIGT_TownView);
        }
        break;
    default:
        mLoadStep = kLoadSteps;
        return;
    }
    // The step advances even when a maker was missing: the load never stalls, but that screen is
    // not tried again.
    mLoadStep = std::min<unsigned int>(mLoadStep + 1, kLoadSteps);
}

// The new game's first lot is bought on the entry map, which nothing else
// opens. A map refused at the load (the camera still flying in, the tav busy
// with her first action) is opened at the first update nothing would hide
// it and the camera has landed: the tav's own doings never end in a lively
// house, and the map holds the game while it shows.
bool InGameArbiter::CanOpenEntryMap()
{
    // A shorter list than CanOtherEventBlockTarget: vehicle, dying, water, busy, burning, the
    // interactor and the flow request are left out. Messages still go through the table, where the
    // town view (4) loses to all four kinds, the tutorial message (4) by the tie.
    Services& game = GetServices();
    if (!IsTargetEnabled(eIGT_TownView) || game.IsLifetimeHappinessShowing())
        return false;
    // The map takes the camera over and gives back the mode it found: not
    // one still flying to the tav.
    if (game.HasCamera() && game.IsTavSwitchingInProgress())
        return false;
    for (unsigned int type = 0; type < 4; ++type)
        if (game.IsMessageShowing(type) &&
            ShouldBlockTarget(eIGT_TownView, eIGT_SystemMessage + static_cast<int>(type)))
            return false;
    return !CanMemoryTargetBlockTarget(eIGT_TownView) && !CanActiveInGameTargetBlockTarget(eIGT_TownView);
}

void InGameArbiter::OpenPendingEntryMap()
{
    if (!mEntryMapPending)
        return;
    // Once the game no longer counts as new the map has lost its purpose, and the wait is dropped
    // for good.
    if (!IsNewGame())
    {
        mEntryMapPending = false;
        return;
    }
    if (!CanOpenEntryMap())
        return;
    // Calls Open directly, because CanCreateTarget would apply the full set of conditions and
    // refuse again for a busy Tav.
    if (const Factories& make = GetFactories(); make.townView)
        Open(eIGT_TownView, make.townView(0, 4u, static_cast<short>(0)));
    // Stays pending if the maker was missing or gave null, so the next update tries again.
    mEntryMapPending = !IsTargetActive(eIGT_TownView);
}

// True when no slot is filled. In the table only the career action permits refreshing, so any
// other open screen stops it.
bool InGameArbiter::CanRefresh() const
{
    for (int id = 0; id < kSlots; ++id)
        if (mSlots[id])
        {
            const stInGameTargetInfo* row = GetTargetInfo(id);
            if (!row || !row->refreshAllowed)
                return false;
        }
    return true;
}

void InGameArbiter::RefreshTargets()
{
    // While an open screen forbids refreshing, every call jumps to the release step, so a closing
    // screen goes at the next call. Otherwise the steps run 0, 1, 2, 3 and a closing screen may
    // wait up to four calls.
    if (!CanRefresh())
        mRefreshStep = 3;
    switch (mRefreshStep)
    {
    case 0:
        if (mLiveMode)
            mLiveMode->Refresh(false);
        break;
    case 1:
        if (mUpperLeft)
            mUpperLeft->Refresh();
        break;
    case 2:
        if (mTNS)
            mTNS->Refresh();
        break;
    case 3:
        ExitNDelete();
        break;
    default:
        mRefreshStep = 4;
        break;
    }
    ++mRefreshStep;
    if (mRefreshStep >= 4)
        mRefreshStep = 0;
}

void InGameArbiter::ExitNDelete()
{
    // A screen closes by raising its flag and is released from here, rather than being destroyed
    // in the middle of its own handling.
    for (int id = 0; id < kSlots; ++id)
        if (mSlots[id] && mSlots[id]->ToExit())
            DestoryTarget(id);
}

void InGameArbiter::UpdateDayOfWeek()
{
    Services& game = GetServices();
    const int month = game.GetGlobal(7);
    const int day = game.GetGlobal(1);
    // Both values start at kNeverSeen, so the first call always goes through; later ones stop here
    // until either global changes.
    if (month == mLast.global7 && day == mLast.global1)
        return;
    mLast.global7 = month;
    mLast.global1 = day;
    // Keeps the index within the day keys: 0 becomes 1 and 9 becomes 7.
    const int numeral = std::clamp(game.GetDayOfWeekNumeral(), 1, 7);
    game.SetUIDBString("dayofweek", game.GetUIString(mDayKeys[numeral]));
    if (mLiveMode)
        mLiveMode->RefreshDay();
}

void InGameArbiter::UpdateTime()
{
    Services& game = GetServices();
    const int minute = game.GetGlobal(5);
    if (minute == mLast.minute)
        return;
    mLast.minute = minute;
    const std::u16string text = game.GetTimeString(game.GetGlobal(0), minute);
    // Copied into unsigned shorts, the type the converter takes, with a closing zero added because
    // the length is passed as -1 rather than as a count.
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    // The converter never writes part of a character, so a long localised
    // time is cut on a character's boundary.
    UCS2ToUTF8(wide.data(), -1, mLast.timeText, kTimeTextSize);
    // While an open screen forbids refreshing, the display is not told, but mLast.timeText already
    // holds the new text.
    if (mLiveMode && CanRefresh())
        mLiveMode->RefreshTime(mLast.timeText);
}

} // namespace UI
