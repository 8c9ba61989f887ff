// Screen-space drawing of the executor: frame clears, the interface's
// rectangles, a playing video's frame and the pixel-block scramble.
#include "engine/console/ENgcMovie.h"
#include "engine/core/EClock.h"
#include "engine/formats/graphics/ETexture.h"
#include "platform/dvd/DVD.h"
#include "render/console/exec/ENgcRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Draws screen-space quads and per-pixel effects for the renderer. Rect, DirectRect and
// DrawRectList read their parameters from a display-list record by offset, write quads in
// fractions of the screen and finish with SkipRecord. Drawing that goes through the shared cache
// mCache follows one bracket: save the state, set the 2D state, Apply, draw, restore, then return
// to the perspective projection and GX_PNMTX4. ScrambleRect instead reads and writes frame-buffer
// pixels from the CPU. SetOrthoProjectionMode rewrites the 2D projection matrices that all of the
// 2D drawing shares, so MovieFrame, which widens them, also has to put them back.
int _ngcScrambleRectPixels = 8;

namespace
{

// Clamps before the cast because converting an out-of-range float to an 8-bit integer is undefined
// in C++. The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127, while 1.2 gives 255
// and -0.1 gives 0.
std::uint8_t ToByte(float f)
{
    return static_cast<std::uint8_t>(std::clamp(f * 255.0f, 0.0f, 255.0f));
}

} // namespace

void ENgcRenderer::SetLighting(bool on)
{
    if (on)
        SetLightingOn();
    else
        SetLightingOff();
}

