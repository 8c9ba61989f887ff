/*
 * Sets up the console's file creators and reads disc files through a sector-aligned buffer.
 * Creator opens a file and gives it its buffer; Read then loops over BufferReadRequest, which
 * refills the buffer when mBufferStale is set. While the buffer is valid, mPosition -
 * mBufferOffset is the file offset of its first byte, and Seek keeps this true by moving both
 * together. The reset list holds plain pointers to files, which ShutdownResetList destroys.
 */
#include "foundation/io/ENgcFileSystem.h"

#include "foundation/io/EKivvetFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <algorithm>
#include <cstring>
#include <new>

ENgcFileSystem _eorFileSys;

std::atomic<std::uint64_t> ENgcFile::s_totalBytesRead{0};

// --- ENgcFileSystem ----------------------------------------------------------

ENgcFileSystem::~ENgcFileSystem()
{
    // The base destructor calls Shutdown again, but by then virtual calls no longer reach this
    // class.
    Shutdown();
    delete mpResetList;
}

bool ENgcFileSystem::Init(EFile::DeviceType device)
{
    DVDInit();
    // Any becomes disc before the base stores it, so requests that name no device are matched as
    // disc requests.
    bool now = EFileSystem::Init(device == EFile::eDeviceAny ? EFile::eDeviceDisc : device);
    if (now)
        RegisterFileCreator(EFile::eDeviceAny, EFile::eIOAny, EFile::eAccessAny, nullptr, ENgcFile::Creator);
    // These registrations run on each Init; RegisterFileCreator finds the equal entry already
    // there, so a repeat does not lengthen the list.
    RegisterFileCreator(EFile::eDeviceAny, EFile::eIOWrite, EFile::eAccessAny, nullptr, EKivvetFile::Creator);
    RegisterFileCreator(EFile::eDeviceDisc, EFile::eIORead, EFile::eAccessAny, nullptr, ENgcFile::Creator);
    InitResetFileList();
    return now;
}

void ENgcFileSystem::InitResetFileList()
{
    if (!mpResetList)
        mpResetList = new (std::nothrow) std::vector<EFile*>;
    // A repeated Init forgets the listed files without destroying them.
    if (mpResetList)
        mpResetList->clear();
}

void ENgcFileSystem::AddFileToResetList(EFile* file)
{
    // A file listed twice would be destroyed twice by ShutdownResetList.
    if (!mpResetList || std::find(mpResetList->begin(), mpResetList->end(), file) != mpResetList->end())
        return;
    mpResetList->push_back(file);
}

void ENgcFileSystem::DeleteFileFromResetList(EFile* file)
{
    if (!mpResetList)
        return;
    auto found = std::find(mpResetList->begin(), mpResetList->end(), file);
    if (found != mpResetList->end())
        mpResetList->erase(found);
}

void ENgcFileSystem::ShutdownResetList()
{
    if (!mpResetList)
        return;
    // Taken off first, so that a file that leaves the list as it closes
    // does not change it under this walk.
    std::vector<EFile*>* list = mpResetList;
    mpResetList = nullptr;
    for (EFile* file : *list)
    {
        if (file)
            file->Destroy();
    }
    delete list;
}

// --- ENgcFile ----------------------------------------------------------------

EFile* ENgcFile::Creator(EFile*, const char* path, const char*, EFile::DeviceType device, EFile::AccessMode access,
                         unsigned int, unsigned int bufferSize)
{
    unsigned int size = bufferSize ? bufferSize : kDefaultBufferSize;
    // The refill starts at a sector boundary and the position may lie
    // anywhere in that sector, so the buffer must hold whole sectors.
    size = (size + kSectorSize - 1) / kSectorSize * kSectorSize;
    // Only a wrapped sum ends up as 0: a request for 0xFFFFFFFF bytes becomes 2046 after the
    // addition and rounds down to nothing. An ordinary 5,000 becomes 6,144.
    if (size == 0)
        return nullptr;
    auto* file = new (std::nothrow) ENgcFile;
    if (!file)
        return nullptr;
    file->mBufferSize = size;
    file->mpBuffer = static_cast<unsigned char*>(ResourceHeap()->MallocAlignedWrapper(size, kSectorSize, 0, 0));
    if (!file->mpBuffer || !DVDOpen(path, &file->mFileInfo))
    {
        // Deleted directly because Destroy would call DVDClose without checking the handle.
        delete file;
        return nullptr;
    }
    file->mAccessMode = access;
    file->mDeviceType = device;
    file->mIOMode = eIOAny;
    file->mFileLength = file->mFileInfo.length;
    file->mLength = file->mFileLength;
    file->SetName(path);
    return file;
}

