// The file system: every file the engine opens is made by the one file
// system object, which scores its registered file creators against each
// request and lets the best one make the file. C-style wrappers give the same
// objects a stdio-like face.
#pragma once

#include "foundation/containers/TArray.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/EGlobalManager.h"

class EFileSystem : public EGlobalManagerClient
{
public:
    // Makes a new open file, or answers null. The first argument is unused.
    using CreatorFunction = EFile* (*)(EFile* unused, const char* path, const char* mode, EFile::DeviceType device,
                                       EFile::AccessMode access, unsigned int, unsigned int);

    struct FileCreator
    {
        CreatorFunction function = nullptr;
        unsigned int device = 0;
        unsigned int ioMode = 0;
        unsigned int access = 0;
        char extension[4] = {};

        bool operator==(const FileCreator& other) const;
    };

    static constexpr int kPriority = 3;
    // The device-state value that means ready.
    static constexpr unsigned int kDeviceReady = 11;

    EFileSystem();
    ~EFileSystem() override;

    bool Startup() override { return true; }
    // Removes every creator.
    void ManagedShutdown() override;
    // Whether a file could be opened: one is made with access 2 and
    // destroyed at once. The access argument is not used.
    virtual bool Access(const char* path, const char* mode, EFile::DeviceType device, EFile::AccessMode access);
    virtual bool Create(EFile*& out, const char* path, const char* mode, EFile::DeviceType device,
                        EFile::AccessMode access, unsigned int first, unsigned int second);
    // False when already initialised; otherwise starts the registry, sets
    // the default device, true.
    virtual bool Init(EFile::DeviceType device);
    virtual void InitResetFileList() {}
    virtual void AddFileToResetList(EFile*) {}
    virtual void DeleteFileFromResetList(EFile*) {}
    virtual void ShutdownResetList() {}

    // An equal creator already in the list is answered instead of a second.
    FileCreator RegisterFileCreator(EFile::DeviceType device, unsigned int ioMode, EFile::AccessMode access,
                                    const char* extension, CreatorFunction function);
    void Destroy(EFile*& file);
    // The best-scoring creator (the first of equals). Halts the program when
    // none qualifies: a file system without a creator for a request is a
    // program fault, not a missing file.
    CreatorFunction FindCreator(EFile::DeviceType device, unsigned int ioMode, EFile::AccessMode access,
                                const char* extension) const;
    // Always true; unknown letters are ignored.
    static bool ParseMode(const char* text, unsigned int& mode);

    bool IsInitialized() const { return mInitialized; }
    EFile::DeviceType GetDefaultDevice() const { return mDefaultDevice; }
    int GetCreatorCount() const { return mCreators.GetSize(); }
    bool HDDInitialized() const { return mDeviceState[0] == kDeviceReady; }
    bool HDDTmpInitialized() const { return mDeviceState[1] == kDeviceReady; }

protected:
    TArray<FileCreator> mCreators;
    bool mInitialized = false;
    EFile::DeviceType mDefaultDevice = EFile::eDeviceAny;
    unsigned int mDeviceState[3] = {4, 4, 4};
};

// stdio-like wrappers; the handle is the EFile.
EFile* efopen(const char* path, const char* mode);
void efclose(EFile* file);
unsigned long efread(void* buffer, unsigned long size, unsigned long count, EFile* file);
// whence 0, 1, 2 as for fseek; answers the file's error state.
int efseek(EFile* file, long offset, int whence);
long eftell(EFile* file);
