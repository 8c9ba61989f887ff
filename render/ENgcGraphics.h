// The console's graphics device: contexts and lists from the console's
// pools, frames bracketed through the scheduler, the renderer's video
// set-up, and the censor rectangles drawn as scrambles.
#pragma once

#include "engine/core/EGraphics.h"
#include "platform/gx/GX.h"

class ENgcRC;
class ENgcRenderer;

class ENgcGraphics : public EGraphics
{
public:
    // Sets _pGfx. Works on the given renderer, or the program's when null.
    explicit ENgcGraphics(ENgcRenderer* renderer = nullptr);
    ~ENgcGraphics() override;

    // The base's start-up, then the renderer's video set-up, which reports
    // the screen size; false when either fails.
    // The base's start-up, then the renderer's video set-up, which reports
    // the screen size, then the default shader, the shadow map and the
    // light map's textures; false when either start-up fails.
    bool Init() override;
    ETexture* GetShadowMapTexture() override { return mpShadowMap; }
    // Keeps the frame buffer's colour and writes depth without testing it.
    EShader* GetDefaultShader() const { return mpDefaultShader; }
    static constexpr int kShadowMapWidth = 639;
    static constexpr int kShadowMapHeight = 448;
    void InitShadowSurface();
    // The shadow pass draws into the frame buffer's corner the shadow map
    // covers, cleared to white (no shadow), and copies it into the map.
    void PrepareFrameBufferToRenderShadow(ERC* rc);
    void CopyFrameBufferToShadowTexture(ERC* rc);
    void SetBackgroundColor(const EVec3& colour, int alpha, bool clear) override;
    void DrawCensorRects(ERC* rc) override;
    void Flush() override;
    void DeselectTextures() override;

    ERC* Open(RCMode mode) override;
    EDL* Close(ERC* rc) override;
    EDL* AllocDisplayList(RCMode mode) override;
    void Execute(EDL* list, bool deleteAfter) override;
    using EGraphics::Destroy;
    void Destroy(EDL* list) override;
    // The surface's texture goes first.
    void Destroy(ERenderSurface* surface) override;
    void MovieFrame(ERC* rc, EMovie* movie) override;
    // The console shader for the definition, or null.
    EShader* CreateShader(EShaderDef& def) override;
    // The frames a second and the processor time over a retrace, in the
    // system font, when the overlay is on and the font is held.
    void DrawTiming() override;

    // The one immediate context lives for the whole run.
    virtual EDL* AllocDL(RCMode mode);
    virtual void FreeDL(EDL* list, int mode);
    virtual ERC* AllocRC(RCMode mode);
    virtual void FreeRC(ERC* rc, RCMode mode);

    ENgcRenderer& Renderer() const;
    // The 32 x 32 light texture the stages read when the hardware lights
    // are off; null while the device has none.
    GXTexObj* GetLightTexture() { return mpLightTexture; }
    // The light texture's image (RGBA8 tiles) the light map renders into,
    // and the sphere normal map that drives it; null before Init.
    static constexpr int kLightTextureSize = 32;
    // Makes both and the software lights' defaults; part of Init.
    void InitLightTextures();
    unsigned char* GetLightTextureData() { return mpLightTexture ? mLightImage : nullptr; }
    GXTexObj* GetSphereMapTexture() { return mpLightTexture ? &mSphereMapTexObj : nullptr; }

protected:
    // The console texture; its format picks the implementation at Create.
    ETexture* AllocTexture() override;
    // The console surface, which makes its texture at Create.
    ERenderSurface* AllocRenderSurface() override;

private:
    ENgcRenderer* mpRenderer;
    ENgcRC* mpImmediate = nullptr;
    EGraphics* mpPrevious;
    GXTexObj* mpLightTexture = nullptr;
    EShader* mpDefaultShader = nullptr;
    ETexture* mpShadowMap = nullptr;
    GXTexObj mLightTexObj;
    GXTexObj mSphereMapTexObj;
    alignas(32) unsigned char mLightImage[kLightTextureSize * kLightTextureSize * 4] = {};
    alignas(32) unsigned char mSphereMapImage[kLightTextureSize * kLightTextureSize * 4] = {};
};
