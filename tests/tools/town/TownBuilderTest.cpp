// A town built from town and lot text on the demo disc by the game's own
// classes, saved through the save file and the memory card cache into the
// flash, and entered again as the game enters it after a restart.
#include "tools/town/TownBuilder.h"
#include "appearance/bodyparts/TavBodyPart.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/console/storage/EWiiMemoryCard.h"
#include "game/GameHouse.h"
#include "game/GameStartup.h"
#include "game/HeadlessRun.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WallStyle.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tests/support/CompiledContent.h"
#include "tests/support/NandFolder.h"
#include "tests/support/SyntheticNgh.h"
#include "tests/support/TempFolder.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

const MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};
// The town's variable that names the selected person's record.
constexpr int kSelectedVar = 4;

// Two rooms, one above the other, joined by a door in the wall between them.
const char* const kLot = "lot 24 16\n"
                         "origin 8 8\n"
                         "floor 1 0 0 24 16 1\n"
                         "floor 1 2 2 22 14 2\n"
                         "wall 1 2 2 22 2\n"
                         "wall 1 2 14 22 14\n"
                         "wall 1 2 2 2 14\n"
                         "wall 1 22 2 22 14\n"
                         "wall 1 2 8 22 8\n";

// Three households, one of them playable and living in the house, the others
// numbered past the households a player may take over (which a load makes
// playable); three couples among nine persons.
const char* const kTown = "town \"Two Rooms\"\n"
                          "house 1 \"North House\" rooms.lot\n"
                          "object objects/bed 4 3 0\n"
                          "object objects/fridge 18 3 4\n"
                          "object objects/chair 14 5 0 data 31=60\n"
                          "object objects/door 12 7 0 data 59=11 data@0 13=4 data@1 13=1\n"
                          "object objects/television 4 12 0\n"
                          "object objects/table 10 11 0\n"
                          "object objects/lamp 16 10 0\n"
                          "object objects/bookshelf 6 12 0\n"
                          "family 1 playable house 1 \"Marlowe\"\n"
                          "person tav_ada 7 4\n"
                          "person tav_ben 8 4\n"
                          "person tav_ivy 9 4 age 8\n"
                          "family 20 \"Okafor\"\n"
                          "person tav_cleo age 20\n"
                          "person tav_dev age 20\n"
                          "family 30 \"Lindqvist\"\n"
                          "person tav_eli age 20\n"
                          "person tav_fay age 20\n"
                          "person tav_gus\n"
                          "person tav_hal\n"
                          "partners tav_ada tav_ben\n"
                          "partners tav_cleo tav_dev\n"
                          "partners tav_eli tav_fay\n";

std::string TypeName(std::uint32_t type)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name.push_back(static_cast<char>((type >> shift) & 0xff));
    return name;
}

// Every record is the same, byte for byte.
void ExpectSameRecords(const NghSnapshot& before, const NghSnapshot& after)
{
    for (const auto& [key, bytes] : after)
        if (!before.count(key))
            ADD_FAILURE() << TypeName(std::get<0>(key)) << " id " << std::get<2>(key) << " is new";
    for (const auto& [key, bytes] : before)
    {
        const auto at = after.find(key);
        if (at == after.end())
        {
            ADD_FAILURE() << TypeName(std::get<0>(key)) << " id " << std::get<2>(key) << " is missing";
            continue;
        }
        const auto differ = std::mismatch(bytes.begin(), bytes.end(), at->second.begin(), at->second.end());
        EXPECT_TRUE(at->second == bytes) << TypeName(std::get<0>(key)) << " id " << std::get<2>(key)
                                         << " differs first at byte " << (differ.first - bytes.begin()) << " of "
                                         << bytes.size();
    }
}

