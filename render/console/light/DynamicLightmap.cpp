/*
 * Draws the enabled lights as additive quads into the top-left corner of the frame buffer and
 * copies the sum out as a texture. Each quad sends the normal map through the indirect unit, where
 * the normal's dot products with the light and half vectors pick a ramp texel: diffuse along s,
 * specular along t. The light table is shared state: DynamicLightmapInit sets its defaults,
 * callers edit entries through DynamicLightmapGetLight, and RenderLightMap_BumpMap reads them. The
 * ramp has to be in texture map 0 before that call.
 */
#include "render/console/light/DynamicLightmap.h"

#include "platform/gx/GXTexture.h"
#include "platform/os/OSCache.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/state/ENgcRenderStateCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

LightmapLight s_lights[kLightmapLights];
GXColor s_diffSpecMatColor = kDefaultSpecMatColor;

namespace
{

struct BumpVtxAttrFmt
{
    GXAttr attr;
    GXCompCnt count;
    GXCompType type;
    std::uint8_t frac;
};

constexpr BumpVtxAttrFmt kBumpGenLightMapVtxAttrFmtList[] = {
    {GX_VA_POS, GX_POS_XYZ, GX_S16, 0},
    {GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6},
    {GX_VA_TEX0, GX_TEX_ST, GX_S8, 0},
};

constexpr GXAttr kBumpGenLightMapVtxDescList[] = {GX_VA_POS, GX_VA_NRM, GX_VA_TEX0};

// Zero maps to 128. -1 gives 0.5, truncated to 0, and 1 gives 256.5, held at 255 so that the cast
// stays in range. There is no lower clamp, so c must not fall below -1.
std::uint8_t NormalByte(float c)
{
    return static_cast<std::uint8_t>(std::min(128.0f * c + 128.5f, 255.0f));
}

} // namespace

void DynamicLightmapInit()
{
    for (LightmapLight& light : s_lights)
    {
        light.colour = kColorGrey;
        light.angles[0] = 0.0f;
        light.angles[1] = 0.0f;
        // Clears the type in the top four bits and kEnabled just below them; the low 27 bits keep
        // their value.
        light.flags &= 0x07FFFFFFu;
    }
    LightmapLight& first = s_lights[0];
    first.angles[0] = 45.0f;
    first.angles[1] = -55.0f;
    first.colour = kColorLight0Default;
    first.flags = (first.flags & 0x0FFFFFFFu) | (1u << LightmapLight::kTypeShift) | LightmapLight::kEnabled;
    s_diffSpecMatColor = kDefaultSpecMatColor;
}

LightmapLight* DynamicLightmapGetLight(int index)
{
    return index >= 0 && index < kLightmapLights ? &s_lights[index] : nullptr;
}

void GenerateSphereBumpMap(unsigned char* image, unsigned int width, unsigned int height)
{
    if (!image || width == 0 || height == 0)
        return;
    std::vector<std::uint8_t> linear(static_cast<std::size_t>(width) * height * 4);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
        {
            float nx = 2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f;
            float ny = 2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f;
            float r2 = nx * nx + ny * ny;
            // Texels outside the unit disc get z = 0 and are then normalised, so they repeat the
            // rim's normals. Texel (0, 0) starts as (-1, -1, 0) and becomes (-0.707, -0.707, 0),
            // stored as 37, 128, 37, 37.
            float nz = r2 < 1.0f ? std::sqrt(1.0f - r2) : 0.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (len > 0.0f)
            {
                nx /= len;
                ny /= len;
                nz /= len;
            }
            std::uint8_t* t = &linear[(static_cast<std::size_t>(y) * width + x) * 4];
            t[0] = NormalByte(nx);
            t[1] = NormalByte(nz);
            t[2] = NormalByte(ny);
            t[3] = NormalByte(nx);
        }
    GXTexture::Tile(GX_TF_RGBA8, linear.data(), width, height, image);
    // The graphics processor reads main memory, not the CPU's cache, so the tiled bytes must be
    // written back before the map is sampled.
    DCFlushRange(image, GXTexture::LevelSize(GX_TF_RGBA8, width, height));
}

