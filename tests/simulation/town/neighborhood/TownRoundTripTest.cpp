#include "engine/console/storage/EWiiMemoryCard.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/NeighborhoodConstants.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/GlobsFixture.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/NandFolder.h"
#include "tests/support/SyntheticNgh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const MemoryDevicePort_t kSlot0{kMemoryDeviceFlash, 0};

class TownRoundTrip : public globstest::GameLayer
{
protected:
    ~TownRoundTrip() override { Globs::ResetGameSingletons(); }

    ObjSelector* Kind() { return catalog.folder.GetSelectorByGUID(5001); }

    // Saves the loaded house and the town into the save file as the game
    // does.
    static void SaveHouseAndTown(NghResFile& file)
    {
        file.SetCurrentHouse(1);
        ASSERT_EQ(GetNeighborhood()->SaveHouse(&file), 0);
    }

    static void LoadAndSaveAgain(NghResFile& from, NghResFile& to)
    {
        Globs::ResetGameSingletons();
        Globs::InitGameSingletons();
        ASSERT_EQ(GetNeighborhood()->Load(&from), 0);
        ASSERT_EQ(GetNeighborhood()->LoadHouse(&from, 1, Globs::kTransitionLaunchOrReturn), 0);
        SaveHouseAndTown(to);
    }

    // Every resource but those of the skipped type is byte-identical.
    static void ExpectSame(const NghSnapshot& before, const NghSnapshot& after, int skippedType)
    {
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [key, bytes] : before)
        {
            const auto at = after.find(key);
            ASSERT_NE(at, after.end());
            if (static_cast<int>(std::get<0>(key)) == skippedType)
                continue;
            const auto differ = std::mismatch(bytes.begin(), bytes.end(), at->second.begin(), at->second.end());
            EXPECT_TRUE(at->second == bytes) << "type " << std::get<0>(key) << " id " << std::get<2>(key)
                                             << " first difference at " << (differ.first - bytes.begin());
        }
    }

    void MakeTown();

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]})"};
};

void TownRoundTrip::MakeTown()
{
    Globs::InitGameSingletons();
    Neighborhood& town = *GetNeighborhood();
    Family* families[3] = {town.BaseMakeNewFamily(false, 0), town.BaseMakeNewFamily(true, 1),
                           town.BaseMakeNewFamily(false, 40)};
    for (int i = 0; i < 10; ++i)
    {
        Neighbor* record = town.AddNewNeighbor(Kind());
        ASSERT_NE(record, nullptr);
        record->SetMotherGUID(100 + i);
        record->ChildrenGUIDs() = {200 + i, 300 + i};
        record->GetInventory().AddTokenItem(static_cast<short>(1 + i), 2, 50, 1);
        record->mKnownRecipes = {static_cast<short>(i)};
    }
    town.AddToFamily(town.FindNeighborByID(1), families[1]);
    town.AddToFamily(town.FindNeighborByID(2), families[2]);
    town.SetNeighborhoodVar(7, 77);
    GetHouse()->SetName("first house");
}

TEST_F(TownRoundTrip, EveryResourceComesBackByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    NghResFile first;
    SaveHouseAndTown(first);
    const NghSnapshot saved = SnapshotOf(first);
    auto count = [&saved](const char* type) {
        int n = 0;
        for (const auto& entry : saved)
            n += std::get<0>(entry.first) == MakeMagic(type);
        return n;
    };
    EXPECT_EQ(count("NGBH"), 1);
    EXPECT_EQ(count("NBRS"), 1);
    EXPECT_EQ(count("FAMI"), 3);
    EXPECT_EQ(count("TAVI"), 1);
    EXPECT_EQ(count("HOUS"), 1);
    EXPECT_EQ(count("ObjM"), 1);

    // The save file outlives the game; the next game loads from it.
    NghResFile second;
    ASSERT_NO_FATAL_FAILURE(LoadAndSaveAgain(first, second));
    EXPECT_STREQ(GetHouse()->GetName().c_str(), "first house");
    EXPECT_EQ(GetNeighborhood()->GetNumFamilies(), 3);
    // The simulator record comes back from its first load paused and with
    // its speed reset, so it settles one load later; every other record is
    // the same at once.
    const int simulatorType = House::kSimulatorRecordType;
    ExpectSame(saved, SnapshotOf(second), simulatorType);

    NghResFile third;
    ASSERT_NO_FATAL_FAILURE(LoadAndSaveAgain(second, third));
    ExpectSame(SnapshotOf(second), SnapshotOf(third), 0);
}

