// Typed streams over memory: a reader over a block the caller owns, and a
// writer that collects bytes in 4,096-byte pages on the main heap.
#pragma once

#include "foundation/EStream.h"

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

    int GetSize() const { return mSize; }

private:
    const unsigned char* mpBlock;
    int mSize;
    int mPosition = 0;
};
