/*
 * Answers the movie's requests for the lifetime happiness texts: the instructions, the statistics,
 * the day count and the points. OnLoad installs the text names and then stores the selected tav's
 * record, which OnExit does not clear. Nothing else is kept, so each answer is worked out from the
 * game's data when the movie asks for it. GetLocalizable passes the name to GetText and
 * substitutes the tags in the result.
 */
#include "ui/screens/live/tavmenu/panels/SMLifetimeHappinessTarget.h"

#include "simulation/base/tree/GameTime.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"
#include "ui/screens/live/tavmenu/panels/SMWondersTarget.h"

#include <algorithm>

namespace UI
{

namespace
{

// These strings are matched again in GetText, so the spelling has to stay the same in both places.
constexpr const char* kHappinessTextNames[] = {
    "SM1_lifetimeHapinessInstructions",
    "SM1_lifetimeHapinessStats",
    "SM1_lifetimeHapinessDays",
    "SM1_lifetimeHapinessPoints",
};

// A null record gives null, which lets GetStats and the family count pass on a missing person
// without a check of their own.
const Simulation::WishesManager* WishesOf(const Neighbor* record)
{
    return record ? dynamic_cast<const Simulation::WishesManager*>(record->GetWishesManager()) : nullptr;
}

// The count, a space and the label in the notes' colour with its spaces as
// underscores.
std::u16string StatLine(int count, const char* labelKey)
{
    std::u16string label = GetTavMenuServices().GetUIString(labelKey);
    std::replace(label.begin(), label.end(), u' ', u'_');
    // The count becomes a float because LifetimePointsText, which also writes the points, takes
    // one.
    return LifetimePointsText(static_cast<float>(count)) + u" <COLOR_FF001D47>" + label;
}

} // namespace

SMLifetimeHappinessTarget::SMLifetimeHappinessTarget()
{
    SetName("SMLifetimeHappinessTarget");
    // UIObjectBaseClean in the destructor is the counterpart of the init below.
    BindCallbacks();
    UIObjectBaseInit();
}

SMLifetimeHappinessTarget::~SMLifetimeHappinessTarget()
{
    UIObjectBaseClean();
}

void SMLifetimeHappinessTarget::InstallNames(bool on)
{
    for (const char* name : kHappinessTextNames)
        on ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
}

void SMLifetimeHappinessTarget::InstallCommands()
{
    InstallNames(true);
}

void SMLifetimeHappinessTarget::UnInstallCommands()
{
    InstallNames(false);
}

void SMLifetimeHappinessTarget::OnLoad()
{
    InstallCommands();
    InitGridData();
}

void SMLifetimeHappinessTarget::OnExit()
{
    UnInstallCommands();
}

void SMLifetimeHappinessTarget::InitGridData()
{
    // May be null when no tav is selected; the methods that read the record check for that.
    mpRecord = GetTavMenuServices().GetSelectedRecord();
}

// Counts members of the tav's family, not wishes: a member adds at most 1. Without a record, a
// family or a town the result is 0.
int SMLifetimeHappinessTarget::GetFamilyLifetimewishCompleted() const
{
    Family* family = mpRecord ? mpRecord->GetFamily() : nullptr;
    const Neighborhood* town = GetNeighborhood();
    if (!family || !town)
        return 0;
    int completed = 0;
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        // A missing member, one the town does not find, or one without a wishes manager ends as
        // null here and is not counted.
        const Simulation::WishesManager* wishes = WishesOf(member ? town->FindNeighborByGUID(member->guid) : nullptr);
        if (wishes && wishes->IsLifetimeWishCompleted())
            ++completed;
    }
    return completed;
}

std::u16string SMLifetimeHappinessTarget::GetStats() const
{
    const Simulation::WishesManager* wishes = WishesOf(mpRecord);
    const Simulation::Opportunities::PersonOpportunityManager* opportunities =
        Simulation::Opportunities::GetPersonOpportunityManager(mpRecord);
    // The order matters: wishes is null when the record is, so the test stops before mpRecord is
    // used for the family.
    if (!wishes || !opportunities || !mpRecord->GetFamily())
        return {};
    // The first two lines are the tav's own counts, the third is that of the whole family.
    return StatLine(wishes->GetCompletedWishesCount(), "SM1_Wishes_Completed") + u"\n" +
           StatLine(opportunities->GetNumberOfCompletedOpportunities(), "SM1_Opportunities_Completed") + u"\n" +
           StatLine(GetFamilyLifetimewishCompleted(), "SM1_LTWishes_Completed");
}

std::u16string SMLifetimeHappinessTarget::GetText(const char* name) const
{
    TavMenuServices& game = GetTavMenuServices();
    if (varcmp(name, "SM1_lifetimeHapinessInstructions"))
        return game.GetUIString("SM1_Lifetime_Happiness_Description_Part1") + u"\n" +
               game.GetUIString("SM1_Lifetime_Happiness_Play_100_days") + u"\n" +
               game.GetUIString("SM1_Lifetime_Happiness_Description_Part2");
    if (varcmp(name, "SM1_lifetimeHapinessStats"))
        return GetStats();
    if (varcmp(name, "SM1_lifetimeHapinessDays"))
    {
        short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        game.Now().GetTimeParts(year, month, day, hour, minute, second);
        // Only the date counts; the hour, minute and second are read because GetTimeParts fills
        // them all. A difference of 12 days is shown as "12 / 50".
        const int days = GameTime::SubtractDates(year, month, day, GameTime::GameStartYear, GameTime::GameStartMonth,
                                                 GameTime::GameStartDay);
        const std::string text = std::to_string(days) + " / 50";
        // Digits, spaces and the slash are ASCII, so copying char by char gives proper UTF-16.
        return std::u16string(text.begin(), text.end());
    }
    // Without a record the name falls through to the empty text at the end.
    if (varcmp(name, "SM1_lifetimeHapinessPoints") && mpRecord)
        return LifetimePointsText(mpRecord->GetLifetimeHappinessScore());
    return {};
}

unsigned short* SMLifetimeHappinessTarget::GetLocalizable(const char* name)
{
    return NewLocalizedAnswer(SubstituteUITags(GetText(name)));
}

char* SMLifetimeHappinessTarget::GetVariable(const char*)
{
    // This panel installs no variable names, so any variable asked for is answered with an empty
    // string.
    return NewMovieAnswer("");
}

} // namespace UI
