// The appearance record: a new record's values, identity from the flag
// word, copying and reset, and its save layout at every version it reads.
#include "tests/appearance/record/MakRecordFixture.h"

#include "appearance/record/MakUtils.h"

#include <cmath>
#include <limits>

using namespace recordtest;

namespace
{

TEST_F(Record, NewRecordsStartFromTheirSpecies)
{
    MakTavDescription female(Character::kAdultFemale);
    EXPECT_EQ(female.GetAgeGenderFlags(), 0x2008u);
    EXPECT_EQ(female.GetVersion(), 12);
    EXPECT_EQ(static_cast<unsigned short>(female.GetStreamMarker()), 0xFEED);
    EXPECT_EQ(female.GetFamilySlotIndex(), -1);
    EXPECT_EQ(female.GetCurrentDressSet(), Tav::kCasual);
    EXPECT_EQ(female.GetSkinColor(), 0);
    EXPECT_EQ(female.GetSkinTone(), 2);
    EXPECT_EQ(female.GetEyesColor(), 0);
    EXPECT_EQ(female.GetHairColor(), 0);
    EXPECT_EQ(female.GetSkinHitPoints(), 100);
    for (int region = 0; region < Tav::kNumMorphTargetRegions; ++region)
        EXPECT_EQ(female.GetMorphTargetValue(region), region == 4 ? 1.0f : 0.0f) << region;
    // The UI has no texts here, so the keys stand for the default names.
    EXPECT_EQ(Narrow(female.GetFirstName()), "default_player1_first_name");
    EXPECT_STREQ(female.GetTypeCode(), "af");
    EXPECT_STREQ(female.GetSkinColorName(), "light");

    MakTavDescription elder(Character::kElderMale);
    EXPECT_EQ(elder.GetHairColor(), 7);
    // Hair colour is shared by the hair, the beard and the eyebrows.
    EXPECT_EQ(elder.GetTextureIndex(Character::kFacialFeature), 7);
    EXPECT_EQ(elder.GetTextureIndex(Character::kEyebrows), 7);
}

TEST_F(Record, IdentityFollowsTheFlagWord)
{
    struct Case
    {
        unsigned int flags;
        int species;
        int tavType;
    };
    const Case cases[] = {{0x1010, Character::kAdultMale, 4}, {0x2001, Character::kChildFemale, 0},
                          {0x1003, Character::kNoSpecies, 0}, {0x2020, Character::kElderFemale, 5},
                          {0x1000, Character::kNoSpecies, 4}, {0x0008, Character::kNoSpecies, 3}};
    for (const Case& c : cases)
    {
        MakTavDescription record(Character::kAdultMale);
        record.ClearTav(c.flags, false, true);
        EXPECT_EQ(record.GetAgeGenderFlags(), c.flags);
        EXPECT_EQ(record.GetSpecies(), c.species) << std::hex << c.flags;
        EXPECT_EQ(record.GetTavType(), c.tavType) << std::hex << c.flags;
    }
    MakTavDescription ageless(Character::kAdultMale);
    ageless.ClearTav(0x2000, false, true);
    EXPECT_EQ(ageless.GetAgeFromDescription(false), -1);
    EXPECT_EQ(ageless.GetAgeFromDescription(true), -1);
    ageless.SetAge(0x08);
    EXPECT_EQ(ageless.GetAgeGenderFlags(), 0x2008u);
    ageless.SetGender(0x1000);
    EXPECT_EQ(ageless.GetSpecies(), Character::kAdultMale);
}

TEST_F(Record, CopiesAndResets)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SetFirstName(Units("Ada").data());
    record.SetMorphTargetValue(5, 0.25f);
    record.SkinColor() = 2;
    const std::vector<unsigned char> before = Write(record);
    record.CopyFrom(record);
    EXPECT_EQ(Write(record), before);

    MakTavDescription copy(record);
    EXPECT_EQ(Write(copy), before);
    EXPECT_EQ(copy.GetTraitManager().GetTraits(), record.GetTraitManager().GetTraits());

    // A record read with a marker other than the usual one; a reset that
    // keeps the look keeps the identity as well, but marks the record anew.
    std::vector<unsigned char> odd = before;
    odd[0] = 0x34;
    odd[1] = 0x12;
    ReconBuffer reader(odd.data(), static_cast<int>(odd.size()), ReconBuffer::kRead);
    record.DoStream(&reader, 0, true);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(record.GetStreamMarker(), 0x1234);
    record.SetFlag(0, true);
    record.ClearTav(0x1020, true, true);
    EXPECT_EQ(Narrow(record.GetFirstName()), "Ada");
    EXPECT_EQ(record.GetAgeGenderFlags(), 0x2008u);
    EXPECT_TRUE(record.GetFlag(0));
    EXPECT_EQ(static_cast<unsigned short>(record.GetStreamMarker()), 0xFEED);
    EXPECT_EQ(record.GetVersion(), 12);
    EXPECT_EQ(record.GetSkinColor(), 2);
}

