/*
 * Turns up to two texture layers, a tint, an opacity and lighting into texture environment stages,
 * a frame-buffer blend and coordinate generators. UpdateTEVStages builds the layers for one draw,
 * UpdateTEVStagesSimple a single layer. Both begin with a rasterised-colour stage, let the
 * builders append stages by advancing shared stage and map counters, then choose the blend, which
 * may change the last stage or add one, and set the stage count at the end. Results travel between
 * stages in PREV, with REG0 to REG2 as side stores. Stage settings mostly go through the cache,
 * constant colours straight to GX.
 */
#include "render/console/exec/NGCRendererTevImpl.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/EShader.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/state/ENgcRenderStateCache.h"
#include "render/console/texture/ENgcTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void EMatToMtx34(const EMat4& m, Mtx out);

namespace
{

// The renderer keeps two layers of passes, textures and matrices.
constexpr int kMaxLayers = 2;

// How the constants are shared out: K0 holds the fixed alphas of the passes (blue for pass 1,
// alpha for pass 0), K1 and K2 the channel masks of a two-map texture, K3 the tint and opacity. A
// new use must not overlap these within one draw.
constexpr auto kSelK1 = static_cast<GXTevKColorSel>(13);
constexpr auto kSelK2 = static_cast<GXTevKColorSel>(14);
constexpr GXTevKColorSel kSelK3 = GX_TEV_KCSEL_K3;
constexpr GXTevKColorSel kSelK0Blue = GX_TEV_KCSEL_K0_B;
constexpr GXTevKAlphaSel kSelK0Alpha = GX_TEV_KASEL_K0_A;
constexpr auto kSelK1Alpha = static_cast<GXTevKAlphaSel>(29);
constexpr auto kSelK2Alpha = static_cast<GXTevKAlphaSel>(30);
constexpr auto kSelK3Alpha = static_cast<GXTevKAlphaSel>(31);
constexpr auto kK1 = static_cast<GXTevKColorID>(1);
constexpr auto kK2 = static_cast<GXTevKColorID>(2);
constexpr auto kSwap1 = static_cast<GXTevSwapSel>(1);
constexpr auto kSwap2 = static_cast<GXTevSwapSel>(2);

constexpr GXTexCoordID kNoCoord = GX_TEXCOORD_NULL;
constexpr GXTexMapID kNoMap = GX_TEXMAP_NULL;
constexpr GXChannelID kNoChannel = GX_COLOR_NULL;

GXTexCoordID Coord(int coord)
{
    return static_cast<GXTexCoordID>(coord);
}

GXTexMapID Map(int map)
{
    return static_cast<GXTexMapID>(map);
}

// SetupFinalBlendMode gives these four equations the factors one and zero, so opacity would have
// no effect on them; callers switch them to kEqAlpha when alpha is below 1.
bool IsOpaque(int equation)
{
    return equation == 0x00 || equation == 0x0A || equation == 0x1A || equation == 0x2A;
}

// Opacity as a konstant alpha: truncated, kept inside a byte.
std::uint8_t AlphaByte(float alpha)
{
    // 0.5 gives 127.5 and so 127; 1.7 is clamped and gives 255. Without the clamp, converting an
    // out-of-range float to a byte would be undefined.
    float a = std::clamp(alpha, 0.0f, 1.0f) * 255.0f;
    return static_cast<std::uint8_t>(a);
}

// The normal matrix of a 3 x 4 matrix: the inverse of its 3 x 3 part,
// transposed, without translation. A singular matrix gives zeros.
void PSMTXInvXpose(const Mtx m, Mtx out)
{
    // The inputs are read into locals before out is cleared, so m and out may be the same matrix.
    // A scale of 2 along x has determinant 2 and gives 0.5 in out[0][0], with 1 in the other two
    // diagonal places.
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    std::memset(out, 0, sizeof(Mtx));
    if (det == 0.0f)
        return;
    const float k = 1.0f / det;
    // The inverse's transpose is the cofactor matrix over the determinant.
    out[0][0] = (e * i - f * h) * k;
    out[0][1] = -(d * i - f * g) * k;
    out[0][2] = (d * h - e * g) * k;
    out[1][0] = -(b * i - c * h) * k;
    out[1][1] = (a * i - c * g) * k;
    out[1][2] = -(a * h - b * g) * k;
    out[2][0] = (b * f - c * e) * k;
    out[2][1] = -(a * f - c * d) * k;
    out[2][2] = (a * e - b * d) * k;
}

void PSMTXScaleApply(const Mtx in, Mtx out, float x, float y, float z)
{
    const float s[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = in[r][c] * s[r];
}

void PSMTXTransApply(const Mtx in, Mtx out, float x, float y, float z)
{
    const float t[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            out[r][c] = in[r][c];
        out[r][3] = in[r][3] + t[r];
    }
}

GXTexObj* LightTexture()
{
    // Null when the device is not an ENgcGraphics; UpdateTEVStages then leaves its light stages
    // out.
    auto* device = dynamic_cast<ENgcGraphics*>(_pGfx);
    return device ? device->GetLightTexture() : nullptr;
}

} // namespace

// Keeps pointers and references, not copies: the arrays need two entries each and, like the cache
// and both flags, must stay alive while this object is used. The flags are results that the set-up
// methods write for the owner.
NGCRendererTevImpl::NGCRendererTevImpl(ENgcRenderStateCache& cache, EShaderRenderPassDef* passes, ETexture** textures,
                                       EMat4* textureMatrices, bool& firstTexCoord, bool& secondTexCoord)
    : mCache(cache), mPasses(passes), mTextures(textures), mTextureMatrices(textureMatrices),
      mFirstTexCoord(firstTexCoord), mSecondTexCoord(secondTexCoord)
{
}

int NGCRendererTevImpl::StageCount(const ETexture* texture)
{
    // In effect a count of texture maps: 2 selects the two-map builder, which spends three stages.
    // A texture that is not an ENgcTexture counts as one map, a null one as none.
    if (!texture)
        return 0;
    const auto* ngc = dynamic_cast<const ENgcTexture*>(texture);
    return ngc ? ngc->GetTEVStageCount() : 1;
}

// Stage builders -----------------------------------------------------------------

void NGCRendererTevImpl::SetupCommonTevStage(int stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel,
                                             GXTevColorArg ca, GXTevColorArg cb, GXTevColorArg cc, GXTevColorArg cd,
                                             GXTevAlphaArg aa, GXTevAlphaArg ab, GXTevAlphaArg ac, GXTevAlphaArg ad,
                                             GXTevRegID out, GXTevSwapSel swapRas, GXTevSwapSel swapTex)
{
    // A stage computes d + (1 - c) x a + c x b, here with no bias, scale 1 and clamping. Callers
    // that need another operation or scale must set it after this call, which would overwrite it
    // otherwise.
    mCache.SetTevOrder(stage, coord, map, channel);
    mCache.SetTevColorIn(stage, ca, cb, cc, cd);
    mCache.SetTevAlphaIn(stage, aa, ab, ac, ad);
    mCache.SetTevColorOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, out);
    mCache.SetTevAlphaOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, out);
    mCache.SetTevSwapMode(stage, swapRas, swapTex);
}

