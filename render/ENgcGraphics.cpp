#include "render/ENgcGraphics.h"
#include "render/console/texture/ENgcRenderSurface.h"

#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/core/EScheduler.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/EShader.h"
#include "foundation/text/Printf.h"
#include "render/console/context/ENgcRC.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/light/DynamicLightmap.h"
#include "render/console/shader/ENgcShader.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/context/EDL.h"
#include "render/model/ESubModelDraw.h"

#include <new>
#include <vector>

extern ENgcRenderer _ngcRenderer;

ENgcGraphics::ENgcGraphics(ENgcRenderer* renderer) : mpRenderer(renderer), mpPrevious(_pGfx)
{
    _pGfx = this;
    // Models loaded from now on build their display lists and quad trees.
    InstallSubModelDraw();
}

ENgcGraphics::~ENgcGraphics()
{
    Destroy(mpShadowMap);
    if (mpDefaultShader)
        Destroy(mpDefaultShader);
    delete mpImmediate;
    if (_pGfx == this)
        _pGfx = mpPrevious;
}

ENgcRenderer& ENgcGraphics::Renderer() const
{
    return mpRenderer ? *mpRenderer : _ngcRenderer;
}

bool ENgcGraphics::Init()
{
    if (!EGraphics::Init())
        return false;
    int width = 0;
    int height = 0;
    if (!Renderer().Init(width, height))
        return false;
    SetScreenSize(width, height);
    EShaderDef def;
    EShaderRenderPassDef& pass = def.passes[0];
    pass.passFlags = EShaderRenderPassDef::kPassBlend;
    pass.blendMode = 0x6A;
    pass.alphaLevel = 0;
    pass.option = 0x10;
    pass.alphaThreshold = 0.0f;
    def.word2 = 0;
    mpDefaultShader = CreateShader(def);
    InitShadowSurface();
    InitLightTextures();
    // The renderer's video set-up reads the widescreen setting before the
    // size is known here; the scaled offset follows the size.
    SetWiiWideScreen(GetWiiWideScreen());
    return true;
}

void ENgcGraphics::InitShadowSurface()
{
    ETextureDef def;
    def.width = kShadowMapWidth;
    def.height = kShadowMapHeight;
    def.format = kTexFormatRGB565;
    def.bitsPerPixel = 16;
    def.flags = ETextureDef::kFlagTiled;
    def.name = "*ShadowMap*";
    mpShadowMap = CreateTexture(def, false);
}

