// The lines at the end of a run of the household's possessions, of what
// the life rules and the wishes told it, and of what each tav's animator
// played.
#pragma once

#include <vector>

class cXPerson;

namespace GameReport
{

// The household's possessions at the end: its funds, what its fridge
// holds, the recipes its persons know and how many of the lot's objects
// it owns.
void ReportPossessions(int house);
// What the life rules told the household during the run: the wish
// notifications and the recorded tutorials and notices.
void ReportLife();
// What the selected person has learned of each person it knows.
void ReportKnowledge();
// The wishes shown to each person (`persons`: those in the house): offered,
// promised and fulfilled, what its manager holds at the end, and its
// lifetime happiness.
void ReportWishes(const std::vector<cXPerson*>& persons);
// Per tav: what its animator played and the model it wears.
void ReportPlayed();
// The sound events asked for since live mode began: per event and source,
// how many the sound manager got and how many were refused, and at what
// game times.
void ReportSounds();

} // namespace GameReport
