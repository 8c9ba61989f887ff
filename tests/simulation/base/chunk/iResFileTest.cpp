/*
 * Exercises iResFile through two doubles: FakeResFile, whose entries live in memory, and a
 * subclass that scripts the whole-file calls. The flag test checks the exact order in which the
 * flagged Open calls Delete, Create and the plain Open. The others cover handle lookup and
 * release, the global list of live files, and the language packed into the resource flags. A last
 * test pins how StackString cuts long text.
 */
#include "tests/simulation/base/chunk/FakeResFile.h"

#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// Records the whole-file calls and keeps a set of existing paths.
class ScriptedFile : public FakeResFile
{
public:
    // Creating a path that is already there fails, so a truncating open on an existing file
    // succeeds only if the delete ran first.
    int Create(const StringBuffer& path) override
    {
        mCalls.push_back(std::string("create ") + path.c_str());
        if (mExisting.count(path.c_str()))
            return mError = kResErrCreateExists;
        mExisting.insert(path.c_str());
        return mError = 0;
    }
    int Delete(const StringBuffer& path) override
    {
        mCalls.push_back(std::string("delete ") + path.c_str());
        return mError = mExisting.erase(path.c_str()) ? 0 : kResErrDeleteMissing;
    }
    // This override would hide the base class's overload that takes flags; the using declaration
    // below brings it back so tests can call both.
    int Open(const StringBuffer& path) override
    {
        mCalls.push_back(std::string("open ") + path.c_str());
        return mError = mExisting.count(path.c_str()) ? 0 : -50;
    }
    using iResFile::Open;

    std::set<std::string> mExisting;
    std::vector<std::string> mCalls;
};

using Calls = std::vector<std::string>;

TEST(iResFile, OpenWithFlags)
{
    const StackString<1024> path("f");
    {
        // Delete fails here with kResErrDeleteMissing, yet the open still ends in 0: truncating
        // does not stop at a failed delete.
        ScriptedFile missing;
        EXPECT_EQ(missing.Open(path, iResFile::kOpenTruncate), 0);
        EXPECT_EQ(missing.mCalls, (Calls{"delete f", "create f", "open f"}));
    }
    {
        ScriptedFile existing;
        existing.mExisting.insert("f");
        EXPECT_EQ(existing.Open(path, iResFile::kOpenTruncate), 0);
        EXPECT_EQ(existing.mCalls, (Calls{"delete f", "create f", "open f"}));
    }
    {
        // The first open answers -50, which triggers the create; the second open then finds the
        // path.
        ScriptedFile missing;
        EXPECT_EQ(missing.Open(path, iResFile::kOpenCreateIfMissing), 0);
        EXPECT_EQ(missing.mCalls, (Calls{"open f", "create f", "open f"}));
    }
    {
        ScriptedFile missing;
        EXPECT_EQ(missing.Open(path, iResFile::kOpenPlain), -50);
        EXPECT_EQ(missing.mCalls, (Calls{"open f"}));
    }
}

TEST(iResFile, LanguagesNeedSupport)
{
    FakeResFile file;
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 4);
    StackString<64> name;
    file.Add(handle, 0x54415649, 3, name, false);
    // A nonzero language is refused with an error even though type and ID match; language 0 finds
    // the entry.
    EXPECT_EQ(file.GetByIDAndLanguage(0x54415649, 3, 5, nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrNoLanguages);
    EXPECT_EQ(file.GetByIDAndLanguage(0x54415649, 3, 0, nullptr), handle);
    EXPECT_EQ(file.GetLanguage(handle), 0);
    EXPECT_EQ(file.GetError(), 0);

    // The default AddWithLanguage drops language and name.
    Memory::HandleNode* other = Memory::HAlloc_nodbg(MainHeap(), 4);
    file.AddWithLanguage(other, 0x54415649, 4, StackString<64>("named"), 7, false);
    EXPECT_EQ(file.GetByID(0x54415649, 4, nullptr), other);
}

TEST(iResFile, ReleaseFreesOnlyKnownHandles)
{
    FakeResFile file;
    Memory::HandleNode* stranger = Memory::HAlloc_nodbg(MainHeap(), 8);
    file.Release(stranger);
    EXPECT_EQ(file.GetError(), kResErrUnknownHandle);
    // Release left the handle allocated, so its size can still be read and the test must free it
    // itself.
    EXPECT_EQ(stranger->size, 8); // still ours
    Memory::HFree(stranger);

    Memory::HandleNode* known = Memory::HAlloc_nodbg(MainHeap(), 8);
    file.Add(known, 1, 1, StackString<64>(), false);
    file.Release(known);
    EXPECT_EQ(file.GetError(), 0);
    EXPECT_TRUE(file.mEntries.empty());
}

TEST(iResFile, LiveFilesAreListedNewestFirst)
{
    iResFile* const before = iResFile::sFileList;
    // Allocated on the heap so that it can be destroyed before the newer file, which unlinks an
    // entry from behind the head of the list.
    auto* older = new FakeResFile;
    FakeResFile newer;
    EXPECT_EQ(iResFile::sFileList, &newer);
    EXPECT_EQ(newer.GetLink(), older);
    EXPECT_EQ(older->GetLink(), before);
    delete older;
    EXPECT_EQ(iResFile::sFileList, &newer);
    EXPECT_EQ(newer.GetLink(), before);
}

TEST(iResFile, CastAnswersOnlyItsOwnClass)
{
    FakeResFile file;
    EXPECT_EQ(file._dyncastimpl(16), &file);
    EXPECT_EQ(file._dyncastimpl(3), nullptr);
}

TEST(iResFile, LanguageLivesInTheFlagsHighByte)
{
    // The two flags make up 0x14, so language 5 gives 0x0514. Setting -2 afterwards must replace
    // the 5 and leave the low byte alone.
    short flags = kResFlagLittleEndian | kResFlagFree;
    SetLanguage(&flags, 5);
    EXPECT_EQ(flags, 0x0514);
    EXPECT_EQ(GetLanguage(flags), 5);
    SetLanguage(&flags, static_cast<char>(-2));
    EXPECT_EQ(GetLanguage(flags), static_cast<char>(-2));
    EXPECT_EQ(flags & 0xFF, 0x14);
}

TEST(StackString, KeepsAtMostCapacityLessOne)
{
    const std::string seventy(70, 'n');
    const StackString<64> name(seventy.c_str());
    EXPECT_EQ(name.length(), 63);
    const StackString<64> copy(name);
    EXPECT_EQ(std::string(copy.c_str()), seventy.substr(0, 63));
    StackString<8> small("extension");
    // Capacity 8 leaves seven characters and the terminator.
    EXPECT_STREQ(small.c_str(), "extensi");
}

} // namespace
