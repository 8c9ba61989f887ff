// The console's file system and its disc file: read-only files read through
// a buffer refilled from 2,048-byte sector boundaries.
#pragma once

#include "foundation/io/EFileSystem.h"
#include "platform/dvd/DVD.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ENgcFileSystem : public EFileSystem
{
public:
    ENgcFileSystem() = default;
    ~ENgcFileSystem() override;

    // Starts the drive, then the base initialisation (the disc is the
    // default device when any is asked for), and registers the disc and
    // capture creators. Answers whether the base initialisation happened now.
    bool Init(EFile::DeviceType device) override;

    // The files to close before a console reset.
    void InitResetFileList() override;
    void AddFileToResetList(EFile* file) override;
    void DeleteFileFromResetList(EFile* file) override;
    // Destroys every listed file and drops the list.
    void ShutdownResetList() override;
    int GetResetListSize() const { return mpResetList ? static_cast<int>(mpResetList->size()) : -1; }

private:
    std::vector<EFile*>* mpResetList = nullptr;
};

// The program's file system.
extern ENgcFileSystem _eorFileSys;

class ENgcFile : public EFile
{
public:
    static constexpr unsigned int kDefaultBufferSize = 4096;
    static constexpr unsigned int kSectorSize = 2048;
    static constexpr std::int32_t kReadPriority = 2;

    // Opens a disc file with a buffer of bufferSize bytes (4,096 for 0,
    // rounded up to whole sectors); null when the path opens nothing.
    static EFile* Creator(EFile* unused, const char* path, const char* mode, EFile::DeviceType device,
                          EFile::AccessMode access, unsigned int unusedNumber, unsigned int bufferSize);

    ~ENgcFile() override;
    void Destroy() override;
    // Copies size bytes, or what remains before the end of the file.
    unsigned long Read(void* buffer, unsigned long size) override;
    unsigned long Write(const void*, unsigned long) override { return 0; }
    // A position outside [0, length] is refused: the position stays and
    // GetError answers non-zero until a seek succeeds.
    unsigned int Seek(unsigned int offset, SeekType type) override;
    unsigned int Tell() override { return mPosition; }
    int GetError() override { return mSeekError ? -1 : 0; }
    void* GetSystemHandle() override { return &mFileInfo; }

    unsigned int GetBufferSize() const { return mBufferSize; }

    // Bytes read from the disc by every disc file of the run.
    static std::atomic<std::uint64_t> s_totalBytesRead;

private:
    ENgcFile() = default;
    // Refills the buffer when stale and copies from it; answers the bytes
    // copied (0 when the disc read fails).
    unsigned long BufferReadRequest(unsigned char* destination, unsigned long size);

    DVDFileInfo mFileInfo;
    unsigned int mFileLength = 0;
    unsigned int mPosition = 0;
    unsigned int mBufferSize = 0;
    unsigned char* mpBuffer = nullptr;
    long mBufferOffset = 0;
    bool mBufferStale = true;
    bool mSeekError = false;
};
