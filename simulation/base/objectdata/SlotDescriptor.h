// Slot descriptors: the places of an object kind where other objects go
// (object slots), where persons stand to use it (routing slots) and where
// sprite effects attach (sprite slots), one fixed record per slot. The slot
// loader reads an object kind's list through the factory and builds the live
// slots, which belong to the object and routing subsystems.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/objectdata/ObjectData.h"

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
    static constexpr int kResourceType = static_cast<int>(MakeMagic("SLOT"));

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

// The live slots an object carries: where another object is held, where a
// person stands to use it, and where its animated icons are drawn.
class Slot
{
public:
    Slot() = default;
    Slot(const Slot&) = default;
    Slot& operator=(const Slot&) = default;
    virtual ~Slot() = default;
    virtual void WriteSlot(SlotDescriptor* descriptor) const = 0;

    // Set when the object's display model places its slots.
    void SetModelOffset(float x, float y)
    {
        mModelOffsetX = x;
        mModelOffsetY = y;
    }
    float GetModelOffsetX() const { return mModelOffsetX; }
    float GetModelOffsetY() const { return mModelOffsetY; }

protected:
    float mModelOffsetX = 0.0f;
    float mModelOffsetY = 0.0f;
};

class RoutingSlot : public Slot
{
public:
    enum VerticalPosition
    {
        kVerticalLow = 0,
        kVerticalMiddle = 1,
        kVerticalHigh = 2,
    };

    RoutingSlot() = default;
    explicit RoutingSlot(const SlotDescriptor* descriptor);
    void WriteSlot(SlotDescriptor* descriptor) const override;

    float GetXOffset() const { return x + mModelOffsetX; }
    float GetYOffset() const { return y + mModelOffsetY; }
    // A copy of the slot that lets a person use an object from any side.
    static RoutingSlot GetSlotAnyDirection();
    static RoutingSlot mSlotAnyDirection;
    // Back to the slot as the program starts with it, to be completed again
    // by the next GetSlotAnyDirection (the simulator core's start).
    static void ResetSlotAnyDirection();

    void SetMultiplier(VerticalPosition position, int value);
    int GetMultiplier(VerticalPosition position) const;

    // Sixteenths of a tile.
    void SetDistances(int minimum, int maximum, int optimal);
    // Whole tiles, truncated to sixteenths.
    void SetTileDistances(float minimum, float maximum, float optimal);
    int GetMinDistance() const { return minDistance; }
    int GetMaxDistance() const { return maxDistance; }
    int GetOptimalDistance() const { return optimalDistance; }
    void SetResolution(int r) { resolution = r; }
    int GetResolution() const { return resolution; }

    // 0..7 only; anything else leaves the facing as it is.
    void SetFacingDirection(int direction);
    int GetFacingDirection() const { return facing; }
    bool IsFacingAwayFromObject() const { return facing == kFacingAway; }
    void FaceTowardsObject() { facing = kFacingObject; }
    bool IsFacingTowardsObject() const { return facing == kFacingObject; }
    void AllowAnyFacing() { facing = kFacingAny; }
    bool IsAnyFacingAllowed() const { return facing == kFacingAny; }