TEST_F(TownRoundTrip, ComesBackFromTheFlashByteForByte)
{
    NandFolder nand;
    ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1);
    // The house's contents go to the device only with its world record.
    const std::vector<unsigned char> tiles = {1, 2, 3, 4, 5, 6, 7, 8};
    World().worldRecord = tiles;
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    NghResFile first;
    SaveHouseAndTown(first);
    const NghSnapshot saved = SnapshotOf(first);
    ASSERT_EQ(first.SaveToMemoryCardCache(), 1);
    const std::vector<char> options(MemoryCardCache::kOptionsSize, 'o');
    ASSERT_TRUE(first.GetMemoryCardCache()->PutConfig(options.data(), MemoryCardCache::kOptionsSize));
    ASSERT_EQ(first.GetMemoryCardCache()->SaveAllToMemoryCard(kSlot0), 1);

    NghResFile loaded;
    ASSERT_EQ(loaded.GetMemoryCardCache()->LoadCacheFromMemoryCard(kSlot0, &loaded), 1);
    ASSERT_EQ(loaded.LoadFromMemoryCardCache(), 1);
    ASSERT_EQ(loaded.LoadHouseContents(1, nullptr, true), 1);
    World().worldRecord = {0};
    NghResFile again;
    ASSERT_NO_FATAL_FAILURE(LoadAndSaveAgain(loaded, again));
    EXPECT_STREQ(GetHouse()->GetName().c_str(), "first house");
    EXPECT_EQ(GetNeighborhood()->GetNumFamilies(), 3);
    EXPECT_EQ(World().worldRecord, tiles);
    ExpectSame(saved, SnapshotOf(again), House::kSimulatorRecordType);
}

TEST_F(TownRoundTrip, ASavedHouseKeepsNoRecordsOfItsPreviousSave)
{
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    NghResFile file;
    file.SetCurrentHouse(1);
    // An object removed since the house was last saved.
    const int removedType = static_cast<int>(MakeMagic("objt"));
    Memory::HandleNode* removed = Memory::HAlloc_nodbg(MainHeap(), 4);
    ASSERT_NE(removed, nullptr);
    std::memset(removed->data, 7, 4);
    StackString<64> name;
    file.Add(removed, removedType, 42, name, true);
    SaveHouseAndTown(file);
    EXPECT_EQ(file.GetByID(removedType, 42, nullptr), nullptr);
    EXPECT_EQ(file.Count(House::kRecordType), 1);
}

} // namespace

namespace
{

using HouseSummary = globstest::GameLayer;

TEST_F(HouseSummary, ReadsIntoAScratchSimulatorLeavingTheRunningGameAlone)
{
    Globs::InitGameSingletons();
    NghResFile file;
    {
        cSimulator stored;
        stored.Init();
        stored.SetGlobal(22, 1);
        stored.SetGlobal(26, 1);
        stored.SetGlobal(cSimulator::kGlobalHour, 13);
        stored.SetObjectsValue(1000);
        file.SetCurrentHouse(1);
        ASSERT_EQ(ReconSaveObject(&stored, &file, House::kSimulatorRecordType, House::kSimulatorResourceID, 226), 0);
    }
    cSimulator& running = *GetSimulator();
    running.SetGlobal(cSimulator::kGlobalHour, 7);
    running.SetGlobal(22, 0);

    Neighborhood::HouseInfo info;
    ASSERT_TRUE(GetNeighborhood()->GetHouseInfo(&file, 1, &info));
    EXPECT_TRUE(info.flagA);
    EXPECT_TRUE(info.flagB);
    EXPECT_FALSE(info.flagC);
    EXPECT_EQ(info.price, 8500 + 1000);
    EXPECT_EQ(info.familyNumber, -1);
    EXPECT_EQ(info.houseNumber, 1);
    EXPECT_EQ(file.GetCurrentHouse(), 1u);
    EXPECT_EQ(running.GetGlobal(cSimulator::kGlobalHour), 7);
    EXPECT_EQ(running.GetGlobal(22), 0);

    for (int house : {0, 76})
        EXPECT_FALSE(GetNeighborhood()->GetHouseInfo(&file, house, &info)) << house;
    EXPECT_EQ(file.GetCurrentHouse(), 1u);
}

} // namespace

