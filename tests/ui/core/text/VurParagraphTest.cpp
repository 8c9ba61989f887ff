/*
 * Lays texts out with a font of exact widths and compares the whole layout, written as one string,
 * with the expected one. Each row of the table gives a text, a box width and an alignment; the
 * parameterised test builds a paragraph from it and lets Dump walk its lines and words. The
 * fixture sets the global font and starts the button images before a build and undoes both
 * afterwards. Two further tests cover building a paragraph a second time and the helpers that read
 * hex digits and tell spaces.
 */
#include "ui/core/text/VurParagraph.h"

#include "engine/formats/graphics/ERFont.h"
#include "foundation/text/Printf.h"
#include "ui/core/base/UIButtonImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// A font without glyphs: every character, the space too, is half the size
// wide and the size high, so that layouts are exact numbers.
class FixedFont
{
public:
    FixedFont()
    {
        // At size 10 a character is 5 wide and 10 high, so the 11 characters of "Hello world" come
        // to 55. The expected numbers in the table are worked out from these two.
        EFontData& data = font.GetFontData();
        auto* size = new EFontSize;
        size->mNominalSize = 10;
        size->mCellHeight = 10;
        size->mMode = 0; // not snapped to pixels
        data.AddSize(size);
        data.mMetrics[EFontData::kHeightTop] = 10;
        data.mMetrics[EFontData::kHeightBottom] = 0;
        data.mMetrics[EFontData::kMetricC] = 10;
        data.mMetrics[EFontData::kMetricD] = 5;
        font.SetSize(10.0f, 1.0f, true);
    }

    ERFont font;
};

std::vector<unsigned short> Wide(const std::string& text)
{
    // Each char becomes one unit, which is enough for the plain ASCII texts used here.
    std::vector<unsigned short> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

std::string ParagraphText(const unsigned short* text)
{
    std::string out;
    // A line feed is shown as '~' because the dump uses real ones to part its own lines.
    for (; *text; ++text)
        out.push_back(*text == '\n' ? '~' : static_cast<char>(*text));
    return out;
}

// The default format drops trailing zeros, so 15 prints as "15" and a width of 51.2 as "51.2".
std::string Number(float value, const char* format = "%g")
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), format, static_cast<double>(value));
    return buffer;
}

// Lines and their words: the text (a picture by its index), the left edge,
// the width, the centre's height, and what the word's tags gave it.
std::string Dump(const VurParagraph& paragraph)
{
    std::string out;
    int n = 0;
    for (const VurLine* line = paragraph.firstLine; line; line = line->next, ++n)
    {
        if (n > 0)
            out += "\n";
        out += std::to_string(n) + ":";
        for (const VurWord* word = line->firstWord; word; word = word->next)
        {
            if (word != line->firstWord)
                out += " |";
            // The picture test comes first: a picture word is shown by its index and its text is
            // not asked for.
            if (const auto* picture = dynamic_cast<const VurShaderWord*>(word))
                out += " [button " + std::to_string(picture->buttonIndex) + "]";
            else
                out += " \"" + ParagraphText(word->GetText()) + "\"";
            // A word stores its centre and size, so the left edge is the centre less half the
            // width: centre 7.5 and width 15 give x0.
            out += " x" + Number(word->centre.x - word->size.x / 2.0f) + " w" + Number(word->size.x) + " y" +
                   Number(word->centre.y);
            // A word may have no format at all. Where it has one, only the parts whose flag is set
            // are printed, so the dump also shows that an untagged word took nothing from its
            // neighbour.
            const VurFormat* f = word->beginFormat;
            if (f && f->colourFlag)
                out += " c(" + Number(f->colour.x) + "," + Number(f->colour.y) + "," + Number(f->colour.z) + "," +
                       Number(f->colour.w) + ")";
            if (f && f->sizeFlag)
                out += " s" + Number(f->size);
            // Blink times are rounded to three digits. A pair of hex digits is a fraction of 255
            // times 2.56 seconds: 10 is 16 / 255 * 2.56 = 0.161 and 20 gives 0.321. The short form
            // adds a second time about 0.025 behind each.
            if (f && f->blinkFlag)
                out += " b(" + Number(f->blinkTimes.x, "%.3g") + "," + Number(f->blinkTimes.y, "%.3g") + "," +
                       Number(f->blinkTimes.z, "%.3g") + "," + Number(f->blinkTimes.w, "%.3g") + ")";
        }
    }
    return out;
}

struct LayoutCase
{
    // The name becomes part of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    std::string text;
    float boxWidth;
    VurStringAlignment alignment;
    const char* dump;
    // The height of the whole paragraph, which the dump does not show.
    float height;
};

class Layout : public testing::TestWithParam<LayoutCase>
{
protected:
    void SetUp() override
    {
        // The layout measures its words with this global font, so it has to be set before a
        // paragraph is built.
        gpFont = &mFont.font;
        UIButtonImages::Startup();
    }
    void TearDown() override
    {
        UIButtonImages::Shutdown();
        gpFont = nullptr;
    }

