#include "game/save/HoodManager.h"
#include "game/save/EFamilyConstructData.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/StringBuffer.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/town/GlobsFixture.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/SyntheticNgh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr std::uint32_t kPersonGUID = 5001;     // a person kind: goes with its household
constexpr std::uint32_t kKeptGUID = 0x37edd197; // on the kept list: stays
constexpr std::uint32_t kBinGUID = 0xb6fb9ebc;  // of kind 4, deleted on eviction
constexpr std::uint32_t kLampGUID = 5004;       // of kind 4, stays

// The house's type table as the object folder stores it (record version 2):
// per kind its GUID, two tree versions, its save type id, its kind number
// and an empty name; a GUID of 0 ends it.
struct TypeTable
{
    struct Row
    {
        std::uint32_t guid;
        short saveTypeId;
    };
    std::vector<Row> rows;

    void DoStream(ReconBuffer* buffer, int)
    {
        for (Row& row : rows)
        {
            unsigned int guid = row.guid, init = 1, main = 2;
            short id = row.saveTypeId, type = -1;
            buffer->Recon32(&guid);
            buffer->Recon32(&init);
            buffer->Recon32(&main);
            buffer->Recon16(&id);
            buffer->Recon16(&type);
            BString name;
            buffer->ReconString(name);
        }
        unsigned int end = 0;
        buffer->Recon32(&end);
    }
};

// The start of the house's object record: unpacked, object ids with the save
// type ids of their kinds, then id 0.
struct ObjectIds
{
    std::vector<std::pair<short, short>> objects;

    void DoStream(ReconBuffer* buffer, int)
    {
        bool compressed = false;
        buffer->ReconBool(&compressed);
        for (auto& [id, type] : objects)
        {
            buffer->Recon16(&id);
            buffer->Recon16(&type);
        }
        short end = 0;
        buffer->Recon16(&end);
    }
};

// A save file whose writes of one household record fail, as a full device
// would have them.
class FailingSave : public NghResFile
{
public:
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer& name, bool flag) override
    {
        if (type == kHouseholdType && id == failId)
        {
            SetError(-1);
            return;
        }
        NghResFile::Add(handle, type, id, name, flag);
    }

    static constexpr int kHouseholdType = static_cast<int>(MakeMagic("FAMI"));
    short failId = -2;
};

// A town of two households, the player's in house 1, and house 1's stored
// tables and simulator record, in a save file with its cache.
class StoredTown : public globstest::GameLayer
{
protected:
    void SetUp() override
    {
        Globs::InitGameSingletons();
        mPrevious = GetNghResFile();
        SetNghResFile(&file);
        ASSERT_TRUE(file.GetMemoryCardCache()->Init(file.GetLayout()));
        Neighborhood& town = *GetNeighborhood();
        home = town.BaseMakeNewFamily(true, 1);
        home->SetHouseNumber(1);
        home->SetFunds(1000, nullptr);
        home->SetLotValue(300);
        pooled = town.BaseMakeNewFamily(false, 40);
        ASSERT_EQ(town.Save(&file, Globs::iSaveFileVersion), 0);

        file.SetCurrentHouse(1);
        TypeTable types{{{kPersonGUID, 1}, {kKeptGUID, 2}, {kBinGUID, 3}, {kLampGUID, 4}, {0x7777, 5}}};
        ASSERT_EQ(ReconSaveObject(&types, &file, HouseRecon::kTypeTableType, HouseRecon::kTypeTableID, 2), 0);
        ObjectIds ids{{{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 9}}};
        ASSERT_EQ(ReconSaveObject(&ids, &file, HouseRecon::kIdTableType, HouseRecon::kIdTableID, 226), 0);
        cSimulator state;
        state.Init();
        state.SetObjectsValue(5000);
        ASSERT_EQ(ReconSaveObject(&state, &file, static_cast<int>(MakeMagic("TAVI")),
                                  Neighborhood::kSimulatorResourceID, Globs::iSaveFileVersion),
                  0);
        price = Neighborhood::GetHousePrice(&state);
    }
    void TearDown() override { SetNghResFile(mPrevious); }

    // The GUIDs the house's stored delete list names.
    std::vector<std::uint32_t> DeleteList()
    {
        file.LoadHouseContents(1, nullptr, true);
        file.SetCurrentHouse(1);
        std::vector<std::uint32_t> guids;
        Memory::HandleNode* list = file.GetByID(HouseRecon::kDeleteListType, HouseRecon::kDeleteListID, nullptr);
        for (int at = 0; list && at + 4 <= list->size; at += 4)
            guids.push_back(ReadU32LE(static_cast<const unsigned char*>(list->data) + at));
        return guids;
    }

