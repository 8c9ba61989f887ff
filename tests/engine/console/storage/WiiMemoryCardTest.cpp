/*
 * Exercises the flash save device through its blocking calls, then reads the host's copy of the
 * file to see what was really stored. A call answers 1 on success and 0 or a negative status
 * otherwise, while yes-or-no answers come back through a reference argument. The file tests share
 * the global device, but each gets a NandFolder of its own and initialises the device first. Busy,
 * corrupt, full and short-write conditions are injected for a given number of times just before
 * the call they should hit.
 */
#include "tests/support/DiscFolder.h"
#include "tests/support/NandFolder.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/storage/EWiiMemoryCard.h"
#include "foundation/io/ByteOrder.h"
#include "platform/dvd/DVD.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(EWiiMemoryCard, FlashResultsMapToDeviceStatuses)
{
    struct Row
    {
        // Zero and positive results, such as a byte count of 512, become 1, but so do -7, -13 and
        // -16. Several results share a status, so the original result cannot be recovered from it.
        std::int32_t result;
        int status;
    } rows[] = {{0, 1},   {512, 1}, {-1, 0},  {-2, 2},  {-3, 2},   {-4, -8},  {-5, -8},
                {-6, 0},  {-7, 1},  {-8, 0},  {-9, -3}, {-10, -3}, {-11, -3}, {-12, -7},
                {-13, 1}, {-14, 0}, {-15, 0}, {-16, 1}, {-64, 0},  {-128, -1}};
    for (const Row& row : rows)
        EXPECT_EQ(EWiiMemoryCard::NandResultToOpStatus(row.result), row.status) << row.result;
}

TEST(EWiiMemoryCard, SlotsNameTheirFiles)
{
    // Slots 0 to 2 add their number to the name; other slots use the bare name. Building a name
    // succeeds even for slots 3 and -1, so only ValidatePort tells whether a slot may be used.
    struct Row
    {
        std::int32_t slot;
        const char* name;
        bool valid;
    } rows[] = {{0, "save-0", true}, {1, "save-1", true}, {2, "save-2", true}, {3, "save", false},
                {128, "save", true}, {333, "save", true}, {-1, "save", false}};
    for (const Row& row : rows)
    {
        char name[260];
        MemoryDevicePort_t port{kMemoryDeviceFlash, row.slot};
        ASSERT_TRUE(EWiiMemoryCard::BuildFileName("save", port, name));
        EXPECT_STREQ(name, row.name);
        EXPECT_EQ(_wiiMemoryCard.ValidatePort(port), row.valid) << row.slot;
    }
    char name[260];
    // 259 characters and a terminator would just fill the 260 bytes; the "-0" of slot 0 makes it
    // too long.
    EXPECT_FALSE(EWiiMemoryCard::BuildFileName(std::string(259, 'n').c_str(), {kMemoryDeviceFlash, 0}, name));
}

class WiiMemoryCardFiles : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(_wiiMemoryCard.InitMemoryCard(), 1); }
    // Reads the host file directly, so a mistake in the device's own read path cannot hide one in
    // its writes.
    std::string Stored(const char* name) const { return NandFolder::ReadHost(mNand.Home() / name); }

    NandFolder mNand;
    MemoryDevicePort_t mSlot1{kMemoryDeviceFlash, 1};
};

TEST_F(WiiMemoryCardFiles, CreatingReservesZerosInWholeUnits)
{
    // The 100 bytes asked for are rounded up to 128, all zero.
    ASSERT_EQ(_wiiMemoryCard.CreateFileS("save", mSlot1, 100), 1);
    EXPECT_EQ(Stored("save-1"), std::string(128, '\0'));
    // The length (3) comes before the offset (10). The write goes into the reserved space and does
    // not change the file's size.
    ASSERT_EQ(_wiiMemoryCard.SaveDataChunkS("save", mSlot1, 3, 10, "abc"), 1);
    EXPECT_EQ(Stored("save-1").substr(10, 3), "abc");
    EXPECT_EQ(Stored("save-1").size(), 128u);
    bool reserved = true;
    // Reserved means that the bytes are still zero. The file has its full size, but "abc" makes
    // the answer false.
    EXPECT_EQ(_wiiMemoryCard.CheckIfSpaceIsReservedS("save", mSlot1, 128, reserved), 1);
    EXPECT_FALSE(reserved);
    // Deleting writes zeros over the data and keeps the file, so the space counts as reserved
    // again.
    ASSERT_EQ(_wiiMemoryCard.DeleteDataS("save", mSlot1, 128), 1);
    EXPECT_EQ(Stored("save-1"), std::string(128, '\0'));
    EXPECT_EQ(_wiiMemoryCard.CheckIfSpaceIsReservedS("save", mSlot1, 128, reserved), 1);
    EXPECT_TRUE(reserved);
    // The flag is still true from the query before, so the check after this one shows that a
    // failing call overwrites it.
    EXPECT_EQ(_wiiMemoryCard.CheckIfSpaceIsReservedS("other", mSlot1, 128, reserved), -7);
    EXPECT_FALSE(reserved);
    EXPECT_FALSE(EWiiMemoryCard::IsNandOperationInProgress());
}

