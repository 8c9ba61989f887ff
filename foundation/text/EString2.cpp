/*
 * Builds, copies, joins and searches zero-terminated 16-bit texts, each stored either in a
 * main-heap block owned by one string or in one of two shared constants. Constructors,
 * concatenation, Left and Replace gather their pieces in Build, which hands the finished text to
 * Adopt, and Adopt frees the text held before. Ownership is told by the pointer's address alone,
 * not by the contents.
 */
#include "foundation/text/EString2.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>
#include <utility>

const unsigned short _estring2Null[1] = {0};
const unsigned short _estring2Error[8] = {'<', 'e', 'r', 'r', 'o', 'r', '>', 0};

int StrLenC16(const unsigned short* text)
{
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

// The old text is freed first, so text must not be the block already held. The string becomes its
// sole owner unless it is a shared constant.
void EString2::Adopt(const unsigned short* text)
{
    if (!IsShared())
        MainHeap()->Free(const_cast<unsigned short*>(mpText));
    mpText = text;
}

void EString2::Build(const unsigned short* a, int aLength, const unsigned short* b, int bLength,
                     const unsigned short* c, int cLength)
{
    int length = aLength + bLength + cLength;
    if (length == 0)
    {
        Adopt(_estring2Null);
        return;
    }
    // Two bytes a unit and one unit for the terminator: 5 units take 12 bytes. The pieces may lie
    // in this string's own text, which is freed only by Adopt at the end.
    auto* text =
        static_cast<unsigned short*>(MainHeap()->MallocWrapper(2 * (static_cast<unsigned long>(length) + 1), 0));
    if (!text)
    {
        Adopt(_estring2Error);
        return;
    }
    unsigned short* out = text;
    for (auto [piece, count] : {std::pair{a, aLength}, std::pair{b, bLength}, std::pair{c, cLength}})
    {
        if (count > 0)
            std::memcpy(out, piece, 2 * static_cast<std::size_t>(count));
        out += count;
    }
    *out = 0;
    Adopt(text);
}

EString2::EString2(unsigned short c)
{
    Build(&c, c ? 1 : 0, nullptr, 0);
}

EString2::EString2(const unsigned short* text)
{
    Build(text, StrLenC16(text), nullptr, 0);
}

EString2::EString2(const EString2& other)
{
    Build(other.mpText, other.GetLength(), nullptr, 0);
}

EString2::EString2(const unsigned short* first, const unsigned short* second)
{
    Build(first, StrLenC16(first), second, StrLenC16(second));
}

EString2::EString2(EString2&& other) noexcept : mpText(other.mpText)
{
    other.mpText = _estring2Null;
}

EString2::~EString2()
{
    Adopt(_estring2Null);
}

EString2& EString2::operator=(const unsigned short* text)
{
    // Built before the old text is freed, so that a string's own text may be
    // assigned to it.
    EString2 copy(text);
    return *this = std::move(copy);
}

EString2& EString2::operator=(const EString2& other)
{
    if (&other == this)
        return *this;
    return *this = other.mpText;
}

EString2& EString2::operator=(EString2&& other) noexcept
{
    // Without this test a move onto itself would free the text and leave the string empty.
    if (&other != this)
    {
        Adopt(other.mpText);
        other.mpText = _estring2Null;
    }
    return *this;
}

void EString2::Empty()
{
    Adopt(_estring2Null);
}

EString2 EString2::operator+(const unsigned short* text) const
{
    return EString2(mpText, text);
}

EString2 EString2::Left(int n) const
{
    int length = GetLength();
    n = n < 0 ? 0 : n > length ? length : n;
    EString2 result;
    result.Build(mpText, n, nullptr, 0);
    return result;
}

int EString2::Find(const unsigned short* text) const
{
    int length = GetLength();
    int partLength = StrLenC16(text);
    if (partLength == 0)
        return 0;
    for (int at = 0; at + partLength <= length; ++at)
    {
        if (std::memcmp(mpText + at, text, 2 * static_cast<std::size_t>(partLength)) == 0)
            return at;
    }
    return -1;
}

bool EString2::Replace(const unsigned short* from, const unsigned short* to)
{
    int at = Find(from);
    if (at < 0)
        return false;
    int fromLength = StrLenC16(from);
    int length = GetLength();
    EString2 result;
    // The pieces are the text before the match, the replacement and the rest: for "a-b" with "-"
    // replaced by "++", at is 1 and they are "a", "++" and the 1 unit from index 2.
    result.Build(mpText, at, to, StrLenC16(to), mpText + at + fromLength, length - at - fromLength);
    *this = std::move(result);
    return true;
}
