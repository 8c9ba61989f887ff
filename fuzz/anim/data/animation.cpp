// Animation files read into one animation again and again, every channel
// decoded at frames the input picks. A refused file leaves the animation
// empty; a read one refers only to constants and bits it holds, and written
// back by the tools' writer reads to the same fields.
#include "fuzz/FuzzOps.h"

#include "anim/data/EAnimDecomp.h"
#include "anim/data/ERAnim.h"
#include "foundation/io/EMemoryFile.h"
#include "tools/disc/graphics/AnimWriter.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

using fuzzops::Check;

// Loads an animation from the input, then up to four more times from shorter cuts of it into the
// same object, to show that nothing of an earlier load survives a later one. After each load
// CheckLoaded either demands an empty animation or decodes every node slot and morph channel,
// writes the fields out through ImageOf and loads them into a second animation to compare. One Ops
// reader is shared by the decoding and the choice of cuts, so the bytes spent on decoding decide
// which cuts follow and how many.
tavsdisc::AnimImage ImageOf(const ERAnim& anim)
{
    tavsdisc::AnimImage image;
    image.frameCount = anim.m_frameCount;
    for (int i = 0; i < 3; ++i)
    {
        image.vectorA[static_cast<std::size_t>(i)] = anim.m_vectorA[i];
        image.vectorB[static_cast<std::size_t>(i)] = anim.m_vectorB[i];
    }
    for (int n = 0; n < anim.m_nodes.GetSize(); ++n)
    {
        // The references are copied unchanged, signs included, since the sign tells a constant
        // from a packed channel.
        std::array<std::int32_t, 8> references{};
        for (int slot = 0; slot < 8; ++slot)
            references[static_cast<std::size_t>(slot)] = anim.m_nodes[n][slot];
        image.nodes.push_back(references);
    }
    for (int m = 0; m < anim.m_morphChannels.GetSize(); ++m)
        image.morphs.push_back(anim.m_morphChannels[m].weight);
    image.radius = anim.m_radius;
    for (int c = 0; c < anim.m_constants.GetSize(); ++c)
        image.constants.push_back(anim.m_constants[c]);
    // The size is counted in bits but the storage is copied by whole words, so both counts go into
    // the image.
    image.bitCount = static_cast<std::uint32_t>(anim.m_bits.GetSize());
    for (int w = 0; w < anim.m_bits.GetElementCount(); ++w)
        image.words.push_back(anim.m_bits.GetWords()[w]);
    const EAnimDef& def = anim.m_def;
    image.def = {def.fps,         def.defaultIntensity, def.flags,     def.blendMode, def.extraFloatA,
                 def.extraFloatB, def.extraFloatC,      def.blendRate, def.extraByte, def.endMode};
    image.noteTrackId = anim.m_noteTrackId;
    for (int e = 0; e < anim.m_events.GetSize(); ++e)
    {
        tavsdisc::AnimEventImage event;
        // The length is that of the destination, so the two matrices must have the same layout.
        std::memcpy(event.matrix.data(), anim.m_events[e].matrix.m, sizeof(event.matrix));
        for (int w = 0; w < 4; ++w)
            event.words[static_cast<std::size_t>(w)] = anim.m_events[e].words[w];
        image.events.push_back(event);
    }
    return image;
}

// Compares sizes first, so the word loop never runs over two sets of different length. Whole words
// are compared, so any spare bits in the last word have to match as well.
bool SameBits(const ERAnim& a, const ERAnim& b)
{
    if (a.m_bits.GetSize() != b.m_bits.GetSize())
        return false;
    for (int w = 0; w < a.m_bits.GetElementCount(); ++w)
    {
        if (a.m_bits.GetWords()[w] != b.m_bits.GetWords()[w])
            return false;
    }
    return true;
}

