/*
 * Keeps the one list of top machines behind static functions and passes each frame's update and
 * draws on to them in list order. Startup creates the list's holder and has to come before
 * AddMachine, which otherwise hands the machine back unlisted and unstarted. The machines are
 * borrowed pointers, so a machine must stay alive for as long as it is listed.
 */
#include "game/flow/StateMachineManager.h"

#include "game/flow/StateMachine.h"

#include <algorithm>

StateMachineManager* StateMachineManager::s_pStateMachineManager = nullptr;

void StateMachineManager::Startup()
{
    // A repeated call keeps the existing manager and its machines.
    if (!s_pStateMachineManager)
        s_pStateMachineManager = new StateMachineManager;
}

void StateMachineManager::Shutdown()
{
    RemoveAllMachines();
    delete s_pStateMachineManager;
    s_pStateMachineManager = nullptr;
}

StateMachine* StateMachineManager::AddMachine(StateMachine* machine)
{
    if (!machine || !s_pStateMachineManager || FindMachine(machine))
        return machine;
    s_pStateMachineManager->mMachines.push_back(machine);
    // The machine is listed and knows its manager before its Startup runs, so Startup can already
    // look it up.
    machine->SetManager(s_pStateMachineManager);
    machine->Startup();
    return machine;
}

void StateMachineManager::RemoveAllMachines()
{
    if (s_pStateMachineManager)
        s_pStateMachineManager->mMachines.clear();
}

StateMachine* StateMachineManager::FindMachineById(int machineId)
{
    if (!s_pStateMachineManager)
        return nullptr;
    for (StateMachine* machine : s_pStateMachineManager->mMachines)
        if (machine->GetMachineId() == machineId)
            return machine;
    return nullptr;
}

StateMachine* StateMachineManager::FindMachine(const StateMachine* machine)
{
    if (!s_pStateMachineManager)
        return nullptr;
    const auto& machines = s_pStateMachineManager->mMachines;
    auto at = std::find(machines.begin(), machines.end(), machine);
    return at == machines.end() ? nullptr : *at;
}

int StateMachineManager::GetMachineCount()
{
    return s_pStateMachineManager ? static_cast<int>(s_pStateMachineManager->mMachines.size()) : 0;
}

StateMachine* StateMachineManager::GetMachine(int index)
{
    // The count is 0 without a manager, so this check also guards the access below.
    if (index < 0 || index >= GetMachineCount())
        return nullptr;
    return s_pStateMachineManager->mMachines[static_cast<std::size_t>(index)];
}

void StateMachineManager::UpdateMachines(float dt)
{
    if (!s_pStateMachineManager)
        return;
    // Walks the live list: a machine's Update must not add or remove machines, since that would
    // invalidate the loop's iterators. The same holds for both draws.
    for (StateMachine* machine : s_pStateMachineManager->mMachines)
        machine->Update(dt);
}

void StateMachineManager::DrawMachines(ERC* rc)
{
    if (!s_pStateMachineManager)
        return;
    for (StateMachine* machine : s_pStateMachineManager->mMachines)
        machine->Draw(rc);
}

void StateMachineManager::DrawTopmostMachines(ERC* rc)
{
    if (!s_pStateMachineManager)
        return;
    for (StateMachine* machine : s_pStateMachineManager->mMachines)
        machine->DrawTopmost(rc);
}
