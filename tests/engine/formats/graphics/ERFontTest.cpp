/*
 * Checks how a font is loaded, chosen by size, measured, drawn and given its per-character
 * effects, and that damaged streams are refused. Most tests write SimpleFont to bytes and load it,
 * then compare widths, rectangles and texture coordinates worked out from its four glyphs. Drawing
 * is watched through RecordingFontRenderer, which installs itself as the font renderer for as long
 * as it lives and so has to be made before Draw is called. The effect tests mostly call
 * ERFont::ProcessFontFX directly, which changes both the matrix and the command it is given.
 */
#include "engine/formats/graphics/ERFont.h"
#include "foundation/io/ByteOrder.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using tavsdisc::FontDesc;

// Glyphs A (12 wide), B (10), V (12) and W (102) on one page of a size of
// nominal height `nominal`; metrics A = 10, B = -2, C = 12, D = 5.
FontDesc SimpleFont(std::vector<int> nominals = {12}, int mode = 0)
{
    FontDesc desc;
    for (int nominal : nominals)
    {
        // The sizes share the same glyphs and differ only in nominal height, so a test can tell
        // from mNominalSize which one was chosen.
        tavsdisc::FontSizeDesc size;
        size.nominal = nominal;
        size.cellHeight = 10;
        size.mode = mode;
        // A glyph is its character, its left and right edges x0 and x1, its row of cells and its
        // page. V therefore spans x 22 to 34 in row 1, which is y 10 to 20 with cells 10 high.
        size.glyphs = {{'A', 0, 12, 0, 0}, {'B', 12, 22, 0, 0}, {'V', 22, 34, 1, 0}, {'W', 0, 102, 2, 0}};
        size.pages = {{0, 256, 128}};
        desc.sizes.push_back(size);
    }
    // These stand in the stream's order: A, B and C come first and D is the sixth value.
    desc.metrics = {10, -2, 12, 0, 0, 5};
    // Only A followed by V is kerned. The opposite order, V then A, has no entry, which the width
    // table relies on.
    desc.kerning = {{tavsdisc::FontPairKey('A', 'V'), -2}};
    return desc;
}

// A failed load is recorded with EXPECT_NE, since the ASSERT macros return without a value and
// cannot be used in a function that returns one. The null pointer still goes back to the caller.
ResourcePtr<ERFont> Font(const FontDesc& desc)
{
    auto font = LoadFontBytes(tavsdisc::WriteFont(desc));
    EXPECT_NE(font, nullptr);
    return font;
}

float Width(ERFont& font, const char* text)
{
    return font.DoGetStringSize(text, false, false, nullptr).x;
}

// Stands in for the real renderer: the constructor installs it and the destructor clears the
// installed one, so two must not overlap in life. The entries are copied, which lets a test look
// at them after Draw has returned, and the rotated flag tells which of the two list calls was
// used.
class RecordingFontRenderer : public EFontRenderer
{
public:
    struct Call
    {
        std::vector<EFontRectEntry> entries;
        EVec4 colour;
        bool rotated;
    };

    RecordingFontRenderer() { SetFontRenderer(this); }
    ~RecordingFontRenderer() override { SetFontRenderer(nullptr); }

    void RectList(ERC*, int count, const EFontRectEntry* entries, const EVec4& colour, float) override
    {
        calls.push_back({std::vector<EFontRectEntry>(entries, entries + count), colour, false});
    }
    void RectListRot(ERC*, int count, const EFontRectEntry* entries, const EVec4& colour, float) override
    {
        calls.push_back({std::vector<EFontRectEntry>(entries, entries + count), colour, true});
    }
    // Keeps the set of modes still switched on: bits are added here and removed by
    // DisableRasterModes, so what is left after a draw is what the font did not switch off.
    void EnableRasterModes(ERC*, unsigned int modes) override { enabled |= modes; }
    void SelectShader(ERC*, EResource*) override { ++selections; }
    void DisableRasterModes(ERC*, unsigned int modes) override { enabled &= ~modes; }

