#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace
{

// One lot built from lot text, with its room manager, and a listener for the
// event detection sends when it is done.
class Lot
{
public:
    explicit Lot(const std::string& text, int id = 1)
    {
        std::string error;
        auto data = lottext::Build(text, error);
        EXPECT_TRUE(data) << error;
        lot = std::make_unique<LogicalLot>(id, static_cast<float>(data->GetOriginX()),
                                           static_cast<float>(data->GetOriginY()),
                                           static_cast<float>(data->GetOriginX() + data->GetXSize()),
                                           static_cast<float>(data->GetOriginY() + data->GetYSize()));
        lot->SetTileDataSet(data);
    }
    RoomManager& rooms() { return *lot->GetRoomManager(); }
    TileDataSet& tiles() { return *lot->GetTileDataSet(); }
    unsigned char RoomAt(int x, int y, int level = 1) { return tiles().GetRoomLayer().At(x, y, level - 1); }
    unsigned char FlagsAt(int x, int y, int level = 1) { return tiles().GetFlagLayer().At(x, y, level - 1); }

    std::unique_ptr<LogicalLot> lot;
};

class Heard : public Commander
{
public:
    int DoCommand(short code, int argument) override
    {
        if (code == 139)
            events.push_back(argument);
        return 0;
    }
    std::vector<int> events;
};

std::string Box(int level, int x0, int y0, int x1, int y1, const char* verb = "wall")
{
    auto run = [&](int a, int b, int c, int d) {
        return std::string(verb) + " " + std::to_string(level) + " " + std::to_string(a) + " " + std::to_string(b) +
               " " + std::to_string(c) + " " + std::to_string(d) + "\n";
    };
    return run(x0, y0, x1, y0) + run(x0, y1, x1, y1) + run(x0, y0, x0, y1) + run(x1, y0, x1, y1);
}

TEST(RoomDetection, NoWallsIsTheOutsideOnEveryLevel)
{
    Lot lot("lot 6 5\nlevels 2\nflags 1 0 0 6 5 2\nflags 2 0 0 6 5 3\n");
    Heard heard;
    lot.rooms().ComputeRooms();
    EXPECT_EQ(heard.events, std::vector<int>{0});
    EXPECT_EQ(lot.rooms().GetRoomCount(), 1);
    ASSERT_NE(lot.rooms().GetRoom(static_cast<unsigned char>(0)), nullptr);
    EXPECT_EQ(lot.rooms().GetRoom(static_cast<unsigned char>(0))->GetTiles().size(), 60u);
    EXPECT_TRUE(lot.rooms().GetRoom(static_cast<unsigned char>(0))->IsOutside());
    for (int level = 1; level <= 2; ++level)
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 5; ++y)
            {
                EXPECT_EQ(lot.RoomAt(x, y, level), 0);
                // The reserved flag goes, the outdoors flag comes, and only
                // the ground is buildable outside.
                EXPECT_EQ(lot.FlagsAt(x, y, level), level == 1 ? 0x05 : 0x04) << x << "," << y << "," << level;
            }
}

TEST(RoomDetection, BoxesAreNumberedAcrossLevels)
{
    Lot lot("lot 12 8\nlevels 2\n" + Box(1, 2, 2, 5, 5) + Box(1, 7, 2, 10, 4) + Box(2, 1, 1, 3, 3));
    lot.rooms().ComputeRooms();
    const Room* first = lot.rooms().GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTiles().size(), 9u);
    EXPECT_FALSE(first->IsOutside());
    EXPECT_EQ(first->GetLevel(), 1);
    EXPECT_EQ(lot.RoomAt(3, 3), 1);
    EXPECT_EQ(lot.RoomAt(8, 3), 2);
    EXPECT_EQ(lot.RoomAt(2, 2, 2), 3) << "the box upstairs takes the next free id";
    EXPECT_EQ(lot.RoomAt(0, 0, 2), 0);
    EXPECT_EQ(lot.rooms().GetMaxRoomId(), 3);
    EXPECT_EQ(lot.rooms().GetRoomCount(), 4);
    EXPECT_EQ(lot.FlagsAt(3, 3) & 0x05, 0x01) << "indoors and buildable";
    EXPECT_EQ(lot.rooms().GetRoom(static_cast<unsigned char>(3))->GetStyle(0), 4u);
    EXPECT_EQ(lot.rooms().GetRoom(static_cast<unsigned char>(0))->GetStyle(1), 0u);
}

