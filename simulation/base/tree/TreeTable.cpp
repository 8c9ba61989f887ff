/*
 * Looks up the entries of a tree table, turns attenuation kinds into numbers, and wraps database
 * records in read-only views or copies them into an editable entry. A load finds the table and
 * hands it to Keep, which drops whatever was derived from the former one. Lookups by resource
 * index, tree pair or order each come down to a position, and GetNthEntry turns that position into
 * a view, built once and then reused. A search that finds nothing passes -1 along the same path
 * and ends as null. Edits belong in the scratch entry, because the views' setters store nothing.
 */
#include "simulation/base/tree/TreeTable.h"

#include "simulation/base/objectdata/ObjectDataServices.h"

#include <algorithm>

float gLowAttenuation = 0.002f;
float gModerateAttenuation = 0.02f;
float gHighAttenuation = 0.1f;
float gVisLowAttenuation = 0.002f;
float gVisModerateAttenuation = 0.02f;
float gVisHighAttenuation = 0.1f;
float gFunctionalScoreDistanceAttenuation = 3.0f;

float CalculateAttenuationValue(bool visitor, int kind, float custom)
{
    switch (kind)
    {
    case kAttenuationCustom:
        return custom;
    case kAttenuationNone:
        return 0.0f;
    case kAttenuationLow:
        return visitor ? gVisLowAttenuation : gLowAttenuation;
    case kAttenuationModerate:
        return visitor ? gVisModerateAttenuation : gModerateAttenuation;
    case kAttenuationHigh:
        return visitor ? gVisHighAttenuation : gHighAttenuation;
    default:
        // An unknown kind gets this literal, not gModerateAttenuation, so tuning the moderate
        // value leaves it unchanged.
        return 0.02f;
    }
}

float TreeTableEntry::GetAttenuationValue(bool visitor) const
{
    // The whole code: a kind with a non-zero high half is no known kind.
    return CalculateAttenuationValue(visitor, static_cast<int>(GetAttenuationCode()), GetCustomAttenuationValue());
}

// Binary search that relies on the entries being in ascending signed order of GetIndex. It answers
// a position, not an index: with indices 2, 5, 9, 12, asking for 5 looks at position 2 (9), then
// at position 1, and returns 1. Among duplicates, the one the halving meets first wins.
int TreeTable::GetIndexOfResource(short index) const
{
    const VECTOR<TreeTableEntry> entries = Entries();
    unsigned int first = 0;
    unsigned int last = entries.size();
    while (last > first)
    {
        const unsigned int count = last - first;
        if (count == 1)
            return entries[first].GetIndex() == index ? static_cast<int>(first) : -1;
        const unsigned int middle = first + count / 2;
        const short found = entries[middle].GetIndex();
        if (found == index)
            return static_cast<int>(middle);
        // Both steps leave the middle entry out, so the range shrinks on every pass and the loop
        // must end.
        if (index < found)
            last = middle;
        else
            first = middle + 1;
    }
    return -1;
}

// The tree pairs follow no order that could be searched by halves, so this is a linear scan and
// the first match wins.
int TreeTable::GetIndexByTreeID(short checkTree, short actionTree) const
{
    const VECTOR<TreeTableEntry> entries = Entries();
    for (unsigned int i = 0; i < entries.size(); ++i)
    {
        if (entries[i].GetCheckTreeID() == checkTree && entries[i].GetActionTreeID() == actionTree)
            return static_cast<int>(i);
    }
    return -1;
}

int TreeTable::GetIndexOfNthOrderedEntry(int n) const
{
    const VECTOR<TreeTableEntry> entries = Entries();
    for (unsigned int i = 0; i < entries.size(); ++i)
    {
        if (entries[i].GetOrderIndex() == n)
            return static_cast<int>(i);
    }
    return -1;
}

namespace
{

// Static storage, so a pointer that AdField returns into it stays valid after the view is gone.
const short kZeroAd[3] = {0, 0, 0};

// Shared by every all-zero advertisement; one extra reference keeps it for
// the run.
TreeTableAdQuickData* SharedEmptyAd()
{
    static TreeTableAdQuickData* shared = [] {
        auto* ad = new TreeTableAdQuickData(TreeTableAd());
        ad->AddRef();
        return ad;
    }();
    return shared;
}

} // namespace

