// The lifetime-happiness window: explains the hundred-day goal (mode 0,
// from create-a-family) or sums up the selected household's lifetime (mode
// 1, from the simulation with a callback). One window, modal while it shows.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "ui/core/menus/LevelMenus.h"

namespace UI
{

enum eLifetimeHappinessWindowMode : int
{
    kLifetimeHappinessExplanation = 0,
    kLifetimeHappinessSummary = 1,
};

class LifetimeHappinessTarget : public MouseEventBase
{
public:
    static constexpr int kScreen = 23;
    static constexpr const char* kMoviePath = "_root.HPW";
    static constexpr int kUpdatePriority = 75;
    static constexpr int kScratchUnits = 8192 / 2;
    static constexpr int kTextUnits = 4096;

    static LifetimeHappinessTarget& GetSingleton();
    // The one made by GetSingleton, or null.
    static LifetimeHappinessTarget* Existing();
    static void DestroySingleton();

    ~LifetimeHappinessTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void UpdateFromFlash(const char*) override {}

    // Ignored while the window shows.
    void ShowWindow(eLifetimeHappinessWindowMode mode, const CBFunctor0& onClose);
    // Closes without the callback.
    void HideDialog();
    bool IsShowing() const;
    bool IsUnloading() const;
    eLifetimeHappinessWindowMode GetMode() const { return mMode; }

private:
    LifetimeHappinessTarget();
    void Load();
    void Unload();

    eLifetimeHappinessWindowMode mMode = kLifetimeHappinessExplanation;
    int mRememberedScreen = 0;
    CBFunctor0 mOnClose;
    // Without a screen manager (tests, the headless game) the window keeps
    // its own state.
    bool mLoaded = false;
};

} // namespace UI
