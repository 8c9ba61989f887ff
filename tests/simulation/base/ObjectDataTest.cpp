/*
 * Exercises the object data readers against small databases compiled from JSON text. A database is
 * opened first, the factory then makes an empty reader for an interface id, and the reader is
 * filled by data id or by position before its getters are checked. The readers find their records
 * through an object data folder and a services object installed for the whole process, so a test
 * that installs its own puts the former state back before its locals die. The last tests hand
 * damaged images to the database to check that it refuses them or reads fewer elements.
 */
#include "FakeResFile.h"
#include "ObjectDbFixture.h"

#include "foundation/ByteOrder.h"
#include "simulation/base/ObjectDataObjDefinition.h"
#include "simulation/base/ObjectDataServices.h"
#include "simulation/base/ObjectDataTables.h"
#include "simulation/base/SlotDescriptor.h"
#include "simulation/base/TreeTable.h"
#include "tools/disc/QuickdataCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using objtest::ObjectDb;

// The chair's records are out of order on purpose of the lookups below: tree entries stand as 9,
// 2, 5 and sounds as 3, 1, while the compiled tables are sorted. Ids also leave gaps, such as tree
// tables 1 and 3, so that an id and a position cannot be mistaken for each other. The lamp has no
// records at all, which gives a file that exists but holds nothing to load.
const char* const kObjects = R"({
  "props": [{"name": "hat", "id": 7}, {"name": "wig", "id": 9}],
  "objects": [
    {"name": "objects/chair", "treeSet": "chairtrees", "characterRow": "Chair",
     "definitions": [{"id": 5}, {"id": 2}],
     "treeTables": [
       {"id": 1, "prefixCheckTree": 300, "entries": [
         {"index": 9, "checkTree": 11, "actionTree": 12, "orderIndex": 2,
          "flags": ["visitors", "teens", "elders"], "attenuation": "custom", "customAttenuation": 0.5,
          "autonomyThreshold": 100, "joinIndex": 3, "name": "Sit",
          "activation": {"x": 3, "y": 4, "extents": [1, 2, 3, 63]},
          "ads": [{"motive": 3, "personality": 1, "min": 30000, "range": 10000},
                  {"motive": 3, "min": 5, "range": 6}, {"motive": 0, "min": 1}, {"motive": 4}]},
         {"index": 2, "checkTree": 11, "actionTree": 13, "orderIndex": 0, "flags": ["notAdults"],
          "attenuation": "high", "autonomyThreshold": 99},
         {"index": 5, "checkTree": 14, "actionTree": 15, "orderIndex": 1, "attenuation": 65539,
          "autonomyThreshold": -1, "ads": [{"motive": 4}]}]},
       {"id": 3}],
     "functionTables": [{"id": 1, "trees": {"0": 4096, "35": 4100}, "checkTrees": {"1": 4097}}],
     "constants": [{"id": 2, "values": [3, -2, 32767]}, {"id": 4}],
     "stringSets": [{"id": 1, "strings": ["one", "two"]}],
     "locStringSets": [{"id": 1, "strings": ["Hello"]}],
     "sounds": [{"id": 3, "sound": "bell"}, {"id": 1, "sound": 1234}],
     "propTables": [{"id": 1, "props": ["hat", "wig"]}]},
    {"name": "objects/lamp"}]})";

const unsigned int kChair = ObjectDb::Id("objects/chair");
const unsigned int kLamp = ObjectDb::Id("objects/lamp");

// Copies the units up to the terminating zero into a string that gtest can compare with a u""
// literal. A null pointer gives an empty string.
std::u16string Text16(const unsigned short* text)
{
    std::u16string out;
    while (text && *text)
        out.push_back(static_cast<char16_t>(*text++));
    return out;
}

// Returns a reader with nothing loaded yet. The check is EXPECT_TRUE because the ASSERT_ macros
// return without a value, which a function with a result cannot do.
template <typename T> ConsoleAutoRefCount<T> Create(unsigned int iid, unsigned int file)
{
    ConsoleAutoRefCount<T> holder;
    EXPECT_TRUE(GetSmartDataFactory()->CreateObject(iid, file, holder.AsPPVoidParam())) << std::hex << iid;
    return holder;
}

// --- the factory ------------------------------------------------------------

