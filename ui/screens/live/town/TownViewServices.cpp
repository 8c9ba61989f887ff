/*
 * Connects the town map's screens to the running game: camera, weather, the selected person,
 * careers, relationships, trips, dialogs and lots. Engine objects are looked up at the time of the
 * call rather than kept, and where a lookup yields null the answer is a zero, an empty value,
 * false or no action. Callers reach the services through one replaceable object, so a substitute
 * can be put in its place. The state held here is that object's pointer, the shell reader and the
 * career and job rows. The lists of workplaces and careers point into those rows, so a new query
 * of the same kind invalidates the pointers of the one before.
 */
#include "ui/screens/live/town/TownViewServices.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EEngine.h"
#include "engine/core/ERenderServices.h"
#include "engine/resource/EResourceManager.h"
#include "game/GameHouse.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "interactors/core/Interactor.h"
#include "level/lights/WorldLighting.h"
#include "level/lots/HUTIO.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherManager.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerData.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/opportunities/OpportunityStatus.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/VehiclePassenger.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/social/relationships/LongTermRelationship.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/traffic/cXVehicle.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/town/TownViewText.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/frontend/PauseMenuTarget.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <deque>
#include <map>

namespace UI
{

using townview::Wide;

namespace
{

TownViewServices sGameTownView;
// Starts at the built-in object and is never set to null, which is why GetTownViewServices can
// dereference it without a check.
TownViewServices* sTownView = &sGameTownView;
// Null until SetShellInfoReader installs a function; GetShellInfo answers false up to then.
ShellInfoReader sShellReader = nullptr;

ETavsCam* Camera()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    return cameras ? cameras->GetCamera() : nullptr;
}

// Null when there is no camera, and passed on as null when the camera has no record, so callers
// need only this one test. The record belongs to the camera, and a write through the pointer
// changes the camera's own limits.
TavsCameraParameters* Limits()
{
    ETavsCam* camera = Camera();
    return camera ? camera->GetParamsRecord() : nullptr;
}

cXPerson* SelectedPerson()
{
    return _globals.GetSelectedPerson();
}

// A flag keeps a pointer to its career and job, which the career tables
// hand out as row values: the rows of the last build are kept here until
// the next one (a rebuild clears the flags first).
std::deque<TownViewServices::Career> sCareerRows;
std::deque<TownViewServices::Job> sJobRows;
// The careers the last available-jobs answer pointed at.
std::deque<TownViewServices::Career> sOfferedCareerRows;

// Copies the text into 16-bit units and adds the closing zero that a raw pointer needs to mark its
// end: a text of 2 characters gives 3 elements. The caller must keep the vector alive for as long
// as its data() pointer is in use.
std::vector<unsigned short> Terminated(const std::u16string& text)
{
    std::vector<unsigned short> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

} // namespace

TownViewServices& GetTownViewServices()
{
    return *sTownView;
}

// Null brings the built-in services back. The object is not owned: nothing here deletes the old or
// the new one, so a substitute has to outlive its time as the active services. A reference taken
// earlier from GetTownViewServices still names the earlier object.
void SetTownViewServices(TownViewServices* services)
{
    sTownView = services ? services : &sGameTownView;
}

TownViewServices::~TownViewServices() = default;

bool TownViewServices::HasCamera()
{
    return Camera() != nullptr;
}

TownViewServices::CameraLimits TownViewServices::GetCameraLimits()
{
    const TavsCameraParameters* limits = Limits();
    if (!limits)
        return {};
    return {limits->m_minZoom, limits->m_maxZoom, limits->m_minTilt, limits->m_maxTilt};
}

// Overwrites all four limits at once and does not move the camera. To change one limit, start from
// GetCameraLimits and alter that field, or the others are replaced by whatever the structure
// holds.
void TownViewServices::SetCameraLimits(const CameraLimits& limits)
{
    TavsCameraParameters* record = Limits();
    if (!record)
        return;
    record->m_minZoom = limits.minZoom;
    record->m_maxZoom = limits.maxZoom;
    record->m_minTilt = limits.minTilt;
    record->m_maxTilt = limits.maxTilt;
}

// The 0 returned without a camera can't be told from a camera whose mode is 0; HasCamera settles
// which it is.
int TownViewServices::GetCameraMode()
{
    const ETavsCam* camera = Camera();
    return camera ? static_cast<int>(camera->GetMode()) : 0;
}

void TownViewServices::SetCameraMode(int mode)
{
    if (ETavsCam* camera = Camera())
        camera->SetMode(static_cast<ETavsCam::CameraMode>(mode));
}

// Without a camera the pose keeps the defaults of CameraPose. The fields match those
// ForceCameraPosition takes, so a pose read here can be handed back there to restore the view.
TownViewServices::CameraPose TownViewServices::GetCameraPose()
{
    CameraPose pose;
    if (const ETavsCam* camera = Camera())
        camera->GetParams(pose.target, pose.eye, pose.zoom, pose.rotation, pose.tilt);
    return pose;
}

void TownViewServices::ForceCameraPosition(const CameraPose& pose)
{
    if (ETavsCam* camera = Camera())
        camera->ForcePosition(pose.target, pose.eye, pose.zoom, pose.rotation, pose.tilt);
}

float TownViewServices::GetZoom()
{
    const ETavsCam* camera = Camera();
    return camera ? camera->GetZoom() : 0.0f;
}

void TownViewServices::SetZoom(float zoom)
{
    ETavsCam* camera = Camera();
    const TavsCameraParameters* limits = Limits();
    // std::clamp requires that the upper bound is not below the lower one, so the upper bound is
    // raised to the minimum if needed. With limits 20 to 80 a zoom of 95 becomes 80; with a
    // minimum of 20 and a maximum of 10 both bounds are 20 and the result is 20.
    if (camera && limits)
        camera->SetZoom(std::clamp(zoom, limits->GetMinZoom(), std::max(limits->GetMinZoom(), limits->GetMaxZoom())));
}

float TownViewServices::GetActualZoomRatio()
{
    const ETavsCam* camera = Camera();
    return camera ? camera->GetActualZoomRatio() : 0.0f;
}

void TownViewServices::UpdateCameraLookAtManually(const EVec3& target)
{
    if (ETavsCam* camera = Camera())
        camera->UpdateCameraLookAtManually(target);
}

// False means there is no camera or its window could not place the point, and the value in screen
// must then not be used: the scaling to the stage happens only on success. A point answered as
// 0.5, 0.5 ends at half of kMovieStageWidth and half of kMovieStageHeight.
bool TownViewServices::TransformToScreen(const EVec3& world, EVec2& screen)
{
    const ETavsCam* camera = Camera();
    if (!camera || !camera->GetWin().TransformToScreen(world, screen))
        return false;
    // The window answers in parts of the screen; the movie places its flags
    // on its own stage.
    screen = EVec2(screen.x * kMovieStageWidth, screen.y * kMovieStageHeight);
    return true;
}

EBound3 TownViewServices::GetWorldBounds()
{
    const cFixedWorld* world = GetFixedWorld();
    return world ? world->GetBounds() : EBound3{};
}

void TownViewServices::ForceDisableFog(bool disable)
{
    if (_pRenderServices)
        _pRenderServices->ForceDisableFog(disable);
}

int TownViewServices::GetFogLevel()
{
    const WeatherManager* weather = WeatherManager::Get();
    return weather ? weather->GetFogLevel() : 0;
}

void TownViewServices::SetFogLevel(int level)
{
    if (WeatherManager* weather = WeatherManager::Get())
        weather->SetFogLevel(level);
}

void TownViewServices::SetWeatherTimeOverride(bool on, GameTime time)
{
    WeatherManager* weather = WeatherManager::Get();
    if (!weather)
        return;
    // The override is switched first and its time is set afterwards, and only when switching on.
    // With on false the time argument is ignored.
    weather->SetTimeOverride(on);
    if (on)
        weather->ChangeTimeOverride(time);
}

void TownViewServices::SuspendWeather()
{
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Suspend();
}

void TownViewServices::ResumeWeather(GameTime now)
{
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Resume(now);
}

void TownViewServices::UseLightingOverride(bool on)
{
    ERLevel* level = GameHouse::GetLevel();
    if (WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr)
        lighting->UseOverrideSumAmbiantIntensity(on);
}

void TownViewServices::SetNormalSpeed()
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetSpeed(0);
}

