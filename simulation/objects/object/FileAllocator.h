// The open files of the object database, one per file record however many
// users it has: the first user opens it, the last one to let go closes it.
#pragma once

#include "simulation/base/chunk/FileList.h"
#include "simulation/base/chunk/ResFile.h"
#include "simulation/base/chunk/SeqResFile.h"
#include "simulation/base/common/StackString.h"

#include <set>

template <typename T>
class FileAllocator
{
public:
    FileAllocator() = default;
    FileAllocator(const FileAllocator&) = delete;
    FileAllocator& operator=(const FileAllocator&) = delete;
    ~FileAllocator()
    {
        for (iResFile* file : mOpen)
            delete file;
    }

    // The record's open file, opened first when needed; null when it does
    // not open. Either way a found file gains one use.
    iResFile* Get(const ResFile* record)
    {
        if (!record)
            return nullptr;
        iResFile* file = mList.Find(record);
        if (!file)
        {
            auto* made = new T;
            made->SetData(record);
            // The record is the content: its name is all there is to open.
            const char* name = record->GetName();
            made->Open(StackString<1024>(name ? name : ""));
            if (!made->ValidFile())
            {
                delete made;
                return nullptr;
            }
            file = made;
            mOpen.insert(file);
        }
        mList.AddRef(file);
        return file;
    }

    // True when that was the last use: the file is closed and deleted.
    bool Release(iResFile* file)
    {
        if (!file || mOpen.count(file) == 0 || !mList.ReleaseRef(file))
            return false;
        mOpen.erase(file);
        if (file->ValidFile())
            file->Close();
        delete file;
        return true;
    }

    iResFile* Find(const ResFile* record) const { return mList.Find(record); }
    std::size_t size() const { return mList.Size(); }
    const std::set<iResFile*>& Files() const { return mOpen; }

private:
    FileList mList;
    std::set<iResFile*> mOpen;
};

using QuickFileAllocator = FileAllocator<QuickResFile>;
