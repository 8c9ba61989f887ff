/*
 * Drives the chunk tool through its command function, with argument lists as a command line would
 * give them, and checks the status, the printed text and the file left on disk. The fixture gives
 * each test its own temporary folder and a path for a chunk file that does not exist until a
 * create command makes it. In the tests a status of 0 is success, 1 a command that could not be
 * carried out and 2 a command that is badly formed.
 */
#include "tools/chunk/ChunkTool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class ChunkToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failure recorded while the fixture's members were built, such as by the temporary
        // folder, stops the test before it touches any path.
        ASSERT_FALSE(HasFailure()) << "no temporary folder";
        mFile = (mFolder / "obj.iff").string();
    }

    // Both texts are emptied first, so a check after a command never matches the output of an
    // earlier one.
    int Run(std::vector<std::string> args)
    {
        mOut.clear();
        mErr.clear();
        return RunChunkTool(args, mOut, mErr);
    }
    std::string Data(const std::string& name, std::size_t size, char fill)
    {
        const fs::path path = mFolder / name;
        // The stream is a temporary that closes at the end of this statement, so the data is on
        // disk before a command reads the path.
        std::ofstream(path, std::ios::binary) << std::string(size, fill);
        return path.string();
    }

    // Must stay above mFolder: members are built in the order they are declared, and mFolder is
    // taken from this one.
    TempFolder mTemp;
    const fs::path mFolder = mTemp.Path();
    std::string mFile;
    std::string mOut;
    std::string mErr;
};

TEST_F(ChunkToolTest, CreatesAddsListsRemovesAndCompacts)
{
    ASSERT_EQ(Run({"create", mFile}), 0) << mErr;
    EXPECT_EQ(fs::file_size(mFile), 64u);
    // Creating over an existing file is refused, so the commands below work on the file from the
    // first call.
    EXPECT_EQ(Run({"create", mFile}), 1);

    ASSERT_EQ(Run({"add", mFile, "OBJD", "1", Data("a.bin", 6000, 'a'), "Chair"}), 0) << mErr;
    ASSERT_EQ(Run({"add", mFile, "OBJD", "2", Data("b.bin", 6000, 'b')}), 0) << mErr;
    ASSERT_EQ(Run({"add", mFile, "BHAV", "4096", Data("c.bin", 10, 'c'), "Main"}), 0) << mErr;
    // Replacing keeps one resource under the id.
    ASSERT_EQ(Run({"add", mFile, "OBJD", "2", Data("d.bin", 20, 'd'), "Table"}), 0) << mErr;

    ASSERT_EQ(Run({"list", mFile}), 0) << mErr;
    // Four adds leave three resources, OBJD 1, OBJD 2 and BHAV 4096, because the last add replaced
    // the second.
    EXPECT_NE(mOut.find("3 resources of 2 types"), std::string::npos) << mOut;
    EXPECT_NE(mOut.find("Chair"), std::string::npos);
    EXPECT_NE(mOut.find("BHAV  4096"), std::string::npos) << mOut;
    EXPECT_NE(mOut.find("Table"), std::string::npos);

    ASSERT_EQ(Run({"remove", mFile, "OBJD", "1"}), 0) << mErr;
    EXPECT_EQ(Run({"remove", mFile, "OBJD", "1"}), 1);
    // Measured after the removal, so the difference shows what compacting alone gives back. The
    // removed resource held 6000 bytes, and the replaced one shrank from 6000 to 20, so more than
    // 6000 must go.
    const auto before = fs::file_size(mFile);
    ASSERT_EQ(Run({"compact", mFile}), 0) << mErr;
    EXPECT_LT(fs::file_size(mFile), before - 6000);
    ASSERT_EQ(Run({"list", mFile}), 0) << mErr;
    EXPECT_NE(mOut.find("2 resources of 2 types; 0 bytes free"), std::string::npos) << mOut;
    EXPECT_EQ(mOut.find("Chair"), std::string::npos);
}

TEST_F(ChunkToolTest, RefusesBadCommandsAndFiles)
{
    const std::string data = Data("x.bin", 4, 'x');
    struct Row
    {
        std::vector<std::string> args;
        int status;
    };
    // The type with three letters, the id 40000, the id with a trailing letter and the missing id
    // are refused as badly formed. The rows with status 1 are well formed but name a file that is
    // absent or is not a chunk file; adding does not create one.
    const std::vector<Row> rows = {
        {{}, 2},
        {{"frobnicate", mFile}, 2},
        {{"add", mFile, "OBJ", "1", data}, 2},
        {{"add", mFile, "OBJD", "40000", data}, 2},
        {{"add", mFile, "OBJD", "1x", data}, 2},
        {{"remove", mFile, "OBJD"}, 2},
        {{"list", mFile}, 1},
        {{"add", mFile, "OBJD", "1", data}, 1},
        {{"list", (mFolder / "x.bin").string()}, 1},
        {{"list", (mFolder / "none" / "obj.iff").string()}, 1},
    };
    for (const Row& row : rows)
    {
        std::string line;
        for (const std::string& arg : row.args)
            line += arg + " ";
        EXPECT_EQ(Run(row.args), row.status) << line;
    }
    // The missing file was never made by any of them.
    EXPECT_FALSE(fs::exists(mFile));
    EXPECT_FALSE(fs::exists(mFolder / "obj.xml"));
}

} // namespace

namespace
{

// A damaged chunk file is refused with the reason and its numbers.
TEST_F(ChunkToolTest, SaysWhyADamagedFileIsRefused)
{
    ASSERT_EQ(Run({"create", mFile}), 0) << mErr;
    ASSERT_EQ(Run({"add", mFile, "OBJD", "1", Data("a.bin", 100, 'a')}), 0) << mErr;
    const auto size = fs::file_size(mFile);
    struct Row
    {
        const char* name;
        std::size_t keep; // bytes kept of the file
        std::size_t at;   // a byte overwritten, or size for none
        char value;
        const char* reason;
    };
    // A row whose at equals the file size changes no byte and only cuts. Keeping 64 + 3 bytes
    // leaves the header of an empty file and 3 bytes too few for a block. The letter Q has the
    // code 81, which the message must show.
    const Row rows[] = {
        {"CutInABlock", static_cast<std::size_t>(size - 1), static_cast<std::size_t>(size), 0, "a block of"},
        {"StrayBytes", 64 + 3, static_cast<std::size_t>(size), 0, "chunk file: 3 stray bytes"},
        {"NotAChunkFile", static_cast<std::size_t>(size), 0, 'Q', "chunk file: header byte 0 is 81"},
    };
    std::string original;
    {
        // The inner scope closes this reader before the loop below writes to the same file.
        std::ifstream in(mFile, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const Row& row : rows)
    {
        // Each row starts from the undamaged bytes, so damage does not add up from row to row.
        std::string bytes = original.substr(0, row.keep);
        if (row.at < bytes.size())
            bytes[row.at] = row.value;
        std::ofstream(mFile, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(Run({"list", mFile}), 1) << row.name;
        EXPECT_NE(mErr.find(row.reason), std::string::npos) << row.name << ": " << mErr;
    }
}

} // namespace
