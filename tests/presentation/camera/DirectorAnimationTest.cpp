// The director's and the shake's camera animations, on a disc with the
// one-node camera skeleton and a few camera animations.
#include "anim/data/ERAnim.h"
#include "engine/core/EEngine.h"
#include "engine/formats/graphics/ERModel.h"
#include "presentation/camera/CameraDirector.h"
#include "render/effects/FrameEffects.h"
#include "tests/presentation/camera/CameraFixture.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

// Plays camera animations through the director and checks the shot, the state and the tuning they
// leave behind. The first fixture builds a small disc in memory, starts the managers on it and
// joins one camera and one director to the shared camera manager; tests then start a cut or an
// animation and step time with Frame. The second fixture loads the demo content and asks the
// director for cuts directly, with no frames stepped. ETavsCam::s_params is static, so both
// fixtures set it to defaults before a test and again after it.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Takes the values by copy and moves them into the channel. Three values make a translation, one
// makes a scalar such as the field of view.
tavsdisc::AnimChannel Const(std::vector<float> values)
{
    tavsdisc::AnimChannel channel;
    channel.kind = tavsdisc::AnimChannel::Kind::kConstant;
    channel.constant = std::move(values);
    return channel;
}

// A still camera node at `at` with a field of view, for `frames` frames.
tavsdisc::Resource CameraAnim(const char* name, EVec3 at, float fovDegrees, std::uint8_t endMode = EAnimDef::kStop,
                              std::uint32_t frames = 5)
{
    tavsdisc::AnimDesc desc;
    desc.frameCount = frames;
    // At 10 frames a second the default 5 frames last about half a second, so a test that plays
    // one to its end needs few steps.
    desc.def.fps = 10.0f;
    desc.def.endMode = endMode;
    desc.def.flags = 0;
    desc.nodes.resize(1);
    desc.nodes[0][animformat::kTranslation] = Const({at.x, at.y, at.z});
    // The angle goes onto the disc in degrees. The director answers in radians, hence kDegToRad in
    // the expectations.
    desc.nodes[0][animformat::kScalarA] = Const({fovDegrees});
    tavsdisc::AnimImage image;
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // return type does not allow.
    EXPECT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
    return {tavsdisc::ResourceId(name), tavsdisc::WriteAnim(image)};
}

