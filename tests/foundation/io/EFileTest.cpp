/*
 * Exercises the file layer from the bottom up: mode strings and path splitting, the scoring that
 * picks a creator for a request, and the two kinds of file the console's creators make. Disc files
 * are read through a sector buffer; capture files are write-only and send their text to stderr as
 * tagged lines. The efopen family works on the shared _eorFileSys, which the first open
 * initialises, so the fixtures that open files shut the global registry down again afterwards. The
 * closing tests cover zero-terminated texts in streams.
 */
#include "tests/support/DiscFolder.h"
#include "tests/support/MemoryFile.h"

#include "foundation/io/EKivvetFile.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/io/ENgcFileSystem.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/EString.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// --- modes and paths ---------------------------------------------------------

TEST(EFileSystem, ParseModeSetsTheModeBits)
{
    // Bit 1 is reading, 2 writing, 4 appending, and "w" also sets 0x10000. So "a" is 2 + 4 = 6,
    // "a+" adds reading for 7, and "b" changes nothing.
    const std::pair<const char*, unsigned int> cases[] = {
        {"r", 1}, {"rb", 1}, {"w", 0x10002}, {"wb", 0x10002}, {"a", 6}, {"a+", 7}, {"r+", 3}, {"w+", 0x10003}, {"", 0}};
    for (const auto& [text, mode] : cases)
    {
        // Starting from 99 shows that the empty mode really stores 0 and does not leave the output
        // untouched.
        unsigned int parsed = 99;
        EXPECT_TRUE(EFileSystem::ParseMode(text, parsed));
        EXPECT_EQ(parsed, mode) << text;
    }
}

struct SplitCase
{
    const char* name;
    const char* path;
    const char* drive;
    const char* directory;
    const char* file;
    const char* extension;
    friend void PrintTo(const SplitCase& row, std::ostream* os) { *os << row.name; }
};

class SplitPathCases : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitPathCases, SplitsIntoItsFourParts)
{
    const SplitCase& row = GetParam();
    // The drive needs three bytes: the letter, the colon and the closing zero.
    char drive[3], directory[256], name[256], extension[256];
    SplitPath(row.path, drive, directory, name, extension);
    EXPECT_STREQ(drive, row.drive);
    EXPECT_STREQ(directory, row.directory);
    EXPECT_STREQ(name, row.file);
    EXPECT_STREQ(extension, row.extension);
}

// The extension starts at the last dot after the last separator, so "a.b/c" has none and "x.y.z"
// splits into "x.y" and ".z". The directory keeps its closing separator, of either kind.
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPathCases,
    testing::Values(SplitCase{"DriveDirectoryNameExtension", "C:/data/ui/menu.tga", "C:", "/data/ui/", "menu", ".tga"},
                    SplitCase{"DotInTheDirectoryOnly", "a.b/c", "", "a.b/", "c", ""},
                    SplitCase{"Backslashes", "data\\x.y.z", "", "data\\", "x.y", ".z"},
                    SplitCase{"NameOnly", "file", "", "", "file", ""},
                    SplitCase{"DirectoryOnly", "data/", "", "data/", "", ""},
                    SplitCase{"DriveOnly", "R:", "R:", "", "", ""}, SplitCase{"Empty", "", "", "", "", ""}),
    [](const testing::TestParamInfo<SplitCase>& row) { return row.param.name; });

TEST(SplitPath, SkipsNullOutputsAndCutsLongParts)
{
    SplitPath("C:/x/y.bin", nullptr, nullptr, nullptr, nullptr);
    std::string longName(400, 'n');
    char name[256];
    char extension[256];
    // Each part is cut to 255 characters and a zero. The dot counts as one of them, which leaves
    // room for 254 of the 300 letters.
    SplitPath((longName + "." + std::string(300, 'e')).c_str(), nullptr, nullptr, name, extension);
    EXPECT_EQ(std::string(name), std::string(255, 'n'));
    EXPECT_EQ(std::string(extension), "." + std::string(254, 'e'));
}

