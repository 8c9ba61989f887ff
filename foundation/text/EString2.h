// A 16-bit (UCS-2) text owned on the main heap. When the heap has nothing the
// string shows the static text "<error>" instead of failing; that text and the
// empty text are shared and never freed.
#pragma once

extern const unsigned short _estring2Null[1];
extern const unsigned short _estring2Error[8];

// Units before the terminator; 0 for null.
int StrLenC16(const unsigned short* text);

class EString2
{
public:
    EString2() = default;
    explicit EString2(unsigned short c);
    EString2(const unsigned short* text);
    EString2(const EString2& other);
    EString2(const unsigned short* first, const unsigned short* second);
    EString2(EString2&& other) noexcept;
    ~EString2();

    EString2& operator=(const unsigned short* text);
    EString2& operator=(const EString2& other);
    EString2& operator=(EString2&& other) noexcept;
    void Empty();

    const unsigned short* c_str() const { return mpText; }
    int GetLength() const { return StrLenC16(mpText); }
    bool IsEmpty() const { return mpText[0] == 0; }
    bool IsError() const { return mpText == _estring2Error; }
    // Unchecked, like a plain array. Read-only, so that the shared texts can
    // never be written through it.
    unsigned short operator[](int index) const { return mpText[index]; }

    EString2 operator+(const unsigned short* text) const;
    // n is clamped to the string.
    EString2 Left(int n) const;
    // -1 when absent; an empty text is found at 0.
    int Find(const unsigned short* text) const;
    // Replaces the first occurrence only; false, unchanged, when absent.
    bool Replace(const unsigned short* from, const unsigned short* to);

private:
    bool IsShared() const { return mpText == _estring2Null || mpText == _estring2Error; }
    void Adopt(const unsigned short* text);
    // Joins up to three pieces of given lengths into a fresh owned text, or
    // points at the error text when the heap has nothing.
    void Build(const unsigned short* a, int aLength, const unsigned short* b, int bLength,
               const unsigned short* c = nullptr, int cLength = 0);

    const unsigned short* mpText = _estring2Null;
};