    CompiledCatalog catalog{"", R"(,
        {"name": "person", "definitions": [{"id": 1, "guid": 5001, "type": 2}]},
        {"name": "kept", "definitions": [{"id": 1, "guid": 937283991, "type": 2}]},
        {"name": "bin", "definitions": [{"id": 1, "guid": 3069943484, "type": 4}]},
        {"name": "lamp", "definitions": [{"id": 1, "guid": 5004, "type": 4}]},
        {"name": "mum", "definitions": [{"id": 1, "guid": 6001, "type": 2}]},
        {"name": "son", "definitions": [{"id": 1, "guid": 6002, "type": 2}]},
        {"name": "daughter", "definitions": [{"id": 1, "guid": 6003, "type": 2}]})"};
    FailingSave file;
    NghResFile* mPrevious = nullptr;
    Family* home = nullptr;
    Family* pooled = nullptr;
    int price = 0;
};

TEST_F(StoredTown, TheHousesTablesReadWithTheirKinds)
{
    HouseRecon recon;
    file.SetCurrentHouse(1);
    ASSERT_TRUE(recon.LoadHouseData(&file));
    ASSERT_EQ(recon.Types().size(), 5u);
    EXPECT_EQ(recon.findHRSelector(static_cast<int>(kBinGUID)), 2);
    EXPECT_EQ(recon.findHRSelector(1), -1);
    EXPECT_NE(recon.Types()[0].selector, nullptr);
    EXPECT_EQ(recon.Types()[4].selector, nullptr); // no such kind in the catalogue
    EXPECT_EQ(recon.Types()[1].value1, 1u);
    ASSERT_EQ(recon.Objects().size(), 5u);
    EXPECT_EQ(recon.Objects()[2].type, recon.findHRSel(3));
    EXPECT_EQ(recon.Objects()[4].type, nullptr); // save type id 9 names no kind
    // A delete list naming a kind flags it, and writes back as it was read.
    recon.Types()[3].deleteFlag = true;
    ASSERT_EQ(recon.SaveHouseData(&file, Globs::iSaveFileVersion), 0);
    HouseRecon again;
    ASSERT_TRUE(again.LoadHouseData(&file));
    EXPECT_TRUE(again.Types()[3].deleteFlag);
    EXPECT_FALSE(again.Types()[2].deleteFlag);
    ASSERT_EQ(again.SaveHouseData(&file, Globs::iSaveFileVersion), 0);
    EXPECT_EQ(DeleteList(), std::vector<std::uint32_t>{kLampGUID});
}

TEST_F(StoredTown, EvictionWithPayCreditsTheHouseAndLeavesTheKeptObjects)
{
    ASSERT_GT(price, 0);
    HoodManager::EvictFamily(1, true);
    EXPECT_EQ(home->GetFunds(), 1000 + price);
    EXPECT_EQ(home->GetHouseNumber(), 0);
    EXPECT_EQ(home->GetLotValue(), 0);
    // The household's persons and the bin go; the kept kind and the lamp
    // stay.
    EXPECT_EQ(DeleteList(), (std::vector<std::uint32_t>{kPersonGUID, kBinGUID}));
    // The town was saved with the household in the pool.
    FamilyImpl stored(1);
    ASSERT_TRUE(stored.LoadByResID(&file, 0x4001));
    EXPECT_EQ(stored.GetHouseNumber(), 0);
    EXPECT_EQ(stored.GetFunds(), 1000 + price);
}

TEST_F(StoredTown, EvictionWithoutPayKeepsTheFunds)
{
    HoodManager::EvictFamily(1, false);
    EXPECT_EQ(home->GetFunds(), 1000);
    EXPECT_EQ(home->GetHouseNumber(), 0);
}

TEST_F(StoredTown, TheKindsAnEvictionRemoves)
{
    EXPECT_FALSE(GuidIsOk(static_cast<int>(kKeptGUID)));
    EXPECT_FALSE(GuidIsOk(static_cast<int>(0x711cb03c)));
    EXPECT_TRUE(GuidIsOk(static_cast<int>(kPersonGUID)));
    EXPECT_TRUE(DeleteSelectorOnEvict(static_cast<int>(kBinGUID)));
    EXPECT_FALSE(DeleteSelectorOnEvict(static_cast<int>(kLampGUID)));
    EXPECT_FALSE(HoodManager::ShouldObjectBeDeletedOnEvict(nullptr));
    EXPECT_TRUE(HoodManager::ShouldObjectBeDeletedOnEvict(catalog.folder.GetSelectorByGUID(5004)));
    EXPECT_FALSE(
        HoodManager::ShouldObjectBeDeletedOnEvict(catalog.folder.GetSelectorByGUID(static_cast<int>(kKeptGUID))));
}