TEST(EFile, SetNameKeepsThreeCharactersOfDriveAndExtension)
{
    MemoryFile file({});
    file.SetName("Q:/models/chair.jpeg");
    EXPECT_STREQ(file.GetDrive(), "Q:");
    EXPECT_STREQ(file.GetDirectory(), "/models/");
    EXPECT_STREQ(file.GetName(), "chair");
    // The stored extension loses its dot, unlike the one from SplitPath, and ".jpeg" is cut to
    // three characters.
    EXPECT_STREQ(file.GetExtension(), "jpe");
    // A second name must replace every part, so the old directory and extension become empty.
    file.SetName("plain");
    EXPECT_STREQ(file.GetDirectory(), "");
    EXPECT_STREQ(file.GetName(), "plain");
    EXPECT_STREQ(file.GetExtension(), "");
}

// --- choosing a creator ------------------------------------------------------

template <int Id>
EFile* Fake(EFile*, const char*, const char*, EFile::DeviceType, EFile::AccessMode, unsigned int, unsigned int)
{
    // The body is of no interest: each Id gives a function of its own, and the tests compare its
    // address with what FindCreator returns.
    return nullptr;
}

// A file system of the test's own, never initialised, so that the start-up
// registry is left alone.
class Choosing : public testing::Test
{
protected:
    EFileSystem mSystem;
};

TEST_F(Choosing, AnEqualCreatorIsRegisteredOnce)
{
    mSystem.RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, ".bin", Fake<1>);
    // The dot is dropped before comparing, so this equals the registration above and adds nothing.
    mSystem.RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, "bin", Fake<1>);
    EXPECT_EQ(mSystem.GetCreatorCount(), 1);
    // It differs only in the third character, which is enough for a second entry.
    mSystem.RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, "bik", Fake<1>);
    EXPECT_EQ(mSystem.GetCreatorCount(), 2);
    mSystem.ManagedShutdown();
    EXPECT_EQ(mSystem.GetCreatorCount(), 0);
}

struct ChoiceCase
{
    const char* name;
    EFile::DeviceType device;
    // Raw mode bits as ParseMode gives them, so that a row can also carry 0x10000.
    unsigned int mode;
    EFile::AccessMode access;
    const char* extension;
    EFileSystem::CreatorFunction expected;
    friend void PrintTo(const ChoiceCase& row, std::ostream* os) { *os << row.name; }
};

class CreatorScore : public testing::TestWithParam<ChoiceCase>
{
};

// The console's three registrations, then two of the test's: one for an
// extension and one for access 1 on the hard disk.
TEST_P(CreatorScore, TheBestScoreWinsAndTheFirstOfEquals)
{
    // Each row gets a fresh system, because the order of registration decides between equal
    // scores.
    EFileSystem system;
    system.RegisterFileCreator(EFile::eDeviceAny, EFile::eIOAny, EFile::eAccessAny, nullptr, Fake<1>);
    system.RegisterFileCreator(EFile::eDeviceAny, EFile::eIOWrite, EFile::eAccessAny, nullptr, Fake<2>);
    system.RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, nullptr, Fake<3>);
    system.RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, "arc", Fake<4>);
    system.RegisterFileCreator(EFile::eDeviceHardDisk, EFile::eIORead, static_cast<EFile::AccessMode>(1), nullptr,
                               Fake<5>);
    const ChoiceCase& row = GetParam();
    EXPECT_EQ(system.FindCreator(row.device, row.mode, row.access, row.extension), row.expected);
}

