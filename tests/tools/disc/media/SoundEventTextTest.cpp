/*
 * Compiles sound event texts and checks the payload bytes and the program words made from them.
 * The program comes back apart from the event, whose payload refers to it by a resource id.
 */
#include "tools/disc/media/SoundEventText.h"

#include <gtest/gtest.h>

namespace
{

using tavsdisc::CompileSoundEventText;
using tavsdisc::SoundEventSource;

// The text's fields land in the event record's bytes.
TEST(SoundEventText, FieldsListsAndProgramMakeTheRecord)
{
    const char* text = "type 3\nargs 1\npriority 5\ngroup 2\nvolume 700 # most\nchance 40\nloop 1\nduck 1\n"
                       "noretrigger 1\nsuperduck 9\nrange 4 60\nlist a stream:song\nlist\nprogram\n  noteon\n  end\n";
    SoundEventSource event;
    std::vector<std::uint32_t> program;
    std::string error;
    ASSERT_TRUE(CompileSoundEventText("e", text, event, program, error)) << error;
    // Each of these instructions becomes one 32-bit word, in the order written.
    EXPECT_EQ(program, (std::vector<std::uint32_t>{0x02000000u, 0x0C000000u}));
    const tavsdisc::Bytes bytes = tavsdisc::SoundEventPayload(event);
    const std::uint32_t a = tavsdisc::ResourceId("a");
    const std::uint32_t song = tavsdisc::ResourceId("song");
    // The track's id is made from the event's name, "e", with ".track" added, so renaming an event
    // changes this id too.
    const std::uint32_t track = tavsdisc::ResourceId("e.track");
    auto be = [](std::uint32_t v) {
        return std::vector<unsigned char>{static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    };
    // Numbers wider than a byte are stored high byte first: the volume 700 is 0x02, 0xBC. These 15
    // bytes are followed directly by the 32-bit words, with no padding. The bare "list" line is a
    // valid empty list, and stream:song is stored under the id of "song" alone.
    std::vector<unsigned char> want = {3, 1, 1, 5, 2, 0, 0x02, 0xBC, 40, 1, 1, 1, 9, 4, 60};
    for (std::uint32_t w : {2u, 2u, 0u, a, song, 0u, 0u, track})
    {
        auto b = be(w);
        want.insert(want.end(), b.begin(), b.end());
    }
    EXPECT_EQ(bytes, want);
}

TEST(SoundEventText, RefusalsNameTheLine)
{
    struct RefusalRow
    {
        const char* text;
        const char* why;
    };
    const RefusalRow rows[] = {
        {"type 32", "line 1: type takes a number 0 to 31"},
        {"\nchance 101", "line 2: chance takes a number 0 to 100"},
        {"colour 3", "line 1: unknown field 'colour'"},
        {"list x:y", "line 1: 'x:y' is neither a sample nor stream:NAME"},
        {"range 4", "line 1: range takes two numbers"},
        {"program\n", "line 1: a program of no instructions"},
        {"group 1\nprogram\n noteon\n bogus\n", "line 4: unknown instruction 'bogus'"},
    };
    for (const RefusalRow& row : rows)
    {
        SoundEventSource event;
        std::vector<std::uint32_t> program;
        std::string error;
        EXPECT_FALSE(CompileSoundEventText("e", row.text, event, program, error)) << row.text;
        // Searching backwards from position 0 is a starts-with test, so the message may go on
        // after the expected words.
        EXPECT_EQ(error.rfind(row.why, 0), 0u) << row.text << ": " << error;
    }
}

} // namespace
