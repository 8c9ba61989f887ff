/*
 * Reads, writes or merely measures a record with one sequence of Recon calls, the mode deciding
 * which, so the three cannot disagree about field order. The calls move a shared position through
 * the buffer; with compression on, numbers also share a partly used byte, tracked by mBitByte and
 * mBitMask. The first failure is latched in mFailed with its reason, and later reads and writes do
 * nothing, so a caller can run a whole sequence and check once. Texts and marks are stored in
 * whole bytes, and marks chain records together so that a reader can skip ahead.
 */
#include "simulation/base/save/ReconBuffer.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/text/Printf.h"
#include "foundation/text/StringBuffer.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/common/StringBuffer2.h"

#include <cstdarg>
#include <cstring>

namespace
{

// The mask covers the sign bit of a number `bits` wide and everything above it. For 4 bits it is
// 0xFFFFFFF8: a value fits when those bits are all 0 or all 1, which means -8..7.
constexpr Precision MakePrecision(int bits)
{
    return {bits, static_cast<int>(0xFFFFFFFFu << (bits - 1))};
}

// The marker also tells the order of the characters: after FF FE they come most significant byte
// first, after FE FF least significant first. This is the reverse of the Unicode byte order mark,
// so a general UTF-16 decoder would misread these texts.
constexpr unsigned short kTextMarker = 0xFFFE;        // as this program writes it: bytes FF FE
constexpr unsigned short kTextMarkerSwapped = 0xFEFF; // written in the other order

} // namespace

// Widths must run from narrow to wide, because the writer takes the first that fits and stores its
// index in two bits. The reader looks the width up in the same table, so a change here changes the
// stored format.
const Scheme scheme8 = {{MakePrecision(2), MakePrecision(4), MakePrecision(6), MakePrecision(8)}};
const Scheme scheme16 = {{MakePrecision(5), MakePrecision(8), MakePrecision(13), MakePrecision(16)}};
const Scheme scheme32 = {{MakePrecision(6), MakePrecision(11), MakePrecision(21), MakePrecision(32)}};

ReconBuffer::ReconBuffer(void* data, int size, Mode mode, bool)
    : mpData(static_cast<unsigned char*>(data)), mSize(size < 0 ? 0 : size), mMode(mode)
{
    // Without memory the size becomes 0, so Need refuses the first byte instead of letting a null
    // pointer be used. Counting touches no memory and needs none.
    if (!mpData && mMode != kCount)
        mSize = 0;
}

ReconBuffer::ReconBuffer() = default;

// Only the first failure is recorded and printed; later ones are usually its consequences and
// would hide the cause.
void ReconBuffer::Fail(EReadCode code, const char* format, ...)
{
    if (!mFailed)
    {
        va_list arguments;
        va_start(arguments, format);
        mReason.SetV(code, static_cast<unsigned long long>(mPosition < 0 ? 0 : mPosition), format, arguments);
        va_end(arguments);
        Printf("ReconBuffer: %s (%d bytes)\n", mReason.GetText(), mSize);
    }
    mFailed = true;
}

// Latches like Fail: an earlier reason stays and this one is dropped.
void ReconBuffer::Refuse(EReadCode code, const char* format, ...)
{
    if (mFailed)
        return;
    va_list arguments;
    va_start(arguments, format);
    mReason.SetV(code, static_cast<unsigned long long>(mPosition < 0 ? 0 : mPosition), format, arguments);
    va_end(arguments);
    Printf("ReconBuffer: %s (%d bytes)\n", mReason.GetText(), mSize);
    mFailed = true;
}

// Checks for room without moving the position; callers advance it themselves after the transfer.
// Counting always passes, as it has no end to run into.
bool ReconBuffer::Need(int bytes)
{
    if (mMode == kCount)
        return true;
    if (mFailed)
        return false;
    // The position is checked first so that mSize - mPosition cannot go negative, and the
    // subtraction avoids the overflow that mPosition + bytes could have with a huge `bytes`.
    if (bytes < 0 || mPosition < 0 || mPosition > mSize || bytes > mSize - mPosition)
    {
        Fail(EReadCode::kTruncated, "save: %d bytes wanted, %d %s", bytes, mSize - mPosition,
             mMode == kRead ? "left in the data" : "left in the buffer");
        return false;
    }
    return true;
}

