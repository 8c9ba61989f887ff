/*
 * Checks the options record in its two stored forms: the fixed-size block that BuildBlock seals
 * with a CRC and a build number and TakeBlock reads back, and the bare versioned stream inside it.
 * Most tests first put up a Preview, which stands in for the running game through a process-wide
 * registration and must live as long as the record is being saved or read. Block builds a block
 * from a record, and Reseal renews the CRC after a test has altered bytes, so that the checks
 * behind the CRC are reached. StreamedAt skips the block and writes the stream at a chosen
 * version, which shows how older records are read. Refused input is expected to leave the reading
 * record as it was.
 */
#include "game/save/OptionsRecon.h"
#include "game/save/OptionsBlock.h"

#include "foundation/io/ByteOrder.h"
#include "game/globals/EGlobal.h"
#include "simulation/base/save/ReconBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

// The running game as the record sees it when it saves: no household, a
// fixed clock, the portraits the test gives.
class Preview : public OptionsRecordServices
{
public:
    // The registration is shared by the whole process and the destructor sets it back to null, so
    // two Previews must not overlap: the first to go would take away the services of the other.
    Preview() { SetOptionsRecordServices(this); }
    ~Preview() override { SetOptionsRecordServices(nullptr); }
    // Without a household the names, GUIDs and funds that a test puts into loadGameData are what
    // gets saved.
    Family* PlayerHousehold() override { return nullptr; }
    int MemberThumbnail(std::uint32_t guid, OptionsThumbnail& out) override
    {
        auto found = pictures.find(guid);
        // For a GUID without a picture `out` stays untouched and 0 is returned; the record then
        // saves the member's name without a portrait.
        if (found == pictures.end())
            return 0;
        out = found->second;
        return 2;
    }
    void LocalTime(OSCalendarTime& out) override
    {
        // Cleared first, so fields not set below are zero. Month and day of the year both count
        // from 0 here: month 11 is December, and the 334 days before it plus 18 make 352 for the
        // 19th.
        out = {};
        out.year = 2026;
        out.month = 11;
        out.dayOfMonth = 19;
        out.hour = 15;
        out.minute = 30;
        out.second = 7;
        out.dayOfYear = 352;
    }
    bool IgnoreBuildVersion() override { return ignoreBuild; }

    std::map<std::uint32_t, OptionsThumbnail> pictures;
    bool ignoreBuild = false;
};

OptionsThumbnail Picture(std::uint16_t width, std::uint16_t height, std::uint8_t alpha)
{
    OptionsThumbnail picture;
    picture.width = width;
    picture.height = height;
    // The factor 7 makes neighbouring pixels differ, and the cast wraps at 256: pixel 37 gives
    // 259, stored as 3. A shifted or shortened picture therefore does not compare equal.
    for (unsigned i = 0; i < static_cast<unsigned>(width) * height; ++i)
        picture.indexes.push_back(static_cast<std::uint8_t>(i * 7));
    // The palette has 256 entries of four bytes, the fourth being alpha: bytes 3, 7, 11 and so on.
    // The other bytes hold their own position modulo 256.
    for (unsigned i = 0; i < 1024; ++i)
        picture.palette[i] = static_cast<std::uint8_t>(i % 4 == 3 ? alpha : i);
    return picture;
}

BString2 Text(const char* text)
{
    BString2 result;
    result.assignDebug(text);
    return result;
}

std::vector<unsigned char> Block(OptionsRecon& record)
{
    // Filled with 0xEE so that a byte BuildBlock leaves unwritten can be told from a zero it
    // wrote.
    std::vector<unsigned char> block(OptionsBlock::kSize, 0xEE);
    std::string why;
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void. A failed build still returns the block, and the test goes on with it.
    EXPECT_EQ(record.BuildBlock(block.data(), &why), 1) << why;
    return block;
}

void Reseal(std::vector<unsigned char>& block, unsigned size = OptionsBlock::kSize)
{
    // The CRC goes into the first four bytes, big-endian, and covers bytes 8 up to `size`. Bytes 4
    // to 7, the build, lie outside it, so a test that changes only the build needs no new CRC.
    WriteU32BE(block.data(), OptionsBlock::Crc(block.data(), size));
}

