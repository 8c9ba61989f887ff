/*
 * Exercises IFFResFile2 on files kept in memory and compares the stored bytes or block chain with
 * what each step must leave. Tests plant a starting file with Image or build one through the
 * class, act on it through handles, then read the result with Chain or by opening the file again.
 * Add only registers a resource; Write or Close stores it as a block. Many calls return no code
 * but leave one for GetError, so that check has to come before the next call on the file. The last
 * test pins the bytes of the saved directory.
 */
#include "simulation/base/chunk/IFFResFile2.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/IFFBehResFile.h"
#include "simulation/base/chunk/IFFResMap.h"
#include "simulation/base/save/ReconBuilder.h"

#include "tests/simulation/base/chunk/ChunkImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace chunk_image;

// The manager is a fixture member, so it outlives the files declared inside a test body. Its
// mFiles map plays the disk.
class ChunkFileTest : public testing::Test
{
protected:
    // Adds and writes a resource; answers its handle (owned by the file).
    Memory::HandleNode* Put(IFFResFile2& file, int type, short id, int size, const char* name = "")
    {
        // Fills the data with the low byte of the id, so a later read can tell whose data it got.
        // The size counts data only; the stored block is 76 bytes longer.
        Memory::HandleNode* handle = Data(size, static_cast<unsigned char>(id));
        file.Add(handle, type, id, StackString<64>(name), false);
        EXPECT_EQ(file.GetError(), 0);
        file.Write(handle);
        EXPECT_EQ(file.GetError(), 0);
        return handle;
    }

    MemoryFileManager mFiles;
};

// Create writes a 64-byte header whose directory offset is 0 and leaves the file closed, so Open
// is a separate step. While the object has a file open, Create refuses even a name that is not in
// use.
TEST_F(ChunkFileTest, ANewFileIsTheHeaderAlone)
{
    IFFResFile2 file;
    ASSERT_EQ(file.Create(Path("new.iff")), 0);
    EXPECT_FALSE(file.ValidFile());
    EXPECT_EQ(mFiles.mFiles["new.iff"], FileHeader('2', '5', 0));
    EXPECT_EQ(file.Create(Path("new.iff")), kResErrCreateExists);

    ASSERT_EQ(file.Open(Path("new.iff")), 0);
    EXPECT_EQ(file.Open(Path("new.iff")), kResErrAlreadyOpen);
    EXPECT_EQ(file.Create(Path("other.iff")), kResErrAlreadyOpen);
    EXPECT_EQ(file.CountTypes(), 0);
    EXPECT_EQ(file.Close(), 0);
    // Nothing changed, so nothing was written: no directory block either.
    EXPECT_EQ(mFiles.mFiles["new.iff"].size(), 64u);
    EXPECT_EQ(file.Close(), kResErrNotOpen);

    EXPECT_EQ(file.Delete(Path("new.iff")), 0);
    EXPECT_EQ(file.Delete(Path("new.iff")), kResErrDeleteMissing);
}

TEST_F(ChunkFileTest, AddedResourcesSurviveCloseAndReopenThroughTheSavedDirectory)
{
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Create(Path("a.iff")), 0);
        ASSERT_EQ(file.Open(Path("a.iff")), 0);
        Put(file, kOBJD, 1, 10, "Chair");
        Put(file, kOBJD, 2, 20, "Table");
        // Deferred: added but never written until the file closes.
        file.Add(Data(30, 3), kSTR, 3, StackString<64>("Texts"), false);
        file.Add(Data(5, 9), kTPRP, 9, StackString<64>(""), false);
        EXPECT_EQ(file.Close(), 0);
    }
    const Bytes& stored = mFiles.mFiles["a.iff"];
    // The last four bytes of the 64-byte header hold the directory's offset, high byte first.
    const int mapOffset = ReadS32BE(stored.data() + 60);
    const std::vector<Seen> chain = Chain(stored);
    // Four resources plus the directory block, which closes the chain.
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain.back(), (Seen{mapOffset, kIFFMapType, chain.back().size, 0}));

    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("a.iff")), 0);
    EXPECT_EQ(file.GetSavedMapOffset(), mapOffset);
    // Three types were stored but two are counted: kTPRP is left out by this class.
    EXPECT_EQ(file.CountTypes(), 2);
    EXPECT_EQ(file.Count(kOBJD), 2);
    Memory::HandleNode* table = file.GetByName(kOBJD, StackString<64>("TABLE"), nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size, 20);
    EXPECT_EQ(static_cast<unsigned char*>(table->data)[19], 2);
    EXPECT_EQ(file.GetByID(kOBJD, 2, nullptr), table) << "lookups hand back the cached handle";
    short id = 0;
    file.GetID(table, &id);
    EXPECT_EQ(id, 2);
    Memory::HandleNode* texts = file.GetByIndex(kSTR, 1, nullptr);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->size, 30);
    // The behaviour chunk types are not reachable through this form.
    EXPECT_EQ(file.GetByID(kTPRP, 9, nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrNoSuchResource);
    // Reading changes nothing, so the directory is not written again.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(mFiles.mFiles["a.iff"], stored);
}

