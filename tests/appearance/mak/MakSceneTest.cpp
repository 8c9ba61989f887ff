/*
 * Checks the tav maker's scene: its start-up, the camera's glides and zoom, the view chosen for
 * each focus and age, where a tav stands, and what is drawn and lit. The scene runs against a
 * recording host, so its effects are read either from the host's log or from the scene's own
 * fields. RepositionCamera sets a goal with a duration and a delay, and UpdateCamera moves towards
 * it by the time it is given. Focus changes arrive as events through the mediator.
 */
#include "appearance/mak/MakScene.h"
#include "appearance/mak/MakMediator.h"
#include "appearance/mak/MakTavState.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakTavDescription.h"
#include "tests/appearance/mak/MakSceneHostDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

// The views are reached by blending floats, so they are compared with a tolerance; exact equality
// is kept for values that must not have been touched.
void ExpectAt(const EVec3& got, const EVec3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// The order of the members matters. The host and the services come first, so that they are
// installed before the scene starts and outlast it. The mediator comes last, so that it is
// destroyed while the scene, its listener, still exists.
class Scene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.Init();
        mediator.AddListener(&scene);
        mediator.scene = &scene;
    }

    RecordingSceneHost host;
    ModeServices services;
    MakSceneDefault scene;
    MakMediator mediator;
};

TEST_F(Scene, InitLoadsTheRoomLitAtNineWithTheMirrorAndTheScore)
{
    // The whole log is compared, so an extra host call during Init fails this test as well as a
    // missing or reordered one.
    std::vector<std::string> want = {"load room at 9.000000", "mirror", "sound mode 4", "score scoreMAK"};
    EXPECT_EQ(host.log, want);
    EXPECT_EQ(scene.angleIndex, 0u);
    ExpectAt(scene.eye, MakScene::m_cameraAngles[0].eye);
    EXPECT_FLOAT_EQ(scene.nearPlane, 0.7f);
    EXPECT_FLOAT_EQ(scene.farPlane, 10000.0f);
}

TEST_F(Scene, AngleBeyondTheTableChangesNothing)
{
    scene.RepositionCamera(5, 1.0f, 0.4f);
    // A step of 0.5 uses up the delay of 0.4 and starts the glide, so the refused calls below have
    // a move in progress that they could spoil.
    scene.UpdateCamera(0.5f);
    float delay = scene.delay;
    float blend = scene.blend;
    EVec3 eye = scene.eye;
    scene.RepositionCamera(27, 0.0f, 3.0f);
    scene.InitCamera(27);
    EXPECT_EQ(scene.angleIndex, 5u);
    EXPECT_EQ(scene.previousAngleIndex, 0u);
    EXPECT_EQ(scene.delay, delay);
    EXPECT_EQ(scene.blend, blend);
    // Compared exactly: the refused calls must leave the eye alone, not merely close to where it
    // was.
    EXPECT_EQ(scene.eye, eye);
}

TEST_F(Scene, AJumpLandsAtOnceAndStays)
{
    // A glide left half done must not pull the jump back.
    scene.RepositionCamera(9, 2.0f, 0.0f);
    scene.UpdateCamera(0.5f);
    scene.RepositionCamera(14, 0.0f, 0.0f);
    ExpectAt(scene.eye, MakScene::m_cameraAngles[14].eye);
    scene.UpdateCamera(1.0f / 60.0f);
    // The blend must already be complete after one more frame; otherwise the camera would start
    // gliding again from the old position.
    EXPECT_EQ(scene.blend, 1.0f);
    ExpectAt(scene.eye, MakScene::m_cameraAngles[14].eye);
    ExpectAt(scene.target, MakScene::m_cameraAngles[14].target);
}

TEST_F(Scene, ASecondMoveRestartsFromWhereTheFirstHasGot)
{
    struct Case
    {
        float reached;
        float restartsAt;
    } cases[] = {{0.8f, 0.2f}, {0.3f, 0.3f}};
    // The new blend is the smaller of the old one and its remainder. At 0.8 it restarts at 1 - 0.8
    // = 0.2, while at 0.3 it stays at 0.3, since 0.7 is larger.
    for (const Case& c : cases)
    {
        scene.InitCamera(0);
        scene.RepositionCamera(9, 1.0f, 0.0f);
        // With a duration of 1 and no delay, the blend equals the seconds passed.
        scene.UpdateCamera(c.reached);
        EXPECT_NEAR(scene.blend, c.reached, 1e-5f);
        EVec3 eye = scene.eye;
        scene.RepositionCamera(14, 1.0f, 0.0f);
        EXPECT_NEAR(scene.blend, c.restartsAt, 1e-5f) << c.reached;
        // The new glide starts from the eye's present place, not from view 9, which it never
        // reached; starting from view 9 would make the picture jump.
        ExpectAt(scene.fromEye, eye);
        ExpectAt(scene.goalEye, MakScene::m_cameraAngles[14].eye);
        // Longer than what is left of the glide, which must stop at its goal and not run past it.
        scene.UpdateCamera(2.0f);
        ExpectAt(scene.eye, MakScene::m_cameraAngles[14].eye);
    }
}