    std::vector<Call> calls;
    unsigned int enabled = 0;
    int selections = 0;
};

// The render context is the renderer's; the font only passes it on.
ERC* FakeContext()
{
    // Any address that is not null will do, as the recorder ignores the context it is handed.
    static char context;
    return reinterpret_cast<ERC*>(&context);
}

struct SizeChoice
{
    const char* name;
    std::vector<int> sizes;
    float request;
    int chosen;
};

class FontSizeChoice : public testing::TestWithParam<SizeChoice>
{
};

TEST_P(FontSizeChoice, PrefersTheNearestAndLargerUpToTwice)
{
    auto font = Font(SimpleFont(GetParam().sizes));
    font->SetSize(GetParam().request, 1.0f, true);
    ASSERT_NE(font->GetCurrentSize(), nullptr);
    EXPECT_EQ(font->GetCurrentSize()->mNominalSize, GetParam().chosen);
}

// At a request of 14 the sizes 12 and 16 are equally near, and the larger wins. The order of the
// sizes matters too: with 24 before 8 a request of 10 keeps 24, though it is more than twice 10,
// while with 8 before 30 a request of 14 keeps 8, because 30 is above 28.
INSTANTIATE_TEST_SUITE_P(Table, FontSizeChoice,
                         testing::Values(SizeChoice{"SmallerThenLargerWithinTwice", {12, 16, 24}, 14, 16},
                                         SizeChoice{"FirstLargerKeptOverSmaller", {24, 8}, 10, 24},
                                         SizeChoice{"ExactMatchStops", {12, 16, 24}, 16, 16},
                                         SizeChoice{"LargerBeyondTwiceLosesToSmaller", {8, 30}, 14, 8},
                                         SizeChoice{"AboveEverySize", {12, 16, 24}, 40, 24},
                                         SizeChoice{"BelowEverySize", {12, 16, 24}, 5, 12}),
                         [](const testing::TestParamInfo<SizeChoice>& row) { return row.param.name; });

TEST(FontLoad, TakesTheFirstSizeAndItsHeight)
{
    // The larger size stands first here, so taking the smallest one instead would show.
    auto font = Font(SimpleFont({16, 12}));
    ASSERT_NE(font->GetCurrentSize(), nullptr);
    EXPECT_EQ(font->GetCurrentSize()->mNominalSize, 16);
    EXPECT_FLOAT_EQ(font->GetRequestedHeight(), 16.0f);
    EXPECT_EQ(font->GetFontData().GetSize(0).GetGlyphCount(), 4);
}

