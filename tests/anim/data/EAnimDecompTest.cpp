/*
 * Packs small keyed channels into a bit array and checks what the channel decoders read back from
 * it. Packed builds a one-channel image, extracts its bits and keeps the node's reference;
 * DecoderFor turns that reference into the matching decoder behind the Sampler interface, so one
 * test body can compare different kinds as four floats. Decoders carry a cursor from one sample to
 * the next, so the order of GetFrame calls matters, and shuffled sampling is compared with
 * decoders made afresh. An image edited by hand has to go through BitsOf again before a decoder
 * can see the change.
 */
#include "tests/anim/data/AnimFixtures.h"

#include "anim/data/EAnimDecomp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>

namespace
{

using namespace animtest;
using Value = std::array<float, 4>;

// One decoder of any kind, sampled as four floats.
class Sampler
{
public:
    virtual ~Sampler() = default;
    virtual Value At(float frame) = 0;
    // Whether the last sample was blended linearly after a long step.
    virtual bool Skipping() const { return false; }
};

template <typename Decoder>
class Decoding : public Sampler
{
public:
    Decoding(EBitArray& bits, int pos) { mDecoder.Init(&bits, pos); }
    Value At(float frame) override { return Convert(mDecoder.GetFrame(frame)); }
    bool Skipping() const override
    {
        // The constexpr test discards the call for the other decoders, so they need no IsSkipping
        // of their own to compile here.
        if constexpr (std::is_same_v<Decoder, ScalarDecomp>)
            return mDecoder.IsSkipping();
        return false;
    }
    Decoder& Get() { return mDecoder; }

private:
    // The return type of GetFrame picks the overload. Components a kind does not have are set to
    // zero, so callers can compare all four floats whatever the kind.
    static Value Convert(const EQuat& q) { return {q.x, q.y, q.z, q.w}; }
    static Value Convert(const EVec3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static Value Convert(float f) { return {f, 0, 0, 0}; }
    static Value Convert(bool b) { return {b ? 1.0f : 0.0f, 0, 0, 0}; }

    Decoder mDecoder;
};

// The decoder a node slot's packed reference asks for.
std::unique_ptr<Sampler> DecoderFor(int slot, EBitArray& bits, int reference)
{
    // A packed reference is the negated bit position: -1 means bit 1. Positive references index
    // the constants instead, so they must not be passed here.
    const int p = -reference;
    switch (animformat::KindOfSlot(slot))
    {
    case animformat::ChannelKind::kRotation:
        // A rotation starts with one kind bit, set for a single-axis channel. The decoder's own
        // data begins at the following bit, so reference -1 reads the kind at bit 1 and starts the
        // decoder at bit 2.
        if (bits.Get(p))
            return std::make_unique<Decoding<ERotDecomp1Dof>>(bits, p + 1);
        return std::make_unique<Decoding<ERotDecomp>>(bits, p + 1);
    case animformat::ChannelKind::kVector:
        // Vectors, visibility and scalars have no kind bit, so their decoders start at the
        // referenced bit itself.
        return std::make_unique<Decoding<EVec3Decomp>>(bits, p);
    case animformat::ChannelKind::kVisibility:
        return std::make_unique<Decoding<EVisInfoDecomp>>(bits, p);
    default:
        return std::make_unique<Decoding<ScalarDecomp>>(bits, p);
    }
}

// A channel packed alone, with its bits.
struct Packed
{
    AnimImage image;
    // A copy made from the image, not a view of it: after PutFloatBits changes the image, BitsOf
    // must fill this again.
    EBitArray bits;
    int slot = 0;
    int reference = 0;

