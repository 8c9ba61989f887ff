// A simulator wired to recording game and house services, for the simulator
// tests.
#pragma once

#include "tests/simulation/base/tree/TreeFixture.h"

#include "engine/console/input/EController.h"
#include "engine/core/EEngine.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/cSimulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace simtest
{

using namespace treetest;

// Stands in for the game: the simulator reads its answers from the public fields, which a test
// sets, and its notifications are appended to vectors in the order they arrive.
class TestGame : public SimGameServices
{
public:
    SimObject* GetSelectedPerson() override { return selected; }
    void GetLoadedObjects(std::vector<SimObject*>& out) override { out = loaded; }
    int GetPlayerCheatsValue() override { return cheats; }
    bool IsBuildBuyMode() override { return buildMode; }
    EController* GetPlayersController() override { return controller; }
    int GetCurrentLanguage() override { return 5; }
    void NotifySimulatorSpeedChanged(unsigned int state) override { speedStates.push_back(state); }
    void ShowLifetimeHappinessWindow(int mode, void (*callback)()) override
    {
        windows.push_back(mode);
        // Kept so that a test can close the window itself by calling it.
        endCallback = callback;
    }
    void SetFlowRequest(int state) override { flowRequests.push_back(state); }

    SimObject* selected = nullptr;
    std::vector<SimObject*> loaded;
    int cheats = 0;
    bool buildMode = false;
    EController* controller = nullptr;
    std::vector<unsigned int> speedStates;
    std::vector<int> windows;
    void (*endCallback)() = nullptr;
    std::vector<int> flowRequests;
};

class TestHouse : public SimHouseServices
{
public:
    void ComputeAndStoreLotData() override { ++lotDataComputed; }
    int lotDataComputed = 0;
};

class Simulator : public testing::Test
{
protected:
    // Init runs in the body because mServices and mModule are declared after sim and so are
    // constructed after it. In the initializer list it would run before the services are in place.
    // The run log is global and is emptied for each test.
    Simulator() : mServices({&house, nullptr, nullptr, nullptr, &game}), mModule(&module)
    {
        gRunLog.clear();
        sim.Init();
    }
    // The frame time is global too, and tests overwrite it.
    ~Simulator() override { _dt = 1.0f / 60.0f; }

    // One rendered frame of the given real time.
    void Frame(float seconds)
    {
        _dt = seconds;
        sim.Simulate();
        // Simulate may change _dt for the rest of the frame, so the frame ends by putting the real
        // value back.
        sim.RestoreTrueDt();
    }
    // Init leaves one pause request standing, and this releases it. Without this call frames leave
    // the clock alone.
    void Run() { sim.ReleasePause(); }

    TestGame game;
    TestHouse house;
    TestModule module;
    cSimulator sim;

private:
    // Declared last, so these go first on destruction, while the services they refer to still
    // exist.
    ScopedSimServices mServices;
    ScopedObjectModule mModule;
};

} // namespace simtest