TEST(FontLoad, OldFormSkipsItsTextPrefix)
{
    auto font = LoadFontBytes(tavsdisc::WriteFontOldForm(SimpleFont(), "an old font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFontData().GetSizeCount(), 1);
    EXPECT_EQ(font->GetFontData().mMetrics[EFontData::kMetricD], 5);
}

struct Utf8Row
{
    const char* name;
    std::string text;
    std::vector<unsigned short> units;
};

class FontUtf8 : public testing::TestWithParam<Utf8Row>
{
};

TEST_P(FontUtf8, DecodesIntoSixteenBitUnits)
{
    // The converter returns the number of units without the closing zero, so with 16 places n is
    // at most 15 and buffer[n] can be read.
    unsigned short buffer[16];
    int n = ERFont::ConvertUtf8(GetParam().text.c_str(), buffer, 16);
    EXPECT_EQ(std::vector<unsigned short>(buffer, buffer + n), GetParam().units);
    EXPECT_EQ(buffer[n], 0);
}

// The two bytes C3 A9 give 3 * 64 + 0x29 = 0xE9. A stray byte is dropped alone and decoding goes
// on with the next one, whereas a sequence cut by the end of the text gives no unit. The letter
// after the stray bytes is z because a hex escape would swallow a letter from a to f as one more
// digit.
INSTANTIATE_TEST_SUITE_P(Table, FontUtf8,
                         testing::Values(Utf8Row{"Ascii", "Ab", {'A', 'b'}}, Utf8Row{"TwoBytes", "\xC3\xA9", {0x00E9}},
                                         Utf8Row{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
                                         Utf8Row{"LoneContinuationSkipped", "\x80z", {'z'}},
                                         Utf8Row{"FourByteLeadSkipped", "\xF0z", {'z'}},
                                         Utf8Row{"CutTwoByteSequenceEnds", "a\xC3", {'a'}},
                                         Utf8Row{"CutThreeByteSequenceEnds", "a\xE2\x82", {'a'}}),
                         [](const testing::TestParamInfo<Utf8Row>& row) { return row.param.name; });

TEST(FontUtf8Buffer, StopsAtTheBufferEnd)
{
    std::string text(5000, 'a');
    // Filled with 0xFFFF so that the zero found in the last place must have been written by the
    // converter.
    std::vector<unsigned short> buffer(ERFont::kTextBufferSize, 0xFFFF);
    int n = ERFont::ConvertUtf8(text.c_str(), buffer.data(), ERFont::kTextBufferSize);
    EXPECT_EQ(n, ERFont::kTextBufferSize - 1);
    EXPECT_EQ(buffer.back(), 0);
}

struct WidthRow
{
    const char* name;
    const char* text;
    float widthScale;
    float width;
};

class FontMeasure : public testing::TestWithParam<WidthRow>
{
};

// A glyph spans x1 - x0 from one pixel left of the pen, and the pen stops one
// pixel left of its right edge; pairs then add their kerning (or the default
// spacing) and a missing glyph moves by metric D.
TEST_P(FontMeasure, WidthsOfASampleLine)
{
    auto font = Font(SimpleFont());
    font->SetSize(12.0f, GetParam().widthScale, true);
    EXPECT_FLOAT_EQ(Width(*font, GetParam().text), GetParam().width);
}

// A gives 12 - 2 = 10 and B gives 10 - 2 = 8, so AB is 18. AV is 10 + 10 - 2 = 18 with its
// kerning, and VA stays at 20. A missing z adds D, 5 + 10 = 15. AVAB is 18 + 10 + 8 = 36. At width
// scale 2 the glyph widths double but the two pixels taken off do not: (24 - 2) + (20 - 2) = 40.
INSTANTIATE_TEST_SUITE_P(Table, FontMeasure,
                         testing::Values(WidthRow{"OneGlyph", "A", 1, 10}, WidthRow{"TwoGlyphs", "AB", 1, 18},
                                         WidthRow{"KernedPair", "AV", 1, 18}, WidthRow{"UnkernedPair", "VA", 1, 20},
                                         WidthRow{"MissingGlyphThenGlyph", "zA", 1, 15},
                                         WidthRow{"Line", "AVAB", 1, 36}, WidthRow{"WiderScale", "AB", 2, 40}),
                         [](const testing::TestParamInfo<WidthRow>& row) { return row.param.name; });

TEST(FontMeasure, HeightAndLineBoxFollowTheMetrics)
{
    RecordingFontRenderer renderer;
    auto font = Font(SimpleFont());
    font->SetSize(24.0f, 1.0f, false); // e = 24 / 12 = 2
    EVec2 size;
    font->Draw(FakeContext(), "A", EVec2(0, 100), kFontAlignLeft, kFontAlignTop, &size);
    // Draw hands back where the text ends, not how large it is: the starting y of 100 is included.
    EXPECT_FLOAT_EQ(size.y, 100.0f + 24.0f);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.calls[0].entries[0].rect[1], 103.0f);
    EXPECT_EQ(renderer.enabled, 0x40u); // 0x8000 is switched off again
    EXPECT_FLOAT_EQ(font->GetLineSpacing(nullptr, false), 2.0f);
}

TEST(FontMeasure, ZeroScreenScaleMeasuresNothing)
{
    auto font = Font(SimpleFont());
    // The scaler is static and shared by all fonts, so it is put back before the check; otherwise
    // later tests in the same run would measure with a zero scale.
    EVec2 saved = ERFont::m_vScaler;
    ERFont::m_vScaler = EVec2(0, 1);
    EVec2 size = font->DoGetStringSize("AB", false, false, nullptr);
    ERFont::m_vScaler = saved;
    EXPECT_EQ(size, EVec2(0, 0));
}

TEST(FontMeasure, ExtremeMetricsAndGlyphsMeasureWithoutOverflow)
{
    FontDesc desc = SimpleFont();
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int. A - B
    // and x1 - x0 are both 4294967295 here, which would wrap to -1 in 32 bits; the checks for more
    // than 1e9 show that it does not.
    desc.metrics = {2147483647, -2147483647 - 1, 12, 0, 0, 5};
    desc.sizes[0].glyphs[0].x0 = -2147483647 - 1;
    desc.sizes[0].glyphs[0].x1 = 2147483647;
    auto font = Font(desc);
    EVec2 size = font->DoGetStringSize("AB", false, false, nullptr);
    EXPECT_GT(size.x, 1e9f);
    EXPECT_GT(size.y, 1e9f);
}

TEST(FontDraw, GlyphsGoOutInBatchesOfTwentyTwo)
{
    RecordingFontRenderer renderer;
    auto font = Font(SimpleFont());
    // One glyph more than a batch holds, so the last one goes out in a second call of its own.
    font->Draw(FakeContext(), std::string(23, 'A').c_str(), EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].entries.size(), 22u);
    EXPECT_EQ(renderer.calls[1].entries.size(), 1u);
    // Texture coordinates of glyph V's cell: row 1 of 10-pixel cells.
    renderer.calls.clear();
    font->Draw(FakeContext(), "V", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    const EFontRectEntry& v = renderer.calls[0].entries[0];
    // V's cell covers y 10 to 20. The larger y comes first in the entry and is the cell's last
    // pixel row, 19, not its end at 20.
    EXPECT_FLOAT_EQ(v.tex[0], 22.0f / 256.0f);
    EXPECT_FLOAT_EQ(v.tex[1], 19.0f / 128.0f);
    EXPECT_FLOAT_EQ(v.tex[2], 34.0f / 256.0f);
    EXPECT_FLOAT_EQ(v.tex[3], 10.0f / 128.0f);
}

TEST(FontDraw, EachPageIsSelectedOnceFromTheCurrentPageRound)
{
    RecordingFontRenderer renderer;
    FontDesc desc = SimpleFont();
    // The second page is 64 by 64 and the first 256 by 128, so a texture coordinate also shows
    // which page's size it was divided by.
    desc.sizes[0].pages.push_back({0, 64, 64});
    desc.sizes[0].glyphs[2].page = 1; // V
    auto font = Font(desc);
    font->Select(FakeContext());
    font->Draw(FakeContext(), "AVAVB", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].entries.size(), 3u); // page 0: A, A, B
    EXPECT_EQ(renderer.calls[1].entries.size(), 2u);
    // Select and the draw after it make two selections together: the page already current is not
    // selected again when the draw starts with it.
    EXPECT_EQ(renderer.selections, 2);
    // Page 1 is current now, so the next draw begins there.
    renderer.calls.clear();
    font->Draw(FakeContext(), "AV", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    ASSERT_EQ(renderer.calls.size(), 2u);
    // The first call now holds V, at 22 of 64 pixels, though A comes first in the text. Starting
    // on the current page leaves one change of page, so the count rises only from 2 to 3.
    EXPECT_FLOAT_EQ(renderer.calls[0].entries[0].tex[0], 22.0f / 64.0f);
    EXPECT_EQ(renderer.selections, 3);
}

TEST(FontDraw, CentredTextStartsHalfItsWidthLeft)
{
    RecordingFontRenderer renderer;
    auto font = Font(SimpleFont());
    // The positions below rest on this width: W is 102 - 2 = 100 wide, so centred on 200 it starts
    // at 150 and aligned right it starts at 100. Its rectangle begins one pixel further left in
    // both cases.
    ASSERT_FLOAT_EQ(Width(*font, "W"), 100.0f);
    font->Draw(FakeContext(), "W", EVec2(200, 0), kFontAlignCentreX, kFontAlignTop, nullptr);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.calls[0].entries[0].rect[0], 150.0f - 1.0f);
    renderer.calls.clear();
    font->Draw(FakeContext(), "W", EVec2(200, 0), kFontAlignRight, kFontAlignTop, nullptr);
    EXPECT_FLOAT_EQ(renderer.calls[0].entries[0].rect[0], 100.0f - 1.0f);
}

TEST(FontDraw, DropShadowOffsetIsWholePixelsButAtLeastOne)
{
    struct Row
    {
        float offset;
        float pixels;
    };
    // An offset of 0.3 is raised to one pixel and 2.7 loses its fraction. A new renderer and font
    // for each row keep the recorded calls apart.
    for (Row row : {Row{0.3f, 1}, Row{2.7f, 2}})
    {
        RecordingFontRenderer renderer;
        auto font = Font(SimpleFont());
        const unsigned short text[] = {'A', 0};
        EVec2 size;
        font->DrawDs(FakeContext(), text, EVec2(10, 20), kFontAlignLeft, kFontAlignTop, &size, row.offset, 0.5f);
        ASSERT_EQ(renderer.calls.size(), 2u);
        // The shadow goes out first, so that the text is drawn over it. Its shift is given in
        // pixels of a 640 wide screen, which makes one pixel 1/640 here.
        EXPECT_FLOAT_EQ(renderer.calls[0].entries[0].rect[0], 10.0f + row.pixels / 640.0f - 1.0f);
        EXPECT_EQ(renderer.calls[0].colour, EVec4(0, 0, 0, 0.5f));
        EXPECT_FLOAT_EQ(renderer.calls[1].entries[0].rect[0], 9.0f);
        EXPECT_EQ(renderer.calls[1].colour, EVec4(1, 1, 1, 1));
        // The end of the text itself, 10 + 10, without the shadow's offset.
        EXPECT_FLOAT_EQ(size.x, 20.0f);
    }
}

TEST(FontEffects, KindFiveHidesEveryCharacterFromP3On)
{
    RecordingFontRenderer renderer;
    auto font = Font(SimpleFont());
    EMat4 matrix;
    fontFXcommand fx;
    fx.kind = 5;
    fx.p3 = 3;
    // With a matrix and a command the glyphs take the rotated path, where each entry has its own
    // matrix and a rectangle centred on the origin. A is 12 wide, so its rectangle starts at -6.
    font->Draw(FakeContext(), "AAAAA", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr, &matrix, 0, &fx);
    ASSERT_EQ(renderer.calls.size(), 1u);
    ASSERT_TRUE(renderer.calls[0].rotated);
    const auto& entries = renderer.calls[0].entries;
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        const float* m = entries[static_cast<std::size_t>(i)].matrix;
        // Characters count from 0, so p3 = 3 leaves the first three visible. A hidden one is still
        // sent to the renderer, with its x and y scale at zero.
        bool hidden = i >= 3;
        EXPECT_FLOAT_EQ(m[0], hidden ? 0.0f : 1.0f) << i;
        EXPECT_FLOAT_EQ(m[5], hidden ? 0.0f : 1.0f) << i;
        if (hidden)
        {
            EXPECT_FLOAT_EQ(m[2], -10.0f) << i;
            EXPECT_FLOAT_EQ(m[6], -10.0f) << i;
        }
        // The rectangle is centred on the origin.
        EXPECT_FLOAT_EQ(entries[static_cast<std::size_t>(i)].rect[0], -6.0f) << i;
    }
    EXPECT_EQ(fx.p3, 3); // the caller's command is its own
}

