// The level resource: every instance and light placed in the 3-D world
// outside the simulated lots, the update tree, the level's instance lists,
// the mid-lot objects and three masks. It is stored as one object structure
// whose root is the level; the file form (Load) and the stream form
// (Read/Write) share the level record's layout.
#pragma once

#include "engine/resource/EResource.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/containers/EHashTable.h"
#include "foundation/containers/ERedBlackTree.h"
#include "level/draw/ELevelDrawData.h"
#include "level/resource/BitArray2D.h"
#include "level/resource/LevelLayout.h"
#include "level/resource/MidLotObject.h"
#include "level/resource/WallPostCollection.h"
#include "level/weather/WeatherState.h"
#include "render/window/E3DWindow.h"

#include <memory>
#include <vector>

class EInstance;
class EBaseInstance;
class E3DWindow;
class ERC;
class RaycastLastHit;
class ELightQueries;
class EMidLotInstance;
class WorldLighting;

// The walls' state as the camera sees them; 2 is walls down.
using EWallUpDownStateType = int;

class ERLevel : public EResource
{
    ESTORABLE_DECLARE(ERLevel)

public:
    using UpdateTree = TRedBlackTree<unsigned int, EInstance*>;

    ERLevel();
    // Destroys every object the level file brought or the level was given,
    // its mid-lot objects and its masks.
    ~ERLevel() override;
    ERLevel(const ERLevel&) = delete;
    ERLevel& operator=(const ERLevel&) = delete;

    // The resource body: a lead word, the level's structure and a trail
    // word. Null, with the file's reason set, when the structure gives no
    // level or is refused.
    static ERLevel* AllocAndLoadLevel(EFile& file);
    // The stream form: the structure alone.
    static ERLevel* ReadLevel(EStream& stream);
    // The two forms as the writer makes them (the file form with the words
    // around it).
    static void WriteLevelFile(EStream& stream, ERLevel& level);
    static void WriteLevelStream(EStream& stream, ERLevel& level);

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;

    // Building a level in memory (the level compiler). Each takes the
    // instance into the level's charge; false when its list is full.
    bool AppendInstance(EInstance* instance);
    bool AddFadeInstance(EInstance* instance);
    bool AddLegacyInstanceB(EInstance* instance);
    bool AddRaycastInstance(EInstance* instance);
    void SetUpdateEntry(unsigned int key, EInstance* instance);
    void SetNumSkydomes(int count) { m_numSkydomes = count; }
    void SetNumSpecialInstances(int count) { m_numSpecialInstances = count; }
    // The instances so far are the level's own (the file form's reader
    // counts them so).
    void SetNumOuterLotInstances(int count) { m_numOuterLotInstances = count; }
    void SetReserved(int count) { m_reserved = count; }
    void AddMidLotObject(MidLotObject* object) { m_midLotObjects.push_back(object); }
    // Takes the mask; null leaves the slot empty.
    void SetMask(int index, BitArray2D* mask);

    // What instances ask of their level.
    void SetBounds(EInstance* instance, const EBound3& box);
    void NotifyInstanceMoved(EInstance* instance);

    // --- the level at run time ---
    // What the level asks of the display classes above it: a wall's
    // wallpaper shader id (0 without one), whether a display-owned
    // instance's object is a person, and the animators' wall data going
    // stale when a level goes. Unset, no wall has wallpaper, no owner is a
    // person and nothing is told.
    using WallpaperIdFn = unsigned int (*)(EInstance* wall);
    using OwnerIsPersonFn = bool (*)(EInstance* instance);
    using LevelGoneFn = void (*)();
    static void SetWallpaperIdFn(WallpaperIdFn fn) { s_wallpaperId = fn; }
    static void SetOwnerIsPersonFn(OwnerIsPersonFn fn) { s_ownerIsPerson = fn; }
    static void SetLevelGoneFn(LevelGoneFn fn) { s_levelGone = fn; }

    static constexpr int kIdHashBuckets = 237;
    static constexpr int kCloudSkydomes = 4;

    // After loading: the level model, the weather's skydome ids, no rooms,
    // and every instance of the file prepared and initialised.
    void Init() override;
    void Update();
    void Refresh(EFile* file) override;

