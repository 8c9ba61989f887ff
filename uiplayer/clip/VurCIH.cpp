/*
 * Implements the holder that ties one character instance to its place in the clip tree and makes
 * it usable as a reference-counted, garbage-collected script value. A tick binds a class if
 * needed, advances the timeline, queues frame actions and events, then ticks the children. The
 * dirty flag records whether the subtree needs that work next time. Remove leads into ClearCIH,
 * which undoes mask links, runs unload handlers, and then either frees the instance or parks the
 * holder in the zombie vector. Scripts are reached through the shared interpreter stack, the
 * current animation target's queue and the replaceable calls in gVurFunctionCalls.
 */
#include "uiplayer/clip/VurCIH.h"

#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/VurValueWithHash.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValueSystem.h"

// A mask link is stored as two members, one in each clip's native hash. The masked clip keeps its
// mask under kMaskMaster, and the mask keeps the clip it covers under kMaskSlave. Both must be set
// and unset together.
const char kMaskMaster[] = "#!MASKMASTER!#";
const char kMaskSlave[] = "#!MASKSLAVE!#";

// Each entry has its own flag bit, so a search by a single flag finds one name at most.
// FindAndSetEvents walks the table from name to flag, and queueClipEvents from flag to name.
const VurClipEvent _aClipEvents[17] = {
    {"onEnterFrame", 0x2, 56},     {"onPress", 0x400, 64},
    {"onRelease", 0x800, 65},      {"onReleaseOutside", 0x1000, 66},
    {"onMouseDown", 0x10, 60},     {"onMouseUp", 0x20, 62},
    {"onMouseMove", 0x8, 61},      {"onKeyUp", 0x80, 58},
    {"onKeyDown", 0x40, 57},       {"onLoad", 0x1, 59},
    {"onUnload", 0x4, 69},         {"onData", 0x100, 53},
    {"onRollOver", 0x2000, 68},    {"onRollOut", 0x4000, 67},
    {"onDragOver", 0x8000, 55},    {"onDragOut", 0x10000, 54},
    {"onMouseWheel", 0x80000, 63},
};

namespace
{

// Whatever the function is, the count arguments are replaced by exactly one result, which the
// caller must pop, as ClearCIH does after calling an unload handler.
void DefaultCall(VurValue* function, VurValue* thisValue, int count)
{
    VurValue* result = nullptr;
    // Anything but a native function, null included, is not run here and yields the undefined
    // value.
    if (function && function->isNativeFunction())
        result = static_cast<VurNativeFunction*>(function)->Function()(thisValue, count);
    // The arguments are popped after the native call, since the function is given just their count
    // and needs them on the stack while it runs.
    gVurActionInterpreter.stackSafePop(count);
    gVurActionInterpreter.stackPush(result ? result : gpUndefinedValue);
}

VurCIH* DefaultDefiningHolder(VurValue*)
{
    // Null never equals a clip, so with this default queueClipEvents sends every inherited handler
    // through duplicateFor.
    return nullptr;
}

VurValue* DefaultDuplicate(VurValue* function, VurCIH*)
{
    // The same function comes back with one more reference, so the caller can release the result
    // whether or not it is a real copy.
    function->AddRef();
    return function;
}

void Unset(VurCIH* holder, const char* name)
{
    // A null holder, or one without a hash table, is accepted and nothing happens.
    if (VurNativeHash* table = holder ? holder->GetNativeHash() : nullptr)
        table->Unset(name);
}

VurValue* Member(const VurCIH* holder, const char* name)
{
    // Asks the holder's own table, where findChild is used when an inherited member will do as
    // well.
    VurNativeHash* table = holder ? holder->GetNativeHash() : nullptr;
    return table ? table->Lookup(name) : nullptr;
}

} // namespace

VurFunctionCalls gVurFunctionCalls{DefaultCall, DefaultDefiningHolder, DefaultDuplicate};

void VurDefaultFunctionCalls()
{
    // Puts all three defaults back, undoing whatever replacements were installed in
    // gVurFunctionCalls.
    gVurFunctionCalls = VurFunctionCalls{DefaultCall, DefaultDefiningHolder, DefaultDuplicate};
}

// ---------------------------------------------------------------------------

void VurCIH::RegisterOps()
{
    VurValueOps ops;
    ops.garbageCollected = true;
    ops.containsNativeHash = true;
    ops.getNativeHash = [](VurValue* self) -> void* { return static_cast<VurCIH*>(self)->GetNativeHash(); };
    // Lookup and set work on the receiver and ignore the value the operation was dispatched on, so
    // a member is sought in the clip the script named.
    ops.objectMemberLookup = [](VurValue*, VurValue* receiver, const QZStringC* name) {
        return VurCIH::MemberLookup(receiver, name);
    };
    ops.objectMemberSet = [](VurValue*, VurValue* receiver, const QZStringC* name, VurValue* value) {
        return VurCIH::MemberSet(receiver, name, value);
    };
    ops.getHasClass = [](const VurValue* self) { return static_cast<const VurCIH*>(self)->GetHasClassFlag() ? 1 : 0; };
    ops.setHasClass = [](VurValue* self, int on) { static_cast<VurCIH*>(self)->SetHasClassFlag(on); };
    ops.registerReferences = [](VurValue* self) { static_cast<VurCIH*>(self)->RegisterReferencesOwn(); };
    ops.preDestroy = [](VurValue* self) { vurhost::NotifyPreDestruction(self); };
    ops.destroyGCPointers = [](VurValue* self) { static_cast<VurCIH*>(self)->DestroyGCPointersOwn(); };
    // Releases go through ReleaseHolder because zombies and suspended deletions need more than a
    // plain decrement.
    ops.release = [](VurValue* self) { static_cast<VurCIH*>(self)->ReleaseHolder(); };
    ops.deleteThis = [](VurValue* self) {
        auto* holder = static_cast<VurCIH*>(self);
        // The destructor frees just mRotation, so the parent reference and the instance have to be
        // given up before the memory goes.
        holder->DestroyGCPointersOwn();
        VurDeleteGC<VurCIH>(self);
    };
    VurRegisterValueOps(kVurCIH, ops);

    // The empty handle is shared and never counted; only shutdown frees it.
    VurValueOps none = ops;
    // Starts from the ordinary operations and removes those tied to counting. Deletion goes
    // straight to the allocator, because the NoneTag constructor takes no parent reference and
    // creates no instance.
    none.counted = false;
    none.release = nullptr;
    none.preDestroy = nullptr;
    none.deleteThis = VurDeleteGC<VurCIH>;
    VurRegisterValueOps(kVurCIHNone, none);
}

