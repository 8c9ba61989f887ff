// An 8-bit string builder over an inline buffer of N bytes (at most N - 1
// characters). Resource names travel as StackString<64>, paths as
// StackString<1024>.
#pragma once

#include "foundation/text/StringBuffer.h"
#include "simulation/base/common/StringBuffer2.h"

template <unsigned N>
struct StackStringStorage
{
    char mStorage[N];
};

// The storage base comes first, so the buffer exists before the builder
// writes its first terminator into it.
template <unsigned N>
class StackString : private StackStringStorage<N>, public StringBuffer
{
public:
    StackString() : StringBuffer(this->mStorage, N) {}
    explicit StackString(const char* text) : StringBuffer(this->mStorage, N) { append(text); }
    StackString(const StackString& other) : StringBuffer(this->mStorage, N) { append(other); }
    StackString& operator=(const StackString& other)
    {
        if (this != &other)
            copy(other);
        return *this;
    }
};

// The 16-bit form: a wide string builder over an inline buffer of N
// characters (at most N - 1 of text).
template <unsigned N>
struct StackString2Storage
{
    unsigned short mStorage[N];
};

template <unsigned N>
class StackString2 : private StackString2Storage<N>, public StringBuffer2
{
public:
    StackString2() : StringBuffer2(this->mStorage, N) {}
    explicit StackString2(const unsigned short* text) : StringBuffer2(this->mStorage, N) { append(text); }
    StackString2(const StackString2& other) : StringBuffer2(this->mStorage, N) { append(other); }
    StackString2& operator=(const StackString2& other)
    {
        if (this != &other)
            copy(other);
        return *this;
    }
};
