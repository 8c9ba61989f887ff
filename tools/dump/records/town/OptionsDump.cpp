/*
 * Lists an options file by handing at most gFileSize bytes to SharedOptionsManager::ParseText and
 * printing the dictionary it fills. Size notes come first, then the sections with their entries.
 */
#include "tools/dump/records/town/OptionsDump.h"

#include "simulation/town/neighborhood/SharedOptionsManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Control characters and bytes above ASCII as \xNN, so the listing stays
// one entry a line whatever the file holds.
std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
    {
        // The backslash is escaped too, as \x5C, so a literal \x41 in the file can't be mistaken
        // for an escape made here.
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += static_cast<char>(c);
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}
} // namespace

std::string DescribeOptionsFile(const std::vector<unsigned char>& bytes)
{
    constexpr unsigned kSize = SharedOptionsManager::gFileSize;
    const unsigned read = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), kSize));
    const char* text = reinterpret_cast<const char*>(bytes.data());
    // An empty vector may have a null data pointer, so memchr is skipped when there is nothing to
    // read.
    const void* zero = read ? std::memchr(text, 0, read) : nullptr;
    // Text ends at the first zero byte, or at the cap if there is none: "a=1" followed by zeros
    // counts as 3 bytes.
    const unsigned textLength = zero ? static_cast<unsigned>(static_cast<const char*>(zero) - text) : read;

    std::string out =
        "options file, " + std::to_string(bytes.size()) + " bytes, " + std::to_string(textLength) + " bytes of text\n";
    if (bytes.size() > kSize)
        out += "  the game reads only its first " + std::to_string(kSize) + " bytes\n";
    else if (bytes.size() < kSize)
        out += "  shorter than the " + std::to_string(kSize) + " bytes the game writes\n";

    SharedOptionsManager::Dictionary dictionary;
    SharedOptionsManager::ParseText(text, read, dictionary);
    if (dictionary.empty())
        out += "  no entry the game reads\n";
    for (const auto& [section, entries] : dictionary)
    {
        out += "[" + Printable(section) + "]\n";
        for (const auto& [key, value] : entries)
            out += "  " + Printable(key) + " = " + Printable(value) + "\n";
    }
    return out;
}