TEST(SmartDataFactory, DefaultRuleCatchAllAndKindsWithoutAForm)
{
    SmartDataFactory factory;
    const ObjectDataID file{77, 0};
    // A marker address that is never dereferenced. A create call that fails must leave the
    // caller's pointer alone, so the marker has to be unchanged after the failures below.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_FALSE(factory.CreateObject(kIID_TreeTable, file, nullptr));

    struct Case
    {
        unsigned int iid;
        int source;
    };
    // With nothing registered: trees from the tree-set resource, the rest
    // from the quick data.
    for (Case c : {Case{kIID_BehaviorTree, IObjectDataResource::kSourceResource},
                   Case{kIID_TreeTable, IObjectDataResource::kSourceQuickData},
                   Case{kIID_SlotDescList, IObjectDataResource::kSourceQuickData},
                   Case{kIID_BehaviorConstants, IObjectDataResource::kSourceQuickData},
                   Case{kIID_SoundInfo, IObjectDataResource::kSourceQuickData}})
    {
        ConsoleAutoRefCount<IObjectDataResource> reader;
        ASSERT_TRUE(factory.CreateObject(c.iid, file, reader.AsPPVoidParam())) << std::hex << c.iid;
        EXPECT_EQ(reader->GetSourceKind(), c.source) << std::hex << c.iid;
    }
    // The defaults apply when an object is created; the lookup itself still says that nothing was
    // registered.
    EXPECT_EQ(factory.GetDataProvider(kIID_AnyData, file), ISmartDataFactory::kUnregistered);

    // A function table from a chunk file: that provider makes nothing.
    factory.SetDataProvider(kIID_ObjFnTable, file, ISmartDataFactory::kIFF);
    EXPECT_FALSE(factory.CreateObject(kIID_ObjFnTable, file, &out));
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));

    // The catch-all covers every kind of the file without its own entry.
    factory.SetDataProvider(kIID_AnyData, file, ISmartDataFactory::kIFF);
    // The catch-all was set with {77, 0} and answers for {77, 9} too: the file number decides, not
    // the id beside it. File 78 stays unregistered.
    EXPECT_EQ(factory.GetDataProvider(kIID_SlotDescList, ObjectDataID{77, 9}), ISmartDataFactory::kIFF);
    EXPECT_EQ(factory.GetDataProvider(kIID_SlotDescList, ObjectDataID{78, 0}), ISmartDataFactory::kUnregistered);
    ConsoleAutoRefCount<IObjectDataResource> slots;
    ASSERT_TRUE(factory.CreateObject(kIID_SlotDescList, file, slots.AsPPVoidParam()));
    EXPECT_EQ(slots->GetSourceKind(), IObjectDataResource::kSourceIFF);
    // A kind's own entry beats the catch-all that is still in place for the file.
    factory.SetDataProvider(kIID_SlotDescList, file, ISmartDataFactory::kQuickData);
    EXPECT_EQ(factory.GetDataProvider(kIID_SlotDescList, file), ISmartDataFactory::kQuickData);

    // Sound infos exist as quick data only; unknown kinds not at all.
    for (auto provider : {ISmartDataFactory::kIFF, ISmartDataFactory::kDatabase, ISmartDataFactory::kResource})
        EXPECT_FALSE(factory.CreateObjectFromProvider(kIID_SoundInfo, provider, &out));
    EXPECT_FALSE(factory.CreateObjectFromProvider(0x12345678, ISmartDataFactory::kQuickData, &out));
    // Float constants belong to the object classes: none installed, none made.
    EXPECT_FALSE(factory.CreateObjectFromProvider(kIID_FloatConstants, ISmartDataFactory::kQuickData, &out));
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
}

TEST(SmartDataFactory, TheCallerHoldsTheOnlyReference)
{
    void* raw = nullptr;
    ASSERT_TRUE(GetSmartDataFactory()->CreateObject(kIID_TreeTable, 1u, &raw));
    // The void pointer is taken as an ITreeTable first and only then cast down to the class. A
    // direct cast from void* to the class would skip any pointer adjustment between the two.
    auto* table = static_cast<TreeTableQuickData*>(static_cast<ITreeTable*>(raw));
    EXPECT_EQ(table->GetRefCount(), 1u);
    {
        // The count goes from 1 to 2 here and to 3 when third takes the same table. Assigning the
        // pointer it already holds must leave 3, and both holders give theirs back at the end of
        // the block.
        ConsoleAutoRefCount<ITreeTable> second(table);
        ConsoleAutoRefCount<ITreeTable> third;
        third = second;
        third = second.Get(); // the held one: no change
        EXPECT_EQ(table->GetRefCount(), 3u);
    }
    EXPECT_EQ(table->GetRefCount(), 1u);
    void* other = nullptr;
    // A refused query returns 0, for an interface the table lacks as well as for a null output
    // pointer, and takes no reference: the count below goes from 1 to just 2.
    EXPECT_EQ(table->QueryInterface(kIID_SlotDescList, &other), 0);
    EXPECT_EQ(table->QueryInterface(kIID_TreeTable, nullptr), 0);
    ASSERT_EQ(table->QueryInterface(kIID_IConsoleUnknown, &other), 1);
    EXPECT_EQ(table->GetRefCount(), 2u);
    // The successful query took a reference of its own, so it is given back here; otherwise the
    // last Release could not reach 0.
    static_cast<IConsoleUnknown*>(other)->Release();
    EXPECT_EQ(table->Release(), 0u); // destroyed; the sanitizers would see a leak otherwise
}

// --- tree tables --------------------------------------------------------------

class TreeTables : public testing::Test
{
protected:
    // Members are built in the order declared and destroyed in reverse, so the database exists
    // before the table is made and outlives it. Keep this order.
    ObjectDb mDb{kObjects};
    ConsoleAutoRefCount<ITreeTable> mTable = Create<ITreeTable>(kIID_TreeTable, kChair);
};

