/*
 * Splits a caller's path into names and walks them from the root, holding one open directory at a
 * time, so each lookup is relative to a folder already open. Open and Remove get the last name's
 * folder from OpenParent and act on that name there, while OpenFolder and MakeFolders walk every
 * name. SetRoot must succeed first; the mutex guards only the root string, which a walk copies at
 * its start. HostFile's functions need nothing but a descriptor.
 */
#include "platform/host/HostFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The names of a relative path; false for a name that climbs or is too
// long. Both separators count.
bool SplitNames(const char* path, std::vector<std::string>& names)
{
    // Empty names and "." are dropped, so "/a//./b\c" gives a, b, c: a leading separator still
    // means the root folder. An empty path succeeds with no names.
    std::string_view rest(path);
    while (!rest.empty())
    {
        const std::size_t cut = rest.find_first_of("/\\");
        const std::string_view name = rest.substr(0, cut);
        // Without the npos case, cut + 1 would wrap to 0 and the last name would be taken forever.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (name.empty() || name == ".")
            continue;
        if (name == ".." || name.size() > NAME_MAX)
            return false;
        names.emplace_back(name);
    }
    return true;
}

// Folds only A to Z, whatever the locale; bytes of other letters must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::string HostFolder::Entry(int directory, const std::string& name) const
{
    struct stat info;
    // An exact spelling wins over the listing. Without mIgnoreCase the name comes back unchecked,
    // so a non-empty answer does not prove that the entry exists.
    if (!mIgnoreCase || fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    // closedir closes the descriptor it was given, so a duplicate is listed and the caller's stays
    // open. Both share one read position: a second listing of the same descriptor would not start
    // at the beginning.
    const int listed = dup(directory);
    if (listed < 0)
        return std::string();
    DIR* listing = fdopendir(listed);
    if (!listing)
    {
        close(listed);
        return std::string();
    }
    std::string found;
    while (const dirent* entry = readdir(listing))
    {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == ".." || !EqualNoCase(candidate, name))
            continue;
        // Taking the smallest makes the answer independent of the listing's order: for "readme",
        // "README" wins over "Readme".
        if (found.empty() || candidate < found)
            found = candidate;
    }
    closedir(listing);
    return found;
}

bool HostFolder::SetRoot(const char* directory)
{
    if (!directory)
        return false;
    char resolved[PATH_MAX];
    // Stored absolute and with its own links resolved, which the prefix check in OpenThroughLinks
    // relies on.
    if (!realpath(directory, resolved))
        return false;
    struct stat info;
    if (stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    mRoot = resolved;
    return true;
}

std::string HostFolder::GetRoot() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRoot;
}

// A link answers ELOOP, so that callers can tell it from a missing folder.
int HostFolder::OpenChild(int directory, const std::string& name)
{
    const int child = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child >= 0)
        return child;
    const int error = errno;
    struct stat info;
    // Opening a link with O_DIRECTORY may fail with ENOTDIR, so the entry itself is looked at;
    // otherwise the first error is put back, since fstatat may have changed it.
    errno = fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode) ? ELOOP : error;
    return -1;
}

namespace
{

void CloseKeepingErrno(int descriptor)
{
    const int error = errno;
    close(descriptor);
    errno = error;
}

} // namespace

// The caller owns the descriptor returned. A count of 0 opens the root itself, which is how
// OpenParent handles a path of one name.
int HostFolder::Walk(const std::vector<std::string>& names, std::size_t count, bool make) const
{
    const std::string root = GetRoot();
    if (root.empty())
    {
        errno = ENOENT;
        return -1;
    }
    int directory = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = 0; directory >= 0 && i < count; ++i)
    {
        std::string entry = Entry(directory, names[i]);
        if (entry.empty() && make)
            entry = names[i];
        // EEXIST is the usual case of a folder already there. A plain file of that name also
        // passes here, but OpenChild then refuses it.
        if (make && mkdirat(directory, entry.c_str(), 0755) != 0 && errno != EEXIST)
        {
            CloseKeepingErrno(directory);
            return -1;
        }
        const int next = entry.empty() ? (errno = ENOENT, -1) : OpenChild(directory, entry);
        // The parent is closed only after the child is opened from it, and a failed open's errno
        // must outlast the close to reach the caller.
        CloseKeepingErrno(directory);
        directory = next;
    }
    return directory;
}