// A room closed by walls that meet a diagonal's two ends at its corners: the
// diagonal tiles stand in the room and in the outside, a half in each.
TEST(RoomDetection, CornerToCornerDiagonalSplitsItsTiles)
{
    std::string text = "lot 10 10\nwall 1 2 1 2 2\nwall 1 2 1 7 1\nwall 1 7 1 7 6\nwall 1 6 6 7 6\n";
    for (int i = 2; i < 6; ++i)
        text += "diagonal 1 " + std::to_string(i) + " " + std::to_string(i) + " down\n";
    Lot lot(text);
    lot.rooms().ComputeRooms();
    EXPECT_EQ(lot.rooms().GetDiagonalCount(), 4u);
    const Room* outside = lot.rooms().GetRoom(static_cast<unsigned char>(0));
    const Room* room = lot.rooms().GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(lot.rooms().GetMaxRoomId(), 1);
    for (int i = 2; i < 6; ++i)
    {
        const CTilePt tile(i, i, 1);
        EXPECT_EQ(lot.RoomAt(i, i), 251);
        EXPECT_TRUE(outside->IsTileInRoom(tile));
        EXPECT_TRUE(room->IsTileInRoom(tile));
        unsigned char r1 = 0, r2 = 0;
        Room::Sides s1 = Room::kNoSide, s2 = Room::kNoSide;
        ASSERT_TRUE(lot.rooms().ResolveDiagonal(tile, &r1, &r2, &s1, &s2));
        EXPECT_EQ(std::set<int>({r1, r2}), std::set<int>({0, 1}));
        EXPECT_EQ(Room::OppositeSide(s1), s2);
        // The room holds the half touching the tile's +x and -y edges.
        EXPECT_EQ(r1 == 1 ? s1 : s2, Room::kSide3);
    }
    EXPECT_EQ(lot.RoomAt(3, 2), 1);
    EXPECT_EQ(lot.RoomAt(2, 3), 0);
    // Fifteen whole tiles and the four halves; a half entered from two
    // sides is listed twice.
    const std::set<CTilePt> distinct(room->GetTiles().begin(), room->GetTiles().end());
    EXPECT_EQ(distinct.size(), 15u + 4u);
    EXPECT_FALSE(room->IsOutside());
}

TEST(RoomDetection, DiagonalInsideOneRoomLeavesNoEntry)
{
    Lot lot("lot 8 8\n" + Box(1, 1, 1, 6, 6) + "diagonal 1 3 3 up\n");
    lot.rooms().ComputeRooms();
    EXPECT_EQ(lot.rooms().GetDiagonalCount(), 0u);
    EXPECT_EQ(lot.RoomAt(3, 3), 1);
    EXPECT_EQ(lot.rooms().GetMaxRoomId(), 1);
}

TEST(RoomDetection, FencesShareLightingGroupsAndWallsDoNot)
{
    Lot fenced("lot 10 6\n" + Box(1, 1, 1, 7, 4) + "fence 1 4 1 4 4\n");
    fenced.rooms().ComputeRooms();
    const Room* left = fenced.rooms().GetRoom(static_cast<unsigned char>(1));
    const Room* right = fenced.rooms().GetRoom(static_cast<unsigned char>(2));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetLightingGroup(), right->GetLightingGroup());

    Lot walled("lot 10 6\n" + Box(1, 1, 1, 7, 4) + "wall 1 4 1 4 4\n");
    walled.rooms().ComputeRooms();
    EXPECT_NE(walled.rooms().GetRoom(static_cast<unsigned char>(1))->GetLightingGroup(),
              walled.rooms().GetRoom(static_cast<unsigned char>(2))->GetLightingGroup());
}

