// The catalogue's save records: the definition table of a house, the type
// attribute blocks and the user-made person kinds.
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/objects/catalog/ThumbnailLoader.h"
#include "simulation/objects/object/ObjectSaveTypeTable.h"
#include "simulation/objects/object/SaveFileVersion.h"
#include "simulation/objects/object/UserDataSaveLoad.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/CatalogServices.h"

#include <algorithm>

// The order of the fields is the record's layout: GUID, baby flag, description. One routine serves
// saving and loading, so a change here alters both. Whether a description was present is known
// only from the last call's result, which LoadUserData checks before it hands the description to a
// kind.
void UserDataSaveLoad::DoStream(ReconBuffer* buffer, int version)
{
    buffer->Recon32(&mGuid);
    // A version 211 record holds no flag, so nothing is consumed for it and the person counts as
    // not a baby.
    if (version >= ObjectFolder::kUserBabyVersion)
        buffer->ReconBool(&mBaby);
    else if (buffer->IsReading())
        mBaby = false;
    mHasDescription = GetCatalogServices().StreamTavDescription(mpDescription, buffer, version);
}

// Must run before ReconSelector or ReconBehavior write by index, since both write the mSaveIndex
// assigned here. Kinds without instances keep index 0 and stay out of the table.
int ObjectFolder::PrepareForModuleSave(iResFile* file)
{
    mSaveTypeTable.assign(1, 0u);
    // Numbered bucket by bucket as the hash list walks, but within a bucket
    // by GUID: a look-up moves a kind to the front of its chain, and the
    // numbering must not depend on which kind was looked up last, or a game
    // saved after play and the same game saved after its reload would
    // differ.
    std::vector<ObjSelector*> numbered;
    ForEachSelector([&](ObjSelector* selector) {
        // Cleared for unused kinds too, or a number left from an earlier save or load could point
        // at another kind's entry.
        selector->mSaveIndex = 0;
        if (selector->mInstanceCount > 0)
            numbered.push_back(selector);
    });
    // GUIDs compare unsigned, so within a bucket 0x80000001 comes after 0x7FFFFFFF.
    std::stable_sort(numbered.begin(), numbered.end(), [](const ObjSelector* a, const ObjSelector* b) {
        const auto guidA = static_cast<unsigned int>(a->GetGUID());
        const auto guidB = static_cast<unsigned int>(b->GetGUID());
        const int bucketA = decltype(mSelectors)::BucketOf(a->hash());
        const int bucketB = decltype(mSelectors)::BucketOf(b->hash());
        return bucketA != bucketB ? bucketA < bucketB : guidA < guidB;
    });
    for (ObjSelector* selector : numbered)
    {
        // The index is taken before the push, so mSaveTypeTable[mSaveIndex] is the kind's own
        // GUID. With entry 0 already there, three kinds in use get 1, 2 and 3 and the table ends
        // with four entries.
        selector->mSaveIndex = static_cast<short>(mSaveTypeTable.size());
        mSaveTypeTable.push_back(selector->GetGUID());
    }
    ObjectSaveTypeTable table(this);
    return ReconSaveObject(&table, file, ObjectSaveTypeTable::kRecordType, ObjectSaveTypeTable::kRecordID,
                           ObjectSaveTypeTable::kRecordVersion);
}

int ObjectFolder::PrepareForModuleLoad(iResFile* file)
{
    // Indexes from an earlier save or load must go before the record is read, as the table below
    // is rebuilt from whatever mSaveIndex the kinds hold.
    ForEachSelector([](ObjSelector* selector) { selector->mSaveIndex = 0; });
    mMissingPersonIndexes.clear();
    ObjectSaveTypeTable table(this);
    int version = 0;
    const int result =
        ReconLoadObject(&table, file, ObjectSaveTypeTable::kRecordType, ObjectSaveTypeTable::kRecordID, &version);
    mSaveTypeTable.assign(1, 0u);
    ForEachSelector([&](ObjSelector* selector) {
        // Kinds arrive in hash order, not index order, so the table grows on demand. Index 5
        // followed by index 2 resizes it to six entries and then fills slot 2; slots 1, 3 and 4
        // stay 0, which ReconSelector takes as a missing kind.
        const auto index = static_cast<std::size_t>(selector->mSaveIndex < 0 ? 0 : selector->mSaveIndex);
        if (mSaveTypeTable.size() <= index)
            mSaveTypeTable.resize(index + 1, 0u);
        // Entry 0 stands for "no kind" and stays 0: a reference to index 0
        // must not come back as whichever kind happened to be unnumbered.
        if (index != 0)
            mSaveTypeTable[index] = selector->GetGUID();
    });
    return result;
}

