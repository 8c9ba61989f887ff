// Typed streams over memory: a reader over a block the caller owns, and a
// writer that collects bytes in 4,096-byte pages on the main heap.
#pragma once

#include "foundation/containers/TArray.h"
#include "foundation/io/EStream.h"

class EMemoryReadStream : public EStream
{
public:
    // The stream reads within [block, block + size); a read that would go
    // past the end copies what remains and marks the stream in error.
    EMemoryReadStream(const void* block, int size);

    int GetPosition() override { return mPosition; }
    // A null destination reads nothing and does not move.
    int Read(void* destination, int size) override;
    int Write(const void*, int) override { return 0; }
    int GetRemaining() override { return mSize - mPosition; }

    int GetSize() const { return mSize; }

private:
    const unsigned char* mpBlock;
    int mSize;
    int mPosition = 0;
};

class EMemoryWriteStream : public EStream
{
public:
    static constexpr int kPageSize = 4096;

    EMemoryWriteStream() = default;
    ~EMemoryWriteStream() override;

    int GetPosition() override { return mWritten; }
    int Read(void*, int) override { return 0; }
    // Answers the bytes written: fewer than size when a page could not be
    // had (the bytes before it stay written).
    int Write(const void* data, int size) override;

    // Byte i, for i below GetPosition().
    unsigned char& operator[](int i) { return mPages[i / kPageSize][i % kPageSize]; }
    const unsigned char& operator[](int i) const { return mPages[i / kPageSize][i % kPageSize]; }

    // A new main-heap block of exactly the bytes written, owned by the
    // caller; null when nothing was written or the block cannot be had.
    unsigned char* AllocAndCopyToBuffer() const;
    // Writes bytes [start, start + length), cut to what was written, in
    // pieces that end at page boundaries.
    void WriteToStream(EStream& stream, int start, int length) const;

    int GetPageCount() const { return mPages.GetSize(); }

private:
    int mWritten = 0;
    TArray<unsigned char*> mPages;
};
