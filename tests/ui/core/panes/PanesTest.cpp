// The overlay panes with a font of known glyphs: how a text block breaks its
// lines, skips lines and measures, how selection and styles colour a text,
// what a pane of alpha 0 draws, and the setters' missing items. The render
// context and the font's renderer record what is drawn.
#include "ui/core/panes/Wrapper.h"

#include "engine/formats/graphics/ERFont.h"
#include "render/context/ERC.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/FontWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Lets a unique_ptr release the font through EStorable's own function instead of a plain delete.
struct SafeDeleter
{
    void operator()(EStorable* object) const { EStorable::SafeDelete(object); }
};
using FontPtr = std::unique_ptr<ERFont, SafeDeleter>;

// Every glyph ten pixels wide: "a" to "z" and the space.
FontPtr TestFont()
{
    // The description is written out as font file bytes and read back with LoadFont, so the tests
    // use a font that came through the real loader.
    tavsdisc::FontDesc desc;
    tavsdisc::FontSizeDesc size;
    size.nominal = 10;
    size.cellHeight = 10;
    size.mode = 0;
    for (char c = 'a'; c <= 'z'; ++c)
        size.glyphs.push_back({static_cast<std::uint32_t>(c), 0, 10, 0, 0});
    // The space needs its own glyph, because the wrap cases count it in a line's width and, when
    // it is kept, among the glyphs drawn.
    size.glyphs.push_back({' ', 0, 10, 0, 0});
    size.pages = {{0, 256, 128}};
    desc.sizes.push_back(size);
    desc.metrics = {10, 0, 10, 0, 0, 10};
    const tavsdisc::Bytes bytes = tavsdisc::WriteFont(desc);
    MemoryFile file(bytes);
    FontPtr font(new ERFont);
    // An ASSERT would not compile in a function that returns a value. A test that gets no font is
    // stopped in SetUp instead.
    EXPECT_TRUE(font->LoadFont(file, static_cast<unsigned int>(bytes.size())));
    return font;
}

// Widens one char to one unit, which is right for plain ASCII such as the texts here.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The pointer goes into the string's own buffer, so the string must outlive its use. That is why
// the tests keep their texts in named variables.
const unsigned short* Units(const std::u16string& text)
{
    return reinterpret_cast<const unsigned short*>(text.c_str());
}

// One batch of glyphs the font sent: how many, where the first stood, in
// what colour.
struct Batch
{
    int glyphs;
    float left;
    float top;
    EVec4 colour;
};

// Installs itself as the font's renderer for as long as it lives. A second one takes over from the
// first, and when it ends no renderer is installed, not the first one again.
class RecordingFontRenderer : public EFontRenderer
{
public:
    RecordingFontRenderer() { SetFontRenderer(this); }
    ~RecordingFontRenderer() override { SetFontRenderer(nullptr); }
    // A copy's destructor would uninstall the renderer while the first object is still in use.
    RecordingFontRenderer(const RecordingFontRenderer&) = delete;
    RecordingFontRenderer& operator=(const RecordingFontRenderer&) = delete;

    void RectList(ERC*, int count, const EFontRectEntry* entries, const EVec4& colour, float) override
    {
        // Reads the first entry for the position, so a batch must hold at least one glyph.
        batches.push_back({count, entries[0].rect[0], entries[0].rect[1], colour});
    }

    std::vector<Batch> batches;
};

class RecordingContext : public ERC
{
public:
    void Rect(const EVec2& p0, const EVec2& p1, const EVec2&, const EVec2&, const EVec4& colour, float) override
    {
        rects.push_back({p0, p1, colour});
    }
    // Keeps the on or off value of each call and drops the other arguments.
    void ZTest(bool enable, int, int, int) override { zTests.push_back(enable); }

    struct Quad
    {
        EVec2 from;
        EVec2 to;
        EVec4 colour;
    };
    std::vector<Quad> rects;
    std::vector<bool> zTests;
};