// The blocks in before are given by data size, while after lists offset and full block size, so 10
// bytes of data appear as 86. fragSize is the space left in free blocks, headers included.
struct ReuseCase
{
    const char* name;
    std::vector<Block> before;
    int dataSize;
    std::vector<Seen> after;
    int fragSize;
};

class ChunkFileReuse : public testing::TestWithParam<ReuseCase>
{
protected:
    MemoryFileManager mFiles;
};

// Compares the complete chain, so a neighbouring block that was moved or lost fails too, not just
// a wrong place for the new one.
TEST_P(ChunkFileReuse, PlacesTheNewBlock)
{
    const ReuseCase& row = GetParam();
    mFiles.mFiles["r.iff"] = Image(row.before);
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("r.iff")), 0);
    Memory::HandleNode* handle = Data(row.dataSize, 7);
    file.Add(handle, kOBJD, 7, StackString<64>("new"), false);
    file.Write(handle);
    ASSERT_EQ(file.GetError(), 0);
    EXPECT_EQ(Chain(mFiles.mFiles["r.iff"]), row.after);
    EXPECT_EQ(file.GetFragSize(), row.fragSize);
}

const unsigned int kO = Code("OBJD");

// A new block of 100 data bytes needs 176. Whole fills a gap of exactly that size. Split takes 176
// from a gap of 252 and leaves 76, just enough for a free block that is all header.
// TooSmallToSplitAppends has a gap of 200; the 24 bytes left over could not hold a header, so the
// gap stays and the block goes to 436. AdjacentFreeBlocksCoalesce joins 100 and 150 into the 250
// that 174 data bytes need.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ChunkFileReuse,
    testing::Values(ReuseCase{"Whole",
                              {{kO, 10, 1}, {kFree, 100}, {kO, 10, 2}},
                              100,
                              {{64, kO, 86, 1}, {150, kO, 176, 7}, {326, kO, 86, 2}},
                              0},
                    ReuseCase{"Split",
                              {{kO, 10, 1}, {kFree, 176}, {kO, 10, 2}},
                              100,
                              {{64, kO, 86, 1}, {150, kO, 176, 7}, {326, kFree, 76, 0}, {402, kO, 86, 2}},
                              76},
                    ReuseCase{"TooSmallToSplitAppends",
                              {{kO, 10, 1}, {kFree, 124}, {kO, 10, 2}},
                              100,
                              {{64, kO, 86, 1}, {150, kFree, 200, 0}, {350, kO, 86, 2}, {436, kO, 176, 7}},
                              200},
                    ReuseCase{"AdjacentFreeBlocksCoalesce",
                              {{kO, 10, 1}, {kFree, 24}, {kFree, 74}, {kO, 10, 2}},
                              174,
                              {{64, kO, 86, 1}, {150, kO, 250, 7}, {400, kO, 86, 2}},
                              0}),
    [](const testing::TestParamInfo<ReuseCase>& row) { return std::string(row.param.name); });