// Reads controller 0 only. Without a controller manager or a pad the result is an untouched
// default Stick, so callers need no test of their own. The filter is applied to the axes and to
// the zoom button alike.
TownViewServices::Stick TownViewServices::ReadStick(unsigned int buttonFilter)
{
    Stick stick;
    const EController* pad = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (!pad)
        return stick;
    stick.horizontal = pad->GetStick(0, 0, buttonFilter);
    stick.vertical = pad->GetStick(0, 1, buttonFilter);
    stick.zoomHeld = (pad->GetBtnHeldMask(buttonFilter) & kBtnZ) != 0;
    return stick;
}

float TownViewServices::FrameSeconds()
{
    return _dt;
}

Neighbor* TownViewServices::GetSelectedRecord()
{
    cXPerson* person = SelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

bool TownViewServices::GetTavPosition(EVec3& position)
{
    const cXPerson* person = SelectedPerson();
    if (!person)
        return false;
    InteractorModule::GetPersonPosition(&position, person, true, false);
    return true;
}

// Both outputs are written only on success. An unknown guid gives a null object, on which
// dynamic_cast also yields null, so that case and an object that is no person end in the same
// test. A person who exists but is not spawned is refused too.
bool TownViewServices::GetPersonPosition(int guid, EVec3& position, Neighbor*& record)
{
    const ObjectModule* objects = ObjectModule::Get();
    cXObject* object = objects ? objects->GetObjectByGUID(guid) : nullptr;
    auto* person = dynamic_cast<cXPerson*>(object);
    if (!person || !GetLotTreeServices().IsTavSpawned(person))
        return false;
    InteractorModule::GetPersonPosition(&position, person, true, false);
    record = person->GetNeighbor();
    return true;
}

bool TownViewServices::IsTavTiedDown()
{
    cXPerson* person = SelectedPerson();
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record && record->IsToddlerDependingOnMe(false, true);
}

// Appends to out without clearing it, yet clears the rows behind it first, even when there turns
// out to be nobody selected. Entries from an earlier call therefore point at destroyed rows and
// have to be dropped before this is called again.
void TownViewServices::GetWorkplaces(std::vector<Workplace>& out)
{
    using Simulation::Careers::PersonCareerManager;
    sCareerRows.clear();
    sJobRows.clear();
    const Neighbor* tav = GetSelectedRecord();
    const PersonCareerManager* careers = tav ? Simulation::Careers::GetPersonCareerManager(tav) : nullptr;
    const Simulation::Careers::CareerDataManager* data = ::GetCareerDataManager();
    if (!careers || !data)
        return;
    const auto add = [&](bool partTime) {
        const Job job = careers->GetCurrentJob(partTime);
        const Career career = data->GetCareerByID(careers->GetCareerID(partTime));
        if (!job || !career)
            return;
        // The rows are copied because job and career are locals. A deque keeps its existing
        // elements in place on push_back, so the addresses taken for the first workplace stay good
        // when a second is added; a vector could move them.
        sJobRows.push_back(job);
        sCareerRows.push_back(career);
        out.push_back({&sCareerRows.back(), &sJobRows.back()});
    };
    add(false);
    // One career under both ids is listed once. Ids 4 and 4 give a single workplace, ids 4 and 9
    // give two, provided a job and a career are found for each.
    if (careers->GetCareerID(true) != careers->GetCareerID(false))
        add(true);
}

void TownViewServices::GetOpportunityTargets(std::vector<OpportunityTarget>& out)
{
    const Neighbor* tav = GetSelectedRecord();
    const Simulation::Opportunities::PersonOpportunityManager* manager =
        tav ? Simulation::Opportunities::GetPersonOpportunityManager(tav) : nullptr;
    if (!manager)
        return;
    std::vector<OpportunityStatus*> active;
    manager->GetActiveOpportunities(active);
    for (OpportunityStatus* opportunity : active)
    {
        if (!opportunity)
            continue;
        Simulation::Opportunities::OpportunityTargetType kind{};
        // Fills in kind as well as returning the guid, so it must run before the entry is built.
        // The guid is not checked: an opportunity without a usable target still gets an entry.
        const unsigned int guid = opportunity->GetTargetedObjectGuidForUI(kind);
        out.push_back({opportunity, static_cast<int>(guid), static_cast<int>(kind)});
    }
}

// Pairs each related person with the logical lot id of their home. A person is left out as soon as
// one link of the chain from relationship to home lot is null.
void TownViewServices::GetFriends(std::vector<std::pair<Neighbor*, int>>& out)
{
    using Simulation::Socializing::Relationship;
    const Neighbor* tav = GetSelectedRecord();
    Simulation::Socializing::RelationshipManager* manager = ::GetRelationshipManager();
    const auto* list = manager && tav ? manager->GetTavRelationships(tav) : nullptr;
    if (!list)
        return;
    for (const auto& [guid, relationship] : list->GetMap())
    {
        // Only a liking of exactly zero is skipped. A liking of -30 passes as well as one of 30,
        // so the list also holds people the selected one dislikes.
        if (!relationship || relationship->GetLTR().GetLiking() == 0.0f)
            continue;
        Neighbor* other = relationship->GetOtherTav(tav);
        cXObject* object = other ? other->GetPerson() : nullptr;
        const cXPerson* person = object ? object->AsPerson() : nullptr;
        const AbstractLot* home = person ? person->GetHomeLot() : nullptr;
        if (const LogicalLot* lot = home ? home->GetLogicalLot() : nullptr)
            out.emplace_back(other, lot->GetLogicalLotID());
    }
}

// Appends pointers into sOfferedCareerRows, which is cleared at the start of the next call; the
// pointers must not be kept past that.
void TownViewServices::GetAvailableCareers(std::vector<const Career*>& out)
{
    using Simulation::Careers::PersonCareerManager;
    sOfferedCareerRows.clear();
    const Neighbor* tav = GetSelectedRecord();
    const PersonCareerManager* careers = tav ? Simulation::Careers::GetPersonCareerManager(tav) : nullptr;
    const Simulation::Careers::CareerDataManager* data = ::GetCareerDataManager();
    if (!careers || !data)
        return;
    std::map<short, short> jobs;
    std::map<short, short> partTimeJobs;
    careers->GetAvailableJobs(jobs, partTimeJobs);
    // The full-time offers first, then the part-time ones the first lack.
    std::vector<short> ids;
    // A map is walked in rising key order, so each group comes out sorted by id. Full-time offers
    // 2 and 5 with part-time offers 3 and 5 give the ids 2, 5, 3.
    for (const auto& entry : jobs)
        ids.push_back(entry.first);
    for (const auto& entry : partTimeJobs)
        if (jobs.count(entry.first) == 0)
            ids.push_back(entry.first);
    // Ids the career data can't resolve are dropped here, so there may be fewer careers than
    // offers. The rows are stored first and pointed at in a second pass, once nothing more is
    // added.
    for (short id : ids)
        if (const Career career = data->GetCareerByID(id))
            sOfferedCareerRows.push_back(career);
    for (const Career& career : sOfferedCareerRows)
        out.push_back(&career);
}

std::u16string TownViewServices::GetCareerName(const Career* career)
{
    return career ? Wide(_globals.GetNewUIString(static_cast<int>(career->GetTrackName())).c_str()) : std::u16string();
}

std::u16string TownViewServices::GetOpportunityTitle(OpportunityStatus* opportunity)
{
    return opportunity ? opportunity->GetTexts().GetLocString(0) : std::u16string();
}

std::u16string TownViewServices::GetUserName(const Neighbor* record, bool full)
{
    const ObjSelector* selector = record ? record->GetSelector() : nullptr;
    if (!selector)
        return {};
    return full ? selector->GetUserFullName() : selector->GetUserLastName();
}

Family* TownViewServices::GetPlayerFamily(Neighbor*& neighbour)
{
    neighbour = GetSelectedRecord();
    return neighbour ? neighbour->GetFamily() : nullptr;
}

// Id 0 asks for the person's own transport: the parked vehicle, or a stock car when there is none
// or it is not a cXVehicle. A nonzero id names one particular object, and if that is not a vehicle
// nothing is spawned, with no fallback to the stock car.
void TownViewServices::PrepareVehicle(short vehicleId)
{
    cXPerson* person = SelectedPerson();
    if (!person)
        return;
    TransportationMgr& trips = person->GetTransportationMgr();
    if (vehicleId == 0)
    {
        if (auto* car = dynamic_cast<cXVehicle*>(person->GetParkedVehicle()))
            trips.SpawnVehicle(TransportationMgr::kSpawnOnStreet, car);
        else
            trips.SpawnVehicle(TransportationMgr::kSpawnOnStreet, static_cast<cXVehicle::eCarTypes>(1),
                               TransportationMgr::kCarModel5);
        return;
    }
    const ObjectModule* objects = ObjectModule::Get();
    if (auto* car = dynamic_cast<cXVehicle*>(objects ? objects->GetXObjectFromID(vehicleId) : nullptr))
        trips.SpawnVehicle(TransportationMgr::kSpawnOnStreet, car);
}

void TownViewServices::PickUpAndGoto(const EVec3& destination)
{
    cXPerson* person = SelectedPerson();
    if (!person || !person->GetNeighbor())
        return;
    // The selected person is the sole passenger, entered by record, which is why a person without
    // one can't set off.
    std::vector<VehiclePassenger> passengers{VehiclePassenger(person->GetNeighbor())};
    person->GetTransportationMgr().PickUpAndGoto(destination, passengers);
}

bool TownViewServices::HasArbiter()
{
    return InGameArbiter::Existing() != nullptr;
}

void TownViewServices::EnableTarget(int id, bool on)
{
    if (InGameArbiter* arbiter = InGameArbiter::Existing())
        arbiter->EnableTarget(id, on);
}

// Writes one half of the result per call. With a destination only the position is stored and the
// cancelled argument is ignored; with null only the cancelled flag is stored and the position
// stays as it was.
void TownViewServices::SetTripResult(bool cancelled, const EVec3* destination)
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    if (!arbiter)
        return;
    if (destination)
        arbiter->GetResult().position = *destination;
    else
        arbiter->GetResult().cancelled = cancelled;
}

