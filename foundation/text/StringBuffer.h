// An 8-bit text built in a buffer the caller owns; the base of fixed-capacity
// stack strings. The length is not stored: it is the terminator's position.
// Every write is cut to the capacity less one and terminated.
#pragma once

class StringBuffer
{
public:
    // A null buffer or a capacity of 0 leaves a buffer that holds nothing
    // and writes nothing.
    StringBuffer(char* buffer, unsigned capacity);
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;

    void erase();
    // n below 0 means the whole text; otherwise n is cut at the text's
    // first zero byte. A null text appends nothing.
    void append(const char* text, int n = -1);
    void append(const StringBuffer& other, int n = -1);
    void copy(const char* text);
    void copy(const StringBuffer& other);
    void appendChar(char c);
    void appendNum(int value);

    // Bytes compare as unsigned; the difference of the first that differ.
    int compare(const StringBuffer& other) const;
    // Compares the first min(n, length) bytes with 'A'-'Z' lowered; at the
    // first difference, the signed difference of the lowered bytes, else
    // length - n.
    int compareNoCase(const char* text, int n) const;
    int compareNoCase(const StringBuffer& other) const;
    // 0 outside 0..length-1.
    char charAt(int index) const;

    const char* c_str() const { return mpBuffer; }
    int length() const;
    unsigned capacity() const { return mCapacity; }

private:
    char* mpBuffer;
    unsigned mCapacity;
};