// Fills two stores that are not changed afterwards: mAdFields by record position, for the pointer
// getters, and mAds by commodity kind, for GetAd. When two records map to one kind, the later one
// takes the slot in mAds.
TreeTableEntryQuickData::TreeTableEntryQuickData(const TreeTableEntry& entry) : mEntry(entry)
{
    TreeTableAdQuickData* empty = SharedEmptyAd();
    const VECTOR<TreeTableAd> ads = mEntry.Ads();
    mAdFields.reserve(3 * ads.size());
    for (unsigned int i = 0; i < ads.size(); ++i)
    {
        const TreeTableAd ad = ads[i];
        // Pushed before the kind is tested, so record i starts at 3 * i even when its motive has
        // no kind. Skipping a record here would shift the fields of all that follow.
        mAdFields.push_back(ad.GetPersonalityAd());
        mAdFields.push_back(ad.GetMin());
        mAdFields.push_back(ad.GetRange());
        const int kind = GetObjectDataServices().GetCommodityKindFromOldIndex(ad.GetMotive());
        if (kind == 0)
            continue;
        auto& slot = mAds[static_cast<unsigned int>(kind)];
        // A zero advertisement still takes a slot, so ContainsAd answers true for it; only the
        // object behind it is shared.
        if (ad.GetPersonalityAd() == 0 && ad.GetMin() == 0 && ad.GetRange() == 0)
            slot = empty;
        else
            slot = new TreeTableAdQuickData(ad);
    }
}

// The field is 0 for personality, 1 for minimum and 2 for range, in the order the constructor
// pushed them: the minimum of record 2 is cell 3 * 2 + 1 = 7. The motive is the number stored in
// the record, not the commodity kind that GetAd takes.
const short* TreeTableEntryQuickData::AdField(int motive, int field) const
{
    const VECTOR<TreeTableAd> ads = mEntry.Ads();
    for (unsigned int i = 0; i < ads.size(); ++i)
    {
        if (ads[i].GetMotive() == motive)
            return &mAdFields[3 * i + static_cast<unsigned int>(field)];
    }
    return &kZeroAd[field];
}

const short* TreeTableEntryQuickData::GetPersonalityVarRef(int motive) const
{
    return AdField(motive, 0);
}

const short* TreeTableEntryQuickData::GetMinRef(int motive) const
{
    return AdField(motive, 1);
}

const short* TreeTableEntryQuickData::GetRangeRef(int motive) const
{
    return AdField(motive, 2);
}

ITreeTableAd* TreeTableEntryQuickData::GetAd(int kind) const
{
    auto found = mAds.find(static_cast<unsigned int>(kind));
    return found != mAds.end() ? found->second.Get() : nullptr;
}

const unsigned short* TreeTableEntryQuickData::GetName(bool gendered) const
{
    return GetLocStringOfKey(mEntry.GetName().Key(), gendered);
}

// The low byte of the activation word holds two four-bit numbers, x lowest: 0x35 gives x = 5 and y
// = 3.
bool TreeTableEntryQuickData::GetActivationSubtile(int& x, int& y) const
{
    const unsigned int area = mEntry.GetActivation();
    x = static_cast<int>(area & 0xF);
    y = static_cast<int>((area >> 4) & 0xF);
    return true;
}

// Four six-bit numbers, each 0 to 63, fill the word from bit 8 up to bit 31. For 0x00104200 they
// are a = 2, b = 1, c = 1 and d = 0.
bool TreeTableEntryQuickData::GetActivationExtents(int& a, int& b, int& c, int& d) const
{
    const unsigned int area = mEntry.GetActivation();
    a = static_cast<int>((area >> 8) & 0x3F);
    b = static_cast<int>((area >> 14) & 0x3F);
    c = static_cast<int>((area >> 20) & 0x3F);
    d = static_cast<int>((area >> 26) & 0x3F);
    return true;
}

// Both loaders come here only once they have found a table, so a failed load leaves the former
// table and its views in place.
void TreeTableQuickData::Keep(const TreeTable& table, const ObjectDataID& id)
{
    mTable = table;
    // Views that callers still hold live on through their own references.
    mEntries.clear();
    mPositions.clear();
    // Makes the next GetEntryByIndex build the array for the new table. Left true, every lookup
    // would fall back to the search, as mPositions is now empty.
    mPositionsFound = false;
    mDataID = id;
}

bool TreeTableQuickData::LoadFromDataID(const ObjectDataID& id)
{
    const ResFile record = FindObjectFileRecord(id.id);
    if (!record)
        return false;
    // The wanted id is unsigned: 0x8000 and above match no signed record id.
    const TreeTable table = FindRes(record.TreeTables(), static_cast<int>(id.subId));
    if (!table)
        return false;
    Keep(table, id);
    return true;
}

bool TreeTableQuickData::LoadFromIndex(unsigned int fileId, int index)
{
    const ResFile record = FindObjectFileRecord(fileId);
    if (!record)
        return false;
    const TreeTable table = GetResByIndex(record.TreeTables(), index);
    if (!table)
        return false;
    Keep(table, ObjectDataID{fileId, static_cast<std::uint16_t>(table.GetID())});
    return true;
}