// The classic generator the jitter draws from, as a reference.
struct ReferenceRand
{
    unsigned int state;
    float Next()
    {
        // The unsigned state wraps at 32 bits, which is part of the sequence. The result is taken
        // from bits 16 to 30 and lies between 0 and 1, both included.
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state / 65536u) % 32768u) / 32767.0f;
    }
};

// The effect alone, on an identity matrix about the origin.
EMat4 Effect(fontFXcommand& fx, int i)
{
    EMat4 matrix;
    // The command is passed by reference, so the caller sees the p1 that the effect leaves for the
    // next character.
    ERFont::ProcessFontFX(fx, i, matrix, EVec2());
    return matrix;
}

TEST(FontEffects, JitterReseedsFromEachCharactersStep)
{
    for (unsigned char seed : {0, 77, 200})
    {
        fontFXcommand fx;
        fx.kind = 1;
        fx.p1 = seed;
        fx.p2 = 255;
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(testing::Message() << "seed " << int{seed} << ", character " << i);
            // The generator is seeded afresh for each character from p1 alone: p1 = 77 is 0x4D,
            // 0x4D ^ 0xA6 is 0xEB, and the seed is 0xEB004D.
            ReferenceRand rand{(static_cast<unsigned int>(fx.p1 ^ 0xA6) << 16) | fx.p1};
            // The five draws must come in this order, x, y, angle, scale and next p1, each in its
            // own statement, and before Effect replaces p1. With p2 = 255 the shift stays within
            // about 0.005 either way.
            const float a = 255.0f / 25600.0f;
            const float dx = a * rand.Next() - a / 2.0f;
            const float dy = a * rand.Next() - a / 2.0f;
            const float angle = 3.14159265f / 32.0f * (2.0f * rand.Next() - 1.0f);
            const float scale = rand.Next() < 0.1f ? 1.3f : 1.0f;
            // Truncated to a whole number from 0 to 255, which becomes the seed of the next
            // character.
            const auto next = static_cast<unsigned char>(static_cast<int>(255.0f * rand.Next()));
            EMat4 m = Effect(fx, i);
            EXPECT_NEAR(m.m[3][0], dx, 1e-6f);
            EXPECT_NEAR(m.m[3][1], dy, 1e-6f);
            EXPECT_NEAR(m.m[0][0], scale * std::cos(angle), 1e-5f);
            // The sizes are compared without their signs, so the direction of the turn is left
            // open.
            EXPECT_NEAR(std::fabs(m.m[0][1]), scale * std::fabs(std::sin(angle)), 1e-5f);
            EXPECT_EQ(fx.p1, next);
        }
    }
}

