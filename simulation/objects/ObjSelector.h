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

class Behavior;
class ObjectFolder;
class ObjFnTable;
class CatalogResource;

class cXObject;
class EString;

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
    bool GetIsPerson() const { return mDefinition.GetType() == 2; }
    // The kind's data is loaded and objects of it can be made at once; a
    // kind without extension data has nothing to load.
    bool IsPreloaded() const { return mPreloadState == 1 || !mDefinition.GetExtension().IsValid(); }
    bool GetIsMultiTileSubObject() const { return !mDefinition.IsSingleTile() && !mDefinition.IsMasterObject(); }
    // Same namespace id.
    bool TestFromSameFile(const ObjSelector& other) const { return mNamespace == other.mNamespace; }
    // The tree table id: its own, or the master's for -1; below -1 none (0).
    short GetEffectiveTreeTableID() const;

    // The user's names, empty when none was given; the full name joins them
    // with one space when there is a last name.
    const std::u16string& GetUserName() const { return mUserName; }
    const std::u16string& GetUserLastName() const { return mUserLastName; }
    std::u16string GetUserFullName() const;
    // The symbol that names the kind's skin: the GUID for a service person,
    // else the two names.
    void GetSkinName(EString& out, bool npc) const;
    // The animation table a life stage uses.
    static int GetNewAnimTableIndex(int tavType);

    // Kinds that come from one object file form a family.
    unsigned int GetTypeFamilyKey() const { return mNamespace; }
    // The kind that leads a group of kinds; the kind itself when it leads.
    ObjSelector* GetMasterSelector() { return mpMaster ? mpMaster : this; }
    // The kind's own catalogue entry, made on the first call and kept.
    CatalogResource* GetSelectorCatalogResource();

    // The tree of an entry point of the kind's function table; 0 for none.
    short GetTreeID(int entry) const;
    // The tree that says whether the entry point may run; 0 for none.
    short GetCheckTreeID(int entry) const;
    // The summed versions of the init (main) tree and every global tree it
    // calls; a save compares them to tell when a kind's trees changed.
    unsigned int GetInitTreeVersion() const;
    unsigned int GetMainTreeVersion() const;

    // The catalogue's hash list keys selectors by GUID.
    int hash() const { return static_cast<int>(GetGUID()); }
    bool compare(int guid) const { return hash() == guid; }
    bool FromUserObject() const { return mpTavDescription != nullptr; }
    void ResetAnimTables()
    {
        for (std::vector<unsigned int>& list : mAnimLists)
            list.clear();
    }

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
    // A create-a-person description (a user-made person), owned through the
    // catalogue's services.
    void* mpTavDescription = nullptr;
    bool mLoaded = false;
    int mPreloadState = 0;
    bool mNeedsReset = false;
    ObjSelector* mpMaster = nullptr;
    ConsoleAutoRefCount<ITreeTable> mTreeTable;
    ConsoleAutoRefCount<IConsoleUnknown> mStringSet;
    // The animations of the kind by list (resource ids).
    std::vector<unsigned int> mAnimLists[8];

private:
    std::unique_ptr<CatalogResource> mpCatalogResource;
    ObjDefinition mDefinition;
    std::unique_ptr<ObjDefinitionBlock> mOwnedDefinition;
};
