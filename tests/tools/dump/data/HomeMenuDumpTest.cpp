// The home menu's files as the disc builder writes them and the dumper tells
// them.
#include "tools/dump/data/HomeMenuDump.h"
#include "tools/disc/homemenu/HomeMenuWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(HomeMenuDump, TellsTheDiscsLayoutAndIcon)
{
    std::string out;
    std::string error;
    // The call gets only bytes, so the dumper must tell a layout from an icon by itself.
    ASSERT_TRUE(homemenudump::DescribeHomeMenuFile(tavsdisc::HomeMenuLayout(), out, error)) << error;
    EXPECT_EQ(out, "layout: 3 buttons, backdrop 10182890\n"
                   "  button 0: centre (0, 80), 360 by 70, colour 3A78D0FF, answers 0 (back to the game)\n"
                   "  button 1: centre (-110, -50), 180 by 70, colour 7A7A86FF, answers 1 (the console's menu)\n"
                   "  button 2: centre (110, -50), 180 by 70, colour C84A3CFF, answers 2 (reset)\n");
    // Emptied so that the exact comparison below sees the icon's text alone.
    out.clear();
    ASSERT_TRUE(homemenudump::DescribeHomeMenuFile(tavsdisc::HomeMenuIconTexture(), out, error)) << error;
    EXPECT_EQ(out, "icon texture: 56 by 56 texels, format 6, 12556 bytes\n");
    // This is the size of a 24-bit BMP of 56 by 56: a 54-byte header and 56 rows of 168 bytes,
    // which need no padding.
    EXPECT_EQ(tavsdisc::HomeMenuIconBitmap().size(), 9462u);
}

TEST(HomeMenuDump, SaysWhyAFileIsRefused)
{
    std::vector<unsigned char> cut = tavsdisc::HomeMenuLayout();
    // The cut leaves the button count readable, so the reader can still work out the 60 bytes that
    // 3 buttons need.
    cut.resize(30);
    std::string out;
    std::string error;
    EXPECT_FALSE(homemenudump::DescribeHomeMenuFile(cut, out, error));
    EXPECT_EQ(error, "home menu layout: 3 buttons need 60 bytes, the file has 30");
}

} // namespace
