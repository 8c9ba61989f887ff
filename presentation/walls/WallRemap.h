// Translations between the lot grid's wall vocabulary and the display's: a
// segment to its fence set-up, a wall-set row to its wallpaper, a door or
// window model to the plain model of its shadow, a normal to the segment it
// faces, a segment to the neighbour it points at, and a diagonal half to
// the half across.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/placement/WorldGrid.h"

// The fence set-ups are kept in this segment order.
inline constexpr unsigned int s_wallConfigIdMap[6] = {8, 2, 4, 1, 32, 16};

// The segment's place in s_wallConfigIdMap, -1 when it is not there.
int RemapWallId(unsigned int segment);
// The wallpaper shader id of a wall-set row. A row the set does not have
// (a lot's saved pattern from another set) answers 0, no change of
// wallpaper, and is reported once.
unsigned int RemapWallpaperId(unsigned int index);
// Every index is reported again from now on (tests).
void ForgetReportedWallpaperIds();
// A door or window model's plain wall of the same end variant; any other id
// comes back as it is.
unsigned int RemapWallShadowId(unsigned int modelId);
// The segment a wall facing along the normal lies on.
unsigned int GetWallSegmentFromNormal(const EVec3& normal);
// The neighbour step the segment points at, and for a diagonal the half it
// leads into; (0, 0, 0) for a segment that is none of the six.
CTilePt GetDirFromNormal(const EVec3& normal, unsigned int segment, unsigned int& side);
unsigned int GetOppositeDiagonalSide(unsigned int side);
