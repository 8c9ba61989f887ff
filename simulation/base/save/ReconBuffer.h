// The two-way save stream. A persistent record has one DoStream(ReconBuffer*,
// version) routine that reads, writes or only counts, by the buffer's mode, so
// that the bytes a record takes, the bytes it writes and the bytes it reads
// can never disagree. Numbers are stored least significant byte first;
// integers can be bit-packed per width scheme; marks let an older reader skip
// the fields a newer writer appended; 16-bit texts carry a byte-order marker.
//
// Saves come from outside: every read and write is checked against the
// buffer's size. The first transfer that would leave the buffer, and any
// stored value that cannot be right (a mark pointing backwards, a text
// without its terminator, a count larger than the remaining bytes could
// hold), fails the stream. Failure is sticky: every later operation does
// nothing and leaves its fields untouched, and the caller checks Failed()
// once per record.
#pragma once

#include "foundation/io/EReadReason.h"

class BString;
class BString2;
class StringBuffer;
class StringBuffer2;

// One packing width: the bit count, and the mask of every bit from that
// width's sign bit upward.
struct Precision
{
    int bits;
    int signMask;
};

// Four widths, narrowest first; the last equals the element width.
struct Scheme
{
    Precision precision[4];
};

extern const Scheme scheme8;
extern const Scheme scheme16;
extern const Scheme scheme32;

class ReconBuffer
{
public:
    enum Mode
    {
        kRead = 0,
        kWrite = 1,
        kCount = 2,
    };

    // The trailing flag is accepted for the callers that pass it and has no
    // effect.
    ReconBuffer(void* data, int size, Mode mode, bool unused = false);
    // A counting buffer.
    ReconBuffer();
    ReconBuffer(const ReconBuffer&) = delete;
    ReconBuffer& operator=(const ReconBuffer&) = delete;
    ~ReconBuffer() = default;

    bool IsReading() const { return mMode == kRead; }
    bool IsWriting() const { return mMode == kWrite; }
    bool IsCounting() const { return mMode == kCount; }

    // Bit packing of numbers from here to the end of the buffer's life.
    void EnableCompression() { mCompression = true; }
    bool IsCompressed() const { return mCompression; }
    // The next packed bit starts a new byte.
    void PadBits() { mBitMask = 0; }

    void Recon8(signed char* field, int count = 1);
    void Recon8(unsigned char* field, int count = 1);
    void Recon16(short* field, int count = 1);
    void Recon16(unsigned short* field, int count = 1);
    void Recon32(int* field, int count = 1);
    void Recon32(unsigned int* field, int count = 1);
    void ReconInt(int* field, int count = 1) { Recon32(field, count); }
    void ReconBool(bool* field);

    void ReconString(BString& text);
    void ReconString(StringBuffer& text);
    void ReconString(BString2& text);
    void ReconString(StringBuffer2& text);

    void ReconMark();
    void ReadToNextMark();

    void ReconCmprInt(int* value, const Scheme* scheme);
    void ReconBits(int n, int* value);

    int GetPosition() const { return mPosition; }
    int GetSize() const { return mSize; }
    Mode GetMode() const { return mMode; }
    bool Failed() const { return mFailed; }
    // Why reading failed: a code, the byte offset and the numbers involved.
    const EReadReason& GetReason() const { return mReason; }
    // Numbers are always stored least significant byte first; the flag says
    // so to code that inspects a buffer.
    bool IsSwapping() const { return mSwap; }

    // Reading: whether count more elements of at least one bit each (packed)
    // or one byte each (unpacked) can still be in the buffer. A negative or
    // impossible count fails the stream. Always true when writing or
    // counting. Readers call it before they size a container by a stored
    // count.
    bool CheckCount(int count);
    // The same for elements of at least `bytesEach` bytes each when
    // unpacked (a bit each when packed).
    bool CheckCount(int count, int bytesEach);
    // Reading: a record's own check found a stored value it cannot accept;
    // fails the stream with the reason at the current position.
    void Refuse(EReadCode code, const char* format, ...);

private:
    // Whether `bytes` more bytes lie within the buffer at the position;
    // fails the stream when not. Always true when counting.
    bool Need(int bytes);
    template <typename Number>
    void ReconNumbers(Number* field, int count, const Scheme* scheme);
    void Fail(EReadCode code, const char* format, ...);
    void RoundToEven();

    // The layout of a stored text found at the position when reading.
    struct TextLayout
    {
        int kind = 0;  // 0 8-bit, 1 16-bit in the writer's (big-endian) order, 2 the other order
        int start = 0; // offset of the first character
        int length = 0;
    };
    bool Find8BitText(TextLayout* layout);
    bool Find16BitText(TextLayout* layout);
    unsigned short TextUnit(const TextLayout& layout, int i) const;
    void Write8BitText(const char* text, int length);
    void Write16BitText(const unsigned short* text, int length);

    unsigned char* mpData = nullptr;
    int mSize = 0;
    int mPosition = 0;
    Mode mMode = kCount;
    bool mSwap = true;
    bool mCompression = false;
    int mBitMask = 0;
    int mBitByte = 0; // the byte being filled while mBitMask is not 0
    int mMark = 0;
    // Writing: whether a previous mark waits for the position of the next.
    // Kept apart from mMark so that a mark written at position 0 is filled
    // in like any other.
    bool mHaveMark = false;
    bool mFailed = false;
    EReadReason mReason;
};
