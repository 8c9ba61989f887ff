// The Tav menu's moodlets panel: the selected tav's mood bar and up to
// twelve of its moodlets as they stood when the panel loaded, each with its
// icon, name, description, mood points, hours left and sign.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>
#include <vector>

class Neighbor;

namespace Simulation::Moodlets
{
class MoodletInstance;
}

namespace UI
{

class SMMoodletsTarget : public Level2Base
{
public:
    static constexpr unsigned int kMaxMoodlets = 12;
    static constexpr int kGermanLanguage = 3;

    SMMoodletsTarget();
    ~SMMoodletsTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnHighlight(const char* name) override { UpdateCurrentStatus(name); }
    void OnButtonSelect(const char* name) override { UpdateCurrentStatus(name); }
    void OnButtonBack(const char*) override {}
    void OnLoad() override;
    void OnEnter() override {}
    void OnExit() override;
    virtual void InstallCommands();
    virtual void UnInstallCommands();
    virtual void InitGridData();

    unsigned int GetCurrentMoodletsCount() const;
    unsigned int GetSelected() const { return mSelected; }
    // Empty for an index at or past the count.
    std::u16string GetMoodletTime(unsigned int index) const;
    std::u16string GetMoodletPoints(unsigned int index) const;

private:
    void UpdateCurrentStatus(const char* name);
    void InstallNames(bool on);
    void DisplayIcons();
    const Simulation::Moodlets::MoodletInstance* At(unsigned int index) const;

    UIStringGenerator mNameNames;
    UIStringGenerator mDescriptionNames;
    UIStringGenerator mTimeNames;
    UIStringGenerator mIconNames;
    UIStringGenerator mPointsNames;
    UIStringGenerator mStateNames;
    Neighbor* mpRecord = nullptr;
    std::vector<Simulation::Moodlets::MoodletInstance*> mMoodlets;
    unsigned int mSelected = 0;
};

} // namespace UI
