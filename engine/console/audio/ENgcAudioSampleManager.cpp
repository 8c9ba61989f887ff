/*
 * Loads audio samples from an archive and hands them out as ERSampledata resources.
 * AllocateAndLoadResource takes a block, asking the cache of unreferenced samples for space when
 * none is to be had, then reads the header through ERSampledata::Load and the data behind it. A
 * resource whose data cannot be loaded still yields an object, which HasData tells apart and
 * CanCache turns away. Objects and their data come from the manager's Alloc and return through its
 * Free, so _ngcAudioSampleMan must outlive every sample.
 */
#include "engine/console/audio/ENgcAudioSampleManager.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"

#include <cstring>

ENgcAudioSampleManager _ngcAudioSampleMan;
EAudioSampleManager* _pAudiosampleman = &_ngcAudioSampleMan;

// --- ERSampledata ------------------------------------------------------------

void* ERSampledata::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Being noexcept, this form may return null; the new expression then yields null without
    // running the constructor.
    return _ngcAudioSampleMan.Alloc(size, 8);
}

void* ERSampledata::operator new(std::size_t size)
{
    void* memory = _ngcAudioSampleMan.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a sample");
    return memory;
}

void ERSampledata::operator delete(void* pointer)
{
    _ngcAudioSampleMan.Free(pointer);
}

// The sample owns both data blocks and the second header, so nothing else may free them.
ERSampledata::~ERSampledata()
{
    _ngcAudioSampleMan.Free(mpData);
    _ngcAudioSampleMan.Free(mpSecondData);
    delete mpSecondHeader;
}

bool ERSampledata::Load(EFile* file)
{
    unsigned char bytes[ENgcAdpcmHeader::kSize] = {};
    bool ok = file && file->ReadExact(bytes, sizeof(bytes));
    // A short read may leave part of a header behind; zeroing keeps those bytes from being parsed.
    if (!ok)
        std::memset(bytes, 0, sizeof(bytes));
    mHeader.Parse(bytes);
    // Rounded up to a whole byte, because the loader halves the count: 101 becomes 102 and gives
    // 51 bytes, where 101 would give 50 and lose the last nibble.
    if (mHeader.nibbleCount & 1)
        ++mHeader.nibbleCount;
    mLoop = mHeader.loopMarker != 0;
    return ok;
}

// --- Managers ------------------------------------------------------------------

int EAudioSampleManager::MakeSpace()
{
    if (GetUnreferencedResourceCount() == 0)
        return 0;
    return GetFreeCache().MakeSpace(25);
}

ENgcAudioSampleManager::ENgcAudioSampleManager() = default;

bool ENgcAudioSampleManager::Init(const char* folder)
{
    // Allocated once, so a repeated Init keeps the buffer; Shutdown nulls the pointer and a later
    // Init allocates it again.
    if (!mpZeroBuffer)
    {
        mpZeroBuffer = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(kZeroBufferSize, 32, 0, 0));
        if (mpZeroBuffer)
            std::memset(mpZeroBuffer, 0, kZeroBufferSize);
    }
    return EAudioSampleManager::Init(folder);
}

void ENgcAudioSampleManager::Shutdown()
{
    EAudioSampleManager::Shutdown();
    if (mpZeroBuffer)
    {
        MainHeap()->Free(mpZeroBuffer);
        mpZeroBuffer = nullptr;
    }
}

QZHeap* ENgcAudioSampleManager::GetHeap()
{
    return AudioHeap();
}

bool ENgcAudioSampleManager::CanCache(EResource* resource)
{
    return static_cast<ERSampledata*>(resource)->HasData();
}

EResource* ENgcAudioSampleManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    if (!file)
        return nullptr;
    // Remembered so the file can be left just past this resource however much of it was read.
    unsigned int start = file->Tell();
    // A reason left by an earlier resource of the archive is not this one's.
    file->GetReason().Clear();
    // The data without its header, in whole 8 KiB steps.
    unsigned long heapSize = size >= ENgcAdpcmHeader::kSize ? (size + 0x1F9Fu) & ~0x1FFFu : 0;
    // The added 0x1F9F is 0x1FFF less the 0x60 header bytes: a size of 0x2060 gives one step of
    // 0x2000, and 0x2061 gives two.
    void* data = heapSize ? Alloc(heapSize, 32) : nullptr;
    while (!data && heapSize && GetUnreferencedResourceCount() > 0)
    {
        // Zero means nothing more can be freed, and without this exit the loop could run forever.
        if (MakeSpace() == 0)
            break;
        data = Alloc(heapSize, 32);
    }
    auto* sample = new (std::nothrow) ERSampledata;
    if (!sample)
    {
        Free(data);
        return nullptr;
    }
    sample->SetResId(id);
    if (data)
    {
        bool ok = sample->Load(file);
        const ENgcAdpcmHeader& header = sample->GetHeader();
        // The header's count decides how much is read: it must lie within
        // the resource, or the read would run past the block.
        unsigned int bytes = header.nibbleCount / 2;
        if (!ok || bytes > size - ENgcAdpcmHeader::kSize)
        {
            if (ok)
                FaultPrintf("samples: resource %08x counts %u nibbles but holds %u bytes of data at offset 0x%X\n", id,
                            header.nibbleCount, size - ENgcAdpcmHeader::kSize, start + 4);
            else
                FaultPrintf("samples: resource %08x: %s\n", id, file->GetReason().GetText());
            Free(data);
            data = nullptr;
        }
        else if (!file->ReadExact(data, bytes))
        {
            FaultPrintf("samples: resource %08x: %s\n", id, file->GetReason().GetText());
            Free(data);
            data = nullptr;
        }
        // Null after a failed read: the block has already been freed, and the sample goes on
        // without data.
        sample->SetData(static_cast<unsigned char*>(data));
        file->Seek(start + size, EFile::eSeekStart);
    }
    else
    {
        if (size < ENgcAdpcmHeader::kSize)
            FaultPrintf("samples: resource %08x of %u bytes has no header\n", id, size);
        // Nothing has been read on this path, so a relative seek by the full size ends at the same
        // place as the absolute one above.
        file->Seek(size, EFile::eSeekCurrent);
    }
    if (!sample->HasData())
        sample->SetLooping(false);
    sample->SetResSize(size);
    return sample;
}
