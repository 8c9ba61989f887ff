#include "simulation/world/services/WorldHouseHooks.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/grid/FixedWorld.h"

#include <gtest/gtest.h>

namespace
{

TEST(WorldHouseHooks, TheGameLayerMakesAndEndsTheWorldGrid)
{
    InstallWorldHouseHooks();
    Globs::InitGameSingletons();
    EXPECT_NE(GetFixedWorld(), nullptr);
    EXPECT_NE(GetSimulator(), nullptr);
    Globs::ResetGameSingletons();
    EXPECT_EQ(GetFixedWorld(), nullptr);
    SetHouseWorld(nullptr);
    SetGameHooks(GameSubsystem::kWorld, nullptr);
}

} // namespace
