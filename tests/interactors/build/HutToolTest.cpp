// The hut tool on the 12 x 12 build lot: a small recipe's footprint carried
// to a tile and built there, kept inside the lot at every facing, the lot's
// mailbox taken up while the tool runs and its household sent to it after.
#include "engine/resource/EResourceManager.h"
#include "interactors/build/HutPlaceManipulator.h"
#include "level/lots/HUTIO.h"
#include "level/lots/HutRecipe.h"
#include "presentation/house/ITavInstance.h"
#include "tests/interactors/build/BuyScreen.h"
#include "tests/support/BuildLot.h"
#include "tests/support/ToolCamera.h"
#include "tools/disc/level/HutRecipeWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace InteractorModule;
using buildlot::BuildLot;
using buyscreen::BuyScreen;

namespace
{

// Decimal twins of these stand in kHutKinds, 12288 for 0x3000 and 12544 for 0x3100; a guid changed
// in one place only would leave the recipe or the tool without its kind.
constexpr unsigned int kHut = 0x3000;
constexpr unsigned int kDoor = 0x3100;
constexpr unsigned int kMailbox = LogicalLot::kMailboxGUID;

// The leading comma lets these entries follow others in one JSON list. The hut's name is also the
// one on the shell line of kHutRecipe, and gridtile with guid 1079 is what CountStanding looks for
// when a footprint should be gone.
const char* kHutKinds = R"(,
    {"name": "objects/hut", "definitions": [{"id": 1, "guid": 12288}]},
    {"name": "objects/door", "definitions": [{"id": 1, "guid": 12544}]},
    {"name": "gridtile", "definitions": [{"id": 1, "guid": 1079, "group": 40, "subIndex": [0, 0]}]},
    {"name": "mailbox", "definitions": [{"id": 1, "guid": 67300629}]})";

// Three tiles along the lot grid's first axis (world y) and two along its
// second (world x), walled all round.
const char* kHutRecipe = "shell objects/hut plain\n"
                         "header 4 500\n"
                         "floor 0 0 1 3\nfloor 1 0 1 3\nfloor 2 0 1 3\n"
                         "floor 0 1 1 3\nfloor 1 1 1 3\nfloor 2 1 1 3\n"
                         "wall 0 0 1 2 2 5 6\nwall 1 0 1 2 2 5 6\nwall 2 0 1 2 2 5 6\n"
                         "wall 0 1 1 8 2 5 6\nwall 1 1 1 8 2 5 6\nwall 2 1 1 8 2 5 6\n"
                         "wall 0 0 1 1 2 5 6\nwall 0 1 1 1 2 5 6\n"
                         "wall 2 0 1 4 2 5 6\nwall 2 1 1 4 2 5 6\n";

// Recipes by resource id, compiled from their text.
class MemoryRecipes : public HutRecipeStore
{
public:
    // Installs itself as the one recipe store and takes itself out again in the destructor, so two
    // of these must not be alive at once.
    MemoryRecipes() { SetHutRecipeStore(this); }
    ~MemoryRecipes() override { SetHutRecipeStore(nullptr); }
    void Add(const std::string& text, const std::map<std::string, std::uint32_t>& guids)
    {
        tavsdisc::HutRecipeDesc desc;
        std::string error;
        // The ASSERT returns from Add only: if the text does not compile, the fixture goes on
        // without the recipe.
        ASSERT_TRUE(tavsdisc::CompileHutRecipeText(text, guids, desc, error)) << error;
        // Filed under the id computed from the recipe's resource name, since IsValid and Read are
        // asked by id alone. Adding the same name again replaces the bytes.
        bytes_[EResourceManager::CalcId(desc.resourceName.c_str(), true)] = tavsdisc::WriteHutRecipe(desc);
    }
    bool IsValid(unsigned id) override { return bytes_.count(id) != 0; }
    bool Read(unsigned id, std::vector<unsigned char>& out) override
    {
        auto found = bytes_.find(id);
        if (found == bytes_.end())
            return false;
        out = found->second;
        return true;
    }

private:
    std::map<unsigned, std::vector<unsigned char>> bytes_;
};

