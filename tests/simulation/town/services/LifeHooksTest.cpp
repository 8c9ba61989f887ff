// What a game sets up for the life rules and takes away when it ends.
#include "simulation/town/life/BirthBookkeeping.h"
#include "simulation/town/record/Relationships.h"
#include "tests/simulation/town/GlobsFixture.h"

#include <gtest/gtest.h>

namespace
{
using globstest::GameLayer;

TEST_F(GameLayer, AGameCarriesTheBirthBookkeepingAndEndsWithoutRelationships)
{
    EXPECT_EQ(dynamic_cast<TownBirthHook*>(&GetBirthHook()), nullptr);
    Globs::InitGameSingletons();
    EXPECT_NE(dynamic_cast<TownBirthHook*>(&GetBirthHook()), nullptr) << "the create-object primitive reaches it";
    ASSERT_NE(GetTownRelationships().GetRelationship(101, 102, true), nullptr);
    Globs::ResetGameSingletons();
    EXPECT_EQ(dynamic_cast<TownBirthHook*>(&GetBirthHook()), nullptr);
    EXPECT_EQ(GetTownRelationships().GetRelationship(101, 102, false), nullptr) << "the next game starts afresh";
    EXPECT_EQ(GetTownRelationships().GetRelationship(101, 101, true), nullptr) << "nobody relates to itself";
}

} // namespace
