// The pointer picking on a small lot, drawn headless through EGL: desks
// standing as boxes in front of the game camera, the arrow moved over them,
// and what lights up.
#include "interactors/pointer/RayInteractor.h"

#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EIObjectMan.h"
#include "tests/interactors/pictures/BoxInstance.h"
#include "tests/interactors/ray/PointedLot.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using InteractorModule::RayInteractor;
using picktest::BoxInstance;

// Bit 0 of the current flags is the highlight that SetHighlight(1, ...) switches, so these tests
// read the pick's effect from the object itself.
bool Lit(const cXObject* object)
{
    return (object->GetCurFlags() & 1) != 0;
}

// Each test gets its own lot, selected person and camera. Desk puts boxes in front of the camera
// and PointAt moves the arrow over them. The pick counter and the camera parameters are static and
// outlive a test, so SetUp resets the first and TearDown the second.
class PointerPicture : public PictureScene
{
protected:
    PointerPicture() : PictureScene(640, 448, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        // The test framework runs TearDown even after a skipped or failed set-up. The early return
        // leaves mModel, lot and pointer null, and TearDown therefore checks what it releases.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This reference is given back by DelRef in TearDown. The boxes name the same model by its
        // id, so it is taken before a desk is made.
        mModel = _modelman.AddRef("CURSOR_SQUARE");
        ASSERT_NE(mModel, nullptr);
        BeginFrame(GXColor{0, 0, 0, 255});
        lot = std::make_unique<raytest::PointedLot>();
        person = lot->AddSelectedPerson();
        // Over the lot's south side, looking north at its middle.
        Aim(camera.GetWin(), EVec3(12.0f, 2.0f, 6.0f), EVec3(12.0f, 10.0f, 0.0f), 0.5f, 100.0f, 50.0f);
        CameraManager::GetSingleton()->SetCamera(&camera);
        pointer = lot->StartPointer();
        ASSERT_NE(pointer, nullptr);
        // The counter is shared by the whole program. Started afresh, the first call of the test
        // is one that really picks, wherever an earlier test left the count.
        RayInteractor::ResetPickCounter();
    }
    void TearDown() override
    {
        if (lot)
        {
            // The boxes let go of their desks before the lot that made those desks is destroyed.
            // With lot.reset() first they would still point at freed objects.
            for (auto& box : boxes)
                box->SetXOb(nullptr);
            boxes.clear();
            lot.reset();
        }
        // The manager holds a pointer to a member of this fixture, which would dangle after the
        // test.
        if (CameraManager* cameras = CameraManager::GetSingleton())
            cameras->SetCamera(nullptr);
        // One test raises the smallest near plane in these static parameters. The defaults are put
        // back so that the next test's camera does not inherit it.
        ETavsCam::s_params = TavsCameraParameters();
        if (mModel)
            _modelman.DelRef(mModel, kDelRefDefault);
        PictureScene::TearDown();
    }
    // A desk standing as a box on the lot, its instance on the lot's list.
    cXObject* Desk(const EVec3& low, const EVec3& high)
    {
        cXObject* desk = lot->AddObject(queuetest::kDesk);
        boxes.push_back(std::make_unique<BoxInstance>(low, high, EResourceManager::CalcId("CURSOR_SQUARE", true)));
        boxes.back()->SetXOb(desk);
        objects.AttachObject(boxes.back().get());
        return desk;
    }
    // The arrow over a world point, then one update and one pick.
    bool PointAt(const EVec3& world)
    {
        EVec2 s;
        // The window answers in fractions of the screen, while the arrow lives in the interactor's
        // screen units, hence the scaling by its width and height on the next line.
        EXPECT_TRUE(camera.GetWin().TransformToScreen(world, s));
        pointer->SetArrow(EVec2(s.x * RayInteractor::kScreenWidth, s.y * RayInteractor::kScreenHeight));
        pointer->CastRay();
        return pointer->RaySceneObjectsIntersectTest(&objects);
    }

    EResource* mModel = nullptr;
    std::unique_ptr<raytest::PointedLot> lot;
    cXPerson* person = nullptr;
    ETavsCam camera;
    EIObjectMan objects{nullptr};
    std::vector<std::unique_ptr<BoxInstance>> boxes;
    RayInteractor* pointer = nullptr;
};

