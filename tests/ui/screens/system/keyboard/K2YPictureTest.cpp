// The on-screen keyboard's sub-screen of the demo disc's shell: opened over a
// default name, which the player types on, and placed anew after each key.
#include "ui/screens/system/keyboard/K2YTarget.h"

#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/base/UIObjectLinks.h"

#include <string>

namespace
{

// The keyboard's completion goes through the scene's router.
struct SceneGame : K2YTarget::Services
{
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    void RouterSetVariable(const char* name, const char* value) override { told.push_back(std::string(name) + "=" + value); }
    void Rumble() override {}
    std::vector<std::string> sounds;
    std::vector<std::string> told;
};

struct TypedEntry : UIKeyboardEntry
{
    const unsigned short* GetCurrentEntry() override { return K2YTarget::GetCurrentEntry(); }
};

class KeyboardPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        K2YTarget::SetServices(&game);
        SetUIKeyboardEntry(&entry);
        ShellScene::SetUp();
    }
    void TearDown() override
    {
        keyboard.reset();
        ShellScene::TearDown();
        SetUIKeyboardEntry(nullptr);
        K2YTarget::SetServices(nullptr);
    }
    // A key as the movie reports its press, and the typed text placed anew
    // as the key's press does.
    void Key(const char* name, const char* value)
    {
        router->SetVariable(name, value);
        viewer->NewCallFunction2("refreshEntry", nullptr, "_root.K2Y", 0, nullptr);
        Frame();
    }

    SceneGame game;
    TypedEntry entry;
    std::unique_ptr<K2YTarget> keyboard;
};

TEST_F(KeyboardPicture, TheNameTypedOnTheKeysShowsUnderItsTitle)
{
    texts.Set("k2y_enter_first_name", "Name your tav:");
    for (const auto& [key, letter] : {std::pair{"k2y_0007", "h"}, std::pair{"k2y_0100", "m"}})
        texts.Set(key, letter);
    const std::vector<unsigned short> initial = widetest::Wide("Tav");
    std::vector<unsigned short> result(K2YTarget::kTextUnits, 0);
    K2YTarget::KeyboardWorkOrder order;
    order.Initialize("k2y_enter_first_name", initial.data(), result.data());
    keyboard = std::make_unique<K2YTarget>();
    keyboard->StartUp(&order, 1, K2YTarget::kInputShort);
    keyboard->SetRouterCompletionString("K2Y_done");
    LoadScreen("K2Y");
    for (int frame = 0; frame < 30 && keyboard->GetGrid().GetKeyCount() == 0; ++frame)
        Frame();
    ASSERT_TRUE(std::any_of(systemscreens::Told().begin(), systemscreens::Told().end(),
                            [](const std::string& line) { return line.rfind("load qlm7_k2y:", 0) == 0; }));
    // The movie handed the pointer grid every key cell of its four rows.
    EXPECT_EQ(keyboard->GetGrid().GetKeyCount(), 42);
    EXPECT_EQ(keyboard->GetGrid().GetKey(13).x, 98);
    EXPECT_EQ(keyboard->GetGrid().GetKey(13).row, 1);

    Key("K2Y_back", "1");
    Key("K2Y_add", "k2y_0007");
    Key("K2Y_add", "k2y_0100");
    EXPECT_EQ(widetest::Narrow(keyboard->GetFieldText(0)), "Tahm");
    for (int frame = 0; frame < 3; ++frame)
        Frame(frame == 2);
    ExpectGolden("k2y-keyboard.png");
    Key("K2Y_enter", "1");
    EXPECT_EQ(widetest::Narrow(result.data()), "Tahm");
    EXPECT_EQ(game.told, std::vector<std::string>{"K2Y_done=next"});
}

} // namespace
