// The disc error texts: which message a language and a drive status choose,
// and how the system font measures, wraps and places them.
#include "engine/console/XOSFont.h"
#include "engine/console/storage/ENgcDvdError.h"
#include "platform/dvd/DVD.h"
#include "platform/sc/SC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// One row of the message table. The expected value is a pointer into a message table, so the
// comparison is of addresses: the right slot of the right table must be returned, and an equal
// text stored elsewhere would fail.
struct MessageCase
{
    const char* name;
    int selected;         // the game's choice, -1 for none
    std::uint8_t console; // the console's language
    std::int32_t status;
    const std::uint16_t* expected;
};

class DvdErrorMessage : public ::testing::TestWithParam<MessageCase>
{
protected:
    void TearDown() override
    {
        // Both languages are global to the process, so they are put back after each row; otherwise
        // the last row's choice would reach tests that run later.
        NGCSetLanguage(-1);
        SCHostSetLanguage(SC_LANG_ENGLISH);
    }
};

TEST_P(DvdErrorMessage, ChosenByLanguageAndStatus)
{
    const MessageCase& c = GetParam();
    // An assertion that ends the test, since a console language that was refused would make the
    // expected message meaningless.
    ASSERT_TRUE(SCHostSetLanguage(c.console));
    NGCSetLanguage(c.selected);
    EXPECT_EQ(ENgcGetDVDErrorString(c.status), c.expected);
}

// The message index follows the status: DVD_STATE_RETRY gives 0, DVD_STATE_COVER_OPEN 1,
// DVD_STATE_NO_DISK 2 and DVD_STATE_WRONG_DISK 3. The console's language counts just when the
// game's choice is -1: Language7FallsBack has a French console and still expects English, so an
// unsupported choice does not fall through to the console's setting.
INSTANTIATE_TEST_SUITE_P(
    Tables, DvdErrorMessage,
    ::testing::Values(
        MessageCase{"ConsoleGermanGivesEnglish", -1, SC_LANG_GERMAN, DVD_STATE_COVER_OPEN, kNgcDvdErrorEnglish[1]},
        MessageCase{"ConsoleFrench", -1, SC_LANG_FRENCH, DVD_STATE_COVER_OPEN, kNgcDvdErrorFrench[1]},
        MessageCase{"ConsoleSpanishNoDisc", -1, SC_LANG_SPANISH, DVD_STATE_NO_DISK, kNgcDvdErrorSpanish[2]},
        MessageCase{"GameGermanReadError", 3, SC_LANG_ENGLISH, DVD_STATE_RETRY, kNgcDvdErrorGerman[0]},
        MessageCase{"GameItalianWrongDisc", 4, SC_LANG_ENGLISH, DVD_STATE_WRONG_DISK, kNgcDvdErrorItalian[3]},
        MessageCase{"GameDutchCover", 6, SC_LANG_ENGLISH, DVD_STATE_COVER_OPEN, kNgcDvdErrorDutch[1]},
        MessageCase{"GamePortuguese", 13, SC_LANG_ENGLISH, DVD_STATE_NO_DISK, kNgcDvdErrorPortuguese[2]},
        MessageCase{"Language7FallsBack", 7, SC_LANG_FRENCH, DVD_STATE_NO_DISK, kNgcDvdErrorEnglish[2]},
        MessageCase{"Language12FallsBack", 12, SC_LANG_ENGLISH, DVD_STATE_COVER_OPEN, kNgcDvdErrorEnglish[1]},
        MessageCase{"LanguageAbove14FallsBack", 15, SC_LANG_ENGLISH, DVD_STATE_COVER_OPEN, kNgcDvdErrorEnglish[1]},
        // The host's system font is Windows-1252 only: the Shift-JIS table
        // cannot be drawn with it.
        MessageCase{"JapaneseNeedsAShiftJisFont", 14, SC_LANG_ENGLISH, DVD_STATE_COVER_OPEN, kNgcDvdErrorEnglish[1]},
        MessageCase{"UnknownStatusGivesMessage0", 0, SC_LANG_ENGLISH, 99, kNgcDvdErrorEnglish[0]}),
    [](const ::testing::TestParamInfo<MessageCase>& row) { return std::string(row.param.name); });

