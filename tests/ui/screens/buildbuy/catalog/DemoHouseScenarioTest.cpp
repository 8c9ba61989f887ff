// An afternoon of building on the demo house, through the game's own pieces:
// the buy catalogue's sofa is placed in the lower room, the build catalogue's
// wall tool draws three wall segments across it, the household pays for
// both, and the lot saved and read back into a fresh world and registry holds
// the sofa at its tile and the three segments.
#include "interactors/build/PlaceManipulator.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallManipulator.h"
#include "interactors/tools/WallPainter.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/interactors/build/BuyScreen.h"
#include "tests/support/BuildLot.h"
#include "tests/support/DemoLot.h"
#include "tests/ui/screens/buildbuy/catalog/DemoTileSets.h"
#include "tests/ui/screens/buildbuy/catalog/ToolsGame.h"

#include <map>
#include <memory>
#include <string>

namespace demohouse
{

using UI::BBBuildCatalogTarget;
using UI::BBBuyCatalogTarget;
using UI::BBCatalogTarget;
using namespace InteractorModule;

constexpr unsigned int kSofa = 28928;
constexpr int kSofaPrice = 350;
constexpr int kFunds = 1000;
const char* kSofaKind = R"(,
    {"name": "sofa", "definitions": [{"id": 1, "guid": 28928, "price": 350, "catalogType": 29}]})";

class DemoHouse : public demolot::DemoLot
{
protected:
    DemoHouse() : DemoLot(kSofaKind, kFunds)
    {
        // The manager makes its tools when it starts.
        InstallWallManipulator();
        InstallWallPainter();
        InstallFloorPainter();
        tools = std::make_unique<buyscreen::BuyScreen>();
        folder.household = &family;
        UI::BuildBuyTarget::SetServices(&game);
        BBCatalogTarget::SetServices(&folder);
    }
    ~DemoHouse() override
    {
        BBCatalogTarget::SetServices(nullptr);
        UI::BuildBuyTarget::SetServices(nullptr);
        tools.reset();
        InteractorManager::SetCreator(kWallManipulator, nullptr);
        InteractorManager::SetCreator(kWallPainter, nullptr);
        InteractorManager::SetCreator(kFloorPainter, nullptr);
    }
    static void Choose(BBCatalogTarget& catalogue, unsigned int slot)
    {
        const std::string name = "catalog_" + std::to_string(slot);
        catalogue.OnHighlight(name.c_str());
        catalogue.OnButtonSelect(name.c_str());
    }
    static InteractorManager& Manager() { return *InteractorManager::Instance(); }

    // The sofa from living room → sofas, put down with the cursor at `at`.
    cXObject* BuySofa(const EVec3& at)
    {
        BBBuyCatalogTarget buy(fire);
        buy.SetInitialData(false, 1);
        buy.OnEnter();
        buy.UpdateCatalogFilter(BBBuyCatalogTarget::kByRoom);
        Choose(buy, 3); // the living room
        Choose(buy, 6); // its sofas
        EXPECT_EQ(buy.GetItemPrice(0), kSofaPrice);
        Choose(buy, 0);
        Manager().Update(0.0f);
        auto* tool = dynamic_cast<PlaceManipulator*>(Manager().GetPlayerInteractor(0, kPlaceManipulator));
        if (!tool || !tool->HasObjectInHand())
            return nullptr;
        cXObject* sofa = tool->GetPlacementObject().GetObject();
        if (!sofa)
            return nullptr;
        // What the sofa's init tree gives it: it stands on the house's floor.
        buildlot::Kinds::Ready(sofa);
        tool->SetPosition(at);
        tool->OnCommandUpdate(29, -2000.0f);
        tool->Update(_dt);
        if (!sofa->GetITavInstance())
            sofa->SetInstance(&instance);
        ++_framecount;
        tool->OnCommandPressed(0, 1.0f);
        tool->OnCommandReleased(0);
        Manager().ChangeActiveInteractorToNull(0);
        Manager().Update(0.0f);
        buy.OnExit();
        return sofa;
    }

    // The build catalogue's first entry, the wall tool, drawing from cursor
    // `from` to `to`.
    void DrawWall(float fromX, float fromY, float toX, float toY)
    {
        BBBuildCatalogTarget build(fire);
        build.SetInitialData(true, 1);
        build.OnEnter();
        Choose(build, 0);
        ASSERT_TRUE(build.IsCreateWall());
        Choose(build, 0);
        Manager().Update(0.0f);
        ASSERT_NE(Active(), nullptr) << "the build catalogue starts the wall tool";
        EXPECT_FALSE(Active()->IsFenceMode());
        Active()->OnCommandUpdate(29, -2000.0f);
        CursorAt(fromX, fromY);
        Active()->OnCommandPressed(0, 1.0f);
        Frame();
        CursorAt(toX, toY);
        EXPECT_TRUE(Active()->IsValidWallSegment());
        Active()->OnCommandPressed(0, 1.0f);
        Frame();
        Manager().ChangeActiveInteractorToNull(0);
        Manager().Update(0.0f);
        build.OnExit();
    }

