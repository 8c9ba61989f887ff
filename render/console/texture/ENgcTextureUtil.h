// Conversions between a texture's linear rows and the tiles the graphics
// processor samples. Every width and height is a whole number of tiles;
// the layouts themselves are the processor's (platform/gx/GXTexture.h).
#pragma once

#include "engine/formats/graphics/ETexture.h"

namespace ENgcTextureUtil
{
// Four bytes a texel (red, green, blue, alpha) into 4 x 4 tiles of 64 bytes:
// the 16 alpha-red pairs, then the 16 green-blue pairs.
void SwizzleToRGBA8(const unsigned char* source, int width, int height, unsigned char* destination);
void SwizzleFromRGBA8(const unsigned char* source, int width, int height, unsigned char* destination);
// Two bytes a texel into 4 x 4 tiles.
void SwizzleToRGB5A3(const unsigned char* source, int width, int height, unsigned char* destination);
void SwizzleFromRGB5A3(const unsigned char* source, int width, int height, unsigned char* destination);
// One byte a texel into 8 x 4 tiles (SwizzleToC8 is the engine's).
void SwizzleFromC8(const unsigned char* source, int width, int height, unsigned char* destination);
// Two texels a byte, the left one in the high half, into 8 x 8 tiles.
void SwizzleToC4(const unsigned char* source, int width, int height, unsigned char* destination);
void SwizzleFromC4(const unsigned char* source, int width, int height, unsigned char* destination);
} // namespace ENgcTextureUtil
