/*
 * Builds saves in memory from made-up records and checks what the inspector's functions tell of
 * them. SaveArea does the game's part: it fills an NghResFile, lets a test add records, saves it
 * to the cache and copies the sections into one block of bytes. Tests then describe that block,
 * unpack entries from it or damage single bytes, which must refuse the section hit and leave
 * others readable. Household records are also taken straight from an NghResFile and described
 * alone.
 */
#include "tests/support/SyntheticNgh.h"

#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/town/household/HouseholdRecord.h"
#include "tools/dump/records/SaveInspector.h"
#include "tools/dump/records/people/HouseholdDump.h"

#include "simulation/base/save/ReconBuilder.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/lot/LotText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using Bytes = std::vector<unsigned char>;

// The save area as the game would write it to the flash.
Bytes SaveArea(const SyntheticNgh& ngh, const std::function<void(NghResFile&)>& more = {})
{
    NghResFile file;
    FillNghResFile(file, ngh);
    // The default is an empty function, and calling that would throw. Extra records must go in
    // before the save to the cache, or they would be missing from the area.
    if (more)
        more(file);
    EXPECT_EQ(file.SaveToMemoryCardCache(), 1);
    Bytes area(s_nghLayout17.GetTotalSize(), 0);
    // The 16 bytes are the 15 characters and their closing zero.
    std::memcpy(&area[s_nghLayout17.GetSectionOffset(NghLayout::kMarker)], "VALID SAVE GAME", 16);
    for (NghSubSectionIterator it(&s_nghLayout17); it.GetCurrSubSectionSize() != 0; it.Next())
    {
        // Sections that come before the host aren't copied; apart from the marker above they stay
        // zero.
        if (it.GetSection() < NghLayout::kHost)
            continue;
        bool copied = file.GetMemoryCardCache()->GetSection(
            &s_nghLayout17, reinterpret_cast<char*>(&area[it.GetOffset()]), it.GetOffset(), it.GetCurrSubSectionSize());
        // ASSERT can't be used in a function that returns a value, so a failed copy is reported
        // and the loop goes on.
        EXPECT_TRUE(copied);
    }
    return area;
}

TEST(SaveInspector, ListsSectionsEntriesAndChecks)
{
    Bytes area = SaveArea(MakeSyntheticNgh(3));
    std::string text = DescribeSave(area);
    EXPECT_NE(text.find("layout version 17"), std::string::npos) << text;
    EXPECT_NE(text.find("valid save"), std::string::npos);
    // The sections adjoin: 49152 + 262144 = 311296, where the next one, both, starts. The house at
    // 446464 with 890880 bytes ends at 1337344, the size of the whole save.
    EXPECT_NE(text.find("host 0 at byte 49152 (262144 bytes): kind 0, version 17"), std::string::npos) << text;
    EXPECT_NE(text.find("  TATT     1"), std::string::npos);
    EXPECT_NE(text.find("thumbnail 5 at byte 440320"), std::string::npos);
    EXPECT_NE(text.find("objt   229"), std::string::npos);

    // One bit flipped inside the section after its checksum was made. The house behind it must
    // still be read.
    area[s_nghLayout17.GetSectionOffset(NghLayout::kBoth) + 64] ^= 0x01;
    text = DescribeSave(area);
    EXPECT_NE(text.find("both 0 at byte 311296 (98304 bytes): REFUSED: CRC"), std::string::npos) << text;
    EXPECT_NE(text.find("house 0 at byte 446464 (890880 bytes): kind 3"), std::string::npos) << text;
}

