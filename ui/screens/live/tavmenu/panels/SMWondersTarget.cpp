/*
 * Offers a fixed table of karma powers priced in lifetime-happiness points. The table, shared by
 * all instances, gives the grid its texts, pictures and prices, and CanUseWonder decides both
 * whether an item is enabled and whether a press on it counts. A press starts the karma cursor and
 * closes the menu, so payment happens later in a static callback that needs no panel. That
 * callback takes its tav and power from the cursor's data and checks the points a second time.
 */
#include "ui/screens/live/tavmenu/panels/SMWondersTarget.h"

#include "engine/resource/EResourceManager.h"
#include "interactors/tools/KarmaPowerManipulator.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <cmath>

namespace UI
{

// The position of a row must equal its karmaType, since GetWondersPriceValue indexes the table by
// type. The numbers inside the text keys follow another order: the row of type 3 reads karma12.
// The row that waits for its feature has to stay last, because GetTotalInPages hides it by
// shortening the count. The leading 0 marks a picture id not yet computed.
SMWondersTarget::stWonderRow SMWondersTarget::kLayoutWonders[kWonderCount] = {
    {0, "K_NUDIST_CAMP", "objectsdb/misc:KarmaPowers.karma1.Name", "objectsdb/misc:KarmaPowers.karma1.Description", 0,
     "Nudist camp", 3000},
    {0, "K_INSTANT_BUFF", "objectsdb/misc:KarmaPowers.karma2.Name", "objectsdb/misc:KarmaPowers.karma2.Description", 1,
     "Instant buff", 1000},
    {0, "K_INSTANT_DEBUFF", "objectsdb/misc:KarmaPowers.karma3.Name", "objectsdb/misc:KarmaPowers.karma3.Description",
     2, "Instant debuff", 3000},
    {0, "K_EPICFAIL", "objectsdb/misc:KarmaPowers.karma12.Name", "objectsdb/misc:KarmaPowers.karma12.Description", 3,
     "Epic Fail", 2000},
    {0, "K_INSTANTWEALTH", "objectsdb/misc:KarmaPowers.karma11.Name", "objectsdb/misc:KarmaPowers.karma11.Description",
     4, "Instant Wealth", 5000},
    {0, "K_FURY", "objectsdb/misc:KarmaPowers.karma8.Name", "objectsdb/misc:KarmaPowers.karma8.Description", 5, "Fury",
     2000},
    {0, "K_MAKE_IT_RAIN", "objectsdb/misc:KarmaPowers.karma9.Name", "objectsdb/misc:KarmaPowers.karma9.Description", 6,
     "Make_it_Rain", 500},
    {0, "K_LOVE_POTION", "objectsdb/misc:KarmaPowers.karma7.Name", "objectsdb/misc:KarmaPowers.karma7.Description", 7,
     "Love potion", 2000},
};

// The fraction is cut, not rounded, so 2999.9 reads 2999 and does not look like enough for a price
// of 3000. The text holds only digits and perhaps a minus sign, so widening it char by char is
// exact.
std::u16string LifetimePointsText(float score)
{
    const std::string text = std::to_string(static_cast<long long>(std::trunc(score)));
    return std::u16string(text.begin(), text.end());
}

SMWondersTarget::SMWondersTarget()
{
    SetName("SMWondersTarget");
    mProgressNames.GenerateString("SM1_grid1Progress_%s", kSlots, 1);
    mPriceNames.GenerateString("SM1_grid1Price_%s", kSlots, 1);
    mNewNames.GenerateString("SM1_grid1New_%s", kSlots, 1);
}

SMWondersTarget::~SMWondersTarget() = default;

void SMWondersTarget::StartupWonders()
{
    // An id of 0 means not computed yet, so opening the panel again costs no further hashing.
    for (stWonderRow& row : kLayoutWonders)
        if (row.imageId == 0)
            row.imageId = EResourceManager::CalcId(row.image, true);
}

// Installing and uninstalling share this one list so that the two cannot drift apart; a name added
// here is handled both ways.
void SMWondersTarget::InstallNames(bool on)
{
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        on ? InstallGetVariableCommand(mProgressNames[i]) : UnInstallGetVariableCommand(mProgressNames[i]);
        on ? InstallGetVariableCommand(mNewNames[i]) : UnInstallGetVariableCommand(mNewNames[i]);
        on ? InstallGetLocalizableCommand(mPriceNames[i]) : UnInstallGetLocalizableCommand(mPriceNames[i]);
    }
    on ? InstallGetLocalizableCommand("SM1_grid1LifetimePts") : UnInstallGetLocalizableCommand("SM1_grid1LifetimePts");
}

void SMWondersTarget::InstallCommands()
{
    SMGrid1Base::InstallCommands();
    InstallNames(true);
}

void SMWondersTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    InstallNames(false);
}

void SMWondersTarget::InitGridData()
{
    // The ids must be in the table before RefreshGridIcon hands them to the movie.
    StartupWonders();
    mpRecord = GetTavMenuServices().GetSelectedRecord();
}

