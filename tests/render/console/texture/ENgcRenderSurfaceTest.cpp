// Render surfaces: the device makes and destroys them with their textures,
// the RenderSurface command switches drawing in and out (copying the frame
// out when a surface is left, clearing it on entry when asked), and the
// surface's pixels go into other textures.
#include "render/console/texture/ENgcRenderSurface.h"

#include "engine/console/ENgcEngine.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/ENgcTextureUtil.h"
#include "render/context/EDLEntry.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs render surfaces on a recording back end. Much of what they depend on is static (the current
// target, the state stacks, the frame cycle), so it is reset around each test. Surfaces made with
// Make belong to the device and are given back through Destroy.
class Surfaces : public testing::Test
{
protected:
    void SetUp() override
    {
        // The memory manager comes first, before the renderer and the device are created.
        ENgcEngine::InitMemoryManager();
        GXHostReset();
        GXHostSetBackend(&mRecording);
        VIHostReset();
        ENgcRenderStateCache::ResetStacks();
        ENgcRenderer::ResetFrameCycle();
        mRenderer = std::make_unique<ENgcRenderer>();
        mDevice = std::make_unique<ENgcGraphics>(mRenderer.get());
        int width = 0;
        int height = 0;
        ASSERT_TRUE(mRenderer->Init(width, height));
        // Throws away what the renderer's start-up recorded, so a test sees only its own calls.
        Lines();
    }
    void TearDown() override
    {
        // The target is a static pointer to a surface. It is cleared while the device still
        // exists, so nothing later finds a pointer to a surface that has gone.
        ENgcRenderSurface::SetTarget(nullptr);
        // The device was given a pointer to the renderer and is therefore destroyed first.
        mDevice.reset();
        mRenderer.reset();
        ENgcRenderer::ResetFrameCycle();
        GXHostReset();
        VIHostReset();
        ENgcRenderStateCache::ResetStacks();
    }
    std::vector<std::string> Lines()
    {
        GXDrawDone();
        std::vector<std::string> lines = mRecording.TakeLines();
        // Removes each GXDrawDone wherever it stands, not just the one issued by this helper.
        lines.erase(std::remove(lines.begin(), lines.end(), "GXDrawDone"), lines.end());
        return lines;
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Executes a display list of one RenderSurface command. A surface pointer switches drawing
    // into that surface; null leaves the current one.
    void Run(ERenderSurface* surface)
    {
        EDLEntry list[3] = {};
        list[0].op = DL_RenderSurface;
        list[0].SetWordPtr(surface);
        // EDLOpEntries gives the number of entries the command takes, so the end mark falls
        // directly behind it, where the renderer looks for the next command.
        list[EDLOpEntries(DL_RenderSurface)].op = DL_End;
        mRenderer->Execute(list);
    }
    // A failed creation is reported here and returned as null, so the caller should check before
    // using the result.
    ENgcRenderSurface* Make(int format, const EVec3& background = EVec3(0.0f, 0.0f, 0.0f), int width = 16,
                            int height = 8)
    {
        ERenderSurfaceDef def;
        def.width = width;
        def.height = height;
        def.format = format;
        def.background = background;
        auto* surface = dynamic_cast<ENgcRenderSurface*>(mDevice->CreateRenderSurface(def));
        EXPECT_NE(surface, nullptr);
        return surface;
    }
    std::unique_ptr<ENgcTexture> Texture(std::uint8_t format, int bits, int width = 16, int height = 8)
    {
        ETextureDef def;
        def.format = format;
        def.width = static_cast<std::uint16_t>(width);
        def.height = static_cast<std::uint16_t>(height);
        def.bitsPerPixel = static_cast<std::uint8_t>(bits);
        // An 8-bit texture needs a palette to be complete, here 256 entries of 32 bits. The other
        // depths store their colours directly.
        if (bits == 8)
        {
            def.paletteSize = 256;
            def.paletteFlag = 1;
            def.bitsPerPaletteEntry = 32;
        }
        def.flags = ETextureDef::kFlagTiled;
        auto texture = std::make_unique<ENgcTexture>();
        EXPECT_TRUE(texture->Create(def, false));
        return texture;
    }
    // Writes red, green, blue, alpha rows into the surface's image, as a
    // copy from the frame would.
    static void Paint(ENgcRenderSurface& surface, const std::vector<unsigned char>& rgba)
    {
        // Puts the rows into the tiled order of the hardware format. The bytes go straight into
        // the image buffer without any GX call, so nothing is recorded.
        ENgcTextureUtil::SwizzleToRGBA8(rgba.data(), surface.GetWidth(), surface.GetHeight(),
                                        surface.GetTexture()->GetImpl()->GetImageBuffer());
    }

    GXRecordingBackend mRecording;
    std::unique_ptr<ENgcRenderer> mRenderer;
    std::unique_ptr<ENgcGraphics> mDevice;
};

TEST_F(Surfaces, TheDeviceMakesASurfaceWithItsTextureAndDestroysBoth)
{
    // The count is taken before Make, since only the one extra texture is of interest and the
    // device may already hold others.
    int textures = mDevice->GetTextureCount();
    ENgcRenderSurface* surface = Make(3);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(mDevice->GetRenderSurfaceCount(), 1);
    EXPECT_EQ(mDevice->GetTextureCount(), textures + 1);
    ASSERT_NE(surface->GetTexture(), nullptr);
    EXPECT_EQ(surface->GetTexture()->GetDef().width, 16);
    EXPECT_EQ(surface->GetTexture()->GetDef().height, 8);
    EXPECT_TRUE(surface->GetTexture()->GetDef().flags & ETextureDef::kFlagTiled);
    TRect<float> rect;
    surface->GetOutputRect(rect);
    // The rectangle gives the last column and row, not the size: 16 by 8 ends at 15 and 7.
    EXPECT_EQ(rect[2], 15.0f);
    EXPECT_EQ(rect[3], 7.0f);
    mDevice->Destroy(static_cast<ERenderSurface*>(surface));
    EXPECT_EQ(mDevice->GetRenderSurfaceCount(), 0);
    EXPECT_EQ(mDevice->GetTextureCount(), textures);
}

TEST_F(Surfaces, DrawingIntoTheSameSurfaceTwiceCopiesItOutOnceAndLeavingCopiesAgain)
{
    ENgcRenderSurface* surface = Make(1);
    Run(surface);
    EXPECT_TRUE(surface->IsSelected());
    EXPECT_EQ(ENgcRenderSurface::GetTarget(), surface);
    // Entering a surface copies nothing; the copy out belongs to leaving.
    EXPECT_TRUE(Starting(Lines(), "GXCopyTex").empty());

    // Selecting the surface that is already current counts as leaving and entering again, so its
    // pixels are copied out once and it remains the target.
    Run(surface);
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(Starting(lines, "GXCopyTex").size(), 1u);
    EXPECT_EQ(Starting(lines, "GXSetTexCopySrc"),
              std::vector<std::string>{"GXSetTexCopySrc left=0 top=0 width=16 height=8"});
    EXPECT_EQ(ENgcRenderSurface::GetTarget(), surface);
    EXPECT_TRUE(surface->IsSelected());
    // Still 1 after two entries: leaving restores the state that entering saved. If the second
    // entry only added a save, repeated selection would fill the stack.
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 1);