void NGCRendererTevImpl::SetupTEVStagePassColor(int stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel,
                                                GXTevColorArg colourArg, GXTevAlphaArg alphaArg, GXTevRegID out)
{
    SetupCommonTevStage(stage, coord, map, channel, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, colourArg, GX_CA_ZERO,
                        GX_CA_ZERO, GX_CA_ZERO, alphaArg, out, GX_TEV_SWAP0, GX_TEV_SWAP0);
}

void NGCRendererTevImpl::SetupTEVStageModulate(int stage, GXTexCoordID coord, GXTexMapID map, GXTevColorArg colourArg,
                                               GXTevAlphaArg alphaArg, GXTevRegID out)
{
    // b is PREV and c the argument, so the result is their product: 0.5 x 0.5 gives 0.25. The
    // factor is read from PREV whatever register out names.
    SetupCommonTevStage(stage, coord, map, kNoChannel, GX_CC_ZERO, GX_CC_CPREV, colourArg, GX_CC_ZERO, GX_CA_ZERO,
                        GX_CA_APREV, alphaArg, GX_CA_ZERO, out, GX_TEV_SWAP0, GX_TEV_SWAP0);
}

void NGCRendererTevImpl::SetupTEVStageRasterizedInputs(int& stage)
{
    // Texture-lit geometry starts from white instead of the vertex colour, because the light
    // stages of UpdateTEVStages multiply that colour in at the end.
    const std::uint32_t geometry = mCache.geometryModes;
    if (!_UseHardwareLight && (geometry & kGeomLighting) && !(geometry & (kGeomUntextured | kGeomHardwareLights)))
        SetupTEVStagePassColor(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_ONE, GX_CA_KONST, GX_TEVPREV);
    else
        SetupTEVStagePassColor(stage, kNoCoord, kNoMap, GX_COLOR0A0, GX_CC_RASC, GX_CA_RASA, GX_TEVPREV);
    ++stage;
}

void NGCRendererTevImpl::Setup1TEVStageTexture(int layer, int& stage, int coord, int& map, GXTevRegID out)
{
    // A byteA of 0 multiplies the texture into PREV; any other value lets the texture replace what
    // was there.
    if (mPasses[layer].byteA == 0)
        SetupTEVStageModulate(stage, Coord(coord), Map(map), GX_CC_TEXC, GX_CA_TEXA, out);
    else
        SetupTEVStagePassColor(stage, Coord(coord), Map(map), kNoChannel, GX_CC_TEXC, GX_CA_TEXA, out);
    ++stage;
    ++map;
}

