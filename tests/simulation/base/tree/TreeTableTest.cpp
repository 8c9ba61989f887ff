/*
 * Checks how tree tables load, how their entries and advertisements are found, and how an entry is
 * copied into a scratch entry that can be written. An object database supplies the records, Create
 * makes a table for one object file, and a load by ID or by position fills it; entries are then
 * looked up in the table and advertisements in the entry. Which commodity kind an old motive
 * number stands for is decided by the object data services, a global setting that each test with
 * advertisements has in place before it loads and copies. Entries from a table are read-only
 * views, while scratch entries own their values.
 */
#include "tests/simulation/base/objectdata/ObjectDataFixture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

using namespace objdata;

// --- tree tables --------------------------------------------------------------

// The tables here advertise motive n as number n.
struct MotiveNumbers : ObjectDataServices
{
    // Numbers 1 to 15 become kinds, so motive 3 gives kFirstMotiveKind + 3. Zero, negative numbers
    // and numbers from 16 up give 0, which the tests treat as no advertisement.
    int GetCommodityKindFromOldIndex(int index) override
    {
        return index > 0 && index < 16 ? kFirstMotiveKind + index : 0;
    }
};

class TreeTables : public testing::Test
{
protected:
    // The services are global, so the destructor has to take them out again: its body runs before
    // mKinds is destroyed, and no pointer to it stays behind for the next test.
    TreeTables() { SetObjectDataServices(&mKinds); }
    ~TreeTables() override { SetObjectDataServices(nullptr); }
    MotiveNumbers mKinds;
    ObjectDb mDb{kObjects};
    // Declared after mDb, so the table is made once the database stands and is let go before the
    // database is destroyed.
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

    // The chair has tables 1 and 3 but no 2. ID 0x8001 differs from 1 in its top bit only, so a
    // lookup that dropped that bit would find table 1. The others name another object, an unknown
    // one and none.
    for (ObjectDataID missing : {ObjectDataID{kChair, 2}, ObjectDataID{kChair, 0x8001}, ObjectDataID{kLamp, 1},
                                 ObjectDataID{12345, 1}, ObjectDataID{kNoObjectFile, 1}})
        EXPECT_FALSE(mTable->LoadFromDataID(missing));
    EXPECT_EQ(mTable->GetDataID(), (ObjectDataID{kChair, 1}));

    // Positions count from 1 and run over the tables present, not over their IDs: position 2 is
    // table 3, while 0 and 3 lie outside the two tables.
    EXPECT_FALSE(mTable->LoadFromIndex(kChair, 0));
    EXPECT_FALSE(mTable->LoadFromIndex(kChair, 3));
    ASSERT_TRUE(mTable->LoadFromIndex(kChair, 2));
    EXPECT_EQ(mTable->GetDataID(), (ObjectDataID{kChair, 3}));
    // Table 3 is empty, so the three entries of table 1 must be gone after the load.
    EXPECT_EQ(mTable->CountEntries(), 0);
}