class DirectorAnimation : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // The factories are installed before the managers start on their folders; TearDown takes
        // them out again.
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        // A fatal failure here leaves SetUp early and skips the test body, but TearDown still
        // runs. It must therefore cope with a camera and a director that were never made, and
        // resetting an empty unique_ptr does.
        ASSERT_TRUE(tavsdisc::CompileCharacterText("node camera -1 0 0 0\n", skeleton, error)) << error;
        tavsdisc::Folder characters{"characters",
                                    {{tavsdisc::ResourceId("CAM_BASE"), tavsdisc::WriteCharacter(skeleton)}}};
        // The three fov animations share one position and differ only in their angle, so a test
        // can tell them apart by the field of view alone. The shake's translation is a small
        // offset to be added to an eye, not a place in the world, and it loops.
        tavsdisc::Folder animations{"animations",
                                    {CameraAnim("fov10", EVec3(20.0f, 10.0f, 6.0f), 10.0f),
                                     CameraAnim("fov90", EVec3(20.0f, 10.0f, 6.0f), 90.0f),
                                     CameraAnim("fov30", EVec3(20.0f, 10.0f, 6.0f), 30.0f),
                                     CameraAnim("CAM_NOISE_PRIM1", EVec3(0.1f, 0.2f, 0.3f), 45.0f, EAnimDef::kLoop)}};
        tavsdisc::Disc disc;
        disc.folders = {characters, animations};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(_animman, "animations");
        _framecount = 100;
        _dt = 0.1f;

        ETavsCam::s_params = TavsCameraParameters();
        SetCameraServices(&services);
        // The services' frame time of 0.04 s is set apart from the engine's _dt of 0.1 s. The
        // length of a hold is counted in the former.
        services.frameTime = 0.04f;
        CameraTav tav;
        tav.position = EVec3(10.0f, 10.0f, 0.0f);
        tav.hasAnimator = true;
        // The tav is put into the services before the camera's Reset, which reads its facing to
        // place the camera.
        services.tav = tav;
        camera = std::make_unique<ETavsCam>();
        camera->Init();
        camera->Reset();
        // Made after the character and animation managers have started, as the director's own
        // animation is expected to have its node from the beginning.
        director = std::make_unique<CameraDirector>();
        SetCameraDirector(director.get());
        CameraManager::GetSingleton()->SetCamera(camera.get());
        CameraManager::GetSingleton()->SetDirector(director.get());
    }
    void TearDown() override
    {
        // The singleton and the global hold plain pointers. They are cleared before the two
        // objects are destroyed, so that none is left pointing at freed memory.
        CameraManager::GetSingleton()->SetCamera(nullptr);
        CameraManager::GetSingleton()->SetDirector(nullptr);
        SetCameraDirector(nullptr);
        director.reset();
        camera.reset();
        SetCameraServices(nullptr);
        ETavsCam::s_params = TavsCameraParameters();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }
    // One game frame: the frame number and the clock move first, then the camera manager updates,
    // then the director. A state the director reaches at the end of one frame is thus seen by the
    // camera manager in the next.
    void Frame()
    {
        ++_framecount;
        services.systemSeconds += services.frameTime;
        CameraManager::GetSingleton()->Update();
        director->Update();
    }
    static int Id(const char* name) { return static_cast<int>(tavsdisc::ResourceId(name)); }

    // Declared first, so it is destroyed last: its address is handed to SetCameraServices, and the
    // camera and director must not outlive it.
    ScriptedServices services;
    std::unique_ptr<ETavsCam> camera;
    std::unique_ptr<CameraDirector> director;
};

TEST_F(DirectorAnimation, AnAnimatedCameraOutsideItsRangeTakesFortyFiveDegrees)
{
    ASSERT_GT(director->GetAnim().GetNodeCount(), 0);
    struct Case
    {
        const char* anim;
        float degrees;
    };
    // Cut after cut in one frame: each takes its own animation's node.
    for (const Case c : {Case{"fov10", 45.0f}, Case{"fov30", 30.0f}, Case{"fov90", 45.0f}, Case{"fov30", 30.0f}})
    {
        SCOPED_TRACE(c.anim);
        // Each round starts from a reset director. The cases alternate between a replaced angle
        // and an accepted one, so a field of view left over from the cut before would show: 45,
        // 30, 45, 30.
        director->Reset();
        director->RegisterCurrentCamera(camera.get(), false);
        ASSERT_TRUE(director->SetCameraCutAnim(Id(c.anim)));
        EXPECT_EQ(director->GetState(), ICameraDirector::kCut);
        EXPECT_NEAR(director->GetShotFov(), c.degrees * kDegToRad, 1e-5f);
        // Row 3 of the shot is its position. The node's place is taken even when its angle is
        // refused and 45 degrees stand in for it.
        EXPECT_NEAR(director->GetShot().GetRow(3).x, 20.0f, 1e-4f);
    }
}

