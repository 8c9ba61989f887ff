// The engine's save device interface: whole files and chunks of them in the
// game's save area, with space questions. Every operation answers a device
// status (EMC_OpStatus).
#pragma once

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"

#include <cstdint>

enum EMC_OpStatus : int
{
    EMC_OPSTATUS_FATAL = -1,
    EMC_OPSTATUS_FAILURE = 0,
    EMC_OPSTATUS_SUCCESS = 1,
    EMC_OPSTATUS_BUSY = 2,
    EMC_OPSTATUS_NO_SPACE = -3,
    EMC_OPSTATUS_NO_FILE = -7,
    EMC_OPSTATUS_CORRUPT = -8,
};

enum MemoryDevice_t : int
{
    kMemoryDeviceFlash = 2, // the only device there is
};

enum EMC_SaveType : int
{
    EMC_SAVETYPE_GAME = 0,
};

struct MemoryDevicePort_t
{
    MemoryDevice_t device = kMemoryDeviceFlash;
    std::int32_t slot = 0;
};

// Slot numbers: 0 to 2 are the game's save slots; these two name files that
// belong to no slot.
inline constexpr std::int32_t kMemoryCardSlotShared = 128;
inline constexpr std::int32_t kMemoryCardSlotSystem = 333;

class EMemoryCard
{
public:
    virtual ~EMemoryCard() = default;

    virtual int InitMemoryCard() = 0;
    // Opening and closing frame a series of chunk operations; the flash
    // device opens the file per operation, so both only check the port.
    virtual bool OpenForIO(const char* name, const MemoryDevicePort_t& port) = 0;
    virtual bool CloseForIO(const char* name, const MemoryDevicePort_t& port) = 0;
    virtual int LoadDataChunkS(const char* name, const MemoryDevicePort_t& port, unsigned size, unsigned offset,
                               void* buffer) = 0;
    virtual int LoadDataS(const char* name, const MemoryDevicePort_t& port, unsigned size, void* buffer) = 0;
    virtual int SaveDataS(const char* name, const MemoryDevicePort_t& port, unsigned size, const void* data) = 0;
    virtual int SaveDataChunkS(const char* name, const MemoryDevicePort_t& port, unsigned size, unsigned offset,
                               const void* data) = 0;
    virtual int DeleteDataS(const char* name, const MemoryDevicePort_t& port, unsigned size) = 0;
    virtual int CreateFileS(const char* name, const MemoryDevicePort_t& port, unsigned size) = 0;
    virtual int IsSpaceAvailable(MemoryDevice_t device, unsigned bytes, bool& available) = 0;
    virtual int IsSpaceAvailable(MemoryDevice_t device, EMC_SaveType type, bool& available) = 0;
    virtual bool IsCardAvailable(MemoryDevice_t device) = 0;
    virtual int IsCardFormated(MemoryDevice_t device, bool& formatted) = 0;
    virtual int DoesFileExist(const char* name, const MemoryDevicePort_t& port, bool& exists) = 0;
    // The file's length in bytes; a read past it comes back short.
    virtual int GetFileLengthS(const char* name, const MemoryDevicePort_t& port, unsigned& length) = 0;
    virtual bool ValidatePort(const MemoryDevicePort_t& port) = 0;
    virtual int GetSectorSize(MemoryDevice_t device, unsigned& size) = 0;
    // Replaces the file `name` with the whole file `staged` (written by the
    // caller beforehand) in one step, so that a save interrupted at any
    // point leaves the previous file as it was.
    virtual int ReplaceFileS(const char* staged, const char* name, const MemoryDevicePort_t& port) = 0;

    // Section checksums over a header whose CRC field sits at byte 16
    // (stored most significant byte first): the field counts as 0.
    static void SetChecksum(unsigned char* header, unsigned length)
    {
        WriteU32BE(header + 16, 0);
        WriteU32BE(header + 16, EChecksum::Compute(header, static_cast<int>(length)));
    }
    // 1 when the stored CRC is right, else -4. The header is left as it was.
    static int VerifyChecksum(unsigned char* header, unsigned length)
    {
        std::uint32_t stored = ReadU32BE(header + 16);
        WriteU32BE(header + 16, 0);
        std::uint32_t computed = EChecksum::Compute(header, static_cast<int>(length));
        WriteU32BE(header + 16, stored);
        return computed == stored ? 1 : -4;
    }
};

extern EMemoryCard* _pMemoryCard;
