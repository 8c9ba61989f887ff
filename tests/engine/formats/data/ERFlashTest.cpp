/*
 * Checks that a flash movie file, an archive of named entries behind a data header, loads into a
 * FlashBigFile whose data, geometry and textures can be found by name. One list of entries feeds
 * nearly all tests: it is packed into a file, damaged at a chosen offset where needed, and loaded
 * from a disc or from memory. Damage to the header or directory refuses the movie, while damage to
 * one entry empties that entry alone. Texture counts of the renderer are compared before and after
 * to show that nothing is left behind. The last tests compile manifests and movie sources and load
 * the result the same way.
 */
#include "engine/formats/data/ERFlash.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/io/ByteOrder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/FlashWriter.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "tools/disc/graphics/TextureWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using tavsdisc::BigEntry;
using tavsdisc::BigKind;
using tavsdisc::Bytes;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A 4 x 2 texture of palette indices 0..7 whose palette entry i is (i, 2i, 3i, 255).
Bytes Tgq(std::uint32_t a, std::uint32_t b)
{
    tavsdisc::TextureImage image;
    image.width = 4;
    image.height = 2;
    image.format = 132;
    image.bitsPerPixel = 8;
    image.levels.push_back({0, 1, 2, 3, 4, 5, 6, 7});
    // The cast wraps larger products, so 3 * 86 = 258 is stored as 2. The pixels use the indices 0
    // to 7, which stay far below that.
    for (int i = 0; i < 256; ++i)
    {
        // a and b are no part of the image; they are handed to MakeTgq and come back through
        // GetTexture.
        for (int c : {i, 2 * i, 3 * i, 255})
            image.palette.push_back(static_cast<std::uint8_t>(c));
    }
    return tavsdisc::MakeTgq(image, a, b);
}

// Order and number matter: tests address entries by position, with the two textures at 3 and 4,
// and compute byte offsets from the length of the first name.
std::vector<BigEntry> MovieEntries()
{
    // The literal is split after \x1A because the b of the next word is a hex digit and would
    // otherwise be taken into the escape.
    Bytes unterminated = Text("Vur PCGL geometry file\x1A"
                              "but no zero");
    return {
        {"demo.vur", Text("movie image")},
        {"demo.const", Text("constants")},
        {"frame.geo", tavsdisc::MakeGeometryFile(Text("triangles"))},
        {"logo.TGQ", Tgq(11, 22)},
        {"x.tgq", Tgq(33, 44)},
        {"tgq", Text("not a texture")},
        {"fake.geo", unterminated},
    };
}

struct LoadedMovie
{
    // An ERFlash is given up through SafeDelete, so the pointer carries its own deleter.
    std::unique_ptr<ERFlash, void (*)(ERFlash*)> flash{nullptr, [](ERFlash* f) { f->SafeDelete(); }};
    bool ok = false;
    EReadCode why = EReadCode::kNone;
};

LoadedMovie LoadMovie(const Bytes& file)
{
    LoadedMovie out;
    out.flash.reset(new ERFlash);
    // The file object ends with this function, so the reason is copied out before the return. The
    // movie is used after that, which means that what it loaded may not depend on the file.
    MemoryFile memory(file);
    out.ok = out.flash->LoadSized(memory, static_cast<unsigned int>(file.size()));
    out.why = memory.GetReason().GetCode();
    return out;
}

Bytes MovieFile(BigKind kind = BigKind::kBigF, int width = 4, std::vector<BigEntry> entries = MovieEntries())
{
    Bytes file;
    std::string error;
    // A failed build is reported here but does not stop the caller, which then goes on with
    // whatever is in file.
    EXPECT_TRUE(tavsdisc::MakeFlashFile(entries, file, error, kind, width)) << error;
    return file;
}

class FlashTest : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // Taken once the base class has set everything up and compared before it tears anything
        // down, so the difference is what the test itself left behind. A texture reference that is
        // not given back fails the test here.
        mTexturesBefore = _pGfx->GetTextureCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(_pGfx->GetTextureCount(), mTexturesBefore);
        ResourceDisc::TearDown();
    }
    int mTexturesBefore = 0;
};

