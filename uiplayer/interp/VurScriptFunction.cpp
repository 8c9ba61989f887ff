/*
 * Builds script function objects and brackets a run of one with call set-up and clean-up.
 * SetupBeforeExecution puts the caller's frame stack aside and, for the register form, opens a new
 * window in the shared register block; SetArgument then fills locals or registers, and after the
 * body CleanupAfterExecution undoes the set-up from the same state record. The frame stack pointer
 * and the register window are static, so calls must end in the reverse order of their start.
 * InitializeStaticData must run before registers can be used.
 */
#include "uiplayer/interp/VurScriptFunction.h"

#include "foundation/io/ByteOrder.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurSimpleValues.h"

// The running call's frame, or null until the call needs one. It owns a reference, which
// CleanupAfterExecution releases.
VurFrameStack* VurScriptFunctionBase::spFrameStack = nullptr;
VurValue** VurScriptFunctionBase::spRegBlockBase = nullptr;
int VurScriptFunctionBase::snRegisterBlockSize = 0;
// The running call's window runs from this base for as many slots as the count below, which is the
// highest written register plus one. Base 10 and count 3 cover slots 10 to 12.
int VurScriptFunctionBase::snRegBlockCurrentFrameBase = 0;
int VurScriptFunctionBase::snRegBlockCurrentFrameCount = 0;

// The creators allocate by the size table, not by sizeof, so a class larger than its entry would
// be constructed past the end of its block.
static_assert(sizeof(VurScriptFunctionBase) <= VurValueSizesByVType[kVurScriptFunction1] &&
                  sizeof(VurScriptFunctionBase) <= VurValueSizesByVType[kVurScriptFunction2] &&
                  sizeof(VurScriptFunctionBase) <= VurValueSizesByVType[kVurScriptFunctionByteCodeBlock],
              "the function class outgrew its size entries");

namespace
{

void Report(VurValue* owner, VurValue*& slot, const char* name, int kind)
{
    if (slot && VurValue::sReferenceRegistrationCb)
        VurValue::sReferenceRegistrationCb(owner, slot, name, kind);
}

template <class T>
void Drop(T*& slot)
{
    // The slot is cleared before the release, so code reached from Release finds null there and
    // not a pointer to a dying object.
    T* old = slot;
    slot = nullptr;
    if (old)
        old->Release();
}

VurValue* OrUndefined(VurValue* value)
{
    return value ? value : gpUndefinedValue;
}

} // namespace

VurFrameStack::VurFrameStack(VurFrameStack* parent, std::int32_t capacity)
    : VurValueWithHash(kVurFrameStack, capacity), mParent(parent)
{
    // The parent is kept alive by this reference, so a chain of frames outlasts the calls that
    // made them.
    if (mParent)
        mParent->AddRef();
}

void VurFrameStack::RegisterOps()
{
    VurValueOps ops = BaseOps();
    ops.registerReferences = [](VurValue* self) {
        auto* frame = static_cast<VurFrameStack*>(self);
        // Report binds a VurValue*&, which a member of the derived pointer type cannot supply. The
        // local carries the pointer instead, and writing it back keeps a change the callback makes
        // to the slot.
        VurValue* parent = frame->mParent;
        Report(self, parent, "ParentScope", 0);
        frame->mParent = static_cast<VurFrameStack*>(parent);
        frame->Hash().RegisterReferences(self);
    };
    ops.destroyGCPointers = [](VurValue* self) {
        auto* frame = static_cast<VurFrameStack*>(self);
        Drop(frame->mParent);
        frame->Hash().DestroyGCPointers();
    };
    ops.deleteThis = VurDeleteGC<VurFrameStack>;
    VurRegisterValueOps(kVurFrameStack, ops);
}

// ---------------------------------------------------------------------------

