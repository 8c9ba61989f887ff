/*
 * Turns probes of remote 0 into moves between message states, whose Startup and Shutdown put
 * windows up and take them down. Update runs the current state first, then advances the timers,
 * then picks the next state. Messages lead back to Delay, which waits for the screen to clear
 * before Ready lets the battery and attachment be judged again. The hooks, the window pointer and
 * the two timeouts are static, so the states reach them without a pointer to the machine.
 */
#include "game/flow/TRCStateMachine.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "game/flow/StateMachineManager.h"
#include "game/globals/EGlobal.h"
#include "game/standins/TRCStandIns.h"
#include "platform/wpad/WPAD.h"

#include <utility>

int TRCStateMachine::s_batteryTimeout = 15;
int TRCStateMachine::s_delayTimeout = 0;

namespace
{

using TRC = TRCStateMachine;

TRC::Hooks sTRCHooks;
TRCWindows* sTRCWindows = nullptr;

GameStandIns::RecordingTRCWindows& StandInWindows()
{
    static GameStandIns::RecordingTRCWindows windows;
    return windows;
}

// An unset hook answers false, so without hooks no load, dialog or save holds the monitor up.
bool TRCHook(const std::function<bool()>& hook)
{
    return hook && hook();
}

void RemoveTRCIfShowing()
{
    if (TRC::IsTRCShowing())
        TRC::GetWindows().RemoveDialog();
}

class TRCReadyState : public StateMachineState
{
public:
    TRCReadyState() : StateMachineState(TRC::kStateReady, -1) {}
};

class TRCDelayState : public StateMachineState
{
public:
    TRCDelayState() : StateMachineState(TRC::kStateDelay, -1) {}
};

// Has no Update of its own: CheckController sends the machine on to Delay when the remote answers
// again.
class TRCCoreDisconnectState : public StateMachineState
{
public:
    TRCCoreDisconnectState() : StateMachineState(TRC::kStateCoreDisconnect, -1) {}
    void Startup() override
    {
        RemoveTRCIfShowing();
        TRC::GetWindows().ShowCoreDialog(0);
    }
    void Shutdown() override { RemoveTRCIfShowing(); }
};

class TRCNunchukDisconnectState : public StateMachineState
{
public:
    TRCNunchukDisconnectState() : StateMachineState(TRC::kStateNunchukDisconnect, -1) {}
    void Startup() override
    {
        if (EVibrate* vibrate = _globals.GetVibrate())
            vibrate->StopAllVibration();
        TRC::GetWindows().ShowExtensionDialog(kPadDataExtension, 0);
    }
    void Shutdown() override { RemoveTRCIfShowing(); }
};

// The player's buttons are swallowed while the attachment message goes, so
// that a press meant for the message does not reach the game.
class TRCNunchukReconnectState : public StateMachineState
{
public:
    // The controller is looked up once, when the machine's Startup creates the state. Without a
    // controller manager by then, the state still runs but filters nothing.
    TRCNunchukReconnectState()
        : StateMachineState(TRC::kStateNunchukReconnect, -1),
          mpController(_pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr)
    {
    }
    void Startup() override
    {
        RemoveTRCIfShowing();
        if (mpController)
            mFilter = mpController->AddFilter(0xFFFFFFFFu, "TRCNunchukReconnectState", 100);
    }
    void Update(float) override
    {
        // A window counts as showing while it unloads, so the filter stays on until the message
        // has really gone.
        if (!TRC::IsTRCShowing())
            OwnerSetNextState(TRC::kStateDelay, 0.0f);
    }
    void Shutdown() override
    {
        RemoveTRCIfShowing();
        if (mpController && mFilter)
            mpController->RemoveFilter(mFilter);
        // Zero stands for no filter held, so a second Shutdown would not remove the same one
        // twice.
        mFilter = 0;
    }

private:
    EController* mpController;
    std::uint32_t mFilter = 0;
};

// Waits for the window to come up, then for the player to dismiss it.
class TRCBatteryLowState : public StateMachineState
{
public:
    TRCBatteryLowState() : StateMachineState(TRC::kStateBatteryLow, -1) {}
    void Startup() override
    {
        mStage = 0;
        TRC::GetWindows().ShowBatteryLowDialog(0);
    }
    void Update(float) override
    {
        // The window may not be up yet in the frame after it was asked for. Stage 0 waits to see
        // it and stage 1 waits for it to go; testing for its absence alone could end the state
        // before the message appeared.
        if (mStage == 0 && TRC::IsTRCShowing())
            mStage = 1;
        else if (mStage == 1 && !TRC::IsTRCShowing())
            OwnerSetNextState(TRC::kStateDelay, 0.0f);
    }
    void Shutdown() override { RemoveTRCIfShowing(); }
};

class TRCUnsupportedExtensionState : public StateMachineState
{
public:
    TRCUnsupportedExtensionState() : StateMachineState(TRC::kStateUnsupportedExtension, -1) {}
    void Startup() override
    {
        RemoveTRCIfShowing();
        TRC::GetWindows().ShowUnknownDialog(0);
    }
    void Shutdown() override { RemoveTRCIfShowing(); }
};

// 8 and 9: a menu's saving notice until the engine's save is done.
class TRCSavingState : public StateMachineState
{
public:
    TRCSavingState(int id, bool pauseMenu) : StateMachineState(id, -1), mPauseMenu(pauseMenu) {}
    void Startup() override
    {
        RemoveTRCIfShowing();
        if (mPauseMenu)
            TRC::GetWindows().SpawnPauseMenuSavingDialog();
        else
            TRC::GetWindows().SpawnMainMenuSavingDialog();
    }
    // With no hook set the state ends on its first Update. A window that still shows then is left
    // to Delay, which removes it after 2 s.
    void Update(float) override
    {
        if (!TRCHook(sTRCHooks.tryingToSave))
            OwnerSetNextState(TRC::kStateDelay, 0.0f);
    }

private:
    bool mPauseMenu;
};

} // namespace

