// The program's own C-library-like text functions, for 8-bit texts and for
// 16-bit (UCS-2) texts. Case rules are ASCII only everywhere: 'A'-'Z' and
// 'a'-'z' map to each other and every other byte or unit maps to itself, so
// results never depend on a locale.
#pragma once

#include <array>

namespace QZ::StdC
{

namespace Detail
{
constexpr std::array<unsigned char, 256> MakeCaseMap(unsigned char from, unsigned char to)
{
    std::array<unsigned char, 256> map{};
    for (int i = 0; i < 256; ++i)
        map[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 26; ++i)
        map[from + i] = static_cast<unsigned char>(to + i);
    return map;
}
} // namespace Detail

// Byte case maps. Only the 52 ASCII letters differ from the identity.
inline constexpr std::array<unsigned char, 256> QZSTDC_WLOWER_MAP = Detail::MakeCaseMap('A', 'a');
inline constexpr std::array<unsigned char, 256> QZSTDC_WUPPER_MAP = Detail::MakeCaseMap('a', 'A');

inline char Tolower(char c)
{
    return static_cast<char>(QZSTDC_WLOWER_MAP[static_cast<unsigned char>(c)]);
}
inline char Toupper(char c)
{
    return static_cast<char>(QZSTDC_WUPPER_MAP[static_cast<unsigned char>(c)]);
}
// Units above 255 are never letters.
inline unsigned short Tolower(unsigned short c)
{
    return c < 256 ? QZSTDC_WLOWER_MAP[c] : c;
}
inline unsigned short Toupper(unsigned short c)
{
    return c < 256 ? QZSTDC_WUPPER_MAP[c] : c;
}

int Strlen(const char* text);
int Strlen(const unsigned short* text);
char* Strcpy(char* destination, const char* source);
// A copy from the global array allocator; null for null. Strdel frees one.
char* Strdup(const char* text);
void Strdel(char* text);

// Comparisons answer the difference of the first differing bytes or units,
// taken as unsigned, and 0 when the texts are equal.
int Strcmp(const char* a, const char* b);
int Strcmp(const unsigned short* a, const unsigned short* b);
int Strncmp(const char* a, const char* b, int n);
int Stricmp(const char* a, const char* b);
int Stricmp(const unsigned short* a, const unsigned short* b);
int Strnicmp(const char* a, const char* b, int n);
char* Strlwr(char* text);

// UCS-2 to UTF-8. A srcCount below 0 converts up to the source's terminator.
// Writes whole characters only, always terminates when dstSize > 0, and
// answers the bytes written before the terminator.
int CopyUCS2ToUTF8(const unsigned short* src, int srcCount, char* dst, int dstSize);
// UTF-8 to UCS-2. A srcSize below 0 reads up to the source's terminator.
// Invalid pairs and triples are consumed without output, characters beyond
// 16 bits are skipped, a stray continuation byte ends the conversion. Answers
// the units written before the terminator.
int CopyUTF8ToUCS2(const char* src, int srcSize, unsigned short* dst, int dstCount);

} // namespace QZ::StdC

// The 16-bit text family.
int ewcslen(const unsigned short* text);
unsigned short* ewcscpy(unsigned short* destination, const unsigned short* source);
unsigned short* ewcscat(unsigned short* destination, const unsigned short* source);
// Copies at most n units, zero-filling the rest of the n; adds no terminator
// when the source has n units or more.
unsigned short* ewcsncpy(unsigned short* destination, const unsigned short* source, int n);
int ewcscmp(const unsigned short* a, const unsigned short* b);
int ewcsncmp(const unsigned short* a, const unsigned short* b, int n);
// Null when absent; searching for the terminator answers null too.
const unsigned short* ewcschr(const unsigned short* text, unsigned short c);
// Null when absent or when the part is empty.
const unsigned short* ewcsstr(const unsigned short* text, const unsigned short* part);

// Widens at most n - 1 bytes and terminates. Bytes widen as signed values, so
// 0x80-0xFF become 0xFF80-0xFFFF. Answers the count copied.
int CopyCharStrToWString(const char* source, unsigned short* destination, int n);
// Narrows at most n - 1 units to their low byte and terminates.
int CopyWStringToCharStr(const unsigned short* source, char* destination, int n);
// The decimal text of value, zero-padded to width when width is not 0.
int IntToWString(int value, unsigned short* destination, int n, int width);
