// The stored font objects: their layouts byte by byte, the metrics' stream
// order, the tables' bucket counts, reading over what an object holds, the
// refusal of other read versions and of objects named twice, a failed
// structure freeing what it made once, and the demo
// font coming back byte for byte from its own writer.
#include "engine/formats/graphics/ERFont.h"
#include "foundation/io/EMemoryStream.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Words = std::vector<std::uint32_t>;

// The object's own data as Write puts it in the stream, copied out byte by byte. In this file
// Bytes is this function; the writer's byte vector is named tavsdisc::Bytes.
std::vector<unsigned char> Bytes(EStorable& object)
{
    EMemoryWriteStream stream;
    object.Write(stream);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(stream.GetPosition()));
    for (int i = 0; i < stream.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = stream[i];
    return bytes;
}

// Spells a stream as 32-bit words, high byte first: 0x00410056 becomes 00 41 00 56. Negative
// numbers are given as their two's complement, so -2 is 0xFFFFFFFE.
std::vector<unsigned char> BigEndian(const Words& words)
{
    std::vector<unsigned char> bytes;
    for (std::uint32_t w : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(w >> shift));
    return bytes;
}

// Every font type reads its version 0 data while a test runs.
class FontObjects : public testing::Test
{
protected:
    // The read version belongs to the type and is shared by its objects, so a test that changes it
    // would affect those after it. Setting it before each test gives every one the same start.
    void SetUp() override
    {
        for (ETypeInfo* type :
             {&EFontData::m_typeInfo, &EFontSize::m_typeInfo, &EFontPage::m_typeInfo, &EFontCharacter::m_typeInfo})
            type->SetReadVersion(0);
    }
};

// Counts the glyphs freed.
int gGlyphsFreed = 0;
// The counter is global and goes up when a glyph is deleted through a base pointer too, as the
// destructor is virtual. A test that uses it sets it to 0 first.
struct CountedGlyph : EFontCharacter
{
    ~CountedGlyph() override { ++gGlyphsFreed; }
};

TEST_F(FontObjects, FontDataLayoutPutsTheReferenceSizeThirdAndKeepsItsTableSize)
{
    EFontData data;
    for (int i = 0; i < 6; ++i)
        data.mMetrics[i] = i + 1; // field order: first .. sixth
    ASSERT_TRUE(data.SetKerning('A', 'V', -2));
    EXPECT_EQ(EFontData::PairKey('A', 'V'), 0x00410056u);
    // The metrics hold 1 to 6 in field order and are stored as 1, 2, 5, 3, 4, 6: the fifth field
    // goes third. The table follows with its 237 buckets, one entry, the pair's key and its
    // spacing. The key has the first character in the upper 16 bits: 'A' is 0x41 and 'V' is 0x56.
    const Words want = {0, 1, 2, 5, 3, 4, 6, 237, 1, 0x00410056, 0xFFFFFFFE};
    std::vector<unsigned char> bytes = Bytes(data);
    ASSERT_EQ(bytes, BigEndian(want));

    EFontData back;
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(back.ReadData(in));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.mMetrics[i], i + 1) << i;
    EXPECT_EQ(back.GetKerning().GetBucketCount(), 237);
    int spacing = 0;
    ASSERT_TRUE(back.FindKerning('A', 'V', spacing));
    EXPECT_EQ(spacing, -2);
    // The read must end exactly at the last byte, or whatever follows the object in a longer
    // stream would be read from the wrong place.
    EXPECT_EQ(in.GetPosition(), static_cast<int>(bytes.size()));
}

TEST_F(FontObjects, GlyphAndPageLayouts)
{
    EFontCharacter glyph;
    glyph.x0 = 3;
    glyph.x1 = -1;
    glyph.row = 0x1234;
    glyph.page = 2;
    // The two x values take 32 bits each, with -1 stored as four FF bytes, while the row and the
    // page take 16 bits each, 12 bytes in all.
    EXPECT_EQ(Bytes(glyph), (std::vector<unsigned char>{0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0, 2}));
    EFontPage page;
    page.shaderId = 0xCAFEF00D;
    page.width = 256;
    page.height = 128;
    EXPECT_EQ(Bytes(page), BigEndian({0xCAFEF00D, 256, 128}));
}

TEST_F(FontObjects, AnEmptyGlyphTableRoundTripsWithItsBuckets)
{
    const std::vector<unsigned char> bytes = BigEndian({12, 10, 1, 237, 0, 0});
    EFontSize size;
    // A new size writes the same words except for the first two, which are the nominal size and
    // the cell height. The bucket count of 237 is stored even for a table without glyphs.
    EXPECT_EQ(Bytes(size), BigEndian({0, 0, 1, 237, 0, 0}));
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    size.Read(in);
    ASSERT_FALSE(in.HasError());
    EXPECT_EQ(size.mNominalSize, 12);
    EXPECT_EQ(size.mCellHeight, 10);
    EXPECT_EQ(size.GetGlyphCount(), 0);
    EXPECT_EQ(size.GetGlyphs().GetBucketCount(), 237);
    EXPECT_EQ(Bytes(size), bytes);
}

