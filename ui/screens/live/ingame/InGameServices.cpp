// The arbiter's questions and requests as the running game answers them.
#include "engine/resource/EResourceManager.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "game/standins/TownStandIns.h"
#include "interactors/core/InteractorManager.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/RelationshipUtil.h"
#include "ui/screens/live/ingame/TavPickers.h"
#include "ui/screens/live/shopping/ShoppingTarget.h"
#include "ui/screens/live/tavmenu/NeedTable.h"
#include "ui/screens/live/town/TownViewTable.h"
#include "ui/screens/live/town/TownViewTarget.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/frontend/PauseMenuTarget.h"
#include "ui/screens/system/hud/KickOutTarget.h"
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

namespace UI
{

namespace
{

// The result can be null, so each caller below tests it and gives its own answer for nobody being
// selected.
cXPerson* Selected()
{
    return _globals.GetSelectedPerson();
}

// Null text gives an empty string, the same as text of no length. Units are copied one by one up
// to the terminator, so surrogate pairs pass through unchanged.
std::u16string FromWide(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(*text);
    return out;
}

} // namespace

InGameArbiter::Services::~Services() = default;

int InGameArbiter::Services::PlayerInteractorType()
{
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    // Without a manager the answer is 0, whereas the pie menu's own version of this question falls
    // back to kDirectControl.
    return manager ? static_cast<int>(manager->GetPlayerInteractorType(0)) : 0;
}

bool InGameArbiter::Services::HasCamera()
{
    return _globals.GetCam() != nullptr;
}

bool InGameArbiter::Services::IsCameraFarFromTav()
{
    const ETavsCam* camera = _globals.GetCam();
    return camera && camera->IsCameraFarFromTav();
}

bool InGameArbiter::Services::IsTavSwitchingInProgress()
{
    const ETavsCam* camera = _globals.GetCam();
    return camera && camera->IsTavSwitchingInProgress();
}

bool InGameArbiter::Services::HasSelectedTav()
{
    return Selected() != nullptr;
}

bool InGameArbiter::Services::IsSelectedInVehicle()
{
    cXPerson* person = Selected();
    if (!person)
        return false;
    // The manager is fetched only after HasTransportationMgr says there is one. A vehicle that is
    // still waiting already counts as being in one.
    return (person->HasTransportationMgr() && person->GetTransportationMgr().IsVehicleWaiting()) ||
           person->IsInVehicle();
}

bool InGameArbiter::Services::IsSelectedDying()
{
    const cXPerson* person = Selected();
    return person && person->IsPersonDying();
}

bool InGameArbiter::Services::IsSelectedInWater()
{
    // The swimming states of the person's locomotion.
    const cXPerson* person = Selected();
    return person && person->IsInWater();
}

bool InGameArbiter::Services::IsSelectedIdle()
{
    cXPerson* person = Selected();
    // With nobody selected the answer is true, whereas the pie menu's IsSelectedTavIdle answers
    // false in that case.
    return !person || person->IsIdle();
}

int InGameArbiter::Services::SelectedActionObjectCategory()
{
    cXPerson* person = Selected();
    // Each step depends on the one before, so a null at any point carries through to the -1 below.
    const Interaction* action = person ? person->GetCurrentAction() : nullptr;
    const cXObject* object = action ? action->GetObject() : nullptr;
    // The cast keeps a real category between 0 and 65535, so -1 can only mean that there is no
    // person, action or object: stored data of -1 would come out as 65535.
    return object ? static_cast<unsigned short>(object->GetData(59)) : -1;
}

bool InGameArbiter::Services::IsSelectedBurningOrFailing()
{
    cXPerson* person = Selected();
    if (!person)
        return false;
    const Neighbor* record = person->GetNeighbor();
    // Burning counts even for a person without a neighbour record; only the motive test needs the
    // record.
    return person->IsBurning() || (record && record->IsInMotiveFailure());
}

bool InGameArbiter::Services::IsLifetimeHappinessShowing()
{
    // The lifetime-happiness window comes with the heads-up display's
    // library; until then it never shows.
    return false;
}

bool InGameArbiter::Services::IsMessageShowing(unsigned int type)
{
    const NewTrcTarget* window = NewTrcTarget::Existing();
    // A window that is unloading no longer counts as showing, even if it still reports the type.
    return window && window->IsShowing(type) && !window->IsUnloading();
}

int InGameArbiter::Services::GetFlowRequest()
{
    return static_cast<int>(StateMachineFlow::GetFlowRequest());
}

void InGameArbiter::Services::SetFlowRequest(int request)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
}

