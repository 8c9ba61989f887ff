/*
 * Runs the NAND calls against a scratch folder on the host and checks both what the calls answer
 * and what the host's files then hold. Each test makes a NandFolder before its first NAND call;
 * its Home, Flash and Outside paths let a test plant or read host files without going through
 * NAND. WriteFile and ReadFile wrap open, transfer and close, so what WriteFile wrote has reached
 * the host file by the time it returns. Space limits and faults are set through the NANDHost
 * calls, in the middle of a test where needed.
 */
#include "tests/support/NandFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Opens without creating, so callers make the file first with NANDCreate. Bytes go over the old
// ones from the start, and a longer old file would keep its tail.
std::int32_t WriteFile(const char* path, const std::string& bytes)
{
    NANDFileInfo info;
    std::int32_t result = NANDOpen(path, &info, NAND_ACCESS_RW);
    if (result != NAND_RESULT_OK)
        return result;
    std::int32_t written = NANDWrite(&info, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::int32_t closed = NANDClose(&info);
    // A failed write is reported ahead of the close, but the handle is closed either way. The
    // close's answer matters too, as the bytes reach the file only there.
    return written < 0 ? written : closed;
}

// Any failure to open gives "<missing>", so a comparison can tell an absent file from an empty
// one, which gives "".
std::string ReadFile(const char* path)
{
    NANDFileInfo info;
    if (NANDOpen(path, &info, NAND_ACCESS_READ) != NAND_RESULT_OK)
        return "<missing>";
    std::uint32_t length = 0;
    NANDGetLength(&info, &length);
    std::string bytes(length, '\0');
    NANDRead(&info, bytes.data(), length);
    NANDClose(&info);
    return bytes;
}

TEST(NAND, RelativePathsLiveInTheHomeDirectory)
{
    NandFolder folder;
    char home[NAND_MAX_PATH];
    ASSERT_EQ(NANDGetHomeDir(home), NAND_RESULT_OK);
    ASSERT_EQ(NANDCreate("save-0", NAND_PERM_OWNER_READ | NAND_PERM_OWNER_WRITE, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("save-0", "abc"), NAND_RESULT_OK);
    EXPECT_EQ(NandFolder::ReadHost(folder.Home() / "save-0"), "abc");
    EXPECT_EQ(ReadFile((std::string(home) + "/save-0").c_str()), "abc");
    // A name already taken is refused; the call does not empty or replace the file.
    EXPECT_EQ(NANDCreate("save-0", 0x30, 0), NAND_RESULT_EXISTS);
}

// One row of the refused-path test. The name becomes part of the test's name, so it must be unique
// and made of letters and digits; the path is what the NAND calls are given.
struct RefusedPath
{
    const char* name;
    const char* path;
};

// googletest finds this by its name and argument type and prints the path in failure messages,
// instead of the struct's raw bytes.
void PrintTo(const RefusedPath& row, std::ostream* out)
{
    *out << '"' << row.path << '"';
}

class NANDRefusedPath : public testing::TestWithParam<RefusedPath>
{
};

TEST_P(NANDRefusedPath, NamesNothingOutsideTheFolder)
{
    NandFolder folder;
    NandFolder::WriteHost(folder.Outside() / "secret", "x");
    // The links stand inside the home directory but lead out of it, so looking for ".." in the
    // path would not be enough to refuse them.
    std::filesystem::create_symlink(folder.Outside(), folder.Home() / "link");
    std::filesystem::create_symlink(folder.Outside() / "secret", folder.Home() / "file-link");
    NANDFileInfo info;
    // Just the sign is checked, since the rows are refused for different reasons and need not
    // share one error code.
    EXPECT_LT(NANDOpen(GetParam().path, &info, NAND_ACCESS_READ), 0);
    EXPECT_LT(NANDCreate(GetParam().path, 0x30, 0), 0);
    std::uint8_t type = 0;
    EXPECT_LT(NANDGetType(GetParam().path, &type), 0);
    EXPECT_LT(NANDDelete(GetParam().path), 0);
    // The "link/new" row would make this file if the create followed the link.
    EXPECT_FALSE(std::filesystem::exists(folder.Outside() / "new"));
    // Shows that neither the open nor the delete above touched the file behind the link.
    EXPECT_EQ(NandFolder::ReadHost(folder.Outside() / "secret"), "x");
}

// The rows climb out with "..", pass through links, use the ".~" prefix kept for shadows, or give
// an empty or overlong name. The lambda names each test from the row's name, because the paths
// hold characters a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Paths, NANDRefusedPath,
    testing::Values(RefusedPath{"Climb", "../../../../../outside/secret"},
                    RefusedPath{"ClimbAbsolute", "/../outside/secret"}, RefusedPath{"ThroughLink", "link/secret"},
                    RefusedPath{"CreateThroughLink", "link/new"}, RefusedPath{"LinkToAFileOutside", "file-link"},
                    RefusedPath{"Shadow", ".~save-0"}, RefusedPath{"Empty", ""},
                    RefusedPath{"Overlong", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}),
    [](const testing::TestParamInfo<RefusedPath>& row) { return row.param.name; });

// Writes go to a shadow beside the file, and the close puts the shadow in the file's place.
TEST(NAND, AWriteIsInvisibleUntilTheFileIsClosed)
{
    NandFolder folder;
    ASSERT_EQ(NANDCreate("save", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("save", "old contents"), NAND_RESULT_OK);

    NANDFileInfo writer;
    ASSERT_EQ(NANDOpen("save", &writer, NAND_ACCESS_RW), NAND_RESULT_OK);
    ASSERT_EQ(NANDSeek(&writer, 4, NAND_SEEK_SET), 4);
    // Offset 4 is just past "old ", so "NEW" covers "con" and the tail "tents" stays: "old
    // NEWtents", still 12 bytes.
    ASSERT_EQ(NANDWrite(&writer, "NEW", 3), 3);
    // The writer sees its own bytes; the file on the flash is still the old one.
    char seen[12];
    // The handle has one position for reads and writes, now at 7, so it goes back to the start
    // first.
    ASSERT_EQ(NANDSeek(&writer, 0, NAND_SEEK_SET), 0);
    ASSERT_EQ(NANDRead(&writer, seen, sizeof(seen)), 12);
    EXPECT_EQ(std::string(seen, 12), "old NEWtents");
    EXPECT_EQ(NandFolder::ReadHost(folder.Home() / "save"), "old contents");
    ASSERT_EQ(NANDClose(&writer), NAND_RESULT_OK);
    EXPECT_EQ(NandFolder::ReadHost(folder.Home() / "save"), "old NEWtents");
    // No shadow is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Home()), {}), 1);
}

TEST(NAND, AWriteThatFailedPartWayLeavesTheOldFileWholeAtTheClose)
{
    NandFolder folder;
    ASSERT_EQ(NANDCreate("save", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("save", "old contents"), NAND_RESULT_OK);

    NANDFileInfo writer;
    ASSERT_EQ(NANDOpen("save", &writer, NAND_ACCESS_RW), NAND_RESULT_OK);
    // This piece succeeds, so the shadow holds "NEW contents" when the next write fails. Closing
    // must not put that mixture in place of the file.
    ASSERT_EQ(NANDWrite(&writer, "NEW ", 4), 4);
    // The count of 1 spends the fault on the next write, so the later WriteFile is not hit by it.
    NANDHostInjectFault(NANDHostFault::FailedWrite, 1);
    EXPECT_EQ(NANDWrite(&writer, "CONTENTS", 8), NAND_RESULT_UNKNOWN);
    // What came before the failure is lost with it: the close keeps the
    // old file and says the write did not take.
    EXPECT_EQ(NANDClose(&writer), NAND_RESULT_UNKNOWN);
    EXPECT_EQ(ReadFile("save"), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Home()), {}), 1) << "no shadow is left";

    // The next handle writes as before.
    ASSERT_EQ(WriteFile("save", "new contents"), NAND_RESULT_OK);
    EXPECT_EQ(ReadFile("save"), "new contents");
}

TEST(NAND, AShadowLeftByADeadProcessIsSweptAndTheFileKept)
{
    NandFolder folder;
    // The leftovers are planted on the host directly, because NAND itself refuses a name that
    // begins with ".~".
    NandFolder::WriteHost(folder.Home() / "save", "whole");
    NandFolder::WriteHost(folder.Home() / ".~save", "half");
    NandFolder::WriteHost(folder.Flash() / "tmp/scratch", "x");
    // The sweep happens in NANDInit: it removes the shadow in the home directory and what lies in
    // tmp, and leaves the whole file alone.
    ASSERT_EQ(NANDInit(), NAND_RESULT_OK);
    EXPECT_EQ(ReadFile("save"), "whole");
    EXPECT_FALSE(std::filesystem::exists(folder.Home() / ".~save"));
    EXPECT_FALSE(std::filesystem::exists(folder.Flash() / "tmp/scratch"));
}

TEST(NAND, ReadsAndSeeksStayInsideTheFile)
{
    NandFolder folder;
    ASSERT_EQ(NANDCreate("f", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("f", "0123456789"), NAND_RESULT_OK);
    NANDFileInfo info;
    ASSERT_EQ(NANDOpen("f", &info, NAND_ACCESS_READ), NAND_RESULT_OK);
    // The file has 10 bytes, so 11 is past its end and refused, as is a position before its start.
    // Three back from the end is 7.
    EXPECT_EQ(NANDSeek(&info, 11, NAND_SEEK_SET), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDSeek(&info, -1, NAND_SEEK_SET), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDSeek(&info, -3, NAND_SEEK_END), 7);
    char buffer[8];
    // From 7 there are 3 bytes left, so a read of 8 gives 3, and the next one, at the end, gives 0
    // rather than an error.
    EXPECT_EQ(NANDRead(&info, buffer, 8), 3);
    EXPECT_EQ(NANDRead(&info, buffer, 8), 0);
    EXPECT_EQ(NANDWrite(&info, "x", 1), NAND_RESULT_INVALID); // opened for reading
    EXPECT_EQ(NANDClose(&info), NAND_RESULT_OK);
    // A closed handle is no longer valid, so closing it twice is an error.
    EXPECT_EQ(NANDClose(&info), NAND_RESULT_INVALID);
    EXPECT_EQ(NANDOpen("missing", &info, NAND_ACCESS_READ), NAND_RESULT_NOEXISTS);
}

TEST(NAND, MoveReplacesTheFileInTheDirectory)
{
    NandFolder folder;
    ASSERT_EQ(NANDCreate("banner.bin", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("banner.bin", "old"), NAND_RESULT_OK);
    ASSERT_EQ(NANDCreate("/tmp/banner.bin", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("/tmp/banner.bin", "new"), NAND_RESULT_OK);
    char home[NAND_MAX_PATH];
    NANDGetHomeDir(home);
    // The target is a directory, not a new name: the file keeps the name banner.bin and replaces
    // the one already there.
    ASSERT_EQ(NANDMove("/tmp/banner.bin", home), NAND_RESULT_OK);
    EXPECT_EQ(ReadFile("banner.bin"), "new");
    std::uint8_t type = 0;
    EXPECT_EQ(NANDGetType("/tmp/banner.bin", &type), NAND_RESULT_NOEXISTS);
    EXPECT_EQ(NANDGetType("banner.bin", &type), NAND_RESULT_OK);
    EXPECT_EQ(type, NAND_TYPE_FILE);
}

TEST(NAND, NothingMovesIntoAFolderOutsideThroughALink)
{
    NandFolder folder;
    std::filesystem::create_symlink(folder.Outside(), folder.Flash() / "tmp/out");
    ASSERT_EQ(NANDCreate("f", 0x30, 0), NAND_RESULT_OK);
    char home[NAND_MAX_PATH];
    NANDGetHomeDir(home);
    // The link lies within the flash, so the path looks proper; the move is refused because of
    // where the link leads.
    EXPECT_EQ(NANDMove((std::string(home) + "/f").c_str(), "/tmp/out"), NAND_RESULT_ACCESS);
    EXPECT_FALSE(std::filesystem::exists(folder.Outside() / "f"));
    // Nor is a link outside counted as the flash's own blocks.
    NandFolder::WriteHost(folder.Outside() / "big", std::string(4 * NAND_BLOCK_SIZE, 'x'));
    // The third number limits the home directory to 2 blocks. The empty file f uses none, so
    // asking for 2 just fits; counting the 4 blocks of "big" would pass the limit.
    NANDHostSetCapacity(32768, 6000, 2, 32);
    std::uint32_t answer = 0;
    ASSERT_EQ(NANDCheck(2, 0, &answer), NAND_RESULT_OK);
    EXPECT_EQ(answer, 0u);
}

TEST(NAND, CheckAccountsBlocksAndFilesOfTheHomeDirectory)
{
    NandFolder folder;
    // The last two numbers are the home directory's limits: 4 blocks and 3 files. Asking for
    // exactly that much while it is empty is still allowed.
    NANDHostSetCapacity(100, 50, 4, 3);
    std::uint32_t answer = 0;
    ASSERT_EQ(NANDCheck(4, 3, &answer), NAND_RESULT_OK);
    EXPECT_EQ(answer, 0u);
    ASSERT_EQ(NANDCreate("a", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("a", std::string(NAND_BLOCK_SIZE + 1, 'x')), NAND_RESULT_OK); // two blocks
    // With 2 blocks and 1 file in use, 3 more blocks make 5, over the limit of 4, while 1 more
    // file makes 2 and fits.
    ASSERT_EQ(NANDCheck(3, 1, &answer), NAND_RESULT_OK);
    EXPECT_EQ(answer, NAND_CHECK_HOME_NO_SPACE);
    // Now 2 more blocks make 4 and fit, but 3 more files make 4, over the limit of 3.
    ASSERT_EQ(NANDCheck(2, 3, &answer), NAND_RESULT_OK);
    EXPECT_EQ(answer, NAND_CHECK_HOME_NO_INODES);
    // A write that would pass the home directory's limit is refused whole.
    NANDFileInfo info;
    ASSERT_EQ(NANDOpen("a", &info, NAND_ACCESS_RW), NAND_RESULT_OK);
    NANDSeek(&info, 0, NAND_SEEK_END);
    std::string more(3 * NAND_BLOCK_SIZE, 'y');
    EXPECT_EQ(NANDWrite(&info, more.data(), static_cast<std::uint32_t>(more.size())), NAND_RESULT_MAXBLOCKS);
    // A write refused for space does not spoil the handle as a failed one does: the close succeeds
    // and the size is unchanged.
    EXPECT_EQ(NANDClose(&info), NAND_RESULT_OK);
    EXPECT_EQ(std::filesystem::file_size(folder.Home() / "a"), NAND_BLOCK_SIZE + 1);
}

// A file made a piece at a time is refused at the piece that takes the
// block past the limit, both for the flash's first file and for one that
// grows after another file took blocks; the blocks of the earlier pieces
// count as a walk of the flash would count them.
TEST(NAND, PieceByPieceWritesAreRefusedAtTheBlockPastTheLimit)
{
    struct Row
    {
        const char* name;
        std::uint32_t otherBytes; // written to another file between two runs of pieces
        // Pieces count from 0, so this is also the number of pieces accepted before the refusal.
        int refusedPiece;         // the first 1024-byte piece refused
    };
    constexpr std::uint32_t kPiece = 1024;
    constexpr int kPiecesABlock = static_cast<int>(NAND_BLOCK_SIZE / kPiece);
    // The limit is 4 blocks. Alone, pieces 0 to 4 * kPiecesABlock - 1 fill them all and the next
    // is refused. One byte over a block costs the other file 2 blocks, which leaves 2 for this
    // one.
    const Row rows[] = {
        {"alone", 0, 4 * kPiecesABlock},
        {"beside another file", NAND_BLOCK_SIZE + 1, 2 * kPiecesABlock},
    };
    for (const Row& row : rows)
    {
        // A new folder for each row keeps one row's blocks out of the next row's count.
        NandFolder folder;
        NANDHostSetCapacity(100, 50, 4, 5);
        ASSERT_EQ(NANDCreate("a", 0x30, 0), NAND_RESULT_OK);
        ASSERT_EQ(NANDCreate("b", 0x30, 0), NAND_RESULT_OK);
        NANDFileInfo info;
        ASSERT_EQ(NANDOpen("a", &info, NAND_ACCESS_RW), NAND_RESULT_OK);
        const std::string piece(kPiece, 'x');
        int refused = -1;
        // The bound is twice the limit, so the loop ends even if no piece is refused; refused then
        // stays -1 and the check below fails.
        for (int i = 0; i < 8 * kPiecesABlock && refused < 0; ++i)
        {
            // The other file grows after the first piece, while this handle is open, so a count of
            // free blocks taken at the open would be out of date.
            if (i == 1 && row.otherBytes > 0)
            {
                ASSERT_EQ(WriteFile("b", std::string(row.otherBytes, 'y')), NAND_RESULT_OK);
            }
            const std::int32_t written = NANDWrite(&info, piece.data(), kPiece);
            if (written == NAND_RESULT_MAXBLOCKS)
                refused = i;
            else
                ASSERT_EQ(written, static_cast<std::int32_t>(kPiece)) << row.name << " piece " << i;
        }
        EXPECT_EQ(refused, row.refusedPiece) << row.name;
        EXPECT_EQ(NANDClose(&info), NAND_RESULT_OK);
        EXPECT_EQ(std::filesystem::file_size(folder.Home() / "a"), static_cast<std::uintmax_t>(refused) * kPiece)
            << row.name;
    }
}

TEST(NAND, PiecesWrittenInARowAreSeenByTheNextCallAndReachTheFileAtTheClose)
{
    NandFolder folder;
    ASSERT_EQ(NANDCreate("a", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("a", "old"), NAND_RESULT_OK);
    NANDFileInfo info;
    ASSERT_EQ(NANDOpen("a", &info, NAND_ACCESS_RW), NAND_RESULT_OK);
    // More than the pieces a shadow gathers before it writes them, and a
    // last piece that is not whole.
    constexpr std::uint32_t kPiece = 1024;
    std::string expected;
    for (int i = 0; i < 300; ++i)
    {
        // The letter changes from piece to piece, so pieces lost or out of order show in the
        // comparison. The last has 341 bytes, which makes 299 * 1024 + 341 = 306517 in all.
        const std::string piece(i == 299 ? kPiece / 3 : kPiece, static_cast<char>('a' + i % 26));
        ASSERT_EQ(NANDWrite(&info, piece.data(), static_cast<std::uint32_t>(piece.size())),
                  static_cast<std::int32_t>(piece.size()))
            << "piece " << i;
        expected += piece;
    }
    std::uint32_t length = 0;
    ASSERT_EQ(NANDGetLength(&info, &length), NAND_RESULT_OK);
    EXPECT_EQ(length, expected.size());
    // Offset 5000 falls inside the fifth piece, bytes 4096 to 5119, so this overwrites earlier
    // bytes and must not lengthen the file.
    ASSERT_EQ(NANDSeek(&info, 5000, NAND_SEEK_SET), 5000);
    ASSERT_EQ(NANDWrite(&info, "ZZ", 2), 2);
    expected.replace(5000, 2, "ZZ");
    ASSERT_EQ(NANDSeek(&info, 0, NAND_SEEK_SET), 0);
    std::string read(expected.size(), '\0');
    ASSERT_EQ(NANDRead(&info, read.data(), static_cast<std::uint32_t>(read.size())),
              static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(read, expected);
    // The read left the position at the end, so this appends.
    ASSERT_EQ(NANDWrite(&info, "end", 3), 3);
    expected += "end";
    // Nothing shows before the close; all of it after.
    EXPECT_EQ(ReadFile("a"), "old");
    EXPECT_EQ(NANDClose(&info), NAND_RESULT_OK);
    EXPECT_EQ(ReadFile("a"), expected);
}

TEST(NAND, InjectedFaultsAnswerForTheirCountThenClear)
{
    NandFolder folder;
    ASSERT_EQ(NANDCreate("f", 0x30, 0), NAND_RESULT_OK);
    ASSERT_EQ(WriteFile("f", "abc"), NAND_RESULT_OK);
    NANDFileInfo info;
    NANDHostInjectFault(NANDHostFault::Busy, 2);
    // The count of 2 covers these two opens, and the third goes through.
    EXPECT_EQ(NANDOpen("f", &info, NAND_ACCESS_READ), NAND_RESULT_BUSY);
    EXPECT_EQ(NANDOpen("f", &info, NAND_ACCESS_READ), NAND_RESULT_BUSY);
    ASSERT_EQ(NANDOpen("f", &info, NAND_ACCESS_READ), NAND_RESULT_OK);
    char buffer[3];
    NANDHostInjectFault(NANDHostFault::Corrupt, 1);
    EXPECT_EQ(NANDRead(&info, buffer, 3), NAND_RESULT_CORRUPT);
    // The read that failed did not move the position, so the same 3 bytes can be read again.
    EXPECT_EQ(NANDRead(&info, buffer, 3), 3);
    NANDClose(&info);
    // A count of -1 does not run out: creates are refused until the fault is set to None.
    NANDHostInjectFault(NANDHostFault::NoSpace, -1);
    EXPECT_EQ(NANDCreate("g", 0x30, 0), NAND_RESULT_MAXBLOCKS);
    EXPECT_EQ(NANDCreate("h", 0x30, 0), NAND_RESULT_MAXBLOCKS);
    NANDHostInjectFault(NANDHostFault::None, 0);
    // OK rather than EXISTS shows that the refused create of "h" left nothing behind.
    EXPECT_EQ(NANDCreate("h", 0x30, 0), NAND_RESULT_OK);
}

} // namespace
