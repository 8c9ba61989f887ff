// CPU operations on textures: palettised textures made from a palette,
// texture resources copied into existing textures, copies between 32-bit,
// 8-bit palettised and DXT1 textures with optional per-channel scaling, a
// half-size reduction, vertical flips, sepia, and the packed-colour helpers
// (words 0xRRGGBBAA, red in the most significant byte). Every operation
// works through the textures' update calls and touches level 0 only.
#pragma once

#include "engine/formats/graphics/ETexture.h"

class TextureUtils
{
public:
    // Image formats the copies treat specially.
    static constexpr std::uint8_t kFormatSplitPalette8 = kTexFormatIndex8b;
    static constexpr std::uint8_t kFormatRefused = kTexFormatRaw143;
    // A DXT1 texture meant to be written by the compressor.
    static constexpr std::uint32_t kFlagCompressTarget = 0x2000;

    // An 8-bit texture with 256 32-bit palette entries, kept in the
    // hardware layout; filled from `palette` (256 entries) when given.
    // Null when the device cannot make it.
    static ETexture* CreateTexture8(const char* name, unsigned short height, unsigned short width,
                                    const unsigned int* palette);
    // The texture resource's image copied into `dst` by the depths of the
    // two; false for a missing resource, `dst` being the resource's own
    // texture, or a pair of depths no copy serves.
    static bool LoadTexture(unsigned int id, ETexture* dst, float* scale);

    // Each copy answers false, writing nothing, for a missing or refused
    // texture, depths other than its own, or a destination that cannot hold
    // the source (row copies: at least as wide and as tall; palette copies:
    // as many palette bytes).
    static bool CopyTexture32To32(ETexture* src, ETexture* dst, float* scale);
    static bool CopyTexture8To32(ETexture* src, ETexture* dst, float* scale);
    // Same width and height; the palette is built by a 4-D quantizer.
    static bool CopyTexture32To8(ETexture* src, ETexture* dst);
    static bool CopyTexture8To8(ETexture* src, ETexture* dst);
    static bool CopyTextureDxt1ToDxt1(ETexture* src, ETexture* dst);
    // Same width and height, and the destination flagged kFlagCompressTarget.
    static bool CopyTexture32ToDxt1(ETexture* src, ETexture* dst, bool keepAlpha);
    // The source exactly twice the destination each way; averages of 2 x 2
    // pixels whose alpha falls below `alphaThreshold` become `replacement`.
    static bool CopyTexture32To32Half(ETexture* src, ETexture* dst, unsigned char alphaThreshold,
                                      unsigned int replacement);
    static void VerticalFlip(ETexture* texture);
    static void MakeTextureSepiaTone(ETexture* texture);

    // A texture kept in the hardware layout is made linear for an update;
    // true when it was.
    static bool PrepareTextureForUpdateBegin(ETexture* texture);
    static void PostUpdateEnd(ETexture* texture, bool wasSwizzled);

    static unsigned int BlendPixels32(unsigned int dst, unsigned int src, bool keepSrcAlpha);
    static unsigned int AveragePixels32(unsigned int a, unsigned int b, unsigned int c, unsigned int d);
    static unsigned char GetAlpha(unsigned int colour) { return static_cast<unsigned char>(colour); }
    static void ArrayToColor32(const unsigned char* bytes, unsigned int* colour);
    static void ColorToArray32(unsigned int colour, unsigned char* bytes);
    // Four 4-bit fields, the first byte in bits 12-15; packing keeps each
    // byte's low bits.
    static void ArrayToColor16A(const unsigned char* bytes, unsigned short* colour);
    static void ColorToArray16A(unsigned short colour, unsigned char* bytes);
    // Four 2-bit fields, the first byte in bits 6-7.
    static void ArrayToColor8(const unsigned char* bytes, unsigned char* colour);
    static void ColorToArray8(unsigned char colour, unsigned char* bytes);
    static void ConvertColorArrayToSepia(const unsigned char* in, unsigned char* out);
};