void NGCRendererTevImpl::Setup2TEVStageTexture(int layer, int& stage, int coord, int& map, GXTevRegID out)
{
    // The first map gives red and green through swap table 1, the second
    // blue and alpha through table 2; K1 and K2 keep each map's share.
    GXSetTevKColor(kK1, GXColor{255, 255, 0, 0});
    GXSetTevKColorSel(static_cast<GXTevStageID>(stage), kSelK1);
    GXSetTevKAlphaSel(static_cast<GXTevStageID>(stage), kSelK1Alpha);
    SetupCommonTevStage(stage, Coord(coord), Map(map), kNoChannel, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO,
                        GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVREG2, GX_TEV_SWAP0, kSwap1);
    ++stage;
    ++map;
    GXSetTevKColor(kK2, GXColor{0, 0, 255, 255});
    GXSetTevKColorSel(static_cast<GXTevStageID>(stage), kSelK2);
    GXSetTevKAlphaSel(static_cast<GXTevStageID>(stage), kSelK2Alpha);
    // The colour adds blue to the red and green waiting in C2; alpha is (1 - 0) x TEXA, so it
    // comes from the second map.
    SetupCommonTevStage(stage, Coord(coord), Map(map), kNoChannel, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_C2,
                        GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVREG2, GX_TEV_SWAP0, kSwap2);
    ++stage;
    ++map;
    // REG2 now holds the full texel, and this third stage treats it as the one-map builder treats
    // TEXC. Three stages and two maps are used, but one coordinate, which the caller advances.
    if (mPasses[layer].byteA == 0)
        SetupTEVStageModulate(stage, kNoCoord, kNoMap, GX_CC_C2, GX_CA_A2, out);
    else
        SetupTEVStagePassColor(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_C2, GX_CA_A2, out);
    ++stage;
}

void NGCRendererTevImpl::SetupLayer(int layer, int& stage, int coord, int& map, GXTevRegID out, const ETexture* decider)
{
    if (StageCount(decider) == 2)
        Setup2TEVStageTexture(layer, stage, coord, map, out);
    else
        Setup1TEVStageTexture(layer, stage, coord, map, out);
}