// Eight items with the feature unlocked, otherwise seven, which leaves out index 7. Names,
// descriptions, prices and CanUseWonder all use this bound.
unsigned int SMWondersTarget::GetTotalInPages() const
{
    return GetTavMenuServices().IsFeatureUnlocked(kLastRowFeature) ? kWonderCount : kWonderCount - 1;
}

void SMWondersTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    // The keys name data texts, not UI ones: they are looked up as they stand.
    if (index < GetTotalInPages())
        out = GetTavMenuServices().GetDataString(kLayoutWonders[index].nameKey);
}

void SMWondersTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    if (index < GetTotalInPages())
        out = GetTavMenuServices().GetDataString(kLayoutWonders[index].descriptionKey);
}

void SMWondersTarget::OnGetGridInstructions(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("SM1_select");
}

void SMWondersTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    Install2DObject(IconName(pageSlot), index < kWonderCount ? kLayoutWonders[index].imageId : get_blank_shader_id(),
                    0);
}

int SMWondersTarget::GetWondersPriceValue(int karmaType)
{
    // The type comes from the cursor's data as a plain int, so both ends of the range are tested
    // before the table is read.
    return karmaType >= 0 && karmaType < static_cast<int>(kWonderCount) ? kLayoutWonders[karmaType].price : 0;
}

// The index test comes first because the later price test reads the table with it. Points equal to
// the price are enough: 3000 points buy a power costing 3000. A running karma cursor, a missing
// record or a selected ghost each rule the power out.
bool SMWondersTarget::CanUseWonder(unsigned int index) const
{
    TavMenuServices& game = GetTavMenuServices();
    return index < GetTotalInPages() && !game.IsKarmaCursorActive() && mpRecord &&
           mpRecord->GetLifetimeHappinessScore() >= static_cast<float>(kLayoutWonders[index].price) &&
           !game.IsSelectedGhost();
}

char* SMWondersTarget::GetVariable(const char* name)
{
    unsigned int slot = 0;
    // Progress reads 0 and the new mark reads 1 for any slot, whatever the power.
    if (ReadMovieIndex(name, "SM1_grid1Progress_", kSlots, slot))
        return NewFloatAnswer(0.0f);
    if (ReadMovieIndex(name, "SM1_grid1New_", kSlots, slot))
        return NewNumberAnswer(1);
    return SMGrid1Base::GetVariable(name);
}

unsigned short* SMWondersTarget::GetLocalizable(const char* name)
{
    // The shared grid texts are tried first; an empty result means the name may be one of this
    // panel's own.
    std::u16string text = GetGridText(name);
    unsigned int slot = 0;
    if (!text.empty())
        return NewLocalizedAnswer(text);
    if (ReadMovieIndex(name, "SM1_grid1Price_", kItemsPerPage, slot))
    {
        // The slot here counts within the page, so it is converted to a table index; a slot past
        // the last item gives an empty price.
        if (const unsigned int index = GetIndexInPages(slot); index < GetTotalInPages())
        {
            const std::string price = std::to_string(kLayoutWonders[index].price);
            text.assign(price.begin(), price.end());
        }
    }
    else if (varcmp(name, "SM1_grid1LifetimePts") && mpRecord)
        text = LifetimePointsText(mpRecord->GetLifetimeHappinessScore());
    return NewLocalizedAnswer(text);
}

void SMWondersTarget::OnButtonSelect(const char* name)
{
    UpdateCurrentStatus(name);
    unsigned int slot = 0;
    // Eight rows at most, five a page: the buffer slot is the row.
    if (ReadMovieIndex(name, "grid1_", kSlots, slot) && CanUseWonder(slot))
        SetKarmaPowerMode(kLayoutWonders[slot].karmaType);
}

void SMWondersTarget::SetKarmaPowerMode(int karmaType)
{
    TavMenuServices& game = GetTavMenuServices();
    game.StartKarmaCursor(karmaType, &SMWondersTarget::static_KarmaPowerCallback);
    // The menu goes even when the cursor is refused; this panel goes with
    // it, so nothing follows.
    game.CloseMenu();
}

// Static because the panel is gone by the time the cursor reports back. Data of another type, an
// unsuccessful cast or a missing neighbor costs nothing.
void SMWondersTarget::static_KarmaPowerCallback(const InteractorModule::Interactor::CallbackData* data)
{
    const auto* karma = dynamic_cast<const InteractorModule::KarmaPowerManipulator::CallbackData*>(data);
    if (!karma || karma->state != InteractorModule::kNotifySuccess || !karma->neighbor)
        return;
    // The points are read from the neighbor in the cursor's data, as they stand now. With 3500
    // points and a price of 3000, 500 remain; with 2500 the player is told and the score stays.
    const float score = karma->neighbor->GetLifetimeHappinessScore();
    const float price = static_cast<float>(GetWondersPriceValue(karma->karmaType));
    // The points may have gone on something else while the cursor was out.
    if (score < price)
    {
        GetTavMenuServices().TellPlayer("SM1_KarmaPowerNotPaid");
        return;
    }
    karma->neighbor->SetLifetimeHappinessScore(score - price);
}

} // namespace UI