// A creator for one mode drops out when the low byte of the request differs: mode 3 fits neither
// reading nor writing and falls to Fake<1>, while 0x10002 has low byte 2 and counts as writing. A
// different access does not rule a creator out, so Fake<5>, registered for access 1, still wins
// the last row.
INSTANTIATE_TEST_SUITE_P(
    Requests, CreatorScore,
    testing::Values(
        ChoiceCase{"DiscRead", EFile::eDeviceDisc, 1, EFile::eAccessAny, "", Fake<3>},
        ChoiceCase{"DiscReadOfAnArchive", EFile::eDeviceDisc, 1, EFile::eAccessAny, ".arc", Fake<4>},
        ChoiceCase{"ExtensionComparesThreeCharacters", EFile::eDeviceDisc, 1, EFile::eAccessAny, "arch", Fake<4>},
        ChoiceCase{"DiscReadWithAccessTwo", EFile::eDeviceDisc, 1, EFile::eAccessProbe, "", Fake<3>},
        ChoiceCase{"Write", EFile::eDeviceDisc, 2, EFile::eAccessAny, "", Fake<2>},
        ChoiceCase{"WriteModeIsComparedInItsLowByte", EFile::eDeviceDisc, 0x10002, EFile::eAccessAny, "", Fake<2>},
        ChoiceCase{"ReadWriteFallsToTheAnyCreator", EFile::eDeviceDisc, 3, EFile::eAccessAny, "", Fake<1>},
        ChoiceCase{"HardDiskWithItsAccess", EFile::eDeviceHardDisk, 1, static_cast<EFile::AccessMode>(1), "", Fake<5>},
        ChoiceCase{"HardDiskWithOtherAccess", EFile::eDeviceHardDisk, 1, EFile::eAccessProbe, "", Fake<5>}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return row.param.name; });

TEST(EFileSystemDeathTest, NoQualifyingCreatorHalts)
{
    // The threadsafe style starts the test program afresh for the dying child, which does not
    // depend on threads the parent may have running at the fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The only creator is for the disc and the request is for the hard disk, so no candidate
    // remains.
    EXPECT_DEATH(
        {
            EFileSystem system;
            system.RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, nullptr, Fake<1>);
            system.FindCreator(EFile::eDeviceHardDisk, 1, EFile::eAccessAny, "");
        },
        "e_filesystem:240: QZ_DEBUG_BREAK");
}

// --- the console's file system -----------------------------------------------

class ConsoleFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // Byte i of the pattern is i % 251. As 251 divides neither 2048 nor 4096, data taken from
        // the wrong sector or buffer shows up as wrong values. The mixed case on disk also checks
        // that names are found whatever their case.
        DiscFolder::Write(mFolder.Disc() / "DATA" / "Big.Bin", DiscFolder::Pattern(10000));
        // The explicit length keeps the zero in the middle and what follows it; without it the
        // string would end at "abc".
        DiscFolder::Write(mFolder.Disc() / "DATA" / "Text.txt", std::string("abc\0def", 7));
        ASSERT_TRUE(DVDHostSetRoot(mFolder.Disc().c_str()));
    }
    // Opening the first file starts the program's registry; it is left as
    // it was found.
    void TearDown() override { EGlobalManager::Shutdown(); }

    DiscFolder mFolder;
};

TEST_F(ConsoleFiles, OpensReadsAndClosesDiscFilesThroughTheWrappers)
{
    EFile* file = efopen("data/big.bin", "rb");
    ASSERT_NE(file, nullptr);
    // Nothing in the test initialised the system: the open above did it.
    EXPECT_TRUE(_eorFileSys.IsInitialized());
    EXPECT_EQ(_eorFileSys.GetDefaultDevice(), EFile::eDeviceDisc);
    EXPECT_FALSE(_eorFileSys.HDDInitialized());
    EXPECT_EQ(file->GetLength(), 10000u);
    EXPECT_STREQ(file->GetName(), "big");
    EXPECT_STREQ(file->GetExtension(), "bin");
    EXPECT_NE(file->GetSystemHandle(), nullptr);

    unsigned char buffer[300];
    // The result is in bytes, not in items: 3 * 100 = 300.
    EXPECT_EQ(efread(buffer, 3, 100, file), 300u);
    EXPECT_EQ(buffer[299], 299 % 251);
    // Origin 1 is the current position: 300 - 100 = 200.
    EXPECT_EQ(efseek(file, -100, 1), 0);
    EXPECT_EQ(eftell(file), 200);
    // Origin 2 counts backwards from the end, so a positive 10 gives 10000 - 10 = 9990. The
    // standard fseek would go past the end here.
    EXPECT_EQ(efseek(file, 10, 2), 0);
    EXPECT_EQ(eftell(file), 9990);
    EXPECT_EQ(efread(buffer, 1, 300, file), 10u) << "nothing past the end";
    EXPECT_EQ(buffer[9], 9999 % 251);
    // One past the length is refused; position 10000 itself, where the last read stopped, is
    // valid.
    EXPECT_NE(efseek(file, 10001, 0), 0);
    EXPECT_NE(efseek(file, -1, 0), 0);
    EXPECT_EQ(eftell(file), 10000) << "a refused seek does not move";
    // Only the origins 0, 1 and 2 exist.
    EXPECT_NE(efseek(file, 0, 3), 0);
    EXPECT_EQ(file->Write(buffer, 1), 0u);
    efclose(file);

    EXPECT_EQ(efopen("data/missing.bin", "r"), nullptr);
    // A path that climbs out of the disc's root is not opened.
    EXPECT_EQ(efopen("../outside.bin", "r"), nullptr);
    EXPECT_TRUE(_eorFileSys.Access("DATA/BIG.BIN", "r", EFile::eDeviceAny, EFile::eAccessAny));
    EXPECT_FALSE(_eorFileSys.Access("data/none", "r", EFile::eDeviceAny, EFile::eAccessAny));
}

