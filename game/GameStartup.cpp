#include "game/GameStartup.h"
#include "game/GamePointer.h"

#include "anim/data/ERAnim.h"
#include "anim/person/core/TavAnimators.h"

#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/model/CharacterImageMaker.h"
#include "appearance/record/MakCatalogServices.h"
#include "audio/system/SoundSettings.h"
#include "audio/system/SyncAudio.h"
#include "game/CareerTexts.h"
#include "game/GameAudio.h"
#include "game/GameDataServices.h"
#include "game/GameHouse.h"
#include "game/GameObjectTexts.h"
#include "game/GamePlayer.h"
#include "game/display/GameFloorServices.h"
#include "game/display/GameObjectModels.h"
#include "game/display/GameOverhead.h"
#include "game/display/GameParticleObjects.h"
#include "game/display/GameWallServices.h"
#include "game/display/GameWeather.h"
#include "game/display/TavPartStaticModel.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "game/standins/GameHooksStandIns.h"
#include "game/standins/LevelStandIns.h"
#include "game/standins/LifeStandIns.h"
#include "game/standins/OpportunityStandIns.h"
#include "game/standins/ShellStandIns.h"
#include "game/standins/SpawnerStandIns.h"
#include "game/standins/StoryStandIns.h"
#include "game/standins/TownProgressionStandIns.h"
#include "game/standins/TownStandIns.h"
#include "game/standins/WishesStandIns.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/DirectInteractor.h"
#include "interactors/pointer/TavInteractor.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "simulation/person/presentation/AnimationLookup.h"

#include "anim/controller/EAnimController.h"
#include "anim/person/core/PersonAnimServices.h"
#include "engine/core/EGraphics.h"
#include "foundation/text/Printf.h"
#include "level/draw/ELevelDrawData.h"
#include "level/instances/EInstance.h"
#include "level/lights/WorldLighting.h"
#include "level/lots/LotServices.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "presentation/camera/FrameEffectNotes.h"
#include "presentation/collision/CollisionMap.h"
#include "presentation/collision/EPrimitiveDebugDraw.h"
#include "presentation/collision/InfluenceMap.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "presentation/tav/EBoneParticle.h"
#include "presentation/tav/ETav.h"
#include "presentation/tav/TavDisplayServices.h"
#include "presentation/tav/TavRenderer.h"
#include "presentation/walls/EIWallPart.h"
#include "render/context/ERC.h"
#include "render/effects/FrameEffects.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/careers/CareerSocialHooks.h"
#include "simulation/life/opportunities/OpportunityInstall.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "simulation/life/services/LifeServices.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/story/StoryServices.h"
#include "simulation/life/townlife/PartyManager.h"
#include "simulation/life/townlife/TownLifeInstall.h"
#include "simulation/life/wishes/TownWishQueries.h"
#include "simulation/life/wishes/WishEventsView.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/influence/PassiveInfluenceTuning.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/primitives/PersonGenericCalls.h"
#include "simulation/person/primitives/PersonTreeWalk.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/person/services/PersonCommodityServices.h"
#include "simulation/person/services/PersonLifeServices.h"
#include "simulation/person/services/PersonSceneServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/person/services/PersonSimServices.h"
#include "simulation/person/services/PersonSocialServices.h"
#include "simulation/social/manager/SocialManagerCalls.h"
#include "simulation/social/services/SocialGameHooks.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/SocialStandIns.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/primitives/WorldObjectPrimitives.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/services/WorldHouseHooks.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXShell.h"
#include "simulation/world/shells/cXSwimmingPool.h"
#include "simulation/world/traffic/cXVehicle.h"

#include <memory>

namespace
{

using namespace GameStandIns;

bool gInstalled = false;

// Sound is on, at the full effects volume, until the game reads the debug
// option table and the player's options.
class GameSoundSettings : public SoundSettings
{
public:
    bool IsSoundEnabled() const override { return true; }
    int GetEffectsVolume() const override { return 100; }
};
GameSoundSettings gSoundSettings;
GameWeather::LevelGameHooks gLevelHooks;
GameSceneServices gScene;
PersonGameHooks gPersonHooks;
Simulation::LifeGameHooks gLifeHooks;
WishEventsView gWishEventsView;
TownWishQueries gWishQueries;
TownPersonServices gTownPersons;
LevelWorldServices gLevel;
GameCollisionServices gCollision;
EPrimitiveDebugDraw gDebugDraw;
HeadlessGameServices gGameServices;
PersonSimServices gPersonSimServices;
// Player 0's active interactor, of any type; null without one.
InteractorModule::Interactor* PlayerInteractor()
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    return manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
}