TEST_F(TreeTables, LoadsByIdAndByIndexAndKeepsItsStateOnAMiss)
{
    EXPECT_EQ(mTable->GetID(), 0);
    EXPECT_EQ(mTable->CountEntries(), 0);
    EXPECT_EQ(mTable->GetNthEntry(0), nullptr);
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    EXPECT_EQ(mTable->GetID(), 1);
    EXPECT_EQ(mTable->GetPrefixCheckTreeID(), 300);
    EXPECT_EQ(mTable->CountEntries(), 3);
    EXPECT_EQ(mTable->Save(kChair, 1), -45);

    // The misses differ in kind: an id in the gap between 1 and 3, an id that equals 1 apart from
    // its top bit, a file without tree tables, an unknown file, and the number that stands for no
    // file.
    for (ObjectDataID missing : {ObjectDataID{kChair, 2}, ObjectDataID{kChair, 0x8001}, ObjectDataID{kLamp, 1},
                                 ObjectDataID{12345, 1}, ObjectDataID{kNoObjectFile, 1}})
        EXPECT_FALSE(mTable->LoadFromDataID(missing));
    // A failed load keeps the table that was loaded before, here table 1.
    EXPECT_EQ(mTable->GetDataID(), (ObjectDataID{kChair, 1}));

    // Positions count from 1, so 0 fails and so does 3, as the chair has two tables. Position 2 is
    // the table with id 3; it has no entries, yet loading it succeeds.
    EXPECT_FALSE(mTable->LoadFromIndex(kChair, 0));
    EXPECT_FALSE(mTable->LoadFromIndex(kChair, 3));
    ASSERT_TRUE(mTable->LoadFromIndex(kChair, 2));
    EXPECT_EQ(mTable->GetDataID(), (ObjectDataID{kChair, 3}));
    EXPECT_EQ(mTable->CountEntries(), 0);
}

TEST_F(TreeTables, EntriesAnswerTheirRecordAndLookupsFindThem)
{
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    EXPECT_EQ(mTable->GetNthEntry(3), nullptr);
    EXPECT_EQ(mTable->GetNthEntry(-1), nullptr);
    ITreeTableEntry* sit = mTable->GetEntryByIndex(9);
    ASSERT_NE(sit, nullptr);
    // Sorting turns 9, 2, 5 into 2, 5, 9, which puts entry 9 at position 2, counted from 0.
    EXPECT_EQ(sit, mTable->GetNthEntry(2)); // the compiler sorted them by index
    // Asking again must give the same view object, not a new one for the same record.
    EXPECT_EQ(sit, mTable->GetNthEntry(2));
    // Found through orderIndex, which is 2 for this entry, so both orders happen to meet on the
    // same number.
    EXPECT_EQ(sit, mTable->GetNthOrderedEntry(2));
    // Entries 9 and 2 share check tree 11, so the action tree has to match as well: 12 picks this
    // one and 99 finds none.
    EXPECT_EQ(sit, mTable->GetEntryByTreeID(11, 12));
    EXPECT_EQ(mTable->GetEntryByTreeID(11, 99), nullptr);
    EXPECT_EQ(mTable->GetEntryByIndex(6), nullptr);
    // 0x10009 has 9 in its low 16 bits; a lookup that cut the argument to 16 bits would wrongly
    // find entry 9.
    EXPECT_EQ(mTable->GetEntryByIndex(0x10009), nullptr);
    EXPECT_EQ(mTable->GetNthOrderedEntry(7), nullptr);

    EXPECT_EQ(sit->GetIndex(), 9);
    EXPECT_EQ(sit->GetCheckTreeID(), 11);
    EXPECT_EQ(sit->GetActionTreeID(), 12);
    EXPECT_EQ(sit->GetJoinIndex(), 3);
    EXPECT_EQ(sit->GetOrderIndex(), 2);
    EXPECT_EQ(sit->GetFlags(), kTTFlagVisitors | kTTFlagTeens | kTTFlagElders);
    EXPECT_TRUE(sit->GetAvailableToVisitors());
    EXPECT_TRUE(sit->GetAvailableToTeens());
    EXPECT_TRUE(sit->GetAvailableToElders());
    EXPECT_TRUE(sit->GetAvailableToAdults()); // the stored bit says "not adults"
    EXPECT_FALSE(sit->GetAvailableToChildren());
    // Manual only follows from the autonomy threshold: 100 here makes it true, while 99 on entry 2
    // and -1 on entry 5 leave it false.
    EXPECT_TRUE(sit->GetManualOnly());
    EXPECT_FLOAT_EQ(sit->GetAttenuationValue(false), 0.5f);
    EXPECT_EQ(Text16(sit->GetName(false)), u"Sit");
    int x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;
    sit->GetActivationSubtile(x, y);
    sit->GetActivationExtents(a, b, c, d);
    EXPECT_EQ((std::vector<int>{x, y, a, b, c, d}), (std::vector<int>{3, 4, 1, 2, 3, 63}));
    sit->SetFlags(0);
    sit->SetAvailableToTeens(false);
    EXPECT_TRUE(sit->GetAvailableToTeens()); // read-only view

    ITreeTableEntry* notAdults = mTable->GetEntryByIndex(2);
    EXPECT_FALSE(notAdults->GetAvailableToAdults());
    EXPECT_FALSE(notAdults->GetManualOnly());
    EXPECT_FLOAT_EQ(notAdults->GetAttenuationValue(false), 0.1f);
    ITreeTableEntry* odd = mTable->GetEntryByIndex(5);
    EXPECT_FALSE(odd->GetManualOnly());
    // The data says 65539, which is 65536 + 3, and this getter returns the low 16 bits alone.
    EXPECT_EQ(odd->GetAttenuation(), 3);
    EXPECT_FLOAT_EQ(odd->GetAttenuationValue(false), 0.02f); // the high half makes it no known kind
}

