// The person subsystem's answers to the commodities: a motive keeps still
// while its person rides or chooses for itself off every lot, and falls
// otherwise.
#include "simulation/person/services/PersonCommodityServices.h"
#include "tests/simulation/person/AutonomyFixture.h"

#include <string>

namespace autotest
{
namespace
{

struct StillCase
{
    const char* name;
    int x;
    int y;
    bool selected;
    bool riding;
    bool falls;
};

class MotivesOfThePerson : public Autonomy, public testing::WithParamInterface<StillCase>
{
protected:
    MotivesOfThePerson()
    {
        Simulation::SetCommodityServices(&services);
        Simulation::CommodityTuning::smCommodityTuningEntries[Neighbor::kAdult][Simulation::kMotiveFun].mDecayTime =
            48.0f;
    }
    ~MotivesOfThePerson() override { Simulation::SetCommodityServices(nullptr); }
    static constexpr int kSelectedHilite = 0x2;
    Simulation::PersonCommodityServices services;
};

TEST_P(MotivesOfThePerson, KeepStillWhileRidingOrAwayOnItsOwn)
{
    const StillCase& c = GetParam();
    cXPerson* person = AddPerson(c.x, c.y);
    if (c.selected)
        person->SetHilite(kSelectedHilite);
    person->SetIsInVehicle(c.riding);
    Simulation::CommodityManager& commodities = Commodities(person);
    const auto* fun = commodities.FindCommodity(Simulation::kMotiveFun);
    ASSERT_NE(fun, nullptr);
    const_cast<Simulation::Commodity*>(fun)->Update(1.0f, person->GetNeighbor());
    EXPECT_EQ(commodities.GetCommodity(Simulation::kMotiveFun) < 80.0f, c.falls);
}

// The lot covers tiles 1 to 9; the selected person, without the player's
// controller, does not choose for itself.
INSTANTIATE_TEST_SUITE_P(Table, MotivesOfThePerson,
                         testing::Values(StillCase{"OnTheLot", 4, 4, false, false, true},
                                         StillCase{"OffEveryLot", 12, 12, false, false, false},
                                         StillCase{"OffEveryLotButDirected", 12, 12, true, false, true},
                                         StillCase{"Riding", 4, 4, false, true, false}),
                         [](const testing::TestParamInfo<StillCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace autotest