    // The box starts at (0, 0) and is 100 high at text size 10; only its width and the alignment
    // vary.
    static void Build(VurParagraph& paragraph, const std::string& text, float boxWidth,
                      VurStringAlignment alignment = kVurAlignLeft)
    {
        std::vector<unsigned short> wide = Wide(text);
        paragraph.Build(EVec2(0.0f, 0.0f), EVec2(boxWidth, 100.0f), 10.0f, EVec4(1.0f, 1.0f, 1.0f, 1.0f), alignment,
                        wide.data());
    }

    FixedFont mFont;
};

TEST_P(Layout, WordsLinesAndTags)
{
    const LayoutCase& c = GetParam();
    // The units are held in a local so that they outlive the paragraph's build and the dump.
    std::vector<unsigned short> wide = Wide(c.text);
    VurParagraph paragraph;
    paragraph.Build(EVec2(0.0f, 0.0f), EVec2(c.boxWidth, 100.0f), 10.0f, EVec4(1.0f, 1.0f, 1.0f, 1.0f), c.alignment,
                    wide.data());
    // A tag that is understood leaves no text in the dump. One that is not is measured like any
    // word: the 17 characters of the pulse that stays, with the space after it, are 18 * 5 = 90
    // wide.
    EXPECT_EQ(Dump(paragraph), c.dump);
    EXPECT_FLOAT_EQ(paragraph.size.y, c.height);
}

const std::string kThreeFeeds = "top\n\n\nend";
// A plain new line puts the centre at 16. Three feeds add two heights of 10 and give 36; fifty
// would add 49, but the extra ones stop at 19, so the centre is 16 + 190 = 206 and the height 211.
const std::string kFiftyFeeds = "top" + std::string(50, '\n') + "end";

