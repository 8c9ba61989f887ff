// What the visualizer draws for the tools that carry an object and for the
// live pointers: the diamond shadow of blueprint mode, the object in hand
// over the grid of its footprint (red where it may not stand), the
// selection marker over the selected person and the pointer's beam.
#pragma once

#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

namespace InteractorModule
{

class FadeSquare;
class Interactor;
class InteractorVisualizer;
class ObjectManipulator;
class PlacementObject;
class RayInteractor;
class TavInteractor;

// The ambient light of an object in hand that may not stand where it is.
extern const EVec3 kInvalidObjectAmbient;

void Draw(InteractorVisualizer& visualizer, ObjectManipulator& tool);
void Draw(InteractorVisualizer& visualizer, PlacementObject& carried, const EVec3& position);
// The selection marker only; also the direct control's.
void Draw(InteractorVisualizer& visualizer, RayInteractor& pointer);
// The selection marker, the fading squares and the beam of a pointer that
// has them (the person-centred pointer).
void DrawBeamCursor(InteractorVisualizer& visualizer, Interactor& pointer, FadeSquare* const* squares, int count,
                    float beamScale);
// The squares and the beam alone.
void DrawSquaresAndBeam(InteractorVisualizer& visualizer, Interactor& pointer, FadeSquare* const* squares, int count,
                        float beamScale);
// The person-centred pointer's marker, squares and beam.
void Draw(InteractorVisualizer& visualizer, TavInteractor& pointer);
// The beam stands on the ground under the cursor and grows upwards only.
EMat4 BeamMatrix(const EVec3& position, float beamScale);

// Hands the visualizer the drawing of the object tools (grab, buy, hut,
// karma powers).
void InstallObjectToolVisuals();
// And of the pointers and direct control, which draw the selection marker.
void InstallPointerVisuals();

} // namespace InteractorModule