VurCIH* gpUndefinedCIH = nullptr;
VurCancelLoad gVurCancelLoad = nullptr;
VurUnloadCallback gVurUnloadCallback = nullptr;

// Repeated calls keep the handle that already exists, so pointers to it stay equal.
void VurCIH::CreateEmptyHandle()
{
    if (!gpUndefinedCIH)
        gpUndefinedCIH = VurCreateGC<VurCIH>(NoneTag{});
}

void VurCIH::ForgetEmptyHandle()
{
    // Slots all over the heap may still hold it, so the collector's final
    // pass frees it with everything else rather than this.
    if (gpUndefinedCIH)
        gpUndefinedCIH->setGCRoot(0);
    // With the pointer cleared, a later CreateEmptyHandle makes a new handle.
    gpUndefinedCIH = nullptr;
}

VurCIH* VurCIH::Create(const VurCharacter* character, VurCIH* parent)
{
    return VurCreateGC<VurCIH>(character, parent);
}

// Without a file the result is still a holder, with the instance its constructor made for a null
// character.
VurCIH* VurCIH::CreateAnimation(std::shared_ptr<VurFile> file, VurCIH* parent)
{
    VurCIH* holder = Create(nullptr, parent);
    if (!holder || !file)
        return holder;
    // The root is read in a statement of its own, before the file pointer is moved. Inside one
    // argument list the order would be unspecified and the move could come first.
    const VurCharacter* root = file->Root();
    holder->SetCharacterInst(new VurCharacterAnimationInst(root, std::move(file)), false);
    // The constructor judged the kind of the earlier instance, so the holder and its ancestors are
    // marked again now that it is an animation.
    holder->SetDirtyState(true, true);
    return holder;
}

// The new holder takes a counted reference to its parent and makes itself a collector root.
// ClearCIH drops the root when it frees the instance, while DestroyGCPointersOwn gives back the
// parent.
VurCIH::VurCIH(const VurCharacter* character, VurCIH* parent) : VurValueGC(kVurCIH, CIH_ONLY)
{
    mParent = parent;
    if (parent)
        parent->AddRef();
    incGCRoot();
    mInst = VurCharacterInst::CreateCharacterInst(character);
    // The kind is known only once mInst is set. Kinds that have work to do in a tick start dirty
    // and mark their ancestors, so that the next tick from the top reaches them; other kinds start
    // clean.
    const std::uint32_t kind = Kind();
    const bool ticking = kind == kInstButton || kind == kInstSprite || kind == kInstMorph || kind == kInstAnimation ||
                         kind == kInstCustomSprite;
    SetDirtyState(ticking, ticking);
}

// The highest reference count and a root together keep the shared handle alive until
// ForgetEmptyHandle takes the root away.
VurCIH::VurCIH(NoneTag) : VurValueGC(kVurCIHNone, CIH_ONLY)
{
    mName = "EmptyCIH";
    setIsDefined(true);
    setRefCount(kMaxRefCount);
    incGCRoot();
}

VurCIH::~VurCIH()
{
    // mRotation lives outside the collected heap, so the collector would not reclaim it; the size
    // passed is that of the one float it holds.
    if (mRotation)
        VurNonGCFree(mRotation, sizeof(float));
}

void VurCIH::ReleaseHolder()
{
    // The zombie vector's reference keeps a zombie.
    if (GetCIHState() == kZombie && getRefCount() == 1)
        return;
    // The count still drops while deletions are suspended, but a holder that reaches zero then is
    // left in memory instead of being deleted here.
    if (DecrementVurValue() != 0)
        return;
    if (sbSuspendRefcountDeletions)
        return;
    ForceDelete();
}

// Keeps the low 14 bits and extends the sign, giving a range of -8192 to 8191. For -1 the mask
// leaves 16383; bit 0x2000 is set, so 16384 is subtracted and -1 comes back. 8191 lacks that bit
// and stays as it is.
void VurCIH::SetCreatedOnFrame(std::int32_t frame)
{
    // Signed 14 bits.
    std::int32_t v = frame & 0x3fff;
    if (v & 0x2000)
        v -= 0x4000;
    mCreatedOnFrame = static_cast<std::int16_t>(v);
}

// The count shares mFlags with other bits and starts at bit 9, so a count going from 2 to 3 is
// stored as 3 << 9, or 0x600. The mask keeps a large count from spilling into neighbouring flags.
void VurCIH::IncZombieCount()
{
    const std::uint32_t count = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(GetZombieCount() + 1))) << 9;
    mFlags = (mFlags & ~kZombieMask) | (count & kZombieMask);
}

void VurCIH::DecZombieCount()
{
    const std::int16_t next = static_cast<std::int16_t>(GetZombieCount() - 1);
    const std::uint32_t count = static_cast<std::uint32_t>(static_cast<std::uint16_t>(next)) << 9;
    mFlags = (mFlags & ~kZombieMask) | (count & kZombieMask);
    // Runs on the step from 1 to 0, after the new count has been written, so that code reached
    // from here reads zero.
    if (next == 0)
        VurUpdateZombieVector(false);
}

// The new parent is referenced before the old one is released, so passing the current parent again
// cannot free it in between. Display lists are not touched; moving the clip between them is up to
// the caller.
void VurCIH::SetParent(VurCIH* parent)
{
    if (parent)
        parent->AddRef();
    VurCIH* old = mParent;
    mParent = parent;
    if (old)
        old->Release();
}

// The depth belongs to the render item and is narrowed to 16 bits. A holder without an instance
// ignores the call.
void VurCIH::SetDepth(std::int32_t depth)
{
    if (mInst)
        mInst->GetRenderItemWritable().depth = static_cast<std::int16_t>(depth);
}

// The identity stands in when there is no instance, so walks up the parents can multiply without a
// test. Otherwise the reference points into the instance and must not be kept after that is
// replaced.
const VurMatrix& VurCIH::GetPositionMatrixConst() const
{
    static const VurMatrix kIdentity;
    return mInst ? mInst->RenderItem().matrix : kIdentity;
}

