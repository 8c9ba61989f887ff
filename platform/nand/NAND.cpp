// The flash as a host folder: path confinement (the host layer's
// HostFolder), shadow writes, accounting and fault injection.
#include "platform/nand/NAND.h"
#include "platform/host/HostFolder.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr const char* kHomeDir = "/title/00010000/74617673/data";
// Shadows live beside their file under a name no caller can ask for.
constexpr std::string_view kShadowPrefix = ".~";

// One open file with two descriptors. fd reads the file as it was when opened; shadowFd is -1
// until the first write and then holds the copy that replaces the file at the close. There is no
// destructor, so NANDClose closes the descriptors itself.
struct OpenFile
{
    int directory = -1; // the folder that holds the file
    std::string name;
    std::string shadow;
    int fd = -1;
    int shadowFd = -1;
    std::uint8_t access = 0;
    std::uint32_t position = 0;
    bool inHome = false;
    // What a write that failed part-way answered: its shadow holds bytes
    // nobody can name, so the close keeps the old file.
    std::int32_t failedWrite = NAND_RESULT_OK;
    // A save is written in small pieces, one after the other: they gather
    // here and go to the shadow together, before any other call looks at
    // the flash. The shadow's length is kept, so a piece asks the host
    // nothing.
    std::vector<unsigned char> pending;
    // The file offset of the first gathered byte, of use while pending is not empty.
    std::uint32_t pendingAt = 0;
    // Includes the gathered bytes, so it can be ahead of the host's own size for shadowFd until
    // they are settled.
    std::uint64_t shadowLength = 0;
};

struct Flash
{
    std::mutex mutex;
    HostFolder folder;
    bool rooted = false;
    char published[4096] = {};
    std::string current = kHomeDir; // flash path of the current directory
    std::map<std::int32_t, OpenFile> files;
    std::int32_t nextHandle = 1;
    std::uint32_t systemBlocks = 32768; // 512 MiB
    std::uint32_t systemInodes = 6000;
    std::uint32_t homeBlocks = 2048;
    std::uint32_t homeInodes = 32;
    NANDHostFault fault = NANDHostFault::None;
    int faultCount = 0;
    int busyAnswers = 0;
    int crashStep = 0;
    long steps = 0;
    // What the flash holds, as CheckAnswer walks it. A file made at its full
    // size a piece at a time would walk the whole flash for every block it
    // takes: a run of writes keeps what the first worked out and adds what
    // each took; every other call forgets it, since it may change the flash
    // in ways only a walk sees.
    struct Usage
    {
        bool known = false;
        // The system totals are walked from the root and so contain the home folder's share too.
        std::uint32_t sysBlocks = 0, sysInodes = 0, homeBlocks = 0, homeInodes = 0;
    } usage;
};

// The flash's lock, held for one call; the usage a run of writes keeps is
// forgotten unless the call is one of them.
void SettlePending(Flash& f);

class Held
{
public:
    enum Keep
    {
        kForgetUsage,
        kKeepUsage
    };
    // The lock is taken in the initialiser, before the body touches the flash. Settling here is
    // what lets reads, seeks and length queries ask the host's files directly; NANDWrite keeps the
    // usage and settles for itself where it must. The mutex is not recursive, so a function that
    // holds this cannot call another NAND function that takes it.
    explicit Held(Flash& f, Keep keep = kForgetUsage) : mLock(f.mutex)
    {
        if (keep == kForgetUsage)
        {
            f.usage.known = false;
            SettlePending(f);
        }
    }

private:
    std::lock_guard<std::mutex> mLock;
};

// Never destroyed: files may be closed from threads that outlive statics.
Flash& State()
{
    // Placement new into static bytes registers no destructor, and the local static pointer makes
    // the first construction happen once even when threads race for it.
    alignas(Flash) static unsigned char storage[sizeof(Flash)];
    static Flash* flash = new (storage) Flash;
    return *flash;
}

// Uses up one count of the injected fault if it is of this kind. With a count of 2, two calls get
// true and the fault then goes back to None. A negative count is never lowered, so that fault
// stays until it is replaced or reset.
bool TakeFault(Flash& f, NANDHostFault kind)
{
    if (f.fault != kind || f.faultCount == 0)
        return false;
    if (f.faultCount > 0 && --f.faultCount == 0)
        f.fault = NANDHostFault::None;
    if (kind == NANDHostFault::Busy)
        ++f.busyAnswers;
    return true;
}

