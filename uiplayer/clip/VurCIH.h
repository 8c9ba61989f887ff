// The handle of every placed character: the collected script value (type
// 12) that owns a character instance, holds the instance name, the parent
// and sibling links, and a flag word that drives ticking, teardown and the
// lifetime of unloaded movies. Scripts reach clips through it; the display
// lists link it; the animation target queues its events.
#pragma once

#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterInst.h"
#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurValue.h"

#include <cstdint>
#include <string>

class VurNativeHash;

// Where clip code calls function values. The interpreter's function calls
// fill it; until then a built-in function is called directly and a script
// function has no defining holder.
struct VurFunctionCalls
{
    // Calls function with this and the top count operands; its result is
    // left on the operand stack.
    void (*call)(VurValue* function, VurValue* thisValue, int count);
    // The holder a script function was defined in, null for others.
    VurCIH* (*definingHolder)(VurValue* function);
    // A copy of a script function bound to clip (referenced once).
    VurValue* (*duplicateFor)(VurValue* function, VurCIH* clip);
};
extern VurFunctionCalls gVurFunctionCalls;
void VurDefaultFunctionCalls();

// Where loadMovie and unloadMovie send a movie (gVurMovieLoader, with the
// interpreter's URL opcodes).

struct VurClipEvent
{
    const char* name;
    std::uint32_t flag;
    int stringCode;
};
extern const VurClipEvent _aClipEvents[17];

namespace vurevent
{
constexpr std::uint32_t kLoad = 0x1;
constexpr std::uint32_t kEnterFrame = 0x2;
constexpr std::uint32_t kUnload = 0x4;
constexpr std::uint32_t kInitialize = 0x200;
constexpr std::uint32_t kPress = 0x400;
constexpr std::uint32_t kRollOver = 0x2000;
constexpr std::uint32_t kRollOut = 0x4000;
constexpr std::uint32_t kKeyPress = 0x20000;
constexpr std::uint32_t kConstruct = 0x40000;
constexpr std::uint32_t kInputMask = 0xBFCF8;
constexpr std::uint32_t kScanMask = 0xBFDFF;
} // namespace vurevent

class VurCIH : public VurValueGC
{
public:
    static constexpr int kType = kVurCIH;

    static constexpr std::uint32_t kASChanged = 0x80000000u;
    static constexpr std::uint32_t kStateMask = 0x60000000u;
    static constexpr std::uint32_t kHasClass = 0x10000000u;
    static constexpr std::uint32_t kInCtor = 0x08000000u;
    static constexpr std::uint32_t kInRemList = 0x04000000u;
    static constexpr std::uint32_t kDirty = 0x02000000u;
    static constexpr std::uint32_t kZombieMask = 0x01FFFE00u;

    enum State
    {
        kLive = 0,
        kZombie = 1,
        kRemoved = 2,
        kPendingLoad = 3,
    };

    // A rooted holder with a new instance of character (a level placeholder
    // for none) under parent; null when the pool has no memory.
    static VurCIH* Create(const VurCharacter* character, VurCIH* parent);
    // A root movie's holder: the file's root instance under parent (null:
    // a level).
    static VurCIH* CreateAnimation(std::shared_ptr<VurFile> file, VurCIH* parent);
    static void RegisterOps();
    // The shared empty handle, `gpUndefinedCIH`: made at the timeline's
    // start-up, forgotten at its shutdown and freed by the collector's
    // clean-all pass that follows.
    static void CreateEmptyHandle();
    static void ForgetEmptyHandle();

    VurCIH(const VurCharacter* character, VurCIH* parent);
    // The handle that stands for no clip (type 37): no instance, no parent.
    struct NoneTag
    {
    };
    explicit VurCIH(NoneTag);
    // Frees the rotation cell; the name goes with the handle.
    ~VurCIH();

