// The executor's lighting: light sets from the Lights command or the game's
// sun and moon, the lighting equation rebuilt lazily before geometry into
// channel controls, channel colours and hardware lights, and the software
// light map for when the hardware lights are off.
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderSwitches.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/light/DynamicLightmap.h"
#include "render/console/light/ELightColour.h"
#include "render/context/ERC.h"

#include <bit>
#include <cmath>
#include <cstring>

float _gxDiffuseLightMultiplier = 1.39f;
float _gxAmbientLightMultiplier = 1.0f;
const GXColor _gxWhite{255, 255, 255, 255};

namespace
{

// Far along a directional light's reverse: the float with bits 0xCA4FB11E.
const float kFarLight = std::bit_cast<float>(0xCA4FB11Eu);

// Alpha is 255 whatever m.w holds, so the ambient register built from this leaves channel alpha
// opaque.
GXColor ToU8(const EVec4& m, const EVec3& v)
{
    unsigned char bytes[4] = {0, 0, 0, 255};
    MultAndTranslateToU8(m, bytes, v);
    return GXColor{bytes[0], bytes[1], bytes[2], 255};
}

EVec4 MaterialColour(const float (&c)[4])
{
    return EVec4(c[0], c[1], c[2], c[3]);
}

// Applies the 3 x 3 part only, as a direction needs. out must not be the same object as v, because
// out.x is written before v.x is read for the other rows.
void MultVec(const Mtx m, const EVec3& v, EVec3& out)
{
    out.x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z;
    out.y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z;
    out.z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z;
}

void MultPoint(const Mtx m, const EVec3& v, EVec3& out)
{
    MultVec(m, v, out);
    out.x += m[0][3];
    out.y += m[1][3];
    out.z += m[2][3];
}

} // namespace

void QZ_GXInitLightPosvInternal(GXLightObj* light, unsigned long* position)
{
    // The words are the position's three floats as the caller stored them.
    float p[3];
    // Reinterprets the bits and does not convert the number: the word 0x3F800000 becomes 1.0. The
    // narrowing cast is needed where unsigned long is wider than 32 bits.
    for (int i = 0; i < 3; ++i)
        p[i] = std::bit_cast<float>(static_cast<std::uint32_t>(position[i]));
    GXInitLightPos(light, p[0], p[1], p[2]);
}

void QZ_GXInitLightDirv(GXLightObj* light, Vec* direction)
{
    GXInitLightDir(light, -direction->x, -direction->y, -direction->z);
}

void ENgcRenderer::Lights(EDLEntry* e)
{
    Lights(e->b1, e->b2, e->Ptr<const ELights>(4));
}

void ENgcRenderer::Lights(int dirCount, int pointCount, const ELights* lights)
{
    // The light set holds four of each: a larger count would read past it.
    mDirLightCount = static_cast<std::uint8_t>(std::min(std::max(dirCount, 0), kMaxNbDirLights));
    mPointLightCount = static_cast<std::uint8_t>(std::min(std::max(pointCount, 0), kMaxNbPointLights));
    if (lights)
    {
        // The scaling works on the renderer's own copy, so submitting the same set every frame
        // does not compound it. A colour of 0.5 becomes 0.695, and results above 1 are kept here
        // and clamped only when turned into bytes.
        mLights = *lights;
        for (int i = 0; i < mDirLightCount; ++i)
            mLights.dirLights[i].colour = mLights.dirLights[i].colour * _gxDiffuseLightMultiplier;
        for (int i = 0; i < mPointLightCount; ++i)
            mLights.pointLights[i].colour = mLights.pointLights[i].colour * _gxDiffuseLightMultiplier;
        mLights.ambient.colour = mLights.ambient.colour * _gxAmbientLightMultiplier;
    }
    else
    {
        // Without a set only the ambient goes black; the directional and point entries keep their
        // former values under the new counts.
        mLights.ambient.colour = EVec3(0.0f, 0.0f, 0.0f);
    }
    mLightingDirty = true;
}

void ENgcRenderer::SetupSunMoon(ELights* lights)
{
    if (_UseHardwareLight)
        return;
    Lights(2, 0, lights);
    // Has to follow Lights, since it reads the count and the scaled colours stored there.
    UpdateSoftwareLight();
}