// Called just before a step that changes the host folder, so the kill leaves that step undone.
// SIGKILL cannot be caught: no close, no cleanup and no settling of gathered pieces follows it.
// With crashStep at 3, the third step from then on ends the process.
void CrashStep(Flash& f)
{
    ++f.steps;
    if (f.crashStep > 0 && --f.crashStep == 0)
        kill(getpid(), SIGKILL);
}

// Callers pass errno straight after the call that failed, before a close or unlink can change it.
std::int32_t ResultFromErrno(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return NAND_RESULT_NOEXISTS;
    case EEXIST:
        return NAND_RESULT_EXISTS;
    case ENOTEMPTY:
        return NAND_RESULT_NOTEMPTY;
    case ENOSPC:
    case EDQUOT:
        return NAND_RESULT_MAXBLOCKS;
    case EMFILE:
    case ENFILE:
        return NAND_RESULT_MAXFD;
    case EACCES:
    case EPERM:
        return NAND_RESULT_ACCESS;
    case EIO:
        return NAND_RESULT_ECC_CRIT;
    default:
        return NAND_RESULT_UNKNOWN;
    }
}

// The flash path made absolute and split into names. False for a path that
// climbs, names a shadow, or is too long.
bool SplitFlashPath(const Flash& f, const char* path, std::vector<std::string>& names)
{
    if (!path || !*path || std::strlen(path) >= NAND_MAX_PATH)
        return false;
    // A relative path starts at the current directory. Empty names and "." are dropped below, so
    // "a//./b" adds just "a" and "b", and "/" gives no names at all, which is the flash root.
    std::string full = path[0] == '/' ? std::string(path) : f.current + "/" + path;
    std::string_view rest(full);
    while (!rest.empty())
    {
        std::size_t cut = rest.find('/');
        std::string_view name = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (name.empty() || name == ".")
            continue;
        // ".." is refused rather than worked out, so even a path that would climb and come back
        // inside fails.
        if (name == ".." || name.substr(0, kShadowPrefix.size()) == kShadowPrefix || name.find('\\') != name.npos)
            return false;
        names.emplace_back(name);
    }
    return true;
}

// A name of the flash: the host folder that holds it, opened without
// following a link, and its name there. The flash root itself is "." in it.
struct Place
{
    // Owned: the destructor closes it. Copying is disabled so that two places never close the same
    // descriptor; NANDOpen takes it over by setting this to -1.
    int directory = -1;
    std::string name;

    Place() = default;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place()
    {
        if (directory >= 0)
            close(directory);
    }
    // False when nothing of that name is there (or it cannot be asked).
    bool Stat(struct stat& info) const { return fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0; }
};

std::int32_t RefusedLink(const char* path)
{
    OSReport("NAND: refused \"%s\": it passes a link\n", path);
    return NAND_RESULT_ACCESS;
}

// Where a flash path leads on the host. A link anywhere on the way, the
// name itself included, is refused, so nothing leads outside.
std::int32_t Resolve(const Flash& f, const char* path, Place& place, bool* inHome = nullptr)
{
    if (!f.rooted)
        return NAND_RESULT_FATAL_ERROR;
    std::vector<std::string> names;
    if (!SplitFlashPath(f, path, names))
        return NAND_RESULT_INVALID;
    std::string flashPath;
    for (const std::string& name : names)
        flashPath += "/" + name;
    // The root has no parent inside the flash, so it is opened itself and named "." in its own
    // folder.
    if (names.empty())
    {
        place.directory = f.folder.OpenFolder("");
        place.name = ".";
    }
    else
        place.directory = f.folder.OpenParent(flashPath.c_str(), place.name);
    if (place.directory < 0)
    {
        if (errno == ELOOP)
            return RefusedLink(path);
        return errno == EINVAL ? NAND_RESULT_INVALID : ResultFromErrno(errno);
    }
    struct stat info;
    // The last name is looked at here. One that does not exist passes, because NANDCreate needs
    // the place of a file yet to be made; the other callers test for existence themselves.
    if (place.Stat(info) && S_ISLNK(info.st_mode))
        return RefusedLink(path);
    // The added slash makes this true for what lies under the home folder, but not for the home
    // folder itself or for a neighbour whose name merely begins the same way.
    if (inHome)
        *inHome = flashPath.compare(0, std::strlen(kHomeDir) + 1, std::string(kHomeDir) + "/") == 0;
    return NAND_RESULT_OK;
}

