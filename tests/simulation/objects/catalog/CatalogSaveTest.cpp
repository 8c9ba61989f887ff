/*
 * Checks what the object catalogue writes into a saved game and how it reads it back: the table
 * numbering the kinds in use, references to kinds and behaviours, type attributes and user-made
 * kinds. Preparing a save numbers the kinds and puts the table into an NghResFile; preparing a
 * load rebuilds the table from such a file, often in a second catalogue that has to get everything
 * from it. References are small indexes into that table, so one of these steps comes before any
 * reference is streamed. The current object folder is a global, which is why tests that build
 * another catalogue set the fixture's folder again.
 */
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/object/ObjectSaveTypeTable.h"
#include "simulation/objects/object/UserDataSaveLoad.h"
#include "simulation/objects/services/CatalogServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The JSON below takes GUIDs in decimal, so each of these has a twin there that must change with
// it: 0x2100 is 8448, 0x2200 is 8704, 0x2300 is 8960 and 0x2400 is 9216.
constexpr unsigned int kChair = 0x2100;
constexpr unsigned int kTable = 0x2200;
constexpr unsigned int kSofa = 0x2300;
constexpr unsigned int kUnused = 0x2400;
constexpr unsigned int kPlaceholder = ObjectFolder::kPlaceholderGUID;
constexpr unsigned int kMissing = ObjectFolder::kMissingObjectGUID;

// Starts with a comma because it continues a list that the catalogue fixture begins. The attribute
// test depends on the chair having 8 type attributes and the sofa 2.
const char* kKinds = R"(,
    {"name": "chair", "definitions": [{"id": 1, "guid": 8448, "typeAttributeCount": 8}]},
    {"name": "table", "definitions": [{"id": 1, "guid": 8704}]},
    {"name": "sofa", "definitions": [{"id": 1, "guid": 8960, "typeAttributeCount": 2}]},
    {"name": "unused", "definitions": [{"id": 1, "guid": 9216}]},
    {"name": "missing", "definitions": [{"id": 1, "guid": 3041587795}]})";

using Bytes = std::vector<unsigned char>;

// Works for anything with DoStream(buffer, version), including small adapters declared inside a
// test. The record is not const because the same DoStream also reads.
template <typename Record>
Bytes Write(Record& record, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { record.DoStream(buffer, version); });
}

// `bytes` is taken by value because the reader is given a mutable pointer. The result tells only
// whether the stream failed; bytes left unread go unnoticed.
template <typename Record>
bool Read(Record& record, Bytes bytes, int version)
{
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    record.DoStream(&reader, version);
    return !reader.Failed();
}

