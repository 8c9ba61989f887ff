/*
 * Checks a two-dimensional array whose single block holds a table of row pointers followed by the
 * cells, through sizing, naming, copying and its stored forms: plain, packed and an older raw
 * image. Stream tests write a source with Streamed and read the bytes into a target of another
 * shape, so the stored head has to supply the sizes. File tests go through a fake resource file
 * under the type kArry. The allocation hooks are static and shared by the arrays, so a test that
 * swaps them has to put them back.
 */
#include "foundation/io/EMagic.h"
#include "tests/simulation/base/chunk/FakeResFile.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/common/c2DArray.h"
#include "simulation/base/save/NghLayout.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

const int kArry = static_cast<int>(MakeMagic("Arry"));

// Wraps the bytes in a main-heap handle of exactly their length, because readers check the stored
// sizes against the handle. The last argument marks the data as not little-endian, which fits the
// raw images here with their high byte first.
void Put(FakeResFile& file, short id, const Bytes& bytes)
{
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(handle->data));
    StackString<64> name;
    file.Add(handle, kArry, id, name, false);
}

TEST(c2DArray, RowsFollowTheRowTable)
{
    c2DArray<unsigned short> array(3, 4, "Floor");
    // One pointer per row comes first, then 3 rows of 4 cells of 2 bytes, which makes 24. Each row
    // is therefore 8 bytes long and starts right where the one before it ends.
    EXPECT_EQ(array.GetBlockSize(), 3 * sizeof(void*) + 24);
    EXPECT_EQ(array.GetRow(1) - array.GetRow(0), 8);
    EXPECT_EQ(array.GetRow(2) - array.GetRow(1), 8);
    EXPECT_EQ(array.GetRow(0), static_cast<unsigned char*>(array.GetBlock()) + 3 * sizeof(void*));
    // The valid rows are 0 to 2; an index equal to the row count gives null instead of the address
    // past the cells.
    EXPECT_EQ(array.GetRow(3), nullptr);
    // Sizing to no rows succeeds and leaves no block, so a null block alone does not mean that an
    // allocation failed.
    EXPECT_TRUE(array.SetSize(0, 4));
    EXPECT_EQ(array.GetBlock(), nullptr);
}

TEST(c2DArray, NamesStayUniqueAmongLiveArrays)
{
    auto first = std::make_unique<_c2DArray>(1, 1, 1, "Floor");
    auto second = std::make_unique<_c2DArray>(1, 1, 1, "Floor");
    auto third = std::make_unique<_c2DArray>(1, 1, 1, "Floor");
    EXPECT_STREQ(first->GetName().c_str(), "Floor");
    EXPECT_STREQ(second->GetName().c_str(), "Floor0");
    EXPECT_STREQ(third->GetName().c_str(), "Floor1");
    // Destroying the second array gives its suffix back, so the next "Floor" becomes "Floor0"
    // again and not "Floor2".
    second.reset();
    _c2DArray again(1, 1, 1, "Floor");
    EXPECT_STREQ(again.GetName().c_str(), "Floor0");
    // Lookup goes by the name made unique, not by the name passed to the constructor.
    EXPECT_EQ(_c2DArray::GetArray("Floor1"), third.get());
}

TEST(c2DArray, CopyFromNeedsTheSameShape)
{
    _c2DArray a(1, 2, 2, "a"), b(1, 2, 3, "b"), c(1, 2, 2, "c");
    // b has 3 cells a row where a has 2. The copy is dropped without a report and a keeps its
    // zeros, so a caller who needs the data must compare the shapes first.
    b.ClearBytes(7);
    a.CopyFrom(&b);
    EXPECT_EQ(a.GetRow(0)[0], 0);
    c.ClearBytes(9);
    a.CopyFrom(&c);
    EXPECT_EQ(a.GetRow(1)[1], 9);
}

// Gives the bytes that DoStream writes; the packed flag chooses the form.
Bytes Streamed(_c2DArray& array, bool packed)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { array.DoStream(buffer, packed); });
}

// The packed blocks after the 20-byte head of the stored form.
Bytes PackedBlocks(const Bytes& cells)
{
    // One row of one-byte cells makes the cell data equal to the input, so no row edge or cell
    // size affects the expected blocks.
    _c2DArray array(1, 1, static_cast<int>(cells.size()), "p");
    std::copy(cells.begin(), cells.end(), array.GetRow(0));
    Bytes bytes = Streamed(array, true);
    return Bytes(bytes.begin() + 20, bytes.end());
}