class BuiltTown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        const tavsdisc::Disc* content = CompiledContent(TAVS_CONTENT_DIR, error);
        ASSERT_NE(content, nullptr) << error;
        ASSERT_TRUE(tavsdisc::WriteDisc(*content, folder.Path() / "disc", error)) << error;
        ASSERT_TRUE(game.Start((folder.Path() / "disc").string(), error)) << error;
        // The engine's start resets the flash: the flash folder comes after.
        nand = std::make_unique<NandFolder>();
        ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
        std::ofstream(folder.Path() / "rooms.lot", std::ios::binary) << kLot;
        ASSERT_TRUE(towntext::Parse(kTown, town, error)) << error;
    }
    void TearDown() override
    {
        GameStartup::EndGame();
        nand.reset();
        game.Stop();
    }

    // The save goes to the flash as the game saves it: the file into the
    // cache, the options beside it, then the whole area.
    static void SaveToFlash(NghResFile& file)
    {
        ASSERT_EQ(file.SaveToMemoryCardCache(), 1);
        const std::vector<char> options(MemoryCardCache::kOptionsSize, 'o');
        ASSERT_TRUE(file.GetMemoryCardCache()->PutConfig(options.data(), MemoryCardCache::kOptionsSize));
        ASSERT_EQ(file.GetMemoryCardCache()->SaveAllToMemoryCard(kSlot0), 1);
    }

    // The game ends; the next one reads the save from the flash.
    static void LoadFromFlash(NghResFile& file)
    {
        GameStartup::EndGame();
        ASSERT_EQ(file.GetMemoryCardCache()->LoadCacheFromMemoryCard(kSlot0, &file), 1);
        ASSERT_EQ(file.LoadFromMemoryCardCache(), 1);
        ASSERT_EQ(file.LoadHouseContents(1, nullptr, true), 1);
    }

    // The town and its house from the file, as the game enters them after a
    // restart: new singletons, the town, then the house.
    static void Enter(NghResFile& file)
    {
        ASSERT_TRUE(GameStartup::StartGame(1));
        ASSERT_EQ(GetNeighborhood()->Load(&file), 0);
        ASSERT_EQ(GetNeighborhood()->LoadHouse(&file, 1, Globs::kTransitionLaunchOrReturn), 0);
        GameStartup::EnterHouse(1);
        // The street's cars are for show, made anew on each entry: the house
        // is saved without them, as the headless game saves it.
        GameHouse::Leave();
        ObjectModule::Get()->KillQueueFlush();
    }

    static Neighbor* RecordOf(const std::string& kind)
    {
        ObjSelector* selector = GetObjectFolder()->GetSelectorByName(kind.c_str());
        return selector ? GUIDToNeighbor(static_cast<int>(selector->GetGUID())) : nullptr;
    }

    // Every object of the house's text stands on its tile facing its way,
    // and the household's persons stand where the town put them.
    void ExpectTheHouseAsBuilt() const
    {
        const LogicalLot* lot = GameStartup::GetLevelLayout()->GetLogicalLotFromID(1);
        ASSERT_NE(lot, nullptr);
        const int originX = static_cast<int>(lot->GetMinX());
        const int originY = static_cast<int>(lot->GetMinY());
        std::vector<std::tuple<std::string, int, int, int>> standing;
        for (cXObject* object = ObjectModule::Get()->GetFirstXObject(); object; object = object->GetNextObject())
            if (!object->IsPerson() && object->IsInWorld() && object->GetSelector())
                standing.emplace_back(object->GetSelector()->mName, object->GetCTilePt().GetX() - originX,
                                      object->GetCTilePt().GetY() - originY, object->GetData(kFieldDirection));
        // The door's pieces, one on each side of the wall, are doors, as
        // the fire, the routes and the walls tell doors from other portals.
        int doorPieces = 0;
        for (cXObject* object = ObjectModule::Get()->GetFirstXObject(); object; object = object->GetNextObject())
            if (object->IsPortal() && object->IsInWorld())
            {
                ++doorPieces;
                EXPECT_TRUE(object->IsDoor()) << object->GetSelector()->mName;
            }
        EXPECT_EQ(doorPieces, 2);
        for (const towntext::Object& object : town.houses[0].objects)
            EXPECT_NE(std::find(standing.begin(), standing.end(),
                                std::make_tuple(object.kind, object.x, object.y, object.facing)),
                      standing.end())
                << object.kind << " on " << object.x << " " << object.y;
        for (const towntext::Person& person : town.families[0].persons)
        {
            const Neighbor* record = RecordOf(person.kind);
            ASSERT_NE(record, nullptr) << person.kind;
            const cXObject* live = record->GetPerson();
            ASSERT_NE(live, nullptr) << person.kind;
            EXPECT_EQ(live->GetCTilePt().GetX(), originX + person.x) << person.kind;
            EXPECT_EQ(live->GetCTilePt().GetY(), originY + person.y) << person.kind;
        }
    }

    TempFolder folder;
    towntext::DiscGame game;
    std::unique_ptr<NandFolder> nand;
    towntext::Town town;
};