bool ReconBuffer::CheckCount(int count)
{
    return CheckCount(count, 1);
}

// Tests a stored count against what the remaining data could hold at best, so that a damaged count
// is caught before it drives a loop. Passing does not promise that the entries are all there;
// their own reads still check.
bool ReconBuffer::CheckCount(int count, int bytesEach)
{
    if (mMode != kRead)
        return true;
    if (mFailed)
        return false;
    long long room = static_cast<long long>(mSize) - mPosition;
    // A packed zero takes a single bit, so the limit is one entry per bit and bytesEach is
    // ignored. With 2 bytes left and mBitMask at 0x10, five bits of the open byte are unused and
    // the room is 16 + 5 = 21.
    if (mCompression)
    {
        room *= 8;
        // The unused bits of the byte being filled.
        for (int mask = mBitMask; mask != 0; mask >>= 1)
            ++room;
    }
    else if (bytesEach > 1)
        room /= bytesEach;
    if (count < 0 || count > room)
    {
        if (bytesEach > 1 && !mCompression)
            Fail(EReadCode::kBadCount, "save: %d entries of %d bytes stored, room for %lld", count, bytesEach, room);
        else
            Fail(EReadCode::kBadCount, "save: %d entries stored, room for %lld", count, room);
        return false;
    }
    return true;
}

// Evenness is counted from the start of the buffer, so reading and writing must begin a record at
// positions of the same parity or the pad bytes will not match.
void ReconBuffer::RoundToEven()
{
    if ((mPosition & 1) == 0)
        return;
    if (mMode == kCount)
    {
        ++mPosition;
        return;
    }
    // The pad byte belongs to the record even though its value does not.
    if (!Need(1))
        return;
    if (mMode == kWrite)
        mpData[mPosition] = 0; // keeps the output deterministic
    ++mPosition;
}

// ---------------------------------------------------------------------------
// Numbers

void ReconBuffer::Recon8(signed char* field, int count)
{
    if (count <= 0)
        return;
    if (mCompression)
    {
        // Counting runs through the packer too, since the packed size depends on the values: the
        // fields must already hold what will be written.
        for (int i = 0; i < count && !mFailed; ++i)
        {
            int value = field[i];
            ReconCmprInt(&value, &scheme8);
            if (mMode == kRead && !mFailed)
                field[i] = static_cast<signed char>(value);
        }
        return;
    }
    if (mMode == kCount)
    {
        mPosition += count;
        return;
    }
    if (!Need(count))
        return;
    if (mMode == kRead)
        std::memcpy(field, mpData + mPosition, static_cast<unsigned>(count));
    else
        std::memcpy(mpData + mPosition, field, static_cast<unsigned>(count));
    mPosition += count;
}

void ReconBuffer::Recon8(unsigned char* field, int count)
{
    Recon8(reinterpret_cast<signed char*>(field), count);
}

// 16- and 32-bit numbers alike: packed by the width's scheme, or stored
// least significant byte first.
template <typename Number>
void ReconBuffer::ReconNumbers(Number* field, int count, const Scheme* scheme)
{
    constexpr int kWidth = static_cast<int>(sizeof(Number));
    if (count <= 0)
        return;
    if (mCompression)
    {
        for (int i = 0; i < count && !mFailed; ++i)
        {
            int value = field[i];
            ReconCmprInt(&value, scheme);
            if (mMode == kRead && !mFailed)
                field[i] = static_cast<Number>(value);
        }
        return;
    }
    if (mMode == kCount)
    {
        mPosition += kWidth * count;
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        if (!Need(kWidth))
            return;
        if constexpr (kWidth == 2)
        {
            if (mMode == kRead)
                field[i] = ReadS16LE(mpData + mPosition);
            else
                WriteS16LE(mpData + mPosition, field[i]);
        }
        else
        {
            if (mMode == kRead)
                field[i] = ReadS32LE(mpData + mPosition);
            else
                WriteS32LE(mpData + mPosition, field[i]);
        }
        mPosition += kWidth;
    }
}

