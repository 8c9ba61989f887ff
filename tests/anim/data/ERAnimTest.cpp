/*
 * Writes animation images to bytes, loads them through ERAnim and checks either the loaded fields
 * or the reason for refusal. Accepted files are built from an AnimImage, or from a fixed byte
 * table that holds writer and reader to the same layout. Refused files are made by small functions
 * that damage an image or its payload, and the animation must then be back at its defaults. The
 * last test runs good, bad and good data through one object to show that nothing carries over
 * between loads.
 */
#include "tests/anim/data/AnimFixtures.h"

#include "anim/data/EAnimDecomp.h"
#include "foundation/io/EReadReason.h"
#include "tools/disc/DiscWriter.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

using namespace animtest;

// Leaves out nodes, constants and bits, so a test using it depends only on the frame count, the
// fps and the image's defaults.
AnimImage Plain(std::uint32_t frames, float fps)
{
    AnimImage image;
    image.frameCount = frames;
    image.def.fps = fps;
    return image;
}

struct DurationCase
{
    const char* name;
    std::uint32_t frames;
    float fps;
    // In milliseconds: 30 frames at 60 fps last 500.
    int duration;
};

class Duration : public ::testing::TestWithParam<DurationCase>
{
};

// 31 frames at 30 fps last 1033.33 ms and are stored as 1033. A count of zero frames is accepted
// and lasts 0, whereas an fps of zero is refused further down.
TEST_P(Duration, IsTheFramesOverTheFpsTruncated)
{
    Loaded anim;
    Load(tavsdisc::WriteAnim(Plain(GetParam().frames, GetParam().fps)), anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
    EXPECT_EQ(anim->m_duration, GetParam().duration);
}

INSTANTIATE_TEST_SUITE_P(Cases, Duration,
                         ::testing::Values(DurationCase{"thirtyAtSixty", 30, 60.0f, 500},
                                           DurationCase{"truncated", 31, 30.0f, 1033},
                                           DurationCase{"none", 0, 24.0f, 0}),
                         [](const ::testing::TestParamInfo<DurationCase>& row) { return std::string(row.param.name); });

// The smallest animation: one node whose rotation is constant 1, a note
// track id, the definition's defaults.
const unsigned char kTinyPayload[] = {
    0x00, 0x00, 0x00, 0x02,                                                             // frames
    0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,             // vector A
    0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,             // vector B
    0x00, 0x00, 0x00, 0x01,                                                             // nodes
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // references
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x00, 0x00,                                                             //
    0x00, 0x00, 0x00, 0x00,                                                             // morph channels
    0x3F, 0x00, 0x00, 0x00,                                                             // radius 0.5
    0x00, 0x00, 0x00, 0x05,                                                             // constants
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,                                                 //
    0x00, 0x00, 0x00, 0x00,                                                             // bits
    0x42, 0x70, 0x00, 0x00,                                                             // fps 60
    0x3F, 0x80, 0x00, 0x00,                                                             // intensity 1
    0x00, 0x00, 0x00, 0xFB,                                                             // flags
    0x01,                                                                               // blend mode
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00,             // extra floats
    0x3D, 0xA3, 0xD7, 0x0A,                                                             // blend rate 0.08
    0x03,                                                                               // extra byte
    0x00,                                                                               // end mode
    0x11, 0x22, 0x33, 0x44,                                                             // note track
    0x00, 0x00, 0x00, 0x00,                                                             // events
};

TEST(ERAnimFile, TheWriterLaysOutTheBytesTheReaderTakes)
{
    AnimImage image;
    image.frameCount = 2;
    // Rotation reference 1 takes constants 1 to 4, which are 0, 0, 0, 1: the identity. The
    // constant at index 0 is not part of it.
    image.nodes = {{1, 0, 0, 0, 0, 0, 0, 0}};
    image.radius = 0.5f;
    image.constants = {0, 0, 0, 0, 1};
    image.noteTrackId = 0x11223344;
    const Bytes payload = tavsdisc::WriteAnimPayload(image);
    EXPECT_EQ(payload, Bytes(std::begin(kTinyPayload), std::end(kTinyPayload)));

    Loaded anim;
    // Loads the fixed table and not the writer's output, so the reader is checked even when the
    // comparison above fails. 27 is the version the reader takes; 26 and 28 are refused below.
    Load(tavsdisc::MakeDataHeader(27, EFormats::kAnimations.magic,
                                  Bytes(std::begin(kTinyPayload), std::end(kTinyPayload))),
         anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
    EXPECT_EQ(anim->GetFrameCount(), 2);
    ASSERT_EQ(anim->GetNodeCount(), 1);
    EXPECT_EQ(anim->m_nodes[0].rotation, 1);
    EXPECT_EQ(anim->m_radius, 0.5f);
    EXPECT_EQ(anim->m_noteTrackId, 0x11223344u);
    EXPECT_EQ(anim->m_def.fps, 60.0f);
    EXPECT_EQ(anim->m_def.blendRate, 0.08f);
    EXPECT_EQ(anim->m_def.extraByte, 3);
    // The payload has no field for this, so the value has to come from the defaults.
    EXPECT_EQ(anim->m_def.blendEpsilon, 0.01f);
    // The size counts the payload alone, without the header put in front of it.
    EXPECT_EQ(anim->GetResSize(), sizeof(kTinyPayload));
}

TEST(ERAnimFile, ANewAnimationHoldsTheDefaults)
{
    auto* anim = new ERAnim;
    EXPECT_EQ(anim->GetFrameCount(), 0);
    EXPECT_EQ(anim->m_vectorA.x, 1.0f);
    EXPECT_EQ(anim->m_def.flags, 0xFBu);
    EXPECT_EQ(anim->m_def.endMode, 0);
    EXPECT_EQ(anim->m_def.blendMode, 1);
    EXPECT_EQ(anim->m_def.extraFloatC, 0.5f);
    EXPECT_EQ(anim->m_def.reserved, 14u);
    // Read before the deletion and compared as a difference, so other live animations do not
    // affect the check.
    const int live = ERAnim::m_allocatedAnims;
    anim->SafeDelete();
    EXPECT_EQ(ERAnim::m_allocatedAnims, live - 1);
}

TEST(ERAnimFile, ABitCountOf33ReadsTwoWordsAndClearsThePastBits)
{
    // 24 fps differs from the default of 60, so reading the wrong number of words would show up in
    // the fps.
    AnimImage image = Plain(1, 24.0f);
    image.bitCount = 33;
    // 33 bits round up to two words. Only bit 32, the lowest of the second word, belongs to the
    // data; the other 31 are set here so that the test can see them cleared.
    image.words = {0x80000001u, 0xFFFFFFFFu};
    Loaded anim;
    Load(tavsdisc::WriteAnim(image), anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
    EXPECT_EQ(anim->m_bits.GetElementCount(), 2);
    EXPECT_EQ(anim->m_def.fps, 24.0f); // the fields after the words are where they belong
    EXPECT_TRUE(anim->m_bits.Get(31));
    EXPECT_TRUE(anim->m_bits.Get(32));
    EXPECT_EQ(anim->m_bits.Get(32, 32), 1u);
}

TEST(ERAnimFile, RotationReferenceFiveTakesConstantsFiveToEight)
{
    AnimImage image = Plain(1, 30.0f);
    // The nines would show up in the result if the index were too low. Constants 5 to 8 are the
    // last four, so this is also the highest rotation reference that fits.
    image.constants = {9, 9, 9, 9, 9, 0.5f, -0.5f, 0.25f, 0.125f};
    image.nodes = {{5, 0, 0, 0, 0, 0, 0, 0}};
    Loaded anim;
    Load(tavsdisc::WriteAnim(image), anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
    const int at = anim->m_nodes[0].rotation;
    EXPECT_EQ(at, 5);
    const EQuat q(anim->m_constants[at], anim->m_constants[at + 1], anim->m_constants[at + 2],
                  anim->m_constants[at + 3]);
    EXPECT_EQ(q, EQuat(0.5f, -0.5f, 0.25f, 0.125f));
}

TEST(ERAnimFile, ReferenceMinus100WithItsBitSetIsASingleAxisRotationFromBit101)
{
    AnimChannel channel = Keyed({Key(0, 0.5f), Key(10, 1.5f)}, 32);
    channel.singleAxis = true;
    channel.axis = {0, 1, 0};
    AnimImage image = OneChannel(animformat::kRotation, channel);
    // The shift of 99 below relies on the channel starting at bit 1: 1 + 99 = 100.
    ASSERT_EQ(image.nodes[0][0], -1);
    ShiftBits(image, 99);
    // ShiftBits is followed by setting the reference by hand, so that the node points at the moved
    // channel. Bit 100 is then the kind bit and the decoder starts at 101.
    image.nodes[0][0] = -100;
    Loaded anim;
    Load(tavsdisc::WriteAnim(image), anim);
    ASSERT_TRUE(anim.ok) << anim.reason.GetText();
    EXPECT_TRUE(anim->m_bits.Get(100));
    ERotDecomp1Dof decoder;
    decoder.Init(&anim->m_bits, 101);
    EXPECT_EQ(decoder.GetKeyCount(), 2);
    EXPECT_EQ(decoder.GetAngle(1), 1.5f);
    EXPECT_EQ(decoder.GetAxis().y, 1.0f);
}

struct RefusedCase
{
    const char* name;
    // A function, so the bytes are built when the test runs and not during static initialisation.
    std::function<Bytes()> make;
    EReadCode code;
    // Part of the reason text that must appear; the full message may say more.
    const char* says;
};

// A sound image that loads as it stands, so in the cases built on it the refusal comes from the
// one change they make.
AnimImage WithVectorChannel()
{
    return OneChannel(animformat::kTranslation, Keyed({Key(0, 0, 0, 0), Key(5, 1, 2, 3), Key(9, 2, 2, 2)}));
}

const RefusedCase kRefused[] = {
    {"version26", [] { return tavsdisc::WriteAnim(Plain(30, 60.0f), 26); }, EReadCode::kBadVersion, "version 26"},
    {"version28", [] { return tavsdisc::WriteAnim(Plain(30, 60.0f), 28); }, EReadCode::kBadVersion, "version 28"},
    {"nodeCountPastTheEnd",
     [] {
         AnimImage image = WithVectorChannel();
         // Announces 1000 nodes while the image still holds one record.
         image.nodeCountOverride = 1000;
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadCount, "1000 node records announced"},
    {"constantPastTheConstants",
     [] {
         AnimImage image = Plain(30, 60.0f);
         image.constants = {0, 0, 0, 0, 1};
         // A rotation takes four constants, so reference 2 needs indices 2 to 5 while 0 to 4
         // exist.
         image.nodes = {{2, 0, 0, 0, 0, 0, 0, 0}};
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadOffset, "rotation 0 takes constants 2 to 5, 5 present"},
    {"scalarConstantPastTheConstants",
     [] {
         AnimImage image = Plain(30, 60.0f);
         image.constants = {0, 1};
         // The valid indices are 0 and 1, so 2 is the first one outside. The zeros are not treated
         // as references to constant 0: a rotation there would need four constants, yet the
         // refusal names scalarC.
         image.nodes = {{0, 0, 0, 0, 0, 0, 0, 2}};
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadOffset, "scalarC 0 takes constants 2 to 2"},
    {"keyRecordsPastTheBitCount",
     [] {
         AnimImage image = WithVectorChannel();
         // Drops one bit from the end of the last key record. The words are resized to match, so
         // the rest of the file still lines up and only the channel's length is wrong.
         image.bitCount -= 1;
         image.words.resize((image.bitCount + 31) / 32);
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadOffset, "translation 0 at bit 1 runs to bit"},
    {"channelHeaderPastTheBitCount",
     [] {
         AnimImage image = WithVectorChannel();
         // Places the channel three bits before the end, too few for its header.
         image.nodes[0][animformat::kTranslation] = -static_cast<std::int32_t>(image.bitCount - 3);
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadOffset, "runs to bit"},
    {"packedReferencePastTheBits",
     [] {
         AnimImage image = WithVectorChannel();
         // Morph channels use the same negative references as nodes and are checked against the
         // bits in the same way.
         image.morphs = {-100000};
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadOffset, "morph channel 0 at bit 100000"},
    {"mostNegativeReference",
     [] {
         AnimImage image = WithVectorChannel();
         // Negating this value does not fit in 32 bits, so the bit position in the message,
         // 2147483648, needs a wider type.
         image.nodes[0][animformat::kScale] = std::numeric_limits<std::int32_t>::min();
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadOffset, "scale 0 at bit 2147483648"},
    {"fpsZero", [] { return tavsdisc::WriteAnim(Plain(30, 0.0f)); }, EReadCode::kBadValue, "fps 0.0,"},
    {"fpsNegative", [] { return tavsdisc::WriteAnim(Plain(30, -30.0f)); }, EReadCode::kBadValue, "fps -30"},
    {"fpsNotANumber", [] { return tavsdisc::WriteAnim(Plain(30, std::nanf(""))); }, EReadCode::kBadValue, "fps"},
    {"bitCountPastTheEnd",
     [] {
         AnimImage image = Plain(30, 60.0f);
         // Adding 31 to round this count up to words would pass the limit of a signed 32-bit
         // integer.
         image.bitCount = 0x7FFFFFFF;
         return tavsdisc::WriteAnim(image);
     },
     EReadCode::kBadCount, "2147483647 bits announced"},
    {"eventsCutShort",
     [] {
         AnimImage image = Plain(30, 60.0f);
         image.events.resize(2);
         Bytes payload = tavsdisc::WriteAnimPayload(image);
         // The two events at the end of the payload take 160 bytes, so cutting 10 leaves the 150
         // in the message.
         payload.resize(payload.size() - 10);
         return tavsdisc::MakeDataHeader(27, EFormats::kAnimations.magic, payload);
     },
     EReadCode::kBadCount, "2 events announced (80 bytes each), 150 bytes left"},
    {"definitionCutShort",
     [] {
         Bytes payload = tavsdisc::WriteAnimPayload(Plain(30, 60.0f));
         // The definition and note track take 35 bytes and the event count 4, so cutting 20 of
         // those 39 leaves 19.
         payload.resize(payload.size() - 20);
         return tavsdisc::MakeDataHeader(27, EFormats::kAnimations.magic, payload);
     },
     EReadCode::kTruncated, "playback definition needs 35 bytes"},
};

class RefusedAnim : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedAnim, IsEmptyWithItsReason)
{
    Loaded anim;
    Load(GetParam().make(), anim);
    EXPECT_FALSE(anim.ok);
    EXPECT_EQ(anim->GetFrameCount(), 0);
    EXPECT_EQ(anim->GetNodeCount(), 0);
    EXPECT_EQ(anim->m_morphChannels.GetSize(), 0);
    EXPECT_EQ(anim->m_constants.GetSize(), 0);
    EXPECT_EQ(anim->m_bits.GetSize(), 0);
    EXPECT_EQ(anim->m_noteTrackId, 0u);
    // The default fps and not the file's, which shows that a definition read before the refusal is
    // not kept.
    EXPECT_EQ(anim->m_def.fps, 60.0f);
    EXPECT_EQ(anim->m_duration, 0);
    EXPECT_EQ(anim.reason.GetCode(), GetParam().code) << anim.reason.GetText();
    EXPECT_NE(std::string(anim.reason.GetText()).find(GetParam().says), std::string::npos) << anim.reason.GetText();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedAnim, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

TEST(ERAnimFile, ALoadOverAnAnimationReplacesItWhole)
{
    AnimImage image = WithVectorChannel();
    Bytes good = tavsdisc::WriteAnim(image);
    auto* anim = new ERAnim;
    EMemoryFile first(good.data(), static_cast<unsigned int>(good.size()));
    ASSERT_TRUE(anim->Load(&first, 0));
    Bytes bad = tavsdisc::WriteAnim(Plain(3, 0.0f));
    EMemoryFile second(bad.data(), static_cast<unsigned int>(bad.size()));
    // The refused load must clear the nodes and bits of the first one, not leave the earlier
    // animation in place.
    EXPECT_FALSE(anim->Load(&second, 0));
    EXPECT_EQ(anim->GetNodeCount(), 0);
    EXPECT_EQ(anim->m_bits.GetSize(), 0);
    // A new file object starts at the beginning of the same good bytes. Refresh must then fill the
    // object again after the failed load.
    EMemoryFile third(good.data(), static_cast<unsigned int>(good.size()));
    anim->Refresh(&third);
    EXPECT_EQ(anim->GetNodeCount(), 1);
    anim->SafeDelete();
}

} // namespace