class HutTool : public BuildLot
{
protected:
    HutTool() : BuildLot(kHutKinds)
    {
        // The whole lot takes a building.
        for (int x = 2; x < 14; ++x)
            for (int y = 2; y < 14; ++y)
                GetFixedWorld()->SetFlags(CTilePt(x, y, 1), 0x1);
        lot = layout.GetPlayerLogicalLot();
        lot->SetOwner(&owner);
        SetHutServices(&GetHutPlaceServices());
        recipes.Add(kHutRecipe, {{"objects/door", kDoor}});
        screen = std::make_unique<BuyScreen>();
    }
    ~HutTool() override
    {
        // Stops a tool that still runs while the hut services, the lot's owner and the objects it
        // works with are still in place.
        screen.reset();
        SetHutServices(nullptr);
        lot->SetOwner(nullptr);
        registry.KillAllObjects();
    }

    HutPlaceManipulator* Start(bool useFacing = false, short facing = 0)
    {
        HutPlaceManipulator::HutPlaceManipulatorParams params;
        params.player = 0;
        params.guid = kHut;
        params.useFacing = useFacing;
        params.facing = facing;
        // The fixture's own Hear, not the screen's, so screen->heard stays empty in these tests
        // and the guid of hut notifications is kept.
        params.callback = &Hear;
        // Set before Start, since the tool reports kNotifyToolStarted while starting and the
        // static Hear writes through this pointer.
        s_heard = &heard;
        return screen->Start<HutPlaceManipulator>(params);
    }
    void Stop()
    {
        InteractorManager::Instance()->ChangeActiveInteractorToNull(0);
        InteractorManager::Instance()->Update(0.0f);
    }
    // The cursor over a world tile, the footprint following it.
    void MoveTo(HutPlaceManipulator& tool, int x, int y)
    {
        tool.SetPosition(EVec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f));
        tool.OnCommandUpdate(29, -2000.0f);
        tool.Update(1.0f / 60.0f);
        cXObject* carried = tool.GetPlacementObject().GetObject();
        // After a build or a cancel the hand is empty, and an instance already given is kept.
        if (carried && !carried->GetITavInstance())
        {
            instances_.push_back(std::make_unique<ITavInstance>());
            carried->SetInstance(instances_.back().get());
        }
    }
    // The selected person, the lot's household, standing at (4, 4).
    cXPerson* SettleHousehold()
    {
        cXPerson* tav = SelectPerson();
        // Makes the person a member of the lot's household, which is whom the tool sends to the
        // mailbox at its end.
        owner.RegisterTav(tav);
        buildlot::Kinds::Ready(tav);
        tav->SetLevel(1);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns
        // the person.
        EXPECT_TRUE(tav->Place(Centre(4, 4), 1, nullptr, 0));
        return tav;
    }
    static void Press(Interactor& tool, InteractorCommand command)
    {
        ++_framecount;
        tool.OnCommandPressed(command, 1.0f);
        tool.OnCommandReleased(command);
    }
    static void Hear(const Interactor::CallbackData* data)
    {
        const auto* hut = dynamic_cast<const HutPlaceManipulator::CallbackData*>(data);
        s_heard->push_back({data->state, hut ? hut->guid : 0u});
    }
    int CountStanding(unsigned int guid)
    {
        int n = 0;
        for (cXObject* each = registry.GetFirstXObject(); each; each = each->GetNextObject())
            n += each->GetGUID() == guid && each->IsInWorld();
        return n;
    }

    MemoryRecipes recipes;
    const unsigned short lotName[4] = {'l', 'o', 't', 0};
    // The bounds 2 to 14 are those of the build lot: tiles 2 to 13 each way, the same that the
    // constructor opens for building.
    AbstractLot owner{nullptr, lotName, 2, 2, 14, 14, 0};
    LogicalLot* lot = nullptr;
    testsupport::ToolCamera view{EVec3(8.0f, 8.0f, 0.0f)};
    std::unique_ptr<BuyScreen> screen;
    std::vector<std::pair<int, unsigned int>> heard;
    static inline std::vector<std::pair<int, unsigned int>>* s_heard = nullptr;

private:
    std::vector<std::unique_ptr<ITavInstance>> instances_;
};

