// A 128-bit integer value: four 32-bit words kept most significant first.
// The constructor takes them least significant first.
#pragma once

#include <cstdint>

struct int128_t_base
{
    std::uint32_t words[4] = {}; // words[0] is the most significant
};

struct int128_t : int128_t_base
{
    constexpr int128_t() = default;
    constexpr int128_t(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3)
    {
        words[0] = w3;
        words[1] = w2;
        words[2] = w1;
        words[3] = w0;
    }

    // Word i counted from the least significant.
    constexpr std::uint32_t Word(int i) const { return words[3 - i]; }
    constexpr bool operator==(const int128_t& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1] && words[2] == other.words[2] &&
               words[3] == other.words[3];
    }
};

inline constexpr int128_t INT128_MIN(0, 0, 0, 0x80000000u);
inline constexpr int128_t INT128_MAX(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu);
inline constexpr int128_t UINT128_MIN(0, 0, 0, 0);
inline constexpr int128_t UINT128_MAX(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