TEST(DvdErrorTables, StoreCharactersAsTheConsoleDoes)
{
    // Searches the whole fixed-size slot rather than stopping at a zero, and std::find returns the
    // end pointer when the unit is absent.
    auto contains = [](const std::uint16_t* message, std::uint16_t unit) {
        return std::find(message, message + kNgcDvdErrorMessageUnits, unit) != message + kNgcDvdErrorMessageUnits;
    };
    // The accented letters are Windows-1252 bytes widened with their sign: 0xE9 has its top bit
    // set and becomes 0xFFE9, and 0xDF becomes 0xFFDF. Comparing with a plain 0x00E9 would not
    // find them.
    EXPECT_TRUE(contains(kNgcDvdErrorFrench[0], 0xFFE9)) << "e acute";
    EXPECT_TRUE(contains(kNgcDvdErrorGerman[1], 0xFFDF)) << "sharp s";
    EXPECT_TRUE(contains(kNgcDvdErrorItalian[0], 0x2020)) << "the stored blank after 'disco.'";
    EXPECT_TRUE(contains(kNgcDvdErrorJapanese[0], 0x0A00)) << "Japanese line break";
    // A message that filled its slot without a zero would let a reader run on into the next one,
    // so each slot of each table is searched.
    for (const auto* table : {kNgcDvdErrorEnglish, kNgcDvdErrorFrench, kNgcDvdErrorGerman, kNgcDvdErrorItalian,
                              kNgcDvdErrorSpanish, kNgcDvdErrorDutch, kNgcDvdErrorPortuguese, kNgcDvdErrorJapanese})
        for (int m = 0; m < kNgcDvdErrorMessageCount; ++m)
            EXPECT_TRUE(contains(table[m], 0)) << "zero-terminated inside the slot";
}

// A frame buffer of its own, with the font loaded.
class SystemFont : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 120;

    void SetUp() override
    {
        // The font is started before it is given a buffer, and the buffer is cleared last, so each
        // test begins with a loaded font and a black picture.
        XOSFontStartup();
        // The size is in bytes: 320 * 120 pixels of two bytes each make 76800.
        XOSFontSetXFB(mBuffer.data(), kWidth, kWidth * kHeight * 2);
        XOSFontClearScreen();
    }
    void TearDown() override { XOSFontShutdown(); }

    // First and last bright column in rows [top, bottom); -1 when none.
    std::pair<int, int> Span(int top, int bottom) const
    {
        int first = -1;
        int last = -1;
        // The high byte of a pixel is its brightness. Black is 0x1080, so 0x10 stays below the
        // limit of 0x80, while full white, 0xEB80, passes it with 0xEB. The rows are not checked
        // against kHeight, so bottom must not exceed 120.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((mBuffer[static_cast<std::size_t>(y * kWidth + x)] >> 8) >= 0x80)
                {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }

    std::vector<std::uint16_t> mBuffer = std::vector<std::uint16_t>(kWidth * kHeight, 0);
};

TEST_F(SystemFont, ClearsToBlackAndLoadsGlyphs)
{
    EXPECT_TRUE(XOSFontIsLoaded());
    EXPECT_EQ(mBuffer.front(), 0x1080);
    EXPECT_EQ(mBuffer.back(), 0x1080);
    const std::uint16_t text[] = {'H', 0};
    int width = 0;
    int count = 0;
    XOSFontGetWordSize(text, width, count);
    EXPECT_EQ(count, 1);
    EXPECT_GT(width, 4);
    EXPECT_LE(width, 24);
}

