#include "game/flow/BG.h"

#include "engine/resource/EResourceLoader.h"
#include "foundation/thread/ESleep.h"
#include "game/flow/BackgroundCommands.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"

std::atomic<bool> BG::s_bBGComplete{false};
BG _bg;

namespace
{
constexpr unsigned int kPollSleepMs = 16;

// Clears the flag before the step is sent, so that a poll never reports
// an earlier step's end.
void Call(void (*exec)())
{
    _bg.Start();
    _pBackground->ExecuteRoutine(exec);
}
} // namespace

bool Background::ExecuteRoutine(void (*routine)())
{
    return SendCommand(new ExecuteRoutineBackgroundCmd(routine));
}

bool BG::IsComplete() const
{
    ESleep sleep;
    sleep.Sleep(kPollSleepMs);
    return s_bBGComplete.load(std::memory_order_acquire);
}

bool BGCall_IsComplete()
{
    return _bg.IsComplete();
}

void BGCall_CurHouseInit()
{
    Call(&BGExec_CurHouseInit);
}

void BGExec_CurHouseInit()
{
    if (EHouse* house = GetCurHouse())
        house->Init();
    _bg.End();
}

void BGCall_FlushResQueue()
{
    Call(&BGExec_FlushResQueue);
}

void BGExec_FlushResQueue()
{
    if (_pResLoader)
        _pResLoader->FlushCommandQueue();
    _bg.End();
}

void BGCall_LoadHouse()
{
    Call(&BGExec_LoadHouse);
}

void BGExec_LoadHouse()
{
    Neighborhood* town = GetNeighborhood();
    EHouse* house = GetCurHouse();
    if (town && house)
        town->LoadHouse(GetNghResFile(), house->GetHouseIndex(), GetObjectShellServices().GetTransitionType());
    _bg.End();
}

void BGCall_SetCurHouse()
{
    Call(&BGExec_SetCurHouse);
}

void BGExec_SetCurHouse()
{
    ObjectShellServices& shell = GetObjectShellServices();
    const int type = shell.GetTransitionType();
    if (type < 1 || type > 6)
        shell.SetTransitionType(Globs::kTransitionLot);
    _bg.End();
}
