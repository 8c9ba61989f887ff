/*
 * Fills the shared grid with the selected tav's active opportunities and lets the player cancel
 * one. InitGridData loads the list, and the grid callbacks and variable reads index into it after
 * checking IsItemValid. Movie names carry a buffer slot, which GetIndexInBuffer turns into a list
 * index first. Cancelling runs from OnButtonSelect through a yes/no window to the callback, which
 * ends the opportunity, reloads the list and tells the movie.
 */
#include "ui/screens/live/tavmenu/panels/SMOpportunityTarget.h"

#include "foundation/text/Printf.h"
#include "simulation/life/opportunities/OpportunityStatus.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "ui/core/host/VurViewer.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <cstring>

namespace UI
{

using Simulation::Opportunities::Opportunity;
using Simulation::Opportunities::PersonOpportunityManager;

namespace
{

std::u16string OpportunityNumber(int value)
{
    // The digits and minus sign are plain ASCII, so widening each char gives the right UTF-16
    // text.
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

std::u16string OpportunityUi(const char* key)
{
    return GetTavMenuServices().GetUIString(key);
}

} // namespace

SMOpportunityTarget::SMOpportunityTarget()
{
    SetName("SMOpportunityTarget");
    mNewNames.GenerateString("SM1_grid1New_%s", kSlots, 1);
    mProgressNames.GenerateString("SM1_grid1Progress_%s", kSlots, 1);
}

SMOpportunityTarget::~SMOpportunityTarget() = default;

void SMOpportunityTarget::InstallNames(bool on)
{
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        on ? InstallGetVariableCommand(mNewNames[i]) : UnInstallGetVariableCommand(mNewNames[i]);
        on ? InstallGetVariableCommand(mProgressNames[i]) : UnInstallGetVariableCommand(mProgressNames[i]);
    }
}

void SMOpportunityTarget::InstallCommands()
{
    // The base registers the grid's own names, so both this and the matching removal must call it;
    // InstallNames only covers the new and progress names.
    SMGrid1Base::InstallCommands();
    InstallNames(true);
}

void SMOpportunityTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    InstallNames(false);
}

// Looked up at each call from the currently selected record, so callers test for null each time.
PersonOpportunityManager* SMOpportunityTarget::Manager() const
{
    return Simulation::Opportunities::GetPersonOpportunityManager(GetTavMenuServices().GetSelectedRecord());
}

// Fills the list that every index in this class refers to. After a cancel it is loaded again, so
// an index taken earlier may then mean another opportunity.
void SMOpportunityTarget::InitGridData()
{
    if (const PersonOpportunityManager* manager = Manager())
        manager->GetActiveOpportunities(mList);
}

void SMOpportunityTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    // An invalid index leaves the output untouched.
    if (IsItemValid(index))
        out = mList[index]->GetTexts().GetLocString(0);
}

void SMOpportunityTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    if (!IsItemValid(index))
        return;
    const auto& texts = mList[index]->GetTexts();
    // The data block ends in a line break, so the first text starts on its own line; a blank line
    // parts it from the second. Without a definition the block is empty and the texts stand alone.
    out = GetOpportunityData(index) + texts.GetLocString(1) + u"\n\n" + texts.GetLocString(2);
}

void SMOpportunityTarget::OnGetGridNoItemDesc(std::u16string& out)
{
    out = OpportunityUi("Tav_Menu_No_Opportunities");
}

void SMOpportunityTarget::OnGetGridInstructions(std::u16string& out)
{
    out = OpportunityUi("SM1_Cancel_Opportunity");
}

unsigned short* SMOpportunityTarget::GetLocalizable(const char* name)
{
    return NewLocalizedAnswer(SubstituteUITags(GetGridText(name)));
}

void SMOpportunityTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    // Three outcomes: blank for a slot with no opportunity, the definition's icon, or the
    // placeholder when the opportunity has no definition.
    unsigned int icon = get_blank_shader_id();
    if (Manager() && IsItemValid(index))
    {
        const Opportunity* definition = PersonOpportunityManager::GetOpportunityDefinition(mList[index]->GetName());
        icon = definition ? definition->GetIcon() : get_placeholder_shader_id();
    }
    Install2DObject(IconName(pageSlot), icon, 0);
}

