/*
 * Puts a write-only file on top of the NAND calls. `Register` hands `Creator` to the file system,
 * and `Creator` makes and opens the file and returns an object that keeps the open handle until
 * `Destroy` deletes it. `Write` and `Seek` keep the position that `Tell` reports. Write failures
 * stay with the object, while the outcome of creation goes to one atomic result shared by all
 * files.
 */
#include "game/globals/FlashTextFile.h"

#include "foundation/io/ENgcFileSystem.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>

namespace
{
std::atomic<std::int32_t> sLastResult{NAND_RESULT_OK};
}

void FlashTextFile::Register(const char* extension)
{
    _eorFileSys.RegisterFileCreator(EFile::eDeviceAny, EFile::eIOWrite, EFile::eAccessAny, extension,
                                    &FlashTextFile::Creator);
}

std::int32_t FlashTextFile::LastResult()
{
    return sLastResult.load();
}

EFile* FlashTextFile::Creator(EFile*, const char* path, const char* mode, EFile::DeviceType, EFile::AccessMode,
                              unsigned int, unsigned int)
{
    // A call turned away here leaves the shared result alone, so `LastResult` still speaks of the
    // attempt before it.
    if (!path || !*path || !mode || !std::strchr(mode, 'w'))
        return nullptr;
    // The home folder exists once the flash is started; starting it again
    // only makes sure of that.
    std::int32_t result = NANDInit();
    char home[NAND_MAX_PATH] = {};
    if (result == NAND_RESULT_OK)
        result = NANDGetHomeDir(home);
    std::string full = std::string(home) + "/" + path;
    if (result == NAND_RESULT_OK)
    {
        // The text is written anew each time: the old one goes first.
        const std::int32_t removed = NANDDelete(full.c_str());
        // A missing old file is no failure: that is how the very first write finds the flash.
        if (removed != NAND_RESULT_OK && removed != NAND_RESULT_NOEXISTS)
            result = removed;
    }
    if (result == NAND_RESULT_OK)
        result = NANDCreate(full.c_str(), NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0);
    auto* file = result == NAND_RESULT_OK ? new (std::nothrow) FlashTextFile : nullptr;
    if (result == NAND_RESULT_OK && !file)
        result = NAND_RESULT_ALLOC_FAILED;
    if (file)
    {
        result = NANDOpen(full.c_str(), &file->mInfo, NAND_ACCESS_WRITE);
        if (result != NAND_RESULT_OK)
        {
            delete file;
            file = nullptr;
        }
    }
    sLastResult = result;
    if (file)
        file->SetName(path);
    return file;
}

FlashTextFile::~FlashTextFile()
{
    if (mInfo.handle != 0)
        NANDClose(&mInfo);
}

void FlashTextFile::Destroy()
{
    delete this;
}

unsigned long FlashTextFile::Read(void*, unsigned long)
{
    return 0;
}

unsigned long FlashTextFile::Write(const void* data, unsigned long size)
{
    // An empty write answers 0 without setting an error, so 0 alone does not mean failure;
    // `GetError` tells. A later good write does not clear the error.
    if (!data || size == 0)
        return 0;
    const std::int32_t written = NANDWrite(&mInfo, data, static_cast<std::uint32_t>(size));
    if (written < 0)
    {
        mError = written;
        return 0;
    }
    mPosition += static_cast<unsigned int>(written);
    return static_cast<unsigned long>(written);
}

// The offset is taken as signed, so 0xFFFFFFFC from the current place steps back 4 bytes. A
// refused seek answers the old position and sets no error.
unsigned int FlashTextFile::Seek(unsigned int offset, SeekType type)
{
    const std::int32_t whence = type == eSeekCurrent ? NAND_SEEK_CUR : type == eSeekEnd ? NAND_SEEK_END : NAND_SEEK_SET;
    const std::int32_t at = NANDSeek(&mInfo, static_cast<std::int32_t>(offset), whence);
    if (at >= 0)
        mPosition = static_cast<unsigned int>(at);
    return mPosition;
}
