/*
 * Drives EFilePVNFileManager against a real temporary folder, both directly and through
 * IFFResFile2, which reaches it as the current global manager. The fixture sets the root and
 * installs the manager before each test, then restores the previous one. Tests then look at the
 * host files themselves, so a write is judged by the bytes on disc and not just by what the same
 * code reads back. The string cases are a table run through one parameterized test, each row
 * stored as raw bytes and read into a guarded buffer.
 */
#include "simulation/base/save/EFilePVNFileManager.h"

#include "simulation/base/chunk/IFFResFile2.h"

#include "tests/simulation/base/chunk/ChunkImage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
        // A failure recorded while the members were being built ends the setup here, before
        // anything is created under a bad path.
        ASSERT_FALSE(HasFailure()) << "no temporary folder";
        fs::create_directories(mTop / "root" / "sub");
        std::ofstream(mTop / "outside.iff") << "secret";
        // This link leads from inside the root to its parent, so "up/outside.iff" has no ".." in
        // it and still ends outside.
        fs::create_symlink(mTop, mTop / "root" / "up");
        fs::create_symlink(mTop / "outside.iff", mTop / "root" / "link.iff");
        ASSERT_TRUE(EFilePVNFileManager::SetRoot((mTop / "root").c_str()));
        mPrevious = SetPVNFileManager(&mManager);
    }
    // The global manager must stop pointing at mManager before the fixture is destroyed, since
    // mManager dies with it.
    void TearDown() override { SetPVNFileManager(mPrevious); }

    // Members are built in this order: mTop is initialised from mTemp, so mTemp has to stay above
    // it.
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
    // The first resource is made far bigger than the second, so that its removal shows clearly in
    // the file size: 20000 bytes go and 10 stay.
    file.Add(Data(20000, 1), kOBJD, 1, StackString<64>("big"), false);
    file.Add(Data(10, 2), kOBJD, 2, StackString<64>("small"), false);
    ASSERT_EQ(file.Close(), 0);
    ASSERT_EQ(file.Open(Path("sub/a.iff")), 0);
    file.Remove(file.GetByID(kOBJD, 1, nullptr));
    ASSERT_EQ(file.Close(), 0);
    // The compacted image is shorter, and the file on disc was cut with it.
    const auto size = fs::file_size(mTop / "root" / "sub" / "a.iff");
    // The 10 bytes of "small" and the file's own bookkeeping fit well under 400; had the 20000
    // bytes stayed, the limit would be passed many times over.
    EXPECT_LT(size, 400u);
    ASSERT_EQ(file.Open(Path("sub/a.iff")), 0);
    EXPECT_NE(file.GetByName(kOBJD, StackString<64>("small"), nullptr), nullptr);
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Delete(Path("sub/a.iff")), 0);
    EXPECT_FALSE(fs::exists(mTop / "root" / "sub" / "a.iff"));
}

TEST_F(HostFilesTest, NamesThatLeaveTheFolderAreRefused)
{
    // "sub/../../outside.iff" steps into sub, back to the root and then above it, so looking at
    // the first part of the name is not enough. The empty name stands for no file and is refused
    // too.
    for (const char* name : {"../outside.iff", "sub/../../outside.iff", "up/outside.iff", "link.iff", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mManager.FileExists(name));
        EXPECT_EQ(mManager.OpenFile(name, false), nullptr);
        EXPECT_EQ(mManager.OpenFile(name, true), nullptr);
        EXPECT_FALSE(mManager.CreateFile(name));
    }
    // "link.iff" is left out here because deletion treats it differently from opening, as the next
    // check shows.
    for (const char* name : {"../outside.iff", "sub/../../outside.iff", "up/outside.iff", ""})
        EXPECT_FALSE(mManager.DeleteFile(name)) << name;
    // Deleting the link takes the link away, never what it points at.
    EXPECT_TRUE(mManager.DeleteFile("link.iff"));
    EXPECT_TRUE(fs::exists(mTop / "outside.iff"));
    // Reading the text back also proves that none of the refused CreateFile or OpenFile calls
    // emptied or rewrote the outside file.
    std::ifstream in(mTop / "outside.iff");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "secret");
}

using Bytes = std::vector<unsigned char>;

// Reads a host file whole, without going through the manager. A file that cannot be opened gives
// an empty vector.
Bytes FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's contents. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the file can be opened at once.
void WriteFileBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Deleter that hands a file back to the manager that opened it. The unique_ptr calls it for
// non-null files, and it stays in place across reset(), so a later file put in the same pointer is
// closed the same way.
struct FileCloser
{
    PVNFileManager* manager;
    void operator()(PVNFile* file) const { manager->CloseFile(file); }
};
using OpenedFile = std::unique_ptr<PVNFile, FileCloser>;