TEST_F(TreeTables, AdvertisementsByCommodityKindAndByMotive)
{
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    ITreeTableEntry* sit = mTable->GetEntryByIndex(9);
    // Counts the records as stored, so the two for motive 3 and the one with all zeros are
    // included.
    EXPECT_EQ(sit->CountAds(), 4);
    // The later record of a kind wins the view; the earlier one the motive.
    constexpr int kMotive = ObjectDataServices::kFirstMotiveKind;
    // Without services installed, a motive's kind is its number added to kFirstMotiveKind. The
    // view found is the second record for motive 3, so its maximum is 5 + 6 = 11.
    ITreeTableAd* ad = sit->GetAd(kMotive + 3);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->GetMin(), 5);
    EXPECT_EQ(ad->GetMax(), 11);
    EXPECT_EQ(sit->GetAd(3), nullptr) << "kinds, not motive numbers";
    // The Ref getters take the plain motive number and stop at the first record, which has 30000
    // and 10000.
    EXPECT_EQ(*sit->GetMinRef(3), 30000);
    EXPECT_EQ(*sit->GetRangeRef(3), 10000);
    EXPECT_EQ(*sit->GetPersonalityVarRef(3), 1);
    // A motive without a record still gives a pointer that can be read, to a zero.
    EXPECT_EQ(*sit->GetMinRef(8), 0);
    // Motive 0 is advertised, but 0 is no commodity kind here, so a lookup by kind finds nothing.
    EXPECT_FALSE(sit->ContainsAd(0));
    EXPECT_EQ(sit->GetAd(0), nullptr);
    // An all-zero advertisement shares one view with every other.
    ASSERT_TRUE(sit->ContainsAd(kMotive + 4));
    EXPECT_EQ(sit->GetAd(kMotive + 4)->GetMax(), 0);
    EXPECT_EQ(sit->GetAd(kMotive + 4), mTable->GetEntryByIndex(5)->GetAd(kMotive + 4));

    TreeTableAdScratch wide;
    wide = *ad;
    wide.SetMin(30000);
    wide.SetRange(10000);
    // The maximum is min plus range cut to a signed 16-bit value: 30000 + 10000 = 40000, and 40000
    // - 65536 = -25536.
    EXPECT_EQ(wide.GetMax(), -25536);
    wide.SetMin(10);
    wide.SetMax(40);
    // Setting the maximum keeps the minimum and changes the range: 40 - 10 = 30.
    EXPECT_EQ(wide.GetRange(), 30);

    // A view a caller holds outlives the table's reload.
    ConsoleAutoRefCount<ITreeTableEntry> held(sit);
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 3}));
    EXPECT_EQ(held->GetIndex(), 9);
}

TEST(Attenuation, KindsAndTheScratchEntry)
{
    struct Case
    {
        int kind;
        float custom;
        float value;
    };
    // Kind 0 returns the custom value, kind 1 returns zero whatever the custom value is, and kinds
    // 2 to 4 have fixed values. Numbers outside these, like 7 and 0x10003, fall back to 0.02, the
    // same as kind 3.
    for (Case c : {Case{0, 0.5f, 0.5f}, Case{1, 0.5f, 0.0f}, Case{2, 0, 0.002f}, Case{3, 0, 0.02f},
                   Case{4, 0, 0.1f}, Case{7, 0, 0.02f}, Case{0x10003, 0, 0.02f}})
        EXPECT_FLOAT_EQ(CalculateAttenuationValue(false, c.kind, c.custom), c.value) << c.kind;

    TTabScratchEntry entry;
    // A fresh entry starts at 50, below the 100 that marked the chair's entry as manual only.
    EXPECT_EQ(entry.GetAutonomyThreshold(), 50);
    EXPECT_EQ(entry.GetJoinIndex(), -1);
    EXPECT_FLOAT_EQ(entry.GetAttenuationValue(false), 0.02f);
    EXPECT_FALSE(entry.GetManualOnly());
    entry.SetAvailableToElders(true);
    EXPECT_TRUE(entry.GetAvailableToElders());
    EXPECT_EQ(entry.GetFlags(), 0x80000u);
    EXPECT_FALSE(entry.GetAvailableInDemo());
    entry.SetAvailableToAdults(false);
    // The adult bit is stored inverted, so taking adults away sets 0x40 on top of the 0x80000 for
    // elders.
    EXPECT_EQ(entry.GetFlags(), 0x80040u);
    entry.SetCustomAttenuation(0.25f);
    // Setting a custom value also switches the kind to 0; otherwise the value would not be used.
    EXPECT_EQ(entry.GetAttenuation(), 0);
    EXPECT_FLOAT_EQ(entry.GetAttenuationValue(true), 0.25f);
    // Unlike the quick data view, a scratch entry has a slot for each kind from 0 to 15, set or
    // not, so 16 is the first one refused.
    EXPECT_EQ(entry.CountAds(), 16);
    EXPECT_TRUE(entry.ContainsAd(15));
    EXPECT_FALSE(entry.ContainsAd(16));
    EXPECT_EQ(entry.GetAd(16), nullptr);
    void* out = nullptr;
    EXPECT_EQ(entry.QueryInterface(kIID_TreeTableAd, &out), 0);
    ITreeTableAd* made = entry.CreateAdInstance();
    // A new advertisement comes with a count of 0. The caller has to take the first reference, and
    // the Release that returns to 0 ends the object.
    made->AddRef();
    EXPECT_EQ(made->Release(), 0u);
}

