// Whether a new wall segment on a tile runs into what already stands there:
// the tile must take the segment, an object beside the edge may want that
// side open, and only a few kinds of object share a tile with a diagonal.
// The wall tool asks it of every segment it draws, a shell being put down
// of every wall of its recipe.
#pragma once

#include "simulation/objects/object/CTilePt.h"

#include <vector>

class cXObject;

namespace InteractorModule
{

// The placement error of an object in the segment's way.
constexpr int kErrWallBlockedByObject = 11;

// False when the segment cannot go on the tile; an object in its way is
// left in `object` with reason 11.
bool DoesNotConflictWithExistingArchitecture(const CTilePt& tile, unsigned int segment, cXObject** object, int* reason);

// The objects standing on the tile's level.
std::vector<cXObject*> ObjectsOnTile(const CTilePt& tile);
// The segment in the object's own frame, turned by as many quarter turns
// more.
unsigned int SegmentInObjectFrame(unsigned int segment, const cXObject* object, int extraQuarterTurns);
// The tile whose objects stand against the other side of an edge segment
// (-x of segment 1, -y otherwise).
CTilePt EdgeNeighbourOf(const CTilePt& tile, unsigned int segment);
bool IsPersonLike(const cXObject* object);

} // namespace InteractorModule