// An index lookup answers for the table loaded last, at every index around
// and between the table's own: two tables of one file hold the same indices
// at other positions.
TEST(TreeTableLookups, IndexLookupsFollowTheTableLoaded)
{
    ObjectDb db{R"({"objects": [{"name": "objects/sofa", "treeTables": [
        {"id": 1, "entries": [{"index": 2, "checkTree": 1, "actionTree": 2, "orderIndex": 0},
                              {"index": 5, "checkTree": 3, "actionTree": 4, "orderIndex": 1},
                              {"index": 9, "checkTree": 5, "actionTree": 6, "orderIndex": 2}]},
        {"id": 2, "entries": [{"index": 9, "checkTree": 7, "actionTree": 8, "orderIndex": 0},
                              {"index": 5, "checkTree": 9, "actionTree": 10, "orderIndex": 1}]}]}]})"};
    const unsigned int sofa = ObjectDb::Id("objects/sofa");
    ConsoleAutoRefCount<ITreeTable> table = Create<ITreeTable>(kIID_TreeTable, sofa);
    const struct
    {
        short table;
        std::vector<int> held;
    } loads[] = {{1, {2, 5, 9}}, {2, {5, 9}}, {1, {2, 5, 9}}};
    // Table 1 is loaded again after table 2 so that the switch is tested both ways. Index 2 exists
    // in table 1 only: anything kept from an earlier load would find it in table 2, or miss it on
    // the return to table 1.
    for (const auto& load : loads)
    {
        ASSERT_TRUE(table->LoadFromDataID(ObjectDataID{sofa, static_cast<std::uint16_t>(load.table)}));
        // The indices cover those held, their neighbours, the gaps between them and both ends of
        // the 16-bit range.
        for (int index : {-32768, -1, 0, 1, 2, 3, 5, 8, 9, 10, 32767})
        {
            SCOPED_TRACE(testing::Message() << "table " << load.table << ", index " << index);
            const ITreeTableEntry* entry = table->GetEntryByIndex(index);
            if (std::find(load.held.begin(), load.held.end(), index) == load.held.end())
                EXPECT_EQ(entry, nullptr);
            else
            {
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->GetIndex(), index);
            }
        }
    }
}

TEST_F(TreeTables, EntriesAnswerTheirRecordAndLookupsFindThem)
{
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    // With three entries the positions run from 0 to 2, and the first one past either end answers
    // null.
    EXPECT_EQ(mTable->GetNthEntry(3), nullptr);
    EXPECT_EQ(mTable->GetNthEntry(-1), nullptr);
    ITreeTableEntry* sit = mTable->GetEntryByIndex(9);
    ASSERT_NE(sit, nullptr);
    EXPECT_EQ(sit, mTable->GetNthEntry(2)); // the compiler sorted them by index
    EXPECT_EQ(sit, mTable->GetNthEntry(2));
    EXPECT_EQ(sit, mTable->GetNthOrderedEntry(2));
    // Both trees have to match: check tree 11 with action tree 12 finds the entry, while 11 with
    // 99 finds nothing.
    EXPECT_EQ(sit, mTable->GetEntryByTreeID(11, 12));
    EXPECT_EQ(mTable->GetEntryByTreeID(11, 99), nullptr);
    EXPECT_EQ(mTable->GetEntryByIndex(6), nullptr);
    // The low 16 bits of 0x10009 are 9, so an index cut down to a short would wrongly find this
    // entry.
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
    EXPECT_TRUE(sit->GetManualOnly());
    EXPECT_FLOAT_EQ(sit->GetAttenuationValue(false), 0.5f);
    EXPECT_EQ(Text16(sit->GetName(false)), u"Sit");
    int x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;
    sit->GetActivationSubtile(x, y);
    sit->GetActivationExtents(a, b, c, d);
    EXPECT_EQ((std::vector<int>{x, y, a, b, c, d}), (std::vector<int>{3, 4, 1, 2, 3, 63}));
    // Neither setter may take effect. Had SetFlags(0) worked, the teens bit would be gone before
    // the next call even tried to clear it.
    sit->SetFlags(0);
    sit->SetAvailableToTeens(false);
    EXPECT_TRUE(sit->GetAvailableToTeens()); // read-only view

    ITreeTableEntry* notAdults = mTable->GetEntryByIndex(2);
    EXPECT_FALSE(notAdults->GetAvailableToAdults());
    EXPECT_FALSE(notAdults->GetManualOnly());
    EXPECT_FLOAT_EQ(notAdults->GetAttenuationValue(false), 0.1f);
    ITreeTableEntry* odd = mTable->GetEntryByIndex(5);
    EXPECT_FALSE(odd->GetManualOnly());
    EXPECT_EQ(odd->GetAttenuation(), 3);
    EXPECT_FLOAT_EQ(odd->GetAttenuationValue(false), 0.02f); // the high half makes it no known kind
}

