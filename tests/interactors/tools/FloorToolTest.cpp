#include "interactors/tools/FloorPainter.h"

#include "tests/interactors/tools/WallLot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace InteractorModule;

namespace
{

// The wall lot's shell with wood on the room's first rows, a stored 197 on
// one tile, and a diagonal wall inside the room with tiles on both halves.
const char* kFloorHouse = R"(lot 12 12
origin 2 2
wall 1 1 1 11 1
wall 1 1 9 11 9
wall 1 1 1 1 9
wall 1 11 1 11 9
floor 1 2 1 6 3 3
floor 1 8 4 9 5 197
diagonal 1 9 6 up 1 5 5
)";

// The shell parted by a wall that turns through a diagonal tile: the split
// tile's +x half lies in the north room, its -x half in the south one.
const char* kPartedHouse = R"(lot 12 12
origin 2 2
wall 1 1 1 11 1
wall 1 1 9 11 9
wall 1 1 1 1 9
wall 1 11 1 11 9
wall 1 1 5 5 5
diagonal 1 5 5 down 1 5 5
wall 1 6 6 11 6
)";

// Two stories, wood on a row of each.
const char* kTwoStories = R"(lot 12 12
levels 2
origin 2 2
floor 1 2 1 6 2 3
floor 2 2 1 6 2 3
)";

constexpr int kWood = 3;
constexpr int kTile = 5;
constexpr int kHidden = 7;

class Floors : public FloorCatalog
{
public:
    Floors()
    {
        items[kWood] = {10, 0, 0, 0x30, 1, true};
        items[kTile] = {20, 0, 0, 0x50, 1, true};
        items[kHidden] = {1, 0, 0, 0x70, 1, false};
    }
    // Ten entries: the stored 197 and 255 are past the end.
    int GetFloorSetSize() override { return 10; }
    const FloorTile* GetFloorTile(int index) override
    {
        return index >= 0 && index < 10 && items[index].shaderId != 0 ? &items[index] : nullptr;
    }
    bool TestCreateFloors(const TileDataSet&) override
    {
        ++tests;
        return accept;
    }
    FloorTile items[10];
    bool accept = true;
    int tests = 0;
};

class FloorLot : public walllot::WallLot
{
public:
    using Painter = FloorPainter;

    explicit FloorLot(const char* house = kFloorHouse)
    {
        std::string error;
        LogicalLot* lot = layout.GetLogicalLotFromIndex(0);
        lot->SetTileDataSet(lottext::Build(house, error));
        EXPECT_TRUE(error.empty()) << error;
        lot->GetRoomManager()->ComputeRooms();
        SetFloorCatalog(&floors);
        painter.SetCamera(&camera);
        painter.OnCreate();
    }
    ~FloorLot() override
    {
        painter.OnStop();
        painter.OnDestroy();
        SetFloorCatalog(nullptr);
    }
    void StartPainter(int index, bool place = true)
    {
        Painter::FloorPainterParams params;
        params.player = 0;
        params.item = floors.GetFloorTile(index);
        params.floorIndex = index;
        params.placeMode = place;
        params.availableCount = Painter::CalculateAvailableItemCount(params.item ? params.item->price : 0);
        painter.OnStop();
        painter.OnStart(&params);
        painter.OnCommandUpdate(29, -2000.0f);
        painter.Update(_dt);
    }
    // The centre of world tile (x, y): world x is the tile's second
    // coordinate.
    static EVec3 Tile(int x, int y) { return EVec3(static_cast<float>(y) + 0.5f, static_cast<float>(x) + 0.5f, 0.0f); }
    void PaintAt(const EVec3& p)
    {
        painter.SetPosition(p);
        painter.Update(_dt);
    }
    void Rect(const EVec3& from, const EVec3& to)
    {
        PaintAt(from);
        painter.OnCommandPressed(0, 1.0f);
        PaintAt(to);
        painter.OnCommandPressed(0, 1.0f);
    }
    void Fill(const EVec3& at)
    {
        PaintAt(at);
        painter.OnCommandPressed(3, 1.0f);
        PaintAt(at);
        painter.OnCommandPressed(0, 1.0f);
    }
    // World tiles 2..13 by 2..11 of the ground story, each tile its floor
    // byte in hex ('..' for 0); a split tile its two halves after a '/'.
    std::string FloorText() const
    {
        const cFixedWorld* grid = GetFixedWorld();
        std::string out;
        for (int y = 2; y <= 11; ++y)
        {
            std::string line;
            for (int x = 2; x <= 13; ++x)
            {
                const CTilePt tile(x, y, 1);
                const unsigned int floor = grid->GetFloor(tile);
                char cell[16];
                const TileWalls walls = grid->GetWall(tile);
                if (walls.HasDiagonal())
                    std::snprintf(cell, sizeof cell, "%c%x/%x", floor == 255 ? '*' : ' ',
                                  walls.GetFloorValue(4) | walls.GetFloorValue(3),
                                  walls.GetFloorValue(2) | walls.GetFloorValue(1));
                else if (floor == 0)
                    std::snprintf(cell, sizeof cell, " ..");
                else
                    std::snprintf(cell, sizeof cell, " %02x", floor);
                line += cell;
            }
            out += line + "\n";
        }
        return out;
    }
    std::string Stock() const
    {
        std::string out;
        for (const InvStock& entry : painter.GetStockList())
            out += std::to_string(entry.index) + "x" + std::to_string(entry.count) + " ";
        return out;
    }

