/*
 * Exercises the chain, sequence and quick resource files, plus the binary search over string sets.
 * MemberFile turns the map-backed fake into a member that answers for types and indexes, and it
 * notes opens and creates in a static log against a static set of paths. TestChain gets members
 * that the test body owns, while TestSeq makes its own through MakeMember, so the static log and
 * disc are how a test sees what those members were asked. That state outlives a test, so
 * SeqResFileTest empties it first. The last two tests use records of an ObjectDb built from JSON
 * text instead of member files.
 */
#include "tests/simulation/base/chunk/FakeResFile.h"

#include "simulation/base/chunk/ResFile.h"
#include "simulation/base/chunk/SeqResFile.h"
#include "tests/simulation/base/objectdata/ObjectDbFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int kHOUS = 0x484F5553;
constexpr int kNGBH = 0x4E474248;
constexpr int kBHAV = 0x42484156;

// A member file with types, indexes, a writable switch and a place on a
// shared pretend disc.
class MemberFile : public FakeResFile
{
public:
    static std::set<std::string> sDisc;
    static std::vector<std::string> sLog;

    explicit MemberFile(int kind = 0) : mKind(kind) {}

    // The call is logged before the disc is checked, so failed attempts show in sLog too. mPath
    // changes only on success. Paths are compared exactly, letter case included, so "dir/obj.iff"
    // and "dir/obj.IFF" are two different files here.
    int Open(const StringBuffer& path) override
    {
        sLog.push_back("open " + std::to_string(mKind) + " " + path.c_str());
        if (!sDisc.count(path.c_str()))
            return mError = -50;
        mPath = path.c_str();
        return mError = 0;
    }
    int Create(const StringBuffer& path) override
    {
        sLog.push_back("create " + std::to_string(mKind) + " " + path.c_str());
        sDisc.insert(path.c_str());
        return mError = 0;
    }
    // erase returns how many paths it removed, 0 or 1, so deleting the same path twice gives
    // kResErrDeleteMissing the second time.
    int Delete(const StringBuffer& path) override
    {
        return mError = sDisc.erase(path.c_str()) ? 0 : kResErrDeleteMissing;
    }
    void GetFileName(StringBuffer& out) override { out.copy(mPath.c_str()); }
    bool Writable() override { return mWritable; }
    // Entries are keyed by type and id, so the types go through a set to be counted once each:
    // HOUS 1 and HOUS 2 make one type. A closed member returns the error code itself as the count,
    // so a caller has to look at the error before using the number.
    short CountTypes() override
    {
        if (mClosed)
            return static_cast<short>(mError = kResErrNotOpen);
        mError = 0;
        std::set<int> types;
        for (auto& [key, entry] : mEntries)
            types.insert(key.first);
        return static_cast<short>(types.size());
    }
    // Indexes start at 1 and follow the ascending order of the type values, so BHAV comes before
    // HOUS and HOUS before NGBH. The index must lie between 1 and CountTypes(), since the iterator
    // is advanced without a check.
    int GetIndType(short index) override
    {
        if (index == mFailingTypeIndex)
        {
            mError = kResErrTypeIndexRange;
            return 0;
        }
        mError = 0;
        std::set<int> types;
        for (auto& [key, entry] : mEntries)
            types.insert(key.first);
        auto at = types.begin();
        std::advance(at, index - 1);
        return *at;
    }
    short Count(int type) override
    {
        mError = 0;
        short n = 0;
        for (auto& [key, entry] : mEntries)
            n = static_cast<short>(n + (key.first == type));
        return n;
    }
    Memory::HandleNode* GetByIndex(int type, short index, ResConvertCallback) override
    {
        // The index is counted down only on entries of the wanted type, because && skips the
        // decrement for the others. With HOUS 2 and HOUS 3 stored, index 1 stops at id 2 and index
        // 2 at id 3, the map being sorted by id within a type.
        for (auto& [key, entry] : mEntries)
            if (key.first == type && --index == 0)
            {
                mError = 0;
                return entry.handle;
            }
        mError = kResErrNoSuchResource;
        return nullptr;
    }
    // Leaves one "+" per call, so the finished name shows how many members were asked.
    void FindUniqueName(int, StringBuffer& name) override { name.append("+"); }
    short FindUniqueID(int) override { return 77; }

