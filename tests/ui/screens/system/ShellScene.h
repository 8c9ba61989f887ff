// The demo disc's shell movie played by the game's viewer and drawn through
// the renderer, with the UI router answering its variables and the screen
// manager loading and removing the sub-screens, for the pictures of the
// system screens: a test makes a screen, which asks the manager for its
// sub-screen, steps frames and compares the last with its golden.
#pragma once

#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/GameTextServices.h"
#include "game/globals/EGlobal.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/ERCFontRenderer.h"
#include "tests/support/PictureScene.h"
#include "tests/support/WideText.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/screens/UIScreenManager.h"
#include "uiplayer/host/VurFuncs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace systemscreens
{

inline std::vector<std::string>& Told()
{
    static std::vector<std::string> told;
    return told;
}

// UI texts by key; keys without a text answer none.
struct SceneTexts : GameTextServices
{
    const unsigned short* GetUIString(const char* name) override
    {
        const auto found = texts.find(name);
        return found == texts.end() ? nullptr : found->second.data();
    }
    void Set(const std::string& key, const char* text) { texts[key] = widetest::Wide(text); }
    std::map<std::string, std::vector<unsigned short>> texts;
};

class ShellScene : public PictureScene
{
protected:
    ShellScene() : PictureScene(640, 480, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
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
        // start-up sets it.
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        SetFontRenderer(&GetRCFontRenderer());
        Told().clear();
        VurAuxSetObserver([](const char* line) { Told().emplace_back(line); });
        SetGameTextServices(&texts);
        mSavedLinks = GetUIScreenLinks();
        SetUIScreenLinks(&links);
        viewer = CreateVurViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->Init(nullptr);
        ASSERT_TRUE(viewer->Load("qlm7_root", true));
        router = std::make_unique<UIRouter>();
        viewer->NewSetMessageHandler(router.get());
        manager = std::make_unique<UIScreenManager>();
        _pResLoader->FlushCommandQueue();
        // The game's frame: a thirtieth of a second.
        VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            manager.reset();
            if (router)
                viewer->NewRemoveMessageHandler(router.get());
            router.reset();
            SetUIScreenLinks(mSavedLinks);
            SetGameTextServices(nullptr);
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

    static bool WasTold(const std::string& line)
    {
        return std::find(Told().begin(), Told().end(), line) != Told().end();
    }
    // Whether the manager still holds the screen (its sub-screen has not
    // told it that it is gone).
    bool Managed(int screen) const { return manager->IsScreenManaged(screen); }
    // One game frame: what the game does first, the movie's step and the
    // drawing; the last frame stays in the frame buffer for the golden.
    void Frame(bool last = false)
    {
        if (beforeFrame)
            beforeFrame();
        // A sub-screen's archive arrives through the loader.
        _pResLoader->FlushCommandQueue();
        viewer->UpdateAll();
        BeginFrame(GXColor{40, 90, 40, 255});
        ERC* rc = mDevice->Open(RC_IMMEDIATE);
        ASSERT_NE(rc, nullptr);
        viewer->Draw(rc);
        Execute(rc);
        VurAuxPCEorGL_SetRC(nullptr);
        if (!last)
            CopyAndClear();
    }

    VurViewer* viewer = nullptr;
    std::unique_ptr<UIRouter> router;
    std::unique_ptr<UIScreenManager> manager;
    SceneTexts texts;
    std::function<void()> beforeFrame;

private:
    UIScreenManagerLinks links;
    UIScreenLinks* mSavedLinks = nullptr;
    vurhost::VurFuncs mSavedFuncs;
    UIMovieHost* mSavedHost = nullptr;
    EControllerManager* mSavedManager = nullptr;
    bool mSavedDrawUI = true;
};

} // namespace systemscreens
