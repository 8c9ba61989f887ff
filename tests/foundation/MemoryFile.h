// An engine file over bytes in memory, for readers that take an EFile.
#pragma once

#include "foundation/EFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

class MemoryFile : public EFile
{
public:
    explicit MemoryFile(std::vector<unsigned char> bytes) : mBytes(std::move(bytes))
    {
        mLength = static_cast<unsigned int>(mBytes.size());
    }

    void Destroy() override { delete this; }
    unsigned long Read(void* buffer, unsigned long size) override
    {
        unsigned long count = std::min<unsigned long>(size, mBytes.size() - mPosition);
        if (count)
            std::memcpy(buffer, mBytes.data() + mPosition, count);
        mPosition += static_cast<unsigned int>(count);
        return count;
    }
    unsigned long Write(const void*, unsigned long) override { return 0; }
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

private:
    std::vector<unsigned char> mBytes;
    unsigned int mPosition = 0;
};

// Big-endian words for building fixtures by hand.
inline void PushU32(std::vector<unsigned char>& bytes, unsigned int value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

inline void PushU16(std::vector<unsigned char>& bytes, unsigned int value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}