    // Goes through Add, so the two-byte handle belongs to the map afterwards and is freed with the
    // member.
    void Put(int type, short id)
    {
        StackString<64> name;
        Add(Memory::HAlloc_nodbg(MainHeap(), 2), type, id, name, false);
    }

    int mKind;
    bool mWritable = true;
    // Affects CountTypes only; the other calls go on answering.
    bool mClosed = false;
    // The index at which GetIndType fails. As indexes start at 1, the default 0 means no failure.
    short mFailingTypeIndex = 0;
    std::string mPath;
};

std::set<std::string> MemberFile::sDisc;

Memory::HandleNode* Stored(MemberFile& file, int type, short id)
{
    // operator[] inserts an empty entry when the key is absent, so a missing resource reads as a
    // null handle but also makes mEntries grow. Checks on the size or emptiness of a map must not
    // follow a lookup of a missing key.
    return file.mEntries[{type, id}].handle;
}
std::vector<std::string> MemberFile::sLog;

// A chain over caller-owned members.
class TestChain : public ChainResFile
{
public:
    // None of these four touches the members, so the chain holds just what AddFile was given.
    int Create(const StringBuffer&) override { return 0; }
    int Delete(const StringBuffer&) override { return 0; }
    int Open(const StringBuffer&) override { return 0; }
    void GetFileName(StringBuffer&) override {}
};

TEST(ChainResFile, HoldsAtMostEightMembersWithoutGaps)
{
    MemberFile files[9];
    TestChain chain;
    // Nine adds, eight kept: the ninth is turned away and slot 8 stays null.
    for (MemberFile& f : files)
        chain.AddFile(&f);
    EXPECT_EQ(chain.CountFiles(), 8);
    EXPECT_EQ(chain.GetFile(8), nullptr);

    TestChain three;
    three.AddFile(&files[0]);
    three.AddFile(&files[1]);
    three.AddFile(&files[2]);
    // Taking out the middle member must move files[2] from slot 2 down to slot 1, as lookups by
    // slot expect no holes.
    three.RemoveFile(&files[1]);
    EXPECT_EQ(three.CountFiles(), 2);
    EXPECT_EQ(three.GetFile(0), &files[0]);
    EXPECT_EQ(three.GetFile(1), &files[2]);
}

TEST(ChainResFile, LookupsAskTheMembersInOrder)
{
    MemberFile a;
    MemberFile b;
    a.Put(kHOUS, 1);
    a.Put(kHOUS, 2);
    b.Put(kHOUS, 2);
    b.Put(kHOUS, 3);
    b.Put(kBHAV, 1);
    TestChain chain;
    chain.AddFile(&a);
    chain.AddFile(&b);

    // HOUS 2 is in both members and the first one added wins. HOUS 3 is only in b, so a's miss
    // must not end the search, nor leave its error on the chain once b has answered.
    EXPECT_EQ(chain.GetByID(kHOUS, 2, nullptr), Stored(a, kHOUS, 2));
    EXPECT_EQ(chain.GetByID(kHOUS, 3, nullptr), Stored(b, kHOUS, 3));
    EXPECT_EQ(chain.GetError(), 0);
    EXPECT_EQ(chain.GetByID(kHOUS, 4, nullptr), nullptr);
    EXPECT_EQ(chain.GetError(), kResErrNoSuchResource);
    // Counts are summed without removing doubles: two in a and two in b make 4, although id 2
    // occurs twice.
    EXPECT_EQ(chain.Count(kHOUS), 4);
    // Index 3 runs past a's two entries and becomes index 1 in b, which is HOUS 2, the copy that
    // GetByID never reaches. Index 5 is beyond all four.
    EXPECT_EQ(chain.GetByIndex(kHOUS, 3, nullptr), Stored(b, kHOUS, 2));
    EXPECT_EQ(chain.GetByIndex(kHOUS, 5, nullptr), nullptr);
    EXPECT_EQ(chain.CountTypes(), 2);

    short id = 0;
    chain.GetID(Stored(b, kHOUS, 3), &id);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(chain.GetError(), 0);
    // A handle that neither member holds, so the search by handle has to fail in both before the
    // chain reports it.
    Memory::HandleNode stranger;
    chain.GetID(&stranger, &id);
    EXPECT_EQ(chain.GetError(), kResErrUnknownHandle);
    chain.Load(&stranger);
    EXPECT_EQ(chain.GetError(), kResErrUnsupported);
    EXPECT_EQ(chain.FindUniqueID(kHOUS), 77);
}

