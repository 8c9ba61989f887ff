/*
 * Provides the default graphics device and the globals that name the device, scheduler and
 * renderer in use. Textures and surfaces are made through virtual Alloc hooks, so a derived device
 * can supply its own types, and the matching Destroy removes both the object and its count.
 * BeginFrame and EndFrame pass frame work to the scheduler. The scheduler, renderer and engine may
 * each be null; their part is then skipped.
 */
#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERenderSurface.h"

#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/core/ERenderServices.h"
#include "engine/core/EScheduler.h"
#include "engine/core/EViewport.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/TRect.h"

#include <new>

namespace
{
EGraphics gBaseGraphics;
} // namespace

// The address is a constant, so the pointer is set before static constructors run, although
// gBaseGraphics itself is built among them.
EGraphics* _pGfx = &gBaseGraphics;
EScheduler* _pSched = nullptr;
ERenderer* _pRend = nullptr;

ERenderer* GetCurrentRenderer()
{
    return _pRend;
}

EGraphics::EGraphics()
{
    // A virtual call in a constructor stays in this class, so a derived device's own matrix is
    // only set when Init calls this again.
    SetUpNormalMapMatrix();
    SetWiiWideScreen(false);
}

bool EGraphics::Init()
{
    mInitialised = true;
    SetBackgroundColor(EVec3(0.0f, 0.0f, 0.0f), 255, true);
    SetUpNormalMapMatrix();
    return _pSched == nullptr || _pSched->Init();
}

void EGraphics::BeginFrame()
{
    if (_pSched)
        _pSched->QueueSetupFrameBuffer(_evenodd);
    mInFrame = true;
}

void EGraphics::EndFrame()
{
    DeselectTextures();
    mInFrame = false;
    if (_pEngine)
        _pEngine->FrameComplete();
    // The renderer does not use the retrace count: its retrace callback
    // shows the frame, and the engine's wait on the frame event paces it.
    if (_pSched)
        _pSched->QueueSwapBuffer(_evenodd, _pEngine ? _pEngine->GetMinRetraces() : 1);
}

void EGraphics::SetBackgroundColor(const EVec3& colour, int alpha, bool clear)
{
    mBackgroundColour = colour;
    mBackgroundAlpha = alpha;
    mFrameBufferClearRequest = clear;
}

void EGraphics::GetBackgroundColor(EVec3& colour, int& alpha) const
{
    colour = mBackgroundColour;
    alpha = mBackgroundAlpha;
}

void EGraphics::GetOutputRect(TRect<float>& out, int) const
{
    out = TRect<float>{0.0f, 0.0f, static_cast<float>(mScreenWidth), static_cast<float>(mScreenHeight)};
}

void EGraphics::GetScissorRect(TRect<float>* out, const TRect<float>& in, const TRect<float>&) const
{
    if (out)
        *out = in;
}

void EGraphics::DeselectTextures()
{
    // The base device records nothing; the current renderer still lets go.
    if (ERenderer* renderer = GetCurrentRenderer())
    {
        for (int stage = 0; stage < 2; ++stage)
        {
            // A texture selected in both stages leaves both on the first call, so each stage is
            // read afresh instead of in advance.
            if (ETexture* texture = renderer->GetCurrentTexture(stage))
                renderer->DeselectTextures(texture);
        }
    }
}

float EGraphics::SetScreenAspect(float aspect)
{
    float previous = mScreenAspect;
    mScreenAspect = aspect;
    return previous;
}

void EGraphics::SetWiiWideScreen(bool on)
{
    mWideScreen = on;
    if (on)
    {
        mWideScreenXScale = kWideScreenXScale;
        mWideScreenXOffset = kWideScreenXOffset;
        // Worked out from the width at this moment, so SetScreenSize must come first and a later
        // size needs another call: a width of 640 gives 0.15625.
        mWideScreenXOffsetScaled = kWideScreenXOffset / static_cast<float>(mScreenWidth);
        SetScreenAspect(16.0f / 9.0f);
    }
    else
    {
        SetScreenAspect(4.0f / 3.0f);
        mWideScreenXScale = 1.0f;
        mWideScreenXOffset = 0.0f;
        mWideScreenXOffsetScaled = 0.0f;
    }
}

