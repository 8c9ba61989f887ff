// The services the game installs reach the subsystems that answer them: the
// generic calls reach the event bus, the moodlets read the simulator's clock
// and every recomputation of the lot's value reaches the loaded house.
#include "anim/controller/EAnimController.h"
#include "anim/person/core/PersonAnimServices.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "foundation/math/ENCamera.h"
#include "game/GameAudio.h"
#include "game/GameLivePresentation.h"
#include "game/GamePlayer.h"
#include "game/GameStartup.h"
#include "game/display/GameFloorServices.h"
#include "game/display/GameStreaming.h"
#include "game/display/GameWallServices.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/DirectInteractor.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/EMidLotInstance.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/collision/CollisionMap.h"
#include "presentation/collision/CollisionServices.h"
#include "presentation/collision/EPrimitiveDebugDraw.h"
#include "presentation/collision/InfluenceMap.h"
#include "presentation/collision/NPCMgr.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/house/EHouse.h"
#include "presentation/objects/ShellServices.h"
#include "presentation/streaming/ViewableRegionMgr.h"
#include "presentation/tav/TavDisplayServices.h"
#include "presentation/walls/WallServices.h"
#include "render/effects/FrameEffects.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/careers/CareerSocialHooks.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/GenericCallServices.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/objects/services/ObjectPrimitiveServices.h"
#include "simulation/objects/services/ObjectSceneServices.h"
#include "simulation/objects/services/ObjectSocialServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/Player.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/services/WorldServices.h"

#include "simulation/world/grid/LotsLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

// The level's one lot of house 1, where no disc brings the lot table.
std::unique_ptr<LotsLayout> OneLot()
{
    LotsLayout::LotRow row;
    row.x1 = 8;
    row.y1 = 8;
    row.x2 = 32;
    row.y2 = 24;
    row.originX = 8;
    row.originY = 8;
    row.kind = "LogicalLot";
    auto layout = std::make_unique<LotsLayout>();
    layout->InitializeLayout(nullptr, 512, 512, {row}, 1);
    return layout;
}

class InstalledServices : public testing::Test
{
protected:
    void SetUp() override
    {
        GameStartup::InstallSubsystems();
        // The globals' singletons, the director among them, as a game's
        // defaults make them.
        _globals.SetDefaults();
        ASSERT_TRUE(GameStartup::StartGame(1, OneLot()));
        ASSERT_NE(GetSimulator(), nullptr);
        ASSERT_NE(GetHouse(), nullptr);
    }
    void TearDown() override
    {
        GameStartup::EndGame();
        _globals.Reset();
    }
    // Player 0's interactor manager with direct control's slot active, made
    // by the creator that slot has.
    static void StartDirectControlSlot()
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::GetSingleton();
        InteractorModule::InteractorManager::InteractorParams players{1, 2};
        manager->Initialize(players);
        InteractorModule::Interactor::InteractorParams params;
        params.type = InteractorModule::kDirectControl;
        params.player = 0;
        ASSERT_TRUE(manager->ChangeActiveInteractor(&params));
        manager->Update(0.0f);
    }
};

class Listener : public Simulation::Events::EventListener
{
public:
    int ProcessEvent(Simulation::Events::EventID id, unsigned int subId,
                     const Simulation::Events::EventNotifyParams& params) override
    {
        heard.push_back({id, subId, params.object});
        return answer;
    }
    struct Heard
    {
        int id;
        unsigned int subId;
        cXObject* object;
    };
    std::vector<Heard> heard;
    int answer = Simulation::Events::kNotifyResultMarked;
};