// Follows the director through its states: kAnimating while the animation plays, kLocked when it
// ends, kHold one frame later, and kIdle when the hold has run out. Only then are the tuning, the
// shake and the zoom checked.
TEST_F(DirectorAnimation, AnAnimationWithHoldEndsInFiveSecondsThenGivesTheCameraBack)
{
    // A shake is made active first, so that the -1 expected at the end shows it was switched off.
    camera->SetActiveNoiseSetting(0);
    director->RegisterCurrentCamera(camera.get(), false);
    ASSERT_TRUE(director->StartAnim(Id("fov30"), false, true));
    EXPECT_EQ(director->GetState(), ICameraDirector::kAnimating);
    Frame();
    EXPECT_NEAR(camera->GetEye().x, 20.0f, 1e-3f);
    int frames = 0;
    // The count bounds the loop, so a director that never leaves the state fails the test instead
    // of hanging it.
    while (director->GetState() == ICameraDirector::kAnimating && frames < 50)
    {
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 50);
    EXPECT_EQ(director->GetState(), ICameraDirector::kLocked);
    Frame();
    ASSERT_EQ(director->GetState(), ICameraDirector::kHold);
    EXPECT_FLOAT_EQ(director->GetHoldTime(), 5.0f);
    int held = 0;
    while (director->GetState() == ICameraDirector::kHold && held < 1000)
    {
        Frame();
        ++held;
    }
    // 5 s of 0.04 s frames.
    EXPECT_EQ(held, 126);
    EXPECT_EQ(director->GetState(), ICameraDirector::kIdle);
    const TavsCameraParameters defaults;
    // The hold's end must leave the zoom-dependent field of view and near plane as a fresh
    // parameter set has them, or the game camera would go on with the animation's lens.
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_fovMinZoom, defaults.m_fovMinZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_fovMaxZoom, defaults.m_fovMaxZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_nearPlaneMinZoom, defaults.m_nearPlaneMinZoom);
    EXPECT_FLOAT_EQ(ETavsCam::s_params.m_nearPlaneMaxZoom, defaults.m_nearPlaneMaxZoom);
    EXPECT_EQ(camera->GetActiveNoiseSetting(), -1);
    EXPECT_FLOAT_EQ(camera->GetZoom(), ETavsCam::s_params.GetMinZoom());
}

// In the kSocial state the director plays its blend but does not claim control, so the camera goes
// on with its own update. The camera type changes with the next frame, while the release puts it
// back at once.
TEST_F(DirectorAnimation, TheSocialCameraLeavesTheCameraToItselfAsCameraTypeTwo)
{
    director->RegisterCurrentCamera(camera.get(), false);
    ASSERT_TRUE(director->SetCameraInterpAnim(Id("fov30"), 1.0f, 0, -1.0f, nullptr));
    EXPECT_EQ(director->GetState(), ICameraDirector::kSocial);
    EXPECT_FALSE(director->IsInControl());
    // The motion blur is already running when the call returns, before any frame has passed.
    EXPECT_TRUE(director->GetFrameEffectsManager()->GetMotionBlur()->IsEffectRunning());
    Frame();
    EXPECT_EQ(ETavsCam::s_params.m_cameraType, TavsCameraParameters::kSocialCamera);
    EXPECT_FALSE(services.IsDirectorInControl());
    EXPECT_TRUE(director->ReleaseToGameCamera());
    EXPECT_EQ(ETavsCam::s_params.m_cameraType, TavsCameraParameters::kTavCamera);
}

TEST_F(DirectorAnimation, AnAnimatedShakeMovesTheEyeByItsNode)
{
    // The setting is marked as animated before it is made active, so that activating it puts an
    // animation on the track. Setting 1 is used because its shake is the one this disc holds.
    ETavsCam::s_params.m_noiseAnimated[1] = true;
    camera->SetActiveNoiseSetting(1);
    EXPECT_NE(camera->GetNoiseAnim().GetTrackAnimId(1), 0u);
    const EVec3 eye(5.0f, 5.0f, 5.0f);
    const EVec3 shaken = camera->ApplyNoise(eye, EVec3(6.0f, 5.0f, 5.0f), EVec3(0.0f, 0.0f, 1.0f));
    // The node's translation (0.1, 0.2, 0.3) is added to the eye at (5, 5, 5), for a view along +x
    // with z up.
    EXPECT_NEAR(shaken.x, 5.1f, 1e-4f);
    EXPECT_NEAR(shaken.y, 5.2f, 1e-4f);
    EXPECT_NEAR(shaken.z, 5.3f, 1e-4f);
    // The window keeps looking at the same point.
    camera->Update();
    const EVec3 look = camera->GetWin().GetLookPos();
    // The animation is constant, so a second update must give the same place. A shake added to the
    // already shaken eye would creep on by its offset each frame.
    camera->Update();
    EXPECT_NEAR(camera->GetWin().GetLookPos().x, look.x, 1e-4f);
}

} // namespace

