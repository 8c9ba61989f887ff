/*
 * Implements small readers for function tables, behaviour constants, property tables, string sets
 * and sound infos, plus a plain block of attribute values. The quick-data readers look up a record
 * in the object file by id or by index and keep a view of it or copy out its value, while the
 * chunk reader of behaviour constants decodes values into arrays of its own and can write them
 * back. A lookup that finds nothing yields an invalid record, which the loads report as failure.
 * Whether a failed load empties the reader or leaves the earlier data differs between the classes.
 */
#include "simulation/base/objectdata/ObjectDataTables.h"

#include "foundation/io/ByteOrder.h"
#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"
#include "simulation/base/objectdata/ObjectDataPool.h"
#include "simulation/base/objectdata/ObjectDataServices.h"

#include <algorithm>

namespace
{

bool ValidEntry(int entry)
{
    return entry >= 0 && entry < kObjEntryPointCount;
}

} // namespace

// Function tables.

int ObjFnTableQuickData::Load(unsigned int fileId, short id)
{
    // The id is recorded before the search, so after a failure it names the table that was asked
    // for, while mLoaded still holds the table found before, if there was one.
    mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(id)};
    return Load(FindObjectFile(fileId), id);
}

int ObjFnTableQuickData::Load(iResFile* file, short id)
{
    // A missing file becomes a null record, which the last overload reports as kNotFound.
    return Load(file ? file->GetData() : nullptr, id);
}

int ObjFnTableQuickData::Load(const ResFile* record, short id)
{
    if (!record || !*record)
        return kNotFound;
    const ObjFnData found = FindRes(record->FnTables(), id);
    if (!found)
        return kNotFound;
    mLoaded = found;
    return 0;
}

bool ObjFnTableQuickData::LoadFromDataID(const ObjectDataID& id)
{
    return Load(id.id, static_cast<short>(id.subId)) == 0;
}

bool ObjFnTableQuickData::LoadFromIndex(unsigned int fileId, int index)
{
    const ResFile record = FindObjectFileRecord(fileId);
    const ObjFnData found = record ? GetResByIndex(record.FnTables(), index) : ObjFnData();
    if (!found)
        return false;
    mLoaded = found;
    mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(found.Id())};
    return true;
}

void ObjFnTableQuickData::BuildFromOldEntries(const ObjDefinition*)
{
    if (!mBuilt)
        mBuilt = std::make_unique<short[]>(2 * kObjEntryPointCount);
    // One array serves both kinds of id: the first half holds the tree ids by entry point, the
    // second half the check tree ids. Rebuilding zeroes both halves, then fills entries 0 and 1 of
    // the first.
    std::fill_n(mBuilt.get(), 2 * kObjEntryPointCount, short{0});
    mBuilt[0] = kGlobalInitTreeID;
    mBuilt[1] = kGlobalMainTreeID;
}

short ObjFnTableQuickData::GetTreeID(int entry) const
{
    if (!ValidEntry(entry))
        return 0;
    // A loaded table wins over a built one; with neither, the answer is 0.
    if (mLoaded)
        return mLoaded.GetTreeID(entry);
    return mBuilt ? mBuilt[entry] : short{0};
}

short ObjFnTableQuickData::GetCheckTreeID(int entry) const
{
    if (!ValidEntry(entry))
        return 0;
    if (mLoaded)
        return mLoaded.GetCheckTreeID(entry);
    return mBuilt ? mBuilt[kObjEntryPointCount + entry] : short{0};
}

// Behaviour constants.

void ObjectDataBehaviorConstants::SetValueCount(int count)
{
    mValues.reset();
    mNames.reset();
    // The count shares one 16-bit word with the tuning flag, so it is clamped to the bits of
    // kCountMask and the flag is carried over. A count of -3 becomes 0 and leaves both arrays
    // null, which is why the accessors test the pointers as well as the range.
    count = std::clamp(count, 0, kCountMask);
    mCountAndFlag = static_cast<unsigned short>((mCountAndFlag & kTuningBit) | count);
    if (count > 0)
    {
        mValues = std::make_unique<short[]>(static_cast<std::size_t>(count));
        mNames = std::make_unique<BString[]>(static_cast<std::size_t>(count));
    }
}

