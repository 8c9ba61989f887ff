// An engine file over bytes in memory, for readers that take an EFile.
#pragma once

#include "foundation/io/EMemoryFile.h"

#include <vector>

// Owns its bytes, so a test can hand over a vector it builds.
using MemoryFile = EOwnedMemoryFile;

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
