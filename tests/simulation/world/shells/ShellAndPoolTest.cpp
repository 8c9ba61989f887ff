#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/VehicleServices.h"
#include "simulation/world/services/WorldServices.h"
#include "simulation/world/shells/cXShell.h"
#include "simulation/world/shells/cXSwimmingPool.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/support/RecordWriter.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr unsigned int kShell = 8100;
constexpr unsigned int kFlatShell = 8101;
constexpr unsigned int kPoolLead = 8201;
constexpr unsigned int kPoolPart = 8202;
constexpr unsigned int kPlain = 8300;
constexpr short kLotId = 5;

const char* kKinds = R"(,
    {"name": "villa", "definitions": [{"id": 1, "guid": 8100, "buildModeType": 10, "price": 300, "extension": "villa"}]},
    {"name": "hut", "definitions": [{"id": 1, "guid": 8101, "buildModeType": 10, "price": 300, "extension": "hut"}]},
    {"name": "pool", "definitions": [
        {"id": 1, "guid": 8200, "group": 30, "subIndex": -1},
        {"id": 2, "guid": 8201, "group": 30, "subIndex": [0, 0], "extension": "water"},
        {"id": 3, "guid": 8202, "group": 30, "subIndex": [1, 0], "extension": "water"}]},
    {"name": "crate", "definitions": [{"id": 1, "guid": 8300, "price": 300}]}],
    "extensions": [{"name": "villa", "animDefs": [{"model": "villa_0"}, {"model": "villa_1"}], "levelHeights": [0.0, 3.5]},
                   {"name": "hut", "animDefs": [{"model": "hut_0"}]},
                   {"name": "water", "pool": 1})";

class Services : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 16; }
    int GetWorldLayoutHeight() const override { return 16; }
};

// A 10 x 10 lot on world tiles 2..11, in a world of 16 x 16 tiles.
class ShellsAndPools : public testing::Test
{
protected:
    ShellsAndPools()
    {
        cXShell::InstallShellClass();
        cXSwimmingPool::InstallSwimmingPoolClass();
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&services);
        SetVehicleServices(&presentation);
        std::string error;
        auto data = lottext::Build("lot 10 10\norigin 2 2\n", error);
        EXPECT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(kLotId, 2.0f, 2.0f, 12.0f, 12.0f);
        lot->SetTileDataSet(data);
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
    }
    ~ShellsAndPools() override
    {
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        SetVehicleServices(nullptr);
        cXShell::UninstallShellClass();
        cXSwimmingPool::UninstallSwimmingPoolClass();
    }

    LogicalLot* Lot() { return layout.GetLogicalLotFromID(kLotId); }

    cXObject* Add(unsigned int guid, cXMTObject* lead = nullptr)
    {
        cXObject* object = registry.ConstructObject(catalog.Guid(guid), lead);
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }
    // A pool of two parts side by side, picked up; placing it anywhere on
    // the lot's ground is allowed.
    cXSwimmingPool* Pool()
    {
        auto* lead = dynamic_cast<cXSwimmingPool*>(Add(kPoolLead));
        auto* part = dynamic_cast<cXSwimmingPool*>(Add(kPoolPart, lead));
        EXPECT_NE(part, nullptr);
        for (cXObject* p : {static_cast<cXObject*>(lead), static_cast<cXObject*>(part)})
        {
            p->SetData(kFieldPlacementFlags, 0x2003);
            p->SetData(4, 1);
        }
        lead->AssignOffsets();
        return lead;
    }
    static FTilePt Tile(int x, int y) { return FTilePt{16 * x + 8, 16 * y + 8}; }

    // The object's record written and read back into a new object of the
    // same kind: what loading a saved house does with it.
    template <typename T>
    T* Reload(T* object, unsigned int guid)
    {
        std::vector<std::uint8_t> bytes =
            recordtest::WriteRecord([&](ReconBuffer* buffer) { object->ReconStream(buffer, 226, false); });
        registry.RemoveObject(object);
        auto* loaded = dynamic_cast<T*>(Add(guid));
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        loaded->ReconStream(&reader, 226, false);
        EXPECT_FALSE(reader.Failed());
        return loaded;
    }

    Services services;
    VehicleServices presentation;
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    cattest::Catalog catalog{cattest::Database(kKinds)};
    ObjectModule registry;
    LotsLayout layout;
};

