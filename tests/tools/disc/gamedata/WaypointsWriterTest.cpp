/*
 * Compiles small waypoint texts and compares the records, links and error messages that come out.
 * Statements run from top to bottom, and a link can name only waypoints made above it, so the
 * order of the lines matters. The last test carries one description on into the binary writer,
 * which checks the limit on links again for itself.
 */
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using tavsdisc::CompileWaypointsText;
using tavsdisc::WaypointsDesc;

TEST(WaypointsText, RowsPointsAndLinks)
{
    WaypointsDesc desc;
    std::string error;
    // The row spreads 3 waypoints evenly from x 0 to 20, names them 10, 11 and 12, and joins
    // neighbours both ways. A link of three names is a chain: 11 with 20 and 20 with 21, but not
    // 11 with 21. The oneway gives 10 a link to 21 and nothing back. A kind may be a word or its
    // number.
    ASSERT_TRUE(CompileWaypointsText("# a street and an entrance\n"
                                     "row 10 0 0 20 0 0.5 3 street   # three\n"
                                     "point 20 10 4 0 main\n"
                                     "point 21 15 4 0 7\n"
                                     "link 11 20 21\n"
                                     "oneway 10 21\n",
                                     desc, error))
        << error;
    // This must stop the test on a mismatch, because the loop below indexes the expected table by
    // record.
    ASSERT_EQ(desc.records.size(), 5u);
    const struct
    {
        std::uint32_t name;
        float x;
        float y;
        float height;
        std::uint8_t code;
        std::vector<std::uint32_t> links;
    } kExpected[] = {
        {10, 0, 0, 0.5f, 0, {11, 21}}, {11, 10, 0, 0.5f, 0, {10, 12, 20}},
        {12, 20, 0, 0.5f, 0, {11}},    {20, 10, 4, 0, 8, {11, 21}},
        {21, 15, 4, 0, 7, {20}},
    };
    for (std::size_t i = 0; i < desc.records.size(); ++i)
    {
        const auto& r = desc.records[i];
        const auto& e = kExpected[i];
        EXPECT_EQ(r.name, e.name) << i;
        EXPECT_FLOAT_EQ(r.x, e.x) << i;
        EXPECT_FLOAT_EQ(r.y, e.y) << i;
        EXPECT_FLOAT_EQ(r.height, e.height) << i;
        EXPECT_EQ(r.code, e.code) << i;
        EXPECT_EQ(r.links, e.links) << i;
    }
}

TEST(WaypointsText, RefusesWithTheLine)
{
    // A number for the kind must fit a byte, so 256 fails like an unknown word. The row that
    // starts at 0 with 2 waypoints also makes 1, which is taken. Blank lines count towards the
    // line number.
    const struct
    {
        const char* text;
        const char* error;
    } kCases[] = {
        {"point 1 0 0 0 lane\n", "line 1: point takes NAME X Y H KIND"},
        {"point 1 0 0 0 256\n", "line 1: point takes NAME X Y H KIND"},
        {"point 1 0 0\n", "line 1: point takes NAME X Y H KIND"},
        {"point 1 0 0 0 street\npoint 1 5 5 0 street\n", "line 2: waypoint 1 is named twice"},
        {"row 1 0 0 10 0 0 1 street\n", "line 1: row takes NAME X0 Y0 X1 Y1 H COUNT KIND, COUNT 2 to 10000"},
        {"point 1 0 0 0 street\nrow 0 0 0 10 0 0 2 street\n", "line 2: waypoint 1 is named twice"},
        {"point 1 0 0 0 street\nlink 1 2\n", "line 2: a link names a waypoint not yet made"},
        {"point 1 0 0 0 street\nlink 1\n", "line 2: link takes two names or more"},
        {"point 1 0 0 0 street\noneway 1 1 1\n", "line 2: oneway takes two names"},
        {"point 1 0 0 0 street extra\n", "line 1: unexpected 'extra'"},
        {"\n\nroad 1\n", "line 3: unknown statement 'road'"},
    };
    for (const auto& c : kCases)
    {
        WaypointsDesc desc;
        std::string error;
        EXPECT_FALSE(CompileWaypointsText(c.text, desc, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(WaypointsText, AtMost255LinksAWaypoint)
{
    // The row makes the targets 1 to 300 first, so the 256th oneway fails on the limit and not on
    // an unknown name.
    std::string text = "row 1 0 0 300 0 0 300 sidewalk\npoint 1000 0 5 0 entrance\n";
    for (int i = 1; i <= 255; ++i)
        text += "oneway 1000 " + std::to_string(i) + "\n";
    WaypointsDesc desc;
    std::string error;
    ASSERT_TRUE(CompileWaypointsText(text, desc, error)) << error;
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(tavsdisc::WriteWaypoints(desc, bytes, error)) << error;
    text += "oneway 1000 256\n";
    EXPECT_FALSE(CompileWaypointsText(text, desc, error));
    EXPECT_NE(error.find("waypoint 1000 has more than 255 links"), std::string::npos) << error;
    // The writer is given an overfull record directly, since a description need not come from the
    // text compiler.
    desc.records[0].links.assign(256, 2);
    EXPECT_FALSE(tavsdisc::WriteWaypoints(desc, bytes, error));
    EXPECT_EQ(error, "waypoint 1 has 256 links, at most 255 fit");
}

} // namespace
