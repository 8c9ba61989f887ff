// The health warning's pane drawn through the renderer as the notice builds
// it: a wrapper without a name, one background pane whose one text item is
// empty, the warning's first page over the whole screen, upright.
#include "ui/core/panes/Wrapper.h"

#include "engine/formats/graphics/ERFont.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/window/EWindow.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class NoticePanePicture : public PictureScene
{
protected:
    NoticePanePicture() : PictureScene(640, 480, TAVS_CONTENT_DIR, TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(_fontman, "fonts");
        // The screen-fraction projection of the 2-D layers, as the video's
        // start-up sets it (the scene starts no video).
        C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.001f);
    }
};

TEST_F(NoticePanePicture, TheWarningsFirstPageMatchesItsGolden)
{
    auto* font = static_cast<ERFont*>(EStorable::DynamicCast(_fontman.AddRef("demofont"), gpTypeInfo_ERFont));
    ASSERT_NE(font, nullptr);
    ERFont* const before = Wrapper::GetDefaultFont();
    Wrapper::SetDefaultFont(font);
    {
        Wrapper wrapper("");
        auto* pane = new BackgroundPane(0, 1, 0, 1);
        wrapper.AddPane(pane);
        pane->SetBackgroundShader(EResourceManager::CalcId("STRAPA_608X456_ENGLISH"));
        ASSERT_NE(pane->GetBackgroundShader(), nullptr);
        pane->EnableDraw();
        // The picture's texture and the font's pages arrive through the
        // loader.
        _pResLoader->FlushCommandQueue();
        BeginFrame(GXColor{0, 0, 0, 255});
        // The screen's own window, as the game's frame draws its 2-D layers.
        ERC* rc = mDevice->Open(RC_IMMEDIATE);
        ASSERT_NE(rc, nullptr);
        EWindow screen;
        screen.Select(rc);
        wrapper.WrapperDraw(rc);
        Execute(rc);
        ExpectGolden("notice-pane.png");
    }
    Wrapper::SetDefaultFont(before);
    _fontman.DelRef(font, kDelRefDefault);
}

} // namespace
