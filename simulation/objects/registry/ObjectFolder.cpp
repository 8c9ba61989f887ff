/*
 * Builds the catalogue of object kinds from the object database and finds them by GUID, name, file
 * or multi-tile group. Init opens the database and makes one selector per definition, then links
 * masters in a second pass, when all selectors exist. The folder owns the selectors; the file
 * heads and master links are plain pointers to them, which DestroySelector clears before deleting.
 * A kind's file, tree table and strings are fetched on demand and dropped with its last instance.
 * Teardown runs in reverse: selectors first, then the file allocator, then the database they were
 * made from.
 */
#include "simulation/objects/registry/ObjectFolder.h"

#include "foundation/text/Printf.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/formats/data/ERQuickdata.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/placement/RoutingSlotsCache.h"
#include "simulation/objects/services/CatalogServices.h"

#include <cctype>

namespace
{
// The current catalogue, not owned here. It is null until SetObjectFolder is called and again once
// that folder is destroyed.
ObjectFolder* s_catalog = nullptr;

// The kind's behaviour through the object-data factory, holding the one
// reference it comes with; none when no object classes bring behaviours.
void MakeBehavior(ObjSelector* selector)
{
    void* made = nullptr;
    const ObjectDataID key{selector->mNamespace, 0};
    if (!GetSmartDataFactory()->CreateObject(kIID_Behavior, key, &made) || !made)
        return;
    // Stored before Init, which is handed the selector and so can already reach its behaviour
    // through it.
    selector->mpBehavior = static_cast<Behavior*>(made);
    selector->mpBehavior->Init(nullptr, selector);
}

bool SameIgnoringCase(const char* a, const char* b)
{
    // A null name matches nothing, not even another null.
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
    {
        // tolower is undefined for negative values other than EOF, and a plain char above 127 may
        // be negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // The names are equal only if both end here. "Lamp" against "Lamp2" leaves the loop with a
    // terminator on one side and '2' on the other.
    return *a == *b;
}

bool HasExtension(const ObjSelector* selector)
{
    return selector->GetDefinition().GetExtension().IsValid();
}
} // namespace

ObjectFolder* GetObjectFolder()
{
    return s_catalog;
}

void SetObjectFolder(ObjectFolder* folder)
{
    s_catalog = folder;
    // The object-data services keep a folder pointer of their own, so both are changed together.
    SetObjectDataFolder(folder);
}

ERQTable<> ObjectsTable(const char* name, unsigned int rowSize)
{
    const EQTableSet* tables = s_catalog ? s_catalog->GetObjectsDatabase() : nullptr;
    // With no catalogue or no tables the check is given an empty table, so callers need to test
    // only the result. They read fields at fixed offsets, which is why each passes the row size it
    // was written for.
    return ERQCheckedTable<>(tables ? tables->getTable(name) : ERQTable<>(), rowSize);
}

ObjectFolder::ObjectFolder() = default;

ObjectFolder::~ObjectFolder()
{
    // Destroy runs while the folder is still the current one, so whoever answers its catalogue
    // event finds an emptied folder, not a null one. A folder that is not the current one leaves
    // the global pointer alone.
    Destroy();
    if (s_catalog == this)
        SetObjectFolder(nullptr);
}

unsigned int ObjectFolder::NamespaceOf(const ResFile* record)
{
    return record && record->IsValid() ? ObjectFileIdentity(*record) : kNoObjectFile;
}

// Life.

void ObjectFolder::Init(const char* basePath, bool skipFlagged)
{
    Init(basePath, skipFlagged, DatabaseSources{});
}

void ObjectFolder::Init(const char* basePath, bool skipFlagged, const DatabaseSources& sources)
{
    // Must exist before the database is loaded: MakeSelectors opens files through it, and loading
    // is refused without it.
    mpFiles = std::make_unique<QuickFileAllocator>();
    mSkipFlagged = skipFlagged;
    mBasePath = basePath ? basePath : "";
    if (mBasePath.size() >= kPathLength)
        mBasePath.resize(kPathLength - 1);
    mObjectsPath = mBasePath + "gamedata/objects/";
    if (mObjectsPath.size() >= kPathLength)
        mObjectsPath.resize(kPathLength - 1);
    // Only an image in memory makes the given sources count; without one, the tables and the
    // database come from the resource managers.
    if (sources.image)
        LoadDatabase(sources);
    else
        LoadDatabase();
    // A separate pass, because a master is found by GUID among the selectors and may come later in
    // the list than its tiles.
    ForEachSelector([this](ObjSelector* selector) { selector->mpMaster = GetMasterSelector(selector); });
    GetCatalogServices().InitSkillLookup();
    ForEachSelector([this](ObjSelector* selector) { AddNewGuid(selector->hash(), selector); });
    mInitialised = true;
    GlobalDispatch(kCatalogChanged, 0);
}

void ObjectFolder::Destroy()
{
    GetCatalogServices().DestroySkillLookup();
    std::vector<ObjSelector*> all;
    ForEachSelector([&all](ObjSelector* selector) { all.push_back(selector); });
    // The list is emptied before the selectors are deleted, so the walk over master links in
    // DestroySelector meets no selector that is already gone. The copied pointers keep them
    // reachable until then.
    mSelectors.clear();
    for (ObjSelector* selector : all)
        DestroySelector(selector);
    // Has to go back while the allocator still exists.
    if (mpGlobalFile && mpFiles)
        mpFiles->Release(mpGlobalFile);
    mpGlobalFile = nullptr;
    mSelectors.clear();
    mNpcTable = ERQTable<>();
    mpCreateATavTables = nullptr;
    // Whatever is still open goes with the allocator.
    mpFiles.reset();
    mNamespaces.clear();
    // A catalogue opened later numbers its files afresh.
    TreeReaderStash::GiveBackAll();
    mFileHeads.clear();
    // Comes after the selectors and open files are gone, as both were made from the database's
    // records.
    ReleaseDatabase();
    mBasePath.clear();
    mObjectsPath.clear();
    mpObjectTables = nullptr;
    mTypeAttrBlocks.clear();
    mShortGuids.clear();
    mPersonTemplate.reset();
    mBabyTemplate.reset();
    mGlobalNamespace = mPersonTemplateNamespace = mBabyTemplateNamespace = kNoObjectFile;
    // A static shared with other code, so it has to be reset here or it would go on naming a file
    // of the closed catalogue.
    GlobalConstantsClient::fGlobalFileID = kNoObjectFile;
    mInitialised = false;
    GlobalDispatch(kCatalogChanged, 0);
}

void ObjectFolder::ReleaseDatabase()
{
    // Closed before the reference on the resource it was opened from is dropped below.
    mDatabase.Close();
    // The kinds' routing slots were read from this database; a catalogue
    // opened later numbers its files afresh and must not find them.
    RoutingSlotsCache::Instance().Clear();
    // Every tree set was held while the database was open.
    if (mTreeSetsHeld)
        _orviktreesetman.DelRefAll();
    // The flag and the three pointers are reset along with the references. A second call, such as
    // Destroy after a failed load, therefore drops nothing twice.
    mTreeSetsHeld = false;
    if (mpHeldDatabase)
        _binaryman.DelRef(mpHeldDatabase, kDelRefDefault);
    if (mpHeldCreateATav)
        _quickdataman.DelRef(mpHeldCreateATav, kDelRefDefault);
    if (mpHeldObjects)
        _quickdataman.DelRef(mpHeldObjects, kDelRefDefault);
    mpHeldDatabase = nullptr;
    mpHeldCreateATav = nullptr;
    mpHeldObjects = nullptr;
}

// The database.

bool ObjectFolder::LoadDatabase()
{
    // Guarded by the flag so that a repeated load takes the references once, to match the single
    // DelRefAll in ReleaseDatabase.
    if (!mTreeSetsHeld)
        _orviktreesetman.AddRefAll();
    mTreeSetsHeld = true;
    mpHeldObjects = static_cast<ERQuickdata*>(_quickdataman.AddRef(kObjectsDatabase));
    // Each resource is asked for only if the one before it was found, so a set mpHeldDatabase
    // proves that all three are held.
    mpHeldCreateATav = mpHeldObjects ? static_cast<ERQuickdata*>(_quickdataman.AddRef(kCreateATav)) : nullptr;
    mpHeldDatabase =
        mpHeldCreateATav ? static_cast<ERBinary*>(_binaryman.AddRef(ObjectDatabase::kResourceName)) : nullptr;
    if (!mpHeldDatabase || !mDatabase.Open(mpHeldDatabase))
    {
        if (mDatabase.GetReason().IsSet())
            FaultPrintf("objects: the object database is refused: %s\n", mDatabase.GetReason().GetText());
        ReleaseDatabase();
        return false;
    }
    // The image is left empty because the database is already open; the other overload then skips
    // its own Open.
    DatabaseSources sources;
    sources.objects = &mpHeldObjects->GetTables();
    sources.createATav = &mpHeldCreateATav->GetTables();
    return LoadDatabase(sources);
}

bool ObjectFolder::LoadDatabase(const DatabaseSources& sources)
{
    if (!sources.objects || !sources.createATav)
    {
        ReleaseDatabase();
        return false;
    }
    if (sources.image && !mDatabase.Open(sources.image, sources.size))
    {
        FaultPrintf("objects: the object database is refused: %s\n", mDatabase.GetReason().GetText());
        return false;
    }
    if (!mDatabase.IsOpen())
        return false;
    const ResFile* global = FindResFileByString(kGlobalFile);
    const ResFile* person = FindResFileByString(kPersonTemplateFile);
    const ResFile* baby = FindResFileByString(kBabyTemplateFile);
    // All three files are needed: one holds the globals, the other two the templates for user-made
    // kinds. If one is missing, the whole load is given up.
    if (!global || !person || !baby || !mpFiles)
    {
        ReleaseDatabase();
        return false;
    }
    mpObjectTables = sources.objects;
    // Set before MakeSelectors, which looks up the character rows in it.
    mpCreateATavTables = sources.createATav;
    mNpcTable = sources.createATav->getTable(kNpcTable);
    mGlobalNamespace = NamespaceOf(global);
    GlobalConstantsClient::fGlobalFileID = mGlobalNamespace;
    // Held open until Destroy gives it back. GetFileByID hands out this pointer for the global
    // namespace without asking the allocator.
    mpGlobalFile = mpFiles->Get(global);
    mPersonTemplateNamespace = NamespaceOf(person);
    MakeSelectors(mNpcTable);
    // The first definition in the file serves as the template. AddUserSelector builds a new block
    // from it and writes the GUID and index there, so the template itself stays unchanged.
    mPersonTemplate = std::make_unique<ObjDefinitionBlock>(person->Definitions().VectorGetByIndex(0));
    mBabyTemplateNamespace = NamespaceOf(baby);
    mBabyTemplate = std::make_unique<ObjDefinitionBlock>(baby->Definitions().VectorGetByIndex(0));
    return true;
}

const ResFile* ObjectFolder::FindResFileByString(const char* name) const
{
    for (unsigned int i = 0; i < mDatabase.GetFileCount(); ++i)
    {
        // The first match wins, and the returned pointer is good only while the database stays
        // open.
        if (SameIgnoringCase(mDatabase.GetRecord(i).GetName(), name))
            return &mDatabase.GetRecord(i);
    }
    return nullptr;
}

const ResFile* ObjectFolder::FindAResFileByNamespace(unsigned int ns) const
{
    return ns == kNoObjectFile ? nullptr : mDatabase.FindRecord(ns);
}

iResFile* ObjectFolder::GetFileByID(unsigned int ns)
{
    if (ns == kNoObjectFile)
        return nullptr;
    if (ns == mGlobalNamespace)
        return mpGlobalFile;
    const ResFile* record = FindAResFileByNamespace(ns);
    return record && mpFiles ? mpFiles->Get(record) : nullptr;
}

unsigned int ObjectFolder::GetSemiGlobalID(unsigned int ns)
{
    iResFile* file = GetFileByID(ns);
    // A file that cannot be opened, one without data and one that names no semi-global file all
    // give the same answer.
    if (!file || !file->GetData())
        return kNoObjectFile;
    const ResFile semiGlobal = file->GetData()->GetSemiGlobalFile();
    return semiGlobal ? ObjectFileIdentity(semiGlobal) : kNoObjectFile;
}

iResFile* ObjectFolder::OpenResFile(ObjSelector* selector)
{
    if (!selector || !mpFiles)
        return nullptr;
    // Replaces the pointer without releasing an earlier one, so call this only while mpOpenFile is
    // null, as forceDataPreload does. ReleaseFile is the counterpart.
    selector->mpOpenFile = mpFiles->Get(FindAResFileByNamespace(selector->mNamespace));
    return selector->mpOpenFile;
}

NamespaceSelector* ObjectFolder::GetNamespaceSelector(unsigned int ns)
{
    if (ns == kNoObjectFile)
        return nullptr;
    // Indexing adds an empty slot for a new namespace, which is filled at once. The object is held
    // by pointer, so its address stays good until Destroy clears the map.
    std::unique_ptr<NamespaceSelector>& made = mNamespaces[ns];
    if (!made)
        made = std::make_unique<NamespaceSelector>(ns);
    return made.get();
}

void ObjectFolder::GetTreeTable(ObjSelector* selector)
{
    if (!selector)
        return;
    // Zero means that the kind has no tree table.
    const short id = selector->GetEffectiveTreeTableID();
    if (id == 0)
        return;
    auto attach = [&](unsigned int ns) {
        // A local reference, so a table that was created but failed to load is let go on return
        // and never reaches the selector.
        ConsoleAutoRefCount<ITreeTable> table;
        const ObjectDataID key{ns, static_cast<std::uint16_t>(id)};
        if (!GetSmartDataFactory()->CreateObject(kIID_TreeTable, key, table.AsPPVoidParam()) ||
            !table->LoadFromDataID(key))
            return false;
        // A table already on the selector is kept, and this still counts as success, so the
        // semi-global file is not tried.
        if (!selector->mTreeTable)
            selector->mTreeTable = table;
        return true;
    };
    // The kind's own file has priority; the semi-global one is tried only when that fails and only
    // if there is one.
    if (!attach(selector->mNamespace) && selector->mSemiGlobalNamespace != kNoObjectFile)
        attach(selector->mSemiGlobalNamespace);
}

// Selectors from the database.

void ObjectFolder::MakeSelectors(ERQTable<> npcs)
{
    mFileHeads.clear();
    for (unsigned int i = 0; i < mDatabase.GetFileCount(); ++i)
    {
        const ResFile* record = &mDatabase.GetRecord(i);
        mpFiles->Get(record);
        // Looked up once per file and shared by all its definitions. It stays empty when the file
        // names no character row.
        ERQRow npc;
        const char* key = record->GetCharacterRowName();
        if (key && *key && npcs && mpCreateATavTables)
            npc = mpCreateATavTables->getRow(npcs, key);
        const VECTOR<ObjDefinition> definitions = record->Definitions();
        for (unsigned int d = 0; d < definitions.size(); ++d)
        {
            const ObjDefinition definition = definitions[d];
            // The file's name serves as both name and type name, so all kinds of one file share it
            // and GetSelectorByName finds the first of them.
            AddSelector(definition, record->GetName(), record->GetName(), record, definition.GetResID(), npc);
        }
    }
}

bool ObjectFolder::AddSelector(const ObjDefinition& definition, const char* name, const char* typeName,
                               const ResFile* record, short defId, ERQRow npc)
{
    // False here means the definition was left out on purpose. It then has no selector, which
    // GetMasterSelector has to allow for.
    if (mSkipFlagged && definition.Field(ObjDefinition::kSkipOffset) != 0)
        return false;
    auto* selector = new ObjSelector;
    selector->SetDefinition(definition);
    // Counted before the selector joins the list, so the first kind gets number 0.
    selector->mCatalogNumber = CountSelectors();
    selector->mpFolder = this;
    if (record)
        selector->mRecord = *record;
    selector->mNpcRow = npc;
    if (npc)
    {
        // The row's first field is the key of its localised name.
        const unsigned short* text = GetLocStringOfKey(npc.Inline<ELocStringRef>(0).Key(), false);
        for (; text && *text; ++text)
            selector->mUserName.push_back(static_cast<char16_t>(*text));
    }
    selector->mNamespace = NamespaceOf(record);
    // A kind without a record, or whose record names no semi-global file, ends up with
    // kNoObjectFile, which GetTreeTable reads as no fallback.
    const ResFile semiGlobal = record ? record->GetSemiGlobalFile() : ResFile();
    selector->mSemiGlobalNamespace = semiGlobal ? ObjectFileIdentity(semiGlobal) : kNoObjectFile;
    selector->mName = name ? name : "";
    selector->mTypeName = typeName ? typeName : "";
    selector->mDefID = defId;
    selector->mLocation = ObjSelector::kFromDatabase;
    // Kinds that declare no attributes get no block, and GetTypeAttrBlock then returns null for
    // them.
    const short attributes = definition.Field(ObjDefinition::kTypeAttrCountOffset);
    if (attributes != 0)
        mTypeAttrBlocks.push_back(std::make_unique<ObjectTypeAttrBlock>(selector->hash(), attributes));
    // emplace keeps an existing entry, so the head of a file is its first definition that is not a
    // sub-tile.
    if (!selector->GetIsMultiTileSubObject())
        mFileHeads.emplace(EResourceManager::CalcId(selector->mTypeName.c_str()), selector);
    // Made only now because Init is handed the selector, whose namespace, names and record have to
    // be filled in by then.
    MakeBehavior(selector);
    mSelectors.addNode(selector);
    return true;
}

// Lookups.

ObjSelector* ObjectFolder::GetNextSelector(ObjSelector* after) const
{
    if (!after)
        return mSelectors.begin().item;
    const auto at = mSelectors.locate(after);
    // A selector that is no longer in the list ends the walk with null. A caller that removes
    // kinds while walking must fetch the next one first.
    return at == mSelectors.end() ? nullptr : mSelectors.next(at).item;
}

ObjSelector* ObjectFolder::GetSelectorByName(const char* name) const
{
    // The walk cannot be stopped early, so the test on found is what keeps the first match. The
    // group searches below work the same way.
    ObjSelector* found = nullptr;
    ForEachSelector([&](ObjSelector* selector) {
        if (!found && SameIgnoringCase(selector->mName.c_str(), name))
            found = selector;
    });
    return found;
}

int ObjectFolder::GetGuidFromGuid16(short guid16) const
{
    const auto found = mShortGuids.find(guid16);
    return found == mShortGuids.end() ? 0 : found->second;
}

void ObjectFolder::AddNewGuid(int guid, ObjSelector*)
{
    // GUIDs with the same short form share one slot, and the one added last is the one
    // GetGuidFromGuid16 returns.
    mShortGuids[GetGuid16FromGuid(guid)] = guid;
}

bool ObjectFolder::GuidAlreadyExists(int guid) const
{
    // A GUID also counts as taken when only its short form is, so a newly made GUID cannot collide
    // with a registered kind in 16-bit lookups.
    return !(mSelectors.find(guid) == mSelectors.end()) || mShortGuids.count(GetGuid16FromGuid(guid)) != 0;
}

ObjectTypeAttrBlock* ObjectFolder::GetTypeAttrBlock(int guid) const
{
    for (const auto& block : mTypeAttrBlocks)
    {
        if (block->GetType() == guid)
            return block.get();
    }
    return nullptr;
}

ERQRow ObjectFolder::GetRumbleByName(const char* name) const
{
    if (!mpObjectTables || !name)
        return ERQRow();
    const ERQTable<> table = mpObjectTables->getTable(kRumbleTable);
    return table ? mpObjectTables->getRow(table, name) : ERQRow();
}

ObjSelector* ObjectFolder::GetFileHead(const char* fileName) const
{
    const auto found = mFileHeads.find(EResourceManager::CalcId(fileName));
    return found == mFileHeads.end() ? nullptr : found->second;
}

// Multi-tile groups.

bool ObjectFolder::FromGroup(const ObjSelector* selector, const ObjSelector* other) const
{
    // Group IDs are compared only within one file; the same number in another file is a different
    // group.
    return other->TestFromSameFile(*selector) &&
           other->GetDefinition().GetGroupID() == selector->GetDefinition().GetGroupID();
}

ObjSelector* ObjectFolder::GetSubTileSelector(ObjSelector* selector, int x, int y, int key) const
{
    // Single-tile kinds have no parts to look for, and negative coordinates are turned away before
    // they are packed into a sub-index.
    if (!selector || x < 0 || y < 0 || selector->GetDefinition().IsSingleTile())
        return nullptr;
    const short subIndex = ObjDefinition::GetSubIndex(x, y);
    ObjSelector* found = nullptr;
    ForEachSelector([&](ObjSelector* other) {
        const ObjDefinition def = other->GetDefinition();
        if (!found && FromGroup(selector, other) && def.GetSubIndexField() == subIndex &&
            def.Field(ObjDefinition::kSubTileKeyOffset) == key)
            found = other;
    });
    return found;
}

ObjSelector* ObjectFolder::GetLeadSelector(ObjSelector* selector) const
{
    if (!selector || selector->GetDefinition().IsSingleTile())
        return nullptr;
    ObjSelector* found = nullptr;
    ForEachSelector([&](ObjSelector* other) {
        if (!found && FromGroup(selector, other) && other->GetDefinition().Field(ObjDefinition::kLeadFlagOffset) != 0)
            found = other;
    });
    // Without a tile flagged as lead, the tile at (0, 0) with key 0 takes the part, and the result
    // is null if that is missing too.
    return found ? found : GetSubTileSelector(selector, 0, 0, 0);
}

ObjSelector* ObjectFolder::GetNthSubSelector(ObjSelector* selector, int n) const
{
    if (!selector || !selector->GetDefinition() || selector->GetDefinition().IsSingleTile())
        return nullptr;
    ObjSelector* found = nullptr;
    int count = 0;
    ForEachSelector([&](ObjSelector* other) {
        // The counter must stay last in the condition, so that it moves only for tiles of the
        // group that are not the master. For n = 1 the first such tile compares 0 and raises it;
        // the second compares 1 and is taken.
        if (!found && FromGroup(selector, other) && !other->GetDefinition().IsMasterObject() && count++ == n)
            found = other;
    });
    return found;
}

ObjSelector* ObjectFolder::GetMasterSelector(ObjSelector* selector)
{
    if (!selector)
        return nullptr;
    const ObjDefinition def = selector->GetDefinition();
    // A kind without a definition, or of a single tile, is its own master.
    if (!def || def.IsSingleTile())
        return selector;
    const VECTOR<ObjDefinition> definitions = selector->mRecord.Definitions();
    for (unsigned int i = 0; i < definitions.size(); ++i)
    {
        if (!definitions[i].IsMasterObject())
            continue;
        // The first master definition in the file settles the search. If it has no selector, for
        // instance because AddSelector left it out, the kind falls back to being its own master.
        const auto master = mSelectors.find(static_cast<int>(definitions[i].GetGUID()));
        return master == mSelectors.end() ? selector : master.item;
    }
    return selector;
}

// User-made person definitions.

ObjSelector* ObjectFolder::CreateNewUserSelector(bool baby)
{
    // The callback takes no captures, so the folder travels through the untyped pointer and is
    // cast back inside.
    const unsigned int guid = GetCatalogServices().MakeNewGUID(
        [](unsigned int candidate, void* self) {
            return static_cast<ObjectFolder*>(self)->GuidAlreadyExists(static_cast<int>(candidate));
        },
        this);
    // Raised before the selector is made, so an index is not handed out again even when making it
    // fails.
    ++mLastUserIndex;
    ObjSelector* selector = AddUserSelector(static_cast<int>(guid), mLastUserIndex, baby);
    // Only kinds made new here get a description; AddUserSelector on its own leaves the pointer
    // unset.
    if (selector)
        selector->mpTavDescription = GetCatalogServices().CreateTavDescription(0);
    return selector;
}

ObjSelector* ObjectFolder::AddUserSelector(int guid, short userIndex, bool baby)
{
    // Refused before anything is allocated. The caller gets null, not the kind that already has
    // the GUID.
    if (guid == 0 || !(mSelectors.find(guid) == mSelectors.end()))
        return nullptr;
    const std::unique_ptr<ObjDefinitionBlock>& source = baby ? mBabyTemplate : mPersonTemplate;
    auto block = source ? std::make_unique<ObjDefinitionBlock>(source->View()) : std::make_unique<ObjDefinitionBlock>();
    // The definition is kept as big-endian bytes, so a GUID of 0x11223344 is stored as 11 22 33
    // 44. Both fields must be in place before the block is handed over, since later steps read the
    // definition through the selector.
    WriteU32BE(block->Bytes() + ObjDefinition::kGUIDOffset, static_cast<unsigned int>(guid));
    WriteU16BE(block->Bytes() + ObjDefinition::kResIDOffset, static_cast<unsigned short>(userIndex));

    auto* selector = new ObjSelector;
    selector->SetOwnedDefinition(std::move(block));
    selector->mCatalogNumber = CountSelectors();
    selector->mpFolder = this;
    const unsigned int ns = baby ? mBabyTemplateNamespace : mPersonTemplateNamespace;
    if (const ResFile* record = FindAResFileByNamespace(ns))
        selector->mRecord = *record;
    selector->mNamespace = ns;
    selector->mSemiGlobalNamespace = GetSemiGlobalID(ns);
    selector->mName = kUserDefinedName;
    selector->mTypeName = baby ? kBabyTemplateFile : kPersonTemplateFile;
    selector->mDefID = kUserDefID;
    selector->mLocation = ObjSelector::kUserMade;
    // Init's master pass covers only the kinds present at that time, so the link is set here.
    selector->mpMaster = selector;
    const short attributes = selector->GetDefinition().Field(ObjDefinition::kTypeAttrCountOffset);
    // One block a GUID: a second block of the same GUID would take the
    // saved values in the first one's place and be written after it.
    if (ObjectTypeAttrBlock* kept = GetTypeAttrBlock(guid))
        kept->Clear();
    else if (attributes != 0)
        mTypeAttrBlocks.push_back(std::make_unique<ObjectTypeAttrBlock>(guid, attributes));
    // Only babies get a character row, the same fixed one for each.
    if (baby && mNpcTable && mpCreateATavTables)
        selector->mNpcRow = mpCreateATavTables->getRow(mNpcTable, kBabyNpcRow);
    MakeBehavior(selector);
    mSelectors.addNode(selector);
    return selector;
}

void ObjectFolder::DeleteUserSelectors()
{
    // Collected first because RemoveSelector changes the list that is being walked.
    std::vector<ObjSelector*> user;
    ForEachSelector([&user](ObjSelector* selector) {
        if (selector->FromUserObject())
            user.push_back(selector);
    });
    for (ObjSelector* selector : user)
        RemoveSelector(selector, true);
}

bool ObjectFolder::RemoveSelector(ObjSelector* selector, bool announce)
{
    if (!selector)
        return false;
    // AddUserSelector gives every user-made adult the person template's record. Removing one of
    // them must not take away the head entry that the file's own kind still uses.
    const ResFile* personTemplate = FindAResFileByNamespace(mPersonTemplateNamespace);
    if (!selector->GetIsMultiTileSubObject() && !(personTemplate && selector->mRecord == *personTemplate))
    {
        const auto head = mFileHeads.find(EResourceManager::CalcId(selector->mRecord.GetName()));
        if (head != mFileHeads.end())
            mFileHeads.erase(head);
    }
    if (mSelectors.locate(selector) == mSelectors.end())
        return false;
    // Sent while the selector is still in the list, so a listener can look the GUID up one last
    // time.
    GlobalDispatch(kSelectorRemoved, selector->hash());
    if (announce)
        GlobalDispatch(kCatalogChanged, 0);
    mSelectors.removeNode(selector);
    // A user-made kind's attributes go with it; the next load of its town
    // makes the kind and its block again.
    if (selector->mLocation == ObjSelector::kUserMade)
    {
        const int guid = selector->hash();
        std::erase_if(mTypeAttrBlocks, [guid](const auto& block) { return block->GetType() == guid; });
    }
    DestroySelector(selector);
    return true;
}

// Expects a selector that is already out of mSelectors, as both callers see to, and deletes it;
// the pointer is dead afterwards.
void ObjectFolder::DestroySelector(ObjSelector* selector)
{
    if (!selector)
        return;
    if (selector->mLoaded)
        GetCatalogServices().UnloadSelectorData(selector);
    selector->mTreeTable = nullptr;
    selector->ResetAnimTables();
    ReleaseFile(selector);
    if (selector->mpTavDescription)
        GetCatalogServices().DestroyTavDescription(selector->mpTavDescription);
    selector->mpTavDescription = nullptr;
    selector->mStringSet = nullptr;
    // Goes by value, not by key, so it clears every entry that points here, whatever name it was
    // stored under. erase returns the next position, which keeps the loop valid.
    for (auto head = mFileHeads.begin(); head != mFileHeads.end();)
        head = head->second == selector ? mFileHeads.erase(head) : std::next(head);
    // Tiles whose master goes away become their own masters, so no link is left pointing at freed
    // memory.
    ForEachSelector([selector](ObjSelector* other) {
        if (other->mpMaster == selector)
            other->mpMaster = other;
    });
    delete selector;
}

// Data of a kind.

void ObjectFolder::ReleaseFile(ObjSelector* selector)
{
    // Once the allocator is gone there is nothing to give the file back to, and the pointer is
    // only forgotten.
    if (selector->mpOpenFile && mpFiles)
        mpFiles->Release(selector->mpOpenFile);
    selector->mpOpenFile = nullptr;
}

void ObjectFolder::CreatingInstance(ObjSelector* selector)
{
    if (!selector)
        return;
    // State 1 is the one that ForceDataPreload reports as success, so it needs no further load
    // here.
    if (selector->mPreloadState != 1 && HasExtension(selector))
        forceDataPreload(selector, true);
    ++selector->mInstanceCount;
}

void ObjectFolder::DeletingInstance(ObjSelector* selector)
{
    if (!selector)
        return;
    // Compares the count before lowering it: going from 2 to 1 keeps the data, going from 1 to 0
    // unloads it. Each call has to match an earlier CreatingInstance.
    if (selector->mInstanceCount-- == 1)
        UnloadData(selector);
}

void ObjectFolder::forceDataPreload(ObjSelector* selector, bool flag)
{
    // A loaded kind is left alone, so repeated calls do not load it twice.
    if (!selector || selector->mLoaded)
        return;
    GetCatalogServices().LoadSelectorData(selector, flag);
    // A file that is already open is kept, since OpenResFile would overwrite the pointer without
    // giving the file back.
    if (!selector->mpOpenFile)
        OpenResFile(selector);
}

bool ObjectFolder::ForceDataPreload(ObjSelector* selector, bool flag)
{
    if (!selector)
        return true;
    // A kind with an extension is loaded alone. One without it, such as a master that only stands
    // for its tiles, loads every kind of its group in the same file that has one.
    if (HasExtension(selector))
    {
        forceDataPreload(selector, flag);
        return selector->mPreloadState == 1;
    }
    // Starts true, so a group with nothing to load counts as loaded.
    bool all = true;
    const short group = selector->GetDefinition().GetGroupID();
    ForEachSelector([&](ObjSelector* other) {
        if (other->GetDefinition().GetGroupID() == group && HasExtension(other) && other->TestFromSameFile(*selector))
        {
            forceDataPreload(other, flag);
            // The load stands outside the condition, so one tile that fails does not keep the
            // others from being loaded.
            all = all && other->mPreloadState == 1;
        }
    });
    return all;
}

void ObjectFolder::UnloadData(ObjSelector* selector)
{
    if (!selector)
        return;
    // The selector stays in the catalogue. GetTreeTab attaches the table again the next time it is
    // asked.
    selector->mTreeTable = nullptr;
    selector->mStringSet = nullptr;
    ReleaseFile(selector);
    if (selector->mLoaded)
        GetCatalogServices().UnloadSelectorData(selector);
}

void ObjectFolder::FreeUnusedData()
{
    ForEachSelector([this](ObjSelector* selector) {
        // User-made kinds keep their data even with no instance standing.
        if (selector->mInstanceCount == 0 && !selector->FromUserObject())
            UnloadData(selector);
    });
}

void ObjectFolder::DeleteSelectorAnimLists()
{
    ForEachSelector([](ObjSelector* selector) { selector->ResetAnimTables(); });
}

void ObjectFolder::ClearAllCaches()
{
    // Drops only what can be looked up again; unlike UnloadData, this leaves each kind's open file
    // and loaded data in place.
    FlushNamespaceCaches();
    TreeReaderStash::GiveBackAll();
    ForEachSelector([](ObjSelector* selector) {
        selector->ResetAnimTables();
        selector->mTreeTable = nullptr;
        selector->mStringSet = nullptr;
    });
}

int ObjectFolder::DoCommand(short, int)
{
    // Every command is answered with 1 and changes nothing.
    return 1;
}
