// What the wallpaper tool shows: its anchor and pointer cursors turned to
// face the wall being papered, the chosen wallpaper (or the removal pattern
// in the strip variant) on every wall piece between anchor and pointer with
// a depth-only strip along the line, a red glow strip where the line meets
// no wall, and the whole room in the chosen wallpaper in room mode.
#pragma once

#include "foundation/math/EVector.h"

class EIWallPart;
class ERShader;

namespace InteractorModule
{

class Interactor;
class InteractorVisualizer;

// The wallpaper tool as its preview reads it.
class WallpaperToolView
{
public:
    virtual ~WallpaperToolView() = default;
    virtual Interactor& GetPaperInteractor() = 0;
    virtual bool IsAnchored() const = 0;
    virtual bool IsRoomPreview() const = 0;
    virtual bool IsValidWallSegment() const = 0;
    virtual bool IsSellMode() const = 0;
    virtual bool GetIsAnchorDrawingOn() const = 0;
    virtual bool IsValidAnchorPoint() const = 0;
    virtual EIWallPart* GetCurrentValidAnchorPoint() const = 0;
    virtual float GetCursorRotationAdjustment() const = 0;
    virtual unsigned int GetShaderID() const = 0;
    virtual float GetPaperToolHeight() const = 0;
    virtual const EVec3& GetAnchorPoint() const = 0;
    virtual const EVec3& GetAnchorDrawPos() const = 0;
    virtual const EVec3& GetEndPoint() const = 0;
};

void DrawWallpaperTool(InteractorVisualizer& visualizer, WallpaperToolView& tool);
// The wall pieces drawn.
int DrawWallpaperPreviewOnAffectedWalls(InteractorVisualizer& visualizer, WallpaperToolView& tool);
int DrawWallpaperRectPreview(ERShader* shader, const EVec3& a, const EVec3& b, float height);
void DrawWallpaperRoomPreview(InteractorVisualizer& visualizer, WallpaperToolView& tool);

} // namespace InteractorModule
