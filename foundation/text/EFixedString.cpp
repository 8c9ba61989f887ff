/*
 * Edits text inside a borrowed buffer, keeping the length beside it so that searches and cuts need
 * no scan for the end. Copies and cuts meet in Assign, which clamps, moves the bytes and
 * terminates, while Remove fills the scratch buffer itself and then copies back. Both rely on the
 * buffer, capacity and length that Init sets.
 */
#include "foundation/text/EFixedString.h"

#include "foundation/text/QZStdCString.h"

#include <cstring>

const char _fixedStringNull[1] = {0};

EFixedString::EFixedString(void* buffer, int capacity)
{
    Init(buffer, capacity);
}

EFixedString::EFixedString(void* buffer, int capacity, const char* text)
{
    Init(buffer, capacity);
    MakeCopy(text);
}

void EFixedString::Init(void* buffer, int capacity)
{
    if (!buffer || capacity < 1)
    {
        // This shared constant byte must never be written; the capacity of 0 makes Assign and
        // Remove return before they store anything.
        mpBuffer = const_cast<char*>(_fixedStringNull);
        mCapacity = 0;
        mLength = 0;
        return;
    }
    mpBuffer = static_cast<char*>(buffer);
    mCapacity = capacity;
    mLength = 0;
    mpBuffer[0] = 0;
}

void EFixedString::Assign(const char* text, int length)
{
    if (mCapacity < 1)
        return;
    // With a capacity of 8, a length of 10 becomes 7, which leaves index 7 for the terminator.
    int n = length < mCapacity - 1 ? length : mCapacity - 1;
    if (n < 0)
        n = 0;
    // Source and target may overlap, as when Mid writes a tail back into its own string, hence
    // memmove. A text already at the start of the buffer needs just the new terminator.
    if (n > 0 && text != mpBuffer)
        std::memmove(mpBuffer, text, static_cast<std::size_t>(n));
    mpBuffer[n] = 0;
    mLength = n;
}

void EFixedString::MakeCopy(const char* text)
{
    if (!text)
        text = _fixedStringNull;
    // Never reads past what can be kept: the text need not end within reach.
    int length = 0;
    while (length < mCapacity - 1 && text[length])
        ++length;
    Assign(text, length);
}

EFixedString& EFixedString::operator=(const char* text)
{
    MakeCopy(text);
    return *this;
}

EFixedString& EFixedString::operator=(const EFixedString& other)
{
    if (&other != this)
        Assign(other.mpBuffer, other.mLength);
    return *this;
}

void EFixedString::Empty()
{
    Assign(_fixedStringNull, 0);
}

int EFixedString::Find(char c) const
{
    for (int i = 0; i < mLength; ++i)
    {
        if (mpBuffer[i] == c)
            return i;
    }
    return -1;
}

int EFixedString::FindReverse(char c) const
{
    for (int i = mLength - 1; i >= 0; --i)
    {
        if (mpBuffer[i] == c)
            return i;
    }
    return -1;
}

bool EFixedString::CharsEqualNoCase(char a, char b)
{
    return a == b || QZ::StdC::Toupper(a) == QZ::StdC::Toupper(b);
}

int EFixedString::FindNoCase(const char* text) const
{
    int partLength = QZ::StdC::Strlen(text);
    for (int at = 0; at + partLength <= mLength; ++at)
    {
        int i = 0;
        while (i < partLength && CharsEqualNoCase(mpBuffer[at + i], text[i]))
            ++i;
        if (i == partLength)
            return at;
    }
    return -1;
}

void EFixedString::Left(EFixedString& out, int n) const
{
    n = n < 0 ? 0 : n > mLength ? mLength : n;
    out.Assign(mpBuffer, n);
}

void EFixedString::Mid(EFixedString& out, int start, int count) const
{
    start = start < 0 ? 0 : start > mLength ? mLength : start;
    // Takes the whole tail first, then cuts it: "abcdef" with start 2 and count 3 gives "cdef",
    // then "cde". A count below -1 is clamped to 0 by Left.
    out.Assign(mpBuffer + start, mLength - start);
    if (count != -1)
        out.Left(out, count);
}

void EFixedString::Remove(EFixedString& scratch, char c)
{
    if (Find(c) < 0 || scratch.mCapacity < 1)
        return;
    // Forward only, so scratch may even be this string.
    int kept = 0;
    for (int i = 0; i < mLength && kept < scratch.mCapacity - 1; ++i)
    {
        if (mpBuffer[i] != c)
            scratch.mpBuffer[kept++] = mpBuffer[i];
    }
    scratch.mpBuffer[kept] = 0;
    scratch.mLength = kept;
    *this = scratch;
}

void EFixedString::ExtractExtension(EFixedString& out) const
{
    int dot = FindReverse('.');
    // In "a.b\c" the dot at 1 lies before the backslash at 3, so it belongs to a folder name and
    // gives no extension.
    if (dot < 0 || dot < FindReverse('\\'))
    {
        out.Empty();
        return;
    }
    out.Assign(mpBuffer + dot + 1, mLength - dot - 1);
}