TEST_F(BuiltTown, ComesBackFromTheFlashWithItsHouseAndEveryRecordByteForByte)
{
    NghResFile built;
    std::string error;
    ASSERT_TRUE(towntext::BuildTown(town, folder.Path().string(), built, error)) << error;
    // A tenth person, of a kind of its own, joins the third household; the
    // child's mother is written down and everybody carries something.
    Neighborhood& made = *GetNeighborhood();
    Neighbor* tenth = nullptr;
    ASSERT_EQ(made.AddNewCharacter(&tenth, false), 0);
    ASSERT_EQ(made.AddToFamily(tenth, made.GetFamily(30)), 0);
    const int motherGuid = static_cast<int>(RecordOf("tav_ada")->GetSelector()->GetGUID());
    const int childGuid = static_cast<int>(RecordOf("tav_ivy")->GetSelector()->GetGUID());
    RecordOf("tav_ivy")->SetMotherGUID(motherGuid);
    RecordOf("tav_ada")->ChildrenGUIDs() = {childGuid};
    short item = 1;
    for (short id = 1; id <= 10; ++id)
        if (Neighbor* record = made.FindNeighborByID(id))
            record->GetInventory().AddTokenItem(item++, 2, 50, 1);
    ASSERT_EQ(item, 11);
    ASSERT_EQ(made.SaveHouse(&built), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(built));
    const NghSnapshot fresh = SnapshotOf(built);

    // The game starts again from the flash.
    NghResFile first;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(first));
    ASSERT_NO_FATAL_FAILURE(Enter(first));
    ExpectTheHouseAsBuilt();
    Neighborhood& loaded = *GetNeighborhood();
    EXPECT_STREQ(GetHouse()->GetName().c_str(), "North House");
    EXPECT_EQ(loaded.GetNumFamilies(), 4); // with the town's household 0, which the load makes
    EXPECT_NE(dynamic_cast<PlayerFamilyImpl*>(loaded.GetFamily(1)), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerFamilyImpl*>(loaded.GetFamily(20)), nullptr);
    EXPECT_EQ(loaded.GetFamily(30)->CountMembers(), 5);
    EXPECT_EQ(RecordOf("tav_cleo")->GetPartner(), RecordOf("tav_dev"));
    EXPECT_EQ(RecordOf("tav_ivy")->GetMotherGUID(), motherGuid);
    EXPECT_EQ(RecordOf("tav_ada")->ChildrenGUIDs(), std::set<int>{childGuid});
    for (short id = 1; id <= 10; ++id)
        EXPECT_EQ(loaded.FindNeighborByID(id)->GetInventory().CountItems(), 1) << id;
    ASSERT_EQ(loaded.SaveHouse(&first), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(first));
    const NghSnapshot once = SnapshotOf(first);
    // A town made outside a game is completed by its first load: the town's
    // household 0, a live person for every household member, the lot value
    // of the house's household, and the town's variable 4 naming the person
    // the player selected. The house, its tiles, the rest of the town record
    // and the other households come back as they were written.
    cXPerson* selected = _globals.GetSelectedPerson();
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(selected->GetNeighbor(), nullptr);
    EXPECT_EQ(loaded.GetNeighborhoodVar(kSelectedVar), selected->GetNeighbor()->GetID());
    for (const auto& [key, bytes] : fresh)
    {
        const std::string type = TypeName(std::get<0>(key));
        if (type == "HOUS" || type == "Arry" || type == "NGBH" || type == "TATT" || type == "thmb" ||
            (type == "FAMI" && std::get<2>(key) != (1 | 0x4000)))
        {
            ASSERT_TRUE(once.count(key)) << type << " id " << std::get<2>(key) << " is missing";
            auto after = once.at(key);
            // The town's variables lead its record, two bytes each.
            constexpr std::size_t kSelectedAt = kReconBlockHeaderSize + 2 * kSelectedVar;
            if (type == "NGBH" && after.size() >= kSelectedAt + 2 && bytes.size() >= kSelectedAt + 2)
                std::copy_n(bytes.begin() + kSelectedAt, 2, after.begin() + kSelectedAt);
            const auto differ = std::mismatch(bytes.begin(), bytes.end(), after.begin(), after.end());
            EXPECT_TRUE(after == bytes) << type << " id " << std::get<2>(key) << " differs first at byte "
                                        << (differ.first - bytes.begin()) << " of " << bytes.size() << " ("
                                        << after.size() << " after the load)";
        }
    }

    // From the game's own save on, a restart gives every record back byte
    // for byte.
    NghResFile second;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(second));
    ASSERT_NO_FATAL_FAILURE(Enter(second));
    ExpectTheHouseAsBuilt();
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&second), 0);
    ExpectSameRecords(once, SnapshotOf(second));
}

