/*
 * Saves objects through the simulation's own code into an NghResFile, takes single blocks out with
 * BlockOf and checks what DescribeObjectRecords says of them. The first test goes through the
 * registry and the catalog folder, the second through a single user record and two records written
 * by hand. Most checks look for parts of the text, so a description may gain lines without
 * breaking them.
 */
#include "tools/dump/records/town/RegistryDump.h"

#include "appearance/record/MakCatalogServices.h"
#include "appearance/record/MakTavDescription.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/object/ObjectSaveTypeTable.h"
#include "simulation/objects/object/UserDataSaveLoad.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/tools/dump/records/town/NghBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

using dumptest::BlockOf;

class RegistryDump : public regtest::Registry
{
};

TEST_F(RegistryDump, TheHousesObjectRecordsAsTheGameWroteThem)
{
    cXObject* lamp = Add();
    Stand(lamp, 4, 5);
    cXObject* vase = Add(regtest::kVase);
    registry.SetTutorialObject(vase);
    // One file takes both saves: the registry's and the catalog folder's blocks are then found in
    // it by type and id.
    NghResFile file;
    ASSERT_EQ(registry.Save(&file), 0);
    ASSERT_EQ(catalog.folder.Save(&file), 0);

    // A block to fetch by type and id, and the pieces of text its description must hold, in no
    // particular order.
    struct Case
    {
        const char* name;
        int type;
        short id;
        std::vector<std::string> lines;
    };
    // Tile (4, 5) prints as (72, 88): 16 units a tile and 8 more to its middle, so 4 * 16 + 8 = 72
    // and 5 * 16 + 8 = 88.
    const std::string lampLine = std::to_string(lamp->GetID()) + ": at (72, 88) level 1, footprint";
    const Case cases[] = {
        {"objt", ObjectSaveTypeTable::kRecordType, 0, {"version 2", "  2 kinds\n", "kind 00001100  type 0"}},
        {"ObjM",
         ObjectModule::kRecordType,
         1,
         {"version 226", "  2 objects\n", lampLine, "  tutorial object " + std::to_string(vase->GetID()) + "\n",
          "  0 build blockers\n", "  last typed name \"\"\n"}},
        {"TATT", ObjectFolder::kTypeAttrRecordType, 1, {"blocks, packed\n", "kind 7fd96b54: 3 attributes 0 0 0\n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts as false for each block, so a describer that never sets it fails the test.
        bool passes = false;
        const std::string text =
            DescribeObjectRecords(static_cast<std::uint32_t>(c.type), BlockOf(file, c.type, c.id), c.id, &passes);
        EXPECT_TRUE(passes) << text;
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST(RegistryDumpRecords, AUserKindAndTheDemolishedList)
{
    MakCatalogServices catalog;
    // The services are a local object, so the pointer set here is cleared again once the record is
    // saved and before the object goes away.
    SetCatalogServices(&catalog);
    MakTavDescription description(Character::kAdultFemale);
    SetTavFirstName(description, u"Ada");
    UserDataSaveLoad record(0x12345678u, true, static_cast<ITavDescription*>(&description));
    NghResFile file;
    ASSERT_EQ(ReconSaveObject(&record, &file, ObjectFolder::kUserRecordType, 1, 226), 0);
    SetCatalogServices(nullptr);
    bool passes = false;
    const std::string text = DescribeObjectRecords(static_cast<std::uint32_t>(ObjectFolder::kUserRecordType),
                                                   BlockOf(file, ObjectFolder::kUserRecordType, 1), 1, &passes);
    EXPECT_TRUE(passes);
    EXPECT_NE(text.find("kind 12345678, a baby\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  named \"Ada\" \""), std::string::npos) << text;
    EXPECT_NE(text.find("species 4"), std::string::npos) << text;
    EXPECT_NE(text.find("morphs 0 0 0 0 1 0 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  swim:"), std::string::npos) << text;

    // The bytes 00 15 00 00 are one little-endian kind, 0x00001500. The call also shows that the
    // verdict pointer may be left out.
    const std::string dump =
        DescribeObjectRecords(static_cast<std::uint32_t>(ObjectModule::kDemolishedType), Bytes{0x00, 0x15, 0, 0}, 1);
    EXPECT_EQ(dump, "  1 demolished kinds 00001500\n");
    // Two bytes are too few for an object record. passes is still true from the user record above,
    // so the refusal must store false itself.
    const std::string cut =
        DescribeObjectRecords(static_cast<std::uint32_t>(ObjectModule::kRecordType), Bytes{1, 2}, 1, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(cut.find("refused"), std::string::npos);
}

} // namespace