    // Null leaves the surface for good, with one more copy, and takes the state stack back to
    // empty.
    Run(nullptr);
    lines = Lines();
    EXPECT_EQ(Starting(lines, "GXCopyTex").size(), 1u);
    // The copy filter goes off for the copy and back to the mode's after.
    std::vector<std::string> filters = Starting(lines, "GXSetCopyFilter");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_NE(filters[0], filters[1]);
    EXPECT_EQ(ENgcRenderSurface::GetTarget(), nullptr);
    EXPECT_FALSE(surface->IsSelected());
    EXPECT_EQ(ENgcRenderStateCache::GetStateStackPos(), 0);
    mDevice->Destroy(static_cast<ERenderSurface*>(surface));
}

TEST_F(Surfaces, OnlyAFormatWithTheClearBitClearsToItsBackgroundWithFullAlpha)
{
    struct Case
    {
        int format;
        std::size_t clears;
    };
    // The formats differ in the bit of value 2, which 3 has and 1 lacks, and that bit asks for the
    // clear on entry. The background is the same in both cases, so setting a colour is not enough
    // to cause one.
    for (Case c : {Case{1, 0}, Case{3, 1}})
    {
        ENgcRenderSurface* surface = Make(c.format, EVec3(1.0f, 0.0f, 0.0f));
        Run(surface);
        std::vector<std::string> quads = Starting(Lines(), "GXBegin primitive=quads");
        ASSERT_EQ(quads.size(), c.clears) << c.format;
        if (c.clears)
        {
            // The clear is drawn as a quad. Red (1, 0, 0) becomes 255 0 0, and the last number is
            // the alpha, which the definition does not give.
            EXPECT_NE(quads[0].find("255 0 0 255]"), std::string::npos) << quads[0];
        }
        // Leaves the surface before destroying it, so the next case starts with no target and an
        // empty state stack.
        Run(nullptr);
        mDevice->Destroy(static_cast<ERenderSurface*>(surface));
    }
}

