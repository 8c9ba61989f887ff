// The notification stack's sub-screen of the demo disc's shell, played by the
// game's viewer and drawn through the renderer: two notifications queued,
// each shown after the movie reports the one before it slid in.
#include "ui/screens/system/hud/TNSTarget.h"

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
#include "uiplayer/host/VurFuncs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> gTold;

struct PictureGame : UI::TNSTarget::Services
{
    bool IsSimulationPaused() override { return false; }
    float FrameSeconds() override { return 1.0f / 30.0f; }
    void PlaySound(const char*) override {}
};

struct PictureTitles : GameTextServices
{
    const unsigned short* GetUIString(const char* name) override
    {
        const auto found = texts.find(name);
        return found == texts.end() ? nullptr : found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

class NotificationPicture : public PictureScene
{
protected:
    NotificationPicture() : PictureScene(640, 480, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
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
        _pCtrlMan = nullptr;
        mSavedDrawUI = EGlobal::IsUIDrawEnabled();
        EGlobal::SetUIDrawEnable(true);
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
        SetFontRenderer(&GetRCFontRenderer());
        gTold.clear();
        VurAuxSetObserver([](const char* line) { gTold.emplace_back(line); });
        UI::TNSTarget::SetServices(&game);
        titles.texts["TNS_curfew"] = widetest::Wide("Curfew");
        SetGameTextServices(&titles);
        viewer = CreateVurViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->Init(nullptr);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            SetGameTextServices(nullptr);
            UI::TNSTarget::SetServices(nullptr);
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
    bool Told(const std::string& line) const { return std::find(gTold.begin(), gTold.end(), line) != gTold.end(); }
    // One game frame: the stack's refresh, the movie's step and the drawing.
    void Frame(bool last)
    {
        stack->Refresh();
        // The sub-screen's archive arrives through the loader.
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
    vurhost::VurFuncs mSavedFuncs;
    UIMovieHost* mSavedHost = nullptr;
    EControllerManager* mSavedManager = nullptr;
    bool mSavedDrawUI = true;
    PictureGame game;
    PictureTitles titles;
    std::unique_ptr<UIRouter> router;
    std::unique_ptr<UI::TNSTarget> stack;
};

TEST_F(NotificationPicture, TwoNotificationsSlideInOneAfterTheOther)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    router = std::make_unique<UIRouter>();
    viewer->NewSetMessageHandler(router.get());
    stack = std::make_unique<UI::TNSTarget>();
    _pResLoader->FlushCommandQueue();
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    // As the screen manager asks the shell for a screen.
    const char* load[] = {"LoadCustomScreen", "TNS", "0"};
    char answer[64] = {};
    viewer->NewCallFunction2("cmdProc", answer, nullptr, 3, load);
    for (int frame = 0; frame < 30 && !stack->IsFlashReady(); ++frame)
        Frame(false);
    ASSERT_TRUE(stack->IsFlashReady());

    const std::vector<unsigned short> first = widetest::Wide("The car pool is here.");
    const std::vector<unsigned short> second = widetest::Wide("Curfew: the teens must be home by 22:00.");
    UI::stTNSParams params;
    params.type = UI::kTNSWorkRelatedEvent;
    params.message = first.data();
    stack->AddToQueue(params);
    params.type = UI::kTNSCurfew;
    params.message = second.data();
    stack->AddToQueue(params);
    constexpr int kFrames = 20;
    for (int frame = 1; frame <= kFrames; ++frame)
        Frame(frame == kFrames);
    EXPECT_EQ(stack->GetDisplayed().size(), 2u);
    EXPECT_FALSE(stack->IsAnimationPlaying()) << "the movie reported both slides done";
    EXPECT_TRUE(Told("call Engine_addMessage_Flash(\"2\")"));
    EXPECT_TRUE(Told("call Engine_addMessage_Flash(\"3\")"));
    ExpectGolden("tns-two-notifications.png");
    stack.reset();
    viewer->NewRemoveMessageHandler(router.get());
    router.reset();
}

} // namespace