void TRCStateMachine::SetHooks(Hooks hooks)
{
    sTRCHooks = std::move(hooks);
}

TRCStateMachine::Hooks& TRCStateMachine::GetHooks()
{
    return sTRCHooks;
}

// The pointer is kept but not owned: the windows must outlive their use here, or null must be set
// before they go.
void TRCStateMachine::SetWindows(TRCWindows* windows)
{
    sTRCWindows = windows;
}

TRCWindows& TRCStateMachine::GetWindows()
{
    return sTRCWindows ? *sTRCWindows : StandInWindows();
}

bool TRCStateMachine::IsTRCShowing()
{
    return GetWindows().IsShowing();
}

TRCStateMachine::TRCStateMachine(int id, int machineId) : StateMachine(id, machineId) {}

TRCStateMachine::~TRCStateMachine() = default;

TRCStateMachine* TRCStateMachine::Find()
{
    return static_cast<TRCStateMachine*>(StateMachineManager::FindMachineById(kMachineId));
}

void TRCStateMachine::Startup()
{
    StateMachine::Startup();
    // With `connected` cleared, the first good probe counts as a new connection and starts both
    // timers from 0.
    for (ControllerRecord& record : mRecords)
        record = ControllerRecord{};
    EnableNotification(kPadDataConnection, 0);
    EnableNotification(kPadDataExtension, 0);
    AddState(new TRCReadyState);
    AddState(new TRCDelayState);
    AddState(new TRCCoreDisconnectState);
    AddState(new TRCNunchukDisconnectState);
    AddState(new TRCNunchukReconnectState);
    AddState(new TRCBatteryLowState);
    AddState(new TRCUnsupportedExtensionState);
    AddState(new TRCSavingState(kStateSavingGame, true));
    AddState(new TRCSavingState(kStateReserveMemory, false));
    SetNextState(kStateReady, 0.0f);
}

void TRCStateMachine::Shutdown()
{
    // The base shuts the current state down, so it has to run while that state still exists.
    StateMachine::Shutdown();
    DeleteAllStates();
}

void TRCStateMachine::Reset()
{
    StateMachine::Reset();
    s_batteryTimeout = 15;
    mBatteryTimer = 0.0f;
    mAttachmentTimer = 0.0f;
    SetNextState(kStateDelay, 0.0f);
}

// A delay applies even when the machine is being disabled, while 0 leaves the current state and
// any pending delay alone. With 5, Ready returns once more than 5 s have passed in Delay and no
// window shows.
void TRCStateMachine::Monitor(bool enable, unsigned int delay)
{
    StateMachine* machine = StateMachineManager::FindMachineById(kMachineId);
    if (!machine)
        return;
    if (enable)
        machine->Enable();
    else
        machine->Disable();
    if (delay != 0)
    {
        s_delayTimeout = static_cast<int>(delay);
        machine->SetNextState(kStateDelay, 0.0f);
    }
}

// Each kind is one bit of the mask: connection (2) gives 4 and extension (3) gives 8, so watching
// both gives 12. Channels outside 0 to 3 are ignored.
void TRCStateMachine::EnableNotification(_PADDataType kind, long channel)
{
    if (channel >= 0 && channel < kWatchedChannels)
        mRecords[channel].notificationMask |= 1u << kind;
}

void TRCStateMachine::DisableNotification(_PADDataType kind, long channel)
{
    if (channel >= 0 && channel < kWatchedChannels)
        mRecords[channel].notificationMask &= ~(1u << kind);
}

bool TRCStateMachine::GetNotificationEnabled(_PADDataType kind, long channel) const
{
    return channel >= 0 && channel < kWatchedChannels && (mRecords[channel].notificationMask & (1u << kind)) != 0;
}