// Pins where the search for space begins, which decides between gaps that fit equally well. The
// file starts as a free block at 64 (176 bytes) and a resource at 240 (86 bytes), so it ends at
// 326.
TEST_F(ChunkFileTest, SpaceIsReusedNextFitFromTheLastBlockExamined)
{
    mFiles.mFiles["n.iff"] = Image({{kFree, 100}, {kO, 10, 1}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("n.iff")), 0);
    // Too big for the free block: appended, and the search now starts at the
    // end of the file.
    Put(file, kOBJD, 2, 500);
    // Fits the free block at the front, which lies behind the hint.
    Put(file, kOBJD, 3, 100);
    const std::vector<Seen> chain = Chain(mFiles.mFiles["n.iff"]);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].type, kFree);
    // The 500-byte resource took 326 to 902, being 576 with its header. The next one is appended
    // there although the gap at 64 has exactly its size.
    EXPECT_EQ(chain[3], (Seen{902, kO, 176, 3}));

    // After a reopen the search starts at the front again.
    ASSERT_EQ(file.CloseForReopen(), 0);
    ASSERT_EQ(file.Reopen(), 0);
    Memory::HandleNode* handle = file.GetByID(kOBJD, 3, nullptr);
    ASSERT_NE(handle, nullptr);
    // Removing id 3 frees the block at 902, so two gaps of 176 bytes now exist; landing at 64
    // shows that the search began at the front.
    file.Remove(handle);
    Put(file, kOBJD, 4, 100);
    EXPECT_EQ(Chain(mFiles.mFiles["n.iff"])[0], (Seen{64, kO, 176, 4}));
    EXPECT_EQ(file.Close(), 0);
    // Reopen needs the path that CloseForReopen keeps; a plain Close leaves none to use.
    EXPECT_EQ(file.Reopen(), kResErrNoReopenPath);
}

// removedBlockSize is a full block size, header included, and two such blocks are removed, so the
// freed space is twice this number.
struct DefragCase
{
    const char* name;
    int removedBlockSize;
    bool compacted;
};

class ChunkFileDefrag : public testing::TestWithParam<DefragCase>
{
protected:
    MemoryFileManager mFiles;
};

// Three sessions on one file: store three resources, remove the first two, then check the
// survivor. The second Close decides whether to compact; the test never calls Defrag itself.
TEST_P(ChunkFileDefrag, CompactsOnlyPastTheThreshold)
{
    const DefragCase& row = GetParam();
    const int dataSize = row.removedBlockSize - kIFFBlockHeaderSize;
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Create(Path("d.iff")), 0);
        ASSERT_EQ(file.Open(Path("d.iff")), 0);
        // Added to a file nothing else changed: closing must still write them.
        file.Add(Data(dataSize, 1), kOBJD, 1, StackString<64>(""), false);
        file.Add(Data(dataSize, 2), kOBJD, 2, StackString<64>(""), false);
        file.Add(Data(100, 3), kOBJD, 3, StackString<64>("kept"), false);
        ASSERT_EQ(file.Close(), 0);
    }
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(Path("d.iff")), 0);
        for (short id = 1; id <= 2; ++id)
        {
            file.Remove(file.GetByID(kOBJD, id, nullptr));
            ASSERT_EQ(file.GetError(), 0);
        }
        ASSERT_EQ(file.Close(), 0);
    }
    int freeBlocks = 0;
    for (const Seen& block : Chain(mFiles.mFiles["d.iff"]))
        freeBlocks += block.type == kFree;
    EXPECT_EQ(freeBlocks == 0, row.compacted);

    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("d.iff")), 0);
    Memory::HandleNode* kept = file.GetByName(kOBJD, StackString<64>("kept"), nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(kept->data)[99], 3);
    EXPECT_EQ(file.Count(kOBJD), 1);
}

// The removed blocks add up to 12000 and 8000 bytes; the first total must trigger compaction and
// the second must not.
INSTANTIATE_TEST_SUITE_P(Removed, ChunkFileDefrag,
                         testing::Values(DefragCase{"Bytes12000", 6000, true}, DefragCase{"Bytes8000", 4000, false}),
                         [](const testing::TestParamInfo<DefragCase>& row) { return std::string(row.param.name); });

// Resource 5 slides down from 20140 to 64, a shift of 20076 bytes for a block of 120076. Old and
// new ranges overlap, so a copy made piece by piece has to run from the front, or it would
// overwrite data it has not read yet.
TEST_F(ChunkFileTest, DefragmentationMovesDataLargerThanItsBuffer)
{
    mFiles.mFiles["m.iff"] = Image({{kFree, 20000}, {kO, 120000, 5}, {kFree, 100}, {kO, 10, 6}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("m.iff")), 0);
    ASSERT_EQ(file.Defrag(), 0);
    EXPECT_EQ(Chain(mFiles.mFiles["m.iff"]).size(), 4u) << "not written back before close";
    ASSERT_EQ(file.Close(), 0);
    const std::vector<Seen> chain = Chain(mFiles.mFiles["m.iff"]);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0], (Seen{64, kO, 120076, 5}));
    EXPECT_EQ(chain[1], (Seen{120140, kO, 86, 6}));
    EXPECT_EQ(chain[2].type, kIFFMapType);

    ASSERT_EQ(file.Open(Path("m.iff")), 0);
    Memory::HandleNode* big = file.GetByID(kOBJD, 5, nullptr);
    ASSERT_NE(big, nullptr);
    // The final byte is the one a copy loop would miss if it dropped its last partial buffer.
    EXPECT_EQ(static_cast<unsigned char*>(big->data)[119999], 5);
    ASSERT_NE(file.GetByID(kOBJD, 6, nullptr), nullptr);
}