VurScriptFunctionBase::VurScriptFunctionBase(int type, VurScriptFunctionBase* parent, const Definition& definition,
                                             VurValue* clip)
    : VurObject(type, 8), mDefinition(definition)
{
    if (parent)
    {
        // The defining call may not have written a local yet, so its frame is forced into being
        // first. Without it the new function would have no scope to hold, and locals written later
        // in that call would be out of its reach.
        parent->CreatingNestedFunction();
        mParentScope = spFrameStack;
        if (mParentScope)
            mParentScope->AddRef();
    }
    Bind(clip);
    // A newly defined function gets a prototype object of its own, linked to the common object
    // prototype. Bytecode blocks get none, and duplicates share their source's.
    VurPrototype* prototype = VurPrototype::Create();
    if (prototype)
    {
        if (gpObjectPrototype)
            prototype->Hash().Set__Proto__(gpObjectPrototype);
        Hash().SetPrototype(prototype);
    }
}

// The copy shares scope, prototype and record but binds to its own clip and root. Its frame size
// hint starts again at zero.
VurScriptFunctionBase::VurScriptFunctionBase(VurScriptFunctionBase* source, VurValue* clip)
    : VurObject(source->getVtblIndex(), 8), mParentScope(source->mParentScope), mDefinition(source->mDefinition)
{
    if (mParentScope)
        mParentScope->AddRef();
    Bind(clip);
    Hash().SetPrototype(source->Hash().GetPrototype());
    Hash().Set__Proto__(source->Hash().Get__Proto__());
}

VurScriptFunctionBase::VurScriptFunctionBase(const Definition& definition, const char* name, VurValue* clip,
                                             VurScriptFunctionBase* parent)
    : VurObject(kVurScriptFunctionByteCodeBlock, 8), mDefinition(definition), mBlockName(name ? name : "")
{
    if (parent)
    {
        parent->CreatingNestedFunction();
        mParentScope = spFrameStack;
        if (mParentScope)
            mParentScope->AddRef();
    }
    Bind(clip);
}

VurScriptFunctionBase::RootHooks VurScriptFunctionBase::sRootHooks;

void VurScriptFunctionBase::SetRootHooks(const RootHooks& hooks)
{
    sRootHooks = hooks;
}

// Takes one reference on the clip and one hold on its root movie. Detach or destroyGCPointers
// gives both back, and without a take hook the root stays null.
void VurScriptFunctionBase::Bind(VurValue* clip)
{
    mScopeClip = clip;
    if (mScopeClip)
        mScopeClip->AddRef();
    mRootAnimation = sRootHooks.take ? sRootHooks.take(clip) : nullptr;
}

void VurScriptFunctionBase::GiveRoot()
{
    // The member is cleared before the hook runs, so a second call finds null and the hold is not
    // given back twice.
    VurValue* root = mRootAnimation;
    mRootAnimation = nullptr;
    if (root && sRootHooks.give)
        sRootHooks.give(root);
}

void VurScriptFunctionBase::RebindRoot(VurValue* clip)
{
    // The new root is taken before the old one is given up. When both are the same movie, its
    // count therefore does not touch zero in between.
    VurValue* root = sRootHooks.take ? sRootHooks.take(clip) : nullptr;
    GiveRoot();
    mRootAnimation = root;
}

VurScriptFunctionBase* VurScriptFunctionBase::CreateFunction1(VurScriptFunctionBase* parent,
                                                              const Definition& definition, VurValue* clip)
{
    static_assert(sizeof(VurScriptFunction1) <= VurValueSizesByVType[VurScriptFunction1::kType]);
    void* block = gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[VurScriptFunction1::kType]);
    return block ? new (block) VurScriptFunction1(parent, definition, clip) : nullptr;
}

VurScriptFunctionBase* VurScriptFunctionBase::CreateFunction2(VurScriptFunctionBase* parent,
                                                              const Definition& definition, VurValue* clip)
{
    static_assert(sizeof(VurScriptFunction2) <= VurValueSizesByVType[VurScriptFunction2::kType]);
    void* block = gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[VurScriptFunction2::kType]);
    return block ? new (block) VurScriptFunction2(parent, definition, clip) : nullptr;
}

VurScriptFunctionBase* VurScriptFunctionBase::CreateByteCodeBlock(const Definition& definition, const char* name,
                                                                  VurValue* clip, VurScriptFunctionBase* parent)
{
    void* block = gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[kVurScriptFunctionByteCodeBlock]);
    return block ? new (block) VurScriptFunctionBase(definition, name, clip, parent) : nullptr;
}

