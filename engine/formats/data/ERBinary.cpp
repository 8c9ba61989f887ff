/*
 * Loads a resource's payload as one raw block from _binaryman and wraps the same bytes in a table
 * image for FixupExQuickdata. Load empties the object first and sets the block, its size and the
 * image together, only after the whole payload has been read. Deallocate clears all three
 * together.
 */
#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"

#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

ERBinary::~ERBinary()
{
    Deallocate();
}

void ERBinary::Deallocate()
{
    if (mpData)
        _binaryman.Free(mpData);
    mpData = nullptr;
    mSize = 0;
    mImage.Set(nullptr, 0);
}

bool ERBinary::Load(EFile* file, unsigned int size)
{
    // Emptied before any check, so a null file also leaves no earlier contents behind.
    Deallocate();
    if (!file)
        return false;
    EDataHeader header;
    if (!ReadResourceHeader(*file, size, EFormats::kBinaries, header, "binary"))
        return false;
    unsigned int payload = header.GetPayloadSize();
    // One zero byte past the end bounds every string of a table image.
    const unsigned int at = file->Tell();
    auto* data = static_cast<unsigned char*>(_binaryman.Alloc(static_cast<unsigned long>(payload) + 1, 8));
    if (!data)
    {
        file->GetReason().Set(EReadCode::kNoMemory, at, "binary: no memory for %u payload bytes", payload);
        return false;
    }
    data[payload] = 0;
    if (unsigned long got = file->Read(data, payload); got != payload)
    {
        file->GetReason().Set(EReadCode::kTruncated, at, "binary: %u payload bytes announced, %lu present", payload,
                              got);
        _binaryman.Free(data);
        return false;
    }
    mpData = data;
    // The extra zero byte is not counted: a 100-byte payload takes 101 bytes and reports 100.
    mSize = payload;
    mImage.Set(data, payload);
    SetResSize(payload);
    return true;
}

ERQRow ERBinary::FixupExQuickdata()
{
    return ERQuickdata::FixupExQuickdata(mImage, mpData);
}

QZHeap* EBinaryManager::GetHeap()
{
    return ResourceHeap();
}

EResource* EBinaryManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // Load's result is dropped, so a refused payload shows here only as an empty binary.
    return NewKeptResource<ERBinary>(file, size, id, EWithoutFile::kNull, [&](ERBinary& r) { r.Load(file, size); });
}