// A household sent home stands on its ground floor: the player's view
// goes back to it.
class GameNeighborhoodServices : public PersonNeighborhoodServices
{
public:
    void OnChangeStory() override
    {
        if (InteractorModule::Interactor* interactor = PlayerInteractor())
            interactor->OnChangeStory(1);
    }
};

// The object menus a tree opens and closes are player 0's interactor's.
class GameGenericCalls : public PersonGenericCalls
{
public:
    bool HasPlayerInteractor() override { return PlayerInteractor() != nullptr; }
    void StopObjectActionMenu() override
    {
        if (InteractorModule::Interactor* interactor = PlayerInteractor())
            interactor->StopObjectActionMenu();
    }
    void ExecuteObjectActionMenu(cXObject* object) override
    {
        if (InteractorModule::Interactor* interactor = PlayerInteractor())
            interactor->ExecuteObjectActionMenu(object, true);
    }
};

// While the selected tav socialises, the player's interactor stacks actions
// on the person it talks to; the careers answer the rest.
class GameSocialManagerHooks : public Simulation::Careers::CareerSocialHooks
{
public:
    void StackActionsOn(cXObject* target) override
    {
        if (InteractorModule::Interactor* interactor = PlayerInteractor())
            interactor->ExecuteObjectActionMenu(target, true);
    }
    void StopActionStacking() override
    {
        if (InteractorModule::Interactor* interactor = PlayerInteractor())
            interactor->StopObjectActionMenu();
    }
};

// The object tests ask after player 0's direct control as the persons'
// autonomy sees it.
class GameObjectPrimitives : public WorldObjectPrimitives
{
public:
    bool HasDirectInteractor() override { return InteractorModule::PlayerDirectInteractor() != nullptr; }
    bool IsDirectInteractorAutonomous() override
    {
        const InteractorModule::PersonControl* direct = InteractorModule::PlayerDirectInteractor();
        return direct && direct->IsAutonomous();
    }
};
GameObjectPrimitives gObjectPrimitives;

// A tav switch hands direct control to the new tav where it stands; the
// player's next press then empties the queue the tav brought along.
void HandDirectControl(cXPerson* person, const EVec3& at)
{
    InteractorModule::DirectInteractor* direct = InteractorModule::DirectInteractor::GetSingleton();
    if (!direct)
        return;
    direct->SwitchTav(person);
    direct->SetPosition(at);
    direct->StartCancelTimer();
}