// Supplies the font, both recorders and the measured size of one character. Expected sizes are
// multiples of these measurements, not of the ten pixels in the font description, because the
// font's scale lies between the two.
class Panes : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(font, nullptr);
        // Comes before the measuring, since widths and heights depend on the size the font is set
        // to.
        font->SetSize(10.0f, 1.0f, true);
        charWidth = Width("a");
        // An empty string still measures one line high. The temporary string lives until the end
        // of this statement, long enough for the call.
        lineHeight = font->DoGetStringSize(Units(Wide("")), true, true, nullptr).y;
        ASSERT_GT(charWidth, 0.0f);
        ASSERT_GT(lineHeight, 0.0f);
    }

    float Width(const std::string& text)
    {
        const std::u16string wide = Wide(text);
        return font->DoGetStringSize(Units(wide), true, true, nullptr).x;
    }

    // A left-justified block at the top left, `columns` characters wide
    // (0: unbounded), tall enough for every line.
    void Lay(TextBlock& block, const std::u16string& text, float columns)
    {
        block.SetFont(font.get());
        block.SetFontSize(10.0f);
        block.SetText(Units(text));
        block.SetLeftJustify();
        // The extra quarter character keeps rounding from deciding a wrap. Three columns give 3.25
        // characters, so the third fits and the fourth overflows.
        block.SetSize(EVec2(columns > 0.0f ? columns * charWidth + charWidth / 4.0f : 0.0f, 1.0f));
    }

    // Relies on the font sending one batch per line, so the batch sizes are the line lengths.
    std::vector<int> GlyphsPerLine() const
    {
        std::vector<int> lines;
        for (const Batch& batch : renderer.batches)
            lines.push_back(batch.glyphs);
        return lines;
    }

    FontPtr font = TestFont();
    RecordingFontRenderer renderer;
    RecordingContext rc;
    float charWidth = 0.0f;
    float lineHeight = 0.0f;
};

struct WrapCase
{
    // Also becomes the end of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* text;
    float columns;
    std::vector<int> lines; // glyphs drawn on each line
    // Counts the breaks made for lack of width. Breaks at line feeds are not included, so the
    // first case has three lines and 0 wraps.
    int wraps;
};

class TextWrap : public Panes, public testing::WithParamInterface<WrapCase>
{
};

TEST_P(TextWrap, BreaksItsLines)
{
    TextBlock block;
    const std::u16string text = Wide(GetParam().text);
    Lay(block, text, GetParam().columns);
    block.DrawText(&rc, 1.0f);
    EXPECT_EQ(GlyphsPerLine(), GetParam().lines);
    EXPECT_EQ(block.GetWrapCount(), GetParam().wraps);
    EXPECT_EQ(block.GetLineCount(), static_cast<int>(GetParam().lines.size()));
}

// In "ab cdef" at four columns, "ab c" fits and d overflows. The break goes back to the space,
// which is dropped, leaving lines of 2 and 4. In " abcd" at three columns the only space is at the
// start, where a break would leave an empty line, so the word is cut after " ab" and the space
// counts as a glyph: 3 and 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TextWrap,
    testing::Values(
        WrapCase{"WidthZeroNeverWrapsButLineFeedsBreak", "aaaaaaaaaaaaaaaaaaaa\nbb\nc", 0.0f, {20, 2, 1}, 0},
        WrapCase{"ALongWordBreaksAtTheOverflowingCharacter", "abcdefgh", 3.0f, {3, 3, 2}, 2},
        WrapCase{"AtTheLastWhiteSpaceWhichGoes", "ab cdef", 4.0f, {2, 4}, 1},
        WrapCase{"WhiteSpaceThatOverflowsIsDropped", "abc d", 3.0f, {3, 1}, 1},
        WrapCase{"WhiteSpaceOnlyAtTheStartBreaksAsAWord", " abcd", 3.0f, {3, 2}, 1},
        WrapCase{"AFinalLineFeedMakesNoEmptyLine", "ab\n", 0.0f, {2}, 0}),
    [](const testing::TestParamInfo<WrapCase>& row) { return row.param.name; });

TEST_F(Panes, ALineEndsAfter254Characters)
{
    TextBlock block;
    // With no width limit and no white space, nothing but the length limit can break this text:
    // 254 characters, then 46.
    const std::u16string text(300, u'a');
    Lay(block, text, 0.0f);
    block.DrawText(&rc, 1.0f);
    int drawn = 0;
    for (const Batch& batch : renderer.batches)
        drawn += batch.glyphs;
    // The break loses no character, although there is no white space to drop.
    EXPECT_EQ(drawn, 300);
    EXPECT_EQ(block.GetLineCount(), 2);
    EXPECT_NEAR(block.GetActualSize().x, 254 * charWidth, 1e-4f);
}