    // False, with the reason printed, when an array the instance belongs in
    // is full; nothing for an instance already in a level or a list.
    bool InsertInstance(EInstance* instance, EInstance* unused = nullptr);
    bool InsertSkydomeInstance(EInstance* instance);
    bool InsertWall(EInstance* instance, bool listed);
    void RemoveWall(EInstance* instance);
    // Takes the instance out of the level and every list of it; the
    // instance is no longer the level's.
    void RemoveInstance(EInstance* instance);
    bool AddInstanceToLevel(EInstance* instance);
    bool AddInstanceToLevelHead(EInstance* instance);
    bool AddWallInstanceToLevel(EInstance* instance);
    void PrepareInstance(EInstance* instance);
    static bool ValidateInstanceInLevel(EInstance* instance);

    // Rooms: room count + 1 entries, the last the outside.
    void SetRoomCount(int n);
    void UpdateRooms(int n);
    int GetRoomCount() const { return m_roomCount; }
    int GetRoomIndex(EInstance* instance);
    void AddInstanceToRoom(EInstance* instance);
    void RemoveInstanceFromRoom(EInstance* instance);
    void RefreshRoomAssignment(EInstance* instance);
    void UpdateFloorLighting();
    void RegisterFloor(EOrderTableData& entry);
    void UnregisterFloorOTDs(EInstance* instance);
    // Null before the first SetRoomCount or for a room outside 0..count.
    EInstance* GetRoomFloor(int room) const;
    const EOrderTableData* GetRoomFloorEntries(int room) const;
    // The entries of each room array (room count + 1 once set).
    int GetRoomFloorArraySize() const { return static_cast<int>(m_roomFloors.size()); }
    int GetRoomEntriesArraySize() const { return static_cast<int>(m_roomFloorEntries.size()); }

    void AddShadowCaster(EBaseInstance* instance);
    void RemoveShadowCaster(EBaseInstance* instance);
    void AddShadowReceiver(EBaseInstance* instance);
    void RemoveShadowReceiver(EBaseInstance* instance);
    const std::vector<EBaseInstance*>& GetShadowCasters() const { return m_shadowCasters; }
    const std::vector<EBaseInstance*>& GetShadowReceivers() const { return m_shadowReceivers; }

    void AddInstanceToIdMap(EInstance* instance);
    void RemoveInstanceFromIdMap(EInstance* instance);
    // The instances filed under the id, in insertion order.
    std::vector<EInstance*> FindInstancesById(unsigned int id) const;

    // The weather's skydomes, one a state.
    unsigned int GetCloudSkydomeId(Weather::WeatherStateType state) const;
    EInstance* GetCloudSkydome(Weather::WeatherStateType state);
    // The instance the state's skydome has, null before the first ask.
    EInstance* PeekCloudSkydome(Weather::WeatherStateType state) const;
    void UnLoadCloudSkydome(Weather::WeatherStateType state);

    void RegisterMidLotInstance(EMidLotInstance* instance);
    void UnRegisterMidLotInstance(EMidLotInstance* instance);
    void CreateLowLODMidLotInstances();
    void DeallocateMidlotInstances();
    const std::vector<EMidLotInstance*>& GetMidLotInstances() const { return m_midLotInstances; }
    std::vector<EMidLotInstance*>& GetDrawnMidLotInstances() { return m_drawnMidLotInstances; }

    // Everything the level holds goes; the level stays, empty.
    void Deallocate();
    void DeallocateSub();
    void DestroyInstancesOriginallyReadByLevel();

    // The frame's order table: a copy of the entry, its draw layer kept.
    void InsertInOrderTable(EOrderTableData& entry);
    // A pool copy, or one from the main heap once the pool is spent; null
    // when neither can be had.
    static EOrderTableData* AllocAndCopyOTD(EOrderTableData& entry);
    // A copy in the depth-of-field foreground list, kept in ascending order
    // of flags.
    void InsertInDOFForegroundObjectList(EOrderTableData& entry);
    // The caller's own entry; copied into the frame list once a frame.
    void InsertHouseObject(EOrderTableData* entry);
    // Sorted, drawn and freed; ends with the context's alpha back at 1.
    void DrawOrderTable();
    // Every entry of a list in list order, nothing freed.
    void DrawOrderTableSlot(EOrderTableData* head);
    void DrawOrderTableEntry(EOrderTableData* entry, ERC* rc);
    void FreeOrderTable();
    int GetOrderTableCount() const { return m_orderCount; }
    const EOrderTableData* GetOrderTableHead() const { return m_orderList; }
    const EOrderTableData* GetDOFForeground() const { return m_dofForeground; }
    const EOrderTableData* GetHouseObjects() const { return m_houseObjects; }
    ELevelDrawData& GetDrawData() { return m_drawData; }
    // The mid-lot instances' order-table callback that, like the static
    // models' animated one, brings its controller's matrices.
    static void SetMidLotAnimCallback(EOrderTableCallback callback) { s_midLotAnimCallback = callback; }