    // The build catalogue's covering or floor: the top list's entry, its
    // sub-list's entry, then the first item there, whose tool starts.
    template <typename Tool>
    Tool* StartSurfaceTool(unsigned int top, unsigned int sub, unsigned int item)
    {
        surfaces = std::make_unique<BBBuildCatalogTarget>(fire);
        surfaces->SetInitialData(true, 1);
        surfaces->OnEnter();
        Choose(*surfaces, top);
        Choose(*surfaces, sub);
        EXPECT_GT(surfaces->GetLastBranchObjectsListSize(), item);
        Choose(*surfaces, item);
        Manager().Update(0.0f);
        auto* tool = dynamic_cast<Tool*>(Manager().GetPlayerInteractor(0, kAnyInteractor));
        if (tool)
        {
            tool->OnCommandUpdate(29, -2000.0f);
            tool->Update(_dt);
        }
        return tool;
    }
    void StopSurfaceTool()
    {
        Manager().ChangeActiveInteractorToNull(0);
        Manager().Update(0.0f);
        surfaces->OnExit();
        surfaces.reset();
    }
    // The cursor at `at`, then command 0 pressed and the frame run.
    template <typename Tool>
    static void PressAt(Tool& tool, const EVec3& at)
    {
        tool.SetPosition(at);
        tool.Update(_dt);
        tool.OnCommandPressed(0, 1.0f);
        tool.Update(_dt);
    }

    // Tears the world and the registry down and builds the demo lot again
    // from its text, so that only the save can bring the day's work back.
    void ReloadFrom(NghResFile& file)
    {
        objects.selected = nullptr;
        registry.KillAllObjects();
        person = nullptr;
        registry.Destroy();
        cFixedWorld::DestroyTheWorld();
        std::string error;
        std::shared_ptr<TileDataSet> tiles = lottext::Build(LotText(), error);
        ASSERT_TRUE(tiles) << error;
        layout.GetLogicalLotFromIndex(0)->SetTileDataSet(tiles);
        cFixedWorld::CreateTheWorld();
        registry.Init();
        ASSERT_EQ(GetFixedWorld()->Load(&file, GetSaveFileVersion()), 0);
        ASSERT_EQ(registry.Load(&file), 0);
    }

    std::unique_ptr<buyscreen::BuyScreen> tools;
    buildbuytest::ToolsGame game;
    buildbuytest::LotFolder folder;
    buildbuytest::NoFireCode fire;
    ITavInstance instance;
    std::unique_ptr<BBBuildCatalogTarget> surfaces;
};

// Every wall face and floor code of the lot's ground story, one entry a
// tile that has any, so that a change shows as a difference.
std::map<std::string, std::string> Surfaces()
{
    std::map<std::string, std::string> out;
    const cFixedWorld* world = GetFixedWorld();
    for (int x = 0; x < demolot::kWorldWidth; ++x)
        for (int y = 0; y < demolot::kWorldHeight; ++y)
        {
            const CTilePt tile(x, y, 1);
            std::string text = "floor " + std::to_string(world->GetFloor(tile));
            const TileWalls walls = world->GetWall(tile);
            for (unsigned int segment : {kWallWest, kWallNorth, kWallEast, kWallSouth})
                if (walls.HasWall(segment))
                    text += " " + std::to_string(segment) + ":" + std::to_string(walls.GetPattern(segment, 0)) + "/" +
                            std::to_string(walls.GetPattern(segment, 1));
            out[std::to_string(x) + "," + std::to_string(y)] = text;
        }
    return out;
}

std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::string out;
    for (const auto& [tile, text] : after)
        if (before.at(tile) != text)
            out += tile + " " + before.at(tile) + " -> " + text + "\n";
    return out;
}

