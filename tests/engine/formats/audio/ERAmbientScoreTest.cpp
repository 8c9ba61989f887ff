/*
 * Checks the loading of ambient scores and B-spline volumes, and the rules that decide when an
 * ambient sound is heard. Records are built by the disc writers, sometimes damaged on purpose, and
 * passed to the loaders; the tests then look at the fields, at the position reached and at the
 * reason given for a refusal. A refused score must come out empty and a refused volume without
 * lattices. The hearing and time tests need no file and set the sound's fields directly.
 */
#include "engine/formats/audio/ERAmbientScore.h"
#include "engine/formats/graphics/BSplineVolume.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/io/EReadReason.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/media/AmbientScoreWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// The ten bytes follow the file's order, in which the flags come before the kind although the
// parameters have them the other way round. The default times 0 and 24 span the whole day.
tavsdisc::AmbientSoundSource Sound(std::uint8_t kind, std::uint8_t flags, std::vector<std::uint32_t> ids,
                                   std::uint8_t start = 0, std::uint8_t end = 24)
{
    tavsdisc::AmbientSoundSource s;
    s.first = {0.0f, 10.0f, 1.0f};
    s.second = {10.0f, 0.0f, 1.0f};
    s.bytes = {7, flags, kind, 3, 2, start, end, 64, 8, 5};
    s.sampleIds = std::move(ids);
    return s;
}

// Loads through the manager and returns an owner that ends the score with SafeDelete. The position
// check also runs for damaged data: a refused score must still leave the file at its own end.
std::unique_ptr<ERAmbientScore, void (*)(ERAmbientScore*)> LoadScore(const tavsdisc::Bytes& data)
{
    MemoryFile file(data);
    auto* resource = static_cast<ERAmbientScore*>(
        g_ambientscoreman.AllocateAndLoadResource(&file, static_cast<unsigned int>(data.size()), 9));
    EXPECT_EQ(file.Tell(), data.size()) << "the next resource starts after this one";
    return {resource, [](ERAmbientScore* s) { s->SafeDelete(); }};
}

TEST(AmbientScore, LoadsEveryFieldInFileOrder)
{
    tavsdisc::AmbientScoreSource source;
    source.values = {1, 2, 3};
    source.name = "beach";
    source.fourth = 4;
    source.targetCount = 2;
    source.maxSounds = 3;
    source.thirdByte = 9;
    source.sounds = {Sound(2, 0x04, {0x10, 0x20}), Sound(0, 0, {})};
    auto score = LoadScore(tavsdisc::AmbientScoreData(source));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetValue(2), 3u);
    EXPECT_EQ(std::string(score->GetName(), score->GetNameLength()), "beach");
    EXPECT_EQ(score->GetFourthValue(), 4u);
    EXPECT_EQ(score->GetTargetCount(), 2);
    EXPECT_EQ(score->GetMaxSounds(), 3);
    EXPECT_EQ(score->GetThirdByte(), 9);
    ASSERT_EQ(score->GetSoundCount(), 2);
    const ERAmbientSound& first = score->GetSound(0);
    EXPECT_EQ(first.mSecond[0], 10.0f);
    EXPECT_EQ(first.mStored, 7);
    EXPECT_EQ(first.mFlags, 0x04);
    EXPECT_EQ(first.mKind, 2);
    EXPECT_EQ(first.mWeight, 3);
    EXPECT_EQ(first.mDistance, 5);
    ASSERT_EQ(first.mSampleIds.GetSize(), 2);
    EXPECT_EQ(first.mSampleIds[1], 0x20u);
    ERAmbientSound copy(first);
    EXPECT_EQ(copy.mSampleIds.GetSize(), 2);
    EXPECT_EQ(copy.mSampleIds[0], 0x10u);
    EXPECT_EQ(score->GetSound(1).mSampleIds.GetSize(), 0);
}

TEST(AmbientScore, WrittenBytes)
{
    // Literal bytes pin the writer down by itself; a mistake shared by writer and loader would go
    // unseen in the loading test.
    tavsdisc::AmbientScoreSource source;
    source.values = {1, 2, 3};
    source.name = "ab";
    source.fourth = 4;
    source.targetCount = 5;
    source.maxSounds = 6;
    source.thirdByte = 7;
    tavsdisc::AmbientSoundSource sound;
    sound.first = {1.0f, 0.0f, 0.0f};
    sound.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    sound.sampleIds = {9};
    source.sounds = {sound};
    const tavsdisc::Bytes expected = {
        0, 0, 0, 1, 0,    0,    0, 2, 0, 0,  0, 3, 0, 0, 0, 2, 'a', 'b', 0, 0, 0, 4, 5, 6, 7, 0, 0, 0, 1, // the score
        0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // the corners
        1, 2, 3, 4, 5,    6,    7, 8, 9, 10, 0, 0, 0, 9};
    EXPECT_EQ(tavsdisc::AmbientScoreData(source), expected);
}