TEST_F(Scene, WhileTheDelayCountsNeitherTheMoveNorTheZoomActs)
{
    scene.RepositionCamera(9, 1.0f, 0.4f);
    host.held.insert(0x48);
    scene.UpdateCamera(0.3f);
    EXPECT_EQ(scene.blend, 0.0f);
    EXPECT_EQ(scene.altBlend, 0.0f);
    ExpectAt(scene.eye, MakScene::m_cameraAngles[0].eye);
    scene.UpdateCamera(0.2f); // the delay ends; the glide takes the whole step
    // After the first step 0.1 of the delay was left. The step of 0.2 is not divided between delay
    // and glide, so the blend is 0.2 and not 0.1.
    EXPECT_NEAR(scene.blend, 0.2f, 1e-5f);
    EXPECT_EQ(scene.delay, 0.0f);
}

TEST_F(Scene, HoldingTheZoomCommandsPullsToTheAlternativeViewAndBack)
{
    scene.RepositionCamera(6, 0.0f, 0.0f);
    scene.UpdateCamera(1.0f / 60.0f);
    host.held = {0x48};
    // Thirty frames make half a second, which is enough to carry the zoom from one end to the
    // other; it then stays at the end.
    for (int frame = 0; frame < 30; ++frame)
        scene.UpdateCamera(1.0f / 60.0f);
    EXPECT_NEAR(scene.altBlend, 1.0f, 1e-4f);
    ExpectAt(scene.eye, MakScene::m_altCameraAngles[6].eye);
    ExpectAt(scene.target, MakScene::m_altCameraAngles[6].target);
    // Both held: 71 wins.
    host.held = {0x47, 0x48};
    for (int frame = 0; frame < 30; ++frame)
        scene.UpdateCamera(1.0f / 60.0f);
    EXPECT_NEAR(scene.altBlend, 0.0f, 1e-4f);
    ExpectAt(scene.eye, MakScene::m_cameraAngles[6].eye);
}

TEST_F(Scene, CameraAngleByFocusAndAge)
{
    TavView view;
    mediator.view = &view;
    EXPECT_EQ(scene.GetCameraAngleIndex(2), 0u) << "no record being edited";
    // The age decides, not the gender, and the numbers follow no common order: focus 2 gives a
    // teen 3 and a child 4, while focus 8 gives a child 16 and a teen 17. A focus without a view
    // of its own, such as 1 or 12, gives 0.
    struct Case
    {
        int species;
        int focus;
        unsigned int angle;
    } cases[] = {
        {Character::kChildMale, 2, 4},   {Character::kTeenFemale, 2, 3},   {Character::kAdultMale, 2, 2},
        {Character::kChildFemale, 4, 8}, {Character::kTeenMale, 4, 7},     {Character::kElderFemale, 4, 6},
        {Character::kChildMale, 6, 13},  {Character::kTeenMale, 6, 12},    {Character::kAdultFemale, 6, 11},
        {Character::kChildMale, 8, 16},  {Character::kTeenMale, 8, 17},    {Character::kAdultMale, 9, 18},
        {Character::kTeenFemale, 9, 19}, {Character::kTeenFemale, 10, 21}, {Character::kChildMale, 11, 22},
        {Character::kTeenMale, 11, 23},  {Character::kAdultMale, 1, 0},    {Character::kChildMale, 12, 0},
    };
    for (const Case& c : cases)
    {
        MakTavDescription record(c.species);
        view.record = &record;
        EXPECT_EQ(scene.GetCameraAngleIndex(c.focus), c.angle) << c.species << " " << c.focus;
    }
}

TEST_F(Scene, FocusMovesTheCameraByMode)
{
    TavView view;
    MakTavDescription teen(Character::kTeenFemale);
    view.record = &teen;
    // Modes 5 and 8 move the camera without a view and without a delay. Mode 0 needs the view's
    // record to choose by age, and waits 0.4 before moving.
    struct Case
    {
        int mode;
        bool withView;
        int focus;
        unsigned int angle; // 99: no move
        float delay;
        std::string listener;
    } cases[] = {
        {5, false, 0, 14, 0.0f, "listener -4.100000"},
        {5, false, 2, 0, 0.0f, "listener 0.000000"},
        {8, false, 4, 24, 0.0f, "listener 0.000000"},
        {8, false, 3, 0, 0.0f, "listener 0.000000"},
        {0, true, 4, 7, 0.4f, "listener 0.000000"},
        {0, true, 7, 15, 0.4f, "listener 0.000000"},
        {0, true, 0, 99, 0.0f, ""},
        {0, true, 12, 99, 0.0f, ""},
        {0, false, 4, 99, 0.0f, ""},
    };
    for (const Case& c : cases)
    {
        // Starts at angle 1, which no row expects, so a move to angle 0 can be told from no move
        // at all.
        scene.InitCamera(1);
        // Cleared by hand because an earlier row may have left 0.4 behind, which would hide a
        // missing or unwanted delay.
        scene.delay = 0.0f;
        services.mode = c.mode;
        mediator.view = c.withView ? &view : nullptr;
        host.log.clear();
        mediator.PostEvent(MakEventChangeFocus(0, c.focus));
        unsigned int want = c.angle == 99 ? 1u : c.angle;
        EXPECT_EQ(scene.angleIndex, want) << c.mode << "/" << c.focus;
        EXPECT_FLOAT_EQ(scene.delay, c.delay) << c.mode << "/" << c.focus;
        // A focus that does not move the camera must not place the listener either, so the log has
        // to stay empty.
        if (c.listener.empty())
            EXPECT_TRUE(host.log.empty());
        else
            EXPECT_EQ(host.log, std::vector<std::string>{c.listener});
    }
}

