// The descriptor of one kind of object: its definition, where its data lives
// (its object file's record and namespaces) and what the catalogue keeps for
// it while objects of the kind exist. The person subsystem completes the
// descriptor; what is here is what the catalogue and the object core use.
#pragma once

#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataObjDefinition.h"

#include "simulation/base/tree/TreeTable.h"

#include <memory>
#include <string>
#include <vector>

class AnimTable;
class Behavior;
class ObjectFolder;
class ObjFnTable;
class ObjFnTableQuickData;
class CatalogResource;
class StringBuffer;

class cXObject;
class EString;
class NghResFile;

// A type's thumbnail as the host keeps it: 64 x 64 palette indices, then 256
// palette entries of four bytes (the fourth is the alpha).
struct SelectorThumbnail
{
    static constexpr int kSide = 64;
    static constexpr int kTexelBytes = kSide * kSide;
    static constexpr int kPaletteEntries = 256;
    static constexpr int kPaletteBytes = kPaletteEntries * 4;
    unsigned char texels[kTexelBytes] = {};
    unsigned char palette[kPaletteBytes] = {};
};

// What a kind's thumbnail needs from above the objects: the pictures the
// shader manager keeps by name, the save file that holds the thumbnails of
// user-made persons, and a display that can photograph a person. The
// headless default has none of them.
class ThumbnailServices
{
public:
    virtual ~ThumbnailServices();
    // Null when no picture has the name.
    virtual std::unique_ptr<SelectorThumbnail> GetNamedThumbnail(const char*) { return nullptr; }
    virtual NghResFile* GetSaveFile() { return nullptr; }
    // The person's display, when its model is loaded, starts making the
    // thumbnail (which it sets when done); false without a model.
    virtual bool CreateThumbnail(cXObject*) { return false; }
};

ThumbnailServices& GetThumbnailServices();
// Null restores the default.
void SetThumbnailServices(ThumbnailServices* services);

class ObjSelector
{
public:
    // Where the definition came from.
    enum Location
    {
        kFromDatabase = 0,
        kUserMade = 1,
    };

    ObjSelector();
    ObjSelector(const ObjSelector&) = delete;
    ObjSelector& operator=(const ObjSelector&) = delete;
    ~ObjSelector();

    // The definition: a view into the database, or a block the selector owns.
    const ObjDefinition& GetDefinition() const { return mDefinition; }
    void SetDefinition(const ObjDefinition& definition) { mDefinition = definition; }
    // Owns the block and points the definition at it.
    void SetOwnedDefinition(std::unique_ptr<ObjDefinitionBlock> block);
    bool OwnsDefinition() const { return mOwnedDefinition != nullptr; }

    unsigned int GetGUID() const { return mDefinition.GetGUID(); }
    // The kind's name in the object database.
    const std::string& GetName() const { return mName; }
    bool GetIsPerson() const { return mDefinition.GetType() == 2; }
    bool GetIsMultiTileSubObject() const { return !mDefinition.IsSingleTile() && !mDefinition.IsMasterObject(); }
    // Same namespace id.
    bool TestFromSameFile(const ObjSelector& other) const { return mNamespace == other.mNamespace; }
    // The tree table id: its own, or the master's for -1; below -1 none (0).
    short GetEffectiveTreeTableID() const;

    // The user's names, empty when none was given; the full name joins them
    // with one space when there is a last name.
    const std::u16string& GetUserName() const { return mUserName; }
    const std::u16string& GetUserLastName() const { return mUserLastName; }
    void SetUserName(const std::u16string& name) { mUserName = name; }
    void SetUserLastName(const std::u16string& name) { mUserLastName = name; }
    std::u16string GetUserFullName() const;
    // The symbol that names the kind's skin: the GUID for a service person,
    // else the two names.
    void GetSkinName(EString& out, bool npc) const;
    // The animation table a life stage uses.
    static int GetNewAnimTableIndex(int tavType);

    // The kind's thumbnail, found on first use: a baby's by its sex, a
    // user-made person's from the save file, else from its display, else the
    // generic one; null for a kind that is neither, and while the display
    // is still making it. Kinds have no separate large thumbnail.
    static constexpr const char* kBabyMaleThumbnail = "npc_thumb_baby_male";
    static constexpr const char* kBabyFemaleThumbnail = "npc_thumb_baby_female";
    static constexpr const char* kGenericThumbnail = "NPC_BIGTHUMB_GENERIC";
    const SelectorThumbnail* GetThumbnail();
    const SelectorThumbnail* GetBigThumbnail() { return GetThumbnail(); }
    // A copy of another picture; none copies nothing.
    void SetThumbnail(const SelectorThumbnail* picture);
    void DestroyThumbnail() { mpThumbnail.reset(); }
    // The id of the picture that stands for the kind: a service person's
    // record names one until the kind has a thumbnail, a user-made person is
    // known by its GUID, other persons have none; any other kind's shown
    // record names it; 0 for none.
    unsigned int GetShaderId() const;

    // Kinds that come from one object file form a family.
    unsigned int GetTypeFamilyKey() const { return mNamespace; }
    // The kind that leads a group of kinds; the kind itself when it leads.
    ObjSelector* GetMasterSelector() { return mpMaster ? mpMaster : this; }
    // The kind's own catalogue entry, made on the first call and kept.
    CatalogResource* GetSelectorCatalogResource();
    // The entry the kind holds, without making one; and the entry let go.
    CatalogResource* PeekSelectorCatalogResource() const { return mpCatalogResource.get(); }
    void DropSelectorCatalogResource();
    // A tree may change the kind's footprint mask for a while: the change
    // stays beside the database's definition, which restoring reads again.
    short GetFootprintMask() const;
    void SetFootprintMaskOverride(short mask)
    {
        mFootprintOverride = mask;
        mHasFootprintOverride = true;
    }
    void ClearFootprintMaskOverride() { mHasFootprintOverride = false; }
    bool HasFootprintMaskOverride() const { return mHasFootprintOverride; }

