// An engine file over bytes in memory, for readers that take an EFile.
#pragma once

#include "foundation/EMemoryFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Owns its bytes, so a test can hand over a vector it builds.
class MemoryFile : public EMemoryFile
{
public:
    explicit MemoryFile(std::vector<unsigned char> bytes) : EMemoryFile(nullptr, 0), mBytes(std::move(bytes))
    {
        Rebind(mBytes.data(), static_cast<unsigned int>(mBytes.size()));
    }

private:
    std::vector<unsigned char> mBytes;
};

// Big-endian words for building fixtures by hand.
inline void PushU32(std::vector<unsigned char>& bytes, unsigned int value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

inline void PushU16(std::vector<unsigned char>& bytes, unsigned int value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}