// The motives and the autonomy of the game's persons ask the persons
// themselves where they stand and what their evening holds.
TEST_F(BuiltTown, TheGamesPersonsAnswerForTheirMotivesAndTheirAutonomy)
{
    NghResFile built;
    std::string error;
    ASSERT_TRUE(towntext::BuildTown(town, folder.Path().string(), built, error)) << error;
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&built), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(built));
    NghResFile file;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(file));
    ASSERT_NO_FATAL_FAILURE(Enter(file));

    Neighbor* ada = RecordOf("tav_ada");
    ASSERT_NE(ada, nullptr);
    auto* person = dynamic_cast<cXPerson*>(ada->GetPerson());
    ASSERT_NE(person, nullptr);
    ASSERT_NE(person->GetHomeLot(), nullptr);
    Simulation::CommodityServices& motives = Simulation::GetCommodityServices();
    AutonomyServices& autonomy = GetAutonomyServices();
    // Nobody is selected yet: everybody chooses for itself, in the house.
    EXPECT_TRUE(motives.IsHome(ada));
    EXPECT_TRUE(motives.IsAutonomous(ada));
    EXPECT_TRUE(motives.IsOnLogicalLot(ada));
    EXPECT_FALSE(motives.IsInVehicle(ada));
    EXPECT_FALSE(motives.ShouldDecayHungerAndBladderFasterForPregnancy(ada)) << "she is not expecting";
    // The globals' debug option answers, which a headless run turns on.
    EXPECT_FALSE(motives.StressTestAppAutonomy()) << "off until a run turns it on";
    _globals.stress_test_app_autonomy = true;
    EXPECT_TRUE(motives.StressTestAppAutonomy()) << "nobody plays the headless game";
    _globals.stress_test_app_autonomy = false;
    EXPECT_TRUE(autonomy.IsHome(person));
    EXPECT_EQ(autonomy.GetHomeLot(person), person->GetHomeLot());
    EXPECT_FALSE(autonomy.IsTeleportPending(person));

    // Without a job, bed time is at ten and home calls five hours before.
    struct Hour
    {
        short hour;
        int inBedSince;
        bool returnHome;
    };
    for (const Hour& at : {Hour{12, -1, false}, Hour{17, -1, true}, Hour{23, 1, true}, Hour{3, 5, true}})
    {
        Globs::pSimulator->SetGlobal(cSimulator::kGlobalHour, at.hour);
        EXPECT_EQ(motives.ShouldBeInBedSinceWhen(ada), at.inBedSince) << at.hour;
        EXPECT_EQ(motives.NeedToReturnHome(ada), at.returnHome) << at.hour;
    }
}

