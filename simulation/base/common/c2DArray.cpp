/*
 * Keeps each rectangular grid of cells in one heap block, a table of row pointers followed by the
 * cells, and links the arrays into a global list for look-up by name. SetSize lays out the block;
 * clearing, copying and streaming then treat the cells as one run of bytes from row 0. DoStream
 * serves counting, writing and reading alike, with StreamPacked handling the run-length form.
 * WriteToDisk and ReadFromDisk connect that stream to a resource handle, and the reader also takes
 * an older image, told apart by its first two bytes.
 */
#include "simulation/base/common/c2DArray.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/save/ReconBuffer.h"

#include <cstdio>
#include <cstring>

namespace
{

void* DefaultAlloc(unsigned long size)
{
    return MainHeap()->MallocWrapper(size, 0);
}

void DefaultFree(void* block)
{
    MainHeap()->Free(block);
}

// A block header keeps its length in the 15 bits below the run flag, hence the maximum of 32767.
// Runs shorter than 8 bytes are left among the literals.
constexpr int kRunMinimum = 8;
constexpr int kBlockMaximum = 32767;
constexpr unsigned short kRunFlag = 0x8000;
// A whole town's per-tile layer is a small fraction of this; a stored size
// above it is not one we wrote, and would only exhaust the main heap.
constexpr unsigned long long kMaxBlockBytes = 4ull << 20;

void NoConversion(void*, int) {}

// rows x cells x size, or the largest value when it overflows.
unsigned long long CellBytes(int rows, int cellsPerRow, int cellSize)
{
    if (rows <= 0 || cellsPerRow <= 0 || cellSize <= 0)
        return 0;
    // Each multiplication is checked, so huge stored counts give the largest value, which the
    // callers' limits refuse, instead of wrapping to a small one that would pass.
    unsigned long long product = 0;
    if (__builtin_mul_overflow(static_cast<unsigned long long>(rows), static_cast<unsigned long long>(cellsPerRow),
                               &product) ||
        __builtin_mul_overflow(product, static_cast<unsigned long long>(cellSize), &product))
        return ~0ull;
    return product;
}

} // namespace

// These three are constant-initialised, so an array with static storage in another source file
// finds them ready even when it is constructed first.
_c2DArray* _c2DArray::sArrayList = nullptr;
// A block is freed through whichever m_pfnFree is set at that moment, so exchange both pointers
// together and only while no array holds a block.
_c2DArray::AllocFn _c2DArray::m_pfnAlloc = DefaultAlloc;
_c2DArray::FreeFn _c2DArray::m_pfnFree = DefaultFree;

// The cell size must be in place before SetSize, which multiplies by it. A refused size is not
// reported from here: the array is then live and named but has no cells.
_c2DArray::_c2DArray(int cellSize, int rows, int cellsPerRow, const BString& name) : mCellSize(cellSize)
{
    AddArray(this);
    SetName(name);
    SetSize(rows, cellsPerRow);
    ClearBytes(0);
}

_c2DArray::~_c2DArray()
{
    FreeBlock();
    RemoveArray(this);
    mRows = mCellsPerRow = -1;
}

void _c2DArray::FreeBlock()
{
    if (mpData)
        m_pfnFree(mpData);
    mpData = nullptr;
}

unsigned long _c2DArray::GetCellBytes() const
{
    if (mRows <= 0 || mCellsPerRow <= 0 || mCellSize <= 0)
        return 0;
    return static_cast<unsigned long>(mRows) * static_cast<unsigned long>(mCellsPerRow) *
           static_cast<unsigned long>(mCellSize);
}

unsigned long _c2DArray::GetBlockSize() const
{
    return mpData ? sizeof(unsigned char*) * static_cast<unsigned long>(mRows) + GetCellBytes() : 0;
}

void _c2DArray::TakeCellSize(int cellSize)
{
    // The block was laid out for the old size; SetSize keeps a block whose
    // counts did not change, so it must not outlive its cell size.
    if (cellSize != mCellSize)
        FreeBlock();
    mCellSize = cellSize;
}