std::u16string SMOpportunityTarget::GetOpportunityData(unsigned int index) const
{
    const PersonOpportunityManager* manager = Manager();
    if (!manager || !IsItemValid(index))
        return {};
    // The list entry holds this tav's status, while the icon, deadline flag and available hours
    // come from the definition, found by name.
    const Opportunity* definition = PersonOpportunityManager::GetOpportunityDefinition(mList[index]->GetName());
    if (!definition)
        return {};
    std::u16string out;
    // An untimed opportunity counts as 0 hours left, which drops the time-out line just as a
    // run-out one does.
    const int left = definition->IsTimed() ? manager->GetTimeRemainingBeforeTimeOutInHours(mList[index]->GetName()) : 0;
    if (left > 0)
    {
        // Splits the hours into days and a rest and leaves out a part that is zero. With a 24-hour
        // day, 50 hours reads as 2 days and 2 hours, and 48 as 2 days alone.
        const int days = left / GameTime::HoursInADay;
        const int hours = left % GameTime::HoursInADay;
        out += OpportunityUi("SM1_OpportunityTimeout");
        if (days > 0)
            out += u" " + OpportunityNumber(days) + u" " + OpportunityUi("SM1_Days");
        if (hours > 0)
            out += u" " + OpportunityNumber(hours) + u" " + OpportunityUi("SM1_Hour");
        out += u"\n";
    }
    TavMenuServices& game = GetTavMenuServices();
    // The start and end are kept in seconds and turned into hours for the time text. This line is
    // written for untimed opportunities too.
    out += OpportunityUi("SM1_OpportunityTimeAvailable") + u" " +
           game.GetTimeString(definition->GetTargetStartTime() / GameTime::SecondsInAnHour, 0) + u" - " +
           game.GetTimeString(definition->GetTargetEndTime() / GameTime::SecondsInAnHour, 0) + u"\n";
    return out;
}

bool SMOpportunityTarget::IsNewOpportunity(unsigned int index) const
{
    if (!IsItemValid(index))
        return false;
    GameTime stale = mList[index]->GetSaveTime();
    stale.AddTime(0, 0, 1, 0, 0, 0);
    return stale < GetTavMenuServices().Now();
}

float SMOpportunityTarget::GetOpportunityProgress(unsigned int index) const
{
    // The status counts in percent and the movie wants a fraction: 45 becomes 0.45, which
    // GetVariable sends as "0.45".
    return IsItemValid(index) ? mList[index]->GetCompletionStatus() / 100.0f : 0.0f;
}

int SMOpportunityTarget::GetOpportunityTime(unsigned int index) const
{
    const PersonOpportunityManager* manager = Manager();
    return manager && IsItemValid(index) ? manager->GetTimeRemainingBeforeTimeOutInHours(mList[index]->GetName()) : 0;
}

char* SMOpportunityTarget::GetVariable(const char* name)
{
    // The number in these names is a buffer slot like the grid's names and
    // descriptions, not a list index: from the third page on the two differ.
    unsigned int slot = 0;
    if (ReadMovieIndex(name, "SM1_grid1New_", kSlots, slot))
        return NewNumberAnswer(IsNewOpportunity(GetIndexInBuffer(slot)) ? 1 : 0);
    if (ReadMovieIndex(name, "SM1_grid1Progress_", kSlots, slot))
    {
        char text[32] = {};
        Snprintf(text, sizeof text, "%.2f", static_cast<double>(GetOpportunityProgress(GetIndexInBuffer(slot))));
        return NewMovieAnswer(text);
    }
    // Names that are not this panel's own go on to the grid.
    return SMGrid1Base::GetVariable(name);
}

void SMOpportunityTarget::OnButtonSelect(const char* name)
{
    // The selection moves first, for any name; the question follows only when the name holds a
    // grid slot.
    UpdateCurrentStatus(name);
    unsigned int slot = 0;
    if (ReadMovieIndex(name, "grid1_", kSlots, slot))
        DisplayWarningWindow(GetIndexInBuffer(slot));
}

void SMOpportunityTarget::DisplayWarningWindow(unsigned int index)
{
    // The answer comes back later with only a number, so the index is kept here for the callback.
    // The null pointer only tells makeFunctor which functor type to build. The functor calls this
    // object, so the panel must still exist when the player answers.
    mPendingIndex = index;
    GetTavMenuServices().ShowYesNoWindow("SM1_OpportunityCancelMsg",
                                         makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this,
                                                     &SMOpportunityTarget::OpportunityDeleteSelectionCallback));
}

void SMOpportunityTarget::OpportunityDeleteSelectionCallback(int answer)
{
    PersonOpportunityManager* manager = Manager();
    // Answer 0 is the one that cancels; any other leaves everything as it is. The manager and
    // index are checked here, at the time of the answer, because DisplayWarningWindow stores the
    // index unchecked.
    if (answer != 0 || !manager || !IsItemValid(mPendingIndex))
        return;
    // The name is read from the old list, so this must come before the reload. The focus then goes
    // back to the first item, since the old place may be gone: cancelling the last of three leaves
    // only indexes 0 and 1. The movie is told last, when the new list is ready to be read.
    manager->EndOpportunity(mList[mPendingIndex]->GetName(), Simulation::Opportunities::kCancelled);
    InitGridData();
    SetCurrentFocusInPage(0);
    VurViewer_CallFunction("Engine_removeGridItem_Flash", nullptr, kPath, 0, nullptr);
}

} // namespace UI
