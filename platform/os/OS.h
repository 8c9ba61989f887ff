// Host stand-in for the console operating system: threads, semaphores, a
// recursive mutex, one-shot alarms, the time base, interrupt masking, the two
// memory arenas, panic and debug print.
//
// The console has one processor core and masks interrupts to make short
// sequences atomic. Here "interrupts disabled" is one global lock owned by at
// most one host thread; alarm handlers take it before they run, exactly as an
// interrupt would preempt a thread. A thread that blocks while holding it
// gives it up for the duration of the block, as a console thread switch would.
//
// Priorities are recorded and reported but do not order host scheduling.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

using OSTime = std::int64_t;     // time base ticks
using OSTick = std::uint32_t;    // low 32 bits of the time base
using OSPriority = std::int32_t; // 0 is the most urgent, 31 the least

inline constexpr OSPriority OS_PRIORITY_MIN = 0;
inline constexpr OSPriority OS_PRIORITY_MAX = 31;

// The console's bus clock; the time base runs at a quarter of it. The host
// keeps this fixed so that every tick figure the game computes stays exact.
inline constexpr std::uint32_t OS_BUS_CLOCK = 243000000u;
inline constexpr std::uint32_t OS_TIMER_CLOCK = OS_BUS_CLOCK / 4;

constexpr OSTime OSMillisecondsToTicks(std::uint64_t ms)
{
    return static_cast<OSTime>(ms * (OS_BUS_CLOCK / 4000u));
}
constexpr OSTime OSMicrosecondsToTicks(std::uint64_t us)
{
    return static_cast<OSTime>(us * (OS_BUS_CLOCK / 4u) / 1000000u);
}
constexpr std::uint64_t OSTicksToMilliseconds(OSTime ticks)
{
    return static_cast<std::uint64_t>(ticks) / (OS_BUS_CLOCK / 4000u);
}

// ---------------------------------------------------------------------------
// Start-up

// Sets up the arenas and the time base. Safe to call more than once; every
// other call here also works without it.
void OSInit();
// Float conversion set-up on the console; the host converts natively.
void OSInitFastCast();

// ---------------------------------------------------------------------------
// Interrupts

// Returns whether interrupts were enabled for the calling thread before.
bool OSDisableInterrupts();
// Returns whether interrupts were enabled before; enables them again only
// when `enabled` is true, so nested disable/restore pairs behave as on the
// console.
bool OSRestoreInterrupts(bool enabled);
bool OSEnableInterrupts();
// True when the calling thread has interrupts disabled (holds the lock).
bool OSInterruptsDisabled();

// Interrupts disabled for the guard's scope and restored as they were when
// it ends, on every way out of it. Guards nest.
class OSInterruptGuard
{
public:
    OSInterruptGuard() : mEnabled(OSDisableInterrupts()) {}
    ~OSInterruptGuard() { OSRestoreInterrupts(mEnabled); }
    OSInterruptGuard(const OSInterruptGuard&) = delete;
    OSInterruptGuard& operator=(const OSInterruptGuard&) = delete;

private:
    bool mEnabled;
};

// ---------------------------------------------------------------------------
// Time base

OSTime OSGetTime(); // ticks since 2000-01-01 00:00:00 UTC
OSTick OSGetTick();
// Host: a virtual time base moves only when OSHostAdvanceTime steps it (a
// scripted run's frame clock); waits and alarms still last their time on
// the host clock from the moment they start. Switched off, the time base
// goes on from the virtual time it reached, never back.
void OSHostSetVirtualTime(bool on);
bool OSHostIsVirtualTime();
void OSHostAdvanceTime(OSTime ticks);

// ---------------------------------------------------------------------------
// Calendar time

struct OSCalendarTime
{
    std::int32_t second;      // 0-59
    std::int32_t minute;      // 0-59
    std::int32_t hour;        // 0-23
    std::int32_t dayOfMonth;  // 1-31
    std::int32_t month;       // 0-11
    std::int32_t year;        // full year, 2024
    std::int32_t dayOfWeek;   // 0 Sunday to 6 Saturday
    std::int32_t dayOfYear;   // 0-365
    std::int32_t millisecond; // 0-999
    std::int32_t microsecond; // 0-999, below the millisecond
};

// The calendar time in UTC of a time-base value; times before 2000 (negative
// ticks) are converted too.
void OSTicksToCalendarTime(OSTime ticks, OSCalendarTime* calendar);

// ---------------------------------------------------------------------------
// Semaphores

struct OSThread;