TEST(RoomDetection, RunningTwiceGivesTheSameRooms)
{
    std::string text = "lot 10 10\nlevels 2\n" + Box(1, 1, 1, 5, 5) + Box(1, 5, 5, 9, 9) + Box(2, 2, 2, 6, 4) +
                       "diagonal 1 2 2 down\ndiagonal 1 3 3 down\nfence 1 6 5 6 9\n";
    Lot lot(text);
    lot.rooms().ComputeRooms();
    std::map<int, std::vector<CTilePt>> before;
    for (const auto& entry : lot.rooms().GetRooms())
        before[entry.first] = entry.second->GetTiles();
    lot.rooms().ComputeRooms();
    ASSERT_EQ(lot.rooms().GetRooms().size(), before.size());
    for (const auto& entry : lot.rooms().GetRooms())
    {
        const auto& tiles = entry.second->GetTiles();
        ASSERT_EQ(tiles.size(), before[entry.first].size()) << int(entry.first);
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            EXPECT_EQ(tiles[i], before[entry.first][i]);
            EXPECT_EQ(tiles[i].GetLevel(), before[entry.first][i].GetLevel());
        }
    }
}

// 256 cells walled in on a grid need more ids than there are; the last ones
// join room 250, so no marker is left in the room layer.
TEST(RoomDetection, MoreRegionsThanIdsJoinTheLastRoom)
{
    std::string text = "lot 20 20\n";
    for (int i = 1; i <= 17; ++i)
        text += "wall 1 1 " + std::to_string(i) + " 17 " + std::to_string(i) + "\nwall 1 " + std::to_string(i) + " 1 " +
                std::to_string(i) + " 17\n";
    Lot lot(text);
    lot.rooms().ComputeRooms();
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            EXPECT_LE(lot.RoomAt(x, y), 250) << x << "," << y;
    EXPECT_EQ(lot.rooms().GetMaxRoomId(), 250);
    EXPECT_EQ(lot.rooms().GetRoomCount(), 251);
    EXPECT_EQ(lot.rooms().GetRoom(static_cast<unsigned char>(250))->GetTiles().size(), 7u);
    EXPECT_EQ(lot.rooms().GetRoom(static_cast<short>(0x1FB)), nullptr);
}

TEST(RoomManagerTest, DiagonalLookupsWithoutAnEntry)
{
    Lot lot("lot 6 6\n" + Box(1, 1, 1, 3, 3));
    lot.rooms().ComputeRooms();
    unsigned char r1 = 9, r2 = 9;
    Room::Sides s1 = Room::kSide1, s2 = Room::kSide2;
    EXPECT_FALSE(lot.rooms().ResolveDiagonal(CTilePt(1, 1, 1), &r1, &r2, &s1, &s2));
    EXPECT_EQ(r1 + r2 + s1 + s2, 0u);
    Room* a = nullptr;
    Room* b = nullptr;
    EXPECT_FALSE(lot.rooms().ResolveDiagonal(CTilePt(1, 1, 1), &a, &b, &s1, &s2));
    EXPECT_EQ(a, lot.rooms().GetRoom(static_cast<unsigned char>(1)));
    EXPECT_EQ(b, a);
    EXPECT_TRUE(lot.rooms().IsRoomConnectedToPortal(0));
    EXPECT_FALSE(lot.rooms().IsRoomConnectedToPortal(1));
    lot.rooms().GetRoom(static_cast<unsigned char>(1))->SetIsConnectedWithPortal(true);
    EXPECT_TRUE(lot.rooms().IsRoomConnectedToPortal(1));
    EXPECT_FALSE(lot.rooms().IsRoomConnectedToPortal(7));
}

TEST(RoomManagerTest, IntensityScalesGoThroughThePlayersLot)
{
    Lot lot("lot 8 4\n" + Box(1, 1, 1, 3, 3) + Box(1, 4, 1, 6, 3));
    lot.rooms().ComputeRooms();
    RoomManager::SetPlayerLotInstance(&lot.rooms());
    RoomManager::SetRoomIntensityScale(1, true, 0.5f);
    RoomManager::SetRoomIntensityColorScale(2, false, 1, 2.0f);
    const Room* one = lot.rooms().GetRoom(static_cast<unsigned char>(1));
    const Room* two = lot.rooms().GetRoom(static_cast<unsigned char>(2));
    EXPECT_FALSE(one->IsRoomIntensityScaleDirty());
    EXPECT_EQ(one->GetRoomIntensityScale().x, 1.0f);
    EXPECT_TRUE(two->IsRoomIntensityScaleDirty());
    EXPECT_EQ(two->GetRoomIntensityScale().x, 0.5f);
    EXPECT_EQ(two->GetRoomIntensityScale().y, 2.0f);
    RoomManager::SetPlayerLotInstance(nullptr);
}

