/*
 * Checks the byte layout of saved records and what a record looks like after being read back.
 * Neighbor, FamilyRelationships and TownTavDescription each stream through a DoStream that both
 * reads and writes, with the buffer setting the direction and the version setting which fields are
 * present. Some tests compare against bytes built by hand, others write a record, read it into a
 * fresh one and compare. Ages and stages depend on the LifeSpan singleton, which the NeighborSave
 * fixture drops around each test.
 */
#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/life/LifeSpan.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// The record is not const because writing can change it: ServicePersonsStageStaysAmongTheStages
// relies on the stage being corrected during a write.
Bytes Write(Neighbor& record, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { record.DoStream(buffer, version); });
}

// Low byte first, as the records store it: 0x0102 becomes 02 01. The masks also make negative
// values work, so -1 becomes FF FF.
void Append16(Bytes& bytes, int value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// The low half goes first, so 7 becomes 07 00 00 00 and -1 becomes four FF bytes.
void Append32(Bytes& bytes, int value)
{
    Append16(bytes, value & 0xFFFF);
    Append16(bytes, (value >> 16) & 0xFFFF);
}

class NeighborSave : public ::testing::Test
{
protected:
    // The singleton is destroyed on both sides, so a test neither inherits life spans from an
    // earlier one nor leaves its own behind.
    NeighborSave() { LifeSpan::DestroySingleton(); }
    ~NeighborSave() override { LifeSpan::DestroySingleton(); }

    // A teen whose age lies inside the teen stage.
    static void MakeTeen(Neighbor& record)
    {
        const int start = LifeSpan::GetSingleton().GetStartingAge(Neighbor::kAgeTeen);
        // A version other than zero is needed here: with zero the person data is left out of the
        // save.
        record.SetPersonDataVersion(1);
        // These writes go straight into the array. SetNeighborPersonData would derive the stage
        // from the age and stamp the time of the change, which would alter the bytes under test.
        record.GetNeighborPersonDataArray()[Neighbor::kTavTypeIndex] = Neighbor::kTeen;
        record.GetNeighborPersonDataArray()[Neighbor::kAgeInDays] = static_cast<short>(start + 1);
        record.GetNeighborPersonDataArray()[Neighbor::kMaximumAge] =
            static_cast<short>(LifeSpan::GetSingleton().GetMaximumAge());
    }
};

// What one save version is expected to hold: the number of values in the first run and in the
// second run, where 0 means there is no second run.
struct Lengths
{
    int version;
    int first;
    int second;
};

TEST(NeighborPersonData, LengthDependsOnTheVersion)
{
    const Lengths cases[] = {{0, 49, 0},    {120, 49, 0},  {131, 49, 0},  {132, 55, 0},    {146, 67, 64},
                             {148, 68, 64}, {149, 68, 0},  {154, 74, 0},  {198, 103, 102}, {201, 103, 102},
                             {202, 105, 0}, {218, 108, 0}, {219, 109, 0}, {226, 109, 0}};
    for (const Lengths& c : cases)
    {
        // Starting from -1 makes a length that was never set fail, where a starting 0 could pass
        // for a version without a second run.
        int first = -1;
        int second = -1;
        Neighbor::GetPersonDataLengths(c.version, &first, &second);
        EXPECT_EQ(first, c.first) << c.version;
        EXPECT_EQ(second, c.second) << c.version;
    }
}

TEST_F(NeighborSave, RecordOf120HasItsExactBytes)
{
    Neighbor record;
    MakeTeen(record);
    short* data = record.GetNeighborPersonDataArray();
    // The first 49 slots get values that differ from each other, so a shifted or swapped slot
    // shows. The slots above get 0x7777, which must not turn up in a save of this version.
    for (int i = 0; i < Neighbor::kPersonDataCount; ++i)
        if (i != Neighbor::kTavTypeIndex && i != Neighbor::kAgeInDays)
            data[i] = static_cast<short>(i < 49 ? 0x100 + i : 0x7777);
    record.SetID(3);
    record.mCarriedWord = 7;

    // The whole record is 122 bytes: 2 for the name, 4 + 4 for the two words, 98 for the 49
    // values, 2 for the id, 4 for the GUID and 8 for the empty matrix.
    Bytes expected = {0, 0};     // empty name, padded to even
    Append32(expected, 7);       // carried word
    Append32(expected, 1);       // person-data version
    for (int i = 0; i < 49; ++i) // no legacy word: that ends at 105
        Append16(expected, data[i]);
    Append16(expected, 3);  // id
    Append32(expected, 0);  // GUID
    Append32(expected, -1); // relationship matrix: the slots marker
    Append32(expected, 0);  // and no slots
    EXPECT_EQ(Write(record, 120), expected);

    // The reader gets the bytes built by hand, not the output of Write, so a mistake made alike in
    // both directions cannot cancel out.
    Neighbor read;
    ReconBuffer reader(expected.data(), static_cast<int>(expected.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 120);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(expected.size()));
    EXPECT_EQ(read.GetID(), 3);
    EXPECT_EQ(read.mCarriedWord, 7);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(read.GetNeighborPersonData(i), data[i]) << i;
    // Slot 60 held 0x7777 in the record that was written, but this version stops after slot 48, so
    // the new record keeps its zero.
    EXPECT_EQ(read.GetNeighborPersonData(60), 0);
}

TEST_F(NeighborSave, RecordOf148ReadsSixtyFourValuesOverTheFirstSixtyEight)
{
    Bytes bytes = {0, 0};
    Append32(bytes, 0);
    Append32(bytes, 1);
    // Two runs follow each other: 68 ones, then 64 twos that are read over the start of the first.
    // Slots 0 to 63 end as 2, and slots 64 to 67 keep the 1.
    for (int i = 0; i < 68; ++i)
        Append16(bytes, 1);
    for (int i = 0; i < 64; ++i)
        Append16(bytes, 2);
    Append16(bytes, 9);
    Append32(bytes, 0);
    Append32(bytes, -1); // the relationship matrix's slots marker
    Append32(bytes, 0);  // and no slots
    Append32(bytes, 0);  // the conception time
    Neighbor record;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    // Past the GUID, 148 has the relationship matrix, only managers, whose
    // stand-ins stream nothing, and the conception time.
    record.DoStream(&reader, 148);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    // Ending on byte 292 shows that both runs and every trailing field were consumed, and nothing
    // more.
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
    EXPECT_EQ(record.GetNeighborPersonData(0), 2);
    EXPECT_EQ(record.GetNeighborPersonData(63), 2);
    EXPECT_EQ(record.GetNeighborPersonData(64), 1);
    EXPECT_EQ(record.GetNeighborPersonData(67), 1);
    EXPECT_EQ(record.GetID(), 9);
}

TEST_F(NeighborSave, PartnerGuidOf154AndPersonDataGoWithPersonDataVersionZero)
{
    Neighbor with;
    MakeTeen(with);
    with.SetPartnerGUID(0x11223344);
    Neighbor without;
    without.SetPersonDataVersion(0);
    without.SetPartnerGUID(0x11223344);

    const Bytes full = Write(with, 154);
    const Bytes bare = Write(without, 154);
    // A version of zero drops the partner's GUID and all 74 values: 4 + 148 = 152 bytes. The GUID
    // starts at byte 10, after 2 bytes of name, 4 of carried word and 4 of person-data version.
    EXPECT_EQ(full.size() - bare.size(), 4u + 74u * 2u);
    // The partner's GUID follows the person-data version.
    EXPECT_EQ(Bytes(full.begin() + 10, full.begin() + 14), (Bytes{0x44, 0x33, 0x22, 0x11}));
    // 155 holds 76 values and no longer has the partner's GUID here. The difference is again 152
    // bytes, but now values alone make it up.
    EXPECT_EQ(Write(with, 155).size() - Write(without, 155).size(), 76u * 2u);
}

TEST_F(NeighborSave, CurrentRecordRoundTrips)
{
    Neighbor record;
    MakeTeen(record);
    record.SetID(12);
    record.mKnownRecipes = {4, 5};
    record.mKnownCompositions = {9};
    record.SetBabyBiologicalFatherGuid(77);
    record.mConceptionTime.SetSeconds(1234);
    record.SetLastAgeUpdate(GameTime(5678));
    record.GetFamilyRelationships().mMotherGUID = 5;
    record.ChildrenGUIDs() = {1, 2, 3};
    const Bytes bytes = Write(record, 226);

    Neighbor read;
    ReconBuffer reader(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
    // Writing the copy again covers fields that have no check of their own. The named checks are
    // still needed, since a field skipped in both directions would leave the bytes equal.
    EXPECT_EQ(Write(read, 226), bytes);
    EXPECT_EQ(read.mKnownRecipes, (std::vector<short>{4, 5}));
    EXPECT_EQ(read.GetBabyBiologicalFatherGuid(), 77);
    EXPECT_EQ(read.GetLastAgeUpdate().GetSeconds(), 5678);
    EXPECT_EQ(read.GetMotherGUID(), 5);
    EXPECT_EQ(read.GetNumberOfChildren(), 3);
}

TEST_F(NeighborSave, TiesAreWrittenWithAtMost127GuidsSoTheCountAgrees)
{
    FamilyRelationships ties;
    // Three more than the 127 that are written, which is also the largest value of a signed byte.
    // The lone sibling acts as a marker: if the count and the GUIDs written disagreed, the reader
    // would look for the sibling list in the wrong place.
    for (int i = 1; i <= 130; ++i)
        ties.mChildren.insert(i);
    ties.mSiblings = {8};
    Bytes bytes = recordtest::WriteRecord([&](ReconBuffer* buffer) { ties.DoStream(buffer, 226); });
    // 12 + 1 + 508 + 1 + 4 = 526 bytes, with a single byte for each list's count.
    EXPECT_EQ(bytes.size(), 12u + 1u + 127u * 4u + 1u + 4u);

    FamilyRelationships read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(read.mChildren.size(), 127u);
    EXPECT_EQ(read.mSiblings, (std::set<int>{8}));
}

TEST_F(NeighborSave, RefusesAListCountAboveTheIdRange)
{
    Neighbor record;
    MakeTeen(record);
    Bytes bytes = Write(record, 226);
    // The recipe count sits after the inventory: find it by writing a
    // record with one recipe and comparing.
    record.mKnownRecipes = {1};
    Bytes one = Write(record, 226);
    std::size_t at = 0;
    // The two saves first differ at the low byte of the recipe count, 0 against 1. The save with a
    // recipe is the longer one, so indexing it by the other's size stays in range.
    while (at < bytes.size() && bytes[at] == one[at])
        ++at;
    ASSERT_LT(at, bytes.size());
    bytes[at] = 0x00;
    bytes[at + 1] = 0x80; // 32768
    // 32768 recipes of two bytes would take 65536 bytes. With 70000 bytes added the data cannot
    // run out, so the failure has to come from the count itself.
    bytes.resize(bytes.size() + 70000, 0);
    Neighbor read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 226);
    EXPECT_TRUE(reader.Failed());
    EXPECT_TRUE(read.mKnownRecipes.empty());
}

TEST_F(NeighborSave, TeenAgeOutsideTheStageComesBackInTheLowerHalf)
{
    LifeSpan& span = LifeSpan::GetSingleton();
    const int start = span.GetStartingAge(Neighbor::kAgeTeen);
    const int end = span.GetEndingAge(Neighbor::kAgeTeen);
    // The ending age is exclusive, so end itself is already outside the stage. Several seeds are
    // tried because the replacement age is drawn at random.
    for (int stored : {end, end + 30, start - 1, 0})
        for (unsigned int seed : {1u, 2u, 77u})
        {
            Neighbor record;
            MakeTeen(record);
            record.GetNeighborPersonDataArray()[Neighbor::kAgeInDays] = static_cast<short>(stored);
            Bytes bytes = Write(record, 226);
            SeedRand(seed);
            Neighbor read;
            ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
            read.DoStream(&reader, 226);
            const int age = read.GetNeighborPersonData(Neighbor::kAgeInDays);
            EXPECT_GE(age, start) << stored;
            // For a teen stage from day 9 to day 15, end is 16 and the age drawn must lie between
            // 9 and (9 + 16) / 2 = 12.
            EXPECT_LE(age, (start + end) / 2) << stored;
            EXPECT_EQ(read.GetNeighborPersonData(Neighbor::kMaximumAge), span.GetMaximumAge());
        }
    // An age inside the stage stays.
    Neighbor record;
    MakeTeen(record);
    record.GetNeighborPersonDataArray()[Neighbor::kAgeInDays] = static_cast<short>(end - 1);
    Bytes bytes = Write(record, 226);
    Neighbor read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 226);
    EXPECT_EQ(read.GetNeighborPersonData(Neighbor::kAgeInDays), end - 1);
}