TEST_F(ConsoleFiles, ReadWriteModesOpenTheDiscFileForReading)
{
    // "r+" is mode 3, which fits neither the read creator nor the write creator, so the one for
    // any mode answers, and on the disc it gives a readable file.
    EFile* file = efopen("data/big.bin", "r+");
    ASSERT_NE(file, nullptr);
    // The file's first byte is 0, so the variable starts at another value to prove that something
    // was read.
    unsigned char byte = 0xFF;
    EXPECT_EQ(file->Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 0);
    efclose(file);
}

TEST_F(ConsoleFiles, TheBufferIsRefilledOnlyWhenTheReadLeavesIt)
{
    EFile* file = nullptr;
    ASSERT_TRUE(_eorFileSys.Create(file, "data/big.bin", "r", EFile::eDeviceAny, EFile::eAccessAny, 0, 0));
    std::vector<unsigned char> buffer(5000);
    // The counter is static and runs on across files, so only the difference from here means
    // anything.
    std::uint64_t before = ENgcFile::s_totalBytesRead;
    ASSERT_EQ(file->Read(buffer.data(), 4090), 4090u);
    // Reading 4090 bytes costs one whole default buffer of 4096.
    EXPECT_EQ(ENgcFile::s_totalBytesRead - before, 4096u);

    file->Seek(100, EFile::eSeekStart);
    ASSERT_EQ(file->Read(buffer.data(), 10), 10u);
    EXPECT_EQ(ENgcFile::s_totalBytesRead - before, 4096u) << "a seek back within the buffer reads nothing";
    EXPECT_EQ(buffer[0], 100);

    // 10 bytes at 4,090: 6 from this buffer, then a refill from 4,096 for 4.
    file->Seek(4090, EFile::eSeekStart);
    ASSERT_EQ(file->Read(buffer.data(), 10), 10u);
    EXPECT_EQ(ENgcFile::s_totalBytesRead - before, 8192u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buffer[static_cast<std::size_t>(i)], (4090 + i) % 251) << i;

    // Past the buffer's end: the next read refills, from the sector of the
    // position. The tail is rounded to 32 bytes: 10000 - 8192 = 1808.
    file->Seek(9000, EFile::eSeekStart);
    ASSERT_EQ(file->Read(buffer.data(), 1000), 1000u);
    // Position 9000 lies in the sector that starts at 4 * 2048 = 8192. The 1808 bytes from there
    // round up to 57 * 32 = 1824.
    EXPECT_EQ(ENgcFile::s_totalBytesRead - before, 8192u + 1824u);
    EXPECT_EQ(buffer[999], 9999 % 251);
    // Destroying through the file system also clears the caller's pointer.
    _eorFileSys.Destroy(file);
    EXPECT_EQ(file, nullptr);
}

