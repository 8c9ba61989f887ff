/*
 * Checks that installing the save-slot menu adds its screen to a level dialog maker already in
 * place, and that the front end and the UI database share their values. The fixture sets the older
 * maker first and installs the menu second, so a kind the menu does not build must still reach the
 * older maker. Teardown takes the maker, the UI values and the data section out before the
 * database shuts down.
 */
#include "ui/screens/system/saveload/SaveSlotScreens.h"

#include "game/save/UIGameDataSection.h"
#include "game/standins/GameFrontEnd.h"
#include "game/states/level/LevelScreens.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/saveload/M2MTarget.h"

#include <gtest/gtest.h>

namespace
{

// The "older " prefix tells which maker built a screen, since the menu's own screen carries its
// bare kind.
std::unique_ptr<LevelDialogScreen> OlderMaker(const std::string& kind)
{
    if (kind == "KBXTarget")
        return std::make_unique<LevelDialogScreen>("older " + kind);
    return nullptr;
}

class InstalledMenu : public testing::Test
{
protected:
    void SetUp() override
    {
        UIDB::UIDBInit();
        SetLevelDialogScreenMaker(&OlderMaker);
        InstallSaveSlotMenu();
    }
    void TearDown() override
    {
        SetLevelDialogScreenMaker(nullptr);
        SetLevelUIValues(nullptr);
        SetUIGameDataSection(nullptr);
        UIDB::UIDBShutdown();
    }
};

TEST_F(InstalledMenu, TheFlowsGetTheRealMenuAndTheScreensInstalledBeforeStay)
{
    std::unique_ptr<LevelDialogScreen> menu = MakeLevelDialogScreen("M2MTarget");
    EXPECT_EQ(menu->kind, "M2MTarget");
    EXPECT_EQ(MakeLevelDialogScreen("KBXTarget")->kind, "older KBXTarget");
}

// The front end's save-slot menu no longer answers yes by itself: the
// flow's source reaches the menu, and the result is the menu's.
TEST_F(InstalledMenu, TheFrontEndsMenuIsTheUIsAndItsValuesTheUIDatabases)
{
    GameStandIns::GameFrontEnd frontEnd{{}};
    frontEnd.SetUIValue("MEM_source", M2MTarget::kSourceSave);
    EXPECT_EQ(UIDB::UIDBGetInt("MEM_source"), M2MTarget::kSourceSave);
    // A 1 planted here must read 0 once the menu is created, so an earlier answer cannot pass for
    // the new menu's.
    UIDB::UIDBSetInt("MEM_result", 1);
    ASSERT_TRUE(frontEnd.CreateScreen(FrontEndServices::Screen::kSaveSlotMenu));
    EXPECT_TRUE(frontEnd.HasScreen(FrontEndServices::Screen::kSaveSlotMenu));
    EXPECT_EQ(frontEnd.GetUIValue("MEM_result"), 0);
    frontEnd.DeleteScreen(FrontEndServices::Screen::kSaveSlotMenu);
    EXPECT_FALSE(frontEnd.HasScreen(FrontEndServices::Screen::kSaveSlotMenu));
}

} // namespace
