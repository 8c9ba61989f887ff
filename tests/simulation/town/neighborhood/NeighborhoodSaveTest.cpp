/*
 * Saves towns and loads them back, checking the bytes of the town record, what each version adds
 * to it, and how a load copes with missing, damaged or surplus data. Most tests fill one
 * Neighborhood, save it to an NghResFile held in memory and load that into a second one, so that
 * nothing can survive except through the file. Others call DoStream directly to measure or compare
 * the raw record. A load goes through the town record, then the persons, then the households, and
 * a failure on the way keeps the later parts from being read. The shell registered as game hooks
 * can override loaded values and holds the game-flow value.
 */
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"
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

// Gives the bytes of the town record alone, without persons or households, so sizes at different
// versions can be subtracted from each other.
Bytes Write(Neighborhood& town, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { town.DoStream(buffer, version); });
}

// The game shell's side: imposed town values and the game-flow value.
struct Shell : GameHooks
{
    // 0xFF imposes nothing and lets the loaded value stand. Another number replaces it.
    int imposed[3] = {0xFF, 0xFF, 0xFF};
    int flow = 0;
    int GetStartTownValue(int index) override { return imposed[index]; }
    int GetGameFlowValue() override { return flow; }
    void SetGameFlowValue(int value) override { flow = value; }
};

class TownSave : public testing::Test
{
protected:
    // The hooks are a global raw pointer to a member of this fixture. The destructor body clears
    // it before the members are destroyed.
    TownSave() { SetGameHooks(GameSubsystem::kGame, &shell); }
    ~TownSave() override { SetGameHooks(GameSubsystem::kGame, nullptr); }

    // The one kind of person in the small catalogue below, enough to create records from.
    ObjSelector* Kind() { return catalog.folder.GetSelectorByGUID(5001); }

    CompiledCatalog catalog{"", R"(,
        {"name": "a", "definitions": [{"id": 1, "guid": 5001, "type": 2}]})"};
    Shell shell;
    NghResFile file;
    Neighborhood town;
};

TEST_F(TownSave, RecordOf118HasItsExactBytes)
{
    // Each value differs in its low byte, so a swapped or skipped one shows. Value 5 is 0x0105 and
    // is stored as 05 01.
    for (int i = 0; i < Neighborhood::kVarCount; ++i)
        town.SetNeighborhoodVar(i, static_cast<short>(0x0100 + i));
    const unsigned short name[] = {'T', 0};
    town.GetName().copy(name);

    Bytes expected;
    for (int i = 0; i < Neighborhood::kVarCount; ++i)
        expected.insert(expected.end(), {static_cast<unsigned char>(i), 0x01});
    const Bytes wide = Write(town, 118);
    // Makes sure the record is long enough for the ranges and the index from the end used below.
    // The 72 bytes compared are 36 values of two bytes.
    ASSERT_GT(wide.size(), expected.size() + 128u);
    EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 72), expected);
    // The goal-unlock block closes the record, its last byte 2.
    EXPECT_EQ(wide.back(), 2);
    // The closing block is 128 bytes long, so this is its first byte.
    EXPECT_EQ(wide[wide.size() - 128], 0);

    Neighborhood read;
    // ReconBuffer takes a pointer to writable bytes even for reading, hence the cast. The bytes
    // are not changed.
    ReconBuffer reader(const_cast<unsigned char*>(wide.data()), static_cast<int>(wide.size()), ReconBuffer::kRead);
    read.DoStream(&reader, 118);
    ASSERT_FALSE(reader.Failed());
    // Reading must use up exactly what was written. A field handled on one side only would shift
    // everything after it.
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(wide.size()));
    EXPECT_EQ(read.GetName().c_str()[0], 'T');
    // Value 35 is 0x0100 + 35, and 35 is 0x23.
    EXPECT_EQ(read.GetNeighborhoodVar(35), 0x0123);
}

