/*
 * Turns selection of a shader into pass textures on their stages plus one call on the console
 * context, and passes shadow alpha to the renderer as a byte.
 */
#include "render/console/shader/ENgcShader.h"

#include "render/console/context/ENgcRC.h"
#include "render/console/exec/ENgcRenderer.h"

#include <algorithm>

void ENgcShader::Select(ERC* rc, unsigned int flags)
{
    if (m_gLastShaderSet == this)
        return;
    m_gLastShaderSet = this;
    if (!rc)
        return;
    for (int pass = 0; pass < mDef.passCount; ++pass)
        rc->Texture(GetTexture(pass), pass);
    if (auto* console = dynamic_cast<ENgcRC*>(rc))
        console->Shader(this, flags);
}

void ENgcShader::SelectForShadowMask(ERC* rc)
{
    if (!rc)
        return;
    rc->Texture(nullptr, 0);
    if (auto* console = dynamic_cast<ENgcRC*>(rc))
        console->Shader(this, 0);
}

bool ENgcShader::Create(EShaderDef& def)
{
    // The base runs first, so bits 5 to 8 end up clear whatever it leaves there.
    EShader::Create(def);
    constexpr std::uint32_t kConsoleRenderFlags = 0x1E0;
    mDef.word2 &= ~kConsoleRenderFlags;
    return true;
}

void ENgcShader::ChangeMaterial(EMaterial& material)
{
    SetMaterial(material);
}

void ENgcShader::SetShadowAlpha(float alpha)
{
    // The cast below drops the fraction: 0.5 becomes 63.5 and is sent as 63.
    const float scaled = std::clamp(alpha * 127.0f, 0.0f, 127.0f);
    _ngcRenderer.SetShadowAlpha(static_cast<unsigned char>(scaled));
}