// Fills a rectangle given as two corners in video pixels, (x, y) and (z, w). Dividing by viWidth
// and viHeight turns them into the 0 to 1 range of the kRectOrtho projection: with a viWidth of
// 680, an x of 170 becomes 0.25.
void ENgcRenderer::ClearRect(const EVec4& rect, const EVec4& colour)
{
    GXColor c{ToByte(colour.x), ToByte(colour.y), ToByte(colour.z), ToByte(colour.w)};
    float videoWidth = mRenderMode.viWidth;
    float videoHeight = mRenderMode.viHeight;
    float x0 = rect.x / videoWidth;
    float x1 = rect.z / videoWidth;
    float y0 = rect.y / videoHeight;
    float y1 = rect.w / videoHeight;

    // Both saves must come before the viewport and scissor are overwritten, since the restores at
    // the end bring back what was current here.
    mCache.SaveViewportState();
    mCache.SaveState();
    mCache.viewport = ENgcRSViewport{0.0f, 0.0f, videoWidth, videoHeight, 0.0f, 1.0f};
    mCache.scissor = ENgcRSScissor{0, 0, mRenderMode.viWidth, mRenderMode.viHeight};
    // The two fields above were assigned directly, without a setter, so their change has to be
    // flagged by hand before Apply.
    mCache.SetModified(ENgcRenderStateCache::kViewport | ENgcRenderStateCache::kScissor);

    mCache.SetZMode(0, GX_ALWAYS, 1);
    mCache.SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    SetLighting(false);
    mCache.SetChanCtrl(GX_COLOR0, false, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    mCache.SetChanCtrl(GX_ALPHA0, false, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    mCache.texGenCount = 0;
    mCache.SetNumTevStages(1);
    // One stage with no texture: with the first three inputs zero, the output is just the fourth,
    // the vertex colour and alpha.
    mCache.SetTevOrder(0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    mCache.SetTevColorIn(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    mCache.SetTevAlphaIn(0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    mCache.SetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    mCache.SetTevAlphaOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);

    mCache.projectionMode = ENgcRenderStateCache::kRectOrtho;
    // InitGX loads the identity into GX_PNMTX5, so positions reach the projection unchanged.
    mCache.SetCurrentMtx(GX_PNMTX5);
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
    mCache.Apply(false);
    // At the viewport's far value: the clear writes depth too.
    const float z = 1.0f;
    // Format 4 is the one InitGXVertexFormats sets up for float positions and RGBA8 colours. The
    // descriptor, the format and the order of the writes below must agree, or GX misreads the
    // vertex stream.
    GXBegin(GX_QUADS, static_cast<GXVtxFmt>(4), 4);
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (const auto& corner : corners)
    {
        GXWritePosition3f(corner[0], corner[1], z);
        GXWriteColor4u8(c.r, c.g, c.b, c.a);
    }
    GXEnd();

    mCache.RestoreViewportState();
    mCache.RestoreState();
    SetLighting(true);
    // The stage above was set up directly in the cache, so mTevDirty is raised before
    // LightAndTevSetup is called to set the ordinary stages again.
    mTevDirty = true;
    LightAndTevSetup();
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetCurrentMtx(GX_PNMTX4);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
}

// Picks the block edge in pixels from the longer side of the rectangle, measured as a fraction of
// the screen. The comparisons are strict: a side of 0.1 gives 16, 0.05 gives 9 and 0.02 gives 4,
// and a side of exactly 0.08f still gives 9.
int ENgcRenderer::ScrambleBlockSize(const EVec2& min, const EVec2& max)
{
    float s = std::max(max.x - min.x, max.y - min.y);
    if (s > 0.08f)
        return 16;
    if (s > 0.026666665f)
        return 9;
    return 4;
}

// Replaces blocks of the frame buffer with one colour sampled from inside each block, but only
// where the scene lies deeper than 1 + d. Depths run from 0 to 1, so d has to be negative for
// anything to change: with d = -0.25 the limit is 0.75, a block that reads 0.9 is overwritten and
// one that reads 0.5 is left alone.
void ENgcRenderer::ScrambleRect(const EVec2& min, const EVec2& max, float d)
{
    // With source factor one and destination factor zero a poked colour replaces the pixel
    // outright, and the alpha test below lets every poke through.
    GXPokeBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXPokeAlphaMode(GX_ALWAYS, 0);
    // Waits for the graphics processor to finish, since the peeks below would otherwise read
    // pixels that queued drawing has yet to change.
    GXDrawDone();

    const int b = ScrambleBlockSize(min, max);
    // The global keeps the size used by the latest scramble; the loops work with the local b.
    _ngcScrambleRectPixels = b;

    const float width = mRenderMode.fbWidth;
    const float height = mRenderMode.xfbHeight;
    // The area grows by one block on each side and is cut off at zero. With a buffer 640 wide,
    // min.x = 0.25 and b = 16, the left edge is 160 - 16 = 144.
    int x0 = std::max(0, static_cast<int>(min.x * width) - b);
    int y0 = std::max(0, static_cast<int>(min.y * height) - b);
    int x1 = std::max(0, static_cast<int>(max.x * width) + b);
    int y1 = std::max(0, static_cast<int>(max.y * height) + b);
    const ENgcRSScissor& sc = mCache.scissor;
    // The scissor fields are cast to int so that both bounds have the type of v, as std::clamp
    // requires. Clamping both edges also means that an area wholly outside the scissor collapses
    // to zero width or height, and the loops do not run.
    auto clampX = [&](int v) { return std::clamp(v, static_cast<int>(sc.left), static_cast<int>(sc.left + sc.width)); };
    auto clampY = [&](int v) { return std::clamp(v, static_cast<int>(sc.top), static_cast<int>(sc.top + sc.height)); };
    x0 = clampX(x0);
    x1 = clampX(x1);
    y0 = clampY(y0);
    y1 = clampY(y1);

    // The pattern changes six times a second.
    auto seed = static_cast<std::uint32_t>(_sysclock.GetSec() * 6.0f);
    const int xEnd = x0 + ((x1 - x0 + b - 1) & ~(b - 1));
    const int yEnd = y0 + ((y1 - y0 + b - 1) & ~(b - 1));
    const float limit = 1.0f + d;
    for (int x = x0; x < xEnd; x += b)
    {
        for (int y = y0; y < yEnd; y += b)
        {
            // The generator advances before the depth test, so a skipped block uses up a step too
            // and the offsets of later blocks do not depend on which ones were skipped. Unsigned
            // overflow simply wraps. The seed comes from the clock alone, so calls within the same
            // sixth of a second over the same area repeat their offsets.
            seed = seed * 1103515245u + 12345u;
            auto r = static_cast<int>(seed % static_cast<std::uint32_t>(b));
            std::uint32_t colour = 0;
            // One offset serves both axes, so the sample lies on the block's diagonal, 0 to b - 1
            // pixels from its corner. The alpha is then forced to 255 whatever was read.
            GXPeekARGB(static_cast<std::uint16_t>(x + r), static_cast<std::uint16_t>(y + r), &colour);
            colour |= 0xFF000000u;
            std::uint32_t depth = 0;
            GXPeekZ(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), &depth);
            // 16777215 is the largest 24-bit depth, so z runs from 0 at the near end to 1 at the
            // far end. One reading at the block's corner decides for the whole block.
            float z = static_cast<float>(depth) / 16777215.0f;
            if (!(z > limit))
                continue;
            // A margin below -1 would make the depth negative.
            auto pokeDepth = static_cast<std::uint32_t>(std::clamp(limit, 0.0f, 1.0f) * 16777215.0f);
            // Every pixel of the block gets the sampled colour and the limit as its new depth. A
            // second pass with the same d then finds a depth that no longer exceeds the limit and
            // leaves the block alone.
            for (int i = 0; i < b; ++i)
            {
                for (int j = 0; j < b; ++j)
                {
                    auto px = static_cast<std::uint16_t>(x + i);
                    auto py = static_cast<std::uint16_t>(y + j);
                    GXPokeARGB(px, py, colour);
                    GXPokeZ(px, py, pokeDepth);
                }
            }
        }
    }
}

void SetOrthoProjectionMode(bool wide)
{
    if (!_pGfx->GetWiiWideScreen())
        return;
    float xs = wide ? _pGfx->GetWiiWideScreenXOffsetScaled() : 0.0f;
    float xo = wide ? _pGfx->GetWiiWideScreenXOffset() : 0.0f;
    C_MTXOrtho(ENgcRenderStateCache::rectOrthoMtx, 0.0f, 1.0f, -xs, 1.0f + xs, 0.0f, -1.001f);
    const GXRenderModeObj& mode = static_cast<ENgcRenderer*>(_pRend)->GetCurrentRenderMode();
    C_MTXOrtho(ENgcRenderStateCache::screenOrthoMtx, 0.0f, mode.efbHeight, -xo, mode.fbWidth + xo, 0.0f, -1.001f);
}

// Opens the 2D bracket that End2D closes. The state is saved before lighting is turned off, so
// that the restore brings back the earlier settings. The slot names the position matrix: GX_PNMTX5
// holds the identity, while GX_PNMTX3 is loaded by DrawRectList for each turned rectangle.
void ENgcRenderer::Begin2D(GXPosNrmMtx slot)
{
    mCache.SaveState();
    SetLighting(false);
    mCache.SaveViewportState();
    mCache.SetModified(ENgcRenderStateCache::kViewport);
    LightAndTevSetup();
    mCache.projectionMode = ENgcRenderStateCache::kRectOrtho;
    mCache.SetCurrentMtx(slot);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
}

void ENgcRenderer::End2D()
{
    mCache.RestoreViewportState();
    mCache.RestoreState();
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetCurrentMtx(GX_PNMTX4);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
}

// The record holds two opposite corners at 8 to 20, their texture coordinates at 24 to 36, an RGBA
// colour at 40 to 52 and the depth at 56. The bracket is closed here without End2D, because
// lighting is turned on between the two restores and LightAndTevSetup runs again after them.
void ENgcRenderer::Rect(EDLEntry* e)
{
    const EVec2 p0(e->Float(8), e->Float(12));
    const EVec2 p1(e->Float(16), e->Float(20));
    const EVec2 q0(e->Float(24), e->Float(28));
    const EVec2 q1(e->Float(32), e->Float(36));
    const GXColor c{ToByte(e->Float(40)), ToByte(e->Float(44)), ToByte(e->Float(48)), ToByte(e->Float(52))};
    const float z = e->Float(56);
    Begin2D(GX_PNMTX5);
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_NRM, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    mCache.Apply(false);
    const float corners[4][4] = {
        {p0.x, p0.y, q0.x, q0.y}, {p0.x, p1.y, q0.x, q1.y}, {p1.x, p1.y, q1.x, q1.y}, {p1.x, p0.y, q1.x, q0.y}};
    // Format 2 takes position, normal, colour and texture coordinate. Each vertex must supply
    // every attribute enabled above, in that order.
    GXBegin(GX_QUADS, static_cast<GXVtxFmt>(2), 4);
    for (const auto& v : corners)
    {
        GXWritePosition3f(v[0], v[1], z);
        GXWriteNormal3f(0.0f, 0.0f, -1.0f);
        GXWriteColor4u8(c.r, c.g, c.b, c.a);
        GXWriteTexCoord2f(v[2], v[3]);
    }
    GXEnd();
    mCache.RestoreViewportState();
    SetLighting(true);
    mCache.RestoreState();
    mTevDirty = true;
    LightAndTevSetup();
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetCurrentMtx(GX_PNMTX4);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
    SkipRecord(e);
}

// Draws the texture of layer 0 at a size derived from its pixels. A texture 170 wide with sx = 2
// on a viWidth of 680 covers 340 / 680 = 0.5 of the screen. Without a texture nothing is drawn,
// but the record is still skipped.
void ENgcRenderer::DirectRect(EDLEntry* e)
{
    ETexture* texture = mLayerTextures[0];
    if (texture)
    {
        float x0 = e->Float(8);
        float y0 = e->Float(12);
        const float sx = e->Float(16);
        const float sy = e->Float(20);
        const GXColor c{ToByte(e->Float(24)), ToByte(e->Float(28)), ToByte(e->Float(32)), ToByte(e->Float(36))};
        float x1 = x0 + std::fabs(sx) * static_cast<float>(texture->GetDef().width) / mRenderMode.viWidth;
        float y1 = y0 + std::fabs(sy) * static_cast<float>(texture->GetDef().height) / mRenderMode.viHeight;
        // A negative scale mirrors the picture in place. The size came from the absolute value, so
        // swapping the edges keeps the same area and only reverses the direction of the texture:
        // x0 = 0.25 and x1 = 0.75 become 0.75 and 0.25.
        if (sx < 0.0f)
            std::swap(x0, x1);
        if (sy < 0.0f)
            std::swap(y0, y1);
        Begin2D(GX_PNMTX5);
        mCache.ClearVtxDesc();
        mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
        mCache.SetVtxDesc(GX_VA_NRM, GX_DIRECT);
        mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        mCache.Apply(false);
        // The vertical texture coordinate is 1 at y0 and 0 at y1, so the picture is laid in with v
        // running against the screen's y.
        const float corners[4][4] = {{x0, y0, 0, 1}, {x0, y1, 0, 0}, {x1, y1, 1, 0}, {x1, y0, 1, 1}};
        GXBegin(GX_QUADS, static_cast<GXVtxFmt>(2), 4);
        for (const auto& v : corners)
        {
            GXWritePosition3f(v[0], v[1], 0.0f);
            GXWriteNormal3f(0.0f, 0.0f, -1.0f);
            GXWriteColor4u8(c.r, c.g, c.b, c.a);
            GXWriteTexCoord2f(v[2], v[3]);
        }
        GXEnd();
        End2D();
    }
    SkipRecord(e);
}

// One colour and one depth serve the whole list; the rectangles come from the array whose pointer
// sits at offset 4. A plain entry takes 8 floats: two corners, then their texture coordinates. A
// rotated entry takes 16, the same 8 followed by its transform.
void ENgcRenderer::DrawRectList(EDLEntry* e, bool rotated)
{
    const unsigned int n = e->Short();
    const float* rects = e->Ptr<const float>(4);
    const GXColor c{ToByte(e->Float(8)), ToByte(e->Float(12)), ToByte(e->Float(16)), ToByte(e->Float(20))};
    const float z = e->Float(24);
    Begin2D(rotated ? GX_PNMTX3 : GX_PNMTX5);
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    mCache.Apply(false);
    auto quad = [&](const float* r) {
        const float corners[4][4] = {
            {r[0], r[1], r[4], r[5]}, {r[0], r[3], r[4], r[7]}, {r[2], r[3], r[6], r[7]}, {r[2], r[1], r[6], r[5]}};
        for (const auto& v : corners)
        {
            GXWritePosition3f(v[0], v[1], z);
            GXWriteColor4u8(c.r, c.g, c.b, c.a);
            GXWriteTexCoord2f(v[2], v[3]);
        }
    };
    if (!rotated)
    {
        // One draw command counts its vertices in 16 bits: a longer list
        // goes out in several.
        unsigned int done = 0;
        do
        {
            // Four vertices a rectangle have to fit a 16-bit count, so kMaxRectsPerDraw may not
            // exceed 16383, which makes 65532 vertices.
            unsigned int count = std::min(n - done, kMaxRectsPerDraw);
            GXBegin(GX_QUADS, static_cast<GXVtxFmt>(2), static_cast<std::uint16_t>(4 * count));
            for (unsigned int i = 0; i < count && rects; ++i)
                quad(rects + 8 * (done + i));
            GXEnd();
            done += count;
        } while (done < n);
    }
    else
    {
        for (unsigned int i = 0; i < n && rects; ++i)
        {
            const float* r = rects + 16 * i;
            // The centre is folded into the translation column, so one matrix does the whole move.
            // With a scale of 2, no turn and no offset, a rectangle from 0.4 to 0.6 has its centre
            // at 0.5, and its left edge goes to 0.8 - 1.0 + 0.5 = 0.3.
            const float cx = (r[0] + r[2]) / 2.0f;
            const float cy = (r[1] + r[3]) / 2.0f;
            // Turn and scale about the centre, then move by the offset.
            Mtx m = {{r[8], r[12], 0.0f, r[10] - r[8] * cx - r[12] * cy + cx},
                     {r[9], r[13], 0.0f, r[14] - r[9] * cx - r[13] * cy + cy},
                     {0.0f, 0.0f, 1.0f, 0.0f}};
            // Each rectangle needs its own matrix in GX_PNMTX3, and a matrix cannot be loaded in
            // the middle of a draw, so the rotated list issues one draw per entry.
            GXLoadPosMtxImm(m, GX_PNMTX3);
            GXBegin(GX_QUADS, static_cast<GXVtxFmt>(2), 4);
            quad(r);
            GXEnd();
        }
    }
    End2D();
    SkipRecord(e);
}

void ENgcRenderer::RectList(EDLEntry* e)
{
    DrawRectList(e, false);
}

void ENgcRenderer::RectListRot(EDLEntry* e)
{
    DrawRectList(e, true);
}

// Sets up a four-stage texture blend for the whole screen, lets the movie run its next frame under
// it and then undoes everything. A null movie goes through the same set-up and restore with
// nothing in between.
void ENgcRenderer::MovieFrame(EDLEntry* e)
{
    // The flag outlives the call because two drive states do not decide anything: END and PAUSING
    // keep the last verdict. An open cover sets it, a following PAUSING leaves it set, and any
    // state not listed clears it.
    static bool bPausedDueToDiskError = false;
    switch (DVDGetDriveStatus())
    {
    case DVD_STATE_NO_DISK:
    case DVD_STATE_COVER_OPEN:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
        bPausedDueToDiskError = true;
        break;
    case DVD_STATE_END:
    case DVD_STATE_PAUSING:
        break;
    default:
        bPausedDueToDiskError = false;
        break;
    }
    // Leaves before any graphics state is touched, so there is nothing to restore and the movie
    // does not advance.
    if (bPausedDueToDiskError)
        return;
    auto* movie = e->Ptr<ENgcMovie>(4);

    GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    GXSetTevKColorSel(static_cast<GXTevStageID>(1), static_cast<GXTevKColorSel>(13));
    GXSetTevKAlphaSel(static_cast<GXTevStageID>(1), static_cast<GXTevKAlphaSel>(29));
    GXSetTevKColorSel(static_cast<GXTevStageID>(3), static_cast<GXTevKColorSel>(14));
    GXSetTevColorS10(GX_TEVREG2, GXColorS10{-90, 0, -114, 135});
    GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, 226, 88});
    GXSetTevKColor(static_cast<GXTevKColorID>(1), GXColor{179, 0, 0, 182});
    GXSetTevKColor(static_cast<GXTevKColorID>(2), GXColor{255, 0, 255, 128});
    GXInvalidateTexAll();

    mCache.projectionMode = ENgcRenderStateCache::kScreenOrtho;
    SetOrthoProjectionMode(true);
    mCache.SetCurrentMtx(GX_PNMTX5);
    mCache.SaveState();
    mCache.SaveViewportState();
    mCache.geometryModes = 0x180;
    mCache.rasterModes = 0x10;
    mCache.viewport = ENgcRSViewport{
        0.0f, 0.0f, static_cast<float>(mRenderMode.fbWidth), static_cast<float>(mRenderMode.efbHeight), 0.0f, 1.0f};
    mCache.scissor = ENgcRSScissor{0, 0, mRenderMode.fbWidth, mRenderMode.efbHeight};
    mCache.SetModified(0x640);
    mCache.SetZMode(1, GX_ALWAYS, 0);
    mCache.SetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    mCache.SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    mCache.SetZCompLoc(1);
    for (int ch = 0; ch < 4; ++ch)
        mCache.SetChanCtrl(ch, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_CLAMP, GX_AF_NONE);
    // Stages 0 and 1 both read coordinate 1, with texture maps 1 and 2, while stage 2 reads
    // coordinate 0 with map 0.
    mCache.texGenCount = 2;
    for (int i = 0; i < 2; ++i)
    {
        mCache.texGens[i] = ENgcRSTexCoordGen{};
        mCache.texGens[i].dst = static_cast<GXTexCoordID>(i);
    }
    mCache.SetNumTevStages(4);
    const auto coord1 = static_cast<GXTexCoordID>(1);
    mCache.SetTevOrder(0, coord1, static_cast<GXTexMapID>(1), GX_COLOR_NULL);
    // Stages 0 and 1 add texture times constant to the running colour and, in the alpha path,
    // subtract it. They run unclamped because the sum starts from a register with negative parts,
    // such as -90 in red, which clamping would cut to zero too early. Clamping starts at stage 2.
    mCache.SetTevColorIn(0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C2);
    mCache.SetTevAlphaIn(0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_A2);
    mCache.SetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    mCache.SetTevAlphaOp(0, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    mCache.SetTevOrder(1, coord1, static_cast<GXTexMapID>(2), GX_COLOR_NULL);
    mCache.SetTevColorIn(1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_CPREV);
    mCache.SetTevAlphaIn(1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_APREV);
    mCache.SetTevColorOp(1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, false, GX_TEVPREV);
    mCache.SetTevAlphaOp(1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, false, GX_TEVPREV);
    mCache.SetTevOrder(2, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    mCache.SetTevColorIn(2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_ONE, GX_CC_CPREV);
    mCache.SetTevAlphaIn(2, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    mCache.SetTevColorOp(2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    mCache.SetTevAlphaOp(2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    mCache.SetTevOrder(3, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    // Mixes the two running results channel by channel: where the constant is 255 the previous
    // colour comes through, and where it is 0 the previous alpha takes its place. The alpha path
    // thus carries a value that ends up in the picture's colour.
    mCache.SetTevColorIn(3, GX_CC_APREV, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO);
    mCache.SetTevAlphaIn(3, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    mCache.SetTevColorOp(3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    mCache.SetTevAlphaOp(3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    for (int stage = 0; stage < 4; ++stage)
        mCache.SetTevSwapMode(stage, GX_TEV_SWAP0, GX_TEV_SWAP0);
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
    mCache.Apply(false);
    // These two calls go to GX directly, past the cache, so RestoreState cannot undo them; they
    // are reversed by hand at the end.
    GXSetAlphaUpdate(false);
    GXSetNumChans(0);

    if (movie)
        movie->GetNextFrame();

    mCache.texGenCount = 1;
    mCache.RestoreViewportState();
    mCache.RestoreState();
    // Hardware state was changed behind the cache's back, so what it remembers may no longer match
    // the processor.
    mCache.Invalidate();
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetCurrentMtx(GX_PNMTX4);
    GXSetAlphaUpdate(true);
    GXSetNumChans(1);
    // Narrows the shared matrices again; left wide, they would squeeze every later 2D draw on a
    // widescreen display.
    SetOrthoProjectionMode(false);
}
