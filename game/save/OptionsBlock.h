// The options block beside the save: 40,960 bytes holding the player's
// options record behind an 8-byte header. The game writes and reads it, and
// tavs-dump and the fuzz target read it, through this one description.
//
//   0-3   CRC-32 of bytes 8 to the end of the block, most significant byte first
//   4-7   the build version the block was written by, most significant byte first
//   8-    the record as ReconBuilder::Compact stores it (its own 12-byte header,
//         then the stream, least significant byte first), zeros behind it
//
// Blocks of the older 16,384-byte layout are accepted: their CRC covers bytes
// 8 to 16,383 only.
#pragma once

#include <cstdint>

namespace OptionsBlock
{

inline constexpr unsigned kSize = 40960;
inline constexpr unsigned kLegacySize = 16384;
inline constexpr unsigned kCrcAt = 0;
inline constexpr unsigned kBuildAt = 4;
inline constexpr unsigned kRecordAt = 8;
// The most a compacted record may take.
inline constexpr unsigned kRecordRoom = kSize - kRecordAt;
inline constexpr int kRecordVersion = 18;

// The texture block of a member's thumbnail: width, height (16 bits each),
// width x height palette indexes, then 256 palette entries of 4 bytes.
inline constexpr unsigned kPaletteEntries = 256;
inline constexpr unsigned kPaletteBytes = kPaletteEntries * 4;

// The version the running build writes and expects.
std::uint32_t CurrentBuild();

// The CRC stored for a block of `size` bytes: that of bytes 8 to size - 1.
std::uint32_t Crc(const unsigned char* block, unsigned size);

enum class Layout
{
    kNone,    // the stored CRC matches neither layout
    kCurrent, // 40,960 bytes
    kLegacy,  // 16,384 bytes
};
// Which layout the stored CRC belongs to; `block` holds kSize bytes.
Layout CheckCrc(const unsigned char* block);

std::uint32_t StoredCrc(const unsigned char* block);
std::uint32_t StoredBuild(const unsigned char* block);

} // namespace OptionsBlock
