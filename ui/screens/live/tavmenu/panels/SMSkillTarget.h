// The Tav menu's skills panel: the skills the selected tav has started, in
// skill order, with level and progress inside the level.
#pragma once

#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include <vector>

class Neighbor;

namespace Simulation::Skills
{
class SkillManager;
}

namespace UI
{

class SMSkillTarget : public SMGrid1Base
{
public:
    static constexpr int kSkillCount = 14;
    // A skills-table row with this byte set is never listed.
    static constexpr unsigned int kHiddenFlagOffset = 13;

    SMSkillTarget();
    ~SMSkillTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void InstallCommands() override;
    void UnInstallCommands() override;
    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    void OnGetGridNoItemDesc(std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mSkills.size()); }

    bool CanShowSkill(int skill) const;
    // Of the skill shown at the page position; 0 without one.
    int GetSkillLevel(unsigned int position) const;
    int GetSkillSubLevel(unsigned int position) const;
    const std::vector<int>& GetSkills() const { return mSkills; }

private:
    void FillSkillList();
    // The skill of a list index; -1 past the list.
    int SkillAt(unsigned int index) const;

    Neighbor* mpRecord = nullptr;
    Simulation::Skills::SkillManager* mpSkills = nullptr;
    UIStringGenerator mLevelNames;
    UIStringGenerator mSubLevelNames;
    std::vector<int> mSkills;
};

} // namespace UI