// Rounds up: 0 bytes take no block, one byte takes one, a full block's worth takes one, and a byte
// more takes two.
std::uint32_t BlocksOf(std::uint64_t bytes)
{
    return static_cast<std::uint32_t>((bytes + NAND_BLOCK_SIZE - 1) / NAND_BLOCK_SIZE);
}

// The names in an open folder, "." and ".." left out; the folder stays open.
std::vector<std::string> Names(int directory)
{
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so a duplicate is handed over. The duplicate
    // shares its read position with the original, so listing the same descriptor again would go on
    // from the end.
    const int listed = dup(directory);
    DIR* listing = listed < 0 ? nullptr : fdopendir(listed);
    if (!listing)
    {
        if (listed >= 0)
            close(listed);
        return names;
    }
    while (const dirent* entry = readdir(listing))
    {
        std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(listing);
    return names;
}

// Adds to the counts what lies below the folder, without the folder itself. A folder holding a
// one-byte file and an empty subfolder adds two inodes and one block. Shadows are counted like
// other files, and links take an inode but are not followed.
void Usage(int directory, std::uint32_t& blocks, std::uint32_t& inodes)
{
    for (const std::string& name : Names(directory))
    {
        struct stat info;
        if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        ++inodes;
        if (S_ISDIR(info.st_mode))
        {
            const int child = HostFolder::OpenChild(directory, name);
            if (child >= 0)
            {
                Usage(child, blocks, inodes);
                close(child);
            }
        }
        else if (S_ISREG(info.st_mode))
            blocks += BlocksOf(static_cast<std::uint64_t>(info.st_size));
    }
}

void Usage(const Flash& f, const char* folder, std::uint32_t& blocks, std::uint32_t& inodes)
{
    const int directory = f.folder.OpenFolder(folder);
    if (directory < 0)
        return;
    Usage(directory, blocks, inodes);
    close(directory);
}

// Works out which limits would be passed if this many blocks and inodes were added, as a set of
// bits; 0 means that it all fits. Reaching a limit exactly is allowed: with 2047 of 2048 home
// blocks used, one more fits and two do not. The sums are made in 64 bits so that a huge request
// cannot wrap round and seem to fit.
std::uint32_t CheckAnswer(Flash& f, std::uint32_t blocks, std::uint32_t inodes)
{
    if (!f.usage.known)
    {
        // The walk measures host files, which do not yet show the gathered bytes. A write arrives
        // here without having settled them.
        SettlePending(f);
        f.usage = Flash::Usage{};
        Usage(f, "", f.usage.sysBlocks, f.usage.sysInodes);
        Usage(f, kHomeDir, f.usage.homeBlocks, f.usage.homeInodes);
        f.usage.known = true;
    }
    const std::uint32_t sysBlocks = f.usage.sysBlocks, sysInodes = f.usage.sysInodes;
    const std::uint32_t homeBlocks = f.usage.homeBlocks, homeInodes = f.usage.homeInodes;
    std::uint32_t answer = 0;
    if (std::uint64_t{homeBlocks} + blocks > f.homeBlocks)
        answer |= NAND_CHECK_HOME_NO_SPACE;
    if (std::uint64_t{homeInodes} + inodes > f.homeInodes)
        answer |= NAND_CHECK_HOME_NO_INODES;
    if (std::uint64_t{sysBlocks} + blocks > f.systemBlocks)
        answer |= NAND_CHECK_SYS_NO_SPACE;
    if (std::uint64_t{sysInodes} + inodes > f.systemInodes)
        answer |= NAND_CHECK_SYS_NO_INODES;
    return answer;
}

// pwrite may take fewer bytes than it was given, so the rest is tried again from where it stopped.
// On false, part of the data may already be in the file.
bool WriteAll(int fd, const void* data, std::size_t size, off_t offset)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size)
    {
        ssize_t n = pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Removes shadows left by a process that died before its close, and the
// console's scratch folder, as a restart of the console would.
void Sweep(int directory, bool removeAll)
{
    // The names are collected before the loop begins, so entries are not removed from a folder
    // while it is being read.
    for (const std::string& name : Names(directory))
    {
        struct stat info;
        if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            const int child = HostFolder::OpenChild(directory, name);
            if (child >= 0)
            {
                Sweep(child, removeAll);
                close(child);
            }
            // The child was emptied first, since a folder can be removed only when nothing is left
            // in it.
            if (removeAll)
                unlinkat(directory, name.c_str(), AT_REMOVEDIR);
        }
        else if (removeAll || name.compare(0, kShadowPrefix.size(), kShadowPrefix) == 0)
            unlinkat(directory, name.c_str(), 0);
    }
}

