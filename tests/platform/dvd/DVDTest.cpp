/*
 * Exercises the disc interface against a temporary folder that stands in for the disc, with links
 * that stay inside it and links that lead out. The opening tests check which paths resolve and
 * which are refused; the reading tests check lengths, padding and bounds. The asynchronous tests
 * hold commands back by changing the drive's status, queue reads, then release the drive and look
 * at what the callbacks recorded. Root and drive status are global, so each test sets the root
 * again and leaves the drive ready. Callbacks arrive while the test thread runs on, so results are
 * awaited before they are read.
 */
#include "tests/support/DiscFolder.h"

#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Polls every millisecond for up to ten seconds and returns false on timeout, so a lost completion
// fails the test rather than hanging it. The condition is tried before the clock, so one that
// already holds succeeds at once.
template <typename Predicate>
bool WaitFor(Predicate done)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class Disc : public testing::Test
{
protected:
    // Builds the tree the path tables rely on. "link_in" stays on the disc, the "out" links leave
    // it, and "DATA/up" leads back to the root, which allows roundabout paths. Readme.txt and
    // README.TXT differ only in case, so the host's file system must tell cases apart.
    void SetUp() override
    {
        DiscFolder::Write(mFolder.Disc() / "DATA" / "INDEX.IND", DiscFolder::Pattern(100));
        DiscFolder::Write(mFolder.Disc() / "data2" / "Big.arc", DiscFolder::Pattern(10000));
        DiscFolder::Write(mFolder.Disc() / "Readme.txt", "mixed");
        DiscFolder::Write(mFolder.Disc() / "README.TXT", "upper");
        DiscFolder::Write(mFolder.Outside() / "secret.txt", "secret");
        fs::create_symlink("DATA/INDEX.IND", mFolder.Disc() / "link_in");
        fs::create_symlink("../outside/secret.txt", mFolder.Disc() / "link_out");
        fs::create_symlink(mFolder.Outside() / "secret.txt", mFolder.Disc() / "link_out_absolute");
        fs::create_symlink("../outside", mFolder.Disc() / "dirlink_out");
        fs::create_symlink("..", mFolder.Disc() / "DATA" / "up");
        ASSERT_TRUE(DVDHostSetRoot(mFolder.Disc().c_str()));
        DVDInit();
    }
    // Drive status outlives the fixture, so a test that stops early with the drive held must not
    // pass that on to the next.
    void TearDown() override { DVDHostSetDriveStatus(DVD_STATE_END); }

    DiscFolder mFolder;
};

// --- opening -----------------------------------------------------------------

struct OpenCase
{
    const char* name;
    const char* path;
    std::uint32_t length;
    // GoogleTest finds this by argument lookup and shows the row's name instead of its raw bytes.
    friend void PrintTo(const OpenCase& row, std::ostream* os) { *os << row.name; }
};

class DiscOpen : public Disc, public testing::WithParamInterface<OpenCase>
{
};

// The length identifies the file that was found: 100 for the index, also when reached through the
// link, and 10000 for the archive.
TEST_P(DiscOpen, FindsTheFileWhateverTheCase)
{
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen(GetParam().path, &file));
    EXPECT_EQ(file.length, GetParam().length);
    EXPECT_TRUE(DVDClose(&file));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DiscOpen,
    testing::Values(OpenCase{"LowerCase", "data/index.ind", 100}, OpenCase{"ExactCase", "DATA/INDEX.IND", 100},
                    OpenCase{"RootSlash", "/Data/Index.ind", 100}, OpenCase{"Backslashes", "data\\index.IND", 100},
                    OpenCase{"DotAndDoubleSlash", "./data//./index.ind", 100},
                    OpenCase{"LinkInsideTheDisc", "LINK_IN", 100}, OpenCase{"SecondFolder", "DATA2/big.ARC", 10000}),
    [](const testing::TestParamInfo<OpenCase>& row) { return row.param.name; });

