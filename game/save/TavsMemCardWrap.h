// The game's way to the save device: whether a device is there and usable,
// whether it holds a save and has room for one, and loading, saving,
// deleting and checking the save with its options block. Static operations
// over the engine's save device, the neighbourhood save file with its cache
// and the options record; it keeps no state of its own.
//
// Statuses: 1 success; -4 a damaged or mismatched save or options block;
// -8 a damaged device; other values are the device's or the cache's.
#pragma once

#include "engine/core/EMemoryCard.h"

#include <string>

class OptionsRecon;

class TavsMemCardWrap
{
public:
    // A port of this device builds the save in the cache and writes nothing
    // to the device: the save image the game keeps in memory.
    static constexpr int kCacheOnlyDevice = 444;
    static constexpr int kStatusCorrupted = -4;
    static constexpr int kStatusDamaged = -8;
    // The device's blocks, and the options dictionary file beside the save.
    static constexpr unsigned kBlockSize = 16384;
    static constexpr unsigned kOptionsDictionarySize = 1024;
    static constexpr unsigned kBannerAllowance = 65536;
    // Bits of HasSpaceForSave's reasons.
    static constexpr unsigned kReasonFiles = 1;
    static constexpr unsigned kReasonSpace = 2;

    static void Init();

    static int IsCardInSlot(MemoryDevice_t device, bool& present);
    static int IsWrongDevice(MemoryDevice_t device, bool& wrong);
    static int IsCardFormatted(MemoryDevice_t device, bool& formatted);
    static int IsCardCorrupted(const MemoryDevicePort_t& port, bool& corrupted);
    static int IsCardDamaged(const MemoryDevicePort_t& port, bool& damaged);
    static int HasSavedGame(const MemoryDevicePort_t& port, bool& exists);
    static int HasValidSavedGame(const MemoryDevicePort_t& port, bool& valid);
    static int HasInvalidGame(const MemoryDevicePort_t& port, bool& invalid);
    // The save on the device judged whole before any of it is used (the
    // cache's check): 1 good, -7 none there, 0 refused with the reason and
    // its numbers in `why`.
    static int CheckSavedGame(const MemoryDevicePort_t& port, std::string& why);
    static int HasSpaceForSave(MemoryDevice_t device, bool& ok, unsigned* reasons);
    // Three copies of the save with its options block, the options
    // dictionary and the banner, each in whole blocks.
    static unsigned GetSpaceRequiredForSave();
    static unsigned GetSpaceRequiredForSave(unsigned saveSize);

    // Into `record`; null reads into the game's record, with the options
    // dictionary.
    static int LoadConfigFile(const MemoryDevicePort_t& port, OptionsRecon* record);
    static int SaveConfigFile(const MemoryDevicePort_t& port);
    static int FormatCard(MemoryDevice_t device);
    static int DeleteFile(const MemoryDevicePort_t& port);

    // The save into the cache, its options block checked, then the
    // neighbourhood unpacked; the game's options record is replaced only
    // when both succeed.
    static int LoadGame(const MemoryDevicePort_t& port);
    // The neighbourhood into the save file, (with `reset` or in author mode
    // reset to its pristine state), into the cache, the options block, then
    // the device unless the port is the cache's own. Stops at the first
    // failing step; the device keeps the previous save.
    static int SaveGame(const MemoryDevicePort_t& port, bool reset);
    // Only in the first game state: the house's contents from the save
    // file. Reset is allowed again in every case.
    static int LoadHouse(int house);

    // Whether the last load took a saved game (read and cleared by the lot's
    // first camera).
    static bool s_loadedGame;
};

bool IsConfigFileValid(const MemoryDevicePort_t& port, OptionsRecon& record);
int CheckForFileDescriptorLeaks(const char* name, const MemoryDevicePort_t& port);
