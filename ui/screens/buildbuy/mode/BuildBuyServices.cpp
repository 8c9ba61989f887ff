// The build/buy screen's questions and requests as the running game answers
// them, and its maker in the in-game arbiter.
#include "engine/formats/data/ERDataset.h"
#include "engine/resource/EResourceManager.h"
#include "game/ETavsApp.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/standins/ShellStandIns.h"
#include "interactors/build/BlueprintInteractor.h"
#include "interactors/build/GrabManipulator.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallManipulator.h"
#include "interactors/tools/WallPainter.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "presentation/house/EHouse.h"
#include "presentation/streaming/ShouldLoadObjectFtor.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/House.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/core/menus/UIStaticTables.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/buildbuy/catalog/TileSets.h"
#include "ui/screens/buildbuy/mode/BuildBuyTarget.h"
#include "ui/screens/buildbuy/shell/BuildBuyUtils.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/town/TownViewServices.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"

namespace UI
{

namespace
{

cXPerson* Selected()
{
    return _globals.GetSelectedPerson();
}

Family* SelectedHousehold()
{
    // Either link may be absent: nobody selected, or a person without a neighbour record. Both
    // give null, which callers treat as having no household.
    cXPerson* person = Selected();
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? record->GetFamily() : nullptr;
}

LogicalLot* PlayerLot()
{
    const LotsLayout* layout = LotsLayout::Instance();
    return layout ? layout->GetPlayerLogicalLot() : nullptr;
}

InteractorModule::InteractorManager* Interactors()
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    // A manager that exists but is not yet initialized counts as absent, so callers need only one
    // null test.
    return manager && manager->IsInitialized() ? manager : nullptr;
}

} // namespace

BuildBuyTarget::Services::~Services() = default;

void BuildBuyTarget::Services::SetBuildBuyMode(bool on)
{
    // The mode is held in two places, the game data and the headless services, and both must
    // change together or their readers would disagree.
    _gd.SetBuildBuyMode(on);
    GameStandIns::HeadlessGameServices::SetBuildBuyMode(on);
}

void BuildBuyTarget::Services::SetBuildBuyPlayer(int player)
{
    _gd.SetBuildBuyPlayer(player);
}

void BuildBuyTarget::Services::SetFlowRequest(int request)
{
    // The number is cast without a range check, so callers must pass a value of eGameState.
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
}

void BuildBuyTarget::Services::NotifyEvent(int event, int value)
{
    // With no event manager the event is dropped. The selected person is passed along as found,
    // which may be null.
    if (Simulation::Events::EventManager* events = Simulation::Events::GetEventManager())
        events->Notify(static_cast<Simulation::Events::EventID>(event), static_cast<unsigned int>(value), Selected());
}

bool BuildBuyTarget::Services::GetCamera(CameraState& state)
{
    ETavsCam* camera = _globals.GetCam();
    TavsCameraParameters* limits = camera ? camera->GetParamsRecord() : nullptr;
    // `limits` is null when there is no camera too, so this one test covers both. `state` is left
    // untouched on false.
    if (!limits)
        return false;
    state.mode = static_cast<int>(camera->GetMode());
    state.zoom = camera->GetZoom();
    state.tilt = camera->GetTilt();
    state.minZoom = limits->m_minZoom;
    state.maxZoom = limits->m_maxZoom;
    state.minTilt = limits->m_minTilt;
    state.maxTilt = limits->m_maxTilt;
    return true;
}

void BuildBuyTarget::Services::SetCamera(const CameraState& state)
{
    ETavsCam* camera = _globals.GetCam();
    TavsCameraParameters* limits = camera ? camera->GetParamsRecord() : nullptr;
    if (!limits)
        return;
    // The order is limits, mode, then zoom and tilt. The limits go in first so that the zoom and
    // tilt of a state are set under that same state's limits, not under those of the view being
    // left.
    limits->m_minZoom = state.minZoom;
    limits->m_maxZoom = state.maxZoom;
    limits->m_minTilt = state.minTilt;
    limits->m_maxTilt = state.maxTilt;
    // The mode is set only when it differs, so restoring a state within the same mode does not
    // start a mode change.
    if (camera->GetMode() != static_cast<ETavsCam::CameraMode>(state.mode))
        camera->SetMode(static_cast<ETavsCam::CameraMode>(state.mode));
    // Zoom and tilt come last, so the state's values stand whatever the change of mode did to
    // them.
    camera->SetZoom(state.zoom);
    camera->SetTilt(state.tilt);
}

