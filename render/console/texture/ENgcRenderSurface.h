// The console's render surface: the scene is drawn into the embedded frame
// buffer as usual and copied into the surface's own texture when drawing
// leaves it, so that the texture can be drawn like any other (mirrors,
// picture-in-picture, thumbnails). The executor's RenderSurface command
// switches drawing into and out of a surface; one surface at most is the
// target at a time.
#pragma once

#include "engine/formats/graphics/ERenderSurface.h"

class ENgcTexture;
class ETexture;

class ENgcRenderSurface : public ERenderSurface
{
public:
    ENgcRenderSurface() = default;
    // A surface destroyed while it is the drawing target stops being it.
    ~ENgcRenderSurface() override;

    // Makes the texture (the surface's size, in the hardware layout)
    // through the device; false when the device cannot make it.
    bool Create(const ERenderSurfaceDef& def) override;
    void DestroySubtextures();
    void SetBackgroundColor(const EVec3& colour) { mDef.background = colour; }
    int GetWidth() const { return mDef.width; }
    int GetHeight() const { return mDef.height; }
    int GetFormat() const { return mDef.format; }
    const EVec3& GetBackgroundColor() const { return mDef.background; }
    // The texture's pixels as rows of red, green, blue and alpha bytes
    // (width x height x 4 of them).
    void GetImageData(void* out);
    // The surface's pixels into a texture of the same size and depth, or a
    // 16-bit one from a 32-bit surface (one bit of alpha, five of each
    // colour); false for any other texture, changing nothing.
    bool CopyToTexture(ETexture* dst);
    ENgcTexture* GetTexture() const { return mpTexture; }
    bool IsSelected() const { return mSelected != 0; }
    void Select() { mSelected = 1; }
    // Copies the frame into the texture, clearing the frame as it goes.
    void Deselect();

    // The surface the RenderSurface command is drawing into, or null.
    static ENgcRenderSurface* GetTarget();
    static void SetTarget(ENgcRenderSurface* surface);

private:
    unsigned char mSelected = 0;
    ENgcTexture* mpTexture = nullptr;
};