// A string is stored as a length and its characters, with no terminator. Lengths that do not fit
// the one-byte form are written as 255 followed by a four-byte length.
TEST_F(HostFilesTest, TypedWritesLandBigEndianAndReadBack)
{
    ASSERT_TRUE(mManager.CreateFile("typed.bin"));
    OpenedFile file(mManager.OpenFile("typed.bin", true), {&mManager});
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->GetName(), "typed.bin");
    // 300 characters force the long form, and "short" takes the one-byte form.
    const std::string text(300, 'q');
    EXPECT_TRUE(file->WriteString(text.c_str()));
    EXPECT_TRUE(file->WriteString("short"));
    EXPECT_TRUE(file->WriteInteger(0x01020304));
    EXPECT_TRUE(file->WriteFloat(1.5f));
    EXPECT_TRUE(file->WriteByte(0xAB));
    // The terms follow the writes: marker, long length, 300 characters, short length, 5
    // characters, integer, float and byte, 320 in all.
    EXPECT_EQ(file->Tell(), 1 + 4 + 300 + 1 + 5 + 4 + 4 + 1);
    // Closes the file before its bytes are read from disc.
    file.reset();

    // 300 is 0x012C, so the marker 255 is followed by 0, 0, 1, 0x2C; further on, 1.5f is
    // 0x3FC00000.
    Bytes expected{255, 0, 0, 0x01, 0x2C};
    expected.insert(expected.end(), 300, 'q');
    expected.insert(expected.end(), {5, 's', 'h', 'o', 'r', 't', 1, 2, 3, 4, 0x3F, 0xC0, 0, 0, 0xAB});
    EXPECT_EQ(FileBytes(mTop / "root" / "typed.bin"), expected);

    file.reset(mManager.OpenFile("typed.bin", false));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), static_cast<int>(expected.size()));
    std::vector<char> buffer(400, '#');
    ASSERT_TRUE(file->ReadString(buffer.data(), 400));
    EXPECT_EQ(std::string(buffer.data()), text);
    ASSERT_TRUE(file->ReadString(buffer.data(), 6)) << "five characters and the terminator fit in six";
    EXPECT_STREQ(buffer.data(), "short");
    int number = 0;
    float real = 0.0f;
    unsigned char byte = 0;
    EXPECT_TRUE(file->ReadInteger(&number));
    EXPECT_EQ(number, 0x01020304);
    EXPECT_TRUE(file->ReadFloat(&real));
    EXPECT_EQ(real, 1.5f);
    EXPECT_TRUE(file->ReadByte(&byte));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_FALSE(file->ReadByte(&byte)) << "at the end";
    // A seek answers whether it happened.
    EXPECT_TRUE(file->Seek(1));
    EXPECT_EQ(file->Tell(), 1);
    // Position 1 is just past the 255 marker, so the integer read there is the long length of the
    // first string. It takes four bytes and leaves the position at 5.
    EXPECT_TRUE(file->ReadInteger(&number));
    EXPECT_EQ(number, 300);
    // A refused seek leaves the position where it was.
    EXPECT_FALSE(file->Seek(-1));
    EXPECT_EQ(file->Tell(), 5);
}

// One row of the table: the raw file bytes, the buffer size passed to ReadString and the result
// expected. When the read should fail, a text of "untouched" asks that the buffer's first byte be
// left alone; an empty text makes no claim about what lies inside the buffer.
struct StoredString
{
    const char* name;
    Bytes stored;
    int size;
    bool read;
    std::string text;
};

// Built on the fixture, so each row runs in a fresh folder with the manager installed.
class StoredStrings : public HostFilesTest, public testing::WithParamInterface<StoredString>
{
};

TEST_P(StoredStrings, ReadIntoABuffer)
{
    const StoredString& row = GetParam();
    WriteFileBytes(mTop / "root" / "s.bin", row.stored);
    OpenedFile file(mManager.OpenFile("s.bin", false), {&mManager});
    ASSERT_NE(file, nullptr);
    // Room past the buffer shows whether anything was written beyond it.
    std::vector<char> buffer(static_cast<std::size_t>(row.size) + 8, '#');
    EXPECT_EQ(file->ReadString(buffer.data(), row.size), row.read);
    if (row.read)
    {
        EXPECT_EQ(std::string(buffer.data()), row.text);
    }
    else if (row.text == "untouched")
    {
        EXPECT_EQ(buffer[0], '#') << "a refused length writes nothing";
    }
    // Checks the 8 guard bytes after the size given to ReadString, whether the read succeeded or
    // not.
    for (std::size_t i = static_cast<std::size_t>(row.size); i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << "past the buffer at " << i;
}

// The size has to cover the terminator: 3 characters fit a buffer of 4, but 4 characters need 5
// and are refused. The bytes FF FF FF FE are -2 as a signed length, which must not pass as smaller
// than the buffer. A long-form length of 2 is accepted although the short form would do. The first
// field becomes the test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredStrings,
    testing::Values(StoredString{"LengthZeroIsEmpty", {0}, 4, true, ""},
                    StoredString{"FillsTheBufferWithItsTerminator", {3, 'a', 'b', 'c'}, 4, true, "abc"},
                    StoredString{"LongerThanTheBufferIsRefused", {4, 'a', 'b', 'c', 'd'}, 4, false, "untouched"},
                    StoredString{
                        "LongLengthAboveTheBufferIsRefused", {255, 0x7F, 0, 0, 0, 'a'}, 16, false, "untouched"},
                    StoredString{"NegativeLongLengthIsRefused", {255, 0xFF, 0xFF, 0xFF, 0xFE}, 16, false, "untouched"},
                    StoredString{"LongLengthForAShortString", {255, 0, 0, 0, 2, 'h', 'i'}, 16, true, "hi"},
                    StoredString{"CharactersMissingFails", {5, 'a', 'b'}, 16, false, ""},
                    StoredString{"NoLengthFails", {}, 16, false, ""}),
    [](const testing::TestParamInfo<StoredString>& row) { return row.param.name; });

} // namespace