    Floors floors;
    Painter painter;
};

TEST(FloorToolTest, RectangleLaysTheFloorAndChargesOnlyTheTilesItChanges)
{
    FloorLot lot;
    lot.StartPainter(kTile);
    EXPECT_EQ(lot.painter.GetAvailableCount(), 1000 / 20);
    // Two tiles of wood and two bare: the wood goes back to the stock.
    lot.Rect(FloorLot::Tile(4, 4), FloorLot::Tile(5, 5));
    EXPECT_EQ(lot.Funds(), 1000 - 4 * 20);
    EXPECT_EQ(lot.UndoCode(), FloorPainter::kUndoFloorLaid);
    EXPECT_EQ(lot.painter.GetAvailableCount(), 50 - 4);
    EXPECT_TRUE(lot.painter.IsInFreeState());
    EXPECT_EQ(lot.FloorText(), R"( .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. 03 03 03 03 .. .. .. .. .. ..
 .. .. 05 05 03 03 .. .. .. .. .. ..
 .. .. 05 05 .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. c5 .. .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. .. 5/5 .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
)");
    // A rectangle that already carries the floor changes nothing.
    lot.Rect(FloorLot::Tile(4, 4), FloorLot::Tile(5, 4));
    EXPECT_TRUE(lot.painter.IsInInvalidState());
    EXPECT_TRUE(lot.painter.IsInAnchorState());
    EXPECT_EQ(lot.Funds(), 1000 - 4 * 20);
    EXPECT_EQ(lot.host.sounds.back(), "UI_OUT_OF_BOUNDS");
}

TEST(FloorToolTest, RoomFillAndDiagonalHalvesAndTheStoredUpperFloor)
{
    FloorLot lot;
    lot.StartPainter(kWood);
    // Every tile of the room but the eight of wood, both halves of the
    // split tile too; the stored 197 is past the floor set and goes to no
    // stock entry, the split tile's halves do.
    lot.Fill(FloorLot::Tile(8, 8));
    EXPECT_EQ(lot.Funds(), 1000 - (80 - 8) * 10);
    EXPECT_EQ(lot.FloorText(), R"( .. .. .. .. .. .. .. .. .. .. .. ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03*3/3 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. .. .. .. .. .. .. .. .. .. .. ..
)");
    EXPECT_EQ(lot.Stock(), "5x2 ");
    for (const CTilePt& tile : {CTilePt(3, 3, 1), CTilePt(12, 10, 1), CTilePt(10, 6, 1)})
        EXPECT_EQ(GetFixedWorld()->GetFloor(tile), kWood);
    EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(2, 2, 1)), 0);
}