TEST_F(Disc, ExactSpellingWinsOverOtherCases)
{
    for (const char* path : {"Readme.txt", "README.TXT"})
    {
        DVDFileInfo file;
        ASSERT_TRUE(DVDOpen(path, &file));
        // Zero-filled and longer than the five bytes read, so the text is terminated for the
        // string comparison.
        char text[8] = {};
        ASSERT_EQ(DVDReadPrio(&file, text, 5, 0, 2), 5);
        EXPECT_STREQ(text, std::strcmp(path, "Readme.txt") == 0 ? "mixed" : "upper");
        DVDClose(&file);
    }
}

class HostilePath : public Disc, public testing::WithParamInterface<const char*>
{
};

TEST_P(HostilePath, IsRefused)
{
    DVDFileInfo file;
    EXPECT_FALSE(DVDOpen(GetParam(), &file));
    // A refused open must leave the record closed, which a zero handle stands for.
    EXPECT_EQ(file.hostHandle, 0);
}

// Parent steps are refused even where they would stay on the disc, as in "data/../readme.txt".
// Folders and the root itself are refused too, because only files can be opened.
INSTANTIATE_TEST_SUITE_P(Paths, HostilePath,
                         testing::Values("../outside/secret.txt", "..\\outside\\secret.txt", "/../outside/secret.txt",
                                         "DATA/../../outside/secret.txt", "DATA\\..\\..\\outside\\secret.txt",
                                         "data/../readme.txt", "DATA/up/link_out", "DATA/up/../outside/secret.txt",
                                         "link_out", "LINK_OUT", "link_out_absolute", "dirlink_out/secret.txt",
                                         "/etc/passwd", "/proc/self/environ", "C:/outside/secret.txt", "..", "", "/",
                                         ".", "./", "DATA", "DATA/INDEX.IND/..", "missing.bin"));

// A full host path is refused even when it names a file that does lie on the disc, since a leading
// slash means the disc's root.
TEST_F(Disc, HostAbsolutePathsNameNothingOutside)
{
    std::string outside = (mFolder.Outside() / "secret.txt").string();
    std::string inside = (mFolder.Disc() / "DATA" / "INDEX.IND").string();
    // 5000 characters exceed the usual Linux limit of 4096 for a path, and the 300 used below
    // exceed 255 for a single name; both must come back as a plain failure.
    std::string longPath(5000, 'a');
    for (const std::string& path : {outside, inside, longPath, std::string(300, 'b') + "/x"})
    {
        DVDFileInfo file;
        EXPECT_FALSE(DVDOpen(path.c_str(), &file)) << path;
    }
    DVDFileInfo file;
    EXPECT_FALSE(DVDOpen(nullptr, &file));
    EXPECT_FALSE(DVDOpen("data/index.ind", nullptr));
}

TEST_F(Disc, AnOpenRecordIsNotReopenedAndAZeroedOneIsClosed)
{
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    // The refused second open must not disturb the first, so the length is still that of the index
    // file.
    EXPECT_FALSE(DVDOpen("readme.txt", &file));
    EXPECT_EQ(file.length, 100u);
    EXPECT_TRUE(DVDClose(&file));
    EXPECT_FALSE(DVDClose(&file));

    DVDFileInfo zeroed;
    // Callers may clear a record with memset instead of constructing it, so all zeros has to mean
    // closed. The cast tells the compiler that overwriting the object's bytes is intended.
    std::memset(static_cast<void*>(&zeroed), 0, sizeof(zeroed));
    EXPECT_FALSE(DVDClose(&zeroed));
    EXPECT_TRUE(DVDOpen("readme.txt", &zeroed));
    DVDClose(&zeroed);
}

// A root that is turned down must leave the earlier one in force.
TEST_F(Disc, RootMustBeADirectory)
{
    std::string before = DVDHostGetRoot();
    EXPECT_FALSE(DVDHostSetRoot((mFolder.Disc() / "Readme.txt").c_str()));
    EXPECT_FALSE(DVDHostSetRoot((mFolder.Disc() / "nothing").c_str()));
    EXPECT_FALSE(DVDHostSetRoot(""));
    EXPECT_EQ(before, DVDHostGetRoot());
}

