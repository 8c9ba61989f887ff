// The neighbourhood save file: a resource file whose resources are the
// records of the neighbourhood, its households and persons, its houses and
// objects and the thumbnails of user-made objects, held in one list per type
// and written and read section by section through the save-device copy.
#pragma once

#include <string>

#include "engine/core/EMemoryCard.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghLayout.h"

#include <cstdint>
#include <vector>

class EFile;
struct NghUnpackedSection;

class NghResFile : public iResFile
{
public:
    using SectionID = unsigned;
    using RegistryID = std::uint32_t;

    enum : SectionID
    {
        kSectionHost = 0,
        kSectionBoth = 1,
        kSectionThumbs = 2,
        kSectionHouse = 3,
    };

    // Results beyond the device statuses.
    static constexpr int kResultBadSection = -4;
    static constexpr int kResultCannotCreate = -42;
    static constexpr int kResultWriteFailed = -50;

    struct NghResFileWriteInfo
    {
        NghResFileWriteInfo* next = nullptr;
        Memory::HandleNode* handle = nullptr;
        std::uint16_t id = 0;
    };

    struct SaveRecord
    {
        std::uint32_t size = 0;
        void* data = nullptr;
    };

    struct RegistryNode
    {
        RegistryID id = 0;
        void (*save)(SectionID, SaveRecord&) = nullptr;
        void (*load)(SectionID, const SaveRecord&) = nullptr;
        void (*saveComplete)(SectionID, const SaveRecord&) = nullptr;
    };

    static const std::uint32_t s_nghIndex[4];
    static const std::uint32_t s_houseIndex[6];
    static const std::uint32_t s_userIndex[2];
    static const char* const s_saveFileName;
    static const char* const s_configFileName;
    static unsigned s_nNumThumbnails;
    // 1 until a layout is installed.
    static unsigned s_nNumHouses;
    static unsigned GetNumHouses() { return s_nNumHouses; }
    static unsigned s_nNumModifiableFamilies;
    static unsigned s_nNumTavsPerFamily;
    // The household numbers 1..N the player may fill.
    static unsigned GetNumModifiableFamilies() { return s_nNumModifiableFamilies; }
    static std::uint32_t m_uBothSectionChecksum;
    static std::uint32_t m_uLastBothSectionChecksum;
    // The game-wide flag that keeps the section lists and the copy when all
    // data is flushed (the game's menus set it); unset, it reads 0.
    static bool (*s_pfnKeepSectionsOnFlush)();

    NghResFile();
    ~NghResFile() override;