void Sweep(const Flash& f, const char* folder, bool removeAll)
{
    const int directory = f.folder.OpenFolder(folder);
    if (directory < 0)
        return;
    Sweep(directory, removeAll);
    close(directory);
}

// Handle 0 marks a closed file. The pointer stays good until the file is erased, since a map does
// not move its entries when others come or go.
OpenFile* Find(Flash& f, NANDFileInfo* info)
{
    if (!info || info->handle == 0)
        return nullptr;
    auto it = f.files.find(info->handle);
    return it == f.files.end() ? nullptr : &it->second;
}

// The first write of a file opened for writing copies it into its shadow.
bool MakeShadow(OpenFile& file)
{
    if (file.shadowFd >= 0)
        return true;
    file.shadow = std::string(kShadowPrefix) + file.name;
    int shadow = openat(file.directory, file.shadow.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (shadow < 0)
        return false;
    // The whole old file is copied because the shadow replaces all of it: a write in the middle
    // must keep the bytes around it. A file of 100000 bytes goes over as 65536 and 34464, and the
    // read that returns 0 ends the loop.
    std::vector<unsigned char> chunk(65536);
    off_t at = 0;
    for (;;)
    {
        ssize_t n = pread(file.fd, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !WriteAll(shadow, chunk.data(), static_cast<std::size_t>(n), at)))
        {
            // shadowFd is still -1 here, so the open file stays unwritten and a later write can
            // try again.
            close(shadow);
            unlinkat(file.directory, file.shadow.c_str(), 0);
            return false;
        }
        if (n == 0)
            break;
        at += n;
    }
    file.shadowFd = shadow;
    file.shadowLength = static_cast<std::uint64_t>(at);
    return true;
}

std::uint64_t LengthOf(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// Writes the gathered pieces; a failure is the file's, answered by its close.
bool Settle(Flash& f, OpenFile& file)
{
    if (file.pending.empty())
        return true;
    // Bytes are gathered only after MakeShadow has succeeded, so shadowFd is valid whenever
    // pending holds something.
    const bool written = WriteAll(file.shadowFd, file.pending.data(), file.pending.size(), file.pendingAt);
    if (!written)
    {
        file.failedWrite = ResultFromErrno(errno);
        f.usage.known = false;
    }
    // Cleared after a failure as well: the pieces are not tried again, and failedWrite makes the
    // close throw the shadow away.
    file.pending.clear();
    return written;
}

void SettlePending(Flash& f)
{
    // The results are not looked at here because each failure is kept in its own file's
    // failedWrite.
    for (auto& [handle, file] : f.files)
        Settle(f, file);
}

// Pieces gathered past this go to the shadow at once.
constexpr std::size_t kPendingLimit = 256 * 1024;

} // namespace

std::int32_t NANDInit()
{
    Flash& f = State();
    Held lock(f);
    if (!f.rooted)
        return NAND_RESULT_FATAL_ERROR;
    for (const char* folder : {kHomeDir, "/tmp"})
    {
        const int made = f.folder.MakeFolders(folder);
        if (made < 0)
            return NAND_RESULT_FATAL_ERROR;
        close(made);
    }
    // With files open, the shadows on disk may be theirs, so nothing is swept. Otherwise /tmp is
    // emptied, and elsewhere just the shadows go.
    if (f.files.empty())
    {
        Sweep(f, "/tmp", true);
        Sweep(f, "", false);
    }
    f.current = kHomeDir;
    return NAND_RESULT_OK;
}

