#include "simulation/base/save/EFilePVNFileManager.h"

#include "simulation/base/chunk/IFFResFile2.h"

#include "tests/simulation/base/chunk/ChunkImage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace chunk_image;
namespace fs = std::filesystem;

// A fresh folder as the root, with a file beside it that no name may reach.
class HostFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(HasFailure()) << "no temporary folder";
        fs::create_directories(mTop / "root" / "sub");
        std::ofstream(mTop / "outside.iff") << "secret";
        fs::create_symlink(mTop, mTop / "root" / "up");
        fs::create_symlink(mTop / "outside.iff", mTop / "root" / "link.iff");
        ASSERT_TRUE(EFilePVNFileManager::SetRoot((mTop / "root").c_str()));
        mPrevious = SetPVNFileManager(&mManager);
    }
    void TearDown() override { SetPVNFileManager(mPrevious); }

    TempFolder mTemp;
    const fs::path mTop = mTemp.Path();
    EFilePVNFileManager mManager;
    PVNFileManager* mPrevious = nullptr;
};

TEST_F(HostFilesTest, ChunkFilesLiveInTheRootFolder)
{
    IFFResFile2 file;
    ASSERT_EQ(file.Create(Path("sub/a.iff")), 0);
    ASSERT_EQ(file.Open(Path("sub/a.iff")), 0);
    file.Add(Data(20000, 1), kOBJD, 1, StackString<64>("big"), false);
    file.Add(Data(10, 2), kOBJD, 2, StackString<64>("small"), false);
    ASSERT_EQ(file.Close(), 0);
    ASSERT_EQ(file.Open(Path("sub/a.iff")), 0);
    file.Remove(file.GetByID(kOBJD, 1, nullptr));
    ASSERT_EQ(file.Close(), 0);
    // The compacted image is shorter, and the file on disc was cut with it.
    const auto size = fs::file_size(mTop / "root" / "sub" / "a.iff");
    EXPECT_LT(size, 400u);
    ASSERT_EQ(file.Open(Path("sub/a.iff")), 0);
    EXPECT_NE(file.GetByName(kOBJD, StackString<64>("small"), nullptr), nullptr);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Delete(Path("sub/a.iff")), 0);
    EXPECT_FALSE(fs::exists(mTop / "root" / "sub" / "a.iff"));
}

TEST_F(HostFilesTest, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* name : {"../outside.iff", "sub/../../outside.iff", "up/outside.iff", "link.iff", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mManager.FileExists(name));
        EXPECT_EQ(mManager.OpenFile(name, false), nullptr);
        EXPECT_EQ(mManager.OpenFile(name, true), nullptr);
        EXPECT_FALSE(mManager.CreateFile(name));
    }
    for (const char* name : {"../outside.iff", "sub/../../outside.iff", "up/outside.iff", ""})
        EXPECT_FALSE(mManager.DeleteFile(name)) << name;
    // Deleting the link takes the link away, never what it points at.
    EXPECT_TRUE(mManager.DeleteFile("link.iff"));
    EXPECT_TRUE(fs::exists(mTop / "outside.iff"));
    std::ifstream in(mTop / "outside.iff");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "secret");
}

} // namespace
