#include "game/GameHouse.h"
#include "presentation/tav/ETav.h"

#include "presentation/floors/EIFloor.h"
#include "presentation/types/DisplayTypes.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "game/ETavsApp.h"
#include "game/GamePlayer.h"
#include "game/GameTextServices.h"
#include "game/display/GameCameraAnims.h"
#include "game/display/GameEffectsManager.h"
#include "game/display/GameOverhead.h"
#include "game/display/GameStreaming.h"
#include "game/globals/EGlobal.h"
#include "interactors/core/InteractorManager.h"
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/ELevelHooks.h"
#include "level/lights/EILight.h"
#include "level/lights/LightingSequence.h"
#include "level/lights/WorldLighting.h"
#include "level/lots/LotServices.h"
#include "level/resource/ERLevel.h"
#include "level/weather/WeatherManager.h"
#include "platform/gx/GX.h"
#include "platform/vi/VI.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/HouseServices.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/walls/CameraWallFade.h"
#include "presentation/walls/ERoom.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/FrameEffects.h"
#include "render/effects/ParticleSystem.h"
#include "render/model/RaycastLastHit.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/world/grid/LotsLayout.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace GameHouse
{

namespace
{

constexpr char kDatabase[] = "WORLD";
// Each poll lets the loader serve what was asked; a level that is not in
// after this many was not found.
constexpr int kPolls = 64;

// The level is shown from entering the house to leaving it.
bool gEntered = false;

Level::LightingSequence gDefault;
bool gDefaultRead = false;
bool gHaveDefault = false;

// The ground under a point, and its surface, for every person each frame: a
// person who stands still asks the same questions frame after frame, and the
// level's ground does not change while it is shown, so the answers are kept
// by the exact point asked about until the level goes.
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

// A person asks for the ground's height and for its surface at the same
// point in one frame: one cast answers both, the hit's record giving the
// surface (keeping it does not change which hit is nearest).
void CastDown(ERLevel& level, const EVec3& from, float raise, GroundCache::Answers& answers)
{
    RaycastLastHit hit;
    float height = 0.0f;
    answers.found = level.FindOuterLotIntersectionDown(from, raise, height, &hit, false);
    answers.height = answers.found ? height : 0.0f;
    answers.surface = answers.found ? GetRaycastSurfaceType(hit) : 0;
    answers.hasGround = answers.hasSurface = true;
}

// The town's lots under the terrain's flat lot pieces. Pools are not shown
// until objects have their display models, so no lot has a pool's mask.
class TownLots : public ELevelLotQueries
{
public:
    bool GetLogicalLotFromPosition(const EVec2& point, ELotUnder& out) override
    {
        const LotsLayout* layout = GetLayout();
        const LogicalLot* lot = layout ? layout->GetLogicalLotPtrFromPosition(point) : nullptr;
        if (!lot)
            return false;
        out.elevation = lot->GetElevation();
        out.pool = nullptr;
        return true;
    }
};

TownLots gTownLots;

// The displayed lot as the level sees it: the lot shows its level through
// the player's camera and the player's interactor; nobody is selected as
// the level sees it, and the objects have no display models to cast at, so
// a ray meets the level's own geometry.
class HouseScene : public ELevelSceneHooks
{
    // Object data field 59 at 11 marks a counter, which the cut-aways keep
    // on its story.
    static constexpr int kCounterField = 59;
    static constexpr short kCounterKind = 11;

    static EIFloor* AsFloor(EInstance* instance)
    {
        return static_cast<EIFloor*>(EStorable::DynamicCast(instance, gpTypeInfo_EIFloor));
    }

public:
    bool HasHousePresentation() override { return GetLevel() != nullptr; }
    ERLevel* GetHouseLevel() override { return GetLevel(); }
    E3DWindow* GetPlayerCameraWindow() override { return _globals.GetWin(); }
    float GetActualZoomRatio() override
    {
        ETavsCam* camera = _globals.GetCam();
        return camera ? camera->GetActualZoomRatio() : 0.0f;
    }
    // The camera's wall fade, as the interest fade set it this frame.
    bool GetWallFade(ELevelWallFadeView& out) override
    {
        out.eye = g_wallFade.GetEye();
        out.interest = g_wallFade.GetInterest();
        out.eyeRoom = g_wallFade.GetEyeRoomID();
        return true;
    }
    // The simulated object behind a display instance, for the cut-aways:
    // its room and story, and what kind of thing it is.
    bool GetOwner(EInstance* instance, ELevelOwnerView& out) override
    {
        auto* display = static_cast<ITavInstance*>(EStorable::DynamicCast(instance, gpTypeInfo_ITavInstance));
        cXObject* object = display ? display->GetXOb() : nullptr;
        if (!object)
            return false;
        out.room = object->GetData(kFieldRoom) & 0xFF;
        out.story = object->GetLevel();
        out.counter = object->GetData(kCounterField) == kCounterKind;
        // Every shown object is asked each frame: its definition's type is
        // read once for the kinds (only a portal can be a window).
        const short type = object->GetType();
        out.roof = type == cXObject::kTypeRoof;
        out.structure = type == cXObject::kTypeStructure || (type == cXObject::kTypePortal && object->IsWindow()) ||
                        object->IsShell();
        out.person = object->IsPerson();
        out.hasInteractions = object->HasInteractions();
        return true;
    }
    // Player 0's interactor cuts the house away above its room and story.
    bool GetPlayerInteractor(ELevelInteractorView& out) override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        const InteractorModule::Interactor* interactor =
            manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
        if (!interactor)
            return false;
        out.room = InteractorModule::GetRoomID(*interactor);
        out.story = interactor->GetActualStory();
        out.type = interactor->GetType();
        out.buildBuy = manager->PlayerInteractorIsBuildAndBuy(0);
        return true;
    }
    // The weather's fog holds for the level's draw; its rain is drawn with
    // it.
    void DrawWeather(ERC* rc) override
    {
        if (WeatherManager* weather = WeatherManager::Get())
            weather->Draw(rc);
    }
    // Room floors: the level draws each once a frame with the cut-away
    // view's ceiling alpha.
    void ResetFloor(EInstance* instance) override
    {
        if (EIFloor* floor = AsFloor(instance))
            floor->SetDrawAsCeiling(false);
    }
    void SetFloorCeiling(EInstance* instance, float alpha) override
    {
        if (EIFloor* floor = AsFloor(instance))
            floor->SetCeilingAlpha(alpha);
    }
    void DrawFloorStencil(EInstance* instance, ELevelDrawData& data, int value) override
    {
        if (EIFloor* floor = AsFloor(instance))
            floor->DrawStencil(data, value);
    }
    bool IsShellModel(EInstance* instance) override
    {
        return EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel);
    }
    // The effects move with the frame, tinted by the room's ambient, and
    // those that draw late enter the order table.
    void UpdateEffects(const EVec3& colour, float frameTime, ERLevel&) override
    {
        Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
        effects.SetLightColour(colour);
        // The frame's view has moved the effects already (see
        // MoveEffects): a second update would draw a fresh table of random
        // numbers, which the weather reads, only because a picture is taken.
        if (!effects.IsUpdatedInFrame(_framecount))
            effects.Update(frameTime);
        GameEffectsManager::GetSingleton().PreRender();
    }
};