GameNeighborhoodServices gNeighborhoodServices;
GameGenericCalls gGenericCalls;
GameSocialManagerHooks gSocialManagerHooks;
GameObjectWorldServices gObjectWorld;
GameObjectClassData gObjectClassData;
// User-made persons carry the appearance records.
// The catalogue also builds the persons' standard animation tables from the
// global object file once that is loaded, and drops them with it.
class GameCatalogServices : public MakCatalogServices
{
public:
    void InitSkillLookup() override { ::InitSkillLookup(); }
    void DestroySkillLookup() override { ::DestroySkillLookup(); }
};
GameCatalogServices gTownCatalog;
TownObjectServices gTownObjects;
// The displayed lot's lot tree while a game runs.
LotsLayout* gLayout = nullptr;
bool gServicesBegun = false;
GameHouseholdServices gHouseholds;
HeadlessCommodityServices gCommodityServices;
CareerTransportationServices gTransportation;
Simulation::LifeSimCareerServices gCareerSimServices;
GameHouseServices gHouseServices;
GameMoodServices gMoodServices;
GameOpportunityServices gOpportunities;
GameStoryServices gStory;
CareerShellServices gCareerTexts;
GameScreenServices gScreens;
HeadlessWishesDisplay gWishesDisplay;
GameSpawnerServices gSpawnerServices;
TownProgressionLevel gTownProgressionLevel(&gObjectWorld.playedHouse);
// A person stepped by the player meets the presentation's walls and objects.
// The animator keeps no ground-hit record of its own yet, so a step onto
// unroutable ground stops where it began.
class GamePersonAnimServices : public PersonAnimServices
{
public:
    // Every person in the shown house has its display instance.
    PersonDisplay* GetDisplayTav(const cXPerson* person) override
    {
        return person ? KnownCast<ETav>(const_cast<cXPerson*>(person)->GetITavInstance()) : nullptr;
    }
    PersonBoneParticle* NewBoneParticle(cXPerson* person, const AnimParticleData& data,
                                        bool continueOnSkillStart) override
    {
        if (!GetDisplayTav(person))
            return PersonAnimServices::NewBoneParticle(person, data, continueOnSkillStart);
        return new EBoneParticle(person, data, continueOnSkillStart);
    }
    void HandleFrameEffectNote(int kind, const char* text) override
    {
        ::HandleFrameEffectNote(kind, text, GetCameraDirector().GetFrameEffectsManager());
    }
    bool DoesCollideEnvironment(const EVec2& a, const EVec2& b, cXPerson* person, float radius, bool slide, bool ghost,
                                EVec2& out) override
    {
        return CollisionMap::DoesCollideEnvironment(a, b, person, radius, slide, ghost, true, out, nullptr);
    }
    bool DoesCollideObject(const EVec2& a, const EVec2& b, int level, float radius, bool slide, EVec2& out) override
    {
        return CollisionMap::DoesCollideObject(a, b, level, radius, slide, out);
    }
    // A rumble row: the strength (0 to 255) in its first field, the seconds
    // in its second.
    bool GetRumbleByName(const char* name, RumbleDataElement& out) override
    {
        const ObjectFolder* folder = GetObjectFolder();
        const ERQRow row = folder ? folder->GetRumbleByName(name) : ERQRow();
        if (!row)
            return false;
        out.value = row.I16(0);
        out.duration = row.F32(4);
        return true;
    }
    // The censor blur goes to the graphics device's list through the 3D
    // window being drawn; without one (headless) nothing is censored.
    bool GetCensorEye(EVec3& eye) override
    {
        const E3DWindow* window = EWindow::GetCurrent3DWindow();
        if (!window)
            return false;
        eye = window->GetLookPos();
        return true;
    }
    bool TransformToScreen(const EVec3& point, float depthOffset, EVec3& screen) override
    {
        const E3DWindow* window = EWindow::GetCurrent3DWindow();
        return window && window->TransformToScreen(point, screen, depthOffset);
    }
    void SetCensorRect(const EVec3& min, const EVec3& max, bool night) override
    {
        if (_pGfx)
            _pGfx->SetCensorRect(min, max, night);
    }
    void DrawCensorRects(ERC* rc) override
    {
        if (_pGfx)
            _pGfx->DrawCensorRects(rc);
    }
    // Drawing the rectangles selects a screen-space view: the 3D window
    // takes the context back.
    void SelectCensorWindow(ERC* rc) override
    {
        if (E3DWindow* window = EWindow::GetCurrent3DWindow(); window && rc)
            window->Select(rc);
    }
};
GamePersonAnimServices gPersonAnim;

