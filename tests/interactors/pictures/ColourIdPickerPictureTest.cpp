// The colour-id picker drawing headless through EGL: boxes standing for
// object instances are drawn in their coded colours into the off-screen
// image, and the pixel under the arrow tells which is in front.
#include "interactors/pointer/ColourIdPicker.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "render/context/ERC.h"
#include "tests/interactors/pictures/BoxInstance.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using InteractorModule::ColourIdPicker;
using picktest::BoxInstance;

class PickerPicture : public PictureScene
{
protected:
    PickerPicture() : PictureScene(640, 448, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mModel = _modelman.AddRef("CURSOR_SQUARE");
        ASSERT_NE(mModel, nullptr);
        BeginFrame(GXColor{0, 0, 0, 255});
        // From the front and above, looking at the origin: x runs to the
        // right of the screen and the boxes stand nearer as y falls.
        Aim(mWindow, EVec3(0.0f, -10.0f, 4.0f), EVec3(0.0f, 0.0f, 0.0f), 0.5f, 100.0f, 50.0f);
        mPicker.SetWindow(&mWindow);
    }
    void TearDown() override
    {
        mBoxes.clear();
        if (mModel)
            _modelman.DelRef(mModel, kDelRefDefault);
        PictureScene::TearDown();
    }
    ITavInstance* Box(const EVec3& low, const EVec3& high)
    {
        mBoxes.push_back(std::make_unique<BoxInstance>(low, high, EResourceManager::CalcId("CURSOR_SQUARE", true)));
        return mBoxes.back().get();
    }
    // The screen position of a world point, in the 640 x 448 screen.
    void Screen(const EVec3& world, int& x, int& y) const
    {
        EVec2 s;
        ASSERT_TRUE(mWindow.TransformToScreen(world, s));
        x = static_cast<int>(s.x * ColourIdPicker::kScreenWidth);
        y = static_cast<int>(s.y * ColourIdPicker::kScreenHeight);
    }
    std::vector<ITavInstance*> Pick(const std::vector<ITavInstance*>& candidates, int x, int y)
    {
        std::vector<ITavInstance*> picked;
        mPicker.CreateImageMultiSampled(candidates, x, y, {}, picked);
        return picked;
    }

    EResource* mModel = nullptr;
    E3DWindow mWindow;
    ColourIdPicker mPicker;
    std::vector<std::unique_ptr<BoxInstance>> mBoxes;
};

TEST_F(PickerPicture, ThreeOverlappingBoxesGiveTheFrontOneUnderTheArrow)
{
    // Back, middle and front, each shifted right of the one behind it.
    ITavInstance* back = Box(EVec3(-3.0f, 2.0f, 0.0f), EVec3(-1.0f, 4.0f, 2.0f));
    ITavInstance* middle = Box(EVec3(-2.0f, 0.0f, 0.0f), EVec3(0.0f, 2.0f, 2.0f));
    ITavInstance* front = Box(EVec3(-1.0f, -2.0f, 0.0f), EVec3(1.0f, 0.0f, 2.0f));
    const std::vector<ITavInstance*> candidates = {back, middle, front};
    struct Row
    {
        const char* where;
        EVec3 world;
        ITavInstance* expected;
    };
    const Row rows[] = {
        {"the back box's left edge", EVec3(-2.9f, 3.0f, 1.8f), back},
        {"the middle box, clear of the front one", EVec3(-1.8f, 1.0f, 1.0f), middle},
        {"the front box over the middle one", EVec3(-0.5f, -1.0f, 1.0f), front},
        {"the front box's right half", EVec3(0.8f, -1.0f, 0.5f), front},
        {"the ground right of every box", EVec3(3.0f, 0.0f, 0.0f), nullptr},
        {"the sky", EVec3(0.0f, 40.0f, 8.0f), nullptr},
    };
    for (const Row& row : rows)
    {
        int x = 0;
        int y = 0;
        Screen(row.world, x, y);
        const std::vector<ITavInstance*> picked = Pick(candidates, x, y);
        if (row.expected)
            EXPECT_EQ(picked, std::vector<ITavInstance*>{row.expected}) << row.where << " at " << x << ", " << y;
        else
            EXPECT_TRUE(picked.empty()) << row.where << " at " << x << ", " << y;
    }
}