TEST_F(FlashTest, MovieFromTheDiscListsItsEntriesAndIsHandedOver)
{
    tavsdisc::Disc disc;
    disc.folders.push_back(
        tavsdisc::Folder{"flashes", {tavsdisc::Resource{tavsdisc::ResourceId("demo"), MovieFile()}}});
    StartOn(disc);
    Start(_flashman, "flashes");
    auto* movie = static_cast<ERFlash*>(_flashman.AddRef("demo"));
    ASSERT_NE(movie, nullptr);
    const FlashBigFile* big = movie->PeekFlashBigData();
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->GetCount(), 7);
    EXPECT_STREQ(big->GetFlashName(), "demo.vur");

    unsigned int size = 0;
    // Names are matched without regard to case; the entry is stored as demo.const.
    const unsigned char* constants = big->GetDataSection("DEMO.Const", &size);
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(constants), size), "constants");
    EXPECT_EQ(big->GetDataSection("missing.vur"), nullptr);
    EXPECT_NE(big->GetGeometry("frame.geo"), nullptr);
    // An entry counts as geometry through its signature, not its extension, so this one is still
    // an entry but gives no geometry.
    EXPECT_EQ(big->GetGeometry("fake.geo"), nullptr); // the signature lacks its zero byte
    EXPECT_EQ(big->GetGeometry("demo.vur"), nullptr);
    EXPECT_EQ(big->GetGeometry("missing.geo"), nullptr);

    // The extension decides here, in either case: logo.TGQ is a texture, while the entry named
    // just tgq has no extension and stays plain data.
    const bool textures[] = {false, false, false, true, true, false, false};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(big->IsTexture(i), textures[i]) << big->GetEntryName(i);

    int a = 0;
    int b = 0;
    ERTexture* logo = big->GetTexture("logo.tgq", a, b);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 22);
    // One reference belongs to the archive and one was added for the caller by GetTexture, so each
    // successful call needs a DelRef.
    EXPECT_EQ(logo->GetNumRefs(), 2);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(logo->GetTexture()->DecodeRGBA(0, rgba));
    ASSERT_EQ(rgba.size(), 32u);
    // 4 x 2 pixels of four bytes make 32. The last pixel starts at 28 and has index 7, whose
    // palette entry is (7, 14, 21, 255).
    EXPECT_EQ((std::vector<unsigned char>(rgba.begin() + 28, rgba.end())),
              (std::vector<unsigned char>{7, 14, 21, 255}));
    logo->DelRef();
    EXPECT_EQ(big->GetTexture("demo.vur", a, b), nullptr);

    // Unlike PeekFlashBigData this hands the archive over. The movie lets go of it, so a second
    // call gives null, and it also leaves its manager. Both objects now belong to the test and are
    // deleted one by one, with no DelRef on the manager.
    FlashBigFile* owned = movie->GetFlashBigData();
    EXPECT_EQ(owned, big);
    EXPECT_EQ(movie->GetFlashBigData(), nullptr);
    EXPECT_FALSE(_flashman.IsLoaded("demo")); // detached from its manager
    delete owned;
    movie->SafeDelete();
}

TEST(FlashTextureLayout, ExtraValuesFollowThePaletteOfAFourByTwoTexture)
{
    // 36 bytes come before the pixels, then 8 indices and 256 * 4 = 1024 palette bytes, which ends
    // at 1068. The two extra values take the last 8 bytes, lowest byte first.
    Bytes tgq = Tgq(0x01020304, 0x0A0B0C0D);
    ASSERT_EQ(tgq.size(), 1076u);
    EXPECT_EQ(ReadU32LE(tgq.data() + 1068), 0x01020304u);
    EXPECT_EQ(ReadU32LE(tgq.data() + 1072), 0x0A0B0C0Du);
}

struct KindCase
{
    const char* name;
    BigKind kind;
    int width;
};

class FlashDirectoryKind : public testing::TestWithParam<KindCase>
{
};

