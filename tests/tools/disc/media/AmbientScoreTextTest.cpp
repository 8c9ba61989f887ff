/*
 * Compiles ambient score texts and checks the source record that the score writer takes. Fields
 * before the first "sound" line belong to the score, and those after it to the most recent sound.
 * The refusals pin the complete message with its line number.
 */
#include "tools/disc/media/AmbientScoreText.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using tavsdisc::AmbientScoreSource;
using tavsdisc::CompileAmbientScoreText;

// The score's fields, a point sound and a box sound land where the writer
// takes them: a box keeps its lowest x with its highest y and z.
TEST(AmbientScoreText, FieldsPointsAndBoxesMakeTheScore)
{
    // Indentation, a trailing # note and a hexadecimal number are all accepted.
    const char* text = "minimum 1\nslots 3 # at once\nvolume 80\n"
                       "sound\n  kind 0\n  flags 0x12\n  at 1 2 3\n  distance 200\n  hours 22 6\n  samples a b\n"
                       "sound\n  kind 2\n  box 0 10 1 30 40 8\n  volume 70\n  probability 60\n  direction 64\n"
                       "  spread 5\n  speed 15\n  samples c\n";
    AmbientScoreSource score;
    std::string error;
    ASSERT_TRUE(CompileAmbientScoreText("garden", text, score, error)) << error;
    EXPECT_EQ(score.name, "garden");
    // The text and the record use different words: "minimum" fills targetCount, "slots" fills
    // maxSounds and "volume" fills thirdByte.
    EXPECT_EQ(score.targetCount, 1);
    EXPECT_EQ(score.maxSounds, 3);
    EXPECT_EQ(score.thirdByte, 80);
    ASSERT_EQ(score.sounds.size(), 2u);
    const auto& point = score.sounds[0];
    EXPECT_EQ(point.first, (std::array<float, 3>{1, 2, 3}));
    // Volume, flags, kind, probability, distance, hours, direction, spread,
    // speed; a sound is at full volume unless it says.
    EXPECT_EQ(point.bytes, (std::array<std::uint8_t, 10>{100, 0x12, 0, 0, 200, 22, 6, 0, 0, 0}));
    // Sample names are kept as resource ids, in the order they were written.
    EXPECT_EQ(point.sampleIds, (std::vector<std::uint32_t>{tavsdisc::ResourceId("a"), tavsdisc::ResourceId("b")}));
    const auto& box = score.sounds[1];
    // The text gives the corners (0, 10, 1) and (30, 40, 8). The record swaps y and z between
    // them, so first is not the lowest corner.
    EXPECT_EQ(box.first, (std::array<float, 3>{0, 40, 8}));
    EXPECT_EQ(box.second, (std::array<float, 3>{30, 10, 1}));
    // Fields the text leaves out, here flags, distance and hours, stay 0; volume alone starts at
    // 100.
    EXPECT_EQ(box.bytes, (std::array<std::uint8_t, 10>{70, 0, 2, 60, 0, 0, 0, 64, 5, 15}));
}

TEST(AmbientScoreText, RefusalsNameTheLine)
{
    // Numbers must be whole and fit a byte, so -1, 256 and 0x1g get the same refusal. The box with
    // its corners in the wrong order is refused, not sorted: its x runs from 5 down to 1.
    const struct
    {
        const char* text;
        const char* error;
    } kCases[] = {
        {"minimum 256\n", "line 1: minimum takes a number 0 to 255"},
        {"tempo 3\n", "line 1: unknown score field 'tempo' (minimum, slots, volume, sound)"},
        {"sound\n  colour 2\n", "line 2: unknown sound field 'colour'"},
        {"sound\n  kind -1\n", "line 2: kind takes a number 0 to 255"},
        {"sound\n  flags 0x1g\n", "line 2: flags takes a number 0 to 255"},
        {"sound\n  hours 22\n", "line 2: hours takes a start and an end hour 0 to 24"},
        {"sound\n  at 1 2\n", "line 2: at takes x, y and z"},
        {"sound\n  box 0 0 0 1 1\n", "line 2: box takes the lowest corner's x, y, z and the highest's"},
        {"sound\n  box 5 0 0 1 1 1\n", "line 2: box: the first corner must be the lowest on every axis"},
        {"sound\n  samples\n", "line 2: samples takes one or more sample names"},
        {"sound 3\n", "line 1: sound takes nothing; its fields follow on lines of their own"},
    };
    for (const auto& c : kCases)
    {
        AmbientScoreSource score;
        std::string error;
        EXPECT_FALSE(CompileAmbientScoreText("s", c.text, score, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
