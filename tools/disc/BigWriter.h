// Packed archives: a directory (one of three header kinds, with an optional
// trailer) followed by the packed files.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace tavsdisc
{

struct BigEntry
{
    std::string name;
    Bytes data;
};

struct BigTrailer
{
    char letter = 'L';
    int version = 0; // three digits
    std::uint32_t value = 0;
};

enum class BigKind
{
    kShort,    // 0xC0FB: 16-bit count and size, 3-byte fields
    kBigF,     // 'BIGF': 4-byte fields
    kBigWidth, // 'BIG' and a digit: fields of that many bytes (sizes at most 4)
};

// The directory and the files after it (each 4-byte aligned), offsets
// counted from the archive's start. Fails when a field cannot hold an
// offset or size, or the short kind's 16-bit fields overflow.
bool MakeBigArchive(const std::vector<BigEntry>& entries, BigKind kind, Bytes& out, std::string& error, int width = 4,
                    std::optional<BigTrailer> trailer = std::nullopt);

} // namespace tavsdisc
