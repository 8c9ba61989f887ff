/*
 * Converts texture images between linear rows and the graphics processor's tiles by handing each
 * request to GXTexture with the matching format constant. The named functions add only that
 * constant. ToTiles and FromTiles carry both directions and keep empty sizes away from the
 * library.
 */
#include "render/console/texture/ENgcTextureUtil.h"

#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"

#include <cstdint>

namespace
{

// Source is linear and destination tiled; both belong to the caller and nothing is allocated here.
void ToTiles(std::uint32_t format, const unsigned char* source, int width, int height, unsigned char* destination)
{
    // The test has to come before the casts: a height of -4 would turn into 4294967292 rows. A
    // zero or negative side leaves the destination untouched.
    if (width > 0 && height > 0)
        GXTexture::Tile(format, source, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                        destination);
}

// The reverse of ToTiles: the format must be the one the tiles were written with, since it alone
// tells Untile their layout.
void FromTiles(std::uint32_t format, const unsigned char* source, int width, int height, unsigned char* destination)
{
    if (width > 0 && height > 0)
        GXTexture::Untile(format, source, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                          destination);
}

} // namespace

void ENgcTextureUtil::SwizzleToRGBA8(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ToTiles(GX_TF_RGBA8, source, width, height, destination);
}

void ENgcTextureUtil::SwizzleFromRGBA8(const unsigned char* source, int width, int height, unsigned char* destination)
{
    FromTiles(GX_TF_RGBA8, source, width, height, destination);
}

void ENgcTextureUtil::SwizzleToRGB5A3(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ToTiles(GX_TF_RGB5A3, source, width, height, destination);
}

void ENgcTextureUtil::SwizzleFromRGB5A3(const unsigned char* source, int width, int height, unsigned char* destination)
{
    FromTiles(GX_TF_RGB5A3, source, width, height, destination);
}

void ENgcTextureUtil::SwizzleFromC8(const unsigned char* source, int width, int height, unsigned char* destination)
{
    FromTiles(GX_TF_C8, source, width, height, destination);
}

void ENgcTextureUtil::SwizzleToC4(const unsigned char* source, int width, int height, unsigned char* destination)
{
    ToTiles(GX_TF_C4, source, width, height, destination);
}

void ENgcTextureUtil::SwizzleFromC4(const unsigned char* source, int width, int height, unsigned char* destination)
{
    FromTiles(GX_TF_C4, source, width, height, destination);
}
