// Helpers built only from the virtual recording calls, so that a derived
// context's overrides apply to them.
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"

// Switching off clears one mode bit, 0x80 for stage 0 and 0x100 for any other stage, the same bits
// TextureMatrix drops when it is given no matrix.
void ERC::EnvironmentMap(bool on, bool sphere, int stage)
{
    if (on)
        TextureMatrix(&_pGfx->GetNormalMapMatrix(), static_cast<ETCTransformSource>(sphere ? 4 : 1), true, false,
                      stage);
    else
        DisableGeometryModes(stage == 0 ? 0x80u : 0x100u);
}

void ERC::DrawBox(const EVec3& a, const EVec3& b, float alpha)
{
    Texture(nullptr, 0);
    SetAlpha(alpha);
    ZTest(true, 2, 1, 0);
    auto* verts = static_cast<EGEVert*>(Alloc(10 * static_cast<int>(sizeof(EGEVert)), 32));
    if (verts)
    {
        // One strip wraps four faces, each sharing two corners with the next: 0 to 3 lie at b.z, 2
        // to 5 at a.y, 4 to 7 at a.z and 6 to 9 at b.y. The last two repeat the first two to close
        // the loop, which leaves the faces at b.x and a.x open.
        const EVec3 corners[10] = {{b.x, b.y, b.z}, {a.x, b.y, b.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}, {b.x, a.y, a.z},
                                   {a.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
        for (int i = 0; i < 10; ++i)
        {
            EGEVert& v = verts[i];
            v = EGEVert{};
            v.position = EVec4(corners[i], 1.0f);
            v.normal[2] = 127;
            v.uv = EVec4(1.0f, 1.0f, 0.0f, 0.0f);
            for (int& c : v.colour)
                c = 128;
        }
        TriStrip(verts, 10);
        // The two end faces reuse the records, corners moved.
        EGEVert* side = static_cast<EGEVert*>(Alloc(8 * static_cast<int>(sizeof(EGEVert)), 32));
        if (side)
        {
            const EVec3 ends[8] = {{b.x, b.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z},
                                   {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, a.z}, {a.x, b.y, a.z}};
            for (int i = 0; i < 8; ++i)
            {
                side[i] = verts[0];
                side[i].position = EVec4(ends[i], 1.0f);
            }
            TriStrip(side, 4);
            TriStrip(side + 4, 4);
        }
    }
    // These are fixed values, not the caller's earlier ones: depth writes, held off for the box,
    // come back on and alpha returns to 1. The texture stays unset.
    ZTest(true, 2, 0, 0);
    SetAlpha(1.0f);
}

void ERC::ZClear(float x0, float y0, float x1, float y1, float z)
{
    AlphaTest(true, 1, 0.5f, 0);
    ZTest(true, 1, 0, 0);
    SetRasterModes(0x40, 0);
    SetBlendMode(0, 1, 2, 1, 0.0f, 0);
    SetCombineMode(0, 0);
    Texture(nullptr, 0);
    DisableGeometryModes(0x20);
    Rect(EVec2(x0, y0), EVec2(x1, y1), EVec2(0, 0), EVec2(1, 1), EVec4(1, 1, 1, 1), z);
    AlphaTest(true, 5, 0.5f, 0);
    ZTest(true, 2, 0, 0);
}

void ERC::StencilClear(float x0, float y0, float x1, float y1, int value)
{
    // The third argument holds depth writes off, so the rectangle leaves stored depth alone,
    // whereas ZClear passes 0 there to let its z through.
    ZTest(true, 1, 1, 0);
    AlphaTest(false, 5, 0.5f, 0);
    SetRasterModes(0x40, 0);
    Stencil(2, 0, value);
    Rect(EVec2(x0, y0), EVec2(x1, y1), EVec2(0, 0), EVec2(0, 0), EVec4(1, 0, 0, 0), 1.0f);
    Stencil(0, 0, 0);
    AlphaTest(true, 5, 0.5f, 0);
    ZTest(true, 2, 0, 0);
}