TEST_F(HutTool, TheTurnedFootprintIsShiftedBackInsideTheLot)
{
    // The recipe spans 0..2 along world y and 0..1 along world x; turned to
    // facing 2 it spans -1..0 along y and 0..2 along x.
    const struct
    {
        const char* name;
        // Without author mode the outermost ring of tiles is kept free: the footprint has to stay
        // within 3 to 13. Author mode widens that to the lot's own 2 to 14.
        bool author;
        short facing;
        EVec3 at;
        // Worked at the far edge, facing 0: three tiles along y must end at 13, so y goes back
        // from 12.5 to 13 - 3 = 10. Facing 2 reaches one tile below its position along y, so y
        // rises from 3.5 to 3 + 1 = 4, and three tiles along x end at 13, or at 14 in author mode,
        // which gives x 10 or 11.
        EVec3 clamped;
    } cases[] = {
        {"facing 0 inside", false, 0, EVec3(6.5f, 6.5f, 0.0f), EVec3(6.5f, 6.5f, 0.0f)},
        {"facing 0 over the near edges: one tile in", false, 0, EVec3(2.5f, 2.5f, 0.0f), EVec3(3.0f, 3.0f, 0.0f)},
        {"facing 0 in author mode reaches the edge tiles", true, 0, EVec3(2.5f, 2.5f, 0.0f), EVec3(2.5f, 2.5f, 0.0f)},
        {"facing 0 past the far y edge", false, 0, EVec3(6.5f, 12.5f, 0.0f), EVec3(6.5f, 10.0f, 0.0f)},
        {"facing 2 near the far x and near y edges", false, 2, EVec3(12.5f, 3.5f, 0.0f), EVec3(10.0f, 4.0f, 0.0f)},
        {"facing 2 in author mode", true, 2, EVec3(12.5f, 3.5f, 0.0f), EVec3(11.0f, 3.5f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        host.authorMode = c.author;
        HutPlaceManipulator* tool = Start(true, c.facing);
        ASSERT_NE(tool, nullptr) << c.name;
        ASSERT_TRUE(tool->HasObjectInHand()) << c.name;
        ASSERT_NE(tool->GetFootprintRecipe(), nullptr) << c.name;
        ASSERT_TRUE(tool->GetFootprintRecipe()->loaded) << c.name;
        EXPECT_EQ(tool->GetPlacementObject().GetObject()->GetDirection(), c.facing) << c.name;
        const EVec3 p = tool->ClampObjectPos(c.at);
        EXPECT_FLOAT_EQ(p.x, c.clamped.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.clamped.y) << c.name;
        // Cancel and stop at the end of each pass, so the next Start begins with no tool and no
        // footprint carried over.
        Press(*tool, 4);
        Stop();
    }
}

TEST_F(HutTool, AValidFootprintIsBuiltAndStoppingPutsTheMailboxBackAndSendsTheHouseholdThere)
{
    cXObject* mailbox = Stand(kMailbox, 12, 12);
    cXPerson* tav = SettleHousehold();

    HutPlaceManipulator* tool = Start();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetProtectedObjects().size(), 1u) << "the mailbox is taken up";
    EXPECT_FALSE(mailbox->IsInWorld());
    EXPECT_EQ(tool->GetBuildRecipeId(), tool->GetFootprintRecipeId());

    MoveTo(*tool, 6, 6);
    // A mark set before the build: sending the household turns it to 0, so the check after Stop
    // has a change to see.
    tav->SetData(kFieldRoom, 3);
    const CTilePt tested = tool->GetParams().testedTile;
    EXPECT_EQ(tested, CTilePt(6, 6, 1)) << "lot-grid order: world y first";
    Press(*tool, 0);

    ASSERT_NE(lot->GetShell(), nullptr);
    EXPECT_EQ(lot->GetShell()->GetGUID(), kHut);
    EXPECT_FALSE(tool->HasObjectInHand()) << "the carried footprint is gone";
    // a runs over the recipe's three tiles along the first axis and b over two along the second.
    // The line floor 2 1 1 3 must therefore end at tile (8, 7), level 1, with floor 3.
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 1; ++b)
            EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(6 + a, 6 + b, 1)), 3) << a << " " << b;
    // The recipe's line wall 0 0 1 2 puts segment bit 2 on its tile (0, 0), which lands on (6, 6).
    EXPECT_NE(GetFixedWorld()->GetWall(CTilePt(6, 6, 1)).segments & 2u, 0u);
    EXPECT_EQ(heard, (std::vector<std::pair<int, unsigned int>>{{kNotifyToolStarted, kHut}, {kNotifySuccess, kHut}}));

    Stop();
    EXPECT_TRUE(mailbox->IsInWorld()) << "the mailbox stands again";
    EXPECT_EQ(mailbox->GetCTilePt(), CTilePt(12, 12, 1));
    // The move itself is the teleport's; here the person's room is the
    // sign that the household was sent (the fixture's person cannot stand
    // again after the teleport's reset: it has no init tree).
    EXPECT_EQ(tav->GetData(kFieldRoom), 0) << "the household is sent to the mailbox";
}

