// The logo and the main menu as the game's front end asks for them by kind:
// the screens the game data knows while they live, the logo done when its
// movie ends, and a load the menu made played on.
#include "ui/screens/system/frontend/FrontEndScreens.h"

#include "game/flow/StateMachineFlow.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/states/level/LevelScreens.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/screens/GameData.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/system/frontend/MainMenuTarget.h"
#include "ui/screens/system/frontend/QZLTarget.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Swaps the front end's screen maker in for the length of a test and puts the earlier one back, as
// the maker, the flow request and the sound player are shared by the whole process.
class FrontEndScreens : public testing::Test
{
protected:
    FrontEndScreens()
    {
        // Must be read before the install replaces it, or the destructor would restore the front
        // end's own maker.
        mPrevious = GetLevelDialogScreenMaker();
        InstallFrontEndScreens();
        StateMachineFlow::ResetFlowRequest();
        QZLTarget::SetSoundPlayer([](unsigned int) {});
    }
    ~FrontEndScreens() override
    {
        SetLevelDialogScreenMaker(mPrevious);
        StateMachineFlow::ResetFlowRequest();
        QZLTarget::SetSoundPlayer(nullptr);
    }
    int Posted() const { return static_cast<int>(StateMachineFlow::GetFlowRequest()); }

    RecordingUIHost host;
    UIScreenManager manager;
    UIRouter router;
    MovieSide movie{router};
    LevelDialogScreenMaker mPrevious = nullptr;
};

TEST_F(FrontEndScreens, TheLogoIsKnownWhileItLivesAndDoneWhenItsMovieEnds)
{
    // Making the screen by name also enters it in _gd, and destroying it takes it out again.
    std::unique_ptr<LevelDialogScreen> logo = GetLevelDialogScreenMaker()(QZLTarget::kName);
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(_gd.GetLogoTarget(), nullptr);
    EXPECT_FALSE(logo->IsDone());
    // The movie's own report ends the logo; no frame or update is run in between.
    movie.Write("QZL_end", "1");
    EXPECT_TRUE(logo->IsDone());
    logo.reset();
    EXPECT_EQ(_gd.GetLogoTarget(), nullptr);
}

TEST_F(FrontEndScreens, AStartedGameThatLoadedGoesOnToThePreGameAndARefusedOneStays)
{
    for (const bool loaded : {true, false})
    {
        SCOPED_TRACE(loaded);
        StateMachineFlow::ResetFlowRequest();
        std::unique_ptr<LevelDialogScreen> menu = GetLevelDialogScreenMaker()(UI::MainMenuTarget::kName);
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(_gd.GetMainMenu(), nullptr);
        menu->OnStartGameComplete(loaded);
        // The argument alone decides: true posts the load request, false leaves no request
        // pending.
        EXPECT_EQ(StateMachineFlow::IsFlowRequestPending(), loaded);
        if (loaded)
        {
            EXPECT_EQ(Posted(), TheTavsStateMachine::kCodeLoadSlot);
        }
        // Destroyed inside the loop so that the second pass starts with no main menu in _gd.
        menu.reset();
        EXPECT_EQ(_gd.GetMainMenu(), nullptr);
    }
}

} // namespace
