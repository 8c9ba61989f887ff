/*
 * Shared helpers for the save dumps: one adds formatted text to a growing string, one turns wide
 * text into ASCII, and one reads a record's version before its contents are described.
 */
#include "tools/dump/DumpText.h"

#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/ReconBuilder.h"

#include <cstdarg>
#include <cstdio>

namespace dumptext
{

void Append(std::string& out, const char* format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out += line;
}

std::string Printable(const unsigned short* text)
{
    std::string out;
    // A null pointer ends the loop at once and gives an empty string.
    for (; text && *text; ++text)
        out += *text >= 32 && *text < 127 ? static_cast<char>(*text) : '?';
    return out;
}

bool ReadRecordVersion(const std::vector<unsigned char>& block, std::string& out, int& version)
{
    if (block.size() < static_cast<std::size_t>(kReconBlockHeaderSize))
    {
        Append(out, "  refused: %zu bytes hold no %d-byte record header\n", block.size(), kReconBlockHeaderSize);
        return false;
    }
    // A block converted for the other byte order says so in its first byte.
    const bool converted = block[0] == 1;
    // With a first byte of 1, bytes 4 to 7 of 00 00 00 2A give version 42.
    version = converted ? ReadS32BE(block.data() + 4) : ReadS32LE(block.data() + 4);
    return true;
}

} // namespace dumptext