TEST_F(HutTool, CancellingBuildsNothingAndStillSendsTheHouseholdToTheMailbox)
{
    cXObject* mailbox = Stand(kMailbox, 12, 12);
    cXPerson* tav = SettleHousehold();

    HutPlaceManipulator* tool = Start();
    ASSERT_NE(tool, nullptr);
    MoveTo(*tool, 6, 6);
    Press(*tool, 4);
    EXPECT_FALSE(tool->HasObjectInHand());
    EXPECT_EQ(lot->GetShell(), nullptr);
    EXPECT_EQ(CountStanding(1079), 0) << "no footprint left on the lot";
    // Marked only after the cancel, so the 0 below must come from Stop.
    tav->SetData(kFieldRoom, 3);
    Stop();
    EXPECT_TRUE(mailbox->IsInWorld());
    EXPECT_EQ(tav->GetData(kFieldRoom), 0);
    // Still the last entry after Stop: ending the tool sends no notification of its own.
    EXPECT_EQ(heard.back().first, kNotifySessionCancelled);
}

TEST_F(HutTool, ThePressesOfTheToolsTable)
{
    HutPlaceManipulator* tool = Start();
    ASSERT_NE(tool, nullptr);
    // A mark that shows whether a command touches the undo record: 11 and a refused 24 leave it,
    // the accepted 24 erases it.
    ObjectManipulator::m_UndoRedoCommand.code = UndoRedoCommand::kMoved;
    heard.clear();
    Press(*tool, 11);
    EXPECT_TRUE(heard.empty()) << "11 does nothing";
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, UndoRedoCommand::kMoved) << "no undo";

    Press(*tool, 24);
    EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS") << "the footprint is still in hand";
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, UndoRedoCommand::kMoved);
    for (InteractorCommand command : {9, 10, 12})
        Press(*tool, command);
    Press(*tool, 4);
    heard.clear();
    Press(*tool, 24);
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, UndoRedoCommand::kNone);
    EXPECT_EQ(heard, (std::vector<std::pair<int, unsigned int>>{{9, kHut}}));
    Stop();
}

TEST_F(HutTool, BuildingAsksTheObjectToolsRulesAndTheDebugOption)
{
    HutServices& building = GetHutServices();
    ASSERT_EQ(&building, &GetHutPlaceServices());
    cXObject* lantern = Make(buildlot::kLantern);
    lantern->SetLevel(1);
    EXPECT_FALSE(building.IsLegalToPlaceAtLocation(lantern, Centre(5, 5), 1)) << "the lantern floats only on water";
    EXPECT_TRUE(building.IsLegalToPlaceAtLocation(lantern, Centre(11, 11), 1)) << "the pond";
    EXPECT_FALSE(building.CanPlaceWithoutRestriction());
    host.options.emplace_back("can_place_without_restriction");
    // The option is looked up at each call: added after the first answer, it changes the second.
    EXPECT_TRUE(building.CanPlaceWithoutRestriction());
}

TEST_F(HutTool, AFootprintOverAWallStaysInHand)
{
    // One wall inside the footprint, which covers (6, 6) to (8, 7) from here, is enough to refuse
    // the whole hut.
    TileWalls walls;
    walls.AddWall(kWallEast);
    GetFixedWorld()->SetWall(CTilePt(7, 6, 1), walls);
    HutPlaceManipulator* tool = Start();
    ASSERT_NE(tool, nullptr);
    MoveTo(*tool, 6, 6);
    Press(*tool, 0);
    EXPECT_TRUE(tool->HasObjectInHand());
    EXPECT_EQ(lot->GetShell(), nullptr);
    // Tile (6, 6) is not the one given the wall and still gets no floor, so the refusal comes
    // before anything is built.
    EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(6, 6, 1)), 0);
    Press(*tool, 4);
    Stop();
}

} // namespace