// Low byte first: 0x2200 becomes 00 22 00 00.
void PutU32(Bytes& bytes, unsigned int value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// Keeps the low 16 bits, so an index of -1 is stored as FF FF.
void PutU16(Bytes& bytes, unsigned int value)
{
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

// Each test gets a new catalogue, so instance counts, save indexes and reset flags set in one do
// not reach the next.
class CatalogSave : public testing::Test
{
protected:
    ObjSelector* Kind(unsigned int guid) { return catalog.Guid(guid); }
    // Sets the count directly instead of creating objects; a non-zero count is what gets a kind
    // into the save table.
    void InUse(std::initializer_list<unsigned int> guids)
    {
        for (unsigned int guid : guids)
            Kind(guid)->mInstanceCount = 1;
    }
    // The save indexes a reference names, read back through the table.
    ObjSelector* Resolve(short index)
    {
        Bytes bytes;
        PutU16(bytes, static_cast<unsigned short>(index));
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        // Starts from a real kind, so that a read which left the selector alone would show up as
        // the chair and not pass for the missing kind.
        ObjSelector* selector = Kind(kChair);
        folder().ReconSelector(&selector, &reader, true, 226);
        EXPECT_FALSE(reader.Failed());
        return selector;
    }
    ObjectFolder& folder() { return catalog.folder; }

    cattest::Catalog catalog{cattest::Database(kKinds)};
};

// The kinds share one bucket of the folder's hash list, whose chain a
// look-up reorders: they are numbered by GUID, whichever was looked up
// last, so that a game saved after play and after its reload agree.
TEST_F(CatalogSave, KindsInUseAreNumberedInAnOrderLookUpsDoNotChangeAndOnlyTheyAreSaved)
{
    // Listed out of GUID order on purpose, so that the expected ascending order cannot simply come
    // from the order of marking.
    InUse({kSofa, kChair, kTable});
    // Entry 0 is reserved: index 0 means no kind, and the kinds in use count from 1.
    const std::vector<unsigned int> expected{0, kChair, kTable, kSofa};
    for (unsigned int lookedUp : {kSofa, kChair, kTable})
    {
        SCOPED_TRACE(lookedUp);
        // The result is dropped; the look-up is made for its side effect of reordering the
        // bucket's chain before the next numbering.
        Kind(lookedUp);
        NghResFile again;
        ASSERT_EQ(folder().PrepareForModuleSave(&again), 0);
        EXPECT_EQ(folder().GetSaveTypeTable(), expected);
    }
    NghResFile file;
    ASSERT_EQ(folder().PrepareForModuleSave(&file), 0);
    EXPECT_EQ(folder().GetSaveTypeTable(), expected);
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(Kind(expected[i])->mSaveIndex, static_cast<short>(i));
    // 0 marks a kind that has no place in the table.
    EXPECT_EQ(Kind(kUnused)->mSaveIndex, 0);

    // Loaded into a catalogue that numbered nothing: the same table, and
    // unchanged trees need no reset.
    cattest::Catalog other{cattest::Database(kKinds)};
    // No kind has an instance count in this catalogue, so the table can only have come from the
    // file.
    ASSERT_EQ(other.folder.PrepareForModuleLoad(&file), 0);
    EXPECT_EQ(other.folder.GetSaveTypeTable(), expected);
    EXPECT_EQ(other.Guid(kUnused)->mSaveIndex, 0);
    EXPECT_FALSE(other.Guid(kChair)->mNeedsReset);
    // Keeps the global from pointing into `other`, a local that ends with this test.
    SetObjectFolder(&catalog.folder);
}

TEST_F(CatalogSave, TheDefinitionTableBytesAreExact)
{
    InUse({kTable});
    NghResFile file;
    // The numbering has to happen before the table is written, or the record would have no kind
    // and no index to show.
    ASSERT_EQ(folder().PrepareForModuleSave(&file), 0);
    ObjectSaveTypeTable table(&folder());
    // One kind in use gives one entry of 22 bytes, starting directly with the GUID and with no
    // count in front.
    Bytes expected;
    PutU32(expected, kTable);
    PutU32(expected, 0); // init tree version
    PutU32(expected, 0); // main tree version
    PutU16(expected, 1); // save index
    PutU16(expected, 0); // definition type
    const Bytes emptyText = {0x00, 0x00};
    expected.insert(expected.end(), emptyText.begin(), emptyText.end());
    PutU32(expected, 0);
    EXPECT_EQ(Write(table, ObjectSaveTypeTable::kRecordVersion), expected);
}

TEST_F(CatalogSave, ChangedTreesAndMissingPersonsByRecordVersion)
{
    struct Case
    {
        const char* name;
        int version;
        unsigned int guid;
        unsigned int mainTreeVersion;
        short type;
        bool reset;
        bool missingPerson;
    };
    // The chair's trees have version 0 in the catalogue, so a stored 7 asks for a reset. No kind
    // has GUID 0xDEAD, and it counts as a missing person only if the record gives type 2. A
    // version 1 record has no type field, so there the same missing kind goes unlisted.
    const Case cases[] = {
        {"same trees", 2, kChair, 0, 0, false, false},
        {"changed main tree", 2, kChair, 7, 0, true, false},
        {"missing person", 2, 0xDEAD, 0, 2, false, true},
        {"missing object", 2, 0xDEAD, 0, 4, false, false},
        {"version 1 reads no type", 1, 0xDEAD, 0, 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows share one chair, so the flag raised by the changed-tree row has to be lowered
        // before the next.
        Kind(kChair)->mNeedsReset = false;
        NghResFile empty;
        // Loading from an empty file starts each row afresh; otherwise index 5 from the
        // missing-person row would still be listed in the row after it.
        folder().PrepareForModuleLoad(&empty);
        Bytes bytes;
        PutU32(bytes, c.guid);
        PutU32(bytes, 0);
        PutU32(bytes, c.mainTreeVersion);
        // No kind was numbered here, so finding 5 on the chair later proves that the index is
        // taken from the record.
        PutU16(bytes, 5);
        // The field must be absent before version 2; two extra bytes would shift everything after
        // it.
        if (c.version >= 2)
            PutU16(bytes, static_cast<unsigned short>(c.type));
        PutU16(bytes, 0); // empty name
        PutU32(bytes, 0);
        ObjectSaveTypeTable table(&folder());
        ASSERT_TRUE(Read(table, bytes, c.version));
        if (c.guid == kChair)
        {
            EXPECT_EQ(Kind(kChair)->mSaveIndex, 5);
            EXPECT_EQ(Kind(kChair)->mNeedsReset, c.reset);
        }
        EXPECT_EQ(folder().GetMissingPersonIndexes(), c.missingPerson ? std::vector<int>{5} : std::vector<int>{});
    }
}

TEST_F(CatalogSave, ReferencesOutsideTheTableStandInAsTheMissingKind)
{
    InUse({kChair, kTable});
    NghResFile file;
    ASSERT_EQ(folder().PrepareForModuleSave(&file), 0);
    ASSERT_EQ(folder().PrepareForModuleLoad(&file), 0);
    // Added after the load, which begins a new list of missing persons.
    folder().AddMissingPersonIndex(9);
    struct Case
    {
        short index;
        unsigned int guid;
    };
    const std::vector<unsigned int>& table = folder().GetSaveTypeTable();
    ASSERT_EQ(table.size(), 3u);
    // The table holds entries 0, 1 and 2, so 3 is the first index past its end. 9 is outside as
    // well, but it is listed as a missing person and so gives the placeholder instead of the
    // missing kind.
    const Case cases[] = {{1, table[1]}, {2, table[2]}, {-1, kMissing},
                          {3, kMissing}, {0, kMissing}, {9, kPlaceholder}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        ObjSelector* selector = Resolve(c.index);
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->GetGUID(), c.guid);
    }
}

TEST_F(CatalogSave, BehavioursAreNamedByTheirKindsSaveIndex)
{
    // Kinds without trees get no behaviour from the data factory here;
    // stand-ins are enough, as references only compare them.
    Behavior chairBehavior;
    Behavior tableBehavior;
    ASSERT_EQ(Kind(kChair)->mpBehavior, nullptr);
    Kind(kChair)->mpBehavior = &chairBehavior;
    Kind(kTable)->mpBehavior = &tableBehavior;
    struct Restore
    {
        ObjSelector* a;
        ObjSelector* b;
        ~Restore() { a->mpBehavior = b->mpBehavior = nullptr; }
    } restore{Kind(kChair), Kind(kTable)};
    // Only the chair is in use, so it gets index 1 and the table kind gets none; the GUID read at
    // the end depends on that.
    InUse({kChair});
    NghResFile file;
    ASSERT_EQ(folder().PrepareForModuleSave(&file), 0);
    Behavior* behavior = &chairBehavior;
    // Gives ReconBehavior the DoStream shape that Write and Read expect. It holds a pointer to the
    // variable, so each read lands in `behavior`.
    struct Stream
    {
        ObjectFolder* folder;
        Behavior** behavior;
        void DoStream(ReconBuffer* buffer, int version) { folder->ReconBehavior(behavior, buffer, version); }
    } stream{&folder(), &behavior};
    EXPECT_EQ(Write(stream, 226), (Bytes{0x01, 0x00}));
    Behavior* none = nullptr;
    Stream empty{&folder(), &none};
    // A null behaviour is written as index -1.
    EXPECT_EQ(Write(empty, 226), (Bytes{0xFF, 0xFF}));
    behavior = nullptr;
    ASSERT_TRUE(Read(stream, Bytes{0x01, 0x00}, 226));
    EXPECT_EQ(behavior, Kind(kChair)->mpBehavior);
    // These are -1, then 2, which is just past a table of two entries, and then the reserved 0.
    for (const Bytes& stored : {Bytes{0xFF, 0xFF}, Bytes{0x02, 0x00}, Bytes{0x00, 0x00}})
    {
        // Set to something non-null first, so that the null below must come from the read.
        behavior = Kind(kTable)->mpBehavior;
        ASSERT_TRUE(Read(stream, stored, 226));
        EXPECT_EQ(behavior, nullptr);
    }
    Bytes byGuid;
    PutU32(byGuid, kTable);
    // A version 46 record names the kind by its four-byte GUID instead of an index, so a kind
    // outside the save table is found too.
    ASSERT_TRUE(Read(stream, byGuid, 46));
    EXPECT_EQ(behavior, Kind(kTable)->mpBehavior);
}

TEST_F(CatalogSave, TypeAttributesGrowZeroFillAndSkipUnknownKinds)
{
    ObjectTypeAttrBlock* chair = folder().GetTypeAttrBlock(static_cast<int>(kChair));
    ObjectTypeAttrBlock* sofa = folder().GetTypeAttrBlock(static_cast<int>(kSofa));
    ASSERT_NE(chair, nullptr);
    ASSERT_NE(sofa, nullptr);
    ASSERT_EQ(chair->GetCount(), 8);
    // A record from a build where the chair had 5, the sofa 3, and a kind
    // now gone had 2.
    cattest::Catalog writerCatalog{cattest::Database(R"(,
        {"name": "chair", "definitions": [{"id": 1, "guid": 8448, "typeAttributeCount": 5}]},
        {"name": "gone", "definitions": [{"id": 1, "guid": 9999, "typeAttributeCount": 2}]},
        {"name": "sofa", "definitions": [{"id": 1, "guid": 8960, "typeAttributeCount": 3}]})")};
    // Every block counts up in tens: the chair holds 10 to 50, the vanished kind 10 and 20, the
    // sofa 10 to 30.
    for (const unsigned int guid : {kChair, 9999u, kSofa})
    {
        ObjectTypeAttrBlock* block = writerCatalog.folder.GetTypeAttrBlock(static_cast<int>(guid));
        for (int i = 0; i < block->GetCount(); ++i)
            block->GetValues()[static_cast<std::size_t>(i)] = static_cast<short>(10 * (i + 1));
    }
    NghResFile file;
    ASSERT_EQ(writerCatalog.folder.Save(&file), 0);
    SetObjectFolder(&catalog.folder);
    // Fills all eight with 99, so that a value the load failed to overwrite or clear would be
    // seen.
    chair->GetValues().assign(8, 99);
    ASSERT_EQ(folder().Load(&file), 0);
    // Five values are stored for eight places: the count stays at 8 and the last three become
    // zero.
    EXPECT_EQ(chair->GetValues(), (std::vector<short>{10, 20, 30, 40, 50, 0, 0, 0}));
    // The other way round: the kind defines 2 but 3 were saved, so the block grows and no saved
    // value is lost.
    EXPECT_EQ(sofa->GetCount(), 3);
    EXPECT_EQ(sofa->GetValues(), (std::vector<short>{10, 20, 30}));
}

TEST_F(CatalogSave, TheTypeAttributeBytesAreExact)
{
    cattest::Catalog small{cattest::Database(R"(,
        {"name": "sofa", "definitions": [{"id": 1, "guid": 8960, "typeAttributeCount": 2}]})")};
    small.folder.GetTypeAttrBlock(static_cast<int>(kSofa))->GetValues() = {3, -1};
    // The flag as a byte, then packed: two blocks, the person template's
    // three zeros first, then the sofa's 3 and -1.
    const Bytes bytes = Write(small.folder, 226);
    SetObjectFolder(&catalog.folder);
    const Bytes expected = {0x01, 0x81, 0x60, 0x11, 0x80, 0x40, 0xA0, 0xE7, 0xFB, 0xFE, 0xCB, 0x5A, 0xA4, 0x0C, 0x00};
    EXPECT_EQ(bytes, expected);
}

TEST_F(CatalogSave, UserKindsAreSavedDenseAndLoadingCountsOnFromTheHighestId)
{
    // Two user kinds with different flags, expected to be saved under the consecutive ids 1 and 2.
    ObjSelector* first = folder().CreateNewUserSelector(false);
    ObjSelector* second = folder().CreateNewUserSelector(true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    NghResFile file;
    ASSERT_EQ(folder().SaveUserData(&file), 0);
    ASSERT_EQ(file.Count(ObjectFolder::kUserRecordType), 2);
    for (short id : {1, 2})
        EXPECT_NE(file.GetByID(ObjectFolder::kUserRecordType, id, nullptr), nullptr) << id;
    EXPECT_EQ(file.Count(ObjectFolder::kThumbnailRecordType), 0) << "the default descriptions have no thumbnail";

    // A user record of id 5 besides them.
    UserDataSaveLoad later(0x55550005u, false, nullptr);
    // Id 5 leaves a gap at 3 and 4, which separates counting on from the highest id from counting
    // the records: three records are stored, yet the last index must be 5.
    ASSERT_EQ(ReconSaveObject(&later, &file, ObjectFolder::kUserRecordType, 5, 226), 0);

    cattest::Catalog other{cattest::Database(kKinds)};
    ASSERT_EQ(other.folder.LoadUserData(&file), 0);
    EXPECT_EQ(other.folder.GetLastUserIndex(), 5);
    ObjSelector* loaded = other.Guid(first->GetGUID());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mLocation, ObjSelector::kUserMade);
    EXPECT_NE(loaded->mpTavDescription, nullptr);
    EXPECT_NE(other.Guid(0x55550005u), nullptr);
    ObjSelector* next = other.folder.CreateNewUserSelector(false);
    ASSERT_NE(next, nullptr);
    // One more than the highest loaded id, so a new kind cannot take the id of a saved one.
    EXPECT_EQ(next->GetDefinition().GetResID(), 6);
    SetObjectFolder(&catalog.folder);
}

TEST(UserRecord, BytesAndTheIdentifierItMustCarry)
{
    UserDataSaveLoad record(0x01020304u, true, nullptr);
    // The GUID comes low byte first, then one byte for the baby flag, then the two-byte
    // identifier. Version 211 below has the same layout without the flag.
    EXPECT_EQ(Write(record, 226), (Bytes{0x04, 0x03, 0x02, 0x01, 0x01, 0xED, 0xFE}));
    EXPECT_EQ(Write(record, 211), (Bytes{0x04, 0x03, 0x02, 0x01, 0xED, 0xFE})) << "no baby flag before 212";

    // Starts with GUID 0 and no baby flag, so the values checked afterwards must come from the
    // bytes.
    UserDataSaveLoad read(0, false, nullptr);
    ASSERT_TRUE(Read(read, Bytes{0x04, 0x03, 0x02, 0x01, 0x01, 0xED, 0xFE}, 226));
    EXPECT_EQ(read.GetGuid(), 0x01020304u);
    EXPECT_TRUE(read.IsBaby());
    EXPECT_TRUE(read.HasDescription());
    // The same object is read into again, so HasDescription has to go from true back to false. A
    // different identifier is not a stream failure: the read succeeds and only the description is
    // absent.
    ASSERT_TRUE(Read(read, Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0xEF, 0xBE, 0x77}, 226));
    EXPECT_FALSE(read.HasDescription());
}

} // namespace
