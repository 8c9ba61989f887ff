// The memory files open through the manager the UI core installs over the
// disc folder, and write back there.
#include "ui/core/util/UIFileManager.h"

#include "simulation/base/chunk/MemFile.h"
#include "simulation/base/save/PVNFileManager.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Puts a file manager over a fresh temporary folder and runs a real file through MemFile, checking
// the bytes on disc with plain streams. The installed manager is global, so the fixture notes the
// one it finds and puts it back after each test, whether or not the test replaced it.
class InstalledFileManager : public testing::Test
{
protected:
    void SetUp() override { mPrevious = GetPVNFileManager(); }
    void TearDown() override { SetPVNFileManager(mPrevious); }

    TempFolder mDisc;
    PVNFileManager* mPrevious = nullptr;
};

TEST_F(InstalledFileManager, MemoryFilesReadAndWriteBelowTheDiscFolder)
{
    std::ofstream(mDisc.Path() / "data.iff", std::ios::binary) << "abc";
    ASSERT_TRUE(uicore::InstallFileManager(mDisc.Path().c_str()));
    ASSERT_NE(GetPVNFileManager(), nullptr);
    MemFile file;
    ASSERT_EQ(file.Open(StackString<1024>("data.iff")), 0);
    char bytes[3] = {};
    int length = 3;
    ASSERT_EQ(file.ReadBlock(bytes, &length), 0);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    // The write carries on from where the read stopped: three bytes in, so "de" lands after "abc"
    // and makes "abcde".
    length = 2;
    ASSERT_EQ(file.WriteBlock("de", &length), 0);
    // Closed before the plain stream opens the same file, so the check sees what reached the disc.
    ASSERT_EQ(file.Close(), 0);
    std::ifstream in(mDisc.Path() / "data.iff", std::ios::binary);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "abcde");
}

TEST_F(InstalledFileManager, AFolderThatIsNotThereIsRefused)
{
    EXPECT_FALSE(uicore::InstallFileManager((mDisc.Path() / "missing").c_str()));
    EXPECT_FALSE(uicore::InstallFileManager(""));
    // A refusal must not leave the process without a manager.
    EXPECT_NE(GetPVNFileManager(), nullptr);
}

} // namespace