TEST_F(ShellsAndPools, ASecondPoolOnALotIsRefusedAndTheSamePoolPutBackIsAccepted)
{
    cXSwimmingPool* first = Pool();
    ASSERT_TRUE(first->CanPlace(Tile(3, 3), 1, nullptr, 0)) << cXObject::gPlacementError;
    first->Place(Tile(3, 3), 1, nullptr, 0);
    EXPECT_EQ(Lot()->GetSwimmingPool(), first);

    cXSwimmingPool* second = Pool();
    EXPECT_FALSE(second->CanPlace(Tile(7, 7), 1, nullptr, 0));
    EXPECT_FALSE(first->CanPlace(Tile(13, 13), 1, nullptr, 0)) << "off every lot";

    first->Pickup();
    EXPECT_EQ(Lot()->GetSwimmingPool(), nullptr);
    EXPECT_TRUE(first->CanPlace(Tile(7, 7), 1, nullptr, 0));
    first->Place(Tile(7, 7), 1, nullptr, 0);
    EXPECT_EQ(Lot()->GetSwimmingPool(), first);
    // Its own second part asks for the lot its lead holds.
    EXPECT_TRUE(first->CanPlace(Tile(7, 7), 1, nullptr, 0));
    EXPECT_FALSE(second->CanPlace(Tile(3, 3), 1, nullptr, 0));
}

TEST_F(ShellsAndPools, LoadingRegistersThePoolAndTheShellWithItsHeightsAgain)
{
    cXSwimmingPool* pool = Pool();
    pool->Place(Tile(3, 3), 1, nullptr, 0);
    auto* shell = dynamic_cast<cXShell*>(Add(kShell));
    ASSERT_NE(shell, nullptr);
    shell->SetLocation(Tile(6, 6), 1);
    shell->SetupShellToLot();
    EXPECT_EQ(Lot()->GetShell(), shell);
    EXPECT_EQ(Lot()->GetTileDataSet()->GetLevelHeights(), (std::vector<float>{0.0f, 3.5f}));

    // The house is cleared, then loaded.
    Lot()->SetSwimmingPool(nullptr);
    Lot()->SetShell(nullptr);
    Lot()->GetTileDataSet()->SetLevelHeights({0.0f});
    cXShell* loadedShell = Reload(shell, kShell);
    EXPECT_EQ(Lot()->GetShell(), loadedShell);
    EXPECT_EQ(Lot()->GetTileDataSet()->GetLevelHeights(), (std::vector<float>{0.0f, 3.5f}));
    auto* lead = dynamic_cast<cXSwimmingPool*>(Reload(static_cast<cXObject*>(pool), kPoolLead));
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(Lot()->GetSwimmingPool(), lead);

    // Destroying the shell or the pool frees the lot.
    registry.RemoveObject(loadedShell);
    EXPECT_EQ(Lot()->GetShell(), nullptr);
    registry.RemoveObject(lead);
    EXPECT_EQ(Lot()->GetSwimmingPool(), nullptr);
}

TEST_F(ShellsAndPools, AShellWithoutHeightsGivesOneStoreyAtZeroAndItsOneModel)
{
    auto* hut = dynamic_cast<cXShell*>(Add(kFlatShell));
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->GetLevelHeights(), std::vector<float>{0.0f});
    EXPECT_FALSE(hut->HaveLOD());
    hut->AllocInstance(0);
    EXPECT_EQ(hut->GetModelName(), "hut_0");
    EXPECT_TRUE(hut->IsHighLOD());

    auto* villa = dynamic_cast<cXShell*>(Add(kShell));
    ASSERT_TRUE(villa->HaveLOD());
    struct Case
    {
        int levelOfDetail;
        const char* model;
        bool high;
    };
    for (const Case& c : {Case{0, "villa_1", false}, Case{1, "villa_0", true}, Case{2, "villa", true}})
    {
        villa->AllocInstance(c.levelOfDetail);
        EXPECT_EQ(villa->GetModelName(), c.model);
        EXPECT_EQ(villa->IsHighLOD(), c.high);
    }
}

TEST_F(ShellsAndPools, AShellIsWorthTenTimesAnOrdinaryObjectOfItsPrice)
{
    cXObject* shell = Add(kShell);
    cXObject* crate = Add(kPlain);
    for (cXObject* object : {shell, crate})
        object->SetData(kFieldCurrentValue, 300);
    EXPECT_GT(crate->GetCurrentValue(), 0);
    EXPECT_EQ(shell->GetCurrentValue(), 10 * crate->GetCurrentValue());
}

TEST_F(ShellsAndPools, PlacingAShellMarksTheEmptyShellTutorialOnce)
{
    cXObject* shell = Add(kShell);
    shell->UserPlace(Tile(6, 6), 1, nullptr, 0);
    cXObject* other = Add(kFlatShell);
    other->UserPlace(Tile(8, 8), 1, nullptr, 0);
    EXPECT_EQ(presentation.Count("Tutorial_BuildAndBuyEmptyShell"), 1);
    EXPECT_TRUE(presentation.IsTutorialPlayed(14));
    EXPECT_TRUE(presentation.IsTutorialPlayed(15));
}

} // namespace