void BuildBuyTarget::Services::ReleaseDirectorCamera()
{
    // The current camera is released only while the director is in control; otherwise the call
    // does nothing.
    if (CameraDirector* director = _globals.GetCameraDirector();
        director && InteractorModule::IsCameraDirectorInControl())
        director->ReleaseCurrentCamera();
}

void BuildBuyTarget::Services::CenterOnSelectedTav()
{
    if (ETavsCam* camera = _globals.GetCam())
        camera->CenterOnSelectedTav();
}

void BuildBuyTarget::Services::InstallStreamingFilter(bool buildBuy)
{
    ETavsApp* app = ETavsApp::Get();
    if (!app)
        return;
    // Each call hands over a newly allocated filter and keeps no pointer to it. Entering and
    // leaving the mode must both call this, since a filter stays until the next one replaces it.
    if (buildBuy)
        app->GetViewableRegionMgr().SetShouldLoadObjectFtor(new BBShouldLoadObjectFtor);
    else
        app->GetViewableRegionMgr().SetShouldLoadObjectFtor(new InGameShouldLoadObjectFtor);
}

void BuildBuyTarget::Services::LoadScreen(int id)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(id);
}

void BuildBuyTarget::Services::UnloadScreen(int id)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(id);
}

void BuildBuyTarget::Services::SetHandlesInput(int id, bool on)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(id, on);
}

void BuildBuyTarget::Services::PlaySound(const char* name)
{
    // The sound goes through the build/buy screen itself, so nothing plays when that screen does
    // not exist. The id is calculated from the name on each call.
    if (BuildBuyTarget* screen = BuildBuyTarget::Existing())
        screen->InstallAudio(name, EResourceManager::CalcId(name, true));
}

void BuildBuyTarget::Services::RequestDataSet(const char* name)
{
    // The mode's resources are wanted loaded, not kept: a set already there
    // gives its extra reference back at once.
    if (EResource* set = _datasetman.AddRefAsync(name))
        _datasetman.DelRef(set, kDelRefDefault);
}

void BuildBuyTarget::Services::PlayMusic(UIObjectBase& screen)
{
    screen.PlayRandomMusic(UITables::BuildBuyTarget::kSampleMusics, 2);
}

void BuildBuyTarget::Services::StopMusic(UIObjectBase& screen)
{
    screen.StopRandomMusic();
}

void BuildBuyTarget::Services::TakeControl(UIObjectBase& screen)
{
    // Paired with ReleaseControl, which must be called on the same screen to give control back.
    screen.UITakeControl(UIObjectBase::kControlAllPaused);
}

void BuildBuyTarget::Services::ReleaseControl(UIObjectBase& screen)
{
    screen.UIReleaseControl();
}

bool BuildBuyTarget::Services::IsLoadingIconActivated()
{
    // A static question, so it is asked without going through Interactors() and needs no
    // initialized manager.
    return InteractorModule::InteractorManager::IsLoadingIconActivated();
}

bool BuildBuyTarget::Services::IsAuthorMode()
{
    return _gd.IsAuthorMode();
}

bool BuildBuyTarget::Services::CanPlaceWallOutside()
{
    return IsDebugOptionOn("can_place_wall_outside");
}

int BuildBuyTarget::Services::GetPlayerLotId()
{
    LogicalLot* lot = PlayerLot();
    // -1 stands for having no player lot.
    return lot ? lot->GetLogicalLotID() : -1;
}