TEST_F(TreeTables, ScratchCopyTakesEveryAdvertisedKind)
{
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    // A reference to an entry that lives on outside this test, so it may hold values from earlier
    // use. The threshold is set to 7 to tell whether the copy touches it; the source has 100.
    TTabScratchEntry& scratch = GetCheckTreeAds();
    scratch.SetAutonomyThreshold(7);
    scratch.CopyFrom(mTable->GetEntryByIndex(9));
    EXPECT_EQ(scratch.GetCheckTreeID(), 11);
    EXPECT_EQ(scratch.GetActionTreeID(), 12);
    EXPECT_EQ(scratch.GetIndex(), 9);
    EXPECT_EQ(scratch.GetJoinIndex(), 3);
    EXPECT_EQ(scratch.GetFlags(), mTable->GetEntryByIndex(9)->GetFlags());
    EXPECT_EQ(scratch.GetAutonomyThreshold(), 7); // not copied
    EXPECT_FLOAT_EQ(scratch.GetAttenuationValue(false), 0.5f);
    // The copy goes by kind, so slot 3 gets the later record's 5, not the 30000 that the source's
    // own GetMinRef(3) returns.
    EXPECT_EQ(*scratch.GetMinRef(3), 5);
    // Slot 0 stays zero although the source advertises motive 0 with a minimum of 1.
    EXPECT_EQ(*scratch.GetMinRef(0), 0);
    EXPECT_EQ(scratch.GetAd(4)->GetMax(), 0);
    EXPECT_EQ(TreeTable().GetIndexOfResource(1), -1);
}

// The person layer maps the older motive numbers onto commodity kinds of its
// own choosing; the copy follows the kind, whatever number the data used.
TEST_F(TreeTables, ScratchCopyFollowsTheInstalledKindMappingAndItsCellsTakeWrites)
{
    struct PersonKinds : ObjectDataServices
    {
        int GetCommodityKindFromOldIndex(int index) override
        {
            switch (index)
            {
            case 3:
                // The low byte gives the slot in the scratch entry: 0x0B is slot 11, and 0x02
                // below is slot 2.
                return 0x0100000B; // social
            case 4:
                return 0x01000002; // energy
            default:
                return 0;
            }
        }
    } kinds;
    // Must come before the load and the copy, which are to see this mapping.
    SetObjectDataServices(&kinds);
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    TTabScratchEntry scratch;
    scratch.CopyFrom(mTable->GetEntryByIndex(9));
    // Removes the pointer to the local before it goes out of scope. The checks below read the
    // scratch entry's own slots and need no mapping.
    SetObjectDataServices(nullptr);
    EXPECT_EQ(scratch.GetAd(11)->GetMin(), 5);
    EXPECT_EQ(scratch.GetAd(11)->GetRange(), 6);
    EXPECT_EQ(scratch.GetAd(3)->GetMin(), 0) << "motive 3 of the data is not kind 3";

    // Tree operands write the copy's cells in place.
    *scratch.GetMinRef(11) = 42;
    *scratch.GetRangeRef(11) = 8;
    *scratch.GetPersonalityVarRef(2) = -3;
    // The maximum is worked out from the cells when asked, so it follows the writes above: 42 + 8
    // = 50.
    EXPECT_EQ(scratch.GetAd(11)->GetMax(), 50);
    EXPECT_EQ(scratch.GetAd(2)->GetPersonalityAd(), -3);
    EXPECT_EQ(scratch.GetMinRef(16), nullptr);
}

// --- definitions ------------------------------------------------------------

