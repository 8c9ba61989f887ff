/*
 * Takes neighbourhoods through NghResFile and its MemoryCardCache to a simulated flash card and
 * back, and compares snapshots of the records. Saving goes from the record lists into the cache
 * and from there to the card; loading runs the other way, with house contents fetched separately
 * on request. Other tests damage the stored file or inject faults to see what survives, and
 * convert default neighbourhoods built here in the little-endian disc form. The last group works
 * on the record lists alone: replacing, removing, indexing and switching houses or layouts.
 */
#include "foundation/io/EMagic.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/NandFolder.h"
#include "tests/support/SyntheticNgh.h"

#include "engine/console/storage/EWiiMemoryCard.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t kNGBH = MakeMagic("NGBH");
constexpr std::uint32_t kTATT = MakeMagic("TATT");
constexpr std::uint32_t kTAVI = MakeMagic("TAVI");
constexpr std::uint32_t kThmb = MakeMagic("thmb");
constexpr std::uint32_t kObjt = MakeMagic("objt");

// The slot number shows up in the file name: slot 0 is stored as "SaveGame-0".
const MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};

// Makes a heap handle of exactly the text's size. Once passed to Add it belongs to the file, so
// the tests do not free it. An empty string gives a handle of size 0, which Add treats as a
// removal.
Memory::HandleNode* HandleOf(const std::string& bytes)
{
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(handle->data, bytes.data(), bytes.size());
    return handle;
}

std::string DataOf(Memory::HandleNode* handle)
{
    return handle ? std::string(static_cast<const char*>(handle->data), static_cast<std::size_t>(handle->size))
                  : "<none>";
}

// Saves the neighbourhood to slot 0 of the flash as the game does.
int SaveToDevice(NghResFile& file, char optionsFill = 'o')
{
    // The cache must be filled from the lists first. If that fails its code is returned and the
    // card is not touched.
    int result = file.SaveToMemoryCardCache();
    if (result != 1)
        return result;
    // The options are not among the file's records, so they are put into the cache separately
    // before the save. The fill letter lets a test recognise them in the stored file.
    std::vector<char> options(MemoryCardCache::kOptionsSize, optionsFill);
    file.GetMemoryCardCache()->PutConfig(options.data(), static_cast<unsigned>(options.size()));
    return file.GetMemoryCardCache()->SaveAllToMemoryCard(kSlot0);
}

// Gives each test its own flash folder. mNand is a member, so it is in place before SetUp
// initialises the card.
class NghSave : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests initialise _wiiMemoryCard by name, so the pointer has to refer to that same
        // object.
        ASSERT_EQ(_pMemoryCard, &_wiiMemoryCard);
        ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
    }
    std::filesystem::path SaveFile() const { return mNand.Home() / "SaveGame-0"; }

    NandFolder mNand;
};

TEST_F(NghSave, AWholeSaveRoundTripsThroughTheDevice)
{
    SyntheticNgh ngh = MakeSyntheticNgh(1);
    {
        // The saving file goes out of scope before anything is loaded, so what the second file
        // holds can come from nowhere but the device.
        NghResFile file;
        FillNghResFile(file, ngh);
        ASSERT_EQ(SaveToDevice(file), 1);
    }
    std::string stored = NandFolder::ReadHost(SaveFile());
    // The sum of the layout's subsections: 0xA000 + 0x2000 + 0x40000 + 0x18000 + 6 * 0x1800 +
    // 0xD9800 = 1337344.
    ASSERT_EQ(stored.size(), 1337344u);
    // The mark sits at 0xA000, directly after the options. The length is given explicitly because
    // the compared text ends in a zero byte.
    EXPECT_EQ(stored.substr(40960, 16), std::string("VALID SAVE GAME\0", 16));
    EXPECT_EQ(stored.substr(0, 4), "oooo");

    NghResFile loaded;
    // Order matters: the cache is filled from the card, then the lists from the cache, and the
    // house last. The snapshots would differ without the house's records.
    ASSERT_EQ(loaded.GetMemoryCardCache()->LoadCacheFromMemoryCard(kSlot0, &loaded), 1);
    ASSERT_EQ(loaded.LoadFromMemoryCardCache(), 1);
    EXPECT_FALSE(loaded.AreHouseContentsLoaded(1)); // houses come in on demand
    ASSERT_EQ(loaded.LoadHouseContents(1, nullptr, true), 1);
    EXPECT_EQ(SnapshotOf(loaded), SnapshotOf(ngh));
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(loaded.GetThumbGUID(i), ngh.guids[i]);
    std::vector<char> options(MemoryCardCache::kOptionsSize);
    ASSERT_TRUE(loaded.GetMemoryCardCache()->GetConfig(options.data(), MemoryCardCache::kOptionsSize, kSlot0, false));
    EXPECT_EQ(options[0], 'o');
    bool valid = false;
    EXPECT_EQ(loaded.IsSaveGameValid("SaveGame", kSlot0, valid), 1);
    EXPECT_TRUE(valid);
}

