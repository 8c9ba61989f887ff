#include "foundation/text/QZStdCString.h"

#include "foundation/text/Printf.h"

#include <new>

namespace
{

template <typename Unit>
int LengthOf(const Unit* text)
{
    if (!text)
        return 0;
    const Unit* end = text;
    while (*end)
        ++end;
    return static_cast<int>(end - text);
}

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

bool IsContinuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// Length of the sequence a UTF-8 lead byte opens; 0 for a byte that cannot
// open one (a stray continuation byte, 0xFE, 0xFF).
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    if (lead < 0xFE)
        return 6;
    return 0;
}

} // namespace

namespace QZ::StdC
{

int Strlen(const char* text)
{
    return LengthOf(text);
}

int Strlen(const unsigned short* text)
{
    return LengthOf(text);
}

char* Strcpy(char* destination, const char* source)
{
    char* out = destination;
    while ((*out++ = *source++) != 0)
    {
    }
    return destination;
}

char* Strdup(const char* text)
{
    if (!text)
        return nullptr;
    char* copy = new (std::nothrow) char[Strlen(text) + 1];
    if (copy)
        Strcpy(copy, text);
    return copy;
}

void Strdel(char* text)
{
    delete[] text;
}

int Strcmp(const char* a, const char* b)
{
    while (*a && *a == *b)
    {
        ++a;
        ++b;
    }
    return Byte(*a) - Byte(*b);
}

int Strcmp(const unsigned short* a, const unsigned short* b)
{
    while (*a && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a - *b;
}

int Strncmp(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
            return Byte(a[i]) - Byte(b[i]);
        if (!a[i])
            break;
    }
    return 0;
}

int Stricmp(const char* a, const char* b)
{
    unsigned char lowA;
    unsigned char lowB;
    do
    {
        lowA = QZSTDC_WLOWER_MAP[Byte(*a++)];
        lowB = QZSTDC_WLOWER_MAP[Byte(*b++)];
    } while (lowA && lowA == lowB);
    return lowA - lowB;
}

int Stricmp(const unsigned short* a, const unsigned short* b)
{
    unsigned short lowA;
    unsigned short lowB;
    do
    {
        lowA = Tolower(*a++);
        lowB = Tolower(*b++);
    } while (lowA && lowA == lowB);
    return lowA - lowB;
}

int Strnicmp(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        unsigned char lowA = QZSTDC_WLOWER_MAP[Byte(a[i])];
        unsigned char lowB = QZSTDC_WLOWER_MAP[Byte(b[i])];
        if (lowA != lowB)
            return lowA - lowB;
        if (!lowA)
            break;
    }
    return 0;
}

char* Strlwr(char* text)
{
    for (char* c = text; *c; ++c)
        *c = Tolower(*c);
    return text;
}

int CopyUCS2ToUTF8(const unsigned short* src, int srcCount, char* dst, int dstSize)
{
    if (!src || !dst || dstSize <= 0)
        return 0;
    int written = 0;
    for (int i = 0; (srcCount < 0 || i < srcCount) && src[i]; ++i)
    {
        unsigned v = src[i];
        int need = v <= 0x7F ? 1 : v <= 0x7FF ? 2 : 3;
        if (written + need + 1 > dstSize)
            break;
        switch (need)
        {
        case 1:
            dst[written++] = static_cast<char>(v);
            break;
        case 2:
            dst[written++] = static_cast<char>(0xC0 | (v >> 6));
            dst[written++] = static_cast<char>(0x80 | (v & 0x3F));
            break;
        default:
            dst[written++] = static_cast<char>(0xE0 | (v >> 12));
            dst[written++] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            dst[written++] = static_cast<char>(0x80 | (v & 0x3F));
            break;
        }
    }
    dst[written] = 0;
    return written;
}

