// The selected tav's information menu ("SM1"): ten categories of one to
// five sub-entries each, and for the current sub-entry a panel on the
// right. While it is open the simulation is paused, the menu's own music
// plays and the world streams a small radius.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/live/tavmenu/TavMenuLayout.h"
#include "ui/screens/system/support/UIStringGenerator.h"

namespace UI
{

class TavMenu : public LevelTargetBase
{
public:
    static constexpr int kScreen = 25;
    static constexpr const char* kPath = "_root.SM1";
    static constexpr unsigned int kLevel2Max = 99999;

    // A start outside the menu starts at the first entry instead.
    TavMenu(unsigned short level0, unsigned short level1);
    ~TavMenu() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void RefreshLevel0() override;
    void RefreshLevel1() override;

    TavMenuLayout& GetMenuLayout() { return mLayout; }
    // The sub-entries of the start category that exist.
    static unsigned int ClampedStart(unsigned int level0, unsigned int level1, unsigned int& clampedLevel1);

private:
    void InstallNames();
    void SelectStart();

    // Made before the framework uses it: the framework holds only its
    // address until the constructor's body.
    TavMenuLayout mLayout;
    UIStringGenerator mLevel0Titles;
    UIStringGenerator mLevel1Titles;
    UIStringGenerator mLevel1Icons;
    unsigned short mStartLevel0;
    unsigned short mStartLevel1;
};

// The arbiter opens the menu through this maker.
void InstallTavMenu();

} // namespace UI
