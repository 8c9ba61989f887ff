// Fires: objects of the fire kind standing on a tile. The fire primitive
// lights them, and the weather and other fire code of the game use the same
// two helpers.
#pragma once

struct EBound3;
class cXObject;
class ObjSelector;

namespace Fire
{
constexpr unsigned int kFireGUID = 0xB6FB9EBCu;
// No more fires than this burn at once.
constexpr int kMaxFires = 30;
} // namespace Fire

// 1 when a fire was made and placed at the centre of the object's tile on its
// level; 0 when an argument is missing, the tile holds a fire already, or no
// fire could be made or placed there (a fire that cannot be placed is
// removed at once).
int StartFireAtObjectLoc(cXObject* object, ObjSelector* fireKind);
// The fires and burning persons of the registry whose tile lies inside the
// area in x and y (tile units).
int CountWorldFires(const EBound3& area);