TEST(ChainResFile, CountTypesOfOverlappingMembers)
{
    MemberFile a;
    MemberFile b;
    a.Put(kNGBH, 1);
    a.Put(kHOUS, 1);
    b.Put(kHOUS, 1);
    b.Put(kBHAV, 1);
    TestChain chain;
    chain.AddFile(&a);
    chain.AddFile(&b);
    // Two types in each member, with HOUS shared, make three. Index 4 is therefore one past the
    // end and gives 0.
    EXPECT_EQ(chain.CountTypes(), 3);
    EXPECT_EQ(chain.GetIndType(4), 0);
}

// A member that fails part way gives none of its types; a member whose count
// fails passes its error on. The others still answer.
TEST(ChainResFile, AFailingMemberGivesNoTypesAndItsError)
{
    // In b, index 1 is BHAV and index 2 is NGBH. The first row fails at index 1, the second fails
    // earlier, when the types are counted.
    struct Row
    {
        const char* what;
        bool closed;
        short failingIndex;
        int error;
    } rows[] = {
        {"a type index fails", false, 1, kResErrTypeIndexRange},
        {"the member is closed", true, 0, kResErrNotOpen},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MemberFile a;
        MemberFile b;
        a.Put(kHOUS, 1);
        b.Put(kNGBH, 1);
        b.Put(kBHAV, 1);
        b.mClosed = row.closed;
        b.mFailingTypeIndex = row.failingIndex; // after the highest index was taken
        TestChain chain;
        chain.AddFile(&a);
        chain.AddFile(&b);
        std::vector<int> types;
        chain.BuildTypeVector(types);
        // Only a's HOUS may appear. NGBH in the list would mean that types collected from b before
        // its failure had been kept.
        EXPECT_EQ(types, std::vector<int>{kHOUS});
        EXPECT_EQ(chain.GetError(), row.error);
        EXPECT_EQ(chain.CountTypes(), 1);
        EXPECT_EQ(chain.GetError(), row.error);
    }
}

TEST(ChainResFile, NewResourcesGoToTheFirstMemberThatTakesTheirType)
{
    MemberFile a;
    MemberFile b;
    TestChain chain;
    chain.AddFile(&a);
    chain.AddFile(&b);
    // The prohibition belongs to one member, so BHAV passes over a and lands in b. TypeWritable
    // stays true as long as one member still takes the type.
    chain.AddProhibitedType(&a, kBHAV);
    StackString<64> name;
    chain.Add(Memory::HAlloc_nodbg(MainHeap(), 1), kBHAV, 1, name, false);
    EXPECT_EQ(chain.GetError(), 0);
    EXPECT_NE(Stored(b, kBHAV, 1), nullptr);
    EXPECT_TRUE(a.mEntries.empty());
    EXPECT_TRUE(chain.TypeWritable(kBHAV));

    chain.AddProhibitedType(&b, kBHAV);
    // Both adds that follow are refused, so this handle is never taken over: it can be offered
    // twice and must be freed here at the end.
    Memory::HandleNode* refused = Memory::HAlloc_nodbg(MainHeap(), 1);
    chain.Add(refused, kBHAV, 2, name, false);
    EXPECT_EQ(chain.GetError(), kResErrTypeProhibited);
    EXPECT_FALSE(chain.TypeWritable(kBHAV));

    // HOUS is prohibited nowhere, so with both members read-only the refusal carries a different
    // error from the one for a prohibited type.
    a.mWritable = false;
    b.mWritable = false;
    chain.Add(refused, kHOUS, 2, name, false);
    EXPECT_EQ(chain.GetError(), kResErrNoMemberTakesType);
    Memory::HFree(refused);
}

