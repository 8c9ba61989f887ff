/*
 * Lists the skills in which the selected record has points and answers the movie's requests for
 * their level and progress. InitGridData must come first, as it fetches the skill manager and
 * fills mSkills, through which grid indices are turned into skill numbers. Levels are read live,
 * but the list is not rebuilt, so a newly started skill appears only after the next InitGridData.
 */
#include "ui/screens/live/tavmenu/panels/SMSkillTarget.h"

#include "simulation/person/motives/SkillManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

namespace UI
{

SMSkillTarget::SMSkillTarget()
{
    mLevelNames.GenerateString("SM1_grid1SkillLevel_%s", kSlots, 1);
    mSubLevelNames.GenerateString("SM1_grid1SkillSubLevel_%s", kSlots, 1);
}

SMSkillTarget::~SMSkillTarget() = default;

void SMSkillTarget::InstallCommands()
{
    SMGrid1Base::InstallCommands();
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        InstallGetVariableCommand(mLevelNames[i]);
        InstallGetVariableCommand(mSubLevelNames[i]);
    }
}

void SMSkillTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        UnInstallGetVariableCommand(mLevelNames[i]);
        UnInstallGetVariableCommand(mSubLevelNames[i]);
    }
}

void SMSkillTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
    // Has to come before FillSkillList, which finds no skill to show while mpSkills is null.
    mpSkills = Simulation::Skills::GetSkillManager(mpRecord);
    FillSkillList();
}

void SMSkillTarget::FillSkillList()
{
    mSkills.clear();
    for (int skill = 0; skill < kSkillCount; ++skill)
        if (CanShowSkill(skill))
            mSkills.push_back(skill);
}

bool SMSkillTarget::CanShowSkill(int skill) const
{
    const Simulation::Skills::SkillData* row = Simulation::Skills::SkillManager::GetSkillQData(skill);
    // kHiddenFlagOffset counts from the start of the row, so the offset of category is subtracted
    // to get an index within that array.
    if (!row || row->category[kHiddenFlagOffset - Simulation::Skills::SkillsDataRow::kCategoryOffset])
        return false;
    const Simulation::Skills::Skill* record = mpSkills ? mpSkills->GetSkill(skill) : nullptr;
    // A record with 0 points counts as not started.
    return record && record->GetPoints() > 0.0f;
}

// Turns a grid index into a skill number. If skills 2, 5 and 9 are listed, index 1 gives 5 and
// index 3 gives -1.
int SMSkillTarget::SkillAt(unsigned int index) const
{
    return index < mSkills.size() ? mSkills[index] : -1;
}

int SMSkillTarget::GetSkillLevel(unsigned int position) const
{
    const int skill = SkillAt(GetIndexInPages(position));
    // The manager's level 0 is answered as 1, which keeps it apart from the 0 for a position
    // without a skill.
    return skill < 0 || !mpSkills ? 0 : mpSkills->GetCurrentLevel(skill) + 1;
}

int SMSkillTarget::GetSkillSubLevel(unsigned int position) const
{
    const int skill = SkillAt(GetIndexInPages(position));
    return skill < 0 || !mpSkills ? 0 : mpSkills->GetCurrentLevelProgress(skill);
}

void SMSkillTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    std::u16string description;
    unsigned int icon = 0;
    // GetSkillTexts fills name, description and icon together, so the two not wanted go into
    // locals. Without a skill, out is left alone.
    if (const int skill = SkillAt(index); skill >= 0)
        GetTavMenuServices().GetSkillTexts(skill, out, description, icon);
}

void SMSkillTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    std::u16string name;
    unsigned int icon = 0;
    if (const int skill = SkillAt(index); skill >= 0)
        GetTavMenuServices().GetSkillTexts(skill, name, out, icon);
}

void SMSkillTarget::OnGetGridNoItemDesc(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("Tav_Menu_No_Skills");
}

void SMSkillTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    std::u16string name;
    std::u16string description;
    unsigned int icon = 0;
    const int skill = SkillAt(index);
    // Resets the icon if the lookup fails, so that a partly filled result cannot be shown and the
    // blank is used.
    if (skill < 0 || !GetTavMenuServices().GetSkillTexts(skill, name, description, icon))
        icon = 0;
    Install2DObject(IconName(pageSlot), icon != 0 ? icon : get_blank_shader_id(), 0);
}

char* SMSkillTarget::GetVariable(const char* name)
{
    unsigned int position = 0;
    if (ReadMovieIndex(name, "SM1_grid1SkillLevel_", kSlots, position))
        return NewNumberAnswer(GetSkillLevel(position));
    // The division drops the remainder: a progress of 57 is answered as 5, and 9 as 0.
    if (ReadMovieIndex(name, "SM1_grid1SkillSubLevel_", kSlots, position))
        return NewNumberAnswer(GetSkillSubLevel(position) / 10);
    return SMGrid1Base::GetVariable(name);
}

unsigned short* SMSkillTarget::GetLocalizable(const char* name)
{
    // This panel adds no text names of its own, so whatever GetGridText returns is the whole
    // answer.
    return NewLocalizedAnswer(SubstituteUITags(GetGridText(name)));
}

} // namespace UI