TEST(FontEffects, NumericRulesOfWavePulseWobbleAndScale)
{
    const float root = std::sqrt(0.5f);
    struct Row
    {
        const char* what;
        fontFXcommand fx;
        int i;
        float m00, m11, m22, ty;
        unsigned char p1After;
    } rows[] = {
        {"wave at its crest", {2, 64, 128, 0}, 0, 1, 1, 1, 1.0f, 64},
        {"wave along the text", {2, 0, 64, 32}, 8, 1, 1, 1, 0.5f * std::sin(84.375f * 3.14159265f / 180.0f), 0},
        {"pulse on its character", {3, 192, 2, 5}, 5, 1.5f, 1.5f, 1, 0, 192},
        {"pulse one away", {3, 192, 2, 5}, 6, 4.0f / 3.0f, 4.0f / 3.0f, 1, 0, 192},
        {"pulse two before its character", {3, 64, 2, 5}, 3, 5.0f / 6.0f, 5.0f / 6.0f, 1, 0, 64},
        {"pulse out of reach", {3, 192, 2, 5}, 8, 1, 1, 1, 0, 192},
        {"pulse at a negative character", {3, 0, 1, 0xFF}, 0, 0.5f, 0.5f, 1, 0, 0},
        {"wobble about the x axis", {4, 0, 0, 0}, 0, 1, root, root, 0, 73},
        {"wobble about the y axis", {4, 64, 0, 0}, 0, root, 1, root, 0, 75},
        {"odd wobble: its amount added", {4, 3, 43, 0}, 0, root, 1, root, 0, 81},
        {"even wobble: its amount taken away", {4, 128, 45, 0}, 0, root, 1, root, 0, 77},
        {"scale", {6, 9, 9, 9}, 3, 1.4f, 1.4f, 1, 0, 9},
    };
    // Each row is copied, because Effect writes the new p1 into the command it is given.
    for (Row row : rows)
    {
        SCOPED_TRACE(row.what);
        EMat4 m = Effect(row.fx, row.i);
        EXPECT_NEAR(m.m[0][0], row.m00, 1e-5f);
        EXPECT_NEAR(m.m[1][1], row.m11, 1e-5f);
        EXPECT_NEAR(m.m[2][2], row.m22, 1e-5f);
        EXPECT_NEAR(m.m[3][1], row.ty, 1e-5f);
        EXPECT_NEAR(m.m[3][0], 0.0f, 1e-6f);
        EXPECT_EQ(row.fx.p1, row.p1After);
    }
}