void ReconBuffer::Recon16(short* field, int count)
{
    ReconNumbers(field, count, &scheme16);
}

void ReconBuffer::Recon16(unsigned short* field, int count)
{
    // The bits are kept and only their reading changes: 65535 travels as -1, which packs into 8
    // bits, and the cast on reading gives 65535 back.
    Recon16(reinterpret_cast<short*>(field), count);
}

void ReconBuffer::Recon32(int* field, int count)
{
    ReconNumbers(field, count, &scheme32);
}

void ReconBuffer::Recon32(unsigned int* field, int count)
{
    Recon32(reinterpret_cast<int*>(field), count);
}

// Any nonzero stored byte reads as true, and a failed read keeps the old value. Packed, false
// costs one bit and true five: flag, two index bits and two value bits.
void ReconBuffer::ReconBool(bool* field)
{
    signed char byte = *field ? 1 : 0;
    Recon8(&byte, 1);
    if (mMode != kRead || !mFailed)
        *field = byte != 0;
}

// ---------------------------------------------------------------------------
// Bit packing

void ReconBuffer::ReconBits(int n, int* value)
{
    if (n <= 0)
        return;
    if (n > 32)
        n = 32;
    if (mMode == kCount)
    {
        // Eight bits always advance one byte and leave the mask as it was, so only the remainder
        // is stepped through. From a closed byte, 19 bits add 2 bytes, then open a third and leave
        // the mask at 0x10, just as writing them would.
        mPosition += n / 8;
        for (int i = n % 8; i > 0; --i)
        {
            if (mBitMask == 0)
            {
                ++mPosition;
                mBitMask = 0x80;
            }
            mBitMask >>= 1;
        }
        return;
    }
    if (mFailed)
        return;
    const unsigned int in = static_cast<unsigned int>(*value);
    unsigned int out = 0;
    for (int bit = n - 1; bit >= 0; --bit)
    {
        if (mBitMask == 0)
        {
            if (!Need(1))
                return;
            mBitByte = mPosition;
            // Writing only sets bits, so the byte has to be cleared before its first one.
            if (mMode == kWrite)
                mpData[mBitByte] = 0;
            ++mPosition;
            mBitMask = 0x80;
        }
        if (mMode == kWrite)
        {
            if ((in >> bit) & 1u)
                mpData[mBitByte] = static_cast<unsigned char>(mpData[mBitByte] | mBitMask);
        }
        else
        {
            out = (out << 1) | ((mpData[mBitByte] & mBitMask) ? 1u : 0u);
        }
        mBitMask >>= 1;
    }
    // Reached only when every bit was there; a read that runs out leaves the caller's value alone.
    if (mMode == kRead)
        *value = static_cast<int>(out);
}

// Stored as a nonzero flag, a two-bit width index and the value in that width; zero is the flag
// alone. With scheme8, -3 does not fit 2 bits but fits 4, so it is stored as 1, 01, 1101: seven
// bits.
void ReconBuffer::ReconCmprInt(int* value, const Scheme* scheme)
{
    if (mMode == kRead)
    {
        int flag = 0;
        ReconBits(1, &flag);
        if (mFailed)
            return;
        if (!flag)
        {
            *value = 0;
            return;
        }
        int index = 0;
        ReconBits(2, &index);
        const Precision& p = scheme->precision[index & 3];
        int bits = 0;
        ReconBits(p.bits, &bits);
        // One check covers both reads above, because ReconBits does nothing once a failure is
        // latched.
        if (mFailed)
            return;
        // Only the top stored bit can meet the mask, so this is the sign extension: 1101 read as
        // 13 meets 0xFFFFFFF8 in bit 3 and becomes -3.
        if (bits & p.signMask)
            bits |= p.signMask;
        *value = bits;
        return;
    }
    const int v = *value;
    int flag = v != 0 ? 1 : 0;
    ReconBits(1, &flag);
    if (!flag)
        return;
    int index = 3;
    for (int i = 0; i < 4; ++i)
    {
        const int masked = v & scheme->precision[i].signMask;
        if (masked == 0 || masked == scheme->precision[i].signMask)
        {
            index = i;
            break;
        }
    }
    ReconBits(2, &index);
    int bits = v;
    ReconBits(scheme->precision[index].bits, &bits);
}

