/*
 * Works out which tiles an influence covers and compares them with expected sets or with pictures
 * drawn as text. An item ties an object to a shape, a radius and perhaps a room or lot limit; the
 * map turns the object's tile and facing into the item's tile vector and lists the item under
 * those tiles. The room tests also need a town layout, which their fixture sets globally after
 * computing the rooms and the base fixture clears.
 */
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

using Map = Simulation::PassiveInfluenceMap;

namespace
{

constexpr int kSize = 16;

// Drops order and repeats, so areas compare by coverage alone; a tile listed twice has to be
// caught by comparing sizes.
std::set<std::pair<int, int>> TileSet(const PassiveInfluenceTiles& tiles)
{
    std::set<std::pair<int, int>> set;
    for (const PassiveInfluenceTile& tile : tiles)
        set.emplace(tile.x, tile.y);
    return set;
}

// The text against the picture file kept beside the tests;
// TAVS_UPDATE_GOLDEN=1 rewrites the file instead.
void ExpectGolden(const std::string& name, const std::string& text)
{
    const std::string path = std::string(TAVS_GOLDEN_DIR) + "/" + name;
    // Setting the variable to 0 switches this on as well, and such a run compares nothing: it
    // passes whatever was drawn.
    if (std::getenv("TAVS_UPDATE_GOLDEN"))
    {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A failed ASSERT leaves only this function, so the calling test goes on to its next picture.
    ASSERT_TRUE(file) << path;
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(text, golden.str()) << name;
}

class InfluenceMap : public persontest::Persons
{
protected:
    ~InfluenceMap() override { SetTownLayout(nullptr); }

    // A lamp standing on a tile, facing one of the eight ways.
    cXObject* Lamp(int x, int y, int facing)
    {
        cXObject* lamp = Add(regtest::kLamp);
        Stand(lamp, x, y);
        // 0 faces -y and 2 faces +x, so the count runs clockwise on a picture, whose top row is y
        // 0.
        lamp->SetData(kFieldDirection, static_cast<short>(facing));
        lamp->SetData(kFieldLevel, 1);
        return lamp;
    }

    PassiveInfluenceTiles
    Area(cXObject* object, int shape, int radius,
         PassiveInfluencePerson::RoomLotLimitation limitation = PassiveInfluencePerson::kNoLimitation)
    {
        // The item lives only for this call and is not added to the map; the tiles are returned by
        // value, so they outlast it.
        PassiveInfluencePersonCustom item(object, 0, static_cast<signed char>(shape), static_cast<signed char>(radius),
                                          0, {1, 0}, limitation);
        map.CalculateAffectedArea(&item);
        return item.GetTileVector();
    }

    // The grid, '#' for a covered tile, 'O' the object's own, '@' both.
    static std::string Picture(const PassiveInfluenceTiles& tiles, int objectX, int objectY)
    {
        const std::set<std::pair<int, int>> set = TileSet(tiles);
        std::string text;
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                const bool covered = set.count({x, y}) != 0;
                const bool own = x == objectX && y == objectY;
                text += own ? (covered ? '@' : 'O') : (covered ? '#' : '.');
            }
            text += '\n';
        }
        return text;
    }

    Map map{kSize, kSize};
};

// Every shape at every facing and radius, against the pictures kept beside
// the tests; TAVS_UPDATE_GOLDEN=1 rewrites them.
TEST_F(InfluenceMap, ShapesAtEveryFacingAndRadiusMatchTheirPictures)
{
    cXObject* lamp = Lamp(8, 8, 0);
    for (int shape = 0; shape <= 4; ++shape)
    {
        std::string text;
        for (int facing = 0; facing < 8; ++facing)
        {
            lamp->SetData(kFieldDirection, static_cast<short>(facing));
            for (int radius = 1; radius <= 6; ++radius)
            {
                text += "shape " + std::to_string(shape) + " facing " + std::to_string(facing) + " radius " +
                        std::to_string(radius) + "\n" + Picture(Area(lamp, shape, radius), 8, 8);
            }
        }
        ExpectGolden("influence_shape" + std::to_string(shape) + ".txt", text);
    }
}

