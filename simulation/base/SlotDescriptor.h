// Slot descriptors: the places of an object kind where other objects go
// (object slots), where persons stand to use it (routing slots) and where
// sprite effects attach (sprite slots), one fixed record per slot. The slot
// loader reads an object kind's list through the factory and builds the live
// slots, which belong to the object and routing subsystems.
#pragma once

#include "simulation/base/ObjectData.h"

#include <vector>

class ReconBuffer;

enum SlotType : short
{
    kSlotObject = 0,
    kSlotSprite = 1,
    kSlotRouting = 3,
};

// Routing-slot flags beyond the eight direction bits.
enum RoutingSlotFlags : unsigned int
{
    kSlotDirectionMask = 0xFF,
    kSlotAnyRotation = 0x100,
    kSlotAbsolutePosition = 0x200, // before stream version 9: any facing
    kSlotOldFacingAway = 0x400,    // before stream version 9 only
    kSlotIgnoreRooms = 0x800,
    kSlotSnapToDirection = 0x1000,
    kSlotRandomScoring = 0x2000,
    kSlotAllowFailureTrees = 0x4000,
    kSlotAllowDifferentAltitudes = 0x8000,
    kSlotUseAverageObjectLocation = 0x10000,
    kSlotEarlierRoutingRules = 0x20000,
};

enum SlotFacing : int
{
    kFacingAway = -1,
    kFacingObject = -2,
    kFacingAny = -3,
};

struct SlotDescriptor
{
    static constexpr int kRecordSize = 76;
    // The first stream version that stores each later field.
    static constexpr int kVersionFacing = 9;
    static constexpr int kVersionResolution = 10;
    static constexpr int kVersionSharedValue = 168;

    short type = -1;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int objectValue = 0;
    unsigned int objectFlags = 0;
    int standardHeight = 0;
    int multipliers[3] = {0, 0, 0};
    unsigned int flags = 0;
    int furtherValue = -1;
    int minDistance = 16;
    int optimalDistance = 16;
    int maxDistance = 16;
    float rate = 0.1875f;
    int facing = kFacingObject;
    int resolution = 16;
    int sharedValue = 0;

    // Reads, writes or counts the descriptor at a stream version; reading
    // older versions migrates what they stored differently.
    void DoStream(ReconBuffer* buffer, int version);
    // The database's record.
    static SlotDescriptor FromRecord(const SlotDescriptorRecord& record);
};

using SlotDescriptorList = std::vector<SlotDescriptor>;

class ObjectDataSlotDescList : public IObjectDataResource
{
public:
    static constexpr int kResourceType = 0x534C4F54; // 'SLOT'

    ~ObjectDataSlotDescList() override = default;
    ObjectDataID GetDataID() const override { return mDataID; }
    bool GetResourceName(StringBuffer& out) const override;
    bool SetResourceName(const StringBuffer& name) override;

    virtual bool AddSlot(const SlotDescriptor&) { return false; }
    virtual bool RemoveSlot(int) { return false; }
    virtual int GetNumSlots() const = 0;
    // Null outside 0..count-1.
    virtual const SlotDescriptor* GetSlot(int i) const = 0;
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }

protected:
    StackString<64> mResourceName;
    ObjectDataID mDataID;
};

// Over the database: the descriptors are decoded once when a list loads, as
// the host cannot point callers at big-endian records.
class QuickDataSlotDescList : public ConsoleObject<ObjectDataSlotDescList, kIID_SlotDescList>
{
public:
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    int GetSourceKind() const override { return kSourceQuickData; }
    int GetNumSlots() const override { return static_cast<int>(mSlots.size()); }
    const SlotDescriptor* GetSlot(int i) const override;

private:
    void Keep(const SlotDescList& list);

    SlotDescList mList;
    SlotDescriptorList mSlots;
};

// Over a chunk file's 'SLOT' blocks, editable and saved at stream version 0.
class IFFSlotDescList : public ConsoleObject<ObjectDataSlotDescList, kIID_SlotDescList>
{
public:
    bool LoadFromDataID(const ObjectDataID& id) override;
    bool LoadFromIndex(unsigned int fileId, int index) override;
    bool SaveDataByID(const ObjectDataID& id) override;
    int GetSourceKind() const override { return kSourceIFF; }
    bool AddSlot(const SlotDescriptor& slot) override;
    bool RemoveSlot(int i) override;
    int GetNumSlots() const override { return static_cast<int>(mSlots.size()); }
    const SlotDescriptor* GetSlot(int i) const override;

    void DoStream(ReconBuffer* buffer, int version);
    int GetType() const { return kResourceType; }

private:
    bool ReadBlock(iResFile* file, short id);

    SlotDescriptorList mSlots;
};

// The live slots (the world and object subsystems give them their behaviour;
// these carry what the descriptors give them).
class Slot
{
public:
    void SetModelOffset(float x, float y)
    {
        mModelOffsetX = x;
        mModelOffsetY = y;
    }

protected:
    float mModelOffsetX = 0.0f;
    float mModelOffsetY = 0.0f;
};

class RoutingSlot : public Slot
{
public:
    RoutingSlot() = default;
    explicit RoutingSlot(const SlotDescriptor* descriptor);
    float GetXOffset() const { return x + mModelOffsetX; }
    float GetYOffset() const { return y + mModelOffsetY; }
    // A copy of the slot that lets a person use an object from any side.
    static RoutingSlot GetSlotAnyDirection();
    static RoutingSlot mSlotAnyDirection;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int multipliers[3] = {0, 0, 0};
    unsigned int flags = 0;
    int furtherValue = -1;
    int minDistance = 16;
    int optimalDistance = 16;
    int maxDistance = 16;
    float rate = 0.1875f;
    int facing = kFacingObject;
    int resolution = 16;
    int sharedValue = 0;
};

class ObjectSlot : public Slot
{
public:
    // An empty slot: element 0 of an object's slots, the link to what is
    // stacked on it, and the slots a saved object brings beyond its kind's.
    ObjectSlot() = default;
    explicit ObjectSlot(const SlotDescriptor* descriptor);
    // 0 stands for the standard height of 5.
    void SetHeight(int height) { mHeight = height != 0 ? height : 5; }
    int GetHeight() const { return mHeight; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int direction = 0;
    int value = 50;
    unsigned int flags = 0;
    int sharedValue = 0;
    // The id of the object held; 0 when empty.
    short occupant = 0;

private:
    int mHeight = 5;
};

class SimObject;

class SpriteSlot : public Slot
{
public:
    SpriteSlot(const SlotDescriptor* descriptor, SimObject* object);
    SimObject* GetObject() const { return mpObject; }
    // One tick of the object's machine that ran; the pictures' animation
    // counts on it.
    void Tick() { ++mTicks; }
    int GetTicks() const { return mTicks; }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

private:
    SimObject* mpObject = nullptr;
    int mTicks = 0;
};

class SlotLoader
{
public:
    explicit SlotLoader(unsigned int fileId) : mFileId(fileId) {}
    short GetValue() const { return mValue; }
    // Appends the live slots of list `id` to the vectors given (any may be
    // null); false, appending nothing, when the list cannot be read.
    bool Load(short id, std::vector<ObjectSlot>* objectSlots, std::vector<RoutingSlot>* routingSlots,
              std::vector<SpriteSlot>* spriteSlots, SimObject* object);

private:
    unsigned int mFileId;
    short mValue = 0;
};
