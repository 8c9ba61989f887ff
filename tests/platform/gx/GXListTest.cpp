/*
 * Writes small display lists and reads them back. The GD calls fill a block through one current
 * object, GXListPutDraw appends to a vector, and GXParseList splits the bytes into draws by the
 * attribute types and array counts of a GXVertexLayout. GDSetCurrent has to name an object before
 * the GD writes, and the tests clear it again before that object goes out of scope. Broken lists
 * share one parameterised test that looks for the reason and the offset in the message.
 */
#include "platform/gx/GXList.h"
#include "platform/gx/GD.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Position, colour and one coordinate set, each an 8-bit index.
GXVertexLayout IndexedLayout(std::uint32_t arrayCount)
{
    // Attributes not set here stay out of the vertex, so it is exactly three bytes. arrayCount is
    // a count, not a last index: with 4, indices 0 to 3 pass.
    GXVertexLayout layout;
    for (GXAttr attr : {GX_VA_POS, GX_VA_CLR0, GX_VA_TEX0})
    {
        layout.type[attr] = GX_INDEX8;
        layout.arrayCount[attr] = arrayCount;
    }
    return layout;
}

TEST(GXList, GDWritesADrawOfIndexedVerticesPaddedTo32Bytes)
{
    alignas(32) std::uint8_t block[64];
    GDLObj object;
    GDInitGDLObj(&object, block, sizeof block);
    GDSetCurrent(&object);
    GDBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(7), 10);
    for (std::uint8_t i = 0; i < 10; ++i)
        for (int attr = 0; attr < 3; ++attr)
            GDWriteU8(i);
    // Three header bytes and 30 index bytes make 33, one past a 32-byte boundary, so the padding
    // runs to 64.
    EXPECT_EQ(GDGetCurrOffset(), 3u + 10u * 3u);
    GDPadCurr32();
    GDFlushCurrToMem();
    GDSetCurrent(nullptr);
    EXPECT_EQ(object.offset, 64u);
    EXPECT_FALSE(object.overflowed);
    // The format sits in the low three bits of the primitive, 0x98 | 7 = 0x9F, and the vertex
    // count follows high byte first.
    const std::uint8_t header[] = {0x9F, 0x00, 0x0A, 0, 0, 0, 1, 1, 1};
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 9),
              std::vector<std::uint8_t>(std::begin(header), std::end(header)));

    std::vector<GXListDraw> draws;
    std::string error;
    ASSERT_TRUE(GXParseList(block, object.offset, IndexedLayout(10), draws, error)) << error;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, GX_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].format, 7u);
    EXPECT_EQ(draws[0].vertices, 10u);
    // This index lies at 3 + 9 * 3 + 2 = 32, the last byte before the padding, and 9 is the
    // highest an array of 10 allows.
    EXPECT_EQ(GXListIndex(block, draws[0], IndexedLayout(10), 9, GX_VA_TEX0), 9u);
}

TEST(GXList, GDStopsAtTheEndOfItsBlockAndSaysSo)
{
    std::uint8_t block[4] = {};
    GDLObj object;
    GDInitGDLObj(&object, block, sizeof block);
    GDSetCurrent(&object);
    GDBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    // The header took three of the four bytes, so only one of these two fits: the offset stops at
    // 4, not 5.
    GDWriteU16(0x1234);
    GDSetCurrent(nullptr);
    EXPECT_EQ(object.offset, 4u);
    EXPECT_TRUE(object.overflowed);
}

TEST(GXList, DirectAttributesTakeTheirFormatsSize)
{
    GXVertexLayout layout;
    layout.type[GX_VA_POS] = GX_DIRECT;
    layout.type[GX_VA_NRM] = GX_DIRECT;
    layout.type[GX_VA_CLR0] = GX_DIRECT;
    layout.type[GX_VA_TEX0] = GX_INDEX16;
    layout.format[2][GX_VA_POS] = {GX_POS_XYZ, GX_F32, 0};
    layout.format[2][GX_VA_NRM] = {GX_NRM_XYZ, GX_S8, 6};
    layout.format[2][GX_VA_CLR0] = {GX_CLR_RGBA, GX_RGBA8, 0};
    // The indexed coordinate adds two bytes by its type alone and needs no format entry.
    EXPECT_EQ(layout.VertexSize(2), 12u + 3u + 4u + 2u);
    layout.format[6][GX_VA_POS] = {GX_POS_XYZ, GX_S16, 0};
    layout.format[6][GX_VA_NRM] = {GX_NRM_XYZ, GX_S8, 6};
    layout.format[6][GX_VA_CLR0] = {GX_CLR_RGB, GX_RGB565, 0};
    EXPECT_EQ(layout.VertexSize(6), 6u + 3u + 2u + 2u);
}

struct Malformed
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason; // a part of the message, offset included
};

class MalformedList : public testing::TestWithParam<Malformed>
{
};

TEST_P(MalformedList, IsRefusedWithItsOffset)
{
    const Malformed& c = GetParam();
    // One element beforehand lets the size check show that a refusal leaves the caller's vector
    // alone.
    std::vector<GXListDraw> draws(1);
    std::string error;
    EXPECT_FALSE(
        GXParseList(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), IndexedLayout(4), draws, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(draws.size(), 1u) << "nothing is half returned";
}

// ShortCount counts the bytes left after the header, CutHeader those from the command byte on. The
// bad colour index is at 3 + 3 + 1 = 7: header, first vertex, position index.
INSTANTIATE_TEST_SUITE_P(
    Lists, MalformedList,
    testing::Values(
        // Two vertices of three bytes announced, one there.
        Malformed{"ShortCount", {0x90, 0x00, 0x02, 0, 1, 2}, "at offset 0 has 2 vertices of 3 bytes, 3 bytes left"},
        Malformed{"CutHeader", {0x00, 0x98, 0x00}, "at offset 1 needs 3 bytes, 2 left"},
        // The colour index of the second vertex is 4 of an array of 4.
        Malformed{"IndexPastArray",
                  {0x90, 0x00, 0x02, 0, 1, 2, 3, 4, 3},
                  "index 4 at offset 7 is past the 4 elements of the clr0 array"},
        Malformed{"UnknownCommand", {0x00, 0x00, 0x61}, "unknown command 0x61 at offset 2"},
        // Low bits of a primitive with no primitive behind them.
        Malformed{"ReservedPrimitive", {0x88, 0x00, 0x00}, "unknown command 0x88 at offset 0"}),
    [](const testing::TestParamInfo<Malformed>& row) { return row.param.name; });

TEST(GXList, PaddingAndEmptyDrawsAreAccepted)
{
    std::vector<std::uint8_t> list;
    // A count of 0 leaves just the three-byte header, yet the parser still reports it as a draw.
    GXListPutDraw(list, GX_LINES, 3, 0);
    GXListPad32(list);
    ASSERT_EQ(list.size(), 32u);
    std::vector<GXListDraw> draws;
    std::string error;
    ASSERT_TRUE(GXParseList(list.data(), 32, IndexedLayout(1), draws, error)) << error;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices, 0u);
}

} // namespace
