/*
 * Implements text, exact reads and the output operators of the stream on top of its virtual Read,
 * Write and GetPosition. Numbers are laid out as big-endian bytes in a local array and then
 * written, so the host's byte order does not reach the stream. Math types are written member by
 * member, in the order the typed readers take them back. Failures in reading are recorded in the
 * sticky error while the caller goes on.
 */
#include "foundation/io/EStream.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/text/EString.h"

#include <cstring>

namespace
{

// The engine cuts an overlong text here, not at the buffer's end.
constexpr int kOverlongCut = 80;

} // namespace

int EStream::ReadString(char* buffer, int size)
{
    int count = 0;
    bool terminated = false;
    while (count < kMaxStringLength)
    {
        char c;
        if (Read(&c, 1) != 1)
        {
            SetError();
            break;
        }
        // Bytes past the buffer are still consumed, so the stream stands after the text's zero and
        // the next field starts in the right place.
        if (buffer && count < size)
            buffer[count] = c;
        ++count;
        if (c == 0)
        {
            terminated = true;
            break;
        }
    }
    if (!terminated && count >= kMaxStringLength)
        SetError();
    if (buffer && size > 0)
    {
        // With a buffer of 1024, a text of 2000 bytes gets its zero at index 79; with a buffer of
        // 16, at index 15. A count equal to size with the zero found just fits and is left whole.
        if (count > size)
            buffer[(size < kOverlongCut ? size : kOverlongCut) - 1] = 0;
        else if (!terminated)
            buffer[count < size ? count : size - 1] = 0;
    }
    return count;
}

int EStream::WriteString(const char* text)
{
    // Null is written as an empty text, a single zero byte, so the reader still finds its
    // terminator.
    if (!text)
        text = "";
    int length = static_cast<int>(std::strlen(text)) + 1;
    return Write(text, length);
}

bool EStream::ReadExact(void* buffer, int size)
{
    // Taken before the read, so the reason names the offset where the value began, not where the
    // data ran out.
    int at = GetPosition();
    int got = Read(buffer, size);
    if (got == size)
        return true;
    // Bytes that did arrive are wiped too, so no caller sees a half-filled value.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    SetError();
    mReason.Set(EReadCode::kTruncated, static_cast<unsigned long long>(at < 0 ? 0 : at),
                "stream: %d bytes wanted, %d present", size, got < 0 ? 0 : got);
    return false;
}

namespace
{

void WriteWord(EStream& stream, unsigned int value)
{
    unsigned char bytes[4];
    WriteU32BE(bytes, value);
    stream.Write(bytes, 4);
}

void WriteFloat(EStream& stream, float value)
{
    unsigned char bytes[4];
    WriteF32BE(bytes, value);
    stream.Write(bytes, 4);
}

} // namespace

EStream& operator<<(EStream& stream, unsigned char value)
{
    stream.Write(&value, 1);
    return stream;
}

EStream& operator<<(EStream& stream, bool value)
{
    unsigned char byte = value ? 1 : 0;
    stream.Write(&byte, 1);
    return stream;
}

EStream& operator<<(EStream& stream, unsigned short value)
{
    unsigned char bytes[2];
    WriteU16BE(bytes, value);
    stream.Write(bytes, 2);
    return stream;
}

EStream& operator<<(EStream& stream, unsigned int value)
{
    WriteWord(stream, value);
    return stream;
}

EStream& operator<<(EStream& stream, int value)
{
    // The cast keeps the two's complement bits: -1 goes out as FF FF FF FF.
    WriteWord(stream, static_cast<unsigned int>(value));
    return stream;
}

EStream& operator<<(EStream& stream, float value)
{
    WriteFloat(stream, value);
    return stream;
}

EStream& operator<<(EStream& stream, const EVec3& value)
{
    WriteFloat(stream, value.x);
    WriteFloat(stream, value.y);
    WriteFloat(stream, value.z);
    return stream;
}

EStream& operator<<(EStream& stream, const EBound3& value)
{
    return stream << value.min << value.max;
}

EStream& operator<<(EStream& stream, const EBoundSphere& value)
{
    return stream << value.centre << value.radius;
}

EStream& operator<<(EStream& stream, const EMat4& value)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            WriteFloat(stream, value.m[r][c]);
    }
    return stream;
}

EStream& operator<<(EStream& stream, const EString& value)
{
    stream.WriteString(value.c_str());
    return stream;
}

EStream& operator>>(EStream& stream, EString& value)
{
    char buffer[1024];
    // ReadString is virtual; an override that stores nothing still leaves an empty text here.
    buffer[0] = 0;
    stream.ReadString(buffer, sizeof(buffer));
    value = buffer;
    return stream;
}