TEST_F(SystemFont, WordsAndLinesAreMeasuredAsDrawn)
{
    const std::uint16_t spaceFirst[] = {' ', 'a', 'b', 0};
    const std::uint16_t word[] = {'a', 'b', 'c', ' ', 'd', 0};
    const std::uint16_t lines[] = {'a', 'b', '\n', 'c', 'd', 0};
    int width = 0;
    int count = 0;
    XOSFontGetWordSize(spaceFirst, width, count);
    EXPECT_EQ(count, 1) << "a leading blank is a word of its own";
    XOSFontGetWordSize(word, width, count);
    EXPECT_EQ(count, 3);
    XOSFontGetStringLineSize(lines, width, count);
    EXPECT_EQ(count, 3) << "the line after a break counts the break unit";
}

TEST_F(SystemFont, TextNeverStartsLeftOfTheMarginAndTabsAdvance48)
{
    const std::uint16_t text[] = {'I', 0};
    XOSFontDrawString(0, 10, text);
    // Drawn at x 0, the text is moved to column 48. The four columns of slack allow for blank
    // space at the left of the glyph's cell.
    EXPECT_GE(Span(10, 34).first, 48);
    EXPECT_LE(Span(10, 34).first, 52);

    XOSFontClearScreen();
    const std::uint16_t tabbed[] = {'\t', 'I', 0};
    XOSFontDrawString(100, 10, tabbed);
    // 100 plus one tab of 48 gives 148, with the same slack as above.
    EXPECT_GE(Span(10, 34).first, 148);
    EXPECT_LE(Span(10, 34).first, 152);
}

TEST_F(SystemFont, AWordPastTheRightLimitWrapsOneLineDown)
{
    // Right limit 320 - 48 = 272: the second word no longer fits.
    const std::uint16_t text[] = {'W', 'W', 'W', 'W', 'W', 'W', 'W', ' ', 'W', 'W', 'W', 'W', 'W', 'W', 'W', 0};
    XOSFontDrawString(60, 10, text);
    // A line is 24 rows high: the first takes rows 10 to 33 and the wrapped one rows 34 to 57.
    auto first = Span(10, 34);
    auto second = Span(34, 58);
    EXPECT_GE(first.first, 60);
    // Without a wrap the second band would stay black and Span would give -1, which fails here.
    EXPECT_GE(second.first, 60);
    EXPECT_LE(second.first, 64) << "the wrapped word starts at the line's x";
}

TEST_F(SystemFont, GlyphCellsAreClippedAtTheFrameBufferEdges)
{
    unsigned int texels[72];
    // With each texel at full strength, a pixel covered by the cell turns to 0xEB80, so a single
    // pixel shows whether the visible part was drawn.
    std::fill(std::begin(texels), std::end(texels), 0xFFFFFFFFu);
    // At (316, 116) just a corner of 4 by 4 pixels is inside the buffer, and its last pixel is
    // index 38399. At (-20, -20) the texel at column 20, row 20 of the cell lands on pixel 0. The
    // rest must be dropped, or the writes would leave mBuffer.
    XOSFontDrawChar(texels, kWidth - 4, kHeight - 4);
    XOSFontDrawChar(texels, -20, -20);
    EXPECT_EQ(mBuffer[static_cast<std::size_t>(kHeight * kWidth - 1)], 0xEB80);
    EXPECT_EQ(mBuffer[0], 0xEB80);
}

TEST_F(SystemFont, AStrayLineBreakByteDoesNotStallTheWalk)
{
    // The low byte of 0xFF0A is that of a line break, but the unit as a whole is not '\n'. A walk
    // that neither draws nor skips it would never reach the zero, and this test would hang instead
    // of failing.
    const std::uint16_t text[] = {'a', 0xFF0A, 'b', 0};
    EXPECT_EQ(XOSFontDrawString(60, 10, text), 0);
}

} // namespace