TEST_F(ChunkFileTest, ReplacingAndResizingFreeTheOldBlock)
{
    mFiles.mFiles["w.iff"] = Image({});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("w.iff")), 0);
    Memory::HandleNode* first = Put(file, kOBJD, 1, 100);
    // The same size is rewritten in place.
    std::memset(first->data, 0x55, 100);
    file.Write(first);
    EXPECT_EQ(Chain(mFiles.mFiles["w.iff"]), (std::vector<Seen>{{64, kO, 176, 1}}));
    EXPECT_EQ(mFiles.mFiles["w.iff"][64 + 76], 0x55);

    // Another resource under the same id replaces the first.
    Put(file, kOBJD, 1, 200);
    // The replacement needs 276 bytes and cannot use the 176 just freed, so it goes to 240. The
    // freed block changes type but keeps id 1 in its header.
    EXPECT_EQ(Chain(mFiles.mFiles["w.iff"]), (std::vector<Seen>{{64, kFree, 176, 1}, {240, kO, 276, 1}}));
    EXPECT_EQ(file.GetFragSize(), 176);
    EXPECT_EQ(file.Count(kOBJD), 1);

    // Adding the handle the file already holds keeps its data.
    Memory::HandleNode* second = file.GetByID(kOBJD, 1, nullptr);
    // Here the new handle is the old one. Releasing the replaced resource before taking the new
    // one would free the very data being added.
    file.Add(second, kOBJD, 1, StackString<64>("renamed"), false);
    ASSERT_EQ(file.GetError(), 0);
    file.Write(second);
    ASSERT_EQ(file.GetError(), 0);
    EXPECT_EQ(second->size, 200);
    StackString<64> name;
    file.GetName(second, name);
    EXPECT_STREQ(name.c_str(), "renamed");
}

// A free id is one above the highest used of its type but at least 129: ids 1 and 5 give 129, id
// 300 gives 301, a type with no resources gives 129. A name already free is left alone; a taken
// one gets a number that makes it free.
TEST_F(ChunkFileTest, IdsAndNamesAreMadeUnique)
{
    mFiles.mFiles["u.iff"] = Image({{kO, 1, 1, 0, "Chair"}, {kO, 1, 5, 0, "chair0"}, {Code("STR#"), 1, 300}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("u.iff")), 0);
    EXPECT_EQ(file.FindUniqueID(kOBJD), 129);
    EXPECT_EQ(file.FindUniqueID(kSTR), 301);
    EXPECT_EQ(file.FindUniqueID(kBHAV), 129);

    StackString<64> name("Chair");
    file.FindUniqueName(kOBJD, name);
    // Chair0 is taken as well, since the stored chair0 differs only in case, so the count moves on
    // to 1.
    EXPECT_STREQ(name.c_str(), "Chair1");
    StackString<64> free("Sofa");
    file.FindUniqueName(kOBJD, free);
    EXPECT_STREQ(free.c_str(), "Sofa");

    // A name at full length makes room for its digits instead of being cut
    // back to a name that is taken.
    const std::string longName(63, 'x');
    Memory::HandleNode* handle = Data(1, 1);
    file.Add(handle, kOBJD, 9, StackString<64>(longName.c_str()), false);
    StackString<64> wanted(longName.c_str());
    file.FindUniqueName(kOBJD, wanted);
    // A StackString<64> holds 63 characters beside its zero. Appending 0 and cutting back would
    // give the taken name again, so one x makes room for the digit.
    EXPECT_EQ(std::string(wanted.c_str()), std::string(62, 'x') + "0");
}