// Save layout ------------------------------------------------------------------

// A record with a value of its own in every saved field.
void Distinct(MakTavDescription& record)
{
    record.SetFirstName(Units("Ann").data());
    record.SetLastName(Units("Lee").data());
    record.SetFlag(0, true);
    record.SetFamilySlotIndex(2);
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
        record.SetMorphTargetValue(r, 0.125f * static_cast<float>(r));
    record.SkinColor() = 3;
    record.SkinTone() = 4;
    for (int d = 0; d < kDressSets; ++d)
        for (int i = 0; i < Character::kNumBodyParts; ++i)
        {
            Tav::DressSetInfo& set = record.DressSet(d);
            set.clothingSet[i] = 0;
            set.modelCode[i] = static_cast<unsigned char>(0x40 + d);
            set.model[i] = static_cast<unsigned char>(0x50 + i);
            set.style[i] = static_cast<unsigned char>(0x60 + d);
            set.texture[i] = static_cast<unsigned char>(0x70 + i);
        }
}

Bytes DistinctDressSets(int firstPart = 0)
{
    Bytes out;
    for (int d = 0; d < 5; ++d)
    {
        if (firstPart == 0)
        {
            out.Fill(25, 0);
            out.Fill(25, 0x40 + d);
            for (int i = 0; i < 25; ++i)
                out.U8(0x50 + i);
            out.Fill(25, 0x60 + d);
            for (int i = 0; i < 25; ++i)
                out.U8(0x70 + i);
        }
    }
    return out;
}

TEST_F(Record, WritesTheVersion12Layout)
{
    // Without the tables, so that the draws of the outfits cannot differ.
    database.on = false;
    MakTavDescription record(Character::kAdultFemale);
    Distinct(record);
    Bytes expected;
    expected.U16(0xFEED).U8(12).Name("Ann").Name("Lee").U32(1).U32(0x2008).U32(2);
    for (int r = 0; r < 7; ++r)
        expected.F32(0.125f * static_cast<float>(r));
    expected.U8(3).U8(4).Append(DistinctDressSets().data);
    const std::vector<unsigned char> written = Write(record);
    ASSERT_EQ(written.size(), 798u);
    EXPECT_EQ(written, expected.data);
    // Without the marker the record starts at its version.
    EXPECT_EQ(Write(record, false), std::vector<unsigned char>(expected.data.begin() + 2, expected.data.end()));
}

TEST_F(Record, ReadsWhatItWrites)
{
    MakTavDescription written(Character::kAdultFemale);
    Distinct(written);
    // Valid sets of the demo data, so that reading keeps them.
    for (int d = 0; d < kDressSets; ++d)
        for (int i = 0; i < Character::kNumBodyParts; ++i)
            written.DressSet(d).clothingSet[i] = written.GetDressSet(0).clothingSet[i];
    std::vector<unsigned char> bytes = Write(written);

    MakTavDescription read(Character::kAdultMale);
    read.SetSkinDegradationState(2);
    read.SetSkinHitPoints(33);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    ASSERT_EQ(MakTavDescription::StreamReadUniqueIdentifier(&reader, 0), 0xFEED);
    read.DoStream(&reader, 0, false);
    ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
    EXPECT_EQ(reader.GetPosition(), 798);
    EXPECT_EQ(Narrow(read.GetFirstName()), "Ann");
    EXPECT_EQ(Narrow(read.GetLastName()), "Lee");
    EXPECT_EQ(read.GetFlagWord(), 1u);
    EXPECT_EQ(read.GetAgeGenderFlags(), 0x2008u);
    EXPECT_EQ(read.GetFamilySlotIndex(), 2);
    EXPECT_EQ(read.GetSkinColor(), 3);
    EXPECT_EQ(read.GetSkinTone(), 4);
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
        EXPECT_EQ(read.GetMorphTargetValue(r), written.GetMorphTargetValue(r)) << r;
    for (int d = 0; d < kDressSets; ++d)
        EXPECT_EQ(read.GetDressSet(d), written.GetDressSet(d)) << d;
    EXPECT_EQ(read.GetSkinDegradationState(), 2);
    EXPECT_EQ(read.GetSkinHitPoints(), 33);

    // A reader that is not reading touches nothing.
    ReconBuffer counter;
    EXPECT_EQ(MakTavDescription::StreamReadUniqueIdentifier(&counter, 0), 0);
    EXPECT_EQ(counter.GetPosition(), 0);
}

