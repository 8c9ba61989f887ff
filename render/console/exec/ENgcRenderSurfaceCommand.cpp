#include "render/console/exec/ENgcRenderer.h"
#include "render/console/texture/ENgcRenderSurface.h"

void ENgcRenderer::RenderSurface(EDLEntry* e)
{
    if (ENgcRenderSurface* current = ENgcRenderSurface::GetTarget())
    {
        current->Deselect();
        ENgcRenderSurface::SetTarget(nullptr);
        mCache.RestoreState();
    }
    // The recorder stores the engine's surface; on this console every one
    // is the console's.
    auto* surface = dynamic_cast<ENgcRenderSurface*>(e->Ptr<ERenderSurface>(4));
    if (surface)
    {
        ENgcRenderSurface::SetTarget(surface);
        surface->Select();
        mCache.SaveState();
        mCache.SetZMode(0, GX_ALWAYS, 0);
        const ERenderSurfaceDef& def = surface->GetDef();
        if (def.format & ERenderSurfaceDef::kFormatClearOnSelect)
            ClearRect(EVec4(0.0f, 0.0f, static_cast<float>(def.width), static_cast<float>(def.height)),
                      EVec4(def.background.x, def.background.y, def.background.z, 1.0f));
        return;
    }
    // Deselect switched the copy filter off for its copy.
    GXSetCopyFilter(mRenderMode.aa != 0, mRenderMode.samplePattern, true, mRenderMode.vfilter);
}
