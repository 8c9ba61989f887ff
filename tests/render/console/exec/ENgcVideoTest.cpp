/*
 * Runs the console renderer, its graphics device and two of its helper objects against a recording
 * GX backend, then compares the recorded calls, as text, with expected lines. The fixture builds
 * the renderer and the device and resets the GX, VI, state-stack and frame-cycle globals before
 * and after a test, so tests don't depend on their order. A typical test starts the video, empties
 * the recording, performs one operation and reads back just what that operation sent. Operations
 * that belong to a render context are first recorded into a display list, which the renderer then
 * executes.
 */
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/memory/QZHeap.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/light/DynamicLightmap.h"
#include "render/context/EDL.h"
#include "render/context/ERC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Writes the inherited per-stage texture table directly, so a test can bind a texture without
// going through a shader. The table takes a plain pointer: a test that selects a local texture has
// to keep it alive while it draws and select null before it goes.
class StageRenderer : public ENgcRenderer
{
public:
    void Select(ETexture* texture, int stage) { mLayerTextures[stage] = texture; }
};

// Runs what the calls record through the renderer.
void RunList(ENgcRenderer& renderer, const std::function<void(ERC&)>& calls)
{
    ERC rc;
    rc.Init(RC_RETAINED);
    calls(rc);
    // The list has to be terminated before it is detached, since Execute is given just its start
    // address and no length.
    rc.Terminate();
    // Detaching passes the list to this function, which deletes it once the renderer has run it.
    EDL* list = rc.DetachDisplayList();
    renderer.Execute(list->GetStart());
    delete list;
}

class Video : public testing::Test
{
protected:
    void SetUp() override
    {
        GXHostReset();
        // The backend is in place before the renderer and device are built, so anything their
        // constructors send is recorded too and has to be drained by the test.
        GXHostSetBackend(&mRecording);
        VIHostReset();
        VIHostSetManualRetrace(true);
        ENgcRenderStateCache::ResetStacks();
        ENgcRenderer::ResetFrameCycle();
        mRenderer = std::make_unique<StageRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
    }
    void TearDown() override
    {
        // The retrace callback is cleared before the objects go, so that a later retrace can't run
        // a callback that reaches into them.
        VISetPreRetraceCallback(nullptr);
        // The device was given a raw pointer to the renderer, so it is destroyed first.
        mDevice.reset();
        mRenderer.reset();
        ENgcRenderer::ResetFrameCycle();
        // Both allocation hooks are static and would outlive the test. Clearing them here covers a
        // test that sets one and doesn't reset it itself.
        ENgcRenderer::SetVideoAllocForTest(nullptr);
        NGCRendererAAImpl::SetBufferAllocForTest(nullptr);
        GXHostReset();
        VIHostReset();
        ENgcRenderStateCache::ResetStacks();
    }
    // Flushes with GXDrawDone, takes what was recorded and removes the flush's own line, so an
    // empty result means that nothing else was sent. Taking the lines also empties the recording;
    // tests therefore call this without using the result to discard earlier output.
    std::vector<std::string> Lines()
    {
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        lines.erase(std::remove(lines.begin(), lines.end(), "GXDrawDone"), lines.end());
        return lines;
    }
    // Keeps the lines that begin with the prefix, in recorded order. A longer call name matches
    // too: "GXSetFog" would also pick up "GXSetFogRangeAdj", so a prefix must be long enough to
    // tell calls apart.
    static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines)
        {
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test that doesn't scan the rest of a long line.
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    void Init()
    {
        // Both start at zero, so the checks below show that Init wrote the size.
        int width = 0;
        int height = 0;
        ASSERT_TRUE(mRenderer->Init(width, height));
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 448);
    }

    // Declared before the renderer and the device so that it is destroyed after them.
    GXRecordingBackend mRecording;
    std::unique_ptr<StageRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
};

