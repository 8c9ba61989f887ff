// The console engine: the engine adapted to the console's start-up, event
// thread, reset and power, and disc drive.
#pragma once

#include "engine/EEngine.h"

#include <atomic>
#include <cstdint>

enum ResetType : std::int32_t
{
    kResetNone = 0,
    kResetPowerButton = 1,
    kResetButton = 2,
    kResetReturnToMenu = 3,
    kResetDataManager = 4,
};

class ENgcEngine : public EEngine
{
public:
    ENgcEngine();
    ~ENgcEngine() override;

    bool Init() override;
    void EnterMovieMode() override;
    void ExitMovieMode() override;
    void PreFrameUpdate() override;
    unsigned int GetClockCycles() override;

    // The named heaps; carved by the first allocation, so this only makes
    // sure they exist. A second call returns at once.
    static bool InitMemoryManager();
    // Starts the drive and the event thread, once; returns 1.
    static int InitConsole();
    static bool IsResetting();
    // The drive status as the game must see it: while a save forbids
    // resets, the error statuses that would put up the disc screen read as
    // "pausing".
    static std::int32_t NgcDvdGetDriveStatus();

    static bool IsDisplayingErrorMessage() { return m_displayingErrorMessage; }
    static void SetIsDisplayingErrorMessage(bool on) { m_displayingErrorMessage = on; }
    static void SetHasPausedActualAudio(bool on) { m_PausedActualAudio = on; }
    static void SetHasPausedSoundPlayer(bool on) { m_PausedSoundPlayer = on; }

    static bool m_displayingErrorMessage;
    static bool m_PausedSoundPlayer;
    static bool m_PausedActualAudio;
};

extern ENgcEngine _ngcEngine;

void RequestReset(ResetType type);
// Installed as the console's button callbacks; they only record the request.
void PowerButtonCallback();
void ResetCallback();
// The event thread's reset step: acts on a pending request (retried every
// 10 ms while refused).
bool ResetCheck();
bool PerformReset(ResetType type);
bool TryPrepareForShutdown();

// Set by the save screen while a save runs on the background thread; a reset
// or power request waits while it is set.
extern std::atomic<bool> g_backgroundSaveInProgress;

// Written from the button callbacks and the event thread, read by the frame
// loop on the application thread.
extern std::atomic<ResetType> s_RequestedReset;
extern std::atomic<bool> s_bShuttingDown;
extern std::uint32_t sEventAlarmTicks;