bool _c2DArray::SetSize(int rows, int cellsPerRow)
{
    // A block of the same shape is kept with its contents, so a caller that wants zeros must still
    // call ClearBytes.
    if (rows == mRows && cellsPerRow == mCellsPerRow && mpData)
        return true;
    FreeBlock();
    mRows = rows;
    mCellsPerRow = cellsPerRow;
    if (rows <= 0 || cellsPerRow <= 0)
        return true;
    unsigned long long cells = CellBytes(rows, cellsPerRow, mCellSize);
    unsigned long long block = sizeof(unsigned char*) * static_cast<unsigned long long>(rows) + cells;
    // The cells need a test of their own: when CellBytes gives its largest value, adding the row
    // table wraps the block size round to a small number.
    if (mCellSize <= 0 || cells > kMaxBlockBytes || block > kMaxBlockBytes)
    {
        Printf("_c2DArray: %d x %d cells of %d bytes refused\n", rows, cellsPerRow, mCellSize);
        return false;
    }
    // The row table holds host pointers, so its entries have the host's width.
    unsigned long size = sizeof(unsigned char*) * static_cast<unsigned long>(rows) + static_cast<unsigned long>(cells);
    mpData = m_pfnAlloc(size);
    if (!mpData)
        return false;
    std::memset(mpData, 0, size);
    auto** table = static_cast<unsigned char**>(mpData);
    unsigned char* first = reinterpret_cast<unsigned char*>(table + rows);
    // With 8-byte pointers, 3 rows of 4 two-byte cells take 24 bytes of table and 24 of cells; the
    // stride is 8, so row 1 starts at byte 32 of the block.
    unsigned long stride = static_cast<unsigned long>(cellsPerRow) * static_cast<unsigned long>(mCellSize);
    for (int i = 0; i < rows; ++i)
        table[i] = first + stride * static_cast<unsigned long>(i);
    return true;
}

void _c2DArray::ClearBytes(signed char value)
{
    // The value fills bytes, not cells: 1 in an array of two-byte cells makes each cell 0x0101, or
    // 257.
    if (mpData)
        std::memset(GetRow(0), static_cast<unsigned char>(value), GetCellBytes());
}

void _c2DArray::CopyFrom(const _c2DArray* other)
{
    // A difference in cell size or in either count leaves the target untouched, without a report;
    // nothing is resized to fit.
    if (!other || other->mCellSize != mCellSize || other->mRows != mRows || other->mCellsPerRow != mCellsPerRow ||
        !mpData || !other->mpData)
        return;
    std::memcpy(GetRow(0), other->GetRow(0), GetCellBytes());
}

void _c2DArray::AddArray(_c2DArray* array)
{
    // The array must not be in the list already: adding the head a second time would link it to
    // itself, and GetArray could loop forever.
    array->mpNext = sArrayList;
    sArrayList = array;
}

void _c2DArray::RemoveArray(const _c2DArray* array)
{
    // Following the links rather than the arrays lets the head be removed like any other entry. An
    // array that is not in the list changes nothing.
    for (_c2DArray** link = &sArrayList; *link; link = &(*link)->mpNext)
        if (*link == array)
        {
            *link = array->mpNext;
            return;
        }
}

_c2DArray* _c2DArray::GetArray(const BString& name)
{
    for (_c2DArray* array = sArrayList; array; array = array->mpNext)
        if (array->mName == name)
            return array;
    return nullptr;
}

void _c2DArray::SetName(const BString& name)
{
    // Out of the list first, or the array would find itself and gain a number when given the name
    // it already has. With "x" and "x0" taken by others, the loop settles on "x1".
    RemoveArray(this);
    mName = name;
    for (int counter = 0; mName.length() == 0 || GetArray(mName); ++counter)
    {
        char text[1024];
        Snprintf(text, sizeof(text), "%s%d", name.c_str(), counter);
        mName = text;
    }
    AddArray(this);
}