std::int32_t NANDCreate(const char* path, std::uint8_t, std::uint8_t)
{
    Flash& f = State();
    Held lock(f);
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    Place place;
    if (std::int32_t result = Resolve(f, path, place); result != NAND_RESULT_OK)
        return result;
    struct stat info;
    if (place.Stat(info))
        return NAND_RESULT_EXISTS;
    if (TakeFault(f, NANDHostFault::NoSpace))
        return NAND_RESULT_MAXBLOCKS;
    // Asks for one inode and no blocks, since a new file is empty. Other bits in the answer, such
    // as a lack of space, do not stop it.
    if (CheckAnswer(f, 0, 1) & (NAND_CHECK_SYS_NO_INODES | NAND_CHECK_HOME_NO_INODES))
        return NAND_RESULT_MAXFILES;
    CrashStep(f);
    int fd = openat(place.directory, place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return ResultFromErrno(errno);
    close(fd);
    return NAND_RESULT_OK;
}

std::int32_t NANDDelete(const char* path)
{
    Flash& f = State();
    Held lock(f);
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    Place place;
    if (std::int32_t result = Resolve(f, path, place); result != NAND_RESULT_OK)
        return result;
    struct stat info;
    if (!place.Stat(info))
        return NAND_RESULT_NOEXISTS;
    CrashStep(f);
    // A folder has to be empty; otherwise the host's error comes back as NAND_RESULT_NOTEMPTY.
    if (unlinkat(place.directory, place.name.c_str(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return ResultFromErrno(errno);
    return NAND_RESULT_OK;
}

std::int32_t NANDOpen(const char* path, NANDFileInfo* info, std::uint8_t access)
{
    Flash& f = State();
    Held lock(f);
    if (!info || access == 0 || access > NAND_ACCESS_RW)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    // The handle in info is read before it is set, so the caller starts with 0 there. NANDClose
    // puts it back to 0, which lets the same info be used again.
    if (info->handle != 0 && f.files.count(info->handle))
        return NAND_RESULT_OPENFD;
    OpenFile file;
    Place place;
    if (std::int32_t result = Resolve(f, path, place, &file.inHome); result != NAND_RESULT_OK)
        return result;
    struct stat status;
    if (!place.Stat(status))
        return NAND_RESULT_NOEXISTS;
    if (!S_ISREG(status.st_mode))
        return NAND_RESULT_ACCESS;
    // Opened for reading whatever access was asked for, because writes go to the shadow and never
    // to this descriptor.
    file.fd = openat(place.directory, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file.fd < 0)
        return ResultFromErrno(errno);
    // The file keeps its folder, where its shadow is made and renamed.
    file.directory = place.directory;
    // Without this, the destructor of place would close the folder that the open file now owns.
    place.directory = -1;
    file.name = std::move(place.name);
    file.access = access;
    info->handle = f.nextHandle++;
    if (f.nextHandle <= 0)
        f.nextHandle = 1;
    f.files.emplace(info->handle, std::move(file));
    return NAND_RESULT_OK;
}

std::int32_t NANDClose(NANDFileInfo* info)
{
    Flash& f = State();
    Held lock(f);
    OpenFile* file = Find(f, info);
    if (!file)
        return NAND_RESULT_INVALID;
    std::int32_t result = NAND_RESULT_OK;
    // No shadow means that nothing was written, and the file on the host is left untouched.
    if (file->shadowFd >= 0)
    {
        // Flush, then rename: the file is either the old one or the new one.
        CrashStep(f);
        // Held has already settled this file's last pieces, so a failure to write them is included
        // here.
        result = file->failedWrite;
        // The data has to reach the disk before the rename; otherwise a power loss could leave the
        // new name on incomplete contents.
        if (result == NAND_RESULT_OK && fsync(file->shadowFd) != 0)
            result = ResultFromErrno(errno);
        close(file->shadowFd);
        CrashStep(f);
        if (result == NAND_RESULT_OK &&
            renameat(file->directory, file->shadow.c_str(), file->directory, file->name.c_str()) != 0)
            result = ResultFromErrno(errno);
        // After a failure the old file stays under its name and the shadow is removed. After
        // success, syncing the folder makes the rename itself last.
        if (result != NAND_RESULT_OK)
            unlinkat(file->directory, file->shadow.c_str(), 0);
        else
            fsync(file->directory);
    }
    // The file is closed whatever the result, so a caller that gets an error has no handle left to
    // close again.
    close(file->fd);
    close(file->directory);
    f.files.erase(info->handle);
    info->handle = 0;
    return result;
}

std::int32_t NANDRead(NANDFileInfo* info, void* buffer, std::uint32_t length)
{
    Flash& f = State();
    Held lock(f);
    OpenFile* file = Find(f, info);
    // The count comes back as a signed 32-bit number, which sets the limit on length. Bad
    // arguments are turned away before the faults are looked at, so they do not use one up.
    if (!file || (!buffer && length) || !(file->access & NAND_ACCESS_READ) || length > 0x7FFFFFFFu)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    if (TakeFault(f, NANDHostFault::Corrupt))
        return NAND_RESULT_CORRUPT;
    // Once the file has been written to, reads come from the shadow and see those writes, although
    // other readers of the path see the old file until the close.
    int fd = file->shadowFd >= 0 ? file->shadowFd : file->fd;
    ssize_t n;
    do
        n = pread(fd, buffer, length, file->position);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return ResultFromErrno(errno);
    // Moves by what was really read: near the end that is less than length, and at the end it is
    // 0.
    file->position += static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(n);
}

std::int32_t NANDWrite(NANDFileInfo* info, const void* data, std::uint32_t length)
{
    Flash& f = State();
    Held lock(f, Held::kKeepUsage);
    OpenFile* file = Find(f, info);
    if (!file || (!data && length) || !(file->access & NAND_ACCESS_WRITE) || length > 0x7FFFFFFFu)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    std::uint64_t end = std::uint64_t{file->position} + length;
    // The kept length spares a host call and counts gathered bytes that fstat would not see yet.
    std::uint64_t oldLength = file->shadowFd >= 0 ? file->shadowLength : LengthOf(file->fd);
    if (end > oldLength)
    {
        if (TakeFault(f, NANDHostFault::NoSpace))
            return NAND_RESULT_MAXBLOCKS;
        // Only a write that takes new blocks can run out of them.
        if (std::uint32_t more = BlocksOf(end) - BlocksOf(oldLength); more > 0)
        {
            std::uint32_t answer = CheckAnswer(f, more, 0);
            // The system limit holds for every file, the home limit just for those under the home
            // folder.
            if ((answer & NAND_CHECK_SYS_NO_SPACE) || (file->inHome && (answer & NAND_CHECK_HOME_NO_SPACE)))
                return NAND_RESULT_MAXBLOCKS;
        }
    }
    // A shadow made now is a file more, and a failed write leaves a length
    // nobody worked out: the next check walks the flash again.
    const bool shadowed = file->shadowFd >= 0;
    if (!MakeShadow(*file))
    {
        f.usage.known = false;
        return NAND_RESULT_UNKNOWN;
    }
    if (!shadowed)
        f.usage.known = false;
    // Half the data is taken and the halved length is returned: 9 bytes become 4 and the position
    // moves by 4. A one-byte write does not use the fault up, since half of it would be nothing.
    if (length > 1 && TakeFault(f, NANDHostFault::ShortWrite))
        length /= 2;
    CrashStep(f);
    // The gathered bytes form one unbroken run from pendingAt. A piece that does not continue the
    // run sends the old one to the shadow first, or it would land at the wrong offset.
    if (!file->pending.empty() && file->position != file->pendingAt + file->pending.size() && !Settle(f, *file))
        return file->failedWrite;
    if (TakeFault(f, NANDHostFault::FailedWrite))
    {
        // Earlier pieces go out first, then half of this one, so the shadow is left as a write
        // broken off midway would leave it. The position does not move, and the failure kept below
        // makes the close discard the shadow.
        if (Settle(f, *file))
            WriteAll(file->shadowFd, data, length / 2, file->position);
        file->failedWrite = NAND_RESULT_UNKNOWN;
        // The half piece may have lengthened the shadow, so its length is read again from the
        // host.
        file->shadowLength = LengthOf(file->shadowFd);
        f.usage.known = false;
        return file->failedWrite;
    }
    if (file->pending.empty())
        file->pendingAt = file->position;
    const auto* bytes = static_cast<const unsigned char*>(data);
    file->pending.insert(file->pending.end(), bytes, bytes + length);
    if (file->pending.size() >= kPendingLimit && !Settle(f, *file))
        return file->failedWrite;
    file->position += length;
    file->shadowLength = std::max<std::uint64_t>(file->shadowLength, file->position);
    // Brings the kept usage up to date without a walk. An overwrite inside the old length takes no
    // blocks and adds nothing.
    if (const std::uint64_t written = file->position; f.usage.known && written > oldLength)
    {
        const std::uint32_t more = BlocksOf(written) - BlocksOf(oldLength);
        f.usage.sysBlocks += more;
        if (file->inHome)
            f.usage.homeBlocks += more;
    }
    return static_cast<std::int32_t>(length);
}

std::int32_t NANDSeek(NANDFileInfo* info, std::int32_t offset, std::int32_t whence)
{
    Flash& f = State();
    Held lock(f);
    OpenFile* file = Find(f, info);
    if (!file)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    // Held has settled the gathered pieces, so the host's size is the full length, writes not yet
    // closed included.
    std::int64_t length = static_cast<std::int64_t>(LengthOf(file->shadowFd >= 0 ? file->shadowFd : file->fd));
    std::int64_t base = whence == NAND_SEEK_SET ? 0 : whence == NAND_SEEK_CUR ? file->position : length;
    if (whence < NAND_SEEK_SET || whence > NAND_SEEK_END)
        return NAND_RESULT_INVALID;
    std::int64_t target = base + offset;
    // The flash cannot seek past the end of a file.
    if (target < 0 || target > length)
        return NAND_RESULT_INVALID;
    file->position = static_cast<std::uint32_t>(target);
    return static_cast<std::int32_t>(target);
}

std::int32_t NANDGetLength(NANDFileInfo* info, std::uint32_t* length)
{
    Flash& f = State();
    Held lock(f);
    OpenFile* file = Find(f, info);
    if (!file || !length)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    *length = static_cast<std::uint32_t>(LengthOf(file->shadowFd >= 0 ? file->shadowFd : file->fd));
    return NAND_RESULT_OK;
}

std::int32_t NANDGetType(const char* path, std::uint8_t* type)
{
    Flash& f = State();
    Held lock(f);
    if (!type)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    Place place;
    if (std::int32_t result = Resolve(f, path, place); result != NAND_RESULT_OK)
        return result;
    struct stat info;
    if (!place.Stat(info))
        return NAND_RESULT_NOEXISTS;
    // Other kinds of host entry, such as a socket, have no type on the flash and are refused;
    // links were already turned away by Resolve.
    if (S_ISREG(info.st_mode))
        *type = NAND_TYPE_FILE;
    else if (S_ISDIR(info.st_mode))
        *type = NAND_TYPE_DIR;
    else
        return NAND_RESULT_ACCESS;
    return NAND_RESULT_OK;
}

std::int32_t NANDMove(const char* path, const char* directory)
{
    Flash& f = State();
    Held lock(f);
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    Place from;
    Place to;
    if (std::int32_t result = Resolve(f, path, from); result != NAND_RESULT_OK)
        return result;
    if (std::int32_t result = Resolve(f, directory, to); result != NAND_RESULT_OK)
        return result;
    struct stat info;
    if (!from.Stat(info))
        return NAND_RESULT_NOEXISTS;
    if (!S_ISREG(info.st_mode))
        return NAND_RESULT_ACCESS;
    Place target;
    // Resolve gives the folder that holds the destination and the destination's name, so the
    // destination itself is opened here. If it is missing or not a folder, nothing is moved.
    target.directory = HostFolder::OpenChild(to.directory, to.name);
    if (target.directory < 0)
        return NAND_RESULT_NOEXISTS;
    CrashStep(f);
    // The file keeps its name; only its folder changes.
    if (renameat(from.directory, from.name.c_str(), target.directory, from.name.c_str()) != 0)
        return ResultFromErrno(errno);
    return NAND_RESULT_OK;
}

std::int32_t NANDGetHomeDir(char* path)
{
    if (!path)
        return NAND_RESULT_INVALID;
    // The caller's buffer needs room for 30 characters, the closing zero included. The path is a
    // constant, so no lock is taken.
    std::strcpy(path, kHomeDir);
    return NAND_RESULT_OK;
}

std::int32_t NANDCheck(std::uint32_t blocks, std::uint32_t inodes, std::uint32_t* answer)
{
    Flash& f = State();
    Held lock(f);
    if (!answer)
        return NAND_RESULT_INVALID;
    if (TakeFault(f, NANDHostFault::Busy))
        return NAND_RESULT_BUSY;
    if (!f.rooted)
        return NAND_RESULT_FATAL_ERROR;
    *answer = CheckAnswer(f, blocks, inodes);
    // A shortage is told through the bits of the answer; the call itself still returns
    // NAND_RESULT_OK, so callers have to look at both.
    if (TakeFault(f, NANDHostFault::NoSpace))
        *answer |= NAND_CHECK_HOME_NO_SPACE | NAND_CHECK_SYS_NO_SPACE;
    return NAND_RESULT_OK;
}

bool NANDHostSetRoot(const char* directory)
{
    if (!directory || !*directory)
        return false;
    // Resolves links and relative parts once, so the root no longer depends on the working
    // directory.
    char* resolved = realpath(directory, nullptr);
    if (!resolved)
        return false;
    std::string real(resolved);
    std::free(resolved);
    struct stat info;
    if (stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(real.c_str(), R_OK | W_OK | X_OK) != 0)
        return false;
    Flash& f = State();
    // Leaves room for the closing zero that the memcpy below copies along with the path.
    if (real.size() >= sizeof(f.published))
        return false;
    // Keeps the flash from being the host's entire file system, where a sweep or a delete would
    // reach everything.
    if (real == "/")
        return false;
    Held lock(f);
    if (!f.folder.SetRoot(real.c_str()))
        return false;
    f.rooted = true;
    std::memcpy(f.published, real.c_str(), real.size() + 1);
    return true;
}

const char* NANDHostGetRoot()
{
    // An empty string until a root is set. The pointer stays valid for the whole run, but its text
    // changes when another root is set.
    return State().published;
}

void NANDHostSetCapacity(std::uint32_t systemBlocks, std::uint32_t systemInodes, std::uint32_t homeBlocks,
                         std::uint32_t homeInodes)
{
    Flash& f = State();
    Held lock(f);
    f.systemBlocks = systemBlocks;
    f.systemInodes = systemInodes;
    f.homeBlocks = homeBlocks;
    f.homeInodes = homeInodes;
}

// Holds one fault at a time, so a new one replaces the last. A count of 0 clears it, and a
// negative count keeps it going.
void NANDHostInjectFault(NANDHostFault fault, int count)
{
    Flash& f = State();
    Held lock(f);
    f.fault = count == 0 ? NANDHostFault::None : fault;
    f.faultCount = fault == NANDHostFault::None ? 0 : count;
}

int NANDHostBusyAnswers()
{
    Flash& f = State();
    Held lock(f);
    return f.busyAnswers;
}

void NANDHostCrashAtStep(int step)
{
    Flash& f = State();
    Held lock(f);
    // Counts from now, not from the start of the run: 1 ends the process at the next step, and 0
    // or less turns it off.
    f.crashStep = step > 0 ? step : 0;
}

long NANDHostStepCount()
{
    Flash& f = State();
    Held lock(f);
    return f.steps;
}

void NANDHostReset()
{
    Flash& f = State();
    Held lock(f);
    // A default Flash supplies the starting values, so they are written down once, in the struct.
    // The root, the open files and the next handle are not reset.
    const Flash fresh;
    f.current = fresh.current;
    f.systemBlocks = fresh.systemBlocks;
    f.systemInodes = fresh.systemInodes;
    f.homeBlocks = fresh.homeBlocks;
    f.homeInodes = fresh.homeInodes;
    f.fault = NANDHostFault::None;
    f.faultCount = 0;
    f.busyAnswers = 0;
    f.crashStep = 0;
    f.steps = 0;
}
