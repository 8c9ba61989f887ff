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

#include <array>
#include <bit>
#include <cstdint>

namespace HouseLevel
{

namespace
{

constexpr const char* kLevelName = "Global";
// Each poll lets the loader serve what was asked; a level that is not in
// after this many was not found.
constexpr int kPolls = 64;

ERLevel* gLevel = nullptr;

// The ground under a point, and its surface, for every person each frame: a
// person who stands still asks the same questions frame after frame, and the
// level's ground does not change while it is entered, so the answers are kept
// by the exact point asked about until the level is left.
class GroundCache
{
public:
    struct Answers
    {
        bool hasGround = false;
        bool found = false;
        float height = 0.0f;
        bool hasSurface = false;
        int surface = 0;
    };

    void Clear() { mSlots = {}; }

    // The answers kept for the point, emptied first when the slot held
    // another point.
    Answers& At(const EVec3& from, float raise)
    {
        const Key key = KeyOf(from, raise);
        Slot& slot = mSlots[SlotOf(key)];
        if (!slot.used || slot.key != key)
            slot = Slot{key, {}, true};
        return slot.answers;
    }

private:
    using Key = std::array<std::uint32_t, 4>;
    static constexpr std::size_t kSlots = 64;
    struct Slot
    {
        Key key{};
        Answers answers;
        bool used = false;
    };
    static Key KeyOf(const EVec3& from, float raise)
    {
        return {std::bit_cast<std::uint32_t>(from.x), std::bit_cast<std::uint32_t>(from.y),
                std::bit_cast<std::uint32_t>(from.z), std::bit_cast<std::uint32_t>(raise)};
    }
    static std::size_t SlotOf(const Key& key)
    {
        std::uint64_t h = 0;
        for (std::uint32_t word : key)
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 58);
    }
    std::array<Slot, kSlots> mSlots{};
};
GroundCache gGround;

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
    gGround.Clear();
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
    gGround.Clear();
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

namespace
{

// A person asks for the ground's height and for its surface at the same
// point in one frame: one cast answers both, the hit's record giving the
// surface (keeping it does not change which hit is nearest).
void CastDown(const EVec3& from, float raise, GroundCache::Answers& answers)
{
    RaycastLastHit hit;
    float height = 0.0f;
    answers.found = gLevel->FindOuterLotIntersectionDown(from, raise, height, &hit, false);
    answers.height = answers.found ? height : 0.0f;
    answers.surface = answers.found ? GetRaycastSurfaceType(hit) : 0;
    answers.hasGround = answers.hasSurface = true;
}

} // namespace

bool FindGroundDown(const EVec3& from, float raise, float& height)
{
    if (!gLevel)
        return false;
    GroundCache::Answers& answers = gGround.At(from, raise);
    if (!answers.hasGround)
        CastDown(from, raise, answers);
    if (answers.found)
        height = answers.height;
    return answers.found;
}

int GetGroundSurfaceType(const EVec3& from, float raise)
{
    if (!gLevel)
        return 0;
    GroundCache::Answers& answers = gGround.At(from, raise);
    if (!answers.hasSurface)
        CastDown(from, raise, answers);
    return answers.surface;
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
    // A scripted shot's letterbox lies over the level.
    GamePlayer::DrawDirector(rc);
}

} // namespace HouseLevel
