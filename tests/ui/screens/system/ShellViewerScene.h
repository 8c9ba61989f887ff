// What every picture test of the system screens shares: the game's viewer
// with the demo disc's movie and font managers started, no controller
// reaching the movie, the UI drawn with the 2-D layers' projection, and
// each frame drawn through the renderer. A fixture starts it first in its
// set-up, makes the viewer where its own objects need it, and stops it last
// in its tear-down.
#pragma once

#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/EGlobal.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/ERC.h"
#include "render/context/ERCFontRenderer.h"
#include "tests/support/PictureScene.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/host/VurViewer.h"
#include "uiplayer/host/VurFuncs.h"

#include <gtest/gtest.h>

class ShellViewerScene : public PictureScene
{
protected:
    // The played game's frame has 448 lines; the movie's 480 stretch over them.
    explicit ShellViewerScene(std::uint32_t height = 480) : PictureScene(640, height, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR)
    {
    }

    // After PictureScene::SetUp, when the scene is not skipped.
    void StartViewerScene()
    {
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
        // start-up sets it.
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        SetFontRenderer(&GetRCFontRenderer());
    }
    // A fatal failure when the host makes no viewer.
    void MakeViewer()
    {
        viewer = CreateVurViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->Init(nullptr);
    }
    // The movie drawn over a cleared frame; the last frame stays in the
    // frame buffer for the golden.
    void DrawViewerFrame(GXColor clear, bool last)
    {
        BeginFrame(clear);
        ERC* rc = mDevice->Open(RC_IMMEDIATE);
        ASSERT_NE(rc, nullptr);
        if (lotDrawnFirst)
            rc->EnableGeometryModes(ENgcRenderer::kGeomLighting);
        viewer->Draw(rc);
        Execute(rc);
        VurAuxPCEorGL_SetRC(nullptr);
        if (!last)
            CopyAndClear();
    }
    // Before PictureScene::TearDown, after the fixture's own objects went.
    void StopViewerScene()
    {
        SetFontRenderer(nullptr);
        VurViewer::SetTickSource(nullptr);
        delete viewer;
        viewer = nullptr;
        EGlobal::SetUIDrawEnable(mSavedDrawUI);
        _pCtrlMan = mSavedManager;
        SetUIMovieHost(mSavedHost);
        gVurFuncs = mSavedFuncs;
    }

    VurViewer* viewer = nullptr;
    // The movie drawn over what a lot's frame leaves in the renderer: its
    // lighting on, as the played game draws the HUD over the house.
    bool lotDrawnFirst = false;

private:
    vurhost::VurFuncs mSavedFuncs;
    UIMovieHost* mSavedHost = nullptr;
    EControllerManager* mSavedManager = nullptr;
    bool mSavedDrawUI = true;
};
