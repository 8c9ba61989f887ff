/*
 * Checks the readers of object records: definitions, function tables, constants, strings, sounds,
 * property tables and attribute blocks. The database tests build their own database from the
 * shared text, make a reader for the chair and load by id or by an index that starts at 1.
 * Definitions and constants also go out to a fake chunk file, registered as 99, and come back from
 * it. Several loads are made to fail on a reader that already holds data, to show what is left in
 * it.
 */
#include "tests/simulation/base/objectdata/ObjectDataFixture.h"

namespace
{

using namespace objdata;

// --- definitions ------------------------------------------------------------

TEST(ObjectDefinitions, QuickDataChunksAndOwnership)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<ObjectDataObjDefinition> reader = Create<ObjectDataObjDefinition>(kIID_ObjDefinition, kChair);
    StackString<64> name;
    EXPECT_FALSE(reader->GetResourceName(&name));
    // The chair has the definitions 5 and 2 only.
    EXPECT_FALSE(reader->LoadFromQDataByID(kChair, 3));
    EXPECT_FALSE(reader->GetDefinition());
    ASSERT_TRUE(reader->LoadFromQDataByID(kChair, 5));
    EXPECT_EQ(reader->GetResID(), 5);
    ASSERT_TRUE(reader->GetResourceName(&name));
    // The call succeeds but gives a row of question marks, so its result is no proof of a real
    // name.
    EXPECT_STREQ(name.c_str(), "??????????????????");
    // The reader borrows the record from the database and must not free it.
    EXPECT_FALSE(reader->OwnsDefinition());

    // Into a chunk file and back; a chunk of another size is no definition.
    FakeResFile chunks;
    db.Database().AddFile(99, &chunks);
    StackString<64> saved("chair");
    EXPECT_TRUE(reader->SaveToIFFFile(99, 5, saved));
    const std::pair<int, short> key{ObjectDataObjDefinition::kResourceType, short{5}};
    ASSERT_EQ(chunks.mEntries.count(key), 1u);
    const Memory::HandleNode* chunk = chunks.mEntries[key].handle;
    // A definition chunk is 196 bytes, with its id at offset 188, high byte first.
    EXPECT_EQ(chunk->size, 196);
    EXPECT_EQ(ReadU16BE(static_cast<const std::uint8_t*>(chunk->data) + 188), 5);
    ObjectDataObjDefinition loaded;
    ASSERT_TRUE(loaded.LoadFromIFFByID(99, 5));
    EXPECT_EQ(loaded.GetDefinition().GetResID(), 5);
    // One byte short of the 196. The contents are left unset because the size alone has to rule
    // the chunk out.
    Memory::HandleNode* shorter = Memory::HAlloc_nodbg(MainHeap(), 195);
    chunks.Add(shorter, ObjectDataObjDefinition::kResourceType, 6, saved, false);
    EXPECT_FALSE(loaded.LoadFromIFFByID(99, 6));
    // A failed load drops the definition read before it.
    EXPECT_FALSE(loaded.GetDefinition());
    chunks.mFailAdd = kResErrNotWritable;
    EXPECT_FALSE(reader->SaveToIFFFile(99, 7, saved)); // refused, and said so
    db.Database().RemoveFile(99);

    // Owned blocks go with the reader unless detached first.
    auto* kept = new ObjDefinitionBlock;
    {
        ObjectDataObjDefinition owner;
        owner.SetObjDefinition(new ObjDefinitionBlock, true);
        EXPECT_TRUE(owner.OwnsDefinition());
        // Taking the second block frees the first, which was owned. Detach then gives up the
        // second without freeing it, so the delete below is the only one.
        owner.SetObjDefinition(kept, true);
        owner.Detach();
    }
    delete kept; // still ours: a double free would show under the sanitizers
    ObjectDataObjDefinition empty;
    empty.SetObjDefinition(nullptr, true);
    // Null is not recorded as owned even when ownership is asked for.
    EXPECT_FALSE(empty.OwnsDefinition());
    EXPECT_FALSE(empty.GetDefinition());
}

