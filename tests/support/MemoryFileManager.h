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

// Installs itself as the current file manager for its lifetime and restores the previous one at
// the end, so nested managers must be destroyed in reverse order.
class MemoryFileManager : public PVNFileManager
{
public:
    using Bytes = std::vector<unsigned char>;

    // Finds its bytes by name in the owner on each call, so handles on the same name share content
    // but each has its own position. The owner must outlive it.
    class File : public PVNFile
    {
    public:
        File(MemoryFileManager& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
        int GetSize() override { return static_cast<int>(Data().size()); }
        int Read(void* destination, int bytes) override
        {
            // Clamped to what is left: 5 bytes asked at position 8 of 10 give 2, and a position
            // past the end gives 0.
            const int n = std::max(0, std::min(bytes, GetSize() - mPosition));
            std::memcpy(destination, Data().data() + mPosition, static_cast<std::size_t>(n));
            mPosition += n;
            return n;
        }
        int Write(const void* source, int bytes) override
        {
            Bytes& data = Data();
            const std::size_t end = static_cast<std::size_t>(mPosition) + static_cast<std::size_t>(bytes);
            // Only ever grows the file. Writing 2 bytes at position 6 of a 4-byte file makes it 8
            // long, with zeros in the gap.
            if (data.size() < end)
                data.resize(end);
            std::memcpy(data.data() + mPosition, source, static_cast<std::size_t>(bytes));
            mPosition += bytes;
            return bytes;
        }
        bool Seek(int position) override
        {
            if (position < 0)
                return false;
            mPosition = position;
            return true;
        }
        int Tell() override { return mPosition; }
        int SetSize(int size) override
        {
            Data().resize(static_cast<std::size_t>(size));
            return 0;
        }
        const char* GetName() override { return mName.c_str(); }

    private:
        Bytes& Data() { return mOwner.mFiles[mName]; }
        MemoryFileManager& mOwner;
        std::string mName;
        int mPosition = 0;
    };

    MemoryFileManager() { mPrevious = SetPVNFileManager(this); }
    ~MemoryFileManager() override { SetPVNFileManager(mPrevious); }
    MemoryFileManager(const MemoryFileManager&) = delete;
    MemoryFileManager& operator=(const MemoryFileManager&) = delete;

    // Never creates a file. Refusal is checked here and in CreateFile only, so a handle already
    // open can still write.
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
        // Adds an empty entry if there is none; an existing file keeps its content.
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
