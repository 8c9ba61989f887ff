// The game's displayed lot: made over the lot tree it is given, or none
// when there is no tree to be had; the globals' lot while it lives; no level
// is shown before the house is entered, and none without the level on the
// disc, where every frame's step passes over it.
#include "game/GameHouse.h"
#include "game/GameFrame.h"
#include "game/GameLivePresentation.h"
#include "game/globals/EGlobal.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/HouseServices.h"
#include "render/window/E3DWindow.h"
#include "simulation/world/grid/LotsLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

TEST(GameHouse, WithoutALotTreeNoLotIsMadeAndTheReasonIsGiven)
{
    std::string why;
    EXPECT_EQ(GameHouse::MakeLot(1, nullptr, why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(_globals.GetCurHouse(), nullptr);
    EXPECT_EQ(GameHouse::GetLayout(), nullptr);
    EXPECT_EQ(GetCurHouse(), nullptr);
}

TEST(GameHouse, TheLotTakesTheGivenTreeAndIsTheGlobalsLotUntilDestroyed)
{
    auto layout = std::make_unique<LotsLayout>();
    layout->AddLogicalLot(std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 10.0f, 4.0f));
    const LotsLayout* given = layout.get();
    std::string why;
    EHouse* house = GameHouse::MakeLot(1, std::move(layout), why);
    ASSERT_NE(house, nullptr) << why;
    EXPECT_EQ(GameHouse::GetLayout(), given);
    EXPECT_EQ(GetCurHouse(), house);
    EXPECT_EQ(GetHouseServices().GetNumHouses(), 1);
    EXPECT_STREQ(house->GetHouseName(), "house 01");

    // No "Global" without a disc: entering shows no level, and a frame's
    // step and draw pass over the lot.
    EXPECT_EQ(GameHouse::GetLevel(), nullptr);
    GameHouse::Enter();
    EXPECT_EQ(GameHouse::GetLevel(), nullptr);
    {
        EnteredLiveMode live;
        _dt = 0.1f;
        live.Update();
    }
    E3DWindow view;
    GameFrame::Draw(nullptr, view);
    std::string error;
    EXPECT_FALSE(GameFrame::WritePicture(view, "unused.png", 64, 48, error));
    EXPECT_FALSE(error.empty());
    GameHouse::Leave();

    GameHouse::ReleaseLot();
    EXPECT_EQ(_globals.GetCurHouse(), nullptr);
    EXPECT_EQ(GetCurHouse(), nullptr);
    EXPECT_EQ(GetHouseServices().GetNumHouses(), 0);
}

} // namespace
