// The level instance: a storable drawable with bounds, an id, flags, a room
// location given by functions its owner registers, and membership in at
// most one level. Every world, light and model instance derives from it.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/io/EStorable.h"
#include "level/instances/EBaseInstance.h"

class ERLevel;
class ERC;
class EBoundTreeNode;
class EIStaticSubModel;
class ELightQueries;
struct EOrderTableData;

class EInstance : public EStorable, public EBaseInstance
{
    ESTORABLE_DECLARE(EInstance)

public:
    enum InstanceFlags : unsigned int
    {
        kInstConstructorBits = 0x0F,
        kInstNoUpdate = 0x10,
        kInstInLevelList = 0x40,
        kInstInBoundTree = 0x80,
        kInstUpdateOrdered = 0x100,
        kInstFromLevelFile = 0x2000,
        kInstKeepOnRefresh = 0x4000,
        kInstFloorEntries = 0x8000,
        kInstRoomFloor = 0x10000,
        kInstShadowCaster = 0x20000,
        kInstShadowCasterOnly = 0x40000,
        kInstShadowReceiver = 0x80000,
        kInstLight = 0x100000,
        kInstNoShadowTexture = 0x200000,
        kInstDisplayOwned = 0x400000,
        kInstShadowCenter = 0x800000,
        kInstSkydome = 0x1000000,
    };

    enum InstType : int
    {
        kInstTypeUnnamed = 0,
    };

    using LocationFn = void (*)(unsigned int context, bool reset, short& location, short& room);
    using HiddenFn = bool (*)(unsigned int context);

    EInstance();
    // Leaves its level first.
    ~EInstance() override;
    EInstance(const EInstance&) = delete;
    EInstance& operator=(const EInstance&) = delete;

    // The instance record; Write always writes the newest form.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;

    // The base's table, answered by the instance.
    void DrawShadow(ELevelDrawData&) override {}
    int VisibilityTest(E3DWindow&) override { return 1; }
    const EBound3& GetBounds() const override { return m_bounds; }
    void GetBoundSphere(EBoundSphere& sphere) override { m_bounds.CalcBoundSphere(sphere); }
    unsigned int GetInstanceFlags() override { return m_flags; }

    virtual void Init() {}
    virtual void Update() {}
    virtual bool HasDelayedUpdate() const { return false; }
    virtual void DoAnimation() {}
    virtual void DoLightingCalculation() {}
    virtual void Draw(ELevelDrawData&) {}
    // The level found it in view this frame, before anything is drawn: what
    // the game learns from being seen does not wait for a drawn frame.
    virtual void Seen() {}
    virtual void DrawWireFrame(ERC*) {}
    virtual void SetOrient(const EMat4&) {}
    virtual void RebuildShaders() {}
    virtual const char* GetInstName(InstType& type);
    virtual int GetUpdatePriority() { return 50; }
    virtual void RegisterFloor() {}
    virtual void GetShadowCenter(EVec3&) const {}
    virtual ERLevel* GetOwnerLevel() { return m_level; }
    virtual int GetNumRoomID() { return 0; }
    virtual int GetSubModelId() { return 0; }
    virtual EIStaticSubModel* AsStaticSubModel() { return nullptr; }
    virtual void CleanupStuff(ERLevel*) {}
    virtual void GetPos(EVec3& pos) const { pos = EVec3(0.0f, 0.0f, 0.0f); }
    virtual void GetOrient(EMat4& orient) const { orient.Id(); }
    virtual bool HasModifiableColor() { return false; }
    virtual void ModifyColor(unsigned int) {}
    virtual void OnInsertedInLevel(ERLevel*) {}
    virtual void OnRemovingFromLevel(ERLevel*) {}
    virtual void OnRemovedFromLevel(ERLevel*) {}
    virtual void RealizeShaderTuning() {}

    // In a level, the level files the box again; otherwise it is only stored.
    void SetBounds(const EBound3& box);
    void RemoveFromLevel();

    // The light set at pos from the room's grid data and the world lighting's
    // point lights; room 0 outdoors or for a negative room.
    void CalcLights(const EVec3& pos, ELights& out, bool otherSide, bool outdoors);
    void CalcLights4(const EVec3& pos, ELights& out, bool otherSide) { CalcLights(pos, out, otherSide, false); }
    void CalcShadowLight(EVec3& out, short room);
    void ShadowDirAtPoint(const EVec3& p, EVec3& out, int room);
    void ShadowDirAtPointWeighted(const EVec3& p, EVec3& out, int room);
    static void TruncateLightDirection(EVec3& v);

    void GetLocationId(short& location, short& room);
    void GetOtherSide(short& location, short& room);
    void ResetLocation();
    void RegisterThisSideFn(unsigned int context, LocationFn fn)
    {
        m_thisSideContext = context;
        m_thisSideFn = fn;
    }
    void RegisterOtherSideFn(unsigned int context, LocationFn fn)
    {
        m_otherSideContext = context;
        m_otherSideFn = fn;
    }
    void RegisterHiddenFn(unsigned int context, HiddenFn fn)
    {
        m_hiddenContext = context;
        m_hiddenFn = fn;
    }
    LocationFn GetThisSideFn() const { return m_thisSideFn; }
    LocationFn GetOtherSideFn() const { return m_otherSideFn; }
    unsigned int GetThisSideContext() const { return m_thisSideContext; }
    unsigned int GetOtherSideContext() const { return m_otherSideContext; }
    bool IsHidden() const { return m_hiddenFn && m_hiddenFn(m_hiddenContext); }