EVec3 TownViewServices::GetTripDestination()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter ? arbiter->GetResult().position : EVec3{};
}

void TownViewServices::SetOverrideDialogReturnCode(int code)
{
    cXObject::SetOverrideDialogReturnCode(code);
}

void TownViewServices::OpenSaveMenu(const CBFunctor0& onClose)
{
    if (InGameArbiter* arbiter = InGameArbiter::Existing())
        arbiter->CreatePauseMenuTarget(static_cast<ePauseMenuFlags>(2), onClose);
}

void TownViewServices::CloseSaveMenu()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    // The menu may already be gone, so it is looked up before it is destroyed and a second call
    // does nothing.
    if (arbiter && arbiter->GetPauseMenu())
        arbiter->DestoryTarget(InGameTarget::eIGT_PauseMenu);
}

bool TownViewServices::CanSave()
{
    return _gd.GetStorageShortage() == 0;
}

void TownViewServices::ClearTutorialFilter()
{
    GetOptionsRecon().SetTutorialFilter(0);
}

// Only files a request with the state machine; the code after the call still runs.
void TownViewServices::QuitToFrontEnd()
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(PauseMenuTarget::kFlowRequestMainMenu));
}

void TownViewServices::ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer, int caller)
{
    // The window gets a raw pointer into this local buffer, which is freed when the function
    // returns. A named variable keeps it alive for the whole call.
    const std::vector<unsigned short> wide = Terminated(text);
    NewTrcTarget::GetSingleton().ShowYesNoWindow(wide.data(), answer, static_cast<UIScreenID>(caller));
}

