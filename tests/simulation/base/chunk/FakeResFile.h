// A resource file held in a map, for the tests of the code that stores
// records through the resource-file interface.
#pragma once

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/iResFile.h"

#include <map>
#include <utility>

// Entries are keyed by type and id, so a pair is held once. The map owns its handles: Add takes
// one over, Remove frees it, and Detach gives it back to the caller.
class FakeResFile : public iResFile
{
public:
    struct Entry
    {
        Memory::HandleNode* handle = nullptr;
        bool littleEndian = false;
    };

    ~FakeResFile() override
    {
        // Frees only what is still in the map; detached handles are no longer here and belong to
        // whoever detached them.
        for (auto& [key, entry] : mEntries)
            Memory::HFree(entry.handle);
    }

    int Create(const StringBuffer&) override { return mError = 0; }
    int Delete(const StringBuffer&) override { return mError = 0; }
    int Open(const StringBuffer&) override { return mError = 0; }
    int CloseForReopen() override { return mError = 0; }
    int Reopen() override { return mError = 0; }
    int Close() override { return mError = 0; }
    void Update() override {}
    bool Writable() override { return true; }
    void GetFileName(StringBuffer& out) override { out.erase(); }
    bool ValidFile() override { return true; }
    short CountTypes() override { return 0; }
    int GetIndType(short) override { return 0; }
    // Ignores the type and counts all entries; a subclass that needs counts by type overrides it.
    short Count(int) override { return static_cast<short>(mEntries.size()); }

    Memory::HandleNode* GetByID(int type, short id, ResConvertCallback callback) override
    {
        const auto at = mEntries.find({type, id});
        if (at == mEntries.end())
        {
            mError = kResErrNoSuchResource;
            return nullptr;
        }
        mError = 0;
        Entry& entry = at->second;
        // Little-endian data is converted in place on the first lookup that brings a callback.
        // Clearing the flag keeps a second lookup from swapping the bytes back. A lookup without a
        // callback returns the data unconverted and leaves the flag set for a later one.
        if (entry.littleEndian && callback)
        {
            callback(entry.handle->data, entry.handle->size);
            entry.littleEndian = false;
        }
        return entry.handle;
    }
    Memory::HandleNode* GetByName(int, const StringBuffer&, ResConvertCallback) override { return nullptr; }
    Memory::HandleNode* GetByIndex(int, short, ResConvertCallback) override { return nullptr; }
    void GetName(Memory::HandleNode*, StringBuffer& out) override { out.erase(); }
    int GetResType(Memory::HandleNode*) override { return 0; }
    // Finds the entry by handle address. When nothing matches, *id keeps its old value, so callers
    // have to check the error.
    void GetID(Memory::HandleNode* handle, short* id) override
    {
        for (auto& [key, entry] : mEntries)
            if (entry.handle == handle)
            {
                *id = key.second;
                mError = 0;
                return;
            }
        mError = kResErrUnknownHandle;
    }
    void GetIndex(Memory::HandleNode*, short*) override { mError = kResErrUnsupported; }
    void FindUniqueName(int, StringBuffer&) override {}
    short FindUniqueID(int) override { return 0; }
    void Detach(Memory::HandleNode* handle) override
    {
        for (auto at = mEntries.begin(); at != mEntries.end(); ++at)
            if (at->second.handle == handle)
            {
                // Erasing invalidates the iterator, so the loop must be left at once. The handle
                // itself is not freed.
                mEntries.erase(at);
                mError = 0;
                return;
            }
        mError = kResErrUnknownHandle;
    }
    void Load(Memory::HandleNode*) override { mError = kResErrUnsupported; }
    bool IsLittleEndian(Memory::HandleNode*) override { return false; }
    void SetID(Memory::HandleNode*, short) override {}
    void Add(Memory::HandleNode* handle, int type, short id, const StringBuffer&, bool littleEndian) override
    {
        // A forced failure comes before any change: the map is untouched and the handle still
        // belongs to the caller.
        if (mFailAdd)
        {
            mError = mFailAdd;
            return;
        }
        // For a new key this makes an entry with a null handle. For a known key it finds the old
        // one, which is freed below unless the same handle is being added again; freeing it then
        // would leave the map holding a dead handle.
        Entry& entry = mEntries[{type, id}];
        if (entry.handle != handle)
            Memory::HFree(entry.handle);
        entry = Entry{handle, littleEndian};
        mError = 0;
    }
    // Succeeds while mFailWrite is 0 and otherwise reports that value.
    void Write(Memory::HandleNode*) override { mError = mFailWrite; }
    void Remove(Memory::HandleNode* handle) override
    {
        // Detach goes first because its error tells whether the handle was held here. A handle
        // unknown to this file is not freed.
        Detach(handle);
        if (mError == 0)
            Memory::HFree(handle);
    }
    void SetInfo(Memory::HandleNode*, short, const StringBuffer&, char) override {}

    std::map<std::pair<int, short>, Entry> mEntries;
    // A nonzero value makes Add refuse with that error.
    int mFailAdd = 0;
    int mFailWrite = 0;
};