TEST(ChainResFile, AddingReplacesTheStoredCopy)
{
    MemberFile a;
    TestChain chain;
    chain.AddFile(&a);
    a.Put(kHOUS, 5);
    // Same type and id as the stored two-byte handle. The new handle must take its place under
    // that key, leaving one entry and not two.
    Memory::HandleNode* fresh = Memory::HAlloc_nodbg(MainHeap(), 3);
    StackString<64> name;
    chain.Add(fresh, kHOUS, 5, name, false);
    EXPECT_EQ(chain.GetError(), 0);
    EXPECT_EQ(a.mEntries.size(), 1u);
    EXPECT_EQ(chain.GetByID(kHOUS, 5, nullptr), fresh);
}

TEST(ChainResFile, UniqueNamesStartFromAnonymous)
{
    MemberFile a;
    MemberFile b;
    TestChain chain;
    chain.AddFile(&a);
    chain.AddFile(&b);
    StackString<64> name;
    // The chain supplies "anonymous 0" and passes the same string on to its members in turn; the
    // two pluses show that both were asked.
    chain.FindUniqueName(kHOUS, name);
    EXPECT_STREQ(name.c_str(), "anonymous 0++");
}

// A sequence file with a table, over member files made here.
class TestSeq : public SeqResFile
{
public:
    // Fills mSpecs from the front in table order, which is also the order in which the members are
    // opened or created. The table must fit in mSpecs.
    TestSeq(std::initializer_list<std::pair<int, const char*>> table)
    {
        int i = 0;
        for (auto& [kind, extension] : table)
        {
            mSpecs[i].kind = kind;
            mSpecs[i].extension.copy(extension);
            ++i;
        }
    }

protected:
    // The kind is handed on to the member, so the log and mKind tell which table row it came from.
    // Kinds outside 2 to 4 give no member.
    iResFile* MakeMember(int kind) override { return kind >= 2 && kind <= 4 ? new MemberFile(kind) : nullptr; }
};

class SeqResFileTest : public testing::Test
{
protected:
    // sDisc and sLog are static, so without this a path or log line from an earlier test would
    // change the results of the next one.
    void SetUp() override
    {
        MemberFile::sDisc.clear();
        MemberFile::sLog.clear();
    }
};

TEST_F(SeqResFileTest, CompletesThePathWithTheTablesExtension)
{
    // Both spellings exist, so the open succeeds either way and the log has to show which one was
    // used.
    MemberFile::sDisc = {"dir/obj.iff", "dir/obj.IFF"};
    TestSeq seq{{2, ".iff"}};
    EXPECT_EQ(seq.Open(StackString<1024>("dir/obj")), 0);
    EXPECT_EQ(seq.CountFiles(), 1);
    StackString<64> name;
    // The name given back is the path as the caller passed it, without the extension that was
    // added for the member.
    seq.GetFileName(name);
    EXPECT_STREQ(name.c_str(), "dir/obj");
    // The extension matches whatever its case, so nothing is appended and the caller's spelling is
    // kept.
    EXPECT_EQ(seq.Open(StackString<1024>("dir/obj.IFF")), 0);
    EXPECT_EQ(MemberFile::sLog.back(), "open 2 dir/obj.IFF");
    // A path with a foreign extension matches no row. The member from the open before is gone as
    // well, hence the count of 0.
    EXPECT_EQ(seq.Open(StackString<1024>("dir/obj.flr")), kResErrNoMemberFile);
    EXPECT_EQ(seq.CountFiles(), 0);
}