// Detection and rescoring act on the lot being detected, whichever lot the
// player is on, and need no player lot at all.
TEST(RoomManagerTest, DetectionLeavesThePlayersLotAlone)
{
    Lot player("lot 6 6\n" + Box(1, 1, 1, 3, 3));
    Lot other("lot 6 6\n" + Box(1, 1, 1, 4, 4), 2);
    player.rooms().ComputeRooms();
    RoomManager::SetPlayerLotInstance(nullptr);
    other.rooms().ComputeRooms();
    EXPECT_EQ(other.rooms().GetRoom(static_cast<unsigned char>(1))->GetStyle(0), 4u);

    RoomManager::SetPlayerLotInstance(&player.rooms());
    player.rooms().UpdateRoomsData();
    ASSERT_FALSE(player.rooms().GetRoomsChanged());
    other.rooms().ComputeRooms();
    Room* room = other.rooms().GetRoom(static_cast<unsigned char>(1));
    room->SetOverheadLights(true);
    EXPECT_TRUE(other.rooms().GetRoomsChanged());
    EXPECT_FALSE(player.rooms().GetRoomsChanged());
    RoomManager::SetPlayerLotInstance(nullptr);
}

// Saved walls are outside data: bits no tool sets (both diagonals with
// edges on one tile) still give valid ids or split tiles with entries.
TEST(RoomDetection, WallsNoToolBuildsStillGiveValidRooms)
{
    Lot lot("lot 7 6\nlevels 2\n" + Box(1, 1, 1, 5, 4));
    CWallArray& walls = lot.tiles().GetWallLayer();
    const unsigned char odd[] = {0x3F, 0x30, 0x11, 0x22, 0x1F, 0x2C};
    for (int i = 0; i < 6; ++i)
    {
        walls.At(i, 2, 0).bytes[0] = odd[i];
        walls.At(i, 3, 1).bytes[0] = odd[5 - i];
        walls.At(i, 3, 1).bytes[3] = 2;
    }
    lot.rooms().ComputeRooms();
    lot.rooms().ComputeRooms();
    for (int level = 1; level <= 2; ++level)
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 6; ++y)
            {
                const unsigned char value = lot.RoomAt(x, y, level);
                unsigned char r1 = 0, r2 = 0;
                Room::Sides s1 = Room::kNoSide, s2 = Room::kNoSide;
                const bool split = lot.rooms().ResolveDiagonal(CTilePt(x, y, level), &r1, &r2, &s1, &s2);
                EXPECT_TRUE(value <= 250 || value == 251) << x << "," << y << "," << level;
                EXPECT_EQ(value == 251, split) << x << "," << y << "," << level;
                if (split)
                {
                    EXPECT_LE(r1, 250);
                    EXPECT_TRUE(r2 <= 250 || r2 == 255);
                }
            }
}

// Scores on the default constants.
class RoomScores : public testing::Test
{
protected:
    RoomScores() { ForgetRoomScoreConstants(); }
    ~RoomScores() override { ForgetRoomScoreConstants(); }
};

TEST_F(RoomScores, EmptyRoomWithPlainWalls)
{
    Lot lot("lot 10 10\n" + Box(1, 2, 2, 8, 8));
    // Plain walls carry pattern 116 on every face.
    CWallArray& walls = lot.tiles().GetWallLayer();
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
        {
            TileWalls w = walls.GetWallTile(CTilePt(x, y, 1));
            for (unsigned int s = w.First(); s != 0; s = w.Next(s))
                w.SetPattern(116, s, 0);
            walls.SetWallTile(CTilePt(x, y, 1), w);
        }
    lot.rooms().ComputeRooms();
    const Room* room = lot.rooms().GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetArea(), 36);
    EXPECT_EQ(room->mScoredWalls, 24);
    EXPECT_EQ(room->mPatternedWalls, 0);
    EXPECT_FLOAT_EQ(room->BasicScore(), -94.0f);
    EXPECT_EQ(room->GetAmbientLight(), 0.0f) << "no outdoor light until the lighting fills it";
    EXPECT_FLOAT_EQ(lot.rooms().GetHouseScore(), -94.0f);
}

