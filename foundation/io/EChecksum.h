// The program's one 32-bit checksum, CRC-32 (the reflected ISO 3309 /
// IEEE 802.3 code), over bytes, over a text, and as the name hash that makes
// differently written references to one resource name agree.
#pragma once

#include <cstdint>

class EChecksum
{
public:
    // The standard CRC-32 of `length` bytes; 0 for no bytes.
    static unsigned Compute(const void* data, int length);
    // The standard CRC-32 of the text's bytes up to its terminator,
    // case-sensitive; 0 for an empty or null text.
    static unsigned Compute(const char* text);
    // The CRC-32 of the name with 'a'-'z' upper-cased, every byte other than
    // 'A'-'Z' and '0'-'9' turned into '_', and a '_' put in front of a leading
    // digit. A seed of 0 starts a hash; any other seed continues the hash it
    // was returned by, so hashing a name in pieces gives the hash of the
    // whole. A null name hashes like the empty one (0, or the seed).
    static unsigned ComputeSymbol(const char* name, unsigned seed);

    // The byte-at-a-time table (reversed polynomial 0xEDB88320).
    static const std::uint32_t (&m_table)[256];
};