namespace
{

constexpr unsigned int kCottage = 281321500;
constexpr unsigned int kDemoDoor = 281321480;
constexpr unsigned int kDemoTav = 0x2400;
constexpr int kDemoWorld = 32;

const char* kDemoKinds = R"(,
    {"name": "objects/shell_cottage", "definitions": [{"id": 1, "guid": 281321500, "buildModeType": 0}]},
    {"name": "objects/door", "definitions": [{"id": 1, "guid": 281321480}]},
    {"name": "gridtile", "definitions": [{"id": 1, "guid": 1079, "group": 40, "subIndex": [0, 0]}]},
    {"name": "tav", "definitions": [{"id": 1, "guid": 9216, "type": 2}]})";

class DemoTown : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return kDemoWorld; }
    int GetWorldLayoutHeight() const override { return kDemoWorld; }
};

class DemoObjects : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return kDemoWorld; }
    int GetWorldRows() override { return kDemoWorld; }
    cXObject* GetSelectedPerson() override { return nullptr; }
    void GetLoadedObjects(std::vector<cXObject*>& out) override
    {
        // Without an object module the list is returned as it came; found objects are appended and
        // out is not cleared.
        if (ObjectModule* registry = ObjectModule::Get())
            for (cXObject* each = registry->GetFirstXObject(); each; each = each->GetNextObject())
                out.push_back(each);
    }
};

// An empty 24 x 24 lot from (4, 4), all of it buildable, and the demo's
// bare cottage recipe from the content folder.
class DemoCottage : public testing::Test
{
protected:
    DemoCottage()
    {
        SetWorldServices(&town);
        // The lot's id is 1 while its index is 0, hence the two numbers below. The bounds are half
        // open: 4 to 28 means tiles 4 to 27, the same as in the loop.
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 4.0f, 4.0f, 28.0f, 28.0f));
        layout.GetLogicalLotFromIndex(0)->InitTileDataSet(2);
        layout.SetActiveLogicalLot(1);
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
        for (int x = 4; x < 28; ++x)
            for (int y = 4; y < 28; ++y)
                GetFixedWorld()->SetFlags(CTilePt(x, y, 1), 0x1);
        SetObjectModule(&registry);
        registry.Init();
        SetInteractorHost(&host);
        SetHutServices(&GetHutPlaceServices());
        // The blueprint state and the undo record are static and may carry over from a test that
        // ran earlier in the same process.
        BlueprintInteractor::ResetBlueprintState();
        ObjectManipulator::m_UndoRedoCommand.Erase();
        // A file that cannot be opened leaves recipe empty, which the test asserts against first.
        std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/huts/cottage_unfurnished.recipe");
        std::stringstream text;
        text << in.rdbuf();
        recipe = text.str();
        recipes.Add(recipe, {{"objects/door", kDemoDoor}});

        screen = std::make_unique<BuyScreen>();
    }
    ~DemoCottage() override
    {
        // Taken down roughly in reverse: the tools first, the objects while their module and the
        // world still exist, then the world, the layout and the services.
        screen.reset();
        SetHutServices(nullptr);
        SetInteractorHost(nullptr);
        registry.KillAllObjects();
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        BlueprintInteractor::ResetBlueprintState();
        cXObject::gPlacementError = 0;
    }

    DemoTown town;
    LotsLayout layout;
    DemoObjects objects;
    // As a member between objects and the registry it installs the services before the catalog and
    // registry are built and removes them after those are destroyed. Copying is barred because the
    // copy's destructor would remove them too early.
    struct Installer
    {
        explicit Installer(ObjectWorldServices* services) { SetObjectWorldServices(services); }
        ~Installer() { SetObjectWorldServices(nullptr); }
        Installer(const Installer&) = delete;
        Installer& operator=(const Installer&) = delete;
    } installer{&objects};
    cattest::Catalog catalog{cattest::Database(kDemoKinds)};
    ObjectModule registry;
    buildlot::Kinds kinds;
    testsupport::RecordingInteractorHost host;
    MemoryRecipes recipes;
    std::string recipe;
    testsupport::ToolCamera view{EVec3(14.0f, 14.0f, 0.0f)};
    std::unique_ptr<BuyScreen> screen;
};

} // namespace