// The record read back from its stream at `version`, into a record that
// starts from `into`.
OptionsRecon StreamedAt(OptionsRecon& written, int version, OptionsRecon into = OptionsRecon())
{
    // The handle belongs to this function once it is returned, and is freed below after the load.
    // `into` is a copy, so a caller can use one starting record for several versions.
    Memory::HandleNode* handle = ReconSaveObject(&written, version);
    EXPECT_NE(handle, nullptr);
    // Starts at -1 so that a load that does not report a result fails the check for 0.
    int result = -1;
    ReconLoadObject(&into, handle, result);
    EXPECT_EQ(result, 0);
    Memory::HFree(handle);
    return into;
}

TEST(OptionsRecon, TheBlockOfAFreshRecordIsLaidOutByteForByte)
{
    Preview preview;
    OptionsRecon record;
    const std::vector<unsigned char> block = Block(record);
    // The header: the CRC of bytes 8 on, then build 66.8.9.0, both big-endian.
    EXPECT_EQ(ReadU32BE(block.data()), crc32(0, block.data() + 8, static_cast<unsigned>(OptionsBlock::kSize - 8)));
    const std::vector<unsigned char> build(block.begin() + 4, block.begin() + 8);
    EXPECT_EQ(build, (std::vector<unsigned char>{0x42, 0x08, 0x09, 0x00}));
    // The compacted record: its block header (version 18, type "Rcon"), then
    // the stream, least significant byte first.
    const std::vector<unsigned char> expected = {
        0x00, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 'n', 'o', 'c', 'R', // header
        0x01, 0x00, 0x01, 0x00, 0x00,                                       // free will .. setting 5
        0x64, 0x64, 0x64, 0x00, 0x00, 0xFF,                                 // volumes, offsets, the dropped byte
        0x00, 0x00, 0x00, 0x00,                                             // setting 24
        0x00, 0x00, 0x01, 0x00, 0x64, 0x64, 0x00,                           // 28, 29, 6, inversion A, vox, ambient, B
    };
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + 8, block.begin() + 8 + expected.size()), expected);
    // Six dropped words, setting 22 and 23, the direct-control setting and
    // classic free will.
    const std::size_t tail = 8 + expected.size();
    // The bytes listed above number 34, so `tail` is 42: the six dropped words fill bytes 42 to
    // 65, and the four one-byte settings follow from 66.
    EXPECT_EQ(std::count(block.begin() + tail, block.begin() + tail + 24, 0), 24);
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + tail + 24, block.begin() + tail + 28),
              (std::vector<unsigned char>{0x0A, 0x00, 0x0A, 0x01}));
    // Zeros behind the record, to the end of the block.
    EXPECT_EQ(block.back(), 0);
}

