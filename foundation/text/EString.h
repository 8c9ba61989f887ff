// An 8-bit text owned on the main heap. Copies are always deep. The pointer
// is never null: an empty string points at the shared m_null, so empty
// strings cost no allocation.
#pragma once

#include "foundation/containers/TArray.h"

class EString
{
public:
    // One zero byte, never freed and never written but with its own zero.
    static char m_null[1];

    EString() = default;
    EString(const char* text);
    // Each 16-bit unit narrowed to its low byte.
    EString(const unsigned short* text);
    EString(const EString& other);
    // The concatenation; either text may be null.
    EString(const char* first, const char* second);
    EString(EString&& other) noexcept;
    ~EString();

    // The new copy is made before the old text is freed, so assigning a
    // string its own text (or a part of it) is safe.
    EString& operator=(const char* text);
    EString& operator=(const EString& other);
    EString& operator=(EString&& other) noexcept;
    void Empty();

    const char* c_str() const { return mpText; }
    int GetLength() const;
    bool IsEmpty() const { return mpText[0] == 0; }
    // Unchecked, like a plain array.
    char& operator[](int index) { return mpText[index]; }
    char operator[](int index) const { return mpText[index]; }

    // Room for n bytes and the terminator. 0 empties the string. Answers
    // false, keeping the text, when the buffer cannot be had.
    bool Allocate(int n);

    // Null and empty texts compare equal to the empty string; otherwise
    // bytes compare as unsigned.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    // Counts and positions are clamped to the string.
    EString Left(int n) const;
    // From start to the end when count is -1.
    EString Mid(int start, int count = -1) const;
    EString Right(int n) const;

    bool BeginsWith(const char* prefix, int n) const;
    // -1 when absent; an empty text is found at 0.
    int FindNoCase(const char* text) const;

    EString operator+(const char* text) const;
    EString operator+(const unsigned short* text) const;
    EString& operator+=(const char* text);

    void MakeUpper();
    // Upper case, and every byte that is then not 'A'-'Z' or '0'-'9' to '_'.
    void MakeLegalSymbolName();
    // Drops the leading bytes that occur in set.
    void TrimLeft(const char* set);

    // Appends every token between runs of delimiters; empty tokens never
    // appear. Answers false when out could not grow.
    bool Tokenize(const char* delimiters, TArray<EString, TArrayDefaultAllocator>& out) const;
    // The next token at or after start: start and end become its first index
    // and the index after its last byte.
    bool GetNextTokenInString(const char* delimiters, int& start, int& end) const;
    static bool IsCharacterADelimiter(char c, const char* delimiters);
    static bool CharsEqualNoCase(char a, char b);

    // Answers false, keeping the old text, when the text cannot be formatted
    // or its buffer cannot be had. The arguments may point into this string.
    bool Format(const char* format, ...);
    void Convert(int value);

private:
    static char* NewText(int length);
    static void FreeText(char* text);
    void Adopt(char* text);

    char* mpText = m_null;
};

// A main-heap copy of text; null for null or when the heap has nothing.
char* DupString(const char* text);
