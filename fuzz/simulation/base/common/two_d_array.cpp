// Two-dimensional arrays, stateful: the array starts with a shape of its own,
// then the operations read stored forms into it (the world grid reads its
// layers into arrays that already have a size), write it to a resource file
// and read that back, resize and clear it. Whatever a read accepts leaves a
// block that fits the counts; whatever is written reads back the same.
#include "foundation/io/EMagic.h"
#include "fuzz/FuzzOps.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/common/c2DArray.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tests/simulation/base/chunk/FakeResFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using fuzzops::Check;
constexpr int kType = static_cast<int>(MakeMagic("Arry"));

std::vector<unsigned char> Cells(const _c2DArray& array)
{
    if (!array.GetBlock())
        return {};
    const unsigned char* first = array.GetRow(0);
    return std::vector<unsigned char>(first, first + array.GetCellBytes());
}

// The block holds the row table and exactly the cells the counts say; the
// last cell byte is touched so that the sanitizers see a short block.
void CheckShape(const _c2DArray& array)
{
    if (!array.GetBlock())
        return;
    const long rows = array.GetRows();
    const long cells = array.GetCellsPerRow();
    Check(rows > 0 && cells > 0 && array.GetCellSize() > 0, "a block with counts", rows, cells);
    const unsigned long bytes = static_cast<unsigned long>(rows * cells * array.GetCellSize());
    Check(array.GetBlockSize() == sizeof(void*) * static_cast<unsigned long>(rows) + bytes, "block size",
          static_cast<long long>(array.GetBlockSize()), static_cast<long long>(bytes));
    volatile unsigned char last = array.GetRow(static_cast<int>(rows - 1))[cells * array.GetCellSize() - 1];
    (void)last;
}

void CheckSame(const _c2DArray& copy, const _c2DArray& array, const char* what)
{
    // An array without a block is stored as holding no cells.
    if (!array.GetBlock())
    {
        Check(!copy.GetBlock(), what);
        return;
    }
    Check(copy.GetCellSize() == array.GetCellSize(), what, copy.GetCellSize(), array.GetCellSize());
    Check(copy.GetRows() == array.GetRows(), what, copy.GetRows(), array.GetRows());
    Check(copy.GetCellsPerRow() == array.GetCellsPerRow(), what, copy.GetCellsPerRow(), array.GetCellsPerRow());
    Check(Cells(copy) == Cells(array), what);
}

void Put(FakeResFile& file, short id, const std::vector<unsigned char>& bytes)
{
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(bytes.size()));
    if (!handle)
        return;
    if (!bytes.empty())
        std::memcpy(handle->data, bytes.data(), bytes.size());
    StackString<64> name;
    file.Add(handle, kType, id, name, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    _c2DArray array(1 + ops.Byte() % 8, ops.Byte() % 9, ops.Byte() % 9, "fuzz");
    _c2DArray other(1 + ops.Byte() % 8, ops.Byte() % 9, ops.Byte() % 9, "other");
    FakeResFile file;
    Put(file, 1, input.data);
    // Without operations, the one read the stateless target did.
    if (ops.Done())
    {
        ReconBuffer reader(input.data.data(), static_cast<int>(input.data.size()), ReconBuffer::kRead);
        array.DoStream(&reader, false);
        CheckShape(array);
    }
    for (int step = 0; step < 32 && !ops.Done(); ++step)
    {
        switch (ops.Byte() % 6)
        {
        case 0: // the stored form, read into the array as it is
        {
            ReconBuffer reader(input.data.data(), static_cast<int>(input.data.size()), ReconBuffer::kRead);
            array.DoStream(&reader, false);
            CheckShape(array);
            break;
        }
        case 1: // a record of the file: the stored one (id 1) or a saved one
        {
            const short id = static_cast<short>(1 + ops.Byte() % 2);
            array.ReadFromDisk(&file, kType, id, nullptr);
            CheckShape(array);
            break;
        }
        case 2: // saved under id 2, read back into the other array
        {
            const bool packed = ops.Byte() & 1;
            Check(array.WriteToDisk(&file, kType, 2, packed) == 0, "writing to the file");
            Check(other.ReadFromDisk(&file, kType, 2, nullptr) == 0, "reading back what was written");
            CheckShape(other);
            CheckSame(other, array, "the file's copy");
            break;
        }
        case 3:
            array.SetSize(ops.Byte() % 17, ops.Byte() % 17);
            CheckShape(array);
            break;
        case 4: // through the save stream in memory, into the other array
        {
            const bool packed = ops.Byte() & 1;
            ReconBuffer counter;
            array.DoStream(&counter, packed);
            std::vector<unsigned char> stored(static_cast<std::size_t>(counter.GetPosition()));
            ReconBuffer writer(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kWrite);
            array.DoStream(&writer, packed);
            Check(!writer.Failed() && writer.GetPosition() == counter.GetPosition(), "writing what was counted",
                  writer.GetPosition(), counter.GetPosition());
            ReconBuffer reader(stored.data(), static_cast<int>(stored.size()), ReconBuffer::kRead);
            other.DoStream(&reader, false);
            Check(!reader.Failed(), "reading back what was written");
            CheckShape(other);
            CheckSame(other, array, "the stream's copy");
            break;
        }
        case 5:
            array.ClearBytes(static_cast<signed char>(ops.Byte()));
            break;
        }
    }
    return 0;
}