TEST_P(FlashDirectoryKind, EveryKindOfDirectoryReads)
{
    // The same entries are packed with another directory layout each time, so the answers must not
    // depend on the kind or on the width of its fields.
    LoadedMovie movie = LoadMovie(MovieFile(GetParam().kind, GetParam().width));
    ASSERT_TRUE(movie.ok);
    const FlashBigFile* big = movie.flash->PeekFlashBigData();
    ASSERT_EQ(big->GetCount(), 7);
    unsigned int size = 0;
    const unsigned char* image = big->GetDataSection("demo.vur", &size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), size), "movie image");
    int a = 0;
    int b = 0;
    ERTexture* texture = big->GetTexture("X.TGQ", a, b);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(a, 33);
    texture->DelRef();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlashDirectoryKind,
                         testing::Values(KindCase{"Short", BigKind::kShort, 3}, KindCase{"BigF", BigKind::kBigF, 4},
                                         KindCase{"Big3", BigKind::kBigWidth, 3},
                                         KindCase{"Big8", BigKind::kBigWidth, 8}),
                         [](const testing::TestParamInfo<KindCase>& row) { return std::string(row.param.name); });

TEST(FlashEntries, AnEntryOfSizeMinusOneStaysEmpty)
{
    Bytes file = MovieFile();
    // The second entry's size field: data header (20), 'BIGF' head (16), the
    // first entry (8 + "demo.vur\0"), then its offset.
    std::size_t at = 20 + 16 + 8 + 9 + 4;
    // The field now reads as -1 when taken as signed. Such an entry has no data, and the ones
    // around it are not affected.
    WriteU32BE(file.data() + at, 0xFFFFFFFF);
    LoadedMovie movie = LoadMovie(file);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.flash->PeekFlashBigData()->GetDataSection("demo.const"), nullptr);
    EXPECT_NE(movie.flash->PeekFlashBigData()->GetDataSection("demo.vur"), nullptr);
}

struct CorruptMovie
{
    const char* name;
    Bytes bytes;
    EReadCode why;
};

// Works on its own copy, so several damaged files can be made from one good file.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value)
{
    WriteU32BE(bytes.data() + at, value);
    return bytes;
}

std::vector<CorruptMovie> CorruptMovies()
{
    // The damaged places are counted from the 20-byte data header: its last word at 16 is the
    // payload length, and in the archive's head the entry count lies at 8 and the header size at
    // 12. The first two rows wrap the intact archive in a new header, so one header value alone is
    // wrong.
    Bytes good = MovieFile();
    Bytes archive(good.begin() + 20, good.end());
    return {
        {"WrongMagic", tavsdisc::MakeDataHeader(4, MakeMagic("FLSX"), archive), EReadCode::kBadMagic},
        {"WrongVersion", tavsdisc::MakeDataHeader(3, ERFlash::kMagic, archive), EReadCode::kBadVersion},
        {"PayloadBeyondTheFile", Patched(good, 16, 0x7FFFFFFF), EReadCode::kTruncated},
        {"NoDirectory", tavsdisc::MakeDataHeader(4, ERFlash::kMagic, Text("just some bytes, no directory")),
         EReadCode::kBadValue},
        {"HeaderBeyondThePayload", Patched(good, 20 + 12, 0x00FFFFFF), EReadCode::kBadValue},
        {"CountBeyondTheHeader", Patched(good, 20 + 8, 0x7FFFFFFF), EReadCode::kBadCount},
    };
}

struct DamagedEntry
{
    const char* name;
    Bytes bytes;
    const char* emptyEntry;
};

std::vector<DamagedEntry> DamagedEntries()
{
    Bytes good = MovieFile();
    // An entry begins with its offset, followed four bytes later by its size.
    const std::size_t firstEntry = 20 + 16;
    std::vector<BigEntry> withShortTexture = MovieEntries();
    // The additional texture goes to the end, so the usual entries keep their place and can be
    // checked as before.
    withShortTexture.push_back({"t.tgq", Bytes(40, 0)});
    Bytes wideTexture = Tgq(0, 0);
    wideTexture[4 + 16] = 0xD0; // width 2000, little-endian
    wideTexture[4 + 17] = 0x07;
    // Two rows of 2000 indices need 4000 bytes. The file is enlarged to 36 + 4000 + 1024 + 8, so
    // its length fits the new width and the refusal has to come from the renderer, not from a
    // length check.
    wideTexture.resize(36 + 4000 + 1024 + 8);
    std::vector<BigEntry> withRefusedTexture = MovieEntries();
    withRefusedTexture.push_back({"t.tgq", wideTexture});
    return {
        {"EntryOffsetBeyondTheArchive", Patched(good, firstEntry, 0x00100000), "demo.vur"},
        {"EntrySizeBeyondTheArchive", Patched(good, firstEntry + 4, 0x00100000), "demo.vur"},
        {"TextureTooShort", MovieFile(BigKind::kBigF, 4, withShortTexture), "t.tgq"},
        {"TextureRefusedByTheRenderer", MovieFile(BigKind::kBigF, 4, withRefusedTexture), "t.tgq"},
    };
}