    // Fields.
    const QZStringC& Name() const { return mName; }
    void SetName(const char* name) { mName = name ? name : ""; }
    std::uint32_t Flags() const { return mFlags; }
    int GetCIHState() const { return static_cast<int>((mFlags & kStateMask) >> 29); }
    void SetCIHState(int state) { mFlags = (mFlags & ~kStateMask) | ((static_cast<std::uint32_t>(state) & 3u) << 29); }
    bool GetHasClassFlag() const { return (mFlags & kHasClass) != 0; }
    void SetHasClassFlag(int on) { SetFlag(kHasClass, on != 0); }
    bool IsASChanged() const { return (mFlags & kASChanged) != 0; }
    void SetASChanged(bool on) { SetFlag(kASChanged, on); }
    bool IsInCtor() const { return (mFlags & kInCtor) != 0; }
    void SetInCtor(bool on) { SetFlag(kInCtor, on); }
    bool GetInRemList() const { return (mFlags & kInRemList) != 0; }
    void SetInRemList(bool on) { SetFlag(kInRemList, on); }
    bool IsDirty() const { return (mFlags & kDirty) != 0; }
    std::int16_t GetZombieCount() const { return static_cast<std::int16_t>((mFlags & kZombieMask) >> 9); }
    void IncZombieCount();
    void DecZombieCount();
    std::int32_t GetCreatedOnFrame() const { return mCreatedOnFrame; }
    // Kept as a signed 14-bit value.
    void SetCreatedOnFrame(std::int32_t frame);

    VurCIH* Previous() const { return mPrevious; }
    VurCIH* Next() const { return mNext; }
    void SetLinks(VurCIH* previous, VurCIH* next)
    {
        mPrevious = previous;
        mNext = next;
    }
    // The last rotation script set, in degrees; null until one is set.
    const float* Rotation() const { return mRotation; }
    VurCIH* Parent() const { return mParent; }
    void SetParent(VurCIH* parent);

    // Instance and its kinds.
    VurCharacterInst* GetCharacterInst() const { return mInst; }
    VurCharacterSpriteInstBase* GetSpriteInstBase() const { return static_cast<VurCharacterSpriteInstBase*>(mInst); }
    VurCharacterAnimationInst* GetAnimationInst() const { return static_cast<VurCharacterAnimationInst*>(mInst); }
    VurCharacterTextInst* GetDynamicTextInst() const { return static_cast<VurCharacterTextInst*>(mInst); }
    VurCharacterSpriteInst* GetSpriteInst() const { return static_cast<VurCharacterSpriteInst*>(mInst); }
    VurCharacterMorphInst* GetMorphInst() const { return static_cast<VurCharacterMorphInst*>(mInst); }
    std::uint32_t Kind() const { return mInst ? mInst->Kind() : 0; }
    bool IsLevelInst() const { return Kind() == kInstLevel; }
    bool IsAnimationInst() const { return Kind() == kInstAnimation; }
    bool IsSpriteInstBase() const { return Kind() == kInstSprite || Kind() == kInstAnimation; }
    bool IsSpriteInst() const { return Kind() == kInstSprite || Kind() == kInstCustomSprite; }
    bool IsButtonInst() const { return Kind() == kInstButton; }
    bool IsShapeInst() const { return Kind() == kInstShape; }
    bool IsStaticTextInst() const { return Kind() == kInstStaticText; }
    bool IsDynamicTextInst() const { return Kind() == kInstDynamicText; }
    bool IsMorphInst() const { return Kind() == kInstMorph; }
    // The handle that stands for no clip, `gpUndefinedCIH`.
    bool IsNone() const { return getVtblIndex() == kVurCIHNone; }
    VurNativeHash* GetNativeHash() const { return mInst ? mInst->NativeHash(false) : nullptr; }
    std::int16_t GetDepth() const { return mInst ? mInst->RenderItem().depth : 0; }
    void SetDepth(std::int32_t depth);
    const VurMatrix& GetPositionMatrixConst() const;
    VurMatrix& GetPositionMatrixWritable() { return mInst->GetRenderItemWritable().matrix; }
    VurCXForm& GetColorMatrixWritable() { return mInst->GetRenderItemWritable().cxform; }
    // The current frame of a sprite-like holder, -1 for others.
    std::int32_t CurrentFrame() const { return IsSpriteInstBase() ? GetSpriteInstBase()->currentFrame : -1; }

    // Tree queries.
    VurCIH* GetRootAnimation();
    int GetParentCount() const;
    int GetDepthOfParentAt(int i) const;
    bool CheckIfHigher(const VurCIH* other) const;
    bool IsParent(const VurCIH* p) const;
    bool IsVisible() const;
    VurCIH* GetFirstChild() const;
    VurDisplayListState* GetDisplayListState() const;
    VurDisplayList* GetDisplayList() const;
    // The file whose movie this holder's instance plays or belongs to.
    VurFile* OwnerFile() const;

    // Lifecycle.
    VurCIH* InsertChild(VurCIH* parentForClip, const VurCharacter* character, std::int32_t depth, const char* name,
                        VurValue* initObject);
    void ReplaceZombieChild(VurCIH* newChild, VurCIH* zombie);
    void SetCharacterInst(VurCharacterInst* inst, bool moveRenderData);
    void Remove(bool keepInstance);
    void ClearCIH(bool keepInstance);
    void ForceCleanNativeHash();
    void SetDirtyState(bool dirty, bool propagate);
    void SetIsPlaying(bool playing);

