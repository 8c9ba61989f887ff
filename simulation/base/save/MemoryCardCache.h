// The in-memory copy of a neighbourhood's save area: one buffer per
// subsection of the layout and the options block. The save file packs its
// sections into it and unpacks them from it; it is read from the save device
// whole and written back whole, so that a save touches the device in one
// pass and replaces the previous save only once it is complete.
#pragma once

#include "engine/core/EMemoryCard.h"

#include <cstdint>
#include <string>

class NghLayout;
class NghResFile;

class MemoryCardCache
{
public:
    static constexpr unsigned kOptionsSize = 40960;

    enum Status
    {
        kStatusOK = 0,
        kStatusNothing = 1, // nothing loaded, or not initialised
        kStatusNoMemory = 2,
        kStatusMissing = 3, // a section is missing or the device read failed
        kStatusBad = 4,     // a section failed its checks or the device write failed
    };

    explicit MemoryCardCache(NghResFile* owner = nullptr) : mpOwner(owner) {}
    ~MemoryCardCache();
    MemoryCardCache(const MemoryCardCache&) = delete;
    MemoryCardCache& operator=(const MemoryCardCache&) = delete;

    bool Init(const NghLayout* layout);
    void Destroy();
    void DestroySubsectionCache();

    bool GetSection(const NghLayout* layout, char* out, unsigned offset, unsigned length);
    bool PutSection(const NghLayout* layout, const char* data, unsigned offset, unsigned length);
    bool CacheNghSection(const NghLayout* layout, char* data, unsigned offset, unsigned available, bool headerInOrder);

    // What the save file on the device holds, judged whole before any of it
    // is used: kSaveGood, kSaveMissing (no save yet), or kSaveRefused with
    // the reason, the numbers and the place in `error`.
    enum SaveCheck
    {
        kSaveGood = 1,
        kSaveMissing = -7,
        kSaveRefused = 0,
    };
    static int CheckSaveOnMemoryCard(const MemoryDevicePort_t& port, std::string& error);

    int LoadCacheFromMemoryCard(const MemoryDevicePort_t& port);
    int LoadCacheFromMemoryCard(const MemoryDevicePort_t& port, NghResFile* file);
    int SaveAllToMemoryCard(const MemoryDevicePort_t& port);
    int LoadConfigFromMemoryCard(const MemoryDevicePort_t& port, bool withSharedOptions);
    bool GetConfig(char* out, unsigned size, const MemoryDevicePort_t& port, bool withSharedOptions);
    bool PutConfig(const char* data, unsigned size);

    int GetStatus() const { return mStatus; }
    bool IsLoaded() const { return mLoaded; }
    bool HasOptions() const { return mOptionsHeld; }
    bool IsInitialised() const { return mInitialised; }
    const NghLayout* GetLayout() const { return mpLayout; }
    // The buffer held for a subsection (by its number over the whole area).
    const unsigned char* GetSubSectionBuffer(unsigned number, unsigned& size) const;
    void SetSwapHeaders(bool swap) { mSwapHeaders = swap; }

    // The game's copy (that of GetNghResFile()).
    static int LoadMemoryCardToCache(const MemoryDevicePort_t& port);
    static int SaveMemoryCardCacheToCard(const MemoryDevicePort_t& port);
    static unsigned GetTotalSaveGameSize();
    static std::uint32_t GetCurrentBuildVerNum(unsigned a, unsigned b, unsigned c, unsigned d);

    // The shared options dictionary of the neighbourhood code, which saves
    // and loads itself beside the save; unset, there is nothing to do.
    struct SharedOptionsHooks
    {
        void (*updateDictionary)() = nullptr;
        int (*saveToMemoryCard)(const MemoryDevicePort_t& port) = nullptr;
        int (*loadFromMemoryCard)(const MemoryDevicePort_t& port) = nullptr;
    };
    static SharedOptionsHooks s_sharedOptions;

    // Where a save is assembled before it replaces the save file.
    static const char* const s_stagingFileName;

private:
    bool MakeOptionsBlock();
    std::uint64_t CachedSectionSize(const unsigned char* header) const;

    NghResFile* mpOwner;
    unsigned char* mpOptions = nullptr;
    unsigned char** mppSubSections = nullptr;
    unsigned* mpSubSectionSizes = nullptr;
    const NghLayout* mpLayout = nullptr;
    int mStatus = 0;
    bool mLoaded = false;
    bool mOptionsHeld = false;
    bool mInitialised = false;
    bool mSwapHeaders = false;
};