void ObjectDataBehaviorConstants::SetIsTuning(bool tuning)
{
    mCountAndFlag = static_cast<unsigned short>(tuning ? mCountAndFlag | kTuningBit : mCountAndFlag & ~kTuningBit);
}

const char* ObjectDataBehaviorConstants::GetValueName(int i) const
{
    return InRange(i) && mNames ? mNames[i].c_str() : "";
}

void ObjectDataBehaviorConstants::SetValue(int i, short value)
{
    if (InRange(i) && mValues)
        mValues[i] = value;
}

void ObjectDataBehaviorConstants::SetValueName(int i, const char* name)
{
    if (InRange(i) && mNames)
        mNames[i] = name ? name : "";
}

short ObjectDataBehaviorConstants::GetValue(int i) const
{
    return InRange(i) && mValues ? mValues[i] : short{0};
}

namespace
{
ObjectDataPool<sizeof(QuickDataBehaviorConstants), QuickDataBehaviorConstants::kPoolBlocks> s_constantsPool("QdBcon");
}

void* QuickDataBehaviorConstants::operator new(std::size_t size)
{
    return s_constantsPool.Alloc(size);
}

void QuickDataBehaviorConstants::operator delete(void* block)
{
    s_constantsPool.Free(block);
}

int QuickDataBehaviorConstants::GetPoolUsedBlocks()
{
    return s_constantsPool.GetUsedBlocks();
}

void QuickDataBehaviorConstants::Keep(const BehaviorConstants& record)
{
    mRecord = record;
    // The record's own size is capped by the mask, so a very long list cannot spill into the
    // tuning bit. An empty record gives count 0, and storing the bare count clears the flag.
    const auto count = static_cast<int>(std::min<unsigned int>(record ? record.Values().size() : 0, kCountMask));
    mCountAndFlag = static_cast<unsigned short>(count);
}

bool QuickDataBehaviorConstants::LoadFromDataID(const ObjectDataID& id)
{
    mDataID = id;
    const ResFile record = FindObjectFileRecord(id.id);
    // A miss still replaces the old record with an empty one, so no values of the previous id
    // remain readable.
    Keep(record ? FindRes(record.Constants(), static_cast<int>(id.subId)) : BehaviorConstants());
    return mRecord.IsValid();
}

bool QuickDataBehaviorConstants::LoadFromIndex(unsigned int fileId, int index)
{
    const ResFile record = FindObjectFileRecord(fileId);
    Keep(record ? GetResByIndex(record.Constants(), index) : BehaviorConstants());
    if (!mRecord)
        return false;
    mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(mRecord.Id())};
    return true;
}

short QuickDataBehaviorConstants::GetValue(int i) const
{
    // The value comes straight from the record and not from an array of the reader's own, so the
    // range test is what guards the list.
    return InRange(i) ? mRecord.Values()[static_cast<unsigned int>(i)].GetValue() : short{0};
}

bool IFFBehaviorConstants::Read(iResFile* file, Memory::HandleNode* handle)
{
    if (!handle->data || handle->size < 2)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(handle->data);
    const unsigned short header = ReadU16BE(bytes);
    const int count = OrvikBehaviorConstants::CountValues(header);
    // The chunk must hold the header and as many values as the header announces: 3 values need 2 +
    // 2 * 3 = 8 bytes. The test comes before SetValueCount, so a short chunk leaves the earlier
    // values in place.
    if (handle->size < 2 + 2 * count)
        return false;
    SetValueCount(count);
    SetIsTuning(OrvikBehaviorConstants::IsTuning(header));
    for (int i = 0; i < count; ++i)
        mValues[i] = static_cast<short>(ReadU16BE(bytes + 2 + 2 * i));
    short id = 0;
    file->GetID(handle, &id);
    // LoadFromIndex sets just the file part of the identity and relies on this line for the rest.
    mDataID.subId = static_cast<std::uint16_t>(id);
    return true;
}

