/*
 * Runs the Tav menu on a real shell for tests whose own fixture is something else, by wrapping a
 * ShellScene in an object they can hold as a member. Start brings up the shell, loads the English
 * texts and waits for the arbiter's movie; Open, Settle and Point then drive frames through it,
 * and ExpectGolden compares the picture. Start has to succeed before Open is called, and Stop
 * undoes the static services and factories that Start set.
 */
#include "tests/ui/screens/live/tavmenu/TavMenuScene.h"

#include "tests/ui/screens/live/ingame/InGameFixture.h"
#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/tavmenu/TavMenu.h"
#include "uiplayer/player/VurPlayer.h"

#include <fstream>

namespace tavmenutest
{

// Reads lines of the form "key = text", splitting at the first " = ", so a text may contain that
// mark itself. Lines starting with # or lacking the mark are skipped, and a repeated key keeps its
// last text. A table that cannot be opened fails the test and yields an empty map.
std::map<std::string, std::string> EnglishTexts()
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

class MenuScene::Shell : public systemscreens::ShellScene
{
public:
    // The test base leaves this pure virtual; an empty body lets the scene be created as a plain
    // object.
    void TestBody() override {}

    bool Start(SelectedTav& tav)
    {
        UI::InGameArbiter::SetServices(&game);
        UI::InstallTavMenu();
        ShellScene::SetUp();
        // SetUp can skip or fail the running test, and neither unwinds to here, so both are asked
        // for before going on.
        if (IsSkipped() || HasFatalFailure())
            return false;
        started = true;
        // The text database may already be up in the caller's world; only the one who started it
        // shuts it down.
        ownsTexts = !::UIDB::IsInitialized();
        if (ownsTexts)
            ::UIDB::UIDBInit();
        // Each text goes to the tav's data under its full key. Those marked "ui:" also go to the
        // shell and to the tav's texts without the mark, so "ui:sm1_age" becomes "sm1_age".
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
    // May be called after a Start that returned false, or twice: the two flags record what there
    // is to take down and are cleared afterwards.
    void Stop()
    {
        arbiter.reset();
        if (started)
            ShellScene::TearDown();
        started = false;
        if (ownsTexts)
            ::UIDB::UIDBShutdown();
        ownsTexts = false;
        UI::InGameArbiter::GetFactories() = {};
        UI::InGameArbiter::SetServices(nullptr);
    }
    UI::TavMenu* Menu()
    {
        return arbiter ? dynamic_cast<UI::TavMenu*>(arbiter->GetTarget(UI::InGameArbiter::eIGT_TavMenu).get())
                       : nullptr;
    }

    using ShellScene::ExpectGolden;
    using ShellScene::Frame;
    using ShellScene::Until;

    ingametest::FakeGame game;
    std::unique_ptr<UI::InGameArbiter> arbiter;

private:
    bool started = false;
    bool ownsTexts = false;
};

MenuScene::MenuScene() : mShell(std::make_unique<Shell>()) {}

// Defined here, where Shell is a complete type, as the unique_ptr needs in order to delete it.
MenuScene::~MenuScene() = default;

bool MenuScene::Start(SelectedTav& tav)
{
    return mShell->Start(tav);
}

void MenuScene::Stop()
{
    mShell->Stop();
}

UI::TavMenu* MenuScene::Menu()
{
    return mShell->Menu();
}

// Needs a Start that returned true, since the arbiter is used unchecked. If no menu appears, the
// assertion returns before the wait.
void MenuScene::Open(unsigned short category, unsigned short entry)
{
    mShell->arbiter->CreateTavMenuTarget(category, entry);
    ASSERT_NE(Menu(), nullptr);
    mShell->Until([this] { return Menu()->IsFlashReady(); });
    Settle();
}

// Only the third frame is marked as the last, the one a following ExpectGolden looks at.
void MenuScene::Settle()
{
    for (int frame = 1; frame <= 3; ++frame)
        Frame(frame == 3);
}

void MenuScene::Point(int x, int y)
{
    VurSetMousePosition(x, y, 0);
    Settle();
}

void MenuScene::Frame(bool last)
{
    mShell->Frame(last);
}

void MenuScene::ExpectGolden(const std::string& name)
{
    mShell->ExpectGolden(name);
}

} // namespace tavmenutest
