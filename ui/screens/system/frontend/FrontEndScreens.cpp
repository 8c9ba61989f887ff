/*
 * Adds the logo and the main menu to the screens the level flow can open, by putting MakeScreen in
 * front of the maker already installed. Each wrapper owns its target and publishes a plain pointer
 * to it in the game data. Kinds MakeScreen does not know go on to the previous maker, or yield
 * null without one.
 */
#include "ui/screens/system/frontend/FrontEndScreens.h"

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
        // Cleared only while it still names this logo, so a pointer registered since by another
        // screen is kept.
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
    void OnStartGameComplete(bool) override { mMenu->OnStartGameComplete(); }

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
    // Without this test a second call would make MakeScreen its own predecessor, and an unknown
    // kind would recurse without end.
    if (GetLevelDialogScreenMaker() != &MakeScreen)
    {
        sPreviousMaker = GetLevelDialogScreenMaker();
        SetLevelDialogScreenMaker(&MakeScreen);
    }
}