TEST(OptionsRecon, TwoMembersWithPortraitsComeBackAsTheyWereSaved)
{
    Preview preview;
    // The alphas 200 and 255 are both above 128, so the stretching of half-range alpha does not
    // touch these pictures and they can be compared for equality.
    preview.pictures[11] = Picture(4, 4, 200);
    preview.pictures[12] = Picture(4, 4, 255);
    OptionsRecon record;
    // The settings from here on differ from those of a fresh record (100, 10, false, 10, true), so
    // one that was not stored or not read would show its default.
    record.sfxVolume = 35;
    record.setting22 = 4;
    record.setting23 = true;
    record.directControlSetting = 7;
    record.freeWillClassic = false;
    record.SetTutorialPlayed(kTutorialSwitchPerson, 1);
    // Bit 62 lies in the upper 32 bits, so a round trip that kept only the low word would lose it.
    record.tutorialsPlayed |= 1ull << 62;
    record.tutorialTimes[5] = 123456;
    LoadGameData& data = record.loadGameData;
    data.memberNames = {Text("Ada"), Text("Bo")};
    data.memberGUIDs = {11, 12};
    data.householdName = Text("Lindqvist");
    data.funds = 20500;
    data.dayOfMonth = 19;
    data.year = 2026;
    data.second = 7;
    data.dayOfYear = 352;

    std::vector<unsigned char> block = Block(record);
    OptionsRecon read;
    std::string why;
    ASSERT_EQ(read.TakeBlock(block.data(), OptionsBlock::kSize, &why), 1) << why;
    EXPECT_EQ(read.sfxVolume, 35);
    EXPECT_EQ(read.setting22, 4);
    EXPECT_TRUE(read.setting23);
    EXPECT_EQ(read.directControlSetting, 7);
    EXPECT_FALSE(read.freeWillClassic);
    EXPECT_EQ(read.tutorialsPlayed, record.tutorialsPlayed);
    EXPECT_EQ(read.tutorialTimes, record.tutorialTimes);
    const LoadGameData& back = read.loadGameData;
    ASSERT_EQ(back.memberNames.size(), 2u);
    EXPECT_TRUE(back.memberNames[0] == Text("Ada"));
    EXPECT_TRUE(back.memberNames[1] == Text("Bo"));
    // The GUIDs serve the saving side, which looks up the portraits by them; reading brings back
    // the portraits themselves and leaves this list empty.
    EXPECT_TRUE(back.memberGUIDs.empty());
    ASSERT_EQ(back.thumbnails.size(), 2u);
    EXPECT_EQ(back.thumbnails[0], preview.pictures[11]);
    EXPECT_EQ(back.thumbnails[1], preview.pictures[12]);
    EXPECT_TRUE(back.householdName == Text("Lindqvist"));
    EXPECT_EQ(back.funds, 20500);
    EXPECT_EQ(back.dayOfMonth, 19);
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.second, 7);
    EXPECT_EQ(back.dayOfYear, 352);

    // A member whose record is gone keeps its name and loses its portrait.
    preview.pictures.erase(11);
    block = Block(record);
    ASSERT_EQ(read.TakeBlock(block.data(), OptionsBlock::kSize, &why), 1) << why;
    // `read` still held two names and two portraits from the first block, so these counts also
    // show that reading replaces the lists and does not append to them.
    EXPECT_EQ(read.loadGameData.memberNames.size(), 2u);
    ASSERT_EQ(read.loadGameData.thumbnails.size(), 1u);
    // Portraits are packed without gaps: index 0 now belongs to the second name. With a portrait
    // lost, names and portraits no longer match by index.
    EXPECT_EQ(read.loadGameData.thumbnails[0], preview.pictures[12]);
}

TEST(OptionsRecon, StoredValuesOutOfRangeAreClampedOnReading)
{
    // Volumes are held to 0 to 100, setting22 and directControlSetting to 1 to 10. The member
    // pointer lets one loop write and read a different field per row; stored values have to fit a
    // signed byte, hence -128 and 127 at the ends.
    struct Row
    {
        std::int8_t OptionsRecon::*field;
        int stored, read;
    } rows[] = {
        {&OptionsRecon::sfxVolume, -5, 0},
        {&OptionsRecon::sfxVolume, 120, 100},
        {&OptionsRecon::musicVolume, -128, 0},
        {&OptionsRecon::setting10, 101, 100},
        {&OptionsRecon::voxVolume, 127, 100},
        {&OptionsRecon::ambientVolume, -1, 0},
        {&OptionsRecon::setting22, 0, 1},
        {&OptionsRecon::setting22, 11, 10},
        {&OptionsRecon::directControlSetting, -3, 1},
        {&OptionsRecon::directControlSetting, 50, 10},
        {&OptionsRecon::screenOffsetX, -30, -30}, // kept: the screen adjusts it when used
    };
    Preview preview;
    for (const Row& row : rows)
    {
        OptionsRecon written;
        written.*row.field = static_cast<std::int8_t>(row.stored);
        OptionsRecon read = StreamedAt(written, OptionsBlock::kRecordVersion);
        EXPECT_EQ(read.*row.field, row.read) << row.stored;
    }
}

