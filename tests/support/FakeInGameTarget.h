// An in-game screen arbiter for the screens' tests: it refuses the ids it is
// told to, answers every action alike and notes what it was asked.
#pragma once

#include "ui/core/screens/InGameTarget.h"

#include <memory>
#include <set>
#include <vector>

struct FakeInGameTarget : InGameTarget
{
    bool CanCreateTarget(int id) override
    {
        created.push_back(id);
        return !refused.count(id);
    }
    bool CanDoAction(int action) override
    {
        asked.push_back(action);
        return allowActions;
    }
    void CreatePauseMenuTarget(UI::ePauseMenuFlags, CBFunctor0) override {}
    void CreateTarget(int) override {}
    void SetTarget(int, std::shared_ptr<UIObjectBase>) override {}
    void KillAll() override {}
    std::shared_ptr<UI::PieMenuView> GetPieMenu() override { return nullptr; }
    std::shared_ptr<UI::LiveModeView> GetLiveMode() override { return nullptr; }
    std::shared_ptr<UI::TNSTarget> GetTNS() override { return nullptr; }
    std::shared_ptr<UIObjectBase> GetPauseMenu() override { return nullptr; }
    void RefreshTargets() override {}
    void ExitNDelete() override {}

    std::set<int> refused;
    bool allowActions = true;
    // The ids and actions asked about, in order.
    std::vector<int> created;
    std::vector<int> asked;
};
