// Sending a visitor home: the social outcomes that end a visit and story
// progression share it.
#pragma once

class Neighbor;

namespace Simulation::Socializing
{

// Lifts the tav's lot restriction, makes it want to leave, and (while the
// player has a person selected and the tav is another one) queues its
// going home on its person.
void MakeVisitorGoHome(Neighbor* tav);

} // namespace Simulation::Socializing