// Each block opens with a 16-bit count, low byte first, whose top bit marks a run. Twenty fives
// give 0x8014, then the value and a zero byte. In the second row 1, 2, 3 are copied behind a count
// of 3 and padded to an even length, then ten zeros become the run 0x800A. Seven nines are one
// short of a run, so they are copied with a pad byte.
TEST(c2DArray, PackingFindsRunsOfEightOrMore)
{
    struct Row
    {
        Bytes cells;
        Bytes blocks;
    } rows[] = {
        {Bytes(20, 5), {0x14, 0x80, 5, 0}},
        {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 1, 2, 3, 0, 0x0A, 0x80, 0, 0}},
        {{9, 9, 9, 9, 9, 9, 9}, {7, 0, 9, 9, 9, 9, 9, 9, 9, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PackedBlocks(row.cells), row.blocks);
}

TEST(c2DArray, BothStoredFormsReadBack)
{
    for (bool packed : {false, true})
    {
        _c2DArray source(2, 5, 70, "source");
        // A row is 70 cells of 2 bytes, 140 in all. The first 60 bytes are equal and pack as a
        // run, while from row 1 on the rest varies and has to be copied, so the packed form meets
        // both kinds of block.
        for (int r = 0; r < 5; ++r)
            for (int i = 0; i < 140; ++i)
                source.GetRow(r)[i] = static_cast<unsigned char>(i < 60 ? 3 : (i * r) & 0xFF);
        Bytes bytes = Streamed(source, packed);
        _c2DArray target(1, 0, 0, "target");
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        // The flag is false even when the bytes are packed: on reading, the stored data tells its
        // own form and the argument does not have to match.
        target.DoStream(&reader, false);
        ASSERT_FALSE(reader.Failed());
        EXPECT_EQ(target.GetCellSize(), 2);
        ASSERT_EQ(target.GetRows(), 5);
        EXPECT_EQ(Bytes(target.GetRow(0), target.GetRow(0) + 700), Bytes(source.GetRow(0), source.GetRow(0) + 700));
    }
}

TEST(c2DArray, BadStoredFormsFailTheStream)
{
    _c2DArray source(1, 2, 16, "s");
    source.ClearBytes(4);
    Bytes packed = Streamed(source, true);
    Bytes tooLong = packed;
    // The low count byte makes the run 64 bytes long, while 2 rows of 16 cells hold only 32.
    // Written unchecked, it would pass the end of the block.
    tooLong[20] = 0x40; // a run longer than the cells
    Bytes hugeRows = packed;
    // Read low byte first, these four bytes are 0x3FFFFFFF. Multiplied by 16 cells a row this no
    // longer fits in 32 bits, so a size computed without an overflow check could come out small.
    hugeRows[4] = 0xFF;
    hugeRows[5] = 0xFF;
    hugeRows[6] = 0xFF;
    hugeRows[7] = 0x3F;
    // After the 20-byte head only the first block's count is left; its value is cut off.
    Bytes cut(packed.begin(), packed.begin() + 22);
    for (Bytes* bytes : {&tooLong, &hugeRows, &cut})
    {
        _c2DArray target(1, 0, 0, "t");
        ReconBuffer reader(bytes->data(), static_cast<int>(bytes->size()), ReconBuffer::kRead);
        target.DoStream(&reader, false);
        EXPECT_TRUE(reader.Failed());
    }
}

TEST(c2DArray, TheRawImageIsCheckedAgainstItsHandle)
{
    FakeResFile file;
    // cell size 1, 2 rows, 3 cells a row, 2 unread bytes, 2 row pointers, cells
    Bytes raw = {0, 1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    Put(file, 1, raw);
    // One byte less than the 22 that the head calls for: 8 for the head, 2 times 4 for the row
    // pointers and 6 cells. The stored pointers take 4 bytes each whatever the pointer size of the
    // build.
    Bytes shortRaw(raw.begin(), raw.end() - 1);
    Put(file, 2, shortRaw);
    _c2DArray array(1, 0, 0, "raw");
    EXPECT_EQ(array.ReadFromDisk(&file, kArry, 2, nullptr), -1);
    ASSERT_EQ(array.ReadFromDisk(&file, kArry, 1, nullptr), 0);
    EXPECT_EQ(array.GetRows(), 2);
    // The row pointers in the image are zero, yet row 1 is found, so the reader builds its own
    // table and does not take the stored one.
    EXPECT_EQ(array.GetRow(1)[2], 6);
}

// The world grid reads its layers into arrays that already have their
// counts, so a stored cell size other than the array's must not reuse the
// old block: 4 x 4 cells of 4 bytes would be written into 4 x 4 of 1 byte.
TEST(c2DArray, AStoredCellSizeOtherThanTheArraysMakesANewBlock)
{
    // Blocks of the system allocator, whose edges the sanitizers watch.
    struct SystemBlocks
    {
        // These initialisers save the current hooks before the constructor body replaces them.
        _c2DArray::AllocFn alloc = _c2DArray::m_pfnAlloc;
        _c2DArray::FreeFn free = _c2DArray::m_pfnFree;
        SystemBlocks()
        {
            _c2DArray::m_pfnAlloc = [](unsigned long size) -> void* { return std::malloc(size); };
            _c2DArray::m_pfnFree = [](void* block) { std::free(block); };
        }
        // The object is declared before the arrays and so is destroyed after them. Blocks from
        // malloc are thus released while the matching free hook is still in place.
        ~SystemBlocks()
        {
            _c2DArray::m_pfnAlloc = alloc;
            _c2DArray::m_pfnFree = free;
        }
    } systemBlocks;

    _c2DArray source(4, 4, 4, "wide");
    // The cells get the values 1 to 64, none of them zero, so a cell that was never read cannot
    // pass for a stored one.
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 16; ++i)
            source.GetRow(r)[i] = static_cast<unsigned char>(16 * r + i + 1);
    const Bytes cells(source.GetRow(0), source.GetRow(0) + 64);
    // The older raw image of the same array.
    Bytes raw = {0, 4, 0, 4, 0, 4, 0, 0};
    // Room for the 4 row pointers of 4 bytes that stand between the head and the cells.
    raw.resize(raw.size() + 16, 0);
    raw.insert(raw.end(), cells.begin(), cells.end());

    enum class Form
    {
        plain,
        packed,
        rawImage
    };
    // The old cell sizes lie on both sides of the stored 4. With 1 the old cells take 16 bytes and
    // 64 would overrun them; with 8 the data would fit, but the rows would lie 32 bytes apart
    // instead of 16.
    for (Form form : {Form::plain, Form::packed, Form::rawImage})
        for (int oldCellSize : {1, 8})
        {
            SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(form) << ", cells of " << oldCellSize);
            _c2DArray target(oldCellSize, 4, 4, "narrow");
            if (form == Form::rawImage)
            {
                FakeResFile file;
                Put(file, 1, raw);
                ASSERT_EQ(target.ReadFromDisk(&file, kArry, 1, nullptr), 0);
            }
            else
            {
                Bytes bytes = Streamed(source, form == Form::packed);
                ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
                target.DoStream(&reader, false);
                ASSERT_FALSE(reader.Failed());
            }
            EXPECT_EQ(target.GetCellSize(), 4);
            EXPECT_EQ(target.GetBlockSize(), 4 * sizeof(void*) + 64);
            ASSERT_NE(target.GetRow(3), nullptr);
            EXPECT_EQ(target.GetRow(3) - target.GetRow(2), 16);
            EXPECT_EQ(Bytes(target.GetRow(0), target.GetRow(0) + 64), cells);
        }
}

