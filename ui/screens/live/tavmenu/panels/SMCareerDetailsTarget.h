// The Tav menu's career details panel: where the selected tav's job stands
// (career, title, pay, hours and days, time until the next shift, level, the
// performance and bonus meters) and the career's skills with the tav's
// levels in them. The base reads every text of one job; which of the tav's
// jobs that is, the derived panel decides.
#pragma once

#include "simulation/life/careers/CareerData.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>

class Neighbor;

namespace Simulation::Careers
{
class PersonCareerManager;
}

namespace UI
{

class SMCareerDetailsTarget : public Level2Base
{
public:
    static constexpr unsigned int kSkillSlots = 3;
    static constexpr const char* kPath = "_root.SM1";

    SMCareerDetailsTarget();
    ~SMCareerDetailsTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnHighlight(const char*) override {}
    void OnButtonSelect(const char*) override {}
    void OnButtonBack(const char*) override {}
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override;
    virtual void InstallCommands();
    virtual void UnInstallCommands();
    virtual void InitGridData();
    virtual void RetrieveJobData(const Simulation::Careers::PersonCareerManager* manager) = 0;

    bool HasJob() const { return mJob.IsValid(); }
    // A promotion or bonus meter as -1 to 1: gains against the top of the
    // meter, losses against its bottom.
    static float RescaleMeterToUIValue(int value);
    // The time until the next shift, in minutes below an hour, hours and
    // minutes below a day, else days.
    std::u16string OnGetJobStart(int minutesUntilWork) const;
    // The answer to a text name of the panel; empty for an unknown one.
    std::u16string GetText(const char* name) const;
    // -1 for an empty slot.
    int GetSkillInSlot(unsigned int slot) const { return slot < kSkillSlots ? mSkills[slot] : -1; }
    float GetPerformance() const { return mPerformance; }

protected:
    void RetrieveCareerSkills();

    bool mPartTime = false;
    Simulation::Careers::Career mCareer;
    Simulation::Careers::Job mJob;
    Neighbor* mpRecord = nullptr;
    float mPerformance = 0.0f;
    int mSkills[kSkillSlots] = {-1, -1, -1};

private:
    void InstallNames(bool on);

    UIStringGenerator mIconNames;
    UIStringGenerator mSkillNames;
    UIStringGenerator mLevelNames;
};

// The panel of the tav's full-time job.
class SMCareerFullTimeDetailsTarget : public SMCareerDetailsTarget
{
public:
    SMCareerFullTimeDetailsTarget();
    void RetrieveJobData(const Simulation::Careers::PersonCareerManager* manager) override;
};

} // namespace UI