    // image is declared before slot and so is initialised first; that is why OneChannel is given
    // the parameter and not the member. The reference is read from node 0, the node that holds the
    // channel.
    Packed(int channelSlot, const AnimChannel& channel) : image(OneChannel(channelSlot, channel)), slot(channelSlot)
    {
        BitsOf(image, bits);
        reference = image.nodes[0][static_cast<std::size_t>(slot)];
    }
    // Each call makes a separate decoder over the same bits, so moving one cursor cannot disturb
    // another.
    std::unique_ptr<Sampler> Fresh() { return DecoderFor(slot, bits, reference); }
};

// The keys lie 10 and 20 frames apart, so FrameOfKey has to add up the steps to reach 30. The
// total is 31 because frames 0 to 30 are both counted.
TEST(EVec3Decomp, KeysLieAtTheSumsOfTheirDeltasAndNothingPastTheLast)
{
    Packed packed(animformat::kTranslation, Keyed({Key(0, 1, 2, 3), Key(10, 4, 5, 6), Key(30, 7, 8, 9)}, 32));
    EVec3Decomp decoder;
    decoder.Init(&packed.bits, -packed.reference);
    EXPECT_EQ(decoder.GetTotal(), 31);
    EXPECT_EQ(decoder.FrameOfKey(1), 10);
    EXPECT_EQ(decoder.FrameOfKey(2), 30);
    EXPECT_EQ(decoder.GetHeader().deltaWidth, 5); // the widest delta is 19
    const EVec3 last = decoder.GetFrame(30.0f);
    EXPECT_EQ(last.x, 7.0f);
    EXPECT_EQ(last.y, 8.0f);
    EXPECT_EQ(last.z, 9.0f);
    // Outside the keyed range the result is the zero vector, not the nearest key held. Half a
    // frame past the last key is already outside.
    for (float outside : {30.5f, -0.25f, 1.0e9f})
    {
        const EVec3 none = decoder.GetFrame(outside);
        EXPECT_EQ(none.x, 0.0f) << outside;
        EXPECT_EQ(none.z, 0.0f) << outside;
    }
    // Frame 5 is halfway from key 0 to key 10, so x is 1 + 0.5 * (4 - 1) = 2.5.
    const EVec3 middle = decoder.GetFrame(5.0f);
    EXPECT_FLOAT_EQ(middle.x, 2.5f);
}

// Only x, y, z and the sign of w are stored. For the first key the squares add up to 0.64 + 0.64 +
// 0.25 = 1.53, which leaves nothing for w, so it is 0. For the second, 1 - 0.36 = 0.64 gives 0.8,
// and the sign bit makes it -0.8.
TEST(ERotDecomp, WIsRebuiltFromTheOthersAndZeroWhenTheyReachOne)
{
    Packed packed(animformat::kRotation, Keyed({Key(0, 0.8f, 0.8f, 0.5f, -0.1f), Key(4, 0.6f, 0.0f, 0.0f, -0.8f)}, 32));
    const int p = -packed.reference;
    // Kind bit, header, then the first record: delta (3 bits), tension (8),
    // spline flag, three raw floats, the sign of w.
    const int signOfFirst = p + 1 + animformat::kFullRotationKeysAt + 3 + 8 + 1 + 96;
    // Proves that the sign was stored as negative, so the zero expected below comes from the
    // clamped sum and not from a lost sign.
    ASSERT_TRUE(packed.bits.Get(signOfFirst));
    ERotDecomp decoder;
    decoder.Init(&packed.bits, p + 1);
    bool spline = false;
    EXPECT_EQ(decoder.GetQ(0, spline).w, 0.0f);
    EXPECT_FLOAT_EQ(decoder.GetQ(1, spline).w, -0.8f);
    ERotKeyframe key;
    decoder.GetKeyframe(1, key);
    EXPECT_EQ(key.frame, 4);
}

// z is compared with a tolerance of about one step at 14 bits. w is rebuilt, so an error in z
// reaches it scaled by z / w, about 0.41 here, which stays far below the 1e-3 allowed.
TEST(ERotDecomp, QuantisedComponentsComeBackWithinTheirStep)
{
    Packed packed(animformat::kRotation, Keyed({Key(0, 0, 0, 0, 1), Key(10, 0, 0, 0.38268343f, 0.9238795f)}, 14));
    ERotDecomp decoder;
    decoder.Init(&packed.bits, -packed.reference + 1);
    bool spline = false;
    const EQuat q = decoder.GetQ(1, spline);
    EXPECT_NEAR(q.z, 0.38268343f, 1.0f / 8191.0f);
    EXPECT_NEAR(q.w, 0.9238795f, 1.0e-3f);
}

// Every sample of a full rotation is a unit quaternion to float rounding:
// a length a few parts in a thousand short scales the bone it turns, and
// the identity must stay the identity.
struct UnitCase
{
    const char* name;
    std::vector<AnimKey> keys;
    // Width of a stored component, handed to Keyed; 32 keeps raw floats.
    int bits;
};

class UnitRotations : public testing::TestWithParam<UnitCase>
{
};

TEST_P(UnitRotations, EverySampleHasUnitLength)
{
    const UnitCase& c = GetParam();
    Packed packed(animformat::kRotation, Keyed(c.keys, c.bits));
    ERotDecomp decoder;
    decoder.Init(&packed.bits, -packed.reference + 1);
    const float last = static_cast<float>(c.keys.back().frame);
    // A quarter is exact in binary, so the sum does not drift and the loop samples the last key's
    // frame itself. The samples between keys check the blend as well as the stored keys.
    for (float frame = 0.0f; frame <= last; frame += 0.25f)
    {
        const EQuat q = decoder.GetFrame(frame);
        // The spacing of floats just above 1 is about 1.2e-7, so the tolerance leaves room for
        // little more than one rounding step.
        EXPECT_NEAR(std::sqrt(q.Dot(q)), 1.0f, 2.0e-7f) << frame;
    }
}

// HalfTurnAboutX ends on x = 1, where the rebuilt w is 0, and its two keys have a dot product of
// 0. The TelevisionShot keys are not quite unit themselves, as their squares add up to about
// 1.001, yet their samples have to be.
INSTANTIATE_TEST_SUITE_P(
    Keys, UnitRotations,
    testing::Values(UnitCase{"Identity", {Key(0, 0, 0, 0, 1), Key(10, 0, 0, 0, 1)}, 14},
                    UnitCase{"QuarterTurnAboutZ", {Key(0, 0, 0, 0, 1), Key(15, 0, 0, -0.70710678f, 0.70710678f)}, 14},
                    UnitCase{"HalfTurnAboutX", {Key(0, 0, 0, 0, 1), Key(20, 1, 0, 0, 0)}, 14},
                    UnitCase{"Spline",
                             {Key(0, 0, 0, 0, 1), Key(8, 0.3f, 0.1f, 0, 0.9486833f, true),
                              Key(16, -0.2f, 0.4f, 0.1f, 0.8888194f, true), Key(30, 0, 0, 0, 1)},
                             14},
                    UnitCase{"TelevisionShot",
                             {Key(0, 0.170403f, 0.411389f, 0.828231f, 0.341965f),
                              Key(89, 0.171007f, 0.412848f, 0.827505f, 0.341660f, true)},
                             14},
                    UnitCase{"RawFloats", {Key(0, 0, 0, 0.38268343f, 0.9238795f), Key(6, 0.5f, 0.5f, 0.5f, 0.5f)}, 32}),
    [](const testing::TestParamInfo<UnitCase>& row) { return std::string(row.param.name); });

// Checking the length alone would let a slightly turned unit quaternion pass, so this compares the
// whole value with the default EQuat. Frame 3.5 covers the blend between two equal keys, the
// second of them flagged as spline.
TEST(ERotDecomp, AnIdentityKeyStaysTheIdentity)
{
    Packed packed(animformat::kRotation, Keyed({Key(0, 0, 0, 0, 1), Key(10, 0, 0, 0, 1, true)}, 14));
    ERotDecomp decoder;
    decoder.Init(&packed.bits, -packed.reference + 1);
    for (float frame : {0.0f, 3.5f, 10.0f})
        EXPECT_EQ(decoder.GetFrame(frame), EQuat()) << frame;
}

TEST(ChannelValues, RawFloatsStillTakeTheScaleAndOffsetButNotAboutOneAxis)
{
    // Value width 0 on file; the scale and offset are then set by hand.
    Packed scalar(animformat::kScalarA, Keyed({Key(0, 3.0f), Key(10, 5.0f)}, 32));
    const int s = -scalar.reference;
    // The third width field follows the key count and two other widths. Reading 0 there confirms
    // that the channel holds raw floats before the scale is touched.
    ASSERT_EQ(scalar.bits.Get(s + animformat::kCountBits + 2 * animformat::kWidthBits, 5), 0u);
    // The scale sits directly after the header and the offset 32 bits later. Key 1 then decodes to
    // 5 * 2 + 1 = 11.
    PutFloatBits(scalar.image, s + animformat::kHeaderBits, 2.0f);
    PutFloatBits(scalar.image, s + animformat::kHeaderBits + 32, 1.0f);
    // The decoder reads the bit array and not the image, so without this it would still see the
    // old scale and offset.
    BitsOf(scalar.image, scalar.bits);
    ScalarDecomp scalarDecoder;
    scalarDecoder.Init(&scalar.bits, s);
    float value = 0.0f;
    scalarDecoder.GetVPoint(1, value);
    EXPECT_EQ(value, 11.0f);

    Packed vector(animformat::kScale, Keyed({Key(0, 3, 3, 3), Key(10, 5, 5, 5)}, 32));
    const int v = -vector.reference;
    PutFloatBits(vector.image, v + animformat::kHeaderBits + 64, 2.0f); // y scale
    PutFloatBits(vector.image, v + animformat::kHeaderBits + 96, 1.0f); // y offset
    BitsOf(vector.image, vector.bits);
    EVec3Decomp vectorDecoder;
    vectorDecoder.Init(&vector.bits, v);
    EVec3 point;
    bool flag = false;
    // Each component has its own scale and offset pair, 64 bits apart. Only the pair for y was
    // changed, so y becomes 3 * 2 + 1 = 7 while x stays 3.
    vectorDecoder.GetVPoint(0, point, flag);
    EXPECT_EQ(point.x, 3.0f);
    EXPECT_EQ(point.y, 7.0f);

    AnimChannel angles = Keyed({Key(0, 0.5f), Key(10, 1.5f)}, 32);
    angles.singleAxis = true;
    Packed axis(animformat::kRotation, angles);
    // Skips the kind bit; the single-axis header lies a further kSingleAxisHeaderAt bits in.
    const int a = -axis.reference + 1;
    const int scaleAt = a + animformat::kSingleAxisHeaderAt + animformat::kHeaderBits;
    PutFloatBits(axis.image, scaleAt, 2.0f);
    PutFloatBits(axis.image, scaleAt + 32, 1.0f);
    BitsOf(axis.image, axis.bits);
    ERotDecomp1Dof axisDecoder;
    axisDecoder.Init(&axis.bits, a);
    // Applying the patched pair would give 1.5 * 2 + 1 = 4, so reading 1.5 shows that raw angles
    // bypass it.
    EXPECT_EQ(axisDecoder.GetAngle(1), 1.5f);
}

TEST(ChannelValues, NoTensionWidthShortensEveryRecordAndReadsTensionZero)
{
    const std::vector<AnimKey> keys = {Key(0, 0.0f), Key(10, 10.0f), Key(20, 20.0f), Key(30, 40.0f), Key(40, 50.0f)};
    Packed without(animformat::kScalarA, Keyed(keys, 16, 0));
    Packed with(animformat::kScalarA, Keyed(keys, 16, 8));
    // Five records lose 8 bits each, so the two images differ by exactly 40 bits and the header
    // keeps its size.
    EXPECT_EQ(with.image.bitCount - without.image.bitCount, 8u * keys.size());
    auto a = without.Fresh();
    auto b = with.Fresh();
    // Both decoders are stepped through the same frames, so they jump at the same samples and any
    // difference comes from the tension alone.
    for (float t : {3.5f, 14.0f, 27.25f, 39.0f})
        EXPECT_EQ(a->At(t)[0], b->At(t)[0]) << t;
}

// A scalar decoder remembers where it was last sampled. Reaching a distant segment in one call
// gives a straight line, while moving there a frame at a time gives the Hermite curve, so the same
// frame 23 has two right answers depending on the path.
TEST(ScalarDecomp, ALongStepBlendsLinearlyAndSteppingFrameByFrameDoesNot)
{
    const std::vector<AnimKey> keys = {Key(0, 0.0f), Key(10, 10.0f), Key(20, 20.0f), Key(30, 40.0f), Key(40, 50.0f)};
    Packed packed(animformat::kScalarB, Keyed(keys, 32, 0));
    ScalarDecomp twenty;
    twenty.Init(&packed.bits, -packed.reference);
    EXPECT_EQ(twenty.GetFrame(0.0f), 0.0f);
    // On a key the line and the curve meet, so the value is the same either way and only
    // IsSkipping reveals the long step.
    EXPECT_EQ(twenty.GetFrame(20.0f), 20.0f);
    EXPECT_TRUE(twenty.IsSkipping());

    ScalarDecomp jumped;
    jumped.Init(&packed.bits, -packed.reference);
    EXPECT_EQ(jumped.GetFrame(0.0f), 0.0f);
    // Frame 23 is 0.3 into the segment from 20 to 40: 20 + 0.3 * 20 = 26.
    EXPECT_FLOAT_EQ(jumped.GetFrame(23.0f), 26.0f); // the segment 20..30 reached at once: a straight line
    EXPECT_TRUE(jumped.IsSkipping());

    ScalarDecomp stepped;
    stepped.Init(&packed.bits, -packed.reference);
    // The results are dropped on purpose; the calls only walk the cursor so that 22 to 23 is a
    // short step. Each tangent is half the difference of the neighbouring keys, (40 - 10) / 2 and
    // (50 - 20) / 2.
    for (int f = 0; f <= 22; ++f)
        stepped.GetFrame(static_cast<float>(f));
    // Hermite with tangents 15 at both keys: 0.784 * 20 + 0.147 * 15 +
    // 0.216 * 40 - 0.063 * 15.
    EXPECT_NEAR(stepped.GetFrame(23.0f), 25.58f, 1.0e-4f);
    EXPECT_FALSE(stepped.IsSkipping());
}

TEST(EVisInfoDecomp, AFractionalFrameReadsTheBitOfItsWholeFrame)
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kBits;
    channel.frames = {false, false, false, false, true, false};
    Packed packed(animformat::kVisibility, channel);
    EVisInfoDecomp decoder;
    decoder.Init(&packed.bits, -packed.reference);
    // The frame is cut down, not rounded: rounding 4.9 would read frame 5, which is false.
    EXPECT_TRUE(decoder.GetFrame(4.9f));
    EXPECT_TRUE(decoder.GetFrame(4.0f));
    EXPECT_FALSE(decoder.GetFrame(3.99f));
    EXPECT_FALSE(decoder.GetFrame(5.0f));
    EXPECT_FALSE(decoder.GetFrame(1.0e6f)); // past the bits
    EXPECT_FALSE(decoder.GetFrame(-3.0f));
}

struct KindCase
{
    // Used as the test's name suffix, so it must be unique in the suite and made of letters and
    // digits.
    const char* name;
    int slot;
    AnimChannel channel;
};

// Mixes the settings so that the first four keys already cover each pairing of spline flag and
// tension: odd keys are splines, and every third key from 0 has tension 0.5. The channel comes in
// by value, so the caller's keys stay as they were.
AnimChannel Spline(AnimChannel channel)
{
    for (std::size_t k = 0; k < channel.keys.size(); ++k)
    {
        channel.keys[k].spline = k % 2 == 1;
        channel.keys[k].tension = k % 3 == 0 ? 0.5f : -0.25f;
    }
    return channel;
}

AnimChannel Angles()
{
    // Neighbours such as 3.0 and -3.0 lie 6.0 apart in radians but only about 0.28 the short way
    // round, so blending between them crosses the half-turn boundary.
    AnimChannel channel = Keyed({Key(0, 3.0f), Key(4, -3.0f), Key(9, 2.5f), Key(15, -2.0f), Key(18, 0.5f),
                                 Key(25, 3.1f), Key(33, -3.1f), Key(40, 1.0f)},
                                16);
    channel.singleAxis = true;
    channel.axis = {0, 0, 1};
    for (std::size_t k = 0; k < channel.keys.size(); ++k)
        channel.keys[k].tension = k % 2 ? 0.3f : -0.3f;
    return channel;
}

AnimChannel Visible()
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kBits;
    // The 41 frames cover 0 to 40, the range AnyOrder samples; the frames divisible by 3 are
    // hidden.
    for (int f = 0; f < 41; ++f)
        channel.frames.push_back(f % 3 != 0);
    return channel;
}