void ObjectFolder::ReconSelector(ObjSelector** selector, ReconBuffer* buffer, bool byIndex, int version)
{
    if (!byIndex || version < kIndexReferenceVersion)
    {
        unsigned int guid = *selector ? (*selector)->GetGUID() : 0u;
        buffer->Recon32(&guid);
        if (buffer->IsReading())
            *selector = buffer->Failed() ? nullptr : GetSelectorByGUID(static_cast<int>(guid));
        return;
    }
    short index = *selector ? (*selector)->mSaveIndex : 0;
    buffer->Recon16(&index);
    if (!buffer->IsReading())
        return;
    *selector = nullptr;
    if (buffer->Failed())
        return;
    if (index >= 0 && static_cast<std::size_t>(index) < mSaveTypeTable.size() && mSaveTypeTable[index] != 0)
        *selector = GetSelectorByGUID(static_cast<int>(mSaveTypeTable[index]));
    if (*selector)
        return;
    const bool missingPerson =
        std::find(mMissingPersonIndexes.begin(), mMissingPersonIndexes.end(), index) != mMissingPersonIndexes.end();
    *selector = missingPerson ? GetPlaceholder() : GetSelectorByGUID(static_cast<int>(kMissingObjectGUID));
}

// A behaviour is saved as the index of the kind that owns it, and found again through that kind.
// Only reading knows the older GUID form; writing uses the index whatever the version.
void ObjectFolder::ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int version)
{
    if (buffer->IsReading() && version < kIndexReferenceVersion)
    {
        unsigned int guid = 0;
        buffer->Recon32(&guid);
        const auto found = mSelectors.find(static_cast<int>(guid));
        *behavior = buffer->Failed() || found == mSelectors.end() ? nullptr : found.item->mpBehavior;
        return;
    }
    // Stays -1 for a null behaviour or one that no kind owns, and reads back as null.
    short index = -1;
    if (!buffer->IsReading() && *behavior)
        ForEachSelector([&](ObjSelector* selector) {
            // The first kind in table order wins if several share the behaviour.
            if (index == -1 && selector->mpBehavior == *behavior)
                index = selector->mSaveIndex;
        });
    buffer->Recon16(&index);
    if (!buffer->IsReading())
        return;
    *behavior = nullptr;
    if (buffer->Failed() || index < 0 || static_cast<std::size_t>(index) >= mSaveTypeTable.size() ||
        mSaveTypeTable[index] == 0)
        return;
    const auto found = mSelectors.find(static_cast<int>(mSaveTypeTable[index]));
    if (!(found == mSelectors.end()))
        *behavior = found.item->mpBehavior;
}

void ObjectFolder::DoStream(ReconBuffer* buffer, int)
{
    // The flag goes through before compression is switched on, so a reader can learn from it how
    // to treat the rest.
    bool compressed = true;
    buffer->ReconBool(&compressed);
    if (compressed)
        buffer->EnableCompression();
    int count = static_cast<int>(mTypeAttrBlocks.size());
    buffer->Recon32(&count);
    if (buffer->IsReading() && !buffer->CheckCount(count))
        return;
    std::vector<short> dropped;
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        // When reading, the block is found by the stored GUID, so the blocks need not be in the
        // order they were saved in.
        ObjectTypeAttrBlock* block = buffer->IsReading() ? nullptr : mTypeAttrBlocks[static_cast<std::size_t>(i)].get();
        unsigned int guid = block ? static_cast<unsigned int>(block->GetType()) : 0u;
        buffer->Recon32(&guid);
        if (buffer->IsReading())
            block = GetTypeAttrBlock(static_cast<int>(guid));
        int n = block ? block->GetCount() : 0;
        buffer->Recon32(&n);
        if (!buffer->IsReading())
        {
            buffer->Recon16(block->GetAttributes(), n);
            continue;
        }
        if (!buffer->CheckCount(n))
            return;
        // The stored values must be consumed even when unwanted, or the next block's GUID would be
        // read from the middle of them.
        if (!block || !block->ResetTo(n))
        {
            // Kept for a kind that has no block any more, or more values than
            // a block holds: read past.
            dropped.assign(static_cast<std::size_t>(n), 0);
            buffer->Recon16(dropped.data(), n);
            continue;
        }
        buffer->Recon16(block->GetAttributes(), n);
    }
}