    // The frame draw: floors, fades and cut-aways, the world outside the
    // lots, mid-lot instances, the shadow passes, then the order table.
    void Draw(ERC* rc);
    void DrawFloorTiles(ERC* rc);
    // The frame's visibility, cut-aways and fades of the game instances
    // through `window`, each instance in view told it is seen. A frame runs
    // it whether or not it is drawn, so that a drawn frame and an undrawn
    // one see the same; Draw in the same frame takes its answers, and runs
    // it itself when the frame has not.
    void Cull(E3DWindow* window);
    bool IsCulledThisFrame() const;
    // True from the start of Draw until the order table draws; true while
    // an entry's callback runs.
    static bool m_fillingOrderTable;
    static bool m_drawingOrderTable;

    // --- shadows ---
    // The shadow casters around the selected person into the shadow map;
    // leaves the map inactive without a camera, a selected person or its
    // shadow among the casters.
    void DrawToShadowMap(ERC* rc);
    void PreDrawShadows(const EBoundSphere& sphere);
    void PostDrawShadows();
    // False, with the map left inactive, for a sphere the projection cannot
    // be built around (no radius, or the eye inside it).
    bool ShadowSetup(EVec3 eye, EBoundSphere target, ERC* rc);
    bool DrawInstanceToShadowTexture(EBaseInstance* caster, bool useShadowCentre, E3DWindow* window);
    void DrawOuterLotInstancesWithShadow(int first, bool all);
    void DrawInstancesWithShadow(const std::vector<EBaseInstance*>& list);
    // The world lighting's shadow light and shadow alpha.
    EVec3 ShadowLightDirection() const;
    float ShadowAlpha() const;
    bool IsShadowMapActive() const { return m_shadowMapActive; }
    void SetShadowMapActive(bool active) { m_shadowMapActive = active; }
    const EVec3& GetShadowEye() const { return m_shadowEye; }
    // The sphere this frame's shadow map was drawn around.
    const EBoundSphere& GetShadowTarget() const { return m_shadowTarget; }
    float GetShadowRange() const { return m_shadowRange; }
    const EMat4& GetShadowTextureMatrix() const { return m_shadowTextureMatrix; }
    E3DWindow& GetShadowWindow() { return *m_shadowWindow; }

    // --- ray casts ---
    bool RaycastIntersection(EInstance* inst, const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance,
                             bool full, RaycastLastHit* last);
    bool RaycastLevelIntersection(const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance, bool,
                                  RaycastLastHit* last);
    bool RaycastShellIntersection(const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance, bool,
                                  RaycastLastHit* last);
    bool FindOuterLotInteresection(const EVec3& origin, const EVec3& direction, EVec3& hit, float& distance,
                                   RaycastLastHit* last, bool skipShells);
    // The ground height below a point; a cache answers a caller standing
    // still without a ray.
    bool FindOuterLotIntersectionDown(const EVec3& position, float raise, float& height, RaycastLastHit* cache,
                                      bool skipShells);

    EWallUpDownStateType WallFadeState() const { return m_wallFadeState; }
    void SetWallFadeState(EWallUpDownStateType state) { m_wallFadeState = state; }
    void ClearWallIndexSaves()
    {
        m_wallStart = -1;
        m_wallEnd = -1;
    }
    int GetWallStart() const { return m_wallStart; }
    int GetWallEnd() const { return m_wallEnd; }
    const std::vector<EInstance*>& GetWallList() const { return m_wallList; }
    void SetRainBlend(float blend) { m_rainBlend = blend; }
    float GetRainBlend() const { return m_rainBlend; }
    WorldLighting* GetWorldLighting() const { return m_worldLighting; }
    void SetWorldLighting(WorldLighting* lighting) { m_worldLighting = lighting; }
    EInstance* GetVisInstance(unsigned int i) const
    {
        return i < m_visibleInstances.size() ? m_visibleInstances[i] : nullptr;
    }
    unsigned int GetNumVisibleInstances() const { return static_cast<unsigned int>(m_visibleInstances.size()); }
    std::vector<EInstance*>& GetVisibleInstances() { return m_visibleInstances; }
    std::vector<MidLotObject*>::const_iterator GetMidLotObjectListBegin() const { return m_midLotObjects.begin(); }
    std::vector<MidLotObject*>::const_iterator GetMidLotObjectListEnd() const { return m_midLotObjects.end(); }
    EResource* GetLevelModel() const { return m_levelModel; }
    ELightQueries* GetLightQueries() const { return m_lightQueries; }
    void SetLightQueries(ELightQueries* queries) { m_lightQueries = queries; }

