// A stream that keeps what is written to it, and the size of every write.
#pragma once

#include "foundation/io/EStream.h"

#include <vector>

class ByteSink : public EStream
{
public:
    int GetPosition() override { return static_cast<int>(bytes.size()); }
    int Read(void*, int) override { return 0; }
    int Write(const void* data, int size) override
    {
        const auto* b = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), b, b + size);
        pieces.push_back(size);
        return size;
    }
    std::vector<unsigned char> bytes;
    std::vector<int> pieces;
};
