/*
 * Counts the uses of each open file in a map, finding its entry by the pointer that GetData
 * returns.
 */
#include "simulation/base/chunk/FileList.h"

#include "simulation/base/chunk/iResFile.h"

iResFile* FileList::Find(const ResFile* record) const
{
    const auto at = mFiles.find(record);
    return at == mFiles.end() ? nullptr : at->second.file;
}

void FileList::AddRef(iResFile* file)
{
    FileRec& rec = mFiles[file->GetData()];
    // A new entry starts at zero, so only the first use stores the pointer.
    if (rec.refCount++ == 0)
        rec.file = file;
}

bool FileList::ReleaseRef(iResFile* file)
{
    const auto at = mFiles.find(file->GetData());
    if (at == mFiles.end())
        return false;
    if (--at->second.refCount != 0)
        return false;
    mFiles.erase(at);
    return true;
}