// The persons' display instances ask the game for the selected person (its
// meter turns the shared spin and bob) and the debug options of the
// globals' table; the rest answers as the defaults do until the shell's
// globals hold it.
class GameTavDisplayServices : public TavDisplayServices
{
public:
    cXPerson* GetSelectedPerson() override { return _globals.GetSelectedPerson(); }
    bool GetDebugOption(const char* name) override { return IsDebugOptionOn(name); }
    // The played household is the selected person's: its members composite
    // their skins from their clothes, everybody else wears prebaked ones.
    bool IsNeighborPlayable(const Neighbor* record) override
    {
        const Neighbor* selected = _globals.GetSelectedPerson() ? _globals.GetSelectedPerson()->GetNeighbor() : nullptr;
        const Family* family = record ? record->GetFamily() : nullptr;
        return family && selected && selected->GetFamily() == family;
    }
    bool HasPlayerInteractor(int player, int kind) override
    {
        const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        return manager && manager->GetPlayerInteractor(player, kind) != nullptr;
    }
    // The town's cache of assembled person models; without a town there is
    // nothing to keep them in.
    TavModelQLM6* GetModelFromCacheByGUID(unsigned int guid) override
    {
        Neighborhood* town = GetNeighborhood();
        return town ? town->GetTavCache().GetModelFromCacheByGUID(guid) : nullptr;
    }
    bool IsCachedModel(unsigned int guid, const TavModelQLM6* model) override
    {
        return model && GetModelFromCacheByGUID(guid) == model;
    }
    void ClearOneTavFromCache(unsigned int guid) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->GetTavCache().ClearOneTavFromCache(guid);
    }
    bool OfferModel(unsigned int guid, TavModelQLM6* model) override
    {
        Neighborhood* town = GetNeighborhood();
        return town && town->GetTavCache().OfferModel(guid, model);
    }
    // The shown house's sun and moon light the portraits as they light it.
    bool GetWorldLighting(EVec3& sunColour, EVec3& moonColour) override
    {
        ERLevel* level = GameHouse::GetLevel();
        WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr;
        if (!lighting)
            return false;
        EVec3 direction;
        EVec3 position;
        float range = 0.0f;
        lighting->GetSun()->LightingParameters(direction, range, position, sunColour);
        lighting->GetMoon()->LightingParameters(direction, range, position, moonColour);
        return true;
    }
};
GameTavDisplayServices gTavDisplay;
GameStandIns::GameLifeServices gLifeServices;

// The renderer's side of the animation controller: its morph weights go to
// the render context and its visibility sphere meets the window's frustum.
void HandMorphWeights(ERC* rc, const float* weights, int)
{
    if (rc)
        rc->VertexMorphWeightsList(const_cast<float*>(weights));
}
// The controller asks whether the sphere is seen; the window's own test
// answers whether it lies outside.
bool SphereInWindow(E3DWindow* window, const EBoundSphere& sphere)
{
    return window && !window->Test(sphere);
}

} // namespace

// The player's household answers for the person the game's selection holds.
Neighbor* GameStandIns::GameHouseholdServices::GetSelectedRecord()
{
    return _globals.GetSelectedPerson() ? _globals.GetSelectedPerson()->GetNeighbor() : nullptr;
}

int GameStandIns::GameHouseholdServices::GetSelectedFamilyNumber()
{
    const Neighbor* selected = GetSelectedRecord();
    const Family* family = selected ? selected->GetFamily() : nullptr;
    return family ? family->GetFamilyNumber() : -1;
}

