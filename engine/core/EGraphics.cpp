#include "engine/core/EGraphics.h"

#include "engine/core/ERenderServices.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/math/EMat4.h"

#include <new>

namespace
{
EGraphics gBaseGraphics;
} // namespace

EGraphics* _pGfx = &gBaseGraphics;
ERenderer* _pRend = nullptr;

ERenderer* GetCurrentRenderer()
{
    return _pRend;
}

ETexture* EGraphics::AllocTexture()
{
    return new (std::nothrow) ETexture;
}

ETexture* EGraphics::CreateTexture(const ETextureDef& def, bool renderTarget)
{
    ETexture* texture = AllocTexture();
    if (!texture)
        return nullptr;
    ++mTextureCount;
    if (!texture->Create(def, renderTarget))
    {
        Destroy(texture);
        return nullptr;
    }
    return texture;
}

void EGraphics::Destroy(ETexture* texture)
{
    if (!texture)
        return;
    // Without a renderer nothing can have the texture selected, and the
    // object must still go: keeping it would leak every texture unloaded
    // before the renderer starts.
    if (ERenderer* renderer = GetCurrentRenderer())
    {
        if (renderer->GetCurrentTexture(0) == texture || renderer->GetCurrentTexture(1) == texture)
            renderer->DeselectTextures(texture);
    }
    delete texture;
    --mTextureCount;
}

EShader* EGraphics::CreateShader(EShaderDef& def)
{
    return new (std::nothrow) EShader(def);
}

void EGraphics::Destroy(EShader* shader)
{
    delete shader;
}

void EGraphics::Flush()
{
    if (_pRenderServices)
        _pRenderServices->Flush();
}

ERC* EGraphics::Open(RCMode)
{
    return nullptr;
}

EDL* EGraphics::Close(ERC*)
{
    return nullptr;
}

EDL* EGraphics::AllocDisplayList(RCMode)
{
    return nullptr;
}

void EGraphics::Execute(EDL*, bool) {}

void EGraphics::Destroy(EDL*) {}

const EMat4& EGraphics::GetNormalMapMatrix() const
{
    // Scale (0.5, 0.5, 0), then translate by (0.5, 0.5, 1).
    static const EMat4 kNormalMap = [] {
        EMat4 m;
        m.Scale(EVec3(0.5f, 0.5f, 0.0f));
        m.PostTranslate(EVec3(0.5f, 0.5f, 1.0f));
        return m;
    }();
    return kNormalMap;
}

void EGraphics::MovieFrame(ERC*, EMovie*) {}