    unsigned short GetClassVersion() const { return m_classVersion; }
    unsigned int GetFileVersion() const { return m_fileVersion; }
    const UpdateTree& GetUpdateTree() const { return m_updateTree; }
    int GetNumInstances() const { return m_numInstances; }
    int GetMaxInstances() const { return m_maxInstances; }
    EInstance* GetInstance(int i) const { return i >= 0 && i < m_numInstances ? m_instances[i] : nullptr; }
    int GetNumFadeInstances() const { return m_numFadeInstances; }
    EInstance* GetFadeInstance(int i) const { return m_fadeInstances[i]; }
    int GetNumLegacyInstancesB() const { return m_numLegacyInstancesB; }
    EInstance* GetLegacyInstanceB(int i) const { return m_legacyInstancesB[i]; }
    int GetNumLegacyInstancesD() const { return m_numLegacyInstancesD; }
    EInstance* GetLegacyInstanceD(int i) const { return m_legacyInstancesD[i]; }
    int GetNumRaycastInstances() const { return m_numRaycastInstances; }
    EInstance* GetRaycastInstance(int i) const { return m_raycastInstances[i]; }
    int GetNumSkydomes() const { return m_numSkydomes; }
    int GetNumSpecialInstances() const { return m_numSpecialInstances; }
    int GetReserved() const { return m_reserved; }
    int GetNumOuterLotInstances() const { return m_numOuterLotInstances; }
    const std::vector<MidLotObject*>& GetMidLotObjects() const { return m_midLotObjects; }
    // Null when the level has no such mask.
    BitArray2D* GetMask(int index) const { return m_masks[index]; }
    // A lot world has loaded: when the level holds all three masks, the
    // first one's header becomes the wall posts' rectangle and the masks
    // go. False, with nothing changed, when a mask is missing.
    bool GiveMasksToWallPosts();

    WallPostCollection& GetWallPosts() { return m_wallPosts; }

private:
    void ForgetBorrowedLists();
    template <typename Source>
    void ReadLevelRecord(Source& source, bool fileForm);
    template <typename Source>
    void ReadList(Source& source, EInstance** slots, int& count, int capacity, const char* name);
    template <typename Source>
    void ReadNodeList(Source& source, std::vector<EStorable*>& list, const char* name);
    template <typename Source>
    void ReadMidLotObjects(Source& source);
    template <typename Source>
    void ReadMasks(Source& source);
    template <typename Source>
    static ERLevel* Finish(Source& source, EStorable* root, std::vector<EStorable*>& made);
    // Takes charge of the structure's objects once it is read whole, and
    // collects the instances of the oldest versions. False, with the
    // source refused, when the objects do not make a level.
    template <typename Source>
    bool Adopt(Source& source, std::vector<EStorable*>& made);
    template <typename Source>
    bool CollectBoundTree(Source& source, std::vector<EStorable*>& nodes);
    bool IncrementNumInstances(EInstance* instance);
    void Take(EInstance* instance);
    // Opens a slot at `at`, moving the later ones up; false when full.
    bool InsertSlot(int at, EInstance* instance, const char* what);
    void FreeRoomArrays();
    void ForgetInstance(EInstance* instance);
    void ForgetInOwned(EInstance* instance);

    unsigned short m_classVersion = LevelLayout::kClassVersion;
    unsigned int m_fileVersion = LevelLayout::kWrittenFileVersion;
    UpdateTree m_updateTree;
    EInstance* m_fadeInstances[LevelLayout::kMaxFadeInstances] = {};
    int m_numFadeInstances = 0;
    EInstance* m_legacyInstancesB[LevelLayout::kMaxLegacyInstancesB] = {};
    int m_numLegacyInstancesB = 0;
    EInstance* m_legacyInstancesD[LevelLayout::kMaxLegacyInstancesD] = {};
    int m_numLegacyInstancesD = 0;
    EInstance* m_raycastInstances[LevelLayout::kMaxRaycastInstances] = {};
    int m_numRaycastInstances = 0;
    EInstance* m_instances[LevelLayout::kMaxInstances] = {};
    int m_numInstances = 0;
    int m_maxInstances = 0;
    int m_numSkydomes = 0;
    int m_numSpecialInstances = 0;
    int m_reserved = 0;
    int m_numOuterLotInstances = 0;
    std::vector<MidLotObject*> m_midLotObjects;
    BitArray2D* m_masks[LevelLayout::kMaskCount] = {};
    ELightQueries* m_lightQueries = nullptr;
    // Every object in the level's charge but itself.
    std::vector<EStorable*> m_owned;
    // From the start of a structure read until the level takes charge of its
    // objects, the lists point at objects the structure owns and may already
    // have freed: tearing down must not look at them.
    bool m_listsBorrowed = false;
    // The oldest versions' bound tree and node lists, collected after reading.
    EStorable* m_pendingBoundTree = nullptr;
    std::vector<EStorable*> m_pendingL1;
    std::vector<EStorable*> m_pendingL2;

