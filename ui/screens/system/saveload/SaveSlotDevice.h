// The save device as the load and save flows ask it: the storage wrapper's
// checks, load, save, delete and format, one virtual a question so that a
// test can answer in its place. Every answer is the wrapper's status (1
// done, -1 the medium has gone, others the device's), with the finding in
// the out argument.
#pragma once

#include "engine/core/EMemoryCard.h"

#include <string>

class SaveSlotDevice
{
public:
    virtual ~SaveSlotDevice() = default;

    virtual int IsCardInSlot(MemoryDevice_t device, bool& present);
    virtual int IsWrongDevice(MemoryDevice_t device, bool& wrong);
    virtual int IsCardFormatted(MemoryDevice_t device, bool& formatted);
    virtual int IsCardCorrupted(const MemoryDevicePort_t& port, bool& corrupted);
    virtual int IsCardDamaged(const MemoryDevicePort_t& port, bool& damaged);
    virtual int HasSavedGame(const MemoryDevicePort_t& port, bool& exists);
    // The save judged whole before any byte of it is used: 1 good, -7 none
    // there, 0 refused with the reason and its numbers in `why`.
    virtual int CheckSavedGame(const MemoryDevicePort_t& port, std::string& why);
    virtual int HasSpaceForSave(MemoryDevice_t device, bool& ok, unsigned* reasons);
    virtual int FormatCard(MemoryDevice_t device);
    virtual int DeleteFile(const MemoryDevicePort_t& port);
    // Into the game's save file and options (not yet into the town).
    virtual int LoadGame(const MemoryDevicePort_t& port);
    virtual int SaveGame(const MemoryDevicePort_t& port, bool reset);
    // The save read once more into a file of its own and unpacked there,
    // without touching the game's: 1 when all of it reads.
    virtual int VerifySavedGame(const MemoryDevicePort_t& port);

    // A file is there and it passes the whole check; a refused one leaves
    // its reason in the log.
    bool HasValidSavedGame(const MemoryDevicePort_t& port);
};

// Null restores the game's device.
void SetSaveSlotDevice(SaveSlotDevice* device);

// Told of every save the game's device wrote or failed to write, with the
// slot and the wrapper's status (1 saved); the host reports them. Null for
// none.
using SaveObserver = void (*)(int slot, int status);
void SetSaveObserver(SaveObserver observer);
SaveSlotDevice& GetSaveSlotDevice();