// These three key sets have eight unevenly spaced keys and end at frame 40, so the samples
// AnyOrder takes stay inside the keyed range. A set that ended earlier would bring in the values
// past the last key.
const std::vector<AnimKey> kQuats = {Key(0, 0, 0, 0, 1),           Key(3, 0.3f, 0.1f, 0, 0.95f),
                                     Key(9, 0, 0.5f, 0.2f, 0.84f), Key(12, -0.4f, 0, 0.4f, 0.82f),
                                     Key(20, 0, 0, 0.7f, -0.71f),  Key(27, 0.1f, 0.2f, 0.3f, 0.92f),
                                     Key(35, 0, 0, 0, 1),          Key(40, 0.5f, 0.5f, 0.5f, 0.5f)};
const std::vector<AnimKey> kPoints = {Key(0, 0, 1, 2),  Key(5, 3, -1, 2), Key(6, 4, 0, 0),  Key(14, -2, 2, 5),
                                      Key(22, 0, 0, 0), Key(30, 1, 1, 1), Key(31, 7, 3, 1), Key(40, 2, 2, 2)};
const std::vector<AnimKey> kScalars = {Key(0, 1.0f),  Key(7, 4.0f),  Key(8, -2.0f), Key(17, 0.5f),
                                       Key(26, 3.0f), Key(30, 9.0f), Key(33, 1.0f), Key(40, 2.0f)};

