// The message window on the shell movie of the demo disc, drawn through the
// renderer: the low-battery system message with its one button, framed as
// the highlighted one, over the empty stage; and a yes/no question, "no"
// framed as it opens, answered with the pointer.
#include "ui/screens/system/dialogs/NewTrcTarget.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/EGlobal.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/ERCFontRenderer.h"
#include "tests/support/PictureScene.h"
#include "tests/ui/screens/system/ShellViewerScene.h"
#include "tests/ui/screens/system/dialogs/MessageWindowFixture.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/dialogs/TRCTarget.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/player/VurPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> gShellTold;

// The language's texts of the battery message and of the buttons.
class BatteryTexts : public GameTextServices
{
public:
    BatteryTexts()
    {
        Add("trc_low_battery", "The battery of the remote is running low. Please replace the batteries.");
        Add("DEF_ok", "OK");
        Add("DEF_yes", "Yes");
        Add("DEF_no", "No");
        SetGameTextServices(this);
    }
    ~BatteryTexts() override { SetGameTextServices(nullptr); }
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = mTexts.find(name);
        return found == mTexts.end() ? nullptr : found->second.data();
    }

private:
    void Add(const char* key, const std::string& text)
    {
        std::vector<unsigned short>& units = mTexts[key];
        units.assign(text.begin(), text.end());
        units.push_back(0);
    }
    std::map<std::string, std::vector<unsigned short>> mTexts;
};

class MessageWindowPicture : public ShellViewerScene
{
protected:
    explicit MessageWindowPicture(std::uint32_t height = 480) : ShellViewerScene(height) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartViewerScene();
        gShellTold.clear();
        VurAuxSetObserver([](const char* line) { gShellTold.emplace_back(line); });
        MakeViewer();
        if (HasFatalFailure())
            return;
        router = std::make_unique<UIRouter>();
        VurAuxPCEorGL_SetUiObject(router.get());
        manager = std::make_unique<UIScreenManager>();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            UI::NewTrcTarget::Shutdown();
            manager.reset();
            VurAuxPCEorGL_RemoveUiObject(router.get());
            router.reset();
            VurAuxSetObserver(nullptr);
            StopViewerScene();
        }
        PictureScene::TearDown();
    }
    // Frames of the game: the window's update, the manager's, the loader's
    // and the movie's, each drawn.
    void Frames(int count, bool last = false)
    {
        UI::NewTrcTarget& window = UI::NewTrcTarget::GetSingleton();
        for (int frame = 1; frame <= count; ++frame)
        {
            window.Update();
            manager->Update();
            _pResLoader->FlushCommandQueue();
            viewer->UpdateAll();
            DrawViewerFrame(GXColor{16, 16, 16, 255}, last && frame == count);
            if (HasFatalFailure())
                return;
        }
    }
    bool Told(const std::string& line) const
    {
        return std::find(gShellTold.begin(), gShellTold.end(), line) != gShellTold.end();
    }

    BatteryTexts texts;
    std::unique_ptr<UIRouter> router;
    std::unique_ptr<UIScreenManager> manager;
};

TEST_F(MessageWindowPicture, TheLowBatteryMessageMatchesItsGolden)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    ASSERT_TRUE(Told("\"qlm7_root_ready\" seen"));
    TRCTarget requirements;
    requirements.ShowBatteryLowDialog(0);
    UI::NewTrcTarget& window = UI::NewTrcTarget::GetSingleton();
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    Frames(30, true);
    EXPECT_TRUE(window.IsShowing(UI::kTRCModeSystem));
    EXPECT_TRUE(window.IsFlashReady()) << "the window's movie reported ready";
    ExpectGolden("message-window-battery.png");
}

// The played game's frame: 448 lines, drawn after the house, which leaves
// the renderer's lighting on. The window's shapes keep their own colours
// and its texts stay on the panel and the button the movie puts them on,
// squeezed to the frame's lines with them.
class MessageWindowOnThePlayedFrame : public MessageWindowPicture
{
protected:
    MessageWindowOnThePlayedFrame() : MessageWindowPicture(448) { lotDrawnFirst = true; }
};

TEST_F(MessageWindowOnThePlayedFrame, TheShapesKeepTheirColoursAndTheTextsTheirPlaceOverALitLot)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    TRCTarget requirements;
    requirements.ShowBatteryLowDialog(0);
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    Frames(30, true);
    ASSERT_TRUE(UI::NewTrcTarget::GetSingleton().IsFlashReady());
    ExpectGolden("message-window-battery-played-frame.png");
}

// The pointer over a button's face and its button pressed and let go, as
// the viewer passes them on from the remote.
TEST_F(MessageWindowPicture, ThePointerAnswersAYesNoQuestion)
{
    ASSERT_TRUE(viewer->Load("qlm7_root", true));
    systemtest::Answers answers;
    UI::NewTrcTarget& window = UI::NewTrcTarget::GetSingleton();
    window.ShowYesNoWindow(systemtest::Wide("Sell the piano?"), answers.Functor(), kScreenNone);
    VurViewer::SetTickSource([]() -> std::int64_t { return 33; });
    Frames(20, true);
    ASSERT_TRUE(window.IsFlashReady());
    EXPECT_EQ(window.GetChosenButton(), 1) << "no is highlighted first";
    ExpectGolden("message-window-yes-no.png");

    // Over "yes" (the first button's face spans 150..310 by 280..316).
    VurSetMousePosition(230, 298, 0);
    Frames(2);
    EXPECT_TRUE(window.IsMouseOver());
    EXPECT_TRUE(answers.got.empty());
    VurAddToInputQueue(0, 0, 1, 0);
    Frames(1);
    VurAddToInputQueue(0, 1, 1, 0);
    Frames(2);
    EXPECT_EQ(answers.got, std::vector<int>{0});
    Frames(3, true);
    EXPECT_FALSE(window.IsShowing()) << "the movie reported its removal";
    // ...and took the window off the screen: nothing is left on the stage.
    ExpectGolden("message-window-answered.png");
}

} // namespace
