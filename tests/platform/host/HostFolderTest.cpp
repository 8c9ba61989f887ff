// The folder no path can leave, as the flash storage walks it: folders
// opened and made one at a time, links on the way told apart from missing
// folders.
#include "platform/host/HostFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A root with a folder inside, a folder beside it and a link to that.
class HostFolderWalk : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(HasFailure()) << "no temporary folder";
        fs::create_directories(mTop / "root" / "inside");
        fs::create_directories(mTop / "outside");
        fs::create_directory_symlink(mTop / "outside", mTop / "root" / "out");
        ASSERT_TRUE(mFolder.SetRoot((mTop / "root").c_str()));
    }

    // -1 and the errno of a refused walk, or 0 for a folder opened (and
    // closed again).
    static int Outcome(int descriptor)
    {
        if (descriptor < 0)
            return errno;
        close(descriptor);
        return 0;
    }

    TempFolder mTemp;
    const fs::path mTop = mTemp.Path();
    HostFolder mFolder;
};

TEST_F(HostFolderWalk, OpensFoldersInsideAndTellsLinksFromMissingFolders)
{
    struct Case
    {
        const char* path;
        int outcome;
    } cases[] = {
        {"", 0},        {"/", 0},         {"inside", 0},    {"/inside/", 0}, {"..", EINVAL}, {"inside/..", EINVAL},
        {"out", ELOOP}, {"out/x", ELOOP}, {"none", ENOENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(mFolder.OpenFolder(c.path)), c.outcome) << '"' << c.path << '"';
}

TEST_F(HostFolderWalk, MakesMissingFoldersButNoneThroughALink)
{
    EXPECT_EQ(Outcome(mFolder.MakeFolders("/a/b/c")), 0);
    EXPECT_TRUE(fs::is_directory(mTop / "root" / "a" / "b" / "c"));
    EXPECT_EQ(Outcome(mFolder.MakeFolders("out/made")), ELOOP);
    EXPECT_EQ(Outcome(mFolder.MakeFolders("../made")), EINVAL);
    EXPECT_FALSE(fs::exists(mTop / "outside" / "made"));
    EXPECT_FALSE(fs::exists(mTop / "made"));
}

TEST_F(HostFolderWalk, TheParentOfANameIsFoundWhateverTheNameIs)
{
    std::string leaf;
    const int parent = mFolder.OpenParent("inside/missing", leaf);
    EXPECT_GE(parent, 0);
    EXPECT_EQ(leaf, "missing");
    if (parent >= 0)
        close(parent);
    EXPECT_EQ(Outcome(mFolder.OpenParent("out/secret", leaf)), ELOOP);
    EXPECT_EQ(Outcome(mFolder.OpenParent("", leaf)), EINVAL);
}

} // namespace