// Gives the same state for each slot, so the test does not depend on which slot the scene asks
// for.
class Family : public UI::CreateAFamilyViewBase
{
public:
    MakTavState* GetCurrentTavState() const override { return current; }
    MakTavState* GetTavState(int) const override { return current; }
    void SetState(eCFViewStates) override {}
    MakTavState* current = nullptr;
};

TEST_F(Scene, AChildFromTwoParentsIsFramedByTheSlotsAge)
{
    Family family;
    mediator.familyView = &family;
    services.mode = 8;
    struct Case
    {
        int species; // -1: the slot holds nobody
        unsigned int angle;
    } cases[] = {{Character::kChildFemale, 26}, {Character::kTeenMale, 25}, {Character::kElderMale, 24}, {-1, 24}};
    for (const Case& c : cases)
    {
        std::unique_ptr<MakTavState> state;
        if (c.species >= 0)
            state = std::make_unique<MakTavState>(MakTavDescription(c.species), 0);
        // Set again for each row, because the state is destroyed at the end of the loop's body. An
        // empty slot becomes null and is framed like a grown-up, with angle 24.
        family.current = state.get();
        scene.InitCamera(1);
        mediator.PostEvent(MakEventChangeFocus(0, 4));
        EXPECT_EQ(scene.angleIndex, c.angle) << c.species;
    }
    // The family is local while the mediator belongs to the fixture, so the pointer is cleared
    // before it would dangle.
    mediator.familyView = nullptr;
}

TEST_F(Scene, StandingPlaces)
{
    // The sevens are markers: a refused index must return false and leave both outputs as they
    // were.
    EVec3 position(7.0f, 7.0f, 7.0f);
    float angle = 7.0f;
    EXPECT_FALSE(scene.GetObjectPosition(7, position, angle));
    EXPECT_EQ(position, EVec3(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(angle, 7.0f);
    ASSERT_TRUE(scene.GetObjectPosition(0, position, angle));
    EXPECT_FLOAT_EQ(angle, 3.1415927f);
    ASSERT_TRUE(scene.GetObjectPosition(6, position, angle));
    ExpectAt(position, EVec3(-3.0f, -1.10f, 0.0f));
    EXPECT_FLOAT_EQ(angle, -2.042035f);
}

TEST_F(Scene, TheRoomIsDrawnOnceAndOnceMoreMirroredWithTheTav)
{
    host.log.clear();
    // The recording host does not use the render context, so null is enough.
    scene.Draw(nullptr);
    std::vector<std::string> want = {"start mirror", "draw room mirrored", "stop mirror", "draw room"};
    EXPECT_EQ(host.log, want);
}

TEST_F(Scene, WithoutTheRoomTheWeatherIsLeftAndNothingIsDrawn)
{
    // Has to be set before Init, which is when the room is loaded. The fixture's own scene already
    // has its room, so the two can be compared.
    host.roomLoads = false;
    MakSceneDefault bare;
    bare.Init();
    host.log.clear();
    bare.Update(0.1f);
    bare.Draw(nullptr);
    // The mirror's pass is still opened and closed, as a pair, with nothing drawn inside it.
    EXPECT_EQ(host.log, (std::vector<std::string>{"start mirror", "stop mirror"}));
    host.roomLoads = true;
    host.log.clear();
    scene.Update(0.1f);
    scene.Update(0.1f);
    // Two updates but one start: the weather must not begin again on each frame.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "weather"), 1);
}

TEST_F(Scene, ATavIsLitByItsOwnFourLights)
{
    scene.ApplyLighting(nullptr, EVec3(), true);
    ASSERT_EQ(host.lastLights.numDirLights, 4);
    EXPECT_EQ(host.lastLights.ambient.colour, MakScene::ambColor);
    EXPECT_EQ(host.lastLights.dirLights[2].colour, MakScene::rimLightColour);
    // The light's direction has to be of unit length, since a longer or shorter vector would
    // change the brightness in a dot product.
    EXPECT_NEAR(host.lastLights.dirLights[1].direction.Mag(), 1.0f, 1e-5f);
    scene.ApplyLighting(nullptr, EVec3(), false);
    EXPECT_EQ(host.lastLights.numDirLights, 1) << "the room's own lights";
}

} // namespace