struct OSSemaphore
{
    std::atomic<std::int32_t> count{0};
    std::atomic<std::uint32_t> wakeSequence{0};
    std::atomic<std::int32_t> sleepers{0};
    // Signals still touching the semaphore after adding their unit; a taker
    // waits for them so that it may free the semaphore once it returns.
    std::atomic<std::int32_t> signalling{0};
    // Whether polling before sleeping has paid off lately for this
    // semaphore's waiters: a unit handed over within the poll keeps it up,
    // sleeps longer than the poll wear it down to no polling at all.
    std::atomic<std::int32_t> pollWorth{0};
};

void OSInitSemaphore(OSSemaphore* sem, std::int32_t count);
// Blocks until the count is positive and takes one unit. Returns the count
// before the decrement.
std::int32_t OSWaitSemaphore(OSSemaphore* sem);
// Takes a unit only if one is there. Returns the count before; a result of
// 0 or less means nothing was taken.
std::int32_t OSTryWaitSemaphore(OSSemaphore* sem);
// Adds one unit and wakes a waiter. Returns the count before. Never blocks,
// so it may be called from an alarm handler.
std::int32_t OSSignalSemaphore(OSSemaphore* sem);
std::int32_t OSGetSemaphoreCount(const OSSemaphore* sem);
// Adds one unit only while the count is below `maximum`, as one atomic step
// (what the console does by masking interrupts round a count check and a
// signal). Returns whether a unit was added. Never blocks.
bool OSSignalSemaphoreBelow(OSSemaphore* sem, std::int32_t maximum);

// ---------------------------------------------------------------------------
// A memory barrier split in two unequal halves, for a lock whose common side
// must stay cheap and whose rare side may be slow. Each side writes its own
// flag and then reads the other's; with the light half on the common side and
// the heavy half on the rare side, at least one of them sees the other's
// write. When the host can make every running thread of the process execute
// a full barrier on request, the light half only stops the compiler and the
// heavy half asks the host; otherwise both halves are full barriers.

namespace os_detail
{
extern bool gHeavyFenceFromHost; // settled before any thread but the first exists
}

inline void OSLightFence()
{
    if (os_detail::gHeavyFenceFromHost)
        std::atomic_signal_fence(std::memory_order_seq_cst);
    else
        std::atomic_thread_fence(std::memory_order_seq_cst);
}

void OSHeavyFence();

// ---------------------------------------------------------------------------
// Recursive mutex

struct OSMutex
{
    OSSemaphore lock;
    std::atomic<OSThread*> owner{nullptr};
    std::atomic<std::int32_t> count{0}; // recursion depth; written only by the owner
};

void OSInitMutex(OSMutex* mutex);
void OSLockMutex(OSMutex* mutex);
bool OSTryLockMutex(OSMutex* mutex);
// Unlocking a mutex the caller does not own panics: it would hand the lock
// to nobody and wedge every later locker.
void OSUnlockMutex(OSMutex* mutex);
std::int32_t OSGetMutexCount(const OSMutex* mutex);

// ---------------------------------------------------------------------------
// Threads

using OSThreadFunc = void* (*)(void* arg);

inline constexpr std::uint16_t OS_THREAD_ATTR_DETACH = 0x0001;

enum class OSThreadState : std::uint8_t
{
    Unused,   // never created, or reaped
    Ready,    // created, waiting for its first resume
    Running,  // has a host thread
    Moribund, // the entry returned or the thread exited
};

// The thread record. Its owner keeps it in place from OSCreateThread until the
// thread has ended or been cancelled. Fields are the layer's own; read them
// through the functions below.
struct OSThread
{
    OSThreadFunc entry = nullptr;
    void* arg = nullptr;
    void* stackTop = nullptr;
    std::uint32_t stackSize = 0;
    std::uint16_t attributes = 0;
    std::atomic<OSPriority> priority{16};
    OSThreadState state = OSThreadState::Unused;
    std::int32_t suspendCount = 0;
    bool adopted = false; // a host thread the layer did not start
    std::atomic<bool> cancelRequested{false};
    std::atomic<OSSemaphore*> blockedOn{nullptr};
    void* exitValue = nullptr;
};

// Builds a suspended thread that runs entry(arg) once resumed. The stack
// given is recorded (the caller may paint and inspect it) while the host
// thread runs on a stack of its own, since host code needs far more than a
// console thread was given. Refuses a priority outside 0..31.
bool OSCreateThread(OSThread* thread, OSThreadFunc entry, void* arg, void* stackTop, std::uint32_t stackSize,
                    OSPriority priority, std::uint16_t attributes);