TEST_F(Panes, SkippedFirstLinesAreNotDrawnButStillMeasured)
{
    TextBlock block;
    const std::u16string text = Wide("a\nbb\nccc\ndddd");
    Lay(block, text, 0.0f);
    // Without a gap the height is an exact multiple of the line height, as the check of four lines
    // expects.
    block.SetLineGap(0.0f);
    // Counts from zero, so "a" and "bb" are skipped and "ccc" is the first line drawn.
    block.SetFirstLine(2);
    block.DrawText(&rc, 1.0f);
    EXPECT_EQ(GlyphsPerLine(), (std::vector<int>{3, 4}));
    EXPECT_NE(block.GetFlags() & TextBlock::kSkipped, 0u);
    ASSERT_FALSE(renderer.batches.empty());
    // The first line drawn starts where the text starts.
    TextBlock whole;
    Lay(whole, text, 0.0f);
    // Takes over as the installed renderer, so the second block's batches land here and those of
    // the first block stay as they were.
    RecordingFontRenderer first;
    whole.DrawText(&rc, 1.0f);
    ASSERT_EQ(first.batches.size(), 4u);
    EXPECT_FLOAT_EQ(renderer.batches[0].top, first.batches[0].top);
    EXPECT_NEAR(block.GetActualSize().y, 4 * lineHeight, 1e-5f) << "skipped lines count in the height";
    // The widest line is "ddd d" without its gap, four characters, and it is among the lines
    // drawn.
    EXPECT_NEAR(block.GetActualSize().x, 4 * charWidth, 1e-5f);
    EXPECT_EQ(block.GetLineCount(), 2) << "only the lines passed on";
}

TEST_F(Panes, ATextOfAlphaZeroIsNeitherDrawnNorMeasured)
{
    TextItem item;
    const std::u16string first = Wide("abc");
    const std::u16string second = Wide("abcdef");
    item.GetTextBlock().SetFont(font.get());
    item.SetFontSize(10.0f);
    item.SetText(Units(first));
    const float measured = item.GetSizeX();
    EXPECT_NEAR(measured, 3 * charWidth, 1e-5f);
    item.SetAlpha(0.0f);
    // Twice as long as the text measured before. If a text of alpha 0 were measured, the width
    // would double.
    item.SetText(Units(second));
    item.Draw(&rc, 1.0f);
    EXPECT_TRUE(renderer.batches.empty());
    EXPECT_EQ(item.GetSizeX(), measured) << "the size stays as it was";
}

struct SelectedCase
{
    const char* name;
    int style;
    // The style whose colour is expected on screen. It equals style when the item keeps its own
    // colour.
    int drawnStyle;
};

class SelectedText : public Panes, public testing::WithParamInterface<SelectedCase>
{
};

