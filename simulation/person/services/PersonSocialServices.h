// The person subsystem's side of the social primitives: the town's
// relationships, social managers and wishes, and the records' own moodlet
// managers.
#pragma once

#include "simulation/town/services/TownSocialServices.h"

namespace Simulation
{

class PersonSocialServices : public TownSocialServices
{
public:
    bool HasMoodletManager(Neighbor* record) override;
    void AddMoodlet(Neighbor* record, int name, int intensity, int duration, int axis, int origin) override;
    void RemoveMoodlet(Neighbor* record, int name) override;
    bool HasMoodlet(Neighbor* record, int name) override;
    bool AdjustMoodletTimeout(Neighbor* record, int name, float factor) override;
};

// Installs the services above for the object primitives.
void InstallPersonSocialServices();

} // namespace Simulation
