// The shopping screen ("SHP"): a three-level menu whose level-0 tabs depend
// on the place (buy, sell and done at the bookstore and the supermarket; in
// and out at a bookshelf and the fridge), each leading to the one shopping
// grid set to the tab's action. It answers the behaviour tree that opened
// it: 1 when the grid checked out, 0 when the player quit a store.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/live/shopping/ShoppingGrid.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <array>
#include <string>

namespace UI
{

class ShoppingLayout : public LevelLayoutBase
{
public:
    static constexpr unsigned int kMaxTabs = 3;

    ShoppingLayout() = default;
    ~ShoppingLayout() override = default;

    // Gives the grid the place and the object, then builds the tabs.
    void Init(unsigned int kind, short objectId);
    void Init(unsigned int kind) override;
    Level2Base* GetLevel2(stLevelLayout* row) override;

    bool HasDoneButton() const { return GetLayoutType() <= ShoppingGrid::kSupermarket; }
    ShoppingGrid& GetGrid() { return mGrid; }

private:
    std::array<stLevelLayout, kMaxTabs> mTabs{};
    std::array<stLevelLayout, kMaxTabs> mLists{};
    ShoppingGrid mGrid;
};

class ShoppingTarget : public LevelTargetBase
{
public:
    static constexpr int kScreen = 13;
    static constexpr const char* kMoviePath = "_root.SHP";
    static constexpr int kUpdatePriority = 75;
    static constexpr unsigned int kLevel2Items = 99999;

    // What the screen asks of the game; tests put their own in.
    class Services
    {
    public:
        virtual ~Services();
        virtual std::u16string GetUIString(const char* key);
        virtual void ShowYesNoWindow(const std::u16string& text, const CBFunctor1<int>& answer);
        // The waiting tree's answer.
        virtual void SetReturnCode(int code);
    };
    static void SetServices(Services* services);

    ShoppingTarget(unsigned int kind, short objectId);
    ~ShoppingTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}
    // The framework closes on a level-0 back itself; the shopping screen
    // asks first or checks the container out.
    void OnButtonSelect(const char* name) override;
    void OnButtonSelectLevel0(const char* name) override;

    void FirstUpdate();
    void DialogYesNoCallback(int answer);
    void ExitShoppingScreen(int code);

    ShoppingLayout& GetShoppingLayout() { return mLayout; }
    ShoppingGrid& GetGrid() { return mLayout.GetGrid(); }

private:
    UIStringGenerator mIconKeys;
    ShoppingLayout mLayout;
};

// The arbiter's maker for the shopping slot.
void InstallShoppingScreen();

} // namespace UI