TEST(ObjectDefinitions, QuickDataChunksAndOwnership)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<ObjectDataObjDefinition> reader = Create<ObjectDataObjDefinition>(kIID_ObjDefinition, kChair);
    StackString<64> name;
    // With no definition loaded there is no name to give, and the failed load of id 3 does not
    // change that.
    EXPECT_FALSE(reader->GetResourceName(&name));
    EXPECT_FALSE(reader->LoadFromQDataByID(kChair, 3));
    EXPECT_FALSE(reader->GetDefinition());
    ASSERT_TRUE(reader->LoadFromQDataByID(kChair, 5));
    EXPECT_EQ(reader->GetResID(), 5);
    ASSERT_TRUE(reader->GetResourceName(&name));
    EXPECT_STREQ(name.c_str(), "??????????????????");
    // A definition found in the quick data is not the reader's to delete, in contrast to the owned
    // blocks further down.
    EXPECT_FALSE(reader->OwnsDefinition());

    // Into a chunk file and back; a chunk of another size is no definition.
    FakeResFile chunks;
    db.Database().AddFile(99, &chunks);
    StackString<64> saved("chair");
    EXPECT_TRUE(reader->SaveToIFFFile(99, 5, saved));
    const std::pair<int, short> key{ObjectDataObjDefinition::kResourceType, short{5}};
    ASSERT_EQ(chunks.mEntries.count(key), 1u);
    const Memory::HandleNode* chunk = chunks.mEntries[key].handle;
    EXPECT_EQ(chunk->size, 196);
    // The definition's id sits at byte 188 of the chunk, high byte first whatever the host's byte
    // order.
    EXPECT_EQ(ReadU16BE(static_cast<const std::uint8_t*>(chunk->data) + 188), 5);
    ObjectDataObjDefinition loaded;
    ASSERT_TRUE(loaded.LoadFromIFFByID(99, 5));
    EXPECT_EQ(loaded.GetDefinition().GetResID(), 5);
    // One byte short of the 196 that a definition takes.
    Memory::HandleNode* shorter = Memory::HAlloc_nodbg(MainHeap(), 195);
    chunks.Add(shorter, ObjectDataObjDefinition::kResourceType, 6, saved, false);
    EXPECT_FALSE(loaded.LoadFromIFFByID(99, 6));
    // The failed load also drops the definition that chunk 5 had left in the reader, so no stale
    // data can be read after a miss.
    EXPECT_FALSE(loaded.GetDefinition());
    // From here on the fake file refuses to add entries, and the save has to pass that failure on.
    chunks.mFailAdd = kResErrNotWritable;
    EXPECT_FALSE(reader->SaveToIFFFile(99, 7, saved)); // refused, and said so
    // The file is a local declared after db and so is destroyed before it; it has to be
    // unregistered while it still exists.
    db.Database().RemoveFile(99);

    // Owned blocks go with the reader unless detached first.
    auto* kept = new ObjDefinitionBlock;
    {
        ObjectDataObjDefinition owner;
        owner.SetObjDefinition(new ObjDefinitionBlock, true);
        EXPECT_TRUE(owner.OwnsDefinition());
        // This replaces a block the reader owns. The reader has to delete that first block now, as
        // nobody else has its address.
        owner.SetObjDefinition(kept, true);
        // Gives up ownership, so the destructor at the end of the block leaves kept alone.
        owner.Detach();
    }
    delete kept; // still ours: a double free would show under the sanitizers
    ObjectDataObjDefinition empty;
    empty.SetObjDefinition(nullptr, true);
    // Null is never owned, even when the caller passes true.
    EXPECT_FALSE(empty.OwnsDefinition());
    EXPECT_FALSE(empty.GetDefinition());
}

// --- function tables, constants, strings, sounds, properties -----------------

TEST(FunctionTables, LoadedBeatsBuiltAndEntryPointsAreBounded)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<ObjFnTable> table = Create<ObjFnTable>(kIID_ObjFnTable, kChair);
    EXPECT_EQ(table->GetDataID(), (ObjectDataID{kNoObjectFile, 0}));
    table->BuildFromOldEntries(nullptr);
    // Built without old entries, the table has fixed trees for entry points 0 and 1 and zero for
    // the others.
    EXPECT_EQ(table->GetTreeID(0), 271);
    EXPECT_EQ(table->GetTreeID(1), 391);
    EXPECT_EQ(table->GetTreeID(2), 0);
    EXPECT_EQ(table->Load(kChair, 2), ObjFnTable::kNotFound);
    EXPECT_EQ(table->Load(kLamp, 1), ObjFnTable::kNotFound);
    // Load returns 0 for success, while LoadFromIndex returns true; the two results must not be
    // tested the same way.
    ASSERT_EQ(table->Load(kChair, 1), 0);
    EXPECT_EQ(table->GetTreeID(0), 4096);
    // Loading replaces the whole built table: entry point 1 had 391 and is now 0, because the
    // record does not name it.
    EXPECT_EQ(table->GetTreeID(1), 0);
    EXPECT_EQ(table->GetTreeID(35), 4100);
    EXPECT_EQ(table->GetCheckTreeID(1), 4097);
    // Entry point 35 is the last one. Numbers outside 0 to 35 answer 0, the same as an entry point
    // without a tree.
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
    EXPECT_EQ(quick->GetValue(3), 0);
    // Quick data is read-only: the write is ignored without an error and the value stays 3.
    quick->SetValue(0, 9);
    EXPECT_EQ(quick->GetValue(0), 3);
    EXPECT_FALSE(quick->LoadFromDataID(ObjectDataID{kChair, 3}));
    // A miss empties this reader, while a tree table keeps what it had.
    EXPECT_EQ(quick->CountValues(), 0);
    EXPECT_FALSE(quick->LoadFromIndex(kChair, 0));
    EXPECT_TRUE(quick->LoadFromIndex(kChair, 2));
    // Position 2 is the record with id 4, which has no values but still loads.
    EXPECT_EQ(quick->GetDataID(), (ObjectDataID{kChair, 4}));

    // The chunk form: the header's count and tuning bit, then the values.
    FakeResFile chunks;
    db.Database().AddFile(99, &chunks);
    IFFBehaviorConstants& written = *new IFFBehaviorConstants;
    // Takes the reference that keeps the heap object alive and destroys it when the test ends.
    ConsoleAutoRefCount<IFFBehaviorConstants> hold(&written);
    written.SetIsTuning(true);
    // Sets the count and leaves the tuning bit alone, though the saved header packs both into one
    // word.
    written.SetValueCount(3);
    EXPECT_TRUE(written.IsTuning());
    written.SetValue(0, 10);
    written.SetValue(2, -7);
    written.SetValueName(1, "speed");
    EXPECT_STREQ(written.GetValueName(1), "speed");
    ASSERT_TRUE(written.SaveDataByID(ObjectDataID{99, 8}));
    const std::pair<int, short> key{ObjectDataBehaviorConstants::kResourceType, short{8}};
    Memory::HandleNode* block = chunks.mEntries[key].handle;
    // A two-byte header and three two-byte values: 2 + 3 * 2 = 8. The value name set above is not
    // written.
    ASSERT_EQ(block->size, 8);
    // The top bit is the tuning flag and the rest is the count: 0x8000 + 3.
    EXPECT_EQ(ReadU16BE(block->data), 0x8003);

    IFFBehaviorConstants read;
    ASSERT_TRUE(read.LoadFromDataID(ObjectDataID{99, 8}));
    EXPECT_EQ(read.CountValues(), 3);
    EXPECT_TRUE(read.IsTuning());
    EXPECT_EQ(read.GetValue(2), -7);
    read.SetValueCount(0);
    EXPECT_TRUE(read.IsTuning());
    EXPECT_EQ(read.GetValue(0), 0);
    // A header that counts more values than the block holds.
    block->size = 6;
    // Six bytes hold the header and two values, (6 - 2) / 2 = 2, but the header claims three, so
    // the load must fail.
    EXPECT_FALSE(read.LoadFromDataID(ObjectDataID{99, 8}));
    db.Database().RemoveFile(99);
}

