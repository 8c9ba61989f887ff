// The top machines of the game, each known by its four-character id, updated
// and drawn once a frame in the order they were added. The manager does not
// own them: removing them neither shuts them down nor deletes them. Every
// operation does nothing (or answers null) while no manager exists.
#pragma once

#include <vector>

class ERC;
class StateMachine;

class StateMachineManager
{
public:
    static void Startup();
    // Forgets the machines and deletes the manager.
    static void Shutdown();
    // Null before Startup and after Shutdown.
    static StateMachineManager* GetManager() { return s_pStateMachineManager; }

    // Appends a machine not yet listed and starts it (its Startup). Answers
    // the machine in every case.
    static StateMachine* AddMachine(StateMachine* machine);
    static void RemoveAllMachines();
    static StateMachine* FindMachineById(int machineId);
    static StateMachine* FindMachine(const StateMachine* machine);
    // The machines in their order; 0 and null without a manager.
    static int GetMachineCount();
    static StateMachine* GetMachine(int index);

    static void UpdateMachines(float dt);
    static void DrawMachines(ERC* rc);
    static void DrawTopmostMachines(ERC* rc);

private:
    StateMachineManager() = default;

    std::vector<StateMachine*> mMachines;

    static StateMachineManager* s_pStateMachineManager;
};
