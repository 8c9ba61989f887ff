#include "engine/resource/EResourceBytes.h"

#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EStream.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/EString.h"

void EResourceBytes::Free()
{
    if (mpData)
        MainHeap()->Free(mpData);
    mpData = nullptr;
    mSize = 0;
}

bool EResourceBytes::Read(EFile& file, unsigned int count)
{
    Free();
    if (count == 0)
        return true;
    mpData = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(count, 16, 0, 0));
    if (!mpData)
        return false;
    if (file.Read(mpData, count) != count)
    {
        Free();
        return false;
    }
    mSize = count;
    return true;
}

bool ReadResourceHeader(EFile& file, unsigned int size, const EResourceFormat& format, EDataHeader& header,
                        const char* family)
{
    unsigned int start = file.Tell();
    if (!header.Read(file, format.magic, format.minVersion, format.maxVersion))
        return false;
    unsigned int used = file.Tell() - start;
    if (used > size || header.GetPayloadSize() > size - used)
    {
        file.GetReason().Set(EReadCode::kTruncated, file.Tell(), "%s: %u payload bytes announced, %u present", family,
                             header.GetPayloadSize(), used > size ? 0u : size - used);
        return false;
    }
    return true;
}

bool ClearIfAnotherKind(EFile& file, const EDataHeader& header)
{
    // A header that matched keeps its magic when only the payload check
    // failed, and is marked cut short when its own data ran out.
    if (header.IsCutShort() || header.GetMagic() != 0)
        return false;
    file.GetReason().Clear();
    return true;
}

unsigned int ResourceBytesAvailable(EFile& file, unsigned int size)
{
    unsigned int position = file.Tell();
    unsigned int length = file.GetLength();
    unsigned int left = length > position ? length - position : 0;
    if (size == 0 || size > left)
        return left;
    return size;
}

bool StreamHolds(EStream& stream, unsigned long long count, unsigned long long each, const char* what)
{
    int remaining = stream.GetRemaining();
    // Divided rather than multiplied, so that no claimed count can wrap.
    if (remaining < 0 || each == 0 || count <= static_cast<unsigned long long>(remaining) / each)
        return true;
    stream.SetError();
    stream.GetReason().Set(EReadCode::kBadCount, static_cast<unsigned long long>(stream.GetPosition()),
                           "%llu %s announced, room for %llu", count, what,
                           static_cast<unsigned long long>(remaining) / each);
    return false;
}

void ReadZeroTerminated(EStream& stream, EString& text)
{
    constexpr int kPiece = 63;
    char piece[kPiece + 1];
    int used = 0;
    int total = 0;
    text.Empty();
    for (;;)
    {
        char c = 0;
        if (total >= EStream::kMaxStringLength || !stream.ReadExact(&c, 1))
        {
            stream.SetError();
            break;
        }
        if (c == 0)
            break;
        piece[used++] = c;
        ++total;
        if (used == kPiece)
        {
            piece[used] = 0;
            text += piece;
            used = 0;
        }
    }
    piece[used] = 0;
    text += piece;
}
