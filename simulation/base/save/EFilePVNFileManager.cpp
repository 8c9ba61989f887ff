/*
 * Opens, creates, tests and deletes host files below one root folder, handing open ones out as
 * PVNFile objects. An open goes through the engine's file system, for which HostDiskFile::Creator
 * is registered as the maker of hard-disk files; the creator gets a descriptor from the shared
 * folder and wraps it. OpenFile then wraps that engine file in a PVNFileImpl, which narrows
 * unsigned sizes and positions to int. The folder is one static object, so a root set through one
 * manager holds for every other.
 */
#include "simulation/base/save/EFilePVNFileManager.h"

#include "foundation/io/ENgcFileSystem.h"
#include "platform/host/HostFolder.h"

#include <climits>
#include <new>
#include <string>

namespace
{

// Never destroyed: files may be closed from threads that outlive the statics.
HostFolder& Folder()
{
    alignas(HostFolder) static unsigned char storage[sizeof(HostFolder)];
    // Placement new into static storage registers no destructor to run at exit, and the static
    // pointer makes construction happen once even if threads race to the first call.
    static HostFolder* folder = new (storage) HostFolder;
    return *folder;
}

// The engine's hard-disk files: host files below the root.
class HostDiskFile : public EFile
{
public:
    // Modes as for fopen: "r" reads, "r+" reads and writes, "w" creates or
    // empties. Null when the name is refused or the file cannot be opened.
    static EFile* Creator(EFile*, const char* path, const char* mode, EFile::DeviceType, EFile::AccessMode access,
                          unsigned int, unsigned int)
    {
        unsigned int ioMode = 0;
        EFileSystem::ParseMode(mode, ioMode);
        HostOpen how = HostOpen::Read;
        // Truncation is tested before writing because a mode may carry both bits, and the write
        // branch alone would open without emptying.
        if (ioMode & EFile::eIOTruncate)
            how = ioMode & EFile::eIORead ? HostOpen::CreateReadWrite : HostOpen::Create;
        else if (ioMode & EFile::eIOWrite)
            how = HostOpen::ReadWrite;
        const int descriptor = Folder().Open(path, how);
        if (descriptor < 0)
            return nullptr;
        std::uint64_t size = 0;
        // Lengths and positions are kept in 32 bits, so a larger file is refused: 4294967296 bytes
        // would be stored as 0. Until a HostDiskFile holds the descriptor, each early return has
        // to close it.
        if (!HostFile::Size(descriptor, size) || size > UINT_MAX)
        {
            HostFile::Close(descriptor);
            return nullptr;
        }
        auto* file = new (std::nothrow) HostDiskFile(descriptor);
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

    ~HostDiskFile() override { HostFile::Close(mDescriptor); }
    HostDiskFile(const HostDiskFile&) = delete;
    HostDiskFile& operator=(const HostDiskFile&) = delete;

    void Destroy() override { delete this; }

    unsigned long Read(void* buffer, unsigned long size) override
    {
        const unsigned long done = HostFile::ReadAt(mDescriptor, buffer, size, mPosition);
        mPosition += static_cast<unsigned int>(done);
        return done;
    }

    unsigned long Write(const void* data, unsigned long size) override
    {
        bool failed = false;
        const unsigned long done = HostFile::WriteAt(mDescriptor, data, size, mPosition, failed);
        // The error stays set through later reads and writes until the next Seek reassigns it.
        if (failed)
            mError = true;
        mPosition += static_cast<unsigned int>(done);
        // Only a write that ends past the old end grows the length: 20 bytes at position 90 of a
        // 100-byte file make it 110.
        if (mPosition > mLength)
            mLength = mPosition;
        return done;
    }

    unsigned int Seek(unsigned int offset, SeekType type) override
    {
        long target = offset;
        // From the current position the offset is taken as signed, so 0xFFFFFFFC moves back 4.
        // From the end it is subtracted: 10 in a 100-byte file gives 90.
        if (type == eSeekCurrent)
            target = static_cast<long>(mPosition) + static_cast<int>(offset);
        else if (type == eSeekEnd)
            target = static_cast<long>(mLength) - static_cast<long>(offset);
        mError = target < 0 || target > static_cast<long>(UINT_MAX);
        if (!mError)
            mPosition = static_cast<unsigned int>(target);
        return mPosition;
    }

    unsigned int Tell() override { return mPosition; }
    int GetError() override { return mError ? -1 : 0; }

    // Cuts or extends the file.
    bool SetLength(unsigned int length)
    {
        if (!HostFile::Truncate(mDescriptor, length))
            return false;
        mLength = length;
        return true;
    }

private:
    explicit HostDiskFile(int descriptor) : mDescriptor(descriptor) {}

    int mDescriptor = -1;
    unsigned int mPosition = 0;
    bool mError = false;
};

// A disc or host file through the engine's file layer, with the name it was
// opened by.
class PVNFileImpl : public PVNFile
{
public:
    PVNFileImpl(EFile* file, const char* name) : mpFile(file), mName(name) {}
    // The wrapper owns the engine file and returns it to the file system that created it.
    ~PVNFileImpl() override { _eorFileSys.Destroy(mpFile); }
    PVNFileImpl(const PVNFileImpl&) = delete;
    PVNFileImpl& operator=(const PVNFileImpl&) = delete;

