// The Tav menu's opportunities panel: the selected tav's active
// opportunities with their deadlines, available hours, progress and whether
// they are new, and cancelling one after a yes/no question.
#pragma once

#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include <vector>

namespace Simulation::Opportunities
{
class OpportunityStatus;
class PersonOpportunityManager;
} // namespace Simulation::Opportunities

namespace UI
{

class SMOpportunityTarget : public SMGrid1Base
{
public:
    SMOpportunityTarget();
    ~SMOpportunityTarget() override;

    char* GetVariable(const char* name) override;
    void OnButtonSelect(const char* name) override;
    void InstallCommands() override;
    void UnInstallCommands() override;
    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    void OnGetGridNoItemDesc(std::u16string& out) override;
    bool HasGridInstructions() const override { return true; }
    void OnGetGridInstructions(std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mList.size()); }
    unsigned short* GetLocalizable(const char* name) override;

    bool IsItemValid(unsigned int index) const { return index < mList.size() && mList[index]; }
    // The time-out line (when the opportunity has one) and the available
    // hours line.
    std::u16string GetOpportunityData(unsigned int index) const;
    // Set more than a game day ago.
    bool IsNewOpportunity(unsigned int index) const;
    // 0 to 1.
    float GetOpportunityProgress(unsigned int index) const;
    int GetOpportunityTime(unsigned int index) const;

    void DisplayWarningWindow(unsigned int index);
    void OpportunityDeleteSelectionCallback(int answer);
    unsigned int GetPendingIndex() const { return mPendingIndex; }

private:
    void InstallNames(bool on);
    Simulation::Opportunities::PersonOpportunityManager* Manager() const;

    UIStringGenerator mNewNames;
    UIStringGenerator mProgressNames;
    std::vector<Simulation::Opportunities::OpportunityStatus*> mList;
    unsigned int mPendingIndex = 0;
};

} // namespace UI