int HostFolder::OpenParent(const char* path, std::string& leaf) const
{
    std::vector<std::string> names;
    if (!path || !SplitNames(path, names) || names.empty())
    {
        errno = EINVAL;
        return -1;
    }
    // For "saves/a.bin" this opens "saves" and leaves "a.bin" to be looked up in it.
    const int directory = Walk(names, names.size() - 1, false);
    if (directory < 0)
        return -1;
    leaf = Entry(directory, names.back());
    if (leaf.empty())
    {
        close(directory);
        errno = ENOENT;
        return -1;
    }
    return directory;
}

int HostFolder::OpenFolder(const char* path) const
{
    std::vector<std::string> names;
    if (!path || !SplitNames(path, names))
    {
        errno = EINVAL;
        return -1;
    }
    return Walk(names, names.size(), false);
}

int HostFolder::MakeFolders(const char* path) const
{
    std::vector<std::string> names;
    if (!path || !SplitNames(path, names))
    {
        errno = EINVAL;
        return -1;
    }
    return Walk(names, names.size(), true);
}

int HostFolder::OpenThroughLinks(const char* path, int flags) const
{
    std::vector<std::string> names;
    if (!path || !SplitNames(path, names) || names.empty())
        return -1;
    const std::string root = GetRoot();
    if (root.empty())
        return -1;
    // An empty string stands for "/", so that appending "/" and an entry does not begin with two
    // slashes.
    std::string host = root == "/" ? std::string() : root;
    for (const std::string& name : names)
    {
        const int directory = open(host.empty() ? "/" : host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0)
            return -1;
        const std::string entry = Entry(directory, name);
        close(directory);
        if (entry.empty())
            return -1;
        host += "/" + entry;
    }
    char* resolved = realpath(host.c_str(), nullptr);
    if (!resolved)
        return -1;
    const std::string real(resolved);
    std::free(resolved);
    // The separator is compared too: with root "/disc", "/disc/a" passes, but "/disc2/a" fails
    // because '2' stands where '/' must. The root itself is not inside.
    const bool inside =
        root == "/" ? !real.empty() && real[0] == '/'
                    : real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
    if (!inside)
        return -1;
    // The resolved path has no link left to follow.
    return open(real.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
}

int HostFolder::Open(const char* path, int flags, unsigned int mode) const
{
    std::string leaf;
    int descriptor = -1;
    const int directory = OpenParent(path, leaf);
    if (directory >= 0)
    {
        descriptor = openat(directory, leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        close(directory);
    }
    // Tried only after the link-free way failed, and never with O_CREAT, so no file is created
    // through a link.
    if (descriptor < 0 && mLinksInside && !(flags & O_CREAT))
        descriptor = OpenThroughLinks(path, flags);
    if (descriptor < 0)
        return -1;
    struct stat info;
    // A folder can be opened for reading as well, so the type is checked on the open descriptor.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

int HostFolder::Open(const char* path, HostOpen how) const
{
    switch (how)
    {
    case HostOpen::Read:
        return Open(path, O_RDONLY);
    case HostOpen::ReadWrite:
        return Open(path, O_RDWR);
    case HostOpen::Create:
        return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    case HostOpen::CreateReadWrite:
        return Open(path, O_RDWR | O_CREAT | O_TRUNC);
    }
    return -1;
}

bool HostFolder::Remove(const char* path) const
{
    std::string leaf;
    const int directory = OpenParent(path, leaf);
    if (directory < 0)
        return false;
    // Unlinks a link itself, not its target; a folder is refused.
    const bool removed = unlinkat(directory, leaf.c_str(), 0) == 0;
    close(directory);
    return removed;
}

namespace HostFile
{

// A short count means the end of the file or an error, without telling which. The descriptor's own
// position is neither used nor moved.
unsigned long ReadAt(int descriptor, void* buffer, unsigned long size, std::uint64_t offset)
{
    unsigned long done = 0;
    while (done < size)
    {
        const ssize_t got =
            pread(descriptor, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

unsigned long WriteAt(int descriptor, const void* data, unsigned long size, std::uint64_t offset, bool& failed)
{
    failed = false;
    unsigned long done = 0;
    while (done < size)
    {
        const ssize_t put =
            pwrite(descriptor, static_cast<const char*>(data) + done, size - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as a failure too, or the loop might never end.
        if (put <= 0)
        {
            failed = true;
            break;
        }
        done += static_cast<unsigned long>(put);
    }
    return done;
}

bool Truncate(int descriptor, std::uint64_t length)
{
    return ftruncate(descriptor, static_cast<off_t>(length)) == 0;
}

bool Size(int descriptor, std::uint64_t& size)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// Ignores a negative descriptor, so the result of a failed Open can be passed.
void Close(int descriptor)
{
    if (descriptor >= 0)
        close(descriptor);
}

} // namespace HostFile