// A word keeps the space after it, so "abc " is 20 wide. Lines lie 11 apart, the height and one
// more, so two lines are 21 high and three 32. A word that does not fit goes to the next line
// whole, even when it is wider than the box. Right alignment puts a line of 10 in a box of 100 at
// 90; centring puts one of 25 at 37.5. The picture's index is the tag's hex number, 22 being 34.
INSTANTIATE_TEST_SUITE_P(
    Texts, Layout,
    testing::Values(
        // The whole text is one word, set (4, 4) off its place.
        LayoutCase{"AFittingTextIsOneWord", "Hello world", 200, kVurAlignLeft, "0: \"Hello world\" x4 w55 y9", 10},
        LayoutCase{"ABarJoinsWithAHyphen", "ab|cd", 200, kVurAlignLeft, "0: \"ab-\" x0 w15 y5 | \"cd\" x15 w10 y5", 10},
        LayoutCase{"ANarrowBoxBreaksAfterTheHyphen", "ab|cd", 20, kVurAlignLeft,
                   "0: \"ab-\" x0 w15 y5\n1: \"cd\" x0 w10 y16", 21},
        LayoutCase{"AWordWiderThanTheBoxStandsAlone", "abc defghijkl mn", 30, kVurAlignLeft,
                   "0: \"abc \" x0 w20 y5\n1: \"defghijkl \" x0 w50 y16\n2: \"mn\" x0 w10 y27", 32},
        LayoutCase{"AColourTagColoursOnlyTheNextWord", "<COLOR_FF00FF00>green rest", 200, kVurAlignLeft,
                   "0: \"green \" x0 w30 y5 c(0,1,0,1) | \"rest\" x30 w20 y5", 10},
        LayoutCase{"WTColoursTheNextWord", "<WT>tip", 200, kVurAlignLeft, "0: \"tip\" x0 w15 y5 c(0,0.0625,0.53125,1)",
                   10},
        LayoutCase{"ASizePairOf05GivesAQuarter", "<FONT_05>tiny big", 200, kVurAlignLeft,
                   "0: \"tiny \" x0 w6.25 y5 s2.5 | \"big\" x6.25 w15 y5", 10},
        // The first line's taller word lifts the line by half the growth.
        LayoutCase{"ALargerFirstWordLiftsTheFirstLine", "<FONT_FF>Big small", 200, kVurAlignLeft,
                   "0: \"Big \" x0 w51.2 y5 s25.6 | \"small\" x51.2 w25 y5", 25.6f},
        LayoutCase{"TagsInARowCombine", "<COLOR_FFFF0000><FONT_FF>Big", 200, kVurAlignLeft,
                   "0: \"Big\" x0 w38.4 y5 c(1,0,0,1) s25.6", 25.6f},
        LayoutCase{"Button22IsAPicture", "<BUTTON_22> go", 200, kVurAlignLeft,
                   "0: [button 34] x0 w35 y14 | \"go\" x35 w10 y14", 28},
        LayoutCase{"Button23StaysText", "<BUTTON_23> go", 200, kVurAlignLeft,
                   "0: \"<BUTTON_23> \" x0 w60 y5 | \"go\" x60 w10 y5", 10},
        LayoutCase{"AnEighteenCharacterPulseVanishes", "<PULSE_0123456789> word", 200, kVurAlignLeft,
                   "0: \"word\" x0 w20 y5", 10},
        LayoutCase{"AFourteenCharacterPulseVanishes", "<PULSE_012345> word", 200, kVurAlignLeft,
                   "0: \"word\" x0 w20 y5", 10},
        LayoutCase{"APulseOfAnotherLengthStays", "<PULSE_012345678> word", 200, kVurAlignLeft,
                   "0: \"<PULSE_012345678> \" x0 w90 y5 | \"word\" x90 w20 y5", 10},
        LayoutCase{"ATagWithNoWordAfterItStays", "end <WT>", 200, kVurAlignLeft,
                   "0: \"end \" x0 w20 y5 | \"<WT>\" x20 w20 y5", 10},
        LayoutCase{"ThreeLineFeedsAddTwoHeights", kThreeFeeds, 200, kVurAlignLeft,
                   "0: \"top\" x0 w15 y5\n1: \"end\" x0 w15 y36", 41},
        LayoutCase{"FiftyLineFeedsAddNineteen", kFiftyFeeds, 200, kVurAlignLeft,
                   "0: \"top\" x0 w15 y5\n1: \"end\" x0 w15 y206", 211},
        LayoutCase{"AShortBlinkWithASmallerSecondPairTakesTheDefaults", "<BLINK_8040>word", 200, kVurAlignLeft,
                   "0: \"word\" x0 w20 y5 b(0.4,0.5,0.6,0.7)", 10},
        LayoutCase{"AShortBlinkDoublesItsPairs", "<BLINK_1020>word", 200, kVurAlignLeft,
                   "0: \"word\" x0 w20 y5 b(0.161,0.186,0.321,0.347)", 10},
        LayoutCase{"ALongBlinkWithAZeroTakesTheDefaults", "<BLINK_00102030>word", 200, kVurAlignLeft,
                   "0: \"word\" x0 w20 y5 b(0.4,0.5,0.6,0.7)", 10},
        LayoutCase{"RightAlignedLines", "ab\ncd", 100, kVurAlignRight, "0: \"ab\" x90 w10 y5\n1: \"cd\" x90 w10 y16",
                   21},
        LayoutCase{"CentredLines", "ab|cd", 100, 7, "0: \"ab-\" x37.5 w15 y5 | \"cd\" x52.5 w10 y5", 10}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Layout, ABuildReplacesThePreviousLayout)
{
    VurParagraph paragraph;
    Build(paragraph, "ab|cd", 20);
    // Without two lines from the first build, the single line afterwards would not show that the
    // old layout was dropped.
    ASSERT_EQ(paragraph.lineCount, 2u);
    std::vector<unsigned short> wide = Wide("one");
    // The second point is the opposite corner and not a size, as the centre (60, 30) shows. The
    // word sits at 10 + 4 and its centre at 20 + 5 + 4 = 29, the (4, 4) being the offset of a text
    // that stays one word.
    paragraph.Build(EVec2(10.0f, 20.0f), EVec2(110.0f, 40.0f), 10.0f, EVec4(1.0f, 1.0f, 1.0f, 1.0f), kVurAlignLeft,
                    wide.data());
    EXPECT_EQ(paragraph.lineCount, 1u);
    EXPECT_EQ(Dump(paragraph), "0: \"one\" x14 w15 y29");
    EXPECT_FLOAT_EQ(paragraph.centre.x, 60.0f);
    EXPECT_FLOAT_EQ(paragraph.centre.y, 30.0f);
    EXPECT_FLOAT_EQ(paragraph.widestLine, 15.0f);
}

TEST(WideHex, EachOtherCharacterCountsZeroInItsPlace)
{
    struct Row
    {
        const char* text;
        int start;
        int digits;
        std::uint32_t value;
    };
    // The start skips the bracket of "<a9>". In "1x2" the x keeps its place as a zero, which gives
    // 0x102. A text that ends early counts zeros for the digits it lacks, so "7" read as three
    // digits is 0x700 and an empty text is 0.
    for (Row row : {Row{"FF", 0, 2, 0xFF}, Row{"<a9>", 1, 2, 0xA9}, Row{"1x2", 0, 3, 0x102}, Row{"7", 0, 3, 0x700},
                    Row{"", 0, 2, 0}})
    {
        std::vector<unsigned short> wide = Wide(row.text);
        EXPECT_EQ(VurParagraph::GetWideHexValue(wide.data(), row.start, row.digits), row.value) << row.text;
    }
    EXPECT_TRUE(IsSpaceW('\t'));
    EXPECT_TRUE(IsSpaceW('\r'));
    // The no-break space does not count as a space.
    EXPECT_FALSE(IsSpaceW(0xA0));
}

} // namespace