ITreeTableEntry* TreeTableQuickData::GetNthEntry(int n) const
{
    // The views are made for the table kept last, one a position: a view
    // made is its answer.
    if (static_cast<unsigned int>(n) < mEntries.size())
        if (TreeTableEntryQuickData* made = mEntries[static_cast<std::size_t>(n)].Get())
            return made;
    if (!mTable)
        return nullptr;
    const VECTOR<TreeTableEntry> entries = mTable.Entries();
    const int count = static_cast<int>(entries.size());
    if (n < 0 || n >= count)
        return nullptr;
    // The slots are made all at once and empty, so asking for one entry builds one view only.
    if (static_cast<int>(mEntries.size()) != count)
        mEntries.resize(static_cast<std::size_t>(count));
    auto& slot = mEntries[static_cast<std::size_t>(n)];
    if (!slot)
        slot = new TreeTableEntryQuickData(entries[static_cast<unsigned int>(n)]);
    return slot.Get();
}

// Each offset is answered by the search itself, so the array agrees with it even for duplicates.
// Indices 3, 4, 7 give a span of 5 and the positions 0, 1, -1, -1, 2. The flag is set first, so
// that an early return also counts as done and is not tried again.
void TreeTableQuickData::FindPositions() const
{
    mPositionsFound = true;
    mPositions.clear();
    if (!mTable)
        return;
    const VECTOR<TreeTableEntry> entries = mTable.Entries();
    const unsigned int count = entries.size();
    if (count == 0)
        return;
    int lowest = entries[0].GetIndex();
    int highest = lowest;
    for (unsigned int i = 1; i < count; ++i)
    {
        lowest = std::min(lowest, static_cast<int>(entries[i].GetIndex()));
        highest = std::max(highest, static_cast<int>(entries[i].GetIndex()));
    }
    const auto span = static_cast<unsigned int>(highest - lowest) + 1;
    // Bounds the array by the number of entries: ten entries allow a span of up to 104. Beyond
    // that mPositions stays empty.
    if (span > 4 * count + 64)
        return;
    mFirstIndex = lowest;
    mPositions.resize(span);
    for (unsigned int offset = 0; offset < span; ++offset)
        mPositions[offset] = mTable.GetIndexOfResource(static_cast<short>(lowest + static_cast<int>(offset)));
}

ITreeTableEntry* TreeTableQuickData::GetEntryByIndex(int id) const
{
    // Tested before the casts to short below, which would otherwise turn 65539 into 3 and find a
    // wrong entry.
    if (id < -32768 || id > 32767)
        return nullptr;
    if (!mPositionsFound)
        FindPositions();
    // An id below the first index wraps to a huge unsigned number, so the one size test turns away
    // both sides.
    const auto offset = static_cast<unsigned int>(id - mFirstIndex);
    return GetNthEntry(offset < mPositions.size() ? mPositions[offset]
                                                  : mTable.GetIndexOfResource(static_cast<short>(id)));
}

ITreeTableEntry* TreeTableQuickData::GetEntryByTreeID(short checkTree, short actionTree) const
{
    return GetNthEntry(mTable.GetIndexByTreeID(checkTree, actionTree));
}

ITreeTableEntry* TreeTableQuickData::GetNthOrderedEntry(int n) const
{
    return GetNthEntry(mTable.GetIndexOfNthOrderedEntry(n));
}

ITreeTableAd& TreeTableAdScratch::operator=(const ITreeTableAd& other)
{
    if (&other != this)
    {
        mPersonalityAd = other.GetPersonalityAd();
        mMin = other.GetMin();
        mRange = other.GetRange();
    }
    return *this;
}

void TTabScratchEntry::CopyFrom(const ITreeTableEntry* source)
{
    if (!source)
        return;
    mCheckTree = static_cast<short>(source->GetCheckTreeID());
    mActionTree = static_cast<short>(source->GetActionTreeID());
    // Every motive the source advertises, asked by its commodity kind (the
    // read-only entry answers by kind, not by position); the others are left
    // zero.
    for (int row = 0; row < kAdCount; ++row)
    {
        // Clears what an earlier source left in this row. Only the three values are assigned, so
        // pointers already handed out to the cells stay valid.
        mAds[row] = TreeTableAdScratch();
        if (const ITreeTableAd* ad = source->GetAd(ObjectDataServices::kFirstMotiveKind + row))
            mAds[row] = *ad;
    }
    mIndex = static_cast<short>(source->GetIndex());
    // The kind and the custom value are stored directly, because SetCustomAttenuation would also
    // force the kind to custom.
    mAttenuationKind = source->GetAttenuation();
    mCustomAttenuation = source->GetCustomAttenuationValue();
    mFlags = source->GetFlags();
    mJoinIndex = static_cast<short>(source->GetJoinIndex());
}

const unsigned short* TTabScratchEntry::GetName(bool) const
{
    static const unsigned short kEmpty[1] = {0};
    return kEmpty;
}

// Built at the first call. All callers share this one object, so a CopyFrom replaces what an
// earlier caller left in it, also for those who still hold pointers to its cells.
TTabScratchEntry& GetCheckTreeAds()
{
    // One extra reference keeps it whatever callers do with theirs.
    static TTabScratchEntry* entry = [] {
        auto* made = new TTabScratchEntry;
        made->AddRef();
        return made;
    }();
    return *entry;
}