bool BuildBuyTarget::Services::PlayerLotHasShell()
{
    LogicalLot* lot = PlayerLot();
    return lot && lot->GetShell();
}

int BuildBuyTarget::Services::GetStoryCount()
{
    LogicalLot* lot = PlayerLot();
    // Stories are counted only on a lot with a shell; an empty lot answers 0, just as a missing
    // lot does.
    return lot && lot->GetShell() ? lot->GetNbStory() : 0;
}

bool BuildBuyTarget::Services::GetFunds(int& funds)
{
    Family* family = SelectedHousehold();
    // Without a household `funds` keeps the caller's value, so it may be read only when the answer
    // is true.
    if (!family)
        return false;
    funds = family->GetFunds();
    return true;
}

bool BuildBuyTarget::Services::GetInventoryState(bool& hasRecord, bool& hasInventory, bool& empty)
{
    cXPerson* person = Selected();
    Neighbor* record = person ? person->GetNeighbor() : nullptr;
    hasRecord = record != nullptr;
    // On this path only hasRecord has been written; hasInventory and empty keep whatever the
    // caller put in them.
    if (!record)
        return false;
    const InventoryItems* items = record->GetFamilyInventory();
    hasInventory = items != nullptr;
    // A record without an inventory reports hasInventory false and empty true, so a caller that
    // only asks about emptiness needs no further test.
    empty = !items || items->CountItems() == 0;
    return true;
}

bool BuildBuyTarget::Services::ChangeActiveInteractor(const InteractorModule::Interactor::InteractorParams& params)
{
    InteractorModule::InteractorManager* manager = Interactors();
    // False means either that no initialized manager exists or that the manager did not make the
    // change; the caller cannot tell which.
    return manager && manager->ChangeActiveInteractor(&params);
}

bool BuildBuyTarget::Services::SetInteractorToNull()
{
    InteractorModule::InteractorManager* manager = Interactors();
    return manager && manager->ChangeActiveInteractorToNull(0);
}

int BuildBuyTarget::Services::GetPlayerInteractorType()
{
    InteractorModule::InteractorManager* manager = Interactors();
    // Without a manager the answer is kAnyInteractor, so callers must not take that value for a
    // particular tool.
    return manager ? static_cast<int>(manager->GetPlayerInteractorType(0)) : InteractorModule::kAnyInteractor;
}

InteractorModule::Interactor* BuildBuyTarget::Services::GetPlayerInteractor(int type)
{
    InteractorModule::InteractorManager* manager = Interactors();
    // The type is cast unchecked, and null comes back when there is no initialized manager.
    return manager ? manager->GetPlayerInteractor(0, static_cast<InteractorModule::InteractorType>(type)) : nullptr;
}

void BuildBuyTarget::Services::ShowGridOn(InteractorModule::Interactor& tool, bool show)
{
    // Only blueprint tools have a grid to switch. For another kind of tool the cast gives null and
    // the request is ignored, and IsGridShowing answers false for it.
    if (auto* blueprint = dynamic_cast<InteractorModule::BlueprintInteractor*>(&tool))
        blueprint->EnableShowGrid(show);
}

bool BuildBuyTarget::Services::IsGridShowing(InteractorModule::Interactor& tool)
{
    auto* blueprint = dynamic_cast<InteractorModule::BlueprintInteractor*>(&tool);
    return blueprint && blueprint->IsGridShowing();
}

void BuildBuyTarget::Services::CancelCurrentGrab()
{
    // A dynamic_cast of null gives null, so this one test covers a missing manager, a missing tool
    // and a tool of another class.
    if (auto* grab =
            dynamic_cast<InteractorModule::GrabManipulator*>(GetPlayerInteractor(InteractorModule::kGrabManipulator)))
        grab->CancelCurrentGrab();
}

void BuildBuyTarget::Services::SellObjectInHand()
{
    UISimulatorSupport::SellObjectInHand();
}