TEST(OptionsRecon, OlderRecordsTakeTheDefaultsOfWhatTheyLack)
{
    Preview preview;
    // `written` and `start` differ in most fields, and both differ from the defaults, so a result
    // tells where it came from: for setting22, 3 is the stream, 6 the starting record and 10 the
    // default.
    OptionsRecon written;
    written.setting22 = 3;
    written.setting23 = true;
    written.directControlSetting = 2;
    written.tutorialsPlayed = 0x8000000100000002ull;
    written.tutorialTimes[0] = 99;
    OptionsRecon start;
    start.setting22 = 6;
    start.setting23 = true;
    start.tutorialsPlayed = ~0ull;
    start.tutorialTimes[0] = 5;

    OptionsRecon v10 = StreamedAt(written, 10, start);
    // A setting that the version lacks is put to its default even though the reading record held
    // 6; it is not left alone.
    EXPECT_EQ(v10.setting22, 10);
    EXPECT_FALSE(v10.setting23);
    EXPECT_EQ(v10.directControlSetting, 10);
    EXPECT_EQ(v10.tutorialsPlayed, ~0ull); // version 13 and older end before the tutorials

    OptionsRecon v11 = StreamedAt(written, 11, start);
    // Version 11 carries setting22 and setting23 but not yet the direct-control setting, which
    // still falls back to 10.
    EXPECT_EQ(v11.setting22, 3);
    EXPECT_TRUE(v11.setting23);
    EXPECT_EQ(v11.directControlSetting, 10);

    OptionsRecon v14 = StreamedAt(written, 14, start);
    EXPECT_EQ(v14.directControlSetting, 2);
    // Of 0x8000000100000002 only bit 1 survives; bits 32 and 63 are not in this version. The high
    // word of `start`, all ones, is cleared and not kept.
    EXPECT_EQ(v14.tutorialsPlayed, 2u); // the low word only
    // The times are missing from this version, and the 5 of the starting record stays: unlike the
    // settings, they are not put to a default.
    EXPECT_EQ(v14.tutorialTimes[0], 5u);

    OptionsRecon v17 = StreamedAt(written, 17, start);
    EXPECT_EQ(v17.tutorialsPlayed, written.tutorialsPlayed);
    EXPECT_EQ(v17.tutorialTimes[0], 99u);
}

TEST(OptionsRecon, RumbleIsOffAfterEveryStream)
{
    Preview preview;
    OptionsRecon record;
    record.rumbleEnabled = true;
    std::vector<unsigned char> block = Block(record);
    // Saving clears the flag in the saved record itself, not just in the stored bytes, so a caller
    // has lost it after BuildBlock.
    EXPECT_FALSE(record.rumbleEnabled);
    OptionsRecon read;
    read.rumbleEnabled = true;
    ASSERT_EQ(read.TakeBlock(block.data(), OptionsBlock::kSize, nullptr), 1);
    EXPECT_FALSE(read.rumbleEnabled);
}

