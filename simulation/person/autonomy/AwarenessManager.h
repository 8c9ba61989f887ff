// The passive influences around a person whose animator has no frames (the
// headless animator): once a step it asks what reaches the person's tile and
// hands the result to the person's managers. No animation is played and
// nothing is looked at; the animation layer's awareness manager does that.
#pragma once

class cXPerson;
class PassiveInfluenceItem;

namespace Simulation
{

class AwarenessManager
{
public:
    // The item whose animation the person would play, or null. `lastTick`
    // is the tick of the person's previous check (below 0 for none) and is
    // set to `tick`; skill gains are worth the game hours in between.
    static PassiveInfluenceItem* PassiveInfluenceAwarenessCheck(cXPerson* person, int tick, int& lastTick);
};

} // namespace Simulation