// Counted from the reset, call 1 picks the left desk. Calls 2 to 5 already point at the right one
// but return false and leave the left lit, and call 6 is the next that picks.
TEST_F(PointerPicture, ThePickChangesOnlyOnEveryFifthFrame)
{
    cXObject* left = Desk(EVec3(9.0f, 9.0f, 0.0f), EVec3(11.0f, 11.0f, 1.0f));
    cXObject* right = Desk(EVec3(13.0f, 9.0f, 0.0f), EVec3(15.0f, 11.0f, 1.0f));
    EXPECT_TRUE(PointAt(EVec3(10.0f, 9.0f, 0.5f)));
    EXPECT_TRUE(Lit(left));
    EXPECT_FALSE(Lit(right));
    EXPECT_TRUE(pointer->IsHighlighting());
    EXPECT_EQ(pointer->GetPicked().size(), 1u);
    for (int frame = 2; frame <= 5; ++frame)
    {
        EXPECT_FALSE(PointAt(EVec3(14.0f, 9.0f, 0.5f))) << frame;
        EXPECT_TRUE(Lit(left)) << frame;
        EXPECT_FALSE(Lit(right)) << frame;
    }
    EXPECT_TRUE(PointAt(EVec3(14.0f, 9.0f, 0.5f)));
    EXPECT_FALSE(Lit(left));
    EXPECT_TRUE(Lit(right));
}

TEST_F(PointerPicture, AFaintHiddenOrTooNearInstanceIsNeverPicked)
{
    // The parameter and the window both get the distance of 3. The eye is at (12, 2, 6) looking
    // along (0, 0.8, -0.6), so the small box's middle at (12, 2.5, 5.8) is about 0.52 deep and the
    // desk's face about 8.9.
    ETavsCam::s_params.m_nearPlaneMinZoom = 3.0f;
    camera.GetWin().SetNearPlaneDistance(3.0f);
    cXObject* desk = Desk(EVec3(11.0f, 9.0f, 0.0f), EVec3(13.0f, 11.0f, 1.0f));
    // A small box half a tile in front of the eye.
    cXObject* near = Desk(EVec3(11.9f, 2.4f, 5.7f), EVec3(12.1f, 2.6f, 5.9f));
    // The boxes stand in the order of the Desk calls: front() is the desk that the rows change,
    // back() the small box by the eye.
    BoxInstance& box = *boxes.front();
    struct Row
    {
        const char* name;
        float alpha;
        bool hidden;
        bool picked;
    };
    const Row rows[] = {
        {"plain", 1.0f, false, true},
        {"half faded", 0.5f, false, false},
        {"hidden", 1.0f, true, false},
    };
    for (const Row& row : rows)
    {
        box.SetInstAlpha(row.alpha);
        // A lambda without captures is handed over, so the row's flag travels as the number given
        // beside it.
        box.RegisterHiddenFn(row.hidden ? 1u : 0u, [](unsigned int hidden) { return hidden != 0; });
        // Without a reset for each row the second and third would fall on calls that keep the old
        // pick, and the desk would stay lit from the first row.
        RayInteractor::ResetPickCounter();
        PointAt(EVec3(12.0f, 9.0f, 0.5f));
        EXPECT_EQ(Lit(desk), row.picked) << row.name;
        EXPECT_FALSE(Lit(near)) << row.name;
        const std::vector<ITavInstance*>& candidates = pointer->GetCandidates();
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), boxes.back().get()), 0) << row.name;
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), &box), row.picked ? 1 : 0) << row.name;
    }
    EXPECT_TRUE(camera.GetNearPlane() >= 3.0f);
}

// With no ground under the arrow the selected person lights up although the pick itself returns
// false. The cursor state tells the two misses apart: 0 for the sky, 1 for bare ground.
TEST_F(PointerPicture, PointingAtTheSkyLightsTheSelectedPerson)
{
    Desk(EVec3(11.0f, 9.0f, 0.0f), EVec3(13.0f, 11.0f, 1.0f));
    // The top of the screen looks past the lot's far side.
    pointer->SetArrow(EVec2(320.0f, 2.0f));
    pointer->CastRay();
    EXPECT_FALSE(pointer->IsRayOnGround());
    EXPECT_FALSE(pointer->RaySceneObjectsIntersectTest(&objects));
    EXPECT_TRUE(Lit(person));
    EXPECT_TRUE(pointer->IsHighlighting());
    EXPECT_EQ(pointer->GetBaseCursorState(), 0);

    // Bare ground near the camera: the cursor's ground state, nobody lit.
    person->SetHighlight(1, false);
    // The sky pick used up the first call, so the counter starts again for the ground. The point
    // (10, 7.5) lies clear of the desk, whose box begins at x 11 and y 9.
    RayInteractor::ResetPickCounter();
    EXPECT_FALSE(PointAt(EVec3(10.0f, 7.5f, 0.0f)));
    EXPECT_TRUE(pointer->IsRayOnGround()) << pointer->GetArrow().x << " " << pointer->GetArrow().y << " hit "
                                          << pointer->GetRayHitPos().x << " " << pointer->GetRayHitPos().y;
    EXPECT_FALSE(Lit(person));
    EXPECT_EQ(pointer->GetBaseCursorState(), 1);
    EXPECT_TRUE(pointer->CurrentHitPointisValid()) << "the press opens the menu on the ground";
}

} // namespace
