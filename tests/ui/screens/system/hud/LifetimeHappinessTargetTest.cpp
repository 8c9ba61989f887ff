// The lifetime-happiness window: one showing at a time, its callback on the
// player's choice only, and its texts without a household.
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

#include "game/GameTextServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/services/HouseholdServices.h"
#include "tests/support/WideText.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/system/hud/FakeHUDGame.h"
#include "ui/core/base/UIRouter.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Keeps a separate count for each callback, so a test can tell which one ran and how often.
struct Closes
{
    void First() { ++first; }
    void Second() { ++second; }
    int first = 0;
    int second = 0;
};

// A key without a text is answered with its own name, so the expected strings can spell out the
// keys. The text is stored in the map before its pointer is handed out, and map entries do not
// move when others are added, so earlier pointers stay valid.
struct HappinessTexts : GameTextServices
{
    const unsigned short* GetUIString(const char* name) override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            found = texts.emplace(name, widetest::Wide(name)).first;
        return found->second.data();
    }
    std::map<std::string, std::vector<unsigned short>> texts;
};

// The window is reached through its singleton and not held as a field, so the services it uses are
// installed and withdrawn around each test.
class Happiness : public testing::Test
{
protected:
    Happiness()
    {
        SetHUDServices(&game);
        SetGameTextServices(&texts);
        // The tests start without a household. The net worth test switches this on after filling
        // one.
        game.tav = false;
    }
    ~Happiness() override
    {
        // Destroyed while the texts, the game and the callback target still exist. A window left
        // over would also start the next test in its old mode.
        UI::LifetimeHappinessTarget::DestroySingleton();
        SetGameTextServices(nullptr);
        SetHUDServices(nullptr);
    }
    // The null pointer only tells makeFunctor which functor type to build and is never followed.
    // The functor refers to the closes field, which therefore has to outlive the window.
    CBFunctor0 First() { return makeFunctor(static_cast<CBFunctor0*>(nullptr), closes, &Closes::First); }
    CBFunctor0 Second() { return makeFunctor(static_cast<CBFunctor0*>(nullptr), closes, &Closes::Second); }
    // The question mark stands for no answer at all, which keeps it apart from an empty text. Each
    // character is cut to one byte, so this suits plain ASCII texts.
    std::string Text(const char* name)
    {
        const std::optional<std::u16string> text = movie.Fetch((std::string("getloc:") + name).c_str());
        return text ? std::string(text->begin(), text->end()) : "?";
    }

    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    hudtest::FakeHUDGame game;
    HappinessTexts texts;
    Closes closes;
};

TEST_F(Happiness, ASecondShowWhileShowingIsIgnoredWithItsCallback)
{
    UI::LifetimeHappinessTarget& window = UI::LifetimeHappinessTarget::GetSingleton();
    window.ShowWindow(UI::kLifetimeHappinessSummary, First());
    EXPECT_TRUE(window.IsShowing());
    // The mode reaches the movie as a number: 1 for the summary, 0 for the explanation.
    EXPECT_EQ(movie.Read("HPW_windowMode"), "1");
    // The second request is dropped whole: the mode stays the summary, and its callback is not
    // kept for later either, as the zero count below shows.
    window.ShowWindow(UI::kLifetimeHappinessExplanation, Second());
    EXPECT_EQ(window.GetMode(), UI::kLifetimeHappinessSummary);
    movie.Write("HPW_Choice", "");
    EXPECT_FALSE(window.IsShowing());
    EXPECT_EQ(closes.first, 1);
    EXPECT_EQ(closes.second, 0);
    // The window is already closed by now, so a repeated choice from the movie must not run the
    // callback again.
    movie.Write("HPW_Choice", "");
    EXPECT_EQ(closes.first, 1) << "the callback runs once";
}

