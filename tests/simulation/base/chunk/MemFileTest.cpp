/*
 * Checks MemFile, which holds a file in memory and writes it back on Flush or Close, together with
 * the path, byte-swapping and file-list helpers. A fake manager installs itself as the global one
 * and keeps files in a map, so tests plant a file there, drive MemFile and read the map
 * afterwards. Its switches make single operations fail, which is how error codes and the state
 * left behind are tested. MemFile's block calls take the length by pointer: the wanted count goes
 * in and the count really moved comes out.
 */
#include "simulation/base/chunk/MemFile.h"
#include "simulation/base/chunk/FileHelpers.h"
#include "simulation/base/chunk/FileList.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/save/PVNFileManager.h"

#include "tests/simulation/base/chunk/FakeResFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// Files in a map; each can be told to refuse opening for writing or to
// write short.
class FakeFileManager : public PVNFileManager
{
public:
    class File : public PVNFile
    {
    public:
        File(FakeFileManager& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
        int GetSize() override { return static_cast<int>(mOwner.mFiles[mName].size()); }
        // The memory file reads and writes whole files from the start.
        int Read(void* destination, int bytes) override
        {
            const Bytes& data = mOwner.mFiles[mName];
            const int n = std::min(bytes, static_cast<int>(data.size()));
            std::memcpy(destination, data.data(), static_cast<std::size_t>(n));
            return n;
        }
        int Write(const void* source, int bytes) override
        {
            // With mShortWrites set, half the bytes are stored and that half is reported, as on a
            // full disk: 4 asked gives 2 written. The stored file grows to fit but never shrinks,
            // so an old tail stays.
            const int n = mOwner.mShortWrites ? bytes / 2 : bytes;
            Bytes& data = mOwner.mFiles[mName];
            if (data.size() < static_cast<std::size_t>(n))
                data.resize(static_cast<std::size_t>(n));
            std::memcpy(data.data(), source, static_cast<std::size_t>(n));
            return n;
        }
        // Position 0 is the only one supported, so code that starts to seek elsewhere gets a
        // refusal rather than wrong data.
        bool Seek(int position) override { return position == 0; }
        int Tell() override { return 0; }
        const char* GetName() override { return mName.c_str(); }

    private:
        FakeFileManager& mOwner;
        std::string mName;
    };

    // Remembers the manager it replaces so the destructor can restore it. Nested fakes must
    // therefore go in reverse order of creation, which local variables do by themselves.
    FakeFileManager() { mPrevious = SetPVNFileManager(this); }
    ~FakeFileManager() override { SetPVNFileManager(mPrevious); }

    // A null result covers both a missing file and a refused write. A successful open has to be
    // matched by CloseFile, or mOpen does not return to 0.
    PVNFile* OpenFile(const char* name, bool write) override
    {
        if (!mFiles.count(name) || (write && mRefuseWrites))
            return nullptr;
        ++mOpen;
        return new File(*this, name);
    }
    bool FileExists(const char* name) override { return mFiles.count(name) != 0; }
    bool CreateFile(const char* name) override
    {
        if (mRefuseCreate)
            return false;
        mFiles[name];
        return true;
    }
    bool DeleteFile(const char* name) override
    {
        if (mRefuseDelete)
            return false;
        return mFiles.erase(name) != 0;
    }
    void CloseFile(PVNFile* file) override
    {
        --mOpen;
        delete file;
    }