int BuildBuyTarget::Services::GetCurrentTimeOfDay()
{
    const cSimulator* simulator = GetSimulator();
    // Time of day 0 is the answer when no simulator is running.
    return simulator ? simulator->GetTimeOfDay() : 0;
}

void BuildBuyTarget::Services::SetTimeOfDayOverride(int timeOfDay)
{
    if (EHouse* house = _globals.GetCurHouse())
        house->SetTimeOfDayOverride(static_cast<GameTime::TimeOfDay>(timeOfDay));
}

void BuildBuyTarget::Services::NotifyBlueprintQuitting()
{
    InteractorModule::BlueprintInteractor::BlueprintNotifyQuittingBuildbuy();
}

void BuildBuyTarget::Services::InitHomeLotPortals()
{
    if (LogicalLot* lot = PlayerLot())
        lot->InitPortals();
}

void BuildBuyTarget::Services::ComputeAndStoreLotData()
{
    _gd.ComputeAndStoreLotData();
}

const InteractorModule::FenceData* BuildBuyTarget::Services::GetFenceDataFromWallStyle(int style)
{
    return UISimulatorSupport::GetFenceDataFromWallStyle(style);
}

const InteractorModule::FloorTile* BuildBuyTarget::Services::GetFloorTile(int index)
{
    // Asks whichever floor catalogue is installed at the moment of the call. Once
    // InstallBuildBuyScreens has run, that is the one built from the tiles database.
    return InteractorModule::GetFloorCatalog().GetFloorTile(index);
}

int BuildBuyTarget::Services::FloorAvailableCount(int price)
{
    return InteractorModule::FloorPainter::CalculateAvailableItemCount(price);
}

int BuildBuyTarget::Services::WallAvailableCount(int price)
{
    return InteractorModule::WallManipulator::CalculateAvailableItemCount(price);
}

int BuildBuyTarget::Services::WallPaintAvailableCount(int price)
{
    // Coverings are counted by the painter and wall pieces by the wall manipulator, so the two
    // counts for one price come from different tools.
    return InteractorModule::WallPainter::CalculateAvailableItemCount(price);
}

std::u16string BuildBuyTarget::Services::GetUIString(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    std::u16string out;
    // Copied unit by unit because the game's text uses unsigned short, a different type from
    // char16_t. A null text gives an empty string, and the result owns its characters, so it
    // outlives `text`.
    for (const unsigned short* c = text.c_str(); c && *c; ++c)
        out.push_back(*c);
    return out;
}

void BuildBuyTarget::Services::SetUIDBInt(const char* name, int value)
{
    UIDB::UIDBSetInt(name, value);
}

bool BuildBuyTarget::Services::WillInventoryOverflow(int& inHouse, int& intoInventory)
{
    Family* family = SelectedHousehold();
    // In author mode, or without a household, nothing is moved to an inventory, so nothing can
    // overflow. Both counts are then left as the caller set them.
    if (_gd.IsAuthorMode() || !family)
        return false;
    // The household is asked whether the objects fit, so its answer is turned round. The two
    // counts are passed on for it to fill.
    return !family->CanCopyLotObjectsToInventory(inHouse, intoInventory);
}

bool BuildBuyTarget::Services::DeletePlayerShell()
{
    LogicalLot* lot = PlayerLot();
    cXObject* shell = lot ? lot->GetShell() : nullptr;
    // True is returned only when there was a shell to remove.
    if (!shell)
        return false;
    // In author mode, or without a household, the shell is removed with no refund and no objects
    // are carried over.
    if (Family* family = SelectedHousehold(); family && !_gd.IsAuthorMode())
    {
        family->CopyLotObjectsToInventory();
        // Must come before RemoveShell, because the value is read from the shell itself. With
        // funds of 5000 and a shell now worth 12000, the household ends up with 17000.
        family->SetFunds(family->GetFunds() + shell->GetCurrentValue(), nullptr);
    }
    lot->RemoveShell(true);
    return true;
}