void ENgcGraphics::PrepareFrameBufferToRenderShadow(ERC* rc)
{
    // The map's corner starts black: the receivers subtract the map from
    // what they drew, so black is no shadow and the casters' colour is the
    // shadow's depth. Destination alpha marks the pixels the casters cover.
    GXSetDither(false);
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    GXSetScissorBoxOffset(0, 0);
    Renderer().ClearRect(EVec4(0.0f, 0.0f, static_cast<float>(kShadowMapWidth), static_cast<float>(kShadowMapHeight)),
                         EVec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (rc)
    {
        rc->Stencil(1, 0, 1);
        rc->ZTest(false, 2, 0, 0);
    }
    Renderer().SetViewport(0, 0, kShadowMapWidth, kShadowMapHeight);
    // The context keeps the rectangle's address until it runs.
    static TRect<float> inside{5.0f, 5.0f, 629.0f, 438.0f};
    if (rc)
        rc->Scissor(&inside);
}

void ENgcGraphics::CopyFrameBufferToShadowTexture(ERC* rc)
{
    if (auto* map = static_cast<ENgcTexture*>(mpShadowMap))
        map->CopyFrameBufferIntoTexture();
    if (!rc)
        return;
    rc->Stencil(0, 0, 0);
    rc->ZTest(true, 2, 0, 0);
    const GXRenderModeObj& mode = Renderer().GetCurrentRenderMode();
    static TRect<float> whole;
    whole = TRect<float>{0.0f, 0.0f, static_cast<float>(mode.fbWidth), static_cast<float>(mode.efbHeight)};
    rc->Scissor(&whole);
}

void ENgcGraphics::InitLightTextures()
{
    // The light map's two textures: the light texture the stages read,
    // filtered, and the sphere of normals its rendering warps through.
    GXInitTexObj(&mLightTexObj, mLightImage, kLightTextureSize, kLightTextureSize, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP,
                 false);
    GXInitTexObjLOD(&mLightTexObj, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, false, false, GX_ANISO_1);
    GXInitTexObj(&mSphereMapTexObj, mSphereMapImage, kLightTextureSize, kLightTextureSize, GX_TF_RGBA8, GX_CLAMP,
                 GX_CLAMP, false);
    GenerateSphereBumpMap(mSphereMapImage, kLightTextureSize, kLightTextureSize);
    DynamicLightmapInit();
    mpLightTexture = &mLightTexObj;
}

void ENgcGraphics::SetBackgroundColor(const EVec3& colour, int alpha, bool clear)
{
    EGraphics::SetBackgroundColor(colour, alpha, clear);
    Renderer().SetClearColor(colour, alpha, clear);
}

void ENgcGraphics::DrawCensorRects(ERC*)
{
    for (int i = 0; i < GetCensorRectCount(); ++i)
    {
        const CensorRect& rect = GetCensorRect(i);
        Renderer().ScrambleRect(EVec2(rect.min.x, rect.min.y), EVec2(rect.max.x, rect.max.y), rect.max.z);
    }
    ClearCensorRects();
}

void ENgcGraphics::Flush()
{
    // Another thread (a loader freeing vertex data) must not send the
    // application's open context.
    if (_pApp && !_pApp->IsCallingThread())
        return;
    if (mpImmediateRC && !mpImmediateRC->IsOpen())
        mpImmediateRC->Send();
    // Without a scheduler the lists went to the renderer (Execute): so
    // does the wait for them.
    if (_pSched)
        EGraphics::Flush();
    else
        Renderer().Flush();
}

void ENgcGraphics::DeselectTextures()
{
    if (ERC* rc = Open(RC_IMMEDIATE))
    {
        rc->Texture(nullptr, 0);
        rc->Texture(nullptr, 1);
        Close(rc);
    }
    // The texture command takes the texture out of its stage once the
    // executor runs it; until then the renderer is told directly.
    EGraphics::DeselectTextures();
    // The shader selected last no longer has its textures in the stages.
    EShader::DirtyShader();
}

ERC* ENgcGraphics::Open(RCMode mode)
{
    ERC* rc = AllocRC(mode);
    if (!rc)
        return nullptr;
    rc->Init(mode);
    if (mode == RC_IMMEDIATE)
        mpImmediateRC = rc;
    return rc;
}

EDL* ENgcGraphics::Close(ERC* rc)
{
    if (!rc)
        return nullptr;
    rc->Terminate();
    rc->Validate();
    RCMode mode = rc->GetMode();
    EDL* list = rc->DetachDisplayList();
    FreeRC(rc, mode);
    if (mode == RC_IMMEDIATE)
    {
        if (rc == mpImmediateRC)
            mpImmediateRC = nullptr;
        Execute(list, true);
        return nullptr;
    }
    return list;
}

EDL* ENgcGraphics::AllocDisplayList(RCMode mode)
{
    return AllocDL(mode);
}

EDL* ENgcGraphics::AllocDL(RCMode)
{
    return new ENgcDL;
}

void ENgcGraphics::FreeDL(EDL* list, int)
{
    delete list;
}

ERC* ENgcGraphics::AllocRC(RCMode mode)
{
    if (mode == RC_RETAINED)
        return new (std::nothrow) ENgcRC(Renderer());
    if (!mpImmediate)
        mpImmediate = new (std::nothrow) ENgcRC(Renderer());
    return mpImmediate;
}

void ENgcGraphics::FreeRC(ERC* rc, RCMode mode)
{
    if (mode == RC_RETAINED)
        delete rc;
}

void ENgcGraphics::Execute(EDL* list, bool deleteAfter)
{
    if (!list)
        return;
    if (_pSched)
        _pSched->QueueDisplayList(list, deleteAfter);
    else
        Renderer().QueueDisplayList(list, deleteAfter);
}

void ENgcGraphics::Destroy(EDL* list)
{
    if (list)
        FreeDL(list, 1);
}

void ENgcGraphics::MovieFrame(ERC* rc, EMovie* movie)
{
    if (rc)
        rc->MovieFrame(movie);
}

ETexture* ENgcGraphics::AllocTexture()
{
    return new (std::nothrow) ENgcTexture;
}

ERenderSurface* ENgcGraphics::AllocRenderSurface()
{
    return new (std::nothrow) ENgcRenderSurface;
}

void ENgcGraphics::Destroy(ERenderSurface* surface)
{
    if (auto* console = dynamic_cast<ENgcRenderSurface*>(surface))
        console->DestroySubtextures();
    EGraphics::Destroy(surface);
}

EShader* ENgcGraphics::CreateShader(EShaderDef& def)
{
    ENgcShader* shader = new (std::nothrow) ENgcShader;
    if (shader && !shader->Create(def))
    {
        delete shader;
        return nullptr;
    }
    return shader;
}

void ENgcGraphics::DrawTiming()
{
    ERFont* font = GetSystemFont();
    if (!IsShowingTiming() || !font)
        return;
    ERC* rc = Open(RC_IMMEDIATE);
    if (!rc)
        return;
    constexpr float kLineHeight = 0.0291667f;
    const EVec2& pos = GetTimingPosition();
    font->Select(rc);
    const float column = font->DoGetStringSize("XXXX: ", false, false, nullptr).x;
    char text[32];
    font->Draw(rc, "FPS:", pos, kFontAlignLeft, kFontAlignTop, nullptr);
    Snprintf(text, sizeof text, "%d", _fps);
    font->Draw(rc, text, EVec2(pos.x + column, pos.y), kFontAlignLeft, kFontAlignTop, nullptr);
    font->Draw(rc, "CPU:", EVec2(pos.x, pos.y + kLineHeight), kFontAlignLeft, kFontAlignTop, nullptr);
    Snprintf(text, sizeof text, "%.2f", _retracetime != 0.0f ? static_cast<double>(_cputime / _retracetime) : 0.0);
    font->Draw(rc, text, EVec2(pos.x + column, pos.y + kLineHeight), kFontAlignLeft, kFontAlignTop, nullptr);
    Close(rc);
}
