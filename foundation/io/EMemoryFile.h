// An engine file over bytes in memory: for readers that take an EFile and are
// handed bytes already loaded (tools, tests, fuzzing, benchmarks).
#pragma once

#include "foundation/io/EFile.h"

#include <cstring>
#include <utility>
#include <vector>

class EMemoryFile : public EFile
{
public:
    EMemoryFile(const unsigned char* data, unsigned int size) : mpData(data) { mLength = size; }

    void Destroy() override { delete this; }
    unsigned long Read(void* buffer, unsigned long size) override
    {
        unsigned long left = mLength - mPosition;
        unsigned long count = size < left ? size : left;
        if (count)
            std::memcpy(buffer, mpData + mPosition, count);
        mPosition += static_cast<unsigned int>(count);
        return count;
    }
    unsigned long Write(const void*, unsigned long) override { return 0; }
    // A seek outside the bytes stays where it was.
    unsigned int Seek(unsigned int offset, SeekType type) override
    {
        long long target = type == eSeekStart     ? offset
                           : type == eSeekCurrent ? static_cast<long long>(mPosition) + static_cast<int>(offset)
                                                  : static_cast<long long>(mLength) - offset;
        if (target >= 0 && target <= mLength)
            mPosition = static_cast<unsigned int>(target);
        return mPosition;
    }
    unsigned int Tell() override { return mPosition; }

protected:
    void Rebind(const unsigned char* data, unsigned int size)
    {
        mpData = data;
        mLength = size;
        mPosition = 0;
    }

private:
    const unsigned char* mpData;
    unsigned int mPosition = 0;
};

// The same over bytes it owns, so that a caller can hand over a vector it
// read or built.
class EOwnedMemoryFile : public EMemoryFile
{
public:
    explicit EOwnedMemoryFile(std::vector<unsigned char> bytes) : EMemoryFile(nullptr, 0), mBytes(std::move(bytes))
    {
        Rebind(mBytes.data(), static_cast<unsigned int>(mBytes.size()));
    }

private:
    std::vector<unsigned char> mBytes;
};
