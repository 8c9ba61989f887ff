// The four-character tags that open the program's files and name their
// records, as the big-endian word a reader compares: MakeMagic("SHDR") is
// 0x53484452. The one way the program makes such a word, at compile time for
// its constants and at run time for a tag a user types.
#pragma once

#include <cstdint>

// Reads the first four characters of `text`, which must have them.
constexpr std::uint32_t MakeMagic(const char* text)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}
