#include "tools/dump/TownDump.h"

#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/person/PersonManagers.h"
#include "simulation/town/House.h"
#include "simulation/town/Neighbor.h"
#include "simulation/town/Neighborhood.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes BlockOf(NghResFile& file, int type, short id)
{
    Memory::HandleNode* handle = file.GetByID(type, id, nullptr);
    if (!handle || !handle->data)
        return {};
    const auto* data = static_cast<const unsigned char*>(handle->data);
    return Bytes(data, data + handle->size);
}

TEST(TownDump, TheTownsRecordsAsTheGameWroteThem)
{
    NghResFile file;
    Neighborhood town;
    town.SetNeighborhoodVar(3, 42);
    ASSERT_EQ(ReconSaveObject(&town, &file, Neighborhood::kRecordType, Neighborhood::kRecordID, 226), 0);
    Simulation::PersonNeighborServices services;
    SetNeighborServices(&services);
    std::vector<Neighbor*> persons = {new Neighbor, nullptr};
    persons[0]->SetID(1);
    persons[0]->SetPartnerGUID(0x1234);
    ASSERT_EQ(ReconSavePtrVector(persons, &file, Neighbor::kRecordType, Neighbor::kRecordID, 226), 0);
    delete persons[0];
    SetNeighborServices(nullptr);
    House house;
    house.SetName("Villa");
    ASSERT_EQ(ReconSaveObject(&house, &file, House::kRecordType, House::kHouseResourceID, 226), 0);

    bool passes = false;
    const std::string townText =
        DescribeTownRecords(Neighborhood::kRecordType, BlockOf(file, Neighborhood::kRecordType, 1), &passes);
    EXPECT_TRUE(passes) << townText;
    EXPECT_NE(townText.find("values: 0 0 0 42 "), std::string::npos) << townText;

    const std::string personText =
        DescribeTownRecords(Neighbor::kRecordType, BlockOf(file, Neighbor::kRecordType, 1), &passes);
    EXPECT_TRUE(passes) << personText;
    EXPECT_NE(personText.find("2 slots"), std::string::npos) << personText;
    EXPECT_NE(personText.find("person 1 "), std::string::npos) << personText;
    EXPECT_NE(personText.find("partner 00001234"), std::string::npos) << personText;

    const std::string houseText =
        DescribeTownRecords(House::kRecordType, BlockOf(file, House::kRecordType, 1), &passes);
    EXPECT_TRUE(passes);
    EXPECT_NE(houseText.find("house \"Villa\""), std::string::npos) << houseText;

    Bytes cut = BlockOf(file, Neighbor::kRecordType, 1);
    cut.resize(20);
    const std::string refused = DescribeTownRecords(Neighbor::kRecordType, cut, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(refused.find("REFUSED"), std::string::npos) << refused;
    EXPECT_FALSE(IsTownRecordType(0));
}

// The person list as the game writes it: each record carries the records of
// the managers the person subsystem gives it, which the town's bare
// stand-ins do not store.
Bytes GamePersonBlock()
{
    Simulation::PersonNeighborServices services;
    SetNeighborServices(&services);
    NghResFile file;
    std::vector<Neighbor*> persons = {new Neighbor};
    persons[0]->SetID(1);
    const int result = ReconSavePtrVector(persons, &file, Neighbor::kRecordType, Neighbor::kRecordID, 226);
    delete persons[0];
    SetNeighborServices(nullptr);
    return result == 0 ? BlockOf(file, Neighbor::kRecordType, 1) : Bytes();
}

// One present record of version 226 with its managers' records: the
// commodities' sixteen entries, the empty moodlet, skill and other records.
const Bytes kGamePersonBlock = {
    0x00, 0x00, 0x00, 0x00, 0xE2, 0x00, 0x00, 0x00, 0x53, 0x52, 0x42, 0x4E, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8,
    0x42, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x04, 0x00,
    0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x05, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x07, 0x00, 0x00, 0x01, 0x00,
    0x00, 0xC8, 0x42, 0x08, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x09, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0xC2,
    0x0B, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x0F, 0x00, 0x00,
    0x01, 0x00, 0x00, 0xC8, 0x42, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x12, 0x00, 0x00, 0x01, 0x00, 0x00,
    0xC8, 0x42, 0x13, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x14, 0x00, 0x00, 0x01, 0x00, 0x00, 0xC8, 0x42, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// The dumper reads the person list in the game's layout whatever record
// services the program it runs in has installed.
TEST(TownDump, ThePersonListAsTheGameWritesItIsReadToItsLastByte)
{
    EXPECT_EQ(GamePersonBlock(), kGamePersonBlock);
    bool passes = false;
    const std::string text = DescribeTownRecords(Neighbor::kRecordType, kGamePersonBlock, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_NE(text.find("1 slots"), std::string::npos) << text;
    EXPECT_NE(text.find("person 1 "), std::string::npos) << text;
    EXPECT_EQ(text.find("after the record"), std::string::npos) << text;
}

} // namespace