// ---------------------------------------------------------------------------

VurCIH* VurCIH::GetRootAnimation()
{
    // The search begins with this holder, so an animation or level is its own root. Null means the
    // chain ended without finding either.
    for (VurCIH* h = this; h; h = h->mParent)
    {
        if (h->IsAnimationInst() || h->IsLevelInst())
            return h;
    }
    return nullptr;
}

int VurCIH::GetParentCount() const
{
    int n = 0;
    for (const VurCIH* h = mParent; h; h = h->mParent)
        ++n;
    return n;
}

// Index 0 is the topmost ancestor and GetParentCount() is this holder. With two ancestors, index 0
// takes two steps up, index 2 takes none, and index 3 gives -1.
int VurCIH::GetDepthOfParentAt(int i) const
{
    const int count = GetParentCount();
    if (i > count)
        return -1;
    const VurCIH* h = this;
    for (int k = 0; k < count - i; ++k)
        h = h->mParent;
    return h->GetDepth();
}

// Compares the two paths from the top down, and the first differing depth decides. With depths 0,
// 5, 1 here and 0, 3, 9 in the other, index 1 settles it: 5 is above 3, and the last level is not
// looked at. A path that has run out counts as -1. The other holder must not be null.
bool VurCIH::CheckIfHigher(const VurCIH* other) const
{
    if (other == this || !mParent)
        return false;
    for (int i = 0; i <= GetParentCount(); ++i)
    {
        const int mine = GetDepthOfParentAt(i);
        const int theirs = other->GetDepthOfParentAt(i);
        if (mine != theirs)
            return mine > theirs;
    }
    return false;
}

// True for an ancestor at any distance, but not for the holder itself.
bool VurCIH::IsParent(const VurCIH* p) const
{
    for (const VurCIH* h = mParent; h; h = h->mParent)
    {
        if (h == p)
            return true;
    }
    return false;
}

// One hidden ancestor hides the clip, and so does one whose instance has already been cleared.
bool VurCIH::IsVisible() const
{
    for (const VurCIH* h = this; h; h = h->mParent)
    {
        if (!h->mInst || !(h->mInst->RenderItem().flags & VurRenderData::kVisible))
            return false;
    }
    return true;
}

// Null can mean a holder that is no sprite or a sprite whose list has no state, besides an empty
// list.
VurCIH* VurCIH::GetFirstChild() const
{
    VurDisplayListState* state = GetDisplayListState();
    return state ? state->First() : nullptr;
}

VurDisplayListState* VurCIH::GetDisplayListState() const
{
    return IsSpriteInstBase() ? GetSpriteInstBase()->displayList.State() : nullptr;
}

VurDisplayList* VurCIH::GetDisplayList() const
{
    return IsSpriteInstBase() ? &GetSpriteInstBase()->displayList : nullptr;
}

// An animation answers with the file its instance holds; other kinds go through their character
// and give null when they have none. It reads the instance, so ask before that is cleared.
VurFile* VurCIH::OwnerFile() const
{
    if (IsAnimationInst())
        return GetAnimationInst()->File();
    const VurCharacter* c = mInst ? mInst->Character() : nullptr;
    return c ? c->file : nullptr;
}

// ---------------------------------------------------------------------------

VurCIH* VurCIH::InsertChild(VurCIH* parentForClip, const VurCharacter* character, std::int32_t depth, const char* name,
                            VurValue* initObject)
{
    // The child goes into this holder's list. parentForClip lends nothing but its clip depth, and
    // may be null.
    VurDisplayList* list = GetDisplayList();
    if (!list)
        return nullptr;
    const std::int32_t clipDepth =
        parentForClip && parentForClip->mInst ? parentForClip->mInst->RenderItem().clipDepth : 0;
    VurCIH* child = list->placeObject(nullptr, depth, character, name, this, false, clipDepth, nullptr, nullptr,
                                      nullptr, 0, 0.0f, initObject);
    // The mark tells tick that the clip did not come from the timeline, so tick leaves out the
    // class binding.
    if (child && child->mInst)
        child->mInst->GetRenderItemWritable().flags |= VurRenderData::kCreatedDynamic;
    return child;
}

void VurCIH::ReplaceZombieChild(VurCIH* newChild, VurCIH* zombie)
{
    VurDisplayListState* state = GetDisplayListState();
    if (!state || !newChild || !zombie)
        return;
    // The newcomer takes over the name and render data, so it can be found and drawn as the zombie
    // was.
    newChild->mName = zombie->mName;
    if (newChild->mInst && zombie->mInst)
        newChild->mInst->CopyRenderDataFrom(*zombie->mInst);
    // The neighbour is noted before removal unlinks the zombie; otherwise the place for the new
    // child would be lost.
    VurCIH* previous = zombie->Previous();
    state->removeItem(zombie);
    VurAnimationTarget::AddToRemList(zombie);
    zombie->Release();
    state->insert(previous, newChild);
}

// The instance lets go of its collected pointers while it is still whole, and only then is it
// deleted. Null is accepted.
void VurCIH::DeleteInstance(VurCharacterInst* inst)
{
    if (!inst)
        return;
    inst->DestroyGCPointers();
    delete inst;
}

// The holder takes ownership of the new instance and deletes the old one. Null is turned into a
// level instance, so a call never leaves the holder empty.
void VurCIH::SetCharacterInst(VurCharacterInst* inst, bool moveRenderData)
{
    if (!inst)
        inst = new VurCharacterLevelInst();
    // Without this test the instance would be deleted at the end while the holder still used it.
    if (inst == mInst)
        return;
    VurCharacterInst* old = mInst;
    mInst = inst;
    if (!old)
        return;
    // Render data has to move across while the old instance still exists.
    if (moveRenderData)
        mInst->MoveRenderDataFrom(*old);
    if (old->Kind() == kInstAnimation && VurAnimationTarget::Current())
    {
        // The timers look the old instance up through this holder.
        mInst = old;
        VurAnimationTarget::Current()->RemoveTimerFunctions(this);
        mInst = inst;
    }
    DeleteInstance(old);
}

