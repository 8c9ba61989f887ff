// Object data of every kind is reached the same way: a caller names the kind
// by an interface id and the piece by an ObjectDataID, the one factory picks
// where that kind comes from and makes an empty reader, and the caller loads
// it. Readers are reference-counted objects with a small query-interface
// protocol; ConsoleAutoRefCount holds one reference.
#pragma once

#include "simulation/base/chunk/ResFile.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/objectdata/ObjectDataID.h"

#include <map>
#include <utility>
#include <vector>

class EROrvikTreeSet;
class iResFile;

// Interface ids.
inline constexpr unsigned int kIID_IConsoleUnknown = 1;
inline constexpr unsigned int kIID_ISmartDataFactory = 0x0BC37D68;
inline constexpr unsigned int kIID_BehaviorTree = 0x2BEB2426;
inline constexpr unsigned int kIID_FloatConstants = 0x2BEC8A06;
inline constexpr unsigned int kIID_SlotDescList = 0x2C030753;
inline constexpr unsigned int kIID_ObjFnTable = 0x4BE348E2;
inline constexpr unsigned int kIID_ObjDefinition = 0x4BFB20D4;
inline constexpr unsigned int kIID_StringSet = 0x6BC37BC5;
inline constexpr unsigned int kIID_SoundInfo = 0x6BF17876;
inline constexpr unsigned int kIID_TreeTable = 0x6BF32230;
inline constexpr unsigned int kIID_TreeTableEntry = 0x6BF3222B;
inline constexpr unsigned int kIID_TreeTableAd = 0x6BF32227;
inline constexpr unsigned int kIID_Behavior = 0x9F2BC11C;
inline constexpr unsigned int kIID_BehaviorConstants = 0xEBD8CAB4;
// Only a key of the provider registry: a registration for it and a file
// covers every kind of data of that file.
inline constexpr unsigned int kIID_AnyData = 0x0BCF7843;

inline constexpr unsigned int kNoObjectFile = 0xFFFFFFFFu;

class IConsoleUnknown
{
public:
    // 0, leaving out alone, for a null out or an id the class does not
    // answer; otherwise a new reference in *out and 1.
    virtual int QueryInterface(unsigned int iid, void** out) = 0;
    virtual unsigned int AddRef() = 0;
    // Destroys the object when the count reaches 0.
    virtual unsigned int Release() = 0;

protected:
    virtual ~IConsoleUnknown() = default;
};

// Implements the reference count and the query of one interface (and of
// IConsoleUnknown) for a reader class.
template <typename Interface, unsigned int kIID>
class ConsoleObject : public Interface
{
public:
    int QueryInterface(unsigned int iid, void** out) override
    {
        if (!out)
            return 0;
        if (iid == kIID)
            *out = static_cast<Interface*>(this);
        else if (iid == kIID_IConsoleUnknown)
            *out = static_cast<IConsoleUnknown*>(this);
        else
            return 0;
        AddRef();
        return 1;
    }
    unsigned int AddRef() override { return ++mRefCount; }
    unsigned int Release() override
    {
        const unsigned int count = --mRefCount;
        if (count == 0)
            delete this;
        return count;
    }
    unsigned int GetRefCount() const { return mRefCount; }

private:
    unsigned int mRefCount = 0;
};

// The base of the readers.
class IObjectDataResource : public IConsoleUnknown
{
public:
    // One bit per provider.
    enum SourceKind
    {
        kSourceQuickData = 1,
        kSourceIFF = 2,
        kSourceDatabase = 4,
        kSourceResource = 8,
    };

    ~IObjectDataResource() override = default;
    virtual ObjectDataID GetDataID() const = 0;
    virtual bool LoadFromDataID(const ObjectDataID& id) = 0;
    // The index-th piece (from 1) of the file.
    virtual bool LoadFromIndex(unsigned int fileId, int index) = 0;
    virtual bool SaveDataByID(const ObjectDataID&) { return false; }
    virtual bool GetResourceName(StringBuffer& out) const = 0;
    virtual bool SetResourceName(const StringBuffer& name) = 0;
    virtual int GetSourceKind() const = 0;
    bool LoadFromIndex2(unsigned int fileId, int index) { return LoadFromIndex(fileId, index); }
    virtual int Query() const { return 0; }
};

// The base of the object-definition reader.
class ObjectDataInterface : public IConsoleUnknown
{
public:
    ~ObjectDataInterface() override = default;
};

// Holds one reference to a reader (or nothing).
template <typename T>
class ConsoleAutoRefCount
{
public:
    ConsoleAutoRefCount() = default;
    explicit ConsoleAutoRefCount(T* pointer) : mpPointer(pointer)
    {
        if (mpPointer)
            mpPointer->AddRef();
    }
    ConsoleAutoRefCount(const ConsoleAutoRefCount& other) : ConsoleAutoRefCount(other.mpPointer) {}
    ~ConsoleAutoRefCount()
    {
        if (mpPointer)
            mpPointer->Release();
    }
    ConsoleAutoRefCount& operator=(T* pointer)
    {
        if (pointer == mpPointer)
            return *this;
        if (pointer)
            pointer->AddRef();
        T* old = std::exchange(mpPointer, pointer);
        if (old)
            old->Release();
        return *this;
    }
    ConsoleAutoRefCount& operator=(const ConsoleAutoRefCount& other) { return *this = other.mpPointer; }

