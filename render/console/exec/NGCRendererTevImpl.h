// Turns the current shader's passes, their textures, a material colour and
// an opacity into a program for the processor's texture-environment stages:
// stage inputs and outputs, konstant colours, coordinate generators and the
// final frame-buffer blend. The passes' blend equations are (A - B) x C + D
// over source, destination, zero and three alphas; the stages and the blend
// factors emulate them, including two layers blended inside one pass.
#pragma once

#include "foundation/math/EMat4.h"
#include "platform/gx/GX.h"

#include <cstdint>

class ENgcRenderStateCache;
struct EShaderRenderPassDef;
class ETexture;

class NGCRendererTevImpl
{
public:
    // Blend equations the stages tell apart (the passes' blend-mode byte).
    static constexpr int kEqOpaque = 0x00;
    static constexpr int kEqInverseAlpha = 0x01;
    static constexpr int kEqFixedLerpToDest = 0x21;
    static constexpr int kEqDestFixedPlusSource = 0x29;
    static constexpr int kEqAlpha = 0x44;
    static constexpr int kEqDarkenByAlpha = 0x46;
    static constexpr int kEqAddByAlpha = 0x48;
    static constexpr int kEqKeepDest = 0x4A;
    static constexpr int kEqDestAlpha = 0x54;
    static constexpr int kEqAddByDestAlpha = 0x58;
    static constexpr int kEqSubtractFixed = 0x62;
    static constexpr int kEqFixedLerp = 0x64;
    static constexpr int kEqAddFixed = 0x68;
    // Not stored in passes: (one, one).
    static constexpr int kEqAdditive = 0x100;

    static constexpr std::uint32_t kRasterBlend = 0x40;
    static constexpr std::uint32_t kGeomLighting = 0x8;
    static constexpr std::uint32_t kGeomUntextured = 0x4000;
    static constexpr std::uint32_t kGeomHardwareLights = 0x20000;
    static constexpr std::uint32_t kGeomTexMtx0 = 0x80;

    // The layer textures are the renderer's two stages; a texture that is
    // not the console's counts as one map.
    NGCRendererTevImpl(ENgcRenderStateCache& cache, EShaderRenderPassDef* passes, ETexture** textures,
                       EMat4* textureMatrices, bool& firstTexCoord, bool& secondTexCoord);

    // colour is 0x00RRGGBB, 0xFFFFFFFF for no material colour; alpha 1.0 is
    // opaque.
    void UpdateTEVStages(int layers, float alpha, unsigned int colour, bool shadow, bool vertexBlend);
    // One layer of a precompiled display list.
    void UpdateTEVStagesSimple(int layers, int layer, float alpha, bool shadow);

    void SetupTextureCoordinateGeneration(int layers);
    void SetupTextureCoordinateGenerationForShadow();

    void SetupCommonTevStage(int stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel, GXTevColorArg ca,
                             GXTevColorArg cb, GXTevColorArg cc, GXTevColorArg cd, GXTevAlphaArg aa, GXTevAlphaArg ab,
                             GXTevAlphaArg ac, GXTevAlphaArg ad, GXTevRegID out, GXTevSwapSel swapRas,
                             GXTevSwapSel swapTex);
    void SetupTEVStagePassColor(int stage, GXTexCoordID coord, GXTexMapID map, GXChannelID channel,
                                GXTevColorArg colourArg, GXTevAlphaArg alphaArg, GXTevRegID out);
    void SetupTEVStageModulate(int stage, GXTexCoordID coord, GXTexMapID map, GXTevColorArg colourArg,
                               GXTevAlphaArg alphaArg, GXTevRegID out);
    void SetupTEVStageRasterizedInputs(int& stage);
    void Setup1TEVStageTexture(int layer, int& stage, int coord, int& map, GXTevRegID out);
    void Setup2TEVStageTexture(int layer, int& stage, int coord, int& map, GXTevRegID out);
    void SetupFinalBlendMode(int equation, int& stage, int layers, float alpha, int unused);

    // The TEV-stage count of a layer texture (1 for a texture that is not
    // the console's); 0 when there is none.
    static int StageCount(const ETexture* texture);

private:
    // The one-map or two-map layer by the texture's stage count.
    void SetupLayer(int layer, int& stage, int coord, int& map, GXTevRegID out, const ETexture* decider);
    // Step 3's pairing of the first layer's equation with the second's.
    int AdjustForSecondLayer(int e0, int e1, int layers, int lastStage);

    ENgcRenderStateCache& mCache;
    EShaderRenderPassDef* mPasses;
    ETexture** mTextures;
    EMat4* mTextureMatrices;
    bool& mFirstTexCoord;
    bool& mSecondTexCoord;
};
