#include "render/context/ERCFontRenderer.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"

#include <cstring>

namespace
{
// A batch of glyphs is never longer than the font's.
constexpr int kMaxBatch = ERFont::kBatchSize;
} // namespace

void ERCFontRenderer::RectList(ERC* rc, int n, const EFontRectEntry* entries, const EVec4& colour, float z)
{
    if (!rc || n <= 0 || n > kMaxBatch)
        return;
    // The unturned list holds the rectangle and its texture corners only.
    float rects[kMaxBatch * 8];
    for (int i = 0; i < n; ++i)
    {
        std::memcpy(rects + 8 * i, entries[i].rect, sizeof entries[i].rect);
        std::memcpy(rects + 8 * i + 4, entries[i].tex, sizeof entries[i].tex);
    }
    rc->RectList(n, rects, colour, z);
}

void ERCFontRenderer::RectListRot(ERC* rc, int n, const EFontRectEntry* entries, const EVec4& colour, float z)
{
    if (!rc || n <= 0 || n > kMaxBatch)
        return;
    float rects[kMaxBatch * 16];
    static_assert(sizeof(EFontRectEntry) == 16 * sizeof(float));
    std::memcpy(rects, entries, sizeof(EFontRectEntry) * static_cast<std::size_t>(n));
    rc->RectListRot(n, rects, colour, z);
}

void ERCFontRenderer::EnableRasterModes(ERC* rc, unsigned int bits)
{
    if (rc)
        rc->EnableRasterModes(bits, 0);
}

void ERCFontRenderer::DisableRasterModes(ERC* rc, unsigned int bits)
{
    if (rc)
        rc->DisableRasterModes(bits, 0);
}

void ERCFontRenderer::AlphaTest(ERC* rc, bool enable, int compare, float ref, int fourth)
{
    if (rc)
        rc->AlphaTest(enable, compare, ref, fourth);
}

void ERCFontRenderer::SelectShader(ERC* rc, EResource* shader)
{
    if (rc && shader)
        static_cast<ERShader*>(shader)->Select(rc, 0);
}

void ERCFontRenderer::ReapplyZTest(ERC* rc)
{
    // A page's shader brings its own depth test; the text keeps the one the
    // drawing around it asked for.
    if (!rc)
        return;
    const std::uint8_t* test = _ngcRenderer.GetDepthTest();
    rc->ZTest(test[0] != 0, test[1], test[2], 0);
}

void ERCFontRenderer::GetWindowSize(EWindow* window, float& width, float& height)
{
    // Text lays out on the whole screen; no window of its own is kept.
    (void)window;
    GetScreenSize(width, height);
}

void ERCFontRenderer::GetScreenSize(float& width, float& height)
{
    if (_pGfx && _pGfx->GetScreenWidth() > 0 && _pGfx->GetScreenHeight() > 0)
    {
        width = static_cast<float>(_pGfx->GetScreenWidth());
        height = static_cast<float>(_pGfx->GetScreenHeight());
        return;
    }
    EFontRenderer::GetScreenSize(width, height);
}

void ERCFontRenderer::GetGlyphProjection(EMat4& projection)
{
    // Glyphs drawn through a matrix are placed in the screen's pixels; the
    // rectangles take the unit square.
    float width = 0.0f;
    float height = 0.0f;
    GetScreenSize(width, height);
    projection.Id();
    projection.m[0][0] = 1.0f / width;
    projection.m[1][1] = 1.0f / height;
}

ERCFontRenderer& GetRCFontRenderer()
{
    static ERCFontRenderer renderer;
    return renderer;
}