TEST_F(Happiness, HidingNeverCallsBack)
{
    UI::LifetimeHappinessTarget& window = UI::LifetimeHappinessTarget::GetSingleton();
    window.ShowWindow(UI::kLifetimeHappinessExplanation, First());
    EXPECT_EQ(movie.Read("HPW_windowMode"), "0");
    // Closing from code takes the callback with it. Only a choice written by the movie runs it.
    window.HideDialog();
    EXPECT_FALSE(window.IsShowing());
    EXPECT_EQ(closes.first, 0);
    window.ShowWindow(UI::kLifetimeHappinessSummary, Second());
    EXPECT_TRUE(window.IsShowing()) << "a hidden window shows again";
}

TEST_F(Happiness, WithoutAHouseholdOnlyTheInstructionsHaveText)
{
    texts.texts["SM1_Lifetime_Happiness_Play_100_days"] = widetest::Wide("100 days");
    // Called for its effect: creating the window is enough for it to answer text requests, without
    // showing it.
    UI::LifetimeHappinessTarget::GetSingleton();
    EXPECT_EQ(Text("HPW_points"), "");
    EXPECT_EQ(Text("HPW_stats"), "");
    const std::string instructions = Text("HPW_instructions");
    // Part one has no text set and comes back as its key, so finding it at position 0 proves that
    // nothing precedes it.
    EXPECT_EQ(instructions.find("SM1_Lifetime_Happiness_Description_Part1\n"), 0u) << instructions;
    EXPECT_NE(instructions.find("100_days\nSM1_Lifetime_Happiness_Description_Part2"), std::string::npos)
        << instructions;
}

// A household whose one member has wishes and opportunities behind her and
// whose lot is worth something.
struct Lifetime : HouseholdServices
{
    bool HasNeighborhood() override { return true; }
    // Only GUID 77 is known, the one the test adds to the household. The record's own constructor
    // argument plays no part in the lookup.
    Neighbor* FindNeighborByGUID(int guid) override { return guid == 77 ? member : nullptr; }
    // 1234 needs a thousands separator and the 2 below does not, so both sizes of number template
    // are used.
    int GetCompletedWishesCount(Neighbor*) override { return 1234; }
    int GetCompletedOpportunityCount(Neighbor*) override { return 2; }
    int GetFamilyNetWorth(Family*) override { return 12500; }
    Neighbor* member = nullptr;
};

// Money written with a dollar for the symbol and a comma between thousands.
struct MoneyTemplates : ObjectShellServices
{
    BString2 GetNewUIString(const char* key, bool) override
    {
        // The number is split at the thousands: 12500 fills the first template as 12 and 500,
        // giving $12,500, and 1234 fills the second as 1,234. A key that is not about money is
        // returned unchanged.
        const std::string name = key;
        const char* text = name == "money_greater_than_999"             ? "$<1000s>,<100s>"
                           : name == "money_greater_than_999_no_symbol" ? "<1000s>,<100s>"
                           : name == "money_less_than_1000"             ? "$<100s>"
                           : name == "money_less_than_1000_no_symbol"   ? "<100s>"
                                                                        : key;
        return WidenText(text);
    }
};

TEST_F(Happiness, TheNetWorthLineTakesTheSecondMoneyStyleAndTheCountsTheFirst)
{
    Lifetime lifetime;
    Neighbor record(1, nullptr);
    lifetime.member = &record;
    // All the sources must be in place before the text is fetched, since it is put together from
    // the household, its member's counts and the money templates.
    SetHouseholdServices(&lifetime);
    MoneyTemplates money;
    SetObjectShellServices(&money);
    FamilyImpl household(1);
    household.AddMember(77);
    game.tav = true;
    game.family = &household;
    UI::LifetimeHappinessTarget::GetSingleton();
    // Fetched into a string first, so the services can be withdrawn before the check. They point
    // at locals that end with this test, while the window lives until the fixture is destroyed.
    const std::string stats = Text("HPW_stats");
    SetObjectShellServices(nullptr);
    SetHouseholdServices(nullptr);
    EXPECT_EQ(stats, "<COLOR_FF107DE6>1,234 SM1_Wishes_Completed\n"
                     "<COLOR_FF107DE6>2 SM1_Opportunities_Completed\n"
                     "<COLOR_FF107DE6>0 SM1_LTWishes_Completed\n"
                     "<COLOR_FF107DE6>$12,500 SM1_Money_Gathered");
}

} // namespace
