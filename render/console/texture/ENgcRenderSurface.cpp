/*
 * Gives a render surface a tiled texture of its own and moves pixels into and out of it. Create
 * makes the texture through the device, and Deselect fills it from the frame buffer, so
 * GetImageData and CopyToTexture see a drawing only after Deselect has run. The current target is
 * one pointer shared by all surfaces. It does not own the surface, and the destructor clears it so
 * that it cannot dangle.
 */
#include "render/console/texture/ENgcRenderSurface.h"

#include "engine/core/EGraphics.h"
#include "platform/gx/GX.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/ENgcTextureUtil.h"

#include <cstring>

namespace
{

ENgcRenderSurface* s_pRSurface = nullptr;

} // namespace

ENgcRenderSurface* ENgcRenderSurface::GetTarget()
{
    return s_pRSurface;
}

void ENgcRenderSurface::SetTarget(ENgcRenderSurface* surface)
{
    s_pRSurface = surface;
}

ENgcRenderSurface::~ENgcRenderSurface()
{
    if (s_pRSurface == this)
        s_pRSurface = nullptr;
}

bool ENgcRenderSurface::Create(const ERenderSurfaceDef& def)
{
    ETextureDef textureDef;
    textureDef.width = static_cast<std::uint16_t>(def.width);
    textureDef.height = static_cast<std::uint16_t>(def.height);
    // The tiled flag makes the texture's image the hardware layout itself, which is what the frame
    // copy writes, and spares a linear copy.
    textureDef.flags |= ETextureDef::kFlagTiled;
    ETexture* texture = _pGfx->CreateTexture(textureDef, false);
    // The cast gives null both for a failed creation and for a texture of another class, so one
    // test covers both.
    mpTexture = dynamic_cast<ENgcTexture*>(texture);
    if (!mpTexture)
    {
        // A surface without its image cannot be drawn into or copied.
        _pGfx->Destroy(texture);
        return false;
    }
    // Empties the processor cache of lines over the image. A line written back later would
    // overwrite pixels that the graphics processor had copied there.
    mpTexture->FlushImageMemoryRange(true);
    return ERenderSurface::Create(def);
}

void ENgcRenderSurface::DestroySubtextures()
{
    _pGfx->Destroy(mpTexture);
    // The other methods test this pointer before using the image.
    mpTexture = nullptr;
}

void ENgcRenderSurface::GetImageData(void* out)
{
    if (!mpTexture || !mpTexture->GetImpl())
        return;
    ENgcTextureUtil::SwizzleFromRGBA8(mpTexture->GetImpl()->GetHardwareBuffer(), mDef.width, mDef.height,
                                      static_cast<unsigned char*>(out));
}

void ENgcRenderSurface::Deselect()
{
    if (mpTexture && mpTexture->GetImpl())
    {
        const ETextureDef& def = mpTexture->GetDef();
        // Turns antialiasing and the vertical filter off, so the pixels arrive unblended.
        GXSetCopyFilter(false, nullptr, false, nullptr);
        GXSetTexCopySrc(0, 0, static_cast<std::uint16_t>(mDef.width), static_cast<std::uint16_t>(mDef.height));
        GXSetTexCopyDst(def.width, def.height, mpTexture->GetGXTexFmt(), false);
        GXCopyTex(mpTexture->GetImpl()->GetImageBuffer(), true);
        GXPixModeSync();
        // The texture cache may still hold the image's old contents. Dropping them after the copy
        // makes the next draw read the new ones, and GXDrawDone then waits until the copy has
        // really finished.
        GXInvalidateTexAll();
        GXDrawDone();
    }
    mSelected = 0;
}

bool ENgcRenderSurface::CopyToTexture(ETexture* dst)
{
    auto* to = dynamic_cast<ENgcTexture*>(dst);
    if (!mpTexture || !to || to == mpTexture || !mpTexture->GetImpl())
        return false;
    const ETextureDef& mine = mpTexture->GetDef();
    const ETextureDef& theirs = to->GetDef();
    // The copy walks the surface's pixels into the texture's memory: a
    // texture of another size would be overrun or misread.
    if (mine.width != theirs.width || mine.height != theirs.height)
        return false;
    int pitch = 0;
    int rows = 0;
    if (mine.bitsPerPixel == theirs.bitsPerPixel)
    {
        // Level 1 starts where level 0 ends; level 0's padded size is what
        // the tiles cover.
        int w = 0;
        int h = 0;
        // The first call yields level 0's size but leaves level 1's sides in w and h, so the
        // second puts level 0's back. At 10 x 10 texels, 32 bits and 4 x 4 tiles, bytes is 576 and
        // w and h go from 8 to 12.
        std::uint32_t bytes = mpTexture->GetImpl()->ComputeMipLevelOffset(1, w, h);
        mpTexture->GetImpl()->ComputeMipLevelOffset(0, w, h);
        to->UpdateBegin(kTextureUpdateLinear);
        unsigned char* p = to->UpdateMipLevel(0, pitch, rows);
        const unsigned char* image = mpTexture->GetImpl()->GetHardwareBuffer();
        if (p && static_cast<std::uint32_t>(pitch) * static_cast<std::uint32_t>(rows) >= bytes)
        {
            // A texture kept in the hardware layout takes the tiles as they
            // are; one written linearly is tiled again when the update ends.
            if (theirs.flags & ETextureDef::kFlagTiled)
                std::memcpy(p, image, bytes);
            else
                ENgcTextureUtil::SwizzleFromRGBA8(image, w, h, p);
        }
        // Runs even when no buffer was given, since it releases the mutex UpdateBegin took.
        to->UpdateEnd();
        return p != nullptr;
    }
    if (theirs.bitsPerPixel != 16 || mine.bitsPerPixel != 32)
        return false;
    to->ClearSwizzleFlag();
    to->UpdateBegin(kTextureUpdateLinear);
    unsigned char* p = to->UpdateMipLevel(0, pitch, rows);
    mpTexture->ClearSwizzleFlag();
    // The source is only read. The tiled type stops UpdateEnd from tiling it again, and its image
    // still holds the original tiles.
    mpTexture->UpdateBegin(kTextureUpdateTiled);
    int sourcePitch = 0;
    int sourceRows = 0;
    const unsigned char* q = mpTexture->UpdateMipLevel(0, sourcePitch, sourceRows);
    bool copied = p && q;
    for (int y = 0; copied && y < mine.height; ++y)
    {
        for (int x = 0; x < mine.width; ++x)
        {
            const unsigned char* s = q + static_cast<std::size_t>(y) * sourcePitch + static_cast<std::size_t>(x) * 4;
            // Any alpha but zero sets the top bit. Red 255, green 128, blue 0 and alpha 200 give
            // 0x8000 + 0x7C00 + 0x200 = 0xFE00, stored high byte first.
            unsigned int value = (s[3] != 0 ? 0x8000u : 0u) | (s[0] >> 3u) << 10 | (s[1] >> 3u) << 5 | (s[2] >> 3u);
            unsigned char* d = p + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 2;
            d[0] = static_cast<unsigned char>(value >> 8);
            d[1] = static_cast<unsigned char>(value);
        }
    }
    mpTexture->UpdateEnd();
    mpTexture->SetSwizzleFlag();
    to->UpdateEnd();
    // The destination's image now holds tiles, so it ends up flagged as tiled even if it was
    // linear before.
    to->SetSwizzleFlag();
    return copied;
}