// --- function tables, constants, strings, sounds, properties -----------------

TEST(FunctionTables, LoadedBeatsBuiltAndEntryPointsAreBounded)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<ObjFnTable> table = Create<ObjFnTable>(kIID_ObjFnTable, kChair);
    EXPECT_EQ(table->GetDataID(), (ObjectDataID{kNoObjectFile, 0}));
    // Without old entries the table gets 271 and 391 in its first two slots and zeros after them.
    table->BuildFromOldEntries(nullptr);
    EXPECT_EQ(table->GetTreeID(0), 271);
    EXPECT_EQ(table->GetTreeID(1), 391);
    EXPECT_EQ(table->GetTreeID(2), 0);
    EXPECT_EQ(table->Load(kChair, 2), ObjFnTable::kNotFound);
    EXPECT_EQ(table->Load(kLamp, 1), ObjFnTable::kNotFound);
    ASSERT_EQ(table->Load(kChair, 1), 0);
    EXPECT_EQ(table->GetTreeID(0), 4096);
    // The record names no tree for slot 1. The 391 built earlier is gone, so a load replaces the
    // whole table and does not merge into it.
    EXPECT_EQ(table->GetTreeID(1), 0);
    EXPECT_EQ(table->GetTreeID(35), 4100);
    EXPECT_EQ(table->GetCheckTreeID(1), 4097);
    // Slots run from 0 to 35. One outside gives 0, the same answer as an empty slot.
    EXPECT_EQ(table->GetTreeID(36), 0);
    EXPECT_EQ(table->GetTreeID(-1), 0);
    EXPECT_FALSE(table->LoadFromIndex(kChair, 0));
    EXPECT_TRUE(table->LoadFromIndex(kChair, 1));
    EXPECT_EQ(table->GetDataID(), (ObjectDataID{kChair, 1}));
}

TEST(BehaviorConstants, QuickDataAndChunks)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<ObjectDataBehaviorConstants> quick =
        Create<ObjectDataBehaviorConstants>(kIID_BehaviorConstants, kChair);
    ASSERT_TRUE(quick->LoadFromDataID(ObjectDataID{kChair, 2}));
    EXPECT_EQ(quick->CountValues(), 3);
    EXPECT_EQ(quick->GetValue(1), -2);
    EXPECT_EQ(quick->GetValue(2), 32767);
    // Reading past the last value gives 0, so only CountValues tells a stored zero from a missing
    // value.
    EXPECT_EQ(quick->GetValue(3), 0);
    // Quick data is read-only: the write is ignored without a report and the value stays 3.
    quick->SetValue(0, 9);
    EXPECT_EQ(quick->GetValue(0), 3);
    EXPECT_FALSE(quick->LoadFromDataID(ObjectDataID{kChair, 3}));
    // After a failed load the reader is empty and no longer shows the values of record 2.
    EXPECT_EQ(quick->CountValues(), 0);
    EXPECT_FALSE(quick->LoadFromIndex(kChair, 0));
    EXPECT_TRUE(quick->LoadFromIndex(kChair, 2));
    // The index counts records, not ids: the second record has id 4.
    EXPECT_EQ(quick->GetDataID(), (ObjectDataID{kChair, 4}));

    // The chunk form: the header's count and tuning bit, then the values.
    FakeResFile chunks;
    db.Database().AddFile(99, &chunks);
    IFFBehaviorConstants& written = *new IFFBehaviorConstants;
    ConsoleAutoRefCount<IFFBehaviorConstants> hold(&written);
    written.SetIsTuning(true);
    written.SetValueCount(3);
    EXPECT_TRUE(written.IsTuning());
    written.SetValue(0, 10);
    written.SetValue(2, -7);
    written.SetValueName(1, "speed");
    EXPECT_STREQ(written.GetValueName(1), "speed");
    ASSERT_TRUE(written.SaveDataByID(ObjectDataID{99, 8}));
    const std::pair<int, short> key{ObjectDataBehaviorConstants::kResourceType, short{8}};
    Memory::HandleNode* block = chunks.mEntries[key].handle;
    // A 2-byte header and 3 values of 2 bytes make 8. In the header 0x8003 the top bit is the
    // tuning mark and the rest is the count.
    ASSERT_EQ(block->size, 8);
    EXPECT_EQ(ReadU16BE(block->data), 0x8003);

    IFFBehaviorConstants read;
    ASSERT_TRUE(read.LoadFromDataID(ObjectDataID{99, 8}));
    EXPECT_EQ(read.CountValues(), 3);
    EXPECT_TRUE(read.IsTuning());
    EXPECT_EQ(read.GetValue(2), -7);
    // Count and tuning mark share one header word, so setting the count to 0 has to leave the top
    // bit alone.
    read.SetValueCount(0);
    EXPECT_TRUE(read.IsTuning());
    EXPECT_EQ(read.GetValue(0), 0);
    // A header that counts more values than the block holds.
    block->size = 6;
    // Six bytes hold the header and 2 values, but the header still counts 3.
    EXPECT_FALSE(read.LoadFromDataID(ObjectDataID{99, 8}));
    db.Database().RemoveFile(99);
}

