#include "game/HouseFrame.h"
#include "game/GamePlayer.h"
#include "game/HouseLevel.h"
#include "game/HouseLighting.h"
#include "simulation/base/common/KnownCast.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "level/weather/WeatherManager.h"
#include "presentation/streaming/ViewableRegionMgr.h"
#include "render/effects/FrameEffects.h"
#include "render/effects/ParticleSystem.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/townlife/PartyManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "simulation/world/traffic/WorldPathPlanner.h"
#include "simulation/world/traffic/cXVehicle.h"

#include <vector>

namespace HouseFrame
{

void BuildHouse()
{
    // The built house's lots take their entrances from the town's waypoints
    // before anything routes to them.
    WorldPathPlanner::GetInstance()->Init();
    TrafficManager::GetInstance().CreateTraffic();
    // The house's world lighting lights its level.
    WorldLighting* lighting = HouseLighting::Create();
    HouseLighting::Enter(HouseLevel::Enter(lighting));
}

namespace
{

// Every spawned person's animator, once a frame after the tick, paused or
// not: a paused simulator is what stops its tracks. The animator leaves an
// unspawned person alone itself.
void UpdateAnimators(ObjectModule& registry)
{
    static std::vector<SimObject*> persons;
    persons.assign(registry.GetPersonList().begin(), registry.GetPersonList().end());
    for (SimObject* object : persons)
    {
        auto* person = KnownCast<cXPerson>(object);
        if (person && registry.IsValidObject(person) && person->GetAnimator())
            person->GetAnimator()->Update();
    }
}

// The in-level state's once-a-frame step of the camera's frame effects. They
// draw nothing here, so no context is needed.
void UpdateFrameEffects(float seconds)
{
    FrameEffectsManager* effects = GetCameraDirector().GetFrameEffectsManager();
    if (!effects)
        return;
    if (FrameEffect* blur = effects->GetMotionBlur())
        blur->Update(seconds, nullptr);
    if (FrameEffect* bloom = effects->GetBloom())
        bloom->Update(seconds, nullptr);
    if (FrameEffect* depth = effects->GetDepthOfField())
        depth->Update(seconds, nullptr);
}

// Animations load asynchronously: what a frame asked for is served by the
// next frame, on a slow machine as on a fast one.
void DrainLoader()
{
    if (_pResLoader)
        _pResLoader->FlushCommandQueue();
}

} // namespace

void Update(float seconds)
{
    const cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    if (!simulator || !registry)
        return;
    // The weather follows the game's clock, or the time the town view
    // holds it at.
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Update(weather->IsOverrideTime() ? weather->GetOverrideTime() : GameTime::Now());
    // The distant objects near the camera show their high detail.
    if (ERLevel* shown = HouseLevel::Get())
        if (E3DWindow* window = EWindow::GetCurrent3DWindow())
            ViewableRegionMgr::GetInstance().UpdateMidLotObjects(*shown, window->GetLookPos());
    // The outdoor lights follow the clock the weather just took.
    HouseLighting::Update();
    UpdateFrameEffects(seconds);
    if (simulator->IsPausedAtAll())
    {
        UpdateAnimators(*registry);
        DrainLoader();
        GamePlayer::Frame(seconds);
        return;
    }
    _dt = seconds;
    // A car's trip may end it: work on a copy of the list. The copies keep
    // their storage from frame to frame, so a frame allocates nothing.
    static std::vector<cXObject*> vehicles;
    static std::vector<SimObject*> persons;
    vehicles.assign(registry->GetVehicleList().begin(), registry->GetVehicleList().end());
    for (cXObject* object : vehicles)
        if (auto* car = KnownCast<cXVehicle>(object); car && registry->IsValidObject(car))
            car->Update();
    persons.assign(registry->GetPersonList().begin(), registry->GetPersonList().end());
    for (SimObject* object : persons)
    {
        auto* person = KnownCast<cXPerson>(object);
        if (person && person->HasTransportationMgr() && GetSpawnerManager().IsTavSpawned(person))
            person->GetTransportationMgr().Update();
    }
    TrafficManager::GetInstance().Update();
    Simulation::PartyManager::GetInstance().Update();
    UpdateAnimators(*registry);
    DrainLoader();
    // The camera follows where the frame has put the persons.
    GamePlayer::Frame(seconds);
}

void Cleanup()
{
    GamePlayer::Leave();
    // Unloading a house empties the game-wide particle systems.
    for (PSystem* system : {g_pParticleSystem, g_pParticleWeatherSystem, g_pParticleModelSystem})
    {
        PSystemIsEmpty(system);
        PSystemClean(system);
    }
    TrafficManager::GetInstance().DestroyTraffic();
    HouseLighting::Leave(HouseLevel::Get());
    HouseLevel::Leave();
    HouseLighting::Destroy();
}

} // namespace HouseFrame
