/*
 * Turns waypoint text into file bytes with the disc tools and checks what the dumper prints for
 * them, first for a whole file and then for one that lacks its last byte.
 */
#include "tools/dump/data/WaypointsDump.h"
#include "tools/disc/gamedata/WaypointsWriter.h"

#include <gtest/gtest.h>

namespace
{

std::vector<unsigned char> Bytes(const char* text)
{
    tavsdisc::WaypointsDesc desc;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // WriteWaypoints runs only if the text compiled; a failure of either is reported here with its
    // reason.
    EXPECT_TRUE(tavsdisc::CompileWaypointsText(text, desc, error) && tavsdisc::WriteWaypoints(desc, bytes, error))
        << error;
    return bytes;
}

TEST(WaypointsDump, PrintsNodesKindsAndLinksInNameOrder)
{
    std::string out;
    std::string error;
    // The row makes two points from (0, 0, 0) to (10, 0, 0), named 3 and 4 and linked both ways,
    // while oneway links 7 to 3 only.
    ASSERT_TRUE(waypointsdump::DescribeWaypoints(Bytes("point 7 1.5 -2 0.25 main\n"
                                                       "row 3 0 0 10 0 0 2 street\n"
                                                       "point 9 0 0 0 20\n"
                                                       "oneway 7 3\n"),
                                                 out, error))
        << error;
    EXPECT_EQ(out, "waypoints: 4\n"
                   "3 (0, 0, 0) street -> 4\n"
                   "4 (10, 0, 0) street -> 3\n"
                   "7 (1.5, -2, 0.25) main|entrance -> 3\n"
                   "9 (0, 0, 0) none\n");
}

TEST(WaypointsDump, RefusedBytesGiveTheReadersReason)
{
    std::string out;
    std::string error;
    std::vector<unsigned char> bytes = Bytes("row 3 0 0 10 0 0 2 street\n");
    // The last link fills bytes 52 to 55, so dropping one leaves 3 of the 4 needed.
    bytes.pop_back();
    EXPECT_FALSE(waypointsdump::DescribeWaypoints(bytes, out, error));
    EXPECT_EQ(error, "waypoints: a link list at offset 52: 4 bytes needed, 3 remain");
}

} // namespace
