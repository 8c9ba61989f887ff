/*
 * Pins the word order of int128_t: words[0] holds the top 32 bits, while Word(0) returns the
 * lowest.
 */
#include "foundation/math/Int128.h"

#include <gtest/gtest.h>

namespace
{

TEST(Int128, KeepsTheMostSignificantWordFirst)
{
    EXPECT_EQ(INT128_MIN.words[0], 0x80000000u);
    EXPECT_EQ(INT128_MIN.words[3], 0u);
    EXPECT_EQ(INT128_MAX.words[0], 0x7FFFFFFFu);
    EXPECT_EQ(INT128_MAX.Word(0), 0xFFFFFFFFu);
    int128_t value(1, 2, 3, 4);
    EXPECT_EQ(value.Word(0), 1u);
    EXPECT_EQ(value.words[0], 4u);
}

} // namespace
