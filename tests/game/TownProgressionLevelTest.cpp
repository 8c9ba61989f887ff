// The town progression grows the shown level's own mid-lot objects: those
// whose streaming priority is the building's identifier, each a level up
// until its last; a level without such a building counts nothing.
#include "game/standins/TownProgressionStandIns.h"
#include "level/resource/ERLevel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using GameStandIns::TownProgressionLevel;

MidLotObject* Building(ERLevel& level, unsigned int id, unsigned int levels)
{
    auto* object = new MidLotObject;
    object->SetStreamingPriorityAndType(id << 5 | 2);
    object->SetNbProgressionLevel(levels);
    level.AddMidLotObject(object);
    return object;
}

struct LevelDeleter
{
    void operator()(ERLevel* level) const { EStorable::SafeDelete(level); }
};

TEST(TownProgressionLevel, RaisesTheBuildingsOfItsIdentifierUpToTheirLastLevel)
{
    std::unique_ptr<ERLevel, LevelDeleter> level(new ERLevel);
    MidLotObject* hallA = Building(*level, 2, 3);
    MidLotObject* hotel = Building(*level, 5, 2);
    MidLotObject* hallB = Building(*level, 2, 1);

    EXPECT_EQ(TownProgressionLevel::AdvanceMidLotObjects(level.get(), 2, false), 2);
    EXPECT_EQ(hallA->GetCurrentProgressionLevel(), 1u);
    EXPECT_EQ(hallB->GetCurrentProgressionLevel(), 0u) << "a building with one level stays at it";
    EXPECT_EQ(hotel->GetCurrentProgressionLevel(), 0u);
    TownProgressionLevel::AdvanceMidLotObjects(level.get(), 2, false);
    TownProgressionLevel::AdvanceMidLotObjects(level.get(), 2, false);
    EXPECT_EQ(hallA->GetCurrentProgressionLevel(), 2u);

    // No such building in the level, or no level: nothing to count.
    EXPECT_EQ(TownProgressionLevel::AdvanceMidLotObjects(level.get(), 7, false), 0);
    EXPECT_EQ(TownProgressionLevel::AdvanceMidLotObjects(nullptr, 2, false), 0);
}

TEST(TownProgressionLevel, NamesTheTownBuildingsByIdentifier)
{
    const char* const names[] = {nullptr, "bookstore",      "town hall", "supermarket", "hospital",
                                 "hotel", "police station", "surf shop", nullptr};
    for (unsigned int id = 0; id < 9; ++id)
    {
        const char* name = TownProgressionLevel::BuildingName(id);
        if (!names[id])
            EXPECT_EQ(name, nullptr) << id;
        else
            EXPECT_STREQ(name, names[id]) << id;
    }
}

} // namespace