TEST_F(NghSave, OneFlippedByteInTheBothSectionEndsTheLoadThere)
{
    SyntheticNgh ngh = MakeSyntheticNgh(2);
    {
        NghResFile file;
        FillNghResFile(file, ngh);
        ASSERT_EQ(SaveToDevice(file), 1);
    }
    std::string stored = NandFolder::ReadHost(SaveFile());
    // 0x4C000 is where the both section starts (0xA000 + 0x2000 + 0x40000). A single changed bit
    // inside it is enough to break its checksum.
    stored[0x4C000 + 200] = static_cast<char>(stored[0x4C000 + 200] ^ 0x10);
    NandFolder::WriteHost(SaveFile(), stored);

    NghResFile loaded;
    MemoryCardCache* cache = loaded.GetMemoryCardCache();
    // Sections are taken in the order they are stored, and the load stops at the first bad one.
    // Thumbnails and the house are undamaged here but come later, so they are not cached.
    EXPECT_EQ(cache->LoadCacheFromMemoryCard(kSlot0, &loaded), 0);
    EXPECT_EQ(cache->GetStatus(), MemoryCardCache::kStatusMissing);
    unsigned size = 0;
    EXPECT_NE(cache->GetSubSectionBuffer(2, size), nullptr);  // host: before the damage
    EXPECT_EQ(cache->GetSubSectionBuffer(3, size), nullptr);  // both
    EXPECT_EQ(cache->GetSubSectionBuffer(4, size), nullptr);  // first thumbnail: after it
    EXPECT_EQ(cache->GetSubSectionBuffer(10, size), nullptr); // house

    // The load reports failure yet keeps what it could read: the records of the host section are
    // in the lists, those of the both section and the thumbnails are not.
    EXPECT_EQ(loaded.LoadFromMemoryCardCache(), 0);
    EXPECT_EQ(loaded.Count(static_cast<int>(kTATT)), 1);
    EXPECT_EQ(loaded.Count(static_cast<int>(kTAVI)), 1);
    EXPECT_EQ(loaded.Count(static_cast<int>(kNGBH)), 0);
    EXPECT_EQ(loaded.Count(static_cast<int>(kThmb)), 0);
    // The house never reached the cache, so asking for it fails and adds no objects.
    EXPECT_EQ(loaded.LoadHouseContents(1, nullptr, true), 0);
    EXPECT_EQ(loaded.Count(static_cast<int>(kObjt)), 0);
}

TEST_F(NghSave, ASaveThatCannotCompleteLeavesThePreviousOne)
{
    SyntheticNgh first = MakeSyntheticNgh(3);
    {
        NghResFile file;
        FillNghResFile(file, first);
        ASSERT_EQ(SaveToDevice(file), 1);
    }
    // The first save's bytes are the reference: after each failed attempt the stored file must
    // equal them exactly.
    std::string before = NandFolder::ReadHost(SaveFile());
    for (NANDHostFault fault : {NANDHostFault::NoSpace, NANDHostFault::ShortWrite})
    {
        NghResFile file;
        FillNghResFile(file, MakeSyntheticNgh(4));
        ASSERT_EQ(file.SaveToMemoryCardCache(), 1);
        // A different neighbourhood and a different fill letter make sure that even a partly
        // written file would differ from the first one.
        std::vector<char> options(MemoryCardCache::kOptionsSize, 'p');
        file.GetMemoryCardCache()->PutConfig(options.data(), MemoryCardCache::kOptionsSize);
        // Set after the cache is filled, so that the fault meets the write to the card and nothing
        // earlier.
        NANDHostInjectFault(fault, -1);
        EXPECT_NE(file.GetMemoryCardCache()->SaveAllToMemoryCard(kSlot0), 1);
        EXPECT_EQ(file.GetMemoryCardCache()->GetStatus(), MemoryCardCache::kStatusBad);
        // The fault is cleared so that it does not reach the next round.
        NANDHostInjectFault(NANDHostFault::None, 0);
        EXPECT_EQ(NandFolder::ReadHost(SaveFile()), before);
    }
    // A busy flash only slows the save down.
    NghResFile file;
    FillNghResFile(file, MakeSyntheticNgh(4));
    NANDHostInjectFault(NANDHostFault::Busy, 40);
    EXPECT_EQ(SaveToDevice(file), 1);
    // The same neighbourhood that failed to save above now replaces the old file, which shows that
    // the earlier refusals came from the faults and not from the data.
    EXPECT_NE(NandFolder::ReadHost(SaveFile()), before);
}

