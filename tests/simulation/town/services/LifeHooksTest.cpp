// What a game sets up for the life rules and takes away when it ends.
#include "simulation/town/life/BirthBookkeeping.h"
#include "tests/simulation/town/GlobsFixture.h"

#include <gtest/gtest.h>

namespace
{
using globstest::GameLayer;

TEST_F(GameLayer, AGameCarriesTheBirthBookkeeping)
{
    EXPECT_EQ(dynamic_cast<TownBirthHook*>(&GetBirthHook()), nullptr);
    Globs::InitGameSingletons();
    EXPECT_NE(dynamic_cast<TownBirthHook*>(&GetBirthHook()), nullptr) << "the create-object primitive reaches it";
    Globs::ResetGameSingletons();
    EXPECT_EQ(dynamic_cast<TownBirthHook*>(&GetBirthHook()), nullptr);
}

} // namespace