TEST(AmbientScore, CountsBeyondTheDataLeaveTheScoreEmpty)
{
    tavsdisc::AmbientScoreSource source;
    source.name = "x";
    source.sounds = {Sound(1, 0, {1, 2, 3})};
    tavsdisc::Bytes good = tavsdisc::AmbientScoreData(source);
    struct Case
    {
        const char* what;
        std::size_t at; // big-endian word to overwrite
        std::uint32_t value;
        const char* reason;
    };
    // The good record is 78 bytes. The name starts at 16, so 78 - 16 = 62 are present. The sound
    // count is at 24, with 50 bytes after it, and a sound takes at least 4 + 24 + 10 = 38, so
    // there is room for 1. After that sound's fixed part 12 bytes remain, room for 3 ids. The huge
    // name length added to 16 would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"name length", 12, 0xFFFFFFF0u,
         "ambient score: a name of 4294967280 bytes announced, 62 present at offset 0xC"},
        {"sound count", 12 + 4 + 1 + 4 + 3, 0x7FFFFFFFu,
         "ambient score: 2147483647 sounds announced, room for 1 at offset 0x18"},
        {"sample count", 12 + 4 + 1 + 4 + 3 + 4, 1000,
         "ambient score: 1000 samples announced, room for 3 at offset 0x1C"},
    };
    for (const Case& c : cases)
    {
        tavsdisc::Bytes bad = good;
        for (int i = 0; i < 4; ++i)
            bad[c.at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.value >> (24 - 8 * i));
        auto score = LoadScore(bad);
        ASSERT_NE(score, nullptr) << c.what;
        // The name goes too, even where it was read correctly before the bad count, so no
        // half-loaded score is left.
        EXPECT_EQ(score->GetSoundCount(), 0) << c.what;
        EXPECT_EQ(score->GetNameLength(), 0u) << c.what;
        EMemoryFile file(bad.data(), static_cast<unsigned int>(bad.size()));
        ERAmbientScore direct;
        EXPECT_FALSE(direct.Load(&file, static_cast<unsigned int>(bad.size()))) << c.what;
        EXPECT_EQ(file.GetReason().GetCode(), EReadCode::kBadCount) << c.what;
        EXPECT_STREQ(file.GetReason().GetText(), c.reason) << c.what;
    }
    // Two bytes less leave 10 for the ids, room for two whole ones, so the announced 3 are
    // refused.
    tavsdisc::Bytes cut(good.begin(), good.end() - 2);
    EXPECT_EQ(LoadScore(cut)->GetSoundCount(), 0) << "a cut-short last id";
    EMemoryFile file(cut.data(), static_cast<unsigned int>(cut.size()));
    ERAmbientScore direct;
    EXPECT_FALSE(direct.Load(&file, static_cast<unsigned int>(cut.size())));
    EXPECT_STREQ(file.GetReason().GetText(), "ambient score: 3 samples announced, room for 2 at offset 0x1C");
}

TEST(AmbientSound, TimeRangesWrapPastMidnight)
{
    // With the start after the end, the range runs over midnight: 22 to 6 holds 23 and 3 but not
    // 12. The start hour belongs to the range and the end hour doesn't.
    ERAmbientSound night;
    night.mStart = 22;
    night.mEnd = 6;
    EXPECT_TRUE(night.CoversTime(23));
    EXPECT_TRUE(night.CoversTime(3));
    EXPECT_FALSE(night.CoversTime(12));
    ERAmbientSound day;
    day.mStart = 6;
    day.mEnd = 22;
    EXPECT_TRUE(day.CoversTime(12));
    EXPECT_FALSE(day.CoversTime(22));
    EXPECT_TRUE(day.CoversTime(6));
}

struct HearingCase
{
    const char* name;
    std::uint8_t kind;
    std::uint8_t flags;
    float x, y;
    int wind, rain;
    bool heard;
};

