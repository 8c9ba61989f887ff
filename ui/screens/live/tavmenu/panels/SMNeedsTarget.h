// The Tav menu's needs panel: the selected tav's six needs, each as a state
// of one to five steps, a bar and a name and description. A baby has no fun
// to show, so its last need is hidden.
#pragma once

#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/support/UIStringGenerator.h"

class Neighbor;

namespace Simulation
{
class CommodityManager;
}

namespace UI
{

class SMNeedsTarget : public Level2Base
{
public:
    static constexpr unsigned int kNeedCount = 6;
    static constexpr const char* kPath = "_root.SM1";

    struct stNeedRow
    {
        unsigned int commodityKind;
        const char* nameKey;
        const char* descriptionKey;
        int thresholds[4];
    };
    static const stNeedRow kNeedRows[kNeedCount];

    SMNeedsTarget();
    ~SMNeedsTarget() override;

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

    // 0 for a position past the table.
    static unsigned int GetNeedsCommodityKind(unsigned int position);
    bool CanShowNeed(unsigned int position) const;
    // 1 to 5; 1 for a hidden need.
    int GetNeedsState(unsigned int position) const;
    // 0 to 1; 0 for a hidden need.
    float GetNeedsPercentage(unsigned int position) const;
    std::u16string GetNeedsName(unsigned int position) const;
    std::u16string GetNeedsDesc(unsigned int position) const;
    unsigned int GetSelected() const { return mSelected; }

private:
    void UpdateCurrentStatus(const char* name);
    void InstallNames(bool on);
    float NeedValue(unsigned int position) const;

    UIStringGenerator mStateNames;
    UIStringGenerator mPercentageNames;
    UIStringGenerator mMoodletEffectNames;
    UIStringGenerator mNameNames;
    UIStringGenerator mDescriptionNames;
    UIStringGenerator mIconNames;
    Neighbor* mpRecord = nullptr;
    Simulation::CommodityManager* mpCommodities = nullptr;
    unsigned int mSelected = 0;
};

} // namespace UI
