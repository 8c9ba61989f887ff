/*
 * Checks which faces the wallpaper tool paints, what it charges and what its previews draw.
 * PaperLot gives the tool a catalogue of two papers; a test starts it with a pattern, draws a line
 * or asks for a room, which only previews, and confirms a line with command 0 and an update. The
 * preview tests also put stocks of resources, a graphics device and a recording render context in
 * the global places and read the drawing from the recorder. These globals are set before the
 * drawing and taken back before their objects go.
 */
#include "interactors/tools/WallPainter.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "presentation/walls/ERoom.h"
#include "render/context/EDL.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/LotsLayout.h"

#include "tests/interactors/tools/WallLot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;

namespace
{

constexpr int kStripes = 10;
constexpr int kDots = 20;

// Two papers at prices 7 and 9 in a table of 200. A pattern has a tile only if its shaderId is not
// 0, and the range is tested before the table is read, so -1 and 200 give null.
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
    // Only room 1, the house, has walls here: its 10 x 8 tiles have an outline of 2 * (10 + 8) =
    // 36.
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
        // The catalogue is in place before the painter is created and is taken back after the
        // painter is destroyed, since papers goes away with this object.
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
    // Starts the tool anew, also when it is already running, which is why OnStop comes first. For
    // a pattern without a tile the price is 0, and that makes the available count unlimited.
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
    // Draws the line without confirming it. Nothing is painted or paid until the test sends
    // command 0 and updates.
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
        // The wall is one edge shared by two tiles: its outside is the +x edge of tile 2, its
        // inside the -x edge of tile 3. Stripes on the outside of all three read as 10/0 10/0
        // 10/0, with a space after each pair.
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

std::string Counts(const std::vector<PatternSellCount>& counts)
{
    std::string out;
    for (const PatternSellCount& entry : counts)
        out += std::to_string(entry.pattern) + "x" + std::to_string(entry.count) + " ";
    return out;
}

using walllot::WallLot;

TEST(WallpaperToolTest, ALineOverThreeWallsPaintsTheFacesTheCameraSees)
{
    PaperLot lot;
    lot.StartPainter(kStripes);
    EXPECT_EQ(lot.painter.GetAvailableCount(), 1000 / 7);
    lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 7));
    EXPECT_TRUE(lot.painter.IsValidWallSegment());
    EXPECT_EQ(lot.painter.GetWallCount(), 3);
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    // The camera stands south-west of the house: the outside faces.
    EXPECT_EQ(lot.WestFaces(), "10/0 10/0 10/0 ");
    EXPECT_EQ(lot.Funds(), 1000 - 3 * 7);
    EXPECT_EQ(lot.UndoCode(), WallPainter::kUndoPaperPainted);
    EXPECT_FALSE(lot.painter.IsAnchored());

    // Papering over the stripes records them as replaced.
    lot.StartPainter(kDots);
    lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 7));
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    EXPECT_EQ(lot.WestFaces(), "20/0 20/0 20/0 ");
    EXPECT_EQ(lot.Funds(), 1000 - 3 * 7 - 3 * 9);

    // Faces that already carry the pattern count nothing: invalid.
    lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 7));
    EXPECT_EQ(lot.painter.GetWallCount(), 0);
    EXPECT_FALSE(lot.painter.IsValidWallSegment());
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    EXPECT_EQ(lot.host.sounds.back(), "UI_OUT_OF_BOUNDS");
    EXPECT_EQ(lot.Funds(), 1000 - 3 * 7 - 3 * 9);
}

TEST(WallpaperToolTest, StrippingNeverRefundsAndItsUndoMovesNoMoney)
{
    PaperLot lot;
    lot.StartPainter(kStripes);
    lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 7));
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    const int paid = lot.Funds();

    lot.StartPainter(kStripes, true);
    // One tile shorter than the painted line, so the face on y = 6 keeps its stripes through the
    // strip and both undos.
    lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 6));
    EXPECT_EQ(lot.painter.GetWallCount(), 2);
    EXPECT_EQ(Counts(lot.painter.GetPatternSellCounts()), "10x2 ");
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    EXPECT_EQ(lot.WestFaces(), "116/0 116/0 10/0 ");
    EXPECT_EQ(lot.Funds(), paid);
    EXPECT_EQ(lot.UndoCode(), WallPainter::kUndoPaperStripped);
    EXPECT_TRUE(lot.painter.OnUndoButton());
    EXPECT_EQ(lot.WestFaces(), "10/0 10/0 10/0 ");
    EXPECT_EQ(lot.Funds(), paid);
    // A second undo strips the two faces again; the funds stay the same in both directions.
    EXPECT_TRUE(lot.painter.OnUndoButton());
    EXPECT_EQ(lot.WestFaces(), "116/0 116/0 10/0 ");
    EXPECT_EQ(lot.Funds(), paid);
}