    bool IsShadow() const { return m_owner != nullptr; }
    void SetOwner(EInstance* owner) { m_owner = owner; }
    bool IsWall() const { return m_isWall; }
    void SetIsWall(bool wall) { m_isWall = wall; }
    void SetShadowInterpolated(bool interpolated) { m_shadowInterpolated = interpolated; }
    bool IsShadowInterpolated() const { return m_shadowInterpolated; }
    unsigned char GetPortalSize() const { return m_portalSize; }
    void SetPortalSize(unsigned char size) { m_portalSize = size; }

    unsigned int GetInstanceId() const { return m_id; }
    void SetInstanceId(unsigned int id) { m_id = id; }
    unsigned int GetFlags() const { return m_flags; }
    void SetFlags(unsigned int flags) { m_flags = flags; }
    void AddFlags(unsigned int flags) { m_flags |= flags; }
    void ClearFlags(unsigned int flags) { m_flags &= ~flags; }
    int GetRoomIndex() const { return m_roomIndex; }
    void SetRoomIndex(int room) { m_roomIndex = room; }
    ERLevel* GetLevel() const { return m_level; }
    // The level's side of membership: set when the level takes the instance.
    void SetLevel(ERLevel* level) { m_level = level; }
    EBoundTreeNode* GetParentNode() const { return m_parentNode; }
    void SetParentNode(EBoundTreeNode* node) { m_parentNode = node; }
    // The level reference the record held. Membership starts only when the
    // level takes the instance, once the whole structure is read.
    EStorable* GetStoredLevel() const { return m_storedLevel; }
    // Stores the box without asking the level (the level's own filing).
    void StoreBounds(const EBound3& box) { m_bounds = box; }
    // The level's bookkeeping: the node of its update tree and of the one
    // list the instance sits in.
    void* GetUpdateTreeNode() const { return m_updateTreeNode; }
    void SetUpdateTreeNode(void* node) { m_updateTreeNode = node; }
    void* GetListNode() const { return m_listNode; }
    void SetListNode(void* node) { m_listNode = node; }
    EInstance* GetOwner() const { return m_owner; }
    // Into the level's order table; nothing outside a level.
    void InsertInOrderTable(EOrderTableData& entry);

protected:
    // The light queries of the instance's level, null outside one or before
    // the level has a light grid.
    ELightQueries* GetLightQueries() const;
    // The record's fields by the read version of the instance type.
    template <typename Source>
    void ReadRecord(Source& source);

private:
    ERLevel* m_level = nullptr;
    unsigned char m_unusedByte = 0;
    bool m_shadowInterpolated = false;
    bool m_isWall = false;
    unsigned char m_portalSize = 0;
    EInstance* m_owner = nullptr;
    LocationFn m_thisSideFn = nullptr;
    LocationFn m_otherSideFn = nullptr;
    unsigned int m_otherSideContext = 0;
    unsigned int m_thisSideContext = 0;
    unsigned int m_hiddenContext = 0;
    HiddenFn m_hiddenFn = nullptr;
    void* m_updateTreeNode = nullptr;
    EBoundTreeNode* m_parentNode = nullptr;
    EBound3 m_bounds;
    int m_roomIndex = -1;
    unsigned int m_id = 0;
    unsigned int m_flags = kInstConstructorBits;
    void* m_listNode = nullptr;
    EStorable* m_storedLevel = nullptr;
};

extern ETypeInfo* gpTypeInfo_EInstance;

// An instance class of its own for the static models to build on.
class EIGameInstance : public EInstance
{
    ESTORABLE_DECLARE(EIGameInstance)
};

extern ETypeInfo* gpTypeInfo_EIGameInstance;

// While a scope is open, the instances write the records the level file
// holds: a light or a whole-model instance its instance record alone.
bool IsWritingLevelFileForm();
class LevelFileFormScope
{
public:
    LevelFileFormScope();
    ~LevelFileFormScope();
    LevelFileFormScope(const LevelFileFormScope&) = delete;
    LevelFileFormScope& operator=(const LevelFileFormScope&) = delete;

private:
    bool mWas;
};

class ERShader;
// The shader "MultiPassSkin", referenced on the first call and kept until
// ReleaseSkinMultipassShader.
ERShader* GetSkinMultipassShader();
// Gives the kept reference back before the shader manager lets go of its
// resources: a reference kept past that would never be freed, and a pointer
// kept past it would point at the shader of a manager since stopped. The next
// call to GetSkinMultipassShader takes it anew.
void ReleaseSkinMultipassShader();

// Adds (min x - 0.5, min y - 0.5, min z) and (max x + 0.5, max y + 0.5,
// max z): half a unit wider on both ground axes.
void ExpandBoundingBox(EBound3& box);
