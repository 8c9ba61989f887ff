/*
 * Answers questions about one kind of object: its picture, catalogue texts, trees, animation
 * tables and names. Most answers are worked out on first request and kept in the selector, so a
 * getter may load data and later calls return the stored result. The function table alone checks
 * whether its source has changed; other stored results stay until they are replaced or dropped.
 * What comes through the object folder needs one to be set, and getters fall back to null or zero
 * without it.
 */
#include "simulation/objects/catalog/ObjSelector.h"

#include "foundation/text/EString.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ThumbnailLoader.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"

ObjSelector::ObjSelector() = default;

ObjSelector::~ObjSelector()
{
    if (mpBehavior)
        mpBehavior->Release();
}

namespace
{
// A kind whose first type attribute lies here takes it as its catalogue id.
constexpr short kFirstAttributeCatalogID = 2000;
constexpr short kLastAttributeCatalogID = 2063;
} // namespace

ThumbnailServices::~ThumbnailServices() = default;

namespace
{
ThumbnailServices s_defaultThumbnails;
// Never null, so the getter can dereference it without a test.
ThumbnailServices* s_thumbnails = &s_defaultThumbnails;
} // namespace

ThumbnailServices& GetThumbnailServices()
{
    return *s_thumbnails;
}

// Null brings back the default services. The pointer is not owned, so the services passed in must
// outlive their use here.
void SetThumbnailServices(ThumbnailServices* services)
{
    s_thumbnails = services ? services : &s_defaultThumbnails;
}

// Tries sources from the most specific to the most general: a baby's named picture, the one in the
// save, one made from the live person, the generic one and at last an empty one. The first found
// is kept. Without a person description the search stops after the baby step and may return null.
const SelectorThumbnail* ObjSelector::GetThumbnail()
{
    ThumbnailServices& services = GetThumbnailServices();
    if (!mpThumbnail && mpLivePerson && mpLivePerson->IsBaby())
        mpThumbnail = services.GetNamedThumbnail(mpLivePerson->IsMale() ? kBabyMaleThumbnail : kBabyFemaleThumbnail);
    if (mpThumbnail || !mpTavDescription)
        return mpThumbnail.get();
    // The loader is given this selector, and success is judged by whether a picture is now set,
    // not by the load's result. An id of 0 means the save has none.
    if (NghResFile* save = services.GetSaveFile())
        if (const short id = save->GetResIDFromThumbGUID(GetGUID()); id != 0)
        {
            ThumbnailLoader loader(this);
            ReconLoadObject(&loader, save, static_cast<int>(ThumbnailLoader::kRecordType), id, nullptr);
        }
    if (mpThumbnail)
        return mpThumbnail.get();
    // The display sets the picture once it is made.
    if (mpLivePerson && services.CreateThumbnail(mpLivePerson))
        return mpThumbnail.get();
    mpThumbnail = services.GetNamedThumbnail(kGenericThumbnail);
    if (!mpThumbnail)
        mpThumbnail = ThumbnailLoader::CreateEmptyThumbnail();
    return mpThumbnail.get();
}

// Stores a copy, so the caller keeps its own picture. Null does not clear the present one, and
// handing back the selector's own picture leaves it in place, which keeps pointers from
// GetThumbnail valid. Any other picture ends those pointers.
void ObjSelector::SetThumbnail(const SelectorThumbnail* picture)
{
    if (picture && picture != mpThumbnail.get())
        mpThumbnail = std::make_unique<SelectorThumbnail>(*picture);
}

// A first attribute of 2010 is itself the id, while 2064 lies past the range and the catalogue
// number is used.
short ObjSelector::GetOwnCatalogID() const
{
    // The count must be tested before the first attribute is read, since the attribute pointer is
    // null when there is no block.
    if (mDefinition.GetType() == 1 && CountTypeAttributes() > 0)
    {
        const short first = GetTypeAttributes()[0];
        if (first >= kFirstAttributeCatalogID && first <= kLastAttributeCatalogID)
            return first;
    }
    return static_cast<short>(mCatalogNumber);
}

// The load's result is not looked at: a kind without an entry keeps an unbound resource, whose
// texts are null, and the load is not repeated until the resource is dropped.
CatalogResource* ObjSelector::GetSelectorCatalogResource()
{
    if (!mpCatalogResource)
    {
        mpCatalogResource.reset(CatalogResource::CreateInstance());
        mpCatalogResource->Load(this, GetOwnCatalogID(), GetIsPerson());
    }
    return mpCatalogResource.get();
}

void ObjSelector::DropSelectorCatalogResource()
{
    mpCatalogResource.reset();
}

short ObjSelector::GetFootprintMask() const
{
    return mHasFootprintOverride ? mFootprintOverride : mDefinition.Field(ObjDefinition::kFootprintOffset);
}