// A read that ends exactly at the end of the buffer must leave it to be
// refilled, or the next read copies nothing and comes back short.
TEST_F(ConsoleFiles, AReadEndingAtTheBufferEndIsFollowedByAFullOne)
{
    // In each row seek + first falls on the end of a buffer, and the second read must then cause a
    // refill. The last row goes 6000 + 2192 = 8192, the end of the second 4096-byte buffer, and
    // 1808 more reach the end of the file at 10000.
    struct Row
    {
        const char* what;
        unsigned int bufferSize; // 0: the default
        unsigned int seek;
        bool readUpToSeek; // rather than seeking, so that the buffer starts at 0
        unsigned long first;
        unsigned long second;
    } rows[] = {
        {"a whole buffer, then 10", 0, 0, false, 4096, 10},
        {"a 16-byte header ending at the boundary, then 4", 0, 4080, true, 16, 4},
        {"the rest of a small buffer, then 10", 2048, 1000, false, 1048, 10},
        {"the second buffer's end, then to the end of the file", 0, 6000, true, 2192, 1808},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The creator is called directly because efopen has no argument for the buffer size.
        EFile* file =
            ENgcFile::Creator(nullptr, "data/big.bin", "r", EFile::eDeviceDisc, EFile::eAccessAny, 0, row.bufferSize);
        ASSERT_NE(file, nullptr);
        std::vector<unsigned char> buffer(row.first + row.second);
        // A seek to 4080 would make the buffer start at that position's sector, 2048, and 4096
        // would then lie in its middle instead of at its end.
        if (row.readUpToSeek)
        {
            std::vector<unsigned char> ahead(row.seek);
            ASSERT_EQ(file->Read(ahead.data(), row.seek), row.seek);
        }
        else
            file->Seek(row.seek, EFile::eSeekStart);
        EXPECT_EQ(file->Read(buffer.data(), row.first), row.first);
        EXPECT_EQ(file->Read(buffer.data() + row.first, row.second), row.second);
        EXPECT_EQ(file->Tell(), row.seek + row.first + row.second);
        // Counting the matching prefix gives a single failure that names the first wrong byte,
        // where a check per byte could report thousands.
        std::size_t good = 0;
        while (good < buffer.size() && buffer[good] == (row.seek + good) % 251)
            ++good;
        EXPECT_EQ(good, buffer.size()) << "the first wrong byte";
        file->Destroy();
    }
}

TEST_F(ConsoleFiles, OddBufferSizesHoldWholeSectors)
{
    EFile* file = ENgcFile::Creator(nullptr, "data/big.bin", "r", EFile::eDeviceDisc, EFile::eAccessAny, 0, 1000);
    ASSERT_NE(file, nullptr);
    // The requested 1000 bytes are rounded up to one sector of 2048.
    EXPECT_EQ(static_cast<ENgcFile*>(file)->GetBufferSize(), 2048u);
    std::vector<unsigned char> buffer(10000);
    // Starting 8 bytes before the first sector's end, the single read crosses 2048, 4096, 6144 and
    // 8192 and ends exactly at 10000.
    file->Seek(2040, EFile::eSeekStart);
    ASSERT_EQ(file->Read(buffer.data(), 7960), 7960u);
    for (int i = 0; i < 7960; ++i)
        ASSERT_EQ(buffer[static_cast<std::size_t>(i)], (2040 + i) % 251) << i;
    file->Destroy();
}

TEST_F(ConsoleFiles, TheResetListClosesItsFiles)
{
    // The reset list is looked at before any file is opened, so the system has to be initialised
    // by hand here.
    _eorFileSys.Init(EFile::eDeviceAny);
    EXPECT_EQ(_eorFileSys.GetResetListSize(), 0);
    EFile* a = efopen("data/big.bin", "r");
    EFile* b = efopen("data/text.txt", "r");
    ASSERT_TRUE(a && b);
    _eorFileSys.AddFileToResetList(a);
    // Adding the same file again must not list it twice, or the shutdown would close it twice.
    _eorFileSys.AddFileToResetList(a);
    _eorFileSys.AddFileToResetList(b);
    EXPECT_EQ(_eorFileSys.GetResetListSize(), 2);
    _eorFileSys.DeleteFileFromResetList(b);
    EXPECT_EQ(_eorFileSys.GetResetListSize(), 1);
    _eorFileSys.ShutdownResetList(); // closes a
    // -1 means that there is no list, as opposed to 0 for an empty one.
    EXPECT_EQ(_eorFileSys.GetResetListSize(), -1);
    // This file was taken off the list, so the shutdown left it open and it is still the test's to
    // close. The other one must not be touched any more.
    efclose(b);
    _eorFileSys.InitResetFileList();
    EXPECT_EQ(_eorFileSys.GetResetListSize(), 0);
}

