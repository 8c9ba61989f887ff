#include "game/flow/BG.h"

#include "audio/manager/cBoxX.h"
#include "engine/resource/EResourceLoader.h"
#include "foundation/text/Printf.h"
#include "foundation/thread/ESleep.h"
#include "game/flow/BackgroundCommands.h"
#include "game/flow/MakTargets.h"
#include "game/globals/EGlobal.h"
#include "platform/os/OS.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"

#include <iterator>

std::atomic<bool> BG::s_bBGComplete{false};
BG _bg;

namespace
{
constexpr unsigned int kPollSleepMs = 16;
constexpr int kVirtualWaitMs = 60000;
constexpr int kLiveSoundMode = 1;
// "MAK_mode" 5 edits a household; 0 to 4 a person, of the kind the
// screen's argument names.
constexpr int kMakFamilyMode = 5;
constexpr unsigned int kMakTavKinds[] = {0, 2, 1, 3, 4};

BGGameData gNoGameData;
BGGameData* gGameData = nullptr;

// Clears the flag before the step is sent, so that a poll never reports
// an earlier step's end. Without a background thread the step runs at once.
void Call(void (*exec)())
{
    _bg.Start();
    if (_pBackground)
        _pBackground->ExecuteRoutine(exec);
    else
        exec();
}
} // namespace

BGGameData::~BGGameData() = default;

void SetBGGameData(BGGameData* data)
{
    gGameData = data;
}

BGGameData& GetBGGameData()
{
    return gGameData ? *gGameData : gNoGameData;
}

bool Background::ExecuteRoutine(void (*routine)())
{
    return SendCommand(new ExecuteRoutineBackgroundCmd(routine));
}

bool BG::IsComplete() const
{
    ESleep sleep;
    sleep.Sleep(kPollSleepMs);
    // A scripted run's frames keep their own clock, not the host's: there a
    // poll waits for the step to end (for as long as a step may take), so
    // that it ends in the same frame however busy the host is.
    if (OSHostIsVirtualTime())
        for (int waited = 0; waited < kVirtualWaitMs && !s_bBGComplete.load(std::memory_order_acquire); ++waited)
            OSSleepTicks(OSMillisecondsToTicks(1));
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
    const int type = _globals.GetTransitionType();
    if (type < 1 || type > 6)
        _globals.SetTransitionType(Globs::kTransitionLot);
    _globals.SetCurHouse(_globals.GetHouseToEnter());
    _bg.End();
}

void BGCall_LoadDefaultNeighborhood()
{
    Call(&BGExec_LoadDefaultNeighborhood);
}

void BGExec_LoadDefaultNeighborhood()
{
    GetBGGameData().LoadDefaultNeighborhood();
    _bg.End();
}

namespace
{
CreateAFamilyTargetMaker sFamilyTargetMaker = nullptr;
CreateATavTargetMaker sTavTargetMaker = nullptr;
} // namespace

void SetCreateAFamilyTargetMaker(CreateAFamilyTargetMaker maker)
{
    sFamilyTargetMaker = maker;
}

bool HasCreateAFamilyTargetMaker()
{
    return sFamilyTargetMaker != nullptr;
}

void SetCreateATavTargetMaker(CreateATavTargetMaker maker)
{
    sTavTargetMaker = maker;
}

void BGCall_MAKTargetInit(bool)
{
    Call(&BGExec_MAKTargetInit);
}

void BGExec_MAKTargetInit()
{
    BGGameData& data = GetBGGameData();
    const int mode = data.GetMAKMode();
    data.PrepCreateAFamilyData(_globals.GetPreGameMode());
    if (mode == kMakFamilyMode)
        data.SetCreateAFamilyTarget(sFamilyTargetMaker ? sFamilyTargetMaker()
                                                       : std::make_unique<UI::CreateAFamilyTargetBase>());
    else if (mode >= 0 && mode < static_cast<int>(std::size(kMakTavKinds)))
        data.SetCreateATavTarget(sTavTargetMaker ? sTavTargetMaker(kMakTavKinds[mode])
                                                 : std::make_unique<UI::CreateATavTargetBase>(kMakTavKinds[mode]));
    _bg.End();
}

void BGCall_InitSystemLoad()
{
    Call(&BGExec_InitSystemLoad);
}

void BGExec_InitSystemLoad()
{
    _globals.InitSystemLoad();
    _bg.End();
}

void BGCall_SetDefaults()
{
    Call(&BGExec_SetDefaults);
}

void BGExec_SetDefaults()
{
    _globals.SetDefaults();
    _bg.End();
}

void BGCall_SetGameModeAndResumeSounds()
{
    cSoundPlayer* player = GetSoundPlayer();
    if (!player)
    {
        Printf("BG: no sound player, so live mode's sounds are not resumed\n");
        return;
    }
    // The lot's load faded the effects out; a fade that has not reached
    // silence by now would end in the lot's first seconds and stop its
    // sounds, the ambient score with them, for good.
    if (g_pBoxX)
        g_pBoxX->GetModeManager().FinishSFXFade();
    player->SetGameMode(kLiveSoundMode);
    player->ResumeSounds();
}
