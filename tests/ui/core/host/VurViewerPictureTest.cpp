// The shell movie of the demo disc played by the game's viewer for sixty
// frames and drawn through the renderer, its test screen shown: the panel
// seen through the mask over its lower half, the logo on the textured quad,
// and the plain text (the scene starts none of the UI's objects that the
// other three texts take their words from, so they are empty).
#include "ui/core/host/VurViewer.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/EGlobal.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/ERCFontRenderer.h"
#include "tests/support/PictureScene.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "uiplayer/host/VurFuncs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> gShellTold;

class ShellPicture : public PictureScene
{
protected:
    ShellPicture() : PictureScene(640, 480, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(_flashman, "flashes");
        Start(_fontman, "fonts");
        mSavedFuncs = gVurFuncs;
        mSavedHost = GetUIMovieHost();
        mSavedManager = _pCtrlMan;
        // No controller reaches the movie.
        _pCtrlMan = nullptr;
        mSavedDrawUI = EGlobal::IsUIDrawEnabled();
        EGlobal::SetUIDrawEnable(true);
        // The screen-fraction projection of the 2-D layers, as the video's
        // start-up sets it (the scene starts no video).
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        // The texts' glyphs go through the render context, as the game's
        // graphics start-up has them.
        SetFontRenderer(&GetRCFontRenderer());
        gShellTold.clear();
        VurAuxSetObserver([](const char* line) { gShellTold.emplace_back(line); });
        viewer = CreateVurViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->Init(nullptr);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            SetFontRenderer(nullptr);
            VurViewer::SetTickSource(nullptr);
            VurAuxSetObserver(nullptr);
            delete viewer;
            EGlobal::SetUIDrawEnable(mSavedDrawUI);
            _pCtrlMan = mSavedManager;
            SetUIMovieHost(mSavedHost);
            gVurFuncs = mSavedFuncs;
        }
        PictureScene::TearDown();
    }

    VurViewer* viewer = nullptr;
    vurhost::VurFuncs mSavedFuncs;
    UIMovieHost* mSavedHost = nullptr;
    EControllerManager* mSavedManager = nullptr;
    bool mSavedDrawUI = true;
};

TEST_F(ShellPicture, SixtyFramesOfTheShellsTestScreenMatchTheirGolden)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    EXPECT_NE(std::find(gShellTold.begin(), gShellTold.end(), "\"qlm7_root_ready\" seen"), gShellTold.end());
    viewer->NewCallFunction("showTestScreen");
    // The font's pages arrive through the loader.
    _pResLoader->FlushCommandQueue();
    // The game's frame: a thirtieth of a second.
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    constexpr int kFrames = 60;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        viewer->UpdateAll();
        BeginFrame(GXColor{16, 16, 16, 255});
        ERC* rc = mDevice->Open(RC_IMMEDIATE);
        ASSERT_NE(rc, nullptr);
        viewer->Draw(rc);
        // Every mask the movie opened it closed again.
        EXPECT_EQ(VurAuxPCEorGL_GetDrawing()->iUseStencil, 0) << frame;
        Execute(rc);
        VurAuxPCEorGL_SetRC(nullptr);
        if (frame < kFrames)
            CopyAndClear();
    }
    ExpectGolden("ui-shell-test-screen.png");
}

} // namespace
