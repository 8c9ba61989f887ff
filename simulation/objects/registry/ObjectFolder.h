// The catalogue of object definitions. At start-up it loads the object
// database and makes one selector for every definition in it; afterwards
// every object, interaction and save record names a kind through its
// selector, found by GUID. It also holds the user-made person definitions,
// loads and unloads a kind's data as its objects come and go, answers the
// multi-tile group questions and keeps the per-type attribute blocks. To the
// object-data readers it is the folder of object files by namespace id (the
// file's stable identity).
#pragma once

#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/objectdata/ObjectDatabase.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/FileAllocator.h"
#include "simulation/objects/object/HashList.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class EQTableSet;
class ERBinary;
class ERQuickdata;

class ObjectFolder : public ObjectDataFolder, public BehaviorFinder, public Commander
{
public:
    static constexpr const char* kObjectsDatabase = "TAVSOBJECTS";
    static constexpr const char* kCreateATav = "CREATEATAV";
    static constexpr const char* kNpcTable = "Tav::NPC";
    // A "Tav::NPC" row's picture id: the fourth field, after the name key,
    // the gender and the life stage.
    static constexpr unsigned int kNpcShaderAt = 12;
    static constexpr const char* kRumbleTable = "RumbleDataElement";
    static constexpr const char* kGlobalFile = "global";
    static constexpr const char* kPersonTemplateFile = "template_person";
    static constexpr const char* kBabyTemplateFile = "qlm7_baby";
    static constexpr const char* kUserDefinedName = "UserDefined";
    static constexpr const char* kBabyNpcRow = "Baby";
    static constexpr unsigned int kPlaceholderGUID = 0x7FD96B54u;
    static constexpr unsigned int kMissingObjectGUID = 0xB54AF253u;
    static constexpr short kUserDefID = 128;
    static constexpr int kPathLength = 1024;
    // Global events the catalogue sends.
    static constexpr short kCatalogChanged = 137;
    static constexpr short kSelectorRemoved = 149;

    // The loaded data the catalogue is made from; the caller keeps it alive
    // for the catalogue's life.
    struct DatabaseSources
    {
        const EQTableSet* objects = nullptr;    // "TAVSOBJECTS"
        const EQTableSet* createATav = nullptr; // "CREATEATAV"
        unsigned char* image = nullptr;         // "allobjects.odf"
        unsigned int size = 0;
    };

    ObjectFolder();
    ObjectFolder(const ObjectFolder&) = delete;
    ObjectFolder& operator=(const ObjectFolder&) = delete;
    ~ObjectFolder() override;

    // Loads the database from the resource managers.
    void Init(const char* basePath, bool skipFlagged);
    void Init(const char* basePath, bool skipFlagged, const DatabaseSources& sources);
    void Destroy();
    bool IsInitialised() const { return mInitialised; }
    const std::string& GetBasePath() const { return mBasePath; }
    const std::string& GetObjectsPath() const { return mObjectsPath; }

    // The database. Any failure leaves the catalogue without selectors.
    bool LoadDatabase();
    bool LoadDatabase(const DatabaseSources& sources);
    const ResFile* FindResFileByString(const char* name) const;
    const ResFile* FindAResFileByNamespace(unsigned int ns) const;
    iResFile* GetFileByID(unsigned int ns) override;
    unsigned int GetSemiGlobalID(unsigned int ns);
    iResFile* OpenResFile(ObjSelector* selector);
    NamespaceSelector* GetNamespaceSelector(unsigned int ns) override;
    void FlushNamespaceCaches() { mNamespaces.clear(); }
    void GetTreeTable(ObjSelector* selector);
    QuickFileAllocator* GetFileAllocator() { return mpFiles.get(); }
    const ObjectDatabase& GetDatabaseRoot() const { return mDatabase; }
    static unsigned int NamespaceOf(const ResFile* record);

    // Selectors from the database.
    void MakeSelectors(ERQTable<> npcs);
    bool AddSelector(const ObjDefinition& definition, const char* name, const char* typeName, const ResFile* record,
                     short defId, ERQRow npc);

    // Lookups.
    ObjSelector* GetSelectorByGUID(int guid) { return mSelectors.findItem(guid); }
    int CountSelectors() const { return mSelectors.size(); }
    // Null starts; null at the end. Never reorders.
    ObjSelector* GetNextSelector(ObjSelector* after) const;
    // Ignoring case; the first in iteration order.
    ObjSelector* GetSelectorByName(const char* name) const;
    static short GetGuid16FromGuid(int guid) { return static_cast<short>(guid & 0xFFFF); }
    int GetGuidFromGuid16(short guid16) const;
    void AddNewGuid(int guid, ObjSelector* selector);
    bool GuidAlreadyExists(int guid) const;
    ObjSelector* GetPlaceholder() { return GetSelectorByGUID(static_cast<int>(kPlaceholderGUID)); }
    // The bytes of one "Tav::NPC" row; 0 without the table.
    unsigned int GetNpcRowSize() const { return mNpcTable ? mNpcTable.rowSize() : 0; }
    ObjectTypeAttrBlock* GetTypeAttrBlock(int guid) const;
    ERQRow GetRumbleByName(const char* name) const;
    const EQTableSet* GetObjectsDatabase() const { return mpObjectTables; }
    unsigned int GetGlobNamespaceID() const { return mGlobalNamespace; }
    unsigned int GetPersonTemplateNamespace() const { return mPersonTemplateNamespace; }
    unsigned int GetBabyTemplateNamespace() const { return mBabyTemplateNamespace; }
    ObjSelector* GetFileHead(const char* fileName) const;