void BuildBuyTarget::Services::ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer)
{
    // The window takes unsigned short text, so the units are copied over. A vector adds no
    // terminator of its own, hence the 0 pushed after them; an empty text becomes just that 0.
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    NewTrcTarget::GetSingleton().ShowYesNoWindow(wide.data(), answer, static_cast<UIScreenID>(kScreenId));
}

void BuildBuyTarget::Services::ShowMessage(const char* key)
{
    const TRCText text(key);
    const TRCText button("DEF_continue");
    // One button and no answer functor: unlike ShowYesNoWindow, the caller learns nothing about
    // when the message is closed.
    stTRCParams request;
    request.text = text;
    request.buttonCount = 1;
    request.button0Text = button;
    request.windowMode = kTRCModeImportant;
    request.callerScreen = static_cast<UIScreenID>(kScreenId);
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

namespace
{

// The town map's lot window reads a lot's shell through the catalogue: its
// style, model and upgrade from the name, its picture from the style's list
// (or the shells kept out of the lists), and its upgrade count and kind.
bool ReadLotShell(const cXObject* shell, TownViewServices::ShellInfo& info)
{
    const char* name = shell->GetName();
    // The style read here is used as an index into kStyleLayout below, so nothing may use it
    // before the name has been accepted. On false `info` may be partly filled and should be
    // ignored.
    if (!name || !BuildBuyUtils::GetShellParameters(name, info.style, info.model, info.third))
        return false;
    // Called on each read, ahead of the look-ups below that copy an icon into `info`.
    BuildBuyUtils::StartupIcons();
    const BuildBuyUtils* utils = BuildBuyUtils::GetSingleton();
    const stShellStyleLayout& style = BuildBuyUtils::kStyleLayout[info.style];
    const int position = utils->GetShellModelPosition(info.style, info.model);
    // The sign is tested before the cast to unsigned. With a modelCount of 4, positions 0 to 3
    // take the picture from the list; -1 or 4 goes on to the shells kept out of it. If no entry
    // there matches style and model either, the picture keeps the value it came in with.
    if (position >= 0 && static_cast<unsigned int>(position) < style.modelCount)
        info.picture = style.models[position].icon;
    else
        for (const stNotIncludedShell& kept : BuildBuyUtils::notIncludedShells)
            if (kept.style == info.style && kept.model == info.model)
            {
                info.picture = kept.modelIcon;
                break;
            }
    // The upgrade count comes back through the second argument and the selector as the result. A
    // shell without a picture still counts as read, so true is returned.
    info.selector = utils->GetShellMaxUpgrades(name, info.maxUpgrades);
    return true;
}

// What build/buy makes on first use goes when the in-game screens are torn
// down and when a game's singletons are reset.
class BuildBuySingletons : public GameHooks
{
public:
    void DestroySingletons() override { BuildBuyUtils::DestroySingleton(); }
};

} // namespace

void InstallBuildBuyScreens()
{
    // The hooks are registered by address, so the object is static and outlives this call.
    static BuildBuySingletons s_singletons;
    // Hooks already set for this subsystem are kept, so a second call does not replace them.
    if (!GetGameHooks(GameSubsystem::kBuildBuy))
        SetGameHooks(GameSubsystem::kBuildBuy, &s_singletons);
    SetShellInfoReader(&ReadLotShell);
    // The build catalogue sells the tiles database's floors, coverings and
    // fences, and the tools look their items up there.
    InstallBuildTileSets();
    // The arbiter gets a maker and not a screen: a new target is built each time it is called, and
    // the shared pointer passes ownership to the caller. The item arrives as an int and is
    // converted to the unsigned value the constructor takes.
    InGameArbiter::GetFactories().buildBuy = [](int item) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<BuildBuyTarget>(static_cast<unsigned int>(item));
    };
    // The lambda captures nothing and calls a static method, so it holds no pointer to a screen
    // that may have closed by the time the funds change.
    InGameArbiter::GetFactories().buildBuyFundsChanged = [] { BuildBuyTarget::NotifyFamilyFundChanged(); };
}

} // namespace UI
