#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/simulation/town/TownFixtures.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes Write(Neighborhood& town, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { town.DoStream(buffer, version); });
}

// The game shell's side: imposed town values and the game-flow value.
struct Shell : GameHooks
{
    int imposed[3] = {0xFF, 0xFF, 0xFF};
    int flow = 0;
    int GetStartTownValue(int index) override { return imposed[index]; }
    int GetGameFlowValue() override { return flow; }
    void SetGameFlowValue(int value) override { flow = value; }
};

class TownSave : public testing::Test
{
protected:
    TownSave() { SetGameHooks(GameSubsystem::kGame, &shell); }
    ~TownSave() override { SetGameHooks(GameSubsystem::kGame, nullptr); }

    ObjSelector* Kind() { return catalog.folder.GetSelectorByGUID(5001); }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]})"};
    Shell shell;
    NghResFile file;
    Neighborhood town;
};

TEST_F(TownSave, RecordOf118HasItsExactBytes)
{
    for (int i = 0; i < Neighborhood::kVarCount; ++i)
        town.SetNeighborhoodVar(i, static_cast<short>(0x0100 + i));
    const unsigned short name[] = {'T', 0};
    town.GetName().copy(name);

    Bytes expected;
    for (int i = 0; i < Neighborhood::kVarCount; ++i)
        expected.insert(expected.end(), {static_cast<unsigned char>(i), 0x01});
    const Bytes wide = Write(town, 118);
    ASSERT_GT(wide.size(), expected.size() + 128u);
    EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 72), expected);
    // The goal-unlock block closes the record, its last byte 2.
    EXPECT_EQ(wide.back(), 2);
    EXPECT_EQ(wide[wide.size() - 128], 0);

    Neighborhood read;
    ReconBuffer reader(const_cast<unsigned char*>(wide.data()), static_cast<int>(wide.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 118);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(wide.size()));
    EXPECT_EQ(read.GetName().c_str()[0], 'T');
    EXPECT_EQ(read.GetNeighborhoodVar(35), 0x0123);
}

TEST_F(TownSave, VersionsDecideTheDeadListsTheFlowValueAndProgression)
{
    town.GetDeadNeighbors()[7] = std::make_shared<DeadNeighborInfo>();
    town.GetPlayerDeadTavVector().push_back({1.5f, 2, 3, true});
    shell.flow = 0x12345678;
    const std::size_t at172 = Write(town, 172).size();
    const std::size_t at173 = Write(town, 173).size();
    const std::size_t at223 = Write(town, 223).size();
    const std::size_t at224 = Write(town, 224).size();
    const std::size_t at225 = Write(town, 225).size();
    const std::size_t at226 = Write(town, 226).size();
    EXPECT_EQ(at173 - at172, 4u + 2u + 4u); // count, id, empty wide name
    EXPECT_EQ(at224 - at223, 4u + 13u);     // count, one entry
    EXPECT_EQ(at225 - at224, 4u);           // the game-flow value
    EXPECT_EQ(at226, at225);                // progression has no manager here

    Bytes bytes = Write(town, 226);
    shell.flow = 0;
    Neighborhood read;
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 226);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(read.GetDeadNeighbors().count(7), 1u);
    ASSERT_EQ(read.GetPlayerDeadTavVector().size(), 1u);
    EXPECT_EQ(read.GetPlayerDeadTavVector()[0].lifetimeHappinessPoints, 1.5f);
    EXPECT_TRUE(read.GetPlayerDeadTavVector()[0].lifetimeWishCompleted);
    EXPECT_EQ(shell.flow, 0x12345678);
}

