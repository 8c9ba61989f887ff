// An 8-bit text in a buffer the caller owns. It never allocates: every write
// is cut to the capacity less one and terminated.
#pragma once

// Stands in for a null source text.
extern const char _fixedStringNull[1];

class EFixedString
{
public:
    // A null buffer or a capacity below 1 leaves a string that holds nothing
    // and writes nothing.
    EFixedString(void* buffer, int capacity);
    EFixedString(void* buffer, int capacity, const char* text);
    // Two strings bound to one buffer would each believe they own it.
    EFixedString(const EFixedString&) = delete;

    EFixedString& operator=(const char* text);
    EFixedString& operator=(const EFixedString& other);
    // Copies what fits; a null text counts as empty.
    void MakeCopy(const char* text);
    void Empty();

    const char* c_str() const { return mpBuffer; }
    int GetLength() const { return mLength; }
    int GetCapacity() const { return mCapacity; }

    // First or last index among the first GetLength() bytes; -1 when absent.
    int Find(char c) const;
    int FindReverse(char c) const;
    // -1 when absent; an empty text is found at 0.
    int FindNoCase(const char* text) const;
    static bool CharsEqualNoCase(char a, char b);

    // out may be this string itself; counts and positions are clamped.
    void Left(EFixedString& out, int n) const;
    // From start to the end when count is -1.
    void Mid(EFixedString& out, int start, int count) const;
    // Drops every c, building the text in scratch's buffer.
    void Remove(EFixedString& scratch, char c);
    // The text after the last '.', or empty when there is none or it lies
    // before the last '\\' (the only separator that counts here).
    void ExtractExtension(EFixedString& out) const;

protected:
    void Init(void* buffer, int capacity);
    void Assign(const char* text, int length);

private:
    char* mpBuffer;
    int mCapacity;
    int mLength;
};

namespace EFixedStringDetail
{
template <int N>
struct Storage
{
    char mBuffer[N];
};
} // namespace EFixedStringDetail

// A fixed string carrying its own buffer of N bytes.
template <int N>
class TString : private EFixedStringDetail::Storage<N>, public EFixedString
{
    static_assert(N > 0);

public:
    TString() : EFixedString(this->mBuffer, N) {}
    TString(const char* text) : EFixedString(this->mBuffer, N, text) {}
    // Bound to its own buffer, never to the other's.
    TString(const TString& other) : EFixedString(this->mBuffer, N, other.c_str()) {}

    TString& operator=(const TString& other)
    {
        EFixedString::operator=(other);
        return *this;
    }
    TString& operator=(const char* text)
    {
        EFixedString::operator=(text);
        return *this;
    }

    using EFixedString::ExtractExtension;
    TString ExtractExtension() const
    {
        TString extension;
        ExtractExtension(extension);
        return extension;
    }
};