int NGCRendererTevImpl::AdjustForSecondLayer(int e0, int e1, int layers, int lastStage)
{
    if (!(mCache.rasterModes & kRasterBlend))
        return 0;
    if (layers <= 1 || _UseNewShaderSystem)
        return e0;
    // lastStage must be the stage that ends the first layer. Example: e0 0x4A with e1 0x58 blacks
    // out that layer's colour but leaves its alpha; the combine stage then yields CPREV x A1 + 0,
    // and the returned kEqAdditive adds that to the frame buffer. For 0x46 and 0x29 the colour
    // goes too, but the equation stays.
    bool keep = false;
    if (e0 == 0x46 || e0 == 0x29)
        keep = false;
    else if (e0 == 0x4A || e0 == 0x5A || e0 == 0x6A)
        keep = true;
    else
        return e0;
    if (e1 == 0x58 || e1 == 0x68)
    {
        // The first layer only feeds the second's blend: it adds no colour.
        mCache.SetTevColorIn(lastStage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
        if (keep)
            e0 = kEqAdditive;
    }
    else if (e1 == 0x54)
    {
        mCache.SetTevColorIn(lastStage, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
        if (keep)
            e0 = kEqAlpha;
    }
    return e0;
}

// The full set-up ------------------------------------------------------------------

void NGCRendererTevImpl::UpdateTEVStages(int layers, float alpha, unsigned int colour, bool shadow, bool vertexBlend)
{
    if (!_EnableVertexBlend)
        vertexBlend = false;
    // The next free stage, map and coordinate. The builders advance stage and map but not coord,
    // which has to be kept in step here.
    int stage = 0;
    int map = 0;
    int coord = 0;
    ETexture* t0 = mTextures[0];
    ETexture* t1 = mTextures[1];
    SetupTEVStageRasterizedInputs(stage);
    const bool untextured = (mCache.geometryModes & kGeomUntextured) != 0;

    if (shadow)
    {
        // A shadow uses its texture alone: the stage passes TEXC and TEXA and drops the rasterised
        // colour.
        layers = 1;
        SetupCommonTevStage(stage, Coord(coord), Map(map), kNoChannel, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
                            GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV, GX_TEV_SWAP0, GX_TEV_SWAP0);
        ++stage;
        ++map;
        ++coord;
    }
    else if (t0 && !untextured)
    {
        SetupLayer(0, stage, 0, map, GX_TEVPREV, t0);
        coord = 1;
    }
    else
    {
        // Even without a texture the layer gets its own stage, so that stage - 1 is the first
        // layer's end and can be redirected or blacked out without touching the rasterised stage.
        SetupTEVStagePassColor(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_CPREV, GX_CA_APREV, GX_TEVPREV);
        ++stage;
    }
    layers = std::clamp(layers, 0, kMaxLayers);

    int e0 = mPasses[0].blendMode;
    int e1 = mPasses[1].blendMode;
    if (!untextured)
        e0 = AdjustForSecondLayer(e0, e1, layers, stage - 1);
    // Must follow the adjustment, which returns 0 when blending is off. With alpha 0.5 that 0
    // counts as opaque, so it becomes kEqAlpha and blending is switched on; otherwise the surface
    // would stay solid.
    if (!untextured && alpha < 1.0f && IsOpaque(e0))
    {
        e0 = kEqAlpha;
        mCache.rasterModes |= kRasterBlend;
        mCache.SetModified(ENgcRenderStateCache::kPixel);
    }

    if (layers > 1 && !untextured)
    {
        if (_UseNewShaderSystem)
        {
            for (int n = 1; n < layers; ++n)
            {
                mCache.SetTevOutReg(stage - 1, GX_TEVREG1);
                if (mTextures[n])
                {
                    SetupLayer(n, stage, coord, map, GX_TEVPREV, t1);
                    ++coord;
                }
                else
                {
                    SetupTEVStagePassColor(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_CPREV, GX_CA_APREV, GX_TEVPREV);
                    ++stage;
                }
            }
        }
        else
        {
            // Sending the first layer's end to REG1 does more than save it: PREV still holds the
            // rasterised colour of stage 0, so the second layer is multiplied by that and not by
            // the first layer.
            mCache.SetTevOutReg(stage - 1, GX_TEVREG1);
            if (t1)
            {
                SetupLayer(1, stage, coord, map, GX_TEVPREV, t1);
                ++coord;
            }
            else
            {
                SetupTEVStagePassColor(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_CPREV, GX_CA_APREV, GX_TEVPREV);
                ++stage;
            }
            // The combine stage: C1 is the first layer, CPREV the second.
            mCache.SetTevOrder(stage, kNoCoord, kNoMap, kNoChannel);
            mCache.SetTevSwapMode(stage, GX_TEV_SWAP0, GX_TEV_SWAP0);
            mCache.SetTevColorOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
            mCache.SetTevAlphaOp(stage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
            mCache.SetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
            // A second pass without the blend flag counts as opaque and covers the first.
            if (!(mPasses[1].passFlags & kRasterBlend))
                e1 = 0;
            // Pass 1's level sits in blue, and the blue selector spreads it over the three colour
            // channels as KONST.
            auto fixedAlphas = [&] {
                GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, mPasses[1].alphaLevel, mPasses[0].alphaLevel});
                GXSetTevKColorSel(static_cast<GXTevStageID>(stage), kSelK0Blue);
            };
            switch (e1)
            {
            case 0x00:
            case 0x0A:
            case 0x1A:
            case 0x2A:
                mCache.SetTevColorIn(stage, GX_CC_ZERO, GX_CC_ONE, GX_CC_CPREV, GX_CC_ZERO);
                break;
            case 0x44:
                // Second over first by the second's own alpha: C1 0.2, CPREV 0.8 and APREV 0.5
                // give 0.2 x 0.5 + 0.8 x 0.5 = 0.5. The 0x54 case weighs by the first layer's
                // alpha and 0x64 by the fixed level.
                mCache.SetTevColorIn(stage, GX_CC_C1, GX_CC_CPREV, GX_CC_APREV, GX_CC_ZERO);
                break;
            case 0x54:
                mCache.SetTevColorIn(stage, GX_CC_C1, GX_CC_CPREV, GX_CC_A1, GX_CC_ZERO);
                break;
            case 0x48:
                // Adds instead of mixing: the same values give 0.2 + 0.8 x 0.5 = 0.6.
                mCache.SetTevColorIn(stage, GX_CC_ZERO, GX_CC_CPREV, GX_CC_APREV, GX_CC_C1);
                break;
            case 0x58:
                mCache.SetTevColorIn(stage, GX_CC_ZERO, GX_CC_CPREV, GX_CC_A1, GX_CC_C1);
                break;
            case 0x64:
                fixedAlphas();
                mCache.SetTevColorIn(stage, GX_CC_C1, GX_CC_CPREV, GX_CC_KONST, GX_CC_ZERO);
                break;
            case 0x68:
                fixedAlphas();
                mCache.SetTevColorIn(stage, GX_CC_ZERO, GX_CC_CPREV, GX_CC_KONST, GX_CC_C1);
                break;
            case 0x62:
                fixedAlphas();
                mCache.SetTevColorIn(stage, GX_CC_ZERO, GX_CC_CPREV, GX_CC_KONST, GX_CC_C1);
                // Subtraction takes the weighted part from d, so this is C1 - CPREV x KONST. It
                // has to come after the additive operation set for this stage above.
                mCache.SetTevColorOp(stage, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
                break;
            case 0x21:
                fixedAlphas();
                // The roles are swapped: a level of 0.25 keeps three quarters of the second layer
                // and adds one quarter of the first.
                mCache.SetTevColorIn(stage, GX_CC_CPREV, GX_CC_C1, GX_CC_KONST, GX_CC_ZERO);
                break;
            default:
                break;
            }
            ++stage;
        }
    }

    // The constant takes red, green and blue from the low three bytes: 0xFFFF8040 with alpha 0.5
    // gives K3 = (255, 128, 64, 127). The stage multiplies PREV by it, colour and alpha alike.
    // White at full opacity needs no stage.
    if (alpha < 1.0f || colour != 0xFFFFFFFFu)
    {
        GXSetTevKColor(GX_KCOLOR3,
                       GXColor{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                               static_cast<std::uint8_t>(colour), AlphaByte(alpha)});
        GXSetTevKColorSel(static_cast<GXTevStageID>(stage), kSelK3);
        GXSetTevKAlphaSel(static_cast<GXTevStageID>(stage), kSelK3Alpha);
        SetupCommonTevStage(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_ZERO, GX_CC_KONST, GX_CC_CPREV, GX_CC_ZERO,
                            GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEVPREV, GX_TEV_SWAP0, GX_TEV_SWAP0);
        ++stage;
    }

    if (vertexBlend)
    {
        // The vertex alpha weighs the two layers: 4 x alpha in REG0, each
        // layer scaled by it, and the halves summed twice over.
        stage = 0;
        map = 0;
        SetupCommonTevStage(0, kNoCoord, kNoMap, GX_COLOR0A0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASA,
                            GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA, GX_TEVREG0, GX_TEV_SWAP0, GX_TEV_SWAP0);
        // Overrides the scale of 1 just set. Clamping makes a vertex alpha of 0.25 or more a full
        // weight for the first layer; 0.125 gives half of each layer, 0 the second alone.
        mCache.SetTevColorOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_4, true, GX_TEVREG0);
        mCache.SetTevAlphaOp(0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_4, true, GX_TEVREG0);
        SetupCommonTevStage(1, Coord(0), Map(0), kNoChannel, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO, GX_CA_ZERO,
                            GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO, GX_TEVREG1, GX_TEV_SWAP0, GX_TEV_SWAP0);
        // The texture is in a here, so its weight is 1 - C0, the rest of the first layer's share.
        SetupCommonTevStage(2, Coord(1), Map(1), kNoChannel, GX_CC_TEXC, GX_CC_ZERO, GX_CC_C0, GX_CC_ZERO, GX_CA_TEXA,
                            GX_CA_ZERO, GX_CA_A0, GX_CA_ZERO, GX_TEVREG2, GX_TEV_SWAP0, GX_TEV_SWAP0);
        SetupCommonTevStage(3, kNoCoord, kNoMap, kNoChannel, GX_CC_C1, GX_CC_C2, GX_CC_HALF, GX_CC_ZERO, GX_CA_A1,
                            GX_CA_ZERO, GX_CA_ZERO, GX_CA_A2, GX_TEVPREV, GX_TEV_SWAP0, GX_TEV_SWAP0);
        // The half blend gives (C1 + C2) / 2, and scale 2 restores the plain sum.
        mCache.SetTevColorOp(3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, true, GX_TEVPREV);
        mCache.SetTevAlphaOp(3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, true, GX_TEVPREV);
        // The numbering was restarted, so these four stages take the place of those built above.
        // Maps and coordinates 0 and 1 are in use, and the light texture takes the next of each.
        stage = 4;
        map = 2;
        coord = 2;
    }

    // Cleared before the generators are set up, since those raise mSecondTexCoord again for the
    // modes that need it.
    mFirstTexCoord = false;
    mSecondTexCoord = false;

    if (untextured)
    {
        SetupFinalBlendMode(0, stage, 0, 0.0f, 0);
    }
    else if (shadow)
    {
        // Subtract mode takes the source from the frame buffer and ignores the factors, so the
        // shadow texture darkens what is there.
        mCache.SetBlendMode(GX_BM_SUBTRACT, GX_BL_ZERO, GX_BL_ZERO, GX_LO_CLEAR);
        SetupTextureCoordinateGenerationForShadow();
    }
    else
    {
        const std::uint32_t geometry = mCache.geometryModes;
        GXTexObj* light = nullptr;
        if (colour == 0xFFFFFFFFu && !_UseHardwareLight && !(geometry & kGeomHardwareLights) &&
            ((geometry & kGeomLighting) || vertexBlend))
            light = LightTexture();
        if (light)
        {
            GXInitTexObjFilter(light, GX_LINEAR, GX_LINEAR);
            GXLoadTexObj(light, Map(map));
            if (mCache.lightTextureFlag)
            {
                // REG1 gets surface x light colour + light alpha, while PREV keeps the bare
                // surface for the next stage. Coord(coord) must match the light generator, which
                // comes after those of the layers: index 2 for two textured layers.
                SetupCommonTevStage(stage, Coord(coord), Map(map), kNoChannel, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC,
                                    GX_CC_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEVREG1,
                                    GX_TEV_SWAP0, GX_TEV_SWAP0);
                ++stage;
                ++map;
            }
            SetupCommonTevStage(stage, kNoCoord, kNoMap, GX_COLOR0A0, GX_CC_ZERO, GX_CC_RASC, GX_CC_CPREV, GX_CC_ZERO,
                                GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEVPREV, GX_TEV_SWAP0,
                                GX_TEV_SWAP0);
            ++stage;
            if (mCache.lightTextureFlag)
            {
                // Adds the two lit versions: C1 from the light texture and PREV from the vertex
                // colour.
                SetupCommonTevStage(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_C1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV,
                                    GX_CA_ZERO, GX_CA_A1, GX_CA_APREV, GX_CA_ZERO, GX_TEVPREV, GX_TEV_SWAP0,
                                    GX_TEV_SWAP0);
                ++stage;
            }
        }
        // Has to follow the light stages: it may rewrite the last stage's alpha or append a
        // premultiplying stage, and either must be the true end of the chain.
        SetupFinalBlendMode(e0, stage, layers, alpha, 0);
        SetupTextureCoordinateGeneration(layers);
    }

    mCache.SetNumTevStages(static_cast<unsigned char>(std::min(stage, ENgcRenderStateCache::kStages)));
    mCache.SetModified();
}

// One layer of a precompiled list ---------------------------------------------------

void NGCRendererTevImpl::UpdateTEVStagesSimple(int layers, int layer, float alpha, bool shadow)
{
    layer = std::clamp(layer, 0, kMaxLayers - 1);
    // Layer 1's maps follow those of layer 0: after a two-map texture it starts at map 2, after a
    // one-map texture at 1. The textures must be bound in that order.
    int map = layer > 0 ? StageCount(mTextures[layer - 1]) : 0;
    int stage = 0;
    int coord = 0;
    SetupTEVStageRasterizedInputs(stage);
    const bool untextured = (mCache.geometryModes & kGeomUntextured) != 0;

    if (shadow)
    {
        layers = 1;
        SetupCommonTevStage(stage, Coord(coord), Map(map), kNoChannel, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
                            GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV, GX_TEV_SWAP0, GX_TEV_SWAP0);
        ++stage;
        ++map;
        ++coord;
    }
    else if (mTextures[layer] && !untextured)
    {
        SetupLayer(layer, stage, layer, map, GX_TEVPREV, mTextures[layer]);
        coord = 1;
    }
    else
    {
        SetupTEVStagePassColor(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_CPREV, GX_CA_APREV, GX_TEVPREV);
        ++stage;
    }
    layers = std::clamp(layers, 0, kMaxLayers);

    int e = mPasses[layer].blendMode;
    if (!untextured)
    {
        // -1 means that no layer follows; the blend flag alone then decides between the pass's own
        // equation and 0. With a layer to follow, this one is adjusted as in the combined set-up.
        const int next = layer + 1 < layers ? mPasses[layer + 1].blendMode : -1;
        e = next >= 0 ? AdjustForSecondLayer(e, next, layers, stage - 1)
                      : ((mCache.rasterModes & kRasterBlend) ? e : 0);
    }
    if (alpha < 1.0f)
    {
        if (IsOpaque(e))
        {
            e = kEqAlpha;
            mCache.rasterModes |= kRasterBlend;
            mCache.SetModified(ENgcRenderStateCache::kPixel);
        }
        // White leaves the colour as it is: this path has no tint, and just the alpha is scaled.
        GXSetTevKColor(GX_KCOLOR3, GXColor{255, 255, 255, AlphaByte(alpha)});
        GXSetTevKColorSel(static_cast<GXTevStageID>(stage), kSelK3);
        GXSetTevKAlphaSel(static_cast<GXTevStageID>(stage), kSelK3Alpha);
        SetupCommonTevStage(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_ZERO, GX_CC_KONST, GX_CC_CPREV, GX_CC_ZERO,
                            GX_CA_ZERO, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEVPREV, GX_TEV_SWAP0, GX_TEV_SWAP0);
        ++stage;
    }

    if (untextured)
    {
        SetupFinalBlendMode(0, stage, 0, 0.0f, 0);
        mFirstTexCoord = false;
        mSecondTexCoord = false;
    }
    else if (shadow)
    {
        mCache.SetBlendMode(GX_BM_SUBTRACT, GX_BL_ZERO, GX_BL_ZERO, GX_LO_CLEAR);
        SetupTextureCoordinateGenerationForShadow();
    }
    else
    {
        // Sent straight to the processor, past the cache.
        const auto id = static_cast<GXTevStageID>(stage);
        GXSetTevOrder(id, Coord(coord), Map(map), kNoChannel);
        GXSetTevColorIn(id, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_TEXA);
        GXSetTevAlphaIn(id, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        GXSetTevColorOp(id, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        GXSetTevAlphaOp(id, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        ++map;
        ++stage;
        // Passing zero layers keeps the premultiplied variant off, whatever the real count.
        SetupFinalBlendMode(e, stage, 0, 0.0f, 0);
        // Layer 0 sets the generators for both layers and layer 1 relies on them, so layer 0 must
        // be prepared first.
        if (layer == 0)
        {
            mFirstTexCoord = false;
            mSecondTexCoord = false;
            SetupTextureCoordinateGeneration(layers);
        }
    }

    mCache.SetNumTevStages(static_cast<unsigned char>(std::min(stage, ENgcRenderStateCache::kStages)));
    mCache.SetModified();
}

// The final blend ---------------------------------------------------------------------

void NGCRendererTevImpl::SetupFinalBlendMode(int equation, int& stage, int layers, float alpha, int)
{
    // Maps an equation to a source and a destination factor. stage comes by reference because a
    // case may append a stage, which the caller must count.
    auto blendOn = [&] {
        mCache.rasterModes |= kRasterBlend;
        mCache.SetModified(ENgcRenderStateCache::kPixel);
    };
    auto premultiply = [&] {
        // Colour 0.8 with alpha 0.5 becomes 0.4; over a destination of 0.2 the factors one and 1 -
        // alpha give 0.4 + 0.1 = 0.5, the same as an ordinary source-alpha blend.
        SetupCommonTevStage(stage, kNoCoord, kNoMap, kNoChannel, GX_CC_ZERO, GX_CC_CPREV, GX_CC_APREV, GX_CC_ZERO,
                            GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_TEVPREV, GX_TEV_SWAP0, GX_TEV_SWAP0);
        ++stage;
    };
    // The fixed alphas of the two passes in K0; the last stage's alpha is
    // pass 0's.
    auto fixedAlpha = [&](GXTevOp op) {
        // max keeps the index valid when no stage exists yet. The level replaces whatever alpha
        // the last stage worked out; with a, b and c at zero, adding and subtracting both give it
        // unchanged.
        const int last = std::max(stage - 1, 0);
        GXSetTevKColor(GX_KCOLOR0, GXColor{0, 0, mPasses[1].alphaLevel, mPasses[0].alphaLevel});
        GXSetTevKAlphaSel(static_cast<GXTevStageID>(last), kSelK0Alpha);
        mCache.SetTevAlphaIn(last, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
        mCache.SetTevAlphaOp(last, op, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
    };
    const bool layeredOpaque = layers > 1 && alpha == 1.0f;
    switch (equation)
    {
    case 0x00:
    case 0x0A:
    case 0x1A:
    case 0x2A:
        mCache.SetBlendMode(GX_BL_ONE, GX_BL_ZERO);
        break;
    case 0x01:
        mCache.SetBlendMode(GX_BL_INVSRCALPHA, GX_BL_SRCALPHA);
        blendOn();
        break;
    case 0x44:
    case 0x48:
        if (layeredOpaque)
        {
            mCache.SetBlendMode(GX_BL_ONE, GX_BL_INVSRCALPHA);
            premultiply();
        }
        else
            mCache.SetBlendMode(GX_BL_SRCALPHA, equation == 0x44 ? GX_BL_INVSRCALPHA : GX_BL_ONE);
        blendOn();
        break;
    case 0x54:
        // Weighs by the alpha already in the frame buffer, so the pixel format must store one, as
        // GX_PF_RGBA6_Z24 does.
        mCache.SetBlendMode(GX_BL_DSTALPHA, GX_BL_INVDSTALPHA);
        blendOn();
        break;
    case 0x58:
        mCache.SetBlendMode(GX_BL_DSTALPHA, GX_BL_ONE);
        blendOn();
        break;
    case 0x64:
        mCache.SetBlendMode(GX_BL_SRCALPHA, GX_BL_INVSRCALPHA);
        fixedAlpha(GX_TEV_ADD);
        blendOn();
        break;
    case 0x68:
        mCache.SetBlendMode(GX_BL_SRCALPHA, GX_BL_ONE);
        fixedAlpha(GX_TEV_ADD);
        blendOn();
        break;
    case 0x62:
        mCache.SetBlendMode(GX_BL_SRCALPHA, GX_BL_ONE);
        fixedAlpha(GX_TEV_SUB);
        blendOn();
        break;
    case kEqAdditive:
        mCache.SetBlendMode(GX_BL_ONE, GX_BL_ONE);
        blendOn();
        break;
    case 0x29:
    case 0x46:
        // A source factor of zero makes this pure darkening: destination 0.8 with alpha 0.25
        // becomes 0.6. With two layers at full opacity the source is added as well, weighted by
        // its alpha.
        mCache.SetBlendMode(layeredOpaque ? GX_BL_SRCALPHA : GX_BL_ZERO, GX_BL_INVSRCALPHA);
        blendOn();
        break;
    default:
        // An equation not listed leaves the frame-buffer colour as it is.
        mCache.SetBlendMode(GX_BL_ZERO, GX_BL_ONE);
        break;
    }
}

// Coordinate generators ------------------------------------------------------------------

void NGCRendererTevImpl::SetupTextureCoordinateGeneration(int layers)
{
    layers = std::clamp(layers, 0, kMaxLayers);
    mCache.texGenCount = 0;
    for (int n = 0; n < layers; ++n)
    {
        const int g = mCache.texGenCount;
        ENgcRSTexCoordGen& gen = mCache.texGens[g];
        // Read before the entry is overwritten: mode 4 and the light generator keep the old value,
        // the other modes leave 0.
        const std::uint8_t spare = gen.spare;
        gen = ENgcRSTexCoordGen{Coord(g), GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, 0, GX_PTIDENTITY, 0};
        // A matrix takes three rows, so layer 1's slot starts at GX_PTTEXMTX0 + 3.
        const std::uint32_t post = GX_PTTEXMTX0 + 3u * static_cast<std::uint32_t>(n);
        auto postMatrix = [&] {
            gen.postMtx = post;
            EMatToMtx34(mTextureMatrices[n], mCache.postMtx[n]);
            mCache.SetModified(ENgcRenderStateCache::kPostMtx);
        };
        auto texMatrixMode = [&] {
            mCache.geometryModes |= kGeomTexMtx0 << n;
            mCache.SetModified();
        };
        // Modes 1, 6 and 8 read the second coordinate set, mode 4 the position. Modes 4 to 8 apply
        // the layer's matrix as a post matrix, and 4 to 6 also raise its geometry flag. A mode not
        // listed reads the set with the generator's own number, so set 1 for layer 1.
        switch (mPasses[n].texCoordMode)
        {
        case 0:
            break;
        case 1:
            gen.src = static_cast<GXTexGenSrc>(GX_TG_TEX0 + 1);
            mSecondTexCoord = true;
            break;
        case 3:
            mFirstTexCoord = false;
            break;
        case 4:
            gen.src = GX_TG_POS;
            gen.normalise = 1;
            gen.spare = spare;
            texMatrixMode();
            postMatrix();
            break;
        case 5:
            texMatrixMode();
            postMatrix();
            break;
        case 6:
            gen.src = static_cast<GXTexGenSrc>(GX_TG_TEX0 + 1);
            texMatrixMode();
            postMatrix();
            mSecondTexCoord = true;
            break;
        case 7:
            postMatrix();
            break;
        case 8:
            gen.src = static_cast<GXTexGenSrc>(GX_TG_TEX0 + 1);
            postMatrix();
            mSecondTexCoord = true;
            break;
        default:
            gen.src = static_cast<GXTexGenSrc>(GX_TG_TEX0 + g);
            break;
        }
        ++mCache.texGenCount;
    }
    if (!_UseHardwareLight && mCache.texGenCount < ENgcRenderStateCache::kGenerators)
    {
        // The light texture is looked up by the normal in view space.
        Mtx m;
        PSMTXInvXpose(mCache.modelMtx[0], m);
        for (int r = 0; r < 3; ++r)
        {
            // Rows are brought to length 1 so that a scaled model does not shrink or stretch the
            // lookup: at scale 2 a row is (0.5, 0, 0) and k is 2. The zero rows of a singular
            // matrix are skipped, which avoids a division by zero.
            const float length2 = m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2];
            if (length2 > 0.0f)
            {
                const float k = 1.0f / std::sqrt(length2);
                for (int c = 0; c < 3; ++c)
                    m[r][c] *= k;
            }
        }
        // Maps -1..1 to 0..1 with y turned over: x of -1 gives 0 and 1 gives 1, while y of 1 gives
        // 0. Scaling must come first, or the 0.5 offset would shrink to 0.25.
        PSMTXScaleApply(m, m, 0.5f, -0.5f, 0.5f);
        PSMTXTransApply(m, m, 0.5f, 0.5f, 0.0f);
        GXLoadTexMtxImm(m, GX_TEXMTX1, GX_MTX3x4);
        const int g = mCache.texGenCount;
        mCache.texGens[g] =
            ENgcRSTexCoordGen{Coord(g), GX_TG_MTX2x4, GX_TG_NRM, GX_TEXMTX1, 0, GX_PTIDENTITY, mCache.texGens[g].spare};
        ++mCache.texGenCount;
    }
    mCache.SetModified();
}

void NGCRendererTevImpl::SetupTextureCoordinateGenerationForShadow()
{
    // One generator projects the position: the 3 x 4 matrix yields a third coordinate that divides
    // the first two. GX_TEXMTX0 must hold the shadow projection by the time of the draw.
    mCache.texGenCount = 1;
    mCache.texGens[0] = ENgcRSTexCoordGen{GX_TEXCOORD0, GX_TG_MTX3x4, GX_TG_POS, GX_TEXMTX0, 1, GX_PTIDENTITY, 0};
    mFirstTexCoord = false;
    mCache.SetModified();
}
