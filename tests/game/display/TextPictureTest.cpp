// Text drawn through the renderer: the demo disc's font, its glyphs sent as
// the render context's rectangles, at a fraction of the screen and in the
// screen's pixels through a matrix.
#include "engine/formats/graphics/ERFont.h"
#include "engine/resource/EResourceTypes.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/context/ERC.h"
#include "render/context/ERCFontRenderer.h"
#include "render/window/E3DWindow.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

namespace
{

class TextPicture : public PictureScene
{
protected:
    TextPicture() : PictureScene(320, 240, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(_fontman, "fonts");
        SetFontRenderer(&GetRCFontRenderer());
    }
    void TearDown() override
    {
        if (mpFont)
            mpFont->DelRef();
        SetFontRenderer(nullptr);
        PictureScene::TearDown();
    }
    ERFont* mpFont = nullptr;
};

TEST_F(TextPicture, TheDemoFontsWordsAtEachSizeMatchTheirGolden)
{
    mpFont = static_cast<ERFont*>(_fontman.AddRef("demofont"));
    ASSERT_NE(mpFont, nullptr);
    BeginFrame(GXColor{30, 40, 90, 255});
    E3DWindow screen;
    Aim(screen, EVec3(0.0f, -5.0f, 1.0f), EVec3(0.0f, 0.0f, 1.0f));
    ERC* rc = Open(screen);
    ASSERT_NE(rc, nullptr);
    mpFont->Select(rc);
    // The screen's rectangles as the video's start-up sets them, which this
    // scene does not run.
    C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
    rc->ZTest(false, 7, 1, 0);
    rc->SetBlendMode(0, 1, 0, 1, 0.0f, 0);
    // Centred on the screen's middle, with a shadow.
    mpFont->SetSize(24.0f, 1.0f, true);
    mpFont->SetColor(EVec4(1.0f, 0.9f, 0.4f, 1.0f));
    const unsigned short text[] = {'P', 'r', 'e', 's', 's', ' ', 'S', 't', 'a', 'r', 't', 0};
    mpFont->DrawDs(rc, text, EVec2(0.5f, 0.5f), kFontAlignCentreX, kFontAlignCentreY, nullptr, 2.0f, 0.8f, true);
    // In the screen's pixels through a matrix, as the movies' texts are, at
    // each of the font's sizes.
    EMat4 matrix;
    mpFont->SetColor(EVec4(0.7f, 1.0f, 0.7f, 1.0f));
    const struct
    {
        float size;
        const char* text;
        EVec2 at;
    } lines[] = {{12.0f, "Tavs 0123 small", EVec2(20.0f, 20.0f)},
                 {16.0f, "Tavs 0123 middle", EVec2(20.0f, 60.0f)},
                 {24.0f, "Tavs 0123", EVec2(100.0f, 150.0f)}};
    for (const auto& line : lines)
    {
        mpFont->SetSize(line.size, 1.0f, true);
        mpFont->Draw(rc, line.text, line.at, kFontAlignLeft, kFontAlignTop, nullptr, &matrix);
    }
    Execute(rc);
    ExpectGolden("text.png");
}

} // namespace