void _c2DArray::DoStream(ReconBuffer* buffer, bool packed)
{
    short zero[2] = {0, 0};
    buffer->Recon16(zero, 2);
    // The stream works on copies, so a record that is refused by the checks below leaves this
    // array's counts and cells as they were.
    int rows = mRows, cellsPerRow = mCellsPerRow, cellSize = mCellSize, flag = packed ? 1 : 0;
    // After a failed sizing the counts stay without cells; the record says
    // what it holds, so that it reads back.
    if (!buffer->IsReading() && !mpData && rows > 0 && cellsPerRow > 0)
        rows = cellsPerRow = 0;
    buffer->ReconInt(&rows);
    buffer->ReconInt(&cellsPerRow);
    buffer->ReconInt(&cellSize);
    buffer->ReconInt(&flag);
    if (buffer->Failed())
        return;
    if (buffer->IsReading())
    {
        if (cellSize <= 0 || (flag != 0 && flag != 1))
        {
            buffer->CheckCount(-1); // fails the stream
            return;
        }
        // The cells must be able to come from the bytes that remain before
        // anything is allocated for them: raw, one byte each; packed, at
        // most 32,767 from a block of three bytes or more.
        if (rows > 0 && cellsPerRow > 0)
        {
            // Counts whose product overflows come back as the largest value and so fail the
            // comparison with the possible bytes.
            unsigned long long cells = CellBytes(rows, cellsPerRow, cellSize);
            unsigned long long remaining = static_cast<unsigned long long>(buffer->GetSize() - buffer->GetPosition());
            // With 30 bytes left, a packed record could give at most (30 / 3 + 1) * 32767 = 360437
            // cell bytes. The added 1 covers a remainder of the division.
            unsigned long long possible = flag ? (remaining / 3 + 1) * kBlockMaximum : remaining;
            if (cells > possible)
            {
                buffer->CheckCount(-1);
                return;
            }
        }
        // The cell size goes first because SetSize computes the new block from it.
        TakeCellSize(cellSize);
        if (!SetSize(rows, cellsPerRow))
        {
            buffer->CheckCount(-1);
            return;
        }
        // When reading, the record's own flag decides the form and the caller's argument is
        // overridden.
        packed = flag != 0;
    }
    if (!mpData)
        return;
    if (!packed)
    {
        if (buffer->IsReading() && !buffer->CheckCount(static_cast<int>(GetCellBytes())))
            return;
        // SetSize holds the cells to kMaxBlockBytes, 4 MiB, so the byte count fits an int.
        buffer->Recon8(GetRow(0), static_cast<int>(GetCellBytes()));
        return;
    }
    StreamPacked(buffer);
}

void _c2DArray::StreamPacked(ReconBuffer* buffer)
{
    unsigned char* cells = GetRow(0);
    long total = static_cast<long>(GetCellBytes());
    long at = 0;
    // Blocks start at even positions. Reader and writer must both pad after each block, or the
    // next header would be read one byte off.
    auto pad = [&] {
        if (buffer->GetPosition() & 1)
        {
            unsigned char zero = 0;
            buffer->Recon8(&zero);
        }
    };
    if (buffer->IsReading())
    {
        while (at < total && !buffer->Failed())
        {
            unsigned short header = 0;
            buffer->Recon16(&header);
            // A header of 0x800A is a run of 10 copies of the one byte that follows; 0x000A is 10
            // literal bytes.
            long length = header & ~kRunFlag;
            // A block may not run past the cells, nor be empty.
            if (buffer->Failed() || length == 0 || length > total - at)
            {
                buffer->CheckCount(-1);
                return;
            }
            if (header & kRunFlag)
            {
                unsigned char value = 0;
                buffer->Recon8(&value);
                std::memset(cells + at, value, static_cast<std::size_t>(length));
            }
            else
                buffer->Recon8(cells + at, static_cast<int>(length));
            at += length;
            pad();
        }
        return;
    }
    while (at < total && !buffer->Failed())
    {
        // The run that starts at `at`, or the literal bytes up to the next run.
        long run = 1;
        // A run stops at the length limit, and the rest becomes a block of its own: 40000 equal
        // bytes give runs of 32767 and 7233.
        while (at + run < total && cells[at + run] == cells[at] && run < kBlockMaximum)
            ++run;
        unsigned short header;
        if (run >= kRunMinimum)
        {
            header = static_cast<unsigned short>(kRunFlag | run);
            buffer->Recon16(&header);
            buffer->Recon8(&cells[at]);
            at += run;
        }
        else
        {
            long end = at;
            // The literal block ends where 8 equal bytes begin. It cannot be empty, since the run
            // at its first byte was just found shorter than 8. From an even position, 3 differing
            // bytes and then 10 zeros become 2 + 3 + 1 and 2 + 1 + 1 bytes, 10 in all for 13
            // cells.
            while (end < total && end - at < kBlockMaximum)
            {
                long same = 1;
                while (end + same < total && cells[end + same] == cells[end] && same < kRunMinimum)
                    ++same;
                if (same >= kRunMinimum)
                    break;
                ++end;
            }
            header = static_cast<unsigned short>(end - at);
            buffer->Recon16(&header);
            buffer->Recon8(cells + at, static_cast<int>(end - at));
            at = end;
        }
        pad();
    }
}

