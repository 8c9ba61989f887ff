// An afternoon of building on the demo house, through the game's own pieces:
// the buy catalogue's sofa is placed in the lower room, the build catalogue's
// wall tool draws three wall segments across it, the household pays for
// both, and the lot saved and read back into a fresh world and registry holds
// the sofa at its tile and the three segments.
#include "interactors/build/PlaceManipulator.h"
#include "interactors/tools/WallManipulator.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/town/neighborhood/Globs.h"
#include "tests/interactors/build/BuyScreen.h"
#include "tests/support/BuildLot.h"
#include "tests/support/DemoLot.h"
#include "tests/ui/screens/buildbuy/catalog/ToolsGame.h"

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
};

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

} // namespace demohouse
