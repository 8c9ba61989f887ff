// The program's small scanner and its number parsers.
//
// Sscanf reads the conversions 'c', 'd', 'i', 'e', 'f', 'g', 's' and 'x'.
// White space in the format matches nothing; every other character must
// match the input. Before each conversion white space in the input is
// skipped. Widths are not read: a digit after '%' ends scanning.
//
// Every target carries its type and, for text, its size, so that a wrong
// argument ends scanning instead of writing through the wrong type, and '%s'
// never writes past its buffer:
// - '%c' stores into a char* (or the first byte of a char array);
// - '%d' and '%i' into an int*, '%e', '%f' and '%g' into a float*, '%x' into
//   a std::uint32_t*;
// - '%s' into a char array, whose size the compiler supplies, or into
//   ScanText(buffer, size) for a buffer known by pointer. A word that does
//   not fit is stored cut and terminated but not counted, and scanning ends
//   there, so the caller sees that it was cut.
// A null target takes the input without storing it; only '%c' counts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// Tab, line feed, form feed, carriage return and space (not vertical tab).
bool IsSpace(char c);

// Skip spaces, take an optional '-' and decimal digits, and stop at anything
// else. No '+', no overflow check (the value wraps). `end`, when given,
// receives the position where parsing stopped.
int local_atoi(const char* text, const char** end);
int AtoI(const char* text);
// As local_atoi, then an optional '.' and fraction digits, all in single
// precision; no exponent.
float local_atof(const char* text, const char** end);
float AtoF(const char* text);

// Where one conversion stores its value.
struct ScanTarget
{
    enum class Kind : unsigned char
    {
        Char,
        Int,
        Float,
        Hex,
        Text,
    };
    Kind kind;
    void* pointer;
    std::size_t capacity; // bytes of a Text buffer, terminator included
};

inline ScanTarget ScanText(char* buffer, std::size_t size)
{
    return ScanTarget{ScanTarget::Kind::Text, buffer, size};
}

// The scanner proper; Sscanf builds the targets. Returns the number of
// conversions stored.
int SscanfTargets(const char* input, const char* format, const ScanTarget* targets, int count);

namespace scan_detail
{

template <typename>
inline constexpr bool kUnsupported = false;

template <typename T>
ScanTarget MakeTarget(T&& argument)
{
    using Bare = std::remove_reference_t<T>;
    using Plain = std::remove_cv_t<Bare>;
    if constexpr (std::is_same_v<Plain, ScanTarget>)
    {
        return argument;
    }
    else if constexpr (std::is_array_v<Bare>)
    {
        static_assert(std::is_same_v<std::remove_extent_t<Bare>, char>, "Sscanf: a text target is a char array");
        return ScanTarget{ScanTarget::Kind::Text, argument, std::extent_v<Bare>};
    }
    else if constexpr (std::is_same_v<Plain, std::nullptr_t>)
    {
        return ScanTarget{ScanTarget::Kind::Char, nullptr, 0};
    }
    else if constexpr (std::is_same_v<Plain, char*>)
    {
        return ScanTarget{ScanTarget::Kind::Char, argument, 1};
    }
    else if constexpr (std::is_same_v<Plain, int*>)
    {
        return ScanTarget{ScanTarget::Kind::Int, argument, sizeof(int)};
    }
    else if constexpr (std::is_same_v<Plain, float*>)
    {
        return ScanTarget{ScanTarget::Kind::Float, argument, sizeof(float)};
    }
    else if constexpr (std::is_same_v<Plain, std::uint32_t*>)
    {
        return ScanTarget{ScanTarget::Kind::Hex, argument, sizeof(std::uint32_t)};
    }
    else
    {
        static_assert(kUnsupported<T>, "Sscanf: targets are char*, char arrays, ScanText, int*, float* "
                                       "or std::uint32_t*");
    }
}

} // namespace scan_detail

template <typename... Targets>
int Sscanf(const char* input, const char* format, Targets&&... targets)
{
    if constexpr (sizeof...(Targets) == 0)
    {
        return SscanfTargets(input, format, nullptr, 0);
    }
    else
    {
        const ScanTarget list[] = {scan_detail::MakeTarget(std::forward<Targets>(targets))...};
        return SscanfTargets(input, format, list, static_cast<int>(sizeof...(Targets)));
    }
}