// --- reading -----------------------------------------------------------------

TEST_F(Disc, BlockingReadsReturnTheBytesAndZeroTheLastUnit)
{
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data2/big.arc", &file));
    // The 0xEE filler makes bytes the read did not touch recognisable.
    std::vector<unsigned char> buffer(2048, 0xEE);
    ASSERT_EQ(DVDReadPrio(&file, buffer.data(), 2048, 4096, 2), 2048);
    // The pattern byte at offset n is n % 251, so the read at 4096 starts with 80. As 251 is not a
    // power of two, data taken from a wrong block offset would not match.
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(buffer[i], (4096 + i) % 251) << i;
    DVDClose(&file);

    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    // The file's 100 bytes round up to 128, the end of the last 32-byte unit. The read reports all
    // 128, bytes 100 to 127 are zeroed, and byte 128 must stay untouched.
    ASSERT_EQ(DVDReadPrio(&file, buffer.data(), 128, 0, 2), 128);
    EXPECT_EQ(buffer[99], 99);
    for (int i = 100; i < 128; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[128], 0xEE);
    // An empty read exactly at the end is allowed; starting at 101 is one of the refused rows
    // below.
    EXPECT_EQ(DVDReadPrio(&file, buffer.data(), 0, 100, 2), 0);
    DVDClose(&file);
}

struct BadReadCase
{
    const char* name;
    std::int32_t length;
    std::int32_t offset;
    std::int32_t priority;
    friend void PrintTo(const BadReadCase& row, std::ostream* os) { *os << row.name; }
};

class BadRead : public Disc, public testing::WithParamInterface<BadReadCase>
{
};

// The file is 100 bytes long: its last 32-byte unit ends at 128.
TEST_P(BadRead, IsRefusedBothWays)
{
    // The same request goes through the blocking and the asynchronous call. Neither may leave a
    // command pending, so the block's status is still idle afterwards.
    const BadReadCase& row = GetParam();
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    std::vector<unsigned char> buffer(4096);
    EXPECT_EQ(DVDReadPrio(&file, buffer.data(), row.length, row.offset, row.priority), DVD_RESULT_FATAL_ERROR);
    EXPECT_FALSE(DVDReadAsyncPrio(&file, buffer.data(), row.length, row.offset, nullptr, row.priority));
    EXPECT_EQ(DVDGetCommandBlockStatus(&file.cb), DVD_STATE_END);
    DVDClose(&file);
}

// 29 bytes from offset 100 reach 129, one beyond the limit. 0x7FFFFFE0 + 32 is 0x80000000, which
// no longer fits a signed 32-bit sum, so the bound must be tested without that overflow.
// Priorities run from 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Reads, BadRead,
    testing::Values(BadReadCase{"PastTheLastUnit", 160, 0, 2}, BadReadCase{"OneByteTooFar", 29, 100, 2},
                    BadReadCase{"OffsetBeyondTheEnd", 0, 101, 2}, BadReadCase{"NegativeLength", -32, 0, 2},
                    BadReadCase{"NegativeOffset", 32, -32, 2}, BadReadCase{"HugeLength", 0x7FFFFFE0, 32, 2},
                    BadReadCase{"PriorityTooLow", 32, 0, 4}, BadReadCase{"NegativePriority", 32, 0, -1}),
    [](const testing::TestParamInfo<BadReadCase>& row) { return row.param.name; });

// Covers a record that was not opened, a null record, and a null buffer on an open file.
TEST_F(Disc, ClosedFilesAndNullBuffersAreRefused)
{
    DVDFileInfo file;
    char byte;
    EXPECT_EQ(DVDReadPrio(&file, &byte, 1, 0, 2), DVD_RESULT_FATAL_ERROR);
    EXPECT_EQ(DVDReadPrio(nullptr, &byte, 1, 0, 2), DVD_RESULT_FATAL_ERROR);
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    EXPECT_EQ(DVDReadPrio(&file, nullptr, 1, 0, 2), DVD_RESULT_FATAL_ERROR);
    DVDClose(&file);
}

