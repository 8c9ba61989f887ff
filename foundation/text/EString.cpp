/*
 * Keeps a text as one pointer, either to a terminated heap block that this string alone owns or to
 * the shared m_null byte when it is empty. No length is stored, so GetLength scans each time.
 * Operations that change the length build a new block through NewText and hand it to Adopt, which
 * frees the old one; the case and symbol changes work in place. That order lets a source point
 * into the text being replaced.
 */
#include "foundation/text/EString.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"

#include <cstdarg>
#include <cstring>
#include <utility>

// Empty strings share this byte, so it must stay zero and must never reach the heap's Free.
char EString::m_null[1] = {0};

namespace
{

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

char* EString::NewText(int length)
{
    // The extra byte is for the terminator, and flags of 0 let the block pools serve short texts.
    return static_cast<char*>(MainHeap()->MallocWrapper(static_cast<unsigned long>(length) + 1, 0));
}

void EString::FreeText(char* text)
{
    if (text != m_null)
        MainHeap()->Free(text);
}

void EString::Adopt(char* text)
{
    FreeText(mpText);
    mpText = text ? text : m_null;
}

EString::EString(const char* text)
{
    int length = QZ::StdC::Strlen(text);
    if (length == 0)
        return;
    if (char* copy = NewText(length))
    {
        std::memcpy(copy, text, static_cast<std::size_t>(length) + 1);
        mpText = copy;
    }
}

EString::EString(const unsigned short* text)
{
    int length = QZ::StdC::Strlen(text);
    if (length == 0)
        return;
    if (char* copy = NewText(length))
    {
        // Keeps the low byte of each unit, so 0x0141 becomes 0x41. The loop runs through index
        // length to copy the terminator as well.
        for (int i = 0; i <= length; ++i)
            copy[i] = static_cast<char>(text[i] & 0xFF);
        mpText = copy;
    }
}

EString::EString(const EString& other) : EString(other.mpText) {}

EString::EString(const char* first, const char* second)
{
    int firstLength = QZ::StdC::Strlen(first);
    int secondLength = QZ::StdC::Strlen(second);
    if (firstLength + secondLength == 0)
        return;
    if (char* copy = NewText(firstLength + secondLength))
    {
        if (firstLength)
            std::memcpy(copy, first, static_cast<std::size_t>(firstLength));
        if (secondLength)
            std::memcpy(copy + firstLength, second, static_cast<std::size_t>(secondLength));
        copy[firstLength + secondLength] = 0;
        mpText = copy;
    }
}

EString::EString(EString&& other) noexcept : mpText(other.mpText)
{
    other.mpText = m_null;
}

EString::~EString()
{
    FreeText(mpText);
}

EString& EString::operator=(const char* text)
{
    // The copy is made before Adopt frees the old block, since text may point into it, as it does
    // when called from TrimLeft.
    EString copy(text);
    Adopt(copy.mpText);
    // Ownership has moved to this string; without this line the destructor of copy would free the
    // block still in use.
    copy.mpText = m_null;
    return *this;
}

EString& EString::operator=(const EString& other)
{
    if (&other == this)
        return *this;
    return *this = other.mpText;
}

EString& EString::operator=(EString&& other) noexcept
{
    if (&other != this)
    {
        Adopt(other.mpText);
        other.mpText = m_null;
    }
    return *this;
}

void EString::Empty()
{
    Adopt(nullptr);
}

int EString::GetLength() const
{
    return QZ::StdC::Strlen(mpText);
}

// Makes room for n characters plus the terminator and keeps the text. The test goes by the length
// of the text, not the size of its block, so a 3-character text gets a new block for n = 10 even
// if the old one was large enough.
bool EString::Allocate(int n)
{
    if (n < 0)
        return false;
    if (n == 0)
    {
        Empty();
        return true;
    }
    int length = GetLength();
    if (length >= n)
        return true;
    char* buffer = NewText(n);
    if (!buffer)
        return false;
    std::memcpy(buffer, mpText, static_cast<std::size_t>(length) + 1);
    Adopt(buffer);
    return true;
}

int EString::Compare(const char* text) const
{
    // Null and "" count as the same empty text, which sorts before every other; Strcmp therefore
    // never receives a null.
    bool otherEmpty = !text || !*text;
    if (IsEmpty())
        return otherEmpty ? 0 : -1;
    if (otherEmpty)
        return 1;
    return QZ::StdC::Strcmp(mpText, text);
}

int EString::CompareNoCase(const char* text) const
{
    bool otherEmpty = !text || !*text;
    if (IsEmpty())
        return otherEmpty ? 0 : -1;
    if (otherEmpty)
        return 1;
    return QZ::StdC::Stricmp(mpText, text);
}

EString EString::Left(int n) const
{
    n = Clamp(n, 0, GetLength());
    EString result;
    if (n == 0)
        return result;
    if (char* copy = NewText(n))
    {
        std::memcpy(copy, mpText, static_cast<std::size_t>(n));
        copy[n] = 0;
        result.mpText = copy;
    }
    return result;
}

EString EString::Mid(int start, int count) const
{
    start = Clamp(start, 0, GetLength());
    EString tail(mpText + start);
    if (count == -1)
        return tail;
    return tail.Left(count);
}

EString EString::Right(int n) const
{
    int length = GetLength();
    n = Clamp(n, 0, length);
    // A suffix shares the terminator, so it can be copied directly: Right(2) of "hello" starts at
    // index 3 and gives "lo".
    return EString(mpText + length - n);
}

bool EString::BeginsWith(const char* prefix, int n) const
{
    if (GetLength() < n)
        return false;
    // Stops at the prefix's terminator, which never equals a byte of ours.
    for (int i = 0; i < n; ++i)
    {
        if (mpText[i] != prefix[i])
            return false;
    }
    return true;
}

bool EString::CharsEqualNoCase(char a, char b)
{
    return a == b || QZ::StdC::Tolower(a) == QZ::StdC::Tolower(b);
}

int EString::FindNoCase(const char* text) const
{
    int length = GetLength();
    int partLength = QZ::StdC::Strlen(text);
    for (int at = 0; at + partLength <= length; ++at)
    {
        int i = 0;
        while (i < partLength && CharsEqualNoCase(mpText[at + i], text[i]))
            ++i;
        if (i == partLength)
            return at;
    }
    return -1;
}

EString EString::operator+(const char* text) const
{
    return EString(mpText, text);
}

EString EString::operator+(const unsigned short* text) const
{
    EString narrow(text);
    return EString(mpText, narrow.mpText);
}

EString& EString::operator+=(const char* text)
{
    // Joined before the old block goes, so text may be part of this string.
    EString joined(mpText, text);
    return *this = std::move(joined);
}

void EString::MakeUpper()
{
    if (IsEmpty())
        return;
    for (char* c = mpText; *c; ++c)
    {
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    }
}

void EString::MakeLegalSymbolName()
{
    if (IsEmpty())
        return;
    for (char* c = mpText; *c; ++c)
    {
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
        // Each byte is judged alone: "fx/smoke 2" becomes "FX_SMOKE_2", and a character of two
        // bytes outside ASCII becomes two underscores.
        bool legal = (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!legal)
            *c = '_';
    }
}

void EString::TrimLeft(const char* set)
{
    int dropped = 0;
    while (mpText[dropped] && IsCharacterADelimiter(mpText[dropped], set))
        ++dropped;
    if (dropped > 0)
        *this = mpText + dropped;
}

bool EString::IsCharacterADelimiter(char c, const char* delimiters)
{
    if (c == 0 || !delimiters)
        return false;
    for (const char* d = delimiters; *d; ++d)
    {
        if (*d == c)
            return true;
    }
    return false;
}

// Takes start as the place to search from and returns the token as start up to, but not including,
// end. With "," as delimiter, ",,ab,c" searched from 0 gives 2 and 4.
bool EString::GetNextTokenInString(const char* delimiters, int& start, int& end) const
{
    int length = GetLength();
    if (start < 0)
        start = 0;
    if (start >= length)
        return false;
    int first = start;
    while (first < length && IsCharacterADelimiter(mpText[first], delimiters))
        ++first;
    int last = first;
    while (last < length && !IsCharacterADelimiter(mpText[last], delimiters))
        ++last;
    // Nothing but delimiters was left, so there is no token; runs of delimiters never yield empty
    // ones.
    if (last == first)
    {
        end = start;
        return false;
    }
    start = first;
    end = last;
    return true;
}

bool EString::Tokenize(const char* delimiters, TArray<EString, TArrayDefaultAllocator>& out) const
{
    int start = 0;
    int end = 0;
    if (IsEmpty())
        return true;
    while (GetNextTokenInString(delimiters, start, end))
    {
        // A failed Add ends the scan; tokens added earlier stay in out, which is not cleared at
        // the start either.
        if (!out.Add(Mid(start, end - start)))
            return false;
        // Steps over the delimiter that ended the token. After the last token this may pass the
        // length, which ends the loop.
        start = end + 1;
    }
    return true;
}

bool EString::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Reading a va_list uses it up, so the measuring pass works on a copy and the writing pass
    // keeps the original.
    va_list measure;
    va_copy(measure, arguments);
    // A negative result matches neither branch below: the old text stays and the call returns
    // false.
    int length = Vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    bool done = false;
    if (length == 0)
    {
        Empty();
        done = true;
    }
    else if (length > 0)
    {
        // Written into a fresh buffer, so that arguments that point into the
        // old text still read it.
        if (char* buffer = NewText(length))
        {
            Vsnprintf(buffer, static_cast<unsigned long>(length) + 1, format, arguments);
            Adopt(buffer);
            done = true;
        }
    }
    va_end(arguments);
    return done;
}

void EString::Convert(int value)
{
    // Ample for a 32-bit int, whose longest form, "-2147483648", takes 11 characters and a
    // terminator.
    char text[40] = {};
    Snprintf(text, sizeof(text), "%d", value);
    *this = text;
}

// The caller owns the copy and must free it. Unlike an EString, an empty text still gets a block
// of its own, of one byte.
char* DupString(const char* text)
{
    if (!text)
        return nullptr;
    auto length = static_cast<unsigned long>(QZ::StdC::Strlen(text));
    auto* copy = static_cast<char*>(MainHeap()->MallocWrapper(length + 1, 0));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}