TEST(StringSets, TextsLocalisedTextsAndTheirFallbacks)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<StringSet> set = Create<StringSet>(kIID_StringSet, kChair);
    EXPECT_EQ(set->Count(0), 0);
    // A localised text that is not there gives this placeholder, never null, while GetString below
    // returns null.
    EXPECT_EQ(Text16(set->GetLocString(1, false)), u"MissingStrSetImpl");
    // The quick data never fails a load, found or not.
    EXPECT_EQ(set->LoadRes(kChair, 5), 0);
    // The set with id 5 does not exist; the call reports success, so the id still being 0 is what
    // shows that nothing was loaded.
    EXPECT_EQ(set->GetID(), 0);
    ASSERT_TRUE(set->LoadFromDataID(ObjectDataID{kChair, 1}));
    EXPECT_EQ(set->size(), 2);
    // Strings are numbered from 1, so 0 has no text and 2 is the last of the two.
    EXPECT_EQ(set->GetString(0, 0), nullptr);
    EXPECT_STREQ(set->GetString(2, 0), "two");
    EXPECT_EQ(set->GetString(3, 0), nullptr);
    // The set does not record where its texts came from, even after a successful load.
    EXPECT_EQ(set->GetDataID(), (ObjectDataID{kNoObjectFile, 0}));
    // Localised sets do report a miss, with -1, unlike LoadRes.
    EXPECT_EQ(set->LoadLocRes(kChair, 2), -1);
    ASSERT_EQ(set->LoadLocRes(kChair, 1), 0);
    // The localised set takes the place of the two plain strings, so the count drops to 1.
    EXPECT_EQ(set->Count(0), 1);
    EXPECT_EQ(Text16(set->GetLocString(1, false)), u"Hello");
    EXPECT_EQ(Text16(set->GetLocString(2, false)), u"MissingStrSetImpl");
    EXPECT_FALSE(set->LoadFromIndex(kChair, 2));
    EXPECT_TRUE(set->LoadFromIndex(kChair, 1));

    // The localisation service's translation comes first.
    struct German : ObjectDataServices
    {
        const unsigned short* GetLocString(const char* key, bool) override
        {
            // Static, because the pointer is returned and has to stay valid after the call.
            static const unsigned short hallo[] = {'H', 'a', 'l', 'l', 'o', 0};
            return std::string(key) == "Hello" ? hallo : nullptr;
        }
    } german;
    SetObjectDataServices(&german);
    ASSERT_EQ(set->LoadLocRes(kChair, 1), 0);
    EXPECT_EQ(Text16(set->GetLocString(1, false)), u"Hallo");
    // Uninstalled before the local service goes out of scope, so that later tests do not call
    // through a dead pointer.
    SetObjectDataServices(nullptr);
}