namespace
{

// The demo disc's camera skeleton and camera animations.
class DemoCameraContent : public ResourceDisc
{
protected:
    // Here the camera is not reset, and neither object is handed to the camera manager, so
    // TearDown has no pointers to clear there.
    void SetUp() override
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        // A fatal failure inside a helper only leaves the helper. The wrapper makes SetUp stop as
        // well, before the managers start on content that did not load.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        Start(_characterman, "characters");
        Start(_animman, "animations");
        _framecount = 100;
        ETavsCam::s_params = TavsCameraParameters();
        SetCameraServices(&services);
        camera = std::make_unique<ETavsCam>();
        camera->Init();
        director = std::make_unique<CameraDirector>();
    }
    void TearDown() override
    {
        director.reset();
        camera.reset();
        SetCameraServices(nullptr);
        ETavsCam::s_params = TavsCameraParameters();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }

    ScriptedServices services;
    std::unique_ptr<ETavsCam> camera;
    std::unique_ptr<CameraDirector> director;
};

TEST_F(DemoCameraContent, EveryShakeSettingHasItsAnimationOnTheCameraSkeleton)
{
    EXPECT_EQ(director->GetAnim().GetNodeCount(), 1);
    ASSERT_EQ(camera->GetNoiseAnim().GetNodeCount(), 1);
    const EVec3 eye(5.0f, 5.0f, 5.0f);
    for (int setting = 0; setting < ETavsCam::kNoiseAnims; ++setting)
    {
        SCOPED_TRACE(setting);
        // A size of zero would mean that the disc has no animation under this setting's id.
        EXPECT_NE(_animman.GetSize(camera->GetNoiseAnimIds()[setting]), 0u);
        ETavsCam::s_params.m_noiseAnimated[setting] = true;
        // Going through -1 makes the next call a real change of setting.
        camera->SetActiveNoiseSetting(-1);
        camera->SetActiveNoiseSetting(setting);
        EXPECT_EQ(camera->GetNoiseAnim().GetTrackAnimId(1), camera->GetNoiseAnimIds()[setting]);
        // A small shake: the eye stays within a tenth of its place.
        const EVec3 shaken = camera->ApplyNoise(eye, EVec3(6.0f, 5.0f, 5.0f), EVec3(0.0f, 0.0f, 1.0f));
        const EVec3 offset = shaken - eye;
        // The product of two vectors is their dot product, so the root is the offset's length.
        EXPECT_LT(std::sqrt(offset * offset), 0.1f);
    }
}

TEST_F(DemoCameraContent, TheTelevisionsShotSeesTheSetAndItsWatcherWhereverItStands)
{
    // In the set's frame as the shot is placed (x across the set, its tile
    // from -1 to 0; y from its front, the watcher 2.5 in front of it), both
    // are in the picture, in front of the camera and inside its view.
    const unsigned int shot = EResourceManager::CalcId("CAM_TV_SHOT", true);
    const struct
    {
        const char* name;
        EVec3 at;
    } kSeen[] = {{"the screen", EVec3(-0.5f, 0.5f, 0.8f)}, {"the watcher", EVec3(-1.5f, -2.5f, 1.0f)}};
    // The second placement shows that the shot moves with the set: the same points, shifted by the
    // same amount, must still be in the picture.
    for (const EVec3 set : {EVec3(0.0f, 0.0f, 0.0f), EVec3(12.0f, -4.0f, 0.0f)})
    {
        SCOPED_TRACE(set.x);
        director->Reset();
        director->RegisterCurrentCamera(camera.get(), false);
        ENDummy dummy;
        dummy.AddPoint(ENDummyPoint{});
        EMat4 at;
        at.Id();
        // Row 3 carries the translation, so the matrix places the set without turning it.
        at.SetRow(3, set, 1.0f);
        director->AttachDummy(&dummy, &at);
        ASSERT_TRUE(director->SetCameraCutAnim(static_cast<int>(shot)));
        const float fov = director->GetShotFov();
        EXPECT_NEAR(fov, 60.0f * kDegToRad, 1e-3f);
        const EMat4& pose = director->GetShot();
        const EVec3 eye = pose.GetRow(3);
        // The field of view is taken as the vertical one. At 60 degrees half the picture is tan 30
        // = 0.577 high at distance 1, and at 4:3 it is 0.770 wide.
        const float halfHeight = std::tan(fov * 0.5f);
        const float halfWidth = halfHeight * 4.0f / 3.0f;
        for (const auto& seen : kSeen)
        {
            const EVec3 to = set + seen.at - eye;
            // Row 2 points backwards out of the view, so the distance ahead is the negated
            // product.
            const float ahead = -(to * pose.GetRow(2));
            // Fatal, because the next two checks divide by this distance; a point behind the eye
            // would make them meaningless.
            ASSERT_GT(ahead, 1.0f) << seen.name;
            EXPECT_LT(std::fabs(to * pose.GetRow(0)) / ahead, halfWidth) << seen.name;
            EXPECT_LT(std::fabs(to * pose.GetRow(1)) / ahead, halfHeight) << seen.name;
        }
        // Upright: the camera's up leans up, not down.
        EXPECT_GT(pose.GetRow(1).z, 0.5f);
    }
}