// Returns the suspend count before the call; the thread runs when it drops to 0.
std::int32_t OSResumeThread(OSThread* thread);
// Suspending the calling thread blocks it until resumed. Another thread is
// stopped at its next call into this layer that may block or yield, since a
// host thread cannot be halted at an arbitrary instruction.
std::int32_t OSSuspendThread(OSThread* thread);
void OSYieldThread();
void OSSleepTicks(OSTime ticks);
// Ends the calling thread. Its stack is unwound (destructors run) up to the
// thread's entry; never returns.
[[noreturn]] void OSExitThread(void* value);
// Ends another thread: a thread that never ran is dropped; a running one is
// asked to stop, woken from any wait of this layer, and waited for. The
// calling thread cancelling itself is OSExitThread(nullptr).
void OSCancelThread(OSThread* thread);
// Waits for the thread to end; false if it is the calling thread or was never
// created.
bool OSJoinThread(OSThread* thread, void** value);
namespace os_detail
{
// constinit, so that other files read it directly instead of through a
// thread-local initialisation wrapper.
extern constinit thread_local OSThread* tCurrentThread;
OSThread* AdoptCurrentThread();
} // namespace os_detail
// Inline: the heaps ask on every allocation.
inline OSThread* OSGetCurrentThread()
{
    OSThread* thread = os_detail::tCurrentThread;
    return thread ? thread : os_detail::AdoptCurrentThread();
}
bool OSSetThreadPriority(OSThread* thread, OSPriority priority);
OSPriority OSGetThreadPriority(const OSThread* thread);
bool OSIsThreadTerminated(const OSThread* thread);
bool OSIsThreadSuspended(const OSThread* thread);

// ---------------------------------------------------------------------------
// Alarms

struct OSAlarm;
// Runs on the layer's alarm thread with interrupts disabled; must not block.
using OSAlarmHandler = void (*)(OSAlarm* alarm);

struct OSAlarm
{
    OSAlarmHandler handler = nullptr;
    OSTime fireTime = 0;
    void* userData = nullptr;
    OSAlarm* next = nullptr; // link in the armed list
    bool armed = false;
};

void OSCreateAlarm(OSAlarm* alarm);
// One-shot: the handler runs once, `ticks` from now. Arming an armed alarm
// moves it.
void OSSetAlarm(OSAlarm* alarm, OSTime ticks, OSAlarmHandler handler);
// Disarms; when the handler is running on another thread, waits until it has
// returned, so the alarm may be reused or freed afterwards.
void OSCancelAlarm(OSAlarm* alarm);
void OSSetAlarmUserData(OSAlarm* alarm, void* data);
void* OSGetAlarmUserData(const OSAlarm* alarm);

// ---------------------------------------------------------------------------
// Reset and power

using OSResetCallback = void (*)();
using OSPowerCallback = void (*)();

// The callbacks run as the buttons' interrupts would: on the alarm thread,
// with interrupts disabled. Each setter returns the callback it replaces.
OSResetCallback OSSetResetCallback(OSResetCallback callback);
OSPowerCallback OSSetPowerCallback(OSPowerCallback callback);

// The console calls that leave the game. On the host each ends the process
// with exit code 0 (after the host exit handler, when one is set); none
// returns. OSRestart keeps its code for OSGetResetCode; with a host restart
// handler it hands the restart to it instead of ending the process.
[[noreturn]] void OSShutdownSystem();
[[noreturn]] void OSRestart(std::uint32_t resetCode);
// The code of the last OSRestart of this process; 0 on a first start.
std::uint32_t OSGetResetCode();
// Host: starts the game again inside the process (the program sets it).
// It must not return to OSRestart's caller: it ends that thread's part, by
// unwinding or ending the thread, and has another thread start the game
// again. Returns the previous handler; null ends the process as before.
using OSHostRestartHandler = void (*)(std::uint32_t resetCode);
OSHostRestartHandler OSHostSetRestartHandler(OSHostRestartHandler handler);
[[noreturn]] void OSReturnToMenu();
[[noreturn]] void OSReturnToDataManager();

// Host: press the console's buttons (the callbacks run soon after, on the
// alarm thread), and let SIGINT and SIGTERM press the power button.
void OSHostPressPowerButton();
void OSHostPressResetButton();
void OSHostCatchPowerSignals();

// Starts another program of the disc with one argument (null for none). The
// host has no other programs to run: it ends the process as the other exits
// do, reporting the program asked for to the exit handler.
[[noreturn]] void OSExecl(const char* path, const char* arg);
// The program that the last OSExecl asked for; empty before.
const char* OSHostGetExeclPath();

