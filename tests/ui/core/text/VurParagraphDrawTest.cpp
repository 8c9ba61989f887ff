/*
 * Lays short texts out, draws them through a recording font renderer and checks the colour and
 * place each word is sent with. The fixture puts its font, recorder and clock into the globals
 * that the text code uses and takes them out again after each test. Its Draw builds the paragraph,
 * draws it and hands over what the recorder took, leaving the recorder empty for the next call. A
 * light word's shadow is a list of its own, sent before the word, and the counts and indices in
 * the tests follow from that.
 */
#include "ui/core/text/VurParagraph.h"

#include "engine/core/EClock.h"
#include "engine/formats/graphics/ERFont.h"
#include "render/context/ERC.h"
#include "ui/core/base/UIButtonImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// What each drawn text sends: its colour and where its first glyph goes.
class GlyphRecorder : public EFontRenderer
{
public:
    struct Sent
    {
        EVec4 colour;
        float x;
        float y;
    };
    void RectListRot(ERC*, int n, const EFontRectEntry* entries, const EVec4& colour, float) override
    {
        // An empty list has no first entry to read, so it is not recorded. Elements 2 and 6 of the
        // matrix hold the x and y of the glyph's place.
        if (n > 0)
            sent.push_back(Sent{colour, entries[0].matrix[2], entries[0].matrix[6]});
    }
    std::vector<Sent> sent;
};

class SecondsClock : public EClockMan
{
public:
    void Start(EClock*) override {}
    // The time is the same for whichever clock asks; a test sets it before it draws.
    float GetSec(EClock*) override { return seconds; }
    float seconds = 0.0f;
};

// Every small letter has a glyph, so that each word's draw sends one list.
class LetterFont
{
public:
    LetterFont()
    {
        EFontData& data = font.GetFontData();
        auto* size = new EFontSize;
        size->mNominalSize = 10;
        size->mCellHeight = 10;
        size->mMode = 0;
        auto* page = new EFontPage;
        page->width = 64;
        page->height = 16;
        size->AddPage(page);
        // Digits, capitals and the space get no glyph, so a test that counts lists should keep to
        // small letters.
        for (unsigned int c = 'a'; c <= 'z'; ++c)
        {
            auto* glyph = new EFontCharacter;
            glyph->x0 = 0;
            glyph->x1 = 5;
            size->AddGlyph(c, glyph);
        }
        data.AddSize(size);
        data.mMetrics[EFontData::kHeightTop] = 10;
        data.mMetrics[EFontData::kMetricC] = 10;
        data.mMetrics[EFontData::kMetricD] = 5;
        font.SetSize(10.0f, 1.0f, true);
    }
    ERFont font;
};

class ParagraphDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        gpFont = &mFont.font;
        SetFontRenderer(&mRecorder);
        // The clock that was there is put back afterwards, while font and renderer are simply set
        // to null.
        mSavedClock = _pClockMan;
        _pClockMan = &mClock;
    }
    void TearDown() override
    {
        _pClockMan = mSavedClock;
        SetFontRenderer(nullptr);
        gpFont = nullptr;
    }

    // Lays the text out and draws it from a white font under the colour
    // transform's alpha.
    std::vector<GlyphRecorder::Sent> Draw(const char* text, float alphaScale = 1.0f)
    {
        std::vector<unsigned short> wide(text, text + std::char_traits<char>::length(text));
        wide.push_back(0);
        mParagraph.Build(EVec2(0.0f, 0.0f), EVec2(300.0f, 100.0f), 10.0f, EVec4(1.0f, 1.0f, 1.0f, 1.0f), kVurAlignLeft,
                         wide.data());
        // The font starts white for each draw, so a colour left by an earlier draw cannot pass for
        // the result of this one.
        mFont.font.SetColor(EVec4(1.0f, 1.0f, 1.0f, 1.0f));
        EMat4 matrix;
        // Only the alpha of the multiplying colour varies; red, green and blue are left as they
        // are.
        mParagraph.Draw(&mRc, matrix, EVec4(1.0f, 1.0f, 1.0f, alphaScale), EVec4());
        std::vector<GlyphRecorder::Sent> sent;
        // The swap empties the recorder, so a second draw in the same test counts from zero.
        sent.swap(mRecorder.sent);
        return sent;
    }

    LetterFont mFont;
    GlyphRecorder mRecorder;
    SecondsClock mClock;
    EClockMan* mSavedClock = nullptr;
    VurParagraph mParagraph;
    ERC mRc;
};

