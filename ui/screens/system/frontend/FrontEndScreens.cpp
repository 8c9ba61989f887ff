#include "ui/screens/system/frontend/FrontEndScreens.h"

#include "game/flow/StateMachineFlow.h"
#include "game/flow/TheTavsStateMachine.h"
#include "game/states/level/LevelScreens.h"
#include "ui/core/screens/GameData.h"
#include "ui/screens/system/frontend/MainMenuTarget.h"
#include "ui/screens/system/frontend/QZLTarget.h"

#include <memory>

namespace
{

LevelDialogScreenMaker sPreviousMaker = nullptr;

class LogoScreen : public LevelDialogScreen
{
public:
    LogoScreen() : LevelDialogScreen(QZLTarget::kName), mLogo(std::make_unique<QZLTarget>())
    {
        _gd.SetLogoTarget(mLogo.get());
    }
    ~LogoScreen() override
    {
        if (_gd.GetLogoTarget() == mLogo.get())
            _gd.SetLogoTarget(nullptr);
    }
    bool IsDone() const override { return mLogo->IsDone(); }

private:
    std::unique_ptr<QZLTarget> mLogo;
};

class MainMenuScreen : public LevelDialogScreen
{
public:
    MainMenuScreen() : LevelDialogScreen(UI::MainMenuTarget::kName), mMenu(std::make_unique<UI::MainMenuTarget>())
    {
        _gd.SetMainMenu(mMenu.get());
    }
    ~MainMenuScreen() override
    {
        if (_gd.GetMainMenu() == mMenu.get())
            _gd.SetMainMenu(nullptr);
    }
    // A save the menu loaded is played: the flow goes on as for a slot
    // chosen to load (the pre-game on the loaded game). Without this the
    // menu would stand over a loaded game for ever.
    void OnStartGameComplete(bool loaded) override
    {
        mMenu->OnStartGameComplete();
        if (loaded && !StateMachineFlow::IsFlowRequestPending())
            StateMachineFlow::SetFlowRequest(
                static_cast<StateMachineFlow::eGameState>(TheTavsStateMachine::kCodeLoadSlot));
    }

private:
    std::unique_ptr<UI::MainMenuTarget> mMenu;
};

std::unique_ptr<LevelDialogScreen> MakeScreen(const std::string& kind)
{
    if (kind == QZLTarget::kName)
        return std::make_unique<LogoScreen>();
    if (kind == UI::MainMenuTarget::kName)
        return std::make_unique<MainMenuScreen>();
    return sPreviousMaker ? sPreviousMaker(kind) : nullptr;
}

} // namespace

void InstallFrontEndScreens()
{
    if (GetLevelDialogScreenMaker() != &MakeScreen)
    {
        sPreviousMaker = GetLevelDialogScreenMaker();
        SetLevelDialogScreenMaker(&MakeScreen);
    }
}
