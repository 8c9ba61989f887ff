// Host files the program may read and write: every one lies below one folder
// that the program was given (the root, a HostFolder of the host layer), and
// names are taken relative to it. A name that could lead out of the folder
// is refused: ".." components, and symbolic links anywhere on the way. The
// file system makes these files for the hard-disk device once Register has
// been called.
#pragma once

#include "foundation/io/EFileSystem.h"

class EHostFile : public EFile
{
public:
    // False when the folder cannot be opened; the previous root then stays.
    static bool SetRoot(const char* directory);
    // Empty while no root is set; every request fails then.
    static const char* GetRoot();
    // Makes the file system answer hard-disk requests with host files.
    static void Register(EFileSystem& fileSystem);

    // Modes as for fopen: "r" reads, "r+" reads and writes, "w" creates or
    // empties. Null when the name is refused or the file cannot be opened.
    static EFile* Creator(EFile* unused, const char* path, const char* mode, EFile::DeviceType device,
                          EFile::AccessMode access, unsigned int, unsigned int);
    // False when the name is refused or there is no such file.
    static bool Remove(const char* path);

    ~EHostFile() override;
    void Destroy() override;
    unsigned long Read(void* buffer, unsigned long size) override;
    unsigned long Write(const void* data, unsigned long size) override;
    unsigned int Seek(unsigned int offset, SeekType type) override;
    unsigned int Tell() override { return mPosition; }
    int GetError() override { return mError ? -1 : 0; }
    // Cuts or extends the file.
    bool SetLength(unsigned int length);

private:
    explicit EHostFile(int descriptor) : mDescriptor(descriptor) {}

    int mDescriptor = -1;
    unsigned int mPosition = 0;
    bool mError = false;
};