// Every stage's first and last day, and an elder on the day it dies, come
// back from a save at the same age and stage, dying flag and all.
TEST_F(NeighborSave, EveryStageComesBackWithItsAgeAtBothEnds)
{
    LifeSpan& span = LifeSpan::GetSingleton();
    const int stages[] = {Neighbor::kBaby,       Neighbor::kChild, Neighbor::kTeen,
                          Neighbor::kYoungAdult, Neighbor::kAdult, Neighbor::kElder};
    for (int stage : stages)
    {
        const int flag = Neighbor::GetAgeTypeFromTavType(stage);
        const int first = span.GetStartingAge(flag);
        // A stage's ending age is the first day of the next one, so its last day is one less. An
        // elder has no next stage and lasts up to the maximum age itself.
        const int last = stage == Neighbor::kElder ? span.GetMaximumAge() : span.GetEndingAge(flag) - 1;
        for (int age : {first, last})
        {
            Neighbor record;
            MakeTeen(record);
            // Writing the age through the setter derives the stage again and replaces the teen
            // stage from MakeTeen; the assertion below makes sure of it before anything is saved.
            record.SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(age));
            const bool dying = stage == Neighbor::kElder && age == last;
            // Stored directly, so the flag is set on the elder's last day and cleared in every
            // other case.
            record.GetNeighborPersonDataArray()[Neighbor::kDying] = dying ? 1 : 0;
            ASSERT_EQ(record.GetTavType(), stage) << age;
            Bytes bytes = Write(record, 226);
            Neighbor read;
            ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
            read.DoStream(&reader, 226);
            ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
            EXPECT_EQ(read.GetTavType(), stage) << age;
            EXPECT_EQ(read.GetNeighborPersonData(Neighbor::kAgeInDays), age) << stage;
            EXPECT_EQ(read.GetNeighborPersonData(Neighbor::kDying), dying ? 1 : 0) << stage;
            EXPECT_EQ(Write(read, 226), bytes) << stage << " " << age;
        }
    }
}

