// The catalogue's picture sheet: what one picture looks like, what a sheet
// makes, and the refusals with their line.
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "tools/disc/graphics/IconSheetWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

unsigned int Texel(const tavsdisc::TextureImage& image, int x, int y)
{
    tavsdisc::Bytes linear(GXTexture::LinearSize(GX_TF_RGBA8, image.width, image.height));
    GXTexture::Untile(GX_TF_RGBA8, image.levels.at(0).data(), image.width, image.height, linear.data());
    const unsigned char* p = &linear[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
           static_cast<unsigned int>(p[2]) << 8 | p[3];
}

// "I" alone is drawn two texels a dot, centred: its top bar spans columns 1
// to 3 of the glyph, so texels 13 to 18 of row 9 are white and 11 and 12 the
// tile's. A four-letter label is drawn one texel a dot.
TEST(IconSheet, APictureIsATileWithARimAndItsLabelInWhite)
{
    tavsdisc::TextureImage image;
    std::string error;
    ASSERT_TRUE(tavsdisc::MakeIconPicture(0x3C5A8C, "I", image, error)) << error;
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(Texel(image, 0, 0), 0x243654ffu) << "the rim, three fifths of the tile";
    EXPECT_EQ(Texel(image, 2, 2), 0x3C5A8Cffu);
    EXPECT_EQ(Texel(image, 12, 9), 0x3C5A8Cffu);
    EXPECT_EQ(Texel(image, 13, 9), 0xffffffffu);
    EXPECT_EQ(Texel(image, 18, 10), 0xffffffffu);
    EXPECT_EQ(Texel(image, 19, 9), 0x3C5A8Cffu);
    EXPECT_EQ(Texel(image, 15, 22), 0xffffffffu) << "the bottom bar, row 6 of the glyph";

    ASSERT_TRUE(tavsdisc::MakeIconPicture(0x000000, "IIII", image, error)) << error;
    // 4 x 6 - 1 = 23 texels wide from column 4; the first bar at columns 5 to 7.
    EXPECT_EQ(Texel(image, 4, 12), 0x000000ffu);
    EXPECT_EQ(Texel(image, 5, 12), 0xffffffffu);
    EXPECT_EQ(Texel(image, 8, 12), 0x000000ffu);
}

TEST(IconSheet, EachLineMakesAShaderAndTheTextureItDraws)
{
    std::vector<tavsdisc::Resource> shaders;
    std::vector<tavsdisc::Resource> textures;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileIconSheet(
        "# the rooms\nROOM_KITCHEN b8502e KI\n\n  ICON_SOFA 4A6A9A sofa # lower case\n", shaders, textures, error))
        << error;
    ASSERT_EQ(shaders.size(), 2u);
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(shaders[0].id, tavsdisc::ResourceId("ROOM_KITCHEN"));
    EXPECT_EQ(shaders[1].id, tavsdisc::ResourceId("ICON_SOFA"));
    EXPECT_EQ(textures[1].id, tavsdisc::ResourceId(tavsdisc::IconSheetTextureName("ICON_SOFA")));
    EXPECT_NE(textures[0].id, shaders[0].id);
    EXPECT_FALSE(shaders[0].data.empty());
    EXPECT_FALSE(textures[0].data.empty());
}

TEST(IconSheet, RefusalsNameTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"A 112233\n", "line 1: expected NAME RRGGBB LABEL"},
        {"A 112233 AB extra\n", "line 1: expected NAME RRGGBB LABEL"},
        {"\nA 11223 AB\n", "line 2: colour \"11223\" is not six hex digits"},
        {"A 11223G AB\n", "line 1: colour \"11223G\" is not six hex digits"},
        {"A 112233 ABCDE\n", "line 1: label \"ABCDE\" has 5 characters, 1 to 4 fit"},
        {"A 112233 A-B\n", "line 1: label \"A-B\" has a character other than a letter or digit"},
        {"SOFA 112233 AB\nsofa 112233 CD\n", "line 2: picture sofa is named twice"},
    };
    for (const Case& c : cases)
    {
        std::vector<tavsdisc::Resource> shaders;
        std::vector<tavsdisc::Resource> textures;
        std::string error;
        EXPECT_FALSE(tavsdisc::CompileIconSheet(c.text, shaders, textures, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