TEST_F(FontObjects, ReadingASizeFreesTheGlyphsAndPagesItHeld)
{
    EFontSize size;
    gGlyphsFreed = 0;
    // The size takes over what is added to it. Three glyphs are made: the second 'a' frees the
    // first, and the read frees the remaining two, which makes 3.
    ASSERT_TRUE(size.AddGlyph('a', new CountedGlyph));
    ASSERT_TRUE(size.AddGlyph('b', new CountedGlyph));
    // A glyph of a code already held replaces it.
    ASSERT_TRUE(size.AddGlyph('a', new CountedGlyph));
    EXPECT_EQ(gGlyphsFreed, 1);
    ASSERT_TRUE(size.AddPage(new EFontPage));
    const std::vector<unsigned char> bytes = BigEndian({8, 9, 1, 237, 0, 0});
    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    size.Read(in);
    EXPECT_EQ(gGlyphsFreed, 3);
    EXPECT_EQ(size.GetGlyphCount(), 0);
    EXPECT_EQ(size.GetPageCount(), 0);
    EXPECT_EQ(size.mNominalSize, 8);
}

TEST_F(FontObjects, AnotherReadVersionReadsNothing)
{
    const std::vector<unsigned char> bytes = BigEndian({0, 1, 2, 5, 3, 4, 6, 237, 0});
    for (ETypeInfo* type : {&EFontData::m_typeInfo, &EFontSize::m_typeInfo})
    {
        type->SetReadVersion(1);
        EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
        EFontData data;
        data.mMetrics[0] = 9;
        EFontSize size;
        if (type == &EFontData::m_typeInfo)
        {
            // The two types differ here. EFontData sets its metrics back, so the 9 becomes 0
            // although nothing is taken from the stream, while EFontSize below keeps its 7.
            data.Read(in);
            EXPECT_EQ(data.mMetrics[0], 0);
        }
        else
        {
            size.mNominalSize = 7;
            size.Read(in);
            EXPECT_EQ(size.mNominalSize, 7);
        }
        EXPECT_EQ(in.GetPosition(), 0) << type->GetName();
        EXPECT_FALSE(in.HasError());
        // Put back before the next pass, so that one type at a time has the other version.
        type->SetReadVersion(0);
    }
}

TEST_F(FontObjects, AGlyphNamedTwiceIsRefused)
{
    // Ownership forms a chain: the font data takes the size, and the size takes its page and
    // glyph. Nothing here is deleted by hand.
    EFontData data;
    auto* size = new EFontSize;
    auto* glyph = new EFontCharacter;
    auto* page = new EFontPage;
    page->width = 64;
    page->height = 64;
    ASSERT_TRUE(size->AddPage(page));
    ASSERT_TRUE(size->AddGlyph('a', glyph));
    ASSERT_TRUE(data.AddSize(size));
    std::vector<unsigned char> once = Bytes(data);
    EMemoryReadStream good(once.data(), static_cast<int>(once.size()));
    EFontData back;
    ASSERT_TRUE(back.ReadData(good));
    ASSERT_EQ(back.GetSizeCount(), 1);
    EXPECT_NE(back.GetSize(0).FindGlyph('a'), nullptr);

    // The same object under a second code: one glyph for two owners.
    std::vector<unsigned char> twice = once;
    // The size's table: 237 buckets, one glyph: make it two, the second
    // entry a copy of the first under another code.
    const std::vector<unsigned char> table = BigEndian({237, 1});
    // The bytes are searched for the words 237 and 1. The kerning table is empty, so its count is
    // 0 and it cannot be mistaken for the glyph table.
    auto at = std::search(twice.begin(), twice.end(), table.begin(), table.end());
    ASSERT_NE(at, twice.end());
    // Two words of 4 bytes precede the first entry, so entry - 1 is the low byte of the glyph
    // count.
    std::size_t entry = static_cast<std::size_t>(at - twice.begin()) + 8;
    twice[entry - 1] = 2;
    // An entry is 8 bytes: the code, then the reference to the glyph. Changing byte 3 turns the
    // code from 'a' into 'b' and leaves the reference as it was, so both entries name one object.
    std::vector<unsigned char> second(twice.begin() + static_cast<long>(entry),
                                      twice.begin() + static_cast<long>(entry) + 8);
    second[3] = 'b';
    twice.insert(twice.begin() + static_cast<long>(entry) + 8, second.begin(), second.end());
    EMemoryReadStream bad(twice.data(), static_cast<int>(twice.size()));
    EFontData refused;
    EXPECT_FALSE(refused.ReadData(bad));
    EXPECT_EQ(refused.GetSizeCount(), 0);
}

