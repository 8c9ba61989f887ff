/*
 * Answers the movie's requests for the texts, numbers and skill icons that describe one job of the
 * selected tav. OnLoad installs the names the movie may ask for, then InitGridData fills the
 * shared state: the record, the career, the job, the meter and the skill slots. GetLocalizable and
 * GetVariable later answer from that state, and HasJob decides whether most answers are empty. The
 * derived class supplies RetrieveJobData, which has to set the job before the skills are read.
 * OnExit takes the names and icons out again.
 */
#include "ui/screens/live/tavmenu/panels/SMCareerDetailsTarget.h"

#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include "foundation/text/Printf.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace UI
{

using Simulation::Careers::CareerDataManager;
using Simulation::Careers::PersonCareerManager;

namespace
{

constexpr int kMinutesInAnHour = 60;
constexpr int kHoursInADay = 24;

// The format must take exactly one int. Widening char by char is right only because the formats
// used here give plain ASCII.
std::u16string CareerDigits(const char* format, int value)
{
    char text[32] = {};
    Snprintf(text, sizeof text, format, value);
    return std::u16string(text, text + std::strlen(text));
}

std::u16string CareerUi(const char* key)
{
    return GetTavMenuServices().GetUIString(key);
}

// Null for a null record, and also when the record's manager is missing or of another type, since
// dynamic_cast passes null through. Callers then show level 0.
const Simulation::Skills::SkillManager* SkillsOf(const Neighbor* record)
{
    return record ? dynamic_cast<const Simulation::Skills::SkillManager*>(record->GetSkillManager()) : nullptr;
}

} // namespace

SMCareerDetailsTarget::SMCareerDetailsTarget()
{
    SetName("SMCareerDetailsTarget");
    // The base destructor's UIObjectBaseClean is the counterpart of the UIObjectBaseInit made
    // here.
    BindCallbacks();
    UIObjectBaseInit();
    mIconNames.GenerateString("careerIcone%s", kSkillSlots, 1);
    mSkillNames.GenerateString("SM1_careerSkill%s", kSkillSlots, 1);
    mLevelNames.GenerateString("SM1_careerLevel%s", kSkillSlots, 1);
}

SMCareerDetailsTarget::~SMCareerDetailsTarget()
{
    UIObjectBaseClean();
}

namespace
{

constexpr const char* kCareerTextNames[] = {
    "SM1_careerName",     "SM1_careerRank",  "SM1_careerSalary", "SM1_careerHours",      "SM1_workingDays",
    "SM1_careerSchedule", "SM1_careerStart", "SM1_careerLevel",  "SM1_careerSkillLevel",
};
constexpr const char* kCareerVariableNames[] = {"SM1_careerPosition", "SM1_careerType", "SM1_careerBonus"};

} // namespace

// Installing and uninstalling walk the same lists, so a name added to a list is covered both ways.
// It also needs a branch in GetText or GetVariable, or its answer is empty.
void SMCareerDetailsTarget::InstallNames(bool on)
{
    const auto text = [&](const char* name) {
        on ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
    };
    for (const char* name : kCareerTextNames)
        text(name);
    for (const char* name : kCareerVariableNames)
        on ? InstallGetVariableCommand(name) : UnInstallGetVariableCommand(name);
    for (int i = 0; i < static_cast<int>(kSkillSlots); ++i)
    {
        text(mSkillNames[i]);
        text(mLevelNames[i]);
    }
}

void SMCareerDetailsTarget::InstallCommands()
{
    InstallNames(true);
}

void SMCareerDetailsTarget::UnInstallCommands()
{
    InstallNames(false);
    // The icons are not part of InstallNames: RetrieveCareerSkills installs them, so they are
    // removed separately here.
    for (int i = 0; i < static_cast<int>(kSkillSlots); ++i)
        UnInstall2DObject(mIconNames[i]);
}

void SMCareerDetailsTarget::OnLoad()
{
    InstallCommands();
    InitGridData();
}

void SMCareerDetailsTarget::OnExit()
{
    UnInstallCommands();
}

void SMCareerDetailsTarget::InitGridData()
{
    // Everything is reset first because RetrieveJobData may return early. Without a manager or
    // career data the panel then holds an invalid job, not the one of the tav shown before.
    mPartTime = false;
    mCareer = {};
    mJob = {};
    mPerformance = 0.0f;
    mpRecord = GetTavMenuServices().GetSelectedRecord();
    if (mpRecord)
    {
        RetrieveJobData(Simulation::Careers::GetPersonCareerManager(mpRecord));
        mPerformance = RescaleMeterToUIValue(mpRecord->GetNeighborPersonData(PersonCareerManager::kPromotionMeter));
    }
    // Runs last, as it asks HasJob, which depends on the job just retrieved. It also runs without
    // a record, so that the icon slots get their blank picture.
    RetrieveCareerSkills();
}

float SMCareerDetailsTarget::RescaleMeterToUIValue(int value)
{
    if (!GetCareerDataManager())
        return 0.0f;
    // The two ends of the meter are scaled apart, so they need not lie equally far from zero. Half
    // of the maximum gives 0.5 and half of the minimum gives -0.5; dividing by the absolute
    // minimum keeps the minus sign. Zero takes the second way and stays 0.
    const float scaled = value > 0 ? static_cast<float>(value) / CareerDataManager::cMaximumPromotionMeter
                                   : static_cast<float>(value) / std::abs(CareerDataManager::cMinimumPromotionMeter);
    // A value beyond either end of the meter still reads as a full 1 or -1.
    return std::clamp(scaled, -1.0f, 1.0f);
}

void SMCareerDetailsTarget::RetrieveCareerSkills()
{
    // Slots not filled below keep -1, which GetText reads as an empty slot.
    std::fill(std::begin(mSkills), std::end(mSkills), -1);
    const CareerDataManager* careers = GetCareerDataManager();
    if (HasJob() && careers && mpRecord)
    {
        std::vector<int> related;
        const int careerId = mpRecord->GetNeighborPersonData(PersonCareerManager::kCareerID);
        if (const auto career = careers->GetCareerByID(careerId); career.IsValid())
            careers->GetSkillsRelatedToCareer(career.GetID(), related);
        // The first three skills are kept in the order the career data gives them. With five
        // related skills the last two are dropped; with one, slots 1 and 2 stay at -1.
        for (std::size_t i = 0; i < related.size() && i < kSkillSlots; ++i)
            mSkills[i] = related[i];
    }
    for (unsigned int slot = 0; slot < kSkillSlots; ++slot)
    {
        // Both an empty slot and a skill without a picture come out as 0 here, which the install
        // below turns into the blank shader.
        const unsigned int icon = mSkills[slot] >= 0 ? GetCareerScreenServices().SkillIcon(mSkills[slot]) : 0u;
        Install2DObject(mIconNames[static_cast<int>(slot)], icon != 0 ? icon : get_blank_shader_id(), 0);
    }
}

// Whole units only, with the rest cut off: 45 reads as 45 minutes, 125 as 2 hours and "05", 1500
// as 1 day. Zero or less is answered as skipping work.
std::u16string SMCareerDetailsTarget::OnGetJobStart(int minutes) const
{
    if (minutes <= 0)
        return CareerUi("SM1_SkippingWork");
    std::u16string text = CareerUi("SM1_StartsIn") + u" ";
    if (minutes < kMinutesInAnHour)
        return text + CareerDigits("%d ", minutes) + CareerUi("SM1_Minutes");
    if (minutes < kMinutesInAnHour * kHoursInADay)
        return text + CareerDigits("%d ", minutes / kMinutesInAnHour) + CareerUi("SM1_Hour") +
               CareerDigits(" %02d", minutes % kMinutesInAnHour);
    return text + CareerDigits("%d ", minutes / (kMinutesInAnHour * kHoursInADay)) + CareerUi("SM1_Days");
}

std::u16string SMCareerDetailsTarget::GetText(const char* name) const
{
    // Comes before the job check because this text also carries the message for a tav without a
    // career. The texts below are empty without a job.
    if (varcmp(name, "SM1_careerSkillLevel"))
        return HasJob() ? CareerUi("SM1_necessary_skills") : CareerUi("Tav_Menu_No_Careers");
    if (!HasJob())
        return {};
    CareerScreenServices& career = GetCareerScreenServices();
    if (varcmp(name, "SM1_careerName"))
        return career.CareerName(mCareer);
    if (varcmp(name, "SM1_careerRank"))
        return career.JobName(mJob, mPartTime);
    if (varcmp(name, "SM1_careerSalary"))
        return career.JobSalary(mJob, mPartTime);
    if (varcmp(name, "SM1_careerHours"))
        return CareerUi("SM1_WorkingHours") + u" " + career.JobHours(mJob, mPartTime);
    if (varcmp(name, "SM1_workingDays"))
        return CareerUi("SM1_working_days");
    if (varcmp(name, "SM1_careerSchedule"))
        return career.JobDays(mJob, mPartTime);
    if (varcmp(name, "SM1_careerStart"))
        return OnGetJobStart(CareerDataManager::GetMinutesUntilWork(mJob, mPartTime));
    if (varcmp(name, "SM1_careerLevel"))
    {
        const Simulation::Careers::PersonCareerManager* manager = Simulation::Careers::GetPersonCareerManager(mpRecord);
        // Levels count from 0 inside and from 1 on the screen, so 1 is added to both the level and
        // the maximum: level 0 is shown as 1.
        const int level = manager ? manager->GetJobLevel(mPartTime) : 0;
        return CareerUi("SM1_Level") + u" " + CareerDigits("%d", level + 1) +
               CareerDigits("/%d", CareerDataManager::cMaximumJobLevel + 1);
    }
    // The names left are those of the skill slots, where one slot answers to a skill name and a
    // level name. Anything that matches neither in any slot falls out of the loop as empty text.
    for (unsigned int slot = 0; slot < kSkillSlots; ++slot)
    {
        const int skill = mSkills[slot];
        const bool isName = varcmp(name, mSkillNames[static_cast<int>(slot)]);
        const bool isLevel = varcmp(name, mLevelNames[static_cast<int>(slot)]);
        if (!isName && !isLevel)
            continue;
        if (skill < 0)
            return {};
        if (isName)
        {
            std::u16string skillName, description;
            unsigned int icon = 0;
            // The description and icon are filled in by the same call but not used here.
            GetTavMenuServices().GetSkillTexts(skill, skillName, description, icon);
            return skillName;
        }
        const Simulation::Skills::SkillManager* skills = SkillsOf(mpRecord);
        const int current = skills ? skills->GetCurrentLevel(skill) : 0;
        const int maximum = skills ? skills->GetMaximumLevel(skill) : 0;
        return CareerUi("SM1_SkillLevel") + u" " + CareerDigits("%d", current) + CareerDigits("/%d", maximum);
    }
    return {};
}

unsigned short* SMCareerDetailsTarget::GetLocalizable(const char* name)
{
    return NewLocalizedAnswer(SubstituteUITags(GetText(name)));
}

char* SMCareerDetailsTarget::GetVariable(const char* name)
{
    if (!HasJob())
        return NewMovieAnswer("");
    // The meter's size and its sign travel apart: -0.4 is answered as 0.4 here and as "-" by
    // SM1_careerType. A meter at exactly 0 gives "-".
    if (varcmp(name, "SM1_careerPosition"))
        return NewFloatAnswer(std::fabs(mPerformance));
    if (varcmp(name, "SM1_careerType"))
        return NewMovieAnswer(mPerformance > 0.0f ? "+" : "-");
    // Unlike the position, the bonus keeps its sign in the number itself.
    if (varcmp(name, "SM1_careerBonus") && mpRecord)
        return NewFloatAnswer(RescaleMeterToUIValue(mpRecord->GetNeighborPersonData(PersonCareerManager::kDailyGoal)));
    return NewMovieAnswer("");
}

SMCareerFullTimeDetailsTarget::SMCareerFullTimeDetailsTarget()
{
    // Runs after the base constructor, so this name is set over the base's.
    SetName("SMCareerFullTimeDetailsTarget");
}

void SMCareerFullTimeDetailsTarget::RetrieveJobData(const Simulation::Careers::PersonCareerManager* manager)
{
    mPartTime = false;
    const CareerDataManager* careers = GetCareerDataManager();
    if (!manager || !careers)
        return;
    // The false asks the manager for the full-time career and job, and mPartTime has to agree with
    // it, since GetText hands that flag on for the title, pay, hours and level. With an unknown
    // career mJob stays invalid and HasJob is false.
    mCareer = careers->GetCareerByID(manager->GetCareerID(false));
    if (mCareer.IsValid())
        mJob = manager->GetCurrentJob(false);
}

} // namespace UI