// A book read and a tree's check of the listeners both go to the game's bus,
// and the check takes the bus's answer.
TEST_F(InstalledServices, TheGenericCallsReachTheEventBus)
{
    Simulation::Events::EventManager* bus = Simulation::Events::GetEventManager();
    ASSERT_NE(bus, nullptr);
    Listener listener;
    bus->AddEvent(&listener, Simulation::Events::kEventReadBook, Simulation::Events::kAnySubId);
    // Only the object's identity travels with the event.
    auto* object = reinterpret_cast<cXObject*>(&listener);
    GenericCallServices& calls = GetGenericCallServices();
    EXPECT_EQ(calls.NotifyEvent(Simulation::Events::kEventReadBook, 17, nullptr, nullptr, object),
              Simulation::Events::kNotifyResultMarked);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].id, Simulation::Events::kEventReadBook);
    EXPECT_EQ(listener.heard[0].subId, 17u);
    EXPECT_EQ(listener.heard[0].object, object);
    // Nobody listens to this one: the bus answers 1.
    EXPECT_EQ(calls.NotifyEvent(Simulation::Events::kEventSkillLevel, 2, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(listener.heard.size(), 1u);
}

// The interactor in direct control's slot, recording the object menus it is
// asked to open and close.
class MenuInteractor : public InteractorModule::Interactor
{
public:
    MenuInteractor() : Interactor(InteractorModule::kDirectControl) {}
    void OnCreate() override {}
    void OnDestroy() override {}
    void OnStart(const InteractorParams*) override {}
    void OnStop() override {}
    void PreDraw(InteractorModule::InteractorVisualizer&) override {}
    void Draw(InteractorModule::InteractorVisualizer&) override {}
    void ExecuteObjectActionMenu(cXObject* object, bool remember) override
    {
        opened.push_back(object);
        remembered = remember;
    }
    void StopObjectActionMenu() override { ++stopped; }

    static inline std::vector<cXObject*> opened;
    static inline bool remembered = false;
    static inline int stopped = 0;
};

// While the selected tav socialises, the player's interactor is asked to
// stack actions on the person talked to, and to stop when it ends; with no
// interactor the calls go nowhere.
TEST_F(InstalledServices, TheSelectedTavsSocialStacksActionsOnThePlayersInteractor)
{
    Simulation::Socializing::SocialManagerHooks& hooks = Simulation::Socializing::GetSocialManagerHooks();
    EXPECT_NE(dynamic_cast<Simulation::Careers::CareerSocialHooks*>(&hooks), nullptr)
        << "the careers still answer who is whose boss";
    auto* target = reinterpret_cast<cXObject*>(&hooks);
    hooks.StackActionsOn(target);
    hooks.StopActionStacking();
    MenuInteractor::opened.clear();
    MenuInteractor::stopped = 0;
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, [] {
        return static_cast<InteractorModule::Interactor*>(new MenuInteractor());
    });
    StartDirectControlSlot();
    ASSERT_FALSE(HasFatalFailure());
    hooks.StackActionsOn(target);
    hooks.StopActionStacking();
    EXPECT_EQ(MenuInteractor::opened, std::vector<cXObject*>{target});
    EXPECT_TRUE(MenuInteractor::remembered);
    EXPECT_EQ(MenuInteractor::stopped, 1);
    InteractorModule::ShutdownInteractorModule();
    InteractorModule::InteractorManager::DestroySingleton();
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
}

// Player 0's interactor as the lower libraries' hooks see it (the walls' as
// the house's display installs them): none before the module starts, then
// the one in direct control's slot; a household sent home sends it to the
// ground floor.
class HookedInteractor : public MenuInteractor
{
public:
    void OnChangeStory(int story) override { stories.push_back(story); }
    static inline std::vector<int> stories;
};

TEST_F(InstalledServices, TheLowerLibrariesHooksAnswerFromPlayerZerosInteractor)
{
    const auto answers = [] {
        int story = -7;
        return std::vector<bool>{GetWallServices().GetInteractorStory(story),
                                 GetGenericCallServices().HasPlayerInteractor(),
                                 GetTavDisplayServices().HasPlayerInteractor(0, InteractorModule::kAnyInteractor),
                                 GetTavDisplayServices().HasPlayerInteractor(0, InteractorModule::kRayInteractor)};
    };
    GameWalls::Install();
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, false, false}));
    HookedInteractor::stories.clear();
    GetNeighborhoodServices().OnChangeStory();
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, [] {
        return static_cast<InteractorModule::Interactor*>(new HookedInteractor());
    });
    StartDirectControlSlot();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(answers(), (std::vector<bool>{true, true, true, false}));
    GetNeighborhoodServices().OnChangeStory();
    EXPECT_EQ(HookedInteractor::stories, std::vector<int>{1});
    InteractorModule::ShutdownInteractorModule();
    InteractorModule::InteractorManager::DestroySingleton();
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, false, false}));
    SetWallServices(nullptr);
}

