// What persons bring to the simulator core: interactions that alarms set by
// trees queue on a person when they fire, and the end of a tick's turn for
// path searches.
#pragma once

#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/AlarmManager.h"

class PersonSimServices : public SimPersonServices
{
public:
    // Builds the interaction of the alarm's block on the person it names and
    // queues it behind what the person already does.
    void QueueInteraction(const InteractionAlarmParam& param) override;
    // A new tick gives the next person its path search.
    void ResetPerFrameCounters() override;
    // The simulator's passive influences: what objects and persons give
    // those near them.
    PassiveInfluenceSystem* CreatePassiveInfluenceSystem() override;
};
