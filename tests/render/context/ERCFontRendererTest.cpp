/*
 * Draws text with a small font built by hand into a context that stores the rectangles and mode
 * changes it receives, then checks their numbers. The fixture fills the font's data, selects a
 * size and installs the font renderer, which is global and is removed again after each test. The
 * tests follow plain text, text with a matrix, the current page across a change of size, and calls
 * that only measure.
 */
#include "render/context/ERCFontRenderer.h"

#include "engine/formats/graphics/ERFont.h"
#include "render/context/ERC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Keeps what the font sends, rectangle by rectangle.
class GlyphContext : public ERC
{
public:
    // One call from the font: which of the two functions it used, a copy of its floats, and the
    // colour and depth sent with them.
    struct List
    {
        bool rotated;
        std::vector<float> rects;
        EVec4 colour;
        float z;
    };
    void RectList(int n, float* rects, const EVec4& colour, float z) override
    {
        // The floats are copied because the array belongs to the caller. A plain rectangle takes
        // eight of them, two corners on the screen and then two in the texture, while a turned one
        // takes sixteen.
        lists.push_back(List{false, std::vector<float>(rects, rects + 8 * n), colour, z});
    }
    void RectListRot(int n, float* rects, const EVec4& colour, float z) override
    {
        lists.push_back(List{true, std::vector<float>(rects, rects + 16 * n), colour, z});
    }
    void EnableRasterModes(unsigned int bits, int) override { modes.push_back("enable " + std::to_string(bits)); }
    void DisableRasterModes(unsigned int bits, int) override { modes.push_back("disable " + std::to_string(bits)); }

    std::vector<List> lists;
    std::vector<std::string> modes;
};

// "A" on the first page and "B" on the second, each 8 pixels of a 16-pixel
// cell; the pages have no pictures.
class TwoPageFont : public testing::Test
{
protected:
    void SetUp() override
    {
        EFontData& data = font.GetFontData();
        auto* size = new EFontSize;
        size->mNominalSize = 16;
        size->mCellHeight = 16;
        size->mMode = 0;
        for (int page = 0; page < 2; ++page)
        {
            auto* p = new EFontPage;
            p->width = 64;
            p->height = 32;
            size->AddPage(p);
            auto* glyph = new EFontCharacter;
            glyph->x0 = 8;
            glyph->x1 = 16;
            // The page is stored as an index into the pages of the glyph's own size, so it means
            // nothing for another size.
            glyph->page = static_cast<unsigned short>(page);
            size->AddGlyph(page == 0 ? 'A' : 'B', glyph);
        }
        data.AddSize(size);
        data.mMetrics[EFontData::kHeightTop] = 16;
        data.mMetrics[EFontData::kMetricC] = 16;
        data.mMetrics[EFontData::kMetricD] = 8;
        // The size is chosen from those already added to the data, so this comes after AddSize.
        // The 16 matches the nominal size above.
        font.SetSize(16.0f, 1.0f, true);
        font.SetColor(EVec4(1.0f, 0.5f, 0.25f, 1.0f));
        SetFontRenderer(&GetRCFontRenderer());
    }
    // The renderer is set for the whole program, so it is cleared to keep one test from affecting
    // the next.
    void TearDown() override { SetFontRenderer(nullptr); }

    ERFont font;
    GlyphContext rc;
};

