// The loading clock as the player sees it: the demo disc's shell movie played
// by the game's viewer, the clock asked for through the screens' support and
// drawn in the corner over the stage.
#include "ui/screens/system/support/UISimulatorSupport.h"

#include "engine/resource/EResourceLoader.h"
#include "tests/ui/screens/system/ShellViewerScene.h"
#include "ui/core/host/VurViewer.h"

#include <gtest/gtest.h>

namespace
{

class LoadingClockPicture : public ShellViewerScene
{
protected:
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartViewerScene();
        MakeViewer();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            StopViewerScene();
        PictureScene::TearDown();
    }
    void Frames(int count, bool lastKept)
    {
        for (int frame = 1; frame <= count; ++frame)
        {
            viewer->UpdateAll();
            DrawViewerFrame(GXColor{40, 90, 40, 255}, lastKept && frame == count);
        }
    }
};

// Shown, hidden and shown again: the clock comes back in the corner, its
// hand turned on by the frames it was up.
TEST_F(LoadingClockPicture, TheClockShowsInTheCornerUntilItIsHidden)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    _pResLoader->FlushCommandQueue();
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    Frames(2, false);
    UISimulatorSupport::show_loading_clock(true);
    Frames(3, false);
    UISimulatorSupport::show_loading_clock(false);
    Frames(2, false);
    UISimulatorSupport::show_loading_clock(true);
    Frames(3, true);
    ExpectGolden("shell-loading-clock.png");
}

} // namespace
