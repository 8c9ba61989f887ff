// The wishes data resource as stored on the disc: a header of one of three
// versions, then event, lifetime-wish, tree, node and category-icon records
// at the offsets the header gives. Every number big-endian; every offset
// counts bytes from the header's first byte. The reader, the wish compiler
// of tools/ and the dumper share these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wishesformat
{

inline constexpr char kResourceName[] = "WANTDATA_GC_WFN";
inline constexpr std::uint32_t kVersion1 = 1;
inline constexpr std::uint32_t kVersion2 = 2;
inline constexpr std::uint32_t kVersion3 = 3;

// The current header: thirteen 32-bit words. Older headers are converted
// into this one when loaded.
enum HeaderWord : std::size_t
{
    kVersionWord = 0,
    kEventCountWord,
    kLifetimeWishCountWord,
    kTreeCountWord,
    kReserved4Word,
    kReserved5Word,
    kEventsOffsetWord,
    kLifetimeWishesOffsetWord,
    kTreeTableOffsetWord,
    kNodesOffsetWord,
    kExtraOffsetWord,
    kCategoryIconCountWord,
    kCategoryIconTableOffsetWord,
    kHeaderWords
};
inline constexpr std::size_t kHeaderSize = kHeaderWords * 4;

// Which word of an older header holds each word of the current one; -1 for
// a word that version lacks (it becomes 0).
inline constexpr int kVersion1Words[kHeaderWords] = {0, 1, -1, 2, 3, -1, 4, -1, 5, 6, -1, -1, -1};
inline constexpr int kVersion2Words[kHeaderWords] = {0, 1, -1, 2, 3, 4, 5, -1, 6, 7, 8, -1, -1};
inline constexpr std::size_t kVersion1HeaderSize = 7 * 4;
inline constexpr std::size_t kVersion2HeaderSize = 9 * 4;

constexpr std::size_t HeaderSize(std::uint32_t version)
{
    return version == kVersion1 ? kVersion1HeaderSize : version == kVersion2 ? kVersion2HeaderSize : kHeaderSize;
}

constexpr const int* StoredWords(std::uint32_t version)
{
    return version == kVersion1 ? kVersion1Words : version == kVersion2 ? kVersion2Words : nullptr;
}

// An event (and a lifetime wish, stored alike).
namespace event
{
inline constexpr std::size_t kSize = 40;
inline constexpr std::size_t kId = 0;          // u16
inline constexpr std::size_t kWishType = 2;    // u8
inline constexpr std::size_t kFlags = 3;       // u8, bit 0: the target's own icon
inline constexpr std::size_t kStringSet = 4;   // s16
inline constexpr std::size_t kTargetType = 10; // s8
inline constexpr std::size_t kNumberType = 11; // s8
inline constexpr std::size_t kIcon = 12;       // u32 resource id
inline constexpr std::size_t kScore = 20;      // u16
} // namespace event

// A tree; the tree table holds one 32-bit offset of such a record a tree.
namespace tree
{
inline constexpr std::size_t kSize = 48;
inline constexpr std::size_t kId = 0;                // u16
inline constexpr std::size_t kNodeCount = 36;        // s16
inline constexpr std::size_t kFirstNode = 40;        // u32 index into the node array
inline constexpr std::size_t kChildIndexOffset = 44; // u32 offset of s16 entries
inline constexpr std::size_t kChildEntrySize = 2;
} // namespace tree

namespace node
{
inline constexpr std::size_t kSize = 48;
inline constexpr std::size_t kSkillWeight = 0; // s8
inline constexpr std::size_t kTraitWeight = 1; // u8
inline constexpr std::size_t kRelationshipWeight = 2;
inline constexpr std::size_t kMoodWeight = 3;
inline constexpr std::size_t kTraitMaskA = 4; // u32
inline constexpr std::size_t kTraitMaskB = 8; // u32
inline constexpr std::size_t kSkillMask = 12; // u32
inline constexpr std::size_t kAgeMask = 16;   // u8
inline constexpr std::size_t kRanges = 17;    // eight s8: relationship, mood, skill level, weight, min then max
inline constexpr std::size_t kAdDataSize = 25;
inline constexpr std::size_t kHappinessTenths = 28;  // u16
inline constexpr std::size_t kNodeId = 30;           // u16
inline constexpr std::size_t kEventId = 32;          // u16
inline constexpr std::size_t kDefaultTarget = 34;    // s16
inline constexpr std::size_t kDefaultNumber = 36;    // u16
inline constexpr std::size_t kFirstChild = 38;       // s16
inline constexpr std::size_t kBranchCount = 40;      // s16
inline constexpr std::size_t kTimeoutHours = 42;     // s16
inline constexpr std::size_t kRepeatDelayHours = 45; // u8
inline constexpr std::size_t kCompareMode = 46;      // s8
inline constexpr std::size_t kFlags = 47;            // u8

inline constexpr std::uint8_t kHidden = 0x01;
inline constexpr std::uint8_t kInheritsTarget = 0x02;
inline constexpr std::uint8_t kInheritsNumber = 0x04;
inline constexpr std::uint8_t kRepeatable = 0x08;
inline constexpr std::uint8_t kTimer = 0x10;
} // namespace node

// The category-icon table: entries of a target type, a key count and the
// offset of the key list; each key a signed 16-bit key, two bytes of
// padding and an icon resource id.
namespace icons
{
inline constexpr std::size_t kEntrySize = 12;
inline constexpr std::size_t kType = 0;
inline constexpr std::size_t kKeyCount = 4;
inline constexpr std::size_t kKeysOffset = 8;
inline constexpr std::size_t kKeySize = 8;
inline constexpr std::size_t kKey = 0;  // s16
inline constexpr std::size_t kIcon = 4; // u32
} // namespace icons

// The trait masks of a node: trait n on bit n, but 24 and 25 exchanged; trait
// 19 and bit 31 unused in the first mask; traits 31 to 52 on bits 0 to 21 of
// the second. -1 for a trait without a bit.
constexpr int TraitBit(int trait)
{
    if (trait < 0 || trait > 52 || trait == 19)
        return -1;
    if (trait == 24)
        return 25;
    if (trait == 25)
        return 24;
    return trait <= 30 ? trait : trait - 31;
}
// Whether the trait's bit lies in the second mask.
constexpr bool TraitInSecondMask(int trait)
{
    return trait >= 31;
}

} // namespace wishesformat
