// The party a person attends. Parties belong to the town's events above the
// person; a person only leaves its party when it goes. The headless default
// notes the calls it receives.
#pragma once

#include "simulation/person/services/PersonServices.h"

class cXPerson;

namespace Simulation
{

class PartyEvent
{
public:
    virtual ~PartyEvent() = default;
    virtual void RemoveFromParty(cXPerson*) { log.Note("RemoveFromParty"); }

    CallLog log;
};

} // namespace Simulation