int _c2DArray::WriteToDisk(iResFile* file, int type, short id, bool packed)
{
    // Sized by counting first: a packed form can outgrow the raw cells by a
    // few bytes a block.
    ReconBuffer counter;
    // Both passes must see the same cells and the same flag, since this count sizes the handle for
    // the second.
    DoStream(&counter, packed);
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), counter.GetPosition());
    if (!handle)
        return kResErrNoMemory;
    ReconBuffer writer(handle->data, handle->size, ReconBuffer::kWrite);
    DoStream(&writer, packed);
    if (writer.Failed() || Memory::HSetSize_nodbg(handle, static_cast<unsigned>(writer.GetPosition())) != 0)
    {
        Memory::HFree(handle);
        return kResErrNoMemory;
    }
    StackString<64> name(mName.c_str());
    file->Add(handle, type, id, name, true);
    // Only a failed Add frees the handle here; once the file has taken it, a failed Write leaves
    // it alone.
    if (file->GetError() != 0)
    {
        Memory::HFree(handle);
        return file->GetError();
    }
    file->Write(handle);
    return file->GetError();
}

int _c2DArray::ReadFromDisk(iResFile* file, int type, short id, ResConvertCallback)
{
    // The bytes are fetched unconverted because the reads below decode big-endian values
    // themselves; the caller's callback is not used.
    Memory::HandleNode* handle = file->GetByID(type, id, NoConversion);
    if (!handle || !handle->data)
        return file->GetError();
    const auto* bytes = static_cast<const unsigned char*>(handle->data);
    unsigned long size = static_cast<unsigned long>(handle->size > 0 ? handle->size : 0);
    // A streamed record begins with the two zero shorts that DoStream writes, while the older
    // image begins with its cell size, so a first short other than zero marks the older form.
    if (size >= 2 && ReadU16BE(bytes) != 0)
    {
        // The older raw image: sizes, 4-byte row pointers, then the cells;
        // the sizes are checked against the bytes the handle really holds.
        if (size < 8)
            return -1;
        int cellSize = ReadU16BE(bytes);
        int rows = ReadU16BE(bytes + 2);
        int cellsPerRow = ReadU16BE(bytes + 4);
        // The stored counts are 16-bit, so this sum cannot overflow. An image of 64 rows of 64
        // one-byte cells needs 8 + 256 + 4096 = 4360 bytes.
        unsigned long long need =
            8ull + 4ull * static_cast<unsigned long long>(rows) + CellBytes(rows, cellsPerRow, cellSize);
        if (need > size)
        {
            Printf("_c2DArray: raw image of %d x %d cells of %d bytes needs %llu bytes, has %lu\n", rows, cellsPerRow,
                   cellSize, need, size);
            return -1;
        }
        TakeCellSize(cellSize);
        if (!SetSize(rows, cellsPerRow))
            return -1;
        // The stored 4-byte row pointers are skipped: they mean nothing in this process, and
        // SetSize has already built a new table.
        if (mpData)
            std::memcpy(GetRow(0), bytes + 8 + 4 * static_cast<unsigned long>(rows), GetCellBytes());
        file->Release(handle);
        return 0;
    }
    ReconBuffer reader(handle->data, handle->size, ReconBuffer::kRead);
    DoStream(&reader, false);
    return reader.Failed() ? -1 : 0;
}
