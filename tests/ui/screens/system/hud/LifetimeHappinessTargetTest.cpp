// The lifetime-happiness window: one showing at a time, its callback on the
// player's choice only, and its texts without a household.
#include "ui/screens/system/hud/LifetimeHappinessTarget.h"

#include "game/GameTextServices.h"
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

struct Closes
{
    void First() { ++first; }
    void Second() { ++second; }
    int first = 0;
    int second = 0;
};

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

class Happiness : public testing::Test
{
protected:
    Happiness()
    {
        SetHUDServices(&game);
        SetGameTextServices(&texts);
        game.tav = false;
    }
    ~Happiness() override
    {
        UI::LifetimeHappinessTarget::DestroySingleton();
        SetGameTextServices(nullptr);
        SetHUDServices(nullptr);
    }
    CBFunctor0 First() { return makeFunctor(static_cast<CBFunctor0*>(nullptr), closes, &Closes::First); }
    CBFunctor0 Second() { return makeFunctor(static_cast<CBFunctor0*>(nullptr), closes, &Closes::Second); }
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
    EXPECT_EQ(movie.Read("HPW_windowMode"), "1");
    window.ShowWindow(UI::kLifetimeHappinessExplanation, Second());
    EXPECT_EQ(window.GetMode(), UI::kLifetimeHappinessSummary);
    movie.Write("HPW_Choice", "");
    EXPECT_FALSE(window.IsShowing());
    EXPECT_EQ(closes.first, 1);
    EXPECT_EQ(closes.second, 0);
    movie.Write("HPW_Choice", "");
    EXPECT_EQ(closes.first, 1) << "the callback runs once";
}

TEST_F(Happiness, HidingNeverCallsBack)
{
    UI::LifetimeHappinessTarget& window = UI::LifetimeHappinessTarget::GetSingleton();
    window.ShowWindow(UI::kLifetimeHappinessExplanation, First());
    EXPECT_EQ(movie.Read("HPW_windowMode"), "0");
    window.HideDialog();
    EXPECT_FALSE(window.IsShowing());
    EXPECT_EQ(closes.first, 0);
    window.ShowWindow(UI::kLifetimeHappinessSummary, Second());
    EXPECT_TRUE(window.IsShowing()) << "a hidden window shows again";
}

TEST_F(Happiness, WithoutAHouseholdOnlyTheInstructionsHaveText)
{
    texts.texts["SM1_Lifetime_Happiness_Play_100_days"] = widetest::Wide("100 days");
    UI::LifetimeHappinessTarget::GetSingleton();
    EXPECT_EQ(Text("HPW_points"), "");
    EXPECT_EQ(Text("HPW_stats"), "");
    const std::string instructions = Text("HPW_instructions");
    EXPECT_EQ(instructions.find("SM1_Lifetime_Happiness_Description_Part1\n"), 0u) << instructions;
    EXPECT_NE(instructions.find("100_days\nSM1_Lifetime_Happiness_Description_Part2"), std::string::npos)
        << instructions;
}

} // namespace
