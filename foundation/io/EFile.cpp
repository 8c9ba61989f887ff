/*
 * Splits paths into their parts, keeps those parts for an open file, and provides the exact read
 * and the text reader built on the virtual Read. Both readers report failure through the sticky
 * read error, so a parser can read several fields and check once.
 */
#include "foundation/io/EFile.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EStream.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/EString.h"

#include <cstring>

namespace
{

constexpr int kPartLength = 255;

// `out` needs limit + 1 bytes, for the terminator. `text` need not end at `length`, which lets
// SplitPath cut parts from the middle of a path.
void CopyCut(char* out, const char* text, int length, int limit)
{
    if (length > limit)
        length = limit;
    std::memcpy(out, text, static_cast<std::size_t>(length));
    out[length] = 0;
}

} // namespace

// --- paths -------------------------------------------------------------------

void SplitPath(const char* path, char* drive, char* directory, char* name, char* extension)
{
    if (!path)
        path = "";
    const char* rest = path;
    // Testing the first character keeps an empty path from being read past its terminator.
    if (rest[0] && rest[1] == ':')
    {
        if (drive)
            CopyCut(drive, rest, 2, 2);
        rest += 2;
    }
    else if (drive)
    {
        drive[0] = 0;
    }

    const char* nameStart = rest;
    for (const char* p = rest; *p; ++p)
    {
        if (*p == '/' || *p == '\\')
            nameStart = p + 1;
    }
    const char* end = nameStart + std::strlen(nameStart);
    const char* dot = nullptr;
    // Starts at the name, so dots in directories do not count: "C:/a.b/track.01.big" gives "C:",
    // "/a.b/", "track.01" and ".big". A name like ".cfg" is all extension.
    for (const char* p = nameStart; *p; ++p)
    {
        if (*p == '.')
            dot = p;
    }
    const char* nameEnd = dot ? dot : end;
    if (directory)
        CopyCut(directory, rest, static_cast<int>(nameStart - rest), kPartLength);
    if (name)
        CopyCut(name, nameStart, static_cast<int>(nameEnd - nameStart), kPartLength);
    if (extension)
        CopyCut(extension, nameEnd, static_cast<int>(end - nameEnd), kPartLength);
}

// --- EFile -------------------------------------------------------------------

EFile::~EFile()
{
    MainHeap()->Free(mpDirectory);
    MainHeap()->Free(mpName);
}

void EFile::SetName(const char* path)
{
    char drive[3];
    char directory[kPartLength + 1];
    char name[kPartLength + 1];
    char extension[kPartLength + 1];
    SplitPath(path, drive, directory, name, extension);
    CopyCut(mDrive, drive, static_cast<int>(std::strlen(drive)), 3);
    const char* bare = extension[0] == '.' ? extension + 1 : extension;
    CopyCut(mExtension, bare, static_cast<int>(std::strlen(bare)), 3);
    // Freed only after the split has filled the local buffers, so `path` may point into this
    // file's own directory or name.
    MainHeap()->Free(mpDirectory);
    MainHeap()->Free(mpName);
    mpDirectory = DupString(directory);
    mpName = DupString(name);
}

bool EFile::ReadExact(void* buffer, unsigned long size)
{
    if (size == 0)
        return true;
    // Taken before the read, so the reason names where the wanted bytes begin.
    unsigned int at = Tell();
    unsigned long got = Read(buffer, size);
    if (got == size)
        return true;
    // Clears the bytes that did arrive as well, so the caller sees zeros and not half a value.
    std::memset(buffer, 0, size);
    mReadError = true;
    mReason.Set(EReadCode::kTruncated, at, "file: %lu bytes wanted, %lu present", size, got);
    return false;
}

// --- typed readers -----------------------------------------------------------

EFile& operator>>(EFile& file, EString& value)
{
    // Gathered in pieces of 63 bytes, each appended as it fills.
    constexpr int kPiece = 63;
    char piece[kPiece + 1];
    int used = 0;
    int total = 0;
    value.Empty();
    for (;;)
    {
        char c;
        if (file.Read(&c, 1) != 1 || total >= EStream::kMaxStringLength)
        {
            file.SetReadError();
            break;
        }
        if (c == 0)
            break;
        piece[used++] = c;
        ++total;
        if (used == kPiece)
        {
            // The slot beyond the 63 characters is reserved for this terminator.
            piece[used] = 0;
            value += piece;
            used = 0;
        }
    }
    // Appends the rest, also after a cut: a 70-byte text adds 63 bytes in the loop and 7 here.
    piece[used] = 0;
    value += piece;
    return file;
}
