// Level 0 of a console texture, made linear and open for an update while the
// object lives. Reading leaves the image as it was; writing tiles the linear
// copy back at the end.
#pragma once

#include "engine/formats/graphics/ETexture.h"
#include "render/console/texture/ENgcTexture.h"

#include <cstddef>

class OpenTexture
{
public:
    OpenTexture(ETexture* texture, ETextureUpdateType type) : mTexture(dynamic_cast<ENgcTexture*>(texture))
    {
        if (!mTexture)
            return;
        mTiled = (mTexture->GetDef().flags & ETextureDef::kFlagTiled) != 0;
        // Marking the image current first makes the linear copy from it,
        // whatever an earlier update left.
        mTexture->SetSwizzleFlag();
        mTexture->ClearSwizzleFlag();
        mOpen = mTexture->UpdateBegin(type);
        if (mOpen)
            pixels = mTexture->UpdateMipLevel(0, pitch, rows);
    }
    ~OpenTexture() { Close(); }
    OpenTexture(const OpenTexture&) = delete;
    OpenTexture& operator=(const OpenTexture&) = delete;

    void Close()
    {
        if (!mOpen)
            return;
        mTexture->UpdateEnd();
        if (mTiled)
            mTexture->SetSwizzleFlag();
        mOpen = false;
        pixels = nullptr;
    }
    // The texture while it is open; null otherwise.
    ENgcTexture* Texture() const { return mOpen ? mTexture : nullptr; }

    // Whether the level holds width x height pixels of `bytes` each.
    bool Holds(unsigned int width, unsigned int height, unsigned int bytes) const
    {
        return pixels && rows >= 0 && static_cast<unsigned int>(rows) >= height && pitch >= 0 &&
               static_cast<unsigned long>(pitch) >= static_cast<unsigned long>(width) * bytes;
    }
    unsigned char* Pixel(unsigned int x, unsigned int y, unsigned int bytes) const
    {
        return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + x * bytes;
    }

    unsigned char* pixels = nullptr;
    int pitch = 0;
    int rows = 0;

private:
    ENgcTexture* mTexture;
    bool mTiled = false;
    bool mOpen = false;
};