TEST_F(StoredTown, AMoveInClearsTheMembersFlagsAndMarksTheHouseMovedIn)
{
    // The house's stored delete list names a member's kind and the bin.
    {
        HouseRecon recon;
        file.SetCurrentHouse(1);
        ASSERT_TRUE(recon.LoadHouseData(&file));
        recon.Types()[0].deleteFlag = true;
        recon.Types()[2].deleteFlag = true;
        ASSERT_EQ(recon.SaveHouseData(&file, Globs::iSaveFileVersion), 0);
    }
    home->AddMember(static_cast<int>(kPersonGUID));
    ASSERT_TRUE(HoodManager::MoveInFamily(1, home));
    EXPECT_TRUE(home->GetJustMovedIn());
    EXPECT_EQ(DeleteList(), std::vector<std::uint32_t>{kBinGUID});
    Neighborhood::HouseInfo info;
    file.SetCurrentHouse(1);
    ASSERT_TRUE(GetNeighborhood()->GetHouseInfo(&file, &info));
    EXPECT_TRUE(info.flagB); // simulator global 22
}

TEST_F(StoredTown, ARefusedMoveInLeavesTheSaveUntouched)
{
    const NghSnapshot before = SnapshotOf(file);
    EXPECT_FALSE(HoodManager::MoveInFamily(0, home));
    EXPECT_FALSE(HoodManager::MoveInFamily(76, home));
    EXPECT_FALSE(HoodManager::MoveInFamily(1, nullptr));
    EXPECT_TRUE(SnapshotOf(file) == before);
    EXPECT_EQ(home->GetHouseNumber(), 1);
}

TEST_F(StoredTown, AResetRenamesTheTownsHouseholdsAndClearsThePlayersOwn)
{
    home->AddMember(static_cast<int>(kPersonGUID));
    ASSERT_EQ(GetNeighborhood()->Save(&file, Globs::iSaveFileVersion), 0);
    ASSERT_TRUE(HoodManager::ResetToPristine());
    // The town's household (number 40, beyond the modifiable ones) is named
    // by its house (the leading "#" dropped when read); the player's is
    // cleared but keeps its house, funds and lot value.
    FamilyImpl town(40);
    ASSERT_TRUE(town.LoadByResID(&file, 40));
    unsigned short text[32] = {};
    StringBuffer2 name(text, 32);
    town.GetName(&name);
    std::string narrow;
    for (int i = 0; i < name.length(); ++i)
        narrow += static_cast<char>(name.charAt(i));
    EXPECT_EQ(narrow, "house00");
    FamilyImpl player(1);
    ASSERT_TRUE(player.LoadByResID(&file, 0x4001));
    EXPECT_EQ(player.CountMembers(), 1);
    EXPECT_EQ(player.GetHouseNumber(), 1);
    EXPECT_EQ(player.GetFunds(), 1000);
    EXPECT_EQ(player.GetLotValue(), 300);
}

TEST_F(StoredTown, AResetFailsWhenAnyHouseholdCannotBeWritten)
{
    std::vector<short> ids;
    for (short i = 1; i <= file.Count(FailingSave::kHouseholdType); ++i)
    {
        short id = -1;
        file.GetID(file.GetByIndex(FailingSave::kHouseholdType, i, nullptr), &id);
        ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 2u);
    // The first of the two fails, the last is written.
    file.failId = ids.front();
    EXPECT_FALSE(HoodManager::ResetToPristine());
    file.failId = ids.back();
    EXPECT_FALSE(HoodManager::ResetToPristine());
    file.failId = -2;
    EXPECT_TRUE(HoodManager::ResetToPristine());
}

TEST_F(StoredTown, TheNewHouseholdsRelationsTieItsRecords)
{
    Neighborhood& town = *GetNeighborhood();
    Neighbor* mum = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(6001));
    Neighbor* son = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(6002));
    Neighbor* daughter = town.AddNewNeighbor(catalog.folder.GetSelectorByGUID(6003));
    ASSERT_TRUE(mum && son && daughter);
    EFamilyConstructData data;
    const int guids[] = {6001, 6002, 6003, 6009};
    for (int i = 0; i < 4; ++i)
    {
        data.GetSlot(i).SetTavInSlot(true);
        data.GetSlot(i).SetGUID(guids[i]);
    }
    data.GetSlot(1).AddRelation(0, kConstructRelationParent);
    data.GetSlot(1).AddRelation(2, kConstructRelationSibling);
    data.GetSlot(1).AddRelation(3, kConstructRelationSibling); // no record: passed over
    data.GetSlot(1).AddRelation(5, kConstructRelationSibling); // an empty slot
    data.GetSlot(2).AddRelation(0, kConstructRelationParent);
    data.SaveAllFamilyRelationships();
    EXPECT_TRUE(mum->IsParentTo(son));
    EXPECT_TRUE(mum->IsParentTo(daughter));
    EXPECT_TRUE(son->IsSiblingTo(daughter));
    EXPECT_FALSE(son->IsParentTo(mum));
    EXPECT_EQ(data.GetText(), nullptr);
}

} // namespace