TEST_F(TreeTables, AdvertisementsByCommodityKindAndByMotive)
{
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    ITreeTableEntry* sit = mTable->GetEntryByIndex(9);
    // The count is of records, so two records of one kind count twice and an all-zero one counts
    // too.
    EXPECT_EQ(sit->CountAds(), 4);
    // The later record of a kind wins the view; the earlier one the motive.
    constexpr int kMotive = ObjectDataServices::kFirstMotiveKind;
    ITreeTableAd* ad = sit->GetAd(kMotive + 3);
    ASSERT_NE(ad, nullptr);
    // The view shows the later record, a minimum of 5 and a range of 6, which makes the maximum
    // 11. GetMinRef and its siblings take the motive number and find the earlier record with 30000
    // and 10000.
    EXPECT_EQ(ad->GetMin(), 5);
    EXPECT_EQ(ad->GetMax(), 11);
    EXPECT_EQ(sit->GetAd(3), nullptr) << "kinds, not motive numbers";
    EXPECT_EQ(*sit->GetMinRef(3), 30000);
    EXPECT_EQ(*sit->GetRangeRef(3), 10000);
    EXPECT_EQ(*sit->GetPersonalityVarRef(3), 1);
    // Motive 8 is not advertised, yet the call still gives a cell to read, holding 0, and not a
    // null pointer.
    EXPECT_EQ(*sit->GetMinRef(8), 0);
    EXPECT_FALSE(sit->ContainsAd(0));
    EXPECT_EQ(sit->GetAd(0), nullptr);
    // An all-zero advertisement shares one view with every other.
    ASSERT_TRUE(sit->ContainsAd(kMotive + 4));
    EXPECT_EQ(sit->GetAd(kMotive + 4)->GetMax(), 0);
    // The two entries differ but the pointers are equal, so code must not tell advertisements
    // apart by their address.
    EXPECT_EQ(sit->GetAd(kMotive + 4), mTable->GetEntryByIndex(5)->GetAd(kMotive + 4));

    TreeTableAdScratch wide;
    wide = *ad;
    wide.SetMin(30000);
    wide.SetRange(10000);
    // Only the minimum and range are kept, and the maximum is their sum in 16 bits: 30000 + 10000
    // = 40000, which wraps to 40000 - 65536 = -25536. SetMax works backwards, so 40 with a minimum
    // of 10 stores a range of 30.
    EXPECT_EQ(wide.GetMax(), -25536);
    wide.SetMin(10);
    wide.SetMax(40);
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
    // The custom value counts for kind 0 only: kind 1 is given 0.5 as well and still yields 0.
    // Numbers that are no known kind, 7 and 0x10003, yield 0.02, which is also the value of kind
    // 3.
    for (Case c : {Case{0, 0.5f, 0.5f}, Case{1, 0.5f, 0.0f}, Case{2, 0, 0.002f}, Case{3, 0, 0.02f}, Case{4, 0, 0.1f},
                   Case{7, 0, 0.02f}, Case{0x10003, 0, 0.02f}})
        EXPECT_FLOAT_EQ(CalculateAttenuationValue(false, c.kind, c.custom), c.value) << c.kind;

    TTabScratchEntry entry;
    EXPECT_EQ(entry.GetAutonomyThreshold(), 50);
    EXPECT_EQ(entry.GetJoinIndex(), -1);
    EXPECT_FLOAT_EQ(entry.GetAttenuationValue(false), 0.02f);
    EXPECT_FALSE(entry.GetManualOnly());
    entry.SetAvailableToElders(true);
    EXPECT_TRUE(entry.GetAvailableToElders());
    EXPECT_EQ(entry.GetFlags(), 0x80000u);
    EXPECT_FALSE(entry.GetAvailableInDemo());
    // The adults bit is stored inverted, so refusing adults sets 0x40 next to the elders bit
    // 0x80000 and gives 0x80040.
    entry.SetAvailableToAdults(false);
    EXPECT_EQ(entry.GetFlags(), 0x80040u);
    // Setting a custom value also changes the kind to 0, the one kind that uses it.
    entry.SetCustomAttenuation(0.25f);
    EXPECT_EQ(entry.GetAttenuation(), 0);
    EXPECT_FLOAT_EQ(entry.GetAttenuationValue(true), 0.25f);
    // A scratch entry has all of its 16 cells from the start, numbered 0 to 15, so the count does
    // not depend on what was copied in.
    EXPECT_EQ(entry.CountAds(), 16);
    EXPECT_TRUE(entry.ContainsAd(15));
    EXPECT_FALSE(entry.ContainsAd(16));
    EXPECT_EQ(entry.GetAd(16), nullptr);
    void* out = nullptr;
    EXPECT_EQ(entry.QueryInterface(kIID_TreeTableAd, &out), 0);
    // The new advertisement starts with no reference held. The caller has to add the first one,
    // after which a single Release brings the count to 0.
    ITreeTableAd* made = entry.CreateAdInstance();
    made->AddRef();
    EXPECT_EQ(made->Release(), 0u);
}