    std::map<std::string, Bytes> mFiles;
    bool mRefuseWrites = false;
    bool mRefuseCreate = false;
    bool mRefuseDelete = false;
    bool mShortWrites = false;
    int mOpen = 0;
    PVNFileManager* mPrevious = nullptr;
};

StackString<1024> Path(const char* text)
{
    return StackString<1024>(text);
}

// Capacity is a multiple of 4096 that exceeds the content, so an empty file gets 4096 and exactly
// 4096 bytes already need 8192.
TEST(MemFile, GrowsInWholeGranulesStrictlyAboveItsContent)
{
    FakeFileManager files;
    files.mFiles["empty.iff"] = {};
    MemFile file;
    ASSERT_EQ(file.Open(Path("empty.iff")), kMemFileOK);
    EXPECT_EQ(file.GetCapacity(), 4096u);
    int size = -1;
    EXPECT_EQ(file.GetFileSize(&size), kMemFileOK);
    EXPECT_EQ(size, 0);

    Bytes block(4096, 0x5A);
    int length = 4096;
    EXPECT_EQ(file.WriteBlock(block.data(), &length), kMemFileOK);
    EXPECT_EQ(length, 4096);
    EXPECT_EQ(file.GetCapacity(), 8192u);
    EXPECT_TRUE(file.IsDirty());

    // A write past the end leaves zeros in the gap.
    EXPECT_EQ(file.SetPos(5000), kMemFileOK);
    length = 1;
    EXPECT_EQ(file.WriteBlock(block.data(), &length), kMemFileOK);
    EXPECT_EQ(file.GetFileSize(&size), kMemFileOK);
    // One byte at position 5000 makes the size 5001; the 904 bytes from 4096 to 4999 were never
    // written.
    EXPECT_EQ(size, 5001);
    unsigned char gap = 0xFF;
    length = 1;
    file.SetPos(4500);
    EXPECT_EQ(file.ReadBlock(&gap, &length), kMemFileOK);
    EXPECT_EQ(gap, 0);

    EXPECT_EQ(file.Close(), kMemFileOK);
    EXPECT_EQ(files.mFiles["empty.iff"].size(), 5001u);
    EXPECT_EQ(files.mOpen, 0);
}

TEST(MemFile, ShortReadsAtTheEndAnswerEndOfFile)
{
    FakeFileManager files;
    files.mFiles["data"] = Bytes(100, 7);
    MemFile file;
    ASSERT_EQ(file.Open(Path("data")), kMemFileOK);
    unsigned char out[16] = {};
    ASSERT_EQ(file.SetPos(96), kMemFileOK);
    int length = 10;
    // Only 4 of the 10 wanted bytes exist from position 96 in a file of 100. They are still
    // delivered along with the end-of-file code.
    EXPECT_EQ(file.ReadBlock(out, &length), kMemFileEndOfFile);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(out[3], 7);

    EXPECT_EQ(file.SetPos(-1), kMemFileBadOpenOrPos);
    EXPECT_EQ(file.SetPos(110), kMemFileOK);
    length = 5;
    EXPECT_EQ(file.ReadBlock(out, &length), kMemFileEndOfFile);
    EXPECT_EQ(length, 0);

    EXPECT_EQ(file.SetFileSize(50), kMemFileOK);
    // Cutting the file to 50 pulls the position back from 110 to the new end.
    EXPECT_EQ(file.GetPos(), 50);
    EXPECT_EQ(file.SetFileSize(-3), kMemFileBadOpenOrPos);
}

struct StateCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture; the file they act on
    // is the one passed in.
    int (*call)(MemFile&);
    int expected;
};

class ClosedMemFile : public testing::TestWithParam<StateCase>
{
};

