// What the wall tool shows before anything is built: its anchor and pointer
// cursors, the see-through wall a line or a room outline would raise (green
// while it can be built, red while it cannot), the cap strip along a line's
// top and the existing walls a removal would take away. The vertical strip
// and the cap are shared with the wallpaper previews.
#pragma once

#include "foundation/math/EVector.h"

class ERShader;

namespace InteractorModule
{

class Interactor;
class InteractorVisualizer;

// The wall tool as its preview reads it.
class WallToolView
{
public:
    virtual ~WallToolView() = default;
    virtual Interactor& GetInteractor() = 0;
    virtual bool GetIsDrawingEnabled() const = 0;
    virtual bool IsAnchored() const = 0;
    virtual bool IsRoomPreview() const = 0;
    virtual bool IsValidWallSegment() const = 0;
    virtual bool IsSellMode() const = 0;
    virtual bool IsFenceMode() const = 0;
    virtual bool IsDestructMode() const = 0;
    virtual int GetTexGenMode() const = 0;
    virtual EVec3 GetAnchorDrawPos() const = 0;
    virtual EVec3 GetAnchorPoint() const = 0;
    virtual EVec3 GetEndPoint() const = 0;
    // (min x, min y), (max x, min y), (max x, max y), (min x, max y).
    virtual void FillRoomEndpointsArray(EVec3 corners[4]) const = 0;
};

// The wall tool's cursors and preview, from inside the visualizer's
// order-table callback (the tool draws the blueprint grid under them).
void DrawWallTool(InteractorVisualizer& visualizer, WallToolView& tool);
void DrawWallRectPreview(InteractorVisualizer& visualizer, WallToolView& tool);
void DrawRoomPreview(InteractorVisualizer& visualizer, WallToolView& tool);
// The existing walls between the points that the tool's mode would take;
// the number of pieces drawn.
int DrawPreviewOnAffectedWalls(InteractorVisualizer& visualizer, WallToolView& tool, const EVec3& a, const EVec3& b);

// A vertical strip from a to b, one step a tile along the longer axis.
// Texture mode 2 runs v along the wall and u up it, mode 1 the other way
// round, any other samples the texture's middle.
void DrawVerticalRect(ERShader* shader, const EVec3& a, const EVec3& b, float height, int mode, float step);
// A horizontal strip at the wall's top, half-thickness c to each side.
void DrawWallCapQuad(ERShader* shader, const EVec3& a, const EVec3& b, const EVec2& c, float height);

} // namespace InteractorModule
