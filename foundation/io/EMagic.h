// The four-character tags that open the program's files, as the big-endian
// word a reader compares: MakeMagic("SHDR") is 0x53484452.
#pragma once

#include <cstdint>

constexpr std::uint32_t MakeMagic(const char (&text)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}
