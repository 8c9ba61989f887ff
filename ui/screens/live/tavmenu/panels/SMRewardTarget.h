// The Tav menu's lifetime reward panel: the sixteen lifetime rewards with
// their price, whether the tav owns one or is too young for it, and buying
// one with the tav's lifetime-happiness points.
#pragma once

#include "ui/screens/live/tavmenu/SMGrid1Base.h"

class Neighbor;

namespace Simulation
{
class PersonLifetimeRewardManager;
}

namespace UI
{

class SMRewardTarget : public SMGrid1Base
{
public:
    static constexpr unsigned int kRewardCount = 16;

    SMRewardTarget();
    ~SMRewardTarget() override;

    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void InstallCommands() override;
    void UnInstallCommands() override;
    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    bool HasGridInstructions() const override { return true; }
    void OnGetGridInstructions(std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    bool IsGridItemEnable(unsigned int index) const override;
    unsigned int GetTotalInPages() const override { return kRewardCount; }

    bool CanBuyReward(unsigned int index) const;

private:
    void InstallNames(bool on);
    Simulation::PersonLifetimeRewardManager* Rewards() const;

    UIStringGenerator mPriceNames;
    UIStringGenerator mActiveNames;
    Neighbor* mpRecord = nullptr;
};

} // namespace UI