TEST(FontEffects, RotationActsAboutTheGlyphCentre)
{
    EMat4 matrix;
    fontFXcommand fx;
    fx.kind = 7;
    fx.p2 = 0x7F;
    fx.p3 = 0xFF; // 32767 / 32767: one radian
    ERFont::ProcessFontFX(fx, 0, matrix, EVec2(5, 5));
    // Only the centre is checked, as a turn about it must leave it in place. A turn of one radian
    // about the origin would carry its x to about -1.5 or 6.9, depending on the direction.
    EVec3 centre = EVec3(5, 5, 0) * matrix;
    EXPECT_NEAR(centre.x, 5.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 5.0f, 1e-5f);
}

TEST(FontDemo, RasterisedFontMeasuresItsGlyphAdvances)
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/fonts/demofont.font");
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FontDesc desc;
    std::vector<tavsdisc::FontPageImage> pages;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileFontText(text, "demofont", desc, pages, error)) << error;
    ASSERT_EQ(desc.sizes.size(), 3u);
    EXPECT_EQ(desc.sizes[1].glyphs.size(), 95u);
    // The description keeps the metrics in the stream's order: C third.
    EXPECT_EQ(desc.metrics[2], 1000);
    auto font = Font(desc);
    font->SetSize(16.0f, 1.0f, true);
    ASSERT_EQ(font->GetCurrentSize()->mNominalSize, 16);
    const EFontCharacter* i = font->GetCurrentSize()->FindGlyph('i');
    ASSERT_NE(i, nullptr);
    int kerning = 0;
    // The width below holds only if this pair has no kerning of its own: each glyph then adds its
    // width less the two pixels.
    ASSERT_FALSE(font->GetFontData().FindKerning('i', 'i', kerning));
    EXPECT_FLOAT_EQ(Width(*font, "ii"), 2.0f * static_cast<float>(i->x1 - i->x0 - 2));
    // Coverage was drawn into the page.
    std::size_t inked = 0;
    for (const auto& page : pages)
        for (auto pixel : page.pixels)
            inked += pixel != 0;
    EXPECT_GT(inked, 500u);
}

