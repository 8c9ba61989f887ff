// The chunk file's layout: a 64-byte file header, then chunks, each a 76-byte
// header (type, size with the header, id, flags, a 64-byte name) before its
// data. Tree sets carry one whole; the simulation's chunk files, the disc
// writer and the chunk tool read and write it through these numbers.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EMagic.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace EChunkFileLayout
{

inline constexpr unsigned int kFileHeaderSize = 64;
inline constexpr unsigned int kChunkHeaderSize = 76;
inline constexpr unsigned int kTypeAt = 0;
inline constexpr unsigned int kSizeAt = 4;
inline constexpr unsigned int kIdAt = 8;
inline constexpr unsigned int kNameAt = 12;
inline constexpr unsigned int kNameSize = kChunkHeaderSize - kNameAt;
// The chunk type of a behaviour tree.
inline constexpr std::uint32_t kTreeType = MakeMagic("BHAV");
// The file header of a file written whole, without a saved map (version 2.5).
inline constexpr char kHeaderText[] = "IFF FILE 2.5:TYPE FOLLOWED BY SIZE\0 TOVIK MARRENDA & LUREL 1";

// Writes a chunk header to `at` (kChunkHeaderSize bytes, zeroed by the
// caller): `dataSize` is the data's, the name is cut to leave its zero.
inline void WriteChunkHeader(unsigned char* at, std::uint32_t type, std::uint32_t dataSize, std::int16_t id,
                             const char* name, std::size_t nameLength)
{
    WriteU32BE(at + kTypeAt, type);
    WriteU32BE(at + kSizeAt, kChunkHeaderSize + dataSize);
    WriteU16BE(at + kIdAt, static_cast<std::uint16_t>(id));
    std::memcpy(at + kNameAt, name, nameLength < kNameSize - 1 ? nameLength : kNameSize - 1);
}

} // namespace EChunkFileLayout
