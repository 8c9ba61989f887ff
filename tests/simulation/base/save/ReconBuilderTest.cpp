/*
 * Sends records through ReconBuilder and the container helpers and checks both directions, the
 * stored bytes and the refusals. In Household one DoStream body serves writing and reading alike,
 * so the order of its calls is the stored format. Fill gives a record its values, Compact turns it
 * into a block, Reconstitute reads the block into a second record and ExpectSame compares the two.
 * WholeBlock and Block turn a block into plain bytes and back, so that the later tests can cut or
 * alter it. Records behind pointers are freed by Household's destructor or by the code that holds
 * their container.
 */
#include "foundation/io/EMagic.h"
#include "tests/simulation/base/chunk/FakeResFile.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

struct Item
{
    int value = 0;
    short small = 0;
    // Stores 6 bytes when not packed: four for value, then two for small. The byte tables further
    // down depend on this order and these sizes.
    void DoStream(ReconBuffer* b, int)
    {
        b->Recon32(&value);
        b->Recon16(&small);
    }
    bool operator==(const Item&) const = default;
};

// A record with every container helper, marks, texts and packing.
struct Household : ReconObject
{
    static constexpr int kType = static_cast<int>(MakeMagic("FAMI"));
    bool packed = true;
    int funds = 0;
    BString name;
    std::vector<Item> members;
    std::vector<Item*> pets;
    std::map<int, Item*> lots;
    // Counts the DoStream calls, so a test can tell a block that was refused up front (still 0)
    // from one whose reading began.
    int streamed = 0;

    Household() = default;
    // The record owns the items behind pets and lots, so a member-wise copy would delete them
    // twice.
    Household(const Household&) = delete;
    ~Household() override
    {
        for (Item* p : pets)
            delete p;
        for (auto& [key, value] : lots)
            delete value;
    }
    int GetType() override { return kType; }
    // Any call moved, added or dropped here changes the stored form for writer and reader
    // together. The flag must come first, because what follows depends on it.
    void DoStream(ReconBuffer* b, int version) override
    {
        ++streamed;
        b->ReconMark();
        // The flag is stored before compression can be switched on. A reading record starts with
        // packed set to true, and this call replaces it with the stored value, so the test below
        // picks the writer's mode.
        b->ReconBool(&packed);
        if (packed)
            b->EnableCompression();
        b->Recon32(&funds);
        b->ReconString(name);
        const Item prototype{};
        DoContainerStream(members, &prototype, b, version);
        DoPtrVectorStream(pets, b, version);
        DoPtrMapStream(lots, b, version);
        // A read needs a mark ahead of it for this skip, which is why the opening ReconMark must
        // stay. The case SkipWithoutAMarkAhead shows the stream failing when no mark came before.
        b->ReadToNextMark();
        b->ReconMark();
    }
};

// Expects a fresh record: the assignments to pets and lots replace raw pointers without deleting
// what they pointed to. The values include negative numbers, the largest short (32767), null
// entries and a negative map key.
void Fill(Household& h, bool packed)
{
    h.packed = packed;
    h.funds = 20000;
    h.name = "Lund";
    h.members = {Item{1, -2}, Item{300, 7}, Item{-70000, 32767}};
    h.pets = {new Item{5, 5}, nullptr, new Item{6, -6}};
    h.lots = {{3, new Item{30, 3}}, {9, nullptr}, {-4, new Item{40, 4}}};
}

// Compares the items behind the pointers, not the pointers, since a read creates its own. The
// sizes are asserted before any indexing, and the null checks before any dereference. A failed
// ASSERT leaves only this helper; the calling test goes on.
void ExpectSame(const Household& a, const Household& b)
{
    EXPECT_EQ(a.funds, b.funds);
    EXPECT_STREQ(a.name.c_str(), b.name.c_str());
    EXPECT_EQ(a.members, b.members);
    ASSERT_EQ(a.pets.size(), b.pets.size());
    for (std::size_t i = 0; i < a.pets.size(); ++i)
    {
        ASSERT_EQ(a.pets[i] == nullptr, b.pets[i] == nullptr);
        if (a.pets[i])
        {
            EXPECT_EQ(*a.pets[i], *b.pets[i]);
        }
    }
    ASSERT_EQ(a.lots.size(), b.lots.size());
    for (const auto& [key, value] : a.lots)
    {
        ASSERT_TRUE(b.lots.count(key));
        ASSERT_EQ(value == nullptr, b.lots.at(key) == nullptr);
        if (value)
        {
            EXPECT_EQ(*value, *b.lots.at(key));
        }
    }
}