TEST_F(ChunkFileTest, ChangedIdsAndNamesReachTheStoredHeader)
{
    mFiles.mFiles["s.iff"] = Image({{kO, 4, 1, 0, "old"}});
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(Path("s.iff")), 0);
        Memory::HandleNode* handle = file.GetByID(kOBJD, 1, nullptr);
        file.SetInfo(handle, 44, StackString<64>("new"), 0);
        EXPECT_EQ(file.GetError(), 0);
        // SetInfo has just given id 44; the later call must win, so 45 is what the reopened file
        // has to show.
        file.SetID(handle, 45);
        EXPECT_EQ(file.GetError(), 0);
        EXPECT_EQ(file.Close(), 0);
    }
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("s.iff")), 0);
    EXPECT_EQ(file.GetByID(kOBJD, 1, nullptr), nullptr);
    Memory::HandleNode* handle = file.GetByName(kOBJD, StackString<64>("new"), nullptr);
    ASSERT_NE(handle, nullptr);
    short id = 0;
    file.GetID(handle, &id);
    EXPECT_EQ(id, 45);
}

// Stands in for a real byte-order callback: the mark on the first byte shows that it ran. Empty
// data has no byte to mark.
void MarkConverted(void* data, int size)
{
    if (size > 0)
        static_cast<unsigned char*>(data)[0] = 0xEE;
}

// A lookup without a callback returns the flagged data as stored, with the flag still set; a
// lookup with one converts the data and clears the flag.
TEST_F(ChunkFileTest, DataStoredLittleEndianIsConvertedOnceByTheCallback)
{
    mFiles.mFiles["le.iff"] = Image({{kO, 4, 1, kResFlagLittleEndian}, {kO, 4, 2}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("le.iff")), 0);
    Memory::HandleNode* raw = file.GetByID(kOBJD, 1, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(raw->data)[0], 1);
    EXPECT_TRUE(file.IsLittleEndian(raw));

    // Detach takes the handle out of the file, so the next lookup has to read the stored data
    // again instead of handing back the cached handle. From here on the test owns raw and frees it
    // at the end.
    file.Detach(raw);
    ASSERT_EQ(file.GetError(), 0);
    Memory::HandleNode* converted = file.GetByID(kOBJD, 1, MarkConverted);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(converted->data)[0], 0xEE);
    EXPECT_FALSE(file.IsLittleEndian(converted));
    // Data not marked is never handed to the callback.
    Memory::HandleNode* plain = file.GetByID(kOBJD, 2, MarkConverted);
    EXPECT_EQ(static_cast<unsigned char*>(plain->data)[0], 2);
    Memory::HFree(raw);
}

