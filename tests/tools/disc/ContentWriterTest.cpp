/*
 * Builds small content folders on disk and checks what the disc tools make of them. A local helper
 * writes real PNG files through libpng, which feed both the direct texture test and the full
 * folder read. The folder tests follow one pattern: write sources, call ReadContent, look up the
 * results by folder name and resource id, then spoil one source and expect a refusal that names
 * it. Names are compared through ResourceId, because resources carry ids and not their names. One
 * last test checks the field width of a BIG archive.
 */
#include "tools/disc/ContentWriter.h"

#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/ByteOrder.h"
#include "tests/support/DiscFolder.h"
#include "tools/disc/BigWriter.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>

namespace
{

using tavsdisc::Bytes;

// Writes a PNG of 8-bit rows: RGBA, or palette indices with `palette`.
void WritePng(const std::filesystem::path& path, int width, int height, const Bytes& pixels, const Bytes& palette = {})
{
    FILE* file = std::fopen(path.string().c_str(), "wb");
    // A failed assertion in a helper leaves only the helper; the calling test carries on and then
    // fails on the missing file.
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    bool indexed = !palette.empty();
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    // Three bytes make one colour, so the nine bytes passed below give three colours. The i + 2
    // bound stops an incomplete last triple from being read.
    for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
        colours.push_back(png_color{palette[i], palette[i + 1], palette[i + 2]});
    // PNG wants the palette ahead of the image data, so it is set before png_write_info and the
    // rows.
    if (indexed)
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    // A row takes one byte per pixel for indices and four for RGBA, without padding. The caller
    // must supply rowBytes times height bytes, as the row loop reads that many.
    std::size_t rowBytes = static_cast<std::size_t>(width) * (indexed ? 1 : 4);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + rowBytes * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST(TextureFromPng, ColourImagesGetMipLevelsAndPalettedOnesKeepTheirIndices)
{
    DiscFolder folder;
    Bytes rgba(4 * 4 * 4);
    // Pixel k is the grey k * 16 with alpha 255. The last one, pixel 15, is 240, so nothing
    // overflows a byte.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i / 4) * 16);
    WritePng(folder.Disc() / "colour.png", 4, 4, rgba);
    tavsdisc::TextureImage image;
    std::string error;
    ASSERT_TRUE(tavsdisc::TextureFromPng(folder.Disc() / "colour.png", true, image, error)) << error;
    EXPECT_EQ(image.format, 133);
    EXPECT_EQ(image.bitsPerPixel, 32);
    ASSERT_EQ(image.levels.size(), 3u); // 4x4, 2x2, 1x1
    EXPECT_EQ(image.levels[0], rgba);
    // The 1x1 level is the mean of everything: pixel values 0..240 step 16.
    EXPECT_EQ(image.levels[2][0], 120);
    // Byte 3 is alpha: averaging opaque pixels must leave them opaque. For the grey above, the 2x2
    // means are 40, 72, 168 and 200, and their mean is exactly 120, so rounding plays no part.
    EXPECT_EQ(image.levels[2][3], 255);

    // Eight indices for a 4x2 image, used to show that they come through unconverted.
    Bytes indices = {0, 1, 2, 1, 2, 0, 1, 1};
    WritePng(folder.Disc() / "indexed.png", 4, 2, indices, {10, 20, 30, 40, 50, 60, 70, 80, 90});
    ASSERT_TRUE(tavsdisc::TextureFromPng(folder.Disc() / "indexed.png", false, image, error)) << error;
    // Whole 32-bit colours: the class that splits them over two palettes,
    // not the one whose palette the processor reads as 16-bit colours.
    EXPECT_EQ(image.format, kTexFormatIndex8b);
    EXPECT_EQ(image.bitsPerPaletteEntry, 32);
    EXPECT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(image.levels[0], indices);
    // 256 entries of four bytes, although the PNG has only three colours: the palette is filled up
    // to the full range of an 8-bit index.
    ASSERT_EQ(image.palette.size(), 1024u);
    // Bytes 4 to 7 are entry 1, the second colour given. The PNG carries no transparency, so its
    // alpha is 255.
    EXPECT_EQ((Bytes(image.palette.begin() + 4, image.palette.begin() + 8)), (Bytes{40, 50, 60, 255}));

    std::ofstream(folder.Disc() / "broken.png") << "not a png";
    EXPECT_FALSE(tavsdisc::TextureFromPng(folder.Disc() / "broken.png", true, image, error));
    EXPECT_FALSE(tavsdisc::TextureFromPng(folder.Disc() / "missing.png", true, image, error));
}

TEST(ContentWriter, SourcesCompileToResourcesNamedWithoutTheirExtension)
{
    DiscFolder folder;
    std::filesystem::path content = folder.Disc();
    std::filesystem::create_directories(content / "textures");
    std::filesystem::create_directories(content / "shaders");
    std::filesystem::create_directories(content / "flashes" / "menu");
    // 2 x 2 pixels of four bytes make the 16 bytes. The value 200 is also the alpha.
    WritePng(content / "textures" / "wall.png", 2, 2, Bytes(16, 200));
    WritePng(content / "flashes" / "menu" / "logo.png", 2, 2, {0, 1, 1, 0}, {0, 0, 0, 255, 255, 255});
    std::ofstream(content / "shaders" / "wall.shader") << "shader\npass\ntexture wall\n";
    // The picture is named relative to the flashes folder, so menu/logo.png is the file written
    // above.
    std::ofstream(content / "flashes" / "menu.flash") << "text menu.vur image\ntexture logo.tgq menu/logo.png 1 2\n";
    std::ofstream(content / "shaders" / "notes.txt") << "kept as it stands";
    tavsdisc::Disc disc;
    std::string error;
    ASSERT_TRUE(tavsdisc::ReadContent(content, disc, error)) << error;
    ASSERT_EQ(disc.folders.size(), 3u);
    struct Expected
    {
        const char* folder;
        const char* name;
        const char* magic;
    };
    for (const Expected& e : {Expected{"textures", "wall", "TXFL"}, Expected{"shaders", "wall", "SHDR"},
                              Expected{"flashes", "menu", "FLSH"}})
    {
        bool found = false;
        // Both a texture and a shader are called "wall" and so share an id; only the folder name
        // tells them apart.
        for (const tavsdisc::Folder& f : disc.folders)
        {
            for (const tavsdisc::Resource& r : f.resources)
            {
                if (f.name == e.folder && r.id == tavsdisc::ResourceId(e.name))
                {
                    found = true;
                    // The four-character type follows the first 32-bit word of the resource.
                    EXPECT_EQ(std::string(r.data.begin() + 4, r.data.begin() + 8), e.magic);
                }
            }
        }
        EXPECT_TRUE(found) << e.folder << "/" << e.name;
    }
    // A shader line with nothing after it is not a complete source. The good files are still
    // there, so this one causes the refusal.
    std::ofstream(content / "shaders" / "bad.shader") << "shader\n";
    EXPECT_FALSE(tavsdisc::ReadContent(content, disc, error));
    EXPECT_NE(error.find("bad.shader"), std::string::npos);
}

// A data set copies resources of folders read after its own: it is built
// once every other folder is in, and a line naming nothing on the disc is
// refused with its place.
TEST(ContentWriter, ADatasetHoldsTheResourcesItsLinesName)
{
    DiscFolder folder;
    std::filesystem::path content = folder.Disc();
    std::filesystem::create_directories(content / "shaders");
    std::filesystem::create_directories(content / "datasets");
    std::ofstream(content / "shaders" / "ONE.shader") << "shader\npass\ntexture none\n";
    // The comment and the blank line must be skipped and not taken for resource names.
    std::ofstream(content / "datasets" / "Set.dataset") << "# the set\n\nshaders ONE\n";
    tavsdisc::Disc disc;
    std::string error;
    ASSERT_TRUE(tavsdisc::ReadContent(content, disc, error)) << error;
    // These pointers reach into disc, so they may be used only until disc is handed to ReadContent
    // again.
    const tavsdisc::Resource* shader = nullptr;
    const tavsdisc::Resource* set = nullptr;
    for (const tavsdisc::Folder& f : disc.folders)
        for (const tavsdisc::Resource& r : f.resources)
        {
            if (f.name == "shaders" && r.id == tavsdisc::ResourceId("ONE"))
                shader = &r;
            if (f.name == "datasets" && r.id == tavsdisc::ResourceId("Set"))
                set = &r;
        }
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(set, nullptr);
    // The expected payload is built from the shader bytes found on the disc, so the comparison
    // shows that the data set holds that very resource.
    const Bytes payload =
        tavsdisc::MakeDatasetPayload("Set", {{"shaders", tavsdisc::ResourceId("ONE"), shader->data, {}}});
    // Checked first, since the subtraction below would otherwise step in front of the beginning of
    // the data.
    ASSERT_GE(set->data.size(), payload.size());
    // Only the tail is compared, because a header stands before the payload.
    EXPECT_EQ(Bytes(set->data.end() - static_cast<std::ptrdiff_t>(payload.size()), set->data.end()), payload);

    std::ofstream(content / "datasets" / "Set.dataset") << "shaders ONE\nshaders TWO\n";
    EXPECT_FALSE(tavsdisc::ReadContent(content, disc, error));
    EXPECT_NE(error.find("Set.dataset: line 2: shaders/TWO is not on the disc"), std::string::npos) << error;
}

// The disc holds a level's file form, which keeps a light's instance record
// alone: a level with a light is refused, naming its line, as the light would
// come back white at the origin. Places without lights compile.
TEST(ContentWriter, ALevelWithALightIsRefusedForTheDisc)
{
    DiscFolder folder;
    std::filesystem::path content = folder.Disc();
    std::filesystem::create_directories(content / "levels");
    const std::string kPiece = "piece island 0   256 256 0   370\n";
    std::ofstream(content / "levels" / "World.level") << kPiece;
    tavsdisc::Disc disc;
    std::string error;
    // The piece alone must compile, or the refusals below would prove nothing about lights.
    ASSERT_TRUE(tavsdisc::ReadContent(content, disc, error)) << error;
    for (const char* light : {"light point 1 0.8 0.55 1   6 6 4   4 12\n", "light ambient 0.3 0.3 0.35 1\n"})
    {
        SCOPED_TRACE(light);
        std::ofstream(content / "levels" / "World.level") << kPiece << "# a lamp\n" << light;
        EXPECT_FALSE(tavsdisc::ReadContent(content, disc, error));
        EXPECT_NE(error.find("World.level: line 3: the level file keeps no light's"), std::string::npos) << error;
    }
}

TEST(BigWriter, FieldsThatCannotHoldAnOffsetAreRefused)
{
    Bytes out;
    std::string error;
    std::vector<tavsdisc::BigEntry> entries = {{"big.bin", Bytes(300, 1)}};
    // One byte holds at most 255 and the entry has 300 bytes, so a width of 1 is refused. A width
    // of 2 reaches 65535 and fits.
    EXPECT_FALSE(tavsdisc::MakeBigArchive(entries, tavsdisc::BigKind::kBigWidth, out, error, 1));
    ASSERT_TRUE(tavsdisc::MakeBigArchive(entries, tavsdisc::BigKind::kBigWidth, out, error, 2,
                                         tavsdisc::BigTrailer{'L', 42, 7}));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "BIG2");
}

} // namespace
