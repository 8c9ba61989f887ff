#include "platform/gx/GXYuv.h"

#include <gtest/gtest.h>

namespace
{

// The whole-number conversion the display copy uses must give what the
// formula's doubles give for every input it can meet, the whole numbers the
// doubles reach from just below among them (a grey's chroma is 128 by the
// numbers and 127 by the doubles): every byte triple's luma, and the chroma
// of every pair mean.
TEST(GXYuv, WholeNumbersGiveTheDoublesResultForEveryPixelAndPair)
{
    int wrongLuma = 0;
    for (std::uint32_t r = 0; r < 256; ++r)
        for (std::uint32_t g = 0; g < 256; ++g)
            for (std::uint32_t b = 0; b < 256; ++b)
                wrongLuma += GXBytesToY(r, g, b) != GXRGBToY(r, g, b) ? 1 : 0;
    EXPECT_EQ(wrongLuma, 0);
    int wrongCb = 0;
    int wrongCr = 0;
    for (std::int32_t r = 0; r <= 510; ++r)
        for (std::int32_t g = 0; g <= 510; ++g)
            for (std::int32_t b = 0; b <= 510; ++b)
            {
                wrongCb += GXPairSumsToCb(r, g, b) != GXRGBToCb(r / 2.0, g / 2.0, b / 2.0) ? 1 : 0;
                wrongCr += GXPairSumsToCr(r, g, b) != GXRGBToCr(r / 2.0, g / 2.0, b / 2.0) ? 1 : 0;
            }
    EXPECT_EQ(wrongCb, 0);
    EXPECT_EQ(wrongCr, 0);
    EXPECT_EQ(GXPairSumsToCb(456, 456, 456), 127u) << "the doubles' grey";
}

} // namespace
