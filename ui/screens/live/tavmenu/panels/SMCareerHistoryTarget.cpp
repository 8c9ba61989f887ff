/*
 * Lists the past jobs of the selected tav and answers the grid's requests for a row's name,
 * description and icon. InitGridData collects the entries, and the other methods look up the
 * career of the entry at a given index. The list's size is also the grid's item count.
 */
#include "ui/screens/live/tavmenu/panels/SMCareerHistoryTarget.h"

#include "simulation/life/careers/CareerData.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/JobHistory.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

namespace UI
{

using Simulation::Careers::Career;

namespace
{

// The career of a history entry; an invalid row without career data or for
// a career the data does not hold.
Career CareerOf(const Simulation::Careers::JobHistory* entry)
{
    const Simulation::Careers::CareerDataManager* careers = GetCareerDataManager();
    return entry && careers ? careers->GetCareerByID(entry->GetCareerID()) : Career();
}

} // namespace

SMCareerHistoryTarget::~SMCareerHistoryTarget() = default;

void SMCareerHistoryTarget::InitGridData()
{
    // Cleared before the manager is looked up, so a tav without one gets an empty list.
    mHistory.clear();
    const Simulation::Careers::PersonCareerManager* manager =
        Simulation::Careers::GetPersonCareerManager(GetTavMenuServices().GetSelectedRecord());
    if (!manager)
        return;
    // Null entries are left out. The pointers are borrowed from the manager's history, so they
    // must not be used after it drops an entry; running this again renews them.
    for (const auto& entry : manager->GetJobHistory())
        if (entry)
            mHistory.push_back(entry.get());
}

void SMCareerHistoryTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    // An index past the end becomes a null entry, and so an invalid career, which leaves the
    // caller's text as it was.
    if (const Career career = CareerOf(index < mHistory.size() ? mHistory[index] : nullptr); career.IsValid())
        out = GetTavMenuServices().GetUIString(career.GetTrackName());
}

void SMCareerHistoryTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    const Career career = CareerOf(index < mHistory.size() ? mHistory[index] : nullptr);
    if (!career.IsValid())
        return;
    // The validity check also covers a career whose job list gives nothing at index 0.
    if (const Simulation::Careers::Job first = career.GetJobs().VectorGetByIndex(0); first.IsValid())
        out = GetTavMenuServices().GetUIString(first.GetDescription());
}

void SMCareerHistoryTarget::OnGetGridNoItemDesc(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("Tav_Menu_No_JobHistory");
}

void SMCareerHistoryTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    // A slot past the end of the list gets the blank shader, while a real entry without a picture
    // gets the placeholder, so the row can still be seen.
    if (index >= mHistory.size())
    {
        Install2DObject(IconName(pageSlot), get_blank_shader_id(), 0);
        return;
    }
    const Career career = CareerOf(mHistory[index]);
    const unsigned int icon =
        career.IsValid() ? GetTavMenuServices().GetCareerObjectIcon(career.GetWorkplaceGUID()) : 0u;
    Install2DObject(IconName(pageSlot), icon != 0 ? icon : get_placeholder_shader_id(), 0);
}

} // namespace UI