TEST_F(NghSave, ASectionMissingFromTheCopyIsNotSaved)
{
    SyntheticNgh ngh = MakeSyntheticNgh(5);
    NghResFile file;
    FillNghResFile(file, ngh);
    // The house's contents were never loaded, so its section is not in the copy.
    file.FlushHouseContents(1);
    // Filling the cache still succeeds without the house. It is the write to the card that refuses
    // an incomplete copy, and it does so without creating the file.
    ASSERT_EQ(file.SaveToMemoryCardCache(), 1);
    std::vector<char> options(MemoryCardCache::kOptionsSize, 'o');
    file.GetMemoryCardCache()->PutConfig(options.data(), MemoryCardCache::kOptionsSize);
    EXPECT_NE(file.GetMemoryCardCache()->SaveAllToMemoryCard(kSlot0), 1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(NghSave, ValidityOfTheSaveOnTheDevice)
{
    NghResFile file;
    // Two answers are kept apart: the return value says whether the device could be asked, and the
    // flag says whether the mark was found.
    bool valid = false;
    EXPECT_EQ(file.IsSaveGameValid("SaveGame", kSlot0, valid), 1); // no file: the read fails
    EXPECT_FALSE(valid);

    std::string area(1337344, '\0');
    // Just the last letter is wrong, so a comparison that stopped short of all 15 characters would
    // accept it.
    std::memcpy(&area[40960], "VALID SAVE GAMX", 15);
    NandFolder::WriteHost(SaveFile(), area);
    EXPECT_EQ(file.IsSaveGameValid("SaveGame", kSlot0, valid), 1);
    EXPECT_FALSE(valid);

    // The wrong mark at 40960 is still there, so validity now rests on the older place alone.
    std::memcpy(&area[16384], "VALID SAVE GAME", 15); // where the older layout kept it
    NandFolder::WriteHost(SaveFile(), area);
    EXPECT_EQ(file.IsSaveGameValid("SaveGame", kSlot0, valid), 1);
    EXPECT_TRUE(valid);

    MemoryDevicePort_t elsewhere{static_cast<MemoryDevice_t>(1), 0};
    // Set to true beforehand to show that a refused device leaves the flag untouched.
    valid = true;
    EXPECT_EQ(file.IsSaveGameValid("SaveGame", elsewhere, valid), 0);
    EXPECT_TRUE(valid);
}

// A default neighbourhood in a layout's own sizes, least significant byte
// first, as the disc holds it.
std::vector<unsigned char> DefaultNghFile(const NghLayout& layout, const SyntheticNgh& ngh, std::uint32_t version)
{
    // The file starts as zeros, so gaps between packed sections and their unused ends stay zero.
    std::vector<unsigned char> out(layout.GetTotalSize(), 0);
    for (unsigned i = 0; i < layout.GetSubSectionSize(NghLayout::kOptions); ++i)
        out[i] = static_cast<unsigned char>(i * 7);
    // Builds a section unpacked, header first, then packs it into its place in the file. The
    // capacity bounds the packed result, and a return of 0 counts as failure. The assertion needs
    // a lambda that returns nothing; when it fails it leaves this lambda, not the surrounding
    // function.
    auto pack = [&](NghSectionBuilder& builder, std::uint32_t kind, unsigned offset, unsigned capacity,
                    std::uint32_t guid) {
        std::vector<unsigned char> unpacked(NghResFileSectionHeader::kSize + builder.UnpackedSize());
        builder.Build(kind, version, unpacked.data(), false);
        if (kind == NghResFileSectionHeader::kKindThumbnail)
            WriteU32LE(unpacked.data() + 24, guid);
        ASSERT_GT(NghPackSection(unpacked.data(), out.data() + offset, capacity, false,
                                 static_cast<int>(layout.GetSubSectionSize(NghLayout::kThumbs))),
                  0u);
    };
    // The outer loop runs over the types, so the records are grouped in the order the types are
    // listed, whatever their order in the neighbourhood. A type with no records adds nothing.
    auto recordsOf = [&](std::initializer_list<const char*> types, NghSectionBuilder& builder) {
        for (const char* type : types)
            for (const SyntheticRecord& record : ngh.records)
                if (record.type == MakeMagic(type))
                    builder.Add(record.type, record.id, record.bytes.data(),
                                static_cast<std::uint32_t>(record.bytes.size()));
    };
    // The three lists split the neighbourhood as the game's sections do. A record whose type is in
    // none of them would be missing from the file and from any later snapshot.
    NghSectionBuilder host, both, house;
    recordsOf({"TATT", "TAVI", "HOUS"}, host);
    recordsOf({"NGBH", "NBRS", "FAMI", "User"}, both);
    recordsOf({"Arry", "objt", "ObjM", "DUMP"}, house);
    pack(host, 0, layout.GetSectionOffset(NghLayout::kHost), layout.GetSectionTotalSize(NghLayout::kHost), 0);
    pack(both, 1, layout.GetSectionOffset(NghLayout::kBoth), layout.GetSectionTotalSize(NghLayout::kBoth), 0);
    // Thumbnail slots get a header with no records. Each is packed on its own, at a step of one
    // subsection size, so that each can be read without the others.
    for (unsigned i = 0; i < layout.GetNumThumbnails(); ++i)
    {
        NghSectionBuilder none;
        std::vector<unsigned char> unpacked(NghResFileSectionHeader::kSize);
        unsigned offset =
            layout.GetSectionOffset(NghLayout::kThumbs) + i * layout.GetSubSectionSize(NghLayout::kThumbs);
        none.Build(NghResFileSectionHeader::kKindThumbnail, version, unpacked.data(), false);
        NghPackSection(unpacked.data(), out.data() + offset, layout.GetSubSectionSize(NghLayout::kThumbs), false, 0);
    }
    pack(house, 3, layout.GetSectionOffset(NghLayout::kHouses), layout.GetSubSectionSize(NghLayout::kHouses), 0);
    return out;
}

TEST_F(NghSave, AVersion16DefaultNeighbourhoodIsConvertedToVersion17)
{
    // The neighbourhood is written with the version 16 layout, so its sections lie at other
    // offsets than the ones the game saves to.
    SyntheticNgh ngh = MakeSyntheticNgh(6, 0);
    MemoryFile disc(DefaultNghFile(s_nghLayout16, ngh, 16));
    ASSERT_EQ(NghResFile::ReadNghVersion(&disc), 16u);
    // Finding the version must leave the file at its start, because the conversion below reads
    // from the same file object.
    EXPECT_EQ(disc.Tell(), 0u);

    NghResFile file;
    ASSERT_EQ(file.ConvertDefaultNghFrom16ToVersion17(&disc), 1);
    EXPECT_EQ(file.GetLayout(), &s_nghLayout17);
    EXPECT_EQ(file.Count(static_cast<int>(kTATT)), 1);
    EXPECT_EQ(file.Count(static_cast<int>(kNGBH)), 1);
    // As with a load from the card, the conversion does not bring the house's records into the
    // lists.
    EXPECT_FALSE(file.AreHouseContentsLoaded(1));

    // The copy now holds a version 17 save: it goes to the device and back.
    file.SetSourceAndPath(0, "SaveGame");
    // The house is loaded before saving, so that the lists are complete when they are written back
    // to the cache.
    ASSERT_EQ(file.LoadHouseContents(1, nullptr, true), 1);
    ASSERT_EQ(SaveToDevice(file), 1);
    std::string stored = NandFolder::ReadHost(SaveFile());
    ASSERT_EQ(stored.size(), s_nghLayout17.GetTotalSize());
    // 0xC000 is where the host section starts (0xA000 + 0x2000), and the version is at byte 20 of
    // its header. It is big-endian on the card, while the disc file held it least significant byte
    // first.
    EXPECT_EQ(ReadU32BE(stored.data() + 0xC000 + 20), 17u);
    NghResFile loaded;
    ASSERT_EQ(loaded.GetMemoryCardCache()->LoadCacheFromMemoryCard(kSlot0, &loaded), 1);
    ASSERT_EQ(loaded.LoadFromMemoryCardCache(), 1);
    ASSERT_EQ(loaded.LoadHouseContents(1, nullptr, true), 1);
    EXPECT_EQ(SnapshotOf(loaded), SnapshotOf(ngh));
}

TEST_F(NghSave, AVersion17DefaultNeighbourhoodGetsTheConsolesThumbnailOrder)
{
    SyntheticNgh ngh = MakeSyntheticNgh(7, 0);
    std::vector<unsigned char> bytes = DefaultNghFile(s_nghLayout17, ngh, 17);
    // One thumbnail record without the presence flag: pixels row by row from
    // byte 12, then the palette.
    std::vector<unsigned char> record(5200, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            record[12 + static_cast<std::size_t>(y * 64 + x)] = static_cast<unsigned char>(y * 3 + x);
    for (int j = 0; j < 256; ++j)
        for (int b = 0; b < 4; ++b)
            record[4108 + static_cast<std::size_t>(4 * j + b)] = static_cast<unsigned char>(b + 1);
    NghSectionBuilder none;
    std::vector<unsigned char> unpacked(NghResFileSectionHeader::kSize + record.size());
    // The builder has no records, so the header it writes describes an empty payload. The length
    // at byte 8 and the GUID at byte 24 are then filled in by hand, and the record is copied in
    // behind the 28-byte header.
    none.Build(NghResFileSectionHeader::kKindThumbnail, 17, unpacked.data(), false);
    WriteU32LE(unpacked.data() + 8, static_cast<std::uint32_t>(record.size()));
    WriteU32LE(unpacked.data() + 24, 0xABCD);
    std::memcpy(unpacked.data() + 28, record.data(), record.size());
    // 0x64000 is the first thumbnail slot, directly after the both section (0x4C000 + 0x18000).
    // The packed record replaces the empty one that DefaultNghFile put there.
    ASSERT_GT(NghPackSection(unpacked.data(), bytes.data() + 0x64000, 0x1800, false, 0x1800), 0u);
    MemoryFile disc(bytes);
    ASSERT_EQ(NghResFile::ReadNghVersion(&disc), 17u);

    NghResFile file;
    ASSERT_EQ(file.CopyDefaultNghToCache_Version17(&disc), 1);
    EXPECT_EQ(file.GetThumbGUID(0), 0xABCDu);
    // Thumbnail slot 0 is found in the list under id 1.
    std::string thumb = DataOf(file.GetByID(static_cast<int>(kThmb), 1, nullptr));
    ASSERT_EQ(thumb.size(), record.size());
    // Tile (1, 0), its second row: pixels (8..15, 1).
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(static_cast<unsigned char>(thumb[12 + 32 + 8 + static_cast<std::size_t>(x)]), 1 * 3 + 8 + x);
    // The first and third byte of a palette entry change places and the fourth stays: 1, 2, 3, 4
    // becomes 3, 2, 1, 4.
    EXPECT_EQ(thumb.substr(4108, 4), std::string("\x03\x02\x01\x04", 4));
}

TEST(NghResFileVersion, TheHostHeaderOfTheFileDecides)
{
    struct Row
    {
        std::size_t length;
        std::size_t headerAt;
        // The length decides where the host header is looked for: at 24576 in a file of 1288192
        // bytes, at 49152 in one a single byte longer. The version itself is read from that
        // header, so a file of the shorter length can still report 17.
        std::uint32_t version;
    } rows[] = {{1288192, 24576, 16}, {1288192, 24576, 17}, {1288193, 49152, 16}, {1337344, 49152, 15}};
    for (const Row& row : rows)
    {
        std::vector<unsigned char> bytes(row.length, 0);
        WriteU32LE(bytes.data() + row.headerAt + 20, row.version);
        MemoryFile file(bytes);
        EXPECT_EQ(NghResFile::ReadNghVersion(&file), row.version) << row.length;
    }
    // 100 bytes cannot reach a header at either place, so the answer is 0.
    MemoryFile tiny(std::vector<unsigned char>(100, 0));
    EXPECT_EQ(NghResFile::ReadNghVersion(&tiny), 0u);
}

TEST(NghResFileLists, AddReplacesRemovesAndIgnores)
{
    NghResFile file;
    StackString<64> name;
    const int type = static_cast<int>(kNGBH);
    file.Add(HandleOf("one"), type, 1, name, true);
    file.Add(HandleOf("two"), type, 2, name, true);
    file.Add(HandleOf("three"), type, 3, name, true);
    file.Add(HandleOf("TWO"), type, 2, name, true); // replaces in place
    // Indexes start at 1, and a replaced entry keeps its position in the list.
    EXPECT_EQ(DataOf(file.GetByIndex(type, 2, nullptr)), "TWO");
    file.Add(HandleOf(""), type, 1, name, true); // an empty handle removes the entry
    file.Add(HandleOf(""), type, 9, name, true); // and is only freed for a new id
    EXPECT_EQ(file.Count(type), 2);
    // With id 1 gone the later entries move up: "TWO" is now first and "three" second.
    EXPECT_EQ(DataOf(file.GetByIndex(type, 1, nullptr)), "TWO");
    file.Add(HandleOf("x"), static_cast<int>(MakeMagic("BHAV")), 1, name, true);
    // A type that the file keeps no list for is not stored.
    EXPECT_EQ(file.Count(static_cast<int>(MakeMagic("BHAV"))), 0);
    EXPECT_EQ(file.GetByID(type, -1, nullptr), nullptr);

    short id = 0;
    ASSERT_NE(file.GetByIndex(type, 2, nullptr), nullptr);
    // GetID answers for the entry that the last GetByIndex found. Here that is the second entry,
    // whose id is 3, so index and id are not the same thing.
    file.GetID(nullptr, &id);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(file.GetByIndex(type, 3, nullptr), nullptr);
}

TEST(NghResFileLists, SavingKeepsOnlyTheCurrentHousesContents)
{
    // Each row starts with a count and a size: one options block of 0xA000 bytes, six thumbnails
    // of 0x1800 and, unlike the usual layout, two houses of 0xD9800. The row of zeros ends the
    // table.
    NghSection table[] = {{1, 0xA000, 0, 0, 0, 0},  {1, 0x2000, 0, 0, 0, 0}, {1, 0x40000, 0, 0, 0, 0},
                          {1, 0x18000, 0, 0, 0, 0}, {6, 0x1800, 0, 0, 0, 0}, {2, 0xD9800, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0, 0}};
    NghLayout twoHouses(17, table, 2, 6, 6, 6);
    // Declared after the layout so that the layout outlives the file that points to it.
    NghResFile file;
    file.SetLayout(&twoHouses);
    StackString<64> name;
    for (unsigned house = 1; house <= 2; ++house)
    {
        // House records go to the list of the current house, so the same type and id can be added
        // once for each house without one replacing the other.
        file.SetCurrentHouse(house);
        file.Add(HandleOf("arry"), static_cast<int>(MakeMagic("Arry")), 1, name, true);
    }
    file.Add(HandleOf("tatt"), static_cast<int>(kTATT), 1, name, true);
    file.Add(HandleOf("ngbh"), static_cast<int>(kNGBH), 1, name, true);
    file.SetCurrentHouse(1);
    ASSERT_EQ(file.SaveToMemoryCardCache(), 1);
    // Saving writes both houses to the cache and then drops the contents of every house but the
    // current one.
    EXPECT_TRUE(file.AreHouseContentsLoaded(1));
    EXPECT_FALSE(file.AreHouseContentsLoaded(2));
    EXPECT_EQ(file.GetCurrentHouse(), 1u);
    EXPECT_EQ(file.GetSource(), 0);
    // Nothing was lost by that: house 2 comes back from the cache with the record it was given.
    EXPECT_EQ(file.LoadHouseContents(2, nullptr, true), 1);
    file.SetCurrentHouse(2);
    EXPECT_EQ(DataOf(file.GetByID(static_cast<int>(MakeMagic("Arry")), 1, nullptr)), "arry");
}

// The smallest object that can be streamed: one 32-bit number, enough to give the stored record a
// size above zero.
struct OneNumber
{
    int value = 0;
    void DoStream(ReconBuffer* buffer, int) { buffer->Recon32(&value, 1); }
};

// Every way a record reaches the save file, tried on a file whose id lookup
// has nothing to answer: the record must end up in the file's list exactly
// once, whole, and the file must report no error afterwards.
TEST(NghResFileLists, ARecordAddedIsKeptOnceEvenAfterAnIdLookupWithNothingToAnswer)
{
    constexpr auto kTAVIType = static_cast<int>(kTAVI);
    struct Way
    {
        const char* name;
        // Returns true on success. ReconSaveObject reports success as 0 and AddAndWrite as true,
        // so each wrapper turns its own result into this form.
        std::function<bool(NghResFile&, short id)> add;
    };
    const Way ways[] = {
        {"SaveObject",
         [](NghResFile& file, short id) {
             OneNumber record{0x1234};
             return ReconSaveObject(&record, &file, kTAVIType, id, 7) == 0;
         }},
        {"AddAndWrite",
         [](NghResFile& file, short id) {
             StackString<64> name;
             return AddAndWrite(&file, HandleOf("block"), kTAVIType, id, name);
         }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        NghResFile file;
        // 77 is neither the id used below nor a default, so finding it unchanged shows that GetID
        // wrote nothing.
        short id = 77;
        file.GetID(nullptr, &id); // nothing indexed yet
        EXPECT_EQ(id, 77) << "no entry to answer with";
        EXPECT_EQ(file.GetError(), 0);
        // Comes after the empty lookup on purpose: had that left an error or a stale entry behind,
        // the add would be the first to meet it.
        ASSERT_TRUE(way.add(file, 3));
        EXPECT_EQ(file.Count(kTAVIType), 1);
        Memory::HandleNode* kept = file.GetByID(kTAVIType, 3, nullptr);
        ASSERT_NE(kept, nullptr);
        EXPECT_GT(kept->size, 0);
        // A second save over the same id replaces it; the first block goes
        // exactly once (a sanitizer build sees a second free).
        ASSERT_TRUE(way.add(file, 3));
        EXPECT_EQ(file.Count(kTAVIType), 1);
        EXPECT_EQ(file.GetError(), 0);
    }
}

TEST(NghResFileLists, ANewLayoutForgetsTheEntryLastIndexed)
{
    NghSection table[] = {{1, 0xA000, 0, 0, 0, 0},  {1, 0x2000, 0, 0, 0, 0}, {1, 0x40000, 0, 0, 0, 0},
                          {1, 0x18000, 0, 0, 0, 0}, {6, 0x1800, 0, 0, 0, 0}, {2, 0xD9800, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0, 0}};
    NghLayout twoHouses(17, table, 2, 6, 6, 6);
    NghResFile file;
    StackString<64> name;
    file.Add(HandleOf("tavi"), static_cast<int>(kTAVI), 5, name, true);
    // Makes the file remember this entry as the one last indexed. SetLayout then frees the lists,
    // so the memory of it has to go too, or GetID would read a freed entry.
    ASSERT_NE(file.GetByIndex(static_cast<int>(kTAVI), 1, nullptr), nullptr);
    file.SetLayout(&twoHouses); // the house lists go, and their entries with them
    short id = 77;
    file.GetID(nullptr, &id);
    // The id would be 5 if the old entry were still answering.
    EXPECT_EQ(id, 77);
    EXPECT_EQ(file.GetError(), 0);
}

// Does nothing; it merely supplies a callback of the type that RegisterSection takes.
void NoSave(NghResFile::SectionID, NghResFile::SaveRecord&) {}

TEST(NghResFileLists, ASectionIsRegisteredOnce)
{
    NghResFile file;
    EXPECT_TRUE(file.RegisterSection(MakeMagic("Uixx"), NoSave, nullptr, nullptr));
    // The second call is identical to the first, so it can be refused for no other reason than the
    // tag being taken already.
    EXPECT_FALSE(file.RegisterSection(MakeMagic("Uixx"), NoSave, nullptr, nullptr));
}

} // namespace
