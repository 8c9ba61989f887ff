/*
 * Answers text requests by finding a career, job or skill row and turning the text keys it holds
 * into strings. The career look-ups start from the data manager and use a default-constructed row
 * when there is none, so one test of the row covers both cases. Results go out through pointers,
 * and the return value tells whether they were filled.
 */
#include "game/CareerTexts.h"

#include "game/GameDataServices.h"
#include "game/GameTextServices.h"
#include "game/globals/EGlobal.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/neighborhood/Globs.h"

namespace
{
// The text of a key; empty when the tables have none.
BString2 Text(unsigned int key, bool female = false)
{
    const unsigned short* text = key != 0 ? GetGameTextServices().GetString(key, female) : nullptr;
    return text ? BString2(text) : BString2();
}
} // namespace

BString2 CareerShellServices::GetNewUIString(const char* key, bool ui)
{
    const ELocString text = _globals.GetNewUIString(key, ui);
    if (text.text)
        return BString2(text.text);
    return WidenText(text.GetKey());
}

void CareerShellServices::SetGameDataSelectedNeighborID(short id)
{
    GetGameDataServices().SetSelectedNeighborID(id);
}

bool CareerShellServices::GetCareerName(short career, BString2* out)
{
    const Simulation::Careers::CareerDataManager* data = GetCareerDataManager();
    const Simulation::Careers::Career row = data ? data->GetCareerByID(career) : Simulation::Careers::Career();
    const unsigned short* text =
        row && row.GetTrackName() != 0 ? GetGameTextServices().GetString(row.GetTrackName(), false) : nullptr;
    // The output is left untouched on failure, so a caller's earlier string survives.
    if (!text || !out)
        return false;
    *out = text;
    return true;
}

bool CareerShellServices::GetCareerJob(short career, short job, CareerJobTexts* texts, int* jobCount)
{
    const Simulation::Careers::CareerDataManager* data = GetCareerDataManager();
    const Simulation::Careers::Career row = data ? data->GetCareerByID(career) : Simulation::Careers::Career();
    if (!row)
        return false;
    // Written before the level is checked, so a caller can pass null texts just to learn the
    // count, although the call then returns false.
    if (jobCount)
        *jobCount = static_cast<int>(row.GetJobs().size());
    const Simulation::Careers::Job level = Simulation::Careers::CareerDataManager::GetJob(row, job);
    if (!level || !texts)
        return false;
    // A title or description without a text becomes an empty string and does not make the call
    // fail.
    texts->maleTitle = Text(level.GetMaleTitle());
    texts->femaleTitle = Text(level.GetFemaleTitle(), true);
    texts->description = Text(level.GetDescription());
    // A shorter list of days has no work on the days it leaves out.
    const auto days = level.GetWorkDays(false);
    // All seven entries are written: a list of five fills 0 to 4 and zeroes 5 and 6, while entries
    // past the seventh are ignored.
    for (unsigned int day = 0; day < 7; ++day)
        texts->workDays[day] = day < days.size() ? days[day] : 0;
    return true;
}

bool CareerShellServices::GetSkillName(short skill, BString2* out)
{
    const Simulation::Skills::SkillData* row = Simulation::Skills::SkillManager::GetSkillQData(skill);
    if (!row || !out)
        return false;
    *out = Text(row->nameKey);
    // Unlike GetCareerName, this succeeds with an empty string when the row exists but its name
    // has no text.
    return true;
}
