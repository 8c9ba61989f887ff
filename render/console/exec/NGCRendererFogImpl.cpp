/*
 * Holds the fog parameters and sends the whole set to the graphics processor through
 * UpdateFogValues whenever a setter sees a change. The defaults are not sent on construction, so a
 * first setter call that matches them sends nothing.
 */
#include "render/console/exec/NGCRendererFogImpl.h"

GXFogType NGCRendererFogImpl::GetGXFogType(FogType type)
{
    switch (type)
    {
    case FOG_LINEAR:
        return GX_FOG_LIN;
    case FOG_EXP:
        return GX_FOG_EXP;
    case FOG_EXP2:
        return GX_FOG_EXP2;
    case FOG_REVEXP:
        return GX_FOG_REVEXP;
    case FOG_REVEXP2:
        return GX_FOG_REVEXP2;
    default:
        return GX_FOG_NONE;
    }
}

void NGCRendererFogImpl::SetFogType(FogType type, float start, float end)
{
    GXFogType gxType = GetGXFogType(type);
    // Compared after translation: types 0 and 9 both become GX_FOG_NONE, so going from one to the
    // other with the same range sends nothing.
    if (gxType == mType && start == mStart && end == mEnd)
        return;
    mType = gxType;
    mStart = start;
    mEnd = end;
    UpdateFogValues();
}

void NGCRendererFogImpl::SetFogValues(float value, const GXColor& colour)
{
    if (value == mValue && GXColorEqual(colour, mColour))
        return;
    mValue = value;
    mColour = colour;
    UpdateFogValues();
}

void NGCRendererFogImpl::SetProjNearFarValues(float nearZ, float farZ)
{
    if (nearZ == mNear && farZ == mFar)
        return;
    mNear = nearZ;
    mFar = farZ;
    UpdateFogValues();
}

void NGCRendererFogImpl::ForceDisable(bool disable)
{
    if (disable == mForceDisabled)
        return;
    // The parameters stay stored while disabled, so enabling again sends the latest ones.
    mForceDisabled = disable;
    UpdateFogValues();
}

void NGCRendererFogImpl::UpdateFogValues()
{
    (void)mUnread;
    if (!mForceDisabled)
        GXSetFog(mType, mStart, mEnd, mNear, mFar, mColour);
    else
        GXSetFog(GX_FOG_NONE, 25.0f, 200.0f, 1.0f, 1000.0f, GXColor{128, 128, 128, 255});
    GXSetFogRangeAdj(false, 0, nullptr);
}