TEST_F(DemoHouse, TheSofaAndAWallArePaidForSavedAndReadBack)
{
    // The lower room spans tiles 10..29 by 10..15 inside the house's walls.
    cXObject* sofa = BuySofa(EVec3(12.5f, 14.5f, 0.0f));
    ASSERT_NE(sofa, nullptr);
    ASSERT_TRUE(sofa->IsInWorld()) << "error " << cXObject::gPlacementError << " at " << sofa->GetLocation().x << ", "
                                   << sofa->GetLocation().y;
    EXPECT_TRUE(sofa->GetWasPlacedByPlayer());
    const int sofaId = sofa->GetID();
    const FTilePt at = sofa->GetLocation();
    const int level = sofa->GetLevel();
    EXPECT_EQ(family.GetFunds(), kFunds - kSofaPrice);
    sofa->SetInstance(nullptr);

    // Walls stand only indoors: across the lower room, the -y edges of
    // tiles (20..22, 13); the cursor's x is the grid's y.
    const auto walls = [](int x) { return GetFixedWorld()->GetWall(CTilePt(x, 13, 1)); };
    for (int x = 19; x <= 23; ++x)
        ASSERT_FALSE(walls(x).HasWall(kWallNorth)) << x;
    DrawWall(13.0f, 20.0f, 13.0f, 23.0f);
    const int wallPrice = UI::BuildBuyTarget::Services().GetFenceDataFromWallStyle(1)->price;
    EXPECT_EQ(family.GetFunds(), kFunds - kSofaPrice - 3 * wallPrice);
    const auto built = [&](int x) { return walls(x).HasWall(kWallNorth) && !walls(x).HasFenceNotWall(kWallNorth); };
    for (int x = 19; x <= 23; ++x)
        EXPECT_EQ(built(x), x >= 20 && x < 23) << x;

    NghResFile file;
    ASSERT_EQ(GetFixedWorld()->Save(&file, GetSaveFileVersion()), 0);
    ASSERT_EQ(registry.Save(&file), 0);
    ReloadFrom(file);

    cXObject* back = registry.GetXObjectFromID(sofaId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGUID(), kSofa);
    EXPECT_EQ(back->GetLocation().x, at.x);
    EXPECT_EQ(back->GetLocation().y, at.y);
    EXPECT_EQ(back->GetLevel(), level);
    for (int x = 19; x <= 23; ++x)
        EXPECT_EQ(built(x), x >= 20 && x < 23) << x;
}

TEST_F(DemoHouse, AWallPaperedAndAFloorTileLaidFromTheBuildCatalogueChangeTheLotAndComeBackFromTheSave)
{
    // What the demo disc's tiles database sells.
    UI::TileSetCatalogs sets(demotiles::DemoSets());
    sets.Install();
    const auto before = Surfaces();

    // Covering panels -> wallpaper -> the rose, 10 a face, along the wall
    // between the two rooms; its faces carry the stripes (pattern 0).
    auto* paper = StartSurfaceTool<WallPainter>(1, 1, 1);
    ASSERT_NE(paper, nullptr) << "the build catalogue starts the wallpaper tool";
    // The corner the player points at; picking it needs the house's drawn
    // walls, which this lot has not.
    paper->AnchorAt(EVec3(16.0f, 14.0f, 0.0f));
    PressAt(*paper, EVec3(16.0f, 17.0f, 0.0f));
    StopSurfaceTool();
    const auto papered = Surfaces();
    EXPECT_EQ(Changes(before, papered), "14,15 floor 2 8:0/0 -> floor 2 8:1/0\n"
                                        "15,15 floor 2 8:0/0 -> floor 2 8:1/0\n"
                                        "16,15 floor 2 8:0/0 -> floor 2 8:1/0\n");
    EXPECT_EQ(family.GetFunds(), kFunds - 3 * 10);

    // Floors -> wood -> the wood, 12 a tile, on the grass before the house's
    // south wall.
    auto* floor = StartSurfaceTool<FloorPainter>(2, 3, 0);
    ASSERT_NE(floor, nullptr) << "the build catalogue starts the floor tool";
    PressAt(*floor, EVec3(23.5f, 16.5f, 0.0f));
    PressAt(*floor, EVec3(23.5f, 16.5f, 0.0f));
    StopSurfaceTool();
    const auto floored = Surfaces();
    EXPECT_EQ(Changes(papered, floored), "16,22 floor 1 2:0/0 -> floor 2 2:0/0\n");
    EXPECT_EQ(family.GetFunds(), kFunds - 3 * 10 - 12);

    NghResFile file;
    ASSERT_EQ(GetFixedWorld()->Save(&file, GetSaveFileVersion()), 0);
    ASSERT_EQ(registry.Save(&file), 0);
    ReloadFrom(file);
    EXPECT_EQ(Changes(floored, Surfaces()), "") << "the saved lot keeps the paper and the floor";
    EXPECT_NE(Changes(before, Surfaces()), "");
}

} // namespace demohouse
