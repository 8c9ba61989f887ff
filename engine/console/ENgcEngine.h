// The console engine: the engine adapted to the console's start-up, event
// thread, reset and power, and disc drive.
#pragma once

#include "engine/core/EEngine.h"
#include "foundation/thread/EThread.h"

#include <atomic>
#include <cstdint>

class ProtectedAllocPool;

enum ResetType : std::int32_t
{
    kResetNone = 0,
    kResetPowerButton = 1,
    kResetButton = 2,
    kResetReturnToMenu = 3,
    kResetDataManager = 4,
};

// The main thread, adopted at start-up as "Idle".
extern EThread _idleThread;
// Called once at the very end of StartMainThread, when set.
extern void (*_pExitFunc)();

// The entry functions behind main.
// Answers 0, or -1 when the console cannot start (the disc has no index).
int MainInit(int argc, char** argv);
int StartMainThread(int);
// How the program makes its application object and console engine (in that
// order) and unmakes them. Given before MainInit, OSRestart starts the game
// again inside the process: the application thread's game shuts down and
// the engine stops its threads, the main thread then shuts the start-up
// registry down, unmakes both, resets the console libraries (keeping what
// the host was started with), makes them again and starts the registry and
// the application thread as at the first start.
void SetGameMaker(void (*make)(), void (*unmake)());

class ENgcEngine : public EEngine
{
public:
    ENgcEngine();
    ~ENgcEngine() override;

    // Hands the engine what it asks of the console: the drive, resets, the
    // controllers, the hard disc copies, the movie player and the sound
    // samples' manager, which joins the engine's managers. Every engine of
    // the console does it when built; a second call changes nothing.
    static void RegisterServices();

    bool Init() override;
    void EnterMovieMode() override;
    void ExitMovieMode() override;
    void PreFrameUpdate() override;
    unsigned int GetClockCycles() override;

    // The named heaps; carved by the first allocation, so this only makes
    // sure they exist. A second call returns at once.
    static bool InitMemoryManager();
    // The pool the renderer's display-list objects come from: kDLPoolBlocks
    // blocks of kDLPoolBlockSize bytes, made by the memory start-up. Null
    // before it; the lists then come from the model heap.
    static ProtectedAllocPool* GetDLProtectedPool();
    static constexpr unsigned int kDLPoolBlocks = 4000;
    // At least the size of a display-list object, which the renderer checks:
    // the engine sits below it and cannot measure one.
    static constexpr unsigned int kDLPoolBlockSize = 192;
    // The two texture work buffers the memory start-up makes: external
    // textures keep their image and its linear copy in them. Each call
    // clears its buffer and answers it (null before the start-up).
    static constexpr unsigned int kTextureWorkBufferSize = 262144;
    static void* GetTextureWorkBuffer();
    static void* GetSwizzledTextureWorkBuffer();
    static void* mpTextureWorkBuffer;
    static void* mpSwizzledTextureWorkBuffer;
    // Starts the drive and the event thread, once, and opens the global
    // index for the event thread's forced reads. Returns 1, or 0 when the
    // disc has no index: a host folder will not grow one later, so the
    // program reports it and exits instead of retrying.
    static int InitConsole();
    // After a restart inside the process: the event thread, when the reset
    // it carried out ended it, starts again, and the retrace handlers it
    // swapped out for the shutdown are put back.
    static void RestartConsole();
    static bool IsResetting();
    // The drive status as the game must see it: while a save forbids
    // resets, the error statuses that would put up the disc screen read as
    // "pausing".
    static std::int32_t NgcDvdGetDriveStatus();

    static bool IsDisplayingErrorMessage() { return m_displayingErrorMessage.load(); }
    static void SetIsDisplayingErrorMessage(bool on) { m_displayingErrorMessage.store(on); }
    static void SetHasPausedActualAudio(bool on) { m_PausedActualAudio.store(on); }
    static void SetHasPausedSoundPlayer(bool on) { m_PausedSoundPlayer.store(on); }

    // Undoes the disc error screen's pause of the sound, once the first new
    // game frame is shown.
    static void ResumeMusic();

    // Set by the event thread, cleared by the renderer's retrace handler.
    static std::atomic<bool> m_displayingErrorMessage;
    static std::atomic<bool> m_PausedSoundPlayer;
    static std::atomic<bool> m_PausedActualAudio;
};

void RequestReset(ResetType type);
// Installed as the console's button callbacks; they only record the request.
void PowerButtonCallback();
void ResetCallback();
// The event thread's reset step: acts on a pending request (retried every
// 10 ms while refused).
bool ResetCheck();
bool PerformReset(ResetType type);
bool TryPrepareForShutdown();
// The event thread's disc step; false while the disc error screen is up.
bool DvdCheck();
// Starts another program of the disc once the console may shut down; does
// nothing otherwise (a save is running).
void ChangeExecutable(const char* path, const char* arg = nullptr, ...);

// Disc error screens shown since start; the load screens compare it before
// and after a load.
extern std::atomic<std::int32_t> gNumDiskErrors;
// 0 while the disc error screen is up: the audio device skips its work.
extern std::atomic<std::int32_t> gAudioEnabled;
extern std::atomic<bool> s_DiskError;
// Set by the game: draws the HOME-menu-unavailable icon into the frame
// buffer when HOME is pressed during a disc error; true when it drew.
extern bool (*_pHomeButtonDiskEjectUpdate)();

// Set by the save screen while a save runs on the background thread; a reset
// or power request waits while it is set.
extern std::atomic<bool> g_backgroundSaveInProgress;

// Holds reset and power-off requests back (and hides the disc errors that
// would interrupt a save) for as long as it lives. A save takes one for its
// whole run, so that every way out of it, a failed save's early return
// included, lets a waiting request through: a failed save can never leave
// the console unable to switch off. Holds nest; `background` marks the
// background thread's saves.
class EResetHold
{
public:
    explicit EResetHold(bool background = false);
    ~EResetHold();
    EResetHold(const EResetHold&) = delete;
    EResetHold& operator=(const EResetHold&) = delete;

private:
    bool mBackground;
};

// Written from the button callbacks and the event thread, read by the frame
// loop on the application thread.
extern std::atomic<ResetType> s_RequestedReset;
extern std::atomic<bool> s_bShuttingDown;
extern std::uint32_t sEventAlarmTicks;