TEST_F(ConsoleFiles, AFileSystemThatWasShutDownComesBack)
{
    EFile* file = efopen("data/big.bin", "r");
    ASSERT_NE(file, nullptr);
    efclose(file);
    _eorFileSys.ManagedShutdown();
    EXPECT_EQ(_eorFileSys.GetCreatorCount(), 0);
    file = efopen("data/big.bin", "r");
    ASSERT_NE(file, nullptr);
    // The open after the shutdown initialises the system again, with its three creators registered
    // once each.
    EXPECT_EQ(_eorFileSys.GetCreatorCount(), 3);
    efclose(file);
}

// --- capture files -----------------------------------------------------------

class CaptureFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both values are static and outlive a test. Resetting them makes each test start at
        // channel 1 with the close-all line still to come.
        EKivvetFile::m_firstFile = true;
        EKivvetFile::m_channelCounter = 1;
        // The first allocation carves the heaps, which report their layout
        // through the same debug print: let that happen before capturing.
        InitMemoryManager();
        // Capture files write through the host's report output, so it has to be on; the former
        // setting is kept for TearDown.
        mWasEnabled = OSHostReportEnabled();
        OSHostSetReportEnabled(true);
        testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        // Ends a capture that the test left running. GoogleTest allows one capture of stderr at a
        // time, and the next test's SetUp would abort on a second.
        Output();
        OSHostSetReportEnabled(mWasEnabled);
        EGlobalManager::Shutdown();
    }
    std::string Output()
    {
        // The captured text can be fetched only once, so the first call keeps it and later calls
        // return the same copy.
        if (!mCapturing)
            return mOutput;
        mCapturing = false;
        mOutput = testing::internal::GetCapturedStderr();
        return mOutput;
    }

    bool mWasEnabled = false;
    // True while a capture is running. A test that starts another one must set it again, or Output
    // would return the old text.
    bool mCapturing = true;
    std::string mOutput;
};

TEST_F(CaptureFiles, ChannelsCountUpAndTheFirstIsPrecededByCloseAll)
{
    EFile* first = efopen("data/x.bin", "w");
    EFile* second = efopen("/log.txt", "a");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<EKivvetFile*>(first)->GetChannel(), 1);
    EXPECT_EQ(static_cast<EKivvetFile*>(second)->GetChannel(), 2);
    EFile* third = EKivvetFile::Creator(nullptr, "C:out.txt", "wb", EFile::eDeviceAny, EFile::eAccessAny, 0, 0);
    ASSERT_NE(third, nullptr);
    // A capture file cannot be read, so the creator gives nothing for a read mode.
    EXPECT_EQ(EKivvetFile::Creator(nullptr, "x", "r", EFile::eDeviceAny, EFile::eAccessAny, 0, 0), nullptr);
    // A relative name gets the output folder put before it; names that start with a slash or a
    // drive stay as they are. Only the very first line has no empty line before it.
    EXPECT_EQ(Output(), "<~{all|closeall}~{}~>\n"
                        "\n<~{1|open|R:/output/disks/wii/data/x.bin}~{}~>\n"
                        "\n<~{2|open|/log.txt}~{}~>\n"
                        "\n<~{3|open|C:out.txt}~{}~>\n");
    first->Destroy();
    second->Destroy();
    third->Destroy();
}