// A failed lookup only answers null, so the reason has to come from GetError. Outputs differ on
// failure: GetName empties the string, GetID leaves the number as it was, GetIndex sets 0.
TEST_F(ChunkFileTest, LookupsAndQueriesRecordTheirCodes)
{
    mFiles.mFiles["q.iff"] = Image({{kO, 4, 1, 0, "one"}});
    IFFResFile2 file;
    Memory::HandleNode* stranger = Data(4, 0);
    EXPECT_EQ(file.GetByID(kOBJD, 1, nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrNotOpen);
    // On an error the answer is true, so only GetError tells this apart from marked data.
    EXPECT_TRUE(file.IsLittleEndian(stranger));
    EXPECT_EQ(file.GetError(), kResErrNotOpen);

    ASSERT_EQ(file.Open(Path("q.iff")), 0);
    EXPECT_EQ(file.GetByID(kOBJD, 2, nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrNoSuchResource);
    EXPECT_EQ(file.GetByIndex(kOBJD, 0, nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrNoSuchResource);
    EXPECT_EQ(file.GetByName(kOBJD, StackString<64>(""), nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrUnknownHandle);
    EXPECT_EQ(file.GetByName(kOBJD, StackString<64>("two"), nullptr), nullptr);
    EXPECT_EQ(file.GetError(), kResErrUnknownHandle);
    // Type indexes count from 1: with one type stored, 1 is valid and 2 is past the end.
    EXPECT_EQ(file.GetIndType(2), 0);
    EXPECT_EQ(file.GetError(), kResErrTypeIndexRange);
    EXPECT_EQ(file.GetIndType(1), kOBJD);
    // An untagged resource answers for any language it has no version of.
    EXPECT_NE(file.GetByIDAndLanguage(kOBJD, 1, 5, nullptr), nullptr);

    StackString<64> name("kept");
    file.GetName(stranger, name);
    EXPECT_EQ(file.GetError(), kResErrNoSuchResource);
    EXPECT_STREQ(name.c_str(), "");
    EXPECT_EQ(file.GetResType(stranger), 0);
    EXPECT_EQ(file.GetError(), kResErrNoSuchResource);
    short id = 77;
    file.GetID(stranger, &id);
    EXPECT_EQ(id, 77);
    EXPECT_TRUE(file.IsLittleEndian(stranger));
    EXPECT_EQ(file.GetError(), kResErrUnknownHandle);
    short index = 9;
    file.GetIndex(file.GetByID(kOBJD, 1, nullptr), &index);
    EXPECT_EQ(file.GetError(), kResErrUnsupported);
    EXPECT_EQ(index, 0);
    file.Load(stranger);
    EXPECT_EQ(file.GetError(), kResErrUnsupported);
    for (auto call : {&IFFResFile2::Write, &IFFResFile2::Remove, &IFFResFile2::Detach})
    {
        (file.*call)(stranger);
        EXPECT_EQ(file.GetError(), kResErrUnknownHandle);
    }
    // The file never owned it, so releasing it leaves it alone.
    file.Release(stranger);
    EXPECT_EQ(file.GetError(), kResErrUnknownHandle);
    Memory::HFree(stranger);
}

// Detach has to store unsaved data before it lets go of a handle. When that write fails the handle
// must stay with the file, so that the write can be tried again.
TEST_F(ChunkFileTest, FailedWritesAreReportedAndLoseNothing)
{
    mFiles.mFiles["f.iff"] = Image({{kO, 4, 1}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("f.iff")), 0);
    Memory::HandleNode* handle = Data(8, 8);
    file.Add(handle, kOBJD, 2, StackString<64>(""), false);
    mFiles.mRefuseWrites = true;
    file.Detach(handle);
    EXPECT_EQ(file.GetError(), kMemFileFlushFailed);
    // Still the file's: it can be written once the device takes writes again.
    EXPECT_EQ(file.GetByID(kOBJD, 2, nullptr), handle);
    mFiles.mRefuseWrites = false;
    file.Detach(handle);
    ASSERT_EQ(file.GetError(), 0);
    Memory::HFree(handle);

    Put(file, kOBJD, 3, 8);
    mFiles.mRefuseWrites = true;
    // Close reports the failed write but still closes, so ValidFile is false despite the error.
    EXPECT_EQ(file.Close(), kMemFileFlushFailed);
    EXPECT_FALSE(file.ValidFile());
}

TEST_F(ChunkFileTest, OpenWithFlagsStartsAFreshFile)
{
    mFiles.mFiles["t.iff"] = Image({{kO, 4, 1}});
    IFFResFile2 file;
    ASSERT_EQ(file.Open(Path("t.iff"), iResFile::kOpenTruncate), 0);
    EXPECT_EQ(file.Count(kOBJD), 0);
    ASSERT_EQ(file.Close(), 0);
    ASSERT_EQ(file.Open(Path("missing.iff"), iResFile::kOpenCreateIfMissing), 0);
    EXPECT_TRUE(file.ValidFile());
}

struct CorruptCase
{
    const char* name;
    Bytes file;
    int error; // 0: opens (the damage is set aside)
};

class CorruptChunkFile : public testing::TestWithParam<CorruptCase>
{
protected:
    MemoryFileManager mFiles;
};

// Runs the same bytes through the plain class and the behaviour one, which must agree. A refused
// file has to leave the object closed and empty; resources kept from the failed attempt would
// raise the good file's count above 1.
TEST_P(CorruptChunkFile, IsRefusedCleanly)
{
    const CorruptCase& row = GetParam();
    mFiles.mFiles["bad.iff"] = row.file;
    mFiles.mFiles["good.iff"] = Image({{kO, 4, 1}});
    for (bool behaviour : {false, true})
    {
        IFFResFile2 plain;
        IFFBehResFile beh;
        IFFResFile2& file = behaviour ? static_cast<IFFResFile2&>(beh) : plain;
        EXPECT_EQ(file.Open(Path("bad.iff")), row.error);
        EXPECT_EQ(file.ValidFile(), row.error == 0);
        if (row.error == 0)
        {
            // What remains readable reads whole.
            for (short i = 1; i <= file.Count(kOBJD); ++i)
                EXPECT_NE(file.GetByIndex(kOBJD, i, nullptr), nullptr);
            EXPECT_EQ(file.Close(), 0);
        }
        EXPECT_EQ(file.Open(Path("good.iff")), 0) << "nothing of the refused file lingers";
        EXPECT_EQ(file.Count(kOBJD), 1);
    }
}

Bytes WithByte(Bytes file, std::size_t at, unsigned char value)
{
    file[at] = value;
    return file;
}

Bytes Truncated(Bytes file, std::size_t size)
{
    file.resize(size);
    return file;
}

Bytes Appended(Bytes file, std::size_t count)
{
    file.insert(file.end(), count, 0x41);
    return file;
}

// A file with a saved directory, made by the chunk file itself.
Bytes WithSavedMap()
{
    // This runs outside a fixture, so it brings its own manager, declared before the file and
    // therefore destroyed after it.
    MemoryFileManager files;
    IFFResFile2 file;
    file.Create(Path("m.iff"));
    file.Open(Path("m.iff"));
    file.Add(Data(10, 1), kOBJD, 1, StackString<64>("a"), false);
    file.Add(Data(10, 2), kOBJD, 2, StackString<64>("b"), false);
    file.Close();
    return files.mFiles["m.iff"];
}

Bytes WithMapOffset(int offset)
{
    Bytes file = WithSavedMap();
    WriteS32BE(file.data() + 60, offset);
    return file;
}

int SavedMapOffset()
{
    const Bytes file = WithSavedMap();
    return ReadS32BE(file.data() + 60);
}

// The saved directory's first entry moved to another offset.
Bytes WithMapEntryAt(int offset)
{
    Bytes file = WithSavedMap();
    const int map = ReadS32BE(file.data() + 60);
    // Block header, record header, fragment size, list count, type, count.
    const std::size_t entry = static_cast<std::size_t>(map) + 76 + 12 + 16;
    // Directory entries are stored low byte first, although the offset in the file header is high
    // byte first. The 16 above is four 4-byte fields, after which the first node begins with its
    // offset.
    WriteU32LE(file.data() + entry, static_cast<unsigned int>(offset));
    return file;
}

Bytes WithMapBodyCut()
{
    Bytes file = WithSavedMap();
    const int map = ReadS32BE(file.data() + 60);
    IFFHeader header;
    header.Read(file.data() + map);
    // A directory block too short for its own entries.
    header.size = 76 + 12 + 6;
    header.Write(file.data() + map);
    // The file has to end where the shortened block ends. Otherwise the bytes after it would be
    // stray and a walk would refuse the file, while this case is meant to open.
    return Truncated(file, static_cast<std::size_t>(map) + header.size);
}

// Damage to the chain refuses the file; damage inside the directory does not, because the
// resources can still be found by walking the blocks. Sizes sit at the limits: 75 is one less than
// a block header, 81 is one more than the 80 bytes really there, and 0 would keep a walk on the
// same spot. The free block in MapOffsetAtAFreeBlock starts at 64 + 80 = 144. A bad directory
// offset answers kResErrAlreadyOpen though no file is open, but the '2', '0' header opens despite
// its offset of 1234.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptChunkFile,
    testing::Values(
        CorruptCase{"Empty", {}, kMemFileEndOfFile},
        CorruptCase{"ShortHeader", Truncated(Image({}), 40), kMemFileEndOfFile},
        CorruptCase{"CreditTextChanged", WithByte(Image({}), 40, 'x'), kResErrNotChunkFile},
        CorruptCase{"TemplateTextChanged", WithByte(Image({}), 0, 'J'), kResErrNotChunkFile},
        CorruptCase{"Version31", Image({}, '3', '1'), kResErrNotChunkFile},
        CorruptCase{"Version20Walks", Image({{kO, 4, 1}}, '2', '0', 1234), 0},
        CorruptCase{"BlockSmallerThanItsHeader", Image({{kO, 4, 1}, {kO, 4, 2, 0, "", 75}}), kResErrBadBlock},
        CorruptCase{"BlockOfSizeZero", Image({{kO, 4, 1}, {kO, 0, 2, 0, "", 0}}), kResErrBadBlock},
        CorruptCase{"BlockPastTheEnd", Image({{kO, 4, 1}, {kO, 4, 2, 0, "", 81}}), kResErrBadBlock},
        CorruptCase{"BlockOverTheLimit", Image({{kO, 4, 1, 0, "", 0x40000001}}), kResErrBadBlock},
        CorruptCase{"StrayBytesAtTheEnd", Appended(Image({{kO, 4, 1}}), 30), kResErrBadBlock},
        CorruptCase{"MapOffsetPastTheEnd", WithMapOffset(0x7FFFFF00), kResErrAlreadyOpen},
        CorruptCase{"MapOffsetNegative", WithMapOffset(-76), kResErrAlreadyOpen},
        CorruptCase{"MapOffsetInsideABlock", WithMapOffset(SavedMapOffset() + 4), kResErrAlreadyOpen},
        CorruptCase{"MapOffsetAtAResource", WithMapOffset(64), kResErrAlreadyOpen},
        CorruptCase{"MapOffsetAtAFreeBlock", Image({{kO, 4, 1}, {kFree, 10}}, '2', '5', 144), kResErrAlreadyOpen},
        CorruptCase{"MapEntryInsideABlockWalksInstead", WithMapEntryAt(70), 0},
        CorruptCase{"MapEntryPastTheEndWalksInstead", WithMapEntryAt(0x7FFFFFF0), 0},
        CorruptCase{"MapBodyCutWalksInstead", WithMapBodyCut(), 0}),
    [](const testing::TestParamInfo<CorruptCase>& row) { return std::string(row.param.name); });

// The directory a chunk file saves into itself, as the stored block: the
// block header, then fragment size and per type its nodes (offset, id,
// stored flags, name and its zero; names of odd length need no pad byte).
TEST(IFFResMap, SavedDirectoryBytes)
{
    IFFResMap map;
    map.SetFragSize(0x120);
    struct Row
    {
        unsigned int type;
        int offset;
        short id;
        short storedFlags;
        const char* name;
    };
    const Row rows[] = {{0x4F424A44, 64, 1, 0x0010, "abc"}, // 'OBJD'
                        {0x4F424A44, 0x1000, -2, 0, "x"},
                        {0x53545223, 200, 300, 0x0030, "lan"}}; // 'STR#'
    for (const Row& row : rows)
    {
        IFFResNode* node = map.MakeNewNode(row.type);
        node->offset = row.offset;
        node->id = row.id;
        node->storedFlags = row.storedFlags;
        node->name.copy(row.name);
    }
    SimpleReconObject<IFFResMap> wrapped(&map, 0x72736D70); // 'rsmp'
    Memory::HandleNode* handle = ReconBuilder::Compact(&wrapped, 0);
    ASSERT_NE(handle, nullptr);
    const auto* data = static_cast<const std::uint8_t*>(handle->data);
    const std::vector<std::uint8_t> block(data, data + handle->size);
    // Numbers are stored low byte first: id -2 becomes FE FF and offset 0x1000 becomes 00 10 00
    // 00. The tags follow the same rule, so OBJD appears as 44 4A 42 4F.
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x00, 0x00, // not converted
        0x00, 0x00, 0x00, 0x00, // version 0
        0x70, 0x6D, 0x73, 0x72, // 'rsmp'
        0x20, 0x01, 0x00, 0x00, // fragment size
        0x02, 0x00, 0x00, 0x00, // types
        0x44, 0x4A, 0x42, 0x4F, // 'OBJD'
        0x02, 0x00, 0x00, 0x00, // nodes
        0x40, 0x00, 0x00, 0x00, 0x01, 0x00, 0x10, 0x00, 'a',  'b',  'c',  0x00, 0x00,
        0x10, 0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 'x',  0x00, 0x23, 0x52, 0x54, 0x53, // 'STR#'
        0x01, 0x00, 0x00, 0x00,                                                       // nodes
        0xC8, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x30, 0x00, 'l',  'a',  'n',  0x00,
    };
    EXPECT_EQ(block, expected);
    Memory::HFree(handle);

    IFFResMap read;
    SimpleReconObject<IFFResMap> readInto(&read, 0x72736D70);
    std::vector<std::uint8_t> bytes = expected;
    // This handle lives on the stack and borrows the vector's memory, so it must not go to HFree,
    // and bytes has to outlive the call.
    Memory::HandleNode stored{};
    stored.data = bytes.data();
    stored.size = static_cast<int>(bytes.size());
    ASSERT_EQ(ReconBuilder::Reconstitute(&readInto, &stored, nullptr), 0);
    EXPECT_EQ(read.GetFragSize(), 0x120);
    ASSERT_EQ(read.CountTypes(), 2);
    IFFResNode* second = read.GetNode(0x4F424A44, -2, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->offset, 0x1000);
    EXPECT_STREQ(second->name.c_str(), "x");
    IFFResNode* text = read.GetNode(0x53545223, 300, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->flags, 0x0030);
}

} // namespace