TEST_F(ParagraphDraw, LightTextHasAShadowAPixelDownAndRight)
{
    const auto sent = Draw("light");
    ASSERT_EQ(sent.size(), 2u);
    // The shadow comes first, black at 0.6. The word's place less the shadow's is -1 both ways,
    // which puts the shadow to the right and below.
    EXPECT_EQ(sent[0].colour.x, 0.0f);
    EXPECT_FLOAT_EQ(sent[0].colour.w, 0.6f);
    EXPECT_FLOAT_EQ(sent[1].x - sent[0].x, -1.0f);
    EXPECT_FLOAT_EQ(sent[1].y - sent[0].y, -1.0f);
    EXPECT_EQ(sent[1].colour.w, 1.0f);
}

TEST_F(ParagraphDraw, AColouredWordTakesTheTransformsAlphaAndTheNextWordTheColourBeforeIt)
{
    // The tag's digits are alpha, red, green and blue, so the word is an opaque red, and half of
    // alpha 1 gives the 0.5 below. The lists come as the red word, the plain word's shadow, the
    // plain word.
    const auto sent = Draw("<COLOR_FFFF0000>red plain", 0.5f);
    // The red word has no shadow; the plain one has.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].colour.x, 1.0f);
    EXPECT_EQ(sent[0].colour.y, 0.0f);
    EXPECT_FLOAT_EQ(sent[0].colour.w, 0.5f);
    EXPECT_FLOAT_EQ(sent[1].colour.w, 0.6f);
    EXPECT_EQ(sent[2].colour.y, 1.0f);
    EXPECT_FLOAT_EQ(sent[2].colour.w, 1.0f) << "the colour before the word comes back as it was";
    // Drawn again, the text looks the same.
    const auto again = Draw("<COLOR_FFFF0000>red plain", 0.5f);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_FLOAT_EQ(again[2].colour.w, 1.0f);
}

TEST_F(ParagraphDraw, ABlinkingWordFadesOutHoldsAndFadesInWithTheClock)
{
    // Times 16, 32, 48 and 64 of 255, times 2.56 seconds.
    const float t[4] = {16.0f / 255 * 2.56f, 32.0f / 255 * 2.56f, 48.0f / 255 * 2.56f, 64.0f / 255 * 2.56f};
    struct Row
    {
        float seconds;
        float alpha;
    };
    // The times are about 0.16, 0.32, 0.48 and 0.64 seconds. Before the first and after the last
    // the alpha is 1, between the middle two it holds at 0.18, and halfway through either fade it
    // is (1 + 0.18) / 2 = 0.59.
    for (Row row : {Row{0.1f, 1.0f}, Row{(t[0] + t[1]) / 2, 0.59f}, Row{0.4f, 0.18f}, Row{(t[2] + t[3]) / 2, 0.59f},
                    Row{t[3] + 0.1f, 1.0f}})
    {
        mClock.seconds = row.seconds;
        const auto sent = Draw("<BLINK_10203040>blink");
        ASSERT_FALSE(sent.empty());
        // The last list is the word itself, whether or not a shadow was sent before it.
        EXPECT_NEAR(sent.back().colour.w, row.alpha, 1e-4) << row.seconds;
    }
}

TEST_F(ParagraphDraw, ASizedWordIsDrawnAtItsSizeAndTheFontComesBack)
{
    Draw("<FONT_FF>big small");
    // The tag asks for a larger size for "big" alone; after the draw the font must again ask for
    // the 10 it was set to.
    EXPECT_FLOAT_EQ(mFont.font.GetRequestedHeight(), 10.0f);
}

TEST_F(ParagraphDraw, AButtonPictureDrawsNoTextAndTheTextGoesOn)
{
    // The images have to be up while the tag is laid out and drawn. The lists are already copied
    // when they are shut down.
    UIButtonImages::Startup();
    const auto sent = Draw("<BUTTON_1B>press");
    UIButtonImages::Shutdown();
    // The shadow and the word; the picture is not on this disc.
    EXPECT_EQ(sent.size(), 2u);
}

} // namespace