// Direct control asks the game for the options' idle time (1 to 10
// minutes), whether the flow is about to change and may stop fast forward.
TEST_F(InstalledServices, DirectControlAsksTheOptionsTheFlowAndTheGlobals)
{
    InteractorModule::InteractorHost& host = InteractorModule::GetInteractorHost();
    OptionsRecon& options = GetOptionsRecon();
    const std::int8_t saved = options.directControlSetting;
    const struct
    {
        std::int8_t setting;
        float minutes;
    } rows[] = {{10, 10.0f}, {3, 3.0f}, {1, 1.0f}, {0, 1.0f}, {-5, 1.0f}, {40, 10.0f}};
    for (const auto& row : rows)
    {
        options.directControlSetting = row.setting;
        EXPECT_EQ(host.GetDirectControlIdleMinutes(), row.minutes) << int(row.setting);
    }
    options.directControlSetting = saved;

    StateMachineFlow::ResetFlowRequest();
    EXPECT_FALSE(host.IsFlowRequestPending());
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(8));
    EXPECT_TRUE(host.IsFlowRequestPending());
    StateMachineFlow::ResetFlowRequest();

    EXPECT_FALSE(host.IsAtWork(nullptr));
    host.SetFastForwardEnable(false);
    EXPECT_FALSE(_globals.IsFastForwardEnabled());
    host.SetFastForwardEnable(true);
    EXPECT_TRUE(_globals.IsFastForwardEnabled());
}

// The menu direct control opens by itself as the tav comes near something
// is only shown: nothing is chosen from it until the player's A, and it is
// the open menu until closed.
TEST_F(InstalledServices, TheMenuDirectControlOpensByItselfIsOnlyShown)
{
    MenuInteractor::opened.clear();
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, [] {
        return static_cast<InteractorModule::Interactor*>(new MenuInteractor());
    });
    StartDirectControlSlot();
    ASSERT_FALSE(HasFatalFailure());
    InteractorModule::InteractorHost& host = InteractorModule::GetInteractorHost();
    // Only the objects' identities travel: the menu asks nothing of them
    // until one is chosen.
    auto* ahead = reinterpret_cast<cXObject*>(&host);
    EXPECT_TRUE(host.OpenObjectMenu({ahead}));
    EXPECT_EQ(host.GetActionMenuObject(), ahead);
    host.CloseActionMenu();
    EXPECT_EQ(host.GetActionMenuObject(), nullptr);
    EXPECT_FALSE(host.OpenObjectMenu({}));
    EXPECT_EQ(host.GetActionMenuObject(), nullptr);
    InteractorModule::ShutdownInteractorModule();
    InteractorModule::InteractorManager::DestroySingleton();
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
}

// The object tests see player 0's direct control as the persons do, and a
// tav switch hands that control on: its position and its cancel timer.
TEST_F(InstalledServices, ATavSwitchReachesDirectControlAndTheObjectTestsSeeIt)
{
    ObjectPrimitiveServices& primitives = GetObjectPrimitiveServices();
    EXPECT_FALSE(primitives.HasDirectInteractor());
    ASSERT_TRUE(_globals.GetSelectionHooks().handDirectControl);
    _globals.GetSelectionHooks().handDirectControl(nullptr, EVec3(3.0f, 4.0f, 0.0f));

    InteractorModule::InstallDirectInteractor();
    StartDirectControlSlot();
    ASSERT_FALSE(HasFatalFailure());
    InteractorModule::DirectInteractor* direct = InteractorModule::DirectInteractor::GetSingleton();
    ASSERT_NE(direct, nullptr);
    EXPECT_TRUE(primitives.HasDirectInteractor());
    direct->SetAutonomous(true);
    EXPECT_TRUE(primitives.IsDirectInteractorAutonomous());
    direct->ResetIdleTime();
    EXPECT_FALSE(primitives.IsDirectInteractorAutonomous());

    EXPECT_FALSE(direct->IsCancelTimerRunning());
    _globals.GetSelectionHooks().handDirectControl(nullptr, EVec3(3.0f, 4.0f, 0.0f));
    EXPECT_TRUE(direct->IsCancelTimerRunning());
    EXPECT_FLOAT_EQ(direct->GetPositionField()->x, 3.0f);
    EXPECT_FLOAT_EQ(direct->GetPositionField()->y, 4.0f);

    InteractorModule::ShutdownInteractorModule();
    InteractorModule::InteractorManager::DestroySingleton();
    EXPECT_FALSE(primitives.HasDirectInteractor());
}

