// The animation resource's layout, shared by its reader, the disc writer
// and the dumper.
//
// After the data header the body runs, big-endian and unpadded: the frame
// count, two vectors of three floats, the node count and eight 32-bit
// channel references a node, the morph channel count and a reference each,
// the bounding radius, the constant count and the constants, the bit count
// and its 32-bit words, the playback definition, the note-track id, the
// event count and the 80-byte events.
//
// A reference 0 is an absent channel, n > 0 takes its value from constant n
// on, -p reads packed bits from bit p. A packed rotation starts with a kind
// bit (1: about one axis). Keyed channels begin with a 35-bit header (key
// count, delta, tension and value widths; value width 0 stands for raw
// 32-bit floats), then a header of their own, then fixed-size key records.
#pragma once

#include "engine/resource/EResourceFormats.h"

namespace animformat
{

inline constexpr unsigned int kVersion = EFormats::kAnimations.maxVersion;

// Byte sizes of the body's parts.
inline constexpr unsigned int kHeadSize = 4 + 12 + 12 + 4; // frames, vector A, vector B, node count
inline constexpr int kReferencesPerNode = 8;
inline constexpr unsigned int kNodeRecordSize = 4 * kReferencesPerNode;
inline constexpr unsigned int kWordSize = 4;
// fps, intensity, flags, blend mode, three extra floats, blend rate, extra
// byte, end mode.
inline constexpr unsigned int kDefSize = 4 + 4 + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1;
inline constexpr unsigned int kEventSize = 64 + 16;
// The bit array is sized in ints, and a position must stay one.
inline constexpr unsigned int kMaxBits = 1u << 30;

// The reference slots of a node record, in file order.
enum Slot
{
    kRotation,
    kScale,
    kTranslation,
    kVisibility,
    kColour,
    kScalarA,
    kScalarB,
    kScalarC,
};

inline constexpr const char* kSlotNames[kReferencesPerNode] = {"rotation", "scale",   "translation", "visibility",
                                                               "colour",   "scalarA", "scalarB",     "scalarC"};

enum class ChannelKind
{
    kRotation,
    kVector,
    kVisibility,
    kScalar,
};

constexpr ChannelKind KindOfSlot(int slot)
{
    switch (slot)
    {
    case kRotation:
        return ChannelKind::kRotation;
    case kScale:
    case kTranslation:
    case kColour:
        return ChannelKind::kVector;
    case kVisibility:
        return ChannelKind::kVisibility;
    default:
        return ChannelKind::kScalar;
    }
}

// How many constants a constant channel of the kind takes.
constexpr int ConstantWidth(ChannelKind kind)
{
    return kind == ChannelKind::kRotation ? 4 : kind == ChannelKind::kVector ? 3 : 1;
}

// The packed decoders' shapes.
enum class KeyedKind
{
    kFullRotation,
    kSingleAxis,
    kVector,
    kScalar,
};

inline constexpr int kCountBits = 20;
inline constexpr int kWidthBits = 5;
inline constexpr int kHeaderBits = kCountBits + 3 * kWidthBits;
inline constexpr int kRawWidth = 32;
// Where the common header lies in a channel, and where its keys begin.
inline constexpr int kSingleAxisHeaderAt = 96; // after the axis's three floats
inline constexpr int kFullRotationKeysAt = kHeaderBits;
inline constexpr int kSingleAxisKeysAt = kSingleAxisHeaderAt + kHeaderBits + 64;
inline constexpr int kVectorKeysAt = kHeaderBits + 6 * 32;
inline constexpr int kScalarKeysAt = kHeaderBits + 2 * 32;

constexpr int HeaderAt(KeyedKind kind)
{
    return kind == KeyedKind::kSingleAxis ? kSingleAxisHeaderAt : 0;
}

constexpr int KeysAt(KeyedKind kind)
{
    switch (kind)
    {
    case KeyedKind::kFullRotation:
        return kFullRotationKeysAt;
    case KeyedKind::kSingleAxis:
        return kSingleAxisKeysAt;
    case KeyedKind::kVector:
        return kVectorKeysAt;
    default:
        return kScalarKeysAt;
    }
}

struct ChannelHeader
{
    int count = 0;
    int deltaWidth = 0;
    int tensionWidth = 0;
    // 32 where the field holds 0.
    int valueWidth = kRawWidth;
};

// `read(pos, n)` answers the n-bit unsigned value at bit pos.
template <typename ReadBits>
ChannelHeader ReadChannelHeader(long long at, ReadBits&& read)
{
    ChannelHeader header;
    header.count = static_cast<int>(read(at, kCountBits));
    header.deltaWidth = static_cast<int>(read(at + kCountBits, kWidthBits));
    header.tensionWidth = static_cast<int>(read(at + kCountBits + kWidthBits, kWidthBits));
    const int value = static_cast<int>(read(at + kCountBits + 2 * kWidthBits, kWidthBits));
    header.valueWidth = value == 0 ? kRawWidth : value;
    return header;
}

// Bits a key record takes: delta, tension, then a spline flag and three
// components and the sign of w (full rotation), a spline flag and three
// values (vector), or one value.
constexpr int RecordBits(KeyedKind kind, const ChannelHeader& header)
{
    const int lead = header.deltaWidth + header.tensionWidth;
    switch (kind)
    {
    case KeyedKind::kFullRotation:
        return lead + 3 * header.valueWidth + 2;
    case KeyedKind::kVector:
        return lead + 3 * header.valueWidth + 1;
    default:
        return lead + header.valueWidth;
    }
}

// The bit after a keyed channel's last record, for a channel at `at`.
template <typename ReadBits>
long long KeyedChannelEnd(KeyedKind kind, long long at, ReadBits&& read)
{
    const ChannelHeader header = ReadChannelHeader(at + HeaderAt(kind), read);
    return at + KeysAt(kind) + static_cast<long long>(header.count) * RecordBits(kind, header);
}

} // namespace animformat