TEST(StringSets, TextsLocalisedTextsAndTheirFallbacks)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<StringSet> set = Create<StringSet>(kIID_StringSet, kChair);
    EXPECT_EQ(set->Count(0), 0);
    EXPECT_EQ(Text16(set->GetLocString(1, false)), u"MissingStrSetImpl");
    // The quick data never fails a load, found or not.
    EXPECT_EQ(set->LoadRes(kChair, 5), 0);
    EXPECT_EQ(set->GetID(), 0);
    ASSERT_TRUE(set->LoadFromDataID(ObjectDataID{kChair, 1}));
    EXPECT_EQ(set->size(), 2);
    // Strings are numbered from 1. Outside 1 to 2 GetString gives null, while GetLocString gives a
    // fallback text and can be used without a check.
    EXPECT_EQ(set->GetString(0, 0), nullptr);
    EXPECT_STREQ(set->GetString(2, 0), "two");
    EXPECT_EQ(set->GetString(3, 0), nullptr);
    // A string set does not report where it was loaded from, even after a successful load.
    EXPECT_EQ(set->GetDataID(), (ObjectDataID{kNoObjectFile, 0}));
    // Unlike LoadRes, the localised load does report a set that is missing.
    EXPECT_EQ(set->LoadLocRes(kChair, 2), -1);
    ASSERT_EQ(set->LoadLocRes(kChair, 1), 0);
    EXPECT_EQ(set->Count(0), 1);
    EXPECT_EQ(Text16(set->GetLocString(1, false)), u"Hello");
    EXPECT_EQ(Text16(set->GetLocString(2, false)), u"MissingStrSetImpl");
    EXPECT_FALSE(set->LoadFromIndex(kChair, 2));
    EXPECT_TRUE(set->LoadFromIndex(kChair, 1));

    // The localisation service's translation comes first.
    struct German : ObjectDataServices
    {
        // The key is the text itself, here "Hello", and null means that there is no translation.
        // The array is static because the pointer is used after the call returns.
        const unsigned short* GetLocString(const char* key, bool) override
        {
            static const unsigned short hallo[] = {'H', 'a', 'l', 'l', 'o', 0};
            return std::string(key) == "Hello" ? hallo : nullptr;
        }
    } german;
    SetObjectDataServices(&german);
    ASSERT_EQ(set->LoadLocRes(kChair, 1), 0);
    EXPECT_EQ(Text16(set->GetLocString(1, false)), u"Hallo");
    // The services pointer is shared beyond this test, so it must be cleared before the local
    // object it points to is gone.
    SetObjectDataServices(nullptr);
}

