/*
 * Chooses and creates the readers for object data, caches the loaded records of each object file,
 * and gives access to the current folder and services. A request goes from a NamespaceSelector
 * cache to the factory, which looks up the registered provider, makes the matching reader and
 * returns it through QueryInterface; the cache then loads it by file and record id. The folder and
 * the services are process-wide pointers set from outside. Changes that could make kept tree
 * readers stale first empty TreeReaderStash.
 */
#include "simulation/base/objectdata/ObjectData.h"

#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"
#include "simulation/base/objectdata/ObjectDataObjDefinition.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/base/tree/TreeTav.h"

#include <map>
#include <string>
#include <unordered_map>

unsigned int ObjectFileIdentity(const ResFile& record)
{
    const unsigned int id = EResourceManager::CalcId(record.GetName());
    // 0xFFFFFFFF names no file: a name that hashes to it takes its neighbour.
    return id != kNoObjectFile ? id : kNoObjectFile - 1;
}

// The factory.

namespace
{

// A pair of kind and provider without a reader gives null, which CreateObjectFromProvider turns
// into false. The object definition disregards the provider.
IConsoleUnknown* MakeReader(unsigned int iid, ISmartDataFactory::tDataProvider provider)
{
    using P = ISmartDataFactory;
    switch (iid)
    {
    case kIID_BehaviorTree:
        if (provider == P::kIFF)
            return new IFFBehaviorTree;
        if (provider == P::kResource)
            return new ResourceBehaviorTree;
        return nullptr;
    case kIID_FloatConstants:
        // The chunk-file and database forms make nothing.
        return provider == P::kQuickData ? GetObjectDataServices().CreateFloatConstants() : nullptr;
    case kIID_SlotDescList:
        if (provider == P::kQuickData)
            return new QuickDataSlotDescList;
        if (provider == P::kIFF)
            return new IFFSlotDescList;
        return nullptr;
    case kIID_ObjFnTable:
        return provider == P::kQuickData ? ObjFnTableQuickData::CreateInstance() : nullptr;
    case kIID_ObjDefinition:
        return new ObjectDataObjDefinition;
    case kIID_StringSet:
        return provider == P::kQuickData || provider == P::kDatabase ? StringSet::CreateInstance() : nullptr;
    case kIID_SoundInfo:
        return provider == P::kQuickData ? new QuickDataSoundInfo : nullptr;
    case kIID_TreeTable:
        return provider == P::kQuickData || provider == P::kDatabase ? new TreeTableQuickData : nullptr;
    case kIID_Behavior:
        return provider == P::kIFF || provider == P::kResource ? GetObjectDataServices().CreateBehavior(provider)
                                                               : nullptr;
    case kIID_BehaviorConstants:
        if (provider == P::kQuickData)
            return new QuickDataBehaviorConstants;
        if (provider == P::kIFF)
            return new IFFBehaviorConstants;
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

bool SmartDataFactory::CreateObject(unsigned int iid, const ObjectDataID& id, void** out)
{
    if (!out)
        return false;
    tDataProvider provider = GetDataProvider(iid, id);
    // The defaults must stay in step with MakeReader: each kind it knows has a case for its
    // default provider, so an unregistered file still gets a reader.
    if (provider == kUnregistered)
        provider = iid == kIID_Behavior || iid == kIID_BehaviorTree ? kResource : kQuickData;
    return CreateObjectFromProvider(iid, provider, out);
}

bool SmartDataFactory::CreateObject(unsigned int iid, unsigned int fileId, void** out)
{
    return CreateObject(iid, ObjectDataID{fileId, 0}, out);
}

void SmartDataFactory::SetDataProvider(unsigned int iid, const ObjectDataID& id, tDataProvider provider)
{
    // A later registration for the same kind and id replaces the earlier one; readers already made
    // and handed out are not affected.
    mProviders[{iid, id}] = provider;
    // A kept tree reader is of the kind the old provider made.
    if (iid == kIID_BehaviorTree || iid == kIID_AnyData)
        TreeReaderStash::GiveBackAll();
}

ISmartDataFactory::tDataProvider SmartDataFactory::GetDataProvider(unsigned int iid, const ObjectDataID& id) const
{
    auto found = mProviders.find({iid, id});
    if (found != mProviders.end())
        return found->second;
    // This ends the recursion. Kind K with id {7, 3} is looked up as K {7, 3}, then as the
    // catch-all kind with {7, 0}, and then counts as unregistered. A registration of K for {7, 0}
    // is not tried on the way.
    if (id.subId == 0 && iid == kIID_AnyData)
        return kUnregistered;
    // A registration for the catch-all key and the file covers every kind.
    return GetDataProvider(kIID_AnyData, ObjectDataID{id.id, 0});
}

bool SmartDataFactory::CreateObjectFromProvider(unsigned int iid, tDataProvider provider, void** out)
{
    if (!out)
        return false;
    IConsoleUnknown* made = MakeReader(iid, provider);
    if (!made)
        return false;
    // The local holder's reference goes when it does, so the caller ends
    // with the one that the query gave.
    ConsoleAutoRefCount<IConsoleUnknown> holder(made);
    // If the reader does not answer to the requested interface, the holder drops the only
    // reference and the call returns false.
    return holder->QueryInterface(iid, out) != 0;
}

ISmartDataFactory* GetSmartDataFactory()
{
    // Built on the first call, with a reference that is never given back, so callers releasing
    // their own references cannot destroy the shared factory.
    static SmartDataFactory* factory = [] {
        auto* made = new SmartDataFactory;
        made->AddRef();
        return made;
    }();
    return factory;
}

// The catalogue and its namespace records.

NamespaceSelector::~NamespaceSelector()
{
    FlushAllCaches();
}

void NamespaceSelector::FlushAllCaches()
{
    // The kept tree readers hold sets the file's record named.
    TreeReaderStash::GiveBackAll();
    // Clearing drops the caches' references to their readers, so pointers obtained from the
    // getters must not be used after a flush unless the caller holds a reference. String sets
    // noted as missing will be looked for again.
    mConstants.clear();
    mStringSets.clear();
    mMissingStringSets.clear();
    mSoundInfo.clear();
    SetTreeSetResource(nullptr);
}

IObjectDataResource* NamespaceSelector::GetBehaviorConstants(short id)
{
    return GetCacheItem(id, mConstants, kIID_BehaviorConstants, kConstantsCapacity);
}

IObjectDataResource* NamespaceSelector::GetSoundInfo(short id)
{
    return GetCacheItem(id, mSoundInfo, kIID_SoundInfo, kSoundInfoCapacity);
}

IObjectDataResource* NamespaceSelector::GetStringSet(short id)
{
    return GetCacheItem(id, mStringSets, kIID_StringSet, kStringSetCapacity);
}

IObjectDataResource* NamespaceSelector::GetCacheItem(short id, std::vector<DataCache>& cache, unsigned int type,
                                                     unsigned int capacity)
{
    // Ids are compared unsigned, so -1 is record 65535 here and in the id passed to the loader.
    const auto key = static_cast<unsigned short>(id);
    for (DataCache& entry : cache)
    {
        if (entry.id == key && entry.object)
        {
            ++entry.useCount;
            return entry.object.Get();
        }
    }
    const bool stringSet = type == kIID_StringSet;
    // Only string sets remember a failed load; the other kinds try again at every request.
    if (stringSet && mMissingStringSets.count(key) != 0)
        return nullptr;
    const ObjectDataID dataId{mFileID, key};
    if (cache.size() < capacity)
    {
        DataCache entry;
        // An entry joins the cache only after its load succeeds, so a failure here takes up no
        // room.
        if (GetSmartDataFactory()->CreateObject(type, dataId, entry.object.AsPPVoidParam()) &&
            entry.object->LoadFromDataID(dataId))
        {
            entry.id = key;
            entry.useCount = 1;
            cache.push_back(entry);
            return cache.back().object.Get();
        }
        if (stringSet)
            ++mMissingStringSets[key];
        return nullptr;
    }
    // A full cache can be empty only if its capacity is 0.
    if (cache.empty())
        return nullptr;
    DataCache* victim = &cache.front();
    // The least used entry gives way, and the first one wins a tie: with use counts 5, 2 and 2 the
    // second entry goes.
    for (DataCache& entry : cache)
        if (entry.useCount < victim->useCount)
            victim = &entry;
    // The reader is loaded again in place, not replaced. A pointer returned earlier for the old id
    // now shows the new record, so callers should not keep one across further look-ups.
    if (victim->object && victim->object->LoadFromDataID(dataId))
    {
        victim->id = key;
        victim->useCount = 1;
        return victim->object.Get();
    }
    // The entry keeps its reader for the next miss but answers no id.
    victim->id = 0;
    victim->useCount = 0;
    if (stringSet)
        ++mMissingStringSets[key];
    return nullptr;
}

void NamespaceSelector::SetTreeSetResource(EROrvikTreeSet* set)
{
    if (set == mpTreeSet)
        return;
    // The new set is referenced before the old one is let go, and the kept tree readers go back
    // before the old set's reference is dropped, because they may still be using it.
    if (set)
        _orviktreesetman.AddRef(set);
    if (mpTreeSet)
    {
        TreeReaderStash::GiveBackAll();
        _orviktreesetman.DelRef(mpTreeSet, kDelRefDefault);
    }
    mpTreeSet = set;
}

ObjectDataFolder::~ObjectDataFolder() = default;

namespace
{
ObjectDataFolder* s_folder = nullptr;
}

ObjectDataFolder* GetObjectDataFolder()
{
    return s_folder;
}

void SetObjectDataFolder(ObjectDataFolder* folder)
{
    // Another folder may number its files otherwise.
    if (folder != s_folder)
        TreeReaderStash::GiveBackAll();
    // Only the pointer is stored: the previous folder is not deleted, and the new one must outlive
    // its use here. Null is allowed and makes FindObjectFile return null.
    s_folder = folder;
}

iResFile* FindObjectFile(unsigned int id)
{
    if (id == kNoObjectFile || !s_folder)
        return nullptr;
    return s_folder->GetFileByID(id);
}

ResFile FindObjectFileRecord(unsigned int id)
{
    iResFile* file = FindObjectFile(id);
    const ResFile* record = file ? file->GetData() : nullptr;
    // The caller gets a copy of the record, or a default-made one if the id, the file or its data
    // is missing.
    return record ? *record : ResFile();
}

// Services of the subsystems above.

ObjectDataServices::~ObjectDataServices() = default;

int ObjectDataServices::GetCommodityKindFromOldIndex(int index)
{
    return static_cast<int>(Simulation::GetCommodityKindFromOldIndex(index));
}

const unsigned short* ObjectDataServices::GetLocString(const char*, bool)
{
    // Null means no text, which sends GetLocStringOfKey to its fallback of widening the key
    // itself.
    return nullptr;
}

namespace
{
ObjectDataServices s_defaultServices;
ObjectDataServices* s_services = &s_defaultServices;
} // namespace

ObjectDataServices& GetObjectDataServices()
{
    return *s_services;
}

void SetObjectDataServices(ObjectDataServices* services)
{
    // Null brings back the built-in services, so GetObjectDataServices has an object to refer to
    // after any call. The caller keeps ownership of what it passes.
    s_services = services ? services : &s_defaultServices;
}

const unsigned short* GetLocStringOfKey(const char* key, bool gendered)
{
    static const unsigned short kEmpty[1] = {0};
    if (!key)
        return kEmpty;
    if (const unsigned short* text = GetObjectDataServices().GetLocString(key, gendered))
        return text;
    // Widened once per key and kept: callers hold the text like a database
    // string.
    static std::unordered_map<std::string, std::u16string> widened;
    // Map elements stay in place when the table grows, and a string is filled only when first
    // added, so pointers returned earlier remain valid. The gendered flag plays no part in this
    // fallback.
    auto [it, added] = widened.try_emplace(key);
    if (added)
    {
        for (const char* c = key; *c; ++c)
            it->second.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return reinterpret_cast<const unsigned short*>(it->second.c_str());
}

bool AddAndWrite(iResFile* file, Memory::HandleNode* handle, int type, short id, const StringBuffer& name)
{
    // As for any record: the Add's own outcome, not an older error, says
    // whether the file took the block.
    file->SetError(kResErrNone);
    file->Add(handle, type, id, name, false);
    // The handle is freed here only if the Add failed. After a successful Add the file has the
    // block, so a failed Write returns false without freeing it and without calling Update.
    if (file->GetError() != 0)
    {
        Memory::HFree(handle);
        return false;
    }
    file->Write(handle);
    if (file->GetError() != 0)
        return false;
    file->Update();
    return true;
}
