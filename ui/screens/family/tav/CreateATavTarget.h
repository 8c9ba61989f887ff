// The create-a-Tav screen: the "CS1" sub-screen where one tav is made or
// edited through a three-level menu (sections, their entries, the panel of
// an entry) while it stands in its 3-D view. It is opened by the
// create-a-family screen for a new or edited family member, and by the game
// for an in-game edit, after which it returns to live mode itself.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "game/flow/MakTargets.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/family/tav/CreateATavLayout.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>

namespace UI
{

class CSView;

class CreateATavTarget : public LevelTargetBase, public CreateATavTargetBase
{
public:
    static constexpr int kScreenId = 3;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kLevel2MaxItems = 99999;
    // Held, either button stops the menu's input.
    static constexpr unsigned int kHoldButtonA = 0x0400;
    static constexpr unsigned int kHoldButtonB = 0x0004;
    static constexpr int kTransitionBackToGame = 2;
    static constexpr int kFlowLiveMode = 2;
    enum eMakMode : int
    {
        kModeInGameWish = 3,
        kModeCreateAFamily = 5,
        kModeNewGame = 6,
        kModeEdit = 7,
    };

    // The view comes from CSView's maker; none is made when there is none.
    explicit CreateATavTarget(unsigned int layoutKind);
    // With a view of the caller's.
    CreateATavTarget(unsigned int layoutKind, std::unique_ptr<CSView> view);
    ~CreateATavTarget() override;

    void LoadScreen() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC* rc) override;

    void OnButtonSelect(const char* name) override;
    void OnButtonSelectLevel0(const char* value) override;
    void OnMouseOver(const char* name) override;
    void OnMouseOut() override;
    void RefreshLevel0() override;
    void RefreshLevel1() override;

    void FirstUpdate();
    unsigned int GetGenderFlags() const override;
    CSView* GetView() const { return mView.get(); }
    CreateATavLayout& GetCreateATavLayout() { return mLayout; }
    void SetNumberOfTavs(unsigned int count) { mNumTavs = count; }
    unsigned int GetNumCreatedTavs() const { return mNumTavs; }
    bool ToSave() const { return mSaveOnExit; }
    bool HandlesInput() const { return mHandlesInput; }
    bool HasPauseMenu() const { return mPauseMenu != nullptr; }

    // The layout kind the game opens the screen with for a "MAK_mode"; -1
    // for mode 5, which opens the create-a-family screen instead.
    static int GetLayoutKindForMode(int mode);
    static int GetMakMode();
    static bool IsEditModeMAK() { return GetMakMode() == kModeEdit; }
    static bool IsNewGameMAK() { return GetMakMode() == kModeNewGame; }
    static bool IsInGameMAKForWish() { return GetMakMode() == kModeInGameWish; }

    void ExitMAK(bool save);
    void GoBackToGame();
    void SpawnYesNoDialog();
    void DialogYesNoCallback(int answer);
    void OnStartPauseMenu();
    void OnPauseMenuQuitCallback();
    void ShowMAKTutorial();
    bool IsMAKTutorialNeeded() const;
    bool IsTraitsAndWishesTutorialNeeded() const;
    void InstallLevel0Icons();
    void EnsureLvl1SelectionIsValid(const char* name);
    void DisableLvl1Option(const char* name);
    int GetLayoutPosition(unsigned int level, const char* name) const;
    bool IsCurrentTitle(unsigned int level, unsigned int index, const char* name) const;

private:
    void CallMovie(const char* function, int count = 0, const char* const* arguments = nullptr);
    void InstallLevel1Icons();

    CreateATavLayout mLayout;
    std::unique_ptr<CSView> mView;
    UIStringGenerator mLevel0Titles;
    UIStringGenerator mLevel1Titles;
    UIStringGenerator mLevel0Icons;
    UIStringGenerator mLevel1Icons;
    bool mHandlesInput = true;
    bool mSaveOnExit = false;
    unsigned int mNumTavs = 0;
    bool mSavedButtonFilters = true;
    bool mCursorShown = false;
    int mCursorHandle = 0;
    std::unique_ptr<UIObjectBase> mPauseMenu;
    CBFunctor1<int> mQuitAnswer;
    CBFunctor0 mPauseQuit;
};

} // namespace UI