// A window in the outer wall: its two pieces are portals without an entry,
// windows and not doors, and the wall edge each faces is cut for a window,
// as the door's is for a door, in the built house and in the loaded one.
TEST_F(BuiltTown, AWindowsPiecesCutTheirWallForAWindow)
{
    std::string error;
    town = {};
    ASSERT_TRUE(
        towntext::Parse(std::string(kTown) + "object objects/window 12 13 0 data@0 13=4 data@1 13=1\n", town, error))
        << error;
    NghResFile built;
    ASSERT_TRUE(towntext::BuildTown(town, folder.Path().string(), built, error)) << error;
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&built), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(built));
    NghResFile loaded;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(loaded));
    ASSERT_NO_FATAL_FAILURE(Enter(loaded));
    int windows = 0;
    int doors = 0;
    for (cXObject* object = ObjectModule::Get()->GetFirstXObject(); object; object = object->GetNextObject())
    {
        if (!object->IsPortal() || !object->IsInWorld())
            continue;
        const WallStyle style = GetWorldGrid().GetWall(object->GetCTilePt()).GetStyle(object->GetRequiredSegment());
        const std::string name = object->GetSelector()->mName;
        if (name == "objects/window")
        {
            ++windows;
            EXPECT_TRUE(object->IsWindow());
            EXPECT_FALSE(object->IsDoor());
            EXPECT_TRUE(IsWindowStyle(style)) << style;
        }
        else
        {
            ++doors;
            EXPECT_FALSE(object->IsWindow()) << name;
            EXPECT_TRUE(IsDoorStyle(style)) << name << " " << style;
        }
    }
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(doors, 2);
}

// The tree readers the ticks keep for the next one hold their tree sets: the
// game's end gives them back.
TEST_F(BuiltTown, TheTicksKeepTheirTreeReadersUntilTheGameEnds)
{
    NghResFile built;
    std::string error;
    ASSERT_TRUE(towntext::BuildTown(town, folder.Path().string(), built, error)) << error;
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&built), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(built));
    NghResFile file;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(file));
    ASSERT_NO_FATAL_FAILURE(Enter(file));
    HeadlessRun::EnterLiveMode(1);
    for (int i = 0; i < 30; ++i)
        Globs::pSimulator->Simulate();
    HeadlessRun::LeaveLiveMode();
    EXPECT_GT(TreeReaderStash::CountKept(), 0);
    GameStartup::EndGame();
    EXPECT_EQ(TreeReaderStash::CountKept(), 0);
}

TEST_F(BuiltTown, ASecondHouseIsRefusedWithNothingSaved)
{
    // The save area has room for one house's contents.
    town.houses.push_back(town.houses[0]);
    town.houses[1].number = 2;
    NghResFile file;
    std::string error;
    EXPECT_FALSE(towntext::BuildTown(town, folder.Path().string(), file, error));
    EXPECT_EQ(error, "the town describes 2 houses; the save has room for 1");
    EXPECT_EQ(GetNeighborhood(), nullptr);
    EXPECT_EQ(file.Count(static_cast<int>(House::kRecordType)), 0);
}