// googletest finds this overload by the argument's type and prints the name in messages instead of
// the raw bytes of the struct.
void PrintTo(const DamagedEntry& row, std::ostream* out)
{
    *out << row.name;
}

class DamagedMovieEntry : public testing::TestWithParam<DamagedEntry>
{
};

// The movie loads without the one entry; the other files and textures are
// all there.
TEST_P(DamagedMovieEntry, StaysEmptyAndTheRestLoads)
{
    // The inner block ends the movie's life before the count is compared again, which shows that
    // its textures go with it.
    const int textures = _pGfx->GetTextureCount();
    {
        LoadedMovie movie = LoadMovie(GetParam().bytes);
        ASSERT_TRUE(movie.ok);
        const FlashBigFile* big = movie.flash->PeekFlashBigData();
        ASSERT_NE(big, nullptr);
        const std::string empty = GetParam().emptyEntry;
        EXPECT_EQ(big->GetDataSection(empty.c_str()), nullptr);
        int a = 0;
        int b = 0;
        EXPECT_EQ(big->GetTexture(empty.c_str(), a, b), nullptr);
        for (const BigEntry& entry : MovieEntries())
        {
            if (entry.name == empty)
                continue;
            // Textures are asked for through GetTexture, which adds a reference, so each one found
            // is given back at once. Otherwise it would outlive the movie and spoil the last
            // count.
            const bool texture = entry.name == "logo.TGQ" || entry.name == "x.tgq";
            if (texture)
            {
                ERTexture* held = big->GetTexture(entry.name.c_str(), a, b);
                EXPECT_NE(held, nullptr) << entry.name;
                if (held)
                    held->DelRef();
            }
            else
                EXPECT_NE(big->GetDataSection(entry.name.c_str()), nullptr) << entry.name;
        }
        // A texture that was cut short or refused must not be counted, so the number is the same
        // for each kind of damage.
        EXPECT_EQ(_pGfx->GetTextureCount(), textures + 2) << "the two good textures";
    }
    EXPECT_EQ(_pGfx->GetTextureCount(), textures);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedMovieEntry, testing::ValuesIn(DamagedEntries()),
                         [](const testing::TestParamInfo<DamagedEntry>& row) { return std::string(row.param.name); });

class CorruptMovieFile : public testing::TestWithParam<CorruptMovie>
{
};

TEST_P(CorruptMovieFile, IsRefusedAndKeepsNothing)
{
    int textures = _pGfx->GetTextureCount();
    LoadedMovie movie = LoadMovie(GetParam().bytes);
    EXPECT_FALSE(movie.ok);
    EXPECT_EQ(movie.why, GetParam().why);
    EXPECT_EQ(movie.flash->PeekFlashBigData(), nullptr);
    // The movie object still exists at this point, so the refused load itself has to have released
    // whatever it had created.
    EXPECT_EQ(_pGfx->GetTextureCount(), textures);
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptMovieFile, testing::ValuesIn(CorruptMovies()),
                         [](const testing::TestParamInfo<CorruptMovie>& row) { return std::string(row.param.name); });

TEST(FlashManifest, CompilesEntriesAndRefusesPathsOutsideItsFolder)
{
    DiscFolder folder;
    std::filesystem::create_directories(folder.Disc() / "demo");
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the manifest is compiled.
        std::ofstream(folder.Disc() / "demo" / "image.bin", std::ios::binary) << "IMG";
    }
    Bytes file;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileFlashManifest("# a movie\ntext demo.vur movie image\nfile demo.const demo/image.bin\n"
                                               "geometry frame.geo triangles\n",
                                               folder.Disc(), file, error))
        << error;
    LoadedMovie movie = LoadMovie(file);
    ASSERT_TRUE(movie.ok);
    const FlashBigFile* big = movie.flash->PeekFlashBigData();
    unsigned int size = 0;
    const unsigned char* image = big->GetDataSection("demo.const", &size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), size), "IMG");
    EXPECT_NE(big->GetGeometry("frame.geo"), nullptr);
    // The paths climb out of the folder, are absolute, or enter an existing folder first and climb
    // out from there. An unknown keyword and a manifest without any entry are refused as well.
    for (const char* bad : {"file a.vur ../secret\n", "file a.vur /etc/passwd\n",
                            "texture t.tgq demo/../../x.png 1 2\n", "wobble a.vur\n", ""})
        EXPECT_FALSE(tavsdisc::CompileFlashManifest(bad, folder.Disc(), file, error)) << bad;
}

