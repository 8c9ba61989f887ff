/*
 * Saves a town, a list of persons and a house into an NghResFile with the ReconSave functions,
 * then takes each record's block back out and checks the text DescribeTownRecords makes of it. A
 * shortened block must be refused with `passes` false.
 */
#include "tools/dump/TownDump.h"

#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/town/House.h"
#include "simulation/town/Neighbor.h"
#include "simulation/town/Neighborhood.h"
#include "tests/tools/dump/NghBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

using dumptest::BlockOf;

TEST(TownDump, TheTownsRecordsAsTheGameWroteThem)
{
    NghResFile file;
    Neighborhood town;
    // Variable 3 is the fourth of the printed values, counted from 0.
    town.SetNeighborhoodVar(3, 42);
    ASSERT_EQ(ReconSaveObject(&town, &file, Neighborhood::kRecordType, Neighborhood::kRecordID, 226), 0);
    // The empty slot is saved too: the text must count 2 slots though there is one person.
    std::vector<Neighbor*> persons = {new Neighbor, nullptr};
    persons[0]->SetID(1);
    persons[0]->SetPartnerGUID(0x1234);
    ASSERT_EQ(ReconSavePtrVector(persons, &file, Neighbor::kRecordType, Neighbor::kRecordID, 226), 0);
    delete persons[0];
    House house;
    house.SetName("Villa");
    ASSERT_EQ(ReconSaveObject(&house, &file, House::kRecordType, House::kHouseResourceID, 226), 0);

    // One flag serves the four calls, so each check has to come before the next call overwrites
    // it.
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
    // Only this copy is cut; the block in the file stays whole.
    cut.resize(20);
    const std::string refused = DescribeTownRecords(Neighbor::kRecordType, cut, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(refused.find("REFUSED"), std::string::npos) << refused;
    EXPECT_FALSE(IsTownRecordType(0));
}

} // namespace
