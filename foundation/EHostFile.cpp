#include "foundation/EHostFile.h"

#include "foundation/Printf.h"

#include <cerrno>
#include <climits>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct HostRoot
{
    std::mutex mutex;
    std::string path;
};

HostRoot& Root()
{
    static HostRoot root;
    return root;
}

// The names of a relative path; false for a name that climbs or is empty.
bool SplitNames(const char* path, std::vector<std::string>& names)
{
    std::string_view rest(path);
    while (!rest.empty())
    {
        const std::size_t cut = rest.find_first_of("/\\");
        const std::string_view name = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (name.empty() || name == ".")
            continue;
        if (name == ".." || name.size() > NAME_MAX)
            return false;
        names.emplace_back(name);
    }
    return !names.empty();
}

// Opens the folder that holds the path's last name, one folder at a time
// and never through a link, and hands that name back. -1 when refused.
int OpenParent(const char* path, std::string& leaf)
{
    std::vector<std::string> names;
    if (!path || !SplitNames(path, names))
        return -1;
    std::string root;
    {
        std::lock_guard<std::mutex> lock(Root().mutex);
        root = Root().path;
    }
    if (root.empty())
        return -1;
    int directory = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = 0; directory >= 0 && i + 1 < names.size(); ++i)
    {
        const int next = openat(directory, names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(directory);
        directory = next;
    }
    leaf = names.back();
    return directory;
}

} // namespace

bool EHostFile::SetRoot(const char* directory)
{
    if (!directory)
        return false;
    char resolved[PATH_MAX];
    if (!realpath(directory, resolved))
        return false;
    struct stat info;
    if (stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::lock_guard<std::mutex> lock(Root().mutex);
    Root().path = resolved;
    return true;
}

const char* EHostFile::GetRoot()
{
    std::lock_guard<std::mutex> lock(Root().mutex);
    return Root().path.c_str();
}

void EHostFile::Register(EFileSystem& fileSystem)
{
    if (!fileSystem.IsInitialized())
        fileSystem.Init(EFile::eDeviceAny);
    fileSystem.RegisterFileCreator(EFile::eDeviceHardDisk, EFile::eIOAny, EFile::eAccessAny, nullptr, Creator);
}

EFile* EHostFile::Creator(EFile*, const char* path, const char* mode, EFile::DeviceType, EFile::AccessMode access,
                          unsigned int, unsigned int)
{
    unsigned int ioMode = 0;
    EFileSystem::ParseMode(mode, ioMode);
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if (ioMode & EFile::eIOWrite)
        flags |= (ioMode & EFile::eIORead) || !(ioMode & EFile::eIOTruncate) ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;
    if (ioMode & EFile::eIOTruncate)
        flags |= O_CREAT | O_TRUNC;
    std::string leaf;
    const int directory = OpenParent(path, leaf);
    if (directory < 0)
        return nullptr;
    const int descriptor = openat(directory, leaf.c_str(), flags, 0644);
    close(directory);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(UINT_MAX))
    {
        close(descriptor);
        return nullptr;
    }
    auto* file = new (std::nothrow) EHostFile(descriptor);
    if (!file)
    {
        close(descriptor);
        return nullptr;
    }
    file->SetName(path);
    file->mIOMode = static_cast<IOMode>(ioMode);
    file->mAccessMode = access;
    file->mDeviceType = eDeviceHardDisk;
    file->mLength = static_cast<unsigned int>(info.st_size);
    return file;
}

bool EHostFile::Remove(const char* path)
{
    std::string leaf;
    const int directory = OpenParent(path, leaf);
    if (directory < 0)
        return false;
    const bool removed = unlinkat(directory, leaf.c_str(), 0) == 0;
    close(directory);
    return removed;
}

EHostFile::~EHostFile()
{
    if (mDescriptor >= 0)
        close(mDescriptor);
}

void EHostFile::Destroy()
{
    delete this;
}

unsigned long EHostFile::Read(void* buffer, unsigned long size)
{
    unsigned long done = 0;
    while (done < size)
    {
        const ssize_t got = pread(mDescriptor, static_cast<char*>(buffer) + done, size - done,
                                  static_cast<off_t>(mPosition) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    mPosition += static_cast<unsigned int>(done);
    return done;
}

unsigned long EHostFile::Write(const void* data, unsigned long size)
{
    unsigned long done = 0;
    while (done < size)
    {
        const ssize_t put = pwrite(mDescriptor, static_cast<const char*>(data) + done, size - done,
                                   static_cast<off_t>(mPosition) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
        {
            mError = true;
            break;
        }
        done += static_cast<unsigned long>(put);
    }
    mPosition += static_cast<unsigned int>(done);
    if (mPosition > mLength)
        mLength = mPosition;
    return done;
}

unsigned int EHostFile::Seek(unsigned int offset, SeekType type)
{
    long target = offset;
    if (type == eSeekCurrent)
        target = static_cast<long>(mPosition) + static_cast<int>(offset);
    else if (type == eSeekEnd)
        target = static_cast<long>(mLength) - static_cast<long>(offset);
    mError = target < 0 || target > static_cast<long>(UINT_MAX);
    if (!mError)
        mPosition = static_cast<unsigned int>(target);
    return mPosition;
}

bool EHostFile::SetLength(unsigned int length)
{
    if (ftruncate(mDescriptor, static_cast<off_t>(length)) != 0)
        return false;
    mLength = length;
    return true;
}