ENgcFile::~ENgcFile()
{
    if (mFileInfo.hostHandle > 0)
        DVDClose(&mFileInfo);
    // Must be the heap that Creator took the buffer from.
    ResourceHeap()->Free(mpBuffer);
}

void ENgcFile::Destroy()
{
    DVDClose(&mFileInfo);
    delete this;
}

unsigned long ENgcFile::BufferReadRequest(unsigned char* destination, unsigned long size)
{
    if (mBufferStale)
    {
        // Position 5,000 gives start 4,096 and buffer offset 904.
        unsigned int start = mPosition & ~(kSectorSize - 1);
        mBufferOffset = mPosition - start;
        unsigned int amount = std::min(mBufferSize, mFileLength - start);
        // Disc reads take lengths in multiples of 32. In a 10,000-byte file a refill from 8,192
        // needs 1,808 bytes and asks for 1,824. The buffer size is a multiple of 2,048, so the
        // rounded amount still fits.
        amount = (amount + 31u) & ~31u;
        std::int32_t got = DVDReadPrio(&mFileInfo, mpBuffer, static_cast<std::int32_t>(amount),
                                       static_cast<std::int32_t>(start), kReadPriority);
        // The buffer stays stale after a failure, so the next read tries the disc again.
        if (got < 0)
        {
            Printf("ENgcFile: the disc read of %u bytes at %u failed (%d)\n", amount, start, got);
            return 0;
        }
        // Counts the rounded amount, not the bytes handed to callers. Relaxed order is enough
        // because the total guards no other data.
        s_totalBytesRead.fetch_add(amount, std::memory_order_relaxed);
        mBufferStale = false;
    }
    // Room counts the whole buffer even when the last refill loaded less. Read's cut at the end of
    // the file is what keeps the copy within loaded bytes.
    unsigned long room = mBufferSize - static_cast<unsigned long>(mBufferOffset);
    unsigned long count = std::min(size, room);
    // A read that empties the buffer leaves it to be refilled, even when it
    // took exactly what was left: the next step would copy nothing.
    if (size >= room)
        mBufferStale = true;
    std::memcpy(destination, mpBuffer + mBufferOffset, count);
    mBufferOffset += static_cast<long>(count);
    mPosition += static_cast<unsigned int>(count);
    return count;
}

// Seek and the cut below keep mPosition within the file length, so the subtraction cannot wrap.
unsigned long ENgcFile::Read(void* buffer, unsigned long size)
{
    if (!buffer)
        return 0;
    // Nothing past the end of the file: the buffer would hold bytes that do
    // not belong to it.
    size = std::min<unsigned long>(size, mFileLength - mPosition);
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned long done = 0;
    while (done < size)
    {
        unsigned long step = BufferReadRequest(out + done, size - done);
        // A failed refill ends the loop, and the caller gets the count copied before it.
        if (step == 0)
            break;
        done += step;
    }
    return done;
}

unsigned int ENgcFile::Seek(unsigned int offset, SeekType type)
{
    long long target;
    switch (type)
    {
    case eSeekStart:
        target = offset;
        break;
    case eSeekCurrent:
        // A backward move arrives as a wrapped offset.
        target = static_cast<long long>(mPosition) + static_cast<std::int32_t>(offset);
        break;
    case eSeekEnd:
        // The offset counts back from the end: 16 on a 100-byte file gives 84.
        target = static_cast<long long>(mFileLength) - offset;
        break;
    default:
        target = -1;
        break;
    }
    if (target < 0 || target > mFileLength)
    {
        mSeekError = true;
        return mPosition;
    }
    mSeekError = false;
    // A move inside the buffer needs no disc read. From position 5,000 at buffer offset 904, a
    // seek to 4,200 gives 104 and keeps the buffer, while 4,000 gives -96 and marks it stale. A
    // buffer already stale stays so, and the refill works out the offset anew.
    long long moved = mBufferOffset + (target - static_cast<long long>(mPosition));
    mBufferOffset = static_cast<long>(moved);
    if (moved < 0 || moved >= static_cast<long long>(mBufferSize))
        mBufferStale = true;
    mPosition = static_cast<unsigned int>(target);
    return mPosition;
}