// Filled by the callback and read by the test thread. `count` is raised after the entry is stored,
// so a test that has seen the expected count can read `calls` without the lock.
struct Completion
{
    std::mutex mutex;
    std::vector<std::pair<DVDFileInfo*, std::int32_t>> calls;
    std::atomic<int> count{0};
    std::atomic<bool> maskedEveryTime{true};
};

// The callback receives only a result and a file, so it reaches the running test's record through
// this pointer.
Completion* gCompletion = nullptr;

// Notes whether interrupts were masked, stores the call, and raises the count last, because the
// tests wait on the count.
void Record(std::int32_t result, DVDFileInfo* file)
{
    if (!OSInterruptsDisabled())
        gCompletion->maskedEveryTime = false;
    std::lock_guard<std::mutex> lock(gCompletion->mutex);
    gCompletion->calls.emplace_back(file, result);
    ++gCompletion->count;
}

// Points the global at this test's own record for as long as the test runs, so counts start from
// zero each time.
class AsyncDisc : public Disc
{
protected:
    void SetUp() override
    {
        Disc::SetUp();
        gCompletion = &mCompletion;
    }
    void TearDown() override
    {
        Disc::TearDown();
        gCompletion = nullptr;
    }
    Completion mCompletion;
};

TEST_F(AsyncDisc, HeldCommandsRunByPriorityThenArrival)
{
    // With the cover open nothing is served, so all five reads are queued before the first can
    // start, and order depends on the queue alone.
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
    const std::int32_t priorities[] = {3, 0, 2, 0, 1};
    DVDFileInfo files[5];
    std::vector<unsigned char> buffers[5];
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(DVDOpen("data2/big.arc", &files[i]));
        buffers[i].resize(64);
        // Each read starts 64 bytes further on, so the first byte in a buffer shows whose data it
        // received.
        ASSERT_TRUE(DVDReadAsyncPrio(&files[i], buffers[i].data(), 64, 64 * i, Record, priorities[i]));
    }
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_COVER_OPEN);
    // Gives a drive that wrongly ignored the cover time to complete something.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(mCompletion.count.load(), 0) << "an open cover holds every command";
    EXPECT_EQ(DVDGetCommandBlockStatus(&files[0].cb), DVD_STATE_WAITING);

    DVDHostSetDriveStatus(DVD_STATE_END);
    ASSERT_TRUE(WaitFor([&] { return mCompletion.count.load() == 5; }));
    // Lower numbers go first and equals keep their arrival order: files 1 and 3 share priority 0,
    // then come 4 (1), 2 (2) and 0 (3).
    const int expectedOrder[] = {1, 3, 4, 2, 0};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(mCompletion.calls[i].first, &files[expectedOrder[i]]) << i;
        EXPECT_EQ(mCompletion.calls[i].second, 64);
    }
    EXPECT_TRUE(mCompletion.maskedEveryTime.load()) << "callbacks run as interrupts";
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(DVDGetCommandBlockStatus(&files[i].cb), DVD_STATE_END);
        EXPECT_EQ(buffers[i][0], (64 * i) % 251);
        DVDClose(&files[i]);
    }
    // Waited for rather than checked at once, because the drive may turn idle slightly after the
    // last callback.
    EXPECT_TRUE(WaitFor([] { return DVDGetDriveStatus() == DVD_STATE_END; }));
}

TEST_F(AsyncDisc, OneCommandAtATimePerFile)
{
    DVDHostSetDriveStatus(DVD_STATE_NO_DISK);
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    unsigned char buffer[32];
    // Stays queued while there is no disc, so both later attempts meet a busy record and are
    // refused, the blocking one included.
    ASSERT_TRUE(DVDReadAsyncPrio(&file, buffer, 32, 0, Record, 2));
    EXPECT_FALSE(DVDReadAsyncPrio(&file, buffer, 32, 0, Record, 2));
    EXPECT_EQ(DVDReadPrio(&file, buffer, 32, 0, 2), DVD_RESULT_FATAL_ERROR);
    DVDHostSetDriveStatus(DVD_STATE_END);
    ASSERT_TRUE(WaitFor([&] { return mCompletion.count.load() == 1; }));
    // Once the first read has completed, the same record takes another.
    EXPECT_TRUE(DVDReadAsyncPrio(&file, buffer, 32, 32, Record, 2));
    ASSERT_TRUE(WaitFor([&] { return mCompletion.count.load() == 2; }));
    DVDClose(&file);
}