TEST_F(TreeTables, ScratchCopyTakesEveryAdvertisedKind)
{
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    // GetCheckTreeAds hands out a reference to an entry that it keeps, so whatever earlier use
    // left there is still in it. The threshold of 7 is set before the copy to show that CopyFrom
    // leaves it alone.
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
    // The copy takes the view by kind, hence 5 from the later record, where GetMinRef(3) on the
    // table's own entry reads 30000 from the earlier one.
    EXPECT_EQ(*scratch.GetMinRef(3), 5);
    EXPECT_EQ(*scratch.GetMinRef(0), 0);
    EXPECT_EQ(scratch.GetAd(4)->GetMax(), 0);
    EXPECT_EQ(TreeTable().GetIndexOfResource(1), -1);
}

// The person layer maps the older motive numbers onto commodity kinds of its
// own choosing; the copy follows the kind, whatever number the data used.
TEST_F(TreeTables, ScratchCopyFollowsTheInstalledKindMappingAndItsCellsTakeWrites)
{
    // Motive 3 maps to 0x0100000B, whose low part is 11, so its advertisement lands in cell 11 of
    // the copy; motive 4 lands in cell 2 in the same way.
    struct PersonKinds : ObjectDataServices
    {
        int GetCommodityKindFromOldIndex(int index) override
        {
            switch (index)
            {
            case 3:
                return 0x0100000B; // social
            case 4:
                return 0x01000002; // energy
            default:
                return 0;
            }
        }
    } kinds;
    // This replaces the fixture's mapping for both the load and the copy. It is taken out right
    // after, and the values read below come from the scratch entry alone.
    SetObjectDataServices(&kinds);
    ASSERT_TRUE(mTable->LoadFromDataID(ObjectDataID{kChair, 1}));
    TTabScratchEntry scratch;
    scratch.CopyFrom(mTable->GetEntryByIndex(9));
    SetObjectDataServices(nullptr);
    EXPECT_EQ(scratch.GetAd(11)->GetMin(), 5);
    EXPECT_EQ(scratch.GetAd(11)->GetRange(), 6);
    EXPECT_EQ(scratch.GetAd(3)->GetMin(), 0) << "motive 3 of the data is not kind 3";

    // Tree operands write the copy's cells in place.
    *scratch.GetMinRef(11) = 42;
    *scratch.GetRangeRef(11) = 8;
    *scratch.GetPersonalityVarRef(2) = -3;
    // The maximum is worked out from the cells just written, 42 + 8 = 50, so a write through a
    // reference needs no further call to take effect.
    EXPECT_EQ(scratch.GetAd(11)->GetMax(), 50);
    EXPECT_EQ(scratch.GetAd(2)->GetPersonalityAd(), -3);
    EXPECT_EQ(scratch.GetMinRef(16), nullptr);
}

} // namespace