    // Frames.
    // One frame step of a playing sprite and its children; the results of
    // the children's ticks ORed.
    int tick();
    // A sprite with a "_type" member is a custom control the host draws:
    // true for one, with its texts brought up to date. The context is not
    // read.
    bool ProcessCustomControls(void* context);
    void jumpToFrame(std::int32_t frame);

    // Masks.
    void SetMask(VurValue* mask);
    VurCIH* GetMask() const;
    bool HasMask() const;
    bool IsMask() const;

    // Bounds, in the parent's coordinates (0, 0, 0, 0 when empty) and on
    // the stage.
    void GetBoundingRect(const VurMatrix& matrix, VurRect& rect) const;
    void GetBoundingRect(VurRect& rect) const;
    void GetGlobalBoundingRect(VurRect& rect) const;

    // Events.
    void SetEventHandler(std::uint32_t flag);
    void RemoveEventHandler(std::uint32_t flag);
    bool HasClipEvent(std::uint32_t flag) const;
    bool HasEventMember(std::uint32_t flag) const;
    bool HasEvent(std::uint32_t flag) const { return HasClipEvent(flag) || HasEventMember(flag); }
    bool FindAndSetEvents();
    bool AddRollOver();
    bool SubRollOver();
    bool queueClipEvents(std::uint32_t flag, const VurInput& input, int withMembers);

    // Script members: the display properties, the clip's read-only members
    // and global functions, its name and its event handlers. Lookup gives
    // null and Set false where the member table answers instead.
    static VurValue* MemberLookup(VurValue* value, const QZStringC* name);
    static bool MemberSet(VurValue* value, const QZStringC* name, VurValue* newValue);
    // The layout step of a dynamic text field: the text read again from its
    // variable (in the nearest clip from root up), then, when the layout is
    // stale, one host request (none for an empty text) whose box, measures
    // and autoSize move are kept.
    static void EnsureStringAllocated(VurCIH* field, VurCIH* root);
    // Binds a timeline-placed sprite to the class registered for its
    // symbol and runs the constructor on it, after its first frame.
    void AssociateInstToClass();
    // Drops the cached method values, at the timeline's shutdown.
    static void CleanNativeFunctions();
    // Properties by number: 0 x, 1 y, 2 and 3 the scales, 4 width, 5
    // height, 6 rotation, 7 alpha, 8 to 10 the colour offsets, 11 visible.
    float GetProceduralProperty(int property) const;
    void SetProceduralProperty(int property, float value, bool scriptChanged);
    // The path scripts name the clip by: dotted from its level, or slashed
    // ("/" for level 0 itself); a clip without a name is named for its depth.
    QZStringC GetName(bool dotted);

    // Collector hooks.
    void RegisterReferencesOwn();
    void DestroyGCPointersOwn();

private:
    void SetFlag(std::uint32_t bit, bool on) { mFlags = on ? mFlags | bit : mFlags & ~bit; }
    void ReleaseHolder();
    void TellUnloaded(int kind, const VurFile* file) const;
    void DeleteInstance(VurCharacterInst* inst);

    QZStringC mName;
    std::uint32_t mFlags = 0;
    std::int16_t mCreatedOnFrame = -1;
    VurCIH* mPrevious = nullptr;
    VurCIH* mNext = nullptr;
    VurCIH* mParent = nullptr;
    VurCharacterInst* mInst = nullptr;
    float* mRotation = nullptr;
};

// The one handle that stands for no clip: type 37, never counted, rooted,
// named "EmptyCIH". Made by the timeline's start-up, null outside it.
extern VurCIH* gpUndefinedCIH;

// Where a removed clip's pending movie load is cancelled (the linker's, once
// there is one); nothing happens while it is null.
using VurCancelLoad = void (*)(VurCIH* holder);
extern VurCancelLoad gVurCancelLoad;

// The host's word on an unloaded movie's root: kind 0 when it became a
// zombie, 1 when it was removed for want of zombie room; then 0, the clip's
// name and the movie's file name. Optional: nothing is called while null.
using VurUnloadCallback = void (*)(int kind, int zero, const char* clip, const char* file);
extern VurUnloadCallback gVurUnloadCallback;

// The member names that link a mask and the clip it masks.
extern const char kMaskMaster[];
extern const char kMaskSlave[];
