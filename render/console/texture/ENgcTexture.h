// The console's texture as the renderer's texture selection sees it: what a
// stage needs to hold it while it draws, load it and learn how many texture
// coordinates its maps read.
#pragma once

#include "engine/formats/graphics/ETexture.h"

class ENgcTexture : public ETexture
{
public:
    // Texture coordinates the texture's maps read (2 for a texture that
    // carries a second map).
    virtual int GetTEXCount() const { return 1; }
    // Held while a stage selects it, so that an update waits for the draw.
    virtual void Lock() {}
    virtual void Unlock() {}
    // Loads the maps into the stage's texture units, reading coordinates from
    // texCoordBase on.
    virtual void Select(int stage, int texCoordBase)
    {
        (void)stage;
        (void)texCoordBase;
    }
};
