// The objects' view of the game's wish events, answered by the game-wide
// wishes database: an event carries a target when its target type names
// one, and a number when its number type does.
#pragma once

#include "simulation/objects/services/ObjectSocialServices.h"

class WishEventsView : public ObjectWishEvents
{
public:
    bool FindEvent(unsigned short id, bool& hasTarget, bool& hasNumber) const override;
};
