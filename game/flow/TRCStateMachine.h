// The top machine 'TRCS' that watches the first remote and puts up the
// messages a console game owes its player: the remote lost, the stick
// attachment pulled or replaced by one the game cannot use, the battery low,
// and the saving notice while the game writes to storage. It only decides
// when a message is due and when it may go; the windows are the UI's.
//
// The application adds it last of the four top machines and disables it at
// once; the flow and the screens switch it on and off with Monitor.
#pragma once

#include "engine/console/input/EWiiController.h"
#include "game/flow/StateMachine.h"

#include <cstdint>
#include <functional>

// The kinds of requirement a channel can be watched for.
enum _PADDataType : int
{
    kPadDataConnection = 2, // the remote's connection and battery
    kPadDataExtension = 3,  // the stick attachment
};

// What the monitor asks of the requirement-message screen and of the menus
// that show the saving notice. A requirement window is a message window of
// type 0; it counts as showing while it unloads too.
class TRCWindows
{
public:
    virtual ~TRCWindows() = default;
    virtual bool IsShowing() = 0;
    virtual void RemoveDialog() = 0;
    virtual void ShowCoreDialog(long channel) = 0;
    virtual void ShowExtensionDialog(_PADDataType kind, long channel) = 0;
    virtual void ShowUnknownDialog(long channel) = 0;
    virtual void ShowBatteryLowDialog(long channel) = 0;
    // The in-game pause menu's and the main menu's saving notices.
    virtual void SpawnPauseMenuSavingDialog() = 0;
    virtual void SpawnMainMenuSavingDialog() = 0;
};

class TRCStateMachine : public StateMachine
{
public:
    static constexpr int kMachineId = 0x54524353; // 'TRCS'
    static constexpr int kWatchedChannels = 4;

    enum StateId : int
    {
        kStateReady = 0,
        kStateDelay = 1,
        kStateCoreDisconnect = 2,
        kStateNunchukDisconnect = 3,
        kStateNunchukReconnect = 4,
        kStateBatteryLow = 5,
        kStateUnsupportedExtension = 6,
        kStateSavingGame = 8,
        kStateReserveMemory = 9,
    };

    struct ControllerRecord
    {
        EWPADInfo padInfo;
        bool connected = false;
        std::uint32_t notificationMask = 0;
        std::uint32_t attachmentType = 0;
        bool attachmentPresent = false;
    };

    // What the monitor reads of the loading screen, the generic dialog and
    // the engine. Empty: no load is announced, the dialog is at rest and
    // nothing is being saved.
    struct Hooks
    {
        // A load is announced and not yet under way.
        std::function<bool()> loadFadingIn;
        // The generic dialog screen is between two of its transitions.
        std::function<bool()> dialogInTransition;
        // The engine's trying-to-save flag.
        std::function<bool()> tryingToSave;
    };
    static void SetHooks(Hooks hooks);
    static Hooks& GetHooks();

    // The requirement screen; null installs the recording stand-in again.
    static void SetWindows(TRCWindows* windows);
    static TRCWindows& GetWindows();
    // A requirement window shows (or is unloading).
    static bool IsTRCShowing();

    // As the application makes it.
    TRCStateMachine() : TRCStateMachine(8, kMachineId) {}
    TRCStateMachine(int id, int machineId);
    ~TRCStateMachine() override;

    // Clears the records, watches channel 0 for both kinds, adds the nine
    // states and asks for Ready.
    void Startup() override;
    // Shuts the current state down and deletes the states.
    void Shutdown() override;
    // The battery check back to its 15 s, both timers 0, and Delay next.
    void Reset() override;
    void Update(float dt) override;

    // Finds 'TRCS' through the manager and switches it on or off; a delay
    // (seconds) other than 0 also sends it to Delay for at least that long.
    static void Monitor(bool enable, unsigned int delay);

    void EnableNotification(_PADDataType kind, long channel);
    void DisableNotification(_PADDataType kind, long channel);
    bool GetNotificationEnabled(_PADDataType kind, long channel) const;

    // Null before start-up.
    static TRCStateMachine* Find();

    const ControllerRecord& GetRecord(int channel) const { return mRecords[channel]; }
    float GetBatteryTimer() const { return mBatteryTimer; }
    float GetAttachmentTimer() const { return mAttachmentTimer; }

    static int s_batteryTimeout;
    static int s_delayTimeout;

private:
    void CheckController(long channel);

    float mBatteryTimer = 0.0f;
    float mAttachmentTimer = 0.0f;
    ControllerRecord mRecords[kWatchedChannels];
    std::uint32_t mProbeResult = 253;
};