bool IFFBehaviorConstants::LoadFromDataID(const ObjectDataID& id)
{
    mDataID = id;
    iResFile* file = FindObjectFile(id.id);
    Memory::HandleNode* handle = file ? file->GetByID(kResourceType, static_cast<short>(id.subId), nullptr) : nullptr;
    return handle && Read(file, handle);
}

bool IFFBehaviorConstants::LoadFromIndex(unsigned int fileId, int index)
{
    iResFile* file = FindObjectFile(fileId);
    // An index that does not fit 16 bits is refused, since the cast would make it name another
    // chunk.
    if (!file || index < -32768 || index > 32767)
        return false;
    Memory::HandleNode* handle = file->GetByIndex(kResourceType, static_cast<short>(index), nullptr);
    if (!handle)
        return false;
    mDataID.id = fileId;
    return Read(file, handle);
}

bool IFFBehaviorConstants::SaveDataByID(const ObjectDataID& id)
{
    iResFile* file = FindObjectFile(id.id);
    if (!file)
        return false;
    const int count = CountValues();
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 2 * (count + 1));
    if (!handle)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(handle->data);
    // The word is stored whole, count and tuning flag together, which is the form Read takes
    // apart. Value names have no place in the block.
    WriteU16BE(bytes, mCountAndFlag);
    for (int i = 0; i < count; ++i)
        WriteU16BE(bytes + 2 + 2 * i, static_cast<std::uint16_t>(GetValue(i)));
    return AddAndWrite(file, handle, kResourceType, static_cast<short>(id.subId), mResourceName);
}

bool IFFBehaviorConstants::GetResourceName(StringBuffer& out) const
{
    out.copy(mResourceName);
    return mResourceName.length() != 0;
}

bool IFFBehaviorConstants::SetResourceName(const StringBuffer& name)
{
    mResourceName.copy(name);
    return true;
}

// Property tables.

std::unique_ptr<PropTable> PropTable::CreateInstance()
{
    return std::make_unique<PropTableImpl>();
}

int PropTableImpl::Load(unsigned int fileId, short id)
{
    const ResFile record = FindObjectFileRecord(fileId);
    const PropRefTable found = record ? FindRes(record.PropTables(), id) : PropRefTable();
    // When the table is not found, the one loaded earlier stays in use.
    if (!found)
        return kNotFound;
    mRecord = found;
    return 0;
}

// String sets.

StringSet* StringSet::CreateInstance()
{
    return new QuickStringSet;
}

void StringSet::DestroyInstance(StringSet* set)
{
    delete set;
}

void QuickStringSet::SetInfo(iResFile* file, short id, unsigned int, bool, char)
{
    // Emptying both sets before filling one keeps plain and localised strings from being held
    // together; Count then picks whichever is valid.
    mSet = AStringSet();
    mLocSet = WStringSet();
    if (file && file->GetData())
        mSet = FindRes(file->GetData()->StringSets(), id);
}

void QuickStringSet::SetLocInfo(iResFile* file, short id, unsigned int, bool, char)
{
    if (!file)
        return;
    mSet = AStringSet();
    mLocSet = WStringSet();
    if (file->GetData())
        mLocSet = FindRes(file->GetData()->LocStringSets(), id);
}

void QuickStringSet::SetInfo(unsigned int fileId, short id, unsigned int type, bool flag, char language)
{
    SetInfo(FindObjectFile(fileId), id, type, flag, language);
}

void QuickStringSet::SetLocInfo(unsigned int fileId, short id, unsigned int type, bool flag, char language)
{
    SetLocInfo(FindObjectFile(fileId), id, type, flag, language);
}