TEST_F(Surfaces, ADestroyedTargetIsNotCopiedOutLater)
{
    ENgcRenderSurface* surface = Make(1);
    Run(surface);
    // The surface is destroyed while it is still selected, so the device has to clear the target.
    // Otherwise the later switch to null would copy the frame into a freed texture.
    mDevice->Destroy(static_cast<ERenderSurface*>(surface));
    EXPECT_EQ(ENgcRenderSurface::GetTarget(), nullptr);
    // Empties the record, so the check below covers only the switch that follows.
    Lines();
    Run(nullptr);
    EXPECT_TRUE(Starting(Lines(), "GXCopyTex").empty());
}

TEST_F(Surfaces, CopyToTextureByDepth)
{
    ENgcRenderSurface* surface = Make(1);
    std::vector<unsigned char> rgba(16 * 8 * 4, 0);
    // Two pixels of the same colour with alpha 0 and 1 show how the 16-bit copy treats alpha; the
    // rest of the image is zero.
    const unsigned char first[4] = {255, 128, 0, 0};
    const unsigned char second[4] = {255, 128, 0, 1};
    std::memcpy(&rgba[0], first, 4);
    std::memcpy(&rgba[4], second, 4);
    Paint(*surface, rgba);

    std::vector<unsigned char> back(rgba.size());
    // Reading back undoes the tiling, so the bytes must come out in the order in which Paint took
    // them.
    surface->GetImageData(back.data());
    EXPECT_EQ(back, rgba);

    auto same = Texture(kTexFormatRGBA32, 32);
    // Size and depth match here, so the pixels arrive complete, alpha included.
    ASSERT_TRUE(surface->CopyToTexture(same.get()));
    std::vector<unsigned char> copied(rgba.size());
    ENgcTextureUtil::SwizzleFromRGBA8(same->GetImpl()->GetHardwareBuffer(), 16, 8, copied.data());
    EXPECT_EQ(copied, rgba);

    // A texture written linearly takes the pixels too.
    auto linear = Texture(kTexFormatRGBA32, 32);
    ETextureDef linearDef = linear->GetDef();
    linearDef.flags = ETextureDef::kFlagKeepLinear;
    // Creating the texture again replaces the tiled flag with the linear one. The read-back below
    // still uses tiled order, so the copy must leave tiled data in the buffer whichever flag the
    // texture carries.
    ASSERT_TRUE(linear->Create(linearDef, false));
    ASSERT_TRUE(surface->CopyToTexture(linear.get()));
    ENgcTextureUtil::SwizzleFromRGBA8(linear->GetImpl()->GetHardwareBuffer(), 16, 8, copied.data());
    EXPECT_EQ(copied, rgba);

    auto sixteen = Texture(kTexFormatRGB5A3, 16);
    ASSERT_TRUE(surface->CopyToTexture(sixteen.get()));
    std::vector<unsigned char> packed(16 * 8 * 2);
    ENgcTextureUtil::SwizzleFromRGB5A3(sixteen->GetImpl()->GetHardwareBuffer(), 16, 8, packed.data());
    // Red 255 becomes 31, green 128 becomes 16 and blue stays 0: 31 << 10 plus 16 << 5 is 0x7E00.
    // The second pixel has an alpha of 1, and even that sets the top bit, giving 0xFE00. The high
    // byte comes first.
    EXPECT_EQ(packed[0] << 8 | packed[1], 0x7E00);
    EXPECT_EQ(packed[2] << 8 | packed[3], 0xFE00);
    EXPECT_TRUE(sixteen->GetDef().flags & ETextureDef::kFlagTiled);
    // The surface's own image is untouched by being read.
    surface->GetImageData(back.data());
    EXPECT_EQ(back, rgba);

    // Textures the copy must turn down: one whose pixels are palette indices and one with half the
    // surface's width.
    struct Refused
    {
        const char* name;
        std::unique_ptr<ENgcTexture> texture;
    };
    Refused refused[] = {{"8-bit", Texture(kTexFormatIndex8b, 8)},
                         {"another size", Texture(kTexFormatRGBA32, 32, 8, 8)}};
    for (Refused& r : refused)
    {
        int total = static_cast<int>(r.texture->GetImpl()->GetTotalSize());
        // The buffer is kept from before the call because a refusal has to leave the texture
        // untouched, not merely return false.
        std::vector<unsigned char> before(r.texture->GetImpl()->GetHardwareBuffer(),
                                          r.texture->GetImpl()->GetHardwareBuffer() + total);
        EXPECT_FALSE(surface->CopyToTexture(r.texture.get())) << r.name;
        EXPECT_EQ(std::vector<unsigned char>(r.texture->GetImpl()->GetHardwareBuffer(),
                                             r.texture->GetImpl()->GetHardwareBuffer() + total),
                  before)
            << r.name;
    }
    mDevice->Destroy(static_cast<ERenderSurface*>(surface));
}

