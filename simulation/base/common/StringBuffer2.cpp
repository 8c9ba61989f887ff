/*
 * Builds 16-bit text in place, with the terminator as the only record of where the text ends.
 * Copies, single characters and numbers all pass through the pointer form of append, which alone
 * cuts to the capacity. Every length is found by scanning, so loops over charAt cost a scan per
 * character.
 */
#include "simulation/base/common/StringBuffer2.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <cstring>

namespace
{

// Shared by all buffers without storage; their capacity of 0 keeps erase and append from writing
// to it.
unsigned short s_emptyBuffer2[1] = {0};

int Length16(const unsigned short* s)
{
    int n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

} // namespace

StringBuffer2::StringBuffer2(unsigned short* buffer, unsigned int capacity)
{
    if (!buffer || capacity == 0)
    {
        mpBuffer = s_emptyBuffer2;
        mCapacity = 0;
        return;
    }
    mpBuffer = buffer;
    mCapacity = capacity;
    erase();
}

int StringBuffer2::length() const
{
    return Length16(mpBuffer);
}

void StringBuffer2::erase()
{
    if (mCapacity > 0)
        mpBuffer[0] = 0;
}

void StringBuffer2::append(const unsigned short* s, int n)
{
    if (!s || mCapacity == 0)
        return;
    const int len = length();
    int available = Length16(s);
    if (n >= 0 && n < available)
        available = n;
    // One place is kept for the terminator: capacity 8 holding 5 characters leaves room for 2, and
    // a full buffer gives 0 and returns below.
    const int room = static_cast<int>(mCapacity) - len - 1;
    if (available > room)
        available = room;
    if (available <= 0)
        return;
    // The source may lie in this same buffer, as when a text is appended to itself, so the ranges
    // can overlap.
    std::memmove(mpBuffer + len, s, static_cast<unsigned>(available) * sizeof(unsigned short));
    mpBuffer[len + available] = 0;
}

void StringBuffer2::append(const StringBuffer2& s, int n)
{
    append(s.mpBuffer, n);
}

void StringBuffer2::copy(const unsigned short* s)
{
    // Erasing first would destroy the text when the source is this buffer.
    if (s == mpBuffer)
        return;
    erase();
    append(s, -1);
}

void StringBuffer2::copy(const StringBuffer2& s)
{
    copy(s.mpBuffer);
}

void StringBuffer2::appendChar(unsigned short c)
{
    const unsigned short one[2] = {c, 0};
    append(one, 1);
}

void StringBuffer2::appendNum(int v)
{
    char narrow[32];
    Snprintf(narrow, sizeof narrow, "%d", v);
    unsigned short wide[32];
    CopyCharStrToWString(narrow, wide, 32);
    append(wide, -1);
}

unsigned short StringBuffer2::charAt(int i) const
{
    return (i >= 0 && i < length()) ? mpBuffer[i] : 0;
}

const unsigned short* StringBuffer2::AddrAt(int i) const
{
    return (i >= 0 && i < length()) ? mpBuffer + i : nullptr;
}

int StringBuffer2::find(const unsigned short* s, int start) const
{
    const int len = length();
    const int k = Length16(s);
    if (start < 0)
        start = 0;
    // An empty pattern matches at start itself, up to and including the end: with length 3, start
    // 3 gives 3 and start 4 gives -1.
    if (k == 0)
        return start <= len ? start : -1;
    for (int c = start; c <= len - k; ++c)
        if (std::memcmp(mpBuffer + c, s, static_cast<unsigned>(k) * sizeof(unsigned short)) == 0)
            return c;
    return -1;
}

void StringBuffer2::assignDebug(const char* text)
{
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    if (n == 0)
    {
        erase();
        return;
    }
    auto* wide = static_cast<unsigned short*>(
        MainHeap()->MallocWrapper(static_cast<unsigned long>(n + 1) * sizeof(unsigned short), 0));
    // When the allocation fails, the old text stays.
    if (!wide)
        return;
    CopyCharStrToWString(text, wide, n + 1);
    copy(wide);
    MainHeap()->Free(wide);
}
