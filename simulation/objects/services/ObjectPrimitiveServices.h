// What the object and person tests, snapping and the display helpers need of
// the subsystems above the objects: the spawner's persons, the player's
// direct control, the rooms' shelter, the floor heights of the lot and the
// debug drawing of the renderer. Those subsystems install their
// implementation when a game is set up. The defaults walk the registry's
// spawned persons, have no direct control and no rooms, and record every
// debug shape instead of drawing it.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"

#include <vector>

class cXObject;
class CTilePt;
class ERC;

class ObjectPrimitiveServices
{
public:
    struct DrawnShape
    {
        bool cube = false;
        EVec3 from;
        EVec3 to;
        float width = 0.0f;
        EBound3 box;
        EVec4 colour;
    };

    virtual ~ObjectPrimitiveServices();

    // The spawned person after `previous` in id order (0 starts); 0 at the
    // end. The default takes the registry's persons that the placement
    // services count as spawned.
    virtual short GetNextTavID(short previous);
    // Player 0's direct interactor, and whether autonomy runs it.
    virtual bool HasDirectInteractor() { return false; }
    virtual bool IsDirectInteractorAutonomous() { return false; }
    // The two flags of the room record of a room of the object's lot; false
    // when the lot keeps no such room.
    virtual bool GetRoomShelter(cXObject*, int /*room*/, bool* /*enclosed*/, bool* /*roofed*/) { return false; }
    // False for the kinds a household keeps when it is evicted.
    virtual bool GuidIsOk(unsigned int) { return true; }
    // The bounds of an object's display instance; false when it has none.
    virtual bool GetInstanceBounds(cXObject*, EBound3*) { return false; }
    // The height of a storey's floor above the ground at a tile.
    virtual float GetInsideHeightFromGroundOfStory(const CTilePt&) { return 0.0f; }
    // Debug shapes: an arrow and a box.
    virtual void Vector(ERC*, const EVec3& from, const EVec3& to, float width, const EVec4& colour);
    virtual void Cube(ERC*, const EBound3& box, const EVec4& colour);

    const std::vector<DrawnShape>& GetDrawn() const { return mDrawn; }
    void ClearDrawn() { mDrawn.clear(); }

private:
    std::vector<DrawnShape> mDrawn;
};

ObjectPrimitiveServices& GetObjectPrimitiveServices();
// Null restores the defaults.
void SetObjectPrimitiveServices(ObjectPrimitiveServices* services);