// A kind's "Tav::NPC" row: name key, gender, life stage.
struct ServiceRow
{
    explicit ServiceRow(int stage)
    {
        // The stage is the last four bytes of the row, high byte first. Setting byte 15 alone
        // gives a value from 0 to 255.
        bytes[15] = static_cast<unsigned char>(stage);
        image.Set(bytes, sizeof bytes);
    }
    unsigned char bytes[16] = {};
    EQImage image;
};

TEST_F(NeighborSave, ServicePersonsStageStaysAmongTheStages)
{
    for (int stage : {2, 6, 9, 200})
    {
        // The selector's row points at this image, so the row is declared first and outlives both
        // the selector and the record.
        ServiceRow row(stage);
        ObjSelector selector;
        selector.mNpcRow = ERQRow(&row.image, 4);
        selector.mName = "people/maid";
        Neighbor record(3, &selector);
        record.SetServiceNPCType(1);
        // The bytes do not matter here. Writing is what takes the stage from the row again and
        // holds it to at most 6: 9 and 200 both become 6, while 2 stays.
        Write(record, 226);
        EXPECT_EQ(record.GetTavType(), stage <= 6 ? stage : 6) << stage;
    }
    // A household member whose looks come from such a row is no service
    // person: it keeps the stage it has grown into.
    ServiceRow adult(Neighbor::kAdult);
    ObjSelector selector;
    selector.mNpcRow = ERQRow(&adult.image, 4);
    selector.mName = "people/parent";
    Neighbor record(3, &selector);
    record.SetPersonDataVersion(1);
    // The row says adult, but the age is an elder's. SetServiceNPCType is not called, so writing
    // must not bring the row's stage back.
    record.SetNeighborPersonData(Neighbor::kAgeInDays,
                                 static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(Neighbor::kAgeElder)));
    ASSERT_EQ(record.GetTavType(), Neighbor::kElder);
    Write(record, 226);
    EXPECT_EQ(record.GetTavType(), Neighbor::kElder);
}

} // namespace

