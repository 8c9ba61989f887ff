// Animations and channels for the tests, written by the disc writer and read
// back by the game's reader.
#pragma once

#include "anim/data/ERAnim.h"
#include "foundation/io/EMemoryFile.h"
#include "tools/disc/graphics/AnimWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace animtest
{

using tavsdisc::AnimChannel;
using tavsdisc::AnimDesc;
using tavsdisc::AnimImage;
using tavsdisc::AnimKey;
using tavsdisc::Bytes;

// A loaded animation that frees itself.
struct Loaded
{
    ERAnim* anim = nullptr;
    EReadReason reason;
    bool ok = false;

    Loaded() = default;
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    ~Loaded()
    {
        if (anim)
            anim->SafeDelete();
    }
    ERAnim* operator->() const { return anim; }
};

inline void Load(const Bytes& bytes, Loaded& out)
{
    EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    out.anim = new ERAnim;
    out.ok = out.anim->Load(&file, static_cast<unsigned int>(bytes.size()));
    out.reason = file.GetReason();
}

inline AnimKey Key(std::uint32_t frame, float x, float y = 0.0f, float z = 0.0f, float w = 0.0f, bool spline = false)
{
    AnimKey key;
    key.frame = frame;
    key.value = {x, y, z, w};
    key.spline = spline;
    return key;
}

inline AnimChannel Keyed(std::vector<AnimKey> keys, int valueBits = 16, int tensionBits = 8)
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kKeyed;
    channel.keys = std::move(keys);
    channel.valueBits = valueBits;
    channel.tensionBits = tensionBits;
    return channel;
}

inline AnimChannel Constant(std::vector<float> values)
{
    AnimChannel channel;
    channel.kind = AnimChannel::Kind::kConstant;
    channel.constant = std::move(values);
    return channel;
}

// One node with the channel in the slot, packed from bit 1.
inline AnimImage OneChannel(int slot, const AnimChannel& channel, std::uint32_t frames = 31)
{
    AnimDesc desc;
    desc.frameCount = frames;
    desc.nodes.resize(1);
    desc.nodes[0][static_cast<std::size_t>(slot)] = channel;
    AnimImage image;
    std::string error;
    EXPECT_TRUE(tavsdisc::BuildAnimImage(desc, image, error)) << error;
    return image;
}

// The image's bits as a bit array the decoders read.
inline void BitsOf(const AnimImage& image, EBitArray& bits)
{
    ASSERT_TRUE(bits.SetSize(static_cast<int>(image.bitCount)));
    for (std::size_t w = 0; w < image.words.size(); ++w)
        bits.GetWords()[w] = image.words[w];
}

// Moves every packed bit `by` places up, so that a channel written at bit p
// lies at p + by.
inline void ShiftBits(AnimImage& image, int by)
{
    std::vector<std::uint32_t> moved((image.bitCount + by + 31) / 32, 0u);
    for (std::uint32_t bit = 0; bit < image.bitCount; ++bit)
    {
        if ((image.words[bit / 32] >> (bit % 32)) & 1u)
            moved[(bit + by) / 32] |= 1u << ((bit + by) % 32);
    }
    image.words = moved;
    image.bitCount += static_cast<std::uint32_t>(by);
}

// Writes a float over the 32 bits at pos.
inline void PutFloatBits(AnimImage& image, int pos, float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, 4);
    for (int i = 0; i < 32; ++i)
    {
        const int bit = pos + i;
        std::uint32_t& target = image.words[static_cast<std::size_t>(bit / 32)];
        target = (target & ~(1u << (bit % 32))) | (((word >> i) & 1u) << (bit % 32));
    }
}

} // namespace animtest