class AmbientHearing : public testing::TestWithParam<HearingCase>
{
};

TEST_P(AmbientHearing, KindAndFlagsDecide)
{
    const HearingCase& c = GetParam();
    ERAmbientSound sound;
    // A box from x 0 to 10 and y 0 to 10 (the first corner holds the top),
    // radius 2; the sphere is around (0, 10, 1).
    sound.mFirst[0] = 0;
    sound.mFirst[1] = 10;
    sound.mFirst[2] = 1;
    sound.mSecond[0] = 10;
    sound.mSecond[1] = 0;
    sound.mRadius = 2;
    sound.mKind = c.kind;
    sound.mFlags = c.flags;
    // A sound without samples is not heard whatever its kind, so the table needs one id in place.
    sound.mSampleIds.SetSize(1);
    EXPECT_EQ(sound.IsHeardAt(c.x, c.y, 1.0f, c.wind, c.rain), c.heard);
}

// The sphere's centre is 1.41 away from (1, 9), within the radius of 2, but 7.07 from (5, 5). The
// radius moves the box's side from 10 to 12, which splits 11.5 from 12.5. With flag 0x04 only a
// band of 2 along the sides counts: (5, 5) is 5 from each side, (1, 5) is 1 away. Flag 0x10
// silences at rain 1, and flag 0x20 at wind 3 but not at 2.
INSTANTIATE_TEST_SUITE_P(Kinds, AmbientHearing,
                         testing::Values(HearingCase{"SphereInside", 0, 0, 1, 9, 0, 0, true},
                                         HearingCase{"SphereOutside", 0, 0, 5, 5, 0, 0, false},
                                         HearingCase{"EverywhereFar", 3, 0, 500, -500, 0, 0, true},
                                         HearingCase{"BoxGrownByRadius", 2, 0, 11.5f, 5, 0, 0, true},
                                         HearingCase{"BoxBeyondRadius", 4, 0, 12.5f, 5, 0, 0, false},
                                         HearingCase{"EdgesNotInTheMiddle", 2, 0x04, 5, 5, 0, 0, false},
                                         HearingCase{"EdgesNearTheSide", 2, 0x04, 1, 5, 0, 0, true},
                                         HearingCase{"WindBoxAtItsLevel", 7, 0, 5, 5, 2, 0, true},
                                         HearingCase{"WindBoxAtAnotherLevel", 7, 0, 5, 5, 3, 0, false},
                                         HearingCase{"RainBoxAtItsLevel", 13, 0, 5, 5, 0, 4, true},
                                         HearingCase{"SilentInRain", 1, 0x10, 5, 5, 0, 1, false},
                                         HearingCase{"SilentInStrongWind", 1, 0x20, 5, 5, 3, 0, false},
                                         HearingCase{"BreezeIsNotStrongWind", 1, 0x20, 5, 5, 2, 0, true},
                                         HearingCase{"UnknownKindNeverHeard", 14, 0, 5, 5, 0, 0, false}),
                         [](const testing::TestParamInfo<HearingCase>& row) { return row.param.name; });

TEST(AmbientSound, ASoundWithoutSamplesIsNeverHeard)
{
    ERAmbientSound sound;
    sound.mKind = 1;
    EXPECT_FALSE(sound.IsHeardAt(0, 0, 0, 0, 0));
}

// --- B-spline volumes ---------------------------------------------------------

tavsdisc::BSplineVolumeSource Lattice(int n, int frames, float base)
{
    // Points are stored frame by frame, with k running fastest. Between frames x alone moves, by
    // 0.25, so the expected deltas are easy to work out.
    tavsdisc::BSplineVolumeSource v;
    v.name = "breast";
    v.value = -3;
    v.nx = v.ny = v.nz = n;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    v.points.push_back({base + static_cast<float>(i) + 0.25f * static_cast<float>(f),
                                        static_cast<float>(j) * 0.5f, static_cast<float>(k) - 1.0f});
    return v;
}

TEST(BSplineVolume, FixedPointTruncatesTowardZeroAndHoldsTheRange)
{
    // A value is scaled by 4096 and held within 16 bits: 1.5 gives 6144, while 100 would give
    // 409600 and stops at 32767. -1.00001 becomes -4096.04 and is cut to -4096. NaN ends at the
    // lower limit.
    EXPECT_EQ(ToFixedPoint(1.5f), 6144);
    EXPECT_EQ(ToFixedPoint(-0.0001f), 0);
    EXPECT_EQ(ToFixedPoint(-1.00001f), -4096);
    EXPECT_EQ(ToFixedPoint(100.0f), 32767);
    EXPECT_EQ(ToFixedPoint(-100.0f), -32768);
    EXPECT_EQ(ToFixedPoint(std::numeric_limits<float>::quiet_NaN()), -32768);
}

