// The person-centred pointer's beam drawn headless from the side through the
// pointer's installed drawing: two pointers, one fully grown and one half
// way, each beam standing on the ground under its cursor, the second half as
// tall; the picture matches its golden.
#include "interactors/pointer/TavInteractor.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "interactors/visual/cursors/CursorVisuals.h"

#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// A pointer whose beam has grown as far as the test says.
class GrownPointer : public InteractorModule::TavInteractor
{
public:
    explicit GrownPointer(float scale) : scale_(scale) {}
    float GetBeamScale() const override { return scale_; }

private:
    float scale_;
};

class BeamPicture : public PictureScene
{
protected:
    BeamPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        InteractorModule::InteractorVisualizer::SetDrawRoutine(InteractorModule::kTavInteractor, nullptr);
        InteractorModule::InteractorVisualizer::SetDrawRoutine(InteractorModule::kRayInteractor, nullptr);
        InteractorModule::InteractorVisualizer::SetDrawRoutine(InteractorModule::kDirectControl, nullptr);
        InteractorModule::InteractorVisualizer::s_pERC = nullptr;
        if (beam)
            _modelman.DelRef(beam, kDelRefDefault);
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        PictureScene::TearDown();
    }

    EResource* beam = nullptr;
};

// The rows a column range holds pixels of other than the background in.
struct Rows
{
    int top = -1;
    int bottom = -1;
};

Rows Drawn(const picture::Image& image, int x0, int x1, const unsigned char (&background)[3])
{
    Rows rows;
    for (int y = 0; y < static_cast<int>(image.height); ++y)
        for (int x = x0; x < x1; ++x)
        {
            const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 30)
            {
                rows.top = rows.top < 0 ? y : rows.top;
                rows.bottom = y;
            }
        }
    return rows;
}

TEST_F(BeamPicture, TheBeamGrowsFromTheGroundAsFarAsThePointersBeamScale)
{
    const unsigned char background[3] = {60, 70, 90};
    BeginFrame(GXColor{background[0], background[1], background[2], 255});
    // Held, so that the pointers' sets find it loaded.
    beam = _modelman.AddRef("CURSOR_BEAM");
    ASSERT_NE(beam, nullptr);
    InteractorModule::InstallPointerVisuals();
    InteractorModule::InteractorVisualizer visualizer;
    GrownPointer grown(1.0f);
    GrownPointer half(0.5f);
    ASSERT_TRUE(visualizer.CreateResources(grown));
    ASSERT_TRUE(visualizer.CreateResources(half));
    // The cursors stand above the ground: the beams still start on it.
    grown.SetPosition(EVec3(-0.4f, 0.0f, 0.3f));
    half.SetPosition(EVec3(0.4f, 0.0f, 0.3f));

    E3DWindow camera;
    Aim(camera, EVec3(0.0f, -2.0f, 0.3f), EVec3(0.0f, 0.0f, 0.3f), 0.5f, 100.0f, 40.0f);
    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    InteractorModule::InteractorVisualizer::s_pERC = rc;
    grown.Draw(visualizer);
    half.Draw(visualizer);
    Execute(rc);
    visualizer.DestroyResources(grown);
    visualizer.DestroyResources(half);
    ExpectGolden("pointer-beams.png");

    // The picture matched its golden: the golden's rows are the picture's.
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(std::string(TAVS_GOLDEN_DIR) + "/pointer-beams.png", image, error)) << error;
    const Rows left = Drawn(image, 0, image.width / 2, background);
    const Rows right = Drawn(image, image.width / 2, image.width, background);
    ASSERT_GE(left.top, 0) << "no grown beam";
    ASSERT_GE(right.top, 0) << "no half-grown beam";
    EXPECT_NEAR(left.bottom, right.bottom, 2) << "both stand on the ground";
    const int grownHeight = left.bottom - left.top;
    const int halfHeight = right.bottom - right.top;
    EXPECT_NEAR(halfHeight * 2, grownHeight, 4);
}

} // namespace