TEST(OptionsRecon, BlocksAreTakenByTheirCrcAndBuild)
{
    Preview preview;
    OptionsRecon saved;
    saved.musicVolume = 12;
    const std::vector<unsigned char> good = Block(saved);

    // The older layout: the CRC covers bytes 8 to 16,383 only.
    std::vector<unsigned char> legacy = good;
    // Byte 20,000 lies behind the older layout's 16,384 bytes, so the CRC set next does not cover
    // it, while a CRC over the full block would no longer match.
    legacy[20000] = 0x5A;
    Reseal(legacy, OptionsBlock::kLegacySize);
    OptionsRecon read;
    EXPECT_EQ(read.TakeBlock(legacy.data(), OptionsBlock::kLegacySize, nullptr), 1);
    EXPECT_EQ(read.musicVolume, 12);
    // With the full size given, the stored CRC matches only over the shorter range, and the block
    // is still taken: the older range is accepted for full-size blocks too.
    EXPECT_EQ(read.TakeBlock(legacy.data(), OptionsBlock::kSize, nullptr), 1);

    // A damaged byte, and another build: refused, the record as it was.
    std::vector<unsigned char> damaged = good;
    // Byte 30 is part of the record and the CRC is left as it was, so the checksum is what refuses
    // this block.
    damaged[30] ^= 1;
    std::vector<unsigned char> otherBuild = good;
    // Byte 7 is the last part of the build, which becomes 66.8.9.1. The CRC does not cover it and
    // still matches, so the refusal comes from the build check alone.
    otherBuild[7] = 1;
    for (const auto* bad : {&damaged, &otherBuild})
    {
        OptionsRecon kept;
        // 77 is neither the default 100 nor the stored 12, so both a reset and a partial read
        // would be noticed.
        kept.musicVolume = 77;
        std::string why;
        EXPECT_EQ(kept.TakeBlock(bad->data(), OptionsBlock::kSize, &why), -4);
        EXPECT_EQ(kept.musicVolume, 77);
        EXPECT_FALSE(why.empty());
    }
    // Nothing, or less than the header: refused with the count, the record
    // as it was.
    for (const auto& [data, size] :
         {std::pair<const unsigned char*, unsigned>{nullptr, 0u}, {good.data(), 0u}, {good.data(), 7u}})
    {
        OptionsRecon kept;
        kept.musicVolume = 77;
        std::string why;
        EXPECT_EQ(kept.TakeBlock(data, size, &why), -4);
        EXPECT_EQ(kept.musicVolume, 77);
        EXPECT_NE(why.find("holds " + std::to_string(size) + " bytes"), std::string::npos) << why;
    }
    std::string why;
    OptionsRecon kept;
    kept.TakeBlock(otherBuild.data(), OptionsBlock::kSize, &why);
    // The message names the build it found as eight hex digits: 0x42, 0x08, 0x09, 0x01.
    EXPECT_NE(why.find("42080901"), std::string::npos) << why;
    // Unless the debug option says to read any build.
    preview.ignoreBuild = true;
    EXPECT_EQ(kept.TakeBlock(otherBuild.data(), OptionsBlock::kSize, nullptr), 1);
    EXPECT_EQ(kept.musicVolume, 12);
    preview.ignoreBuild = false;
    EXPECT_EQ(kept.TakeBlock(damaged.data(), OptionsBlock::kSize, nullptr), -4);
}

TEST(OptionsRecon, TheGameReadsAnotherBuildsBlockUnderItsDebugOption)
{
    std::vector<unsigned char> block;
    {
        // The inner scope ends the Preview before the block is read. Its destructor clears the
        // registration, and the game's own services answer from then on.
        Preview preview;
        OptionsRecon saved;
        saved.voxVolume = 61;
        block = Block(saved);
    }
    block[6] = 0x0A;
    // The game's own services: the debug option decides.
    OptionsRecon read;
    EXPECT_EQ(read.TakeBlock(block.data(), OptionsBlock::kSize, nullptr), -4);
    // This is a global shared with the other tests in the process, so it is set back to false
    // right after the one read that needs it.
    _globals.dont_check_savegame_version = true;
    EXPECT_EQ(read.TakeBlock(block.data(), OptionsBlock::kSize, nullptr), 1);
    _globals.dont_check_savegame_version = false;
    EXPECT_EQ(read.voxVolume, 61);
}

TEST(OptionsRecon, APortraitLargerThanTheBlockIsRefused)
{
    Preview preview;
    // Width and height differ and are small, which makes the bytes 3, 0, 5, 0 a pattern that can
    // be searched for in the block.
    preview.pictures[11] = Picture(3, 5, 255);
    OptionsRecon record;
    record.loadGameData.memberNames = {Text("Ada")};
    record.loadGameData.memberGUIDs = {11};
    std::vector<unsigned char> block = Block(record);
    const unsigned char size[] = {3, 0, 5, 0};
    auto at = std::search(block.begin() + 8, block.end(), std::begin(size), std::end(size));
    // Fatal on purpose: without a match `at` is the end of the block, and the fill below would
    // write behind it.
    ASSERT_NE(at, block.end());
    // 65,535 x 65,535 pixels: four gigabytes the block cannot hold.
    std::fill(at, at + 4, 0xFF);
    // With a fresh CRC the block passes the checksum, so it is the portrait's size that has to
    // stop it.
    Reseal(block);
    OptionsRecon kept;
    kept.sfxVolume = 9;
    EXPECT_EQ(kept.TakeBlock(block.data(), OptionsBlock::kSize, nullptr), -4);
    EXPECT_EQ(kept.sfxVolume, 9);
    // The refusal covers the whole record: neither the volume nor the member's name from the block
    // reaches `kept`.
    EXPECT_TRUE(kept.loadGameData.memberNames.empty());
}

