/*
 * Feeds malformed level sources to the level text compiler and checks that each is refused with
 * its exact message. Each row of the table below becomes a test of its own through one shared
 * body. Most messages open with a line number; those on special instances, the file version and a
 * full list have none.
 */
#include "tools/disc/level/LevelCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct BadText
{
    // Ends the generated test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    const char* error;
};

// One more than the raycast list holds.
const char* ElevenRaycastPieces()
{
    // Static, so that the pointer returned stays valid for the table row that keeps it.
    static const std::string text = [] {
        std::string out;
        for (int i = 0; i < 11; ++i)
            out += "piece a 0 0 0 0 1 raycast\n";
        return out;
    }();
    return text.c_str();
}

class LevelText : public testing::TestWithParam<BadText>
{
};

} // namespace

TEST_P(LevelText, RefusesWithTheLine)
{
    tavsdisc::LevelImage image;
    std::string error;
    EXPECT_FALSE(tavsdisc::CompileLevelText(GetParam().text, image, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, LevelText,
    testing::Values(
        BadText{"verb", "piece a 0 0 0 0 1\nhouse\n", "line 2: unknown statement 'house'"},
        BadText{"piece", "piece a 0 0 0 1\n", "line 1: piece needs MODEL SUBMODEL X Y Z RADIUS"},
        BadText{"light_kind", "light spot 1 1 1 1\n", "line 1: unknown light kind 'spot'"},
        BadText{"option", "model a 1 2 3 shiny\n", "line 1: unknown option 'shiny'"},
        BadText{"level_alone", "level a b c d\n", "line 1: level belongs to a midlot above it"},
        BadText{"mask_rows", "mask 0 0 4 2\nrow 1010\n", "line 2: the last mask needs 1 more rows"},
        BadText{"row_width", "mask 0 0 4 1\nrow 101\n", "line 2: row needs 4 bits of 0 and 1"},
        BadText{"mask_size", "mask 0 0 300 1\n", "line 1: mask needs XOFFSET YOFFSET XSIZE YSIZE, each 0 to 255"},
        BadText{"four_masks", "mask 0 0 0 0\nmask 0 0 0 0\nmask 0 0 0 0\nmask 0 0 0 0\n",
                "line 4: a level holds 3 masks"},
        BadText{"specials", "piece a 0 0 0 0 1\nspecial 2\n", "2 special instances after 0 skydomes, in 1 instances"},
        BadText{"file_version", "file-version 40\n", "the writer makes file version 52 only"},
        BadText{"full_list", ElevenRaycastPieces(), "a list of the level is full"}),
    [](const testing::TestParamInfo<BadText>& row) { return std::string(row.param.name); });
