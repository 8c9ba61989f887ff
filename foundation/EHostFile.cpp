/*
 * Opens files below one process-wide root folder and presents them as EFile objects. SetRoot must
 * succeed before opens can work, and Register makes Creator the file system's hard-disk handler.
 * Each object owns its descriptor and keeps its own position and length, which reads, writes and
 * seeks use and update.
 */
#include "foundation/EHostFile.h"

#include "platform/host/HostFolder.h"

#include <climits>
#include <new>

#include <fcntl.h>

namespace
{

// Never destroyed: host files may be closed from threads that outlive the
// statics.
HostFolder& Folder()
{
    alignas(HostFolder) static unsigned char storage[sizeof(HostFolder)];
    static HostFolder* folder = new (storage) HostFolder;
    return *folder;
}

// The root as GetRoot hands it out: it stays valid until the next SetRoot.
std::string& PublishedRoot()
{
    static std::string* root = new std::string;
    return *root;
}

} // namespace

bool EHostFile::SetRoot(const char* directory)
{
    if (!Folder().SetRoot(directory))
        return false;
    // Copied only after the folder has accepted the directory, so a failed call leaves the
    // published name matching the root still in use.
    PublishedRoot() = Folder().GetRoot();
    return true;
}

const char* EHostFile::GetRoot()
{
    return PublishedRoot().c_str();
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
    int flags = 0;
    // Writing without truncation opens the file for reading as well; only a truncating mode that
    // does not ask to read gets O_WRONLY.
    if (ioMode & EFile::eIOWrite)
        flags |= (ioMode & EFile::eIORead) || !(ioMode & EFile::eIOTruncate) ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;
    // Only truncating modes create a file; the others fail when it does not exist.
    if (ioMode & EFile::eIOTruncate)
        flags |= O_CREAT | O_TRUNC;
    const int descriptor = Folder().Open(path, flags);
    if (descriptor < 0)
        return nullptr;
    std::uint64_t size = 0;
    // Length and position are unsigned int, so a larger file is refused rather than having its
    // size cut.
    if (!HostFile::Size(descriptor, size) || size > UINT_MAX)
    {
        HostFile::Close(descriptor);
        return nullptr;
    }
    // From here the object's destructor closes the descriptor; every earlier failure has to close
    // it by hand.
    auto* file = new (std::nothrow) EHostFile(descriptor);
    if (!file)
    {
        HostFile::Close(descriptor);
        return nullptr;
    }
    file->SetName(path);
    file->mIOMode = static_cast<IOMode>(ioMode);
    file->mAccessMode = access;
    file->mDeviceType = eDeviceHardDisk;
    file->mLength = static_cast<unsigned int>(size);
    return file;
}

bool EHostFile::Remove(const char* path)
{
    return Folder().Remove(path);
}

EHostFile::~EHostFile()
{
    HostFile::Close(mDescriptor);
}

void EHostFile::Destroy()
{
    delete this;
}

unsigned long EHostFile::Read(void* buffer, unsigned long size)
{
    const unsigned long done = HostFile::ReadAt(mDescriptor, buffer, size, mPosition);
    mPosition += static_cast<unsigned int>(done);
    return done;
}

unsigned long EHostFile::Write(const void* data, unsigned long size)
{
    bool failed = false;
    const unsigned long done = HostFile::WriteAt(mDescriptor, data, size, mPosition, failed);
    if (failed)
        mError = true;
    mPosition += static_cast<unsigned int>(done);
    // Overwriting inside the file leaves the length alone; writing 10 bytes at position 95 of a
    // 100-byte file makes it 105.
    if (mPosition > mLength)
        mLength = mPosition;
    return done;
}

unsigned int EHostFile::Seek(unsigned int offset, SeekType type)
{
    // From the current position the offset is read as signed: 0xFFFFFFFC at position 10 gives 6.
    // From the end it counts backwards: 10 in a 100-byte file gives 90. A target outside the
    // unsigned int range sets the error and leaves the position unchanged.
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
    if (!HostFile::Truncate(mDescriptor, length))
        return false;
    mLength = length;
    return true;
}
