// The careers' text tokens ("$JobName", "$JobDesc", "$JobTrackName"): a
// career's track name and a job's titles and description from the careers
// database, their texts from the language tables by key; a skill's name
// ("$SkillName") from its table row; and the game's UI texts for the
// simulation's player texts.
#pragma once

#include "simulation/life/services/LifeServices.h"

// Over the life subsystem's answers (the traits' names). The UI texts come
// from the globals' look-up: the language's text, or the key itself when
// the language lacks it. The selected neighbour a lot transition keeps goes
// to the UI's game data.
class CareerShellServices : public Simulation::LifeShellServices
{
public:
    BString2 GetNewUIString(const char* key, bool ui) override;
    void SetGameDataSelectedNeighborID(short id) override;
    // False for a career the database does not hold, or one without a
    // track name text.
    bool GetCareerName(short career, BString2* out) override;
    // False for an unknown career and for a level that is no job of it;
    // `jobCount` is the career's number of jobs whenever the career is known.
    bool GetCareerJob(short career, short job, CareerJobTexts* texts, int* jobCount) override;
    // The name text of the skill's row; false for a skill without a row.
    bool GetSkillName(short skill, BString2* out) override;
};