namespace
{

// The rooms of the lot, one line each: story, tiles, and the tiles' span in
// world tiles of the lot grid's order.
std::vector<std::string> RoomLines(LogicalLot& lot)
{
    std::vector<std::string> lines;
    // A lot without tile data gives a null pointer here and an origin of (0, 0).
    const TileDataSet* data = lot.GetTileDataSet().get();
    const int originX = data ? data->GetOriginX() : 0;
    const int originY = data ? data->GetOriginY() : 0;
    for (const auto& [id, room] : lot.GetRoomManager()->GetRooms())
    {
        // Skips the outside as well, and rooms without tiles, for which the limits below would
        // never be replaced.
        if (!room || room->GetTiles().empty() || room->IsOutside())
            continue;
        int lowX = 1 << 20, lowY = 1 << 20, highX = -(1 << 20), highY = -(1 << 20);
        for (const CTilePt& tile : room->GetTiles())
        {
            lowX = std::min(lowX, static_cast<int>(tile.GetX()));
            lowY = std::min(lowY, static_cast<int>(tile.GetY()));
            highX = std::max(highX, static_cast<int>(tile.GetX()));
            highY = std::max(highY, static_cast<int>(tile.GetY()));
        }
        // Room tiles count from the lot's corner; adding the origin gives world tiles. The span is
        // a bounding box, so the tile count is what tells a full rectangle: 10 to 15 by 10 to 14
        // is 6 x 5 = 30.
        lines.push_back("story " + std::to_string(room->GetLevel()) + ": " + std::to_string(room->GetTiles().size()) +
                        " tiles, " + std::to_string(lowX + originX) + "," + std::to_string(lowY + originY) + " to " +
                        std::to_string(highX + originX) + "," + std::to_string(highY + originY));
    }
    return lines;
}

TEST_F(DemoCottage, TheBareCottageIsBuiltOnAnEmptyLotThroughTheTool)
{
    ASSERT_FALSE(recipe.empty());
    LogicalLot* lot = layout.GetPlayerLogicalLot();
    ASSERT_TRUE(RoomLines(*lot).empty()) << "an empty lot";

    // As the house-shell screen starts it: through the manager, by GUID.
    HutPlaceManipulator::HutPlaceManipulatorParams params;
    params.player = 0;
    params.guid = kCottage;
    HutPlaceManipulator* tool = screen->Start<HutPlaceManipulator>(params);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->HasObjectInHand());
    const HutRecipe* footprint = tool->GetFootprintRecipe();
    ASSERT_NE(footprint, nullptr);
    ASSERT_TRUE(footprint->loaded);
    EXPECT_EQ(footprint->header.size, 16);

    // The steps of HutTool's MoveTo and Press written out, since this fixture has neither: cursor,
    // command 29, Update, a display instance for the carried object, then command 0 in a new
    // frame.
    tool->SetPosition(EVec3(10.5f, 10.5f, 0.0f));
    tool->OnCommandUpdate(29, -2000.0f);
    tool->Update(1.0f / 60.0f);
    cXObject* carried = tool->GetPlacementObject().GetObject();
    ASSERT_NE(carried, nullptr);
    ITavInstance shown;
    carried->SetInstance(&shown);
    ++_framecount;
    tool->OnCommandPressed(0, 1.0f);
    tool->OnCommandReleased(0);
    ASSERT_FALSE(tool->HasObjectInHand()) << "built";
    ASSERT_NE(lot->GetShell(), nullptr);
    EXPECT_EQ(lot->GetShell()->GetGUID(), kCottage);

    const std::vector<std::string> rooms = RoomLines(*lot);
    // The recipe's ground floor, 6 x 5 tiles inside its outer walls, the
    // inner wall open at the front, from the tested tile (10, 10).
    EXPECT_EQ(rooms, std::vector<std::string>{"story 1: 30 tiles, 10,10 to 15,14"});
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(GetFixedWorld()->GetFloor(CTilePt(10 + x, 10 + y, 1)), 3) << x << "," << y;
    InteractorManager::Instance()->ChangeActiveInteractorToNull(0);
    InteractorManager::Instance()->Update(0.0f);
}

} // namespace