TEST_F(SeqResFileTest, OpensEveryMemberThatExists)
{
    MemberFile::sDisc = {"x.b"};
    TestSeq seq{{2, ".a"}, {3, ".b"}};
    // "x.a" is missing and is passed over; one member that opens is enough for success. The kind 3
    // below proves it came from the second row.
    EXPECT_EQ(seq.Open(StackString<1024>("x")), 0);
    ASSERT_EQ(seq.CountFiles(), 1);
    EXPECT_EQ(static_cast<MemberFile*>(seq.GetFile(0))->mKind, 3);

    // A chunk file member keeps the behaviour types out.
    MemberFile::sDisc = {"y.a", "y.b"};
    // Opened again with no Close in between: the count of 2 shows that the member for "x.b" was
    // dropped and not kept beside the new ones.
    EXPECT_EQ(seq.Open(StackString<1024>("y")), 0);
    EXPECT_EQ(seq.CountFiles(), 2);
    StackString<64> name;
    seq.Add(Memory::HAlloc_nodbg(MainHeap(), 1), kBHAV, 1, name, false);
    EXPECT_EQ(static_cast<MemberFile*>(seq.GetFile(1))->mEntries.size(), 1u);
    EXPECT_EQ(seq.Close(), 0);
    EXPECT_EQ(seq.CountFiles(), 0);
}

TEST_F(SeqResFileTest, CreatesEachExtensionOnce)
{
    // ".A" equals ".a" when case is ignored, so the second row is skipped and the log goes from
    // kind 2 straight to kind 4.
    TestSeq seq{{2, ".a"}, {3, ".A"}, {4, ".b"}};
    EXPECT_EQ(seq.Create(StackString<1024>("new")), 0);
    EXPECT_EQ(MemberFile::sLog, (std::vector<std::string>{"create 2 new.a", "create 4 new.b"}));
    // Create makes the files but leaves no member open. Delete then removes both paths, so a
    // second Delete finds nothing.
    EXPECT_FALSE(seq.ValidFile());
    EXPECT_EQ(seq.Delete(StackString<1024>("new")), 0);
    EXPECT_TRUE(MemberFile::sDisc.empty());
    EXPECT_EQ(seq.Delete(StackString<1024>("new")), kResErrDeleteMissing);

    // With no default constructor, the empty braces pick the initializer_list one with no rows,
    // leaving nothing to create or open.
    TestSeq none{};
    EXPECT_EQ(none.Create(StackString<1024>("new")), kResErrNoMemberFile);
    EXPECT_EQ(none.Open(StackString<1024>("new")), kResErrNoMemberFile);
}

// One row of the extension test. The field completed is compared only when ok is true; after a
// refusal the state of the path is not checked.
struct ExtensionCase
{
    const char* name;
    int kind;
    const char* extension;
    const char* path;
    bool ok;
    const char* completed;
};

class TryCatExtensionRows : public testing::TestWithParam<ExtensionCase>
{
};

TEST_P(TryCatExtensionRows, CompletesOrRefuses)
{
    const ExtensionCase& c = GetParam();
    SeqResFile::OpenSpec spec;
    spec.kind = c.kind;
    spec.extension.copy(c.extension);
    StackString<1024> path(c.path);
    EXPECT_EQ(SeqResFile::TryCatExtension(path, &spec), c.ok);
    if (c.ok)
    {
        EXPECT_STREQ(path.c_str(), c.completed);
    }
}

