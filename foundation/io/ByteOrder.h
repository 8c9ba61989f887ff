// Explicit byte order for everything that crosses a file or a stream. Engine
// formats are big-endian (the console's own order), save records are
// little-endian; the host order never leaks into a format, and nothing is read
// by laying a struct over bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

// Builds and splits 16-, 32- and 64-bit values one byte at a time with shifts, so the result is
// the same on any host and the pointer needs no alignment. The unsigned functions do the byte
// work; the signed and float ones only reinterpret their bits, and ReadBE and WriteBE pick one of
// the big-endian set by the field's type. Nothing here checks a length: the caller must hold as
// many bytes as the value is wide.
inline std::uint16_t ReadU16BE(const void* source)
{
    const auto* b = static_cast<const std::uint8_t*>(source);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

inline std::uint32_t ReadU32BE(const void* source)
{
    const auto* b = static_cast<const std::uint8_t*>(source);
    // Each byte is widened before its shift: left as a promoted int, a first byte of 0x80 or more
    // would be shifted into the sign bit.
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

inline std::uint64_t ReadU64BE(const void* source)
{
    const auto* b = static_cast<const std::uint8_t*>(source);
    // The high word must be 64 bits wide before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return (std::uint64_t{ReadU32BE(b)} << 32) | ReadU32BE(b + 4);
}

inline std::int16_t ReadS16BE(const void* source)
{
    // The cast brings back the sign: bytes FF FE read as 0xFFFE and become -2.
    return static_cast<std::int16_t>(ReadU16BE(source));
}

inline std::int32_t ReadS32BE(const void* source)
{
    return static_cast<std::int32_t>(ReadU32BE(source));
}

inline float ReadF32BE(const void* source)
{
    // Copies the bit pattern without converting the number: 3F 80 00 00 gives 1.0f.
    return std::bit_cast<float>(ReadU32BE(source));
}

inline std::uint16_t ReadU16LE(const void* source)
{
    const auto* b = static_cast<const std::uint8_t*>(source);
    // Bytes 34 12 give 0x1234; ReadU16BE would make 0x3412 of the same two.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

inline std::uint32_t ReadU32LE(const void* source)
{
    const auto* b = static_cast<const std::uint8_t*>(source);
    return b[0] | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

inline std::uint64_t ReadU64LE(const void* source)
{
    const auto* b = static_cast<const std::uint8_t*>(source);
    // The low word comes first here, and its bytes are little-endian too, so the eight bytes run
    // from least to most significant.
    return ReadU32LE(b) | (std::uint64_t{ReadU32LE(b + 4)} << 32);
}

inline std::int16_t ReadS16LE(const void* source)
{
    return static_cast<std::int16_t>(ReadU16LE(source));
}

inline std::int32_t ReadS32LE(const void* source)
{
    return static_cast<std::int32_t>(ReadU32LE(source));
}

inline float ReadF32LE(const void* source)
{
    return std::bit_cast<float>(ReadU32LE(source));
}

inline void WriteU16BE(void* destination, std::uint16_t value)
{
    auto* b = static_cast<std::uint8_t*>(destination);
    b[0] = static_cast<std::uint8_t>(value >> 8);
    // The narrowing cast keeps the low eight bits, so no mask is needed: 0x1234 is stored as 12
    // 34.
    b[1] = static_cast<std::uint8_t>(value);
}

inline void WriteU32BE(void* destination, std::uint32_t value)
{
    auto* b = static_cast<std::uint8_t*>(destination);
    b[0] = static_cast<std::uint8_t>(value >> 24);
    b[1] = static_cast<std::uint8_t>(value >> 16);
    b[2] = static_cast<std::uint8_t>(value >> 8);
    b[3] = static_cast<std::uint8_t>(value);
}

inline void WriteU64BE(void* destination, std::uint64_t value)
{
    auto* b = static_cast<std::uint8_t*>(destination);
    WriteU32BE(b, static_cast<std::uint32_t>(value >> 32));
    WriteU32BE(b + 4, static_cast<std::uint32_t>(value));
}

inline void WriteS16BE(void* destination, std::int16_t value)
{
    // Conversion to unsigned is modulo 65536, so -2 is stored as FF FE and ReadS16BE returns -2
    // again.
    WriteU16BE(destination, static_cast<std::uint16_t>(value));
}

inline void WriteS32BE(void* destination, std::int32_t value)
{
    WriteU32BE(destination, static_cast<std::uint32_t>(value));
}

inline void WriteF32BE(void* destination, float value)
{
    WriteU32BE(destination, std::bit_cast<std::uint32_t>(value));
}

inline void WriteU16LE(void* destination, std::uint16_t value)
{
    auto* b = static_cast<std::uint8_t*>(destination);
    b[0] = static_cast<std::uint8_t>(value);
    b[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteU32LE(void* destination, std::uint32_t value)
{
    auto* b = static_cast<std::uint8_t*>(destination);
    b[0] = static_cast<std::uint8_t>(value);
    b[1] = static_cast<std::uint8_t>(value >> 8);
    b[2] = static_cast<std::uint8_t>(value >> 16);
    b[3] = static_cast<std::uint8_t>(value >> 24);
}

inline void WriteU64LE(void* destination, std::uint64_t value)
{
    auto* b = static_cast<std::uint8_t*>(destination);
    // Low word first, the mirror of ReadU64LE; the two must keep the same word order for a value
    // to survive the round trip.
    WriteU32LE(b, static_cast<std::uint32_t>(value));
    WriteU32LE(b + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void WriteS16LE(void* destination, std::int16_t value)
{
    WriteU16LE(destination, static_cast<std::uint16_t>(value));
}

inline void WriteS32LE(void* destination, std::int32_t value)
{
    WriteU32LE(destination, static_cast<std::uint32_t>(value));
}

inline void WriteF32LE(void* destination, float value)
{
    WriteU32LE(destination, std::bit_cast<std::uint32_t>(value));
}

// A field of its own type at `source`, big-endian: for a layout written once
// as a list of its fields, each read and written by its type.
template <typename T>
T ReadBE(const void* source)
{
    // Enums and pointers do not pass, so an enum field has to be read as its underlying integer
    // and cast by the caller. A bool does pass, and any nonzero byte reads as true.
    static_assert(std::is_arithmetic_v<T>, "a field is a number");
    if constexpr (std::is_floating_point_v<T>)
    {
        // A double stops the build here instead of being read as an integer of the same size.
        static_assert(sizeof(T) == 4, "a float field is 32-bit");
        return ReadF32BE(source);
    }
    else if constexpr (sizeof(T) == 1)
        return static_cast<T>(*static_cast<const std::uint8_t*>(source));
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(ReadU16BE(source));
    else if constexpr (sizeof(T) == 4)
        return static_cast<T>(ReadU32BE(source));
    else
    {
        static_assert(sizeof(T) == 8, "a field is 8, 16, 32 or 64 bits wide");
        return static_cast<T>(ReadU64BE(source));
    }
}

// T is normally deduced from the argument, and it alone sets how many bytes are written: a plain
// literal 1 is an int and takes four. For a narrower field, name the type, as in
// WriteBE<std::uint16_t>(out, 1), or the following fields are displaced.
template <typename T>
void WriteBE(void* destination, T value)
{
    static_assert(std::is_arithmetic_v<T>, "a field is a number");
    if constexpr (std::is_floating_point_v<T>)
    {
        // An unsuffixed literal such as 1.0 is a double and is refused; write 1.0f.
        static_assert(sizeof(T) == 4, "a float field is 32-bit");
        WriteF32BE(destination, value);
    }
    else if constexpr (sizeof(T) == 1)
        *static_cast<std::uint8_t*>(destination) = static_cast<std::uint8_t>(value);
    else if constexpr (sizeof(T) == 2)
        WriteU16BE(destination, static_cast<std::uint16_t>(value));
    else if constexpr (sizeof(T) == 4)
        WriteU32BE(destination, static_cast<std::uint32_t>(value));
    else
    {
        static_assert(sizeof(T) == 8, "a field is 8, 16, 32 or 64 bits wide");
        WriteU64BE(destination, static_cast<std::uint64_t>(value));
    }
}
