/*
 * Copies bytes out of a caller's block, advancing a position that stays within it.
 */
#include "foundation/EMemoryStream.h"

#include <cstring>

// A null block or negative size becomes an empty stream, where any real read sets the error.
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
    if (count < size)
        SetError();
    if (count > 0)
        std::memcpy(destination, mpBlock + mPosition, static_cast<std::size_t>(count));
    mPosition += count;
    return count;
}