    // Resource-file operations.
    int Create(const StringBuffer& path) override;
    int Delete(const StringBuffer&) override { return 0; }
    int Open(const StringBuffer&) override { return 0; }
    int CloseForReopen() override { return 0; }
    int Reopen() override { return 0; }
    int Close() override { return 0; }
    void Update() override {}
    bool Writable() override { return false; }
    void GetFileName(StringBuffer& out) override;
    bool ValidFile() override { return true; }
    short CountTypes() override { return 0; }
    int GetIndType(short) override { return 0; }
    short Count(int type) override;
    Memory::HandleNode* GetByID(int type, short id, ResConvertCallback callback) override;
    Memory::HandleNode* GetByName(int, const StringBuffer&, ResConvertCallback) override { return nullptr; }
    Memory::HandleNode* GetByIndex(int type, short index, ResConvertCallback callback) override;
    void GetName(Memory::HandleNode*, StringBuffer&) override {}
    int GetResType(Memory::HandleNode*) override { return 0; }
    void GetID(Memory::HandleNode* handle, short* id) override;
    void GetIndex(Memory::HandleNode*, short*) override {}
    void FindUniqueName(int, StringBuffer&) override {}
    short FindUniqueID(int) override { return 0; }
    void Detach(Memory::HandleNode*) override {}
    void Load(Memory::HandleNode*) override {}
    bool IsLittleEndian(Memory::HandleNode*) override { return true; }
    void SetID(Memory::HandleNode*, short) override {}
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool littleEndian) override;
    void Write(Memory::HandleNode*) override {}
    void Remove(Memory::HandleNode*) override {}
    void SetInfo(Memory::HandleNode*, short, const StringBuffer&, char) override {}

    // Lists.
    NghResFileWriteInfo** FindListByResType(std::uint32_t type);
    static int GetNghIndex(std::uint32_t type);
    static int GetHouseIndex(std::uint32_t type);
    static int GetUserIndex(std::uint32_t type);
    static void DeleteList(NghResFileWriteInfo*& head);
    static std::uint32_t CalculateDataSizeForList(const NghResFileWriteInfo* entry, int& count);

    // Houses (numbered from 1).
    unsigned GetCurrentHouse() const { return mCurrentHouse + 1; }
    void SetCurrentHouse(unsigned n);
    bool AreHouseContentsLoaded(unsigned n);
    int LoadHouseContents(unsigned n, const void* data, bool nativeOrder);
    int SaveHouseContents(unsigned n, void* out);
    void FlushHouseContents(unsigned n);
    void FlushAllHouseContents();
    void FlushHouseData(unsigned n);

    bool IsSectionLoaded(SectionID id);
    void FlushSection(SectionID id);
    void FlushNeighborData();
    void FlushCharacterData(bool all);
    void FlushAllData();
    void reset();

    // Sections. The readers take `data` (a stored section) or, without it,
    // read from the current source.
    int ReadHostSection(const void* data, bool nativeOrder);
    int ReadBothSection(const void* data, bool nativeOrder, const NghLayout* layout);
    int ReadThumbSection(const void* data, bool nativeOrder);
    int ReadThumbSubSection(const void* data, unsigned i, bool nativeOrder);
    int WriteHostSection(void* out);
    int WriteBothSection(void* out);
    int WriteThumbSection(void* out);
    int WriteThumbSubSection(void* out, unsigned i, unsigned& unpacked, unsigned& packed);

    // The whole save.
    int SaveToMemoryCardCache();
    int LoadFromMemoryCardCache();
    // `why`, when given, receives the reason a copy failed, with the numbers.
    int CopyDefaultNghToCache(const char* name, std::string* why = nullptr);
    int CopyDefaultNghToCache_Version17(EFile* file);
    int ConvertDefaultNghFrom16ToVersion17(EFile* file);
    static unsigned ReadNghVersion(EFile* file);
    static void GetDefaultNghPath(const char* name, StackString<1024>& out);
    // The whole save area as a default neighbourhood file holds it (the
    // sections at their offsets, zeros between); 0, else kResultWriteFailed
    // with the image empty.
    int BuildFileImage(std::vector<unsigned char>& image);
    // The image written to the flash file `name` (a plain name of the home
    // folder), which it replaces whole or not at all; 0, or a result with
    // the reason in `why`.
    int SaveToFileInMemoryBlocks(const char* name, std::string* why = nullptr);

    // The save device.
    int ValidateSaveGame(const char* name, const MemoryDevicePort_t& port, bool valid);
    // The same for a save area of the given layout.
    static int ValidateSaveGame(const NghLayout* layout, const char* name, const MemoryDevicePort_t& port, bool valid);
    int IsSaveGameValid(const char* name, const MemoryDevicePort_t& port, const NghLayout* layout, bool& valid);
    int IsSaveGameValid(const char* name, const MemoryDevicePort_t& port, bool& valid);
    MemoryCardCache* GetMemoryCardCache();
    const NghLayout* GetLayout() const { return mpLayout; }
    void SetLayout(const NghLayout* layout);
    int GetSource() const { return mSource; }

    // Thumbnails: slot i holds 'thmb' id i + 1.
    void StoreThumbGUID(unsigned i, std::uint32_t guid);
    std::uint32_t GetThumbGUID(unsigned i) const;
    short GetResIDFromThumbGUID(std::uint32_t guid) const;
    static short GetResIDFromThumbID(unsigned i) { return static_cast<short>(i + 1); }

    // Registry of sections that other code saves and loads itself.
    bool RegisterSection(RegistryID id, void (*save)(SectionID, SaveRecord&),
                         void (*load)(SectionID, const SaveRecord&),
                         void (*saveComplete)(SectionID, const SaveRecord&));
    bool FindNodeInRegistry(RegistryID id, RegistryNode& node) const;
    void SectionSaveViaRegistry(RegistryID id, SectionID section, SaveRecord& record);
    void SaveCompleteViaRegistry(RegistryID id, SectionID section, const SaveRecord& record);
    void SectionLoadViaRegistry(RegistryID id, SectionID section, const SaveRecord& record);

    void SetStoreChecksum(bool store) { mStoreChecksum = store; }
    static void ResetChecksums();

    // 0: sections come from the save-device copy; 1: from the file at the
    // path (a default neighbourhood on disc).
    void SetSourceAndPath(int source, const char* path);

private:
    void Init();
    // A stored (sub)section of `size` bytes at `offset` of the area from the
    // current source; empty on failure.
    bool ReadSection(unsigned offset, unsigned size, std::vector<unsigned char>& out, bool& nativeOrder, int& status);
    bool DecompressSection(const unsigned char* stored, std::size_t available, bool nativeOrder,
                           NghUnpackedSection& out);
    void AddEntries(const NghUnpackedSection& section, std::size_t first, std::size_t count);
    void AddCopy(std::uint32_t type, std::uint16_t id, const unsigned char* data, std::uint32_t length);
    void AppendList(class NghSectionBuilder& builder, std::uint32_t type);
    int FinishSection(class NghSectionBuilder& builder, std::uint32_t kind, std::uint32_t countOrGUID, void* out,
                      unsigned capacity, unsigned offset, unsigned outSize);
    bool CopySubSection(EFile* file, unsigned readSize, std::vector<unsigned char>& buffer);
    int CopyDefaultWalk(EFile* file, const NghLayout* source);

    int mSource = 1;
    StackString<1024> mPath;
    std::vector<RegistryNode> mRegistry;
    unsigned mCurrentHouse = 0;
    NghResFileWriteInfo* mNghLists[4] = {};
    std::vector<NghResFileWriteInfo*> mHouseLists; // 6 per house
    NghResFileWriteInfo* mUserLists[2] = {};
    NghResFileWriteInfo* mpLastIndexed = nullptr;
    MemoryCardCache* mpCache;
    std::vector<std::uint32_t> mThumbGUIDs;
    const NghLayout* mpLayout = &s_nghLayout17;
    bool mStoreChecksum = true;
    // Why the last section read or default copy failed.
    std::string mError;
};

// The game's one neighbourhood save file; the application sets it at start.
NghResFile* GetNghResFile();
void SetNghResFile(NghResFile* file);