// Replaces the stored resource on each call, which ends pointers to the earlier one, and the
// version without an id then returns this entry. An id of 0 takes the catalogue number directly,
// without the attribute rule of GetOwnCatalogID.
CatalogResource* ObjSelector::GetSelectorCatalogResource(short id)
{
    mpCatalogResource.reset(CatalogResource::CreateInstance());
    mpCatalogResource->Load(this, id != 0 ? id : static_cast<short>(mCatalogNumber), GetIsPerson());
    return mpCatalogResource.get();
}

// The texts come from the master selector's entry, so a kind with a master shows the master's name
// and not its own.
const unsigned short* ObjSelector::GetSelectorCatalogName(bool gender)
{
    CatalogResource* entry = GetMasterSelector()->GetSelectorCatalogResource();
    return entry ? entry->GetName(gender) : nullptr;
}

const unsigned short* ObjSelector::GetSelectorCatalogDescription(bool gender)
{
    CatalogResource* entry = GetMasterSelector()->GetSelectorCatalogResource();
    return entry ? entry->GetDescription(gender) : nullptr;
}

int ObjSelector::CountTypeAttributes() const
{
    ObjectTypeAttrBlock* block = mpFolder ? mpFolder->GetTypeAttrBlock(static_cast<int>(GetGUID())) : nullptr;
    return block ? block->GetCount() : 0;
}

short* ObjSelector::GetTypeAttributes() const
{
    ObjectTypeAttrBlock* block = mpFolder ? mpFolder->GetTypeAttrBlock(static_cast<int>(GetGUID())) : nullptr;
    return block ? block->GetAttributes() : nullptr;
}

// The folder is handed the selector and the member is read again afterwards, so a file that could
// not be opened gives null and is tried again at the next call.
iResFile* ObjSelector::GetFile()
{
    if (!mpOpenFile && mpFolder)
        mpFolder->OpenResFile(this);
    return mpOpenFile;
}

void ObjSelector::GetShortFilename(StringBuffer* out) const
{
    if (!out)
        return;
    // Either kind of slash ends the path, so "a/b\c" gives "c"; a name without one is copied
    // whole.
    const std::size_t slash = mTypeName.find_last_of("/\\");
    out->copy(slash == std::string::npos ? mTypeName.c_str() : mTypeName.c_str() + slash + 1);
}

ITreeTable* ObjSelector::GetTreeTable()
{
    if (!mTreeTable && mpFolder)
        mpFolder->GetTreeTable(this);
    return mTreeTable.Get();
}

// Remembers which record and definition id the table was read for, and whether the kind had a
// table of its own. Only a not-found result builds one from the definition's old entries. A reload
// replaces the table, so callers should not hold the pointer across a change of record.
ObjFnTable* ObjSelector::GetFnTable() const
{
    // The table is a view of the kind's record: a record or definition id
    // set anew (a catalogue made again, a user-made kind) is read again.
    if (!mFnTable || !(mFnTableRecord == mRecord) || mFnTableDefID != mDefID)
    {
        mFnTableRecord = mRecord;
        mFnTableDefID = mDefID;
        mFnTable = ObjFnTableQuickData::CreateInstance();
        // The kind's function table shares the definition's resource id.
        mFnTableBuilt = mFnTable->Load(&mRecord, mDefID) == ObjFnTable::kNotFound;
        if (mFnTableBuilt)
            mFnTable->BuildFromOldEntries(&mDefinition);
    }
    return mFnTable.Get();
}

// Only a table that loaded goes into the slot; a failed load leaves it empty, returns null and is
// tried again next time. The resource id is the first table id plus the index.
AnimTable* ObjSelector::LoadAnimTable(std::unique_ptr<AnimTable>& slot, unsigned int ns, int index)
{
    if (!slot)
    {
        std::unique_ptr<AnimTable> table(AnimTable::CreateInstance());
        if (table->Load(ns, static_cast<short>(kFirstAnimTableID + index)) == 0)
            slot = std::move(table);
    }
    return slot.get();
}

AnimTable* ObjSelector::GetAnimTable(int index)
{
    if (index < 0 || index >= kAnimTableCount)
        return nullptr;
    return LoadAnimTable(mAnimTables[index], mNamespace, index);
}

// Uses the same indexes and ids as the kind's own tables but reads them from the semi-global file,
// so the two need separate slots.
AnimTable* ObjSelector::GetSemiAnimTable(int index)
{
    if (index < 0 || index >= kAnimTableCount || mSemiGlobalNamespace == kNoObjectFile)
        return nullptr;
    return LoadAnimTable(mSemiAnimTables[index], mSemiGlobalNamespace, index);
}

void ObjSelector::ResetAnimTables()
{
    for (int i = 0; i < kAnimTableCount; ++i)
    {
        mAnimTables[i].reset();
        mSemiAnimTables[i].reset();
    }
}

// For a person the catalogue row counts only while no thumbnail is set; after that the id is the
// GUID for a user-made person and 0 for others. The + 4 makes sure the whole four-byte field lies
// inside the row.
unsigned int ObjSelector::GetShaderId() const
{
    if (GetIsPerson())
    {
        // A catalogue whose rows stop short of the picture field has none.
        if (!mpThumbnail && mNpcRow.IsValid())
            return mpFolder && mpFolder->GetNpcRowSize() >= ObjectFolder::kNpcShaderAt + 4
                       ? mNpcRow.U32(ObjectFolder::kNpcShaderAt)
                       : 0u;
        return FromUserObject() ? GetGUID() : 0u;
    }
    const ObjDefinitionExtension shown = mDefinition.GetExtension();
    return shown.IsValid() ? shown.GetShaderID() : 0u;
}