TEST_F(AsyncDisc, ClosingCancelsAQueuedCommand)
{
    DVDHostSetDriveStatus(DVD_STATE_WRONG_DISK);
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    unsigned char buffer[32];
    ASSERT_TRUE(DVDReadAsyncPrio(&file, buffer, 32, 0, Record, 2));
    EXPECT_TRUE(DVDClose(&file));
    // Checked without waiting: the cancel callback must have run before DVDClose returned.
    ASSERT_EQ(mCompletion.count.load(), 1);
    EXPECT_EQ(mCompletion.calls[0].second, DVD_RESULT_CANCELED);
    // The status can still be read from the record after the close.
    EXPECT_EQ(DVDGetCommandBlockStatus(&file.cb), DVD_STATE_CANCELED);
    DVDHostSetDriveStatus(DVD_STATE_END);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(mCompletion.count.load(), 1) << "the cancelled command must not run";
}

// Opening still works on a failed drive; only reads fail. The blocking read returns the error
// directly, while the asynchronous one is accepted and reports it through its callback. Once the
// status is reset, the same record reads normally.
TEST_F(AsyncDisc, AFatalDriveFailsEveryCommand)
{
    DVDHostSetDriveStatus(DVD_STATE_FATAL_ERROR);
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_FATAL_ERROR);
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    unsigned char buffer[32];
    EXPECT_EQ(DVDReadPrio(&file, buffer, 32, 0, 2), DVD_RESULT_FATAL_ERROR);
    EXPECT_EQ(DVDGetCommandBlockStatus(&file.cb), DVD_STATE_FATAL_ERROR);
    ASSERT_TRUE(DVDReadAsyncPrio(&file, buffer, 32, 0, Record, 2));
    ASSERT_TRUE(WaitFor([&] { return mCompletion.count.load() == 1; }));
    EXPECT_EQ(mCompletion.calls[0].second, DVD_RESULT_FATAL_ERROR);
    DVDHostSetDriveStatus(DVD_STATE_END);
    EXPECT_EQ(DVDReadPrio(&file, buffer, 32, 0, 2), 32);
    DVDClose(&file);
}

DVDFileInfo* gCloseFromCallback = nullptr;
std::atomic<int> gClosedFromCallback{0};

// Counts only a close that succeeded, so a second, refused close of the same file would not raise
// the number.
void CloseInCallback(std::int32_t, DVDFileInfo* file)
{
    if (file == gCloseFromCallback && DVDClose(file))
        ++gClosedFromCallback;
}

TEST_F(AsyncDisc, ACallbackMayCloseItsFile)
{
    // The counter is shared between tests, so it is cleared before any callback can raise it.
    gClosedFromCallback = 0;
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    gCloseFromCallback = &file;
    unsigned char buffer[32];
    ASSERT_TRUE(DVDReadAsyncPrio(&file, buffer, 32, 0, CloseInCallback, 2));
    // The file and buffer live on this stack, so the test must not go on before the callback has
    // finished with them.
    ASSERT_TRUE(WaitFor([] { return gClosedFromCallback.load() == 1; }));
    // Closing again from here must neither fail hard nor wait for ever.
    EXPECT_FALSE(DVDClose(&file));
    gCloseFromCallback = nullptr;
}