TEST_F(TownSave, VersionsDecideTheDeadListsTheFlowValueAndProgression)
{
    town.GetDeadNeighbors()[7] = std::make_shared<DeadNeighborInfo>();
    town.GetPlayerDeadTavVector().push_back({1.5f, 2, 3, true});
    shell.flow = 0x12345678;
    // The town is the same each time, so a difference in size is exactly what the newer version
    // adds. 173 brings the dead, 224 the player's dead and 225 the game-flow value.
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
    // Cleared between writing and reading, so the value found at the end must have come from the
    // record.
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
    // Saving leaves value 35 out of the file but must not disturb it in the running town.
    EXPECT_EQ(town.GetNeighborhoodVar(35), 99);

    Neighborhood read;
    // The file holds 1 for this value. It is still 0 after the load, so the running game's value
    // was kept.
    read.SetNeighborhoodVar(1, 0);
    ASSERT_EQ(read.Load(&file), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(35), 0);
    EXPECT_EQ(read.GetLoadedVar35(), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(1), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(2), 5);

    // The shell's start values win over the file and the running game.
    shell.imposed[1] = 1;
    shell.imposed[2] = 8;
    // The file still says 5 for value 2, yet 8 is expected: the imposed values are applied after
    // the file has been read.
    ASSERT_EQ(read.Load(&file), 0);
    EXPECT_EQ(read.GetNeighborhoodVar(1), 1);
    EXPECT_EQ(read.GetNeighborhoodVar(2), 8);
}