TEST(OptionsRecon, ARecordTooLargeForTheBlockIsNotWritten)
{
    Preview preview;
    OptionsRecon record;
    // One portrait takes 64 * 64 = 4,096 index bytes and 1,024 palette bytes, 5,120 together.
    // Eight make 40,960, which is already more than the 40,952 bytes the message names, before any
    // name or setting is counted.
    for (std::uint32_t guid = 1; guid <= 8; ++guid)
    {
        preview.pictures[guid] = Picture(64, 64, 255);
        record.loadGameData.memberNames.push_back(Text("Member"));
        record.loadGameData.memberGUIDs.push_back(guid);
    }
    std::vector<unsigned char> block(OptionsBlock::kSize, 0xEE);
    std::string why;
    EXPECT_EQ(record.BuildBlock(block.data(), &why), 0);
    EXPECT_NE(why.find("40952"), std::string::npos) << why;
    // The caller's buffer still holds 0xEE throughout: a record that does not fit is turned down
    // before a byte of the block is written.
    EXPECT_EQ(std::count(block.begin(), block.end(), 0xEE), static_cast<long>(block.size()));
}

TEST(OptionsRecon, HalfRangeAlphaIsStretched)
{
    // A palette whose highest alpha is exactly 128 is scaled so that 128 becomes 255: 64 * 255 /
    // 128 is 127.5, cut to 127. At 129 the palette counts as full range and stays as it is.
    struct Row
    {
        std::uint8_t highest, other, readHighest, readOther;
    } rows[] = {
        {128, 0, 255, 0},
        {128, 64, 255, 127},
        {129, 0, 129, 0},
    };
    Preview preview;
    for (const Row& row : rows)
    {
        OptionsThumbnail picture = Picture(2, 2, row.other);
        // Picture gave all 256 entries the lower alpha; raising the first one sets the highest
        // value, and byte 7, the alpha of the second entry, shows what happens to the rest.
        picture.palette[3] = row.highest;
        preview.pictures[1] = picture;
        OptionsRecon record;
        record.loadGameData.memberNames = {Text("Ada")};
        record.loadGameData.memberGUIDs = {1};
        OptionsRecon read = StreamedAt(record, OptionsBlock::kRecordVersion);
        ASSERT_EQ(read.loadGameData.thumbnails.size(), 1u);
        EXPECT_EQ(read.loadGameData.thumbnails[0].palette[3], row.readHighest) << int(row.highest);
        EXPECT_EQ(read.loadGameData.thumbnails[0].palette[7], row.readOther) << int(row.highest);
    }
}

TEST(OptionsRecon, TutorialsCountAsPlayedByTheirBitOrTheFilter)
{
    OptionsRecon record;
    EXPECT_FALSE(record.GetTutorialPlayed(kTutorialSwitchPerson));
    record.SetTutorialPlayed(kTutorialSwitchPerson, 1);
    EXPECT_TRUE(record.GetTutorialPlayed(kTutorialSwitchPerson));
    EXPECT_FALSE(record.GetTutorialPlayed(static_cast<Tutorial>(4)));
    // The filter marks tutorials as played without setting their bits. It also records no display
    // time, which is why the check for "displayed since" stays false.
    record.SetTutorialFilter(~0ull);
    EXPECT_TRUE(record.GetTutorialPlayed(static_cast<Tutorial>(4)));
    EXPECT_FALSE(record.WasTutorialDisplayedSince(static_cast<Tutorial>(4), 0));
    // The filter has to go first: while it covers the tutorial, clearing the bit would not change
    // the answer.
    record.SetTutorialFilter(0);
    record.SetTutorialPlayed(kTutorialSwitchPerson, 0);
    EXPECT_FALSE(record.GetTutorialPlayed(kTutorialSwitchPerson));
    record.ResetToDefaults();
    EXPECT_EQ(record.tutorialsPlayed, 0u);
    EXPECT_EQ(record.tutorialTimes[3], 0u);
}

} // namespace