TEST_F(FontObjects, AFailedStructureFreesASizesPagesOnce)
{
    // The size, its page and its glyph read whole; a root index outside the
    // structure then fails it, and the structure frees each object itself,
    // the page possibly before the size that lists it.
    EFontSize size;
    auto* page = new EFontPage;
    page->width = 64;
    page->height = 64;
    ASSERT_TRUE(size.AddPage(page));
    ASSERT_TRUE(size.AddGlyph('a', new EFontCharacter));
    EMemoryWriteStream out;
    // Written through an EStorable pointer, which stores the whole structure with its root index
    // at the end. The function Bytes above stores only the data of one object.
    out << static_cast<EStorable*>(&size);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(out.GetPosition()));
    for (int i = 0; i < out.GetPosition(); ++i)
        bytes[static_cast<std::size_t>(i)] = out[i];
    ASSERT_GE(bytes.size(), 4u);
    // The structure has three objects, the size, the page and the glyph, so 9 names none of them.
    // The checks below see only the refusal; a page freed twice would show as a crash or in a
    // memory checker.
    bytes[bytes.size() - 1] = 9;

    EMemoryReadStream in(bytes.data(), static_cast<int>(bytes.size()));
    EStorable* back = nullptr;
    in >> back;
    EXPECT_EQ(back, nullptr);
    EXPECT_TRUE(in.HasError());
}

TEST_F(FontObjects, RawFileReadsGiveWhatTheStreamGives)
{
    // The size alone, then the whole font data as the stored object it is.
    const std::vector<unsigned char> sizeBytes = BigEndian({12, 10, 1, 237, 0, 0});
    MemoryFile sizeFile(sizeBytes);
    EFontSize size;
    size.Load(sizeFile);
    ASSERT_FALSE(sizeFile.HasReadError());
    EXPECT_EQ(size.mNominalSize, 12);
    EXPECT_EQ(size.GetGlyphs().GetBucketCount(), 237);

    tavsdisc::FontDesc desc;
    tavsdisc::FontSizeDesc one;
    one.nominal = 14;
    one.cellHeight = 16;
    // The last number of a glyph is the index of its page, so 'B' is on the second one. The pages
    // differ in height, 64 and 32, which shows that their order is kept.
    one.glyphs = {{'A', 0, 9, 0, 0}, {'B', 9, 18, 0, 1}};
    one.pages = {{7, 64, 64}, {8, 64, 32}};
    desc.sizes.push_back(one);
    // The third value, 12, must come back as kMetricC and the fourth, 1, as kDefaultSpacing.
    desc.metrics = {10, -2, 12, 1, 2, 5};
    tavsdisc::Bytes bytes = tavsdisc::WriteFontData(desc);
    MemoryFile file(bytes);
    EFontData data;
    file >> data;
    ASSERT_FALSE(file.HasReadError()) << file.GetReason().GetText();
    ASSERT_EQ(data.GetSizeCount(), 1);
    const EFontSize& read = data.GetSize(0);
    EXPECT_EQ(read.GetPageCount(), 2);
    EXPECT_EQ(read.GetPage(1).height, 32);
    ASSERT_NE(read.FindGlyph('B'), nullptr);
    EXPECT_EQ(read.FindGlyph('B')->page, 1);
    EXPECT_EQ(data.mMetrics[EFontData::kMetricC], 12);
    EXPECT_EQ(data.mMetrics[EFontData::kDefaultSpacing], 1);
    // Writing the object that was read must give the bytes written from the description, which
    // also covers the fields not checked one by one above.
    EXPECT_EQ(tavsdisc::WriteStoredFontData(data), bytes);
}

TEST_F(FontObjects, TheDemoFontReadsBackByteForByte)
{
    // The path starts from the source directory set by the build, so the test does not depend on
    // where it is run.
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/fonts/demofont.font");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tavsdisc::FontDesc desc;
    std::vector<tavsdisc::FontPageImage> pages;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileFontText(text, "demofont", desc, pages, error)) << error;
    tavsdisc::Bytes written = tavsdisc::WriteFontData(desc);
    // The font is loaded from the complete resource, while the comparison below is between the
    // stored font data alone, written once from the description and once from the loaded object.
    auto font = LoadFontBytes(tavsdisc::WriteFont(desc));
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->GetFontData().GetSizeCount(), 3);
    EXPECT_EQ(tavsdisc::WriteStoredFontData(font->GetFontData()), written);
}

} // namespace
