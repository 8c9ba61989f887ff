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
#include "tests/ui/screens/system/ShellViewerScene.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/screens/UIScreenManager.h"
#include "uiplayer/host/VurFuncs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

class ShellScene : public ShellViewerScene
{
protected:
    explicit ShellScene(std::uint32_t height = 480) : ShellViewerScene(height) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartViewerScene();
        Told().clear();
        VurAuxSetObserver([](const char* line) { Told().emplace_back(line); });
        SetGameTextServices(&texts);
        mSavedLinks = GetUIScreenLinks();
        SetUIScreenLinks(&links);
        MakeViewer();
        if (HasFatalFailure())
            return;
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
            VurAuxSetObserver(nullptr);
            StopViewerScene();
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
        DrawViewerFrame(GXColor{40, 90, 40, 255}, last);
    }
    // Frames until done answers true, at most `most`; failing, the lines the
    // movies were told are printed.
    void Until(const std::function<bool()>& done, int most = 60)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            Frame();
        if (!done())
            for (const std::string& line : Told())
                std::printf("told %s\n", line.c_str());
        ASSERT_TRUE(done());
    }

    std::unique_ptr<UIRouter> router;
    std::unique_ptr<UIScreenManager> manager;
    SceneTexts texts;
    std::function<void()> beforeFrame;

private:
    UIScreenManagerLinks links;
    UIScreenLinks* mSavedLinks = nullptr;
};

} // namespace systemscreens