// The workplaces stand on the level's community lot, in the house's world:
// they learn that lot, and come back with the house.
TEST_F(BuiltTown, ACommunityLotsObjectsStandOnItAndComeBackWithTheHouse)
{
    // The demo level's workplaces' lot.
    struct
    {
        int originX = 8, originY = 28, width = 24, height = 12;
    } const at;
    const auto* place = &at;
    constexpr int kCommunityLot = 5;
    std::ofstream(folder.Path() / "works.lot", std::ios::binary)
        << "lot " << place->width << " " << place->height << "\norigin " << place->originX << " " << place->originY
        << "\nfloor 1 0 0 " << place->width << " " << place->height << " 1\n";
    towntext::House works;
    works.number = kCommunityLot;
    works.name = "Works";
    works.lotFile = "works.lot";
    works.objects.push_back({"objects/school", 5, 6, 0, {}, {}});
    town.communityLots.push_back(works);
    NghResFile built;
    std::string error;
    ASSERT_TRUE(towntext::BuildTown(town, folder.Path().string(), built, error)) << error;
    auto school = []() -> cXObject* {
        for (cXObject* object = ObjectModule::Get()->GetFirstXObject(); object; object = object->GetNextObject())
            if (object->GetSelector() && object->GetSelector()->mName == "objects/school")
                return object;
        return nullptr;
    };
    ASSERT_NE(school(), nullptr);
    EXPECT_EQ(school()->GetCTilePt().GetX(), place->originX + 5);
    EXPECT_EQ(school()->GetCTilePt().GetY(), place->originY + 6);
    EXPECT_EQ(school()->GetData(kFieldLotID), kCommunityLot);
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&built), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(built));

    NghResFile loaded;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(loaded));
    ASSERT_NO_FATAL_FAILURE(Enter(loaded));
    ASSERT_NE(school(), nullptr);
    EXPECT_EQ(school()->GetData(kFieldLotID), kCommunityLot);

    // A lot the level does not have is refused.
    GameStartup::EndGame();
    town.communityLots[0].number = 12;
    NghResFile refused;
    EXPECT_FALSE(towntext::BuildTown(town, folder.Path().string(), refused, error));
    EXPECT_EQ(error, "the level has no community lot 12");
}

} // namespace