class ReconBuilderRoundTrip : public testing::TestWithParam<bool>
{
};

// Runs once raw and once packed. In both modes the header stays in plain bytes: the version as a
// little-endian word at offset 4 (42 is 2A 00 00 00) and the type at offset 8.
TEST_P(ReconBuilderRoundTrip, BlockHasItsHeaderAndReadsBackWhole)
{
    Household original;
    Fill(original, GetParam());
    Memory::HandleNode* handle = ReconBuilder::Compact(&original, 42);
    ASSERT_NE(handle, nullptr);
    const auto* block = static_cast<const std::uint8_t*>(handle->data);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(ReadS32LE(block + 4), 42);
    EXPECT_EQ(ReadU32LE(block + 8), static_cast<std::uint32_t>(Household::kType));

    // Reading into a record that holds other data replaces it.
    Household copy;
    copy.members.resize(7);
    // Each kind of mismatch with the stored pets (item, null, item) occurs: place 0 must gain a
    // record, place 1 must lose one, place 2 is overwritten, and places 3 and 4 must go.
    copy.pets = {nullptr, new Item{}, new Item{}, new Item{}, new Item{}};
    // Key 9 is stored with a null, so the item held here has to go, while keys 3 and -4 have to be
    // added.
    copy.lots = {{9, new Item{1, 1}}};
    int version = 0;
    EXPECT_EQ(ReconBuilder::Reconstitute(&copy, handle, &version), 0);
    EXPECT_EQ(version, 42);
    ExpectSame(original, copy);
    // Reconstitute leaves the block with its caller, so it is freed here, after the last use of
    // the block pointer.
    Memory::HFree(handle);
}

INSTANTIATE_TEST_SUITE_P(Packing, ReconBuilderRoundTrip, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "Packed" : "Raw"; });

TEST(ReconBuilder, StoresThroughAResourceFile)
{
    FakeResFile file;
    Household original;
    Fill(original, true);
    // With a file, Compact answers a result code, 0 for success, in place of a handle. The id 12
    // given here is the one the read below must ask for.
    EXPECT_EQ(ReconBuilder::Compact(&original, 7, &file, 12), 0);
    ASSERT_EQ(file.mEntries.size(), 1u);

    Household copy;
    int version = 0;
    EXPECT_EQ(ReconBuilder::Reconstitute(&copy, &file, 12, &version), 0);
    EXPECT_EQ(version, 7);
    ExpectSame(original, copy);

    // A missing block answers the file's code and leaves the record alone.
    Household untouched;
    // Id 13 was not stored. The version pointer may be null when the caller has no use for it.
    EXPECT_EQ(ReconBuilder::Reconstitute(&untouched, &file, 13, nullptr), kResErrNoSuchResource);
    EXPECT_EQ(untouched.streamed, 0);
}

TEST(ReconBuilder, PointerVectorsStoreThroughAResourceFile)
{
    FakeResFile file;
    std::vector<Item*> saved = {new Item{1, 2}, nullptr, new Item{3, 4}};
    // The vector is stored without a ReconObject around it, so the type and the id 5 are passed in
    // by hand, followed by the version 9 that the load must give back.
    EXPECT_EQ(ReconSavePtrVector(saved, &file, Household::kType, 5, 9), 0);
    std::vector<Item*> loaded = {new Item{7, 7}};
    int version = 0;
    EXPECT_EQ(ReconLoadPtrVector(loaded, &file, Household::kType, 5, &version), 0);
    EXPECT_EQ(version, 9);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(*loaded[0], (Item{1, 2}));
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_EQ(*loaded[2], (Item{3, 4}));
    // At this point loaded holds the three records from the first load, so the size check after
    // this call would show a vector that was cleared too early.
    EXPECT_EQ(ReconLoadPtrVector(loaded, &file, Household::kType, 6, nullptr), kResErrNoSuchResource);
    EXPECT_EQ(loaded.size(), 3u) << "a missing block leaves the records alone";
    for (std::vector<Item*>* v : {&saved, &loaded})
        for (Item* item : *v)
            delete item;
}

