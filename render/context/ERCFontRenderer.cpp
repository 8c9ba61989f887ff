#include "render/context/ERCFontRenderer.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"

#include <cstring>
#include <vector>

namespace
{

// The rectangles a list of glyphs makes, `floats` of each entry in turn:
// 8 (place and texture) or 16 (with the glyph's matrix).
std::vector<float> Rects(int n, const EFontRectEntry* entries, int floats)
{
    std::vector<float> out(static_cast<std::size_t>(n) * static_cast<std::size_t>(floats));
    for (int i = 0; i < n; ++i)
    {
        float* at = out.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(floats);
        std::memcpy(at, entries[i].rect, sizeof(entries[i].rect));
        std::memcpy(at + 4, entries[i].tex, sizeof(entries[i].tex));
        if (floats == 16)
            std::memcpy(at + 8, entries[i].matrix, sizeof(entries[i].matrix));
    }
    return out;
}

} // namespace

ERCFontRenderer& GetRCFontRenderer()
{
    static ERCFontRenderer renderer;
    return renderer;
}

void ERCFontRenderer::RectList(ERC* rc, int n, const EFontRectEntry* entries, const EVec4& colour, float z)
{
    if (!rc || n <= 0 || !entries)
        return;
    std::vector<float> rects = Rects(n, entries, 8);
    rc->RectList(n, rects.data(), colour, z);
}

void ERCFontRenderer::RectListRot(ERC* rc, int n, const EFontRectEntry* entries, const EVec4& colour, float z)
{
    if (!rc || n <= 0 || !entries)
        return;
    std::vector<float> rects = Rects(n, entries, 16);
    rc->RectListRot(n, rects.data(), colour, z);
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

void ERCFontRenderer::AlphaTest(ERC* rc, bool enable, int compare, float reference, int fourth)
{
    if (rc)
        rc->AlphaTest(enable, compare, reference, fourth);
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

void ERCFontRenderer::GetGlyphProjection(EMat4& projection)
{
    float width = 0.0f;
    float height = 0.0f;
    GetScreenSize(width, height);
    projection.Id();
    projection.m[0][0] = 1.0f / width;
    projection.m[1][1] = 1.0f / height;
}

void ERCFontRenderer::GetWindowSize(EWindow*, float& width, float& height)
{
    GetScreenSize(width, height);
}

void ERCFontRenderer::GetScreenSize(float& width, float& height)
{
    width = 640.0f;
    height = 480.0f;
    if (_pGfx && _pGfx->GetScreenWidth() > 0 && _pGfx->GetScreenHeight() > 0)
    {
        width = static_cast<float>(_pGfx->GetScreenWidth());
        height = static_cast<float>(_pGfx->GetScreenHeight());
    }
}