// The old layouts: the body parts' own records, the dropped words and the
// 120-byte outfits without the scalp.
std::vector<unsigned char> OldRecord(int version, unsigned int trailingFlags)
{
    Bytes out;
    out.U16(0xFEED).U8(static_cast<unsigned int>(version)).Name("Old").Name("Timer").U32(0);
    out.U32(4);
    if (version <= 10)
    {
        // Each part as a fresh one writes itself at that version.
        for (int part = 0; part < 25; ++part)
        {
            if (part == 1)
                continue;
            std::unique_ptr<TavBodyPart> made(TavBodyPart::CreateInstance(part, Character::kAdultFemale));
            ReconBuffer counter;
            made->DoStream(&counter, version);
            std::vector<unsigned char> bytes(static_cast<std::size_t>(counter.GetPosition()));
            ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
            made->DoStream(&writer, version);
            out.Append(bytes);
        }
        out.U32(0xAAAAAAAA).U32(0xBBBBBBBB).U32(0xCCCCCCCC).U32(0xDDDDDDDD);
    }
    const int morphs = version <= 9 ? 6 : 7;
    for (int r = 0; r < morphs; ++r)
        out.F32(0.5f);
    out.U8(1).U8(3);
    if (version <= 10)
        out.U8(1).U16(55);
    for (int d = 0; d < 5; ++d)
    {
        // Element 0 of each array, then elements 2 to 24.
        for (int a = 0; a < 5; ++a)
            out.U8(a == 4 ? d : 0);
        for (int a = 0; a < 5; ++a)
            out.Fill(23, a == 4 ? static_cast<unsigned int>(d) : 0);
    }
    if (version >= 9)
        out.U32(trailingFlags);
    return out.data;
}