TEST_P(SelectedText, IsEnlargedAndOrangeUnlessItKeepsItsColour)
{
    TextItem item;
    const std::u16string text = Wide("ab");
    item.GetTextBlock().SetFont(font.get());
    item.SetFontSize(10.0f);
    item.SetStyle(GetParam().style);
    item.SetText(Units(text));
    item.SetSelected(true);
    item.Draw(&rc, 1.0f);
    ASSERT_FALSE(renderer.batches.empty());
    const EVec4& colour = TextBaseItem::GetStyleEntry(GetParam().drawnStyle).colour;
    // The last batch is compared, so anything drawn beneath the text before it does not matter.
    // The alpha is left out of the comparison.
    const EVec4& drawn = renderer.batches.back().colour;
    EXPECT_FLOAT_EQ(drawn.x, colour.x);
    EXPECT_FLOAT_EQ(drawn.y, colour.y);
    EXPECT_FLOAT_EQ(drawn.z, colour.z);
    // The font still has the size last asked of it, so it shows the enlargement after the item has
    // gone back to 10.
    EXPECT_FLOAT_EQ(font->GetRequestedHeight(), 10.0f * TextBaseItem::kSelectedScale);
    // Afterwards the item has its own size and style back.
    EXPECT_EQ(item.GetStyle(), GetParam().style);
    EXPECT_FLOAT_EQ(item.GetTextBlock().GetFontSize(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, SelectedText,
                         testing::Values(SelectedCase{"BlueKeepsItsColour", kStyleBlueKept, kStyleBlueKept},
                                         SelectedCase{"WhiteTurnsOrange", kStyleWhite, kStyleSelected},
                                         SelectedCase{"ShadowedYellowTurnsOrange", kStyleYellowShadow, kStyleSelected}),
                         [](const testing::TestParamInfo<SelectedCase>& row) { return row.param.name; });

TEST_F(Panes, APaneOfAlphaZeroDrawsNothingAndTheSecondPassIsSkipped)
{
    const std::u16string text = Wide("ab");
    Wrapper wrapper("");
    auto* pane = new BackgroundPane(0, 1, 0, 1);
    wrapper.AddPane(pane);
    wrapper.AddPane(pane);
    ASSERT_EQ(wrapper.GetPanes().size(), 1u) << "a pane is held once";
    pane->EnableDraw();
    static_cast<TextBaseItem*>(pane->GetItem(PaneItem::kTextItem, 0))->GetTextBlock().SetFont(font.get());
    pane->SetTextItemFontSize(0, 10.0f);
    pane->SetTextItemText(0, Units(text));
    wrapper.WrapperDraw(&rc);
    // Had both passes drawn the item, there would be two batches of 2.
    EXPECT_EQ(GlyphsPerLine(), (std::vector<int>{2})) << "drawn over the player, in the second pass";
    EXPECT_EQ(rc.zTests, (std::vector<bool>{false}));

    renderer.batches.clear();
    pane->SetAlpha(0.0f);
    wrapper.WrapperDraw(&rc);
    EXPECT_TRUE(renderer.batches.empty());
    // The rectangles were not cleared above, so this covers the first draw as well.
    EXPECT_TRUE(rc.rects.empty());
    // Over the player or not, a pane of alpha 0 draws none of its items.
    pane->GetItem(PaneItem::kTextItem, 0)->SetDrawBeforeVur(true);
    // Calls the pane directly with the flag that matches the item, so the pass cannot be the
    // reason that nothing is drawn.
    pane->DrawItems(&rc, true);
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(Panes, SettersOnItemsThatAreNotThereDoNothing)
{
    // This pane has one icon item and one text item, both at index 0. Text indexes 1, 5, 3 and -1
    // below therefore name no item.
    BackgroundPane pane(0, 2, 1, 1);
    const std::u16string text = Wide("ab");
    EXPECT_EQ(pane.GetItem(PaneItem::kIconItem, 0)->GetType(), PaneItem::kIconItem);
    EXPECT_EQ(pane.GetItem(PaneItem::kTextItem, 1), nullptr);
    pane.SetTextItemText(1, Units(text));
    pane.SetTextItemFontSize(5, 1.0f);
    pane.SetTextItemStyle(-1, 2);
    pane.SetTextItemPos(3, EVec2(0.5f, 0.5f));
    // The item exists but is an icon, so a text has nowhere to go.
    pane.SetItemText(PaneItem::kIconItem, 0, Units(text));
    pane.SetItemPos(PaneItem::kIconItem, 0, EVec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(pane.GetItem(PaneItem::kIconItem, 0)->GetPosX(), 0.25f);
    // Still null, so none of the misdirected texts fell back on the item that does exist.
    EXPECT_EQ(static_cast<TextBaseItem*>(pane.GetItem(PaneItem::kTextItem, 0))->GetTextBlock().GetText(), nullptr);
}

TEST_F(Panes, DrawingOnKeepsTheButtonBits)
{
    WrapperPaneBase pane(4, 3);
    EXPECT_EQ(pane.GetId(), 4);
    EXPECT_TRUE(pane.GetItems().empty());
    EXPECT_FALSE(pane.IsDrawEnabled());
    // Set before drawing is enabled, because an EnableDraw that assigned its flag instead of
    // adding it would wipe this bit.
    pane.SetFlags(WrapperPaneBase::kFirstButtonBit);
    pane.EnableDraw();
    EXPECT_EQ(pane.GetFlags(), WrapperPaneBase::kFirstButtonBit | WrapperPaneBase::kFlagDrawEnabled);
}

} // namespace