TEST_F(WiiMemoryCardFiles, ReadsRetryWhileBusyAndReportFailures)
{
    ASSERT_EQ(_wiiMemoryCard.CreateFileS("save", mSlot1, 64), 1);
    ASSERT_EQ(_wiiMemoryCard.SaveDataS("save", mSlot1, 5, "hello"), 1);
    char buffer[5] = {};
    // The counter runs on across calls, so only the difference counts: four busy answers, then the
    // read that succeeds.
    int busyBefore = NANDHostBusyAnswers();
    NANDHostInjectFault(NANDHostFault::Busy, 4);
    EXPECT_EQ(_wiiMemoryCard.LoadDataS("save", mSlot1, 5, buffer), 1);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(NANDHostBusyAnswers() - busyBefore, 4);
    NANDHostInjectFault(NANDHostFault::Corrupt, 1);
    EXPECT_EQ(_wiiMemoryCard.LoadDataChunkS("save", mSlot1, 5, 0, buffer), -8);
    EXPECT_EQ(_wiiMemoryCard.LoadDataS("missing", mSlot1, 5, buffer), -7);
    // A write that cannot be stored whole fails and leaves the file as it was.
    NANDHostInjectFault(NANDHostFault::NoSpace, 1);
    std::string big(100, 'x');
    EXPECT_EQ(_wiiMemoryCard.SaveDataChunkS("save", mSlot1, 100, 0, big.data()), -3);
    EXPECT_EQ(Stored("save-1").size(), 64u);
    // A write the flash stores only in part is a failure, not a success.
    NANDHostInjectFault(NANDHostFault::ShortWrite, 1);
    EXPECT_EQ(_wiiMemoryCard.SaveDataChunkS("save", mSlot1, 10, 0, big.data()), -3);
    bool exists = false;
    EXPECT_EQ(_wiiMemoryCard.DoesFileExist("save", mSlot1, exists), 1);
    EXPECT_TRUE(exists);
    // Slot 0 has a file name of its own, which was never created. Here a missing file is a
    // successful answer of false, not the -7 that a load gives.
    EXPECT_EQ(_wiiMemoryCard.DoesFileExist("save", {kMemoryDeviceFlash, 0}, exists), 1);
    EXPECT_FALSE(exists);
}

TEST_F(WiiMemoryCardFiles, SpaceIsAskedInBlocks)
{
    NANDHostSetCapacity(1000, 100, 1, 32);
    bool ok = true;
    // One block holds 16384 bytes, and one block is free. A single byte more needs a second block,
    // so the next query fails.
    EXPECT_EQ(_wiiMemoryCard.IsSpaceAvailable(kMemoryDeviceFlash, 16384u, ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(_wiiMemoryCard.IsSpaceAvailable(kMemoryDeviceFlash, 16385u, ok), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(_wiiMemoryCard.CreateFileS("save", mSlot1, 16385), 0);
    EXPECT_FALSE(std::filesystem::exists(mNand.Home() / "save-1"));
    NANDHostSetCapacity(1000, 100, 100, 3);
    EXPECT_EQ(_wiiMemoryCard.IsEnoughFiles(kMemoryDeviceFlash, 2, ok), 1);
    EXPECT_TRUE(ok);
    // The limit is strict: with room for 3 files, asking for 2 passes and asking for 3 does not.
    EXPECT_EQ(_wiiMemoryCard.IsEnoughFiles(kMemoryDeviceFlash, 3, ok), 1);
    EXPECT_FALSE(ok);
}

TEST_F(WiiMemoryCardFiles, TheBannerIsInstalledWholeAndChecked)
{
    DiscFolder disc;
    std::string banner = DiscFolder::Pattern(EWiiMemoryCard::kBannerSize);
    DiscFolder::Write(disc.Disc() / "banner_ENG.bin", banner);
    ASSERT_TRUE(DVDHostSetRoot(disc.Disc().c_str()));
    DVDInit();

    EWiiMemoryCard device;
    const unsigned short title[] = {'T', 'o', 'w', 'n', 0};
    device.SetComments(title, nullptr);
    EXPECT_EQ(device.HasABannerFileS(), -7);
    ASSERT_EQ(device.CreateBannerFileS(), 1);
    std::string stored = Stored("banner.bin");
    ASSERT_EQ(stored.size(), EWiiMemoryCard::kBannerSize);
    // The title is stored from 0x20 as big-endian 16-bit characters, so the fourth letter is at
    // 0x20 + 3 * 2 = 0x26 and the terminator at 0x28. From 0x100 on, the disc's banner is kept as
    // it was.
    EXPECT_EQ(ReadU16BE(stored.data() + 0x20), 'T');
    EXPECT_EQ(ReadU16BE(stored.data() + 0x26), 'n');
    EXPECT_EQ(ReadU16BE(stored.data() + 0x28), 0);
    EXPECT_EQ(stored.substr(0x100), banner.substr(0x100));
    EXPECT_EQ(device.HasABannerFileS(), 1);
    EXPECT_EQ(device.CheckForValidBannerFileS(), 1);

    // Changes one byte of the second title character and keeps the size, so the check has to look
    // at the content. The file written after it is also one byte short.
    stored[0x22] = 'X';
    NandFolder::WriteHost(mNand.Home() / "banner.bin", stored);
    EXPECT_EQ(device.CheckForValidBannerFileS(), 0);
    NandFolder::WriteHost(mNand.Home() / "banner.bin", stored.substr(1));
    EXPECT_EQ(device.CheckForValidBannerFileS(), 0);
}

} // namespace

namespace
{

TEST(EWiiMemoryCard, FlashWorkHoldsOffAShutdown)
{
    ASSERT_FALSE(EWiiMemoryCard::IsNandOperationInProgress());
    // Begin and End must be paired: while an operation is open, a shutdown is refused, and the
    // state is static, so it would outlast this test.
    EWiiMemoryCard::BeginNandOperation();
    EXPECT_TRUE(EWiiMemoryCard::IsNandOperationInProgress());
    EXPECT_FALSE(TryPrepareForShutdown());
    EWiiMemoryCard::EndNandOperation();
    EXPECT_FALSE(EWiiMemoryCard::IsNandOperationInProgress());
}

} // namespace