class AnyOrder : public ::testing::TestWithParam<KindCase>
{
};

// However the cursor got where it is, a sample equals that of a decoder
// just made. A scalar that arrived by a long step is the straight line
// between its segment's keys, which a fresh decoder gives at those keys.
TEST_P(AnyOrder, SamplesEqualAFreshDecodersAtTheSameFrame)
{
    Packed packed(GetParam().slot, GetParam().channel);
    std::vector<float> frames;
    // Steps of 0.37 fall mostly between keys and stop near 39.96, so the last frame is added by
    // hand. Frame 0 is added a second time, which makes the shared decoder return to it.
    for (float t = 0.0f; t <= 40.0f; t += 0.37f)
        frames.push_back(t);
    frames.push_back(40.0f);
    frames.push_back(0.0f);
    // A fixed seed repeats the same order from run to run, so a failing frame can be reproduced.
    std::mt19937 order(7);
    std::shuffle(frames.begin(), frames.end(), order);
    auto shared = packed.Fresh();
    for (float t : frames)
    {
        // At must come before Skipping, which reports on the latest sample.
        const Value got = shared->At(t);
        if (shared->Skipping())
            continue; // a long step's straight line: ALongStepIsTheLineBetweenItsSegmentsKeys
        // A new decoder for each frame has no earlier position that could influence the result.
        const Value expected = packed.Fresh()->At(t);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(got[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)]) << "frame " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnyOrder,
                         ::testing::Values(KindCase{"rotationLinear", animformat::kRotation, Keyed(kQuats, 12)},
                                           KindCase{"rotationSpline", animformat::kRotation, Spline(Keyed(kQuats, 12))},
                                           KindCase{"singleAxis", animformat::kRotation, Angles()},
                                           KindCase{"vectorLinear", animformat::kTranslation, Keyed(kPoints, 10)},
                                           KindCase{"vectorSpline", animformat::kColour, Spline(Keyed(kPoints, 32))},
                                           KindCase{"scalar", animformat::kScalarC, Spline(Keyed(kScalars, 12))},
                                           KindCase{"visibility", animformat::kVisibility, Visible()}),
                         [](const ::testing::TestParamInfo<KindCase>& row) { return std::string(row.param.name); });