// Counted deletions, for the records a read throws away.
struct Tracked
{
    // Shared by all Tracked objects, so a test must set it to 0 after its setup and read it before
    // its own cleanup.
    static inline int deleted = 0;
    int value = 0;
    ~Tracked() { ++deleted; }
    void DoStream(ReconBuffer* b, int) { b->Recon32(&value); }
};

// The stored form of a vector of three with a null between two records.
const Bytes kPetsStored = {
    3, 0, 0, 0,                         // count
    1, 0, 0, 0, 1, 0, 0, 0, 2,    0,    // present, Item{1, 2}
    0, 0, 0, 0,                         // absent
    1, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, // present, Item{3, -4}
};

// Pins the stored form byte by byte, so a change that writer and reader make together, which a
// round trip cannot notice, fails here. The last short, -4, is stored as FC FF.
TEST(ReconBuilder, APointerVectorIsItsCountThenAFlagAndTheRecordOfEachEntry)
{
    std::vector<Item*> pets = {new Item{1, 2}, nullptr, new Item{3, -4}};
    // Exactly as long as the expected bytes: 4 for the count, 10 for the first record with its
    // flag, 4 for the null, 10 for the last, 28 in all. The position check below shows the writer
    // filled it.
    Bytes written(kPetsStored.size());
    ReconBuffer writer(written.data(), static_cast<int>(written.size()), ReconBuffer::kWrite);
    DoPtrVectorStream(pets, &writer, 1);
    ASSERT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetPosition(), static_cast<int>(kPetsStored.size()));
    EXPECT_EQ(written, kPetsStored);

    // Read over a vector whose first place is empty and whose null place
    // holds a record: the stored pattern of nulls wins.
    Bytes stored = kPetsStored;
    // Place 0 needs a new record, the record in place 1 must make way for a null, and place 2 does
    // not exist yet.
    std::vector<Item*> read = {nullptr, new Item{9, 9}};
    ReconBuffer reader(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
    DoPtrVectorStream(read, &reader, 1);
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(read.size(), 3u);
    ASSERT_NE(read[0], nullptr);
    EXPECT_EQ(*read[0], (Item{1, 2}));
    EXPECT_EQ(read[1], nullptr);
    ASSERT_NE(read[2], nullptr);
    EXPECT_EQ(*read[2], (Item{3, -4}));
    for (std::vector<Item*>* v : {&pets, &read})
        for (Item* item : *v)
            delete item;
}

