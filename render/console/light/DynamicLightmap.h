// The software light map: sixteen lights rendered once a frame into a
// 32 x 32 texture indexed by the surface normal (a sphere map), whose colour
// holds the summed diffuse light and whose alpha the specular, for when the
// hardware lights are off.
#pragma once

#include "platform/gx/GX.h"

#include <cstdint>

struct LightmapLight
{
    static constexpr std::uint32_t kEnabled = 0x08000000u;
    static constexpr std::uint32_t kTypeShift = 28;

    GXColor colour;
    // Unit vector pointing from the light.
    Vec direction;
    float angles[2];
    // Top four bits the light type, kEnabled the switch.
    std::uint32_t flags;
};

inline constexpr int kLightmapLights = 16;
inline constexpr GXColor kColorGrey{64, 64, 64, 64};
inline constexpr GXColor kColorLight0Default{153, 153, 153, 255};
inline constexpr GXColor kDefaultSpecMatColor{255, 255, 255, 127};

extern LightmapLight s_lights[kLightmapLights];
// Multiplied onto the summed lights: specular (alpha) is halved.
extern GXColor s_diffSpecMatColor;

void DynamicLightmapInit();
// The light of that index for the caller to fill; null past 0 .. 15.
LightmapLight* DynamicLightmapGetLight(int index);
// A width x height RGBA8 normal map of a sphere in the processor's tiles:
// red and alpha hold x, blue y and green z, each as 128 c + 128.5.
void GenerateSphereBumpMap(unsigned char* image, unsigned int width, unsigned int height);
void InitLight(LightmapLight* light, unsigned long size, float (*matrix)[4], bool flag);
// Indirect matrix 0 from the light's direction and its half vector with the
// view, scaled for a ramp of `size` texels, and konstant colour 0.
void InitIndirectLight(Vec* direction, unsigned long size, GXColor colour);
// Renders every enabled light into a corner of the frame buffer and copies
// it into `target` (width x height RGBA8); the ramp is in texture map 0.
void RenderLightMap_BumpMap(unsigned char* target, int width, int height, GXTexObj* normalMap);
void TexCopySetup(int width, int height);
void TexCopyResetEFB();
void SetOrthoProjection(float top, float bottom, float left, float right, float nearZ, float farZ);
// The scale exponent of the indirect matrix for a ramp of `size` texels.
int LightmapScaleExp(unsigned long size);