int QuickStringSet::LoadRes(unsigned int fileId, short id)
{
    SetInfo(fileId, id, kTypeSTR, false, 0);
    int status = GetLoadStatus();
    if (status != 0)
    {
        SetInfo(fileId, id, kTypeCST, true, 0);
        status = GetLoadStatus();
    }
    return status;
}

int QuickStringSet::LoadLocRes(unsigned int fileId, short id)
{
    SetLocInfo(fileId, id, kTypeSTR, false, 0);
    return mLocSet ? 0 : -1;
}

bool QuickStringSet::LoadFromIndex(unsigned int fileId, int index)
{
    mSet = AStringSet();
    mLocSet = WStringSet();
    const ResFile record = FindObjectFileRecord(fileId);
    if (record)
        mSet = GetResByIndex(record.StringSets(), index);
    return mSet.IsValid();
}

int QuickStringSet::Count(char) const
{
    if (mSet)
        return static_cast<int>(mSet.Strings().size());
    if (mLocSet)
        return static_cast<int>(mLocSet.Strings().size());
    return 0;
}

const char* QuickStringSet::GetString(int n, char) const
{
    // A reader that holds localised strings has no plain text to give, so the answer is null
    // there.
    return mSet ? GetResByIndex(mSet.Strings(), n) : nullptr;
}

const unsigned short* QuickStringSet::GetLocString(int n, bool gendered) const
{
    static const unsigned short kMissing[] = {'M', 'i', 's', 's', 'i', 'n', 'g', 'S', 't',
                                              'r', 'S', 'e', 't', 'I', 'm', 'p', 'l', 0};
    // Positions count from 1: with 3 strings, position 3 reads element 2, while 0 or 4 gives the
    // fixed text. That array is static so that the returned pointer stays valid after the call.
    if (!mLocSet || n < 1 || n > static_cast<int>(mLocSet.Strings().size()))
        return kMissing;
    return GetLocStringOfKey(mLocSet.Strings()[static_cast<unsigned int>(n - 1)].Key(), gendered);
}

// Sound infos.

bool QuickDataSoundInfo::LoadFromDataID(const ObjectDataID& id)
{
    mDataID = id;
    mResourceName.erase();
    const ResFile record = FindObjectFileRecord(id.id);
    const SndInfo found = record ? FindRes(record.SoundInfos(), static_cast<int>(id.subId)) : SndInfo();
    // A miss sets the sound id to 0 and keeps the requested id; LoadFromIndex instead changes
    // nothing when it finds no record.
    mSoundID = found ? found.GetSoundID() : 0;
    return found.IsValid();
}

bool QuickDataSoundInfo::LoadFromIndex(unsigned int fileId, int index)
{
    const ResFile record = FindObjectFileRecord(fileId);
    const SndInfo found = record ? GetResByIndex(record.SoundInfos(), index) : SndInfo();
    if (!found)
        return false;
    mDataID = ObjectDataID{fileId, static_cast<std::uint16_t>(found.Id())};
    mSoundID = found.GetSoundID();
    return true;
}

// Attribute blocks.

ObjectTypeAttrBlock::ObjectTypeAttrBlock(int type, int count) : mType(type), mCount(count)
{
    // A count out of range, kMaxCount itself included, becomes 0 here, while ResetTo refuses it.
    if (count < 0 || count >= kMaxCount)
        mCount = 0;
    mAttributes.assign(static_cast<std::size_t>(mCount), 0);
}

void ObjectTypeAttrBlock::Clear()
{
    std::fill(mAttributes.begin(), mAttributes.end(), short{0});
}

bool ObjectTypeAttrBlock::ResetTo(int count)
{
    if (count < 0 || count >= kMaxCount)
        return false;
    // The block can grow but does not shrink: with 8 attributes, a request for 5 zeroes all 8, and
    // a permitted request for 12 gives 12 zeroes. A refused count leaves the values untouched.
    mCount = std::max(mCount, count);
    mAttributes.assign(static_cast<std::size_t>(mCount), 0);
    return true;
}