// ---------------------------------------------------------------------------
// Texts

void ReconBuffer::Write8BitText(const char* text, int length)
{
    if (mCompression)
        PadBits();
    if (mMode == kCount)
    {
        mPosition += length + 1;
        RoundToEven();
        return;
    }
    if (!Need(length + 1))
        return;
    if (length)
        std::memcpy(mpData + mPosition, text, static_cast<unsigned>(length));
    mpData[mPosition + length] = 0;
    mPosition += length + 1;
    RoundToEven();
}

// Locates the text without moving the position, so the caller must step over length + 1 bytes. The
// search stops at the end of the data, which makes the later copy up to the terminator stay inside
// it.
bool ReconBuffer::Find8BitText(TextLayout* layout)
{
    if (!Need(1))
        return false;
    const void* end = std::memchr(mpData + mPosition, 0, static_cast<unsigned>(mSize - mPosition));
    if (!end)
    {
        Fail(EReadCode::kTruncated, "save: a text has no terminator in its %d bytes", mSize - mPosition);
        return false;
    }
    layout->kind = 0;
    layout->start = mPosition;
    layout->length = static_cast<int>(static_cast<const unsigned char*>(end) - (mpData + mPosition));
    return true;
}

void ReconBuffer::ReconString(BString& text)
{
    if (mMode != kRead)
    {
        Write8BitText(text.c_str(), static_cast<int>(text.length()));
        return;
    }
    if (mCompression)
        PadBits();
    TextLayout layout;
    if (!Find8BitText(&layout))
        return;
    text = reinterpret_cast<const char*>(mpData + layout.start);
    mPosition += layout.length + 1;
    RoundToEven();
}

void ReconBuffer::ReconString(StringBuffer& text)
{
    if (mMode != kRead)
    {
        Write8BitText(text.c_str(), text.length());
        return;
    }
    if (mCompression)
        PadBits();
    TextLayout layout;
    if (!Find8BitText(&layout))
        return;
    text.copy(reinterpret_cast<const char*>(mpData + layout.start));
    // The step follows the stored length, not the length the buffer holds after the copy, so the
    // next field is found either way.
    mPosition += layout.length + 1;
    RoundToEven();
}

void ReconBuffer::Write16BitText(const unsigned short* text, int length)
{
    if (mCompression)
        PadBits();
    RoundToEven();
    // Two bytes each for marker and terminator: three characters take 10 bytes. The total is even,
    // so no padding is needed afterwards.
    const int bytes = 2 * length + 4;
    if (mMode == kCount)
    {
        mPosition += bytes;
        return;
    }
    if (!Need(bytes))
        return;
    // Marker and characters in the order of the console that defined the
    // format (most significant byte first), not swapped like numbers.
    unsigned char* at = mpData + mPosition;
    WriteU16BE(at, kTextMarker);
    for (int i = 0; i < length; ++i)
        WriteU16BE(at + 2 + 2 * i, text[i]);
    WriteU16BE(at + 2 + 2 * length, 0);
    mPosition += bytes;
}

