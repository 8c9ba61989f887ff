// Host stand-in for the console's disc drive: a read-only disc whose files are
// those of a host folder.
//
// Paths name files from the disc's root ("data/index.ind"; a leading "/" also
// means the root) and are matched without regard to ASCII case, so a disc
// folder holding "DATA/INDEX.IND" serves the same request. A path that could
// name anything outside the folder is refused: ".." components, and links
// whose target lies outside. Absolute host paths are therefore only disc
// paths, and name nothing outside the folder.
//
// Reads are commands queued by priority (0 most urgent, 3 least; first come
// first served within a priority) and carried out by one host thread of this
// layer. A synchronous read blocks the caller until its command is done; an
// asynchronous one completes through its callback, which runs on the layer's
// thread with interrupts disabled, as a disc interrupt would.
//
// The drive status reads idle or busy by the queue. Tests (and nothing else)
// may force another status: while it is "no disc", "cover open", "wrong
// disc" or "retry", queued commands wait in the drive until the status is
// set back to idle; while it is "fatal" every command fails.
#pragma once

#include <cstdint>

// Drive and command block states.
inline constexpr std::int32_t DVD_STATE_FATAL_ERROR = -1;
inline constexpr std::int32_t DVD_STATE_END = 0;
inline constexpr std::int32_t DVD_STATE_BUSY = 1;
inline constexpr std::int32_t DVD_STATE_WAITING = 2;
inline constexpr std::int32_t DVD_STATE_COVER_CLOSED = 3;
inline constexpr std::int32_t DVD_STATE_NO_DISK = 4;
inline constexpr std::int32_t DVD_STATE_COVER_OPEN = 5;
inline constexpr std::int32_t DVD_STATE_WRONG_DISK = 6;
inline constexpr std::int32_t DVD_STATE_MOTOR_STOPPED = 7;
inline constexpr std::int32_t DVD_STATE_PAUSING = 8;
inline constexpr std::int32_t DVD_STATE_IGNORED = 9;
inline constexpr std::int32_t DVD_STATE_CANCELED = 10;
inline constexpr std::int32_t DVD_STATE_RETRY = 11;

// Results of reads (a read that succeeds answers the bytes transferred).
inline constexpr std::int32_t DVD_RESULT_FATAL_ERROR = -1;
inline constexpr std::int32_t DVD_RESULT_CANCELED = -3;

inline constexpr std::int32_t DVD_PRIO_HIGHEST = 0;
inline constexpr std::int32_t DVD_PRIO_LOWEST = 3;

struct DVDFileInfo;
using DVDCallback = void (*)(std::int32_t result, DVDFileInfo* fileInfo);

// One command at a time per file. The fields belong to the layer.
struct DVDCommandBlock
{
    DVDFileInfo* file = nullptr;
    DVDCommandBlock* next = nullptr;
    std::int32_t state = DVD_STATE_END;
    std::int32_t priority = 0;
    std::uint64_t sequence = 0;
    void* address = nullptr;
    std::int32_t length = 0;
    std::int32_t offset = 0;
    std::int32_t result = 0;
    bool synchronous = false;
};

// A record filled with zero bytes is a closed file, like a new one.
struct DVDFileInfo
{
    DVDCommandBlock cb;
    // Length of the open file in bytes.
    std::uint32_t length = 0;
    DVDCallback callback = nullptr;
    int hostHandle = 0; // the layer's own; 0 while closed
};

// Starts the drive; later calls do nothing.
void DVDInit();

// Opens a disc file into a closed record. False, leaving the record as it
// was, when the record is already open, the path is refused, it names no
// regular file on the disc, or no disc folder has been set.
bool DVDOpen(const char* path, DVDFileInfo* fileInfo);
// A command still queued for the file is cancelled (its callback runs with
// DVD_RESULT_CANCELED); one being carried out is waited for.
bool DVDClose(DVDFileInfo* fileInfo);

// Reads length bytes at offset into address, blocking. Answers the bytes
// read, or DVD_RESULT_FATAL_ERROR for a closed file, a busy command block, a
// priority outside 0..3, or a range that lies beyond the file. A read may
// run up to 31 bytes past the end of the file (disc reads come in 32-byte
// units); those bytes read as zero.
std::int32_t DVDReadPrio(DVDFileInfo* fileInfo, void* address, std::int32_t length, std::int32_t offset,
                         std::int32_t priority);
// Queues the same read; false when it cannot be queued (the same checks).
// The callback, when not null, receives the result.
bool DVDReadAsyncPrio(DVDFileInfo* fileInfo, void* address, std::int32_t length, std::int32_t offset,
                      DVDCallback callback, std::int32_t priority);

// DVD_STATE_END once a command has finished (or none was given),
// DVD_STATE_WAITING while queued, DVD_STATE_BUSY while carried out,
// DVD_STATE_CANCELED or DVD_STATE_FATAL_ERROR after those endings.
std::int32_t DVDGetCommandBlockStatus(const DVDCommandBlock* block);
std::int32_t DVDGetDriveStatus();
// The platform would show its own fatal-error screen; recorded only.
void DVDSetAutoFatalMessaging(bool enable);
bool DVDGetAutoFatalMessaging();

// ---------------------------------------------------------------------------
// Host controls

// The folder that stands for the disc. False (the old folder stays) when it
// is not a readable directory. Files already open stay open.
bool DVDHostSetRoot(const char* directory);
// The resolved folder, or an empty text when none is set.
const char* DVDHostGetRoot();
// Forces the drive status (see above); DVD_STATE_END returns to normal. A
// disc that comes back from "no disc", "cover open", "wrong disc" or "retry"
// reads as "cover closed" for a short spin-up first.
// `spinUp` false returns the disc at once (tests of the status rules).
void DVDHostSetDriveStatus(std::int32_t status, bool spinUp = true);
// Returns once every command queued before the call has been carried out
// and its callback has returned: a scripted run's clock takes the disc's
// completions at moments of its own, not when the host happens to run the
// drive's thread. Commands the drive holds (no disc, cover open, wrong disc,
// retry) are not waited for, nor commands queued meanwhile; on the drive's
// own thread (a callback) it returns at once.
void DVDHostFinishQueued();
// The drive as a fresh start finds it: status normal, no spin-up pending,
// fatal messaging off. The disc folder stays; reads in flight finish.
void DVDHostReset();