TEST(WallpaperToolTest, UndoAfterAToolSwitchDoesNothing)
{
    PaperLot lot;
    lot.StartPainter(kStripes);
    lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 7));
    lot.painter.OnCommandPressed(0, 1.0f);
    lot.painter.Update(_dt);
    const int paid = lot.Funds();
    // The stop frees the wall snapshot; the record goes at the next start.
    lot.StartPainter(kStripes);
    EXPECT_FALSE(lot.painter.OnUndoButton());
    EXPECT_EQ(lot.Funds(), paid);
    EXPECT_EQ(lot.WestFaces(), "10/0 10/0 10/0 ");
}

TEST(WallpaperToolTest, RoomModeCountsTheRoomsWallsAndNothingOutside)
{
    const struct
    {
        const char* name;
        EVec3 at;
        int count;
        bool valid;
    } cases[] = {
        {"inside the house", WallLot::Corner(6, 6), 36, true},
        {"the garden outside", WallLot::Corner(2, 12), 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaperLot lot;
        lot.StartPainter(kStripes);
        // Half a tile in from the corner is the middle of a tile, so the room asked for does not
        // hang on an edge between two.
        lot.painter.SetPosition(c.at + EVec3(0.5f, 0.5f, 0.0f));
        lot.painter.OnCommandPressed(2, 1.0f);
        lot.painter.Update(_dt);
        EXPECT_TRUE(lot.painter.IsRoomPreview());
        EXPECT_EQ(lot.painter.GetWallCount(), c.count);
        EXPECT_EQ(lot.painter.IsValidWallSegment(), c.valid);
    }
}

// A price of 0 is not divided by but means no limit. Without a family there is nothing to spend,
// which gives 0, yet the free items option outranks that and lifts the limit again.
TEST(WallpaperToolTest, AvailableCountOfTheSelectedHousehold)
{
    PaperLot lot;
    EXPECT_EQ(WallPainter::CalculateAvailableItemCount(9), 1000 / 9);
    EXPECT_EQ(WallPainter::CalculateAvailableItemCount(0), WallPainter::kUnlimited);
    lot.record.SetFamily(nullptr);
    EXPECT_EQ(WallPainter::CalculateAvailableItemCount(9), 0);
    lot.host.options.emplace_back("enable_free_items");
    EXPECT_EQ(WallPainter::CalculateAvailableItemCount(9), WallPainter::kUnlimited);
    lot.record.SetFamily(&lot.family);
}

// The preview's resources, every one loaded at once but the shaders a test
// leaves out.
template <class Resource>
class Stock : public InteractorResourceSource
{
public:
    EResource* AddRefAsync(unsigned int id) override { return GetRef(id); }
    // An entry is made on its first request, and a map does not move its entries, so pointers
    // handed out stay valid while the Stock lives. An id counts as missing once it is in that map,
    // whatever its value.
    EResource* GetRef(unsigned int id) override { return missing.count(id) ? nullptr : &stock[id]; }
    void DelRefAsync(unsigned int) override {}
    std::map<unsigned int, Resource> stock;
    std::map<unsigned int, bool> missing;
};

// Takes the place of the global device while it lives and then gives the former one back. The
// tests declare it before the recorder, so it outlives it.
class PaperDevice : public EGraphics
{
public:
    PaperDevice() : previous_(_pGfx) { _pGfx = this; }
    ~PaperDevice() override { _pGfx = previous_; }
    EDL* AllocDisplayList(RCMode) override { return new EDL; }

private:
    EGraphics* previous_;
};

// The vertical strips' heights and the wallpaper quads a draw hands on.
class PaperRecorder : public ERC
{
public:
    // One recorder can be in use at a time: the visualizer's context is set to null at the end,
    // not to an earlier one.
    PaperRecorder()
    {
        Init(RC_RETAINED);
        InteractorVisualizer::s_pERC = this;
    }
    ~PaperRecorder() override
    {
        InteractorVisualizer::s_pERC = nullptr;
        delete DetachDisplayList();
    }
    void TriStrip(int n, const float* pos, const float*, const unsigned char*, const signed char*, const unsigned char*,
                  short**, bool) override
    {
        // With four floats a vertex, pos[2] and pos[6] are the heights of the first two, so this
        // is the strip's rise between them. A strip with fewer vertices is noted as 0 and still
        // counted.
        stripHeights.push_back(n >= 2 ? pos[6] - pos[2] : 0.0f);
    }
    void TriStrip(const EGEVert* verts, int n) override { quads.emplace_back(verts, verts + n); }
    // A cursor model is lit by one light of its colour.
    void Lights(ELights* lights) override
    {
        // One directional light is taken as a cursor's colour, another number is logged as unlit,
        // and a null pointer leaves no trace.
        if (lights && lights->numDirLights == 1)
            cursorColours.push_back(lights->dirLights[0].colour);
        else if (lights)
            log.emplace_back("unlit");
    }
    void EnableGeometryModes(unsigned int bits) override { log.push_back("modes " + std::to_string(bits)); }
    std::vector<float> stripHeights;
    std::vector<std::vector<EGEVert>> quads;
    std::vector<EVec3> cursorColours;
    std::vector<std::string> log;
};

TEST(WallpaperPreview, PaperOnThePlainWallsOfTheLineAndTheGlowWhereThereAreNone)
{
    const unsigned int depthOnly = EResourceManager::CalcId("SYSTEMDEPTH");
    // The second case leaves this shader out and loses the strip, which shows that the strip
    // depends on it. Over fences the one strip is the glow instead.
    const struct
    {
        const char* name;
        bool fences;
        bool withDepthShader;
        std::size_t quads;
        std::size_t strips;
    } cases[] = {
        {"three plain walls: paper and a depth-only strip", false, true, 3, 1},
        {"the strip is the depth-only one", false, false, 3, 0},
        {"fences only: no paper, the red glow", true, false, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaperLot lot;
        Stock<ERModel> models;
        Stock<ERShader> shaders;
        if (!c.withDepthShader)
            shaders.missing[depthOnly] = true;
        // The sources are set before CreateResources asks for them; the resource set made there
        // then takes the shader of the paper.
        InteractorResourceSource::SetSources(&models, &shaders, nullptr);
        InteractorVisualizer visualizer;
        visualizer.CreateResources(lot.painter);
        visualizer.GetInteractorResourceSet(&lot.painter)->AddShader(lot.papers.items[kStripes].shaderId);
        // A fence of three in the garden, along tile row 12.
        lot.Start(true);
        // The fence is built in every case, so the painter's line alone decides what the preview
        // finds.
        lot.Line(WallLot::Corner(4, 12), WallLot::Corner(7, 12));
        ASSERT_TRUE(GetFixedWorld()->GetWall(CTilePt(5, 12, 1)).HasFenceNotWall(kWallNorth));
        lot.StartPainter(kStripes);
        if (c.fences)
            lot.PaintLine(WallLot::Corner(4, 12), WallLot::Corner(7, 12));
        else
            lot.PaintLine(WallLot::Corner(3, 4), WallLot::Corner(3, 7));
        PaperDevice device;
        PaperRecorder rc;
        EXPECT_EQ(DrawWallpaperPreviewOnAffectedWalls(visualizer, lot.painter), static_cast<int>(c.quads));
        EXPECT_EQ(rc.quads.size(), c.quads);
        ASSERT_EQ(rc.stripHeights.size(), c.strips);
        if (c.strips != 0)
        {
            EXPECT_FLOAT_EQ(rc.stripHeights[0], 3.5f);
        }
        if (!rc.quads.empty())
        {
            EXPECT_FLOAT_EQ(rc.quads[0][0].position.z - rc.quads[0][2].position.z, 2.7f - 0.05f);
        }
        // Released while the sources are still set and the stocks alive.
        visualizer.DestroyResources(lot.painter);
        InteractorResourceSource::SetSources(nullptr, nullptr, nullptr);
    }
}

TEST(WallpaperPreview, ARoomPreviewShowsTheRoomUnderAGreenPointerAndARefusedOneOnlyTheRedPointer)
{
    const struct
    {
        const char* name;
        EVec3 at;
        bool valid;
        EVec3 pointer;
    } cases[] = {
        {"a room of the house", WallLot::Corner(6, 6), true, green},
        {"the garden", WallLot::Corner(2, 12), false, red},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaperLot lot;
        // The lot's wall display, which lays the paper over the room.
        SetWallManagerFactory(
            [](LogicalLot& shown) -> std::unique_ptr<LotWallManager> { return std::make_unique<ERoom>(&shown); });
        // Activating the lot is when the factory is used, so it is set just before and cleared
        // right after; the manager stays with the lot.
        lot.layout.GetPlayerLogicalLot()->ActivateLot();
        SetWallManagerFactory(nullptr);
        ASSERT_NE(GetWallManagerOf(lot.layout.GetPlayerLogicalLot()), nullptr);
        Stock<ERModel> models;
        Stock<ERShader> shaders;
        InteractorResourceSource::SetSources(&models, &shaders, nullptr);
        InteractorVisualizer visualizer;
        visualizer.CreateResources(lot.painter);
        lot.StartPainter(kStripes);
        visualizer.GetInteractorResourceSet(&lot.painter)->AddShader(lot.papers.items[kStripes].shaderId);
        lot.painter.SetPosition(c.at + EVec3(0.5f, 0.5f, 0.0f));
        lot.painter.OnCommandPressed(2, 1.0f);
        lot.painter.Update(_dt);
        ASSERT_TRUE(lot.painter.IsRoomPreview());
        ASSERT_EQ(lot.painter.IsValidWallSegment(), c.valid);
        PaperDevice device;
        PaperRecorder rc;
        DrawWallpaperTool(visualizer, lot.painter);
        // The anchor's base in the player's colour, then the pointer.
        ASSERT_EQ(rc.cursorColours.size(), 2u);
        // The pointer is drawn last, so back() picks it and not the anchor's base.
        EXPECT_EQ(rc.cursorColours.back(), c.pointer);
        // The room's walls in the chosen paper, unlit; nothing of the kind
        // for a refused room.
        const std::vector<std::string> room = {"modes 8", "unlit"};
        // The order counts too: the geometry mode has to be set before the lights call.
        EXPECT_EQ(rc.log, c.valid ? room : std::vector<std::string>());
        visualizer.DestroyResources(lot.painter);
        InteractorResourceSource::SetSources(nullptr, nullptr, nullptr);
    }
}

} // namespace
