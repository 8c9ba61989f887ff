// Video and GX start-up: the render mode, the two external frame buffers,
// the command FIFO and the processor's fixed state, and the clear colour.
#include "engine/core/EGraphics.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/gx/GX.h"
#include "platform/os/OSCache.h"
#include "platform/sc/SC.h"
#include "platform/vi/VI.h"
#include "render/console/exec/ENgcRenderer.h"

#include <algorithm>
#include <cstring>

// Brings up video output and the graphics processor and keeps the clear values and viewport they
// use. InitVideo drives the order: choose the render mode, get and blacken the frame buffers,
// reset the renderer's fields with InitData, configure VI, and then run InitGX, which needs the
// mode and the identity matrix made before it. Memory comes through gVideoAlloc, and buffers
// already held are kept when start-up runs again. The formats and 2D projections fixed here are
// the ones the rectangle drawing relies on.
GXLightObj gBaseDirLightObj;
GXLightObj gBasePointLightObj;

namespace
{

// An origin of 20 and a width of 680 leave 20 pixels on the right of VI's 720-pixel line, so the
// picture is centred.
constexpr std::uint16_t kVideoWidth = 680;
constexpr std::uint16_t kVideoXOrigin = 20;
constexpr std::uint16_t kOverscanLines = 16;
// 884736 bytes, a multiple of 32 as GX requires of its FIFO.
constexpr std::uint32_t kFifoSize = 0xD8000;
// The largest 24-bit depth, the far end of the range.
constexpr std::uint32_t kClearDepth = 0xFFFFFF;
// Slightly beyond -1 so that a quad drawn at z = 1, as ClearRect does, falls just inside the far
// plane and is not clipped.
constexpr float kOrthoFar = -1.001f;
// Signed 8-bit normals carry 6 fraction bits; short texture coordinates 12
// (4096 units a repeat).
constexpr int kNormalFrac = 6;
// A stored 2048 therefore means 0.5, and a signed short covers -8 to just under 8 repeats.
constexpr int kCoordFrac = 12;

// The FIFO comes from the main heap and the frame buffers from the resource heap. The 32-byte
// alignment matches the cache line, which the flush and invalidate calls work in, and the
// alignment the hardware needs.
void* HeapAlloc(unsigned long size, bool fifo)
{
    QZHeap* heap = fifo ? MainHeap() : ResourceHeap();
    return heap->MallocAlignedWrapper(size, 32, 0, 0);
}

ENgcRenderer::VideoAlloc gVideoAlloc = HeapAlloc;

// Video black in the external frame buffer's YUV 4:2:2 units.
void ClearXFB(void* xfb, std::uint32_t bytes)
{
    auto* unit = static_cast<std::uint16_t*>(xfb);
    for (std::uint32_t i = 0; i < bytes / 2; ++i)
        unit[i] = VI_XFB_BLACK;
}

} // namespace

// Null brings back the heap allocator. A replacement should keep the 32-byte alignment and return
// null on failure, which the callers test for. It affects later requests only, since memory
// already held is not asked for again.
void ENgcRenderer::SetVideoAllocForTest(VideoAlloc alloc)
{
    gVideoAlloc = alloc ? alloc : HeapAlloc;
}

bool ENgcRenderer::Init(int& width, int& height)
{
    return InitVideo(width, height);
}

