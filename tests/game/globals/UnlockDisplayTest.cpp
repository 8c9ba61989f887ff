// The unlock showcase: its box, how it waits for every object and shows them
// together, when all of them count as shown, and how the framing camera
// stands back from what it shows.
#include "game/globals/UnlockDisplay.h"

#include "engine/formats/graphics/ERModel.h"
#include "render/context/ERC.h"
#include "render/window/EWindow.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{

// Loads when told to; draws nothing but counts.
class ShownObject : public CUnlockDisplayObject
{
public:
    // The model waits in mShape and reaches m_model only through OnResourcesLoaded, so an object
    // has no shape before the test sets `loaded`. With the default null it still becomes ready,
    // because the override of AreResourcesLoaded looks at the flag alone.
    explicit ShownObject(ERModel* model = nullptr) : CUnlockDisplayObject(0x51D0, 0, 0), mShape(model) {}
    bool AreResourcesLoaded() override { return loaded; }
    void OnResourcesLoaded() override { m_model = mShape; }
    void Draw(ERC*) override { ++draws; }
    // What the end of its animation does.
    void Finish() { m_state = kDone; }

    bool loaded = false;
    int draws = 0;

private:
    ERModel* mShape;
};

// What a draw sends, in order.
class RecordingRC : public ERC
{
public:
    void ZClear(float x0, float y0, float x1, float y1, float z) override
    {
        // The corners are folded into two sums to keep the entry short: a clear from (0, 0) to (1,
        // 1) with z 1 reads "ZClear 0.000000 3.000000". Different boxes can share a sum.
        calls.push_back("ZClear " + std::to_string(x0 + y0) + " " + std::to_string(x1 + y1 + z));
    }
    void Lights(ELights* lights) override
    {
        // A null light set is recorded as -1, which keeps it apart from a set with no directional
        // lights.
        calls.push_back("Lights " + std::to_string(lights ? lights->numDirLights : -1));
    }
    void ProjectionMatrix(const EMat4* m) override
    {
        calls.push_back("Projection");
        // The address is kept, not the matrix, so a test can tell whose projection was sent last.
        // It is valid only while that window lives.
        last = m;
    }
    std::vector<std::string> calls;
    const EMat4* last = nullptr;
};

// A box from (-1, -1, 0) to (1, 1, 2), moved by `offset`.
ResourcePtr<ERModel> Box(float offset = 0.0f)
{
    // The offset moves x alone. The strip spans 1 to each side of (offset, 0, 1) on all three
    // axes, which gives the radius of sqrt(3) used below.
    const float o = offset;
    tavsdisc::ModelDesc desc = OnePartModel(
        {FloatStrip({-1.0f + o, -1.0f, 0.0f, 1.0f + o, -1.0f, 0.0f, 1.0f + o, 1.0f, 2.0f, -1.0f + o, 1.0f, 2.0f})});
    return LoadModelBytes(tavsdisc::WriteModel(desc));
}

// Running until the display stops changing state by itself.
void Updates(CUnlockDisplay& display, int updates)
{
    // The count is fixed and the state is not looked at, so a caller has to pass enough updates
    // for the steps it expects.
    for (int i = 0; i < updates; ++i)
        display.Update();
}