void ENgcRenderer::UpdateSoftwareLight()
{
    // The light map is built once a frame, before anything is drawn, and
    // serves every piece of the frame: the material it is built with is the
    // default one, not whichever the last frame's last lit piece selected.
    const EVec4 diffuse = MaterialColour(EMaterial{}.colour0);
    // Walks the whole table, not just the active lights, so that entries left enabled earlier are
    // switched off: with two lights, 0 and 1 are on and 2 to 15 off.
    for (int i = 0; i < kLightmapLights; ++i)
    {
        LightmapLight* light = DynamicLightmapGetLight(i);
        const bool enabled = i < mDirLightCount;
        light->flags = enabled ? (light->flags | LightmapLight::kEnabled) : (light->flags & ~LightmapLight::kEnabled);
        if (!enabled)
            continue;
        light->colour = ToU8(diffuse, mLights.dirLights[i].colour);
        EVec3 d = mLights.dirLights[i].direction;
        float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len > 0.0f)
            d = d * (1.0f / len);
        light->direction = Vec{d.x, d.y, d.z};
    }
}

void ENgcRenderer::SetLightingOn()
{
    if (!(mCache.geometryModes & kGeomLighting))
    {
        mCache.geometryModes |= kGeomLighting;
        mLightingDirty = true;
    }
}

void ENgcRenderer::SetLightingOff()
{
    if (mCache.geometryModes & kGeomLighting)
    {
        mCache.geometryModes &= ~kGeomLighting;
        mLightingDirty = true;
    }
}

void ENgcRenderer::EnableVertexBlend(bool on)
{
    if (on && !mShadow)
    {
        // Read before mVertexBlend is set, so the update is forced only by the call that turns
        // blending on; a repeated call clears the flag again. During a shadow pass a request to
        // enable acts as a disable.
        mForceUpdate = !mVertexBlend;
        mVertexBlend = true;
    }
    else
    {
        mVertexBlend = false;
        mForceUpdate = false;
    }
}