// Each text needs a buffer of its own, since the request holds only pointers. All three must stay
// in scope until SpawnDialog has returned. The caller number is the screen id that
// CleanupCallerScreenWindows takes as well.
void TownViewServices::SpawnDialog(unsigned int buttons, const std::u16string& body, const std::u16string& button0,
                                   const std::u16string& button1, const CBFunctor1<int>& answer, int caller)
{
    const std::vector<unsigned short> text = Terminated(body);
    const std::vector<unsigned short> first = Terminated(button0);
    const std::vector<unsigned short> second = Terminated(button1);
    stTRCParams request;
    request.buttonCount = buttons;
    request.windowMode = 2;
    request.text = text.data();
    request.button0Text = first.data();
    request.button1Text = second.data();
    request.callerScreen = static_cast<UIScreenID>(caller);
    request.onSelect = answer;
    NewTrcTarget::GetSingleton().SpawnDialog(request);
}

void TownViewServices::CleanupCallerScreenWindows(int screen)
{
    if (NewTrcTarget* windows = NewTrcTarget::Existing())
        windows->CleanupCallerScreenWindows(static_cast<UIScreenID>(screen));
}

std::u16string TownViewServices::GetUIString(const char* key)
{
    return Wide(_globals.GetNewUIString(key, true).c_str());
}