    // Drops the held reference and answers the slot, to receive an object
    // that comes with one reference.
    void** AsPPVoidParam() { return reinterpret_cast<void**>(AsPPTypeParam()); }
    T** AsPPTypeParam()
    {
        if (T* old = std::exchange(mpPointer, nullptr))
            old->Release();
        return &mpPointer;
    }

    T* Get() const { return mpPointer; }
    T* operator->() const { return mpPointer; }
    explicit operator bool() const { return mpPointer != nullptr; }

private:
    T* mpPointer = nullptr;
};

class ISmartDataFactory : public IConsoleUnknown
{
public:
    enum tDataProvider
    {
        kQuickData = 0,
        kIFF = 1,
        kDatabase = 2,
        kResource = 3,
        kUnregistered = 4,
    };

    ~ISmartDataFactory() override = default;
    // A new empty reader with one reference in *out; false, out untouched,
    // when nothing can be made.
    virtual bool CreateObject(unsigned int iid, const ObjectDataID& id, void** out) = 0;
    virtual bool CreateObject(unsigned int iid, unsigned int fileId, void** out) = 0;
    virtual void SetDataProvider(unsigned int iid, const ObjectDataID& id, tDataProvider provider) = 0;
};

class SmartDataFactory : public ConsoleObject<ISmartDataFactory, kIID_ISmartDataFactory>
{
public:
    bool CreateObject(unsigned int iid, const ObjectDataID& id, void** out) override;
    bool CreateObject(unsigned int iid, unsigned int fileId, void** out) override;
    void SetDataProvider(unsigned int iid, const ObjectDataID& id, tDataProvider provider) override;
    tDataProvider GetDataProvider(unsigned int iid, const ObjectDataID& id) const;
    bool CreateObjectFromProvider(unsigned int iid, tDataProvider provider, void** out);

private:
    std::map<std::pair<unsigned int, ObjectDataID>, tDataProvider> mProviders;
};

// The one factory, made on first use and kept for the run; no reference is
// added.
ISmartDataFactory* GetSmartDataFactory();

// The namespace record of an object file: it keeps the file's tree set for
// the whole game and small caches of the data read from the file.
class NamespaceSelector
{
public:
    struct DataCache
    {
        unsigned short id = 0;
        ConsoleAutoRefCount<IObjectDataResource> object;
        int useCount = 0;
    };
    static constexpr unsigned int kConstantsCapacity = 3;
    static constexpr unsigned int kSoundInfoCapacity = 1;
    static constexpr unsigned int kStringSetCapacity = 2;

    explicit NamespaceSelector(unsigned int fileId = kNoObjectFile) : mFileID(fileId) {}
    NamespaceSelector(const NamespaceSelector&) = delete;
    NamespaceSelector& operator=(const NamespaceSelector&) = delete;
    ~NamespaceSelector();
    EROrvikTreeSet* GetTreeSetResource() const { return mpTreeSet; }
    // Keeps a reference of its own to the new set, dropping the old one's.
    void SetTreeSetResource(EROrvikTreeSet* set);
    unsigned int GetFileID() const { return mFileID; }

    // The resource of the namespace, from the cache or read into it; null
    // when it cannot be read. No reference is added for the caller.
    IObjectDataResource* GetBehaviorConstants(short id);
    IObjectDataResource* GetSoundInfo(short id);
    IObjectDataResource* GetStringSet(short id);
    // A full cache replaces its least used entry (the first of equals).
    IObjectDataResource* GetCacheItem(short id, std::vector<DataCache>& cache, unsigned int type,
                                      unsigned int capacity);
    void FlushAllCaches();

    const std::vector<DataCache>& GetConstantsCache() const { return mConstants; }
    int GetMissingStringSetCount(unsigned short id) const
    {
        auto found = mMissingStringSets.find(id);
        return found == mMissingStringSets.end() ? 0 : found->second;
    }

private:
    unsigned int mFileID;
    EROrvikTreeSet* mpTreeSet = nullptr;
    std::vector<DataCache> mConstants;
    std::vector<DataCache> mSoundInfo;
    std::vector<DataCache> mStringSets;
    // String sets that failed to load are not asked for again until a flush.
    std::map<unsigned short, int> mMissingStringSets;
};

// What the object-data readers need of the object catalogue: the object files
// by identity. The catalogue installs itself; without one, no file is known.
class ObjectDataFolder
{
public:
    virtual ~ObjectDataFolder();
    // Null for kNoObjectFile and for an unknown identity.
    virtual iResFile* GetFileByID(unsigned int id) = 0;
    virtual NamespaceSelector* GetNamespaceSelector(unsigned int id) = 0;
};

ObjectDataFolder* GetObjectDataFolder();
void SetObjectDataFolder(ObjectDataFolder* folder);

// The object file of an identity and its record; both null or invalid when
// the file is unknown or has no record.
iResFile* FindObjectFile(unsigned int id);
ResFile FindObjectFileRecord(unsigned int id);
