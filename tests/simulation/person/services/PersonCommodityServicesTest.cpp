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

// An invitation to a lot ends once its guest stands on that lot: the lot
// is named by its id, which in a town of several lots is not its place in
// the lot tree.
TEST_F(Autonomy, AnInvitationEndsOnTheLotItNames)
{
    LotsLayout::LotRow far;
    far.kind = "LogicalLot";
    far.access = "Private";
    far.x1 = far.originX = 32;
    far.y1 = far.originY = 32;
    far.x2 = far.y2 = 47;
    LotsLayout::LotRow district = far;
    district.kind = "District";
    district.x1 = district.y1 = district.originX = district.originY = 0;
    district.x2 = district.y2 = 63;
    LotsLayout::LotRow near = far;
    near.x1 = near.y1 = near.originX = near.originY = 0;
    near.x2 = near.y2 = 15;
    LotsLayout tree;
    ASSERT_TRUE(tree.InitializeLayout(nullptr, 512, 512, {far, district, near}, 1));
    SetLotsLayout(&tree);
    cXPerson* person = AddPerson(4, 4);
    AbstractLot* here = person->GetCurrentLot();
    ASSERT_NE(here, nullptr);
    ASSERT_EQ(here->GetLogicalLotID(), 2);
    ASSERT_NE(static_cast<int>(here->GetAbstractLotID()), here->GetLogicalLotID()) << "the fixture shows nothing";

    for (const int invitedTo : {1, 2})
    {
        Neighbor* record = person->GetNeighbor();
        record->SetNeighborPersonData(Neighbor::kRestrictedLot, static_cast<short>(invitedTo));
        Simulation::CommodityManager& commodities = Commodities(person);
        ASSERT_TRUE(commodities.AddCommodity(Simulation::kMotiveInvitation));
        int id = -1;
        ASSERT_TRUE(Simulation::GetCommodityServices().GetCurrentLotID(record, id));
        EXPECT_EQ(id, 2);
        commodities.UpdateCommodities(100);
        commodities.UpdateCommodities(200);
        EXPECT_EQ(commodities.HasCommodity(Simulation::kMotiveInvitation), invitedTo != 2) << invitedTo;
        commodities.RemoveCommodity(Simulation::kMotiveInvitation);
    }
    registry.KillAllObjects();
    SetLotsLayout(&lots);
}

} // namespace
} // namespace autotest