int CopyUTF8ToUCS2(const char* src, int srcSize, unsigned short* dst, int dstCount)
{
    if (!src || !dst || dstCount <= 0)
        return 0;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    int consumed = 0;
    int written = 0;
    while ((srcSize < 0 || consumed < srcSize) && in[consumed] != 0 && written + 1 < dstCount)
    {
        unsigned char lead = in[consumed];
        int length = SequenceLength(lead);
        if (length == 0)
            break;
        if (length == 1)
        {
            dst[written++] = lead;
            ++consumed;
            continue;
        }
        if (srcSize >= 0 && srcSize - consumed < length)
            break;
        // A terminator inside a sequence ends the text: never step over it.
        bool cut = false;
        for (int k = 1; k < length && !cut; ++k)
            cut = in[consumed + k] == 0;
        if (cut)
            break;
        if (length == 2)
        {
            unsigned char next = in[consumed + 1];
            if (lead >= 0xC2 && IsContinuation(next))
                dst[written++] = static_cast<unsigned short>(((lead & 0x1F) << 6) | (next & 0x3F));
        }
        else if (length == 3)
        {
            unsigned char second = in[consumed + 1];
            unsigned char third = in[consumed + 2];
            bool valid = IsContinuation(second) && IsContinuation(third) && (lead != 0xE0 || second >= 0xA0);
            if (valid)
                dst[written++] =
                    static_cast<unsigned short>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
        }
        // Longer sequences name characters beyond 16 bits: skipped.
        consumed += length;
    }
    dst[written] = 0;
    return written;
}

} // namespace QZ::StdC

int ewcslen(const unsigned short* text)
{
    return LengthOf(text);
}

unsigned short* ewcscpy(unsigned short* destination, const unsigned short* source)
{
    unsigned short* out = destination;
    while ((*out++ = *source++) != 0)
    {
    }
    return destination;
}

unsigned short* ewcscat(unsigned short* destination, const unsigned short* source)
{
    ewcscpy(destination + ewcslen(destination), source);
    return destination;
}

unsigned short* ewcsncpy(unsigned short* destination, const unsigned short* source, int n)
{
    int i = 0;
    for (; i < n && source[i]; ++i)
        destination[i] = source[i];
    for (; i < n; ++i)
        destination[i] = 0;
    return destination;
}

int ewcscmp(const unsigned short* a, const unsigned short* b)
{
    return QZ::StdC::Strcmp(a, b);
}

int ewcsncmp(const unsigned short* a, const unsigned short* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
            return a[i] - b[i];
        if (!a[i])
            break;
    }
    return 0;
}

const unsigned short* ewcschr(const unsigned short* text, unsigned short c)
{
    if (c == 0)
        return nullptr;
    for (; *text; ++text)
    {
        if (*text == c)
            return text;
    }
    return nullptr;
}

const unsigned short* ewcsstr(const unsigned short* text, const unsigned short* part)
{
    int length = ewcslen(part);
    if (length == 0)
        return nullptr;
    for (const unsigned short* at = ewcschr(text, part[0]); at; at = ewcschr(at + 1, part[0]))
    {
        if (ewcsncmp(at, part, length) == 0)
            return at;
    }
    return nullptr;
}

int CopyCharStrToWString(const char* source, unsigned short* destination, int n)
{
    if (n <= 0)
        return 0;
    int count = 0;
    for (; count < n - 1 && source[count]; ++count)
    {
        // Sign extension is the point here: 0xE9 becomes 0xFFE9.
        auto byte = static_cast<signed char>(source[count]);
        destination[count] = static_cast<unsigned short>(byte); // NOLINT(bugprone-signed-char-misuse)
    }
    destination[count] = 0;
    return count;
}

int CopyWStringToCharStr(const unsigned short* source, char* destination, int n)
{
    if (n <= 0)
        return 0;
    int count = 0;
    for (; count < n - 1 && source[count]; ++count)
        destination[count] = static_cast<char>(source[count] & 0xFF);
    destination[count] = 0;
    return count;
}

int IntToWString(int value, unsigned short* destination, int n, int width)
{
    char text[64] = {};
    if (width == 0)
        Snprintf(text, sizeof(text), "%d", value);
    else
        Snprintf(text, sizeof(text), "%0*d", width, value);
    return CopyCharStrToWString(text, destination, n);
}
