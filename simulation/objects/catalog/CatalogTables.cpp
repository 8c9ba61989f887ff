/*
 * Wraps records of object files for lookup: catalog texts, named float constants and animation
 * tables. Each loader finds the file's record, picks an entry by id or index and keeps it for the
 * getters, so a load must come before a useful read. The loaders differ in what a failed load
 * leaves behind.
 */
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/interaction/ObjectBehavior.h"

#include "simulation/base/chunk/iResFile.h"
#include "simulation/objects/catalog/ObjSelector.h"

#include <cstring>

namespace
{
const unsigned short* TextOf(const CatalogData& entry, ELocStringRef ref, bool gender)
{
    // An entry that has not been loaded gives null rather than an empty text.
    return entry ? GetLocStringOfKey(ref.Key(), gender) : nullptr;
}

ResFile RecordOf(iResFile* file)
{
    // A missing file and a file without data both become an empty record, so callers need only one
    // test.
    return file && file->GetData() ? *file->GetData() : ResFile();
}
} // namespace

CatalogResource::~CatalogResource() = default;

CatalogResource* CatalogResource::CreateInstance()
{
    return new CatalogResourceImpl;
}

int CatalogResourceImpl::Load(ObjSelector* selector, short id, bool)
{
    // The entry is replaced in either case: a failed load drops the one held before.
    mEntry = selector ? FindRes(CatalogEntriesOf(selector->mRecord), id) : CatalogData();
    return mEntry ? 0 : -1;
}

const unsigned short* CatalogResourceImpl::GetName(bool gender)
{
    return TextOf(mEntry, mEntry.GetName(), gender);
}

const unsigned short* CatalogResourceImpl::GetDescription(bool gender)
{
    return TextOf(mEntry, mEntry.GetDescription(), gender);
}

const unsigned short* CatalogResourceImpl::GetShortName(bool gender)
{
    return TextOf(mEntry, mEntry.GetShortName(), gender);
}

int FloatConstantsQuickData::Load(unsigned int ns, short id)
{
    const int result = Load(FindObjectFile(ns), id);
    // The identity is recorded only after a successful load by namespace; the overload taking a
    // file has no namespace to record and leaves it as it was.
    if (result == 0)
        mDataID = ObjectDataID{ns, static_cast<std::uint16_t>(id)};
    return result;
}

int FloatConstantsQuickData::Load(iResFile* file, short id)
{
    const ResFile record = RecordOf(file);
    if (!record)
        return kNoFile;
    // The result 0 says only that the file has a record. An id that is not found leaves an empty
    // set, and lookups then give the fallback. Without a record the earlier set is kept.
    mSet = FindRes(FloatConstantSetsOf(record), id);
    return 0;
}

bool FloatConstantsQuickData::LoadFromIndex(unsigned int ns, int index)
{
    mSet = FloatConstantSetsOf(RecordOf(FindObjectFile(ns))).VectorGetByIndex(index);
    return mSet.IsValid();
}

FloatConstantItem FloatConstantsQuickData::Find(const char* name) const
{
    if (!mSet || !name)
        return FloatConstantItem();
    const VECTOR<FloatConstantItem> items = mSet.Items();
    for (unsigned int i = 0; i < items.size(); ++i)
    {
        const FloatConstantItem item = items[i];
        const char* itemName = item.GetName();
        // Names are compared with case, in stored order, so the first of two equal names wins.
        if (itemName && std::strcmp(itemName, name) == 0)
            return item;
    }
    return FloatConstantItem();
}

float FloatConstantsQuickData::Get(const char* name, float fallback, bool) const
{
    const FloatConstantItem item = Find(name);
    // The fallback covers an empty set, a null name and a name that is not in the set.
    return item ? item.GetValue() : fallback;
}

AnimTable::~AnimTable() = default;

AnimTable* AnimTable::CreateInstance()
{
    return new AnimTableImpl;
}

int AnimTableImpl::Load(unsigned int ns, short id)
{
    const AnimRefTable found = FindRes(AnimTablesOf(RecordOf(FindObjectFile(ns))), id);
    // Returning before the assignment keeps the table loaded earlier, unlike the catalog entry,
    // which a failed load clears.
    if (!found)
        return -1;
    mTable = found;
    return 0;
}

unsigned int AnimTableImpl::GetEntry(int index) const
{
    return mTable.Entries().VectorGetByIndex(index).GetAnimID();
}

IConsoleUnknown* ObjectClassDataServices::CreateBehavior(int provider)
{
    return CreateObjectBehavior(provider);
}
