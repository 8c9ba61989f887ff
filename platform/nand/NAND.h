// Host stand-in for the console's flash storage: a file system rooted at a
// host folder (`--nand DIR`). Paths are absolute ("/tmp/banner.bin") or
// relative to the current directory, which NANDInit sets to the program's
// home directory. A path that could name anything outside the folder is
// refused ("..", links leading out).
//
// A file opened with write access is never changed in place: the first
// write makes a shadow copy beside it, every later read and write goes to the
// shadow, and NANDClose flushes the shadow and renames it over the file. A
// process that dies in the middle of a write therefore leaves the old file
// whole; a file opened and closed without a write is left as it was.
//
// Every call answers a result below (0 or a count on success). The layer
// keeps block and inode accounting (16 KiB blocks) against a capacity that
// tests can set, and tests can inject faults: busy answers, no space, a
// corrupt read, or the death of the process at a given mutating step.
#pragma once

#include <cstdint>

inline constexpr std::int32_t NAND_RESULT_OK = 0;
inline constexpr std::int32_t NAND_RESULT_ACCESS = -1;
inline constexpr std::int32_t NAND_RESULT_ALLOC_FAILED = -2;
inline constexpr std::int32_t NAND_RESULT_BUSY = -3;
inline constexpr std::int32_t NAND_RESULT_CORRUPT = -4;
inline constexpr std::int32_t NAND_RESULT_ECC_CRIT = -5;
inline constexpr std::int32_t NAND_RESULT_EXISTS = -6;
inline constexpr std::int32_t NAND_RESULT_INVALID = -8;
inline constexpr std::int32_t NAND_RESULT_MAXBLOCKS = -9;
inline constexpr std::int32_t NAND_RESULT_MAXFD = -10;
inline constexpr std::int32_t NAND_RESULT_MAXFILES = -11;
inline constexpr std::int32_t NAND_RESULT_NOEXISTS = -12;
inline constexpr std::int32_t NAND_RESULT_NOTEMPTY = -13;
inline constexpr std::int32_t NAND_RESULT_OPENFD = -14;
inline constexpr std::int32_t NAND_RESULT_AUTHENTICATION = -15;
inline constexpr std::int32_t NAND_RESULT_UNKNOWN = -64;
inline constexpr std::int32_t NAND_RESULT_FATAL_ERROR = -128;

inline constexpr std::uint8_t NAND_ACCESS_READ = 1;
inline constexpr std::uint8_t NAND_ACCESS_WRITE = 2;
inline constexpr std::uint8_t NAND_ACCESS_RW = 3;

inline constexpr std::int32_t NAND_SEEK_SET = 0;
inline constexpr std::int32_t NAND_SEEK_CUR = 1;
inline constexpr std::int32_t NAND_SEEK_END = 2;

inline constexpr std::uint8_t NAND_TYPE_FILE = 1;
inline constexpr std::uint8_t NAND_TYPE_DIR = 2;

// Permission bits of NANDCreate.
inline constexpr std::uint8_t NAND_PERM_OWNER_READ = 0x10;
inline constexpr std::uint8_t NAND_PERM_OWNER_WRITE = 0x20;

// Answer bits of NANDCheck.
inline constexpr std::uint32_t NAND_CHECK_HOME_NO_SPACE = 0x1;
inline constexpr std::uint32_t NAND_CHECK_HOME_NO_INODES = 0x2;
inline constexpr std::uint32_t NAND_CHECK_SYS_NO_SPACE = 0x4;
inline constexpr std::uint32_t NAND_CHECK_SYS_NO_INODES = 0x8;

inline constexpr std::uint32_t NAND_BLOCK_SIZE = 16384;
inline constexpr int NAND_MAX_PATH = 64;

// A record filled with zero bytes is a closed file. The fields belong to the
// layer.
struct NANDFileInfo
{
    std::int32_t handle = 0; // 0 while closed
};

std::int32_t NANDInit();
std::int32_t NANDCreate(const char* path, std::uint8_t permission, std::uint8_t attributes);
std::int32_t NANDDelete(const char* path);
std::int32_t NANDOpen(const char* path, NANDFileInfo* info, std::uint8_t access);
std::int32_t NANDClose(NANDFileInfo* info);
// Answer the bytes transferred (a read at the end answers 0).
std::int32_t NANDRead(NANDFileInfo* info, void* buffer, std::uint32_t length);
std::int32_t NANDWrite(NANDFileInfo* info, const void* data, std::uint32_t length);
// Answers the new position.
std::int32_t NANDSeek(NANDFileInfo* info, std::int32_t offset, std::int32_t whence);
std::int32_t NANDGetLength(NANDFileInfo* info, std::uint32_t* length);
std::int32_t NANDGetType(const char* path, std::uint8_t* type);
// Moves a file into a directory, replacing a file of the same name there.
std::int32_t NANDMove(const char* path, const char* directory);
// The home directory, at most NAND_MAX_PATH bytes with the terminator.
std::int32_t NANDGetHomeDir(char* path);
// Whether `blocks` more blocks and `inodes` more files would fit; the answer
// holds the NAND_CHECK_ bits of the limits they would exceed.
std::int32_t NANDCheck(std::uint32_t blocks, std::uint32_t inodes, std::uint32_t* answer);

// ---------------------------------------------------------------------------
// Host controls

// The folder that stands for the flash. False (the old one stays) when it is
// not a writable directory. Set it before NANDInit.
bool NANDHostSetRoot(const char* directory);
const char* NANDHostGetRoot();

// Limits for the accounting: the flash as a whole, and the home directory.
void NANDHostSetCapacity(std::uint32_t systemBlocks, std::uint32_t systemInodes, std::uint32_t homeBlocks,
                         std::uint32_t homeInodes);

enum class NANDHostFault
{
    None,
    Busy,        // calls answer NAND_RESULT_BUSY
    NoSpace,     // creates and growing writes answer NAND_RESULT_MAXBLOCKS
    Corrupt,     // reads answer NAND_RESULT_CORRUPT
    ShortWrite,  // writes store half of their bytes and answer that count
    FailedWrite, // writes store half of their bytes and answer NAND_RESULT_UNKNOWN
};
// The next `count` calls that the fault concerns answer it; -1: until
// cleared with NANDHostFault::None.
void NANDHostInjectFault(NANDHostFault fault, int count);
// Counts the calls answered busy since start (tests of the retry loops).
int NANDHostBusyAnswers();
// Kills the process (SIGKILL) at the `step`-th mutating step from now:
// creates, writes, the flush and the rename of a close, moves, deletes. 0
// turns it off. For tests that prove a save survives a crash.
void NANDHostCrashAtStep(int step);
// Mutating steps taken since start (to choose crash points).
long NANDHostStepCount();
// The flash as a fresh start finds it: no fault, the default capacity, the
// home directory current, counters at 0. The folder and open files stay.
void NANDHostReset();
