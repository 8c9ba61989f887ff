// A game layer with the careers: the test's careers database as the
// game's career data, the careers' record services, the house's simulator
// with a clock the test sets, and person records that carry career managers.
#pragma once

#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "tests/simulation/life/careers/CareerTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lifetest
{

// Fixture base that takes the careers from the derived class and connects them to the game's
// global services for the length of one test. The members it registers are reached through global
// pointers, so the destructor has to take each of them out again.
class CareerGame : public ::testing::Test
{
protected:
    // Supplies only the career data manager; a request for another manager gets null.
    class Hooks : public GameHooks
    {
    public:
        // Keeps a reference to the fixture, not to the table, because the hooks member is built
        // before the constructor body creates the table.
        explicit Hooks(CareerGame& game) : mGame(game) {}
        void* CreateManager(GameManager which) override
        {
            return which == GameManager::kCareerData ? &mGame.table->Data() : nullptr;
        }

    private:
        CareerGame& mGame;
    };

    // The player has one record selected.
    class Households : public HouseholdServices
    {
    public:
        Neighbor* GetSelectedRecord() override { return selected; }
        int GetSelectedFamilyNumber() override { return active; }
        Neighbor* FindNeighborByGUID(int guid) override
        {
            // Without a neighborhood the lookup finds nobody instead of failing.
            Neighborhood* town = GetNeighborhood();
            return town ? town->FindNeighborByGUID(guid) : nullptr;
        }
        Neighbor* selected = nullptr;
        // The number of the household the player plays.
        int active = -1;
    };

    // The table comes first because the hooks dereference it when asked for career data. The
    // services are registered before the singletons are created, and the clock is set last because
    // it writes to the simulator.
    explicit CareerGame(const std::vector<CareerSpec>& careers)
    {
        table = std::make_unique<CareerTable>(careers);
        SetNeighborServices(&neighbors);
        SetHouseholdServices(&households);
        SetGameHooks(GameSubsystem::kLife, &hooks);
        Simulation::Careers::SetCareerScreens(&screens);
        Globs::InitGameSingletons();
        SetClock(6, 0);
    }
    // Records go first, while the singletons and services they may use still exist. The dialog
    // values are static and would otherwise carry over into the next test.
    ~CareerGame() override
    {
        records.clear();
        Globs::ResetGameSingletons();
        Simulation::Careers::SetCareerScreens(nullptr);
        SetGameHooks(GameSubsystem::kLife, nullptr);
        SetHouseholdServices(nullptr);
        SetNeighborServices(nullptr);
        cXObject::overrideDialogReturnCode = cXObject::kNoDialogAnswer;
        cXObject::sbModalDialogDisplayed = false;
    }

    // Day 1 of month 1 is the week's day 6; every later day adds one.
    void SetClock(int hour, int minute, int day = 1)
    {
        // With the default month, day 2 is weekday 0, a Monday.
        cSimulator& simulator = *GetSimulator();
        simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
        simulator.SetGlobal(cSimulator::kGlobalMinute, static_cast<short>(minute));
        simulator.SetGlobal(cSimulator::kGlobalDay, static_cast<short>(day));
        simulator.SetGlobal(cSimulator::kGlobalMonth, 1);
    }

    // Ids count up from 1. The records are held by pointer, so a returned reference stays valid
    // when later calls make the vector grow.
    Neighbor& NewRecord()
    {
        records.push_back(std::make_unique<Neighbor>(static_cast<short>(records.size() + 1), nullptr));
        records.back()->InitializeManagers();
        return *records.back();
    }
    static Simulation::Careers::PersonCareerManager& Careers(Neighbor& record)
    {
        Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(&record);
        EXPECT_NE(careers, nullptr);
        return *careers;
    }

    // Declared first and so destroyed last, after the records and hooks that lead to it.
    std::unique_ptr<CareerTable> table;
    Simulation::Careers::CareerNeighborServices neighbors;
    Households households;
    Hooks hooks{*this};
    Simulation::Careers::CareerScreens screens;
    std::vector<std::unique_ptr<Neighbor>> records;
};

} // namespace lifetest