TEST_F(CaptureFiles, LinesAreTaggedAndALineWithoutFeedStaysOpen)
{
    EFile* file = efopen("data/x.bin", "w");
    ASSERT_NE(file, nullptr);
    // Taking the output here ends the first capture, so the lines printed by opening the file stay
    // out of the comparison below.
    std::string before = Output();
    testing::internal::CaptureStderr();
    mCapturing = true;
    // The first write closes the tag after "ab" but leaves "cd" open, since no line feed has come.
    // The next write goes on inside that tag and closes it after "ef", with no new channel mark in
    // between.
    EXPECT_EQ(file->Write("ab\ncd", 5), 5u);
    EXPECT_EQ(file->Write("ef\n", 3), 3u);
    // 1500 letters and a line feed make 1501 characters. They go out as 1000 letters and then 500
    // with the line feed, each piece in its own tags, and Write still reports all 1501.
    std::string longLine(1500, 'x');
    longLine += '\n';
    EXPECT_EQ(file->Write(longLine.data(), longLine.size()), 1501u);
    std::string expected = "<~{1}~{ab\n}~>\n<~{1}~{cd"
                           "ef\n}~>\n";
    expected += "Single line output to a Kivvet file is longer than the 1000 buffer. It is 1501 in length. Breaking "
                "the line.\n";
    expected += "<~{1}~{" + std::string(1000, 'x') + "}~>\n";
    expected += "<~{1}~{" + std::string(500, 'x') + "\n}~>\n";
    EXPECT_EQ(Output(), expected);
    file->Destroy();
}

TEST_F(CaptureFiles, ReadingSeekingAndTellingAreRefused)
{
    EFile* file = efopen("data/x.bin", "w");
    ASSERT_NE(file, nullptr);
    char byte;
    // The three calls return 0 and print a message; the 0 from Tell is therefore not a position.
    EXPECT_EQ(file->Read(&byte, 1), 0u);
    EXPECT_EQ(file->Seek(4, EFile::eSeekStart), 0u);
    EXPECT_EQ(file->Tell(), 0u);
    std::string output = Output();
    EXPECT_NE(output.find("Attempting to read from a KivvetFile.  This is not possible"), std::string::npos);
    EXPECT_NE(output.find("Attempting to seek within a KivvetFile.  This is not possible"), std::string::npos);
    EXPECT_NE(output.find("Attempting to tell the position within a KivvetFile.  This is not possible"),
              std::string::npos);
    file->Destroy();
}

// --- texts -------------------------------------------------------------------

TEST(EFile, ATextStopsAtItsZeroAtTheEndOfTheFileOrAtTheLimit)
{
    std::string text(200, 'q');
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    // A last text with no zero after it, for the second read.
    bytes.push_back('z');
    MemoryFile file(bytes);
    // One string takes all the reads, so each must replace the former text: after 200 letters it
    // has to hold just "z".
    EString value;
    file >> value;
    EXPECT_EQ(std::string(value.c_str()), text);
    EXPECT_FALSE(file.HasReadError());

    // No zero before the end: the text ends there.
    file >> value;
    EXPECT_STREQ(value.c_str(), "z");
    EXPECT_TRUE(file.HasReadError());

    // A text that runs on is cut at the limit rather than read for ever.
    MemoryFile runaway(std::vector<unsigned char>(EStream::kMaxStringLength + 100, 'r'));
    runaway >> value;
    EXPECT_EQ(value.GetLength(), EStream::kMaxStringLength);
    // Stopping at the limit counts as a read error, just as reaching the end without a zero does.
    EXPECT_TRUE(runaway.HasReadError());
}

TEST(EStream, EngineStringsTravelAsZeroTerminatedText)
{
    EMemoryWriteStream out;
    EString text("resource.name");
    out << text;
    // 13 characters and the closing zero; no length is written before them.
    EXPECT_EQ(out.GetPosition(), 14);
    std::vector<unsigned char> bytes(14);
    for (int i = 0; i < 14; ++i)
        bytes[static_cast<std::size_t>(i)] = out[i];
    EMemoryReadStream in(bytes.data(), 14);
    EString back;
    in >> back;
    EXPECT_STREQ(back.c_str(), "resource.name");
}

} // namespace