// The eight vertex formats are set once with the processor: each format's
// attributes with their encodings, the movie's short positions and whole
// coordinates in format 0.
TEST_F(Video, StartUpSetsTheEightVertexFormats)
{
    Init();
    const std::vector<std::string> formats = Starting(Lines(), "GXSetVtxAttrFmt");
    // One term per format, 0 to 7, 36 lines in total. The exact count catches an added or dropped
    // attribute that the samples below don't name.
    EXPECT_EQ(formats.size(), 2u + 6u + 9u + 5u + 2u + 2u + 5u + 5u);
    // For integer types, frac is the number of fraction bits: a signed 16-bit coordinate with
    // frac=12 stores 1.0 as 4096, and a signed 8-bit normal with frac=6 stores it as 64. Float
    // attributes, type 4, ignore it.
    for (const char* line : {"GXSetVtxAttrFmt format=0 attr=pos count=1 type=3 frac=0",
                             "GXSetVtxAttrFmt format=0 attr=tex0 count=1 type=2 frac=0",
                             "GXSetVtxAttrFmt format=1 attr=tex4 count=1 type=4 frac=0",
                             "GXSetVtxAttrFmt format=2 attr=nrm count=0 type=1 frac=6",
                             "GXSetVtxAttrFmt format=2 attr=tex5 count=1 type=4 frac=0",
                             "GXSetVtxAttrFmt format=3 attr=tex1 count=1 type=3 frac=12",
                             "GXSetVtxAttrFmt format=4 attr=clr0 count=1 type=5 frac=0",
                             "GXSetVtxAttrFmt format=5 attr=tex0 count=1 type=4 frac=0",
                             "GXSetVtxAttrFmt format=6 attr=pos count=1 type=3 frac=0",
                             "GXSetVtxAttrFmt format=7 attr=tex0 count=1 type=4 frac=12",
                             "GXSetVtxAttrFmt format=7 attr=tex1 count=1 type=4 frac=0"})
        EXPECT_NE(std::find(formats.begin(), formats.end(), line), formats.end()) << line;
}

TEST_F(Video, StridesRoundTheWidthUpToSixteenPixelsOfTwoBytes)
{
    EXPECT_EQ(ENgcRenderer::XfbStride(640), 1280u);
    // 650 rounds up to 656 pixels, and 656 * 2 = 1312 bytes; 640 is already a multiple of 16 and
    // gives 1280.
    EXPECT_EQ(ENgcRenderer::XfbStride(650), 1312u);
    Init();
    EXPECT_EQ(mRenderer->GetXfbStride(), 1280u);
    EXPECT_EQ(mRenderer->GetXfbSize(), 1280u * 448u);
    const GXRenderModeObj& mode = mRenderer->GetCurrentRenderMode();
    EXPECT_EQ(mode.viWidth, 680);
    // (720 - 680) / 2 = 20, which centres the picture on a video line of 720 pixels.
    EXPECT_EQ(mode.viXOrigin, 20);
    EXPECT_EQ(mode.xfbHeight, 448);
    EXPECT_EQ(mDevice->GetScreenWidth(), 640);
    EXPECT_EQ(mDevice->GetScreenHeight(), 448);
    // Both buffers start video black, and the first is on the screen.
    for (int i = 0; i < 2; ++i)
    {
        // Read as 16-bit units, the buffer has 1280 * 448 / 2 = 286720 of them. Checking the first
        // and the last catches a fill that counts bytes and units differently.
        const auto* unit = static_cast<const std::uint16_t*>(mRenderer->GetXfb(i));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit[0], VI_XFB_BLACK);
        EXPECT_EQ(unit[1280 * 448 / 2 - 1], VI_XFB_BLACK);
    }
    EXPECT_EQ(VIGetCurrentFrameBuffer(), mRenderer->GetXfb(0));
    // Drawing goes to the buffer that isn't shown: 0 is on the screen, so 1 is the current one.
    EXPECT_EQ(mRenderer->GetCurrentExternalFrameBuffer(), mRenderer->GetXfb(1));
}