HouseScene gHouseScene;

// What the displayed lot asks of the game: every house lights by the
// default table, and its lot tree is the one the game started with or the
// disc's.
class GameLotServices : public HouseServices
{
public:
    const Level::LightingSequence* GetHouseLightingSequence(int) override { return GetDefaultLightingSequence(); }
    int GetNumHouses() override { return houses; }
    std::unique_ptr<LotsLayout> CreateLotsLayout(int house, WorldLighting* lighting) override
    {
        if (given)
            return std::move(given);
        LevelLots::BuildReport report;
        // The lots are named in the game's language.
        std::unique_ptr<LotsLayout> layout = LevelLots::BuildLotsLayout(
            house, report, lighting, [](const char* key) { return GetGameTextServices().GetString(key); });
        if (!layout)
            reason = report.reason;
        return layout;
    }

    void UpdateViewableRegion() override { UpdateWorldStreaming(); }
    void CancelAllLoadingRequests() override
    {
        if (ETavsApp* app = ETavsApp::Get())
            app->GetStreamerMgr().CancelAllLoadingRequest();
    }

    std::unique_ptr<LotsLayout> given;
    std::string reason;
    int houses = 0;
};

GameLotServices gServices;

// Every person's animator while the simulator is paused, when the lot
// leaves them alone: a paused simulator is what stops their tracks. The
// animator leaves an unspawned person alone itself.
void UpdatePausedAnimators(ObjectModule& registry)
{
    static std::vector<SimObject*> persons;
    persons.assign(registry.GetPersonList().begin(), registry.GetPersonList().end());
    for (SimObject* object : persons)
    {
        auto* person = KnownCast<cXPerson>(object);
        if (person && registry.IsValidObject(person) && !person->GetITavInstance() && person->GetAnimator())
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

void DrainLoader()
{
    if (_pResLoader)
        _pResLoader->DrainFrame();
}

// A lot cleaned up has given its level back: entering again loads it
// through the lot's asynchronous path.
void ReloadLevel(EHouse& house)
{
    if (house.GetCurrentERLevel())
        return;
    house.StartLoadingLevel();
    for (int poll = 0; poll < kPolls && !house.IsLevelLoaded() && _pResLoader; ++poll)
        DrainLoader();
    house.OnLevelLoaded();
    if (!house.GetCurrentERLevel())
        Printf("house: the level \"%s\" did not load\n", EHouse::kLevelName);
}

} // namespace

const Level::LightingSequence* GetDefaultLightingSequence()
{
    if (!gDefaultRead)
    {
        gDefaultRead = true;
        auto* world = static_cast<ERQuickdata*>(_quickdataman.AddRef(kDatabase));
        EReadReason reason;
        gHaveDefault =
            world && world->IsLoaded() &&
            Level::ReadLightingSequence(&world->GetTables(), lightingformat::kDefaultSequence, gDefault, reason);
        if (!gHaveDefault)
            FaultPrintf("house: no day/night lighting table (%s); the lighting stays as it is\n",
                        world ? reason.GetText() : "no \"WORLD\" tables");
        if (world)
            _quickdataman.DelRef(world, kDelRefDefault);
    }
    return gHaveDefault ? &gDefault : nullptr;
}

void PrepareLot(std::unique_ptr<LotsLayout> layout)
{
    ReleaseLot();
    // A new game reads the table of the disc it is on.
    gDefaultRead = false;
    gServices.given = std::move(layout);
    gServices.reason.clear();
    gServices.houses = 0;
    SetHouseServices(&gServices);
}

bool AcceptLot(std::string& reason)
{
    gServices.given.reset();
    EHouse* house = _globals.GetCurHouse();
    if (!house || !house->GetTownLayout())
    {
        reason = gServices.reason.empty() ? "no lot tree" : gServices.reason;
        ReleaseLot();
        return false;
    }
    gServices.houses = house->GetTownLayout()->GetNumLogicalLots();
    return true;
}

EHouse* MakeLot(int house, std::unique_ptr<LotsLayout> layout, std::string& reason)
{
    PrepareLot(std::move(layout));
    _globals.SetCurHouse(house);
    return AcceptLot(reason) ? _globals.GetCurHouse() : nullptr;
}

void ReleaseLot()
{
    Leave();
    _globals.ClearCurHouse();
    SetHouseServices(nullptr);
    gServices.given.reset();
    gDefaultRead = false;
    gHaveDefault = false;
    gDefault = Level::LightingSequence{};
}

LotsLayout* GetLayout()
{
    EHouse* house = _globals.GetCurHouse();
    return house ? house->GetTownLayout() : nullptr;
}

ERLevel* GetLevel()
{
    EHouse* house = _globals.GetCurHouse();
    return gEntered && house ? house->GetCurrentERLevel() : nullptr;
}

void Enter()
{
    EHouse* house = _globals.GetCurHouse();
    if (!house || gEntered)
        return;
    ReloadLevel(*house);
    house->Init();
    // Entered before the walls are built: each part goes into the level
    // shown, which is what tests it against the eye and draws it.
    gEntered = true;
    // The active lot's walls, as the house's recalculation builds them.
    if (ERoom* walls = house->GetActiveWallManager())
        walls->Init();
    gGround.Clear();
    if (!house->GetCurrentERLevel())
        return;
    SetLevelLotQueries(&gTownLots);
    SetLevelSceneHooks(&gHouseScene);
    // The walls that can hide a person are gathered again from this level.
    SAnimator2::InitStaticAnimationElements();
}

void Leave()
{
    if (!gEntered)
        return;
    GamePlayer::RemoveServices();
    // A run that ends without live mode's quit takes its markers down here.
    GameOverhead::LeaveLiveMode();
    // Unloading a house empties the game-wide particle systems.
    for (PSystem* system : {g_pParticleSystem, g_pParticleWeatherSystem, g_pParticleModelSystem})
    {
        PSystemIsEmpty(system);
        PSystemClean(system);
    }
    const bool shown = GetLevel() != nullptr;
    if (shown)
        SAnimator2::DeallocateStaticAnimationElements();
    if (EHouse* house = _globals.GetCurHouse())
    {
        // The wall parts stand in the level that is let go.
        if (ERoom* walls = house->GetActiveWallManager())
            walls->DeleteAllRuns();
        // Still entered and streaming: the house's clean-up kills the
        // traffic, whose cars the streaming may hold and so destroys itself,
        // then cancels everything in flight, whose unloads take their
        // instances out of the level shown.
        house->Cleanup();
    }
    StopWorldStreaming();
    if (shown)
    {
        SetLevelLotQueries(nullptr);
        SetLevelSceneHooks(nullptr);
    }
    gEntered = false;
    gGround.Clear();
}

void StartStreaming()
{
    if (_globals.GetCurHouse() && gEntered)
        StartWorldStreaming();
}

void Update(float seconds)
{
    const cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    if (!simulator || !registry)
        return;
    const bool paused = simulator->IsPausedAtAll();
    // The house's frame runs the streaming's: what lies near the streaming
    // centre gets its display instance, which the streamer builds.
    if (EHouse* house = _globals.GetCurHouse(); house && gEntered)
        house->Update();
    UpdateFrameEffects(seconds);
    if (paused)
        UpdatePausedAnimators(*registry);
    // Animations load asynchronously: what a frame asked for is served by
    // the next frame, on a slow machine as on a fast one.
    DrainLoader();
    GameCameraAnims::FrameServed();
}

void BeginDraw(ERC* rc, E3DWindow& window)
{
    ERLevel* level = GetLevel();
    if (!level)
        return;
    window.Select(rc);
    level->DrawToShadowMap(rc);
    // The sun first and the moon second, each its direction and its colour
    // by its intensity; without a world lighting the renderer keeps the
    // lights it has.
    if (WorldLighting* lighting = level->GetWorldLighting())
        SetupSunMoon(*lighting);
    _ngcRenderer.RenderLightMap(rc);
}

void SetupSunMoon(WorldLighting& lighting)
{
    ELights sunMoon;
    EIDirLight* const bodies[] = {lighting.GetSun(), lighting.GetMoon()};
    for (EIDirLight* body : bodies)
    {
        EDirLight& light = sunMoon.dirLights[sunMoon.numDirLights++];
        float range = 0.0f;
        EVec3 position;
        body->LightingParameters(light.direction, range, position, light.colour);
    }
    _ngcRenderer.SetupSunMoon(&sunMoon);
}

void Draw(ERC* rc)
{
    if (GetLevel())
        _globals.GetCurHouse()->Draw(rc);
}

void Cull(E3DWindow& window, bool pictured)
{
    if (GetLevel())
        _globals.GetCurHouse()->Cull(window, pictured);
}

void MoveEffects(float seconds)
{
    if (GetLevel())
        Effects::EffectsManager::GetSingleton().Update(seconds);
}

bool FindGroundDown(const EVec3& from, float raise, float& height)
{
    ERLevel* level = GetLevel();
    if (!level)
        return false;
    GroundCache::Answers& answers = gGround.At(from, raise);
    if (!answers.hasGround)
        CastDown(*level, from, raise, answers);
    if (answers.found)
        height = answers.height;
    return answers.found;
}

int GetGroundSurfaceType(const EVec3& from, float raise)
{
    ERLevel* level = GetLevel();
    if (!level)
        return 0;
    GroundCache::Answers& answers = gGround.At(from, raise);
    if (!answers.hasSurface)
        CastDown(*level, from, raise, answers);
    return answers.surface;
}

} // namespace GameHouse