// Returns false when a frame buffer or the FIFO cannot be allocated. By then width and height have
// already been set, and any buffer obtained so far stays in its member for a later call to reuse.
bool ENgcRenderer::InitVideo(int& width, int& height)
{
    GXRenderModeObj mode = VIGetScanMode() == VI_SCAN_PROGRESSIVE ? GXNtsc480Prog : GXNtsc480IntDf;
    mode.viWidth = kVideoWidth;
    mode.viXOrigin = kVideoXOrigin;
    // Takes 16 lines off the top and the bottom, so a 480-line mode becomes 448 lines, and leaves
    // the width alone.
    GXAdjustForOverscan(&mode, &mRenderMode, 0, kOverscanLines);

    mAA.Init();
    width = mRenderMode.fbWidth;
    height = mRenderMode.efbHeight;

    mXfbStride = XfbStride(mRenderMode.fbWidth);
    mXfbSize = mXfbStride * mRenderMode.xfbHeight;
    for (void*& xfb : mXfb)
    {
        if (xfb)
            continue;
        xfb = gVideoAlloc(mXfbSize, false);
        if (!xfb)
        {
            Printf("ENgcRenderer::InitVideo: no %u bytes for an external frame buffer\n", mXfbSize);
            return false;
        }
        ClearXFB(xfb, mXfbSize);
        // The black was written through the CPU cache, while VI reads main memory, so it has to be
        // flushed before the buffer is shown.
        DCFlushRange(xfb, mXfbSize);
    }
    mXfbIndex = 0;
    mpCurrentXfb = mXfb[0];

    // Has to follow the render mode, whose size it hands to the cache, and precede InitGX, which
    // loads mIdentity.
    InitData();
    VIInit();
    VIConfigure(&mRenderMode);
    VISetBlack(false);
    if (!InitGX(&mRenderMode))
        return false;

    GXSetColorUpdate(true);
    GXSetAlphaUpdate(true);
    GXSetZMode(true, GX_ALWAYS, true);
    // Must be set before the passes below, because the copies they make clear the frame buffer to
    // these values.
    GXSetCopyClear(mClearColour, mClearDepth);

    // Both buffers start cleared.
    int passes = GetNumberOfFullScenePasses();
    // Runs the whole set of passes twice: with three passes the index goes 0, 1, 2, 0, 1, 2. Depth
    // testing is set to pass everything until GXDrawDone confirms the work is finished; only then
    // does the normal less-or-equal test take over.
    for (int i = 0; i < 2 * passes; ++i)
    {
        BeginFullScenePass(i % passes);
        EndFullScenePass(i % passes);
    }
    GXDrawDone();
    GXSetZMode(true, GX_LEQUAL, true);

    CycleToNextFrameBuffer();
    if (mRenderMode.tvMode & 1)
        VIWaitForRetrace();
    VISetPreRetraceCallback(VIPreRetraceCallback);

    GXSetGPMetric(35, 22);

    GXInitLightSpot(&gBaseDirLightObj, 0.0f, GX_SP_OFF);
    GXInitLightSpot(&gBasePointLightObj, 0.0f, GX_SP_OFF);
    GXInitLightDistAttn(&gBaseDirLightObj, 0.0f, 0.0f, GX_DA_OFF);
    // The angular factor is the constant 1, so a point light built from this object shines equally
    // in all directions.
    GXInitLightAttnA(&gBasePointLightObj, 1.0f, 0.0f, 0.0f);

    _pGfx->SetScreenSize(width, height);
    // This is the flag that SetOrthoProjectionMode tests before it widens anything.
    _pGfx->SetWiiWideScreen(SCGetAspectRatio() == SC_ASPECT_WIDE);
    SetViewport(0, 0, width, height);
    return true;
}