TEST_F(Record, ReadsOlderVersions)
{
    struct Case
    {
        int version;
        unsigned int expectedFlags;
        float region6;
    };
    // Version 8 carries no age word, version 9 no seventh morph value.
    const Case cases[] = {{10, 0x2004, 0.5f}, {9, 0x2004, 0.75f}, {8, 0x1008, 0.75f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        std::vector<unsigned char> bytes = OldRecord(c.version, 0x2004);
        MakTavDescription read(Character::kAdultMale);
        read.SetMorphTargetValue(6, 0.75f);
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        read.DoStream(&reader, 0, true);
        ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
        EXPECT_EQ(reader.GetPosition(), static_cast<int>(bytes.size()));
        EXPECT_EQ(read.GetVersion(), 12);
        EXPECT_EQ(read.GetAgeGenderFlags(), c.expectedFlags);
        EXPECT_EQ(Narrow(read.GetLastName()), "Timer");
        EXPECT_EQ(read.GetFamilySlotIndex(), 4);
        EXPECT_EQ(read.GetMorphTargetValue(5), 0.5f);
        EXPECT_EQ(read.GetMorphTargetValue(6), c.region6);
        EXPECT_EQ(read.GetSkinColor(), 1);
        EXPECT_EQ(read.GetSkinTone(), 3);
        EXPECT_EQ(read.GetSkinDegradationState(), 1);
        EXPECT_EQ(read.GetSkinHitPoints(), 55);
        for (int d = 0; d < kDressSets; ++d)
        {
            EXPECT_EQ(read.GetDressSet(d).texture[0], d);
            EXPECT_EQ(read.GetDressSet(d).texture[24], d);
        }
    }
}

TEST_F(Record, RefusesWhatItCannotRead)
{
    MakTavDescription source(Character::kAdultFemale);
    std::vector<unsigned char> bytes = Write(source);

    // A later version's layout is not ours.
    std::vector<unsigned char> later = bytes;
    later[2] = 13;
    MakTavDescription read(Character::kAdultFemale);
    read.SetFamilySlotIndex(3);
    ReconBuffer reader(later.data(), static_cast<int>(later.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 0, true);
    ASSERT_TRUE(reader.Failed());
    EXPECT_EQ(reader.GetReason().GetCode(), EReadCode::kBadVersion);
    EXPECT_NE(std::string(reader.GetReason().GetText()).find("version 13"), std::string::npos)
        << reader.GetReason().GetText();
    EXPECT_EQ(read.GetFamilySlotIndex(), 3);

    // A record cut short fails as well.
    ReconBuffer cut(bytes.data(), 100, ReconBuffer::kRead);
    read.DoStream(&cut, 0, true);
    EXPECT_TRUE(cut.Failed());
}

TEST_F(Record, HoldsReadValuesToTheirRange)
{
    MakTavDescription source(Character::kAdultFemale);
    std::vector<unsigned char> bytes = Write(source);
    // Names of 32 units without terminator.
    for (int i = 0; i < 64; ++i)
    {
        bytes[3 + 2 * i] = 'A';
        bytes[4 + 2 * i] = 0;
    }
    // Morphs start after the names, the flag word, the age word and the slot.
    const std::size_t morphs = 3 + 128 + 12;
    auto put = [&](int region, float value) { std::memcpy(&bytes[morphs + 4 * region], &value, 4); };
    put(0, -7.0f);
    put(4, std::numeric_limits<float>::quiet_NaN());
    put(5, 1e9f);
    put(6, std::numeric_limits<float>::infinity());

    MakTavDescription read(Character::kAdultFemale);
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 0, true);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(Narrow(read.GetFirstName()), std::string(31, 'A'));
    EXPECT_EQ(read.GetFirstName()[31], 0);
    EXPECT_EQ(Narrow(read.GetLastName()), std::string(31, 'A'));
    EXPECT_EQ(read.GetMorphTargetValue(0), 0.0f);
    EXPECT_EQ(read.GetMorphTargetValue(4), 1.0f);
    EXPECT_EQ(read.GetMorphTargetValue(5), 1.0f);
    EXPECT_EQ(read.GetMorphTargetValue(6), 1.0f);
}

// A record whose stage changes keeps only values the new stage's ranges hold:
// what it saves then reads back as it was, also into a record made fresh.
TEST_F(Record, AStageChangeHoldsTheLookToTheNewRanges)
{
    const struct
    {
        unsigned int to;
        float region4;
    } cases[] = {{0x2010u, 1.5f}, {0u, 0.0f}, {0x1001u, 1.5f}};
    for (const auto& c : cases)
    {
        MakTavDescription record(Character::kAdultFemale);
        record.SetMorphTargetValue(4, 1.5f);
        record.UpdateAgeRelatedData(c.to);
        EXPECT_EQ(record.GetMorphTargetValue(4), c.region4) << std::hex << c.to;
        std::vector<unsigned char> bytes = Write(record);
        MakTavDescription fresh(Character::kAdultMale);
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        fresh.DoStream(&reader, 0, true);
        ASSERT_FALSE(reader.Failed()) << reader.GetReason().GetText();
        EXPECT_EQ(Write(fresh), bytes) << std::hex << c.to;
    }
}

TEST_F(Record, AgeInDaysFitsTheStage)
{
    MakTavDescription record(Character::kAdultFemale);
    const short start = record.GetAgeFromDescription(false);
    for (int i = 0; i < 20; ++i)
    {
        const short days = record.GetAgeFromDescription(true);
        EXPECT_GE(days, start);
    }
    record.ClearTav(0x2020, false, true);
    EXPECT_GE(record.GetAgeFromDescription(true), record.GetAgeFromDescription(false));
}

} // namespace

// A validation that repairs the worn part repairs what the outfits keep too:
// a style with one colour takes colour 0, and an outfit change does not bring
// the colour it cannot show back. What the repair leaves alone stays as
// stored, an edit not yet saved included.
TEST_F(Record, AValidationsRepairReachesEveryOutfitAndNothingElse)
{
    MakTavDescription record(Character::kAdultFemale);
    TavBodyPart* hair = record.GetBodyPart(Character::kHair);
    ASSERT_EQ(hair->GetNumPossibleTextureVariations(), 1) << "the demo's first hair style has one colour";
    record.SetHairColor(2);
    TavBodyPart* eyes = record.GetBodyPart(Character::kEyes);
    const unsigned char storedEyes = record.GetDressSet(Tav::kCasual).texture[Character::kEyes];
    ASSERT_GT(eyes->GetNumPossibleTextureVariations(), 1);
    eyes->TextureIndex() = static_cast<unsigned char>(storedEyes == 0 ? 1 : 0);

    record.Verify();

    EXPECT_EQ(hair->GetTextureIndex(), 0);
    for (int d = 0; d < kDressSets; ++d)
        EXPECT_EQ(record.GetDressSet(d).texture[Character::kHair], 0) << "dress set " << d;
    EXPECT_EQ(record.GetDressSet(Tav::kCasual).texture[Character::kEyes], storedEyes);
    record.SetCurrentDressSet(Tav::kSleep);
    record.SetCurrentDressSet(Tav::kCasual);
    EXPECT_EQ(record.GetBodyPart(Character::kHair)->GetTextureIndex(), 0);
}