void TownViewServices::SetUIDBInt(const char* name, int value)
{
    UIDB::UIDBSetInt(name, value);
}

void TownViewServices::PlaySound(const char* name)
{
    UISimulatorSupport::play_sound(EResourceManager::CalcId(name, true));
}

// Focus and input handling are switched together, so a screen that loses focus here also stops
// handling input.
void TownViewServices::SetScreenFocus(int screen, bool focus)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
    {
        screens->SetScreenFocus(screen, focus, true);
        screens->SetHandlesInput(screen, focus);
    }
}

void TownViewServices::LoadScreen(int screen)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(screen);
}

void TownViewServices::UnloadScreen(int screen)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(screen);
}

bool TownViewServices::IsFreeItems()
{
    return IsDebugOptionOn("enable_free_items");
}

// The presence of a town layout is the test; no house object is looked up.
bool TownViewServices::HasCurrentHouse()
{
    return GetTownLayout() != nullptr;
}

void SetShellInfoReader(ShellInfoReader reader)
{
    sShellReader = reader;
}

// The tests run from left to right, so the reader is called only when one is installed and the
// shell is not null. Otherwise the answer is false and info is left as it was.
bool TownViewServices::GetShellInfo(const cXObject* shell, ShellInfo& info)
{
    return sShellReader && shell && sShellReader(shell, info);
}