// Allocates the FIFO once, starts GX on it and loads the fixed state. If the allocation fails it
// returns before any GX call, and mGXInitialised is not set.
bool ENgcRenderer::InitGX(GXRenderModeObj* mode)
{
    if (!mpFifoMemory)
    {
        mpFifoMemory = gVideoAlloc(kFifoSize, true);
        if (!mpFifoMemory)
        {
            Printf("ENgcRenderer::InitGX: no %u bytes for the graphics FIFO\n", kFifoSize);
            return false;
        }
        // Discards stale cache lines over the new block, which could otherwise be written back on
        // top of queued commands.
        DCInvalidateRange(mpFifoMemory, kFifoSize);
    }
    mpFifo = GXInit(mpFifoMemory, kFifoSize);
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    GXGetFifoLimits(mpFifo, &high, &low);

    GXSetViewport(0.0f, 0.0f, mode->fbWidth, mode->efbHeight, 0.0f, 1.0f);
    GXSetScissor(0, 0, mode->fbWidth, mode->efbHeight);
    GXSetZScaleOffset(1.0f, 0.0f);

    GXSetDispCopyYScale(GXGetYScaleFactor(mode->efbHeight, mode->xfbHeight));
    GXSetDispCopySrc(0, 0, mode->fbWidth, mode->efbHeight);
    GXSetDispCopyDst(mode->fbWidth, mode->xfbHeight);
    GXSetCopyFilter(mode->aa != 0, mode->samplePattern, true, mode->vfilter);

    // Antialiasing needs the 16-bit format, which has no destination alpha and only 16 bits of
    // depth. The other format keeps alpha and the 24-bit depth that ScrambleRect scales by.
    GXSetPixelFmt(mode->aa != 0 ? GX_PF_RGB565_Z16 : GX_PF_RGBA6_Z24, GX_ZC_LINEAR);

    GXSetCullMode(GX_CULL_BACK);
    GXSetDispCopyGamma(1.0f);
    GXSetDither(true);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);

    // The 2D drawing selects this slot to pass positions through unchanged, so nothing else may
    // overwrite it.
    GXLoadPosMtxImm(mIdentity, GX_PNMTX5);
    GXLoadNrmMtxImm(mIdentity, GX_PNMTX5);
    InitGXVertexFormats();
    GXSetNumChans(1);
    GXSetNumTevStages(1);
    GXLoadTexMtxImm(mIdentity, GX_TEXMTX0, GX_MTX3x4);

    // Table 1 reads a texel as red, alpha, alpha, alpha and table 2 as blue, blue, blue, alpha; a
    // stage uses them only when it selects them.
    GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(1), GX_CH_RED, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
    GXSetTevSwapModeTable(static_cast<GXTevSwapSel>(2), GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);

    GXSetBreakPtCallback(BreakPtCallback);
    GXSetDrawSyncCallback(DrawSyncCallback);

    // The ranges match those of SetOrthoProjectionMode(false), with y growing downwards because
    // the top is 0. Change both places together.
    C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, kOrthoFar);
    C_MTXOrtho(ENgcRenderStateCache::screenOrthoMtx, 0.0f, mode->efbHeight, 0.0f, mode->fbWidth, 0.0f, kOrthoFar);
    std::memset(ENgcRenderStateCache::projMtx, 0, sizeof(Mtx44));
    for (int i = 0; i < 4; ++i)
        ENgcRenderStateCache::projMtx[i][i] = 1.0f;

    mGXInitialised = true;
    return true;
}