void EGraphics::ComputeViewport(EViewport& viewport, const TRect<float>& r) const
{
    // Scale and offset map -1..1 on each axis to the rectangle and depth range; y is negated
    // because screen y grows downwards. For 0, 0, 640, 480 and the base depths (near 1, far 0),
    // scale is (320, -240, -0.5) and offset (320, 240, 0.5), so y = 1 lands on 0 and z = 1 on the
    // far value 0.
    float farZ = GetFarZVal();
    float nearZ = GetNearZVal();
    float hx = 0.5f * (r.x1 - r.x0);
    float hy = 0.5f * (r.y1 - r.y0);
    float hz = 0.5f * (farZ - nearZ);
    viewport.scale = EVec4(hx, -hy, hz, 1.0f);
    viewport.offset = EVec4(hx + r.x0, hy + r.y0, nearZ + hz, 0.0f);
}

void EGraphics::SetCensorRect(const EVec3& min, const EVec3& max, bool flag)
{
    if (mCensorRectCount >= kMaxCensorRects)
        return;
    CensorRect& rect = mCensorRects[mCensorRectCount++];
    rect.used = true;
    rect.min = min;
    rect.max = max;
    rect.flag = flag;
}

void EGraphics::ClearCensorRects()
{
    // Only the count is reset; old entries keep used = true until overwritten, so the count alone
    // tells which are current.
    mCensorRectCount = 0;
}

void EGraphics::LoadSystemFont()
{
    if (mpSystemFont)
        return;
    unsigned int id = EResourceManager::CalcId("systemfont", true);
    // A font of size 0 counts as absent: the pointer stays null and a later call tries again. The
    // one reference taken here is given back by DeleteSystemFont.
    if (_fontman.GetSize(id) == 0)
        return;
    mpSystemFont = static_cast<ERFont*>(_fontman.AddRef(id));
}

void EGraphics::DeleteSystemFont()
{
    if (!mpSystemFont)
        return;
    _fontman.DelRef(mpSystemFont, kDelRefDefault);
    mpSystemFont = nullptr;
}

void EGraphics::DisplayTiming(bool on, const EVec2& pos)
{
    mTimingPosition = pos;
    // Turning the overlay off keeps the font loaded until DeleteSystemFont.
    if (on)
        LoadSystemFont();
    mShowTiming = on;
}

int GetWidescreenOffset()
{
    return static_cast<int>(_pGfx->GetWiiWideScreenXOffset());
}

ETexture* EGraphics::AllocTexture()
{
    // A failed allocation gives null instead of throwing, which CreateTexture tests for.
    return new (std::nothrow) ETexture;
}

ERenderSurface* EGraphics::AllocRenderSurface()
{
    return new (std::nothrow) ERenderSurface;
}

ERenderSurface* EGraphics::CreateRenderSurface(const ERenderSurfaceDef& def)
{
    ERenderSurface* surface = AllocRenderSurface();
    if (!surface)
        return nullptr;
    // Counted before Create, because the failure path goes through Destroy, which takes one off
    // again.
    CountRenderSurface(1);
    if (!surface->Create(def))
    {
        Destroy(surface);
        return nullptr;
    }
    return surface;
}

void EGraphics::Destroy(ERenderSurface* surface)
{
    if (!surface)
        return;
    // Queued drawing may still copy into the surface's texture.
    Flush();
    CountRenderSurface(-1);
    delete surface;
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
        // The renderer would otherwise keep a pointer to a deleted texture.
        if (renderer->GetCurrentTexture(0) == texture || renderer->GetCurrentTexture(1) == texture)
            DeselectTextures();
    }
    delete texture;
    --mTextureCount;
}

EShader* EGraphics::CreateShader(EShaderDef& def)
{
    EShader* shader = new (std::nothrow) EShader;
    if (shader && !shader->Create(def))
    {
        delete shader;
        return nullptr;
    }
    return shader;
}

void EGraphics::Destroy(EShader* shader)
{
    delete shader;
}

void EGraphics::Flush()
{
    if (_pSched)
        _pSched->Flush();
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

// Even deleteAfter has nothing to free, since this device hands out no lists.
void EGraphics::Execute(EDL*, bool) {}

void EGraphics::Destroy(EDL*) {}

const EMat4& EGraphics::GetNormalMapMatrix() const
{
    return mNormalMapMatrix;
}

void EGraphics::SetUpNormalMapMatrix()
{
    // Scale (0.5, 0.5, 0), then translate by (0.5, 0.5, 1).
    mNormalMapMatrix = EMat4();
    // An x or y of n becomes 0.5n + 0.5, so -1 gives 0 and 1 gives 1, while z becomes 1 whatever
    // it was. Starting from a new matrix keeps the repeat call from Init from scaling twice.
    mNormalMapMatrix.Scale(EVec3(0.5f, 0.5f, 0.0f));
    mNormalMapMatrix.PostTranslate(EVec3(0.5f, 0.5f, 1.0f));
}

void EGraphics::MovieFrame(ERC*, EMovie*) {}
