/*
 * Builds zero-terminated text in storage the caller supplies. Copying and adding a character or a
 * number all end in the pointer form of append, which does the clipping and terminating. The end
 * is found by scanning, so an append takes longer the more text is already held.
 */
#include "foundation/text/StringBuffer.h"

#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <cstring>

namespace
{

char s_emptyBuffer[1] = {0};

} // namespace

StringBuffer::StringBuffer(char* buffer, unsigned capacity)
{
    if (!buffer || capacity == 0)
    {
        // Never written: every write is cut to a capacity less one of 0.
        mpBuffer = s_emptyBuffer;
        mCapacity = 0;
        return;
    }
    mpBuffer = buffer;
    mCapacity = capacity;
    erase();
}

void StringBuffer::erase()
{
    if (mCapacity > 0)
        mpBuffer[0] = 0;
}

int StringBuffer::length() const
{
    return QZ::StdC::Strlen(mpBuffer);
}

void StringBuffer::append(const char* text, int n)
{
    if (!text || mCapacity == 0)
        return;
    int used = length();
    // One byte stays reserved for the terminator: capacity 8 holding "abcde" leaves room for 2, so
    // appending "xyz" gives "abcdexy".
    int room = static_cast<int>(mCapacity - 1) - used;
    if (n < 0 || n > room)
        n = room;
    // Stops at the text's first zero byte, never reading past it.
    int count = 0;
    while (count < n && text[count])
        ++count;
    // The source may lie inside this same buffer, so the move must allow overlap.
    if (count > 0)
        std::memmove(mpBuffer + used, text, static_cast<std::size_t>(count));
    mpBuffer[used + count] = 0;
}

void StringBuffer::append(const StringBuffer& other, int n)
{
    if (&other == this)
    {
        // Appending to itself: bound the source to what it held on entry.
        int held = length();
        append(other.mpBuffer, n < 0 || n > held ? held : n);
        return;
    }
    append(other.mpBuffer, n);
}

void StringBuffer::copy(const char* text)
{
    // Erasing first would empty a source that is this buffer's own start.
    if (text == mpBuffer)
        return;
    erase();
    append(text);
}

void StringBuffer::copy(const StringBuffer& other)
{
    copy(other.mpBuffer);
}

void StringBuffer::appendChar(char c)
{
    char text[2] = {c, 0};
    append(text, 1);
}

void StringBuffer::appendNum(int value)
{
    char text[16] = {};
    Snprintf(text, sizeof(text), "%d", value);
    append(text);
}

int StringBuffer::compare(const StringBuffer& other) const
{
    return QZ::StdC::Strcmp(mpBuffer, other.mpBuffer);
}

int StringBuffer::compareNoCase(const char* text, int n) const
{
    int own = length();
    int count = n < own ? n : own;
    for (int i = 0; i < count; ++i)
    {
        // Signed bytes put 0xE9 (-23) before 'a' (97), the reverse of compare.
        auto a = static_cast<signed char>(QZ::StdC::Tolower(mpBuffer[i]));
        auto b = static_cast<signed char>(QZ::StdC::Tolower(text[i]));
        if (a != b)
            return a - b;
    }
    // On a shared prefix the lengths decide: "abc" against "ABCDE" with n 5 gives -2.
    return own - n;
}

int StringBuffer::compareNoCase(const StringBuffer& other) const
{
    return compareNoCase(other.mpBuffer, other.length());
}

char StringBuffer::charAt(int index) const
{
    if (index < 0 || index >= length())
        return 0;
    return mpBuffer[index];
}
