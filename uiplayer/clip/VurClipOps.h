// The interpreter's opcodes for clips and timelines, which the display tree
// provides; installed and removed with the timeline's start-up and shutdown.
#pragma once

#include "uiplayer/timeline/VurAnimationTarget.h"

#include <cstdint>

class VurCIH;
class VurValue;

void VurInstallClipOps();
void VurRemoveClipOps();

// A copy of a placed clip under the same parent at the depth, with its
// matrix and colour; the init object's members become the copy's. Null for
// a clip without a parent.
VurCIH* VurCloneClip(VurCIH* source, const char* name, std::int32_t depth, VurValue* initObject);
// A drag that keeps its grab point: the pointer's offset from the clip's
// origin; a drag with a locked centre keeps offsets of 0.
void VurSetDragOffsets(VurAnimationTarget::DragRecord& drag, const VurAnimationTarget& target, int player,
                       VurValue* clip, bool keepGrab);
