// The life rules' calls of the live-mode display in a game: still noted as
// every headless run notes them, then passed on to the display through the
// hooks the in-game screens install (none: nothing more to tell).
#pragma once

#include "simulation/life/townlife/TownLifeInstall.h"

namespace GameStandIns
{

class GameLifeServices : public Simulation::TownLifeServices
{
public:
    struct DisplayHooks
    {
        void (*lifetimeWishChanged)();
        void (*lifetimeHappinessChanged)();
    };
    static void SetDisplayHooks(const DisplayHooks* hooks) { sHooks = hooks; }

    void NotifyLTWishChanged() override
    {
        TownLifeServices::NotifyLTWishChanged();
        if (sHooks && sHooks->lifetimeWishChanged)
            sHooks->lifetimeWishChanged();
    }
    void NotifyLTHappinessScoreChanged() override
    {
        TownLifeServices::NotifyLTHappinessScoreChanged();
        if (sHooks && sHooks->lifetimeHappinessChanged)
            sHooks->lifetimeHappinessChanged();
    }

private:
    static inline const DisplayHooks* sHooks = nullptr;
};

} // namespace GameStandIns
