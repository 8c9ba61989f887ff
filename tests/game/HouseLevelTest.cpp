// The house's level: entering the house loads "Global", makes it the
// engine's current level and lets its terrain find the town's lots; leaving
// clears it and gives it back.
#include "game/HouseLevel.h"

#include "engine/core/EEngine.h"
#include "level/instances/ELevelHooks.h"
#include "level/resource/ERLevel.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

namespace
{

class HouseLevels : public ResourceDisc
{
};

TEST_F(HouseLevels, EnteringShowsGlobalAndLeavingGivesItBack)
{
    StartOnContent(TAVS_CONTENT_DIR);
    Start(_textureman, "textures");
    Start(_shaderman, "shaders");
    Start(_modelman, "models");
    Start(_levelman, "levels");
    LotsLayout layout;
    layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 8.0f, 8.0f, 32.0f, 24.0f));
    SetTownLayout(&layout);

    ERLevel* level = HouseLevel::Enter(nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(_pEngine->GetCurrentLevel(), level);
    EXPECT_EQ(HouseLevel::Enter(nullptr), level);
    // The sky, the terrain and the sea, and the three lights.
    EXPECT_EQ(level->GetNumSkydomes(), 1);
    EXPECT_EQ(level->GetNumInstances(), 6);
    ASSERT_NE(GetLevelLotQueries(), nullptr);
    // Asked in tile order, as the terrain asks: x 20, y 12.
    ELotUnder lot;
    EXPECT_TRUE(GetLevelLotQueries()->GetLogicalLotFromPosition(EVec2(20.0f, 12.0f), lot));
    EXPECT_EQ(lot.pool, nullptr);
    EXPECT_FALSE(GetLevelLotQueries()->GetLogicalLotFromPosition(EVec2(200.0f, 200.0f), lot));

    HouseLevel::Leave();
    EXPECT_EQ(_pEngine->GetCurrentLevel(), nullptr);
    EXPECT_EQ(HouseLevel::Get(), nullptr);
    EXPECT_EQ(GetLevelLotQueries(), nullptr);
    EXPECT_EQ(_levelman.GetRef("Global"), nullptr);
    SetTownLayout(nullptr);
}

} // namespace