// A movie line assembles its source into the archive's image and constants;
// an error in the source names the source and its line.
TEST(FlashManifest, AssemblesAMovieSourceIntoItsImageAndConstants)
{
    DiscFolder folder;
    std::filesystem::create_directories(folder.Disc() / "menu");
    const std::string source = "frame\naction {\n  push \"hello\"\n  stop\n}\n";
    {
        // Written in binary so that the line ends stay as they are in source, which is assembled
        // again below for comparison.
        std::ofstream(folder.Disc() / "menu" / "menu.vas", std::ios::binary) << source;
        std::ofstream(folder.Disc() / "menu" / "broken.vas", std::ios::binary) << "frame\naction {\n  bogus\n}\n";
    }
    Bytes file;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileFlashManifest("movie menu menu/menu.vas\n", folder.Disc(), file, error)) << error;
    LoadedMovie movie = LoadMovie(file);
    ASSERT_TRUE(movie.ok);
    const FlashBigFile* big = movie.flash->PeekFlashBigData();
    // The first word after movie names the entries: menu gives menu.vur and menu.const, and
    // menu.geo when there is geometry to store.
    EXPECT_STREQ(big->GetFlashName(), "menu.vur");
    tavsdisc::AssembledMovie assembled;
    ASSERT_TRUE(tavsdisc::AssembleMovie(source, assembled, error)) << error;
    unsigned int size = 0;
    const unsigned char* image = big->GetDataSection("menu.vur", &size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Bytes(image, image + size), assembled.image);
    const unsigned char* constants = big->GetDataSection("menu.const", &size);
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(Bytes(constants, constants + size), assembled.constants);
    EXPECT_EQ(big->GetDataSection("menu.geo"), nullptr) << "no triangles, no geometry";

    // A movie with triangles brings its geometry, which the archive finds.
    {
        std::ofstream(folder.Disc() / "menu" / "shapes.vas", std::ios::binary)
            << "shape 1\nsolid 0xffffffff 0 0 1 0 1 1\n"
            << source;
    }
    ASSERT_TRUE(tavsdisc::CompileFlashManifest("movie shapes menu/shapes.vas\n", folder.Disc(), file, error)) << error;
    LoadedMovie shapes = LoadMovie(file);
    ASSERT_TRUE(shapes.ok);
    // The text must match the file written above character for character, because the two
    // geometries are compared byte by byte.
    ASSERT_TRUE(tavsdisc::AssembleMovie("shape 1\nsolid 0xffffffff 0 0 1 0 1 1\n" + source, assembled, error)) << error;
    const unsigned char* geometry = shapes.flash->PeekFlashBigData()->GetGeometry("shapes.geo");
    ASSERT_NE(geometry, nullptr);
    // GetGeometry does not tell the length, so the same entry is asked for as plain data just to
    // fill in size.
    shapes.flash->PeekFlashBigData()->GetDataSection("shapes.geo", &size);
    EXPECT_EQ(Bytes(geometry, geometry + size), assembled.geometry);

    EXPECT_FALSE(tavsdisc::CompileFlashManifest("movie menu menu/broken.vas\n", folder.Disc(), file, error));
    // The first number is the line in the manifest, the second the line in the movie source, where
    // bogus stands on the third line.
    EXPECT_EQ(error, "line 1: menu/broken.vas: line 3: unknown instruction \"bogus\"");
    // The source lies outside the folder, does not exist, or is not given at all.
    for (const char* bad : {"movie menu ../x.vas\n", "movie menu menu/none.vas\n", "movie menu\n"})
        EXPECT_FALSE(tavsdisc::CompileFlashManifest(bad, folder.Disc(), file, error)) << bad;
}

} // namespace