TEST_F(RoomScores, OutsideRoomFromImpacts)
{
    Lot lot("lot 4 4\n");
    lot.rooms().ComputeRooms();
    Room* outside = lot.rooms().GetRoom(static_cast<unsigned char>(0));
    // Impacts 2, 0 and -1.
    outside->mNonNegativeImpactCount = 2;
    outside->mImpactSum = 1;
    outside->ComputeRoom();
    EXPECT_FLOAT_EQ(outside->BasicScore(), 4.0f);
    EXPECT_EQ(lot.rooms().GetHouseScore(), 0.0f) << "the outside is no part of the house";
}

TEST_F(RoomScores, RoomsOfHalfTilesScoreFiniteNumbers)
{
    // Four diagonals around one grid corner close a diamond of four halves.
    Lot lot("lot 6 6\ndiagonal 1 2 2 up\ndiagonal 1 3 2 down\ndiagonal 1 3 3 up\ndiagonal 1 2 3 down\n");
    lot.rooms().ComputeRooms();
    const Room* diamond = lot.rooms().GetRoom(static_cast<unsigned char>(1));
    ASSERT_NE(diamond, nullptr);
    const std::set<CTilePt> distinct(diamond->GetTiles().begin(), diamond->GetTiles().end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_GE(diamond->mScoredWalls, 4);
    EXPECT_TRUE(std::isfinite(diamond->BasicScore()));

    // Half a tile has no area, and no scored wall leaves 0 / 0: both count 0.
    Room half(7, &lot.rooms());
    half.mArea2 = 1;
    half.mOtherLight = 50;
    half.ComputeRoom();
    EXPECT_FLOAT_EQ(half.BasicScore(), -130.0f);
    EXPECT_EQ(half.GetAmbientLight(), 0.0f);
    EXPECT_EQ(half.GetObjectDensity(), 0.0f);
    EXPECT_EQ(half.GetAmbientLightMultiplier(), 1.0f);
}

TEST_F(RoomScores, LightObjectsAndLargeRooms)
{
    // Walls of pattern 0 count as patterned, so the walls score 0 here.
    Lot small("lot 8 8\n" + Box(1, 1, 1, 5, 6));
    small.rooms().ComputeRooms();
    Room* lit = small.rooms().GetRoom(static_cast<unsigned char>(1));
    ASSERT_EQ(lit->GetArea(), 20);
    lit->mOtherLight = 200;
    lit->ComputeRoom();
    EXPECT_EQ(lit->GetAmbientLight(), 1.0f) << "200 / 100 / 20 x 30 = 3 is clamped";
    EXPECT_FLOAT_EQ(lit->BasicScore(), 0.0f + (-40.0f + (0.0f + (-10.0f + 20.0f))));

    Lot large("lot 12 12\n" + Box(1, 1, 1, 11, 11));
    large.rooms().ComputeRooms();
    Room* room = large.rooms().GetRoom(static_cast<unsigned char>(1));
    ASSERT_EQ(room->GetArea(), 100);
    room->mImpactSum = 9;
    room->ComputeRoom();
    // The area score stays at its clip; the impact divides by 45.
    EXPECT_FLOAT_EQ(room->BasicScore(), 0.0f + (-40.0f + (2.0f + (30.0f - 20.0f))));
    room->mObjectCount = 10;
    EXPECT_FLOAT_EQ(room->GetObjectDensity(), 10.0f / 200.0f);
    room->SetIsPool(true);
    EXPECT_EQ(room->GetAmbientLight(), 0.8f);

    // Nine tiles divide the impact by the least effective area, 10.
    Lot tiny("lot 6 6\n" + Box(1, 1, 1, 4, 4));
    tiny.rooms().ComputeRooms();
    Room* nine = tiny.rooms().GetRoom(static_cast<unsigned char>(1));
    const float plain = nine->BasicScore();
    nine->mImpactSum = 5;
    nine->ComputeRoom();
    EXPECT_FLOAT_EQ(nine->BasicScore() - plain, 5.0f * 10.0f / 10.0f);
}

// Overhead lights raise a dark room with people in it to 0.8, and ask for
// the room to be rescored; the outside has none.
TEST_F(RoomScores, OverheadLights)
{
    Lot lot("lot 6 6\n" + Box(1, 1, 1, 4, 4));
    lot.rooms().ComputeRooms();
    lot.rooms().UpdateRoomsData();
    Room* room = lot.rooms().GetRoom(static_cast<unsigned char>(1));
    Room* outside = lot.rooms().GetRoom(static_cast<unsigned char>(0));
    ASSERT_FALSE(lot.rooms().GetRoomsChanged());
    room->SetOverheadLights(true);
    EXPECT_TRUE(lot.rooms().GetRoomsChanged());
    EXPECT_EQ(room->GetAmbientLight(), 0.0f) << "nobody there";
    room->mPersonCount = 1;
    EXPECT_EQ(room->GetAmbientLight(), 0.8f);
    room->mLightObjectCount = 1;
    EXPECT_EQ(room->GetAmbientLight(), 0.0f) << "a lamp of its own decides";
    outside->SetOverheadLights(true);
    EXPECT_FALSE(outside->GetOverheadLights());
}

// The tuning comes from constants table 3 of the global file, by name, once.
TEST_F(RoomScores, ConstantsAreReadOnceFromTableThree)
{
    {
        cattest::Catalog catalog(R"({"objects": [
            {"name": "global", "definitions": [{"id": 1, "guid": 1000}], "floatConstants": [
                {"id": 2, "constants": [{"name": "area clip to score", "value": 5.0}]},
                {"id": 3, "constants": [{"name": "area clip to score", "value": 40.0},
                                        {"name": "area score for clip tile", "value": 50.0},
                                        {"name": "light score for 0.0", "value": -10.0},
                                        {"name": "wall score for 100%", "value": 8.0},
                                        {"name": "outdoor dawn/dusk bonus", "value": -5.0}]}]},
            {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2}]},
            {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]}]})");
        EXPECT_EQ(sTheClient.GetBlock(), 3);
        Lot lot("lot 8 8\n" + Box(1, 1, 1, 3, 3));
        lot.rooms().ComputeRooms();
        EXPECT_FLOAT_EQ(sAreaScoreClip, 40.0f);
        EXPECT_FLOAT_EQ(sAreaScoreRange, 50.0f - -30.0f);
        EXPECT_FLOAT_EQ(sLightScoreLowLimit, -10.0f);
        EXPECT_FLOAT_EQ(sLightScoreRange, 20.0f - -10.0f);
        EXPECT_FLOAT_EQ(sWallScoreRange, 8.0f - -40.0f);
        EXPECT_FLOAT_EQ(sOutdoorDawnDuskBonus, -5.0f);
        EXPECT_FLOAT_EQ(sOutdoorNightBonus, -50.0f) << "a key the table lacks keeps its default";
    }
    // Not read again while the run lasts.
    Lot again("lot 8 8\n" + Box(1, 1, 1, 3, 3));
    again.rooms().ComputeRooms();
    EXPECT_FLOAT_EQ(sAreaScoreClip, 40.0f);
    // Without a global file every value takes its default.
    ReadRoomScoreConstants();
    EXPECT_FLOAT_EQ(sAreaScoreClip, 60.0f);
    EXPECT_FLOAT_EQ(sWallScoreRange, 40.0f);
}