// Decodes the channel of a reference at the frames the operations pick.
void Decode(ERAnim& anim, std::int32_t reference, animformat::ChannelKind kind, fuzzops::Ops& ops)
{
    // The sign selects the storage: a positive reference is an index into the constants, 0 means
    // no channel, and a negative one is a bit position negated. For example 12 is constant 12, and
    // -40 is a channel starting at bit 40.
    if (reference > 0)
    {
        const int width = animformat::ConstantWidth(kind);
        // A channel may take several constants in a row, so its end is checked and not only its
        // first index: with width 4 and 10 constants, reference 6 passes and 7 fails.
        Check(reference + width <= anim.m_constants.GetSize(), "a constant lies in the constants", reference,
              anim.m_constants.GetSize());
        return;
    }
    if (reference == 0)
        return;
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const long long p = -static_cast<long long>(reference);
    Check(p < anim.m_bits.GetSize() || kind == animformat::ChannelKind::kVisibility || anim.m_bits.GetSize() == 0,
          "a packed channel starts in the bits", p, anim.m_bits.GetSize());
    const int at = static_cast<int>(p);
    // At most seven frames per channel, which bounds the work; a spent operation list gives 0 and
    // the decoder is only initialised.
    const int samples = ops.Byte() % 8;
    // Gives frames from -8 to just under 1016 in steps of 1/64, so decoders are also asked for
    // negative, fractional and far frames: 0 gives -8.0, 512 gives 0.0 and 544 gives 0.5.
    auto frame = [&ops] { return static_cast<float>(ops.U16()) / 64.0f - 8.0f; };
    switch (kind)
    {
    case animformat::ChannelKind::kRotation:
        // The first bit of a rotation channel picks the decoder, and its data starts one bit
        // later, hence at + 1. The other kinds have no such bit and start at the position itself.
        if (anim.m_bits.Get(at))
        {
            auto decoder = std::make_unique<ERotDecomp1Dof>();
            decoder->Init(&anim.m_bits, at + 1);
            for (int i = 0; i < samples; ++i)
                decoder->GetFrame(frame());
        }
        else
        {
            auto* decoder = new ERotDecomp;
            decoder->Init(&anim.m_bits, at + 1);
            for (int i = 0; i < samples; ++i)
                decoder->GetFrame(frame());
            delete decoder;
        }
        return;
    case animformat::ChannelKind::kVector:
    {
        auto decoder = std::make_unique<EVec3Decomp>();
        decoder->Init(&anim.m_bits, at);
        for (int i = 0; i < samples; ++i)
            decoder->GetFrame(frame());
        return;
    }
    case animformat::ChannelKind::kVisibility:
    {
        EVisInfoDecomp decoder;
        decoder.Init(&anim.m_bits, at);
        for (int i = 0; i < samples; ++i)
            decoder.GetFrame(frame());
        return;
    }
    default:
    {
        auto decoder = std::make_unique<ScalarDecomp>();
        decoder->Init(&anim.m_bits, at);
        for (int i = 0; i < samples; ++i)
            decoder->GetFrame(frame());
        return;
    }
    }
}

void CheckLoaded(ERAnim& anim, bool read, fuzzops::Ops& ops)
{
    if (!read)
    {
        // The object may hold an earlier successful load, so this also shows that a refused load
        // clears what was there.
        Check(anim.GetFrameCount() == 0 && anim.GetNodeCount() == 0 && anim.m_bits.GetSize() == 0 &&
                  anim.m_noteTrackId == 0,
              "a refused animation is empty");
        return;
    }
    Check(anim.m_def.fps > 0.0f, "a read animation has a positive fps");
    for (int n = 0; n < anim.GetNodeCount(); ++n)
        for (int slot = 0; slot < animformat::kReferencesPerNode; ++slot)
            Decode(anim, anim.m_nodes[n][slot], animformat::KindOfSlot(slot), ops);
    for (int m = 0; m < anim.m_morphChannels.GetSize(); ++m)
        Decode(anim, anim.m_morphChannels[m].weight, animformat::ChannelKind::kScalar, ops);

    // Written from the loaded fields and not from the input bytes, so the round trip tests what
    // the loader kept; the copy has to load without fail.
    const tavsdisc::Bytes again = tavsdisc::WriteAnim(ImageOf(anim));
    EMemoryFile file(again.data(), static_cast<unsigned int>(again.size()));
    auto* copy = new ERAnim;
    Check(copy->Load(&file, 0), "a written animation reads");
    Check(copy->GetNodeCount() == anim.GetNodeCount() && copy->m_frameCount == anim.m_frameCount &&
              copy->m_constants.GetSize() == anim.m_constants.GetSize() && SameBits(*copy, anim) &&
              copy->m_events.GetSize() == anim.m_events.GetSize() && copy->m_duration == anim.m_duration,
          "the same animation written and read");
    copy->SafeDelete();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    auto* anim = new ERAnim;
    // The first read, then as many again into the same animation as the
    // operations ask, each from a cut of the data they choose.
    EMemoryFile whole(input.data.data(), static_cast<unsigned int>(input.data.size()));
    CheckLoaded(*anim, anim->Load(&whole, 0), ops);
    // The round limit is needed as well as Done: with empty data no operation byte is read for the
    // cut, so the list might never run out.
    for (int round = 0; round < 4 && !ops.Done(); ++round)
    {
        // The + 1 lets a cut be the whole data. With 10 bytes of data, the operation bytes 1 and 2
        // make 258, and 258 % 11 = 5 keeps the first five bytes.
        const std::size_t cut = input.data.empty() ? 0 : ops.U16() % (input.data.size() + 1);
        EMemoryFile part(input.data.data(), static_cast<unsigned int>(cut));
        CheckLoaded(*anim, anim->Load(&part, 0), ops);
    }
    anim->SafeDelete();
    return 0;
}
