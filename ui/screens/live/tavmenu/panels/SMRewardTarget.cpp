/*
 * Serves a fixed list of rewards to the movie and handles buying one. The grid index is the reward
 * number itself, so there is no list to build. InitGridData has to run first to set mpRecord, from
 * which the reward manager is looked up again at each use; without a manager the names and icons
 * still appear, but nothing has a price or can be bought. Ownership and age are read live, so a
 * purchase only needs a page refresh to show.
 */
#include "ui/screens/live/tavmenu/panels/SMRewardTarget.h"

#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"
#include "ui/screens/live/tavmenu/panels/SMWondersTarget.h"

#include <algorithm>

namespace UI
{

using Simulation::PersonLifetimeRewardManager;

namespace
{

// ", " and the note in the notes' colour; the note's spaces become
// underscores, as the movie's text field expects.
std::u16string RewardNote(const char* key)
{
    std::u16string note = GetTavMenuServices().GetUIString(key);
    // Runs before the prefix is joined on, so the space after the comma survives: "Too young"
    // becomes ", <COLOR_FF001D47>Too_young".
    std::replace(note.begin(), note.end(), u' ', u'_');
    return u", <COLOR_FF001D47>" + note;
}

} // namespace

SMRewardTarget::SMRewardTarget()
{
    SetName("SMRewardTarget");
    mPriceNames.GenerateString("SM1_grid1RewardPrice_%s", kSlots, 1);
    mActiveNames.GenerateString("SM1_isActive_%s", kSlots, 1);
}

SMRewardTarget::~SMRewardTarget() = default;

// The price and active names go by slot, while the points total is a single name and stays outside
// the loop.
void SMRewardTarget::InstallNames(bool on)
{
    for (int i = 0; i < static_cast<int>(kSlots); ++i)
    {
        on ? InstallGetLocalizableCommand(mPriceNames[i]) : UnInstallGetLocalizableCommand(mPriceNames[i]);
        on ? InstallGetVariableCommand(mActiveNames[i]) : UnInstallGetVariableCommand(mActiveNames[i]);
    }
    on ? InstallGetLocalizableCommand("SM1_grid1LifetimePts") : UnInstallGetLocalizableCommand("SM1_grid1LifetimePts");
}

void SMRewardTarget::InstallCommands()
{
    SMGrid1Base::InstallCommands();
    InstallNames(true);
}

void SMRewardTarget::UnInstallCommands()
{
    SMGrid1Base::UnInstallCommands();
    InstallNames(false);
}

void SMRewardTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
}

PersonLifetimeRewardManager* SMRewardTarget::Rewards() const
{
    return Simulation::GetPersonLifetimeRewardManager(mpRecord);
}

// True for a reward not yet owned and suitable for the tav's age. Cost is not compared with points
// here, so true does not promise that BuyLifetimeReward will succeed.
bool SMRewardTarget::CanBuyReward(unsigned int index) const
{
    const PersonLifetimeRewardManager* rewards = Rewards();
    const auto reward = static_cast<unsigned short>(index);
    // The range test comes first because the cast narrows: 65536 would become reward 0, but it is
    // refused before reward is used.
    return index < kRewardCount && rewards && !rewards->HasLifetimeReward(reward) &&
           rewards->IsRewardAgeSuitable(reward);
}

bool SMRewardTarget::IsGridItemEnable(unsigned int index) const
{
    const PersonLifetimeRewardManager* rewards = Rewards();
    return index < kRewardCount && rewards && rewards->IsRewardAvailable(static_cast<unsigned short>(index));
}

void SMRewardTarget::OnGetGridName(unsigned int index, std::u16string& out)
{
    // An index past the rewards leaves out as the caller passed it.
    if (index >= kRewardCount)
        return;
    const auto reward = static_cast<unsigned short>(index);
    // The reward's keys name data texts, not UI ones: they are looked up as
    // they stand.
    out = GetTavMenuServices().GetDataString(PersonLifetimeRewardManager::GetRewardNameKey(reward));
    if (const PersonLifetimeRewardManager* rewards = Rewards())
    {
        // The two notes are independent, so a reward that is owned and also unsuitable for the age
        // carries both.
        if (rewards->HasLifetimeReward(reward))
            out += RewardNote("SM1_rewardActive");
        if (!rewards->IsRewardAgeSuitable(reward))
            out += RewardNote("SM1_rewardNotAvailable");
    }
}

void SMRewardTarget::OnGetGridDesc(unsigned int index, std::u16string& out)
{
    if (index < kRewardCount)
        out = GetTavMenuServices().GetDataString(
            PersonLifetimeRewardManager::GetRewardDescriptionKey(static_cast<unsigned short>(index)));
}

void SMRewardTarget::OnGetGridInstructions(std::u16string& out)
{
    out = GetTavMenuServices().GetUIString("SM1_select");
}

void SMRewardTarget::RefreshGridIcon(unsigned int index, unsigned int pageSlot)
{
    Install2DObject(IconName(pageSlot),
                    index < kRewardCount
                        ? PersonLifetimeRewardManager::GetRewardIcon(static_cast<unsigned short>(index))
                        : get_blank_shader_id(),
                    0);
}

char* SMRewardTarget::GetVariable(const char* name)
{
    unsigned int position = 0;
    // Counts positions on the shown page, mapped by GetIndexInPages, whereas the button names in
    // OnButtonSelect count buffer slots and go through GetIndexInBuffer.
    if (ReadMovieIndex(name, "SM1_isActive_", kItemsPerPage, position))
    {
        const unsigned int index = GetIndexInPages(position);
        // The answer is 0 for a reward that can still be bought and 1 for everything else: owned,
        // wrong age, no manager or an empty position.
        return NewNumberAnswer(index != kEmptySlot && CanBuyReward(index) ? 0 : 1);
    }
    return SMGrid1Base::GetVariable(name);
}

unsigned short* SMRewardTarget::GetLocalizable(const char* name)
{
    std::u16string text = GetGridText(name);
    unsigned int position = 0;
    if (!text.empty())
        return NewLocalizedAnswer(text);
    if (ReadMovieIndex(name, "SM1_grid1RewardPrice_", kItemsPerPage, position))
    {
        // Only a reward that passes CanBuyReward gets a price; the rest answer with empty text.
        if (const unsigned int index = GetIndexInPages(position); index != kEmptySlot && CanBuyReward(index))
        {
            const std::string cost =
                std::to_string(PersonLifetimeRewardManager::GetRewardCost(static_cast<unsigned short>(index)));
            // The cost consists of plain digits, so widening it character by character is enough.
            text.assign(cost.begin(), cost.end());
        }
    }
    else if (varcmp(name, "SM1_grid1LifetimePts") && mpRecord)
        text = LifetimePointsText(mpRecord->GetLifetimeHappinessScore());
    return NewLocalizedAnswer(text);
}

void SMRewardTarget::OnButtonSelect(const char* name)
{
    // Runs for every button name, before names outside the grid are turned away.
    UpdateCurrentStatus(name);
    unsigned int slot = 0;
    if (!ReadMovieIndex(name, "grid1_", kSlots, slot))
        return;
    const unsigned int index = GetIndexInBuffer(slot);
    PersonLifetimeRewardManager* rewards = Rewards();
    // The page is redrawn only after a successful purchase, so that the owned note appears and the
    // price goes; a refused one changes nothing.
    if (index < kRewardCount && rewards && rewards->BuyLifetimeReward(static_cast<unsigned short>(index)))
        RefreshPage();
}

} // namespace UI