namespace
{

// The house's household made as a new game makes one: two tavs of given
// looks, their daughter's from theirs, and a tav of a non-player's look.
const char* const kTavs = "house 1 \"North House\" rooms.lot\n"
                          "family 1 playable house 1 \"Marlowe\"\n"
                          "tav ada female adult Ada Marlowe 7 4\n"
                          "look ada 1 2 3 1 0=1.5 1=0.5 4=0.8\n"
                          "hair ada curly\n"
                          "clothes ada 0 af_torso_tee_r af_lowerbody_jeans_b af_shoes_sneakers_w\n"
                          "clothes ada 2 af_torso_pajamas_b af_lowerbody_pj_pants_b af_shoes_barefoot_skin\n"
                          "tav ben male adult Ben Marlowe 8 4\n"
                          "look ben 2 4 0 2 0=0.5 2=2 4=1.4\n"
                          "child ivy ben ada female child Ivy Marlowe 9 4 age 8\n"
                          "family 2 outoftown Okafor\n"
                          "tav cleo female elder Cleo Okafor\n"
                          "partners ada ben\n"
                          "career ivy 4 0\n";

MakTavDescription* LookOf(const std::string& firstName)
{
    for (short id = 1; id <= 20; ++id)
        if (Neighbor* record = GetNeighborhood()->FindNeighborByID(id))
        {
            auto* look = dynamic_cast<MakTavDescription*>(GetSelectorTavDescription(record->GetSelector()));
            if (look && TavFirstName(*look) == std::u16string(firstName.begin(), firstName.end()))
                return look;
        }
    return nullptr;
}

Neighbor* RecordOfTav(const std::string& firstName)
{
    for (short id = 1; id <= 20; ++id)
        if (Neighbor* record = GetNeighborhood()->FindNeighborByID(id))
            if (record->GetSelector() &&
                record->GetSelector()->GetUserName() == std::u16string(firstName.begin(), firstName.end()))
                return record;
    return nullptr;
}

// The texture name worn on a body part in a dress set.
std::string Worn(MakTavDescription& look, int dressSet, int bodyPart)
{
    const Tav::DressSetInfo& set = look.GetDressSet(dressSet);
    auto* part = dynamic_cast<TavModeledBodyPart*>(look.GetBodyPart(bodyPart));
    const auto rows = look.GetBodyPartData(part);
    if (set.clothingSet[bodyPart] >= rows.size())
        return "none";
    return rows[set.clothingSet[bodyPart]].name();
}

TEST_F(BuiltTown, UserMadeTavsWearTheirGivenLooksAndTheChildsComesFromHerParents)
{
    std::string error;
    ASSERT_TRUE(towntext::Parse(kTavs, town, error)) << error;
    NghResFile built;
    ASSERT_TRUE(towntext::BuildTown(town, folder.Path().string(), built, error)) << error;

    for (const char* name : {"Ada", "Ben", "Ivy", "Cleo"})
    {
        const Neighbor* record = RecordOfTav(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_TRUE(record->GetSelector()->FromUserObject()) << name;
        EXPECT_EQ(record->GetSelector()->mLocation, ObjSelector::kUserMade) << name;
    }
    MakTavDescription* ada = LookOf("Ada");
    MakTavDescription* ben = LookOf("Ben");
    MakTavDescription* ivy = LookOf("Ivy");
    MakTavDescription* cleo = LookOf("Cleo");
    ASSERT_TRUE(ada && ben && ivy && cleo);
    EXPECT_EQ(ada->GetSpecies(), Character::kAdultFemale);
    EXPECT_EQ(ben->GetSpecies(), Character::kAdultMale);
    EXPECT_EQ(ivy->GetSpecies(), Character::kChildFemale);
    EXPECT_EQ(cleo->GetSpecies(), Character::kElderFemale);
    EXPECT_EQ(TavLastName(*ivy), u"Marlowe");
    // The record's person data follow the look: gender, stage and the
    // given age.
    EXPECT_EQ(RecordOfTav("Ada")->GetNeighborPersonData(Neighbor::kGender), 1);
    EXPECT_EQ(RecordOfTav("Ben")->GetNeighborPersonData(Neighbor::kGender), 0);
    EXPECT_EQ(RecordOfTav("Ivy")->GetTavType(), Neighbor::kChild);
    EXPECT_EQ(RecordOfTav("Cleo")->GetTavType(), Neighbor::kElder);
    EXPECT_EQ(RecordOfTav("Ivy")->GetNeighborPersonData(Neighbor::kAgeInDays), 8);
    EXPECT_EQ(RecordOfTav("Ada")->GetPartner(), RecordOfTav("Ben"));

    // Ada's look as given, her clothes by dress set, everyday wear on.
    EXPECT_EQ(ada->GetSkinColor(), 1);
    EXPECT_EQ(ada->GetSkinTone(), 2);
    EXPECT_EQ(ada->GetHairColor(), 3);
    EXPECT_EQ(ada->GetEyesColor(), 1);
    EXPECT_FLOAT_EQ(ada->GetMorphTargetValue(0), 1.5f);
    EXPECT_FLOAT_EQ(ada->GetMorphTargetValue(4), 0.8f);
    EXPECT_EQ(ada->GetCurrentDressSet(), static_cast<unsigned int>(Tav::kCasual));
    // Her hair style in every outfit, in her colour; Ben's is his species' first.
    for (int d = 0; d < static_cast<int>(Tav::kNumDressSets); ++d)
    {
        EXPECT_EQ(Worn(*ada, d, Character::kHair), "curly") << "dress set " << d;
        EXPECT_EQ(ada->GetDressSet(d).texture[Character::kHair], 3) << "dress set " << d;
    }
    EXPECT_EQ(Worn(*ben, 0, Character::kHair), "bald");
    EXPECT_EQ(Worn(*ada, 0, Character::kTorso), "tee");
    EXPECT_EQ(ada->GetDressSet(0).texture[Character::kTorso], 1); // af_torso_tee_r
    EXPECT_EQ(Worn(*ada, 0, Character::kShoes), "sneakers");
    EXPECT_EQ(Worn(*ada, 2, Character::kTorso), "pajamas");
    EXPECT_EQ(Worn(*ada, 2, Character::kLowerBody), "pj_pants");
    EXPECT_EQ(Worn(*ada, 2, Character::kShoes), "barefoot");

    // Ivy's face regions are each one parent's, her body's lie between.
    for (int region = 0; region < 4; ++region)
        EXPECT_TRUE(ivy->GetMorphTargetValue(region) == ada->GetMorphTargetValue(region) ||
                    ivy->GetMorphTargetValue(region) == ben->GetMorphTargetValue(region))
            << "region " << region;
    for (int region = 4; region < Tav::kNumMorphTargetRegions; ++region)
    {
        const float low = std::min(ada->GetMorphTargetValue(region), ben->GetMorphTargetValue(region));
        const float high = std::max(ada->GetMorphTargetValue(region), ben->GetMorphTargetValue(region));
        EXPECT_GE(ivy->GetMorphTargetValue(region), low) << "region " << region;
        EXPECT_LE(ivy->GetMorphTargetValue(region), high) << "region " << region;
    }
    EXPECT_TRUE(ivy->GetEyesColor() == ada->GetEyesColor() || ivy->GetEyesColor() == ben->GetEyesColor());
    EXPECT_TRUE(ivy->GetSkinColor() == ada->GetSkinColor() || ivy->GetSkinColor() == ben->GetSkinColor());
    // Her record keeps her parents' looks, as a birth's does.
    ASSERT_NE(RecordOfTav("Ivy")->GetMotherDescription(), nullptr);
    EXPECT_EQ(TavFirstName(*RecordOfTav("Ivy")->GetMotherDescription()), u"Ada");

    // The looks come back from the save.
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&built), 0);
    ASSERT_NO_FATAL_FAILURE(SaveToFlash(built));
    NghResFile loaded;
    ASSERT_NO_FATAL_FAILURE(LoadFromFlash(loaded));
    ASSERT_NO_FATAL_FAILURE(Enter(loaded));
    MakTavDescription* back = LookOf("Ada");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSkinTone(), 2);
    EXPECT_FLOAT_EQ(back->GetMorphTargetValue(0), 1.5f);
    EXPECT_EQ(Worn(*back, 2, Character::kTorso), "pajamas");
    ASSERT_NE(RecordOfTav("Ivy"), nullptr);
    EXPECT_NE(RecordOfTav("Ivy")->GetPerson(), nullptr);
}

