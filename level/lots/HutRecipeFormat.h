// The stored form of a prefab house recipe, shared by the reader, the
// compiler of tools/ and the dumper: a run of records of 32-bit
// little-endian words. A record's first word holds its type (a character)
// in bits 24..31, a sub-version in bits 8..15 and in bits 0..7 the number of
// payload words that follow. Payload words are numbered from 1 and each type
// takes its own by position.
//
// Resource names: a shell of catalogue name N keeps its furnished recipe as
// N_fur_bin, its unfurnished one as N_unfur_bin and a plain one as N_bin; an
// upgrade level L of base B is named B_upLL first (B_up02_unfur_bin).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hutformat
{

inline constexpr std::size_t kWordSize = 4;

// Record types.
inline constexpr char kHeader = 'e';
inline constexpr char kFloor = 'F';
inline constexpr char kObjectFloor = 'f';
inline constexpr char kShortWall = 's';
inline constexpr char kLongWall = 't';
// The six letters that all mean an object record.
inline constexpr char kObjectTypes[] = {'d', 'g', 'h', 'o', 'r', 'w'};
inline constexpr char kObject = 'o';

// Payload words each type takes (the n of a record may say more).
inline constexpr unsigned kHeaderWords = 2;      // size, price
inline constexpr unsigned kFloorWords = 4;       // y, x, level, pattern
inline constexpr unsigned kObjectWords = 5;      // y, x, level, direction, GUID
inline constexpr unsigned kObjectFloorWords = 3; // y, x, level
// y, x, level, mask, style, unused, this side, other side.
inline constexpr unsigned kShortWallWords = 8;
// y, x, level, mask, style, this side, other side, diagonal side 1 and 2,
// floor value 1 and 2.
inline constexpr unsigned kLongWallWords = 11;
// A short wall whose style word lies above this is an object record.
inline constexpr std::uint32_t kObjectInWallStyle = 10000;
// Sub-versions of the header that keep their price; below, the price is
// the sum of the objects' catalogue prices.
inline constexpr unsigned kFirstReadHeaderVersion = 1;
inline constexpr unsigned kLastReadHeaderVersion = 3;
inline constexpr unsigned kPricedHeaderVersion = 3;
inline constexpr std::uint32_t kDefaultSize = 16;

constexpr bool IsObjectType(char type)
{
    for (char t : kObjectTypes)
        if (t == type)
            return true;
    return false;
}

// The payload words a type takes; 0 for a type the reader skips.
constexpr unsigned PayloadWords(char type)
{
    switch (type)
    {
    case kHeader:
        return kHeaderWords;
    case kFloor:
        return kFloorWords;
    case kObjectFloor:
        return kObjectFloorWords;
    case kShortWall:
        return kShortWallWords;
    case kLongWall:
        return kLongWallWords;
    default:
        return IsObjectType(type) ? kObjectWords : 0;
    }
}

constexpr std::uint32_t MakeHeaderWord(char type, unsigned subVersion, unsigned count)
{
    return (std::uint32_t{static_cast<unsigned char>(type)} << 24) | ((subVersion & 0xFF) << 8) | (count & 0xFF);
}
constexpr char HeaderType(std::uint32_t word)
{
    return static_cast<char>(word >> 24);
}
constexpr unsigned HeaderSubVersion(std::uint32_t word)
{
    return (word >> 8) & 0xFF;
}
constexpr unsigned HeaderCount(std::uint32_t word)
{
    return word & 0xFF;
}

inline std::uint32_t ReadWord(const unsigned char* at)
{
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}
inline void AppendWord(std::string& out, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
}

// Names.
inline constexpr char SHELL_TOKEN_SEP[] = "_";
inline constexpr char SHELL_FURNISHED_TOKEN[] = "fur";
inline constexpr char SHELL_UNFURNISHED_TOKEN[] = "unfur";
inline constexpr char BINARY_NAME_SUFFIX[] = "_bin";
inline constexpr char SHELL_UP_TOKEN[] = "up";

enum class Variant
{
    kFurnished,
    kUnfurnished,
    kPlain,
};

inline std::string ResourceName(const std::string& base, Variant variant)
{
    switch (variant)
    {
    case Variant::kFurnished:
        return base + SHELL_TOKEN_SEP + SHELL_FURNISHED_TOKEN + BINARY_NAME_SUFFIX;
    case Variant::kUnfurnished:
        return base + SHELL_TOKEN_SEP + SHELL_UNFURNISHED_TOKEN + BINARY_NAME_SUFFIX;
    case Variant::kPlain:
        break;
    }
    return base + BINARY_NAME_SUFFIX;
}

// B_upLL; levels are written with at least two digits.
inline std::string LevelName(const std::string& base, int level)
{
    std::string digits = std::to_string(level < 0 ? -level : level);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return base + "_up" + (level < 0 ? "-" : "") + digits;
}

} // namespace hutformat