bool InGameArbiter::Services::IsNewGame()
{
    return _globals.GetTransitionType() == 1;
}

bool InGameArbiter::Services::IsTavOnHomeLot()
{
    cXPerson* person = Selected();
    AbstractLot* lot = person ? person->GetCurrentLot() : nullptr;
    const LotsLayout* layout = LotsLayout::Instance();
    // Lots are compared by logical ID, and a missing person, lot, layout or current house gives
    // false before the IDs are read.
    if (!lot || !layout || !_globals.GetCurHouse())
        return false;
    return lot->GetLogicalLotID() == layout->GetPlayerLogicalLotId();
}

bool InGameArbiter::Services::IsAuthorMode()
{
    return _gd.IsAuthorMode();
}

int InGameArbiter::Services::CountFiresOnPlayerLot()
{
    const LotsLayout* layout = LotsLayout::Instance();
    const LogicalLot* lot = layout ? layout->GetLogicalLotFromID(layout->GetPlayerLogicalLotId()) : nullptr;
    // Without a layout or a lot there is no area to count in, and the answer is 0.
    return lot ? CountWorldFires(lot->GetBounds()) : 0;
}

bool InGameArbiter::Services::IsHouseholdSpawned()
{
    cXPerson* person = Selected();
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    Family* family = record ? record->GetFamily() : nullptr;
    const Neighborhood* town = GetNeighborhood();
    // No family or no town leaves no member to check, so the answer is true rather than false.
    if (!family || !town)
        return true;
    // Each member needs a neighbour record, a person object and a finished spawn; the first who
    // lacks one of these ends the search with false.
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        const Neighbor* other = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        if (!other || !other->GetPerson() || !GetSpawnerManager().IsTavSpawned(other->GetPerson()))
            return false;
    }
    return true;
}

bool InGameArbiter::Services::HasSimulator()
{
    return GetSimulator() != nullptr;
}

bool InGameArbiter::Services::IsSimulatorPaused()
{
    const cSimulator* simulator = GetSimulator();
    // Without a simulator the answer is false, so a false here does not prove that time is
    // running; HasSimulator tells the two cases apart.
    return simulator && simulator->IsPaused();
}

short InGameArbiter::Services::GetGlobal(int index)
{
    const cSimulator* simulator = GetSimulator();
    // 0 also stands for a missing simulator, so a caller cannot tell that from a global that holds
    // 0. GetLoadedLotNumber inherits this.
    return simulator ? simulator->GetGlobal(index) : 0;
}

int InGameArbiter::Services::GetDayOfWeekNumeral()
{
    // The leading :: reaches the free function; without it the name would find this method, which
    // would call itself without end.
    return ::GetDayOfWeekNumeral();
}

std::u16string InGameArbiter::Services::GetTimeString(int hour, int minute)
{
    BString2 text;
    ::GetTimeString(hour, minute, nullptr, text);
    return FromWide(text.c_str());
}

std::u16string InGameArbiter::Services::GetUIString(const char* key)
{
    // The temporary string lives until the end of this statement, long enough for FromWide to copy
    // it.
    return FromWide(_globals.GetNewUIString(key, true).c_str());
}

void InGameArbiter::Services::SetUIDBString(const char* name, const std::u16string& text)
{
    // char16_t and unsigned short are distinct types, so the text is copied into an array of the
    // type the call takes, and a terminator is added by hand. The array lasts only until this
    // method returns.
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    UIDB::UIDBSetString(name, wide.data());
}