TEST_F(BuiltTown, ALookTheTablesCannotDrawIsRefused)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    for (const Case c : {
             Case{"look ada 9 0 0 0\n", "the tav ada's look (skin 9 tone 0 hair 0 eyes 0) is out of range: 4 skin "
                                        "colours, tones 0 to 5, hair 0 to 7, eyes 0 to 7"},
             Case{"look ada 0 6 0 0\n", "the tav ada's look (skin 0 tone 6 hair 0 eyes 0) is out of range: 4 skin "
                                        "colours, tones 0 to 5, hair 0 to 7, eyes 0 to 7"},
             Case{"look ada 0 0 0 0 4=-1\n",
                  "the tav ada's morph of region 4 is -1.000000, outside 0.500000 to 2.000000"},
             Case{"clothes ada 0 am_torso_tee_g af_lowerbody_jeans_b af_shoes_sneakers_w\n",
                  "the tav ada cannot wear am_torso_tee_g in dress set 0: its species' "},
             Case{"clothes ada 2 af_torso_nude_skin af_lowerbody_pj_pants_b af_shoes_barefoot_skin\n",
                  "the tav ada's clothes leave dress set 2 without a torso or a lower body"},
             Case{"hair ada wavy\n", "the tav ada's species has no hair style wavy (it has "},
             Case{"look ada 0 0 2 0\nhair ada bald\n",
                  "the tav ada's hair colour 2 is not one of the 1 of hair style bald"},
             Case{"", "the tav ada's age 4000 is outside its life stage's days "},
         })
    {
        GameStartup::EndGame();
        towntext::Town bad;
        std::string error;
        const std::string text = std::string("house 1 \"North House\" rooms.lot\nfamily 1 house 1 M\n") +
                                 "tav ada female adult Ada M" + (*c.line ? "\n" : " age 4000\n") + c.line;
        ASSERT_TRUE(towntext::Parse(text, bad, error)) << error;
        NghResFile file;
        EXPECT_FALSE(towntext::BuildTown(bad, folder.Path().string(), file, error)) << c.line;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

} // namespace