TEST_F(Video, PixelFormatFollowsTheModesAntiAliasing)
{
    Init();
    Lines();
    // This is a copy, so changing aa affects the renderer only through the InitGX call that
    // follows.
    GXRenderModeObj mode = mRenderer->GetCurrentRenderMode();
    mode.aa = 1;
    mRenderer->InitGX(&mode);
    // GX can anti-alias only in pixel format 2, RGB565 with 16-bit depth. Without anti-aliasing
    // the renderer takes format 1, RGBA6 with 24-bit depth, which stores destination alpha.
    EXPECT_EQ(Starting(Lines(), "GXSetPixelFmt"), std::vector<std::string>{"GXSetPixelFmt pixel=2 depth=0"});
    mode.aa = 0;
    mRenderer->InitGX(&mode);
    EXPECT_EQ(Starting(Lines(), "GXSetPixelFmt"), std::vector<std::string>{"GXSetPixelFmt pixel=1 depth=0"});
}

TEST_F(Video, TheClearColourTakesTheFixedAlphaAndReachesGXOnlyOnceItRuns)
{
    // Before Init the colour is merely stored: nothing is sent, yet the getter already returns it.
    // The requested alpha of 255 is replaced by 127, seen as 7f in the recorded colours.
    mRenderer->SetClearColor(EVec3(1.0f, 0.0f, 0.0f), 255, true);
    EXPECT_TRUE(Lines().empty());
    GXColor c = mRenderer->GetClearColor();
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{255, 0, 0, 127}));
    Init();
    // Start-up sends black even though red was stored before it, so a caller has to set its clear
    // colour after Init. The depth 16777215 is 2^24 - 1, the farthest 24-bit value.
    EXPECT_EQ(Starting(Lines(), "GXSetCopyClear"),
              std::vector<std::string>{"GXSetCopyClear color=0x0000007f depth=16777215"});
    mRenderer->SetClearColor(EVec3(1.0f, 0.0f, 0.0f), 255, true);
    EXPECT_EQ(Lines(), std::vector<std::string>{"GXSetCopyClear color=0xff00007f depth=16777215"});
}

TEST_F(Video, InitFailsWithoutTheFifoOrAFrameBuffer)
{
    for (bool fifo : {false, true})
    {
        SCOPED_TRACE(fifo ? "no FIFO" : "no frame buffer");
        // A static local can be read by a lambda without capturing it, so the hook stays
        // convertible to a plain function pointer while the loop still chooses which allocation
        // fails.
        static bool sFailFifo;
        sFailFifo = fifo;
        ENgcRenderer::SetVideoAllocForTest([](unsigned long size, bool isFifo) -> void* {
            if (isFifo == sFailFifo)
                return nullptr;
            // The allocation that isn't under test succeeds, from the main heap for the FIFO and
            // the resource heap for a frame buffer, with the 32-byte alignment that GX needs for
            // both.
            return (isFifo ? MainHeap() : ResourceHeap())->MallocAlignedWrapper(size, 32, 0, 0);
        });
        auto renderer = std::make_unique<ENgcRenderer>();
        // Declared after the renderer, so it is destroyed before the renderer it points to. The
        // device's Init has to pass on the renderer's failure.
        ENgcGraphics device(renderer.get());
        EXPECT_FALSE(device.Init());
        ENgcRenderer::SetVideoAllocForTest(nullptr);
    }
}

TEST_F(Video, FogIsSentOnlyWhenItChanges)
{
    NGCRendererFogImpl fog;
    // These equal the values a new fog object starts with, so the call changes nothing and sends
    // nothing.
    fog.SetFogType(FOG_LINEAR, 0.0f, 1250.0f);
    EXPECT_TRUE(Lines().empty());
    fog.SetFogType(FOG_EXP, 0.0f, 1250.0f);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The space after the number ends the match, so type=4 can't be confused with a longer number.
    EXPECT_EQ(lines[0].rfind("GXSetFog type=4 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("GXSetFogRangeAdj", 0), 0u) << lines[1];

    // Disabling sends type 0 but keeps the chosen fog: lifting it brings type 4 back without
    // another SetFogType.
    fog.ForceDisable(true);
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("GXSetFog type=0 ", 0), 0u) << lines[0];
    fog.ForceDisable(false);
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("GXSetFog type=4 ", 0), 0u) << lines[0];

    // 9 stands for a value outside the mapping, which falls back to no fog, both in the lookup and
    // when it is set.
    EXPECT_EQ(NGCRendererFogImpl::GetGXFogType(static_cast<FogType>(9)), GX_FOG_NONE);
    fog.SetFogType(static_cast<FogType>(9), 0.0f, 1250.0f);
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("GXSetFog type=0 ", 0), 0u) << lines[0];
}

