#include "interactors/tools/WallPainter.h"

#include "tests/interactors/tools/WallLot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace InteractorModule;

namespace
{

constexpr int kStripes = 10;
constexpr int kDots = 20;

class Wallpapers : public WallpaperCatalog
{
public:
    Wallpapers()
    {
        items[kStripes] = {7, 0, 0x100, 1};
        items[kDots] = {9, 0, 0x200, 1};
    }
    int GetWallSetSize() override { return 200; }
    const WallTile* GetWallTile(int pattern) override
    {
        return pattern >= 0 && pattern < 200 && items[pattern].shaderId != 0 ? &items[pattern] : nullptr;
    }
    int GetNumWalls(unsigned char roomId) override { return roomId == 1 ? roomWalls : 0; }
    WallTile items[200];
    int roomWalls = 36;
};

// The wall lot with the wallpaper tool instead of the wall tool.
class PaperLot : public walllot::WallLot
{
public:
    PaperLot()
    {
        SetWallpaperCatalog(&papers);
        painter.SetCamera(&camera);
        painter.OnCreate();
    }
    ~PaperLot() override
    {
        painter.OnStop();
        painter.OnDestroy();
        SetWallpaperCatalog(nullptr);
    }
    void StartPainter(int pattern, bool sell = false)
    {
        WallPainter::WallPainterParams params;
        params.player = 0;
        params.sellMode = sell;
        params.pattern = pattern;
        params.item = papers.GetWallTile(pattern);
        params.availableCount = WallPainter::CalculateAvailableItemCount(params.item ? params.item->price : 0);
        painter.OnStop();
        painter.OnStart(&params);
        painter.OnCommandUpdate(29, -2000.0f);
        painter.Update(_dt);
    }
    void PaintLine(const EVec3& from, const EVec3& to)
    {
        painter.AnchorAt(from);
        painter.SetPosition(to);
        painter.Update(_dt);
    }
    // The patterns of both faces of the shell's west wall on tiles
    // (3, 4..6), the outside face first.
    std::string WestFaces() const
    {
        std::string out;
        for (int y = 4; y <= 6; ++y)
        {
            const TileWalls inside = GetFixedWorld()->GetWall(CTilePt(3, y, 1));
            const TileWalls outside = GetFixedWorld()->GetWall(CTilePt(2, y, 1));
            out += std::to_string(outside.GetPattern(kWallEast, 0)) + "/" +
                   std::to_string(inside.GetPattern(kWallWest, 0)) + " ";
        }
        return out;
    }

    Wallpapers papers;
    WallPainter painter;
};

TEST(WallpaperToolTest, ALineOverThreeWallsPaintsThreeFaces)
{
    PaperLot lot;
    lot.StartPainter(kStripes);
    EXPECT_EQ(lot.WestFaces(), "");
    lot.PaintLine(walllot::WallLot::Corner(3, 4), walllot::WallLot::Corner(3, 7));
    EXPECT_TRUE(lot.painter.IsValidWallSegment());
    EXPECT_EQ(lot.painter.GetWallCount(), 3);
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    EXPECT_EQ(lot.WestFaces(), "");
    EXPECT_EQ(lot.Funds(), 1000 - 3 * 7);
}

} // namespace