TEST_F(InfluenceMap, TheHexagonIgnoresFacingAndTheSquareLiesAhead)
{
    cXObject* lamp = Lamp(8, 8, 0);
    for (int radius = 1; radius <= 6; ++radius)
    {
        const auto first = TileSet(Area(lamp, 3, radius));
        for (int facing = 1; facing < 8; ++facing)
        {
            lamp->SetData(kFieldDirection, static_cast<short>(facing));
            EXPECT_EQ(TileSet(Area(lamp, 3, radius)), first) << "radius " << radius << " facing " << facing;
        }
        // Back to facing 0, from which the next radius takes its reference set.
        lamp->SetData(kFieldDirection, 0);
    }
    // Radius 3 facing +x: the 5 x 5 square centred two tiles ahead.
    lamp->SetData(kFieldDirection, 2);
    // The lamp at (8, 8) puts the centre at (10, 8), so x runs from 8 to 12 and y from 6 to 10;
    // the lamp's own tile lies in the middle of the near edge.
    std::set<std::pair<int, int>> square;
    for (int x = 8; x <= 12; ++x)
        for (int y = 6; y <= 10; ++y)
            square.emplace(x, y);
    EXPECT_EQ(TileSet(Area(lamp, 4, 3)), square);
    // Radius 1 facing -y: the 3 x 3 square one tile ahead.
    lamp->SetData(kFieldDirection, 0);
    std::set<std::pair<int, int>> small;
    for (int x = 7; x <= 9; ++x)
        for (int y = 6; y <= 8; ++y)
            small.emplace(x, y);
    EXPECT_EQ(TileSet(Area(lamp, 4, 1)), small);
    // A shape of 5 or more covers nothing.
    EXPECT_TRUE(Area(lamp, 5, 3).empty());
}

TEST_F(InfluenceMap, AreasClipToTheGrid)
{
    struct Case
    {
        int x, y, facing, shape;
    };
    // Each lamp stands on the border or one tile from it and faces outward, so that radius 6 runs
    // off the grid.
    const Case cases[] = {{1, 1, 7, 0}, {0, 0, 0, 3}, {15, 8, 2, 2}, {14, 14, 3, 4}, {8, 15, 4, 1}};
    std::string pictures;
    for (const Case& c : cases)
    {
        cXObject* lamp = Lamp(c.x, c.y, c.facing);
        const PassiveInfluenceTiles tiles = Area(lamp, c.shape, 6);
        const std::string picture = Picture(tiles, c.x, c.y);
        pictures += "shape " + std::to_string(c.shape) + " facing " + std::to_string(c.facing) + " radius 6 at " +
                    std::to_string(c.x) + ", " + std::to_string(c.y) + "\n" + picture;
        SCOPED_TRACE(picture);
        // Picture draws only tiles inside the grid and draws a repeated one once, so stray or
        // repeated tiles would not show in it.
        for (const PassiveInfluenceTile& tile : tiles)
        {
            EXPECT_TRUE(tile.x >= 0 && tile.x < kSize && tile.y >= 0 && tile.y < kSize);
        }
        EXPECT_EQ(TileSet(tiles).size(), tiles.size()) << "no tile twice";
    }
    ExpectGolden("influence_clipped.txt", pictures);
    // Off the grid there is no area at all.
    cXObject* lamp = Lamp(3, 3, 0);
    // A tile is 16 units wide: 16 * 16 + 8 = 264 is the middle of tile 16, just past the last
    // column, 15.
    lamp->SetLocation(FTilePt{kSize * 16 + 8, 8});
    EXPECT_TRUE(Area(lamp, 3, 2).empty());
}

TEST_F(InfluenceMap, ItemsAreListedOnceAndTheirCellsGoWithThem)
{
    cXObject* lamp = Lamp(8, 8, 2);
    PassiveInfluencePersonCustom item(lamp, 0, 3, 2, 0, {1, 0}, PassiveInfluencePerson::kNoLimitation);
    map.AddItemToMap(&item);
    map.AddItemToMap(&item);
    const std::vector<PassiveInfluenceItem*>* list = map.GetListForTile(8, 8);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 1u);
    // Moved: listed on its new tiles only.
    Stand(lamp, 3, 3);
    // Adding again works the area out from the new place and must also take the item off its old
    // tiles. A tile left with no items gives null, not an empty list.
    map.AddItemToMap(&item);
    EXPECT_EQ(map.GetListForTile(8, 8), nullptr);
    ASSERT_NE(map.GetListForTile(3, 3), nullptr);
    // The map lists the item by address and outlives it, since item is local to this test, so it
    // has to come out before the body ends.
    map.RemoveItemFromMap(&item);
    EXPECT_EQ(map.GetListForTile(3, 3), nullptr);
    EXPECT_TRUE(item.GetTileVector().empty());
}