// The copy is built as the base class whatever its kind. That works because the two derived
// classes add no members, and the type index alone tells the forms apart.
VurScriptFunctionBase* VurScriptFunctionBase::Duplicate(VurValue* clip)
{
    if (getVtblIndex() == kVurScriptFunctionByteCodeBlock)
        return nullptr;
    void* block = gpGCPoolManager->AllocateVurValueGC(VurValueSizesByVType[getVtblIndex()]);
    return block ? new (block) VurScriptFunctionBase(this, clip) : nullptr;
}

std::string VurScriptFunctionBase::GetName() const
{
    if (getVtblIndex() == kVurScriptFunctionByteCodeBlock)
        return mBlockName.c_str();
    if (!mDefinition.source)
        return {};
    // The record's first four bytes are the big-endian offset of the name's text in the image. A
    // detached function has no image left to read and has already returned an empty name.
    const std::uint8_t* record = mDefinition.source->image.data() + mDefinition.record;
    return std::string(vurformat::TextAt(mDefinition.source->image, ReadU32BE(record)));
}

int VurScriptFunctionBase::GetNumArguments() const
{
    return getVtblIndex() == kVurScriptFunctionByteCodeBlock ? 0 : static_cast<int>(mDefinition.paramCount);
}

// Cuts the function off from its movie: with no source and no clip, IsLive is false from here on.
// The parent scope and the prototype stay, and the parameter count still answers GetNumArguments.
void VurScriptFunctionBase::Detach()
{
    mDefinition.source = nullptr;
    mDefinition.dictionaryCount = 0;
    mDefinition.dictionaryValues = nullptr;
    Drop(mScopeClip);
    GiveRoot();
}

VurValue* VurScriptFunctionBase::ReplaceScopeClip(VurValue* clip)
{
    // The old clip's reference passes to the caller, who must release it or put it back. The root
    // movie held is not touched; RebindRoot changes that one.
    VurValue* previous = mScopeClip;
    mScopeClip = clip;
    if (mScopeClip)
        mScopeClip->AddRef();
    return previous;
}

VurFrameStack* VurScriptFunctionBase::CreateFrameStack()
{
    // The new frame is chained to the scope the function was defined in, not to its caller's
    // frame, so names resolve by where the code was written. A hint of zero, before any frame was
    // measured, becomes a capacity of 4.
    VurFrameStack* frame = VurFrameStack::Create(mParentScope, mFrameSizeHint ? mFrameSizeHint : 4);
    if (!frame)
        return nullptr;
    // This is the static pointer's own reference. The old pointer is overwritten without a
    // release, so call this only while spFrameStack is null, as the callers here check first.
    frame->AddRef();
    spFrameStack = frame;
    return frame;
}

void VurScriptFunctionBase::CreatingNestedFunction()
{
    if (!spFrameStack)
        CreateFrameStack();
}

VurFrameStack* VurScriptFunctionBase::LocalFrame()
{
    return spFrameStack ? spFrameStack : CreateFrameStack();
}

bool VurScriptFunctionBase::Preload(int& r, VurValue* value, std::string& reason)
{
    // The register number advances only after a successful write, so on refusal r still names the
    // register that the reason reports.
    if (!SetRegisterValue(r, OrUndefined(value)))
    {
        reason = "preloading " + RegisterRefusal(r);
        return false;
    }
    ++r;
    return true;
}