TEST_P(ClosedMemFile, AnswersItsCode)
{
    // The manager is declared before the file, so it is destroyed after it and is still installed
    // when the MemFile is torn down, even in rows that leave it open.
    FakeFileManager files;
    files.mFiles["there"] = Bytes(8, 1);
    MemFile file;
    EXPECT_EQ(GetParam().call(file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ClosedMemFile,
    testing::Values(
        StateCase{"Close", [](MemFile& f) { return f.Close(); }, kMemFileNotOpen},
        StateCase{"Read",
                  [](MemFile& f) {
                      char c;
                      int n = 1;
                      return f.ReadBlock(&c, &n);
                  },
                  kMemFileNotOpen},
        StateCase{"Write",
                  [](MemFile& f) {
                      char c = 0;
                      int n = 1;
                      return f.WriteBlock(&c, &n);
                  },
                  kMemFileNotOpen},
        StateCase{"SetPos", [](MemFile& f) { return f.SetPos(0); }, kMemFileNotOpen},
        StateCase{"Flush", [](MemFile& f) { return f.Flush(); }, kMemFileNotOpen},
        StateCase{"GetFileSize",
                  [](MemFile& f) {
                      int s;
                      return f.GetFileSize(&s);
                  },
                  kMemFileNotOpen},
        StateCase{"OpenMissing", [](MemFile& f) { return f.Open(Path("missing")); }, kMemFileBadOpenOrPos},
        StateCase{"CreateExisting", [](MemFile& f) { return f.Create(Path("there")); }, kMemFileCreateExists},
        StateCase{"CreateNew", [](MemFile& f) { return f.Create(Path("new")); }, kMemFileOK},
        StateCase{"DeleteMissing", [](MemFile& f) { return f.Delete(Path("missing")); }, kMemFileDeleteMissing},
        StateCase{"DeleteExisting", [](MemFile& f) { return f.Delete(Path("there")); }, kMemFileOK},
        StateCase{"OpenTwice",
                  [](MemFile& f) {
                      f.Open(Path("there"));
                      return f.Open(Path("there"));
                  },
                  kMemFileAlreadyOpen},
        StateCase{"CreateWhileOpen",
                  [](MemFile& f) {
                      f.Open(Path("there"));
                      return f.Create(Path("new"));
                  },
                  kMemFileAlreadyOpen}),
    [](const testing::TestParamInfo<StateCase>& row) { return std::string(row.param.name); });

// A refusal by the manager has its own codes, distinct from the ones for a name that already
// exists or is missing.
TEST(MemFile, CreateAndDeleteReportTheManagersRefusal)
{
    FakeFileManager files;
    files.mFiles["there"] = {};
    files.mRefuseCreate = true;
    files.mRefuseDelete = true;
    MemFile file;
    EXPECT_EQ(file.Create(Path("new")), kMemFileCreateFailed);
    EXPECT_EQ(file.Delete(Path("there")), kMemFileDeleteFailed);
    // Create does not open.
    files.mRefuseCreate = false;
    EXPECT_EQ(file.Create(Path("new")), kMemFileOK);
    EXPECT_FALSE(file.ValidFile());
}

// The dirty mark must survive a failed flush, or a later one could skip the write and lose the
// change unnoticed. Two kinds of failure are tried: no write handle at all, and a write that
// stores only 2 of the 4 bytes.
TEST(MemFile, AFailedFlushIsReportedAndClosingReportsTheLoss)
{
    FakeFileManager files;
    files.mFiles["save"] = Bytes(4, 0);
    MemFile file;
    ASSERT_EQ(file.Open(Path("save")), kMemFileOK);
    const unsigned char data[4] = {1, 2, 3, 4};
    int length = 4;
    ASSERT_EQ(file.WriteBlock(data, &length), kMemFileOK);

    files.mRefuseWrites = true;
    EXPECT_EQ(file.Flush(), kMemFileFlushFailed);
    EXPECT_TRUE(file.IsDirty());
    files.mRefuseWrites = false;
    files.mShortWrites = true;
    EXPECT_EQ(file.Flush(), kMemFileFlushFailed);
    EXPECT_TRUE(file.IsDirty());
    files.mRefuseWrites = true;
    // The unsaved bytes go with the closed file, so this code is the last sign of the loss.
    EXPECT_EQ(file.Close(), kMemFileFlushFailed);
    EXPECT_FALSE(file.ValidFile());
    EXPECT_EQ(files.mOpen, 0);

    // With the manager cooperating the bytes arrive and the file is clean.
    files.mRefuseWrites = false;
    files.mShortWrites = false;
    // Reopening reads what the short write left, 1 2 0 0, so all four bytes have to be written
    // again for the final comparison to hold.
    ASSERT_EQ(file.Open(Path("save")), kMemFileOK);
    length = 4;
    file.WriteBlock(data, &length);
    EXPECT_EQ(file.Flush(), kMemFileOK);
    EXPECT_FALSE(file.IsDirty());
    EXPECT_EQ(files.mFiles["save"], (Bytes{1, 2, 3, 4}));
}

// Depends on no manager being installed, which holds as long as fakes in earlier tests restored
// what they found.
TEST(MemFile, WithoutAManagerNothingOpens)
{
    MemFile file;
    EXPECT_EQ(file.Open(Path("anything")), kMemFileBadOpenOrPos);
    EXPECT_EQ(file.Create(Path("anything")), kMemFileCreateFailed);
    EXPECT_EQ(file.Delete(Path("anything")), kMemFileDeleteMissing);
}

TEST(MemFile, GetFileNameNamesTheOpenFile)
{
    FakeFileManager files;
    files.mFiles["dir/obj.iff"] = {};
    MemFile file;
    StackString<64> name;
    EXPECT_EQ(file.GetFileName(name), kMemFileNotOpen);
    file.Open(Path("dir/obj.iff"));
    EXPECT_EQ(file.GetFileName(name), kMemFileOK);
    EXPECT_STREQ(name.c_str(), "dir/obj.iff");
}

// directory keeps its trailing separator and extension its full stop, so the three parts joined
// give the path again.
struct SplitCase
{
    const char* name;
    const char* path;
    const char* directory;
    const char* file;
    const char* extension;
};

class SplitPathRows : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitPathRows, SplitsAtTheLastSeparatorAndFullStop)
{
    const SplitCase& c = GetParam();
    const StackString<1024> path(c.path);
    // Preset text shows that each output is overwritten, even when its part is empty.
    StackString<1024> directory("stale");
    StackString<1024> name("stale");
    StackString<1024> extension("stale");
    SplitPath(path, directory, name, extension);
    EXPECT_STREQ(directory.c_str(), c.directory);
    EXPECT_STREQ(name.c_str(), c.file);
    EXPECT_STREQ(extension.c_str(), c.extension);

    // Unlike SplitPath, ExtractFileName appends to what the string holds, so the prefix must
    // survive.
    StackString<1024> fileName("x:");
    ExtractFileName(path, fileName);
    EXPECT_EQ(std::string(fileName.c_str()), std::string("x:") + c.file + c.extension);
    StackString<1024> base;
    ExtractExtension(path, base, extension);
    EXPECT_EQ(std::string(base.c_str()), std::string(c.directory) + c.file);
    EXPECT_STREQ(extension.c_str(), c.extension);
}

// In FullStopInDirectory the only full stop lies before the last separator, so there is no
// extension; with two full stops the last one counts. Both kinds of slash separate.
INSTANTIATE_TEST_SUITE_P(Paths, SplitPathRows,
                         testing::Values(SplitCase{"FullStopInDirectory", "a/b.c/d", "a/b.c/", "d", ""},
                                         SplitCase{"TwoFullStops", "file.old.txt", "", "file.old", ".txt"},
                                         SplitCase{"Backslash", "dir\\name", "dir\\", "name", ""},
                                         SplitCase{"MixedSeparators", "a\\b/c.iff", "a\\b/", "c", ".iff"},
                                         SplitCase{"Empty", "", "", "", ""}),
                         [](const testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

TEST(Swizzle, ReversesBytesInPlace)
{
    unsigned char four[4] = {1, 2, 3, 4};
    Swizzle4(four);
    EXPECT_EQ(four[0], 4);
    EXPECT_EQ(four[3], 1);
    EXPECT_EQ(four[1], 3);
    unsigned char two[2] = {1, 2};
    Swizzle2(two);
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1], 1);
}

TEST(FileList, CountsUsesPerRecord)
{
    // Just an address to use as a key: no object lives there, so nothing on this path may read
    // through it.
    const auto* record = reinterpret_cast<const ResFile*>(0x1000);
    FakeResFile file;
    file.SetData(record);
    FileList list;
    EXPECT_EQ(list.Find(record), nullptr);
    EXPECT_FALSE(list.ReleaseRef(&file));
    list.AddRef(&file);
    list.AddRef(&file);
    EXPECT_EQ(list.Find(record), &file);
    // Two uses were added, so the first release answers false and only the second, which drops the
    // entry, answers true. Releasing a file that is not listed also answered false above.
    EXPECT_FALSE(list.ReleaseRef(&file));
    EXPECT_TRUE(list.ReleaseRef(&file));
    EXPECT_EQ(list.Find(record), nullptr);
    EXPECT_EQ(list.Size(), 0u);
}

} // namespace

namespace
{

// 0x7FFFF000 is 4096 below 2^31. One more byte rounds up to a capacity of 0x80000000, which a
// signed 32-bit size cannot hold, so the write stores nothing and the capacity stays at 4096.
TEST(MemFile, AWriteTheBufferCannotGrowForIsShortenedAndReported)
{
    FakeFileManager files;
    files.mFiles["big"] = {};
    MemFile file;
    ASSERT_EQ(file.Open(Path("big")), kMemFileOK);
    ASSERT_EQ(file.SetPos(0x7FFFF000), kMemFileOK);
    const unsigned char byte = 1;
    int length = 1;
    EXPECT_EQ(file.WriteBlock(&byte, &length), kMemFileCannotGrow);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(file.IsDirty());
    EXPECT_EQ(file.GetCapacity(), 4096u);
}

} // namespace