TEST_F(TwoPageFont, EachPageSendsItsGlyphsAsTexturedRectangles)
{
    font.Draw(&rc, "AB", EVec2(100.0f, 50.0f), kFontAlignLeft, kFontAlignTop, nullptr);
    // A list can hold glyphs of one page only, so two letters on two pages arrive as two lists of
    // one rectangle each.
    ASSERT_EQ(rc.lists.size(), 2u);
    for (const GlyphContext::List& list : rc.lists)
    {
        EXPECT_FALSE(list.rotated);
        ASSERT_EQ(list.rects.size(), 8u);
        EXPECT_EQ(list.colour.y, 0.5f);
        EXPECT_EQ(list.z, ERFont::kFontZValue);
        // The glyph's texture columns 8 to 16 of 64, its row of 32.
        EXPECT_FLOAT_EQ(list.rects[4], 0.125f);
        EXPECT_FLOAT_EQ(list.rects[6], 0.25f);
        // The texture row runs downwards from 15/32 to 0, so the first corner carries the larger
        // value.
        EXPECT_FLOAT_EQ(list.rects[5], 15.0f / 32.0f);
        EXPECT_FLOAT_EQ(list.rects[7], 0.0f);
    }
    // The first glyph from the pen's start, the second after it.
    EXPECT_FLOAT_EQ(rc.lists[0].rects[0], 99.0f);
    EXPECT_FLOAT_EQ(rc.lists[0].rects[2], 107.0f);
    EXPECT_FLOAT_EQ(rc.lists[1].rects[0], 105.0f);
    // The modes are switched on and off once for the whole string, not once for each page.
    EXPECT_EQ(rc.modes, (std::vector<std::string>{"enable " + std::to_string(ERFont::kRasterModes),
                                                  "disable " + std::to_string(ERFont::kRasterModeOff)}));
}

TEST_F(TwoPageFont, AMatrixSendsTurnedRectanglesInTheScreensUnitSquare)
{
    // Passing a matrix is what makes the font use RectListRot instead of RectList.
    EMat4 matrix;
    font.Draw(&rc, "A", EVec2(0.0f, 0.0f), kFontAlignLeft, kFontAlignTop, nullptr, &matrix);
    ASSERT_EQ(rc.lists.size(), 1u);
    const GlyphContext::List& list = rc.lists[0];
    EXPECT_TRUE(list.rotated);
    ASSERT_EQ(list.rects.size(), 16u);
    // The identity scaled by the screen's pixels.
    float width = 0.0f;
    float height = 0.0f;
    // The size is asked from the renderer, so the check holds for whatever screen it reports.
    GetRCFontRenderer().GetScreenSize(width, height);
    EXPECT_FLOAT_EQ(list.rects[8], 1.0f / width);
    EXPECT_FLOAT_EQ(list.rects[13], 1.0f / height);
}

TEST_F(TwoPageFont, AnotherSizeSelectsItsOwnPageAgain)
{
    auto* large = new EFontSize;
    large->mNominalSize = 32;
    large->mCellHeight = 32;
    large->mMode = 0;
    auto* page = new EFontPage;
    page->width = 64;
    page->height = 64;
    large->AddPage(page);
    font.GetFontData().AddSize(large);
    font.Draw(&rc, "AB", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    // "B" was drawn last and its page stays current.
    EXPECT_EQ(font.GetCurrentPage(), 1);
    font.SetSize(32.0f, 1.0f, true);
    ASSERT_EQ(font.GetCurrentSize(), large);
    // Changing the size resets the page to -1, meaning none. An index of 1 kept from before would
    // lie outside the large size, which has a single page.
    EXPECT_EQ(font.GetCurrentPage(), -1) << "the small size's page is not the large size's";
    font.SetSize(32.0f, 1.0f, true);
    // The large size was given no glyphs, yet drawing with it makes its page 0 current.
    font.Draw(&rc, "A", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    EXPECT_EQ(font.GetCurrentPage(), 0);
}

TEST_F(TwoPageFont, MeasuringSendsNothing)
{
    EVec2 size = font.DoGetStringSize("AB", false, false, nullptr);
    EXPECT_GT(size.x, 0.0f);
    // Draw has to accept a null context, as there is nothing to send to.
    font.Draw(nullptr, "AB", EVec2(), kFontAlignLeft, kFontAlignTop, nullptr);
    EXPECT_TRUE(rc.lists.empty());
    EXPECT_TRUE(rc.modes.empty());
}

} // namespace