TEST(SoundInfosAndPropTables, ReadTheirRecords)
{
    ObjectDb db(kObjects);
    ConsoleAutoRefCount<SoundInfo> sound = Create<SoundInfo>(kIID_SoundInfo, kChair);
    ASSERT_TRUE(sound->LoadFromDataID(ObjectDataID{kChair, 3}));
    // The data names this sound, and the compiler turns the name into its resource id. The numeric
    // 1234 of the other record is kept as it is.
    EXPECT_EQ(sound->GetSoundID(), tavsdisc::ResourceId("bell"));
    EXPECT_FALSE(sound->LoadFromDataID(ObjectDataID{kChair, 2}));
    // A miss clears the sound id, so the bell does not remain after a failed load.
    EXPECT_EQ(sound->GetSoundID(), 0u);
    ASSERT_TRUE(sound->LoadFromIndex(kChair, 1));
    EXPECT_EQ(sound->GetSoundID(), 1234u);
    // Position 1 is the record with id 1, though the source lists id 3 first: sounds are sorted by
    // id.
    EXPECT_EQ(sound->GetDataID(), (ObjectDataID{kChair, 1}));

    auto props = PropTable::CreateInstance();
    EXPECT_EQ(props->Load(kChair, 2), PropTable::kNotFound);
    EXPECT_EQ(props->CountEntries(), 0);
    ASSERT_EQ(props->Load(kChair, 1), 0);
    EXPECT_EQ(props->CountEntries(), 2);
    // The first word of a property record is its id. The table keeps the listed order, hat then
    // wig, so entry 1 is the wig with 9.
    EXPECT_EQ(props->GetEntry(1).U32(0), 9u);
    EXPECT_FALSE(props->GetEntry(2));

    // 31999 is the largest count accepted. One more, or a negative count, gives an empty block and
    // not a clipped one.
    ObjectTypeAttrBlock none(1, 32000), most(1, 31999), negative(1, -1);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(negative.GetCount(), 0);
    ASSERT_EQ(most.GetCount(), 31999);
    // The attributes start at zero, up to the last one.
    EXPECT_EQ(most.GetAttributes()[31998], 0);
}

// --- damaged databases --------------------------------------------------------

TEST(ObjectDatabase, RefusesImagesItCannotTrust)
{
    tavsdisc::Bytes image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileObjectDatabase(kObjects, image, error)) << error;
    ObjectDatabase db;
    // The cases below overwrite this copy, while image stays whole and can be copied again.
    tavsdisc::Bytes copy = image;
    ASSERT_TRUE(db.Open(copy.data(), static_cast<unsigned int>(copy.size())));
    EXPECT_EQ(db.GetFileCount(), 2u);
    EXPECT_NE(db.GetFileByID(kChair), nullptr);
    EXPECT_EQ(db.GetFileByID(kNoObjectFile), nullptr);

    // Records shorter than an object file's.
    std::string tables = R"({"tables": [{"name": "ResFile", "rowSize": 40,
                             "fields": [{"name": "name", "type": "string"}], "rows": [{"name": "x"}]}]})";
    ASSERT_TRUE(tavsdisc::CompileCompactTables(tables, copy, error)) << error;
    EXPECT_FALSE(db.Open(copy.data(), static_cast<unsigned int>(copy.size())));
    // No "ResFile" table at all, and an image cut short.
    ASSERT_TRUE(tavsdisc::CompileCompactTables(R"({"tables": [{"name": "Other"}]})", copy, error)) << error;
    EXPECT_FALSE(db.Open(copy.data(), static_cast<unsigned int>(copy.size())));
    copy = image;
    EXPECT_FALSE(db.Open(copy.data(), 40));
    // A refused image leaves the database empty, so the two files opened at the start can no
    // longer be found.
    EXPECT_EQ(db.GetFileCount(), 0u);
    EXPECT_EQ(db.GetFileByID(kChair), nullptr);
}

TEST(ObjectDatabase, CountsPastTheEndReadAsFewerElements)
{
    tavsdisc::Bytes image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileObjectDatabase(
        R"({"objects": [{"name": "o", "constants": [{"id": 1, "values": [1, 2]}]}]})", image, error))
        << error;
    // Declared before the damaged database, so it is destroyed after it and can serve as the
    // folder again at the end.
    ObjectDb db(R"({"objects": [{"name": "o"}]})");
    ObjectDatabase damaged;
    // Claim a huge count for the values vector: find the count word before
    // the two 8-byte value records.
    bool patched = false;
    // Looks for the count 2 followed by eight-byte records whose first 16 bits are 1 and 2, at
    // offsets 4 and 12. The pattern spans 4 + 2 * 8 = 20 bytes, which is the bound in the loop
    // condition.
    for (std::size_t at = 16; at + 20 <= image.size(); at += 4)
    {
        if (ReadU32BE(image.data() + at) == 2 && ReadU16BE(image.data() + at + 4) == 1 &&
            ReadU16BE(image.data() + at + 12) == 2)
        {
            // With eight-byte records this count needs 0x200000000 bytes, which wraps to 0 in 32
            // bits. A bounds check that multiplied in 32 bits would accept it.
            WriteU32BE(image.data() + at, 0x40000000u);
            patched = true;
            break;
        }
    }
    // If the layout changes and the pattern is not found, the test stops here instead of passing
    // on an undamaged image.
    ASSERT_TRUE(patched);
    // Opening still succeeds; the bad count only matters once the vector is read.
    ASSERT_TRUE(damaged.Open(image.data(), static_cast<unsigned int>(image.size())));
    SetObjectDataFolder(&damaged);
    QuickDataBehaviorConstants constants;
    ASSERT_TRUE(constants.LoadFromDataID(ObjectDataID{ObjectDb::Id("o"), 1}));
    // The load succeeds too, with the count cut down to what the image can hold.
    EXPECT_LT(constants.CountValues(), 0x7FFF);
    for (int i = 0; i < constants.CountValues(); ++i)
        (void)constants.GetValue(i); // every read stays inside the image
    // Points the folder back at the intact database before the damaged one and its image are
    // destroyed.
    SetObjectDataFolder(&db.Database());
}

} // namespace
