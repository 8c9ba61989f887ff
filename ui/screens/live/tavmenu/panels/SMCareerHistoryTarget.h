// The Tav menu's career history panel: a row for every job the selected tav
// has left, with its career's name, picture and the career's first job's
// description.
#pragma once

#include "ui/screens/live/tavmenu/SMGrid1Base.h"

#include <vector>

namespace Simulation::Careers
{
class JobHistory;
}

namespace UI
{

class SMCareerHistoryTarget : public SMGrid1Base
{
public:
    SMCareerHistoryTarget() = default;
    ~SMCareerHistoryTarget() override;

    void InitGridData() override;
    void OnGetGridName(unsigned int index, std::u16string& out) override;
    void OnGetGridDesc(unsigned int index, std::u16string& out) override;
    void OnGetGridNoItemDesc(std::u16string& out) override;
    void RefreshGridIcon(unsigned int index, unsigned int pageSlot) override;
    unsigned int GetTotalInPages() const override { return static_cast<unsigned int>(mHistory.size()); }

private:
    std::vector<const Simulation::Careers::JobHistory*> mHistory;
};

} // namespace UI