TEST_F(TownSave, MissingPersonListStillLoadsAndDefaultIsMade)
{
    // Writes only the town record, so the file has neither a person list nor households. Load
    // accepts that and makes household 0 itself.
    ASSERT_EQ(ReconSaveObject(&town, &file, Neighborhood::kRecordType, Neighborhood::kRecordID, 226), 0);
    Neighborhood read;
    EXPECT_EQ(read.Load(&file), 0);
    Family* fallback = read.GetFamily(0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(read.GetNumFamilies(), 1);

    NghResFile empty;
    Neighborhood none;
    // Without even a town record the load fails, and no default household is made.
    EXPECT_NE(none.Load(&empty), 0);
    EXPECT_EQ(none.GetNumFamilies(), 0);
}

TEST_F(TownSave, HouseholdsBecomePlayableByTheirNumber)
{
    const int modifiable = static_cast<int>(NghResFile::s_nNumModifiableFamilies);
    ASSERT_GE(modifiable, 1);
    // The flag given here does not decide the outcome. Household 1 is made with false and comes
    // back playable, while the one past the limit is made with true and does not.
    town.BaseMakeNewFamily(false, 0);
    town.BaseMakeNewFamily(false, 1);
    town.BaseMakeNewFamily(true, modifiable + 1);
    ASSERT_EQ(town.Save(&file, 226), 0);

    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    ASSERT_EQ(read.GetNumFamilies(), 3);
    EXPECT_NE(dynamic_cast<PlayerFamilyImpl*>(read.GetFamily(1)), nullptr);
    EXPECT_EQ(dynamic_cast<PlayerFamilyImpl*>(read.GetFamily(modifiable + 1)), nullptr);
    // Household 0 lies below the limit but is never playable, so the playable numbers start at 1.
    EXPECT_EQ(dynamic_cast<PlayerFamilyImpl*>(read.GetFamily(0)), nullptr);
}

TEST_F(TownSave, PersonsPastTheHundredAndSixthAreDropped)
{
    // Two more than a load accepts. Saving has no such limit, so all of them reach the file.
    for (int i = 0; i < Neighborhood::kMaxLoadedPersons + 2; ++i)
        ASSERT_NE(town.AddNewNeighbor(Kind()), nullptr);
    town.BaseMakeNewFamily(false, 0);
    ASSERT_EQ(town.Save(&file, 226), 0);

    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    int kept = 0;
    // The list can hold empty slots, so only the records that are there are counted.
    for (Neighbor* record : read.GetNeighbors())
        kept += record != nullptr;
    EXPECT_EQ(kept, Neighborhood::kMaxLoadedPersons);
}

TEST_F(TownSave, DamagedPersonListStopsBeforeHouseholds)
{
    town.AddNewNeighbor(Kind());
    town.BaseMakeNewFamily(false, 0);
    ASSERT_EQ(town.Save(&file, 226), 0);
    // The handle belongs to the file itself, so lowering its size shortens the stored list that
    // Load is going to read.
    Memory::HandleNode* handle = file.GetByID(Neighbor::kRecordType, Neighbor::kRecordID, nullptr);
    ASSERT_NE(handle, nullptr);
    // Cut the list short: its record can no longer be read whole.
    handle->size = 12;

    Neighborhood read;
    // A damaged list is an error, unlike a missing one. The load stops there, and not even the
    // default household is made.
    EXPECT_NE(read.Load(&file), 0);
    EXPECT_EQ(read.GetNumFamilies(), 0);
}

// A person dropped at load takes its place in everyone's relationships
// with it, so the next record given its id starts as a stranger.
TEST_F(TownSave, DroppedPersonsLeaveNoRelationshipsBehind)
{
    for (int i = 0; i < Neighborhood::kMaxLoadedPersons + 1; ++i)
        ASSERT_NE(town.AddNewNeighbor(Kind()), nullptr);
    // Ids are given out from 1 upward, so the last person added has the highest id and is the one
    // the load drops.
    const short dropped = static_cast<short>(Neighborhood::kMaxLoadedPersons + 1);
    // The relationship is set in both directions. The dropped person's side goes with its record,
    // but person 1's side has to be removed on purpose.
    town.FindNeighborByID(1)->GetRelMatrix()->SetValue(dropped, 0, 55);
    town.FindNeighborByID(dropped)->GetRelMatrix()->SetValue(1, 0, 44);
    town.BaseMakeNewFamily(false, 0);
    ASSERT_EQ(town.Save(&file, 226), 0);

    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    ASSERT_EQ(read.FindNeighborByID(dropped), nullptr);
    // A size of 0 means that the whole entry is gone, not just that its value was zeroed.
    EXPECT_EQ(read.FindNeighborByID(1)->GetRelMatrix()->GetArraySize(dropped), 0);
    Neighbor* next = read.AddNewNeighbor(Kind());
    ASSERT_NE(next, nullptr);
    // The freed id is the next one handed out. Without the clean-up this newcomer would start with
    // the 55 set above.
    ASSERT_EQ(next->GetID(), dropped);
    EXPECT_EQ(read.FindNeighborByID(1)->GetRelMatrix()->GetValue(dropped, 0), 0);
}

// The same town object loaded twice, then loaded from a town without dead:
// the dead come from the file each time, never from the load before.
TEST_F(TownSave, LoadingAgainReplacesTheDead)
{
    town.GetDeadNeighbors()[7] = std::make_shared<DeadNeighborInfo>();
    town.GetPlayerDeadTavVector().push_back({1.5f, 2, 3, true});
    town.BaseMakeNewFamily(false, 0);
    ASSERT_EQ(town.Save(&file, 226), 0);
    // A second file, saved from a town without any dead, for the third load.
    Neighborhood empty;
    empty.BaseMakeNewFamily(false, 0);
    NghResFile emptyFile;
    ASSERT_EQ(empty.Save(&emptyFile, 226), 0);

    Neighborhood read;
    // If a load added to the lists instead of replacing them, the player's dead would number two
    // after the second pass.
    for (int load = 1; load <= 2; ++load)
    {
        ASSERT_EQ(read.Load(&file), 0);
        EXPECT_EQ(read.GetDeadNeighbors().size(), 1u) << "load " << load;
        EXPECT_EQ(read.GetPlayerDeadTavVector().size(), 1u) << "load " << load;
        EXPECT_EQ(read.GetNumFamilies(), 1) << "load " << load;
    }
    // The file has no dead, so both lists must end up empty and not keep those of the load before.
    ASSERT_EQ(read.Load(&emptyFile), 0);
    EXPECT_TRUE(read.GetDeadNeighbors().empty());
    EXPECT_TRUE(read.GetPlayerDeadTavVector().empty());
}

// A plain household numbered 2 turns playable at load and keeps every item
// of its three inventories and its owned objects through the change.
TEST_F(TownSave, AHouseholdMadePlayableKeepsItsGoods)
{
    // Number 2 becomes playable only if at least two households are modifiable. Otherwise the test
    // would prove nothing.
    ASSERT_GE(NghResFile::s_nNumModifiableFamilies, 2u);
    town.BaseMakeNewFamily(false, 0);
    Family* saved = town.BaseMakeNewFamily(false, 2);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(dynamic_cast<PlayerFamilyImpl*>(saved), nullptr);
    // Each inventory gets its own id and count, so goods that end up in the wrong one are noticed.
    ASSERT_NE(saved->GetFamilyInventory()->AddItem(new TokenItem(11, 3, 0), 0), InventoryItems::kInvalidIndex);
    ASSERT_NE(saved->GetFridgeInventory()->AddItem(new TokenItem(12, 4, 0), 0), InventoryItems::kInvalidIndex);
    ASSERT_NE(saved->GetCraftingInventory()->AddItem(new TokenItem(13, 5, 0), 0), InventoryItems::kInvalidIndex);
    saved->AddOwnedObject(42);
    ASSERT_EQ(town.Save(&file, 226), 0);

    Neighborhood read;
    ASSERT_EQ(read.Load(&file), 0);
    Family* loaded = read.GetFamily(2);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(dynamic_cast<PlayerFamilyImpl*>(loaded), nullptr);
    const struct
    {
        const char* name;
        InventoryItems* inventory;
        int id;
        int count;
    } kept[] = {{"household", loaded->GetFamilyInventory(), 11, 3},
                {"fridge", loaded->GetFridgeInventory(), 12, 4},
                {"crafting", loaded->GetCraftingInventory(), 13, 5}};
    for (const auto& row : kept)
    {
        // Fatal on purpose, since the lines below take item 0 without looking.
        ASSERT_EQ(row.inventory->CountItems(), 1) << row.name;
        EXPECT_EQ(row.inventory->GetItem(0)->GetID(), row.id) << row.name;
        EXPECT_EQ(row.inventory->GetItem(0)->GetCount(), row.count) << row.name;
        // The inventories point back at their household, and that pointer must name the playable
        // object the town now holds, not the plain one.
        EXPECT_EQ(row.inventory->GetOwningFamily(), loaded) << row.name;
    }
    EXPECT_TRUE(loaded->CheckForOwnedObject(42));
}

TEST(PlanBlock, OnlyOlderRecordsCarryIt)
{
    // A 16-bit count of 2 followed by two 16-bit entries makes 2 + 2 * 2 = 6 bytes. The 0xEE
    // behind them must stay unread.
    Bytes bytes = {2, 0, 9, 0, 9, 0, 0xEE};
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    PlanManager_DoStream(&reader, 209);
    EXPECT_EQ(reader.GetPosition(), 6);
    ReconBuffer newer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    // From version 210 on the block is absent, so nothing is consumed even though the bytes look
    // like one.
    PlanManager_DoStream(&newer, 210);
    EXPECT_EQ(newer.GetPosition(), 0);
    // Filled with 0xEE so that the two zeros found afterwards were really written. They are an
    // empty block: a count of 0 and no entries.
    Bytes out(4, 0xEE);
    ReconBuffer writer(out.data(), static_cast<int>(out.size()), ReconBuffer::kWrite);
    PlanManager_DoStream(&writer, 200);
    EXPECT_EQ(writer.GetPosition(), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

} // namespace