TEST(FloorToolTest, ARoomFillChangesOnlyTheHalfOfASplitTileInTheRoom)
{
    FloorLot lot(kPartedHouse);
    ASSERT_EQ(GetFixedWorld()->GetRoom(CTilePt(7, 7, 1)), TileDataSet::kSplitRoom);
    lot.StartPainter(kWood);
    lot.Fill(FloorLot::Tile(10, 4));
    // The north room: 4 rows of 10, 5 tiles beside the split one, and its
    // half.
    EXPECT_EQ(lot.Funds(), 1000 - (40 + 5 + 1) * 10);
    EXPECT_EQ(lot.FloorText(), R"( .. .. .. .. .. .. .. .. .. .. .. ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. 03 03 03 03 03 03 03 03 03 03 ..
 .. .. .. .. ..*3/5 03 03 03 03 03 ..
 .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
 .. .. .. .. .. .. .. .. .. .. .. ..
)");
    // The replaced half went back to the stock, the other half stays.
    EXPECT_EQ(lot.Stock(), "5x1 ");
}

TEST(FloorToolTest, RemovalRefundsAndUndoSwapsTheRefundBackAndForth)
{
    FloorLot lot;
    lot.StartPainter(kWood, false);
    lot.Rect(FloorLot::Tile(4, 3), FloorLot::Tile(7, 3));
    EXPECT_EQ(lot.Funds(), 1000 + 4 * 10);
    EXPECT_EQ(lot.UndoCode(), FloorPainter::kUndoFloorRemoved);
    EXPECT_EQ(lot.Stock(), "3x4 ");
    EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(4, 3, 1)), 0);
    EXPECT_TRUE(lot.painter.OnUndoButton());
    EXPECT_EQ(lot.Funds(), 1000);
    EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(4, 3, 1)), kWood);
    EXPECT_TRUE(lot.painter.OnUndoButton());
    EXPECT_EQ(lot.Funds(), 1000 + 4 * 10);
    EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(4, 3, 1)), 0);
    // The split tile's halves come and go with the undo.
    lot.Rect(FloorLot::Tile(11, 8), FloorLot::Tile(11, 8));
    const TileWalls split = GetFixedWorld()->GetWall(CTilePt(11, 8, 1));
    EXPECT_EQ(split.GetFloorValue(2) | split.GetFloorValue(1), 0u);
    EXPECT_TRUE(lot.painter.OnUndoButton());
    const TileWalls back = GetFixedWorld()->GetWall(CTilePt(11, 8, 1));
    EXPECT_EQ(back.GetFloorValue(2) | back.GetFloorValue(1), static_cast<unsigned int>(kTile));
    // A tool switch frees the snapshot: undo then moves nothing.
    lot.StartPainter(kWood, false);
    EXPECT_FALSE(lot.painter.OnUndoButton());
    EXPECT_EQ(lot.Funds(), 1000 + 4 * 10);
}

TEST(FloorToolTest, TakenUpFloorsLeaveTheGroundBareAndTheUpperStoryItsFloor)
{
    const struct
    {
        int story;
        int left;
    } cases[] = {{1, 0}, {2, FloorPainter::kUpperStoryFloor}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.story);
        FloorLot lot(kTwoStories);
        lot.StartPainter(kWood, false);
        lot.painter.SetActualStory(c.story);
        // The lot text leaves the upper story unbuildable: these tiles are.
        for (int x = 4; x <= 7; ++x)
            GetFixedWorld()->SetFlags(CTilePt(x, 3, 2), 0x05);
        lot.Rect(FloorLot::Tile(4, 3), FloorLot::Tile(7, 3));
        EXPECT_EQ(lot.Funds(), 1000 + 4 * 10);
        for (int x = 4; x <= 7; ++x)
            EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(x, 3, c.story)), c.left) << x;
        const int other = c.story == 1 ? 2 : 1;
        EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(4, 3, other)), kWood);
    }
}

