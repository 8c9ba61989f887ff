// The Tav menu on the demo disc's shell, opened by the in-game arbiter at a
// chosen entry, for the picture tests of the panels. The scene is a member
// of a test whose fixture builds the tav's world; its texts are those of
// the English table.
#pragma once

#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/tavmenu/TavMenu.h"
#include "uiplayer/player/VurPlayer.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace tavmenutest
{

// The English table's texts by their keys.
inline std::map<std::string, std::string> EnglishTexts()
{
    std::map<std::string, std::string> texts;
    std::ifstream table(std::string(TAVS_CONTENT_DIR) + "/binaries/loc_be_ENG_US.loc");
    EXPECT_TRUE(table.good());
    std::string line;
    while (std::getline(table, line))
        if (const std::size_t is = line.find(" = "); line.rfind('#', 0) != 0 && is != std::string::npos)
            texts[line.substr(0, is)] = line.substr(is + 3);
    return texts;
}

class MenuScene : public systemscreens::ShellScene
{
public:
    void TestBody() override {}

    // The shell, the menu's factory and its texts; false when the scene
    // cannot be drawn here.
    bool Start(SelectedTav& tav)
    {
        UI::InGameArbiter::SetServices(&game);
        UI::InstallTavMenu();
        ShellScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return false;
        started = true;
        ownsTexts = !::UIDB::IsInitialized();
        if (ownsTexts)
            ::UIDB::UIDBInit();
        for (const auto& [key, text] : EnglishTexts())
        {
            tav.data.emplace(key, text);
            if (key.rfind("ui:", 0) != 0)
                continue;
            texts.Set(key.substr(3), text.c_str());
            tav.texts.emplace(key.substr(3), text);
        }
        arbiter = std::make_unique<UI::InGameArbiter>();
        beforeFrame = [this] {
            if (arbiter)
                arbiter->Update();
        };
        Until([this] { return arbiter->IsFlashReady(); });
        return !HasFatalFailure();
    }
    void Stop()
    {
        arbiter.reset();
        if (started)
            ShellScene::TearDown();
        if (ownsTexts)
            ::UIDB::UIDBShutdown();
        UI::InGameArbiter::GetFactories() = {};
        UI::InGameArbiter::SetServices(nullptr);
    }

    UI::TavMenu* Menu()
    {
        return arbiter ? dynamic_cast<UI::TavMenu*>(arbiter->GetTarget(UI::InGameArbiter::eIGT_TavMenu).get())
                       : nullptr;
    }
    // The menu at a category's entry, its panel drawn.
    void Open(unsigned short category, unsigned short entry)
    {
        arbiter->CreateTavMenuTarget(category, entry);
        ASSERT_NE(Menu(), nullptr);
        Until([this] { return Menu()->IsFlashReady(); });
        Settle();
    }
    // A few frames for the movie's reads, the last one kept.
    void Settle()
    {
        for (int frame = 1; frame <= 3; ++frame)
            Frame(frame == 3);
    }
    void Press(int x, int y)
    {
        constexpr std::uint8_t kPointerButton = 1;
        VurSetMousePosition(x, y, 0);
        Frame();
        VurAddToInputQueue(0, 0, kPointerButton, 0);
        Frame();
        VurAddToInputQueue(0, 1, kPointerButton, 0);
        Frame();
    }

    using ShellScene::ExpectGolden;
    using ShellScene::Frame;
    using ShellScene::Until;
    using ShellScene::WasTold;

    ingametest::FakeGame game;
    std::unique_ptr<UI::InGameArbiter> arbiter;

private:
    bool started = false;
    bool ownsTexts = false;
};

} // namespace tavmenutest