    // Multi-tile groups.
    ObjSelector* GetSubTileSelector(ObjSelector* selector, int x, int y, int key) const;
    ObjSelector* GetLeadSelector(ObjSelector* selector) const;
    ObjSelector* GetNthSubSelector(ObjSelector* selector, int n) const;
    ObjSelector* GetMasterSelector(ObjSelector* selector);

    // User-made person definitions.
    ObjSelector* CreateNewUserSelector(bool baby);
    ObjSelector* AddUserSelector(int guid, short userIndex, bool baby);
    void DeleteUserSelectors();
    bool RemoveSelector(ObjSelector* selector, bool announce);
    void DestroySelector(ObjSelector* selector);
    short GetLastUserIndex() const { return mLastUserIndex; }

    // Data of a kind, loaded while objects of it exist.
    void CreatingInstance(ObjSelector* selector);
    void DeletingInstance(ObjSelector* selector);
    void forceDataPreload(ObjSelector* selector, bool flag);
    bool ForceDataPreload(ObjSelector* selector, bool flag);
    void UnloadData(ObjSelector* selector);
    void FreeUnusedData();
    void DeleteSelectorAnimLists();
    void ClearAllCaches();

    // Save records. A house's records name kinds by save index through the
    // definition table written beside them; kinds missing on loading stand
    // in as the placeholder (persons) or the missing-object kind.
    static constexpr int kTypeAttrRecordType = 0x54415454; // 'TATT'
    static constexpr short kTypeAttrRecordID = 1;
    static constexpr int kUserRecordType = 0x55736572;      // 'User'
    static constexpr int kThumbnailRecordType = 0x74686D62; // 'thmb'
    // Saves from this version on name kinds by save index.
    static constexpr int kIndexReferenceVersion = 47;
    // From this version on a user record says whether it is a baby.
    static constexpr int kUserBabyVersion = 212;
    // Numbers the kinds in use and writes the definition table.
    int PrepareForModuleSave(iResFile* file);
    // Reads the definition table and rebuilds the save index table.
    int PrepareForModuleLoad(iResFile* file);
    void ReconSelector(ObjSelector** selector, ReconBuffer* buffer, bool byIndex, int version);
    // A frame's behaviour as a save reference.
    void ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int version) override;
    // The type attribute blocks ('TATT').
    int Save(iResFile* file);
    int Load(iResFile* file);
    void DoStream(ReconBuffer* buffer, int version);
    // The user-made persons ('User', with their thumbnails 'thmb').
    int SaveUserData(iResFile* file);
    int LoadUserData(iResFile* file);
    const std::vector<unsigned int>& GetSaveTypeTable() const { return mSaveTypeTable; }
    const std::vector<int>& GetMissingPersonIndexes() const { return mMissingPersonIndexes; }
    void AddMissingPersonIndex(int index) { mMissingPersonIndexes.push_back(index); }
    int DoCommand(short code, int argument) override;

    // Every selector of the catalogue, in the table's order.
    template <typename F>
    void ForEachSelector(F&& f) const
    {
        for (auto at = mSelectors.begin(); !(at == mSelectors.end()); at = mSelectors.next(at))
            f(at.item);
    }

private:
    bool FromGroup(const ObjSelector* selector, const ObjSelector* other) const;
    void ReleaseFile(ObjSelector* selector);
    void ReleaseDatabase();

    bool mInitialised = false;
    std::unique_ptr<QuickFileAllocator> mpFiles;
    HashList<ObjSelector, int, 256> mSelectors;
    iResFile* mpGlobalFile = nullptr;
    ObjectDatabase mDatabase;
    std::string mObjectsPath;
    std::string mBasePath;
    bool mSkipFlagged = true;
    std::vector<std::unique_ptr<ObjectTypeAttrBlock>> mTypeAttrBlocks;
    std::vector<unsigned int> mSaveTypeTable;
    std::vector<int> mMissingPersonIndexes;
    std::unordered_map<short, int> mShortGuids;
    const EQTableSet* mpObjectTables = nullptr;
    const EQTableSet* mpCreateATavTables = nullptr;
    ERQTable<> mNpcTable;
    // The held resources when loaded from the managers.
    ERQuickdata* mpHeldObjects = nullptr;
    bool mTreeSetsHeld = false;
    ERQuickdata* mpHeldCreateATav = nullptr;
    ERBinary* mpHeldDatabase = nullptr;
    unsigned int mGlobalNamespace = kNoObjectFile;
    unsigned int mPersonTemplateNamespace = kNoObjectFile;
    unsigned int mBabyTemplateNamespace = kNoObjectFile;
    std::unique_ptr<ObjDefinitionBlock> mPersonTemplate;
    std::unique_ptr<ObjDefinitionBlock> mBabyTemplate;
    short mLastUserIndex = 0;
    std::map<unsigned int, ObjSelector*> mFileHeads;
    std::map<unsigned int, std::unique_ptr<NamespaceSelector>> mNamespaces;
};

// The one catalogue; null until the game's start-up makes it.
ObjectFolder* GetObjectFolder();
// Installs the catalogue, also as the folder of the object-data readers.
void SetObjectFolder(ObjectFolder* folder);
// The catalogue's table of that name read as rows of at least `rowSize`
// bytes (ERQCheckedTable); invalid without a catalogue, without the table or
// when the table is refused.
ERQTable<> ObjectsTable(const char* name, unsigned int rowSize);