TEST(SoundInfosAndPropTables, ReadTheirRecords)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<SoundInfo> sound = Create<SoundInfo>(kIID_SoundInfo, kChair);
    ASSERT_TRUE(sound->LoadFromDataID(ObjectDataID{kChair, 3}));
    // A sound given by name is stored as the resource id of that name; a plain number such as 1234
    // is kept as it is.
    EXPECT_EQ(sound->GetSoundID(), tavsdisc::ResourceId("bell"));
    EXPECT_FALSE(sound->LoadFromDataID(ObjectDataID{kChair, 2}));
    EXPECT_EQ(sound->GetSoundID(), 0u);
    ASSERT_TRUE(sound->LoadFromIndex(kChair, 1));
    EXPECT_EQ(sound->GetSoundID(), 1234u);
    EXPECT_EQ(sound->GetDataID(), (ObjectDataID{kChair, 1}));

    auto props = PropTable::CreateInstance();
    EXPECT_EQ(props->Load(kChair, 2), PropTable::kNotFound);
    EXPECT_EQ(props->CountEntries(), 0);
    ASSERT_EQ(props->Load(kChair, 1), 0);
    EXPECT_EQ(props->CountEntries(), 2);
    // Property entries count from 0, unlike the records themselves. Entry 1 is "wig", stored under
    // its id 9.
    EXPECT_EQ(props->GetEntry(1).U32(0), 9u);
    EXPECT_FALSE(props->GetEntry(2));

    // The largest count is 31999. The constructor cannot refuse a bad one, so 32000 and -1 give an
    // empty block.
    ObjectTypeAttrBlock none(1, 32000), most(1, 31999), negative(1, -1);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(negative.GetCount(), 0);
    ASSERT_EQ(most.GetCount(), 31999);
    EXPECT_EQ(most.GetAttributes()[31998], 0);

    // Reset for a saved block: widens, never narrows, and refuses sizes a
    // block cannot hold.
    ObjectTypeAttrBlock block(1, 3);
    block.GetValues()[2] = 7;
    EXPECT_TRUE(block.ResetTo(2));
    // Asking for 2 keeps the 3 values but sets them all to zero, the 7 included.
    EXPECT_EQ(block.GetValues(), (std::vector<short>{0, 0, 0}));
    EXPECT_TRUE(block.ResetTo(5));
    EXPECT_EQ(block.GetCount(), 5);
    EXPECT_EQ(block.GetValues().size(), 5u);
    EXPECT_FALSE(block.ResetTo(32000));
    EXPECT_FALSE(block.ResetTo(-1));
    // The two refused calls leave the block at the size it had.
    EXPECT_EQ(block.GetCount(), 5);
}

} // namespace

// Data still names motives by their older numbers; the plain services read
// them the way a person does.
TEST(ObjectDataServicesDefaults, OldMotiveNumbersBecomeTheirKinds)
{
    ObjectDataServices services;
    // Older numbers are matched one by one and not by an offset: 5 gives 0x01000002 while 7 gives
    // 0x01000001. Numbers without a match, such as 1, -1 and 16, give 0. A value that is already a
    // known kind comes back unchanged, as 0x11000034 does, but the next one, 0x11000035, is
    // unknown and gives 0.
    const struct
    {
        int index;
        int kind;
    } cases[] = {
        {5, 0x01000002},
        {7, 0x01000001},
        {8, 0x01000003},
        {9, 0x01000000},
        {14, 0x0100000B},
        {15, 0x01000004},
        {1, 0},
        {0, 0},
        {-1, 0},
        {16, 0},
        {0x01000006, 0x01000006},
        {0x11000034, 0x11000034},
        {0x11000035, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services.GetCommodityKindFromOldIndex(c.index), c.kind) << c.index;
}
