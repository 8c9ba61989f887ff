/*
 * Serves the movie's reads for the selected tav's lifetime wish and puts up its picture. OnLoad
 * registers the names, then fetches the record, then installs the picture, which is chosen from
 * that record. Later text reads go through GetLocalizable to GetText, which asks the wishes
 * manager again each time, while the picture is set only at load. OnExit takes the names and the
 * picture down.
 */
#include "ui/screens/live/tavmenu/panels/SMLifetimeWishTarget.h"

#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"
#include "ui/screens/live/tavmenu/panels/PanelTexts.h"
#include "ui/screens/live/tavmenu/panels/SMWondersTarget.h"

#include <cmath>
#include <vector>

namespace UI
{

namespace
{

constexpr const char* kWishTextNames[] = {
    "SM1_lifetimeWishesName",  "SM1_lifetimeWishesReward",     "SM1_lifetimeWishesDescription",
    "SM1_lifetimeWishesMoney", "SM1_lifetimeWishesPercentage",
};

// Copies unit by unit because the text holds unsigned short and u16string holds char16_t, which
// are distinct types. A null or empty text gives an empty string.
std::u16string WishText(const BString2& text)
{
    std::u16string out;
    for (const unsigned short* unit = text.c_str(); unit && *unit; ++unit)
        out.push_back(static_cast<char16_t>(*unit));
    return out;
}

} // namespace

SMLifetimeWishTarget::SMLifetimeWishTarget()
{
    SetName("SMLifetimeWishTarget");
    BindCallbacks();
    UIObjectBaseInit();
}

SMLifetimeWishTarget::~SMLifetimeWishTarget()
{
    UIObjectBaseClean();
}

// One routine for both directions, so the names taken down are the same ones that were put up. The
// percentage number is read as a variable, so it stays out of the text list.
void SMLifetimeWishTarget::InstallNames(bool on)
{
    for (const char* name : kWishTextNames)
        on ? InstallGetLocalizableCommand(name) : UnInstallGetLocalizableCommand(name);
    on ? InstallGetVariableCommand("SM1_lifetimeWishes_percentagem_number")
       : UnInstallGetVariableCommand("SM1_lifetimeWishes_percentagem_number");
}

void SMLifetimeWishTarget::InstallCommands()
{
    InstallNames(true);
}

void SMLifetimeWishTarget::UnInstallCommands()
{
    InstallNames(false);
    // The picture was put up by ShowLifeTimeWishIcon, not by InstallCommands, but it comes down
    // here with the names.
    UnInstall2DObject(kIconName);
}

void SMLifetimeWishTarget::OnLoad()
{
    InstallCommands();
    InitGridData();
    ShowLifeTimeWishIcon();
}

void SMLifetimeWishTarget::OnExit()
{
    UnInstallCommands();
}

void SMLifetimeWishTarget::InitGridData()
{
    mpRecord = GetTavMenuServices().GetSelectedRecord();
}

// Null when there is no record or when the record's manager is not a WishesManager, so callers
// test the result or call HasLifetimeWish first.
const Simulation::WishesManager* SMLifetimeWishTarget::Wishes() const
{
    return mpRecord ? dynamic_cast<const Simulation::WishesManager*>(mpRecord->GetWishesManager()) : nullptr;
}

bool SMLifetimeWishTarget::HasLifetimeWish() const
{
    const Simulation::WishesManager* wishes = Wishes();
    return wishes && wishes->IsLifetimeWishChosen();
}

void SMLifetimeWishTarget::ShowLifeTimeWishIcon()
{
    Install2DObject(kIconName, HasLifetimeWish() ? Wishes()->GetLifetimeWishShader() : get_blank_shader_id(), 0);
}

std::u16string SMLifetimeWishTarget::GetText(const char* name) const
{
    TavMenuServices& game = GetTavMenuServices();
    // Without a chosen wish only the description answers, with the no-wishes text. Leaving here
    // also lets the code below use Wishes() and mpRecord without null tests.
    if (!HasLifetimeWish())
        return varcmp(name, "SM1_lifetimeWishesDescription") ? game.GetUIString("Tav_Menu_No_Wishes")
                                                             : std::u16string();
    const Simulation::WishesManager& wishes = *Wishes();
    if (varcmp(name, "SM1_lifetimeWishesName"))
        return WishText(wishes.GetLifetimeWishName());
    if (varcmp(name, "SM1_lifetimeWishesDescription"))
        return WishText(wishes.GetLifetimeWishDescription(true));
    if (varcmp(name, "SM1_lifetimeWishesReward"))
    {
        const std::u16string points = LifetimePointsText(static_cast<float>(wishes.GetLifetimeWishScore()));
        // The database call takes a zero-terminated array of unsigned short, hence the copy and
        // the added 0. The points are stored before the reward text is fetched, and GetLocalizable
        // substitutes the tags afterwards.
        std::vector<unsigned short> wide(points.begin(), points.end());
        wide.push_back(0);
        ::UIDB::UIDBSetString("RewardsPts", wide.data());
        return game.GetUIString("SM1_LifetimeWish_Rewards_Pts");
    }
    if (varcmp(name, "SM1_lifetimeWishesMoney"))
        return LifetimePointsText(mpRecord->GetLifetimeHappinessScore());
    if (varcmp(name, "SM1_lifetimeWishesPercentage"))
    {
        const float percent = wishes.GetLifetimeWishPercentage();
        // Both digits are cut, not rounded: 99.96 gives whole 99 and tenth 999 - 990 = 9, so 99.9
        // is shown and not 100.0.
        const int whole = static_cast<int>(std::trunc(percent));
        const int tenth = static_cast<int>(std::trunc(percent * 10.0f)) - whole * 10;
        return FormatPercentText(game.GetUIString("DEF_Percent_Format"), whole, tenth);
    }
    return {};
}

unsigned short* SMLifetimeWishTarget::GetLocalizable(const char* name)
{
    return NewLocalizedAnswer(SubstituteUITags(GetText(name)));
}

char* SMLifetimeWishTarget::GetVariable(const char* name)
{
    if (varcmp(name, "SM1_lifetimeWishes_percentagem_number"))
    {
        const Simulation::WishesManager* wishes = Wishes();
        return NewFloatAnswer(wishes ? wishes->GetLifetimeWishPercentage() : 0.0f);
    }
    return NewMovieAnswer("");
}

} // namespace UI
