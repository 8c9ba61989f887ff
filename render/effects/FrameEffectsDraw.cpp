// The last game picture behind the home menu: the renderer keeps a half-size
// copy of the previous frame, which is stretched back over the whole screen
// with plain render states, and the cache is left as the game expects it.
#include "platform/gx/GX.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/effects/FrameEffects.h"

namespace
{

// Cuts off the fraction and clamps to what 16 bits can hold, since converting an out-of-range
// float to an integer is undefined in C++. So -3 gives 0, 320.9 gives 320 and 70000 gives 65535.
std::uint16_t Dimension(float value)
{
    // Written as a negated test so that a NaN, which fails every comparison, also ends up as 0.
    if (!(value > 0.0f))
        return 0;
    return value >= 65535.0f ? 65535 : static_cast<std::uint16_t>(value);
}

} // namespace

void SetDefaultRenderStates(ENgcRenderStateCache& cache, const GXRenderModeObj& mode)
{
    cache.viewport =
        ENgcRSViewport{0.0f, 0.0f, static_cast<float>(mode.fbWidth), static_cast<float>(mode.efbHeight), 0.0f, 1.0f};
    cache.scissor = ENgcRSScissor{0, 0, mode.fbWidth, mode.efbHeight};
    // The viewport and scissor were written straight into the cache's fields, so they have to be
    // marked as changed by hand.
    cache.SetModified(ENgcRenderStateCache::kViewport | ENgcRenderStateCache::kScissor);
    cache.SetZMode(0, GX_ALWAYS, 0);
    cache.SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    // Source times one plus destination times zero: the drawn pixel simply replaces what was
    // there.
    cache.SetBlendMode(GX_BL_ONE, GX_BL_ZERO);
    cache.geometryModes &= ~ENgcRenderer::kGeomLighting;
    cache.SetChanCtrl(GX_COLOR0, false, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    cache.SetChanCtrl(GX_ALPHA0, false, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    for (int stage = 0; stage < 8; ++stage)
        cache.SetTevSwapMode(stage, GX_TEV_SWAP0, GX_TEV_SWAP0);
    for (int i = 0; i < ENgcRenderStateCache::kGenerators; ++i)
    {
        ENgcRSTexCoordGen& gen = cache.texGens[i];
        gen = ENgcRSTexCoordGen{};
        gen.dst = static_cast<GXTexCoordID>(i);
        gen.type = GX_TG_MTX2x4;
        gen.src = static_cast<GXTexGenSrc>(GX_TG_TEX0 + i);
        // The identity matrices pass texture coordinates through unchanged, and generator i reads
        // coordinate set i, so the offsets written with the vertices reach the texture as they
        // are.
        gen.mtx = GX_IDENTITY;
        gen.normalise = 0;
        gen.postMtx = GX_PTIDENTITY;
    }
    cache.SetModified(ENgcRenderStateCache::kTexMtx);
    // The quad in CopyBufferToBufferScaled is drawn with corners at 0 and 1 and relies on this
    // projection and matrix.
    cache.projectionMode = ENgcRenderStateCache::kRectOrtho;
    cache.SetCurrentMtx(GX_PNMTX5);
}

// sw and sh are the full size and rect the fraction of it to copy: with sw 320 and a rect from 0
// to 0.5 the copy is 160 pixels wide. dst must have room for that area in RGB565, two bytes a
// pixel.
void CopyEFBToBuffer(void* dst, float sw, float sh, const TRect<float>& rect, const EVec2& offset)
{
    const float width = sw * rect.Width();
    const float height = sh * rect.Height();
    GXSetTexCopySrc(Dimension(sw * rect.x0 + offset.x), Dimension(sh * rect.y0 + offset.y), Dimension(width),
                    Dimension(height));
    GXSetTexCopyDst(Dimension(width), Dimension(height), GX_TF_RGB565, false);
    // The false leaves the frame buffer's contents in place after the copy, so the picture can
    // still be shown.
    GXCopyTex(dst, false);
    GXPixModeSync();
}

void CopyBufferToBufferScaled(void* dst, GXTexObj* texture, float vw, float vh, float sw, float sh,
                              const TRect<float>& rect, ENgcRenderStateCache& cache, const EVec2& offset,
                              const EVec2& size)
{
    GXLoadTexObj(texture, GX_TEXMAP0);
    cache.texGenCount = 1;
    cache.SetNumTevStages(1);
    cache.SetTevOrder(0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    // The stage computes d + (1 - c) * a + c * b. With a and d zero and c one, that leaves b, the
    // texture colour, untouched by the vertex colour.
    cache.SetTevColorIn(0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_ONE, GX_CC_ZERO);
    cache.SetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    cache.ClearVtxDesc();
    cache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    cache.SetVtxDesc(GX_VA_TEX0, GX_DIRECT);

    // This save nests inside the one made by DrawPrevFrameBufferToScreen, so each save needs its
    // own restore, in reverse order.
    cache.SaveViewportState();
    const EVec2 o(sw * rect.x0, sh * rect.y0);
    cache.viewport.left = vw * rect.x0 + o.x;
    cache.viewport.top = vh * rect.y0 + o.y;
    cache.viewport.width = vw * rect.Width();
    cache.viewport.height = vh * rect.Height();
    cache.SetModified(ENgcRenderStateCache::kViewport);

    // The cached states have to reach the hardware before GXBegin, because no state may be set
    // between GXBegin and GXEnd.
    cache.Apply(false);
    // The picture's memory may have been rewritten since it was last sampled. Without this the
    // texture cache could supply old texels.
    GXInvalidateTexAll();
    // The strip runs top left, bottom left, top right, bottom right. The count of 4 must match the
    // vertices written, each a position followed by a texture coordinate as described above.
    GXBegin(GX_TRIANGLESTRIP, static_cast<GXVtxFmt>(5), 4);
    GXWritePosition3f(0.0f, 0.0f, 0.0f);
    GXWriteTexCoord2f(offset.x, offset.y);
    GXWritePosition3f(0.0f, 1.0f, 0.0f);
    GXWriteTexCoord2f(offset.x, offset.y + size.y);
    GXWritePosition3f(1.0f, 0.0f, 0.0f);
    GXWriteTexCoord2f(offset.x + size.x, offset.y);
    GXWritePosition3f(1.0f, 1.0f, 0.0f);
    GXWriteTexCoord2f(offset.x + size.x, offset.y + size.y);
    GXEnd();
    // Waits until the hardware has finished drawing, so the copy below and the caller's next steps
    // find the finished quad.
    GXDrawDone();

    if (dst)
        CopyEFBToBuffer(dst, sw, sh, rect, o);
    cache.RestoreViewportState();
}

void DrawPrevFrameBufferToScreen()
{
    ENgcRenderStateCache& cache = _ngcRenderer.GetRenderStateCache();
    const GXRenderModeObj mode = _ngcRenderer.GetCurrentRenderMode();
    const TRect<float> rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Both saves must come before SetDefaultRenderStates, which overwrites the viewport, the
    // scissor and the blend, depth and texture states.
    cache.SaveViewportState();
    cache.SaveState();
    SetDefaultRenderStates(cache, mode);

    int w = 0;
    int h = 0;
    void* image = _ngcRenderer.GetAA().GetPreviousFrameBuffer(&w, &h);
    // Without the copy (its buffer could not be had) there is no picture to
    // show; the states still come back as they were.
    if (image && w > 0 && h > 0)
    {
        GXTexObj texture;
        // The buffer is read as RGB565, so it must have been written in that format. Clamping
        // keeps the edges from wrapping round to the opposite side.
        GXInitTexObj(&texture, image, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), GX_TF_RGB565,
                     GX_CLAMP, GX_CLAMP, false);
        // The viewport gives the size on screen and w and h the size of the copy. A 320 by 240
        // copy on a 640 by 480 viewport spreads each texel over 2 by 2 pixels.
        CopyBufferToBufferScaled(nullptr, &texture, cache.viewport.width, cache.viewport.height, static_cast<float>(w),
                                 static_cast<float>(h), rect, cache, EVec2(rect.x0, rect.y0),
                                 EVec2(rect.Width(), rect.Height()));
    }

    cache.RestoreViewportState();
    cache.RestoreState();
    // Comes after the restores so that they cannot undo it. Whatever was saved, the cache ends in
    // perspective with matrix 4, not in the projection and matrix 5 used for the quad.
    cache.projectionMode = ENgcRenderStateCache::kPerspective;
    cache.SetCurrentMtx(GX_PNMTX4);
}
