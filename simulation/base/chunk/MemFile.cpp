/*
 * Holds a whole file in one heap buffer: Open reads it in, reads and writes work on the buffer at
 * a shared position, and Flush writes the complete image back. Changes reach the disc only through
 * Flush, which Close calls when the contents are dirty. The buffer is kept larger than the
 * content, and Grow replaces it when a write or a new size would reach its capacity. Apart from
 * Create, Delete and Open, which need the object closed, operations return an error until a file
 * is open.
 */
#include "simulation/base/chunk/MemFile.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "simulation/base/save/PVNFileManager.h"

#include <cstring>

namespace
{

constexpr unsigned long kGranule = 4096;
constexpr unsigned long kAlignment = 64;
// Contents are addressed by 32-bit signed positions.
constexpr unsigned long kMaxCapacity = 0x7FFFF000ul;

unsigned char* AllocateBuffer(unsigned long capacity)
{
    return static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(capacity, kAlignment, 0, 0));
}

} // namespace

MemFile::~MemFile()
{
    if (ValidFile())
        Close();
}

// Content of 0 or 4095 bytes gives 4096, and 4096 gives 8192. Content below kMaxCapacity never
// yields more than kMaxCapacity, so the result fits a signed int.
unsigned int MemFile::CapacityFor(unsigned long content)
{
    // Always strictly more than the content, in whole granules.
    return static_cast<unsigned int>((content + kGranule) & ~(kGranule - 1));
}

// Creates the file through the manager but loads nothing; the object stays closed, and Open has to
// follow before reading or writing.
int MemFile::Create(const StringBuffer& name)
{
    if (ValidFile())
        return kMemFileAlreadyOpen;
    PVNFileManager* manager = GetPVNFileManager();
    if (!manager)
        return kMemFileCreateFailed;
    if (manager->FileExists(name.c_str()))
        return kMemFileCreateExists;
    return manager->CreateFile(name.c_str()) ? kMemFileOK : kMemFileCreateFailed;
}

int MemFile::Delete(const StringBuffer& name)
{
    if (ValidFile())
        return kMemFileAlreadyOpen;
    PVNFileManager* manager = GetPVNFileManager();
    if (!manager || !manager->FileExists(name.c_str()))
        return kMemFileDeleteMissing;
    return manager->DeleteFile(name.c_str()) ? kMemFileOK : kMemFileDeleteFailed;
}

int MemFile::Open(const StringBuffer& name)
{
    if (ValidFile())
        return kMemFileAlreadyOpen;
    mWritable = true;
    mDirty = false;
    PVNFileManager* manager = GetPVNFileManager();
    PVNFile* file = manager ? manager->OpenFile(name.c_str(), false) : nullptr;
    if (!file)
        return kMemFileBadOpenOrPos;
    const int size = file->GetSize();
    if (size < 0 || static_cast<unsigned long>(size) >= kMaxCapacity)
    {
        Printf("MemFile: %s reports a size of %d bytes\n", name.c_str(), size);
        manager->CloseFile(file);
        return kMemFileBadOpenOrPos;
    }
    const unsigned int capacity = CapacityFor(static_cast<unsigned long>(size));
    unsigned char* buffer = AllocateBuffer(capacity);
    if (!buffer)
    {
        manager->CloseFile(file);
        return kMemFileBadOpenOrPos;
    }
    // An empty file skips the read but still owns a buffer of one granule.
    const int read = size ? file->Read(buffer, size) : 0;
    manager->CloseFile(file);
    if (read != size)
    {
        // A partial read would pass garbage off as the file's content.
        Printf("MemFile: read %d of %d bytes of %s\n", read, size, name.c_str());
        MainHeap()->Free(buffer);
        return kMemFileBadOpenOrPos;
    }
    std::memset(buffer + size, 0, capacity - static_cast<unsigned int>(size));
    // The buffer is taken over only after the complete read, so each failure above has released
    // what it acquired and leaves the object without contents.
    mName.copy(name);
    mpBuffer = buffer;
    mCapacity = capacity;
    mPosition = 0;
    mSize = size;
    return kMemFileOK;
}

int MemFile::Close()
{
    if (!ValidFile())
        return kMemFileNotOpen;
    int result = kMemFileOK;
    if (mWritable && mDirty)
    {
        result = Flush();
        if (result != kMemFileOK)
            Printf("MemFile: %s closed without its last %d bytes written back\n", mName.c_str(), mSize);
    }
    // Released even when the flush failed: the unsaved changes are then gone, and the returned
    // code is the caller's only sign of it.
    MainHeap()->Free(mpBuffer);
    mpBuffer = nullptr;
    mCapacity = 0;
    mPosition = 0;
    mSize = 0;
    mDirty = false;
    return result;
}

int MemFile::ReadBlock(void* destination, int* length)
{
    if (!ValidFile())
        return kMemFileNotOpen;
    if (*length < 0)
        return kMemFileBadOpenOrPos;
    // SetPos accepts positions past the end, where nothing remains to be read.
    const int remaining = mPosition < mSize ? mSize - mPosition : 0;
    const int copied = *length < remaining ? *length : remaining;
    if (copied > 0)
    {
        std::memcpy(destination, mpBuffer + mPosition, static_cast<unsigned>(copied));
        mPosition += copied;
    }
    // A short read still delivers what there was. Asking for 100 bytes with 30 left copies 30,
    // sets the length to 30 and reports the end of the file.
    if (copied < *length)
    {
        *length = copied;
        return kMemFileEndOfFile;
    }
    return kMemFileOK;
}