namespace
{

TEST(AppearanceRecord, ItsExactBytesKeepTheLooksSexAndStage)
{
    TownTavDescription look;
    look.mThumbnailId = 0x0102;
    look.SetGender(TownTavDescription::kGenderFemale);
    look.SetTavType(3);
    look.UpdateAgeRelatedData(0x2008);
    // The last argument of true puts the identifier in front, which makes 26 bytes in all. The age
    // flags 0x2008 combine the gender value 0x2000 with 1 << 3, the flag of stage 3.
    Bytes bytes = recordtest::WriteRecord([&](ReconBuffer* buffer) { look.DoStream(buffer, 226, true); });
    const Bytes expected = {0xED, 0xFE,              // identifier
                            0x02, 0x01, 0x00, 0x00,  // thumbnail
                            0xFF, 0xFE, 0x00, 0x00,  // empty first name: marker, end
                            0xFF, 0xFE, 0x00, 0x00,  // empty last name
                            0x00, 0x20, 0x00, 0x00,  // gender
                            0x03, 0x00, 0x00, 0x00,  // life stage
                            0x08, 0x20, 0x00, 0x00}; // age flags
    EXPECT_EQ(bytes, expected);

    TownTavDescription read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    // The identifier is taken off the buffer here, so DoStream below gets false and starts at the
    // thumbnail. Passing true would ask for the identifier a second time.
    ASSERT_EQ(read.StreamReadUniqueIdentifier(&reader, 226), TownTavDescription::kUniqueIdentifier);
    read.DoStream(&reader, 226, false);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(read.GetGender(), static_cast<unsigned int>(TownTavDescription::kGenderFemale));
    EXPECT_EQ(read.GetTavType(), 3);
    EXPECT_EQ(read.GetAgeRelatedFlags(), 0x2008);
}

} // namespace