bool VurScriptFunctionBase::SetupBeforeExecution(_VurScriptFunctionState& state, VurValue* target, VurValue* thisValue,
                                                 std::string& reason)
{
    // The caller's reference moves into the state record without a count change. Null then makes
    // the first local write create a frame for this call and not write into the caller's.
    state.frameStack = spFrameStack;
    spFrameStack = nullptr;
    // The other two kinds open no window and leave the caller's registers current;
    // CleanupAfterExecution returns at the same test, and the two must stay in step.
    if (getVtblIndex() != kVurScriptFunction2)
        return true;
    // The window starts just past the caller's written registers: base 10 and count 3 give base 13
    // and count 0. This happens before any preload can fail, so after a false return the clean-up
    // can still restore the caller.
    state.registerBase = snRegBlockCurrentFrameBase;
    snRegBlockCurrentFrameBase += snRegBlockCurrentFrameCount;
    snRegBlockCurrentFrameCount = 0;
    VurValue* clip = OrUndefined(mScopeClip);
    const QZStringC thisName("this");
    // Preloads begin at register 1, and each set flag takes the next number in the fixed order
    // below. With only the this and root flags set, this goes to 1 and _root to 2, so reordering
    // these steps would change which register the body finds a value in.
    int r = 1;
    if (getDF2Flag(kDF2PreloadThis) && !Preload(r, thisValue ? thisValue : clip->findChild(thisName, nullptr), reason))
        return false;
    if (getDF2Flag(kDF2PreloadArguments) && !Preload(r, gpUndefinedValue, reason))
        return false;
    if (getDF2Flag(kDF2PreloadSuper))
    {
        const QZStringC superName("super");
        // The call's target is asked first; the function's own clip answers only when that gives
        // nothing or a none value.
        VurValue* found = target ? target->findChild(superName, nullptr) : nullptr;
        if (!found || found->isNone())
            found = clip->findChild(superName, nullptr);
        if (!Preload(r, found, reason))
            return false;
    }
    if (getDF2Flag(kDF2PreloadRoot) && !Preload(r, clip->findChild(QZStringC("_root"), nullptr), reason))
        return false;
    if (getDF2Flag(kDF2PreloadParent) && !Preload(r, clip->findChild(QZStringC("_parent"), nullptr), reason))
        return false;
    if (getDF2Flag(kDF2PreloadGlobal) && !Preload(r, gpGlobalGlobalObject, reason))
        return false;
    return true;
}

bool VurScriptFunctionBase::SetArgument(VurValue* value, int index, std::string& reason)
{
    const int type = getVtblIndex();
    // Surplus arguments, such as a third one for a function with two parameters, are dropped and
    // count as success. So does any argument to a block or to a detached function.
    if (type == kVurScriptFunctionByteCodeBlock || !mDefinition.source || index < 0 ||
        static_cast<std::uint32_t>(index) >= mDefinition.paramCount)
        return true;
    const vurformat::Block image = mDefinition.source->image;
    if (type == kVurScriptFunction1)
    {
        // The older form's parameters are bare four-byte text offsets, so parameter 2 is read 8
        // bytes into the array.
        const std::uint32_t name =
            ReadU32BE(image.data() + mDefinition.params + 4u * static_cast<std::uint32_t>(index));
        VurSetInLocalScope(this, QZStringC(std::string(vurformat::TextAt(image, name)).c_str()), value);
        return true;
    }
    const std::uint8_t* param =
        image.data() + mDefinition.params + vurformat::kParamSize * static_cast<std::uint32_t>(index);
    const std::uint32_t reg = ReadU32BE(param + vurformat::kParamRegister);
    // Register 0 marks a parameter that is passed as a named local even in the register form.
    if (reg == 0)
    {
        const std::uint32_t name = ReadU32BE(param + vurformat::kParamName);
        VurSetInLocalScope(this, QZStringC(std::string(vurformat::TextAt(image, name)).c_str()), value);
        return true;
    }
    // The number is unsigned in the record while SetRegisterValue takes an int, so values above
    // 0x7fffffff are refused before the cast could turn them negative.
    if (reg > 0x7fffffffu || !SetRegisterValue(static_cast<int>(reg), value))
    {
        reason = "parameter " + std::to_string(index) + " names " + RegisterRefusal(reg);
        return false;
    }
    return true;
}

