/*
 * Walks a dataset's entries and has the manager found for an entry's folder name load the resource
 * straight from the open file. A resource that loads is recorded with its id, its manager and one
 * held reference. The release and re-acquire methods work on that list: releasing nulls the
 * pointer but keeps the record, so the reference can be taken again by id. EDatasetManager
 * supplies the filter and holds the progress, which Load puts back to -1 when it ends.
 */
#include "engine/formats/data/ERDataset.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/resource/EResourceLoader.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/text/Printf.h"

ERDataset::~ERDataset()
{
    Deallocate();
}

void ERDataset::Deallocate()
{
    // References go back first, because the records hold the ids and managers needed to do it.
    DelRefSubResources();
    mResources.clear();
}

bool ERDataset::Load(EFile* file, unsigned int size, EDatasetFilter filter, void* filterData, int filterParam)
{
    if (!file)
        return false;
    unsigned int start = file->Tell();
    EDataHeader header;
    if (!header.Read(*file, kMagic, kVersion, kVersion))
        return false;
    SetResSize(header.GetPayloadSize());
    _datasetman.SetLoadProgress(0.0f);
    // Comes after the header check: a refused header returns with the earlier resources still
    // held.
    Deallocate();
    // Nothing is read past the dataset's own bytes, whatever its lengths say.
    unsigned int end = start + size;
    auto remaining = [&]() -> unsigned int {
        unsigned int at = file->Tell();
        return at < end ? end - at : 0;
    };
    unsigned char head[kNameSize + 4];
    if (remaining() < sizeof head || file->Read(head, sizeof head) != sizeof head)
    {
        // Too short for a name and a count, yet accepted as an empty dataset.
        _datasetman.SetLoadProgress(-1.0f);
        return true;
    }
    unsigned int count = ReadU32BE(head + kNameSize);
    // Each entry takes at least its 44 bytes of header, so the count cannot
    // ask for more room than the file could fill.
    unsigned int plausible = remaining() / (kFolderNameSize + 12);
    mResources.reserve(count < plausible ? count : plausible);
    for (;;)
    {
        // The extra byte ends a folder name that fills all 32. The loop stops on an empty name or
        // when the bytes run out; count only sizes the reservation.
        char folder[kFolderNameSize + 1] = {};
        if (remaining() < kFolderNameSize || file->Read(folder, kFolderNameSize) != kFolderNameSize || folder[0] == 0)
            break;
        EResourceManager* manager = _pResLoader ? _pResLoader->FindResourceManager(folder) : nullptr;
        if (manager && size != 0)
            _datasetman.SetLoadProgress(static_cast<float>(file->Tell() - start) / static_cast<float>(size));
        unsigned char words[12];
        if (remaining() < sizeof words || file->Read(words, sizeof words) != sizeof words)
            break;
        unsigned int id = ReadU32BE(words);
        unsigned int length = ReadU32BE(words + 4);
        unsigned int skip = ReadU32BE(words + 8);
        // Testing skip first keeps the subtraction from wrapping. With 100 bytes left and a skip
        // of 40, a length of 60 fits and 61 ends the list.
        if (skip > remaining() || length > remaining() - skip)
        {
            // The entries before it stay loaded: the list ends here.
            FaultPrintf("datasets: entry %08x of dataset %08x: %u bytes after a skip of %u announced, %u present at "
                        "offset 0x%X\n",
                        id, GetResId(), length, skip, remaining(), file->Tell() - 8);
            break;
        }
        if (skip != 0)
            file->Seek(skip, EFile::eSeekCurrent);
        unsigned int data = file->Tell();
        // An entry with no manager, no bytes or a refusal from the filter is stepped over and
        // leaves no record.
        if (manager && length != 0 && (!filter || filter(GetResId(), id, filterData, filterParam)))
        {
            EResource* resource = manager->AddRef(id, file, static_cast<int>(length));
            if (resource)
                mResources.push_back(ResourceInfo{id, manager, resource});
        }
        // Past the entry whatever its manager read of it.
        file->Seek(data + length, EFile::eSeekStart);
    }
    _datasetman.SetLoadProgress(-1.0f);
    return true;
}

void ERDataset::DelRefSubResources()
{
    for (ResourceInfo& info : mResources)
    {
        if (!info.resource)
            continue;
        // The release goes by id through the manager while that is initialised; otherwise the
        // resource drops the reference itself.
        if (info.manager && info.manager->IsInitialised())
            info.manager->DelRef(info.id, kDelRefDefault);
        else
            info.resource->DelRef();
        info.resource = nullptr;
    }
}

void ERDataset::AddRefSubResources()
{
    for (ResourceInfo& info : mResources)
    {
        if (!info.resource && info.manager && info.id != 0)
            info.resource = info.manager->AddRef(info.id);
    }
}

bool ERDataset::TryIncrementSubResources()
{
    for (ResourceInfo& info : mResources)
    {
        if (info.resource || !info.manager)
            continue;
        // All or nothing: one failure gives back every reference in the list, including those held
        // before the call.
        if (!info.manager->TryIncrementResource(info.id, &info.resource) || !info.resource)
        {
            info.resource = nullptr;
            DelRefSubResources();
            return false;
        }
    }
    return true;
}

EResource* EDatasetManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewKeptResource<ERDataset>(file, size, id, EWithoutFile::kNull,
                                      [&](ERDataset& r) { r.Load(file, size, mpFilter, mpFilterData, mFilterParam); });
}

void EDatasetManager::AddRefAsyncIfNotLoaded(const char* name)
{
    if (GetRef(name))
        return;
    if (_pResLoader)
        _pResLoader->FreeUnreferencedResources();
    AddRefAsync(name);
}