void VurCIH::Remove(bool keepInstance)
{
    if (gVurCancelLoad)
        gVurCancelLoad(this);
    // Pending actions go before ClearCIH runs, so actions queued by the unload events inside it
    // are not dropped by this call.
    if (VurAnimationTarget* target = VurAnimationTarget::Current())
        target->Queue().RemoveActionFor(this);
    ClearCIH(keepInstance);
    // If others still refer to a live holder, they will see an undefined value from now on.
    // Zombies and holders in the kRemoved state keep their defined mark.
    if (getRefCount() > 1 && GetCIHState() == kLive)
        setIsDefined(false);
    // Gives up one reference, so a caller that wants to go on using the holder needs another of
    // its own.
    Release();
}

void VurCIH::ClearCIH(bool keepInstance)
{
    // A zombie has already been through the unload steps and an undefined holder is already
    // cleared, so a second call must not repeat them.
    if (GetCIHState() == kZombie || isUndefined())
        return;
    SetFlag(kDirty, false);
    // The target forgets the holder while the instance is still in place, because removing timers
    // depends on finding the animation through it.
    VurAnimationTarget* target = VurAnimationTarget::Current();
    if (target)
    {
        target->LeaveSets(this);
        VurAnimationTarget::ForgetNewInst(this);
        if (IsAnimationInst())
            target->RemoveTimerFunctions(this);
    }
    // This clip is being masked: both stored members and the flags on both sides are cleared, or
    // the mask would go on naming a clip that is gone.
    if (VurCIH* mask = GetMask())
    {
        if (mask->mInst)
            mask->mInst->GetRenderItemWritable().flags &= ~VurRenderData::kIsMask;
        Unset(mask, kMaskSlave);
        Unset(this, kMaskMaster);
        if (mInst)
        {
            mInst->GetRenderItemWritable().flags &= ~VurRenderData::kHasMask;
            mInst->GetRenderItemWritable().maskedItem = nullptr;
        }
    }
    // The same clip may also serve as a mask, so the link is undone from that side too. The member
    // is checked to be a clip before the cast.
    if (IsMask())
    {
        VurValue* slave = Member(this, kMaskSlave);
        if (slave && slave->isCIH(true))
        {
            auto* masked = static_cast<VurCIH*>(slave);
            if (masked->mInst)
            {
                masked->mInst->GetRenderItemWritable().flags &= ~VurRenderData::kHasMask;
                masked->mInst->GetRenderItemWritable().maskedItem = nullptr;
            }
            Unset(masked, kMaskMaster);
        }
        mInst->GetRenderItemWritable().flags &= ~VurRenderData::kIsMask;
        Unset(this, kMaskSlave);
    }
    // During interpreter shutdown no handlers run and no zombie is made; the instance is simply
    // freed below.
    if (mInst && !gVurActionInterpreter.shuttingDown)
    {
        if (IsSpriteInstBase() && HasEvent(vurevent::kUnload))
        {
            // Unload actions authored on the clip run inside this call, because the instance they
            // work on is about to go.
            queueClipEvents(vurevent::kUnload, gNullInput, 1);
            VurValue* handler = findChild("onUnload", this);
            if (handler && (handler->isScriptFunction() || handler->isNativeFunction()))
            {
                gVurFunctionCalls.call(handler, this, 0);
                // Discards the one result that the call leaves on the stack.
                gVurActionInterpreter.stackSafePop(1);
            }
        }
        // A parentless holder at depth 0 is never kept as a zombie, whatever its count.
        const bool levelZero = !mParent && GetDepth() == 0;
        if (IsAnimationInst() && !levelZero && GetZombieCount() > 0)
        {
            VurFile* file = OwnerFile();
            if (VurZombieVector::Exists() && !VurZombieVector::Full())
            {
                // The children, the members and the values waiting for release are let go first,
                // since any of these can bring the zombie count down.
                GetSpriteInstBase()->displayList.clear(false);
                if (VurNativeHash* table = GetNativeHash())
                    table->ClearData();
                if (gpValuesToRelease)
                    gpValuesToRelease->ReleaseValues();
                // The count is read again after that clearing. If it has reached zero, the holder
                // takes the ordinary path below and its instance is freed.
                if (GetZombieCount() > 0)
                {
                    SetFlag(kASChanged | kHasClass, false);
                    SetReleaseAtEnd();
                    // This reference belongs to the zombie vector, and it is the one ReleaseHolder
                    // refuses to drop while the state is kZombie.
                    AddRef();
                    VurZombieVector::Push(this);
                    SetCIHState(kZombie);
                    if (file)
                        file->setState(VurFile::kStateUnloaded);
                    TellUnloaded(0, file);
                    VurPartialGarbageCollection();
                    // Returns with the instance still in place, unlike the paths that go on to
                    // delete it.
                    return;
                }
            }
            else
            {
                // With no vector or no room in it the holder cannot be parked, so the host is told
                // kind 1 and the instance is freed below despite the count.
                SetCIHState(kRemoved);
                TellUnloaded(1, file);
            }
        }
    }
    // Once it is no longer a root, the holder survives only as long as something refers to it.
    if (getGCRoot() > 0)
        setGCRoot(0);
    // mInst is replaced or nulled before the old instance is deleted, so code that runs during the
    // deletion cannot reach it through the holder. With keepInstance a level instance takes over
    // the render data, but not the old content.
    VurCharacterInst* old = mInst;
    if (keepInstance && old)
    {
        mInst = new VurCharacterLevelInst();
        mInst->CopyRenderDataFrom(*old);
    }
    else
    {
        mInst = nullptr;
    }
    DeleteInstance(old);
    SetFlag(kASChanged | kHasClass, false);
    vurhost::NotifyInstanceCleared(this);
}

// Kind 0 reports a holder kept as a zombie and kind 1 one whose instance is being freed. The
// callback is optional, and a null file is reported with an empty name.
void VurCIH::TellUnloaded(int kind, const VurFile* file) const
{
    if (gVurUnloadCallback)
        gVurUnloadCallback(kind, 0, mName.c_str(), file ? file->name.c_str() : "");
}

void VurCIH::ForceCleanNativeHash()
{
    if (mInst)
        mInst->DestroyNativeHash();
}