bool ReconBuffer::Find16BitText(TextLayout* layout)
{
    if (!Need(2))
        return false;
    const unsigned short marker = ReadU16BE(mpData + mPosition);
    if (marker != kTextMarker && marker != kTextMarkerSwapped)
        return Find8BitText(layout); // an old 8-bit text, widened when read
    layout->kind = marker == kTextMarker ? 1 : 2;
    layout->start = mPosition + 2;
    int length = 0;
    for (int at = layout->start;; at += 2, ++length)
    {
        // Both bytes of the unit must lie in the data. The end test also looks at whole units, so
        // the zero byte inside 00 41 does not end the text.
        if (at > mSize - 2)
        {
            Fail(EReadCode::kTruncated, "save: a 16-bit text has no terminator");
            return false;
        }
        if (mpData[at] == 0 && mpData[at + 1] == 0)
            break;
    }
    layout->length = length;
    return true;
}

unsigned short ReconBuffer::TextUnit(const TextLayout& layout, int i) const
{
    switch (layout.kind)
    {
    case 1:
        return ReadU16BE(mpData + layout.start + 2 * i);
    case 2:
        return ReadU16LE(mpData + layout.start + 2 * i);
    default:
        // Bytes widen as signed values, as the engine's widening copy does.
        return static_cast<unsigned short>(static_cast<signed char>(mpData[layout.start + i]));
    }
}

void ReconBuffer::ReconString(BString2& text)
{
    if (mMode != kRead)
    {
        Write16BitText(text.c_str(), static_cast<int>(text.length()));
        return;
    }
    if (mCompression)
        PadBits();
    RoundToEven();
    TextLayout layout;
    if (mFailed || !Find16BitText(&layout))
        return;
    BString2 built(nullptr, 0, static_cast<unsigned>(layout.length) + 1);
    for (int i = 0; i < layout.length; ++i)
        built.append(TextUnit(layout, i), 1);
    text = built;
    // An 8-bit text of 4 characters takes 5 bytes and the pad that follows, a 16-bit one 12 with
    // its marker and terminator.
    mPosition += layout.kind == 0 ? layout.length + 1 : 2 * layout.length + 4;
    RoundToEven();
}

void ReconBuffer::ReconString(StringBuffer2& text)
{
    if (mMode != kRead)
    {
        Write16BitText(text.c_str(), text.length());
        return;
    }
    if (mCompression)
        PadBits();
    RoundToEven();
    TextLayout layout;
    if (mFailed || !Find16BitText(&layout))
        return;
    text.erase();
    for (int i = 0; i < layout.length; ++i)
        text.appendChar(TextUnit(layout, i));
    mPosition += layout.kind == 0 ? layout.length + 1 : 2 * layout.length + 4;
    RoundToEven();
}

// ---------------------------------------------------------------------------
// Marks

void ReconBuffer::ReconMark()
{
    if (mCompression)
        PadBits();
    if (mMode == kCount)
    {
        mPosition += 4;
        return;
    }
    if (!Need(4))
        return;
    if (mMode == kWrite)
    {
        if (mHaveMark)
            WriteS32LE(mpData + mMark, mPosition);
        mMark = mPosition;
        mHaveMark = true;
        WriteS32LE(mpData + mPosition, 0);
        mPosition += 4;
        return;
    }
    const int next = ReadS32LE(mpData + mPosition);
    mPosition += 4;
    // 0 ends the chain; any other mark lies ahead, with room for itself.
    if (next != 0 && (next < mPosition || next > mSize - 4))
    {
        Fail(EReadCode::kBadOffset, "save: a mark points to %d, outside the data ahead (%d bytes)", next, mSize);
        return;
    }
    mMark = next;
}

// Skips whatever the current record has left unread, going by the mark read last; the next
// ReconMark then reads the slot found there. Outside reading the position is not moved to a mark.
void ReconBuffer::ReadToNextMark()
{
    if (mCompression)
        PadBits();
    if (mMode != kRead || mFailed)
        return;
    // A chain end leaves mMark at 0, which is always behind the position here. Equality is fine:
    // the record was read exactly to its end.
    if (mMark < mPosition)
    {
        // No next mark, or this record read past it.
        Fail(EReadCode::kBadOffset, "save: no mark ahead to skip to (the last at %d)", mMark);
        return;
    }
    mPosition = mMark;
}