// A null selector costs 0, which looks the same as a price of zero; a caller that must tell them
// apart has to test the selector itself.
int TownViewServices::GetHutPrice(ObjSelector* selector, bool furnished, bool withShell)
{
    return selector ? HUTIO::GetPriceFromObjSelector(*selector, furnished, withShell) : 0;
}

int TownViewServices::GetHutSize(ObjSelector* selector)
{
    return selector ? HUTIO::GetSizeFromHutRecipe(*selector) : 0;
}

int TownViewServices::GetObjectValue(const cXObject* object)
{
    return object ? const_cast<cXObject*>(object)->GetCurrentValue() : 0;
}

std::u16string TownViewServices::GetShellDescription(ObjSelector* selector)
{
    if (!selector)
        return {};
    BString2 text;
    UISimulatorSupport::get_desc(selector, &text);
    // Copies by length, unit by unit, into a string of its own, because text and its buffer end
    // with this function.
    return std::u16string(text.c_str(), text.c_str() + text.length());
}

bool TownViewServices::MoveIn(Family* family, int lotId)
{
    Neighborhood* town = GetNeighborhood();
    // Zero counts as success and only a negative answer as failure: 0 gives true, -1 gives false.
    // A missing town or family is also false, without a move being tried.
    return town && family && town->MoveIn(family, lotId, true) >= 0;
}

// Gathers the stayers in a household of their own and sends it out of town. The family argument is
// only tested for null; the removal goes by the stayer alone. An empty list returns before a
// household is made for nobody.
void TownViewServices::LeaveBehind(Family* family, const std::vector<Neighbor*>& stayers)
{
    Neighborhood* town = GetNeighborhood();
    if (!town || !family || stayers.empty())
        return;
    // The new household is made before anybody is taken out of the old one. If it can't be made,
    // the function returns with all stayers still where they were.
    Family* own = town->MakeNewFamily();
    if (!own)
        return;
    // Removal has to come first and must answer 0 before the stayer joins the new household, so
    // that nobody is added while still a member of the old one. A null entry or a failed removal
    // skips that stayer and the loop goes on.
    for (Neighbor* stayer : stayers)
        if (stayer && town->RemoveFromFamily(stayer, false) == 0)
            town->AddToFamily(stayer, own);
    town->MoveFamilyOutOfTown(own);
}

void TownViewServices::ResetLotToDefault(LogicalLot* lot, bool furnished)
{
    if (lot)
        lot->ResetToDefault(furnished);
}

} // namespace UI