// Clearing affects this holder alone. Shapes and text have no timeline to run, so a request to
// mark them ends as clean.
void VurCIH::SetDirtyState(bool dirty, bool propagate)
{
    const std::uint32_t kind = Kind();
    if (!dirty || kind == kInstShape || kind == kInstDynamicText || kind == kInstStaticText || kind == 0)
    {
        SetFlag(kDirty, false);
        return;
    }
    SetFlag(kDirty, true);
    if (!propagate)
        return;
    // Stops at the first dirty ancestor, on the understanding that those above it were marked
    // along with it. This keeps repeated marking cheap in deep trees.
    for (VurCIH* h = mParent; h && !h->IsDirty(); h = h->mParent)
        h->SetFlag(kDirty, true);
}

// The holder must be a sprite, as the instance is used without a test. Starting marks the path up
// so that ticks arrive again; stopping leaves the dirty flag for the next tick to settle.
void VurCIH::SetIsPlaying(bool playing)
{
    VurCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    if (playing)
        sprite->flags |= VurCharacterSpriteInstBase::kPlaying;
    else
        sprite->flags &= ~VurCharacterSpriteInstBase::kPlaying;
    if (playing)
        SetDirtyState(true, true);
}

// ---------------------------------------------------------------------------

int VurCIH::tick()
{
    // A clean subtree is skipped until something marks it again.
    if (!IsDirty())
    {
        // Custom controls are refreshed even on a clean clip, since their members can change
        // without the timeline moving.
        ProcessCustomControls(nullptr);
        return 0;
    }
    if (!IsSpriteInstBase())
        return 1;
    // Holds the clip through the tick, because scripts run during class binding may remove it.
    AddRef();
    VurCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    const VurCharacter* movie = sprite->Character();
    sprite->actionGuard = 0;
    const bool first = sprite->currentFrame == -1;
    const bool firstTick = (sprite->flags & VurCharacterSpriteInstBase::kNotStarted) != 0;
    // A timeline clip of a registered class is bound before its first
    // frame; the binding ticks that frame itself, ahead of the constructor.
    static VurCIH* sAssociating = nullptr;
    if (firstTick && sAssociating != this && !(mInst->RenderItem().flags & VurRenderData::kCreatedDynamic))
    {
        // The binding ticks this same clip again, and sAssociating keeps that inner tick from
        // binding once more. The outer value is saved because binding one clip can lead to binding
        // another.
        VurCIH* outer = sAssociating;
        sAssociating = this;
        AssociateInstToClass();
        sAssociating = outer;
        // A cleared flag shows that the inner tick has already played the first frame; going on
        // would advance the clip twice.
        if (!(sprite->flags & VurCharacterSpriteInstBase::kNotStarted))
        {
            Release();
            return 1;
        }
    }
    // A stopped clip still gets its first frame, or it would have nothing to show.
    if (movie && (first || (sprite->flags & VurCharacterSpriteInstBase::kPlaying)))
    {
        // With 5 frames and the current one at 4, next is 5, so the clip loops to frame 0. With a
        // single frame next is 1, which matches neither branch, and the clip stays where it is
        // without queueing its actions again.
        const std::int32_t count = VurMovie::FrameCount(*movie);
        const std::int32_t next = sprite->currentFrame + 1;
        if (next < count)
        {
            sprite->currentFrame = next;
            // Cleared before the frame's controls run. The local firstTick keeps the earlier
            // value, so the load event further down is still queued.
            sprite->flags &= ~VurCharacterSpriteInstBase::kNotStarted;
            VurMovie::doFrameControls(*movie, sprite->displayList, this, next);
            sprite->actionGuard = -next;
            VurMovie::queueFrameActions(*movie, this, next);
            sprite->lastQueuedFrame = next;
            sprite->actionGuard = next;
        }
        else if (count > 1)
        {
            jumpToFrame(0);
        }
    }
    // A new clip hears its load, not an enter frame, on its first tick.
    if ((!firstTick || IsAnimationInst()) && HasEvent(vurevent::kEnterFrame))
        queueClipEvents(vurevent::kEnterFrame, gNullInput, 1);
    if (firstTick)
    {
        if (HasEvent(vurevent::kLoad))
            queueClipEvents(vurevent::kLoad, gNullInput, 1);
        sprite->flags &= ~VurCharacterSpriteInstBase::kNotStarted;
    }
    int children = 0;
    if (mInst == sprite && sprite->displayList.State())
        children = sprite->displayList.tick(0, false);
    // A clip with no enter frame handler that is stopped, or has at most one frame, stays dirty
    // only while a child does. Otherwise it needs a tick each time.
    bool dirty = true;
    const bool playing = (sprite->flags & VurCharacterSpriteInstBase::kPlaying) != 0;
    if (!HasEvent(vurevent::kEnterFrame) && (!playing || !movie || VurMovie::FrameCount(*movie) <= 1))
        dirty = children != 0;
    if (mInst == sprite)
        SetFlag(kDirty, dirty);
    ProcessCustomControls(nullptr);
    Release();
    return dirty ? 1 : 0;
}

bool VurCIH::ProcessCustomControls(void*)
{
    if (Kind() != kInstSprite || !mInst)
        return false;
    VurCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    VurNativeHash* table = sprite->NativeHash(false);
    const QZStringC typeName("_type");
    // The answer is kept after the first look, so a "_type" member added later does not turn an
    // ordinary sprite into a control by itself.
    if (sprite->GetCustomState() == VurCharacterSpriteInstBase::kCustomUnknown)
        sprite->SetCustomState(table && table->Lookup(typeName) ? VurCharacterSpriteInstBase::kCustomControl
                                                                : VurCharacterSpriteInstBase::kOrdinarySprite);
    if (!sprite->IsCustomControl())
        return false;
    // The host knows the control by its path and its kind, and reads its
    // settings from the members whose names begin with "_".
    sprite->customTarget = GetName(false);
    sprite->customProperties = urlEncodeCustomRender();
    VurValue* type = table ? table->Lookup(typeName) : nullptr;
    QZStringC text;
    if (type && type->isString())
        type->toString(text);
    sprite->customType = text;
    return true;
}