int LightmapScaleExp(unsigned long size)
{
    // This is log2 of the size, rounded down, minus 6: 64 gives 0, 128 gives 1, 32 gives -1 and
    // 100 gives 0.
    return 25 - std::countl_zero(static_cast<std::uint32_t>(size));
}

void InitIndirectLight(Vec* direction, unsigned long size, GXColor colour)
{
    Vec d = *direction;
    // The light's vector points away from the light and (0, 0, -1) away from the viewer, so the
    // sum is the reversed half vector. Light travelling along +z cancels it to zero, which the
    // length test keeps from being divided.
    Vec h{d.x, d.y, d.z - 1.0f};
    float len = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    if (len > 0.0f)
        h = Vec{h.x / len, h.y / len, h.z / len};
    // The minus sign turns both vectors back towards their sources, and the half keeps the
    // coefficients within the indirect matrix's range. With light travelling along -z and a normal
    // of z = 1, byte 255 counts as 127, and 127 x 0.5 = 63.5 falls in the last texel of a 64-texel
    // ramp.
    d = Vec{d.x * -0.5f, d.y * -0.5f, d.z * -0.5f};
    h = Vec{h.x * -0.5f, h.y * -0.5f, h.z * -0.5f};
    // Row 0 gives the ramp's s and row 1 its t. The y coefficients are negated because y in the
    // normal map grows down its rows.
    const float m[2][3] = {{d.x, -d.y, d.z}, {h.x, -h.y, h.z}};
    GXSetIndTexMtx(GX_ITM_0, m, static_cast<std::int8_t>(LightmapScaleExp(size)));
    GXSetTevKColor(GX_KCOLOR0, colour);
}

void InitLight(LightmapLight* light, unsigned long size, float (*)[4], bool)
{
    InitIndirectLight(&light->direction, size, light->colour);
}

void SetOrthoProjection(float top, float bottom, float left, float right, float nearZ, float farZ)
{
    Mtx44 m;
    C_MTXOrtho(m, top, bottom, left, right, nearZ, farZ);
    GXSetProjection(m, GX_ORTHOGRAPHIC);
}