namespace
{

class HouseLoadTime : public globstest::GameLayer
{
protected:
    HouseLoadTime() { SetObjectFolder(&folder); }
    ~HouseLoadTime() override
    {
        Globs::ResetGameSingletons();
        SetObjectFolder(nullptr);
    }

    ObjectFolder folder;

    static std::vector<short> Parts()
    {
        short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        GetSimulator()->GetCurrentGameTime().GetTimeParts(year, month, day, hour, minute, second);
        return {year, month, day, hour, minute, second};
    }
};

TEST_F(HouseLoadTime, TheTransitionChoosesTheClock)
{
    Globs::InitGameSingletons();
    NghResFile file;
    file.SetCurrentHouse(1);
    GetSimulator()->SetGameTime(2012, 5, 6, 9, 10, 0);
    ASSERT_EQ(GetHouse()->SaveFile(&file), 0);
    const std::vector<short> saved = Parts();
    const std::vector<short> start = {GameTime::GameStartYear, GameTime::GameStartMonth,  GameTime::GameStartDay,
                                      GameTime::GameStartHour, GameTime::GameStartMinute, GameTime::GameStartSecond};
    struct Case
    {
        int transition;
        std::vector<short> expected; // empty: the previous house's clock
    };
    const Case cases[] = {
        {Globs::kTransitionLaunchOrReturn, saved}, {Globs::kTransitionNewGame, start}, {Globs::kTransitionLot, {}}};
    for (const Case& c : cases)
    {
        GetSimulator()->SetGameTime(2011, 3, 4, 15, 20, 10);
        const std::vector<short> previous = Parts();
        ASSERT_EQ(GetNeighborhood()->LoadHouse(&file, 1, c.transition), 0);
        EXPECT_EQ(Parts(), c.expected.empty() ? previous : c.expected) << c.transition;
        EXPECT_EQ(GetSimulator()->GetGlobal(10), 1);
    }
}

} // namespace

namespace
{

// What the town tells the subsystems above it while a house is entered and
// saved, in order.
struct Upstairs : NeighborhoodServices
{
    std::vector<std::string> calls;
    void SetPresentationFamily(Family* family) override
    {
        calls.push_back("presents " + (family ? std::to_string(family->GetFamilyNumber()) : std::string("none")));
    }
    void InitDayNightShading(int hour, int minute) override
    {
        calls.push_back("shading " + std::to_string(hour) + ":" + std::to_string(minute));
    }
    void FixUpConversationsAfterLoad() override { calls.push_back("conversations"); }
    void ResetSpawnedPersonsAwareness() override { calls.push_back("awareness"); }
    void ResetRelationshipStatistics() override { calls.push_back("statistics reset"); }
    void LogRelationshipStatistics() override { calls.push_back("statistics logged"); }
    void MoveToMiddleOfLot(cXObject* person) override { moved.push_back(person->GetSelector()); }
    std::vector<ObjSelector*> moved;
};

struct Selection : TownHouseholdServices
{
    Neighbor* selected = nullptr;
    Neighbor* GetSelectedRecord() override { return selected; }
};

class HouseEntry : public globstest::GameLayer
{
protected:
    HouseEntry()
    {
        InstallTownServices(&catalogServices, &objectServices);
        SetNeighborhoodServices(&upstairs);
        SetHouseholdServices(&households);
        Globs::InitGameSingletons();
        Neighborhood& town = *GetNeighborhood();
        town.BaseMakeNewFamily(false, 0);
        controlled = town.BaseMakeNewFamily(true, 3);
        person = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(5001));
        town.AddToFamily(person, controlled);
        households.selected = person;
        file.SetCurrentHouse(1);
    }
    ~HouseEntry() override
    {
        Globs::ResetGameSingletons();
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        SetHouseholdServices(nullptr);
        SetNeighborhoodServices(nullptr);
        InstallTownServices(nullptr, nullptr);
    }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]},
        {"name": "b", "definitions": [{"id": 1, "guid": 6001, "type": 2}]},
        {"name": "c", "definitions": [{"id": 1, "guid": 6002, "type": 2}]},
        {"name": "d", "definitions": [{"id": 1, "guid": 6003, "type": 2}]},
        {"name": "e", "definitions": [{"id": 1, "guid": 6004, "type": 2}]})"};
    TownCatalogServices catalogServices;
    TownObjectServices objectServices;
    Upstairs upstairs;
    Selection households;
    Family* controlled = nullptr;
    Neighbor* person = nullptr;
    NghResFile file;
};