    // 0..7 only.
    void AllowDirection(int direction);
    bool IsDirectionAllowed(int direction) const;
    void SetIsOnTopOfObject() { flags &= ~static_cast<unsigned int>(kSlotDirectionMask); }
    bool IsOnTopOfObject() const { return (flags & kSlotDirectionMask) == 0; }
    void AllowAnyRotation() { flags |= kSlotAnyRotation; }
    bool IsAnyRotationAllowed() const { return (flags & kSlotAnyRotation) != 0; }
    bool Absolute() const { return (flags & kSlotAbsolutePosition) != 0; }
    void SetIgnoreRooms(bool on) { SetFlag(kSlotIgnoreRooms, on); }
    bool GetIgnoreRooms() const { return (flags & kSlotIgnoreRooms) != 0; }
    bool SnapsToDirection() const { return (flags & kSlotSnapToDirection) != 0; }
    // The lowest direction bit among 0..6, or 0.
    int GetSnapDirection() const;
    void SetHasRandomScoring(bool on) { SetFlag(kSlotRandomScoring, on); }
    bool HasRandomScoring() const { return (flags & kSlotRandomScoring) != 0; }
    void SetAllowFailureTrees(bool on) { SetFlag(kSlotAllowFailureTrees, on); }
    bool GetAllowFailureTrees() const { return (flags & kSlotAllowFailureTrees) != 0; }
    void SetAllowDifferentAlts(bool on) { SetFlag(kSlotAllowDifferentAltitudes, on); }
    bool GetAllowDifferentAlts() const { return (flags & kSlotAllowDifferentAltitudes) != 0; }
    bool GetUseAverageObjectLocation() const { return (flags & kSlotUseAverageObjectLocation) != 0; }
    bool UsesEarlierRoutingRules() const { return (flags & kSlotEarlierRoutingRules) != 0; }
    // The object slot a person is snapped into through this slot; -1 none.
    int GetObjectSlotIndex() const { return furtherValue; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int multipliers[3] = {0, 0, 0};
    unsigned int flags = 0;
    int furtherValue = -1;
    int minDistance = 16;
    int maxDistance = 16;
    int optimalDistance = 16;
    float rate = 0.1875f;
    int facing = kFacingObject;
    int resolution = 16;
    int sharedValue = 0;

private:
    void SetFlag(unsigned int bit, bool on)
    {
        flags &= ~bit;
        if (on)
            flags |= bit;
    }
};

// The standard heights of object slots.
using StdHeight = int;

class ObjectSlot : public Slot
{
public:
    static constexpr unsigned int kFreePosition = 0x02;

    // An empty slot: element 0 of an object's slots, the link to what is
    // stacked on it, and the slots a saved object brings beyond its kind's.
    ObjectSlot() = default;
    explicit ObjectSlot(const SlotDescriptor* descriptor);
    void WriteSlot(SlotDescriptor* descriptor) const override;

    // 0 stands for the standard height of 5. A slot placed at z 0 takes its
    // z from the height.
    void SetHeight(StdHeight height);
    StdHeight GetHeight() const { return mHeight; }
    // 0 for a height outside 1..32.
    static unsigned int GetHeightMask(StdHeight height);
    bool IsFreePos() const { return (flags & kFreePosition) != 0; }
    float GetXOffset() const { return x + mModelOffsetX; }
    float GetYOffset() const { return y + mModelOffsetY; }

    // The id of the object held; 0 when empty.
    short occupant = 0;
    int value = 50;
    unsigned int flags = 0;
    int direction = 0;
    int sharedValue = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

private:
    StdHeight mHeight = 0;
};

class SimObject;
class ObjSelector;

// What a sprite slot asks of the game's globals: a renderer for the owner's
// icons, a redraw when the sprite changes, and the engine's frame time. The
// game installs its own; without one, nothing is drawn and no time passes
// for the alternation.
class SpriteSlotServices
{
public:
    virtual ~SpriteSlotServices() = default;
    virtual void AllocSpriteRenderer(SimObject*) {}
    virtual void UpdateSpriteRenderer(SimObject*) {}
    // Seconds.
    virtual float GetFrameDelta() { return 0.0f; }
};

void SetSpriteSlotServices(SpriteSlotServices* services);
SpriteSlotServices* GetSpriteSlotServices();

class SpriteSlot : public Slot
{
public:
    enum Style : unsigned int
    {
        kFloatUp = 0x01,
        kFloatDown = 0x02,
        kPopIn = 0x04,
        kFadeOut = 0x08,
        kSkillMeter = 0x10,
        kRemoveWhenFaded = 0x20,
        kAlternate = 0x40,
        kWishIcon = 0x80,
        kCustomSprite = 0x100,
    };
    static constexpr int kTicksPerFrame = 12;