namespace GameStartup
{

void InstallSubsystems()
{
    if (gInstalled)
        return;
    gInstalled = true;
    // The trees' synchronised samples play on the real mixer.
    SoundSettings::Set(&gSoundSettings);
    SyncAudio::SetInstance(Audio::SyncAudio::Instance());
    // The sound front end comes with the game's services, and with it what
    // the objects, the console and the weather play through.
    GameAudio::Install();
    // The engine's managers make the animation layer's resources.
    InstallAnimResourceFactories();
    {
        EACRenderHooks hooks;
        hooks.vertexMorphWeights = &HandMorphWeights;
        hooks.sphereInWindow = &SphereInWindow;
        EAnimController::SetRenderHooks(hooks);
    }
    // Every person gets the animator of its age and gender.
    AnimatorFactory::Install();
    // This thread runs the persons' clothing changes; their display
    // instances are updated (and so their animators run) whether seen or not.
    ETav::SetApplicationThread();
    SetTavDisplayServices(&gTavDisplay);
    ERLevel::SetOwnerIsPersonFn([](EInstance* instance) { return KnownIs<ETav>(instance); });
    InstallTavPartStaticModels();
    TavBodyPart::SetIconMaker(TavImageMaker::CreateBodyPartIcon);
    // The image makers draw the person as the level does.
    TavRenderer::InstallImageDraw();
    // The game runs for months: its stand-ins keep only their latest calls.
    CallLog::SetKeptCalls(4096);
    // From the bottom up: the object classes' data (behaviours among them),
    // the town's services for the object classes, then the world's, then
    // the persons'.
    SetObjectDataServices(&gObjectClassData);
    SetObjectWorldServices(&gObjectWorld);
    InstallTownServices(&gTownCatalog, &gTownObjects);
    SetNeighborhoodServices(&gNeighborhoodServices);
    SetHouseholdServices(&gHouseholds);
    SharedOptionsManager::InstallSaveCacheHooks();
    // The volumes it writes are the player's options record's.
    InstallOptionsVolumes();
    InstallWorldHouseHooks();
    SetWorldServices(&gLevel);
    // The world's influence map is the presentation's, its debug shapes are
    // drawn, and walking under direct control asks the game's level.
    InfluenceMap::InstallFactory();
    SetDebugPrimitives(&gDebugDraw);
    SetCollisionServices(&gCollision);
    SetPersonAnimServices(&gPersonAnim);
    SetObjectPrimitiveServices(&gObjectPrimitives);
    cXPortal::InstallPortalClass();
    cXVehicle::InstallVehicleClass();
    cXShell::InstallShellClass();
    cXSwimmingPool::InstallSwimmingPoolClass();
    Simulation::InstallPersonNeighborServices();
    Simulation::InstallPersonSocialServices();
    cXPerson::InstallPersonClass();
    cXPerson::InstallAutonomyHooks(true);
    // The level's lots answer the world's lot tree and placement.
    LevelLots::InstallLotServices();
    InstallPersonTreeWalk();
    InstallPersonLifeServices();
    // The careers' record and life services take over from the persons'.
    Simulation::Careers::InstallCareerServices();
    // The level's lot answers to the autonomy, over the careers' own.
    LevelLots::InstallLotAutonomyServices();
    // Each record's opportunity manager comes from the opportunities.
    Simulation::Opportunities::InstallOpportunityServices();
    Simulation::Opportunities::SetOpportunityServices(&gOpportunities);
    // Story progression counts every person the game loaded.
    Simulation::StoryProgression::SetStoryServices(&gStory);
    // Each record's wishes manager comes from the wishes.
    Simulation::InstallWishesServices();
    // The lifetime rewards' record and life services over the wishes'.
    Simulation::InstallRewardServices();
    // The life subsystem's record services over all of these.
    Simulation::InstallLifeServices();
    // The town's achievements and service persons over the rewards' life
    // services; the stand-in level holds the buildings that grow.
    Simulation::InstallTownLifeServices();
    // Over the town's: the live-mode display hears of the lifetime wish
    // and happiness.
    SetLifeServices(&gLifeServices);
    Simulation::SetTownProgressionServices(&gTownProgressionLevel);
    SetTransportationServices(&gTransportation);
    // The careers' text tokens and the traits' names.
    SetObjectShellServices(&gCareerTexts);
    SetScreenServices(&gScreens);
    SetGenericCallServices(&gGenericCalls);
    SetPersonTownServices(&gTownPersons);
    Simulation::SetCommodityServices(&gCommodityServices);
    Simulation::SetMoodServices(&gMoodServices);
    Simulation::SetSpawnerGameServices(&gSpawnerServices);
    SetGameHooks(GameSubsystem::kPerson, &gPersonHooks);
    Simulation::Socializing::InstallSocialServices();
    Simulation::Socializing::SetSocialManagerHooks(&gSocialManagerHooks);
    SetGameHooks(GameSubsystem::kLife, &gLifeHooks);
    SetGameHooks(GameSubsystem::kLevel, &gLevelHooks);
    SetWeatherHost(&GameWeather::GetGameWeatherHost());
    SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
    EMidLotInstance::Hooks midLot;
    midLot.playSound = [](const char* name, unsigned int flags) {
        // Before the services start there is no front end: the objects'
        // player (the front end once it exists) takes it.
        cSoundPlayer* player = GetSoundPlayer();
        if (!player)
            player = &GetObjectSoundPlayer();
        return player->PlayBySource(name, 0, static_cast<int>(flags), false);
    };
    // The notes keep pace with the game: a paused game fires none, a fast
    // one fires them sooner.
    midLot.simulatorRate = [] {
        const cSimulator* simulator = GetSimulator();
        return simulator && simulator->GetMode() == 1 ? simulator->GetSpeedMultiplier() : 1.0f;
    };
    EMidLotInstance::SetHooks(midLot);
    // Animated objects' particle effects, the mid-lot figures' among them.
    GameParticleObjects::Install();
    SetObjectSceneServices(&gScene);
    // Until a player takes the controller the selected person is left to its
    // autonomy, so that it boards its carpool and chooses its career actions
    // as any other person does.
    InteractorModule::InstallDirectInteractor();
    InteractorModule::DirectInteractor::SetStartsUnattended(true);
    EGlobal::SelectionHooks hooks = _globals.GetSelectionHooks();
    hooks.handDirectControl = HandDirectControl;
    _globals.SetSelectionHooks(std::move(hooks));
    InteractorModule::InstallTavInteractor();
    InteractorModule::InstallInteractorVisualizer();
    GamePointer::Install();
    SimServices services = GetSimServices();
    services.house = &gHouseServices;
    services.person = &gPersonSimServices;
    services.game = &gGameServices;
    services.career = &gCareerSimServices;
    SetSimServices(services);
}

void BeginServices()
{
    // The services live from the first game to the program's end: a game
    // loaded after a quit to the main menu finds them begun, and a second
    // registration of the level's resources would loop their list.
    if (gServicesBegun)
        return;
    gServicesBegun = true;
    InstallSubsystems();
    Globs::Startup();
    GameOverhead::Start();
    // The world outside the lots comes from the level resources; its
    // animated models draw with their controllers' evaluated palettes.
    _levelman.Init("levels");
    // The lot's walls: their model tables, and the level asks the wall
    // parts for their wallpaper.
    InitWallPresentation();
    GameWalls::Install();
    GameFloors::Install();
    // The objects' display models: the object manager makes them and the
    // animate-object primitive drives them.
    InitObjectModels();
    GameObjectModels::Install();
    ELevelDrawData::SetPaletteFn([](EAnimController* controller, const EMat4*& matrices, int& count) {
        if (!controller->IsEnabled() || !controller->GetMatrices())
            return false;
        matrices = controller->GetMatrices();
        count = controller->GetNodeCount();
        return true;
    });
}

void AdoptDefaults()
{
    // The camera director owns the renderer's frame effects.
    GamePlayer::InstallDirector();
    // The game-wide wishes live from here to the services' end; a missing or
    // refused resource leaves a game without wishes, and says why.
    WishesDatabase* wishes = _globals.GetWishesDatabase();
    if (wishes && !wishes->IsLoaded())
        FaultPrintf("Tavs: the wishes could not be read (%s); the game goes on without them\n",
                    wishes->GetLoadReason().GetText());
    SetWishes(wishes);
    SetObjectWishEvents(&gWishEventsView);
    SetWishQueries(&gWishQueries);
    Simulation::SetWishesDisplay(&gWishesDisplay);
}

void StartServices()
{
    BeginServices();
    _globals.SetDefaults();
    AdoptDefaults();
}

void StopServices()
{
    gServicesBegun = false;
    EndGame();
    // Story progression lives as long as the services, across games.
    Simulation::StoryProgression::DestroyStoryProgression();
    Simulation::SetWishesDisplay(nullptr);
    SetObjectWishEvents(nullptr);
    SetWishQueries(nullptr);
    SetWishes(nullptr);
    _levelman.Shutdown();
    // The tavs are gone with the game: the skin their parts were cloned
    // from is given back before the managers may stop.
    ReleaseSkinMultipassShader();
    GamePlayer::RemoveDirector();
    // The globals' singletons and databases go with the services.
    _globals.Reset();
    GameOverhead::Stop();
    Globs::Shutdown();
    // The party list lives as long as the services.
    Simulation::PartyManager::GetInstance().Clear();
    // The approach of the selected person is remembered for a run only.
    Simulation::Socializing::ResetSocialStatics();
}

namespace
{

bool RefuseHouse(int house, std::string* reason)
{
    const std::string why = "house " + std::to_string(house) + " has no lot in the level";
    FaultPrintf("Tavs: %s; the game does not start\n", why.c_str());
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool StartGameOnLot(int house, std::string* reason)
{
    std::string why;
    if (!GameHouse::AcceptLot(why))
    {
        FaultPrintf("Tavs: the lot layout cannot be built (%s); the game does not start\n", why.c_str());
        if (reason)
            *reason = why;
        return false;
    }
    LotsLayout* layout = GameHouse::GetLayout();
    if (!layout || !layout->GetLogicalLotFromID(house))
    {
        GameHouse::ReleaseLot();
        return RefuseHouse(house, reason);
    }
    LevelLots::ClearChunks();
    // The level's layout exists before the house, whose world grid sizes
    // itself by it; the house's lot is the active and the player's.
    gLayout = layout;
    gLayout->SetActiveLogicalLot(house);
    gLayout->SetPlayerLogicalLotToId(house);
    SetTownLayout(gLayout);
    SetLotsLayout(gLayout);
    Globs::InitGameSingletons();
    // The slices' alarms need the game's alarm manager.
    LevelLots::TuneLotsLayout(*gLayout, GameTime::Now());
    return true;
}

void PrepareGame(std::unique_ptr<LotsLayout> layout)
{
    // The chunks list the objects of the game before; none are left.
    LevelLots::ClearChunks();
    // The displayed lot builds the lot tree over its own world lighting,
    // which the lots take.
    GameHouse::PrepareLot(std::move(layout));
}

bool StartGame(int house, std::string* reason)
{
    PrepareGame(nullptr);
    _globals.SetCurHouse(house);
    return StartGameOnLot(house, reason);
}

bool StartGame(int house, std::unique_ptr<LotsLayout> layout, std::string* reason)
{
    if (!layout || !layout->GetLogicalLotFromID(house))
        return RefuseHouse(house, reason);
    PrepareGame(std::move(layout));
    _globals.SetCurHouse(house);
    return StartGameOnLot(house, reason);
}

void EndGame()
{
    GameHouse::Leave();
    _globals.SetSelectedPerson(nullptr);
    gObjectWorld.playedHouse = 0;
    GameWeather::GetGameWeatherHost().SetPlayedHouse(0);
    gNeighborhoodServices.notes.clear();
    gNeighborhoodServices.heard.clear();
    gWishesDisplay.Clear();
    Globs::ResetGameSingletons();
    SetLotsLayout(nullptr);
    SetTownLayout(nullptr);
    gLayout = nullptr;
    GameHouse::ReleaseLot();
    LevelLots::ClearChunks();
    // The tree readers the ticks kept hold their tree sets until given back.
    TreeReaderStash::GiveBackAll();
}

void EnterHouse(int house, bool buildLotTree)
{
    ObjectModule* registry = ObjectModule::Get();
    Neighborhood* town = GetNeighborhood();
    const LogicalLot* lot = gLayout ? gLayout->GetLogicalLotFromID(house) : nullptr;
    if (!registry || !town || !lot)
        return;
    const int originX = static_cast<int>(lot->GetMinX());
    const int originY = static_cast<int>(lot->GetMinY());
    Family* family = town->GetFamilyInHouse(house);
    gObjectWorld.playedHouse = house;
    GameWeather::GetGameWeatherHost().SetPlayedHouse(house);
    // Every person the house brought back finds its record by its kind.
    for (SimObject* object : registry->GetPersonList())
        if (auto* person = dynamic_cast<cXPerson*>(object); person && !person->GetNeighbor())
            town->LoadPersistentData(person);
    // The household's persons the house file does not hold yet come in at
    // the lot's corner.
    if (family)
        for (int i = 0; i < family->CountMembers(); ++i)
        {
            Neighbor* record = GUIDToNeighbor(family->GetIndexedMember(i)->guid);
            if (!record || (record->GetPerson() && record->GetPerson()->IsInWorld()))
                continue;
            cXObject* person = record->GetPerson() ? record->GetPerson() : registry->CreateNeighbor(record);
            if (!person)
                continue;
            town->LoadPersistentData(person);
            person->SetLocation(FTilePt{(originX + 1 + i) * 16 + 8, (originY + 1) * 16 + 8});
            person->Place(person->GetLocation(), 1, nullptr, -1);
        }
    // The household's members are assigned home, as a member returning home
    // is; those standing in the house are in the world from the start
    // rather than coming in one by one over the first minutes.
    if (family)
        for (int i = 0; i < family->CountMembers(); ++i)
        {
            Neighbor* record = GUIDToNeighbor(family->GetIndexedMember(i)->guid);
            cXObject* person = record ? record->GetPerson() : nullptr;
            if (!person || GetSpawnerManager().IsTavSpawned(person))
                continue;
            Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner();
            if (spawner && !spawner->GetData(static_cast<unsigned short>(person->GetID())))
                spawner->RegisterTav(person, false);
            const EVec3 home = Simulation::SpawnerManager::PositionOf(person);
            GetSpawnerManager().AssignTav(person->GetID(), home, false,
                                          Simulation::SpawnerManager::kSpawnPriorityNormal,
                                          Simulation::SpawnerManager::kSpawnFlagKeep, 0, 0, 0);
            if (spawner && person->IsInWorld() && spawner->IsReservedTav(static_cast<unsigned short>(person->GetID())))
                spawner->SpawnTav(static_cast<unsigned short>(person->GetID()), home, true);
        }
    // Each person learns the lot it stands on.
    for (SimObject* object : registry->GetPersonList())
        if (auto* person = dynamic_cast<cXPerson*>(object))
            person->UpdateAndRegisterLot(person->GetLocationVec(), true);
    SettleObjectsOnLots();
    // The player has a person selected from the moment the house is entered:
    // the first tick already tests the player's own interactions against it.
    // A saved game names the person it was saved with; a new game, or one
    // whose person is gone, takes the household's first.
    if (!registry->GetSelectedPerson())
    {
        const cSimulator* simulator = GetSimulator();
        const short id = simulator ? simulator->GetGlobal(cSimulator::kGlobalSelectedPerson) : short{0};
        auto* saved = dynamic_cast<cXPerson*>(id != 0 ? registry->GetXObjectFromID(id) : nullptr);
        Neighbor* record = saved ? saved->GetNeighbor() : nullptr;
        if (saved && saved->IsInWorld() && record && family && record->GetFamily() == family)
            gObjectWorld.Select(saved, true);
        else
            registry->AdvanceSelectedPerson();
    }
    GamePlayer::InstallVehicleServices();
    GameHouse::Enter();
    // The player's camera is the game's from here on: the streaming starts
    // around what it looks at.
    GamePlayer::InstallServices(family ? family->GetFamilyNumber() : 0);
    // With the player's shell in place what lies near the selected person
    // streams in.
    GameHouse::StartStreaming();
    // The buildings the town grew in the saved game grow again in the level.
    if (Simulation::TownProgressionManager* progression = GetTownProgressionManager())
        progression->PostLoad();
    // Live mode starts: the lots' object maps, then the venue modifiers of
    // the time of day.
    if (buildLotTree)
        LevelLots::StartLiveMode(*gLayout, GameTime::Now());
}

void SelectPerson(cXObject* person)
{
    if (person)
        gObjectWorld.SetSelectedPerson(person);
}

LotsLayout* GetLevelLayout()
{
    return gLayout;
}

const std::vector<WishNote>& GetWishNotes()
{
    return gNeighborhoodServices.notes;
}

long long CountWishNotes(short record)
{
    const auto found = gNeighborhoodServices.heard.find(record);
    return found == gNeighborhoodServices.heard.end() ? 0 : found->second;
}

GameStandIns::HeadlessWishesDisplay& GetWishesDisplay()
{
    return gWishesDisplay;
}

void SettleObjectsOnLots()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!gLayout || !registry)
        return;
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
    {
        if (object->IsPerson() || !object->IsInWorld())
            continue;
        const EVec3 at = object->GetLocationVec();
        const LogicalLot* lot = gLayout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
        object->SetData(kFieldLotID, static_cast<short>(lot ? lot->GetLogicalLotID() : 0));
    }
    for (int i = 0; i < gLayout->GetNumLogicalLots(); ++i)
        gLayout->GetLogicalLotFromIndex(static_cast<unsigned>(i))->InitPortals();
}

} // namespace GameStartup
