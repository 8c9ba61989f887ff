// Screen-space drawing of the executor: frame clears, the interface's
// rectangles, a playing video's frame and the pixel-block scramble.
#include "engine/core/EClock.h"
#include "render/console/exec/ENgcRenderer.h"

#include <algorithm>

int _ngcScrambleRectPixels = 8;

namespace
{

std::uint8_t ToByte(float f)
{
    return static_cast<std::uint8_t>(std::clamp(f * 255.0f, 0.0f, 255.0f));
}

} // namespace

void ENgcRenderer::SetLighting(bool on)
{
    if (on)
        mCache.geometryModes |= kGeomLighting;
    else
        mCache.geometryModes &= ~kGeomLighting;
    mLightingDirty = true;
}

void ENgcRenderer::ClearRect(const EVec4& rect, const EVec4& colour)
{
    GXColor c{ToByte(colour.x), ToByte(colour.y), ToByte(colour.z), ToByte(colour.w)};
    float videoWidth = mRenderMode.viWidth;
    float videoHeight = mRenderMode.viHeight;
    float x0 = rect.x / videoWidth;
    float x1 = rect.z / videoWidth;
    float y0 = rect.y / videoHeight;
    float y1 = rect.w / videoHeight;

    mCache.SaveViewportState();
    mCache.SaveState();
    mCache.viewport = ENgcRSViewport{0.0f, 0.0f, videoWidth, videoHeight, 0.0f, 1.0f};
    mCache.scissor = ENgcRSScissor{0, 0, mRenderMode.viWidth, mRenderMode.viHeight};
    mCache.SetModified(ENgcRenderStateCache::kViewport | ENgcRenderStateCache::kScissor);

    mCache.SetZMode(0, GX_ALWAYS, 1);
    mCache.SetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    SetLighting(false);
    mCache.SetChanCtrl(GX_COLOR0, false, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    mCache.SetChanCtrl(GX_ALPHA0, false, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
    mCache.texGenCount = 0;
    mCache.SetNumTevStages(1);
    mCache.SetTevOrder(0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    mCache.SetTevColorIn(0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    mCache.SetTevAlphaIn(0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    mCache.SetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    mCache.SetTevAlphaOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);

    mCache.projectionMode = ENgcRenderStateCache::kRectOrtho;
    mCache.SetCurrentMtx(GX_PNMTX5);
    mCache.ClearVtxDesc();
    mCache.SetVtxDesc(GX_VA_POS, GX_DIRECT);
    mCache.SetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
    mCache.Apply(false);
    // At the viewport's far value: the clear writes depth too.
    const float z = 1.0f;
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
    mTevDirty = true;
    LightAndTevSetup();
    mCache.projectionMode = ENgcRenderStateCache::kPerspective;
    mCache.SetCurrentMtx(GX_PNMTX4);
    mCache.SetModified(ENgcRenderStateCache::kProjection);
}

int ENgcRenderer::ScrambleBlockSize(const EVec2& min, const EVec2& max)
{
    float s = std::max(max.x - min.x, max.y - min.y);
    if (s > 0.08f)
        return 16;
    if (s > 0.026666665f)
        return 9;
    return 4;
}

void ENgcRenderer::ScrambleRect(const EVec2& min, const EVec2& max, float d)
{
    GXPokeBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXPokeAlphaMode(GX_ALWAYS, 0);
    GXDrawDone();

    const int b = ScrambleBlockSize(min, max);
    _ngcScrambleRectPixels = b;

    const float width = mRenderMode.fbWidth;
    const float height = mRenderMode.xfbHeight;
    int x0 = std::max(0, static_cast<int>(min.x * width) - b);
    int y0 = std::max(0, static_cast<int>(min.y * height) - b);
    int x1 = std::max(0, static_cast<int>(max.x * width) + b);
    int y1 = std::max(0, static_cast<int>(max.y * height) + b);
    const ENgcRSScissor& sc = mCache.scissor;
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
            seed = seed * 1103515245u + 12345u;
            auto r = static_cast<int>(seed % static_cast<std::uint32_t>(b));
            std::uint32_t colour = 0;
            GXPeekARGB(static_cast<std::uint16_t>(x + r), static_cast<std::uint16_t>(y + r), &colour);
            colour |= 0xFF000000u;
            std::uint32_t depth = 0;
            GXPeekZ(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), &depth);
            float z = static_cast<float>(depth) / 16777215.0f;
            if (!(z > limit))
                continue;
            // A margin below -1 would make the depth negative.
            auto pokeDepth = static_cast<std::uint32_t>(std::clamp(limit, 0.0f, 1.0f) * 16777215.0f);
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