TEST(ScalarDecomp, ALongStepIsTheLineBetweenItsSegmentsKeys)
{
    Packed packed(animformat::kScalarC, Spline(Keyed(kScalars, 12)));
    ScalarDecomp decoder;
    decoder.Init(&packed.bits, -packed.reference);
    decoder.GetFrame(1.0f);
    const float got = decoder.GetFrame(18.0f); // from segment 0 to the segment 17..26
    ASSERT_TRUE(decoder.IsSkipping());
    // The ends are read back through new decoders instead of being written as 0.5 and 3.0, because
    // 12-bit values may be rounded. Frame 18 is one of the nine frames into the segment, hence the
    // division by 9.
    const float a = packed.Fresh()->At(17.0f)[0];
    const float b = packed.Fresh()->At(26.0f)[0];
    EXPECT_FLOAT_EQ(got, a + (b - a) / 9.0f);
}

struct SingleCase
{
    const char* name;
    int slot;
    AnimChannel channel;
    // The expected sample in the form Decoding gives it, with zero in the components the kind
    // lacks.
    Value first;
};

class OneKey : public ::testing::TestWithParam<SingleCase>
{
};

// With one key there is no segment to blend, and the key holds even at frame 300. This differs
// from a channel of several keys, where a vector past the last key is zero.
TEST_P(OneKey, DecodesToItsKeyAtEveryFrame)
{
    Packed packed(GetParam().slot, GetParam().channel);
    auto decoder = packed.Fresh();
    for (float t : {0.0f, 0.5f, 7.0f, 300.0f})
    {
        const Value got = decoder->At(t);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got[static_cast<std::size_t>(c)], GetParam().first[static_cast<std::size_t>(c)], 1.0e-6f)
                << "frame " << t;
    }
}