// A frame outside the timeline, or the current one, is ignored, and its actions are not queued
// again.
void VurCIH::jumpToFrame(std::int32_t frame)
{
    if (!IsSpriteInstBase())
        return;
    VurCharacterSpriteInstBase* sprite = GetSpriteInstBase();
    const VurCharacter* movie = sprite->Character();
    if (!movie)
        return;
    const std::int32_t count = VurMovie::FrameCount(*movie);
    if (frame < 0 || frame >= count || frame == sprite->currentFrame)
        return;
    // The next frame builds directly on what is displayed, so its controls can be applied to the
    // real list as in a tick.
    if (frame == sprite->currentFrame + 1)
    {
        sprite->currentFrame = frame;
        VurMovie::doFrameControls(*movie, sprite->displayList, this, frame);
    }
    else
    {
        // Other jumps are replayed into a temporary list and merged in one step, so clips present
        // before and after can be matched. From 2 to 5 frames 2, 3, 4 and 5 are replayed; from 5
        // back to 2, frames 0, 1 and 2, since controls cannot be run in reverse.
        const bool forward = frame > sprite->currentFrame;
        const bool firstTick = (sprite->flags & VurCharacterSpriteInstBase::kNotStarted) != 0;
        // Forward the current frame is replayed too, so that a place of its
        // own and a later move of the same depth meet in one entry.
        const std::int32_t start = !forward || firstTick || sprite->currentFrame < 0 ? 0 : sprite->currentFrame;
        VurPseudoDisplayList pseudo(this);
        for (std::int32_t f = start; f <= frame; ++f)
            VurMovie::DoTemporaryFrameControls(*movie, pseudo, f);
        sprite->currentFrame = frame;
        sprite->displayList.mergeState(pseudo, GetNativeHash(), forward);
    }
    sprite->actionGuard = frame;
    // Frames passed over contribute their display changes but not their actions; those of the
    // target frame alone are queued.
    VurMovie::queueFrameActions(*movie, this, frame);
    sprite->lastQueuedFrame = frame;
}

// ---------------------------------------------------------------------------

VurCIH* VurCIH::GetMask() const
{
    if (!mInst || !(mInst->RenderItem().flags & VurRenderData::kHasMask))
        return nullptr;
    // The member sits in a table that holds script values, so its type is checked before the cast.
    VurValue* mask = Member(this, kMaskMaster);
    return mask && mask->isCIH(true) ? static_cast<VurCIH*>(mask) : nullptr;
}

// On the masked clip maskedItem points to its mask, in spite of the name. Both the flag and the
// pointer must be set.
bool VurCIH::HasMask() const
{
    return mInst && (mInst->RenderItem().flags & VurRenderData::kHasMask) && mInst->RenderItem().maskedItem;
}

bool VurCIH::IsMask() const
{
    return mInst && (mInst->RenderItem().flags & VurRenderData::kIsMask);
}

// Null removes the mask, while a value that is not a clip is ignored and leaves the present mask
// in place.
void VurCIH::SetMask(VurValue* value)
{
    if (value && !value->isCIH(true))
        return;
    auto* mask = static_cast<VurCIH*>(value);
    // Unlinks the previous mask first, also when the same clip is being set again.
    if (VurCIH* old = GetMask())
    {
        if (old->mInst)
            old->mInst->GetRenderItemWritable().flags &= ~VurRenderData::kIsMask;
        Unset(old, kMaskSlave);
        Unset(this, kMaskMaster);
    }
    // If either side has no instance, no link can be made, so this clip ends up unmasked.
    if (!mask || !mInst || !mask->mInst)
    {
        if (mInst)
        {
            mInst->GetRenderItemWritable().flags &= ~VurRenderData::kHasMask;
            mInst->GetRenderItemWritable().maskedItem = nullptr;
        }
        return;
    }
    // A mask covers one clip at a time. The clip it served before loses its flag, pointer and
    // member, otherwise two clips would claim the same mask.
    if (mask->IsMask())
    {
        VurValue* former = Member(mask, kMaskSlave);
        if (former && former->isCIH(true))
        {
            auto* masked = static_cast<VurCIH*>(former);
            if (masked->mInst)
            {
                masked->mInst->GetRenderItemWritable().flags &= ~VurRenderData::kHasMask;
                masked->mInst->GetRenderItemWritable().maskedItem = nullptr;
            }
            Unset(masked, kMaskMaster);
        }
        mask->mInst->GetRenderItemWritable().flags &= ~VurRenderData::kIsMask;
        Unset(mask, kMaskSlave);
    }
    // The walk starts at the parent, so this clip's own position is not part of the matrix. The
    // result is a snapshot kept on the mask; later moves of an ancestor do not update it here.
    VurMatrix m;
    for (VurCIH* a = mParent; a; a = a->mParent)
        m = VurMultMatrix(m, a->GetPositionMatrixConst());
    mask->mInst->GetRenderItemWritable().flags |= VurRenderData::kIsMask;
    mask->mInst->GetRenderItemWritable().maskMatrix = m;
    if (VurNativeHash* table = mask->mInst->NativeHash(true))
        table->Set(kMaskSlave, this);
    if (VurNativeHash* table = mInst->NativeHash(true))
        table->Set(kMaskMaster, mask);
    mInst->GetRenderItemWritable().flags |= VurRenderData::kHasMask;
    mInst->GetRenderItemWritable().maskedItem = mask;
}

// ---------------------------------------------------------------------------

