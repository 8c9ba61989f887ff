// How a manager turns its archive's bytes into a resource. There are two
// policies, and every manager follows one of them:
// - checked: a resource whose file does not check out is not kept;
// - kept: the resource is registered whatever its load found (empty when the
//   checks failed), and the file is left where the next resource begins.
// Either way the reason a reader gives for refusing its bytes is logged.
#pragma once

#include "engine/resource/EResource.h"
#include "foundation/io/EFile.h"
#include "foundation/text/Printf.h"

#include <new>

// The archive's file serves many resources: each load starts without the
// reason of the one before.
inline void ResetLoadReason(EFile& file)
{
    file.GetReason().Clear();
}

inline void LogLoadReason(const EFile& file, unsigned int id)
{
    if (file.GetReason().IsSet())
        FaultPrintf("resource %08x refused: %s\n", id, file.GetReason().GetText());
}

// A new T with the id, loaded by `load(resource)`; null, with nothing kept,
// when there is no file or `load` refuses it.
template <typename T, typename Load>
EResource* NewCheckedResource(EFile* file, unsigned int id, Load&& load)
{
    if (!file)
        return nullptr;
    auto* resource = new (std::nothrow) T;
    if (!resource)
        return nullptr;
    resource->SetResId(id);
    ResetLoadReason(*file);
    if (!load(*resource))
    {
        LogLoadReason(*file, id);
        resource->SafeDelete();
        return nullptr;
    }
    return resource;
}

enum class EWithoutFile
{
    kNull,  // no file, no resource
    kEmpty, // no file, an empty resource
};

// A new T with the id, given `load(resource)` to fill it from the file's
// position; the file then stands `size` bytes on, whatever was read.
template <typename T, typename Load>
EResource* NewKeptResource(EFile* file, unsigned int size, unsigned int id, EWithoutFile without, Load&& load)
{
    if (!file && without == EWithoutFile::kNull)
        return nullptr;
    auto* resource = new (std::nothrow) T;
    if (!resource)
        return nullptr;
    resource->SetResId(id);
    if (file)
    {
        unsigned int start = file->Tell();
        ResetLoadReason(*file);
        load(*resource);
        LogLoadReason(*file, id);
        file->Seek(start + size, EFile::eSeekStart);
    }
    return resource;
}