bool MemFile::Grow(unsigned long needed)
{
    if (needed >= kMaxCapacity)
        return false;
    const unsigned int capacity = CapacityFor(needed);
    unsigned char* buffer = AllocateBuffer(capacity);
    if (!buffer)
        return false;
    // The old buffer is freed only after its contents are copied, and a refusal above leaves it
    // untouched, so the file stays usable when growth fails.
    std::memcpy(buffer, mpBuffer, mCapacity);
    std::memset(buffer + mCapacity, 0, capacity - mCapacity);
    MainHeap()->Free(mpBuffer);
    mpBuffer = buffer;
    mCapacity = capacity;
    return true;
}

int MemFile::WriteBlock(const void* source, int* length)
{
    if (!ValidFile())
        return kMemFileNotOpen;
    if (!mWritable)
        return kMemFileNotWritable;
    if (*length < 0)
        return kMemFileBadOpenOrPos;
    int result = kMemFileOK;
    const unsigned long end = static_cast<unsigned long>(mPosition) + static_cast<unsigned long>(*length);
    // The capacity stays strictly above the content, so a write that fills
    // it exactly grows it too.
    if (end >= mCapacity && !Grow(end))
    {
        // Shorten the write by the growth that was refused, so it fits.
        const long asked = static_cast<long>(CapacityFor(end)) - static_cast<long>(mCapacity);
        // For 5000 bytes at position 0 with a capacity of 4096, the refused growth is 8192 - 4096
        // = 4096, so 904 bytes are still written. Where the growth exceeds the length, nothing is.
        // The caller sees the error along with the shortened length.
        const long shortened = static_cast<long>(*length) - asked;
        *length = shortened > 0 ? static_cast<int>(shortened) : 0;
        if (static_cast<unsigned long>(mPosition) + static_cast<unsigned long>(*length) >= mCapacity)
            *length = 0;
        result = kMemFileCannotGrow;
    }
    if (*length > 0)
    {
        // A write past the end leaves zeros in the gap, as a disc file does.
        if (mPosition > mSize)
            std::memset(mpBuffer + mSize, 0, static_cast<unsigned>(mPosition - mSize));
        std::memcpy(mpBuffer + mPosition, source, static_cast<unsigned>(*length));
        mPosition += *length;
        if (mSize < mPosition)
            mSize = mPosition;
        mDirty = true;
    }
    return result;
}

// The position may lie beyond the content; neither size nor capacity changes until something is
// written there.
int MemFile::SetPos(int position)
{
    if (!ValidFile())
        return kMemFileNotOpen;
    if (position < 0)
        return kMemFileBadOpenOrPos;
    mPosition = position;
    return kMemFileOK;
}

int MemFile::GetFileSize(int* out) const
{
    if (!ValidFile())
        return kMemFileNotOpen;
    *out = mSize;
    return kMemFileOK;
}

int MemFile::SetFileSize(int size)
{
    if (!ValidFile())
        return kMemFileNotOpen;
    if (!mWritable)
        return kMemFileNotWritable;
    if (size < 0)
        return kMemFileBadOpenOrPos;
    if (static_cast<unsigned long>(size) >= mCapacity && !Grow(static_cast<unsigned long>(size)))
        return kMemFileCannotGrow;
    // Shrinking does not clear the bytes it cuts off, so growing again must zero them or old
    // content would reappear.
    if (size > mSize)
        std::memset(mpBuffer + mSize, 0, static_cast<unsigned>(size - mSize));
    if (size != mSize)
        mDirty = true;
    mSize = size;
    // The position jumps to the new end, so a caller that was working elsewhere has to call SetPos
    // again.
    mPosition = size;
    return kMemFileOK;
}

// Writes the whole image from the start, not just the changed part. The contents stay dirty on
// failure, so a later Flush or Close tries again.
int MemFile::Flush()
{
    if (!ValidFile())
        return kMemFileNotOpen;
    if (!mWritable || !mDirty)
        return kMemFileOK;
    PVNFileManager* manager = GetPVNFileManager();
    PVNFile* file = nullptr;
    if (manager)
    {
        file = manager->OpenFile(mName.c_str(), true);
        // The file may not exist under this name, for example after Rename, so it is created and
        // opened a second time.
        if (!file && manager->CreateFile(mName.c_str()))
            file = manager->OpenFile(mName.c_str(), true);
    }
    if (!file)
    {
        Printf("MemFile: cannot open %s to write it back\n", mName.c_str());
        return kMemFileFlushFailed;
    }
    int written = mSize ? file->Write(mpBuffer, mSize) : 0;
    // A file that shrank must not keep its old tail behind the new image.
    if (written == mSize && file->SetSize(mSize) != 0)
        written = -1;
    manager->CloseFile(file);
    if (written != mSize)
    {
        Printf("MemFile: wrote %d of %d bytes of %s\n", written, mSize, mName.c_str());
        return kMemFileFlushFailed;
    }
    mDirty = false;
    return kMemFileOK;
}

int MemFile::GetFileName(StringBuffer& out) const
{
    if (!ValidFile())
        return kMemFileNotOpen;
    out.copy(mName);
    return kMemFileOK;
}

// Changes only the name that Flush will write to; the file under the old name is not touched here.
// Marking the contents dirty makes the next Flush write the full image under the new name even if
// no byte changed.
int MemFile::Rename(const StringBuffer& name)
{
    if (!ValidFile())
        return kMemFileNotOpen;
    mName.copy(name);
    mDirty = true;
    return kMemFileOK;
}