    EInstance* m_cloudSkydomes[kCloudSkydomes] = {};
    unsigned int m_cloudSkydomeIds[kCloudSkydomes] = {};
    EResource* m_levelModel = nullptr;
    WorldLighting* m_worldLighting = nullptr;
    EOrderTableData* m_orderList = nullptr;
    int m_orderCount = 0;
    EOrderTableData* m_houseObjects = nullptr;
    EOrderTableData* m_dofForeground = nullptr;
    bool m_shadowMapActive = false;
    EVec3 m_shadowEye;
    float m_shadowRange = 0.0f;
    EBoundSphere m_shadowTarget;
    EMat4 m_shadowTextureMatrix;
    std::unique_ptr<E3DWindow> m_shadowWindow;
    ELevelDrawData m_drawData;
    EHashTable m_idHash{kIdHashBuckets};
    std::vector<EInstance*> m_roomFloors;
    std::vector<EOrderTableData*> m_roomFloorEntries;
    std::vector<EInstance*> m_wallList;
    std::vector<EBaseInstance*> m_shadowCasters;
    std::vector<EBaseInstance*> m_shadowReceivers;
    int m_roomCount = 0;
    int m_wallStart = 0;
    int m_wallEnd = 0;
    std::vector<EInstance*> m_visibleInstances;
    // Beside each visible instance in the cull, the instance whose alpha it
    // takes.
    std::vector<const EBaseInstance*> m_visibleAlphaSources;
    // The engine frame whose cull the next Draw takes; -1 for none.
    int m_culledFrame = -1;
    // The cull through a selected window; `rc` for the debugging marks only.
    void CullInstances(E3DWindow* window, ERC* rc);
    EWallUpDownStateType m_wallFadeState = -1;
    float m_rainBlend = -1.0f;
    std::vector<EMidLotInstance*> m_midLotInstances;
    std::vector<EMidLotInstance*> m_drawnMidLotInstances;
    WallPostCollection m_wallPosts{this};

    static WallpaperIdFn s_wallpaperId;
    static OwnerIsPersonFn s_ownerIsPerson;
    static LevelGoneFn s_levelGone;
    static EOrderTableCallback s_midLotAnimCallback;
};

// The frame list's entries: from a pool of 256, then the main heap.
EOrderTableData* AllocOTD();
void FreeOTD(EOrderTableData* entry);
void FreeOTDList(EOrderTableData*& head);
// Whether the entry lies in the pool's buffer.
bool IsPoolOTD(const EOrderTableData* entry);
// The sort of the frame list: kind 4 last, then ascending flags, descending
// key, far first, then the display list.
int OrderTableSortReferenceCompare(const void* a, const void* b);
struct OrderTableSortReference
{
    EOrderTableData* entry;
    float key;
    float distance;
};

// The surface kinds of the ground shaders.
bool IsWaterShader(unsigned int id);
bool IsSandShader(unsigned int id);
bool IsWetSandShader(unsigned int id);
// 3 water, 1 sand, 2 wet sand, 0 anything else or a model not loaded.
int GetRaycastSurfaceType(const RaycastLastHit& hit);

extern ETypeInfo* gpTypeInfo_ERLevel;

// The update tree as the level record stores it: a count, then (key,
// instance) pairs, written in ascending key order. Reading empties the tree
// first; a repeated key keeps its last instance. A count the bytes left
// cannot hold, or a reference to anything but an instance, refuses the
// input.
EStream& operator<<(EStream& stream, const ERLevel::UpdateTree& tree);
EStream& operator>>(EStream& stream, ERLevel::UpdateTree& tree);
EFile& operator>>(EFile& file, ERLevel::UpdateTree& tree);

// The game's level resources (the folder "levels").
class ELevelManager : public EResourceManager
{
public:
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};

extern ELevelManager _levelman;