TEST_F(HouseEntry, SavingTheHouseResetsAwarenessAndCountsTheRelationshipsAroundThePersonRecords)
{
    controlled->SetFriendCountStale(true);
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&file), 0);
    const std::vector<std::string> expected = {"awareness", "statistics reset", "statistics logged"};
    EXPECT_EQ(upstairs.calls, expected);
    // The household's friends are counted again before it is written.
    EXPECT_FALSE(dynamic_cast<FamilyImpl*>(controlled)->IsFriendCountStale());
}

TEST_F(HouseEntry, EnteringAHousePresentsItsHouseholdAndSettlesTheControlledOne)
{
    ASSERT_EQ(GetNeighborhood()->SaveHouse(&file), 0);
    struct Case
    {
        int house;
        bool withFamilyOne;
        std::string presented;
    };
    // Family 1 first, else the household the player controls, and family 0
    // for house 0.
    const Case cases[] = {{1, false, "presents 3"}, {1, true, "presents 1"}, {0, true, "presents 0"}};
    for (const Case& c : cases)
    {
        if (c.withFamilyOne && !GetNeighborhood()->GetFamily(1))
            GetNeighborhood()->BaseMakeNewFamily(false, 1);
        controlled->SetJustMovedIn(true);
        upstairs.calls.clear();
        GetSimulator()->SetGameTime(2012, 5, 6, 9, 10, 0);
        ASSERT_EQ(GetNeighborhood()->LoadHouse(&file, c.house, Globs::kTransitionLot), 0) << c.house;
        const std::vector<std::string> expected = {"presents 0", "shading 9:10", c.presented, "conversations"};
        EXPECT_EQ(upstairs.calls, expected) << c.house;
        EXPECT_FALSE(controlled->GetJustMovedIn()) << c.house;
    }
}

TEST_F(HouseEntry, EveryPersonKindWithALookGetsARecordOnLoad)
{
    ObjSelector* stranger = catalog.folder.CreateNewUserSelector(false);
    ASSERT_NE(stranger, nullptr);
    ASSERT_NE(GetSelectorTavDescription(stranger), nullptr);
    // The load makes the user kinds anew from the file.
    const unsigned strangerGuid = stranger->GetGUID();
    ASSERT_EQ(GetNeighborhood()->Save(&file, GetSaveFileVersion()), 0);
    ASSERT_EQ(GetNeighborhood()->Load(&file), 0);
    int strangers = 0;
    int plain = 0;
    for (int id = 1; id <= 3; ++id)
        if (const Neighbor* record = GetNeighborhood()->FindNeighborByID(static_cast<short>(id)))
        {
            strangers += record->GetSelector()->GetGUID() == strangerGuid;
            plain += record->GetSelector()->GetGUID() == 5001u;
        }
    // The kind without a look keeps its one saved record and gets no other.
    EXPECT_EQ(strangers, 1);
    EXPECT_EQ(plain, 1);
}

// A user-made kind's type attributes go with the town: saved, loaded, saved
// and loaded again in one game, they are the values set at first.
class UserKindRoundTrip : public globstest::GameLayer
{
protected:
    CompiledCatalog catalog{"", "", R"({"tables": []})", R"(, "typeAttributeCount": 3)"};
};

