// Whole records as self-describing blocks: a 12-byte header (converted flag,
// record version, type; least significant byte first) followed by the
// record's save stream, held in a memory handle or stored as a resource of a
// resource file. Also the helpers that stream containers of records.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/save/ReconBuffer.h"

#include <map>
#include <vector>

class iResFile;

inline constexpr int kReconBlockHeaderSize = 12;
// A block too short for its header, or a body that runs out or contradicts
// itself while being read.
inline constexpr int kReconErrCorrupt = -1;

class ReconObject
{
public:
    static constexpr int kDefaultType = static_cast<int>(MakeMagic("Rcon"));

    virtual ~ReconObject() = default;
    virtual void DoStream(ReconBuffer*, int) {}
    virtual int GetType() { return kDefaultType; }
};

template <class T>
class SimpleReconObject : public ReconObject
{
public:
    SimpleReconObject(T* object, int type) : mpObject(object), mType(type) {}
    void DoStream(ReconBuffer* buffer, int version) override { mpObject->DoStream(buffer, version); }
    int GetType() override { return mType; }

private:
    T* mpObject;
    int mType;
};

class ReconBuilder
{
public:
    // A new handle (audio heap) holding the block; the caller owns it. Null
    // when no memory, or when the record writes other than it counted.
    static Memory::HandleNode* Compact(ReconObject* object, int version);
    // 0; -1 when no block could be built; or the file's error code from Add
    // or Write, leaving no block behind. On success the file owns the block.
    static int Compact(ReconObject* object, int version, iResFile* file, short id);
    // 0; the file's error code when the block is missing (the object is then
    // untouched); kReconErrCorrupt when the block cannot be read whole.
    static int Reconstitute(ReconObject* object, iResFile* file, short id, int* version);
    static int Reconstitute(ReconObject* object, Memory::HandleNode* handle, int* version);
    // The byte-order callback handed to resource files for blocks marked as
    // stored least significant byte first.
    static void Swizzle(void* data, int size);
};

template <class T>
int ReconLoadObject(T* object, iResFile* file, int type, short id, int* version)
{
    SimpleReconObject<T> wrapped(object, type);
    return ReconBuilder::Reconstitute(&wrapped, file, id, version);
}

template <class T>
int ReconSaveObject(T* object, iResFile* file, int type, short id, int version)
{
    SimpleReconObject<T> wrapped(object, type);
    return ReconBuilder::Compact(&wrapped, version, file, id);
}

// The same through a memory handle: a new handle holding the record's block
// (the caller frees it), null when it could not be built.
template <class T>
Memory::HandleNode* ReconSaveObject(T* object, int version, int type = ReconObject::kDefaultType)
{
    SimpleReconObject<T> wrapped(object, type);
    return ReconBuilder::Compact(&wrapped, version);
}

// `result` is Reconstitute's: 0, or kReconErrCorrupt for a block that is
// short or damaged. The block's version in `version`, when given.
template <class T>
void ReconLoadObject(T* object, Memory::HandleNode* handle, int& result, int* version = nullptr,
                     int type = ReconObject::kDefaultType)
{
    SimpleReconObject<T> wrapped(object, type);
    result = ReconBuilder::Reconstitute(&wrapped, handle, version);
}

// Element count, then each element. Reading resizes the container to the
// stored count (new elements copy the prototype, surplus ones go from the
// end); a count the remaining data cannot hold fails the stream instead.
template <class Container, class Element>
void DoContainerStream(Container& container, const Element* prototype, ReconBuffer* buffer, int version)
{
    int count = static_cast<int>(container.size());
    buffer->Recon32(&count, 1);
    if (buffer->IsReading())
    {
        if (!buffer->CheckCount(count))
            return;
        container.resize(static_cast<std::size_t>(count), *prototype);
    }
    for (auto& element : container)
    {
        if (buffer->Failed())
            return;
        element.DoStream(buffer, version);
    }
}

// Count, then per entry a presence flag and the present elements. Reading
// deletes entries beyond the count, creates and deletes elements by their
// flags.
template <class T>
void DoPtrVectorStream(std::vector<T*>& items, ReconBuffer* buffer, int version)
{
    int count = static_cast<int>(items.size());
    buffer->Recon32(&count, 1);
    if (buffer->IsReading())
    {
        // Every entry stores at least its 32-bit presence flag.
        if (!buffer->CheckCount(count, 4))
            return;
        while (items.size() > static_cast<std::size_t>(count))
        {
            delete items.back();
            items.pop_back();
        }
        items.resize(static_cast<std::size_t>(count), nullptr);
    }
    for (T*& item : items)
    {
        int present = item != nullptr ? 1 : 0;
        buffer->ReconInt(&present, 1);
        if (buffer->Failed())
            return;
        if (buffer->IsReading())
        {
            if (present && !item)
                item = new T;
            else if (!present && item)
            {
                delete item;
                item = nullptr;
            }
        }
        if (item)
            item->DoStream(buffer, version);
    }
}

// Count, then per entry in key order: presence flag, key and the present
// value. Reading empties a map that holds more entries than were stored,
// then creates, streams or clears each stored key; a value replaced by an
// absent entry is deleted.
template <class Key, class T>
void DoPtrMapStream(std::map<Key, T*>& items, ReconBuffer* buffer, int version)
{
    int count = static_cast<int>(items.size());
    buffer->Recon32(&count, 1);
    if (!buffer->IsReading())
    {
        for (auto& [key, value] : items)
        {
            int present = value != nullptr ? 1 : 0;
            int storedKey = static_cast<int>(key);
            buffer->ReconInt(&present, 1);
            buffer->Recon32(&storedKey, 1);
            if (value)
                value->DoStream(buffer, version);
        }
        return;
    }
    if (!buffer->CheckCount(count))
        return;
    if (items.size() > static_cast<std::size_t>(count))
    {
        for (auto& entry : items)
            delete entry.second;
        items.clear();
    }
    for (int i = 0; i < count; ++i)
    {
        int present = 0;
        int storedKey = 0;
        buffer->ReconInt(&present, 1);
        buffer->Recon32(&storedKey, 1);
        if (buffer->Failed())
            return;
        const Key key = static_cast<Key>(storedKey);
        auto at = items.find(key);
        if (present)
        {
            if (at == items.end())
                at = items.emplace(key, nullptr).first;
            if (!at->second)
                at->second = new T;
            at->second->DoStream(buffer, version);
            if (buffer->Failed())
                return;
        }
        else if (at == items.end())
        {
            items.emplace(key, nullptr);
        }
        else
        {
            delete at->second;
            at->second = nullptr;
        }
    }
}

// A caller's vector of owned records as one record, for the save builder:
// it streams the vector the caller keeps, and takes no record over.
template <class T>
class ReconStreamPtrVector
{
public:
    explicit ReconStreamPtrVector(std::vector<T*>* items) : mpItems(items) {}
    void DoStream(ReconBuffer* buffer, int version) { DoPtrVectorStream(*mpItems, buffer, version); }

private:
    std::vector<T*>* mpItems;
};

template <class T>
int ReconSavePtrVector(std::vector<T*>& items, iResFile* file, int type, short id, int version)
{
    ReconStreamPtrVector<T> record(&items);
    return ReconSaveObject(&record, file, type, id, version);
}

// Replaces the records the vector holds by the stored ones (as
// DoPtrVectorStream reads).
template <class T>
int ReconLoadPtrVector(std::vector<T*>& items, iResFile* file, int type, short id, int* version)
{
    ReconStreamPtrVector<T> record(&items);
    return ReconLoadObject(&record, file, type, id, version);
}
