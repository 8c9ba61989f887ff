// Big-endian output for the writers of the disc formats: every number most
// significant byte first, as the engine reads it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tavsdisc
{

class ByteWriter
{
public:
    std::vector<std::uint8_t> bytes;

    void U8(unsigned int value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void U16(unsigned int value)
    {
        U8(value >> 8);
        U8(value);
    }
    void U32(std::uint32_t value)
    {
        U16(value >> 16);
        U16(value & 0xFFFF);
    }
    void S32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value)
    {
        std::uint32_t word;
        std::memcpy(&word, &value, 4);
        U32(word);
    }
    void Floats(const float* values, int n)
    {
        for (int i = 0; i < n; ++i)
            F32(values[i]);
    }
    void Raw(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Raw(const std::vector<std::uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
    // The text and a zero byte.
    void Text(const std::string& text)
    {
        Raw(text.data(), text.size());
        U8(0);
    }
    // A fixed field of n bytes, zero-padded; the text is cut to n - 1.
    void FixedText(const std::string& text, std::size_t n)
    {
        std::size_t used = text.size() < n ? text.size() : n - 1;
        Raw(text.data(), used);
        bytes.insert(bytes.end(), n - used, 0);
    }
};

// The identity as 16 floats, row by row.
inline const float* IdentityMatrix()
{
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return kIdentity;
}

} // namespace tavsdisc