    // The kind's object file, opened through the catalogue on first use;
    // null when it cannot be opened.
    iResFile* GetFile();
    // The name of the file the kind came from, without its directories.
    void GetShortFilename(StringBuffer* out) const;
    // The kind's interaction tree table, attached on first use.
    ITreeTable* GetTreeTable();
    // The entry points of the kind's trees, made on first use: the kind's
    // own table, or for a kind whose file has none, one built from the
    // definition, which names the global init and main trees.
    ObjFnTable* GetFnTable() const;
    // The tree of an entry point of the kind's own function table; 0 for
    // none, and for a kind without a table of its own.
    short GetTreeID(int entry) const;
    // The tree that says whether the entry point may run; 0 for none.
    short GetCheckTreeID(int entry) const;
    // The summed versions of the init (main) tree and every global tree it
    // calls; a save compares them to tell when a kind's trees changed.
    // Worked out once.
    unsigned int GetInitTreeVersion() const;
    unsigned int GetMainTreeVersion() const;
    // The attributes every object of the kind shares; 0 and null when the
    // catalogue keeps none for it.
    int CountTypeAttributes() const;
    short* GetTypeAttributes() const;
    // A fresh catalogue entry of an id (0: the kind's own), kept in place of
    // the one before.
    CatalogResource* GetSelectorCatalogResource(short id);
    // The master's catalogue name and description; null when it has none.
    const unsigned short* GetSelectorCatalogName(bool gender);
    const unsigned short* GetSelectorCatalogDescription(bool gender);
    // Whether the kind's data is loaded, and for the part of a group, that of
    // every part from its file.
    bool IsPreloaded() const;

    // The kind's animation tables, one per table index (resource 129 +
    // index), loaded on first use from the kind's file or from the file its
    // group shares; null when the file has none.
    static constexpr int kAnimTableCount = 8;
    static constexpr short kFirstAnimTableID = 129;
    AnimTable* GetAnimTable(int index);
    AnimTable* GetSemiAnimTable(int index);
    AnimTable* GetAnimTableForTavType(int tavType) { return GetAnimTable(GetNewAnimTableIndex(tavType)); }
    AnimTable* GetSemiAnimTableForTavType(int tavType) { return GetSemiAnimTable(GetNewAnimTableIndex(tavType)); }

    // The catalogue's hash list keys selectors by GUID.
    int hash() const { return static_cast<int>(GetGUID()); }
    bool compare(int guid) const { return hash() == guid; }
    bool FromUserObject() const { return mpTavDescription != nullptr; }
    // Every animation table goes; the next request loads it again.
    void ResetAnimTables();

    ObjSelector* mpNext = nullptr; // the catalogue's hash chain
    int mInstanceCount = 0;
    // The person object of a person kind while one lives; not owned.
    cXObject* mpLivePerson = nullptr;
    std::unique_ptr<SelectorThumbnail> mpThumbnail;
    iResFile* mpOpenFile = nullptr;
    unsigned int mNamespace = kNoObjectFile;
    unsigned int mSemiGlobalNamespace = kNoObjectFile;
    Behavior* mpBehavior = nullptr;
    std::string mName;
    std::string mTypeName;
    ObjectFolder* mpFolder = nullptr;
    ResFile mRecord;
    short mSaveIndex = 0;
    int mCatalogNumber = 0;
    short mDefID = 0;
    Location mLocation = kFromDatabase;
    // The row of the person-record table, when the kind has one.
    ERQRow mNpcRow;
    // The user's name for the kind; the database's localised name for one
    // with a person-record row.
    std::u16string mUserName;
    std::u16string mUserLastName;
    // A tav-making description (a user-made person), owned through the
    // catalogue's services.
    void* mpTavDescription = nullptr;
    bool mLoaded = false;
    int mPreloadState = 0;
    bool mNeedsReset = false;
    ObjSelector* mpMaster = nullptr;
    ConsoleAutoRefCount<ITreeTable> mTreeTable;
    ConsoleAutoRefCount<IConsoleUnknown> mStringSet;

private:
    AnimTable* LoadAnimTable(std::unique_ptr<AnimTable>& slot, unsigned int ns, int index);
    unsigned int CumulativeVersion(int entry, int& cache) const;
    // The catalogue id of the kind's own entry.
    short GetOwnCatalogID() const;

    std::unique_ptr<AnimTable> mAnimTables[kAnimTableCount];
    std::unique_ptr<AnimTable> mSemiAnimTables[kAnimTableCount];
    mutable ConsoleAutoRefCount<ObjFnTableQuickData> mFnTable;
    // The kind's file has no table of its own; the table was built.
    mutable bool mFnTableBuilt = false;
    mutable ResFile mFnTableRecord;
    mutable short mFnTableDefID = 0;
    mutable int mInitTreeVersion = -1;
    mutable int mMainTreeVersion = -1;
    std::unique_ptr<CatalogResource> mpCatalogResource;
    short mFootprintOverride = 0;
    bool mHasFootprintOverride = false;
    ObjDefinition mDefinition;
    std::unique_ptr<ObjDefinitionBlock> mOwnedDefinition;
};