void VurCIH::GetBoundingRect(const VurMatrix& matrix, VurRect& rect) const
{
    // The caller's rectangle is widened, never reset, so siblings can add to the same one. Levels,
    // morphs and characters without a box leave it unchanged.
    if (!mInst || IsLevelInst())
        return;
    // The clip's own position is multiplied in here, so callers pass a matrix that leaves it out.
    const VurMatrix m = VurMultMatrix(matrix, GetPositionMatrixConst());
    if (IsSpriteInstBase())
    {
        GetSpriteInstBase()->displayList.GetBoundingRect(m, rect);
        return;
    }
    if (IsMorphInst())
        return;
    const VurCharacter* c = mInst->Character();
    if (!c || !c->file)
        return;
    VurRect box{};
    if (IsDynamicTextInst())
        // A field's box is its own: scripts size it and layouts grow it.
        box = GetDynamicTextInst()->box;
    else
    {
        // Zero means that the character type has no stored bounds.
        std::uint32_t bounds = 0;
        if (c->type == vurformat::kCharShape)
            bounds = c->at + vurformat::kShapeBounds;
        else if (c->type == vurformat::kCharStaticText)
            bounds = c->at + vurformat::kStaticBounds;
        if (!bounds)
            return;
        box = {c->file->F32(bounds), c->file->F32(bounds + 4), c->file->F32(bounds + 8), c->file->F32(bounds + 12)};
    }
    // All four corners are transformed, since a rotation can make any of them the extreme. For a
    // box from (0, 0) to (10, 20) and a=0, b=1, c=-1, d=0, corner (10, 20) lands on (-20, 10), and
    // the result spans x from -20 to 0 and y from 0 to 10.
    const float xs[2] = {box.xMin, box.xMax};
    const float ys[2] = {box.yMin, box.yMax};
    for (float x : xs)
    {
        for (float y : ys)
        {
            const float px = m.a * x + m.c * y + m.tx;
            const float py = m.b * x + m.d * y + m.ty;
            rect.xMin = std::min(rect.xMin, px);
            rect.yMin = std::min(rect.yMin, py);
            rect.xMax = std::max(rect.xMax, px);
            rect.yMax = std::max(rect.yMax, py);
        }
    }
}

void VurCIH::GetBoundingRect(VurRect& rect) const
{
    // The limits start inside out, so the first point added replaces all four.
    rect = VurRect{kVurRectEmpty, kVurRectEmpty, -kVurRectEmpty, -kVurRectEmpty};
    GetBoundingRect(VurMatrix{}, rect);
    // If nothing was added the limits are still inside out, and a zero rectangle is given instead.
    if (rect.xMin == kVurRectEmpty && rect.yMin == kVurRectEmpty && rect.xMax == -kVurRectEmpty &&
        rect.yMax == -kVurRectEmpty)
        rect = VurRect{0.0f, 0.0f, 0.0f, 0.0f};
}

void VurCIH::GetGlobalBoundingRect(VurRect& rect) const
{
    // Unlike the overload above, this one leaves the inside-out limits in place when the clip has
    // nothing to measure, so callers must expect them.
    rect = VurRect{kVurRectEmpty, kVurRectEmpty, -kVurRectEmpty, -kVurRectEmpty};
    VurMatrix m;
    for (VurCIH* a = mParent; a; a = a->mParent)
        m = VurMultMatrix(m, a->GetPositionMatrixConst());
    GetBoundingRect(m, rect);
}

// ---------------------------------------------------------------------------

void VurCIH::SetEventHandler(std::uint32_t flag)
{
    if (VurNativeHash* table = mInst ? mInst->NativeHash(true) : nullptr)
        table->SetEventHandler(flag);
}

void VurCIH::RemoveEventHandler(std::uint32_t flag)
{
    if (VurNativeHash* table = GetNativeHash())
        table->RemoveEventHandler(flag);
}

// Covers handlers authored as clip actions; HasEventMember covers those found as script members.
bool VurCIH::HasClipEvent(std::uint32_t flag) const
{
    return IsSpriteInstBase() && (GetSpriteInstBase()->ClipEventMask() & flag) != 0;
}

// Looks at flags recorded in the clip's table and then in the tables up its prototype chain. No
// member is searched by name, so a handler must have been recorded to be noticed.
bool VurCIH::HasEventMember(std::uint32_t flag) const
{
    VurNativeHash* table = GetNativeHash();
    if (!table)
        return false;
    if (table->EventFlags() & flag)
        return true;
    for (VurProtoWalk walk(const_cast<VurCIH*>(this)); walk.Advance();)
    {
        VurNativeHash* up = VurHashOf(walk.Current());
        if (up && (up->EventFlags() & flag))
            return true;
    }
    return false;
}

// Records events whose handlers can be found by name, inherited ones included. The result is true
// only if an input event was newly found, so a second call with nothing changed returns false.
bool VurCIH::FindAndSetEvents()
{
    VurNativeHash* table = GetNativeHash();
    if (!table)
        return false;
    bool input = false;
    for (const VurClipEvent& event : _aClipEvents)
    {
        if ((table->EventFlags() & event.flag) || !(event.flag & vurevent::kScanMask))
            continue;
        if (findChild(event.name, this))
        {
            table->SetEventHandler(event.flag);
            input = input || (event.flag & vurevent::kInputMask) != 0;
        }
    }
    return input;
}

// The count occupies bits 1 to 3 of the sprite flags. From flags 0x05 the count is 2; it becomes 3
// and the flags 0x07, with bit 0 kept. True marks the step from 0 to 1, when the first pointer
// arrives.
bool VurCIH::AddRollOver()
{
    if (!IsSpriteInstBase())
        return false;
    std::uint32_t& flags = GetSpriteInstBase()->flags;
    const std::uint32_t count = (((flags >> 1) & 7u) + 1u) & 7u;
    flags = (flags & ~0x0Eu) | (count << 1);
    return count == 1;
}

// True when the last one leaves. The three bits wrap, so a call at zero would give 7; each call
// must follow a matching AddRollOver.
bool VurCIH::SubRollOver()
{
    if (!IsSpriteInstBase())
        return false;
    std::uint32_t& flags = GetSpriteInstBase()->flags;
    const std::uint32_t count = (((flags >> 1) & 7u) - 1u) & 7u;
    flags = (flags & ~0x0Eu) | (count << 1);
    return count == 0;
}