TEST_F(Video, ThePreviousFrameCopyIsHalfSizeAndStaysOffWithoutItsBuffer)
{
    GXRenderModeObj mode;
    mode.fbWidth = 640;
    mode.efbHeight = 456;
    void* display = nullptr;
    {
        NGCRendererAAImpl aa(mode, display);
        aa.Init();
        int w = 0;
        int h = 0;
        EXPECT_NE(aa.GetPreviousFrameBuffer(&w, &h), nullptr);
        // Half of each side: 640 / 2 = 320 and 456 / 2 = 228.
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 228);
        EXPECT_EQ(mode.aa, 0);
        EXPECT_EQ(mode.vfilter[0], 7);
        // The call returns the previous setting, not the new one: false the first time, true the
        // second.
        EXPECT_FALSE(aa.EnablePrevFrameCopy(true));
        EXPECT_TRUE(aa.EnablePrevFrameCopy(true));
        Lines();
        aa.EndFrame();
        std::vector<std::string> lines = Lines();
        // With the copy enabled, the end of the frame makes two copies: one to the texture and one
        // to the display.
        EXPECT_EQ(Starting(lines, "GXSetTexCopyDst").size(), 1u);
        EXPECT_EQ(Starting(lines, "GXCopyTex").size(), 1u);
        EXPECT_EQ(Starting(lines, "GXCopyDisp").size(), 1u);
    }
    // With no buffer, Init leaves the pointer null. Enabling the copy is still accepted, but the
    // end of the frame skips the texture copy and goes on to copy to the display.
    NGCRendererAAImpl::SetBufferAllocForTest([](unsigned long) -> void* { return nullptr; });
    NGCRendererAAImpl aa(mode, display);
    aa.Init();
    EXPECT_EQ(aa.GetPreviousFrameBuffer(nullptr, nullptr), nullptr);
    aa.EnablePrevFrameCopy(true);
    Lines();
    aa.EndFrame();
    std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Starting(lines, "GXCopyTex").empty());
    EXPECT_EQ(Starting(lines, "GXCopyDisp").size(), 1u);
}

TEST_F(Video, ClearRectCoversTheUnitRectangleAndWritesDepth)
{
    Init();
    Lines();
    mRenderer->ClearRect(EVec4(0, 0, 340, 224), EVec4(1, 0, 0, 1));
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(Starting(lines, "GXSetZMode"), std::vector<std::string>{"GXSetZMode compare=0 function=always update=1"});
    // 340 is half of the 680 video width and 224 half of the 448 lines, so the corners run from 0
    // to 0.5. Each vertex lists its position, with z at 1, then the colour as bytes: 1.0 becomes
    // 255.
    EXPECT_EQ(Starting(lines, "GXBegin"),
              std::vector<std::string>{"GXBegin primitive=quads format=4 vertices=4 [0 0 1 255 0 0 255 0 0.5 1 255 0 0 "
                                       "255 0.5 0.5 1 255 0 0 255 0.5 0 1 255 0 0 255]"});
    // Both stacks are back at zero, so the pushes made for the clear were matched by pops.
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 0);
    EXPECT_EQ(ENgcRenderStateCache::GetViewportStackPos(), 0);
    EXPECT_NE(mRenderer->GetRenderStateCache().geometryModes & ENgcRenderer::kGeomLighting, 0u);
}