// Refused are a foreign extension, kind 0, an extension without its leading full stop or with
// nothing after it, and a path that ends in a slash. The lambda uses the row's name as the test's
// suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, TryCatExtensionRows,
                         testing::Values(ExtensionCase{"Appends", 2, ".iff", "dir/obj", true, "dir/obj.iff"},
                                         ExtensionCase{"MatchesAnyCase", 2, ".iff", "dir/obj.IFF", true, "dir/obj.IFF"},
                                         ExtensionCase{"OtherExtension", 2, ".iff", "dir/obj.flr", false, ""},
                                         ExtensionCase{"KindZero", 0, ".iff", "obj", false, ""},
                                         ExtensionCase{"NoFullStop", 2, "iff", "obj", false, ""},
                                         ExtensionCase{"FullStopOnly", 2, ".", "obj", false, ""},
                                         ExtensionCase{"NoFileName", 2, ".iff", "dir/", false, ""}),
                         [](const testing::TestParamInfo<ExtensionCase>& row) { return std::string(row.param.name); });

TEST(QuickResFile, AnswersFromItsRecord)
{
    // The set ids are listed out of order, 12, 1, 7, 4, and set 7 holds a null between two
    // strings.
    objtest::ObjectDb db(R"({"objects": [{"name": "objects/chair", "stringSets": [
        {"id": 12, "strings": ["x"]}, {"id": 1, "strings": ["x"]}, {"id": 7, "strings": ["one", null, "three"]},
        {"id": 4, "strings": ["x"]}]}]})");
    const ResFile& record = db.Database().GetRecord(0);

    QuickResFile file;
    EXPECT_FALSE(file.ValidFile());
    EXPECT_EQ(file.Open(StackString<1024>("ignored")), 0);
    // The record makes the file valid; before it, ValidFile is false.
    file.SetData(&record);
    EXPECT_TRUE(file.ValidFile());
    EXPECT_EQ(file._dyncastimpl(16), &file);
    EXPECT_EQ(file._dyncastimpl(14), &file);
    EXPECT_EQ(file._dyncastimpl(17), &file);
    EXPECT_EQ(file._dyncastimpl(3), nullptr);

    // Starts with old text so that a call which leaves its output untouched is noticed.
    StackString<64> out("stale");
    file.GetFileName(out);
    EXPECT_STREQ(out.c_str(), "objects/chair");
    file.GetString(out, 7, 3);
    EXPECT_STREQ(out.c_str(), "three");
    // String indexes start at 1: 0 lies below the range, 2 is the null entry and 4 is past the
    // three strings. Each must blank the output, as must the missing set 5 further down.
    for (short index : {0, 2, 4})
    {
        out.copy("stale");
        file.GetString(out, 7, index);
        EXPECT_STREQ(out.c_str(), "") << index;
    }
    file.GetString(out, 5, 1);
    EXPECT_STREQ(out.c_str(), "");
    EXPECT_EQ(file.GetByID(kHOUS, 1, nullptr), nullptr);
}

TEST(FindRes, BinarySearchOverSortedIds)
{
    objtest::ObjectDb db(R"({"objects": [{"name": "a", "stringSets": [{"id": 1}, {"id": 4}, {"id": 9}, {"id": 12}]},
                                         {"name": "b", "stringSets": [{"id": -3}]}, {"name": "c"}]})");
    const VECTOR<AStringSet> sets = db.Database().GetRecord(0).StringSets();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FindRes(sets, sets[static_cast<unsigned int>(i)].Id()), sets[static_cast<unsigned int>(i)]);
    // 5 falls between the ids 4 and 9, and 0 lies below the first, so the search has to end
    // without a match both inside the list and at its edge.
    EXPECT_FALSE(FindRes(sets, 5));
    EXPECT_FALSE(FindRes(sets, 0));
    // One element: found only on an exact match, its id widened with its sign.
    const VECTOR<AStringSet> one = db.Database().GetRecord(1).StringSets();
    EXPECT_TRUE(FindRes(one, -3));
    // 0xFFFD is 65533, which has the same low 16 bits as -3. Comparing 16-bit values would wrongly
    // report a match.
    EXPECT_FALSE(FindRes(one, 0xFFFD));
    EXPECT_FALSE(FindRes(db.Database().GetRecord(2).StringSets(), 1));
}

} // namespace
