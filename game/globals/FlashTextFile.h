// A text file the game writes on the console's flash, made through the
// engine's file system: the debug option table's "SYSTEM.CNF" goes there,
// in the flash's home folder, rather than to the disc, which cannot be
// written, or to the development host's channel, which the host lacks.
#pragma once

#include "foundation/io/EFile.h"
#include "platform/nand/NAND.h"

class FlashTextFile : public EFile
{
public:
    // Registers the file for writes of names ending in `extension`, ahead
    // of the file system's own writers; registering again changes nothing.
    static void Register(const char* extension);
    // Replaces the file of that name in the home folder; null, and nothing
    // replaced, when the flash refuses it (its result in `LastResult`).
    static EFile* Creator(EFile* unused, const char* path, const char* mode, EFile::DeviceType device,
                          EFile::AccessMode access, unsigned int, unsigned int);
    static std::int32_t LastResult();

    void Destroy() override;
    // Writes only: reading answers nothing.
    unsigned long Read(void* buffer, unsigned long size) override;
    unsigned long Write(const void* data, unsigned long size) override;
    unsigned int Seek(unsigned int offset, SeekType type) override;
    unsigned int Tell() override { return mPosition; }
    int GetError() override { return mError; }

private:
    FlashTextFile() = default;
    ~FlashTextFile() override;

    NANDFileInfo mInfo;
    unsigned int mPosition = 0;
    int mError = 0;
};