void TexCopySetup(int width, int height)
{
    auto w = static_cast<std::uint16_t>(width);
    auto h = static_cast<std::uint16_t>(height);
    GXSetViewport(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    GXSetScissor(0, 0, w, h);
    GXSetTexCopySrc(0, 0, w, h);
    GXSetTexCopyDst(w, h, GX_TF_RGBA8, false);
    // The vertical filter would mix neighbouring rows of the light map; TexCopyResetEFB takes it
    // back from the render mode.
    GXSetCopyFilter(false, nullptr, false, nullptr);
}

void TexCopyResetEFB()
{
    const GXRenderModeObj& mode = _ngcRenderer.GetCurrentRenderMode();
    GXSetViewport(0.0f, 0.0f, static_cast<float>(mode.fbWidth), static_cast<float>(mode.efbHeight), 0.0f, 1.0f);
    GXSetScissor(0, 0, mode.fbWidth, mode.efbHeight);
    GXSetCopyFilter(mode.aa != 0, mode.samplePattern, true, mode.vfilter);
}

void RenderLightMap_BumpMap(unsigned char* target, int width, int height, GXTexObj* normalMap)
{
    const float hw = static_cast<float>(width / 2);
    const float hh = static_cast<float>(height / 2);
    TexCopySetup(width, height);
    SetOrthoProjection(hw, -hw, -hh, hh, -1.0f, 1.0f);
    GXSetCurrentMtx(GX_IDENTITY);
    Mtx scale;
    MTXIdentity(scale);
    scale[0][0] = scale[1][1] = 0.5f;
    scale[0][3] = scale[1][3] = 0.5f;
    GXLoadTexMtxImm(scale, GX_TEXMTX0, GX_MTX2x4);

    for (const BumpVtxAttrFmt& f : kBumpGenLightMapVtxAttrFmtList)
        GXSetVtxAttrFmt(GX_VTXFMT0, f.attr, f.count, f.type, f.frac);
    GXClearVtxDesc();
    for (GXAttr attr : kBumpGenLightMapVtxDescList)
        GXSetVtxDesc(attr, GX_DIRECT);

    GXSetNumTexGens(2);
    // Both coordinates come from the same vertex data, but the hardware scales a coordinate by the
    // size of its map, so the normal map and the ramp each need their own.
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, false, GX_PTIDENTITY);
    GXSetTexCoordGen2(static_cast<GXTexCoordID>(1), GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, false, GX_PTIDENTITY);
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD0, static_cast<GXTexMapID>(1));
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    // Signed offsets make byte 128 count as zero, and replace mode drops the regular coordinate,
    // so the ramp texel depends on the normal and the matrix alone.
    GXSetTevIndWarp(GX_TEVSTAGE0, GX_INDTEXSTAGE0, true, true, GX_ITM_0);

    // Stage 0: the ramp at the warped coordinate times the light's colour.
    GXSetTevOrder(GX_TEVSTAGE0, static_cast<GXTexCoordID>(1), GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_KONST, GX_CC_TEXC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_KONST, GX_CA_TEXA, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    // Stage 1: times the diffuse and specular material colour.
    const auto stage1 = static_cast<GXTevStageID>(1);
    GXSetTevDirect(stage1);
    GXSetTevOrder(stage1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColorIn(stage1, GX_CC_ZERO, GX_CC_KONST, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevAlphaIn(stage1, GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO);
    GXSetTevColorOp(stage1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevAlphaOp(stage1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    GXSetTevKColorSel(stage1, static_cast<GXTevKColorSel>(GX_TEV_KCSEL_K0 + 1));
    GXSetTevKAlphaSel(stage1, static_cast<GXTevKAlphaSel>(GX_TEV_KASEL_K0_A + 1));
    GXSetTevKColor(static_cast<GXTevKColorID>(1), s_diffSpecMatColor);
    GXSetNumTevStages(2);
    GXSetNumChans(0);
    GXSetChanCtrl(GX_COLOR0A0, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetChanCtrl(GX_COLOR1A1, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);

    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXSetZMode(false, GX_ALWAYS, false);
    GXSetAlphaUpdate(true);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    GXSetCullMode(GX_CULL_NONE);
    if (normalMap)
        GXLoadTexObj(normalMap, static_cast<GXTexMapID>(1));

    const auto sx = static_cast<std::int16_t>(hw);
    const auto sy = static_cast<std::int16_t>(hh);
    int drawn = 0;
    for (LightmapLight& light : s_lights)
    {
        if (!(light.flags & LightmapLight::kEnabled))
            continue;
        // The first quad overwrites whatever the corner held; from the second on, quads add to it.
        // Skipped lights do not count, so the first enabled one replaces even if its index is not
        // 0.
        if (drawn++ == 1)
            GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_CLEAR);
        InitLight(&light, 64, nullptr, false);
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
        const std::int16_t pos[4][2] = {{static_cast<std::int16_t>(-sx), sy},
                                        {sx, sy},
                                        {static_cast<std::int16_t>(-sx), static_cast<std::int16_t>(-sy)},
                                        {sx, static_cast<std::int16_t>(-sy)}};
        const std::int16_t uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int v = 0; v < 4; ++v)
        {
            GXWritePosition3s16(pos[v][0], pos[v][1], 0);
            GXWriteNormal3s8(0, 0, 64);
            GXWriteTexCoord2s8(static_cast<std::int8_t>(uv[v][0]), static_cast<std::int8_t>(uv[v][1]));
        }
        GXEnd();
    }

    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    GXSetZMode(true, GX_LEQUAL, true);
    // Stage 0 would otherwise keep warping its texture lookups in whatever is drawn next.
    GXSetTevDirect(GX_TEVSTAGE0);
    GXCopyTex(target, true);
    // Holds later drawing back until the copy has finished reading the corner, which the copy also
    // clears.
    GXPixModeSync();
    TexCopyResetEFB();
    GXSetNumIndStages(0);
    GXSetNumChans(1);
}