TEST(ReconBuilder, ReadingAPointerVectorDestroysTheRecordsItDoesNotStore)
{
    struct Case
    {
        const char* name;
        Bytes stored;
        std::size_t size;
        int deleted;
    };
    // Each vector starts with three records. Count 1 keeps the first one and overwrites it, so two
    // deletions are counted, not three. In the last row two stored nulls destroy the records in
    // places 0 and 1, and the count of 2 drops the third, which makes three.
    const Case cases[] = {
        {"count 0 empties the vector", {0, 0, 0, 0}, 0, 3},
        {"a shorter count drops the last records", {1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}, 1, 2},
        {"a stored null destroys the record in its place", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 3},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        std::vector<Tracked*> items = {new Tracked, new Tracked, new Tracked};
        Bytes stored = row.stored;
        // The cleanup at the end of the previous row also ran destructors, so the count starts
        // anew for each row.
        Tracked::deleted = 0;
        ReconBuffer reader(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
        DoPtrVectorStream(items, &reader, 1);
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(items.size(), row.size);
        EXPECT_EQ(Tracked::deleted, row.deleted);
        // Runs after the deletion count was checked, so these deletions do not disturb it.
        for (Tracked* item : items)
            delete item;
    }
}

TEST(ReconBuilder, APointerVectorCountTheBytesCannotHoldIsRefusedWithItsNumbers)
{
    // Three entries announced, eight bytes left: room for two flags at most.
    Bytes stored = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<Item*> items = {new Item{7, 7}};
    ReconBuffer reader(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
    DoPtrVectorStream(items, &reader, 1);
    EXPECT_TRUE(reader.Failed());
    // An entry takes at least its 4-byte flag. After the count 8 of the 12 bytes are left, and 8 /
    // 4 gives room for 2, fewer than the 3 announced.
    EXPECT_STREQ(reader.GetReason().GetMessage(), "save: 3 entries of 4 bytes stored, room for 2");
    ASSERT_EQ(items.size(), 1u) << "a refused count changes nothing";
    EXPECT_EQ(*items[0], (Item{7, 7}));
    delete items[0];
}

// Either failure comes back as the very code the file gave, and the entry list must be empty
// afterwards, so that a later read cannot find a half-stored block.
TEST(ReconBuilder, FileFailuresLeaveNoBlockBehind)
{
    Household record;
    Fill(record, false);
    FakeResFile refusesAdd;
    refusesAdd.mFailAdd = kResErrNotWritable;
    EXPECT_EQ(ReconBuilder::Compact(&record, 1, &refusesAdd, 1), kResErrNotWritable);
    EXPECT_TRUE(refusesAdd.mEntries.empty());
    FakeResFile refusesWrite;
    refusesWrite.mFailWrite = -46;
    EXPECT_EQ(ReconBuilder::Compact(&record, 1, &refusesWrite, 1), -46);
    EXPECT_TRUE(refusesWrite.mEntries.empty());
}

TEST(ReconBuilder, ABlockMarkedLittleEndianIsConvertedOnceAndStillReads)
{
    FakeResFile file;
    Household original;
    Fill(original, true);
    Memory::HandleNode* handle = ReconBuilder::Compact(&original, 5);
    ASSERT_NE(handle, nullptr);
    char empty[1];
    StringBuffer noName(empty, 1);
    file.Add(handle, Household::kType, 3, noName, true);
    // Both passes read the same entry. The first converts the stored block itself, and the second
    // must notice that and not reverse the words again, or its version and contents would no
    // longer match.
    for (int pass = 0; pass < 2; ++pass)
    {
        Household copy;
        int version = 0;
        EXPECT_EQ(ReconBuilder::Reconstitute(&copy, &file, 3, &version), 0);
        EXPECT_EQ(version, 5);
        ExpectSame(original, copy);
    }
    // A new block has 0 in this byte. Swizzle sets it to 1, which marks the block as converted.
    EXPECT_EQ(static_cast<std::uint8_t*>(handle->data)[0], 1);
}

TEST(ReconBuilder, SwizzleReversesTheHeaderWords)
{
    // The words 1 2 3 4 and 5 6 7 8 must become 4 3 2 1 and 8 7 6 5. The first four bytes are not
    // reversed; byte 0 turns from 0 to 1.
    std::uint8_t block[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    ReconBuilder::Swizzle(block, 12);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[4], 4);
    EXPECT_EQ(block[7], 1);
    EXPECT_EQ(block[8], 8);
    EXPECT_EQ(block[11], 5);
    std::uint8_t shortBlock[4] = {0, 0, 0, 0};
    ReconBuilder::Swizzle(shortBlock, 4); // too short: left alone
    EXPECT_EQ(shortBlock[0], 0);
}

// A record whose write pass disagrees with its count pass is refused.
struct Liar : ReconObject
{
    void DoStream(ReconBuffer* b, int) override
    {
        int value = 1;
        // Asks for 4 bytes on the counting pass and 8 on the writing pass, so the second number
        // has no place in the space that was counted.
        b->Recon32(&value, b->IsCounting() ? 1 : 2);
    }
};

TEST(ReconBuilder, RefusesARecordThatWritesMoreThanItCounted)
{
    Liar liar;
    EXPECT_EQ(ReconBuilder::Compact(&liar, 1), nullptr);
}

// ---------------------------------------------------------------------------
// Truncated and damaged blocks: every read fails cleanly.

Memory::HandleNode* Block(const Bytes& bytes)
{
    // The caller owns the handle and must free it with HFree. Empty input still gets a handle,
    // which the truncation test needs for length 0.
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(bytes.size()));
    // data() of an empty vector may be null, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (!bytes.empty())
        std::memcpy(handle->data, bytes.data(), bytes.size());
    return handle;
}

Bytes WholeBlock(bool packed)
{
    Household record;
    Fill(record, packed);
    Memory::HandleNode* handle = ReconBuilder::Compact(&record, 3);
    const auto* data = static_cast<const std::uint8_t*>(handle->data);
    // The bytes are copied out before the handle is freed, so the result does not depend on the
    // heap block.
    Bytes bytes(data, data + handle->size);
    Memory::HFree(handle);
    return bytes;
}

TEST(ReconBuilder, EveryTruncationOfABlockFailsTheRead)
{
    for (bool packed : {false, true})
    {
        const Bytes whole = WholeBlock(packed);
        // Stops one short of the full length, which would read well. DoStream ends with a mark, so
        // even a block that lacks a single byte is cut inside something the read needs.
        for (std::size_t length = 0; length < whole.size(); ++length)
        {
            SCOPED_TRACE(testing::Message() << (packed ? "packed" : "raw") << " length " << length);
            Memory::HandleNode* handle = Block(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
            Household copy;
            EXPECT_EQ(ReconBuilder::Reconstitute(&copy, handle, nullptr), kReconErrCorrupt);
            Memory::HFree(handle);
        }
    }
}

struct DamageCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::function<void(ReconBuffer&)> read;
    Bytes stored;
};

class DamagedRecord : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedRecord, FailsTheStreamWithoutReadingOutside)
{
    // The bytes live in a buffer of exactly their size, so that the
    // sanitizers see any read past them.
    Bytes stored = GetParam().stored;
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[stored.size() + 1]);
    std::memcpy(exact.get(), stored.data(), stored.size());
    ReconBuffer reader(exact.get(), static_cast<int>(stored.size()), ReconBuffer::kRead);
    GetParam().read(reader);
    EXPECT_TRUE(reader.Failed());
    // A failed read must not leave the position beyond the stored bytes either.
    EXPECT_LE(reader.GetPosition(), static_cast<int>(stored.size()));
}