// Picks one of three setups. Shadows get a constant colour; without hardware lights the channels
// carry the vertex colours or, for software lighting, the ambient term; otherwise the active
// lights are loaded and selected by a mask. Later channel settings replace earlier ones, so the
// order within a branch matters.
void ENgcRenderer::UpdateLightingEquation()
{
    mCache.SetModified();
    const std::uint32_t g = mCache.geometryModes;
    const bool v = mVertexBlend;

    if (g & kGeomShadow)
    {
        const GXColor c{mShadowAlpha, mShadowAlpha, mShadowAlpha, 255};
        mCache.SetChanCtrl(GX_COLOR0, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_CLAMP, GX_AF_NONE);
        mCache.SetChanCtrl(GX_ALPHA0, false, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_CLAMP, GX_AF_NONE);
        mCache.SetChanAmbColor(c);
        mCache.SetChanMatColor(c);
        mCache.rasterModes |= ENgcRenderStateCache::kRasterBlend;
        mCache.SetModified(ENgcRenderStateCache::kPixel);
        return;
    }

    const EVec4 diffuse = MaterialColour(mMaterial.colour0);
    const EVec4 ambient = MaterialColour(mMaterial.colour1);
    // The geometry flag forces hardware lights even when the global switch is off; the switch
    // alone also needs lighting to be on.
    const bool hardware = (g & kGeomHardwareLights) || (_UseHardwareLight && (g & kGeomLighting));
    if (!hardware)
    {
        mCache.SetChanCtrl(GX_COLOR0, false, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
        mCache.SetChanCtrl(GX_ALPHA0, false, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_NONE);
        mCache.SetChanAmbColor(_gxWhite);
        mCache.SetChanMatColor(_gxWhite);
        if (!_UseHardwareLight && ((g & kGeomLighting) || v))
        {
            mCache.SetChanAmbColor(ToU8(ambient, mLights.ambient.colour));
            // The directional light reaches the picture through the light
            // texture the stages add.
            mCache.lightTextureFlag = mDirLightCount != 0 ? 1 : 0;
            // An enabled channel with an empty light mask yields material times ambient, and the
            // material is white here, so the output is just the ambient colour. This replaces the
            // vertex-colour setup made above.
            mCache.SetChanCtrl(GX_COLOR0, true, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
            mCache.SetChanCtrl(GX_ALPHA0, true, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
        }
        if (v)
            mCache.SetChanCtrl(GX_ALPHA0, true, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
        return;
    }

    mCache.SetChanAmbColor(ToU8(ambient, mLights.ambient.colour));
    mCache.SetChanMatColor(_gxWhite);
    // Slots are handed out without gaps, directional lights first, and bit k of the mask stands
    // for slot k. Two directional lights and one accepted point light give slots 0 to 2 and mask
    // 7. Four of each at most fill the hardware's eight lights.
    int k = 0;
    std::uint32_t mask = 0;
    for (int i = 0; i < mDirLightCount; ++i)
    {
        const EDirLight& light = mLights.dirLights[i];
        EVec3 d;
        // The hardware lights in view space, so directions go through the inverse transpose and
        // point positions through the view matrix itself.
        MultVec(mInvTransposeView, light.direction, d);
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (sq != 0.0f)
            d = d * (1.0f / std::sqrt(sq));
        GXLightObj object = gBaseDirLightObj;
        GXInitLightColor(&object, ToU8(diffuse, light.colour));
        // kFarLight is negative, about -3.4 million, so the light sits far back against its
        // direction of travel and its rays arrive practically parallel.
        GXInitLightPos(&object, d.x * kFarLight, d.y * kFarLight, d.z * kFarLight);
        Vec dir{d.x, d.y, d.z};
        QZ_GXInitLightDirv(&object, &dir);
        mCache.LoadLightObjImm(object, k);
        mask |= 1u << k;
        ++k;
    }
    for (int i = 0; i < mPointLightCount; ++i)
    {
        const EPointLight& light = mLights.pointLights[i];
        const float radius = light.value;
        // A point light is dropped only if its radius is tiny or all three channels are dim; one
        // bright channel keeps it. Colours are already scaled by 1.39, so the limit is about 0.072
        // in the submitted values. A dropped light uses no slot.
        if (radius < 0.01f || (light.colour.x < 0.1f && light.colour.y < 0.1f && light.colour.z < 0.1f))
            continue;
        GXLightObj object = gBasePointLightObj;
        EVec3 p;
        MultPoint(mCache.viewMtx, light.position, p);
        GXInitLightPos(&object, p.x, p.y, p.z);
        GXInitLightColor(&object, ToU8(diffuse, light.colour));
        // Brightness is half at a quarter of the radius: for radius 8, 0.5 at distance 2. The
        // steep curve falls with the square of distance and is not cut off, leaving 1/17 at the
        // full radius.
        GXInitLightDistAttn(&object, radius * 0.25f, 0.5f, GX_DA_STEEP);
        mCache.LoadLightObjImm(object, k);
        mask |= 1u << k;
        ++k;
    }
    // Spot attenuation is what makes the distance falloff of the point lights take effect. The
    // alpha channel below gets an empty mask, so lights never change opacity.
    mCache.SetChanCtrl(GX_COLOR0, true, GX_SRC_REG, GX_SRC_REG, mask, GX_DF_CLAMP, GX_AF_SPOT);
    if (v)
        mCache.SetChanCtrl(GX_ALPHA0, true, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_CLAMP, GX_AF_SPOT);
    else
        mCache.SetChanCtrl(GX_ALPHA0, true, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_CLAMP, GX_AF_SPOT);
}

void ENgcRenderer::RenderLightMap(ERC* rc)
{
    if (_UseHardwareLight)
        return;
    // The ramp is looked up on first use and then kept; a failed lookup leaves null and is tried
    // again on the next call.
    if (!mpLightMapTexture)
        mpLightMapTexture =
            dynamic_cast<ERTexture*>(_textureman.AddRef(EResourceManager::CalcId(kLightRampTextureName, true)));
    auto* ramp = static_cast<ERTexture*>(mpLightMapTexture);
    if (rc && ramp && ramp->GetTexture())
        rc->Texture(ramp->GetTexture(), 0);

    auto* device = dynamic_cast<ENgcGraphics*>(_pGfx);
    unsigned char* image = device ? device->GetLightTextureData() : nullptr;
    if (!image)
        return;
    mCache.SaveViewportState();
    mCache.SaveState();
    // Taken by value before the draw, which sets its own blend modes directly on the hardware.
    const ENgcRSBlendMode blend = mCache.GetBlendMode();
    RenderLightMap_BumpMap(image, ENgcGraphics::kLightTextureSize, ENgcGraphics::kLightTextureSize,
                           device->GetSphereMapTexture());
    mCache.SetBlendMode(blend.mode, blend.src, blend.dst, blend.logic);
    // The light map's quads redefine vertex format 0, so the renderer's formats must be set up
    // again.
    InitGXVertexFormats();
    mCache.RestoreState();
    mCache.RestoreViewportState();
    // The draw calls GX directly, past the cache, so what the cache remembers may no longer match
    // the hardware. Hence the invalidation after the saved state is back, and before it is
    // applied.
    mCache.Invalidate();
    mCache.Apply(false);
}