// --- Refused files -----------------------------------------------------------

struct CorruptFont
{
    const char* name;
    tavsdisc::Bytes bytes;
    EReadCode why = EReadCode::kNone;
};

std::vector<CorruptFont> CorruptFonts()
{
    std::vector<CorruptFont> cases;
    // Changes the description before it is written, so the stream is well formed but says
    // something impossible. The patched cases below change finished bytes instead.
    auto with = [](auto change) {
        FontDesc desc = SimpleFont();
        change(desc);
        return tavsdisc::WriteFont(desc);
    };
    tavsdisc::Bytes plain = with([](FontDesc&) {});
    // Header 20 bytes, type versions 4, then the size count.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        tavsdisc::Bytes bytes = plain;
        WriteU32BE(bytes.data() + at, value);
        return bytes;
    };
    cases.push_back({"SizeCount", patched(24, 0x7FFFFFFF), EReadCode::kBadCount});
    // The glyph table of the size's structure: 237 buckets, then its count.
    const std::uint8_t table[8] = {0, 0, 0, 0xED, 0, 0, 0, 4};
    // The table is found by its contents, since its place depends on what is written before it.
    // The pattern ends in SimpleFont's glyph count of 4 and has to change if a glyph is added
    // there.
    auto found = std::search(plain.begin(), plain.end(), std::begin(table), std::end(table));
    cases.push_back(
        {"GlyphCount", patched(static_cast<std::size_t>(found - plain.begin()) + 4, 0x10000000), EReadCode::kBadCount});
    cases.push_back(
        {"GlyphBuckets", patched(static_cast<std::size_t>(found - plain.begin()), 0), EReadCode::kBadValue});
    // The value at byte 16 is the payload's length. Set to the length of the whole file, it asks
    // for 20 bytes more than follow the header.
    cases.push_back(
        {"PayloadPastTheEnd", patched(16, static_cast<std::uint32_t>(plain.size())), EReadCode::kTruncated});
    cases.push_back({"OtherVersionReadAsOldForm", patched(0, 12), EReadCode::kBadCount});
    tavsdisc::Bytes cut = plain;
    cut.resize(cut.size() - 10);
    cases.push_back({"CutShort", cut, EReadCode::kTruncated});
    cases.push_back(
        {"GlyphOnAMissingPage", with([](FontDesc& d) { d.sizes[0].glyphs[0].page = 1; }), EReadCode::kBadValue});
    cases.push_back({"PageOfNoWidth", with([](FontDesc& d) { d.sizes[0].pages[0].width = 0; }), EReadCode::kBadValue});
    cases.push_back({"PageCount", with([](FontDesc& d) { d.sizes[0].pages.resize(40000); }), EReadCode::kBadValue});
    tavsdisc::Bytes kerning = plain;
    // The kerning pairs end the stream: SimpleFont's single pair takes the last 8 bytes and the
    // count the 4 before it.
    WriteU32BE(kerning.data() + kerning.size() - 12, 0x20000000);
    cases.push_back({"KerningCount", kerning, EReadCode::kBadCount});
    return cases;
}

class RefusedFont : public testing::TestWithParam<CorruptFont>
{
};

TEST_P(RefusedFont, LoadsNothing)
{
    MemoryFile file(GetParam().bytes);
    ResourcePtr<ERFont> font(new ERFont);
    EXPECT_FALSE(font->LoadFont(file, static_cast<unsigned int>(GetParam().bytes.size())));
    // A refusal must not leave a half-read font behind: no sizes, and no current size pointing
    // into them.
    EXPECT_EQ(font->GetFontData().GetSizeCount(), 0);
    EXPECT_EQ(font->GetCurrentSize(), nullptr);
    EXPECT_EQ(file.GetReason().GetCode(), GetParam().why) << file.GetReason().GetText();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFont, testing::ValuesIn(CorruptFonts()),
                         [](const testing::TestParamInfo<CorruptFont>& row) { return row.param.name; });

} // namespace