// Two rooms of a lot side by side, joined by a door at x = 8; the lot covers
// x 0 to 11 of the 16-tile world.
class InfluenceRooms : public InfluenceMap
{
protected:
    InfluenceRooms()
    {
        std::string error;
        // The dividing wall at x 8 comes in three pieces; the middle one, from y 7 to 8, is the
        // doorway. The 12 by 16 here is the size given to the LogicalLot below.
        auto data = lottext::Build("lot 12 16\n"
                                   "wall 1 2 2 11 2\nwall 1 2 12 11 12\nwall 1 2 2 2 12\nwall 1 11 2 11 12\n"
                                   "wall 1 8 2 8 7\nwall 1 8 7 8 8 3\nwall 1 8 8 8 12\n",
                                   error);
        EXPECT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(kLot, 0.0f, 0.0f, 12.0f, 16.0f);
        lot->SetTileDataSet(data);
        // Rooms come from the walls, so the tile data has to be in the lot first. The rooms member
        // is a bare pointer into that data.
        lot->GetRoomManager()->ComputeRooms();
        rooms = &data->GetRoomLayer();
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
    }
    static constexpr short kLot = 4;
    LotsLayout layout;
    const CRoomArray* rooms = nullptr;
};

TEST_F(InfluenceRooms, ALimitedWedgeStaysInItsRoomOrLot)
{
    cXObject* lamp = Lamp(7, 7, 2);
    // Read from the room layer so the test does not depend on how rooms are numbered. The two
    // asserts matter: if both sides were one room, the room checks below would prove nothing.
    const short room = static_cast<short>(rooms->GetValue(CTilePt(7, 7, 1)));
    ASSERT_NE(room, 0);
    ASSERT_NE(rooms->GetValue(CTilePt(9, 7, 1)), room) << "the door parts the rooms";
    lamp->SetData(kFieldRoom, room);
    lamp->SetData(kFieldLotID, kLot);

    // From x 7 a radius of 6 reaches x 13, two tiles past the lot's last column, 11.
    const auto open = TileSet(Area(lamp, 1, 6));
    EXPECT_TRUE(open.count({9, 7})) << "without a limitation the wedge passes the doorway";
    EXPECT_TRUE(open.count({13, 7})) << "and leaves the lot";

    const PassiveInfluenceTiles inRoom = Area(lamp, 1, 6, PassiveInfluencePerson::kRoom);
    // An empty area would let the loop below pass without checking a tile.
    ASSERT_FALSE(inRoom.empty());
    for (const PassiveInfluenceTile& tile : inRoom)
        EXPECT_EQ(rooms->GetValue(CTilePt(tile.x, tile.y, 1)), room) << tile.x << ", " << tile.y;
    EXPECT_FALSE(TileSet(inRoom).count({9, 7}));

    const auto onLot = TileSet(Area(lamp, 1, 6, PassiveInfluencePerson::kLot));
    EXPECT_TRUE(onLot.count({9, 7}));
    EXPECT_FALSE(onLot.count({12, 7})) << "the lot ends at x 11";
    EXPECT_TRUE(onLot.count({11, 7}));

    // Farther back in its room the wedge reaches through the doorway (the
    // wall between the rooms stands at x 8, its door at y 7) unless it keeps
    // to its room; kept to its lot it ends at x 11.
    cXObject* back = Lamp(4, 7, 2);
    back->SetData(kFieldRoom, room);
    back->SetData(kFieldLotID, kLot);
    std::string pictures;
    // Three limits at two radii make six pictures. From x 4, radius 8 reaches x 12, one tile past
    // the lot, so the lot limit has something to cut off.
    for (const auto& [name, limitation] :
         {std::pair{"no limitation", PassiveInfluencePerson::kNoLimitation},
          std::pair{"room", PassiveInfluencePerson::kRoom}, std::pair{"lot", PassiveInfluencePerson::kLot}})
        for (const int radius : {4, 8})
            pictures += std::string(name) + " radius " + std::to_string(radius) + "\n" +
                        Picture(Area(back, 1, radius, limitation), 4, 7);
    ExpectGolden("influence_rooms.txt", pictures);
}

} // namespace

namespace
{

// What a person emits keeps to the room its callers name, like an area.
TEST_F(InfluenceRooms, AMovableKeepsToItsEmittersRoom)
{
    cXObject* emitter = Lamp(7, 7, 0);
    emitter->SetData(kFieldRoom, static_cast<short>(rooms->GetValue(CTilePt(7, 7, 1))));
    PassiveInfluenceMovable movable(nullptr, emitter, 10, 0x80, PassiveInfluencePerson::kRoom, 2);
    EXPECT_TRUE(Map::TestRoomLotLimitations(CTilePt(4, 7, 1), emitter, &movable));
    EXPECT_FALSE(Map::TestRoomLotLimitations(CTilePt(9, 7, 1), emitter, &movable)) << "through the door";
    EXPECT_FALSE(Map::TestRoomLotLimitations(CTilePt(14, 7, 1), emitter, &movable)) << "off the lot";
    // This item is built without a limitation, so the tile just refused to the movable is allowed.
    PassiveInfluenceObject object(emitter, 35, 0, 3, 0x04);
    EXPECT_TRUE(Map::TestRoomLotLimitations(CTilePt(14, 7, 1), emitter, &object)) << "object influences are free";
}

} // namespace
