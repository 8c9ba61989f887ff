// The Tav menu's lifetime-happiness page: how to earn the points, what the
// tav and its household have fulfilled, the days played and the points.
#pragma once

#include "ui/core/menus/LevelMenus.h"

#include <string>

class Neighbor;

namespace UI
{

class SMLifetimeHappinessTarget : public Level2Base
{
public:
    static constexpr const char* kPath = "_root.SM1";

    SMLifetimeHappinessTarget();
    ~SMLifetimeHappinessTarget() override;

    char* GetVariable(const char*) override;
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

    // The answer to a text name of the panel; empty for an unknown one.
    std::u16string GetText(const char* name) const;
    // The household members who fulfilled their lifetime wish; 0 without a
    // household.
    int GetFamilyLifetimewishCompleted() const;

private:
    void InstallNames(bool on);
    std::u16string GetStats() const;

    Neighbor* mpRecord = nullptr;
};

} // namespace UI
