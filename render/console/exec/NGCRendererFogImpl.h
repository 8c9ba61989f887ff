// The fog the executor keeps: parameters that reach the graphics processor
// only when one of them changes.
#pragma once

#include "platform/gx/GX.h"

// The engine's fog types; any other value means no fog.
enum FogType : int
{
    FOG_NONE = 0,
    FOG_LINEAR = 1,
    FOG_EXP = 2,
    FOG_EXP2 = 3,
    FOG_REVEXP = 4,
    FOG_REVEXP2 = 5,
};

class NGCRendererFogImpl
{
public:
    NGCRendererFogImpl() = default;

    void SetFogType(FogType type, float start, float end);
    // The value only serves to notice a change.
    void SetFogValues(float value, const GXColor& colour);
    void SetProjNearFarValues(float nearZ, float farZ);
    void ForceDisable(bool disable);
    void UpdateFogValues();
    static GXFogType GetGXFogType(FogType type);

    GXFogType GetType() const { return mType; }
    float GetStart() const { return mStart; }
    float GetEnd() const { return mEnd; }
    bool IsForceDisabled() const { return mForceDisabled; }

private:
    bool mForceDisabled = false;
    float mValue = 0.0f;
    float mNear = 1.0f;
    float mFar = 1000.0f;
    GXFogType mType = GX_FOG_LIN;
    float mStart = 0.0f;
    float mEnd = 1250.0f;
    GXColor mColour{153, 188, 211, 255};
    // Kept with the fog and never read.
    float mUnread[4] = {128.0f, 1472.0f, 16.0f, 64.0f};
};