void VurScriptFunctionBase::CleanupAfterExecution(_VurScriptFunctionState& state)
{
    if (VurFrameStack* frame = spFrameStack)
    {
        // Remembers how large the frame grew, so the next call's frame starts at that size. The
        // hint has 16 bits, so a capacity of 70000 is stored as 65535.
        const std::int32_t capacity = frame->Hash().Capacity();
        mFrameSizeHint = static_cast<std::uint16_t>(capacity > 0xffff ? 0xffff : capacity);
        spFrameStack = nullptr;
        // Only the call's reference goes. A function defined during the call holds its own through
        // mParentScope, and the locals live on for it.
        frame->Release();
    }
    spFrameStack = state.frameStack;
    if (getVtblIndex() != kVurScriptFunction2)
        return;
    const int callBase = snRegBlockCurrentFrameBase;
    // Written slots go back to undefined, so the values are let go and a later call's unwritten
    // registers do not show this call's leftovers.
    for (int i = 0; i < snRegBlockCurrentFrameCount; ++i)
    {
        VurValue* old = spRegBlockBase[callBase + i];
        spRegBlockBase[callBase + i] = gpUndefinedValue;
        old->Release();
    }
    // Set-up added the caller's count to its base, so the difference gives the count back: 13 - 10
    // = 3. This relies on nested calls having restored this call's base.
    snRegBlockCurrentFrameCount = callBase - state.registerBase;
    snRegBlockCurrentFrameBase = state.registerBase;
}

// ---------------------------------------------------------------------------

bool VurScriptFunctionBase::InitializeStaticData(const vurhost::VurInitParmsT& parms)
{
    // Releases an earlier block first, so initialising again starts from empty state. With a size
    // of zero or less no block is made, and every register access is refused.
    ShutdownStaticData();
    const int size = static_cast<int>(parms.Get(vurhost::VurInitParmsT::kRegisters));
    if (size > 0)
    {
        spRegBlockBase = static_cast<VurValue**>(VurNonGCAlloc(static_cast<std::uint32_t>(size) * sizeof(VurValue*)));
        if (!spRegBlockBase)
            return false;
        snRegisterBlockSize = size;
        // Slots must not be null while the block is in use, since SetRegisterValue and the
        // clean-up loops release the old value without a check.
        for (int i = 0; i < size; ++i)
            spRegBlockBase[i] = gpUndefinedValue;
    }
    snRegBlockCurrentFrameBase = 0;
    snRegBlockCurrentFrameCount = 0;
    spFrameStack = nullptr;
    return true;
}

void VurScriptFunctionBase::ShutdownStaticData()
{
    if (spRegBlockBase)
    {
        for (int i = 0; i < snRegisterBlockSize; ++i)
        {
            VurValue* old = spRegBlockBase[i];
            spRegBlockBase[i] = nullptr;
            if (old)
                old->Release();
        }
        VurNonGCFree(spRegBlockBase, static_cast<std::uint32_t>(snRegisterBlockSize) * sizeof(VurValue*));
    }
    spRegBlockBase = nullptr;
    snRegisterBlockSize = 0;
    snRegBlockCurrentFrameBase = 0;
    snRegBlockCurrentFrameCount = 0;
    Drop(spFrameStack);
}

// Opens an empty register window without a function call. The returned base must go to the
// matching PopStaticData, in reverse order when these nest.
int VurScriptFunctionBase::PushStaticData()
{
    const int saved = snRegBlockCurrentFrameBase;
    snRegBlockCurrentFrameBase += snRegBlockCurrentFrameCount;
    snRegBlockCurrentFrameCount = 0;
    return saved;
}

void VurScriptFunctionBase::PopStaticData(int saved)
{
    const int popped = snRegBlockCurrentFrameBase;
    for (int i = 0; i < snRegBlockCurrentFrameCount && spRegBlockBase; ++i)
    {
        VurValue* old = spRegBlockBase[popped + i];
        spRegBlockBase[popped + i] = gpUndefinedValue;
        old->Release();
    }
    snRegBlockCurrentFrameBase = saved;
    // The count is recovered as in the call clean-up: a push at base 5 with count 4 moves to base
    // 9, and the pop gives back 9 - 5 = 4.
    snRegBlockCurrentFrameCount = popped - saved;
}