int ObjectFolder::Save(iResFile* file)
{
    return ReconSaveObject(this, file, kTypeAttrRecordType, kTypeAttrRecordID, gSaveFileVersion);
}

int ObjectFolder::Load(iResFile* file)
{
    int version = 0;
    return ReconLoadObject(this, file, kTypeAttrRecordType, kTypeAttrRecordID, &version);
}

// Records are numbered by position from 1, so kinds with resource ids 1, 4 and 5 are saved as 1, 2
// and 3. A failed user record ends the loop and is returned; a failed thumbnail does not affect
// the result.
int ObjectFolder::SaveUserData(iResFile* file)
{
    std::vector<ObjSelector*> users;
    ForEachSelector([&](ObjSelector* selector) {
        if (selector->mLocation == ObjSelector::kUserMade)
            users.push_back(selector);
    });
    std::stable_sort(users.begin(), users.end(), [](const ObjSelector* a, const ObjSelector* b) {
        return a->GetDefinition().GetResID() < b->GetDefinition().GetResID();
    });
    CatalogServices& services = GetCatalogServices();
    int result = 0;
    for (std::size_t i = 0; i < users.size() && result == 0; ++i)
    {
        ObjSelector* selector = users[i];
        // The flag comes from the live person; a kind without one is saved as not a baby.
        const bool baby = selector->mpLivePerson && selector->mpLivePerson->IsBaby();
        UserDataSaveLoad record(selector->GetGUID(), baby, selector->mpTavDescription);
        result = ReconSaveObject(&record, file, kUserRecordType, static_cast<short>(i + 1), gSaveFileVersion);
        const int thumbnail = services.GetTavDescriptionThumbnailId(selector->mpTavDescription);
        if (result != 0 || thumbnail == -1)
            continue;
        // Only the low 16 bits name the slot: 0x00010005 gives slot 5.
        const unsigned int slot = static_cast<unsigned int>(thumbnail) & 0xFFFFu;
        ThumbnailLoader loader(selector);
        if (ReconSaveObject(&loader, file, kThumbnailRecordType, NghResFile::GetResIDFromThumbID(slot),
                            gSaveFileVersion) == 0)
            if (auto* saveFile = dynamic_cast<NghResFile*>(file))
                saveFile->StoreThumbGUID(slot, selector->GetGUID());
    }
    return result;
}

// A record that fails to read is skipped and the rest still load; the result is the last failure,
// or 0.
int ObjectFolder::LoadUserData(iResFile* file)
{
    mLastUserIndex = 0;
    CatalogServices& services = GetCatalogServices();
    const short count = file->Count(kUserRecordType);
    int result = 0;
    for (short i = 1; i <= count; ++i)
    {
        Memory::HandleNode* handle = file->GetByIndex(kUserRecordType, i, nullptr);
        if (!handle)
            continue;
        short id = 0;
        file->GetID(handle, &id);
        // Keeps the highest id rather than the count: ids 1 and 3 give 3. A record that then fails
        // to read still counts.
        mLastUserIndex = std::max(mLastUserIndex, id);
        // Owned by this loop until a kind takes it over; otherwise it is destroyed at the end of
        // the pass.
        void* description = services.CreateTavDescription(0);
        UserDataSaveLoad record(0, false, description);
        int version = 0;
        const int read = ReconLoadObject(&record, file, kUserRecordType, id, &version);
        if (read != 0)
            result = read;
        ObjSelector* selector =
            read == 0 ? AddUserSelector(static_cast<int>(record.GetGuid()), id, record.IsBaby()) : nullptr;
        if (selector && record.HasDescription())
        {
            services.GetTavDescriptionNames(description, &selector->mUserName, &selector->mUserLastName);
            selector->mpTavDescription = description;
            description = nullptr;
        }
        else if (selector)
            selector->mpTavDescription = services.CreateTavDescription(0);
        // After a hand-over the pointer is null, so the description the kind now holds is not
        // destroyed.
        services.DestroyTavDescription(description);
    }
    return result;
}
