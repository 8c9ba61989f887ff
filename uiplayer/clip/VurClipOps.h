// The interpreter's opcodes for clips and timelines, which the display tree
// provides; installed and removed with the timeline's start-up and shutdown.
#pragma once

#include <cstdint>

class VurCIH;
class VurValue;

void VurInstallClipOps();
void VurRemoveClipOps();

// A copy of a placed clip under the same parent at the depth, with its
// matrix and colour; the init object's members become the copy's. Null for
// a clip without a parent.
VurCIH* VurCloneClip(VurCIH* source, const char* name, std::int32_t depth, VurValue* initObject);
