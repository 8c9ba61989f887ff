// What the floor tool shows: its two-part cursor, which turns so that its
// corners sit on the dragged rectangle's opposite corners, the chosen floor
// (or the removal pattern) over the rectangle or over every tile of the room
// a fill would cover, lit red while the selection cannot be applied.
#pragma once

#include "foundation/math/EVector.h"

namespace InteractorModule
{

class Interactor;
class InteractorVisualizer;

// The floor tool as its preview reads it.
class FloorToolView
{
public:
    virtual ~FloorToolView() = default;
    virtual Interactor& GetFloorInteractor() = 0;
    virtual bool IsInAnchorState() const = 0;
    virtual bool IsInFillState() const = 0;
    virtual bool IsInBuildState() const = 0;
    virtual bool IsInRemoveState() const = 0;
    virtual bool IsInInvalidState() const = 0;
    virtual bool IsInPlaceMode() const = 0;
    virtual bool GetIsAnchorDrawingOn() const = 0;
    // The chosen floor's preview shader.
    virtual unsigned int GetSelectedFloorShader() const = 0;
    virtual const EVec3& GetAnchorPos() const = 0;
    // The snapped cursor, where every rectangle and room ends.
    virtual EVec3 GetEndPoint() const = 0;
};

// The corner cursors' places and turn while a rectangle is dragged.
struct FloorCorners
{
    EVec3 anchor;
    EVec3 cursor;
    float angle = 0.0f;
};
FloorCorners GetFloorCorners(const EVec3& anchor, const EVec3& cursor);

void DrawFloorTool(InteractorVisualizer& visualizer, FloorToolView& tool);
void DrawFloorRectPreview(const EVec3& anchor, const EVec3& cursor);
// Every tile on the interactor's story of the room under the end point.
void DrawFloorRoomPreview(Interactor& interactor, const EVec3& end);

} // namespace InteractorModule
