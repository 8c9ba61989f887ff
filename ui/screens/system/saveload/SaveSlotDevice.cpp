/*
 * Answers the flows' storage questions by forwarding them to TavsMemCardWrap, whose status is
 * returned unchanged. VerifySavedGame and HasValidSavedGame are built from several steps instead.
 * Callers reach the device through GetSaveSlotDevice, which gives the installed replacement or
 * else the game's own static instance. SaveGame also reports each result to the observer, if one
 * is set.
 */
#include "ui/screens/system/saveload/SaveSlotDevice.h"

#include "foundation/text/Printf.h"
#include "game/save/OptionsRecon.h"
#include "game/save/TavsMemCardWrap.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"

namespace
{
SaveSlotDevice gGameDevice;
SaveSlotDevice* gDevice = nullptr;
} // namespace

int SaveSlotDevice::IsCardInSlot(MemoryDevice_t device, bool& present)
{
    return TavsMemCardWrap::IsCardInSlot(device, present);
}

int SaveSlotDevice::IsWrongDevice(MemoryDevice_t device, bool& wrong)
{
    return TavsMemCardWrap::IsWrongDevice(device, wrong);
}

int SaveSlotDevice::IsCardFormatted(MemoryDevice_t device, bool& formatted)
{
    return TavsMemCardWrap::IsCardFormatted(device, formatted);
}

int SaveSlotDevice::IsCardCorrupted(const MemoryDevicePort_t& port, bool& corrupted)
{
    return TavsMemCardWrap::IsCardCorrupted(port, corrupted);
}

int SaveSlotDevice::IsCardDamaged(const MemoryDevicePort_t& port, bool& damaged)
{
    return TavsMemCardWrap::IsCardDamaged(port, damaged);
}

int SaveSlotDevice::HasSavedGame(const MemoryDevicePort_t& port, bool& exists)
{
    return TavsMemCardWrap::HasSavedGame(port, exists);
}

int SaveSlotDevice::CheckSavedGame(const MemoryDevicePort_t& port, std::string& why)
{
    return TavsMemCardWrap::CheckSavedGame(port, why);
}

int SaveSlotDevice::HasSpaceForSave(MemoryDevice_t device, bool& ok, unsigned* reasons)
{
    return TavsMemCardWrap::HasSpaceForSave(device, ok, reasons);
}

int SaveSlotDevice::FormatCard(MemoryDevice_t device)
{
    return TavsMemCardWrap::FormatCard(device);
}

int SaveSlotDevice::DeleteFile(const MemoryDevicePort_t& port)
{
    return TavsMemCardWrap::DeleteFile(port);
}

int SaveSlotDevice::LoadGame(const MemoryDevicePort_t& port)
{
    return TavsMemCardWrap::LoadGame(port);
}

namespace
{
SaveObserver sSaveObserver = nullptr;
} // namespace

void SetSaveObserver(SaveObserver observer)
{
    sSaveObserver = observer;
}

int SaveSlotDevice::SaveGame(const MemoryDevicePort_t& port, bool reset)
{
    // The observer runs on the thread that saves, after the wrapper has returned and before the
    // caller sees the status, and it hears of failures too.
    const int status = TavsMemCardWrap::SaveGame(port, reset);
    if (sSaveObserver)
        sSaveObserver(static_cast<int>(port.slot), status);
    return status;
}

int SaveSlotDevice::VerifySavedGame(const MemoryDevicePort_t& port)
{
    NghResFile scratch;
    scratch.SetStoreChecksum(false);
    MemoryCardCache* cache = scratch.GetMemoryCardCache();
    // Each step needs a status of exactly 1, so a medium that has gone (-1) also ends as 0 here.
    // The cache must be filled from the card first, since the last step unpacks from it.
    if (!cache || cache->LoadCacheFromMemoryCard(port, &scratch) != 1)
        return 0;
    OptionsRecon options;
    if (options.ReadIn(port, true) != 1)
        return 0;
    return scratch.LoadFromMemoryCardCache() == 1 ? 1 : 0;
}

bool SaveSlotDevice::HasValidSavedGame(const MemoryDevicePort_t& port)
{
    bool exists = false;
    // A failed query counts as no save, and the full check is run only when a file was found.
    if (HasSavedGame(port, exists) != 1 || !exists)
        return false;
    std::string why;
    const int check = CheckSavedGame(port, why);
    // Only a refusal is logged with its reason; any other answer but kSaveGood gives false
    // silently.
    if (check == MemoryCardCache::kSaveRefused)
        Printf("SaveSlotDevice: the save of slot %d is refused: %s\n", static_cast<int>(port.slot), why.c_str());
    return check == MemoryCardCache::kSaveGood;
}

void SetSaveSlotDevice(SaveSlotDevice* device)
{
    // The pointer is kept, not owned: the device must outlive its installation.
    gDevice = device;
}

SaveSlotDevice& GetSaveSlotDevice()
{
    return gDevice ? *gDevice : gGameDevice;
}