TEST(UnlockDisplay, ADegenerateBoxIsWidenedToAHundredth)
{
    struct Case
    {
        float in[4];
        float out[4];
    };
    // Each axis is treated on its own: a far edge that is not beyond the near one becomes near +
    // 0.01. In the first row x has no width (0.2 to 0.21) and y is reversed (0.3 to 0.31); in the
    // third only x is reversed, and y keeps its 0.7.
    const Case cases[] = {
        {{0.2f, 0.3f, 0.2f, 0.1f}, {0.2f, 0.3f, 0.21f, 0.31f}},
        {{0.1f, 0.1f, 0.6f, 0.5f}, {0.1f, 0.1f, 0.6f, 0.5f}},
        {{0.5f, 0.2f, 0.4f, 0.7f}, {0.5f, 0.2f, 0.51f, 0.7f}},
    };
    for (const Case& c : cases)
    {
        CUnlockDisplay display;
        display.SetDisplayBox(c.in[0], c.in[1], c.in[2], c.in[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(display.GetBox()[i], c.out[i]) << c.in[0] << " " << c.in[1] << " corner " << i;
    }
}

TEST(UnlockDisplay, WaitsForEveryObjectThenTriggersThemTogether)
{
    CUnlockDisplay display;
    // The test keeps these pointers to steer the objects after AddObject and does not delete them;
    // it uses them only while the display lives.
    auto* first = new ShownObject;
    auto* second = new ShownObject;
    display.AddObject(first);
    display.AddObject(second);
    // Only one of the two is loaded, so a display that started at its first ready object would be
    // caught below.
    first->loaded = true;
    Updates(display, 4);
    EXPECT_EQ(display.GetState(), CUnlockDisplay::kIdle) << "nothing starts before a mode is set";

    display.SetMode(CUnlockDisplay::kFixed);
    Updates(display, 6);
    EXPECT_TRUE(first->IsReady());
    EXPECT_FALSE(second->IsReady());
    EXPECT_EQ(display.GetState(), CUnlockDisplay::kWaitingForObjects);
    EXPECT_FALSE(display.IsVisible());
    display.Draw(nullptr);
    EXPECT_EQ(first->draws, 0);

    second->loaded = true;
    // Measured, then ready: both are triggered in the update that sees it.
    Updates(display, 2);
    EXPECT_EQ(display.GetState(), CUnlockDisplay::kShowing);
    EXPECT_TRUE(display.IsVisible());
    // The display was already showing after the second update; the state of the objects is checked
    // one update later.
    display.Update();
    EXPECT_EQ(first->GetState(), CUnlockDisplayObject::kShowing);
    EXPECT_EQ(second->GetState(), CUnlockDisplayObject::kShowing);
    display.Draw(nullptr);
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(second->draws, 1);

    // Closing is asked for from outside, and a single update takes the display from kClosing to
    // closed.
    display.SetState(CUnlockDisplay::kClosing);
    display.Update();
    EXPECT_TRUE(display.IsClosed());
    display.Draw(nullptr);
    EXPECT_EQ(first->draws, 1) << "a closed display draws nothing";
}

TEST(UnlockDisplay, AllShownLastsWhileTheFirstObjectShows)
{
    CUnlockDisplay display;
    auto* first = new ShownObject;
    auto* second = new ShownObject;
    display.AddObject(first);
    display.AddObject(second);
    first->loaded = second->loaded = true;
    display.SetMode(CUnlockDisplay::kFixed);
    Updates(display, 8);
    ASSERT_TRUE(first->IsActive());
    EXPECT_TRUE(display.IsAllShown());

    // A later object finishing does not matter while the first still shows.
    second->Finish();
    Updates(display, 3);
    ASSERT_TRUE(second->IsDone());
    EXPECT_TRUE(display.IsAllShown());

    first->Finish();
    Updates(display, 3);
    ASSERT_TRUE(first->IsDone());
    EXPECT_FALSE(display.IsAllShown());
    // The display stays in kShowing although both objects are done: finished objects do not close
    // it.
    EXPECT_EQ(display.GetState(), CUnlockDisplay::kShowing);
}

TEST(UnlockDisplay, AnObjectWithoutAModelNeverLeavesLoading)
{
    CUnlockDisplay display;
    // A plain base object, with no override that reports it loaded or hands it a model. Ten
    // updates are more than the six that bring a loaded object to the screen in the other tests,
    // so a late start would be seen.
    auto* object = new CUnlockDisplayObject(0, 0, 0);
    display.AddObject(object);
    display.SetMode(CUnlockDisplay::kFixed);
    Updates(display, 10);
    EXPECT_EQ(object->GetState(), CUnlockDisplayObject::kLoading);
    EXPECT_EQ(display.GetState(), CUnlockDisplay::kWaitingForObjects);
    EXPECT_FALSE(display.IsVisible());
}

TEST(UnlockDisplay, TheFramingCameraStandsBackByTheRadiusOfWhatItShows)
{
    // Both models are held outside the loop because the objects get plain pointers from get(); the
    // models must outlive each display that draws them.
    ResourcePtr<ERModel> near = Box();
    ResourcePtr<ERModel> far = Box(6.0f);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    const float radius = std::sqrt(3.0f);
    // Half of a 55 degree view angle, in radians.
    const float half = 27.5f * std::numbers::pi_v<float> / 180.0f;
    const auto standBack = [half](float r) {
        // sin(90° - half) / sin(half) is the cotangent of half, about 1.921, and 1.05 adds a
        // margin of five percent. For one box: 1.05 * (1.732 + 1.732 * 1.921) is about 5.31.
        return 1.05f * (r + r * std::sin(std::numbers::pi_v<float> / 2.0f - half) / std::sin(half));
    };

    struct Case
    {
        const char* name;
        int objects;
        EVec3 target;
        float framingRadius;
    };
    // Two objects: each lies 3 from their middle and reaches 3 + radius.
    const Case cases[] = {
        {"one object", 1, EVec3(0.0f, 0.0f, 1.0f), radius},
        {"two objects", 2, EVec3(3.0f, 0.0f, 1.0f), 0.925f * (3.0f + radius)},
    };
    for (const Case& c : cases)
    {
        CUnlockDisplay display;
        display.SetMode(CUnlockDisplay::kFraming);
        // The direction points from the target to the eye: with +y the eye ends up at positive y,
        // straight out from the target.
        display.SetViewDirection(EVec3(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < c.objects; ++i)
        {
            auto* object = new ShownObject(i == 0 ? near.get() : far.get());
            object->loaded = true;
            display.AddObject(object);
        }
        Updates(display, 6);
        ASSERT_TRUE(display.IsVisible()) << c.name;
        // Both boxes have the same radius, so one expected value serves both cases. It is an
        // object's own radius, not the framing radius checked after the draw.
        EXPECT_NEAR(display.GetObjects()->GetRadius(), radius, 1e-4f) << c.name;
        display.Draw(nullptr);
        // For two objects this is 0.925 * (3 + 1.732), about 4.377, around a middle at x = 3.
        EXPECT_NEAR(display.GetFramingRadius(), c.framingRadius, 1e-4f) << c.name;
        const EVec3 target = display.GetTarget();
        EXPECT_NEAR(target.x, c.target.x, 1e-4f) << c.name;
        EXPECT_NEAR(target.z, c.target.z, 1e-4f) << c.name;
        const EVec3 eye = display.GetEye();
        EXPECT_NEAR(eye.x, c.target.x, 1e-4f) << c.name;
        EXPECT_NEAR(eye.y, standBack(c.framingRadius), 1e-3f) << c.name;
        EXPECT_NEAR(eye.z, c.target.z, 1e-4f) << c.name;
        // The depth range hugs the first object.
        const float d = (target - eye).Mag();
        // The margin comes from the radius of one box even when two are framed. With one object d
        // is about 5.31 and the near plane lies at 5.31 - 1.905, about 3.41.
        EXPECT_NEAR(display.GetWindow().GetNearPlane(), d - 1.1f * radius, 1e-3f) << c.name;
    }
}

} // namespace

TEST(UnlockDisplay, DrawsInItsOwnWindowUnderItsLightsAndGivesTheWindowBack)
{
    E3DWindow before;
    RecordingRC rc;
    before.Select(&rc);
    // Selecting a window sends calls of its own; they are dropped so that the list starts with
    // what the display sends.
    rc.calls.clear();

    CUnlockDisplay display;
    auto* object = new ShownObject;
    object->loaded = true;
    display.AddObject(object);
    display.SetMode(CUnlockDisplay::kFixed);
    display.SetDisplayBox(0.1f, 0.2f, 0.5f, 0.6f);
    display.SetLightCount(1);
    display.SetLight(0, true, EVec3());
    Updates(display, 6);
    display.Draw(&rc);

    // The first projection belongs to the display's window, the last to `before`. The object's
    // draw comes without an entry, as ShownObject only counts it.
    const std::vector<std::string> expected = {"Projection", "ZClear 0.000000 3.000000", "Lights 1", "Projection"};
    EXPECT_EQ(rc.calls, expected);
    EXPECT_EQ(object->draws, 1);
    EXPECT_EQ(rc.last, &before.GetProjection()) << "the window drawn in before is selected again";
    EXPECT_EQ(EWindow::GetCurrent3DWindow(), &before);
    // The fixed camera looks from (0, 1.205, 1.64) along -y; a light that
    // follows the view unturned shines the same way.
    const EVec3 light = display.GetLights().dirLights[0].direction;
    EXPECT_NEAR(light.x, 0.0f, 1e-6f);
    EXPECT_NEAR(light.y, -1.0f, 1e-6f);
    EXPECT_NEAR(light.z, 0.0f, 1e-6f);
    // This object has no model, so the range cannot be fitted to a shape as in the framing mode;
    // the fixed camera uses 0.2 to 4.
    EXPECT_NEAR(display.GetWindow().GetNearPlane(), 0.2f, 1e-6f);
    EXPECT_NEAR(display.GetWindow().GetFarPlane(), 4.0f, 1e-6f);
}