void InGameArbiter::Services::SetUIDBInt(const char* name, int value)
{
    UIDB::UIDBSetInt(name, value);
}

void InGameArbiter::Services::SetTutorialPlayed(int tutorial)
{
    GetOptionsRecon().SetTutorialPlayed(static_cast<Tutorial>(tutorial), 1);
}

void InGameArbiter::Services::ShowTutorialWindow(const std::u16string& text)
{
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    NewTrcTarget::GetSingleton().ShowTutorialWindow(wide.data(), 1, CBFunctor1<int>());
}

void InGameArbiter::Services::SetOverrideDialogReturnCode(int code)
{
    cXObject::SetOverrideDialogReturnCode(code);
}

int InGameArbiter::Services::GetLoadedLotNumber()
{
    return GetGlobal(cSimulator::kGlobalHouseNumber);
}

int InGameArbiter::Services::GetCurrentGameTimeWord()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetCurrentGameTime().GetSeconds() : 0;
}

int InGameArbiter::Services::GetSelectedNeighborId()
{
    cXPerson* person = Selected();
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    // -1 covers both nobody being selected and a person without a record.
    return record ? record->GetID() : -1;
}

void InGameArbiter::Services::SetMAKNeighborId(int id)
{
    _gd.SetSelectedNeighborID(id);
}

void InGameArbiter::Services::InitDirectControlData()
{
    if (FlashPiMenu* builder = GameData::GetPlayerPiMenu())
        builder->InitDirectControlData();
}

void InGameArbiter::Services::DestroyInGameSingletons()
{
    RelationshipUtil::DestroySingleton();
    // The screens' own singletons live in the libraries above this one.
    if (GameHooks* hooks = GetGameHooks(GameSubsystem::kBuildBuy))
        hooks->DestroySingletons();
    NeedTable::DestroySingleton();
    TownViewTable::DestroySingleton();
    // The window is looked up first so that hiding is tried only on one that is there, and the
    // hiding comes before the singleton is destroyed.
    if (LifetimeHappinessTarget* window = LifetimeHappinessTarget::Existing())
        window->HideDialog();
    LifetimeHappinessTarget::DestroySingleton();
}

void InGameArbiter::Services::ResetMessageWindows()
{
    if (NewTrcTarget* window = NewTrcTarget::Existing())
        window->ResetWindow();
}

namespace
{

std::unique_ptr<InGameTarget> MakeArbiter()
{
    return std::make_unique<InGameArbiter>();
}

} // namespace

void InstallInGameScreens()
{
    // Only a maker is registered here; the arbiter itself is built when the factory is called.
    SetInGameTargetFactory(&MakeArbiter);
    // The system screens the arbiter opens itself.
    InGameArbiter::Factories& make = InGameArbiter::GetFactories();
    // The table is held by reference, so these assignments fill the one the arbiter reads. The
    // lambdas capture nothing, and each call builds a new screen owned by the returned pointer.
    make.pauseMenu = [](ePauseMenuFlags flags, CBFunctor0 onClose) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<PauseMenuTarget>(flags, onClose);
    };
    make.kickOut = []() -> std::shared_ptr<UIObjectBase> { return std::make_shared<KickOutTarget>(); };
    InstallTavPickers();
    InstallShoppingScreen();
    InstallTownView();
    // Switching the controlled Tav closes every in-game screen but the
    // switcher that asked for it.
    EGlobal::SelectionHooks hooks = _globals.GetSelectionHooks();
    hooks.closeScreens = [] {
        // The hook may fire while no arbiter exists, so the arbiter is looked up at each call
        // rather than captured here.
        if (InGameArbiter* arbiter = InGameArbiter::Existing())
            arbiter->ResetAllExcept(InGameArbiter::eIGT_TavSwitcher);
    };
    // The hooks were read as a whole and only closeScreens was replaced, so the others go back as
    // they were.
    _globals.SetSelectionHooks(std::move(hooks));
    GameStandIns::GameHouseholdServices::SetFundsChangedHook(&InGameArbiter::NotifyFamilyFundChanged);
}

} // namespace UI
