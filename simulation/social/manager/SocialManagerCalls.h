// The calls the game makes on the social managers, declared without the
// social vocabulary, whose names the person layer's passive influence
// declares as plain numbers.
#pragma once

#include <vector>

class Neighbor;

namespace Simulation::Socializing
{

// The topics the awareness check gave the person, kept by its manager.
void HandlePassiveActiveTopics(Neighbor* record, const std::vector<unsigned int>& topics);
// The autonomy's memory of the last approach of the selected person, back to
// a new run's.
void ResetSocialStatics();
// The game's conversations find their persons again after a house load;
// those that cannot are dropped.
void FixUpConversationsAfterLoad();

} // namespace Simulation::Socializing