enum class OSHostExitReason
{
    PowerOff,
    Restart,
    ReturnToMenu,
    ReturnToDataManager,
    Execl,
};
// Runs just before the process ends through one of the calls above (the
// program prints its run statistics there). Returns the previous handler.
using OSHostExitHandler = void (*)(OSHostExitReason reason);
OSHostExitHandler OSHostSetExitHandler(OSHostExitHandler handler);

// ---------------------------------------------------------------------------
// Memory arenas

inline constexpr std::size_t OS_MEM1_CONSOLE_SIZE = 24u * 1024u * 1024u;
inline constexpr std::size_t OS_MEM2_CONSOLE_SIZE = 64u * 1024u * 1024u;

// The host arenas are the console sizes times this factor (default 2, since
// host pointers are twice as wide). Takes effect only before the arenas are
// first touched; returns whether it did.
bool OSHostSetArenaScale(unsigned factor);
unsigned OSHostGetArenaScale();

void* OSGetMEM1ArenaLo();
void* OSGetMEM1ArenaHi();
void* OSGetMEM2ArenaLo();
void* OSGetMEM2ArenaHi();
void OSSetMEM1ArenaLo(void* lo);
void OSSetMEM1ArenaHi(void* hi);
void OSSetMEM2ArenaLo(void* lo);
void OSSetMEM2ArenaHi(void* hi);

// ---------------------------------------------------------------------------
// System font
//
// The console's built-in font, as glyph cells of 24 x 24 four-bit texels in
// tiles of 8 x 8 texels (32 bytes a tile, 4 bytes a tile row, high nibble
// first). The host rasterises it at load time from a TrueType font of the
// host system, in the Windows-1252 character set.

inline constexpr std::uint16_t OS_FONT_ENCODE_ANSI = 0;
inline constexpr std::uint16_t OS_FONT_ENCODE_SJIS = 1;
inline constexpr std::uint32_t OS_FONT_SIZE_ANSI = 65824;
inline constexpr std::uint32_t OS_FONT_SIZE_SJIS = 593636;
inline constexpr std::uint32_t OS_FONT_ROM_SIZE_ANSI = 12288;
inline constexpr std::uint32_t OS_FONT_ROM_SIZE_SJIS = 315392;
inline constexpr int OS_FONT_CELL = 24;

std::uint16_t OSGetFontEncode();
// Builds the font into fontData (OS_FONT_SIZE_ANSI bytes for the ANSI
// encoding); tempArea is scratch that may be freed once this returns. False
// when the host font cannot be read: the glyphs are then blank.
bool OSLoadFont(void* fontData, void* tempArea);
// Writes the glyph of the first character of `string` into `image`, a tiled
// four-bit image stride x 4 texels wide, with the cell's left edge at texel
// column `pos` (a multiple of 8); texels already there are kept where the
// glyph has none. The glyph's advance in pixels goes to *width. Answers the
// string past the character. Blank, with width 0, when no font is loaded.
const char* OSGetFontTexel(const char* string, void* image, std::int32_t pos, std::int32_t stride, std::int32_t* width);
// Host: the font buffer is about to be freed; glyph look-ups answer blank
// until the next OSLoadFont.
void OSHostForgetFont(const void* fontData);
// Host: the TrueType file the font is rasterised from (default: the system's
// DejaVu Sans). Takes effect at the next OSLoadFont.
void OSHostSetFontFile(const char* path);

// ---------------------------------------------------------------------------
// Panic and debug print

#if defined(__GNUC__)
#define OS_PRINTF_LIKE(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define OS_PRINTF_LIKE(fmt, first)
#endif

// Prints "file:line: message" to stderr and aborts.
[[noreturn]] void OSPanic(const char* file, int line, const char* fmt, ...) OS_PRINTF_LIKE(3, 4);
// The console's debug print: stderr when enabled, nothing otherwise (the
// default, as in the shipped build).
void OSReport(const char* fmt, ...) OS_PRINTF_LIKE(1, 2);
void OSHostSetReportEnabled(bool enabled);
bool OSHostReportEnabled();
// Host: a fault in data from outside (a damaged disc file) that the user must
// hear of although the debug print is off: written to stderr, each distinct
// text once a run, so that a resource asked for every frame does not flood it.
void OSHostReportFault(const char* text);
// The console as a fresh start finds it: no exit or restart handler, reset
// code 0, reports off. Threads, alarms, the button callbacks and the arenas
// stay as they are. A restart inside the process does not call it: what the
// host set up, the code and a press not yet taken stay.
void OSHostReset();