// The set's model carries the scene camera of a still shot of it: a cut
// takes its point's matrix and field of view, carried by the set's
// placement wherever it stands.
TEST_F(DemoCameraContent, TheTelevisionModelsSceneCameraFramesItsScreen)
{
    Start(_textureman, "textures");
    Start(_shaderman, "shaders");
    Start(_modelman, "models");
    // AddRef takes a reference that the DelRef at the end gives back. The cast checks the
    // resource's type before it is used as a model.
    auto* model = static_cast<ERModel*>(EStorable::DynamicCast(_modelman.AddRef("OBJ_TELEVISION"), gpTypeInfo_ERModel));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetCameraCount(), 1);
    // The model answers a const camera, while the cut takes a changeable one.
    ENCamera& scene = const_cast<ENCamera&>(model->GetCamera(0));
    for (const EVec3 set : {EVec3(0.0f, 0.0f, 0.0f), EVec3(12.0f, -4.0f, 0.0f)})
    {
        SCOPED_TRACE(set.x);
        director->Reset();
        director->RegisterCurrentCamera(camera.get(), false);
        EMat4 at;
        at.Id();
        at.SetRow(3, set, 1.0f);
        // No dummy this time: the placement matrix alone carries the scene camera.
        director->AttachDummy(nullptr, &at);
        director->SetCameraCut(&scene);
        EXPECT_EQ(director->GetState(), ICameraDirector::kCut);
        // The angle is stored in radians, about 40 degrees, and is taken over as it is.
        EXPECT_FLOAT_EQ(director->GetShotFov(), 0.7f);
        const EVec3 eye = director->GetShot().GetRow(3);
        EXPECT_NEAR(eye.x, set.x, 1e-4f);
        EXPECT_NEAR(eye.y, set.y - 2.75f, 1e-4f);
        EXPECT_NEAR(eye.z, 1.6f, 1e-4f);
        // The line of sight meets the middle of the screen.
        EVec3 sight = director->GetShot().GetRow(2) * -1.0f;
        sight.Normalize();
        const EVec3 toScreen = set + EVec3(0.0f, -0.16f, 0.7f) - eye;
        // Taking away the part along the sight leaves the part across it, whose length is how far
        // the line of sight passes from the screen's middle. From the eye that middle lies at (0,
        // 2.59, -0.9), about 2.74 away.
        const EVec3 miss = toScreen - sight * (toScreen * sight);
        EXPECT_GT(toScreen * sight, 2.0f);
        EXPECT_LT(std::sqrt(miss * miss), 1e-3f);
    }
    // The director lets go of the cut before the model is released, because it was given the
    // address of a camera inside that model.
    director->Reset();
    model->DelRefSubResources();
    _modelman.DelRef(model, kDelRefDefault);
}

} // namespace
