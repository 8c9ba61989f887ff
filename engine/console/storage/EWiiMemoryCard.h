// The save device on the console's flash: files in the game's home directory,
// one per save slot, reached synchronously through the flash library with
// its busy answers retried. A counter marks flash work in progress so that
// reset and power-off wait for it.
#pragma once

#include "engine/core/EMemoryCard.h"

#include <atomic>
#include <cstdint>

struct NANDFileInfo;

class EWiiMemoryCard : public EMemoryCard
{
public:
    static constexpr unsigned kBannerSize = 61600;
    static constexpr unsigned kSectorSize = 16384;

    EWiiMemoryCard();
    ~EWiiMemoryCard() override;

    int InitMemoryCard() override;
    bool OpenForIO(const char* name, const MemoryDevicePort_t& port) override;
    bool CloseForIO(const char* name, const MemoryDevicePort_t& port) override;
    int LoadDataChunkS(const char* name, const MemoryDevicePort_t& port, unsigned size, unsigned offset,
                       void* buffer) override;
    int LoadDataS(const char* name, const MemoryDevicePort_t& port, unsigned size, void* buffer) override;
    int SaveDataS(const char* name, const MemoryDevicePort_t& port, unsigned size, const void* data) override;
    int SaveDataChunkS(const char* name, const MemoryDevicePort_t& port, unsigned size, unsigned offset,
                       const void* data) override;
    int DeleteDataS(const char* name, const MemoryDevicePort_t& port, unsigned size) override;
    int CreateFileS(const char* name, const MemoryDevicePort_t& port, unsigned size) override;
    int IsSpaceAvailable(MemoryDevice_t device, unsigned bytes, bool& available) override;
    int IsSpaceAvailable(MemoryDevice_t device, EMC_SaveType type, bool& available) override;
    bool IsCardAvailable(MemoryDevice_t device) override;
    int IsCardFormated(MemoryDevice_t device, bool& formatted) override;
    int DoesFileExist(const char* name, const MemoryDevicePort_t& port, bool& exists) override;
    int GetFileLengthS(const char* name, const MemoryDevicePort_t& port, unsigned& length) override;
    bool ValidatePort(const MemoryDevicePort_t& port) override;
    int GetSectorSize(MemoryDevice_t device, unsigned& size) override;
    int ReplaceFileS(const char* staged, const char* name, const MemoryDevicePort_t& port) override;

    int IsEnoughFiles(MemoryDevice_t device, unsigned count, bool& enough);
    // Reserved: the file exists and its first `size` bytes are all zero.
    int CheckIfSpaceIsReservedS(const char* name, const MemoryDevicePort_t& port, unsigned size, bool& reserved);

    // The save banner the console's data management screen shows.
    bool LoadExpectedNandBanner();
    int CreateBannerFileS();
    int HasABannerFileS();
    int CheckForValidBannerFileS();
    void SetComments(const unsigned short* title, const unsigned short* subtitle);
    const unsigned char* GetBanner() const { return _nandBanner; }
    unsigned GetBannerSize() const { return _nandBannerSize; }

    void SetLanguage(int language) { mLanguage = language; }

    static bool IsNandOperationInProgress();
    static void BeginNandOperation();
    static void EndNandOperation();
    static unsigned RoundUpNandBlockSize(unsigned bytes)
    {
        return (bytes + kSectorSize - 1) / kSectorSize * kSectorSize;
    }
    // The flash library's result as a device status.
    static int NandResultToOpStatus(std::int32_t result);
    static bool NandIsBusy(std::int32_t result);
    // The device's name of a slot's file: "name-N" for slots 0 to 2, else the
    // name. False when it does not fit 259 characters.
    static bool BuildFileName(const char* name, const MemoryDevicePort_t& port, char (&out)[260]);

    class OperationLock
    {
    public:
        // The count is the device's, shared by every device object.
        explicit OperationLock(EWiiMemoryCard*) { BeginNandOperation(); }
        ~OperationLock() { EndNandOperation(); }
        OperationLock(const OperationLock&) = delete;
        OperationLock& operator=(const OperationLock&) = delete;
    };

private:
    int mLanguage = 0;
    unsigned char _nandBanner[kBannerSize] = {};
    unsigned _nandBannerSize = 0;
    unsigned short _nandBannerComments[2][32] = {};

    static std::atomic<int> sOperationCount;
};

extern EWiiMemoryCard _wiiMemoryCard;
