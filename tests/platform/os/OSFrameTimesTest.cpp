/*
 * Checks the frame time recorder from end to end: marks gathered into frames, frames written as
 * text and parsed back, and a run of frames summarised. Times are held in seconds but written in
 * milliseconds. The recorder's state is shared by the whole process, so the test that uses it
 * switches recording off again before its assertions.
 */
#include "platform/os/OSFrameTimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds a frame from milliseconds, leaving phases and first uses as the type sets them; the
// expected text relies on those being zero.
OSFrameTime Frame(std::uint32_t number, double ms)
{
    OSFrameTime f;
    f.frame = number;
    f.seconds = ms * 1e-3;
    return f;
}

// The text a run writes is what the bench reads: the exact bytes of two
// frames, and the same frames read back.
TEST(OSFrameTimes, TheTextHoldsAHeaderAndALineAFrameAndReadsBack)
{
    OSFrameTime first = Frame(7, 12.5);
    first.phases[static_cast<int>(OSFramePhase::kDrawWait)] = 0.004;
    // This is 0.0125 ms, which three decimals round to 0.013. The loss is why this phase is not
    // among the values compared after reading back.
    first.phases[static_cast<int>(OSFramePhase::kEnd)] = 0.0000125;
    first.firstUses[static_cast<int>(OSFrameFirstUse::kTexture)] = 3;
    OSFrameTime second = Frame(8, 0.25);
    second.firstUses[static_cast<int>(OSFrameFirstUse::kProgram)] = 1;
    const std::string text = OSFrameTimesText({first, second});
    EXPECT_EQ(text, "# frame ms draw_wait loads present movie ui game streaming audio draw end programs textures\n"
                    "7 12.500 4.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.013 0 3\n"
                    "8 0.250 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 1 0\n");
    std::vector<OSFrameTime> read;
    std::string error;
    ASSERT_TRUE(OSParseFrameTimes(text, read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].frame, 7u);
    EXPECT_DOUBLE_EQ(read[0].seconds, 0.0125);
    EXPECT_DOUBLE_EQ(read[0].phases[static_cast<int>(OSFramePhase::kDrawWait)], 0.004);
    EXPECT_EQ(read[0].firstUses[static_cast<int>(OSFrameFirstUse::kTexture)], 3u);
    EXPECT_EQ(read[1].firstUses[static_cast<int>(OSFrameFirstUse::kProgram)], 1u);
    // A header alone is a valid text of no frames, and parsing it must also drop the two frames
    // still in the vector.
    EXPECT_TRUE(OSParseFrameTimes(OSFrameTimesText({}), read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST(OSFrameTimes, AMisshapenTextIsRefusedNamingItsLine)
{
    const std::string header = OSFrameTimesText({});
    const std::string good = "1 2 0 0 0 0 0 0 0 0 0 0 0 0\n";
    struct Row
    {
        std::string text;
        const char* reason;
    };
    // A line has 14 fields: the number, the total, ten phases and two counts. The reason counts
    // the fields that parsed before the first bad one, so a negative number gives 0 and a negative
    // time gives 1. 4294967296 is one past the largest 32-bit count and must be refused, not
    // wrapped to 0.
    const Row rows[] = {
        {"", "line 1 is '', not the frame times' header"},
        {"# frame ms\n" + good, "line 1 is '# frame ms'"},
        {header + good + "1 2 0 0\n", "line 3 holds 4 good fields of the 14 a frame has"},
        {header + "1 2 0 0 0 0 0 0 0 0 0 0 0 0 9\n", "line 2 holds more than 14 good fields"},
        {header + "-1 2 0 0 0 0 0 0 0 0 0 0 0 0\n", "line 2 holds 0 good fields"},
        {header + "1 -2 0 0 0 0 0 0 0 0 0 0 0 0\n", "line 2 holds 1 good fields"},
        {header + "1 2 0 0 0 0 0 0 0 0 0 0 0 x\n", "line 2 holds 13 good fields"},
        {header + "1 2 0 0 0 0 0 0 0 0 0 0 0 4294967296\n", "line 2 holds 13 good fields"},
    };
    for (const Row& row : rows)
    {
        // Starts with a frame in it, so that the emptiness checked below proves the parser cleared
        // it.
        std::vector<OSFrameTime> read = {Frame(1, 1.0)};
        std::string error;
        EXPECT_FALSE(OSParseFrameTimes(row.text, read, error)) << row.text;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        EXPECT_TRUE(read.empty()) << "a refused text leaves no frames";
    }
}

// The first second's frames are left out of the settled worst, however
// short they are: a run of many quick frames settles later.
TEST(OSFrameTimes, TheSummaryGivesTheDistributionAndTheWorstAfterTheFirstSecond)
{
    // One frame of 900 ms, four of 50, one of 40 and 94 of 10 make 100. In ascending order, index
    // 99 is the 900 ms frame, which is the expected p99; taking the 99th smallest instead would
    // give 50 ms.
    std::vector<OSFrameTime> frames;
    frames.push_back(Frame(1, 900.0));
    for (std::uint32_t i = 0; i < 4; ++i)
        frames.push_back(Frame(2 + i, 50.0));
    frames.push_back(Frame(6, 40.0));
    for (std::uint32_t i = 0; i < 94; ++i)
        frames.push_back(Frame(7 + i, 10.0));
    const OSFrameTimeSummary s = OSSummariseFrameTimes(frames, 1.0);
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.median, 0.010);
    EXPECT_DOUBLE_EQ(s.p99, 0.900);
    EXPECT_DOUBLE_EQ(s.worst, 0.900);
    EXPECT_EQ(s.settledFrom, 3u) << "900 + 50 + 50 ms are the first second";
    // Two 50 ms frames are left from index 3 on, so the worst is theirs and not the 900 ms of the
    // start.
    EXPECT_DOUBLE_EQ(s.settledWorst, 0.050);
    EXPECT_EQ(OSSummariseFrameTimes({}, 1.0).frames, 0u);
    // A run shorter than the settling time has no settled frames: the index equals the frame count
    // and the worst is 0.
    const OSFrameTimeSummary unsettled = OSSummariseFrameTimes({Frame(1, 5.0)}, 1.0);
    EXPECT_EQ(unsettled.settledFrom, 1u);
    EXPECT_DOUBLE_EQ(unsettled.settledWorst, 0.0);
}

// What the loop marks lands in the frame it marks; nothing is kept while
// recording is off.
TEST(OSFrameTimes, MarksGoToTheRunningFrameAndOnlyWhileRecording)
{
    OSHostRecordFrameTimes(false);
    OSHostFrameBegins(1);
    OSHostFrameFirstUse(OSFrameFirstUse::kProgram);
    OSHostFrameBegins(2);
    EXPECT_TRUE(OSHostFrameTimes().empty());

    OSHostRecordFrameTimes(true);
    OSHostFramePhaseEnds(OSFramePhase::kUi); // before any frame: nowhere
    OSHostFrameBegins(10);
    OSHostFramePhaseEnds(OSFramePhase::kGame);
    OSHostFrameFirstUse(OSFrameFirstUse::kTexture);
    OSHostFrameFirstUse(OSFrameFirstUse::kTexture);
    OSHostFrameBegins(11);
    OSHostFrameFirstUse(OSFrameFirstUse::kProgram);
    // A frame is closed by the next one beginning, so this call is what completes frame 11, while
    // 12 stays open.
    OSHostFrameBegins(12);
    const std::vector<OSFrameTime> kept = OSHostFrameTimes();
    OSHostRecordFrameTimes(false);
    ASSERT_EQ(kept.size(), 2u) << "the frame still running is not closed";
    EXPECT_EQ(kept[0].frame, 10u);
    EXPECT_EQ(kept[0].firstUses[static_cast<int>(OSFrameFirstUse::kTexture)], 2u);
    EXPECT_EQ(kept[0].firstUses[static_cast<int>(OSFrameFirstUse::kProgram)], 0u);
    // The phase is measured inside the frame, so it can't be longer than the whole.
    EXPECT_GE(kept[0].seconds, kept[0].phases[static_cast<int>(OSFramePhase::kGame)]);
    EXPECT_EQ(kept[1].frame, 11u);
    EXPECT_EQ(kept[1].firstUses[static_cast<int>(OSFrameFirstUse::kProgram)], 1u);
    EXPECT_DOUBLE_EQ(kept[1].phases[static_cast<int>(OSFramePhase::kUi)], 0.0);
}

} // namespace