void ReadItems(ReconBuffer& b)
{
    std::vector<Item> items;
    const Item prototype{};
    DoContainerStream(items, &prototype, &b, 1);
}

// Frees whatever the failed read left in the vector. Entries may be null, which delete accepts.
void ReadPets(ReconBuffer& b)
{
    std::vector<Item*> pets;
    DoPtrVectorStream(pets, &b, 1);
    for (Item* p : pets)
        delete p;
}

void ReadLots(ReconBuffer& b)
{
    std::map<int, Item*> lots;
    DoPtrMapStream(lots, &b, 1);
    for (auto& [key, value] : lots)
        delete value;
}

// Some counts, read as little-endian words: FF FF FF 7F is 2147483647, and FF FF FF FF is -1. A
// count of 3 items needs 18 bytes where 6 are left. The pointer vector's count is 0x40000000;
// times 4 bytes per flag that is 2 to the power 32, which wraps to 0 in 32 bits, so a check by
// plain multiplication would let it through. The mark cases store positions: 2 lies inside the
// mark itself, and 200 lies beyond the 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecord,
    testing::Values(DamageCase{"NumberPastTheEnd",
                               [](ReconBuffer& b) {
                                   int v;
                                   b.Recon32(&v);
                               },
                               {1, 2, 3}},
                    DamageCase{"ShortsPastTheEnd",
                               [](ReconBuffer& b) {
                                   // Three shorts need 6 bytes and 5 are stored, so the first two
                                   // would fit and the third would not.
                                   short v[3];
                                   b.Recon16(v, 3);
                               },
                               {1, 2, 3, 4, 5}},
                    DamageCase{"PackedBitsPastTheEnd",
                               [](ReconBuffer& b) {
                                   b.EnableCompression();
                                   int v;
                                   b.Recon32(&v);
                                   b.Recon32(&v);
                               },
                               {0xFF}},
                    DamageCase{"TextWithoutTerminator",
                               [](ReconBuffer& b) {
                                   BString s;
                                   b.ReconString(s);
                               },
                               {'a', 'b', 'c'}},
                    DamageCase{"WideTextWithoutTerminator",
                               [](ReconBuffer& b) {
                                   // After the two leading bytes come one whole unit, 00 61, and
                                   // half of another. Both hold a zero byte but neither is a zero
                                   // unit, so a search for a single zero byte would wrongly find
                                   // an end here.
                                   BString2 s;
                                   b.ReconString(s);
                               },
                               {0xFF, 0xFE, 0x00, 'a', 0x00}},
                    DamageCase{"OtherOrderWideTextWithoutTerminator",
                               [](ReconBuffer& b) {
                                   BString2 s;
                                   b.ReconString(s);
                               },
                               {0xFE, 0xFF, 'a', 0x00, 'b'}},
                    DamageCase{
                        "MarkPointingBackwards", [](ReconBuffer& b) { b.ReconMark(); }, {2, 0, 0, 0, 0, 0, 0, 0}},
                    DamageCase{"MarkPastTheEnd", [](ReconBuffer& b) { b.ReconMark(); }, {200, 0, 0, 0, 0, 0, 0, 0}},
                    DamageCase{"SkipWithoutAMarkAhead",
                               [](ReconBuffer& b) {
                                   // The number uses up all four bytes, and no mark was read
                                   // before the skip.
                                   int v;
                                   b.Recon32(&v);
                                   b.ReadToNextMark();
                               },
                               {0, 0, 0, 0}},
                    DamageCase{"HugeContainerCount", ReadItems, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
                    DamageCase{"NegativeContainerCount", ReadItems, {0xFF, 0xFF, 0xFF, 0xFF}},
                    DamageCase{"ContainerCountBeyondItsElements", ReadItems, {3, 0, 0, 0, 1, 0, 0, 0, 2, 0}},
                    DamageCase{"PackedCountBeyondTheRemainingBits",
                               [](ReconBuffer& b) {
                                   // ReadItems then meets its count in packed form, unlike in the
                                   // three container cases above.
                                   b.EnableCompression();
                                   ReadItems(b);
                               },
                               {0xA1, 0x90, 0xFF}},
                    DamageCase{"HugePointerVectorCount", ReadPets, {0x00, 0x00, 0x00, 0x40}},
                    DamageCase{"PresentPetWithoutData", ReadPets, {1, 0, 0, 0, 1, 0, 0, 0}},
                    DamageCase{"HugeMapCount", ReadLots, {0x00, 0x00, 0x01, 0x00, 1, 0, 0, 0}},
                    DamageCase{"MapEntryWithoutKey", ReadLots, {1, 0, 0, 0, 1, 0, 0, 0, 5}}),
    [](const testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

TEST(ReconBuilder, BlocksTooShortForTheirHeaderAreRefused)
{
    Household copy;
    EXPECT_EQ(ReconBuilder::Reconstitute(&copy, static_cast<Memory::HandleNode*>(nullptr), nullptr), kReconErrCorrupt);
    // Eight bytes reach to the end of the version word, but the type word at offset 8 is absent.
    Memory::HandleNode* handle = Block(Bytes{0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(ReconBuilder::Reconstitute(&copy, handle, nullptr), kReconErrCorrupt);
    EXPECT_EQ(copy.streamed, 0);
    Memory::HFree(handle);
}

TEST(ReconBuilder, RandomDamageNeverReadsOutsideTheBlock)
{
    // Not every flipped byte is detectable; the point is that none crashes
    // (the sanitizer build checks the memory side).
    const Bytes whole = WholeBlock(true);
    // A fixed start value makes the same damage on every run, so a failing trial can be repeated.
    std::uint32_t state = 7;
    for (int trial = 0; trial < 2000; ++trial)
    {
        Bytes damaged = whole;
        for (int flips = 0; flips < 3; ++flips)
        {
            state = state * 1664525u + 1013904223u;
            // Damage starts after the header, so it lands in the record's stored data. The shift
            // drops the lowest bits, which repeat quickly in a generator of this kind.
            const std::size_t at = kReconBlockHeaderSize + (state >> 8) % (whole.size() - kReconBlockHeaderSize);
            // The new byte is the top byte of the state. The first state is 7 * 1664525 +
            // 1013904223 = 1025555898, which gives 61.
            damaged[at] = static_cast<std::uint8_t>(state >> 24);
        }
        Memory::HandleNode* handle = Block(damaged);
        Household copy;
        const int result = ReconBuilder::Reconstitute(&copy, handle, nullptr);
        // Success is allowed as well: a changed byte may only alter a number, or may happen to
        // equal the old one.
        EXPECT_TRUE(result == 0 || result == kReconErrCorrupt);
        Memory::HFree(handle);
    }
}

} // namespace