TEST(FloorToolTest, RefusedFloorsAreRolledBackWhole)
{
    for (bool place : {true, false})
    {
        SCOPED_TRACE(place);
        FloorLot lot;
        const std::string before = lot.FloorText();
        lot.floors.accept = false;
        lot.StartPainter(place ? kTile : kWood, place);
        // Over the split tile too: its halves live in the wall record.
        lot.Rect(FloorLot::Tile(9, 6), FloorLot::Tile(11, 8));
        EXPECT_EQ(lot.floors.tests, 1);
        EXPECT_EQ(lot.FloorText(), before);
        EXPECT_EQ(lot.Funds(), 1000);
        EXPECT_EQ(lot.UndoCode(), 0);
        EXPECT_EQ(lot.host.sounds.back(), "UI_OUT_OF_BOUNDS");
    }
}

TEST(FloorToolTest, ThePickTakesTheFloorUnderTheCursorIntoTheToolsHand)
{
    const struct
    {
        const char* name;
        EVec3 at;
        bool armed;
        int index;
        const char* sound;
    } cases[] = {
        {"wood", FloorLot::Tile(4, 3), false, kWood, "UI_CLONE"},
        {"a floor the catalogue hides", FloorLot::Tile(10, 10), false, kTile, "UI_OUT_OF_BOUNDS"},
        {"the split tile", FloorLot::Tile(11, 8), false, kTile, "UI_OUT_OF_BOUNDS"},
        {"bare ground", FloorLot::Tile(3, 10), false, kTile, ""},
        {"while dragging a rectangle", FloorLot::Tile(4, 3), true, kTile, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FloorLot lot;
        GetFixedWorld()->SetFloor(CTilePt(10, 10, 1), kHidden);
        lot.StartPainter(kTile, false);
        lot.PaintAt(c.at);
        if (c.armed)
            lot.painter.OnCommandPressed(0, 1.0f);
        lot.host.sounds.clear();
        lot.painter.OnCommandPressed(27, 1.0f);
        EXPECT_EQ(lot.painter.GetParams().floorIndex, c.index);
        EXPECT_EQ(lot.painter.GetSelectedFloorShader(), lot.floors.items[c.index].shaderId);
        // Picked, the tool lays the floor it took.
        EXPECT_EQ(lot.painter.IsInPlaceMode(), c.index == kWood);
        EXPECT_EQ(lot.host.sounds.empty() ? "" : lot.host.sounds.back(), std::string(c.sound));
    }
    // Above the ground the pick takes the floor of the tool's story.
    FloorLot upstairs(kTwoStories);
    GetFixedWorld()->SetFloor(CTilePt(4, 3, 2), kTile);
    upstairs.StartPainter(kWood, false);
    upstairs.painter.SetActualStory(2);
    upstairs.PaintAt(FloorLot::Tile(4, 3));
    upstairs.painter.OnCommandPressed(27, 1.0f);
    EXPECT_EQ(upstairs.painter.GetParams().floorIndex, kTile);
}

TEST(FloorToolTest, AvailableCountOfTheSelectedHousehold)
{
    FloorLot lot;
    EXPECT_EQ(FloorPainter::CalculateAvailableItemCount(30), 1000 / 30);
    EXPECT_EQ(FloorPainter::CalculateAvailableItemCount(0), FloorPainter::kUnlimited);
    // A neighbour without a household buys nothing.
    lot.record.SetFamily(nullptr);
    EXPECT_EQ(FloorPainter::CalculateAvailableItemCount(30), 0);
    lot.host.options.emplace_back("enable_free_items");
    EXPECT_EQ(FloorPainter::CalculateAvailableItemCount(30), FloorPainter::kUnlimited);
    lot.record.SetFamily(&lot.family);
}

} // namespace
