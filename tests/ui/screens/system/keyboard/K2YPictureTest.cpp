// The on-screen keyboard's sub-screen of the demo disc's shell: opened over a
// default name, on which the player presses keys with the pointer; the typed
// text is placed anew after each key, and the done key confirms it.
#include "ui/screens/system/keyboard/K2YTarget.h"

#include "tests/ui/screens/system/ShellScene.h"
#include "ui/core/base/UIObjectLinks.h"
#include "uiplayer/player/VurPlayer.h"

#include <string>

namespace
{

// The keyboard's completion goes through the scene's router.
struct SceneGame : K2YTarget::Services
{
    void PlaySound(const char* name) override { sounds.emplace_back(name); }
    void RouterSetVariable(const char* name, const char* value) override
    {
        told.push_back(std::string(name) + "=" + value);
    }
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
    // The pointer pressed and let go at a point of the screen, a frame each.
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

    SceneGame game;
    TypedEntry entry;
    std::unique_ptr<K2YTarget> keyboard;
};

TEST_F(KeyboardPicture, TheNameTypedOnTheKeysShowsUnderItsTitle)
{
    texts.Set("k2y_enter_first_name", "Name your tav:");
    // The keys' texts as the layout shows them, but "_" for "&" (row 3, key
    // 3): not a typeable character, so its key hides.
    const char* rows[] = {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZ0123456789", "-.'_!?"};
    for (int row = 0; row < 4; ++row)
        for (int key = 0; rows[row][key]; ++key)
        {
            const char text[] = {rows[row][key], 0};
            texts.Set("k2y_0" + std::to_string(row) + (key < 10 ? "0" : "") + std::to_string(key), text);
        }
    const std::vector<unsigned short> initial = widetest::Wide("Tav");
    std::vector<unsigned short> result(K2YTarget::kTextUnits, 0);
    K2YTarget::KeyboardWorkOrder order;
    order.Initialize("k2y_enter_first_name", initial.data(), result.data());
    keyboard = std::make_unique<K2YTarget>();
    keyboard->StartUp(&order, 1, K2YTarget::kInputShort);
    keyboard->SetRouterCompletionString("K2Y_done");
    EXPECT_TRUE(Managed(K2YTarget::kScreen)) << "the keyboard asked for its sub-screen";
    for (int frame = 0; frame < 30 && keyboard->GetGrid().GetKeyCount() == 0; ++frame)
        Frame();
    ASSERT_TRUE(std::any_of(systemscreens::Told().begin(), systemscreens::Told().end(),
                            [](const std::string& line) { return line.rfind("load qlm7_k2y:", 0) == 0; }));
    // The movie handed the pointer grid every key cell of its four rows.
    EXPECT_EQ(keyboard->GetGrid().GetKeyCount(), 42);
    EXPECT_EQ(keyboard->GetGrid().GetKey(13).x, 98);
    EXPECT_EQ(keyboard->GetGrid().GetKey(13).row, 1);

    // Back, then "H" (row 0, key 7) and "M" (row 1, key 0), at the keys'
    // middles, the first key's corner at 54, 196 and a key 44 on from the
    // last.
    Press(54 + 132 + 58, 362 + 18);
    Press(54 + 7 * 44 + 20, 196 + 18);
    Press(54 + 20, 196 + 40 + 18);
    EXPECT_EQ(widetest::Narrow(keyboard->GetFieldText(0)), "TaHM");
    EXPECT_EQ(game.sounds, (std::vector<std::string>{"UI_BACK", "UI_SELECT", "UI_SELECT"}));
    for (int frame = 0; frame < 3; ++frame)
        Frame(frame == 2);
    ExpectGolden("k2y-keyboard.png");
    // Done.
    Press(54 + 2 * 132 + 58, 362 + 18);
    EXPECT_EQ(widetest::Narrow(result.data()), "TaHM");
    EXPECT_EQ(game.told, std::vector<std::string>{"K2Y_done=next"});
    // Gone, the keyboard has the manager remove its sub-screen, which tells
    // the manager when it has.
    keyboard.reset();
    EXPECT_TRUE(Managed(K2YTarget::kScreen));
    Frame();
    Frame();
    EXPECT_FALSE(Managed(K2YTarget::kScreen));
}

} // namespace