// A closer that waits for a failed read whose callback closes the file
// itself must find the file closed, not close it a second time.
TEST_F(AsyncDisc, ACloseWaitingOnAFailedReadClosesNothingTwice)
{
    gClosedFromCallback = 0;
    DVDFileInfo file;
    ASSERT_TRUE(DVDOpen("data/index.ind", &file));
    gCloseFromCallback = &file;
    DVDHostSetDriveStatus(DVD_STATE_FATAL_ERROR);
    unsigned char buffer[32];
    // With interrupts masked here the drive cannot deliver the completion
    // until this thread is waiting inside the close.
    bool enabled = OSDisableInterrupts();
    ASSERT_TRUE(DVDReadAsyncPrio(&file, buffer, 32, 0, CloseInCallback, 2));
    // Busy means the drive has taken the command, so the close below must wait for it and cannot
    // simply cancel it in the queue.
    ASSERT_TRUE(WaitFor([&] { return DVDGetCommandBlockStatus(&file.cb) == DVD_STATE_BUSY; }));
    EXPECT_FALSE(DVDClose(&file)) << "the callback closed the file while this close waited";
    OSRestoreInterrupts(enabled);
    EXPECT_EQ(gClosedFromCallback.load(), 1);
    // The read's error remains in the record although the file has since been closed.
    EXPECT_EQ(file.cb.result, DVD_RESULT_FATAL_ERROR);
    EXPECT_EQ(file.hostHandle, 0);
    gCloseFromCallback = nullptr;
}

std::atomic<bool> gCallbackEntered{false};
std::atomic<bool> gReleaseCallback{false};

// Occupies the drive's callback until the test lets go, announcing first that it was entered.
void SlowCallback(std::int32_t, DVDFileInfo*)
{
    gCallbackEntered = true;
    while (!gReleaseCallback)
        std::this_thread::yield();
}

// A thread that masks interrupts and then blocks on the drive must not
// keep the drive's completion interrupt out.
TEST_F(AsyncDisc, BlockingWithInterruptsMaskedDoesNotStallCompletions)
{
    gCallbackEntered = false;
    gReleaseCallback = false;
    DVDFileInfo slow, other;
    ASSERT_TRUE(DVDOpen("data/index.ind", &slow));
    ASSERT_TRUE(DVDOpen("data2/big.arc", &other));
    // A retrying drive holds its commands, which keeps the slow read queued until interrupts are
    // masked and the releaser thread starts.
    DVDHostSetDriveStatus(DVD_STATE_RETRY);
    unsigned char a[32];
    unsigned char b[32];
    ASSERT_TRUE(DVDReadAsyncPrio(&slow, a, 32, 0, SlowCallback, 0));

    bool enabled = OSDisableInterrupts();
    // Frees the drive, then ends the slow callback only after it was entered. If the blocked
    // thread kept interrupts out, that callback could not start and neither thread would get
    // further.
    std::thread releaser([] {
        DVDHostSetDriveStatus(DVD_STATE_END);
        while (!gCallbackEntered)
            std::this_thread::yield();
        gReleaseCallback = true;
    });
    // Priority 3 puts this read behind the slow one at 0, so it can finish only after the slow
    // callback has been delivered.
    EXPECT_EQ(DVDReadPrio(&other, b, 32, 0, 3), 32);
    // Waiting lets interrupts in for a while, but the caller must get its mask back on return.
    EXPECT_TRUE(OSInterruptsDisabled());
    OSRestoreInterrupts(enabled);
    releaser.join();
    DVDClose(&slow);
    DVDClose(&other);
}

TEST_F(Disc, ADiscReturnedAtOnceEndsASpinUpUnderWay)
{
    DVDHostSetDriveStatus(DVD_STATE_NO_DISK);
    DVDHostSetDriveStatus(DVD_STATE_END);
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_COVER_CLOSED) << "the disc spins up";
    // Passing false skips the spin-up, so the drive is ready immediately, and the spin-up begun
    // earlier must not put it back to cover closed.
    DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN, false);
    DVDHostSetDriveStatus(DVD_STATE_END, false);
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_END);
}

// Both values are set in turn, so the result does not depend on the initial setting.
TEST_F(Disc, AutoFatalMessagingIsRecorded)
{
    DVDSetAutoFatalMessaging(true);
    EXPECT_TRUE(DVDGetAutoFatalMessaging());
    DVDSetAutoFatalMessaging(false);
    EXPECT_FALSE(DVDGetAutoFatalMessaging());
}

} // namespace
