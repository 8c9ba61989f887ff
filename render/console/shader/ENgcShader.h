// The console's shader: selection through the console context, skipping a
// shader that is already the one selected, and the shadow-mask selection.
#pragma once

#include "engine/formats/graphics/EShader.h"

class ENgcShader : public EShader
{
public:
    // Nothing when this shader was the last selected; otherwise the pass
    // textures go to their stages and the shader to the context.
    void Select(ERC* rc, unsigned int flags) override;
    // No texture and the shader, past the selection cache.
    void SelectForShadowMask(ERC* rc) override;
    // The base's, then the render flags the console sets itself (0x1E0) are
    // cleared.
    bool Create(EShaderDef& def) override;
    void ChangeMaterial(EMaterial& material);

    // The renderer's shadow alpha: a x 127, kept within 0..127.
    static void SetShadowAlpha(float alpha);
};
