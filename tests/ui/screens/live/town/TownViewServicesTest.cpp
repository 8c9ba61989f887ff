// What the game's map services answer the in-game map's filters from the
// simulation: the careers the selected tav could join, and the opportunity
// flags' targets and titles.
#include "ui/screens/live/town/TownViewServices.h"
#include "simulation/life/careers/CareerData.h"
#include "simulation/life/opportunities/OpportunityStatus.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/ui/screens/system/SmallTown.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The map's services as the game has them, but for the tav it shows.
struct SelectedTavServices : UI::TownViewServices
{
    Neighbor* GetSelectedRecord() override { return selected; }
    Neighbor* selected = nullptr;
};

class MapCareers : public lifetest::CareerGame
{
protected:
    // Two careers and the school.
    MapCareers() : CareerGame({lifetest::Levels(1, 3), lifetest::Levels(2, 3), lifetest::Levels(4, 3)}) {}

    std::vector<int> Offered()
    {
        std::vector<const UI::TownViewServices::Career*> careers;
        services.GetAvailableCareers(careers);
        std::vector<int> ids;
        for (const UI::TownViewServices::Career* career : careers)
            ids.push_back(career ? career->GetID() : -1);
        return ids;
    }

    SelectedTavServices services;
};

TEST_F(MapCareers, EveryCareerButTheSchoolAndTheTavsOwnIsOnOffer)
{
    EXPECT_TRUE(Offered().empty()) << "no tav selected";
    Neighbor& tav = NewRecord();
    services.selected = &tav;
    EXPECT_EQ(Offered(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(Careers(tav).JoinCareer(1, 0, false));
    EXPECT_EQ(Offered(), (std::vector<int>{2}));
    // The flags keep pointing at the rows of the last answer.
    std::vector<const UI::TownViewServices::Career*> careers;
    services.GetAvailableCareers(careers);
    ASSERT_EQ(careers.size(), 1u);
    EXPECT_EQ(careers[0]->GetID(), 2);
}

TEST_F(MapCareers, ATavWithoutOpportunitiesGivesNoTargetsAndNoTitle)
{
    Neighbor& tav = NewRecord();
    services.selected = &tav;
    std::vector<UI::TownViewServices::OpportunityTarget> targets;
    services.GetOpportunityTargets(targets);
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(services.GetOpportunityTitle(nullptr), u"");
}

// A flag's tooltip names the opportunity by its title, the first of its
// texts as shown.
TEST_F(MapCareers, AnOpportunitysTitleIsItsFirstText)
{
    Simulation::Opportunities::OpportunityTexts texts;
    texts[Simulation::Opportunities::OpportunityTextIndex::kTitle] = u"A fish for the harbour";
    texts[Simulation::Opportunities::OpportunityTextIndex::kDescription] = u"Catch one";
    Simulation::Opportunities::OpportunityStatus status(1, Simulation::Opportunities::kActive);
    status.SetTexts(texts);
    EXPECT_EQ(services.GetOpportunityTitle(&status), u"A fish for the harbour");
}

// Those a move leaves behind leave the household for one of their own,
// which lives out of town: their home went with the sale.
TEST(MapMoving, TheMembersLeftBehindGoOnAsAHouseholdOutOfTown)
{
    systemscreens::SmallTownOf<3> people;
    Neighborhood& town = people.town;
    Family* household = town.BaseMakeNewFamily(true, 1);
    ASSERT_NE(household, nullptr);
    household->SetHouseNumber(2);
    for (int i = 0; i < 3; ++i)
    {
        people.Hold(i);
        ASSERT_EQ(town.AddToFamily(people.records[i], household), 0);
    }
    UI::TownViewServices services;
    services.LeaveBehind(household, {people.records[1], people.records[2]});
    EXPECT_EQ(household->CountMembers(), 1);
    EXPECT_TRUE(household->TestMember(people.records[0]->GetGUID()));
    Family* own = people.records[1]->GetFamily();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, household);
    EXPECT_EQ(people.records[2]->GetFamily(), own);
    EXPECT_EQ(own->CountMembers(), 2);
    EXPECT_NE(own->GetHouseNumber(), 2) << "not in the sold home";
    EXPECT_EQ(household->GetHouseNumber(), 2);

    services.LeaveBehind(household, {});
    EXPECT_EQ(household->CountMembers(), 1) << "nobody left behind changes nothing";
}

} // namespace