// An angle of 0 is the identity about whatever axis the channel has, so the axis can stay at its
// default.
AnimChannel OneAngle()
{
    AnimChannel channel = Keyed({Key(0, 0.0f)}, 32);
    channel.singleAxis = true;
    return channel;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OneKey,
    ::testing::Values(
        SingleCase{"rotation", animformat::kRotation, Keyed({Key(0, 0, 0.6f, 0, 0.8f)}, 32), {0, 0.6f, 0, 0.8f}},
        SingleCase{"singleAxis", animformat::kRotation, OneAngle(), {0, 0, 0, 1}},
        SingleCase{"vector", animformat::kTranslation, Keyed({Key(0, 1, 2, 3)}, 32), {1, 2, 3, 0}},
        SingleCase{"scalar", animformat::kScalarA, Keyed({Key(0, 4.5f)}, 32), {4.5f, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<SingleCase>& row) { return std::string(row.param.name); });

// A null bit array must leave the decoders usable, giving the identity rotation, zero or hidden.
// The visibility decoder is sampled without Init at all.
TEST(ChannelDecoders, NoBitsGiveTheDefaults)
{
    ERotDecomp rotation;
    rotation.Init(nullptr, 0);
    EXPECT_EQ(rotation.GetFrame(0.0f), EQuat());
    EVec3Decomp vector;
    vector.Init(nullptr, 0);
    EXPECT_EQ(vector.GetFrame(0.0f).x, 0.0f);
    ScalarDecomp scalar;
    scalar.Init(nullptr, 0);
    EXPECT_EQ(scalar.GetFrame(0.0f), 0.0f);
    EVisInfoDecomp visibility;
    EXPECT_FALSE(visibility.GetFrame(0.0f));
}

TEST(ERotDecomp, DecodersComeFromThePoolAndTheHeapWhenItIsFull)
{
    std::vector<ERotDecomp*> decoders;
    ERotDecomp* overflow = nullptr;
    // The loop allows two allocations more than the pool has blocks, so it ends even if none lands
    // outside. The size check below also needs the pool to be empty at the start: a decoder still
    // alive elsewhere would bring the overflow forward.
    for (unsigned int i = 0; i <= g_poolRotAnimDecompObjects.GetBlockCount() + 1; ++i)
    {
        auto* decoder = new ERotDecomp;
        if (!g_poolRotAnimDecompObjects.BlockIsInPool(decoder))
        {
            overflow = decoder;
            break;
        }
        decoders.push_back(decoder);
    }
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(decoders.size(), g_poolRotAnimDecompObjects.GetBlockCount());
    // The same delete expression has to serve both the heap decoder and the pooled ones.
    delete overflow;
    for (ERotDecomp* decoder : decoders)
        delete decoder;
    // With the blocks given back, the next decoder must come from the pool again.
    auto* again = new ERotDecomp;
    EXPECT_TRUE(g_poolRotAnimDecompObjects.BlockIsInPool(again));
    delete again;
}

struct TurnCase
{
    const char* name;
    float angle;
    float reference;
    float expected;
};

class BringWithin180 : public ::testing::TestWithParam<TurnCase>
{
};

// Damaged angles end too, and as near as a float can say.
TEST_P(BringWithin180, LandsWithinAHalfTurn)
{
    const float got = ERotDecomp1Dof::BringWithin180Degress(GetParam().angle, GetParam().reference);
    // Infinity minus infinity is not a number and fits no tolerance, so an infinite result is
    // compared by equality. For the others the tolerance grows with the reference: near 1e20
    // neighbouring floats are about 9e12 apart.
    if (std::isinf(GetParam().expected))
        EXPECT_EQ(got, GetParam().expected);
    else
        EXPECT_NEAR(got, GetParam().expected, std::fabs(GetParam().reference) * 1.0e-6f + 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BringWithin180,
                         ::testing::Values(TurnCase{"alreadyNear", 1.0f, 0.5f, 1.0f},
                                           TurnCase{"oneTurnUp", 3.5f, 0.0f, 3.5f - 6.2831853f},
                                           TurnCase{"oneTurnDown", -3.5f, 0.0f, -3.5f + 6.2831853f},
                                           TurnCase{"manyTurns", 100.0f * 6.2831853f + 0.25f, 0.0f, 0.25f},
                                           TurnCase{"hugeBoth", 1.0e20f, 1.0e20f, 1.0e20f},
                                           TurnCase{"infinite", INFINITY, 0.0f, INFINITY}),
                         [](const ::testing::TestParamInfo<TurnCase>& row) { return std::string(row.param.name); });

} // namespace