VurValue* VurScriptFunctionBase::GetRegisterValue(int i)
{
    // The limit is the whole block, not the call's count, so an unwritten register inside the
    // block reads as undefined and does not fail. The pointer returned carries no reference of its
    // own.
    if (i < 0 || !spRegBlockBase || snRegBlockCurrentFrameBase + i >= snRegisterBlockSize)
        return nullptr;
    return spRegBlockBase[snRegBlockCurrentFrameBase + i];
}

bool VurScriptFunctionBase::SetRegisterValue(int i, VurValue* value)
{
    if (i < 0 || !spRegBlockBase || snRegBlockCurrentFrameBase + i >= snRegisterBlockSize)
        return false;
    // Writing register 5 in an empty window makes the count 6. Registers 0 to 4 then belong to the
    // window too: they are reset at clean-up, and a nested call starts after them.
    if (i + 1 > snRegBlockCurrentFrameCount)
        snRegBlockCurrentFrameCount = i + 1;
    VurValue*& slot = spRegBlockBase[snRegBlockCurrentFrameBase + i];
    // The new value, which must not be null, is referenced before the old one is released. Storing
    // a value into the slot that already holds it would otherwise risk freeing it.
    value->AddRef();
    VurValue* old = slot;
    slot = value;
    old->Release();
    return true;
}

std::string VurScriptFunctionBase::RegisterRefusal(long long i)
{
    return "register " + std::to_string(i) + " past the register block's " + std::to_string(snRegisterBlockSize) +
           " slots (this call's registers start at " + std::to_string(snRegBlockCurrentFrameBase) + ")";
}

void VurScriptFunctionBase::ForgetSource(const VurStreamSource* source)
{
    if (!gpGCPoolManager)
        return;
    // Functions keep plain pointers into the source's image and no list of them exists, so the
    // whole collected pool is walked to find those to detach.
    for (void* at = gpGCPoolManager->GetFirstVurValue(); at; at = gpGCPoolManager->GetNextVurValue(at))
    {
        auto* value = static_cast<VurValue*>(at);
        if (value->isScriptFunction() && static_cast<VurScriptFunctionBase*>(value)->Source() == source)
            static_cast<VurScriptFunctionBase*>(value)->Detach();
    }
}

void VurScriptFunctionBase::RegisterOps()
{
    VurFrameStack::RegisterOps();
    VurValueOps ops = VurObject::ObjectOps();
    ops.registerReferences = [](VurValue* self) {
        auto* function = static_cast<VurScriptFunctionBase*>(self);
        function->Hash().RegisterReferences(self);
        VurValue* parent = function->mParentScope;
        Report(self, parent, "ParentScope", 0);
        function->mParentScope = static_cast<VurFrameStack*>(parent);
        Report(self, function->mScopeClip, "CIH", 1);
        Report(self, function->mRootAnimation, "ParentAnim", 1);
    };
    ops.destroyGCPointers = [](VurValue* self) {
        auto* function = static_cast<VurScriptFunctionBase*>(self);
        Drop(function->mParentScope);
        Drop(function->mScopeClip);
        // The root is given back through its hook and not by a plain release, because the hold
        // also raised the movie's function count.
        function->GiveRoot();
        function->Hash().DestroyGCPointers();
    };
    ops.deleteThis = VurDeleteGC<VurScriptFunctionBase>;
    // One table serves all three types, since they share the base class's layout and differ only
    // in type index.
    for (int type : {kVurScriptFunction1, kVurScriptFunction2, kVurScriptFunctionByteCodeBlock})
        VurRegisterValueOps(type, ops);
}

bool VurSetInLocalScope(VurScriptFunctionBase* function, const QZStringC& name, VurValue* value)
{
    VurFrameStack* frame = VurScriptFunctionBase::spFrameStack;
    // Without a running function there is nothing to make a frame from, so the call fails unless a
    // frame already exists.
    if (!frame && function)
        frame = function->CreateFrameStack();
    if (!frame)
        return false;
    if (value)
        return frame->Hash().Set(name, value);
    // Unsetting reports success whether or not the name was there; false means only that no frame
    // could be had.
    frame->Hash().Unset(name);
    return true;
}
