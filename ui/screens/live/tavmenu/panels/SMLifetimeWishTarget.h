// The Tav menu's lifetime wish panel: the selected tav's chosen lifetime
// wish with its picture, name, description, progress and reward points.
#pragma once

#include "ui/core/menus/LevelMenus.h"

#include <string>

class Neighbor;

namespace Simulation
{
class WishesManager;
}

namespace UI
{

class SMLifetimeWishTarget : public Level2Base
{
public:
    static constexpr const char* kPath = "_root.SM1";
    static constexpr const char* kIconName = "tav_menu_lw";

    SMLifetimeWishTarget();
    ~SMLifetimeWishTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnHighlight(const char*) override {}
    void OnButtonSelect(const char*) override {}
    void OnButtonBack(const char*) override {}
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override;
    virtual void InstallCommands();
    virtual void UnInstallCommands();
    virtual void InitGridData();

    bool HasLifetimeWish() const;
    // The answer to a text name of the panel; empty for an unknown one.
    std::u16string GetText(const char* name) const;

private:
    void InstallNames(bool on);
    void ShowLifeTimeWishIcon();
    const Simulation::WishesManager* Wishes() const;

    Neighbor* mpRecord = nullptr;
};

} // namespace UI