// A room recounts its tiles at every choice of a person in it, and keeps
// what each tile added; every kind of change to what a tile's count reads
// must show in the next count as in a room counted for the first time.
TEST_F(RoomScores, ARecountAgreesWithAFirstCountAfterEveryChange)
{
    struct Counts
    {
        int area2, floor2, scored, patterned;
        float score;
        bool operator==(const Counts&) const = default;
    };
    const auto counts = [](const Room& room) {
        return Counts{room.mArea2, room.mFloor2, room.mScoredWalls, room.mPatternedWalls, room.BasicScore()};
    };
    const auto rewall = [](Lot& lot, int x, int y, auto change) {
        CWallArray& walls = lot.tiles().GetWallLayer();
        TileWalls w = walls.GetWallTile(CTilePt(x, y, 1));
        change(w);
        walls.SetWallTile(CTilePt(x, y, 1), w);
    };
    std::vector<std::unique_ptr<cArray<unsigned char>>> kept;
    struct Case
    {
        const char* change;
        std::function<void(Lot&)> apply;
    };
    const Case cases[] = {
        {"a floor laid on a tile", [](Lot& lot) { lot.tiles().GetFloorLayer().At(3, 3, 0) = 7; }},
        {"a pattern on a wall the tile owns",
         [&](Lot& lot) { rewall(lot, 1, 3, [](TileWalls& w) { w.SetPattern(116, kWallWest, 0); }); }},
        {"the +x neighbour's wall of the tile's edge restyled",
         [&](Lot& lot) { rewall(lot, 6, 3, [](TileWalls& w) { w.SetStyle(2, kWallWest); }); }},
        {"the +y neighbour's wall of the tile's edge restyled",
         [&](Lot& lot) { rewall(lot, 3, 6, [](TileWalls& w) { w.SetStyle(2, kWallNorth); }); }},
        {"the floor level's block made anew, empty, with its old cells where they were",
         [&](Lot& lot) {
             cArray<unsigned char>& level = lot.tiles().GetFloorLayer().Level(0);
             const int rows = level.GetRows();
             const int cells = level.GetCellsPerRow();
             cArray<unsigned char> old(rows, cells);
             old.CopyFrom(&level);
             level.SetSize(0, 0);
             // The freed block taken again and the old cells copied into it
             // before the level takes a block: a count reading the places
             // of the old block would find its cells unchanged.
             kept.push_back(std::make_unique<cArray<unsigned char>>(rows, cells));
             kept.back()->CopyFrom(&old);
             level.SetSize(rows, cells);
         }},
        {"a diagonal put up without detecting the rooms",
         [&](Lot& lot) { rewall(lot, 2, 2, [](TileWalls& w) { w.AddWall(kWallDiagonalA); }); }},
        {"the rooms detected again after a wall",
         [](Lot& lot) {
             CWallArray& walls = lot.tiles().GetWallLayer();
             TileWalls w = walls.GetWallTile(CTilePt(4, 1, 1));
             w.AddWall(kWallWest);
             w.SetStyle(1, kWallWest);
             walls.SetWallTile(CTilePt(4, 1, 1), w);
             w = walls.GetWallTile(CTilePt(4, 2, 1));
             w.AddWall(kWallWest);
             w.SetStyle(1, kWallWest);
             walls.SetWallTile(CTilePt(4, 2, 1), w);
             lot.rooms().ComputeRooms();
         }},
    };
    // The lot's one room, detected and counted.
    const auto countedRoom = [](Lot& lot) {
        lot.rooms().ComputeRooms();
        Room* room = lot.rooms().GetRoom(static_cast<unsigned char>(1));
        if (room)
        {
            room->SetDirty(true);
            lot.rooms().UpdateRoomData(room);
        }
        return room;
    };
    const std::string boxedLot = "lot 10 10\n" + Box(1, 1, 1, 6, 6) + "floor 1 1 1 3 6 4\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        Lot lot(boxedLot);
        Room* room = countedRoom(lot);
        ASSERT_NE(room, nullptr);
        const Counts before = counts(*room);

        c.apply(lot);
        // A change that detects the rooms again makes them anew.
        room = lot.rooms().GetRoom(static_cast<unsigned char>(1));
        ASSERT_NE(room, nullptr);
        room->SetDirty(true);
        lot.rooms().UpdateRoomData(room);
        Room first(room->GetID(), &lot.rooms());
        first.AbsorbNewRoomList(room->GetTiles());
        lot.rooms().UpdateRoomData(&first);
        EXPECT_EQ(counts(*room), counts(first));
        EXPECT_NE(counts(first), before) << "the change must change the count to show anything";
    }

    // Cells of tiles outside the room, between its rows, change nothing in
    // its count.
    Lot lot(boxedLot);
    Room* room = countedRoom(lot);
    ASSERT_NE(room, nullptr);
    const Counts before = counts(*room);
    lot.tiles().GetFloorLayer().At(3, 8, 0) = 7;
    rewall(lot, 3, 8, [](TileWalls& w) { w.SetStyle(2, kWallWest); });
    room->SetDirty(true);
    lot.rooms().UpdateRoomData(room);
    EXPECT_EQ(counts(*room), before);
}

} // namespace