TEST_F(UserKindRoundTrip, TypeAttributesSurviveTwoReloads)
{
    Globs::InitGameSingletons();
    ObjSelector* kind = catalog.folder.CreateNewUserSelector(false);
    ASSERT_NE(kind, nullptr);
    const int guid = static_cast<int>(kind->GetGUID());
    ASSERT_NE(catalog.folder.GetTypeAttrBlock(guid), nullptr);
    catalog.folder.GetTypeAttrBlock(guid)->GetValues() = {4, -5, 6};
    NghResFile first;
    ASSERT_EQ(GetNeighborhood()->Save(&first, GetSaveFileVersion()), 0);
    ASSERT_EQ(GetNeighborhood()->Load(&first), 0);
    NghResFile second;
    ASSERT_EQ(GetNeighborhood()->Save(&second, GetSaveFileVersion()), 0);
    ASSERT_EQ(GetNeighborhood()->Load(&second), 0);
    ASSERT_NE(catalog.folder.GetSelectorByGUID(guid), nullptr);
    ObjectTypeAttrBlock* block = catalog.folder.GetTypeAttrBlock(guid);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetValues(), (std::vector<short>{4, -5, 6}));
    // Saved once more, the record is the first save's: one block a kind.
    NghResFile third;
    ASSERT_EQ(GetNeighborhood()->Save(&third, GetSaveFileVersion()), 0);
    const std::tuple<std::uint32_t, int, int> tatt{MakeMagic("TATT"), 1, 1};
    EXPECT_EQ(SnapshotOf(third).at(tatt), SnapshotOf(first).at(tatt));
}

// A person kind's object as the person subsystem would make it.
class StandInPerson : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsPerson() const override { return true; }
    static cXObject* Construct(ObjSelector* selector, cXMTObject*) { return new StandInPerson(selector); }
};

TEST_F(HouseEntry, EveryHouseholdPersonWithoutALivePersonGetsOneAtTheMiddleOfItsLot)
{
    SetObjectConstructor(ObjectClass::kPerson, &StandInPerson::Construct);
    Neighborhood& town = *GetNeighborhood();
    auto record = [&](int guid, bool inHousehold) {
        Neighbor* made = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(guid));
        if (inHousehold)
            town.AddToFamily(made, controlled);
        return made;
    };
    record(6001, true);
    record(6002, false);                      // no household
    record(6003, true)->SetServiceNPCType(2); // a service person
    auto* living = new StandInPerson(catalog.folder.GetSelectorByGUID(6004));
    record(6004, true)->GetSelector()->mpLivePerson = living; // already lives
    ASSERT_EQ(town.SaveHouse(&file), 0);
    ASSERT_EQ(town.LoadHouse(&file, 1, Globs::kTransitionLot), 0);
    const std::vector<ObjSelector*> expected = {catalog.folder.GetSelectorByGUID(5001),
                                                catalog.folder.GetSelectorByGUID(6001)};
    EXPECT_EQ(upstairs.moved, expected);
    catalog.folder.GetSelectorByGUID(6004)->mpLivePerson = nullptr;
    living->DestroyObject();
}

TEST_F(HouseEntry, TheTownConstantsAreReadOnTheFirstLoadOnly)
{
    ASSERT_EQ(GetNeighborhood()->Save(&file, GetSaveFileVersion()), 0);
    Neighborhood::sConstantsRead = false;
    gMoneyForNewFamily = 1;
    ASSERT_EQ(GetNeighborhood()->Load(&file), 0);
    EXPECT_EQ(gMoneyForNewFamily, 20000);
    gMoneyForNewFamily = 1;
    ASSERT_EQ(GetNeighborhood()->Load(&file), 0);
    EXPECT_EQ(gMoneyForNewFamily, 1);
    gMoneyForNewFamily = 20000;
}

} // namespace

namespace
{

TEST_F(HouseEntry, ALoadedPersonsGenderFollowsItsLook)
{
    struct Case
    {
        int look;
        short stored;
        short loaded;
    };
    const Case cases[] = {{TownTavDescription::kGenderMale, 1, 0},
                          {TownTavDescription::kGenderFemale, 0, 1},
                          {TownTavDescription::kGenderMale, 0, 0},
                          {TownTavDescription::kGenderFemale, 1, 1}};
    std::vector<short> ids;
    for (const Case& c : cases)
    {
        Neighbor* record = nullptr;
        ASSERT_EQ(GetNeighborhood()->AddNewCharacter(&record, false), 0);
        GetSelectorTavDescription(record->GetSelector())->SetGender(c.look);
        record->SetNeighborPersonData(Neighbor::kGender, c.stored);
        ids.push_back(record->GetID());
    }
    ASSERT_EQ(GetNeighborhood()->Save(&file, GetSaveFileVersion()), 0);
    ASSERT_EQ(GetNeighborhood()->Load(&file), 0);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const Neighbor* record = GetNeighborhood()->FindNeighborByID(ids[i]);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->GetNeighborPersonData(Neighbor::kGender), cases[i].loaded) << i;
    }
}

} // namespace