TEST_F(Video, ScrambleBlocksGrowWithTheRectangleAndAZeroMarginPaintsNothing)
{
    struct Case
    {
        EVec2 min, max;
        int block;
    };
    // With a longer side of 0.05 the block is 9 pixels, with 0.2 it is 16 and with 0.02 it is 4.
    // The second rectangle has no height and still gets a valid block.
    const Case cases[] = {
        {EVec2(0.1f, 0.1f), EVec2(0.15f, 0.12f), 9},
        {EVec2(0.1f, 0.1f), EVec2(0.3f, 0.1f), 16},
        {EVec2(0.1f, 0.1f), EVec2(0.12f, 0.11f), 4},
    };
    Init();
    for (const Case& c : cases)
    {
        EXPECT_EQ(ENgcRenderer::ScrambleBlockSize(c.min, c.max), c.block);
        Lines();
        mRenderer->ScrambleRect(c.min, c.max, 0.0f);
        EXPECT_EQ(_ngcScrambleRectPixels, c.block);
        std::vector<std::string> lines = Lines();
        // Pixels must have been read; otherwise the missing writes could mean that the rectangle
        // was skipped altogether.
        EXPECT_FALSE(Starting(lines, "GXPeekARGB").empty());
        EXPECT_TRUE(Starting(lines, "GXPokeARGB").empty());
        EXPECT_TRUE(Starting(lines, "GXPokeZ").empty());
    }
}

// Cuts a GXBegin line down to its bracketed vertex list. The line must contain a bracket, since
// substr throws when find returns npos.
std::string Vertices(const std::string& begin)
{
    return begin.substr(begin.find('['));
}

TEST_F(Video, DirectRectDrawsTheTextureAtItsPixelSizeAndANegativeScaleMirrors)
{
    Init();
    ETextureDef def;
    def.width = 68;
    def.height = 112;
    ETexture texture;
    texture.Create(def, false);
    mRenderer->Select(&texture, 0);
    Lines();
    RunList(*mRenderer, [](ERC& rc) { rc.DirectRect(EVec2(0.25f, 0.5f), EVec2(1.0f, 1.0f), EVec4(1, 1, 1, 1), 0.0f); });
    std::vector<std::string> plain = Starting(Lines(), "GXBegin");
    ASSERT_EQ(plain.size(), 1u);
    // 68 / 680 = 0.1 and 112 / 448 = 0.25, so the rectangle runs from (0.25, 0.5) to (0.35, 0.75).
    // Each vertex holds position, normal, colour bytes and texture coordinates.
    EXPECT_EQ(Vertices(plain[0]),
              "[0.25 0.5 0 0 0 -1 255 255 255 255 0 1 0.25 0.75 0 0 0 -1 255 255 255 255 0 0 0.35 0.75 "
              "0 0 0 -1 255 255 255 255 1 0 0.35 0.5 0 0 0 -1 255 255 255 255 1 1]");
    RunList(*mRenderer,
            [](ERC& rc) { rc.DirectRect(EVec2(0.25f, 0.5f), EVec2(-1.0f, 1.0f), EVec4(1, 1, 1, 1), 0.0f); });
    std::vector<std::string> mirrored = Starting(Lines(), "GXBegin");
    ASSERT_EQ(mirrored.size(), 1u);
    // The two x values trade places while the texture coordinates keep their order: the same area
    // is covered, with the picture flipped.
    EXPECT_EQ(Vertices(mirrored[0]),
              "[0.35 0.5 0 0 0 -1 255 255 255 255 0 1 0.35 0.75 0 0 0 -1 255 255 255 255 0 0 0.25 "
              "0.75 0 0 0 -1 255 255 255 255 1 0 0.25 0.5 0 0 0 -1 255 255 255 255 1 1]");
    // Without a texture there is no size to draw at, so nothing is sent. This also removes the
    // pointer to the local texture before the test ends.
    mRenderer->Select(nullptr, 0);
    RunList(*mRenderer, [](ERC& rc) { rc.DirectRect(EVec2(0.25f, 0.5f), EVec2(1.0f, 1.0f), EVec4(1, 1, 1, 1), 0.0f); });
    EXPECT_TRUE(Starting(Lines(), "GXBegin").empty());
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 0);
}

