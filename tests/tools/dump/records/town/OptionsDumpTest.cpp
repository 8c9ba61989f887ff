/*
 * Compares the whole description of an options file with the expected text, for a file of the full
 * 1024 bytes, a longer one, a short one with odd bytes and an empty one.
 */
#include "tools/dump/records/town/OptionsDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Zeros fill the file up to size and do not count as text: the first case has 68 bytes of text in
// 1024.
std::vector<unsigned char> File(const std::string& text, std::size_t size)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.resize(size, 0);
    return bytes;
}

TEST(OptionsDump, ListsWhatTheGameReads)
{
    const std::string written = "[Options]\nSFXVolume=0.800\n\n[Unlocks]\nMPGhost=true\nVovedOravi=false\n\n";
    std::vector<unsigned char> longer = File(written, 1024);
    // The added byte lies past the first 1024, so the entries and the 68 bytes of text stay as
    // they were and only a note is added.
    longer.push_back('x');
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* text;
    } cases[] = {
        {"written", File(written, 1024),
         "options file, 1024 bytes, 68 bytes of text\n[Options]\n  SFXVolume = 0.800\n[Unlocks]\n  MPGhost = true\n"
         "  VovedOravi = false\n"},
        {"longer", longer,
         "options file, 1025 bytes, 68 bytes of text\n  the game reads only its first 1024 bytes\n[Options]\n"
         "  SFXVolume = 0.800\n[Unlocks]\n  MPGhost = true\n  VovedOravi = false\n"},
        {"shorter and odd", File("[A\x01]\nk=\xE9\\\n", 12),
         "options file, 12 bytes, 10 bytes of text\n  shorter than the 1024 bytes the game writes\n[A\\x01]\n"
         "  k = \\xE9\\x5C\n"},
        {"empty",
         {},
         "options file, 0 bytes, 0 bytes of text\n  shorter than the 1024 bytes the game writes\n"
         "  no entry the game reads\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeOptionsFile(c.bytes), c.text) << c.name;
}
} // namespace