    SpriteSlot(const SlotDescriptor* descriptor, SimObject* object);
    explicit SpriteSlot(SimObject* object);
    void WriteSlot(SlotDescriptor* descriptor) const override;

    SimObject* GetObject() const { return mpObject; }

    // Sprite, frame count, reversed.
    void SetSprite(int sprite, int frames, bool reversed);
    // The thumbnail of an object type.
    void SetSprite(ObjSelector* selector);
    void ChangeToSprite(int sprite);
    void AlternateWithSprite(int sprite, int periodMs);
    // -1 for endless, 0 to deactivate.
    void ActivateForTicks(int ticks);
    void ActivateForever() { ActivateForTicks(-1); }
    void Deactivate() { ActivateForTicks(0); }
    void ActivateForLoops(int loops) { ActivateForTicks(loops * mFrameCount * kTicksPerFrame); }
    void Reset();
    // True when the frame advanced.
    bool Tick();

    bool IsActive() const { return mRemainingTicks != 0; }
    int GetRemainingTicks() const { return mRemainingTicks; }
    int GetSprite() const { return mSprite; }
    int GetAlternateSprite() const { return mAlternateSprite; }
    ObjSelector* GetSelector() const { return mSprite == -1 ? mpSelector : nullptr; }
    int GetFrameCount() const { return mFrameCount; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    unsigned int GetStyle() const { return mStyle; }
    void SetStyle(unsigned int style) { mStyle = style; }
    bool IsSkillMeter() const { return (mStyle & kSkillMeter) != 0; }
    bool IsWishIcon() const { return (mStyle & kWishIcon) != 0; }
    float GetSizeMultiplierX() const { return mSizeX; }
    float GetSizeMultiplierY() const { return mSizeY; }
    float GetAlpha() const { return mAlpha; }
    void SetPopSize(float size) { mPopSize = size; }
    void SetShowOverInactivePeople(bool on) { mShowOverInactive = on; }
    bool GetShowOverInactivePeople() const { return mShowOverInactive; }
    int GetBalloonBackground() const { return mBalloonBackground; }
    void SetBalloonBackground(int sprite, int value)
    {
        mBalloonBackground = sprite;
        mBalloonValue = value;
    }
    int GetBalloonValue() const { return mBalloonValue; }
    int GetFadedValue() const { return mFadedValue; }
    void SetFadedValue(int value) { mFadedValue = value; }
    float GetBaseHeight() const { return mBaseHeight; }
    // Which balloon may replace the one shown; a reset keeps it, so the
    // next request still meets the last one's claim.
    int GetPriority() const { return mPriority; }
    void SetPriority(int priority) { mPriority = priority; }
    // A picture from outside the sprite table (a social action's icon),
    // drawn when the style carries kCustomSprite; 0 for none.
    int GetCustomSprite() const { return mCustomSprite; }
    void SetCustomSprite(int icon) { mCustomSprite = icon; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

private:
    void UpdateRenderer();

    int mRemainingTicks = 0;
    int mElapsed = 0;
    int mSprite = 0;
    int mAlternateSprite = 0;
    int mAlternatePeriodMs = 400;
    int mAlternateTimerMs = 0;
    ObjSelector* mpSelector = nullptr;
    int mFrameCount = 0;
    int mCurrentFrame = 0;
    int mFrameStep = 1;
    int mFrameTicks = 0;
    int mBalloonBackground = -1;
    int mBalloonValue = -1;
    int mFadedValue = 0;
    unsigned int mStyle = 0;
    float mBaseHeight = 0.0f;
    float mSizeX = 1.0f;
    float mSizeY = 1.0f;
    float mAlpha = 1.0f;
    float mPopSize = 1.0f;
    bool mShowOverInactive = false;
    int mResetValue = 0;
    int mPriority = 0;
    int mCustomSprite = 0;
    SimObject* mpObject = nullptr;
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