TEST_F(InstalledServices, TheMoodletsReadTheHourOffTheSimulatorsClock)
{
    for (short hour : {0, 7, 19, 23})
    {
        GetSimulator()->SetGlobal(cSimulator::kGlobalHour, hour);
        EXPECT_EQ(Simulation::GetMoodServices().GetCurrentHour(), hour);
    }
}

// The game's frame steps the camera's frame effects once, with the frame's
// time: a bloom fading in over 2 s is halfway after a 1 s frame and on after
// the next.
TEST_F(InstalledServices, TheFrameStepsTheCamerasFrameEffectsByItsTime)
{
    GamePlayer::InstallDirector();
    struct Director
    {
        ~Director() { GamePlayer::RemoveDirector(); }
    } director;
    FrameEffectsManager* effects = GetCameraDirector().GetFrameEffectsManager();
    ASSERT_NE(effects, nullptr);
    Bloom* bloom = effects->GetBloom();
    ASSERT_NE(bloom, nullptr);
    BloomSettings target;
    target.bloomThreshold = 0.5f;
    bloom->SetTargetSettings(target);
    bloom->SetFadeInTime(2.0f);
    bloom->Enable(true);
    // Live mode's frame steps the house, whose update steps the effects.
    GameLivePresentation presentation;
    _dt = 1.0f;
    presentation.UpdateCameras(_dt);
    presentation.UpdateDirector(_dt);
    presentation.UpdateHouse(_dt);
    EXPECT_FLOAT_EQ(bloom->GetCurrent().bloomThreshold, 0.745f);
    EXPECT_EQ(bloom->GetEffectState(), kEffectFadingIn);
    _dt = 1.0f;
    presentation.UpdateCameras(_dt);
    presentation.UpdateDirector(_dt);
    presentation.UpdateHouse(_dt);
    EXPECT_EQ(bloom->GetCurrent().bloomThreshold, 0.5f);
    EXPECT_EQ(bloom->GetEffectState(), kEffectOn);
}

