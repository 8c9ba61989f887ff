// Files held in a map of byte vectors behind the file manager interface, for
// the tests of the memory file and the chunk files. Writes can be refused to
// see how a failed write-back is reported.
#pragma once

#include "simulation/base/save/PVNFileManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class MemoryFileManager : public PVNFileManager
{
public:
    using Bytes = std::vector<unsigned char>;

    class File : public PVNFile
    {
    public:
        File(MemoryFileManager& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
        int GetSize() override { return static_cast<int>(Data().size()); }
        int Read(void* destination, int bytes) override
        {
            const int n = std::min(bytes, GetSize());
            std::memcpy(destination, Data().data(), static_cast<std::size_t>(n));
            return n;
        }
        int WriteBytes(unsigned char* source, int bytes) override
        {
            Bytes& data = Data();
            if (data.size() < static_cast<std::size_t>(bytes))
                data.resize(static_cast<std::size_t>(bytes));
            std::memcpy(data.data(), source, static_cast<std::size_t>(bytes));
            return bytes;
        }
        int SetSize(int size) override
        {
            Data().resize(static_cast<std::size_t>(size));
            return 0;
        }

    private:
        Bytes& Data() { return mOwner.mFiles[mName]; }
        MemoryFileManager& mOwner;
        std::string mName;
    };

    MemoryFileManager() { mPrevious = SetPVNFileManager(this); }
    ~MemoryFileManager() override { SetPVNFileManager(mPrevious); }
    MemoryFileManager(const MemoryFileManager&) = delete;
    MemoryFileManager& operator=(const MemoryFileManager&) = delete;

    PVNFile* OpenFile(const char* name, bool write) override
    {
        if (!mFiles.count(name) || (write && mRefuseWrites))
            return nullptr;
        return new File(*this, name);
    }
    bool FileExists(const char* name) override { return mFiles.count(name) != 0; }
    bool CreateFile(const char* name) override
    {
        if (mRefuseWrites)
            return false;
        mFiles[name];
        return true;
    }
    bool DeleteFile(const char* name) override { return mFiles.erase(name) != 0; }
    void CloseFile(PVNFile* file) override { delete file; }

    std::map<std::string, Bytes> mFiles;
    bool mRefuseWrites = false;

private:
    PVNFileManager* mPrevious = nullptr;
};
