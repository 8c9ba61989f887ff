/*
 * Reads from a caller's block of memory and collects written data in heap pages. The writer adds a
 * page only when the ones it holds are full, so byte i lies in page i / kPageSize at i %
 * kPageSize. Indexing, AllocAndCopyToBuffer and WriteToStream depend on that layout.
 */
#include "foundation/io/EMemoryStream.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>

// A null block or a size of zero or less becomes an empty stream, so Read does not touch mpBlock.
EMemoryReadStream::EMemoryReadStream(const void* block, int size)
    : mpBlock(static_cast<const unsigned char*>(block)), mSize(block && size > 0 ? size : 0)
{
}

int EMemoryReadStream::Read(void* destination, int size)
{
    if (!destination || size <= 0)
        return 0;
    int available = mSize - mPosition;
    int count = size <= available ? size : available;
    // With 10 bytes and the position at 8, a read of 4 copies 2, sets the error and leaves the
    // position at 10.
    if (count < size)
        SetError();
    if (count > 0)
        std::memcpy(destination, mpBlock + mPosition, static_cast<std::size_t>(count));
    mPosition += count;
    return count;
}

EMemoryWriteStream::~EMemoryWriteStream()
{
    for (int i = 0; i < mPages.GetSize(); ++i)
        MainHeap()->Free(mPages[i]);
}

int EMemoryWriteStream::Write(const void* data, int size)
{
    if (!data || size <= 0)
        return 0;
    const auto* in = static_cast<const unsigned char*>(data);
    int done = 0;
    while (done < size)
    {
        int held = mPages.GetSize() * kPageSize;
        if (mWritten == held)
        {
            auto* page = static_cast<unsigned char*>(MainHeap()->MallocWrapper(kPageSize, 0));
            if (!page)
                break;
            if (!mPages.Add(page))
            {
                // The destructor frees only listed pages, so one that could not be listed is freed
                // here.
                MainHeap()->Free(page);
                break;
            }
            held += kPageSize;
        }
        // A pass fills at most the rest of the last page: 5,000 bytes into an empty stream go as
        // 4,096 and 904.
        int count = held - mWritten < size - done ? held - mWritten : size - done;
        std::memcpy(mPages[mWritten / kPageSize] + mWritten % kPageSize, in + done, static_cast<std::size_t>(count));
        mWritten += count;
        done += count;
    }
    return done;
}

unsigned char* EMemoryWriteStream::AllocAndCopyToBuffer() const
{
    if (mWritten == 0)
        return nullptr;
    auto* block = static_cast<unsigned char*>(MainHeap()->MallocWrapper(static_cast<unsigned long>(mWritten), 0));
    if (!block)
        return nullptr;
    for (int offset = 0; offset < mWritten; offset += kPageSize)
    {
        int count = mWritten - offset < kPageSize ? mWritten - offset : kPageSize;
        std::memcpy(block + offset, mPages[offset / kPageSize], static_cast<std::size_t>(count));
    }
    return block;
}

void EMemoryWriteStream::WriteToStream(EStream& stream, int start, int length) const
{
    if (start < 0)
        start = 0;
    if (length <= 0 || start >= mWritten)
        return;
    // Comparing with what is left keeps start + length from overflowing when length is very large.
    int end = length > mWritten - start ? mWritten : start + length;
    while (start < end)
    {
        // With 5,000 bytes written, start 4,000 and length 2,000 give pieces of 96 and 904.
        int pageEnd = (start / kPageSize + 1) * kPageSize;
        int count = (pageEnd < end ? pageEnd : end) - start;
        stream.Write(mPages[start / kPageSize] + start % kPageSize, count);
        start += count;
    }
}