// A vertex format says how attributes are stored, while the descriptor set at draw time says which
// are present. The drawing code picks formats by number, so altering one here affects every draw
// that names it.
void ENgcRenderer::InitGXVertexFormats()
{
    auto set = [](int format, GXAttr attr, GXCompCnt count, GXCompType type, int frac) {
        GXSetVtxAttrFmt(static_cast<GXVtxFmt>(format), attr, count, type, static_cast<std::uint8_t>(frac));
    };
    auto coords = [&](int format, int sets, GXCompType type, int frac) {
        // Relies on the GX_VA_TEX attributes being consecutive.
        for (int i = 0; i < sets; ++i)
            set(format, static_cast<GXAttr>(GX_VA_TEX0 + i), GX_TEX_ST, type, frac);
    };
    // 0: short pixel positions and whole-texture coordinates (the movie).
    set(0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    set(0, GX_VA_TEX0, GX_TEX_ST, GX_U16, 0);
    // 1: float positions and up to five coordinate sets.
    set(1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    coords(1, 5, GX_F32, 0);
    // 2: whole vertices.
    set(2, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    set(2, GX_VA_NRM, GX_NRM_XYZ, GX_S8, kNormalFrac);
    set(2, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    coords(2, 6, GX_F32, 0);
    // 3: float positions with short coordinates.
    set(3, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    set(3, GX_VA_NRM, GX_NRM_XYZ, GX_S8, kNormalFrac);
    set(3, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    coords(3, 2, GX_S16, kCoordFrac);
    // 4: positions and colours.
    set(4, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    set(4, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    // 5: positions and one coordinate set.
    set(5, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    set(5, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    // 6: short positions and coordinates.
    set(6, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    set(6, GX_VA_NRM, GX_NRM_XYZ, GX_S8, kNormalFrac);
    set(6, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    coords(6, 2, GX_S16, kCoordFrac);
    // 7: packed floats.
    set(7, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    set(7, GX_VA_NRM, GX_NRM_XYZ, GX_S8, kNormalFrac);
    set(7, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    set(7, GX_VA_TEX0, GX_TEX_ST, GX_F32, kCoordFrac);
    set(7, GX_VA_TEX1, GX_TEX_ST, GX_F32, 0);
}

// Resets clear values, material, lights and layers to their starting state. The last two updates
// read fields assigned above them, such as mLayerCount and mAlpha, so they must stay after those.
void ENgcRenderer::InitData()
{
    mClearColour = GXColor{0, 0, 0, clear_alpha};
    mClearDepth = kClearDepth;
    mpCurrent = nullptr;
    mLayerCount = 0;
    mTevDirty = true;
    mLightingDirty = true;
    mVertexBlend = false;
    mForceUpdate = false;
    mMaterial = EMaterial{};
    mAlpha = 1.0f;
    mDirLightCount = 0;
    mPointLightCount = 0;
    mLights.ambient.colour = EVec3(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        mLights.dirLights[i].colour = EVec3(0.0f, 0.0f, 0.0f);
        mLights.dirLights[i].direction = EVec3(0.0f, 0.0f, 0.0f);
    }
    std::memset(mIdentity, 0, sizeof(Mtx));
    mIdentity[0][0] = mIdentity[1][1] = mIdentity[2][2] = 1.0f;
    mStagesWithTexture = 0;
    mLayerTextures[0] = mLayerTextures[1] = nullptr;
    mCache.InitToDefaults(mRenderMode.viWidth, mRenderMode.viHeight);
    UpdateLightingEquation();
    UpdateTEVStages(mLayerCount, mAlpha, kMaterialColour, mShadow, mVertexBlend);
    mpParticles = nullptr;
}

// The unnamed int is ignored, and the alpha is always clear_alpha. Before GX is running the values
// are only stored, and InitData later resets them to black, so a colour meant to last has to be
// set after InitVideo.
void ENgcRenderer::SetClearColor(const EVec3& colour, int, bool clear)
{
    mClearFlag = clear;
    unsigned char rgb[3] = {};
    colour.ToU8s(rgb);
    mClearColour = GXColor{rgb[0], rgb[1], rgb[2], clear_alpha};
    mClearDepth = kClearDepth;
    if (mGXInitialised)
        GXSetCopyClear(mClearColour, mClearDepth);
}

// Changes only the cache; the hardware follows when the cache is applied. x and y must not be
// negative, since the scissor is unsigned and -1 would turn into 4294967295. ScrambleRect also
// takes its limits from this scissor.
void ENgcRenderer::SetViewport(int x, int y, int width, int height)
{
    mCache.viewport = ENgcRSViewport{static_cast<float>(x),
                                     static_cast<float>(y),
                                     static_cast<float>(width),
                                     static_cast<float>(height),
                                     0.0f,
                                     1.0f};
    mCache.scissor = ENgcRSScissor{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                   static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    mCache.SetModified(ENgcRenderStateCache::kViewport | ENgcRenderStateCache::kScissor);
}

void ENgcRenderer::SetFogValues(float value, const EVec4& colour)
{
    unsigned char rgb[3] = {};
    EVec3(colour.x, colour.y, colour.z).ToU8s(rgb);
    // Clamped before the cast, so a w above 1 gives 255 and does not wrap.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(colour.w * 255.0f, 0.0f, 255.0f));
    mFog.SetFogValues(value, GXColor{rgb[0], rgb[1], rgb[2], alpha});
}