TEST_F(PickerPicture, FortyCandidatesArePickedEachByItsOwnColour)
{
    // A row of small boxes across the screen; each one drawn alone in its
    // place in the list, the others hidden behind the eye.
    std::vector<ITavInstance*> candidates;
    for (int i = 0; i < 40; ++i)
        candidates.push_back(Box(EVec3(-0.5f, 0.0f, 0.5f), EVec3(0.5f, 1.0f, 1.5f)));
    int x = 0;
    int y = 0;
    Screen(EVec3(0.0f, 0.0f, 1.0f), x, y);
    for (int n = 0; n < 40; ++n)
    {
        std::vector<ITavInstance*> one(40, nullptr);
        one[static_cast<std::size_t>(n)] = candidates[static_cast<std::size_t>(n)];
        EXPECT_EQ(Pick(one, x, y), std::vector<ITavInstance*>{candidates[static_cast<std::size_t>(n)]}) << n;
    }
}

TEST_F(PickerPicture, AnArrowNearTheLeftEdgeReadsItsOwnColumn)
{
    // A box whose right side ends two image columns in: an arrow at x 0
    // finds it, one at x 12 (image column 4) is past it.
    EVec3 left;
    ASSERT_TRUE(ColourIdPicker::ScreenToWorld(mWindow, 0.0f, 224.0f, left));
    EVec3 edge;
    ASSERT_TRUE(ColourIdPicker::ScreenToWorld(mWindow, 5.0f, 224.0f, edge));
    // Points one unit from the eye: push them out to y = 0.
    const EVec3 eye = mWindow.GetLookPos();
    auto along = [&](const EVec3& p) { return eye + (p - eye) * ((0.0f - eye.y) / (p.y - eye.y)); };
    const EVec3 a = along(left);
    const EVec3 b = along(edge);
    ITavInstance* box = Box(EVec3(a.x - 2.0f, -0.5f, a.z - 0.5f), EVec3(b.x, 0.0f, a.z + 0.5f));
    EXPECT_EQ(Pick({box}, 0, 224), std::vector<ITavInstance*>{box});
    EXPECT_TRUE(Pick({box}, 12, 224).empty());
}

TEST_F(PickerPicture, ACandidateFainterThanThreeTenthsIsNotDrawn)
{
    ITavInstance* faint = Box(EVec3(-1.0f, -1.0f, 0.0f), EVec3(1.0f, 1.0f, 2.0f));
    faint->SetInstAlpha(0.29f);
    int x = 0;
    int y = 0;
    Screen(EVec3(0.0f, -1.0f, 1.0f), x, y);
    EXPECT_TRUE(Pick({faint}, x, y).empty());
    faint->SetInstAlpha(0.3f);
    EXPECT_EQ(Pick({faint}, x, y), std::vector<ITavInstance*>{faint});
    // No candidates: nothing to read back.
    EXPECT_TRUE(Pick({}, x, y).empty());
}

TEST_F(PickerPicture, TheSixteenBitImageTellsTheCandidatesApart)
{
    mPicker.SetBitDepth(16);
    ITavInstance* left = Box(EVec3(-3.0f, -1.0f, 0.0f), EVec3(-1.0f, 1.0f, 2.0f));
    ITavInstance* right = Box(EVec3(1.0f, -1.0f, 0.0f), EVec3(3.0f, 1.0f, 2.0f));
    int x = 0;
    int y = 0;
    Screen(EVec3(2.0f, -1.0f, 1.0f), x, y);
    EXPECT_EQ(Pick({left, right}, x, y), std::vector<ITavInstance*>{right});
    Screen(EVec3(-2.0f, -1.0f, 1.0f), x, y);
    EXPECT_EQ(Pick({left, right}, x, y), std::vector<ITavInstance*>{left});
    Screen(EVec3(0.0f, -1.0f, 1.0f), x, y);
    EXPECT_TRUE(Pick({left, right}, x, y).empty());
}

} // namespace