    int GetSize() override
    {
        const unsigned int length = mpFile->GetLength();
        return length > static_cast<unsigned int>(INT_MAX) ? -1 : static_cast<int>(length);
    }
    int Read(void* destination, int bytes) override
    {
        // A negative count is turned away before the cast, which would make it a huge unsigned
        // size.
        return bytes < 0 ? -1 : static_cast<int>(mpFile->Read(destination, static_cast<unsigned long>(bytes)));
    }
    int Write(const void* source, int bytes) override
    {
        return bytes < 0 ? -1 : static_cast<int>(mpFile->Write(source, static_cast<unsigned long>(bytes)));
    }
    bool Seek(int position) override
    {
        if (position < 0)
            return false;
        mpFile->Seek(static_cast<unsigned int>(position), EFile::eSeekStart);
        // A refused seek leaves the old position, so both the error and the resulting position are
        // checked. A host file accepts a position past its end.
        return mpFile->GetError() == 0 && mpFile->Tell() == static_cast<unsigned int>(position);
    }
    int Tell() override
    {
        const unsigned int position = mpFile->Tell();
        return position > static_cast<unsigned int>(INT_MAX) ? -1 : static_cast<int>(position);
    }
    int SetSize(int size) override
    {
        // Only host disk files can be resized; for another kind of engine file the cast gives null
        // and the result is -1.
        auto* host = dynamic_cast<HostDiskFile*>(mpFile);
        return host && size >= 0 && host->SetLength(static_cast<unsigned int>(size)) ? 0 : -1;
    }
    const char* GetName() override { return mName.c_str(); }

private:
    EFile* mpFile;
    std::string mName;
};

EFile* OpenEngineFile(const char* name, const char* mode)
{
    if (!_eorFileSys.IsInitialized())
        _eorFileSys.Init(EFile::eDeviceAny);
    _eorFileSys.RegisterFileCreator(EFile::eDeviceHardDisk, EFile::eIOAny, EFile::eAccessAny, nullptr,
                                    HostDiskFile::Creator);
    EFile* file = nullptr;
    _eorFileSys.Create(file, name, mode, EFile::eDeviceHardDisk, EFile::eAccessAny, 0, 0);
    return file;
}

} // namespace

bool EFilePVNFileManager::SetRoot(const char* directory)
{
    return Folder().SetRoot(directory);
}

PVNFile* EFilePVNFileManager::OpenFile(const char* name, bool write)
{
    // Neither mode empties the file, and creating one is left to CreateFile.
    EFile* file = OpenEngineFile(name, write ? "r+" : "r");
    if (!file)
        return nullptr;
    auto* wrapped = new (std::nothrow) PVNFileImpl(file, name);
    // Without a wrapper nothing else owns the engine file, so it is released here and the caller
    // gets null.
    if (!wrapped)
        _eorFileSys.Destroy(file);
    return wrapped;
}

bool EFilePVNFileManager::FileExists(const char* name)
{
    // Existence means that the file opens for reading; one that is present but cannot be opened
    // counts as absent.
    EFile* file = OpenEngineFile(name, "r");
    const bool opened = file != nullptr;
    _eorFileSys.Destroy(file);
    return opened;
}

bool EFilePVNFileManager::CreateFile(const char* name)
{
    // Mode "w" also succeeds on an existing file, whose contents are then lost.
    EFile* file = OpenEngineFile(name, "w");
    const bool created = file != nullptr;
    _eorFileSys.Destroy(file);
    return created;
}

bool EFilePVNFileManager::DeleteFile(const char* name)
{
    return Folder().Remove(name);
}

void EFilePVNFileManager::CloseFile(PVNFile* file)
{
    delete file;
}
