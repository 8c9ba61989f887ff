// The save-slot menu as the player sees it: the demo disc's shell movie loads
// the menu's sub-screen when its layout comes, the menu lays out the three
// saves and the shell places, greys, lights and fades them as the menu's
// blocks say; gone, the sub-screen tells the screen manager.
#include "ui/screens/system/saveload/M2MTarget.h"

#include "tests/ui/screens/system/ShellScene.h"
#include "tests/ui/screens/system/saveload/SaveLoadFixture.h"
#include "ui/core/text/UIDB.h"
#include "uiplayer/player/VurPlayer.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{

using saveloadtest::FakeSlot;

class SaveSlotMenuPicture : public systemscreens::ShellScene
{
protected:
    void SetUp() override
    {
        UIDB::UIDBInit();
        SetSaveSlotDevice(&device);
        SetUIDialogScreen(&dialogs);
        ShellScene::SetUp();
        for (int i = 1; i <= M2MTarget::kSlots; ++i)
        {
            texts.Set("ps2_info_gameselect" + std::to_string(i), ("Save " + std::to_string(i)).c_str());
            texts.Set("ps2_info_gameselect_nosave" + std::to_string(i),
                      ("Save " + std::to_string(i) + " (empty)").c_str());
        }
    }
    void TearDown() override
    {
        menu.reset();
        ShellScene::TearDown();
        SetUIDialogScreen(nullptr);
        SetSaveSlotDevice(nullptr);
        UIDB::UIDBShutdown();
    }
    // Frames until the menu shows its list, at most `limit`.
    bool UntilShown(int limit)
    {
        for (int frame = 0; frame < limit && menu->GetWidgetState() != M2MTarget::kShown; ++frame)
            Frame();
        return menu->GetWidgetState() == M2MTarget::kShown;
    }

    saveloadtest::FakeDevice device;
    saveloadtest::FakeDialogs dialogs;
    std::unique_ptr<M2MTarget> menu;
};

TEST_F(SaveSlotMenuPicture, LoadingListsTheThreeSavesWithTheEmptyOneGreyed)
{
    device.slots[0] = FakeSlot{true, false};
    device.slots[2] = FakeSlot{true, false};
    UIDB::UIDBSetInt("MEM_source", M2MTarget::kSourceLoad);
    menu = std::make_unique<M2MTarget>();
    EXPECT_TRUE(Managed(M2MTarget::kScreen)) << "the menu asked for its sub-screen";
    // Nothing moves before the sub-screen says it is there.
    ASSERT_TRUE(UntilShown(30)) << "the sub-screen never told the menu it was loaded";
    EXPECT_TRUE(std::any_of(systemscreens::Told().begin(), systemscreens::Told().end(),
                            [](const std::string& line) { return line.rfind("load qlm7_m2m:", 0) == 0; }));
    EXPECT_EQ(menu->GetItemCount(), 3);
    EXPECT_FALSE(menu->IsItemEnabled(1));
    EXPECT_TRUE(menu->IsItemSelected(0));
    constexpr int kFrames = 4;
    for (int frame = 1; frame <= kFrames; ++frame)
        Frame(frame == kFrames);
    // The panel is the box the menu computed: 180 tall (no body text) round
    // the three buttons.
    EXPECT_EQ(menu->GetFrameHeight(), 148);
    ExpectGolden("m2m-three-slots.png");
    CopyAndClear();

    // A press on the lit save confirms it: the menu hides and loads that
    // slot.
    constexpr std::uint8_t kPointerButton = 1;
    VurSetMousePosition(320, 16 + 178 + 15, 0);
    Frame();
    VurAddToInputQueue(0, 0, kPointerButton, 0);
    Frame();
    VurAddToInputQueue(0, 1, kPointerButton, 0);
    Frame();
    EXPECT_EQ(menu->GetPort().slot, 0);
    EXPECT_EQ(menu->GetWidgetState(), M2MTarget::kHidden);
    // The menu's next update starts the flow.
    Frame();
    EXPECT_NE(menu->GetChild(), nullptr) << "the load flow runs";

    // Gone, the menu has the manager remove its sub-screen, which reports
    // the screen removed a frame later.
    menu.reset();
    EXPECT_TRUE(Managed(M2MTarget::kScreen));
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_FALSE(Managed(M2MTarget::kScreen)) << "the sub-screen told the manager it is gone";

    // Opened again, the menu gets a fresh sub-screen in the same slot.
    menu = std::make_unique<M2MTarget>();
    EXPECT_TRUE(UntilShown(30)) << "the second menu's sub-screen never told it it was loaded";
}

} // namespace