TEST_F(Video, ARectListLongerThanOneDrawCommandHoldsGoesOutInSeveral)
{
    Init();
    struct Case
    {
        int rects;
        std::vector<std::string> begins;
    };
    // GXBegin takes a 16-bit vertex count. 16383 rectangles need 65532 vertices and still fit; one
    // more needs 65536, so the last four go into a second command. An empty list still sends one
    // command with no vertices.
    const Case cases[] = {
        {0, {"vertices=0"}},
        {2, {"vertices=8"}},
        {16383, {"vertices=65532"}},
        {16384, {"vertices=65532", "vertices=4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rects);
        // Eight floats per rectangle, plus eight spare so that the array isn't empty when the
        // count is zero.
        std::vector<float> rects(static_cast<std::size_t>(c.rects) * 8 + 8, 0.5f);
        Lines();
        RunList(*mRenderer, [&](ERC& rc) { rc.RectList(c.rects, rects.data(), EVec4(1, 1, 1, 1), 0.0f); });
        std::vector<std::string> begins = Starting(Lines(), "GXBegin");
        ASSERT_EQ(begins.size(), c.begins.size());
        for (std::size_t i = 0; i < begins.size(); ++i)
            EXPECT_NE(begins[i].find(c.begins[i]), std::string::npos) << begins[i].substr(0, 60);
    }
}

TEST_F(Video, NoMovieFrameWhileTheDiscIsInErrorAndAgainOnceTheDriveIsBusy)
{
    Init();
    struct Step
    {
        std::int32_t status;
        bool drawn;
    };
    // The steps share one renderer and run in this order: after the wrong disc, the END state
    // still draws nothing, and BUSY brings the picture back.
    const Step steps[] = {
        {DVD_STATE_WRONG_DISK, false},
        {DVD_STATE_END, false},
        {DVD_STATE_BUSY, true},
        {DVD_STATE_PAUSING, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.status);
        DVDHostSetDriveStatus(step.status, false);
        Lines();
        RunList(*mRenderer, [](ERC& rc) { rc.MovieFrame(nullptr); });
        // This call serves as the sign that a frame was drawn. Its signed 10-bit form is needed
        // because the red and blue values are negative.
        std::vector<std::string> lines = Starting(Lines(), "GXSetTevColorS10");
        EXPECT_EQ(lines.size(), step.drawn ? 1u : 0u);
        // The size check above doesn't stop the test, so the list may still be empty here.
        if (step.drawn && !lines.empty())
        {
            EXPECT_EQ(lines[0], "GXSetTevColorS10 reg=3 r=-90 g=0 b=-114 a=135");
        }
    }
    // The drive status is global to the host and the fixture doesn't reset it, so the test does.
    DVDHostReset();
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 0);
}

} // namespace

namespace
{

// The device's start-up makes what the frame needs beside the video: the
// default shader, the shadow map and the light map's two textures.
TEST_F(Video, TheDeviceStartUpMakesTheShaderTheShadowMapAndTheLightTextures)
{
    EXPECT_EQ(mDevice->GetLightTexture(), nullptr);
    EXPECT_EQ(mDevice->GetShadowMapTexture(), nullptr);
    // This goes through the device rather than the fixture's helper, which starts the renderer
    // alone and would make none of these objects.
    ASSERT_TRUE(mDevice->Init());
    ASSERT_NE(mDevice->GetDefaultShader(), nullptr);
    const EShaderRenderPassDef& pass = mDevice->GetDefaultShader()->GetDef().passes.at(0);
    EXPECT_EQ(pass.passFlags, 0x40);
    EXPECT_EQ(pass.blendMode, 0x6A);
    ETexture* shadow = mDevice->GetShadowMapTexture();
    ASSERT_NE(shadow, nullptr);
    // One pixel narrower than the 640-pixel screen, at its full height of 448.
    EXPECT_EQ(shadow->GetDef().width, 639);
    EXPECT_EQ(shadow->GetDef().height, 448);
    EXPECT_EQ(shadow->GetDef().format, kTexFormatRGB565);
    GXTexObj* light = mDevice->GetLightTexture();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->width, 32);
    EXPECT_EQ(light->format, GX_TF_RGBA8);
    EXPECT_EQ(light->minFilter, GX_LINEAR);
    // The texture object points at the device's own light data, so what is written there is what
    // the texture shows.
    EXPECT_EQ(light->image, mDevice->GetLightTextureData());
    ASSERT_NE(mDevice->GetSphereMapTexture(), nullptr);
    EXPECT_TRUE(s_lights[0].flags & LightmapLight::kEnabled);
}

} // namespace
