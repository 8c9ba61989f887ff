/*
 * Checks the text form of tracks in both directions: AssembleTrack turns text into 32-bit words,
 * or answers false with a reason, and DisassembleTrack turns words back into text. Small tables
 * pair a text with its expected word or refusal, and the last test sends whole programs through
 * both functions to show that nothing is lost on the way.
 */
#include "tools/disc/media/TrackAssembler.h"

#include <gtest/gtest.h>

namespace
{

using tavsdisc::AssembleTrack;
using tavsdisc::DisassembleTrack;

// Each instruction form as the bytes it stands for: opcode, A, B, C or an
// immediate over B and C.
TEST(TrackAssembler, EachFormWritesItsBytes)
{
    struct FormRow
    {
        const char* text;
        std::uint32_t word;
    };
    // The opcode is the top byte and A, B and C follow: move r11, r5 is 06 0B 05 00. An immediate
    // takes the low 16 bits, so 1024 is 0400, and r-1 is the byte FF.
    const FormRow rows[] = {
        {"noteon", 0x02000000u},          {"load r9, 1024", 0x04090400u},
        {"move r11, r5", 0x060B0500u},    {"random r4, r5, r6", 0x18040506u},
        {"list r5, 65535", 0x5505FFFFu},  {"sub r-1, r127", 0x11FF7F00u},
        {"word 0xF0000001", 0xF0000001u}, {"jump +0", 0x0D000000u},
    };
    for (const FormRow& row : rows)
    {
        std::vector<std::uint32_t> words;
        std::string error;
        ASSERT_TRUE(AssembleTrack(row.text, words, error)) << row.text << ": " << error;
        ASSERT_EQ(words.size(), 1u) << row.text;
        EXPECT_EQ(words[0], row.word) << row.text;
    }
}

TEST(TrackAssembler, LabelsCountFromTheWordAfterTheJump)
{
    std::vector<std::uint32_t> words;
    std::string error;
    // The words are test 0, jeq 1, noteon 2 and 3, end 4. The label is word 4 and counting starts
    // at word 2, so the jump holds 4 - 2 = 2.
    ASSERT_TRUE(AssembleTrack("test r1\njeq done # skip two\nnoteon\nnoteon\ndone: end\n", words, error)) << error;
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[1], 0x3E000002u);
}

TEST(TrackAssembler, RefusesWhatNoWordCanHold)
{
    struct RefusalRow
    {
        const char* text;
        const char* why;
    };
    // 65536, r128 and 0x100000000 are each one past the largest value their field takes.
    const RefusalRow rows[] = {
        {"bogus r1", "unknown instruction 'bogus'"},
        {"load r9", "takes 2 operands, not 1"},
        {"load r9, 65536", "does not fit 16 bits"},
        {"move r1, r128", "not a register"},
        {"back: test r1\njeq back", "jumps go forward only"},
        {"jne nowhere", "no label 'nowhere'"},
        {"a: end\na: end", "defined twice"},
        {"word 0x100000000", "one 32-bit number"},
    };
    for (const RefusalRow& row : rows)
    {
        std::vector<std::uint32_t> words;
        std::string error;
        EXPECT_FALSE(AssembleTrack(row.text, words, error)) << row.text;
        EXPECT_NE(error.find(row.why), std::string::npos) << row.text << ": " << error;
        // Searching back from position 0 can only match there, so the message has to start with
        // the line.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

// Any words, named or not, come back from their text as they were.
TEST(TrackAssembler, TextOfAnyWordsAssemblesToTheSameWords)
{
    const std::vector<std::uint32_t> programs[] = {
        {0x04090400u, 0x3E000001u, 0x02000000u, 0x0C000000u},
        // A jump past the end, a name with bytes it does not carry, a no-op and an illegal opcode.
        {0x0D000009u, 0x02010000u, 0x03010203u, 0xF0000000u},
        {0x0D000000u},
        {},
    };
    for (const auto& words : programs)
    {
        const std::string text = DisassembleTrack(words);
        std::vector<std::uint32_t> again;
        std::string error;
        ASSERT_TRUE(AssembleTrack(text, again, error)) << text << error;
        EXPECT_EQ(again, words) << text;
        EXPECT_EQ(DisassembleTrack(again), text);
    }
    // A distance of 0 from word 1 means word 2, and the label takes its name from that index.
    EXPECT_EQ(DisassembleTrack({0x04090400u, 0x3E000000u, 0x0C000000u}), "load r9, 1024\njeq at2\nat2:\nend\n");
}

} // namespace
