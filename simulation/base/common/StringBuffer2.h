// A 16-bit text built in a buffer its caller owns. It never allocates (only
// assignDebug takes a temporary) and never overflows: appends are cut to the
// capacity less one and always terminated. The length is not stored: it is
// the terminator's position.
#pragma once

class StringBuffer2
{
public:
    // Empties the buffer. A null buffer or a capacity of 0 holds nothing and
    // writes nothing.
    StringBuffer2(unsigned short* buffer, unsigned int capacity);
    StringBuffer2(const StringBuffer2&) = delete;
    StringBuffer2& operator=(const StringBuffer2&) = delete;

    int length() const;
    unsigned int capacity() const { return mCapacity; }
    const unsigned short* c_str() const { return mpBuffer; }

    void erase();
    // At most n characters, stopping at a zero; n below 0 means the whole
    // text; null appends nothing.
    void append(const unsigned short* s, int n = -1);
    void append(const StringBuffer2& s, int n = -1);
    void copy(const unsigned short* s);
    void copy(const StringBuffer2& s);
    // A zero character appends nothing.
    void appendChar(unsigned short c);
    void appendNum(int v);

    // 0 / null outside 0..length-1.
    unsigned short charAt(int i) const;
    const unsigned short* AddrAt(int i) const;
    // First position at or after start where s occurs, or -1.
    int find(const unsigned short* s, int start = 0) const;

    // Each byte becomes one character; null is empty.
    void assignDebug(const char* text);

private:
    unsigned short* mpBuffer;
    unsigned int mCapacity;
};