void TRCStateMachine::Update(float dt)
{
    // A load coming up takes the screen: a message in the way goes at once,
    // and the monitor waits in Ready for the load to end.
    if (TRCHook(sTRCHooks.loadFadingIn))
    {
        // This comes ahead of the IsEnabled test, so a load also clears a message of a disabled
        // machine.
        if (IsTRCShowing())
            SetNextState(kStateReady, 0.0f);
        return;
    }
    if (!IsEnabled())
        return;
    StateMachine::Update(dt);
    mBatteryTimer += dt;
    mAttachmentTimer += dt;
    // The current state and the timers have already advanced; what waits for the dialog is the
    // choice of a new state below.
    if (TRCHook(sTRCHooks.dialogInTransition))
        return;

    const int state = GetCurStateId();
    if (state == kStateDelay)
    {
        // A requested delay serves once: after it is cleared to 0, later visits to Delay end as
        // soon as the screen is clear.
        if (GetTimeInState() > static_cast<float>(s_delayTimeout) && !IsTRCShowing())
        {
            s_delayTimeout = 0;
            SetNextState(kStateReady, 0.0f);
        }
        else if (GetTimeInState() > 2.0f && IsTRCShowing())
            GetWindows().RemoveDialog();
        return;
    }
    // Going on to the checks here could put a second message over the window already up.
    if (state == kStateReady && IsTRCShowing())
    {
        SetNextState(kStateDelay, 0.0f);
        return;
    }
    // A remote lost during a save is therefore reported only once the machine is back in Ready.
    if (state == kStateSavingGame || state == kStateReserveMemory)
        return;
    CheckController(0);
}

// The state is read once, so the tests below judge the state found on entry even after one of them
// has asked for another. A probe that answers neither success nor "no controller" leaves the
// record and the state as they are until the next call.
void TRCStateMachine::CheckController(long channel)
{
    ControllerRecord& record = mRecords[channel];
    const int state = GetCurStateId();
    // Preset so that the previous call's type cannot pass for this one's.
    mProbeResult = WPAD_DEV_NOT_FOUND;
    const std::int32_t probe = WPADProbe(static_cast<std::int32_t>(channel), &mProbeResult);
    const bool watchConnection = GetNotificationEnabled(kPadDataConnection, channel);

    if (probe == WPAD_ERR_NONE)
    {
        if (const EWPADInfo* info = _wiiCtrlMan.GetWPADInfo(static_cast<unsigned>(channel)))
            record.padInfo = *info;
        const bool wasConnected = record.connected;
        record.connected = true;
        if (watchConnection && !wasConnected)
        {
            SetNextState(kStateDelay, 0.0f);
            mBatteryTimer = 0.0f;
            mAttachmentTimer = 0.0f;
        }

        // The first warning comes after more than 15 s with a level below 2, the next after more
        // than 300 s. A level of 2 or more brings the 15 s back.
        if (state == kStateReady && watchConnection && mBatteryTimer > static_cast<float>(s_batteryTimeout) &&
            record.padInfo.battery < 2)
        {
            SetNextState(kStateBatteryLow, 0.0f);
            mBatteryTimer = 0.0f;
            s_batteryTimeout = 300;
        }
        else if (record.padInfo.battery >= 2)
            s_batteryTimeout = 15;

        const std::uint32_t type = mProbeResult;
        const bool otherType = type >= WPAD_DEV_CLASSIC;
        const bool testAttachment =
            (state == kStateReady && GetNotificationEnabled(kPadDataExtension, channel) && mAttachmentTimer > 3.0f) ||
            (state == kStateUnsupportedExtension && !otherType && GetTimeInState() >= 0.25f);
        // From Ready, a classic controller first leads to NunchukDisconnect, as it is no Nunchuk,
        // and a later check moves on to UnsupportedExtension. Pulling it out there leads back to
        // NunchukDisconnect after 0.25 s. A Nunchuk plugged in during either message leads to
        // NunchukReconnect.
        if (testAttachment && type != WPAD_DEV_NUNCHUK)
            SetNextState(kStateNunchukDisconnect, 0.0f);
        else if (otherType && state == kStateNunchukDisconnect)
            SetNextState(kStateUnsupportedExtension, 0.0f);
        else if (type == WPAD_DEV_NUNCHUK && (state == kStateNunchukDisconnect || state == kStateUnsupportedExtension))
            SetNextState(kStateNunchukReconnect, 0.0f);
        record.attachmentType = type;
        record.attachmentPresent = type != 0;
    }
    else if (probe == WPAD_ERR_NO_CONTROLLER)
    {
        // The state test keeps the message from being started again on each check while the remote
        // is away. Clearing `connected` makes its return count as a new connection, which is the
        // way out of this state.
        if (watchConnection && state != kStateCoreDisconnect)
        {
            record.connected = false;
            SetNextState(kStateCoreDisconnect, 0.0f);
        }
    }
}