TEST(BSplineVolume, LaterFramesBecomeDeltasFromTheFirstAndTheInteriorSetsTheBox)
{
    tavsdisc::Bytes record = tavsdisc::BSplineVolumeRecord(Lattice(4, 3, 1.5f));
    MemoryFile file(record);
    BSplineVolume volume;
    ASSERT_TRUE(volume.Read(&file));
    EXPECT_EQ(file.Tell(), record.size());
    EXPECT_STREQ(volume.GetName(), "breast");
    EXPECT_EQ(volume.GetValue(), -3);
    EXPECT_EQ(volume.GetFrameCount(), 3);
    EXPECT_TRUE(volume.AreDeltasMade());
    const short* absolute = volume.GetPoint(0, 2, 1, 3);
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(absolute[0], 3.5f * 4096);
    EXPECT_EQ(absolute[1], 0.5f * 4096);
    EXPECT_EQ(absolute[2], 2 * 4096);
    // Frame 2 holds its distance from frame 0, not from frame 1: 2 x 0.25 = 0.5 in x and nothing
    // in y or z.
    const short* delta = volume.GetPoint(2, 2, 1, 3);
    EXPECT_EQ(delta[0], 0.5f * 4096);
    EXPECT_EQ(delta[1], 0);
    EXPECT_EQ(delta[2], 0);
    // Interior points are 1 and 2 along each axis.
    EXPECT_FLOAT_EQ(volume.GetBoxMin().x, 2.5f);
    // At index 2, x is 1.5 + 2 = 3.5. In y the interior runs from 0.5 to 1.0, an extent of 0.5,
    // hence the inverse of 2.
    EXPECT_FLOAT_EQ(volume.GetBoxMax().x, 3.5f);
    EXPECT_FLOAT_EQ(volume.GetBoxMax().y, 1.0f);
    EXPECT_FLOAT_EQ(volume.GetInverseExtents().y, 2.0f);
    ASSERT_NE(volume.GetWeights(), nullptr);
    EXPECT_EQ(volume.GetWeights()[1], 0.0f);
    EXPECT_EQ(volume.GetWorkingPoint(3, 3, 3)[2], 0);

    // Subtracting the first frame once more would turn the delta of 0.5 into 0.5 - 3.5 = -3.
    volume.GenerateControlPointDeltas();
    EXPECT_EQ(volume.GetPoint(2, 2, 1, 3)[0], 0.5f * 4096) << "a second call changes nothing";
    EXPECT_EQ(volume.GetTCB()[2], -1.0f);
}

TEST(BSplineVolume, TheThreeReadersAgree)
{
    // Compares the memory and stream readers on a point of the second frame; the file reader is
    // used in the test before.
    tavsdisc::Bytes record = tavsdisc::BSplineVolumeRecord(Lattice(3, 2, -0.75f));
    BSplineVolume fromMemory;
    EXPECT_EQ(fromMemory.Read(record.data(), record.size()), record.size());
    EMemoryReadStream stream(record.data(), static_cast<int>(record.size()));
    BSplineVolume fromStream;
    ASSERT_TRUE(fromStream.Read(stream));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(fromMemory.GetPoint(1, 1, 2, 0)[c], fromStream.GetPoint(1, 1, 2, 0)[c]);
}

TEST(BSplineVolume, FewerThanThreePointsLeaveTheBoxAtZero)
{
    // Two points along z leave no interior, so the box stays at zero on every axis although the
    // points lie at (5, 6, 7). The inverse extents are zero as well, with no division by an empty
    // extent. The lattices are still kept: 2 frames of 3 x 3 x 2 = 18 points.
    tavsdisc::BSplineVolumeSource source = Lattice(3, 2, 5.0f);
    source.points.clear();
    source.nz = 2;
    for (int f = 0; f < 2; ++f)
        for (int p = 0; p < 18; ++p)
            source.points.push_back({5.0f, 6.0f, 7.0f});
    tavsdisc::Bytes record = tavsdisc::BSplineVolumeRecord(source);
    BSplineVolume volume;
    ASSERT_EQ(volume.Read(record.data(), record.size()), record.size());
    EXPECT_TRUE(volume.HasLattices());
    EXPECT_EQ(volume.GetBoxMin().x, 0.0f);
    EXPECT_EQ(volume.GetBoxMax().z, 0.0f);
    EXPECT_EQ(volume.GetInverseExtents().x, 0.0f);
}