// A kind with a definition extension is ready only when it and the others of its group in the same
// file that have one are all in state 1. A kind without an extension counts as ready at once, and
// without a folder only its own state decides.
bool ObjSelector::IsPreloaded() const
{
    const bool shown = mDefinition.GetExtension().IsValid();
    bool preloaded = mPreloadState == 1 || !shown;
    if (!shown || !mpFolder)
        return preloaded;
    const short group = mDefinition.GetGroupID();
    for (ObjSelector* other = mpFolder->GetNextSelector(nullptr); other && preloaded;
         other = mpFolder->GetNextSelector(other))
        if (other->GetDefinition().GetGroupID() == group && other->GetDefinition().GetExtension().IsValid() &&
            TestFromSameFile(*other) && other->mPreloadState != 1)
            preloaded = false;
    return preloaded;
}

// The definition is a view into the owned block, so both are replaced together; changing the block
// alone would leave the view pointing at freed memory. A null block leaves an empty definition.
void ObjSelector::SetOwnedDefinition(std::unique_ptr<ObjDefinitionBlock> block)
{
    mOwnedDefinition = std::move(block);
    mDefinition = mOwnedDefinition ? mOwnedDefinition->View() : ObjDefinition();
}

std::u16string ObjSelector::GetUserFullName() const
{
    std::u16string full = mUserName;
    if (!mUserLastName.empty())
        full += u' ' + mUserLastName;
    return full;
}

namespace
{

// A name as 8-bit characters, in a buffer of 32 bytes with its terminator.
std::string Narrow(const std::u16string& name)
{
    // The terminator counts, so at most 31 characters are kept, and those from 0x100 up become
    // question marks.
    constexpr std::size_t kBufferBytes = 32;
    std::string text;
    for (char16_t c : name)
    {
        if (text.size() + 1 >= kBufferBytes)
            break;
        text += c < 0x100 ? static_cast<char>(c) : '?';
    }
    return text;
}

} // namespace

// With a GUID of 0x1a2b the first form gives "00001a2b_npc". The clean-up comes last, because user
// names may hold characters that a symbol cannot.
void ObjSelector::GetSkinName(EString& out, bool npc) const
{
    if (npc)
        out.Format("%08x_npc", GetGUID());
    else
        out.Format("%s_%s", Narrow(mUserName).c_str(), Narrow(mUserLastName).c_str());
    out.MakeLegalSymbolName();
}

int ObjSelector::GetNewAnimTableIndex(int tavType)
{
    switch (tavType)
    {
    case 1:
        return 1;
    case 6:
        return 6;
    default:
        return 0;
    }
}

// Only -1 defers to the master, and only one step: the master's own negative id gives 0 and is not
// followed further. Other negative ids give 0 directly.
short ObjSelector::GetEffectiveTreeTableID() const
{
    const short id = mDefinition.Field(ObjDefinition::kTreeTableIDOffset);
    if (id >= 0)
        return id;
    if (id == -1 && mpMaster && mpMaster != this)
    {
        const short master = mpMaster->GetDefinition().Field(ObjDefinition::kTreeTableIDOffset);
        return master >= 0 ? master : 0;
    }
    return 0;
}

// A cache of -1 means not asked yet. A missing behaviour or tree stores 0, which is then kept, so
// the behaviour should be in place before the first call.
unsigned int ObjSelector::CumulativeVersion(int entry, int& cache) const
{
    if (cache == -1)
    {
        const short tree = GetTreeID(entry);
        cache = mpBehavior && tree != 0 ? mpBehavior->GetCumulativeTreeVersion(tree) : 0;
    }
    return static_cast<unsigned int>(cache);
}

unsigned int ObjSelector::GetInitTreeVersion() const
{
    return CumulativeVersion(0, mInitTreeVersion);
}

unsigned int ObjSelector::GetMainTreeVersion() const
{
    return CumulativeVersion(1, mMainTreeVersion);
}

// Only the kind's own table is asked: the built table names global trees
// that no tree set holds, and a kind that ran them would fail its first tree.
short ObjSelector::GetTreeID(int entry) const
{
    // The table must be fetched before the flag is read, because GetFnTable sets the flag when it
    // loads.
    const ObjFnTable* table = GetFnTable();
    return mFnTableBuilt ? 0 : table->GetTreeID(entry);
}

short ObjSelector::GetCheckTreeID(int entry) const
{
    // As in GetTreeID, this call brings the flag up to date; a built table yields 0, which callers
    // take as no check tree.
    const ObjFnTable* table = GetFnTable();
    return mFnTableBuilt ? 0 : table->GetCheckTreeID(entry);
}
