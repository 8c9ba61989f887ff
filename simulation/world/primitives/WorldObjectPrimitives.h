// What the object tests and the display helpers learn from the world: the
// shelter of the room an object stands in, from the room record of its lot,
// and the household services' list of the kinds kept when a household is
// evicted.
#pragma once

#include "simulation/objects/services/ObjectPrimitiveServices.h"

class WorldObjectPrimitives : public ObjectPrimitiveServices
{
public:
    // A room in use that is not the outside encloses; a room record keeps no
    // roof, so the tile's roof flag decides that.
    bool GetRoomShelter(cXObject* object, int room, bool* enclosed, bool* roofed) override;
    bool GuidIsOk(unsigned int guid) override;
};

// Installs one WorldObjectPrimitives for the object primitives.
void InstallWorldObjectPrimitives();