TEST(c2DArray, AFailedSizingKeepsTheCounts)
{
    _c2DArray array(1, 2, 2, "a");
    const _c2DArray::AllocFn alloc = _c2DArray::m_pfnAlloc;
    // The array already has a block when the hook starts to fail. The result is kept in a variable
    // and the hook restored before anything is checked, so later allocations work again.
    _c2DArray::m_pfnAlloc = [](unsigned long) -> void* { return nullptr; };
    const bool sized = array.SetSize(3, 5);
    _c2DArray::m_pfnAlloc = alloc;
    EXPECT_FALSE(sized);
    EXPECT_EQ(array.GetBlock(), nullptr);
    // The counts are the 3 and 5 asked for although there is no block. Code that walks the rows
    // must therefore test the block or the row pointer, not the counts.
    EXPECT_EQ(array.GetRows(), 3);
    EXPECT_EQ(array.GetCellsPerRow(), 5);
    EXPECT_EQ(array.GetRow(0), nullptr);
    array.ClearBytes(1); // nothing to clear
    // Written so, it holds no cells and says so.
    Bytes bytes = Streamed(array, false);
    // The only byte set is the cell size of 1 at offset 12. The counts go out as zero and not as 3
    // and 5, so that a reader does not wait for 15 cells that were never written.
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    _c2DArray copy(1, 2, 2, "copy");
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    copy.DoStream(&reader, false);
    EXPECT_FALSE(reader.Failed());
    // The copy began with a 2 by 2 block; reading an empty array drops it and is no failure.
    EXPECT_EQ(copy.GetBlock(), nullptr);
    EXPECT_TRUE(array.SetSize(3, 5)) << "the same counts without a block are sized again";
    EXPECT_EQ(array.GetRow(2)[4], 0);
}

TEST(c2DArray, WritesToAFileAndReadsBack)
{
    FakeResFile file;
    _c2DArray source(1, 30, 30, "grid");
    source.ClearBytes(1);
    // One cell unlike the other 899, at byte 7 * 30 + 3 = 213, shows that positions survive as
    // well as values.
    source.GetRow(7)[3] = 42;
    ASSERT_EQ(source.WriteToDisk(&file, kArry, 5, true), 0);
    _c2DArray target(1, 0, 0, "copy");
    ASSERT_EQ(target.ReadFromDisk(&file, kArry, 5, nullptr), 0);
    EXPECT_EQ(target.GetRow(7)[3], 42);
    EXPECT_EQ(target.GetRow(29)[29], 1);
}

} // namespace
