#include "game/HouseLevel.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "game/GameEffectsManager.h"
#include "game/GamePlayer.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/ELevelHooks.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/streaming/ViewableRegionMgr.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/effects/EffectsManager.h"
#include "render/model/RaycastLastHit.h"
#include "simulation/world/grid/LotsLayout.h"

namespace HouseLevel
{

namespace
{

constexpr const char* kLevelName = "Global";
// Each poll lets the loader serve what was asked; a level that is not in
// after this many was not found.
constexpr int kPolls = 64;

ERLevel* gLevel = nullptr;

// The town's lots under the terrain's flat lot pieces. Pools are not shown
// until the world presentation shows objects, so no lot has a pool's mask.
class TownLots : public ELevelLotQueries
{
public:
    bool GetLogicalLotFromPosition(const EVec2& point, ELotUnder& out) override
    {
        const LotsLayout* layout = GetTownLayout();
        const LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(point) : nullptr;
        if (!lot)
            return false;
        out.elevation = lot->GetElevation();
        out.pool = nullptr;
        return true;
    }
};

TownLots gTownLots;

// The house presentation as the level sees it until the display exists:
// the house shows this level through the player's camera; nobody is
// selected as the level sees it, no interactor runs, and the lots' shells
// have no display instance to cast at, so a ray meets the level's own
// geometry.
class HouseScene : public ELevelSceneHooks
{
public:
    bool HasHousePresentation() override { return gLevel != nullptr; }
    ERLevel* GetHouseLevel() override { return gLevel; }
    E3DWindow* GetPlayerCameraWindow() override
    {
        ETavsCam* camera = GamePlayer::GetCamera();
        return camera ? &camera->GetWin() : nullptr;
    }
    float GetActualZoomRatio() override
    {
        ETavsCam* camera = GamePlayer::GetCamera();
        return camera ? camera->GetActualZoomRatio() : 0.0f;
    }
    // The effects move with the frame, tinted by the room's ambient, and
    // those that draw late enter the order table.
    void UpdateEffects(const EVec3& colour, float frameTime, ERLevel&) override
    {
        Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
        effects.SetLightColour(colour);
        effects.Update(frameTime);
        GameEffectsManager::GetSingleton().PreRender();
    }
};

HouseScene gHouseScene;

} // namespace

ERLevel* Enter(WorldLighting* lighting)
{
    if (gLevel)
        return gLevel;
    _levelman.AddRefAsync(kLevelName);
    ERLevel* level = nullptr;
    for (int poll = 0; poll < kPolls; ++poll)
    {
        level = static_cast<ERLevel*>(_levelman.GetRef(kLevelName));
        if (level || !_pResLoader)
            break;
        _pResLoader->FlushCommandQueue();
    }
    if (!level)
    {
        Printf("house: the level \"%s\" did not load\n", kLevelName);
        return nullptr;
    }
    gLevel = level;
    SetLevelLotQueries(&gTownLots);
    SetLevelSceneHooks(&gHouseScene);
    if (_pEngine)
        _pEngine->SetCurrentLevel(level);
    level->SetWorldLighting(lighting);
    level->CreateLowLODMidLotInstances();
    // The walls that can hide a person are gathered again from this level.
    SAnimator2::InitStaticAnimationElements();
    return level;
}

void Leave()
{
    if (!gLevel)
        return;
    ERLevel* level = gLevel;
    SAnimator2::DeallocateStaticAnimationElements();
    ViewableRegionMgr::GetInstance().Reset();
    gLevel = nullptr;
    SetLevelLotQueries(nullptr);
    SetLevelSceneHooks(nullptr);
    if (_pEngine)
        _pEngine->ClearCurrentLevel(level);
    _levelman.DelRef(level, kDelRefDefault);
}

ERLevel* Get()
{
    return gLevel;
}

bool FindGroundDown(const EVec3& from, float raise, float& height)
{
    return gLevel && gLevel->FindOuterLotIntersectionDown(from, raise, height, nullptr, false);
}

int GetGroundSurfaceType(const EVec3& from, float raise)
{
    if (!gLevel)
        return 0;
    RaycastLastHit hit;
    float height = 0.0f;
    return gLevel->FindOuterLotIntersectionDown(from, raise, height, &hit, false) ? GetRaycastSurfaceType(hit) : 0;
}

void Draw(ERC* rc)
{
    if (!gLevel)
        return;
    // The main view is the player camera's.
    if (ETavsCam* camera = GamePlayer::GetCamera())
        camera->GetWin().Select(rc);
    // The sun and moon come from the world lighting; without one the
    // renderer keeps the lights it has.
    ELightQueries* lights = gLevel->GetLightQueries();
    if (ELights* sky = lights ? lights->GetSkyLights() : nullptr)
        _ngcRenderer.SetupSunMoon(sky);
    _ngcRenderer.RenderLightMap(rc);
    GetLevelSceneHooks().SetupInterestFade();
    gLevel->DrawToShadowMap(rc);
    gLevel->Draw(rc);
}

} // namespace HouseLevel