namespace
{

// The bytes of a stream up to and with its end action; 0 when it does not
// decode.
std::uint32_t StreamLength(const VurFile& file, std::uint32_t stream)
{
    const vurformat::Block image = file.Source().image;
    const auto limit = static_cast<std::uint32_t>(image.size());
    std::string reason;
    vurformat::Instruction ins;
    for (std::uint32_t at = stream; at < limit; at = ins.next)
    {
        if (!vurformat::DecodeInstruction(image, at, limit, ins, reason))
            return 0;
        if (ins.op == 0)
            return ins.next - stream;
    }
    return 0;
}

// A clip action run as a function of the clip, so that its locals stay its
// own and "this" is the clip.
void RunClipActionBlock(const VurFile& file, std::uint32_t stream, VurCIH* clip, const char* name)
{
    VurActionInterpreter& interp = gVurActionInterpreter;
    VurScriptFunctionBase::Definition definition;
    definition.source = &file.Source();
    definition.body = stream;
    definition.bodyLength = StreamLength(file, stream);
    definition.dictionaryCount = interp.dictionaryCount;
    definition.dictionaryValues = interp.dictionaryValues;
    // Zero means the stream ran out or did not decode, and such an action is not run at all.
    if (definition.bodyLength == 0)
        return;
    VurScriptFunctionBase* block = VurScriptFunctionBase::CreateByteCodeBlock(definition, name, clip, nullptr);
    if (!block)
        return;
    // The reference keeps the block alive through its own call and is given back at the end.
    block->AddRef();
    const int token = interp.PrepareForExecution();
    // A failed push is remembered so that the pop below cannot remove an entry belonging to
    // someone else.
    const bool pushed = interp.targetStack().Push(clip);
    VurValue* result = interp.callFunctionValue(clip, block, 0, nullptr);
    result->Release();
    if (pushed)
        interp.targetStack().pop();
    VurScriptFunctionBase::PopStaticData(token);
    block->Release();
}

} // namespace

// Handles authored clip actions first and script members second. The result tells whether anything
// was queued or run.
bool VurCIH::queueClipEvents(std::uint32_t flag, const VurInput& input, int withMembers)
{
    if (IsDynamicTextInst() || !HasEvent(flag))
        return false;
    VurAnimationTarget* target = VurAnimationTarget::Current();
    bool queued = false;
    if (IsSpriteInstBase() && HasClipEvent(flag))
    {
        VurCharacterSpriteInstBase* sprite = GetSpriteInstBase();
        const VurFile* file = sprite->clipFile;
        const std::uint32_t clip = sprite->clipActions;
        const std::int32_t count = file && clip ? file->S32(clip + vurformat::kClipCount) : 0;
        for (std::int32_t e = 0; e < count; ++e)
        {
            const std::uint32_t at = file->U32(clip + vurformat::kClipEvents) + vurformat::kEventSize * e;
            const std::uint32_t bits = file->U32(at + vurformat::kEventFlags);
            // One record can serve several events, so its bits are tested against the flag rather
            // than compared for equality.
            if (!(bits & flag))
                continue;
            const std::uint32_t stream = file->U32(at + vurformat::kEventStream);
            if (flag == vurevent::kInitialize || flag == vurevent::kConstruct || flag == vurevent::kUnload)
            {
                // Run now, as an "onLoad" or "onUnload" of this clip would.
                RunClipActionBlock(*file, stream, this, flag == vurevent::kInitialize ? "onLoad" : "onUnload");
                // Ends at the first matching record: later records and member handlers are not
                // considered for these events. ClearCIH calls an unload member by itself.
                return true;
            }
            if (!target)
                continue;
            // In these assignments the queue call stands before the old result, because the other
            // order would skip it once something had been queued.
            if (flag == vurevent::kEnterFrame)
                queued = target->AddActionFront(file, stream, this, gNullInput) || queued;
            else if (flag == vurevent::kKeyPress)
            {
                // The key is in the bits from 17 up: an input word of 0x1A0000 shifted right by 17
                // gives 13 and matches a record whose key is 13.
                if ((input.word >> 17) == file->U32(at + vurformat::kEventKey))
                    queued = target->AddActionFront(file, stream, this, input) || queued;
            }
            else
                queued = target->AddActionBack(file, stream, this, input) || queued;
        }
    }
    if (!withMembers || !HasEventMember(flag) || !target)
        return queued;
    const VurClipEvent* event = nullptr;
    for (const VurClipEvent& e : _aClipEvents)
    {
        if (e.flag & flag)
        {
            event = &e;
            break;
        }
    }
    // Events without a script name, such as those missing from the table, end here with the
    // authored actions alone.
    if (!event)
        return queued;
    const bool backOwn = flag & (vurevent::kRollOut | vurevent::kRollOver);
    if (VurValue* own = Member(this, event->name))
    {
        if (backOwn)
            return target->AddFunctionBack(this, own, 0, input) || queued;
        return target->AddFunctionFront(this, own, 0, input) || queued;
    }
    VurValue* inherited = findChild(event->name, this);
    if (!inherited || inherited->isNone() || inherited->isUndefined())
        return queued;
    VurValue* handler = inherited;
    bool copied = false;
    VurCIH* definer = gVurFunctionCalls.definingHolder(inherited);
    // A handler defined for another holder is bound to this clip before it is queued.
    if (definer != this)
    {
        handler = gVurFunctionCalls.duplicateFor(inherited, this);
        if (!handler)
            return queued;
        copied = true;
        // The copy is a root: only the queue refers to it.
        if (handler != inherited)
            handler->incGCRoot();
    }
    // An inherited load handler goes to the back with the roll events, whereas the clip's own goes
    // to the front.
    const bool back = flag & (vurevent::kRollOut | vurevent::kRollOver | vurevent::kLoad);
    const bool added =
        back ? target->AddFunctionBack(this, handler, 0, input) : target->AddFunctionFront(this, handler, 0, input);
    // Gives back the reference that duplicateFor returned, which is also right when it returned
    // the same function.
    if (copied)
        handler->Release();
    return added || queued;
}

// ---------------------------------------------------------------------------

void VurCIH::RegisterReferencesOwn()
{
    auto cb = VurValue::sReferenceRegistrationCb;
    if (mParent)
    {
        // The callback may write a different value into the slot, so a local of the base type is
        // passed and the field updated afterwards.
        VurValue* slot = mParent;
        cb(this, slot, "Parent", 1);
        // A replacement gives a holder for a slot of this kind.
        if (slot != mParent)
            mParent = slot && slot->isCIH(true) ? static_cast<VurCIH*>(slot) : nullptr;
    }
    if (mInst)
        mInst->RegisterReferences(this);
    if (VurDisplayListState* state = GetDisplayListState())
        state->RegisterReferences(this);
}

void VurCIH::DestroyGCPointersOwn()
{
    // Both fields are nulled before anything is released, so calls that come back to the holder
    // meanwhile find it empty and a second run does nothing.
    VurCharacterInst* inst = mInst;
    mInst = nullptr;
    VurCIH* parent = mParent;
    mParent = nullptr;
    if (parent)
        parent->Release();
    DeleteInstance(inst);
}