TEST(BSplineVolume, RecordsThatEndEarlyOrLieAreHandled)
{
    // An absent volume is a valid record of 4 bytes, so Read returns 4 and not the 0 of a failure.
    tavsdisc::BSplineVolumeSource absent;
    absent.absent = true;
    tavsdisc::Bytes a = tavsdisc::BSplineVolumeRecord(absent);
    BSplineVolume volume;
    EXPECT_EQ(volume.Read(a.data(), a.size()), 4u);
    EXPECT_FALSE(volume.HasLattices());

    tavsdisc::BSplineVolumeSource single = Lattice(2, 1, 0.0f);
    single.points.clear();
    tavsdisc::Bytes s = tavsdisc::BSplineVolumeRecord(single);
    EXPECT_EQ(volume.Read(s.data(), s.size()), s.size()) << "one frame: no lattices";
    EXPECT_FALSE(volume.HasLattices());

    // The points of two frames are there, 2 x 27 = 54, while the count announces 4000 frames. The
    // count is checked against the bytes left.
    tavsdisc::BSplineVolumeSource lying = Lattice(3, 2, 0.0f);
    lying.frameCount = 4000;
    tavsdisc::Bytes l = tavsdisc::BSplineVolumeRecord(lying);
    EReadReason reason;
    EXPECT_EQ(volume.Read(l.data(), l.size(), reason), 0u);
    EXPECT_FALSE(volume.HasLattices());
    EXPECT_EQ(reason.GetCode(), EReadCode::kBadCount);
    EXPECT_STREQ(reason.GetText(),
                 "B-spline volume: 4000 frames of 27 points announced, room for 54 points at offset 0x98");

    // 0x10000 cubed is 2 to the 48th, which would wrap to 0 in 32 bits and look as if it fitted.
    // The record must be refused for its count all the same.
    tavsdisc::BSplineVolumeSource huge = Lattice(3, 2, 0.0f);
    huge.nx = huge.ny = huge.nz = 0x10000;
    huge.frameCount = 2;
    tavsdisc::Bytes h = tavsdisc::BSplineVolumeRecord(huge);
    MemoryFile file(h);
    EXPECT_FALSE(volume.Read(&file));
    EXPECT_TRUE(file.HasReadError());
    EXPECT_EQ(file.GetReason().GetCode(), EReadCode::kBadCount);
    EXPECT_FALSE(volume.HasLattices());

    // A negative size is reported as a bad value, apart from a count that is merely too large.
    tavsdisc::BSplineVolumeSource negative = Lattice(3, 2, 0.0f);
    negative.ny = -3;
    negative.frameCount = 2;
    tavsdisc::Bytes n = tavsdisc::BSplineVolumeRecord(negative);
    reason.Clear();
    EXPECT_EQ(volume.Read(n.data(), n.size(), reason), 0u);
    EXPECT_EQ(reason.GetCode(), EReadCode::kBadValue);

    // 100 bytes end before offset 0x98, where the counts were refused above, so the reason is now
    // truncation.
    tavsdisc::Bytes cut(l.begin(), l.begin() + 100);
    reason.Clear();
    EXPECT_EQ(volume.Read(cut.data(), cut.size(), reason), 0u);
    EXPECT_EQ(reason.GetCode(), EReadCode::kTruncated);
}

TEST(BSplineVolume, ComputeTCBMults)
{
    // The results fit (1 - a)(1 - b) / 2 and (1 - a)(1 + b) / 2 for the first two arguments a and
    // b: 0 and 1 give 0 and 1, while 0.5 and 0 give 0.25 twice.
    float first = 0, second = 0;
    ComputeTCBMults(0.0f, 1.0f, first, second);
    EXPECT_EQ(first, 0.0f);
    EXPECT_EQ(second, 1.0f);
    ComputeTCBMults(0.5f, 0.0f, first, second);
    EXPECT_EQ(first, 0.25f);
    EXPECT_EQ(second, 0.25f);
}

} // namespace