TEST(SaveInspector, DecodesHouseholdsWithTheirInventories)
{
    // The plain household is stored under its own number, 7. The playable one is stored under 2
    // with the storage bit set, 16384 + 2 = 16386, but its text gives the number as 2.
    Bytes area = SaveArea(MakeSyntheticNgh(3), [](NghResFile& file) {
        FamilyImpl family(7);
        family.SetFunds(1234, nullptr);
        family.AddMember(0x7000);
        family.GetFridgeInventory()->AddTokenItem(3, 12, 0, 0);
        family.AddOwnedObject(9);
        EXPECT_TRUE(family.SaveFamily(&file, 226));
        PlayerFamilyImpl player(2);
        // Statistic 1 is the second of the printed numbers, hence 0 5 0.
        player.SetStatValue(1, 5);
        EXPECT_TRUE(player.SaveFamily(&file, 226));
    });
    bool passes = false;
    const std::string text = DescribeSave(area, &passes);
    EXPECT_TRUE(passes) << text;
    for (const char* line : {"  FAMI     7", "  household 7, version 226", "funds 1234", "1 members: 00007000",
                             "  fridge inventory: 1 items\n    0: token 3, 12 units, grade -256", "  owned objects: 9",
                             "  FAMI 16386", "household 2 (playable)", "statistics: 0 5 0"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("(the player's)"), std::string::npos) << "no town record says who the player is\n" << text;
}

// Of the households the player may play, only the one the player's primary
// person lives in is the player's.
TEST(SaveInspector, OnlyThePrimaryPersonsHouseholdIsThePlayers)
{
    struct Case
    {
        bool playable;
        int playerGuid;
        const char* label;
    };
    // In order: the primary person lives there, someone else is primary, no person is given, and a
    // household that can't be played although the person lives in it.
    const Case cases[] = {
        {true, 0x7000, "  household 2 (the player's), "},
        {true, 0x7001, "  household 2 (playable), "},
        {true, 0, "  household 2 (playable), "},
        {false, 0x7000, "  household 2, "},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<FamilyImpl> family(c.playable ? new PlayerFamilyImpl(2) : new FamilyImpl(2));
        family->AddMember(0x7000);
        NghResFile file;
        ASSERT_TRUE(family->SaveFamily(&file, 226));
        // A playable household has to be looked up with the storage bit, just as it was saved.
        const short id = static_cast<short>(c.playable ? 2 | PlayerFamilyImpl::kStorageBit : 2);
        Memory::HandleNode* handle = file.GetByID(kHouseholdRecordType, id, nullptr);
        ASSERT_NE(handle, nullptr) << c.label;
        const Bytes block(static_cast<unsigned char*>(handle->data),
                          static_cast<unsigned char*>(handle->data) + handle->size);
        const std::string text = DescribeHouseholdRecord(block, id, nullptr, c.playerGuid);
        // Position 0 means that the text starts with the label. The comma in it keeps a plain
        // household from matching one with a note in brackets.
        EXPECT_EQ(text.find(c.label), 0u) << c.label << "\n" << text;
    }
}

TEST(SaveInspector, RefusesADamagedHouseholdWithItsReason)
{
    FamilyImpl family(7);
    // The household needs an item, since the damage below goes into the first item's kind, at byte
    // 50.
    family.GetFamilyInventory()->AddTokenItem(3, 12, 0, 0);
    NghResFile file;
    ASSERT_TRUE(family.SaveFamily(&file, 226));
    Memory::HandleNode* handle = file.GetByID(kHouseholdRecordType, 7, nullptr);
    ASSERT_NE(handle, nullptr);
    Bytes block(static_cast<unsigned char*>(handle->data), static_cast<unsigned char*>(handle->data) + handle->size);
    // The first item's kind: after the header, seven numbers, the members'
    // count and the empty name.
    block[12 + 28 + 4 + 4 + 2] = 9;
    // Starts true so that the refusal has to set it to false.
    bool passes = true;
    const std::string text = DescribeHouseholdRecord(block, 7, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(text.find("REFUSED: inventory: item 0 of kind 9, kinds are 0 to 4"), std::string::npos) << text;
    EXPECT_NE(DescribeHouseholdRecord(Bytes(5, 0), 7, &passes).find("no 12-byte record header"), std::string::npos);
}

// A damaged version word refuses its own section only: the byte order of a
// save is fixed, not guessed from a field that may be the damaged one.
TEST(SaveInspector, RefusesOnlyTheSectionWithADamagedVersion)
{
    Bytes area = SaveArea(MakeSyntheticNgh(3));
    bool passes = false;
    // The undamaged save passes first, so the failure below comes from the changed byte alone.
    DescribeSave(area, &passes);
    EXPECT_TRUE(passes);
    const unsigned hostAt = s_nghLayout17.GetSectionOffset(NghLayout::kHost);
    // 0x11 is 17, the version itself put in another byte of its word, which a guess at the byte
    // order could take for a good version.
    area[hostAt + 20] = 0x11;
    std::string text = DescribeSave(area, &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(text.find("most significant byte first"), std::string::npos) << text;
    EXPECT_NE(text.find("host 0 at byte 49152 (262144 bytes): REFUSED: CRC"), std::string::npos) << text;
    EXPECT_NE(text.find("both 0 at byte 311296 (98304 bytes): kind 1, version 17"), std::string::npos) << text;
    EXPECT_NE(text.find("house 0 at byte 446464 (890880 bytes): kind 3"), std::string::npos) << text;
}

TEST(SaveInspector, RefusesAnAreaOfAnotherSize)
{
    bool passes = true;
    std::string text = DescribeSave(Bytes(100, 'x'), &passes);
    EXPECT_FALSE(passes);
    EXPECT_NE(text.find("refused: the save is 100 bytes, a save is 1337344"), std::string::npos) << text;
}

// The house's world record as the game saves it: a lot count, then each
// lot, behind the record header.
struct OneLotWorld
{
    std::unique_ptr<LogicalLot> lot;
    // ReconSaveObject calls this for the record's contents. The count has to come before the lot.
    // It serves writing only: a count read back would be dropped.
    void DoStream(ReconBuffer* buffer, int version)
    {
        int count = 1;
        buffer->ReconInt(&count);
        lot->DoStream(buffer, version);
    }
};

TEST(SaveInspector, ShowsTheHousesWallsAndRefusesAShortWorldRecord)
{
    std::string error;
    OneLotWorld world{std::make_unique<LogicalLot>(1, 0.0f, 0.0f, 3.0f, 2.0f)};
    // The wall runs on level 1 from (1, 0) to (1, 2) in style 7, so it is told as two pieces, at
    // (1, 0) and (1, 1).
    world.lot->SetTileDataSet(lottext::Build("lot 3 2\nfloor 1 0 0 3 2 4\nwall 1 1 0 1 2 7\n", error));
    ASSERT_NE(world.lot->GetTileDataSet(), nullptr) << error;
    const Bytes area = SaveArea(MakeSyntheticNgh(3), [&](NghResFile& file) {
        EXPECT_EQ(ReconSaveObject(&world, &file, cFixedWorld::kArryType, cFixedWorld::kWorldResID, 226), 0);
    });
    bool passes = false;
    const std::string text = DescribeSave(area, &passes);
    EXPECT_TRUE(passes) << text;
    EXPECT_NE(text.find("  world, version 226, "), std::string::npos) << text;
    EXPECT_NE(text.find("    lot 0: 3 x 2, 1 level\n      level 1:\n        walls:\n"
                        "          (1, 0) -x style 7\n          (1, 1) -x style 7\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("floor:"), std::string::npos) << "the grids are the world dump's";

    // A header with no lot after it: the reason, and the rest of the save.
    const Bytes cut = SaveArea(MakeSyntheticNgh(3), [&](NghResFile& file) {
        // Writes nothing, so the record is its header with 0 bytes behind it.
        struct Empty
        {
            void DoStream(ReconBuffer*, int) {}
        } empty;
        EXPECT_EQ(ReconSaveObject(&empty, &file, cFixedWorld::kArryType, cFixedWorld::kWorldResID, 226), 0);
    });
    const std::string refused = DescribeSave(cut);
    EXPECT_NE(refused.find("  world, version 226, 0 bytes\n  refused: the record holds no lot count\n"),
              std::string::npos)
        << refused;
}

TEST(SaveInspector, UnpacksAnyEntry)
{
    SyntheticNgh ngh = MakeSyntheticNgh(4);
    Bytes area = SaveArea(ngh);
    for (const SyntheticRecord& record : ngh.records)
    {
        Bytes out;
        std::string error;
        // The type packs four characters into 32 bits, the first in the top byte; the closing 0
        // makes them a C string.
        char type[5] = {static_cast<char>(record.type >> 24), static_cast<char>(record.type >> 16),
                        static_cast<char>(record.type >> 8), static_cast<char>(record.type), 0};
        ASSERT_TRUE(ExtractSaveEntry(area, type, record.id, out, error)) << type << " " << record.id << ": " << error;
        EXPECT_EQ(out, record.bytes) << type << " " << record.id;
    }
    Bytes out;
    std::string error;
    // An entry that isn't there and a save of the wrong size both answer false.
    EXPECT_FALSE(ExtractSaveEntry(area, "objt", 9999, out, error));
    EXPECT_FALSE(ExtractSaveEntry(Bytes(100, 0), "objt", 200, out, error));
}

} // namespace