// The copy out of the frame on the GL back end: a surface cleared to its
// background on entry reads back that colour once it is left.
TEST(SurfacePixels, AClearedSurfaceReadsBackItsBackgroundThroughTheBackEnd)
{
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    setenv("LP_NUM_THREADS", "2", 0);
    ENgcEngine::InitMemoryManager();
    std::string error;
    std::unique_ptr<GXGLBackend> backend = GXGLBackend::Create(640, 448, error);
    ASSERT_NE(backend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
    GXHostReset();
    GXHostSetBackend(backend.get());
    VIHostReset();
    ENgcRenderStateCache::ResetStacks();
    ENgcRenderer::ResetFrameCycle();
    {
        // The block ends the device and the renderer before the host is reset and the back end is
        // freed.
        ENgcRenderer renderer;
        ENgcGraphics device(&renderer);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(renderer.Init(width, height));
        ERenderSurfaceDef def;
        def.width = 16;
        def.height = 8;
        def.format = 3;
        def.background = EVec3(0.25f, 0.5f, 1.0f);
        auto* surface = dynamic_cast<ENgcRenderSurface*>(device.CreateRenderSurface(def));
        ASSERT_NE(surface, nullptr);
        EDLEntry list[3] = {};
        list[0].op = DL_RenderSurface;
        list[0].SetWordPtr(surface);
        list[EDLOpEntries(DL_RenderSurface)].op = DL_End;
        renderer.Execute(list);
        // The same list is run again with only the pointer changed, now leaving the surface, which
        // triggers the copy into its texture.
        list[0].SetWordPtr(nullptr);
        renderer.Execute(list);
        // The copy has to be finished before the image is read.
        GXDrawDone();
        std::vector<unsigned char> pixels(16 * 8 * 4);
        surface->GetImageData(pixels.data());
        for (std::size_t i = 0; i < pixels.size(); i += 4)
        {
            // 0.25 * 255 is 63.75 and 0.5 * 255 is 127.5, so these two channels may be off by one
            // through rounding. Blue and alpha are at full scale and must match exactly.
            EXPECT_NEAR(pixels[i], 64, 1) << i;
            EXPECT_NEAR(pixels[i + 1], 128, 1) << i;
            EXPECT_EQ(pixels[i + 2], 255) << i;
            EXPECT_EQ(pixels[i + 3], 255) << i;
        }
        device.Destroy(static_cast<ERenderSurface*>(surface));
        // The target is static and would outlive the device, so it is cleared before the block
        // ends.
        ENgcRenderSurface::SetTarget(nullptr);
    }
    ENgcRenderer::ResetFrameCycle();
    GXHostReset();
    VIHostReset();
    ENgcRenderStateCache::ResetStacks();
}

} // namespace