// The trees' camera calls reach the house's camera and the game's director:
// a shake setting, whether the director holds the camera, and the rotation
// the town reads, which the frame writes.
TEST_F(InstalledServices, TheTreesCameraCallsReachTheCameraAndTheDirector)
{
    GamePlayer::InstallDirector();
    GamePlayer::Get().Reset(0);
    GamePlayer::InstallServices(1);
    // As live mode's start resets it once the house is in.
    _globals.GetCam()->Reset();
    struct Player
    {
        ~Player()
        {
            GamePlayer::RemoveServices();
            GamePlayer::RemoveDirector();
        }
    } player;
    ETavsCam* camera = _globals.GetCam();
    ASSERT_NE(camera, nullptr);
    GetObjectSceneServices().SetCameraNoiseSetting(1);
    EXPECT_EQ(camera->GetActiveNoiseSetting(), 1);
    GetObjectSceneServices().SetCameraNoiseSetting(-1);
    EXPECT_EQ(camera->GetActiveNoiseSetting(), -1);

    EXPECT_FALSE(GetGenericCallServices().IsCameraDirectorInControl());
    ENCamera scene;
    ENCameraPoint point;
    point.transform.LookAtPos(EVec3(5.0f, 5.0f, 5.0f), EVec3(10.0f, 10.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
    scene.AddPoint(point);
    CameraDirector* director = _globals.GetCameraDirector();
    director->RegisterCurrentCamera(camera, false);
    director->SetCameraCut(&scene);
    EXPECT_TRUE(GetGenericCallServices().IsCameraDirectorInControl());
    EXPECT_TRUE(director->ReleaseToGameCamera());
    EXPECT_FALSE(GetGenericCallServices().IsCameraDirectorInControl());

    camera->SetRotAng(123.0f);
    GamePlayer::UpdateDirector(0.033f);
    GamePlayer::UpdateCameraManager(0.033f);
    EXPECT_FLOAT_EQ(GetPersonTownServices().GetCameraRotationDegrees(), camera->GetRotAng());
}

// The town's animated figures fire their notes at the simulator's pace in
// live mode, and at the normal pace in any other.
TEST_F(InstalledServices, TheTownsFiguresKeepTheSimulatorsPace)
{
    float (*rate)() = EMidLotInstance::GetHooks().simulatorRate;
    ASSERT_NE(rate, nullptr);
    cSimulator* simulator = GetSimulator();
    const int mode = simulator->GetMode();
    simulator->SetFastForwardEnable(true);
    simulator->SetSpeed(-3);
    ASSERT_NE(simulator->GetSpeedMultiplier(), 1.0f);
    simulator->SetMode(cSimulator::kModeLive);
    EXPECT_EQ(rate(), simulator->GetSpeedMultiplier());
    simulator->SetMode(cSimulator::kModeLive + 1);
    EXPECT_EQ(rate(), 1.0f);
    simulator->SetMode(mode);
}

// A sound note of a town figure plays by its name through the game's sound
// player, for no source object; without the audio subsystem's player the
// headless one records it.
TEST_F(InstalledServices, TheTownsFiguresSoundNotesReachTheSoundPlayer)
{
    bool (*play)(const char*, unsigned int) = EMidLotInstance::GetHooks().playSound;
    ASSERT_NE(play, nullptr);
    // The game's services made the sound front end; this game's disc has no
    // sound events, so the note's request reaches it and is refused.
    ASSERT_NE(GetSoundPlayer(), nullptr);
    GameAudio::ResetHeardEvents();
    EXPECT_FALSE(play("footstep_grass", 0));
    ASSERT_EQ(GameAudio::GetHeardEvents().size(), 1u);
    const GameAudio::HeardEvent& heard = GameAudio::GetHeardEvents()[0];
    EXPECT_EQ(heard.name, "footstep_grass");
    EXPECT_EQ(heard.sourceId, 0);
    EXPECT_EQ(heard.refused, 1);
}

// The house's figures are planted wrong; each recomputation puts the empty
// house's back.
TEST_F(InstalledServices, EveryRecomputationOfTheLotDataReachesTheHouse)
{
    const struct
    {
        const char* name;
        std::function<void()> recompute;
    } cases[] = {
        {"the simulator's new day", [] { GetSimulator()->CheckForGameTimeChangeThresholds(false, true); }},
        {"the player's lot's rooms rebuilt", [] { GetFixedWorld()->RebuildRoomsOnPlayerLot(); }},
        {"the object update primitive", [] { GetObjectWorldServices().ComputeAndStoreLotData(); }},
    };
    ASSERT_NE(GetFixedWorld(), nullptr);
    GetSimServices().house->ComputeAndStoreLotData();
    const int objects = GetSimulator()->GetObjectsValue();
    const int arch = GetSimulator()->GetArchValue();
    for (const auto& c : cases)
    {
        GetSimulator()->SetObjectsValue(objects + 1234);
        GetSimulator()->SetArchValue(arch + 4321);
        c.recompute();
        EXPECT_EQ(GetSimulator()->GetObjectsValue(), objects) << c.name;
        EXPECT_EQ(GetSimulator()->GetArchValue(), arch) << c.name;
    }
}

// The floors give each room's tile corners to the displayed house's light
// grid, which lights what stands on them.
TEST_F(InstalledServices, TheFloorsReachTheHousesLightGrid)
{
    GameFloors::Install();
    ASSERT_NE(GetCurHouse(), nullptr);
    WorldLighting* lighting = GetCurHouse()->GetWorldLighting();
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(GetFloorServices().GetLightGrid(), &lighting->GetLightGrid());
    SetFloorServices(nullptr);
    SetShellServices(nullptr);
}

// The social tables come and go with each game, and the primitives read
// the game's action rows: none here, where no disc brings them.
TEST_F(InstalledServices, TheSocialTablesComeWithTheGame)
{
    ASSERT_NE(GetSocialManagerData(), nullptr);
    Simulation::Socializing::SocialActionView view;
    EXPECT_FALSE(Simulation::Socializing::FindSocialAction(191, &view));
    GameStartup::EndGame();
    EXPECT_EQ(GetSocialManagerData(), nullptr);
    ASSERT_TRUE(GameStartup::StartGame(1, OneLot()));
    EXPECT_NE(GetSocialManagerData(), nullptr);
}

// A household moved out of town gets one of the two out-of-town lots, not
// house 0.
TEST_F(InstalledServices, AHouseholdMovedOutOfTownLivesOnAnOutOfTownLot)
{
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_TRUE(LotsLayout::IsLotOutOfTown(GetNeighborhoodServices().GetRandomOutOfTownLot())) << draw;
}

// The autonomy hears both the level's lot answers and the careers' own: the
// careers' services, installed later, must not hide the level's.
TEST_F(InstalledServices, TheAutonomyAsksTheLevelsLotsAndTheCareers)
{
    AutonomyServices& autonomy = GetAutonomyServices();
    EXPECT_NE(dynamic_cast<Simulation::Careers::CareerAutonomyServices*>(&autonomy), nullptr);
    AbstractLot park(nullptr, nullptr, 0, 0, 8, 8, 0);
    park.SetPublic(true);
    EXPECT_TRUE(autonomy.IsPublicLot(&park));
    park.SetPublic(false);
    EXPECT_FALSE(autonomy.IsPublicLot(&park));
}

// The world of a game keeps the presentation's influence map, a world load
// clears the collision map's last ground hit, and the debug shapes are
// drawn rather than recorded.
TEST_F(InstalledServices, TheWorldServesWalkingUnderDirectControl)
{
    ASSERT_NE(GetFixedWorld(), nullptr);
    EXPECT_NE(InfluenceMap::GetWorldMap(), nullptr);
    CollisionMap::m_lastHit.m_valid = true;
    GetWorldServices().ResetCollisionMap();
    EXPECT_FALSE(CollisionMap::m_lastHit.m_valid);
    EXPECT_NE(dynamic_cast<EPrimitiveDebugDraw*>(&GetDebugPrimitives()), nullptr);
}

TEST_F(InstalledServices, TheAnimationControllerSeesThroughTheWindowsFrustum)
{
    EAnimController controller;
    E3DWindow camera;
    camera.SetProjection(90.0f, 1.0f, 1.0f, 100.0f);
    camera.SetLookAt(EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 0.0f, -1.0f), EVec3(0.0f, 1.0f, 0.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_TRUE(controller.VisibilityTestNoCompute(EBoundSphere(EVec3(0, 0, -10), 1.0f), &camera));
    EXPECT_FALSE(controller.VisibilityTestNoCompute(EBoundSphere(EVec3(0, 0, 5), 1.0f), &camera));
    EXPECT_FALSE(controller.VisibilityTestNoCompute(EBoundSphere(EVec3(0, 0, -10), 1.0f), nullptr));
}

// A tav's censor blur goes to the graphics device's list through the 3D
// window being drawn: its eye, points projected with their depth moved,
// the window selected again after the drawing; with no window drawn,
// nothing is censored.
TEST_F(InstalledServices, TheCensorReachesTheGraphicsDeviceThroughTheWindowDrawn)
{
    PersonAnimServices& services = GetPersonAnimServices();
    EVec3 eye;
    EVec3 screen;
    {
        E3DWindow gone;
        gone.Select(nullptr);
    }
    ASSERT_EQ(EWindow::GetCurrent3DWindow(), nullptr);
    EXPECT_FALSE(services.GetCensorEye(eye));
    EXPECT_FALSE(services.TransformToScreen(EVec3(0.0f, 0.0f, -10.0f), -0.5f, screen));

    E3DWindow camera;
    camera.SetProjection(90.0f, 1.0f, 1.0f, 100.0f);
    camera.SetLookAt(EVec3(1.0f, 2.0f, 3.0f), EVec3(1.0f, 2.0f, -7.0f), EVec3(0.0f, 1.0f, 0.0f));
    camera.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    camera.Select(nullptr);
    ASSERT_TRUE(services.GetCensorEye(eye));
    EXPECT_FLOAT_EQ(eye.x, 1.0f);
    EXPECT_FLOAT_EQ(eye.y, 2.0f);
    EXPECT_FLOAT_EQ(eye.z, 3.0f);
    // The window's own projection, with the depth moved by the offset.
    EVec3 expected;
    ASSERT_TRUE(camera.TransformToScreen(EVec3(1.0f, 2.0f, -7.0f), expected, -0.5f));
    ASSERT_TRUE(services.TransformToScreen(EVec3(1.0f, 2.0f, -7.0f), -0.5f, screen));
    EXPECT_FLOAT_EQ(screen.x, expected.x);
    EXPECT_FLOAT_EQ(screen.y, expected.y);
    EXPECT_FLOAT_EQ(screen.z, expected.z);

    const int before = _pGfx->GetCensorRectCount();
    services.SetCensorRect(EVec3(0.1f, 0.2f, 0.5f), EVec3(0.3f, 0.4f, 0.5f), true);
    ASSERT_EQ(_pGfx->GetCensorRectCount(), before + 1);
    const EGraphics::CensorRect& rect = _pGfx->GetCensorRect(before);
    EXPECT_FLOAT_EQ(rect.min.y, 0.2f);
    EXPECT_FLOAT_EQ(rect.max.x, 0.3f);
    EXPECT_TRUE(rect.flag);
}

} // namespace

// The streaming judges objects by the level's lots and puts its loading
// clock up where the player's windows go.
TEST_F(InstalledServices, TheStreamingReadsTheLevelsLotsAndShowsItsClockWithTheWindows)
{
    GameStreamingServices streaming;
    LotsLayout* layout = GameStartup::GetLevelLayout();
    ASSERT_NE(layout, nullptr);
    const int inside = streaming.GetLogicalLotIDFromPosition(EVec3(20.0f, 16.0f, 0.0f));
    EXPECT_NE(inside, -1);
    EXPECT_EQ(inside, layout->GetLogicalLotIDFromPosition(EVec3(20.0f, 16.0f, 0.0f)));
    EXPECT_EQ(streaming.GetLogicalLotIDFromPosition(EVec3(200.0f, 200.0f, 0.0f)), -1);
    EXPECT_EQ(streaming.GetPlayerLogicalLotID(), layout->GetPlayerLogicalLotId());

    for (bool on : {true, false})
    {
        streaming.ShowLoadingClock(on);
        EXPECT_EQ(GetDialogServices().IsLoadingClockShown(), on);
    }
}

// The streaming centres on player 0's running interactor; before the
// module starts and after it ends there is none, and the centre stays on the
// selected tav.
TEST_F(InstalledServices, TheStreamingCentresOnThePlayersRunningInteractor)
{
    GameStreamingServices streaming;
    EVec3 at(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(streaming.GetInteractorPosition(at));
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, [] {
        return static_cast<InteractorModule::Interactor*>(new MenuInteractor());
    });
    StartDirectControlSlot();
    ASSERT_FALSE(HasFatalFailure());
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor)->SetPosition(EVec3(12.5f, 7.25f, 0.5f));
    ASSERT_TRUE(streaming.GetInteractorPosition(at));
    EXPECT_EQ(at, EVec3(12.5f, 7.25f, 0.5f));
    ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
    manager->Update(0.0f);
    EXPECT_FALSE(streaming.GetInteractorPosition(at));
    InteractorModule::ShutdownInteractorModule();
    InteractorModule::InteractorManager::DestroySingleton();
    InteractorModule::InteractorManager::SetCreator(InteractorModule::kDirectControl, nullptr);
    EXPECT_FALSE(streaming.GetInteractorPosition(at));
}

// A lot that loads holds the simulator, and gives back only what it held:
// the player's own pause stays. Its frames are no stopped simulator.
TEST_F(InstalledServices, TheStreamingHoldsTheSimulatorWhileALotLoadsAndReleasesOnlyItsOwnPause)
{
    GameStreamingServices streaming;
    cSimulator* simulator = GetSimulator();
    ASSERT_NE(simulator, nullptr);
    const int before = simulator->GetPauseCount();
    simulator->IncPause();
    streaming.IncSimulatorPause();
    EXPECT_TRUE(streaming.IsHoldingSimulator());
    EXPECT_TRUE(simulator->IsPausedAtAll());
    EXPECT_EQ(simulator->GetPauseCount(), before + 2);
    streaming.ReleaseSimulatorPause();
    streaming.ReleaseSimulatorPause();
    EXPECT_FALSE(streaming.IsHoldingSimulator());
    EXPECT_EQ(simulator->GetPauseCount(), before + 1);
    simulator->ReleasePause();
    EXPECT_EQ(simulator->GetPauseCount(), before);
    // Nobody talks with no one.
    EXPECT_EQ(streaming.GetConversationPartner(nullptr), nullptr);
}

// A thing without a radius of its own streams within the globals' debug
// option "streaming_radius", read at each question.
// The routing views, the tavs' display and the motives read the globals'
// debug options by name; a name the table lacks stays the routing's own.
TEST_F(InstalledServices, TheDebugOptionsAreTheGlobalsRows)
{
    CollisionServices& collision = GetCollisionServices();
    collision.SetDebugOption(NPCMgr::kRoutingDebugDraw, true);
    EXPECT_TRUE(_globals.enable_routing_debug_draw);
    _globals.enable_routing_debug_draw = false;
    EXPECT_FALSE(collision.IsDebugOptionOn(NPCMgr::kRoutingDebugDraw));
    collision.SetDebugOption("not_an_option", true);
    EXPECT_TRUE(collision.IsDebugOptionOn("not_an_option"));
    collision.SetDebugOption("not_an_option", false);

    _globals.disable_object_highlighting = true;
    EXPECT_TRUE(GetTavDisplayServices().GetDebugOption("disable_object_highlighting"));
    _globals.disable_object_highlighting = false;
    EXPECT_FALSE(GetTavDisplayServices().GetDebugOption("disable_object_highlighting"));

    Simulation::CommodityServices& motives = Simulation::GetCommodityServices();
    _globals.always_good_motive_on_selected_tav = true;
    _globals.stress_test_app = true;
    EXPECT_TRUE(motives.AlwaysGoodMotiveOnSelectedTav());
    EXPECT_EQ(motives.StressTestApp(), 1);
    _globals.always_good_motive_on_selected_tav = false;
    _globals.stress_test_app = false;
    EXPECT_FALSE(motives.AlwaysGoodMotiveOnSelectedTav());
    EXPECT_EQ(motives.StressTestApp(), 0);
}

TEST(GameStreamingOptions, TheDefaultRadiusIsTheGlobalsDebugOption)
{
    struct Installed
    {
        GameStreamingServices services;
        Installed() { SetStreamingServices(&services); }
        ~Installed()
        {
            _globals.streaming_radius = 64.0f;
            SetStreamingServices(nullptr);
        }
    } installed;
    ViewableRegionMgr region;
    EXPECT_EQ(region.GetStreamingRadius(0.0f, true), 64.0f);
    EXPECT_EQ(region.GetStreamingRadius(0.0f, false), 8.0f) << "the smallest at the first memory factor";
    _globals.streaming_radius = 120.0f;
    EXPECT_EQ(region.GetStreamingRadius(0.0f, true), 120.0f);
    EXPECT_FLOAT_EQ(region.GetStreamingRadius(0.0f, false), 12.0f);
    EXPECT_EQ(region.GetStreamingRadius(150.0f, true), 150.0f) << "a vehicle keeps its own";
}

TEST(GameTavCache, PersonDisplaysReachTheTownsCacheWhichDeclinesEveryOffer)
{
    GameStartup::InstallSubsystems();
    TavDisplayServices& services = GetTavDisplayServices();
    Neighborhood* previous = GetNeighborhood();
    // Never drawn or deleted by the cache: an offer only names it.
    int stands = 0;
    auto* model = reinterpret_cast<TavModelQLM6*>(&stands);
    for (bool withTown : {false, true})
    {
        Neighborhood town;
        SetNeighborhood(withTown ? &town : nullptr);
        EXPECT_FALSE(services.OfferModel(7, model)) << "the caller keeps its model; town " << withTown;
        EXPECT_EQ(services.GetModelFromCacheByGUID(7), nullptr) << withTown;
        EXPECT_FALSE(services.IsCachedModel(7, model)) << withTown;
        services.ClearOneTavFromCache(7);
        EXPECT_EQ(town.GetTavCache().GetNumEntries(), 0) << withTown;
        // Leaving for the main menu, with the game kept and without.
        for (bool keep : {true, false})
        {
            _globals.SetKeepGame(keep);
            _globals.ClearTavCacheUnlessKeepingGame();
            EXPECT_EQ(town.GetTavCache().GetNumEntries(), 0) << withTown << keep;
        }
        SetNeighborhood(previous);
    }
    EXPECT_FALSE(_globals.IsKeepGame());
}