TEST_F(TownSave, ValueThirtyFiveNeverReachesTheFileAndValueOneIsNeverRead)
{
    town.SetNeighborhoodVar(35, 99);
    town.SetNeighborhoodVar(1, 1);
    town.SetNeighborhoodVar(2, 5);
    ASSERT_EQ(town.Save(&file, 226), 0);
    EXPECT_EQ(town.GetNeighborhoodVar(35), 99);

    Neighborhood read;
    read.SetNeighborhoodVar(1, 0);
    ASSERT_EQ(read.Load(&file), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(35), 0);
    EXPECT_EQ(read.GetLoadedVar35(), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(1), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(2), 5);

    // The shell's start values win over the file and the running game.
    shell.imposed[1] = 1;
    shell.imposed[2] = 8;
    ASSERT_EQ(read.Load(&file), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(1), 1);
    EXPECT_EQ(read.GetNeighborhoodVar(2), 8);
}

TEST_F(TownSave, MissingPersonListStillLoadsAndDefaultIsMade)
{
    ASSERT_EQ(ReconSaveObject(&town, &file, Neighborhood::kRecordType, Neighborhood::kRecordID, 226), 0);
    Neighborhood read;
    EXPECT_EQ(read.Load(&file), 0);
    Family* fallback = read.GetFamily(0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(read.GetNumFamilies(), 1);

    NghResFile empty;
    Neighborhood none;
    EXPECT_NE(none.Load(&empty), 0);
    EXPECT_EQ(none.GetNumFamilies(), 0);
}

TEST_F(TownSave, HouseholdsBecomePlayableByTheirNumber)
{
    const int modifiable = static_cast<int>(NghResFile::s_nNumModifiableFamilies);
    ASSERT_GE(modifiable, 1);
    town.BaseMakeNewFamily(false, 0);
    town.BaseMakeNewFamily(false, 1);
    town.BaseMakeNewFamily(true, modifiable + 1);
    ASSERT_EQ(town.Save(&file, 226), 0);

    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    ASSERT_EQ(read.GetNumFamilies(), 3);
    EXPECT_NE(dynamic_cast<PlayerFamilyImpl*>(read.GetFamily(1)), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerFamilyImpl*>(read.GetFamily(modifiable + 1)), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerFamilyImpl*>(read.GetFamily(0)), nullptr);
}

TEST_F(TownSave, PersonsPastTheHundredAndSixthAreDropped)
{
    for (int i = 0; i < Neighborhood::kMaxLoadedPersons + 2; ++i)
        ASSERT_NE(town.AddNewNeighbor(Kind()), nullptr);
    town.BaseMakeNewFamily(false, 0);
    ASSERT_EQ(town.Save(&file, 226), 0);

    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    int kept = 0;
    for (Neighbor* record : read.GetNeighbors())
        kept += record != nullptr;
    EXPECT_EQ(kept, Neighborhood::kMaxLoadedPersons);
}

TEST_F(TownSave, DamagedPersonListStopsBeforeHouseholds)
{
    town.AddNewNeighbor(Kind());
    town.BaseMakeNewFamily(false, 0);
    ASSERT_EQ(town.Save(&file, 226), 0);
    Memory::HandleNode* handle = file.GetByID(Neighbor::kRecordType, Neighbor::kRecordID, nullptr);
    ASSERT_NE(handle, nullptr);
    // Cut the list short: its record can no longer be read whole.
    handle->size = 12;

    Neighborhood read;
    EXPECT_NE(read.Load(&file), 0);
    EXPECT_EQ(read.GetNumFamilies(), 0);
}

TEST(PlanBlock, OnlyOlderRecordsCarryIt)
{
    Bytes bytes = {2, 0, 9, 0, 9, 0, 0xEE};
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    PlanManager_DoStream(&reader, 209);
    EXPECT_EQ(reader.GetPosition(), 6);
    ReconBuffer newer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    PlanManager_DoStream(&newer, 210);
    EXPECT_EQ(newer.GetPosition(), 0);
    Bytes out(4, 0xEE);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    PlanManager_DoStream(&writer, 200);
    EXPECT_EQ(writer.GetPosition(), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

} // namespace
